// Name tokens, their badges, the field's text conversions and the name field.

#include "app/story/TQNamedElementSetEditor.h"

#include "app/controls/TQControlDrawing.h"
#include "app/story/StoryTr.h"
#include "app/story/TQNamedElementCompletionList.h"

#include "base/TQSpecialStrings.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "shaping/TQGlyphArray.h"

#include <QCollator>
#include <QKeyEvent>

#include <algorithm>

namespace kavrit {

namespace {

// Gives null when the position has no inline attribute or when the attribute holds another kind of
// object, so callers must check.
const TQNamedElement* elementAt(const AttributedString& text, std::uint64_t index) {
    const ObjectRef value = text.attributeAtIndex(kCustomInlineKey, index);
    return objectCast<const TQNamedElement>(value.get());
}

// Length without a closing end-of-text character. "ab" plus that character has length 3 and end 2;
// a text without it keeps its full length. The test for length 0 guards the subtraction.
std::uint64_t textEnd(const AttributedString& text) {
    const std::uint64_t length = text.length();
    return length > 0 && text.unitAtIndex(length - 1) == eotString().at(0).unicode() ? length - 1 : length;
}

// Order and count matter, and so does the record: a token that keeps its name but gains a record
// makes the lists differ.
bool sameElements(const TQNamedElements& a, const TQNamedElements& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x->isEqual(*y); });
}

bool contains(const TQNamedElements& list, const TQNamedElement& element) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e->isEqual(element); });
}

}  // namespace

// ---- Elements

QString TQNamedElementFoldedString(const QString& string) {
    // Compatibility decomposition splits a letter from its accent, so the loop below can drop the
    // accent alone: "Zoë" becomes "zoe". Spacing combining marks are kept.
    const QString decomposed = string.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing) kept.append(c);
    return kept.toCaseFolded();
}

// Both sides are folded the same way, so "zoe" finds "Zoë" and the reverse. An empty string occurs
// in each name and would match them all.
bool TQNamedElement::evaluatePartialNameString(const QString& string) const {
    return TQNamedElementFoldedString(name_).contains(TQNamedElementFoldedString(string));
}

// The rendering holds a reference to this element, so the badge can read the name for as long as
// it is in use.
Ref<const TQGlypher> TQNamedElement::copyGlypher() const {
    return makeRef<TQNamedElementRendering>(Ref<const TQNamedElement>(this));
}

// The class test must come first, as it makes the cast valid. Names are compared exactly, with
// case and accents, unlike the looser matching of typed text.
bool TQNamedElement::isEqual(const Object& other) const {
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQNamedElement&>(other);
    return o.name_ == name_ && TQObjectsOrNilsEqual(o.representedObject_, representedObject_);
}

// The record is left out. Equal elements have equal names and so equal hashes, while two of one
// name with different records collide and are told apart by isEqual.
std::size_t TQNamedElement::hash() const { return qHash(name_); }

bool TQNamedElementRendering::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && static_cast<const TQNamedElementRendering&>(other).element_->isEqual(*element_);
}

// ---- Editor strings

Ref<AttributedString> TQNamedElementsEditorString(const TQNamedElements& elements, std::uint64_t* referenceIndex) {
    auto text = AttributedString::make();
    for (const Ref<const TQNamedElement>& element : elements) {
        auto attributes = Dictionary::make();
        // This attribute is what ties the placeholder to its element; elementAt reads it back.
        attributes->setObjectForKey(element, kCustomInlineKey);
        text->appendAttributedString(AttributedString(QString(QChar(TQCustomInlineCharacter)), attributes));
    }
    // The closing character has empty attributes, so it does not carry on the last element's
    // inline.
    text->appendAttributedString(AttributedString(eotString(), AttributedString::emptyAttributes()));
    // Each element takes one text unit, so index and offset are the same number. With three
    // elements 0 to 3 stay as they are and 4 becomes 0.
    if (referenceIndex) *referenceIndex = *referenceIndex <= elements.size() ? *referenceIndex : 0;
    return text;
}

TQNamedElements TQNamedElementsWithEditorString(const AttributedString& text, std::uint64_t* referenceOffset) {
    TQNamedElements elements;
    std::optional<std::uint64_t> referenceIndex;
    const std::uint64_t end = textEnd(text);
    for (std::uint64_t i = 0; i < end; ++i) {
        if (text.unitAtIndex(i) != TQCustomInlineCharacter) continue;
        const TQNamedElement* element = elementAt(text, i);
        // A placeholder that carries no element is skipped, so later elements move up one index.
        if (!element) continue;
        // Set once, before the element is appended, so the current size is its index. With a
        // token, "ab" and a token, offset 2 passes the first token at 0 and stops at the second at
        // 3, giving index 1.
        if (referenceOffset && !referenceIndex && i >= *referenceOffset) referenceIndex = elements.size();
        elements.emplace_back(element);
    }
    // With no element at or after the offset the result is the count, which is the place to
    // append.
    if (referenceOffset) *referenceOffset = referenceIndex.value_or(elements.size());
    return elements;
}

Range TQNamedElementsTypedRange(const AttributedString& text) {
    // A single unit is taken to be the end-of-text character alone, so there is no typed text.
    if (text.length() < 2) return {kNotFound, 0};
    const std::uint64_t end = textEnd(text);
    std::uint64_t start = 0;
    while (start < end && text.unitAtIndex(start) == TQCustomInlineCharacter) ++start;
    if (start >= end) return {kNotFound, 0};
    // The run ends at the next placeholder. Two tokens followed by "Ann" give {2, 3}; a token,
    // "An", a token and "b" give {1, 2}, and the "b" is not reported.
    std::uint64_t stop = start;
    while (stop < end && text.unitAtIndex(stop) != TQCustomInlineCharacter) ++stop;
    return {start, stop - start};
}

// ---- The field

TQNamedElementSetEditor::TQNamedElementSetEditor(QWidget* parent) : TQHooterView(parent) {
    setDefaultFlags();
    adjustToFlags();
    // Even an empty field holds the end-of-text character, which textEnd allows for.
    setText(*TQNamedElementsEditorString({}));
}

TQNamedElementSetEditor::~TQNamedElementSetEditor() = default;

void TQNamedElementSetEditor::setDefaultFlags() {
    // The base defaults come first so that the settings below override them: one line of plain
    // typed text with custom inlines as the sole inline kind.
    TQHooterView::setDefaultFlags();
    setFlags({.allowEditingCharacterAttributes = false,
              .partialCharacterAttributes = false,
              .allowEditingParagraphAttributes = false,
              .allowNormalInlines = false,
              .allowAutotitles = false,
              .allowCustomInlines = true,
              .allowMultipleParagraphs = false,
              .tabMovesToNextField = true,
              .singleLine = true});
    setEnableMarkings(false);
}

// Read from the text at each call, so the text is the single source of the tokens and typed
// characters are ignored.
TQNamedElements TQNamedElementSetEditor::elementSet() const {
    return TQNamedElementsWithEditorString(text().attributedString());
}

// Turns the start of the selection into an element index. After two tokens, a caret inside the
// typed text gives 2; with no selection the end of the text gives the count.
std::uint64_t TQNamedElementSetEditor::caretElementIndex() const {
    const Range selection = selectedRange();
    std::uint64_t reference = selection.location == kNotFound ? textEnd(text().attributedString()) : selection.location;
    TQNamedElementsWithEditorString(text().attributedString(), &reference);
    return reference;
}

void TQNamedElementSetEditor::placeCaretAtElementIndex(std::uint64_t index) {
    // Placeholders come first in a text without typed text: the offset is the index.
    const std::uint64_t count = elementSet().size();
    editor().mainFlowEditor().setSelectedRange({std::min(index, count), 0});
}

void TQNamedElementSetEditor::setElementSet(TQNamedElements elements) {
    // The caret is read before the text is replaced, and limited to the new count because the list
    // may have become shorter.
    const std::uint64_t caret = std::min<std::uint64_t>(caretElementIndex(), elements.size());
    // Stored before the text changes, so that hooterViewTextDidChange, if it runs for this
    // replacement, finds no difference and does not tell the owner.
    lastElementSet_ = elements;
    setText(*TQNamedElementsEditorString(elements));
    placeCaretAtElementIndex(caret);
}

// The repertoire is searched before the field's own tokens, so a known element is preferred to a
// new one of the same name. Case is ignored but accents count: "zoe" does not match "Zoë" here,
// although it is offered as a completion. The result is null only when create is false.
Ref<const TQNamedElement> TQNamedElementSetEditor::matchElementForString(const QString& string, bool create) const {
    const QString lowered = string.toLower();
    for (const auto& element : repertoire_)
        if (element->name().toLower() == lowered) return element;
    for (const auto& element : elementSet())
        if (element->name().toLower() == lowered) return element;
    return create ? TQNamedElement::namedElementWithName(string, nullptr) : nullptr;
}

// Names already in the field are left out. The sort ignores case, and being stable it keeps the
// repertoire's order for names that compare equal.
TQNamedElements TQNamedElementSetEditor::completionOptionsSetForString(const QString& string) const {
    const TQNamedElements chosen = elementSet();
    TQNamedElements options;
    for (const auto& element : repertoire_)
        if (!contains(chosen, *element) && element->evaluatePartialNameString(string)) options.push_back(element);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(options.begin(), options.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a->name(), b->name()) < 0; });
    return options;
}

QRectF TQNamedElementSetEditor::rectForTextRange(Range range) const {
    const Rect r = firstRectForCharacterRange(range);
    if (r.size.width > 0 || r.size.height > 0) return {r.origin.x, r.origin.y, r.size.width, r.size.height};
    // When the range has no measurable rectangle, a strip of no width at the left edge, as high as
    // the field, serves as the anchor.
    return {0, 0, 0, double(height())};
}

void TQNamedElementSetEditor::displayCompletions(const TQNamedElements& options, const QString& typed, Range range) {
    if (options.empty()) {
        abortCompletionsDisplay();
        return;
    }
    // The list is made on first need and kept while typing goes on, so its signal is connected
    // once and not at each key.
    if (!completionList_) {
        completionList_ = std::make_unique<TQNamedElementCompletionListDisplay>();
        connect(completionList_.get(), &TQNamedElementCompletionListDisplay::highlighted, this,
                [this](const TQNamedElement* element) { applyCompletion(element); });
    }
    completionList_->setCompletions(options);
    // Kept by the list so that applyCompletion can put the user's own text back.
    completionList_->setTypedOption(typed);
    // Under the typed text, and never over the field itself.
    QRectF under = rectForTextRange(range);
    under.setBottom(std::max(under.bottom(), double(height())));
    completionList_->displayForRect(under, this);
}

// Replaces only the typed run and makes no token; that is left to Return. A null element stands
// for no completion and restores what was typed. With "An" typed at offset 2, choosing "Anna"
// leaves the caret at 6.
void TQNamedElementSetEditor::applyCompletion(const TQNamedElement* element) {
    const Range typed = TQNamedElementsTypedRange(text().attributedString());
    if (typed.location == kNotFound || !completionList_) return;
    const QString put = element ? element->name() : completionList_->typedOption();
    auto copy = makeRef<AttributedString>(text().attributedString());
    // The new text takes the attributes of the first typed character, so it looks like what it
    // replaces.
    copy->replaceCharactersInRangeWithAttributedString(
        typed, AttributedString(put, text().attributedString().attributesAtIndex(typed.location)));
    setText(*copy);
    editor().mainFlowEditor().setSelectedRange({typed.location + std::uint64_t(put.size()), 0});
}

void TQNamedElementSetEditor::abortCompletionsDisplay() { completionList_.reset(); }

void TQNamedElementSetEditor::dismissNewElementCreationDialog() { creationDialog_.reset(); }

void TQNamedElementSetEditor::tellOwnerChanged() {
    if (elementOwner_) elementOwner_->namedElementSetEditorChanged(*this);
}

void TQNamedElementSetEditor::askOwnerToCreateNewElement(const TQNamedElement& element) {
    if (elementOwner_) elementOwner_->namedElementSetEditorCreateItemForElement(*this, element);
}

// Takes back tokens without a record and also drops typed text, since the field is rebuilt from
// the kept tokens.
void TQNamedElementSetEditor::cancelNewElement() {
    std::uint64_t caret = caretElementIndex();
    TQNamedElements kept;
    const TQNamedElements present = elementSet();
    for (std::size_t i = 0; i < present.size(); ++i) {
        if (present[i]->representedObject()) {
            kept.push_back(present[i]);
        } else if (i < caret) {
            --caret;
        }
    }
    // The string comparison notices leftover typed text and the element comparison notices a
    // removed token. When neither applies, the text is left alone and the owner is not told.
    if (TQNamedElementsEditorString(kept)->string() == text().attributedString().string() &&
        sameElements(kept, present))
        return;
    setElementSet(kept);
    // Follows setElementSet because that call places a caret of its own.
    placeCaretAtElementIndex(caret);
    tellOwnerChanged();
}

void TQNamedElementSetEditor::displayNewElementDialogForElement(const Ref<const TQNamedElement>& element) {
    if (!creationDialog_) creationDialog_ = std::make_unique<TQNamedElementElementCreationDialog>();
    creationDialog_->setElementName(element->name());
    creationDialog_->setPrompt(StoryTr::tr("Create <token>?"));
    creationDialog_->setFontSize(13.0);
    // The answer about this element only.
    QObject::disconnect(creationDialog_.get(), &TQNamedElementElementCreationDialog::finished, this, nullptr);
    // The element itself is captured, so the answer refers to it and not to whatever stands at its
    // place in the text by then.
    connect(creationDialog_.get(), &TQNamedElementElementCreationDialog::finished, this, [this, element](bool create) {
        dismissNewElementCreationDialog();
        if (create) {
            askOwnerToCreateNewElement(*element);
            tellOwnerChanged();
        } else {
            cancelNewElement();
        }
    });
    // The element's index serves as its text offset. This holds because the dialog is shown right
    // after setElementSet, when the text has placeholders alone before its end.
    const TQNamedElements present = elementSet();
    std::size_t index = 0;
    while (index < present.size() && !present[index]->isEqual(*element)) ++index;
    creationDialog_->displayForRect(rectForTextRange({index, 1}), this);
}

void TQNamedElementSetEditor::hooterViewTextDidChange(TQHooterView&) {
    // Typing while the question is open counts as a no. The dialog goes first, so a text change
    // caused by cancelNewElement does not enter this branch again.
    if (creationDialog_) {
        dismissNewElementCreationDialog();
        cancelNewElement();
    }
    // Read after the cancelling, which may have removed tokens. A difference from the last known
    // list means that a token was added, removed or changed; the owner is told and no completions
    // are shown for this change.
    const TQNamedElements present = elementSet();
    if (!sameElements(present, lastElementSet_)) {
        abortCompletionsDisplay();
        lastElementSet_ = present;
        tellOwnerChanged();
        return;
    }
    const Range typed = TQNamedElementsTypedRange(text().attributedString());
    if (typed.location == kNotFound) {
        abortCompletionsDisplay();
        return;
    }
    // The tokens are unchanged and there is typed text, so the completions follow it.
    const QString string = text().attributedString().substringFromRange(typed);
    displayCompletions(completionOptionsSetForString(string), string, typed);
}

bool TQNamedElementSetEditor::hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) {
    if (command == TQCommandId::InsertNewline) {
        if (creationDialog_) {
            // Return while the question is open answers yes. The name is taken before the dialog
            // that holds it is destroyed.
            const auto element = TQNamedElement::namedElementWithName(creationDialog_->elementName(), nullptr);
            dismissNewElementCreationDialog();
            askOwnerToCreateNewElement(*element);
            return true;
        }
        abortCompletionsDisplay();
        const Range typed = TQNamedElementsTypedRange(text().attributedString());
        if (typed.location != kNotFound) {
            const QString string = text().attributedString().substringFromRange(typed);
            const Ref<const TQNamedElement> element = matchElementForString(string, true);
            // Goes in as the text offset of the typed run and comes back as the list index where
            // the new token belongs. After one token, "Bo" starts at offset 1 and comes back as 1,
            // so the token is inserted second and the caret index becomes 2.
            std::uint64_t index = typed.location;
            TQNamedElements list = TQNamedElementsWithEditorString(text().attributedString(), &index);
            // A name already in the field is not added twice; its typed text simply disappears
            // when the list is written back.
            if (!contains(list, *element)) {
                list.insert(list.begin() + std::ptrdiff_t(index), element);
                ++index;
            }
            if (TQNamedElementsEditorString(list)->string() != text().attributedString().string() ||
                !sameElements(list, elementSet())) {
                setElementSet(list);
                placeCaretAtElementIndex(index);
                // Asked only for a name without a record, and after the text is rebuilt, since the
                // dialog is placed by the token's index.
                if (!element->representedObject()) displayNewElementDialogForElement(element);
                tellOwnerChanged();
                return true;
            }
        }
    }
    // Return without typed text, like other commands, is left to the base class.
    return TQHooterView::hooterViewDoCommandBySelector(field, command);
}

void TQNamedElementSetEditor::hooterViewDidLoseFocus(TQHooterView& field) {
    abortCompletionsDisplay();
    // Typed text that was not turned into a token is dropped when the focus goes. The tokens stay
    // the same, so this function does not tell the owner.
    if (TQNamedElementsEditorString(elementSet())->string() != text().attributedString().string())
        setElementSet(elementSet());
    TQHooterView::hooterViewDidLoseFocus(field);
}

void TQNamedElementSetEditor::keyPressEvent(QKeyEvent* event) {
    // The arrows move through the completions only while the list is open. With Control or Alt
    // held they keep their usual meaning in the field.
    if (completionList_ && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        completionList_->moveSelection(event->key() == Qt::Key_Down);
        event->accept();
        return;
    }
    TQHooterView::keyPressEvent(event);
}

}  // namespace kavrit
