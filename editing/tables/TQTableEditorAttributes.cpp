// The attributes of the selected cells' text: the palettes' changes over every selected cell as if
// it were one piece of text, and the key equivalents.

#include "editing/tables/TQTableEditorImp.h"

#include "editing/TQTextEditorOwner.h"

#include "editing/TQTableCellContainerProvider.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQSADeepAttributeCollection.h"

#include "model/styles/TQAppliedCharacterAttributes.h"
#include "model/styles/TQCharacterFont.h"

#include "strikes/TQStrikeContainer.h"

#include "model/vocabulary/TQTextLanguage.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <cmath>

namespace kavrit {

namespace {

// Null when there is no owner, no provider or no author; callers pass the null on with the edit.
Ref<const TQChangeAuthor> changeAuthorOf(TQTableEditorOwner* owner) {
    TQTrackChangesInfoProvider* info = owner ? owner->trackChangesInfoProvider() : nullptr;
    return info ? info->changeAuthor() : nullptr;
}

}  // namespace

// The flow and the author are fetched once, so all cells of one change carry the same ones. The
// lambda borrows the arguments and locals by reference, so changeSelectedCells has to call it
// before this method returns; the other setters here share that rule.
void TQTableEditorImp::setCurrentCharacterAttribute(const QString& key, const ObjectRef& value, bool smart) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells([&](TQString& scratch, Range range) {
        scratch.applyCharacterAttribute(key, value, range, flow, smart, author);
    });
}

// Same path as the character setter, but through applyParagraphAttribute, which takes one more
// flag before smart. The flags are plain bools, so a swap would compile unnoticed.
void TQTableEditorImp::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value, bool smart) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells([&](TQString& scratch, Range range) {
        scratch.applyParagraphAttribute(key, value, range, flow, true, smart, author);
    });
}

// A null language means no language of its own: the attribute is removed from the text instead of
// being stored with an empty value.
void TQTableEditorImp::setCurrentTextLanguage(const ObjectRef& language) {
    if (language) {
        setCurrentCharacterAttribute(kTextLanguageKey, language, false);
        return;
    }
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells(
        [&](TQString& scratch, Range range) { scratch.removeAttribute(kTextLanguageKey, range, flow, author); });
}

// Speaks for the whole selection through the first character of the anchor cell, so mixed
// formatting elsewhere doesn't show. An empty cell has no character 0 to read, hence null, which
// callers must expect.
Ref<const Dictionary> TQTableEditorImp::currentAttributes() const {
    const TQTableCell* cell = anchorCell();
    if (!cell || cell->contents()->length() == 0) return nullptr;
    return cell->contents()->attributesAtIndex(0);
}

// Null for a missing anchor cell or an empty one, as in currentAttributes.
Ref<const TQAppliedCharacterAttributes> TQTableEditorImp::getCurrentCharacterAttributes() const {
    const Ref<const Dictionary> attributes = currentAttributes();
    return attributes ? TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*attributes) : nullptr;
}

// Sets the given state over the selection and does not toggle; performKeyEquivalent works out the
// opposite state before calling.
void TQTableEditorImp::convertCurrentFontFaceToBold(bool bold) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells(
        [&](TQString& scratch, Range range) { scratch.convertFontFaceToBold(bold, range, true, flow, author); });
}

void TQTableEditorImp::convertCurrentFontFaceToItalic(bool italic) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells(
        [&](TQString& scratch, Range range) { scratch.convertFontFaceToItalic(italic, range, true, flow, author); });
}

void TQTableEditorImp::setMainFontFamily(const QString& family) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells(
        [&](TQString& scratch, Range range) { scratch.applyMainFontFamily(family, range, true, flow, author); });
}

void TQTableEditorImp::setSecondaryFontFamily(const QString& family) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells(
        [&](TQString& scratch, Range range) { scratch.applySecondaryFontFamily(family, range, true, flow, author); });
}

void TQTableEditorImp::setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells(
        [&](TQString& scratch, Range range) { scratch.applyOpentypeFeatureBits(bits, mask, range, flow, author); });
}

// Unlike currentAttributes, this reads all selected cells. Markers come in cell order and are not
// compared between cells, so two cells with the same marker can yield it twice.
std::vector<ObjectRef> TQTableEditorImp::getCurrentMarkerTypes() const {
    std::vector<ObjectRef> markers;
    // Has to come first, because the loop dereferences anchore_ and end_.
    if (!selectionEnumerationAllowed()) return markers;
    for (const TQTableCell* cell : tableRepresentation(false)->getSelectionCellsForStart(*anchore_, *end_)) {
        const AttributedString& contents = *cell->contents();
        // The range spans the cell's whole text, not just its first character.
        for (ObjectRef& marker : deepCollectGenericAttribute(contents, kMarkerKey, {0, contents.length()}, false))
            markers.push_back(std::move(marker));
    }
    return markers;
}

// As with the language, null removes the attribute. The check up front covers both the setting and
// the removing path.
void TQTableEditorImp::setCurrentMarkerType(const ObjectRef& marker) {
    if (!selectionEnumerationAllowed()) return;
    if (marker) {
        setCurrentCharacterAttribute(kMarkerKey, marker, false);
        return;
    }
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells(
        [&](TQString& scratch, Range range) { scratch.removeAttribute(kMarkerKey, range, flow, author); });
}

// Never null for lack of text: without an anchor cell or characters it gives the none language,
// otherwise what the first character's attributes resolve to.
Ref<const TQTextLanguage> TQTableEditorImp::currentTextLanguage() const {
    const Ref<const Dictionary> attributes = currentAttributes();
    return attributes ? resolveTextLanguage(*attributes) : Ref<const TQTextLanguage>(TQTextLanguage::noneLanguage());
}

// Takes a whole dictionary where setCurrentCharacterAttribute takes one key, with the same flow
// and author.
void TQTableEditorImp::replaceCharacterAttributes(const Dictionary& attributes) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells(
        [&](TQString& scratch, Range range) { scratch.replaceCharacterAttributes(attributes, range, flow, author); });
}

void TQTableEditorImp::replaceParagraphAttributes(const Dictionary& attributes) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells([&](TQString& scratch, Range range) {
        scratch.replaceParagraphAttributes(attributes, range, flow, false, true, author);
    });
}

// Falls back to 1.0 when there is no provider, adapter or container, so callers can multiply or
// divide by the result without a check of their own. The adapter is tested before tableOffset() is
// called.
double TQTableEditorImp::getCurrentViewScale() const {
    const TQStrikeContainerProvider* provider = partContainerProvider();
    const TQStrikeContainer* container =
        provider && adapter_ ? provider->strikeContainerProviderGetContainerForOffset(tableOffset()) : nullptr;
    if (!container) return 1.0;
    const AffineTransform t = container->fetchTransformAndView(nullptr);
    // The length of (a, c) gives the horizontal scale whatever the rotation: a plain scale of 2
    // has a = 2, c = 0, and with a quarter turn a = 0 and c is 2 or -2, both giving 2.
    return std::sqrt(t.a * t.a + t.c * t.c);
}

// Gives the container of the anchor cell, not of the whole selection. Both checks guard the
// dereferences in the last line.
const TQStrikeContainer* TQTableEditorImp::getParagraphContainer() const {
    const TQStrikeContainerProvider* provider = partContainerProvider();
    if (!provider || !selectionEnumerationAllowed()) return nullptr;
    return TQTableCellContainerProvider::renderedTableCellWithMasterContainerProvider(*provider, *absolute(*anchore_));
}

// Measures the whole text of the anchor cell through a temporary string, so the cell itself is not
// touched. Without an anchor cell the answer is 14.
double TQTableEditorImp::getAverageTextHeight() const {
    const TQTableCell* cell = anchorCell();
    if (!cell) return 14.0;
    const Ref<TQString> text = TQString::withTextString(*cell->contents(), nullptr, false, true);
    return text->avarageTextHeightInRange({0, text->length()});
}

bool TQTableEditorImp::performKeyEquivalent(const TQKeyEquivalent& key) {
    // Lowercased so that Shift or Caps Lock doesn't stop the match.
    const QChar c = key.character.toLower();
    // These three keys are handled here and reported as used, so the attribute editors below never
    // see them.
    if (key.command && (c == u'u' || c == u'b' || c == u'i')) {
        const Ref<const TQAppliedCharacterAttributes> current = getCurrentCharacterAttributes();
        if (c == u'u') {
            // Only line type 1 counts as underlined. No line type, or some other one such as 2,
            // therefore becomes 1, and 1 goes back to 0.
            const bool under = current && current->lineType() && current->lineType()->value() == 1;
            setCurrentCharacterAttribute(kCharacterLineTypeKey, TQLineType::lineTypeWithValue(under ? 0 : 1));
            return true;
        }
        const std::uint32_t trait = c == u'b' ? kTQCharacterFontBoldTrait : kTQCharacterFontItalicTrait;
        // The anchor cell's first character decides for the whole selection: if it is bold, all
        // selected cells lose bold, even where some were plain. Without attributes or a font the
        // trait counts as absent and is switched on.
        const bool has = current && current->mainFont() && (current->mainFont()->fontTraits() & trait);
        if (c == u'b')
            convertCurrentFontFaceToBold(!has);
        else
            convertCurrentFontFaceToItalic(!has);
        return true;
    }
    // The first editor that takes the key ends the search; false tells the caller that the key is
    // still unused.
    for (const auto& [name, editor] : attributeEditors_)
        if (editor->performKeyEquivalent(key)) return true;
    return false;
}

}  // namespace kavrit
