#pragma once
#include <QDialog>
#include <vector>

#include "core/document/SavedVersions.h"

class CDocManager;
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

// File > Revert to Saved Version...: the chosen version of the active site opens
// as a modified site under the site's path; nothing is overwritten until it is
// saved. Says so when the site has no file or no versions yet.
void RevertToSavedVersion(CDocManager& documents, QWidget* parent);
