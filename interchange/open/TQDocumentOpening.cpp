// The one opener: a file's form told by content, then by extension, and read by its reader.

#include "interchange/open/TQDocumentOpening.h"
#include "interchange/open/TQDocumentImport.h"

#include "interchange/opml/TQOPMLImport.h"

#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include "base/archive/TQXMLUnarchiver.h"
#include "base/zip/TQZipAccessor.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/FreedHeap.h"
#include "platform/foundation/ReadLimits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kavrit {

namespace {

using Form = TQKavritDocumentForm;

// What the content alone tells of a file.
struct Content {
    // When this is set the two flags below are not consulted, and neither the extension nor the
    // declared form can overrule it.
    std::optional<Form> form;
    // No form, but text.
    bool text = false;
    // No form, but a zip archive of neither package's entries (or whose entries cannot be listed).
    bool zip = false;
};

// The size is tested first, so that data shorter than the magic is not read past its end.
bool startsWith(const QByteArray& data, const char* magic, qsizetype length) {
    return data.size() >= length && std::equal(magic, magic + length, data.constData());
}

// No NUL bytes and no control characters but tab, line ends, form feed, escape and the old end of
// file; or UTF-16 with its mark.
bool looksLikeText(const QByteArray& head) {
    // The mark has to be tested before the byte check: in UTF-16 a plain letter such as A is the
    // bytes 41 and 00, and the NUL would rule the file out.
    if (startsWith(head, "\xFF\xFE", 2) || startsWith(head, "\xFE\xFF", 2)) return true;
    // Bytes from 0x80 up pass, so UTF-8 and the older 8-bit encodings count as text. An empty head
    // holds no offending byte and counts as text too.
    return std::none_of(head.cbegin(), head.cend(), [](char c) {
        // The cast matters where char is signed: a byte such as 0xE9 would be negative there and
        // fall below 0x20.
        const auto b = std::uint8_t(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r' && b != 0x1A && b != 0x1B;
    });
}

Content contentOfFolder(const QString& path) {
    // The main file is looked for before TXT.rtf, so a folder holding both is a package. A folder
    // with neither gives an empty Content, and its name decides.
    const QDir folder(path);
    for (const char* name : {"main.xml", "main.xml.gz"})
        if (QFileInfo(folder.filePath(QLatin1String(name))).isFile()) return {Form::packageFolder};
    if (QFileInfo(folder.filePath(QStringLiteral("TXT.rtf"))).isFile()) return {Form::rtfd};
    return {};
}

Content contentOfFile(const QString& path, QFile& file) {
    // The tests on head see no more than the first 64 KiB, so a control character further on does
    // not keep a file from counting as text.
    const QByteArray head = file.read(64 * 1024);
    if (std::optional<Form> own = kavritDocumentFormOfData(head)) {
        // Only the zipped form needs a closer look, since a DOCX file is a zip archive as well.
        // The other forms are settled by their first bytes.
        if (*own != Form::zippedPackage) return {own};
        // A zipped package holds its main file; a DOCX package its content types, relationships
        // and main part.
        const auto names = TQZipAccessor::extractFileListFromArchive(path, nullptr).value_or(QStringList());
        // One entry of the list is enough. A DOCX package that has lost its main part but still
        // holds [Content_Types].xml therefore goes to the DOCX reader, which can say what is wrong
        // with it.
        const auto holds = [&](std::initializer_list<const char*> entries) {
            return std::any_of(entries.begin(), entries.end(),
                               [&](const char* entry) { return names.contains(QLatin1String(entry)); });
        };
        if (holds({"main.xml", "main.xml.gz"})) return {Form::zippedPackage};
        if (holds({"[Content_Types].xml", "_rels/.rels", "word/document.xml"})) return {Form::docx};
        // An archive whose entries cannot be listed ends here too, because its list of names is
        // empty.
        return {std::nullopt, false, true};
    }
    if (startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return {Form::wordBinary};
    // White space before the opening brace is tolerated within the first 1024 bytes, as is a UTF-8
    // mark in front of it. Since the name plays no part, a .doc file that holds RTF is read as
    // RTF.
    const QByteArray start = head.left(1024).trimmed();
    if (start.startsWith("{\\rtf") || start.startsWith("\xEF\xBB\xBF{\\rtf")) return {Form::rtf};
    const QByteArray root = TQMarkupRootName(head);
    if (root == "opml") return {Form::opml};
    if (root == "html" || root == "!doctype html") return {Form::html};
    // Text is reported as a flag and not as the plain text form, so that a file's name can still
    // claim it for another reader in secondForm.
    return {std::nullopt, looksLikeText(head)};
}

// Builds the one shape of error the opener gives. The text reads "path: reason", for example
// "a.rtf: no such file or folder", while the user information keeps the bare reason and, where a
// reader failed, its domain and code.
Error openingError(const QString& path, std::int64_t code, const QString& reason, const Error& reader = {}) {
    Dictionary info;
    // The reader's information is copied first and the opener's keys are set on top, so the
    // opener's win if both use the same key.
    if (reader.userInfo()) info = *reader.userInfo();
    info.setObjectForKey(String::with(reason), kTQOpeningReasonKey);
    // The reader keys are written only for a real reader error. TQOpeningReaderError takes a
    // missing domain as the sign that no reader was involved.
    if (reader.isSet()) {
        info.setObjectForKey(String::with(reader.domain()), kTQOpeningReaderDomainKey);
        info.setObjectForKey(Number::withInt(reader.code()), kTQOpeningReaderCodeKey);
    }
    return Error(kTQKavritDocumentOpeningErrorDomain, code, QStringLiteral("%1: %2").arg(path, reason),
                 makeRef<Dictionary>(std::move(info)));
}

bool fail(Error* error, Error e) {
    TQSetError(error, std::move(e));
    return false;
}

// The reader's failure as the opening's.
bool readerFailed(Error* error, const QString& path, const Error& reader) {
    // Only the missing template and the cancellation get an opening code of their own. The other
    // failures stay kTQOpeningReaderError, and the reader's code can still be had from the user
    // information.
    std::int64_t code = kTQOpeningReaderError;
    if (reader.domain() == kTQDocumentImportErrorDomain) {
        if (reader.code() == kTQImportNoTemplateError) code = kTQOpeningNoImportTemplateError;
        if (reader.code() == kTQImportCancelledError) code = kTQOpeningCancelledError;
    }
    return fail(error, openingError(path, code, reader.text(), reader));
}

bool holdsMainText(const QStringList& names) {
    return names.contains(QStringLiteral("main.xml")) || names.contains(QStringLiteral("main.xml.gz"));
}

// Why one of the program's own forms did not read, in the words of a person who can act on it;
// the reader's own words stay in the error's user information.
QString packageFailureReason(const QString& path, Form form, const Error& reader) {
    // The errors that name their own cause are tested first. Only after them is the file looked at
    // again, because by then the error no longer tells enough.
    if (reader.domain() == TQXMLUnarchiverErrorDomain && reader.code() == TQXMLUnarchiver::kIncompatibleFormatVersion)
        return QStringLiteral("made by a newer version of Kavrit; open it with that version");
    if (reader.domain() == kTQKavritDocumentArchiveErrorDomain && reader.code() == kTQKavritDocumentWrongFormError)
        return QStringLiteral("not a Kavrit document");
    // Refused before it is read whole: what it would expand to passes a document's bounds.
    if ((reader.domain() == FileWrapper::kErrorDomain && reader.code() == FileWrapper::kFileReadTooLargeError) ||
        (isZippedPackageReadFailure(reader) && reader.text().contains(QLatin1String("more than a document may hold"))))
        return QStringLiteral("too large: it expands to more than a document may hold");
    switch (form) {
    case Form::zippedPackage: {
        // The archive is listed again to tell three cases apart: no list at all, a list without
        // the main text, and a list with it. The last falls through to the general sentence at the
        // end.
        const std::optional<QStringList> names = TQZipAccessor::extractFileListFromArchive(path, nullptr);
        if (!names) return QStringLiteral("the file is damaged: its zipped package cannot be unpacked");
        if (!holdsMainText(*names))
            return QStringLiteral("the file is damaged: the zipped package lacks its main text");
        break;
    }
    case Form::legacyFile: {
        QFile file(path);
        // The form may have come from the extension alone, so the file's start is checked again.
        // Words saved as "letter.kavr" are then called no Kavrit document, and not a damaged one.
        const bool typedStream =
            file.open(QIODevice::ReadOnly) && kavritDocumentFormOfData(file.read(64)) == Form::legacyFile;
        if (!typedStream) return QStringLiteral("not a Kavrit document");
        return QStringLiteral("the file is damaged: the older document cannot be read");
    }
    default: break;
    }
    // Reached by a package folder, and by a zipped package whose main text is present but did not
    // read.
    return QStringLiteral("the file is damaged: its main text cannot be read");
}

// Why a file of no known form is none (text always is plain text).
QString unknownReason(bool folder) {
    return folder ? QStringLiteral("a folder that holds no document (neither a package's main.xml nor TXT.rtf)")
                  : QStringLiteral("not a document Kavrit reads (neither a Kavrit document, RTF, DOCX, OPML, HTML "
                                   "nor text)");
}

// What the extension (or the declared form) names a file whose content tells no form.
std::optional<Form> secondForm(std::optional<Form> named, bool folder, bool text, bool zip) {
    // A zip archive goes to a reader even when its name says otherwise: "notes.txt" that is a zip
    // of unknown entries is tried as a package, whose failure gives a better reason than an
    // unknown form.
    if (zip) return named == Form::docx ? Form::docx : Form::zippedPackage;
    if (folder) {
        // A folder can be only one of two forms. A folder named as a zipped package is taken as a
        // package folder, and one named "x.docx" gets no form at all.
        if (named == Form::rtfd) return Form::rtfd;
        if (named && TQIsKavritPackageForm(*named)) return Form::packageFolder;
        return std::nullopt;
    }
    // Words in a file named as a Kavrit document are no document: their reader says so.
    if (named) return *named;
    // Text with no telling name, such as "README", is plain text. Anything else without a name in
    // the table has no form.
    if (text) return Form::plainText;
    return std::nullopt;
}

// An empty result stands for an empty file as well as for a failure, so the caller has to test the
// error and not the data.
QByteArray readWhole(const QString& path, Error* error) {
    Error readError;
    std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(path, kMaxReadFileSize, &readError);
    if (!data) {
        TQSetError(error, openingError(path, kTQOpeningUnreadableError, readError.text(), readError));
        return {};
    }
    return std::move(*data);
}

bool import(const QString& path, Form form, const TQDocumentOpenOptions& options, TQOpenedDocument* document,
            Error* error) {
    // The import keeps a reference to the options, which therefore have to outlive it.
    TQDocumentImport import{options};
    Error readError;
    bool read = false;
    if (form == Form::docx) {
        QFile file(path);
        // The form may rest on the name alone, so the zip signature is checked before the template
        // is loaded. Text saved as "letter.docx" is refused here with a plain reason.
        if (!file.open(QIODevice::ReadOnly) || file.read(4) != QByteArrayLiteral("PK\x03\x04"))
            return fail(error, openingError(path, kTQOpeningReaderError,
                                            QStringLiteral("not a DOCX document (a DOCX document is a zip package)")));
        read = readFromDOCX(import, path, &readError);
    } else {
        // An RTFD package's text is its TXT.rtf.
        const QString file = form == Form::rtfd ? QDir(path).filePath(QStringLiteral("TXT.rtf")) : path;
        // The name alone can make a folder RTFD, so its text file may be missing.
        if (form == Form::rtfd && !QFileInfo(file).isFile())
            return fail(error,
                        openingError(path, kTQOpeningReaderError, QStringLiteral("an RTFD package without TXT.rtf")));
        // The size is taken from the file system, so that an outline past the bound is refused
        // before any of it is loaded.
        if (form == Form::opml)
            if (const Error tooLarge = TQOPMLFileSizeError(QFileInfo(file).size()); tooLarge.isSet())
                return readerFailed(error, path, tooLarge);
        // Kept apart from readError because the error from readWhole is already worded as the
        // opener's, with the path in it, and must not be wrapped a second time.
        Error fileError;
        const QByteArray data = readWhole(file, &fileError);
        if (fileError.isSet()) return fail(error, fileError);
        switch (form) {
        case Form::rtf:
        case Form::rtfd: read = loadRTFDataRepresentation(import, data, &readError); break;
        case Form::opml: read = loadOPMLDataRepresentation(import, data, &readError); break;
        case Form::html: read = loadHTMLDataRepresentation(import, data, &readError); break;
        // Plain text is the one form left for this branch: DOCX was handled above, and
        // openKavritDocument turns Word binaries and the program's own forms away before calling.
        default: read = loadPlainTextFileDataRepresentation(import, data, &readError); break;
        }
    }
    if (!read) return readerFailed(error, path, readError);
    // The environment belongs to the styles of the dictionary handed over next, so the two have to
    // come from the same import.
    document->styleEnvironment = import.environment;
    if (!takeOpenedDocumentDictionary(import.dictionary, document, &readError))
        return readerFailed(error, path, readError);
    return true;
}

QString programFolder() {
    // Qt can tell the program's folder only while an application object exists. Without one, the
    // link to the running program in /proc is resolved instead, which works on Linux.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

}  // namespace

// Undoes openingError: from the user information it rebuilds an error with the reader's own domain
// and code. An error from another domain, or one in which no reader took part, comes back
// unchanged.
Error TQOpeningReaderError(const Error& error) {
    const Dictionary* info = error.userInfo().get();
    const auto* domain = info ? info->valueForKey<String>(kTQOpeningReaderDomainKey) : nullptr;
    if (error.domain() != kTQKavritDocumentOpeningErrorDomain || !domain) return error;
    const auto* code = info->valueForKey<Number>(kTQOpeningReaderCodeKey);
    const auto* reason = info->valueForKey<String>(kTQOpeningReasonKey);
    // The text is the stored reason. For an import that is the reader's own wording, but for a
    // package it is the sentence chosen by packageFailureReason.
    return Error(domain->string(), code ? code->intValue() : 0, reason ? reason->string() : error.text(),
                 error.userInfo());
}

std::span<const TQOpenableExtension> TQOpenableExtensions() {
    using Kind = TQOpenableFileKind;
    // The table is static, so the span given out stays valid. Extensions are written in lower case
    // and without the dot, because the lookup lowers the file's suffix before comparing. Form and
    // kind are separate: kavrit and kavtem share a form and differ only in being a document or a
    // template.
    static const TQOpenableExtension kExtensions[] = {
        {"kavrit", Form::zippedPackage, Kind::document},
        {"kavr", Form::legacyFile, Kind::document},
        {"kavtem", Form::zippedPackage, Kind::documentTemplate},
        {"ktem", Form::legacyFile, Kind::documentTemplate},
        {"rtf", Form::rtf, Kind::rtf},
        {"rtfd", Form::rtfd, Kind::rtf},
        {"docx", Form::docx, Kind::word},
        {"doc", Form::wordBinary, Kind::word},
        {"opml", Form::opml, Kind::opml},
        {"html", Form::html, Kind::html},
        {"htm", Form::html, Kind::html},
        {"txt", Form::plainText, Kind::plainText},
        {"text", Form::plainText, Kind::plainText},
    };
    return kExtensions;
}

namespace {

const TQOpenableExtension* openableExtensionOf(const QString& path) {
    // Only what follows the last dot counts: "a.b.RTF" gives "rtf", and a name without a dot gives
    // an empty suffix that matches no entry.
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const TQOpenableExtension& openable : TQOpenableExtensions())
        if (extension == QLatin1String(openable.extension)) return &openable;
    return nullptr;
}

}  // namespace

std::optional<TQKavritDocumentForm> TQDocumentFormForExtension(const QString& path) {
    const TQOpenableExtension* openable = openableExtensionOf(path);
    return openable ? std::optional(openable->form) : std::nullopt;
}

bool TQIsTemplateExtension(const QString& path) {
    const TQOpenableExtension* openable = openableExtensionOf(path);
    return openable && openable->kind == TQOpenableFileKind::documentTemplate;
}

// Settles the form in three steps: the content, then the declared form, then the extension. Null
// comes back with the error set when the file cannot be looked at or when no step gives a form.
std::optional<TQKavritDocumentForm> documentFormOfFile(const QString& path,
                                                       std::optional<TQKavritDocumentForm> declared, Error* error) {
    const QFileInfo info(path);
    if (!info.exists()) {
        TQSetError(error, openingError(path, kTQOpeningUnreadableError, QStringLiteral("no such file or folder")));
        return std::nullopt;
    }
    const bool folder = info.isDir();
    Content content;
    if (folder) {
        content = contentOfFolder(path);
    } else {
        QFile file(path);
        // The entry exists but may be neither a file nor a folder, such as a socket. The type is
        // tested first, so that such a thing is not opened.
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            TQSetError(error, openingError(path, kTQOpeningUnreadableError,
                                           info.isFile() ? file.errorString()
                                                         : QStringLiteral("neither a file nor a folder")));
            return std::nullopt;
        }
        content = contentOfFile(path, file);
    }
    // The content wins over the name, so RTF saved as "letter.docx" opens as RTF.
    if (content.form) return content.form;
    // A declared form takes the place of the extension; the two are not combined.
    const std::optional<Form> named = declared ? declared : TQDocumentFormForExtension(path);
    if (const std::optional<Form> form = secondForm(named, folder, content.text, content.zip)) return form;
    TQSetError(error, openingError(path, kTQOpeningUnknownFormError, unknownReason(folder)));
    return std::nullopt;
}

bool openKavritDocument(const QString& path, const TQDocumentOpenOptions& options, TQOpenedDocument* document,
                        Error* error) {
    *document = {};
    const std::optional<Form> form = documentFormOfFile(path, options.declaredForm, error);
    if (!form) return false;
    // Stored before anything is read, so that a caller can learn the form of a file that then
    // failed to open.
    document->form = *form;
    // The form is recognized so that the user gets this reason instead of the one for an unknown
    // form.
    if (*form == Form::wordBinary)
        return fail(error,
                    openingError(path, kTQOpeningNoReaderError,
                                 QStringLiteral("a Word binary document (only Word files that hold RTF are read)")));
    // The forms part here: foreign ones are converted through the import template, and the
    // program's own are read directly below.
    if (!TQIsKavritPackageForm(*form)) {
        const bool imported = import(path, *form, options, document, error);
        // The pages the import freed (the converted model, its package and the parsers) go back, so
        // that the layout grows from what the document holds; a package read frees too little to
        // pay for the walk.
        releaseFreedHeapPages();
        return imported;
    }

    // When a form is declared, the caller also says whether it is a template, and the extension is
    // not asked. It is settled before the read because the options below depend on it.
    document->isTemplate = options.declaredForm ? options.declaredTemplate : TQIsTemplateExtension(path);
    Error readError;
    Ref<FileWrapper> wrapper = FileWrapper::readFromPath(path, &readError);
    if (!wrapper) return fail(error, openingError(path, kTQOpeningUnreadableError, readError.text(), readError));
    // The Ref is held in a local because the options carry only a bare pointer to the language.
    const Ref<TQTextLanguage> language = TQImportDefaultLanguage();
    const TQPackageReadOptions read{.styleSetResolver = options.styleSetResolver,
                                    .matchingMethod = options.matchingMethod,
                                    .applyDefaults = document->isTemplate,
                                    .defaultLanguage = language.get(),
                                    .defaultNominalZoomPercent = options.defaultNominalZoomPercent,
                                    .defaultSpreadMode = options.defaultSpreadMode};
    // Kept aside because the document is cleared after a failed read, which may have left it
    // partly filled. Form and template flag are then put back, so the caller gets those two and
    // nothing half read.
    const bool isTemplate = document->isTemplate;
    if (openKavritPackage(std::move(wrapper), *form, read, document, &readError)) return true;
    *document = {};
    document->form = *form;
    document->isTemplate = isTemplate;
    // The reason is worked out from the file as well as from the error, so path and form go in
    // with it.
    return fail(error,
                openingError(path, kTQOpeningReaderError, packageFailureReason(path, *form, readError), readError));
}

QString TQFactoryTemplatesFolder() {
    // The folders are tried in order: beside the program, in the installed share folder, then in
    // the build tree where that is compiled in. The first that exists wins.
    const QString program = programFolder();
    const QString beside = program + QStringLiteral("/factory_templates");
    if (QFileInfo(beside).isDir()) return QDir::cleanPath(beside);
    // With the program in /usr/bin this gives /usr/share/kavrit/factory_templates.
    const QString installed = QDir::cleanPath(program + QStringLiteral("/../share/kavrit/factory_templates"));
    if (QFileInfo(installed).isDir()) return installed;
#ifdef KAVRIT_BUILD_FACTORY_TEMPLATES
    // A program of the build tree: the templates the build writes beside kavrit.
    if (QFileInfo(QStringLiteral(KAVRIT_BUILD_FACTORY_TEMPLATES)).isDir())
        return QStringLiteral(KAVRIT_BUILD_FACTORY_TEMPLATES);
#endif
    // With no folder found, the installed path is returned all the same. It need not exist, and
    // the error for a missing import template can then name the place where it was expected.
    return installed;
}

// Only joins the path. Whether the file is there is tested in
// loadDefaultTemplateDocumentDictionary.
QString TQFactoryImportTemplatePath() { return TQFactoryTemplatesFolder() + QStringLiteral("/default.kavtem"); }

}  // namespace kavrit
