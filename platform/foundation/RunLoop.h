#pragma once
// The run loop of a thread over Qt's event loop. One pass is one time the thread's event
// dispatcher is about to wait for events (QAbstractEventDispatcher::aboutToBlock): observers are
// called once per pass, then the ordered performs queued before the pass run, lowest order first.
// Delayed performs run when their time has come. Every perform names the modes it may run in;
// the current mode is the innermost RunLoop::ModeScope, else the modal-panel mode while a nested
// event loop runs (a modal dialog, a menu, a drag), else the default mode. Performs held back by
// the mode wait for a later pass in one of their modes.
//
// A run loop belongs to one thread and is used on it only. Without an event dispatcher (no
// QCoreApplication yet) nothing runs by itself; runPass() does a pass's work by hand.

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

inline const QString kDefaultRunLoopMode = QStringLiteral("DefaultRunLoopMode");
inline const QString kModalPanelRunLoopMode = QStringLiteral("ModalPanelRunLoopMode");
inline const QString kEventTrackingRunLoopMode = QStringLiteral("EventTrackingRunLoopMode");
// Stands for the three modes above in a list of modes.
inline const QString kRunLoopCommonModes = QStringLiteral("RunLoopCommonModes");

class RunLoop {
public:
    using Action = std::function<void()>;
    using ObserverId = std::uint64_t;

    // The run loop of the calling thread, made at the first call.
    static RunLoop& current();
    // The calling thread's run loop if it exists and has not been torn down at thread exit.
    static RunLoop* existingCurrent();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    ~RunLoop();

    QString currentMode() const;
    // Passes done so far (by the dispatcher or by runPass()).
    std::uint64_t passCount() const { return passCount_; }

    // Called once at every pass in one of the modes, in the order of adding.
    ObserverId addObserver(Action fn, const QStringList& modes = {kRunLoopCommonModes});
    void removeObserver(ObserverId id);

    // Runs fn once at the next pass in one of the modes. Performs of one pass run by ascending
    // order, equal orders in the order they were queued. A perform queued during a pass runs in a
    // later pass.
    void performWithOrder(std::uint64_t order, const void* target, Action fn,
                          const QStringList& modes = {kDefaultRunLoopMode});
    // Drops the ordered performs of target not yet run, also those still due in the current pass.
    void cancelPerformsWithTarget(const void* target);

    // Runs fn once, no sooner than delay from now, in one of the modes; a zero delay means the next
    // pass or timer event. Equal due times run in the order queued.
    void performAfterDelay(const void* target, std::chrono::milliseconds delay, Action fn,
                           const QStringList& modes = {kDefaultRunLoopMode});
    // Drops the delayed performs of target not yet run.
    void cancelPreviousPerformRequests(const void* target);

    // One pass's work: observers, ordered performs, delayed performs that are due.
    void runPass();

    // Makes mode the current mode for its lifetime (modal sessions, mouse-tracking loops).
    class ModeScope {
    public:
        explicit ModeScope(const QString& mode);
        ~ModeScope();
        ModeScope(const ModeScope&) = delete;
        ModeScope& operator=(const ModeScope&) = delete;

    private:
        RunLoop& loop_;
    };

private:
    RunLoop();

    struct Observer {
        ObserverId id;
        Action fn;
        QStringList modes;
    };
    struct Perform {
        std::uint64_t order = 0;
        std::chrono::steady_clock::time_point due{};
        const void* target = nullptr;
        Action fn;
        QStringList modes;
        bool delayed = false;
        bool cancelled = false;  // also set once it has run
    };
    using PerformPtr = std::shared_ptr<Perform>;
    class Driver;

    static bool modesInclude(const QStringList& modes, const QString& mode);
    static void checkModes(const QStringList& modes, const char* function);
    void ensureHooked();
    void runBatch(std::vector<PerformPtr>& batch);
    void runDueDelayed();
    void armTimer();

    std::vector<Observer> observers_;
    ObserverId nextObserverId_ = 1;
    std::vector<PerformPtr> ordered_;                       // sorted by order, then queueing
    std::vector<PerformPtr> delayed_;                       // sorted by due time, then queueing
    std::vector<std::vector<PerformPtr>*> runningBatches_;  // of the passes under way, innermost last
    std::vector<QString> modeStack_;
    std::uint64_t passCount_ = 0;
    std::unique_ptr<Driver> driver_;
};

}  // namespace kavrit
