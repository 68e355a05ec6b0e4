#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QsciScintilla;

// "Edit": a text value edited as source code (HTML, JavaScript or CSS) with
// syntax colouring, line numbers and code folding. The editor holds the text as
// UTF-8; on OK the edited text replaces the dialog's text, which the caller reads.
class CEditorDlg : public QDialog {
    Q_OBJECT
public:
    enum Mode { Html = 0, Javascript = 1, Css = 2 };

    // An unsupported mode shows "NOT a format supported"; the text is loaded anyway.
    CEditorDlg(const QString& text, int mode, QWidget* parent = nullptr);

    // The text given, or after OK the edited text.
    const QString& Text() const { return text_; }
    // Whether the text was changed since it was loaded.
    bool Modified() const { return modified_; }
    QsciScintilla* Editor() const { return editor_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ConfigureCommon();
    bool ConfigureForMode(int mode);
    void LayOut();

    QString text_;
    bool modified_ = false;
    bool initialised_ = false;
    QsciScintilla* editor_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
