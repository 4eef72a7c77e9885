// The string representation, the plain text and the picture descriptions.

#include "find/TQRegexDisplay.h"
#include "find/tests/FindTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace findtest;

// Each unit of a representation: a literal character as itself, a picture as
// [type index repeats g ! extra].
QString shown(const AttributedString& s) {
    // One entry is made for each UTF-16 unit, not for each code point, so the parts line up with
    // s.length() and with the attribute positions.
    QStringList parts;
    for (std::uint64_t i = 0; i < s.length(); ++i) {
        // A unit without the inline attribute, or with some other object there, gives null from
        // the cast and is printed as literal text.
        const auto glypher = objectCast<const TQRegexInlineGlypher>(s.attributeAtIndex(kCustomInlineKey, i).get());
        if (!glypher) {
            // The letters of a displayed name and the members of a set carry a background object.
            // Its description follows "~", so the D of "Date" is printed as "D~1".
            const auto background = s.attributeAtIndex(kTQBackgroundDrawingKey, i);
            parts << s.string().mid(static_cast<qsizetype>(i), 1) +
                         (background ? QStringLiteral("~") + background->description() : QString());
            continue;
        }
        // A picture has to sit on the placeholder character, otherwise the representation's plain
        // string and its attributes would disagree. EXPECT lets the rest still be printed.
        EXPECT_EQ(s.string()[static_cast<qsizetype>(i)].unicode(), TQCustomInlineCharacter);
        const TQRegexPicture& p = glypher->picture();
        QString text = QStringLiteral("[%1").arg(p.type);
        // Index 0 means that there is no number to show, so the part is left out. That is how the
        // tenth group below comes out as plain "[1]".
        if (p.capturingIndex) text += QStringLiteral(" #%1").arg(p.capturingIndex);
        // Exactly once, 1-1, is the silent default. A maximum of 0 differs from it and is printed
        // as stored, so "any number" reads "0-0".
        if (p.repeats.minRepeats != 1 || p.repeats.maxRepeats != 1)
            text += QStringLiteral(" %1-%2").arg(p.repeats.minRepeats).arg(p.repeats.maxRepeats);
        // Greediness is printed even when the repeat is 1-1, which is why a plain group's end
        // reads "[2 g]" and not "[2]".
        if (p.repeats.greedy) text += QStringLiteral(" g");
        if (p.negated) text += QStringLiteral(" !");
        // The extra value is hexadecimal, so 0xF7EE reads "xf7ee". A backreference to group 3 uses
        // the same field and reads "x3".
        if (p.indexExtra) text += QStringLiteral(" x%1").arg(p.indexExtra, 0, 16);
        parts << text + u']';
    }
    return parts.join(u' ');
}

// A group becomes a start picture with its number and an end picture with its repeats, as in "[1
// #1] [6] [2 0-0 g]". A group displayed as its name has the name's letters between its pictures in
// place of its content, so neither the digit nor the inner group of "Date" appears.
TEST(RegexDisplay, StringRepresentationsAndTheirLengths) {
    const TQRegexRepeats any = {.minRepeats = 0, .maxRepeats = 0, .greedy = true};
    struct Case {
        const char* what;
        Ref<const TQRegexGroup> expression;
        const char* representation;
    } cases[] = {
        {"ab(\\d)*", root({lit(u"ab"), group({digit()}, {.repeats = any})}), "a b [1 #1] [6] [2 0-0 g]"},
        {"a named group", root({group({digit(), group({})}, {.name = QStringLiteral("Date"), .displayAsName = true})}),
         "[3 #1] D~1 a~1 t~1 e~1 [4 g]"},
        {"a set",
         root({makeRef<TQRegexCharacterSet>(std::vector<std::uint32_t>{'a', 'b'},
                                            TQRegexClassSettings{.negated = true})}),
         "[12] a~2 [23] b~2 [13 !]"},
        {"a range", root({TQRegexCharacterRange::characterRangeWithStartEnd('a', 'z')}), "[10] a~2 [22] z~2 [11]"},
        {"leaves",
         root({TQRegexSpecialCharacter::specialCharacterWithUnilong(0xF7EE),
               TQRegexBackreference::backreferenceWithIndex(3), TQRegexNegatedWordBoundary::make(),
               TQRegexTextStart::make(), TQRegexAnyCharacter::anyCharacter()}),
         "[24 xf7ee] [20 x3] [15 !] [18] [5]"},
    };
    for (const Case& c : cases) {
        const auto representation = c.expression->kavritStringRepresentation();
        EXPECT_EQ(shown(*representation), QString::fromLatin1(c.representation)) << c.what;
        // The length comes from a separate method that has to agree with the string actually
        // built. A new element or picture must be counted in both.
        EXPECT_EQ(c.expression->stringRepresentationLength(true), representation->length()) << c.what;
    }
    // The tenth capturing group shows no number.
    TQRegex::Elements ten;
    // Ten empty groups give twenty pictures. The expected ending covers the ninth group with its
    // number and the tenth without, so the limit is tested from both sides.
    for (int i = 0; i < 10; ++i) ten.push_back(group({}));
    const auto representation = TQRegexGroup::groupWithElements(ten)->kavritStringRepresentation();
    EXPECT_TRUE(shown(*representation).endsWith(u"[1 #9] [2 g] [1] [2 g]")) << shown(*representation).toStdString();
}

// A maximum of 0 stands for no upper limit: {0, 0} is "*", {1, 0} is "+" and {3, 0} is "{3,}".
// Equal bounds shrink to one number, as in "{2}", and a lazy repeat adds "?". In a range 'a' is
// padded to four hexadecimal digits and U+1F600 to eight, while the single character U+0009 is not
// padded.
TEST(RegexDisplay, PlainTextRepresentations) {
    struct Case {
        Ref<const TQRegexGroup> expression;
        const char* text;
    } cases[] = {
        {root({lit(u"ab"), group({digit()}, {.repeats = {0, 0, true}})}), "ab(\\d)*"},
        {root({group({lit(u"a")}, {.capturing = false, .repeats = {1, 0, false}})}), "(?:a)+?"},
        {root({makeRef<TQRegexLetter>(TQRegexClassSettings{.negated = true, .repeats = {2, 2, true}})}),
         "[^a-zA-Z]{2}"},
        {root({digit({3, 0, true}), digit({2, 5, false}, true)}), "\\d{3,}\\D{2,5}?"},
        {root({TQRegexSpecialCharacter::specialCharacterWithUnilong(0x9)}), "[\\u9]"},
        {root({TQRegexCharacterRange::characterRangeWithStartEnd('a', 0x1F600)}), "[\\u0061-\\u0001F600]"},
        {root({TQRegexCharacterSet::characterSetWithString(u"xy")}), "[xy]"},
        {root({TQRegexFoundExpression::make(), TQRegexBackreference::backreferenceWithIndex(2), TQRegexOr::make(),
               TQRegexTextEnd::make(), TQRegexAnything::make(),
               makeRef<TQRegexCitation>(TQRegexClassSettings{.negated = true})}),
         "\\0\\2|\\p\\n\\C"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expression->description(), QString::fromLatin1(c.text));
}

// The right-to-left text is mirrored by hand, with its numbers and signs in reverse order and ">"
// turned into "<": "x2>5" becomes "5<2x". Exactly once gives an empty text in both directions.
TEST(RegexDisplay, PictureDescriptions) {
    struct Case {
        TQRegexRepeats repeats;
        const char* ltr;
        const char* rtl;
    } cases[] = {
        {{1, 1, true}, "", ""},         {{1, 0, true}, "1+", "+1"}, {{0, 0, true}, "0+", "+0"},
        {{0, 1, true}, "?", "?"},       {{3, 3, true}, "x3", "3x"}, {{2, 0, true}, "x2+", "+2x"},
        {{2, 5, true}, "x2>5", "5<2x"},
    };
    for (const Case& c : cases) {
        const TQRegexInlineGlypher glypher({.type = 6, .repeats = c.repeats});
        EXPECT_EQ(glypher.microString(false), QString::fromLatin1(c.ltr));
        EXPECT_EQ(glypher.microString(true), QString::fromLatin1(c.rtl));
    }
    // The picture passed in leaves negated unset, so the glypher itself must have set it for this
    // type.
    EXPECT_TRUE(TQRegexInlineGlypher({.type = 17}).picture().negated) << "always negated";
    EXPECT_EQ(TQRegexInlineGlypher({.type = 1}).drawnImage(true), u"regex_dark_group_delimiter_right");
    // For type 24 the image depends on the character in indexExtra: 0xF7EE and 'q' share the type
    // but get different images.
    EXPECT_EQ(TQRegexInlineGlypher({.type = 24, .indexExtra = 0xF7EE}).drawnImage(false), u"regex_variable");
    EXPECT_EQ(TQRegexInlineGlypher({.type = 24, .indexExtra = 'q'}).drawnImage(false), u"regex_set_separator");

    // The pixel font: 3, 5, 6 or 7 columns; a character it lacks takes the 5-column fallback.
    EXPECT_EQ(TQRegexPixelFont().size(), 20u);
    // The four glyphs take 3, 3, 6 and 3 columns, and the last 3 is the three empty columns
    // between them. The sum, 18, is the repeat text's share in the width checked at the end.
    EXPECT_EQ(TQRegexPixelTextWidth(QStringLiteral("x2>5")), 3 + 3 + 6 + 3 + 3);
    EXPECT_EQ(TQRegexPixelGlyphForCharacter('Q').width, 5);
    // '!' is not in the font either, so its 25 digits are the fallback's five rows of five
    // columns.
    EXPECT_EQ(QString::fromLatin1(TQRegexPixelGlyphForCharacter('!').pixels), u"5555550505550555050555555");
    // The digits of a glyph are opacity steps and not a linear scale: step 1 is 0.13, while the
    // drawing tests find 0.2 for 2 and 0.6 for 3.
    EXPECT_DOUBLE_EQ(TQRegexPixelOpacity(1), 0.13);
    // Width: the image, 1, 1 more for a group number, the repeat text and 1.
    EXPECT_EQ(TQRegexInlineGlypher({.type = 1, .repeats = {2, 5, false}, .capturingIndex = 2})
                  .calculateWidthWithImageWidth(10),
              10 + 1 + 1 + 18 + 1);
}

}  // namespace

}  // namespace kavrit
