// The character and paragraph palettes' registries with a selection of whole table cells in front.

#include "app/services/TQAttributesUIRegistry.h"
#include "app/services/TQParagraphAttributesUIClient.h"

#include "editing/tables/TQTableEditorImp.h"
#include "editing/tables/tests/TableTestSupport.h"

#include "model/strings/TQDocumentPart.h"
#include "model/vocabulary/TQCharacterEnums.h"

#include "base/TQUndoManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {
namespace {

using namespace tables_test;

// Supplies the editor with the string it edits and the range of the table within it, and holds a
// reference to both.
class Model final : public TQTableEditorModel {
public:
    Model(Ref<TQString> s, Ref<const TQDocumentTextRange> r) : string_(std::move(s)), range_(std::move(r)) {}
    const Ref<const TQDocumentTextRange>& tableDocumentTextRange() const override { return range_; }
    TQString& ownerString() const override { return *string_; }

private:
    Ref<TQString> string_;
    Ref<const TQDocumentTextRange> range_;
};

// Selects all four cells through the editor, then changes an attribute through the registry's
// front client as a palette would. The change has to reach each cell, be reported back as the
// current attribute and disappear with a single undo.
TEST(TableCellsPalettes, TheRegistriesFrontClientsChangeEverySelectedCellInOneUndoStep) {
    TQAttributesUIRegistry registry;
    // Gives the editor this registry's managers to announce its clients to. It is declared after
    // the registry, so it is destroyed before it.
    const ScopedHook<TQAttributesUIManagers> installed{TQAttributesUIManagersHook(), registry.editorManagers()};
    // "x" and a 2 by 2 table after it.
    auto text = AttributedString::make(QStringLiteral("x"));
    const auto run = textOfBands(TQTableRowGroupsByDecomposing(tableParts({"ab", "cd"})));
    text->appendAttributedString(*run);
    TQUndoManager undo(nullptr, false);
    const auto string = makeRef<TQString>(text, &undo, false, false);
    // Location 1 skips the "x" in front of the table.
    Model model(string, TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                            TQDocumentPart::mainColumnPart(), {1, run->length() - 1}));
    // A separate copy taken before the edit, for comparing contents after the undo.
    const auto original = makeRef<AttributedString>(string->attributedString());

    TQTableEditorImp editor(nullptr);
    editor.setModelPartContainerProvider(&model, nullptr);
    editor.startWorking();
    editor.setIsFocused(true);
    TQEditableTable& table = *editor.adapter()->tableRepresentation();
    // A click in the first cell and a drag to the diagonally opposite one span the whole 2 by 2
    // table.
    editor.userClickedCell(*specAt(table, 0, 0)->cellSpecByAdditingTableOffset(1));
    editor.userDraggedToCell(specAt(table, 1, 1)->cellSpecByAdditingTableOffset(1).get());

    auto* characters = objectCast<TQCharacterAttributesUIClient>(registry.frontClient(TQFrontClientFamily::Character));
    auto* paragraphs = objectCast<TQParagraphAttributesUIClient>(registry.frontClient(TQFrontClientFamily::Paragraph));
    // objectCast gives null for a missing or different client, so both are checked before they are
    // used.
    ASSERT_TRUE(characters && paragraphs);
    ASSERT_TRUE(paragraphs->paragraphAttributes());
    characters->setCurrentCharacterAttribute(kCharacterLineTypeKey, TQLineType::lineTypeWithValue(1));
    // The table is fetched from the adapter again instead of being read through the reference
    // taken before the change.
    for (const auto& cell : editor.adapter()->tableRepresentation()->cells())
        EXPECT_TRUE(cell->contents()->attributesAtIndex(0)->valueForKey<TQLineType>(kCharacterLineTypeKey));
    ASSERT_TRUE(characters->getCurrentCharacterAttributes());
    EXPECT_EQ(characters->getCurrentCharacterAttributes()->lineType()->value(), 1);
    // With one undo step per cell, this single call would leave the other cells changed and the
    // comparison would fail.
    undo.undo();
    EXPECT_TRUE(string->attributedString().isEqualToAttributedString(*original)) << "one undo step";

    // Stopping must withdraw both clients, or the registry would go on offering an editor that no
    // longer works.
    editor.stopWorking();
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), nullptr);
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Paragraph), nullptr);
}

}  // namespace
}  // namespace kavrit
