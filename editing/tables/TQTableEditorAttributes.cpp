// The attributes of the selected cells' text: the palettes' changes over every selected cell as if
// it were one piece of text, and the key equivalents.

#include "editing/tables/TQTableEditorImp.h"

#include "editing/TQTextEditorOwner.h"

#include "model/styles/TQAppliedCharacterAttributes.h"
#include "model/styles/TQCharacterFont.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

Ref<const TQChangeAuthor> changeAuthorOf(TQTableEditorOwner* owner) {
    TQTrackChangesInfoProvider* info = owner ? owner->trackChangesInfoProvider() : nullptr;
    return info ? info->changeAuthor() : nullptr;
}

}  // namespace

void TQTableEditorImp::setCurrentCharacterAttribute(const QString& key, const ObjectRef& value, bool smart) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells([&](TQString& scratch, Range range) {
        scratch.applyCharacterAttribute(key, value, range, flow, smart, author);
    });
}

void TQTableEditorImp::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value, bool smart) {
    const TQAutotitleSetup* flow = owner_ ? owner_->autotitleSetup() : nullptr;
    const Ref<const TQChangeAuthor> author = changeAuthorOf(owner_);
    changeSelectedCells([&](TQString& scratch, Range range) {
        scratch.applyParagraphAttribute(key, value, range, flow, true, smart, author);
    });
}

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

Ref<const Dictionary> TQTableEditorImp::currentAttributes() const {
    const TQTableCell* cell = anchorCell();
    if (!cell || cell->contents()->length() == 0) return nullptr;
    return cell->contents()->attributesAtIndex(0);
}

Ref<const TQAppliedCharacterAttributes> TQTableEditorImp::getCurrentCharacterAttributes() const {
    const Ref<const Dictionary> attributes = currentAttributes();
    return attributes ? TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*attributes) : nullptr;
}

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

bool TQTableEditorImp::performKeyEquivalent(const TQKeyEquivalent& key) {
    const QChar c = key.character.toLower();
    if (key.command && (c == u'u' || c == u'b' || c == u'i')) {
        const Ref<const TQAppliedCharacterAttributes> current = getCurrentCharacterAttributes();
        if (c == u'u') {
            const bool under = current && current->lineType() && current->lineType()->value() == 1;
            setCurrentCharacterAttribute(kCharacterLineTypeKey, TQLineType::lineTypeWithValue(under ? 0 : 1));
            return true;
        }
        const std::uint32_t trait = c == u'b' ? kTQCharacterFontBoldTrait : kTQCharacterFontItalicTrait;
        const bool has = current && current->mainFont() && (current->mainFont()->fontTraits() & trait);
        if (c == u'b')
            convertCurrentFontFaceToBold(!has);
        else
            convertCurrentFontFaceToItalic(!has);
        return true;
    }
    for (const auto& [name, editor] : attributeEditors_)
        if (editor->performKeyEquivalent(key)) return true;
    return false;
}

}  // namespace kavrit
