/*
 * Connects the character and paragraph palettes to one table editor. The shared base class handles
 * registration with a pair of managers, chosen by a pointer to member that the derived class
 * passes in, and the derived classes forward palette calls to table_. Only registered_ changes
 * during the object's life; styles, attributes and the managers themselves are asked for anew at
 * each call. Registration has to come before a status adjustment for the family's managers to hear
 * of it. table_ is a plain reference, so the table editor must live as long as palette calls can
 * arrive.
 */
#include "editing/tables/TQTableCellsAttributesEditors.h"

#include "editing/tables/TQTableEditorImp.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

namespace kavrit {

// ---- registration

TQTableCellsAttributesEditor::~TQTableCellsAttributesEditor() {
    // Destroying a registered editor without this would leave its pointer with the managers. The
    // derived part is already gone here, so the character and paragraph overrides can no longer
    // run.
    if (!registered_) return;
    if (TQAttributesUIManager* m = manager()) m->resignFrontClient(*this);
    if (TQStyleUIManager* styles = styleManager()) styles->resignFrontClient(*this);
}

// With family_ set to &TQAttributesUIManagers::character this reads the attributes member of the
// character pair. The result may be null, so callers test it each time.
TQAttributesUIManager* TQTableCellsAttributesEditor::manager() const {
    return (TQAttributesUIManagersHook().get().*family_).attributes;
}

TQStyleUIManager* TQTableCellsAttributesEditor::styleManager() const {
    return (TQAttributesUIManagersHook().get().*family_).styles;
}

void TQTableCellsAttributesEditor::registerWithManagers(const QString&) {
    TQAttributesUIManager* m = manager();
    TQStyleUIManager* styles = styleManager();
    // One manager is enough to count as registered; with neither, the flag stays false and the
    // base statusAdjust does nothing.
    if (!m && !styles) return;
    registered_ = true;
    if (m) m->registerFrontClient(this);
    if (styles) styles->registerFrontClient(this);
}

void TQTableCellsAttributesEditor::resignWithManagers(const QString&) {
    // Cleared first, so a status adjustment arriving while the managers are being left stops at
    // the flag, and the destructor has nothing more to undo.
    registered_ = false;
    if (TQAttributesUIManager* m = manager()) m->resignFrontClient(*this);
    if (TQStyleUIManager* styles = styleManager()) styles->resignFrontClient(*this);
}

void TQTableCellsAttributesEditor::statusAdjust(const QString&) {
    // Without this test an editor that is not registered would push its selection into palettes
    // that another client may be using.
    if (!registered_) return;
    if (TQStyleUIManager* styles = styleManager()) styles->selectedStylesChanged(*this);
    if (TQAttributesUIManager* m = manager()) m->adjustForClient(*this);
}

TQStyleSet* TQTableCellsAttributesEditor::styleUIStyleSet() { return table_.styleSet(); }

bool TQTableCellsAttributesEditor::styleUIEditingEnabled() { return table_.editingEnabled(); }

TQStyleArray TQTableCellsCharacterEditor::styleUIPrivateStyles() { return table_.getPrivateCharacterStyles(); }

QString TQTableCellsCharacterEditor::styleUISaveChangesStyleName() {
    return table_.getSaveCharacterStyleChangesStyleName();
}

TQStyleArray TQTableCellsParagraphEditor::styleUIPrivateStyles() { return table_.getPrivateParagraphStyles(); }

QString TQTableCellsParagraphEditor::styleUISaveChangesStyleName() {
    return table_.getSaveParagraphStyleChangesStyleName();
}

// ---- characters

void TQTableCellsCharacterEditor::statusAdjust(const QString& key) {
    // The registration test ends only the base part; the language update below depends on its own
    // two conditions.
    TQTableCellsAttributesEditor::statusAdjust(key);
    TQTextLanguageUIManager* languages = TQAttributesUIManagersHook().get().textLanguage;
    if (!languages || !table_.selectionEnumerationAllowed()) return;
    const Ref<const TQTextLanguage> language = currentTextLanguage();
    // The call needs an object, so a null language is replaced by noneLanguage instead of being
    // dereferenced.
    languages->setCurrentInputLanguage(language ? *language : *TQTextLanguage::noneLanguage());
}

Ref<const TQAppliedCharacterAttributes> TQTableCellsCharacterEditor::getCurrentCharacterAttributes() {
    return table_.getCurrentCharacterAttributes();
}

void TQTableCellsCharacterEditor::setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) {
    // The fixed third argument is chosen here, since the palette's call has no parameter for it;
    // the paragraph counterpart passes true.
    table_.setCurrentCharacterAttribute(key, value, false);
}

void TQTableCellsCharacterEditor::setMainFontFamily(const QString& family) { table_.setMainFontFamily(family); }

void TQTableCellsCharacterEditor::setSecondaryFontFamily(const QString& family) {
    table_.setSecondaryFontFamily(family);
}

void TQTableCellsCharacterEditor::convertCurrentFontFaceToBold(bool bold) { table_.convertCurrentFontFaceToBold(bold); }

void TQTableCellsCharacterEditor::convertCurrentFontFaceToItalic(bool italic) {
    table_.convertCurrentFontFaceToItalic(italic);
}

void TQTableCellsCharacterEditor::setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) {
    table_.setOpentypeFeatureBits(bits, mask);
}

double TQTableCellsCharacterEditor::getCurrentViewScale() { return table_.getCurrentViewScale(); }

std::vector<ObjectRef> TQTableCellsCharacterEditor::getCurrentMarkerTypes() { return table_.getCurrentMarkerTypes(); }

void TQTableCellsCharacterEditor::setCurrentMarkerType(const ObjectRef& marker) { table_.setCurrentMarkerType(marker); }

void TQTableCellsCharacterEditor::setCurrentTextLanguage(const ObjectRef& language) {
    table_.setCurrentTextLanguage(language);
}

Ref<const TQTextLanguage> TQTableCellsCharacterEditor::currentTextLanguage() { return table_.currentTextLanguage(); }

void TQTableCellsCharacterEditor::setCurrentCharacterStyle(const TQCharacterStyle* style, bool smart) {
    table_.setCurrentCharacterStyle(style, smart);
}

// Also the answer to styleUISelectedStyles, so the attributes target and the style manager's
// client report the same selection.
TQSelectedStyles TQTableCellsCharacterEditor::getSelectedCharacterStyles() {
    return table_.getSelectedCharacterStyles();
}

void TQTableCellsCharacterEditor::saveCharacterStyleChanges() { table_.saveCharacterStyleChanges(); }

Ref<TQStyle> TQTableCellsCharacterEditor::createNewCharacterStyle() { return table_.createNewCharacterStyle(); }

// ---- paragraphs

AttributedString::Attributes TQTableCellsParagraphEditor::paragraphAttributes() { return table_.currentAttributes(); }

void TQTableCellsParagraphEditor::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) {
    table_.setCurrentParagraphAttribute(key, value, true);
}

const TQStrikeContainer* TQTableCellsParagraphEditor::getParagraphContainer() { return table_.getParagraphContainer(); }

double TQTableCellsParagraphEditor::getAverageTextHeight() { return table_.getAverageTextHeight(); }

double TQTableCellsParagraphEditor::getCurrentViewScale() { return table_.getCurrentViewScale(); }

// Asks for the set the same way as styleUIStyleSet, so both interfaces work on the table editor's
// one style set.
TQStyleSet* TQTableCellsParagraphEditor::targetStyleSet() { return table_.styleSet(); }

void TQTableCellsParagraphEditor::setCurrentParagraphStyle(const TQParagraphStyle* style, bool smart) {
    table_.setCurrentParagraphStyle(style, smart);
}

TQSelectedStyles TQTableCellsParagraphEditor::getSelectedParagraphStyles() {
    return table_.getSelectedParagraphStyles();
}

void TQTableCellsParagraphEditor::saveParagraphStyleChanges() { table_.saveParagraphStyleChanges(); }

Ref<TQStyle> TQTableCellsParagraphEditor::createNewParagraphStyle() { return table_.createNewParagraphStyle(); }

}  // namespace kavrit
