// The attributes of the selected cells' text: the palettes' changes over every selected cell as if
// it were one piece of text, and the key equivalents.

#include "editing/tables/TQTableEditorImp.h"

#include "editing/TQTextEditorOwner.h"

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

bool TQTableEditorImp::performKeyEquivalent(const TQKeyEquivalent& key) {
    if (key.command && !key.character.isNull()) {
        const QChar c = key.character.toLower();
        if (c == QLatin1Char('u')) {
            const Ref<const Dictionary> attributes = currentAttributes();
            const auto* line = attributes ? attributes->valueForKey<TQLineType>(kCharacterLineTypeKey) : nullptr;
            setCurrentCharacterAttribute(kCharacterLineTypeKey,
                                         TQLineType::lineTypeWithValue(line && line->value() == 1 ? 0 : 1));
            return true;
        }
    }
    for (const auto& [name, editor] : attributeEditors_)
        if (editor->performKeyEquivalent(key)) return true;
    return false;
}

}  // namespace kavrit
