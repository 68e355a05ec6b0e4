#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "core/library/WidgetMenu.h"

class QMenu;

// The widget menu filled into a Qt menu: items with their command identifiers,
// categories as sub-menus. Choosing an item calls `chosen` with its identifier.
class CQtWidgetMenu : public IWidgetMenu {
public:
    CQtWidgetMenu(QMenu* menu, std::function<void(int commandId)> chosen);
    ~CQtWidgetMenu() override;

    void AppendItem(const std::string& text, int commandId) override;
    IWidgetMenu& AppendPopup(const std::string& text) override;

private:
    QMenu* menu_;
    std::function<void(int)> chosen_;
    std::vector<std::unique_ptr<CQtWidgetMenu>> popups_;
};

// Appends the widget library to `menu` when its last item is a separator, as
// the Insert menu has before its first showing; afterwards it ends with the
// widgets and is left alone. True when the widgets were appended.
bool AppendWidgetMenuOnce(QMenu* menu, std::function<void(int commandId)> chosen);
