/*
 * Checks how cross-reference items are found in a document and how their identifiers, run lengths
 * and autotitle levels are kept up. A search returns a range, the part it lies in and the matching
 * place in the main text; feeding range and part back in yields the next item, which is how walk
 * lists them. The paste tests give ensureUniquenessInRange a fixed set of taken names and read the
 * new identifiers back. The remaining fixtures hook in predictable length calculations, so a
 * changed target or level gives a run length that can be worked out by hand.
 */
#include "model/strings/TQSAXRefAdditions.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQReference.h"

#include "model/styles/TQParagraphStyle.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

#include <set>

namespace kavrit {

using namespace modelstring_test;

namespace {

using Part = TQDocumentPart;

const Dictionary& none() { return *AttributedString::emptyAttributes(); }

Ref<const TQReferenceFormat> pageFormat() {
    static const auto format = TQReferenceFormat::referenceFormatWithElements(
        {TQReferenceFormatElement::pageNumberElement()}, QStringLiteral("Page"));
    return format;
}

// The length is the number of reference characters in the model string, so a reference of length 3
// takes three offsets, all belonging to one item.
Ref<const TQReference> reference(const char* uniqueID, const char* target, std::uint64_t length) {
    return TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(QString::fromUtf8(target), pageFormat(),
                                                                             QString::fromUtf8(uniqueID), length);
}

void appendReference(AttributedString& s, const char* uniqueID, const char* target, std::uint64_t length) {
    s.appendAttributedString(*reference(uniqueID, target, length)->modelString(none()));
}

void appendBookmark(AttributedString& s, const char* name) {
    s.appendAttributedString(*TQBookmark::bookmarkWithTargetID(QString::fromUtf8(name))->modelString(none()));
}

void appendNote(AttributedString& s, const Ref<const TQNote>& note) {
    // A note takes one character in its holder; its text is a string of its own with offsets that
    // start again at 0.
    append(s, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, note}}));
}

Ref<const TQAutotitle> targetAutotitle(const char* title, const char* target, TQAutotitleFlowSpec spec = {0, 0}) {
    return makeAutotitle(text(QString::fromUtf8(title) + kEOT), spec)
        ->autotitleByReplacingXRefTargetID(QString::fromUtf8(target));
}

Ref<const TQInlineImage> image(const char* target) {
    auto picture = makeRef<FakeImage>();
    picture->setXRefTargetID(QString::fromUtf8(target));
    return picture;
}

// The map of a document that already holds the named items.
class FakeXRefMap final : public TQXRefMap {
public:
    explicit FakeXRefMap(std::set<QString> known) : known_(std::move(known)) {}
    ObjectRef xRefItemForKey(const QString& key) const override {
        return known_.count(key) ? ObjectRef(makeRef<String>(key)) : nullptr;
    }
    // The set does not change during a test, so names handed out within one paste are not known
    // here; the code that hands them out has to remember them.
    bool xRefItemIDIsUnique(const QString& identifier) const override { return !known_.count(identifier); }

private:
    std::set<QString> known_;
};

// 0 'a', 1 note (its text: 'x', reference xr-1 to Intro over 1-3, a bookmark without a name, a
// text box), 2 'b', 3 bookmark Intro, 4 table (cell 0: 'c' and picture Fig; cell 1: 'd'),
// 5-6 autotitle Ch1, 7-8 reference xr-2 to Ch1, 9 end of text.
class XRefSearch : public ::testing::Test {
protected:
    void SetUp() override {
        auto noteText = text(QStringLiteral("x"));
        appendReference(*noteText, "xr-1", "Intro", 3);
        appendBookmark(*noteText, "");
        append(*noteText, QString(QChar(TQGraphicObjectCharacter)),
               attrs({{kInlineElementObjectKey, makeRef<FakeTextBox>(text(QStringLiteral("box") + kEOT))}}));
        append(*noteText, kEOT);
        note = makeRef<FakeNote>(noteText);

        auto cell = text(QStringLiteral("c"));
        append(*cell, QString(QChar(TQGraphicObjectCharacter)), attrs({{kInlineElementObjectKey, image("Fig")}}));
        append(*cell, kEOT);
        const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{
            makeRef<FakeCell>(cell), makeRef<FakeCell>(text(QStringLiteral("d") + kEOT))});

        main = text(QStringLiteral("a"));
        appendNote(*main, note);
        append(*main, QStringLiteral("b"));
        appendBookmark(*main, "Intro");
        append(*main, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
        main->appendAttributedString(*targetAutotitle("Ch", "Ch1")->modelString(none()));
        appendReference(*main, "xr-2", "Ch1", 2);
        append(*main, kEOT);
    }

    // "identifier@main-flow root offset" of each item met from the start in the part, following
    // the search as a caller does.
    std::vector<std::string> walk(bool targets, bool backwards, Ref<const Part> part, TQTextLocation start) const {
        std::vector<std::string> met;
        // Stops after 20 rounds, so a search that kept finding the same item would fail the
        // comparison instead of running without end; the fixture has five items to find.
        for (int guard = 0; guard < 20; ++guard) {
            Ref<const Part> found;
            TQTextLocation mainFlow;
            const TQTextLocationRange r =
                findNextXRefItemStartingAt(main, start, *part, &found, targets, &mainFlow, backwards);
            if (TQTextLocationNotFound(r.location)) {
                EXPECT_FALSE(found);
                EXPECT_TRUE(TQTextLocationNotFound(mainFlow));
                break;
            }
            // The range counts in the part where the item was found, so the identifier must be
            // read from the note's text or from the main text accordingly. Items in table cells
            // belong to the main text, with the cell inside the location.
            const AttributedString& holder = found->type() == kDP_Note ? *found->note()->text() : *main;
            met.push_back((xrefItemIdentifierAtTextLocation(holder, r.location) + QLatin1Char('@') +
                           QString::number(mainFlow.rootOffset))
                              .toStdString());
            // Forwards the next search begins behind the whole item, or it would meet it again:
            // xr-1 at 1 with length 3 leads on to 4. Backwards the start itself is not included,
            // so the item's own location will do.
            start = backwards ? r.location : TQTextLocationRangeGetLocationAfter(r);
            part = found;
        }
        return met;
    }

    Ref<const TQNote> note;
    Ref<AttributedString> main;
};

// Found with targets set, which brings in references as well; without it only the xr- items come
// back. The number is the offset in the main text, so xr-1 inside the note counts as offset 1,
// where the note character stands.
const std::vector<std::string> kDocumentOrder = {"xr-1@1", "Intro@3", "Fig@4", "Ch1@5", "xr-2@7"};
// Going backwards an item in the main text stands where its last character is.
const std::vector<std::string> kReverseOrder = {"xr-2@8", "Ch1@6", "Fig@4", "Intro@3", "xr-1@1"};

TEST_F(XRefSearch, ItemsComeInDocumentOrderWithNotesAtTheirPlace) {
    Ref<const Part> found;
    TQTextLocation mainFlow;
    const auto first = findNextXRefItemStartingAt(main, TQTextLocationMakePlain(0), *Part::mainColumnPart(), &found,
                                                  true, &mainFlow, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->type(), kDP_Note);
    EXPECT_EQ(found->note().get(), note.get());
    EXPECT_TRUE(TQTextLocationRangesEqual(first, TQTextLocationRangeMake(3, TQTextLocationMakePlain(1))));
    EXPECT_TRUE(TQTextLocationsEqual(mainFlow, TQTextLocationMakePlain(1)));

    EXPECT_EQ(walk(true, false, Part::mainColumnPart(), TQTextLocationMakePlain(0)), kDocumentOrder);
    EXPECT_EQ(walk(true, true, Part::mainColumnPart(), TQTextLocationMakePlain(main->length())), kReverseOrder);
}

TEST_F(XRefSearch, ItemsInCellsAndRunsAreWhole) {
    Ref<const Part> found;
    TQTextLocation mainFlow;
    const TQTextLocation afterIntro = TQTextLocationMakePlain(4);
    const auto picture =
        findNextXRefItemStartingAt(main, afterIntro, *Part::mainColumnPart(), &found, true, &mainFlow, false);
    // The item sits in the table character at 4, cell 0, offset 1 of the cell. A cell is no part
    // of its own, so the part found remains the main column.
    EXPECT_TRUE(TQTextLocationRangesEqual(picture, TQTextLocationRangeMake(1, TQTextLocationMakeTableCell(4, 0, 1))));
    EXPECT_TRUE(found->isMainColumn());
    // Starting at 7, the search meets the autotitle at its last character, 6, but must return the
    // whole run from 5 with length 2.
    const auto autotitle = findNextXRefItemStartingAt(main, TQTextLocationMakePlain(7), *Part::mainColumnPart(), &found,
                                                      true, &mainFlow, true);
    EXPECT_TRUE(TQTextLocationRangesEqual(autotitle, TQTextLocationRangeMake(2, TQTextLocationMakePlain(5))));
}

TEST_F(XRefSearch, ReferencesOnlyAndOtherStartingParts) {
    // A header has no place in the main flow. Forwards from it the search continues at the start
    // of the main text, backwards at its end, so both header cases list every item.
    const auto header = Part::documentPartWithHooterTypeIndex(0, 0);
    const struct Case {
        const char* what;
        bool targets, backwards;
        Ref<const Part> part;
        TQTextLocation start;
        std::vector<std::string> met;
    } cases[] = {
        {"references forwards", false, false, Part::mainColumnPart(), TQTextLocationMakePlain(0), {"xr-1@1", "xr-2@7"}},
        {"references backwards",
         false,
         true,
         Part::mainColumnPart(),
         TQTextLocationMakePlain(10),
         {"xr-2@8", "xr-1@1"}},
        {"header, forwards from its end", true, false, header, TQTextLocationMakePlain(5), kDocumentOrder},
        {"header, backwards", true, true, header, TQTextLocationMakePlain(0), kReverseOrder},
        {"note, forwards after the reference",
         true,
         false,
         Part::documentPartWithNote(note),
         TQTextLocationMakePlain(4),
         {"Intro@3", "Fig@4", "Ch1@5", "xr-2@7"}},
        {"note, backwards from the reference",
         true,
         true,
         Part::documentPartWithNote(note),
         TQTextLocationMakePlain(1),
         {}},
        {"from the start backwards", true, true, Part::mainColumnPart(), TQTextLocationMakePlain(0), {}},
    };
    // From a note the search carries on in the main text beside the note character: forwards from
    // 4, behind xr-1, it reaches Intro at 3; backwards from 1 only 'x' and the main text's 'a' are
    // left, so nothing is found.
    for (const Case& c : cases) EXPECT_EQ(walk(c.targets, c.backwards, c.part, c.start), c.met) << c.what;

    Ref<const Part> found;
    const auto r =
        findNextReferenceStartingAt(main, TQTextLocationMakePlain(2), *Part::mainColumnPart(), &found, false);
    // Offset 2 is past the note, so xr-1 is out of reach, and Intro, Fig and Ch1 are targets, not
    // references; that leaves xr-2 at 7.
    EXPECT_TRUE(TQTextLocationRangesEqual(r, TQTextLocationRangeMake(2, TQTextLocationMakePlain(7))));
}

TEST(XRefSearchAdjacent, AnItemRightAfterANoteComesFirstBackwards) {
    auto noteText = text(QStringLiteral("n"));
    appendReference(*noteText, "xr-n", "B", 1);
    append(*noteText, kEOT);
    const Ref<const TQNote> note = makeRef<FakeNote>(noteText);
    auto main = makeRef<AttributedString>();
    appendNote(*main, note);
    appendBookmark(*main, "B");
    append(*main, kEOT);
    const Ref<const AttributedString> mainText(main);

    Ref<const Part> found;
    TQTextLocation mainFlow;
    // The start is not included going backwards, so from 2 the bookmark at 1 comes first. From its
    // location the next step is the note character at 0, and the search goes into the note's text,
    // whose reference is also at offset 1.
    const auto bookmark = findNextXRefItemStartingAt(mainText, TQTextLocationMakePlain(2), *Part::mainColumnPart(),
                                                     &found, true, &mainFlow, true);
    EXPECT_TRUE(TQTextLocationRangesEqual(bookmark, TQTextLocationRangeMake(1, TQTextLocationMakePlain(1))));
    const auto inNote = findNextXRefItemStartingAt(mainText, bookmark.location, *found, &found, true, &mainFlow, true);
    EXPECT_TRUE(TQTextLocationRangesEqual(inNote, TQTextLocationRangeMake(1, TQTextLocationMakePlain(1))));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->note().get(), note.get());
    EXPECT_TRUE(TQTextLocationsEqual(mainFlow, TQTextLocationMakePlain(0)));
}

TEST_F(XRefSearch, CollectsIdentifiersOfTheRange) {
    const struct Case {
        Range range;
        std::vector<std::string> ids;
    } cases[] = {
        {Range{0, 10}, {"xr-1", "Intro", "Fig", "Ch1", "xr-2"}},
        {Range{1, 1}, {"xr-1"}},
        {Range{2, 4}, {"Intro", "Fig", "Ch1"}},
        {Range{8, 2}, {"xr-2"}},
        {Range{9, 1}, {}},
    };
    // An item counts as soon as the range touches it: {2, 4} ends at offset 5, halfway through Ch1
    // at 5-6, and {8, 2} has only the second character of xr-2. Items in notes and cells come with
    // the character that holds them, as {1, 1} shows, and {9, 1} is just the end of text.
    for (const Case& c : cases) {
        std::vector<QString> ids;
        scanForXRefElementsIDsInRange(main, c.range, ids);
        std::vector<std::string> got;
        for (const QString& id : ids) got.push_back(id.toStdString());
        EXPECT_EQ(got, c.ids) << c.range.location << "+" << c.range.length;
    }
}

// ---- Uniqueness on paste

QString bookmarkNameAt(const AttributedString& s, std::uint64_t offset) {
    const auto* bookmark = s.attributesAtIndex(offset)->valueForKey<TQBookmark>(kInlineBookmarkKey);
    return bookmark ? bookmark->xRefTargetID() : QString();
}

TEST(XRefUniqueness, PastedTargetsTakeTheNextFreeCopyName) {
    const struct Case {
        const char* what;
        std::vector<const char*> pasted;
        std::set<QString> known;
        std::vector<QString> allowed;
        std::vector<std::string> result;
    } cases[] = {
        {"a taken name", {"Intro"}, {"Intro"}, {}, {"Intro copy 1"}},
        {"a taken copy name", {"Intro copy 1"}, {"Intro", "Intro copy 1"}, {}, {"Intro copy 2"}},
        {"an allowed name", {"Intro"}, {"Intro"}, {"Intro"}, {"Intro"}},
        {"a free name", {"Outro"}, {"Intro"}, {}, {"Outro"}},
        {"two pasted alike", {"Intro", "Intro"}, {"Intro"}, {}, {"Intro copy 1", "Intro copy 2"}},
        {"a free name pasted twice", {"Outro", "Outro"}, {}, {}, {"Outro", "Outro copy 1"}},
    };
    for (const Case& c : cases) {
        auto s = text(QStringLiteral("p"));
        for (const char* name : c.pasted) appendBookmark(*s, name);
        appendBookmark(*s, "Intro");  // outside the range: left alone
        append(*s, kEOT);
        // The range takes in 'p' and the pasted bookmarks and stops before the last one. A taken
        // name gets the next free number, and a name that is itself a copy counts on, "Intro copy
        // 1" to "Intro copy 2", instead of getting a second suffix. An allowed name stays though
        // the map knows it. Names given out earlier in the same call are taken too, so two pasted
        // Intros become copy 1 and copy 2.
        ensureUniquenessInRange(s, Range{0, 1 + c.pasted.size()}, FakeXRefMap(c.known), c.allowed);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.pasted.size(); ++i) names.push_back(bookmarkNameAt(*s, 1 + i).toStdString());
        EXPECT_EQ(names, c.result) << c.what;
        EXPECT_EQ(bookmarkNameAt(*s, 1 + c.pasted.size()), QStringLiteral("Intro")) << c.what;
    }
}

TEST(XRefUniqueness, ReferencesAutotitlesAndPicturesInCells) {
    auto cell = text(QStringLiteral("c"));
    append(*cell, QString(QChar(TQGraphicObjectCharacter)), attrs({{kInlineElementObjectKey, image("Fig")}}));
    append(*cell, kEOT);
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cell)});
    auto s = text(QStringLiteral("a"));
    appendReference(*s, "xr-1", "Fig", 2);
    s->appendAttributedString(*targetAutotitle("Ch", "Ch1")->modelString(none()));
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*s, kEOT);

    // Offsets are 0 'a', 1-2 reference, 3-4 autotitle, 5 table, so the range ends before the end
    // of text. All three pasted identifiers are taken.
    ensureUniquenessInRange(s, Range{0, 6}, FakeXRefMap({"xr-1", "Ch1", "Fig"}), {});

    const auto* first = s->attributesAtIndex(1)->valueForKey<TQReference>(kInlineReferenceKey);
    const auto* second = s->attributesAtIndex(2)->valueForKey<TQReference>(kInlineReferenceKey);
    ASSERT_TRUE(first);
    // Both characters must hold the same object, since one reference spans the whole run. Its
    // fresh identifier is 39 long, the 3 of "xr-" and 36 more, and it still points to Fig although
    // the pasted picture gets another name.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->uniqueID().startsWith(QStringLiteral("xr-")));
    EXPECT_EQ(first->uniqueID().size(), 39);
    EXPECT_EQ(first->xRefTargetID(), QStringLiteral("Fig"));
    EXPECT_EQ(xrefItemIdentifierAtTextLocation(*s, TQTextLocationMakePlain(3)), QStringLiteral("Ch1 copy 1"));
    EXPECT_EQ(xrefItemIdentifierAtTextLocation(*s, TQTextLocationMakeTableCell(5, 0, 1)), QStringLiteral("Fig copy 1"));
    // The cell text the table was built from still says Fig, so the rename was not made in place.
    EXPECT_EQ(xrefItemIdentifierAtTextLocation(*cell, TQTextLocationMakePlain(1)), QStringLiteral("Fig"));
}

TEST(XRefUniqueness, TwoChangesInOneNoteGiveOneNewNote) {
    auto noteText = text(QStringLiteral("n"));
    appendBookmark(*noteText, "Intro");
    appendReference(*noteText, "xr-1", "Intro", 1);
    append(*noteText, kEOT);
    const auto oldNote = makeRef<FakeNote>(noteText);
    auto s = text(QStringLiteral("a"));
    appendNote(*s, oldNote);
    appendBookmark(*s, "Intro");
    append(*s, kEOT);

    // The bookmark and the reference both change inside one note. The second change has to build
    // on the note made for the first, or one of the two would be lost; the assertions find both in
    // the single new note.
    ensureUniquenessInRange(s, Range{0, 3}, FakeXRefMap({"Intro", "xr-1"}), {});

    const auto* newNote = s->attributesAtIndex(1)->valueForKey<TQNote>(kInlineNoteKey);
    ASSERT_TRUE(newNote);
    EXPECT_NE(newNote, oldNote.get());
    EXPECT_EQ(bookmarkNameAt(*newNote->text(), 1), QStringLiteral("Intro copy 1"));
    EXPECT_NE(newNote->text()->attributesAtIndex(2)->valueForKey<TQReference>(kInlineReferenceKey)->uniqueID(),
              QStringLiteral("xr-1"));
    // The pasted note's own text is not changed; the main text's bookmark comes after the note.
    EXPECT_EQ(bookmarkNameAt(*oldNote->text(), 1), QStringLiteral("Intro"));
    EXPECT_EQ(bookmarkNameAt(*s, 2), QStringLiteral("Intro copy 2"));
}

TEST(LegalBookmarkNames, Conversions) {
    const QString fifty(50, QLatin1Char('x'));
    const struct Case {
        QString name, legal;
    } cases[] = {
        {QStringLiteral("Intro_part"), QStringLiteral("Intro_part")},
        {QStringLiteral("2nd part"), QStringLiteral("A2nd_part")},
        {QString::fromUtf8("über"), QStringLiteral("AFCber")},
        {QString::fromUtf8("caf\u00e9"), QStringLiteral("cafE9")},
        {fifty, fifty.left(40)},
        {QString(39, QLatin1Char('x')) + QString::fromUtf8("\u00e9"), QString(39, QLatin1Char('x')) + "E"},
        {QString(), QString()},
    };
    // In these rows a character outside ASCII becomes its hex code, a space becomes an underscore,
    // and a name that does not begin with an ASCII letter gets an "A" in front, even where the
    // code itself begins with a letter: "FCber" becomes "AFCber". The cut to 40 characters comes
    // last, so 39 letters and "E9" keep only the "E". An empty name stays empty.
    for (const Case& c : cases)
        EXPECT_EQ(stringByConveringToLegalWordBookmarkName(c.name).toStdString(), c.legal.toStdString());
}

// ---- Reference lengths and target identifiers in the string model

class FakeTargetInfo final : public TQXRefKimboaInfo {
public:
    explicit FakeTargetInfo(std::uint64_t length) : length(length) {}
    const std::uint64_t length;
};

Ref<const TQXRefKimboaInfo> info(std::uint64_t length) { return makeRef<FakeTargetInfo>(length); }

// References are as long as their target's info says; an autotitle shows 10 plus its level.
class FakeXRefServices final : public TQXRefServices {
public:
    std::optional<std::uint64_t> calculateModelStringLengthWithTargetInfo(const TQXRefKimboaInfo& target,
                                                                          const TQReferenceFormat*,
                                                                          const TQAutotitleSetup*) const override {
        return static_cast<const FakeTargetInfo&>(target).length;
    }
    Ref<const TQXRefKimboaInfo> kimboaInfoWithAutotitle(const TQAutotitle& autotitle) const override {
        return info(10 + static_cast<std::uint64_t>(autotitle.streamSpec().level));
    }
};

struct LengthChange {
    int partType;
    TQTextLocationRange range;
    std::int64_t delta;
};

class LengthChangeRecorder final : public TQElementLengthChangeNotificationClient {
public:
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override {
        changes.push_back({changed.documentPart()->type(), changed.range(), delta});
    }
    std::vector<LengthChange> changes;
};

class DemageCounter final : public TQStringClient {
public:
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++published; }
    int published = 0;
};

std::uint64_t referenceRunLength(const AttributedString& s, std::uint64_t offset) {
    return getReferenceRangeAtOffset(s, offset).length;
}

class XRefUpkeep : public ::testing::Test {
protected:
    void SetUp() override { initializeCharacterDatabase(); }
    FakeXRefServices services;
    // Declared after services, whose address it takes; members are destroyed in reverse order, so
    // the hook goes before the object it points to.
    const ScopedHook<const TQXRefServices*> hook{TQXRefServices::servicesHook(), &services};
};

// 'a', a note holding a reference to T (1 long), a reference to T (1), a reference to U (1).
TEST_F(XRefUpkeep, ReferencesToListedTargetsTakeTheirNewLength) {
    auto noteText = text(QStringLiteral("n"));
    appendReference(*noteText, "xr-n", "T", 1);
    append(*noteText, kEOT);
    const auto note = makeRef<FakeNote>(noteText);
    auto t = text(QStringLiteral("a"));
    appendNote(*t, note);
    appendReference(*t, "xr-t", "T", 1);
    appendReference(*t, "xr-u", "U", 1);
    append(*t, kEOT);
    const auto s = makeRef<TQString>(t, nullptr, false, false);
    DemageCounter counter;
    s->registerClient(&counter);
    LengthChangeRecorder recorder;

    // T grows from 1 to 2, so its run in the main text becomes 2-3 and the reference to U moves
    // from 3 to 4. The note object stays the same and its text is edited in place.
    s->updateXRefLengthsForTargets({{QStringLiteral("T"), info(2)}}, nullptr, &recorder);

    EXPECT_EQ(note->text()->string(), QStringLiteral("n") + QString(2, QChar(TQReferenceCharacter)) + kEOT);
    EXPECT_EQ(referenceRunLength(s->attributedString(), 2), 2u);
    EXPECT_EQ(referenceRunLength(s->attributedString(), 4), 1u);
    ASSERT_EQ(recorder.changes.size(), 2u);
    EXPECT_EQ(recorder.changes[0].partType, kDP_Note);
    EXPECT_TRUE(
        TQTextLocationRangesEqual(recorder.changes[0].range, TQTextLocationRangeMake(1, TQTextLocationMakePlain(1))));
    EXPECT_EQ(recorder.changes[0].delta, 1);
    EXPECT_EQ(recorder.changes[1].partType, kDP_MainColumn);
    // Two references changed, one of them in a note, but clients hear of it once.
    EXPECT_EQ(counter.published, 1);
    s->unregisterClient(&counter);

    // Unchanged lengths, a length of 0 and missing services.
    s->updateXRefLengthsForTargets({{QStringLiteral("T"), info(2)}}, nullptr, &recorder);
    EXPECT_EQ(recorder.changes.size(), 2u);
    // A length of 0 is not applied; a run with no characters would drop the reference from the
    // text.
    s->updateXRefLengthsForTargets({{QStringLiteral("U"), info(0)}}, nullptr, nullptr);
    EXPECT_EQ(referenceRunLength(s->attributedString(), 4), 1u);
    // Hides the fixture's hook for the rest of the test; without services even a length of 5
    // leaves the run at 1.
    const ScopedHook<const TQXRefServices*> noServices(TQXRefServices::servicesHook());
    s->updateXRefLengthsForTargets({{QStringLiteral("U"), info(5)}}, nullptr, nullptr);
    EXPECT_EQ(referenceRunLength(s->attributedString(), 4), 1u);
}

TEST_F(XRefUpkeep, ReferencesFollowARenamedTarget) {
    auto t = text(QStringLiteral("a"));
    appendReference(*t, "xr-1", "T", 2);
    appendReference(*t, "xr-2", "U", 1);
    appendReference(*t, "xr-3", "T", 1);
    append(*t, kEOT);
    const auto s = makeRef<TQString>(t, nullptr, false, false);
    const auto targetAt = [&](std::uint64_t offset) {
        return s->attributesAtIndex(offset)->valueForKey<TQReference>(kInlineReferenceKey)->xRefTargetID();
    };
    // An empty new name is refused, so no reference loses its target. The real rename then touches
    // both characters of xr-1 at 1-2 and xr-3 at 4, skips the reference to U at 3, and leaves run
    // lengths alone, so the string stays 6 long.
    s->changeXRefTargetIDsFrom(QStringLiteral("T"), QString());
    EXPECT_EQ(targetAt(1), QStringLiteral("T"));
    s->changeXRefTargetIDsFrom(QStringLiteral("T"), QStringLiteral("V"));
    EXPECT_EQ(targetAt(1), QStringLiteral("V"));
    EXPECT_EQ(targetAt(2), QStringLiteral("V"));
    EXPECT_EQ(targetAt(3), QStringLiteral("U"));
    EXPECT_EQ(targetAt(4), QStringLiteral("V"));
    EXPECT_EQ(s->length(), 6u);
}

// ---- Promoting and demoting autotitles

// Every level's main format has level + 1 free texts and the paragraph style of its level; an
// autotitle's run is as long as its format has elements.
class AutotitleMoves : public XRefUpkeep {
protected:
    void SetUp() override {
        XRefUpkeep::SetUp();
        for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level) {
            TQAutotitleFormatElements elements;
            // Counts from 0 up to and including level, so level 2 gets three elements and, through
            // the predictor below, a run of three characters.
            for (std::int64_t i = 0; i <= level; ++i)
                elements.push_back(TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral("x")));
            styles.push_back(TQParagraphStyle::withParagraphStyleName(QStringLiteral("Level %1").arg(level)));
            const auto paragraph = attrs({{xml_paragraph_style, styles.back()}});
            setup.autotitleFlowForSpec({level, 0})
                ->setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements(elements, paragraph.get()));
        }
    }

    static Ref<const TQAutotitle> autotitleAt(const TQString& s, std::uint64_t offset) {
        return Ref<const TQAutotitle>(s.attributesAtIndex(offset)->valueForKey<TQAutotitle>(kInlineAutotitleKey));
    }

    TQAutotitleSetup setup{nullptr};
    std::vector<Ref<TQParagraphStyle>> styles;
    const ScopedHook<TQAutotitleModelLengthPredictor> predictor{
        TQAutotitleModelLengthPredictorHook(), [](const AttributedString&, const TQAutotitleFormat* format) {
            return static_cast<std::uint64_t>(format ? format->formatElements().size() : 1);
        }};
};

TEST_F(AutotitleMoves, OnlyStructureAutotitlesWithinTheLevelsMove) {
    const struct Case {
        TQAutotitleFlowSpec spec;
        bool promote;
        std::int64_t level;
    } cases[] = {
        {{0, 0}, true, 0}, {{0, 0}, false, 1}, {{9, 0}, false, 9},
        {{9, 0}, true, 8}, {{2, 1}, true, 2},  {{2, 1}, false, 2},
    };
    for (const Case& c : cases) {
        auto t = text(QStringLiteral("p"));
        t->appendAttributedString(*makeAutotitle(text(QStringLiteral("T") + kEOT), c.spec)->modelString(none()));
        append(*t, QStringLiteral("\r") + kEOT);
        const auto s = makeRef<TQString>(t, nullptr, false, false);
        // Promoting lowers the level by one and demoting raises it, within 0 to 9: {9, 0} promoted
        // gives 8, while {0, 0} promoted and {9, 0} demoted stay. The autotitles with index 1 do
        // not move at all.
        s->promoteOrDemodeAutonumbersInRange(Range{0, s->length()}, &setup, nullptr, c.promote);
        EXPECT_EQ(autotitleAt(*s, 1)->streamSpec().level, c.level) << c.spec.level << ":" << c.spec.index;
        if (c.level == c.spec.level) {
            // 'p', one autotitle character, the return and the end of text: a run whose level
            // stays is not rebuilt to the length of its format.
            EXPECT_EQ(s->length(), 4u);
        }
    }
}

TEST_F(AutotitleMoves, DemotingATargetUpdatesItsReferencesAndParagraph) {
    auto t = makeRef<AttributedString>();
    t->appendAttributedString(*targetAutotitle("H", "H", {1, 0})->modelString(none()));
    append(*t, QStringLiteral("\r"));
    t->appendAttributedString(*makeAutotitle(text(QStringLiteral("T") + kEOT), {1, 0})->modelString(none()));
    append(*t, QStringLiteral("\r"));
    appendReference(*t, "xr-1", "H", 1);
    append(*t, kEOT);
    const auto s = makeRef<TQString>(t, nullptr, false, false);
    LengthChangeRecorder recorder;

    // The range ends just after the second heading, which the first one's growth pushes on.
    s->promoteOrDemodeAutonumbersInRange(Range{0, 3}, &setup, &recorder, false);

    EXPECT_EQ(autotitleAt(*s, 0)->streamSpec().level, 2);
    EXPECT_EQ(autotitleAt(*s, 0)->xRefTargetID(), QStringLiteral("H"));
    // Level 2 has three elements, so the first run grows from 1 to 3 and pushes the second heading
    // from 2 to 4, where it is still reached although the range was given as 0 to 2.
    EXPECT_EQ(getAutotitleRangeAtOffset(s->attributedString(), 0).length, 3u);
    EXPECT_EQ(autotitleAt(*s, 4)->streamSpec().level, 2);
    EXPECT_EQ(s->attributesAtIndex(3)->rawObjectForKey(xml_paragraph_style), styles[2].get());
    // Demoting the target H changes what its reference shows: 10 plus level 2 is 12 characters.
    // The reference begins at 3 + 1 + 3 + 1 = 8.
    EXPECT_EQ(referenceRunLength(s->attributedString(), 8), 12u);
    ASSERT_EQ(recorder.changes.size(), 3u);
    // The second heading is reported where it stands after the first one's growth, at 4, with its
    // old length 1. The last delta is 12 - 1 = 11, for the reference.
    EXPECT_TRUE(
        TQTextLocationRangesEqual(recorder.changes[1].range, TQTextLocationRangeMake(1, TQTextLocationMakePlain(4))));
    EXPECT_EQ(recorder.changes[0].delta, 2);
    EXPECT_EQ(recorder.changes[1].delta, 2);
    EXPECT_EQ(recorder.changes[2].delta, 11);
}

TEST_F(AutotitleMoves, WithoutASetupNothingMoves) {
    auto t = text(QStringLiteral("p"));
    t->appendAttributedString(*makeAutotitle(text(QStringLiteral("T") + kEOT), {3, 0})->modelString(none()));
    append(*t, kEOT);
    const auto s = makeRef<TQString>(t, nullptr, false, false);
    // Level 3 could move up, so the unchanged level comes from the null setup alone.
    s->promoteOrDemodeAutonumbersInRange(Range{0, s->length()}, nullptr, nullptr, true);
    EXPECT_EQ(autotitleAt(*s, 1)->streamSpec().level, 3);
}

}  // namespace

}  // namespace kavrit
