#pragma once
#include <QStringList>
#include <functional>

#include "app/design/FrameParts.h"
#include "core/design/SurfaceEditor.h"

class CTesseraView;

// The design view as the surface editor sees it: scroll, zoom, scripts and
// overlays of its page, the choice menu among overlapping objects, the widget
// tree's check marks, the status bar's position pane and its insert hint (those
// of `surroundings`).
class CViewSurfaceHost : public ISurfaceHost {
public:
    CViewSurfaceHost(CTesseraView* view, const VIEWSURROUNDINGS& surroundings)
        : view_(view), surroundings_(surroundings) {}

    // Answers the choice among overlapping objects instead of the popup menu
    // while set (tests): receives the item texts, "Select All" last, and returns
    // the index of the item taken.
    static std::function<int(const QStringList& items)>& ChoiceOverride();

    CTsObject* CurrentPage() override;
    void ReadScroll(int& x, int& y) override;
    int ZoomPercent() override;
    void ClientSize(int& width, int& height) override;
    std::string RunScript(const std::string& script) override;
    void RefreshOverlays() override;
    void ApplyStyles(const std::string& statements) override;
    void ReloadPage() override;
    int ChooseAmongHits(const std::vector<std::string>& names) override;
    void CheckObjects(const std::vector<CTsObject*>& objects) override;
    void ShowPosition(int x, int y) override;
    void ShowInsertHint(const std::string& text) override;

private:
    CTesseraView* view_;
    VIEWSURROUNDINGS surroundings_;
};
