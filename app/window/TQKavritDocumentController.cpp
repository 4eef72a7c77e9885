// The open documents, the default templates, the recent documents and their last-opened dates, and
// the question before an edited document closes.

#include "app/window/TQKavritDocumentController.h"

#include "app/window/TQTemplateManager.h"
#include "app/window/WindowTr.h"

#include "base/Log.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace kavrit {

namespace {

// Gives one spelling per file, so that paths can be compared as strings. canonicalFilePath()
// resolves links and dot segments but is empty for a file that does not exist; the absolute path
// then serves, with its links unresolved.
QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}

}  // namespace

TQKavritDocumentController::TQKavritDocumentController(TQKavritDocumentHost& host,
                                                       TQKavritDocumentControllerOptions options)
    : host_(host), options_(std::move(options)) {
    // defaults() reads options_, so this has to wait until the initialiser list has moved the
    // options in.
    registerDefaults(defaults());
    applicationCommands_.addCommand(TQCommandId::NewDocument, [this] { openUntitledDocumentAndDisplay(nullptr); });
}

TQKavritDocumentController::~TQKavritDocumentController() {
    // The windows go first: their documents still name this host.
    closed_.clear();
    // closed_ holds windows that have left windows_ but are still waiting for their release, so
    // both lists must be emptied while this object is still whole.
    windows_.clear();
}

void TQKavritDocumentController::registerDefaults(UserDefaults& defaults) {
    defaults.registerDefaults(
        Dictionary{{TQKavritDocumentControllerDefaultTemplateID, box(kTQFactoryDefaultTemplateID)}});
}

UserDefaults& TQKavritDocumentController::defaults() const {
    return options_.defaults ? *options_.defaults : UserDefaults::standardUserDefaults();
}

TQTemplateManager& TQKavritDocumentController::templates() const {
    return options_.templates ? *options_.templates : TQTemplateManager::sharedManager();
}

QDateTime TQKavritDocumentController::now() const {
    return options_.now ? options_.now() : QDateTime::currentDateTimeUtc();
}

// Returns a copy to which the controller's own defaults are added only if the document options
// name none, so a document and its controller normally share one store.
TQKavritDocumentOptions TQKavritDocumentController::documentOptions() const {
    TQKavritDocumentOptions options = options_.documentOptions;
    if (!options.defaults) options.defaults = options_.defaults;
    return options;
}

TQKavritDocumentOptions TQKavritDocumentController::readingOptions() const {
    TQKavritDocumentOptions options = documentOptions();
    options.readsFile = true;
    return options;
}

// ---- Templates

QString TQKavritDocumentController::defaultTemplateID() const {
    const QString id = defaults().stringForKey(TQKavritDocumentControllerDefaultTemplateID);
    return id.isEmpty() ? kTQFactoryDefaultTemplateID : id;
}

void TQKavritDocumentController::setDefaultTemplateID(const QString& templateID) {
    defaults().setStringForKey(templateID, TQKavritDocumentControllerDefaultTemplateID);
    emit defaultTemplateChanged();
}

// The import template has its own key, for which registerDefaults registers nothing, so the
// factory template is supplied here when none was chosen.
QString TQKavritDocumentController::defaultImportTemplateID() const {
    const QString id = defaults().stringForKey(TQKavritDocumentControllerDefaultImportTemplateID);
    return id.isEmpty() ? kTQFactoryDefaultTemplateID : id;
}

void TQKavritDocumentController::setDefaultImportTemplateID(const QString& templateID) {
    defaults().setStringForKey(templateID, TQKavritDocumentControllerDefaultImportTemplateID);
    emit defaultImportTemplateChanged();
}

// A chosen template can have been deleted or moved since, so its file is checked and the factory
// template takes over. That last path is not checked here; makeUntitledDocumentOfType tests it
// before reading.
QString TQKavritDocumentController::defaultTemplatePath() const {
    const QString path = templates().templatePathForTemplateID(defaultTemplateID());
    if (!path.isEmpty() && QFileInfo::exists(path)) return path;
    return templates().templatePathForTemplateID(kTQFactoryDefaultTemplateID);
}

// Falls back in steps: the import template, then the default template, then the factory template
// through defaultTemplatePath.
QString TQKavritDocumentController::defaultImportTemplatePath() const {
    const QString path = templates().templatePathForTemplateID(defaultImportTemplateID());
    return !path.isEmpty() && QFileInfo::exists(path) ? path : defaultTemplatePath();
}

// ---- Documents

TQKavritDocumentWindow* TQKavritDocumentController::openDocumentWithContentsOfURL(const QString& path, bool display,
                                                                                  Error* error) {
    const QString wanted = canonical(path);
    // A file that is already open is not opened twice: its window is returned, raised if display
    // is set, and neither the recent list nor the last-opened date changes. Untitled documents are
    // passed over, as they do not stand for a file of their own.
    for (const auto& window : windows_) {
        if (window->document().isUntitled() || canonical(window->document().filePath()) != wanted) continue;
        if (display) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        return window.get();
    }
    auto window = TQKavritDocumentWindow::open(path, *this, error, documentOptions());
    if (!window) return nullptr;
    // The raw pointer is taken before the move, which leaves the local window empty. The window
    // itself does not move in memory, so the pointer stays good while windows_ owns it.
    TQKavritDocumentWindow* opened = window.get();
    windows_.push_back(std::move(window));
    // Runs once the window is in windows_ and before it is shown, so listeners to windowMade and
    // the user both meet it with its number and place settled.
    prepareNewWindow(*opened);
    emit windowMade(*opened);
    // A document can still be untitled after opening, and such a one must not enter the recent
    // list.
    if (!opened->document().isUntitled()) noteNewRecentDocument(opened->document().filePath());
    noteKavritDocumentOpenedWithURL(canonical(path));
    if (display) {
        opened->show();
        opened->view().setFocus();
    }
    return opened;
}

std::unique_ptr<TQKavritDocument> TQKavritDocumentController::makeUntitledDocumentOfType(Error* error) {
    const QString path = defaultTemplatePath();
    // A missing template is only logged and error stays unset, which
    // openNewKavritDocumentFromDefaultTemplate relies on to tell this case from a failed read.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        TQLog_imp(1, QStringLiteral("unable to open default template %1"), path);
        return nullptr;
    }
    // A legacy template by its extension; a package in the form the file has.
    const QFileInfo info(path);
    const QString type = info.suffix() == TQKavritOldTemplateExtension ? TQKavritTemplateDocumentType_OLD
                         : info.isDir()                                ? TQKavritTemplateDocumentType
                                                                       : TQKavritZippedTemplateDocumentType;
    auto document = std::make_unique<TQKavritDocument>(*this, readingOptions());
    if (!document->readFromPath(path, type, error)) return nullptr;
    return document;
}

void TQKavritDocumentController::presentOpenFailure(const QString& path, const Error& error) {
    // The user chose to stop, so there is nothing to report.
    if (TQIsUserCancelledError(error)) return;
    const QString reason =
        error.text().isEmpty() ? WindowTr::tr("The file is not a document Kavrit can read.") : error.text();
    std::fprintf(stderr, "kavrit: %s: %s\n", qUtf8Printable(path), qUtf8Printable(reason));
    runAlert(
        {.style = TQAlert::Style::warning,
         .message = WindowTr::tr("The document \u201c%1\u201d could not be opened.").arg(QFileInfo(path).fileName()),
         .informativeText = reason,
         .buttons = {WindowTr::tr("OK")}});
}

// The document is read completely before it gets a window, so a failed import leaves no trace in
// windows_.
TQKavritDocumentWindow* TQKavritDocumentController::importDocumentOfType(const QString& path, const QString& type,
                                                                         Error* error) {
    auto document = std::make_unique<TQKavritDocument>(*this, readingOptions());
    if (!document->readFromPath(path, type, error)) return nullptr;
    return addDocument(std::move(document), true);
}

TQKavritDocumentWindow* TQKavritDocumentController::openNewKavritDocumentFromDefaultTemplate() {
    Error error;
    auto document = makeUntitledDocumentOfType(&error);
    if (!document) {
        // An error is set only if reading failed; for a missing template nothing is shown and the
        // caller just gets null.
        if (error.isSet()) presentError(error, QStringLiteral("open"));
        return nullptr;
    }
    return addDocument(std::move(document), true);
}

// A null result does not have to mean failure: it is also what comes back when the template window
// was shown, and the document is then made from there or not at all.
TQKavritDocumentWindow* TQKavritDocumentController::openUntitledDocumentAndDisplay(Error* /*error*/) {
    if (showOpenTemplateWindow()) return nullptr;
    return openNewKavritDocumentFromDefaultTemplate();
}

// The handler is optional. False means that none is installed, and the caller goes on with the
// default template.
bool TQKavritDocumentController::showOpenTemplateWindow() {
    if (!showOpenTemplateWindow_) return false;
    showOpenTemplateWindow_();
    return true;
}

// Gives the window its untitled number and its place on the screen. The window is expected to be
// in windows_ already: both searches leave it out, and the number of cascade steps is taken from
// the size of the list.
void TQKavritDocumentController::prepareNewWindow(TQKavritDocumentWindow& window) {
    TQKavritDocument& document = window.document();
    if (document.hasUntitledName()) {
        int number = 1;
        // The lowest free number wins, so gaps left by closed windows are filled: with 1 and 3 in
        // use, taken(1) is true, taken(2) is false, and the document becomes number 2.
        const auto taken = [&](int n) {
            return std::any_of(windows_.begin(), windows_.end(), [&](const auto& other) {
                return &other->document() != &document && other->document().hasUntitledName() &&
                       other->document().untitledNumber() == n;
            });
        };
        while (taken(number)) ++number;
        document.setUntitledNumber(number);
    }
    // Down and right of a window in its place, as far as the screen allows.
    const QRect area = window.availableScreenArea();
    // One step for each window is the limit, so the loop ends even on a screen so small that every
    // place is covered.
    for (std::size_t step = 0; step < windows_.size(); ++step) {
        // Near counts as covering: a visible window whose horizontal and vertical distances add up
        // to less than half the cascade offset hides this one's title too well.
        const bool covers = std::any_of(windows_.begin(), windows_.end(), [&](const auto& other) {
            return other.get() != &window && other->isVisible() &&
                   (other->pos() - window.pos()).manhattanLength() < kTQCascadeOffset / 2;
        });
        if (!covers) break;
        QPoint next = window.pos() + QPoint(kTQCascadeOffset, kTQCascadeOffset);
        // At the bottom edge the window starts again at the top, and at the right edge again at
        // the left. The two are tested apart, so a window that reaches the bottom keeps moving
        // right. An empty area means the screen is unknown, and no limit applies.
        if (!area.isEmpty() && next.y() + kTQCascadeOffset > area.bottom()) next.setY(area.top());
        if (!area.isEmpty() && next.x() + kTQCascadeOffset > area.right()) next.setX(area.left());
        window.move(next);
    }
}

// windows_ owns the window and the window owns the document. The returned pointer is borrowed and
// ends when documentDidClose lets the window go.
TQKavritDocumentWindow* TQKavritDocumentController::addDocument(std::unique_ptr<TQKavritDocument> document,
                                                                bool display) {
    windows_.push_back(std::make_unique<TQKavritDocumentWindow>(std::move(document)));
    TQKavritDocumentWindow* window = windows_.back().get();
    prepareNewWindow(*window);
    emit windowMade(*window);
    if (display) {
        window->show();
        window->view().setFocus();
    }
    return window;
}

// When no window is active, as when a palette or another application is in front, the window added
// last stands in. Null is returned only when no document is open.
TQKavritDocumentWindow* TQKavritDocumentController::currentDocumentWindow() const {
    for (const auto& window : windows_)
        if (window->isActiveWindow()) return window.get();
    return windows_.empty() ? nullptr : windows_.back().get();
}

// Reads the edited state as it stands; pending edits are flushed only in documentShouldClose.
bool TQKavritDocumentController::hasEditedDocuments() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const auto& window) { return window->document().isDocumentEdited(); });
}

TQReviewChoice TQKavritDocumentController::askToSave(TQKavritDocument& document) {
    const int answer = runAlert({
        .style = TQAlert::Style::warning,
        .message = WindowTr::tr("Do you want to save the changes you made in the document \u201C%1\u201D?")
                       .arg(document.displayName()),
        .informativeText = WindowTr::tr("Your changes will be lost if you don't save them."),
        .buttons = {WindowTr::tr("&Save"), WindowTr::tr("&Don't Save"), WindowTr::tr("Cancel")},
        .title = WindowTr::tr("Save Changes"),
        .cancelButton = 2,
    });
    // Every answer other than the first two buttons counts as cancel, so closing the alert in some
    // other way never loses changes. The cancelButton value 2 is the place of Cancel in the button
    // list, counted from zero.
    if (answer == kTQAlertFirstButtonReturn) return TQReviewChoice::save;
    if (answer == kTQAlertSecondButtonReturn) return TQReviewChoice::dontSave;
    return TQReviewChoice::cancel;
}

// Uses the same three choices as askToSave, but save here means saving in another place, since the
// document's own path has just failed.
TQReviewChoice TQKavritDocumentController::askAfterFailedSave(TQKavritDocument& document, const Error& failure) {
    const int answer = runAlert({
        .style = TQAlert::Style::critical,
        .message = WindowTr::tr("The document \u201C%1\u201D could not be saved.").arg(document.displayName()),
        .informativeText =
            WindowTr::tr("%1\n\nSave it in another place, or close it and lose your changes?").arg(failure.text()),
        .buttons = {WindowTr::tr("Save &As..."), WindowTr::tr("&Don't Save"), WindowTr::tr("Cancel")},
        .title = WindowTr::tr("Save Failed"),
        .cancelButton = 2,
    });
    if (answer == kTQAlertFirstButtonReturn) return TQReviewChoice::save;
    if (answer == kTQAlertSecondButtonReturn) return TQReviewChoice::dontSave;
    return TQReviewChoice::cancel;
}

// True lets the window close, false keeps it open. A save counts as permission only if it
// succeeded, so a failed or cancelled save leaves the window and its changes in place.
bool TQKavritDocumentController::documentShouldClose(TQKavritDocument& document) {
    // Once termination is under way, windows close without asking.
    if (terminating_) return true;
    // Text that has not reached the model yet would not count as an edit, so it is flushed before
    // the question is put.
    document.flushPendingEdits();
    if (!document.isDocumentEdited()) return true;
    // Mode 1 saves a titled document as its window closes; a save that fails asks.
    if (document.autosaveMode() == TQAutosaveMode::inPlace && !document.isUntitled()) {
        Error failure;
        if (document.saveInPlaceBeforeClosing(&failure)) return true;
        switch (askAfterFailedSave(document, failure)) {
        case TQReviewChoice::save: return document.saveDocumentAsNow();
        // The document is told to drop its changes, as it would otherwise still be edited and set
        // to save itself in place.
        case TQReviewChoice::dontSave: document.discardChangesOnClose(); return true;
        case TQReviewChoice::cancel: return false;
        }
        return false;
    }
    switch (askToSave(document)) {
    case TQReviewChoice::save: return document.saveDocumentNow();
    case TQReviewChoice::dontSave: return true;
    case TQReviewChoice::cancel: return false;
    }
    return false;
}

// Asks window by window and stops at the first refusal. Answers already given stand: documents
// saved before the refusal stay saved, and no window is closed here.
bool TQKavritDocumentController::reviewUnsavedDocuments() {
    for (const auto& window : windows_)
        if (!documentShouldClose(window->document())) return false;
    return true;
}

void TQKavritDocumentController::documentDidClose(TQKavritDocument& document) {
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [&](const auto& window) { return &window->document() == &document; });
    // The window is no longer in the list, so a second report for the same document does nothing.
    if (found == windows_.end()) return;
    // Released on the next turn: the window is still in its close event.
    closed_.push_back(std::move(*found));
    // The list loses the window at once, so its untitled number is free and its file can be opened
    // again before the object itself is gone.
    windows_.erase(found);
    // The controller is the timer's context, so the call is dropped if the controller is destroyed
    // first. When two windows close in one turn, the first call releases both, and documentClosed
    // is still emitted once for each.
    QTimer::singleShot(0, this, [this] {
        closed_.clear();
        if (!terminating_) emit documentClosed();
    });
}

// An empty path means that no place was chosen, and the recent list stays as it is. Otherwise the
// path enters the list when it is chosen, before anything is written to it.
QString TQKavritDocumentController::savePathForDocument(TQKavritDocument& document, const QString& suggestedName) {
    const QString path = host_.savePathForDocument(document, suggestedName);
    if (!path.isEmpty()) noteNewRecentDocument(path);
    return path;
}

// ---- Recent documents

QStringList TQKavritDocumentController::recentDocumentURLs() const {
    QStringList paths;
    if (const Ref<const Array> stored = defaults().arrayForKey(kTQRecentDocuments))
        for (const ObjectRef& item : *stored)
            if (const auto* path = dynamic_cast<const String*>(item.get())) paths << path->string();
    return paths;
}

void TQKavritDocumentController::noteNewRecentDocument(const QString& path) {
    QStringList paths = recentDocumentURLs();
    const QString entry = canonical(path);
    // The old entry goes before the new one is added, so a path appears once and moves to the
    // front. With a maximum of 3 and the list a, b, c, noting b gives b, a, c, and noting d after
    // that gives d, b, a, with c dropped from the end.
    paths.removeAll(entry);
    paths.prepend(entry);
    while (std::size_t(paths.size()) > options_.maximumRecentDocumentCount) paths.removeLast();
    auto stored = Array::make();
    for (const QString& item : paths) stored->addObject(box(item));
    defaults().setObjectForKey(stored, kTQRecentDocuments);
    emit recentDocumentsChanged();
}

// The last-opened dates are not touched here; entries without a recent document are dropped the
// next time the dates are loaded from the defaults.
void TQKavritDocumentController::clearRecentDocuments() {
    defaults().removeObjectForKey(kTQRecentDocuments);
    emit recentDocumentsChanged();
}

// The dates are loaded on first use and then kept in memory. Values that are not dates are
// skipped.
const QHash<QString, QDateTime>& TQKavritDocumentController::recentLastOpenedData() {
    if (!lastOpened_) {
        // The map must exist before the pruning below, which returns at once when lastOpened_ has
        // no value.
        lastOpened_.emplace();
        if (const Ref<const Dictionary> stored = defaults().dictionaryForKey(kTQLastOpenedDateData))
            for (const auto& [path, value] : stored->entries())
                if (const auto* date = dynamic_cast<const Date*>(value.get()))
                    lastOpened_->insert(path, date->dateTime());
        diluteRecentLastOpenedData();
    }
    return *lastOpened_;
}

// Drops dates of documents that are no longer recent, so the stored data cannot grow without end.
// The smaller map reaches the defaults only with the next noteKavritDocumentOpenedWithURL.
void TQKavritDocumentController::diluteRecentLastOpenedData() {
    if (!lastOpened_ || lastOpened_->isEmpty()) return;
    const QStringList recent = recentDocumentURLs();
    QHash<QString, QDateTime> kept;
    for (auto it = lastOpened_->cbegin(); it != lastOpened_->cend(); ++it)
        if (recent.contains(it.key())) kept.insert(it.key(), it.value());
    *lastOpened_ = std::move(kept);
}

void TQKavritDocumentController::noteKavritDocumentOpenedWithURL(const QString& path) {
    // Called for its loading: without it lastOpened_ could be empty, and the write below would
    // replace all the stored dates with this single one.
    recentLastOpenedData();
    lastOpened_->insert(path, now());
    auto stored = Dictionary::make();
    QStringList paths = lastOpened_->keys();
    // A hash gives its keys in no fixed order; sorting makes the stored dictionary come out the
    // same for the same content.
    paths.sort();
    for (const QString& key : paths) stored->setObjectForKey(Date::with(lastOpened_->value(key)), key);
    defaults().setObjectForKey(stored, kTQLastOpenedDateData);
}

// Looks the path up exactly as given; openDocumentWithContentsOfURL stores its keys in canonical
// form. Without an entry the file's modification time serves, and for a file that does not exist
// the current time, so the result is a usable date in each case.
QDateTime TQKavritDocumentController::lastOpenedDateForURL(const QString& path) {
    const auto& data = recentLastOpenedData();
    if (const auto found = data.constFind(path); found != data.cend()) return found.value();
    const QFileInfo info(path);
    if (info.exists()) return info.lastModified().toUTC();
    return now();
}

}  // namespace kavrit
