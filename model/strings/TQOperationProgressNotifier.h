#pragma once
// What a long operation on the main thread reports its progress to: it starts, goes through named
// phases with a progress each, and finishes. Operations nest (an export that lays the text out);
// the outermost one owns what is shown. The interface's shared progress panel implements it;
// passes take it as an optional pointer (null reports nothing).

#include <QString>

namespace kavrit {

class TQOperationProgressNotifier {
public:
    virtual ~TQOperationProgressNotifier() = default;
    // The operation's text, already localized. A pass that reports only its phases need not
    // answer the operation's start, finish and new phase texts.
    virtual void operationDidStart(const QString& /*text*/) {}
    virtual void operationDidFinish() {}
    // The phase's text, already localized.
    virtual void phaseDidStart(const QString& text) = 0;
    // The phase's progress, a percentage from 0 to 100.
    virtual void updatePhaseProgress(double percent) = 0;
    virtual void phaseDidFinish() = 0;
    // A new text for the current phase, its progress kept.
    virtual void updatePhaseDescription(const QString& /*text*/) {}
};

}  // namespace kavrit
