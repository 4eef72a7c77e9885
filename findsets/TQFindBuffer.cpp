/*
 * Keeps one find action for the whole program and counts each write to it.
 */
#include "findsets/TQFindBuffer.h"

namespace kavrit {

TQFindBuffer& TQFindBuffer::shared() {
    static TQFindBuffer buffer;
    return buffer;
}

void TQFindBuffer::writeFindAction(const Ref<const TQFindAction>& action) {
    action_ = action;
    ++changeCount_;
}

}  // namespace kavrit
