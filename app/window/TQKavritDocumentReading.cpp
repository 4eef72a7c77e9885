// Reading a file into the document through the one opener, with the document's alerts: the
// legacy question (the conversion beside the old file), the forward compatibility alert, the RTF
// import's progress; and the loading of the dictionary.

#include "app/window/TQDocumentImports.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/WindowTr.h"

#include "app/controls/TQProgressPanel.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQStyleSetResolver.h"

#include "model/styles/TQDocumentStyleEnvironment.h"

#include "base/TQUndoManager.h"
#include "base/archive/TQPrintInfo.h"
#include "base/zip/TQFileWrapperAdditions.h"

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

// Static because openOptions hands out its address and a read may ask it at any point; it holds no
// state, so one instance serves each document.
const DocumentStyleSets kDocumentStyleSets;

// The forms a document is saved in again.
bool isPackage(TQKavritDocumentForm form) {
    // Folder and zip count as one kind: a declared folder type stays in force for a zipped file
    // and the other way round, and both can become the document's own file. RTF, plain text and
    // the legacy form can't.
    return form == TQKavritDocumentForm::packageFolder || form == TQKavritDocumentForm::zippedPackage;
}

bool failWith(Error* error, Error e) {
    TQSetError(error, std::move(e));
    return false;
}

}  // namespace

// Collects what openKavritDocument needs from the preferences, the host and the temporary import
// settings. These are read anew on each call, so a changed preference counts from the next
// opening. The nominal zoom loses its fraction in the cast: 1 and 2 keep their special meaning,
// while 112.5 becomes 112. The progress panel is given for the two RTF forms only; for the others
// the pointer is null and must be tested before use.
TQDocumentOpenOptions TQKavritDocument::openOptions(std::optional<TQKavritDocumentForm> declared,
                                                    bool isTemplate) const {
    return {.declaredForm = declared,
            .declaredTemplate = isTemplate,
            .styleSetResolver = &kDocumentStyleSets,
            .matchingMethod = preferences_.changedStylesMatchingMethod(),
            .defaultNominalZoomPercent = std::int64_t(preferences_.defaultNominalZoomPercent()),
            .defaultSpreadMode = preferences_.defaultSpreadMode(),
            .importTemplatePath = host_.defaultImportTemplatePath(),
            .defaultAuthorName = preferences_.defaultAuthorName(),
            .defaultAuthorColor = preferences_.defaultAuthorColor(),
            .rtfEncoding = TQDocumentImportSettings::tempRTFEncoding(),
            .ignoreImportedLanguages = preferences_.ignoreLanguageSettingsForImportedDocuments(),
            .fontMatchingMayAsk = true,
            .progress = declared == TQKavritDocumentForm::rtf || declared == TQKavritDocumentForm::rtfd
                            ? &TQProgressPanel::sharedPanel()
                            : nullptr,
            .plainTextEncoding = TQDocumentImportSettings::tempPlainTextEncoding()};
}

// Works out the form from the file, settles the legacy question, reads into a separate
// TQOpenedDocument and only then hands the result to the model through loadDocumentDictionary. A
// file that can't be read thus fails before this method gives the model anything. The path, change
// counts and disk stamp are settled last, when nothing can fail any more.
bool TQKavritDocument::readFromPath(const QString& path, QString type, Error* error) {
    // Clears what an earlier call may have left, so the caller doesn't take an old error for one
    // of this read.
    TQSetError(error, Error());
    const std::optional<TQKavritDocumentForm> declared = TQDocumentFormForType(type);
    Error openError;
    const std::optional<TQKavritDocumentForm> form = documentFormOfFile(path, declared, &openError);
    if (!form) return failWith(error, TQKavritDocumentReadError(openError, form));
    // The declared type decides about a template when it is a known one; the path's extension is
    // asked only without it. Forms that aren't Kavrit packages are never templates.
    const bool isTemplate =
        TQIsKavritPackageForm(*form) && (declared ? TQIsKavritTemplateType(type) : TQIsTemplateExtension(path));
    // A type given stands for the file unless its content is of another form (a package of
    // either form is one).
    if (!declared || (*declared != *form && !(isPackage(*declared) && isPackage(*form))))
        type = TQDocumentTypeForForm(*form, isTemplate);
    // Set by "Open as a Copy" alone; it keeps the old file's path from becoming the document's
    // path below.
    bool openUntitled = false;
    if (*form == TQKavritDocumentForm::legacyFile && !isTemplate) {
        const int answer = host_.runAlert(
            {.style = TQAlert::Style::warning,
             .message = WindowTr::tr("Old format"),
             .informativeText = WindowTr::tr("You've opened a document using the old Kavrit "
                                             "format. What would you like to do?"),
             .buttons = {WindowTr::tr("Open as a Copy"), WindowTr::tr("Replace Existing File"), WindowTr::tr("Cancel")},
             .cancelButton = 2});
        // The answers follow the order of the buttons: the first opens a copy, the second
        // converts, the third cancels. The cancelButton index counts from 0, so its 2 is this
        // third button.
        if (answer == kTQAlertThirdButtonReturn) return failWith(error, TQUserCancelledErrorMake());
        if (answer == kTQAlertSecondButtonReturn) {
            const QString converted = convertOldFileToPackage(path, error);
            if (converted.isEmpty()) return false;
            // The nested call reads the new package and sets the original path, the stamp and the
            // counts for it. Returning straight after it matters: the rest of this call would go
            // on with the old path, which has just been moved to the trash.
            if (!readFromPath(converted, TQKavritDocumentDocumentType, error)) return false;
            setFile(converted, TQKavritDocumentDocumentType);
            return true;
        }
        openUntitled = true;
    }
    const bool rtf = *form == TQKavritDocumentForm::rtf || *form == TQKavritDocumentForm::rtfd;
    // A refusal here leaves the error as it was cleared at the top, unlike the failures around it.
    if (rtf && TQDocumentImportSettings::rtfOpeningBlock()) return false;
    // Kept for untitled documents too, where setFile gets an empty path below and the source would
    // otherwise be lost.
    originalFilePath_ = path;
    originalFileType_ = type;
    openedFromTemplate_ = isTemplate;

    // Built from the form found, not the declared one, so an RTF file with another type still gets
    // the progress panel.
    const TQDocumentOpenOptions options = openOptions(form, isTemplate);
    // Before the read: a change while it runs is a change since.
    const std::optional<DiskStamp> stamp = diskStampOf(path);
    TQOpenedDocument opened;
    bool read = false;
    {
        // The RTF reader reports its phases to the options' progress panel.
        if (options.progress) options.progress->operationDidStart(WindowTr::tr("RTF Import"));
        // The outcome is held in a variable so that the panel is told of the end after a failed
        // read as well, before the error goes back.
        read = openKavritDocument(path, options, &opened, &openError);
        if (options.progress) options.progress->operationDidFinish();
    }
    if (!read) return failWith(error, TQKavritDocumentReadError(openError, form));
    if (!loadDocumentDictionary(*opened.dictionary, opened.styleEnvironment, error)) return false;
    // Asked after the load, so the warning appears only for a document that did open. It has a
    // single button and doesn't change the outcome.
    if (opened.formatVersionDelta >= 1)
        host_.runAlert({.style = TQAlert::Style::warning,
                        .message = WindowTr::tr("Forward Compatibility"),
                        .informativeText = WindowTr::tr("This document was created by a newer version of Kavrit. "
                                                        "Some of the formatting and information in it will be "
                                                        "discarded."),
                        .buttons = {WindowTr::tr("OK")}});

    // A package folder or zip keeps its path and type. A template, a legacy copy or an RTF import
    // comes up with an empty path and the ordinary document type.
    const bool titled = !openUntitled && !isTemplate && isPackage(*form);
    if (titled)
        setFile(path, type);
    else
        setFile(QString(), TQKavritDocumentDocumentType);
    // An untitled document has no file of its own whose later changes on disk could be noticed, so
    // it carries no stamp.
    diskStamp_ = titled ? stamp : std::nullopt;
    // Equal counts mark the document as unchanged. This follows the load so that anything counted
    // during it is dropped.
    changeCount_ = savedChangeCount_ = 0;
    changesSinceLastBackup_ = false;
    creationDateCache_ = QDateTime();
    return true;
}

// Gives the dictionary and its style environment to the model, then takes the print info from the
// same dictionary. The one failure is the model refusing the dictionary, reported as a missing
// text model; the print info and the undo steps are then left as they were.
bool TQKavritDocument::loadDocumentDictionary(Dictionary& dictionary, Ref<TQDocumentStyleEnvironment> environment,
                                              Error* error) {
    if (!model_->loadDocumentDictionary(dictionary, std::move(environment)))
        return failWith(error, kavritDocumentErrorWithCode(kTQKavritDocumentMissingTextModelError));
    // Straight in, recording no change: a freshly opened document has nothing to undo.
    printInfo_ = Ref<const TQPrintInfo>(dictionary.valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey));
    model_->undoManager().reset();
    return true;
}

// Writes a new package beside the old file and answers its path, or an empty string on failure.
// Each failure has already been shown in an alert, so the error is set to a user cancellation. The
// old file stays in place until the new one is written.
QString TQKavritDocument::convertOldFileToPackage(const QString& path, Error* error) {
    const QFileInfo old(path);
    // Only the last suffix is replaced: "plan.v2.old" gives "plan.v2" and the document extension.
    const QString newPath = old.dir().filePath(old.completeBaseName() + u'.' + TQKavritDocumentExtension);
    // Returns the empty path itself, so that a failing step can show its alert, set the error and
    // leave in one return. The second text, when given, is shown in place of the first.
    const auto alert = [this, error](const QString& text, const QString& informative = {}) {
        host_.runAlert({.style = TQAlert::Style::warning,
                        .message = WindowTr::tr("Can't convert file"),
                        .informativeText = informative.isEmpty() ? text : informative,
                        .buttons = {WindowTr::tr("OK")}});
        TQSetError(error, TQUserCancelledErrorMake());
        return QString();
    };
    // Tested before any work, so an existing document of that name is never written over.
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
    // The archiver delivers a folder package; it is zipped unless the preference asks for folders.
    // Zipping reports failure by an exception, which is turned into an alert here so that none
    // leaves this method.
    if (!preferences_.saveDocumentsAsPackages()) {
        try {
            package = fileWrapperByZipping(*package);
        } catch (const Exception& e) {
            return alert(WindowTr::tr("Can't convert file"), WindowTr::tr("Failed to zip package: %1").arg(e.reason()));
        }
    }
    if (!package->writeToPath(newPath, true, &convertError)) return alert(WindowTr::tr("Could not save new file."));
    QFile written(newPath);
    // The new file takes over the old one's modification time. setFileTime needs an open file, and
    // ReadWrite opens it without truncating what was just written. QFile doesn't open folders, so
    // this concerns the zipped form; a failure to open doesn't fail the conversion.
    if (written.open(QIODevice::ReadWrite)) {
        written.setFileTime(old.lastModified(), QFileDevice::FileModificationTime);
        written.close();
    }
    // Kept as the last step, so that no earlier failure can cost the user the old file.
    if (!host_.moveToTrash(path)) return alert(WindowTr::tr("Could not delete original file."));
    return newPath;
}

}  // namespace kavrit
