#include "app/window/TQKavritDocumentTypes.h"
#include "app/window/WindowTr.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kavrit {

bool TQIsKavritPackageType(const QString& type) {
    return type == TQKavritZippedDocumentDocumentType || type == TQKavritZippedTemplateDocumentType ||
           type == TQKavritDocumentDocumentType || type == TQKavritTemplateDocumentType;
}

bool TQIsKavritTemplateType(const QString& type) {
    return type == TQKavritTemplateDocumentType_OLD || type == TQKavritTemplateDocumentType ||
           type == TQKavritZippedTemplateDocumentType;
}

QString TQDocumentTypeForPath(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    static const std::pair<const char*, const QString*> kTypes[] = {
        {"kavrit", &TQKavritZippedDocumentDocumentType},
        {"kavtem", &TQKavritZippedTemplateDocumentType},
        {"kavr", &TQKavritDocumentDocumentType_OLD},
        {"ktem", &TQKavritTemplateDocumentType_OLD},
        {"opml", &kKavritOPMLFile},
        {"doc", &kMicrosoftWordUTI},
        {"docx", &kWordXUTI},
        {"txt", &kTQPlainTextType},
        {"rtf", &kTQRTFType},
        {"rtfd", &kTQRTFDType},
        {"html", &kTQHTMLType},
        {"htm", &kTQHTMLType},
    };
    for (const auto& [name, type] : kTypes)
        if (extension == QLatin1String(name)) return *type;
    return {};
}

QString TQAnalyticsDocumentType(const QString& type) {
    if (type == kTQPlainTextType) return QStringLiteral("plain");
    if (type == kKavritOPMLFile) return QStringLiteral("opml");
    if (type == kMicrosoftWordUTI || type == kWordXUTI) return QStringLiteral("doc");
    if (type == kTQRTFType || type == kTQRTFDType) return QStringLiteral("rtf");
    return QStringLiteral("kavrit");
}

QString kavritDocumentErrorCodeStringForCode(std::int64_t code) {
    static const char* const kTexts[] = {
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "Undefined error"),
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "Missing text model dictionary"),
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "RTF Parse error"),
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "Unable to convert MSWord binary format"),
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "Converted file is empty"),
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "iCloud does not appear to be configured."),
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "Bad zip file"),
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "Unable to open default template"),
        QT_TRANSLATE_NOOP("kavrit::WindowTr", "Unable to zip document package"),
    };
    if (code < 0 || code > 8) return {};
    return WindowTr::tr(kTexts[code]);
}

Error kavritDocumentErrorWithCode(std::int64_t code) {
    return Error(kTQKavritDocumentErrorDomain, code, kavritDocumentErrorCodeStringForCode(code));
}

Error kavritDocumentErrorWithCodeAndReason(std::int64_t code, const QString& reason) {
    return Error(kTQKavritDocumentErrorDomain, code, reason);
}

Error TQKavritPackageReadError(Error error) {
    if (!isZippedPackageReadFailure(error)) return error;
    return kavritDocumentErrorWithCodeAndReason(kTQKavritDocumentBadZipError, error.text());
}

Error TQUserCancelledErrorMake() {
    return Error(kTQCocoaErrorDomain, kTQUserCancelledError, QStringLiteral("The operation was cancelled."));
}

bool TQIsUserCancelledError(const Error& error) {
    return error.domain() == kTQCocoaErrorDomain && error.code() == kTQUserCancelledError;
}

}  // namespace kavrit
