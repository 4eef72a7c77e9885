#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleListPalettes.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/UserDefaults.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

class StyleList : public testing::Test {
protected:
    StyleList()
        : saved(TQStyleUIServices::shared()), manager(TQStyleMenuKind::character),
          palette(TQStyleMenuKind::character, manager) {
        for (const TQCommandInfo& info : TQAllCommands()) responder.answered.push_back(info.id);
        chain.setResponder(TQResponderChain::Link::Document, &responder);
        manager.setCommandChain(&chain);
        manager.setDefaultStyleSet([this] { return set; });
        TQStyleUIServices& services = TQStyleUIServices::shared();
        services.showLockedStyleSetAlert = [this] { ++lockedSetAlerts; };
        services.beep = [] {};
        services.confirmStyleDeletion = [this](const QString& title, const QString&) {
            questions << title;
            return answer;
        };
        client->set = set;
        palette.paletteSurface();
        palette.setActivated(true);
        manager.registerFrontClient(client.get());
    }
    ~StyleList() override {
        manager.resignFrontClient(*client);
        TQStyleUIServices::shared() = saved;
    }
    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < palette.styleList()->count(); ++i) out << palette.styleList()->item(i)->text();
        return out;
    }
    Qt::CheckState state(int row) const {
        return palette.styleList()->item(row)->data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
    bool selectable(int row) const { return palette.styleList()->item(row)->flags() & Qt::ItemIsSelectable; }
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
    bool answer = true;
    int lockedSetAlerts = 0;
};

TEST_F(StyleList, RowsShowTheSetThenThePrivateStyles) {
    client->privateStyles = {TQCharacterStyle::withCharacterStyleName(QStringLiteral("Local"))};
    manager.privateStylesChanged(*client);
    EXPECT_EQ(texts(), (QStringList{"Body", "", "Emphasis", "", QStringLiteral("\u25C6 Local")}));
    EXPECT_FALSE(selectable(1)) << "a style named \"-\"";
    EXPECT_FALSE(selectable(3)) << "the blank row before the private styles";
    EXPECT_TRUE(selectable(4));
    choose(4);
    EXPECT_FALSE(palette.deleteButton()->isEnabled()) << "a private style";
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
    for (const Case& c : {Case{{0}, {}, Qt::Checked, Qt::Unchecked, "Body", false},
                          Case{{0}, {0}, Qt::Checked, Qt::Unchecked, "Body+", true},
                          Case{{0, 2}, {0}, Qt::PartiallyChecked, Qt::PartiallyChecked, "Body+", false}}) {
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
    struct Editor final : TQStyleEditor {
        explicit Editor(const TQStyleEditorRequest& r) : request(r) {}
        const TQStyle& originalStyle() const override { return *request.style; }
        bool runEditingSession(bool) override {
            request.owner->styleEditorDidModifyStyle(*this, false);
            return false;
        }
        TQStyleEditorRequest request;
    };
    manager.setEditorFactory([&](const TQStyleEditorRequest& request) {
        edited.push_back(request.style);
        return std::make_shared<Editor>(request);
    });
    palette.rowDoubleClicked(2, Qt::NoModifier);
    ASSERT_EQ(responder.performed.size(), 1u);
    EXPECT_EQ(responder.performed[0], (std::pair{TQCommandId::SetCharacterStyle, ObjectRef(character(2))}));
    palette.rowDoubleClicked(0, Qt::AltModifier);
    EXPECT_EQ(edited, std::vector<ObjectRef>{character(0)});
    EXPECT_EQ(responder.performed.size(), 1u) << "Alt edits rather than applies";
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
    palette.deleteStyle();
    EXPECT_EQ(texts(), (QStringList{"Body", ""}));
    EXPECT_EQ(palette.styleList()->currentRow(), 0) << "back past the divider";
}

TEST_F(StyleList, DeleteRefusesALockedSetAndTheLastStyle) {
    set->setLockingState(TQStyleSetLockingState::lockingStateWithValue(1));
    choose(0);
    palette.deleteStyle();
    EXPECT_EQ(lockedSetAlerts, 1);
    EXPECT_TRUE(questions.isEmpty());
    set->setLockingState(TQStyleSetLockingState::lockingStateWithValue(0));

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

}  // namespace

}  // namespace kavrit::styleuitest
