#pragma once
// The binder of app/autotitleui, called once at start-up: the shared setup list is made, so its
// one-time folder set-up (the old folder copied, the factory setups added) runs before any use.

namespace kavrit {

void bindAutotitleUIHooks();

}  // namespace kavrit
