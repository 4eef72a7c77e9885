// Run and paragraph properties, and the text of paragraphs and runs.
#include "interchange/docx/tests/DOCXTestSupport.h"

#include "model/strings/TQAttributeResolution.h"

#include "model/content/TQNote.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

namespace {

using namespace docxtest;

// Yields -1 when the attribute resolves to nothing or to an object that is not a TQEnum. That
// keeps "no value" apart from 0, which many rows below expect as a real value, so an expectation
// of 0 fails if the attribute goes missing.
std::int32_t enumAt(const Dictionary& a, const QString& key) {
    const auto* e = dynamic_cast<const TQEnum*>(resolveCharacterAttribute(a, key).get());
    return e ? e->value() : -1;
}

// Boldness is judged by the name of the resolved font's face, after mapping to its generic name,
// so a face whose generic name merely contains "Bold" counts too. The match is case sensitive. A
// missing font or face gives false, so an EXPECT_FALSE on this also passes when no font resolves.
bool bold(const Dictionary& a) {
    const Ref<const TQCharacterFont> font = resolveMainFont(a);
    return font && font->face() && TQCharacterFont::faceNameToGenericFaceName(*font->face()).contains(u"Bold");
}

// Gives the red, green and blue channels as text, scaled from 0..1 to 0..255; alpha is not part of
// it. The word "none" stands for no colour, so a missing value can never compare equal to black,
// which reads "0,0,0".
QString colour(const Object* value) {
    const auto* c = objectCast<const TQColorValue>(value);
    if (!c) return QStringLiteral("none");
    // Rounding matters because a byte stored as a fraction need not come back as a whole number:
    // 128 / 255 * 255 may fall just under 128, and cutting it off would give 127.
    const TQRGBAColor rgba = c->rgba();
    return QStringLiteral("%1,%2,%3")
        .arg(qRound(rgba.Red * 255))
        .arg(qRound(rgba.Green * 255))
        .arg(qRound(rgba.Blue * 255));
}

// An empty string means that no language resolved. Identifiers are compared with an underscore, so
// the de-DE of the XML is expected as de_DE.
QString language(const Dictionary& a) {
    const Ref<const TQTextLanguage> l = resolveTextLanguage(a);
    return l ? l->identifier() : QString();
}

// The checks look at the result in two ways. The helpers above go through the resolving functions,
// while containsKey and valueForKey ask the imported dictionary itself; the latter is how a row
// proves that the importer stored nothing.
TEST(DOCXProperties, RunProperties) {
    // The rPr text is the content of one w:rPr element, and check receives the attributes of the
    // run that carries it.
    struct Case {
        const char* rPr;
        std::function<void(const Dictionary&)> check;
    };
    // Underline and strikethrough share one line type: 1 for single and wave, 17 for double, 2 for
    // strike. So a strike that is switched off after a single underline leaves 0, not 1. An
    // underline without a value also gives 0, while a bare strike means on. Capitals differ:
    // switching off small capitals keeps the 1 that w:caps set.
    const Case cases[] = {
        {"<w:b/>", [](const Dictionary& a) { EXPECT_TRUE(bold(a)); }},
        {"<w:b w:val=\"true\"/>", [](const Dictionary& a) { EXPECT_TRUE(bold(a)); }},
        {"<w:b w:val=\"on\"/>", [](const Dictionary& a) { EXPECT_TRUE(bold(a)); }},
        {"<w:b w:val=\"0\"/>", [](const Dictionary& a) { EXPECT_FALSE(bold(a)); }},
        {"<w:b w:val=\"off\"/>", [](const Dictionary& a) { EXPECT_FALSE(bold(a)); }},
        {"<w:b w:val=\"false\"/>", [](const Dictionary& a) { EXPECT_FALSE(bold(a)); }},
        // A property change holds the values before the change.
        {"<w:rPrChange><w:rPr><w:b/></w:rPr></w:rPrChange>", [](const Dictionary& a) { EXPECT_FALSE(bold(a)); }},
        {"<w:u w:val=\"single\"/>", [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterLineTypeKey), 1); }},
        {"<w:u w:val=\"wave\"/>", [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterLineTypeKey), 1); }},
        {"<w:u w:val=\"double\"/>", [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterLineTypeKey), 17); }},
        {"<w:u/>", [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterLineTypeKey), 0); }},
        {"<w:strike/>", [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterLineTypeKey), 2); }},
        {"<w:u w:val=\"single\"/><w:strike w:val=\"0\"/>",
         [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterLineTypeKey), 0); }},
        // All and small capitals; one said off leaves the other on.
        {"<w:caps/>", [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterCaseTypeKey), 1); }},
        {"<w:smallCaps/>", [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterCaseTypeKey), 2); }},
        {"<w:caps/><w:smallCaps w:val=\"0\"/>",
         [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterCaseTypeKey), 1); }},
        {"<w:caps w:val=\"false\"/>", [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterCaseTypeKey), 0); }},
        {"<w:vertAlign w:val=\"superscript\"/>",
         [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterSupersubKey), 1); }},
        {"<w:vertAlign w:val=\"subscript\"/>",
         [](const Dictionary& a) { EXPECT_EQ(enumAt(a, kCharacterSupersubKey), 2); }},
        // Raised and lowered by half points (as office suites write superscript and subscript).
        {"<w:position w:val=\"8\"/>",
         [](const Dictionary& a) {
             EXPECT_DOUBLE_EQ(a.valueForKey<TQFloat>(kCharacterBaselineShiftKey)->number(), 4);
         }},
        {"<w:position w:val=\"-3\"/>",
         [](const Dictionary& a) {
             // An odd and negative count of half points keeps both its fraction and its sign: -3 /
             // 2 = -1.5.
             EXPECT_DOUBLE_EQ(a.valueForKey<TQFloat>(kCharacterBaselineShiftKey)->number(), -1.5);
         }},
        {"<w:sz w:val=\"21\"/>",
         [](const Dictionary& a) {
             // Font sizes are written in half points as well, so 21 becomes 10.5; reading the
             // number as an integer would hide a lost half.
             EXPECT_DOUBLE_EQ(a.valueForKey<Number>(kCharacterMainSizeKey)->doubleValue(), 10.5);
         }},
        {"<w:color w:val=\"FF8000\"/>",
         [](const Dictionary& a) {
             // The six hex digits are three bytes: FF is 255, 80 is 128 and 00 is 0.
             EXPECT_EQ(colour(a.rawObjectForKey(kCharacterColorKey)), QStringLiteral("255,128,0"));
         }},
        {"<w:color w:val=\"auto\"/>",
         [](const Dictionary& a) {
             // An automatic text colour is stored as black. Were the key left out, colour() would
             // give "none" here. The automatic fill of a shading, further down, is treated the
             // other way and stores no colour.
             EXPECT_EQ(colour(a.rawObjectForKey(kCharacterColorKey)), QStringLiteral("0,0,0"));
         }},
        {"<w:color w:val=\"red\"/>",
         [](const Dictionary& a) {
             // A value that is not six hex digits ends as black too; colour names are not looked
             // up for w:color, although w:highlight takes names.
             EXPECT_EQ(colour(a.rawObjectForKey(kCharacterColorKey)), QStringLiteral("0,0,0"));
         }},
        {"<w:highlight w:val=\"darkCyan\"/>",
         [](const Dictionary& a) {
             EXPECT_EQ(enumAt(a, kCharacterBackgroundTypeKey), 1);
             // The named highlight becomes a fixed colour, here 0,139,139, and it needs the
             // background type 1 beside it.
             EXPECT_EQ(colour(a.rawObjectForKey(kCharacterBackgroundColorKey)), QStringLiteral("0,139,139"));
         }},
        {"<w:highlight w:val=\"none\"/>",
         [](const Dictionary& a) {
             // Type and colour are separate attributes: without a highlight the type still
             // resolves to 0 rather than to nothing, and no colour is stored.
             EXPECT_EQ(enumAt(a, kCharacterBackgroundTypeKey), 0);
             EXPECT_FALSE(a.containsKey(kCharacterBackgroundColorKey));
         }},
        // Shading lies under the run; its own highlight covers it.
        {"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFF00\"/>",
         [](const Dictionary& a) {
             // The background comes from w:fill; the w:color of a shading is not the background.
             EXPECT_EQ(enumAt(a, kCharacterBackgroundTypeKey), 1);
             EXPECT_EQ(colour(a.rawObjectForKey(kCharacterBackgroundColorKey)), QStringLiteral("255,255,0"));
         }},
        {"<w:highlight w:val=\"darkCyan\"/><w:shd w:val=\"clear\" w:fill=\"FFFF00\"/>",
         [](const Dictionary& a) {
             // The shading stands after the highlight in this row, so a reader that simply let the
             // last element win would give 255,255,0.
             EXPECT_EQ(colour(a.rawObjectForKey(kCharacterBackgroundColorKey)), QStringLiteral("0,139,139"));
         }},
        {"<w:shd w:val=\"clear\" w:fill=\"auto\"/>",
         [](const Dictionary& a) { EXPECT_FALSE(a.containsKey(kCharacterBackgroundColorKey)); }},
        {"<w:sz w:val=\"20\"/><w:spacing w:val=\"20\"/>",
         [](const Dictionary& a) { EXPECT_EQ(a.valueForKey<Number>(kCharacterTrackingKey)->intValue(), 100); }},
        // A size of 0 is not taken: the tracking is of the style's size.
        {"<w:sz w:val=\"0\"/><w:spacing w:val=\"20\"/>",
         [](const Dictionary& a) {
             // The row before this one shows the unit of tracking: a w:spacing of 20 twentieths is
             // 1 point, a w:sz of 20 half points is 10 points, and 1 / 10 of the size is stored as
             // 100 thousandths. The size is the divisor, which is why a size of 0 has to be
             // refused.
             EXPECT_FALSE(a.containsKey(kCharacterMainSizeKey));
             // Just the sign is checked, since the exact number depends on the size that the style
             // supplies.
             EXPECT_GT(a.valueForKey<Number>(kCharacterTrackingKey)->intValue(), 0);
         }},
        // No direction override: the paragraph's bidirectional order holds.
        {"<w:rtl/>", [](const Dictionary& a) { EXPECT_FALSE(a.containsKey(kCharacterDirectionKey)); }},
        {"<w:lang w:val=\"de-DE\"/>", [](const Dictionary& a) { EXPECT_EQ(language(a), QStringLiteral("de_DE")); }},
        {"<w:rtl/><w:lang w:val=\"en-US\" w:bidi=\"ar-SA\"/>",
         [](const Dictionary& a) { EXPECT_EQ(language(a), QStringLiteral("ar_SA")); }},
        {"<w:lang w:val=\"x-none\"/>", [](const Dictionary& a) { EXPECT_FALSE(a.containsKey(kTextLanguageKey)); }},
        // A run not marked complex script takes its Latin font alone (no secondary font that would
        // make its lines taller).
        {"<w:rFonts w:ascii=\"DejaVu Serif\" w:cs=\"Amiri\"/><w:lang w:bidi=\"ar-SA\"/>",
         [](const Dictionary& a) {
             EXPECT_EQ(*resolveMainFont(a)->family(), QStringLiteral("DejaVu Serif"));
             // Script and font are stored under two keys, and neither may be left behind without
             // the other.
             EXPECT_FALSE(a.containsKey(kCharacterSecondaryFontScriptKey));
             EXPECT_FALSE(a.containsKey(kCharacterSecondaryFontKey));
         }},
        {"<w:rStyle w:val=\"NoSuchStyle\"/><w:i/>",
         [](const Dictionary& a) { EXPECT_FALSE(a.containsKey(kCharacterLineTypeKey)); }},
    };
    for (const Case& c : cases) {
        // The checks run inside shared lambdas, so a failure's own line would not tell which row
        // it belongs to; the trace adds the XML of the row to the message.
        SCOPED_TRACE(c.rPr);
        // Each row gets its own import of a body with one paragraph and one run, so nothing
        // carries over from row to row. The text X is the handle by which the run's attributes are
        // found afterwards.
        Imported imported = importBody("<w:p><w:r><w:rPr>" + QByteArray(c.rPr) + "</w:rPr><w:t>X</w:t></w:r></w:p>");
        // A failed import ends the whole test here, because there would be no attributes to hand
        // to the check.
        ASSERT_TRUE(imported.ok);
        c.check(*imported.at(QStringLiteral("X")));
    }
}

TEST(DOCXProperties, ComplexScriptRunsTakeTheirComplexScriptFont) {
    // The complex-script font and size come from the run, else its paragraph style and the bases,
    // else the document defaults; only a run marked complex script takes them.
    const Parts styles{
        {QStringLiteral("word/styles.xml"),
         wordPart("styles", "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"DejaVu Serif\" "
                            "w:cs=\"DejaVu Sans\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"20\"/></w:rPr>"
                            "</w:rPrDefault></w:docDefaults>"
                            "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:rPr><w:rFonts "
                            "w:cs=\"FreeSerif\"/></w:rPr></w:style>"
                            "<w:style w:type=\"paragraph\" w:styleId=\"Arabic\"><w:basedOn w:val=\"Base\"/>"
                            "<w:rPr><w:szCs w:val=\"28\"/></w:rPr></w:style>")}};
    // A null style means a paragraph that names no style. The size is in points, while the XML
    // gives half points.
    struct Case {
        const char* style;
        const char* rPr;
        const char* family;
        double size;
    };
    // The fifth row shows the search for both values: style Arabic sets only the size, 28 / 2 =
    // 14, so the font FreeSerif comes from its base. Without a style the defaults give DejaVu Sans
    // at 20 / 2 = 10. The last two rows are not complex script, so they keep DejaVu Serif, at the
    // run's own 22 / 2 = 11 or the default 24 / 2 = 12, even where a complex-script font is named.
    const Case cases[] = {
        {nullptr, "<w:rtl/>", "DejaVu Sans", 10},
        // The Latin font a right-to-left run names does not draw it.
        {nullptr, "<w:rFonts w:ascii=\"Noto Naskh Arabic\"/><w:rtl/>", "DejaVu Sans", 10},
        {nullptr, "<w:rtl/><w:rFonts w:cs=\"FreeSerif\"/><w:szCs w:val=\"30\"/>", "FreeSerif", 15},
        {"Arabic", "<w:cs/>", "FreeSerif", 14},
        {"Arabic", "<w:sz w:val=\"22\"/>", "DejaVu Serif", 11},
        {nullptr, "<w:rFonts w:cs=\"FreeSerif\"/><w:rtl w:val=\"false\"/>", "DejaVu Serif", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rPr);
        // Without a style the whole w:pPr is left out. Building it from a null name would give a
        // w:pStyle with an empty value, which is a different document.
        const QByteArray pPr =
            c.style ? "<w:pPr><w:pStyle w:val=\"" + QByteArray(c.style) + "\"/></w:pPr>" : QByteArray();
        Imported imported =
            importBody("<w:p>" + pPr + "<w:r><w:rPr>" + QByteArray(c.rPr) + "</w:rPr><w:t>X</w:t></w:r></w:p>", styles);
        ASSERT_TRUE(imported.ok);
        const auto a = imported.at(QStringLiteral("X"));
        // Font and size are resolved instead of read from the dictionary, because the expected
        // values may come from the paragraph style or the document defaults and not from the run.
        EXPECT_EQ(*resolveMainFont(*a)->family(), QString::fromUtf8(c.family));
        const auto* size = objectCast<const Number>(resolveCharacterAttribute(*a, kCharacterMainSizeKey).get());
        // The size is dereferenced next, so a missing one has to stop the test here.
        ASSERT_TRUE(size);
        EXPECT_DOUBLE_EQ(size->doubleValue(), c.size);
    }
}

TEST(DOCXProperties, ParagraphProperties) {
    // The check is a std::function because the rows mix plain lambdas with the capturing closures
    // that the four helpers below return, and these have different types.
    struct Case {
        const char* pPr;
        std::function<void(const Dictionary&)> check;
    };
    // Lengths are written in twentieths of a point. The indent is the first line's place measured
    // from the margin, not from the start: left 720 is 36 and hanging 360 is 18, so the first line
    // stands at 36 - 18 = 18. With start 1440 and no first-line value, the indent equals the
    // start, 72.
    const auto margins = [](double start, double end, double indent) {
        // The numbers are captured by copy, since the closure runs long after the helper's
        // parameters are gone.
        return [=](const Dictionary& a) {
            const auto* m = a.valueForKey<TQParagraphMargins>(xml_margins);
            // Inside the closure a failed ASSERT returns from the closure alone, so the loop goes
            // on with the next row.
            ASSERT_TRUE(m);
            EXPECT_DOUBLE_EQ(m->start(), start);
            EXPECT_DOUBLE_EQ(m->end(), end);
            EXPECT_DOUBLE_EQ(m->indent(), indent);
        };
    };
    // The method decides what the number means. With 0 it is a multiple of the line height,
    // counted in 240ths, so 360 / 240 = 1.5; with 1 it is a length in points, so 240 / 20 = 12.
    const auto spacing = [](std::int32_t method, double number) {
        return [=](const Dictionary& a) {
            const auto* s = a.valueForKey<TQLineSpacing>(xml_line_spacing);
            ASSERT_TRUE(s);
            EXPECT_EQ(s->method(), method);
            EXPECT_DOUBLE_EQ(s->number(), number);
        };
    };
    // The values are 0 for start and left, 1 for centre, 2 for right and 3 for justified. Both
    // "distribute" and a w:jc without a value end as justified.
    const auto alignment = [](std::int32_t value) {
        return
            [=](const Dictionary& a) { EXPECT_EQ(a.valueForKey<TQParagraphAlignment>(xml_alignment)->value(), value); };
    };
    // A w:bidi that is switched off has to be stored as 0; the closure reads the dictionary
    // itself, so leaving the key out is not the same result.
    const auto direction = [](std::int32_t value) {
        return
            [=](const Dictionary& a) { EXPECT_EQ(a.valueForKey<TQParagraphDirection>(xml_direction)->value(), value); };
    };
    // Two rows guard against reading too much or too little: the centring inside w:pPrChange must
    // not reach the paragraph, and a reference to an unknown style must not stop the w:jc after it
    // from being taken.
    const Case cases[] = {
        {"<w:ind w:left=\"720\" w:hanging=\"360\"/>", margins(36, 0, 18)},
        {"<w:ind w:firstLine=\"360\"/>", margins(0, 0, 18)},
        {"<w:ind w:start=\"1440\" w:end=\"240\"/>", margins(72, 12, 72)},
        {"<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>", spacing(0, 1.5)},
        {"<w:spacing w:line=\"240\" w:lineRule=\"exact\"/>", spacing(1, 12)},
        {"<w:spacing w:line=\"240\"/>", spacing(1, 12)},
        {"<w:spacing w:before=\"120\" w:after=\"-40\"/>",
         [](const Dictionary& a) {
             // Space before and after is in twentieths of a point: 120 / 20 = 6 and -40 / 20 = -2.
             // The negative value is kept and not raised to 0.
             EXPECT_DOUBLE_EQ(a.valueForKey<TQFloat>(xml_space_above)->number(), 6);
             EXPECT_DOUBLE_EQ(a.valueForKey<TQFloat>(xml_space_below)->number(), -2);
         }},
        {"<w:jc w:val=\"both\"/>", alignment(3)},
        {"<w:jc w:val=\"distribute\"/>", alignment(3)},
        {"<w:jc/>", alignment(3)},
        {"<w:jc w:val=\"start\"/>", alignment(0)},
        {"<w:jc w:val=\"left\"/>", alignment(0)},
        {"<w:jc w:val=\"center\"/>", alignment(1)},
        {"<w:jc w:val=\"right\"/>", alignment(2)},
        {"<w:pPrChange><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:pPrChange>",
         [](const Dictionary& a) { EXPECT_FALSE(a.containsKey(xml_alignment)); }},
        {"<w:bidi/>", direction(1)},
        {"<w:bidi w:val=\"false\"/>", direction(0)},
        {"<w:bidi w:val=\"0\"/>", direction(0)},
        {"<w:tabs><w:tab w:val=\"clear\" w:pos=\"720\"/><w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"1440\"/>"
         "<w:tab w:val=\"decimal\" w:pos=\"2880\"/></w:tabs>",
         [](const Dictionary& a) {
             const auto* tabs = a.valueForKey<TQTabGroup>(xml_tab_stops);
             ASSERT_TRUE(tabs);
             // Three tabs are written but two are expected, because a "clear" entry is no stop of
             // its own. The size is asserted before the array is indexed.
             ASSERT_EQ(tabs->array().size(), 2u);
             // The first stop left is the right-aligned one: type 4, position 1440 / 20 = 72,
             // leader 1 for dots. The decimal stop follows with type 6.
             EXPECT_EQ(tabs->array()[0]->type()->value(), 4);
             EXPECT_DOUBLE_EQ(tabs->array()[0]->position(), 72);
             EXPECT_EQ(tabs->array()[0]->leaderType()->value(), 1);
             EXPECT_EQ(tabs->array()[1]->type()->value(), 6);
         }},
        {"<w:pStyle w:val=\"NoSuchStyle\"/><w:jc w:val=\"center\"/>", alignment(1)},
        // Kept with the next paragraph, kept whole.
        {"<w:keepNext/><w:keepLines/>",
         [](const Dictionary& a) {
             // Keeping with the next paragraph is stored as a count of lines, where 1 means on,
             // while keeping the lines together is a boolean.
             EXPECT_EQ(a.valueForKey<Number>(xml_keep_next_lines_count)->intValue(), 1);
             EXPECT_TRUE(a.valueForKey<TQBool>(xml_keep_lines_together)->boolValue());
         }},
        {"<w:keepNext w:val=\"0\"/><w:keepLines w:val=\"false\"/>",
         [](const Dictionary& a) {
             // Switched-off properties are stored as 0 and false, not left out, so these reads
             // find a value.
             EXPECT_EQ(a.valueForKey<Number>(xml_keep_next_lines_count)->intValue(), 0);
             EXPECT_FALSE(a.valueForKey<TQBool>(xml_keep_lines_together)->boolValue());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pPr);
        Imported imported = importBody("<w:p><w:pPr>" + QByteArray(c.pPr) + "</w:pPr><w:r><w:t>X</w:t></w:r></w:p>");
        ASSERT_TRUE(imported.ok);
        // The paragraph's attributes are read at its text, so the same lookup by X serves here as
        // for the runs.
        c.check(*imported.at(QStringLiteral("X")));
    }
}

// An attribute's number: trimmed, an optional plus sign, digits up to what is no number; the
// fallback for no number, an infinite one or no attribute.
TEST(DOCXProperties, AttributeNumbers) {
    // The fallback given below is -1, and no row holds text that reads as -1, so a result of -1
    // always means that the fallback was taken.
    const struct {
        const char* what;
        // An optional is needed to tell an attribute that is present but empty from one that is
        // absent; both give the fallback, but they reach it by different ways.
        std::optional<QString> text;
        double expected;
    } cases[] = {
        {"whole", QStringLiteral("12"), 12},
        {"negative whole", QStringLiteral("-40"), -40},
        {"whole with its plus sign", QStringLiteral("+40"), 40},
        {"fifteen digits", QStringLiteral("123456789012345"), 123456789012345.0},
        {"seventeen digits", QStringLiteral("12345678901234567"), 12345678901234567.0},
        {"a sign alone", QStringLiteral("-"), -1},
        {"two signs", QStringLiteral("+-3"), -3},
        {"signed and spaced", QStringLiteral(" +7.5 "), 7.5},
        {"spaced after", QStringLiteral("12 "), 12},
        {"spaced before", QStringLiteral("\n\u00a03"), 3},
        {"negative with an exponent", QStringLiteral("-2e3"), -2000},
        {"a unit after", QStringLiteral("12pt"), 12},
        {"a letter beyond Latin-1 after", QStringLiteral("9\u05d0"), 9},
        {"long", QString(70, u'0') + QStringLiteral("42"), 42},
        {"no number", QStringLiteral("pt"), -1},
        {"empty", QString(), -1},
        {"beyond a double", QStringLiteral("1e999"), -1},
        {"infinite", QStringLiteral("inf"), -1},
        {"other digits", QStringLiteral("\u0661\u0662"), -1},
        {"no attribute", std::nullopt, -1},
    };
    // The function is called directly on a dictionary made by hand, so spaces and signs reach it
    // as written, without an XML parser in between.
    for (const auto& c : cases) {
        auto attributes = Dictionary::make();
        if (c.text) attributes->setObjectForKey(String::with(*c.text), QStringLiteral("w:val"));
        // The doubles are compared exactly. That holds even for the seventeen digits, which lie
        // beyond 2^53 where not every whole number has a double: the literal in the table and the
        // parsed text must round to the same one.
        EXPECT_EQ(TQDXIAttributeNumber(attributes, QStringLiteral("w:val"), -1), c.expected) << c.what;
    }
}

// An identification tells the tabs of one group apart: numbered from 1 in the order read in each
// paragraph, so paragraphs with the same stops hold equal groups (style matching compares the
// identifications), and listed by position, equal ones in the order read. Stops that differ from
// the paragraph before only in their kind or leader are their own.
TEST(DOCXProperties, TabStopsAreNumberedAsReadAndListedByPosition) {
    // Builds a w:pPr whose stops share one kind and one leader. The positions are twentieths of a
    // point and are written in the order given, which is the order the identifications have to
    // follow.
    const auto tabs = [](std::initializer_list<int> positions, const char* kind = "left", const char* leader = "none") {
        QByteArray xml = "<w:pPr><w:tabs>";
        for (const int pos : positions)
            xml += "<w:tab w:val=\"" + QByteArray(kind) + "\" w:leader=\"" + leader + "\" w:pos=\"" +
                   QByteArray::number(pos) + "\"/>";
        return xml + "</w:tabs></w:pPr>";
    };
    const auto paragraph = [](const QByteArray& properties, const char* text) {
        return "<w:p>" + properties + "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
    };
    // Y and Z have the same stops. R changes just the kind, D also the leader, and L goes back to
    // the stops of Y after two paragraphs that differ, so a result carried over from the paragraph
    // before would show.
    Imported imported = importBody(paragraph(tabs({1200, 400, 800, 400}), "X") + paragraph(tabs({600, 200}), "Y") +
                                   paragraph(tabs({600, 200}), "Z") + paragraph(tabs({600, 200}, "right"), "R") +
                                   paragraph(tabs({600, 200}, "right", "dot"), "D") + paragraph(tabs({600, 200}), "L"));
    ASSERT_TRUE(imported.ok);
    // Each stop reads as position#identification:type.leader. X is written as 1200, 400, 800, 400,
    // which is 60, 20, 40, 20 points, numbered 1 to 4. Sorted by position that gives 20#2, 20#4,
    // 40#3, 60#1; the two at 20 keep their reading order. Type 2 is left, 4 is right.
    for (const auto& [what, expected] :
         {std::pair{"X", "20#2:2.0 20#4:2.0 40#3:2.0 60#1:2.0"}, std::pair{"Y", "10#2:2.0 30#1:2.0"},
          std::pair{"Z", "10#2:2.0 30#1:2.0"}, std::pair{"R", "10#2:4.0 30#1:4.0"}, std::pair{"D", "10#2:4.1 30#1:4.1"},
          std::pair{"L", "10#2:2.0 30#1:2.0"}}) {
        const auto* group = imported.at(QString::fromLatin1(what))->valueForKey<TQTabGroup>(xml_tab_stops);
        ASSERT_TRUE(group) << what;
        QStringList seen;
        for (const auto& tab : group->array())
            seen << QStringLiteral("%1#%2:%3.%4")
                        .arg(tab->position())
                        .arg(tab->identification())
                        .arg(tab->type()->value())
                        .arg(tab->leaderType()->value());
        // One joined string checks count, order and fields together, and a failure shows the whole
        // list. As a std::string it is compared with the expected literal by content.
        EXPECT_EQ(seen.join(u' ').toStdString(), expected) << what;
    }
    // The equality depends on the numbering starting again in each paragraph: had Z gone on with 3
    // and 4 after Y's 1 and 2, the two groups would differ.
    EXPECT_TRUE(imported.at(QStringLiteral("Y"))
                    ->valueForKey<TQTabGroup>(xml_tab_stops)
                    ->isEqual(*imported.at(QStringLiteral("Z"))->valueForKey<TQTabGroup>(xml_tab_stops)));
}

// Every character a run appends takes the run's properties, whatever stands between its texts
// (breaks, symbols, notes, a ruby); the runs around it keep their own.
TEST(DOCXText, EveryCharacterOfARunTakesItsProperties) {
    const QByteArray notes =
        wordPart("footnotes", "<w:footnote w:id=\"1\"><w:p><w:r><w:t>n</w:t></w:r></w:p></w:footnote>");
    // The text column is what the middle run alone adds. PAGE becomes one element character, while
    // DATE and IF leave the text of their result; the PAGE nested in the instruction of IF adds
    // nothing. The base of the ruby is a run without properties of its own, yet its "c" is
    // expected to look like the rest.
    const struct {
        const char* inside;
        const char16_t* text;
    } cases[] = {
        {"<w:t>ab</w:t><w:tab/><w:t>c</w:t><w:br/><w:softHyphen/>", u"ab\tc\u2028\u00AD"},
        {"<w:t>a</w:t><w:sym w:font=\"Wingdings\" w:char=\"F0E0\"/><w:t>b</w:t>", u"a\uF0E0b"},
        {"<w:t>a</w:t><w:footnoteReference w:id=\"1\"/><w:t>b</w:t>", u"a\uF600b"},
        {"<w:t>a</w:t><w:ruby><w:rubyBase><w:r><w:t>c</w:t></w:r></w:rubyBase></w:ruby><w:t>b</w:t>", u"acb"},
        // A field begun and ended in the run: the characters before it, its element or result
        // and the characters after it.
        {"<w:t>a</w:t><w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText><w:fldChar "
         "w:fldCharType=\"separate\"/><w:t>1</w:t><w:fldChar w:fldCharType=\"end\"/><w:t>b</w:t>",
         u"a\uF800b"},
        {"<w:t>a</w:t><w:fldChar w:fldCharType=\"begin\"/><w:instrText>DATE</w:instrText><w:fldChar "
         "w:fldCharType=\"separate\"/><w:t>d</w:t><w:fldChar w:fldCharType=\"end\"/>",
         u"ad"},
        {"<w:t>a</w:t><w:fldChar w:fldCharType=\"begin\"/><w:instrText>IF </w:instrText><w:fldChar "
         "w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText><w:fldChar w:fldCharType=\"end\"/><w:instrText>"
         " = 1</w:instrText><w:fldChar w:fldCharType=\"separate\"/><w:t>one</w:t><w:fldChar "
         "w:fldCharType=\"end\"/><w:t>b</w:t>",
         u"aoneb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inside);
        // The middle run is bold and red between two plain runs, so properties that leak forwards
        // or backwards show up at x or y.
        Imported imported = importBody("<w:p><w:r><w:t>x</w:t></w:r><w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/>"
                                       "</w:rPr>" +
                                           QByteArray(c.inside) + "</w:r><w:r><w:t>y</w:t></w:r></w:p>",
                                       {{QStringLiteral("word/footnotes.xml"), notes}});
        ASSERT_TRUE(imported.ok);
        const QString inside = QString::fromUtf16(c.text);
        // Asserted first, since the loop below indexes by this text; with a different length its
        // positions would mean other characters.
        ASSERT_EQ(imported.text().string(), u'x' + inside + QStringLiteral("y\u0003"));
        // The bound takes in the x before and the y after the run but stops short of the closing
        // U+0003. For an inside of three characters the indices are 0 to 4, of which 1 to 3 belong
        // to the run.
        for (qsizetype i = 0; i < inside.size() + 2; ++i) {
            const Ref<const Dictionary> a = imported.text().attributesAtIndex(std::uint64_t(i));
            const bool theRun = i > 0 && i <= inside.size();
            EXPECT_EQ(colour(a->rawObjectForKey(kCharacterColorKey)),
                      theRun ? QStringLiteral("255,0,0") : QStringLiteral("none"))
                << i;
            // For the note character only the colour is checked, not the font.
            if (imported.text().string().at(i) != QChar(0xF600)) EXPECT_EQ(bold(*a), theRun) << i;
        }
    }
}

TEST(DOCXText, BreaksTabsAndTheEndOfParagraphs) {
    struct Case {
        const char* body;
        const char16_t* text;
    };
    // Paragraphs are joined by a carriage return and the last one ends in U+0003, so an empty
    // paragraph before another is a lone \r. A table is the single character U+F400 in a paragraph
    // of its own, and its cell text does not appear. The string literals with \x escapes are split
    // because such an escape takes in all hex digits after it, so a following b or c would become
    // part of the character.
    const Case cases[] = {
        {"<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>", u"a\u2028b\u0003"},
        {"<w:p><w:r><w:t>a</w:t><w:br w:type=\"page\"/><w:t>b</w:t></w:r></w:p>", u"a\u000Cb\u0003"},
        {"<w:p><w:r><w:t>a</w:t><w:br w:type=\"column\"/><w:tab/><w:t>b</w:t></w:r></w:p>", u"a\uF503\tb\u0003"},
        {"<w:p><w:r><w:t>a</w:t><w:ptab w:relativeTo=\"margin\" w:alignment=\"right\" w:leader=\"none\"/><w:t>b</w:t>"
         "</w:r></w:p>",
         u"a\tb\u0003"},
        {"<w:p/><w:p><w:r><w:t xml:space=\"preserve\"> a </w:t></w:r></w:p>", u"\r a \u0003"},
        {"<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t><w:pgNum/></w:r></w:p>", u"Page \uF800\u0003"},
        // A ruby reads as its base text, without the guide above it.
        {"<w:p><w:r><w:t>a</w:t></w:r><w:r><w:ruby><w:rubyPr><w:hps w:val=\"10\"/></w:rubyPr><w:rt><w:r><w:t>kan"
         "</w:t></w:r></w:rt><w:rubyBase><w:r><w:rPr><w:b/></w:rPr><w:t>\xE6\xBC\xA2</w:t></w:r></w:rubyBase>"
         "</w:ruby></w:r><w:r><w:t>b</w:t></w:r></w:p>",
         u"a\u6F22b\u0003"},
        // A Symbol character is its Unicode one; another font's keeps its code.
        {"<w:p><w:r><w:t>a</w:t><w:sym w:font=\"Symbol\" w:char=\"F061\"/><w:sym w:font=\"Wingdings\" "
         "w:char=\"F0E0\"/><w:sym w:font=\"Symbol\" w:char=\"3C\"/><w:sym w:char=\"zz\"/></w:r></w:p>",
         u"a\u03B1\uF0E0<\u0003"},
        // A paragraph that starts a page opens with a page break, unless it opens the text.
        {"<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>b</w:t></w:r></w:p>",
         u"a\r\u000Cb\u0003"},
        {"<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>", u"a\u0003"},
        {"<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:pPr><w:pageBreakBefore w:val=\"0\"/></w:pPr><w:r><w:t>b</w:t>"
         "</w:r></w:p>",
         u"a\rb\u0003"},
        // A section's last paragraph ends with the page style break.
        {"<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p/>", u"a\uF501\u0003"},
        // Characters the model keeps for its own elements are not taken from the text.
        {"<w:p><w:r><w:t>a&#xF600;&#x3;b&#xD;c</w:t></w:r></w:p>", u"ab c\u0003"},
        {"<w:p><w:r><w:t>a\xE2\x80\xA9"
         "b\xEF\x8C\x80"
         "c\xEF\x8B\xBF"
         "d\x1F"
         "e\xEF\xBF\xBC"
         "f</w:t></w:r></w:p>",
         u"a bc\uF2FFdef\u0003"},
        // Wrappers read as if absent; deleted text and field instructions are left out (a hyperlink
        // without its relationship keeps its text).
        {"<w:p><w:ins w:id=\"1\"><w:r><w:t>ins</w:t></w:r></w:ins><w:del w:id=\"2\"><w:r><w:delText>del</w:delText>"
         "</w:r></w:del><w:sdt><w:sdtPr><w:alias w:val=\"x\"/></w:sdtPr><w:sdtContent><w:r><w:t>sdt</w:t></w:r>"
         "</w:sdtContent></w:sdt><w:smartTag><w:r><w:t>tag</w:t></w:r></w:smartTag><w:customXml><w:r><w:t>xml</w:t>"
         "</w:r></w:customXml><w:hyperlink r:id=\"rX\"><w:r><w:t>link</w:t></w:r></w:hyperlink><w:r><w:fldChar "
         "w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar "
         "w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
         u"inssdttagxmllink\uF800\u0003"},
        {"<w:sdt><w:sdtContent><w:p><w:r><w:t>toc</w:t></w:r></w:p></w:sdtContent></w:sdt><w:tbl><w:tblPr/><w:tr>"
         "<w:tc><w:tcPr/><w:p><w:ins><w:r><w:t>cell</w:t></w:r></w:ins></w:p></w:tc></w:tr></w:tbl><w:p/>",
         u"toc\r\uF400\r\u0003"},
        {"<w:p><w:unknown><w:r><w:t>skipped</w:t></w:r></w:unknown><w:r><w:t>kept</w:t></w:r></w:p>", u"kept\u0003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Imported imported = importBody(c.body);
        ASSERT_TRUE(imported.ok);
        // The whole text is compared, closing character included, so anything added or dropped by
        // a wrapper or an unknown element fails the row.
        EXPECT_EQ(imported.text().string(), QString::fromUtf16(c.text));
    }
}

TEST(DOCXText, NotesAndTheirReferences) {
    // The separator entry is written with an id of its own, but it is no note of the text. Note 1
    // has a reference mark and two spaces before its words; note 2 is a single space, the smallest
    // text that careless trimming would lose.
    const QByteArray notes = wordPart(
        "footnotes",
        "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
        "<w:footnote w:id=\"1\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\">  two spaces</w:t>"
        "</w:r></w:p></w:footnote><w:footnote w:id=\"2\"><w:p><w:r><w:t xml:space=\"preserve\"> </w:t></w:r></w:p>"
        "</w:footnote>");
    // This endnote has the same id, 1, as a footnote, so the two kinds must be looked up
    // separately.
    const QByteArray endnotes =
        wordPart("endnotes", "<w:endnote w:id=\"1\"><w:p><w:r><w:t>end</w:t></w:r></w:p></w:endnote>");
    Imported imported =
        importBody("<w:p><w:r><w:t>a</w:t><w:footnoteReference w:id=\"1\"/><w:footnoteReference "
                   "w:customMarkFollows=\"1\" w:id=\"2\"/><w:t>*</w:t><w:footnoteReference w:id=\"9\"/>"
                   "<w:endnoteReference w:id=\"1\"/></w:r></w:p>",
                   {{QStringLiteral("word/footnotes.xml"), notes},
                    {QStringLiteral("word/endnotes.xml"), endnotes},
                    {QStringLiteral("word/settings.xml"),
                     wordPart("settings", "<w:footnotePr><w:pos w:val=\"beneathText\"/></w:footnotePr>")}});
    ASSERT_TRUE(imported.ok);
    // The unknown note 9 is left out; a mark of the note's own stays as text after it (notes have
    // no mark of their own, so the note is numbered too).
    EXPECT_EQ(imported.text().string(), QStringLiteral("a\uF600\uF600*\uF600\u0003"));
    std::vector<QString> texts;
    // Streams are kept as plain pointers because the test asks whether notes share the very same
    // object, not equal ones.
    std::vector<const TQNoteStream*> streams;
    // These are the places of the note characters in the text checked above: 0 is the a, 3 is the
    // star, and 5 is the closing character.
    for (const std::uint64_t i : {1, 2, 4}) {
        const auto* note = imported.text().attributesAtIndex(i)->valueForKey<TQNote>(kInlineNoteKey);
        ASSERT_TRUE(note);
        texts.push_back(note->text()->string());
        streams.push_back(note->stream());
    }
    // Note 1 loses its mark and one of the two spaces after it, while note 2, which has no mark,
    // keeps its only space. Note text ends in U+0003 like the body.
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral(" two spaces\u0003"), QStringLiteral(" \u0003"),
                                           QStringLiteral("end\u0003")}));
    // Both footnotes belong to one stream and the endnote to another, which makes two streams for
    // three notes.
    EXPECT_EQ(streams[0], streams[1]);
    EXPECT_NE(streams[0], streams[2]);
    ASSERT_EQ(imported.importer->noteStreams().size(), 2u);
    // The settings place footnotes beneath the text, which is position 1; the endnote stream keeps
    // its own position, 2, untouched by that footnote setting.
    EXPECT_EQ(streams[0]->noteStyle()->notePosition()->value(), 1);
    EXPECT_EQ(streams[2]->noteStyle()->notePosition()->value(), 2);
}

}  // namespace

}  // namespace kavrit
