#pragma once
// A path for one temporary item: "kavrit_temp.<extension>" inside a fresh private folder (mode
// 0700, unpredictable name) in the user's temporary folder. Nothing exists at the path yet; the
// folder and everything in it are removed when the object goes.

#include <QString>
#include <QTemporaryDir>

namespace kavrit {

class TQTemporaryPath {
public:
    explicit TQTemporaryPath(const QString& extension = QStringLiteral("extension"));
    TQTemporaryPath(const TQTemporaryPath&) = delete;
    TQTemporaryPath& operator=(const TQTemporaryPath&) = delete;

    // False when the private folder could not be made; path() is then empty.
    [[nodiscard]] bool isValid() const { return dir_.isValid(); }
    const QString& path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace kavrit
