// What every glypher and drawing owner answers by default: the shared single-glyph tables and the
// null rendering delegate.

#include "strikes/TQStrike.h"

#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <thread>

namespace kavrit {
namespace {

TEST(GlypherProtocol, SharedSingleGlyphTablesAreMadeOnceAndMapEveryCharacter) {
    const TQUnicodeTable* inlineTable = TQSharedSingleGlyphTable(kTQInlineGlyph);
    const TQUnicodeTable* segmentTable = TQSharedSingleGlyphTable(kTQInlineTextSegmentGlyph);
    ASSERT_NE(inlineTable, nullptr);
    ASSERT_NE(segmentTable, nullptr);
    EXPECT_EQ(TQSharedSingleGlyphTable(7), nullptr);
    EXPECT_EQ(UnicodeTableLookupGlyphID(inlineTable, 'a'), kTQInlineGlyph);
    EXPECT_EQ(UnicodeTableLookupGlyphID(segmentTable, 0x10000), kTQInlineTextSegmentGlyph);
    const TQUnicodeTable* fromThread = nullptr;
    std::thread([&] { fromThread = TQSharedSingleGlyphTable(kTQInlineGlyph); }).join();
    EXPECT_EQ(fromThread, inlineTable);
    // The blank glypher stands for no character.
    EXPECT_EQ(TQBlankGlypher::sharedBlankGlypher()->unicodeTable(), nullptr);
}

TEST(GlypherProtocol, AMissingDelegateAnswersZeros) {
    TQRenderingDelegate& none = TQRenderingDelegate::orNone(nullptr);
    EXPECT_EQ(&none, &TQRenderingDelegate::none());
    EXPECT_EQ(none.documentViewOptions(), 0u);
    EXPECT_EQ(none.documentPrintOptions(), 0u);
    TQRGBColor color{0.3, 0.3, 0.3};
    EXPECT_FALSE(none.getChangesAuthorColorForID(&color, 1));
    EXPECT_EQ(color.Red, 0.3);
    const TQRGBColor screen = none.screenBackgroundColor();
    EXPECT_EQ(screen.Red + screen.Green + screen.Blue, 0);
    EXPECT_TRUE(none.annotationLevelsForObject(nullptr).empty());
    // The reports do nothing and nest freely.
    none.willRenderDocumentPart(nullptr);
    none.willRenderContainerWithRange(MakeRange(0, 3), -2);
    none.didRenderContainer();
    none.didRenderDocumentPart(nullptr);
}

}  // namespace
}  // namespace kavrit
