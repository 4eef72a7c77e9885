/*
 * Drives the style list palettes, the two-surface palettes that wrap them and the list attributes
 * palette through fake clients, and checks the rows, button states and commands that result. In
 * the style tests a client registers with a menu manager, the palette shows that client's set as
 * rows, and applying a row sends a command down a responder chain to a recorder. In the list tests
 * the palette talks to its front client directly, and the fake counts or stores what it receives.
 * Fakes are mostly changed by plain assignment, so a test must then notify the manager or call
 * adjust() before it reads the widgets.
 */
#include "app/styleui/TQListSectionPalettes.h"
#include "app/styleui/TQListStyleEditor.h"
#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleListPalettes.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "app/controls/TQEnumPopups.h"
#include "app/palettes/TQAttributesButton.h"

#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/UserDefaults.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

// Character style palette over a set of Body, a divider and Emphasis, so rows 0, 1 and 2 match the
// set's own indices until a null row is added in front. Members are destroyed in reverse order:
// the palette goes before the manager it refers to, and the manager before the chain and
// responder.
class StyleList : public testing::Test {
protected:
    StyleList()
        : saved(TQStyleUIServices::shared()), manager(TQStyleMenuKind::character),
          palette(TQStyleMenuKind::character, manager) {
        // The responder answers to the whole command list, so a test sees any command the palette
        // sends rather than having it go unanswered.
        for (const TQCommandInfo& info : TQAllCommands()) responder.answered.push_back(info.id);
        chain.setResponder(TQResponderChain::Link::Document, &responder);
        manager.setCommandChain(&chain);
        manager.setDefaultStyleSet([this] { return set; });
        TQStyleUIServices& services = TQStyleUIServices::shared();
        // The two alerts are replaced by lambdas that count or record and return at once, so no
        // test waits on a dialog.
        services.showLockedStyleSetAlert = [this] { ++lockedSetAlerts; };
        services.confirmStyleDeletion = [this](const QString& title, const QString&) {
            questions << title;
            return answer;
        };
        client->set = set;
        // The palette has to be active to hold rows, so the surface and activation come first and
        // registering the client completes the setup.
        palette.paletteSurface();
        palette.setActivated(true);
        manager.registerFrontClient(client.get());
    }
    ~StyleList() override {
        manager.resignFrontClient(*client);
        // The replaced services capture this fixture, so the shared copy must be put back before
        // the fixture is gone.
        TQStyleUIServices::shared() = saved;
    }
    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < palette.styleList()->count(); ++i) out << palette.styleList()->item(i)->text();
        return out;
    }
    // A row that carries no check state yields an invalid variant, which reads as Qt::Unchecked,
    // the enum's zero value. The row must exist, because item() returns null outside the list.
    Qt::CheckState state(int row) const {
        return palette.styleList()->item(row)->data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
    bool selectable(int row) const { return palette.styleList()->item(row)->flags() & Qt::ItemIsSelectable; }
    // Takes an index into the set, not a row: 0 is Body, 1 the divider, 2 Emphasis.
    const Ref<TQStyle>& character(std::size_t i) const { return set->characterStyles()[i]; }
    void choose(int row) { palette.styleList()->setCurrentRow(row); }

    TQStyleUIServices saved;
    Ref<TQStyleSet> set =
        validSet(QStringLiteral("Novel"), {QStringLiteral("Body"), QStringLiteral("-"), QStringLiteral("Emphasis")});
    Ref<StyleClient> client = makeRef<StyleClient>();
    RecordingResponder responder;
    TQResponderChain chain;
    TQStyleMenuManager manager;
    TQStyleListPalette palette;
    QStringList questions;
    // What the deletion question returns; false plays the user pressing Cancel.
    bool answer = true;
    int lockedSetAlerts = 0;
};

TEST_F(StyleList, RowsShowTheSetThenThePrivateStyles) {
    client->privateStyles = {TQCharacterStyle::withCharacterStyleName(QStringLiteral("Local"))};
    manager.privateStylesChanged(*client);
    // Five rows come from three set entries and one private style: the entry named "-" shows as an
    // empty divider at row 1, another blank at row 3 parts the groups, and the private style at
    // row 4 gets a diamond prefix.
    EXPECT_EQ(texts(), (QStringList{"Body", "", "Emphasis", "", QStringLiteral("\u25C6 Local")}));
    EXPECT_FALSE(selectable(1)) << "a style named \"-\"";
    EXPECT_FALSE(selectable(3)) << "the blank row before the private styles";
    EXPECT_TRUE(selectable(4));
    choose(4);
    EXPECT_FALSE(palette.deleteButton()->isEnabled()) << "a private style";
}

TEST_F(StyleList, AClientWithoutAStyleGetsTheNullRowWhoseApplyHandsItTheNullStyle) {
    client->nullName = QStringLiteral("<any character style>");
    // One null entry means the selection has no style, which is different from an empty selection
    // list.
    client->selected.styles = {nullptr};
    manager.privateStylesChanged(*client);
    // The null row and its blank push the set down by two, so Body is now row 2 and Emphasis row
    // 4.
    EXPECT_EQ(texts(), (QStringList{"<any character style>", "", "Body", "", "Emphasis"}));
    EXPECT_TRUE(selectable(0));
    EXPECT_FALSE(selectable(1));
    EXPECT_EQ(state(0), Qt::Checked);
    choose(2);
    EXPECT_TRUE(palette.applyButton()->isEnabled());
    EXPECT_FALSE(palette.editButton()->isEnabled()) << "a null-capable client edits no style";
    choose(0);
    palette.applyStyle(Qt::NoModifier);
    ASSERT_EQ(responder.performed.size(), 1u);
    // The command carries the Null object rather than an empty reference, so a receiver can tell
    // "remove the style" from "no argument".
    EXPECT_EQ(responder.performed[0], (std::pair{TQCommandId::SetCharacterStyle, ObjectRef(Null::null())}));
}

TEST_F(StyleList, SelectedStylesAreMarked) {
    // Table: the selection, the overridden styles, then the marks of Body and Emphasis, whether
    // Save Changes is enabled on Body.
    struct Case {
        std::vector<std::size_t> selected, overridden;
        Qt::CheckState body, emphasis;
        QString bodyText;
        bool save;
    };
    // One selected style is Checked, while two make each of them PartiallyChecked. The plus sign
    // follows the override alone, but saving also needs a single selected style: in the third case
    // Body is overridden and still cannot be saved.
    for (const Case& c : {Case{{0}, {}, Qt::Checked, Qt::Unchecked, "Body", false},
                          Case{{0}, {0}, Qt::Checked, Qt::Unchecked, "Body+", true},
                          Case{{0, 2}, {0}, Qt::PartiallyChecked, Qt::PartiallyChecked, "Body+", false}}) {
        // Clears the marks of the previous case, since the loop below only appends.
        client->selected = {};
        for (const std::size_t i : c.selected) client->selected.styles.push_back(character(i));
        for (const std::size_t i : c.overridden) client->selected.overridden.push_back(character(i));
        manager.selectedStylesChanged(*client);
        choose(0);
        EXPECT_EQ(state(0), c.body);
        EXPECT_EQ(state(2), c.emphasis);
        EXPECT_EQ(texts().front(), c.bodyText);
        EXPECT_EQ(palette.saveChangesButton()->isEnabled(), c.save) << c.bodyText.toStdString();
    }
}

TEST_F(StyleList, ApplyAndTheAltDoubleClickEdits) {
    std::vector<ObjectRef> edited;
    // Stands in for a real editor window. It keeps its own copy of the request, because the
    // factory only receives a reference.
    struct Editor final : TQStyleEditor {
        explicit Editor(const TQStyleEditorRequest& r) : request(r) {}
        const TQStyle& originalStyle() const override { return *request.style; }
        bool runEditingSession(bool) override {
            // Reports back to the owner from inside the session, so the owner has to cope with the
            // callback before runEditingSession returns.
            request.owner->styleEditorDidModifyStyle(*this, false);
            return false;
        }
        TQStyleEditorRequest request;
    };
    manager.setEditorFactory([&](const TQStyleEditorRequest& request) {
        // Recorded when the factory is called, so an entry here means that the palette asked for
        // an editor.
        edited.push_back(request.style);
        return std::make_shared<Editor>(request);
    });
    palette.rowDoubleClicked(2, Qt::NoModifier);
    ASSERT_EQ(responder.performed.size(), 1u);
    EXPECT_EQ(responder.performed[0], (std::pair{TQCommandId::SetCharacterStyle, ObjectRef(character(2))}));
    palette.rowDoubleClicked(0, Qt::AltModifier);
    EXPECT_EQ(edited, std::vector<ObjectRef>{character(0)});
    EXPECT_EQ(responder.performed.size(), 1u) << "Alt edits rather than applies";
    // Only Alt on its own edits; adding Ctrl brings back the plain double click, so the count goes
    // from 1 to 2.
    palette.rowDoubleClicked(0, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(responder.performed.size(), 2u) << "Alt with Ctrl applies";
}

TEST_F(StyleList, DeleteAsksAndWalksBack) {
    choose(2);
    answer = false;
    palette.deleteStyle();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.front(),
              QStringLiteral("Are you sure you want to delete the style \"Emphasis\" from the Style set \"Novel\"?"));
    EXPECT_EQ(set->characterStyles().size(), 3u) << "Cancel changes nothing";
    answer = true;
    // Row 2 is still current after the cancelled attempt, so the same style is asked about again
    // without a new choice.
    palette.deleteStyle();
    EXPECT_EQ(texts(), (QStringList{"Body", ""}));
    // With Emphasis gone the row before it is the divider, which can't be selected, so the
    // selection moves on to Body.
    EXPECT_EQ(palette.styleList()->currentRow(), 0) << "back past the divider";
}

TEST_F(StyleList, DeleteRefusesALockedSetAndTheLastStyle) {
    set->setLockingState(TQStyleSetLockingState::lockingStateWithValue(1));
    choose(0);
    palette.deleteStyle();
    EXPECT_EQ(lockedSetAlerts, 1);
    // The lock is tested before the question is put, so the user is not asked about a deletion
    // that can't happen.
    EXPECT_TRUE(questions.isEmpty());
    set->setLockingState(TQStyleSetLockingState::lockingStateWithValue(0));

    // A set with one style left: the deletion is dropped without a question and the style stays.
    client->set = validSet(QStringLiteral("Single"), {QStringLiteral("Only")});
    manager.privateStylesChanged(*client);
    choose(0);
    palette.deleteStyle();
    EXPECT_EQ(client->set->characterStyles().size(), 1u);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(StyleList, AnInactivePaletteShowsNothing) {
    palette.setActivated(false);
    EXPECT_EQ(palette.styleList()->count(), 0);
    // A change notice must not fill an inactive palette; the rows return on activation, with no
    // further notice.
    manager.privateStylesChanged(*client);
    EXPECT_EQ(palette.styleList()->count(), 0);
    palette.setActivated(true);
    EXPECT_EQ(palette.styleList()->count(), 3);
}

TEST(StyleKindPalette, TheShownSurfaceIsKeptAndAnOddValueReadsZero) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults")));
    TQStyleMenuManager manager(TQStyleMenuKind::character);
    TQStyleListPalette styles(TQStyleMenuKind::character, manager);
    // There are two surfaces, so 0 and 1 are kept while 2 and -1 fall back to 0. Each value gets a
    // new palette, and the defaults live in a temporary directory away from the user's own
    // settings.
    for (const auto& [stored, read] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}, std::pair{-1, 0}}) {
        defaults.setIntegerForKey(stored, kTQCharacterTPaletteSelectedSurfaceKey);
        EXPECT_EQ(TQStyleKindTPalette(TQStyleMenuKind::character, styles, &defaults).selectedSurfaceIndex(), read)
            << stored;
    }
    TQStyleKindTPalette palette(TQStyleMenuKind::character, styles, &defaults);
    palette.setSelectedSurfaceIndex(1);
    EXPECT_EQ(defaults.integerForKey(kTQCharacterTPaletteSelectedSurfaceKey), 1);
    EXPECT_EQ(palette.paletteSurfacesTitles(), (QStringList{"Attributes", "Styles"}));
}

TEST(StyleKindPalette, TheFiveKindsEachKeepTheirOwnSurface) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults")));
    const std::array<std::tuple<TQStyleMenuKind, const char*, const char*, QString>, 5> kinds{{
        {TQStyleMenuKind::character, "character", "Character", kTQCharacterTPaletteSelectedSurfaceKey},
        {TQStyleMenuKind::paragraph, "paragraph", "Paragraph", kTQParagraphTPaletteSelectedSurfaceKey},
        {TQStyleMenuKind::list, "list", "List", kTQListTPaletteSelectedSurfaceKey},
        {TQStyleMenuKind::section, "section", "Section", kTQSectionTPaletteSelectedSurfaceKey},
        {TQStyleMenuKind::page, "page", "Page", kTQPageTPaletteSelectedSurfaceKey},
    }};
    for (const auto& [kind, identification, title, key] : kinds) {
        TQStyleMenuManager manager(kind);
        TQStyleListPalette styles(kind, manager);
        TQStyleKindTPalette palette(kind, styles, &defaults);
        EXPECT_EQ(palette.paletteIdentification(), QLatin1String(identification));
        EXPECT_EQ(palette.paletteTitle(), QLatin1String(title));
        // All five rounds share one store. Paragraph still reads 0 after character has written 1,
        // which shows that the keys are separate.
        EXPECT_EQ(palette.selectedSurfaceIndex(), 0) << "a first start shows the attributes";
        palette.setSelectedSurfaceIndex(1);
        EXPECT_EQ(defaults.integerForKey(key), 1) << identification;
        const std::vector<QWidget*> surfaces = palette.paletteSurfaces();
        ASSERT_EQ(surfaces.size(), 2u);
        EXPECT_NE(surfaces[0], surfaces[1]);
        palette.setPaletteEnabled(false);
        // Disabling the outer palette reaches the style list palette inside it.
        EXPECT_FALSE(styles.paletteEnabled()) << identification;
        palette.setPaletteEnabled(true);
        ASSERT_TRUE(TQStyleKindTPalette::sharedPaletteWithID(QLatin1String(identification)));
    }
    EXPECT_EQ(TQStyleKindTPalette::sharedPaletteWithID(QStringLiteral("table")), nullptr);
}

// The styles of the other kinds list and apply through their own commands.
TEST(StyleKindPalette, ListSectionAndPageStylesApplyThroughTheirCommands) {
    const std::array<std::tuple<TQStyleMenuKind, TQCommandId, std::size_t>, 3> kinds{{
        {TQStyleMenuKind::list, TQCommandId::SetListStyle, 1},
        {TQStyleMenuKind::section, TQCommandId::SetSectionStyle, 1},
        {TQStyleMenuKind::page, TQCommandId::SetPageStyle, 1},
    }};
    for (const auto& [kind, command, count] : kinds) {
        TQStyleMenuManager manager(kind);
        RecordingResponder responder;
        // Answers this kind's command and no other, so a palette sending a different kind's
        // command would record nothing.
        responder.answered = {command};
        TQResponderChain chain;
        chain.setResponder(TQResponderChain::Link::Document, &responder);
        manager.setCommandChain(&chain);
        Ref<StyleClient> client = makeRef<StyleClient>();
        client->set = validSet(QStringLiteral("Kinds"));
        manager.setDefaultStyleSet([&] { return client->set; });
        TQStyleListPalette palette(kind, manager);
        palette.paletteSurface();
        palette.setActivated(true);
        manager.registerFrontClient(client.get());
        ASSERT_EQ(palette.rows().size(), count);
        palette.styleList()->setCurrentRow(0);
        palette.applyStyle(Qt::NoModifier);
        ASSERT_EQ(responder.performed.size(), 1u);
        EXPECT_EQ(responder.performed[0].first, command);
        // Compares pointers: the style sent is the very object in the row, not an equal copy.
        EXPECT_EQ(responder.performed[0].second.get(), palette.rows()[0].style.get());
        // The client is declared after the manager and so is released first; it must resign while
        // it still exists.
        manager.resignFrontClient(*client);
    }
}

// ---- The list palette

struct RecordingListClient final : TQListPaletteClient {
    Ref<TQStyleSet> set = validSet(QStringLiteral("Lists"));
    Ref<const TQListLevelAttributes> level = TQListLevelAttributes::make(20, 30, 10, 1, 1, nullptr);
    bool rtl = false;
    std::int64_t startAt = 7;
    std::vector<Ref<const TQListLevelAttributesOverride>> overrides;
    int increments = 0, decrements = 0;
    RecordingListClient() : TQListPaletteClient([this] { return set.get(); }) {}
    Ref<const TQListLevelAttributes> getCurrentListLevelAttributes(std::int64_t* s, bool* r) override {
        *s = startAt;
        *r = rtl;
        // A null level stands for a selection without a list; the start index and direction are
        // filled in even then.
        return level;
    }
    void incrementListLevel() override { ++increments; }
    void decrementListLevel() override { ++decrements; }
    void resetListLevelToLevelZero() override {}
    void setCurrentListStartAtIndex(std::int64_t) override {}
    void setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& o) override {
        overrides.push_back(o);
    }
};

// The palette is shared by the whole process and outlives each test, so the fixture's client
// registers on entry and resigns on exit. The resign also runs after a test has put another
// client, or none, in front.
class ListPalette : public testing::Test {
protected:
    ListPalette() {
        palette.paletteSurface();
        palette.registerFrontListAttributesUIClient(&client);
    }
    ~ListPalette() override { palette.resignFrontListAttributesUIClient(&client); }
    TQListPalette& palette = TQListPalette::sharedPalette();
    RecordingListClient client;
};

TEST_F(ListPalette, InARightToLeftListTheRightButtonDecreases) {
    client.rtl = true;
    // The direction was changed behind the palette's back, and adjust() makes it read the client
    // again.
    palette.adjust();
    EXPECT_EQ(palette.levelRightButton()->toolTip(), QStringLiteral("Decrease"));
    palette.levelRightButton()->click();
    EXPECT_EQ(client.decrements, 1);
    EXPECT_EQ(client.increments, 0);
    client.rtl = false;
    palette.adjust();
    EXPECT_EQ(palette.levelRightButton()->toolTip(), QStringLiteral("Increase"));
    palette.levelRightButton()->click();
    EXPECT_EQ(client.increments, 1);
}

TEST_F(ListPalette, ATypedMarginSendsAnOverrideOfTheMarginOnly) {
    EXPECT_EQ(palette.startAtField()->text(), QStringLiteral("7"));
    palette.marginField()->setText(QStringLiteral("36"));
    // Imitates typing. setText() clears the modified flag and does not emit editingFinished, so
    // the flag is set after the text and the signal is sent by hand.
    palette.marginField()->setModified(true);
    emit palette.marginField()->editingFinished();
    ASSERT_EQ(client.overrides.size(), 1u);
    // The mask equals the margin bit exactly, so the level's other attributes are left alone.
    EXPECT_EQ(client.overrides[0]->activeOverrides(), std::uint32_t(kListLevelOverrideMarginPosition));
    EXPECT_EQ(client.overrides[0]->marginPosition(), 36);
}

TEST_F(ListPalette, WhileBlockedEveryControlIsDisabled) {
    EXPECT_TRUE(palette.marginField()->isEnabled());
    // Registering null blocks the palette; the start field then falls back to 1 instead of the
    // client's 7.
    palette.registerFrontListAttributesUIClient(nullptr);
    for (QWidget* control :
         {static_cast<QWidget*>(palette.levelRightButton()), static_cast<QWidget*>(palette.levelLeftButton()),
          static_cast<QWidget*>(palette.levelResetButton()), static_cast<QWidget*>(palette.marginField()),
          static_cast<QWidget*>(palette.symbolTypePopup()), static_cast<QWidget*>(palette.symbolAttributesButton()),
          static_cast<QWidget*>(palette.startAtField())})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(palette.startAtField()->text(), QStringLiteral("1"));
    // Calls the action directly, since a disabled button would swallow the click and hide whether
    // the action itself checks for a client.
    palette.levelRight();
    EXPECT_EQ(client.increments, 0) << "no client, no change";
}

TEST_F(ListPalette, WithoutAListOnlyTheLevelButtonsWork) {
    // The client stays in front but reports no list. Changing the level still works, while the
    // fields that describe a list have nothing to show.
    client.level = nullptr;
    palette.adjust();
    EXPECT_TRUE(palette.levelRightButton()->isEnabled());
    EXPECT_FALSE(palette.marginField()->isEnabled());
    EXPECT_FALSE(palette.startAtField()->isEnabled());
}

TEST_F(ListPalette, TheListStyleEditorShowsStartAtOneDisabled) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults")));
    TQListStyleEditor editor(TQStyleCast<TQListStyle>(ObjectRef(client.set->listStyles()[0])), client.set, nullptr,
                             &defaults);
    editor.window();
    // The editor takes the fixture client's place, so the same level buttons now move its selected
    // level. Levels count from zero: left at 0 stays at 0, and right goes to 1, labelled "Level
    // two".
    palette.registerFrontListAttributesUIClient(&editor);
    EXPECT_FALSE(palette.startAtField()->isEnabled());
    EXPECT_EQ(palette.startAtField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(palette.marginField()->isEnabled());
    palette.levelLeftButton()->click();
    EXPECT_EQ(editor.levelsView()->selectedLevel(), 0u) << "level one has no level above";
    palette.levelRightButton()->click();
    EXPECT_EQ(editor.levelsView()->selectedLevel(), 1u);
    EXPECT_EQ(editor.levelLabel()->text(), QStringLiteral("Selected: Level two"));
    // The shared palette outlives this local editor, so it must let go of it here. The earlier
    // client does not come back to the front.
    palette.resignFrontListAttributesUIClient(&editor);
    EXPECT_EQ(palette.frontClient(), nullptr);
}

}  // namespace

}  // namespace kavrit::styleuitest
