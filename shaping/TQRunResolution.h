#pragma once
// The resolution of a run's attribute dictionary for glyph generation: its effective character
// attributes (TQEffectiveCharacterAttributes) and glyph run entry. Inside an open
// TQRunResolutionScope a dictionary is resolved once and the answer shared by every later run that
// holds an equal dictionary, as the cells of a long table hold a few kinds of runs. A layout run
// opens a scope; one opened inside another joins it. While a scope is open the texts, styles and
// fonts it resolves for do not change. Per thread: a scope serves the thread that opened it, and
// holds at most kTQRunResolutionScopeLimit answers.

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQGlyphArray.h"

#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>

namespace kavrit {

inline constexpr std::size_t kTQRunResolutionScopeLimit = 256;

struct TQResolvedRun {
    Ref<const TQEffectiveCharacterAttributes> attributes;
    TQGlyphRunAttributes entry;
};

TQResolvedRun TQResolveRun(const Ref<const Dictionary>& attributes);

// A number naming the thread's open scope, never given to another; 0 when none is open. What is
// kept for what a scope resolves (the texts of references, say) is kept under it.
std::uint64_t TQRunResolutionScopeID();

class TQRunResolutionScope {
public:
    TQRunResolutionScope();
    ~TQRunResolutionScope();
    TQRunResolutionScope(const TQRunResolutionScope&) = delete;
    TQRunResolutionScope& operator=(const TQRunResolutionScope&) = delete;

private:
    bool opened_ = false;
};

}  // namespace kavrit
