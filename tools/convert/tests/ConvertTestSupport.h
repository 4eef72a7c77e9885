#pragma once
// What the conversion tool's test programs share: the shared RTF font mapping keeps its table in
// the support folder, so each program gets a private one.

#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace kavrit::converttest {

class PrivateDataHome final : public ::testing::Environment {
public:
    void SetUp() override { qputenv("XDG_DATA_HOME", dir_.path().toUtf8()); }

private:
    QTemporaryDir dir_;
};

inline ::testing::Environment* const kPrivateDataHome = ::testing::AddGlobalTestEnvironment(new PrivateDataHome);

}  // namespace kavrit::converttest
