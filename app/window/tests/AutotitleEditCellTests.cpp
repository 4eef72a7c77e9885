// The outline pane's open autotitle row in a document window: its title field runs in the pane's
// direction, and right-to-left text committed there by an input method arrives in order.

#include "DocumentTestSupport.h"

#include "app/autotitleui/TQAutotitleEditController.h"
#include "app/lists/TQNewTableView.h"
#include "app/story/TQOutlinePaneViewController.h"
#include "app/testing/TestTyping.h"
#include "app/testing/TestWindows.h"
#include "app/window/TQDocumentCommands.h"

#include "model/vocabulary/TQParagraphEnums.h"

#include <QTest>

namespace kavrit::documenttest {
namespace {

class AutotitleEditCell : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Two numbered chapters with their sections.
        const QString made = path(QStringLiteral("chapters.kavrit"));
        const QString error =
            runProgram("tools/corpus/kavrit-corpus", {QStringLiteral("6"), made, QStringLiteral("--references")});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        window = openWindow(made);
        ASSERT_TRUE(window);
        window->resize(900, 700);
        window->commands().action(TQCommandId::ToggleOutline)->trigger();
        ASSERT_TRUE(windowtest::showAndFocus(pane().view()));
        settle();
    }
    void TearDown() override {
        window.reset();
        QTest::qWait(10);
        DocumentTest::TearDown();
    }

    TQOutlinePaneViewController& pane() { return window->outlinePaneController(); }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            TQIdleBeatManager::sharedManager()->idleBeat();
            window->document().documentModel().reflowIfNeeded();
            QCoreApplication::processEvents();
        }
        pane().reload();
    }
    std::vector<std::size_t> headingRows() {
        std::vector<std::size_t> rows;
        for (std::size_t r = 0; r < pane().browser().itemCount(); ++r)
            if (pane().browser().itemAtIndex(r)->type == TQOutlineItem::Type::structure) rows.push_back(r);
        return rows;
    }

    const ScopedHook<TQOutlineOpenItemEditorMaker> autotitleEditors{
        TQOutlineAutotitleEditorMakerHook(), TQOutlineOpenItemEditorMaker([](const TQOutlineOpenItemContext& context) {
            return std::unique_ptr<TQOutlineOpenItemEditor>(std::make_unique<TQAutotitleEditCellController>(context));
        })};
    std::unique_ptr<TQKavritDocumentWindow> window;
};

// Each case opens another heading's row. The first character of a text starting and ending in a
// right-to-left script stands right of the last in a right-to-left paragraph; in a left-to-right
// one a Latin word between two Arabic ones puts the first word on the left.
TEST_F(AutotitleEditCell, TheTitleRunsInThePanesDirectionAndCommittedTextArrivesInOrder) {
    const struct {
        const char* script;
        const char* text;
        bool rightToLeftPane;
        bool firstRightOfLast;
    } cases[] = {
        {"Hebrew", "פרק ראשון", true, true},
        {"Arabic", "الفصل الأول", true, true},
        {"Arabic with a Latin word", "الفصل Kavrit الأول", true, true},
        {"the same, left to right", "الفصل Kavrit الأول", false, false},
    };
    const std::vector<std::size_t> rows = headingRows();
    ASSERT_GE(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.script);
        pane().setIsRTL(c.rightToLeftPane);
        settle();
        pane().expandOrCollapseOutlineItemAtIndex(rows[i], true);
        QCoreApplication::processEvents();
        auto* editor = static_cast<TQAutotitleEditCellController*>(pane().openItemEditor());
        ASSERT_TRUE(editor && pane().isOpenRow(rows[i]));
        TQHooterView* title = editor->titleField();
        ASSERT_TRUE(title);
        ASSERT_TRUE(title->paragraphDirection());
        EXPECT_EQ(title->paragraphDirection()->isRTL(), c.rightToLeftPane);

        ASSERT_TRUE(QTest::qWaitFor([title] { return title->isVisible(); }));
        ASSERT_TRUE(windowtest::showAndFocus(title));
        title->selectAll();
        const QString text = QString::fromUtf8(c.text);
        ASSERT_TRUE(windowtest::commitText(text, {.widget = title}));
        EXPECT_EQ(title->getText()->string().left(text.size()), text);
        const Rect first = title->firstRectForCharacterRange({0, 1});
        const Rect last = title->firstRectForCharacterRange({std::uint64_t(text.size()) - 1, 1});
        EXPECT_EQ(first.midX() > last.midX(), c.firstRightOfLast) << first.midX() << " and " << last.midX();
    }
}

}  // namespace
}  // namespace kavrit::documenttest
