#pragma once
// A stretch of text holding tracked changes, as a revision bar beside its lines stands for it:
// strong for inserted and deleted text, weak for attribute changes. Immutable.

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Object.h"

namespace kavrit {

class TQRevisionMarkRange final : public Object {
public:
    TQRevisionMarkRange(TQTextLocationRange textLocationRange, bool strong)
        : textLocationRange_(textLocationRange), strong_(strong) {}
    static Ref<const TQRevisionMarkRange> revisionMarkRangeWithTextLocationRange(TQTextLocationRange range,
                                                                                 bool strong) {
        return makeRef<TQRevisionMarkRange>(range, strong);
    }

    TQTextLocationRange textLocationRange() const { return textLocationRange_; }
    bool strong() const { return strong_; }

    // Equal ranges and equal strengths.
    bool isEqualToRevisionMarkRange(const TQRevisionMarkRange& other) const {
        return strong_ == other.strong_ && TQTextLocationRangesEqual(textLocationRange_, other.textLocationRange_);
    }
    bool isEqual(const Object& other) const override {
        const auto* mark = dynamic_cast<const TQRevisionMarkRange*>(&other);
        return mark != nullptr && isEqualToRevisionMarkRange(*mark);
    }
    std::size_t hash() const override;
    QString description() const override;
    QString className() const override { return QStringLiteral("TQRevisionMarkRange"); }

private:
    TQTextLocationRange textLocationRange_;
    bool strong_;
};

}  // namespace kavrit
