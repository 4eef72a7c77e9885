/*
 * Decodes a string into code points: nextUnilong takes UTF-16 units from a small buffer and has
 * fill copy in the next chunk whenever that runs dry.
 */
#include "base/TQUnilongStringIterator.h"

#include <algorithm>
#include <utility>

namespace kavrit {

TQUnilongStringIterator::TQUnilongStringIterator(QString string)
    : string_(std::move(string)), stringLength_(string_.size()) {}

bool TQUnilongStringIterator::fill() {
    const qsizetype n = std::min<qsizetype>(64, stringLength_ - stringPosition_);
    if (n <= 0) return false;
    const QChar* data = string_.constData() + stringPosition_;
    for (qsizetype i = 0; i < n; ++i) buffer_[i] = data[i].unicode();
    stringPosition_ += n;
    bufferPosition_ = 0;
    bufferLength_ = n;
    return true;
}

std::uint32_t TQUnilongStringIterator::nextUnilong(std::uint64_t* length) {
    if (bufferPosition_ >= bufferLength_ && !fill()) {
        if (length) *length = 0;
        return kEnd;
    }
    const char16_t unit = buffer_[bufferPosition_++];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A pair may straddle two chunks, with its high unit at buffer index 63. Refilling
        // overwrites the buffer, so the high unit must already be held in unit.
        if (bufferPosition_ < bufferLength_ || fill()) {
            const char16_t low = buffer_[bufferPosition_];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Only a matching low unit is consumed; anything else stays for the next call.
                ++bufferPosition_;
                if (length) *length = 2;
                return (static_cast<std::uint32_t>(unit) - 0xD800) * 0x400 + (low - 0xDC00u) + 0x10000;
            }
        }
    }
    if (length) *length = 1;
    return unit;
}

}  // namespace kavrit
