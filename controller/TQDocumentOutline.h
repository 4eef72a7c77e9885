#pragma once
// The outline of one document, a component of its document model: the autotitles by index and
// range of the last flow's autotitle map (navigated to, moved with their text, promoted and
// demoted, deleted, replaced), the autotitle setup's changes, the table of contents inserted at a
// caret, and autotitles inserted at the selection or before a heading of the outline pane.
//
// Usage:
//   TQDocumentOutline& outline = model.outline();
//   outline.moveMapRange({2, 1}, 0);
//
// Main thread only.

#include "base/TQValueTypes.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class AttributedString;
class TQAutotitle;
class TQAutotitleFormat;
class TQAutotitleSetup;
class TQAutotitleSetupChange;
class TQDocumentTextRange;
class TQKavritDocumentModel;
class TQMarkerType;

class TQDocumentOutline {
public:
    explicit TQDocumentOutline(TQKavritDocumentModel& model);
    TQDocumentOutline(const TQDocumentOutline&) = delete;
    TQDocumentOutline& operator=(const TQDocumentOutline&) = delete;

    // ---- Positions are indexes and ranges of the autotitle map
    // The caret after the autotitle; an index beyond the map does nothing.
    void navigateToAutotitleWithMapIndex(std::uint64_t index, bool focus);
    // The text of the range goes before the heading at the location (a tagged last section takes
    // a section break with it). Refused with a beep when the display had to show changes first.
    bool moveMapRange(Range mapRange, std::uint64_t mapLocation);
    void promoteOrDemoteMapRange(Range mapRange, bool promote);
    // Refused as moving is.
    bool deleteMapRange(Range mapRange);
    // Some character after the heading's autotitle is not white space.
    bool mapLocationHasContent(std::uint64_t mapLocation) const;
    // Steps out of an autotitle whose flow the changes delete; the text follows the changes.
    void setAutotitleSetup(Ref<TQAutotitleSetup> setup, const TQAutotitleSetupChange* changes);
    // Null deletes the autotitle at the offset; a new target identifier re-points the references.
    void replaceAutotitleAtOffset(std::uint64_t offset, Ref<const TQAutotitle> autotitle, const TQMarkerType* marker,
                                  bool applyParagraphStyle);
    QString outlineCaptionForAutotitleMapIndex(std::uint64_t index) const;
    QString flowNameForSpec(TQAutotitleFlowSpec spec) const;
    // At a caret of the main text: the table of contents of the listed autotitles, followed by a
    // page break unless one follows; false elsewhere, over a selection or with nothing listed.
    bool insertTOC();

    // ---- Autotitle insertion
    // The selection as flat text of at most 2000 characters cut at a word, in the format's title
    // attributes, with its end-of-text character; null without a selection.
    Ref<AttributedString> autotitleTitleFromSelectionWithFormat(const TQAutotitleFormat& format);
    // A new autotitle of the given flow at the selection (titled from it where titles may be
    // edited, a mention elsewhere): its title, as an autotitle location. A selected autotitle (or
    // one the selection is in) changes its flow instead: null, as where none may be inserted.
    Ref<const TQDocumentTextRange> insertAutotitleWithSpec(TQAutotitleFlowSpec spec);
    // The flow of the autotitle at the selection (one spec), none outside autotitles.
    std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() const;
    // The outline pane's new heading, "untitled", before the heading at the map location (at the
    // end past the last); its identification.
    std::uint64_t insertAutotitleWithSpecBeforeMapLocation(TQAutotitleFlowSpec spec, std::uint64_t mapLocation);

private:
    TQKavritDocumentModel& model_;
};

}  // namespace kavrit
