#pragma once
// An environment over one plain list of styles of any kinds (reading rich text, applying the
// style-sets editor's edits): a decoded style equal to one of the list (same kind, nothing
// ignored) is answered that one; anything else is appended. It has no style set and no private
// styles.

#include "model/styles/TQStyleEnvironment.h"

namespace kavrit {

class TQArrayBasedStyleEnvironment final : public TQStyleEnvironment {
public:
    explicit TQArrayBasedStyleEnvironment(TQStyleArray styles);

    const TQStyleArray& styleArray() const { return styleArray_; }

    Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) override;
    // Installs itself on all seven kinds; the end removes it.
    void unarchiveWrapperStart() override;
    void unarchiveWrapperEnd() override;
    Ref<TQStyleEnvironment> copy() const override;

    void setStyleMatchingMethod(TQStyleMatchingMethod) override {}
    Ref<TQStyleSet> styleSet() const override { return nullptr; }
    Ref<TQStyle> styleWithNameOrIDOfKind(const std::optional<QString>&, const std::optional<QString>&,
                                         TQStyleKind) override {
        return nullptr;
    }
    TQStyleArray privateStylesOfKind(TQStyleKind) override { return {}; }
    bool privateStylesChangedOfKind(TQStyleKind) const override { return false; }

private:
    TQStyleArray styleArray_;
};

}  // namespace kavrit
