#pragma once
// The preview plug-in's own, reduced text-language manager (the application's manager of that
// name sits above it and is not linked in): one shared instance, made on first use and never
// freed, that answers a language for an OpenType language tag. The none tag "!!!!" has no
// language; a tag the manager has not seen gets a new language named "unknown" with a new unique
// identifier, the tag, no spelling language and no input method, kept so that the next request for
// the tag answers the same object. Safe from any thread (the list is guarded).

#include "model/vocabulary/TQTextLanguage.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace kavrit::preview {

class TQTextLanguageManager {
public:
    static TQTextLanguageManager& sharedManager();

    // Null for the none tag.
    Ref<TQTextLanguage> languageForOpenTypeLanguage(std::uint32_t openTypeLanguage);

private:
    TQTextLanguageManager() = default;
    std::mutex mutex_;
    std::vector<Ref<TQTextLanguage>> languages_;
};

}  // namespace kavrit::preview
