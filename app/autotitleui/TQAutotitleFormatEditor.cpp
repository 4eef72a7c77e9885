/*
 * Edits an autotitle format as rich text in which each format element is an inline token.
 * editorStringOfFormat and formatOfEditorString convert in the two directions, and setFormat,
 * getFormat and the insertion filter all run through them. Text carrying the shared surrounding
 * styles counts as having no style of its own, so both directions must use the same style objects.
 * The insert popup adds tokens at the selection, a click on a token can open a menu that replaces
 * it, and a separate adapter passes a ruler's requests to the field's paragraph editor.
 */
#include "app/autotitleui/TQAutotitleFormatEditor.h"

#include "app/autotitleui/AutotitleUITr.h"

#include "app/controls/TQControlDrawing.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQParagraphEditorImp.h"

#include "maps/TQAutotitleFormatRendering.h"

#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "shaping/TQGlyphArray.h"

#include "strikes/TQStrikeContainer.h"

#include "platform/foundation/UserDefaults.h"

#include <QCursor>
#include <QMenu>

namespace kavrit {

namespace {

// Values of TQAutotitleFormatElement::type() for the two kinds whose specifier the user can pick
// from a menu.
constexpr std::int32_t kPreviousLevel = 4;
constexpr std::int32_t kVariable = 8;
// The menu offers specifiers 0 to 19, which show as "Variable 1" to "Variable 20" when no names
// are stored.
constexpr std::int64_t kVariableCount = 20;

// Specifiers count from 0 and shown names from 1: index 2 gives the third stored name, or
// "Variable 3" when the list is missing, too short or holds something other than a string there.
QString variableName(std::int64_t index) {
    const Ref<const Array> names =
        UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("CustomVariableNames"));
    const auto at = static_cast<std::size_t>(index);
    // The index is tested for being negative before the unsigned copy is used, as -1 would have
    // become a huge position.
    if (names && index >= 0 && at < names->count())
        if (const auto* name = dynamic_cast<const String*>(names->objectAtIndex(at).get())) return name->string();
    return kavrit::AutotitleUITr::tr("Variable %1").arg(index + 1);
}

const Ref<TQCharacterStyle>& surroundingCharacterStyle() {
    // One object for the whole run, because a style is recognised as the surrounding one by
    // identity and a second instance would pass for a style of its own.
    static const Ref<TQCharacterStyle> style = TQCharacterStyle::systemCharacterStyle();
    return style;
}

const Ref<TQParagraphStyle>& surroundingParagraphStyle() {
    static const Ref<TQParagraphStyle> style = TQParagraphStyle::systemParagraphStyle();
    return style;
}

// Every custom inline of the string given by swap (elements to tokens or back).
void replaceCustomInlines(AttributedString& string, const std::function<ObjectRef(const Object&)>& swap) {
    // Only attributes are replaced, never characters, so the length and the index stay valid
    // during the loop.
    for (std::uint64_t i = 0; i < string.length(); ++i) {
        if (string.string().at(qsizetype(i)) != QChar(TQCustomInlineCharacter)) continue;
        const ObjectRef held = string.attributeAtIndex(kCustomInlineKey, i);
        if (!held) continue;
        // A null result means the object is not of the expected kind, and the inline stays as it
        // was.
        if (ObjectRef swapped = swap(*held))
            string.addAttributeValueRange(kCustomInlineKey, std::move(swapped), {i, 1});
    }
}

}  // namespace

QString TQAutotitleFormatElementBadgeText(std::int32_t type, std::int64_t specifier) {
    switch (type) {
    case 2: return AutotitleUITr::tr("Tab");
    case 3: return AutotitleUITr::tr("Curr#");
    // The specifier counts from 0 but levels are shown from 1, so specifier 1 reads "Prev#2".
    case kPreviousLevel: return QStringLiteral("%1#%2").arg(AutotitleUITr::tr("Prev")).arg(specifier + 1);
    case 5: return AutotitleUITr::tr("Title");
    case 6: return AutotitleUITr::tr("Page#");
    case 7: return AutotitleUITr::tr("Line break");
    case kVariable: return QStringLiteral("%1: %2").arg(AutotitleUITr::tr("Var"), variableName(specifier));
    default: return QStringLiteral("?");
    }
}

// These are the kinds popupItemsForElement can offer choices for; a previous-level element has
// some only when the field's level is above 0.
bool TQAutotitleFormatElementBadgeHasPopup(std::int32_t type) { return type == kPreviousLevel || type == kVariable; }

// ---- Tokens and badges

Ref<const TQGlypher> TQAutotitleFormatElementToken::copyGlypher() const {
    // The rendering receives plain type and specifier values, so it holds no reference to the
    // element.
    return makeRef<TQAutotitleFormatElementRendering>(element_->type(), element_->specifier());
}

bool TQAutotitleFormatElementToken::isEqual(const Object& other) const {
    // The class is checked first, which makes the static cast valid.
    return isMemberOfClassOf(other) &&
           static_cast<const TQAutotitleFormatElementToken&>(other).element_->isEqual(*element_);
}

bool TQAutotitleFormatElementRendering::isEqual(const Object& other) const {
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQAutotitleFormatElementRendering&>(other);
    return o.type_ == type_ && o.specifier_ == specifier_;
}

std::vector<Ref<const TQAutotitleFormatElement>>
TQAutotitleInsertableElements(std::int64_t level, bool showLineBreakItem, bool showPageNumberItem) {
    // The order here is the order of the insert menu. Level 0 without the optional items gives
    // title, current number, tab and variable; level 2 adds a previous-level element made with 1
    // after the current number.
    std::vector<Ref<const TQAutotitleFormatElement>> elements{TQAutotitleFormatElement::titleElement(),
                                                              TQAutotitleFormatElement::currentLevelNumberElement()};
    if (level > 0) elements.push_back(TQAutotitleFormatElement::previousLevelNumberWithLevel(level - 1));
    elements.push_back(TQAutotitleFormatElement::tabElement());
    if (showLineBreakItem) elements.push_back(TQAutotitleFormatElement::lineBreakElement());
    if (showPageNumberItem) elements.push_back(TQAutotitleFormatElement::pageNumberElement());
    elements.push_back(TQAutotitleFormatElement::variableElementWithIndex(0));
    return elements;
}

// ---- The field

TQAutotitleFormatEditor::TQAutotitleFormatEditor(QWidget* parent) : TQHooterView(parent) {
    TQTextEditor& main = editor().mainFlowEditor();
    // Both editors must exist before adjustToFlags below, which installs them.
    characterEditor_ = TQCharacterEditorImp::editorWithOwner(&main);
    characterEditor_->setIgnoredStyle(surroundingCharacterStyle(), AutotitleUITr::tr("<use surrounding>"));
    characterEditor_->setCanEditCharacterStyles(false);
    paragraphEditor_ = TQParagraphEditorImp::editorWithOwner(&main);
    paragraphEditor_->setIgnoredStyle(surroundingParagraphStyle(), AutotitleUITr::tr("<use surrounding>"));
    paragraphEditor_->setCanEditParagraphStyles(false);
    // Virtual calls made while the base constructor runs do not reach this class's overrides, so
    // the flags are set and applied here.
    setDefaultFlags();
    adjustToFlags();
    setCharacterStyle(surroundingCharacterStyle());
    setParagraphStyle(surroundingParagraphStyle());
}

TQAutotitleFormatEditor::~TQAutotitleFormatEditor() = default;

void TQAutotitleFormatEditor::setDefaultFlags() {
    TQHooterView::setDefaultFlags();
    // Plain text rules out both kinds of attributes, and paragraph attributes also need their own
    // permission. Custom inlines stay allowed in every case, because the tokens are custom
    // inlines.
    setFlags({.allowEditingCharacterAttributes = !rules_.isPlainText,
              .partialCharacterAttributes = false,
              .allowEditingParagraphAttributes = !rules_.isPlainText && rules_.mayHaveParagraphAttributes,
              .allowNormalInlines = false,
              .allowAutotitles = false,
              .allowCustomInlines = true,
              .allowMultipleParagraphs = false,
              .tabMovesToNextField = true,
              .singleLine = false});
    setEnableMarkings(false);
}

void TQAutotitleFormatEditor::adjustToFlags() {
    // The base goes first, so that under each key the editor installed last is the one that knows
    // the surrounding style.
    TQHooterView::adjustToFlags();
    TQTextEditor& main = editor().mainFlowEditor();
    if (allowEditingCharacterAttributes()) main.setAttributeEditor(characterEditor_, kTQCharacterAttributesEditorKey);
    if (allowEditingParagraphAttributes()) main.setAttributeEditor(paragraphEditor_, kTQParagraphAttributesEditorKey);
}

void TQAutotitleFormatEditor::setRules(const TQAutotitleFormatRules& rules) {
    rules_ = rules;
    // Cleared in the stored copy, so the field's flags and the validation, which both read rules_,
    // cannot disagree.
    if (rules_.isPlainText) rules_.mayHaveParagraphAttributes = false;
    // The order matters: adjustToFlags acts on the flags just set. The text is not validated again
    // here, so rules belong before setFormat.
    setDefaultFlags();
    adjustToFlags();
}

// A null direction means left to right. Elements become tokens because tokens can supply the
// glypher that draws them.
Ref<AttributedString> TQAutotitleFormatEditor::editorStringOfFormat(const TQAutotitleFormat& format,
                                                                    const TQParagraphDirection* direction) {
    Ref<AttributedString> string =
        TQAutotitleFormatEditorString(format, surroundingCharacterStyle(), surroundingParagraphStyle(),
                                      ObjectRef(direction ? direction : TQParagraphDirection::leftToRight()));
    replaceCustomInlines(*string, [](const Object& held) -> ObjectRef {
        const auto* element = dynamic_cast<const TQAutotitleFormatElement*>(&held);
        return element ? makeRef<TQAutotitleFormatElementToken>(Ref<const TQAutotitleFormatElement>(element)) : nullptr;
    });
    return string;
}

Ref<const TQAutotitleFormat> TQAutotitleFormatEditor::formatOfEditorString(const AttributedString& string) {
    // Works on a copy, since the caller's string must keep its tokens while the copy gets the bare
    // elements back.
    const auto copy = makeRef<AttributedString>(string);
    replaceCustomInlines(*copy, [](const Object& held) -> ObjectRef {
        const auto* token = dynamic_cast<const TQAutotitleFormatElementToken*>(&held);
        return token ? ObjectRef(token->element()) : nullptr;
    });
    // The field's text has no end-of-text character of its own at the end when it is empty.
    if (copy->length() == 0 || copy->string().back() != QChar(TQEndOfTextCharacter))
        copy->appendAttributedString(
            AttributedString(QString(QChar(TQEndOfTextCharacter)), AttributedString::emptyAttributes()));
    return TQAutotitleFormatWithEditorString(*copy, surroundingCharacterStyle().get(),
                                             surroundingParagraphStyle().get());
}

void TQAutotitleFormatEditor::setFormat(const TQAutotitleFormat* format) {
    // Null empties the field by showing a format without elements.
    if (!format) {
        setText(
            *editorStringOfFormat(*TQAutotitleFormat::autotitleFormatWithElements({}, nullptr), paragraphDirection()));
        return;
    }
    // Validation may change the format for this level and these rules, so getFormat can return
    // something other than what was passed in.
    const Ref<const TQAutotitleFormat> valid = format->autotitleFormatValidatingForLevel(level_, rules_);
    setText(*editorStringOfFormat(*valid, paragraphDirection()));
}

Ref<const TQAutotitleFormat> TQAutotitleFormatEditor::getFormat() const { return formatOfEditorString(*getText()); }

void TQAutotitleFormatEditor::insertFormatElement(const TQAutotitleFormatElement& element) {
    // Without a responding editor nothing is inserted, so callers focus the field first, as the
    // popup's chooseItem does.
    if (TQTextEditor* text = editor().currentEventResponderEditor())
        text->insertCustomInlineAtSelection(
            makeRef<TQAutotitleFormatElementToken>(Ref<const TQAutotitleFormatElement>(&element)), false);
}

std::vector<std::pair<QString, std::int64_t>>
TQAutotitleFormatEditor::popupItemsForElement(const TQAutotitleFormatElement& element) const {
    std::vector<std::pair<QString, std::int64_t>> items;
    // Levels run downwards, nearest first: at level 3 the titles "3", "2" and "1" carry the
    // specifiers 2, 1 and 0. Other element kinds return an empty list, which means no menu.
    if (element.type() == kPreviousLevel && level_ > 0)
        for (std::int64_t n = level_; n >= 1; --n) items.emplace_back(QString::number(n), n - 1);
    else if (element.type() == kVariable)
        for (std::int64_t i = 0; i < kVariableCount; ++i) items.emplace_back(variableName(i), i);
    return items;
}

// Returns true once the menu has been shown, even if it is closed without a choice, because the
// click is then used up. False leaves the click to the caller.
bool TQAutotitleFormatEditor::handleCustomInlineClick(const TQMouseEvent& event, TQTextLocation location,
                                                      bool* mouseWentUp) {
    // Set at the start so that the early returns below leave a defined value.
    if (mouseWentUp) *mouseWentUp = false;
    if (TQHooterView::handleCustomInlineClick(event, location, mouseWentUp)) return true;
    if (event.clickCount != 1) return false;
    // Tells a click from a drag: movement gives the event back, while a release or a wait that
    // runs out goes on to the menu. Only a release is reported through mouseWentUp.
    const TQMouseWaitResult waited = waitForMouseWithEvent(mouseEventSource(), event, 0.5);
    if (waited == kTQMouseWaitMoved) return false;
    if (waited == kTQMouseWaitWentUp && mouseWentUp) *mouseWentUp = true;
    const Ref<const Dictionary> attributes = attributesAtTextLocation(text().attributedString(), location);
    const auto* token = attributes ? attributes->valueForKey<TQAutotitleFormatElementToken>(kCustomInlineKey) : nullptr;
    if (!token) return false;
    // Held by its own reference, because a choice in the menu replaces the token in the text while
    // the element is still in use here.
    const Ref<const TQAutotitleFormatElement> element = token->element();
    const std::vector<std::pair<QString, std::int64_t>> items = popupItemsForElement(*element);
    if (items.empty()) return false;
    // Selects just the clicked token, since replaceSelectedElementSpecifier finds its target
    // through a selection of length 1.
    editor().selectTextLocationRange(TQTextLocationRangeMake(1, TQTextLocationStepOutOfInline(location)));
    QMenu menu(this);
    for (const auto& [title, specifier] : items) {
        QAction* item = menu.addAction(title);
        const std::int64_t chosen = specifier;
        const std::int32_t type = element->type();
        connect(item, &QAction::triggered, this,
                [this, type, chosen] { replaceSelectedElementSpecifier(type, chosen); });
    }
    // Blocks in its own event loop; the chosen action runs its handler through triggered, while
    // the menu on the stack still exists.
    menu.exec(QCursor::pos());
    return true;
}

void TQAutotitleFormatEditor::replaceSelectedElementSpecifier(std::int32_t type, std::int64_t specifier) {
    const TQTextLocationRange selection = editor().currentTextLocationRange();
    // A caret or a wider selection does not name one token, so nothing is replaced.
    if (selection.length != 1) return;
    const Ref<const Dictionary> attributes = attributesAtTextLocation(text().attributedString(), selection.location);
    const auto* token = attributes ? attributes->valueForKey<TQAutotitleFormatElementToken>(kCustomInlineKey) : nullptr;
    // The type must match too: a variable's specifier sent while a previous-level token is
    // selected is ignored instead of being stored with another meaning.
    if (!token || token->element()->type() != type) return;
    replaceCustomInlineInLocation(
        selection.location,
        makeRef<TQAutotitleFormatElementToken>(token->element()->autotitleFormatElementByChangingSpecifier(specifier)));
}

// Takes the specifier and not the level shown: 0 stands for level 1.
void TQAutotitleFormatEditor::setPreviousElementLevel(std::int64_t specifier) {
    replaceSelectedElementSpecifier(kPreviousLevel, specifier);
}

void TQAutotitleFormatEditor::setVariableElementSpecifier(std::int64_t specifier) {
    replaceSelectedElementSpecifier(kVariable, specifier);
}

void TQAutotitleFormatEditor::filterMutableAttributedStringForInsertionInTextEditor(AttributedString& inserted,
                                                                                    TQTextEditor& textEditor) {
    // The base filter goes first, and its result is then taken through a format and back, so
    // inserted text ends up holding only what a format valid for this field can express.
    TQHooterView::filterMutableAttributedStringForInsertionInTextEditor(inserted, textEditor);
    if (inserted.length() == 0) return;
    const Ref<const TQAutotitleFormat> format = formatOfEditorString(inserted);
    // The converted string ends in an end-of-text character, which is cut off below because the
    // field's text must not gain one in the middle. For "ab" the length is 3 and the range {0, 2}
    // is kept. The subtraction relies on that character being there.
    const Ref<AttributedString> valid =
        editorStringOfFormat(*format->autotitleFormatValidatingForLevel(level_, rules_), paragraphDirection());
    // Without its end-of-text character.
    inserted.setAttributedString(*valid->attributedSubstringFromRange({0, valid->length() - 1}));
}

// ---- The field's paragraph for a ruler

TQParagraphAttributesTarget* TQAutotitleFormatParagraphUI::target() const {
    // Looked up afresh on each request, so enabling, flags and selection count as they are now.
    // Null stands for nothing to edit, and the methods below answer it with null, 0 or no action.
    if (!field_.isEnabled() || !field_.allowEditingParagraphAttributes()) return nullptr;
    TQAttributesEditor* editor = field_.paragraphEditor();
    return editor && !editor->isBlocker() ? editor->paragraphTarget() : nullptr;
}

TQParagraphAttributesUIClient* TQAutotitleFormatParagraphUI::getParagraphAttributesEditor() {
    TQParagraphAttributesTarget* paragraphs = target();
    const AttributedString::Attributes attributes = paragraphs ? paragraphs->paragraphAttributes() : nullptr;
    // Compared by identity: a paragraph still in the shared surrounding style has no attributes of
    // its own, so the ruler gets no client.
    if (!attributes || attributes->rawObjectForKey(xml_paragraph_style) == surroundingParagraphStyle().get())
        return nullptr;
    return this;
}

std::optional<Rect> TQAutotitleFormatParagraphUI::paragraphContainerRectInView(const QWidget& view) {
    TQParagraphAttributesTarget* paragraphs = target();
    const TQStrikeContainer* container = paragraphs ? paragraphs->getParagraphContainer() : nullptr;
    const auto* targetView = qobject_cast<const TQView*>(&view);
    // The container must lie in this field, because the conversion below starts from field_'s
    // coordinates; the other view must be a TQView to convert the result back.
    if (!container || !targetView || container->getView() != &field_) return std::nullopt;
    const Size bounds = container->getBounds();
    const QRectF inField =
        field_.convertRectToWidget(container->transRectToView(MakeRect(0, 0, bounds.width, bounds.height), &field_));
    // The path runs from container to field, to the field's window, then into the other view.
    // mapFrom needs an ancestor, so that view has to sit in the same window. Only the origin is
    // mapped and the size is carried over.
    const QWidget* top = field_.window();
    const QPointF origin = view.mapFrom(top, field_.mapTo(top, inField.topLeft()));
    return targetView->convertRectFromWidget(QRectF(origin, inField.size()));
}

AttributedString::Attributes TQAutotitleFormatParagraphUI::paragraphAttributes() {
    TQParagraphAttributesTarget* paragraphs = target();
    return paragraphs ? paragraphs->paragraphAttributes() : nullptr;
}

std::uint64_t TQAutotitleFormatParagraphUI::getSelectedTab() {
    TQParagraphAttributesTarget* paragraphs = target();
    return paragraphs ? paragraphs->getSelectedTab() : 0;
}

void TQAutotitleFormatParagraphUI::setSelectedTab(std::uint64_t identification) {
    if (TQParagraphAttributesTarget* paragraphs = target()) paragraphs->setSelectedTab(identification);
}

void TQAutotitleFormatParagraphUI::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) {
    if (TQParagraphAttributesTarget* paragraphs = target()) paragraphs->setCurrentParagraphAttribute(key, value);
}

void TQAutotitleFormatParagraphUI::startContinuesChanges() {
    if (TQParagraphAttributesTarget* paragraphs = target()) paragraphs->startContinuesChanges();
}

void TQAutotitleFormatParagraphUI::finishContinuesChanges() {
    if (TQParagraphAttributesTarget* paragraphs = target()) paragraphs->finishContinuesChanges();
}

double TQAutotitleFormatParagraphUI::paragraphContainerWidth() {
    TQParagraphAttributesTarget* paragraphs = target();
    const TQStrikeContainer* container = paragraphs ? paragraphs->getParagraphContainer() : nullptr;
    // A width of 0 means there is no container to measure.
    return container ? container->getBounds().width : 0;
}

// ---- The insert popup

TQAutotitleFormatElementPopup::TQAutotitleFormatElementPopup(QWidget* parent)
    : QToolButton(parent), menu_(new QMenu(this)) {
    setText(AutotitleUITr::tr("Insert element"));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);
    buildMenu();
}

void TQAutotitleFormatElementPopup::setLevel(std::int64_t level) {
    level_ = level;
    // Rebuilt because the level decides whether a previous-level element is offered and which one
    // it is.
    buildMenu();
}

void TQAutotitleFormatElementPopup::setShowsPageNumberItem(bool pageNumbers, bool lineBreaks) {
    if (pageNumbers == showsPageNumberItem_ && lineBreaks == showLineBreakItem_) return;
    showsPageNumberItem_ = pageNumbers;
    showLineBreakItem_ = lineBreaks;
    buildMenu();
}

void TQAutotitleFormatElementPopup::buildMenu() {
    // Clearing deletes the actions the menu owns, and their connections with them, so no old entry
    // can choose from the new list.
    menu_->clear();
    elements_ = TQAutotitleInsertableElements(level_, showLineBreakItem_, showsPageNumberItem_);
    for (int i = 0; i < int(elements_.size()); ++i) {
        // The list and the menu are filled together, so an action's number is also its place in
        // elements_. At level 0 entry 2 is the tab, at level 1 it is the previous-level element,
        // which is why both must change at once.
        QAction* item = menu_->addAction(elements_[std::size_t(i)]->menuTitle());
        connect(item, &QAction::triggered, this, [this, i] { chooseItem(i); });
    }
}

QStringList TQAutotitleFormatElementPopup::itemTitles() const {
    QStringList titles;
    for (const QAction* a : menu_->actions()) titles << a->text();
    return titles;
}

void TQAutotitleFormatElementPopup::chooseItem(int index) {
    // The index is tested for being negative before the cast to an unsigned type. Without a field,
    // or with a disabled one, the choice has no effect.
    if (!field_ || index < 0 || std::size_t(index) >= elements_.size() || !field_->isEnabled()) return;
    // The focus returns to the field before inserting, because insertFormatElement works on the
    // editor currently responding to events and does nothing without one.
    field_->setFocus();
    field_->insertFormatElement(*elements_[std::size_t(index)]);
}

}  // namespace kavrit
