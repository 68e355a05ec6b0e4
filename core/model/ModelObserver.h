#pragma once

class CTsObject;

// What a stored property was, as far as anyone watching the tree cares.
enum class StoredProperty { Other, Name, Viewports };

// What the object tree reports about its own changes. The tree decides nothing
// about the user interface: the document layer installs an observer that turns
// these reports into the program's events. Without one, nobody hears them.
// Interface thread only, like the whole model.
class IModelObserver {
public:
    virtual ~IModelObserver() = default;
    // A property of `object` was stored through SetProperty.
    virtual void PropertyStored(CTsObject& object, StoredProperty kind) = 0;
    // A rename of `object` was refused because the site already holds the name.
    virtual void RenameRefused(CTsObject& object) = 0;
    // A shared copy was made for `page`; it still has to be appended there.
    virtual void SharedCopyMade(CTsObject& page, CTsObject& copy) = 0;
};

// Null (the default) silences the reports.
void SetModelObserver(IModelObserver* observer);
IModelObserver* ModelObserver();
