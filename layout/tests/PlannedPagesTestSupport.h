/*
 * Builds planned layout by hand, so that tests can state heights, offsets and flags as plain
 * numbers instead of running a layout. Small makers feed larger ones: lines go into the columns of
 * a flachta, flachtas go into a page, and a page takes its margins from an attribute dictionary.
 * Offsets are the thread between them, since lines, columns and pages must agree on where their
 * text starts. The recorder and the document at the end take the place of a page's collaborators,
 * one by logging calls as strings and the other by answering null nearly everywhere.
 */
#pragma once
// Hand-made page plans: lines of a fixed height, table bands of a height, flachtas of columns
// filled with lines, pages with text, blank pages, floating pictures, a recording cross-reference
// map and a document that owns the plan.

#include "layout/TQPlannedPage.h"
#include "layout/TQTableLineStrike.h"

#include "strikes/TQCGStrike.h"

#include "shaping/TQFontManager.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineImage.h"
#include "model/content/tests/GraphicsTestSupport.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQSABounderies.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace kavrit::plannedtest {

// A line of a fixed line spacing (its height), with its flags, index in its paragraph,
// keep-with-next count and space after.
inline Ref<TQLineStrike> line(std::uint64_t offset, std::uint64_t length, double height, std::uint32_t flags = 0,
                              std::uint64_t indexInParagraph = 0, std::uint32_t keepWithNext = 0,
                              double spaceAfter = 0) {
    // The line has no words, so its height comes from the spacing number alone. The keep-with-next
    // count goes into the upper 16 bits of the keep options: a count of 2 is stored as 0x20000 and
    // leaves the lower half zero.
    auto l = makeRef<TQLineStrike>(TQLineStrikeSpec{.logicalRange = {offset, length},
                                                    .lineFlags = flags,
                                                    .lineSpacingMethod = 1,
                                                    .lineSpacingNumber = height,
                                                    .spaceAfter = spaceAfter,
                                                    .keepOptions = keepWithNext << 16});
    // The index is not part of the spec filled above, so it has to be set on the finished line
    // before a column sees it.
    l->setIndexInParagraph(indexInParagraph);
    return l;
}

// Answers with constants for every character: glyph 1, 10 wide. These match the glyph and the
// advance that tableBand writes into its run, so no installed font is needed.
class BandGlypher final : public TQGlypher {
public:
    // Empty metrics do no harm to a band's height, because tableBand puts the ascent and descent
    // on the run itself.
    TQFontMetrics metrics() const override { return {}; }
    double getGlyphWidth(std::uint16_t) const override { return 10; }
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    std::uint16_t getGlyphID(std::uint32_t) const override { return 1; }
    std::uint32_t glypherFlags(std::uint32_t* script) const override {
        // The script pointer is optional, so it is written only when the caller passed one.
        if (script) *script = 0;
        return 0;
    }
    bool isScaleable() const override { return false; }
};

// A table band of one character as high as given (ascent + descent), on a fixed line spacing.
inline Ref<TQTableLineStrike> tableBand(std::uint64_t offset, double height, TQTableBandPosition band, double step) {
    TQCGStrikeSpec run;
    run.glyphs.push_back({.glyph = 1, .characterCount = 1, .advance = 10});
    run.glypher = makeRef<BandGlypher>();
    // Ascent is the height less 5 and descent is 5, so the two add up to the wanted height: 20
    // becomes 15 + 5. A height under 5 would give a negative ascent.
    run.fontMetrics = {height - 5, 5, 0, 0, 0, 0};
    run.fontSize = 12;
    run.logicalRange = {offset, 1};
    // The run is moved into the strike, so every field has to be filled before this point. The
    // step is the line spacing of the band, apart from its natural height.
    return makeRef<TQTableLineStrike>(TQLineStrikeSpec{.words = {TQCGStrike::make(std::move(run))},
                                                       .logicalRange = {offset, 1},
                                                       .lineSpacingMethod = 1,
                                                       .lineSpacingNumber = step},
                                      band);
}

// Column count and balancing are written first and the extras last, so an extra with the same key
// replaces the value made from the parameters.
inline Ref<Dictionary> sectionAttributes(std::uint64_t columns, bool balance = false,
                                         std::initializer_list<std::pair<QString, ObjectRef>> extra = {}) {
    auto d = Dictionary::make();
    d->setObjectForKey(Number::withInt(std::int64_t(columns)), kColumnCountOverride);
    d->setObjectForKey(ObjectRef(balance ? TQBool::yes() : TQBool::no()), kBalanceColumnOverride);
    for (const auto& [key, value] : extra) d->setObjectForKey(value, key);
    return d;
}

// A flachta of columns side by side over a width of 300 (gutters 0) at the top of a page.
inline Ref<TQPlannedFlachta> flachta(std::uint64_t columns, double height, bool balance, double spaceAbove = 0,
                                     std::uint64_t nominalOffset = 0) {
    auto attributes = makeRef<TQEffectiveSectionAttributesConcrete>(*sectionAttributes(columns, balance));
    // The width here has to equal the width of the bounding rectangle below. Change both together,
    // or the columns are laid out for another width than the flachta has.
    attributes->adjustAndLimitForFrameWidth(300);
    auto f = makeRef<TQPlannedFlachta>(TQPlannedFlachtaSpec{.sectionAttributes = attributes,
                                                            .flippedBoundingRect = {{0, 0}, {300, height}},
                                                            .spaceAboveColumn = spaceAbove,
                                                            .isTopFlachta = true,
                                                            .isFirstOfSection = true});
    // This is the offset the flachta is given apart from its lines. Pass the offset of the first
    // line added later, as pageWithText does, so that both agree.
    f->setNominalLogicalOffset(nominalOffset);
    return f;
}

// counts[i] lines of 10 characters in column i, in text order from start; the last line of the
// column breakAfterColumn ends with a column break.
inline void fillColumns(TQPlannedFlachta& f, const std::vector<int>& counts, double lineHeight,
                        int breakAfterColumn = -1, std::uint64_t start = 0) {
    // The offset runs on across columns. Counts of {20, 4} from 0 put characters 0 to 199 in the
    // first column and 200 to 239 in the second.
    std::uint64_t offset = start;
    // There may be fewer counts than columns, and the columns left over stay empty. More counts
    // than columns would index past the end of the columns.
    for (std::size_t c = 0; c < counts.size(); ++c)
        for (int i = 0; i < counts[c]; ++i) {
            // Only the last line of the chosen column gets the flag. The default of -1 equals no
            // column index, and a column with a count of 0 gets no break because its loop never
            // runs.
            const std::uint32_t flags =
                int(c) == breakAfterColumn && i + 1 == counts[c] ? std::uint32_t(kTQLineEndsWithColumnBreak) : 0;
            // The flags are given twice, once inside the line and once to the column. Both have to
            // be the same, since pouring back later reads them from the line.
            f.columns()[c]->addLine(line(offset, 10, lineHeight, flags), offset, flags);
            offset += 10;
        }
}

// What the layout loop does while balancing: every stored line in text order, retried in the next
// column when refused.
inline void pourBack(TQPlannedFlachta& f, std::uint64_t start) {
    // A position is a text offset and a secondary number that tells apart lines standing at the
    // same offset.
    TQLineOffset at{start, 0};
    // The bound ends the loop even if the position stops moving forward. Normally the null line
    // below ends it first.
    for (int lines = 0; lines < 10000; ++lines) {
        const Ref<TQLineStrike> l = f.balancing_lineForOffset(at);
        if (!l) return;
        int tries = 0;
        // A refused line is offered again unchanged, and the flachta is expected to have moved on
        // to its next column. The assertion lets 99 refusals pass and then returns from this
        // function, which it can do only because the function returns void.
        while (!f.balancing_tryToPushLine(l, at.location, l->layoutLineFlags()))
            ASSERT_LT(++tries, 100) << "the last column must take every line";
        // A line with text moves the offset on, from 110 with 10 characters to 120, and resets the
        // secondary number. A line of length 0 raises the secondary number instead, otherwise the
        // same line would be fetched again and again.
        at = l->logicalLength() > 0 ? TQLineOffset{at.location + l->logicalLength(), 0}
                                    : TQLineOffset{at.location, l->secondaryOffset() + 1};
    }
}

// The default page style goes in first, so an override can replace even the style.
inline Ref<Dictionary> pageAttributes(std::initializer_list<std::pair<QString, ObjectRef>> overrides = {}) {
    auto d = Dictionary::make();
    d->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    for (const auto& [key, value] : overrides) d->setObjectForKey(value, key);
    return d;
}

// Switches on the odd header and footer with their heights, without texts. The extras are written
// last, which is how headerFooterText adds the texts and how a caller could replace a height.
inline Ref<Dictionary> hooterAttributes(double header, double footer,
                                        std::initializer_list<std::pair<QString, ObjectRef>> extra = {}) {
    Ref<Dictionary> d = pageAttributes({{kOddHeaderVisibleOverride, ObjectRef(TQBool::yes())},
                                        {kOddHeaderHeightOverride, TQFloat::floatWithNumber(header)},
                                        {kOddFooterVisibleOverride, ObjectRef(TQBool::yes())},
                                        {kOddFooterHeightOverride, TQFloat::floatWithNumber(footer)}});
    for (const auto& [key, value] : extra) d->setObjectForKey(value, key);
    return d;
}

// A picture 80 x 60 at (10, 20) on page index page of its range, of the wrap-around type, a
// cross-reference target when given one.
inline Ref<TQPlannedFloatingElement> floater(std::uint64_t page, const char* id, std::int32_t wrapType = 0,
                                             const QString& target = {}) {
    // The source picture is 8 x 6 and is scaled to 80 x 60, so the proportions stay the same.
    const auto data =
        makeRef<TQImageData>(graphicstest::encoded(graphicstest::picture(8, 6), "png"), QStringLiteral("png"));
    Ref<TQInlineImage> image = TQInlineImage::scalingInlineImage(data, MakeSize(80, 60), 0);
    // Type 0, the default, yields no wrap zone on the page, while type 1 does. The wrap zone test
    // relies on this difference.
    image->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(wrapType));
    if (!target.isEmpty()) image->setXRefTargetID(target);
    return makeRef<TQPlannedFloatingElement>(
        makeRef<TQFloatingElement>(image, QString::fromLatin1(id), page, MakePoint(10, 20)), nullptr);
}

// A US letter page (number 1, index 0) of the attributes and floating elements.
inline Ref<TQNewPageModel> pageModel(const Dictionary& attributes, TQPlannedFloatingElements floaters = {}) {
    // The margins and the page model both come from this one object, so they cannot disagree.
    auto effective = makeRef<TQEffectivePageAttributesConcrete>(attributes);
    auto p = makeRef<TQNewPageModel>(Rect{{0, 0}, {612, 792}}, effective->marginsAndOrientation()->pageMargins(), false,
                                     effective, std::move(floaters), 0, true);
    // The number counts from 1 while the index counts from 0. A test that needs a second page has
    // to set both, as neither follows from the other.
    p->setPageNumber(1);
    return p;
}
// Takes the reference that the attribute makers return. It is dereferenced at once, so it must not
// be null.
inline Ref<TQNewPageModel> pageModel(const Ref<Dictionary>& attributes, TQPlannedFloatingElements floaters = {}) {
    return pageModel(*attributes, std::move(floaters));
}

// A page whose one column holds one line of the length at the offset.
inline Ref<TQPlannedPage> pageWithText(std::uint64_t offset, std::uint64_t length, std::uint32_t flags = 0) {
    auto p = makeRef<TQPlannedPage>(pageModel(*pageAttributes()));
    // The flachta and its single line get the same offset, so the page starts where its text does.
    // One line of 12 fits easily in the 600.
    auto f = flachta(1, 600, false, 0, offset);
    f->columns()[0]->addLine(line(offset, length, 12, flags), offset, flags);
    p->addFlachta(f);
    return p;
}

// The default argument is evaluated anew on each call, so blank pages do not share a dictionary.
// The dummy flachta gives the page a place in the text although it holds no line.
inline Ref<TQPlannedPage> blankPage(std::uint64_t offset, const Ref<Dictionary>& attributes = pageAttributes()) {
    auto p = makeRef<TQPlannedPage>(pageModel(*attributes));
    p->addFlachta(TQPlannedFlachta::dummyFlachtaWithNominalLogicalOffset(offset));
    p->setIsBlank(true);
    return p;
}

// The cross-reference map's page calls and floating elements, in order.
class Recorder final : public TQXRefPageRecording {
public:
    // Tests compare this list as a whole, so both the wording of the strings and the order of the
    // calls are part of what they check.
    QStringList calls;
    void setCurrentPageNumberString(const QString& number, std::uint64_t index, bool isOdd) override {
        calls << QStringLiteral("page %1 %2 %3").arg(number).arg(index).arg(isOdd ? "odd" : "even");
    }
    void kambeaFloatingElement(const TQPlannedFloatingElement& element, std::uint64_t offset,
                               const TQDocumentPart& part) override {
        // The arguments are filled in one after the other, giving for example "floating FE-t@100
        // FE-t". An identification that itself contained %2 or %3 would be filled in by the later
        // arguments.
        calls << QStringLiteral("floating %1@%2 %3")
                     .arg(element.elementModel().identification())
                     .arg(offset)
                     .arg(part.uniqueID());
    }
    void kambeaReferenceRendering(const TQReferenceRendering&, std::uint64_t offset) override {
        calls << QStringLiteral("reference@%1").arg(offset);
    }
    void kambeaBookmark(const TQGlypher&, std::uint64_t offset) override {
        calls << QStringLiteral("bookmark@%1").arg(offset);
    }
    void kambeaAutotitle(const TQAutotitleStrikeContainer&, std::uint64_t offset) override {
        calls << QStringLiteral("autotitle@%1").arg(offset);
    }
    void kambeaInline(const TQXRefTargetRendering&, std::uint64_t offset) override {
        calls << QStringLiteral("inline@%1").arg(offset);
    }
    void kambeaWrappableInline(const TQXRefTargetRendering&, std::uint64_t offset) override {
        calls << QStringLiteral("wrappable@%1").arg(offset);
    }
};

// The document that owns a plan: a page count and nothing else.
class Document final : public TQPlannedPageOwner {
public:
    const TQTextVariableProvider* variableProvider() const override { return nullptr; }
    const TQLayoutProcessOwner* layoutProcessOwner() const override { return nullptr; }
    // The count matches the two pages that the drawing test plans.
    std::uint64_t lastFlowPageCount() const override { return 2; }
    TQAutotitleResolver* autotitleResolver() const override { return nullptr; }
    TQAutotitleHooterResolver* autotitleHooterResolver() const override { return nullptr; }
    const TQNoteStreamContainer* noteStreamContainer() const override { return nullptr; }
    const TQXReferenceResolver* xrefResolver() const override { return nullptr; }
};

// Headers and footers need DejaVu Serif (fonts-dejavu-core).
class PlannedPageHooters : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookup goes by PostScript name, while the text below asks for the family and face.
        // Skipping in SetUp keeps the test body from running at all.
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
            GTEST_SKIP() << "DejaVu Serif is not installed";
    }
    static Ref<AttributedString> text(const QString& s) {
        auto a = Dictionary::make();
        a->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                               QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 10, TQColorValue::blackColor()),
                           kCharacterStyleKey);
        a->setObjectForKey(TQParagraphStyle::make(QStringLiteral("h"), QStringLiteral("TQPS-h"), {}, nullptr),
                           xml_paragraph_style);
        a->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        // One dictionary covers the whole string, including the end-of-text character appended to
        // it, so that character carries the same styles as the text.
        return makeRef<AttributedString>(s + QChar(char16_t(TQEndOfTextCharacter)), a);
    }
    // A header 40 and a footer 30 high with their texts.
    static Ref<Dictionary> headerFooterText() {
        // The heights are fixed by the page and do not follow from the text. The drawing test
        // expects the header box to be 40 high although its text is set at size 10.
        return hooterAttributes(
            40, 30,
            {{kOddHeaderTextOverride, text(QStringLiteral("Header of the plan"))},
             {kOddFooterTextOverride, text(QStringLiteral("Page ") + QChar(TQPageNumberCharacter))}});
    }
};

}  // namespace kavrit::plannedtest
