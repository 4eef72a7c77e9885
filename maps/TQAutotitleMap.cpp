/*
 * Keeps the counted autotitles sorted by place and works out their numbers by counting through
 * them in order. When text generation asks for a string, the map finds or inserts the element,
 * moves a counting cursor up to it and records the numbers shown. After an edit applyDemage drops
 * and shifts elements, and the approval cursor recounts to find lines whose recorded numbers no
 * longer hold. A third cursor gathers the headings for headers and footers. setScheme and
 * applyDemage leave the cursors as they are, so resetPointers has to run after either before
 * counting goes on.
 */
#include "maps/TQAutotitleMap.h"

#include "maps/TQAutotitleFormatRendering.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include "platform/foundation/Invariant.h"

#include <algorithm>

namespace kavrit {

namespace {

const QString kMissingFlowText = QStringLiteral("<#???#>");
constexpr std::int32_t kShowChangesMode = 1;

// Stream 0 of a level holds its structure autotitles. These restart deeper levels, feed the
// headings and bound the outline ranges; other streams just count.
bool isStructure(const TQAutotitleMapElement& e) { return e.flowSpec.index == 0; }

// A stale index of a caller: logged, and fatal in debug builds.
void reportBadIndex(const QString& message) {
    TQLog_imp(1, message);
    if constexpr (kTQCheckInvariants) TQInvariantViolated(message.toUtf8().constData());
}

Ref<const AttributedString> textWithCharacterAttributesOf(const QString& text, const Dictionary& attributes) {
    return makeRef<AttributedString>(text, dictionaryByExtractingCharacterAttributes(attributes));
}

}  // namespace

TQAutotitleMap::TQAutotitleMap() {
    elements_.reserve(kInitialCapacity);
    TQClearStreamGrid(streams_);
}

// Copies start, reset flag and increment of each flow into grids, so counting does not go through
// the flows. streams_ holds plain pointers, which the reference in scheme_ keeps valid. With a
// null scheme the grid stays empty and autotitles show the missing-flow text.
void TQAutotitleMap::setScheme(Ref<const TQAutotitleSetup> scheme) {
    scheme_ = std::move(scheme);
    TQClearStreamGrid(streams_);
    if (scheme_) scheme_->fillStreamGrid(streams_);
    for (std::size_t l = 0; l < kTQAutotitleGridSize; ++l)
        for (std::size_t i = 0; i < kTQAutotitleGridSize; ++i) {
            const TQAutotitleFlow* flow = streams_[l][i];
            startingIndexes_[l][i] = flow ? flow->firstIndex() : 0;
            resetNumbering_[l][i] = flow ? flow->resetNumberingForParentLevel() : false;
            increments_[l][i] = flow ? flow->indexIncrementation() : 0;
        }
}

const TQAutotitleFlow* TQAutotitleMap::flowAt(TQAutotitleFlowSpec spec) const {
    if (!TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) return nullptr;
    return streams_[spec.level][spec.index];
}

// An edit from 10 to 20 with delta 5 removes the elements at offsets 10 to 19, moves one at 20 to
// 25 and sets demageEnd_ to 25, an offset in the edited text. Removed elements come back through
// addPlace when their text is generated again.
void TQAutotitleMap::applyDemage(TQTextModelDemage demage) {
    if (demage.cosmetic) demage = TQTextModelDemage{};
    const auto first = std::lower_bound(elements_.begin(), elements_.end(), demage.start,
                                        [](const TQAutotitleMapElement& e, std::uint64_t o) { return e.offset < o; });
    auto last = first;
    while (last != elements_.end() && last->offset < demage.end) ++last;
    const auto kept = elements_.erase(first, last);
    for (auto e = kept; e != elements_.end(); ++e)
        e->offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(e->offset) + demage.delta);
    demageStart_ = demage.start;
    demageEnd_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(demage.end) + demage.delta);
}

// A cursor's numbers are those just before currentElement is counted: each cell is the number the
// next autotitle of that flow gets. At element 0 these are the starting indexes.
void TQAutotitleMap::restart(TQAutotitlePointer& pointer) const {
    pointer.numbers = startingIndexes_;
    pointer.currentElement = 0;
}

void TQAutotitleMap::resetPointers() {
    restart(generationPointer_);
    restart(approvalPointer_);
    resetHooterPointer();
}

void TQAutotitleMap::count(TQAutotitlePointer& pointer) const {
    const TQAutotitleFlowSpec spec = elements_[pointer.currentElement].flowSpec;
    // Stepped before the early return, or the loops that call count would never get past an
    // element with an illegal spec.
    ++pointer.currentElement;
    if (!TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) return;
    pointer.numbers[spec.level][spec.index] += increments_[spec.level][spec.index];
    if (spec.index != 0) return;
    // A structure autotitle restarts the flagged flows of all deeper levels. With starts and
    // increments of 1, the cells after 1, 1.1 and 1.2 are 2 and 3; counting the next level 0
    // element makes them 3 and 1, so the level 1 element after it is number 1 again.
    for (std::size_t m = static_cast<std::size_t>(spec.level) + 1; m < kTQAutotitleGridSize; ++m)
        for (std::size_t k = 0; k < kTQAutotitleGridSize; ++k)
            if (resetNumbering_[m][k]) pointer.numbers[m][k] = startingIndexes_[m][k];
}

// Counting cannot run backwards, so it starts from a state at or before t: this cursor, the
// approval cursor if that is nearer, or the beginning when both are past t. For t = 7 with this
// cursor at 2 and the other at 5, it copies the other and counts two elements.
void TQAutotitleMap::advanceGenerationPointerTo(std::uint64_t t) {
    TQAutotitlePointer& g = generationPointer_;
    const TQAutotitlePointer& a = approvalPointer_;
    if (g.currentElement <= t) {
        if (a.currentElement > g.currentElement && a.currentElement < t) g = a;
    } else if (a.currentElement > t) {
        restart(g);
    } else {
        g = a;
    }
    while (g.currentElement < t) count(g);
}

void TQAutotitleMap::advanceApprovalPointerTo(std::uint64_t t) {
    TQAutotitlePointer& a = approvalPointer_;
    if (a.currentElement > t) {
        if (generationPointer_.currentElement > t)
            restart(a);
        else
            a = generationPointer_;
    }
    while (a.currentElement < t) count(a);
}

// Searches outward from the hint, here a cursor's position, so text generated in order is found in
// few steps. It needs elements_ sorted by place, as it gives up at the first element beyond the
// place.
std::uint64_t TQAutotitleMap::lookupPlace(TQAutotitlePlace place, std::uint64_t hint) const {
    const std::uint64_t n = elements_.size();
    if (n == 0) return kNotFound;
    if (hint >= n) hint = 0;
    if (!(place < elements_[hint].place())) {
        for (std::uint64_t i = hint; i < n && !(place < elements_[i].place()); ++i)
            if (elements_[i].place() == place) return i;
        return kNotFound;
    }
    // The test comes before the decrement, so index 0 is still visited and the unsigned i never
    // indexes below it.
    for (std::uint64_t i = hint + 1; i-- > 0 && !(elements_[i].place() < place);)
        if (elements_[i].place() == place) return i;
    return kNotFound;
}

// The answer depends on the hint: the hint itself if it lies inside, the first element in the
// range when coming from below, the last when coming from above. An empty range finds none.
std::uint64_t TQAutotitleMap::lookupOffsetForRange(Range range, std::uint64_t hint) const {
    const std::uint64_t n = elements_.size();
    if (n == 0) return kNotFound;
    if (hint >= n) hint = 0;
    const auto inside = [&](std::uint64_t i) {
        return elements_[i].offset >= range.location && elements_[i].offset < range.end();
    };
    if (inside(hint)) return hint;
    if (elements_[hint].offset < range.location) {
        for (std::uint64_t i = hint + 1; i < n && elements_[i].offset < range.end(); ++i)
            if (inside(i)) return i;
        return kNotFound;
    }
    for (std::uint64_t i = hint; i-- > 0 && elements_[i].offset >= range.location;)
        if (inside(i)) return i;
    return kNotFound;
}

// Inserts after equal places, which keeps the order the searches need. The index is taken before
// reserve, which may move the elements and invalidate the iterator; references into elements_ do
// not survive this call either.
std::uint64_t TQAutotitleMap::addPlace(TQAutotitlePlace place, TQAutotitleFlowSpec spec) {
    const auto at = std::upper_bound(elements_.begin(), elements_.end(), place,
                                     [](TQAutotitlePlace p, const TQAutotitleMapElement& e) { return p < e.place(); });
    const auto index = static_cast<std::uint64_t>(at - elements_.begin());
    if (elements_.size() == elements_.capacity())
        elements_.reserve(std::max(elements_.capacity() * 2, elements_.capacity() + 4));
    TQAutotitleMapElement element;
    element.offset = place.offset;
    element.story = place.story;
    element.inner = place.inner;
    element.deeper = place.deeper;
    element.flowSpec = spec;
    elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    // A cursor that counted elements past the new one no longer matches its index.
    if (generationPointer_.currentElement > index) restart(generationPointer_);
    if (approvalPointer_.currentElement > index) restart(approvalPointer_);
    // fCurrentElement is the last element counted, while currentElement in the other cursors is
    // the next one to count; hence >= here and > above. The comparison is signed because -1 means
    // none.
    if (hooterPointer_.fCurrentElement >= static_cast<std::int64_t>(index)) resetHooterPointer();
    return index;
}

// Returns an index into elements_, not an offset: the last element of the flow strictly before the
// offset.
std::uint64_t TQAutotitleMap::lastOffsetForSpec(TQAutotitleFlowSpec spec, std::uint64_t offset) const {
    std::uint64_t found = kNotFound;
    for (std::uint64_t i = 0; i < elements_.size() && elements_[i].offset < offset; ++i)
        if (TQAutotitleFlowSpecsEqual(elements_[i].flowSpec, spec)) found = i;
    return found;
}

// Rebuilds a number grid from what the element recorded, so its string can be made without moving
// a cursor. Column 0 of each level and the element's own cell are filled; the rest stay 0.
Ref<const TQAutotitleRenderingInfo> TQAutotitleMap::recordedInfo(const TQAutotitleMapElement& element) const {
    TQAutotitleNumberGrid positions{};
    for (std::size_t i = 0; i < kTQAutotitleGridSize; ++i) positions[i][0] = element.structureNumbers[i];
    if (TQIsLeagalAutotitleStreamSpec(element.flowSpec.level, element.flowSpec.index))
        positions[element.flowSpec.level][element.flowSpec.index] = element.position;
    return TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
        element.flowSpec, &positions, &increments_, element.title,
        element.autotitle ? element.autotitle->uniqueIdentification() : QString());
}

// Renders an autotitle that takes no number. It is neither looked up nor added, so later ones are
// numbered as if it were not there. The number grids can be null because formatForIgnored keeps
// the positions from being read.
Ref<const AttributedString> TQAutotitleMap::ignoredString(const TQAutotitle& autotitle, const Dictionary& attributes,
                                                          const TQTextVariableProvider* variableProvider,
                                                          char16_t terminateWith, Range* titleRange) const {
    const TQAutotitleFlow* flow = flowAt(autotitle.streamSpec());
    if (!flow) {
        if (titleRange) *titleRange = kTQAutotitleNoTitleRange;
        return textWithCharacterAttributesOf(kMissingFlowText, attributes);
    }
    const auto info = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
        autotitle.streamSpec(), nullptr, nullptr, autotitle.attributedTitle(), autotitle.uniqueIdentification());
    return TQAutotitleFormatAttributedString(*flow->regularFormat(), *info, scheme_.get(), &attributes,
                                             {.allowInlineStrings = true,
                                              .allowLineBreaks = true,
                                              .formatForIgnored = true,
                                              .variableProvider = variableProvider,
                                              .terminateWith = terminateWith},
                                             titleRange);
}

Ref<const AttributedString> TQAutotitleMap::getStringForAutotitle(const TQAutotitle& autotitle,
                                                                  const Dictionary& attributes, TQAutotitlePlace place,
                                                                  const TQTextVariableProvider* variableProvider,
                                                                  Range* titleRange, ObjectRef* renderingInfo,
                                                                  char16_t terminateWith) {
    if (renderingInfo) *renderingInfo = nullptr;
    // While changes are shown, an autotitle marked as deleted still appears in the text but does
    // not count.
    if (trackChangesDisplayMode_ && trackChangesDisplayMode_->value() == kShowChangesMode &&
        attributes.containsKey(kCharacterDeletionKey))
        return ignoredString(autotitle, attributes, variableProvider, terminateWith, titleRange);

    const TQAutotitleFlowSpec spec = autotitle.streamSpec();
    const TQAutotitleFlow* flow = flowAt(spec);
    if (!flow) {
        if (titleRange) *titleRange = kTQAutotitleNoTitleRange;
        return textWithCharacterAttributesOf(kMissingFlowText, attributes);
    }

    // In this state the answer is the last autotitle of the flow before the reference offset, with
    // its recorded numbers. No element is added and no cursor moves.
    if (inReferenceState_) {
        // Set even when nothing is found below, since that result depends on the map too.
        didGenerateWhileInRefState_ = true;
        const std::uint64_t mentioned = lastOffsetForSpec(spec, referenceCharacterOffset_);
        if (mentioned == kNotFound) {
            if (titleRange) *titleRange = kTQAutotitleNoTitleRange;
            return textWithCharacterAttributesOf(QString(QChar(TQAlternateEndOfTextCharacter)), attributes);
        }
        const Ref<const TQAutotitleRenderingInfo> info = recordedInfo(elements_[mentioned]);
        if (renderingInfo) *renderingInfo = info;
        return TQAutotitleFormatAttributedString(*flow->mentionFormat(), *info, scheme_.get(), &attributes,
                                                 {.variationsOnly = true,
                                                  .allowInlineStrings = true,
                                                  .allowLineBreaks = true,
                                                  .pageModel = referenceStatePageModel_,
                                                  .variableProvider = variableProvider,
                                                  .terminateWith = terminateWith},
                                                 titleRange);
    }

    std::uint64_t index = lookupPlace(place, generationPointer_.currentElement);
    if (index == kNotFound) index = addPlace(place, spec);
    // Has to follow addPlace, which may have restarted the cursor. Afterwards the cursor's numbers
    // are those just before this element.
    advanceGenerationPointerTo(index);

    // Taken after addPlace, since an insertion can move the elements in memory.
    TQAutotitleMapElement& element = elements_[index];
    const TQAutotitleFlowSpec counted = element.flowSpec;
    // From here on the element records what its string shows; shouldRecalculateLine later compares
    // the numbers with a fresh count.
    element.position = TQIsLeagalAutotitleStreamSpec(counted.level, counted.index)
                           ? generationPointer_.numbers[counted.level][counted.index]
                           : kNotFound;
    element.title = autotitle.attributedTitle();
    element.autotitle = Ref<const TQAutotitle>(&autotitle);
    const auto* marker = attributes.valueForKey<TQMarkerType>(kMarkerKey);
    element.marker = marker ? marker->value() : 0;
    element.identification = autotitle.identification();
    for (std::size_t i = 0; i < kTQAutotitleGridSize; ++i)
        element.structureNumbers[i] = generationPointer_.numbers[i][0];

    const auto info = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
        spec, &generationPointer_.numbers, &increments_, autotitle.attributedTitle(), autotitle.uniqueIdentification());
    if (renderingInfo) *renderingInfo = info;
    return TQAutotitleFormatAttributedString(*flow->regularFormat(), *info, scheme_.get(), &attributes,
                                             {.allowInlineStrings = true,
                                              .allowLineBreaks = true,
                                              .variableProvider = variableProvider,
                                              .terminateWith = terminateWith},
                                             titleRange);
}

// Tells whether a line past the edited text shows a number that a recount no longer gives. Lines
// are expected in text order: an element the approval cursor has already passed is not checked
// again.
bool TQAutotitleMap::shouldRecalculateLine(Range line) {
    if (line.end() < demageEnd_) return false;
    if (elements_.empty()) return false;
    const std::uint64_t e = lookupOffsetForRange(line, approvalPointer_.currentElement);
    if (e == kNotFound || e < approvalPointer_.currentElement) return false;
    advanceApprovalPointerTo(e);
    const TQAutotitleMapElement& element = elements_[e];
    const TQAutotitleFlowSpec spec = element.flowSpec;
    if (!TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) return false;
    if (element.position != approvalPointer_.numbers[spec.level][spec.index]) return true;
    // After a new heading earlier in the text, 2.1 has to become 3.1 although its own number is
    // still 1, so the enclosing levels are compared as well.
    for (std::int64_t k = 0; k < spec.level; ++k)
        if (element.structureNumbers[k] != approvalPointer_.numbers[k][0]) return true;
    return false;
}

// Makes the comparison of shouldRecalculateLine for the elements from offset on and stops at the
// first stale one. Returns its text offset, not its index, or kNotFound when the numbers hold.
std::uint64_t TQAutotitleMap::firstRenumberedOffsetFrom(std::uint64_t offset) {
    // Counts on a copy of the approval pointer: the lines still to come are approved from where it
    // stands.
    const TQAutotitlePointer saved = approvalPointer_;
    const auto first = std::partition_point(elements_.begin(), elements_.end(),
                                            [&](const TQAutotitleMapElement& e) { return e.offset < offset; });
    std::uint64_t renumbered = kNotFound;
    for (auto it = first; it != elements_.end() && renumbered == kNotFound; ++it) {
        const std::uint64_t e = std::uint64_t(it - elements_.begin());
        if (it->offset < demageEnd_) continue;
        advanceApprovalPointerTo(e);
        const TQAutotitleFlowSpec spec = it->flowSpec;
        if (!TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) continue;
        bool stale = it->position != approvalPointer_.numbers[spec.level][spec.index];
        for (std::int64_t k = 0; k < spec.level && !stale; ++k)
            stale = it->structureNumbers[k] != approvalPointer_.numbers[k][0];
        if (stale) renumbered = it->offset;
    }
    // Otherwise the cursor would stand past lines still to be approved, and shouldRecalculateLine
    // would answer false for them without comparing.
    approvalPointer_ = saved;
    return renumbered;
}

// ---- Headers and footers

void TQAutotitleMap::enterReferenceStateForOffset(std::uint64_t offset, const TQPageInfoProvider* pageModel) {
    // Until exitReferenceState, getStringForAutotitle leaves elements_ alone. The page model is
    // borrowed and has to live that long.
    inReferenceState_ = true;
    referenceCharacterOffset_ = offset;
    referenceStatePageModel_ = pageModel;
    didGenerateWhileInRefState_ = false;
}

bool TQAutotitleMap::exitReferenceState() {
    inReferenceState_ = false;
    referenceStatePageModel_ = nullptr;
    return didGenerateWhileInRefState_;
}

// This cursor holds the numbers last shown, not the next ones, so it begins one increment early:
// with start 1 and increment 1 a level is at 0, and its first heading makes it 1.
void TQAutotitleMap::resetHooterPointer() {
    for (std::size_t i = 0; i < kTQAutotitleGridSize; ++i) {
        hooterPointer_.fNumbers[i] = startingIndexes_[i][0] - increments_[i][0];
        hooterPointer_.fTitles[i] = nullptr;
    }
    hooterPointer_.fCurrentElement = -1;
}

void TQAutotitleMap::advanceHooterPointerToOffset(std::uint64_t x) {
    if (elements_.empty()) return;
    TQAutotitleHooterPointer& h = hooterPointer_;
    // The first element at or after x: the elements before it are below x.
    const auto from = h.fCurrentElement >= 0 && static_cast<std::uint64_t>(h.fCurrentElement) < elements_.size() &&
                              elements_[h.fCurrentElement].offset < x
                          ? elements_.begin() + h.fCurrentElement
                          : elements_.begin();
    const auto end = std::lower_bound(from, elements_.end(), x,
                                      [](const TQAutotitleMapElement& e, std::uint64_t o) { return e.offset < o; });
    const auto n = static_cast<std::int64_t>(end - elements_.begin());
    if (n == 0) {
        if (h.fCurrentElement != -1) resetHooterPointer();
        return;
    }
    // Titles already replaced are not kept, so going back means starting over.
    if (h.fCurrentElement > n - 1) resetHooterPointer();
    while (h.fCurrentElement < n - 1) {
        const TQAutotitleMapElement& e = elements_[++h.fCurrentElement];
        if (!isStructure(e) || !TQIsLeagalAutotitleStreamSpec(e.flowSpec.level, 0)) continue;
        const auto level = static_cast<std::size_t>(e.flowSpec.level);
        h.fTitles[level] = e.title;
        h.fNumbers[level] += increments_[level][0];
        // One increment below the start, so the next heading of that level adds up to the start
        // itself.
        for (std::size_t j = level + 1; j < kTQAutotitleGridSize; ++j)
            if (resetNumbering_[j][0]) h.fNumbers[j] = startingIndexes_[j][0] - increments_[j][0];
    }
}

TQAutotitleHooterHeadings TQAutotitleMap::writeTitlesForOffset(std::uint64_t offset) {
    advanceHooterPointerToOffset(offset);
    TQAutotitleHooterHeadings headings;
    headings.titles = hooterPointer_.fTitles;
    headings.numbers = hooterPointer_.fNumbers;
    return headings;
}

bool TQAutotitleMap::approveTitlesForOffset(const TQAutotitleHooterHeadings& headings, std::uint64_t offset) {
    advanceHooterPointerToOffset(offset);
    // Titles are compared by identity, not by text: a new object with the same words counts as a
    // change.
    for (std::size_t i = 0; i < kTQAutotitleGridSize; ++i)
        if (headings.titles[i].get() != hooterPointer_.fTitles[i].get() ||
            headings.numbers[i] != hooterPointer_.fNumbers[i])
            return false;
    return true;
}

// ---- Queries

Ref<const AttributedString>
TQAutotitleMap::getStringForExistingAutotitleAtOffset(std::uint64_t offset, const Dictionary& attributes,
                                                      const TQTextVariableProvider* variableProvider) {
    const std::uint64_t index = lookupPlace(offset, generationPointer_.currentElement);
    if (index == kNotFound || !elements_[index].autotitle) {
        TQLog_imp(1, QStringLiteral("getStringForExistingAutotitleAtOffset: no autotitle at %1"), offset);
        return nullptr;
    }
    // Counts afresh, so the string has current numbers even where the recorded ones are stale. The
    // element itself is not updated.
    advanceGenerationPointerTo(index);
    const TQAutotitleMapElement& element = elements_[index];
    const TQAutotitleFlow* flow = flowAt(element.autotitle->streamSpec());
    if (!flow) return textWithCharacterAttributesOf(kMissingFlowText, attributes);
    const auto info = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
        element.autotitle->streamSpec(), &generationPointer_.numbers, &increments_, element.title,
        element.autotitle->uniqueIdentification());
    return TQAutotitleFormatAttributedString(*flow->regularFormat(), *info, scheme_.get(), &attributes,
                                             {.allowInlineStrings = true,
                                              .allowLineBreaks = true,
                                              .variableProvider = variableProvider,
                                              .terminateWith = TQEndOfTextCharacter},
                                             nullptr);
}

Ref<const AttributedString>
TQAutotitleMap::stringForAutotitleAtMapLocation(std::uint64_t index, const Dictionary& attributes,
                                                const TQTextVariableProvider* variableProvider,
                                                Range* titleRange) const {
    if (index >= elements_.size()) {
        TQLog_imp(1, QStringLiteral("stringForAutotitleAtMapLocation: couldn't provide string"));
        return nullptr;
    }
    const TQAutotitleMapElement& element = elements_[index];
    const TQAutotitleFlow* flow = flowAt(element.flowSpec);
    if (!flow) {
        if (titleRange) *titleRange = kTQAutotitleNoTitleRange;
        return textWithCharacterAttributesOf(kMissingFlowText, attributes);
    }
    // Unlike the query by offset above, this shows the numbers recorded when the text was last
    // generated and adds no terminator.
    return TQAutotitleFormatAttributedString(
        *flow->effectiveOutlineEditFormat(), *recordedInfo(element), scheme_.get(), &attributes,
        {.allowInlineStrings = true, .allowLineBreaks = true, .variableProvider = variableProvider}, titleRange);
}

QString TQAutotitleMap::getOutlineCaptionForMapLocation(std::uint64_t index,
                                                        const TQTextVariableProvider* variableProvider) const {
    if (index >= elements_.size()) {
        TQLog_imp(1, QStringLiteral("getStringForMapLocation:variableProvider: couldn't provide string"));
        return QStringLiteral("???");
    }
    const TQAutotitleMapElement& element = elements_[index];
    const TQAutotitleFlow* flow = flowAt(element.flowSpec);
    if (!flow) return kMissingFlowText;
    // Null surrounding attributes keep inline characters out, so string() holds the numbers as
    // readable text. The caption returned includes the terminator.
    return TQAutotitleFormatAttributedString(
               *flow->effectiveOutlineFormat(), *recordedInfo(element), scheme_.get(), nullptr,
               {.variableProvider = variableProvider, .terminateWith = TQEndOfTextCharacter}, nullptr)
        ->string();
}

// Steps back one from the first element beyond the offset. With elements at 0, 50 and 80, offset
// 60 gives index 1. Among equal offsets the last one is chosen, and an offset before the first
// element gives kNotFound.
std::uint64_t TQAutotitleMap::offsetToMapElement(std::uint64_t offset) const {
    const auto after = std::upper_bound(elements_.begin(), elements_.end(), offset,
                                        [](std::uint64_t o, const TQAutotitleMapElement& e) { return o < e.offset; });
    if (after == elements_.begin()) return kNotFound;
    return static_cast<std::uint64_t>(after - elements_.begin()) - 1;
}

// With structure elements at map locations 0, 3 and 5, text that starts under the first and ends
// under the last gives {0, 5}: the element holding the last character is not part of the length.
// Text that starts before the first structure element begins at location 0.
Range TQAutotitleMap::textRangeToMapRange(Range textRange) const {
    // The structure element at or before the offset; kNotFound when none.
    const auto structureAtOrBefore = [this](std::uint64_t offset) -> std::uint64_t {
        std::uint64_t i = offsetToMapElement(offset);
        if (i == kNotFound) return kNotFound;
        while (!isStructure(elements_[i]))
            if (i-- == 0) return kNotFound;
        return i;
    };
    const std::uint64_t start = structureAtOrBefore(textRange.location);
    if (textRange.length == 0) return Range{start, 0};
    const std::uint64_t end = structureAtOrBefore(textRange.end() - 1);
    if (end == kNotFound) return Range{std::uint64_t(kNotFound), 0};
    const std::uint64_t location = start == kNotFound ? 0 : start;
    return Range{location, end - location};
}

std::uint64_t TQAutotitleMap::mapLocationToTextOffset(std::uint64_t index) const {
    if (index < elements_.size()) return elements_[index].offset;
    // One past the last element is a legal end of a map range and stands for the end of the text.
    if (index == elements_.size()) return lastTextOffset();
    reportBadIndex(QStringLiteral("TQAutotitleMap:mapLocationToTextOffset location out of bounds"));
    return kNotFound;
}

Range TQAutotitleMap::mapRangeToTextRange(Range mapRange) const {
    // Written with a subtraction so that a huge length cannot overflow a sum; the first test keeps
    // the subtraction from wrapping.
    if (mapRange.location > elements_.size() || mapRange.length > elements_.size() - mapRange.location) {
        reportBadIndex(QStringLiteral("TQAutotitleMap:mapRangeToTextRange range out of bounds"));
        return Range{std::uint64_t(kNotFound), 0};
    }
    const auto offsetOf = [this](std::uint64_t i) {
        return i < elements_.size() ? elements_[i].offset : lastTextOffset();
    };
    const std::uint64_t start = offsetOf(mapRange.location);
    const std::uint64_t end = offsetOf(mapRange.end());
    return Range{start, end > start ? end - start : 0};
}

// Finds where the text under a heading ends. With levels 0, 1, 1, 0 at offsets 0, 50, 80 and 200,
// offset 50 gives 79 and offset 0 gives 199. An element outside stream 0 has no text under it and
// gives the offset back.
std::uint64_t TQAutotitleMap::autotitleRangeEndOffsetForAutotitleAtOffset(std::uint64_t offset) const {
    const std::uint64_t i = offsetToMapElement(offset);
    if (i == kNotFound) {
        TQLog_imp(1, QStringLiteral("autotitleRangeEndOffsetForAutotitleAtOffset, got bad start"));
        return offset;
    }
    const TQAutotitleMapElement& start = elements_[i];
    if (!isStructure(start)) return offset;
    for (std::uint64_t j = i + 1; j < elements_.size(); ++j)
        if (isStructure(elements_[j]) && elements_[j].flowSpec.level <= start.flowSpec.level)
            return elements_[j].offset > 0 ? elements_[j].offset - 1 : 0;
    return lastTextOffset();
}

}  // namespace kavrit
