// Citation text: enclosing marks and options, prefix and suffix, groups, the short form.

#include "bibliography/TQCitationText.h"

#include "model/content/TQExternalCitation.h"

#include <gtest/gtest.h>

namespace kavrit {

// Each row gives the typed text, the citation left after filtering and the options read from it. A
// lone "|" or "[" is no pair and stays. Options are read in the order "!", "*", "_", after leading
// spaces: "_*Smith" sets the last one and leaves "*Smith", because "*" can no longer follow.
TEST(CitationText, FilteringRemovesTheMarksAndReadsTheOptionsInTheirOrder) {
    struct Case {
        const char16_t* typed;
        const char16_t* citation;
        TQCitationOptions options;
    };
    const Case cases[] = {
        {u"[Smith 2000]", u"Smith 2000", {}},
        {u"|Smith 2000|", u"Smith 2000", {}},
        {u"{ابن خلدون 1377}", u"ابن خلدون 1377", {}},
        {u"|", u"|", {}},
        {u"[", u"[", {}},
        {u"~Smith~", u"Smith", {}},
        {u"  !*_Smith", u"Smith", {true, true, true}},
        {u"_*Smith", u"*Smith", {false, false, true}},
        {u"*!Smith", u"!Smith", {false, true, false}},
    };
    for (const Case& c : cases) {
        // Starts with the options all true, so a row that expects false proves that the function
        // resets them and does not just set what it finds.
        TQCitationOptions options{.selfRemove = true, .dontEnclose = true, .suppressSuperscript = true};
        EXPECT_EQ(TQFilterForTempCitationExtractingOptions(QString::fromUtf16(c.typed), &options),
                  QString::fromUtf16(c.citation))
            << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(options.selfRemove, c.options.selfRemove);
        EXPECT_EQ(options.dontEnclose, c.options.dontEnclose);
        EXPECT_EQ(options.suppressSuperscript, c.options.suppressSuperscript);
    }
}

TEST(CitationText, TwoEndOfTextCharactersSplitPrefixCitationAndSuffix) {
    struct Case {
        QString typed;
        const char* prefix;
        const char* citation;
        const char* suffix;
    };
    const QChar eot(0x0003);
    // The text is split when it holds exactly two separators. With one or with three it stays
    // whole as the citation, separators included, and prefix and suffix come back empty.
    const Case cases[] = {
        {QStringLiteral("see ") + eot + QStringLiteral("{Smith}") + eot + QStringLiteral(" p. 4"), "see ", "Smith",
         " p. 4"},
        {QStringLiteral("see ") + eot + QStringLiteral("Smith"), "", "see \u0003Smith", ""},
        {QStringLiteral("x") + eot + QStringLiteral("a") + eot + QStringLiteral("b") + eot, "", "x\u0003a\u0003b\u0003",
         ""},
    };
    for (const Case& c : cases) {
        // The "x" in both shows that they are overwritten even when the result is empty.
        QString prefix = QStringLiteral("x"), suffix = QStringLiteral("x");
        const Ref<const TQExternalCitation> citation = TQStringToCitation(c.typed, Dictionary(), &prefix, &suffix);
        ASSERT_TRUE(citation);
        EXPECT_EQ(citation->tempCitation()->string(), QString::fromUtf8(c.citation));
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix));
        EXPECT_EQ(suffix, QString::fromUtf8(c.suffix));
    }
    // Nothing is left between the marks, so there is no citation and the result is null. The calls
    // here also show that null may be passed for the prefix and the suffix.
    EXPECT_FALSE(TQStringToCitation(QStringLiteral("{}"), Dictionary(), nullptr, nullptr));
    const Ref<const TQExternalCitation> options =
        TQStringToCitation(QStringLiteral("!*Smith"), Dictionary(), nullptr, nullptr);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->selfRemove());
    EXPECT_TRUE(options->dontEnclose());
    EXPECT_FALSE(options->suppressSuperscript());
}

TEST(CitationText, GroupsBreakIntoCitationsWithoutTheirExtras) {
    // A semicolon separates citations, a comma does not. What follows "@" in a piece is dropped,
    // so "Smith, 1999@12" gives "Smith, 1999".
    EXPECT_EQ(TQBreakToIndividualCitationsAndStripExtras(QStringLiteral("Smith, 1999@12; Jones, 2001")),
              (QStringList{QStringLiteral("Smith, 1999"), QStringLiteral("Jones, 2001")}));
    // Pieces that are blank after trimming, here a space and a tab, yield no entry.
    EXPECT_EQ(TQBreakToIndividualCitationsAndStripExtras(QStringLiteral(" ;\t; Lee@3 ")),
              QStringList{QStringLiteral("Lee")});
}

TEST(CitationText, TheShortFormAbbreviatesNamesAndYears) {
    // A year is shortened when it has exactly four digits: "1999x" gives "'99x", but "19" and
    // "19991" stay. The "#102" part, a closing ";" or "." and the outer spaces are dropped, while
    // the comma inside "Ng, 2010." is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"Smith and Jones 1987 #102", "Smith & Jones '87"},
        {"Lee et al. 2004;", "Lee+ '04"},
        {"Year 19", "Year 19"},
        {"1999x", "'99x"},
        {"19991", "19991"},
        {"  Ng, 2010.", "Ng, '10"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(TQStringByStrippingCitationForDisplay(QString::fromUtf8(typed)), QString::fromUtf8(shown)) << typed;
}

}  // namespace kavrit
