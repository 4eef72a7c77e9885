/*
 * Looks for an equal style in the list before registering a decoded one, so that equal styles end
 * up as one object; while duplicating, a copy is registered in place of the decoded style.
 */
#include "model/styles/TQMappingStyleContext.h"

namespace kavrit {

TQMappingStyleContext::TQMappingStyleContext() : styleList_(makeRef<TQStyleList>()) {}

Ref<TQStyle> TQMappingStyleContext::matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) {
    if (!decoded) return nullptr;
    if (isDuplicating_) {
        if (Ref<TQStyle> match = styleList_->matchStyleIgnoringID(*decoded)) return match;
        Ref<TQStyle> copy = decoded->copyStyle(true);
        styleList_->addStyle(copy);
        recentStyles_.push_back(copy);
        return copy;
    }
    if (Ref<TQStyle> match = styleList_->matchStyle(*decoded)) return match;
    styleList_->addStyle(decoded);
    return nullptr;
}

}  // namespace kavrit
