/*
 * Edits index formats as a line of text in which each format element stands as an inline token.
 * setFormat() renders a format to a string and wraps its elements in tokens the field can draw;
 * getFormat() unwraps them and reads the format back. The insert menu adds tokens at the
 * selection, and the record reference field also drops elements its allowed_ predicate refuses
 * from text about to be inserted.
 */
#include "app/index/TQIndexFormatEditors.h"

#include "app/index/IndexTr.h"

#include "editing/TQTextEditor.h"
#include "maps/TQIndexFormatRendering.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QMenu>

namespace kavrit {

// ---- Tokens

Ref<const TQGlypher> TQIndexFormatElementToken::copyGlypher() const {
    // A group element is drawn alike whatever its type, so its rendering takes none; the other
    // elements are drawn by their type.
    if (objectCast<const TQIndexGroupFormatElement>(element_.get()))
        return makeRef<TQIndexGroupFormatElementRendering>();
    return makeRef<TQIndexRecordReferenceFormatElementRendering>(element_->type());
}

bool TQIndexFormatElementToken::isEqual(const Object& other) const {
    // The class test comes first because it makes the static_cast valid. Two tokens are equal when
    // their elements are equal in content, even if they are different objects.
    return isMemberOfClassOf(other) &&
           static_cast<const TQIndexFormatElementToken&>(other).element_->isDeeplyEqual(*element_, false);
}

QString TQIndexGroupFormatElementRendering::displayString() const { return IndexTr::tr("#"); }

QString TQIndexRecordReferenceFormatElementRendering::displayString() const {
    switch (type_) {
    case TQIndexRecordReferenceFormatElement::ReferenceBody: return IndexTr::tr("Reference Body");
    case TQIndexRecordReferenceFormatElement::RecordName: return IndexTr::tr("Record Name");
    case TQIndexRecordReferenceFormatElement::SuperName: return IndexTr::tr("Super Record Name");
    default: return QStringLiteral("???");
    }
}

// ---- The fields

TQIndexFormatEditor::TQIndexFormatEditor(QWidget* parent)
    : TQHooterView(parent), insertMenu_(std::make_unique<QMenu>()) {
    insertMenu_->setWindowTitle(IndexTr::tr("Insert Element"));
    // The base constructor cannot reach this class's setDefaultFlags(), so the flags are set here
    // and then applied.
    setDefaultFlags();
    adjustToFlags();
    setEnabled(true);
}

TQIndexFormatEditor::~TQIndexFormatEditor() = default;

void TQIndexFormatEditor::setDefaultFlags() {
    TQHooterView::setDefaultFlags();
    // The base defaults go first, so that these values replace them.
    setFlags({.allowEditingCharacterAttributes = true,
              .partialCharacterAttributes = false,
              .allowEditingParagraphAttributes = false,
              .allowNormalInlines = false,
              .allowCustomInlines = true,
              .allowMultipleParagraphs = false,
              .tabMovesToNextField = true,
              .singleLine = true});
    setEnableMarkings(false);
}

void TQIndexFormatEditor::setPopupElements(const std::vector<Ref<const TQIndexFormatElement>>& elements) {
    insertMenu_->clear();
    // Each action holds its own reference to its element, so the caller's vector may go away.
    // clear() deletes the previous actions and their references with them.
    for (const Ref<const TQIndexFormatElement>& element : elements)
        insertMenu_->addAction(element->menuTitle(), this, [this, element] { insertFormatElement(element); });
    adjustInsertButton();
}

QToolButton* TQIndexFormatEditor::insertButton(QWidget* parent) {
    // The button is made at the first call; later calls return the same one and ignore their
    // parent. The menu stays owned by this field, since setMenu() does not take it over.
    if (!insertButton_) {
        insertButton_ = new QToolButton(parent);
        insertButton_->setText(IndexTr::tr("&Insert"));
        insertButton_->setToolTip(IndexTr::tr("Insert an element of the format"));
        insertButton_->setAccessibleName(IndexTr::tr("Insert Element"));
        insertButton_->setPopupMode(QToolButton::InstantPopup);
        insertButton_->setMenu(insertMenu_.get());
        adjustInsertButton();
    }
    return insertButton_;
}

void TQIndexFormatEditor::setEnabled(bool enabled) {
    // The button may sit under another parent, so it does not follow the field's state by itself.
    TQHooterView::setEnabled(enabled);
    adjustInsertButton();
}

void TQIndexFormatEditor::adjustInsertButton() {
    // Called whenever the field's state or the menu's elements change; an empty menu disables the
    // button even in an enabled field.
    if (insertButton_) insertButton_->setEnabled(isEnabled() && !insertMenu_->isEmpty());
}

void TQIndexFormatEditor::insertFormatElement(const Ref<const TQIndexFormatElement>& element) {
    // With no editor responding to events there is no selection to insert at, and the choice does
    // nothing.
    if (TQTextEditor* editor = this->editor().currentEventResponderEditor())
        editor->insertCustomInlineAtSelection(makeRef<TQIndexFormatElementToken>(element), false);
}

Ref<AttributedString> TQIndexFormatEditor::wrapElements(const AttributedString& editorString) {
    auto text = makeRef<AttributedString>(editorString);
    // Works on a copy and replaces the value just over the range being visited, so the characters
    // and their positions stay the same. Inlines that are not format elements are left alone.
    text->enumerateAttributeInRange(
        kCustomInlineKey, {0, text->length()}, [&](const ObjectRef& value, Range range, bool&) {
            if (const auto element = refCast<const TQIndexFormatElement>(value))
                text->addAttributeValueRange(kCustomInlineKey, makeRef<TQIndexFormatElementToken>(element), range);
        });
    return text;
}

Ref<AttributedString> TQIndexFormatEditor::unwrapTokens(const AttributedString& fieldText) {
    auto text = makeRef<AttributedString>(fieldText);
    // The reverse of wrapElements(): the format readers are given the bare elements, not the
    // tokens.
    text->enumerateAttributeInRange(
        kCustomInlineKey, {0, text->length()}, [&](const ObjectRef& value, Range range, bool&) {
            if (const auto* token = objectCast<const TQIndexFormatElementToken>(value.get()))
                text->addAttributeValueRange(kCustomInlineKey, token->element(), range);
        });
    return text;
}

void TQIndexGroupFormatEditor::setFormat(const TQIndexGroupFormat& format) {
    setText(*wrapElements(*TQIndexGroupFormatEditorString(format)));
}

Ref<const TQIndexGroupFormat> TQIndexGroupFormatEditor::getFormat() const {
    return TQIndexGroupFormatWithEditorString(*unwrapTokens(*getText()));
}

void TQIndexRecordReferenceFormatEditor::setFormat(const TQIndexRecordReferenceFormat& format) {
    setText(*wrapElements(*TQIndexRecordReferenceFormatEditorString(format)));
}

Ref<const TQIndexRecordReferenceFormat> TQIndexRecordReferenceFormatEditor::getFormat() const {
    return TQIndexRecordReferenceFormatWithEditorString(*unwrapTokens(*getText()));
}

void TQIndexRecordReferenceFormatEditor::filterMutableAttributedStringForInsertionInTextEditor(AttributedString& text,
                                                                                               TQTextEditor& editor) {
    // Without a predicate every element passes and the text goes straight to the base filter.
    if (allowed_) {
        // The reading takes the last character for the end: a piece without one gets it for the
        // reading and goes back without it.
        const bool ended = text.length() > 0 && text.unitAtIndex(text.length() - 1) == TQEndOfTextCharacter;
        // unwrapTokens() returns a copy, so the end character added below never reaches the
        // inserted text.
        Ref<AttributedString> read = unwrapTokens(text);
        if (!ended) read->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter))));
        const TQIndexRecordReferenceElements elements = TQIndexRecordReferenceFormatElementsWithAttributedString(*read);
        TQIndexRecordReferenceElements kept;
        for (const auto& element : elements)
            if (allowed_(element->type(), *this)) kept.push_back(element);
        // kept is elements less the refused ones, so equal sizes mean nothing was refused and the
        // text stays untouched. With three elements and one refused, 2 differs from 3 and the
        // whole piece is rendered anew from the two left, then wrapped in tokens again.
        if (kept.size() != elements.size()) {
            Ref<AttributedString> replaced = wrapElements(
                *TQIndexRecordReferenceFormatRenderedString(*makeRef<TQIndexRecordReferenceFormat>(kept), ended));
            text.replaceCharactersInRangeWithAttributedString({0, text.length()}, *replaced);
        }
    }
    // The base filter runs last, so it sees the text already reduced to the allowed elements.
    TQHooterView::filterMutableAttributedStringForInsertionInTextEditor(text, editor);
}

}  // namespace kavrit
