/*
 * Finds a tag's language by a linear search of the list and adds one on a miss. Search and
 * insertion share one lock, so two threads asking for a new tag at once get the same object.
 */
#include "plugins/preview/TQPreviewTextLanguageManager.h"

namespace kavrit::preview {

TQTextLanguageManager& TQTextLanguageManager::sharedManager() {
    // Held by pointer, so no destructor runs at exit while another thread may still ask.
    static TQTextLanguageManager* const manager = new TQTextLanguageManager;
    return *manager;
}

Ref<TQTextLanguage> TQTextLanguageManager::languageForOpenTypeLanguage(std::uint32_t openTypeLanguage) {
    if (openTypeLanguage == kTQTextLanguageNoneOpenTypeTag) return nullptr;
    const std::lock_guard lock(mutex_);
    for (const Ref<TQTextLanguage>& language : languages_)
        if (language->openTypeLanguage() == openTypeLanguage) return language;
    Ref<TQTextLanguage> language =
        makeRef<TQTextLanguage>(QStringLiteral("unknown"), TQTextLanguage::generateUniqueIdentifier(), openTypeLanguage,
                                QString(), std::nullopt);
    languages_.push_back(language);
    return language;
}

}  // namespace kavrit::preview
