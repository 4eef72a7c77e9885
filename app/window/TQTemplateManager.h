#pragma once
// Templates: the factory templates shipped with the program (a folder "factory_templates" holding
// the template files and the catalogue "info.xml") and the user's, one level of category folders
// in the support folder's "Templates". A template id is "factory:FOLDER/TEMPLATE" (identifiers of
// the catalogue) or "user:CATEGORY/FILE.kavtem" (the path under "Templates"); the kind is the text
// before the first ":".
//
// The catalogue: the children of the root element are folders, each with "identifier",
// "localized-name" and "templates", whose children have "identifier", "localized-name",
// "localized-description" and "file-name". A folder without identifier, name or templates is
// skipped. The built-in folders are read once; the user folders again after didModifyTemplates,
// which tells templateFolderChanged.
//
// The migration of an older layout runs once (TQDidMigrateTemplates): the templates found
// anywhere in "Templates" move into "Old Templates" (a name taken gets " 1", " 2" ... before the
// extension), and so does every other item at the first level: nothing is deleted. Names holding
// "/" or "\\" or being "." or ".." are refused everywhere.
//
// Main thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQApplicationSupportResourceManager;
class UserDefaults;

inline const QString kTQDidMigrateTemplates = QStringLiteral("TQDidMigrateTemplates");
inline const QString kTQOldDefaultTemplatePath = QStringLiteral("DefaultTemplatePath");
inline const QString kTQFactoryDefaultTemplateID = QStringLiteral("factory:default/default");

// True when the text before the first ":" is "user".
bool TQIsUserTemplateID(const QString& templateID);
// The text before the first ":" ("factory", "user"), empty without one.
QString TQTemplateIDPrefix(const QString& templateID);

struct TQTemplateItem {
    QString itemID;
    QString itemName;
};

struct TQTemplateSubfolder {
    QString identifier;
    QString localizedName;
    std::vector<TQTemplateItem> templateItems;
};

// One template of the catalogue.
struct TQFactoryTemplate {
    QString identifier;
    QString localizedName;
    QString localizedDescription;
    QString fileName;
};

struct TQFactoryFolder {
    QString identifier;
    QString localizedName;
    std::vector<TQFactoryTemplate> templates;
};

struct TQTemplateManagerOptions {
    // Empty: the folder beside the program (its build), else share/kavrit/ of its installation.
    QString factoryTemplatesFolder;
    // Null: the shared support folder manager and the standard defaults.
    const TQApplicationSupportResourceManager* supportFolder = nullptr;
    UserDefaults* defaults = nullptr;
};

class TQTemplateManager final : public QObject {
    Q_OBJECT
public:
    explicit TQTemplateManager(TQTemplateManagerOptions options = {});
    // The program's manager (made on first use, running the migration) unless a test bound one.
    static TQTemplateManager& sharedManager();
    static void setSharedManager(TQTemplateManager* manager);

    // The migration of an older layout; nothing once TQDidMigrateTemplates is set. The default
    // template follows a moved template through setDefaultTemplateID.
    void migrateTemplates(const std::function<void(const QString&)>& setDefaultTemplateID);

    // "Templates" of the support folder, made when missing (empty when it cannot be).
    QString userTemplateFolderPath() const;
    const QString& factoryTemplatesFolderPath() const { return factoryFolder_; }
    // The catalogue read anew; empty (logged) when missing or unreadable.
    std::optional<std::vector<TQFactoryFolder>> factoryTemplateInfo() const;

    const std::vector<TQTemplateSubfolder>& builtInSubfolders();
    const std::vector<TQTemplateSubfolder>& userSubfolders();
    // "all" with every item, then the built-in folders, then the user folders.
    std::vector<TQTemplateSubfolder> templateSubfolders();
    // The category folders of "Templates" (folders that are not packages), sorted.
    QStringList userTemplateSubfolderNames() const;

    std::optional<TQFactoryTemplate> templateDictionaryForBuiltinTemplateID(const QString& templateID) const;
    // Empty for an unknown kind, a factory id not in the catalogue or a refused user path.
    QString templatePathForTemplateID(const QString& templateID) const;
    QString localizedTemplateNameForID(const QString& templateID) const;
    QString localizedTemplateDescriptionForID(const QString& templateID) const;
    // The user id of a template two levels below the user folder, else empty.
    QString templateIDForTemplatePath(const QString& path) const;
    // Drops the cached user folders and tells templateFolderChanged.
    void didModifyTemplates();

signals:
    void templateFolderChanged();

private:
    const TQApplicationSupportResourceManager& support() const;
    UserDefaults& defaults() const;

    QString factoryFolder_;
    const TQApplicationSupportResourceManager* supportFolder_;
    UserDefaults* defaults_;
    std::optional<std::vector<TQTemplateSubfolder>> builtIn_;
    std::optional<std::vector<TQTemplateSubfolder>> user_;
};

}  // namespace kavrit
