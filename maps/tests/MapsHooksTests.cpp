/*
 * Asks the installed cross-reference services for the record of an autotitle target and checks
 * what it holds before layout has placed the target. The flow spec and title come from the
 * autotitle itself.
 */
#include "maps/TQXRefKimboaInfoConcrete.h"
#include "maps/tests/MapsTestSupport.h"

#include "model/strings/TQXRefMap.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace mapstest;

TEST(MapsHooks, TheCrossReferenceServicesRecordAnAutotitleTarget) {
    const TQXRefServices* services = TQXRefServices::installed();
    ASSERT_TRUE(services);
    const auto a = autotitle({2, 1}, "Target");
    const Ref<const TQXRefKimboaInfo> info = services->kimboaInfoWithAutotitle(*a);
    const auto* concrete = objectCast<const TQXRefKimboaInfoConcrete>(info.get());
    ASSERT_TRUE(concrete);
    const Ref<const TQAutotitleRenderingInfo>& rendering = concrete->autotitleRenderingInfo();
    ASSERT_TRUE(rendering);
    EXPECT_EQ(rendering->streamSpec().level, 2);
    EXPECT_EQ(rendering->streamSpec().index, 1);
    EXPECT_EQ(rendering->currentPosition(), 0);
    // Comparing pointers shows that the record shares the autotitle's title string instead of
    // copying it.
    EXPECT_EQ(rendering->title().get(), a->attributedTitle().get());
    // The string has to be null, not just empty, as no page is known yet.
    EXPECT_TRUE(concrete->fields().pageNumberString.isNull());
    // Without a format a reference run keeps its length.
    EXPECT_FALSE(services->calculateModelStringLengthWithTargetInfo(*info, nullptr, nullptr));
}

}  // namespace kavrit
