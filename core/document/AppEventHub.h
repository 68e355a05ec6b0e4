#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The numbered requests through which panes, dialogs, the design view, the model
// and browser callbacks ask each other for work.
enum AppEvent : int {
    ActiveDocumentChanged = 0,
    ActiveViewChanged = 1,
    RefreshProperties = 2,
    ClearPanes = 3,
    RefreshDesignPage = 4,
    InsertObject = 5,
    AppendObject = 6,
    RefreshWidgetTree = 7,
    RefreshSiteTree = 8,
    MouseLeftDown = 9,
    MouseLeftUp = 10,
    MouseRightDown = 11,
    MouseRightUp = 12,
    MouseMove = 13,
    MouseDoubleClick = 14,
    RecordPropertyChange = 15,
    DropLastUndo = 16,
    DeleteObject = 17,
    MarkCheckedObjects = 18,
    AddPage = 19,
    DeletePage = 20,
    ShowPage = 21,
    ClonePage = 22,
    EndEdit = 23,
    EditObject = 24,
    SetModified = 25,
    EditCode = 26,
    EditNavData = 27,
    EditLink = 28,
    PickIcon = 29,
    MoveObjectRight = 30,
    MoveObjectLeft = 31,
    MoveObjectUp = 32,
    MoveObjectDown = 33,
    ShowObjectContextMenu = 34,
    DisableAccelerators = 35,
    RestoreAccelerators = 36,
    SyncAccelerators = 37,
    CutPage = 38,
    CopyPage = 39,
    PastePage = 40,
    FocusDesignView = 41,
    LoadTemplate = 42,
    ArmInsertWidget = 43,
    ScrollToObject = 44,
};

constexpr int kAppEventCount = 45;

// One request: the event number and up to three arguments (object pointers or
// integers, 0 when absent). Text arguments travel in `text`, owned by the record,
// so a posted request never points at a caller's buffer.
struct EventRecord {
    int event = 0;
    intptr_t first = 0;
    intptr_t second = 0;
    intptr_t third = 0;
    std::string text;
};

class AppEventHub {
public:
    using Handler = std::function<void(const EventRecord&)>;
    // Delivers a record to the user-interface thread later, in posting order.
    using Poster = std::function<void(EventRecord)>;
    // Hears every event after its handler (if any) has run, on the interface thread.
    using Watcher = std::function<void(const EventRecord&)>;

    static AppEventHub& Instance();

    // Runs the event at once on the user-interface thread; queues it from others.
    void Dispatch(const EventRecord& record);
    void Dispatch(int event, intptr_t first = 0, intptr_t second = 0, intptr_t third = 0);
    // Always queues, so the event runs after the current work has ended.
    void Post(EventRecord record);
    void Post(int event, intptr_t first = 0, intptr_t second = 0, intptr_t third = 0);
    // Runs a queued record: what the poster's delivery calls on the interface
    // thread. A record delivered while posted events are held waits with them.
    void Deliver(const EventRecord& record);

    // Holds posted events while the interface thread waits inside other work (a
    // script evaluation's local event loop, a browser callback), so a posted event
    // never runs in the middle of the handler that posted it. Held events run in
    // posting order once the last hold has ended and no handler is running.
    class CHoldPosted {
    public:
        CHoldPosted();
        ~CHoldPosted();
        CHoldPosted(const CHoldPosted&) = delete;
        CHoldPosted& operator=(const CHoldPosted&) = delete;
    };
    // Posted events delivered but not yet run.
    size_t HeldCount() const { return held_.size(); }

    // Handlers are installed by whoever owns the behaviour (the design view).
    void SetHandler(int event, Handler handler);
    // The handler installed for the event (empty when none or out of range).
    Handler HandlerOf(int event) const { return event >= 0 && event < kAppEventCount ? handlers_[event] : Handler(); }
    void ClearHandlers();
    // Watchers stay until removed by the id AddWatcher gave; ClearHandlers keeps them.
    int AddWatcher(Watcher watcher);
    void RemoveWatcher(int id);
    void SetPoster(Poster poster) { poster_ = std::move(poster); }
    // The thread whose dispatches run at once; the creating thread by default.
    void SetUserInterfaceThread(std::thread::id id) { uiThread_ = id; }
    bool OnUserInterfaceThread() const { return std::this_thread::get_id() == uiThread_; }

private:
    AppEventHub();
    // Runs the held events unless a handler or a hold is still active.
    void RunHeld();

    std::thread::id uiThread_;
    int running_ = 0;  // handlers running on the interface thread, nested
    int holds_ = 0;
    bool drainingHeld_ = false;
    std::deque<EventRecord> held_;
    Handler handlers_[kAppEventCount];
    std::vector<std::pair<int, Watcher>> watchers_;
    int nextWatcher_ = 1;
    Poster poster_;
};
