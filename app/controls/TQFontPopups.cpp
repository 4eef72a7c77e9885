/*
 * Builds three combo-box popups for choosing a font's family, face and size, with each choice tied
 * to an object that stands for its value. The family popup reads its rows from a list model that
 * is reset as a whole, while the other two clear and refill their items. Adjusting the family
 * popup to a font returns a face dictionary, and the face popup lists the members of the family
 * dictionary it was last given. Selections are looked up by represented object, so they do not
 * depend on row numbers that a rebuild may change.
 */
#include "app/controls/TQFontPopups.h"

#include "app/controls/TQModalPanels.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQEnumPopups.h"
#include "base/Log.h"
#include "model/vocabulary/TQEnum.h"
#include "platform/foundation/NotificationCenter.h"
#include "shaping/TQFontManager.h"

#include <QAbstractListModel>

#include <algorithm>

Q_DECLARE_METATYPE(kavrit::ObjectRef)

namespace kavrit {

namespace {

constexpr std::size_t kRecentFamilies = 5;

bool isSubstituted(const Dictionary& dictionary) {
    const ObjectRef flag = dictionary.objectForKey(kTQFontIsSubstitutedKey);
    return flag && flag->description() == QLatin1String("YES");
}

// The name under the key, or the any title (of ControlsTr) when it holds the null marker.
QString nameOrAny(const Dictionary& dictionary, const QString& key, const char* anyTitle) {
    const ObjectRef name = dictionary.objectForKey(key);
    if (!name || name.get() == TQPopupButton::nullMarker().get()) return ControlsTr::tr(anyTitle);
    const QString title = name->description();
    return isSubstituted(dictionary) ? TQEnumFillFormat(ControlsTr::tr("(%@)"), {title}) : title;
}

// An unchecked cast: the caller must know that the object is a dictionary. A null reference gives
// a null pointer.
const Dictionary* asDictionary(const ObjectRef& object) { return static_cast<const Dictionary*>(object.get()); }

// Shortest form in the C locale: 12, 10.5.
QString sizeTitle(float size) { return QString::number(double(size), 'g', 7); }

// The title of a listed family by its name, as TQFontFamilyTitle gives it of the family's
// dictionary.
QString listedFamilyTitle(const TQFontListFamily& family) {
    return family.substituted ? TQEnumFillFormat(ControlsTr::tr("(%@)"), {family.name}) : family.name;
}

}  // namespace

// The family popup's menu: the rows above the list (the any family, the recent ones; null for a
// separator) by their dictionaries, then the list's families by name, a family's dictionary asked
// of the source only for its row's value. A combo box's own model keeps an item object with its
// title and value for each row, and a row of every family's dictionary would make the whole list.
class TQFamilyMenuModel final : public QAbstractListModel {
    Q_OBJECT

public:
    TQFamilyMenuModel(std::function<Ref<const Dictionary>(const QString&)> dictionaryOf, QObject* parent)
        : QAbstractListModel(parent), dictionaryOf_(std::move(dictionaryOf)) {}

    void setRows(std::vector<Ref<const Dictionary>> head,
                 std::shared_ptr<const std::vector<TQFontListFamily>> families) {
        beginResetModel();
        head_ = std::move(head);
        // A null list becomes an empty one, so rowCount, removeRows and the rest can dereference
        // families_ without a check.
        families_ = families ? std::move(families) : std::make_shared<const std::vector<TQFontListFamily>>();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // Rows number the head first and the list after it: with 4 head rows and 200 families
        // there are 204 rows, and row 4 is the first listed family.
        return parent.isValid() ? 0 : int(head_.size() + families_->size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (const TQFontListFamily* family = listed(index.row())) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: return listedFamilyTitle(*family);
            case Qt::UserRole:
                // The model calls dictionaryOf_ here alone, so showing or measuring titles makes
                // no dictionary. A name the source does not know gives an empty value.
                if (Ref<const Dictionary> dictionary = dictionaryOf_(family->name))
                    return QVariant::fromValue(ObjectRef(std::move(dictionary)));
                return {};
            default: return {};
            }
        }
        const Ref<const Dictionary>& family = head_[std::size_t(index.row())];
        // A null head entry answers just this role: QComboBox recognises a separator by the text
        // "separator" under Qt::AccessibleDescriptionRole.
        if (!family) return role == Qt::AccessibleDescriptionRole ? QVariant(QStringLiteral("separator")) : QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return TQFontFamilyTitle(*family);
        case Qt::UserRole: return QVariant::fromValue(ObjectRef(family));
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || index.row() >= rowCount()) return Qt::NoItemFlags;
        return listed(index.row()) || head_[std::size_t(index.row())] ? Qt::ItemIsSelectable | Qt::ItemIsEnabled
                                                                      : Qt::NoItemFlags;
    }

    bool removeRows(int row, int count, const QModelIndex& parent = {}) override {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
        beginRemoveRows(parent, row, row + count - 1);
        // The range may cross from the head into the list, so both parts are cut against the head
        // size taken before either shrinks. With 3 head rows, removing 3 rows from row 2 gives
        // first 2 and end 5: families 0 and 1 go, then head row 2.
        const std::size_t first = std::size_t(row), end = first + std::size_t(count), heads = head_.size();
        if (end > heads) {
            // The list is shared: a copy without the rows.
            auto families = std::make_shared<std::vector<TQFontListFamily>>(*families_);
            families->erase(families->begin() + std::ptrdiff_t(std::max(first, heads) - heads),
                            families->begin() + std::ptrdiff_t(end - heads));
            families_ = std::move(families);
        }
        if (first < heads)
            head_.erase(head_.begin() + std::ptrdiff_t(first), head_.begin() + std::ptrdiff_t(std::min(end, heads)));
        endRemoveRows();
        return true;
    }

    // The rows that may stand for a family of the name: those above the list, and the listed
    // families of the name (a family's dictionary holds its name).
    std::vector<int> rowsForFamilyName(const QString& name) const {
        std::vector<int> rows;
        for (std::size_t i = 0; i < head_.size(); ++i)
            if (head_[i]) rows.push_back(int(i));
        if (name.isNull()) return rows;
        for (std::size_t i = 0; i < families_->size(); ++i)
            if ((*families_)[i].name == name) rows.push_back(int(head_.size() + i));
        return rows;
    }

private:
    const TQFontListFamily* listed(int row) const {
        // Null tells the caller that the row lies in the head. The upper bound is not checked
        // here; data and flags do that first.
        return std::size_t(row) >= head_.size() ? &(*families_)[std::size_t(row) - head_.size()] : nullptr;
    }

    std::function<Ref<const Dictionary>(const QString&)> dictionaryOf_;
    std::vector<Ref<const Dictionary>> head_;
    // The source's list, shared by the popups.
    std::shared_ptr<const std::vector<TQFontListFamily>> families_ =
        std::make_shared<const std::vector<TQFontListFamily>>();
};

TQFontFamilySource TQFontManagerFamilySource() {
    return {
        .familyList = [] { return TQFontManager::fontManager().systemFontListFamilies(); },
        .familyDictionary = [](const QString& name) { return TQFontManager::fontManager().getFamilyDictionary(name); },
        .anyFamily = [] { return TQFontManager::fontManager().anyFamilyDictionary(); },
        .familyAndFace =
            [](const TQFontName& family, const TQFontName& face) {
                Ref<const Dictionary> familyDict, faceDict;
                TQFontManager::fontManager().getFontWithFamilyFace(family, face, &familyDict, &faceDict);
                return std::pair{familyDict, faceDict};
            },
    };
}

QString TQFontFamilyTitle(const Dictionary& family) {
    return nameOrAny(family, kTQFontFamilyNameKey, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any family>"));
}

TQFamilyPopup::TQFamilyPopup(QWidget* parent, TQFontFamilySource source)
    : TQPopupButton(parent), source_(std::move(source)), menu_(new TQFamilyMenuModel(source_.familyDictionary, this)) {
    setModel(menu_);
    NotificationCenter::defaultCenter().addObserver(this, TQFontManagerAddedSubstitutedFontFamily, nullptr,
                                                    [this](const Notification&) { configureMenu(); });
    // The user's choice, once the owner's action has run, joins the recent families.
    connect(this, &QComboBox::activated, this, [this] {
        // QComboBox emits activated for picks by the user and not for setCurrentIndex, so
        // rebuilding the menu or adjusting it to a font adds no recent family.
        if (const Ref<const Dictionary> chosen = selectedFamilyDict()) addRecentFont(chosen);
    });
    configureMenu();
}

TQFamilyPopup::~TQFamilyPopup() { NotificationCenter::defaultCenter().removeObserver(this); }

void TQFamilyPopup::configureMenu() {
    // Taken before setRows, since the model reset drops the current index; the reference also
    // keeps the dictionary alive when its row goes.
    const ObjectRef kept = selectedRepresentedObject();
    // The blocker silences the popup alone, not the model, so owners hear no selection change
    // while the combo box still receives the reset.
    const QSignalBlocker blocker(this);
    std::vector<Ref<const Dictionary>> rows;
    rows.reserve(recentFonts_.size() + 3);
    if (allowNilValue_) {
        rows.push_back(source_.anyFamily());
        rows.emplace_back();
    }
    if (!recentFonts_.empty()) {
        rows.insert(rows.end(), recentFonts_.begin(), recentFonts_.end());
        rows.emplace_back();
    }
    menu_->setRows(std::move(rows), source_.familyList());
    const int index = kept ? indexOfItemWithRepresentedObject(kept) : -1;
    setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}

void TQFamilyPopup::setAllowNilValue(bool allow) {
    if (allow == allowNilValue_) return;
    allowNilValue_ = allow;
    configureMenu();
}

Ref<const Dictionary> TQFamilyPopup::adjustToCharacterFont(const TQCharacterFont& font) {
    const auto [family, face] = source_.familyAndFace(font.family(), font.face());
    setCurrentIndex(family ? indexOfItemWithRepresentedObject(family) : -1);
    return family ? face : Ref<const Dictionary>();
}

int TQFamilyPopup::indexOfItemWithRepresentedObject(const ObjectRef& value) const {
    // Every row stands for a family's dictionary, which equals only a dictionary of its name.
    const auto* family = dynamic_cast<const Dictionary*>(value.get());
    if (!family) return -1;
    for (const int row : menu_->rowsForFamilyName(family->stringForKey(kTQFontFamilyNameKey))) {
        const ObjectRef item = representedObjectAt(row);
        // Identity is the cheap test and comes first; equality also accepts a separate but equal
        // dictionary, such as one kept from before a rebuild.
        if (item && (item.get() == value.get() || item->isEqual(*value))) return row;
    }
    return -1;
}

ObjectRef TQFamilyPopup::selectedFamily() const {
    const Ref<const Dictionary> family = selectedFamilyDict();
    return family ? family->objectForKey(kTQFontFamilyNameKey) : ObjectRef();
}

Ref<const Dictionary> TQFamilyPopup::selectedFamilyDict() const {
    // The temporary reference lives to the end of the full expression, so the raw pointer is still
    // valid when the new reference takes it.
    return Ref<const Dictionary>(asDictionary(selectedRepresentedObject()));
}

// The family must not be null: it is dereferenced for the comparison, and among the menu's rows a
// null stands for a separator.
void TQFamilyPopup::addRecentFont(const Ref<const Dictionary>& family) {
    const bool known = std::any_of(recentFonts_.begin(), recentFonts_.end(), [&](const Ref<const Dictionary>& recent) {
        return recent.get() == family.get() || recent->isEqual(*family);
    });
    if (known) return;
    recentFonts_.insert(recentFonts_.begin(), family);
    if (recentFonts_.size() > kRecentFamilies) recentFonts_.resize(kRecentFamilies);
    configureMenu();
}

TQFacePopup::TQFacePopup(QWidget* parent) : TQPopupButton(parent) {}

void TQFacePopup::configureForFamily(const Ref<const Dictionary>& family) {
    familyDict_ = family;
    configureMenu();
}

// Nothing here looks up the earlier choice again, unlike the family popup's rebuild. Without a
// family the menu ends after the any item and its separator, or stays empty when no any item is
// allowed.
void TQFacePopup::configureMenu() {
    removeAllItems();
    if (allowNilValue_) {
        addItemWithTitle(ControlsTr::tr("<any face>"), TQFontManager::fontManager().anyFaceDictionary());
        addSeparatorItem();
    }
    if (!familyDict_) return;
    const ObjectRef members = familyDict_->objectForKey(kTQFontFamilyMembersKey);
    if (!members) return;
    // Both casts are unchecked: the members entry must be an array and each element a face
    // dictionary. The face itself becomes the item's object.
    for (const ObjectRef& face : static_cast<const Array&>(*members))
        addItemWithTitle(
            nameOrAny(*asDictionary(face), kTQFontFaceNameKey, QT_TRANSLATE_NOOP("kavrit::ControlsTr", "<any face>")),
            face);
}

void TQFacePopup::setAllowNilValue(bool allow) {
    if (allow == allowNilValue_) return;
    allowNilValue_ = allow;
    configureMenu();
}

ObjectRef TQFacePopup::selectedFace() const {
    const ObjectRef face = selectedRepresentedObject();
    return face ? asDictionary(face)->objectForKey(kTQFontFaceNameKey) : ObjectRef();
}

TQSizePopup::TQSizePopup(QWidget* parent) : TQPopupButton(parent), otherMarker_(TQMakeActionItemMarker()) {
    configureMenu();
}

// Defined here, where TQOtherFontSizePanel is a complete type, as the unique_ptr must be able to
// delete it.
TQSizePopup::~TQSizePopup() = default;

void TQSizePopup::configureMenu() {
    removeAllItems();
    if (allowNilValue_) {
        addItemWithTitle(ControlsTr::tr("<any size>"), nullMarker());
        addSeparatorItem();
    }
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
        // The separator goes in before the last entry and sets the custom slot apart. At first the
        // menu reads 9 to 48, a separator, 15 as the slot's starting value, then "Other...".
        if (i + 1 == sizes_.size()) addSeparatorItem();
        addItemWithTitle(sizeTitle(sizes_[i]), Number::withDouble(sizes_[i]));
    }
    addItemWithTitle(ControlsTr::tr("Other..."), otherMarker_);
    didConfigureMenu_ = true;
}

void TQSizePopup::setAllowNilValue(bool allow) {
    if (allow == allowNilValue_) return;
    allowNilValue_ = allow;
    configureMenu();
}

void TQSizePopup::adjustToSize(double size) {
    if (!didConfigureMenu_) configureMenu();
    if (size == 0) {
        setCurrentIndex(indexOfItemWithRepresentedObject(nullMarker()));
        return;
    }
    for (int i = 0; i < count(); ++i) {
        const ObjectRef item = representedObjectAt(i);
        // Separators and the two markers are not numbers, so they must be skipped before the
        // unchecked cast below.
        if (!item || item.get() == nullMarker().get() || item.get() == otherMarker_.get()) continue;
        // The comparison is exact at float precision. 10.5 survives the trip through float and can
        // match an item; 10.1 does not, so it falls through to the custom slot.
        if (double(float(static_cast<const Number&>(*item).doubleValue())) == size) {
            setCurrentIndex(i);
            return;
        }
    }
    // The custom slot takes the size; the menu is made from the list, so rebuilding it retitles
    // the slot.
    sizes_.back() = float(size);
    configureMenu();
    // The custom slot is the item just above "Other...", so its index follows from the marker's,
    // with or without the any item. For a size of 15.5, the slot changes from 15 to 15.5 and that
    // row is selected.
    setCurrentIndex(indexOfItemWithRepresentedObject(otherMarker_) - 1);
}

double TQSizePopup::getSizeWithCurrentSize(double currentSize) {
    const ObjectRef chosen = selectedRepresentedObject();
    if (!chosen || chosen.get() == nullMarker().get()) return 0;
    if (chosen.get() != otherMarker_.get()) return double(float(static_cast<const Number&>(*chosen).doubleValue()));
    const double size = otherFontSizePanel().getOtherSize(currentSize);
    if (size == 0) {
        // The popup still shows "Other..." here, so the old size is selected again. With a current
        // size of 12, a panel answer of 0 reselects 12 and returns -1.
        adjustToSize(currentSize);
        return -1;
    }
    adjustToSize(size);
    return size;
}

TQOtherFontSizePanel& TQSizePopup::otherFontSizePanel() {
    if (!otherFontSizePanel_) otherFontSizePanel_ = std::make_unique<TQOtherFontSizePanel>();
    return *otherFontSizePanel_;
}

}  // namespace kavrit

#include "TQFontPopups.moc"
