#pragma once
// A run of find actions over one document, one replace-all pass after the other on a worker of
// the global thread pool; each action sees the replacements of the ones before it.
//
// Everything the worker reads is made on the main thread first: the steps (actions, names and
// attributes resolved in the document's style set, resolveSteps) and the input (a copy of the
// document string). The worker writes only its own runner. Every report comes back as a queued
// call on the context's thread, in order: per step willRun, then didRun unless stopped, progress
// between them, finished last. abort() stops before the next step or replacement; a stopped run
// hands back no text, nor does one that leaves the text as it was. The caller writes the text back
// as one change when there is one. Once finished, the run holds no copy of the text.

#include "find/TQFindActionRunner.h"

#include "findsets/TQFindAction.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

class TQFindActionManager;
class TQStyleSet;

struct TQFindSetRunStep {
    QString identifier;
    // Null when the identifier has no stored action.
    QString name;
    Ref<const TQFindAction> action;
    // Searched and applied attributes, null when the side sets none.
    Ref<const Dictionary> findAttributes;
    Ref<const Dictionary> replaceAttributes;
    // Why a stored action is not run (empty find expression, no document part, a selection scope
    // while the run empties the selection); empty when it runs.
    QString skipReason;
};

struct TQFindSetRunInput {
    // A copy no one else edits.
    Ref<const AttributedString> documentString;
    const TQAutotitleSetup* autotitleSetup = nullptr;
    Ref<const TQChangeAuthor> changeAuthor;
    bool hideDeletions = false;
};

struct TQFindSetRunResult {
    bool completed = false;
    std::uint64_t replaceCount = 0;
    // The changed text when completed and it differs from the input, else null.
    Ref<const AttributedString> documentString;
    TQXRefTargetInfos xrefTargets;
};

// A QObject only as the target of the worker's queued calls.
class TQFindSetRunContext final : public QObject {
public:
    struct Callbacks {
        std::function<void(std::size_t index, const TQFindSetRunStep& step)> willRun;
        std::function<void(std::size_t index, const TQFindSetRunStep& step, std::uint64_t count)> didRun;
        // The whole run's fraction, 0 to 1.
        std::function<void(double fraction)> progress;
        std::function<void(const TQFindSetRunResult& result)> finished;
    };

    // With an overriding action, it stands at every position (under the stored name).
    static std::vector<TQFindSetRunStep> resolveSteps(const std::vector<QString>& identifiers,
                                                      TQFindActionManager& actions,
                                                      const Ref<const TQFindAction>& overriding,
                                                      const TQFindActionStyleScope& styles);

    explicit TQFindSetRunContext(QObject* parent = nullptr);
    ~TQFindSetRunContext() override;

    // Once; returns at once.
    void start(TQFindSetRunInput input, std::vector<TQFindSetRunStep> steps, Callbacks callbacks);
    void abort();
    bool running() const { return running_; }

    // The overall fraction of step `phase` (1-based) of `count` at its own fraction.
    static double overallProgress(std::size_t phase, std::size_t count, double phaseFraction);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    Callbacks callbacks_;
    std::vector<TQFindSetRunStep> steps_;
    bool running_ = false;
};

}  // namespace kavrit
