#pragma once
// The source of every tag definition and of the picture of any tag value: the built-in definitions
// (the PNG files listed in the program's "TagIcons" resources, subfolders included, the value being
// the path inside without extension, sorted), then the user definitions of the support folder's
// "Tags" (its "*.tag" folders, sorted). A value's picture is that of the last definition of exactly
// that value with a picture, so a user definition wins over a built-in one; the value-to-definition
// map is built on first use and dropped whenever a definition is saved or deleted. A built-in
// picture is found only among the listed files: a value never builds a path. Main thread only.

#include "app/lists/TQTagInfo.h"

#include "platform/foundation/NotificationCenter.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace kavrit {

class TQTagManager {
public:
    // The manager over the shared support folder, made on first use.
    static TQTagManager& sharedManager();
    // A manager over another support folder root (tests, tools).
    explicit TQTagManager(QString supportRoot);

    // The built-in values, sorted.
    static const std::vector<QString>& builtInTags();
    // The listed file of the value, or null.
    static QImage builtInTagImageForTagValue(const QString& value);

    // The "Tags" folder of the support folder, made when missing; empty when it cannot be.
    QString tagsFolder() const;
    // Built-in definitions, then the user ones.
    std::vector<TQTagInfoRef> allTagInfos() const;
    // A new user definition saved at once.
    TQTagInfoRef addUserTagInfo() const;
    // Null when no definition with a picture has exactly that value.
    QImage tagImageForTagValue(const QString& value);
    void clearCache() { cache_.reset(); }

private:
    QString supportRoot_;
    std::optional<QHash<QString, TQTagInfoRef>> cache_;
    // The context of the tag definitions' connections: dropped with the manager.
    QObject tagInfoContext_;
};

}  // namespace kavrit
