#pragma once
// The find strip of a document window, in one of two modes. The normal mode: the recent searches,
// the find field, whole words and ignore case, the expand button, Previous, Next and Done. The
// expanded mode adds the replace field, the scope, from the beginning and ignore diacritics, the
// status text, Replace, Replace & Find and Replace All, and the loading and saving of find actions
// in its options popup. The mode the strip opens in is the default "default find strip expanded"
// (on unless set), written whenever the user switches.
//
// The strip shows a search (TQFindStripSearch.h: both expressions, options, scope, the comment, the
// identity of a saved action, the status), its own or one its window keeps, and keeps both modes'
// controls in step with it; the search's commands go to its owner (the document) and its changes
// to the find buffer all windows share (TQFindBuffer.h), which a window becoming active loads.
// Return in any field finds forward; Tab alternates the expanded fields and from the normal field
// hands the focus to the owner; Done and Escape close the strip. The Previous and Next buttons show
// and trigger the window's actions of Find Previous and Find Next once it gives them, so that their
// enabled state comes from the commands' validation.
// Main thread only.

#include "app/findui/TQFindStripSearch.h"
#include "app/findui/TQKavritRegexField.h"

#include "findsets/TQFindAction.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace kavrit {

class TQFindStripContainer;
class TQFindStripOptionsPopup;
class TQMatchLocationPopup;
class UserDefaults;

inline const QString kTQDefaultFindStripExpandedKey = QStringLiteral("default find strip expanded");

class TQFindStripController final : public QWidget, private TQRegexEditorDelegate {
    Q_OBJECT
public:
    enum Mode { NoMode = 0, Normal = 1, Expanded = 2 };

    // A strip of its own search for the owner; the stores are the shared ones unless set, the
    // defaults the standard ones.
    explicit TQFindStripController(TQFindStripControllerOwner& owner, QWidget* parent = nullptr);
    // A strip showing the search, which outlives it.
    explicit TQFindStripController(TQFindStripSearch& search, QWidget* parent = nullptr);
    ~TQFindStripController() override;

    TQFindStripSearch& search() const { return search_; }
    void setContainer(TQFindStripContainer* container) { container_ = container; }
    // Null: no recent searches, no saving or loading.
    void setStores(TQFindActionManager* actions, TQFindSetManager* sets);
    void setDefaults(UserDefaults* defaults);
    void setProgressNotifier(TQOperationProgressNotifier* progress) { search_.setProgressNotifier(progress); }
    // The window's actions of Find Next and Find Previous, which the Next and Previous buttons of
    // both modes show (under the strip's short titles, the actions' icon text) and trigger; the
    // window validates them again whenever the search changes. Null: the strip's own actions,
    // enabled while there is a find expression.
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

    // ---- The search (TQFindStripSearch.h)
    const Ref<const TQRegexGroup>& findRegex() const { return search_.findRegex(); }
    const Ref<const TQRegexGroup>& replaceRegex() const { return search_.replaceRegex(); }
    std::uint16_t matchOptions() const { return search_.matchOptions(); }
    std::uint32_t matchLocation() const { return search_.matchLocation(); }
    const QString& lastOperationStatus() const { return search_.status(); }
    const QString& findActionID() const { return search_.findActionID(); }
    const QString& findSetID() const { return search_.findSetID(); }
    const QString& comment() const { return search_.comment(); }
    void setFindRegex(const Ref<const TQRegexGroup>& regex, bool writeBuffer) {
        search_.setFindRegex(regex, writeBuffer);
    }
    void setReplaceRegex(const Ref<const TQRegexGroup>& regex, bool writeBuffer) {
        search_.setReplaceRegex(regex, writeBuffer);
    }
    void setMatchOptionFlag(std::uint16_t flag, bool on, bool writeBuffer) {
        search_.setMatchOptionFlag(flag, on, writeBuffer);
    }
    void setMatchLocation(std::uint32_t location, bool writeBuffer) { search_.setMatchLocation(location, writeBuffer); }
    const Ref<Dictionary>& findCharacterAttributes() const { return search_.findCharacterAttributes(); }
    const Ref<Dictionary>& replaceCharacterAttributes() const { return search_.replaceCharacterAttributes(); }
    void setFindCharacterAttributes(const Dictionary& attributes, bool writeBuffer) {
        search_.setFindCharacterAttributes(attributes, writeBuffer);
    }
    void setReplaceCharacterAttributes(const Dictionary& attributes, bool writeBuffer) {
        search_.setReplaceCharacterAttributes(attributes, writeBuffer);
    }
    // The side's attributes back to nothing searched (set).
    void clearFindFormatting();
    void clearReplaceFormatting();
    // The document's style set changed: the fields show it.
    void ownerStyleSetChanged() { adjust(); }
    Ref<const TQFindAction> findAction() const { return search_.findAction(); }

    // ---- Commands
    void focusFindField(bool selectAll = true);
    bool findNext(bool forward) { return search_.findNext(forward); }
    bool findNext() { return findNext(true); }
    bool findPrevious() { return findNext(false); }
    bool replace() { return search_.replace(); }
    void replaceAndFind() { search_.replaceAndFind(); }
    std::uint64_t replaceAll() { return search_.replaceAll(); }
    void done();
    // The search's loading (not written to the find buffer), then the find field focused when
    // asked.
    void loadFindAction(const TQFindAction& action, bool focusOnFindField);
    // Loads a saved action with its identity, writing the find buffer; the find field focused.
    void loadFindAction(const TQFindAction& action, const QString& findActionID, const QString& findSetID);
    // The load panel's choice; false when cancelled or the action does not read (an alert).
    bool loadFindActionFromPanel();
    // Stores the strip's action over the saved one (not saveAs, with an identity), else asks a
    // name and a set and stores a new action. False when cancelled or a write failed (an alert).
    bool saveFindAction(bool saveAs);
    void loadFromFindBuffer() { search_.loadFromFindBuffer(); }
    void loadFindString(const QString& text) { search_.loadFindString(text); }
    void loadFindExpressionFromSelection() { search_.loadFindExpressionFromSelection(); }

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
    TQFindStripController(std::unique_ptr<TQFindStripSearch> search, QWidget* parent);
    void build();
    void buildNormalView();
    void buildExpandedView();
    TQKavritRegexField* makeField(QWidget* parent, const QString& name, bool isReplace);
    // The controls shown in step with the search.
    void adjust();
    void optionChosen(TQFindStripOptionsPopup& popup);
    void alert(const QString& message, const QString& detail = {});

    void regexEditorRegexChanged(TQRegexEditor&, const Ref<const TQRegexGroup>& regex) override;
    void regexEditorAttributesChanged(TQRegexEditor&, bool hasFormatting) override;
    bool regexEditorInsertNewline(TQRegexEditor&) override;
    bool regexEditorInsertTab(TQRegexEditor&) override;
    std::optional<Ref<const TQRegexGroup>>
    regexEditorFilterPastedRegex(TQRegexEditor&, const Ref<const TQRegexGroup>& group, std::int64_t) override;

    std::unique_ptr<TQFindStripSearch> ownSearch_;
    TQFindStripSearch& search_;
    TQFindStripContainer* container_ = nullptr;
    UserDefaults* defaults_ = nullptr;

    Mode mode_ = NoMode;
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
