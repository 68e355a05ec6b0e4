#pragma once
#include <vector>

#include "app/design/FrameParts.h"
#include "app/shell/TreePane.h"

class CWorkspace;
class QMenu;

// The "Page View" pane: the objects of the page shown in the design view. Its
// check marks are the multiple selection the property pane and the design view
// work on; its commands restructure the widget tree.
class CObjectView : public CTreePane, public IObjectChecks {
    Q_OBJECT
public:
    // Shows the page of the active design view of `workspace`.
    CObjectView(CWorkspace& workspace, QWidget* parent);

    // Rebuilds from the current view's page, keeping selection and check marks;
    // the objects selected on the page are checked.
    void Rebuild() override;
    void Clear() override { CTreePane::Clear(); }
    // Exactly these objects become checked (notifications off meanwhile).
    void CheckObjects(const std::vector<CTsObject*>& objects) override;
    // The checked objects, parents before children, siblings in order.
    std::vector<CTsObject*> CollectChecked() const override;

    void OnInsertBlock();
    void OnDelete();
    void OnMoveLeft();
    void OnMoveRight();
    void OnMoveUp();
    void OnMoveDown();
    void OnShowPageProperty();

    bool CanDelete() const;
    bool CanMoveLeft() const;
    bool CanMoveRight() const;
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    void UpdateCommandStates();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void OnTreeFocus() override;

private:
    void AddObject(QTreeWidgetItem* parent, CTsObject* object, const QString& remembered);
    // Only the selected item stays checked.
    void CheckOnlySelected();
    void OnItemChanged(QTreeWidgetItem* item);
    void SetAllChecks(bool checked);
    CTsObject* MovableObject() const;

    CWorkspace& workspace_;
    QMenu* menu_;
    bool notifications_ = true;
};
