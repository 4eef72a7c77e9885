#pragma once
// A contextual menu entry that editors offer and views turn into menu items: a title, an image
// name, a target and its command (TQCommandId::CorrectSpelling), a represented object,
// sub-items (a submenu) or a separator. Whether it is enabled is computed once, from the target
// (never for a command the platform has no service for, TQCommandHasService), until it is
// invalidated. Performing it posts TQContextualActionItemDidPerformAction with the
// item as object.
//
// Main thread only.

#include "editing/TQCommandIds.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

inline const QString kTQContextualActionItemDidPerformAction = QStringLiteral("TQContextualActionItemDidPerformAction");

class TQContextualActionItem;

// What a target answers for its items.
class TQContextualActionTarget {
public:
    virtual ~TQContextualActionTarget() = default;
    virtual bool respondsToContextualAction(TQCommandId action) const = 0;
    virtual void performContextualAction(TQCommandId action, TQContextualActionItem& item) = 0;
    // Nothing: the target does not validate, the item is enabled.
    virtual std::optional<bool> validateContextualActionItem(TQContextualActionItem&) { return std::nullopt; }
};

class TQContextualActionItem final : public Object {
public:
    static Ref<TQContextualActionItem> seperatorItem();
    // The target is not retained.
    static Ref<TQContextualActionItem> contextualActionItem(const QString& title, const QString& image,
                                                            TQContextualActionTarget* target, TQCommandId action,
                                                            ObjectRef representedObject);
    static Ref<TQContextualActionItem> contextualActionItem(const QString& title, TQContextualActionTarget* target,
                                                            TQCommandId action) {
        return contextualActionItem(title, {}, target, action, nullptr);
    }
    static Ref<TQContextualActionItem> contextualActionItem(const QString& title,
                                                            std::vector<Ref<TQContextualActionItem>> subitems);

    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    const QString& image() const { return image_; }
    void setImage(const QString& image) { image_ = image; }
    TQContextualActionTarget* target() const { return target_; }
    void setTarget(TQContextualActionTarget* target) { target_ = target; }
    // None for a separator or a submenu.
    std::optional<TQCommandId> action() const { return action_; }
    void setAction(std::optional<TQCommandId> action) { action_ = action; }
    // A menu item's check state: 0 off, 1 on.
    std::int64_t state() const { return state_; }
    void setState(std::int64_t state) { state_ = state; }
    bool isSeperator() const { return isSeperator_; }
    const ObjectRef& representedObject() const { return representedObject_; }
    void setRepresentedObject(ObjectRef object) { representedObject_ = std::move(object); }
    const std::vector<Ref<TQContextualActionItem>>& subitems() const { return subitems_; }
    void setSubitems(std::vector<Ref<TQContextualActionItem>> subitems) { subitems_ = std::move(subitems); }

    // Disabled unless the target responds to the action; then the target's validation, or yes.
    void validate();
    bool enabled();
    void invalidate() { valid_ = false; }
    // Nothing while disabled; else the action, then the notification.
    void performAction();

    bool isEqualToContextActionItem(const TQContextualActionItem& other) const;
    bool isEqual(const Object& other) const override;
    QString description() const override { return title_; }

private:
    bool valid_ = false;
    bool enabled_ = false;
    std::optional<TQCommandId> action_;
    TQContextualActionTarget* target_ = nullptr;  // not retained
    QString title_;
    QString image_;
    std::int64_t state_ = 0;
    bool isSeperator_ = false;
    ObjectRef representedObject_;
    std::vector<Ref<TQContextualActionItem>> subitems_;
};

}  // namespace kavrit
