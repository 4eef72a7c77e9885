#include "platform/foundation/AttributedString.h"
#include "platform/foundation/AttributedStringText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kavrit {

namespace {

// A text long enough to be kept with a gap: "abc…" with a surrogate pair every 50 units.
QString longText(qsizetype n = 4 * AttributedStringText::kGapFrom) {
    QString s;
    while (s.size() < n) {
        if (s.size() % 50 == 48) {
            s += QChar(0xD83D);
            s += QChar(0xDE00);
        } else {
            s += QChar(u'a' + char16_t(s.size() % 26));
        }
    }
    return s;
}

// Every reader agrees with the reference: units, copies and views of ranges at and around the gap,
// and the search for a unit from there.
void expectSame(const AttributedStringText& text, const QString& reference, qsizetype near) {
    ASSERT_EQ(text.size(), reference.size());
    const SplitTextView pieces = text.pieces();
    ASSERT_EQ(pieces.size(), reference.size());
    for (qsizetype i = 0; i < reference.size(); ++i) {
        ASSERT_EQ(text.at(i), reference.at(i).unicode()) << "at " << i;
        ASSERT_EQ(pieces.at(i), reference.at(i).unicode()) << "piece unit at " << i;
    }
    const qsizetype from = std::clamp<qsizetype>(near - 3, 0, reference.size());
    for (const char16_t unit : {u'a', u'x', u'|', char16_t(0xD83D), u'#'})
        for (qsizetype start : {qsizetype(0), from, near, std::min(near + 3, reference.size()), reference.size()})
            EXPECT_EQ(text.indexOf(unit, start), reference.indexOf(QChar(unit), start))
                << "unit " << int(unit) << " from " << start;
    for (qsizetype start = from; start <= std::min(reference.size(), near + 3); ++start)
        for (qsizetype n : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(7)}) {
            const qsizetype length = std::min(n, reference.size() - start);
            QString scratch;
            EXPECT_EQ(text.mid(start, length), reference.mid(start, length)) << start << "+" << length;
            EXPECT_EQ(pieces.mid(start, length), reference.mid(start, length)) << start << "+" << length;
            EXPECT_EQ(text.view(start, length, scratch), QStringView(reference).mid(start, length))
                << start << "+" << length;
        }
}

struct Edit {
    qsizetype position;
    qsizetype removed;
    const char16_t* inserted;
};

struct EditCase {
    const char* name;
    std::vector<Edit> edits;
};

}  // namespace

TEST(AttributedStringText, EditsMatchAPlainString) {
    const qsizetype n = longText().size();
    const std::vector<EditCase> cases = {
        {"typing at the start", {{0, 0, u"x"}, {1, 0, u"y"}, {2, 0, u"z"}, {1, 1, u""}}},
        {"typing at the end", {{n, 0, u"x"}, {n + 1, 0, u"y"}, {n + 2, 0, u"z"}, {n, 3, u""}}},
        {"typing in the middle, then far away", {{n / 2, 0, u"x"}, {n / 2 + 1, 0, u"y"}, {5, 0, u"z"}, {n, 0, u"w"}}},
        {"deleting backwards", {{n / 2, 1, u""}, {n / 2 - 1, 1, u""}, {n / 2 - 2, 1, u""}}},
        {"a surrogate pair typed, then split by an edit",
         {{n / 2, 0, u"\U0001F600"}, {n / 2 + 2, 0, u"x"}, {n / 2 + 1, 0, u"|"}}},
        {"replacing across the gap", {{n / 2, 0, u"abc"}, {n / 2 - 2, 6, u"XY"}, {n / 2 - 10, 20, u""}}},
        {"an insertion larger than the gap", {{10, 0, u"x"}, {11, 0, u"y"}, {12, 0, nullptr}}},
        {"all deleted, then typed again", {{0, 1, u""}, {0, 1, u""}, {0, n - 2, u""}, {0, 0, u"q"}}},
    };
    const QString big = longText(3 * n);
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString reference = longText();
        AttributedStringText text(reference);
        for (const Edit& e : c.edits) {
            const QString inserted = e.inserted ? QString::fromUtf16(e.inserted) : big;
            reference.replace(e.position, e.removed, inserted);
            text.replace(e.position, e.removed, inserted);
            expectSame(text, reference, e.position + inserted.size());
        }
        // Made whole after the edits, and right again after the next edit.
        EXPECT_EQ(text.string(), reference);
        const qsizetype at = reference.size() / 3;
        reference.insert(at, u'!');
        text.replace(at, 0, u"!");
        expectSame(text, reference, at);
        EXPECT_EQ(text.string(), reference);
    }
}

// Reading the whole text between edits costs a copy of it, never the next edit: the text keeps
// its gap, and a copy taken before an edit keeps the text it was.
TEST(AttributedStringText, KeepsItsGapWhenReadWhole) {
    QString reference = longText();
    AttributedStringText text(reference);
    text.replace(10, 0, u"a");
    EXPECT_FALSE(text.isGapped()) << "a text edited once stays as it was made";
    text.replace(11, 0, u"b");
    EXPECT_TRUE(text.isGapped());
    const QString before = text.string();
    EXPECT_EQ(before, reference.insert(10, u"ab"));
    text.replace(12, 0, u"c");
    EXPECT_TRUE(text.isGapped());
    EXPECT_EQ(before.size(), reference.size());
    EXPECT_EQ(text.string(), reference.insert(12, u'c'));
    const std::uint64_t flattened = AttributedStringText::flattenings();
    EXPECT_EQ(text.string(), reference) << "made once an edit";
    EXPECT_EQ(AttributedStringText::flattenings(), flattened);
    // Read in its pieces, it is not made whole.
    text.replace(13, 0, u"d");
    reference.insert(13, u'd');
    EXPECT_EQ(text.pieces().mid(0, reference.size()), reference);
    EXPECT_FALSE(text.pieces().tail().isEmpty());
    EXPECT_EQ(AttributedStringText::flattenings(), flattened);
    text.replace(13, 1, u"");
    reference.remove(13, 1);
    text.replace(13, 0, u"d");
    EXPECT_TRUE(text.isGapped());
    EXPECT_EQ(text.string(), reference.insert(13, u'd'));
    // A short text never takes one.
    AttributedStringText small(QStringLiteral("abc"));
    for (int i = 0; i < 4; ++i) small.replace(1, 0, u"x");
    EXPECT_FALSE(small.isGapped());
    EXPECT_EQ(small.string(), QStringLiteral("axxxxbc"));
}

// Prepared for edits, a long text goes gapped at once, at the place asked (clamped to the text),
// and reads and edits as before; neither of its first edits copies it whole again. A short or
// gapped text stays as it is.
TEST(AttributedStringText, PreparedForEditsGoesGappedWhereAsked) {
    for (const qsizetype asked : {qsizetype(0), qsizetype(100), 4 * AttributedStringText::kGapFrom + 5}) {
        SCOPED_TRACE(asked);
        QString reference = longText();
        AttributedStringText text(reference);
        text.prepareForEdits(asked);
        ASSERT_TRUE(text.isGapped());
        const qsizetype at = std::min(asked, reference.size());
        EXPECT_EQ(text.pieces().head().size(), at);
        EXPECT_EQ(text.pieces().mid(0, reference.size()), reference);
        for (qsizetype i : {qsizetype(0), at - 1, at, reference.size() - 1})
            if (i >= 0 && i < reference.size()) EXPECT_EQ(text.at(i), reference.at(i).unicode()) << i;
        const std::uint64_t flattened = AttributedStringText::flattenings();
        text.replace(at, 0, u"a");
        text.replace(at + 1, 0, u"b");
        reference.insert(at, u"ab");
        EXPECT_EQ(text.pieces().head().size(), at + 2) << "the gap follows the edits";
        EXPECT_EQ(AttributedStringText::flattenings(), flattened);
        text.prepareForEdits(0);
        EXPECT_EQ(text.pieces().head().size(), at + 2) << "a gapped text keeps its gap";
        EXPECT_EQ(text.string(), reference);
    }
    AttributedStringText shortText(QStringLiteral("short"));
    shortText.prepareForEdits(2);
    EXPECT_FALSE(shortText.isGapped());
}

TEST(AttributedStringText, AppendedTextGrowsItsBufferByItsSizeAndGivesBackTheRest) {
    const QString chunk = longText(100);
    AttributedStringText text;
    QString reference;
    int grown = 0;
    for (int i = 0; i < 2000; ++i) {
        const qsizetype before = text.capacity();
        text.replace(text.size(), 0, chunk);
        reference += chunk;
        if (text.capacity() != before) ++grown;
        ASSERT_LE(text.capacity(), 2 * text.size() + chunk.size() + 1024) << "after " << i;
    }
    ASSERT_TRUE(text.isGapped());
    // 200,000 units from 1,024: doubling, not by an eighth (some forty times).
    EXPECT_LE(grown, 12);
    text.releaseSpareRoom();
    EXPECT_LE(text.capacity(), text.size() + std::max<qsizetype>(text.size() / 8, 1024));
    expectSame(text, reference, reference.size());
    // Edits go on as before.
    text.replace(5, 3, u"xyz|");
    reference.replace(5, 3, QStringLiteral("xyz|"));
    text.replace(text.size(), 0, chunk);
    reference += chunk;
    expectSame(text, reference, 5);
    EXPECT_EQ(text.string(), reference);
}

TEST(AttributedStringText, CopiesAndAssignmentsAreIndependent) {
    QString reference = longText();
    AttributedStringText text(reference);
    text.replace(5, 0, u"x");
    text.replace(6, 0, u"y");
    ASSERT_TRUE(text.isGapped());
    AttributedStringText copy(text);
    text.replace(0, 3, u"");
    reference.insert(5, u"xy");
    EXPECT_EQ(copy.string(), reference);
    copy = text;
    EXPECT_EQ(copy.string(), reference.mid(3));
    copy = QStringLiteral("new");
    EXPECT_EQ(copy.string(), QStringLiteral("new"));
    EXPECT_EQ(text.string(), reference.mid(3));
}

// The whole text asked for again after edits is the current text, whether the edits since are
// few (replayed on the kept text), many (the kept text let go) or made while a copy of the last
// whole text is held (which keeps what it was).
TEST(AttributedStringText, WholeTextAskedAgainAfterEdits) {
    const struct {
        const char* name;
        int editsBetween;
        bool holdCopy;
    } cases[] = {
        {"one edit", 1, false},
        {"a few edits", 5, false},
        {"more edits than are replayed", 100, false},
        {"a few edits, a copy held", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString reference = longText(20 * AttributedStringText::kGapFrom);
        AttributedStringText text(reference);
        text.replace(100, 0, u"a");
        text.replace(101, 0, u"b");
        reference.insert(100, u"ab");
        ASSERT_TRUE(text.isGapped());
        for (int round = 0; round < 3; ++round) {
            const QString held = c.holdCopy ? text.string() : QString();
            const QString heldWas(held.constData(), held.size());
            for (int i = 0; i < c.editsBetween; ++i) {
                // Typing, deleting and replacing near one another, and one edit far away.
                const qsizetype at = i == 2 ? reference.size() - 10 : 200 + round * 7 + i % 50;
                const std::u16string inserted(std::size_t(i % 3), char16_t(u'K' + i % 5));
                const qsizetype removed = i % 4 == 1 ? 2 : 0;
                text.replace(at, removed, inserted);
                reference.replace(at, removed, QString::fromStdU16String(inserted));
            }
            EXPECT_EQ(text.string(), reference) << "round " << round;
            EXPECT_EQ(held, heldWas);
        }
        expectSame(text, reference, 200);
    }
}

// Random edits of a long attributed string, with the whole text asked for now and then so that
// it changes form, checked against a plain string.
TEST(AttributedStringText, RandomEditsOfAnAttributedStringMatchAPlainString) {
    std::mt19937 random(7);
    QString reference = longText();
    AttributedString s(reference, makeRef<Dictionary>(Dictionary{{QStringLiteral("k"), boxInt(1)}}));
    const auto pick = [&](std::uint64_t bound) {
        return std::uniform_int_distribution<std::uint64_t>(0, bound)(random);
    };
    std::uint64_t near = reference.size() / 2;
    for (int step = 0; step < 400; ++step) {
        // Mostly near the last edit, as typing is.
        const std::uint64_t length = s.length();
        const std::uint64_t at =
            pick(3) == 0 ? pick(length) : std::min(length, near + pick(8) - std::min<std::uint64_t>(near, 4));
        const std::uint64_t removed = std::min(length - at, pick(2) == 0 ? pick(5) : 0);
        QString inserted;
        for (std::uint64_t i = pick(4); i > 0; --i) inserted += QChar(u'A' + char16_t(pick(25)));
        reference.replace(qsizetype(at), qsizetype(removed), inserted);
        s.replaceCharactersInRangeWithString({at, removed}, inserted);
        near = at + std::uint64_t(inserted.size());
        ASSERT_EQ(s.length(), std::uint64_t(reference.size()));
        if (s.length() > 0) {
            const std::uint64_t probe = pick(s.length() - 1);
            ASSERT_EQ(s.unitAtIndex(probe), reference.at(qsizetype(probe)).unicode());
            const Range r{probe, std::min<std::uint64_t>(s.length() - probe, pick(9))};
            QString scratch;
            ASSERT_EQ(s.viewOfRange(r, scratch),
                      QStringView(reference).mid(qsizetype(r.location), qsizetype(r.length)));
            ASSERT_EQ(s.attributedSubstringFromRange(r)->string(),
                      reference.mid(qsizetype(r.location), qsizetype(r.length)));
        }
        if (pick(20) == 0) ASSERT_EQ(s.string(), reference) << "step " << step;
    }
    EXPECT_EQ(s.string(), reference);
    EXPECT_TRUE(
        s.isEqual(AttributedString(reference, makeRef<Dictionary>(Dictionary{{QStringLiteral("k"), boxInt(1)}}))));
}

}  // namespace kavrit
