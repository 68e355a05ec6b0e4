#pragma once
#include <QDialog>

#include <vector>

#include "core/generation/FileCollection.h"

class QListWidget;
class QPushButton;

// The notice after an export or preview that left files out because they lie
// outside the site's folder: it lists them, none checked, and offers to copy the
// ones the user checks into the site's folder ("Copy into the Site's Folder",
// accepted) or to leave them as they are ("Close", rejected).
class CLeftOutFilesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLeftOutFilesDlg(const std::vector<LeftOutFile>& files, QWidget* parent = nullptr);

    // The files checked, each with every address that names it.
    std::vector<LeftOutFile> Chosen() const;
    QListWidget* List() const { return list_; }
    QPushButton* CopyButton() const { return copy_; }

private:
    std::vector<LeftOutFile> files_;
    std::vector<std::string> paths_;  // one row per distinct file
    QListWidget* list_;
    QPushButton* copy_;
};
