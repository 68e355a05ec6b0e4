#pragma once
// The program started on a site, for the Qt tests that drive the real design
// view: the application, a prompt that records every message, the main frame
// and the helpers to reach the view, its page and objects and to wait for loads.
#include <QAction>
#include <QString>
#include <functional>

#include "app/design/TesseraView.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuilloraApp.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/RecordingPrompt.h"

// The site every design-view test starts from.
inline const QString kDesignFixture = QStringLiteral(QUILLORA_FIXTURES_DIR "/app/design.quillora");

class CDesignViewFixture {
protected:
    QuilloraApp app;
    CRecordingPrompt prompt;
    CMainFrame* frame = nullptr;

    // Starts the program on `site` (a new site when empty) and waits for the first
    // page load (and, with `hooked`, for the input hook of the surface). False when
    // that fails.
    bool Start(const QString& site = kDesignFixture, bool hooked = false) {
        KeepTestsOnThisMachine();
        app.prompt = &prompt;
        if (!app.InitInstance(site.isEmpty() ? QStringList{} : QStringList{site})) return false;
        frame = app.MainFrame();
        return View() && WaitUntil([&] { return View()->CompletedLoads() >= 1 && (!hooked || View()->InputWidget()); });
    }
    void Stop() { app.ExitInstance(0); }
    // Forgets what the prompt recorded and makes it the prompt again.
    void ResetPrompt() {
        prompt.messages.clear();
        prompt.questions.clear();
        prompt.answers.clear();
        SetPrompt(&prompt);
    }

    CTesseraView* View() const { return frame->ActiveView(); }
    CTesseraDoc* Document() const { return View()->Document(); }
    CTsObject* Page() const { return View()->CurrentPage(); }
    CTsObject* Named(const char* name) const { return Document()->site.FindObjectByName(name); }
    size_t UndoCount() const { return Document()->history.UndoList().size(); }

    // Runs a command as its menu item, toolbar button or shortcut would: only
    // when its update rule enables it. False when the rule refused it.
    bool Trigger(int id) {
        frame->UpdateCommandStates();
        QAction* action = frame->Command(id);
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    // Selects exactly the objects named.
    void SelectNamed(std::initializer_list<const char*> names) {
        std::function<void(CTsObject&)> clear = [&](CTsObject& object) {
            object.selected = false;
            for (CTsObject* child : object.children) clear(*child);
        };
        clear(*Page());
        for (const char* name : names) Named(name)->selected = true;
    }

    // Waits until no page load has ended for `quietMs` (the quiet time is the
    // condition itself); returns the loads completed then.
    int WaitForLoadsToSettle(int quietMs = 300) {
        QSignalSpy loaded(View(), &CTesseraView::pageLoaded);
        while (loaded.wait(quietMs)) {
        }
        return View()->CompletedLoads();
    }
    // Runs `work` and waits for the page load it causes.
    bool LoadsAfter(const std::function<void()>& work) {
        const int loads = View()->CompletedLoads();
        work();
        return WaitUntil([&] { return View()->CompletedLoads() > loads; });
    }
    // Reloads the page and waits until `object` is measured `width` pixels wide:
    // on a loaded machine the measurement right after a load can come back empty.
    bool ReloadUntilMeasured(const CTsObject* object, int width) {
        if (!LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); })) return false;
        return WaitUntil([&] {
            if (object->rect.right - object->rect.left == width) return true;
            View()->RefreshOverlays();
            return false;
        }, 10000);
    }
    // Removes every object of the page.
    static void Empty(CTsObject* page) {
        while (!page->children.empty()) {
            CTsObject* child = page->children.back();
            page->RemoveChildAt(static_cast<int>(page->children.size()) - 1);
            child->Release();
        }
    }
};
