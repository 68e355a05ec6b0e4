/*
 * A dialog listing the MDI area's visible design frames, each item keeping a pointer to its frame.
 * The selection drives the buttons: Activate needs exactly one chosen frame, while Save and Close
 * need at least one. Save and Close act through the document manager and the frames themselves,
 * then refill the list so it shows the windows that remain and their current titles.
 */
#include "app/shell/WindowsDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/ChildFrame.h"
#include "app/design/TesseraView.h"
#include "app/shell/DocManager.h"

namespace {

// The item data role that holds the frame as a QObject pointer.
constexpr int kFrameRole = Qt::UserRole;

QPushButton* AddButton(QVBoxLayout* column, const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    column->addWidget(button);
    return button;
}

}  // namespace

CWindowsDlg::CWindowsDlg(QMdiArea* area, CDocManager* documents, QWidget* parent)
    : QDialog(parent), area_(area), documents_(documents) {
    setWindowTitle(tr("Windows"));
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QVBoxLayout;
    activate_ = AddButton(buttons, tr("&Activate"), "activate");
    QPushButton* ok = AddButton(buttons, tr("&OK"), "ok");
    save_ = AddButton(buttons, tr("&Save"), "save");
    close_ = AddButton(buttons, tr("&Close Window(s)"), "close");
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(activate_, &QPushButton::clicked, this, &CWindowsDlg::OnActivate);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(save_, &QPushButton::clicked, this, &CWindowsDlg::OnSave);
    connect(close_, &QPushButton::clicked, this, &CWindowsDlg::OnCloseWindows);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CWindowsDlg::OnActivate);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CWindowsDlg::UpdateButtons);
    FillList();
    resize(480, 300);
}

void CWindowsDlg::FillList() {
    list_->clear();
    QMdiSubWindow* active = area_->currentSubWindow();
    for (QMdiSubWindow* window : area_->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        // Windows that are not design frames, or are hidden, are left out of the list.
        if (!frame || !frame->isVisible()) continue;
        // The site's title tells apart windows of sites that bear the same name.
        const QString title = documents_->TitleOf(frame->View()->Document()) + " - " + frame->windowTitle();
        auto* item = new QListWidgetItem(title, list_);
        item->setData(kFrameRole, QVariant::fromValue(static_cast<QObject*>(frame)));
        // The active window starts selected, so the buttons open enabled for it.
        if (window == active) list_->setCurrentItem(item);
    }
    UpdateButtons();
}

std::vector<CChildFrame*> CWindowsDlg::ChosenFrames() const {
    std::vector<CChildFrame*> frames;
    for (QListWidgetItem* item : list_->selectedItems())
        if (auto* frame = qobject_cast<CChildFrame*>(item->data(kFrameRole).value<QObject*>())) frames.push_back(frame);
    return frames;
}

void CWindowsDlg::UpdateButtons() {
    const size_t chosen = ChosenFrames().size();
    activate_->setEnabled(chosen == 1);
    save_->setEnabled(chosen > 0);
    close_->setEnabled(chosen > 0);
}

void CWindowsDlg::OnActivate() {
    const std::vector<CChildFrame*> frames = ChosenFrames();
    if (frames.size() != 1) return;
    // Activating also closes the dialog as accepted.
    area_->setActiveSubWindow(frames.front());
    accept();
}

void CWindowsDlg::OnSave() {
    std::vector<CTesseraDoc*> saved;
    for (CChildFrame* frame : ChosenFrames()) {
        CTesseraDoc* document = frame->View()->Document();
        // Two windows on the same site save it only once.
        if (std::find(saved.begin(), saved.end(), document) != saved.end()) continue;
        saved.push_back(document);
        documents_->SaveDocument(document);
    }
    FillList();
}

void CWindowsDlg::OnCloseWindows() {
    // Each window asks for its site as it would when closed on its own; a cancel
    // keeps that window and the ones after it.
    std::vector<QPointer<CChildFrame>> frames;
    // QPointer turns a frame deleted while an earlier one was closing into null, and that frame is
    // skipped.
    for (CChildFrame* frame : ChosenFrames()) frames.emplace_back(frame);
    for (const QPointer<CChildFrame>& frame : frames)
        if (frame && !frame->close()) break;
    // The list is rebuilt from the area, so closed windows drop out and the selection returns to
    // the active window.
    FillList();
}
