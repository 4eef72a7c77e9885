// The view command: a document in a window, its document a stand-in of the document window's.

#include "tools/view/ViewTool.h"

#include "startup/front/ProgramTexts.h"

#include "app/services/TQCommands.h"
#include "app/views/TQTextDocumentView.h"

#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "interchange/open/TQDocumentOpening.h"
#include "model/fileformat/TQKavritDocumentWriting.h"
#include "platform/foundation/OutputOverDocument.h"

#include "model/strings/TQStringBoundaries.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The document of the window: the model's owner and the view's.
class ViewDocument final : public TQQuietDocumentModelOwner, public TQDocumentViewOwner, public ViewWindow {
public:
    // The model starts with a text holding just the end-of-text character, so model and view can
    // be linked before open() loads a document. Widgets are made here, so a QApplication must
    // already exist.
    explicit ViewDocument(const ViewWindowOptions& options)
        : model_(makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                TQInertPartEditorMakers())),
          options_(options) {
        view_ = new TQTextDocumentView;
        // The scroll area takes ownership of the view; view_ is a plain pointer that dies with
        // scroll_ and must not be deleted separately.
        scroll_.setWidget(view_);
        scroll_.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        scroll_.setBackgroundRole(QPalette::Dark);
        auto* quit = new QAction(&scroll_);
        quit->setShortcut(TQCommandShortcut(TQCommandId::Terminate));
        quit->setShortcutContext(Qt::WindowShortcut);
        // Quitting ends the event loop in runKavritView, which then does the printing and saving;
        // nothing is saved from here.
        QObject::connect(quit, &QAction::triggered, qApp, &QApplication::quit);
        scroll_.addAction(quit);
        // The edit commands on their keys, as the document window's menu gives them: what was
        // typed before goes first.
        for (const TQCommandId command : {TQCommandId::Undo, TQCommandId::Redo, TQCommandId::Cut, TQCommandId::Copy,
                                          TQCommandId::Paste, TQCommandId::SelectAll}) {
            auto* action = new QAction(&scroll_);
            action->setShortcut(TQCommandShortcut(command));
            // Capturing this is sound because the action is a child of scroll_, a member of this
            // object, and goes when it goes.
            QObject::connect(action, &QAction::triggered, [this, command] {
                view_->flushEventQueue();
                view_->doCommandBySelector(command);
            });
            scroll_.addAction(action);
        }
        // These links are plain pointers back and forth between model, view and this object; the
        // destructor clears the same three.
        model_->setOwner(this);
        view_->setOwner(this);
        model_->setPagePlanListener(view_);
    }
    // Runs while all members are still alive. The current editor stops first, with the owners
    // still in place to answer it; then the links are cut so that neither model nor view calls
    // into this object or the other during teardown.
    ~ViewDocument() override {
        if (TQCurrentEditor* current = model_->editor().currentEditor()) current->stopWorking();
        model_->setOwner(nullptr);
        model_->setPagePlanListener(nullptr);
        view_->setOwner(nullptr);
    }

    // Loads the file, sets the view options, puts the caret at the start and sizes the window,
    // without showing it. On false the reason is in error, which may be null.
    bool open(const QString& path, QString* error) {
        TQOpenedDocument document;
        Error failure;
        if (!openKavritDocument(path, {}, &document, &failure)) {
            if (error) *error = failure.text();
            return false;
        }
        if (!model_->loadDocumentDictionary(*document.dictionary, nullptr)) {
            if (error) *error = QStringLiteral("%1: the document has no text").arg(path);
            return false;
        }
        scroll_.setWindowTitle(QStringLiteral("%1 - kavrit-view").arg(QFileInfo(path).fileName()));
        // The window size is measured from the view's slot size, so the options are set again with
        // a fresh measurement after the reflow request. With a single call the fitting size would
        // rest on the slot as it was before that.
        applyViewOptions(windowSize());
        model_->textNeedsReflow();
        applyViewOptions(windowSize());
        // A range of length 0 at location 0 of the main column is a caret before the first
        // character; the selection asks for no scrolling.
        const auto start = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)));
        model_->editor().selectDocumentTextRange(start.get(), kTQScrollNone);
        scroll_.resize(windowSize());
        return true;
    }

    // ---- ViewWindow
    QWidget& window() override { return scroll_; }
    TQTextDocumentView& view() override { return *view_; }
    // Also the view's document model (TQDocumentViewOwner).
    TQKavritDocumentModel& documentModel() override { return *model_; }
    // Uses the editor that currently responds to events and gives an empty string when there is
    // none or it has no text. With a selection instead of a caret, the paragraph where the
    // selection begins counts.
    QString caretParagraph() override {
        TQTextEditor* editor = model_->editor().currentEventResponderEditor();
        if (!editor || !editor->stringModel()) return {};
        const QString text = editor->stringModel()->getString();
        Range p = getParagraphRangeAtOffset(text, editor->selectedRange().location, false);
        QString paragraph = text.mid(qsizetype(p.location), qsizetype(p.length));
        // A loop, since both characters may end the range: "End", a return and the end-of-text
        // character come back as "End", and a paragraph of nothing else comes back empty.
        while (!paragraph.isEmpty() && (paragraph.back() == u'\r' || paragraph.back() == QChar(TQEndOfTextCharacter)))
            paragraph.chop(1);
        return paragraph;
    }

    int flowCount() const override { return flows_; }

    bool save(const QString& path, QString* error) override {
        // Must come before the archive is made, so that a header or footer still being edited is
        // part of what is written.
        model_->editor().flushDocumentPartOverride(false);
        Error failure;
        Ref<FileWrapper> package = model_->archivedFileWrapper(nullptr, &failure);
        // Archiving and writing share one failure path: a null package skips the write, and either
        // step leaves its reason in failure.
        if (package && writeKavritPackage(std::move(package), path, {}, &failure)) return true;
        // The two-argument form of arg() fills both places in one pass, so a path that itself
        // contains "%2" is left as it is.
        if (error) *error = QStringLiteral("%1: %2").arg(path, failure.text());
        return false;
    }

    // ---- TQKavritDocumentModelOwner
    void documentModelWillFlowText(TQKavritDocumentModel&) override { ++flows_; }
    // The model asks its owner for pages and containers, and this object passes the question on to
    // the view, so model and view need not know each other here.
    Ref<TQRenderedPage> pageRenderingForPageIndexForDocumentModel(std::uint64_t index,
                                                                  TQKavritDocumentModel&) override {
        return view_->getRenderedPageWithIndex(index);
    }
    TQRenderedPageContainer* renderedPageContainerForDocumentModel(TQKavritDocumentModel&) override { return view_; }
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange& range) override {
        return view_->containerProviderForDocumentTextRange(range);
    }
    void scrollToPageIndexForDocumentModel(std::uint64_t pageIndex, TQKavritDocumentModel&) override {
        view_->scrollToPage(pageIndex, false);
    }
    void makeDocumentViewFirstResponderForDocumentModel(TQKavritDocumentModel&) override { view_->setFocus(); }
    void resetMarkedTextForDocumentModel(TQKavritDocumentModel&) override { view_->resetMarkedText(); }
    void selectionChangedForDocumentModel(TQKavritDocumentModel&) override { view_->validateMarkedText(); }

private:
    // The window: the first page's slot and the scroll bar, within the screen.
    QSize windowSize() const {
        // A slot of 612 by 792 with a scroll bar 14 wide gives 630 by 796. Fractions round up, so
        // 595.3 counts as 596 and the page is not clipped.
        const Size slot = view_->nominalSlotSize();
        const int bar = scroll_.verticalScrollBar()->sizeHint().width();
        QSize size(int(std::ceil(slot.width)) + bar + 4, int(std::ceil(slot.height)) + 4);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableSize() - QSize(40, 80));
        // Applied after the screen limit, so the minimum wins: on a very small screen the window
        // may be larger than the space available.
        return size.expandedTo(QSize(320, 240));
    }
    void applyViewOptions(QSize size) {
        // Takes off the same bar width and 4 pixels that windowSize() adds, so a window 630 by 796
        // with a bar of 14 fits pages into 612 by 792. Change both places together.
        const int bar = scroll_.verticalScrollBar()->sizeHint().width();
        view_->setViewOptions({.spreadMode = options_.spreadMode,
                               .nominalZoomPercent = options_.zoom,
                               .fittingSize = {double(size.width() - bar - 4), double(size.height() - 4)}});
    }

    // Members are destroyed in reverse order, so scroll_ and the view inside it go before this
    // reference to the model is released.
    Ref<TQKavritDocumentModel> model_;
    ViewWindowOptions options_;
    QScrollArea scroll_;
    TQTextDocumentView* view_ = nullptr;
    int flows_ = 0;
};

}  // namespace

// On failure the half-made document is destroyed here, and its destructor unlinks model and view.
std::unique_ptr<ViewWindow> openViewWindow(const QString& path, const ViewWindowOptions& options, QString* error) {
    auto document = std::make_unique<ViewDocument>(options);
    if (!document->open(path, error)) return nullptr;
    return document;
}

// Goes in stages: read the arguments, check them, make the application, open the document, then
// either grab once or run the event loop. The early returns use the comma operator, which appends
// the text first and then yields the status after the comma.
int runKavritView(const QStringList& arguments, QString& out, QString& err,
                  const std::function<void()>& makeApplication) {
    QStringList positional;
    ViewWindowOptions options;
    QString grab, save;
    bool printParagraph = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // An option that needs a value but stands last matches none of the value branches and
        // falls through to the unknown-option error, as "--save" at the end does.
        const bool hasValue = i + 1 < arguments.size();
        if (a == u"--zoom" && hasValue) {
            bool ok = false;
            options.zoom = arguments[++i].toDouble(&ok);
            if (!ok || options.zoom < 1 || options.zoom > 6400)
                return err += QStringLiteral("kavrit-view: --zoom takes a percent from 1 to 6400\n"), 2;
        } else if (a == u"--spread" && hasValue) {
            bool ok = false;
            options.spreadMode = arguments[++i].toInt(&ok);
            if (!ok || options.spreadMode < 0 || options.spreadMode > 3)
                return err += QStringLiteral("kavrit-view: --spread takes 0, 1, 2 or 3\n"), 2;
        } else if (a == u"--grab" && hasValue) {
            grab = arguments[++i];
        } else if (a == u"--save" && hasValue) {
            save = arguments[++i];
        } else if (a == u"--print-paragraph") {
            printParagraph = true;
        } else if (a == u"--help" || a == u"-h") {
            // Answers as soon as it is reached, so a bad value further left is reported instead:
            // "--zoom 0 --help" ends with the zoom error.
            return out += QString::fromLatin1(kKavritViewUsage), 0;
        } else if (a == u"--version") {
            return out += QStringLiteral("kavrit-view %1\n").arg(QLatin1String(KAVRIT_VERSION)), 0;
        } else if (a.startsWith(u'-')) {
            return err +=
                   QStringLiteral("kavrit-view: unknown option %1\n").arg(a) + QString::fromLatin1(kKavritViewUsage),
                   2;
        } else {
            positional << a;
        }
    }
    // Exactly one path is required; none or two give the usage and status 2.
    if (positional.size() != 1) return err += QString::fromLatin1(kKavritViewUsage), 2;
    // Checked before the application and window exist, so a refused grab has neither opened nor
    // touched the document.
    if (!grab.isEmpty() && TQOutputWritesOverDocument(positional[0], grab))
        return err += QStringLiteral("kavrit-view: %1: the output would replace its input\n").arg(grab), 1;
    // A caller that already has a QApplication leaves the callback out.
    if (makeApplication) makeApplication();
    QString error;
    // Local to this function, so the widgets are gone before the caller destroys its QApplication.
    const std::unique_ptr<ViewWindow> window = openViewWindow(positional[0], options, &error);
    if (!window) return err += QStringLiteral("kavrit-view: %1\n").arg(error), 1;
    if (!grab.isEmpty()) {
        // Renders the widget without showing it. This path returns before the event loop, so
        // --print-paragraph and --save have no effect together with --grab.
        const QImage image = window->window().grab().toImage();
        // The format is named, so the file is a PNG whatever its suffix.
        if (image.isNull() || !image.save(grab, "PNG"))
            return err += QStringLiteral("kavrit-view: %1: cannot be written\n").arg(grab), 1;
        return 0;
    }
    window->window().show();
    window->view().setFocus();
    const int status = QApplication::exec();
    // Input still queued when the loop ended is applied now; otherwise the last keys typed could
    // be lacking from the printed paragraph and the saved file.
    window->view().flushEventQueue();
    // Added before saving, so the paragraph is still delivered when the save fails and the status
    // becomes 1.
    if (printParagraph) out += window->caretParagraph() + u'\n';
    if (!save.isEmpty() && !window->save(save, &error)) return err += QStringLiteral("kavrit-view: %1\n").arg(error), 1;
    return status;
}

}  // namespace kavrit
