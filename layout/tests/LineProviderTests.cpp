// The line provider and the single-frame engine over text in DejaVu Serif (fonts-dejavu-core).

#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQLayoutRenderingFactory.h"
#include "layout/TQLineProvider.h"
#include "layout/TQNoteState.h"
#include "layout/TQSimpleGlyphers.h"
#include "layout/TQSingleFrameLayoutEngine.h"
#include "layout/TQTableLineStrike.h"
#include "layout/TQWrappableInlines.h"
#include "layout/hyphenation/TQHyphenationManager.h"

#include "strikes/TQCGStrike.h"

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQReference.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include "platform/foundation/Hook.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace kavrit {
namespace {

// Seventy-six characters, so with its break or end character a paragraph of it covers 77 offsets.
// It needs several lines at the frame widths of 150 and 300 used below, which the tests about line
// breaks, segments and cached lines depend on.
const QString kLong = QStringLiteral("The quick brown fox jumps over the lazy dog and runs far away into the woods");

// A glypher of a fixed width for glyph 1 and every other glyph.
class WidthGlypher : public TQGlypher {
public:
    explicit WidthGlypher(double width) : width_(width) {}
    TQFontMetrics metrics() const override { return {12, 9, 3, 0, 0, 0}; }
    double getGlyphWidth(std::uint16_t) const override { return width_; }
    // Leaves the records as they come, so a position set by the caller is not touched by this
    // glypher.
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    std::uint16_t getGlyphID(std::uint32_t) const override { return 1; }
    std::uint32_t glypherFlags(std::uint32_t*) const override { return 0; }
    bool isScaleable() const override { return false; }

private:
    double width_;
};

// The width is 0, so the anchor character takes no room in the line itself. The text moves aside
// only through the wrapping zones made for the object that wrappableGraphicObject hands out.
class WrappableGlypher final : public WidthGlypher, public TQWrapableInlineGraphicObjectGlypher {
public:
    explicit WrappableGlypher(const TQGraphicObject& object) : WidthGlypher(0), object_(&object) {}
    const TQGraphicObject* wrappableGraphicObject() const override { return object_.get(); }

private:
    // A counted reference, so the object lives at least as long as the glypher that points the
    // engine to it.
    Ref<const TQGraphicObject> object_;
};

// The layout's glyphers plus wrappable graphic objects, as the render tree's factory will.
class WrappingFactory final : public TQInlineGlypherFactory {
public:
    Ref<const TQGlypher> makeStringGlyphGlypher(const TQEffectiveCharacterAttributes& a, const QString& s,
                                                std::int32_t d, bool on, bool print) const override {
        // Goes straight to the layout's own factory. Asking through factoryHook would come back
        // here without end, because the hook points to this object while the test runs.
        return TQLayoutInlineGlypherFactory::shared().makeStringGlyphGlypher(a, s, d, on, print);
    }
    Ref<const TQGlypher> makeWrappableInlineGraphicObjectGlypher(const TQGraphicObject& object, const TQFontMetrics&,
                                                                 const Ref<const TQXRefKimboaInfo>&,
                                                                 const TQInnerTextRequest&) const override {
        // The metrics, the reference info and the text request play no part: the glypher depends
        // on the object alone.
        return makeRef<WrappableGlypher>(object);
    }
};

// Stands in for table layout: a table becomes one glyph as wide as the frame it was asked for. The
// request's width and the number of requests are kept, so a test can check what the provider
// passed on.
class TableFactory final : public TQLayoutRenderingFactory {
public:
    Ref<const TQGlypher> makeTableRendering(const TQTable&, const TQTableRenderingRequest& request) const override {
        ++calls;
        lastWidth = request.frameWidth;
        return makeRef<WidthGlypher>(request.frameWidth);
    }
    // Mutable because makeTableRendering is const in the interface, yet has to record each call.
    mutable int calls = 0;
    mutable double lastWidth = 0;
};

class Cache final : public TQLineCache {
public:
    Ref<TQLineStrike> getLineAtOffset(TQLineOffset offset) override {
        // Looked up by text location alone, then checked for the secondary offset. With a line {0,
        // 0} stored, a request for {0, 1} finds the entry at 0, sees the other secondary offset
        // and counts as a miss, which is reported as null.
        const auto it = lines.find(offset.location);
        return it == lines.end() || it->second->secondaryOffset() != offset.secondaryOffset ? nullptr : it->second;
    }
    // Keyed by a line's logical offset, so there is one line for a location and a second one
    // stored there replaces the first. The map's order is also text order.
    std::map<std::uint64_t, Ref<TQLineStrike>> lines;
};

// Plays a resolver for which the number in one line has changed. Only the line that begins exactly
// at changedAt is reported; a line that merely contains that offset is not.
class Renumbering final : public TQAutotitleResolver {
public:
    Ref<const AttributedString> getStringForAutotitle(const TQAutotitle&, const Dictionary&, TQAutotitlePlace,
                                                      const TQTextVariableProvider*, Range*, ObjectRef*,
                                                      char16_t) override {
        return makeRef<AttributedString>();
    }
    bool shouldRecalculateLine(Range lineRange) override { return lineRange.location == changedAt; }
    // The largest 64-bit value, an offset where no line starts, so nothing needs recalculating
    // until a test sets another one.
    std::uint64_t changedAt = ~std::uint64_t(0);
};

class LineProvider : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test meets the unset
        // characterStyle_ that this early return leaves behind.
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
            GTEST_SKIP() << "DejaVu Serif is not installed";
        characterStyle_ = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    }

    // Gives what a paragraph needs to be laid out: a character style, a paragraph style and a
    // left-to-right direction. styleAttributes override the paragraph style's values; left out, a
    // null pointer is passed and the style has no values of its own. The dictionary is new on each
    // call, so a test may change it.
    Ref<Dictionary> attributes(const Ref<Dictionary>& styleAttributes = {}) const {
        const Ref<TQParagraphStyle> style =
            TQParagraphStyle::make(QStringLiteral("test"), QStringLiteral("TQPS-test"), {}, styleAttributes.get());
        Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(characterStyle_, kCharacterStyleKey);
        d->setObjectForKey(style, xml_paragraph_style);
        d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        return d;
    }
    // The paragraphs with their breaks, the last with the end of text.
    Ref<AttributedString> text(const QStringList& paragraphs, const Ref<Dictionary>& styleAttributes = {}) const {
        auto t = makeRef<AttributedString>();
        const Ref<Dictionary> a = attributes(styleAttributes);
        // A break follows each paragraph but the last, which gets the end-of-text character, so
        // each paragraph is one longer than its string. For kLong, "Short." and kLong the text has
        // 77 + 7 + 77 = 161 characters. Tests that compute offsets rely on this.
        for (qsizetype i = 0; i < paragraphs.size(); ++i)
            t->appendAttributedString(AttributedString(
                paragraphs[i] + QChar(i + 1 < paragraphs.size() ? u'\r' : char16_t(TQEndOfTextCharacter)), a));
        return t;
    }

    Ref<TQCharacterStyle> characterStyle_;
};

TEST_F(LineProvider, StacksLinesShapingEachParagraphOnce) {
    const Ref<AttributedString> t = text({kLong, QStringLiteral("Short."), kLong});
    TQLineProviderImp provider({.text = t});
    // The engine drives the provider: it passes on the width of 150 and asks for one line after
    // another until the text is used up. The provider must therefore outlive the engine, which
    // holds its address.
    TQSingleFrameLayoutEngine engine(150, &provider, nullptr);
    engine.runLayout(nullptr);
    // One shaping for each of the three paragraphs, however many lines they break into: later
    // lines of a paragraph use the glyphs of its first request.
    EXPECT_EQ(provider.counters().paragraphsShaped, 3u);
    // Equal counts mean that no line was built and then thrown away, which holds here because
    // nothing has to be wrapped around.
    EXPECT_EQ(provider.counters().linesBuilt, engine.lines().size());
    ASSERT_GT(engine.lines().size(), 4u);
    double sum = 0;
    std::uint64_t offset = 0;
    for (const auto& line : engine.lines()) {
        // The lines must join without gap or overlap: each starts where the lengths of those
        // before it add up to. After the loop the sum is the whole text, 161 characters, breaks
        // included.
        EXPECT_EQ(line->logicalOffset(), offset);
        offset += line->logicalLength();
        sum += line->lineHeight();
    }
    EXPECT_EQ(offset, t->length());
    EXPECT_DOUBLE_EQ(engine.verticalAdvance(), sum);
    EXPECT_DOUBLE_EQ(engine.frameHeight(), sum);
    // The first paragraph is only a part of the frame, so its height stays below the sum of all
    // lines.
    EXPECT_LT(engine.firstParagraphHeight(), sum);
    // The index counts from 0 within the paragraph. The second line has index 1 because kLong does
    // not fit on one line of 150.
    EXPECT_EQ(engine.lines()[1]->layoutLineIndexInParagraph(), 1u);
    EXPECT_EQ(engine.buildLineChunks().size(), engine.lines().size()) << "without inlines a line is a chunk";
    // Taken before buildFrameStrike, which moves the lines into the cluster; afterwards
    // engine.lines() is empty and could not tell how many there were.
    const std::size_t count = engine.lines().size();
    const Ref<TQVerticalStrikeCluster> cluster = engine.buildFrameStrike();
    ASSERT_TRUE(cluster);
    EXPECT_EQ(cluster->logicalLength(), t->length());
    EXPECT_EQ(cluster->strikes().size(), count);
    EXPECT_TRUE(engine.lines().empty()) << "the cluster took the lines";
}

TEST_F(LineProvider, FrameHeightsAndWidthZero) {
    // Without text there is no line, so the height is exactly 0 and not that of one empty line.
    EXPECT_DOUBLE_EQ(TQSingleFrameLayoutEngine::frameHeightForText(makeRef<AttributedString>(), 100), 0);
    const Ref<AttributedString> one = text({QStringLiteral("One line")});
    TQLineProviderImp provider({.text = one});
    TQSingleFrameLayoutEngine engine(0, &provider, nullptr);
    // A width of 0 stands for no limit, not for an empty frame: it is replaced by this huge finite
    // number and the engine goes into single-line mode.
    EXPECT_EQ(engine.frameWidth(), 3.4028234663852886e38);
    EXPECT_TRUE(engine.singleLineMode());
    engine.runLayout(nullptr);
    ASSERT_EQ(engine.lines().size(), 1u);
    EXPECT_DOUBLE_EQ(engine.lines()[0]->slop(), 0) << "no slop, only the start margin (0)";
    // The text is a single paragraph on a single line, so the first paragraph's height and the
    // whole advance are the same.
    EXPECT_DOUBLE_EQ(engine.firstParagraphHeight(), engine.verticalAdvance());
    // The static helper runs a layout of its own. At 500 the text still fits on one line, so its
    // height must match that of the unlimited frame.
    EXPECT_DOUBLE_EQ(TQSingleFrameLayoutEngine::frameHeightForText(one, 500), engine.lines()[0]->lineHeight());
    const Ref<AttributedString> longText = text({kLong + QStringLiteral(" ") + kLong});
    TQLineProviderImp wide({.text = longText});
    // A negative width is unlimited as well: the 154 characters of this paragraph stay on one
    // line.
    TQSingleFrameLayoutEngine unlimited(-1, &wide, nullptr);
    unlimited.runLayout(nullptr);
    EXPECT_EQ(unlimited.lines().size(), 1u) << "no line breaks for want of width";
}

TEST_F(LineProvider, SkipLinesAndSecondaryOffsets) {
    auto style = Dictionary::make();
    style->setObjectForKey(makeRef<TQLineSpacing>(1, 14.0), xml_line_spacing);
    const Ref<AttributedString> t = text({QStringLiteral("Text")}, style);
    TQLineProviderImp provider({.text = t});
    // This test takes the engine's place and must keep its order: start the provider, set the
    // column width, then ask for lines, passing the line before as the third argument.
    provider.lineProviderStart();
    provider.setColumnWidth(200);
    // Zones without any segment leave no room for text, only a height of 30 to get past. A line
    // asked for in them is a skip line, which has height but takes no characters.
    const auto skip = makeRef<TQLineWrappingZones>(nullptr, 0, 30, false);
    const Ref<TQLineStrike> first = provider.lineForOffset(0, nullptr, nullptr, skip, nullptr, false, nullptr);
    EXPECT_EQ(first->logicalLength(), 0u);
    // The line spacing of the style is 14, and 30 / 14 is a little over 2, so the skip takes 3
    // lines: 3 * 14 = 42. The text below therefore stays on the paragraph's grid of lines.
    EXPECT_DOUBLE_EQ(first->calcLineHeight(false, 0, false), 42) << "30 raised to whole lines of 14";
    const Ref<TQLineStrike> second = provider.lineForOffset(0, nullptr, first.get(), skip, nullptr, false, nullptr);
    // Skip lines use up no text, so several lines share location 0. The secondary offset, one more
    // than that of the previous line passed in, tells them apart: 0, 1, 2 and then 3 for the line
    // with the text.
    EXPECT_EQ(second->lineOffset(), (TQLineOffset{0, 1}));
    const Ref<TQLineStrike> third = provider.lineForOffset(0, nullptr, second.get(), skip, nullptr, false, nullptr);
    EXPECT_EQ(third->lineOffset(), (TQLineOffset{0, 2}));
    std::uint32_t flags = 0;
    // Without zones the text can be set. The line keeps counting from the third skip line and
    // takes "Text" and the end character, 5 characters in all.
    const Ref<TQLineStrike> line = provider.lineForOffset(0, nullptr, third.get(), nullptr, nullptr, false, &flags);
    EXPECT_EQ(line->lineOffset(), (TQLineOffset{0, 3}));
    EXPECT_EQ(line->logicalLength(), t->length());
    EXPECT_EQ(flags, line->layoutLineFlags());
    // Four requests at the same offset, but one shaping: the skip lines and the text line share
    // the paragraph's glyphs.
    EXPECT_EQ(provider.counters().paragraphsShaped, 1u);
}

TEST_F(LineProvider, SegmentsBetweenZones) {
    const Ref<AttributedString> t = text({kLong});
    TQLineProviderImp provider({.text = t});
    provider.lineProviderStart();
    provider.setColumnWidth(300);
    // Location and length of each range: text may stand from 0 to 100 and from 200 to 300. The gap
    // between them leaves 200 of the 300 points, which makes the line shorter than an unbroken
    // one.
    const TQFloatRange segments[] = {{0, 100}, {200, 100}};
    const auto zones = makeRef<TQLineWrappingZones>(segments, 2, 0, false);
    const Ref<TQLineStrike> split = provider.lineForOffset(0, nullptr, nullptr, zones, nullptr, false, nullptr);
    // The comparison line comes from a provider of its own, so that nothing kept from the first
    // request can influence it.
    const Ref<TQLineStrike> whole = [&] {
        TQLineProviderImp other({.text = t});
        other.lineProviderStart();
        other.setColumnWidth(300);
        return other.lineForOffset(0, nullptr, nullptr, nullptr, nullptr, false, nullptr);
    }();
    EXPECT_GT(split->logicalLength(), 0u);
    EXPECT_LT(split->logicalLength(), whole->logicalLength()) << "two segments of 100 hold less than 300";
    // The very same object, not an equal copy: the line keeps the zones it was set in.
    EXPECT_EQ(split->wrappingZones().get(), zones.get());
}

TEST_F(LineProvider, TableCharacterStartsALine) {
    TableFactory factory;
    // The factory is declared before the hook that points to it, so it is destroyed after the hook
    // has gone. The other tests that install a factory keep the same order.
    ScopedHook<const TQLayoutRenderingFactory*> installed(TQLayoutRenderingFactory::factoryHook(), &factory);
    const auto cell = makeRef<TQTableCell>(TQGridRectMake(0, 0, 1, 1), text({QStringLiteral("cell")}));
    const auto table = makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{cell},
                                        *TQTableGrid::gridWithTotalWidth(100, 1, false), 0, 0, 7);
    const Ref<AttributedString> t = text({QStringLiteral("abc") + QChar(TQTableCharacter) + QStringLiteral("def")});
    // The table hangs on its placeholder character, which follows "abc" and so stands at offset 3.
    // A range that misses this character would leave the placeholder without a table.
    t->addAttributeValueRange(kInlineTableKey, table, {3, 1});
    TQLineProviderImp provider({.text = t});
    TQSingleFrameLayoutEngine engine(300, &provider, nullptr);
    engine.runLayout(nullptr);
    ASSERT_GE(engine.lines().size(), 2u);
    // Although 300 points have room for more, the first line stops at 3 characters. The table then
    // opens the second line at offset 3 with the whole frame width to itself, which is why the
    // factory sees 300.
    EXPECT_EQ(engine.lines()[0]->logicalLength(), 3u) << "the line ends before the table";
    EXPECT_EQ(engine.lines()[1]->logicalOffset(), 3u);
    EXPECT_TRUE(engine.lines()[1]->isTableLineStrike());
    EXPECT_GE(factory.calls, 1);
    EXPECT_DOUBLE_EQ(factory.lastWidth, 300);
}

TEST_F(LineProvider, AFrameNarrowerThanItsGlyphsSetsEveryCharacterOnLinesOfTheirOwn) {
    // In a frame of 10 points: "M" alone overfills a line; the next starts at the soft hyphen, whose
    // hyphen would fit, takes "a" and cannot take "t". The hyphen at the line's start breaks nothing,
    // so the line keeps what it holds.
    const Ref<AttributedString> t = text({QStringLiteral("M\u00ADat Ma\u00ADt")});
    TQLineProviderImp provider({.text = t});
    TQSingleFrameLayoutEngine engine(10, &provider, nullptr);
    engine.runLayout(nullptr);
    std::uint64_t offset = 0;
    for (const auto& line : engine.lines()) {
        // Progress is the point here: an empty line would leave the offset where it is, and the
        // engine would ask for the same place again. With at least one character on each line, the
        // ten characters need ten lines at most.
        EXPECT_GT(line->logicalLength(), 0u) << "at " << offset;
        offset += line->logicalLength();
    }
    EXPECT_EQ(offset, t->length());
    EXPECT_LE(engine.lines().size(), t->length());
    ASSERT_GE(engine.lines().size(), 2u);
    EXPECT_EQ(engine.lines()[1]->logicalOffset(), 1u);
    // Offsets 1 and 2, so the following line has to begin with the "t" at offset 3.
    EXPECT_EQ(engine.lines()[1]->logicalLength(), 2u) << "the soft hyphen and a";
}

TEST_F(LineProvider, CachedLinesAndWhatRebuildsThem) {
    const Ref<AttributedString> t = text({kLong, kLong});
    Cache cache;
    {
        // The first run has no cache and builds everything. Its lines are then stored by offset
        // and outlive both provider and engine, since the cache holds references to them.
        TQLineProviderImp first({.text = t});
        TQSingleFrameLayoutEngine engine(150, &first, nullptr);
        engine.runLayout(nullptr);
        for (const auto& line : engine.lines()) cache.lines[line->logicalOffset()] = line;
    }
    std::uint64_t firstParagraphLines = 0;
    // The first paragraph's characters have the offsets 0 to 75 and its break 76; the second
    // paragraph starts at 77. Comparing with kLong.size() therefore counts the lines of the first
    // paragraph alone.
    for (const auto& [offset, line] : cache.lines)
        if (offset < std::uint64_t(kLong.size())) ++firstParagraphLines;

    Renumbering resolver;
    {
        // With the same text and width, and no number changed, all lines come from the cache. The
        // provider then does not even shape the paragraphs, which is the saving the cache is for.
        TQLineProviderImp again({.text = t, .lineCache = &cache, .autotitleResolver = &resolver});
        TQSingleFrameLayoutEngine engine(150, &again, nullptr);
        engine.runLayout(nullptr);
        EXPECT_EQ(again.counters().linesBuilt, 0u);
        EXPECT_EQ(again.counters().paragraphsShaped, 0u);
    }
    // Offset 0 marks just the first line as changed. A new number may have another width and move
    // the breaks after it, so the remaining lines of that paragraph cannot be reused; the second
    // paragraph starts afresh and can.
    resolver.changedAt = 0;
    // A fresh provider, because the counters compared below must cover this run alone.
    TQLineProviderImp renumbered({.text = t, .lineCache = &cache, .autotitleResolver = &resolver});
    TQSingleFrameLayoutEngine engine(150, &renumbered, nullptr);
    engine.runLayout(nullptr);
    EXPECT_EQ(renumbered.counters().linesBuilt, firstParagraphLines) << "the rest of the paragraph is rebuilt too";
    EXPECT_EQ(renumbered.counters().linesFromCache, cache.lines.size() - firstParagraphLines);

    // A cached line whose note would get another number is rebuilt; the note state stays.
    const Ref<TQNoteStream> stream =
        makeRef<TQNoteStream>(QStringLiteral("Footnotes"), TQNoteStream::uniqueIdentification(), nullptr, QString(), 1);
    const Ref<TQNote> note = makeRef<TQNote>(AttributedString(QStringLiteral("\x03")), stream);
    Cache noted;
    // A hand-made cached line that covers the whole text and shows its note with the number 3. The
    // provider can reuse it only if the note would get the number 3 again at this point.
    noted.lines[0] = makeRef<TQLineStrike>(TQLineStrikeSpec{
        .logicalRange = {0, t->length()},
        .lineNotes = {makeRef<TQNoteSymbolGlypher>(note, 3, *attributes(), 0, TQStringGlyphFrames{})}});
    // The stream stands at 2 here, so the note would not be numbered 3 and the provider has to
    // build another line. The same record with 3 makes the cached line valid again.
    TQNoteState state({{stream.get(), 2, 2, 0}});
    TQLineProviderImp provider({.text = t, .lineCache = &noted});
    provider.lineProviderStart();
    provider.setColumnWidth(150);
    const Ref<TQLineStrike> line = provider.lineForOffset(0, &state, nullptr, nullptr, nullptr, false, nullptr);
    EXPECT_NE(line.get(), noted.lines[0].get());
    // Asking for a line does not advance the numbering, whether the line was built or found: the
    // record still says 2 here and 3 in the matching case.
    EXPECT_EQ(state.records()[0].currentNumber, 2u);
    TQNoteState matching({{stream.get(), 3, 3, 0}});
    EXPECT_EQ(provider.lineForOffset(0, &matching, nullptr, nullptr, nullptr, true, nullptr).get(),
              noted.lines[0].get());
    EXPECT_EQ(matching.records()[0].currentNumber, 3u);

    // The two options exclude each other, and the constructor refuses the pair at once instead of
    // letting a layout start with it.
    EXPECT_THROW(TQLineProviderImp({.text = t, .lineCache = &cache, .resolveNotesPerParagraph = true}), Exception);
}

TEST_F(LineProvider, LinesShowingAPageNumberAreNeverTakenFromTheCache) {
    // A refused cache line of a table paragraph is built anew, and building it needs a table
    // rendering; this factory supplies one.
    TableFactory factory;
    ScopedHook<const TQLayoutRenderingFactory*> installed(TQLayoutRenderingFactory::factoryHook(), &factory);
    const QString number{QChar(TQPageNumberCharacter)};
    struct Case {
        const char* name;
        QString paragraph;
        QString cell;  // a table at the paragraph's start when not null
        // Whether the provider should hand back the cached line itself.
        bool reused;
    };
    const Case cases[] = {
        {"plain text", QStringLiteral("plain"), QString(), true},
        {"page number", QStringLiteral("page ") + number, QString(), false},
        {"table without one", QString(QChar(TQTableCharacter)), QStringLiteral("cell"), true},
        {"table cell with one", QString(QChar(TQTableCharacter)), QStringLiteral("page ") + number, false},
    };
    for (const Case& c : cases) {
        const Ref<AttributedString> t = text({c.paragraph});
        // A null string means no table, which differs from an empty one. The table is attached to
        // the placeholder at offset 0, the paragraph's only character before its end.
        if (!c.cell.isNull()) {
            const auto cell = makeRef<TQTableCell>(TQGridRectMake(0, 0, 1, 1), text({c.cell}));
            t->addAttributeValueRange(kInlineTableKey,
                                      makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{cell},
                                                       *TQTableGrid::gridWithTotalWidth(100, 1, false), 0, 0, 7),
                                      {0, 1});
        }
        Cache cache;
        // The cached line has a range and nothing else, so it gives no hint of a page number. The
        // provider must find one by looking at the text and, for a table, into its cells.
        cache.lines[0] = makeRef<TQLineStrike>(TQLineStrikeSpec{.logicalRange = {0, t->length()}});
        TQLineProviderImp provider({.text = t, .lineCache = &cache});
        provider.lineProviderStart();
        provider.setColumnWidth(300);
        const Ref<TQLineStrike> line = provider.lineForOffset(0, nullptr, nullptr, nullptr, nullptr, false, nullptr);
        // Compares addresses: a line built anew is another object, even if it looks the same.
        // Expected and actual are both yes or no, so one line checks reuse as well as refusal.
        EXPECT_EQ(line.get() == cache.lines[0].get(), c.reused) << c.name;
    }
}

TEST_F(LineProvider, HyphenationZoneAndLimit) {
    QString name;
    // The style names a dictionary by its title, but the title is not known here, so it is found
    // through the file name of its patterns. Without a match the name stays empty and the test is
    // skipped.
    for (const TQHyphenationSeed& seed : TQHyphenationManager::defaultSeeds())
        if (QFileInfo(seed.sourcePath).completeBaseName() == QStringLiteral("hyph_en_US")) name = seed.title;
    if (name.isEmpty() || !TQHyphenationManager::sharedManager().hyphenationDictionaryWithName(name))
        GTEST_SKIP() << "no American English patterns";
    const QString words = QStringLiteral(
        "Extraordinarily international understanding characterises representational organisations "
        "internationally, notwithstanding incomprehensibility and counterrevolutionary institutionalisation");
    // Lays out the same words at a width of 120 with the given zone and limit, and returns one
    // index per line. The index is 0 for a line that does not end in a hyphenation.
    const auto hyphenatedLines = [&](double zone, std::int64_t limit) {
        auto style = Dictionary::make();
        style->setObjectForKey(ObjectRef(TQBool::yes()), xml_hyphenate);
        style->setObjectForKey(String::with(name), xml_hyphenation_dictionary_name);
        style->setObjectForKey(TQFloat::floatWithNumber(zone), xml_hyphenation_zone);
        style->setObjectForKey(Number::withInt(limit), xml_hyphenation_limit);
        TQLineProviderImp provider({.text = text({words}, style)});
        TQSingleFrameLayoutEngine engine(120, &provider, nullptr);
        engine.runLayout(nullptr);
        std::vector<std::uint8_t> indexes;
        for (const auto& line : engine.lines()) indexes.push_back(line->hyphenationLimitIndex());
        return indexes;
    };
    const auto hyphenated = [](const std::vector<std::uint8_t>& indexes) {
        return std::count_if(indexes.begin(), indexes.end(), [](std::uint8_t i) { return i > 0; });
    };
    // The control case: with no zone and a high limit there are hyphenated lines. Without it, the
    // zeros expected below could just as well come from a dictionary that never hyphenates.
    EXPECT_NE(hyphenated(hyphenatedLines(0, 255)), 0);
    EXPECT_EQ(hyphenated(hyphenatedLines(0, 0)), 0) << "a limit of 0 hyphenates no line";
    // A line is hyphenated only if the room left at its end exceeds the zone. In a frame of 120
    // points no line can have more than 1000 left.
    const std::vector<std::uint8_t> zoned = hyphenatedLines(1000, 255);
    EXPECT_EQ(hyphenated(zoned), 0) << "no line has more room than the zone";
    // The index counts hyphenated lines in a row, so a second one directly after the first would
    // show 2. With a limit of 1 it must go back to 0 first.
    for (std::uint8_t index : hyphenatedLines(0, 1)) EXPECT_LE(index, 1) << "never two hyphenated lines in a row";
}

// One line against another: ranges, flags, measures and every word's glyphs; an inline element's
// piece by its own line.
void expectSameLine(const TQLineStrike& a, const TQLineStrike& b) {
    {
        EXPECT_EQ(a.logicalOffset(), b.logicalOffset());
        EXPECT_EQ(a.logicalLength(), b.logicalLength());
        EXPECT_EQ(a.layoutLineFlags(), b.layoutLineFlags());
        EXPECT_EQ(a.hyphenationLimitIndex(), b.hyphenationLimitIndex());
        // Exact equality, here and for the advances below, although these are floating-point
        // values: both ways of shaping must lead to the same arithmetic, not just to lines that
        // look alike.
        EXPECT_EQ(a.slop(), b.slop());
        // Stops this call when the counts differ, since the loop indexes both lists with the same
        // number. The same holds for the glyph counts further down.
        ASSERT_EQ(a.strikes().size(), b.strikes().size());
        for (std::size_t w = 0; w < a.strikes().size(); ++w) {
            const auto* wa = objectCast<const TQCGStrike>(a.strikes()[w].get());
            const auto* wb = objectCast<const TQCGStrike>(b.strikes()[w].get());
            // Either both are glyph strikes or neither is. If neither, only their presence at the
            // same place is compared and the loop goes on.
            ASSERT_EQ(!wa, !wb);
            if (!wa) continue;
            EXPECT_EQ(wa->text(), wb->text());
            const auto* sa = dynamic_cast<const TQInlineTextSegmentGlypher*>(&wa->glypher());
            const auto* sb = dynamic_cast<const TQInlineTextSegmentGlypher*>(&wb->glypher());
            ASSERT_EQ(!sa, !sb);
            // An inline element's glypher belongs to one layout, so two providers have different
            // objects for it and comparing addresses would fail. Its offset, advance and inner
            // line are compared instead, the line through this same function, which also covers
            // elements nested in elements.
            if (sa) {
                SCOPED_TRACE("inline element's piece");
                EXPECT_EQ(sa->offsetInModel(), sb->offsetInModel());
                EXPECT_EQ(sa->glyphAdvance(), sb->glyphAdvance());
                expectSameLine(sa->strike(), sb->strike());
            } else {
                // Other glyphers are shared between providers, so the same font and size must give
                // the same object.
                EXPECT_EQ(&wa->glypher(), &wb->glypher());
            }
            EXPECT_EQ(wa->dirLevel(), wb->dirLevel());
            ASSERT_EQ(wa->glyphs().size(), wb->glyphs().size());
            for (std::size_t g = 0; g < wa->glyphs().size(); ++g) {
                const TQStrikeGlyph& x = wa->glyphs()[g];
                const TQStrikeGlyph& y = wb->glyphs()[g];
                EXPECT_EQ(x.glyph, y.glyph);
                EXPECT_EQ(x.characterCount, y.characterCount);
                EXPECT_EQ(x.isPartial, y.isPartial);
                EXPECT_EQ(x.advance, y.advance);
                EXPECT_EQ(wa->glyphShift(g), wb->glyphShift(g));
            }
        }
    }
}

// The lines of one provider against another's.
void expectSameLines(const std::vector<Ref<TQLineStrike>>& lines, const std::vector<Ref<TQLineStrike>>& expected) {
    // Checked first, because the loop reads both vectors with one index. A different number of
    // lines also means a different break somewhere, which makes a comparison line by line
    // pointless.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i << " at " << expected[i]->logicalOffset());
        expectSameLine(*lines[i], *expected[i]);
    }
}

TEST_F(LineProvider, LongParagraphInPiecesSetsTheLinesOfTheWholeOne) {
    QString hyphenation;
    for (const TQHyphenationSeed& seed : TQHyphenationManager::defaultSeeds())
        if (QFileInfo(seed.sourcePath).completeBaseName() == QStringLiteral("hyph_en_US")) hyphenation = seed.title;
    // Without usable patterns the name is cleared rather than the test skipped: just the rows with
    // hyphenate set are passed over in the loop, and the others still run.
    if (!hyphenation.isEmpty() && !TQHyphenationManager::sharedManager().hyphenationDictionaryWithName(hyphenation))
        hyphenation.clear();
    // These are 69 characters with kerning pairs and letters that may form ligatures, where a cut
    // in the wrong place would change glyphs or advances. Repeated 40 times they make 2760
    // characters.
    const QString words = QStringLiteral("Extraordinarily AVATAR office To internationally, Wave understanding ");
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD 12 ");
    const struct {
        const char* name;
        QString text;
        std::int32_t alignment;
        bool hyphenate;
        // A lower bound for the pieces at either length. 2760 characters fill nine pieces of 300
        // and part of a tenth, hence 9; the unbroken word has 15 * 200 = 3000, hence 10. A 0
        // demands nothing, for paragraphs that may be shaped whole.
        std::uint64_t leastPieces;
        bool rightToLeft = false;
    } cases[] = {
        {"words", words.repeated(40), 0, false, 9},
        {"justified words", words.repeated(40), 3, false, 9},
        {"hyphenated words", words.repeated(40), 0, true, 9},
        {"one word without a break", QStringLiteral("AVAWATaffiTyjVo").repeated(200), 0, false, 10},
        {"Hebrew words in it", (words + hebrew).repeated(30), 0, false, 9},
        {"a right-to-left paragraph", (hebrew + words).repeated(30), 3, false, 9, true},
        {"embeddings nested in a right-to-left paragraph",
         (QStringLiteral("\u202B") + hebrew + QStringLiteral("\u202A(") + words + QStringLiteral(")\u202C\u202C"))
             .repeated(30),
         0, false, 9, true},
        // Pieces up to the one holding Arabic, then the paragraph whole.
        {"Arabic in it", words.repeated(20) + QStringLiteral("\u0627\u0628 ") + words.repeated(20), 0, false, 2},
        {"notes in it", (words + QChar(TQNoteCharacter)).repeated(40), 0, false, 9},
        // Cross references back to back (each {text} a reference over as many placeholders showing text),
        // cut at their edges.
        {"references back to back", QStringLiteral("{section 1 on page 12}").repeated(120), 0, false, 9},
        {"hyphenated references", QStringLiteral("{Extraordinarily internationally }").repeated(120), 0, true, 9},
        {"references between words", (QStringLiteral("See {chapter 3} and ") + words).repeated(30), 3, false, 9},
        {"Hebrew references", QStringLiteral("{\u05E9\u05DC\u05D5\u05DD 12 }").repeated(120), 0, false, 3},
        {"references in a right-to-left paragraph", QStringLiteral("{\u05E2\u05DE 3 }{page (4) }").repeated(120), 3,
         false, 5, true},
        // Nothing strong to cut at, or an embedding in a reference's text: the paragraph whole.
        {"references showing numbers", QStringLiteral("{12, }").repeated(300), 0, false, 0},
        {"a reference showing an embedding",
         QStringLiteral("{ab }").repeated(150) + QStringLiteral("{\u202Bx }") + QStringLiteral("{cd }").repeated(150),
         0, false, 0},
    };
    const Ref<TQNoteStream> stream =
        makeRef<TQNoteStream>(QStringLiteral("Footnotes"), TQNoteStream::uniqueIdentification(), nullptr, QString(), 1);
    const Ref<TQNote> note = makeRef<TQNote>(AttributedString(QStringLiteral("\x03")), stream);
    // While the loop runs, a reference shows its target identifier in the attributes of the text
    // around it. The cases can so decide what a reference displays without any real target to
    // resolve.
    ScopedHook<TQReferenceRenderer> renderer(
        TQReferenceRendererHook(),
        TQReferenceRenderer([](const TQReference& reference, const TQXReferenceResolver*, const Dictionary& around) {
            return Ref<const AttributedString>(
                makeRef<AttributedString>(reference.xRefTargetID(), Ref<const Dictionary>(&around)));
        }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hyphenate && hyphenation.isEmpty()) continue;
        auto style = Dictionary::make();
        style->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(c.alignment)), xml_alignment);
        if (c.hyphenate) {
            style->setObjectForKey(ObjectRef(TQBool::yes()), xml_hyphenate);
            style->setObjectForKey(String::with(hyphenation), xml_hyphenation_dictionary_name);
        }
        // Each {text} becomes a reference showing text (its target identifier).
        QString paragraphText;
        std::vector<std::pair<std::uint64_t, QString>> references;  // where, what it shows
        // Turns the braces into references. In "{ab }" at the start, the shown text is "ab " and
        // its place is 8, the length of "Before." and its break; three placeholders are appended,
        // and i jumps to the closing brace. A row must close each brace it opens, as the search
        // for the end relies on it.
        for (qsizetype i = 0; i < c.text.size(); ++i) {
            if (c.text[i] != u'{') {
                paragraphText += c.text[i];
                continue;
            }
            const qsizetype close = c.text.indexOf(u'}', i);
            // The place counts from the start of the whole text and is noted before the
            // placeholders are appended, so it is the offset of the first of them.
            references.emplace_back(std::uint64_t(QStringLiteral("Before.\r").size() + paragraphText.size()),
                                    c.text.mid(i + 1, close - i - 1));
            paragraphText += QString(close - i - 1, QChar(TQReferenceCharacter));
            i = close;
        }
        const Ref<AttributedString> t =
            text({QStringLiteral("Before."), paragraphText, QStringLiteral("After.")}, style);
        // The place, written as a string, gives each reference a value of its own. References back
        // to back with the same text thus remain separate objects with separate ranges.
        for (const auto& [at, shown] : references)
            t->addAttributeValueRange(
                kInlineReferenceKey,
                makeRef<TQReference>(shown, nullptr, QString::number(at), std::uint64_t(shown.size())),
                {at, std::uint64_t(shown.size())});
        // Replaces the left-to-right direction that text() set, for all three paragraphs.
        if (c.rightToLeft)
            t->addAttributeValueRange(xml_direction, ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(true)),
                                      {0, t->length()});
        // Searches the finished text, so the offsets already include the first paragraph. One note
        // object serves all placeholders; rows without a note character pass through unchanged.
        for (qsizetype i = 0; i < t->string().size(); ++i)
            if (t->string()[i] == QChar(TQNoteCharacter))
                t->addAttributeValueRange(kInlineNoteKey, note, {std::uint64_t(i), 1});
        // Returns a copy of the list of lines, since the lambda's deduced return type is a value.
        // The lines can therefore be compared after the engine is gone.
        const auto layOut = [&](TQLineProviderImp& provider) {
            TQSingleFrameLayoutEngine engine(150, &provider, nullptr);
            engine.runLayout(nullptr);
            return engine.lines();
        };
        // A piece length of 0 turns the division off. The paragraph shaped in one go gives the
        // lines that both piece lengths must reproduce.
        TQLineProviderImp whole({.text = t, .pieceLength = 0});
        const std::vector<Ref<TQLineStrike>> expected = layOut(whole);
        EXPECT_EQ(whole.counters().piecesShaped, 0u);
        // Pieces of many lines, and pieces shorter than a line (set again from longer ones).
        for (const std::uint64_t length : {300, 16}) {
            SCOPED_TRACE(testing::Message() << "pieces of " << length);
            TQLineProviderImp pieces({.text = t, .pieceLength = length});
            expectSameLines(layOut(pieces), expected);
            EXPECT_GE(pieces.counters().piecesShaped, c.leastPieces);
            // A paragraph shaped in pieces still counts once, so the number is 3 with the short
            // paragraphs before and after it.
            EXPECT_EQ(pieces.counters().paragraphsShaped, 3u);
        }
    }
}

TEST_F(LineProvider, WrappableImageBesideTheLines) {
    WrappingFactory factory;
    ScopedHook<const TQInlineGlypherFactory*> installed(TQInlineGlypherFactory::factoryHook(), &factory);
    TQGraphicFrameValues frame;
    // The image is 60 wide and 80 high and lets text run on its right side. These two numbers
    // return below as the start of the text and the height of the frame.
    frame.frameSize = {60, 80};
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(kTQWrapAroundRight);
    const auto image = makeRef<TQInlineImage>(TQInlineImageValues{}, frame, 0);
    const Ref<AttributedString> t =
        text({QString(QChar(TQGraphicObjectCharacter)) + QStringLiteral("Beside"), QStringLiteral("Also beside")});
    t->addAttributeValueRange(kInlineElementObjectKey, image, {0, 1});
    TQLineProviderImp provider({.text = t});
    TQSingleFrameLayoutEngine engine(300, &provider, nullptr);
    engine.runLayout(nullptr);
    ASSERT_EQ(engine.lines().size(), 2u);
    // The anchor line: built, built again once its image is placed (the probe of height 0 at its
    // top meets no zone yet), then in the zones of its own height; the next line once.
    EXPECT_EQ(provider.counters().linesBuilt, 4u);
    ASSERT_TRUE(engine.wrappingInlines());
    EXPECT_EQ(engine.wrappingInlines()->inlines().size(), 1u) << "added once";
    EXPECT_LT(engine.verticalAdvance(), 80);
    // The frame reaches down to whichever ends lower, the last line or the image. The two lines
    // end above 80, so the image decides.
    EXPECT_DOUBLE_EQ(engine.frameHeight(), 80) << "the image reaches below the last line";
    const auto* zones = objectCast<const TQLineWrappingZones>(engine.lines()[0]->wrappingZones().get());
    ASSERT_TRUE(zones);
    EXPECT_DOUBLE_EQ(zones->segmentAtIndex(0, false, 300).location, 60) << "text keeps to the right of the image";
    const TQLineChunks chunks = engine.buildLineChunks();
    // Both lines stand beside the same image and cannot be separated, so they form one chunk,
    // which is as high as the image. Without inlines each line would be a chunk of its own.
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0]->chunkLineCount(), 2u);
    EXPECT_TRUE(chunks[0]->hasInlines());
    EXPECT_DOUBLE_EQ(chunks[0]->chunkHeight(), 80);
    EXPECT_TRUE(engine.lineFeatureFlagsUnion() & kTQLineHasWrappableInlines);
}

}  // namespace
}  // namespace kavrit
