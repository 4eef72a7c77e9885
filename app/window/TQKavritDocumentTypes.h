#pragma once
// The document types the window reads and writes, their extensions, and the document error domain
// with its codes 0-8 and texts.
//
// A type is an identifier string. Reading decides between a package folder and a zipped package
// by looking at the file, never at the identifier; the identifier of a file comes from its
// extension (documentTypeForPath). Stateless.

#include "platform/foundation/Exception.h"

#include <QString>

#include <cstdint>

namespace kavrit {

inline const QString TQKavritZippedDocumentDocumentType = QStringLiteral("com.wuntar.kavrit.zpackage.document");
inline const QString TQKavritZippedTemplateDocumentType = QStringLiteral("com.wuntar.kavrit.zpackage.template");
inline const QString TQKavritDocumentDocumentType = QStringLiteral("com.wuntar.kavrit.package.document");
inline const QString TQKavritTemplateDocumentType = QStringLiteral("com.wuntar.kavrit.package.template");
inline const QString TQKavritDocumentDocumentType_OLD = QStringLiteral("com.wuntar.kavrit.binary.document");
inline const QString TQKavritTemplateDocumentType_OLD = QStringLiteral("com.wuntar.kavrit.binary.template");
inline const QString kKavritOPMLFile = QStringLiteral("com.wuntar.opml");
inline const QString kMicrosoftWordUTI = QStringLiteral("com.microsoft.word.doc");
inline const QString kWordXUTI = QStringLiteral("org.openxmlformats.wordprocessingml.document");
inline const QString kTQPlainTextType = QStringLiteral("public.plain-text");
inline const QString kTQRTFType = QStringLiteral("public.rtf");
inline const QString kTQRTFDType = QStringLiteral("com.apple.rtfd");
inline const QString kTQHTMLType = QStringLiteral("public.html");

inline const QString TQKavritDocumentExtension = QStringLiteral("kavrit");
inline const QString TQKavritTemplateExtension = QStringLiteral("kavtem");
inline const QString TQKavritOldDocumentExtension = QStringLiteral("kavr");
inline const QString TQKavritOldTemplateExtension = QStringLiteral("ktem");

// One of the four package types (either form).
bool TQIsKavritPackageType(const QString& type);
// A package or legacy template.
bool TQIsKavritTemplateType(const QString& type);
// The type of a file by its extension (case-insensitive): the zipped types for "kavrit" and
// "kavtem" (the form is decided by reading), the legacy ones for "kavr" and "ktem", the import
// types for "opml", "doc", "docx", "txt", "rtf", "rtfd", "html"/"htm"; empty for any other.
QString TQDocumentTypeForPath(const QString& path);
// The short name usage analytics give the type a document was read as: "plain", "opml", "doc",
// "rtf", else "kavrit".
QString TQAnalyticsDocumentType(const QString& type);

// ---- Errors
inline const QString kTQKavritDocumentErrorDomain = QStringLiteral("TQKavritDocumentErrorDomain");
enum TQKavritDocumentErrorCode : std::int64_t {
    kTQKavritDocumentUndefinedError = 0,
    kTQKavritDocumentMissingTextModelError = 1,
    kTQKavritDocumentRTFParseError = 2,
    kTQKavritDocumentConversionError = 3,
    kTQKavritDocumentConvertedFileEmptyError = 4,
    kTQKavritDocumentCloudError = 5,
    kTQKavritDocumentBadZipError = 6,
    kTQKavritDocumentNoDefaultTemplateError = 7,
    kTQKavritDocumentZipError = 8,
};
// The user cancelled: the caller shows no alert (the platform's code 3072).
inline const QString kTQCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");
inline constexpr std::int64_t kTQUserCancelledError = 3072;

// The text of a code; empty above 8.
QString kavritDocumentErrorCodeStringForCode(std::int64_t code);
// An error of the domain with the code's text.
Error kavritDocumentErrorWithCode(std::int64_t code);
// An error of the domain whose text is the failure's reason (bad zip, zipping).
Error kavritDocumentErrorWithCodeAndReason(std::int64_t code, const QString& reason);
// The error of reading a package as the document gives it: a zipped package that does not unzip
// within the read limits and the decode budget, or whose main XML's data is damaged, is a bad zip
// with the reader's reason; any other error as it is.
Error TQKavritPackageReadError(Error error);
Error TQUserCancelledErrorMake();
bool TQIsUserCancelledError(const Error& error);

}  // namespace kavrit
