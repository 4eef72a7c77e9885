#pragma once
// The model's part of start-up: binds the hooks whose implementations the model holds itself.

namespace kavrit {

// The deep-equality fallback that logs classes without their own comparison
// (TQInstallDeepEqualityFallbackLogging) and the style sets' default index style factory
// (TQIndexStyle::installDefaultIndexStyleFactory).
void bindModelHooks();

}  // namespace kavrit
