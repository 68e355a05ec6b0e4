#include "app/shell/LivePreviewBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "app/services/AddressOpener.h"
#include "app/services/PreviewServer.h"
#include "core/services/Prompt.h"

namespace {

QToolButton* TextButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

CLivePreviewBar::CLivePreviewBar(QMainWindow* frame, QMenu* siteMenu, QToolBar* toolBar, QAction* after,
                                 CLivePreview::Source source)
    : QWidget(frame->statusBar()),
      preview_(new CLivePreview(std::move(source), this)),
      toggle_(new QAction(style()->standardIcon(QStyle::SP_BrowserReload), "&Live Preview", frame)),
      address_(new QLabel(this)),
      open_(TextButton("Open in Browser", "OpenInBrowser", this)),
      copy_(TextButton("Copy Address", "CopyAddress", this)),
      follow_(new QCheckBox("Follow", this)) {
    setObjectName("LivePreviewBar");
    toggle_->setObjectName("LivePreview");
    toggle_->setCheckable(true);
    toggle_->setStatusTip("Serve the site to web browsers on this computer and reload them on every change");
    const auto insert = [&](QWidget* into) {
        const QList<QAction*> actions = into->actions();
        const qsizetype at = actions.indexOf(after);
        into->insertAction(at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr, toggle_);
    };
    insert(siteMenu);
    insert(toolBar);
    address_->setObjectName("LivePreviewAddress");
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    follow_->setObjectName("LivePreviewFollow");
    follow_->setChecked(preview_->Follow());
    follow_->setToolTip("Browsers show the page being edited");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : std::initializer_list<QWidget*>{address_, open_, copy_, follow_}) layout->addWidget(part);
    frame->statusBar()->insertPermanentWidget(0, this);
    hide();

    connect(toggle_, &QAction::toggled, this, &CLivePreviewBar::OnToggled);
    connect(preview_, &CLivePreview::stateChanged, this, &CLivePreviewBar::ShowState);
    connect(open_, &QToolButton::clicked, this, [this] { OpenInBrowser(preview_->Address(), window()); });
    connect(copy_, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(preview_->Address().toString()); });
    connect(follow_, &QCheckBox::toggled, preview_, &CLivePreview::SetFollow);
}

void CLivePreviewBar::OnToggled(bool on) {
    if (!on) {
        preview_->Stop();
        return;
    }
    if (preview_->Start()) return;
    ShowMessage("Live Preview could not start: no port on 127.0.0.1 could be opened.");
    toggle_->setChecked(false);
}

void CLivePreviewBar::ShowState() {
    setVisible(preview_->IsRunning());
    if (!preview_->IsRunning()) return;
    const int browsers = preview_->Server()->ClientCount();
    address_->setText(QString("Live Preview: %1  (%2 %3)")
                          .arg(preview_->Address().toString())
                          .arg(browsers)
                          .arg(browsers == 1 ? "browser" : "browsers"));
}
