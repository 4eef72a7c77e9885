/*
 * Builds the popup's menu out of titled items that each carry a represented object, a style or a
 * command string, and reads the user's choice back from that object. The setters store their
 * setting and call buildMenu, which empties the menu and fills it again from the stored settings.
 * setListStyle also selects the style's item and switches the save and delete commands on or off,
 * so it has to follow the other setters: each rebuild they make passes no style and loses the
 * selection, the "+" and the enabled states.
 */
#include "app/styleui/TQListStylePopup.h"

#include "app/styleui/StyleUITr.h"

#include "base/Log.h"

#include <QStandardItemModel>

namespace kavrit {

namespace {

ObjectRef commandIdentifier(const char* name) { return String::with(QString::fromLatin1(name)); }

}  // namespace

// The function-local static keeps one object a command for the whole run. indexOfCommand relies on
// this, since it finds a command's item by pointer and not by text.
const ObjectRef& TQListStylePopup::saveChangesCommand() {
    static const ObjectRef command = commandIdentifier("TQSaveChangesToListStyleCommand");
    return command;
}
const ObjectRef& TQListStylePopup::createNewCommand() {
    static const ObjectRef command = commandIdentifier("TQCreateNewListStyleCommand");
    return command;
}
const ObjectRef& TQListStylePopup::deleteCommand() {
    static const ObjectRef command = commandIdentifier("TQDeleteListStyleCommand");
    return command;
}
const ObjectRef& TQListStylePopup::editCommand() {
    static const ObjectRef command = commandIdentifier("TQEditListStyleCommand");
    return command;
}

TQListStylePopup::TQListStylePopup(QWidget* parent) : TQPopupButton(parent) { buildMenu(nullptr, false); }

void TQListStylePopup::setStyleSet(const Ref<TQStyleSet>& styleSet) {
    // Returning early for the same set keeps the current selection and marks, which a rebuild
    // would drop.
    if (styleSet.get() == styleSet_.get()) return;
    styleSet_ = styleSet;
    buildMenu(nullptr, false);
}

void TQListStylePopup::setShowsNoneItem(bool shows, const QString& itemString) {
    showNoneItem_ = shows;
    noneItemString_ = itemString;
    buildMenu(nullptr, false);
}

void TQListStylePopup::setShowSaveItems(bool shows) {
    showSaveItems_ = shows;
    buildMenu(nullptr, false);
}

void TQListStylePopup::buildMenu(const TQStyle* style, bool hasOverrides) {
    removeAllItems();
    if (showNoneItem_) {
        addItemWithTitle(noneItemString_);
        addSeparatorItem();
    }
    if (styleSet_) {
        for (const Ref<TQStyle>& listStyle : styleSet_->listStyles()) {
            if (listStyle->name() == u"-") {
                addSeparatorItem();
                continue;
            }
            // The "+" needs both the overrides and the very object passed in; another style with
            // the same name stays unmarked.
            const QString name = listStyle->uiName(styleSet_.get());
            addItemWithTitle(hasOverrides && listStyle.get() == style ? StyleUITr::tr("%1+").arg(name) : name,
                             listStyle);
        }
    }
    // A style from outside the set still gets an item, so setListStyle has something to select and
    // listStyle can return it.
    if (style && (!styleSet_ || !styleSet_->containsStyle(*style))) {
        addSeparatorItem();
        addItemWithTitle(style->uiName(styleSet_.get()), ObjectRef(const_cast<TQStyle*>(style)));
    }
    if (!showSaveItems_) return;
    addSeparatorItem();
    addItemWithTitle(StyleUITr::tr("Save changes to style"), saveChangesCommand());
    // The item just added is the last one, so this must come straight after its addItemWithTitle.
    // It stays disabled until setListStyle finds overrides.
    setItemEnabled(count() - 1, false);
    addItemWithTitle(StyleUITr::tr("Create new list style"), createNewCommand());
    addItemWithTitle(StyleUITr::tr("Delete list style"), deleteCommand());
    setItemEnabled(count() - 1, false);
    addItemWithTitle(StyleUITr::tr("Edit list style..."), editCommand());
}

void TQListStylePopup::setItemEnabled(int index, bool enabled) {
    auto* items = qobject_cast<QStandardItemModel*>(model());
    // An index of -1, which indexOfCommand gives for an absent command, yields no item and changes
    // nothing.
    if (QStandardItem* item = items ? items->item(index) : nullptr) item->setEnabled(enabled);
}

int TQListStylePopup::indexOfCommand(const ObjectRef& command) const {
    for (int i = 0; i < count(); ++i)
        if (representedObjectAt(i).get() == command.get()) return i;
    return -1;
}

void TQListStylePopup::setListStyle(const Ref<TQStyle>& style, bool hasOverrides) {
    if (!styleSet_) TQLog_imp(1, QStringLiteral("TQListStylePopup: no style set set"));
    buildMenu(style.get(), hasOverrides);
    // Index 0 stands when no style is given. With no none item and the styles A, B and C, passing
    // C stops the loop at 2; an empty menu takes -1 below.
    int selected = 0;
    for (int i = 0; style && i < count(); ++i)
        if (representedObjectAt(i).get() == style.get()) {
            selected = i;
            break;
        }
    setCurrentIndex(count() > 0 ? selected : -1);
    if (!showSaveItems_) return;
    setItemEnabled(indexOfCommand(saveChangesCommand()), hasOverrides);
    // A set's only style can't be deleted, nor can one the set doesn't hold.
    const bool deletable =
        style && styleSet_ && styleSet_->containsStyle(*style) && styleSet_->listStyles().size() >= 2;
    setItemEnabled(indexOfCommand(deleteCommand()), deletable);
}

Ref<TQStyle> TQListStylePopup::listStyle() const { return TQStyleCast<TQStyle>(selectedRepresentedObject()); }

TQListStylePopupCommand TQListStylePopup::getCommand(ObjectRef* object) const {
    const ObjectRef chosen = selectedRepresentedObject();
    if (object) *object = chosen;
    // The object is handed out before this test, so the caller's reference is overwritten with
    // null too.
    if (!chosen) return TQListStylePopupCommand::none;
    for (const auto& [command, number] : {std::pair{&saveChangesCommand(), TQListStylePopupCommand::saveChanges},
                                          std::pair{&createNewCommand(), TQListStylePopupCommand::createNew},
                                          std::pair{&deleteCommand(), TQListStylePopupCommand::deleteStyle},
                                          std::pair{&editCommand(), TQListStylePopupCommand::edit}})
        if (chosen->isEqual(**command)) return number;
    // Any object that equals none of the four commands counts as a style.
    return TQListStylePopupCommand::style;
}

}  // namespace kavrit
