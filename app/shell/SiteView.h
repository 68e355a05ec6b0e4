#pragma once
#include "app/shell/TreePane.h"

class QMenu;

// The "Site View" pane: the site and its pages, with the page commands.
class CSiteView : public CTreePane {
    Q_OBJECT
public:
    explicit CSiteView(QWidget* parent);

    // Rebuilds the tree from the active document, keeping the selected page.
    void Rebuild();
    // The object of the selected item when it is a page; otherwise null.
    CTsObject* SelectedPage() const;
    // Selects the page's item without acting on the selection (the page is
    // shown already, as after undo and redo).
    void HighlightPage(const CTsObject* page);

    void OnAddPage();
    void OnDeletePage();
    void OnClonePage();
    void OnCutPage();
    void OnCopyPage();
    void OnPastePage();
    void OnShowSiteProperty();
    void OnShowPageProperty();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void OnTreeFocus() override;

private:
    // Shows the selected page, or the site's properties for the site item.
    void ActOnSelection();
    QMenu* menu_;
};
