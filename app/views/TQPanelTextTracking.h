#pragma once
// The track-changes rules of a text a modal panel edits on behalf of the document (a hyperlink's
// display text, a citation's texts): the panel's fields track typing as the document's change
// author, except for the author of the tracked insertion that holds the edited inline (that author
// does not track changes inside their own insertion again); the fields always show changes; the
// text goes back in the document's display mode. The provider is not owned and must outlive the
// object. Main thread only.

#include "editing/TQTextEditorOwner.h"

#include "model/content/TQChangeAuthor.h"

#include "platform/foundation/AttributedString.h"

namespace kavrit {

class TQTrackChangesDisplayMode;

// The document's side of a panel text: the character attributes around the edited inline, the
// style environment and track-changes rules of the text that holds it.
struct TQPanelTextContext {
    Ref<const Dictionary> surroundingAttributes;
    // Not retained; may be null.
    TQStyleEnvironment* styleEnvironment = nullptr;
    // Not retained; null: nothing is tracked and the text goes back as shown.
    TQTrackChangesInfoProvider* trackChanges = nullptr;
    // Typing in the panel is not tracked for this author.
    Ref<const TQChangeAuthor> blockedChangeAuthor;
};

// The author of the tracked insertion that holds a character of these attributes; null when it
// is not inside one.
Ref<const TQChangeAuthor> TQAuthorOfInsertionHolding(const Dictionary* attributes);

// The blocked author for a panel that edits an inline: editing one, the author of the insertion
// holding it (attributesOfEdited, the inline's own character attributes); inserting a new one
// (attributesOfEdited null), the provider's current author.
Ref<const TQChangeAuthor> TQBlockedChangeAuthorForPanel(const TQTrackChangesInfoProvider* provider,
                                                        const Dictionary* attributesOfEdited);

class TQPanelTextTracking final : public TQTrackChangesInfoProvider {
public:
    TQPanelTextTracking() = default;
    explicit TQPanelTextTracking(const TQPanelTextContext& context)
        : provider_(context.trackChanges), blocked_(context.blockedChangeAuthor) {}

    // ---- TQTrackChangesInfoProvider
    Ref<const TQChangeAuthor> changeAuthor() const override;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override;
    std::vector<Ref<const TQChangeAuthor>> trackChangesAuthorTable() const override;
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const override;

    // The text as a field shows it: a copy ending in the end-of-text character, an empty text all
    // in the surrounding attributes, shown with changes.
    static Ref<AttributedString> preprocessText(const AttributedString* text, const Dictionary* surrounding);
    // The field's text (ending in its end-of-text character) as the document takes it: in the
    // document's display mode, without the end-of-text character.
    Ref<AttributedString> postprocessText(const AttributedString& fieldText) const;

private:
    TQTrackChangesInfoProvider* provider_ = nullptr;
    Ref<const TQChangeAuthor> blocked_;
};

}  // namespace kavrit
