/*
 * Collects the autotitles of a text with their offsets and page indexes, and renders them as the
 * attributed text of a table of contents. The setup has to be set before generating, since it
 * supplies the flows, the formats and the numbering grids. Entries are then added, and a pass of
 * startAutotitleIteration, nextAutotitleOffset and setIteratorPageIndex gives each its page.
 * Generation walks the whole list once for the main section and once more for each separately
 * listed flow, recounting the numbers on every walk.
 */
#include "document/TQTOCMap.h"

#include "maps/TQAutotitleFormatRendering.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPageMap.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAutotitleLevels.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQInlineRunAttributes.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

// Rejects negative values as well as large ones; the casts to std::size_t before grid and vector
// accesses depend on that.
bool inGrid(TQAutotitleFlowSpec spec) {
    return spec.level >= 0 && spec.level < std::int64_t(kTQAutotitleGridSize) && spec.index >= 0 &&
           spec.index < std::int64_t(kTQAutotitleGridSize);
}

}  // namespace

// The setup is stored first because flowAt reads it. Cells without a flow get start 0, increment 0
// and no reset, so a null setup clears all three grids.
void TQTOCMap::setAutotitleSetup(Ref<const TQAutotitleSetup> setup, const TQTextVariableProvider* variableProvider) {
    setup_ = std::move(setup);
    variableProvider_ = variableProvider;
    for (std::size_t level = 0; level < kTQAutotitleGridSize; ++level)
        for (std::size_t index = 0; index < kTQAutotitleGridSize; ++index) {
            const TQAutotitleFlow* flow = flowAt({std::int64_t(level), std::int64_t(index)});
            startingIndexes_[level][index] = flow ? flow->firstIndex() : 0;
            resetNumbering_[level][index] = flow && flow->resetNumberingForParentLevel();
            increments_[level][index] = flow ? flow->indexIncrementation() : 0;
        }
}

const TQAutotitleFlow* TQTOCMap::flowAt(TQAutotitleFlowSpec spec) const {
    if (!setup_ || !inGrid(spec)) return nullptr;
    const auto& levels = setup_->levels();
    // Levels may hold fewer flows than the grid has cells, so both sizes are checked; a cell
    // inside the grid can still yield null.
    if (std::size_t(spec.level) >= levels.size() || std::size_t(spec.index) >= levels[std::size_t(spec.level)].size())
        return nullptr;
    return levels[std::size_t(spec.level)][std::size_t(spec.index)].get();
}

// Entries stay in the order they are added, and numbering counts in that order, so callers add
// them in text order. The page stays kNotFound until an iteration sets it.
void TQTOCMap::addAutotitle(const TQAutotitle& autotitle, std::uint64_t offset) {
    elements_.push_back({.offset = offset,
                         .streamSpec = autotitle.streamSpec(),
                         .title = autotitle.attributedTitle(),
                         .pageIndex = kNotFound,
                         .uniqueIdentification = autotitle.uniqueIdentification()});
}

void TQTOCMap::addAutotitles(const TQOffsetMappedArray<const TQAutotitle>& autotitles) {
    for (std::uint64_t i = 0; i < autotitles.count(); ++i)
        addAutotitle(*autotitles.objectAtIndex(i), autotitles.offsetAtIndex(i));
}

void TQTOCMap::startAutotitleIteration() {
    iterator_ = 0;
    pageIndexChanged_ = false;
}

// The iterator moves past the entry it answers, which is why setIteratorPageIndex writes to the
// entry before it. At the end it stays put and keeps answering kNotFound.
std::uint64_t TQTOCMap::nextAutotitleOffset() {
    if (iterator_ >= elements_.size()) return kNotFound;
    return elements_[iterator_++].offset;
}

void TQTOCMap::setIteratorPageIndex(std::uint64_t pageIndex) {
    // Nothing has been handed out yet, so there is no entry to write to.
    if (iterator_ == 0) return;
    Entry& entry = elements_[iterator_ - 1];
    // The flag stays raised for the rest of the pass once one entry differs. An entry going from
    // kNotFound to its first page counts as a change too.
    if (entry.pageIndex != pageIndex) pageIndexChanged_ = true;
    entry.pageIndex = pageIndex;
}

void TQTOCMap::adaptForInsertionAtOffset(std::uint64_t offset, std::uint64_t length) {
    // An entry exactly at the insertion point moves along: inserting 5 characters at 10 takes an
    // entry at 10 to 15 and leaves one at 9 alone.
    for (Entry& entry : elements_)
        if (entry.offset >= offset) entry.offset += length;
}

// Appends one section to result, which is created with the first rendered text and so stays null
// when nothing is listed. With useSpec the section holds just the flow at spec; otherwise it holds
// the included flows that are not listed separately.
void TQTOCMap::generateTOCCrossection(Ref<AttributedString>& result, const Dictionary& surroundingAttributes,
                                      bool useSpec, TQAutotitleFlowSpec spec, const TQPageMap* pageMap) const {
    const Ref<Dictionary> paragraphAttributes = dictionaryByExtractingParagraphAttributes(surroundingAttributes);
    const Ref<Dictionary> characterAttributes = dictionaryByExtractingCharacterAttributes(surroundingAttributes);
    const ObjectRef direction = surroundingAttributes.objectForKey(xml_direction);
    // A local copy, so every section counts from the starting indexes again and the map itself
    // stays unchanged.
    TQAutotitleNumberGrid positions = startingIndexes_;
    for (const Entry& entry : elements_) {
        const TQAutotitleFlowSpec s = entry.streamSpec;
        if (!inGrid(s)) continue;
        const TQAutotitleFlow* flow = flowAt(s);
        // For a given spec the inclusion flag is not tested here, as generateTOC has done so
        // before calling. In the main section a flow at index 0 is listed even if it asks to be
        // listed separately.
        const bool listed =
            flow && (useSpec ? s.level == spec.level && s.index == spec.index
                             : !(s.index != 0 && flow->listSeparatelyInTOC()) && flow->shouldIncludeInTOC());
        if (listed && flow->tocFormat()) {
            const TQAutotitleFormat& format = *flow->tocFormat();
            auto attributes = Dictionary::make();
            // Set first, so that a direction among the attributes added below replaces it.
            if (direction) attributes->setObjectForKey(direction, xml_direction);
            const auto addAll = [&](const Dictionary& d) {
                for (const auto& [key, value] : d.entries()) attributes->setObjectForKey(value, key);
            };
            if (!format.hasParagraphAttributes()) {
                addAll(*paragraphAttributes);
                addAll(*characterAttributes);
            } else {
                addAll(*format.paragraphAttributes());
                // A format with its own paragraph attributes takes the character style tied to its
                // paragraph style; the surrounding character attributes are used only when there
                // is none.
                const ObjectRef associated = TQAssociatedCharacterStyleOfParagraphStyle(
                    format.paragraphAttributes()->objectForKey(xml_paragraph_style).get());
                if (associated)
                    attributes->setObjectForKey(associated, kCharacterStyleKey);
                else
                    addAll(*characterAttributes);
            }
            // The positions are read before this entry's increment is added, so they still hold
            // the entry's own number.
            const Ref<const TQAutotitleRenderingInfo> info = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
                s, &positions, &increments_, entry.title, entry.uniqueIdentification);
            // Null without a page map, or while the entry has no page yet. The Ref keeps the page
            // model alive during the call below, which gets a plain pointer.
            const Ref<TQNewPageModel> page =
                pageMap && entry.pageIndex != kNotFound ? pageMap->pageModelForPageIndex(entry.pageIndex) : nullptr;
            const Ref<AttributedString> text =
                TQAutotitleFormatAttributedString(format, *info, setup_.get(), attributes.get(),
                                                  {.variationsOnly = true,
                                                   .useLiveLocators = true,
                                                   .pageModel = page.get(),
                                                   .variableProvider = variableProvider_,
                                                   .terminateWith = 0x000D},
                                                  nullptr);
            if (text) {
                if (!result) result = makeRef<AttributedString>();
                result->appendAttributedString(*text);
            }
        }
        // Listed or not, the numbering goes on; a structure flow restarts the deeper ones.
        positions[std::size_t(s.level)][std::size_t(s.index)] +=
            increments_[std::size_t(s.level)][std::size_t(s.index)];
        // With starts and increments of 1 and level 1 set to reset, entries at levels 0, 1, 1, 0,
        // 1 get the numbers 1, 1, 2, 2, 1: the second level 0 entry puts level 1 back to its
        // start. Other flows of the same level keep counting.
        if (s.index == 0)
            for (std::size_t level = std::size_t(s.level) + 1; level < kTQAutotitleGridSize; ++level)
                for (std::size_t index = 0; index < kTQAutotitleGridSize; ++index)
                    if (resetNumbering_[level][index]) positions[level][index] = startingIndexes_[level][index];
    }
}

// Puts the main section first, then the separate ones by level and index. Answers null when no
// section produced text.
Ref<AttributedString> TQTOCMap::generateTOC(const Dictionary& surroundingAttributes, const TQPageMap* pageMap,
                                            bool appendPageBreak) const {
    Ref<AttributedString> result;
    generateTOCCrossection(result, surroundingAttributes, false, {}, pageMap);
    for (std::int64_t level = 0; level < std::int64_t(kTQAutotitleGridSize); ++level)
        for (std::int64_t index = 1; index < std::int64_t(kTQAutotitleGridSize); ++index) {
            const TQAutotitleFlow* flow = flowAt({level, index});
            if (flow && flow->shouldIncludeInTOC() && flow->listSeparatelyInTOC())
                generateTOCCrossection(result, surroundingAttributes, true, {level, index}, pageMap);
        }
    // The form feed replaces the last character, the place of the carriage return requested as
    // terminator, so the length stays the same and no empty paragraph is added before the break.
    if (appendPageBreak && result && result->length() > 0)
        result->replaceCharactersInRangeWithString({result->length() - 1, 1}, QString(QChar(0x000C)));
    return result;
}

}  // namespace kavrit
