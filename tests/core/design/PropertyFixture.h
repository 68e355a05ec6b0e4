#pragma once
#include <string>
#include <vector>

#include "core/document/UndoRedo.h"
#include "tests/core/model/ModelFixture.h"

// Objects with hand-made property definitions, and a history that the hub's
// RecordPropertyChange and DropLastUndo fill as the program's handlers do.
class PropertyFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        MakeSite();
        AppEventHub& hub = AppEventHub::Instance();
        hub.SetHandler(RecordPropertyChange, [this](const EventRecord& record) {
            events.push_back(record.event);
            history.AddAction(CAction::PropertyChange(*reinterpret_cast<CTsObject*>(record.first)));
        });
        hub.SetHandler(DropLastUndo, [this](const EventRecord& record) {
            events.push_back(record.event);
            history.DropLastAction();
        });
    }
    void TearDown() override {
        history.Clear();
        ModelFixture::TearDown();
    }

    struct DEFINE {
        std::string name = "";
        std::string value = "";
        std::string subtype = "";
        std::string type = "String";
        std::string group = "basic";
        std::string position = "1";
        std::vector<std::string> options = {};
        std::string advanced = "";
        std::vector<std::string> subProperties = {};
        std::string socketType = "";
    };
    static void Define(CTsObject& object, const DEFINE& d) {
        CPropertyDefinition definition;
        definition.name = d.name;
        definition.type = d.type;
        definition.subtype = d.subtype;
        definition.groupName = d.group;
        definition.position = d.position;
        definition.options = d.options;
        definition.advanced = d.advanced;
        definition.subProperties = d.subProperties;
        definition.socketType = d.socketType;
        definition.defaultValue = d.value;
        object.properties.SetOwn(d.name, CTsProperty::FromDefinition(definition));
    }
    // A block under the first page, named `name`, with the given parent box.
    CTsObject* Block(const std::string& name, CTsObject* parent = nullptr) {
        return Attach(parent ? parent : Page(), "Block", name);
    }
    // Blocks "a" and "b" on the first page, both with the given properties; the
    // events of making them are forgotten.
    void MakePair(const std::vector<DEFINE>& properties) {
        a = Block("a");
        b = Block("b");
        for (CTsObject* object : {a, b})
            for (const DEFINE& property : properties) Define(*object, property);
        events.clear();
    }
    int CountEvents(int event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

    CUndoRedo history;
    CTsObject* a = nullptr;
    CTsObject* b = nullptr;
};
