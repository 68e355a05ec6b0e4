#pragma once
#include "app/design/FrameParts.h"
#include "app/shell/TreePane.h"

class CWorkspace;
class QMenu;

// The "Site View" pane: the site and its pages, with the page commands.
class CSiteView : public CTreePane, public ISitePages {
    Q_OBJECT
public:
    // Shows the site of the active design view of `workspace`.
    CSiteView(CWorkspace& workspace, QWidget* parent);

    // Rebuilds the tree from the active document, keeping the selected page.
    void Rebuild() override;
    void Clear() override { CTreePane::Clear(); }
    // The object of the selected item when it is a page; otherwise null.
    CTsObject* SelectedPage() const;
    // Selects the page's item without acting on the selection (the page is
    // shown already, as after undo and redo).
    void HighlightPage(const CTsObject* page) override;

    void OnAddPage();
    void OnDeletePage();
    void OnClonePage();
    void OnCutPage();
    void OnCopyPage();
    void OnPastePage();
    void OnShowSiteProperty();
    void OnShowPageProperty();
    // F2: the selected page's name becomes editable in its item; the edit is
    // committed as the "name" property (validated, one undo step).
    void RenameSelectedPage();
    // What a page dropped in the tree does: the selected page moves to where a
    // drop at `position` (viewport) points, before the page under it or after it
    // in the lower half of its row (one undo step).
    void DropSelectedPageAt(const QPoint& position);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void OnTreeFocus() override;
    // F2 on the tree renames the selected page; a page dragged within the tree
    // and dropped moves there among the pages.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the selected page, or the site's properties for the site item.
    void ActOnSelection();
    void EndRename();
    CWorkspace& workspace_;
    QMenu* menu_;
    CTsObject* renaming_ = nullptr;  // the page whose item is being edited
};
