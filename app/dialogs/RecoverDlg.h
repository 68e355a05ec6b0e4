#pragma once
#include <QDialog>
#include <vector>

#include "core/document/RecoveryStore.h"

class QTreeWidget;

// "Recover Unsaved Work": one row per site a crash left unsaved (its path or
// title, the time of its last change) and the choice for all of them: Recover
// (the default: Return recovers all), Discard or Later.
class CRecoverDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { Later = 0, Recover = 1, Discard = 2 };

    CRecoverDlg(const std::vector<RecoveryRecord>& records, QWidget* parent = nullptr);
    Choice choice() const { return choice_; }
    QTreeWidget* Rows() const { return rows_; }

private:
    void Choose(Choice choice);

    QTreeWidget* rows_;
    Choice choice_ = Later;
};
