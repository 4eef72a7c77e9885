#pragma once
// A popup of a style set's list styles with four commands below them. Top to bottom: the none
// item and a separator (when shown), one item a list style of the set (a style named "-" a
// separator; the style shown titled "NAME+" when the text overrides it), the style shown after a
// separator when the set does not hold it ("◆ NAME", never "+"), then (when shown) a separator and
// "Save changes to style" (enabled only with overrides), "Create new list style", "Delete list
// style" (enabled only for a style of the set when the set holds two or more) and "Edit list
// style...". The window that shows it asks getCommand which entry was chosen and carries it out.
// The menu is built anew on every change. Main thread only.

#include "app/services/TQPopupButton.h"

#include "model/styles/TQStyleSet.h"

namespace kavrit {

enum class TQListStylePopupCommand : int {
    none = 0,
    style = 1,
    saveChanges = 2,
    createNew = 3,
    deleteStyle = 4,
    edit = 5,
};

class TQListStylePopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQListStylePopup(QWidget* parent = nullptr);

    // The identifiers the command items stand for, compared by equality.
    static const ObjectRef& saveChangesCommand();
    static const ObjectRef& createNewCommand();
    static const ObjectRef& deleteCommand();
    static const ObjectRef& editCommand();

    // Each rebuilds the menu for no style and no overrides when it changes something.
    void setStyleSet(const Ref<TQStyleSet>& styleSet);
    const Ref<TQStyleSet>& styleSet() const { return styleSet_; }
    void setShowsNoneItem(bool shows, const QString& itemString);
    void setShowSaveItems(bool shows);

    // Rebuilds the menu for the style (none: nothing marked), selects its item (none: the first)
    // and enables the commands. Without a style set logs "TQListStylePopup: no style set set".
    void setListStyle(const Ref<TQStyle>& style, bool hasOverrides);
    // The selected item's style; null for none or a command.
    Ref<TQStyle> listStyle() const;
    // The chosen entry; its represented object (null for the none item) through object.
    TQListStylePopupCommand getCommand(ObjectRef* object) const;
    void buildMenu(const TQStyle* style, bool hasOverrides);

private:
    void setItemEnabled(int index, bool enabled);
    int indexOfCommand(const ObjectRef& command) const;

    Ref<TQStyleSet> styleSet_;
    bool showNoneItem_ = false;
    QString noneItemString_;
    bool showSaveItems_ = true;
};

}  // namespace kavrit
