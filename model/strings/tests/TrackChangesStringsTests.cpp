/*
 * Checks how tracked insertions and deletions fold into one placeholder character and unfold
 * again, and how attribute changes are recorded against an author. Packing moves the tracked text
 * into the contents of a hidden record that sits on the placeholder; unpacking writes that text
 * back into the string. When a break is packed, the text after it joins the paragraph before it,
 * so the record also keeps the attributes that text had. Most tests build a small string from the
 * fixture's author and records, run an operation on it, and compare text, styles and records
 * afterwards.
 */
#include "model/strings/TQModelTrackChangesStringAdditions.h"
#include "model/strings/TQSATrackChanges.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

const QString kPacked = QString(QChar(TQPackedInsertionDeletionCharacter));

ObjectRef value(const char* s) { return String::with(QString::fromUtf8(s)); }

Ref<const Dictionary> paragraph(const char* style) { return attrs({{xml_paragraph_style, value(style)}}); }

Ref<const Dictionary> with(const Ref<const Dictionary>& base, const QString& key, const ObjectRef& v) {
    auto d = makeRef<Dictionary>(*base);
    d->setObjectForKey(v, key);
    return d;
}

QString styleAt(const AttributedString& s, std::uint64_t i) {
    const auto* style = s.attributesAtIndex(i)->valueForKey<String>(xml_paragraph_style);
    return style ? style->string() : QStringLiteral("-");
}

// The paragraph style of every character, one letter each.
QString styles(const AttributedString& s) {
    QString out;
    for (std::uint64_t i = 0; i < s.length(); ++i) out += styleAt(s, i);
    return out;
}

// The pointer is borrowed: it stays valid only while a string or reference still holds the record,
// so read it before an edit replaces that record.
const TQCharacterInsertionDeletion* recordAt(const AttributedString& s, std::uint64_t i, const QString& key) {
    return objectCast<const TQCharacterInsertionDeletion>(s.attributeAtIndex(key, i).get());
}

class TrackChangesStrings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    Ref<const TQCharacterInsertionDeletion> record(TQCharacterInsertionDeletionType type, double time = 1) {
        return makeRef<TQCharacterInsertionDeletion>(type, false, ann, time);
    }
    // "ab\r" in style A, "cd\r" and the end of text in style B; "b\r" inserted by Ann.
    Ref<AttributedString> twoParagraphs() {
        // Offsets are 0 'a', 1 'b', 2 return, 3-4 "cd", 5 return, 6 end of text, so the insertion
        // takes in the return that closes paragraph A. Each call builds a new string around the
        // same record, which lets a test compare an edited string with an untouched one.
        auto s = text(QStringLiteral("a"), paragraph("A"));
        append(*s, QStringLiteral("b\r"), with(paragraph("A"), kCharacterInsertionKey, inserted));
        append(*s, QStringLiteral("cd\r") + kEOT, paragraph("B"));
        return s;
    }

    // Must be declared before inserted: members are initialised in order of declaration, and
    // record() reads ann.
    const Ref<const TQChangeAuthor> ann = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    const Ref<const TQCharacterInsertionDeletion> inserted = record(TQCharacterInsertion);
};

TEST_F(TrackChangesStrings, PackingAParagraphEndJoinsTheNextParagraphAndUnpackingGivesItBack) {
    auto s = twoParagraphs();
    // The result is the length the range has now: two characters became one placeholder, and the
    // string went from 7 to 6.
    EXPECT_EQ(packInsertionDeletionAtRangeKeyPossibleBreakCharacters(*s, MakeRange(1, 2), kCharacterInsertionKey, 7),
              1u);
    EXPECT_EQ(s->string(), QStringLiteral("a") + kPacked + QStringLiteral("cd\r") + kEOT);
    EXPECT_EQ(styles(*s), QStringLiteral("AAAAAB"));  // "cd" joined the placeholder's paragraph
    const auto* packed = recordAt(*s, 1, kCharacterInsertionKey);
    ASSERT_TRUE(packed);
    EXPECT_TRUE(packed->isHidden());
    EXPECT_EQ(packed->contents()->string(), QStringLiteral("b\r"));
    EXPECT_FALSE(packed->contents()->attributeAtIndex(kCharacterInsertionKey, 0));
    ASSERT_TRUE(packed->nextRangingAttributes());
    // Style B belonged to "cd" before it was drawn into paragraph A; without this copy, unpacking
    // could not restore it.
    EXPECT_EQ(packed->nextRangingAttributes()->stringForKey(xml_paragraph_style), QStringLiteral("B"));

    // Crudely: only the first character after the packed text takes its attributes back.
    auto crude = makeRef<AttributedString>(*s);
    // Done on a copy, because the toggle below needs s still packed. The result 2 is the length of
    // the text put back; 'c' at offset 3 returns to B while 'd' and its return stay in A.
    EXPECT_EQ(crudlyExpandInsertionDeletionAtOffsetKey(*crude, 1, kCharacterInsertionKey), 2u);
    EXPECT_EQ(styles(*crude), QStringLiteral("AAABAAB"));
    EXPECT_EQ(recordAt(*crude, 2, kCharacterInsertionKey), packed);  // still the hidden record

    // The toggle gives them back to the whole paragraph, and the text is as it was.
    std::int64_t delta = 0;
    // The result matches the run's length before the toggle, 1 for the placeholder here and 2 for
    // the open text further down, while delta is the change in the string's length: 2 - 1 = 1,
    // then 1 - 2 = -1.
    EXPECT_EQ(handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(*s, 1, kCharacterInsertionKey, 7, &delta),
              1u);
    EXPECT_EQ(delta, 1);
    EXPECT_EQ(styles(*s), QStringLiteral("AAABBBB"));
    const auto* open = recordAt(*s, 1, kCharacterInsertionKey);
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->isHidden());
    EXPECT_FALSE(open->contents());
    EXPECT_TRUE(s->isEqualToAttributedString(*twoParagraphs())) << s->description().toStdString();

    EXPECT_EQ(handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(*s, 1, kCharacterInsertionKey, 7, &delta),
              2u);
    EXPECT_EQ(delta, -1);
    EXPECT_EQ(s->length(), 6u);
}

TEST_F(TrackChangesStrings, NextRangingAttributesFollowTheBreakAndTheMask) {
    const auto insertedWith = [&](const char* style) {
        return with(paragraph(style), kCharacterInsertionKey, inserted);
    };
    // At the very end of a string: nothing follows the break.
    auto atEnd = text(QStringLiteral("a"), paragraph("A"));
    append(*atEnd, QStringLiteral("b\r"), insertedWith("A"));
    packInsertionDeletionAtRangeKeyPossibleBreakCharacters(*atEnd, MakeRange(1, 2), kCharacterInsertionKey, 7);
    EXPECT_FALSE(recordAt(*atEnd, 1, kCharacterInsertionKey)->nextRangingAttributes());

    // A section break is also a paragraph break: mask 1 keeps the paragraph attributes of what
    // follows, mask 7 its section attributes too.
    for (std::uint32_t mask : {1u, 7u}) {
        auto s = text(QStringLiteral("a") + QChar(TQSectionBreakCharacter), insertedWith("A"));
        // The text after the break differs in paragraph style and section style, so the kept
        // dictionary shows which of them the mask let through.
        append(*s, QStringLiteral("c") + kEOT, with(paragraph("B"), kSectionStyleKey, value("S2")));
        packInsertionDeletionAtRangeKeyPossibleBreakCharacters(*s, MakeRange(0, 2), kCharacterInsertionKey, mask);
        const auto& next = recordAt(*s, 0, kCharacterInsertionKey)->nextRangingAttributes();
        ASSERT_TRUE(next) << mask;
        EXPECT_EQ(next->stringForKey(xml_paragraph_style), QStringLiteral("B")) << mask;
        EXPECT_EQ(next->containsKey(kSectionStyleKey), mask == 7u) << mask;
    }
}

TEST_F(TrackChangesStrings, UnpackingEverything) {
    const Ref<const AttributedString> plain = text(QStringLiteral("abc") + kEOT, paragraph("A"));
    // With nothing packed, both functions give back the very string they were handed instead of a
    // copy.
    EXPECT_EQ(stringByCrudlyExpandingAllInsertionsDeletion(plain), plain);
    EXPECT_EQ(stringByExpandingAllInsertionsDeletionsDeeply(plain), plain);

    // "x", an insertion "a[b]c" whose "b" is a deletion, end of text: the deletion is packed
    // first, then the insertion around it.
    auto s = text(QStringLiteral("x"));
    append(*s, QStringLiteral("a"), attrs({{kCharacterInsertionKey, inserted}}));
    append(*s, QStringLiteral("b"),
           attrs({{kCharacterInsertionKey, inserted}, {kCharacterDeletionKey, record(TQCharacterDeletion)}}));
    append(*s, QStringLiteral("c"), attrs({{kCharacterInsertionKey, inserted}}));
    append(*s, kEOT);
    packInsertionDeletionAtRangeKeyPossibleBreakCharacters(*s, MakeRange(2, 1), kCharacterDeletionKey, 1);
    // The inner placeholder takes the one place "b" had, so the insertion is still three
    // characters long from offset 1; packing it nests one record's contents in the other's.
    packInsertionDeletionAtRangeKeyPossibleBreakCharacters(*s, MakeRange(1, 3), kCharacterInsertionKey, 1);
    EXPECT_EQ(s->string(), QStringLiteral("x") + kPacked + kEOT);

    // Opens one level only: the deletion's placeholder comes out of the insertion's contents still
    // packed, while the deep version goes on until it reaches "b".
    const auto crude = stringByCrudlyExpandingAllInsertionsDeletion(s);
    EXPECT_EQ(crude->string(), QStringLiteral("xa") + kPacked + QStringLiteral("c") + kEOT);
    const auto deep = stringByExpandingAllInsertionsDeletionsDeeply(s);
    EXPECT_EQ(deep->string(), QStringLiteral("xabc") + kEOT);
    ASSERT_TRUE(recordAt(*deep, 2, kCharacterDeletionKey));
    EXPECT_TRUE(recordAt(*deep, 2, kCharacterDeletionKey)->isHidden());
    // The unpacked characters keep hidden records, so isHidden() alone does not tell whether a
    // placeholder is there.
    for (std::uint64_t i : {1, 2, 3}) EXPECT_TRUE(recordAt(*deep, i, kCharacterInsertionKey)->isHidden()) << i;
    EXPECT_EQ(s->string(), QStringLiteral("x") + kPacked + kEOT);  // the receiver is left alone

    // Two placeholders side by side with equal records are two packed texts.
    const auto hidden = inserted->copyBySettingContentsNextRangingAttributes(text(QStringLiteral("pq")).get(), nullptr);
    // Both placeholders carry the same record and may look like one attribute run, but the
    // expansion must work character by character: "pq" comes out twice, not once.
    auto twice = text(kPacked + kPacked, attrs({{kCharacterInsertionKey, hidden}}));
    append(*twice, kEOT);
    EXPECT_EQ(stringByCrudlyExpandingAllInsertionsDeletion(twice)->string(), QStringLiteral("pqpq") + kEOT);
}

TEST_F(TrackChangesStrings, WhereNoRecordIsNothingChanges) {
    const LogCapture log;
    auto s = twoParagraphs();
    const auto before = makeRef<AttributedString>(*s);
    // Starts at a value other than 0 to show that the call writes delta even when it does nothing.
    std::int64_t delta = 5;
    EXPECT_EQ(packInsertionDeletionAtRangeKeyPossibleBreakCharacters(*s, MakeRange(3, 2), kCharacterInsertionKey, 7),
              2u);
    EXPECT_EQ(handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(*s, 0, kCharacterInsertionKey, 7, &delta),
              0u);
    EXPECT_EQ(delta, 0);
    EXPECT_EQ(crudlyExpandInsertionDeletionAtOffsetKey(*s, 1, kCharacterDeletionKey), 0u);
    // A hidden record without its placeholder (as read from a file, before packing) stays too.
    auto read =
        text(QStringLiteral("ab") + kEOT,
             attrs({{kCharacterDeletionKey,
                     record(TQCharacterDeletion)->copyBySettingContentsNextRangingAttributes(nullptr, nullptr)}}));
    const auto readBefore = makeRef<AttributedString>(*read);
    EXPECT_EQ(
        handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(*read, 0, kCharacterDeletionKey, 1, nullptr),
        0u);
    EXPECT_TRUE(s->isEqualToAttributedString(*before));
    EXPECT_TRUE(read->isEqualToAttributedString(*readBefore));
    EXPECT_EQ(log.messages().size(), 4);
}

TEST_F(TrackChangesStrings, RecordingAttributeChanges) {
    const auto bob = makeRef<TQChangeAuthor>(QStringLiteral("Bob"), nullptr, 2, true);
    const auto deleted = record(TQCharacterDeletion);
    // "ab" plain in size 12, "cd" deleted, end of text.
    auto s = text(QStringLiteral("ab"), attrs({{kCharacterMainSizeKey, Number::withInt(12)}}));
    append(*s, QStringLiteral("cd"), attrs({{kCharacterDeletionKey, deleted}}));
    append(*s, kEOT);

    // Without an author nothing is recorded and the answer is true even over deleted text; with
    // one, a range that is deleted throughout gives false. The check at offset 2 covers both
    // calls.
    EXPECT_TRUE(doCharacterTrackChangesInRange(*s, MakeRange(2, 2), *s->attributesAtIndex(2), nullptr, 1));
    EXPECT_FALSE(doCharacterTrackChangesInRange(*s, MakeRange(2, 2), *s->attributesAtIndex(2), ann, 1));
    EXPECT_FALSE(s->attributeAtIndex(kCharacterAttributesChange, 2));

    // The change must be recorded before the size is set, since it stores the attributes as they
    // are at that moment. When Bob follows at time 2 the size is already 14, yet the original
    // stays 12: author and time are replaced, the first original is kept.
    ASSERT_TRUE(doCharacterTrackChangesInRange(*s, MakeRange(0, 2), *s->attributesAtIndex(0), ann, 1));
    s->addAttributeValueRange(kCharacterMainSizeKey, Number::withInt(14), MakeRange(0, 2));
    ASSERT_TRUE(doCharacterTrackChangesInRange(*s, MakeRange(0, 2), *s->attributesAtIndex(0), bob, 2));
    const auto* change = objectCast<const TQAttributesChange>(s->attributeAtIndex(kCharacterAttributesChange, 0).get());
    ASSERT_TRUE(change);
    EXPECT_EQ(change->author(), bob);
    EXPECT_EQ(change->timeStamp(), 2.0);
    EXPECT_EQ(change->originalAttributes()->intForKey(kCharacterMainSizeKey), 12);

    // A paragraph deleted only in part takes a paragraph change; one deleted in full does not.
    auto partly = text(QStringLiteral("ab\r") + kEOT, paragraph("A"));
    // Only 'a' is deleted, so 'b' and the return are still live, and the change reaches the return
    // at offset 2.
    partly->addAttributeValueRange(kCharacterDeletionKey, deleted, MakeRange(0, 1));
    EXPECT_TRUE(doParagraphTrackChangesInRange(*partly, MakeRange(0, 3), *partly->attributesAtIndex(0), ann, 3));
    EXPECT_TRUE(partly->attributeAtIndex(kParagraphAttributesChange, 2));
    auto fully = text(QStringLiteral("ab\r"), with(paragraph("A"), kCharacterDeletionKey, deleted));
    append(*fully, kEOT);
    EXPECT_FALSE(doListTrackChangesInRange(*fully, MakeRange(0, 3), *fully->attributesAtIndex(0), ann, 3));
    EXPECT_FALSE(fully->attributeAtIndex(kListAttributesChange, 0));
}

TEST_F(TrackChangesStrings, TheInsertedPartOfAReplacement) {
    // "a", "bc" deleted, "de", "f" deleted, end of text.
    auto s = text(QStringLiteral("a"));
    append(*s, QStringLiteral("bc"), attrs({{kCharacterDeletionKey, record(TQCharacterDeletion)}}));
    append(*s, QStringLiteral("de"));
    append(*s, QStringLiteral("f"), attrs({{kCharacterDeletionKey, record(TQCharacterDeletion, 2)}}));
    append(*s, kEOT);
    // If the range opens with deleted text, the answer is the offset just after it: "bc" at 1-2
    // gives 3. If it opens with live text, the answer is where that text ends, at the next
    // deletion (5, before "f") or at the end of the range (3 + 1 = 4).
    EXPECT_EQ(getInsertOffsetForReplaceInRange(*s, MakeRange(1, 4)), 3u);
    EXPECT_EQ(getInsertOffsetForReplaceInRange(*s, MakeRange(3, 3)), 5u);
    EXPECT_EQ(getInsertOffsetForReplaceInRange(*s, MakeRange(3, 1)), 4u);
}

}  // namespace

}  // namespace kavrit
