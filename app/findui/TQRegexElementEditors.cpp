/*
 * Builds the modal panels that edit the attributes of one element of a regular expression. A panel
 * is chosen by the element's class name, works on its own copy of the attributes, and on approval
 * yields a new element, leaving the given one alone. That dictionary is the state all controls
 * share: a finished edit is stored in it, and adjustToDictionary shows it in the controls again,
 * each class calling its base first. Approval stores text still pending in a focused field before
 * finalizeAttributes puts the values in order.
 */
#include "app/findui/TQRegexElementEditors.h"

#include "app/findui/FindUITr.h"

#include "find/TQRegexKeys.h"

#include "base/Log.h"
#include "platform/foundation/CodePointString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kavrit {

using namespace regexkeys;

// ---- Code points

QString TQUnicodeFormatterString(std::uint64_t codePoint) {
    // Pads to four hex digits below 0x10000 and to eight from there on: 0xE9 gives U+00E9 and
    // 0x1F600 gives U+0001F600.
    return QStringLiteral("U+") +
           QStringLiteral("%1").arg(codePoint, codePoint < 0x10000 ? 4 : 8, 16, QLatin1Char('0')).toUpper();
}

// Reads the first run of hex digits and ignores what surrounds it, so "U+00e9", "00E9" and "e9"
// all give 0xE9. The result holds either a code point or an error text.
TQUnicodeReading TQUnicodeFormatterRead(const QString& text) {
    const QString upper = text.toUpper();
    // Only ASCII digits and letters count; the text is already upper case, so a to f need no test
    // of their own.
    const auto isHex = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    qsizetype at = 0;
    while (at < upper.size() && !isHex(upper.at(at))) ++at;
    qsizetype end = at;
    while (end < upper.size() && isHex(upper.at(end))) ++end;
    const QString bad = FindUITr::tr("Bad formatting of unicode number");
    if (end == at) return {std::nullopt, bad};
    const std::uint64_t value = end - at > 8 ? 0 : upper.mid(at, end - at).toULongLong(nullptr, 16);
    // Values above 0x10FFFF lie outside Unicode, and 0xD800 to 0xDFFF are surrogates, which are
    // not characters on their own.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {std::nullopt, bad};
    return {std::uint32_t(value), {}};
}

// Maps a pair of counts to its place in kRepeatTypes. A maximum of 0 means no upper limit, so 3
// and 0 give type 5, 3 and 3 give 4, and 0 and 4 give 6. The fixed pairs must be tested first: 0
// and 1 would otherwise pass as a range. A pair such as 5 and 3 matches nothing, is logged and
// counts as 0.
int TQRepeaterTypeWithMinMax(std::uint64_t minimum, std::uint64_t maximum) {
    if (minimum == 1 && maximum == 1) return 0;
    if (minimum == 0 && maximum == 1) return 1;
    if (minimum == 0 && maximum == 0) return 2;
    if (minimum == 1 && maximum == 0) return 3;
    if (minimum == maximum && maximum != 0) return 4;
    if (minimum >= 2 && maximum == 0) return 5;
    if (minimum < maximum) return 6;
    TQLog_imp(1, QStringLiteral("TQRegexRepeaterController repeaterTypeWithMin, no matching case for min/max"));
    return 0;
}

namespace {

// One entry of the repeat menu, with the counts that are stored when it is chosen. A maximum of 0
// stands for no limit.
struct RepeatType {
    const char* title;
    std::uint64_t minimum;
    std::uint64_t maximum;
};
// The position in this table is the type number that TQRepeaterTypeWithMinMax returns and the menu
// keeps as item data, so the order must stay in step with that function. The titles are only
// marked for translation here and translated when the menu is filled.
constexpr RepeatType kRepeatTypes[] = {
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Once"), 1, 1},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Optional"), 0, 1},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Zero or more"), 0, 0},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Once or more"), 1, 0},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Exactly"), 2, 2},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "This much or more"), 2, 0},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Range"), 2, 3},
};

// The form is created on first use and then shared, so the rows of a base class's constructor come
// above those of its subclasses.
QFormLayout* formOf(QWidget* body) {
    if (auto* form = qobject_cast<QFormLayout*>(body->layout())) return form;
    return new QFormLayout(body);
}

QCheckBox* addCheckBox(QWidget* body, const QString& title, const char* name) {
    auto* box = new QCheckBox(title, body);
    box->setObjectName(QLatin1String(name));
    formOf(body)->addRow(box);
    return box;
}

QLineEdit* addLineEdit(QWidget* body, const QString& caption, const char* name) {
    auto* field = new QLineEdit(body);
    field->setObjectName(QLatin1String(name));
    formOf(body)->addRow(caption, field);
    return field;
}

// Zero and values outside Unicode give an empty string, which leaves the character field blank.
QString stringOfCodePoint(std::int64_t codePoint) {
    return codePoint > 0 && codePoint <= 0x10FFFF ? TQCodePointString(char32_t(codePoint)) : QString();
}

}  // namespace

// ---- The base

TQRegexElementEditor::TQRegexElementEditor(QWidget* parent) : TQModalPanel(parent), attributes_(Dictionary::make()) {}

// The class name must match exactly, so a new element class needs an entry here to be editable.
// Elements whose only extra choice is negation share one panel. An unknown name gives null.
std::unique_ptr<TQRegexElementEditor> TQRegexElementEditor::editorForElement(const TQRegex& element, QWidget* parent) {
    const QString name = element.className();
    if (name == QLatin1String("TQRegexGroup")) return std::make_unique<TQRegexGroupEditor>(parent);
    if (name == QLatin1String("TQRegexAnyCharacter")) return std::make_unique<TQRegexRepeaterEditor>(parent);
    if (name == QLatin1String("TQRegexCharacterRange")) return std::make_unique<TQRegexCharacterRangeEditor>(parent);
    if (name == QLatin1String("TQRegexCharacterSet")) return std::make_unique<TQRegexCharacterSetEditor>(parent);
    if (name == QLatin1String("TQRegexBackreference")) return std::make_unique<TQRegexBackreferenceEditor>(parent);
    static const QStringList classes{
        "TQRegexDigit",    "TQRegexWhitespace", "TQRegexLetter",    "TQRegexAlphanumeric", "TQRegexSpecialCharacter",
        "TQRegexCitation", "TQRegexHyperlink",  "TQRegexAutotitle", "TQRegexBookmark",     "TQRegexReference"};
    if (classes.contains(name)) return std::make_unique<TQRegexCharacterClassEditor>(parent);
    return nullptr;
}

// Returns null both when the element has no panel and when the session is not approved, so callers
// cannot tell the two apart. The given element is only read.
Ref<const TQRegex> TQRegexElementEditor::editRegex(const TQRegex& element, const QString& panelTitle,
                                                   QWidget* parentWindow) {
    const std::unique_ptr<TQRegexElementEditor> editor = editorForElement(element, parentWindow);
    if (!editor) return nullptr;
    editor->setAttributesDictionary(*element.attributesDictionary());
    if (!editor->runSession(panelTitle)) return nullptr;
    return element.copyWithAttributesDictionary(*editor->attributesDictionary());
}

// The entries are copied, so edits stay in the panel. The old ones are removed first, which means
// the argument must not be the panel's own dictionary.
void TQRegexElementEditor::setAttributesDictionary(const Dictionary& attributes) {
    attributes_->removeAllObjects();
    attributes_->addEntriesFromDictionary(attributes);
    adjustToDictionary();
}

bool TQRegexElementEditor::runSession(const QString& title) {
    setWindowTitle(title);
    adjustSize();
    // The size is adjusted first because the centring uses it. A panel without a parent is left
    // where it is.
    if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr)
        move(over->geometry().center() - rect().center());
    // The keys go to the first control that takes them (a count field may be off).
    QTimer::singleShot(0, this, [this] {
        for (QWidget* control : body()->findChildren<QWidget*>())
            if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)) {
                control->setFocus(Qt::OtherFocusReason);
                break;
            }
    });
    const bool ok = runModal();
    if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) over->activateWindow();
    return ok;
}

// The approving action may come while a field still has the focus and has not reported its edit,
// so pending text is stored first; finalizeAttributes then sees the final values. Approval is
// never refused here.
bool TQRegexElementEditor::approve() {
    commitEditing();
    finalizeAttributes();
    return true;
}

// A missing key reads as 0.
std::int64_t TQRegexElementEditor::integer(const QString& key) const { return attributes_->intForKey(key, 0); }

// ---- Repeater

TQRegexRepeaterEditor::TQRegexRepeaterEditor(QWidget* parent) : TQRegexElementEditor(parent) {
    type_ = new QComboBox(body());
    type_->setObjectName(QStringLiteral("type"));
    for (int i = 0; i < int(std::size(kRepeatTypes)); ++i) type_->addItem(FindUITr::tr(kRepeatTypes[i].title), i);
    formOf(body())->addRow(FindUITr::tr("Repeat:"), type_);
    min_ = addLineEdit(body(), FindUITr::tr("Minimum:"), "min");
    max_ = addLineEdit(body(), FindUITr::tr("Maximum:"), "max");
    greedy_ = addCheckBox(body(), FindUITr::tr("Greedy"), "greedy");
    // activated is sent only for a choice made by the user, so setting the index in
    // adjustToDictionary does not come back here. toggled, used for the check box, is also sent
    // for changes made by code and needs a signal blocker there.
    connect(type_, &QComboBox::activated, this, [this](int index) { typeChosen(type_->itemData(index).toInt()); });
    connect(min_, &QLineEdit::editingFinished, this, [this] { minRepeatsEntered(); });
    connect(max_, &QLineEdit::editingFinished, this, [this] { maxRepeatsEntered(); });
    connect(greedy_, &QCheckBox::toggled, this, [this](bool on) { store(kGreedyKey, Number::withBool(on)); });
}

void TQRegexRepeaterEditor::adjustToDictionary() {
    TQRegexElementEditor::adjustToDictionary();
    if (attributesDictionary()->isEmpty()) return;
    // The counts are read as unsigned 32-bit values, so the comparisons that pick the type never
    // see a negative number.
    const auto minimum = std::uint64_t(std::uint32_t(integer(kMinRepeatsKey)));
    const auto maximum = std::uint64_t(std::uint32_t(integer(kMaxRepeatsKey)));
    const int type = TQRepeaterTypeWithMinMax(minimum, maximum);
    type_->setCurrentIndex(type_->findData(type));
    // setText also clears the field's modified flag, which commitEditing uses to tell typed text
    // from shown text.
    min_->setText(QString::number(minimum));
    max_->setText(QString::number(maximum));
    // The minimum can be edited from type 4 on and the maximum only for a range, type 6. For the
    // other types the counts follow from the type.
    min_->setEnabled(type >= 4);
    max_->setEnabled(type == 6);
    // Without the blocker, showing the state would store it, adding the default to a dictionary
    // that has no such key.
    const QSignalBlocker quiet(greedy_);
    greedy_->setChecked(attributesDictionary()->boolForKey(kGreedyKey, true));
}

void TQRegexRepeaterEditor::typeChosen(int type) {
    if (type < 0 || type >= int(std::size(kRepeatTypes))) return;
    // Choosing a type replaces both counts with the table's values: type 6 stores 2 and 3 and,
    // through the refresh, enables both fields.
    store(kMinRepeatsKey, Number::withUInt(kRepeatTypes[type].minimum));
    store(kMaxRepeatsKey, Number::withUInt(kRepeatTypes[type].maximum));
    adjustToDictionary();
}

void TQRegexRepeaterEditor::minRepeatsEntered() {
    // Text that is not a number reads as 0.
    const std::int64_t n = min_->text().trimmed().toLongLong();
    const int stored =
        TQRepeaterTypeWithMinMax(std::uint32_t(integer(kMinRepeatsKey)), std::uint32_t(integer(kMaxRepeatsKey)));
    // Outside a range, a minimum of 0 or 1 is refused with a beep and the stored counts are shown
    // again. Exactly 1, for example, would be the same as type 0, which has its own menu entry.
    if ((n == 0 || n == 1) && stored != 6) {
        beep();
        adjustToDictionary();
        return;
    }
    store(kMinRepeatsKey, Number::withInt(n));
    // An exact count keeps both values equal: entering 5 stores 5 and 5, which still reads as type
    // 4.
    if (type_->currentData().toInt() == 4) store(kMaxRepeatsKey, Number::withInt(n));
    min_->setText(QString::number(integer(kMinRepeatsKey)));
    max_->setText(QString::number(integer(kMaxRepeatsKey)));
}

void TQRegexRepeaterEditor::maxRepeatsEntered() {
    const std::int64_t n = max_->text().trimmed().toLongLong();
    // The maximum must lie above the minimum: with a minimum of 2, entering 2 is refused and 3 is
    // stored. A refusal brings the stored text back.
    if (n <= integer(kMinRepeatsKey)) {
        beep();
        adjustToDictionary();
        return;
    }
    store(kMaxRepeatsKey, Number::withInt(n));
    min_->setText(QString::number(integer(kMinRepeatsKey)));
    max_->setText(QString::number(integer(kMaxRepeatsKey)));
}

void TQRegexRepeaterEditor::commitEditing() {
    // A field that has lost the focus has already reported its edit, so only the focused one can
    // hold pending text. Testing for a change avoids a beep over a value nobody typed.
    if (min_->hasFocus() && min_->isModified()) minRepeatsEntered();
    if (max_->hasFocus() && max_->isModified()) maxRepeatsEntered();
}

// ---- Group

TQRegexGroupEditor::TQRegexGroupEditor(QWidget* parent) : TQRegexRepeaterEditor(parent) {
    capturing_ = addCheckBox(body(), FindUITr::tr("Capturing"), "capturing");
    negated_ = addCheckBox(body(), FindUITr::tr("Negated"), "negated");
    name_ = addLineEdit(body(), FindUITr::tr("Name:"), "name");
    displayName_ = addCheckBox(body(), FindUITr::tr("Display name"), "displayName");
    connect(capturing_, &QCheckBox::toggled, this, [this](bool on) { store(kCapturingKey, Number::withBool(on)); });
    connect(negated_, &QCheckBox::toggled, this, [this](bool on) { store(kNegatedKey, Number::withBool(on)); });
    connect(displayName_, &QCheckBox::toggled, this, [this](bool on) { store(kDisplayNameKey, Number::withBool(on)); });
    // The name is stored only once editing is finished, while textEdited follows every keystroke
    // to keep the display box in step with it.
    connect(name_, &QLineEdit::editingFinished, this, [this] { nameEntered(); });
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { nameEdited(text); });
}

void TQRegexGroupEditor::adjustToDictionary() {
    TQRegexRepeaterEditor::adjustToDictionary();
    const Dictionary& a = *attributesDictionary();
    // All three boxes store on toggled, so they are silenced while the dictionary is shown;
    // otherwise its missing keys would be filled with the defaults below.
    const QSignalBlocker quietCapturing(capturing_), quietNegated(negated_), quietDisplay(displayName_);
    capturing_->setChecked(a.boolForKey(kCapturingKey, true));
    negated_->setChecked(a.boolForKey(kNegatedKey, false));
    const QString name = a.stringForKey(kNameKey);
    name_->setText(name);
    // Displaying the name makes sense only where there is one, so the box is off for an unnamed
    // group.
    displayName_->setEnabled(!name.isEmpty());
    displayName_->setChecked(a.boolForKey(kDisplayNameKey, false));
}

void TQRegexGroupEditor::nameEntered() {
    const QString text = name_->text();
    store(kNameKey, String::with(text));
    // An emptied name takes its display flag with it, so the dictionary does not ask for a name
    // that is missing. The refresh then disables the box.
    if (text.isEmpty()) store(kDisplayNameKey, Number::withBool(false));
    adjustToDictionary();
}

// Runs while the user types. The name itself is not stored yet, but clearing the field at once
// unchecks and disables the box and stores its flag as false.
void TQRegexGroupEditor::nameEdited(const QString& text) {
    if (!text.isEmpty()) {
        displayName_->setEnabled(true);
        return;
    }
    displayName_->setEnabled(false);
    displayName_->setChecked(false);
    store(kDisplayNameKey, Number::withBool(false));
}

void TQRegexGroupEditor::commitEditing() {
    // The base goes first so that a pending repeat count is stored too.
    TQRegexRepeaterEditor::commitEditing();
    if (name_->hasFocus() && name_->isModified()) nameEntered();
}

// ---- Character classes

TQRegexCharacterClassEditor::TQRegexCharacterClassEditor(QWidget* parent) : TQRegexRepeaterEditor(parent) {
    negate_ = addCheckBox(body(), FindUITr::tr("Negate"), "negate");
    connect(negate_, &QCheckBox::toggled, this, [this](bool on) { store(kNegatedKey, Number::withBool(on)); });
}

void TQRegexCharacterClassEditor::adjustToDictionary() {
    TQRegexRepeaterEditor::adjustToDictionary();
    // setChecked would otherwise send toggled and store the default under a key the dictionary may
    // not have.
    const QSignalBlocker quiet(negate_);
    negate_->setChecked(attributesDictionary()->boolForKey(kNegatedKey, false));
}

TQRegexCharacterSetEditor::TQRegexCharacterSetEditor(QWidget* parent) : TQRegexCharacterClassEditor(parent) {
    members_ = addLineEdit(body(), FindUITr::tr("Characters:"), "members");
    connect(members_, &QLineEdit::editingFinished, this,
            [this] { store(kMembersKey, String::with(members_->text())); });
}

void TQRegexCharacterSetEditor::adjustToDictionary() {
    TQRegexCharacterClassEditor::adjustToDictionary();
    members_->setText(attributesDictionary()->stringForKey(kMembersKey));
}

void TQRegexCharacterSetEditor::commitEditing() {
    TQRegexCharacterClassEditor::commitEditing();
    // No test for a change is needed: unchanged text just stores the same members again.
    if (members_->hasFocus()) store(kMembersKey, String::with(members_->text()));
}

TQRegexCharacterRangeEditor::TQRegexCharacterRangeEditor(QWidget* parent) : TQRegexCharacterClassEditor(parent) {
    // Each end of the range has two fields for the same number, the code point and the character.
    // The character fields carry no caption and stand below their partner.
    startUnicode_ = addLineEdit(body(), FindUITr::tr("From:"), "startUnicode");
    startString_ = addLineEdit(body(), QString(), "startString");
    endUnicode_ = addLineEdit(body(), FindUITr::tr("To:"), "endUnicode");
    endString_ = addLineEdit(body(), QString(), "endString");
    connect(startUnicode_, &QLineEdit::editingFinished, this, [this] { unicodeEntered(false); });
    connect(endUnicode_, &QLineEdit::editingFinished, this, [this] { unicodeEntered(true); });
    connect(startString_, &QLineEdit::editingFinished, this, [this] { stringEntered(false); });
    connect(endString_, &QLineEdit::editingFinished, this, [this] { stringEntered(true); });
}

void TQRegexCharacterRangeEditor::adjustToDictionary() {
    TQRegexCharacterClassEditor::adjustToDictionary();
    const std::int64_t start = integer(kRangeStartKey);
    const std::int64_t end = integer(kRangeEndKey);
    // All four fields are filled from the two stored numbers, so an edit in one field of a pair
    // shows up in the other.
    startUnicode_->setText(TQUnicodeFormatterString(std::uint64_t(start)));
    endUnicode_->setText(TQUnicodeFormatterString(std::uint64_t(end)));
    startString_->setText(stringOfCodePoint(start));
    endString_->setText(stringOfCodePoint(end));
}

void TQRegexCharacterRangeEditor::unicodeEntered(bool end) {
    QLineEdit* field = end ? endUnicode_ : startUnicode_;
    const TQUnicodeReading reading = TQUnicodeFormatterRead(field->text());
    if (!reading.codePoint) {
        // A rejected entry leaves the stored number alone and explains itself in the tooltip,
        // which stays until a good entry clears it. The refresh at the end puts the old number
        // back in the field.
        field->setToolTip(reading.error);
        beep();
    } else {
        field->setToolTip({});
        store(end ? kRangeEndKey : kRangeStartKey, Number::withUInt(*reading.codePoint));
    }
    adjustToDictionary();
}

void TQRegexCharacterRangeEditor::stringEntered(bool end) {
    const QString text = (end ? endString_ : startString_)->text();
    // Only the first character counts, and it is taken as a whole code point, so one beyond 0xFFFF
    // is not cut in half. "abc" stores the code of "a"; an empty field keeps the old number.
    if (!text.isEmpty()) store(end ? kRangeEndKey : kRangeStartKey, Number::withUInt(text.toUcs4().value(0)));
    adjustToDictionary();
}

void TQRegexCharacterRangeEditor::commitEditing() {
    TQRegexCharacterClassEditor::commitEditing();
    // At most one field has the focus, so at most one of these runs. Unchanged text leads back to
    // the number already stored.
    if (startUnicode_->hasFocus()) unicodeEntered(false);
    if (endUnicode_->hasFocus()) unicodeEntered(true);
    if (startString_->hasFocus()) stringEntered(false);
    if (endString_->hasFocus()) stringEntered(true);
}

void TQRegexCharacterRangeEditor::finalizeAttributes() {
    const auto start = std::int32_t(integer(kRangeStartKey));
    const auto end = std::int32_t(integer(kRangeEndKey));
    // A reversed range is turned round, so the finished element has start at or below end: Z to A,
    // 0x5A and 0x41, becomes 0x41 and 0x5A. This waits until approval, as the ends may be out of
    // order while the user changes one after the other.
    if (start <= end) return;
    store(kRangeStartKey, Number::withInt(end));
    store(kRangeEndKey, Number::withInt(start));
}

// ---- Backreference

TQRegexBackreferenceEditor::TQRegexBackreferenceEditor(QWidget* parent) : TQRegexElementEditor(parent) {
    index_ = new QComboBox(body());
    index_->setObjectName(QStringLiteral("index"));
    // The number is kept as item data too, so the stored value does not depend on the item's
    // position, which is one less.
    for (int i = 1; i <= 9; ++i) index_->addItem(QString::number(i), i);
    formOf(body())->addRow(FindUITr::tr("Group:"), index_);
    connect(index_, &QComboBox::activated, this,
            [this](int item) { store(kBackreferenceIndexKey, Number::withInt(index_->itemData(item).toInt())); });
}

void TQRegexBackreferenceEditor::adjustToDictionary() {
    TQRegexElementEditor::adjustToDictionary();
    // An index outside 1 to 9, or a missing one, which reads as 0, is not found; the menu then
    // shows no choice, and the dictionary keeps its value until the user picks one.
    index_->setCurrentIndex(index_->findData(int(integer(kBackreferenceIndexKey))));
}

}  // namespace kavrit
