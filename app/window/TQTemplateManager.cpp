// Template ids, the factory catalogue, the user's category folders and the migration of an older
// layout.

#include "app/window/TQTemplateManager.h"

#include "app/window/TQKavritDocumentTypes.h"
#include "app/window/WindowTr.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "base/Log.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace kavrit {

namespace {

// The largest template description read.
constexpr std::int64_t kMaximumDescriptionSize = std::int64_t(1) << 20;
// The largest factory catalogue read.
constexpr std::int64_t kMaximumCatalogueSize = std::int64_t(4) << 20;

// Holds the category folders. Its direct children are the categories, and migrateTemplates puts
// "Old Templates" beside them as one more category.
const QString kTemplatesFolder = QStringLiteral("Templates");
const QString kOldTemplatesFolder = QStringLiteral("Old Templates");

// Not owned: setSharedManager stores the bare pointer, so the bound manager must outlive its use
// here. Binding null brings back the built-in static manager.
TQTemplateManager* boundManager = nullptr;

// Looks at the text after the last dot and nothing else, so a folder passes as well as a file.
// Callers treat such a folder as one template and do not look inside it. The comparison is
// case-sensitive.
bool isTemplateFile(const QFileInfo& info) {
    const QString extension = info.suffix();
    return extension == TQKavritTemplateExtension || extension == TQKavritOldTemplateExtension;
}

// A package (a folder the program opens as one file) by its extension.
bool isPackage(const QFileInfo& info) {
    // The folder test matters here: a plain file with one of these extensions is not a package.
    const QString extension = info.suffix();
    return info.isDir() && (extension == TQKavritTemplateExtension || extension == TQKavritDocumentExtension);
}

// Accepts a name that stays one path component when it is joined to a folder. Ids and catalogue
// entries pass through this before a path is built from them, so "../x" or "a/b" cannot lead out
// of the folder.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

// The first free name in the folder: the name, else "BASE 1.EXT", "BASE 2.EXT", ...
QString freeName(const QDir& folder, const QString& name) {
    if (!QFileInfo::exists(folder.filePath(name))) return name;
    // completeBaseName cuts at the last dot, so with "a.b.txt" taken the base is "a.b" and the
    // first candidate is "a.b 1.txt". A name without a suffix gets the number at its end: "Notes"
    // becomes "Notes 1".
    const QFileInfo info(name);
    const QString base = info.suffix().isEmpty() ? name : info.completeBaseName();
    for (long n = 1;; ++n) {
        const QString candidate = info.suffix().isEmpty()
                                      ? QStringLiteral("%1 %2").arg(base).arg(n)
                                      : QStringLiteral("%1 %2.%3").arg(base).arg(n).arg(info.suffix());
        if (!QFileInfo::exists(folder.filePath(candidate))) return candidate;
    }
}

// The catalogue's folders and templates; elements of other names are skipped whole.
struct CatalogueReader {
    QXmlStreamReader xml;

    // Returns with the reader on the end tag of the element, so the caller's readNextStartElement
    // goes on to the next sibling. Text inside nested elements is left out.
    QString text() { return xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }

    // Expects the reader on the start tag of a template and leaves it on the matching end tag.
    // Missing fields stay empty and the entry is still returned; an empty file name is refused
    // later by templatePathForTemplateID. Of a repeated element the last one counts.
    TQFactoryTemplate readTemplate() {
        TQFactoryTemplate entry;
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == u"identifier")
                entry.identifier = text();
            else if (name == u"localized-name")
                entry.localizedName = text();
            else if (name == u"localized-description")
                entry.localizedDescription = text();
            else if (name == u"file-name")
                entry.fileName = text();
            else
                xml.skipCurrentElement();
        }
        return entry;
    }

    // Reads to the end tag of the folder even when the result is nullopt, so a rejected folder
    // does not disturb the reading of the next one.
    std::optional<TQFactoryFolder> readFolder() {
        TQFactoryFolder folder;
        bool hasTemplates = false;
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == u"identifier") {
                folder.identifier = text();
            } else if (name == u"localized-name") {
                folder.localizedName = text();
            } else if (name == u"templates") {
                hasTemplates = true;
                while (xml.readNextStartElement()) folder.templates.push_back(readTemplate());
            } else {
                // Without the skip, the loop would step into the unknown element and take its
                // children for fields of the folder.
                xml.skipCurrentElement();
            }
        }
        if (folder.identifier.isEmpty() || folder.localizedName.isEmpty() || !hasTemplates || folder.templates.empty())
            return std::nullopt;
        return folder;
    }
};

}  // namespace

bool TQIsUserTemplateID(const QString& templateID) { return TQTemplateIDPrefix(templateID) == u"user"; }

// A leading colon gives an empty prefix, as does a missing one, and neither matches a known kind.
// "factory:default/default" gives "factory".
QString TQTemplateIDPrefix(const QString& templateID) {
    const qsizetype colon = templateID.indexOf(u':');
    return colon < 0 ? QString() : templateID.left(colon);
}

TQTemplateManager::TQTemplateManager(TQTemplateManagerOptions options)
    : factoryFolder_(std::move(options.factoryTemplatesFolder)), supportFolder_(options.supportFolder),
      defaults_(options.defaults) {
    if (factoryFolder_.isEmpty()) {
        // An explicitly given folder is used as it stands. Otherwise the application directory is
        // asked for, so the application object must exist before a manager is built with default
        // options. The installed folder is not tested for existence; if it is missing,
        // factoryTemplateInfo reports that.
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/factory_templates");
        factoryFolder_ = QFileInfo(beside).isDir() ? beside
                                                   : QCoreApplication::applicationDirPath() +
                                                         QStringLiteral("/../share/kavrit/factory_templates");
        // Removes the "..": "/opt/x/bin/../share/kavrit/factory_templates" becomes
        // "/opt/x/share/kavrit/factory_templates".
        factoryFolder_ = QDir::cleanPath(factoryFolder_);
    }
}

// The bound manager is looked at on every call, so binding one works even after the static manager
// has been made. While one is bound, the static manager is not created.
TQTemplateManager& TQTemplateManager::sharedManager() {
    if (boundManager) return *boundManager;
    static TQTemplateManager manager;
    return manager;
}

void TQTemplateManager::setSharedManager(TQTemplateManager* manager) { boundManager = manager; }

// The shared instance is looked up at each use rather than in the constructor, so building a
// manager does not yet touch it. A folder manager passed in the options is borrowed and must
// outlive this object.
const TQApplicationSupportResourceManager& TQTemplateManager::support() const {
    return supportFolder_ ? *supportFolder_ : TQApplicationSupportResourceManager::sharedManager();
}

UserDefaults& TQTemplateManager::defaults() const {
    return defaults_ ? *defaults_ : UserDefaults::standardUserDefaults();
}

QString TQTemplateManager::userTemplateFolderPath() const {
    return support().composeReasourceFolderPathWhileCreatingFolders(kTemplatesFolder);
}

// Reads and parses the file on each call; the caching is done in builtInSubfolders. Nullopt means
// the file could not be read or parsed, while a well-formed catalogue with no usable folder gives
// an empty vector.
std::optional<std::vector<TQFactoryFolder>> TQTemplateManager::factoryTemplateInfo() const {
    // A pipe or device in its place is refused, never waited on or read without end.
    Error error;
    const auto data =
        FileWrapper::contentsOfRegularFile(factoryFolder_ + QStringLiteral("/info.xml"), kMaximumCatalogueSize, &error);
    if (!data) {
        TQLog_imp(1, QStringLiteral("TQTemplateManager unable to read factory templates info file: %1"), error.text());
        return std::nullopt;
    }
    CatalogueReader reader;
    reader.xml.addData(*data);
    std::vector<TQFactoryFolder> folders;
    // The folders are the children of the last top-level element.
    while (!reader.xml.atEnd()) {
        if (reader.xml.readNext() != QXmlStreamReader::StartElement) continue;
        // The reader now stands on the root element, and the inner loop visits its direct children
        // until the root's end tag.
        folders.clear();
        while (reader.xml.readNextStartElement())
            if (auto folder = reader.readFolder()) folders.push_back(std::move(*folder));
    }
    // An error anywhere discards the folders already read. A file cut off in the middle counts as
    // an error too, so a partial catalogue is not shown.
    if (reader.xml.hasError()) {
        TQLog_imp(1,
                  QStringLiteral("TQTemplateManager error parsing info dictionary (%1)").arg(reader.xml.errorString()));
        return std::nullopt;
    }
    return folders;
}

// The optional is filled before the catalogue is read, so an unreadable catalogue leaves an empty
// list that is kept and not read again. This list is not reset afterwards, so the returned
// reference holds as long as the manager.
const std::vector<TQTemplateSubfolder>& TQTemplateManager::builtInSubfolders() {
    if (!builtIn_) {
        builtIn_.emplace();
        // value_or returns the vector by value, and the loop keeps that temporary alive until it
        // ends.
        for (const TQFactoryFolder& folder : factoryTemplateInfo().value_or(std::vector<TQFactoryFolder>{})) {
            TQTemplateSubfolder subfolder{folder.identifier, folder.localizedName, {}};
            for (const TQFactoryTemplate& entry : folder.templates)
                subfolder.templateItems.push_back(
                    {QStringLiteral("factory:%1/%2").arg(folder.identifier, entry.identifier), entry.localizedName});
            builtIn_->push_back(std::move(subfolder));
        }
    }
    return *builtIn_;
}

QStringList TQTemplateManager::userTemplateSubfolderNames() const {
    const QString root = userTemplateFolderPath();
    // An empty path would make QDir list the working directory and offer its folders as
    // categories.
    if (root.isEmpty()) return {};
    QStringList names;
    for (const QFileInfo& info : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!isPackage(info)) names << info.fileName();
    return names;
}

// The returned reference, and references to items in it, end when didModifyTemplates or
// migrateTemplates resets the cache. Copy what must outlive such a call. Categories without a
// template are left out here, though userTemplateSubfolderNames still lists them.
const std::vector<TQTemplateSubfolder>& TQTemplateManager::userSubfolders() {
    if (!user_) {
        user_.emplace();
        const QDir root(userTemplateFolderPath());
        for (const QString& name : userTemplateSubfolderNames()) {
            TQTemplateSubfolder subfolder{name, name, {}};
            // Only the top of a category: nothing deeper is a template.
            for (const QFileInfo& info :
                 QDir(root.filePath(name)).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                // Packages are folders, so the listing asks for directories too, and this test
                // drops ordinary subfolders and other files.
                if (!isTemplateFile(info)) continue;
                // Both places are filled in one arg call, so a category name that itself holds
                // "%2" is not taken for a placeholder. The file name keeps its extension in the
                // id, while the displayed name drops it.
                const QString itemID = QStringLiteral("user:%1/%2").arg(name, info.fileName());
                subfolder.templateItems.push_back({itemID, info.completeBaseName()});
            }
            if (!subfolder.templateItems.empty()) user_->push_back(std::move(subfolder));
        }
    }
    return *user_;
}

std::vector<TQTemplateSubfolder> TQTemplateManager::templateSubfolders() {
    // Present even when there are no templates at all. With two built-in folders of three
    // templates and one user folder of four, "all" holds ten items and the result has four
    // entries.
    TQTemplateSubfolder all{QStringLiteral("all"), WindowTr::tr("All"), {}};
    std::vector<TQTemplateSubfolder> result;
    // The pointers refer to the cached lists, so the second pass below walks the same data without
    // reading the disk again.
    for (const auto* list : {&builtInSubfolders(), &userSubfolders()})
        for (const TQTemplateSubfolder& folder : *list)
            all.templateItems.insert(all.templateItems.end(), folder.templateItems.begin(), folder.templateItems.end());
    result.push_back(std::move(all));
    for (const auto* list : {&builtInSubfolders(), &userSubfolders()})
        result.insert(result.end(), list->begin(), list->end());
    return result;
}

std::optional<TQFactoryTemplate>
TQTemplateManager::templateDictionaryForBuiltinTemplateID(const QString& templateID) const {
    // For "factory:default/default" the rest is "default/default", giving folder "default" and
    // template "default". Whatever follows the first slash belongs to the template identifier. The
    // prefix is not checked here; the callers have done that.
    const QString rest = templateID.section(u':', 1);
    const QString folderID = rest.section(u'/', 0, 0);
    const QString templateIdentifier = rest.section(u'/', 1);
    for (const TQFactoryFolder& folder : factoryTemplateInfo().value_or(std::vector<TQFactoryFolder>{})) {
        // When several folders share an identifier, each is searched in turn and the first
        // matching template wins.
        if (folder.identifier != folderID) continue;
        for (const TQFactoryTemplate& entry : folder.templates)
            if (entry.identifier == templateIdentifier) return entry;
    }
    return std::nullopt;
}

QString TQTemplateManager::templatePathForTemplateID(const QString& templateID) const {
    const QString prefix = TQTemplateIDPrefix(templateID);
    if (prefix == u"user") {
        const QString relative = templateID.section(u':', 1, 1);
        const QStringList parts = relative.split(u'/');
        // Exactly a category and a file: "user:Letters" and "user:A/B/c" are refused for their
        // number of parts, "user:../c" for its first part. The path is built from text, and
        // whether something exists there is left to the caller.
        if (parts.size() != 2 || !isPlainName(parts[0]) || !isPlainName(parts[1])) return {};
        const QString root = userTemplateFolderPath();
        return root.isEmpty() ? QString() : root + u'/' + relative;
    }
    if (prefix == u"factory") {
        const auto entry = templateDictionaryForBuiltinTemplateID(templateID);
        if (!entry || !isPlainName(entry->fileName)) return {};
        return factoryFolder_ + u'/' + entry->fileName;
    }
    return {};
}

// Works on the id alone for user templates, without asking whether the file exists:
// "user:Letters/Plain.v2.kavtem" gives "Plain.v2".
QString TQTemplateManager::localizedTemplateNameForID(const QString& templateID) const {
    const QString prefix = TQTemplateIDPrefix(templateID);
    if (prefix == u"user") return QFileInfo(templateID.section(u':', 1)).completeBaseName();
    if (prefix == u"factory") {
        const auto entry = templateDictionaryForBuiltinTemplateID(templateID);
        return entry ? entry->localizedName : QString();
    }
    return {};
}

QString TQTemplateManager::localizedTemplateDescriptionForID(const QString& templateID) const {
    const QString prefix = TQTemplateIDPrefix(templateID);
    QString description;
    if (prefix == u"user") {
        const QString path = templatePathForTemplateID(templateID);
        // The description is a file inside the package, looked for with the current extension and
        // not with the old one. A refused id gives an empty path, whose empty suffix ends here
        // too. A description that cannot be read leads to the standard text without a log entry.
        if (QFileInfo(path).suffix() == TQKavritTemplateExtension) {
            // A pipe or device in its place is refused, never waited on or read without end.
            if (const auto text = FileWrapper::contentsOfRegularFile(
                    path + QStringLiteral("/Template info/template-description.txt"), kMaximumDescriptionSize, nullptr))
                description = QString::fromUtf8(*text);
        }
    } else if (prefix == u"factory") {
        if (const auto entry = templateDictionaryForBuiltinTemplateID(templateID))
            description = entry->localizedDescription;
    }
    return description.isEmpty() ? WindowTr::tr("No description for this template") : description;
}

QString TQTemplateManager::templateIDForTemplatePath(const QString& path) const {
    const QFileInfo info(path);
    // The template's own folder is the category, and the folder above that must be the root. With
    // the root "/s/Templates", "/s/Templates/Letters/Plain.kavtem" gives
    // "user:Letters/Plain.kavtem", while a file directly in "/s/Templates" gives an empty id.
    // Links are not resolved in the comparison.
    const QFileInfo parent(info.absolutePath());
    const QString root = userTemplateFolderPath();
    if (root.isEmpty() || QDir::cleanPath(parent.absolutePath()) != QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
        return {};
    return QStringLiteral("user:%1/%2").arg(parent.fileName(), info.fileName());
}

void TQTemplateManager::didModifyTemplates() {
    // Reset before the signal, so a listener that calls userSubfolders reads the folder anew.
    user_.reset();
    emit templateFolderChanged();
}

void TQTemplateManager::migrateTemplates(const std::function<void(const QString&)>& setDefaultTemplateID) {
    UserDefaults& store = defaults();
    if (store.boolForKey(kTQDidMigrateTemplates)) return;
    // Asked first because userTemplateFolderPath makes the folder when it is missing. Without a
    // "Templates" folder there is nothing to move and the migration just counts as done.
    if (support().resourceFolderExistsWithFolder(kTemplatesFolder)) {
        QDir templates(userTemplateFolderPath());
        QString oldDefault = store.stringForKey(kTQOldDefaultTemplatePath);
        // An existing "Old Templates" is set aside under a free name, "temp old 2" if "temp old 1"
        // is taken. Its templates are then found like the others, and the rest of it is moved by
        // the first-level pass.
        if (templates.exists(kOldTemplatesFolder)) {
            for (long n = 1;; ++n) {
                const QString name = QStringLiteral("temp old %1").arg(n);
                if (!templates.exists(name)) {
                    templates.rename(kOldTemplatesFolder, name);
                    break;
                }
            }
        }
        // Templates anywhere below, packages not entered.
        QStringList found;
        // The whole list is gathered before anything moves, so the walk does not see its own
        // results. As packages are not entered, no path in the list lies inside another, and
        // moving one leaves the others valid. Linked folders are not followed, so a link cannot
        // make the walk circle.
        std::vector<QString> pending{templates.path()};
        while (!pending.empty()) {
            const QString folder = pending.back();
            pending.pop_back();
            for (const QFileInfo& info :
                 QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                if (isTemplateFile(info))
                    found << info.absoluteFilePath();
                else if (info.isDir() && !info.isSymLink())
                    pending.push_back(info.absoluteFilePath());
            }
        }
        // The folder levels are flattened, and freeName settles clashes at each move. The folder
        // pushed last is read first, so with "A/Plain.kavtem" and "B/Plain.kavtem" the one from B
        // keeps its name and the one from A becomes "Plain 1.kavtem".
        const auto moveInto = [&](const QDir& old, const QString& path) {
            const QString target = old.filePath(freeName(old, QFileInfo(path).fileName()));
            if (!QFile::rename(path, target)) {
                TQLog_imp(1, QStringLiteral("TQTemplateManager unable to move %1 into Old Templates").arg(path));
                return;
            }
            // Follows the default template to its new path, so that the id built at the end names
            // the moved file.
            if (!oldDefault.isEmpty() && QFileInfo(oldDefault).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
                oldDefault = target;
        };
        if (templates.mkpath(kOldTemplatesFolder)) {
            const QDir old(templates.filePath(kOldTemplatesFolder));
            // The templates go first, each to the top of "Old Templates". If their category
            // folders were moved first, the gathered paths would no longer be valid.
            for (const QString& path : found) moveInto(old, path);
            // What else was at the first level goes there too: nothing of the user's is deleted.
            for (const QFileInfo& info :
                 templates.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name))
                if (info.fileName() != kOldTemplatesFolder) moveInto(old, info.absoluteFilePath());
        }
        if (!oldDefault.isEmpty() && QFileInfo::exists(oldDefault)) {
            // The id comes from the last two parts of the path: ".../Templates/Old
            // Templates/Plain.kavtem" gives "user:Old Templates/Plain.kavtem".
            const QFileInfo info(oldDefault);
            if (setDefaultTemplateID)
                setDefaultTemplateID(
                    QStringLiteral("user:%1/%2").arg(QFileInfo(info.absolutePath()).fileName(), info.fileName()));
        }
    }
    store.setBoolForKey(true, kTQDidMigrateTemplates);
    // User folders cached before the moves would hold ids of places that are now empty.
    user_.reset();
}

}  // namespace kavrit
