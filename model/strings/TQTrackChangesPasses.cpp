#include "model/strings/TQTrackChangesPasses.h"

#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQModelTrackChangesStringAdditions.h"
#include "model/strings/TQSAList.h"
#include "model/strings/TQSATrackChanges.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/styles/TQListStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace kavrit {

namespace {

// Nested texts deeper than this are left as they are.
constexpr int kMaxNestingDepth = 64;

enum class PassKind { Filter, Accept, Reject };

struct Pass {
    PassKind kind = PassKind::Filter;
    const TQTrackChangesDisplayMode* mode = nullptr;
    TQElementLengthChangeNotificationClient* client = nullptr;
    const TQStyleSet* styleSet = nullptr;
    std::uint32_t mask = 0;
    Ref<const TQDocumentPart> part;
    // Where offset 0 of the text lies in the part; none: nothing is reported.
    std::optional<TQTextLocation> base;
    TQTrackChangesDigOptions options;
    int depth = 0;

    // A pass over a nested text: no digging, one level deeper.
    Pass nested(std::uint32_t nestedMask, Ref<const TQDocumentPart> nestedPart,
                std::optional<TQTextLocation> nestedBase, TQElementLengthChangeNotificationClient* nestedClient) const {
        Pass p = *this;
        p.mask = nestedMask;
        p.part = std::move(nestedPart);
        p.base = nestedBase;
        p.client = nestedClient;
        p.options = {};
        p.depth = depth + 1;
        return p;
    }
    // The location of an inline's text at offset of this text; none where a location cannot name it
    // (this text is itself an inline's).
    std::optional<TQTextLocation> inlineBase(TQInlineLocationType type, std::uint64_t offset) const {
        if (!base || !TQTextLocationIsPlainLocation(*base)) return std::nullopt;
        return TQTextLocationMakeByMakingInline(type, 0, TQTextLocationMakeByChangingFineOffset(offset, *base));
    }
    // The location of cell 0 of the table at offset; none inside a cell or an inline's text.
    std::optional<TQTextLocation> cellBase(std::uint64_t offset, std::uint64_t cellIndex) const {
        if (!base || !TQTextLocationIsPlainLocation(*base) || TQTextLocationInTableCell(*base)) return std::nullopt;
        return TQTextLocationMakeTableCell(base->rootOffset + offset, cellIndex, 0);
    }
};

class CopyOnWrite {
public:
    explicit CopyOnWrite(const Ref<const AttributedString>& s) : source_(s) {}
    const AttributedString& text() const { return copy_ ? *copy_ : *source_; }
    AttributedString& edit() {
        if (!copy_) copy_ = makeRef<AttributedString>(*source_);
        return *copy_;
    }
    Ref<const AttributedString> result() const { return copy_ ? Ref<const AttributedString>(copy_) : source_; }

private:
    Ref<const AttributedString> source_;
    Ref<AttributedString> copy_;
};

void report(const Pass& p, Range old, std::int64_t delta) {
    if (!p.client || !p.base || delta == 0) return;
    const Ref<const TQDocumentPart> part = p.part ? p.part : TQDocumentPart::mainColumnPart();
    const TQTextLocation location = TQTextLocationMakeByChangingFineOffset(old.location, *p.base);
    const auto changed = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        part, TQTextLocationRangeMake(old.length, location));
    p.client->elementLengthChangedAtTextLocationRangeDelta(*changed, delta);
}

Ref<const AttributedString> runPass(const Ref<const AttributedString>& s, const Pass& p);

// The nested text treated, or null when there is none or it did not change.
Ref<const AttributedString> changedText(const Ref<const AttributedString>& text, const Pass& p) {
    if (!text) return nullptr;
    const Ref<const AttributedString> result = runPass(text, p);
    return result.get() == text.get() ? nullptr : result;
}

bool isPackedAt(const AttributedString& s, std::uint64_t offset) {
    return s.unitAtIndex(offset) == TQPackedInsertionDeletionCharacter;
}

// Toggles the record under key at offset; answers the old length and sets delta. A hidden record
// off its placeholder cannot be opened: nothing happens and 0 is answered.
std::uint64_t toggle(CopyOnWrite& cow, std::uint64_t offset, const QString& key, const Pass& p, std::int64_t& delta) {
    delta = 0;
    const auto* record = cow.text().attributesAtIndex(offset)->valueForKey<TQCharacterInsertionDeletion>(key);
    if (!record || (record->isHidden() && !isPackedAt(cow.text(), offset))) {
        TQLog_imp(1, QStringLiteral("track changes pass: hidden %1 record without its text at offset %2"), key, offset);
        return 0;
    }
    const std::uint64_t old =
        handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(cow.edit(), offset, key, p.mask, &delta);
    report(p, Range{offset, old}, delta);
    return old;
}

// ---- The display filter's own step

// Where the walk goes on after a toggle at i; none when nothing was toggled.
std::optional<std::uint64_t> filterStep(CopyOnWrite& cow, std::uint64_t i, const Pass& p) {
    const AttributedString::Attributes attributes = cow.text().attributesAtIndex(i);
    const auto* insertion = attributes->valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
    const auto* deletion = attributes->valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
    const QString* key = nullptr;
    bool unpacking = false;
    if (insertion && p.mode->shouldHideInsertions() != insertion->isHidden()) {
        key = &kCharacterInsertionKey;
        unpacking = insertion->isHidden();
    } else if (deletion && p.mode->shouldHideDeletions() != deletion->isHidden()) {
        key = &kCharacterDeletionKey;
        unpacking = deletion->isHidden();
    }
    if (!key) return std::nullopt;
    std::int64_t delta = 0;
    const std::uint64_t old = toggle(cow, i, *key, p, delta);
    if (old == 0) return std::nullopt;
    // Unpacked text may hold packed text of its own: look at it again.
    if (unpacking) return i;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(i + old) + delta);
}

// ---- Accepting or rejecting: the steps at one offset

const TQListStyle* defaultListStyle(const Pass& p) {
    if (!p.styleSet) return nullptr;
    const Ref<TQStyle> style = p.styleSet->getDefaultListStyle(true);
    return objectCast<const TQListStyle>(style.get());
}

void rejectParagraphChange(AttributedString& s, Range range, const Dictionary& kept, const Pass& p) {
    const bool keptLevel = kept.containsKey(kListLevel);
    for (std::uint64_t start = range.location; start < range.end();) {
        const std::uint64_t end = std::min(std::max(findParagraphEnd(s, start), start + 1), range.end());
        const Range paragraph{start, end - start};
        const bool hasLevel = s.attributesAtIndex(start)->containsKey(kListLevel);
        if (!keptLevel && hasLevel) {
            removeListAttributesInRangeRemoveLevel(s, paragraph, true);
        } else if (keptLevel && !hasLevel) {
            const Ref<const TQListStyle> style(defaultListStyle(p));
            s.addAttributesRange(*listAttributesAroundRange(s, paragraph, style), paragraph);
        }
        removeParagraphAttributesInRange(s, paragraph);
        s.addAttributesRange(kept, paragraph);
        start = end;
    }
}

struct ChangeKind {
    const QString* key;
    void (*reject)(AttributedString& s, Range range, const Dictionary& kept, const Pass& p);
};

const ChangeKind kChangeKinds[] = {
    {&kPageAttributesChange,
     [](AttributedString& s, Range r, const Dictionary& kept, const Pass&) {
         removePageAttributesInRange(s, r);
         s.addAttributesRange(kept, r);
     }},
    {&kSectionAttributesChange,
     [](AttributedString& s, Range r, const Dictionary& kept, const Pass&) {
         removeSectionAttributesInRange(s, r);
         s.addAttributesRange(kept, r);
     }},
    {&kListAttributesChange,
     [](AttributedString& s, Range r, const Dictionary& kept, const Pass&) {
         removeListAttributesInRangeRemoveLevel(s, r, kept.isEmpty());
         s.addAttributesRange(kept, r);
     }},
    {&kParagraphAttributesChange, &rejectParagraphChange},
    {&kCharacterAttributesChange,
     [](AttributedString& s, Range r, const Dictionary& kept, const Pass&) {
         removeCharacterAttributesInRange(s, r);
         s.addAttributesRange(kept, r);
     }},
};

// Answers whether something was done at i (the walk then looks at i again).
bool acceptOrRejectStep(CopyOnWrite& cow, std::uint64_t i, const Pass& p) {
    const bool accept = p.kind == PassKind::Accept;
    const AttributedString::Attributes attributes = cow.text().attributesAtIndex(i);
    const auto* insertion = attributes->valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
    const auto* deletion = attributes->valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
    if (insertion || deletion) {
        const QString& key = insertion ? kCharacterInsertionKey : kCharacterDeletionKey;
        const auto* record = insertion ? insertion : deletion;
        Range range = rangeOfInsertionDeletionRecordAtOffset(cow.text(), i, key);
        if (range.length == 0) range = Range{i, 1};
        if (accept == (insertion != nullptr)) {
            if (record->isHidden() && isPackedAt(cow.text(), i)) {
                std::int64_t delta = 0;
                const std::uint64_t old = toggle(cow, i, key, p, delta);
                range = Range{i, static_cast<std::uint64_t>(static_cast<std::int64_t>(old) + delta)};
            }
            cow.edit().removeAttributeRange(key, range);
        } else {
            AttributedString& s = cow.edit();
            s.deleteCharactersInRange(range);
            fixRangingAttributesAtPossibleBreakCharacters(s, i, p.mask);
            report(p, range, -static_cast<std::int64_t>(range.length));
        }
        return true;
    }
    for (const ChangeKind& kind : kChangeKinds) {
        const auto* change = attributes->valueForKey<TQAttributesChange>(*kind.key);
        if (!change) continue;
        const Ref<const TQAttributesChange> kept(change);
        const AttributedString& text = cow.text();
        Range range;
        text.attributeAtIndexLongestEffectiveRangeInRange(*kind.key, i, &range, Range{i, text.length() - i});
        AttributedString& s = cow.edit();
        if (!accept) kind.reject(s, range, *kept->originalAttributes(), p);
        s.removeAttributeRange(*kind.key, range);
        return true;
    }
    return false;
}

// ---- Nested texts

// The model length of an autotitle showing the title in the flow's regular format.
std::uint64_t autotitleModelLength(const TQAutotitle& autotitle, const AttributedString& title,
                                   const TQAutotitleFormat* format) {
    if (const auto& predict = TQAutotitleModelLengthPredictorHook().get()) return predict(title, format);
    static std::atomic_flag logged;
    if (!logged.test_and_set()) TQLog_imp(1, QStringLiteral("track changes pass - no autotitle length predictor"));
    return autotitle.modelStringLength();
}

// Replaces the run by the element's new model string; answers where the walk goes on.
std::uint64_t replaceRun(CopyOnWrite& cow, Range run, const Ref<AttributedString>& modelString) {
    cow.edit().replaceCharactersInRangeWithAttributedString(run, *modelString);
    return run.location + std::max<std::uint64_t>(modelString->length(), 1);
}

std::uint64_t nestedStep(CopyOnWrite& cow, std::uint64_t i, const Pass& p) {
    const bool filter = p.kind == PassKind::Filter;
    Range run;
    const AttributedString::Attributes attributes = cow.text().attributesAtIndex(i, &run);
    const std::uint64_t afterRun = std::max(run.end(), i + 1);

    if (const Ref<const TQTable> table(attributes->valueForKey<TQTable>(kInlineTableKey)); table) {
        Ref<TQTable> copy;
        for (std::size_t index = 0; index < table->cells().size(); ++index) {
            const Ref<const TQTableCell>& cell = table->cells()[index];
            if (!cell) continue;
            const Ref<const AttributedString> changed =
                changedText(cell->contents(), p.nested(kTQParagraphBreakMask, p.part, p.cellBase(i, index), p.client));
            if (!changed) continue;
            if (!copy) {
                copy = table->copy();
                cow.edit().addAttributeValueRange(kInlineTableKey, copy, Range{i, 1});
            }
            copy->cells()[index]->willChangeContents()->setAttributedString(*changed);
        }
        return i + 1;
    }
    if (const Ref<const TQNote> note(attributes->valueForKey<TQNote>(kInlineNoteKey)); note) {
        const Ref<const AttributedString> changed =
            changedText(note->text(), p.nested(kTQParagraphBreakMask, TQDocumentPart::documentPartWithNote(note),
                                               TQTextLocationMakePlain(0), p.client));
        if (changed)
            cow.edit().addAttributeValueRange(
                kInlineNoteKey, TQNote::noteWithTextStream(*changed, Ref<TQNoteStream>(note->stream())), Range{i, 1});
        return i + 1;
    }
    if (p.options.digInAutotitles)
        if (const Ref<const TQAutotitle> autotitle(attributes->valueForKey<TQAutotitle>(kInlineAutotitleKey));
            autotitle) {
            const Range extent = getAutotitleRangeAtOffset(cow.text(), i);
            const TQAutotitleSetup* setup = p.options.autotitleSetup;
            const Ref<const TQAutotitleFlow> flow =
                setup ? setup->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
            const Ref<const TQAutotitleFormat> format = flow ? flow->regularFormat() : nullptr;
            const bool shown = format && format->containsTitleElement();
            const Ref<const AttributedString> changed = changedText(
                autotitle->attributedTitle(), p.nested(0, p.part, p.inlineBase(TQInlineLocationType::Autotitle, i),
                                                       filter && !shown ? nullptr : p.client));
            if (!changed) return std::max(extent.end(), i + 1);
            const auto title = makeRef<AttributedString>(*changed);
            const auto replaced = autotitle->autotitleByReplacingAttributedTitleModelStringLength(
                title, autotitleModelLength(*autotitle, *title, format.get()));
            return replaceRun(cow, extent, replaced->modelString(*cow.text().attributesAtIndex(extent.location)));
        }
    if (const Ref<const TQExternalCitation> citation(
            attributes->valueForKey<TQExternalCitation>(kInlineExternalCitationKey));
        citation) {
        const Range extent = getCitationRangeAtOffset(cow.text(), i);
        const std::optional<TQTextLocation> base = p.inlineBase(TQInlineLocationType::Citation, extent.location);
        const bool final = citation->renderAsFinal();
        const Ref<const AttributedString> temp =
            changedText(citation->tempCitation(), p.nested(0, p.part, base, final ? nullptr : p.client));
        const Ref<const AttributedString> finalText =
            changedText(citation->finalCitation(), p.nested(0, p.part, base, final ? p.client : nullptr));
        if (!temp && !finalText) return std::max(extent.end(), i + 1);
        const auto replaced = citation->citationBySettingTempCitationFinalCitation(
            temp ? temp : citation->tempCitation(), finalText ? finalText : citation->finalCitation());
        return replaceRun(cow, extent, replaced->modelString(*cow.text().attributesAtIndex(extent.location)));
    }
    if (const Ref<const TQHyperlink> hyperlink(attributes->valueForKey<TQHyperlink>(kHyperlinkKey)); hyperlink) {
        const Range extent = getHyperlinkRangeAtOffset(cow.text(), i);
        const Ref<const AttributedString> changed =
            changedText(hyperlink->displayText(),
                        p.nested(0, p.part, p.inlineBase(TQInlineLocationType::Hyperlink, extent.location), p.client));
        if (!changed) return std::max(extent.end(), i + 1);
        const auto replaced = hyperlink->hyperlinkBySettingDisplayText(*changed);
        return replaceRun(cow, extent, replaced->modelString(*cow.text().attributesAtIndex(extent.location)));
    }
    if (const Object* element = attributes->rawObjectForKey(kInlineElementObjectKey)) {
        const auto* box = dynamic_cast<const TQTextBox*>(element);
        if (!box) return filter ? afterRun : i + 1;
        const Ref<const TQTextBox> kept(box);
        const Ref<const AttributedString> changed =
            changedText(kept->text(), p.nested(kTQParagraphBreakMask, p.part,
                                               p.inlineBase(TQInlineLocationType::TextBox, i), p.client));
        if (changed)
            cow.edit().addAttributeValueRange(kInlineElementObjectKey, kept->textBoxByReplacingText(*changed),
                                              Range{i, 1});
        return i + 1;
    }
    return afterRun;
}

// Header and footer texts, page range by page range, without reports.
void passHooters(CopyOnWrite& cow, const Pass& p) {
    for (std::uint64_t i = 0; i < cow.text().length();) {
        const std::uint64_t end = std::max(findPageRangeEnd(cow.text(), i), i + 1);
        const AttributedString::Attributes attributes = cow.text().attributesAtIndex(i);
        auto changedTexts = Dictionary::make();
        for (const QString& key : allHooterTextOverrideKeys()) {
            const Ref<const AttributedString> text(attributes->valueForKey<AttributedString>(key));
            if (const Ref<const AttributedString> changed =
                    changedText(text, p.nested(0, nullptr, std::nullopt, nullptr)))
                changedTexts->setObjectForKey(changed, key);
        }
        if (!changedTexts->isEmpty()) cow.edit().addAttributesRange(*changedTexts, Range{i, end - i});
        i = end;
    }
}

// The text boxes among the floating elements of each page-style range.
void passFloatingTextBoxes(CopyOnWrite& cow, const Pass& p) {
    for (std::uint64_t i = 0; i < cow.text().length();) {
        const Range pageRange = extendRangeToPageStyleRangeBounderies(cow.text(), Range{i, 0});
        const std::uint64_t end = std::max(pageRange.end(), i + 1);
        const Ref<const TQFloatingElementsContainer> container(
            cow.text()
                .attributesAtIndex(pageRange.location)
                ->valueForKey<TQFloatingElementsContainer>(kFloatingElementsKey));
        if (container) {
            TQFloatingElementArray elements = container->allElements();
            bool changedAny = false;
            for (Ref<const TQFloatingElement>& element : elements) {
                const auto* box = element ? dynamic_cast<const TQTextBox*>(element->graphicObject().get()) : nullptr;
                if (!box) continue;
                const Ref<const TQDocumentPart> part = TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(
                    pageRange.location, element->identification());
                const Ref<const AttributedString> changed =
                    changedText(box->text(), p.nested(kTQParagraphBreakMask, part,
                                                      TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, 0,
                                                                                       TQTextLocationMakePlain(0)),
                                                      p.client));
                if (!changed) continue;
                element = element->floatingElementByReplacingGraphicObject(box->textBoxByReplacingText(*changed));
                changedAny = true;
            }
            if (changedAny)
                cow.edit().addAttributeValueRange(kFloatingElementsKey,
                                                  TQFloatingElementsContainer::withAllElements(elements),
                                                  Range{pageRange.location, end - pageRange.location});
        }
        i = end;
    }
}

Ref<const AttributedString> runPass(const Ref<const AttributedString>& s, const Pass& p) {
    if (p.depth > kMaxNestingDepth) {
        TQLog_imp(1, QStringLiteral("track changes pass: texts nested deeper than %1 left as they are"),
                  kMaxNestingDepth);
        return s;
    }
    CopyOnWrite cow(s);
    for (std::uint64_t i = 0; i < cow.text().length();) {
        if (p.kind == PassKind::Filter) {
            if (const std::optional<std::uint64_t> next = filterStep(cow, i, p)) {
                i = *next;
                continue;
            }
        } else if (acceptOrRejectStep(cow, i, p)) {
            continue;
        }
        i = nestedStep(cow, i, p);
    }
    if (p.options.digInHooters) passHooters(cow, p);
    if (p.options.digInFloatingTextBoxes) passFloatingTextBoxes(cow, p);
    return cow.result();
}

}  // namespace

Ref<const AttributedString> attributedStringByAdjustingToTrackChangesDisplayMode(
    const Ref<const AttributedString>& s, const TQTrackChangesDisplayMode& displayMode,
    TQElementLengthChangeNotificationClient* lengthNotificationClient, TQTextLocation baseTextLocation,
    std::uint32_t possibleBreakCharacters, const Ref<const TQDocumentPart>& documentPart,
    const TQTrackChangesDigOptions& options) {
    Pass p;
    p.kind = PassKind::Filter;
    p.mode = &displayMode;
    p.client = lengthNotificationClient;
    p.mask = possibleBreakCharacters;
    p.part = documentPart;
    p.base = baseTextLocation;
    p.options = options;
    return runPass(s, p);
}

Ref<const AttributedString> attributedStringByAcceptingOrRejectingAllRevisions(
    const Ref<const AttributedString>& s, bool accept, std::uint32_t possibleBreakCharacters,
    const TQDocumentTextRange* baseDocumentTextRange, TQElementLengthChangeNotificationClient* lengthNotificationClient,
    const TQStyleSet* styleSet, const TQTrackChangesDigOptions& options) {
    Pass p;
    p.kind = accept ? PassKind::Accept : PassKind::Reject;
    p.client = lengthNotificationClient;
    p.styleSet = styleSet;
    p.mask = possibleBreakCharacters;
    if (baseDocumentTextRange) {
        p.part = baseDocumentTextRange->documentPart();
        p.base = baseDocumentTextRange->location();
    }
    p.options = options;
    return runPass(s, p);
}

}  // namespace kavrit
