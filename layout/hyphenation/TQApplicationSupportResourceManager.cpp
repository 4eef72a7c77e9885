/*
 * Keeps versioned values in property-list files at root/folder/file.extension, each file holding
 * one dictionary whose keys combine a key and a version. Folder, file and extension names are
 * checked to be single path components before they are joined to the root. Methods that need a
 * usable path go through the folder-composing method, which creates missing folders, so listing,
 * loading and deleting can create them too; the two existence checks do not. Saving reads the
 * whole dictionary, changes one entry and writes the file back, while loading looks up the current
 * key form and then the earlier one.
 */
#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "base/TQSupportFolder.h"

#include "base/Log.h"
#include "base/xml/TQPropertyList.h"
#include "platform/foundation/FileWrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace kavrit {

namespace {

// The largest resource file read.
constexpr qint64 kMaximumResourceFileSize = qint64(16) << 20;
// The deepest folder level a listing walks below a subfolder.
constexpr int kMaximumListingDepth = 32;

// The support folder's name before it was "kavrit", beside it in the data folder.
const QString kOlderSupportFolderName = QStringLiteral("Kavrit 4");

// Rejecting separators and the dot names keeps a composed path directly inside its parent folder:
// "de" passes, while "a/b" and ".." do not.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

// The form files written before the key took its colon.
QString earlierStoredKey(const QString& key, std::uint64_t version) {
    // Key "en" at version 3 gives "en.v3" here and "en:3" from composeKeyVersion().
    return QStringLiteral("%1.v%2").arg(key).arg(version);
}

Ref<Dictionary> readResourceFile(const QString& path, Error* error) {
    // A missing file counts as an empty dictionary, not as a failure. exists() follows links, so
    // the second test sends a link whose target is gone on to the read instead of treating it as
    // missing.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return Dictionary::make();
    // A pipe or device in the file's place is refused at once.
    Error readError;
    const std::optional<QByteArray> data =
        FileWrapper::contentsOfRegularFile(path, kMaximumResourceFileSize, &readError);
    if (!data) {
        TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListTooLarge,
                                QStringLiteral("cannot read %1: %2").arg(path, readError.text())));
        return {};
    }
    const ObjectRef plist = TQPropertyListWithData(*data, error);
    const auto* top = objectCast<const Dictionary>(plist.get());
    if (!top) {
        // Reported here just for a list that parsed to something other than a dictionary; when
        // parsing itself failed, the parser was already given the error to fill.
        if (plist)
            TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListNotAPropertyList,
                                    QStringLiteral("%1 holds no dictionary").arg(path)));
        return {};
    }
    // A fresh mutable copy, which the save method can change before writing it back.
    return makeRef<Dictionary>(*top);
}

bool writeResourceFile(const QString& path, const Dictionary& top, Error* error) {
    const QByteArray data = TQPropertyListXMLData(top, error);
    if (data.isEmpty()) return false;
    // A pipe or device in the file's place (or at the end of a link there) is never written over.
    struct stat st;
    // stat() also fails when there is no file yet, and the write then goes ahead to create it.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListUnsupportedValue,
                                QStringLiteral("cannot write %1: not a regular file").arg(path)));
        return false;
    }
    Error failure;
    if (AtomicFileWriter::writeWhole(path, data, &failure)) return true;
    TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListUnsupportedValue,
                            QStringLiteral("cannot write %1: %2").arg(path, failure.text())));
    return false;
}

// suffix() is the part after the last dot and the comparison is case-sensitive: "a.b.plist"
// matches "plist", "a.PLIST" does not.
bool hasExtension(const QFileInfo& info, const QString& extension) { return info.suffix() == extension; }

// The path must already end in a dot and the extension: "de.plist" has 8 characters, and taking
// off 5 and 1 leaves "de".
QString withoutExtension(const QString& relativePath, const QString& extension) {
    return relativePath.left(relativePath.size() - extension.size() - 1);
}

// Every entry below the folder with the extension, at any depth (packages are entered too).
std::vector<TQApplicationSupportItem> itemsBelow(const QString& folder, const QString& extension, int depth) {
    std::vector<TQApplicationSupportItem> items;
    // Callers start at depth 1, so folders at depths 1 to 32 are read and a call at 33 returns
    // nothing.
    if (depth > kMaximumListingDepth) return items;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (hasExtension(info, extension))
            items.push_back({.name = withoutExtension(info.fileName(), extension), .fullPath = info.filePath()});
        // Links to folders can be listed above but are not entered, so a link back to a parent
        // cannot make the walk loop.
        if (info.isDir() && !info.isSymLink())
            for (TQApplicationSupportItem& inner : itemsBelow(info.filePath(), extension, depth + 1)) {
                // Each level puts its own folder name in front while returning, so a match x
                // inside b inside a comes back as "x", then "b/x", then "a/b/x". The folder's
                // extension stays in the prefix.
                inner.name = info.fileName() + u'/' + inner.name;
                items.push_back(std::move(inner));
            }
    }
    return items;
}

}  // namespace

TQApplicationSupportResourceManager::TQApplicationSupportResourceManager(QString rootFolder)
    : root_(std::move(rootFolder)) {}

QString TQApplicationSupportResourceManager::defaultRootFolder() {
    const QString support = TQSupportFolderPath();
    if (support.isEmpty()) {
        TQLog_imp(1, QStringLiteral("%1 can't find application support path"),
                  QStringLiteral("TQApplicationSupportResourceManager::kavritApplicationSupportPath"));
        return support;
    }
    // Has to run before anything creates the new folder, because the takeover does nothing once
    // that folder exists.
    takeOverOlderFolder(QFileInfo(support).dir().filePath(kOlderSupportFolderName), support);
    return support;
}

bool TQApplicationSupportResourceManager::takeOverOlderFolder(const QString& older, const QString& folder) {
    // If both folders exist, the older one is left as it is. False therefore means either nothing
    // to do or a failed rename, and the failure is the case that gets logged.
    if (QFileInfo::exists(folder) || !QFileInfo(older).isDir()) return false;
    if (QDir().rename(older, folder)) return true;
    TQLog_imp(1, QStringLiteral("the support folder %1 could not take over %2"), folder, older);
    return false;
}

QString TQApplicationSupportResourceManager::composeKeyVersion(const QString& key, std::uint64_t version) {
    // The version is part of the key, so versions 3 and 4 of "en" live side by side as "en:3" and
    // "en:4", and saving one leaves the other in place.
    return QStringLiteral("%1:%2").arg(key).arg(version);
}

TQApplicationSupportResourceManager& TQApplicationSupportResourceManager::sharedManager() {
    // Built on the first call, which also performs the folder takeover; the root stays fixed
    // afterwards. With no support folder the root is empty, and the path-composing methods then
    // return empty paths.
    static TQApplicationSupportResourceManager shared(defaultRootFolder());
    return shared;
}

bool TQApplicationSupportResourceManager::resourceFolderExistsWithFolder(const QString& folder) const {
    return isPlainName(folder) && QFileInfo(root_ + u'/' + folder).isDir();
}

bool TQApplicationSupportResourceManager::resourceFileExistsWithFolderFileExtension(const QString& folder,
                                                                                    const QString& file,
                                                                                    const QString& extension) const {
    if (!isPlainName(folder) || !isPlainName(file) || !isPlainName(extension)) return false;
    // Any entry at that path counts, a folder as well as a file, and nothing is created by asking.
    return QFileInfo::exists(QStringLiteral("%1/%2/%3.%4").arg(root_, folder, file, extension));
}

std::optional<std::vector<QString>>
TQApplicationSupportResourceManager::enumerateFilesInFolderExtension(const QString& folder,
                                                                     const QString& extension) const {
    if (!isPlainName(extension)) return std::nullopt;
    const QString path = composeReasourceFolderPathWhileCreatingFolders(folder);
    if (path.isEmpty()) return std::nullopt;
    std::vector<QString> names;
    for (const QFileInfo& info : QDir(path).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (hasExtension(info, extension)) names.push_back(info.completeBaseName());
    // No match is reported like a bad name or a folder that cannot be made, so a returned list has
    // at least one name.
    if (names.empty()) return std::nullopt;
    return names;
}

std::vector<TQApplicationSupportItem>
TQApplicationSupportResourceManager::enumerateApplicationSupportItemsInFolderExtension(const QString& folder,
                                                                                       const QString& extension) const {
    std::vector<TQApplicationSupportItem> entries;
    if (!isPlainName(extension)) return entries;
    const QString path = composeReasourceFolderPathWhileCreatingFolders(folder);
    if (path.isEmpty()) return entries;
    for (const QFileInfo& info :
         QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // With extension "dic", a folder "p.dic" holding "x.dic" yields the two entries "p" and
        // "p.dic/x" at the top level, whereas a folder "user" holding "x.dic" yields one folder
        // entry whose contents hold "x".
        if (hasExtension(info, extension)) {
            entries.push_back({.name = withoutExtension(info.fileName(), extension), .fullPath = info.filePath()});
            if (info.isDir() && !info.isSymLink())  // a package: what it holds is listed beside it
                for (TQApplicationSupportItem& inner : itemsBelow(info.filePath(), extension, 1)) {
                    inner.name = info.fileName() + u'/' + inner.name;
                    entries.push_back(std::move(inner));
                }
        } else if (info.isDir() && !info.isSymLink())
            entries.push_back({.name = info.completeBaseName(),
                               .isFolder = true,
                               .fullPath = info.filePath(),
                               .contents = itemsBelow(info.filePath(), extension, 1)});
    }
    return entries;
}

void TQApplicationSupportResourceManager::deleteResourceFileExtensionFolder(const QString& file,
                                                                            const QString& extension,
                                                                            const QString& folder) const {
    const QString path = composeFullResourceFilePathWithFolderFileExtension(folder, file, extension);
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    // A folder of that name is kept. The link test is needed because isFile() looks at the target
    // and is false for a link to a folder or to nothing; removing a link leaves its target alone.
    // A failed removal is not reported.
    if (info.isFile() || info.isSymLink()) (void)QFile::remove(path);
}

QString
TQApplicationSupportResourceManager::composeReasourceFolderPathWhileCreatingFolders(const QString& folder) const {
    // An empty result is the failure signal that callers test for. mkpath() succeeds on folders
    // that already exist, so repeated calls do no harm.
    if (!isPlainName(folder) || root_.isEmpty()) return {};
    if (!QDir().mkpath(root_)) {
        TQLog_imp(1, QStringLiteral("Can't create Application Support/Kavrit directory"));
        return {};
    }
    const QString path = root_ + u'/' + folder;
    if (!QDir().mkpath(path)) {
        TQLog_imp(1, QStringLiteral("Can't create Application Support/Kavrit/%1 directory"), folder);
        return {};
    }
    return path;
}

QString TQApplicationSupportResourceManager::composeFullResourceFilePathWithFolderFileExtension(
    const QString& folder, const QString& file, const QString& extension) const {
    // Checked before the folder is composed, so a bad file name or extension does not leave a new
    // folder behind.
    if (!isPlainName(file) || !isPlainName(extension)) return {};
    const QString path = composeReasourceFolderPathWhileCreatingFolders(folder);
    if (path.isEmpty()) return {};
    return QStringLiteral("%1/%2.%3").arg(path, file, extension);
}

QString TQApplicationSupportResourceManager::
    composeResourceFilePathWhileCreatingFoldersAndFilesWithFolderFileExtensionCreateFile(const QString& folder,
                                                                                         const QString& file,
                                                                                         const QString& extension,
                                                                                         bool createFile) const {
    const QString path = composeFullResourceFilePathWithFolderFileExtension(folder, file, extension);
    // An existing file is returned untouched. Without createFile the path may name a file that
    // does not exist, and a caller has to expect that.
    if (path.isEmpty() || !createFile || QFileInfo::exists(path)) return path;
    Error error;
    if (!writeResourceFile(path, Dictionary(), &error)) {
        TQLog_imp(1, QStringLiteral("Can't write to:%1"), path);
        return {};
    }
    return path;
}

bool TQApplicationSupportResourceManager::saveResourceWithKeyVersionFolderFileExtension(
    const ObjectRef& value, const QString& key, std::uint64_t version, const QString& folder, const QString& file,
    const QString& extension, Error* error) const {
    const QString path = composeFullResourceFilePathWithFolderFileExtension(folder, file, extension);
    if (path.isEmpty()) {
        TQSetError(error, Error(TQPropertyListErrorDomain, kTQPropertyListUnsupportedValue,
                                QStringLiteral("no resource folder %1").arg(folder)));
        return false;
    }
    // Kept apart from the caller's error, so that a save that succeeds after an unreadable file
    // does not return true with an error set.
    Error readError;
    Ref<Dictionary> top = readResourceFile(path, &readError);
    if (!top) top = Dictionary::make();  // an unreadable file is replaced
    // Dropping the earlier form along with the new entry leaves one value per key and version, and
    // this is how old entries change over to the colon form.
    top->removeObjectForKey(earlierStoredKey(key, version));
    top->setObjectForKey(value, composeKeyVersion(key, version));
    return writeResourceFile(path, *top, error);
}

ObjectRef TQApplicationSupportResourceManager::loadResourceWithKeyVersionFolderFileExtensionCreateFile(
    const QString& key, std::uint64_t version, const QString& folder, const QString& file, const QString& extension,
    bool createFile, Error* error) const {
    const QString path = composeFullResourceFilePathWithFolderFileExtension(folder, file, extension);
    // A null result has several causes: no usable path, which leaves the error untouched, no file,
    // an unreadable file, or no entry for this key and version.
    if (path.isEmpty()) return {};
    if (!QFileInfo::exists(path)) {
        // A newly made file holds no entries, so the answer is null whether or not the write
        // works; a failed write shows in the error alone.
        if (createFile) (void)writeResourceFile(path, Dictionary(), error);
        return {};
    }
    const Ref<Dictionary> top = readResourceFile(path, error);
    if (!top) return nullptr;
    // The colon form comes first and the earlier form is the fallback. Loading does not rewrite
    // the file, so an old entry keeps its key until it is saved again.
    if (ObjectRef value = top->objectForKey(composeKeyVersion(key, version))) return value;
    return top->objectForKey(earlierStoredKey(key, version));
}

}  // namespace kavrit
