#pragma once
// The per-user support folder and the resources kept in its subfolders: by default
// QStandardPaths' AppDataLocation (the data location plus "kavrit" when the program has no
// application name); a manager over any other root serves tests and tools. A resource file is a
// property list whose top dictionary holds each stored value under "<key>:<version>" (a value
// stored under the earlier "<key>.v<version>" is read too, and replaced when stored again).
//
// Folder, file and extension names are the program's own: a name holding "/" or "\\", or one of
// "." and "..", is refused. Every operation reads and writes the disk anew; any thread (files are
// replaced atomically, so a reader never sees half a file).

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQApplicationSupportResourceManager {
public:
    explicit TQApplicationSupportResourceManager(QString rootFolder);

    // The manager of the default root (see above), made on first use.
    static TQApplicationSupportResourceManager& sharedManager();
    static QString defaultRootFolder();

    const QString& rootFolder() const { return root_; }

    bool resourceFolderExistsWithFolder(const QString& folder) const;
    // Base names of the folder's files with the extension, sorted.
    std::vector<QString> enumerateFilesInFolderExtension(const QString& folder, const QString& extension) const;
    // The folder's path, created with its parents when missing; empty when it cannot be.
    QString composeReasourceFolderPathWhileCreatingFolders(const QString& folder) const;
    // "<root>/<folder>/<file>.<extension>"; empty for a refused name.
    QString composeFullResourceFilePathWithFolderFileExtension(const QString& folder, const QString& file,
                                                               const QString& extension) const;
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
