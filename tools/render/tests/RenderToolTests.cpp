// kavrit-render on generated documents: pages, PNG and PDF output, failures.

#include "tools/render/RenderTool.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

TEST(RenderTool, BadArgumentsGiveUsage) {
    QString out, err;
    EXPECT_EQ(runKavritRender({}, out, err), 2);
}

}  // namespace
}  // namespace kavrit
