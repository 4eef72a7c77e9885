// The track-changes rules of the texts the modal panels edit for the document.

#include "app/views/TQPanelTextTracking.h"

#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/strings/TQTrackChangesPasses.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLocation.h"

#include "base/TQSpecialStrings.h"

namespace kavrit {

namespace {

// The break characters a whole-text pass may meet.
constexpr std::uint32_t kAllPossibleBreakCharacters = 7;

const TQTrackChangesDisplayMode& showChanges() {
    return *TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
}

Ref<const AttributedString> adjustedToMode(const Ref<const AttributedString>& text,
                                           const TQTrackChangesDisplayMode& mode) {
    return attributedStringByAdjustingToTrackChangesDisplayMode(text, mode, nullptr, TQTextLocationMakePlain(0),
                                                                kAllPossibleBreakCharacters, nullptr, {});
}

}  // namespace

// Null stands for no attributes, no insertion record, or a record without an author.
Ref<const TQChangeAuthor> TQAuthorOfInsertionHolding(const Dictionary* attributes) {
    const auto* record =
        attributes ? attributes->valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey) : nullptr;
    return record ? record->author() : nullptr;
}

// Given attributes decide alone: if they hold no insertion the answer is null, and the provider's
// author is not used instead. The provider is asked only when there are no attributes.
Ref<const TQChangeAuthor> TQBlockedChangeAuthorForPanel(const TQTrackChangesInfoProvider* provider,
                                                        const Dictionary* attributesOfEdited) {
    if (attributesOfEdited) return TQAuthorOfInsertionHolding(attributesOfEdited);
    return provider ? provider->changeAuthor() : nullptr;
}

// Null when there is no provider, no current author, or the author equals the blocked one. Authors
// are compared by isEqual, so two objects for the same author match.
Ref<const TQChangeAuthor> TQPanelTextTracking::changeAuthor() const {
    const Ref<const TQChangeAuthor> author = provider_ ? provider_->changeAuthor() : nullptr;
    if (!author || (blocked_ && author->isEqual(*blocked_))) return nullptr;
    return author;
}

// Fixed at mode 1 whatever the document's mode is; postprocessText applies the document's mode
// afterwards.
const TQTrackChangesDisplayMode* TQPanelTextTracking::trackChangesDisplayMode() const { return &showChanges(); }

std::vector<Ref<const TQChangeAuthor>> TQPanelTextTracking::trackChangesAuthorTable() const {
    return provider_ ? provider_->trackChangesAuthorTable() : std::vector<Ref<const TQChangeAuthor>>{};
}

bool TQPanelTextTracking::getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const {
    return provider_ && provider_->getChangesAuthorColorForID(color, authorID);
}

Ref<AttributedString> TQPanelTextTracking::preprocessText(const AttributedString* text, const Dictionary* surrounding) {
    // Work is done on a copy, so the caller's text stays as it is; null counts as empty.
    auto copy = makeRef<AttributedString>(text ? *text : AttributedString());
    // An empty text types in the surrounding attributes; the end of text is no part of a tracked
    // change either way.
    const auto attributes = copy->length() > 0 ? makeRef<Dictionary>(*copy->attributesAtIndex(copy->length() - 1))
                            : surrounding      ? makeRef<Dictionary>(*surrounding)
                                               : Dictionary::make();
    // These attributes are a copy too: removing the keys leaves the last character's own insertion
    // or deletion in place.
    attributes->removeObjectsForKeys({kCharacterInsertionKey, kCharacterDeletionKey});
    copy->appendAttributedString(*AttributedString::make(eotString(), Ref<const Dictionary>(attributes)));
    const Ref<const AttributedString> shown = adjustedToMode(copy, showChanges());
    // The adjustment may hand back the very same object, which is then used as it is. Anything
    // else is copied, since the caller needs a text it can change.
    return shown == copy ? copy : makeRef<AttributedString>(*shown);
}

// Undoes preprocessText's end of text and brings the edited text to the document's mode. Without a
// provider, or in mode 1, the content stays as edited.
Ref<AttributedString> TQPanelTextTracking::postprocessText(const AttributedString& fieldText) const {
    Ref<const AttributedString> text = makeRef<AttributedString>(fieldText);
    const TQTrackChangesDisplayMode* mode = provider_ ? provider_->trackChangesDisplayMode() : nullptr;
    if (mode && mode->value() != 1) text = adjustedToMode(text, *mode);
    auto out = makeRef<AttributedString>(*text);
    // Only one end of text is removed, and only if it is still there. For a text of length 6 and
    // an end of text of size 1, the range is {5, 1}, which leaves 5 characters.
    if (out->string().endsWith(eotString()))
        out->deleteCharactersInRange(
            {out->length() - std::uint64_t(eotString().size()), std::uint64_t(eotString().size())});
    return out;
}

}  // namespace kavrit
