// Reading a file into the document: the routing by type, packages of either form, legacy
// documents (the question, the conversion beside the old file) and the loading of the dictionary.

#include "app/window/TQDocumentImports.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/WindowTr.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQStyleSetResolver.h"

#include "model/strings/TQEditGlobalDelegate.h"
#include "model/styles/TQDocumentStyleEnvironment.h"

#include "base/TQUndoManager.h"
#include "base/archive/TQPrintInfo.h"
#include "base/zip/TQFileWrapperAdditions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kavrit {

namespace {

// Documents carry their style set; the shared style sets are not installed yet.
class DocumentStyleSets final : public TQStyleSetResolver {
public:
    Ref<TQStyleSet> styleSetWithID(const QString&) const override { return nullptr; }
    Ref<TQStyleSet> defaultStyleSet() const override { return nullptr; }
};

bool failWith(Error* error, Error e) {
    TQSetError(error, std::move(e));
    return false;
}

}  // namespace

bool TQKavritDocument::readFromPath(const QString& path, QString type, Error* error) {
    TQSetError(error, Error());
    if (type.isEmpty()) type = QFileInfo(path).isDir() ? TQKavritDocumentDocumentType : TQDocumentTypeForPath(path);
    bool openUntitled = false;
    if (type == TQKavritDocumentDocumentType_OLD) {
        const int answer =
            host_.runAlert({.style = TQAlert::Style::warning,
                            .message = WindowTr::tr("Old format"),
                            .informativeText = WindowTr::tr("You've opened a document using the old Kavrit "
                                                            "format. What would you like to do?"),
                            .buttons = {WindowTr::tr("Open as a Copy"), WindowTr::tr("Replace Existing File"),
                                        WindowTr::tr("Cancel")}});
        if (answer == kTQAlertThirdButtonReturn) return failWith(error, TQUserCancelledErrorMake());
        if (answer == kTQAlertSecondButtonReturn) {
            const QString converted = convertOldFileToPackage(path, error);
            if (converted.isEmpty()) return false;
            if (!readFromPath(converted, TQKavritDocumentDocumentType, error)) return false;
            setFile(converted, TQKavritDocumentDocumentType);
            return true;
        }
        openUntitled = true;
    }
    originalFilePath_ = path;
    openedFromTemplate_ = TQIsKavritTemplateType(type);
    if (!readPackageOrLegacy(path, type, &openUntitled, error)) return false;
    if (!openUntitled && (type == TQKavritZippedDocumentDocumentType || type == TQKavritDocumentDocumentType))
        setFile(path, type);
    else
        setFile(QString(), TQKavritDocumentDocumentType);
    changeCount_ = savedChangeCount_ = 0;
    changesSinceLastBackup_ = false;
    creationDateCache_ = QDateTime();
    return true;
}

bool TQKavritDocument::readPackageOrLegacy(const QString& path, const QString& type, bool* openUntitled, Error* error) {
    if (!TQIsKavritPackageType(type) && type != TQKavritDocumentDocumentType_OLD &&
        type != TQKavritTemplateDocumentType_OLD) {
        *openUntitled = true;
        originalFileType_ = type;
        return readImportFromPath(*this, path, type, error);
    }
    Error readError;
    Ref<FileWrapper> wrapper = FileWrapper::readFromPath(path, &readError);
    if (!wrapper) return failWith(error, readError);
    return readFromFileWrapper(std::move(wrapper), type, error);
}

bool TQKavritDocument::readFromFileWrapper(Ref<FileWrapper> wrapper, const QString& type, Error* error) {
    originalFileType_ = type;
    if (TQIsKavritPackageType(type)) {
        // A zipped package goes to the reader as it is, as every tool reads it.
        if (!wrapper->isDirectory() && !isZippedPackageFileWrapper(*wrapper))
            return failWith(error,
                            kavritDocumentErrorWithCodeAndReason(kTQKavritDocumentBadZipError,
                                                                 WindowTr::tr("The file is not a zipped package.")));
        return readFromKavritPackageFileWrapper(wrapper, error);
    }
    // A legacy document: its dictionary archived as a package and read as one, so that its styles
    // are matched as a package's are.
    const QByteArray data = wrapper->isRegularFile() ? wrapper->regularFileContents() : QByteArray();
    Error legacyError;
    const Ref<Dictionary> dictionary = documentDictionaryWithOldData(data, &legacyError);
    if (!dictionary) return failWith(error, legacyError);
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary, &legacyError);
    if (!package) return failWith(error, legacyError);
    return readFromKavritPackageFileWrapper(package, error);
}

bool TQKavritDocument::readFromKavritPackageFileWrapper(Ref<const FileWrapper> wrapper, Error* error) {
    Ref<TQDocumentStyleEnvironment> environment;
    std::int64_t formatVersionDelta = 0;
    const DocumentStyleSets styleSets;
    const Ref<TQTextLanguage> language = TQEditGlobalDelegateManager::delegate().defaultLanguage();
    Error readError;
    const Ref<Dictionary> dictionary = documentDictionaryFromPackageFileWrapper(
        std::move(wrapper), &environment, &formatVersionDelta, &styleSets, preferences_.changedStylesMatchingMethod(),
        openedFromTemplate_, language.get(), std::int64_t(preferences_.defaultNominalZoomPercent()),
        preferences_.defaultSpreadMode(), &readError);
    if (!dictionary) return failWith(error, TQKavritPackageReadError(std::move(readError)));
    if (!loadDocumentDictionary(*dictionary, environment, error)) return false;
    if (formatVersionDelta >= 1)
        host_.runAlert(
            {.style = TQAlert::Style::warning,
             .message = WindowTr::tr("Forward Compatibility"),
             .informativeText = WindowTr::tr("This document was created by a newer version of Kavrit. Some of the "
                                             "formatting and information in it will be discarded."),
             .buttons = {WindowTr::tr("OK")}});
    return true;
}

bool TQKavritDocument::loadDocumentDictionary(Dictionary& dictionary, Ref<TQDocumentStyleEnvironment> environment,
                                              Error* error) {
    if (!model_->loadDocumentDictionary(dictionary, std::move(environment)))
        return failWith(error, kavritDocumentErrorWithCode(kTQKavritDocumentMissingTextModelError));
    // Straight in, recording no change: a freshly opened document has nothing to undo.
    printInfo_ = Ref<const TQPrintInfo>(dictionary.valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey));
    model_->undoManager().reset();
    return true;
}

QString TQKavritDocument::convertOldFileToPackage(const QString& path, Error* error) {
    const QFileInfo old(path);
    const QString newPath = old.dir().filePath(old.completeBaseName() + u'.' + TQKavritDocumentExtension);
    const auto alert = [this, error](const QString& text, const QString& informative = {}) {
        host_.runAlert({.style = TQAlert::Style::warning,
                        .message = WindowTr::tr("Can't convert file"),
                        .informativeText = informative.isEmpty() ? text : informative,
                        .buttons = {WindowTr::tr("OK")}});
        TQSetError(error, TQUserCancelledErrorMake());
        return QString();
    };
    if (QFileInfo::exists(newPath))
        return alert(WindowTr::tr("The file \"%1\" already exists.").arg(QFileInfo(newPath).fileName()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return alert(WindowTr::tr("Could not read old file."));
    const QByteArray data = file.readAll();
    file.close();
    Error convertError;
    const Ref<Dictionary> dictionary = documentDictionaryWithOldData(data, &convertError);
    if (!dictionary) return alert(WindowTr::tr("Could not parse old file."));
    Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary, &convertError);
    if (!package) return alert(WindowTr::tr("Could not parse old file."));
    if (!preferences_.saveDocumentsAsPackages()) {
        try {
            package = fileWrapperByZipping(*package);
        } catch (const Exception& e) {
            return alert(WindowTr::tr("Can't convert file"), WindowTr::tr("Failed to zip package: %1").arg(e.reason()));
        }
    }
    if (!package->writeToPath(newPath, true, &convertError)) return alert(WindowTr::tr("Could not save new file."));
    QFile written(newPath);
    if (written.open(QIODevice::ReadWrite)) {
        written.setFileTime(old.lastModified(), QFileDevice::FileModificationTime);
        written.close();
    }
    if (!host_.moveToTrash(path)) return alert(WindowTr::tr("Could not delete original file."));
    return newPath;
}

}  // namespace kavrit
