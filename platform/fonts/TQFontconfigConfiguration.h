#pragma once
// The program's one fontconfig configuration (the installed fonts), loaded on first use (a
// program that finds what it needs in the font catalogue on disk never loads it) and released at
// exit. Platform fonts find their files through it and the platform font manager
// lists, matches and sorts fonts with it. fontconfig is called on it one caller at a time:
// every use goes through withConfig.

#include <QSet>
#include <QString>

#include <mutex>
#include <utility>

struct _FcConfig;

namespace kavrit {

class TQFontconfigConfiguration {
public:
    static TQFontconfigConfiguration& shared();

    // Calls f with the configuration (null when fontconfig could not load one) under its lock.
    template <class F>
    decltype(auto) withConfig(F&& f) {
        std::lock_guard lock(mutex_);
        loadLocked();
        return std::forward<F>(f)(config_);
    }
    // Whether the program added fonts of its own; false while the configuration is not loaded.
    bool hasApplicationFonts();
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

    TQFontconfigConfiguration(const TQFontconfigConfiguration&) = delete;
    TQFontconfigConfiguration& operator=(const TQFontconfigConfiguration&) = delete;

private:
    TQFontconfigConfiguration();
    ~TQFontconfigConfiguration();
    void loadLocked();

    std::mutex mutex_;
    _FcConfig* config_ = nullptr;
    bool loaded_ = false;
};

}  // namespace kavrit
