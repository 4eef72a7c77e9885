// Long paragraphs shaped in pieces against the same paragraphs shaped whole, in DejaVu Sans
// (fonts-dejavu-core: kerning, ligatures, combining marks).

#include "shaping/TQParagraphPieces.h"

#include "shaping/TQFontManager.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Every paragraph these tests build carries this one style, so two shapings of a text differ only
// through how it was divided.
class ParagraphPieces : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and the test body is then not run, so no test meets a null
    // style_.
    void SetUp() override {
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        style_ = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    }
    // The end-of-text character goes last, so offsets into text still hold in the result, whose
    // length is one more than that of text.
    Ref<AttributedString> paragraph(const QString& text) const {
        Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(style_, kCharacterStyleKey);
        return makeRef<AttributedString>(text + QChar(TQEndOfTextCharacter), d);
    }

    Ref<TQCharacterStyle> style_;
};

// Every field shaping leaves for layout; the run by its resolved values, not its index.
void expectSameGlyph(const TQGlyphArray* piece, std::uint64_t p, const TQGlyphArray* whole, std::uint64_t w) {
    // The two indices are separate because a piece's array starts again at 0 while the whole
    // paragraph's runs on.
    const TQGlyphRecord& a = piece->fGlyphs[p];
    const TQGlyphRecord& b = whole->fGlyphs[w];
    SCOPED_TRACE(testing::Message() << "glyph at offset " << b.fGlyphOffset);
    // Offsets are compared unshifted: a piece's records must carry their place in the text, not
    // one counted from the piece's start.
    EXPECT_EQ(a.fGlyphOffset, b.fGlyphOffset);
    EXPECT_EQ(a.fGlyphGlypher, b.fGlyphGlypher);
    EXPECT_EQ(a.fGlyphGID, b.fGlyphGID);
    EXPECT_EQ(a.fGlyphUnicode, b.fGlyphUnicode);
    EXPECT_EQ(a.fGlyphCharacterCount, b.fGlyphCharacterCount);
    EXPECT_EQ(a.fGlyphIsPartial, b.fGlyphIsPartial);
    // Positions and tracking are compared without a tolerance, so a piece must arrive at the same
    // floating-point values as the whole.
    EXPECT_EQ(a.fGlyphX.fFloat, b.fGlyphX.fFloat);
    EXPECT_EQ(a.fGlyphY.fFloat, b.fGlyphY.fFloat);
    EXPECT_EQ(a.fGlyphTrackingExtra.fFloat, b.fGlyphTrackingExtra.fFloat);
    EXPECT_EQ(a.fGlyphScale, b.fGlyphScale);
    EXPECT_EQ(a.fGlyphScript, b.fGlyphScript);
    EXPECT_EQ(a.fClusterSize, b.fClusterSize);
    EXPECT_EQ(a.fOffsetInsideCluster, b.fOffsetInsideCluster);
    EXPECT_EQ(a.fGlyphDirLevel, b.fGlyphDirLevel);
    EXPECT_EQ(a.fGlyphCanBreakLineBefore, b.fGlyphCanBreakLineBefore);
    EXPECT_EQ(a.fGlyphDefinition, b.fGlyphDefinition);
    // Each record is looked up in the array it came from, since its run index has a meaning only
    // in that array's run table.
    const TQGlyphRunAttributes* ra = GG_RunAttributesOfGlyph(piece, a);
    const TQGlyphRunAttributes* rb = GG_RunAttributesOfGlyph(whole, b);
    // Stops before the null pointers below are read. It returns from this helper only, so the
    // caller goes on with the next glyph.
    ASSERT_TRUE(ra && rb);
    EXPECT_TRUE(EqualFontMetrics(ra->fontMetrics, rb->fontMetrics));
}

// Shapes each text once whole, then again from start to end in pieces of about 97 characters. The
// index w runs on across the pieces, so every glyph of a piece is held against the one at the same
// place in the whole.
TEST_F(ParagraphPieces, GlyphsOfEveryPieceAreThoseOfTheWholeParagraph) {
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD 12 ");
    const QString arabic = QStringLiteral("\u0633\u0644\u0627\u0645 \u0639\u0644\u064E\u064A\u0643\u0645 3.5 ");
    // Explicit embeddings (RLE 202B, LRE 202A, PDF 202C), overrides (RLO 202E, LRO 202D) and
    // isolates (LRI 2066, RLI 2067, FSI 2068, PDI 2069).
    const QString deeper = QStringLiteral("\u202B\u0633\u0644\u0627\u0645 \u202Aabc (1) ");
    // The repeats give each text enough characters for the piece count checked at the end: the
    // shortest have 1120 and the terminator, and 1121 / 97 makes 12 pieces. The text named deeper
    // opens two embeddings and closes neither, so its 40 repeats leave 80 open over many pieces
    // until the 80 PDFs that follow.
    const struct {
        const char* name;
        QString text;
        std::int32_t direction;
        Range overridden{};  // characters given a right-to-left direction override by the attributes
    } cases[] = {
        {"words with kerning, ligatures and marks",
         QStringLiteral("AVATAR Wave office flow To Ty e\u0301te\u0301 AWAY affine. ").repeated(30), 0},
        {"one word without a break", QStringLiteral("AVAWATaffiTyjVo").repeated(120), 0},
        {"digits and punctuation between words", QStringLiteral("ab12 (cd) ef-gh 3,4 ij\u00ADkl ").repeated(60), 0},
        {"Hebrew words in left-to-right text", (hebrew + QStringLiteral("AVATAR 7-8, Wave ")).repeated(40), 0},
        {"a right-to-left paragraph", (hebrew + QStringLiteral("AVATAR 7-8, Wave ")).repeated(40), 3},
        {"Arabic words with numbers and brackets",
         (arabic + QStringLiteral("(\u0645\u0631\u062D\u0628\u0627) 12, "
                                  "\u0661\u0662 Wave "))
             .repeated(40),
         3},
        {"one Arabic word without a break",
         QStringLiteral("\u0628\u0633\u0645\u0644\u0627\u0644\u0644\u0647\u0640\u064B").repeated(150), 3},
        {"Arabic in left-to-right text", (QStringLiteral("AVATAR (to) ") + arabic).repeated(40), 0},
        {"nested embeddings in Arabic",
         (QStringLiteral("\u202B") + arabic + QStringLiteral("\u202Aabc (12) \u202C\u0639\u0644 \u202C")).repeated(40),
         3},
        {"embeddings open across many pieces, past the deepest level",
         deeper.repeated(40) + arabic.repeated(20) + QStringLiteral("\u202C").repeated(80) + arabic.repeated(20), 0},
        {"overrides in left-to-right text",
         (QStringLiteral("\u202EAVATAR Wave\u202C ") + hebrew + QStringLiteral("\u202D") + arabic +
          QStringLiteral("\u202C "))
             .repeated(40),
         0},
        {"overrides open across many pieces",
         (QStringLiteral("\u202EAVATAR Wave (office) 12 ").repeated(30) + QStringLiteral("\u202D") +
          hebrew.repeated(20) + QStringLiteral("\u202C\u202C ") + arabic)
             .repeated(2),
         3},
        {"isolates",
         (QStringLiteral("\u2067abc 12\u2069 ") + arabic + QStringLiteral("\u2066") + hebrew +
          QStringLiteral("\u2069 \u2068x\u2069 "))
             .repeated(40),
         3},
        {"brackets in right-to-left embeddings",
         (QStringLiteral("\u202B(abc [d] e) \u202C(") + hebrew + QStringLiteral(") \u202Bx)\u202C (y ")).repeated(40),
         0},
        {"Arabic joining across a level change",
         QStringLiteral("\u0633\u0644\u202A\u0627\u0645\u202C\u0639\u0644\u202E\u064A\u0643\u202C\u0645 ").repeated(80),
         3},
        {"an override of the attributes", (hebrew + QStringLiteral("AVATAR 7-8, Wave ")).repeated(40), 0, {300, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<AttributedString> text = paragraph(c.text);
        // Only the last case has such a range: characters 300 to 799. With pieces of 97 it begins
        // inside the fourth (291 to 387) and ends inside the ninth (776 to 872), so pieces start
        // before, within and after the override.
        if (c.overridden.length > 0)
            text->addAttributeValueRange(kCharacterDirectionKey,
                                         ObjectRef(TQCharacterDirection::characterDirectionWithValue(2)), c.overridden);
        TQGlyphArrayRef whole(GG_Alloc());
        // The returned end bounds the loop below and is handed to every piece as its paragraphEnd,
        // so it must agree with GG_ParagraphEnd.
        const std::uint64_t end = NEW_GetParagraphGlyphsAtOffset(*text, 0, c.direction, whole.get(), nullptr, nullptr,
                                                                 nullptr, nullptr, 0, false);
        EXPECT_EQ(GG_ParagraphEnd(*text, 0), end);
        // Declared outside the loop over the pieces: it is never reset between them, which makes a
        // glyph dropped or doubled in one piece show up in all that follow.
        std::uint64_t w = 0;
        std::uint64_t pieces = 0;
        TQPieceEmbeddings kept;  // every other piece reads the text from the paragraph's start
        for (std::uint64_t start = 0; start < end; ++pieces) {
            // Pieces 1, 3, 5 and so on share kept, so what one of them leaves there must still
            // serve two pieces further on; pieces 0, 2, 4 get none. Both ways must give the same
            // glyphs.
            TQParagraphPiece piece{.paragraphEnd = end,
                                   .start = start,
                                   .end = std::min(end, start + 97),
                                   .embeddings = pieces % 2 ? &kept : nullptr};
            TQGlyphArrayRef glyphs(GG_Alloc());
            // Fatal, because the loop advances by piece.end, which means nothing after a refusal.
            ASSERT_TRUE(GG_ShapeParagraphPiece(*text, piece, glyphs.get(), {.direction = c.direction}))
                << "piece at " << start;
            // The call may move both bounds of a piece, so they are read back. A start that moved
            // would shape characters of the piece before a second time.
            EXPECT_EQ(piece.start, start) << "the end of the piece before is a cut";
            // The end asked for may lie where no cut is allowed, such as before a combining mark;
            // it may then move on but not back.
            EXPECT_GE(piece.end, std::min(end, start + 97));
            // Ligatures and marks make glyph and character counts differ, so coverage is checked
            // in characters.
            EXPECT_EQ(GG_CharacterCount(glyphs.get()), piece.end - piece.start);
            for (std::uint64_t p = 0; p < glyphs->fCount; ++p, ++w) {
                // Keeps the comparison from reading past the whole paragraph's records when the
                // pieces yield too many glyphs.
                ASSERT_LT(w, whole->fCount);
                expectSameGlyph(glyphs.get(), p, whole.get(), w);
            }
            // Continues from the end the call settled on, not from start + 97, so the pieces meet
            // without a gap or an overlap.
            start = piece.end;
        }
        // Catches glyphs missing at the end, which the comparisons inside the loop would not
        // notice.
        EXPECT_EQ(w, whole->fCount);
        // Guards the test itself: with few pieces there would be hardly any cuts to compare
        // across.
        EXPECT_GT(pieces, 10u);
    }
}

TEST_F(ParagraphPieces, CutsAndRefusals) {
    // Counted in characters: a 0, b 1, space 2, c 3, its accent 4, d 5, space 6, e 7, the digit 8,
    // f 9, space 10, the Hebrew letters 11 and 12, g 13, space 14, the Arabic letters 15 and 16,
    // the terminator 17.
    const Ref<AttributedString> text = paragraph(QStringLiteral("ab c\u0301d e1f \u05D0\u05D1g \u0627\u0628"));
    // An offset names the place before the character of that index, so 4 lies between c and its
    // accent.
    const struct {
        std::uint64_t offset;
        bool cut;
    } cuts[] = {
        {1, true},   // between letters
        {3, true},   // after a space
        {4, false},  // before a combining mark
        {5, false},  // after one
        {8, false},  // before a digit
        {9, false},  // after one
        {11, true},  // a Hebrew letter after a space
        {12, true},  // between Hebrew letters
        {16, true},  // between Arabic letters
        {0, false},  // the paragraph's ends are not cuts
        {text->length(), false},
    };
    for (const auto& c : cuts) EXPECT_EQ(GG_IsPieceCut(*text, c.offset), c.cut) << "offset " << c.offset;

    // Levels that need the whole paragraph: refused. Pieces of 4 characters at start.
    const QString hebrewWords = QStringLiteral("\u05D0\u05D1 ").repeated(400);
    // The refused rows all start at 1000. In "(ab " + hebrewWords + ") " the brackets stand at 0
    // and 1204, so the piece from 1000 lies inside a pair whose opening is far behind it. The last
    // row puts spaces in place of the brackets, leaving every other offset as it was, and is
    // shaped, which pins the refusal on the brackets.
    const struct {
        const char* name;
        QString text;
        std::int32_t direction;
        std::uint64_t start;
        bool shaped;
        bool overrideBefore = false;  // characters 2 and 3 given a direction override by the attributes
    } pieces[] = {
        {"left to right", QStringLiteral("abc (d) ").repeated(40), 0, 0, true},
        {"Hebrew", QStringLiteral("abc \u05D0\u05D1 ").repeated(40), 0, 0, true},
        {"Arabic and numbers", QStringLiteral("abc \u0627\u0628 12 \u0661 ").repeated(40), 0, 0, true},
        {"an embedding", QStringLiteral("abc \u202Bd\u202C ").repeated(40), 0, 0, true},
        {"an override", QStringLiteral("abc \u202Ed\u202C ").repeated(40), 3, 0, true},
        {"embedding characters after an override of the attributes", QStringLiteral("abc \u202Bd\u202C ").repeated(400),
         0, 1000, false, true},
        {"an override of the attributes before the piece", QStringLiteral("abc \u05D0d ").repeated(400), 0, 1000, true,
         true},
        {"an embedding open before the piece", QStringLiteral("\u202B") + QStringLiteral("abc d ").repeated(400), 0,
         1000, true},
        {"a bracket opened before the context in an embedding",
         QStringLiteral("\u202B(ab ") + hebrewWords + QStringLiteral(") "), 0, 1000, false},
        {"paired brackets with Hebrew", QStringLiteral("abc (\u05D0\u05D1) ").repeated(40), 0, 0, true},
        {"paired brackets in a right-to-left paragraph", QStringLiteral("abc (d) ").repeated(40), 3, 0, true},
        {"a bracket closed after the context", QStringLiteral("(ab ") + hebrewWords + QStringLiteral(") "), 3, 0, true},
        {"a bracket opened before the context", QStringLiteral("(ab ") + hebrewWords + QStringLiteral(") "), 3, 1000,
         false},
        {"the same without brackets", QStringLiteral(" ab ") + hebrewWords + QStringLiteral("  "), 3, 1000, true},
    };
    for (const auto& c : pieces) {
        const Ref<AttributedString> paragraphText = paragraph(c.text);
        // The range {2, 2} ends long before a piece that starts at 1000, so these rows test what
        // an override leaves behind for later text.
        if (c.overrideBefore)
            paragraphText->addAttributeValueRange(
                kCharacterDirectionKey, ObjectRef(TQCharacterDirection::characterDirectionWithValue(1)), {2, 2});
        TQGlyphArrayRef glyphs(GG_Alloc());
        TQParagraphPiece piece{
            .paragraphEnd = GG_ParagraphEnd(*paragraphText, 0), .start = c.start, .end = c.start + 4};
        // Only acceptance or refusal is checked here; the test above compares the glyphs.
        EXPECT_EQ(GG_ShapeParagraphPiece(*paragraphText, piece, glyphs.get(), {.direction = c.direction}), c.shaped)
            << c.name;
    }

    // An inline element's run is no cut, on either side.
    const Ref<AttributedString> linked = paragraph(QStringLiteral("abcdef"));
    // The link covers c and d, so 2 and 4 are its two edges, while 5 lies between plain letters
    // and can be cut again.
    linked->addAttributeValueRange(kHyperlinkKey, String::with(QStringLiteral("x")), {2, 2});
    EXPECT_FALSE(GG_IsPieceCut(*linked, 2));
    EXPECT_FALSE(GG_IsPieceCut(*linked, 4));
    EXPECT_TRUE(GG_IsPieceCut(*linked, 5));

    // Edges of inline elements: between two back to back and beside text, never inside one nor
    // where one goes on over another's edge.
    const Ref<AttributedString> elements = paragraph(QStringLiteral("abcdefgh"));
    // Two different values, so that the links, back to back at 4, remain two elements and do not
    // read as one link over four characters.
    const Ref<const String> first = String::with(QStringLiteral("x")), second = String::with(QStringLiteral("y"));
    elements->addAttributeValueRange(kHyperlinkKey, first, {2, 2});
    elements->addAttributeValueRange(kHyperlinkKey, second, {4, 2});
    elements->addAttributeValueRange(kInlineStoryPointKey, String::with(QStringLiteral("p")), {5, 1});
    // The second link covers 4 and 5, and the story point only 5. At 5 the story point begins
    // while the link goes on, so that is no edge; at 6 both end together, so it is one.
    const struct {
        std::uint64_t offset;
        bool edge;
    } edges[] = {{1, false}, {2, true}, {3, false}, {4, true}, {5, false}, {6, true}, {7, false}};
    for (const auto& e : edges) EXPECT_EQ(GG_IsInlineEdge(*elements, e.offset), e.edge) << "offset " << e.offset;
}

}  // namespace
}  // namespace kavrit
