/*
 * Fills a Qt menu through the IWidgetMenu interface: one action per item and one nested wrapper
 * per sub-menu, all reporting a choice through the same callback.
 */
#include "app/shell/QtWidgetMenu.h"

#include <QMenu>

#include "core/library/ConfigLoader.h"

CQtWidgetMenu::CQtWidgetMenu(QMenu* menu, std::function<void(int)> chosen) : menu_(menu), chosen_(std::move(chosen)) {}

CQtWidgetMenu::~CQtWidgetMenu() = default;

void CQtWidgetMenu::AppendItem(const std::string& text, int commandId) {
    QAction* action = menu_->addAction(QString::fromStdString(text));
    action->setObjectName(QString("ID_%1").arg(commandId));
    action->setData(commandId);
    // The callback is copied into the connection, so items keep working after the wrapper, a local
    // in AppendWidgetMenuOnce, is destroyed.
    QObject::connect(action, &QAction::triggered, menu_, [chosen = chosen_, commandId] { chosen(commandId); });
}

IWidgetMenu& CQtWidgetMenu::AppendPopup(const std::string& text) {
    QMenu* popup = menu_->addMenu(QString::fromStdString(text));
    popups_.push_back(std::make_unique<CQtWidgetMenu>(popup, chosen_));
    return *popups_.back();
}

bool AppendWidgetMenuOnce(QMenu* menu, std::function<void(int)> chosen) {
    const QList<QAction*> actions = menu->actions();
    // After one append the menu ends with widget items, so later calls return false.
    if (actions.isEmpty() || !actions.last()->isSeparator()) return false;
    CQtWidgetMenu widgets(menu, std::move(chosen));
    ConfigLoader().AppendWidgetMenu(widgets);
    return true;
}
