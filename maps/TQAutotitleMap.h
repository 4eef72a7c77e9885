#pragma once
// The autotitle map: numbers the autotitles of a document while layout builds its lines. Each
// autotitle met asks the map (as TQAutotitleResolver) for the string it shows; the map keeps one
// element per autotitle, by ascending text offset, with the number it got and the structure
// numbers in force, and three cursors over the elements (generation, approval of cached lines,
// running headers and footers), so that numbering after an edit costs only the steps from the
// nearest cursor. It tells layout which cached lines carry stale numbers (shouldRecalculateLine),
// answers headers and footers with the headings in force at a page (TQAutotitleHooterResolver),
// and gives the outline its captions and text ranges and cross references an autotitle's range.
//
// Elements persist between flows; only damage (applyDemage) removes them, and a string asked
// for at a place without an element inserts one. The autotitles of a text box's or a table cell's
// text are asked at their place inside it, nested for a box in a box or a cell
// (TQInnerTextAutotitleResolver), so they are numbered, listed and counted in document order;
// damage at the box's or table's offset removes them with it. Each flow applies its edit's damage, resets
// the pointers and sets the text length before layout.
//
// Failures: a flow missing from the setup shows "<#???#>"; an index past the map (stale indexes
// of the outline or an export) logs at level 1 and answers kNotFound or nothing; the offset and
// range conversions also abort in debug builds. Threads: the map belongs to its document and is used by one flow at a time, on
// one thread; the elements handed out are valid until the next call that changes the map.

#include "maps/TQAutotitleRenderingInfo.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kavrit {

class TQTrackChangesDisplayMode;

// A cursor over the elements: for each flow the number the next autotitle of it gets, valid for
// the element currentElement (the elements before it are counted).
struct TQAutotitlePointer {
    TQAutotitleNumberGrid numbers{};
    std::uint64_t currentElement = 0;
};

// The cursor of running headers and footers: per level the number and title of the last
// structure heading counted (fCurrentElement, -1 before the first).
struct TQAutotitleHooterPointer {
    TQAutotitleLevelNumbers fNumbers{};
    std::array<Ref<const AttributedString>, kTQAutotitleGridSize> fTitles{};
    std::int64_t fCurrentElement = -1;
};

// One autotitle met.
struct TQAutotitleMapElement {
    // In the main text; for an autotitle in a text box's or a table cell's text, the box's or the
    // table's offset (where a floating box's page starts), the story that tells the texts at one
    // offset apart and the offset in that text, and the levels of the texts inside it
    // (TQAutotitlePlace).
    std::uint64_t offset = 0;
    std::uint64_t story = 0;
    std::uint64_t inner = TQAutotitlePlace::kNotInner;
    TQAutotitlePlace::Levels deeper{};
    // The stream spec it was inserted with; an element met again keeps it.
    TQAutotitleFlowSpec flowSpec{};
    Ref<const AttributedString> title;
    Ref<const TQAutotitle> autotitle;
    // The run's marker value (kMarkerKey), 0 for none.
    std::int32_t marker = 0;
    std::uint64_t identification = 0;
    // The number it got; kNotFound until numbered.
    std::int64_t position = kNotFound;
    // The generation numbers of each level's structure flow when it was numbered.
    TQAutotitleLevelNumbers structureNumbers{};

    TQAutotitlePlace place() const { return {offset, story, inner, deeper}; }
    // In a text the main text holds (a text box's, a table cell's).
    bool isInTextBox() const { return inner != TQAutotitlePlace::kNotInner; }
};

class TQAutotitleMap : public Object, public TQAutotitleResolver, public TQAutotitleHooterResolver {
public:
    static constexpr std::size_t kInitialCapacity = 32;

    TQAutotitleMap();

    // ---- Set-up and edits
    // Null: no flows. Give the setup again whenever it was edited, then resetPointers.
    void setScheme(Ref<const TQAutotitleSetup> scheme);
    const Ref<const TQAutotitleSetup>& scheme() const { return scheme_; }
    void setTrackChangesDisplayMode(const TQTrackChangesDisplayMode* mode) { trackChangesDisplayMode_ = mode; }
    void setTotalTextLength(std::uint64_t length) { totalTextLength_ = length; }
    // Removes the elements in [start, end) and moves the later ones by delta; cosmetic damage
    // removes and moves nothing and leaves every cached line to the check.
    void applyDemage(TQTextModelDemage demage);
    void resetPointers();

    // ---- Line building
    Ref<const AttributedString> getStringForAutotitle(const TQAutotitle& autotitle,
                                                      const Dictionary& souroundingAttributes, TQAutotitlePlace place,
                                                      const TQTextVariableProvider* variableProvider, Range* titleRange,
                                                      ObjectRef* renderingInfo, char16_t terminateWith) override;
    // Checks the first autotitle of the line at or after the approval pointer.
    bool shouldRecalculateLine(Range lineRange) override;
    std::uint64_t firstRenumberedOffsetFrom(std::uint64_t offset) override;

    // ---- Headers and footers
    void enterReferenceStateForOffset(std::uint64_t offset, const TQPageInfoProvider* pageModel) override;
    bool exitReferenceState() override;
    TQAutotitleHooterHeadings writeTitlesForOffset(std::uint64_t offset) override;
    bool approveTitlesForOffset(const TQAutotitleHooterHeadings& headings, std::uint64_t offset) override;

    // ---- Queries
    const std::vector<TQAutotitleMapElement>& elements() const { return elements_; }
    std::uint64_t elementsCount() const { return elements_.size(); }
    // The string of the autotitle recorded at the offset in its regular format; null (logged)
    // when none is recorded there.
    Ref<const AttributedString> getStringForExistingAutotitleAtOffset(std::uint64_t offset,
                                                                      const Dictionary& souroundingAttributes,
                                                                      const TQTextVariableProvider* variableProvider);
    // The element in its flow's outline edit format; null when the index is past the map.
    Ref<const AttributedString> stringForAutotitleAtMapLocation(std::uint64_t index,
                                                                const Dictionary& souroundingAttributes,
                                                                const TQTextVariableProvider* variableProvider,
                                                                Range* titleRange) const;
    // The element's plain outline caption; "???" when the index is past the map.
    QString getOutlineCaptionForMapLocation(std::uint64_t index, const TQTextVariableProvider* variableProvider) const;
    // The last element at or before the offset; kNotFound when none.
    std::uint64_t offsetToMapElement(std::uint64_t offset) const;
    // The structure elements whose sections a text range covers; {kNotFound, 0} when its end
    // lies under no structure heading.
    Range textRangeToMapRange(Range textRange) const;
    // The element's offset; the element count stands for the last offset of the text.
    std::uint64_t mapLocationToTextOffset(std::uint64_t index) const;
    Range mapRangeToTextRange(Range mapRange) const;
    // The last offset a structure heading's section covers; a tag autotitle covers only itself.
    std::uint64_t autotitleRangeEndOffsetForAutotitleAtOffset(std::uint64_t offset) const;

    const TQAutotitlePointer& generationPointer() const { return generationPointer_; }
    const TQAutotitlePointer& approvalPointer() const { return approvalPointer_; }

private:
    const TQAutotitleFlow* flowAt(TQAutotitleFlowSpec spec) const;
    Ref<const AttributedString> ignoredString(const TQAutotitle& autotitle, const Dictionary& attributes,
                                              const TQTextVariableProvider* variableProvider, char16_t terminateWith,
                                              Range* titleRange) const;
    Ref<const TQAutotitleRenderingInfo> recordedInfo(const TQAutotitleMapElement& element) const;
    std::uint64_t lastOffsetForSpec(TQAutotitleFlowSpec spec, std::uint64_t offset) const;
    std::uint64_t lookupPlace(TQAutotitlePlace place, std::uint64_t hint) const;
    std::uint64_t lookupOffsetForRange(Range range, std::uint64_t hint) const;
    std::uint64_t addPlace(TQAutotitlePlace place, TQAutotitleFlowSpec spec);
    void restart(TQAutotitlePointer& pointer) const;
    void count(TQAutotitlePointer& pointer) const;
    void advanceGenerationPointerTo(std::uint64_t index);
    void advanceApprovalPointerTo(std::uint64_t index);
    void resetHooterPointer();
    void advanceHooterPointerToOffset(std::uint64_t offset);
    std::uint64_t lastTextOffset() const { return totalTextLength_ > 0 ? totalTextLength_ - 1 : 0; }

    Ref<const TQAutotitleSetup> scheme_;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode_ = nullptr;
    TQAutotitleNumberGrid startingIndexes_{};
    std::array<std::array<bool, kTQAutotitleGridSize>, kTQAutotitleGridSize> resetNumbering_{};
    TQAutotitleNumberGrid increments_{};
    TQAutotitleFlowGrid streams_{};
    std::uint64_t demageStart_ = 0;
    std::uint64_t demageEnd_ = 0;
    TQAutotitlePointer generationPointer_;
    TQAutotitlePointer approvalPointer_;
    TQAutotitleHooterPointer hooterPointer_;
    std::vector<TQAutotitleMapElement> elements_;
    bool inReferenceState_ = false;
    bool didGenerateWhileInRefState_ = false;
    std::uint64_t referenceCharacterOffset_ = 0;
    const TQPageInfoProvider* referenceStatePageModel_ = nullptr;
    std::uint64_t totalTextLength_ = 0;
};

}  // namespace kavrit
