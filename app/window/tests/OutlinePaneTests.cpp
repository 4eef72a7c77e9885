// The outline side pane in a document window over a generated document with numbered headings:
// the title field's keys, a Hebrew title typed through the input method, a bookmark's row opened
// by a double click and written back, the open-row width, a section moved by a drag of its
// heading, five headings given another flow in one text flow, and the rows as assistive tools
// read them.

#include "DocumentTestSupport.h"

#include "app/autotitleui/TQAutotitlePalette.h"
#include "app/autotitleui/TQAutotitlePaletteOutlineClient.h"
#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/controls/TQKavritDocumentSplit.h"
#include "app/lists/TQFilterButtons.h"
#include "app/lists/TQNewTableView.h"
#include "app/lists/TQTagSetEditor.h"
#include "app/story/TQOutlineItemView.h"
#include "app/story/TQOutlinePaneViewController.h"
#include "app/testing/TestWindows.h"
#include "app/views/TQHooterView.h"
#include "app/views/TQTextDocumentView.h"
#include "app/window/TQBookmarkEditCellController.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentMarkingsClient.h"
#include "app/window/TQDocumentPaletteClients.h"
#include "app/window/TQDocumentReviewCommands.h"

#include "controller/TQDocumentOutline.h"
#include "controller/TQPagePlanListener.h"
#include "maps/TQAutotitleMap.h"
#include "maps/TQOutlineMap.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQAttributeDescriptions.h"
#include "model/strings/TQString.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>

namespace kavrit::documenttest {
namespace {

// A generated document of six pages with two numbered chapters and their sections, made once.
const QString& headingsDocument() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString made = folder.filePath(QStringLiteral("headings.kavrit"));
        const QString error =
            runProgram("tools/corpus/kavrit-corpus", {QStringLiteral("6"), made, QStringLiteral("--references")});
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return made;
    }();
    return path;
}

class OutlinePaneWindow : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        const QString copy = path(QStringLiteral("outline.kavrit"));
        ASSERT_TRUE(QFile::copy(headingsDocument(), copy));
        window = openWindow(copy);
        ASSERT_TRUE(window);
        window->resize(900, 800);
        window->commands().action(TQCommandId::ToggleOutline)->trigger();
        ASSERT_TRUE(windowtest::showAndFocus(pane().view()));
        settle();
        ASSERT_GE(headingRows().size(), 3u);
    }

    // The cells and editors the table and the pane let go of are deleted on the next turn.
    void TearDown() override {
        window.reset();
        QTest::qWait(10);
        DocumentTest::TearDown();
    }

    TQKavritDocumentModel& model() { return window->document().documentModel(); }
    TQOutlinePaneViewController& pane() { return window->outlinePaneController(); }
    TQNewTableView& table() { return *pane().itemsTable(); }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            TQIdleBeatManager::sharedManager()->idleBeat();
            model().reflowIfNeeded();
            QCoreApplication::processEvents();
        }
        pane().reload();
    }
    std::optional<TQOutlineItem> item(std::size_t row) { return pane().browser().itemAtIndex(row); }
    // The rows of the structure headings, in order.
    std::vector<std::size_t> headingRows() {
        std::vector<std::size_t> rows;
        for (std::size_t r = 0; r < pane().browser().itemCount(); ++r)
            if (item(r)->type == TQOutlineItem::Type::structure) rows.push_back(r);
        return rows;
    }
    std::vector<QString> headingTitles() {
        std::vector<QString> titles;
        for (std::size_t r : headingRows()) titles.push_back(item(r)->title);
        return titles;
    }
    // The rows of the top-level headings (the chapters).
    std::vector<std::size_t> chapterRows() {
        std::vector<std::size_t> rows;
        for (std::size_t r : headingRows())
            if (item(r)->spec.level == 0) rows.push_back(r);
        return rows;
    }
    QWidget* titleBox() { return pane().view()->findChild<QWidget*>(QStringLiteral("outlineTitleField")); }
    TQHooterView* titleField() { return pane().view()->findChild<TQHooterView*>(QStringLiteral("outlineTitleText")); }
    QPoint rowPoint(std::size_t row, double fractionDown) {
        const QRectF r = table().rowRectForRowIndex(row);
        return QPointF(r.right() - 8, r.top() + r.height() * fractionDown).toPoint();
    }
    // The title field's text replaced by a commit of the input method.
    static void commitText(TQHooterView& field, const QString& text) {
        field.selectAll();
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&field, &event);
    }

    static ScopedHook<TQOutlineOpenItemEditorMaker> bookmarkEditors() {
        return ScopedHook<TQOutlineOpenItemEditorMaker>(
            TQOutlineBookmarkEditorMakerHook(), TQOutlineOpenItemEditorMaker([](const auto& context) {
                return std::unique_ptr<TQOutlineOpenItemEditor>(
                    std::make_unique<TQBookmarkEditCellController>(context));
            }));
    }
    // A bookmark to "closing" put before the text's end; its row, or kNotFound.
    std::size_t addBookmarkRow() {
        TQString& text = model().textWrapper();
        const std::uint64_t at = text.length() - 1;
        text.insertAttributedCharactersOffset(
            *TQBookmark::bookmarkWithTargetID(QStringLiteral("closing"))->modelString(*text.attributesAtIndex(0)), at);
        settle();
        std::size_t row = kNotFound;
        for (std::size_t r = 0; r < pane().browser().itemCount(); ++r)
            if (item(r)->type == TQOutlineItem::Type::bookmark) row = r;
        return row;
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
};

TEST_F(OutlinePaneWindow, TheTitleFieldsKeysEndTheEditAsEachOneShould) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool written;
        int newHeadings;
        bool focusInText;
    };
    const QString hebrew = QStringLiteral("פתיחה");
    for (const Case& c : {Case{"Return", Qt::Key_Return, Qt::NoModifier, true, 1, false},
                          Case{"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, true, 0, false},
                          Case{"Tab", Qt::Key_Tab, Qt::NoModifier, true, 0, true},
                          Case{"Escape", Qt::Key_Escape, Qt::NoModifier, false, 0, false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<QString> before = headingTitles();
        const std::size_t row = headingRows()[1];
        table().setFocus();
        table().setSelection({row}, true);
        settle();
        QTest::keyClick(&table(), Qt::Key_Return);
        ASSERT_TRUE(pane().isEditingTitle());
        ASSERT_TRUE(titleField());
        commitText(*titleField(), hebrew);
        QTest::keyClick(titleField(), c.key, c.modifiers);
        if (c.newHeadings > 0) {
            // The new heading's title edit runs; Escape leaves it empty.
            EXPECT_TRUE(pane().isEditingTitle());
            QTest::keyClick(titleField(), Qt::Key_Escape);
        }
        settle();
        const std::vector<QString> after = headingTitles();
        ASSERT_EQ(after.size(), before.size() + std::size_t(c.newHeadings));
        // Rows show the heading's number before its title.
        const QString number = before[1].left(before[1].indexOf(QLatin1Char(' ')) + 1);
        EXPECT_EQ(after[1], c.written ? number + hebrew : before[1]);
        EXPECT_FALSE(pane().isEditingTitle());
        EXPECT_EQ(window->view().hasFocus(), c.focusInText);
        if (c.written) window->document().undo();
        if (c.newHeadings > 0) window->document().undo();
        settle();
        EXPECT_EQ(headingTitles(), before);
    }
}

TEST_F(OutlinePaneWindow, TheWindowsCommandsReachThePaneWhileItHasTheFocusValidatedByTheCurrentHeading) {
    const TQResponderChain& chain = window->responderChain();
    const std::size_t chapter = chapterRows().front();
    const std::size_t section = chapter + 1;
    ASSERT_EQ(item(section)->spec.level, 1);
    table().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table().hasFocus(); }));
    EXPECT_EQ(chain.responder(TQResponderChain::Link::FrontEditor), &pane().commands());
    struct Case {
        TQCommandId command;
        bool onChapter, onSection;
    };
    for (const Case& c :
         {Case{TQCommandId::IncreaseLevel, true, true}, Case{TQCommandId::DecreaseLevel, false, true},
          Case{TQCommandId::OutlineAddSibling, true, true}, Case{TQCommandId::OutlineAddChild, true, true},
          Case{TQCommandId::OutlineAddAunt, false, true}, Case{TQCommandId::EditOutlineItemTitle, true, true},
          // No autotitle editor is bound here.
          Case{TQCommandId::OpenSelectedItem, false, false}, Case{TQCommandId::CloseSelectedItem, false, false}}) {
        SCOPED_TRACE(TQCommandTitle(c.command));
        table().setSelection({chapter}, true);
        EXPECT_EQ(chain.validateCommand(c.command).enabled, c.onChapter);
        table().setSelection({section}, true);
        EXPECT_EQ(chain.validateCommand(c.command).enabled, c.onSection);
    }
    // Nothing selected: no heading to act on.
    table().setSelection({}, false);
    EXPECT_FALSE(chain.validateCommand(TQCommandId::IncreaseLevel).enabled);

    const std::size_t headings = headingRows().size();
    table().setSelection({section}, true);
    ASSERT_TRUE(chain.performCommand(TQCommandId::IncreaseLevel));
    settle();
    EXPECT_EQ(item(section)->spec.level, 2);
    // The list's Ctrl+[ goes to the pane once, ahead of the menu's key.
    QTest::keyClick(&table(), Qt::Key_BracketLeft, Qt::ControlModifier);
    settle();
    EXPECT_EQ(item(section)->spec.level, 1);
    table().setSelection({chapter}, true);
    ASSERT_TRUE(chain.performCommand(TQCommandId::OutlineAddChild));
    EXPECT_TRUE(pane().isEditingTitle());
    QTest::keyClick(titleField(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(headingRows().size(), headings + 1);
    EXPECT_EQ(item(chapter + 1)->spec.level, 1);

    // Back in the text the document answers the level commands again.
    window->view().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->view().hasFocus(); }));
    EXPECT_EQ(chain.responder(TQResponderChain::Link::FrontEditor), nullptr);
}

// The last heading put in an inline text box where it stood: its row stays where it was and goes
// to the box, and the pane leaves its title and level to the box.
TEST_F(OutlinePaneWindow, AHeadingInATextBoxIsListedButEditedInTheBox) {
    const std::vector<QString> titles = headingTitles();
    TQString& text = model().textWrapper();
    std::uint64_t last = kNotFound;
    for (std::uint64_t i = 0; i + 1 < text.length(); ++i)
        if (text.attributedString().attributeAtIndex(kInlineAutotitleKey, i)) last = i;
    ASSERT_NE(last, kNotFound);
    const Range heading = text.getAutotitleRangeAtOffset(last);
    const Ref<AttributedString> boxed = text.attributedSubstringFromRange(heading);
    boxed->appendAttributedString(
        AttributedString(QString(QChar(TQEndOfTextCharacter)), boxed->attributesAtIndex(boxed->length() - 1)));
    const Ref<TQTextBox> box = TQTextBox::textBoxWithText(*boxed, {300, 60});
    box->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(0));
    const Ref<const Dictionary> around = text.attributesAtIndex(heading.location);
    text.removeCharactersInRange(heading);
    text.insertAttributedCharactersOffset(*box->modelString(*around), heading.location);
    settle();
    ASSERT_EQ(headingTitles(), titles);
    const std::uint64_t index = model().autotitleMap()->elementsCount() - 1;
    ASSERT_TRUE(model().autotitleMap()->elements()[index].isInTextBox());
    EXPECT_EQ(model().autotitleMap()->elements()[index].offset, heading.location);
    // Its row goes to the box.
    model().outline().navigateToAutotitleWithMapIndex(index, false);
    settle();
    EXPECT_EQ(model().currentDocumentTextRange()->fineOffset(false), heading.location);

    const TQResponderChain& chain = window->responderChain();
    table().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table().hasFocus(); }));
    const std::vector<std::size_t> rows = headingRows();
    table().setSelection({rows.back()}, true);
    for (const TQCommandId command :
         {TQCommandId::EditOutlineItemTitle, TQCommandId::IncreaseLevel, TQCommandId::DecreaseLevel}) {
        SCOPED_TRACE(TQCommandTitle(command));
        EXPECT_FALSE(chain.validateCommand(command).enabled);
    }
    pane().startEditingItemTitleAtRow(rows.back());
    EXPECT_FALSE(pane().isEditingTitle());
    // The heading before it is the main text's and edited from the pane.
    table().setSelection({rows[rows.size() - 2]}, true);
    EXPECT_TRUE(chain.validateCommand(TQCommandId::EditOutlineItemTitle).enabled);
    EXPECT_TRUE(chain.validateCommand(TQCommandId::IncreaseLevel).enabled);
}

TEST_F(OutlinePaneWindow, ABookmarksRowOpensOnADoubleClickWidensThePaneAndWritesBack) {
    const ScopedHook maker = bookmarkEditors();
    const std::size_t row = addBookmarkRow();
    ASSERT_NE(row, kNotFound);
    EXPECT_EQ(pane().minWidthForView(), 170u);

    // A heading does not open while no autotitle editor is bound.
    const std::size_t heading = headingRows()[0];
    QTest::mouseDClick(&table(), Qt::LeftButton, Qt::NoModifier, rowPoint(heading, 0.5));
    settle();
    EXPECT_FALSE(pane().isOpenRow(heading));

    QTest::mouseDClick(&table(), Qt::LeftButton, Qt::NoModifier, rowPoint(row, 0.5));
    QTRY_VERIFY(pane().isOpenRow(row));
    auto* editor = static_cast<TQBookmarkEditCellController*>(pane().openItemEditor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(table().cellForRowIndex(row), editor->cellView());
    EXPECT_EQ(editor->xRefTargetID()->text(), QStringLiteral("closing"));
    EXPECT_EQ(pane().minWidthForView(), 250u);
    QTRY_VERIFY(window->split().auxWidth() >= 250);
    const std::unique_ptr<QMenu> menu = pane().menuForRow(row, table());
    QStringList titles;
    for (const QAction* action : menu->actions()) titles << action->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Close Item")));

    // The open row follows the pane's direction, and back.
    const auto fieldsDirection = [&] { return editor->xRefTargetID()->parentWidget()->layoutDirection(); };
    EXPECT_EQ(fieldsDirection(), Qt::LeftToRight);
    pane().setIsRTL(true);
    settle();
    ASSERT_EQ(pane().openItemEditor(), editor);
    EXPECT_EQ(fieldsDirection(), Qt::RightToLeft);
    EXPECT_TRUE(editor->tagsField()->paragraphDirection()->isRTL());
    pane().setIsRTL(false);
    settle();
    EXPECT_EQ(fieldsDirection(), Qt::LeftToRight);

    editor->commentField()->setText(QStringLiteral("seen in the outline"));
    pane().flushChanges();
    settle();
    const Ref<const TQBookmark> written = pane().browser().itemAtIndex(row)->bookmark();
    ASSERT_TRUE(written);
    ASSERT_TRUE(written->comment());
    EXPECT_EQ(written->comment()->content(), QStringLiteral("seen in the outline"));
    // The reload found the same item: its editor stays open.
    EXPECT_TRUE(pane().isOpenRow(row));

    QTest::mouseDClick(&table(), Qt::LeftButton, Qt::NoModifier, rowPoint(row, 0.1));
    QTRY_VERIFY(!pane().isOpenRow(row));
    EXPECT_FALSE(pane().openItemEditor());
    EXPECT_EQ(pane().minWidthForView(), 170u);
}

// The window closes while the row is open and its cells are still growing: the leak check sees
// what the table, its cells and the editor leave behind.
TEST_F(OutlinePaneWindow, AWindowClosedWithAnItemOpenLeavesNothingBehind) {
    const ScopedHook maker = bookmarkEditors();
    const std::size_t row = addBookmarkRow();
    ASSERT_NE(row, kNotFound);
    QTest::mouseDClick(&table(), Qt::LeftButton, Qt::NoModifier, rowPoint(row, 0.5));
    ASSERT_TRUE(pane().isOpenRow(row));
    ASSERT_TRUE(pane().openItemEditor());
    const QPointer<TQNewTableViewCellView> cell = pane().openItemEditor()->cellView();
    window.reset();
    QTest::qWait(10);
    EXPECT_TRUE(cell.isNull());
}

TEST_F(OutlinePaneWindow, TheMarkerFilterShowsTheMarkedHeadingWithItsChapterAndRefusesDrags) {
    // The first chapter's second section marked.
    const TQAutotitleMapElement element = model().autotitleMap()->elements()[2];
    ASSERT_EQ(element.flowSpec.level, 1);
    const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(1);
    model().outline().replaceAutotitleAtOffset(element.offset, element.autotitle, marker, false);
    settle();
    const std::vector<QString> all = headingTitles();
    auto* filter = pane().view()->findChild<TQMarkerFilter*>(QStringLiteral("outlineMarkerFilter"));
    ASSERT_TRUE(filter);
    filter->markerMenuAction(marker);
    EXPECT_EQ(headingTitles(), (std::vector<QString>{all[0], all[2]}));
    const std::size_t marked = headingRows().back();
    QTest::mousePress(&table(), Qt::LeftButton, Qt::NoModifier, rowPoint(marked, 0.5));
    EXPECT_FALSE(table().dragDataForPendingClick());
    QTest::mouseRelease(&table(), Qt::LeftButton, Qt::NoModifier, rowPoint(marked, 0.5));
    filter->markerMenuAction(marker);
    EXPECT_EQ(headingTitles(), all);
}

TEST_F(OutlinePaneWindow, AChapterDraggedAboveTheFirstMovesItsTextAndUndoRestoresIt) {
    const std::vector<std::size_t> chapters = chapterRows();
    ASSERT_GE(chapters.size(), 2u);
    // Titles without the numbers, which follow the order.
    const auto titleOnly = [](const QString& title) { return title.mid(title.indexOf(QLatin1Char(' ')) + 1); };
    const QString last = titleOnly(item(chapters.back())->title);
    const std::vector<QString> before = headingTitles();
    const auto dragTo = [&](std::size_t from, QPoint to) {
        table().setSelection({}, false);
        QTest::mousePress(&table(), Qt::LeftButton, Qt::NoModifier, rowPoint(from, 0.5));
        const std::unique_ptr<QMimeData> data = table().dragDataForPendingClick();
        QTest::mouseRelease(&table(), Qt::LeftButton, Qt::NoModifier, rowPoint(from, 0.5));
        if (!data) return false;
        QDragEnterEvent enter(to, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&table(), &enter);
        QDragMoveEvent move(to, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&table(), &move);
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(&table(), &leave);
            return false;
        }
        QDropEvent drop(QPointF(to), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&table(), &drop);
        settle();
        return drop.isAccepted();
    };

    // A chapter above its own section is refused.
    const std::size_t firstChapter = chapters.front();
    ASSERT_EQ(item(firstChapter + 1)->spec.level, 1);
    EXPECT_FALSE(dragTo(firstChapter, rowPoint(firstChapter + 1, 0.05)));
    EXPECT_EQ(headingTitles(), before);

    ASSERT_TRUE(dragTo(chapters.back(), rowPoint(firstChapter, 0.05)));
    EXPECT_EQ(titleOnly(item(chapterRows().front())->title), last);
    EXPECT_EQ(headingTitles().size(), before.size());
    window->document().undo();
    settle();
    EXPECT_EQ(headingTitles(), before);
}

TEST_F(OutlinePaneWindow, TheFlowSubmenusChangeAHeadingsFlowOrInsertOneAfterIt) {
    const auto submenu = [](QMenu& menu, const char* title) -> QMenu* {
        for (QAction* action : menu.actions())
            if (action->menu() && action->text() == QString::fromLatin1(title)) return action->menu();
        return nullptr;
    };
    const std::size_t chapters = chapterRows().size();
    const std::size_t first = chapterRows()[0];
    const std::size_t headingsBefore = headingRows().size();
    std::unique_ptr<QMenu> menu = pane().menuForRow(first, table());
    QMenu* change = submenu(*menu, "Change");
    ASSERT_TRUE(change);
    ASSERT_TRUE(submenu(*menu, "Insert")) << "a structure heading of the first section";
    ASSERT_GE(change->actions().size(), 2);
    std::vector<QString> checked;
    for (const QAction* action : change->actions())
        if (action->isChecked()) checked.push_back(action->text());
    EXPECT_EQ(checked.size(), 1u) << "its own flow";
    EXPECT_TRUE(change->actions()[0]->isChecked()) << "the chapters' flow is the first";

    // The second flow: one level deeper, one chapter fewer; one undo puts it back.
    change->actions()[1]->trigger();
    settle();
    EXPECT_EQ(chapterRows().size(), chapters - 1);
    EXPECT_EQ(headingRows().size(), headingsBefore) << "still a heading";
    window->document().undo();
    settle();
    EXPECT_EQ(chapterRows().size(), chapters);

    // Insert: a new heading of the chosen flow right after it, its title edited.
    const std::size_t headings = headingRows().size();
    menu = pane().menuForRow(chapterRows()[0], table());
    QMenu* insert = submenu(*menu, "Insert");
    ASSERT_TRUE(insert);
    insert->actions()[0]->trigger();
    settle();
    EXPECT_EQ(headingRows().size(), headings + 1);
    EXPECT_TRUE(pane().isEditingTitle());

    // A bookmark has neither.
    pane().finishTitleEdit(false);
    const std::size_t bookmark = addBookmarkRow();
    ASSERT_NE(bookmark, kNotFound);
    menu = pane().menuForRow(bookmark, table());
    EXPECT_FALSE(submenu(*menu, "Change"));
    EXPECT_FALSE(submenu(*menu, "Insert"));
}

// Counts the text flows of the model (each hands its pages to the listener) and passes their
// pages on to the view.
class FlowCountingListener final : public TQPagePlanListener {
public:
    explicit FlowCountingListener(TQKavritDocumentModel& model) : model_(model), view_(model.pagePlanListener()) {
        model_.setPagePlanListener(this);
        flows = 0;  // the last plan, given at once, is no flow
    }
    ~FlowCountingListener() override { model_.setPagePlanListener(view_); }
    FlowCountingListener(const FlowCountingListener&) = delete;
    FlowCountingListener& operator=(const FlowCountingListener&) = delete;
    void pagePlansChanged(const TQPlannedPages& pages, TQPagePlanChange change) override {
        ++flows;
        if (view_) view_->pagePlansChanged(pages, change);
    }
    int flows = 0;

private:
    TQKavritDocumentModel& model_;
    TQPagePlanListener* view_;
};

TEST_F(OutlinePaneWindow, FiveSelectedHeadingsChangedToAnotherFlowFlowTheTextOnce) {
    std::vector<std::size_t> five = headingRows();
    ASSERT_GE(five.size(), 5u);
    five.resize(5);
    // A structure flow one level below every heading's.
    std::int64_t deepest = 0;
    for (std::size_t r : headingRows()) deepest = std::max<std::int64_t>(deepest, item(r)->spec.level);
    const TQAutotitleFlowSpec deeper{deepest + 1, 0};
    ASSERT_TRUE(model().autotitleSetup()->autotitleFlowForSpec(deeper));
    const auto inDeeperFlow = [&] {
        std::size_t count = 0;
        for (std::size_t r : headingRows()) count += TQAutotitleFlowSpecsEqual(item(r)->spec, deeper);
        return count;
    };
    table().setSelection(TQIndexSet(five.begin(), five.end()));

    FlowCountingListener listener(model());
    pane().changeSelectedAutotitlesToSpec(deeper);
    EXPECT_EQ(listener.flows, 1);
    settle();
    EXPECT_EQ(listener.flows, 1) << "nothing left to flow";
    EXPECT_EQ(inDeeperFlow(), 5u);

    // One undo puts all five back.
    window->document().undo();
    settle();
    EXPECT_EQ(inDeeperFlow(), 0u);
}

TEST_F(OutlinePaneWindow, AnUnchangedTitleWritesNothingAndAnEditedOneKeepsItsAttributes) {
    const std::size_t first = chapterRows()[0];
    const TQAutotitle* heading = item(first)->autotitle();
    ASSERT_TRUE(heading);
    const Ref<const AttributedString> old = heading->attributedTitle();
    UndoManager& undo = *model().undoManager().undoManager();
    ASSERT_FALSE(undo.canUndo());
    pane().startEditingItemTitleAtRow(first);
    ASSERT_TRUE(titleField());
    QTest::keyClick(titleField(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(undo.canUndo()) << "the same text in the same attributes";

    pane().startEditingItemTitleAtRow(first);
    ASSERT_TRUE(titleField());
    QTest::keyClick(titleField(), Qt::Key_End);
    QTest::keyClicks(titleField(), QStringLiteral(" too"));
    QTest::keyClick(titleField(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(undo.canUndo());
    const Ref<const AttributedString> now = item(first)->autotitle()->attributedTitle();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->string(), old->string().chopped(1) + QStringLiteral(" too") + QChar(TQEndOfTextCharacter));
    EXPECT_TRUE(now->attributesAtIndex(0)->isEqual(*old->attributesAtIndex(0))) << "the title's own attributes";
}

TEST_F(OutlinePaneWindow, AHeadingsTitleIsEditedBetweenItsNumberAndFormatText) {
    const std::size_t first = chapterRows()[0];
    pane().startEditingItemTitleAtRow(first);
    ASSERT_TRUE(titleField());
    const auto* before = titleBox()->findChild<QLabel*>(QStringLiteral("outlineTitleBefore"));
    ASSERT_TRUE(before) << "the chapter's number comes before its title";
    EXPECT_TRUE(before->text().contains(QLatin1Char('1'))) << before->text().toUtf8().toHex().toStdString();
    EXPECT_FALSE(titleField()->getText()->string().contains(before->text())) << "only the title is edited";
    EXPECT_GE(titleField()->geometry().left(), before->geometry().right()) << "the title after its number";
    EXPECT_TRUE(before->isVisibleTo(titleBox())) << "the number shows beside the field";
    EXPECT_LE(before->geometry().top(), titleField()->geometry().bottom()) << "on the field's line";
    pane().finishTitleEdit(false);

    // A bookmark's name has no format around it.
    const std::size_t bookmark = addBookmarkRow();
    ASSERT_NE(bookmark, kNotFound);
    pane().startEditingItemTitleAtRow(bookmark);
    ASSERT_TRUE(titleField());
    EXPECT_FALSE(titleBox()->findChild<QLabel*>(QStringLiteral("outlineTitleBefore")));
    EXPECT_FALSE(titleBox()->findChild<QLabel*>(QStringLiteral("outlineTitleAfter")));
}

// The focused list takes the markers palette and its menu: a marker given to two selected headings
// lands on both and on no other row, and the document gets the palette back when the focus moves
// on in the window.
TEST_F(OutlinePaneWindow, TheFocusedListIsTheMarkersClient) {
    TQMarkingsPalette palette;
    const ScopedHook<TQMarkingsPaletteClients*> bound{TQMarkingsPaletteClients::hook(), &palette};
    QMenu markers;
    palette.setMarkerMenu(&markers);
    TQDocumentMarkingsClient& document = window->document().commands().review().markingsClient();
    palette.registerFrontClient(&document);

    const std::vector<std::size_t> headings = headingRows();
    table().setFocus();
    table().setSelection(TQIndexSet{headings[0], headings[2]}, true);
    EXPECT_EQ(palette.frontClient(), &pane().markingsClient());
    for (QAction* action : markers.actions())
        if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Alt+4"))) action->trigger();
    settle();
    EXPECT_EQ(item(headings[0])->marker, 4);
    EXPECT_NE(item(headings[1])->marker, 4);
    EXPECT_EQ(item(headings[2])->marker, 4);
    EXPECT_EQ(palette.frontClient()->selectedMarkings(),
              std::vector<const TQMarkerType*>{TQMarkerType::markerTypeWithValue(4)});

    pane().view()->findChild<QLineEdit*>(QStringLiteral("outlineFilterField"))->setFocus();
    EXPECT_EQ(palette.frontClient(), &document);
}

// The title field draws the heading at the row's size, and what is typed there is stored in the
// heading's own sizes.
TEST_F(OutlinePaneWindow, TheTitleFieldShowsTheTitleAtTheRowSize) {
    const std::size_t first = chapterRows()[0];
    const Ref<const AttributedString> old = item(first)->autotitle()->attributedTitle();
    ASSERT_TRUE(old && old->length() > 1);
    pane().startEditingItemTitleAtRow(first);
    ASSERT_TRUE(titleField());
    const ObjectRef shown = titleField()->getText()->attributeAtIndex(kCharacterMainSizeKey, 0);
    ASSERT_TRUE(shown);
    // The field draws a point as a pixel.
    const QFont row = TQOutlineItemView::titleFont(TQOutlinePaneViewController::outlineFontSize(), false);
    EXPECT_DOUBLE_EQ(TQAttributeValueFloat(*shown), row.pointSizeF() * titleBox()->logicalDpiY() / 72.0);

    QTest::keyClick(titleField(), Qt::Key_End);
    QTest::keyClicks(titleField(), QStringLiteral(" too"));
    QTest::keyClick(titleField(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    const Ref<const AttributedString> now = item(first)->autotitle()->attributedTitle();
    ASSERT_TRUE(now);
    const std::uint64_t typed = old->length() - 1;
    ASSERT_EQ(now->substringFromRange({typed, 4}), QStringLiteral(" too"));
    EXPECT_TRUE(now->attributesAtIndex(0)->isEqual(*old->attributesAtIndex(0)));
    EXPECT_TRUE(now->attributesAtIndex(typed)->isEqual(*old->attributesAtIndex(typed - 1)))
        << "typed text takes the stored size of the text before it";
}

// The focused list is the autotitle palette's client: the selected headings' flows are the ones in
// use, Insert gives the selected headings the chosen flow, and the document gets the palette back
// when the focus moves on in the window.
TEST_F(OutlinePaneWindow, TheFocusedListIsTheAutotitlePaletteClient) {
    const ScopedHook<TQOutlinePanePaletteClientMaker> made{
        TQOutlineAutotitlePaletteClientMakerHook(), [](TQOutlinePaneViewController& outline) {
            return std::unique_ptr<TQOutlinePanePaletteClient>(
                std::make_unique<TQAutotitlePaletteOutlineClient>(outline));
        }};
    TQAutotitlePalette& palette = TQAutotitlePalette::sharedPalette();
    TQDocumentAutotitlePaletteClient& document = window->document().commands().review().autotitlePaletteClient();
    palette.registerFrontClient(&document);

    const std::vector<std::size_t> headings = headingRows();
    const std::uint64_t untouched = item(headings[0])->uniqueID, changed = item(headings[1])->uniqueID;
    const TQAutotitleFlowSpec before = item(headings[0])->spec;
    table().setFocus();
    ASSERT_TRUE(pane().autotitleClient());
    EXPECT_EQ(palette.frontClient(), static_cast<TQAutotitlePaletteOutlineClient*>(pane().autotitleClient()));
    table().setSelection(TQIndexSet{headings[1], headings[2]}, true);
    const std::vector<TQAutotitleFlowSpec> shown = palette.frontClient()->selectedAutotitleFlows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(shown[0], item(headings[1])->spec));

    // Another flow than the heading's, inserted from the palette.
    const std::int64_t rows = std::int64_t(palette.numberOfRowsForTQTableView(*palette.flowsList()));
    std::int64_t row = 0;
    while (row < rows &&
           (!palette.flowForRow(row) || TQAutotitleFlowSpecsEqual(palette.specForRow(row), item(headings[1])->spec)))
        ++row;
    ASSERT_LT(row, rows);
    const TQAutotitleFlowSpec chosen = palette.specForRow(row);
    ASSERT_TRUE(palette.flowsList()->setSelectedRow(row, true));
    palette.insertSelectedFlow();
    settle();
    const auto specOf = [&](std::uint64_t uniqueID) {
        for (std::size_t r = 0; r < pane().browser().itemCount(); ++r)
            if (item(r)->uniqueID == uniqueID && item(r)->autotitle()) return item(r)->autotitle()->streamSpec();
        return TQAutotitleFlowSpec{-1, -1};
    };
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(specOf(changed), chosen));
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(specOf(untouched), before)) << "not selected";

    pane().view()->findChild<QLineEdit*>(QStringLiteral("outlineFilterField"))->setFocus();
    EXPECT_EQ(palette.frontClient(), &document);
}

// The accessible list of an own table below an interface, depth first; null when there is none.
QAccessibleInterface* findList(QAccessibleInterface* node) {
    if (!node) return nullptr;
    if (node->role() == QAccessible::List && qobject_cast<TQNewTableView*>(node->object())) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* found = findList(node->child(i))) return found;
    return nullptr;
}

TEST_F(OutlinePaneWindow, AChangedFontSizeReachesTheOpenPane) {
    useStandardDefaultsInFolder();
    TQOutlinePaneViewController::setOutlineFontSize(13);
    EXPECT_EQ(table().indentLevelWidth(), 14);
    TQOutlinePaneViewController::setOutlineFontSize(20);
    EXPECT_EQ(table().indentLevelWidth(), 15);
}

TEST_F(OutlinePaneWindow, AScreenReaderWalkingThePaneReadsTheHeadingsAndTheSelectedOne) {
    QAccessibleInterface* list = findList(QAccessible::queryAccessibleInterface(pane().view()));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->object(), &table());
    std::vector<QString> read;
    for (int i = 0; i < list->childCount(); ++i) {
        ASSERT_EQ(list->child(i)->role(), QAccessible::ListItem);
        read.push_back(list->child(i)->text(QAccessible::Name));
    }
    std::vector<QString> headings;
    for (std::size_t row : headingRows()) headings.push_back(read.at(row));
    const std::vector<QString> titles = headingTitles();
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(headings, titles);
    for (const QString& title : titles) EXPECT_FALSE(title.isEmpty());

    const int second = int(headingRows()[1]);
    EXPECT_FALSE(list->child(second)->state().selected);
    table().setSelection(TQIndexSet{std::uint64_t(second)}, true);
    EXPECT_TRUE(list->child(second)->state().selected);
    EXPECT_FALSE(list->child(int(headingRows()[0]))->state().selected);
}

}  // namespace
}  // namespace kavrit::documenttest
