/*
 * Checks a map that shows an autotitle through its flow's mention format with placeholder content.
 * The setup supplies the flow and the format, while the numbers come out as 1 and the title as a
 * fixed text, so neither the text offset nor the autotitle's own title has an influence, and
 * nothing is recorded.
 */
#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQDummyAutotitleMap.h"
#include "maps/tests/MapsTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace mapstest;

TEST(DummyAutotitleMap, MentionsShowPlaceholderNumbersAndTitleWithoutNumberingTheText) {
    const Ref<TQAutotitleSetup> setup = numberedSetup();
    setup->autotitleFlowForSpec({1, 0})->setMentionFormat(
        format({TQAutotitleFormatElement::previousLevelNumberWithLevel(0), freeText(QStringLiteral(".")),
                TQAutotitleFormatElement::currentLevelNumberElement(), freeText(QStringLiteral(" ")),
                TQAutotitleFormatElement::titleElement()}));
    TQDummyAutotitleMap map;
    map.setScheme(setup);
    map.resetPointers();
    const Ref<const TQAutotitle> heading = autotitle({1, 0}, "Real title");
    Range title{0, 0};
    const QString first = shown(map.getStringForAutotitle(*heading, Dictionary(), 10, nullptr, &title, nullptr, 0));
    EXPECT_EQ(first, "1.1 <title>");
    // The range locates the placeholder, which follows the four characters "1.1 "; "Real title"
    // does not appear.
    EXPECT_EQ(title.location, 4u);
    EXPECT_EQ(shown(map.getStringForAutotitle(*heading, Dictionary(), 50, nullptr, nullptr, nullptr, 0)), first)
        << "a second autotitle of the flow is not counted on";
    EXPECT_EQ(map.elementsCount(), 0u);
}

TEST(DummyAutotitleMap, AFlowMissingFromTheSetupShowsTheUnknownMark) {
    TQDummyAutotitleMap map;
    map.setScheme(numberedSetup());
    Range title{0, 0};
    EXPECT_EQ(
        shown(map.getStringForAutotitle(*autotitle({4, 3}, "Gone"), Dictionary(), 0, nullptr, &title, nullptr, 0)),
        "<#???#>");
    // The range passed in is overwritten with the no-title location, so its earlier {0, 0} cannot
    // be taken for a title at the start.
    EXPECT_EQ(title.location, kTQAutotitleNoTitleRange.location);
    EXPECT_EQ(title.length, 0u);
}

}  // namespace kavrit
