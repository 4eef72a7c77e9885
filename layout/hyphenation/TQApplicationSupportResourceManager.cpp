#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "base/xml/TQPropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace kavrit {

namespace {

// The largest resource file read.
constexpr qint64 kMaximumResourceFileSize = qint64(16) << 20;

bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

QString storedKey(const QString& key, std::uint64_t version) { return QStringLiteral("%1:%2").arg(key).arg(version); }
// The form files written before the key took its colon.
QString earlierStoredKey(const QString& key, std::uint64_t version) {
    return QStringLiteral("%1.v%2").arg(key).arg(version);
}

Ref<Dictionary> readResourceFile(const QString& path, Error* error) {
    QFile file(path);
    if (!file.exists()) return Dictionary::make();
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumResourceFileSize) {
        TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListTooLarge,
                                QStringLiteral("cannot read %1").arg(path)));
        return {};
    }
    const ObjectRef plist = TQPropertyListWithData(file.readAll(), error);
    const auto* top = objectCast<const Dictionary>(plist.get());
    if (!top) {
        if (plist)
            TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListNotAPropertyList,
                                    QStringLiteral("%1 holds no dictionary").arg(path)));
        return {};
    }
    return makeRef<Dictionary>(*top);
}

bool writeResourceFile(const QString& path, const Dictionary& top, Error* error) {
    const QByteArray data = TQPropertyListXMLData(top, error);
    if (data.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListUnsupportedValue,
                                QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
        return false;
    }
    return true;
}

}  // namespace

TQApplicationSupportResourceManager::TQApplicationSupportResourceManager(QString rootFolder)
    : root_(std::move(rootFolder)) {}

QString TQApplicationSupportResourceManager::defaultRootFolder() {
    if (QCoreApplication::applicationName().isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kavrit");
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

TQApplicationSupportResourceManager& TQApplicationSupportResourceManager::sharedManager() {
    static TQApplicationSupportResourceManager shared(defaultRootFolder());
    return shared;
}

bool TQApplicationSupportResourceManager::resourceFolderExistsWithFolder(const QString& folder) const {
    return isPlainName(folder) && QFileInfo(root_ + u'/' + folder).isDir();
}

std::vector<QString>
TQApplicationSupportResourceManager::enumerateFilesInFolderExtension(const QString& folder,
                                                                     const QString& extension) const {
    std::vector<QString> names;
    if (!isPlainName(folder) || !isPlainName(extension)) return names;
    const QDir dir(root_ + u'/' + folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.") + extension}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files)
        if (info.suffix() == extension) names.push_back(info.completeBaseName());
    return names;
}

QString
TQApplicationSupportResourceManager::composeReasourceFolderPathWhileCreatingFolders(const QString& folder) const {
    if (!isPlainName(folder)) return {};
    const QString path = root_ + u'/' + folder;
    if (!QDir().mkpath(path)) return {};
    return path;
}

QString TQApplicationSupportResourceManager::composeFullResourceFilePathWithFolderFileExtension(
    const QString& folder, const QString& file, const QString& extension) const {
    if (!isPlainName(folder) || !isPlainName(file) || !isPlainName(extension)) return {};
    return QStringLiteral("%1/%2/%3.%4").arg(root_, folder, file, extension);
}

bool TQApplicationSupportResourceManager::saveResourceWithKeyVersionFolderFileExtension(
    const ObjectRef& value, const QString& key, std::uint64_t version, const QString& folder, const QString& file,
    const QString& extension, Error* error) const {
    const QString path = composeFullResourceFilePathWithFolderFileExtension(folder, file, extension);
    if (path.isEmpty() || composeReasourceFolderPathWhileCreatingFolders(folder).isEmpty()) {
        TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListUnsupportedValue,
                                QStringLiteral("no resource folder %1").arg(folder)));
        return false;
    }
    Error readError;
    Ref<Dictionary> top = readResourceFile(path, &readError);
    if (!top) top = Dictionary::make();  // an unreadable file is replaced
    top->removeObjectForKey(earlierStoredKey(key, version));
    top->setObjectForKey(value, storedKey(key, version));
    return writeResourceFile(path, *top, error);
}

ObjectRef TQApplicationSupportResourceManager::loadResourceWithKeyVersionFolderFileExtensionCreateFile(
    const QString& key, std::uint64_t version, const QString& folder, const QString& file, const QString& extension,
    bool createFile, Error* error) const {
    const QString path = composeFullResourceFilePathWithFolderFileExtension(folder, file, extension);
    if (path.isEmpty()) return {};
    if (!QFileInfo::exists(path)) {
        if (createFile && !composeReasourceFolderPathWhileCreatingFolders(folder).isEmpty())
            (void)writeResourceFile(path, Dictionary(), error);
        return {};
    }
    const Ref<Dictionary> top = readResourceFile(path, error);
    if (!top) return nullptr;
    if (ObjectRef value = top->objectForKey(storedKey(key, version))) return value;
    return top->objectForKey(earlierStoredKey(key, version));
}

}  // namespace kavrit
