/*
 * Answers a decoded style with the first equal one in its list or adds it there, standing in as
 * the context override for the style kinds between the start and end calls.
 */
#include "model/styles/TQArrayBasedStyleEnvironment.h"

#include "model/styles/TQStyleSet.h"

#include <utility>

namespace kavrit {

TQArrayBasedStyleEnvironment::TQArrayBasedStyleEnvironment(TQStyleArray styles) : styleArray_(std::move(styles)) {
    // Matching dereferences every entry, so empty ones must go first.
    std::erase(styleArray_, Ref<TQStyle>());
}

Ref<TQStyle> TQArrayBasedStyleEnvironment::matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) {
    if (!decoded) return nullptr;
    for (const auto& s : styleArray_) {
        // Kinds stand for classes: a style of another kind never matches.
        if (s->styleKind() == decoded->styleKind() && s->isEqualToStyle(*decoded, TQStyleComparison{})) return s;
    }
    // Null tells the caller that nothing matched; the next equal style will be answered with this
    // one.
    styleArray_.push_back(decoded);
    return nullptr;
}

void TQArrayBasedStyleEnvironment::unarchiveWrapperStart() {
    for (TQStyleKind kind : kTQAllStyleKinds) TQStyle::setStyleContextOverrideForKind(kind, this);
}

void TQArrayBasedStyleEnvironment::unarchiveWrapperEnd() {
    for (TQStyleKind kind : kTQAllStyleKinds) TQStyle::setStyleContextOverrideForKind(kind, nullptr);
}

Ref<TQStyleEnvironment> TQArrayBasedStyleEnvironment::copy() const {
    return makeRef<TQArrayBasedStyleEnvironment>(styleArray_);
}

}  // namespace kavrit
