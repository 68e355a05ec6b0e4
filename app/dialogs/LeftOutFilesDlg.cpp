/*
 * Lists the files an export left outside the site's folder, one checkable row per distinct path,
 * and reports which ones the user checked. The constructor drops repeated paths and keeps paths_
 * in step with the list rows. Chosen maps each checked row back through paths_ to every
 * LeftOutFile entry with that path. "Copy" is enabled only while at least one row is checked and
 * accepts the dialog; "Close" rejects it, so the caller reads Chosen after an accepted exec.
 */
#include "app/dialogs/LeftOutFilesDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CLeftOutFilesDlg::CLeftOutFilesDlg(const std::vector<LeftOutFile>& files, QWidget* parent)
    : QDialog(parent), files_(files) {
    setWindowTitle("Files Left Out");
    auto* text = new QLabel(
        "These files lie outside the site's folder, so they were not copied into the export and its pages "
        "still name them where they are. Check the files that are yours to copy them into the site's "
        "\"files\" folder; the site then names the copies (one undo step). Export again afterwards.",
        this);
    text->setWordWrap(true);
    list_ = new QListWidget(this);
    for (const LeftOutFile& file : files_) {
        // A path that already has a row gets no second one, so paths_[row] always names list row
        // `row`; entries A, B, A give rows A and B.
        if (std::find(paths_.begin(), paths_.end(), file.path) != paths_.end()) continue;
        paths_.push_back(file.path);
        auto* row = new QListWidgetItem(QString::fromStdString(file.path), list_);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    copy_ = new QPushButton("Copy into the Site's Folder", this);
    copy_->setEnabled(false);
    auto* close = new QPushButton("Close", this);
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(640, 360);

    // Connected after the rows are filled, so the initial setCheckState calls do not fire it; each
    // later check toggle re-evaluates Chosen.
    connect(list_, &QListWidget::itemChanged, this, [this] { copy_->setEnabled(!Chosen().empty()); });
    connect(copy_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<LeftOutFile> CLeftOutFilesDlg::Chosen() const {
    std::vector<LeftOutFile> chosen;
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->checkState() != Qt::Checked) continue;
        // Every entry sharing the row's path is taken, so a file named from several places comes
        // back once per entry.
        for (const LeftOutFile& file : files_)
            if (file.path == paths_[static_cast<size_t>(row)]) chosen.push_back(file);
    }
    return chosen;
}
