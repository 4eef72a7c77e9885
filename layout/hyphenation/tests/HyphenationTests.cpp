/*
 * Runs hyphenation from pattern source to hyphen offsets and compares the outcome with known words
 * or with an independent pass. The helpers compile pattern text into tables, write these as
 * property list bytes and load a dictionary from the bytes, so the pattern tests cover the file
 * form too. For the settings tests the patterns allow a break in every gap between the letters a
 * to z, which leaves the minimums to decide. The manager tests work in a temporary folder, where
 * one manager writes files that a later one finds again.
 */
#include "layout/hyphenation/TQHyphenationManager.h"
#include "layout/hyphenation/TQHyphenator.h"
#include "layout/hyphenation/TQLiangPatterns.h"

#include "base/xml/TQPropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QHash>

namespace kavrit {

namespace {

// A file that can't be opened is recorded as a failure, but the function still returns, with empty
// bytes: ASSERT_TRUE can't be used in a function that returns a value.
QByteArray readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Bytes whose root isn't a dictionary give null, so callers test the result before use. The plist
// reference has to outlive d, which is a plain pointer into it.
Ref<TQHyphenationDictionary> dictionaryOfData(const QByteArray& data) {
    Error error;
    const ObjectRef plist = TQPropertyListWithData(data, &error);
    const auto* d = objectCast<const Dictionary>(plist.get());
    return d ? TQHyphenationDictionary::makeWithPropertyList(QStringLiteral("memory"), *d) : nullptr;
}

// Goes through the bytes of a dictionary file instead of handing the tables over directly. A
// failed read or compile is recorded and the function goes on.
Ref<TQHyphenationDictionary> compiledDictionary(const QByteArray& dic, const TQLiangCompileOptions& options = {},
                                                TQHyphenationDictionaryMetadata metadata = {.title = "test"}) {
    TQLiangPatternFile file;
    QString reason;
    EXPECT_TRUE(TQReadLiangPatternFile(dic, &file, &reason)) << reason.toStdString();
    TQCompiledHyphenationTables tables;
    EXPECT_TRUE(TQCompileLiangPatterns(file.patterns, options, &tables, &reason)) << reason.toStdString();
    return dictionaryOfData(TQHyphenationDictionaryFileData(metadata, tables, nullptr));
}

// Compiled on first use and then shared by the tests, since the pattern file is read and compiled
// whole.
const Ref<TQHyphenationDictionary>& americanEnglish() {
    static const Ref<TQHyphenationDictionary> d = compiledDictionary(readFile(QStringLiteral(KAVRIT_HYPHEN_DIC)));
    return d;
}

// The word with a hyphen at each allowed break under the minimums.
QString hyphenated(const TQHyphenationDictionary& d, const QString& word, int before = 2, int after = 3) {
    // No points at all is a normal answer; the word then comes back unchanged.
    const auto points = d.hyphenationPointsForWord(word);
    QString out;
    for (qsizetype k = 0; k < word.size(); ++k) {
        // Entry k belongs to the gap before character k, and an odd value allows a break there.
        // With minimums 2 and 3, a 7-letter word can break at k = 2, 3 and 4: at 4 three letters
        // are left, at 5 only two.
        if (points && k >= before && word.size() - k >= after && (*points)[std::size_t(k)] % 2 == 1) out += u'-';
        out += word[k];
    }
    return out;
}

// A Liang pass of its own over the pattern file: every pattern raises the gaps it covers.
class PlainLiang {
public:
    // Lines with a space, such as "LEFTHYPHENMIN 2", are settings and not patterns, so they are
    // passed over along with the encoding and level lines.
    explicit PlainLiang(const QByteArray& dic) {
        for (const QByteArray& raw : dic.split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.contains(u' ') || line == u"UTF-8" || line == u"NEXTLEVEL") continue;
            QString letters;
            // Holds one entry more than there are letters: entry j is the digit before letter j,
            // the last one the digit after the final letter. "hy3ph" gives the letters "hyph" and
            // the digits 0, 0, 3, 0, 0.
            std::vector<int> digits{0};
            for (const QChar c : line) {
                if (c.isDigit())
                    digits.back() = c.digitValue();
                else {
                    letters += c;
                    digits.push_back(0);
                }
            }
            patterns[letters] = digits;
            // Bounds the substrings tried at each position in hyphenate().
            longest = std::max<qsizetype>(longest, letters.size());
        }
    }
    // Looks the word up as it is written, without folding case, so capitals match no lower-case
    // pattern.
    QString hyphenate(const QString& word, int before, int after) const {
        // The dots let patterns tied to the start or end of a word match. They also shift
        // positions by one: the gap before word[k] is gaps[k + 1].
        const QString dotted = u'.' + word + u'.';
        // One entry more than there are characters, because a pattern ending on the closing dot
        // also has a digit after it.
        std::vector<int> gaps(std::size_t(dotted.size() + 1), 0);
        for (qsizetype i = 0; i < dotted.size(); ++i)
            for (qsizetype n = 1; n <= longest && i + n <= dotted.size(); ++n) {
                const auto found = patterns.constFind(dotted.mid(i, n));
                if (found == patterns.constEnd()) continue;
                // The highest digit wins in each gap: a 2 from one pattern overrules a 1 from
                // another and, being even, forbids the break.
                for (std::size_t j = 0; j < found.value().size(); ++j)
                    gaps[std::size_t(i) + j] = std::max(gaps[std::size_t(i) + j], found.value()[j]);
            }
        QString out;
        for (qsizetype k = 0; k < word.size(); ++k) {
            if (k >= before && word.size() - k >= after && gaps[std::size_t(k + 1)] % 2 == 1) out += u'-';
            out += word[k];
        }
        return out;
    }

private:
    QHash<QString, std::vector<int>> patterns;
    qsizetype longest = 0;
};

// A dictionary that allows a break in every gap: "1a1" for every letter a to z.
QByteArray everyGap() {
    QByteArray dic = "UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 3\n";
    // Starting from a QByteArray matters: "1" + c on a plain literal would move a pointer and not
    // append. In "ab" the gap gets a 1 from both letters, and the maximum stays odd.
    for (char c = 'a'; c <= 'z'; ++c) dic += QByteArray("1") + c + "1\n";
    return dic;
}

TEST(HyphenationDictionary, CompiledPatternsHyphenateAsAPlainLiangPass) {
    const Ref<TQHyphenationDictionary>& d = americanEnglish();
    ASSERT_TRUE(d);
    EXPECT_EQ(hyphenated(*d, "hyphenation"), "hy-phen-ation");
    EXPECT_EQ(hyphenated(*d, "associate"), "as-so-ciate");
    EXPECT_EQ(hyphenated(*d, "presentation"), "pre-sen-ta-tion");
    // The capital doesn't hinder the match, and the output keeps it because hyphenated() copies
    // from the word given.
    EXPECT_EQ(hyphenated(*d, "Presentation"), "Pre-sen-ta-tion");
    EXPECT_FALSE(d->exceptionsTable().empty());

    const PlainLiang plain(readFile(QStringLiteral(KAVRIT_HYPHEN_DIC)));
    QFile list(QStringLiteral(KAVRIT_WORD_LIST));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    std::size_t compared = 0;
    while (!list.atEnd()) {
        const QString word = QString::fromUtf8(list.readLine()).trimmed();
        // Words with capitals are left out because the dictionary folds case and the plain pass
        // doesn't, so the two could differ for that reason alone.
        if (word.isEmpty() || word != word.toLower()) continue;
        ++compared;
        ASSERT_EQ(hyphenated(*d, word), plain.hyphenate(word, 2, 3)) << word.toStdString();
    }
    // Guards against a short or empty list, with which the loop would pass without comparing much.
    EXPECT_GT(compared, 50000u);
}

TEST(HyphenationDictionary, PrefixesMustBeFoldedIntoLeaves) {
    // The lookup takes the longest matching pattern only: without folding, shorter patterns that
    // are its prefixes are lost.
    const auto unfolded = compiledDictionary(readFile(QStringLiteral(KAVRIT_HYPHEN_DIC)), {.foldPrefixes = false});
    ASSERT_TRUE(unfolded);
    // The break before "tion" is gone; the folded table gives "pre-sen-ta-tion".
    EXPECT_EQ(hyphenated(*unfolded, "presentation"), "pre-sen-tation");
}

TEST(HyphenationDictionary, SoftHyphensAndFileKeys) {
    const Ref<TQHyphenationDictionary>& d = americanEnglish();
    // A word that already holds a soft hyphen gets no points, not even where the patterns would
    // allow one.
    EXPECT_FALSE(d->hyphenationPointsForWord(QStringLiteral("hyphen\u00ADation")));
    // compiledDictionary() sets only a title by default, so 100 is what comes out when no
    // paragraph-end minimum is given.
    EXPECT_EQ(d->minimumBeforeHyphenAtParagraphEnd(), 100);
    EXPECT_EQ(d->minimumAfterHyphenAtParagraphEnd(), 100);

    // Every required key is required.
    Error error;
    const ObjectRef plist =
        TQPropertyListWithData(TQHyphenationDictionaryFileData({.title = "t"}, {}, nullptr), &error);
    ASSERT_TRUE(plist);
    for (const QString& key : {TQHyphenationDictionary::kTitleKey, TQHyphenationDictionary::kPatternsKey,
                               TQHyphenationDictionary::kPostHyphenMinimumKey}) {
        // A fresh copy for each key, so that just one key is missing at a time. The first check
        // shows that the copy loads while complete, which ties the later refusal to the removed
        // key.
        auto copy = makeRef<Dictionary>(dynamic_cast<const Dictionary&>(*plist));
        EXPECT_TRUE(TQHyphenationDictionary::makeWithPropertyList("p", *copy)) << key.toStdString();
        copy->removeObjectForKey(key);
        EXPECT_FALSE(TQHyphenationDictionary::makeWithPropertyList("p", *copy)) << key.toStdString();
    }
    // A table that fails validation is left out: no patterns, no hyphens.
    auto broken = makeRef<Dictionary>(dynamic_cast<const Dictionary&>(*plist));
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    broken->setObjectForKey(Data::with(QByteArray("\xFF\xFE\x01\x00\x05\x00\x00\x00\x00\x00\x00\x00", 12)),
                            TQHyphenationDictionary::kPatternsKey);
    const auto d2 = TQHyphenationDictionary::makeWithPropertyList("p", *broken);
    ASSERT_TRUE(d2);
    EXPECT_TRUE(d2->patternTable().empty());
    EXPECT_FALSE(d2->hyphenationPointsForWord(QStringLiteral("hyphenation")));
}

// Builds a new dictionary for each test. Since its patterns allow breaks everywhere in a word of a
// to z, missing hyphens come from the settings or the scan.
class Hyphenator : public ::testing::Test {
protected:
    Ref<TQHyphenationDictionary> dictionary = compiledDictionary(everyGap());
    // Offsets count from the start of the text, not of the word or of the scan. No result and a
    // result without hyphens both come back as an empty vector.
    std::vector<std::uint64_t> hyphens(const QString& text, TQHyphenatorSettings settings, bool mustTry = false,
                                       std::uint64_t from = 0) {
        const TQHyphenatorImp hyphenator(dictionary, settings);
        const auto result = hyphenator.newHyphenationWithLineBreakOffset(from, text, nullptr, 0, mustTry);
        return result ? result->hyphens() : std::vector<std::uint64_t>{};
    }
};

TEST_F(Hyphenator, KeepsToTheMinimumsAndTheParagraphEnd) {
    const TQHyphenatorSettings normal{.minWordLength = 5,
                                      .minBeforeHyphen = 2,
                                      .minAfterHyphen = 3,
                                      .minBeforeHyphenParEnd = 0,
                                      .minAfterHyphenParEnd = 0};
    // A 6-letter word breaks only before its 3rd or 4th letter.
    EXPECT_EQ(hyphens(QStringLiteral("abcdef next\u2029"), normal), (std::vector<std::uint64_t>{2, 3}));
    // A word shorter than the minimum length is passed over; the scan stops at the break opportunity.
    EXPECT_EQ(hyphens(QStringLiteral("abcd abcdef\u2029"), normal), (std::vector<std::uint64_t>{}));
    // Starting at 5, the first letter of the second word, gives 5 + 2 and 5 + 3.
    EXPECT_EQ(hyphens(QStringLiteral("abcd abcdef\u2029"), normal, false, 5), (std::vector<std::uint64_t>{7, 8}));

    // The paragraph's last word keeps the paragraph-end minimums (100 without the file's keys)
    // unless must-try is set.
    TQHyphenatorSettings parEnd = normal;
    parEnd.minBeforeHyphenParEnd = 100;
    parEnd.minAfterHyphenParEnd = 100;
    // The full stop after the word doesn't stop it from being the last one, so the minimums of 100
    // rule out every gap.
    EXPECT_TRUE(hyphens(QStringLiteral("abcdefgh.\u2029"), parEnd).empty());
    // Must-try falls back on the normal minimums: of 8 letters, 2 to 5 leave at least 3 behind.
    EXPECT_EQ(hyphens(QStringLiteral("abcdefgh.\u2029"), parEnd, true), (std::vector<std::uint64_t>{2, 3, 4, 5}));
    EXPECT_EQ(hyphens(QStringLiteral("abcdefgh next\u2029"), parEnd), (std::vector<std::uint64_t>{2, 3, 4, 5}));
    parEnd.minBeforeHyphenParEnd = 3;
    parEnd.minAfterHyphenParEnd = 4;
    // With 3 before and 4 after, 8 letters leave positions 3 and 4; 5 would leave three letters.
    EXPECT_EQ(hyphens(QStringLiteral("abcdefgh\u2029"), parEnd), (std::vector<std::uint64_t>{3, 4}));

    // Minimums of 0 never put a hyphen at a word's edge.
    const TQHyphenatorSettings zero{.minWordLength = 0,
                                    .minBeforeHyphen = 0,
                                    .minAfterHyphen = 0,
                                    .minBeforeHyphenParEnd = 0,
                                    .minAfterHyphenParEnd = 0};
    // The patterns also put an odd digit before the first letter and after the last, so leaving
    // out 0 and 3 is the hyphenator's own doing.
    EXPECT_EQ(hyphens(QStringLiteral("abc x\u2029"), zero), (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(Hyphenator, GlyphOffsetsPassOverLigatures) {
    TQGlyphArrayRef glyphs(GG_Alloc());
    // The third glyph covers two characters, so the glyphs start at characters 0, 1, 2, 4, 5 and
    // 6.
    for (const std::uint32_t count : {1u, 1u, 2u, 1u, 1u, 1u}) {
        TQGlyphRecord g;
        g.fGlyphCharacterCount = count;
        g.fClusterSize = 1;
        GG_AppendGlyph(glyphs.get(), g);
    }
    TQHyphenationResult result(glyphs.get(), false);
    for (const std::uint64_t h : {2u, 3u, 4u}) result.appendLogicalHyphenationPoint(h);
    EXPECT_EQ(result.nextHyphenGlyphOffset(), 2u);  // the ligature starts at character 2
    EXPECT_EQ(result.nextHyphenGlyphOffset(), 3u);  // character 3 lies inside it: character 4 is glyph 3
    // Each call moves on, so the order of these checks matters. Three points give two offsets, and
    // then all bits set marks the end.
    EXPECT_EQ(result.nextHyphenGlyphOffset(), ~std::uint64_t(0));
}

class Manager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QFile dic(root.filePath("every-gap.dic"));
        ASSERT_TRUE(dic.open(QIODevice::WriteOnly));
        // The file is closed when dic goes out of scope at the end of SetUp, so its bytes are
        // written before a manager reads them.
        dic.write(everyGap());
    }
    QString folder() const { return root.filePath("support/Hyphenation Dictionaries"); }

    // Has to stay above support, whose initializer asks it for a path: members are built in the
    // order of declaration.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.filePath("support")};
};

TEST_F(Manager, SeedsAnEmptyFolderOnly) {
    {
        // A seed whose source file is missing is dropped without keeping the others from being
        // installed.
        TQHyphenationManager manager(
            support, {{root.filePath("every-gap.dic"), "Every Gap"}, {root.filePath("missing.dic"), "Missing"}});
        const auto dictionaries = manager.hyphenatationDictionaries();
        ASSERT_EQ(dictionaries.size(), 1u);
        EXPECT_EQ(dictionaries[0]->name(), "Every Gap");
        EXPECT_EQ(manager.defaultHyphenationDictionaryName(), "Every Gap");
        EXPECT_EQ(manager.hyphenationDictionaryWithName("Every Gap"), dictionaries[0]);
        EXPECT_FALSE(manager.hyphenationDictionaryWithName("Missing"));
    }
    // A folder holding a dictionary file is left as it is.
    ASSERT_TRUE(QFile::rename(folder() + "/Every Gap.mhyphen", folder() + "/Kept.mhyphen"));
    TQHyphenationManager again(support, {{root.filePath("every-gap.dic"), "Every Gap"}});
    ASSERT_EQ(again.hyphenatationDictionaries().size(), 1u);
    EXPECT_FALSE(QFile::exists(folder() + "/Every Gap.mhyphen"));

    // With neither files nor seeds there is no dictionary to name, and a fixed text stands in.
    TQApplicationSupportResourceManager elsewhere(root.filePath("empty"));
    TQHyphenationManager none(elsewhere, {});
    EXPECT_EQ(none.defaultHyphenationDictionaryName(), "default hyphenation dictionary");
}

TEST_F(Manager, UserEntriesWinAndReachEveryDictionary) {
    // The folder exists beforehand but holds no dictionary file, which still counts as empty for
    // seeding.
    QDir().mkpath(folder());
    QFile::copy(root.filePath("every-gap.dic"), root.filePath("second.dic"));
    TQHyphenationManager manager(support, {{root.filePath("every-gap.dic"), "A"}, {root.filePath("second.dic"), "B"}});
    const auto dictionaries = manager.hyphenatationDictionaries();
    ASSERT_EQ(dictionaries.size(), 2u);
    const Ref<TQUserHyphenationDictionary> user = manager.userDictionary();
    EXPECT_EQ(user->numberOfEntries(), 0u);
    // Without entries there is no table, though the file for them has been made.
    EXPECT_FALSE(user->table());
    EXPECT_TRUE(QFile::exists(folder() + "/User Dictionary.plist"));
    EXPECT_EQ(hyphenated(*dictionaries[0], "abcdefg"), "ab-c-d-efg");

    // Capitals as typed are kept by addEntry but still apply: lookups fold case.
    user->addEntry(QStringLiteral("ABCD-EFG"));
    user->addEntry(QStringLiteral("abcdefgh"));  // no hyphen: forbids hyphenation
    EXPECT_EQ(user->entryAtIndex(0), "ABCD-EFG");
    // These references were taken before the entries were added, so the changes reach dictionaries
    // already handed out. The entry replaces the pattern breaks: "ab-c-d-efg" becomes "abcd-efg".
    for (const auto& d : dictionaries) {
        EXPECT_EQ(hyphenated(*d, "abcdefg"), "abcd-efg");
        EXPECT_EQ(hyphenated(*d, "Abcdefg"), "Abcd-efg");
        EXPECT_EQ(hyphenated(*d, "abcdefgh"), "abcdefgh");
    }
    // Unlike addEntry, this stores the entry in lower case.
    user->setEntryAtIndex(QStringLiteral("Ab-Cdefg"), 0);
    EXPECT_EQ(user->entryAtIndex(0), "ab-cdefg");
    // Minimums of 1 would let the patterns break in all six gaps; just the entry's break appears.
    EXPECT_EQ(hyphenated(*dictionaries[1], "abcdefg", 1, 1), "ab-cdefg");
    user->deleteEntryAtIndex(1);
    EXPECT_THROW(user->deleteEntryAtIndex(5), Exception);

    ASSERT_TRUE(manager.saveUserDictionary(nullptr));
    // Has no seeds and its own user dictionary, so the entry it shows was read from the saved
    // file.
    TQHyphenationManager reloaded(support, {});
    const auto back = reloaded.userDictionary();
    ASSERT_EQ(back->numberOfEntries(), 1u);
    EXPECT_EQ(back->entryAtIndex(0), "ab-cdefg");
}

}  // namespace

}  // namespace kavrit
