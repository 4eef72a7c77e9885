/*
 * Runs a list of find actions over a document's text on a pool thread and tells the owner about it
 * through callbacks. resolveSteps() comes first and turns identifiers into steps that hold all the
 * worker needs; start() then hands these to one worker, which applies them in order with a single
 * runner, each step working on the text the previous one left. The worker never calls a callback
 * itself but queues it to this object's thread, where calls arrive in the order they were posted.
 * A context serves one run.
 */
#include "findsets/TQFindSetRunContext.h"

#include "findsets/FindSetsTr.h"
#include "findsets/TQFindActionManager.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQSADeepAttributeApplication.h"

#include "platform/foundation/FreedHeap.h"

#include <QMetaObject>
#include <QThreadPool>

#include <future>

namespace kavrit {

namespace {

// The side's attributes when it sets any; null otherwise.
Ref<const Dictionary> setAttributes(const Ref<Dictionary>& attributes) {
    return attributes && hasNonNullCharacterAttributes(*attributes) ? Ref<const Dictionary>(attributes) : nullptr;
}

}  // namespace

// State used by both the owner's thread and the worker. The flag stops the loop between steps, the
// runner's own abort is for the step in progress, and the future lets the destructor wait for the
// worker.
struct TQFindSetRunContext::Shared {
    std::atomic<bool> aborted{false};
    TQFindActionRunner runner;
    std::future<void> done;
};

// Gives one step for each identifier, so step numbers match positions in the set. An action that
// does not read leaves a step with a null action and no skip reason, which the worker passes over.
// An overriding action replaces every step's action, while identifiers and names stay those of the
// list.
std::vector<TQFindSetRunStep> TQFindSetRunContext::resolveSteps(const std::vector<QString>& identifiers,
                                                                TQFindActionManager& actions,
                                                                const Ref<const TQFindAction>& overriding,
                                                                const TQFindActionStyleScope& styles) {
    std::vector<TQFindSetRunStep> steps;
    steps.reserve(identifiers.size());
    for (const QString& identifier : identifiers) {
        TQFindSetRunStep step;
        step.identifier = identifier;
        step.name = actions.findActionNameWithID(identifier);
        step.action = overriding ? overriding : actions.findActionWithID(identifier);
        if (step.action) {
            const TQFindAction& action = *step.action;
            if (!action.findExpression() || action.findExpression()->isEmpty())
                step.skipReason = FindSetsTr::tr("The find expression is empty");
            else if (action.matchLocation() == 0)
                step.skipReason = FindSetsTr::tr("No part of the document is searched");
            else if (action.matchLocation() & kTQMatchLocationSelection)
                step.skipReason = FindSetsTr::tr("Searches the selection, which a run empties");
            // Resolved here so that the worker needs neither the style set nor the action store.
            step.findAttributes =
                setAttributes(action.resolvedFindAttributes(styles.styleSet.get(), styles.environment));
            step.replaceAttributes = setAttributes(action.resolvedReplaceAttributes(styles));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

TQFindSetRunContext::TQFindSetRunContext(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>()) {}

TQFindSetRunContext::~TQFindSetRunContext() {
    // The worker posts to this object: it ends before the object goes.
    shared_->aborted.store(true);
    shared_->runner.abort();
    // The future is valid only after start(); waiting on an invalid one is undefined. The wait
    // lasts until the worker has left its loop.
    if (shared_->done.valid()) shared_->done.wait();
}

// phase counts from 1: step 2 of 4, half done, gives (2 - 1) / 4 + 0.5 / 4 = 0.375. An empty list
// counts as finished, which also avoids dividing by zero.
double TQFindSetRunContext::overallProgress(std::size_t phase, std::size_t count, double phaseFraction) {
    if (count == 0) return 1.0;
    return (static_cast<double>(phase) - 1.0) / static_cast<double>(count) + phaseFraction / static_cast<double>(count);
}

void TQFindSetRunContext::abort() {
    shared_->aborted.store(true);
    shared_->runner.abort();
}

void TQFindSetRunContext::start(TQFindSetRunInput input, std::vector<TQFindSetRunStep> steps, Callbacks callbacks) {
    // The future stays valid once a run has ended, so this also rules out a second start() on the
    // same object.
    Q_ASSERT(!running_ && !shared_->done.valid());
    running_ = true;
    // The worker reads steps_ through a pointer, so it must not change until the run is over.
    steps_ = std::move(steps);
    callbacks_ = std::move(callbacks);
    TQFindActionRunner& runner = shared_->runner;
    runner.setDocumentString(input.documentString);
    runner.setAutotitleSetup(input.autotitleSetup);
    runner.setChangeAuthor(input.changeAuthor);
    runner.setHideDeletions(input.hideDeletions);

    // A promise can only be moved; the shared pointer keeps the worker's lambda copyable.
    auto promise = std::make_shared<std::promise<void>>();
    shared_->done = promise->get_future();
    Shared* shared = shared_.get();
    const std::vector<TQFindSetRunStep>* stepsOnWorker = &steps_;
    QThreadPool::globalInstance()->start([this, shared, stepsOnWorker, promise] {
        const std::vector<TQFindSetRunStep>& list = *stepsOnWorker;
        const std::size_t count = list.size();
        std::size_t phase = 0;
        double lastSent = 0;
        const auto sendProgress = [&](double fraction, bool force) {
            const double now = TQCurrentTimeStamp();
            // Drops reports that come too soon: after one sent at 5.00, 5.08 is dropped and 5.11
            // goes out. Forced reports pass and restart the interval.
            if (!force && now - lastSent <= 0.1) return;
            lastSent = now;
            const double overall = overallProgress(phase, count, fraction);
            QMetaObject::invokeMethod(
                this,
                [this, overall] {
                    if (callbacks_.progress) callbacks_.progress(overall);
                },
                Qt::QueuedConnection);
        };
        shared->runner.setProgressFunction([&](double fraction) { sendProgress(fraction, false); });
        for (std::size_t i = 0; i < count; ++i) {
            if (shared->aborted.load()) break;
            ++phase;
            sendProgress(0.0, true);
            QMetaObject::invokeMethod(
                this,
                [this, i] {
                    if (callbacks_.willRun) callbacks_.willRun(i, steps_[i]);
                },
                Qt::QueuedConnection);
            const TQFindSetRunStep& step = list[i];
            std::uint64_t replaced = 0;
            // A skipped step still gets willRun and didRun, with a count of 0.
            if (step.action && step.skipReason.isEmpty()) {
                const TQFindAction& action = *step.action;
                // The raw pointers stay valid because the step owns the action and both attribute
                // dictionaries.
                replaced = shared->runner.applyFindAction({.regex = action.findExpression().get(),
                                                           .searchAttributes = step.findAttributes.get(),
                                                           .matchOptions = action.matchOptions(),
                                                           .matchLocation = action.matchLocation(),
                                                           .replaceRegex = action.replaceExpression().get(),
                                                           .replaceAttributes = step.replaceAttributes.get()});
                sendProgress(1.0, true);
            }
            // A step cut short by an abort gets no didRun, although its willRun was already
            // queued.
            if (shared->aborted.load()) break;
            QMetaObject::invokeMethod(
                this,
                [this, i, replaced] {
                    if (callbacks_.didRun) callbacks_.didRun(i, steps_[i], replaced);
                },
                Qt::QueuedConnection);
        }
        // The progress function refers to locals of this lambda, so it is removed before they go
        // out of scope.
        shared->runner.setProgressFunction({});
        // Replacements that undo one another leave the text as it was: nothing to write back (and
        // lay out again).
        const bool changed = shared->runner.replaceCount() != 0 && shared->runner.documentStringChanged();
        QMetaObject::invokeMethod(
            this,
            [this, changed] {
                TQFindSetRunResult result;
                // Read on delivery, not when the worker ended: an abort() that arrives in between
                // still gives an incomplete result without a document.
                result.completed = !shared_->aborted.load();
                result.replaceCount = shared_->runner.replaceCount();
                if (result.completed && changed) {
                    // A copy of the result shares its text made whole, not the working copy's
                    // gapped buffer, which goes with the runner's copies once the run ends.
                    result.documentString = makeRef<AttributedString>(*shared_->runner.documentString());
                    result.xrefTargets = shared_->runner.xrefTargets();
                }
                // Only after the result has been copied out, since this drops the runner's text.
                shared_->runner.setDocumentString(nullptr);
                // The copies were the worker's: its heap gives their pages back before the text is
                // laid out again.
                releaseFreedHeapPages();
                running_ = false;
                if (callbacks_.finished) callbacks_.finished(result);
            },
            Qt::QueuedConnection);
        // Comes last because it releases the destructor: after it the worker touches neither this
        // object nor the shared state.
        promise->set_value();
    });
}

}  // namespace kavrit
