#pragma once
// The find buffer every document window's find strip shares, in place of a system find pasteboard:
// the find expression written last and its plain text. A strip writes it when its expression
// changes and reads it when its window becomes the active one. Main thread only.

#include "find/TQRegex.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQFindBuffer {
public:
    static TQFindBuffer& shared();

    void writeExpression(const Ref<const TQRegexGroup>& expression);
    // An empty expression until one is written.
    const Ref<const TQRegexGroup>& expression() const { return expression_; }
    QString string() const { return expression_->plainTextRepresentation(true); }
    // Raised by every write.
    std::uint64_t changeCount() const { return changeCount_; }

private:
    Ref<const TQRegexGroup> expression_ = TQRegex::regex();
    std::uint64_t changeCount_ = 0;
};

}  // namespace kavrit
