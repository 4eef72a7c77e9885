// Replacing a match where it lies, rebuilding the inline element whose text holds it.

#include "find/TQReplaceAtLocation.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQFlattening.h"
#include "model/strings/TQRangingAttributes.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQString.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

// Replaces one match in the text where it was found and reports how much that text grew or shrank.
// replaceCharactersInLocation picks a path by the kind of inline element at the location; each
// path ends in replaceInText, which compiles the replacement and puts it in. Text inside an
// element is changed in a copy, from which a new element is built and set in place of the old one
// in the enclosing string. The tracking mode is chosen once per replacement and may be dropped for
// a single element. Match ranges count from the start of the searched text, not of the string
// around it.
enum class Tracking { None, Attributes, Text };

// Without an author nothing is tracked. When the replacement is just the found text, only the
// attribute changes are recorded; anything else is recorded as a deletion and an insertion.
Tracking trackingFor(const TQReplacement& r) {
    if (!r.changeAuthor) return Tracking::None;
    return r.replaceRegex->isReplaceFoundAlone() ? Tracking::Attributes : Tracking::Text;
}

// An inline element the change author inserted is changed in place, untracked.
Tracking trackingForElement(Tracking tracking, const Dictionary& elementAttributes, const TQReplacement& r) {
    if (tracking == Tracking::None) return tracking;
    // The insertion mark is looked up on the element's own run in the enclosing string, not inside
    // its text. A mark by another author leaves the tracking mode as it was.
    const auto* insertion = elementAttributes.valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
    if (insertion && insertion->type() == TQCharacterInsertion && insertion->author() == r.changeAuthor)
        return Tracking::None;
    return tracking;
}

Ref<AttributedString> compile(const AttributedString& original, const TQRegexRanges& backreferences,
                              const TQReplacement& r, Tracking tracking) {
    // The author goes along only when attribute changes are what is tracked. In Text mode the
    // whole replacement is recorded as an insertion, so its attributes are applied without an
    // author.
    const Ref<const TQChangeAuthor> author = tracking == Tracking::Attributes ? r.changeAuthor : nullptr;
    // Stays empty when there are no attributes to apply. The lambda refers to locals and
    // parameters of this function, so it must not be kept beyond the call.
    TQRegexReplaceAttributesApplier apply;
    if (r.replaceAttributes && !r.replaceAttributes->isEmpty())
        apply = [&](AttributedString& text) {
            applyReplaceAttributes(text, *r.replaceAttributes, r.autotitleSetup, author, r.timeStamp);
        };
    return r.replaceRegex->compileReplacmentWithOriginalString(original, backreferences, apply);
}

// Replaces the match in one mutable text; the change of its length.
std::int64_t replaceInText(const Ref<AttributedString>& text, const TQRegexRanges& backreferences,
                           const TQReplacement& r, Tracking tracking) {
    const Range match = backreferences[0];
    // Compiled before the text is touched, because the backreference ranges hold for the unchanged
    // text.
    const Ref<AttributedString> replacement = compile(*text, backreferences, r, tracking);
    if (tracking == Tracking::Text)
        return trackChangesReplaceCharactersInRange(text, match, *replacement, r.changeAuthor, r.hideDeletions,
                                                    r.autotitleSetup);
    text->replaceCharactersInRangeWithAttributedString(match, *replacement);
    // Both lengths are unsigned, so they are cast before subtracting: a match of 5 replaced by 2
    // characters gives -3, not a huge number. The tracked branch measures the text instead, since
    // deleted characters may stay in it.
    return static_cast<std::int64_t>(replacement->length()) - static_cast<std::int64_t>(match.length);
}

// The string that holds the element's character: the receiver, or the editable cell's contents.
Ref<AttributedString> enclosingString(const Ref<AttributedString>& receiver, TQTextLocation elementLocation,
                                      TQReplaceState& state) {
    if (!elementLocation.inTableCell) return receiver;
    return mutableAttributedStringEnclosingTextLocation(receiver, elementLocation, &state.tableCache);
}

// The counterpart of enclosingString: the offset is valid only in the string which that function
// returns for the same location.
std::uint64_t enclosingOffset(TQTextLocation l) {
    return l.inTableCell ? l.locationInTableCell.offsetInsideCell : l.rootOffset;
}

// Citation, hyperlink and text box: the element's text changed, the element rebuilt and its run
// in the enclosing string replaced.
template <class Element, class Rebuild, class RunRange>
std::int64_t replaceInElement(const Ref<AttributedString>& receiver, TQTextLocation location,
                              const TQRegexRanges& backreferences, const TQReplacement& r, Tracking tracking,
                              TQReplaceState& state, const Ref<const Element>& element,
                              const Ref<const AttributedString>& elementText, Rebuild rebuild, RunRange runRange) {
    // A missing element or text leaves the receiver untouched and reports no change.
    if (!element || !elementText) return 0;
    // The location points into the element's text. One step out gives the place of the element
    // itself, which may be in the receiver or in a table cell.
    const TQTextLocation elementLocation = TQTextLocationStepOutOfInline(location);
    const Ref<AttributedString> host = enclosingString(receiver, elementLocation, state);
    const std::uint64_t offset = enclosingOffset(elementLocation);
    // Read before the run is replaced and used again for the new run, so the rebuilt element keeps
    // the attributes of the old one.
    const Ref<const Dictionary> attributes = host->attributesAtIndex(offset);
    tracking = trackingForElement(tracking, *attributes, r);
    // The edit is made in a copy, and the old element keeps its text. The match ranges apply to
    // this copy, while offset applies to host.
    auto changed = makeRef<AttributedString>(*elementText);
    const std::int64_t delta = replaceInText(changed, backreferences, r, tracking);
    const Ref<const Element> rebuilt = rebuild(*element, *changed);
    host->replaceCharactersInRangeWithAttributedString(runRange(*host, offset), *rebuilt->modelString(*attributes));
    // This is the change in the element's own text, not in host. A text box takes one character in
    // host however long its text becomes, yet the result can be +2.
    return delta;
}

// Autotitles inside cells are never searched: the receiver holds the autotitle's run.
std::int64_t replaceInAutotitle(const Ref<AttributedString>& receiver, TQTextLocation location,
                                const TQRegexRanges& backreferences, const TQReplacement& r, Tracking tracking) {
    const Ref<const TQAutotitle> autotitle = autotitleAtTextLocation(*receiver, location);
    // Returning here leaves the text as it is, with a change of 0. Past this point rootOffset can
    // be used directly as an index into the receiver.
    if (!autotitle || !autotitle->attributedTitle() || location.inTableCell) return 0;
    const std::uint64_t offset = location.rootOffset;
    const Ref<const Dictionary> attributes = receiver->attributesAtIndex(offset);
    tracking = trackingForElement(tracking, *attributes, r);
    auto title = makeRef<AttributedString>(*autotitle->attributedTitle());
    const std::int64_t delta = replaceInText(title, backreferences, r, tracking);
    // Stays null when there is no setup or no flow for the title's stream; the length calculation
    // below then works without a format.
    const TQAutotitleFormat* format = nullptr;
    if (r.autotitleSetup)
        if (const Ref<const TQAutotitleFlow> flow =
                static_cast<const TQAutotitleSetup*>(r.autotitleSetup)->autotitleFlowForSpec(autotitle->streamSpec()))
            format = flow->regularFormat().get();
    // The length of the title's model string is worked out again from the edited title, with the
    // former length as an input, because the run in the receiver has to fit the new title.
    const std::uint64_t length = TQAutotitleCalculateStringModelLength(*title, format, autotitle->modelStringLength());
    const Ref<const TQAutotitle> rebuilt =
        autotitle->autotitleByReplacingAttributedTitleModelStringLength(title, length);
    // Refreshes the target's entry from the rebuilt autotitle, so that the map does not go on
    // describing the old title. Nothing is recorded without a map, a target ID or installed
    // services.
    if (r.xrefTargets && !rebuilt->xRefTargetID().isEmpty())
        if (const TQXRefServices* services = TQXRefServices::installed())
            (*r.xrefTargets)[rebuilt->xRefTargetID()] = services->kimboaInfoWithAutotitle(*rebuilt);
    const Range run = getAutotitleRangeAtOffset(*receiver, offset);
    // The offset may lie in the middle of the run, so the attributes come from its first
    // character. They are read before the replacement takes place.
    receiver->replaceCharactersInRangeWithAttributedString(
        run, *rebuilt->modelString(*receiver->attributesAtIndex(run.location)));
    return delta;
}

std::int64_t replaceInAnnotation(const Ref<AttributedString>& receiver, TQTextLocation location,
                                 const TQRegexRanges& backreferences, const TQReplacement& r, TQReplaceState& state) {
    // The reference is taken within the same expression that fetches the inline, before the
    // temporary is released. An inline of another class gives null and ends in the return below.
    const auto annotation =
        Ref<const TQAnnotation>(dynamic_cast<const TQAnnotation*>(inlineAtTextLocation(*receiver, location).get()));
    if (!annotation) return 0;
    auto content = makeRef<AttributedString>(*annotation->content());
    const Range whole = MakeRange(0, content->length());
    // The annotation style is on the content only while the replacement is made. It is taken off
    // again before the content goes back into the annotation.
    content->addAttributeValueRange(kCharacterStyleKey, TQCharacterStyle::annotationCharacterStyle(), whole);
    // Edits in annotations are not tracked, whatever the replacement's author.
    const std::int64_t delta = replaceInText(content, backreferences, r, Tracking::None);
    // The range is built anew because the replacement may have changed the length; the earlier one
    // could miss the end or run past it.
    content->removeAttributeRange(kCharacterStyleKey, MakeRange(0, content->length()));
    const TQTextLocationRange textRange = rangeOfTextInlineAtLocation(receiver, location);
    const TQTextLocation anchor = textRange.location;
    const Ref<AttributedString> host = enclosingString(receiver, anchor, state);
    annotationBottleneckWithAnnotationOperationRange(*host, annotation->annotationBySettingContent(*content), 2,
                                                     MakeRange(enclosingOffset(anchor), textRange.length));
    return delta;
}

std::int64_t replaceInPlainText(const Ref<AttributedString>& receiver, TQTextLocation location,
                                const TQRegexRanges& backreferences, const TQReplacement& r, Tracking tracking,
                                TQReplaceState& state) {
    const Range match = backreferences[0];
    if (location.inTableCell) {
        // A cell's contents are edited directly, with no element to rebuild. The repair of ranging
        // attributes further down is for text in the receiver.
        const Ref<AttributedString> contents = enclosingString(receiver, location, state);
        return replaceInText(contents, backreferences, r, tracking);
    }
    // Has to run before the replacement, since the matched breaks may be gone afterwards.
    const std::uint16_t breaks = scanForBreaksInRange(*receiver, match);
    const std::int64_t delta = replaceInText(receiver, backreferences, r, tracking);
    if (breaks && r.replaceRegex->canDisturbRangingAttributes()) {
        // The repaired range covers what now stands in place of the match: a match of 4 with a
        // change of -3 leaves 1 character. The length is held at 0 or more before the cast to
        // unsigned, where a negative value would turn into a huge one.
        const auto length = static_cast<std::int64_t>(match.length) + delta;
        fixRangingAttributesInRangeDoPagesAndSections(
            *receiver, MakeRange(match.location, static_cast<std::uint64_t>(std::max<std::int64_t>(length, 0))),
            r.patchPagesAndSections);
    }
    return delta;
}

}  // namespace

std::int64_t replaceCharactersInLocation(const Ref<AttributedString>& receiver, TQTextLocation location,
                                         const TQRegexRanges& backreferences, const TQReplacement& replacement,
                                         TQReplaceState& state) {
    // The ranges must hold at least the whole match at index 0, as it is read here without a size
    // check.
    if (!replacement.replaceRegex || backreferences[0].isNotFound()) return 0;
    const Tracking tracking = trackingFor(replacement);
    switch (location.inlineLocationType) {
    case TQInlineLocationType::Citation: {
        const Ref<const TQExternalCitation> citation = citationAtTextLocation(*receiver, location);
        // The rendered string is fetched behind a null test because arguments are evaluated before
        // replaceInElement makes its own check.
        return replaceInElement(
            receiver, location, backreferences, replacement, tracking, state, citation,
            citation ? citation->renderedString() : nullptr,
            [](const TQExternalCitation& c, const AttributedString& text) {
                return c.citationBySettingNewRenderedString(makeRef<AttributedString>(text));
            },
            getCitationRangeAtOffset);
    }
    case TQInlineLocationType::Hyperlink: {
        const Ref<const TQHyperlink> hyperlink = hyperlinkAtTextLocation(*receiver, location);
        return replaceInElement(
            receiver, location, backreferences, replacement, tracking, state, hyperlink,
            hyperlink ? hyperlink->renderedString() : nullptr,
            [](const TQHyperlink& h, const AttributedString& text) { return h.hyperlinkBySettingRenderedString(text); },
            getHyperlinkRangeAtOffset);
    }
    case TQInlineLocationType::TextBox: {
        const Ref<const TQTextBox> box = textBoxAtTextLocation(*receiver, location);
        // The run of a text box is the single character at the offset, so no range lookup is
        // needed as for citations and hyperlinks.
        return replaceInElement(
            receiver, location, backreferences, replacement, tracking, state, box, box ? box->text() : nullptr,
            [](const TQTextBox& b, const AttributedString& text) { return b.textBoxByReplacingText(text); },
            [](const AttributedString&, std::uint64_t offset) { return MakeRange(offset, 1); });
    }
    case TQInlineLocationType::Autotitle:
        return replaceInAutotitle(receiver, location, backreferences, replacement, tracking);
    case TQInlineLocationType::Annotation:
        return replaceInAnnotation(receiver, location, backreferences, replacement, state);
    default: return replaceInPlainText(receiver, location, backreferences, replacement, tracking, state);
    }
}

std::int64_t trackChangesReplaceCharactersInRange(const Ref<AttributedString>& s, Range range,
                                                  const AttributedString& replacement,
                                                  const Ref<const TQChangeAuthor>& changeAuthor, bool hideDeletions,
                                                  const TQAutotitleSetup* autotitleSetup) {
    const std::uint64_t before = s->length();
    // The model works on s itself, so the removal and the insertion below both show up in the
    // caller's text.
    const Ref<TQString> model = TQString::byWrappingMutableAttributedString(s, false);
    // Removal may leave characters in place, marked as deleted. The returned range tells where
    // they end, and the new text goes there; the end of the original range could be wrong once
    // characters are gone.
    const Range remaining = model->removeCharactersInRange(
        range, {.changeAuthor = changeAuthor, .hideDeletions = hideDeletions, .isReplace = true});
    model->insertAttributedCharactersOffset(replacement, remaining.end(),
                                            {.respectRangingAttributes = true,
                                             .changeAuthor = changeAuthor,
                                             .isReplace = true,
                                             .autotitleSetup = autotitleSetup});
    // The wrapper lets go of the string before its final length is read and control goes back to
    // the caller.
    model->detachMutableAttributedString();
    // Measured rather than computed: if 3 deleted characters stay and 5 are inserted the change is
    // 5, and if the 3 are really removed it is 2.
    return static_cast<std::int64_t>(s->length()) - static_cast<std::int64_t>(before);
}

// The steps depend on their order: old overrides go first, then plain attributes are set, then the
// marker, and the fonts last.
void applyReplaceAttributes(AttributedString& text, const Dictionary& replaceAttributes,
                            const TQAutotitleSetup* autotitleSetup, const Ref<const TQChangeAuthor>& changeAuthor,
                            double timeStamp) {
    const Range whole = MakeRange(0, text.length());
    const TQDeepApplyOptions options{
        .autotitleFlow = autotitleSetup, .changeAuthor = changeAuthor, .timeStamp = timeStamp};
    // Treats a missing key and a stored null object alike, so the callers below test one pointer.
    const auto given = [&](const QString& key) -> ObjectRef {
        ObjectRef value = replaceAttributes.objectForKey(key);
        return value && !isNull(value) ? value : nullptr;
    };
    const ObjectRef style = given(kCharacterStyleKey);
    const ObjectRef variation = given(kCharacterStyleVariationKey);
    // A new style or variation starts from text without overrides. Done after the loop, this could
    // strip attributes the loop had just set.
    if (style || variation) deepRemoveCharacterOverrides(text, options);
    for (const auto& [key, value] : replaceAttributes) {
        // The marker and the fonts have rules of their own below, so the general path leaves them
        // out.
        if (key == kMarkerKey || !value || isNull(value) || dynamic_cast<const TQCharacterFont*>(value.get())) continue;
        deepApplyAttribute(text, key, value, whole, false, options);
    }
    if (const ObjectRef marker = given(kMarkerKey)) {
        const auto* type = dynamic_cast<const TQMarkerType*>(marker.get());
        // A marker type of value 0 means no marker: the attribute is removed instead of being
        // stored with that value.
        if (type && type->value() == 0)
            deepRemoveAttributes(text, {kMarkerKey}, whole, false, options);
        else
            deepApplyAttribute(text, kMarkerKey, marker, whole, false, options);
    }
    for (const QString& key : {kCharacterMainFontKey, kCharacterSecondaryFontKey}) {
        const auto* font = replaceAttributes.valueForKey<TQCharacterFont>(key);
        // A null font is skipped, which leaves the text's present font under that key alone.
        if (font && !font->isNullFont())
            deepApplyCharacterFont(text, Ref<const TQCharacterFont>(font), key, whole, true, options);
    }
}

}  // namespace kavrit
