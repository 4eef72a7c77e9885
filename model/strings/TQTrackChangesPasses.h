#pragma once
// Whole-text passes over tracked changes: adjusting a text to a display mode (packing the tracked
// text the mode hides into its placeholder and unpacking the text it shows) and accepting or
// rejecting every revision. Both treat the text and every text nested in it (table cells, notes,
// citation and hyperlink texts, text boxes; autotitle titles, header and footer texts and floating
// text boxes when asked) and tell a length-change client of every change of length.
//
// Copy-on-write: the receiver itself comes back when nothing changed, else a changed copy; a
// nested text, table, note or container is copied only when its own content changes, a table once
// however many of its cells do. Only the receiver is read; safe on a worker thread for a text no
// one changes. The character database must be initialised (TQUDB_Initialize).

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"

#include "model/content/TQTrackChangesDisplayMode.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>

namespace kavrit {

class TQAutotitleSetup;
class TQStyleSet;

// The nested texts a pass enters besides cells, notes, citations, hyperlinks and text boxes;
// nested texts are always treated without them.
struct TQTrackChangesDigOptions {
    // Needed only to dig into autotitles.
    const TQAutotitleSetup* autotitleSetup = nullptr;
    bool digInAutotitles = false;
    bool digInHooters = false;
    bool digInFloatingTextBoxes = false;
};

// Toggles every tracked insertion (else deletion) whose hidden state differs from what the mode
// hides. Changes of length are reported as the part's range from the base location with its fine
// offset set to the changed run's offset, the run's old length and the change; a null part
// reports in the main column. Text that unpacking brings back is looked at again, so a deletion
// packed inside a hidden insertion follows the mode too. Header and footer texts are filtered
// without a client; an autotitle's title reports only when its flow's regular format shows the
// title; a citation reports for the text it shows.
Ref<const AttributedString> attributedStringByAdjustingToTrackChangesDisplayMode(
    const Ref<const AttributedString>& s, const TQTrackChangesDisplayMode& displayMode,
    TQElementLengthChangeNotificationClient* lengthNotificationClient, TQTextLocation baseTextLocation,
    std::uint32_t possibleBreakCharacters, const Ref<const TQDocumentPart>& documentPart,
    const TQTrackChangesDigOptions& options);

// Accepts (or rejects) every tracked change: inserted text stays (goes) and deleted text goes
// (stays), unpacked first when hidden; rejected attribute changes put back the attributes their
// record kept (a paragraph that gains or loses a list level gains the list attributes around it,
// from the style set's default list style, or loses its own). Reports are made from the base range
// (none without one). The text that comes back holds no records in the texts treated.
Ref<const AttributedString> attributedStringByAcceptingOrRejectingAllRevisions(
    const Ref<const AttributedString>& s, bool accept, std::uint32_t possibleBreakCharacters,
    const TQDocumentTextRange* baseDocumentTextRange, TQElementLengthChangeNotificationClient* lengthNotificationClient,
    const TQStyleSet* styleSet, const TQTrackChangesDigOptions& options);

}  // namespace kavrit
