// The text flow of a whole document whose page leaves no column: page margins that reach or pass
// the page's width, in DejaVu Serif (fonts-dejavu-core).

#include "layout/TQPageMap.h"
#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"
#include "layout/TQPlannedPage.h"
#include "layout/TQTextFlow.h"

#include "shaping/TQFontManager.h"

#include "model/content/TQTextModel.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Paragraphs of words with soft hyphens, so that lines start at a soft hyphen, on A4 pages whose
// left and right margins are the ones given.
Ref<AttributedString> narrowPageText(double left, double right, int paragraphs) {
    auto pageStyle = makeRef<TQPageStyle>(*TQPageStyle::defaultPageStyle(), true);
    pageStyle->setMarginsAndOrientation(makeRef<TQPageMarginsAndOrientation>(false, false, 72, 72, right, left));
    Ref<Dictionary> a = Dictionary::make();
    a->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                           QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 12, TQColorValue::blackColor()),
                       kCharacterStyleKey);
    a->setObjectForKey(TQParagraphStyle::make(QStringLiteral("test"), QStringLiteral("TQPS-test"), {}, nullptr),
                       xml_paragraph_style);
    a->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
    a->setObjectForKey(pageStyle, kPageStyleKey);
    auto text = makeRef<AttributedString>();
    for (int i = 0; i < paragraphs; ++i)
        text->appendAttributedString(
            AttributedString(QStringLiteral("M\u00ADat Ma\u00ADt enzy\u00ADmatic") +
                                 QChar(i + 1 < paragraphs ? u'\r' : char16_t(TQEndOfTextCharacter)),
                             a));
    return text;
}

TEST(TextFlowLimits, PageMarginsThatLeaveNoColumnSetEveryCharacterOnBoundedPages) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
        GTEST_SKIP() << "DejaVu Serif is not installed";
    const struct { double left, right; } cases[] = {{297.5, 297.5}, {400, 400}, {0, 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " + " << c.right);
        const Ref<AttributedString> text = narrowPageText(c.left, c.right, 3);
        const TQTextModel model(*text, nullptr, nullptr, nullptr, nullptr, nullptr, {}, nullptr, 7);
        TQPageMap map;
        map.setPaperSize(MakeSize(595, 842), false);
        TQTextFlowOwner owner(model);
        TQTextFlow flow(model, map, owner);
        const TQPlannedPages pages = flow.flowText(nullptr);
        EXPECT_EQ(flow.counters().engine.forcedPlacements, 0u);

        // The columns tile the text, each line moving it on; a page holds a line at least.
        std::uint64_t offset = 0;
        std::uint64_t lines = 0;
        for (const Ref<TQPlannedPage>& page : pages)
            for (const Ref<TQPlannedFlachta>& flachta : page->flachtas())
                for (const Ref<TQPlannedColumn>& column : flachta->columns())
                    for (const Ref<TQLineStrike>& line : column->mainFrameLines()) {
                        EXPECT_EQ(line->logicalOffset(), offset);
                        EXPECT_GT(line->logicalLength(), 0u) << "at " << offset;
                        offset += line->logicalLength();
                        ++lines;
                    }
        EXPECT_EQ(offset, text->length());
        EXPECT_LE(lines, text->length());
        EXPECT_LE(pages.size(), lines);
    }
}

}  // namespace
}  // namespace kavrit
