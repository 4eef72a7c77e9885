#include "findsets/TQFindBuffer.h"

namespace kavrit {

TQFindBuffer& TQFindBuffer::shared() {
    static TQFindBuffer buffer;
    return buffer;
}

void TQFindBuffer::writeExpression(const Ref<const TQRegexGroup>& expression) {
    expression_ = expression ? expression : TQRegex::regex();
    ++changeCount_;
}

}  // namespace kavrit
