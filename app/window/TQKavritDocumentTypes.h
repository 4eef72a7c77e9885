#pragma once
// The document types the window reads and writes, their extensions, the forms of the opener they
// name, and the document error domain with its codes 0-8 and texts.
//
// A type is an identifier string. A file's form is told by the opener (interchange/open), its
// content first: a type given with a file only stands in for the file's extension, so a package
// of either form opens under any of the four package identifiers. Stateless.

#include "model/fileformat/TQKavritDocumentOpening.h"

#include "platform/foundation/Exception.h"

#include <QString>

#include <cstdint>
#include <optional>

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
// The form a type names (the four package types their package forms, the legacy types the legacy
// form, the import types theirs); nothing for an empty or unknown type.
std::optional<TQKavritDocumentForm> TQDocumentFormForType(const QString& type);
// The type of a form: a package form the document or template type of its form, the legacy form
// the legacy document or template type, an import form its import type.
QString TQDocumentTypeForForm(TQKavritDocumentForm form, bool isTemplate);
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
// The error of the opener (interchange/open) as the document gives it: the user's cancel of the
// font matching as cancelled, a missing import template code 7, a Word binary document code 3, an
// RTF the parser refused code 2 with its reason, a zipped package that does not unzip within the
// read limits and the decode budget, whose main XML's data is damaged or that is no zip at all code
// 6 with the reason; any other reader's failure as the reader gave it, and a file that cannot be
// read or is of no known form as the opener words it (the file named).
Error TQKavritDocumentReadError(const Error& error, std::optional<TQKavritDocumentForm> form);
Error TQUserCancelledErrorMake();
bool TQIsUserCancelledError(const Error& error);

}  // namespace kavrit
