#pragma once
// Replacing a document's autotitle setup: which flow of the old setup became what in the new one
// (unchanged, changed in place, moved to another spec, deleted), and the string operations that
// make a model text follow: autotitles rebuilt with their flow's new formats, renumbered to their
// flow's new spec or removed, with the breaks before them following the flow's insertion prefix.
// The same additions list the autotitles a text uses.

#include "model/strings/TQXRefMap.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"

#include "base/TQObjectMap.h"
#include "base/TQOffsetMappedArray.h"
#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"

#include <array>
#include <cstdint>

namespace kavrit {

class TQElementLengthChangeNotificationClient;

enum TQAutotitleFlowChangeType : std::int32_t {
    kTQAutotitleFlowUnchanged = 0,
    // The flow keeps its level and place in the setup (the same flow or another one), with other formats.
    kTQAutotitleFlowChanged = 1,
    // The flow now stands at another level or place in the setup.
    kTQAutotitleFlowMoved = 2,
    kTQAutotitleFlowDeleted = 3,
};

struct TQAutotitleFlowChange {
    std::int32_t type = kTQAutotitleFlowUnchanged;
    // The flow at this spec in the old setup; null when it had none.
    Ref<TQAutotitleFlow> originalStream;
    // Changed: the flow now at this spec; moved: the flow it moved to; else null.
    Ref<const TQAutotitleFlow> newStream;
    // Moved: the new spec; else the entry's own spec.
    TQAutotitleFlowSpec newSpec{-1, -1};
};

// One replacement of the setup: the old setup, then the new one with the map of old flows to new,
// then possibly the deleted flows put back. The flows are retained, so the change stays sound
// when a setup goes first.
class TQAutotitleSetupChange final : public Object {
public:
    TQAutotitleSetupChange();

    // Takes the old setup's flows themselves, so that restoring puts the very flows back.
    void setOriginalScheme(TQAutotitleSetup& originalSetup);
    // map (may be null) gives the old flows' images in the new setup.
    void setNewScheme(const TQAutotitleSetup& newSetup, const TQObjectMap* map);
    // Every deleted flow goes back into the new setup at its own spec and counts as unchanged.
    void restoreDeletedStreamsWithNewScheme(TQAutotitleSetup& newSetup);

    bool hasDeletedStreams() const;
    bool isDeletedStreamSpec(TQAutotitleFlowSpec spec) const;
    // By identity, level by level; {-1, -1} when no entry holds the flow.
    TQAutotitleFlowSpec specForOriginalStream(const TQAutotitleFlow* flow) const;
    // A spec outside 0-9 logs "changeDescriptionForStreamSpec: ilegal autotitle flow spec" and
    // gives an unchanged entry without flows at {-1, -1}.
    TQAutotitleFlowChange changeDescriptionForStreamSpec(TQAutotitleFlowSpec spec) const;

private:
    std::array<std::array<TQAutotitleFlowChange, kTQAutotitleFlowsPerLevel>, kTQAutotitleLevelCount> changes_;
};

// ---- String additions

// The autotitles of the string by the offset of their first character; null when the string is
// empty or holds none. A placeholder without an autotitle is logged and skipped.
Ref<TQOffsetMappedArray<const TQAutotitle>> collectUsedAutotitles(const AttributedString& s);

// Which texts follow a change of the autotitle setup, and as what.
struct TQAutotitleChangeOptions {
    // The texts show mentions (headers and footers): the mention formats are compared, model
    // lengths and prefixes stay.
    bool useReferenceFormat = false;
    // Also the header and footer texts of every page range (from the installed layout services).
    bool digInPages = false;
    // Also table cells.
    bool digInTables = false;
};

// Makes the string follow the change (null: nothing changes) in the places the options name. The
// length client (may be null) hears every length change in the main column; xRefTargets (may be
// null) gets the target record of every autotitle with a target that is left. Answers whether the
// string changed.
bool applyAutotitleChanges(AttributedString& s, const TQAutotitleSetupChange* change,
                           const TQAutotitleChangeOptions& options,
                           TQElementLengthChangeNotificationClient* lengthChangeClient, TQXRefTargetInfos* xRefTargets);

// Re-styles an autotitle's title (the receiver) from the old title attributes of its format to the
// new ones; the surrounding character attributes serve when only the old ones have a style.
// Answers whether the title changed.
bool adjustAutotitleTitleToNewAttributes(AttributedString& title, const Dictionary& newAttributes,
                                         const Dictionary& oldAttributes,
                                         const Dictionary& surroundingCharacterAttributes);

}  // namespace kavrit
