// Style sets: membership, order, defaults, the membership bracket and its notifications, related
// styles, deep equality and the archive forms.

#include "model/styles/tests/StyleTestSupport.h"

#include "model/styles/TQStyleList.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/tests/LogCapture.h"
#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kavrit {

using namespace styletest;

namespace {

constexpr TQStyleKind C = TQStyleKind::Character;
constexpr TQStyleKind P = TQStyleKind::Paragraph;

// The index is both name suffix and value, so styles(C, 3) gives s0, s1 and s2 with the values 0,
// 1 and 2. Two lists of the same kind and stem differ only in their generated IDs.
TQStyleArray styles(TQStyleKind kind, int count, const QString& stem = QStringLiteral("s")) {
    TQStyleArray out;
    for (int i = 0; i < count; ++i) out.push_back(TestStyle::make(kind, stem + QString::number(i), i));
    return out;
}

// Records the containment notifications posted for one set.
class Notifications {
public:
    explicit Notifications(const TQStyleSet& set) {
        // One token takes the observations of every kind, with the set as the sender to filter on.
        // The callback captures this, so the recorder must stay at one address while it observes.
        for (TQStyleKind kind : kTQAllStyleKinds)
            token_.observe(TQStyleSet::containmentNotificationForKind(kind), &set,
                           [this](const Notification& n) { names.push_back(n.name); });
    }
    // Names in the order of arrival, repeats included, so comparing the whole vector also checks
    // the order and that nothing was posted twice.
    std::vector<QString> names;

private:
    // Declared after names and so destroyed before it: the vector the callback appends to outlives
    // the token.
    ObserverToken token_;
};

// Every kind given styles, so the set is valid.
Ref<TQStyleSet> fullSet(const QString& name) {
    // The default IDs stay empty here; a test that needs a default style sets it itself.
    auto set = makeSet(name, {});
    for (TQStyleKind kind : kTQAllStyleKinds) set->setStylesOfKind(kind, styles(kind, 2));
    return set;
}

// Fits the signature of the default index style hook. The name is passed through, so a test can
// see which name the set asked for.
Ref<TQStyle> makeIndexStyle(const QString& name, const TQStyleSet&) {
    return TestStyle::make(TQStyleKind::Index, name, 0);
}

}  // namespace

TEST(StyleSet, MovesCountTheTargetBeforeTheRemoval) {
    struct Row {
        std::size_t from, to, expected;
    };
    // The target index counts the list with the moved style still in it, so a move towards the end
    // lands one place lower. For {1, 4, 3}, taking s1 out leaves s0 s2 s3 s4, and it goes back in
    // at 3, giving s0 s2 s3 s1 s4. A target equal to the size, as in {0, 5, 4}, means the end.
    // Moves towards the front, such as {4, 1, 1}, need no correction.
    for (const Row& row : {Row{1, 4, 3}, Row{4, 1, 1}, Row{0, 0, 0}, Row{0, 5, 4}, Row{3, 3, 3}}) {
        auto set = makeSet(QStringLiteral("S"), {{C, styles(C, 5)}});
        // Held by value: a reference into the list could show another style once the move has
        // shifted the entries.
        const Ref<TQStyle> moved = set->characterStyles()[row.from];
        EXPECT_EQ(set->moveCharacterStyleFromTo(row.from, row.to), row.expected) << row.from << "->" << row.to;
        EXPECT_EQ(set->characterStyles()[row.expected], moved);
        EXPECT_EQ(set->characterStyles().size(), 5u);
    }
    auto set = makeSet(QStringLiteral("S"), {{C, styles(C, 2)}});
    // Index 2 is one past the last of two styles. The move throws, and the size check after it
    // shows that nothing was taken out first.
    EXPECT_THROW(set->moveCharacterStyleFromTo(2, 0), Exception);
    EXPECT_EQ(set->characterStyles().size(), 2u);
}

TEST(StyleSet, RepeatedObjectsBecomeCopies) {
    TQStyleArray list = styles(P, 2);
    // The list is now s0 s1 s0 s0. On construction the first occurrence keeps its object and the
    // later ones, at 2 and 3, become copies with new IDs.
    list.push_back(list[0]);
    list.push_back(list[0]);
    auto set = makeSet(QStringLiteral("S"), {{P, list}});
    const TQStyleArray& held = set->paragraphStyles();
    ASSERT_EQ(held.size(), 4u);
    EXPECT_EQ(held[0], list[0]);
    for (std::size_t i : {2u, 3u}) {
        EXPECT_NE(held[i], list[0]);
        EXPECT_NE(held[i]->styleID(), list[0]->styleID());
        EXPECT_TRUE(held[i]->isEqualToStyle(*list[0], {.ignoreID = true}));
    }
    // The copies must differ from each other as well as from the original, or an ID lookup could
    // not tell them apart.
    EXPECT_NE(held[2]->styleID(), held[3]->styleID());
    // Replacing a list takes it as given.
    set->setParagraphStyles(list);
    // Unlike the constructor, the setter leaves the repeats in place, so index 3 is the very
    // object at index 0.
    EXPECT_EQ(set->paragraphStyles()[3], list[0]);
}

TEST(StyleSet, DefaultStyles) {
    auto set = makeSet(QStringLiteral("S"), {{P, styles(P, 3)}});
    // This ID matches no style in the list. The getter called with false then reports null, while
    // true falls back to the first style.
    set->setDefaultParagraphStyleID(QStringLiteral("TQPS-none"));
    EXPECT_EQ(set->getDefaultParagraphStyle(false), nullptr);
    EXPECT_EQ(set->getDefaultParagraphStyle(true), set->paragraphStyles()[0]);
    set->setDefaultParagraphStyle(set->paragraphStyles()[2].get());
    EXPECT_EQ(set->defaultParagraphStyleID(), set->paragraphStyles()[2]->styleID());
    EXPECT_EQ(set->getDefaultParagraphStyle(false), set->paragraphStyles()[2]);
    set->setDefaultParagraphStyle(nullptr);
    EXPECT_EQ(set->defaultParagraphStyleID(), QString(""));
    // With no list styles there is nothing to fall back on, so even the call with true gives null.
    EXPECT_EQ(set->getDefaultListStyle(true), nullptr);
    EXPECT_EQ(set->getDefaultListStyle(false), nullptr);
}

TEST(StyleSet, MembershipChangesAreAnnouncedAtTheOutermostEnd) {
    auto set = makeSet(QStringLiteral("S"), {{C, styles(C, 2)}});
    // Observing starts after the set is filled, so only what the test itself does can be recorded.
    Notifications seen(*set);
    const Ref<TQStyle> present = set->characterStyles()[0];

    // Outside a bracket nothing is posted, and the next start forgets the change.
    set->addCharacterStyle(TestStyle::make(C, QStringLiteral("new"), 1));
    set->startModification();
    set->endModification();
    EXPECT_TRUE(seen.names.empty());

    set->startModification();
    set->addCharacterStyle(present);  // already held: no change
    set->endModification();
    EXPECT_TRUE(seen.names.empty());

    // Two starts need two ends. The changes of both kinds are made at the inner level and must
    // stay unannounced until the outer end.
    set->startModification();
    set->startModification();
    set->addNoteStyle(TestStyle::make(TQStyleKind::Note, QStringLiteral("n"), 1));
    set->addCharacterStyle(TestStyle::make(C, QStringLiteral("c"), 1));
    set->deleteCharacterStyleAtIndex(0);
    set->endModification();
    EXPECT_TRUE(seen.names.empty());
    set->endModification();
    // The note style was added first, yet the character name comes first, so the order of posting
    // does not follow the order of the changes. The character list changed twice, by an add and a
    // delete, and is still announced once.
    EXPECT_EQ(seen.names, (std::vector<QString>{TQStyleSetChangedCharacterStyleContainment,
                                                TQStyleSetChangedNoteStyleContainment}));

    seen.names.clear();
    set->startModification();
    // The set has no index styles, so index 0 is already past the end. Deleting there does not
    // throw, unlike a move, and does not count as a change.
    set->deleteIndexStyleAtIndex(0);  // out of range
    set->endModification();
    EXPECT_TRUE(seen.names.empty());
}

TEST(StyleSet, UnbalancedEndLogsAndPostsNothing) {
    LogCapture log;
    auto set = makeSet(QStringLiteral("S"), {});
    Notifications seen(*set);
    // Leaves a change behind that the unmatched end could announce; without it the empty list of
    // names would prove nothing.
    set->addCharacterStyle(TestStyle::make(C, QStringLiteral("c"), 1));
    set->endModification();
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Ilegal modification nesting")});
    EXPECT_TRUE(seen.names.empty());
}

TEST(StyleSet, AllRelatedStylesHoldWhatTheStylesReferTo) {
    // The set never lists this style. It can be reached only as the related style of the paragraph
    // style below.
    auto referred = TestStyle::make(C, QStringLiteral("Referred"), 7);
    auto listed = TestStyle::make(C, QStringLiteral("Listed"), 1);
    auto paragraph = TestStyle::make(P, QStringLiteral("Para"), 1, referred);
    auto set = makeSet(QStringLiteral("Mine"), {{C, {listed}}, {P, {paragraph}}});
    auto related = set->allRelatedStyles();
    EXPECT_EQ(related->name(), QStringLiteral("all related styles of Mine"));
    EXPECT_NE(related->stylesetID(), set->stylesetID());
    // The listed style keeps its place and the referred one follows it, as the comparison of the
    // arrays includes their order.
    EXPECT_EQ(related->characterStyles(), (TQStyleArray{listed, referred}));
    EXPECT_EQ(related->paragraphStyles(), (TQStyleArray{paragraph}));
    // Gathering works on a new set, so the original must not have gained the referred style.
    EXPECT_FALSE(set->containsCharacterStyle(*referred));
    EXPECT_TRUE(related->containsCharacterStyle(*referred));
    EXPECT_FALSE(related->containsParagraphStyle(*referred));
}

TEST(StyleSet, DeepEqualityComparesSetAndDefaultIDsAlways) {
    auto set = fullSet(QStringLiteral("S"));
    TQStyleArraysByKind copies;
    for (TQStyleKind kind : kTQAllStyleKinds)
        for (const auto& s : set->stylesOfKind(kind))
            copies[static_cast<std::size_t>(kind)].push_back(s->copyStyle(true));
    // Name, set ID, locking state and defaults match the original, which leaves the IDs of the
    // copied styles as the sole difference.
    auto same = makeRef<TQStyleSet>(set->name(), set->stylesetID(), set->lockingState(), copies, TQStyleIDsByKind{});
    // Styles that differ only in their IDs: equal when IDs are ignored.
    EXPECT_TRUE(same->isDeeplyEqual(*set, true));
    EXPECT_FALSE(same->isDeeplyEqual(*set, false));

    auto otherID = makeRef<TQStyleSet>(set->name(), TQStyleSet::generateUniqueStyleSetID(), set->lockingState(), copies,
                                       TQStyleIDsByKind{});
    // Both sets hold the same copies, so the set ID alone decides. The flag covers style IDs and
    // not this one.
    EXPECT_FALSE(otherID->isDeeplyEqual(*same, true));
    same->setDefaultNoteStyleID(QStringLiteral("TQNS-x"));
    EXPECT_FALSE(same->isDeeplyEqual(*set, true));
    // Takes back the previous difference, so that the locking state is what breaks equality next.
    same->setDefaultNoteStyleID(QString(""));
    same->setLockingState(TQStyleSetLockingState::lockingStateWithValue(1));
    EXPECT_TRUE(same->isLocked());
    EXPECT_FALSE(same->isDeeplyEqual(*set, true));
}

TEST(StyleSet, ArchiveRoundTrip) {
    auto set = fullSet(QStringLiteral("Round"));
    set->setLockingState(TQStyleSetLockingState::lockingStateWithValue(2));
    set->setDefaultCharacterStyle(set->characterStyles()[1].get());
    // An ID without a matching style has to survive the trip as it is, neither dropped nor
    // replaced by the ID of a real style.
    set->setDefaultIndexStyleID(QStringLiteral("TQIS-dangling"));
    // A set style refers to a character style the set does not list.
    set->addParagraphStyle(
        TestStyle::make(P, QStringLiteral("Refers"), 3, TestStyle::make(C, QStringLiteral("Hidden"), 9)));
    auto read = unarchiveDocument(archive(*makeRef<TestDocument>(set, TQStyleArray{})));
    ASSERT_TRUE(read && read->styleSet);
    EXPECT_NE(read->styleSet.get(), set.get());
    // Compares style IDs too, and follows related styles, so the hidden character style must also
    // come back with its name, ID and value.
    EXPECT_TRUE(read->styleSet->isDeeplyEqual(*set, false));
    EXPECT_EQ(read->styleSet->lockingState(), TQStyleSetLockingState::lockingStateWithValue(2));
    // fullSet names its styles s0 and s1, so the default set from index 1 must resolve to s1 among
    // the styles just read.
    EXPECT_EQ(read->styleSet->getDefaultCharacterStyle(false)->styleName(), QStringLiteral("s1"));
    EXPECT_EQ(read->styleSet->defaultIndexStyleID(), QStringLiteral("TQIS-dangling"));
    EXPECT_TRUE(read->styleSet->isValidStyleSet());
}

namespace {

// The XML of an archive with the set element edited by f.
Ref<FileWrapper> editedArchive(const Ref<TQStyleSet>& set, const std::function<void(QByteArray&)>& f) {
    Ref<FileWrapper> wrapper = archive(*makeRef<TestDocument>(set, TQStyleArray{}));
    QByteArray xml = wrapper->fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents();
    f(xml);
    // The edited XML goes into a new folder whose only entry is main.xml; the wrapper from the
    // archiver is not changed.
    auto folder = FileWrapper::directoryWithFileWrappers();
    folder->addRegularFileWithContents(xml, QStringLiteral("main.xml"));
    return folder;
}

// Removes the first element of the tag after the set's own element starts.
void removeElement(QByteArray& xml, const char* tag) {
    // Pooled styles have elements of their own, so the search starts at the set element and passes
    // over matching tags before it.
    const qsizetype from = xml.indexOf("<style-set>");
    // The self-closing form is looked for first, because an element without content may be written
    // that way and then has no closing tag to find.
    const QByteArray empty = QByteArray("<") + tag + "/>";
    if (const qsizetype at = xml.indexOf(empty, from); at >= 0) {
        xml.remove(at, empty.size());
        return;
    }
    const QByteArray open = QByteArray("<") + tag + ">";
    const QByteArray close = QByteArray("</") + tag + ">";
    const qsizetype start = xml.indexOf(open, from);
    const qsizetype end = xml.indexOf(close, start);
    // A failed ASSERT_TRUE returns from this helper only. The failure is recorded, but the calling
    // test goes on with the XML unedited.
    ASSERT_TRUE(start >= 0 && end > start) << tag;
    // The length runs from the opening tag through the closing one. For <name>Old</name> with
    // start at 100, end is 109 and the closing tag has 7 characters, so 16 are removed.
    xml.remove(start, end + close.size() - start);
}

}  // namespace

TEST(StyleSet, DecodingRepairsAndRefuses) {
    // Without index styles (an older set) the set gains a default one.
    const ScopedHook factory(TQStyleSet::defaultIndexStyleFactoryHook(), &makeIndexStyle);
    auto set = fullSet(QStringLiteral("Old"));
    set->setIndexStyles({});
    auto read = unarchiveDocument(editedArchive(set, [](QByteArray& xml) {
        removeElement(xml, "index-styles");
        removeElement(xml, "default-index-style");
    }));
    ASSERT_TRUE(read && read->styleSet);
    ASSERT_EQ(read->styleSet->indexStyles().size(), 1u);
    EXPECT_EQ(read->styleSet->indexStyles()[0]->styleName(), QStringLiteral("Default index style"));
    // The added style is not made the default: the ID stays empty.
    EXPECT_EQ(read->styleSet->defaultIndexStyleID(), QString(""));

    // An empty list of another kind: no repair.
    auto partial = makeSet(QStringLiteral("Partial"), {{C, styles(C, 1)}});
    read = unarchiveDocument(archive(*makeRef<TestDocument>(partial, TQStyleArray{})));
    ASSERT_TRUE(read && read->styleSet);
    EXPECT_TRUE(read->styleSet->indexStyles().empty());

    // A set without a name is not made.
    read = unarchiveDocument(editedArchive(set, [](QByteArray& xml) { removeElement(xml, "name"); }));
    // Only the set is lost. The document around it is still built, with a null styleSet.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->styleSet, nullptr);
}

TEST(StyleSet, UniqueCopiesOfStoredDefaults) {
    auto shared = TestStyle::make(C, QStringLiteral("Shared"), 5);
    auto twin = shared->copyStyle(true);  // equal but for the ID
    auto set = fullSet(QStringLiteral("Defaults"));
    set->setCharacterStyles({shared, twin});
    // Refers to the shared object itself, which makes it possible to check below that references
    // follow the merged copy.
    set->addParagraphStyle(TestStyle::make(P, QStringLiteral("Refers"), 3, shared));
    // The set is the root object here, without a TestDocument around it.
    Ref<FileWrapper> stored = archive(*set);

    // The same data is read once as a folder and once as a zipped file, and both must give the
    // same result.
    for (bool zipped : {false, true}) {
        Ref<const FileWrapper> wrapper = stored;
        if (zipped) wrapper = fileWrapperByZipping(*stored);
        auto copy = TQStyleSet::makeUniqueFromDefaultFileWrapper<TestStyleUnarchiver>(wrapper);
        ASSERT_TRUE(copy) << zipped;
        EXPECT_NE(copy->stylesetID(), set->stylesetID());
        for (TQStyleKind kind : kTQAllStyleKinds)
            for (const auto& s : copy->stylesOfKind(kind))
                EXPECT_FALSE(TQStyleArrayMatchStyleWithID(set->stylesOfKind(kind), s->styleID()))
                    << s->styleName().toStdString();
        // Equal styles within the data became one copy, which the paragraph style refers to.
        ASSERT_EQ(copy->characterStyles().size(), 2u);
        EXPECT_NE(copy->characterStyles()[0], copy->characterStyles()[1]);  // duplicates are split again
        // The referring style was appended after the two from fullSet, so it is the last one.
        auto refers = refCast<TestStyle>(copy->paragraphStyles().back());
        ASSERT_TRUE(refers);
        EXPECT_EQ(refers->related(), copy->characterStyles()[0]);
        // An override left behind would still be in force for styles read later, including those
        // of the next pass of this loop.
        for (TQStyleKind kind : kTQAllStyleKinds) EXPECT_EQ(TQStyle::styleContextOverrideForKind(kind), nullptr);
    }
}

TEST(StyleSet, UniqueCopiesOfUnreadableDataFail) {
    LogCapture log;
    auto garbage = FileWrapper::regularFileWithContents(QByteArray("not a zip archive"), QStringLiteral("set"));
    EXPECT_EQ(TQStyleSet::makeUniqueFromDefaultFileWrapper<TestStyleUnarchiver>(garbage), nullptr);
    ASSERT_EQ(log.messages().size(), 1);
    // Only the start is compared, as the rest of the message gives the reason for the failure.
    EXPECT_TRUE(log.messages()[0].startsWith(
        QStringLiteral("+[TQStyleSet makeUniqueFromDefaultFileWrapper:], unzipping failed: ")))
        << log.messages()[0].toStdString();
    for (TQStyleKind kind : kTQAllStyleKinds) EXPECT_EQ(TQStyle::styleContextOverrideForKind(kind), nullptr);
}

namespace {

// An archive reader that fails with an exception other than Exception once the contexts are in.
struct ThrowingUnarchiver {
    // Matches the static call that makeUniqueFromDefaultFileWrapper makes on its reader type, so
    // this struct can stand in for a real unarchiver. The arguments are ignored.
    template <class U>
    static ObjectRef unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(Ref<const FileWrapper>,
                                                                               Ref<TQXMLObjectBuilding>,
                                                                               TQXMLUnarchiverEnvironment*) {
        // Proves that the contexts were in place at the moment of the throw. Without this, the
        // null checks afterwards would also pass if none had ever been installed.
        for (TQStyleKind kind : kTQAllStyleKinds) EXPECT_NE(TQStyle::styleContextOverrideForKind(kind), nullptr);
        throw std::runtime_error("reader failed");
    }
};

}  // namespace

TEST(StyleSet, UniqueCopiesRemoveTheirContextsWhateverTheReaderThrows) {
    const Ref<FileWrapper> stored = archive(*fullSet(QStringLiteral("Any")));
    // The exception must come through with its own type, neither swallowed nor turned into a null
    // result.
    EXPECT_THROW(TQStyleSet::makeUniqueFromDefaultFileWrapper<ThrowingUnarchiver>(stored), std::runtime_error);
    for (TQStyleKind kind : kTQAllStyleKinds) EXPECT_EQ(TQStyle::styleContextOverrideForKind(kind), nullptr);
}

TEST(StyleSet, Description) {
    auto set = makeSet(QStringLiteral("S"), {{C, styles(C, 1)}});
    const QString d = set->description();
    // The address differs from run to run, so only the text up to it is compared.
    EXPECT_TRUE(d.startsWith(QStringLiteral("TQStyleSet: 0x"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("\nSectin Styles: ")));
    EXPECT_TRUE(d.contains(set->characterStyles()[0]->styleID()));
}

}  // namespace kavrit
