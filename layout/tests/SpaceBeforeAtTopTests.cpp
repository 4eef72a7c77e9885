// A heading's space before at the top of a page or column, in a whole text flow (DejaVu Serif,
// fonts-dejavu-core): kept there when its paragraph keeps the space above at the top, dropped
// otherwise, and always kept below another line.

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
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Where the heading's line landed and how tall it is.
struct Placed {
    // The three indexes count from zero. Columns are numbered through the whole page and lines
    // start again in each column, so {1, 0, 0} is the first line of the second page.
    std::size_t page = 0;
    std::size_t column = 0;
    std::size_t lineInColumn = 0;
    double height = 0;
    // Stays false when no line starts at the heading's offset. Without it the zeros of a failed
    // search would read as a heading at the very top of the first page.
    bool found = false;
};

// Body text, then the heading "Heading" after the prefix's last character, on A4 pages of the
// given column count; the heading has the given space above and keeps it at the top or not.
Ref<AttributedString> headingText(const QString& prefix, double spaceAbove, bool atTop, int columns) {
    auto pageStyle = makeRef<TQPageStyle>(*TQPageStyle::defaultPageStyle(), true);
    Ref<Dictionary> body = Dictionary::make();
    body->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                              QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 12, TQColorValue::blackColor()),
                          kCharacterStyleKey);
    body->setObjectForKey(TQParagraphStyle::make(QStringLiteral("test"), QStringLiteral("TQPS-test"), {}, nullptr),
                          xml_paragraph_style);
    body->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
    body->setObjectForKey(makeRef<TQLineSpacing>(0, 1.0), xml_line_spacing);
    body->setObjectForKey(pageStyle, kPageStyleKey);
    // Set before the heading's attributes are copied, so that the heading carries the same column
    // count as the body text around it.
    if (columns > 1) body->setObjectForKey(Number::withInt(columns), kColumnCountOverride);
    // The heading starts as a copy of the finished body attributes and then gets its two spacing
    // keys, which the body text does not have. A key added to the body after this copy would not
    // reach the heading.
    Ref<Dictionary> heading = makeRef<Dictionary>(*body);
    heading->setObjectForKey(TQFloat::floatWithNumber(spaceAbove), xml_space_above);
    heading->setObjectForKey(ObjectRef(atTop ? TQBool::yes() : TQBool::no()), xml_space_above_top);
    auto text = makeRef<AttributedString>();
    // With an empty prefix nothing goes before the heading, so it starts the text at offset 0.
    if (!prefix.isEmpty()) text->appendAttributedString(AttributedString(prefix, body));
    text->appendAttributedString(AttributedString(QStringLiteral("Heading\r"), heading));
    text->appendAttributedString(AttributedString(QStringLiteral("Body") + QChar(TQEndOfTextCharacter), body));
    return text;
}

// Flows the text from nothing and walks pages, columns and lines until it meets the one that
// starts at the heading's first character. Its height is read from the same line, so the space
// before shows up there if the flow kept it.
Placed placedHeading(const QString& prefix, double spaceAbove, bool atTop, int columns) {
    const Ref<AttributedString> text = headingText(prefix, spaceAbove, atTop, columns);
    const TQTextModel model(*text, nullptr, nullptr, nullptr, nullptr, nullptr, {}, nullptr, 7);
    TQPageMap map;
    map.setPaperSize(MakeSize(595, 842), false);
    TQTextFlowOwner owner(model);
    TQTextFlow flow(model, map, owner);
    const TQPlannedPages pages = flow.flowText(nullptr);
    // The heading begins right after the prefix: at offset 5 for "Body" and a break character, at
    // 0 for an empty prefix.
    const auto start = std::uint64_t(prefix.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Declared outside the loop over the flachtas, so the index runs on from one flachta to
        // the next and starts again on a new page.
        std::size_t c = 0;
        for (const Ref<TQPlannedFlachta>& flachta : pages[p]->flachtas())
            for (const Ref<TQPlannedColumn>& column : flachta->columns()) {
                std::size_t l = 0;
                for (const Ref<TQLineStrike>& line : column->mainFrameLines()) {
                    // The match is exact: a line that merely contains the heading's offset, having
                    // started earlier, does not count as found.
                    if (line->logicalOffset() == start) return {p, c, l, line->lineHeight(), true};
                    ++l;
                }
                ++c;
            }
    }
    return {};
}

// Flows each case twice, with a space of 0 and of 24 above the heading. The difference between the
// two heights is what the space adds, so the font's own line height cancels out and need not be
// known here.
TEST(SpaceBeforeAtTop, KeptAtTheTopWhereTheParagraphKeepsIt) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
        GTEST_SKIP() << "DejaVu Serif is not installed";
    // The break character ends the prefix, so the heading is the first text after it and its line
    // opens the new page or, with the next prefix, the new column.
    const QString pageBreak = QStringLiteral("Body") + QChar(0x000C);
    const QString columnBreak = QStringLiteral("Body") + QChar(TQColumnBreakCharacter);
    const struct {
        const char* where;
        QString prefix;
        int columns;
        bool atTop;
        // The cases fill in the three indexes alone; height and found keep their defaults and are
        // not compared.
        Placed at;  // page, column, line; the height is the difference the space before makes
        double kept;
    } cases[] = {
        {"top of the first page, kept at the top", {}, 1, true, {0, 0, 0}, 24},
        {"top of the first page", {}, 1, false, {0, 0, 0}, 0},
        {"top of a later page after a page break, kept at the top", pageBreak, 1, true, {1, 0, 0}, 24},
        {"top of a later page after a page break", pageBreak, 1, false, {1, 0, 0}, 0},
        {"top of the second column, kept at the top", columnBreak, 2, true, {0, 1, 0}, 24},
        {"top of the second column", columnBreak, 2, false, {0, 1, 0}, 0},
        {"below a line", QStringLiteral("Body\r"), 1, false, {0, 0, 1}, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const Placed without = placedHeading(c.prefix, 0, c.atTop, c.columns);
        const Placed with = placedHeading(c.prefix, 24, c.atTop, c.columns);
        // Checked before the indexes, since a heading that was not found has zeros that would pass
        // for the first-page cases.
        ASSERT_TRUE(without.found && with.found);
        EXPECT_EQ(with.page, c.at.page);
        EXPECT_EQ(with.column, c.at.column);
        EXPECT_EQ(with.lineInColumn, c.at.lineInColumn);
        // At the top without the keep setting both heights must match, which gives 0. Below a line
        // the setting is off too, yet the full 24 must remain.
        EXPECT_DOUBLE_EQ(with.height - without.height, c.kept);
    }
}

}  // namespace
}  // namespace kavrit
