#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "app/properties/PropertyCallback.h"

class IPropertyPaneHost;
class CPropertyGrid;
class CTsObject;
class QComboBox;
class QMenu;
class QAction;

// The "Properties" pane: a viewport selector over the property grid of the
// selected objects (those checked in the widget tree, or the site or page a
// command names). Committed values go into every selected object with one undo
// step each; "..." buttons start each kind's editor, the length menu or an adjust
// dialog.
class CPropertiesWnd : public QWidget, public CPropertyCallback {
    Q_OBJECT
public:
    // `host` may be null: then the pane shows what it is given and nothing more.
    CPropertiesWnd(IPropertyPaneHost* host, QWidget* parent);
    ~CPropertiesWnd() override;

    // Shows `object`, or with null the objects checked in the widget tree.
    void ShowProperties(CTsObject* object);
    // Hides the adjust dialogs unless `keepDialogs`, shows the pane, then ShowProperties.
    void RefreshProperties(CTsObject* object, bool keepDialogs);
    // Forgets the selection and empties the grid (the document went away).
    void Clear();

    void OnPropertyButton(CCallbackPropertyGridProperty* row, const CTsProperty& property) override;
    bool OnPropertyChanged(const std::string& name, const PropertyVariant& value,
                           CCallbackPropertyGridProperty* row) override;

    // The "Length" menu of a length property at the mouse; the command chosen is run.
    void ShowLengthMenu(const std::string& name, const std::string& subtype);
    // One command of the length menu on the selection.
    void RunLengthCommand(int command, const std::string& name, const std::string& subtype);
    // Answers the length menu instead of the user (tests): returns the action chosen.
    std::function<QAction*(QMenu& menu)> menuChooser;

    QComboBox* ViewportSelector() const { return viewports_; }
    CPropertyGrid* Grid() const { return grid_; }
    const std::vector<CTsObject*>& Selection() const { return selection_; }

private:
    void FillViewportSelector();
    void OnViewportChosen(int index);
    // The value the selection now shows for a property ("-" where it differs).
    PropertyVariant SelectionValue(const std::string& name) const;
    // Every row shows what the selection holds now: a commit may change other
    // values than its own (another picture empties the sample description).
    void ShowSelectionValues();

    IPropertyPaneHost* host_;
    QComboBox* viewports_;
    CPropertyGrid* grid_;
    std::vector<CTsObject*> selection_;
};
