#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "app/properties/PropertyCallback.h"
#include "core/dialogs/NavData.h"

class CDataProperties;
class IListingContext;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Edit Data": the items of a "DataList" or "DataTree" value as a tree on the
// left and the fields of the selected item in a property grid on the right. Items
// are added, deleted, moved, re-parented (trees only) and imported from CSV files;
// the dialog owns them, so Cancel drops every change.
class CNavDataDlg : public QDialog, public CSelectedNameChange {
    Q_OBJECT
public:
    // Reads the value; an unreadable one shows "data format error." and opens empty.
    // The fields' choices come from `listing` (may be null).
    CNavDataDlg(const std::string& value, const CPropertyMap& dataFormat, bool tree, QWidget* parent = nullptr,
                const IListingContext* listing = nullptr);
    ~CNavDataDlg() override;

    // The value the items stand for now (read after OK).
    std::string Value() const;

    // The buttons' actions.
    void OnNew();
    void OnDelete();
    void OnClear();
    void OnUp();
    void OnDown();
    void OnMoveOut();
    void OnMoveIn();
    void OnImport();
    // Imports one CSV file (what "Import" does once a file is chosen).
    void ImportCsv(const QString& path);
    // Chooses the CSV file to import; a file dialog unless a test replaces it.
    std::function<QString()> chooseCsvFile;

    void OnSelectedNameChange(const std::string& name) override;

    QTreeWidget* Tree() const { return tree_; }
    CDataProperties* Grid() const { return grid_; }
    QPushButton* Button(const QString& text) const;
    // The item a tree row stands for, or null.
    LINK* LinkOf(QTreeWidgetItem* row) const;
    // The tree row of an item, or null.
    QTreeWidgetItem* RowOf(const LINK* item) const;
    // Selects an item's row (and shows it in the grid).
    void Select(const LINK* item);
    const LinkList& Items() const { return items_; }

private:
    QTreeWidgetItem* AddRow(LINK& item, QTreeWidgetItem* parent, int index);
    // Puts the item's row, with its branch, where the item now sits in the items.
    void PlaceRow(LINK* item);
    LINK* Selected() const;
    void ShowSelected();
    void Rebuild();

    LinkList items_;
    const CPropertyMap& dataFormat_;
    bool treeMode_;
    QTreeWidget* tree_;
    CDataProperties* grid_;
};
