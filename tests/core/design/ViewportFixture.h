#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/library/Instantiate.h"
#include "core/model/ModelHooks.h"
#include "core/model/TsObject.h"
#include "core/model/ViewportValues.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"

// A site of the program's widget library with a phone viewport (0-767px, page
// width 100%, previewed at 390px) and a tablet one (768-1023px, 720px pages);
// the base page is 960px wide.
class ViewportFixture : public ::testing::Test {
protected:
    static constexpr int kPhone = 1;
    static constexpr int kTablet = 2;
    static constexpr const char* kViewports =
        "[{\"name\":\"Phone\",\"media-min-width\":\"0px\",\"media-max-width\":\"767px\",\"page-width\":\"100%\","
        "\"enable\":\"yes\",\"preview-width\":\"390px\"},"
        "{\"name\":\"Tablet\",\"media-min-width\":\"768px\",\"media-max-width\":\"1023px\",\"page-width\":\"720px\","
        "\"enable\":\"yes\"}]";

    ViewportFixture() {
        InstallInstantiation();
        SetCurrentViewport(0);
        site = std::make_unique<CTsObject>();
        site->properties.FindOwn("viewport")->SetValue(PropertyVariant(std::string(kViewports)));
        site->properties.FindOwn("page-width")->SetValue(PropertyVariant(std::string("960px")));
        site->CreatePage();
        page = site->children[0];
        page->rect = {0, 0, 960, 8192};
    }
    ~ViewportFixture() override { SetCurrentViewport(0); }

    // An object of `type` under `parent` with "left top width height" for `viewport`.
    CTsObject& Put(const std::string& type, const std::string& left, const std::string& top, const std::string& width,
                   const std::string& height, int viewport = 0, CTsObject* parent = nullptr) {
        parent = parent ? parent : page;
        auto* object = new CTsObject(parent, type);
        SetTextIn(*object, viewport, "left", left);
        SetTextIn(*object, viewport, "top", top);
        SetTextIn(*object, viewport, "width", width);
        SetTextIn(*object, viewport, "height", height);
        parent->AppendChild(object);
        return *object;
    }
    // "left top width height" of the object in `viewport`.
    static std::string Place(const CTsObject& object, int viewport) {
        return TextIn(object, viewport, "left") + " " + TextIn(object, viewport, "top") + " " +
               TextIn(object, viewport, "width") + " " + TextIn(object, viewport, "height");
    }

    CRecordingPrompt prompt;
    CScopedLibrary library;
    std::unique_ptr<CTsObject> site;
    CTsObject* page = nullptr;
};
