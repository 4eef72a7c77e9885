/*
 * Fills popup buttons whose items carry a model object (a style, a variation or a stream), so a
 * selection is read back as that object and not by its title. The style popup rebuilds its whole
 * menu for the style it shows, since the "+" mark and the entry for a style outside the set depend
 * on it; the note style popup retitles its items in place instead. The table delegate copies its
 * settings into a new style popup for a cell and translates between the ID in the model and the
 * style in the popup.
 */
#include "app/controls/TQStylePopups.h"

#include "app/controls/ControlsTr.h"

#include "base/Log.h"
#include "model/content/TQNoteStream.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "platform/foundation/NotificationCenter.h"

#include <QShortcut>

namespace kavrit {

namespace {

bool isSeparatorStyle(const TQStyle& style) { return style.styleName() == QLatin1String("-"); }

QString marked(const QString& title) { return title + QLatin1Char('+'); }

}  // namespace

TQStyleContainmentChanges& TQStyleContainmentChanges::shared() {
    static TQStyleContainmentChanges* const changes = new TQStyleContainmentChanges;  // lives as long as the program
    return *changes;
}

TQStylePopup::TQStylePopup(TQStyleKind kind, QWidget* parent) : TQPopupButton(parent), kind_(kind) {
    buildMenu(nullptr, false);
    connect(&TQStyleContainmentChanges::shared(), &TQStyleContainmentChanges::containmentChanged, this,
            [this](TQStyleKind changed) {
                // style() takes its reference before the rebuild empties the menu, so the shown
                // style can be selected again afterwards; if the set has just lost it, buildMenu
                // lists it last.
                if (changed == kind_) setStyle(style());  // rebuilt from the set, the mark dropped
            });
}

void TQStylePopup::setStyleSet(const Ref<const TQStyleSet>& styleSet) {
    // Compared by address: handing over the same set again keeps the menu and its selection.
    // Styles gained or lost inside the set reach the popup through containmentChanged instead.
    if (styleSet.get() == styleSet_.get()) return;
    styleSet_ = styleSet;
    buildMenu(nullptr, false);
}

void TQStylePopup::setShowsNoneItem(bool shows, const QString& itemString) {
    showNoneItem_ = shows;
    noneItemString_ = itemString;
    buildMenu(nullptr, false);
}

QString TQStylePopup::noneItemString() const {
    // Null, not empty, asks for the default: an empty but non-null title is used as it is.
    return noneItemString_.isNull() ? ControlsTr::tr("None") : noneItemString_;
}

// Just the current style, found by address, can get the mark: shown with overrides, "Body" becomes
// "Body+" while the other titles stay plain.
QString TQStylePopup::titleOf(const TQStyle& style, const TQStyle* current, bool hasOverrides) const {
    const QString title = style.uiName(styleSet_.get());
    return hasOverrides && kind_ != TQStyleKind::Page && &style == current ? marked(title) : title;
}

// Makes the items in a fixed order: the none item with its separator, the set's styles, then the
// current style if the set lacks it. It selects nothing itself; setStyle looks up the index once
// the menu stands.
void TQStylePopup::buildMenu(const TQStyle* current, bool hasOverrides) {
    removeAllItems();
    if (showNoneItem_) {
        addItemWithTitle(noneItemString());
        addSeparatorItem();
    }
    if (styleSet_)
        for (const Ref<TQStyle>& style : styleSet_->stylesOfKind(kind_)) {
            if (isSeparatorStyle(*style))
                addSeparatorItem();
            else
                addItemWithTitle(titleOf(*style, current, hasOverrides), ObjectRef(style));
        }
    // Also true when there is no set at all: without a none item, the menu is then a separator at
    // index 0 and the style at index 1.
    if (current && !(styleSet_ && styleSet_->containsStyleOfKind(kind_, *current))) {
        addSeparatorItem();
        addItemWithTitle(titleOf(*current, current, hasOverrides), ObjectRef(current));
    }
}

void TQStylePopup::setStyle(const Ref<const TQStyle>& style, bool hasOverrides) {
    if (style && style->styleKind() != kind_) return;
    // This only logs and goes on. A page popup without a set logs even for a null style, a
    // paragraph popup just for a real one, a character popup not at all.
    if (!styleSet_ && (kind_ == TQStyleKind::Page || (style && kind_ == TQStyleKind::Paragraph)))
        TQLog_imp(1, kind_ == TQStyleKind::Page ? QStringLiteral("TQPageStylePopup: no style set set")
                                                : QStringLiteral("TQParagraphStylePopup: no style set set"));
    buildMenu(style.get(), hasOverrides);
    // The style's own item (by identity), else the first.
    int index = 0;
    for (int i = 0; style && i < count(); ++i)
        if (representedObjectAt(i).get() == style.get()) {
            index = i;
            break;
        }
    // A null style, or one without an item, leaves index at 0, which is the none item if it is
    // shown; an empty menu gets -1.
    setCurrentIndex(count() > 0 ? index : -1);
}

// The cast relies on buildMenu giving items no object other than a TQStyle. The none item carries
// no object and so yields null.
Ref<const TQStyle> TQStylePopup::style() const {
    return Ref<const TQStyle>(static_cast<const TQStyle*>(selectedRepresentedObject().get()));
}

TQStylePopupDelegate::TQStylePopupDelegate(TQStyleKind kind, QObject* parent)
    : QStyledItemDelegate(parent), kind_(kind) {}

void TQStylePopupDelegate::setShowsNoneItem(bool shows, const QString& itemString) {
    showNoneItem_ = shows;
    noneItemString_ = itemString;
}

QWidget* TQStylePopupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* popup = new TQStylePopup(kind_, parent);
    popup->setStyleSet(styleSet_);
    popup->setShowsNoneItem(showNoneItem_, noneItemString_);
    return popup;
}

// The cell holds an ID, so the style is looked up by it in the set. An ID without a match leaves
// style null, which setStyle shows as item 0.
void TQStylePopupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* popup = qobject_cast<TQStylePopup*>(editor);
    if (!popup) return;
    const QString id = index.data(Qt::EditRole).toString();
    Ref<const TQStyle> style;
    if (styleSet_)
        for (const Ref<TQStyle>& candidate : styleSet_->stylesOfKind(kind_))
            if (candidate->styleID() == id) style = candidate;
    popup->setStyle(style);
}

void TQStylePopupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const auto* popup = qobject_cast<TQStylePopup*>(editor);
    if (!popup) return;
    const Ref<const TQStyle> style = popup->style();
    model->setData(index, style ? style->styleID() : QString(), Qt::EditRole);
}

TQNoteStylePopup::TQNoteStylePopup(QWidget* parent) : TQPopupButton(parent) { buildMenu(); }

void TQNoteStylePopup::setStyleSet(const Ref<const TQStyleSet>& styleSet) {
    if (styleSet.get() == styleSet_.get()) return;
    styleSet_ = styleSet;
    buildMenu();
}

void TQNoteStylePopup::buildMenu(const std::vector<Ref<const TQStyle>>& extras) {
    removeAllItems();
    if (styleSet_)
        for (const Ref<TQStyle>& style : styleSet_->noteStyles())
            addItemWithTitle(style->uiName(styleSet_.get()), ObjectRef(style));
    if (extras.empty()) return;
    addSeparatorItem();
    for (const Ref<const TQStyle>& style : extras) addItemWithTitle(style->uiName(styleSet_.get()), ObjectRef(style));
}

// Rewrites titles in place, so the extras and the item order survive. Items other than the marked
// one get their plain title back, which also clears the mark of the style shown before.
void TQNoteStylePopup::adjustMenuForStyle(const TQStyle* style, bool hasOverrides) {
    for (int i = 0; i < count(); ++i) {
        const auto* item = static_cast<const TQStyle*>(representedObjectAt(i).get());
        if (!item) continue;
        const QString title = item->uiName(styleSet_.get());
        setItemText(i, hasOverrides && item == style ? marked(title) : title);
    }
}

void TQNoteStylePopup::setNoteStyle(const Ref<const TQStyle>& style, bool hasOverrides) {
    adjustMenuForStyle(style.get(), hasOverrides);
    setCurrentIndex(indexOfItemWithRepresentedObject(ObjectRef(style)));
}

Ref<const TQStyle> TQNoteStylePopup::noteStyle() const {
    return Ref<const TQStyle>(static_cast<const TQStyle*>(selectedRepresentedObject().get()));
}

TQCharacterStyleVariationPopup::TQCharacterStyleVariationPopup(QWidget* parent) : TQPopupButton(parent) {
    configureMenu();
    for (int value = 0; value < 8; ++value) {
        // The popup's own: a window of several popups (one a row) would make the keys ambiguous.
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1 + value), this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, value] {
            // Looked up at each press, since the any item and its separator shift the list by two:
            // value 3 sits at index 3 without them and at 5 with them.
            const int index = indexOfItemWithRepresentedObject(
                ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(value)));
            setCurrentIndex(index);
            emit activated(index);
        });
    }
    NotificationCenter::defaultCenter().addObserver(this, characterStyleVarianNameChanged, nullptr,
                                                    [this](const Notification&) { variationNamesChanged(); });
}

TQCharacterStyleVariationPopup::~TQCharacterStyleVariationPopup() {
    // The observer's callback captures this, so it has to be removed before the popup is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void TQCharacterStyleVariationPopup::configureMenu() {
    removeAllItems();
    if (allowNilValue_) {
        addItemWithTitle(ControlsTr::tr("<any variation>"), nullMarker());
        addSeparatorItem();
    }
    for (int value = 0; value < 8; ++value) {
        const auto* variation = TQCharacterStyleVariation::characterStyleVariationWithValue(value);
        addItemWithTitle(variation->variationName(), ObjectRef(variation));
    }
}

void TQCharacterStyleVariationPopup::setAllowNilValue(bool allow) {
    if (allow == allowNilValue_) return;
    allowNilValue_ = allow;
    configureMenu();
}

const TQCharacterStyleVariation* TQCharacterStyleVariationPopup::characterStyleVariation() const {
    const ObjectRef selected = selectedRepresentedObject();
    // Both checks must come before the cast: a separator has no object, and the any item's marker
    // is not a variation.
    return selected && selected.get() != nullMarker().get()
               ? static_cast<const TQCharacterStyleVariation*>(selected.get())
               : nullptr;
}

void TQCharacterStyleVariationPopup::setCharacterStyleVariation(const ObjectRef& variation) {
    selectItemWithRepresentedObject(variation);
}

void TQCharacterStyleVariationPopup::variationNamesChanged() {
    for (int i = 0; i < count(); ++i) {
        const ObjectRef item = representedObjectAt(i);
        // The separator and the marker are passed over because neither has a variation name to
        // read.
        if (item && item.get() != nullMarker().get())
            setItemText(i, static_cast<const TQCharacterStyleVariation&>(*item).variationName());
    }
}

void TQNoteStreamPopup::setStreams(const std::vector<Ref<const TQNoteStream>>& streams) {
    removeAllItems();
    for (const Ref<const TQNoteStream>& stream : streams) addItemWithTitle(stream->name(), ObjectRef(stream));
}

Ref<const TQNoteStream> TQNoteStreamPopup::noteStream() const {
    return Ref<const TQNoteStream>(static_cast<const TQNoteStream*>(selectedRepresentedObject().get()));
}

}  // namespace kavrit
