#pragma once
// The triggers of an object disabled for a scope: disableTriggers when the scope begins,
// enableTriggers however it ends. Serves every object with the pair (the document model, the
// multipart editor, the text and header editors of the views):
//   TQTriggersDisabled triggers(model);

namespace kavrit {

template <class Triggers>
class TQTriggersDisabled {
public:
    explicit TQTriggersDisabled(Triggers& triggers) : triggers_(triggers) { triggers_.disableTriggers(); }
    ~TQTriggersDisabled() { triggers_.enableTriggers(); }
    TQTriggersDisabled(const TQTriggersDisabled&) = delete;
    TQTriggersDisabled& operator=(const TQTriggersDisabled&) = delete;

private:
    Triggers& triggers_;
};

}  // namespace kavrit
