#pragma once
#include <vector>

class CAdjustBarDlg;
class CAdjustShadowDlg;
class CAdjustTwoNumberDlg;
class CTesseraView;
class CTsObject;

// The services of the main frame that panes and dialogs use, so they need not
// know the main window itself.
class CFrameServices {
public:
    virtual ~CFrameServices() = default;
    // The design view of the active document window, or null.
    virtual CTesseraView* ActiveView() const = 0;
    // Whether the property grid lists advanced properties.
    virtual bool ShowAdvanced() const = 0;
    // The adjust dialogs, made hidden with the frame.
    virtual CAdjustBarDlg* AdjustBar() const = 0;
    virtual CAdjustShadowDlg* AdjustShadow() const = 0;
    virtual CAdjustTwoNumberDlg* AdjustTwoNumber() const = 0;
    // Hides the three adjust dialogs.
    void HideAdjustDialogs();
    // Shows and raises the property pane.
    virtual void ShowPropertiesPane() = 0;
    // The objects checked in the widget tree.
    virtual std::vector<CTsObject*> CheckedObjects() const = 0;
};
