/*
 * Builds popups whose items carry objects, mostly shared enum instances, and reads the selection
 * back from those objects. Most menus are described by a TQEnumChoiceMenu: an enum class, an
 * optional "any" title and a list of values, made once and then shared. TQEnumChoicePopupBase
 * turns such a description into items, while the stroke and wrap popups write their own. Marker
 * objects stand for entries that are not enum values, so they must be ruled out before a selected
 * object is cast. Changing a popup's options rebuilds its menu, and the selection is not restored.
 */
#include "app/controls/TQEnumPopups.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQPixelImageConversion.h"
#include "app/services/TQInterfaceImage.h"

#include "base/Log.h"
#include "platform/foundation/CodePointString.h"
#include "strikes/TQStrokeDrawing.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace kavrit {

namespace {

// A localized title with each "%@" taking the next code point.
QString choiceTitle(const char* english, const std::vector<char32_t>& placeholders) {
    // Translated before the placeholders are filled, since the lookup needs the English text with
    // its "%@" intact.
    QString title = ControlsTr::tr(english);
    for (char32_t c : placeholders) {
        // Each search starts from the beginning; it finds the next placeholder because the earlier
        // ones are already replaced. "Hebrew (%@, %@, %@)" thus takes U+05D0, U+05D1 and U+05D2
        // from left to right.
        const qsizetype at = title.indexOf(QLatin1String("%@"));
        // Surplus code points are dropped when a title has fewer placeholders; a placeholder
        // without a code point stays in the title as "%@".
        if (at < 0) break;
        title.replace(at, 2, TQCodePointString(c));
    }
    return title;
}

// An object that equals nothing but itself, so a search for an enum value cannot match it by
// content and two markers stay distinct.
class ActionItemMarker final : public Object {
public:
    bool isEqual(const Object& other) const override { return &other == this; }
};

}  // namespace

// Each call makes a new marker. A caller has to keep the one it put in its menu in order to
// recognize the item later.
ObjectRef TQMakeActionItemMarker() { return makeRef<ActionItemMarker>(); }

// The marker is made once per popup and kept across setups, so the comparisons in enumValue and
// editItemSelected hold after a rebuild.
TQEnumPopup::TQEnumPopup(QWidget* parent) : TQPopupButton(parent), editMarker_(TQMakeActionItemMarker()) {}

void TQEnumPopup::setupWithEnumClass(TQEnumGetInstances theClass, const TQEnumPopupSetup& setup) {
    removeAllItems();
    bool first = true;
    for (const TQEnum* instance : TQEnum::allInstancesIn(theClass)) {
        // The nil item is added together with the first instance, so an enum without instances
        // gets none. It carries no object, which is how enumValue comes to return null for it.
        if (first && !setup.nilItem.isEmpty()) {
            addItemWithTitle(setup.nilItem);
            if (setup.separateNilItem) addSeparatorItem();
        }
        first = false;
        addItemWithTitle(instance->stringDescription(), ObjectRef(instance));
    }
    if (!setup.editItem.isEmpty()) {
        addSeparatorItem();
        addItemWithTitle(setup.editItem, editMarker_);
    }
}

// Null means the nil item, no selection or the edit item; editItemSelected tells the last one
// apart. The marker is ruled out before the cast because it is not a TQEnum.
const TQEnum* TQEnumPopup::enumValue() const {
    const ObjectRef selected = selectedRepresentedObject();
    if (!selected || selected.get() == editMarker_.get()) return nullptr;
    return static_cast<const TQEnum*>(selected.get());
}

// Null selects position 0, where setupWithEnumClass puts the nil item. If the first item carries
// an object there is no nil item: this is logged, and the first item is selected all the same.
void TQEnumPopup::setEnumValue(const TQEnum* value) {
    if (value) {
        setCurrentIndex(indexOfItemWithRepresentedObject(ObjectRef(value)));
        return;
    }
    if (const ObjectRef first = representedObjectAt(0))
        TQLog_imp(1, QStringLiteral("TQEnumPopup: called with nil with no nil item enaled %1"), first->description());
    // An empty popup has no position 0, so it gets no selection.
    setCurrentIndex(count() > 0 ? 0 : -1);
}

bool TQEnumPopup::editItemSelected() const {
    const ObjectRef selected = selectedRepresentedObject();
    return selected && selected.get() == editMarker_.get();
}

// Leaves the menu empty. A call to buildMenu from here could not reach a derived class's version,
// so the derived constructors in this code make the call themselves.
TQEnumChoicePopupBase::TQEnumChoicePopupBase(const TQEnumChoiceMenu& menu, QWidget* parent)
    : TQPopupButton(parent), menu_(menu) {}

// The flag has a visible effect in the base menu only if the description has an anyItem title; for
// the others the rebuild gives the same items, with the selection lost.
void TQEnumChoicePopupBase::setAllowNilValue(bool allow) {
    if (allow == allowNilValue_) return;
    allowNilValue_ = allow;
    buildMenu();
}

void TQEnumChoicePopupBase::setSelectedValue(const ObjectRef& value) {
    setCurrentIndex(indexOfItemWithRepresentedObject(value));
}

void TQEnumChoicePopupBase::buildMenu() {
    removeAllItems();
    if (allowNilValue_ && menu_.anyItem) {
        // The "any" entry carries a marker rather than no object, so it can be told from an empty
        // selection and found again by setSelectedValue.
        addItemWithTitle(ControlsTr::tr(menu_.anyItem), nullMarker());
        addSeparatorItem();
    }
    const TQEnumInstances instances = menu_.theClass();
    // An empty list stands for the whole enum, in the order allInstancesIn gives and with the
    // instances' own descriptions. Pictures from itemImage are used in this branch alone.
    if (menu_.items.empty()) {
        for (const TQEnum* instance : TQEnum::allInstancesIn(menu_.theClass)) {
            addItemWithTitle(instance->stringDescription(), ObjectRef(instance));
            // The item just added is the last one, hence count() - 1.
            if (menu_.itemImage) setItemIcon(count() - 1, menu_.itemImage(*instance));
        }
        return;
    }
    for (const TQEnumChoiceItem& item : menu_.items) {
        if (item.separator) {
            addSeparatorItem();
            continue;
        }
        // A value unknown to the enum gives null. The item is still added, without an object, and
        // with an empty title if the description has none of its own.
        const TQEnum* instance = TQEnum::lookupInstance(item.value, instances);
        addItemWithTitle(item.title ? choiceTitle(item.title, item.placeholders)
                                    : (instance ? instance->stringDescription() : QString()),
                         ObjectRef(instance));
    }
}

namespace {

TQEnumChoiceItem separator() { return {.separator = true}; }

// Turns a negative number into a separator and any other into an item titled by its instance: {19,
// -1, 0} makes an item, a line and another item. Enum values listed this way must therefore not be
// negative.
std::vector<TQEnumChoiceItem> byDescription(std::initializer_list<int> values) {
    std::vector<TQEnumChoiceItem> items;
    for (int value : values) items.push_back(value < 0 ? separator() : TQEnumChoiceItem{.value = value});
    return items;
}

// The static exists once per T and keeps the arguments of the first call; later calls get that
// same menu and their lists are discarded. Two different menus for one enum therefore cannot both
// come from here. The returned reference stays valid while the program runs.
template <class T>
const TQEnumChoiceMenu& menuOf(const char* anyItem, std::vector<TQEnumChoiceItem> items) {
    static const TQEnumChoiceMenu menu{&T::getInstances, anyItem, std::move(items)};
    return menu;
}

constexpr char32_t kDagger = 0x2020, kDoubleDagger = 0x2021, kSection = 0x00A7;

}  // namespace

// The numbers are enum values for lookupInstance, and the order of the list is the order in the
// popup. Without an "any" title, setAllowNilValue adds nothing to this menu.
const TQEnumChoiceMenu& TQCellVerticalAlignmentMenu() {
    return menuOf<TQCellVerticalAlignment>(nullptr, {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Top")},
                                                     {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Middle")},
                                                     {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Bottom")},
                                                     {3, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Justify")}});
}
// The title in angle brackets shows up only after setAllowNilValue(true).
const TQEnumChoiceMenu& TQCharacterDirectionMenu() {
    return menuOf<TQCharacterDirection>(QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any direction>"),
                                        {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Default")},
                                         {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Left to Right")},
                                         {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Right to Left")}});
}
// Order and value are independent: Overline, 4, stands before Strikethrough, 2. Rearranging the
// rows changes what the user sees, but changing a number changes what is chosen.
const TQEnumChoiceMenu& TQLineTypeMenu() {
    return menuOf<TQLineType>(QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any line>"),
                              {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "None")},
                               separator(),
                               {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Underline")},
                               {4, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Overline")},
                               {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Strikethrough")},
                               separator(),
                               {17, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Double Underline")},
                               {18, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Double Strikethrough")},
                               {5, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Underline and Overline")}});
}
const TQEnumChoiceMenu& TQMeasureUnitMenu() {
    return menuOf<TQMeasureUnit>(nullptr, {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Points")},
                                           {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Centimeters")},
                                           {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Inches")}});
}
const TQEnumChoiceMenu& TQNoteIndexingTypeMenu() {
    return menuOf<TQNoteIndexingType>(nullptr,
                                      {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Continuous")},
                                       {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Restart every page")},
                                       {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Restart every section")},
                                       {3, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Restart every page range")}});
}
const TQEnumChoiceMenu& TQNotePositionMenu() {
    return menuOf<TQNotePosition>(nullptr, {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Bottom of page")},
                                            {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Below text")},
                                            {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "End of document")}});
}
// Listed by position from left to right, which puts Centre, 3, ahead of Right, 2.
const TQEnumChoiceMenu& TQNoteSeperatorPlacementMenu() {
    return menuOf<TQNoteSeperatorPlacement>(nullptr, {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "No line")},
                                                      {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Left")},
                                                      {3, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Centre")},
                                                      {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Right")}});
}
const TQEnumChoiceMenu& TQNoteSplittingPermissionMenu() {
    return menuOf<TQNoteSplittingPermission>(nullptr,
                                             {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Nowhere")},
                                              {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Between Paragraphs")},
                                              {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Anywhere")}});
}
// The third field fills the "%@" marks in order. The Greek row 10 needs six code points for its
// six marks, each letter being followed by U+0374.
const TQEnumChoiceMenu& TQNoteSymbolTypeMenu() {
    return menuOf<TQNoteSymbolType>(
        nullptr,
        {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Arabic (1, 2, 3)")},
         {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Asterisk (*, **, ***)")},
         {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Roman (i, ii, iii)")},
         {3, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Roman caps (I, II, III)")},
         {4, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Latin (a, b, c)")},
         {5, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Latin caps (A, B, C)")},
         {6, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Symbol (*, %@, %@, %@)"), {kDagger, kDoubleDagger, kSection}},
         {7, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Hebrew (%@, %@, %@)"), {0x05D0, 0x05D1, 0x05D2}},
         {8, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Arabic Indic (%@, %@, %@)"), {0x0666, 0x0665, 0x0661}},
         {9, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Persian (%@, %@, %@)"), {0x06F6, 0x06F5, 0x06F1}},
         {10,
          QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek (%@%@, %@%@, %@%@)"),
          {0x03B1, 0x0374, 0x03B2, 0x0374, 0x03B3, 0x0374}},
         {11, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek (academy) (%@, %@, %@)"), {0x03B1, 0x03B2, 0x03B3}}});
}
// The titles resemble those of the note symbols, but the numbers differ: Hebrew is 3 here and 7
// there. Rows cannot be copied between the two lists without changing the values.
const TQEnumChoiceMenu& TQPageNumberTypeMenu() {
    return menuOf<TQPageNumberType>(
        nullptr,
        {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Arabic (1, 2, 3, 4)")},
         {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Roman (i, ii, iii, iv)")},
         {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Roman caps (I, II, III, IV)")},
         {5, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Latin (a, b, c, d)")},
         {4, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Latin caps (A, B, C, D)")},
         {3, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Hebrew (%@, %@, %@)"), {0x05D0, 0x05D1, 0x05D2}},
         {6, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Arabic Indic (%@, %@, %@)"), {0x0666, 0x0665, 0x0661}},
         {7, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Persian (%@, %@, %@)"), {0x06F1, 0x06F5, 0x06F6}},
         {8,
          QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek (%@%@, %@%@, %@%@)"),
          {0x03B1, 0x0374, 0x03B2, 0x0374, 0x03B3, 0x0374}},
         {9, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek (academy) (%@, %@, %@)"), {0x03B1, 0x03B2, 0x03B3}}});
}
const TQEnumChoiceMenu& TQParagraphDirectionMenu() {
    return menuOf<TQParagraphDirection>(nullptr, {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Left to Right")},
                                                  {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Right to Left")}});
}
// These titles differ from the paragraph directions in the case of the last word, so they are
// separate texts for translation.
const TQEnumChoiceMenu& TQColumnOrderMenu() {
    return menuOf<TQColumnOrder>(nullptr, {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Left to right")},
                                           {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Right to left")}});
}
const TQEnumChoiceMenu& TQSupersubTypeMenu() {
    return menuOf<TQSupersubType>(QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any position>"),
                                  {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Normal")},
                                   {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Superscript")},
                                   {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Subscript")}});
}
const TQEnumChoiceMenu& TQCaseTypeMenu() {
    return menuOf<TQCaseType>(QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any case>"),
                              {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "None")},
                               {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "All Caps")},
                               {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Small Caps")}});
}
const TQEnumChoiceMenu& TQFillTypeMenu() {
    return menuOf<TQFillType>(
        QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any fill type>"),
        {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "None")}, {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Solid")}});
}
const TQEnumChoiceMenu& TQTabLeaderTypeMenu() {
    return menuOf<TQTabLeaderType>(nullptr, {{0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "None")},
                                             {1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Dot")},
                                             {2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Dash")},
                                             {3, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Asterisk")},
                                             {4, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Bullet")},
                                             {5, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Low line")},
                                             {6, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Ellipsis")}});
}
// Titles come from the instances; the list sets only the order, which is not numeric.
const TQEnumChoiceMenu& TQScriptMenu() {
    return menuOf<TQScript>(QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any script>"),
                            byDescription({0, 5, 6, 13, 4, 9, 10, 3, 1, 12, 2, 7, 8, 11}));
}
// A short selection from the enum. Values left out, such as 9, have no item here, so selecting one
// finds nothing; TQNumericNotationTypeFullMenu lists more.
const TQEnumChoiceMenu& TQNumericNotationTypeMenu() {
    return menuOf<TQNumericNotationType>(nullptr, byDescription({0, 1, 2, 3, 4, 5, 6, 7, 8, 24}));
}
const TQEnumChoiceMenu& TQNumericNotationTypeFullMenu() {
    // Has a static of its own because menuOf for this enum already belongs to the short menu;
    // going through it would give both functions whichever menu was asked for first. The two -1
    // entries draw lines after 19 and after 3.
    static const TQEnumChoiceMenu menu{&TQNumericNotationType::getInstances, nullptr,
                                       byDescription({19, -1, 0,  1,  2,  4,  5,  8,  24, 6,  7,  3,  -1, 23,
                                                      9,  10, 13, 14, 11, 15, 16, 12, 17, 18, 20, 21, 22})};
    return menu;
}
// The empty list makes buildMenu show every instance of the enum.
const TQEnumChoiceMenu& TQListSymbolFormatTypeMenu() { return menuOf<TQListSymbolFormatType>(nullptr, {}); }
const TQEnumChoiceMenu& TQAutotitleInsertionPrefixTypeMenu() {
    return menuOf<TQAutotitleInsertionPrefixType>(nullptr, byDescription({0, 1, 2, 3, 4, 5}));
}
const TQEnumChoiceMenu& TQBackgroundImagePositioningMenu() {
    static const TQEnumChoiceMenu menu{
        &TQBackgroundImagePositioning::getInstances, nullptr, {}, [](const TQEnum& value) {
            const QImage* picture = TQInterfaceImage::named(value.imageDescription()).bestRepresentation(1);
            // A value without a picture gets an empty icon and shows its title alone.
            return picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon();
        }};
    return menu;
}
const TQEnumChoiceMenu& TQTrackChangesDisplayModeMenu() { return menuOf<TQTrackChangesDisplayMode>(nullptr, {}); }
const TQEnumChoiceMenu& TQAuthorColorMenu() {
    static const TQEnumChoiceMenu menu{&TQAuthorColor::getInstances, nullptr, {}, [](const TQEnum& value) {
                                           // The cast holds because buildMenu passes only
                                           // instances listed by this menu's theClass, which is
                                           // TQAuthorColor's.
                                           return TQAuthorColorSwatch(static_cast<const TQAuthorColor&>(value));
                                       }};
    return menu;
}

QIcon TQAuthorColorSwatch(const TQAuthorColor& color) {
    const TQRGBAColor c = color.cannonicColor();
    QPixmap swatch(25, 13);
    swatch.fill(QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha)));
    QPainter painter(&swatch);
    painter.setPen(QColor(Qt::darkGray));
    // With a one pixel pen the outline reaches one pixel past the given size, so 24 x 12 covers
    // the border of the 25 x 13 swatch exactly.
    painter.drawRect(0, 0, 24, 12);
    return QIcon(swatch);
}
const TQEnumChoiceMenu& TQPageRangeStartOnMenu() { return menuOf<TQPageRangeStartOn>(nullptr, {}); }
const TQEnumChoiceMenu& TQSectionStartOnMenu() { return menuOf<TQSectionStartOn>(nullptr, {}); }

namespace {
// The stroke popup overrides the filling of the menu, so the empty list is not expanded there; the
// description serves the base class constructor.
const TQEnumChoiceMenu& strokeTypeMenu() {
    return menuOf<TQStrokeType>(QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any stroke type>"), {});
}
const TQEnumChoiceMenu& wrapAroundTypeMenu() { return menuOf<TQWrapAroundType>(nullptr, {}); }
}  // namespace

TQStrokeTypePopup::TQStrokeTypePopup(QWidget* parent) : TQEnumChoicePopupBase(strokeTypeMenu(), parent) { buildMenu(); }

void TQStrokeTypePopup::setShowsNoneItem(bool shows) {
    if (shows == showsNoneItem_) return;
    showsNoneItem_ = shows;
    buildMenu();
}

// Changes the title of the value 0 item from "None" to "Default". While showsNoneItem_ is off that
// item is absent, and the flag has no visible effect.
void TQStrokeTypePopup::setShowsDefaultItem(bool shows) {
    if (shows == showsDefaultItem_) return;
    showsDefaultItem_ = shows;
    buildMenu();
}

// Null covers both an empty selection and the "any" entry. The "None" item is different: it
// returns the instance of value 0, so callers must not take null for no stroke.
const TQStrokeType* TQStrokeTypePopup::strokeType() const {
    const ObjectRef selected = selectedValue();
    if (!selected || selected.get() == nullMarker().get()) return nullptr;
    return static_cast<const TQStrokeType*>(selected.get());
}

void TQStrokeTypePopup::buildMenu() {
    removeAllItems();
    if (allowNilValue()) {
        addItemWithTitle(ControlsTr::tr("<any stroke type>"), nullMarker());
        addSeparatorItem();
    }
    if (showsNoneItem_)
        addItemWithTitle(showsDefaultItem_ ? ControlsTr::tr("Default") : ControlsTr::tr("None"),
                         ObjectRef(TQStrokeType::strokeTypeWithValue(0)));
    // The items for 1 to 9 have empty titles and are told apart by their pictures alone.
    for (int value = 1; value <= 9; ++value) {
        addItemWithTitle(QString(), ObjectRef(TQStrokeType::strokeTypeWithValue(value)));
        QImage icon = TQQImageOfPixels(TQMenuImageForStrokeType(value, devicePixelRatioF()));
        // The picture is requested for the screen's pixel ratio and must be tagged with it. At
        // ratio 2 an untagged image would count as twice its intended width and height.
        icon.setDevicePixelRatio(devicePixelRatioF());
        setItemIcon(count() - 1, QIcon(QPixmap::fromImage(icon)));
    }
    // Makes room for a wide line sample; with a smaller icon size Qt would scale the pictures
    // down.
    setIconSize(QSize(90, 12));
}

TQWrapAroundTypePopup::TQWrapAroundTypePopup(QWidget* parent) : TQEnumChoicePopupBase(wrapAroundTypeMenu(), parent) {
    buildMenu();
}

void TQWrapAroundTypePopup::setIsFloating(bool floating) {
    if (floating == floating_) return;
    floating_ = floating;
    buildMenu();
}

// Every item here carries a TQWrapAroundType, so no marker has to be ruled out before the cast;
// with nothing selected the result is null.
const TQWrapAroundType* TQWrapAroundTypePopup::wrapAroundType() const {
    return static_cast<const TQWrapAroundType*>(selectedValue().get());
}

void TQWrapAroundTypePopup::setWrapAroundType(const TQWrapAroundType* value) {
    const int index = indexOfItemWithRepresentedObject(ObjectRef(value));
    // A type the current menu does not offer is logged and the old selection stays. That happens
    // with 4 while not floating, or with 6 and 7 while floating, so setIsFloating should come
    // before this call.
    if (index < 0) {
        TQLog_imp(1, QStringLiteral("TQWrapAroundTypePopup: setWrapAroundType: unsuitable wrap around type"));
        return;
    }
    setCurrentIndex(index);
}

void TQWrapAroundTypePopup::buildMenu() {
    removeAllItems();
    const auto add = [this](int value, const char* title) {
        addItemWithTitle(ControlsTr::tr(title), ObjectRef(TQWrapAroundType::wrapAroundTypeWithValue(value)));
    };
    add(0, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Don't wrap text around"));
    add(1, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Wrap around left side"));
    add(2, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Wrap around right side"));
    add(3, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Wrap on both sides"));
    // Values 0 to 3 and 5 exist in both forms, though 5 has a different title in each. A choice of
    // 4, 6 or 7 has no counterpart after the switch.
    if (floating_) {
        add(4, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Wrap on bigger side"));
        add(5, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Wrap above and below"));
    } else {
        add(5, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Wrap above and below and center"));
        add(6, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Wrap above and below and align left"));
        add(7, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Wrap above and below and align right"));
    }
}

TQCellPaddingPopup::TQCellPaddingPopup(QWidget* parent) : TQPopupButton(parent) {
    addItemWithTitle(ControlsTr::tr("None"), Number::withDouble(0));
    addSeparatorItem();
    // The number is inserted after translation, so the translated text has to keep its "%1". The
    // items carry the points as doubles, from 1 to 5.
    for (int points = 1; points <= 5; ++points)
        addItemWithTitle(ControlsTr::tr("%1 pt").arg(points), Number::withDouble(points));
}

// An empty selection reads as 0, the same as "None".
float TQCellPaddingPopup::cellPadding() const {
    const ObjectRef selected = selectedRepresentedObject();
    return selected ? float(static_cast<const Number&>(*selected).doubleValue()) : 0.0f;
}

// Items exist for the whole numbers 0 to 5, which a float holds exactly, so widening to double
// does not spoil the match. A padding such as 2.5 has no item.
void TQCellPaddingPopup::setCellPadding(float padding) { selectItemWithRepresentedObject(Number::withDouble(padding)); }

// The numbers carried by the items are the method values themselves: 0 for lines and 1 for points.
TQLineSpacingMethodPopup::TQLineSpacingMethodPopup(QWidget* parent) : TQPopupButton(parent) {
    addItemWithTitle(ControlsTr::tr("Lines"), Number::withInt(0));
    addItemWithTitle(ControlsTr::tr("Points"), Number::withInt(1));
}

// The items hold ints but are read as doubles, which is exact for 0 and 1. An empty selection
// counts as 0, lines.
int TQLineSpacingMethodPopup::lineSpacingMethod() const {
    const ObjectRef selected = selectedRepresentedObject();
    return selected ? int(static_cast<const Number&>(*selected).doubleValue()) : 0;
}

void TQLineSpacingMethodPopup::setLineSpacingMethod(int method) {
    selectItemWithRepresentedObject(Number::withInt(method));
}

}  // namespace kavrit
