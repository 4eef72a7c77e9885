/*
 * Tests the Hunspell spelling service and the checker over it with real dictionaries. The fixture
 * writes small ones to a temporary folder, which makes the results independent of the machine;
 * further tests use the system's dictionaries and are skipped where those are missing. Between
 * them they cover the way from a language name to a dictionary, the splitting of text into words,
 * the conversion to and from the dictionary's encoding, and what happens when a dictionary is
 * missing or cannot be used. Expected ranges count UTF-16 units from the beginning of the whole
 * string.
 */
#include "spelling/TQHunspellSpellingService.h"
#include "spelling/TQSpellChecker.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

Range none() { return NotFoundRange(); }

// Looks for the .dic file in the one system folder named here; a dictionary installed elsewhere
// counts as missing and its tests are skipped.
bool systemDictionary(const char* name) {
    return QFile::exists(QStringLiteral("/usr/share/hunspell/%1.dic").arg(QLatin1String(name)));
}

// A private dictionary folder with a two-word dictionary "tq_TQ".
class SpellCheckerFolder : public ::testing::Test {
protected:
    // Runs before each test on a new folder, so the files one test adds are not seen by the next.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        write(QStringLiteral("tq_TQ.aff"), "SET UTF-8\n");
        // The first line of a .dic file is its word count, not a word.
        write(QStringLiteral("tq_TQ.dic"), "2\nkavrit\nmodel\n");
        write(QStringLiteral("zz_ZZ.dic"), "1\nlonely\n");  // no .aff: not installed
    }
    // The file closes when this returns, so a service made afterwards reads all the bytes. A test
    // that adds dictionaries writes them before it makes its service.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(QDir(dir_.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList folders() const { return {dir_.path()}; }

    // A member of the fixture, so the folder outlives the services that the tests keep as locals,
    // and is removed after them.
    QTemporaryDir dir_;
};

TEST_F(SpellCheckerFolder, LanguageNamesMapToInstalledDictionaries) {
    TQHunspellSpellingService checker(folders());
    EXPECT_EQ(checker.installedDictionaries(), QStringList{QStringLiteral("tq_TQ")});
    // A hyphen does for the underscore, and a language without its region, or with an unknown one,
    // falls back to the dictionary of that language: "TQ_xx" gives tq_TQ, whatever the case of its
    // letters. Names with path parts give the empty name although tq_TQ is installed, so a
    // language name cannot lead out of the folder.
    const struct {
        const char* language;
        const char* dictionary;
    } cases[] = {
        {"tq_TQ", "tq_TQ"}, {"tq-TQ", "tq_TQ"}, {"tq", "tq_TQ"},  {"TQ_xx", "tq_TQ"}, {"zz_ZZ", ""},
        {"de_DE", ""},      {"../tq_TQ", ""},   {"tq_TQ/..", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checker.dictionaryNameForLanguage(QString::fromUtf8(c.language)), QString::fromUtf8(c.dictionary))
            << c.language;
}

TEST_F(SpellCheckerFolder, FindsTheFirstUnknownWordFromTheStart) {
    TQSpellChecker checker(folders());
    const QString text = QStringLiteral("kavrit model, modle 2024 kavrt");
    // "kavrit model, " is 14 units long, and both its words are in the dictionary, so "modle" is
    // the first one unknown.
    EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(text, 0, QStringLiteral("tq")), MakeRange(14, 5));
    // 19 is the space right after "modle". "2024" at 20 is passed over, and "kavrt" is reported at
    // 25, counted from the beginning of the string and not from 19.
    EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(text, 19, QStringLiteral("tq")), MakeRange(25, 5));
    // The text has 30 units; a start past its end is allowed and finds nothing.
    EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(text, 200, QStringLiteral("tq")), none());
    // Text before the start is not looked at: "vrit" is a word of its own.
    EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("kavrit"), 2, QStringLiteral("tq")),
              MakeRange(2, 4));
    // Numbers in any digits are never misspelled.
    EXPECT_EQ(
        checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("\u0663\u0664 kavrit"), 0, QStringLiteral("tq")),
        none());
    // Soft hyphens inside a word are not part of its spelling.
    EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("kav\u00ADrit"), 0, QStringLiteral("tq")),
              none());
}

// Through the dictionary's own encoding both ways: the word asked and the guesses answered.
TEST_F(SpellCheckerFolder, GuessesInTheDictionarysEncoding) {
    write(QStringLiteral("tl_TL.aff"), "SET ISO8859-1\nTRY aeiouy\n");
    // The last letter is the single byte E9, as ISO 8859-1 writes it. That byte is not valid UTF-8
    // here, so the word can match only if the service converts to the encoding named in the .aff
    // file.
    write(QStringLiteral("tl_TL.dic"), "1\ncaf\xe9\n");
    TQHunspellSpellingService service(folders());
    const struct {
        const char* language;
        QString wrong;
        QString right;
    } cases[] = {
        {"tq", QStringLiteral("modle"), QStringLiteral("model")},
        {"tl", QStringLiteral("cafy"), QStringLiteral("caf\u00E9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(service.setLanguage(QString::fromUtf8(c.language)));
        const QStringList guesses = service.guessesForWord(c.wrong);
        // Looks for the right word anywhere in the list, since Hunspell may offer others before or
        // after it.
        EXPECT_TRUE(guesses.contains(c.right)) << guesses.join(u' ').toStdString();
        // The guess must itself pass. No language is named in the call; it was chosen with
        // setLanguage above.
        EXPECT_EQ(service.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(c.right, 0, {}, false, 0),
                  none());
    }
}

TEST_F(SpellCheckerFolder, MissingDictionaryFindsNothingAndLogsOnce) {
    // Set up before the checker, so that nothing it logs is missed.
    LogCapture log;
    TQSpellChecker checker(folders());
    // Six checks in all, three for each language, yet one message per language is expected: a
    // missing dictionary is remembered under the name asked for. The second name is also not a
    // valid dictionary name, and is treated the same way.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("qqq"), 0, QStringLiteral("xx_YY")),
                  none());
        EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("qqq"), 0, QStringLiteral("../x")),
                  none());
    }
    const QStringList messages = log.messages();
    EXPECT_EQ(messages.filter(QStringLiteral("xx_YY")).size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.filter(QStringLiteral("../x")).size(), 1);
}

// Named no language, a word of another script goes to its script's dictionary; where none is
// installed its words are not misspelled, and an English dictionary never judges them. A language
// named judges every word.
TEST_F(SpellCheckerFolder, WordsOfAnotherScriptWithoutTheirDictionaryAreNotMisspelled) {
    // Goes in the private folder, so the only English word known here is "kavrit", whatever the
    // system has installed.
    write(QStringLiteral("en_US.aff"), "SET UTF-8\n");
    write(QStringLiteral("en_US.dic"), "1\nkavrit\n");
    TQHunspellSpellingService service(folders());
    ASSERT_TRUE(service.setLanguage(QStringLiteral("en_US")));
    const QString text = QStringLiteral("kavrit \u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD qqq");
    // "kavrit" is known; the Arabic word at 7 and the Hebrew one at 13 have no dictionary in the
    // folder and are passed over, which leaves "qqq" at 18.
    EXPECT_EQ(service.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(text, 0, {}, false, 0),
              MakeRange(18, 3));
    // The same text with English named: the Arabic word, 5 letters from 7, is now the first
    // unknown one.
    EXPECT_EQ(service.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(
                  text, 0, QStringLiteral("en_US"), false, 0),
              MakeRange(7, 5));
}

// A character set the program cannot convert to: nothing is checked in that language, on the
// first look-up or any later one.
TEST_F(SpellCheckerFolder, DictionaryThatCannotBeUsedStaysUnused) {
    write(QStringLiteral("tb_TB.aff"), "SET X-NO-SUCH-CHARSET\n");
    write(QStringLiteral("tb_TB.dic"), "1\nkavrit\n");
    TQHunspellSpellingService service(folders());
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(service.setLanguage(QStringLiteral("tb")));
        // One of the two words is in the dictionary's file and the other is not, so finding
        // nothing shows that the language is not checked at all, not that the words passed.
        EXPECT_EQ(service.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(
                      QStringLiteral("kavrit qqq"), 0, QStringLiteral("tb"), false, 0),
                  none());
    }
}

// Dictionaries of other services, in another encoding, opened and closed while a UTF-8 one is in
// use, leave it able to match a capitalised word to its lower-case entry.
TEST_F(SpellCheckerFolder, ClosingOtherEncodingsKeepsUtf8CaseMatching) {
    write(QStringLiteral("tl_TL.aff"), "SET ISO8859-1\n");
    write(QStringLiteral("tl_TL.dic"), "1\ncaf\xe9\n");
    TQHunspellSpellingService utf8(folders());
    ASSERT_TRUE(utf8.setLanguage(QStringLiteral("tq")));
    const QString text = QStringLiteral("Model kavrit");
    // The state to compare with: "Model" matches the entry "model" only through Hunspell's case
    // table. If this failed, the check after the loop would prove nothing.
    ASSERT_EQ(
        utf8.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(text, 0, QStringLiteral("tq"), false, 0),
        none());
    // More closes than the UTF-8 dictionaries open in this process hold references to the table.
    for (int round = 0; round < 8; ++round) {
        // The check makes the service open its Latin-1 dictionary, and the service ends with the
        // round, so each round has one open and one close.
        TQHunspellSpellingService latin1(folders());
        ASSERT_EQ(latin1.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(
                      QStringLiteral("Caf\u00E9"), 0, QStringLiteral("tl"), false, 0),
                  none());
    }
    EXPECT_EQ(
        utf8.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(text, 0, QStringLiteral("tq"), false, 0),
        none());
    // Guessing needs the case table too: the entry is in lower case, and the guess has to come
    // back with the capital of the word asked.
    EXPECT_TRUE(utf8.guessesForWord(QStringLiteral("Modle")).contains(QStringLiteral("Model")));
}

TEST(SpellCheckerWords, WordRangesFollowTheWordBreakRoles) {
    const struct {
        const char* label;
        QString text;
        std::vector<Range> words;
    } cases[] = {
        {"apostrophes inside, not trailing",
         QStringLiteral("it's a dogs' day"),
         {MakeRange(0, 4), MakeRange(5, 1), MakeRange(7, 4), MakeRange(13, 3)}},
        {"letters and digits are one word", QStringLiteral("abc123def x"), {MakeRange(0, 9), MakeRange(10, 1)}},
        {"punctuation and dashes", QStringLiteral("x\u2014y, 2024!"), {MakeRange(0, 1), MakeRange(2, 1)}},
        {"combining marks stay", QStringLiteral("cafe\u0301s"), {MakeRange(0, 6)}},
        {"Hebrew with gershayim", QStringLiteral("\u05E6\u05D4\u0022\u05DC x"), {MakeRange(0, 4), MakeRange(5, 1)}},
        {"Greek and Cyrillic",
         QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2 \u043C\u0438\u0440"),
         {MakeRange(0, 5), MakeRange(6, 3)}},
        {"ideographs and kana are not checked", QStringLiteral("\u65E5\u672C \u304B\u306A"), {}},
        {"Arabic-Indic digits are checked", QStringLiteral("\u0663\u0664 x"), {MakeRange(0, 2), MakeRange(3, 1)}},
        {"a lone surrogate at the end", QString::fromUtf16(u"ab\xD800", 3), {MakeRange(0, 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(TQHunspellSpellingService::wordRangesInString(c.text, 0), c.words) << c.label;
    // Index 2 is the space; the word after it is given at 3, its place in the whole string.
    EXPECT_EQ(TQHunspellSpellingService::wordRangesInString(QStringLiteral("ab cd"), 2),
              std::vector<Range>{MakeRange(3, 2)});
}

// Arabic, Hebrew and English words in the languages the text gives them: each by its own
// dictionary; "any" (the none language) by the word's script.
TEST(SpellCheckerScripts, EachWordByTheDictionaryOfItsLanguage) {
    // The skip returns from the test, so the first missing dictionary ends it.
    for (const char* name : {"en_US", "ar", "he_IL"})
        if (!systemDictionary(name)) GTEST_SKIP() << name << " is not installed";
    TQSpellChecker checker;
    // The same words come back under "any" to show that the script finds the dictionary the name
    // found before. The Hebrew word is right under "he" and "any" but wrong under "en_US", because
    // a named language judges words of other scripts too.
    const struct {
        const char* word;
        const char* language;
        bool misspelled;
    } cases[] = {
        {"\u0645\u0631\u062D\u0628\u0627", "ar", false},                   // marhaba
        {"\u0632\u0631\u0646\u0627", "ar", false},                         // zurna
        {"\u0628\u0644\u062F\u0629", "ar", false},                         // balda
        {"\u0628\u0644\u062F\u0629\u0628\u0644\u062F\u0629", "ar", true},  // doubled
        {"\u0645\u0631\u062D\u0628\u0627", "any", false},
        {"\u0632\u0631\u0646\u0627", "any", false},
        {"\u0628\u0644\u062F\u0629", "any", false},
        {"\u0628\u0644\u062F\u0629\u0628\u0644\u062F\u0629", "any", true},
        {"\u05E9\u05DC\u05D5\u05DD", "he", false},  // shalom
        {"\u05E9\u05DC\u05D5\u05DD", "any", false},
        {"\u05E9\u05DC\u05D5\u05DD\u05DD\u05DD\u05DD", "any", true},
        {"\u05E9\u05DC\u05D5\u05DD", "en_US", true},  // the language named judges
        {"receive", "any", false},
        {"recieve", "en_US", true},
        {"word42x", "en_US", false},  // a word holding digits
    };
    for (const auto& c : cases) {
        const QString word = QString::fromUtf8(c.word);
        // A misspelled case must be reported as one whole word: the doubled Arabic word of 4 + 4
        // letters gives {0, 8}.
        EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(word, 0, QString::fromUtf8(c.language)),
                  c.misspelled ? MakeRange(0, std::uint64_t(word.size())) : none())
            << c.word << " in " << c.language;
    }
}

TEST(SpellCheckerEnglish, InstalledEnglishDictionary) {
    if (!systemDictionary("en_US")) GTEST_SKIP() << "hunspell-en-us is not installed";
    TQSpellChecker checker;
    const struct {
        const char* text;
        const char* language;
        Range expected;
    } cases[] = {
        {"The quick brwn fox", "en_US", MakeRange(10, 4)},
        {"The quick brown fox", "en", none()},
        {"I don't knoww", "en-US", MakeRange(8, 5)},
        {"I don\u2019t know", "en_US", none()},
        {"2024 \u2014 123", "en_US", none()},
        {"wonder\u00ADful", "en_US", none()},
        {"helo", "en", MakeRange(0, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(QString::fromUtf8(c.text), 0,
                                                                  QString::fromUtf8(c.language)),
                  c.expected)
            << c.text;

    // An English verdict from "any" is expected only where the system's locale is C or an English
    // one, such as en_GB. Under fr_FR this part is not run.
    const QString locale = QLocale::system().name();
    if (locale == QLatin1String("C") || locale.startsWith(QLatin1String("en"))) {
        EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("teh"), 0, QStringLiteral("any")),
                  MakeRange(0, 3));
    }
}

}  // namespace

}  // namespace kavrit
