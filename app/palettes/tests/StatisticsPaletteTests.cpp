/*
 * Drives a statistics palette against a fake client and reads back the text and colour of its
 * fields. The fixture gives the client fixed counts, and the tests vary the order in which the
 * palette is selected, gets its front client, loses it or is disabled. Each count requested leaves
 * its option bits in the fake, which shows both that a recount took place and what it was asked to
 * include.
 */
#include "app/palettes/TQStatisticsPalette.h"

#include "platform/foundation/UserDefaults.h"

#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kavrit::statisticstest {
namespace {

// Answers each request with the same prepared statistics and logs the options, so the size of
// asked is the number of counts made.
class FakeDocument final : public TQStatisticsPaletteClient {
public:
    void collectDocumentStatistics(TQGeneralStatistics* s, std::uint64_t options) override {
        *s = statistics;
        asked.push_back(options);
    }
    TQGeneralStatistics statistics;
    std::vector<std::uint64_t> asked;
};

const QColor kGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

class StatisticsPalette : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        standardDefaults.emplace(folder.filePath(QStringLiteral("defaults.ini")));
        // The expected "1,234" needs this locale's comma grouping. The default locale is shared by
        // the whole process, so TearDown sets it to C again.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        document.statistics.documentCharacterCount = 5678;
        document.statistics.documentWordCount = 1234;
        document.statistics.selectionWordCount = 3;
        document.statistics.tableCount = 2;
        palette.paletteSurface();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString text(const char* field) { return palette.field(field)->text(); }
    QColor colour(const char* field) { return palette.field(field)->palette().color(QPalette::WindowText); }

    // Declared before standardDefaults and so destroyed after it: the folder outlasts the object
    // that was given a path inside it.
    QTemporaryDir folder;
    std::optional<ScopedStandardDefaultsFile> standardDefaults;
    TQStatisticsPalette palette;
    FakeDocument document;
};

TEST_F(StatisticsPalette, CountsOnlyWhileSelectedAndShowsTheSelectionBesideTheDocument) {
    palette.registerFrontClient(&document);
    EXPECT_TRUE(document.asked.empty()) << "not the selected palette";
    palette.willBecomeSelectedPalette();
    ASSERT_EQ(document.asked.size(), 1u);
    EXPECT_EQ(document.asked.back(), 7u);
    // The selection's 3 words follow in brackets. Fields whose selection count the fixture leaves
    // unset show the document's figure alone.
    EXPECT_EQ(text("general_words"), QStringLiteral("1,234 (3)"));
    EXPECT_EQ(text("general_characters"), QStringLiteral("5,678"));
    EXPECT_EQ(text("more_tables"), QStringLiteral("2"));
    EXPECT_EQ(colour("general_words"), QColor(Qt::black));

    palette.didResignSelectedPalette();
    // Adjusting for the client after resigning must not count again, so the log stays at one
    // entry.
    palette.adjustForClient(&document);
    EXPECT_EQ(document.asked.size(), 1u);
}

TEST_F(StatisticsPalette, WithoutADocumentEveryFieldShowsAGreyZero) {
    palette.willBecomeSelectedPalette();
    // Registering while selected fills in real counts first, so the zeros below can only come from
    // the resignation.
    palette.registerFrontClient(&document);
    palette.resignFrontClient(&document);
    for (const char* name : TQStatisticsPalette::kFieldNames) {
        EXPECT_EQ(text(name), QStringLiteral("0")) << name;
        EXPECT_EQ(colour(name), kGrey) << name;
    }
}

TEST_F(StatisticsPalette, TurningAnOptionOffRecountsWithItsBitCleared) {
    palette.willBecomeSelectedPalette();
    palette.registerFrontClient(&document);
    palette.setDoesIncludeBlanks(false);
    EXPECT_EQ(document.asked.back(), 6u);
    EXPECT_FALSE(palette.doesIncludeBlanks());
    // The options build on each other: 7 without the blanks bit 1 is 6, and 6 without the
    // punctuation bit 4 is 2.
    palette.setDoesIncludePunctuation(false);
    EXPECT_EQ(document.asked.back(), 2u);
}

TEST_F(StatisticsPalette, DisabledPalettesTurnGreyAndKeepTheirCounts) {
    palette.willBecomeSelectedPalette();
    palette.registerFrontClient(&document);
    palette.setPaletteEnabled(false);
    EXPECT_EQ(text("general_words"), QStringLiteral("1,234 (3)"));
    EXPECT_EQ(colour("general_words"), kGrey);
    palette.setPaletteEnabled(true);
    EXPECT_EQ(colour("general_words"), QColor(Qt::black));
}

}  // namespace
}  // namespace kavrit::statisticstest
