#pragma once
// A context over one style list, used while loading global style sets (equal styles across sets
// become one object) and while duplicating a set (every decoded style becomes a copy with a new
// ID, equal ones one copy).

#include "model/styles/TQStyleContext.h"
#include "model/styles/TQStyleList.h"

namespace kavrit {

class TQMappingStyleContext final : public TQStyleContext {
public:
    TQMappingStyleContext();

    bool isDuplicating() const { return isDuplicating_; }
    void setIsDuplicating(bool flag) { isDuplicating_ = flag; }
    void addStyle(const Ref<TQStyle>& style) { styleList_->addStyle(style); }
    const Ref<TQStyleList>& styleList() const { return styleList_; }
    // The copies made while duplicating since the last clear.
    const TQStyleArray& recentStyles() const { return recentStyles_; }
    void clearRecentStyles() { recentStyles_.clear(); }

    // Does nothing: the context has one rule.
    void setStyleMatchingMethod(TQStyleMatchingMethod) override {}
    // Duplicating: an equal style of the list (ID ignored), else a new copy with a new ID added
    // to the list and the recent styles. Otherwise: an equal style of the list, else null after
    // adding the decoded style.
    Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) override;

private:
    bool isDuplicating_ = false;
    Ref<TQStyleList> styleList_;
    TQStyleArray recentStyles_;
};

}  // namespace kavrit
