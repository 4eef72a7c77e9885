// The rich-text field behind the panels' narrow field interface.

#include "app/views/TQHooterRichTextField.h"

#include "app/views/TQHooterView.h"

#include "base/TQSpecialStrings.h"

namespace kavrit {

namespace {

// The text ending in the end-of-text character the field keeps, in the attributes of its last
// character (none for an empty text).
Ref<AttributedString> withEndOfText(const AttributedString& text) {
    // Works on a copy, so the caller's text is untouched. For example \"ab\" gets the end
    // character with the attributes of index 1, while a text that already ends in it comes back
    // without a second one. The field relies on this character: it treats the last position as the
    // end of the text when it applies its styles.
    auto s = makeRef<AttributedString>(text);
    if (s->string().endsWith(eotString())) return s;
    const Ref<const Dictionary> attributes =
        s->length() > 0 ? s->attributesAtIndex(s->length() - 1) : Ref<const Dictionary>(Dictionary::make());
    s->appendAttributedString(*AttributedString::make(eotString(), attributes));
    return s;
}

}  // namespace

TQHooterRichTextField::TQHooterRichTextField(TQHooterView& field) : field_(field) { field_.setOwner(this); }

QWidget* TQHooterRichTextField::widget() { return &field_; }

void TQHooterRichTextField::setFieldEnabled(bool enabled) { field_.setEnabled(enabled); }

bool TQHooterRichTextField::isFieldEnabled() const { return field_.isEnabled(); }

double TQHooterRichTextField::textHeightForWidth(double width) const { return field_.textHeightForWidth(width); }

TQHooterRichTextField::~TQHooterRichTextField() {
    // Another owner may have been set on the field since, and that one must stay.
    if (field_.owner() == this) field_.setOwner(nullptr);
}

void TQHooterRichTextField::setText(const Ref<const AttributedString>& text) {
    // A null text counts as empty, so the field receives just the end-of-text character.
    field_.setText(*withEndOfText(text ? *text : AttributedString()));
}

void TQHooterRichTextField::applyText(const Ref<const AttributedString>& text) {
    // Unlike setText, which resets the field's undo history, this goes through the field's
    // undoable replacement.
    field_.applyText(*withEndOfText(text ? *text : AttributedString()));
}

Ref<const AttributedString> TQHooterRichTextField::getText() const {
    const Ref<AttributedString> text = field_.getText();
    // Takes off what withEndOfText added: with two characters and the end character the length is
    // 3 and the range {0, 2} is returned. A text without it is returned whole.
    if (text->string().endsWith(eotString())) {
        const std::uint64_t end = eotString().size();
        return text->attributedSubstringFromRange({0, text->length() - end});
    }
    return text;
}

void TQHooterRichTextField::selectAll() { field_.selectAll(); }

void TQHooterRichTextField::selectTextRange(Range range, bool scroll) {
    TQTextAreaEditor& editor = field_.editor();
    // The range counts in the main flow, so the editor leaves a nested text, such as a table cell,
    // before the selection is set. The range is passed on unchecked.
    editor.switchToMainFlow();
    editor.mainFlowEditor().setSelectedRange(range);
    if (scroll) editor.mainFlowEditor().scrollToShowSelection(kTQScrollWhenHidden);
}

void TQHooterRichTextField::setEnclosingFormat(const Ref<const AttributedString>& format, std::uint64_t offset) {
    field_.setEnclosingFormat(format.get());
    field_.setEnclosingFormatOffset(offset);
    // The refresh comes last so that it sees the new format together with its offset. Done between
    // the two setters, it would split the new format at the old offset.
    field_.refreshRendering();
}

void TQHooterRichTextField::setFlags(const TQRichTextFieldFlags& flags) {
    // Markings are kept by the field apart from its flags, so they are set on their own.
    // Autotitles have no counterpart in the narrow interface, so the field's current value is
    // passed back in, as leaving it out would reset it to the struct's default.
    field_.setEnableMarkings(flags.enableMarkings);
    field_.setFlags({.allowEditingCharacterAttributes = flags.allowEditingCharacterAttributes,
                     .partialCharacterAttributes = flags.partialCharacterAttributes,
                     .allowEditingParagraphAttributes = flags.allowEditingParagraphAttributes,
                     .allowNormalInlines = flags.allowNormalInlines,
                     .allowAutotitles = field_.flags().allowAutotitles,
                     .allowCustomInlines = flags.allowCustomInlines,
                     .allowMultipleParagraphs = flags.allowMultipleParagraphs,
                     .tabMovesToNextField = flags.tabMovesToNextField,
                     .singleLine = flags.singleLine});
}

// The reverse of setFlags, with markings read from their separate place. The autotitle flag is not
// reported.
TQRichTextFieldFlags TQHooterRichTextField::flags() const {
    const TQHooterViewFlags& f = field_.flags();
    return {.allowEditingCharacterAttributes = f.allowEditingCharacterAttributes,
            .partialCharacterAttributes = f.partialCharacterAttributes,
            .allowEditingParagraphAttributes = f.allowEditingParagraphAttributes,
            .allowNormalInlines = f.allowNormalInlines,
            .allowCustomInlines = f.allowCustomInlines,
            .allowMultipleParagraphs = f.allowMultipleParagraphs,
            .tabMovesToNextField = f.tabMovesToNextField,
            .enableMarkings = field_.enableMarkings(),
            .singleLine = f.singleLine};
}

// The adapter works without an owner: the reports below are then dropped and the questions get a
// null, false or black answer.
void TQHooterRichTextField::hooterViewAdjustUI(TQHooterView&) {
    if (owner_) owner_->fieldAdjustUI(*this);
}

TQStyleEnvironment* TQHooterRichTextField::styleEnvironmentForHooterView(TQHooterView&) {
    // The panels hand their environment for reading; the field's editors read styles from it and
    // leave style edits to the owner (editStyleInStyleSetForTextAreaEditor).
    return owner_ ? const_cast<TQStyleEnvironment*>(owner_->styleEnvironmentForField(*this)) : nullptr;
}

TQTrackChangesInfoProvider* TQHooterRichTextField::trackChangesInfoProviderForHooterView(TQHooterView&) {
    return owner_ ? owner_->trackChangesInfoProviderForField(*this) : nullptr;
}

TQRGBColor TQHooterRichTextField::getHyperlinkColor() {
    // The field has its own fallback colour for having no owner, but this adapter counts as its
    // owner, so black is what shows when the adapter itself has none.
    if (!owner_) return {0, 0, 0};
    const TQContextColor c = owner_->hyperlinkColor();
    return {c.red, c.green, c.blue};
}

void TQHooterRichTextField::hooterViewTextDidChange(TQHooterView&) {
    if (owner_) owner_->fieldTextDidChange(*this);
}

void TQHooterRichTextField::hooterViewDidLoseFocus(TQHooterView&) {
    if (owner_) owner_->fieldDidLoseFocus(*this);
}

bool TQHooterRichTextField::hooterViewDoCommandBySelector(TQHooterView&, TQCommandId command) {
    return owner_ && owner_->fieldDoCommandBySelector(*this, command);
}

bool TQHooterRichTextField::hooterViewPerformKeyEquivalent(TQHooterView& field, const TQKeyEvent&) {
    // The owner expects the Qt event, so the event the field is currently handling is used in
    // place of the parameter. Outside of key handling there is none and the answer is false.
    const QKeyEvent* key = field.currentKeyEvent();
    return owner_ && key && owner_->fieldPerformKeyEquivalent(*this, *key);
}

}  // namespace kavrit
