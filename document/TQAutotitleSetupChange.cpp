/*
 * Works out what became of each autotitle flow between two setups and rewrites a text to match. A
 * table indexed by level and index takes the original flows first, then is classified against the
 * new setup as unchanged, changed, moved or deleted; putting deleted flows back is an optional
 * step after that. applyAutotitleChanges then scans a string, looks up the entry for each
 * autotitle's spec and rebuilds or deletes its run, and is called again for table cells and for
 * header and footer texts. Edits happen in place, so each step hands back the offset where the
 * scan resumes.
 */
#include "document/TQAutotitleSetupChange.h"

#include "model/strings/TQAutotitleLevels.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQLayoutServices.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQRangingAttributes.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQTable.h"

#include "model/styles/TQCharacterStyle.h"

#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

// ---- TQAutotitleSetupChange

TQAutotitleSetupChange::TQAutotitleSetupChange() {
    // Each slot starts out pointing at its own position, so newSpec is a legal spec even before a
    // setup is given.
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level)
        for (std::int64_t index = 0; index < kTQAutotitleFlowsPerLevel; ++index)
            changes_[level][index].newSpec = {level, index};
}

// Has to run before setNewScheme, which skips slots without an original flow. The change types are
// not touched here.
void TQAutotitleSetupChange::setOriginalScheme(TQAutotitleSetup& originalSetup) {
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level)
        for (std::int64_t index = 0; index < kTQAutotitleFlowsPerLevel; ++index)
            changes_[level][index].originalStream = originalSetup.autotitleFlowForSpec({level, index});
}

namespace {

// Null and empty count as the same: null against empty gives true, null against a filled
// dictionary gives false, and contents are compared only when both are filled.
bool sameDictionary(const Dictionary* a, const Dictionary* b) {
    const bool aEmpty = !a || a->isEmpty(), bEmpty = !b || b->isEmpty();
    if (aEmpty || bEmpty) return aEmpty == bEmpty;
    return a->isEqual(*b);
}

}  // namespace

// Two questions decide the type: which flow sits in the same slot now, and where the flow that the
// map gives for the old one ended up. Without a map no counterpart is found, so an occupied slot
// counts as changed even when the formats are equal, and an empty slot as deleted.
void TQAutotitleSetupChange::setNewScheme(const TQAutotitleSetup& newSetup, const TQObjectMap* map) {
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level)
        for (std::int64_t index = 0; index < kTQAutotitleFlowsPerLevel; ++index) {
            TQAutotitleFlowChange& entry = changes_[level][index];
            if (!entry.originalStream) continue;
            const TQAutotitleFlow& old = *entry.originalStream;
            const Ref<const TQAutotitleFlow> present = newSetup.autotitleFlowForSpec({level, index});
            const Ref<const TQAutotitleFlow> mapped =
                map ? refCast<const TQAutotitleFlow>(map->getMappedObjectForSource(&old)) : nullptr;
            const TQAutotitleFlowSpec mappedSpec =
                mapped ? newSetup.specForAutotitleFlow(mapped.get()) : TQAutotitleFlowSpec{-1, -1};
            // A negative level covers both cases alike: no mapped flow, or one that has no
            // position in the new setup.
            const bool mappedFound = mappedSpec.level >= 0;
            // Resetting first keeps results of an earlier call from showing through when the same
            // object is given another new setup.
            entry.type = kTQAutotitleFlowUnchanged;
            entry.newStream = nullptr;
            entry.newSpec = {level, index};
            // The counterpart stayed in its slot, so only now are the contents compared: both
            // formats and the prefix type.
            if (present && mapped.get() == present.get()) {
                if (!TQObjectIsDeeplyEqual(old.regularFormat(), present->regularFormat(), false) ||
                    !TQObjectIsDeeplyEqual(old.mentionFormat(), present->mentionFormat(), false) ||
                    old.insertionPrefixType() != present->insertionPrefixType()) {
                    entry.type = kTQAutotitleFlowChanged;
                    entry.newStream = present;
                }
            } else if (present) {
                // The counterpart's position wins over the slot's new occupant. An original at {0,
                // 0} whose counterpart sits at {1, 0} is moved to {1, 0}, even though another flow
                // now fills {0, 0}.
                if (mappedFound) {
                    entry.type = kTQAutotitleFlowMoved;
                    entry.newStream = mapped;
                    entry.newSpec = mappedSpec;
                } else {
                    // No counterpart, but the slot is filled: its autotitles keep their spec and
                    // take on the flow that occupies it now.
                    entry.type = kTQAutotitleFlowChanged;
                    entry.newStream = present;
                }
            } else if (mappedFound) {
                entry.type = kTQAutotitleFlowMoved;
                entry.newStream = mapped;
                entry.newSpec = mappedSpec;
            } else {
                entry.type = kTQAutotitleFlowDeleted;
            }
        }
}

// Expects the setup that was given to setNewScheme: the slot of a deleted flow is empty there, so
// putting the original back displaces nothing. Marking the entry unchanged keeps
// applyAutotitleChanges from removing the autotitles that use it.
void TQAutotitleSetupChange::restoreDeletedStreamsWithNewScheme(TQAutotitleSetup& newSetup) {
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level)
        for (std::int64_t index = 0; index < kTQAutotitleFlowsPerLevel; ++index) {
            TQAutotitleFlowChange& entry = changes_[level][index];
            if (entry.type != kTQAutotitleFlowDeleted || !entry.originalStream) continue;
            newSetup.insertStreamAtSpec(entry.originalStream, {level, index});
            entry.type = kTQAutotitleFlowUnchanged;
        }
}

bool TQAutotitleSetupChange::hasDeletedStreams() const {
    for (const auto& level : changes_)
        for (const auto& entry : level)
            if (entry.originalStream && entry.type == kTQAutotitleFlowDeleted) return true;
    return false;
}

bool TQAutotitleSetupChange::isDeletedStreamSpec(TQAutotitleFlowSpec spec) const {
    // The legality test must come first, since it guards the array access.
    return TQIsLeagalAutotitleStreamSpec(spec.level, spec.index) &&
           changes_[spec.level][spec.index].type == kTQAutotitleFlowDeleted;
}

TQAutotitleFlowSpec TQAutotitleSetupChange::specForOriginalStream(const TQAutotitleFlow* flow) const {
    // Empty slots hold null, so a null flow would otherwise match the first of them. The search is
    // by identity; an equal but separate flow is not found.
    if (!flow) return {-1, -1};
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level)
        for (std::int64_t index = 0; index < kTQAutotitleFlowsPerLevel; ++index)
            if (changes_[level][index].originalStream.get() == flow) return {level, index};
    return {-1, -1};
}

TQAutotitleFlowChange TQAutotitleSetupChange::changeDescriptionForStreamSpec(TQAutotitleFlowSpec spec) const {
    // An illegal spec is logged and gets a default entry instead of an index outside the table.
    if (!TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) {
        TQLog_imp(1, QStringLiteral("changeDescriptionForStreamSpec: ilegal autotitle flow spec"));
        return {};
    }
    return changes_[spec.level][spec.index];
}

// ---- String additions

Ref<TQOffsetMappedArray<const TQAutotitle>> collectUsedAutotitles(const AttributedString& s) {
    // The answer is null, not an empty array, both for an empty string and for one without usable
    // autotitles.
    if (s.length() == 0) return nullptr;
    auto result = makeRef<TQOffsetMappedArray<const TQAutotitle>>();
    std::uint64_t at = 0;
    while ((at = s.indexOfUnit(TQAutotitleCharacter, at)) != kNotFound) {
        const auto* autotitle = s.attributesAtIndex(at)->valueForKey<TQAutotitle>(kInlineAutotitleKey);
        if (!autotitle) {
            TQLog_imp(1, QStringLiteral("collectUsedAutotitles: no attribute for character"));
            ++at;
            continue;
        }
        // Adding at count() appends, and the search only moves forward, so offsets ascend.
        // Characters at 4, 5 and 6 with one autotitle give a single entry at 4, and the search
        // goes on at 7.
        result->insertObjectWithOffsetAtIndex(autotitle, at, result->count());
        // The rest of the run carries the same object.
        std::uint64_t next = at + 1;
        // Identity ends a run, so two neighbouring autotitles that are separate objects give two
        // entries even with nothing between them.
        while (next < s.length() && s.unitAtIndex(next) == TQAutotitleCharacter &&
               s.attributeAtIndex(kInlineAutotitleKey, next).get() == autotitle)
            ++next;
        at = next;
    }
    if (result->count() == 0) return nullptr;
    result->setEndOffset(s.length());
    return result;
}

// Answers whether the title was restyled. Styles are compared by pointer, and four cases follow:
// no style on either side, a new or kept style, a style that went away, and one style replaced by
// another.
bool adjustAutotitleTitleToNewAttributes(AttributedString& title, const Dictionary& newAttributes,
                                         const Dictionary& oldAttributes,
                                         const Dictionary& surroundingCharacterAttributes) {
    const Object* newStyle = newAttributes.rawObjectForKey(kCharacterStyleKey);
    const Object* oldStyle = oldAttributes.rawObjectForKey(kCharacterStyleKey);
    const Range whole{0, title.length()};
    if (!newStyle && !oldStyle) return false;
    // The whole title takes the new attributes, so attributes of single runs within it are lost.
    if (newStyle && (!oldStyle || oldStyle == newStyle)) {
        title.setAttributesRange(makeRef<Dictionary>(newAttributes), whole);
        return true;
    }
    // With the old style gone and none in its place, the title falls back to the character
    // attributes of the text around it.
    if (!newStyle) {
        title.setAttributesRange(makeRef<Dictionary>(surroundingCharacterAttributes), whole);
        return true;
    }
    // Both styles exist and differ. Only runs that carry the old style are restyled; runs with
    // another style stay as they are and do not count as a change.
    const Object* oldVariation = oldAttributes.rawObjectForKey(kCharacterStyleVariationKey);
    bool changed = false;
    for (std::uint64_t p = 0; p < title.length();) {
        Range run;
        const AttributedString::Attributes attributes =
            title.attributesAtIndexLongestEffectiveRangeInRange(p, &run, whole);
        // At least one unit of progress per pass, even if the reported run were empty.
        p = std::max(run.end(), p + 1);
        if (attributes->rawObjectForKey(kCharacterStyleKey) != oldStyle) continue;
        const ObjectRef variation = attributes->objectForKey(kCharacterStyleVariationKey);
        // A variation other than the one in the old attributes belongs to the run itself, so it
        // survives on top of the new style alone. Runs with the old variation take the new
        // attributes entirely.
        if (variation.get() != oldVariation) {
            auto replaced = makeRef<Dictionary>();
            replaced->setObjectForKey(ObjectRef(const_cast<Object*>(newStyle)), kCharacterStyleKey);
            if (variation) replaced->setObjectForKey(variation, kCharacterStyleVariationKey);
            title.setAttributesRange(replaced, run);
        } else {
            title.setAttributesRange(makeRef<Dictionary>(newAttributes), run);
        }
        changed = true;
    }
    return changed;
}

namespace {

// The range is the one before the edit: replacing 3 units at 10 by 5 is told as {10, 3} with delta
// 2. It is addressed to the main column, so callers working on other texts must pass a null
// client.
void tellLength(TQElementLengthChangeNotificationClient* client, Range range, std::int64_t delta) {
    if (!client || delta == 0) return;
    client->elementLengthChangedAtTextLocationRangeDelta(
        *TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(),
                                                                     TQTextLocationRangeMakeFromNSRange(range)),
        delta);
}

// Zero stands for no break, when there is no flow or no prefix type.
char16_t prefixCharacter(const TQAutotitleFlow* flow) {
    return flow && flow->insertionPrefixType()
               ? TQAutotitle::prefixCharacterForPrefixType(flow->insertionPrefixType()->value())
               : char16_t(0);
}

// Treats one autotitle per call and gathers the outcome in two flags that applyAutotitleChanges
// reads after the scan. The string and the pointers are borrowed and must outlive the object.
class AutotitleChangeRun {
public:
    AutotitleChangeRun(AttributedString& s, const TQAutotitleSetupChange* change, bool useReferenceFormat,
                       TQElementLengthChangeNotificationClient* client, TQXRefTargetInfos* targets)
        : s_(s), change_(change), reference_(useReferenceFormat), client_(client), targets_(targets) {}

    bool changed = false;
    // Set once a paragraph break was replaced, removed or inserted, which obliges the caller to
    // repair the ranging attributes.
    bool prefixEdited = false;

    // Answers where the search goes on.
    std::uint64_t autotitleAt(std::uint64_t i) {
        const auto* found = s_.attributesAtIndex(i)->valueForKey<TQAutotitle>(kInlineAutotitleKey);
        if (!found) {
            TQLog_imp(1, QStringLiteral("applyAutotitleChanges: no attribute for character"));
            return i + 1;
        }
        // This reference keeps the autotitle alive after the edits below drop the attributes that
        // held it.
        const Ref<const TQAutotitle> autotitle(found);
        Range run = getAutotitleRangeAtOffset(s_, i);
        // A run of at least one unit makes the returned offset lie past i; an empty one would
        // stall the scan.
        if (run.length == 0) run = Range{i, 1};
        if (!change_) return run.end();
        const TQAutotitleFlowChange entry = change_->changeDescriptionForStreamSpec(autotitle->streamSpec());
        switch (entry.type) {
        case kTQAutotitleFlowChanged:
        case kTQAutotitleFlowMoved:
            // Without both flows there is nothing to convert between, and the autotitle is treated
            // as unchanged.
            if (entry.originalStream && entry.newStream) return rebuild(*autotitle, run, entry);
            break;
        case kTQAutotitleFlowDeleted:
            s_.deleteCharactersInRange(run);
            if (!reference_) tellLength(client_, run, -static_cast<std::int64_t>(run.length));
            changed = true;
            // The following text has moved up. After deleting {10, 3}, what stood at 13 is now at
            // 10, so the scan resumes there.
            return run.location;
        default: break;
        }
        noteTarget(*autotitle);
        return run.end();
    }

private:
    // The order matters: attribute changes come first and leave the run's offsets valid, then the
    // text is replaced, and the break before it comes last because editing it can shift everything
    // behind it.
    std::uint64_t rebuild(const TQAutotitle& autotitle, Range run, const TQAutotitleFlowChange& entry) {
        const TQAutotitleFlow& oldFlow = *entry.originalStream;
        const TQAutotitleFlow& newFlow = *entry.newStream;
        const Ref<const TQAutotitleFormat>& oldFormat = reference_ ? oldFlow.mentionFormat() : oldFlow.regularFormat();
        const Ref<const TQAutotitleFormat>& newFormat = reference_ ? newFlow.mentionFormat() : newFlow.regularFormat();
        std::uint64_t i = run.location;

        // Paragraph.
        const Dictionary* oldParagraph = oldFormat ? oldFormat->paragraphAttributes().get() : nullptr;
        const Dictionary* newParagraph = newFormat ? newFormat->paragraphAttributes().get() : nullptr;
        // An absent or empty new paragraph format, or one equal to the old, leaves the paragraph
        // and its overrides alone.
        if (newParagraph && !newParagraph->isEmpty() && !sameDictionary(oldParagraph, newParagraph)) {
            const Range paragraph = getParagraphRangeAtOffset(s_, i, true);
            // Overrides go first, so that they cannot survive beside the new paragraph attributes.
            removeParagraphOverridesInRange(s_, paragraph);
            s_.addAttributesRange(*newParagraph, paragraph);
            if (const auto style = refCast<const TQCharacterStyle>(
                    TQAssociatedCharacterStyleOfParagraphStyle(newParagraph->rawObjectForKey(xml_paragraph_style))))
                deepApplyCharacterStyle(s_, style, paragraph, true, TQDeepApplyOptions{.digInTables = true});
        }

        // Title.
        Ref<const AttributedString> title = autotitle.attributedTitle();
        // Only regular autotitles have their title restyled; mentions keep it as it is.
        if (!reference_) {
            const Ref<const Dictionary> newTitle = newFlow.regularFormat()->titleElementAttributes();
            const Ref<const Dictionary> oldTitle = oldFlow.regularFormat()->titleElementAttributes();
            if (newTitle && !sameDictionary(oldTitle.get(), newTitle.get()) && title) {
                // The title is shared and const, so the restyling works on a copy that replaces it
                // only if something changed.
                auto adjusted = makeRef<AttributedString>(*title);
                if (adjustAutotitleTitleToNewAttributes(
                        *adjusted, *newTitle, oldTitle ? *oldTitle : *AttributedString::emptyAttributes(),
                        *dictionaryByExtractingCharacterAttributes(*s_.attributesAtIndex(i))))
                    title = adjusted;
            }
        }

        // The new autotitle and its run.
        const TQAutotitleFlowSpec spec = entry.type == kTQAutotitleFlowMoved ? entry.newSpec : autotitle.streamSpec();
        // A mention keeps its stored length, while a regular autotitle has it calculated again
        // from the adjusted title and the new format.
        const std::uint64_t modelLength =
            reference_ ? autotitle.modelStringLength()
                       : TQAutotitleCalculateStringModelLength(*title, newFlow.regularFormat().get(),
                                                               autotitle.modelStringLength());
        const auto rebuilt =
            makeRef<TQAutotitle>(spec, title.get(), autotitle.xRefTargetID(), autotitle.comment(), autotitle.tags(),
                                 autotitle.identification(), autotitle.uniqueIdentification(), modelLength);
        // The attributes are read after the paragraph step, so the new text is built from the
        // updated ones, and before the replacement, while i still lies in the old run.
        const Ref<AttributedString> modelString = rebuilt->modelString(*s_.attributesAtIndex(i));
        s_.replaceCharactersInRangeWithAttributedString(run, *modelString);
        if (!reference_)
            tellLength(client_, run,
                       static_cast<std::int64_t>(modelString->length()) - static_cast<std::int64_t>(run.length));
        std::uint64_t end = i + modelString->length();

        // The break before it.
        if (!reference_ && i > 0 && oldFlow.insertionPrefixType() != newFlow.insertionPrefixType()) {
            const char16_t before = s_.unitAtIndex(i - 1);
            const char16_t oldBreak = prefixCharacter(&oldFlow), newBreak = prefixCharacter(&newFlow);
            const bool isBreak = TQUDBCharacterIsParagraphBreak(before);
            // A break other than the old flow's own is left alone. Otherwise the old break is
            // replaced or removed, and where no break stands the new one is inserted.
            if (!(isBreak && before != oldBreak)) {
                const auto breakAttributes = [&] {
                    return dictionaryByRemovingInlineAttributes(*s_.attributesAtIndex(i - 1), true);
                };
                if (isBreak && newBreak != 0) {
                    // One unit for one unit: neither end nor the client needs an adjustment.
                    s_.replaceCharactersInRangeWithAttributedString(
                        Range{i - 1, 1}, AttributedString(QString(QChar(newBreak)), breakAttributes()));
                    prefixEdited = true;
                } else if (isBreak) {
                    // The run slides back by one. With i at 10 and 5 new units, end drops from 15
                    // to 14.
                    s_.deleteCharactersInRange(Range{i - 1, 1});
                    tellLength(client_, Range{i - 1, 1}, -1);
                    --end;
                    prefixEdited = true;
                } else if (newBreak != 0) {
                    // The break goes in at i and pushes the run forward, so in the same example
                    // end grows from 15 to 16.
                    s_.insertAttributedStringAtIndex(AttributedString(QString(QChar(newBreak)), breakAttributes()), i);
                    tellLength(client_, Range{i, 0}, 1);
                    ++end;
                    prefixEdited = true;
                }
            }
        }
        changed = true;
        noteTarget(*rebuilt);
        return end;
    }

    // Entries are keyed by target ID, so a later autotitle with the same ID replaces the earlier
    // entry. Nothing is noted without a map, an ID or installed services.
    void noteTarget(const TQAutotitle& autotitle) {
        if (!targets_ || autotitle.xRefTargetID().isEmpty()) return;
        if (const TQXRefServices* services = TQXRefServices::installed())
            if (Ref<const TQXRefKimboaInfo> info = services->kimboaInfoWithAutotitle(autotitle))
                (*targets_)[autotitle.xRefTargetID()] = std::move(info);
    }

    AttributedString& s_;
    const TQAutotitleSetupChange* change_;
    // Chooses the mention format over the regular one, and also switches off length messages,
    // title restyling and break edits.
    bool reference_;
    TQElementLengthChangeNotificationClient* client_;
    TQXRefTargetInfos* targets_;
};

// The cells of the table at i with the change; answers whether one changed.
bool applyToTableAt(AttributedString& s, std::uint64_t i, const TQAutotitleSetupChange* change, bool useReferenceFormat,
                    TQXRefTargetInfos* targets) {
    const auto table = refCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, i));
    if (!table) return false;
    // Made only when a first cell changes, so an unaffected table keeps its object. From then on
    // cells are read from and written to the copy.
    Ref<TQTable> copy;
    for (std::size_t c = 0; c < table->cells().size(); ++c) {
        const Ref<const TQTableCell>& cell = (copy ? copy->cells() : table->cells())[c];
        if (!cell || !cell->contents()) continue;
        auto contents = makeRef<AttributedString>(*cell->contents());
        // No client is passed, because offsets inside a cell are not positions in the main column.
        if (!applyAutotitleChanges(*contents, change, {.useReferenceFormat = useReferenceFormat}, nullptr, targets))
            continue;
        if (!copy) {
            copy = table->copy();
            s.addAttributeValueRange(kInlineTableKey, copy, Range{i, 1});
        }
        copy->cells()[c]->willChangeContents()->setAttributedString(*contents);
    }
    return bool(copy);
}

// The header and footer texts of every page range, as mentions.
bool applyToPageTexts(AttributedString& s, const TQAutotitleSetupChange* change) {
    const TQLayoutServices* services = TQLayoutServices::installed();
    if (!services || s.length() == 0) return false;
    // The services read from this copy, so overrides written for one page range do not influence
    // the texts fetched for the next.
    const Ref<const AttributedString> snapshot = makeRef<AttributedString>(s);
    bool changed = false;
    for (std::uint64_t start = 0; start < s.length();) {
        // A page range of at least one unit keeps the loop moving.
        const std::uint64_t end = std::max(findPageRangeEnd(s, start), start + 1);
        for (int type = 0; type < kTQHooterTypeCount; ++type) {
            const Ref<const AttributedString> hooter = services->hooterString(snapshot, start, type);
            if (!hooter) continue;
            auto copy = makeRef<AttributedString>(*hooter);
            if (!applyAutotitleChanges(*copy, change, {.useReferenceFormat = true, .digInTables = true}, nullptr,
                                       nullptr))
                continue;
            // Each pair of types shares a page type: 2 and 3 both give page type 1, with true for
            // the even one and false for the odd one. The override covers the whole page range.
            s.addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(type / 2, type % 2 == 0), copy,
                                     Range{start, end - start});
            changed = true;
        }
        start = end;
    }
    return changed;
}

}  // namespace

// Answers whether anything changed, in the string itself, its tables or its page texts. Table and
// page texts come back through here with their own string, so each repairs its own ranging
// attributes.
bool applyAutotitleChanges(AttributedString& s, const TQAutotitleSetupChange* change,
                           const TQAutotitleChangeOptions& options,
                           TQElementLengthChangeNotificationClient* lengthChangeClient,
                           TQXRefTargetInfos* xRefTargets) {
    AutotitleChangeRun run(s, change, options.useReferenceFormat, lengthChangeClient, xRefTargets);
    bool changed = false;
    // The length is read anew on each pass, since autotitleAt may grow or shrink the string.
    for (std::uint64_t p = 0; p < s.length();) {
        std::uint64_t at = kNotFound;
        for (std::uint64_t q = p; q < s.length(); ++q) {
            const char16_t c = s.unitAtIndex(q);
            if (c == TQAutotitleCharacter || (options.digInTables && c == TQTableCharacter)) {
                at = q;
                break;
            }
        }
        if (at == kNotFound) break;
        if (s.unitAtIndex(at) == TQAutotitleCharacter) {
            p = run.autotitleAt(at);
        } else {
            if (applyToTableAt(s, at, change, options.useReferenceFormat, xRefTargets)) changed = true;
            // A table takes one character here whatever happens in its cells, so the scan just
            // steps over it.
            p = at + 1;
        }
    }
    // Runs after the scan, when the text has its final length and page ranges no longer shift.
    if (options.digInPages && applyToPageTexts(s, change)) changed = true;
    // Added or removed breaks change where paragraphs begin and end. One pass over the whole
    // string at the end covers all such edits.
    if (run.prefixEdited) fixRangingAttributesInRangeDoPagesAndSections(s, Range{0, s.length()}, options.digInPages);
    return changed || run.changed;
}

}  // namespace kavrit
