#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/document/AppEventHub.h"
#include "core/model/ModelHooks.h"
#include "core/model/TsObject.h"
#include "tests/support/SiteBuilder.h"

// The lengths the design surface reads and writes.
inline constexpr const char* kSurfaceLengths[] = {"left",       "top",        "right",        "bottom",       "width",
                                                  "height",     "margin-left", "margin-top", "margin-right", "margin-bottom"};

// Gives an object the text properties a block of the library has for its place
// and size, all blank.
inline void AddBlankLengths(CTsObject& object) {
    for (const char* name : kSurfaceLengths) SetText(object, name, "");
    SetText(object, "position", "");
}

// A page of objects placed by hand: each gets its measured rectangle and the
// properties a test names ("left=10%" style pairs).
class SurfaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppEventHub::Instance().ClearHandlers();
        SetInstantiateHook([](CTsObject& object, const std::string& type) {
            InstantiateNameOnly(object, type);
            AddBlankLengths(object);
        });
        site.page->rect = {0, 0, 1000, 800};
    }
    void TearDown() override {
        SetInstantiateHook(nullptr);
        AppEventHub::Instance().ClearHandlers();
    }

    CTsObject& Place(CTsObject& parent, const std::string& name, TSRECT rect,
                     std::initializer_list<std::pair<const char*, const char*>> properties = {},
                     const std::string& type = "Block") {
        CTsObject& object = AddObject(parent, type, name);
        AddBlankLengths(object);
        object.rect = rect;
        SetText(object, "position", "absolute");
        for (const auto& [property, value] : properties) SetText(object, property, value);
        return object;
    }
    CTsObject& Place(const std::string& name, TSRECT rect,
                     std::initializer_list<std::pair<const char*, const char*>> properties = {},
                     const std::string& type = "Block") {
        return Place(*site.page, name, rect, properties, type);
    }
    std::string Names(const std::vector<CTsObject*>& objects) const {
        std::string names;
        for (const CTsObject* object : objects) names += (names.empty() ? "" : " ") + object->GetName();
        return names;
    }
    std::string SelectedNames() {
        std::vector<CTsObject*> selected;
        site.page->CollectSelected(selected);
        return Names(selected);
    }

    TestSite site{"index"};
};
