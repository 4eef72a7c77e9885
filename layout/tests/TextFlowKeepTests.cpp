// The keep rules of the text flow of a whole document: a heading whose style keeps it with the
// next lines goes to the next page or column with them, in DejaVu Serif (fonts-dejavu-core).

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
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

#include <map>

namespace kavrit {
namespace {

struct PlacedLine {
    std::uint64_t page = 0;
    std::uint64_t column = 0;
};

struct KeepText {
    Ref<AttributedString> text;
    std::uint64_t headingStart = 0;  // the heading's first character
    std::uint64_t nextStart = 0;     // the first character of the paragraph after it
};

// `before` one-line body paragraphs, a one-line heading whose style keeps it with `keepNext`
// lines of the next paragraph, and a body paragraph of some lines, on A4 pages.
KeepText headingAfter(int before, int keepNext, const TQSectionStyle* section = nullptr) {
    Ref<Dictionary> body = Dictionary::make();
    body->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                              QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 12, TQColorValue::blackColor()),
                          kCharacterStyleKey);
    body->setObjectForKey(TQParagraphStyle::make(QStringLiteral("Body"), QStringLiteral("TQPS-body"), {}, nullptr),
                          xml_paragraph_style);
    body->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
    body->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    if (section) body->setObjectForKey(ObjectRef(section), kSectionStyleKey);
    auto heading = makeRef<Dictionary>(*body);
    auto headingStyle = Dictionary::make();
    headingStyle->setObjectForKey(Number::withInt(keepNext), xml_keep_next_lines_count);
    heading->setObjectForKey(
        TQParagraphStyle::make(QStringLiteral("Heading"), QStringLiteral("TQPS-heading"), {}, headingStyle.get()),
        xml_paragraph_style);

    KeepText made{makeRef<AttributedString>()};
    for (int i = 0; i < before; ++i)
        made.text->appendAttributedString(AttributedString(QStringLiteral("Line\r"), body));
    made.headingStart = made.text->length();
    made.text->appendAttributedString(AttributedString(QStringLiteral("Heading\r"), heading));
    made.nextStart = made.text->length();
    QString next;
    for (int i = 0; i < 40; ++i) next += QStringLiteral("words of the paragraph after the heading ");
    made.text->appendAttributedString(AttributedString(next + QChar(TQEndOfTextCharacter), body));
    return made;
}

// Where the lines starting at each offset were placed, in pages.
std::map<std::uint64_t, PlacedLine> placedLines(const TQPlannedPages& pages) {
    std::map<std::uint64_t, PlacedLine> placed;
    std::uint64_t pageIndex = 0;
    for (const Ref<TQPlannedPage>& page : pages) {
        std::uint64_t columnIndex = 0;
        for (const Ref<TQPlannedFlachta>& flachta : page->flachtas())
            for (const Ref<TQPlannedColumn>& column : flachta->columns()) {
                for (const Ref<TQLineStrike>& line : column->mainFrameLines())
                    placed[line->logicalOffset()] = {pageIndex, columnIndex};
                ++columnIndex;
            }
        ++pageIndex;
    }
    return placed;
}

// The text flowed from nothing: where its lines were placed.
std::map<std::uint64_t, PlacedLine> flowed(const AttributedString& text) {
    const TQTextModel model(text, nullptr, nullptr, nullptr, nullptr, nullptr, {}, nullptr, 7);
    TQPageMap map;
    map.setPaperSize(MakeSize(595, 842), false);
    TQTextFlowOwner owner(model);
    TQTextFlow flow(model, map, owner);
    return placedLines(flow.flowText(nullptr));
}

// The text without its first line flowed, then the text flowed again over that plan with the
// line inserted at its start (an edit before the heading, as a window lays it out).
std::map<std::uint64_t, PlacedLine> flowedAfterAnEdit(const AttributedString& text) {
    auto shorter = makeRef<AttributedString>(text);
    shorter->deleteCharactersInRange(Range{0, 5});  // "Line\r"
    const TQTextModel before(*shorter, nullptr, nullptr, nullptr, nullptr, nullptr, {}, nullptr, 7);
    TQPageMap map;
    map.setPaperSize(MakeSize(595, 842), false);
    TQTextFlowOwner beforeOwner(before);
    TQTextFlow first(before, map, beforeOwner);
    const TQPlannedPages previous = first.flowText(nullptr);
    const TQTextModel after(text, nullptr, nullptr, nullptr, nullptr, nullptr, {}, nullptr, 7);
    map.applyDemage(0, 0, 5);
    TQTextFlowOwner afterOwner(after);
    TQTextFlow second(after, map, afterOwner);
    second.reuse = {.previousPages = &previous, .demage = {.start = 0, .end = 0, .delta = 5}};
    std::map<std::uint64_t, PlacedLine> placed = placedLines(second.flowText(nullptr));
    EXPECT_GT(second.counters().linesReused(), 0u) << "the flow took lines of the plan before the edit";
    return placed;
}

bool fonts() { return bool(TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif"))); }

// Over every count of lines before it that brings the heading near a column's foot: with keep
// with next the heading stands in the column of the next paragraph's first line, flowed from
// nothing and over the plan of an edit before it; without it, some count leaves the heading alone
// at the foot (so the counts reach that case).
void expectHeadingsKeepWithTheirNextLine(const TQSectionStyle* section) {
    bool aloneWithoutKeep = false;
    for (int before = 30; before < 120; ++before) {
        SCOPED_TRACE(testing::Message() << before << " lines before the heading");
        const KeepText loose = headingAfter(before, 0, section);
        const std::map<std::uint64_t, PlacedLine> apart = flowed(*loose.text);
        ASSERT_TRUE(apart.count(loose.headingStart) && apart.count(loose.nextStart));
        const PlacedLine h = apart.at(loose.headingStart), n = apart.at(loose.nextStart);
        aloneWithoutKeep |= h.page != n.page || h.column != n.column;

        const KeepText kept = headingAfter(before, 2, section);
        for (const auto& together : {flowed(*kept.text), flowedAfterAnEdit(*kept.text)}) {
            ASSERT_TRUE(together.count(kept.headingStart) && together.count(kept.nextStart));
            EXPECT_EQ(together.at(kept.headingStart).page, together.at(kept.nextStart).page);
            EXPECT_EQ(together.at(kept.headingStart).column, together.at(kept.nextStart).column);
        }
    }
    EXPECT_TRUE(aloneWithoutKeep) << "no count put the heading at a column's foot";
}

TEST(TextFlowKeep, AHeadingKeptWithTheNextLinesGoesToTheNextPageWithThem) {
    if (!fonts()) GTEST_SKIP() << "DejaVu Serif is not installed";
    expectHeadingsKeepWithTheirNextLine(nullptr);
}

TEST(TextFlowKeep, AHeadingKeptWithTheNextLinesGoesToTheNextColumnWithThem) {
    if (!fonts()) GTEST_SKIP() << "DejaVu Serif is not installed";
    TQSectionStyle::Attributes attributes;
    attributes.columnCount = Number::withInt(2);
    attributes.balanceColumns = TQBool::no();  // the heading in the first column's foot
    const auto twoColumns = makeRef<TQSectionStyle>(QStringLiteral("Two"), QStringLiteral("TQSS-two"), attributes);
    expectHeadingsKeepWithTheirNextLine(twoColumns.get());
}

}  // namespace
}  // namespace kavrit
