#pragma once
// kavrit-view DOCUMENT [--zoom N] [--spread M] [--grab OUT.png] [--print-paragraph] [--save OUT]:
// the document shown in a window through the document view (app/views/TQTextDocumentView.h) at N
// percent (1 fits the width, 2 the page; default 100) in spread mode M (0 one-up, 1 two-up, 2
// four-up, 3 facing pages), the caret at the start of the text. The user types, clicks and drags
// as in the document window; Ctrl+Z undoes, Ctrl+Shift+Z redoes, Ctrl+X, Ctrl+C and Ctrl+V cut,
// copy and paste through the system clipboard, Ctrl+A selects the whole text, Ctrl+Q quits. With
// --grab the window is drawn once into OUT.png and the program exits; with --print-paragraph the
// paragraph holding the caret is printed on quitting; with --save the document is written to OUT
// (a zipped package) on quitting, else nothing is saved.
//
// The window's document (ViewDocument) stands in for the document of the document window: it
// owns the document model, hands every layout's page plans to the view and answers the view's and
// the model's owner protocols with what a window without menus, palettes or dialogs has.
//
// The program's start-up must have run; main thread.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace kavrit {

class TQKavritDocumentModel;
class TQTextDocumentView;

struct ViewWindowOptions {
    double zoom = 100;
    int spreadMode = 0;
};

// One document in its window.
class ViewWindow {
public:
    virtual ~ViewWindow() = default;
    // The top-level window (a scroll area around the view).
    virtual QWidget& window() = 0;
    virtual TQTextDocumentView& view() = 0;
    virtual TQKavritDocumentModel& documentModel() = 0;
    // The text of the paragraph holding the caret, its break left out.
    virtual QString caretParagraph() = 0;
    // The text flows since the window opened.
    virtual int flowCount() const = 0;
    // Writes the document as the window's save does (the header or footer being edited first);
    // false with the reason.
    virtual bool save(const QString& path, QString* error) = 0;
};

// Null with the reason when the document cannot be opened.
std::unique_ptr<ViewWindow> openViewWindow(const QString& path, const ViewWindowOptions& options, QString* error);

// Runs the command with its arguments (program name excluded): 0 done, 1 failed (the reason on
// err), 2 bad arguments (usage on err). makeApplication, when given, makes the QApplication once
// the arguments ask for a window (--help and --version need no display).
int runKavritView(const QStringList& arguments, QString& out, QString& err,
                  const std::function<void()>& makeApplication = {});

}  // namespace kavrit
