// The package branch of the opener: the program's own forms told by content and read.

#include "model/fileformat/TQKavritDocumentOpening.h"

#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "model/styles/TQDocumentSetup.h"

#include "base/archive/TQPrintInfo.h"

#include "platform/archives/TQTypedStreamUnarchiver.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kavrit {

namespace {

const QString kMainXML = QStringLiteral("main.xml");
const QString kMainXMLGz = QStringLiteral("main.xml.gz");

// The constant false lets callers report the reason and leave in one return statement. Failures
// reported here share the wrong-form code.
bool fail(Error* error, const QString& reason) {
    TQSetError(error, Error(kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentWrongFormError, reason));
    return false;
}

// The size is compared first, so data shorter than the signature is refused without reading past
// its end.
bool startsWith(const QByteArray& data, const char* magic, qsizetype length) {
    return data.size() >= length && std::equal(magic, magic + length, data.constData());
}

// Plain comparisons accept any char value, including negative ones from non-ASCII bytes, and do
// not depend on the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

// These are the four forms that openKavritPackage has a case for; a new package form has to be
// added in both places.
bool TQIsKavritPackageForm(TQKavritDocumentForm form) {
    return form == TQKavritDocumentForm::packageFolder || form == TQKavritDocumentForm::zippedPackage ||
           form == TQKavritDocumentForm::mainFile || form == TQKavritDocumentForm::legacyFile;
}

// Steps over a byte order mark, then over declarations, comments and doctypes until an element
// opens, and returns its name in lower case. An XML declaration and a comment followed by <Archive
// a="1"> give "archive". The result is empty when something other than markup comes first or the
// head ends too early.
QByteArray TQMarkupRootName(const QByteArray& head) {
    qsizetype i = startsWith(head, "\xEF\xBB\xBF", 3) ? 3 : 0;
    const qsizetype n = head.size();
    while (true) {
        while (i < n && isSpace(head[i])) ++i;
        if (i >= n || head[i] != '<') return {};
        // Nine characters are enough for the longest prefix tested, "<!doctype".
        const QByteArray rest = head.mid(i, 9).toLower();
        const char* close = nullptr;
        if (rest.startsWith("<?"))
            close = "?>";
        else if (rest.startsWith("<!--"))
            close = "-->";
        else if (rest.startsWith("<!doctype")) {
            qsizetype j = i + 9;
            while (j < n && isSpace(head[j])) ++j;
            // An HTML doctype settles the answer without looking for the element. The character
            // after "html" must not be a letter or digit, so a doctype named "htmlx" is stepped
            // over like other doctypes.
            if (head.mid(j, 4).toLower() == "html" && (j + 4 >= n || !std::isalnum(std::uint8_t(head[j + 4]))))
                return QByteArrayLiteral("!doctype html");
            close = ">";
        }
        if (!close) break;
        const qsizetype end = head.indexOf(close, i + 2);
        // A construct that is not closed within the head hides what follows, so no name is given.
        if (end < 0) return {};
        i = end + qsizetype(std::strlen(close));
    }
    // The name starts after the angle bracket and ends at a space, ">" or "/", so <archive/> also
    // gives "archive".
    qsizetype end = ++i;
    while (end < n && !isSpace(head[end]) && head[end] != '>' && head[end] != '/') ++end;
    return head.mid(i, end - i).toLower();
}

// The binary signatures are tested before the text is parsed as markup. Gzip data counts as a main
// file without being unpacked, so its content is first checked when it is read. An opening longer
// than 4096 bytes before the root element leaves the form unknown.
std::optional<TQKavritDocumentForm> kavritDocumentFormOfData(const QByteArray& head) {
    if (startsWith(head, "PK\x03\x04", 4)) return TQKavritDocumentForm::zippedPackage;
    if (startsWith(head, "\x1f\x8b", 2)) return TQKavritDocumentForm::mainFile;
    if (TQTypedStreamUnarchiver::isTypedStream(head)) return TQKavritDocumentForm::legacyFile;
    if (TQMarkupRootName(head.left(4096)) == "archive") return TQKavritDocumentForm::mainFile;
    return std::nullopt;
}

bool takeOpenedDocumentDictionary(Ref<Dictionary> dictionary, TQOpenedDocument* document, Error* error) {
    Ref<TQTextModel> model = TQTextModelCast(dictionary->rawObjectForKey(kDocumentDictTextModelKey));
    // Leaving before anything is assigned keeps the document's dictionary, model and paper size as
    // they were.
    if (!model) return fail(error, QStringLiteral("no text model"));
    // The setup's paper, the print settings' when the setup had none (a converted document has no
    // print settings).
    const auto* setup =
        objectCast<const TQKavritDocumentSetup>(dictionary->rawObjectForKey(kDocumentDictDocumentSetupKey));
    const auto* print = objectCast<const TQPrintInfo>(dictionary->rawObjectForKey(kDocumentDictPrintInfoKey));
    // A synthesized setup size is still used when there are no print settings. With neither object
    // present, the paper size keeps the value it had.
    if (setup && !(setup->paperSizeWasSynthesized() && print))
        document->paperSize = setup->paperSize();
    else if (print)
        document->paperSize = print->paperSize();
    document->dictionary = std::move(dictionary);
    document->textModel = std::move(model);
    return true;
}

bool openKavritPackage(Ref<FileWrapper> wrapper, TQKavritDocumentForm form, const TQPackageReadOptions& options,
                       TQOpenedDocument* document, Error* error) {
    // The form is recorded before the checks, so it is set even when opening fails.
    document->form = form;
    Error readError;
    switch (form) {
    case TQKavritDocumentForm::packageFolder:
        if (!wrapper->isDirectory()) return fail(error, QStringLiteral("not a package folder"));
        if (!wrapper->fileWrapperNamed(kMainXML) && !wrapper->fileWrapperNamed(kMainXMLGz))
            return fail(error, QStringLiteral("not a document package (no main.xml)"));
        break;
    case TQKavritDocumentForm::zippedPackage:
        // The reader unzips it, expanding its main XML only as it parses it.
        if (!isZippedPackageFileWrapper(*wrapper)) return fail(error, QStringLiteral("not a zipped package"));
        break;
    case TQKavritDocumentForm::mainFile: {
        if (!wrapper->isRegularFile()) return fail(error, QStringLiteral("not a document's main file"));
        const QByteArray& data = wrapper->regularFileContents();
        const QString name = startsWith(data, "\x1f\x8b", 2) ? kMainXMLGz : kMainXML;
        // A lone main file is wrapped as a folder with one file, so the package reader can treat
        // it like any other package. The gzip signature picks the name, since the file's own name
        // may say nothing about compression.
        wrapper = FileWrapper::directoryWithFileWrappers({{name, FileWrapper::regularFileWithContents(data, name)}});
        break;
    }
    case TQKavritDocumentForm::legacyFile: {
        if (!wrapper->isRegularFile()) return fail(error, QStringLiteral("not an older single-file document"));
        // An older document is converted in two steps, to a dictionary and then to a package in
        // memory. That package is read below like the others, so the selection, paper size and
        // default handling are the same for all forms.
        const Ref<Dictionary> old = documentDictionaryWithOldData(wrapper->regularFileContents(), &readError);
        if (!old) {
            TQSetError(error, readError);
            return false;
        }
        wrapper = TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*old, &readError);
        if (!wrapper) {
            TQSetError(error, readError);
            return false;
        }
        break;
    }
    default: return fail(error, QStringLiteral("not a Kavrit document"));
    }
    // The caller's options are copied so that the style environment and version delta land in the
    // document; output pointers the caller had set there are not used.
    TQPackageReadOptions read = options;
    read.styleEnvironment = &document->styleEnvironment;
    read.formatVersionDelta = &document->formatVersionDelta;
    const Ref<Dictionary> dictionary = documentDictionaryFromPackageFileWrapper(std::move(wrapper), read, &readError);
    if (!dictionary) {
        TQSetError(error, readError);
        return false;
    }
    return takeOpenedDocumentDictionary(dictionary, document, error);
}

}  // namespace kavrit
