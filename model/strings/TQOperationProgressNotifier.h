#pragma once
// What a long pass over model text reports its progress to: one named phase, updated as the pass
// goes on. The interface's shared progress panel implements it; passes take it as an optional
// pointer (null reports nothing).

#include <QString>

namespace kavrit {

class TQOperationProgressNotifier {
public:
    virtual ~TQOperationProgressNotifier() = default;
    // The phase's text, already localized.
    virtual void phaseDidStart(const QString& text) = 0;
    // The phase's progress, a percentage from 0 to 100.
    virtual void updatePhaseProgress(double percent) = 0;
    virtual void phaseDidFinish() = 0;
};

}  // namespace kavrit
