#pragma once
#include <QTreeWidgetItem>
#include <functional>

#include "core/design/PropertyListing.h"

class CPropertyCallback;
class CPropertyGrid;
class QWidget;

// The rows of the property grid. A row keeps a copy of what the listing said about
// its property (definition, shown value, choices), creates its editor and reports
// committed values and button clicks to its grid, which passes them to the callback.

// A value row, a group row (no property) or the parent row of a List.
class CCallbackPropertyGridProperty : public QTreeWidgetItem {
public:
    // A group row.
    explicit CCallbackPropertyGridProperty(const QString& groupName);
    CCallbackPropertyGridProperty(const PROPERTYROW& row, CPropertyCallback* callback);

    bool IsGroup() const { return isGroup_; }
    const PROPERTYROW& Row() const { return row_; }
    const CTsProperty& Property() const { return row_.property; }
    const std::string& Name() const { return row_.name; }
    CPropertyCallback* Callback() const { return callback_; }
    bool HasButton() const { return row_.hasButton; }
    // Whether the value cell can be edited.
    virtual bool IsEditable() const;

    // The value the row shows, and showing another one (a refused edit is set back).
    PropertyVariant ShownValue() const { return row_.differs ? PropertyVariant("-") : row_.value; }
    virtual void SetShownValue(const PropertyVariant& value);

    // The editor of the value cell, its start value, and the value it holds now.
    virtual QWidget* CreateEditor(QWidget* parent, CPropertyGrid* grid);
    virtual void SetEditorData(QWidget* editor) const;
    virtual PropertyVariant EditorValue(QWidget* editor) const;
    // Reports a value typed or chosen in the editor, unless it is the one shown.
    virtual void Commit(CPropertyGrid* grid, const PropertyVariant& value);

protected:
    void ShowText(const QString& text);
    // Shows the value, or its summary for values stored as JSON.
    void ShowValue();
    bool ShowsSummary() const;
    // The caption in full, the property's name and its description.
    QString NameToolTip() const;
    // The typed text as this property's kind: an integer for "Int" (but "-" stays text).
    PropertyVariant Typed(const QString& text) const;

    PROPERTYROW row_;
    CPropertyCallback* callback_ = nullptr;
    bool isGroup_ = false;
};

// A colour row: palette with "auto" (no colour) and "More Colors....".
class CCallbackPropertyGridColorProperty : public CCallbackPropertyGridProperty {
public:
    CCallbackPropertyGridColorProperty(const PROPERTYROW& row, CPropertyCallback* callback);
    void SetShownValue(const PropertyVariant& value) override;
    QWidget* CreateEditor(QWidget* parent, CPropertyGrid* grid) override;
    void SetEditorData(QWidget*) const override {}
    PropertyVariant EditorValue(QWidget* editor) const override;
    void Commit(CPropertyGrid* grid, const PropertyVariant& value) override;

private:
    void ShowColor(RGBCOLOR color);
};

// A file or folder row: text and a browse button; a browsed path is reported as
// soon as the dialog closes.
class CCallbackPropertyGridFileProperty : public CCallbackPropertyGridProperty {
public:
    CCallbackPropertyGridFileProperty(const PROPERTYROW& row, CPropertyCallback* callback);
    QWidget* CreateEditor(QWidget* parent, CPropertyGrid* grid) override;

    // The browse dialog: (parent, filter in Qt form, folder) -> chosen path or empty.
    // Tests replace it.
    using Browser = std::function<QString(QWidget* parent, const QString& filter, bool folder)>;
    static Browser browser;
    // "Desc|*.a;*.b|All|*.*||" as a Qt filter "Desc (*.a *.b);;All (*.*)".
    static QString QtFilter(const std::string& filter);
};

// The parent row of a List: shows the whole value; its element rows edit it.
class CListPropertyGridProperty : public CCallbackPropertyGridProperty {
public:
    CListPropertyGridProperty(const PROPERTYROW& row, CPropertyCallback* callback);
    bool IsEditable() const override { return false; }
    // Shows the value and its elements on the element rows.
    void SetShownValue(const PropertyVariant& value) override;
};

// One element row of a List: a commit rebuilds the whole List value.
class CChildPropertyGridProperty : public CCallbackPropertyGridProperty {
public:
    CChildPropertyGridProperty(const PROPERTYROW& listRow, const std::string& element, const std::string& text,
                               CPropertyCallback* callback);
    bool IsEditable() const override { return true; }
    QWidget* CreateEditor(QWidget* parent, CPropertyGrid* grid) override;
    void SetEditorData(QWidget* editor) const override;
    PropertyVariant EditorValue(QWidget* editor) const override;
    void Commit(CPropertyGrid* grid, const PropertyVariant& value) override;
    void SetShownValue(const PropertyVariant& value) override;
};

// The row for a listed property, of the class its kind calls for.
CCallbackPropertyGridProperty* MakeGridRow(const PROPERTYROW& row, CPropertyCallback* callback);
