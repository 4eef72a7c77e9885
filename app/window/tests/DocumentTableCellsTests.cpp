// The document window over a selection of whole table cells: the markers reach every cell, and
// the window's margin ruler is the table trackers' ruler.

#include "DocumentTestSupport.h"

#include "app/views/TQMarginRulerView.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQInsertSheets.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/TQAttributesTargets.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQTable.h"
#include "model/strings/TQDocumentPart.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQMarkerType.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace kavrit::documenttest {
namespace {

class DocumentTableCells : public DocumentTest {
protected:
    // A table of one row of three cells at the start of the text, its first row selected whole.
    void openWithSelectedRow() {
        window = openWindow(copyOfGenerated(QStringLiteral("Commands.kavrit")));
        ASSERT_TRUE(window);
        TQKavritDocumentModel& model = window->document().documentModel();
        // The caret goes to offset 0 so that the table is inserted there; the cell specification
        // used for the selection below names the table by that same offset.
        ASSERT_TRUE(model.selectDocumentTextRange(TQDocumentTextRange::plainRange(Range{0, 0}).get(), 0, false));
        TQInsertTableSheet* sheet = window->document().commands().beginInsertTable();
        ASSERT_TRUE(sheet);
        // One row of three columns, so the row selected at the end is the whole table, and the
        // counts of three in the tests are its cells.
        retype(*sheet, "rows", QStringLiteral("1"));
        retype(*sheet, "columns", QStringLiteral("3"));
        QTest::mouseClick(sheet->findChild<QAbstractButton*>(QStringLiteral("ok")), Qt::LeftButton);
        // The table's first cell, at the start of the text.
        model.editor().selectRowForCell(*TQCellSpec::cellSpecWithTableOffset(0, TQGridRectMake(0, 0, 1, 1)));
        ASSERT_TRUE(model.editor().isEditingTable());
    }
    // The old number is selected and deleted before typing, so the new one replaces it and is not
    // added to its digits.
    static void retype(QDialog& dialog, const char* field, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_TRUE(edit) << field;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
};

TEST_F(DocumentTableCells, AMarkerGoesOntoEverySelectedCell) {
    openWithSelectedRow();
    TQDocumentReviewCommands& review = window->document().commands().review();
    // Nothing is marked beforehand, so the markers found afterwards can only come from
    // applyMarker.
    EXPECT_TRUE(review.selectedMarkings().empty());
    review.applyMarker(TQMarkerType::markerTypeWithValue(3));
    const std::vector<ObjectRef> markers = review.selectedMarkings();
    // The list has one entry for each cell, even though all three entries are the same marker;
    // equal markings are not folded into one.
    ASSERT_EQ(markers.size(), 3u) << "once a cell";
    // Compared by address: asking twice for the marker of value 3 has to give the same object.
    EXPECT_EQ(markers.front().get(), TQMarkerType::markerTypeWithValue(3));
}

TEST_F(DocumentTableCells, AParagraphStyleFromTheFormatCommandsGoesOntoEveryCell) {
    openWithSelectedRow();
    TQKavritDocumentModel& model = window->document().documentModel();
    // A new style, made for this test and added to the style set before the command uses it. No
    // cell can have had it before, so finding it shows that the command worked.
    const Ref<TQStyle> chosen = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Caption"));
    model.textModel().styleSet()->addParagraphStyle(chosen);
    // The target is taken from the paragraph editor of the selected cells and is asked again after
    // the command, so the selection of cells must still stand then.
    TQParagraphAttributesTarget* cells = model.editor().paragraphEditor()->paragraphTarget();
    ASSERT_TRUE(cells);
    window->document().commands().performCommandWithSender(TQCommandId::SetParagraphStyle,
                                                           {.representedObject = chosen});
    // Unlike the markers, the styles are listed once each: three cells with the same style give a
    // list of one. A cell that had kept its old style would add a second entry.
    EXPECT_EQ(cells->getSelectedParagraphStyles().styles, std::vector<ObjectRef>{chosen}) << "all three cells";
}

TEST_F(DocumentTableCells, TheRulerShowsTheAnchorCellsParagraph) {
    openWithSelectedRow();
    // Asked of the window's paragraph interface, the way the ruler tests reach their editor, so
    // with cells selected it has to lead to the cells' editor.
    TQParagraphAttributesUIClient* paragraph = window->paragraphUI().getParagraphAttributesEditor();
    ASSERT_TRUE(paragraph) << "the cells' paragraph editor";
    EXPECT_TRUE(paragraph->paragraphAttributes());
    EXPECT_TRUE(paragraph->paragraphContainerRectInView(window->ruler())) << "the rendered anchor cell";
}

TEST_F(DocumentTableCells, TheWindowsMarginRulerIsTheDocumentViewsTrackingRuler) {
    openWithSelectedRow();
    // The ruler view is converted to its TQTrackingRuler base before comparing, so that both sides
    // are pointers of the same type to the same part of the object.
    EXPECT_EQ(window->document().trackingRulerForDocumentView(), static_cast<TQTrackingRuler*>(&window->ruler()));
}

}  // namespace
}  // namespace kavrit::documenttest
