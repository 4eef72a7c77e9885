/*
 * Tests the find field around the editor: its insert menu, saving a selection as a custom
 * expression, the auxiliary button and the opening of element editors. The fixture puts a line
 * edit and a field into one window and connects the field to an expression store based on a
 * temporary directory. Panels that would wait for a user are replaced by ScriptedPanels, which
 * takes its answers from lists filled by the test and records the questions. Saving runs from the
 * selected elements through the name panel into the store, from which the fields then build their
 * Custom submenu.
 */
#include "app/findui/TQKavritRegexField.h"
#include "app/testing/TestBeeps.h"

#include "app/findui/tests/RegexEditorTestSupport.h"

#include "app/views/TQKavritFieldFrameView.h"

#include "findsets/TQRegexCustomExpressions.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kavrit::findtest {
namespace {

// Answers the name panel with the names in turn until one is approved; records what it was asked.
struct ScriptedPanels : TQRegexFieldPanels {
    // Used up from the front, refused names included, so a test has to refill the list before it
    // saves again.
    QStringList names;
    bool replace = false;
    QStringList proposed, refusals, replaceQuestions;
    std::optional<QString> askName(const QString& proposal, const std::function<bool(const QString&)>& approve,
                                   QWidget*) override {
        // Noted once for each time the panel is asked, before a name is tried, so the list holds
        // one proposal per save and not one per name.
        proposed << proposal;
        while (!names.isEmpty()) {
            const QString name = names.takeFirst();
            // The approval is the field's own check. A question about replacing or a refusal is
            // raised from inside it, and a false answer makes the loop go on to the next name.
            if (approve(name)) return name;
        }
        return std::nullopt;
    }
    bool confirmReplace(const QString& name, QWidget*) override {
        replaceQuestions << name;
        return replace;
    }
    void showNameRefused(const QString& reason, QWidget*) override { refusals << reason; }
    void showSaveFailed(const QString&, QWidget*) override {}
};

QStringList titles(const QMenu& menu) {
    QStringList list;
    // A separator is written as "-" to keep it apart from the first menu entry, whose title is
    // empty.
    for (QAction* action : menu.actions()) list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// Finds the first entry with exactly this title, or null. The tests use the result without a
// check, so their titles must match the menu letter for letter.
QAction* item(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

class RegexField : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(400, 100);
        auto* column = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());
        column->addWidget(other);
        field = makeField(*column);
        ASSERT_TRUE(windowtest::showAndFocus(field));
    }
    // Also called by a test that needs a second field in the same window. embed() comes before the
    // frame view is used, and the layout receives that frame and not the field itself.
    TQKavritRegexField* makeField(QVBoxLayout& column) {
        auto* made = new TQKavritRegexField(window.get());
        made->resize(300, 22);
        made->setSingleLine(true);
        made->embed();
        made->frameView()->setMinimumHeight(22);
        column.addWidget(made->frameView());
        made->setCustomExpressions(&store);
        auto owned = std::make_unique<ScriptedPanels>();
        // The pointer is taken before ownership passes to the field. It stays with the panels of
        // the first field; a second field gets panels of its own that the tests do not script.
        if (!panels) panels = owned.get();
        made->setPanels(std::move(owned));
        made->setHasInsertPopup(true);
        return made;
    }
    QString xml() const { return QString::fromUtf8(TQRegexXMLData(*field->regex())); }
    void load(TQRegex::Elements elements) {
        field->setRegex(TQRegexGroup::groupWithElements(std::move(elements)));
        // Leaves no undo step from loading, so a test starts from the loaded expression.
        field->clearUndoStack();
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // window and its fields, which point to the store, go before the store, and the temporary
    // directory goes last.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQRegexCustomExpressionsManager store{support};
    std::unique_ptr<QWidget> window;
    QLineEdit* other = nullptr;
    TQKavritRegexField* field = nullptr;
    // Owned by the first field and valid as long as that field lives.
    ScriptedPanels* panels = nullptr;
    windowtest::TestBeeps beeps;
};

TEST_F(RegexField, TheFindAndReplaceMenusListTheirEntriesInOrder) {
    EXPECT_EQ(titles(*field->insertMenu()), QStringList({"",
                                                         "Group",
                                                         "Ungroup",
                                                         "-",
                                                         "Or",
                                                         "Any Character",
                                                         "Digit",
                                                         "Whitespace",
                                                         "Letter",
                                                         "Alphanumeric",
                                                         "Character Range",
                                                         "Character Set",
                                                         "Word Boundary",
                                                         "Negated Word Boundary",
                                                         "Paragraph Boundary",
                                                         "Negated Paragraph Boundary",
                                                         "Text Start",
                                                         "Text End",
                                                         "Auto-title",
                                                         "Citation",
                                                         "Bookmark",
                                                         "Reference",
                                                         "Hyperlink",
                                                         "Backreference",
                                                         "Anything",
                                                         "-",
                                                         "Custom",
                                                         "Add Selection to Menu"}));
    // Nothing has been saved yet, so these three expressions are what a new store offers by
    // itself.
    EXPECT_EQ(titles(*item(*field->insertMenu(), "Custom")->menu()), QStringList({"Arabic", "Date", "Double Space"}));
    for (const char* title : {"Or", "Digit", "Anything"})
        EXPECT_FALSE(item(*field->insertMenu(), title)->icon().isNull()) << title;
    field->setIsReplace(true);
    EXPECT_EQ(titles(*field->insertMenu()), QStringList({"", "Backreference", "Found Expression"}));
    // Setting the value the field already has must not build the menu again, so the count is taken
    // before the repeated call and compared after it.
    const int builds = field->menuBuilds();
    field->setIsReplace(true);
    EXPECT_EQ(field->menuBuilds(), builds);
}

TEST_F(RegexField, ChoosingAnElementInsertsItTheFieldTakingTheFocus) {
    struct Case {
        const char* title;
        Ref<const TQRegex> element;
    };
    for (const Case& c : {Case{"Character Range", TQRegexCharacterRange::characterRangeWithStartEnd(0x61, 0x7A)},
                          Case{"Character Set", TQRegexCharacterSet::characterSetWithString(u"abc")},
                          Case{"Backreference", TQRegexBackreference::backreferenceWithIndex(1)}}) {
        SCOPED_TRACE(c.title);
        // Empties the field, so the inserted element is its whole content and the comparison below
        // can be exact.
        field->setRegex(TQRegex::regex());
        // The focus is moved away first; otherwise hasFocus would hold even if the insertion did
        // not take it.
        other->setFocus();
        QApplication::processEvents();
        // Fires the action without showing the menu. The expected values are those a fresh element
        // starts with: a to z, the set "abc", and group 1.
        item(*field->insertMenu(), c.title)->trigger();
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(xml(), xmlOf({c.element}));
    }
}

TEST_F(RegexField, GroupUngroupAndAddSelectionNeedARange) {
    load({literal("ab")});
    for (const char* title : {"Group", "Ungroup", "Add Selection to Menu"})
        EXPECT_FALSE(item(*field->insertMenu(), title)->isEnabled()) << title;
    // Only the selection changes here. Ungroup becomes available too, although "ab" contains no
    // group, so what counts is that a range is selected and not what is in it.
    field->selectAll();
    for (const char* title : {"Group", "Ungroup", "Add Selection to Menu"})
        EXPECT_TRUE(item(*field->insertMenu(), title)->isEnabled()) << title;
}

TEST_F(RegexField, SavingProposesTheGroupsNameAndEveryFindFieldListsTheSavedExpression) {
    // SetUp gave the window a QVBoxLayout, so the cast holds.
    auto* column = static_cast<QVBoxLayout*>(window->layout());
    TQKavritRegexField* second = makeField(*column);
    // The selection is exactly one named group, so its name is proposed. The later selection, a
    // literal and a digit, has no single group to take a name from and gets the untitled proposal.
    load({TQRegexGroup::groupWithElements({TQRegexDigit::make()}, {.name = "Years"})});
    field->selectAll();
    panels->names = {"Years"};
    field->addSelectionToCustomMenu();
    load({literal("ab"), TQRegexDigit::make()});
    field->selectAll();
    panels->names = {"Mixed"};
    field->addSelectionToCustomMenu();
    EXPECT_EQ(panels->proposed, QStringList({"Years", "untitled Find Expression"}));
    // Both fields share the store, so the second one lists what was saved through the first. The
    // new names are sorted in among those already there and not added in the order of saving.
    for (TQKavritRegexField* f : {field, second})
        EXPECT_EQ(titles(*item(*f->insertMenu(), "Custom")->menu()),
                  QStringList({"Arabic", "Date", "Double Space", "Mixed", "Years"}));
    Error error;
    // Reads the file itself, which shows that the group and its name were written to disk and not
    // just listed in the menu.
    const Ref<const TQRegexGroup> saved =
        store.loadExpressionWithNamePath("Years", store.folderPath() + "/Years.findex", &error);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isEqual(*TQRegexGroup::groupWithElements({TQRegexDigit::make()}, {.name = "Years"})));
}

TEST_F(RegexField, AnExistingNameAsksBeforeReplacingAndNoFileNamesAreRefused) {
    load({literal("ab")});
    field->selectAll();
    // All four names are used in one save. "Date" exists and replacing it is declined; "a/b" holds
    // a path separator and ".hidden" begins with a dot, so both are refused; "Fresh" is accepted.
    panels->names = {"Date", "a/b", ".hidden", "Fresh"};
    panels->replace = false;
    field->addSelectionToCustomMenu();
    EXPECT_EQ(panels->replaceQuestions, QStringList({"Date"}));
    EXPECT_EQ(panels->refusals.size(), 2);
    EXPECT_TRUE(store.expressionWithNameExists("Fresh"));
    panels->names = {"Date"};
    // This time the question is answered with yes, and the existing expression is overwritten.
    panels->replace = true;
    field->addSelectionToCustomMenu();
    Error error;
    // The loaded group carries the name "Date" although the selection was a bare literal: saving
    // puts the elements into a group named like the file.
    EXPECT_TRUE(store.loadExpressionWithNamePath("Date", store.folderPath() + "/Date.findex", &error)
                    ->isEqual(*TQRegexGroup::groupWithElements({literal("ab")}, {.name = "Date"})));
}

TEST_F(RegexField, TurningTheAuxiliaryButtonOffGivesItsWidthToTheText) {
    field->setHasAuxiliaryButton(true);
    const int narrow = field->scrollView()->width();
    field->setHasAuxiliaryButton(false);
    // The text gains the button's width, cut to whole pixels, and one pixel more that is taken up
    // only while the button is there.
    EXPECT_EQ(field->scrollView()->width(), narrow + int(field->auxiliaryButtonWidth()) + 1);
}

TEST_F(RegexField, ADoubleClickedPictureIsEditedInItsPanel) {
    load({TQRegexDigit::make()});
    std::vector<QString> titlesOpened;
    field->setElementEditorFactory([&titlesOpened](const TQRegex&, const QString& title, QWidget*) {
        titlesOpened.push_back(title);
        return Ref<const TQRegex>(TQRegexDigit::make());
    });
    // The digit picture is one position wide, so (0, 1) selects just it. The editing call is made
    // directly, with no mouse events.
    field->setSelectionRange({0, 1});
    field->editElementAtSelection();
    EXPECT_EQ(titlesOpened, std::vector<QString>{"Digit"});
}

}  // namespace
}  // namespace kavrit::findtest
