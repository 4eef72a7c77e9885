#pragma once
// What the document asks of the application shell (reached through this abstract owner, which
// the shell implements; TQKavritWidgetsDocumentHost is the plain Qt stand-in until it does) and of
// the panes and shared managers of its window (small interfaces with no-op defaults, bound by the
// panes, palettes and managers when they come).
//
// Main thread only.

#include "app/services/TQCommands.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQKavritDocument;
class TQStyle;
class TQStyleSet;
class TQTrackingRuler;
class UndoManager;

// An alert; runAlert answers 1000 for the first button, 1001 and 1002 for the next.
struct TQAlert {
    enum class Style { warning, informational, critical };
    Style style = Style::warning;
    QString message;
    QString informativeText;
    QStringList buttons;
    // The window's short title; empty: the message.
    QString title = {};
    // The index of the button Escape answers (Cancel); none: Escape answers only an alert of one
    // button.
    std::optional<int> cancelButton = std::nullopt;
};
inline constexpr int kTQAlertFirstButtonReturn = 1000;
inline constexpr int kTQAlertSecondButtonReturn = 1001;
inline constexpr int kTQAlertThirdButtonReturn = 1002;

class TQKavritDocumentHost {
public:
    virtual ~TQKavritDocumentHost() = default;
    // An application-modal alert.
    virtual int runAlert(const TQAlert& alert) = 0;
    // An error of an operation ("open", "save") shown to the user; never a cancelled one.
    virtual void presentError(const Error& error, const QString& operation) = 0;
    // The save panel: the path chosen for the document's package, empty when cancelled.
    virtual QString savePathForDocument(TQKavritDocument& document, const QString& suggestedName) = 0;
    // The support folder's "Backup" folder, made when missing; empty when it cannot be.
    virtual QString backupFolderPath() = 0;
    virtual bool moveToTrash(const QString& path) = 0;
    // The application's commands (New, Open..., Quit, the palettes) as the last link of a document
    // window's responder chain; null when the host has none.
    virtual TQCommandResponder* applicationResponder() { return nullptr; }
    // Asked before the document's window closes (Save, Don't Save or Cancel); false keeps it open.
    virtual bool documentShouldClose(TQKavritDocument& /*document*/) { return true; }
    // The document's window has closed.
    virtual void documentDidClose(TQKavritDocument& /*document*/) {}
    // The template every import starts from; empty: none (imports fail with code 7).
    virtual QString defaultImportTemplatePath() const { return {}; }
};

// The panes and strips of one window (outline, index and story panes, the track-changes and find
// strips).
class TQKavritDocumentPanes {
public:
    virtual ~TQKavritDocumentPanes() = default;
    // The window's margin ruler as the table trackers' ruler; null for none.
    virtual TQTrackingRuler* trackingRuler() { return nullptr; }
    virtual bool sidePaneVisible() { return false; }
    virtual void reloadOutline() {}
    virtual void refreshOutlineSelection(bool /*scroll*/) {}
    virtual void flushOutlineChanges() {}
    // The outline pane's state saved with the document; null: an empty one.
    virtual Ref<const Dictionary> outlineStateDictionary() { return nullptr; }
    virtual void refreshIndexPane() {}
    virtual void refreshStoryPoints() {}
    // Story pane, then index pane.
    virtual void takeSnapshot(UndoManager* /*undoManager*/) {}
    virtual void setTrackChangesStripVisible(bool /*visible*/) {}
    virtual void authorListChanged() {}
    virtual void ownerStyleSetChanged() {}
    // The window's frame in its saved form; empty without a window.
    virtual QString windowFrameString() { return {}; }
    // Before a save: the side pane's width and item and the index and story panes' choices into
    // the model.
    virtual void storeStateInModel() {}
    // The model read its dictionary again (a revert): the saved view settings apply again.
    virtual void restoreViewSettings() {}
};

// The application-wide managers and palettes the document tells of its changes (note manager,
// autotitle manager and palette, style-set manager, zoom manager, usage
// trace); bound once at start-up through hook().
class TQKavritDocumentManagers {
public:
    virtual ~TQKavritDocumentManagers() = default;
    static Hook<TQKavritDocumentManagers*>& hook();
    // The bound managers, else ones that do nothing.
    static TQKavritDocumentManagers& shared();

    virtual void adjustNoteManager(TQKavritDocument&) {}
    virtual void adjustNumberingManager(TQKavritDocument&) {}
    virtual void adjustZoomManager(TQKavritDocument&) {}
    virtual void showLockedStyleSetAlert() {}
    // A modal style editor; false without one.
    virtual bool editStyle(TQStyle&, TQStyleSet&) { return false; }
    // A use of the feature counted in the usage trace.
    virtual void logFeature(std::int32_t /*feature*/) {}
    virtual void updateMenus() {}
    // The statistics palette asks its front client again.
    virtual void adjustStatisticsPalette(TQKavritDocument&) {}
    // The document view took the focus: the autotitle and markings palettes and the style-set
    // manager take the document as their front client, in that order.
    virtual void registerFrontClient(TQKavritDocument&) {}
    // The document's window has loaded: the style-set manager lists the document (until it goes).
    virtual void registerDocument(TQKavritDocument&) {}
    // The document's window became key: the statistics palette and the note manager take the
    // document as their front client.
    virtual void documentBecameKey(TQKavritDocument&) {}
    // The document goes: every manager that has it as front client lets it go.
    virtual void resignDocument(TQKavritDocument&) {}
};

}  // namespace kavrit
