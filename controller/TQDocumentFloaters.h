#pragma once
// The floating elements of one document, a component of its document model: elements added and
// replaced on their page ranges, graphic objects converted between floating elements and inline
// images with the cross references that point at them, the elements a flow left on pages their
// page range no longer has (moved on or deleted, one step of undo), and the map of the elements
// by the main text's offset at their corner (the RTF export's).
//
// Usage:
//   TQDocumentFloaters& floaters = model.floaters();
//   floaters.addFloatingElement(element, pageRangeStart);
//   if (floaters.hasOutOfRangeFloaters()) floaters.adjustOutOfRangeFloaters();
//
// Main thread only.

#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQDocumentPart;
class TQDocumentTextRange;
class TQFloatingElement;
class TQGraphicObject;
class TQKavritDocumentModel;

class TQDocumentFloaters {
public:
    explicit TQDocumentFloaters(TQKavritDocumentModel& model);
    TQDocumentFloaters(const TQDocumentFloaters&) = delete;
    TQDocumentFloaters& operator=(const TQDocumentFloaters&) = delete;

    // Then an empty range of the element's part is selected.
    void addFloatingElement(Ref<const TQFloatingElement> element, std::uint64_t pageRangeStart);
    void replaceFloatingElement(const TQFloatingElement& element, std::uint64_t pageRangeStart,
                                Ref<const TQFloatingElement> newElement);
    Ref<const TQFloatingElement> floatingElementWithIdentification(const QString& identification,
                                                                   std::uint64_t pageRangeStart) const;
    // The element of the floating part leaves its page range (the last one takes the page
    // attribute with it) and the object goes in at the offset of the target part; the offset it
    // ended at, after references before it changed length.
    std::uint64_t convertFloatingGraphicObjectToInline(const TQDocumentPart& floatingPart,
                                                       Ref<const TQGraphicObject> inlineObject,
                                                       const TQDocumentPart& targetPart, std::uint64_t offset);
    // The inline image at the location goes (a tracked deletion while tracking) and the element
    // joins the page range; the element's part.
    Ref<const TQDocumentPart> convertInlineImageToFloatingElement(const TQDocumentPart& part, TQTextLocation location,
                                                                  Ref<const TQFloatingElement> element,
                                                                  Range pageRange);
    // Refused, logged, at a location inside an inline.
    void replaceInlineGraphicObjectAtLocation(const TQDocumentTextRange& location,
                                              Ref<const TQGraphicObject> graphicObject);
    // Some page range holds an element on a page it no longer has, until cleared.
    bool hasOutOfRangeFloaters() const;
    void clearHasOutOfRangeFloaters() { outOfRangeFloatersCleared_ = true; }
    // Each moves such elements to the following ranges' pages (the last page of the document at
    // the end), or deletes them; one undo step, one flow.
    void adjustOutOfRangeFloaters() { treatOutOfRangeFloaters(false); }
    void deleteOutOfRangeFloaters() { treatOutOfRangeFloaters(true); }
    // Every floating element on a laid-out page with the main text's offset at its lower-left
    // corner, by offset.
    struct TQFloaterMapEntry {
        std::uint64_t offset = 0;
        Ref<const TQFloatingElement> element;
    };
    std::vector<TQFloaterMapEntry> buildFloaterMap();
    // A flow ran: the elements it left out of range are asked about again.
    void textFlowed() { outOfRangeFloatersCleared_ = false; }

private:
    void treatOutOfRangeFloaters(bool remove);

    TQKavritDocumentModel& model_;
    // The document asked the user about the elements out of range since the last flow.
    bool outOfRangeFloatersCleared_ = false;
};

}  // namespace kavrit
