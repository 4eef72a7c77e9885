/*
 * Maps document type identifiers to the opener's forms and back through one table, and turns
 * failures into errors with a code and a text. Both lookups read the same rows, so a type without
 * a row is unknown in either direction. Errors from opening a file go through
 * TQKavritDocumentReadError, which looks at the opener's code first and, for a reader's failure,
 * at the error wrapped inside. The functions keep no state between calls and can be called in any
 * order.
 */
#include "app/window/TQKavritDocumentTypes.h"
#include "app/window/WindowTr.h"

#include "interchange/open/TQDocumentImport.h"
#include "interchange/open/TQDocumentOpening.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

namespace kavrit {

// The legacy types are left out here, while TQIsKavritTemplateType accepts the legacy template, so
// a template type is not always a package type.
bool TQIsKavritPackageType(const QString& type) {
    return type == TQKavritZippedDocumentDocumentType || type == TQKavritZippedTemplateDocumentType ||
           type == TQKavritDocumentDocumentType || type == TQKavritTemplateDocumentType;
}

bool TQIsKavritTemplateType(const QString& type) {
    return type == TQKavritTemplateDocumentType_OLD || type == TQKavritTemplateDocumentType ||
           type == TQKavritZippedTemplateDocumentType;
}

namespace {

using Form = TQKavritDocumentForm;

// Each type with its form, the template types after the document types of their form.
struct TypeForm {
    // Points at the header's string instead of copying it, so building the table does not need the
    // strings to be constructed yet.
    const QString* type;
    Form form;
    bool isTemplate;
};
// Form::mainFile has no row, so a lookup by form has to replace it first.
const TypeForm kTypeForms[] = {
    {&TQKavritZippedDocumentDocumentType, Form::zippedPackage, false},
    {&TQKavritZippedTemplateDocumentType, Form::zippedPackage, true},
    {&TQKavritDocumentDocumentType, Form::packageFolder, false},
    {&TQKavritTemplateDocumentType, Form::packageFolder, true},
    {&TQKavritDocumentDocumentType_OLD, Form::legacyFile, false},
    {&TQKavritTemplateDocumentType_OLD, Form::legacyFile, true},
    {&kKavritOPMLFile, Form::opml, false},
    {&kMicrosoftWordUTI, Form::wordBinary, false},
    {&kWordXUTI, Form::docx, false},
    {&kTQPlainTextType, Form::plainText, false},
    {&kTQRTFType, Form::rtf, false},
    {&kTQRTFDType, Form::rtfd, false},
    {&kTQHTMLType, Form::html, false},
};

}  // namespace

std::optional<TQKavritDocumentForm> TQDocumentFormForType(const QString& type) {
    for (const TypeForm& row : kTypeForms)
        if (*row.type == type) return row.form;
    return std::nullopt;
}

QString TQDocumentTypeForForm(TQKavritDocumentForm form, bool isTemplate) {
    // A lone main file is a package of its own.
    if (form == Form::mainFile) form = Form::packageFolder;
    // Where this is false, isTemplate is ignored and the first row of the form wins. A mainFile
    // with isTemplate true is packageFolder by now, skips that form's document row and gives
    // TQKavritTemplateDocumentType.
    const bool packaged = TQIsKavritPackageForm(form);
    for (const TypeForm& row : kTypeForms)
        if (row.form == form && (!packaged || row.isTemplate == isTemplate)) return *row.type;
    return {};
}

QString TQAnalyticsDocumentType(const QString& type) {
    if (type == kTQPlainTextType) return QStringLiteral("plain");
    if (type == kKavritOPMLFile) return QStringLiteral("opml");
    if (type == kMicrosoftWordUTI || type == kWordXUTI) return QStringLiteral("doc");
    if (type == kTQRTFType || type == kTQRTFDType) return QStringLiteral("rtf");
    // HTML, an unknown identifier and an empty one end here too.
    return QStringLiteral("kavrit");
}

QString kavritDocumentErrorCodeStringForCode(std::int64_t code) {
    // The code is the index, so the texts must stay in the order of TQKavritDocumentErrorCode.
    // QT_TRANSLATE_NOOP only marks them for translation; the lookup happens at the return below.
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
    // The limit must grow with the table: 8 gives the last text, while 9 and -1 give an empty
    // string.
    if (code < 0 || code > 8) return {};
    return WindowTr::tr(kTexts[code]);
}

Error kavritDocumentErrorWithCode(std::int64_t code) {
    return Error(kTQKavritDocumentErrorDomain, code, kavritDocumentErrorCodeStringForCode(code));
}

Error kavritDocumentErrorWithCodeAndReason(std::int64_t code, const QString& reason) {
    return Error(kTQKavritDocumentErrorDomain, code, reason);
}

Error TQKavritDocumentReadError(const Error& error, std::optional<TQKavritDocumentForm> form) {
    // Only the opener's own domain is translated, so an error already in the document domain
    // passes through unchanged.
    if (error.domain() != kTQKavritDocumentOpeningErrorDomain) return error;
    switch (error.code()) {
    case kTQOpeningCancelledError: return TQUserCancelledErrorMake();
    case kTQOpeningNoImportTemplateError: return kavritDocumentErrorWithCode(kTQKavritDocumentNoDefaultTemplateError);
    case kTQOpeningNoReaderError: return kavritDocumentErrorWithCode(kTQKavritDocumentConversionError);
    default: break;
    }
    // The opener's reason, as the tools print it after the file's name; the alert names the file.
    const Dictionary* info = error.userInfo().get();
    // Both the dictionary and its reason entry may be absent; the error's own text then serves as
    // the reason.
    const auto* given = info ? info->valueForKey<String>(kTQOpeningReasonKey) : nullptr;
    const QString reason = given ? given->string() : error.text();
    // An opener failure without a reader behind it keeps its domain, code and user info; only the
    // text is replaced.
    if (error.code() != kTQOpeningReaderError) return Error(error.domain(), error.code(), reason, error.userInfo());
    const Error reader = TQOpeningReaderError(error);
    // A wrong-form error counts as a bad zip only for a file taken as a zipped package. With no
    // form given the comparison is false, and the reader's error goes on to the checks below.
    if (isZippedPackageReadFailure(reader) ||
        (form == Form::zippedPackage && reader.domain() == kTQKavritDocumentArchiveErrorDomain &&
         reader.code() == kTQKavritDocumentWrongFormError))
        return kavritDocumentErrorWithCodeAndReason(kTQKavritDocumentBadZipError, reason);
    if (reader.domain() == kTQDocumentImportErrorDomain && reader.code() == kTQImportRTFParseError)
        return kavritDocumentErrorWithCodeAndReason(kTQKavritDocumentRTFParseError,
                                                    reason.isEmpty() ? WindowTr::tr("Unknown") : reason);
    return Error(reader.domain(), reader.code(), reason, reader.userInfo());
}

Error TQUserCancelledErrorMake() {
    return Error(kTQCocoaErrorDomain, kTQUserCancelledError, QStringLiteral("The operation was cancelled."));
}

// The domain is compared as well, since another domain may use the same number for something else.
bool TQIsUserCancelledError(const Error& error) {
    return error.domain() == kTQCocoaErrorDomain && error.code() == kTQUserCancelledError;
}

}  // namespace kavrit
