/*
 * Converts a reference format to editable rich text and back, and lets the user change its
 * elements in place. On the way in, format elements held as custom inlines are wrapped in tokens;
 * on the way out the tokens are unwrapped, so the model's conversion functions meet plain
 * elements. Elements are not altered where they stand: a level picked from the menu or an accepted
 * texts panel yields a new element in a new token. The format's name travels beside the text in
 * formatName_, since the string does not carry it.
 */
#include "app/autotitleui/TQXrefFormatEditor.h"

#include "app/autotitleui/AutotitleUITr.h"

#include "maps/TQReferenceFormatRendering.h"

#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace kavrit {

namespace {

using Type = TQReferenceFormatElementType;
constexpr std::int32_t kPageNumber = std::int32_t(Type::PageNumber);
constexpr std::int32_t kPreviousNumber = std::int32_t(Type::AutotitlePreviousNumber);

// The field and both conversions share this one style. Text is told apart from specially styled
// text by comparing with it, so the two directions must be given the same style.
const Ref<TQCharacterStyle>& xrefSurroundingCharacterStyle() {
    static const Ref<TQCharacterStyle> style = TQCharacterStyle::systemCharacterStyle();
    return style;
}

const Ref<TQParagraphStyle>& xrefSurroundingParagraphStyle() {
    static const Ref<TQParagraphStyle> style = TQParagraphStyle::systemParagraphStyle();
    return style;
}

// Swaps the objects under kCustomInlineKey in place. Just the attribute of one character is
// replaced, so length and indexes stay valid while the loop runs. A null from swap leaves the held
// object as it was.
void replaceXrefCustomInlines(AttributedString& string, const std::function<ObjectRef(const Object&)>& swap) {
    for (std::uint64_t i = 0; i < string.length(); ++i) {
        if (string.string().at(qsizetype(i)) != QChar(TQCustomInlineCharacter)) continue;
        const ObjectRef held = string.attributeAtIndex(kCustomInlineKey, i);
        if (!held) continue;
        if (ObjectRef swapped = swap(*held))
            string.addAttributeValueRange(kCustomInlineKey, std::move(swapped), {i, 1});
    }
}

// The pointer is borrowed from the text's attributes and not owned, so callers finish with it
// before they change the text.
const TQReferenceFormatElementToken* tokenAt(const AttributedString& text, TQTextLocation location) {
    const Ref<const Dictionary> attributes = attributesAtTextLocation(text, location);
    return attributes ? attributes->valueForKey<TQReferenceFormatElementToken>(kCustomInlineKey) : nullptr;
}

}  // namespace

QString TQReferenceFormatElementBadgeText(std::int32_t type, std::int64_t previousLevelIndex) {
    switch (Type(type)) {
    case Type::PageNumber: return AutotitleUITr::tr("Page #");
    case Type::NoteSymbol: return AutotitleUITr::tr("Note #");
    case Type::AutotitleFormat: return AutotitleUITr::tr("Auto-title format");
    case Type::AutotitleTitle: return AutotitleUITr::tr("Auto-title title");
    case Type::AutotitleCurrentNumber: return AutotitleUITr::tr("Auto-title curr#");
    // The index is stored from 0 and shown from 1: index 2 reads "prev#3". Other types ignore it.
    case Type::AutotitlePreviousNumber: return AutotitleUITr::tr("Auto-title prev#%1").arg(previousLevelIndex + 1);
    case Type::AutotitleRangeStart: return AutotitleUITr::tr("Autotitle range start");
    case Type::AutotitleRangeEnd: return AutotitleUITr::tr("Autotitle range end");
    case Type::ImageTitle: return AutotitleUITr::tr("Image title");
    default: return QStringLiteral("?");
    }
}

std::int64_t TQReferenceFormatElementPreviousLevelIndex(const TQReferenceFormatElement& element) {
    const auto* index =
        element.contents() ? element.contents()->valueForKey<Number>(kTQReferenceFormatPreviousLevelIndexKey) : nullptr;
    // With 0 for a missing index, a previous-number element without contents shows as "prev#1".
    return index ? index->intValue() : 0;
}

// ---- Tokens and badges

Ref<const TQGlypher> TQReferenceFormatElementToken::copyGlypher() const {
    // The glypher copies the type and level and keeps no link to the element. A changed level
    // therefore needs a new token.
    return makeRef<TQReferenceFormatElementRendering>(element_->type(),
                                                      TQReferenceFormatElementPreviousLevelIndex(*element_));
}

bool TQReferenceFormatElementToken::shouldEditOnDoubleClick() const { return element_->type() == kPageNumber; }

ObjectRef TQReferenceFormatElementToken::runEditPanel() {
    // Repeats the type test of shouldEditOnDoubleClick, so a direct call for another type opens no
    // panel. This token keeps its element even when the panel is accepted; the caller gets the
    // edited one in the returned token.
    if (element_->type() != kPageNumber) return nullptr;
    const Ref<const TQReferenceFormatElement> edited =
        TQConditionalReferenceFormatElementEditor::editConditionalReferenceFormatElement(*element_);
    return edited ? makeRef<TQReferenceFormatElementToken>(edited) : nullptr;
}

bool TQReferenceFormatElementToken::isEqual(const Object& other) const {
    // The class test must come first, as the cast after it is unchecked. Equality and hash both go
    // by the element, so equal tokens hash alike.
    return isMemberOfClassOf(other) &&
           static_cast<const TQReferenceFormatElementToken&>(other).element_->isEqual(*element_);
}

bool TQReferenceFormatElementRendering::hasPopup() const { return type_ == kPreviousNumber; }

bool TQReferenceFormatElementRendering::isEqual(const Object& other) const {
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQReferenceFormatElementRendering&>(other);
    // Compares the same two fields that hash combines; a field added to one must be added to the
    // other.
    return o.type_ == type_ && o.prevLevelIndex_ == prevLevelIndex_;
}

// ---- The field

TQXrefFormatEditor::TQXrefFormatEditor(QWidget* parent) : TQHooterView(parent) {
    // Called here because a virtual call made from the base class's constructor does not reach
    // this override.
    setDefaultFlags();
    adjustToFlags();
    setCharacterStyle(xrefSurroundingCharacterStyle());
    setParagraphStyle(xrefSurroundingParagraphStyle());
}

TQXrefFormatEditor::~TQXrefFormatEditor() = default;

void TQXrefFormatEditor::setDefaultFlags() {
    // The base's defaults are set first so that the settings below win over them. Custom inlines
    // have to be allowed because the badges are custom inlines; normal inlines and autotitles are
    // kept out.
    TQHooterView::setDefaultFlags();
    setFlags({.allowEditingCharacterAttributes = true,
              .partialCharacterAttributes = false,
              .allowEditingParagraphAttributes = false,
              .allowNormalInlines = false,
              .allowAutotitles = false,
              .allowCustomInlines = true,
              .allowMultipleParagraphs = false,
              .tabMovesToNextField = false,
              .singleLine = true});
    setEnableMarkings(false);
}

Ref<AttributedString> TQXrefFormatEditor::editorStringOfFormat(const TQReferenceFormat& format) {
    Ref<AttributedString> string = TQReferenceFormatEditorString(format, xrefSurroundingCharacterStyle());
    replaceXrefCustomInlines(*string, [](const Object& held) -> ObjectRef {
        const auto* element = objectCast<const TQReferenceFormatElement>(&held);
        // Anything that is not a format element gives null and so stays unwrapped.
        return element ? makeRef<TQReferenceFormatElementToken>(Ref<const TQReferenceFormatElement>(element)) : nullptr;
    });
    return string;
}

Ref<const TQReferenceFormat> TQXrefFormatEditor::formatOfEditorString(const AttributedString& string,
                                                                      const std::optional<QString>& name) {
    // Works on a copy, because the swap below would otherwise strip the tokens from the caller's
    // string.
    const auto copy = makeRef<AttributedString>(string);
    replaceXrefCustomInlines(*copy, [](const Object& held) -> ObjectRef {
        const auto* token = objectCast<const TQReferenceFormatElementToken>(&held);
        return token ? ObjectRef(token->element()) : nullptr;
    });
    // Adds the closing end-of-text character when it is missing: "see " and one badge are 5
    // characters and become 6. The length is tested first because back() may not be called on an
    // empty string.
    if (copy->length() == 0 || copy->string().back() != QChar(TQEndOfTextCharacter))
        copy->appendAttributedString(
            AttributedString(QString(QChar(TQEndOfTextCharacter)), AttributedString::emptyAttributes()));
    return TQReferenceFormatWithEditorString(*copy, xrefSurroundingCharacterStyle().get(), name);
}

void TQXrefFormatEditor::setFormat(const TQReferenceFormat& format) {
    // Replaces the text and the name together; getFormat later joins the two again.
    setText(*editorStringOfFormat(format));
    formatName_ = format.formatName();
}

Ref<const TQReferenceFormat> TQXrefFormatEditor::getFormat() const {
    return formatOfEditorString(*getText(), formatName_);
}

void TQXrefFormatEditor::insertFormatElement(const TQReferenceFormatElement& element) {
    // Does nothing when no text editor is taking events. The token refers to the passed element
    // itself, so the element must be one that a Ref can hold, not a local object.
    if (TQTextEditor* text = editor().currentEventResponderEditor())
        text->insertCustomInlineAtSelection(
            makeRef<TQReferenceFormatElementToken>(Ref<const TQReferenceFormatElement>(&element)), false);
}

bool TQXrefFormatEditor::handleCustomInlineClick(const TQMouseEvent& event, TQTextLocation location,
                                                 bool* mouseWentUp) {
    if (mouseWentUp) *mouseWentUp = false;
    // The base class goes first, and a click it has handled ends here.
    if (TQHooterView::handleCustomInlineClick(event, location, mouseWentUp)) return true;
    if (event.clickCount != 1) return false;
    // Waits up to half a second to tell a click from a drag. Movement returns false and opens no
    // menu. A release is reported through mouseWentUp, while a button held still simply runs out
    // the time; both go on to the badge test.
    const TQMouseWaitResult waited = waitForMouseWithEvent(mouseEventSource(), event, 0.5);
    if (waited == kTQMouseWaitMoved) return false;
    if (waited == kTQMouseWaitWentUp && mouseWentUp) *mouseWentUp = true;
    const TQReferenceFormatElementToken* token = tokenAt(text().attributedString(), location);
    // This can return false with *mouseWentUp already true, so a caller has to read the flag even
    // when the click was not handled.
    if (!token || token->element()->type() != kPreviousNumber) return false;
    // Selects exactly the clicked badge, length 1, because setPreviousElementLevel finds its
    // element through the selection and not through the click's location.
    editor().selectTextLocationRange(TQTextLocationRangeMake(1, TQTextLocationStepOutOfInline(location)));
    QMenu menu(this);
    // The labels run from 1 and the stored indexes from 0: choosing "3" stores 2, which the badge
    // shows as "prev#3".
    for (std::int64_t n = 1; n <= 9; ++n)
        connect(menu.addAction(QString::number(n)), &QAction::triggered, this,
                [this, n] { setPreviousElementLevel(n - 1); });
    // Blocks until the menu closes, so the menu can live on the stack. Closing it without a choice
    // still counts as a handled click.
    menu.exec(QCursor::pos());
    return true;
}

void TQXrefFormatEditor::setPreviousElementLevel(std::int64_t levelIndex) {
    const TQTextLocationRange selection = editor().currentTextLocationRange();
    if (selection.length != 1) return;
    const TQReferenceFormatElementToken* token = tokenAt(text().attributedString(), selection.location);
    // The selection may hold plain text or another kind of badge, so the type is checked again
    // here.
    if (!token || token->element()->type() != kPreviousNumber) return;
    // The new contents hold the level index alone; nothing is carried over from the old contents.
    auto contents = makeRef<Dictionary>();
    contents->setObjectForKey(Number::withInt(levelIndex), kTQReferenceFormatPreviousLevelIndexKey);
    // The new token is fully built before the call replaces the old one, so the borrowed pointer
    // is not used afterwards.
    replaceCustomInlineInLocation(selection.location,
                                  makeRef<TQReferenceFormatElementToken>(
                                      token->element()->referenceFormatElementByChangingContents(std::move(contents))));
}

// ---- The page-number texts panel

const std::array<QString, TQConditionalReferenceFormatElementEditor::kConditionCount>&
TQConditionalReferenceFormatElementEditor::conditionKeys() {
    // The position in this list is the index shared by boxes_, fields_ and the titles in the
    // constructor. Index 2, for example, is "Above, same page:" in all of them, so a reordering
    // must be made in both lists.
    static const std::array<QString, kConditionCount> keys{
        kTQReferenceFormatAboveKey,         kTQReferenceFormatBelowKey,    kTQReferenceFormatAboveSamePageKey,
        kTQReferenceFormatBelowSamePageKey, kTQReferenceFormatNextPageKey, kTQReferenceFormatPreviousPageKey,
        kTQReferenceFormatOppositePageKey};
    return keys;
}

QString TQConditionalReferenceFormatElementEditor::textForDisabledField() { return AutotitleUITr::tr("<use default>"); }

TQConditionalReferenceFormatElementEditor::TQConditionalReferenceFormatElementEditor(QWidget* parent)
    : QDialog(parent), defaultField_(new QLineEdit(this)) {
    setWindowTitle(AutotitleUITr::tr("Page Number Texts"));
    setModal(true);
    const std::array<QString, kConditionCount> titles{AutotitleUITr::tr("Above:"),
                                                      AutotitleUITr::tr("Below:"),
                                                      AutotitleUITr::tr("Above, same page:"),
                                                      AutotitleUITr::tr("Below, same page:"),
                                                      AutotitleUITr::tr("Next page:"),
                                                      AutotitleUITr::tr("Previous page:"),
                                                      AutotitleUITr::tr("Opposite page:")};
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(AutotitleUITr::tr("Default:"), this), 0, 0);
    grid->addWidget(defaultField_, 0, 1);
    // Row 0 belongs to the default text, so condition i sits in row i + 1. The boxes start
    // unticked while their fields are still enabled and empty; fillFromElement brings the two into
    // step and has to run before the panel is shown.
    for (int i = 0; i < kConditionCount; ++i) {
        boxes_[std::size_t(i)] = new QCheckBox(titles[std::size_t(i)], this);
        fields_[std::size_t(i)] = new QLineEdit(this);
        grid->addWidget(boxes_[std::size_t(i)], i + 1, 0);
        grid->addWidget(fields_[std::size_t(i)], i + 1, 1);
        connect(boxes_[std::size_t(i)], &QCheckBox::toggled, this, [this, i] { adjustFieldToCheckbox(i); });
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(AutotitleUITr::tr("\"#\" stands for the page number."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TQConditionalReferenceFormatElementEditor::adjustFieldToCheckbox(int index) {
    QLineEdit* field = fields_[std::size_t(index)];
    // Runs when a box is toggled. Ticking starts with an empty field, and unticking overwrites
    // what was typed, so ticking again does not bring the text back.
    if (boxes_[std::size_t(index)]->isChecked()) {
        field->clear();
        field->setEnabled(true);
        field->setFocus();
    } else {
        field->setText(textForDisabledField());
        field->setEnabled(false);
    }
}

void TQConditionalReferenceFormatElementEditor::fillFromElement(const TQReferenceFormatElement& element) {
    const Dictionary* contents = element.contents().get();
    // With no contents at all, each lookup gives null and the conditions come out unticked.
    const auto text = [contents](const QString& key) -> const String* {
        return contents ? contents->valueForKey<String>(key) : nullptr;
    };
    if (const String* d = text(kTQReferenceFormatDefaultKey)) defaultField_->setText(d->string());
    for (int i = 0; i < kConditionCount; ++i) {
        const String* condition = text(conditionKeys()[std::size_t(i)]);
        QCheckBox* box = boxes_[std::size_t(i)];
        QLineEdit* field = fields_[std::size_t(i)];
        // Without the blocker, setChecked would run adjustFieldToCheckbox and move the keyboard
        // focus to the field of a newly ticked condition.
        const QSignalBlocker block(box);
        // What counts is that the key exists, not that its text has characters: a condition stored
        // with an empty text is shown ticked.
        box->setChecked(condition != nullptr);
        field->setText(condition ? condition->string() : textForDisabledField());
        field->setEnabled(condition != nullptr);
    }
}

Ref<const TQReferenceFormatElement>
TQConditionalReferenceFormatElementEditor::elementFromControls(const TQReferenceFormatElement& element) const {
    // Starts from an empty dictionary, so clearing a box removes its key, which fillFromElement
    // reads back as unticked. The box decides and not the field, because an unticked field holds
    // "<use default>" as real text that must not be stored. A ticked box with an empty field
    // stores an empty text.
    auto contents = makeRef<Dictionary>();
    contents->setObjectForKey(String::with(defaultField_->text()), kTQReferenceFormatDefaultKey);
    for (int i = 0; i < kConditionCount; ++i)
        if (boxes_[std::size_t(i)]->isChecked())
            contents->setObjectForKey(String::with(fields_[std::size_t(i)]->text()), conditionKeys()[std::size_t(i)]);
    return element.referenceFormatElementByChangingContents(std::move(contents));
}

Ref<const TQReferenceFormatElement> TQConditionalReferenceFormatElementEditor::editConditionalReferenceFormatElement(
    const TQReferenceFormatElement& element, QWidget* parent) {
    // The panel lives on the stack for the whole modal run. Its controls still exist after exec
    // returns, so they can be read then.
    TQConditionalReferenceFormatElementEditor panel(parent);
    panel.fillFromElement(element);
    if (panel.exec() != QDialog::Accepted) return nullptr;
    return panel.elementFromControls(element);
}

}  // namespace kavrit
