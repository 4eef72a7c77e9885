// The tag manager.

#include "app/lists/TQTagManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>
#include <map>

namespace kavrit {

namespace {

const QString kBuiltInFolder = QStringLiteral(":/kavrit/TagIcons");

// Value -> resource path of the listed built-in pictures.
const std::map<QString, QString>& builtInFiles() {
    // The lambda runs once, on the first call; later calls return the same map, so references into
    // it stay valid. The map's key order is what makes the built-in values sorted.
    static const std::map<QString, QString> files = [] {
        std::map<QString, QString> found;
        QDirIterator it(kBuiltInFolder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString value = QDir(kBuiltInFolder).relativeFilePath(path);
            // The filter admits only names ending in the four characters ".png", so
            // "food/apple.png" becomes the value "food/apple".
            value.chop(4);
            found.emplace(value, path);
        }
        return found;
    }();
    return files;
}

}  // namespace

TQTagManager& TQTagManager::sharedManager() {
    static TQTagManager manager(TQApplicationSupportResourceManager::defaultRootFolder());
    return manager;
}

TQTagManager::TQTagManager(QString supportRoot) : supportRoot_(std::move(supportRoot)) {
    auto drop = [this] { clearCache(); };
    // Both connections use the member object as their context, so Qt ends them when the manager is
    // destroyed and the captured `this` can't be used afterwards.
    QObject::connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoModified, &tagInfoContext_, drop);
    QObject::connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoDeleted, &tagInfoContext_, drop);
}

const std::vector<QString>& TQTagManager::builtInTags() {
    static const std::vector<QString> values = [] {
        std::vector<QString> v;
        for (const auto& [value, path] : builtInFiles()) v.push_back(value);
        return v;
    }();
    return values;
}

QImage TQTagManager::builtInTagImageForTagValue(const QString& value) {
    const auto& files = builtInFiles();
    const auto it = files.find(value);
    if (it == files.end()) return {};
    return QImage(it->second, "PNG");
}

QString TQTagManager::tagsFolder() const {
    if (supportRoot_.isEmpty()) return {};
    return TQApplicationSupportResourceManager(supportRoot_)
        .composeReasourceFolderPathWhileCreatingFolders(QStringLiteral("Tags"));
}

std::vector<TQTagInfoRef> TQTagManager::allTagInfos() const {
    std::vector<TQTagInfoRef> infos;
    // Built-in definitions must come first: tagImageForTagValue lets a later definition replace an
    // earlier one of the same value.
    for (const QString& value : builtInTags()) infos.push_back(TQTagInfo::builtIn(value));
    const QString folder = tagsFolder();
    if (folder.isEmpty()) return infos;
    QStringList names = QDir(folder).entryList({QStringLiteral("*.tag")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorts again because entryList's default order ignores case; this one compares code units, so
    // "B.tag" comes before "a.tag".
    std::sort(names.begin(), names.end());
    for (const QString& name : names) infos.push_back(TQTagInfo::stored(folder + QLatin1Char('/') + name));
    return infos;
}

TQTagInfoRef TQTagManager::addUserTagInfo() const {
    const QString folder = tagsFolder();
    // Without a folder nothing is created or saved, so callers must be ready for null.
    if (folder.isEmpty()) return nullptr;
    TQTagInfoRef info = TQTagInfo::newUserDefinition(folder);
    info->saveTag();
    return info;
}

QImage TQTagManager::tagImageForTagValue(const QString& value) {
    // A reset cache is rebuilt here, while an empty but present one is not. Definitions without a
    // valid picture are left out, so a user definition lacking one doesn't hide the built-in
    // picture of the same value.
    if (!cache_) {
        cache_.emplace();
        for (const TQTagInfoRef& info : allTagInfos())
            if (info->hasValidImage()) cache_->insert(info->tagValue(), info);
    }
    const auto it = cache_->constFind(value);
    return it == cache_->constEnd() ? QImage() : (*it)->tagImage();
}

}  // namespace kavrit
