#pragma once
// Reads a string code point by code point through a 64-unit buffer.

#include <QString>

#include <cstdint>

namespace kavrit {

class TQUnilongStringIterator {
public:
    static constexpr std::uint32_t kEnd = 0xFFFFFFFFu;

    explicit TQUnilongStringIterator(QString string);

    // The next code point and its length in UTF-16 units (2 for a surrogate pair); kEnd with
    // length 0 at the end. An unpaired surrogate is returned alone.
    std::uint32_t nextUnilong(std::uint64_t* length);

private:
    bool fill();

    QString string_;
    qsizetype bufferPosition_ = 0;
    qsizetype bufferLength_ = 0;
    qsizetype stringPosition_ = 0;
    qsizetype stringLength_ = 0;
    char16_t buffer_[64] = {};
};

}  // namespace kavrit
