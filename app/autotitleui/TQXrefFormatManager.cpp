/*
 * Lists, loads and saves reference formats as single files in a support folder, and keeps the name
 * of the default one in the user defaults. The constructor registers the fallback name and then
 * fills the folder, so both are settled before another member runs. A name passes
 * formatNameProblem before it becomes a path, which keeps a load or save inside the folder.
 * Loading goes through an existence check, a bounded read, XML unarchiving and a type check, and a
 * failure at one of these gives null. Nothing is cached, so each load reads the file again.
 */
#include "app/autotitleui/TQXrefFormatManager.h"

#include "app/autotitleui/AutotitleUITr.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/styles/TQStyleEnvironment.h"

#include "base/Log.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/UserDefaults.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace kavrit {

namespace {

// A format file larger than this is not a format.
constexpr std::int64_t kMaximumFormatFileSize = 4 * 1024 * 1024;

// Rebuilds the tree under from beneath to. The path relative to the source decides the target:
// with from "/a/f" and to "/s", the file "/a/f/x/y" lands at "/s/x/y". An entry that fails is
// logged and the walk goes on, so one bad file does not cost the others.
void copyFactoryFormats(const QString& from, const QString& to) {
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Links are skipped before isDir is asked, because isDir follows them. The iterator does
        // not descend into linked folders, so a link to a folder would come out as an empty
        // folder.
        if (info.isSymLink()) continue;
        const QString target = to + u'/' + source.relativeFilePath(path);
        // The parent is made for each file because the iterator promises no order between a folder
        // and its contents, and QFile::copy makes no folders. mkpath succeeds for a folder that
        // exists; QFile::copy fails for a file that exists, so nothing is overwritten.
        const bool copied = info.isDir() ? QDir().mkpath(target)
                                         : QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(path, target);
        if (!copied)
            TQLog_imp(1, QStringLiteral("TQXrefFormatManager: initialize - failed to copy factory template to "
                                        "application support folder. call 55566699"));
    }
}

}  // namespace

TQXrefFormatManager::TQXrefFormatManager(const TQApplicationSupportResourceManager& support, QString factoryFolder)
    : support_(support), factoryFolder_(std::move(factoryFolder)) {
    auto defaults = makeRef<Dictionary>();
    // The fallback name is translated here, so it follows the language in force when the manager
    // is built.
    defaults->setObjectForKey(String::with(AutotitleUITr::tr("Page#")), kTQDefaultReferenceFormatPreferenceKey);
    UserDefaults::standardUserDefaults().registerDefaults(*defaults);
    setUpFolder();
}

TQXrefFormatManager& TQXrefFormatManager::sharedManager() {
    // Allocated once and not deleted, so code that runs late in shutdown can still use the
    // reference. The first call needs a QCoreApplication, which installedFactoryFolder asks for
    // the program's folder.
    static TQXrefFormatManager* shared =
        new TQXrefFormatManager(TQApplicationSupportResourceManager::sharedManager(), installedFactoryFolder());
    return *shared;
}

QString TQXrefFormatManager::installedFactoryFolder() {
    const QString here = QCoreApplication::applicationDirPath();
    const QString beside = here + QStringLiteral("/factory_setups/") + kTQReferenceFormatFolder;
    // The folder beside the program wins when both exist. The second path is returned unchecked;
    // setUpFolder tests that it is a folder before copying.
    if (QFileInfo(beside).isDir()) return beside;
    return here + QStringLiteral("/../share/kavrit/factory_setups/") + kTQReferenceFormatFolder;
}

QString TQXrefFormatManager::formatNameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("an empty name");
    if (name == u"." || name == u"..") return QStringLiteral("the name \"%1\"").arg(name);
    // Both separators are refused on every platform, so "a/b" and "a\b" fail alike, while "a..b"
    // passes because only the exact names "." and ".." are special.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return QStringLiteral("a name holding \"/\", \"\\\" or NUL");
    return {};
}

void TQXrefFormatManager::setUpFolder() const {
    // The existence test has to come before the next line, which makes the folder: in the other
    // order the folder would be found and no factory format copied.
    if (support_.rootFolder().isEmpty() || support_.resourceFolderExistsWithFolder(kTQReferenceFormatFolder)) return;
    const QString folder = support_.composeReasourceFolderPathWhileCreatingFolders(kTQReferenceFormatFolder);
    if (folder.isEmpty() || factoryFolder_.isEmpty() || !QFileInfo(factoryFolder_).isDir()) return;
    copyFactoryFormats(factoryFolder_, folder);
}

// An empty result means a refused name or a path the support folder could not give.
// saveReferenceFormat checks the name first, so there an empty path can only mean the second.
QString TQXrefFormatManager::filePath(const QString& name) const {
    if (!formatNameProblem(name).isEmpty()) return {};
    return support_.composeFullResourceFilePathWithFolderFileExtension(kTQReferenceFormatFolder, name,
                                                                       kTQReferenceFormatExtension);
}

QStringList TQXrefFormatManager::referenceFormatNames() const {
    const std::vector<QString> found =
        support_.enumerateFilesInFolderExtension(kTQReferenceFormatFolder, kTQReferenceFormatExtension)
            .value_or(std::vector<QString>{});
    QStringList names(found.begin(), found.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator puts "apple" before "Zebra", which a plain character comparison would not.
    // Names that differ only in case compare equal, and the stable sort leaves them in the order
    // they were found.
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

Ref<const TQReferenceFormat> TQXrefFormatManager::referenceFormatNamed(const QString& name,
                                                                       TQStyleEnvironment* environment) const {
    // A refused or missing name returns null without a log line; the failures below write one.
    if (!referenceFormatWithNameExists(name)) return nullptr;
    const QString path = filePath(name);
    Error error;
    const std::optional<QByteArray> bytes = FileWrapper::contentsOfRegularFile(path, kMaximumFormatFileSize, &error);
    if (!bytes) {
        TQLog_imp(1, QStringLiteral("reference format \"%1\" not read: %2"), name, error.text());
        return nullptr;
    }
    ObjectRef root;
    try {
        TQXMLBuilderMap builders;
        // The element name must match the key that saveReferenceFormat stores under, or saved
        // files would load as holding no format.
        builders.insert(QStringLiteral("format"), TQReferenceFormat::xmlBuilder());
        root = TQKavritXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<TQKavritXMLUnarchiver>(
            FileWrapper::regularFileWithContents(*bytes, QFileInfo(path).fileName()),
            TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders)), environment);
    } catch (const std::exception& e) {
        TQLog_imp(1, QStringLiteral("reference format \"%1\" does not read: %2"), name, QString::fromUtf8(e.what()));
        return nullptr;
    }
    const auto* dictionary = objectCast<const Dictionary>(root.get());
    // A root of another type and a dictionary without a format both end as a null format, so one
    // message serves both.
    const auto* format = dictionary ? dictionary->valueForKey<TQReferenceFormat>(QStringLiteral("format")) : nullptr;
    if (!format) {
        TQLog_imp(1, QStringLiteral("reference format \"%1\": the file holds no reference format"), name);
        return nullptr;
    }
    // The file's name replaces the one stored inside, so a file renamed in the folder loads under
    // its new name. format is a plain pointer into root, which has to stay alive up to this call.
    return format->referenceFormatBySettingName(name);
}

std::optional<QString> TQXrefFormatManager::saveReferenceFormat(const TQReferenceFormat& format,
                                                                const QString& name) const {
    if (const QString problem = formatNameProblem(name); !problem.isEmpty()) return problem;
    const QString path = filePath(name);
    if (path.isEmpty()) return QStringLiteral("the folder \"%1\" could not be made").arg(kTQReferenceFormatFolder);
    auto root = makeRef<Dictionary>();
    root->setObjectForKey(format.referenceFormatBySettingName(name), QStringLiteral("format"));
    Error error;
    bool written = false;
    try {
        const Ref<FileWrapper> wrapper =
            TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<TQKavritXMLArchiver>(*root);
        written = wrapper && wrapper->writeToPath(path, true, &error);
    } catch (const std::exception& e) {
        // The exception's text goes into the same Error that writeToPath fills, so both kinds of
        // failure share the branch below.
        error = Error(FileWrapper::kErrorDomain, 0, QString::fromUtf8(e.what()));
    }
    if (!written) {
        TQLog_imp(1, QStringLiteral("reference format \"%1\" not saved: %2"), name, error.text());
        // A null wrapper leaves no error text, so a general reason stands in and the caller does
        // not get an empty one.
        return error.text().isEmpty() ? QStringLiteral("the file could not be written") : error.text();
    }
    emit formatAddedOrChanged();
    return std::nullopt;
}

bool TQXrefFormatManager::referenceFormatWithNameExists(const QString& name) const {
    // The name is judged first, and the short circuit keeps a refused name from reaching the
    // support folder.
    return formatNameProblem(name).isEmpty() && support_.resourceFileExistsWithFolderFileExtension(
                                                    kTQReferenceFormatFolder, name, kTQReferenceFormatExtension);
}

QString TQXrefFormatManager::defaultReferenceFormatName() const {
    return UserDefaults::standardUserDefaults().stringForKey(kTQDefaultReferenceFormatPreferenceKey);
}

// The name is not compared with the stored files. One without a file is kept as it is, and
// defaultReferenceFormat falls back when it meets it.
void TQXrefFormatManager::setDefaultReferenceFormatName(const QString& name) const {
    UserDefaults::standardUserDefaults().setStringForKey(name, kTQDefaultReferenceFormatPreferenceKey);
}

Ref<const TQReferenceFormat> TQXrefFormatManager::defaultReferenceFormat(TQStyleEnvironment* environment) const {
    const QString name = defaultReferenceFormatName();
    // A stored file that exists but does not load falls through to the page-number format, just as
    // a missing one does.
    if (referenceFormatWithNameExists(name))
        if (Ref<const TQReferenceFormat> stored = referenceFormatNamed(name, environment)) return stored;
    return TQReferenceFormat::referenceFormatWithElements({TQReferenceFormatElement::pageNumberElement()},
                                                          std::nullopt);
}

}  // namespace kavrit
