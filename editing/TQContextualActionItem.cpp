/*
 * Builds menu-like items (separators, actions and titled groups of subitems) and runs an action
 * through its target. An item asks its target whether it is enabled when the answer is first
 * needed and keeps that answer in enabled_, with valid_ marking it as known. performAction()
 * relies on this check before it calls the target and then posts a notification.
 */
#include "editing/TQContextualActionItem.h"

#include "platform/foundation/NotificationCenter.h"

namespace kavrit {

namespace {
bool sameObjects(const Object* a, const Object* b) { return a == b || (a && b && a->isEqual(*b)); }
}  // namespace

Ref<TQContextualActionItem> TQContextualActionItem::seperatorItem() {
    auto item = makeRef<TQContextualActionItem>();
    item->isSeperator_ = true;
    return item;
}

Ref<TQContextualActionItem> TQContextualActionItem::contextualActionItem(const QString& title, const QString& image,
                                                                         TQContextualActionTarget* target,
                                                                         TQCommandId action,
                                                                         ObjectRef representedObject) {
    auto item = makeRef<TQContextualActionItem>();
    item->title_ = title;
    item->image_ = image;
    item->target_ = target;
    item->action_ = action;
    item->representedObject_ = std::move(representedObject);
    return item;
}

Ref<TQContextualActionItem>
TQContextualActionItem::contextualActionItem(const QString& title, std::vector<Ref<TQContextualActionItem>> subitems) {
    auto item = makeRef<TQContextualActionItem>();
    item->title_ = title;
    item->subitems_ = std::move(subitems);
    return item;
}

// The item starts out disabled, so separators and groups, which have no target or action, stay
// that way. A target that responds to the action but returns no opinion leaves it enabled.
void TQContextualActionItem::validate() {
    enabled_ = false;
    if (target_ && action_ && TQCommandHasService(*action_) && target_->respondsToContextualAction(*action_))
        enabled_ = target_->validateContextualActionItem(*this).value_or(true);
    valid_ = true;
}

bool TQContextualActionItem::enabled() {
    if (!valid_) validate();
    return enabled_;
}

void TQContextualActionItem::performAction() {
    if (!enabled()) return;
    // A true enabled() means validation found both target_ and action_, so they are dereferenced
    // without another test.
    target_->performContextualAction(*action_, *this);
    NotificationCenter::defaultCenter().postNotificationName(kTQContextualActionItemDidPerformAction, this);
}

// The cached validation state takes part, so a validated item differs from an identical one not
// yet validated. Represented objects must be the same instance, whereas subitems are compared by
// value.
bool TQContextualActionItem::isEqualToContextActionItem(const TQContextualActionItem& other) const {
    if (valid_ != other.valid_ || enabled_ != other.enabled_ || action_ != other.action_ || target_ != other.target_ ||
        state_ != other.state_ || isSeperator_ != other.isSeperator_ ||
        representedObject_.get() != other.representedObject_.get() || title_ != other.title_ ||
        image_ != other.image_ || subitems_.size() != other.subitems_.size())
        return false;
    // The sizes are known to match here, so one index serves both lists. Nested groups are
    // compared recursively through isEqual().
    for (std::size_t i = 0; i < subitems_.size(); ++i)
        if (!sameObjects(subitems_[i].get(), other.subitems_[i].get())) return false;
    return true;
}

bool TQContextualActionItem::isEqual(const Object& other) const {
    const auto* item = dynamic_cast<const TQContextualActionItem*>(&other);
    return item && isEqualToContextActionItem(*item);
}

}  // namespace kavrit
