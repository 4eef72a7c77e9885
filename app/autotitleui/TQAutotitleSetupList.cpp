/*
 * Stores named setups as files in the support folder and reads them back as setup objects.
 * Building the list first fills that folder, so listing and loading find the migrated or factory
 * setups there. A read passes bytes from the resource manager through the XML unarchiver, checks
 * the type of the result and gives it its name; a write archives the setup and hands the bytes to
 * the manager under one fixed version. Names go through setupNameProblem before load, saveSetup
 * and deleteSetup touch the folder, and the last two announce their change when they are done.
 */
#include "app/autotitleui/TQAutotitleSetupList.h"

#include "app/autotitleui/AutotitleUITr.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/content/TQContentLegacyClasses.h"
#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/styles/TQStyleEnvironment.h"

#include "base/Log.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kavrit {

namespace {

// Copies every item below from to the same relative path below to; failures are skipped.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The iterator does not follow links into folders either, so the copy holds only what
        // really lies below the source.
        if (info.isSymLink()) continue;
        const QString target = to + u'/' + source.relativeFilePath(path);
        if (info.isDir())
            QDir().mkpath(target);
        else if (QDir().mkpath(QFileInfo(target).absolutePath()))
            (void)QFile::copy(path, target);
    }
}

// Case ignored, runs of digits compared by value ("Setup 2" before "Setup 10"), whatever the
// collator's locale supports.
int naturalCompare(const QCollator& collator, const QString& a, const QString& b) {
    // Both names are walked run by run, a run being all digits or all other characters. "Setup 2"
    // and "Setup 10" tie on "Setup ", then 2 goes before 10.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit(), digitB = b[j].isDigit();
        qsizetype endA = i, endB = j;
        while (endA < a.size() && a[endA].isDigit() == digitA) ++endA;
        while (endB < b.size() && b[endB].isDigit() == digitB) ++endB;
        const QStringView runA = QStringView(a).mid(i, endA - i), runB = QStringView(b).mid(j, endB - j);
        int order = 0;
        if (digitA && digitB) {
            // Drops leading zeros but keeps the last digit: "007" gives "7" and "000" gives "0",
            // not an empty run.
            const auto significant = [](QStringView run) {
                qsizetype k = 0;
                while (k + 1 < run.size() && run[k] == u'0') ++k;
                return run.mid(k);
            };
            const QStringView valueA = significant(runA), valueB = significant(runB);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit. Nothing is converted to an integer, so a run of any length
            // cannot overflow.
            order = valueA.size() != valueB.size() ? (valueA.size() < valueB.size() ? -1 : 1) : valueA.compare(valueB);
        } else {
            order = collator.compare(runA, runB);
        }
        if (order != 0) return order;
        i = endA;
        j = endB;
    }
    // All shared runs tie, so the name with something left goes last: "Setup" before "Setup2".
    // "Setup 2" and "Setup 02" give 0.
    return i < a.size() ? 1 : (j < b.size() ? -1 : 0);
}

// The root object can be of another class or null, so both callers cast and test it before use.
ObjectRef unarchivedSetup(const QByteArray& data, TQStyleEnvironment* environment) {
    return TQKavritXMLUnarchiver::unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment<
        TQKavritXMLUnarchiver>(data, TQAutotitleSetup::xmlBuilder(), environment, TQContentLegacyClasses());
}

}  // namespace

TQAutotitleSetupList::TQAutotitleSetupList(const TQApplicationSupportResourceManager& support, QString factoryFolder)
    : support_(support), factoryFolder_(std::move(factoryFolder)) {
    setUpFolders();
}

TQAutotitleSetupList& TQAutotitleSetupList::sharedList() {
    // Allocated once and not deleted, so no destructor runs at exit after the application object
    // is gone.
    static TQAutotitleSetupList* shared =
        new TQAutotitleSetupList(TQApplicationSupportResourceManager::sharedManager(), installedFactoryFolder());
    return *shared;
}

QString TQAutotitleSetupList::installedFactoryFolder() {
    // The application object must exist by now, since Qt takes the folder from it.
    const QString here = QCoreApplication::applicationDirPath();
    const QString beside = here + QStringLiteral("/factory_setups/") + kTQAutotitleSetupFolder;
    if (QFileInfo(beside).isDir()) return beside;
    // This path is returned unchecked; setUpFolders and getDefaultSetup test for the folder or
    // file themselves.
    return here + QStringLiteral("/../share/kavrit/factory_setups/") + kTQAutotitleSetupFolder;
}

QString TQAutotitleSetupList::setupNameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("an empty name");
    if (name == u"." || name == u"..") return QStringLiteral("the name \"%1\"").arg(name);
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return QStringLiteral("a name holding \"/\", \"\\\" or NUL");
    return {};
}

void TQAutotitleSetupList::setUpFolders() const {
    const QString root = support_.rootFolder();
    if (root.isEmpty()) return;
    const QString oldFolder = root + u'/' + kTQAutotitleSetupOldFolder;
    // The new folder's absence is tested before the next call creates it. Once it exists the old
    // folder is not copied again, so a setup deleted later does not come back from there.
    if (QFileInfo(oldFolder).isDir() && !support_.resourceFolderExistsWithFolder(kTQAutotitleSetupFolder)) {
        const QString folder = support_.composeReasourceFolderPathWhileCreatingFolders(kTQAutotitleSetupFolder);
        if (!folder.isEmpty()) copyTree(oldFolder, folder);
    }
    // Asked after the migration, so that setups just copied from the old folder count and keep the
    // factory ones out.
    const bool holdsSetups =
        support_.enumerateFilesInFolderExtension(kTQAutotitleSetupFolder, kTQAutotitleSetupExtension).has_value();
    if (holdsSetups || factoryFolder_.isEmpty() || !QFileInfo(factoryFolder_).isDir()) return;
    const QString folder = support_.composeReasourceFolderPathWhileCreatingFolders(kTQAutotitleSetupFolder);
    if (!folder.isEmpty()) copyTree(factoryFolder_, folder);
}

QString TQAutotitleSetupList::filePath(const QString& name) const {
    if (!setupNameProblem(name).isEmpty()) return {};
    return support_.composeFullResourceFilePathWithFolderFileExtension(kTQAutotitleSetupFolder, name,
                                                                       kTQAutotitleSetupExtension);
}

Ref<TQAutotitleSetup> TQAutotitleSetupList::load(const QString& name, TQStyleEnvironment* environment,
                                                 std::uint64_t* readVersion) const {
    if (!setupExists(name)) return nullptr;
    // The test decrements before the body runs, so the body sees 5, 4 and so on down to 0. The
    // counter is unsigned: a condition of version >= 0 would hold forever.
    for (std::uint64_t version = kTQAutotitleSetupWrittenVersion + 1; version-- > 0;) {
        Error error;
        const ObjectRef value = support_.loadResourceWithKeyVersionFolderFileExtensionCreateFile(
            kTQAutotitleSetupResourceKey, version, kTQAutotitleSetupFolder, name, kTQAutotitleSetupExtension, false,
            &error);
        const auto* data = objectCast<const Data>(value.get());
        // A version missing from the file is passed over silently; only data that is present but
        // does not read is logged below.
        if (!data) continue;
        const ObjectRef read = unarchivedSetup(data->bytes(), environment);
        if (auto* setup = const_cast<TQAutotitleSetup*>(objectCast<const TQAutotitleSetup>(read.get()))) {
            // The file name wins over the name in the archive, so a renamed file shows its new
            // name and is found again by it.
            setup->setName(name);
            if (readVersion) *readVersion = version;
            return Ref<TQAutotitleSetup>(setup);
        }
        TQLog_imp(1, QStringLiteral("autotitle setup \"%1\": version %2 does not read; trying older ones"), name,
                  version);
    }
    return nullptr;
}

Ref<TQAutotitleSetup> TQAutotitleSetupList::getDefaultSetup(TQStyleEnvironment* environment) const {
    if (factoryFolder_.isEmpty()) return nullptr;
    // The manager is rooted one level above the factory folder, because the default setup's folder
    // is its sibling: for "factory_setups/Autotitle Setups" the root is "factory_setups".
    const TQApplicationSupportResourceManager factory(QFileInfo(factoryFolder_).path());
    if (!factory.resourceFileExistsWithFolderFileExtension(kTQAutotitleDefaultSetupFolder, kTQAutotitleDefaultSetupName,
                                                           kTQAutotitleSetupExtension))
        return nullptr;
    Error error;
    // Only the written version is tried here, without the fall back to older ones that load does.
    const ObjectRef value = factory.loadResourceWithKeyVersionFolderFileExtensionCreateFile(
        kTQAutotitleSetupResourceKey, kTQAutotitleSetupWrittenVersion, kTQAutotitleDefaultSetupFolder,
        kTQAutotitleDefaultSetupName, kTQAutotitleSetupExtension, false, &error);
    const auto* data = objectCast<const Data>(value.get());
    if (!data) return nullptr;
    const ObjectRef read = unarchivedSetup(data->bytes(), environment);
    auto* setup = const_cast<TQAutotitleSetup*>(objectCast<const TQAutotitleSetup>(read.get()));
    if (!setup) {
        TQLog_imp(1, QStringLiteral("the factory default autotitle setup does not read"));
        return nullptr;
    }
    setup->setName(AutotitleUITr::tr("untitled setup"));
    return Ref<TQAutotitleSetup>(setup);
}

std::optional<QString> TQAutotitleSetupList::saveAsFactoryDefault(const TQAutotitleSetup& setup) const {
    const QByteArray data = TQXMLArchiver::archivedFileWrapperDataWithRootObject<TQKavritXMLArchiver>(setup);
    Error error;
    if (support_.saveResourceWithKeyVersionFolderFileExtension(
            Data::with(data), kTQAutotitleSetupResourceKey, kTQAutotitleSetupWrittenVersion,
            kTQAutotitleDefaultSetupFolder, kTQAutotitleDefaultSetupName, kTQAutotitleSetupExtension, &error))
        return std::nullopt;
    // A failure without a text still gets one, since a returned string is what tells the caller
    // that saving failed.
    return error.text().isEmpty() ? QStringLiteral("the file could not be written") : error.text();
}

std::optional<std::uint64_t> TQAutotitleSetupList::readableVersion(const QString& name,
                                                                   TQStyleEnvironment* environment) const {
    std::uint64_t version = 0;
    // Reads the whole setup and drops it, because a version counts only when its data really
    // unarchives.
    if (!load(name, environment, &version)) return std::nullopt;
    return version;
}

Ref<TQAutotitleSetup> TQAutotitleSetupList::setupWithName(const QString& name, TQStyleEnvironment* environment) const {
    return load(name, environment, nullptr);
}

std::optional<QString> TQAutotitleSetupList::saveSetup(const TQAutotitleSetup& setup, const QString& name) const {
    if (const QString problem = setupNameProblem(name); !problem.isEmpty()) return problem;
    const QByteArray data = TQXMLArchiver::archivedFileWrapperDataWithRootObject<TQKavritXMLArchiver>(setup);
    Error error;
    if (!support_.saveResourceWithKeyVersionFolderFileExtension(
            Data::with(data), kTQAutotitleSetupResourceKey, kTQAutotitleSetupWrittenVersion, kTQAutotitleSetupFolder,
            name, kTQAutotitleSetupExtension, &error)) {
        TQLog_imp(1, QStringLiteral("autotitle setup \"%1\" not saved: %2"), name, error.text());
        return error.text().isEmpty() ? QStringLiteral("the file could not be written") : error.text();
    }
    // Sent after the file is written, so an observer that lists the setups at once already finds
    // it.
    emit setupsChanged();
    return std::nullopt;
}

void TQAutotitleSetupList::deleteSetup(const QString& name) const {
    if (!setupNameProblem(name).isEmpty()) return;
    support_.deleteResourceFileExtensionFolder(name, kTQAutotitleSetupExtension, kTQAutotitleSetupFolder);
    emit setupsChanged();
}

bool TQAutotitleSetupList::setupExists(const QString& name) const {
    // The name is checked first, so a refused one counts as missing and does not reach the path.
    return setupNameProblem(name).isEmpty() && support_.resourceFileExistsWithFolderFileExtension(
                                                   kTQAutotitleSetupFolder, name, kTQAutotitleSetupExtension);
}

std::vector<QString> TQAutotitleSetupList::setupNamesArray() const {
    std::vector<QString> names =
        support_.enumerateFilesInFolderExtension(kTQAutotitleSetupFolder, kTQAutotitleSetupExtension)
            .value_or(std::vector<QString>{});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal, such as "Setup 2" and "setup 02", keep the order in which the
    // folder listed them.
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString& a, const QString& b) { return naturalCompare(collator, a, b) < 0; });
    return names;
}

}  // namespace kavrit
