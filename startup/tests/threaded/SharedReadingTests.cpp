// Objects that many threads read at once: one attributed string (look-ups, effective ranges,
// enumeration, substrings and copies edited on the side) and the character database. Each thread
// compares what it reads with what the main thread computed before the threads started.

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include "base/unicode/TQNormalizationFixup.h"
#include "base/unicode/TQUDB.h"
#include "base/unicode/TQUDBTables.h"

#include "platform/foundation/AttributedString.h"

#include <algorithm>

namespace kavrit {

using namespace threadtest;

namespace {

const QString kNumber = QStringLiteral("n");
const QString kName = QStringLiteral("name");
const QString kRare = QStringLiteral("rare");

// About 600 runs over 4000 units: a number that changes every few units, a name every few runs,
// and a key only some runs carry; some dictionaries shared between runs, some equal copies.
Ref<AttributedString> manyRuns() {
    auto s = AttributedString::make();
    const Ref<const Dictionary> shared = makeRef<Dictionary>(Dictionary{{kName, String::with(QStringLiteral("s"))}});
    std::uint32_t seed = 12345;
    for (int piece = 0; piece < 600; ++piece) {
        seed = seed * 1103515245u + 12345u;
        const int length = 1 + static_cast<int>((seed >> 16) % 12);
        QString text;
        for (int i = 0; i < length; ++i) text += QChar(u'a' + (piece + i) % 26);
        Ref<const Dictionary> attributes;
        if (piece % 7 == 0) {
            attributes = shared;
        } else {
            auto d = makeRef<Dictionary>();
            d->setObjectForKey(boxInt(piece / 3), kNumber);
            d->setObjectForKey(String::with(QStringLiteral("name%1").arg(piece / 5)), kName);
            if (piece % 11 < 4) d->setObjectForKey(boxInt(piece % 11), kRare);
            attributes = d;
        }
        s->appendAttributedString(AttributedString(text, attributes));
    }
    return s;
}

struct Lookup {
    Ref<const Dictionary> attributes;
    Range effective;
    Range longest;
    ObjectRef rare;
    Range rareRange;
};

// The look-ups at one index, the longest ranges limited to 300 units around it.
Lookup lookUp(const AttributedString& s, std::uint64_t index) {
    Lookup l;
    l.attributes = s.attributesAtIndex(index, &l.effective);
    const std::uint64_t from = index > 150 ? index - 150 : 0;
    const Range limit = MakeRange(from, std::min<std::uint64_t>(300, s.length() - from));
    s.attributesAtIndexLongestEffectiveRangeInRange(index, &l.longest, limit);
    l.rare = s.attributeAtIndexLongestEffectiveRangeInRange(kRare, index, &l.rareRange, limit);
    return l;
}

std::vector<std::pair<Range, ObjectRef>> namesIn(const AttributedString& s, Range range) {
    std::vector<std::pair<Range, ObjectRef>> out;
    s.enumerateAttributeInRange(kName, range,
                                [&](const ObjectRef& value, Range r, bool&) { out.emplace_back(r, value); });
    return out;
}

}  // namespace

TEST(SharedReading, OneAttributedStringFromManyThreads) {
    const Ref<const AttributedString> shared = manyRuns();
    const std::uint64_t length = shared->length();
    ASSERT_GT(shared->runCount(), 400u);

    std::vector<Lookup> expected;
    for (std::uint64_t i = 0; i < length; ++i) expected.push_back(lookUp(*shared, i));
    const QString description = shared->description();
    const std::size_t hash = shared->hash();
    std::vector<Range> pieces;
    for (std::uint64_t at = 0; at + 97 < length; at += 389) pieces.push_back(MakeRange(at, 97));
    std::vector<Ref<AttributedString>> substrings;
    std::vector<std::vector<std::pair<Range, ObjectRef>>> names;
    for (const Range& r : pieces) {
        substrings.push_back(shared->attributedSubstringFromRange(r));
        names.push_back(namesIn(*shared, r));
    }

    runConcurrently(kThreads, [&](int index) {
        // Every index, each thread starting elsewhere.
        for (std::uint64_t n = 0; n < length; ++n) {
            const std::uint64_t i = (n + static_cast<std::uint64_t>(index) * length / kThreads) % length;
            const Lookup got = lookUp(*shared, i);
            const Lookup& want = expected[i];
            if (got.attributes != want.attributes || got.effective != want.effective || got.longest != want.longest ||
                !TQObjectsOrNilsEqual(got.rare, want.rare) || got.rareRange != want.rareRange) {
                ADD_FAILURE() << "thread " << index << ": look-ups at " << i << " differ";
                return;
            }
        }
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const Ref<AttributedString> substring = shared->attributedSubstringFromRange(pieces[p]);
            EXPECT_TRUE(substring->isEqualToAttributedString(*substrings[p]));
            const auto gotNames = namesIn(*shared, pieces[p]);
            ASSERT_EQ(gotNames.size(), names[p].size());
            for (std::size_t k = 0; k < gotNames.size(); ++k) {
                EXPECT_EQ(gotNames[k].first, names[p][k].first);
                EXPECT_TRUE(TQObjectsOrNilsEqual(gotNames[k].second, names[p][k].second));
            }
            // A copy edited on this thread leaves the shared string as it was.
            AttributedString copy(*shared);
            copy.addAttributeValueRange(kRare, boxInt(index), pieces[p]);
            copy.replaceCharactersInRangeWithString(MakeRange(pieces[p].location, 3), QStringLiteral("thread"));
            EXPECT_FALSE(copy.isEqualToAttributedString(*shared));
        }
        EXPECT_EQ(shared->hash(), hash);
        EXPECT_EQ(shared->description(), description);
    });
}

// A long string edited in the middle keeps its text with a gap: its whole text is made by whichever
// thread asks first, while others read it a range at a time.
TEST(SharedReading, TheWholeTextOfAnEditedStringFromManyThreads) {
    const Ref<AttributedString> edited = manyRuns();
    QString expected = edited->substringFromRange(MakeRange(0, edited->length()));
    for (int k = 0; k < 3; ++k) {
        edited->replaceCharactersInRangeWithString(MakeRange(2000 + 2 * std::uint64_t(k), 0), QStringLiteral("xy"));
        expected.insert(2000 + 2 * k, QStringLiteral("xy"));
    }
    runConcurrently(kThreads, [&](int index) {
        QString scratch;
        for (std::uint64_t at = 1900 + std::uint64_t(index); at < 2100; at += 7)
            EXPECT_EQ(edited->viewOfRange(MakeRange(at, 11), scratch), QStringView(expected).mid(qsizetype(at), 11));
        EXPECT_EQ(edited->string(), expected);
        EXPECT_EQ(edited->unitAtIndex(2001), u'y');
    });
}

namespace {

// The record index of every code point from the generated ranges (-1 for the default record),
// without the database's own table.
std::vector<std::int32_t> recordIndexes() {
    using namespace TQUDBTables;
    std::vector<std::int32_t> indexes(0x110000, -1);
    for (std::uint32_t r = 0; r < kRangeCount; ++r) {
        const std::uint32_t* range = &kRanges[r * kRangeFields];
        for (std::uint32_t c = range[0]; c < range[1] && c < indexes.size(); ++c)
            indexes[c] = static_cast<std::int32_t>(range[2]);
    }
    return indexes;
}

bool recordMatches(const TQUDBRecord& got, std::int32_t index) {
    if (index < 0) return &got == &kTQUDBDefaultRecord;
    return &got == &TQUDBDetail::kRecordTable[index];
}

}  // namespace

TEST(SharedReading, CharacterDatabaseReadFromManyThreads) {
    const std::vector<std::int32_t> expected = recordIndexes();
    // Hebrew points out of the program's order, and a decomposed letter.
    const QString hebrew = QString::fromUtf16(u"\u05E9\u05B8\u05C1\u05BC \u0065\u0301");
    const QString fixed = precomposedStringWithCanonicalMapping_WithAdditionalFixes(hebrew);

    runConcurrently(kThreads, [&](int index) {
        const auto count = static_cast<std::uint32_t>(expected.size());
        const std::uint32_t start = static_cast<std::uint32_t>(index) * (count / kThreads);
        for (std::uint32_t n = 0; n < count; ++n) {
            const std::uint32_t c = (start + n) % count;
            const TQUDBRecord& record = TQUDBGetRecord(c);
            if (!recordMatches(record, expected[c])) {
                ADD_FAILURE() << "thread " << index << ": record of U+" << std::hex << c << " differs";
                return;
            }
        }
        // Beyond the code points: the default record.
        EXPECT_TRUE(recordMatches(TQUDBGetRecord(0x110000u + static_cast<std::uint32_t>(index)), -1));
        EXPECT_TRUE(recordMatches(TQUDBGetRecord(0xFFFFFFFFu), -1));
        EXPECT_EQ(precomposedStringWithCanonicalMapping_WithAdditionalFixes(hebrew), fixed);
    });
}

}  // namespace kavrit
