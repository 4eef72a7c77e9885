#pragma once
// The find buffer every document window's find strip shares, in place of a system find pasteboard:
// the find action written last (its find expression and that expression's plain text). A strip
// writes it when its search changes and reads it when its window becomes the active one. Main
// thread only.

#include "findsets/TQFindAction.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQFindBuffer {
public:
    static TQFindBuffer& shared();

    void writeFindAction(const Ref<const TQFindAction>& action);
    // Null until one is written.
    const Ref<const TQFindAction>& findAction() const { return action_; }
    // The action's find expression; an empty one until an action is written.
    Ref<const TQRegexGroup> expression() const { return action_ ? action_->findExpression() : TQRegex::regex(); }
    QString string() const { return expression()->plainTextRepresentation(true); }
    // Raised by every write.
    std::uint64_t changeCount() const { return changeCount_; }

private:
    Ref<const TQFindAction> action_;
    std::uint64_t changeCount_ = 0;
};

}  // namespace kavrit
