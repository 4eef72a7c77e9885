// Opening a document for layout: packages in their three forms and legacy single files.

#include "model/fileformat/TQKavritDocumentOpening.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQStyleSetResolver.h"

#include "model/styles/TQDocumentSetup.h"

#include "base/archive/TQPrintInfo.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"

#include <QFileInfo>

namespace kavrit {

namespace {

// Documents made by the tools carry their style set; no global style sets are installed here.
class NoStyleSets final : public TQStyleSetResolver {
public:
    Ref<TQStyleSet> styleSetWithID(const QString&) const override { return nullptr; }
    Ref<TQStyleSet> defaultStyleSet() const override { return nullptr; }
};

bool fail(Error* error, const QString& path, const QString& reason) {
    TQSetError(error, Error(kTQKavritDocumentOpeningErrorDomain, 1, QStringLiteral("%1: %2").arg(path, reason)));
    return false;
}

bool startsWith(const QByteArray& data, const char* magic, qsizetype length) {
    return data.size() >= length && std::equal(magic, magic + length, data.constData());
}

}  // namespace

bool openKavritDocument(const QString& path, TQOpenedDocument* document, Error* error) {
    *document = {};
    Error readError;
    Ref<FileWrapper> wrapper = FileWrapper::readFromPath(path, &readError);
    if (!wrapper) return fail(error, path, readError.text());

    Ref<Dictionary> dictionary;
    TQKavritDocumentForm form = TQKavritDocumentForm::packageFolder;
    if (wrapper->isRegularFile()) {
        const QByteArray& data = wrapper->regularFileContents();
        if (startsWith(data, "PK\x03\x04", 4)) {
            // The reader unzips it, expanding its main XML only as it parses it.
            form = TQKavritDocumentForm::zippedPackage;
        } else if (startsWith(data, "\x1f\x8b", 2) || startsWith(data, "<", 1) ||
                   startsWith(data, "\xEF\xBB\xBF<", 4)) {
            // The main file of a package on its own.
            form = TQKavritDocumentForm::mainFile;
            const QString name =
                startsWith(data, "\x1f\x8b", 2) ? QStringLiteral("main.xml.gz") : QStringLiteral("main.xml");
            wrapper =
                FileWrapper::directoryWithFileWrappers({{name, FileWrapper::regularFileWithContents(data, name)}});
        } else {
            form = TQKavritDocumentForm::legacyFile;
            dictionary = documentDictionaryWithOldData(data, &readError);
            if (!dictionary) return fail(error, path, readError.text());
        }
    }
    if (!dictionary) {
        if (!wrapper || (!wrapper->isDirectory() && form != TQKavritDocumentForm::zippedPackage))
            return fail(error, path, QStringLiteral("not a document package"));
        const NoStyleSets resolver;
        dictionary = documentDictionaryFromPackageFileWrapper(wrapper, nullptr, nullptr, &resolver, 2, false, nullptr,
                                                              0, nullptr, &readError);
        if (!dictionary) return fail(error, path, readError.text());
    }
    Ref<TQTextModel> model = TQTextModelCast(dictionary->rawObjectForKey(kDocumentDictTextModelKey));
    if (!model) return fail(error, path, QStringLiteral("no text model"));
    document->dictionary = dictionary;
    document->textModel = model;
    document->form = form;
    // The setup's paper, the print settings' when the setup had none (a converted document has no
    // print settings).
    const auto* setup =
        objectCast<const TQKavritDocumentSetup>(dictionary->rawObjectForKey(kDocumentDictDocumentSetupKey));
    const auto* print = objectCast<const TQPrintInfo>(dictionary->rawObjectForKey(kDocumentDictPrintInfoKey));
    if (setup && !(setup->paperSizeWasSynthesized() && print))
        document->paperSize = setup->paperSize();
    else if (print)
        document->paperSize = print->paperSize();
    return true;
}

}  // namespace kavrit
