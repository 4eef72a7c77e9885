/*
 * Checks the string model against short texts whose offsets can be counted by hand. Most tests
 * build an attributed string, hand it to a TQString through the fixture's model(), edit it and
 * compare the text, the attributes and the damage that reached the fixture's Recorder. The
 * Recorder and the undo manager belong to the fixture, so a test that loops over cases clears the
 * one or resets the other between them. An edit publishes once its outermost bracket is closed,
 * which is why the number of notices is checked as well as their content. The end-of-text
 * character counts as one in lengths and ranges.
 */
#include "model/strings/TQString.h"

#include "model/strings/TQSABounderies.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQTable.h"

#include "model/styles/TQNoteEnums.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kavrit {

using namespace modelstring_test;

namespace {

ObjectRef value(const char* s) { return String::with(QString::fromUtf8(s)); }

Ref<const Dictionary> with(std::initializer_list<Dictionary::Entry> entries) { return attrs(entries); }

// Gives "-" when the lookup finds no string under the key, so a missing attribute shows up in a
// comparison instead of being dereferenced.
QString valueAt(const AttributedString& s, std::uint64_t i, const QString& key) {
    const auto* v = s.attributesAtIndex(i)->valueForKey<String>(key);
    return v ? v->string() : QStringLiteral("-");
}

// One letter (the value of key) per character.
QString values(const AttributedString& s, const QString& key) {
    QString out;
    // An absent value adds "-", so position i of the result still belongs to character i. That
    // holds only while the values are one letter long, as the styles and fonts compared through
    // this helper are.
    for (std::uint64_t i = 0; i < s.length(); ++i) out += valueAt(s, i, key);
    return out;
}

// Used in failure messages only. It prints start, end and delta and leaves out the fourth member
// of the damage.
std::string shown(TQTextModelDemage d) {
    return "(" + std::to_string(d.start) + ", " + std::to_string(d.end) + ", " + std::to_string(d.delta) + ")";
}

// Keeps the notices in the order of arrival. A client registered twice gets two entries for one
// edit, since nothing is merged here.
struct Recorder : TQStringClient {
    std::vector<TQTextModelDemage> seen;
    std::function<void()> onNotice;
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage demage) override {
        seen.push_back(demage);
        // Runs after the damage is stored, so a callback that unregisters this client still leaves
        // its own notice counted.
        if (onNotice) onNotice();
    }
};

class StringModel : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the tests share one
    // initialised character database.
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    // A string model over the text, told to the recorder.
    Ref<TQString> model(const Ref<AttributedString>& s, bool withUndo = false) {
        // The undo manager goes in as a bare pointer and stays owned by the fixture. Without
        // withUndo the string gets none, and the edits of that test cannot be undone through it.
        auto string = makeRef<TQString>(s, withUndo ? undo.get() : nullptr, true, false);
        string->registerClient(&client);
        return string;
    }
    // With no notice yet this is a default damage, not an error, so a test that must tell the two
    // apart has to look at the size of client.seen.
    TQTextModelDemage lastDemage() const { return client.seen.empty() ? TQTextModelDemage{} : client.seen.back(); }

    // Fixture members outlive the locals of a test body, so a recorder still registered when the
    // test ends remains valid until the string held there is gone.
    Recorder client;
    std::unique_ptr<TQUndoManager> undo = std::make_unique<TQUndoManager>(nullptr, false);
};

TEST_F(StringModel, NestedBracketsPublishOnceToEachClient) {
    const auto s = model(text(QStringLiteral("ab") + kEOT));
    Recorder second;
    s->registerClient(&second);
    s->startModification();
    // The level goes 1, 2, then 3 around the second insertion. Two ends bring it back to 1 with
    // nothing published, and the third closes the outermost bracket and sends one notice for both
    // edits.
    s->startModification();
    s->insertCharactersAtOffset(QStringLiteral("x"), 0);
    s->startModification();
    // Offset 3 is counted in the text as already edited: after the first insertion it reads "xab",
    // so the "y" lands just before the end-of-text character.
    s->insertCharactersAtOffset(QStringLiteral("y"), 3);
    s->endModification();
    s->endModification();
    EXPECT_TRUE(client.seen.empty());
    s->endModification();
    // ASSERT rather than EXPECT, because the next checks index seen[0] and must not run on an
    // empty vector.
    ASSERT_EQ(client.seen.size(), 1u);
    ASSERT_EQ(second.seen.size(), 1u);
    EXPECT_TRUE(TQTextModelDemagesEqual(client.seen[0], second.seen[0]));
    // The two single-letter insertions are merged into one damage, so the deltas add up: 1 + 1 =
    // 2.
    EXPECT_EQ(client.seen[0].delta, 2);

    // A bracket in which nothing changed publishes nothing.
    s->startModification();
    s->endModification();
    EXPECT_EQ(client.seen.size(), 1u);
}

TEST_F(StringModel, AnEndWithoutAStartIsLoggedAndTheLevelStaysAtZero) {
    // Must exist before the stray end is made, so that its message is caught.
    const LogCapture log;
    const auto s = model(text(QStringLiteral("ab") + kEOT));
    s->endModification();
    EXPECT_EQ(s->modificationNestingLevel(), 0);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Ilegal modification nesting")});
    // An insertion outside a bracket has to publish at once, which would show if the stray end had
    // left the model in a state that holds damage back.
    s->insertCharactersAtOffset(QStringLiteral("x"), 0);
    EXPECT_EQ(client.seen.size(), 1u);  // damage is still published
}

TEST_F(StringModel, ClientsMayUnregisterWhileTheyAreTold) {
    const auto s = model(text(QStringLiteral("ab") + kEOT));
    Recorder later, twice;
    s->registerClient(&later);
    s->registerClient(&twice);
    // The same client is registered a second time on purpose: registrations are counted, not
    // merged.
    s->registerClient(&twice);
    // Clients are told in the order of registration, so this runs before "later" has had its turn.
    // The model must then skip "later" although it was registered when the round began, and still
    // reach "twice".
    client.onNotice = [&] {
        s->unregisterClient(&client);
        s->unregisterClient(&later);
    };
    s->insertCharactersAtOffset(QStringLiteral("x"), 0);
    EXPECT_EQ(client.seen.size(), 1u);
    EXPECT_TRUE(later.seen.empty());
    EXPECT_EQ(twice.seen.size(), 2u);
    // Takes away one of the two registrations. The next insertion therefore adds one notice, from
    // 2 to 3, where the first insertion had added two.
    s->unregisterClient(&twice);
    s->insertCharactersAtOffset(QStringLiteral("y"), 0);
    EXPECT_EQ(client.seen.size(), 1u);
    EXPECT_EQ(twice.seen.size(), 3u);

    // The flush notice goes through its own round of calls, so removal during that round is
    // checked separately. Damage notices are ignored here and only flushes are counted.
    struct Flushed : TQStringClient {
        int flushes = 0;
        std::function<void()> onFlush;
        void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override {}
        void tqStringClientflushChangesWithoutUndo(TQString&) override {
            ++flushes;
            if (onFlush) onFlush();
        }
    } first, next;
    s->registerClient(&first);
    s->registerClient(&next);
    // "first" is told before "next", so "next" is removed while it is still waiting and must end
    // with a count of 0.
    first.onFlush = [&] { s->unregisterClient(&next); };
    s->flushChangesWithoutUndo();
    EXPECT_EQ(first.flushes, 1);
    EXPECT_EQ(next.flushes, 0);
}

// Start and end are offsets in the text before the edit, and delta is the change of length. Each
// edit must give exactly one notice, even the one for an empty range.
TEST_F(StringModel, DamageOfInsertionsAndRemovals) {
    struct Case {
        const char* name;
        std::function<void(TQString&)> edit;
        TQTextModelDemage expected;
    };
    // "ab\r" "cd\r" "ef" and the end of text.
    const QString plain = QStringLiteral("ab\rcd\ref") + kEOT;
    // The old offsets are 0 to 2 for "ab" and its break, 3 to 5 for "cd" and its break, 6 and 7
    // for "ef" and 8 for the end. Typing at 7 damages the last paragraph, 6 to 9. Typing a
    // complete paragraph at 3 damages no old character, so start equals end. Removing 3 to 5
    // reaches 7, which takes in the first character of the paragraph that moves up. Rendering of 1
    // to 4 touches two paragraphs and widens to 0 to 6.
    const Case cases[] = {
        {"three letters and a break at a paragraph start",
         [](TQString& s) { s.insertCharactersAtOffset(QStringLiteral("xyz\r"), 3); },
         {3, 3, 4, false}},
        {"three letters inside the last paragraph",
         [](TQString& s) { s.insertCharactersAtOffset(QStringLiteral("xyz"), 7); },
         {6, 9, 3, false}},
        {"three letters inside the first paragraph",
         [](TQString& s) { s.insertCharactersAtOffset(QStringLiteral("xyz"), 1); },
         {0, 3, 3, false}},
        {"a whole paragraph removed, with the one that joins it",
         [](TQString& s) { s.removeCharactersInRange(MakeRange(3, 3)); },
         {3, 7, -3, false}},
        {"rendering of the paragraphs of a range",
         [](TQString& s) { s.demageRenderingAtRange(MakeRange(1, 3)); },
         {0, 6, 0, false}},
        {"rendering of an empty range",
         [](TQString& s) { s.demageRenderingAtRange(MakeRange(4, 0)); },
         {0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the cases, so without this the size check would fail from the
        // second case on.
        client.seen.clear();
        const auto s = model(text(plain));
        c.edit(*s);
        ASSERT_EQ(client.seen.size(), 1u) << c.name;
        EXPECT_TRUE(TQTextModelDemagesEqual(client.seen[0], c.expected)) << c.name << ": " << shown(client.seen[0]);
        s->unregisterClient(&client);
    }
}

// A changed note damages the line that lays it out: its reference's, or the row's for a note in a
// cell (of a nested table too); an endnote the end of the text, where endnotes are laid out; a note
// this text does not hold every line.
TEST_F(StringModel, DamageOfAChangedNote) {
    // Makes a stream whose notes are laid out at the given position. The position is passed as an
    // override in the dictionary, and each stream gets an identification of its own.
    const auto streamAt = [](const TQNotePosition* position) {
        const Dictionary placed{{kNotePositionOverride, ObjectRef(position)}};
        return makeRef<TQNoteStream>(QStringLiteral("notes"), TQNoteStream::uniqueIdentification(), &placed, QString(),
                                     1);
    };
    const auto footnotes = streamAt(TQNotePosition::bottomOfPage());
    const auto afterText = streamAt(TQNotePosition::afterText());
    const auto endnotes = streamAt(TQNotePosition::endOfText());
    const auto note = [](const Ref<TQNoteStream>& stream) {
        return makeRef<TQNote>(*AttributedString::make(QStringLiteral("n") + kEOT), stream);
    };
    // Adds the note character with the note as its attribute, and no end of text. Callers append
    // that themselves once the string is complete.
    const auto withNote = [](const QString& before, const Ref<const TQNote>& n) {
        auto s = AttributedString::make(before);
        append(*s, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, n}}));
        return s;
    };
    // Appends to the string it is given and returns the same reference, so the caller's string
    // grows too.
    const auto withTable = [](Ref<AttributedString> s, std::vector<Ref<const TQTableCell>> cells) {
        append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, makeRef<FakeTable>(std::move(cells))}}));
        return s;
    };
    // The notes in the text, in the cell and elsewhere share one stream. Their different damage
    // can therefore come only from where the reference stands, not from the stream.
    const Ref<const TQNote> inText = note(footnotes), inCell = note(footnotes), inNested = note(afterText),
                            endnote = note(endnotes), endnoteInCell = note(endnotes), elsewhere = note(footnotes);
    // 0 'a', 1 note, 2 endnote, 3 table (a cell "x" and a note; a cell "y", a note after the text
    // and a table whose cell holds an endnote), 4 'b', 5 end of text.
    auto nested =
        withTable(withNote(QStringLiteral("y"), inNested), {makeRef<FakeCell>(withNote(QString(), endnoteInCell))});
    // Contents are built from the inside out: the nested text is completed before the outer table
    // takes it as a cell.
    append(*nested, kEOT);
    auto firstCell = withNote(QStringLiteral("x"), inCell);
    append(*firstCell, kEOT);
    auto s = withNote(QStringLiteral("a"), inText);
    append(*s, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, endnote}}));
    s = withTable(s, {makeRef<FakeCell>(firstCell), makeRef<FakeCell>(nested, TQGridRectMake(1, 0, 1, 1))});
    append(*s, QStringLiteral("b") + kEOT);
    struct Case {
        const char* name;
        const TQNote* note;
        TQTextModelDemage expected;
    };
    // A damaged character at offset n gives {n, n + 1}. The footnote at 1 gives 1 to 2, and a note
    // in a cell gives 3 to 4, the outer table's character, however deep its own table is. Both
    // endnotes give 5 to 6, although one reference is at 2 and the other lies in the nested table.
    // Delta is 0 because no text changes.
    const Case cases[] = {
        {"a footnote of the text", inText.get(), {1, 2, 0, false}},
        {"a footnote in a cell", inCell.get(), {3, 4, 0, false}},
        {"a note after the text in a nested table's cell", inNested.get(), {3, 4, 0, false}},
        {"an endnote of the text", endnote.get(), {5, 6, 0, false}},
        {"an endnote in a cell", endnoteInCell.get(), {5, 6, 0, false}},
        {"a note elsewhere", elsewhere.get(), {0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        client.seen.clear();
        const auto string = model(s);
        string->noteChanged(c.note);
        ASSERT_EQ(client.seen.size(), 1u) << c.name;
        EXPECT_TRUE(TQTextModelDemagesEqual(client.seen[0], c.expected)) << c.name << ": " << shown(client.seen[0]);
        string->unregisterClient(&client);
    }
}

// Runs each edit once forward, once back and once forward again, and compares attributes as well
// as text. The original has two paragraph styles, so an undo that restored only the letters would
// fail: the removal case joins both paragraphs.
TEST_F(StringModel, UndoAndRedoOfEachPrimitive) {
    const auto bold = value("bold");
    struct Case {
        const char* name;
        std::function<void(TQString&)> edit;
        QString edited;
    };
    // The last two edits change attributes only, so their expected text equals the original.
    const Case cases[] = {
        {"insertion",
         [&](TQString& s) {
             s.insertAttributedCharactersOffset(*text(QStringLiteral("xy"), with({{kCharacterMainFontKey, bold}})), 1);
         },
         QStringLiteral("axyb\rc") + kEOT},
        {"removal", [](TQString& s) { s.removeCharactersInRange(MakeRange(1, 2)); }, QStringLiteral("ac") + kEOT},
        {"whole text", [](TQString& s) { s.setStringWithUndo(*text(QStringLiteral("new") + kEOT)); },
         QStringLiteral("new") + kEOT},
        {"raw replacement",
         [](TQString& s) { s.rawInsertAttributedCharactersRange(*text(QStringLiteral("Z")), MakeRange(0, 2)); },
         QStringLiteral("Z\rc") + kEOT},
        {"end-of-text character",
         [&](TQString& s) {
             // The empty range at 4 sits on the end-of-text character, the one place where an
             // empty range stands for that character. The copy is therefore one character long and
             // takes the attribute at 0.
             const auto copy = s.copyEffectedRangeForRange(MakeRange(4, 0));
             copy->addAttributeValueRange(kCharacterMainFontKey, bold, MakeRange(0, 1));
             s.applyEffectedRangeForRangeForceEOTDemage(*copy, MakeRange(4, 0), false);
         },
         QStringLiteral("ab\rc") + kEOT},
        {"shallow attribute",
         [&](TQString& s) { s.applyAttributeShallowValueRange(kCharacterMainFontKey, bold, MakeRange(0, 2)); },
         QStringLiteral("ab\rc") + kEOT},
    };
    for (const Case& c : cases) {
        auto original = text(QStringLiteral("ab\r"), with({{xml_paragraph_style, value("A")}}));
        append(*original, QStringLiteral("c") + kEOT, with({{xml_paragraph_style, value("B")}}));
        // The model gets a copy, so the edits cannot reach the original that the undo is compared
        // with.
        const auto s = model(makeRef<AttributedString>(*original), true);
        c.edit(*s);
        // A snapshot taken before the undo. The model's own string changes with undo and redo, so
        // it could not serve as the expected result of the redo.
        const auto edited = makeRef<AttributedString>(s->attributedString());
        EXPECT_EQ(edited->string(), c.edited) << c.name;
        // Proves that the edit did something. Without it an attribute edit that had no effect
        // would pass, since its text stays the same and undo would have nothing to restore.
        EXPECT_FALSE(edited->isEqualToAttributedString(*original)) << c.name;
        undo->undo();
        EXPECT_TRUE(s->attributedString().isEqualToAttributedString(*original))
            << c.name << ": " << s->attributedString().description().toStdString();
        undo->redo();
        EXPECT_TRUE(s->attributedString().isEqualToAttributedString(*edited))
            << c.name << ": " << s->attributedString().description().toStdString();
        // The manager is shared by the cases and this string ends with the iteration, so its
        // actions must not be left for the next case.
        undo->reset();
        s->unregisterClient(&client);
    }
}

// Undo and redo must tell clients as a direct edit does. For the undo only the sign of the delta
// is checked, while the redo must report the 3 characters again.
TEST_F(StringModel, UndoingAnInsertionPublishesItsRemoval) {
    const auto s = model(text(QStringLiteral("ab") + kEOT), true);
    s->insertCharactersAtOffset(QStringLiteral("xyz"), 1);
    undo->undo();
    EXPECT_EQ(s->getString(), QStringLiteral("ab") + kEOT);
    EXPECT_LT(lastDemage().delta, 0);
    undo->redo();
    EXPECT_EQ(s->getString(), QStringLiteral("axyzb") + kEOT);
    EXPECT_EQ(lastDemage().delta, 3);
}

TEST_F(StringModel, UndoActionsDoNothingOnceTheirStringIsGone) {
    auto s = model(text(QStringLiteral("ab") + kEOT), true);
    s->insertCharactersAtOffset(QStringLiteral("x"), 0);
    // The count stays at the one notice of the insertion from here on.
    s->unregisterClient(&client);
    // Drops the test's reference while the undo manager still holds the insertion's action. The
    // undo and redo that follow must cope with a string that no longer exists.
    s.reset();
    undo->undo();
    undo->redo();
    EXPECT_TRUE(client.seen.size() == 1u);
}

TEST_F(StringModel, JoiningParagraphsKeepsTheFirstStyle) {
    auto s = text(QStringLiteral("ab\r"), with({{xml_paragraph_style, value("A")}}));
    append(*s, QStringLiteral("cd") + kEOT, with({{xml_paragraph_style, value("B")}}));
    const auto string = model(s);
    // Removes only the break at 2. The returned range is empty and stands where the removed text
    // began, which is where a caret would go.
    EXPECT_EQ(string->removeCharactersInRange(MakeRange(2, 1)), MakeRange(2, 0));
    EXPECT_EQ(string->getString(), QStringLiteral("abcd") + kEOT);
    // The five letters stand for "abcd" and the end-of-text character, so the end also gives up
    // style B for the joined paragraph's A.
    EXPECT_EQ(values(string->attributedString(), xml_paragraph_style), QStringLiteral("AAAAA"));
}

TEST_F(StringModel, TheEndOfTextCharacterFollowsTheLastParagraph) {
    // An empty last paragraph: typing keeps the end-of-text character's own attributes and level.
    auto s = text(QStringLiteral("a\r"), with({{xml_paragraph_style, value("A")},
                                               {kListStyleKey, value("L1")},
                                               {kListLevel, value("1")},
                                               {kCharacterMainFontKey, value("f")}}));
    append(*s, kEOT,
           with({{xml_paragraph_style, value("B")},
                 {kListStyleKey, value("L2")},
                 {kListLevel, value("2")},
                 {kCharacterMainFontKey, value("g")}}));
    const auto string = model(s);
    string->insertCharactersAtOffset(QStringLiteral("x"), 2);
    // A live view of the model's string, not a snapshot: the checks after the later removal read
    // through this same reference.
    const auto& t = string->attributedString();
    // Index 2 is the new "x" and 3 the end-of-text character it pushed along. The typed letter
    // must take B, 2 and g from that character, not A, 1 and f from the paragraph before.
    for (std::uint64_t i : {2, 3}) {
        EXPECT_EQ(valueAt(t, i, xml_paragraph_style), QStringLiteral("B")) << i;
        EXPECT_EQ(valueAt(t, i, kListLevel), QStringLiteral("2")) << i;
        EXPECT_EQ(valueAt(t, i, kCharacterMainFontKey), QStringLiteral("g")) << i;
    }

    // Removing the last paragraph's text: the end-of-text character keeps its paragraph and level
    // and takes the list style of the paragraph before.
    string->removeCharactersInRange(MakeRange(2, 1));
    EXPECT_EQ(valueAt(t, 2, xml_paragraph_style), QStringLiteral("B"));
    EXPECT_EQ(valueAt(t, 2, kListLevel), QStringLiteral("2"));
    EXPECT_EQ(valueAt(t, 2, kListStyleKey), QStringLiteral("L1"));

    // After a last paragraph with text it takes the attributes of the character before it.
    const auto other = model(text(QStringLiteral("ab") + kEOT, with({{kCharacterMainFontKey, value("f")}})));
    other->insertAttributedCharactersOffset(*text(QStringLiteral("y"), with({{kCharacterMainFontKey, value("i")}})), 2);
    // Two letters for "ab", one for the inserted "y" and one for the end-of-text character, which
    // has changed from f to i.
    EXPECT_EQ(values(other->attributedString(), kCharacterMainFontKey), QStringLiteral("ffii"));
}

TEST_F(StringModel, RemovingEverythingButTheEndOfText) {
    const auto note = makeRef<FakeNote>(text(kEOT));
    auto s = text(QStringLiteral("ab"), with({{xml_paragraph_style, value("A")},
                                              {kInlineNoteKey, note},
                                              {kAnnotationsKey, makeRef<Set>(Set{makeAnnotation(3, text(kEOT))})}}));
    append(*s, QStringLiteral("\rc") + kEOT, with({{xml_paragraph_style, value("B")}}));
    const auto string = model(s);
    // The text is "ab", a break, "c" and the end, so this leaves only the last character.
    EXPECT_EQ(string->removeCharactersInRange(MakeRange(0, 4)), MakeRange(0, 0));
    ASSERT_EQ(string->length(), 1u);
    const auto attributes = string->attributesAtIndex(0);
    // The remaining character was in paragraph B but now ends the paragraph that began at 0, so it
    // takes style A. The note and the annotations belonged to the removed letters and must not
    // come along with that style.
    EXPECT_EQ(attributes->stringForKey(xml_paragraph_style), QStringLiteral("A"));
    EXPECT_FALSE(attributes->containsKey(kInlineNoteKey));
    EXPECT_FALSE(attributes->containsKey(kAnnotationsKey));

    // The whole content of a tagged last section goes with its tag.
    const auto tagged = with({{kSectionTagKey, String::with(TQBibliographySectionTag)}});
    auto sections = text(QStringLiteral("a") + QChar(TQSectionBreakCharacter));
    append(*sections, QStringLiteral("bib") + kEOT, tagged);
    const auto sectioned = model(sections);
    // Offsets 2 to 4 hold "bib", the section's whole content. The end-of-text character moves from
    // 5 to 2 and must lose the tag it carried.
    sectioned->removeCharactersInRange(MakeRange(2, 3));
    EXPECT_EQ(sectioned->getString(), QStringLiteral("a") + QChar(TQSectionBreakCharacter) + kEOT);
    EXPECT_FALSE(sectioned->attributedString().attributeAtIndex(kSectionTagKey, 2));
}

TEST_F(StringModel, PastingParagraphsWithTheirOwnStyles) {
    auto s = text(QStringLiteral("abcd") + kEOT, with({{xml_paragraph_style, value("T")}}));
    auto pasted = text(QStringLiteral("x\r"), with({{xml_paragraph_style, value("P")}}));
    append(*pasted, QStringLiteral("y"), with({{xml_paragraph_style, value("Q")}}));
    const auto string = model(s);
    string->insertAttributedCharactersOffset(*pasted, 2, {.respectRangingAttributes = true});
    EXPECT_EQ(string->getString(), QStringLiteral("abx\rycd") + kEOT);
    // The break splits the old paragraph. "abx" and its break keep T, as that paragraph began
    // before the insertion point, so P disappears. "y", "cd" and the end form the paragraph of the
    // last pasted piece and take Q.
    EXPECT_EQ(values(string->attributedString(), xml_paragraph_style), QStringLiteral("TTTTQQQQ"));

    // Without respect all of it takes the paragraph of the insertion point.
    const auto plain = model(text(QStringLiteral("abcd") + kEOT, with({{xml_paragraph_style, value("T")}})));
    plain->insertAttributedCharactersOffset(*pasted, 2);
    EXPECT_EQ(values(plain->attributedString(), xml_paragraph_style), QStringLiteral("TTTTTTTT"));
}

TEST_F(StringModel, APastedBibliographyLosesItsTagWhenTheDocumentHasOne) {
    const auto tagged = with({{kSectionTagKey, String::with(TQBibliographySectionTag)}});
    auto s = text(QStringLiteral("a") + QChar(TQSectionBreakCharacter));
    append(*s, QStringLiteral("b") + kEOT, tagged);
    auto pasted = text(QStringLiteral("c") + QChar(TQSectionBreakCharacter), tagged);
    const auto string = model(s);
    string->insertAttributedCharactersOffset(*pasted, 0, {.respectRangingAttributes = true});
    EXPECT_FALSE(string->attributedString().attributeAtIndex(kSectionTagKey, 0));
    // The pasted section comes first, so a search by tag would stop there if its tag had survived.
    // With two characters put in front, the document's own "b" and end-of-text character are at 4
    // and 5, hence the range (4, 2).
    EXPECT_EQ(rangeOfSectionWithTag(string->attributedString(), TQBibliographySectionTag), MakeRange(4, 2));
}

TEST_F(StringModel, PageRangesAndTheirFloatingElements) {
    const auto floaters = makeRef<FakeFloatingElements>();
    // Tells apart three states: -1 for no floating elements, 0 for the object the test made and 1
    // for a duplicate of it.
    const auto generation = [](const AttributedString& s, std::uint64_t i) {
        const auto* f = objectCast<const FakeFloatingElements>(s.attributeAtIndex(kFloatingElementsKey, i).get());
        return f ? f->generation : -1;
    };
    const QString pageBreak = QString(QChar(TQPageStyleBreakCharacter));

    // Inserted inside a page range, respect off: the part after the break starts a page range that
    // runs on into the rest of the old one, without floating elements.
    const auto inside = model(text(QStringLiteral("ab") + kEOT, with({{kFloatingElementsKey, floaters}})));
    inside->insertCharactersAtOffset(QStringLiteral("x") + pageBreak + QStringLiteral("y"), 1);
    const auto& t = inside->attributedString();
    EXPECT_EQ(t.string(), QStringLiteral("ax") + pageBreak + QStringLiteral("yb") + kEOT);
    // The break at 2 closes the old page range and belongs to it, so 0 to 2 keep the very object
    // they had, not a duplicate. The new range starts at 3.
    EXPECT_EQ(generation(t, 0), 0);
    EXPECT_EQ(generation(t, 2), 0);
    for (std::uint64_t i : {3, 4, 5}) EXPECT_EQ(generation(t, i), -1) << i;

    // At offset 0, page ranges that all end with a break: each keeps a duplicate of its floating
    // elements, and the page range after them loses its own.
    auto pasted = text(QStringLiteral("p") + pageBreak + QStringLiteral("q") + pageBreak,
                       with({{kFloatingElementsKey, floaters}}));
    const auto front = model(text(QStringLiteral("ab") + kEOT, with({{kFloatingElementsKey, floaters}})));
    front->insertAttributedCharactersOffset(*pasted, 0, {.respectRangingAttributes = true});
    const auto& f = front->attributedString();
    // Offsets 0 to 3 are the pasted "p", break, "q", break. "ab" and the end-of-text character
    // follow at 4 to 6.
    for (std::uint64_t i : {0, 1, 2, 3}) EXPECT_EQ(generation(f, i), 1) << i;
    for (std::uint64_t i : {4, 5, 6}) EXPECT_EQ(generation(f, i), -1) << i;
}

TEST_F(StringModel, WrappingAndDetaching) {
    const auto letters = text(QStringLiteral("abc"));
    const auto wrapped = TQString::byWrappingMutableAttributedString(letters, false);
    EXPECT_EQ(wrapped->getString(), QStringLiteral("abc") + kEOT);
    // The end-of-text character was added by the wrapping, so detaching takes it off again and the
    // caller gets back what it handed in. The model is empty afterwards.
    EXPECT_EQ(wrapped->detachMutableAttributedString()->string(), QStringLiteral("abc"));
    EXPECT_EQ(wrapped->length(), 0u);

    const auto ended = text(QStringLiteral("abc") + kEOT);
    const auto kept = TQString::byWrappingMutableAttributedString(ended, false);
    EXPECT_EQ(kept->length(), 4u);
    // Here the character was the caller's own, so it stays, and the very string that was wrapped
    // comes back.
    EXPECT_EQ(kept->detachMutableAttributedString(), ended);
    EXPECT_EQ(ended->length(), 4u);

    const auto copied = TQString::withTextString(*ended, nullptr, false, true);
    // Edits the model to show that withTextString works on a copy: the source keeps its length of
    // 4, unlike a wrapped string, which the model would share.
    copied->insertCharactersAtOffset(QStringLiteral("x"), 0);
    EXPECT_EQ(ended->length(), 4u);
    EXPECT_TRUE(copied->insideTable());
    EXPECT_EQ(copied->provideStringModelForObject(nullptr), copied.get());

    // A text without an end-of-text character keeps its last character.
    const auto bare = TQString::withInsideTable(true);
    bare->insertCharactersAtOffset(QStringLiteral("ab"), 0);
    // Offset 2 is the end of the text. With no end-of-text character to stay in front of, the
    // insertion goes after the last letter, and none is added.
    bare->insertCharactersAtOffset(QStringLiteral("c"), 2);
    EXPECT_EQ(bare->getString(), QStringLiteral("abc"));
}

TEST_F(StringModel, TheEditPathLogsAnEmptyRangeOffTheEnd) {
    const LogCapture log;
    const auto s = model(text(QStringLiteral("ab") + kEOT));
    // Offset 0 is not the end-of-text character, which is at 2. The call logs this and still
    // returns a lone end-of-text character, so a caller gets a usable string instead of an empty
    // one.
    EXPECT_EQ(s->copyEffectedRangeForRange(MakeRange(0, 0))->string(), kEOT);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("copyEffectedRangeForRange: zero range but not on EOT")});
}

}  // namespace

}  // namespace kavrit
