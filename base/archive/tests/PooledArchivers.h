#pragma once
// Archive writer and reader of the tests that pool the given classes, each at its level, in the
// given order, with the document format's writer and compatibility versions (20 and 18).
// Shared by the tests and the fuzz targets (no test framework inside).

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"

#include <cstdint>

namespace kavrit {

namespace archivetest {

template <class T, unsigned Level>
struct Pooled {
    using Type = T;
    static constexpr unsigned level = Level;
};

template <class... Kinds>
class PooledArchiver : public TQXMLArchiver {
public:
    PooledArchiver() {
        setWriterVersion(20);
        setCompatibilityVersion(18);
        (addPooledClass<typename Kinds::Type>(Kinds::level), ...);
    }
};

template <class... Kinds>
class PooledUnarchiver : public TQXMLUnarchiver {
public:
    std::uint64_t writerVersion() const override { return 20; }

protected:
    void registerBuildersAndFolders() override { (registerPooledClass<typename Kinds::Type>(), ...); }
};

}  // namespace archivetest

}  // namespace kavrit
