#pragma once
// A boxed size, for the places that hold values of any kind.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

class TQSizeValue final : public Object {
public:
    explicit TQSizeValue(Size size) : size_(size) {}
    static Ref<const TQSizeValue> valueWithSize(Size size) { return makeRef<TQSizeValue>(size); }
    Size sizeValue() const { return size_; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString description() const override;

private:
    Size size_;
};
