/*
 * Feeds short RTF strings to TQRTFRichTextReader's entry point, TQRichTextWithRTFData, and checks
 * the flat list of runs it returns. Each run pairs a piece of text with the look in force where it
 * was read, so the tests follow how groups, fonts, colours and character codes shape the runs.
 * Input that cannot be parsed is expected to raise an exception instead of giving partial runs.
 */
#include "interchange/rtf/TQRTFRichTextReader.h"

#include "interchange/rtf/TQRTFParser.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

TQRichText read(const char* rtf) { return TQRichTextWithRTFData(QByteArray(rtf)); }

TEST(RichTextReader, RunsCarryTheLookTheConversionUses) {
    const TQRichText runs =
        read(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman Times-Roman;}{\f1 Helvetica-Bold;}})"
             R"({\colortbl;\red255\green0\blue0;})"
             R"(\fs20 Smith, J. {\b\f1 Title}{\i\ul  Journal}\cf1{\super 2}\par})");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, QStringLiteral("Smith, J. "));
    EXPECT_EQ(runs[0].postScriptName, QStringLiteral("Times-Roman"));
    // \fs counts half points, so \fs20 is 10 points.
    EXPECT_EQ(runs[0].pointSize, 10.0);
    EXPECT_EQ(runs[1].text, QStringLiteral("Title"));
    EXPECT_EQ(runs[1].postScriptName, QStringLiteral("Helvetica-Bold"));
    EXPECT_EQ(runs[1].traits, std::uint32_t(kTQRichTextBoldTrait));
    EXPECT_EQ(runs[2].text, QStringLiteral(" Journal"));
    EXPECT_EQ(TQRichTextMappingIndex(runs[2]), 6) << "italic and underlined";
    EXPECT_EQ(runs[3].text, QStringLiteral("2"));
    EXPECT_EQ(runs[3].superscript, 1);
    ASSERT_TRUE(runs[3].foregroundColor);
    EXPECT_EQ(runs[4].text, QStringLiteral("\n"));
    EXPECT_EQ(runs[4].superscript, 0) << "the group's end restores the look";
    EXPECT_EQ(runs[4].foregroundColor.get(), runs[3].foregroundColor.get()) << "the colour was set outside the group";
}

TEST(RichTextReader, CharactersByCodePageUnicodeAndSymbols) {
    struct Case {
        const char* name;
        const char* rtf;
        QString text;
    };
    const Case cases[] = {
        {"code page byte", R"({\rtf1\ansi\ansicpg1252 caf\'e9})", QStringLiteral("caf\u00E9")},
        {"font charset", R"({\rtf1\ansi{\fonttbl{\f0\fcharset177 David;}}\f0 \'e0})", QStringLiteral("\u05D0")},
        {"unicode skips its fallback", R"({\rtf1\uc1\u1576?\u-3?x})", QString(QChar(0x0628)) + QChar(0xFFFD) + u'x'},
        {"symbols and tab", R"({\rtf1 a\tab b\emdash\ldblquote c\rdblquote\~d})",
         QStringLiteral("a\tb\u2014\u201Cc\u201D\u00A0d")},
        {"destinations skipped",
         R"({\rtf1{\info{\title T}}{\*\generator G;}{\stylesheet{\s0 Normal;}}x{\*\bkmkstart b}y})",
         QStringLiteral("xy")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString all;
        // The runs are joined first, so these cases check only the characters and not where the
        // reader splits its runs.
        for (const TQRichTextRun& run : read(c.rtf)) all += run.text;
        EXPECT_EQ(all, c.text);
    }
}

TEST(RichTextReader, UnreadableDataRaises) {
    try {
        // The group is never closed, so parsing has to fail at the end of the data.
        read(R"({\rtf1 unclosed)");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kTQRTFInvalidException);
    }
}

}  // namespace
}  // namespace kavrit
