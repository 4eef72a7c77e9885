#pragma once
// The font popups: families (the five chosen most recently on top), the faces of one family, and
// sizes with one slot for a size of the user's own and "Other...". Items carry the font manager's
// family and face dictionaries, the any items the manager's placeholder dictionaries (the size
// popup's the null marker); the family popup's menu is a model of the list's family names, its
// titles made when shown and a family's dictionary asked for only where its row's value is. Each
// popup can carry an any item for editors that leave the font open. Main thread only.
#include "app/services/TQPopupButton.h"

#include "model/styles/TQCharacterFont.h"
#include "platform/foundation/Value.h"
#include "shaping/TQFontManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQFamilyMenuModel;
class TQOtherFontSizePanel;

// Where the family popup takes its families; the shared font manager unless a test gives others.
struct TQFontFamilySource {
    // The list's families by name, in its order.
    std::function<std::shared_ptr<const std::vector<TQFontListFamily>>()> familyList;
    // A listed family's dictionary, asked for only where a row's value is wanted; null when none
    // has the name.
    std::function<Ref<const Dictionary>(const QString&)> familyDictionary;
    std::function<Ref<const Dictionary>()> anyFamily;
    // The family and face dictionaries of a font's names; null when the family is unknown.
    std::function<std::pair<Ref<const Dictionary>, Ref<const Dictionary>>(const TQFontName&, const TQFontName&)>
        familyAndFace;
};
TQFontFamilySource TQFontManagerFamilySource();

// A family's title: its name, "(name)" when substituted, "<any family>" for the any family.
QString TQFontFamilyTitle(const Dictionary& family);

class TQFamilyPopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQFamilyPopup(QWidget* parent = nullptr, TQFontFamilySource source = TQFontManagerFamilySource());
    ~TQFamilyPopup() override;

    // Rebuilds the menu (any item, recent families, every family), keeping the chosen family: its
    // first item, the recent entry when it has one; the first item when it is gone.
    void configureMenu();
    void setAllowNilValue(bool allow);
    // Selects the font's family and answers its face dictionary for the face popup; null (no
    // selection) for a family not known.
    Ref<const Dictionary> adjustToCharacterFont(const TQCharacterFont& font);
    // The chosen family's name; the null marker for the any family.
    ObjectRef selectedFamily() const;
    Ref<const Dictionary> selectedFamilyDict() const;
    // A family already recent stays where it is; else it goes on top (five at most) and the menu is
    // rebuilt.
    void addRecentFont(const Ref<const Dictionary>& family);
    const std::vector<Ref<const Dictionary>>& recentFonts() const { return recentFonts_; }
    // Compares only the rows of the value's family name, making no other family's dictionary.
    int indexOfItemWithRepresentedObject(const ObjectRef& value) const override;

private:
    TQFontFamilySource source_;
    TQFamilyMenuModel* menu_;
    bool allowNilValue_ = false;
    std::vector<Ref<const Dictionary>> recentFonts_;
};

class TQFacePopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQFacePopup(QWidget* parent = nullptr);

    void configureForFamily(const Ref<const Dictionary>& family);
    void configureMenu();
    void setAllowNilValue(bool allow);
    // The chosen face's name; the null marker for the any face.
    ObjectRef selectedFace() const;

private:
    Ref<const Dictionary> familyDict_;
    bool allowNilValue_ = false;
};

class TQSizePopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQSizePopup(QWidget* parent = nullptr);
    ~TQSizePopup() override;

    void configureMenu();
    void setAllowNilValue(bool allow);
    // The fixed sizes, then the custom slot (last).
    const std::vector<float>& sizes() const { return sizes_; }
    // 0 selects the any item (none without it); a size not listed takes the custom slot.
    void adjustToSize(double size);
    // The size chosen: 0 for the any item, -1 when "Other..." was cancelled (the current size shown
    // again), else the size in points.
    double getSizeWithCurrentSize(double currentSize);
    TQOtherFontSizePanel& otherFontSizePanel();

private:
    bool allowNilValue_ = false;
    bool didConfigureMenu_ = false;
    std::vector<float> sizes_{9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 36, 48, 15};
    ObjectRef otherMarker_;
    std::unique_ptr<TQOtherFontSizePanel> otherFontSizePanel_;
};

}  // namespace kavrit
