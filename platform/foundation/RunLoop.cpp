/*
 * Hooks the thread's event dispatcher so that queued work runs just before the thread waits for
 * events, with one single-shot timer to wake it for delayed work. A pass and the timer both take
 * the performs that may run out of their queue first and then run them as a batch, so a callback
 * can queue, cancel or start a nested event loop without disturbing the iteration. The state
 * belongs to one thread and has no locks. Each change to the delayed queue ends by setting the
 * timer again.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Exception.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>

namespace kavrit {

class RunLoop::Driver : public QObject {
public:
    QPointer<QAbstractEventDispatcher> hooked;
    QMetaObject::Connection connection;
    QTimer timer;
};

namespace {

// A plain pointer and flag have no destructors, so both can still be read after Reaper has run at
// thread exit.
thread_local RunLoop* tlLoop = nullptr;
thread_local bool tlTornDown = false;

struct Reaper {
    ~Reaper() {
        delete tlLoop;
        tlLoop = nullptr;
        tlTornDown = true;
    }
};

// A perform that raises must not unwind through Qt's event loop; the platform's run loop reports
// the exception and goes on.
void invoke(const RunLoop::Action& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qWarning("RunLoop: a perform raised an exception: %s", e.what());
    } catch (...) {
        qWarning("RunLoop: a perform raised an unknown exception");
    }
}

}  // namespace

RunLoop& RunLoop::current() {
    if (!tlLoop) {
        if (!tlTornDown) {
            thread_local Reaper reaper;
            (void)reaper;
        }
        // After the thread's teardown began, a late caller gets a loop that is never freed.
        tlLoop = new RunLoop;
    }
    // Checked at every call, since the dispatcher may appear or be replaced after the loop was
    // made.
    tlLoop->ensureHooked();
    return *tlLoop;
}

// Null after teardown even when current() has since made a late loop.
RunLoop* RunLoop::existingCurrent() { return tlTornDown ? nullptr : tlLoop; }

RunLoop::RunLoop() : driver_(std::make_unique<Driver>()) {
    driver_->timer.setSingleShot(true);
    driver_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&driver_->timer, &QTimer::timeout, driver_.get(), [this] { runDueDelayed(); });
}

// Defined here because destroying driver_ needs the complete Driver type.
RunLoop::~RunLoop() = default;

void RunLoop::ensureHooked() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (driver_->hooked.data() == d) return;
    // Without this a replaced dispatcher that is still alive would go on starting passes.
    QObject::disconnect(driver_->connection);
    driver_->connection = {};
    driver_->hooked = d;
    if (d)
        driver_->connection = QObject::connect(
            d, &QAbstractEventDispatcher::aboutToBlock, driver_.get(), [this] { runPass(); }, Qt::DirectConnection);
    // Delayed performs queued while there was no dispatcher get their timer here.
    armTimer();
}

QString RunLoop::currentMode() const {
    if (!modeStack_.empty()) return modeStack_.back();
    // The thread's main event loop is level 1 (level 0 when events are processed by hand); a
    // deeper loop is a modal dialog, a popup menu or a drag.
    if (QThread::currentThread()->loopLevel() > 1) return kModalPanelRunLoopMode;
    return kDefaultRunLoopMode;
}

bool RunLoop::modesInclude(const QStringList& modes, const QString& mode) {
    // A mode outside the three common ones matches only when the list names it itself.
    if (modes.contains(mode)) return true;
    return modes.contains(kRunLoopCommonModes) &&
           (mode == kDefaultRunLoopMode || mode == kModalPanelRunLoopMode || mode == kEventTrackingRunLoopMode);
}

void RunLoop::checkModes(const QStringList& modes, const char* function) {
    // An empty list matches no mode, so the request would stay queued and never run.
    if (modes.isEmpty())
        TQRaise(kInvalidArgumentException,
                QStringLiteral("RunLoop::%1: empty list of modes").arg(QLatin1String(function)));
}

RunLoop::ObserverId RunLoop::addObserver(Action fn, const QStringList& modes) {
    if (!fn) TQRaise(kInvalidArgumentException, QStringLiteral("RunLoop::addObserver: no action"));
    checkModes(modes, "addObserver");
    ensureHooked();
    // Ids are counted up and not reused, so removing a stale id cannot hit a newer observer.
    const ObserverId id = nextObserverId_++;
    observers_.push_back({id, std::move(fn), modes});
    return id;
}

void RunLoop::removeObserver(ObserverId id) {
    std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void RunLoop::performWithOrder(std::uint64_t order, const void* target, Action fn, const QStringList& modes) {
    if (!fn) TQRaise(kInvalidArgumentException, QStringLiteral("RunLoop::performWithOrder: no action"));
    checkModes(modes, "performWithOrder");
    ensureHooked();
    auto p = std::make_shared<Perform>();
    p->order = order;
    p->target = target;
    p->fn = std::move(fn);
    p->modes = modes;
    // upper_bound places equal orders after those already queued: 5 put into 1, 5, 9 lands between
    // 5 and 9.
    auto at = std::upper_bound(ordered_.begin(), ordered_.end(), order,
                               [](std::uint64_t o, const PerformPtr& e) { return o < e->order; });
    ordered_.insert(at, std::move(p));
}

void RunLoop::performAfterDelay(const void* target, std::chrono::milliseconds delay, Action fn,
                                const QStringList& modes) {
    if (!fn) TQRaise(kInvalidArgumentException, QStringLiteral("RunLoop::performAfterDelay: no action"));
    checkModes(modes, "performAfterDelay");
    ensureHooked();
    auto p = std::make_shared<Perform>();
    p->delayed = true;
    // Clamped so that the due time cannot overflow.
    const auto wait =
        std::clamp(delay, std::chrono::milliseconds(0), std::chrono::milliseconds(std::chrono::hours(24 * 365)));
    // A negative delay counts as zero, and one above 365 days is cut to that.
    p->due = std::chrono::steady_clock::now() + wait;
    p->target = target;
    p->fn = std::move(fn);
    p->modes = modes;
    auto at = std::upper_bound(delayed_.begin(), delayed_.end(), p->due,
                               [](auto due, const PerformPtr& e) { return due < e->due; });
    delayed_.insert(at, std::move(p));
    armTimer();
}

// Targets are compared by address and never dereferenced; null matches the performs queued with a
// null target.
void RunLoop::cancelPerformsWithTarget(const void* target) {
    for (auto& p : ordered_)
        if (p->target == target) p->cancelled = true;
    std::erase_if(ordered_, [](const PerformPtr& p) { return p->cancelled; });
    // Performs taken out of the queue for a pass under way but not yet run.
    for (auto* batch : runningBatches_)
        for (auto& p : *batch)
            if (p->target == target && !p->delayed) p->cancelled = true;
}

void RunLoop::cancelPreviousPerformRequests(const void* target) {
    for (auto& p : delayed_)
        if (p->target == target) p->cancelled = true;
    std::erase_if(delayed_, [](const PerformPtr& p) { return p->cancelled; });
    // Batches under way are only flagged, because runBatch is iterating over them. They may hold
    // either kind of perform, hence the test of delayed.
    for (auto* batch : runningBatches_)
        for (auto& p : *batch)
            if (p->target == target && p->delayed) p->cancelled = true;
    armTimer();
}

void RunLoop::runBatch(std::vector<PerformPtr>& batch) {
    // Registered so that the cancel methods reach performs already out of their queue. A perform
    // that starts a nested event loop can push a further batch, which is popped before this one;
    // invoke keeps exceptions in, so the pop is reached.
    runningBatches_.push_back(&batch);
    for (auto& p : batch) {
        if (p->cancelled) continue;
        p->cancelled = true;  // run once
        // Moved to a local so that whatever the action captured is released right after it ran,
        // not at the end of the batch.
        const Action fn = std::move(p->fn);
        invoke(fn);
    }
    runningBatches_.pop_back();
}

void RunLoop::runPass() {
    ++passCount_;
    const QString mode = currentMode();

    // Ids are collected first because an observer may add or remove others, which moves the
    // vector's elements. One added now waits for the next pass.
    std::vector<ObserverId> ids;
    for (const auto& o : observers_)
        if (modesInclude(o.modes, mode)) ids.push_back(o.id);
    for (ObserverId id : ids) {
        // An observer removed by an earlier one in this pass is not called.
        auto it = std::find_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; });
        if (it == observers_.end()) continue;
        // Copied, since an observer that removes itself would otherwise destroy the function it is
        // running in.
        const Action fn = it->fn;
        invoke(fn);
    }

    std::vector<PerformPtr> batch;
    std::vector<PerformPtr> held;
    for (auto& p : ordered_) (modesInclude(p->modes, mode) ? batch : held).push_back(std::move(p));
    // Put back before the batch runs, so performs queued by the batch join this queue and wait for
    // a later pass.
    ordered_ = std::move(held);
    if (!batch.empty()) runBatch(batch);

    runDueDelayed();
}

void RunLoop::runDueDelayed() {
    const QString mode = currentMode();
    const auto now = std::chrono::steady_clock::now();
    std::vector<PerformPtr> batch;
    std::vector<PerformPtr> kept;
    // Going front to back keeps both lists sorted by due time, which the insertion in
    // performAfterDelay relies on.
    for (auto& p : delayed_) (p->due <= now && modesInclude(p->modes, mode) ? batch : kept).push_back(std::move(p));
    delayed_ = std::move(kept);
    if (!batch.empty()) runBatch(batch);
    armTimer();
}

void RunLoop::armTimer() {
    if (!driver_->hooked) return;
    const QString mode = currentMode();
    const auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> next;
    for (const auto& p : delayed_) {
        // A due perform held back by the mode waits for a pass in one of its modes.
        if (p->due <= now && !modesInclude(p->modes, mode)) continue;
        if (!next || p->due < *next) next = p->due;
    }
    if (!next) {
        driver_->timer.stop();
        return;
    }
    // Rounded up so the timer does not fire before the due time: 2.3 ms left waits 3 ms. An
    // overdue perform waits 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        std::max(*next - now, std::chrono::steady_clock::duration::zero()));
    // The cap is about 24.8 days. For a delay of 30 days the timer fires early, finds nothing due
    // and is set again for the rest.
    driver_->timer.start(std::min(wait, std::chrono::milliseconds(std::numeric_limits<int>::max())));
}

RunLoop::ModeScope::ModeScope(const QString& mode) : loop_(RunLoop::current()) { loop_.modeStack_.push_back(mode); }

RunLoop::ModeScope::~ModeScope() {
    // Removes the last mode pushed, so scopes must end in the reverse order of their making, on
    // the same thread.
    loop_.modeStack_.pop_back();
    // A due perform held back by the ended mode may be allowed now and needs the timer.
    loop_.armTimer();
}

}  // namespace kavrit
