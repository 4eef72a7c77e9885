/*
 * Builds the sets of placeholder characters that text scans look for. Fixed sets live in
 * function-local statics and are handed out by reference, while the citation sets depend on
 * options and are built anew and returned by value. The digging-place sets are precomputed for
 * every mask, so a lookup only clears unknown bits and indexes an array.
 */
#include "model/vocabulary/TQModelCharacterSetAdditions.h"

#include <array>

namespace kavrit {

namespace {

// One slot for each value from 0 to TQDiggingPlaceAll, so a mask can be used directly as an index.
constexpr std::size_t kDiggingMaskCount = std::size_t(TQDiggingPlaceAll) + 1;

// Tests each flag in the table against the mask. Mask 0 gives an empty set, and
// TQDiggingPlaceTable | TQDiggingPlaceNote gives the table and note characters. A flag without a
// row adds nothing.
TQCharacterSet diggingPlacesCharacterSet(std::uint32_t mask) {
    static constexpr struct {
        TQDiggingPlaceType flag;
        char16_t character;
    } places[] = {
        {TQDiggingPlaceTable, TQTableCharacter},
        {TQDiggingPlaceNote, TQNoteCharacter},
        {TQDiggingPlaceAutotitle, TQAutotitleCharacter},
        {TQDiggingPlaceCitation, TQCitationCharacter},
        {TQDiggingPlaceHyperlink, TQHyperlinkCharacter},
        {TQDiggingPlaceLiveLocator, TQLiveLocatorCharacter},
        {TQDiggingPlaceStoryPoint, TQStoryPointCharacter},
        {TQDiggingPlaceDate, TQDateCharacter},
        {TQDiggingPlaceCrossReference, TQReferenceCharacter},
        {TQDiggingPlaceGraphicObject, TQGraphicObjectCharacter},
    };
    TQCharacterSet set;
    for (const auto& place : places)
        if (mask & place.flag) set.addCharacter(place.character);
    return set;
}

}  // namespace

const TQCharacterSet& sectionBreaksCharacterSet() {
    static const TQCharacterSet set = {TQPageStyleBreakCharacter, TQSectionBreakCharacter};
    return set;
}

TQCharacterSet citationScanCharacterSet(const TQDigOptions& options) {
    TQCharacterSet set = {TQCitationCharacter};
    if (options.digInNotes) set.addCharacter(TQNoteCharacter);
    if (options.digInTables) set.addCharacter(TQTableCharacter);
    return set;
}

TQCharacterSet citationScanCharacterSetWithDigInNotesDigInTables(bool digInNotes, bool digInTables) {
    return citationScanCharacterSet({.digInNotes = digInNotes, .digInTables = digInTables});
}

const TQCharacterSet& diggingPlacesCharacterSetWithDiggingPlaceType(std::uint32_t mask) {
    // Every mask's set, built together on first use so that readers on any thread need no lock.
    static const std::array<TQCharacterSet, kDiggingMaskCount> sets = [] {
        std::array<TQCharacterSet, kDiggingMaskCount> all;
        for (std::uint32_t m = 0; m < kDiggingMaskCount; ++m) all[m] = diggingPlacesCharacterSet(m);
        return all;
    }();
    // The AND keeps the index at or below TQDiggingPlaceAll, so it stays inside the array whatever
    // bits the caller passes.
    return sets[mask & TQDiggingPlaceAll];
}

const TQCharacterSet& indexMarkCharacterSet() {
    static const TQCharacterSet set = {TQIndexMarkCharacter};
    return set;
}

}  // namespace kavrit
