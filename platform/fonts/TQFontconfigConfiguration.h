#pragma once
// The program's one fontconfig configuration (the installed fonts), loaded on first use (a
// program that finds what it needs in the font catalogue on disk never loads it) and released at
// exit. Platform fonts find their files through it and the platform font manager
// lists, matches and sorts fonts with it. fontconfig is called on it one caller at a time:
// every use goes through withConfig or withApplicationFonts. The program's own fonts (a file a
// tool is given) are read without loading it and entered into it when it loads.

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

struct _FcConfig;
struct _FcFontSet;

namespace kavrit {

class TQFontconfigConfiguration {
public:
    static TQFontconfigConfiguration& shared();

    // Calls f with the configuration (null when fontconfig could not load one) under its lock.
    template <class F>
    decltype(auto) withConfig(F&& f) {
        std::lock_guard lock(mutex_);
        loadLocked();
        // f may add fonts of the program's own to the configuration or clear them.
        const OwnFontsNoted noted(*this);
        return std::forward<F>(f)(config_);
    }
    // Calls f with a configuration of the installed fonts alone, loaded for the call and released
    // after it (null when fontconfig could not load one), under the lock: what a program without
    // fonts of its own lists, for the catalogue kept on disk.
    template <class F>
    decltype(auto) withInstalledFontsOnly(F&& f) {
        std::lock_guard lock(mutex_);
        const std::unique_ptr<_FcConfig, void (*)(_FcConfig*)> installed(loadInstalledOnly(), releaseConfig);
        return std::forward<F>(f)(installed.get());
    }
    // Calls f with the program's own fonts (every face of each file added, as fontconfig reads
    // them; null for none) under the lock, without loading the configuration. While the program
    // has none (as the lock was last let go) f is given null without the lock, so that a search
    // for a font by name does not wait for a listing that holds it (listPatternsAhead of the
    // platform font manager).
    template <class F>
    decltype(auto) withApplicationFonts(F&& f) {
        if (!ownFonts_.load(std::memory_order_acquire)) return std::forward<F>(f)(nullptr);
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(applicationFontsLocked());
    }
    // Adds every face of a font file as the program's own font (an application font), without
    // loading the configuration. False when the file holds no font.
    bool addApplicationFontFile(const QString& path);
    // Whether the program added fonts of its own.
    bool hasApplicationFonts();
    // Whether the configuration was loaded (diagnostics).
    bool isLoaded() {
        std::lock_guard lock(mutex_);
        return loaded_;
    }
    // Whether no font or configuration file changed since the configuration was loaded (false
    // when none is).
    bool isUpToDate();
    // Loads the configuration again when fonts were installed or removed since it was loaded;
    // answers whether it did.
    bool reloadIfFontsChanged();
    // The files of the fonts the program added to the configuration itself (application fonts,
    // such as a file a tool is given); they win over installed fonts of the same name. Called
    // with the configuration inside withConfig.
    static QSet<QString> applicationFontFiles(_FcConfig* config);
    // The files of a set's fonts.
    static QSet<QString> fontFiles(const _FcFontSet* set);

    TQFontconfigConfiguration(const TQFontconfigConfiguration&) = delete;
    TQFontconfigConfiguration& operator=(const TQFontconfigConfiguration&) = delete;

private:
    // Notes at its end, under the lock, whether the program has fonts of its own.
    struct OwnFontsNoted {
        explicit OwnFontsNoted(TQFontconfigConfiguration& configuration) : configuration_(configuration) {}
        ~OwnFontsNoted() { configuration_.noteOwnFontsLocked(); }
        OwnFontsNoted(const OwnFontsNoted&) = delete;
        OwnFontsNoted& operator=(const OwnFontsNoted&) = delete;
        TQFontconfigConfiguration& configuration_;
    };
    void noteOwnFontsLocked();
    TQFontconfigConfiguration();
    ~TQFontconfigConfiguration();
    void loadLocked();
    static _FcConfig* loadInstalledOnly();
    static void releaseConfig(_FcConfig* config);
    _FcFontSet* applicationFontsLocked();

    std::mutex mutex_;
    _FcConfig* config_ = nullptr;
    bool loaded_ = false;
    // Own fonts added before the configuration loaded: their files and faces.
    QStringList pendingFiles_;
    _FcFontSet* pendingFonts_ = nullptr;
    // Whether the program has fonts of its own (set under the lock, read without it).
    std::atomic<bool> ownFonts_ = false;
};

}  // namespace kavrit
