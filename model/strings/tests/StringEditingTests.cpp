/*
 * Checks edits on a TQString: tracked insertions and deletions, character, section, page and
 * paragraph attributes, lists and comments, with undo. Most tests build a string through the
 * fixture, edit it, and read the attributes of single offsets to see which run got which record or
 * value. Passing an author to an edit makes it a tracked change; a null author applies it
 * directly. The strings record into the undo manager of the fixture, so tests that undo several
 * edits close the open groups in between to make each edit a step of its own.
 */
#include "model/strings/TQString.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "model/vocabulary/TQOptional.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>

namespace kavrit {

using namespace modelstring_test;

namespace {

// Wraps plain text as an attribute value. The tests use it where the presence of a key matters and
// not the content of its value.
ObjectRef box(const char* s) { return String::with(QString::fromUtf8(s)); }

// Gives null when the run at the offset has no record under the key. The pointer is borrowed from
// the attributes of that run, and a later edit may replace them, so a test that needs the record
// afterwards holds it in a Ref first.
const TQCharacterInsertionDeletion* recordAt(const TQString& s, std::uint64_t i, const QString& key) {
    return s.attributesAtIndex(i)->valueForKey<TQCharacterInsertionDeletion>(key);
}

// Keeps each damage report in the order it arrives, for tests that count or inspect them.
struct Recorder : TQStringClient {
    std::vector<TQTextModelDemage> seen;
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage demage) override { seen.push_back(demage); }
};

class StringEditing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    // Gives the whole text one set of attributes; tests that need runs with different ones build
    // the text themselves. The string gets plain pointers to the undo manager and the client, both
    // of which are fixture members and outlive the local strings of a test.
    Ref<TQString> model(const QString& characters, Ref<const Dictionary> attributes = {}) {
        auto string = makeRef<TQString>(text(characters, attributes), undo.get(), true, false);
        string->registerClient(&client);
        return string;
    }
    // Runs after the test body and before the members are destroyed, so the recorded edits are
    // dropped while the manager and the client still exist.
    void TearDown() override { undo->reset(); }

    Recorder client;
    std::unique_ptr<TQUndoManager> undo = std::make_unique<TQUndoManager>(nullptr, false);
    Ref<const TQChangeAuthor> ann = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    Ref<const TQChangeAuthor> bob = makeRef<TQChangeAuthor>(QStringLiteral("Bob"), nullptr, 2, true);
};

// ---- Tracked insertion and removal

TEST_F(StringEditing, TypingOneCharacterAtATimeGivesOneInsertion) {
    const auto s = model(QStringLiteral("ab") + kEOT);
    // Each x goes in right after the one before, at 1, 2 and 3. The record at the insertion point
    // is by the same author, so it is extended and all three offsets share one object; the b, now
    // at 4, has none.
    for (std::uint64_t i = 0; i < 3; ++i)
        s->insertAttributedCharactersOffset(*text(QStringLiteral("x")), 1 + i, {.changeAuthor = ann});
    EXPECT_EQ(s->getString(), QStringLiteral("axxxb") + kEOT);
    const auto* record = recordAt(*s, 1, kCharacterInsertionKey);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type(), TQCharacterInsertion);
    EXPECT_EQ(recordAt(*s, 2, kCharacterInsertionKey), record);
    EXPECT_EQ(recordAt(*s, 3, kCharacterInsertionKey), record);
    EXPECT_FALSE(recordAt(*s, 4, kCharacterInsertionKey));

    // Inserted text brings no tracked changes of its own.
    const auto bobs = makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, false, bob, 1.0);
    s->insertAttributedCharactersOffset(*text(QStringLiteral("y"), attrs({{kCharacterDeletionKey, bobs}})), 0,
                                        {.changeAuthor = ann});
    EXPECT_FALSE(recordAt(*s, 0, kCharacterDeletionKey));
    EXPECT_EQ(recordAt(*s, 0, kCharacterInsertionKey)->author().get(), ann.get());

    // An insertion after a replace insertion takes the replace record.
    const auto t = model(QStringLiteral("ab") + kEOT);
    t->insertAttributedCharactersOffset(*text(QStringLiteral("r")), 1, {.changeAuthor = ann, .isReplace = true});
    // This call does not ask for a replace, yet it joins the replace record of the r before it, as
    // the same object.
    t->insertAttributedCharactersOffset(*text(QStringLiteral("s")), 2, {.changeAuthor = ann});
    const auto* replace = recordAt(*t, 1, kCharacterInsertionKey);
    ASSERT_TRUE(replace && replace->isReplace());
    EXPECT_EQ(recordAt(*t, 2, kCharacterInsertionKey), replace);
}

TEST_F(StringEditing, TrackedDeletionByWhoseTextItIs) {
    const auto s = model(QStringLiteral("abc") + kEOT);
    s->insertAttributedCharactersOffset(*text(QStringLiteral("own")), 1, {.changeAuthor = ann});
    s->insertAttributedCharactersOffset(*text(QStringLiteral("his")), 4, {.changeAuthor = bob});
    ASSERT_EQ(s->getString(), QStringLiteral("aownhisbc") + kEOT);

    // Ann removes text that she inserted herself, so it really goes, and the returned range has
    // length 0 at the place where it was.
    Range result = s->removeCharactersInRange(MakeRange(1, 3), ann);
    EXPECT_EQ(s->getString(), QStringLiteral("ahisbc") + kEOT) << "the own insertion goes without a trace";
    EXPECT_EQ(result.location, 1u);
    EXPECT_EQ(result.length, 0u);

    // The same range now covers "his", inserted by Bob. The characters stay and get a deletion
    // record beside their insertion record, and the returned range keeps its length of 3.
    result = s->removeCharactersInRange(MakeRange(1, 3), ann);
    EXPECT_EQ(result.length, 3u);
    const Ref<const TQCharacterInsertionDeletion> deletion(recordAt(*s, 1, kCharacterDeletionKey));
    ASSERT_TRUE(deletion);
    EXPECT_EQ(deletion->author().get(), ann.get());
    EXPECT_TRUE(recordAt(*s, 1, kCharacterInsertionKey)) << "another author's insertion is marked deleted";
}

TEST_F(StringEditing, DeletingDeletedText) {
    const auto s = model(QStringLiteral("abcd") + kEOT);
    s->removeCharactersInRange(MakeRange(1, 2), ann);
    // Held in a Ref, since the edits below may take this record out of the string and it is
    // compared with later ones.
    const Ref<const TQCharacterInsertionDeletion> deletion(recordAt(*s, 1, kCharacterDeletionKey));
    ASSERT_TRUE(deletion);
    s->removeCharactersInRange(MakeRange(1, 2), bob);
    EXPECT_EQ(recordAt(*s, 1, kCharacterDeletionKey), deletion.get()) << "another author's deletion stays";
    // Lets the clock move on. The check below asks for a strictly later time, which two deletions
    // within one clock tick would fail.
    QThread::msleep(2);
    s->removeCharactersInRange(MakeRange(1, 2), ann);
    // The later time belongs to another record object; the old one, still held above, keeps its
    // own time for the comparison.
    const auto* restamped = recordAt(*s, 2, kCharacterDeletionKey);
    ASSERT_TRUE(restamped);
    EXPECT_GT(restamped->timeStamp(), deletion->timeStamp()) << "the author's own is restamped";
    EXPECT_EQ(s->getString(), QStringLiteral("abcd") + kEOT);
}

TEST_F(StringEditing, HiddenDeletionsMergeIntoOnePackedCharacter) {
    const auto s = model(QStringLiteral("abcdef") + kEOT);
    // The characters b, c and d leave the text and one packed character takes their place, so the
    // returned range is location 1 with length 1.
    Range result = s->removeCharactersInRange(MakeRange(1, 3), {.changeAuthor = ann, .hideDeletions = true});
    // Ends the undo group, so that each removal can be undone separately by the two calls further
    // down.
    undo->closeAllOpenGroups();
    EXPECT_EQ(s->getString(),
              QStringLiteral("a") + QChar(TQPackedInsertionDeletionCharacter) + QStringLiteral("ef") + kEOT);
    EXPECT_EQ(result.location, 1u);
    EXPECT_EQ(result.length, 1u);
    // Offset 2 is now the e, right after the packed character. It is added to the contents already
    // packed, so the returned range points at 1, before the location that was passed in.
    result = s->removeCharactersInRange(MakeRange(2, 1), {.changeAuthor = ann, .hideDeletions = true});
    undo->closeAllOpenGroups();
    EXPECT_EQ(s->getString(),
              QStringLiteral("a") + QChar(TQPackedInsertionDeletionCharacter) + QStringLiteral("f") + kEOT);
    EXPECT_EQ(result.location, 1u);
    EXPECT_EQ(result.length, 1u);
    const auto* packed = recordAt(*s, 1, kCharacterDeletionKey);
    ASSERT_TRUE(packed && packed->isHidden() && packed->contents());
    // The removed text is kept in its order within the record: bcd from the first removal, then e.
    EXPECT_EQ(packed->contents()->string(), QStringLiteral("bcde"));

    undo->undo();
    EXPECT_EQ(s->getString(),
              QStringLiteral("a") + QChar(TQPackedInsertionDeletionCharacter) + QStringLiteral("ef") + kEOT);
    undo->undo();
    EXPECT_EQ(s->getString(), QStringLiteral("abcdef") + kEOT);
}

TEST_F(StringEditing, AReplaceDeletionNeverMerges) {
    const auto s = model(QStringLiteral("abcd") + kEOT);
    s->removeCharactersInRange(MakeRange(1, 1), ann);
    // Same author and adjacent text would normally share one record; the replace flag alone keeps
    // this deletion apart from the one at 1.
    s->removeCharactersInRange(MakeRange(2, 1), {.changeAuthor = ann, .isReplace = true});
    const auto* first = recordAt(*s, 1, kCharacterDeletionKey);
    const auto* second = recordAt(*s, 2, kCharacterDeletionKey);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->isReplace());
    // The new deletion lies before the existing one, so merging works towards the text that
    // follows as well.
    s->removeCharactersInRange(MakeRange(0, 1), ann);
    EXPECT_EQ(recordAt(*s, 0, kCharacterDeletionKey), recordAt(*s, 1, kCharacterDeletionKey))
        << "plain deletions of one author merge";
    EXPECT_TRUE(recordAt(*s, 2, kCharacterDeletionKey)->isReplace()) << "the replace deletion stays apart";
}

// ---- Attribute application

TEST_F(StringEditing, NoLineDropsTheLineStrokeTrackedWithAnAuthor) {
    const auto s = model(QStringLiteral("ab") + kEOT, attrs({{kCharacterLineStrokeTypeKey, box("dotted")},
                                                             {kCharacterLineStrokeColorKey, box("red")},
                                                             {kCharacterLineStrokeWeightKey, box("2")}}));
    // The type key itself stays with its new value, while the three stroke keys leave the run in
    // the same edit.
    s->applyCharacterAttribute(kCharacterLineTypeKey, ObjectRef(TQLineType::lineTypeWithValue(0)), MakeRange(0, 2),
                               nullptr, false, ann);
    const auto run = s->attributesAtIndex(0);
    EXPECT_TRUE(run->containsKey(kCharacterLineTypeKey));
    EXPECT_FALSE(run->containsKey(kCharacterLineStrokeTypeKey));
    EXPECT_FALSE(run->containsKey(kCharacterLineStrokeColorKey));
    EXPECT_FALSE(run->containsKey(kCharacterLineStrokeWeightKey));
    // The change record holds the attributes from before the edit, so the dropped stroke colour
    // can still be found there.
    const auto* record = run->valueForKey<TQCharacterAttributesChange>(kCharacterAttributesChange);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->originalAttributes()->containsKey(kCharacterLineStrokeColorKey));
    // One undo brings the dropped stroke keys back together with the old line type.
    undo->undo();
    EXPECT_TRUE(s->attributesAtIndex(0)->containsKey(kCharacterLineStrokeColorKey));
}

TEST_F(StringEditing, SectionDamageIsCosmeticOnlyForCosmeticKeys) {
    struct Case {
        const QString* key;
        bool cosmetic;
    };
    for (const Case& c : {Case{&kColumnGutterLineColorOverride, true}, Case{&kColumnCountOverride, false}}) {
        const auto s = model(QStringLiteral("ab") + kEOT);
        // Cleared after the string is set up, so that the single report expected below is the one
        // of the attribute change.
        client.seen.clear();
        s->applySectionAttribute(*c.key, box("2"), MakeRange(0, 1), nullptr);
        ASSERT_EQ(client.seen.size(), 1u);
        EXPECT_EQ(client.seen[0].cosmetic, c.cosmetic) << c.key->toStdString();
        // The range covers offset 0 alone, but a section attribute spreads over its section, here
        // up to the end-of-text character at 2.
        EXPECT_TRUE(s->attributesAtIndex(2)->containsKey(*c.key)) << "the whole section";
        s->unregisterClient(&client);
    }
}

TEST_F(StringEditing, SectionStylesDropOverridesAndDeletedSectionsStay) {
    const auto style = box("section style");
    const QString sectionBreak = QString(QChar(TQSectionBreakCharacter));
    // Sections start at 0, 3 and 6; the breaks at 2 and 5 belong to the sections they end. All of
    // them begin with the same style and the same override.
    const auto s =
        model(QStringLiteral("ab") + sectionBreak + QStringLiteral("cd") + sectionBreak + QStringLiteral("ef") + kEOT,
              attrs({{kSectionStyleKey, style}, {kColumnCountOverride, box("2")}}));
    // The style is the one already set, so dropping the override is the only effect of this call.
    s->applySectionAttribute(kSectionStyleKey, style, MakeRange(0, 1), nullptr);
    EXPECT_FALSE(s->attributesAtIndex(0)->containsKey(kColumnCountOverride));
    EXPECT_TRUE(s->attributesAtIndex(3)->containsKey(kColumnCountOverride)) << "only the section of the range";
    // Empties the undo stack, so that canUndo below answers for the next call alone.
    undo->reset();
    // Without overrides nothing changes and nothing is recorded.
    s->applySectionAttribute(kSectionStyleKey, style, MakeRange(0, 1), nullptr);
    EXPECT_FALSE(undo->undoManager()->canUndo());

    // A section that is deleted text in full is left alone by a tracked change.
    s->removeCharactersInRange(MakeRange(3, 3), ann);
    s->applySectionAttribute(kColumnCountOverride, box("3"), MakeRange(3, 1), ann);
    EXPECT_FALSE(s->attributesAtIndex(3)->containsKey(kSectionAttributesChange));
    s->applySectionAttribute(kColumnCountOverride, box("3"), MakeRange(0, 1), ann);
    EXPECT_TRUE(s->attributesAtIndex(0)->containsKey(kSectionAttributesChange));
}

TEST_F(StringEditing, LandscapeChangesThePageRangesNotInIt) {
    const auto portrait = TQPageMarginsAndOrientation::defaultMarginsAndOrientation();
    const auto landscape = portrait->marginsAndOrierntationBySettingLandscapeOrientation(true);
    const QString pageBreak = QString(QChar(TQPageStyleBreakCharacter));
    // Each page range starts on its own kind of page, so that the ranges stay apart.
    auto t = text(QStringLiteral("a") + pageBreak,
                  attrs({{kMarginsAndOrientationOverride, portrait}, {kPageRangeStartOn, box("1")}}));
    append(*t, QStringLiteral("b") + pageBreak,
           attrs({{kMarginsAndOrientationOverride, landscape}, {kPageRangeStartOn, box("2")}}));
    append(*t, QStringLiteral("c") + kEOT,
           attrs({{kMarginsAndOrientationOverride, portrait}, {kPageRangeStartOn, box("3")}}));
    // Built directly rather than through the fixture helper, because each page range needs
    // attributes of its own.
    const auto s = makeRef<TQString>(t, undo.get(), true, false);
    s->applyPageOrientation(true, nullptr);
    for (std::uint64_t i : {0u, 2u, 4u}) {
        const auto* margins =
            s->attributesAtIndex(i)->valueForKey<TQPageMarginsAndOrientation>(kMarginsAndOrientationOverride);
        ASSERT_TRUE(margins);
        EXPECT_TRUE(margins->landscapeOrientation()) << i;
    }
    // Compares the objects, not their values: a range that already has the orientation keeps its
    // margins object instead of getting an equal copy.
    EXPECT_EQ(s->attributesAtIndex(2)->rawObjectForKey(kMarginsAndOrientationOverride), landscape.get());
}

TEST_F(StringEditing, AParagraphStyleReplacesTheParagraphOverrides) {
    const auto associated = makeRef<TQCharacterStyle>();
    const auto kept = makeRef<TQCharacterStyle>();
    const auto style = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    // The style holds its character style wrapped in a TQOptional, but the run ends up with the
    // character style itself.
    style->setAttributeForKey(makeRef<TQOptional>(associated), xml_x_associated_character_style);
    // In both rounds the alignment override has to go. The flag decides about the character style:
    // true puts in the associated one, false leaves the one the text had.
    for (const bool applyAssociated : {true, false}) {
        const auto s =
            model(QStringLiteral("ab\r") + kEOT, attrs({{xml_alignment, box("centre")}, {kCharacterStyleKey, kept}}));
        s->applyParagraphAttribute(xml_paragraph_style, style, MakeRange(0, 3), nullptr, applyAssociated, false,
                                   nullptr);
        const auto run = s->attributesAtIndex(0);
        EXPECT_EQ(run->rawObjectForKey(xml_paragraph_style), style.get());
        EXPECT_FALSE(run->containsKey(xml_alignment)) << applyAssociated;
        EXPECT_EQ(run->rawObjectForKey(kCharacterStyleKey), applyAssociated ? associated.get() : kept.get());
    }
}

TEST_F(StringEditing, TypingAttributesOfAnEmptyParagraph) {
    // Offsets: the text at 0 and 1, its break at 2, an empty paragraph with just its break at 3,
    // and an empty last paragraph with just the end-of-text character at 4.
    const auto s = model(QStringLiteral("ab\r\r") + kEOT);
    const auto typing = attrs({{kCharacterColorKey, box("red")}});
    s->applyCharacterAttributesOnEmptyParagraphAtOffset(*typing, 4);
    EXPECT_TRUE(s->attributesAtIndex(4)->containsKey(kCharacterColorKey));
    s->applyCharacterAttributesOnEmptyParagraphAtOffset(*typing, 3);
    EXPECT_TRUE(s->attributesAtIndex(3)->containsKey(kCharacterColorKey));
    // Created here so that it captures the one rejected call. Offset 0 lies in a paragraph with
    // text, which is left unchanged and logged.
    const LogCapture log;
    s->applyCharacterAttributesOnEmptyParagraphAtOffset(*typing, 0);
    EXPECT_FALSE(s->attributesAtIndex(0)->containsKey(kCharacterColorKey));
    EXPECT_EQ(log.messages().filter(QStringLiteral("paragraph not empty")).size(), 1);
}

// ---- Lists and comments

TEST_F(StringEditing, AListStyleOverTheEndChangesTheTextBeforeIt) {
    const auto style = TQListStyle::defaultListStyle();
    const auto s = model(QStringLiteral("ab") + kEOT);
    s->setListStyle(style, MakeRange(0, 3), nullptr);
    EXPECT_EQ(s->attributesAtIndex(0)->rawObjectForKey(kListStyleKey), style.get());
    EXPECT_EQ(s->attributesAtIndex(2)->rawObjectForKey(kListStyleKey), style.get()) << "the end of text follows";

    // The end-of-text character alone, in a list of its own.
    const auto t = model(QStringLiteral("ab\r"));
    // Appended to the attributed string behind the model, since the helper would give the
    // end-of-text character the same attributes as the text.
    append(t->skankyGetMutableAttributedString(), kEOT,
           attrs({{kListStyleKey, style}, {kListLevel, ObjectRef(TQListLevel::lowestLevel())}}));
    // The range holds nothing but the end-of-text character at 3, so the value is set there and
    // must not spread back to the text before it.
    t->setListAttribute(Number::withInt(5), kListStartAt_1, MakeRange(3, 1), nullptr);
    EXPECT_TRUE(t->attributesAtIndex(3)->containsKey(kListStartAt_1));
    EXPECT_FALSE(t->attributesAtIndex(0)->containsKey(kListStartAt_1));
}

TEST_F(StringEditing, UndoingCommentEditsRestoresEachRunsVersion) {
    const auto first = makeAnnotation(7, text(QStringLiteral("first")));
    const auto other = makeAnnotation(8, text(QStringLiteral("other")));
    const auto s = model(QStringLiteral("abcd") + kEOT);
    // Comment 8 covers offsets 0 and 1, comment 7 covers 1 and 2. So offset 1 holds both, offset 3
    // none, and each run has a different set.
    s->addAnnotationToRange(other, MakeRange(0, 2));
    s->addAnnotationToRange(first, MakeRange(1, 2));
    // Without this the undo below could take the added comments away along with the edit.
    undo->closeAllOpenGroups();
    // Reads the set afresh on each call, because the edits and undos between the checks change it.
    // It is null where a run has no comments, so the checks at 3 look for the key instead.
    const auto setAt = [&](std::uint64_t i) { return s->attributesAtIndex(i)->valueForKey<Set>(kAnnotationsKey); };
    ASSERT_TRUE(setAt(1));
    EXPECT_EQ(setAt(1)->count(), 2u);
    EXPECT_EQ(setAt(2)->count(), 1u);

    const auto edited = makeAnnotation(7, text(QStringLiteral("edited")));
    // The range is wider than the comment. Runs that hold a comment with ID 7 get the new version,
    // and the others must not gain it.
    s->applyAnnotationToRange(edited, MakeRange(0, 4));
    undo->closeAllOpenGroups();
    EXPECT_EQ(annotationWithID(*setAt(2), 7).get(), edited.get());
    EXPECT_FALSE(annotationWithID(*setAt(0), 7)) << "only the runs the comment covers";
    undo->undo();
    EXPECT_EQ(annotationWithID(*setAt(1), 7).get(), first.get());
    EXPECT_EQ(annotationWithID(*setAt(2), 7).get(), first.get());
    EXPECT_FALSE(s->attributesAtIndex(3)->containsKey(kAnnotationsKey));

    s->removeAnnotationFromRange(first, MakeRange(0, 4));
    undo->closeAllOpenGroups();
    // Comment 7 was the last one at this offset, so the key is removed and no empty set stays
    // behind.
    EXPECT_FALSE(s->attributesAtIndex(2)->containsKey(kAnnotationsKey));
    undo->undo();
    EXPECT_EQ(annotationWithID(*setAt(2), 7).get(), first.get());
    EXPECT_FALSE(annotationWithID(*setAt(0), 7)) << "put back only where it was";
    EXPECT_FALSE(s->attributesAtIndex(3)->containsKey(kAnnotationsKey));
}

}  // namespace

}  // namespace kavrit
