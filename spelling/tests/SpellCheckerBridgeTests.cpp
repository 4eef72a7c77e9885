/*
 * Tests what the spell checker adds on top of a spelling service: trimming the text, a second look
 * at words with soft hyphens, the choice of language, alerts on failure, and one document tag per
 * checker. Most tests use a fake service that records what it was asked and can be told to fail;
 * the last one runs two checkers over a Hunspell service with a small dictionary written to a
 * temporary folder. Each service is declared before its checkers, so it is still there when they
 * close their tags on it.
 */
#include "spelling/TQHunspellSpellingService.h"
#include "spelling/TQSpellChecker.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace kavrit {

namespace {

// Words are runs between spaces; a word is misspelled when it is in the bad set.
class FakeService final : public TQSpellingService {
public:
    std::set<QString> bad;
    // When set, checking, guessing, learning, ignoring a word and reading the ignored words raise.
    // Handing out and closing tags still work, so a failing service can be given to a checker and
    // outlive it.
    bool fail = false;
    bool automatic = false;
    QStringList checked;                            // every string checked
    std::vector<std::optional<QString>> languages;  // the language of every check
    // The flag as it stood during each check, since the checker may change it between checks.
    std::vector<bool> automaticAtCheck;
    QStringList languagesSet;
    std::map<std::int64_t, QStringList> ignored;
    // Counts up with each request, so one service never hands out the same tag twice.
    std::int64_t nextTag = 7;
    std::vector<std::int64_t> closed;

    std::int64_t uniqueSpellDocumentTag() override { return nextTag++; }
    void closeSpellDocumentWithTag(std::int64_t tag) override { closed.push_back(tag); }
    void setAutomaticallyIdentifiesLanguages(bool on) override { automatic = on; }
    bool automaticallyIdentifiesLanguages() const override { return automatic; }
    bool setLanguage(const QString& language) override {
        languagesSet << language;
        return true;
    }
    // Looks for the first bad word from start on and gives its range in the whole string. For "a
    // wrng" from 0, "a" is not bad, the space at 1 is stepped over, and the run from 2 to 6 gives
    // {2, 4}. A start at or past the end finds nothing. The tag is not looked at, so ignored words
    // do not change the answer here.
    Range checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(const QString& string, std::uint64_t start,
                                                                            const std::optional<QString>& language,
                                                                            bool, std::int64_t) override {
        // Raised before anything is recorded, so a failed check leaves no entry in the lists.
        if (fail) TQRaise(QStringLiteral("NSGenericException"), QStringLiteral("spelling server gone"));
        checked << string;
        languages.push_back(language);
        automaticAtCheck.push_back(automatic);
        for (qsizetype i = static_cast<qsizetype>(start); i < string.size();) {
            if (string[i] == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < string.size() && string[end] != QLatin1Char(' ')) ++end;
            if (bad.contains(string.mid(i, end - i))) return Range{std::uint64_t(i), std::uint64_t(end - i)};
            // The end is a space or the end of the string, and always past i, so the loop moves
            // on.
            i = end;
        }
        return NotFoundRange();
    }
    QStringList guessesForWord(const QString&) override {
        if (fail) TQRaise(QStringLiteral("NSGenericException"), QStringLiteral("gone"));
        return {QStringLiteral("guess")};
    }
    void learnWord(const QString&) override {
        if (fail) TQRaise(QStringLiteral("NSGenericException"), QStringLiteral("gone"));
    }
    void ignoreWordInSpellDocumentWithTag(const QString& word, std::int64_t tag) override {
        if (fail) TQRaise(QStringLiteral("NSGenericException"), QStringLiteral("gone"));
        ignored[tag] << word;
    }
    QStringList ignoredWordsInSpellDocumentWithTag(std::int64_t tag) override {
        if (fail) TQRaise(QStringLiteral("NSGenericException"), QStringLiteral("gone"));
        // A tag not seen before gets an empty list.
        return ignored[tag];
    }
    void setIgnoredWordsInSpellDocumentWithTag(const QStringList& words, std::int64_t tag) override {
        ignored[tag] = words;
    }
};

// Each of these is one UTF-16 unit, so each adds one to the lengths expected below.
const QString kEnd = QString(QChar(0x0003));
const QString kSoft = QString(QChar(0x00AD));

TEST(SpellCheckerBridge, MisspellingsAroundTheEndOfTextAndSoftHyphens) {
    FakeService service;
    service.bad = {QStringLiteral("wrng") + kEnd,
                   QStringLiteral("wrng"),
                   QStringLiteral("kav") + kSoft + "rt",
                   QStringLiteral("kavrt"),
                   QStringLiteral("wo") + kSoft + "rd",
                   QStringLiteral("x") + kSoft + "y" + kSoft + "z",
                   QStringLiteral("bad")};
    TQSpellChecker checker(service);
    const struct {
        const char* label;
        QString text;
        Range expected;
    } cases[] = {
        {"the end-of-text character is cut off", QStringLiteral("a wrng") + kEnd, MakeRange(2, 4)},
        {"a word bad only for its soft hyphen is skipped", QStringLiteral("wo") + kSoft + "rd bad", MakeRange(6, 3)},
        {"still misspelled keeps its soft hyphen", QStringLiteral("kav") + kSoft + "rt", MakeRange(0, 6)},
        {"an accepted word at the end finds nothing", QStringLiteral("ok wo") + kSoft + "rd", NotFoundRange()},
        {"nothing misspelled", QStringLiteral("all fine"), NotFoundRange()},
    };
    // In the second case the word with the soft hyphen takes units 0 to 4, is accepted once the
    // hyphen is out, and the search goes on to "bad" at 6. In the third, the range covers the word
    // as it stands in the text: 3 letters, the hyphen and 2 letters make 6.
    for (const auto& c : cases)
        EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(c.text, 0, QStringLiteral("en_US")), c.expected)
            << c.label;

    // Two soft hyphens: only the first is taken out for the second look.
    service.checked.clear();
    EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("x") + kSoft + "y" + kSoft + "z", 0,
                                                              QStringLiteral("en_US")),
              NotFoundRange());
    // The result alone would not prove it: "xyz" is not in the bad set either, so taking out both
    // hyphens would also find nothing. The string the service received tells the two apart.
    EXPECT_TRUE(service.checked.contains(QStringLiteral("xy") + kSoft + "z"))
        << service.checked.join("|").toStdString();
}

TEST(SpellCheckerBridge, AnyLetsTheServiceIdentifyTheLanguage) {
    FakeService service;
    TQSpellChecker checker(service);
    checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("text"), 0, QStringLiteral("any"));
    ASSERT_EQ(service.languages.size(), 1u);
    // The name "any" never reaches the service as a language: it becomes an empty optional, with
    // automatic identification switched on before the check.
    EXPECT_FALSE(service.languages[0].has_value());
    EXPECT_TRUE(service.automaticAtCheck[0]);
    // Same checker and service as before, so this also shows that a named language switches the
    // identification off again.
    checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("text"), 0, QStringLiteral("de_DE"));
    EXPECT_EQ(service.languages.back(), std::optional<QString>(QStringLiteral("de_DE")));
    EXPECT_FALSE(service.automaticAtCheck.back());

    // Guesses change the service's language only when one is named.
    EXPECT_EQ(checker.guessesForWordLanguage(QStringLiteral("wrd"), QString()), QStringList{QStringLiteral("guess")});
    EXPECT_TRUE(service.languagesSet.isEmpty());
    checker.guessesForWordLanguage(QStringLiteral("wrd"), QStringLiteral("fr"));
    EXPECT_EQ(service.languagesSet, QStringList{QStringLiteral("fr")});
}

TEST(SpellCheckerBridge, TheFirstServiceFailureAlertsLaterOnesLog) {
    FakeService service;
    service.fail = true;
    QStringList alerts;
    // Keeps the title and the button's label, joined by a slash, and leaves out the text between
    // them.
    const ScopedHook presenter(
        TQSpellChecker::alertPresenterHook(),
        TQSpellChecker::AlertPresenter(
            [&](const QString& title, const QString&, const QString& button) { alerts << title + "/" + button; }));
    LogCapture log;
    TQSpellChecker checker(service);
    // The first failure: the exception stays inside the checker, the caller gets the same answer
    // as for a text without mistakes, and the alert is shown.
    EXPECT_EQ(checker.checkSpellingOfStringStartingAtLanguage(QStringLiteral("x"), 0, QStringLiteral("en")),
              NotFoundRange());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("The Spelling service is not responding/OK")});
    EXPECT_TRUE(checker.guessesForWordLanguage(QStringLiteral("x"), QString()).isEmpty());
    checker.ignoreWord(QStringLiteral("x"));
    checker.learnWordLanguage(QStringLiteral("x"), QString());
    EXPECT_EQ(alerts.size(), 1);
    // Exactly three, one each for the guesses, the ignored word and the learned word: the first
    // failure, which alerted, is not counted among them.
    EXPECT_EQ(log.messages().filter(QStringLiteral("Spelling service is out of order")).size(), 3);

    // The ignored-words list only logs; a new checker alerts again.
    EXPECT_TRUE(checker.ignoredWordsList().isEmpty());
    EXPECT_EQ(log.messages().filter(QStringLiteral("exception while inside ignoredWordsInSpellDocumentWithTag")).size(),
              1);
    // The service is the same one, so the memory of having alerted belongs to the checker.
    TQSpellChecker other(service);
    other.ignoreWord(QStringLiteral("x"));
    EXPECT_EQ(alerts.size(), 2);
}

TEST(SpellCheckerBridge, EachCheckerHasItsOwnTagClosedWithIt) {
    FakeService service;
    std::int64_t tag = 0;
    {
        TQSpellChecker first(service);
        TQSpellChecker second(service);
        EXPECT_NE(first.spellDocumentTag(), second.spellDocumentTag());
        // Copied out because the checker is gone when the closed tags are looked at.
        tag = first.spellDocumentTag();
        first.setIgnoredWordsList({QStringLiteral("kavrit")});
        EXPECT_EQ(first.ignoredWordsList(), QStringList{QStringLiteral("kavrit")});
        EXPECT_TRUE(second.ignoredWordsList().isEmpty());
    }
    // Both checkers ended with the block above, and each closed one tag.
    EXPECT_EQ(service.closed.size(), 2u);
    EXPECT_NE(std::find(service.closed.begin(), service.closed.end(), tag), service.closed.end());
}

// Over Hunspell: a word ignored through one checker stays misspelled for another.
TEST(SpellCheckerBridge, IgnoredWordsBelongToTheirCheckersTag) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [name, bytes] : {std::pair{"tq_TQ.aff", QByteArray("SET UTF-8\n")},
                                      std::pair{"tq_TQ.dic", QByteArray("2\nkavrit\nmodel\n")}}) {
        // The file is local to the loop body, so it is closed and its bytes are written out before
        // the service looks in the folder.
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TQHunspellSpellingService service({dir.path()});
    TQSpellChecker first(service);
    TQSpellChecker second(service);
    const QString text = QStringLiteral("kavrit modle");
    first.ignoreWord(QStringLiteral("modle"));
    EXPECT_EQ(first.checkSpellingOfStringStartingAtLanguage(text, 0, QStringLiteral("tq")), NotFoundRange());
    // "kavrit " takes 7 units, so "modle" is at 7 with 5 letters. The first checker found nothing
    // in the same text because the word is ignored under its tag.
    EXPECT_EQ(second.checkSpellingOfStringStartingAtLanguage(text, 0, QStringLiteral("tq")), MakeRange(7, 5));
    EXPECT_EQ(first.ignoredWordsList(), QStringList{QStringLiteral("modle")});
    // Learned words pass under every tag.
    second.learnWordLanguage(QStringLiteral("modle"), QStringLiteral("tq"));
    // Learning has to come after the checks above: once the word is learned it passes for both
    // checkers, and the difference between their tags could no longer be seen.
    EXPECT_EQ(second.checkSpellingOfStringStartingAtLanguage(text, 0, QStringLiteral("tq")), NotFoundRange());
    // A soft hyphen inside a known word is skipped by the checker, not by the service.
    const QString hyphenated = QStringLiteral("kav") + kSoft + "rit";
    // The hyphen does not split the word: the service reports one run of 3 + 1 + 3 = 7 units, not
    // "kav" and "rit".
    EXPECT_EQ(service.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(
                  hyphenated, 0, QStringLiteral("tq"), false, first.spellDocumentTag()),
              MakeRange(0, 7));
    EXPECT_EQ(first.checkSpellingOfStringStartingAtLanguage(hyphenated, 0, QStringLiteral("tq")), NotFoundRange());
}

}  // namespace

}  // namespace kavrit
