/*
 * Equality needs both the same class and equal sizes, and the hash weights width by 31 so that
 * swapped dimensions usually hash differently.
 */
#include "base/xml/TQSizeValue.h"

#include <functional>

bool TQSizeValue::isEqual(const Object& other) const {
    const auto* o = dynamic_cast<const TQSizeValue*>(&other);
    return o && o->size_ == size_;
}

std::size_t TQSizeValue::hash() const {
    return std::hash<double>()(size_.width) * 31 + std::hash<double>()(size_.height);
}

QString TQSizeValue::description() const {
    return QStringLiteral("{%1, %2}").arg(size_.width, 0, 'g', 17).arg(size_.height, 0, 'g', 17);
}
