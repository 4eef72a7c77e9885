/*
 * A function-local static gives every caller the same hook, built on the first call.
 */
#include "editing/TQEditingPlatform.h"

namespace kavrit {

Hook<const TQEditingPlatform*>& TQEditingPlatformHook() {
    static Hook<const TQEditingPlatform*> hook("TQEditingPlatformHook");
    return hook;
}

}  // namespace kavrit
