#pragma once
// The search of a document window's find strip, kept apart from the strip's controls so that the
// window's Find Next, Find Previous and Use Selection for Find work, and its search lasts, while no
// strip is made or shown: both expressions with their character attributes, options, scope, the
// comment, the identity of a saved action it shows and the status of the last command. Commands
// go to the owner (the document); every change of the search the caller asks for goes to the find
// buffer all windows share (TQFindBuffer.h). Each search (find, replace and find, replace all)
// with a find expression is added to the recent searches of the action store, whose failures, and
// those of the set store, become the status. Status: "Nothing Found" (with a beep on find),
// "Nothing Replaced" (with a beep), "N Found" when the owner counts the matches, "N Replaced".
// changed() follows every change. Main thread only.

#include "findsets/TQFindAction.h"

#include <QObject>

#include <cstdint>

namespace kavrit {

class TQFindActionManager;
class TQFindSetManager;
class TQOperationProgressNotifier;
class TQStyleSet;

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

class TQFindStripSearch final : public QObject {
    Q_OBJECT
public:
    // The stores are the shared ones unless set.
    explicit TQFindStripSearch(TQFindStripControllerOwner& owner, QObject* parent = nullptr);
    ~TQFindStripSearch() override;

    TQFindStripControllerOwner& owner() const { return owner_; }
    // Null: no recent searches, no saving or loading.
    void setStores(TQFindActionManager* actions, TQFindSetManager* sets);
    TQFindActionManager* actionStore() const { return actions_; }
    TQFindSetManager* setStore() const { return sets_; }
    // Where Replace All reports; the shared progress panel unless set.
    void setProgressNotifier(TQOperationProgressNotifier* progress) { progress_ = progress; }

    // ---- The search
    const Ref<const TQRegexGroup>& findRegex() const { return findRegex_; }
    const Ref<const TQRegexGroup>& replaceRegex() const { return replaceRegex_; }
    std::uint16_t matchOptions() const { return options_; }
    std::uint32_t matchLocation() const { return location_; }
    const QString& status() const { return status_; }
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
    // The saved action the search now is (empty: none), stored under the set.
    void setSavedIdentity(const QString& findActionID, const QString& findSetID);
    // The name of the saved action in the store; empty without one.
    QString savedActionName() const;
    // The search as a find action.
    Ref<const TQFindAction> findAction() const;

    // ---- Commands
    // Nothing with an empty find expression. The answer: found.
    bool findNext(bool forward);
    bool replace();
    void replaceAndFind();
    std::uint64_t replaceAll();
    // Loads the action (its scope kept, even one a menu lacks); the saved-action identity and the
    // status cleared, the comment the action's. Its find style is looked up in the document (or
    // made by name), its replace style in the action's own style set, whose name the search's
    // action keeps while that style stays. Not written to the find buffer.
    void loadFindAction(const TQFindAction& action);
    // Loads a saved action with its identity, writing the find buffer.
    void loadFindAction(const TQFindAction& action, const QString& findActionID, const QString& findSetID);
    // The buffer's action, when it differs from the search's.
    void loadFromFindBuffer();
    // The text as the find expression, one literal, written to the find buffer; nothing for an
    // empty text.
    void loadFindString(const QString& text);
    void loadFindExpressionFromSelection();
    void writeFindBuffer();

signals:
    void changed();

private:
    void setStatus(const QString& status);
    // The status of a find that found: the count of the action's matches ("3 Found"), or none.
    QString foundStatus(const TQFindAction& action);
    void addRecentSearch();

    TQFindStripControllerOwner& owner_;
    TQFindActionManager* actions_ = nullptr;
    TQFindSetManager* sets_ = nullptr;
    TQOperationProgressNotifier* progress_ = nullptr;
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
};

}  // namespace kavrit
