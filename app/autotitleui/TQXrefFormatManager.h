#pragma once
// The stored reference formats: one file a format, "<name>.refformat" in the support folder's
// "Reference Formats", holding the single-file XML archive of a one-entry dictionary whose
// "format" is the format. The first use makes the folder and copies the factory formats into it; a
// folder that exists, even empty, receives nothing. A loaded format is named after its file. A
// format name is a plain file name (empty names, "." and "..", and names holding "/", "\\" or NUL
// are refused). A file that is missing, unreadable or holds no format loads as none (logged). The
// name of the default format is the user default TQDefaultReferenceFormatPreferenceKey ("Page#"
// until set). Every save tells formatAddedOrChanged; a failed save tells nothing. Main thread only.

#include "model/content/TQReferenceFormat.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace kavrit {

class TQApplicationSupportResourceManager;
class TQStyleEnvironment;

inline const QString kTQReferenceFormatFolder = QStringLiteral("Reference Formats");
inline const QString kTQReferenceFormatExtension = QStringLiteral("refformat");
inline const QString kTQDefaultReferenceFormatPreferenceKey = QStringLiteral("TQDefaultReferenceFormatPreferenceKey");

class TQXrefFormatManager final : public QObject {
    Q_OBJECT

public:
    // Over the support folder; factoryFolder holds the formats copied when the folder is made (none:
    // nothing copied). Registers the default name's default.
    explicit TQXrefFormatManager(const TQApplicationSupportResourceManager& support, QString factoryFolder = {});

    // Over the shared support folder and the installed factory formats, made on first use.
    static TQXrefFormatManager& sharedManager();
    // factory_setups/Reference Formats beside the program in the build tree (kavrit-factory-setups
    // writes them), else under share/kavrit.
    static QString installedFactoryFolder();

    // Why the name cannot name a format's file; empty when it can.
    static QString formatNameProblem(const QString& name);

    // The base names of the format files at the top of the folder, case ignored; empty when none.
    QStringList referenceFormatNames() const;
    // The stored format named after its file; null when the file is missing, unreadable or holds no
    // format (logged).
    Ref<const TQReferenceFormat> referenceFormatNamed(const QString& name, TQStyleEnvironment* environment) const;
    // Stores the format under the name, replacing one of that name atomically; the reason when it
    // could not be stored.
    std::optional<QString> saveReferenceFormat(const TQReferenceFormat& format, const QString& name) const;
    bool referenceFormatWithNameExists(const QString& name) const;

    QString defaultReferenceFormatName() const;
    void setDefaultReferenceFormatName(const QString& name) const;
    // The default format when stored, else a format of one page-number element.
    Ref<const TQReferenceFormat> defaultReferenceFormat(TQStyleEnvironment* environment) const;

signals:
    void formatAddedOrChanged() const;

private:
    void setUpFolder() const;
    QString filePath(const QString& name) const;

    const TQApplicationSupportResourceManager& support_;
    QString factoryFolder_;
};

}  // namespace kavrit
