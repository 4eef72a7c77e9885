#pragma once
// Popups over enumeration values. Every item's represented object is the value it stands for (the
// shared enumeration instance, or a number); the any item of popups that allow an open value
// carries the null marker. Reading answers the selected item's object, setting selects the item
// whose object equals the value. A rebuild never restores the previous choice: owners set the
// value again after changing a flag. Main thread only.
//
// TQEnumPopup lists every instance of any enumeration class; the choice popups list a fixed menu
// of one class (TQEnumChoiceMenu), for example TQLineTypePopup.
#include "app/services/TQPopupButton.h"

#include "model/vocabulary/TQEnum.h"

#include <QIcon>

#include <cstdint>
#include <span>
#include <vector>

namespace kavrit {

class TQAuthorColor;
class TQStrokeType;
class TQWrapAroundType;

// A new object equal only to itself: the represented object of an item that stands for an action
// ("Other...", an edit item).
ObjectRef TQMakeActionItemMarker();

struct TQEnumPopupSetup {
    QString nilItem;  // the title of the item standing for no value; none when empty
    bool separateNilItem = false;
    QString editItem;  // the title of the item that opens the owner's editor; none when empty
};

class TQEnumPopup : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQEnumPopup(QWidget* parent = nullptr);

    // Rebuilds the menu: the nil item (only when the class has instances) with its separator, one
    // item per instance titled by its description, then a separator and the edit item.
    void setupWithEnumClass(TQEnumGetInstances theClass, const TQEnumPopupSetup& setup = {});
    // Null for the nil item and the edit item.
    const TQEnum* enumValue() const;
    // A value without an item selects none; null selects the first item (logged when that item is
    // a value, there being no nil item).
    void setEnumValue(const TQEnum* value);
    bool editItemSelected() const;

private:
    ObjectRef editMarker_;
};

// One entry of a fixed menu: a value titled by its English text (of ControlsTr, marked with
// QT_TRANSLATE_NOOP, with code points put into its "%@" placeholders) or, without a title, by the
// value's description; or a separator.
struct TQEnumChoiceItem {
    std::int32_t value = 0;
    const char* title = nullptr;
    std::vector<char32_t> placeholders = {};
    bool separator = false;
};

struct TQEnumChoiceMenu {
    TQEnumGetInstances theClass = nullptr;
    const char* anyItem = nullptr;                // ControlsTr's title of the any item; the popup has none when null
    std::vector<TQEnumChoiceItem> items;          // every instance by its description when empty
    QIcon (*itemImage)(const TQEnum&) = nullptr;  // the picture beside each value's title
};

// The author colour's item picture: a 25 x 13 point swatch framed in dark grey.
QIcon TQAuthorColorSwatch(const TQAuthorColor& color);

// A fixed menu of one enumeration class.
class TQEnumChoicePopupBase : public TQPopupButton {
    Q_OBJECT
public:
    TQEnumChoicePopupBase(const TQEnumChoiceMenu& menu, QWidget* parent);

    // Stores the flag and rebuilds when it changed (only popups with an any item have one).
    void setAllowNilValue(bool allow);
    bool allowNilValue() const { return allowNilValue_; }
    // The selected item's object: an instance, the null marker for the any item, null for none.
    ObjectRef selectedValue() const { return selectedRepresentedObject(); }
    // Selects the item of the value (the null marker selects the any item); none when it has none.
    void setSelectedValue(const ObjectRef& value);

protected:
    virtual void buildMenu();
    const TQEnumChoiceMenu& menu() const { return menu_; }

private:
    const TQEnumChoiceMenu& menu_;
    bool allowNilValue_ = false;
};

// One popup class per enumeration; moc does not read templates, so the class is the base's to the
// meta-object system (qobject_cast to TQEnumChoicePopupBase).
template <class T, const TQEnumChoiceMenu& (*Menu)()>
class TQEnumChoicePopup : public TQEnumChoicePopupBase {
public:
    explicit TQEnumChoicePopup(QWidget* parent = nullptr) : TQEnumChoicePopupBase(Menu(), parent) { buildMenu(); }
    // Null for the any item and for no selection.
    const T* value() const {
        const ObjectRef selected = selectedValue();
        return selected && selected.get() != nullMarker().get() ? static_cast<const T*>(selected.get()) : nullptr;
    }
    void setValue(const T* value) { setSelectedValue(ObjectRef(value)); }
};

// The fixed menus, one per popup.
const TQEnumChoiceMenu& TQCellVerticalAlignmentMenu();
const TQEnumChoiceMenu& TQCharacterDirectionMenu();
const TQEnumChoiceMenu& TQLineTypeMenu();
const TQEnumChoiceMenu& TQMeasureUnitMenu();
const TQEnumChoiceMenu& TQNoteIndexingTypeMenu();
const TQEnumChoiceMenu& TQNotePositionMenu();
const TQEnumChoiceMenu& TQNoteSeperatorPlacementMenu();
const TQEnumChoiceMenu& TQNoteSplittingPermissionMenu();
const TQEnumChoiceMenu& TQNoteSymbolTypeMenu();
const TQEnumChoiceMenu& TQPageNumberTypeMenu();
const TQEnumChoiceMenu& TQParagraphDirectionMenu();
const TQEnumChoiceMenu& TQColumnOrderMenu();
const TQEnumChoiceMenu& TQSupersubTypeMenu();
const TQEnumChoiceMenu& TQCaseTypeMenu();
const TQEnumChoiceMenu& TQFillTypeMenu();
const TQEnumChoiceMenu& TQTabLeaderTypeMenu();
const TQEnumChoiceMenu& TQScriptMenu();
const TQEnumChoiceMenu& TQNumericNotationTypeMenu();
const TQEnumChoiceMenu& TQNumericNotationTypeFullMenu();
const TQEnumChoiceMenu& TQListSymbolFormatTypeMenu();
const TQEnumChoiceMenu& TQAutotitleInsertionPrefixTypeMenu();
const TQEnumChoiceMenu& TQBackgroundImagePositioningMenu();
const TQEnumChoiceMenu& TQTrackChangesDisplayModeMenu();
const TQEnumChoiceMenu& TQAuthorColorMenu();
const TQEnumChoiceMenu& TQPageRangeStartOnMenu();
const TQEnumChoiceMenu& TQSectionStartOnMenu();

}  // namespace kavrit

// The named popups, declared with their value classes.
#include "model/content/TQAuthorColor.h"
#include "model/content/TQCellVerticalAlignment.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQNoteEnums.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

namespace kavrit {

using TQCellVerticalAlignmentPopup = TQEnumChoicePopup<TQCellVerticalAlignment, &TQCellVerticalAlignmentMenu>;
using TQCharacterDirectionPopup = TQEnumChoicePopup<TQCharacterDirection, &TQCharacterDirectionMenu>;
using TQLineTypePopup = TQEnumChoicePopup<TQLineType, &TQLineTypeMenu>;
using TQMeasureUnitPopup = TQEnumChoicePopup<TQMeasureUnit, &TQMeasureUnitMenu>;
using TQNoteIndexingTypePopup = TQEnumChoicePopup<TQNoteIndexingType, &TQNoteIndexingTypeMenu>;
using TQNotePositionPopup = TQEnumChoicePopup<TQNotePosition, &TQNotePositionMenu>;
using TQNoteSeperatorPlacementPopup = TQEnumChoicePopup<TQNoteSeperatorPlacement, &TQNoteSeperatorPlacementMenu>;
using TQNoteSplittingPermissionPopup = TQEnumChoicePopup<TQNoteSplittingPermission, &TQNoteSplittingPermissionMenu>;
using TQNoteSymbolTypePopup = TQEnumChoicePopup<TQNoteSymbolType, &TQNoteSymbolTypeMenu>;
using TQPageNumberTypePopup = TQEnumChoicePopup<TQPageNumberType, &TQPageNumberTypeMenu>;
using TQParagraphDirectionPopup = TQEnumChoicePopup<TQParagraphDirection, &TQParagraphDirectionMenu>;
using TQColumnOrderPopup = TQEnumChoicePopup<TQColumnOrder, &TQColumnOrderMenu>;
using TQSupersubTypePopup = TQEnumChoicePopup<TQSupersubType, &TQSupersubTypeMenu>;
using TQCaseTypePopup = TQEnumChoicePopup<TQCaseType, &TQCaseTypeMenu>;
using TQFillTypePopup = TQEnumChoicePopup<TQFillType, &TQFillTypeMenu>;
using TQTabLeaderTypePopup = TQEnumChoicePopup<TQTabLeaderType, &TQTabLeaderTypeMenu>;
using TQScriptPopup = TQEnumChoicePopup<TQScript, &TQScriptMenu>;
using TQNumericNotationTypePopup = TQEnumChoicePopup<TQNumericNotationType, &TQNumericNotationTypeMenu>;
using TQNumericNotationTypePopupFull = TQEnumChoicePopup<TQNumericNotationType, &TQNumericNotationTypeFullMenu>;
using TQListSymbolFormatTypePopup = TQEnumChoicePopup<TQListSymbolFormatType, &TQListSymbolFormatTypeMenu>;
using TQAutotitleInsertionPrefixTypePopup =
    TQEnumChoicePopup<TQAutotitleInsertionPrefixType, &TQAutotitleInsertionPrefixTypeMenu>;
using TQBackgroundImagePositioningPopup =
    TQEnumChoicePopup<TQBackgroundImagePositioning, &TQBackgroundImagePositioningMenu>;
using TQTrackChangesDisplayModePopup = TQEnumChoicePopup<TQTrackChangesDisplayMode, &TQTrackChangesDisplayModeMenu>;
using TQAuthorColorPopup = TQEnumChoicePopup<TQAuthorColor, &TQAuthorColorMenu>;
using TQPageStartOnPopup = TQEnumChoicePopup<TQPageRangeStartOn, &TQPageRangeStartOnMenu>;
using TQSectionStartOnPopup = TQEnumChoicePopup<TQSectionStartOn, &TQSectionStartOnMenu>;

// Stroke patterns: the optional "None" (or "Default") item of value 0, then the values 1 to 9
// shown only as the pattern's picture.
class TQStrokeTypePopup final : public TQEnumChoicePopupBase {
    Q_OBJECT
public:
    explicit TQStrokeTypePopup(QWidget* parent = nullptr);
    void setShowsNoneItem(bool shows);
    void setShowsDefaultItem(bool shows);
    const TQStrokeType* strokeType() const;
    void setStrokeType(const TQStrokeType* value) { setSelectedValue(ObjectRef(value)); }

protected:
    void buildMenu() override;

private:
    bool showsNoneItem_ = true;
    bool showsDefaultItem_ = false;
};

// Wrapping of a floating object (six choices) or an inline one (seven).
class TQWrapAroundTypePopup final : public TQEnumChoicePopupBase {
    Q_OBJECT
public:
    explicit TQWrapAroundTypePopup(QWidget* parent = nullptr);
    void setIsFloating(bool floating);
    bool isFloating() const { return floating_; }
    const TQWrapAroundType* wrapAroundType() const;
    // A value without an item here is logged and the selection kept.
    void setWrapAroundType(const TQWrapAroundType* value);

protected:
    void buildMenu() override;

private:
    bool floating_ = false;
};

// Cell padding in points: "None", then 1 to 5 points.
class TQCellPaddingPopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQCellPaddingPopup(QWidget* parent = nullptr);
    float cellPadding() const;
    // The first item of exactly that number; the selection stays when none has it.
    void setCellPadding(float padding);
};

// "Lines" 0 or "Points" 1.
class TQLineSpacingMethodPopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQLineSpacingMethodPopup(QWidget* parent = nullptr);
    int lineSpacingMethod() const;
    // The selection stays for a value without an item.
    void setLineSpacingMethod(int method);
};

}  // namespace kavrit
