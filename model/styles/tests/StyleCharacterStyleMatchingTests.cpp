// Character styles decoded into a document environment: the real kind through the contract.

#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace charstyletest;

namespace {

Ref<TQCharacterStyle> sized(const QString& name, float size) {
    auto style = TQCharacterStyle::withCharacterStyleName(name);
    style->setMainFontSizeInVariation(size, 0);
    return style;
}

}  // namespace

TEST(StyleCharacterStyleMatching, DecodedStylesResolveAgainstTheSet) {
    const TestFonts fonts;
    auto body = sized(QStringLiteral("Body"), 12);
    auto head = sized(QStringLiteral("Head"), 18);
    TQStyleArraysByKind lists;
    lists[0] = {body, head};
    auto set = makeRef<TQStyleSet>(QStringLiteral("Set"), TQStyleSet::generateUniqueStyleSetID(), nullptr, lists,
                                   TQStyleIDsByKind{});

    // In the archive: Body with another ID, Head itself, and a style the set lacks.
    auto renumbered = refCast<TQCharacterStyle>(body->copyStyle(true));
    auto loose = sized(QStringLiteral("Loose"), 9);
    const Ref<FileWrapper> wrapper = archiveStyles({renumbered, head, loose});

    for (int method : {2, 3}) {
        auto environment = makeRef<TQDocumentStyleEnvironment>(set);
        environment->installAsContext(method);
        const auto read = unarchiveStyles(wrapper);
        environment->uninstallAsContext();
        ASSERT_EQ(read.size(), 3u) << method;
        EXPECT_EQ(read[0], body) << method;
        EXPECT_EQ(read[1], head) << method;
        const TQStyleArray& privates = environment->registeredPrivateStylesOfKind(TQStyleKind::Character);
        ASSERT_EQ(privates.size(), 1u) << method;
        EXPECT_EQ(privates[0], Ref<TQStyle>(read[2])) << method;
        EXPECT_TRUE(read[2]->isEqualToStyle(*loose, {.ignoreID = true})) << method;
        EXPECT_EQ(read[2]->styleID() == loose->styleID(), method == 2) << method;
    }

    // Model text that refers to the renumbered copy equals text with the set style only when IDs are ignored.
    auto withSet = AttributedString::make(QStringLiteral("text"));
    withSet->addAttributeValueRange(kCharacterStyleKey, body, Range{0, 4});
    auto withCopy = AttributedString::make(QStringLiteral("text"));
    withCopy->addAttributeValueRange(kCharacterStyleKey, renumbered, Range{0, 4});
    EXPECT_TRUE(TQObjectIsDeeplyEqual(withSet.get(), withCopy.get(), true));
    EXPECT_FALSE(TQObjectIsDeeplyEqual(withSet.get(), withCopy.get(), false));
}

}  // namespace kavrit
