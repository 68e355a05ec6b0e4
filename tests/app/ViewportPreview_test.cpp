// Viewports on the real design surface: the page is laid out at the viewport's
// device width, a block drawn on the base layout has a place of its own on
// phones, and arranging for the viewport is one undo step.
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>
#include <map>

#include "app/browser/InvokeScript.h"
#include "app/shell/CommandIds.h"
#include "core/design/ViewportArrangement.h"
#include "core/model/ViewportValues.h"
#include "tests/app/DesignViewFixture.h"

// The design surface is started once for all tests. Before each test, init returns to viewport 0
// and empties the page, so every test begins on the base layout.
class ViewportPreviewTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    QString Script(const QString& script) { return AskPage(View()->Handler(), script); }

    // Shows viewport `viewport` as the selector does, and waits for the page.
    bool ShowViewport(int viewport) {
        // The viewport is set on the document before the refresh event is dispatched, so the
        // reloaded page is laid out for it; true once that reload has happened.
        return LoadsAfter([&] {
            Document()->currentViewport = viewport;
            AppEventHub::Instance().Dispatch(RefreshDesignPage);
        });
    }
    CTsObject* Add(const char* type) {
        auto* object = new CTsObject(Page(), type);
        Page()->AppendChild(object);
        return object;
    }
    void Mouse(QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* input = View()->InputWidget();
        // Events are sent synchronously to the view's input widget, and the client point is mapped
        // to global coordinates for the event.
        QMouseEvent event(type, client, input->mapToGlobal(client), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(input, &event);
    }
    // Draws a block from `from` over `by`, in page pixels of the base layout.
    bool DrawBlock(QPoint from, QPoint by) {
        frame->Command(ID_INSERT_BLOCK)->trigger();
        // Page offsets are turned into client coordinates of the input widget by adding the page
        // rectangle's corner.
        const QPoint start(Page()->rect.left + from.x(), Page()->rect.top + from.y());
        Mouse(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Moves halfway and then to the end, as a real drag does: from (40,40) by (200,100), the
        // pointer passes page (140,90) and is released at page (240,140).
        Mouse(QEvent::MouseMove, start + by / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
        // The release finishes the block and triggers the reload, so only that step is waited on.
        return LoadsAfter([&] { Mouse(QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton); });
    }
    // Every placement value of every viewport of the page's objects.
    std::map<std::string, std::string> Values() {
        std::map<std::string, std::string> values;
        // Keys read "name/viewport/property"; viewports run from 0 through ViewportCount
        // inclusive. Comparing two such maps shows whether arranging or undoing changed any value.
        for (CTsObject* object : ArrangedObjects(*Page()))
            for (int viewport = 0; viewport <= ViewportCount(*object); ++viewport)
                for (const char* name : {"left", "top", "width", "height"})
                    values[object->GetName() + "/" + std::to_string(viewport) + "/" + name] = TextIn(*object, viewport, name);
        return values;
    }

private slots:
    void initTestCase() {
        QVERIFY(Start(QString(), true));
        frame->resize(1400, 900);
        // Waits until the view is wider than 600 so that viewport 0 is clearly wider than the
        // 390-pixel phone.
        QVERIFY(WaitUntil([&] { return View()->width() > 600; }));
    }
    void cleanupTestCase() { Stop(); }
    void init() {
        // Switches to viewport 0 before emptying, so no test starts on the phone layout.
        QVERIFY(ShowViewport(0));
        Empty(Page());
    }

    void thePhoneViewportIsLaidOutAtItsDeviceWidth() {
        Add("_Navigation_NavBar");
        QVERIFY(ShowViewport(0));
        QVERIFY(Script("String(window.innerWidth)").toInt() > 600);
        QVERIFY(ShowViewport(1));
        QCOMPARE(View()->DeviceWidth(), 390);
        QCOMPARE(Script("String(window.innerWidth)"), QString("390"));
        // Bootstrap's own media rules fire: the navigation bar collapses behind its toggle.
        QCOMPARE(Script("getComputedStyle(document.querySelector('.navbar-toggle')).display"), QString("block"));
        // The layout pane names the phone and its width only on viewport 1; on viewport 0 it is
        // empty.
        QVERIFY(frame->LayoutPane()->text().startsWith("Mobile Phone: 390px"));
        QVERIFY(ShowViewport(0));
        QCOMPARE(Script("getComputedStyle(document.querySelector('.navbar-toggle')).display"), QString("none"));
        QCOMPARE(frame->LayoutPane()->text(), QString());
    }

    void aBlockDrawnOnTheBaseLayoutIsStackedOnPhones() {
        QVERIFY(DrawBlock(QPoint(40, 40), QPoint(200, 100)));
        // Two blocks side by side on the base layout: the first spans 40 to 240 across and 40 to
        // 140 down, the second starts at 300.
        QVERIFY(DrawBlock(QPoint(300, 40), QPoint(280, 100)));
        QCOMPARE(Page()->children.size(), size_t(2));
        CTsObject* second = Page()->children.back();
        QCOMPARE(QString::fromStdString(TextIn(*second, 0, "left")), QString("300px"));
        QVERIFY(ShowViewport(1));
        // The overlays are refreshed until the block's rectangle has a width in the phone layout.
        QVERIFY(WaitUntil([&] {
            View()->RefreshOverlays();
            return second->rect.right > second->rect.left;
        }));
        // Below the first block, at the page margin, not at 0,0.
        QCOMPARE(second->rect.left - Page()->rect.left, 16);
        // Lower than 140 page pixels, which is the bottom edge of the first block.
        QVERIFY(second->rect.top - Page()->rect.top > 140);
        QVERIFY(View()->LayoutFaults().Empty());
    }

    void arrangingIsOneUndoStep() {
        for (int i = 0; i < 3; ++i) {
            CTsObject* block = Add("Block");
            // Blocks at 40, 340 and 640 px in both viewports, so on the phone they spill past the
            // page edge.
            SetTextIn(*block, 0, "left", std::to_string(40 + 300 * i) + "px");
            SetTextIn(*block, 1, "left", std::to_string(40 + 300 * i) + "px");
        }
        QVERIFY(ShowViewport(0));
        // Trigger returns false on viewport 0; only a viewport other than the base layout can be
        // arranged.
        QVERIFY2(!Trigger(ID_ARRANGE_FOR_VIEWPORT), "the base layout is not arranged");
        QVERIFY(ShowViewport(1));
        QVERIFY2(!View()->LayoutFaults().Empty(), "blocks side by side overflow the phone page");
        const auto before = Values();
        const size_t undo = UndoCount();
        QVERIFY(LoadsAfter([&] { QVERIFY(Trigger(ID_ARRANGE_FOR_VIEWPORT)); }));
        WaitForLoadsToSettle();
        // Arranging every block counts as a single undo entry, and one undo restores every value.
        QCOMPARE(UndoCount(), undo + 1);
        QVERIFY(Values() != before);
        QVERIFY(WaitUntil([&] {
            View()->RefreshOverlays();
            return View()->LayoutFaults().Empty();
        }));
        QVERIFY(LoadsAfter([&] { QVERIFY(Trigger(ID_EDIT_UNDO)); }));
        QVERIFY(Values() == before);
    }
};

int main(int argc, char** argv) {
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    ViewportPreviewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ViewportPreview_test.moc"
