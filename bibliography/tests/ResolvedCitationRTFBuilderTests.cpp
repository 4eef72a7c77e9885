// A resolved citation's RTF read through the RTF tokenizer into model text.

#include "bibliography/TQResolvedCitationRTFBuilder.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// The text is built even when the reading failed; error then holds the exception's reason and is
// empty otherwise.
struct Built {
    Ref<AttributedString> text;
    QString error;
};

// How the built citation is shaped: the builder's superscript suppression, then the result's
// bracket, partial enclosing and superscript.
struct Shape {
    bool suppressSuperscript = false;
    // Zero asks for no brackets at all.
    char bracket = 0;
    bool partial = false;
    bool superscript = false;
};

// Reads the RTF into a builder and then asks it for the result. The superscript suppression must
// be known when the builder is made, since it affects the reading; the other parts of the shape
// come in at the end, around the finished text.
Built build(const char* rtf, const Dictionary& base, ObjectRef mappings = {}, Shape shape = {}) {
    const auto [suppressSuperscript, bracket, partial, superscript] = shape;
    auto builder = makeRef<TQResolvedCitationRTFBuilderImp>(base, mappings, suppressSuperscript);
    Built built;
    // The exception is kept as text instead of ending the test, so that what was read before the
    // error can still be built and compared.
    try {
        TQRTFParserImp(QByteArray(rtf), *builder, builder, nullptr).parseRTF();
    } catch (const Exception& e) {
        built.error = e.reason();
    }
    built.text = builder->buildResultWithBracketCharacterPartialEncloseSuperscript(bracket, partial, superscript);
    return built;
}

// Base attributes with a real font family and face, so that bold and italic have a face to start
// from.
Dictionary baseWithFont() {
    Dictionary base;
    base.setObjectForKey(
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Serif"), QStringLiteral("Book")),
        kCharacterMainFontKey);
    return base;
}

// An empty string stands for no font or no face, so a failing check prints nothing instead of
// reading through a null pointer.
QString faceAt(const AttributedString& s, std::uint64_t at) {
    const auto* font = s.attributesAtIndex(at)->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    return font && font->face() ? *font->face() : QString();
}

}  // namespace

TEST(ResolvedCitationRTF, GroupsCarryTheirFormatting) {
    const Built built = build("{\\b Smith} 1999", baseWithFont());
    // Unit 0 is the "S" inside the group and unit 6 the "1" after it. Bold must end with the
    // closing brace, as RTF restores the outer formatting there.
    ASSERT_EQ(built.text->string(), QStringLiteral("Smith 1999"));
    EXPECT_TRUE(faceAt(*built.text, 0).contains(QStringLiteral("Bold"))) << faceAt(*built.text, 0).toStdString();
    EXPECT_FALSE(faceAt(*built.text, 6).contains(QStringLiteral("Bold"))) << faceAt(*built.text, 6).toStdString();
}

TEST(ResolvedCitationRTF, UnicodeEscapesDropTheirFallbacks) {
    const std::pair<const char*, const char16_t*> cases[] = {
        {"A\\u8212?B", u"A\u2014B"},
        {"{\\uc2 A\\u8212??B}", u"A\u2014B"},
        {"\\'9f", u"\u00fc"},
    };
    for (const auto& [rtf, text] : cases)
        EXPECT_EQ(build(rtf, Dictionary()).text->string(), QString::fromUtf16(text)) << rtf;
}

TEST(ResolvedCitationRTF, FontSizeIsInWholePoints) {
    // \fs counts half points: 21 of them are 10.5 points, which is cut to 10.
    const Built built = build("\\fs21 x", Dictionary());
    const auto* size = built.text->attributesAtIndex(0)->valueForKey<Number>(kCharacterMainSizeKey);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->intValue(), 10);
}

TEST(ResolvedCitationRTF, MappedRowsTakeTheirStyleAndUnmappedRowsFormatDirectly) {
    const auto italicStyle = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Cited title"));
    auto mappings = makeRef<Array>();
    // Eleven rows, all empty but row 2, which the test expects to serve italic text. The
    // underlined text meets an empty row and so must get its line type directly.
    for (int row = 0; row < 11; ++row) {
        auto mapping = makeRef<Dictionary>();
        if (row == 2) mapping->setObjectForKey(italicStyle, kCharacterStyleKey);
        mappings->addObject(mapping);
    }
    const Built built = build("{\\i Title} {\\ul under}", baseWithFont(), mappings);
    ASSERT_EQ(built.text->string(), QStringLiteral("Title under"));
    // Compared as pointers: the very style object of the mapping has to be in the text. "Title "
    // takes six units, so unit 6 below is the first underlined one.
    EXPECT_EQ(built.text->attributesAtIndex(0)->rawObjectForKey(kCharacterStyleKey), italicStyle.get());
    EXPECT_EQ(built.text->attributesAtIndex(6)->rawObjectForKey(kCharacterLineTypeKey),
              TQLineType::lineTypeWithValue(1));
}

TEST(ResolvedCitationRTF, BracketsAndSuperscriptEncloseTheResult) {
    struct Case {
        char bracket;
        bool partial;
        const char* text;
    };
    // ")" closes the text without opening it, partial or not. "[" puts both brackets around it,
    // and partial leaves out the opening one. A character that is no bracket, such as "x", adds
    // nothing.
    for (const Case& c : {Case{')', false, "Lee)"}, Case{')', true, "Lee)"}, Case{'[', false, "[Lee]"},
                          Case{'[', true, "Lee]"}, Case{'x', false, "Lee"}})
        EXPECT_EQ(build("Lee", Dictionary(), {}, {.bracket = c.bracket, .partial = c.partial}).text->string(),
                  QString::fromLatin1(c.text))
            << c.bracket << c.partial;
    const Built raised = build("Lee", Dictionary(), {}, {.superscript = true});
    EXPECT_EQ(raised.text->attributesAtIndex(0)->rawObjectForKey(kCharacterSupersubKey), TQSupersubType::superscript());
    // Suppression wins over both sources of superscript: the \super in the RTF and the one asked
    // for when the result is built.
    const Built suppressed =
        build("{\\super Lee}", Dictionary(), {}, {.suppressSuperscript = true, .superscript = true});
    EXPECT_NE(suppressed.text->attributesAtIndex(0)->rawObjectForKey(kCharacterSupersubKey),
              TQSupersubType::superscript());
}

TEST(ResolvedCitationRTF, AStrayClosingBraceStopsTheReadingAndKeepsTheText) {
    const Built built = build("Smith} 1999", Dictionary());
    // The brace has no group to close. Reading stops there, so " 1999" is never reached, but
    // "Smith" is kept.
    EXPECT_EQ(built.error, QStringLiteral("nestingLevel underflow"));
    EXPECT_EQ(built.text->string(), QStringLiteral("Smith"));
}

}  // namespace kavrit
