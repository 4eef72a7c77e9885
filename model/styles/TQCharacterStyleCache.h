#pragma once
// Keeps one object per distinct character style while old documents are converted: a style equal
// to one already cached is answered by the cached one.

#include "model/styles/TQCharacterStyle.h"

#include <vector>

namespace kavrit {

class TQCharacterStyleCache final : public Object {
public:
    TQCharacterStyleCache() = default;

    // The first cached style equal to style (names compared, IDs ignored when ignoreID); else style
    // itself, which is cached and answered.
    Ref<TQCharacterStyle> addOrMatchStyleIgnoreID(const Ref<TQCharacterStyle>& style, bool ignoreID);

    const std::vector<Ref<TQCharacterStyle>>& styles() const { return styles_; }

private:
    std::vector<Ref<TQCharacterStyle>> styles_;
};

}  // namespace kavrit
