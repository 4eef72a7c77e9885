#pragma once
// Scopes of the document model's work: its triggers disabled, enabled again however the scope
// ends.

#include "controller/TQKavritDocumentModel.h"

namespace kavrit {

class TQTriggersDisabled {
public:
    explicit TQTriggersDisabled(TQKavritDocumentModel& model) : model_(model) { model_.disableTriggers(); }
    ~TQTriggersDisabled() { model_.enableTriggers(); }
    TQTriggersDisabled(const TQTriggersDisabled&) = delete;
    TQTriggersDisabled& operator=(const TQTriggersDisabled&) = delete;

private:
    TQKavritDocumentModel& model_;
};

}  // namespace kavrit
