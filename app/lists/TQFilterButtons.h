#pragma once
// The filter buttons of the side panes' bottom bars: each shows its state (off, one entry, several)
// and, on a click that is released inside it (pressed and tracked through the one mouse loop),
// pops up a menu of choices, each toggling one entry and telling the owner at once. Setting the
// value from the owner only redraws. A disabled filter ignores presses and is drawn at half
// opacity, as is a filter of a window that could be main but is not. Main thread only.
//
// `TQMarkerFilter`: any number of marker types, none (or an empty set) meaning "<any or no
// marker>"; the menu offers no marker and the markers 1 to 8, never "any". `TQTagFilter`: any
// number of tags of the repertoire its owner offers (asked once and kept until
// `reloadRepertoire`), none meaning "<any or no tag>".

#include "app/services/TQView.h"

#include "platform/graphics/TQGraphicsContext.h"

#include "model/content/TQTagSet.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace kavrit {

class TQMarkerType;

class TQFilterButton : public TQView {
    Q_OBJECT
public:
    explicit TQFilterButton(QWidget* parent = nullptr);

    bool isFilterEnabled() const { return enabled_; }
    // A change redraws.
    void setFilterEnabled(bool enabled);
    // The menu of the current state, built anew.
    virtual std::unique_ptr<QMenu> popupMenu() = 0;
    // How many entries the filter holds.
    virtual std::size_t entryCount() const = 0;

    QSize sizeHint() const override { return {28, 20}; }
    bool isFlipped() const override { return true; }
    void mouseDown(const TQMouseEvent& event) override;
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

protected:
    // The colour under the state picture, if any.
    virtual std::optional<TQContextColor> tintColor() const { return std::nullopt; }

private:
    void showPopup();

    bool enabled_ = true;
};

class TQMarkerFilter final : public TQFilterButton {
    Q_OBJECT
public:
    using MarkerSet = std::vector<const TQMarkerType*>;

    explicit TQMarkerFilter(QWidget* parent = nullptr);

    // None for any marker.
    const std::optional<MarkerSet>& markerSet() const { return markerSet_; }
    void setMarkerSet(std::optional<MarkerSet> markers);

    // The set with the marker removed when in it, appended when not; a one-marker set from none.
    static MarkerSet markerSetByTogglingMarker(const TQMarkerType* marker, const std::optional<MarkerSet>& set);
    // A choice of the menu: null is "<any or no marker>".
    void markerMenuAction(const TQMarkerType* marker);
    // 40 by 20 points of white with the marker's colour inset by 2.
    static QImage markerImageForMarkerType(const TQMarkerType& marker);

    std::unique_ptr<QMenu> popupMenu() override;
    std::size_t entryCount() const override { return markerSet_ ? markerSet_->size() : 0; }

signals:
    // After every menu choice, markerSet() holding it.
    void markerSetChosen();

protected:
    std::optional<TQContextColor> tintColor() const override;

private:
    std::optional<MarkerSet> markerSet_;
};

class TQTagFilter;

class TQTagFilterOwner {
public:
    virtual ~TQTagFilterOwner() = default;
    virtual Ref<const TQTagSet> tagRepertoireForTagFilter(TQTagFilter& filter) = 0;
    virtual void tagFilterChanged(TQTagFilter& filter) = 0;
};

class TQTagFilter final : public TQFilterButton {
    Q_OBJECT
public:
    explicit TQTagFilter(QWidget* parent = nullptr);

    // Not owned.
    void setOwner(TQTagFilterOwner* owner) { owner_ = owner; }
    // Null for any tag.
    const Ref<const TQTagSet>& tagSet() const { return tagSet_; }
    void setTagSet(Ref<const TQTagSet> tags);
    // The owner's tags, asked once.
    const Ref<const TQTagSet>& tagRepertoire();
    void reloadRepertoire() { repertoire_ = nullptr; }
    // A choice of the menu: null is "<any or no tag>".
    void tagMenuAction(const Ref<const TQTag>& tag);

    std::unique_ptr<QMenu> popupMenu() override;
    std::size_t entryCount() const override { return tagSet_ ? tagSet_->tags().size() : 0; }

private:
    TQTagFilterOwner* owner_ = nullptr;
    Ref<const TQTagSet> tagSet_;
    Ref<const TQTagSet> repertoire_;
};

}  // namespace kavrit
