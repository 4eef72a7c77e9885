#pragma once
// The frame every modal style editor shares: the window with the name field, Save (or Create),
// Cancel and the previous and next buttons above the kind's own controls; the working copy of the
// style (its identifier kept) written back onto the set's style in place by Save, thrown away by
// Cancel; the locked test; the session.
//
// A session blocks the style managers and palettes, registers the editor as the front client of
// the palettes of its kind and runs a local event loop in which the other windows (the document
// windows) refuse input while the floating palettes (tool windows) keep working. Save, Create,
// Cancel, Escape and the title bar's close end it; closing counts as Cancel. The block ends with
// the session, the palettes resigned first. Blocks nest in the application controller, so an
// editor opened while blocked leaves the outer block in place.
//
// Main thread only. The owner is not retained; it hears the end of each session once.

#include "app/styleui/TQStyleManagers.h"

#include "app/services/TQAnalytics.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QEventLoop;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kavrit {

class UserDefaults;

// What the editors and popovers ask of the application. The alerts default to the style-set
// manager's; blocking does nothing until the shell sets it to the application controller's. A
// refused entry beeps (TQSystemBeep).
struct TQStyleUIServices {
    std::function<void()> showLockedStyleAlert;
    std::function<void()> showLockedStyleSetAlert;
    std::function<void()> blockManagersAndPalettes;
    std::function<void()> unblockManagersAndPalettes;
    // The open documents take no editing (true) or take it again (false) around a style-sets
    // session: a document given the focus would lift the managers' block.
    std::function<void(bool block)> blockDocumentEditing;
    // The question before a style is deleted from its set (title, message): true for Delete.
    std::function<bool(const QString&, const QString&)> confirmStyleDeletion;
    // The paper size of the shared print settings, in points; A4 until the shell sets it.
    std::function<Size()> paperSize;

    static TQStyleUIServices& shared();
};

// An editor's window: closing it or Escape tells closing instead of just hiding.
class TQStyleEditorWindow final : public QDialog {
    Q_OBJECT
public:
    TQStyleEditorWindow();
    void reject() override;

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
};

class TQStyleEditorFrame : public TQStyleEditor {
public:
    ~TQStyleEditorFrame() override;
    TQStyleEditorFrame(const TQStyleEditorFrame&) = delete;
    TQStyleEditorFrame& operator=(const TQStyleEditorFrame&) = delete;

    const TQStyle& originalStyle() const override { return *originalStyle_; }
    TQStyle& editedStyle() const { return *editedStyle_; }
    const Ref<TQStyleSet>& styleSet() const { return styleSet_; }
    TQStyleEditorOwner* owner() const { return owner_; }

    bool runEditingSession(bool create) override;
    // Another style of the kind, a fresh copy of it; the session and the window stay.
    void editStyle(Ref<TQStyle> style);
    // The copy applied onto the style when it holds changes.
    void saveChanges();
    bool didMakeChanges() const { return madeChanges_; }
    bool finishedOK() const { return finishedOK_; }
    // Until Save, Create or Cancel ends it (its loop may still be returning).
    bool inSession() const { return loop_ != nullptr && !ending_; }

    // Loaded and centred on the first call.
    TQStyleEditorWindow& window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    QLineEdit* nameField() const { return nameField_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* previousButton() const { return previousButton_; }
    QPushButton* nextButton() const { return nextButton_; }

    // ---- The frame's actions
    void styleNameEdited();
    void save();
    void cancel();
    void previousStyle();
    void nextStyle();

protected:
    TQStyleEditorFrame(Ref<TQStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner, UserDefaults* defaults);

    // "Character style: %1" and its kind's siblings, of the StyleUITr context.
    virtual QString titleFormat() const = 0;
    virtual TQAnalyticsTraceKind feature() const = 0;
    // False for an editor whose session counts no feature.
    virtual bool countsFeature() const { return true; }
    // The kind's controls, below the name.
    virtual void buildBody(QVBoxLayout& body) = 0;
    // Once the window is loaded.
    virtual void wakeUp() {}
    virtual void registerFrontClients() = 0;
    virtual void resignFrontClients() = 0;
    // The window shown from the copy; ends with adjustFrame().
    virtual void adjustToCurrentStyle() = 0;
    virtual void storePreviewSettings() = 0;
    // What the kind keeps of the window also when the user cancels; before the session ends.
    virtual void storeSettingsOnCancel() {}
    // At the start of every session, before the window is shown from the copy.
    virtual void sessionWillStart() {}
    // The kind's state reset for another style (editStyle).
    virtual void styleReplaced() {}

    bool styleBelongsToLockedSet() const;
    // When the style is locked: the locked-style alert (once for all the changes of one press of a
    // mouse button, a drag), the window shown again, true.
    bool refusedAsLocked();
    void markChanged() { madeChanges_ = true; }
    // Title, name, Save, previous and next from the copy.
    void adjustFrame();
    UserDefaults& defaults() const;

    Ref<TQStyle> editedStyle_;

private:
    // The copy applied onto the style as a style modification (TQModifyStyle).
    void applyEditedStyle();
    void load();
    void stopSession();

    Ref<TQStyle> originalStyle_;
    Ref<TQStyleSet> styleSet_;
    TQStyleEditorOwner* owner_;
    UserDefaults* defaults_;
    bool madeChanges_ = false;
    // The locked-style alert was shown during the mouse press still held.
    bool lockedAlertInPress_ = false;
    bool finishedOK_ = false;
    bool blocked_ = false;
    bool ending_ = false;
    std::unique_ptr<TQStyleEditorWindow> window_;
    QLineEdit* nameField_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QEventLoop* loop_ = nullptr;
    struct DisabledWindow {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    std::vector<DisabledWindow> disabledWindows_;
};

}  // namespace kavrit
