#pragma once
// The find strip of a document window, in one of two modes. The normal mode: the recent searches,
// the find field, whole words and ignore case, the expand button, Previous, Next and Done. The
// expanded mode adds the replace field, the scope, from the beginning and ignore diacritics, the
// status text, Replace, Replace & Find and Replace All, and the loading and saving of find actions
// in its options popup. The mode the strip opens in is the default "default find strip expanded"
// (on unless set), written whenever the user switches.
//
// The strip holds the search (both expressions, options, scope, the comment, and the identity of a
// saved action it shows) and keeps both modes' controls in step with it. Commands go to the owner
// (the document); every change of the search goes to the find buffer all windows share
// (TQFindBuffer.h), which a window becoming active loads. Each search (find, replace and find,
// replace all) with a find expression is added to the recent searches of the action store.
// Status: "Nothing Found" (with a beep on find), "Nothing Replaced" (with a beep), "N Replaced".
// Return in any field finds forward; Tab alternates the expanded fields and from the normal field
// hands the focus to the owner; Done and Escape close the strip. The Previous and Next buttons show
// and trigger the window's actions of Find Previous and Find Next once it gives them, so that their
// enabled state comes from the commands' validation.
// Main thread only.

#include "app/findui/TQKavritRegexField.h"

#include "findsets/TQFindAction.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace kavrit {

class TQFindActionManager;
class TQFindSetManager;
class TQFindStripContainer;
class TQFindStripOptionsPopup;
class TQMatchLocationPopup;
class TQOperationProgressNotifier;
class TQStyleSet;
class UserDefaults;

inline const QString kTQDefaultFindStripExpandedKey = QStringLiteral("default find strip expanded");

class TQFindStripControllerOwner {
public:
    virtual ~TQFindStripControllerOwner() = default;
    // The document's style set: the fields' character styles, the names stored in find actions
    // and those a loaded action's are looked up in (null: none).
    virtual Ref<TQStyleSet> findStripStyleSet() = 0;
    // Where a loaded action's style names resolve: that set, the document's styles beside it and
    // the global sets (the replace side's own set is picked among them).
    virtual TQFindActionStyleScope findStripStyleScope() { return {.styleSet = findStripStyleSet()}; }
    // Finds and selects the next match of the action's find side within its scope (backwards: the
    // previous); false when there is none.
    virtual bool findStripFind(const TQFindAction& action, bool backwards) = 0;
    // How many matches the action's find side has within its scope; 0 when the owner does not
    // count them (nor in a selection).
    virtual std::uint64_t findStripMatchCount(const TQFindAction&) { return 0; }
    // Replaces the selected match by the action's replace side; false when nothing was replaced.
    virtual bool findStripReplace(const TQFindAction& action) = 0;
    // Replaces every match as one change, reporting to the notifier; the count.
    virtual std::uint64_t findStripReplaceAll(const TQFindAction& action, TQOperationProgressNotifier* progress) = 0;
    // The selected text as plain text.
    virtual QString findStripSelectionAsString() = 0;
    // The strip closed: the text takes the focus.
    virtual void findStripDidClose() = 0;
    // Tab in the normal find field.
    virtual void findStripWantsToPassFocus() = 0;
};

class TQFindStripController final : public QWidget, private TQRegexEditorDelegate {
    Q_OBJECT
public:
    enum Mode { NoMode = 0, Normal = 1, Expanded = 2 };

    // The stores are the shared ones unless set; the defaults the standard ones.
    explicit TQFindStripController(TQFindStripControllerOwner& owner, QWidget* parent = nullptr);
    ~TQFindStripController() override;

    void setContainer(TQFindStripContainer* container) { container_ = container; }
    // Null: no recent searches, no saving or loading.
    void setStores(TQFindActionManager* actions, TQFindSetManager* sets);
    void setDefaults(UserDefaults* defaults);
    void setProgressNotifier(TQOperationProgressNotifier* progress) { progress_ = progress; }
    // The window's actions of Find Next and Find Previous, which the Next and Previous buttons of
    // both modes show (under the strip's short titles, the actions' icon text) and trigger; the
    // window validates them again at searchChanged. Null: the strip's own actions, enabled while
    // there is a find expression.
    void setFindCommandActions(QAction* next, QAction* previous);

    // ---- Mode
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    void setModeFromDefault();
    // The expand button: the other mode, written as the default.
    void toggleMode();
    // "find_strip_expand_n", or "find_strip_expand_plus_n" while settings of the expanded mode are
    // in force (a scope other than everywhere, options other than whole words and ignore case).
    QString expandImageName() const;

    // ---- The search
    const Ref<const TQRegexGroup>& findRegex() const { return findRegex_; }
    const Ref<const TQRegexGroup>& replaceRegex() const { return replaceRegex_; }
    std::uint16_t matchOptions() const { return options_; }
    std::uint32_t matchLocation() const { return location_; }
    const QString& lastOperationStatus() const { return status_; }
    const QString& findActionID() const { return findActionID_; }
    const QString& findSetID() const { return findSetID_; }
    const QString& comment() const { return comment_; }
    void setFindRegex(const Ref<const TQRegexGroup>& regex, bool writeBuffer);
    void setReplaceRegex(const Ref<const TQRegexGroup>& regex, bool writeBuffer);
    void setMatchOptionFlag(std::uint16_t flag, bool on, bool writeBuffer);
    void setMatchLocation(std::uint32_t location, bool writeBuffer);
    // Every character attribute find supports, the null value where nothing is searched (set).
    const Ref<Dictionary>& findCharacterAttributes() const { return findAttributes_; }
    const Ref<Dictionary>& replaceCharacterAttributes() const { return replaceAttributes_; }
    void setFindCharacterAttributes(const Dictionary& attributes, bool writeBuffer);
    void setReplaceCharacterAttributes(const Dictionary& attributes, bool writeBuffer);
    // The side's attributes back to nothing searched (set).
    void clearFindFormatting();
    void clearReplaceFormatting();
    // The document's style set changed: the fields show it.
    void ownerStyleSetChanged() { adjust(); }
    // The strip's find action.
    Ref<const TQFindAction> findAction() const;

    // ---- Commands
    void focusFindField(bool selectAll = true);
    // Nothing with an empty find expression. The answer: found.
    bool findNext(bool forward);
    bool findNext() { return findNext(true); }
    bool findPrevious() { return findNext(false); }
    bool replace();
    void replaceAndFind();
    std::uint64_t replaceAll();
    void done();
    // Loads the action (its scope kept, even one the menu lacks); the saved-action identity and
    // the status cleared, the comment the action's. Its find style is looked up in the document (or
    // made by name, so the field shows it), its replace style in the action's own style set, whose
    // name the strip's action keeps while that style stays. Not written to the find buffer.
    void loadFindAction(const TQFindAction& action, bool focusOnFindField);
    // Loads a saved action with its identity, writing the find buffer.
    void loadFindAction(const TQFindAction& action, const QString& findActionID, const QString& findSetID);
    // The load panel's choice; false when cancelled or the action does not read (an alert).
    bool loadFindActionFromPanel();
    // Stores the strip's action over the saved one (not saveAs, with an identity), else asks a
    // name and a set and stores a new action. False when cancelled or a write failed (an alert).
    bool saveFindAction(bool saveAs);
    // The buffer's action, when it differs from the strip's.
    void loadFromFindBuffer();
    // The text as the find expression, one literal, written to the find buffer; nothing for an
    // empty text.
    void loadFindString(const QString& text);
    void loadFindExpressionFromSelection();

    // ---- Controls (the current mode's where both have one)
    TQKavritRegexField& findEditor() const;
    TQKavritRegexField& replaceEditor() const { return *replaceField_; }
    QToolButton& previousButton() const;
    QToolButton& nextButton() const;
    QPushButton& replaceButton() const { return *replace_; }
    QPushButton& replaceAndFindButton() const { return *replaceAndFind_; }
    QPushButton& replaceAllButton() const { return *replaceAll_; }
    QPushButton& doneButton() const;
    QToolButton& expandButton() const;
    TQMatchLocationPopup& scopePopup() const { return *scope_; }
    TQFindStripOptionsPopup& optionsPopup() const;
    QCheckBox& ignoreCaseCheckbox() const;
    QCheckBox& wholeWordsCheckbox() const;
    QString statusText() const;

signals:
    // The search changed: whether there is anything to find may have.
    void searchChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildNormalView();
    void buildExpandedView();
    TQKavritRegexField* makeField(QWidget* parent, const QString& name, bool isReplace);
    void adjust();
    void setStatus(const QString& status);
    // The status of a find that found: the count of the action's matches ("3 Found"), or none.
    QString foundStatus(const TQFindAction& action);
    void writeFindBuffer();
    void addRecentSearch();
    void optionChosen(TQFindStripOptionsPopup& popup);
    QString savedActionName() const;
    void alert(const QString& message, const QString& detail = {});

    void regexEditorRegexChanged(TQRegexEditor&, const Ref<const TQRegexGroup>& regex) override;
    void regexEditorAttributesChanged(TQRegexEditor&, bool hasFormatting) override;
    bool regexEditorInsertNewline(TQRegexEditor&) override;
    bool regexEditorInsertTab(TQRegexEditor&) override;
    std::optional<Ref<const TQRegexGroup>>
    regexEditorFilterPastedRegex(TQRegexEditor&, const Ref<const TQRegexGroup>& group, std::int64_t) override;

    TQFindStripControllerOwner& owner_;
    TQFindStripContainer* container_ = nullptr;
    TQFindActionManager* actions_ = nullptr;
    TQFindSetManager* sets_ = nullptr;
    UserDefaults* defaults_ = nullptr;
    TQOperationProgressNotifier* progress_ = nullptr;

    Mode mode_ = NoMode;
    Ref<const TQRegexGroup> findRegex_;
    Ref<const TQRegexGroup> replaceRegex_;
    Ref<Dictionary> findAttributes_;
    Ref<Dictionary> replaceAttributes_;
    // The replace style a loaded action resolved in another style set, and that set's name.
    ObjectRef loadedReplaceStyle_;
    QString loadedReplaceStyleSetName_;
    std::uint16_t options_ = kTQMatchIgnoreCase;
    std::uint32_t location_ = kTQMatchLocationEverywhere;
    QString status_;
    QString problem_;
    QString findActionID_;
    QString findSetID_;
    QString comment_;
    bool adjusting_ = false;

    struct NormalView {
        QWidget* view = nullptr;
        TQKavritRegexField* find = nullptr;
        QCheckBox* wholeWords = nullptr;
        QCheckBox* ignoreCase = nullptr;
        QToolButton* previous = nullptr;
        QToolButton* next = nullptr;
        QPushButton* done = nullptr;
        QToolButton* expand = nullptr;
        TQFindStripOptionsPopup* options = nullptr;
    } normal_;
    struct ExpandedView {
        QWidget* view = nullptr;
        TQKavritRegexField* find = nullptr;
        QCheckBox* fromBeginning = nullptr;
        QCheckBox* wholeWords = nullptr;
        QCheckBox* ignoreCase = nullptr;
        QCheckBox* ignoreDiacritics = nullptr;
        QToolButton* previous = nullptr;
        QToolButton* next = nullptr;
        QPushButton* done = nullptr;
        QToolButton* expand = nullptr;
        TQFindStripOptionsPopup* options = nullptr;
        QLabel* status = nullptr;
    } expanded_;
    TQKavritRegexField* replaceField_ = nullptr;
    QPushButton* replace_ = nullptr;
    QPushButton* replaceAndFind_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
    TQMatchLocationPopup* scope_ = nullptr;
    QAction* ownNext_ = nullptr;
    QAction* ownPrevious_ = nullptr;
};

}  // namespace kavrit
