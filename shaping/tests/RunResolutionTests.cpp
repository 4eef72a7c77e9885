/*
 * Resolves runs inside and outside a TQRunResolutionScope and compares the addresses of the
 * resolved attributes: the same address means an answer was reused. Font sizes tell the answers
 * apart, so a wrong reuse shows as a wrong size.
 */
#include "shaping/TQRunResolution.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

Ref<const Dictionary> sized(double points) {
    return makeRef<Dictionary>(
        std::initializer_list<Dictionary::Entry>{{kCharacterMainSizeKey, Number::withDouble(points)}});
}

}  // namespace

TEST(RunResolutionScope, AScopeResolvesEqualDictionariesOnceAndOthersApart) {
    // Two separate objects of equal content, so reuse that went by address would not pass.
    const Ref<const Dictionary> first = sized(9), equal = sized(9), other = sized(14);
    {
        const TQRunResolutionScope scope;
        const TQResolvedRun a = TQResolveRun(first);
        EXPECT_EQ(TQResolveRun(equal).attributes.get(), a.attributes.get());
        const TQResolvedRun b = TQResolveRun(other);
        EXPECT_NE(b.attributes.get(), a.attributes.get());
        EXPECT_DOUBLE_EQ(a.attributes->mainFontSize(), 9);
        EXPECT_DOUBLE_EQ(b.attributes->mainFontSize(), 14);
        {
            // A scope inside another joins it: its answers outlive the inner scope.
            const TQRunResolutionScope inner;
            EXPECT_EQ(TQResolveRun(first).attributes.get(), a.attributes.get());
        }
        EXPECT_EQ(TQResolveRun(first).attributes.get(), a.attributes.get());
    }
    // Outside a scope every run is resolved anew.
    EXPECT_NE(TQResolveRun(first).attributes.get(), TQResolveRun(first).attributes.get());
}

TEST(RunResolutionScope, AFullScopeStartsOverAndStillAnswersRight) {
    const TQRunResolutionScope scope;
    // One size more than the limit. Steps of a quarter point are exact in a double, so no two
    // sizes coincide.
    for (std::size_t i = 0; i <= kTQRunResolutionScopeLimit; ++i) {
        const double points = 8 + double(i) / 4;
        EXPECT_DOUBLE_EQ(TQResolveRun(sized(points)).attributes->mainFontSize(), points);
    }
    // Size 8 was the first resolved, at i = 0, and is asked for again after the limit was passed.
    EXPECT_DOUBLE_EQ(TQResolveRun(sized(8)).attributes->mainFontSize(), 8);
}

}  // namespace kavrit
