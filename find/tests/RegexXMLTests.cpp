// The XML form: what is written, what is read back, defaults, skipped elements, the round trip
// and the values brought inside what an element may hold.

#include "find/TQRegexXML.h"
#include "find/tests/FindTestSupport.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace findtest;

// The newline belongs to the constant, because its size is what written() cuts off.
const QByteArray kDeclaration = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");

// Cuts the declaration by length without comparing it, so a declaration of another length would
// show up as a shift in every expected text.
QByteArray written(const TQRegex& root) { return TQRegexXMLData(root).mid(kDeclaration.size()); }

// Reads a text that is expected to be valid. On failure it reports the parser's error and still
// returns null, so a caller that uses the result at once relies on the text being good.
Ref<const TQRegexGroup> read(const char* xml) {
    Error error;
    const auto expression = TQRegexWithXMLData(QByteArray(xml), &error);
    EXPECT_TRUE(expression) << error.text().toStdString();
    return expression;
}

TEST(RegexXML, WritesTheDocumentedForm) {
    // The letter is greedy and the digit is not, to show which defaults are left out: greedy
    // appears only when it is no, and repeat counts only when they differ from 1.
    const auto expression = root({lit(u"a&b"), makeRef<TQRegexLetter>(TQRegexClassSettings{.repeats = {1, 1, true}}),
                                  group({digit()}, {.name = QStringLiteral("N"), .displayAsName = true})});
    EXPECT_EQ(written(*expression),
              QByteArrayLiteral("<regex>a&amp;b<letter negated='no'/><group capturing='yes' negated='no' "
                                "display-name='yes' name='N'><digit greedy='no' negated='no'/></group></regex>"));
    // Repeats of 0 are written out, as a missing count would read back as 1. Range ends are
    // decimal code points, 97 for a and 122 for z.
    EXPECT_EQ(written(*root({TQRegexFoundExpression::make(), TQRegexBackreference::backreferenceWithIndex(2),
                             TQRegexOr::make(),
                             makeRef<TQRegexCharacterRange>('a', 'z', TQRegexClassSettings{.repeats = {0, 0, true}})})),
              QByteArrayLiteral("<regex><found-expression/><backreference backreference-index='2'/><or/>"
                                "<character-range min-repeats='0' max-repeats='0' negated='no' range-start='97' "
                                "range-end='122'/></regex>"));
}

TEST(RegexXML, ReadsDefaultsAndSkipsWhatItDoesNotKnow) {
    // A bare group takes its values from the reader's defaults: capturing, not negated, once and
    // greedy. A missing greedy means yes, which is why the writer has to spell out greedy='no'.
    const auto g = read("<regex><group/></regex>");
    ASSERT_EQ(g->elements().size(), 1u);
    const auto& inner = static_cast<const TQRegexGroup&>(*g->elements()[0]);
    EXPECT_TRUE(inner.capturing());
    EXPECT_FALSE(inner.negated());
    EXPECT_EQ(inner.repeats(), (TQRegexRepeats{1, 1, true}));
    EXPECT_TRUE(inner.name().isEmpty());

    // The comment splits the characters into ab and c, and the group joins them again. The skipped
    // element in the next case has the same effect.
    EXPECT_TRUE(read("<regex>ab<!-- note -->c</regex>")->isEqual(*root({lit(u"abc")}))) << "split character data";
    EXPECT_TRUE(read("<regex>ab<unknown><digit/>x</unknown>c</regex>")->isEqual(*root({lit(u"abc")})))
        << "an unregistered element and its content";
    // 2x gives 2, oops has no leading digits and gives 0, and 0 as the maximum means no upper
    // limit.
    EXPECT_TRUE(read("<regex><digit min-repeats='2x' max-repeats='oops' greedy='maybe'/></regex>")
                    ->isEqual(*root({digit({.minRepeats = 2, .maxRepeats = 0, .greedy = false})})))
        << "malformed numbers read their leading integer, a boolean other than yes is no";
    // The reader picks the class by the character, as copying with an attributes dictionary does.
    EXPECT_TRUE(read("<regex><special-character character='\xEF\x9B\xBE' negated='yes'/></regex>")
                    ->elements()[0]
                    ->isKindOf<TQRegexCitation>())
        << "the citation placeholder";
}

TEST(RegexXML, BringsStoredValuesInsideWhatAnElementHolds) {
    // Has to exist before the read, or the messages would be missed.
    LogCapture log;
    // 12 and -3 lie outside 1 to 9 and become 0. 55296 is 0xD800, a surrogate, and 1114112 is
    // 0x110000, past the last code point; both become U+FFFD.
    const auto g = read("<regex><backreference backreference-index='12'/><backreference backreference-index='-3'/>"
                        "<character-range range-start='55296' range-end='1114112'/></regex>");
    ASSERT_EQ(g->elements().size(), 3u);
    EXPECT_EQ(static_cast<const TQRegexBackreference&>(*g->elements()[0]).backreferenceIndex(), 0);
    EXPECT_EQ(static_cast<const TQRegexBackreference&>(*g->elements()[1]).backreferenceIndex(), 0);
    const auto& range = static_cast<const TQRegexCharacterRange&>(*g->elements()[2]);
    EXPECT_EQ(range.rangeStart(), 0xFFFDu);
    EXPECT_EQ(range.rangeEnd(), 0xFFFDu);
    // Two messages for four changed values: the range ends are replaced without one.
    EXPECT_EQ(log.messages().size(), 2) << "each refused index is logged";
}

TEST(RegexXML, RefusesWhatIsNotAnExpression) {
    // The third case is well formed, with its 200 groups properly closed, so nothing but its depth
    // can be the ground for refusing it.
    struct Case {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"another document element", QByteArrayLiteral("<find><regex/></find>")},
        {"not XML", QByteArrayLiteral("<regex>")},
        {"too deep", QByteArray("<regex>") + QByteArray("<group>").repeated(200) +
                         QByteArray("</group>").repeated(200) + QByteArray("</regex>")},
    };
    for (const Case& c : cases) {
        Error error;
        EXPECT_FALSE(TQRegexWithXMLData(c.data, &error)) << c.what;
        // A null result must come with an error set, since callers show that error to say why.
        EXPECT_TRUE(error.isSet()) << c.what;
    }
}

TEST(RegexXML, WritingAndReadingGiveAnEqualExpression) {
    // At least two, no upper limit, and lazy: no field is at the reader's default, so each has to
    // be written to survive.
    const TQRegexRepeats lazyMany = {.minRepeats = 2, .maxRepeats = 0, .greedy = false};
    // The literals hold markup characters, quotes, a character beyond U+FFFF and outer spaces,
    // which break if escaping, encoding or whitespace goes wrong. The group inside differs from
    // the defaults in its settings.
    const auto expression = root({
        lit(u"<a> & \"b\" \U0001F600"),
        group({lit(u"x"), TQRegexOr::make(), digit(lazyMany, true)}, {.name = QStringLiteral("Name 'q'"),
                                                                      .displayAsName = true,
                                                                      .capturing = false,
                                                                      .negated = true,
                                                                      .repeats = {0, 1, true}}),
        makeRef<TQRegexAnyCharacter>(TQRegexRepeats{1, 0, true}),
        TQRegexWhitespace::make(),
        TQRegexAlphanumeric::make(),
        TQRegexBookmark::make(),
        TQRegexCitation::make(),
        TQRegexHyperlink::make(),
        TQRegexAutotitle::make(),
        TQRegexReference::make(),
        TQRegexSpecialCharacter::specialCharacterWithUnilong(0x2028),
        TQRegexCharacterSet::characterSetWithString(u"a'\U0001F600"),
        TQRegexCharacterRange::characterRangeWithStartEnd(0x10000, 0x10FFFF),
        TQRegexBackreference::backreferenceWithIndex(9),
        TQRegexAnything::make(),
        TQRegexWordBoundary::make(),
        TQRegexNegatedWordBoundary::make(),
        TQRegexParagraphBoundary::make(),
        TQRegexNegatedParagraphBoundary::make(),
        TQRegexTextStart::make(),
        TQRegexTextEnd::make(),
        TQRegexFoundExpression::make(),
        lit(u" tail "),
    });
    const auto back = read(TQRegexXMLData(*expression).constData());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*expression)) << back->description().toStdString();
    // Equality leaves negation out: it survives too.
    const auto& backGroup = static_cast<const TQRegexGroup&>(*back->elements()[1]);
    // Element 2 of the group is the negated digit, behind x and the Or.
    EXPECT_TRUE(static_cast<const TQRegexCharacterClass&>(*backGroup.elements()[2]).negated());
    // Comparing the bytes of a second writing also catches fields that isEqual leaves out.
    EXPECT_EQ(TQRegexXMLData(*back), TQRegexXMLData(*expression));
}

}  // namespace

}  // namespace kavrit
