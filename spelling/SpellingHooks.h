#pragma once
// The spelling library's part of start-up.

namespace kavrit {

// Binds the model's shared spell checker and TQSpellChecker::sharedChecker to one Hunspell checker
// over the default dictionary folders, kept for the life of the process.
void bindSpellingHooks();

}  // namespace kavrit
