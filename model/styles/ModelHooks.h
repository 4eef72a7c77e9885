#pragma once
// The model's part of start-up: binds the hooks whose implementations the model holds itself.

namespace kavrit {

// The deep-equality fallback that logs classes without their own comparison
// (TQInstallDeepEqualityFallbackLogging), the style sets' default index style factory
// (TQIndexStyle::installDefaultIndexStyleFactory), and the shared default character, paragraph
// and line-numbering character styles of TQStyleModelServices (the built-in styles).
void bindModelHooks();

}  // namespace kavrit
