// Which inline element editor a graphic element opens in: the wrappable one while the element
// wraps the text of its line (a wrap-around type other than 0), else the ordinary one. Opening the
// element at the caret, re-opening it after its wrap changed and the document's popover all go
// through inlineElementRangeForItsWrap.

#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQGraphicObject.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

Ref<const TQDocumentTextRange> TQMultipartEditor::inlineElementRange(const TQDocumentTextRange& element,
                                                                     bool wrappable) {
    const Ref<const TQDocumentTextRange> character = TQTextLocationIsInlineLocation(element.location())
                                                         ? element.locationBySteppingOutOfInline()
                                                         : Ref<const TQDocumentTextRange>(&element);
    return character->locationBySettingRangeLength(0)->locationByMakingInline(
        wrappable ? TQInlineLocationType::WrappableInline : TQInlineLocationType::InlineElement);
}

Ref<const TQDocumentTextRange>
TQMultipartEditor::inlineElementRangeForItsWrap(const TQDocumentTextRange& element) const {
    if (!element.documentPart()) return nullptr;
    const Ref<const TQDocumentTextRange> character = TQTextLocationIsInlineLocation(element.location())
                                                         ? element.locationBySteppingOutOfInline()
                                                         : Ref<const TQDocumentTextRange>(&element);
    const Ref<const AttributedString> text = stringForDocumentPart(*element.documentPart());
    if (!text) return nullptr;
    const Ref<const Dictionary> attributes = attributesAtTextLocation(*text, character->location());
    const auto* object = attributes ? attributes->valueForKey<TQGraphicObject>(kInlineElementObjectKey) : nullptr;
    if (!object) return nullptr;
    return inlineElementRange(*character, object->wrapAroundType() && object->wrapAroundType()->value() != 0);
}

bool TQMultipartEditor::switchToInlineElementEditorForItsWrap(const TQDocumentTextRange& element, std::int32_t scroll) {
    const Ref<const TQDocumentTextRange> range = inlineElementRangeForItsWrap(element);
    return range && selectDocumentTextRange(range.get(), scroll);
}

void TQMultipartEditor::switchToSelectedInlineForTextEditor(TQTextEditor&) {
    if (const Ref<const TQDocumentTextRange> current = currentDocumentTextRange())
        switchToInlineElementEditorForItsWrap(*current, kTQScrollWhenHidden);
}

// The asking editor has already changed how the element wraps; the element is not touched.
void TQMultipartEditor::switchToWrappableInlineForEditor(TQCurrentEditor&) {
    if (const Ref<const TQDocumentTextRange> current = currentDocumentTextRange())
        selectDocumentTextRange(inlineElementRange(*current, true).get(), kTQScrollWhenHidden);
}

void TQMultipartEditor::switchToNormalInlineForEditor(TQCurrentEditor&) {
    if (const Ref<const TQDocumentTextRange> current = currentDocumentTextRange())
        selectDocumentTextRange(inlineElementRange(*current, false).get(), kTQScrollWhenHidden);
}

}  // namespace kavrit
