#include "editing/TQParagraphEditorImp.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

constexpr double kBlockerAverageTextHeight = 12.0;

}  // namespace

bool TQParagraphEditorImp::isUsingIgnoredStyle() {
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
    willMakeChange(continuous_);
    string->applyParagraphAttribute(key, value, range, owner()->autotitleSetupForEditor(*this), true, smart,
                                    owner()->changeAuthorForEditor(*this));
    didMakeChange(continuous_);
    if (selection().length == 0 && key == xml_paragraph_style) owner()->synchNullStyleForAttributesEditor(*this);
    owner()->adjustStatusForAttributeEditor(*this);
    owner()->scrollToSelectionForAttributesEditor(*this);
    owner()->clearTypingSequanceForAttributesEditor(*this);
}

void TQParagraphEditorImp::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) {
    if (isBlocker() || (key != xml_direction && isUsingIgnoredStyle())) return;
    applyAttributeAtSelection(key, value, false);
}

void TQParagraphEditorImp::setCurrentParagraphStyle(const TQParagraphStyle* style, bool smartCharacterStyleApplication) {
    const ObjectRef value = style ? ObjectRef(style) : ObjectRef(ignoredStyle_);
    if (!value) return;
    applyAttributeAtSelection(xml_paragraph_style, value, smartCharacterStyleApplication);
}

double TQParagraphEditorImp::getAverageTextHeight() {
    if (isBlocker()) return kBlockerAverageTextHeight;
    const TQString* string = stringModel(false);
    const Range range = selection();
    if (!string || range.location == kNotFound) return 0;
    const Range paragraph = string->getParagraphRangeAtOffset(range.location);
    return paragraph.length > 0 ? string->avarageTextHeightInRange(paragraph) : 0;
}

void TQParagraphEditorImp::setSelectedTab(std::uint64_t tab) {
    if (isBlocker() || tab == selectedTab_) return;
    selectedTab_ = tab;
    owner()->adjustStatusForAttributeEditor(*this);
}

}  // namespace kavrit
