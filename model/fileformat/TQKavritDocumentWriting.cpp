/*
 * Takes a document dictionary to a file in three steps: archive, zip unless the folder form is
 * asked for, write. writeKavritDocument does the archiving and hands over to writeKavritPackage,
 * which does the rest and can be entered directly with a ready package. When a read back is asked
 * for, the write is given a callback that opens the written copy, and its answer decides whether
 * the write succeeds. The document opened there stays in a local until the write has returned.
 */
#include "model/fileformat/TQKavritDocumentWriting.h"

#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/FileWrapper.h"

namespace kavrit {

bool writeKavritDocument(const Dictionary& documentDictionary, const QString& path,
                         TQKavritDocumentWriteOptions options, Error* error) {
    Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(documentDictionary, error);
    return package && writeKavritPackage(std::move(package), path, options, error);
}

bool writeKavritPackage(Ref<FileWrapper> package, const QString& path, TQKavritDocumentWriteOptions options,
                        Error* error) {
    // The folder form skips this block, so quickZip has no effect on it.
    if (!options.folder) {
        try {
            package = fileWrapperByZipping(*package,
                                           options.quickZip ? TQZipCompression::quickest : TQZipCompression::standard);
        } catch (const Exception& e) {
            TQSetError(error, Error(e.name(), 0, QStringLiteral("the package cannot be zipped: %1").arg(e.reason())));
            return false;
        }
    }
    // On this path readBackInto is not touched and keeps what it held.
    if (!options.readBack) return package->writeToPath(path, true, error);
    TQOpenedDocument opened;
    const auto readsBack = [&](const QString& written, Error* readError) {
        Error failure;
        Ref<FileWrapper> back = FileWrapper::readFromPath(written, &failure);
        // The form follows the same option that decided on zipping, so the reader is told what was
        // really written.
        const bool read = back && openKavritPackage(std::move(back),
                                                    options.folder ? TQKavritDocumentForm::packageFolder
                                                                   : TQKavritDocumentForm::zippedPackage,
                                                    {}, &opened, &failure);
        if (!read)
            TQSetError(readError,
                       Error(failure.domain(), failure.code(), QStringLiteral("%1: %2").arg(written, failure.text())));
        // The check's copy goes before the package is put in place, unless the caller keeps it.
        if (!options.readBackInto) opened = {};
        if (read) return true;
        // The error is read again below to build the final text, so a null one has to be ruled out
        // first.
        if (readError) {
            // Named as the package it was to be, not as the hidden copy that was read.
            QString reason = readError->text();
            reason.replace(written, path);
            *readError = Error(readError->domain(), readError->code(),
                               QStringLiteral("the written package does not read back: %1").arg(reason));
        }
        return false;
    };
    // The written bytes go before the copy is read back.
    if (!FileWrapper::writeToPathReleasing(std::move(package), path, true, error, readsBack)) return false;
    // Assigned only after a successful write; a failure has returned above and leaves the caller's
    // object alone.
    if (options.readBackInto) *options.readBackInto = std::move(opened);
    return true;
}

}  // namespace kavrit
