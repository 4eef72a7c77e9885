#pragma once
// The popups over a style set's styles: character, paragraph and page styles (a style named "-"
// is a separator; a style outside the set is listed last; a style with local overrides is titled
// "name+"), note styles, the character style variations chosen with F1 to F8 as well, and note
// streams. The character and paragraph cells of table columns are delegates over the same popups.
// Main thread only.
#include "app/services/TQPopupButton.h"

#include "model/styles/TQStyle.h"
#include "model/styles/TQStyleSet.h"

#include <QStyledItemDelegate>

#include <vector>

namespace kavrit {

class TQCharacterStyleVariation;
class TQNoteStream;

// Tells that a global style set gained or lost styles of a kind: the style set manager, above,
// emits it; the style popups and the style menus follow it.
class TQStyleContainmentChanges final : public QObject {
    Q_OBJECT

public:
    static TQStyleContainmentChanges& shared();

signals:
    void containmentChanged(TQStyleKind kind);
};

// A popup over the character (TQStyleKind::Character), paragraph or page styles of its set.
class TQStylePopup : public TQPopupButton {
    Q_OBJECT
public:
    TQStylePopup(TQStyleKind kind, QWidget* parent = nullptr);

    // Rebuilds for no style when the set changed.
    void setStyleSet(const Ref<const TQStyleSet>& styleSet);
    const Ref<const TQStyleSet>& styleSet() const { return styleSet_; }
    // Stores both and rebuilds for no style; a null title stands for "None".
    void setShowsNoneItem(bool shows, const QString& itemString = QString());
    QString noneItemString() const;
    // Rebuilds the menu for the style and selects it (index 0 for none). A style of another kind
    // is ignored. Page styles are never marked.
    void setStyle(const Ref<const TQStyle>& style, bool hasOverrides = false);
    // Null for the none item.
    Ref<const TQStyle> style() const;
    void buildMenu(const TQStyle* current, bool hasOverrides);

private:
    QString titleOf(const TQStyle& style, const TQStyle* current, bool hasOverrides) const;

    TQStyleKind kind_;
    Ref<const TQStyleSet> styleSet_;
    bool showNoneItem_ = false;
    QString noneItemString_;
};

class TQCharacterStylePopup final : public TQStylePopup {
    Q_OBJECT
public:
    explicit TQCharacterStylePopup(QWidget* parent = nullptr) : TQStylePopup(TQStyleKind::Character, parent) {}
};
class TQParagraphStylePopup final : public TQStylePopup {
    Q_OBJECT
public:
    explicit TQParagraphStylePopup(QWidget* parent = nullptr) : TQStylePopup(TQStyleKind::Paragraph, parent) {}
};
class TQPageStylePopup final : public TQStylePopup {
    Q_OBJECT
public:
    explicit TQPageStylePopup(QWidget* parent = nullptr) : TQStylePopup(TQStyleKind::Page, parent) {}
};

// A table column's cell over a style popup: the model holds the style's ID (Qt::EditRole). The
// editors it makes hold their own references to the set, so they outlive the delegate.
class TQStylePopupDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    TQStylePopupDelegate(TQStyleKind kind, QObject* parent = nullptr);
    void setStyleSet(const Ref<const TQStyleSet>& styleSet) { styleSet_ = styleSet; }
    void setShowsNoneItem(bool shows, const QString& itemString = QString());

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TQStyleKind kind_;
    Ref<const TQStyleSet> styleSet_;
    bool showNoneItem_ = false;
    QString noneItemString_;
};

class TQNoteStylePopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQNoteStylePopup(QWidget* parent = nullptr);
    // Rebuilds, without extras, when the set changed.
    void setStyleSet(const Ref<const TQStyleSet>& styleSet);
    // The set's note styles, then a separator and the extras.
    void buildMenu(const std::vector<Ref<const TQStyle>>& extras = {});
    void adjustMenuForStyle(const TQStyle* style, bool hasOverrides);
    // A style without an item selects none.
    void setNoteStyle(const Ref<const TQStyle>& style, bool hasOverrides);
    Ref<const TQStyle> noteStyle() const;

private:
    Ref<const TQStyleSet> styleSet_;
};

// The eight variations, each also chosen with its function key (F1 to F8) while the popup has the
// focus; a rename retitles its item only.
class TQCharacterStyleVariationPopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQCharacterStyleVariationPopup(QWidget* parent = nullptr);
    ~TQCharacterStyleVariationPopup() override;
    void configureMenu();
    void setAllowNilValue(bool allow);
    // Null for the any item.
    const TQCharacterStyleVariation* characterStyleVariation() const;
    // The null marker selects the any item; a value without an item keeps the choice.
    void setCharacterStyleVariation(const ObjectRef& variation);

private:
    void variationNamesChanged();
    bool allowNilValue_ = false;
};

class TQNoteStreamPopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQNoteStreamPopup(QWidget* parent = nullptr) : TQPopupButton(parent) {}
    void setStreams(const std::vector<Ref<const TQNoteStream>>& streams);
    Ref<const TQNoteStream> noteStream() const;
};

}  // namespace kavrit
