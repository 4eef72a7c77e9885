/*
 * Applies paragraph attributes and styles to the selected paragraphs and reads what the palette
 * and ruler show from the selection start. Setting an attribute and choosing a style both end in
 * applyAttributeAtSelection, which brackets the text change for undo and then brings the owner up
 * to date; pasting replaces the attributes on a path of its own. Saving and creating styles take
 * the attributes at the selection start and leave the common steps to the base class, with
 * callbacks for the paragraph-specific ones.
 */
#include "editing/TQParagraphEditorImp.h"

#include "editing/TQPasteboard.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQTextMetricsServices.h"

#include "model/styles/TQCharacterStyle.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"

namespace kavrit {

namespace {

constexpr double kBlockerAverageTextHeight = 12.0;

}  // namespace

bool TQParagraphEditorImp::isUsingIgnoredStyle() {
    // Identity decides, not equality: a different style object with the same attributes is not the
    // ignored style. Without an ignored style the answer is false, even for text that has no
    // paragraph style.
    return ignoredStyle_ && attributesAtSelectionStart()->rawObjectForKey(xml_paragraph_style) == ignoredStyle_.get();
}

AttributedString::Attributes TQParagraphEditorImp::paragraphAttributes() {
    if (isBlocker() || isUsingIgnoredStyle()) return nullptr;
    return attributesAtSelectionStart();
}

void TQParagraphEditorImp::applyAttributeAtSelection(const QString& key, const ObjectRef& value, bool smart) {
    if (isBlocker()) return;
    TQString* string = stringModel(true);
    if (!string) return;
    const Range range = paragraphRange(*string);
    if (range.location == kNotFound) return;
    // All early returns stand before this call, so a change that was announced is also closed by
    // didMakeChange. Both get continuous_, which lets the steps of one drag share an undo step.
    willMakeChange(continuous_);
    string->applyParagraphAttribute(key, value, range, owner()->autotitleSetupForEditor(*this), true, smart,
                                    owner()->changeAuthorForEditor(*this));
    didMakeChange(continuous_);
    // A caret has no selected text to carry the new style, so the owner's null style is brought
    // into step. Its dictionary is also what getAverageTextHeight measures for an empty paragraph.
    if (selection().length == 0 && key == xml_paragraph_style) owner()->synchNullStyleForAttributesEditor(*this);
    owner()->adjustStatusForAttributeEditor(*this);
    owner()->scrollToSelectionForAttributesEditor(*this);
    owner()->clearTypingSequanceForAttributesEditor(*this);
}

void TQParagraphEditorImp::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) {
    if (isBlocker() || (key != xml_direction && isUsingIgnoredStyle())) return;
    applyAttributeAtSelection(key, value, false);
}

void TQParagraphEditorImp::setCurrentParagraphStyle(const TQParagraphStyle* style,
                                                    bool smartCharacterStyleApplication) {
    // Without an ignored style there is nothing that null could stand for, and the call does
    // nothing. The refusal in setCurrentParagraphAttribute is not applied here, so a paragraph in
    // the ignored style can still be given another style.
    const ObjectRef value = style ? ObjectRef(style) : ObjectRef(ignoredStyle_);
    if (!value) return;
    applyAttributeAtSelection(xml_paragraph_style, value, smartCharacterStyleApplication);
}

TQSelectedStyles TQParagraphEditorImp::getSelectedParagraphStyles() {
    if (isBlocker() || blockStyles_) return {};
    // The first callback collects the styles over a range of the string, the second reads the
    // style from a single dictionary; both report overrides of the style.
    TQSelectedStyles selected = selectedStyles(
        *attributesAtSelectionStart(),
        [](const TQString& string, Range range, std::vector<ObjectRef>& overridden) {
            return string.collectParagraphStylesInRange(range, overridden);
        },
        [](const Dictionary& d, bool& overridden) { return getParagraphStyle(d, overridden); });
    // The styles list shows the ignored style as the null entry, whose label comes from
    // nullParagraphStyleName.
    showIgnoredStyleAsNull(selected, ignoredStyle_.get());
    return selected;
}

TQStyleArray TQParagraphEditorImp::getPrivateParagraphStyles() {
    if (isBlocker() || blockStyles_) return {};
    return privateStyles(ignoredStyle_.get());
}

double TQParagraphEditorImp::getAverageTextHeight() {
    if (isBlocker()) return kBlockerAverageTextHeight;
    const TQString* string = stringModel(false);
    const Range range = selection();
    if (!string || range.location == kNotFound) return 0;
    const Range paragraph = string->getParagraphRangeAtOffset(range.location);
    // Only an empty paragraph goes on to the measuring below, since it has no text whose height
    // could be averaged.
    if (paragraph.length > 0) return string->avarageTextHeightInRange(paragraph);
    const TQTextRunMetricsProvider& measure = TQTextRunMetricsProviderHook().get();
    if (!measure) return 0;
    const TQTextRunMetrics metrics = measure(owner()->nullStyleMutableDictionaryForAttributesEditor(*this), 1.0);
    // An ascent of 9, a descent of 3 and a leading of 1 give a height of 13.
    return metrics.ascent + metrics.descent + metrics.leading;
}

void TQParagraphEditorImp::copyRelevantAttributesToPasteboard(TQPasteboard& pasteboard, const QString&) {
    if (isBlocker()) return;
    // The extraction leaves out the character attributes of the selection start, so pasting
    // changes paragraph formatting only.
    copyAttributesToPasteboard(*dictionaryByExtractingParagraphAttributes(*attributesAtSelectionStart()),
                               TQAttributesFamily::Paragraph, pasteboard);
}

bool TQParagraphEditorImp::tryToPasteRelevantAttributesFromPasteboard(const TQPasteboard& pasteboard, const QString&) {
    if (isBlocker()) return false;
    const Ref<const Dictionary> pasted = attributesFromPasteboard(pasteboard, TQAttributesFamily::Paragraph);
    // The string is asked for only when the pasteboard holds paragraph attributes. False tells the
    // caller that nothing was changed.
    TQString* string = pasted ? stringModel(true) : nullptr;
    if (!string) return false;
    const Range range = paragraphRange(*string);
    if (range.location == kNotFound) return false;
    string->replaceParagraphAttributes(*pasted, range, owner()->autotitleSetupForEditor(*this), false, true,
                                       owner()->changeAuthorForEditor(*this));
    owner()->scrollToSelectionForAttributesEditor(*this);
    owner()->clearTypingSequanceForAttributesEditor(*this);
    return true;
}

void TQParagraphEditorImp::setSelectedTab(std::uint64_t tab) {
    // Choosing the selected tab again returns early and spares the owner a status update.
    if (isBlocker() || tab == selectedTab_) return;
    selectedTab_ = tab;
    owner()->adjustStatusForAttributeEditor(*this);
}

AttributedString::Attributes TQParagraphEditorImp::attributesToSave() {
    AttributedString::Attributes attributes = attributesAtSelectionStart();
    // Null here means that the text follows its style exactly, so there is nothing to save into
    // it.
    return hasParagraphStyleOverrides(*attributes) ? attributes : nullptr;
}

QString TQParagraphEditorImp::getSaveParagraphStyleChangesStyleName() {
    if (!canEditParagraphStyles()) return {};
    const AttributedString::Attributes attributes = attributesToSave();
    const auto* style = attributes ? attributes->valueForKey<TQParagraphStyle>(xml_paragraph_style) : nullptr;
    // The name is empty when editing is refused, when nothing is overridden and when the text has
    // no paragraph style.
    return style ? style->name() : QString();
}

void TQParagraphEditorImp::saveParagraphStyleChanges() {
    if (!canEditParagraphStyles()) return;
    const AttributedString::Attributes attributes = attributesToSave();
    // The style is null whenever the attributes are, so writeOverrides, which dereferences them,
    // relies on being called only with a style. It captures the local variable by reference and
    // must not be kept after this function returns.
    saveStyle(
        {.attributes = attributes,
         .style = attributes ? attributes->valueForKey<TQParagraphStyle>(xml_paragraph_style) : nullptr,
         .noStyleMessage = QStringLiteral("saveParagraphStyleChanges: no paragraph style in text!"),
         .writeOverrides =
             [&](TQStyle& style) { static_cast<TQParagraphStyle&>(style).applyOverridesFromDictionary(*attributes); },
         .followUp = [&] { owner()->scrollToSelectionForAttributesEditor(*this); }});
}

Ref<TQStyle> TQParagraphEditorImp::createNewParagraphStyle() {
    if (!canEditParagraphStyles()) return nullptr;
    const AttributedString::Attributes attributes = attributesAtSelectionStart();
    const auto* base = attributes->valueForKey<TQParagraphStyle>(xml_paragraph_style);
    if (!base) return nullptr;
    // The first callback shapes the new style before it is used, the second applies it at the
    // selection through the same path as a style chosen by hand.
    return createStyle(
        *base,
        [&](TQStyle& style) {
            auto& paragraph = static_cast<TQParagraphStyle&>(style);
            // The shortcut stays with the base style, so that one shortcut does not stand for two
            // styles.
            paragraph.setShortcut({});
            paragraph.applyOverridesFromDictionary(*attributes);
            const ObjectRef associated = paragraph.attributeForKey(xml_x_associated_character_style);
            const auto* optional = dynamic_cast<const TQOptional*>(associated.get());
            const Object* characterStyle = attributes->rawObjectForKey(kCharacterStyleKey);
            // A new style follows the text only if it already has an associated character style.
            // If the association is A and the text starts in character style B, it becomes B; an
            // empty association stays empty, and text without a character style leaves A in place.
            if (optional && optional->object() && characterStyle)
                paragraph.setAttributeForKey(TQOptional::optionalWithObjectOrNil(ObjectRef(characterStyle)),
                                             xml_x_associated_character_style);
        },
        [&](const TQStyle& style) { setCurrentParagraphStyle(static_cast<const TQParagraphStyle*>(&style), true); });
}

}  // namespace kavrit
