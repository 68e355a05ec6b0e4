// The design surface driven as a user drives it: mouse and key events sent to
// the widget that carries the page's input, checked against the model and
// against the styles the page shows.
#include <QMenu>
#include <QStatusBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <set>

#include "app/browser/InvokeScript.h"
#include "app/design/OverlayMarkup.h"
#include "app/design/SurfaceHost.h"
#include "app/design/TesseraView.h"
#include "app/properties/PropertiesWnd.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ObjectView.h"
#include "app/shell/QuilloraApp.h"
#include "core/design/SurfaceEditor.h"
#include "core/design/SurfaceGeometry.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"
#include "tests/app/DesignViewFixture.h"

namespace {

using Properties = std::initializer_list<std::pair<const char*, const char*>>;

// Every length a test object starts with is given, so no library default counts.
constexpr const char* kLengths[] = {"left", "top", "right", "bottom", "width", "height"};

}  // namespace

// Qt test object whose private slots run as the cases, with init before each. View(), Page(),
// Named(), frame, prompt, WaitUntil, LoadsAfter, AskPage and the other helpers used unqualified
// here are not declared in this class, so they come from the fixture base.
class DesignSurfaceTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    QWidget* Input() const { return View()->InputWidget(); }

    // Makes a child of the given type, appends it to parent and names it. Each of the six lengths
    // is first set to an empty string and only then overwritten by the given properties, so a
    // length the caller omits is present but empty rather than absent.
    CTsObject* Add(CTsObject* parent, const char* type, const char* name, Properties properties) {
        auto* object = new CTsObject(parent, type);
        parent->AppendChild(object);
        object->SetProperty("name", std::string(name));
        for (const char* length : kLengths) object->SetProperty(length, std::string());
        for (const auto& [property, value] : properties) object->SetProperty(property, std::string(value));
        return object;
    }

    // A fresh page: a 400-pixel "Holder" with four blocks inside, two
    // overlapping blocks, a lone block and a page-width block.
    void BuildPage() {
        // Called from init before every case, so each case starts from this same tree; the page is
        // emptied first so an earlier case's objects don't remain.
        CTsObject* page = Page();
        Empty(page);
        CTsObject* holder = Add(page, "Block", "Holder",
                                {{"position", "absolute"}, {"left", "0px"}, {"top", "0px"}, {"width", "400px"}, {"height", "300px"}});
        // 10% of the 400-pixel Holder puts this block 40 pixels in, the same as a 40px left.
        Add(holder, "Block", "Pct", {{"position", "absolute"}, {"left", "10%"}, {"top", "10px"}, {"width", "40px"}, {"height", "30px"}});
        Add(holder, "Block", "Px", {{"position", "absolute"}, {"left", "10px"}, {"top", "100px"}, {"width", "40px"}, {"height", "30px"}});
        // Left, right and width are all set (10 + 50 + 300 is not 400), so under CSS the right is
        // ignored for this left-to-right absolute box; the move test checks that only left
        // changes.
        Add(holder, "Block", "Both",
            {{"position", "absolute"}, {"left", "10px"}, {"right", "300px"}, {"width", "50px"}, {"top", "200px"}, {"height", "30px"}});
        // No left and no top: it sits where the flow puts it, inside the margins.
        Add(holder, "Block", "Bare",
            {{"position", "absolute"}, {"width", "60px"}, {"height", "30px"}, {"margin-left", "20px"}, {"margin-top", "250px"}});
        // Over1 spans 420–480 by 0–60 and Over2 spans 450–510 by 30–90, so they overlap on 450–480
        // by 30–60, the area where the choice menu is tested.
        Add(page, "Block", "Over1", {{"position", "absolute"}, {"left", "420px"}, {"top", "0px"}, {"width", "60px"}, {"height", "60px"}});
        Add(page, "Block", "Over2", {{"position", "absolute"}, {"left", "450px"}, {"top", "30px"}, {"width", "60px"}, {"height", "60px"}});
        // Lone, at 420–480 by 120–160, touches neither Over block, so a click on it hits a single
        // object.
        Add(page, "Block", "Lone", {{"position", "absolute"}, {"left", "420px"}, {"top", "120px"}, {"width", "60px"}, {"height", "40px"}});
        // The only relatively positioned block; its width value "fullpagewidth" is what the band
        // tests expect to span the whole page.
        Add(page, "PageWidthBlock", "Band", {{"position", "relative"}, {"top", "400px"}, {"width", "fullpagewidth"}, {"height", "40px"}});
        // The model is changed directly, so the widget tree is told to refresh; the wait that
        // follows holds until Holder is measured 400 wide, meaning the page has loaded and laid
        // out.
        AppEventHub::Instance().Dispatch(RefreshWidgetTree);
        QVERIFY(ReloadUntilMeasured(holder, 400));
    }

    // The client point of a page point, at the view's zoom.
    QPoint Client(int x, int y) {
        // Page point to client point: subtract the scroll, then scale by the zoom percent. For
        // page x 500, scrollX 24 and zoom 200: (500 − 24) × 200 / 100 = 952. Integer division
        // truncates.
        int scrollX = 0, scrollY = 0;
        View()->ReadScroll(scrollX, scrollY);
        const int zoom = View()->ZoomPercent();
        return QPoint((x - scrollX) * zoom / 100, (y - scrollY) * zoom / 100);
    }
    // Uses the rect measured into the model, not the page's DOM; for Lone, (420 + 480) / 2 = 450.
    QPoint CentreOf(const char* name) {
        const TSRECT& r = Named(name)->rect;
        return Client((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    QPoint TopLeftOf(const char* name) {
        const TSRECT& r = Named(name)->rect;
        return Client(r.left, r.top);
    }

    // The position is relative to the input widget and the global position is mapped from it;
    // sendEvent delivers synchronously, so the handler has run when this returns.
    void Mouse(QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, client, Input()->mapToGlobal(client), button, buttons, modifiers);
        QApplication::sendEvent(Input(), &event);
    }
    // Both the button and the buttons held are Left, since a press event reports its own button as
    // already down.
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    // Moves carry no button of their own; the held buttons default to Left so a move means a drag
    // is in progress, and callers pass NoButton for a hover.
    void MoveTo(QPoint at, Qt::MouseButtons buttons = Qt::LeftButton) {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, buttons);
    }
    // After a release nothing is held, so the buttons are NoButton.
    void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    // Hovers first so the surface sees the pointer position before the press, as it does under a
    // real mouse.
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        MoveTo(at, Qt::NoButton);
        Press(at, modifiers);
        Release(at);
    }
    // Moves in two steps, half way and then the full distance, so the surface sees an intermediate
    // drag step and not a single jump.
    void Drag(QPoint from, QPoint by) {
        MoveTo(from, Qt::NoButton);
        Press(from);
        MoveTo(from + by / 2);
        MoveTo(from + by);
        Release(from + by);
    }
    // Ends the page's renderer as a crash would and reloads the page.
    bool RestartRenderer() {
        // The spy is made before the kill so the termination signal can't be missed. A failed
        // kill, no termination signal, or no load after the refresh each return false.
        QWebEnginePage* page = View()->Browser()->page();
        QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
        if (::kill(page->renderProcessPid(), SIGKILL) != 0) return false;
        if (!WaitUntil([&] { return ended.count() > 0; })) return false;
        return LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); });
    }
    // Presses and releases a key on the input widget; true when the page saw it.
    bool KeyReachesPage(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Installs a keydown counter in the page once; the window.counting guard stops repeated
        // calls from adding listeners that would count one key twice. The trailing '' makes the
        // script's result an empty string.
        AskPage(View()->Handler(), "window.keys=window.keys||0;if(!window.counting){window.counting=1;"
                                        "document.addEventListener('keydown',function(){window.keys++;});}''");
        auto keys = [&] { return AskPage(View()->Handler(), "String(window.keys)").toInt(); };
        const int before = keys();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(Input(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(Input(), &release);
        // True only if the counter rose within 1.5 seconds, so each call that expects a key to be
        // consumed costs that full wait.
        return WaitUntil([&] { return keys() > before; }, 1500);
    }
    // What a failed check needs to know about the surface and an object.
    QString State(const char* name) {
        // Built only for QVERIFY2 failure messages: selection, measured rect, editor mode,
        // completed loads and the class of the focused widget.
        const TSRECT& r = Named(name)->rect;
        return QString("%1 selected %2, rect %3,%4-%5,%6, mode %7, loads %8, focus %9")
            .arg(name)
            .arg(Named(name)->selected)
            .arg(r.left).arg(r.top).arg(r.right).arg(r.bottom)
            .arg(View()->Editor().Mode())
            .arg(View()->CompletedLoads())
            .arg(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
    QString Style(const char* name, const char* member) {
        // Reads element.style, which holds only inline style; a value that comes from the style
        // sheet reads as empty here, and the refresh test relies on that.
        return AskPage(View()->Handler(), QString("document.getElementById('%1').style.%2").arg(name, member));
    }
    QString Value(const char* name, const char* property) {
        // The model's own text for a property, compared against strings such as "50px" or
        // "20.00%".
        return QString::fromStdString(Named(name)->OwnValue(property));
    }

    void SendKey(int key) {
        // Same press and release as KeyReachesPage, but without counting what the page saw.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Input(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(Input(), &release);
    }
    // The overlay layer's frames as page rectangles (left, top, right, bottom)
    // with their background colour: read from the boxes the page lays out.
    struct SHOWNFRAME {
        // Page coordinates: the script adds the scroll to the client rectangle.
        TSRECT box;
        // The computed colour string, such as "rgb(255, 0, 0)", which the selection test uses to
        // tell handle squares from plain frames.
        QString background;
    };
    std::vector<SHOWNFRAME> ShownFrames() {
        // Each child of the shadow_objects element becomes "left,top,right,bottom,colour", and
        // entries are joined by ';'.
        const QString text = InvokeScript(
            View()->Handler(),
            "Array.prototype.map.call(shadow_objects.children,function(e){var r=e.getBoundingClientRect();"
            "var x=window.scrollX,y=window.scrollY;return [r.left+x,r.top+y,r.right+x,r.bottom+y].join(',')+','+"
            "getComputedStyle(e).backgroundColor;}).join(';')");
        std::vector<SHOWNFRAME> frames;
        // SkipEmptyParts makes an empty overlay layer give no frames rather than one empty entry.
        for (const QString& entry : text.split(';', Qt::SkipEmptyParts)) {
            const QStringList parts = entry.split(',');
            if (parts.size() < 5) continue;
            // The colour itself contains commas, so everything from the fifth part on is joined
            // back together; entries with fewer than five parts were skipped just before.
            frames.push_back({{parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()},
                              parts.mid(4).join(',').trimmed()});
        }
        return frames;
    }

private slots:
    // Starts the fixture once for all cases; a failure here stops the run.
    void initTestCase() { QVERIFY(Start(kDesignFixture, true)); }

    void cleanupTestCase() {
        // Clears the choice override so no test lambda remains installed after the cases.
        CViewSurfaceHost::ChoiceOverride() = nullptr;
        Stop();
    }

    void init() {
        // A choice menu no test asks for fails the test instead of waiting for a user.
        CViewSurfaceHost::ChoiceOverride() = [](const QStringList& items) {
            qWarning("unexpected choice among %s", qPrintable(items.join(", ")));
            QTest::qFail("the choice menu showed", __FILE__, __LINE__);
            return 0;
        };
        BuildPage();
        // Every case starts at the page's top left, whatever an earlier one scrolled.
        InvokeScript(View()->Handler(), "window.scrollTo(0,0);''");
    }

    // Moves are snapped to whole multiples of 4 before they apply: 42 → 40, so Pct goes from 40 to
    // 80 px, which is 20% of 400; −7 → −4, giving 100 − 4 = 96. Bare has no left, so it starts
    // from 0: +40 → 40 px, written as 10.00%; its missing top becomes 0 + 20 = 20 px. The model
    // keeps two decimals for percent, while the page reports "20%".
    void dragsConvertUnitsAndSnap_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("style");
        QTest::newRow("10% of a 400-pixel parent moved 40") << "Pct" << QPoint(42, 0) << "left" << "20.00%" << "20%";
        QTest::newRow("10px moved 40") << "Px" << QPoint(40, 0) << "left" << "50px" << "50px";
        QTest::newRow("-7 moves by -4") << "Px" << QPoint(0, -7) << "top" << "96px" << "96px";
        QTest::newRow("a missing left becomes percent") << "Bare" << QPoint(40, 0) << "left" << "10.00%" << "10%";
        QTest::newRow("a missing top becomes pixels") << "Bare" << QPoint(0, 20) << "top" << "20px" << "20px";
    }
    // Checks a drag against the model, the inline style, the reload count, the undo history, the
    // selection and the overlay markup.
    void dragsConvertUnitsAndSnap() {
        QFETCH(QString, object);
        QFETCH(QPoint, by);
        QFETCH(QString, property);
        QFETCH(QString, model);
        QFETCH(QString, style);
        const QByteArray name = object.toUtf8();
        const int loads = View()->CompletedLoads();
        const size_t undo = UndoCount();
        // The spy is created before the drag so that any load the drag started would be caught.
        QSignalSpy started(View()->Browser(), &QWebEngineView::loadStarted);
        Drag(CentreOf(name), by);
        QVERIFY2(Value(name, property.toUtf8()) == model, qPrintable(State(name) + " " + Value(name, property.toUtf8())));
        QCOMPARE(Style(name, property.toUtf8()), style);
        // No reload during or after a move: a reload the move caused would start
        // within this time, so the pause is the check itself.
        QVERIFY(!started.wait(300) && started.isEmpty());
        QCOMPARE(View()->CompletedLoads(), loads);
        // The two moves of one drag together add exactly one undo entry.
        QCOMPARE(UndoCount(), undo + 1);
        QVERIFY(Named(name)->selected);
        // The frames a drag step updates are those a whole redraw would draw.
        QCOMPARE(AskPage(View()->Handler(), "shadow_objects.innerHTML"),
                 QString::fromStdString(OverlayMarkup(*Page())));
    }

    // A drag sets the dragged object's inline style in the page. The refresh
    // after it replaces the style sheet and the body in place, which drops that
    // style: the document is the one a fresh load of the same text gives.
    void aRefreshAfterADragIsInPlaceAndEqualsALoad() {
        // 10px plus a 40-pixel drag, which is already a multiple of 4.
        const QString moved = "50px";  // from 10px
        Drag(CentreOf("Px"), QPoint(40, 0));
        QCOMPARE(Style("Px", "left"), moved);
        // Created after the drag, so only loads caused by the refreshes below are counted.
        QSignalSpy started(View()->Browser(), &QWebEngineView::loadStarted);
        // A refresh that completes with no loadStarted has updated the document in place.
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        QVERIFY(started.isEmpty());
        // The inline style from the drag is gone, yet the computed left is still 50px, so the new
        // value reached the replaced style sheet.
        QCOMPARE(Style("Px", "left"), QString());
        QCOMPARE(AskPage(View()->Handler(), "getComputedStyle(document.getElementById('Px')).left"), moved);
        const QString inPlace = AskPage(View()->Handler(), "document.documentElement.outerHTML");
        View()->RunScript("''");  // may have changed the document: the next refresh loads it
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        // This refresh started exactly one real load; comparing its document with the in-place one
        // shows the two ways give the same markup.
        QCOMPARE(started.size(), 1);
        QCOMPARE(AskPage(View()->Handler(), "document.documentElement.outerHTML"), inPlace);
    }

    void zoomedDragsMoveByPagePixels() {
        // The wait re-measures overlays on each poll and holds until Holder is still 400 wide:
        // measured rects stay in page pixels at any zoom.
        frame->SetZoom(200);
        QVERIFY(WaitUntil([&] {
            View()->RefreshOverlays();
            return Named("Holder")->rect.right - Named("Holder")->rect.left == 400;
        }));
        // Client doubles page offsets at 200%, so the window distance of 80 is 40 page pixels: 10
        // + 40 = 50px.
        Drag(CentreOf("Px"), QPoint(80, 0));  // 80 pixels of the window are 40 of the page
        // Zoom is restored before the checks; init does not reset it, so a failed check that
        // returned first would leave the next cases at 200%.
        frame->SetZoom(100);
        QCOMPARE(Value("Px", "left"), QString("50px"));
        QVERIFY(Named("Px")->selected);
    }

    void aMoveWithLeftRightAndWidthSetOnlyChangesLeft() {
        // 8 is a multiple of 4, so it passes unsnapped: 10 + 8 = 18px. Right and width keep their
        // model values.
        Drag(CentreOf("Both"), QPoint(8, 0));
        QCOMPARE(Value("Both", "left"), QString("18px"));
        QCOMPARE(Value("Both", "right"), QString("300px"));
        QCOMPARE(Value("Both", "width"), QString("50px"));
        QCOMPARE(Style("Both", "left"), QString("18px"));
        QVERIFY(Style("Both", "right").isEmpty());  // not written during the drag
    }

    void aPageWidthBlockMovesOnlyVertically() {
        // A drag of (40, 8) moves only vertically: top 400 + 8, and the measured left does not
        // change.
        const TSRECT before = Named("Band")->rect;
        Drag(CentreOf("Band"), QPoint(40, 8));
        QCOMPARE(Value("Band", "top"), QString("408px"));
        QCOMPARE(Value("Band", "left"), QString("0.00%"));  // a missing left starts at 0%, and stays
        QCOMPARE(Named("Band")->rect.left, before.left);
        QCOMPARE(Named("Band")->rect.top, before.top + 8);
    }

    void resizingFromTheLeftEdge() {
        // A hover exactly on Lone's left edge must pick the left-edge handle and set the
        // horizontal resize cursor before any press.
        const TSRECT r = Named("Lone")->rect;
        const QPoint edge = Client(r.left, (r.top + r.bottom) / 2);
        MoveTo(edge, Qt::NoButton);
        QCOMPARE(View()->Editor().Handle(), int(kLeftEdge));
        QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                 Qt::SizeHorCursor);
        Press(edge);
        MoveTo(edge + QPoint(-12, 0));
        Release(edge + QPoint(-12, 0));
        // Dragging the left edge 12 to the left moves left 420 → 408 and widens 60 → 72, so the
        // right edge stays put.
        QCOMPARE(Value("Lone", "left"), QString("408px"));
        QCOMPARE(Value("Lone", "width"), QString("72px"));
        QCOMPARE(Style("Lone", "width"), QString("72px"));
        QCOMPARE(Named("Lone")->rect.right - Named("Lone")->rect.left, 72);

        // From the right edge past the left one: the width stops at 0.
        const TSRECT now = Named("Lone")->rect;
        // The point is taken one pixel inside the measured right so it still lands on the
        // right-edge handle.
        const QPoint right = Client(now.right - 1, (now.top + now.bottom) / 2);
        MoveTo(right, Qt::NoButton);
        QCOMPARE(View()->Editor().Handle(), int(kRightEdge));
        Press(right);
        // A drag of 100 is more than the 72-pixel width, and the width stops at 0px instead of
        // going negative.
        MoveTo(right + QPoint(-100, 0));
        Release(right + QPoint(-100, 0));
        QCOMPARE(Value("Lone", "width"), QString("0px"));
        QCOMPARE(Style("Lone", "width"), QString("0px"));
    }

    void aSingleSelectionShowsItsFrameOnItsBoxAndHandlesWhereTheHitTestIs() {
        Click(CentreOf("Lone"));
        QVERIFY(Named("Lone")->selected);
        const TSRECT lone = Named("Lone")->rect;
        // Frames are read from the page's layout, so this checks where the overlay actually shows,
        // not what the model says.
        std::vector<SHOWNFRAME> frames = ShownFrames();
        // The selected object's frame covers exactly its measured box.
        QVERIFY(std::any_of(frames.begin(), frames.end(), [&](const SHOWNFRAME& f) { return f.box == lone; }));
        std::set<int> handles;
        QPoint bottomRight;
        for (const SHOWNFRAME& f : frames) {
            // Red frames are the handle squares; the hit test at each square's centre must find
            // Lone, and the set must collect eight different handles.
            if (f.background != "rgb(255, 0, 0)") continue;
            const TSPOINT centre{(f.box.left + f.box.right) / 2, (f.box.top + f.box.bottom) / 2};
            const HANDLEHIT hit = HandleAt(*Page(), centre);
            QCOMPARE(hit.object, Named("Lone"));
            handles.insert(hit.handle);
            // The bottom-right square's centre is kept in client coordinates for the resize that
            // follows.
            if (hit.handle == kBottomRightCorner) bottomRight = Client(centre.x, centre.y);
        }
        QCOMPARE(handles.size(), size_t(8));

        // Dragging the corner square resizes; it does not move.
        MoveTo(bottomRight, Qt::NoButton);
        // A 20-pixel diagonal drag on the corner gives width 60 + 20 = 80 and height 40 + 20 = 60,
        // with left still 420px, so the corner resized rather than moved.
        Press(bottomRight);
        MoveTo(bottomRight + QPoint(10, 10));
        MoveTo(bottomRight + QPoint(20, 20));
        Release(bottomRight + QPoint(20, 20));
        QCOMPARE(Value("Lone", "left"), QString("420px"));
        QCOMPARE(Value("Lone", "width"), QString("80px"));
        QCOMPARE(Value("Lone", "height"), QString("60px"));

        // Several selected: plain frames, no handles.
        Click(CentreOf("Over1") - QPoint(20, 20), Qt::ControlModifier);
        // With two objects selected, no red handle squares show, only plain frames.
        QVERIFY(Named("Over1")->selected && Named("Lone")->selected);
        frames = ShownFrames();
        QVERIFY(std::none_of(frames.begin(), frames.end(),
                             [](const SHOWNFRAME& f) { return f.background == "rgb(255, 0, 0)"; }));
    }

    void aPageWiderThanTheViewScrollsSidewaysAndTheOverlaysFollow() {
        // Moving Lone to 2400px widens the page past the view; the wait holds until Lone is
        // measured 60 wide again after the reload.
        Named("Lone")->SetProperty("left", std::string("2400px"));
        QVERIFY(ReloadUntilMeasured(Named("Lone"), 60));
        auto number = [&](const char* script) { return InvokeScript(View()->Handler(), script).toInt(); };
        QVERIFY(number("String(document.documentElement.scrollWidth)") > number("String(window.innerWidth)"));
        const QPoint at = CentreOf("Holder");
        // The horizontal angle delta goes to the input widget as a user's wheel would; the check
        // only asks that the page scrolled sideways at all.
        QWheelEvent wheel(at, Input()->mapToGlobal(at), QPoint(), QPoint(-480, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Input(), &wheel);
        QVERIFY(WaitUntil([&] { return number("String(window.scrollX)") > 0; }));
        // Back to where the object shows in part: a click finds it there, and its frame sits on it.
        InvokeScript(View()->Handler(), "window.scrollTo(24,0);''");
        QVERIFY(WaitUntil([&] { return number("String(window.scrollX)") == 24; }));
        Click(CentreOf("Px"));
        QVERIFY2(Named("Px")->selected, qPrintable(State("Px")));
        // Counts overlay children whose client left, top and width equal Px's, so exactly one
        // frame must sit on it after the scroll.
        const QString onScreen =
            "(function(){var r=document.getElementById('Px').getBoundingClientRect();"
            "var f=Array.prototype.filter.call(shadow_objects.children,function(e){"
            "var b=e.getBoundingClientRect();return b.left==r.left&&b.top==r.top&&b.width==r.width;});"
            "return String(f.length);})()";
        QCOMPARE(InvokeScript(View()->Handler(), onScreen), QString("1"));
    }

    // A page wider than the window, scrolled to its right end: a band as wide as
    // the page still spans it, and the band's frame follows the scroll.
    void aFullWidthBandSpansAPageWiderThanTheView() {
        // The page is made twice as wide as the input widget, and the wait holds until Band is
        // measured that wide, so the band spans the whole page and not just the view.
        const std::string width = std::to_string(Input()->width() * 2) + "px";
        Page()->SetProperty("page-width", width);
        Page()->SetProperty("min-width", width);
        QVERIFY(ReloadUntilMeasured(Named("Band"), Input()->width() * 2));
        // Scrolling to scrollWidth goes as far right as the page allows.
        InvokeScript(View()->Handler(), "window.scrollTo(document.documentElement.scrollWidth,0);''");
        auto edges = [&](const QString& element) {
            // Left and right are rounded so that subpixel layout doesn't make equal edges compare
            // unequal.
            return InvokeScript(View()->Handler(),
                                "(function(){var r=" + element + ".getBoundingClientRect();"
                                "return Math.round(r.left)+','+Math.round(r.right);})()");
        };
        QVERIFY(WaitUntil([&] { return InvokeScript(View()->Handler(), "String(window.scrollX)").toInt() > 0; }));
        const QString page = edges("document.getElementById('" + QString::fromStdString(Page()->GetName()) + "')");
        QCOMPARE(edges("document.getElementById('Band')"), page);
        const TSRECT& band = Named("Band")->rect;
        // Band's right end is in page coordinates; Client subtracts the scroll, so the click lands
        // inside the visible part.
        Click(Client(band.right - 20, (band.top + band.bottom) / 2));
        QVERIFY2(Named("Band")->selected, qPrintable(State("Band")));
        // Matches on the rounded right edge and the top, so the band's frame must follow the
        // scrolled band.
        const QString frame =
            "(function(){var r=document.getElementById('Band').getBoundingClientRect();"
            "var f=Array.prototype.filter.call(shadow_objects.children,function(e){"
            "var b=e.getBoundingClientRect();return Math.round(b.right)==Math.round(r.right)&&b.top==r.top;});"
            "return String(f.length);})()";
        QCOMPARE(InvokeScript(View()->Handler(), frame), QString("1"));
    }

    void deleteRemovesTheSelectionAndUndoBringsItBack() {
        Click(CentreOf("Lone"));
        const size_t undo = UndoCount();
        // Delete with a selection removes the object through a reload, and Named returns null once
        // it has been removed.
        QVERIFY(LoadsAfter([&] { SendKey(Qt::Key_Delete); }));
        QVERIFY(!Named("Lone"));
        QCOMPARE(UndoCount(), undo + 1);
        // Undo also reloads; the object comes back, selected, and is the only one in the
        // Properties pane.
        QVERIFY(LoadsAfter([&] { frame->Command(ID_EDIT_UNDO)->trigger(); }));
        QVERIFY(Named("Lone"));
        // It comes back selected, and the Properties pane shows it.
        QVERIFY(Named("Lone")->selected);
        const std::vector<CTsObject*> shown = frame->PropertiesWnd()->Selection();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.front(), Named("Lone"));
        // Without a selection the key is the page's.
        QVERIFY(LoadsAfter([&] { Click(Client(600, 300)); }));
        QVERIFY(KeyReachesPage(Qt::Key_Delete));
    }

    // Escape during a drag must restore the model and the measured rect and leave no undo entry;
    // Escape while an insert is armed must disarm it and clear the status bar.
    void escapeCancelsADragAndDisarmsAnInsert() {
        const size_t undo = UndoCount();
        const TSRECT before = Named("Px")->rect;
        const QPoint from = CentreOf("Px");
        MoveTo(from, Qt::NoButton);
        Press(from);
        MoveTo(from + QPoint(40, 0));
        // The model already holds the moved value during the drag, before the release.
        QCOMPARE(Value("Px", "left"), QString("50px"));
        QVERIFY(LoadsAfter([&] { SendKey(Qt::Key_Escape); }));
        // The release after Escape must not apply the move again: left stays at 10px.
        Release(from + QPoint(40, 0));
        QCOMPARE(Value("Px", "left"), QString("10px"));
        QVERIFY2(Named("Px")->rect == before, qPrintable(State("Px")));  // measured again where it was
        QCOMPARE(UndoCount(), undo);

        // Trigger returns whether the command ran; the status bar then shows the drawing prompt.
        QVERIFY(Trigger(ID_INSERT_BLOCK));
        QCOMPARE(frame->statusBar()->currentMessage(), QString("Draw a rectangle to place Block \u2014 Esc cancels"));
        SendKey(Qt::Key_Escape);
        QVERIFY(!View()->Editor().InsertArmed());
        QVERIFY(frame->statusBar()->currentMessage().isEmpty());
    }

    void overlappingObjectsOfferTheChoice() {
        QStringList offered;
        // Replaces init's failing override: records the items offered and returns 1, which, as the
        // asserts show, picks the second entry, Over2.
        CViewSurfaceHost::ChoiceOverride() = [&](const QStringList& items) {
            offered = items;
            return 1;
        };
        const TSRECT over2 = Named("Over2")->rect;
        // Page point (455, 35) lies inside both Over1 and Over2.
        Click(Client(over2.left + 5, over2.top + 5));  // inside both
        QCOMPARE(offered, (QStringList{"Over1", "Over2", "Select All"}));
        QVERIFY(Named("Over2")->selected);
        QVERIFY(!Named("Over1")->selected);
        QCOMPARE(frame->ObjectView()->CollectChecked(), std::vector<CTsObject*>{Named("Over2")});
    }

    void controlClickTogglesTheOnlyObjectUnderThePointer() {
        // Over1's centre (450, 30) minus 20 gives (430, 10), inside Over1 but left of and above
        // Over2, so one object is hit and init's override is never reached.
        Click(CentreOf("Over1") - QPoint(20, 20));
        QVERIFY(Named("Over1")->selected);
        // Control-click adds Lone, and a second control-click removes it, leaving Over1 as the
        // only checked object in the object view.
        Click(CentreOf("Lone"), Qt::ControlModifier);
        QVERIFY(Named("Over1")->selected && Named("Lone")->selected);
        Click(CentreOf("Lone"), Qt::ControlModifier);
        QVERIFY(Named("Over1")->selected && !Named("Lone")->selected);
        QCOMPARE(frame->ObjectView()->CollectChecked(), std::vector<CTsObject*>{Named("Over1")});
    }

    void aClickWithoutMovementLeavesTheUndoHistory() {
        // A press and release without movement selects but adds nothing to the undo history.
        const size_t undo = UndoCount();
        Click(CentreOf("Lone"));
        QVERIFY(Named("Lone")->selected);
        QCOMPARE(UndoCount(), undo);
        // A 4-pixel drag adds one entry, and undoing it brings top back to 120px.
        Drag(CentreOf("Lone"), QPoint(0, 4));
        QCOMPARE(UndoCount(), undo + 1);
        QVERIFY(LoadsAfter([&] { frame->Command(ID_EDIT_UNDO)->trigger(); }));
        QCOMPARE(Value("Lone", "top"), QString("120px"));
    }

    void arrowKeysNudgeAndResize() {
        Click(CentreOf("Lone"));
        const size_t undo = UndoCount();
        // Shift+Right moves 5 pixels (420 → 425), plain Right moves 1 (→ 426), and Control+Right
        // widens by 1 (60 → 61). Each key is consumed, so the page never sees it, and each wait
        // lasts the full timeout.
        QVERIFY2(!KeyReachesPage(Qt::Key_Right, Qt::ShiftModifier), qPrintable(State("Lone")));
        QCOMPARE(Value("Lone", "left"), QString("425px"));
        QVERIFY(!KeyReachesPage(Qt::Key_Right));
        QCOMPARE(Value("Lone", "left"), QString("426px"));
        QCOMPARE(Style("Lone", "left"), QString("426px"));
        QVERIFY(!KeyReachesPage(Qt::Key_Right, Qt::ControlModifier));
        QCOMPARE(Value("Lone", "width"), QString("61px"));
        QCOMPARE(Style("Lone", "width"), QString("61px"));
        QCOMPARE(UndoCount(), undo + 3);  // each press and release is one nudge, kept
        QVERIFY(KeyReachesPage(Qt::Key_A));  // other keys go to the page
        QVERIFY(LoadsAfter([&] { Click(Client(600, 300)); }));  // a band on empty space ends with a reload
        QVERIFY(!Named("Lone")->selected);
        // With nothing selected, the arrows reach the page again.
        QVERIFY(KeyReachesPage(Qt::Key_Right));  // without a selection the arrows are the page's
    }

    // Start and size are snapped down to multiples of 4: (101, 381) → (100, 380) and (82, 43) →
    // (80, 40); a 2 × 2 draw gives 0 × 0; a page-width block keeps left 0 and "fullpagewidth", and
    // 61 snaps to 60. The points are offsets from the page's own rect and fall below Holder's
    // 300-pixel height.
    void drawingWithInsertArmed_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("lengths");  // left, top, width, height
        QTest::newRow("a block") << int(ID_INSERT_BLOCK) << QPoint(101, 381) << QPoint(82, 43) << "Block"
                                 << QStringList{"100px", "380px", "80px", "40px"};
        QTest::newRow("a band 2 pixels wide") << int(ID_INSERT_BLOCK) << QPoint(200, 380) << QPoint(2, 2) << "Block"
                                              << QStringList{"200px", "380px", "0px", "0px"};
        QTest::newRow("a page-width block") << int(ID_INSERT_PAGE_WIDTH_BLOCK) << QPoint(200, 380) << QPoint(100, 61)
                                            << "PageWidthBlock" << QStringList{"0px", "380px", "fullpagewidth", "60px"};
    }
    void drawingWithInsertArmed() {
        QFETCH(int, command);
        QFETCH(QPoint, from);
        QFETCH(QPoint, by);
        QFETCH(QString, type);
        QFETCH(QStringList, lengths);
        // Arms the insert through the menu command; the hover then must show the crosshair cursor.
        frame->Command(command)->trigger();
        QVERIFY(View()->Editor().InsertArmed());
        const TSRECT area = Page()->rect;
        const QPoint start = Client(area.left + from.x(), area.top + from.y());
        const size_t children = Page()->children.size();
        const size_t undo = UndoCount();
        MoveTo(start, Qt::NoButton);
        QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                 Qt::CrossCursor);
        Press(start);
        MoveTo(start + by / 2);
        MoveTo(start + by);
        // The release creates the object and reloads the page; it must be the page's last child.
        QVERIFY(LoadsAfter([&] { Release(start + by); }));
        QCOMPARE(Page()->children.size(), children + 1);
        CTsObject* drawn = Page()->children.back();
        QCOMPARE(QString::fromStdString(drawn->type), type);
        QStringList actual;
        for (const char* property : {"left", "top", "width", "height"})
            actual << QString::fromStdString(drawn->OwnValue(property));
        QCOMPARE(actual, lengths);
        QVERIFY(drawn->selected);
        QVERIFY(!View()->Editor().InsertArmed());
        QCOMPARE(UndoCount(), undo + 1);
        QCOMPARE(frame->ObjectView()->CollectChecked(), std::vector<CTsObject*>{drawn});
        // The insert marks the document modified and adds one undo entry; the new element is found
        // in the page by its name.
        QVERIFY(Document()->modified);
        const QByteArray name = QByteArray::fromStdString(drawn->GetName());
        QVERIFY(!AskPage(View()->Handler(), QString("document.getElementById('%1') ? 'yes' : ''").arg(name.constData()))
                     .isEmpty());
    }

    void aWidgetFromTheInsertMenu() {
        QMenu* insert = frame->InsertMenu();
        // Emitting aboutToShow twice checks that filling the menu twice doesn't list a widget
        // twice; the set of ids must be as large as the list.
        QMetaObject::invokeMethod(insert, "aboutToShow");
        QMetaObject::invokeMethod(insert, "aboutToShow");  // shown twice: listed once
        QList<QAction*> items;
        // Walks submenus recursively and keeps actions whose data lies in the 5000–6000 range.
        std::function<void(QMenu*)> collect = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->menu()) collect(action->menu());
                else if (action->data().toInt() >= 5000 && action->data().toInt() <= 6000) items << action;
            }
        };
        collect(insert);
        QVERIFY(items.size() > 5);
        QSet<int> ids;
        for (QAction* item : items) ids.insert(item->data().toInt());
        QCOMPARE(ids.size(), items.size());
        // The first widget action arms an insert whose type starts with '_'.
        items.front()->trigger();
        QVERIFY(View()->Editor().InsertArmed());
        const std::string type = View()->Editor().InsertType();
        QVERIFY(QString::fromStdString(type).startsWith('_'));
        const TSRECT area = Page()->rect;
        const QPoint at = Client(area.left + 40, area.top + 380);
        MoveTo(at, Qt::NoButton);
        // A press and release with no movement still places the widget, at the click point: 40 and
        // 380 are multiples of 4, so they come out unchanged.
        Press(at);
        QVERIFY(LoadsAfter([&] { Release(at); }));
        CTsObject* drawn = Page()->children.back();
        QCOMPARE(drawn->type, type);
        QCOMPARE(QString::fromStdString(drawn->OwnValue("left")), QString("40px"));
        QCOMPARE(QString::fromStdString(drawn->OwnValue("top")), QString("380px"));
    }

    void aHeadingTakesItsFontSizeAndGrowsWithItsTextWhenAuto() {
        // Arms the heading through the event hub instead of the menu, with the type carried in the
        // record's text.
        EventRecord arm;
        arm.event = ArmInsertWidget;
        arm.text = "_Basic_Heading";
        AppEventHub::Instance().Dispatch(arm);
        const TSRECT area = Page()->rect;
        const QPoint at = Client(area.left + 40, area.top + 480);
        MoveTo(at, Qt::NoButton);
        Press(at);
        QVERIFY(LoadsAfter([&] { Release(at); }));
        CTsObject* heading = Page()->children.back();
        QCOMPARE(QString::fromStdString(heading->type), QString("_Basic_Heading"));
        const QByteArray name = QByteArray::fromStdString(heading->GetName());
        auto fontSize = [&] {
            return InvokeScript(View()->Handler(),
                                QString("getComputedStyle(document.querySelector('#%1 h2')).fontSize").arg(name.constData()));
        };
        // The heading's size before any font-size is set; the final check makes sure it differs
        // from both test sizes, so each change is observable.
        const QString librarySize = fontSize();
        for (const char* size : {"24px", "40px"}) {
            // Each font-size takes effect only after a refresh reloads the page.
            heading->SetProperty("font-size", std::string(size));
            QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
            QCOMPARE(fontSize(), QString(size));
        }
        QVERIFY(librarySize != "24px" && librarySize != "40px");

        // With an automatic height the box holds all of a long text.
        heading->SetProperty("height", std::string("auto"));
        // Two 40-character words make a text long enough to wrap, so an automatic height must grow
        // past 60 pixels.
        heading->SetProperty("innerHTML", std::string("<h2>") + std::string(40, 'w') + " " + std::string(40, 'w') + "</h2>");
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        // The text's bottom in page coordinates (client bottom plus scrollY, rounded up) must not
        // be below the measured box's bottom.
        const int textBottom = InvokeScript(View()->Handler(),
                                            QString("String(Math.ceil(document.querySelector('#%1 h2').getBoundingClientRect().bottom+window.scrollY))")
                                                .arg(name.constData()))
                                   .toInt();
        QVERIFY2(heading->rect.bottom - heading->rect.top > 60, qPrintable(State(name)));
        QVERIFY2(heading->rect.bottom >= textBottom, qPrintable(State(name) + " " + QString::number(textBottom)));
    }

    void armingIsRefusedWhileEditingInPlace() {
        // Marking Lone as being edited makes both the menu command and the hub event refuse to
        // arm, each adding the same message, two in total.
        Named("Lone")->editing = true;
        // The prompt's messages are cleared first so only the refusals below are counted.
        ResetPrompt();
        frame->Command(ID_INSERT_BLOCK)->trigger();
        QVERIFY(!View()->Editor().InsertArmed());
        EventRecord arm;
        arm.event = ArmInsertWidget;
        arm.text = "_Basic_Button";
        AppEventHub::Instance().Dispatch(arm);
        const std::string refusal = "Can't insert widget while editing, please quit editing first.";
        QCOMPARE(prompt.messages, (std::vector<std::string>{refusal, refusal}));
        QVERIFY(!View()->Editor().InsertArmed());
        Named("Lone")->editing = false;
    }

    void pointerMovesReachThePageOnlyWhenIdle() {
        // The page counts the moves it sees and notes the count at the press and
        // at the release, which reach it in order with the moves.
        AskPage(View()->Handler(),
                     "window.moves=0;window.atDown=-1;window.atUp=-1;"
                     "document.addEventListener('mousemove',function(){window.moves++;});"
                     "document.addEventListener('mousedown',function(){window.atDown=window.moves;});"
                     "document.addEventListener('mouseup',function(){window.atUp=window.moves;});''");
        auto page = [&](const char* name) {
            return AskPage(View()->Handler(), QString("String(window.%1)").arg(name)).toInt();
        };
        // Holder's centre (200, 150) plus (150, 100) is (350, 250), inside Holder and clear of its
        // blocks; hover moves there must reach the page.
        const QPoint idle = CentreOf("Holder") + QPoint(150, 100);
        for (int i = 0; i < 4; ++i) MoveTo(idle + QPoint(i * 3, 0), Qt::NoButton);
        QVERIFY(WaitUntil([&] { return page("moves") > 0; }, 5000));
        const QPoint from = CentreOf("Lone");
        MoveTo(from, Qt::NoButton);
        Press(from);
        // The press reaches the page; atDown holds the number of moves it had seen at that point.
        QVERIFY(WaitUntil([&] { return page("atDown") >= 0; }, 5000));
        for (int i = 1; i <= 4; ++i) {
            MoveTo(from + QPoint(i * 5, 0));
            // Each move's delta is truncated to a multiple of 4: 5 → 4, 10 → 8, 15 → 12, 20 → 20,
            // giving 424, 428, 432 and 440px, each awaited in the inline style.
            const QString step = QString("%1px").arg(420 + i * 5 / 4 * 4);  // moves snap to 4 pixels
            QVERIFY2(WaitUntil([&] { return Style("Lone", "left") == step; }, 5000), qPrintable(State("Lone")));
        }
        Release(from + QPoint(20, 0));
        QVERIFY(WaitUntil([&] { return page("atUp") >= 0; }, 5000));
        // Equal counts at press and release mean no drag move reached the page.
        QCOMPARE(page("atUp"), page("atDown"));
        QCOMPARE(Value("Lone", "left"), QString("440px"));
    }

    // While a page is replaced its document may have no body yet: the pointer
    // moves meanwhile (each measures the page under the pointer) ask nothing of
    // it, so the log holds no script failures.
    void pointerMovesDuringAReloadAskNothingOfTheHalfBuiltPage() {
        // Counts log lines mentioning InvokeScript before the reloads, to compare with after.
        const int failures = CountLogLines("InvokeScript");
        const QPoint idle = CentreOf("Holder") + QPoint(150, 100);
        int moves = 0;
        QTimer mover;
        // A 1 ms timer keeps sending hover moves while the loads wait; x cycles through seven
        // offsets so each event is a real movement.
        connect(&mover, &QTimer::timeout, [&] { MoveTo(idle + QPoint(++moves % 7, 0), Qt::NoButton); });
        mover.start(1);
        for (int i = 0; i < 3; ++i) QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        mover.stop();
        // A positive count shows the timer fired during the loads, so moves did happen while the
        // page was being replaced.
        QVERIFY(moves > 0);
        QCOMPARE(CountLogLines("InvokeScript"), failures);
    }

    void theHookFollowsTheEngineAfterARendererRestart() {
        QWebEngineView* browser = View()->Browser();
        QWidget* before = Input();
        QVERIFY(RestartRenderer());
        // After the restart the input widget must again be the browser's focus proxy and a
        // different widget from before; the click and an 8-pixel drag (120 → 128) then work
        // through the new widget.
        QVERIFY(WaitUntil([&] { return Input() && Input() == browser->focusProxy(); }, 5000));
        QVERIFY(Input() != before);  // the engine made a new input widget, and the hook is on it
        Click(CentreOf("Over1") - QPoint(20, 20));
        QVERIFY(Named("Over1")->selected);
        Drag(CentreOf("Lone"), QPoint(0, 8));
        QCOMPARE(Value("Lone", "top"), QString("128px"));
    }

    // The work a press starts may wait in a local event loop (a script's answer,
    // a choice menu), and the engine may replace its input widget meanwhile: the
    // widget the press was sent to is gone once the work ends, and the delivery
    // of the press must end there instead of reaching the deleted widget.
    void aPressWhoseWorkOutlivesTheInputWidgetEndsThere() {
        AppEventHub& hub = AppEventHub::Instance();
        // The current handler is kept so it can be put back once the press has been delivered.
        const AppEventHub::Handler press = hub.HandlerOf(MouseLeftDown);
        QPointer<QWidget> pressed = Input();
        bool outlived = false;
        // Runs inside the press delivery: restarts the renderer and waits until the widget that
        // received the press is deleted; outlived is true only if both happen.
        hub.SetHandler(MouseLeftDown, [&](const EventRecord&) {
            outlived = RestartRenderer() && WaitUntil([&] { return pressed.isNull(); });
        });
        // The press returning at all shows its delivery ended without touching the deleted widget.
        Press(CentreOf("Lone"));
        hub.SetHandler(MouseLeftDown, press);
        QVERIFY(outlived);
        QVERIFY(WaitUntil([&] { return Input() && Input() == View()->Browser()->focusProxy(); }, 5000));
        // Over1 is measured again after the restart before the click, which checks that input
        // still works.
        QVERIFY(ReloadUntilMeasured(Named("Over1"), 60));
        Click(CentreOf("Over1") - QPoint(20, 20));
        QVERIFY(Named("Over1")->selected);
    }
};

int main(int argc, char** argv) {
    // Runs on the arguments before the QApplication exists; qExec then runs every private slot
    // with init before each.
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    DesignSurfaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DesignSurface_test.moc"
