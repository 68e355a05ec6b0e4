#pragma once
#include <QTreeWidget>
#include <QWidget>
#include <string>
#include <vector>

#include "core/model/PropertyVariant.h"

class CCallbackPropertyGridProperty;
class QLabel;

// The property grid: a two-column tree ("Property", "Value") of group rows and
// value rows with an editor per row, and a description area under it. Values
// committed in an editor and "..." clicks go to each row's callback.
//
// A callback may refill the grid while it handles a report (a refusal refreshes
// the pane): the rows taken out meanwhile are kept alive until the report ends,
// so the row it was given stays valid; a second commit of the same edit while the
// first is handled (a message box takes the focus) is ignored.
class CPropertyGrid : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyGrid(QWidget* parent = nullptr);
    ~CPropertyGrid() override;

    QTreeWidget* Tree() const { return tree_; }
    QLabel* DescriptionArea() const { return description_; }
    bool HasRows() const { return tree_->topLevelItemCount() > 0; }

    // Empties the grid.
    void RemoveAll();
    // Adds a group row (or a row without group) at the end, expanded.
    void AddGroup(CCallbackPropertyGridProperty* group);
    // Widens or narrows the name column to its longest caption, leaving room for
    // the values, unless the user has sized it.
    void FitNameColumn();
    int ScrollPosition() const;
    void SetScrollPosition(int position);

    // The value rows of properties in display order: no groups, no list elements.
    std::vector<CCallbackPropertyGridProperty*> ValueRows() const;
    // The value row of a property (first match in display order), or null.
    CCallbackPropertyGridProperty* FindRow(const std::string& name) const;
    // Opens the editor of a row's value cell.
    void EditRow(CCallbackPropertyGridProperty* row);
    // The editor open on a row's value cell, or null.
    QWidget* EditorOf(CCallbackPropertyGridProperty* row) const;

    // Reports from the rows.
    bool ReportChanged(CCallbackPropertyGridProperty* row, const std::string& name, const PropertyVariant& value);
    void ReportButton(CCallbackPropertyGridProperty* row);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplySystemFont();
    void ShowDescription(QTreeWidgetItem* item);

    QTreeWidget* tree_;
    QLabel* description_;
    int reporting_ = 0;
    bool fittingNames_ = false;
    bool nameColumnSizedByUser_ = false;
    std::vector<QTreeWidgetItem*> retired_;
};
