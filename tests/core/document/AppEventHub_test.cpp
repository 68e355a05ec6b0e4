/*
 * Tests the process-wide event hub with a fixture that stands in for the window's message loop.
 * Posted records go into a mutex-guarded deque, and Drain delivers them on the test thread. The
 * tests cover dispatch from a worker thread being queued, dispatch on the main thread running at
 * once, posting, events outside the catalogue, text payloads, holding posted events while nested
 * waits run, and watchers.
 */
#include <gtest/gtest.h>

#include <deque>
#include <thread>
#include <vector>

#include "core/document/AppEventHub.h"

namespace {

// A hand-drained queue in place of the main window's message loop.
class HubTest : public ::testing::Test {
protected:
    // The hub is a singleton, so handlers left by an earlier test are cleared. The test thread
    // becomes the interface thread, which makes a Dispatch from it run directly.
    void SetUp() override {
        hub.ClearHandlers();
        hub.SetUserInterfaceThread(std::this_thread::get_id());
        // The poster may be called from a worker thread, hence the lock.
        hub.SetPoster([this](EventRecord record) {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(record));
        });
    }
    void TearDown() override {
        hub.ClearHandlers();
        // Dropping the poster keeps the hub from calling into a fixture that no longer exists.
        hub.SetPoster(nullptr);
    }
    void Drain() {
        // A record is popped under the lock but delivered outside it, so a handler that posts can
        // take the lock again.
        for (;;) {
            EventRecord record;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) return;
                record = std::move(queue.front());
                queue.pop_front();
            }
            hub.Deliver(record);
        }
    }
    void Record(int event) {
        hub.SetHandler(event, [this](const EventRecord& r) {
            // Each run is logged as event times 100 plus the first argument, so AddPage with 1
            // logs 1901.
            ran.push_back(r.event * 100 + static_cast<int>(r.first));
            threads.push_back(std::this_thread::get_id());
        });
    }

    AppEventHub& hub = AppEventHub::Instance();
    std::mutex mutex;
    std::deque<EventRecord> queue;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
};

}  // namespace

TEST_F(HubTest, WorkerEventsRunOnlyWhenDrainedOnTheMainThreadInOrder) {
    Record(AddPage);
    Record(RefreshSiteTree);
    std::thread worker([this] {
        hub.Dispatch(AddPage, 1);
        hub.Dispatch(RefreshSiteTree, 2);
        hub.Dispatch(AddPage, 3);
    });
    worker.join();
    // The worker is not the interface thread, so its dispatches were only queued.
    EXPECT_TRUE(ran.empty());
    Drain();
    EXPECT_EQ(ran, (std::vector<int>{1901, 802, 1903}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(HubTest, MainThreadDispatchRunsWithTheEventsItNamesBeforeReturning) {
    Record(RefreshWidgetTree);
    Record(RefreshDesignPage);
    hub.SetHandler(DeleteObject, [this](const EventRecord&) {
        ran.push_back(1700);
        hub.Dispatch(RefreshDesignPage);
        hub.Dispatch(RefreshWidgetTree);
    });
    hub.Dispatch(DeleteObject);
    // The handler's own dispatches run inside it and in the order made, logging 1700, then 400 and
    // 700 for RefreshDesignPage and RefreshWidgetTree.
    EXPECT_EQ(ran, (std::vector<int>{1700, 400, 700}));
}

TEST_F(HubTest, PostOnTheMainThreadWaitsForTheCurrentWork) {
    Record(EndEdit);
    // Posting queues the event even on the interface thread.
    hub.Post(EndEdit, 1);
    EXPECT_TRUE(ran.empty());
    Drain();
    EXPECT_EQ(ran, (std::vector<int>{2301}));
}

TEST_F(HubTest, EventsOutsideTheCatalogueDoNothing) {
    for (int event = 0; event < kAppEventCount; ++event) Record(event);
    // These values run no handler even though every catalogued event has one, while ScrollToObject
    // still logs 4400.
    hub.Dispatch(-1);
    hub.Dispatch(45);
    hub.Dispatch(1000);
    EXPECT_TRUE(ran.empty());
    hub.Dispatch(ScrollToObject);
    EXPECT_EQ(ran, (std::vector<int>{4400}));
}

TEST_F(HubTest, PostedTextTravelsWithTheRecord) {
    std::string received;
    hub.SetHandler(LoadTemplate, [&](const EventRecord& r) { received = r.text; });
    {
        EventRecord record;
        record.event = LoadTemplate;
        // The text travels in the record through the queue to the handler.
        record.text = "/templates/shop.quillora";
        hub.Post(std::move(record));
    }
    Drain();
    EXPECT_EQ(received, "/templates/shop.quillora");
}

// A handler that posts an event and then waits for a script: the wait's local
// loop delivers the queue, yet the posted event runs only after the handler.
TEST_F(HubTest, AnEventPostedByAHandlerThatWaitsRunsAfterTheHandler) {
    Record(RefreshSiteTree);
    hub.SetHandler(AddPage, [this](const EventRecord&) {
        hub.Post(RefreshSiteTree, 1);
        {
            // While this hold exists, a drained posted record is kept back rather than run.
            AppEventHub::CHoldPosted scriptWait;
            Drain();  // what the evaluation's local event loop does
        }
        EXPECT_TRUE(ran.empty());
        hub.Dispatch(RefreshSiteTree, 2);  // named events still run at once
        ran.push_back(1900);
    });
    hub.Dispatch(AddPage);
    // The direct dispatch logs 802 at once. The held post logs 801 only after the AddPage handler
    // returns, and nothing stays held.
    EXPECT_EQ(ran, (std::vector<int>{802, 1900, 801}));
    EXPECT_EQ(hub.HeldCount(), 0u);
}

TEST_F(HubTest, EventsHeldByNestedWaitsRunOnceInPostingOrder) {
    Record(RefreshSiteTree);
    Record(RefreshWidgetTree);
    {
        AppEventHub::CHoldPosted outer;
        hub.Post(RefreshSiteTree, 1);
        {
            AppEventHub::CHoldPosted inner;
            hub.Post(RefreshWidgetTree, 2);
            // The inner hold ending does not release anything while the outer hold still exists.
            Drain();
        }
        hub.Post(RefreshSiteTree, 3);
        Drain();
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(hub.HeldCount(), 3u);
    }
    // All three held events ran when the outer hold ended, once each and in posting order.
    EXPECT_EQ(ran, (std::vector<int>{801, 702, 803}));
}

TEST_F(HubTest, WatchersHearEveryEventAfterItsHandlerUntilRemoved) {
    Record(SetModified);
    std::vector<int> heard;
    // Recording ran.size() shows that the watcher runs after the handler: SetModified has already
    // logged once, and events without handlers are heard too.
    const int id = hub.AddWatcher([&](const EventRecord& r) { heard.push_back(r.event * 100 + static_cast<int>(ran.size())); });
    hub.Dispatch(SetModified);
    hub.Dispatch(RefreshDesignPage);  // no handler: still heard
    hub.Post(AddPage);
    Drain();
    hub.RemoveWatcher(id);
    hub.Dispatch(SetModified);
    // The SetModified dispatched after removal is not heard.
    EXPECT_EQ(heard, (std::vector<int>{SetModified * 100 + 1, RefreshDesignPage * 100 + 1, AddPage * 100 + 1}));
}
