// The rich-text field's answers that stand in for a document it does not have: page numbers, the
// size inline objects are limited to, the autotitle palette's questions, accessibility.

#include "app/views/TQHooterView.h"

#include "app/views/TQTextAccessibility.h"
#include "app/views/ViewsTr.h"

#include <mutex>

namespace kavrit {

namespace {

QAccessibleInterface* fieldAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(TQHooterView::staticMetaObject.className())) return nullptr;
    auto* field = qobject_cast<TQHooterView*>(object);
    if (!field) return nullptr;
    return new TQTextAccessible(field, {.editor = [field] { return field->editor().currentEventResponderEditor(); },
                                        .firstRectForCharacterRange =
                                            [field](Range range) { return field->firstRectForCharacterRange(range); }});
}

}  // namespace

void TQHooterView::installAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&fieldAccessibleFactory); });
}

QString TQHooterView::getPageNumberString() const { return ViewsTr::tr("#"); }

QString TQHooterView::getTotalPageNumberString() const { return ViewsTr::tr("#"); }

Size TQHooterView::limitingSizeForInlineObject() const {
    const TQStrikeContainer* box = strikeBox_.get();
    if (!box) return {};
    const Size bounds = box->getBounds();
    return {bounds.width, usesFixedFrame_ ? bounds.height : enclosingContentSize().height};
}

bool TQHooterView::canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const {
    return spec.index == 0 && editor_->canInsertAutotitle();
}

}  // namespace kavrit
