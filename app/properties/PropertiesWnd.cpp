/*
 * This pane puts a viewport selector above the property grid of the selection. ShowProperties
 * takes the given object or else the host's checked objects, refreshes the selector and fills the
 * grid from the first object's map while keeping the scroll position. A commit writes to the whole
 * selection, and every row is then shown again with SelectionValue. Choosing a viewport stores its
 * index in the active document and dispatches refreshes of the design page and of the properties.
 * A "..." click goes, by the property's subtype, to the length menu, an adjust dialog on the host,
 * or the property editor.
 */
#include "app/properties/PropertiesWnd.h"

#include <QComboBox>
#include <QCursor>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

#include "app/properties/FillPropertyGrid.h"
#include "app/properties/PropertyGrid.h"
#include "app/properties/PropertyGridRows.h"
#include "app/properties/PropertyPaneHost.h"
#include "core/design/LengthMenu.h"
#include "core/design/PropertyEdits.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/Viewport.h"
#include "core/services/TextCompare.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

CTesseraDoc* ActiveDocumentOf(IPropertyPaneHost* host) { return host ? host->ActiveDocument() : nullptr; }

std::vector<std::string> ValueTexts(const std::vector<CTsObject*>& objects, const std::string& name) {
    std::vector<std::string> texts;
    // There is one text per object, in selection order, each the object's own value.
    for (const CTsObject* object : objects) texts.push_back(object->OwnValue(name));
    return texts;
}

}  // namespace

CPropertiesWnd::CPropertiesWnd(IPropertyPaneHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("PropertiesWnd");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    viewports_ = new QComboBox(this);
    viewports_->setObjectName("ViewportSelector");
    viewports_->addItems({"Default", "Mobile Phone"});
    // Its size never follows the names it lists, so refilling it moves nothing.
    viewports_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    viewports_->setMinimumContentsLength(12);
    // A list about 200 pixels tall.
    viewports_->setMaxVisibleItems(std::max(1, 200 / std::max(1, viewports_->fontMetrics().height() + 4)));
    grid_ = new CPropertyGrid(this);
    layout->addWidget(viewports_);
    layout->addWidget(grid_, 1);
    connect(viewports_, &QComboBox::activated, this, &CPropertiesWnd::OnViewportChosen);
}

CPropertiesWnd::~CPropertiesWnd() = default;

void CPropertiesWnd::Clear() {
    selection_.clear();
    grid_->RemoveAll();
    FillViewportSelector();
}

void CPropertiesWnd::ShowProperties(CTsObject* object) {
    // The scroll position is read before the rows are rebuilt. Zero, which is also used when the
    // grid is empty, means nothing is restored.
    const int scroll = grid_->HasRows() ? grid_->ScrollPosition() : 0;
    selection_.clear();
    // A given object replaces the checked objects entirely.
    if (object) selection_.push_back(object);
    else if (host_) selection_ = host_->CheckedObjects();
    // Even with nothing selected the selector follows the active document.
    FillViewportSelector();
    if (selection_.empty()) {
        grid_->RemoveAll();
        return;
    }
    // The rebuild and the scroll restore run with painting off, and one update then shows the
    // result.
    grid_->setUpdatesEnabled(false);
    // The first object's map drives the listing. The selection decides which properties are shared
    // and shows "-" where values differ.
    FillPropertyGrid(selection_.front()->properties, *grid_, this, &selection_, host_);
    if (scroll > 0) grid_->SetScrollPosition(scroll);
    grid_->setUpdatesEnabled(true);
    grid_->update();
}

void CPropertiesWnd::RefreshProperties(CTsObject* object, bool keepDialogs) {
    if (host_) {
        // The adjust dialogs are hidden before the pane is shown and refilled.
        if (!keepDialogs) host_->HideAdjustDialogs();
        host_->ShowPropertiesPane();
    }
    ShowProperties(object);
}

// The viewports of the active document's site (or of the selection's site without
// one), with the one the surface shows chosen. The site's own properties have no
// per-viewport values, but the selector still names what the surface shows.
void CPropertiesWnd::FillViewportSelector() {
    const CTesseraDoc* document = ActiveDocumentOf(host_);
    const CTsObject* site = document ? &document->site : nullptr;
    // With no active document, the site is the first selected object's root, or that object itself
    // when it has no root.
    if (!site && !selection_.empty()) site = selection_.front()->root ? selection_.front()->root : selection_.front();
    QStringList names{"Default"};
    if (site)
        for (const VIEWPORT& viewport : ParseViewports(site->OwnValue("viewport")))
            names << QString::fromStdString(viewport.name);
    const QSignalBlocker blocker(viewports_);
    // Refilled only when the names change: the pane's layout stays as it is.
    QStringList shown;
    for (int i = 0; i < viewports_->count(); ++i) shown << viewports_->itemText(i);
    // Comparing the lists keeps an unchanged set of names from clearing the combo box.
    if (shown != names) {
        viewports_->clear();
        viewports_->addItems(names);
    }
    const int current = document ? document->currentViewport : 0;
    // An index past the list falls back to "Default". For example, currentViewport 3 with two
    // names shows index 0, and the document is not changed.
    viewports_->setCurrentIndex(current < viewports_->count() ? current : 0);
}

void CPropertiesWnd::OnViewportChosen(int index) {
    CTesseraDoc* document = ActiveDocumentOf(host_);
    // Reselecting the current viewport, or a choice made with no document, does nothing.
    if (!document || index < 0 || index == document->currentViewport) return;
    document->currentViewport = index;
    Hub().Dispatch(RefreshDesignPage);
    Hub().Dispatch(AppEvent::RefreshProperties);
}

PropertyVariant CPropertiesWnd::SelectionValue(const std::string& name) const {
    PropertyVariant shown;
    // The first object sets the shown value, and any later object that differs turns it into "-".
    // A missing property counts as an empty variant. Widths 10, 10 and 12 give "-"; an empty
    // selection gives an empty variant.
    for (size_t i = 0; i < selection_.size(); ++i) {
        CTsProperty property;
        const PropertyVariant value = selection_[i]->properties.Lookup(name, property) ? property.GetValue() : PropertyVariant();
        if (i == 0) shown = value;
        else if (value != shown) return PropertyVariant("-");
    }
    return shown;
}

bool CPropertiesWnd::OnPropertyChanged(const std::string& name, const PropertyVariant& value,
                                       CCallbackPropertyGridProperty* row) {
    // Held while the writes run: a refresh they raise replaces the member.
    const std::vector<CTsObject*> selection = selection_;
    PropertyVariant restore;
    if (!CommitPropertyValue(selection, name, value, restore)) {
        row->SetShownValue(restore);
        return false;
    }
    // A rename of several objects, or a selection replaced during the writes, skips the reshow.
    // Otherwise every row is refreshed, not only this one.
    if (!(name == "name" && selection.size() > 1) && selection == selection_) ShowSelectionValues();
    return true;
}

void CPropertiesWnd::ShowSelectionValues() {
    for (CCallbackPropertyGridProperty* row : grid_->ValueRows()) row->SetShownValue(SelectionValue(row->Name()));
}

void CPropertiesWnd::OnPropertyButton(CCallbackPropertyGridProperty*, const CTsProperty& property) {
    if (selection_.empty()) return;
    const std::string& subtype = property.Subtype();
    const std::string& name = property.Name();
    // Subtypes are compared without regard to case.
    if (EqualsNoCase(subtype, "LengthX") || EqualsNoCase(subtype, "LengthY")) {
        ShowLengthMenu(name, subtype);
    } else if (EqualsNoCase(subtype, "DoubleNumber")) {
        if (host_) host_->OpenAdjustTwoNumbers(ValueTexts(selection_, name), name, selection_);
    } else if (EqualsNoCase(subtype, "Shadow")) {
        if (host_) host_->OpenAdjustShadow(ValueTexts(selection_, name), name, selection_);
    } else {
        // The copy stays valid if the editor's work triggers a refresh that replaces selection_.
        const std::vector<CTsObject*> selection = selection_;
        EditWithPropertyEditor(selection, property);
    }
}

void CPropertiesWnd::ShowLengthMenu(const std::string& name, const std::string& subtype) {
    QMenu menu("Length", this);
    for (const LENGTHMENUITEM& item : LengthMenuItems(name)) {
        QAction* action = menu.addAction(item.text);
        action->setData(item.command);
    }
    // A null action, whether the menu was dismissed or the chooser returned none, runs nothing.
    QAction* chosen = menuChooser ? menuChooser(menu) : menu.exec(QCursor::pos());
    if (chosen) RunLengthCommand(chosen->data().toInt(), name, subtype);
}

void CPropertiesWnd::RunLengthCommand(int command, const std::string& name, const std::string& subtype) {
    if (selection_.empty()) return;
    // The slider only opens the host's dialog with a start from SliderStart. Every other command
    // is applied here, and refreshes of the properties and the design page are posted.
    if (command == kAdjustBySlider) {
        const SLIDERSTART start = SliderStart(selection_, name, subtype);
        if (host_) host_->OpenAdjustSlider(start.numbers, name, start.percent, selection_);
        return;
    }
    const std::vector<CTsObject*> selection = selection_;
    ApplyLengthCommand(selection, name, subtype, static_cast<LengthCommand>(command));
    Hub().Post(AppEvent::RefreshProperties);
    Hub().Post(RefreshDesignPage);
}
