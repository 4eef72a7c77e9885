#pragma once
// The images a cross reference can point to, collected once from a document's model text in
// document order: inline images of the main text and of notes (table cells included) and images
// floating in page ranges. Text boxes, headers and footers are not searched. Images of a note stand
// at the note's reference among the main text's; a floating image stands at the start of its page
// range, before the inline images that follow there (a stable sort keeps the scan's order on equal
// positions). The map holds the objects of the moment it was made and is never updated.

#include "layout/TQPostRenderingMaps.h"

#include "model/content/TQInlineImage.h"
#include "model/strings/TQDocumentPart.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQFloatingElement;

// The next graphic object placeholder that carries an object, from start in startPart (a note
// part resumes in its note; the main column starts at start; any other part at the top), through
// table cells and notes at their references; length 1 and foundPart set, or the not-found location
// with length 0 and foundPart null. A scan that calls it again and again keeps the next note
// reference found in a TQNextNoteCache, so that the text after the last note is searched once.
struct TQNextNoteCache {
    TQTextLocation nextNote = TQTextLocationMakePlain(kNotFound);
    bool known = false;
};
TQTextLocationRange TQFindNextInlineGraphicObject(const Ref<const AttributedString>& documentString,
                                                  TQTextLocation start, const TQDocumentPart* startPart,
                                                  Ref<const TQDocumentPart>* foundPart,
                                                  TQNextNoteCache* cache = nullptr);

class TQDocumentImageMap {
public:
    explicit TQDocumentImageMap(const Ref<const AttributedString>& documentString);

    std::uint64_t count() const { return entries_.size(); }
    // The image itself (a floating element's graphic object); null past the end.
    const TQInlineImage* imageAtIndex(std::uint64_t index) const;
    // 7 floating, 6 an inline image that wraps, 5 another inline image; 0 past the end.
    std::int32_t xrefItemTypeOfImageAtIndex(std::uint64_t index) const;
    // A floating image's is the plain location of its page range's start.
    TQTextLocation textLocationOfImageAtIndex(std::uint64_t index) const;
    Ref<const TQDocumentPart> documentPartOfImageAtIndex(std::uint64_t index) const;

    void addImage(Ref<const TQInlineImage> image, TQTextLocation location, Ref<const TQDocumentPart> part);
    void addFloatingElement(Ref<const TQFloatingElement> element, std::uint64_t pageRangeStart);

private:
    struct Entry {
        Ref<const TQInlineImage> image;
        TQTextLocation location;
        Ref<const TQDocumentPart> part;
        bool floating = false;
    };
    void scanString(const Ref<const AttributedString>& documentString);

    std::vector<Entry> entries_;
};

}  // namespace kavrit
