/*
 * Holds one fontconfig configuration for the process together with the font files the application
 * adds, and puts off loading it. Files added before the load are parsed into a pending set and
 * their paths queued; loadLocked then adds those paths to the configuration and drops the set.
 * Later files go straight to the configuration. Methods ending in Locked touch state guarded by
 * mutex_, so the caller must hold it, while ownFonts_ can be read without it.
 */
#include "platform/fonts/TQFontconfigConfiguration.h"

#include <QFile>

#include <fontconfig/fontconfig.h>

namespace kavrit {

TQFontconfigConfiguration& TQFontconfigConfiguration::shared() {
    static TQFontconfigConfiguration configuration;
    return configuration;
}

TQFontconfigConfiguration::TQFontconfigConfiguration() = default;

void TQFontconfigConfiguration::loadLocked() {
    if (loaded_) return;
    config_ = FcInitLoadConfigAndFonts();
    // Set even when the load failed, so later calls return at once; reloadIfFontsChanged still
    // retries while config_ is null.
    loaded_ = true;
    if (config_)
        for (const QString& file : pendingFiles_)
            FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(QFile::encodeName(file).constData()));
    pendingFiles_.clear();
    if (pendingFonts_) FcFontSetDestroy(pendingFonts_);
    pendingFonts_ = nullptr;
}

FcConfig* TQFontconfigConfiguration::loadInstalledOnly() { return FcInitLoadConfigAndFonts(); }

void TQFontconfigConfiguration::releaseConfig(FcConfig* config) {
    if (config) FcConfigDestroy(config);
}

FcFontSet* TQFontconfigConfiguration::applicationFontsLocked() {
    if (loaded_) return config_ ? FcConfigGetFonts(config_, FcSetApplication) : nullptr;
    return pendingFonts_;
}

bool TQFontconfigConfiguration::addApplicationFontFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const auto* file = reinterpret_cast<const FcChar8*>(native.constData());
    std::lock_guard lock(mutex_);
    // Declared after the lock, so it is destroyed while mutex_ is still held.
    const OwnFontsNoted noted(*this);
    if (loaded_) return config_ && FcConfigAppFontAddFile(config_, file) == FcTrue;
    if (!pendingFonts_) pendingFonts_ = FcFontSetCreate();
    // Face index -1 asks for every face of the file; a count of 0 means none was read, and the
    // path is not queued.
    if (!pendingFonts_ || FcFreeTypeQueryAll(file, unsigned(-1), nullptr, nullptr, pendingFonts_) == 0) return false;
    pendingFiles_.push_back(path);
    return true;
}

void TQFontconfigConfiguration::noteOwnFontsLocked() {
    const FcFontSet* set = applicationFontsLocked();
    ownFonts_.store(set && set->nfont > 0, std::memory_order_release);
}

bool TQFontconfigConfiguration::hasApplicationFonts() {
    // A false flag answers without waiting for the mutex; a true one is confirmed under it.
    if (!ownFonts_.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(mutex_);
    const FcFontSet* set = applicationFontsLocked();
    return set && set->nfont > 0;
}

TQFontconfigConfiguration::~TQFontconfigConfiguration() {
    if (pendingFonts_) FcFontSetDestroy(pendingFonts_);
    if (config_) FcConfigDestroy(config_);
}

bool TQFontconfigConfiguration::isUpToDate() {
    std::lock_guard lock(mutex_);
    return config_ && FcConfigUptoDate(config_);
}

bool TQFontconfigConfiguration::reloadIfFontsChanged() {
    std::lock_guard lock(mutex_);
    if (!loaded_ || (config_ && FcConfigUptoDate(config_))) return false;
    if (config_) FcConfigDestroy(config_);
    config_ = FcInitLoadConfigAndFonts();
    // The old application set went with the destroyed configuration, so the flag is taken afresh.
    noteOwnFontsLocked();
    return true;
}

QSet<QString> TQFontconfigConfiguration::applicationFontFiles(_FcConfig* config) {
    return fontFiles(config ? FcConfigGetFonts(config, FcSetApplication) : nullptr);
}

QSet<QString> TQFontconfigConfiguration::fontFiles(const _FcFontSet* set) {
    QSet<QString> files;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        // The string belongs to the pattern and must not be freed; a collection's faces share one
        // path, which the set keeps once.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.insert(QString::fromUtf8(reinterpret_cast<const char*>(file)));
    }
    return files;
}

}  // namespace kavrit
