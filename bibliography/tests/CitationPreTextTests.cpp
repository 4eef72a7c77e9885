// The text before a citation that the reference manager gets.

#include "bibliography/TQCitationPreText.h"

#include <gtest/gtest.h>

namespace kavrit {

TEST(CitationPreText, TheParagraphBeforeTheCitationOrThePreviousOne) {
    const QString beginning = QStringLiteral("<citation at the beginning of text>");
    struct Case {
        QString text;
        std::uint64_t offset;
        QString preText;
    };
    const Case cases[] = {
        {QStringLiteral("See X\u0003"), 4, QStringLiteral("See ")},
        {QStringLiteral("X\u0003"), 0, beginning},
        {QStringLiteral("First paragraph.\rX\u0003"), 17, QStringLiteral("First paragraph.")},
        {QStringLiteral("\rX\u0003"), 1, beginning},
        {QStringLiteral("One.\rTwo X\u0003"), 9, QStringLiteral("Two ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQExtractCitationPreText(AttributedString(c.text), c.offset, {}), c.preText) << c.text.toStdString();
}

TEST(CitationPreText, LongTextsKeepTheirLast150CharactersWithoutSplittingAPair) {
    const QString plain = QString(200, u'a');
    EXPECT_EQ(TQCitationPreTextTail(plain), QString(150, u'a'));
    // The 150th character from the end is the second half of a pair: 149 are kept.
    const QString pair = QString(49, u'b') + QStringLiteral(u"\U0001F600") + QString(149, u'c');
    EXPECT_EQ(TQCitationPreTextTail(pair), QString(149, u'c'));
    EXPECT_EQ(TQCitationPreTextTail(QStringLiteral("short")), QStringLiteral("short"));
}

}  // namespace kavrit
