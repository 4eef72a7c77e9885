/*
 * Exercises the style sets session directly, without a window: choosing, adding, renaming,
 * deleting and locking sets, and the commands on the styles inside them. A session is started for
 * a document or for none, works on editable copies, and ends by save, which carries the changes to
 * the manager and its files, or by cancel, which drops them. Destroying a running session ends it
 * as well. The first fixture counts blocks, change notices and beeps; the second builds on it with
 * a set of three character and three paragraph styles, selected in a started session.
 */
#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleSetsSession.h"
#include "app/styleui/tests/StyleUITestSupport.h"
#include "app/testing/TestBeeps.h"

#include "editing/TQAttributesEditor.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

// Two clients cover both kinds of document: one uses a set that the manager holds, the other
// brings a set of its own. The session is built here but not started, so a test can pick the
// document or connect to signals first.
class StyleSetsSession : public testing::Test {
protected:
    StyleSetsSession() : saved(TQStyleUIServices::shared()) {
        TQStyleUIServices& services = TQStyleUIServices::shared();
        services.blockManagersAndPalettes = [this] { ++blocks; };
        services.unblockManagersAndPalettes = [this] { --blocks; };
        support.storeSet(QStringLiteral("Novel"), *validSet(QStringLiteral("Novel")));
        support.storeSet(QStringLiteral("Report"), *validSet(QStringLiteral("Report")));
        manager->loadStyleSets();
        observers.observe(kTQStylesHasBeenModifiedNotification, nullptr, [this](const Notification&) { ++notices; });
        own.set = validSet(QStringLiteral("Letter"));
        // Taken after loadStyleSets, since the manager has no loaded set to share before that.
        // Index 0 is Novel, which makes it row 0 of a session.
        global.set = manager->styleSets()[0];
        manager->registerDocument(&global);
        manager->registerDocument(&own);
    }
    ~StyleSetsSession() override {
        // A session still running calls the unblock services as it is destroyed, so it goes before
        // the saved services return. The clients are members declared after the manager and would
        // be destroyed before it, so they are unregistered here.
        session.reset();
        manager->unregisterDocument(&own);
        manager->unregisterDocument(&global);
        TQStyleUIServices::shared() = saved;
    }
    // Names come from the editable copies in row order, so they show unsaved changes that the
    // manager does not have yet.
    QStringList names() const {
        QStringList out;
        for (std::size_t row = 0; row < session->rowCount(); ++row)
            out << session->setAtRow(row)->editableSet()->name();
        return out;
    }

    TQStyleUIServices saved;
    Support support;
    std::unique_ptr<TQStyleSetManager> manager =
        std::make_unique<TQStyleSetManager>(TQStyleSetManagerOptions{.supportFolder = &support.manager});
    SetClient global, own;
    // Declared after the manager it works on, so it is also destroyed before it.
    std::unique_ptr<TQStyleSetsSession> session = std::make_unique<TQStyleSetsSession>(*manager);
    ObserverToken observers;
    // blocks is 1 while a session runs and 0 when block and unblock calls balance; notices counts
    // the posts of the styles-modified notification.
    int blocks = 0, notices = 0;
    windowtest::TestBeeps beeps;
};

TEST_F(StyleSetsSession, TheDocumentsSetIsSelectedAndAnOwnSetFollowsTheGlobalOnes) {
    session->start(&global);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(names(), (QStringList{"Novel", "Report", "Letter"}));
    EXPECT_EQ(session->current(), session->setAtRow(0));
    EXPECT_FALSE(session->canMakeCurrentSetGlobal());
    session->cancel();
    session->start(&own);
    // Letter is at row 2, behind the two global sets, and starting for its owner selects it there.
    // Starting for the other client selected row 0, where its set Novel is.
    EXPECT_EQ(session->current(), session->setAtRow(2));
    EXPECT_TRUE(session->canMakeCurrentSetGlobal());
    EXPECT_FALSE(session->canDeleteCurrentSet()) << "a document's own set is never deleted";
    session->cancel();
    EXPECT_EQ(blocks, 0);
}

TEST_F(StyleSetsSession, CancelLeavesTheSetsTheFilesAndTheDocuments) {
    // The sets and file names are noted before the session so that an add, a delete and a rename
    // can all be compared with them after cancel.
    const std::vector<Ref<TQStyleSet>> before = manager->styleSets();
    const QStringList files = support.files();
    session->start(nullptr);
    session->addStyleSet();
    session->selectRow(1);
    session->deleteStyleSet();
    session->selectRow(0);
    // A rename returns the reason it was refused, so an empty string means it was accepted. The
    // name is then Renamed in the session's copy, while the manager's set stays Novel.
    EXPECT_EQ(session->renameCurrentSet(QStringLiteral("Renamed")), QString());
    session->cancel();
    EXPECT_EQ(manager->styleSets(), before);
    EXPECT_EQ(manager->styleSets()[0]->name(), QStringLiteral("Novel"));
    EXPECT_EQ(support.files(), files);
    EXPECT_EQ(own.set->name(), QStringLiteral("Letter"));
    EXPECT_EQ(notices, 0);
}

TEST_F(StyleSetsSession, SaveAfterOneChangedStyleNoticesOnceAndStores) {
    // Held from before the session, so that after save the manager's style can be compared by
    // address: save has to write into the existing style, not put a new one in its place.
    const Ref<TQStyle> text = manager->styleSets()[1]->paragraphStyles()[0];
    session->start(nullptr);
    session->selectRow(1);
    // The copy is changed directly, not through a session command, so save has to find the
    // difference by itself.
    auto& copy = static_cast<TQParagraphStyle&>(*session->current()->editableSet()->paragraphStyles()[0]);
    const TQParagraphAlignment* centred = TQParagraphAlignment::alignmentWithValue(1);
    copy.setAttributeForKey(ObjectRef(centred), xml_alignment);
    session->save();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(manager->styleSets()[1]->paragraphStyles()[0].get(), text.get()) << "changed in place";
    EXPECT_EQ(static_cast<const TQParagraphStyle&>(*text).attributes().objectForKey(xml_alignment).get(), centred);
    // Stored: a manager of the folder reads the change.
    TQStyleSetManager reread({.supportFolder = &support.manager});
    reread.loadStyleSets();
    ASSERT_EQ(reread.styleSets().size(), 2u);
    const auto& stored = static_cast<const TQParagraphStyle&>(*reread.styleSets()[1]->paragraphStyles()[0]);
    EXPECT_TRUE(stored.attributes().objectForKey(xml_alignment)->isEqual(*centred));
}

TEST_F(StyleSetsSession, NewAndDuplicatedSetsTakeUniqueNames) {
    session->start(nullptr);
    session->addStyleSet();
    session->addStyleSet();
    // A duplicate becomes the current set. Going back to row 0 gives Novel copy and then Novel
    // copy 2; the third call, without going back, copies the copy and gives Novel copy 2 copy. New
    // sets are placed before Letter, the document's own set.
    session->selectRow(0);
    session->duplicateStyleSet();
    session->selectRow(0);
    session->duplicateStyleSet();
    session->duplicateStyleSet();
    EXPECT_EQ(names(), (QStringList{"Novel", "Report", "untitled style set", "untitled style set 2", "Novel copy",
                                    "Novel copy 2", "Novel copy 2 copy", "Letter"}));
    session->selectRow(2);
    EXPECT_FALSE(session->message().isEmpty()) << "an empty set is not valid";
    // Each refusal returns its reason and leaves the name alone, so after three tries the set is
    // still called untitled style set.
    EXPECT_FALSE(session->renameCurrentSet(QStringLiteral("Novel")).isEmpty()) << "a name another set has";
    EXPECT_FALSE(session->renameCurrentSet(QStringLiteral("a/b")).isEmpty()) << "no file name";
    EXPECT_FALSE(session->renameCurrentSet(QString()).isEmpty());
    EXPECT_EQ(session->current()->editableSet()->name(), QStringLiteral("untitled style set"));
    session->save();
    // Eight rows less Letter, which belongs to a document. The empty sets are counted too: the
    // message about them does not stop the save.
    EXPECT_EQ(manager->styleSets().size(), 7u);
    EXPECT_EQ(notices, 0) << "no existing style changed";
}

TEST_F(StyleSetsSession, TheLastValidGlobalSetIsNeverDeleted) {
    session->start(nullptr);
    session->selectRow(1);
    session->deleteStyleSet();
    EXPECT_EQ(names(), (QStringList{"Novel", "Letter"}));
    // With Report gone, Letter moves up to row 1, yet the selection goes to row 0, so it stays on
    // a global set and does not fall on the document's own.
    EXPECT_EQ(session->current(), session->setAtRow(0)) << "the new last global row";
    EXPECT_FALSE(session->canDeleteCurrentSet());
    // Novel is now the single global set, so the command beeps and changes nothing.
    session->deleteStyleSet();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(session->globalCount(), 1u);
    session->cancel();
}

TEST_F(StyleSetsSession, ALockedSetSaysSo) {
    session->start(nullptr);
    session->selectRow(0);
    session->setCurrentSetLocked(true);
    EXPECT_TRUE(session->current()->isLocked());
    EXPECT_EQ(session->message(), QStringLiteral("This style set is locked, you cannot modify a locked set"));
    session->cancel();
    // The lock was set on the session's copy, so cancel drops it like any other change.
    EXPECT_FALSE(manager->styleSets()[0]->isLocked());
}

TEST_F(StyleSetsSession, MakeGlobalSwitchesTheDocumentAtSave) {
    // Records what the signal reports. It is connected before start, and the session serves as
    // context object too, so the connection ends with it.
    std::vector<std::pair<TQStyleSetManagerClient*, Ref<TQStyleSet>>> switched;
    QObject::connect(
        session.get(), &TQStyleSetsSession::documentSetMadeGlobal, session.get(),
        [&](TQStyleSetManagerClient& document, const Ref<TQStyleSet>& set) { switched.emplace_back(&document, set); });
    session->start(&own);
    session->makeGlobal();
    // Letter was already behind the global sets, so the order stays the same and just the global
    // count goes from 2 to 3.
    EXPECT_EQ(names(), (QStringList{"Novel", "Report", "Letter"}));
    EXPECT_EQ(session->globalCount(), 3u);
    session->save();
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0].first, &own);
    EXPECT_EQ(switched[0].second->name(), QStringLiteral("Letter"));
    // The set handed to the document is one the manager now holds, so the document shares it like
    // any global set. Its file appears beside the other two.
    EXPECT_TRUE(manager->containsStyleSet(switched[0].second.get()));
    EXPECT_EQ(support.files(), (QStringList{"Letter", "Novel", "Report"}));
}

TEST_F(StyleSetsSession, ASessionDestroyedUnendedLeavesNoBlock) {
    session->start(nullptr);
    EXPECT_EQ(blocks, 1);
    // Neither save nor cancel was called, so the destructor has to give back the block taken by
    // start.
    session.reset();
    EXPECT_EQ(blocks, 0);
}

TEST_F(StyleSetsSession, TheDocumentsTakeNoEditingWhileASessionRuns) {
    std::vector<bool> documentBlocks;
    // The callback refers to a local vector, so both sessions must end inside this body. One still
    // running at teardown would call it after the vector is gone.
    TQStyleUIServices::shared().blockDocumentEditing = [&](bool block) { documentBlocks.push_back(block); };
    session->start(&global);
    EXPECT_EQ(documentBlocks, std::vector<bool>{true});
    session->save();
    // One pair of calls per session: true at start, false at its end. The second session ends by
    // destruction and still adds its pair.
    EXPECT_EQ(documentBlocks, (std::vector<bool>{true, false}));
    session->start(nullptr);
    session.reset();
    EXPECT_EQ(documentBlocks, (std::vector<bool>{true, false, true, false})) << "an unended session too";
}

// ---- The style tables' commands

QStringList styleNames(const TQStyleArray& styles) {
    QStringList out;
    for (const Ref<TQStyle>& style : styles) out << style->styleName();
    return out;
}

// Takes character and paragraph styles only: whatever is not a character style is cast to a
// paragraph style without a check.
QString shortcutOf(const TQStyle& style) {
    if (const auto* character = dynamic_cast<const TQCharacterStyle*>(&style)) return character->shortcut();
    return static_cast<const TQParagraphStyle&>(style).shortcut();
}

// The attribute is an optional wrapping a string. A missing attribute, an empty optional or a
// value of another type ends in an empty string, so a test reads no next style as an empty name.
// The argument must be a paragraph style, as the first cast is unchecked.
QString nextStyleOf(const TQStyle& style) {
    const auto* optional = dynamic_cast<const TQOptional*>(
        static_cast<const TQParagraphStyle&>(style).attributeForKey(xml_x_next_style_name).get());
    const auto* name = optional ? dynamic_cast<const String*>(optional->object().get()) : nullptr;
    return name ? name->string() : QString();
}

// SetUp runs after the base constructor has loaded the two sets, adds Keys, reloads and starts a
// session with no document. Tests then use row numbers from the lists below: Plain, Strong, Quiet
// and Body, Heading, Quote are rows 0 to 2 of their kinds.
class StyleSetsStyles : public StyleSetsSession {
protected:
    void SetUp() override {
        support.storeSet(QStringLiteral("Keys"),
                         *validSet(QStringLiteral("Keys"), {"Plain", "Strong", "Quiet"}, {"Body", "Heading", "Quote"}));
        manager->loadStyleSets();
        session->start(nullptr);
        for (std::size_t row = 0; row < session->rowCount(); ++row)
            if (session->setAtRow(row)->editableSet()->name() == u"Keys") session->selectRow(int(row));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the row numbers
        // are never used on the wrong set.
        ASSERT_EQ(session->current()->editableSet()->name(), QStringLiteral("Keys"));
    }
    // Reads the current set's styles, so after selectRow or addStyleSet the same call answers for
    // another set.
    const TQStyleArray& styles(TQStyleKind kind) const { return session->stylesOfKind(kind); }
    TQEditableStyleSet* current() const { return session->current(); }
};

TEST_F(StyleSetsStyles, AKeyIsHeldByOneStyleOfItsKindOnly) {
    using Change = TQStyleSetsSession::ShortcutChange;
    EXPECT_EQ(session->setStyleShortcut(TQStyleKind::Character, 0, "3"), Change::set);
    EXPECT_EQ(session->setStyleShortcut(TQStyleKind::Paragraph, 0, "3"), Change::set) << "another kind keeps it";
    // Strong takes 3 from Plain, which is left without a key. Body keeps its own 3, since keys are
    // compared within one kind.
    EXPECT_EQ(session->setStyleShortcut(TQStyleKind::Character, 1, "3"), Change::takenFromAnother);
    EXPECT_EQ(shortcutOf(*styles(TQStyleKind::Character)[0]), QString());
    EXPECT_EQ(shortcutOf(*styles(TQStyleKind::Character)[1]), QStringLiteral("3"));
    EXPECT_EQ(shortcutOf(*styles(TQStyleKind::Paragraph)[0]), QStringLiteral("3"));
    // An empty key is not looked up among the other styles. Quiet is cleared and Strong still
    // holds 3.
    EXPECT_EQ(session->setStyleShortcut(TQStyleKind::Character, 2, ""), Change::set) << "no key touches no other";
    EXPECT_EQ(shortcutOf(*styles(TQStyleKind::Character)[1]), QStringLiteral("3"));
    session->setCurrentSetLocked(true);
    // On a locked set both the shortcut and the rename are refused with a beep, which makes the
    // count 2.
    EXPECT_EQ(session->setStyleShortcut(TQStyleKind::Character, 2, "3"), Change::refused);
    EXPECT_FALSE(session->renameStyle(TQStyleKind::Character, 2, "Loud"));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(shortcutOf(*styles(TQStyleKind::Character)[1]), QStringLiteral("3"));
}

TEST_F(StyleSetsStyles, ARenamedParagraphStyleIsFollowedByTheStylesNamingItAsNext) {
    // Builds the attribute value in the form nextStyleOf reads: a string inside an optional.
    const auto next = [](const QString& name) { return makeRef<TQOptional>(ObjectRef(String::with(name))); };
    static_cast<TQParagraphStyle&>(*styles(TQStyleKind::Paragraph)[1])
        .setAttributeForKey(next("Body"), xml_x_next_style_name);
    static_cast<TQParagraphStyle&>(*styles(TQStyleKind::Paragraph)[2])
        .setAttributeForKey(next("Heading"), xml_x_next_style_name);
    // Renaming Body to Text must also rewrite Heading's next style, which named Body. Quote names
    // Heading and so stays as it is.
    EXPECT_TRUE(session->renameStyle(TQStyleKind::Paragraph, 0, "Text"));
    EXPECT_EQ(styleNames(styles(TQStyleKind::Paragraph)), (QStringList{"Text", "Heading", "Quote"}));
    EXPECT_EQ(nextStyleOf(*styles(TQStyleKind::Paragraph)[1]), QStringLiteral("Text"));
    EXPECT_EQ(nextStyleOf(*styles(TQStyleKind::Paragraph)[2]), QStringLiteral("Heading")) << "another name untouched";
    EXPECT_EQ(nextStyleOf(*styles(TQStyleKind::Paragraph)[0]), QString()) << "no next style stays none";
}

TEST_F(StyleSetsStyles, AddingToASetWithoutTextStylesAddsThemFirst) {
    // The new set becomes current and has no styles, so the calls below work on it and not on
    // Keys.
    session->addStyleSet();
    ASSERT_TRUE(styles(TQStyleKind::Character).empty());
    // A list style brings a character and a paragraph style with it when the set has none. The
    // result is the row of the list style itself, 0, and not of the styles added before it.
    EXPECT_EQ(session->addStyle(TQStyleKind::List), 0);
    EXPECT_EQ(styleNames(styles(TQStyleKind::Character)), QStringList{"untitled style"});
    EXPECT_EQ(styleNames(styles(TQStyleKind::Paragraph)), QStringList{"untitled style"});
    EXPECT_EQ(styleNames(styles(TQStyleKind::List)), QStringList{"untitled style"});
    EXPECT_TRUE(styles(TQStyleKind::Section).empty());
    // Text styles exist by now, so just the missing section style is added and the character count
    // stays at 1.
    EXPECT_EQ(session->addStyle(TQStyleKind::Index), 0);
    EXPECT_EQ(styles(TQStyleKind::Section).size(), 1u) << "an index style needs a section style";
    EXPECT_EQ(styles(TQStyleKind::Character).size(), 1u);
}

TEST_F(StyleSetsStyles, ADuplicateIsACopyWithoutTheKeyAndDeleteSelectsItsNeighbour) {
    session->setStyleShortcut(TQStyleKind::Character, 1, "5");
    // Held as a reference of its own, so the original can still be compared after the table has
    // grown.
    const Ref<TQStyle> strong = styles(TQStyleKind::Character)[1];
    // Copies go to the end of the table: three styles fill rows 0 to 2, so the first copy is row 3
    // and the second row 4.
    EXPECT_EQ(session->duplicateStyle(TQStyleKind::Character, 1), 3);
    EXPECT_EQ(session->duplicateStyle(TQStyleKind::Character, 1), 4);
    const TQStyle& copy = *styles(TQStyleKind::Character)[3];
    EXPECT_EQ(copy.styleName(), QStringLiteral("Strong copy"));
    EXPECT_EQ(styles(TQStyleKind::Character)[4]->styleName(), QStringLiteral("Strong copy")) << "names not made unique";
    EXPECT_NE(copy.styleID(), strong->styleID());
    EXPECT_EQ(shortcutOf(copy), QString());
    EXPECT_EQ(shortcutOf(*strong), QStringLiteral("5"));
    // Row -1 stands for no row; the command beeps and returns -1.
    EXPECT_EQ(session->duplicateStyle(TQStyleKind::Character, -1), -1);
    EXPECT_EQ(beeps, 1);

    // The cases run one after the other on the same table. Deleting row 2, Quote, selects row 1;
    // deleting row 0, Body, then selects row 0, which is now Heading, the one style left.
    struct Case {
        int row;
        int selected;
    };
    // Paragraph styles Body, Heading, Quote: the last of three selects the new last, row 0 the new row 0.
    for (const Case c : {Case{2, 1}, Case{0, 0}})
        EXPECT_EQ(session->deleteStyle(TQStyleKind::Paragraph, c.row), c.selected) << c.row;
    EXPECT_EQ(styleNames(styles(TQStyleKind::Paragraph)), QStringList{"Heading"});
    EXPECT_EQ(session->deleteStyle(TQStyleKind::Paragraph, 0), -1) << "the last style of a kind stays";
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(styles(TQStyleKind::Paragraph).size(), 1u);
}

TEST_F(StyleSetsStyles, ADraggedStyleMovesIntoTheGapItWasDroppedIn) {
    session->addStyle(TQStyleKind::Character);
    session->renameStyle(TQStyleKind::Character, 3, "Last");
    // Plain, Strong, Quiet, Last.
    struct Case {
        int from, drop, row;
        QStringList after;
    };
    // Each case starts from the order the case before it left, so they cannot be reordered without
    // new expected lists.
    for (const Case& c :
         {Case{0, 3, 2, {"Strong", "Quiet", "Plain", "Last"}}, Case{3, 0, 0, {"Last", "Strong", "Quiet", "Plain"}},
          Case{1, 1, 1, {"Last", "Strong", "Quiet", "Plain"}}}) {
        EXPECT_EQ(session->moveStyle(TQStyleKind::Character, c.from, c.drop), c.row) << c.from << " to " << c.drop;
        EXPECT_EQ(styleNames(styles(TQStyleKind::Character)), c.after);
    }
    EXPECT_EQ(session->moveStyle(TQStyleKind::Character, 9, 0), -1) << "a row outside the table";
    session->setCurrentSetLocked(true);
    EXPECT_EQ(session->moveStyle(TQStyleKind::Character, 0, 2), -1);
}

TEST_F(StyleSetsStyles, AStyleDroppedOnAnotherSetBringsWhatItRefersToOnce) {
    // Finds a set's row by name, or -1, so the test does not rely on where Keys is sorted.
    const auto setRow = [this](const QString& name) {
        for (std::size_t row = 0; row < session->rowCount(); ++row)
            if (session->setAtRow(row)->editableSet()->name() == name) return int(row);
        return -1;
    };
    const int novel = setRow("Novel"), keys = setRow("Keys");
    EXPECT_FALSE(session->canDropStyleOnSetRow(keys)) << "its own set";
    EXPECT_TRUE(session->canDropStyleOnSetRow(novel));
    EXPECT_FALSE(session->canDropStyleOnSetRow(setRow("Letter"))) << "a document's own set";

    // Quote's associated character style is Quiet, which Novel lacks; Body is in both.
    auto& quote = static_cast<TQParagraphStyle&>(*styles(TQStyleKind::Paragraph)[2]);
    // The optional holds the very Quiet object of the source set, so the drop has to find or make
    // a counterpart and point the copy at that.
    quote.setAttributeForKey(makeRef<TQOptional>(ObjectRef(styles(TQStyleKind::Character)[2])),
                             xml_x_associated_character_style);
    quote.setShortcut("4");
    // This is the session's copy of Novel, so drops show up here at once, before any save.
    TQStyleSet& target = *session->setAtRow(std::size_t(novel))->editableSet();
    static_cast<TQParagraphStyle&>(*target.paragraphStyles()[0]).setShortcut("4");
    ASSERT_TRUE(session->dropStyleOnSetRow(TQStyleKind::Paragraph, 2, novel));
    // The repeated drop must succeed without adding Quote or Quiet a second time.
    ASSERT_TRUE(session->dropStyleOnSetRow(TQStyleKind::Paragraph, 2, novel));
    EXPECT_EQ(styleNames(target.paragraphStyles()), (QStringList{"Text", "Quote"})) << "added once";
    EXPECT_EQ(styleNames(target.characterStyles()), (QStringList{"Body", "Quiet"}));
    const auto& dropped = static_cast<const TQParagraphStyle&>(*target.paragraphStyles()[1]);
    EXPECT_NE(dropped.styleID(), quote.styleID());
    // Text in Novel already has key 4, and a key belongs to one style of its kind, so the arriving
    // copy gives it up and Text keeps it.
    EXPECT_EQ(dropped.shortcut(), QString()) << "Text holds 4 there";
    const TQStyle& quiet = *target.characterStyles()[1];
    EXPECT_NE(quiet.styleID(), styles(TQStyleKind::Character)[2]->styleID());
    const auto* associated =
        dynamic_cast<const TQOptional*>(dropped.attributeForKey(xml_x_associated_character_style).get());
    ASSERT_TRUE(associated);
    EXPECT_EQ(associated->object().get(), &quiet) << "the copy in the target, not the source's";

    // Heading refers to a style equal to Novel's own Body but for its identifier: Novel's is used.
    auto& heading = static_cast<TQParagraphStyle&>(*styles(TQStyleKind::Paragraph)[1]);
    const Ref<TQStyle> body = target.characterStyles()[0]->copyStyle(true);
    current()->addStyle(body);
    heading.setAttributeForKey(makeRef<TQOptional>(ObjectRef(body)), xml_x_associated_character_style);
    ASSERT_TRUE(session->dropStyleOnSetRow(TQStyleKind::Paragraph, 1, novel));
    // Still Body and Quiet: the equal style was matched to Novel's Body, so no third character
    // style was added and the dropped Heading, row 2, points at the existing one.
    EXPECT_EQ(target.characterStyles().size(), 2u);
    const auto* headingStyle =
        dynamic_cast<const TQOptional*>(static_cast<const TQParagraphStyle&>(*target.paragraphStyles()[2])
                                            .attributeForKey(xml_x_associated_character_style)
                                            .get());
    ASSERT_TRUE(headingStyle);
    EXPECT_EQ(headingStyle->object().get(), target.characterStyles()[0].get());

    // Locking acts on the current set and a drop takes its style from the current set, so Novel is
    // selected to be locked and then Keys is selected again as the source.
    session->selectRow(novel);
    session->setCurrentSetLocked(true);
    session->selectRow(keys);
    EXPECT_FALSE(session->canDropStyleOnSetRow(novel)) << "a locked set";
    EXPECT_FALSE(session->dropStyleOnSetRow(TQStyleKind::Paragraph, 0, novel));
}

}  // namespace

}  // namespace kavrit::styleuitest
