// Glyph generation over model text in DejaVu Sans (fonts-dejavu-core), with doubles of the
// resolvers, the variable provider and the render tree's glypher factory.

#include "shaping/TQGlyphGeneration.h"

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Draws an object of 10 by 3 points; records nothing.
class ObjectGlypher final : public TQGlypher {
public:
    // The flag picks between the two behaviours that the tests tell apart: a scaleable object
    // keeps the glyph's scale, while one that is not is set at scale 1.
    explicit ObjectGlypher(bool scaleable) : scaleable_(scaleable) {}
    // The first number is the ascent that the tests read back from a run's metrics: 2 as it stands
    // for an unscaled object, and 2 * 12 = 24 for a scaleable one in text of size 12.
    TQFontMetrics metrics() const override { return {2, 1, 0, 0, 0, 0}; }
    double getGlyphWidth(std::uint16_t) const override { return 10; }
    // Writes the horizontal value of each of the count records and leaves their other fields as
    // they came. The 10 equals getGlyphWidth, so a test can recognise an object by either.
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const override {
        for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = 10;
    }
    // Maps any character to the object glyph, which lets tests find an object by its glyph ID
    // whatever placeholder stood in the text.
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQGIDObject; }
    // The script pointer is optional and is written only when given.
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override {
        if (defaultScript) *defaultScript = 0;
        return kTQGlypherGraphicObjectRendering;
    }
    bool isScaleable() const override { return scaleable_; }

private:
    bool scaleable_;
};

// Makes one glypher for everything and records what it was asked for.
class RecordingFactory final : public TQInlineGlypherFactory {
public:
    // Logs the text and direction it was asked for, as in "string:12:0", and ignores the
    // attributes. Handing back the shared glypher lets a test prove by pointer identity that a
    // glyph was replaced.
    Ref<const TQGlypher> makeStringGlyphGlypher(const TQEffectiveCharacterAttributes&, const QString& string,
                                                std::int32_t direction, bool, bool) const override {
        calls.push_back(QStringLiteral("string:%1:%2").arg(string).arg(direction));
        return glypher;
    }
    // A missing marker is logged as 0. The info is compared by address with the shared null
    // object, so "null" in the log means that very object was passed, not an empty one that looks
    // alike.
    Ref<const TQGlypher> makeBookmarkRendering(const TQBookmark& bookmark, const TQFontMetrics&,
                                               const TQMarkerType* marker,
                                               const Ref<const TQXRefKimboaInfo>& info) const override {
        calls.push_back(QStringLiteral("bookmark:%1:%2:%3")
                            .arg(bookmark.xRefTargetID())
                            .arg(marker ? marker->value() : 0)
                            .arg(info.get() == TQXRefKimboaInfo::nullKimboaInfo() ? "null" : "known"));
        return glypher;
    }
    // The author ID is the part worth logging: it shows that the change author reached the factory
    // from the deletion attribute of the hidden character.
    Ref<const TQGlypher> makeHiddenTextGlypher(const TQFontMetrics&, std::uint64_t authorID) const override {
        calls.push_back(QStringLiteral("hidden:%1").arg(authorID));
        return glypher;
    }
    // Keeps a copy of the request, so that its offset, story and providers can be checked after
    // shaping has returned.
    Ref<const TQGlypher> makeTextBoxRendering(const TQTextBox&, const TQInnerTextRequest& request) const override {
        calls.push_back(QStringLiteral("textbox"));
        requests.push_back(request);
        return glypher;
    }

    // Answers the scaleable glypher where the text box method answers the plain one, so the two
    // ways of placing an object also differ in the scale and metrics of the resulting glyph.
    Ref<const TQGlypher> makeWrappableInlineGraphicObjectGlypher(const TQGraphicObject&, const TQFontMetrics&,
                                                                 const Ref<const TQXRefKimboaInfo>&,
                                                                 const TQInnerTextRequest& request) const override {
        calls.push_back(QStringLiteral("wrappable"));
        requests.push_back(request);
        return scaleable;
    }

    // Both glyphers live as long as the factory and are shared by its answers. Tests compare glyph
    // pointers with them, so making a new glypher per call would break those comparisons.
    Ref<const TQGlypher> glypher = makeRef<ObjectGlypher>(false);
    Ref<const TQGlypher> scaleable = makeRef<ObjectGlypher>(true);
    // Mutable because the factory interface is const. Entries stand in the order of the requests,
    // which is itself under test, so a test that shapes twice must clear the list or expect both
    // passes in it.
    mutable QStringList calls;
    mutable std::vector<TQInnerTextRequest> requests;
};

class Provider final : public TQTextVariableProvider {
public:
    // The two dates differ, so a creation field wrongly given the opening date would read
    // 2021-01-02 instead of 2020-05-17. Both are in UTC.
    QDateTime creationDate() const override { return QDateTime(QDate(2020, 5, 17), QTime(10, 0), QTimeZone::utc()); }
    QDateTime openingDate() const override { return QDateTime(QDate(2021, 1, 2), QTime(8, 0), QTimeZone::utc()); }
    // Index 0 is the one variable with a value; any other index gives a null string. This lets one
    // test cover a field that is replaced and a field that is left as it was.
    QString getVariableStringWithIndex(std::uint64_t index) const override {
        return index == 0 ? QStringLiteral("Title") : QString();
    }
};

class Item final : public TQXRefItem {
public:
    Ref<const TQXRefKimboaInfo> kimboaInfo() const override { return info; }
    // One object kept for the life of the item, so tests can compare the pointer stored in a run's
    // dictionary with it.
    Ref<const TQXRefKimboaInfo> info = makeRef<TQXRefKimboaInfo>();
};

class XRefResolver final : public TQXReferenceResolver {
public:
    // Answers a pointer into the resolver itself, or null for any key but "known". The pointer is
    // good only while the resolver lives, so tests keep the resolver in scope while they shape.
    const TQXRefItem* xRefItemForKey(const QString& key) const override { return key == "known" ? &item : nullptr; }
    Item item;
};

class AutotitleResolver final : public TQAutotitleResolver {
public:
    // Notes the place it was asked about, then fills both output arguments with fixed values that
    // can be recognised later in the run's dictionary.
    Ref<const AttributedString> getStringForAutotitle(const TQAutotitle&, const Dictionary& attributes,
                                                      TQAutotitlePlace place, const TQTextVariableProvider*,
                                                      Range* titleRange, ObjectRef* renderingInfo,
                                                      char16_t terminateWith) override {
        places.push_back(place);
        *titleRange = Range{2, 3};
        *renderingInfo = info;
        // The terminator is appended whatever its value: asked with 0, the answer still has seven
        // units, the last of them a null character.
        return makeRef<AttributedString>(QStringLiteral("1. Abc") + QChar(terminateWith),
                                         Ref<const Dictionary>(&attributes));
    }
    bool shouldRecalculateLine(Range) override { return false; }
    // A recognisable object, checked by identity: it must arrive unchanged in the dictionary of
    // the autotitle's run.
    ObjectRef info = String::with(QStringLiteral("rendering"));
    std::vector<TQAutotitlePlace> places;
};

class CustomInline final : public Object, public TQCustomInlineGlyphing {
public:
    // Makes a new scaleable glypher at each call, so a custom inline is expected to take the scale
    // of its text.
    Ref<const TQGlypher> copyGlypher() const override { return makeRef<ObjectGlypher>(true); }
};

class GlyphGeneration : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here ends SetUp early and the test body does not run, so no test goes on with a
        // null style_.
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        // The size of 12 is what the tests' scale figures rest on: object scales of 12, an ascent
        // of 24 and the superscript offsets would all change with it.
        style_ = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    }

    // Builds a new dictionary at each call, so neighbouring pieces of text never share one even
    // when their attributes are equal. The style goes in after the overrides, so passing a
    // character style as an override has no effect.
    Ref<Dictionary> attributes(std::initializer_list<Dictionary::Entry> overrides = {}) const {
        Ref<Dictionary> d = makeRef<Dictionary>(overrides);
        d->setObjectForKey(style_, kCharacterStyleKey);
        return d;
    }
    // Appends to the end of the model. Text offsets in the tests count UTF-16 units over all
    // pieces added so far, and each call brings attributes of its own, so a piece boundary is also
    // an attribute boundary.
    void add(const QString& text, std::initializer_list<Dictionary::Entry> overrides = {}) {
        model_->appendAttributedString(AttributedString(text, attributes(overrides)));
    }
    // Shapes the paragraph at offset; answers its end.
    std::uint64_t shape(std::uint64_t offset = 0, std::int32_t direction = 0, bool expandStoryPoints = false) {
        // Reuses the same glyph array each time, so records and runs read from an earlier call
        // must be looked up again afterwards. The result is the offset after the paragraph's
        // break, which is where the next paragraph is shaped from.
        return NEW_GetParagraphGlyphsAtOffset(*model_, offset, direction, glyphs_.get(), nullptr, provider_,
                                              autotitleResolver_, xrefResolver_, 500, expandStoryPoints);
    }
    // The index counts glyphs, not characters, and is not checked. After a pair or an absorbed
    // placeholder run the two counts part, which is why tests assert fCount before indexing.
    const TQGlyphRecord& glyph(std::uint64_t i) const { return glyphs_->fGlyphs[i]; }
    // Glyphs hold an index into a shared table of runs, so two glyphs with the same index have the
    // very same attributes.
    const TQGlyphRunAttributes& runOf(std::uint64_t i) const {
        return glyphs_->fRunAttributes->fRuns[glyphs_->fGlyphs[i].fGlyphRunIndex];
    }
    // Joins one code point per glyph, in the array's order. The length can differ from fCount,
    // since a glyph beyond the basic plane adds two UTF-16 units, and characters absorbed into
    // another glyph do not appear.
    QString unicodes() const {
        QString s;
        for (std::uint64_t i = 0; i < glyphs_->fCount; ++i)
            s += QString::fromUcs4(reinterpret_cast<const char32_t*>(&glyph(i).fGlyphUnicode), 1);
        return s;
    }
    static QString chars(char16_t c, int n) { return QString(n, QChar(c)); }

    Ref<TQCharacterStyle> style_;
    Ref<AttributedString> model_ = makeRef<AttributedString>();
    TQGlyphArrayRef glyphs_{GG_Alloc()};
    // The provider and both resolvers are borrowed and null by default, which is the case without
    // a document. Tests point them at local objects, which must outlive the calls to shape. Each
    // test has a fixture of its own, so the settings do not carry over.
    const TQTextVariableProvider* provider_ = nullptr;
    TQAutotitleResolver* autotitleResolver_ = nullptr;
    const TQXReferenceResolver* xrefResolver_ = nullptr;
};

}  // namespace

TEST_F(GlyphGeneration, ParagraphsAndCharacters) {
    // Offsets: "ab" and its break are 0 to 2, the empty paragraph is 3, then c is 4, the pair 5
    // and 6, d 7 and the lone high surrogate 8.
    add(QStringLiteral("ab\r\rc") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("d") + QChar(0xD83D));
    // The low surrogate at offset 9 would complete a pair with the unit before it, but the other
    // size puts it in an attribute run of its own. A glyph has one run, so the two cannot be
    // joined.
    add(QString(QChar(0xDE00)), {{kCharacterMainSizeKey, Number::withDouble(10)}});
    EXPECT_EQ(shape(0), 3u);
    EXPECT_EQ(unicodes(), QStringLiteral("ab\r"));
    // An empty paragraph is its break.
    EXPECT_EQ(shape(3), 4u);
    ASSERT_EQ(glyphs_->fCount, 1u);
    EXPECT_EQ(glyph(0).fGlyphOffset, 3u);
    // A pair is one glyph of two units; a high surrogate at a run's end stands alone.
    EXPECT_EQ(shape(4), 10u);
    // Six units give five glyphs: c, the pair, d, and the two separated surrogates.
    ASSERT_EQ(glyphs_->fCount, 5u);
    EXPECT_EQ(glyph(1).fGlyphUnicode, 0x1F600u);
    EXPECT_EQ(glyph(1).fGlyphCharacterCount, 2u);
    EXPECT_EQ(glyph(2).fGlyphOffset, 7u);
    EXPECT_EQ(glyph(3).fGlyphUnicode, 0xD83Du);
    EXPECT_EQ(glyph(3).fGlyphCharacterCount, 1u);
    EXPECT_EQ(glyph(4).fGlyphUnicode, 0xDE00u);
    for (std::uint64_t i = 0; i < glyphs_->fCount; ++i) EXPECT_EQ(glyph(i).fGlyphDirLevel, 0);
}

// Every character of a paragraph of one script whose letters the run's font lacks is drawn in
// one substitute, the quote before the first letter too, and the run is not split at each space:
// in a font with no Latin letters, spaces, punctuation or digits, and in Noto Sans, which lacks
// Hebrew but has the space.
TEST_F(GlyphGeneration, CharactersOfScriptZeroTakeTheSubstituteOfTheLettersAroundThem) {
    // Both fonts are checked before any text is added, because a missing one would leave the test
    // measuring some other fallback.
    for (const char* name : {"NotoSansTamilSupplement-Regular", "NotoSans-Regular"})
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QString::fromLatin1(name)))
            GTEST_SKIP() << name << " is not installed";
    // Set as the main font of the first paragraph, over the DejaVu Sans of the style.
    const ObjectRef tamil = TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("Noto Sans Tamil Supplement"),
                                                                         QStringLiteral("Regular"));
    const ObjectRef noto =
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("Noto Sans"), QStringLiteral("Regular"));
    add(QStringLiteral("\u201CAb, cd 12.\u201D ef\r"), {{kCharacterMainFontKey, tamil}});
    add(QStringLiteral("\u05D0\u05D1 \u05D2\u05D3 \u05D4\r"), {{kCharacterMainFontKey, noto}});
    std::uint64_t start = 0;
    // The lengths count the paragraph break: the Latin paragraph is 15 characters and a break, the
    // Hebrew one 7 and a break.
    for (const std::uint64_t length : {16u, 8u}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(shape(start), start + length);
        ASSERT_EQ(glyphs_->fCount, length);
        // Glyph 1 is a letter in both paragraphs, while glyph 0 of the first is the opening quote.
        // Taking the letter as the reference is what makes the loop test the quote as well.
        const TQGlypher* letters = glyph(1).fGlyphGlypher;
        // Stops one glyph short, leaving the paragraph break out of the comparison.
        for (std::uint64_t i = 0; i + 1 < length; ++i) {
            EXPECT_EQ(glyph(i).fGlyphGlypher, letters) << i;
            EXPECT_EQ(glyph(i).fGlyphUsingSubstituteFont, 1) << i;
            EXPECT_NE(glyph(i).fGlyphGID, kTQGIDNoGlyph) << i;
        }
        start += length;
    }
    // A space opening a run takes the script of the run's own letters, not of the run before, whose
    // letters are in another font: Noto Serif Hebrew lacks Latin letters but has Hebrew and the space.
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("NotoSerifHebrew-Regular")))
        GTEST_SKIP() << "Noto Serif Hebrew is not installed";
    // The loop has moved start to 16 + 8 = 24, so the text added from here is the third paragraph.
    add(QStringLiteral("ab"));
    add(QStringLiteral(" \u05D0\u05D1\r"),
        {{kCharacterMainFontKey, TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("Noto Serif Hebrew"),
                                                                              QStringLiteral("Regular"))}});
    shape(start);
    ASSERT_EQ(unicodes(), QStringLiteral("ab \u05D0\u05D1\r"));
    // Glyph 2 is the space that opens the second run and glyph 3 its first Hebrew letter. Had the
    // space followed the Latin "ab" before it, it would have needed a substitute and so another
    // glypher.
    EXPECT_EQ(glyph(2).fGlyphGlypher, glyph(3).fGlyphGlypher);
    EXPECT_EQ(glyph(2).fGlyphUsingSubstituteFont, 0);
    EXPECT_EQ(glyph(3).fGlyphUsingSubstituteFont, 0);
}

TEST_F(GlyphGeneration, DirectionOverrideMarkersAndLevels) {
    // Value 2 is the right-to-left override, as the embedding marker expected below shows.
    const ObjectRef rtl(TQCharacterDirection::characterDirectionWithValue(2));
    // Offsets: "ab" 0 and 1, the Hebrew 2 and 3, "ef" 4 and 5, a break at 6, "gh" 7 and 8, and a
    // last break at 9 that carries the override itself.
    add(QStringLiteral("ab"));
    add(QStringLiteral("\u05D0\u05D1"), {{kCharacterDirectionKey, rtl}});
    add(QStringLiteral("ef"));
    add(QStringLiteral("\rgh"));
    add(QStringLiteral("\r"), {{kCharacterDirectionKey, rtl}});

    // The markers a direction change pushes.
    TQGlyphArrayRef pushed(GG_Alloc());
    // The array is prepared for pushing by hand because this part calls the pushing step directly.
    // The markers have to be looked at here: after full shaping they can no longer be seen.
    GG_ResetForCharacterPushing(pushed.get(), 0);
    const Ref<const TQEffectiveCharacterAttributes> plain = makeRef<TQEffectiveCharacterAttributes>(*attributes(), 1.0);
    const Ref<const TQEffectiveCharacterAttributes> reversed =
        makeRef<TQEffectiveCharacterAttributes>(*attributes({{kCharacterDirectionKey, rtl}}), 1.0);
    // Plain, reversed, plain gives one change into the override and one out of it, so both the
    // opening and the closing marker are pushed.
    for (const auto* a : {plain.get(), reversed.get(), plain.get()}) {
        TQGlyphRecord r;
        // The record starts uninitialised and is filled from the attributes before it is pushed.
        a->fillGlyphGlyphForCharacter('x', 0, 0, 1, &r, 0);
        GG_PushCharacter(pushed.get(), r, *a);
    }
    std::vector<std::uint32_t> codes;
    for (std::uint64_t i = 0; i < pushed->fCount; ++i) codes.push_back(pushed->fGlyphs[i].fGlyphUnicode);
    // Three characters pushed give five records: the embedding goes in before the second and its
    // pop before the third.
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{'x', kTQRightToLeftEmbedding, 'x', kTQPopDirectionalFormatting, 'x'}));
    EXPECT_TRUE(pushed->fGlyphs[1].fGlyphIsMarker);
    // A marker stands for no character of the text, so it carries the largest offset value, which
    // cannot be taken for a real position.
    EXPECT_EQ(pushed->fGlyphs[1].fGlyphOffset, ~std::uint64_t(0));

    // Shaped, the markers are gone and the override's run is at level 1.
    shape(0);
    EXPECT_EQ(unicodes(), QStringLiteral("ab\u05D0\u05D1ef\r"));
    // One level per glyph: the two Hebrew letters inside the override are at 1 and the Latin
    // letters and the break at 0. Any marker left in the array would shift the later entries.
    const std::vector<std::int16_t> expected{0, 0, 1, 1, 0, 0, 0};
    for (std::uint64_t i = 0; i < glyphs_->fCount; ++i) EXPECT_EQ(glyph(i).fGlyphDirLevel, expected[i]) << i;
    // An override still open at the paragraph's end is closed before the levels.
    shape(7);
    EXPECT_EQ(unicodes(), QStringLiteral("gh\r"));
    // The override opens at the break and nothing follows to close it, yet the break still gets
    // the level inside it.
    EXPECT_EQ(glyph(2).fGlyphDirLevel, 1);
}

TEST_F(GlyphGeneration, RightToLeftParagraph) {
    // Offsets: Hebrew 0 and 1, the space 2, the parenthesis 3, "ab" 4 and 5, and the closing
    // parenthesis 6. There is no break, so the paragraph ends with the text.
    add(QStringLiteral("\u05D0\u05D1 (ab)"));
    // Direction 3 sets the paragraph right to left, so its base level is 1 and Latin letters
    // inside it rise to 2.
    shape(0, 3);
    ASSERT_EQ(glyphs_->fCount, 7u);
    EXPECT_EQ(glyph(0).fGlyphDirLevel, 1);
    EXPECT_EQ(glyph(4).fGlyphDirLevel, 2);
    // The opening parenthesis at an odd level shows its mirror.
    EXPECT_EQ(glyph(3).fGlyphDirLevel, 1);
    // The character stays an opening parenthesis and only the glyph ID changes. It is compared
    // through the glyph's own glypher because IDs have meaning only within one font.
    EXPECT_EQ(glyph(3).fGlyphGID, glyph(3).fGlyphGlypher->getGlyphID(')'));
}

TEST_F(GlyphGeneration, InlineStringsStandInWithTheDirectionOfTheirText) {
    // "<n>.<m> Abc" in a right-to-left paragraph, n and m inline strings as a section number's.
    struct Case {
        // Shown by SCOPED_TRACE, so a failure names the kind of number it came from.
        const char* name;
        // The texts behind the two placeholders. In the last case each is one code point stored as
        // two UTF-16 units, so its direction must be read from the whole code point, not from a
        // surrogate.
        QString first, second;
        bool rightToLeft;  // the number's level
    };
    const Case cases[] = {
        {"digits", QStringLiteral("3"), QStringLiteral("12"), false},
        {"Arabic-Indic digits", QStringLiteral("\u0663"), QStringLiteral("\u0661"), false},
        {"Roman numerals", QStringLiteral("III"), QStringLiteral("I"), false},
        {"Hebrew numerals", QStringLiteral("\u05D2"), QStringLiteral("\u05D0"), true},
        {"letters outside the basic plane", QStringLiteral("\U00010900"), QStringLiteral("\U00010901"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case keeps the paragraph under test at offset 0.
        model_ = makeRef<AttributedString>();
        // The model holds the same placeholder character in every case and the attribute alone
        // tells digits from Hebrew. The level therefore has to come from the attached string.
        add(QString(QChar(kTQInlineStringGlyphCharacter)), {{kInlineStringGlyphKey, String::with(c.first)}});
        add(QStringLiteral("."));
        add(QString(QChar(kTQInlineStringGlyphCharacter)), {{kInlineStringGlyphKey, String::with(c.second)}});
        add(QStringLiteral(" \u05D0\u05D1\r"));
        shape(0, 3);
        // Number, period, number, space, two Hebrew letters and the break: each inline string
        // counts as one glyph however long its text, so "III" adds no more than "3".
        ASSERT_EQ(glyphs_->fCount, 7u);
        // One run at one level: shown in the order it is written, left to right for a number.
        for (std::uint64_t i : {1, 2}) EXPECT_EQ(glyph(i).fGlyphDirLevel, glyph(0).fGlyphDirLevel) << i;
        // An odd level reads right to left. In this paragraph of base level 1, digits and Roman
        // numerals rise to an even level, while Hebrew numerals stay at an odd one.
        EXPECT_EQ(glyph(0).fGlyphDirLevel % 2 == 1, c.rightToLeft);
        EXPECT_EQ(glyph(4).fGlyphDirLevel, 1) << "the Hebrew title";
    }
}

TEST_F(GlyphGeneration, HyperlinkDisplayTextCoversItsRun) {
    // The two characters of this text are laid over a run of five placeholders below, and later
    // over a run of two, to cover both a surplus and an exact fit.
    const Ref<const TQHyperlink> link =
        TQHyperlink::hyperlinkWithDisplayText(AttributedString(QStringLiteral("ab"), attributes()), "https://x.org");
    add(QStringLiteral("x"));
    // The link's run covers offsets 1 to 5, which puts the "y" at 6.
    add(chars(TQHyperlinkCharacter, 5), {{kHyperlinkKey, link}});
    add(QStringLiteral("y"));
    TQInlineAccessString access(model_->string());
    // The access string is passed here so that the text as displayed can be read back through it
    // at the end. The variable provider and both resolvers are null: a hyperlink needs none of
    // them.
    NEW_GetParagraphGlyphsAtOffset(*model_, 0, 0, glyphs_.get(), &access, nullptr, nullptr, nullptr, 0, false);
    ASSERT_EQ(glyphs_->fCount, 5u);
    // After the display text comes one closing glyph that stands for the placeholders left over.
    EXPECT_EQ(unicodes(), QStringLiteral("xab") + QChar(0xF41B) + QStringLiteral("y"));
    EXPECT_EQ(glyph(1).fGlyphOffset, 1u);
    EXPECT_EQ(glyph(3).fGlyphOffset, 3u);
    // Five placeholders less the two covered by "ab" leave three, so the closing glyph spans
    // offsets 3 to 5. The character counts of a paragraph's glyphs must still add up to its
    // length, here 1 + 1 + 1 + 3 + 1 = 7.
    EXPECT_EQ(glyph(3).fGlyphCharacterCount, 3u);
    EXPECT_EQ(glyph(4).fGlyphOffset, 6u);
    for (std::uint64_t i : {1, 2, 3}) {
        const TQGlyphRunAttributes& run = runOf(i);
        ASSERT_NE(run.inlineDictionary, nullptr);
        // Identity, not equality: the run refers to the link object of the model itself.
        EXPECT_EQ(run.inlineDictionary->rawObjectForKey(kTQInlineDictHyperlinkKey), link.get());
        EXPECT_TRUE(run.isHyperlink);
        // The start is that of the whole link, the same for its three glyphs, and not the offset
        // of each glyph.
        EXPECT_EQ(run.inlineStartOffset, 1u);
    }
    EXPECT_EQ(runOf(0).inlineDictionary, nullptr);
    // Reads model offsets 0 to 3 and finds the display text where the model itself holds
    // placeholders.
    EXPECT_EQ(access.substringWithRange(Range{0, 4}), QStringLiteral("xab") + QChar(0xF41B));
    // A display text longer than its run is cut at the run's end.
    model_ = makeRef<AttributedString>();
    // Two placeholders for two characters leave no room for a closing glyph, so the text ends at
    // "b".
    add(chars(TQHyperlinkCharacter, 2), {{kHyperlinkKey, link}});
    shape(0);
    EXPECT_EQ(unicodes(), QStringLiteral("ab"));
}

TEST_F(GlyphGeneration, EmptyDisplayTextIsOneHiddenGlyph) {
    // Without the maps' renderer a reference shows nothing; at a paragraph's start this once had no
    // glyph to absorb its run.
    const ScopedHook noRenderer(TQReferenceRendererHook());
    // The key "known" is the one the resolver below answers, so the reference should find its info
    // although it shows no text.
    const auto reference = makeRef<TQReference>(QStringLiteral("t"), nullptr, QStringLiteral("known"), 4);
    const auto author =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("A"), nullptr, 7, true);
    const auto insertion = makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, false, author, 0);
    // The insertion is added to check that a change mark survives on a run that has shrunk to one
    // hidden glyph. This run is offsets 0 to 3, the locator below is 4 and 5, and the "z" is 6.
    add(chars(TQReferenceCharacter, 4), {{kInlineReferenceKey, reference}, {kCharacterInsertionKey, insertion}});
    add(chars(TQLiveLocatorCharacter, 2), {{xml_live_locator, makeRef<TQLiveLocator>(QString(), QStringLiteral("x"))}});
    add(QStringLiteral("z"));
    XRefResolver resolver;
    xrefResolver_ = &resolver;
    shape(0);
    // Seven units give three glyphs: one hidden glyph for each of the two empty fields, then the
    // "z".
    ASSERT_EQ(glyphs_->fCount, 3u);
    EXPECT_EQ(glyph(0).fGlyphGID, kTQGIDHidden);
    // The hidden glyph takes the whole run of four, so the next glyph's offset is still right, and
    // it has no width.
    EXPECT_EQ(glyph(0).fGlyphCharacterCount, 4u);
    EXPECT_DOUBLE_EQ(glyph(0).fGlyphX.fFloat, 0);
    EXPECT_EQ(glyph(1).fGlyphOffset, 4u);
    EXPECT_EQ(glyph(1).fGlyphCharacterCount, 2u);
    EXPECT_EQ(glyph(2).fGlyphOffset, 6u);
    // Even with nothing to show, the run carries the reference, its resolved info and the
    // insertion's type and author.
    const Dictionary* dict = runOf(0).inlineDictionary;
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->rawObjectForKey(kTQInlineDictReferenceKey), reference.get());
    EXPECT_EQ(dict->rawObjectForKey(kTQInlineDictKimboaInfoKey), resolver.item.info.get());
    EXPECT_EQ(dict->intForKey(kTQInlineDictInsertionDeletionTypeKey), TQCharacterInsertion);
    EXPECT_EQ(dict->intForKey(kTQInlineDictAuthorIDKey), 7);
}

TEST_F(GlyphGeneration, StoryPoints) {
    const auto point = makeRef<TQStoryPoint>(QStringLiteral("Pt"), TQStoryPoint::Identifications{},
                                             TQStoryPoint::Identifications{}, 0, 0, nullptr, nullptr, 0);
    add(QStringLiteral("a"));
    // Three placeholders at offsets 1 to 3. The marker is an attribute of the text, not of the
    // story point, and has to be copied into the run's dictionary.
    add(chars(TQStoryPointCharacter, 3),
        {{kInlineStoryPointKey, point}, {kMarkerKey, ObjectRef(TQMarkerType::markerTypeWithValue(2))}});
    add(QStringLiteral("b"));
    shape(0, 0, true);
    EXPECT_EQ(unicodes(), QStringLiteral("aPt") + QChar(0xF41B) + QStringLiteral("b"));
    std::vector<int> breaks;
    for (std::uint64_t i = 0; i < glyphs_->fCount; ++i) breaks.push_back(glyph(i).fForceBreakBefore);
    // Expanded, the story point is set apart from its surroundings: one forced break before its
    // first glyph "P" and one before the "b" that follows it, with none inside.
    EXPECT_EQ(breaks, (std::vector<int>{0, 1, 0, 0, 1}));
    const TQGlyphRunAttributes& run = runOf(1);
    EXPECT_TRUE(run.isExpandedStoryPoint);
    EXPECT_TRUE(run.inlineDictionary->boolForKey(kTQInlineDictBuildExpandedKey));
    EXPECT_EQ(run.inlineDictionary->rawObjectForKey(kTQInlineDictMarkerKey), TQMarkerType::markerTypeWithValue(2));

    // The same model shaped with expansion off: the name is not shown, and a single closing glyph
    // takes all three placeholders.
    shape(0, 0, false);
    EXPECT_EQ(unicodes(), QStringLiteral("a") + QChar(0xF41B) + QStringLiteral("b"));
    EXPECT_EQ(glyph(1).fGlyphCharacterCount, 3u);
    EXPECT_FALSE(glyph(1).fForceBreakBefore || glyph(2).fForceBreakBefore);
    // The fallback passed is true, so a false answer proves that the key is present and set to
    // false and not merely absent.
    EXPECT_FALSE(runOf(1).inlineDictionary->boolForKey(kTQInlineDictBuildExpandedKey, true));
}

TEST_F(GlyphGeneration, Autotitles) {
    // The target "known" matches the key of XRefResolver, which the second half of the test brings
    // in.
    const Ref<const TQAutotitle> title = TQAutotitle::autotitleWithFlowSpec(
        {0, 0}, AttributedString(QStringLiteral("Abc"), attributes()), QStringLiteral("known"));
    add(chars(TQAutotitleCharacter, 10), {{kInlineAutotitleKey, title}});
    shape(0);
    EXPECT_EQ(unicodes(), kTQUnresolvedAutotitleText);
    // The last glyph shown takes what is left of the ten placeholders: it starts at offset 6 and
    // covers 10 - 6 = 4.
    EXPECT_EQ(glyph(6).fGlyphCharacterCount, 4u);
    const Dictionary* dict = runOf(0).inlineDictionary;
    // The target is recorded even though nothing has resolved it, while the info that a resolver
    // would supply is absent.
    EXPECT_EQ(dict->stringForKey(kTQInlineDictXRefTargetIDKey), QStringLiteral("known"));
    EXPECT_FALSE(dict->containsKey(kTQInlineDictKimboaInfoKey));
    // With no resolver there is no title within the shown text, so the range's location is
    // kNotFound. The numbers are compared by their printed form.
    EXPECT_EQ(dict->valueForKey<Array>(kTQInlineDictTitleRangeKey)->objectAtIndex(0)->description(),
              Number::withUInt(std::uint64_t(kNotFound))->description());

    AutotitleResolver autotitles;
    XRefResolver xrefs;
    autotitleResolver_ = &autotitles;
    xrefResolver_ = &xrefs;
    shape(0);
    // The resolver's six characters come first, then a closing glyph for the other four
    // placeholders.
    EXPECT_EQ(unicodes(), QStringLiteral("1. Abc") + QChar(0xF41B));
    // Looked up again, because the second call to shape rebuilt the runs.
    dict = runOf(0).inlineDictionary;
    EXPECT_EQ(dict->rawObjectForKey(kTQInlineDictRenderingInfoKey), autotitles.info.get());
    EXPECT_EQ(dict->rawObjectForKey(kTQInlineDictKimboaInfoKey), xrefs.item.info.get());
    const Array* range = dict->valueForKey<Array>(kTQInlineDictTitleRangeKey);
    // The range is the {2, 3} that the resolver wrote, stored as an array of location and length.
    EXPECT_EQ(range->objectAtIndex(0)->description(), QStringLiteral("2"));
    EXPECT_EQ(range->objectAtIndex(1)->description(), QStringLiteral("3"));
}

TEST_F(GlyphGeneration, FieldsThroughTheGlypherFactory) {
    // Kind 1 is the creation date, which the provider sets to 17 May 2020; the pattern turns it
    // into the text expected in the factory's log.
    const auto creation = makeRef<TQInlineDate>(1, QStringLiteral("yyyy-MM-dd"));
    add(QString(QChar(TQDocumentVariableCharacter(1))));
    add(QString(QChar(TQDocumentVariableCharacter(2))));
    add(QString(QChar(TQDateCharacter)), {{kInlineDateKey, creation}});
    add(QString(QChar(TQDateCharacter)), {{kInlineDateKey, makeRef<TQInlineDate>(7, QString())}});
    add(QString(QChar(TQBookmarkCharacter)),
        {{kInlineBookmarkKey, TQBookmark::bookmarkWithTargetID(QStringLiteral("b"))},
         {kMarkerKey, ObjectRef(TQMarkerType::markerTypeWithValue(3))}});
    // Last in the text but first in the factory's log, because its glypher is made in an earlier
    // step than those of the fields.
    add(QString(QChar(kTQInlineStringGlyphCharacter)), {{kInlineStringGlyphKey, String::with(QStringLiteral("12"))}});
    Provider provider;
    RecordingFactory factory;

    // Without a factory no glypher is made and every glyph keeps its font.
    provider_ = &provider;
    shape(0);
    // The factory exists but has not been installed yet, so its glypher must not turn up in any
    // glyph.
    for (std::uint64_t i = 0; i < glyphs_->fCount; ++i) EXPECT_NE(glyph(i).fGlyphGlypher, factory.glypher.get());

    // From here to the end of the test the factory is the one in use, including the pass without a
    // provider.
    ScopedHook<const TQInlineGlypherFactory*> installed(TQInlineGlypherFactory::factoryHook(), &factory);
    shape(0);
    // The inline string glyph is made while pushing, the fields while shaping.
    EXPECT_EQ(factory.calls, (QStringList{"string:12:0", "string:Title:0", "string:2020-05-17:0", "string:???:0",
                                          "bookmark:b:3:null"}));
    EXPECT_NE(glyph(1).fGlyphGlypher, factory.glypher.get());  // the second variable has no value
    for (std::uint64_t i : {0, 2, 3, 4, 5}) EXPECT_EQ(glyph(i).fGlyphGlypher, factory.glypher.get()) << i;

    // Without a variable provider fields are left alone.
    factory.calls.clear();
    provider_ = nullptr;
    shape(0);
    // The inline string takes its text from its own attribute, so it still gets its glypher, while
    // the variables, the dates and the bookmark are passed over.
    EXPECT_EQ(factory.calls, QStringList{"string:12:0"});
}

TEST_F(GlyphGeneration, ObjectsAndHiddenText) {
    const auto author =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("A"), nullptr, 9, true);
    const auto deletion = makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, true, author, 0);
    const Ref<TQTextBox> box = TQTextBox::textBoxWithText(AttributedString(QStringLiteral("t")), Size{20, 10});
    // Wrap type 0 puts this box in the line. The second box keeps the type it was created with and
    // is sent to the other factory method.
    box->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(0));
    const Ref<TQTextBox> wrapping = TQTextBox::textBoxWithText(AttributedString(QStringLiteral("t")), Size{20, 10});
    add(QStringLiteral("a"));
    add(QString(QChar(TQGraphicObjectCharacter)), {{kInlineElementObjectKey, ObjectRef(box)}});
    // The author comes from the deletion attribute, so 9 is the ID that should appear in the
    // factory's log.
    add(QString(QChar(kTQHiddenTextGlyphCharacter)), {{kCharacterDeletionKey, deletion}});
    add(QString(QChar(TQGraphicObjectCharacter)), {{kInlineElementObjectKey, ObjectRef(wrapping)}});
    RecordingFactory factory;
    ScopedHook<const TQInlineGlypherFactory*> installed(TQInlineGlypherFactory::factoryHook(), &factory);
    shape(0);
    // The hidden text is asked for before the text box although it stands after it in the text;
    // the two objects follow in text order.
    EXPECT_EQ(factory.calls, (QStringList{"hidden:9", "textbox", "wrappable"}));
    ASSERT_EQ(glyphs_->fCount, 4u);
    // A glypher that scales keeps the glyph's scale and its metrics are scaled by it.
    EXPECT_DOUBLE_EQ(glyph(3).fGlyphScale, 12);
    // The glypher's ascent of 2 times the glyph's scale of 12.
    EXPECT_DOUBLE_EQ(runOf(3).fontMetrics.ascent, 24);
    // The object glyph: glyph 1 of a run of the glypher's metrics, at scale 1 (it does not scale).
    EXPECT_EQ(glyph(1).fGlyphGID, kTQGIDObject);
    // This box got the unscaled glypher, so its size of 10 by 3 points counts as it is. At the
    // text's scale of 12 it would be drawn twelve times too large.
    EXPECT_DOUBLE_EQ(glyph(1).fGlyphScale, 1.0);
    // The object needs metrics of its own, so it cannot stay in the run of the letter before it.
    EXPECT_NE(glyph(1).fGlyphRunIndex, glyph(0).fGlyphRunIndex);
    EXPECT_DOUBLE_EQ(runOf(1).fontMetrics.ascent, 2);
    EXPECT_DOUBLE_EQ(glyph(1).fGlyphX.fFloat, 10);
    EXPECT_EQ(glyph(2).fGlyphGlypher, factory.glypher.get());
}

// A text box in the line and one beside the lines are made with the providers of their text and
// their offsets there.
TEST_F(GlyphGeneration, TextBoxesTakeTheProvidersOfTheirTextAtTheirOffsets) {
    const Ref<TQTextBox> box = TQTextBox::textBoxWithText(AttributedString(QStringLiteral("t")), Size{20, 10});
    box->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(0));
    const Ref<TQTextBox> wrapping = TQTextBox::textBoxWithText(AttributedString(QStringLiteral("t")), Size{20, 10});
    add(QStringLiteral("a"));
    // The boxes stand at offsets 1 and 3, with a letter before each, so a request that carried the
    // paragraph's start instead of the box's position would be noticed.
    add(QString(QChar(TQGraphicObjectCharacter)), {{kInlineElementObjectKey, ObjectRef(box)}});
    add(QStringLiteral("b"));
    add(QString(QChar(TQGraphicObjectCharacter)), {{kInlineElementObjectKey, ObjectRef(wrapping)}});
    Provider variables;
    AutotitleResolver autotitles;
    XRefResolver xrefs;
    provider_ = &variables;
    autotitleResolver_ = &autotitles;
    xrefResolver_ = &xrefs;
    RecordingFactory factory;
    ScopedHook<const TQInlineGlypherFactory*> installed(TQInlineGlypherFactory::factoryHook(), &factory);
    shape(0);
    // One request comes from the text box method and one from the wrappable one, in text order.
    ASSERT_EQ(factory.requests.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const TQInnerTextRequest& request = factory.requests[i];
        // i = 0 gives offset 1 and i = 1 gives offset 3.
        EXPECT_EQ(request.offset, 2 * i + 1);
        EXPECT_EQ(request.story, 0u);
        EXPECT_EQ(request.providers.variableProvider, &variables);
        EXPECT_EQ(request.providers.autotitleResolver, &autotitles);
        EXPECT_EQ(request.providers.xrefResolver, &xrefs);
    }
}

// A box's resolver asks the document's at the autotitle's place inside the box, and one of a box
// inside it at the place nested one level deeper; one nested deeper than a place tells asks
// nothing and shows the unresolved text. Places order by offset, the outer text's own first, then
// by story and inner offset, level by level.
TEST(InnerTextAutotitleResolver, AsksAtThePlaceInsideTheBoxNestingForABoxInsideIt) {
    AutotitleResolver document;
    // Stands for the box at offset 40 of story 7 of the document. It holds on to the document's
    // resolver, which must outlive it.
    TQInnerTextAutotitleResolver box(document, 40, 7);
    const Ref<const TQAutotitle> autotitle =
        TQAutotitle::autotitleWithFlowSpec({0, 0}, AttributedString(QStringLiteral("T")), QString());
    const Ref<Dictionary> attributes = Dictionary::make();
    Range title{};
    ObjectRef info;
    // The place is given as the plain offset 3 in the box's text. The box's resolver turns it into
    // (40, 7, 3), and the answer and its terminator come back unchanged.
    const Ref<const AttributedString> shown =
        box.getStringForAutotitle(*autotitle, *attributes, 3, nullptr, &title, &info, TQEndOfTextCharacter);
    ASSERT_EQ(document.places.size(), 1u);
    EXPECT_EQ(document.places[0], TQAutotitlePlace(40, 7, 3));
    EXPECT_EQ(shown->string(), QStringLiteral("1. Abc") + QChar(TQEndOfTextCharacter));
    EXPECT_EQ(info, document.info);

    // A box at offset 1, story 0 of the first box's text. Its outer resolver is the box's, so one
    // question passes through both before it reaches the document.
    TQInnerTextAutotitleResolver inside(box, 1, 0);
    inside.getStringForAutotitle(*autotitle, *attributes, 2, nullptr, &title, &info, 0);
    ASSERT_EQ(document.places.size(), 2u);
    // The inner resolver asks at (1, 0, 2). The box then puts its own 40 and 7 in front, 1 becomes
    // the inner offset, and the former story and inner offset move down as the pair {0, 2}.
    EXPECT_EQ(document.places[1], TQAutotitlePlace(40, 7, 1, {{{0, 2}}}));

    // Four levels below the document's text are as deep as a place tells.
    TQInnerTextAutotitleResolver third(inside, 5, 0);
    TQInnerTextAutotitleResolver fourth(third, 6, 2);
    fourth.getStringForAutotitle(*autotitle, *attributes, 9, nullptr, &title, &info, 0);
    ASSERT_EQ(document.places.size(), 3u);
    // Built from the inside out: the fourth asks at (6, 2, 9), the third at (5, 0, 6) with {2, 9},
    // the next at (1, 0, 5) with {0, 6}, {2, 9}, and the box at 40, 7, 1 with three pairs. Each
    // pair is a story followed by an inner offset.
    EXPECT_EQ(document.places[2], TQAutotitlePlace(40, 7, 1, {{{0, 5}, {0, 6}, {2, 9}}}));
    // One more level would need a fourth pair, and a place has no room for it.
    TQInnerTextAutotitleResolver fifth(fourth, 1, 0);
    EXPECT_EQ(fifth.getStringForAutotitle(*autotitle, *attributes, 2, nullptr, &title, &info, 0)->string(),
              kTQUnresolvedAutotitleText);
    // The count stays at 3, so the question was stopped before it reached the document.
    EXPECT_EQ(document.places.size(), 3u);
    // Both outputs still held the previous answer, so they must be reset, or the caller would pair
    // an old title range and rendering info with the unresolved text.
    EXPECT_EQ(title.location, std::uint64_t(kNotFound));
    EXPECT_FALSE(info);

    // At each level the story decides before the inner offset: nested {0, 4} comes before {1, 0}
    // although 4 is greater than 0. A place that ends sooner comes before those nested below it.
    const TQAutotitlePlace ordered[] = {TQAutotitlePlace(5),
                                        TQAutotitlePlace(5, 0, 0),
                                        TQAutotitlePlace(5, 0, 9),
                                        TQAutotitlePlace(5, 0, 9, {{{0, 0}}}),
                                        TQAutotitlePlace(5, 0, 9, {{{0, 4}}}),
                                        TQAutotitlePlace(5, 0, 9, {{{0, 4}, {0, 1}}}),
                                        TQAutotitlePlace(5, 0, 9, {{{1, 0}}}),
                                        TQAutotitlePlace(5, 0, 10),
                                        TQAutotitlePlace(5, 1, 0),
                                        TQAutotitlePlace(6)};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        // Neighbours are compared both ways, so two places that counted as equal would fail as
        // surely as two in the wrong order.
        EXPECT_TRUE(ordered[i] < ordered[i + 1]) << i;
        EXPECT_FALSE(ordered[i + 1] < ordered[i]) << i;
    }
}

TEST_F(GlyphGeneration, TablesInARowShareTheirRun) {
    // Every table has attributes of its own; a long table is one paragraph of them.
    const QString character = QChar(TQTableCharacter);
    // Each call adds one placeholder with an ID of its own, so no two tables have equal
    // attributes. Raised adds a superscript, a difference that does affect the run.
    const auto table = [&](std::int64_t id, bool raised = false) {
        const ObjectRef value(Number::withInt(id));
        if (raised)
            add(character,
                {{kInlineTableKey, value}, {kCharacterSupersubKey, ObjectRef(TQSupersubType::superscript())}});
        else
            add(character, {{kInlineTableKey, value}});
    };
    // Tables 0 to 49 become glyphs 0 to 49. The raised one is glyph 50, the letter glyph 51 and
    // the last table glyph 52, which makes 53.
    for (std::int64_t id = 0; id < 50; ++id) table(id);
    table(50, true);
    add(QStringLiteral("a"));
    table(51);
    shape(0);
    ASSERT_EQ(glyphs_->fCount, 53u);
    for (std::uint64_t i = 1; i < 50; ++i) EXPECT_EQ(glyph(i).fGlyphRunIndex, glyph(0).fGlyphRunIndex) << i;
    // Other attributes, or a table after text, start a run of their own.
    EXPECT_NE(glyph(50).fGlyphRunIndex, glyph(0).fGlyphRunIndex);
    EXPECT_NE(glyph(52).fGlyphRunIndex, glyph(0).fGlyphRunIndex);
    // The last table has the same kind of attributes as the first fifty but does not join their
    // run, nor that of the letter just before it.
    EXPECT_NE(glyph(52).fGlyphRunIndex, glyph(51).fGlyphRunIndex);
    // Bounds the whole table of runs. Comparing indices alone would not notice unused runs left
    // behind by the fifty tables.
    EXPECT_LE(glyphs_->fRunAttributes->fCount, 5u);
}

TEST_F(GlyphGeneration, SupersubAndTrackingRuns) {
    // Offsets, which are also glyph indices: superscript 0, subscript 1, plain 2 and 3, tracked 4
    // and 5, tracked and coloured 6 and 7.
    add(QStringLiteral("a"), {{kCharacterSupersubKey, ObjectRef(TQSupersubType::superscript())}});
    add(QStringLiteral("b"), {{kCharacterSupersubKey, ObjectRef(TQSupersubType::subscript())}});
    add(QStringLiteral("cd"));
    add(QStringLiteral("ef"), {{kCharacterTrackingKey, Number::withInt(100)}});
    add(QStringLiteral("gh"),
        {{kCharacterTrackingKey, Number::withInt(100)}, {kCharacterColorKey, TQColorValue::withRGBA(1, 0, 0)}});
    shape(0);
    ASSERT_EQ(glyphs_->fCount, 8u);
    // For text of size 12 the superscript is set at 6.96 = 0.58 * 12 and raised by 5.04 = 0.42 *
    // 12. The subscript is lowered by 1.5 = 0.125 * 12, hence the negative sign.
    EXPECT_NEAR(glyph(0).fGlyphScale, 6.96, 1e-9);
    EXPECT_NEAR(glyph(0).fGlyphYExtra, 5.04, 1e-9);
    EXPECT_NEAR(glyph(1).fGlyphYExtra, -1.5, 1e-9);
    EXPECT_DOUBLE_EQ(glyph(2).fGlyphYExtra, 0);
    // Runs that differ in tracking are shaped apart; in colour only, together.
    bool openType = false;
    // From glyph 2 the run stops at 4, where the tracking begins.
    EXPECT_EQ(GG_FindNextShapingRun(glyphs_.get(), 2, &openType), 4u);
    EXPECT_TRUE(openType);
    // From glyph 4 the run goes past the colour change at 6 and on to the end at 8.
    EXPECT_EQ(GG_FindNextShapingRun(glyphs_.get(), 4, &openType), 8u);
    // The superscript letter is a shaping run by itself, since the subscript follows it at once.
    EXPECT_EQ(GG_FindNextShapingRun(glyphs_.get(), 0, &openType), 1u);
}

TEST_F(GlyphGeneration, LineBreaksAndJoiners) {
    // The two characters after the "b" are the zero-width non-joiner and the zero-width joiner.
    add(QStringLiteral("a b\u200C\u200D"));
    shape(0);
    ASSERT_EQ(glyphs_->fCount, 5u);
    std::vector<int> breaks;
    for (std::uint64_t i = 0; i < 3; ++i) breaks.push_back(glyph(i).fGlyphCanBreakLineBefore);
    // The line may break before the "b", after the space, but not before the space nor at the
    // paragraph's start.
    EXPECT_EQ(breaks, (std::vector<int>{0, 0, 1}));
    // The joiners keep glyphs of their own, so the glyphs still account for each character, but
    // the special ID takes the place of a font glyph.
    EXPECT_EQ(glyph(3).fGlyphGID, kTQGIDZeroWidth);
    EXPECT_EQ(glyph(4).fGlyphGID, kTQGIDZeroWidth);
}

TEST_F(GlyphGeneration, PlaceholderWithoutItsObjectIsACharacter) {
    // No hyperlink object is attached, so there is no display text to lay over the run. Each
    // placeholder stays a glyph of its own, where a real field would absorb the surplus ones.
    add(chars(TQHyperlinkCharacter, 2));
    EXPECT_EQ(shape(0), 2u);
    EXPECT_EQ(unicodes(), chars(TQHyperlinkCharacter, 2));
    EXPECT_EQ(runOf(0).inlineDictionary, nullptr);
}

TEST_F(GlyphGeneration, NotesAndCustomInlines) {
    add(QStringLiteral("a"));
    add(QString(QChar(TQNoteCharacter)),
        {{kInlineNoteKey, makeRef<TQNote>(AttributedString(QStringLiteral("n")), nullptr)}});
    add(QString(QChar(TQCustomInlineCharacter)), {{kCustomInlineKey, makeRef<CustomInline>()}});
    EXPECT_EQ(shape(0), 3u);
    ASSERT_EQ(glyphs_->fCount, 3u);
    // The note's own text stays out of the paragraph: its one placeholder is kept as one ordinary
    // character at its own offset.
    EXPECT_EQ(glyph(1).fGlyphUnicode, std::uint32_t(TQNoteCharacter));
    EXPECT_EQ(glyph(1).fGlyphOffset, 1u);
    EXPECT_EQ(glyph(1).fGlyphCharacterCount, 1u);
    // A custom inline draws itself: glyph 1 of a run of its metrics at the glyph's scale.
    EXPECT_EQ(glyph(2).fGlyphGID, kTQGIDObject);
    // The custom inline's glypher scales, so it keeps the text's size of 12 and the run's ascent
    // becomes 2 * 12 = 24.
    EXPECT_DOUBLE_EQ(glyph(2).fGlyphScale, 12);
    EXPECT_DOUBLE_EQ(runOf(2).fontMetrics.ascent, 24);
}

}  // namespace kavrit
