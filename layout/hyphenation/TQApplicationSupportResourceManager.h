#pragma once
// The per-user support folder and the resources kept in its subfolders: by default the program's
// one support folder ("kavrit" in the user's XDG data folder, TQSupportFolder.h); a manager over
// any other root serves tests and tools. Folders are made with their parents when missing. A
// resource file is a property list whose top dictionary holds each stored value under
// "<key>:<version>" (a value stored under the earlier "<key>.v<version>" is read too, and replaced
// when stored again). Extensions compare case-sensitively.
//
// Folder, file and extension names are the program's own: a name holding "/" or "\\", or one of
// "." and "..", is refused. Every operation reads and writes the disk anew; any thread (files are
// replaced atomically, so a reader never sees half a file).

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

// One entry of a listing: a matching item, or a folder with the matching items anywhere below it.
struct TQApplicationSupportItem {
    QString name;  // the path relative to the listed folder (or to the entry's folder), no extension
    bool isFolder = false;
    QString fullPath;
    std::vector<TQApplicationSupportItem> contents;  // of a folder: names relative to it

    bool operator==(const TQApplicationSupportItem&) const = default;
};

class TQApplicationSupportResourceManager {
public:
    explicit TQApplicationSupportResourceManager(QString rootFolder);

    // The manager of the default root (see above), made on first use.
    static TQApplicationSupportResourceManager& sharedManager();
    // TQSupportFolderPath(); empty (logged) when the platform names no data folder. A folder of its
    // older name beside it becomes it while it does not exist yet, so what the user kept stays.
    static QString defaultRootFolder();
    // The older folder moved to folder when folder does not exist; false when nothing moved.
    static bool takeOverOlderFolder(const QString& older, const QString& folder);
    static QString kavritApplicationSupportPath() { return defaultRootFolder(); }
    // "<key>:<version>".
    static QString composeKeyVersion(const QString& key, std::uint64_t version);

    const QString& rootFolder() const { return root_; }

    // Nothing is created by these two.
    bool resourceFolderExistsWithFolder(const QString& folder) const;
    bool resourceFileExistsWithFolderFileExtension(const QString& folder, const QString& file,
                                                   const QString& extension) const;
    // Base names of the plain files at the top of the folder with the extension, sorted; nothing
    // (not an empty list) when there is none. The folder is made when missing.
    std::optional<std::vector<QString>> enumerateFilesInFolderExtension(const QString& folder,
                                                                        const QString& extension) const;
    // The items of the folder with the extension, and its subfolders with the items below them; a
    // matching folder (a package) is an item. Sorted by name at every level; the folder is made when
    // missing.
    std::vector<TQApplicationSupportItem>
    enumerateApplicationSupportItemsInFolderExtension(const QString& folder, const QString& extension) const;
    // Removes the item file when it exists; failures are ignored.
    void deleteResourceFileExtensionFolder(const QString& file, const QString& extension, const QString& folder) const;
    // The folder's path, created with its parents when missing; empty (logged) when it cannot be.
    QString composeReasourceFolderPathWhileCreatingFolders(const QString& folder) const;
    // "<root>/<folder>/<file>.<extension>", the folder made when missing; empty for a refused name
    // or a folder that cannot be made.
    QString composeFullResourceFilePathWithFolderFileExtension(const QString& folder, const QString& file,
                                                               const QString& extension) const;
    // The same; with createFile a missing file is first written as an empty resource file (empty
    // answer, logged, when that fails).
    QString composeResourceFilePathWhileCreatingFoldersAndFilesWithFolderFileExtensionCreateFile(
        const QString& folder, const QString& file, const QString& extension, bool createFile) const;
    // Stores the value in the resource file (other values kept); false with the error.
    bool saveResourceWithKeyVersionFolderFileExtension(const ObjectRef& value, const QString& key,
                                                       std::uint64_t version, const QString& folder,
                                                       const QString& file, const QString& extension,
                                                       Error* error) const;
    // The stored value, or null when the file or value is missing or unreadable (error set for an
    // unreadable file); with createFile an empty resource file is made when none exists.
    ObjectRef loadResourceWithKeyVersionFolderFileExtensionCreateFile(const QString& key, std::uint64_t version,
                                                                      const QString& folder, const QString& file,
                                                                      const QString& extension, bool createFile,
                                                                      Error* error) const;

private:
    QString root_;
};

}  // namespace kavrit
