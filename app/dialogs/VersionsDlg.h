#pragma once
#include <QDialog>
#include <vector>

#include "core/document/SavedVersions.h"

class QTreeWidget;

// "Revert to Saved Version": the versions the saves of a site kept (time, size,
// number of pages), newest first; OK opens the chosen one.
class CVersionsDlg : public QDialog {
    Q_OBJECT
public:
    CVersionsDlg(const std::vector<SavedVersion>& versions, QWidget* parent = nullptr);
    QTreeWidget* Rows() const { return rows_; }
    // The row chosen, or -1.
    int Chosen() const;

private:
    QTreeWidget* rows_;
};
