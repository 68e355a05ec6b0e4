#include "core/document/AppEventHub.h"

#include "core/document/ModelEvents.h"

namespace {

// Counts a handler as running for as long as it lives.
struct CRunning {
    explicit CRunning(int& count) : count_(count) { ++count_; }
    ~CRunning() { --count_; }
    int& count_;
};

}  // namespace

// The hub is where the tree's reports become events: whoever can hear them has
// made the hub, and with it the document layer's observer.
AppEventHub::AppEventHub() : uiThread_(std::this_thread::get_id()) { InstallModelEvents(); }

AppEventHub& AppEventHub::Instance() {
    static AppEventHub hub;
    return hub;
}

void AppEventHub::Dispatch(const EventRecord& record) {
    if (!OnUserInterfaceThread()) {
        Post(record);
        return;
    }
    if (record.event < 0 || record.event >= kAppEventCount) return;
    // A copy: the handler may replace itself while it runs.
    Handler handler = handlers_[record.event];
    if (handler) {
        CRunning running(running_);
        handler(record);
    }
    // A copy again: a watcher may remove itself.
    const auto watchers = watchers_;
    for (const auto& [id, watcher] : watchers) watcher(record);
    if (handler) RunHeld();
}

void AppEventHub::Deliver(const EventRecord& record) {
    // Behind events already held, or while a wait holds them: held too, in order.
    if (holds_ > 0 || !held_.empty()) {
        held_.push_back(record);
        RunHeld();
        return;
    }
    Dispatch(record);
}

void AppEventHub::RunHeld() {
    // One loop runs them all; the dispatches inside it do not start another.
    if (drainingHeld_) return;
    drainingHeld_ = true;
    while (running_ == 0 && holds_ == 0 && !held_.empty()) {
        const EventRecord record = std::move(held_.front());
        held_.pop_front();
        Dispatch(record);
    }
    drainingHeld_ = false;
}

AppEventHub::CHoldPosted::CHoldPosted() { ++Instance().holds_; }

AppEventHub::CHoldPosted::~CHoldPosted() {
    AppEventHub& hub = Instance();
    --hub.holds_;
    hub.RunHeld();
}

void AppEventHub::Dispatch(int event, intptr_t first, intptr_t second, intptr_t third) {
    Dispatch(EventRecord{event, first, second, third, {}});
}

void AppEventHub::Post(EventRecord record) {
    // Without a poster there is no main window to deliver to: the event is lost.
    if (poster_) poster_(std::move(record));
}

void AppEventHub::Post(int event, intptr_t first, intptr_t second, intptr_t third) {
    Post(EventRecord{event, first, second, third, {}});
}

void AppEventHub::SetHandler(int event, Handler handler) {
    if (event >= 0 && event < kAppEventCount) handlers_[event] = std::move(handler);
}

void AppEventHub::ClearHandlers() {
    for (Handler& handler : handlers_) handler = nullptr;
    held_.clear();
}

int AppEventHub::AddWatcher(Watcher watcher) {
    watchers_.emplace_back(nextWatcher_, std::move(watcher));
    return nextWatcher_++;
}

void AppEventHub::RemoveWatcher(int id) {
    for (auto it = watchers_.begin(); it != watchers_.end(); ++it) {
        if (it->first != id) continue;
        watchers_.erase(it);
        return;
    }
}
