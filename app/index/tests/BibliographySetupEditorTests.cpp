// The bibliography setup sheet offscreen: the paragraph style bringing its associated character
// style, the rows' mappings edited through their popups, the citation mapping switch, the
// previews before and after the mapping, and their frames.

#include "app/index/TQBibliographySetupEditor.h"

#include "app/controls/TQSimpleColorView.h"
#include "app/controls/TQStaticTextView.h"
#include "app/controls/TQStylePopups.h"
#include "app/testing/TestGrab.h"
#include "app/testing/TestWindows.h"

#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"

#include "base/TQSpecialStrings.h"

#include <QCheckBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace kavrit::bibliographysetuptest {
namespace {

using Table = TQBibliographySetupEditor::Table;

// Body and Reference paragraph styles (Reference brings Cited), Default, Cited and Emphasis
// character styles; the setup on Body and Default without mappings.
struct Styles {
    // The character styles are held as TQStyle, the type under which the tests compare them with
    // what the popups and previews return. Comparisons are by pointer, so each style must stay the
    // one object that is in the set.
    Ref<TQStyle> plain = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Default"));
    Ref<TQStyle> cited = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Cited"));
    Ref<TQStyle> emphasis = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Emphasis"));
    Ref<TQParagraphStyle> body = paragraph("Body");
    Ref<TQParagraphStyle> reference = paragraph("Reference");
    Ref<TQStyleSet> set = makeRef<TQStyleSet>(QStringLiteral("Set"));

    Styles() {
        // The association is an attribute of the paragraph style, with the character style wrapped
        // in a TQOptional. Body gets none, which gives the tests both cases.
        reference->setAttributeForKey(makeRef<TQOptional>(ObjectRef(cited)), xml_x_associated_character_style);
        for (const auto& style : {plain, cited, emphasis}) set->addCharacterStyle(style);
        for (const auto& style : {body, reference}) set->addParagraphStyle(style);
    }
    static Ref<TQParagraphStyle> paragraph(const char* name) {
        // The ID is generated for each style, so Body and Reference differ in more than their
        // names.
        return TQParagraphStyle::make(QString::fromLatin1(name), TQParagraphStyle::generateUniqueStyleID(), QString(),
                                      nullptr);
    }
    Ref<const TQBibliographySetup> setup(bool citationMapping = false) const {
        // The cast goes back to the type plain was made with. The null arguments leave both tables
        // without mappings, so every row starts unmapped.
        return makeRef<TQBibliographySetup>(body, Ref<TQCharacterStyle>(static_cast<TQCharacterStyle*>(plain.get())),
                                            nullptr, citationMapping, nullptr);
    }
};

// The popup's item of the style chosen as a person chooses it.
void choose(QComboBox& popup, int index) {
    // A style missing from the popup gives a negative index and fails here, before setCurrentIndex
    // could quietly clear the selection.
    ASSERT_GE(index, 0);
    popup.setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand. Without it, code listening for that signal would not notice the choice.
    emit popup.activated(index);
}

void chooseStyle(TQPopupButton& popup, const Ref<const TQStyle>& style) {
    // Found by the object behind the item and not by its title, so the tests don't depend on how
    // the popup words or orders its styles.
    choose(popup, popup.indexOfItemWithRepresentedObject(ObjectRef(style)));
}

const Dictionary* mapping(const Array* mappings, std::size_t row) {
    // The mappings hold one dictionary per table row, in row order, so the row number serves as
    // the index.
    return objectCast<const Dictionary>(mappings->objectAtIndex(row).get());
}

QString shown(const TQStaticTextView& view) {
    QString text = view.attributedString() ? view.attributedString()->string() : QString();
    // The text may end with the end-of-text character, which is cut off here so that comparisons
    // see the visible text only. A view without any text gives an empty string.
    if (text.endsWith(eotString())) text.chop(1);
    return text;
}

const Object* styleAt(const TQStaticTextView& view, const QString& word) {
    const qsizetype at = view.attributedString()->string().indexOf(word);
    // Null means that the word is not in the text or carries no character style. A check that a
    // style differs would therefore also pass for a missing word, so the text itself has to be
    // checked first.
    return at < 0 ? nullptr
                  : view.attributedString()->attributesAtIndex(std::uint64_t(at))->rawObjectForKey(kCharacterStyleKey);
}

class BibliographySetupEditor : public ::testing::Test {
protected:
    void SetUp() override { editor.setBibliographySetup(*styles.setup(), styles.set, nullptr); }
    // Declared before the editor and so destroyed after it; the editor works on these styles and
    // their set.
    Styles styles;
    TQBibliographySetupEditor editor;
};

}  // namespace

TEST_F(BibliographySetupEditor, AParagraphStyleBringsTheCharacterStyleAssociatedWithIt) {
    struct Case {
        const char* name;
        Ref<const TQStyle> paragraph;
        Ref<const TQStyle> character;
    };
    // The order matters, as both cases run on the same editor. Reference first brings Cited; going
    // back to Body, which has no associated style, must then leave Cited and not return to
    // Default.
    const Case cases[] = {
        {"with an associated style", styles.reference, styles.cited},
        {"without one, the character style stays", styles.body, styles.cited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseStyle(editor.paragraphStylePopup(), c.paragraph);
        EXPECT_EQ(editor.paragraphStylePopup().style().get(), c.paragraph.get());
        EXPECT_EQ(editor.characterStylePopup().style().get(), c.character.get());
        // The popups could show the right styles while the setup kept the old ones, so both are
        // checked.
        const Ref<const TQBibliographySetup> edited = editor.bibliographySetup();
        EXPECT_EQ(edited->bibliographyParagraphStyle().get(), c.paragraph.get());
        EXPECT_EQ(edited->bibliographyCharacterStyle().get(), c.character.get());
    }
}

TEST_F(BibliographySetupEditor, ARowsStyleIsMappedAndClearingItRemovesTheKeyAndDisablesTheVariation) {
    constexpr int kBold = 1;
    TQCharacterStylePopup* style = editor.stylePopup(Table::Bibliography, kBold);
    ASSERT_TRUE(style);
    EXPECT_EQ(editor.mappingTable(Table::Bibliography).item(kBold, 0)->text(), QStringLiteral("Bold"));
    EXPECT_EQ(style->itemText(0), QStringLiteral("Don't map"));
    EXPECT_FALSE(editor.variationPopup(Table::Bibliography, kBold)->isEnabled()) << "no style, no variation";

    chooseStyle(*style, styles.emphasis);
    // The accessor's return type is more general than the popup in a bibliography row, and
    // characterStyleVariation() below needs the exact class.
    auto* variation = qobject_cast<TQCharacterStyleVariationPopup*>(editor.variationPopup(Table::Bibliography, kBold));
    ASSERT_TRUE(variation);
    EXPECT_TRUE(variation->isEnabled());
    choose(*variation, variation->indexOfItemWithRepresentedObject(
                           ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(2))));
    const Dictionary* mapped = mapping(editor.bibliographySetup()->bibliographyCharacterStyleMappings().get(), kBold);
    // The row's dictionary holds the style object itself, not its name, so identity is compared.
    EXPECT_EQ(mapped->rawObjectForKey(kCharacterStyleKey), styles.emphasis.get());
    EXPECT_EQ(mapped->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey)->value(), 2);
    // The bold run of the sample takes the style after the mapping only.
    EXPECT_EQ(styleAt(editor.preview(Table::Bibliography, true), QStringLiteral("Darwin")), styles.emphasis.get());
    // Before the mapping, the bold run shows Default, the setup's own character style.
    EXPECT_EQ(styleAt(editor.preview(Table::Bibliography, false), QStringLiteral("Darwin")), styles.plain.get());

    // Item 0 is "Don't map", which stands for no style and so is chosen by index.
    choose(*editor.stylePopup(Table::Bibliography, kBold), 0);
    mapped = mapping(editor.bibliographySetup()->bibliographyCharacterStyleMappings().get(), kBold);
    // The key itself must be gone; a null or leftover value under it would not do.
    EXPECT_FALSE(mapped->containsKey(kCharacterStyleKey));
    EXPECT_FALSE(editor.variationPopup(Table::Bibliography, kBold)->isEnabled());
    EXPECT_EQ(variation->characterStyleVariation()->value(), 0) << "a row without a style shows variation 0";
    EXPECT_EQ(styleAt(editor.preview(Table::Bibliography, true), QStringLiteral("Darwin")), styles.plain.get());
}

TEST_F(BibliographySetupEditor, CitationMappingOffEmptiesItsPreviewsAndDisablesItsTable) {
    QTableWidget& table = editor.mappingTable(Table::Citation);
    // Eleven rows, numbered 0 to 10, so "Small Caps" in row 10 is the last.
    ASSERT_EQ(table.rowCount(), 11);
    EXPECT_EQ(table.item(10, 0)->text(), QStringLiteral("Small Caps"));
    EXPECT_FALSE(table.isEnabled());
    EXPECT_FALSE(editor.stylePopup(Table::Citation, 2)->isEnabled());
    for (const bool after : {false, true}) EXPECT_EQ(shown(editor.preview(Table::Citation, after)), QString());

    // A click rather than setChecked, which would change the box without sending clicked.
    editor.citationMappingActiveBox().click();
    EXPECT_TRUE(editor.bibliographySetup()->citationStyleMappingActive());
    EXPECT_TRUE(table.isEnabled());
    // No style is chosen in this row yet. A bibliography row in the same state has its variation
    // popup disabled.
    EXPECT_TRUE(editor.variationPopup(Table::Citation, 2)->isEnabled()) << "a citation row's variation alone";
    EXPECT_EQ(editor.stylePopup(Table::Citation, 2)->itemText(0), QStringLiteral("Use Surrounding"));
    chooseStyle(*editor.stylePopup(Table::Citation, 2), styles.emphasis);
    const TQStaticTextView& before = editor.preview(Table::Citation, false);
    const TQStaticTextView& after = editor.preview(Table::Citation, true);
    // Guards the two style checks below, which mean nothing unless "1904" is in the text.
    EXPECT_TRUE(shown(before).contains(QStringLiteral("Curie, 1904")));
    // A mapping changes the styles of the text, never its characters.
    EXPECT_EQ(shown(after), shown(before));
    EXPECT_EQ(styleAt(after, QStringLiteral("1904")), styles.emphasis.get()) << "the italic row mapped";
    EXPECT_NE(styleAt(before, QStringLiteral("1904")), styles.emphasis.get());
}

TEST_F(BibliographySetupEditor, ThePreviewsAreFramedInGreyOnPaleGreen) {
    editor.resize(700, 700);
    // The colours are read from painted pixels, so the editor has to be on screen first.
    ASSERT_TRUE(windowtest::showAndFocus(&editor));
    for (const Table table : {Table::Bibliography, Table::Citation}) {
        // The enum's value is used as the tab index, so the tabs must stand in the order of Table.
        editor.tabView().setCurrentIndex(int(table));
        for (const bool after : {false, true}) {
            TQSimpleColorView& frame = editor.previewFrame(table, after);
            const QImage image = windowtest::grabRegion(frame);
            // Half way down, the left edge is straight; near the top the rounded corner would
            // shift the frame's pixels.
            const int middle = image.height() / 2;
            EXPECT_EQ(QColor(image.pixel(0, middle)), QColor(190, 190, 190)) << "the frame, 2 wide";
            EXPECT_EQ(QColor(image.pixel(1, middle)), QColor(190, 190, 190));
            // Pixels 0 and 1 are the frame. Pixel 3 lies clear of it and still left of the text.
            EXPECT_EQ(QColor(image.pixel(3, middle)), QColor(248, 254, 237)) << "between the frame and the text";
            EXPECT_NE(QColor(image.pixel(0, 0)), QColor(190, 190, 190)) << "a rounded corner";
        }
    }
}

}  // namespace kavrit::bibliographysetuptest
