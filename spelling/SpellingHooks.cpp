#include "spelling/SpellingHooks.h"

#include "spelling/TQSpellChecker.h"

namespace kavrit {

void bindSpellingHooks() {
    // Never freed: worker threads may still check spelling while the process exits.
    static TQSpellChecker* const checker = new TQSpellChecker();
    TQSpellCheckerService::setSharedSpellChecker(checker);
    TQSpellChecker::sharedCheckerHook().bind(checker);
}

}  // namespace kavrit
