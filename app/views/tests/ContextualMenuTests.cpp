// The document view's contextual menu: action items made into menu items (separators, nested
// submenus, check states, disabled items), right-clicks on pages reaching the view, what they
// select, the items of the text editor and the document, and a selection that keeps failing.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "spelling/TQSpellChecker.h"

#include "model/vocabulary/TQTextLanguage.h"

#include "base/TQTriggersDisabled.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>

#include <optional>

#include <gtest/gtest.h>

namespace kavrit::viewtest {
namespace {

// Separators as "-".
QStringList titlesOf(const QMenu& menu) {
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// Looks at one menu level and returns the first exact match, or nullptr. Nested items are found by
// stepping through menu() level by level.
QAction* actionTitled(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

// Answers Copy (disabled for the title "Off") and records what was performed.
class RecordingTarget final : public TQContextualActionTarget {
public:
    bool respondsToContextualAction(TQCommandId action) const override { return action == TQCommandId::Copy; }
    // The verdict hangs on the title alone. Items that share this target and the Copy command can
    // therefore differ in whether they are enabled.
    std::optional<bool> validateContextualActionItem(TQContextualActionItem& item) override {
        return item.title() != u"Off";
    }
    // Logs "title=object". An item whose represented object is missing or is no String still
    // leaves an entry, with nothing after the equals sign, so a wrong object shows up in the
    // comparison.
    void performContextualAction(TQCommandId, TQContextualActionItem& item) override {
        const auto* object = objectCast<const String>(item.representedObject().get());
        performed << item.title() + u'=' + (object ? object->string() : QString());
    }
    QStringList performed;
};

TEST(ContextualMenuItems, BecomeSeparatorsNestedSubmenusCheckStatesAndDisabledItems) {
    RecordingTarget target;
    const auto item = [&](const char* title, std::int64_t state = 0) {
        Ref<TQContextualActionItem> made = TQContextualActionItem::contextualActionItem(
            QString::fromUtf8(title), {}, &target, TQCommandId::Copy, String::with(QStringLiteral("object")));
        made->setState(state);
        return made;
    };
    // A submenu item gets no target and no command of its own, just a title and its children.
    const auto submenu = [](const char* title, std::vector<Ref<TQContextualActionItem>> items) {
        return TQContextualActionItem::contextualActionItem(QString::fromUtf8(title), std::move(items));
    };
    QMenu menu;
    // The tree covers three levels: First, a separator and Outer at the top; Off and Inner inside
    // Outer; Deep with state 1 and Shallow with state 0 inside Inner.
    TQAddContextualActionItems(menu,
                               {item("First"), TQContextualActionItem::seperatorItem(),
                                submenu("Outer", {item("Off"), submenu("Inner", {item("Deep", 1), item("Shallow")})})});
    ASSERT_EQ(titlesOf(menu), (QStringList{"First", "-", "Outer"}));
    const QMenu* outer = actionTitled(menu, QStringLiteral("Outer"))->menu();
    ASSERT_TRUE(outer);
    ASSERT_EQ(titlesOf(*outer), (QStringList{"Off", "Inner"}));
    EXPECT_FALSE(actionTitled(*outer, QStringLiteral("Off"))->isEnabled());
    const QMenu* inner = actionTitled(*outer, QStringLiteral("Inner"))->menu();
    ASSERT_TRUE(inner);
    QAction* deep = actionTitled(*inner, QStringLiteral("Deep"));
    EXPECT_TRUE(deep->isChecked());
    EXPECT_FALSE(actionTitled(*inner, QStringLiteral("Shallow"))->isChecked());
    // QAction::trigger() emits nothing for a disabled action, so the two triggers must leave one
    // entry, the one from Deep. An entry for Off would mean that the validation had not reached
    // the QAction.
    deep->trigger();
    actionTitled(*outer, QStringLiteral("Off"))->trigger();
    EXPECT_EQ(target.performed, QStringList{QStringLiteral("Deep=object")}) << "a disabled item does nothing";
}

class ContextualMenu : public DocumentViewTest {
protected:
    // A right-click at a view point sent to the widget: the view, or a page view, which is
    // transparent for the mouse and so passes its requests on to the view.
    void rightClick(QWidget& target, Point at) {
        // The same view point serves both kinds of target: mapFrom turns it into the target's own
        // coordinates, and toPoint rounds it to whole pixels as the event needs.
        const QPoint local = target.mapFrom(view, widgetPoint(at).toPoint());
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, target.mapToGlobal(local));
        // sendEvent delivers at once, so a menu presenter called for the event has run by the time
        // rightClick returns, and the test can check its captured variables straight away.
        QCoreApplication::sendEvent(&target, &event);
    }
    // A view point whose location has the inline type, searched around the offset's caret.
    std::optional<Point> pointOn(std::uint64_t offset, TQInlineLocationType type, TQDocumentPartType part) {
        // Scans 11 rows by 31 columns in steps of 2, from 30 left and 10 above the caret to 30
        // right and 10 below, row by row. The first hit is returned. Both the inline type and the
        // document part must match, and a point with no location is passed over.
        const Point near = viewPointOfOffset(offset);
        for (double dy = -10; dy <= 10; dy += 2)
            for (double dx = -30; dx <= 30; dx += 2) {
                const Point p{near.x + dx, near.y + dy};
                const Ref<const TQDocumentTextRange> under = view->documentLocationAtPoint(p, nullptr);
                if (under && under->inlineType() == type && under->documentPart()->type() == part) return p;
            }
        return std::nullopt;
    }
};

TEST_F(ContextualMenu, ARightClickOnAMisspelledWordOffersItsGuessesAndOneReplacesIt) {
    // The guesses come from the installed dictionary, so without it the test is skipped rather
    // than failed.
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "hunspell-en-us is not installed";
    TQSpellChecker checker{QStringList{QStringLiteral("/usr/share/hunspell")}};
    document.spellChecker = &checker;
    // The null target leaves this item with nobody to perform it, which is why it is expected to
    // be disabled below.
    document.contextualItems = {TQContextualActionItem::contextualActionItem(QStringLiteral("From the document"),
                                                                             nullptr, TQCommandId::EditComment)};
    // The text carries its language as an attribute. Its en_US matches the name of the dictionary
    // looked for above.
    const auto english = makeRef<TQTextLanguage>(QStringLiteral("English"), QStringLiteral("test-en"), 0,
                                                 QStringLiteral("en_US"), std::nullopt);
    add(QStringLiteral("I recieve it.\r"), {{kTextLanguageKey, english}});
    open();
    QStringList shown;
    bool ownItemEnabled = true;
    // Everything is read inside the presenter, and the guess is triggered there too, because the
    // menu is handed over by reference for the call. The results are kept in locals for the checks
    // after it.
    view->setMenuPresenter([&](QMenu& menu, QPoint) {
        shown = titlesOf(menu);
        ownItemEnabled = actionTitled(menu, QStringLiteral("From the document"))->isEnabled();
        if (QAction* guess = actionTitled(menu, QStringLiteral("receive"))) guess->trigger();
    });
    // Offset 4 lies inside "recieve", which covers offsets 2 to 8. The event goes to the page
    // view, so the way from there to the view is tested too.
    rightClick(*view->pageViews()[0], viewPointOfOffset(4));
    EXPECT_TRUE(shown.contains(u"receive"));
    // Must come before last(), which may not be called on an empty list.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), u"From the document") << "the document's items after the editor's";
    EXPECT_FALSE(ownItemEnabled) << "an item no target answers";
    EXPECT_EQ(mainText(), u"I receive it.\r");
}

// Nothing stands behind Look Up in Dictionary on Linux: the text editor offers it, disabled.
TEST_F(ContextualMenu, LookUpInDictionaryIsOfferedDisabled) {
    add(QStringLiteral("A word here.\r"));
    open();
    // An empty optional means that the item was not in the menu, or that no menu was shown; false
    // means that it was offered but disabled. A plain bool could not tell these apart.
    std::optional<bool> lookUpEnabled;
    view->setMenuPresenter([&](QMenu& menu, QPoint) {
        if (QAction* lookUp = actionTitled(menu, QStringLiteral("Look Up in Dictionary")))
            lookUpEnabled = lookUp->isEnabled();
    });
    rightClick(*view->pageViews()[0], viewPointOfOffset(4));
    ASSERT_TRUE(lookUpEnabled.has_value());
    EXPECT_FALSE(*lookUpEnabled);
}

TEST_F(ContextualMenu, OnAnAutotitleItIsSelectedWholeAndItsFlowIsChecked) {
    add(QStringLiteral("Intro\r"));
    const std::uint64_t heading = addAutotitle(QStringLiteral("One"));
    add(QStringLiteral(" body\r"));
    open();
    const std::optional<Point> onTitle = pointOn(heading, TQInlineLocationType::Autotitle, kDP_MainColumn);
    ASSERT_TRUE(onTitle);
    // Asks for the menu directly, without an event or a presenter. The test owns the result, and
    // the actions looked up below live as long as it does.
    const std::unique_ptr<QMenu> menu = view->menuForPoint(*onTitle);
    ASSERT_TRUE(menu);
    const Ref<const TQDocumentTextRange> selected = editor().currentDocumentTextRange();
    // The clicked point lies in the title's text, a location of type Autotitle. The selection must
    // instead be a plain range of the main text that begins at the title's own offset.
    EXPECT_EQ(selected->inlineType(), TQInlineLocationType::Plain);
    EXPECT_EQ(selected->rootOffset(), heading);
    const QAction* flows = actionTitled(*menu, QStringLiteral("Auto-Title flow"));
    ASSERT_TRUE(flows && flows->menu()) << titlesOf(*menu).join(u'|').toStdString();
    // Only its own flow, the first structure flow ("Level 0" in this setup).
    QStringList checked;
    for (const QAction* flow : flows->menu()->actions())
        if (flow->isChecked()) checked << flow->text();
    EXPECT_EQ(checked, QStringList{QStringLiteral("Level 0")});
    // With a single flow in the submenu, the check above would not show that the others stay
    // unchecked.
    EXPECT_GT(flows->menu()->actions().size(), 1);
}

TEST_F(ContextualMenu, WhereNoLocationAnswersThereIsNoMenu) {
    add(QStringLiteral("Text.\r"));
    open();
    // A second view, apart from the one open() made. It has an owner but was given no pages, so no
    // point in it has a location.
    TQTextDocumentView empty;
    empty.setOwner(&document);
    bool shown = false;
    empty.setMenuPresenter([&](QMenu&, QPoint) { shown = true; });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), empty.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(&empty, &event);
    EXPECT_FALSE(shown);
    // The owner is not even asked for its items, so the request ends before a menu is put
    // together.
    EXPECT_EQ(document.contextualItemsAsked, 0);
}

TEST_F(ContextualMenu, ASelectionThatKeepsFailingIsGivenUpAfterTwoRestarts) {
    add(QStringLiteral("Noted here"));
    note = TQNote::noteWithTextStream(*styledText(QStringLiteral("The note's own text.")), footnotes);
    const std::uint64_t reference = addInline(*note);
    add(QStringLiteral(" and more.\r"));
    open();
    // The note's symbol, just before its text in the note's frame.
    const auto inNote = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::documentPartWithNote(note), TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)));
    const TQStrikeContainer* frame =
        view->containerProviderForDocumentTextRange(*inNote)->strikeContainerProviderGetContainerForOffset(0);
    ASSERT_NE(frame, nullptr);
    // The caret rectangle is in the frame's coordinates. With nullptr it is converted to those of
    // the window, from which mapFrom leads to the view.
    const Rect caret = frame->transRectToView(
        frame->getSelectionRectsForRange({0, 0}, {.leadingEdge = true, .unifyHeight = true}).front(), nullptr);
    const QPointF start = view->mapFrom(view->window(), QPointF(caret.midX(), caret.midY()));
    std::optional<Point> onSymbol;
    // Walks left from the caret one unit at a time, at most 30, and stops at the first point that
    // belongs to the note's symbol.
    for (double dx = 1; dx <= 30 && !onSymbol; dx += 1) {
        const Point p{start.x() - dx, start.y()};
        if (const Ref<const TQDocumentTextRange> under = view->documentLocationAtPoint(p, nullptr);
            under && under->documentPart()->type() == kDP_NoteSymbol)
            onSymbol = p;
    }
    ASSERT_TRUE(onSymbol);
    EXPECT_TRUE(view->menuForPoint(*onSymbol));
    EXPECT_EQ(view->lastMenuAttempts(), 1);
    EXPECT_EQ(editor().currentDocumentTextRange()->rootOffset(), reference + 1) << "after the note's reference";

    // The reference gone while the pages still show its note: its symbol cannot be selected.
    const TQTriggersDisabled triggers(*documentModel);
    // Selects the one reference character, so that deleteBackward removes just that.
    ASSERT_TRUE(editor().selectDocumentTextRange(main(reference, 1).get(), kTQScrollNone));
    textEditor().deleteBackward();
    ASSERT_FALSE(mainText().contains(QChar(TQNoteCharacter)));
    EXPECT_FALSE(view->menuForPoint(*onSymbol));
    // Three attempts are the first one and two restarts. The earlier success needed one.
    EXPECT_EQ(view->lastMenuAttempts(), 3);
}

}  // namespace
}  // namespace kavrit::viewtest
