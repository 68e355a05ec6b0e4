#pragma once
#include <QDialog>

class CChildFrame;
class CDocManager;
class QListWidget;
class QMdiArea;
class QPushButton;

// "Windows": the list of open document windows, from which the user activates
// one, saves the sites of the chosen windows or closes them.
class CWindowsDlg : public QDialog {
    Q_OBJECT
public:
    CWindowsDlg(QMdiArea* area, CDocManager* documents, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    void OnActivate();
    void OnSave();
    void OnCloseWindows();

private:
    void FillList();
    std::vector<CChildFrame*> ChosenFrames() const;
    void UpdateButtons();

    QMdiArea* area_;
    CDocManager* documents_;
    QListWidget* list_;
    QPushButton* activate_;
    QPushButton* save_;
    QPushButton* close_;
};
