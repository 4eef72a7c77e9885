// Bidirectional levels and the visual order: explicit overflow, the Hebrew hyphen rule, brackets,
// overrides, and the Unicode test file's class lines that this generation of the algorithm covers.

#include "shaping/TQBidiAlgorithm.h"

#include "base/unicode/TQUDB.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavrit {

namespace {

// An empty list gives an empty string. The text has the same form as the level strings in the
// tables below, so a mismatch shows both sequences whole.
QString joined(const std::vector<std::int16_t>& levels) {
    QStringList out;
    for (std::int16_t l : levels) out << QString::number(l);
    return out.join(QLatin1Char(' '));
}

// The classes are taken by value because the algorithm gets a non-const pointer to them. The
// caller's list stays as it was, which the test over the Unicode file needs: it resolves one list
// up to three times. Levels start at -1, so an entry left unwritten cannot pass for a real level.
std::vector<std::int16_t> resolve(std::int32_t direction, std::vector<std::int32_t> classes) {
    std::vector<std::int16_t> levels(classes.size(), -1);
    TQBidiAlgorithm::resolveDirectionsUnicode(direction, classes.data(), levels.data(), classes.size());
    return levels;
}

// The classes of the character database.
std::vector<std::int16_t> levelsOfText(std::int32_t direction, const std::u32string& text) {
    TQUDB_Initialize();
    std::vector<std::int32_t> classes;
    // One class is pushed per code point, so the levels count code points too: alef, hyphen, 5
    // gives three classes and three levels.
    for (char32_t c : text) classes.push_back(std::int32_t(TQUDBGetCharacaterDirection(c)));
    return resolve(direction, classes);
}

}  // namespace

TEST(BidiAlgorithm, Levels) {
    // Direction 1 is a right-to-left paragraph and 0 a left-to-right one. The level strings have
    // an entry for the invisible controls as well: the override row has seven code points (the
    // override, a, b, c, its terminator, a space, d) and seven levels, with the override and its
    // terminator at 1 like the letters between them.
    struct Row {
        const char* name;
        std::int32_t direction;
        std::u32string text;
        const char* levels;
    } rows[] = {
        {"Hebrew hyphen before a number stays neutral", 1, U"\u05D0-5", "1 1 2"},
        {"a Latin letter's hyphen joins the number", 1, U"a-5", "2 2 2"},
        {"the same in a left-to-right paragraph", 0, U"\u05D0-5 a-5", "1 1 2 0 0 0 0"},
        {"brackets around right-to-left text take its direction together", 0, U"\u05D0 (\u05D1) c", "1 1 1 1 1 0 0"},
        {"an override turns Latin letters right to left", 0, U"\u202Eabc\u202C d", "1 1 1 1 1 0 0"},
        {"an empty embedding splits no neutral sequence", 0, U"\u05D0\u202A\u202C!\u05D1", "1 1 1 1 1"},
        {"a joiner inside a Hebrew word keeps the word's level", 0, U"\u05D0\u200D\u05D1", "1 1 1"},
        {"Arabic letters make the digits after them Arabic numbers", 0, U"\u0628 12", "1 1 2 2"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(joined(levelsOfText(r.direction, r.text)), QString::fromLatin1(r.levels)) << r.name;

    // Nothing to resolve.
    TQBidiAlgorithm::resolveDirectionsUnicode(1, nullptr, nullptr, 0);
}

TEST(BidiAlgorithm, DeepEmbeddingsOverflowAndTheirTerminatorsConsumeTheOverflowFirst) {
    // Indices 0 to 61 hold the embeddings, 62 the first letter, 63 to 94 the 32 terminators, 95 a
    // letter, 96 one more terminator and 97 the last letter. In a left-to-right paragraph each LRE
    // that fits goes up to the next even level, so 30 of them reach 60 and the other 32 overflow.
    std::vector<std::int32_t> classes(62, kTQBidiLRE);
    classes.push_back(kTQBidiL);
    classes.insert(classes.end(), 32, kTQBidiPDF);  // 32 overflows
    classes.push_back(kTQBidiL);
    classes.push_back(kTQBidiPDF);  // the first real pop
    classes.push_back(kTQBidiL);
    const std::vector<std::int16_t> levels = resolve(0, classes);
    EXPECT_EQ(levels[29], 60);  // the 30th reaches 60
    EXPECT_EQ(levels[30], 60);  // the 31st would reach 62: it overflows
    EXPECT_EQ(levels[62], 60);
    // The 32 terminators were used up by the 32 overflows, so this letter is still at 60. If they
    // closed real embeddings while overflows were pending, it would be far lower.
    EXPECT_EQ(levels[95], 60);
    EXPECT_EQ(levels[97], 58);
}

TEST(BidiAlgorithm, VisualOrder) {
    // The order holds, for each visual position, the logical index shown there. In the first row
    // the level 2 pair 3, 4 is reversed to 4, 3, then all of indices 1 to 5 is reversed, which
    // turns 1 2 4 3 5 into 5 3 4 2 1. The pair is back in reading order inside the right-to-left
    // run.
    struct Row {
        std::vector<std::int16_t> levels;
        std::vector<std::uint64_t> order;
    } rows[] = {
        {{0, 1, 1, 2, 2, 1, 0}, {0, 5, 3, 4, 2, 1, 6}},
        {{1, 1, 1}, {2, 1, 0}},
        {{0, 2, 2, 0}, {0, 1, 2, 3}},
        {{}, {}},
    };
    for (const Row& r : rows) {
        // 99 is no index in these rows, so a position that is not written fails the comparison.
        std::vector<std::uint64_t> order(r.levels.size(), 99);
        ReorderElements(r.levels.data(), order.data(), r.levels.size());
        EXPECT_EQ(order, r.order);
    }
}

namespace {

// Calls f with each word of the text (split at spaces, tabs and carriage returns) until it answers
// false.
template <typename F>
void forEachWord(std::string_view text, F&& f) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(" \t\r", at);
        // Only separators are left, so f is not called with an empty word.
        if (start == std::string_view::npos) return;
        // When no separator follows, the search gives npos, the largest size, and the minimum
        // turns it into the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t\r", start), text.size());
        if (!f(text.substr(start, end - start))) return;
        at = end;
    }
}

// The number a word of the file writes, -1 for "x" (a level the rules remove).
int numberOf(std::string_view word) {
    // from_chars leaves n untouched when the word does not start with a number, so "x" keeps the
    // -1.
    int n = -1;
    std::from_chars(word.data(), word.data() + word.size(), n);
    return n;
}

}  // namespace

// Lines of BidiTest.txt without isolates, paragraph or segment separators, white space at the
// line's end (rule L1 of later generations) or levels deeper than 61: every level and the visual
// order agree.
TEST(BidiAlgorithm, UnicodeTestFileAgrees) {
    QFile file(QStringLiteral("/usr/share/unicode/BidiTest.txt"));
    if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "BidiTest.txt is not installed (Debian's unicode-data)";
    // Names missing here, such as those of the isolates and the separators B and S, make a test
    // line fall outside the comparison.
    static constexpr std::pair<std::string_view, std::int32_t> kClasses[] = {
        {"L", kTQBidiL},     {"R", kTQBidiR},     {"AL", kTQBidiAL},   {"EN", kTQBidiEN},   {"ES", kTQBidiES},
        {"ET", kTQBidiET},   {"AN", kTQBidiAN},   {"CS", kTQBidiCS},   {"NSM", kTQBidiNSM}, {"BN", kTQBidiBN},
        {"WS", kTQBidiWS},   {"ON", kTQBidiON},   {"LRE", kTQBidiLRE}, {"LRO", kTQBidiLRO}, {"RLE", kTQBidiRLE},
        {"RLO", kTQBidiRLO}, {"PDF", kTQBidiPDF},
    };
    // The class of a name; none for the classes this generation does not have.
    const auto classOf = [](std::string_view name) -> std::optional<std::int32_t> {
        for (const auto& [n, c] : kClasses)
            if (n == name) return c;
        return std::nullopt;
    };
    // The text and the lines and names cut from it are views into this array, so it has to live
    // until the loop ends.
    const QByteArray contents = file.readAll();
    const std::string_view text(contents.constData(), std::size_t(contents.size()));
    // Expected levels and order carry over from line to line: a @Levels or @Reorder line holds for
    // the test lines after it until the next one of its kind.
    std::vector<int> expectedLevels;  // -1 for "x"
    std::vector<std::uint64_t> expectedOrder;
    bool deeper = false;  // levels beyond this generation's deepest explicit level
    int checked = 0, failed = 0;
    QStringList failures;
    std::vector<std::int32_t> classes;
    std::vector<std::int16_t> shown;
    // These hold the characters whose level is not "x": their levels are in shown, their logical
    // indices in shownIndex.
    std::vector<std::uint64_t> shownIndex, order, visual;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        line.remove_prefix(first);
        if (line.starts_with("@Levels:")) {
            expectedLevels.clear();
            forEachWord(line.substr(8), [&](std::string_view word) {
                expectedLevels.push_back(numberOf(word));
                return true;
            });
            // The flag covers the whole block up to the next @Levels line. Directives are handled
            // before the flag is tested, or a deep block would also hide the line that ends it.
            deeper = std::any_of(expectedLevels.begin(), expectedLevels.end(), [](int l) { return l > 61; });
            continue;
        }
        if (line.starts_with("@Reorder:")) {
            expectedOrder.clear();
            forEachWord(line.substr(9), [&](std::string_view word) {
                expectedOrder.push_back(std::uint64_t(numberOf(word)));
                return true;
            });
            continue;
        }
        if (line.starts_with('@') || deeper) continue;
        const std::size_t semicolon = std::min(line.find(';'), line.size());
        const std::string_view names = line.substr(0, semicolon);
        classes.clear();
        bool covered = true;
        forEachWord(names, [&](std::string_view name) {
            const std::optional<std::int32_t> c = classOf(name);
            if (c) classes.push_back(*c);
            // Returning false at the first unknown name stops the walk, and the line is then
            // dropped whole.
            covered = bool(c);
            return covered;
        });
        if (!covered || classes.empty()) continue;
        // Controls and boundary neutrals at the end are passed over to find the last character
        // that counts. L WS PDF steps back to WS and is left out, while L WS R is kept.
        std::size_t last = classes.size();
        while (last > 0 &&
               (classes[last - 1] == kTQBidiBN || classes[last - 1] == kTQBidiLRE || classes[last - 1] == kTQBidiRLE ||
                classes[last - 1] == kTQBidiLRO || classes[last - 1] == kTQBidiRLO || classes[last - 1] == kTQBidiPDF))
            --last;
        if (last > 0 && classes[last - 1] == kTQBidiWS) continue;

        // The first L, R or AL decides the automatic direction, and without one it is
        // left-to-right. EN AL L gives 1, ON L R gives 0.
        std::int32_t autoDirection = 0;
        for (std::int32_t c : classes) {
            if (c == kTQBidiL) break;
            if (c == kTQBidiR || c == kTQBidiAL) {
                autoDirection = 1;
                break;
            }
        }
        int bits = 0;
        forEachWord(line.substr(std::min(semicolon + 1, line.size())), [&](std::string_view word) {
            // The clamp matters because -1 has all bits set and would select all three paragraph
            // directions. With 0, a line without a number is not checked.
            bits = std::max(numberOf(word), 0);
            return false;
        });
        // Bit 1 asks for the automatic direction, 2 for left-to-right, 4 for right-to-left. A
        // value of 7 runs the line three times.
        for (int bit : {1, 2, 4}) {
            if (!(bits & bit)) continue;
            const std::int32_t direction = bit == 1 ? autoDirection : bit == 4 ? 1 : 0;
            const std::vector<std::int16_t> levels = resolve(direction, classes);
            // The sizes are compared first because the loop below indexes the expected levels by
            // the position in the resolved ones.
            bool same = levels.size() == expectedLevels.size();
            shown.clear();
            shownIndex.clear();
            for (std::size_t i = 0; same && i < levels.size(); ++i) {
                if (expectedLevels[i] < 0) continue;
                same = levels[i] == expectedLevels[i];
                shown.push_back(levels[i]);
                shownIndex.push_back(i);
            }
            if (same) {
                order.assign(shown.size(), 0);
                // The reordering sees the list without the removed characters, so its result is
                // mapped back to logical indices. With expected levels x 1 1, shownIndex is 1 2,
                // the order is 1 0 and the visual order is 2 1.
                ReorderElements(shown.data(), order.data(), shown.size());
                visual.clear();
                for (std::uint64_t k : order) visual.push_back(shownIndex[k]);
                same = visual == expectedOrder;
            }
            ++checked;
            // All failures are counted, but just the first ten are described, to keep the message
            // readable.
            if (!same && ++failed <= 10) {
                QStringList want;
                for (int l : expectedLevels) want << (l < 0 ? QStringLiteral("x") : QString::number(l));
                failures << QStringLiteral("%1 (paragraph bit %2): want %3, got %4")
                                .arg(QString::fromUtf8(names.data(), qsizetype(names.size())).trimmed())
                                .arg(bit)
                                .arg(want.join(QLatin1Char(' ')))
                                .arg(joined(levels));
            }
        }
    }
    // A file that was parsed wrongly or almost wholly filtered out would otherwise pass with
    // nothing compared.
    EXPECT_GT(checked, 10000);
    EXPECT_EQ(failed, 0) << failures.join(QLatin1Char('\n')).toStdString();
}

}  // namespace kavrit
