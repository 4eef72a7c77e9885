#pragma once
// The font metrics the string model asks for (the average line height of a stretch of text). The
// model cannot resolve fonts itself: start-up binds the shaping layer's effective character
// attributes here; without a binding every run measures 0.

#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <functional>

namespace kavrit {

struct TQTextRunMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

// The metrics of a run's attribute dictionary at the additional scale.
using TQTextRunMetricsProvider = std::function<TQTextRunMetrics(const Dictionary& attributes, double additionalScale)>;

Hook<TQTextRunMetricsProvider>& TQTextRunMetricsProviderHook();

}  // namespace kavrit
