#pragma once
// The named autotitle setups kept outside documents: one file a setup, "<name>.asup" in the
// support folder's "Autotitle Setups", a property list holding the setup under
// "TQAutonumberingSetupData:<version>". Saving writes version 5 (the setup's archive package,
// zipped) and keeps every other key of the file; loading takes the highest version that reads
// (a value that reads as nothing, such as an old typed-stream file wrapper, falls back to the next
// older one, logged). A loaded setup is named after its file.
//
// A setup name is a plain file name: empty names, "." and "..", and names holding "/", "\\" or NUL
// are refused (setupNameProblem), never joined to a path. Every save and delete that changes the
// folder emits setupsChanged; a failed save emits nothing and answers its reason. Observers
// connect to the list the saves go through (in the app the shared list: the autotitle sheet and
// palette both hold it). Main thread only.

#include "model/content/TQAutotitleSetup.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace kavrit {

class TQApplicationSupportResourceManager;
class TQStyleEnvironment;

inline const QString kTQAutotitleSetupFolder = QStringLiteral("Autotitle Setups");
inline const QString kTQAutotitleSetupOldFolder = QStringLiteral("Autonumbering Setups");
inline const QString kTQAutotitleSetupExtension = QStringLiteral("asup");
inline const QString kTQAutotitleSetupResourceKey = QStringLiteral("TQAutonumberingSetupData");
inline constexpr std::uint64_t kTQAutotitleSetupWrittenVersion = 5;
// The factory default setup new documents receive: "defaultAutotitleSetup.asup" in the folder
// "Default Autotitle Setup" beside the factory setups' folder.
inline const QString kTQAutotitleDefaultSetupFolder = QStringLiteral("Default Autotitle Setup");
inline const QString kTQAutotitleDefaultSetupName = QStringLiteral("defaultAutotitleSetup");

class TQAutotitleSetupList : public QObject {
    Q_OBJECT

public:
    // Over the support folder; factoryFolder holds the setups copied into an empty folder (none:
    // nothing copied). The one-time folder set-up runs here: an old "Autonumbering Setups" is
    // copied when "Autotitle Setups" does not exist yet, then the factory setups go into a folder
    // without setups.
    explicit TQAutotitleSetupList(const TQApplicationSupportResourceManager& support, QString factoryFolder = {});

    // Over the shared support folder and the installed factory setups, made on first use.
    static TQAutotitleSetupList& sharedList();
    // The folder of the factory setups (kavrit-factory-setups writes them): factory_setups beside
    // the program in the build tree, else share/kavrit/factory_setups of the installation.
    static QString installedFactoryFolder();

    // The factory default setup read for the environment, named "untitled setup"; null when the
    // factory has none (no factory folder, no file, no version 5 value that reads).
    Ref<TQAutotitleSetup> getDefaultSetup(TQStyleEnvironment* environment) const;
    // Writes the setup as a factory's default into this support folder (the factory generator's
    // folder); the reason when it could not be written.
    std::optional<QString> saveAsFactoryDefault(const TQAutotitleSetup& setup) const;

    // Why the name cannot name a setup's file; empty when it can.
    static QString setupNameProblem(const QString& name);

    // The stored setup, named after its file; null for a refused name, a missing file or no
    // readable value.
    Ref<TQAutotitleSetup> setupWithName(const QString& name, TQStyleEnvironment* environment) const;
    // Stores the setup under the name (replacing a setup of that name); the reason when it could
    // not be stored (nothing emitted then).
    std::optional<QString> saveSetup(const TQAutotitleSetup& setup, const QString& name) const;
    // Deletes the setup of that name when it exists; emits in any case (not for a refused name).
    void deleteSetup(const QString& name) const;
    bool setupExists(const QString& name) const;
    // Base names of the setup files, case ignored and digit runs compared by value.
    std::vector<QString> setupNamesArray() const;
    // The version read for the name (5 down to 0), none when no value reads; for the tests.
    std::optional<std::uint64_t> readableVersion(const QString& name, TQStyleEnvironment* environment) const;

signals:
    void setupsChanged() const;

private:
    void setUpFolders() const;
    Ref<TQAutotitleSetup> load(const QString& name, TQStyleEnvironment* environment, std::uint64_t* readVersion) const;
    QString filePath(const QString& name) const;

    const TQApplicationSupportResourceManager& support_;
    QString factoryFolder_;
};

}  // namespace kavrit
