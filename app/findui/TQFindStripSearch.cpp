/*
 * Keeps one search as plain state, turns it into a const TQFindAction on demand and hands that to
 * the owner to find or replace. The setters store a new value, emit changed() and, when asked,
 * write the whole search to the shared find buffer. The searching commands record the search
 * first, then call the owner, then turn its answer into a status. Loading runs the other way, from
 * an action back into the fields. Store failures arrive by notification and share the status line
 * with the commands.
 */
#include "app/findui/TQFindStripSearch.h"

#include "app/findui/FindUITr.h"

#include "app/controls/TQProgressPanel.h"

#include "base/TQValueTypes.h"
#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindBuffer.h"
#include "findsets/TQFindSetManager.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/styles/TQStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/NotificationCenter.h"

namespace kavrit {

TQFindStripSearch::TQFindStripSearch(TQFindStripControllerOwner& owner, QObject* parent)
    : QObject(parent), owner_(owner), findRegex_(TQRegex::regex()), replaceRegex_(TQRegex::regex()),
      findAttributes_(nullCharacterAttributesDictionary(true)),
      replaceAttributes_(nullCharacterAttributesDictionary(true)) {
    setStores(&TQFindActionManager::sharedManager(), &TQFindSetManager::sharedManager());
}

TQFindStripSearch::~TQFindStripSearch() { NotificationCenter::defaultCenter().removeObserver(this); }

// Dropping the observers first lets this be called again: the old stores stop reporting here, and
// a store passed twice does not report double. A null store is not observed.
void TQFindStripSearch::setStores(TQFindActionManager* actions, TQFindSetManager* sets) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this);
    actions_ = actions;
    sets_ = sets;
    // A store's failure (an index set aside, a file not written) is shown in the status line.
    const auto showProblem = [this](const Notification& notification) {
        if (const auto* message =
                notification.userInfo ? notification.userInfo->valueForKey<String>("message") : nullptr) {
            problem_ = message->string();
            setStatus(problem_);
        }
    };
    if (actions_) center.addObserver(this, kTQFindActionManagerStoreFailedNotification, actions_, showProblem);
    if (sets_) center.addObserver(this, kTQFindSetManagerStoreFailedNotification, sets_, showProblem);
}

// ---- State

void TQFindStripSearch::setFindRegex(const Ref<const TQRegexGroup>& regex, bool writeBuffer) {
    // Null stands for the empty expression, so findRegex_ can be dereferenced unchecked in
    // isEqual() and isEmpty().
    const Ref<const TQRegexGroup> value = regex ? regex : TQRegex::regex();
    if (!value->isEqual(*findRegex_)) {
        findRegex_ = value;
        emit changed();
    }
    // Written even when the expression is unchanged, since the buffer is shared and may hold
    // another window's search by now.
    if (writeBuffer) writeFindBuffer();
}

void TQFindStripSearch::setReplaceRegex(const Ref<const TQRegexGroup>& regex, bool writeBuffer) {
    const Ref<const TQRegexGroup> value = regex ? regex : TQRegex::regex();
    if (!value->isEqual(*replaceRegex_)) {
        replaceRegex_ = value;
        emit changed();
    }
    if (writeBuffer) writeFindBuffer();
}

void TQFindStripSearch::setMatchOptionFlag(std::uint16_t flag, bool on, bool writeBuffer) {
    // With options 5 and flag 4, off gives 5 & ~4 = 1 and on leaves 5; the other bits stay.
    options_ = on ? (options_ | flag) : (options_ & ~flag);
    emit changed();
    if (writeBuffer) writeFindBuffer();
}

void TQFindStripSearch::setMatchLocation(std::uint32_t location, bool writeBuffer) {
    location_ = location;
    emit changed();
    if (writeBuffer) writeFindBuffer();
}

void TQFindStripSearch::setFindCharacterAttributes(const Dictionary& attributes, bool writeBuffer) {
    if (!attributes.isEqual(*findAttributes_)) {
        findAttributes_ = makeRef<Dictionary>(attributes);
        emit changed();
    }
    if (writeBuffer) writeFindBuffer();
}

void TQFindStripSearch::setReplaceCharacterAttributes(const Dictionary& attributes, bool writeBuffer) {
    if (!attributes.isEqual(*replaceAttributes_)) {
        replaceAttributes_ = makeRef<Dictionary>(attributes);
        emit changed();
    }
    if (writeBuffer) writeFindBuffer();
}

// The buffer is not written here, since the action findAction() builds carries neither identifier.
void TQFindStripSearch::setSavedIdentity(const QString& findActionID, const QString& findSetID) {
    findActionID_ = findActionID;
    findSetID_ = findSetID;
    emit changed();
}

// An empty status means success. Say a store reports "disk full" during a replace: problem_ and
// status_ both hold it. The command's empty status then moves the text out of problem_ and calls
// again with it, which equals status_, so the message stays. The next empty status clears the
// line. exchange() empties problem_ before the inner call, so the recursion ends there.
void TQFindStripSearch::setStatus(const QString& status) {
    // A store's problem reported during the command outlasts its success.
    if (status.isEmpty() && !problem_.isEmpty()) return setStatus(std::exchange(problem_, QString()));
    if (status == status_) return;
    status_ = status;
    emit changed();
}

Ref<const TQFindAction> TQFindStripSearch::findAction() const {
    const auto* findStyle = findAttributes_->valueForKey<TQStyle>(kCharacterStyleKey);
    const auto* replaceStyle = replaceAttributes_->valueForKey<TQStyle>(kCharacterStyleKey);
    const Ref<TQStyleSet> styleSet = owner_.findStripStyleSet();
    const QString setName = styleSet ? styleSet->name() : QString();
    // The comparison is by object, not by name. While the replace attributes still hold the very
    // style loadFindAction() resolved, the loaded set's name is kept; with another style, or none,
    // the document's set name is used.
    const QString replaceSetName = replaceStyle && static_cast<const Object*>(replaceStyle) == loadedReplaceStyle_.get()
                                       ? loadedReplaceStyleSetName_
                                       : setName;
    return makeRef<TQFindAction>(
        TQFindActionFields{.findExpression = findRegex_,
                           .findCharacterOverrides = dictionaryByExtractingNonNullCharacterOverrides(*findAttributes_),
                           .findCharacterStyleName = findStyle ? findStyle->styleName() : QString(),
                           .findStyleSetName = setName,
                           .replaceExpression = replaceRegex_,
                           .replaceOverrides = dictionaryByExtractingNonNullCharacterOverrides(*replaceAttributes_),
                           .replaceCharacterStyleName = replaceStyle ? replaceStyle->styleName() : QString(),
                           .replaceCharacterStyleID = replaceStyle ? replaceStyle->styleID() : QString(),
                           .replaceStyleSetName = replaceSetName,
                           .matchLocation = static_cast<std::uint16_t>(location_),
                           .matchOptions = options_,
                           .comment = comment_});
}

QString TQFindStripSearch::savedActionName() const {
    if (findActionID_.isEmpty() || !actions_) return {};
    return actions_->findActionNameWithID(findActionID_);
}

// ---- Commands

void TQFindStripSearch::writeFindBuffer() { TQFindBuffer::shared().writeFindAction(findAction()); }

void TQFindStripSearch::addRecentSearch() {
    // A failed write is reported by the store.
    if (actions_) (void)actions_->addRecentFindAction(*findAction());
}

// The search is recorded before it runs, so one that finds nothing still reaches the buffer and
// the recent searches. The owner takes a backwards flag, hence the negated forward.
bool TQFindStripSearch::findNext(bool forward) {
    if (findRegex_->isEmpty()) return false;
    writeFindBuffer();
    addRecentSearch();
    const Ref<const TQFindAction> action = findAction();
    if (owner_.findStripFind(*action, !forward)) {
        setStatus(foundStatus(*action));
        return true;
    }
    setStatus(FindUITr::tr("Nothing Found"));
    TQSystemBeep();
    return false;
}

// Acts on the match already selected, so it neither checks for an empty find expression nor
// records the search.
bool TQFindStripSearch::replace() {
    if (owner_.findStripReplace(*findAction())) {
        setStatus({});
        return true;
    }
    setStatus(FindUITr::tr("Nothing Replaced"));
    TQSystemBeep();
    return false;
}

void TQFindStripSearch::replaceAndFind() {
    if (findRegex_->isEmpty()) return;
    writeFindBuffer();
    addRecentSearch();
    // One snapshot serves both steps. The result of the replacement is ignored: with no match
    // selected yet, the command just moves on to the next one.
    const Ref<const TQFindAction> action = findAction();
    (void)owner_.findStripReplace(*action);
    setStatus(owner_.findStripFind(*action, false) ? foundStatus(*action) : FindUITr::tr("Nothing Found"));
}

// The empty string for a count of 0 goes through setStatus(), so it clears the line or brings back
// a pending store problem.
QString TQFindStripSearch::foundStatus(const TQFindAction& action) {
    const std::uint64_t count = owner_.findStripMatchCount(action);
    return count == 0 ? QString() : FindUITr::tr("%1 Found").arg(count);
}

std::uint64_t TQFindStripSearch::replaceAll() {
    if (findRegex_->isEmpty()) return 0;
    writeFindBuffer();
    addRecentSearch();
    TQOperationProgressNotifier* progress = progress_ ? progress_ : &TQProgressPanel::sharedPanel();
    // Start and finish bracket the owner's call, and finish is also reported when nothing was
    // replaced.
    progress->operationDidStart(FindUITr::tr("Replace all"));
    const std::uint64_t count = owner_.findStripReplaceAll(*findAction(), progress);
    progress->operationDidFinish();
    if (count == 0) {
        setStatus(FindUITr::tr("Nothing Replaced"));
        TQSystemBeep();
    } else {
        setStatus(FindUITr::tr("%1 Replaced").arg(count));
    }
    return count;
}

// ---- Loading

void TQFindStripSearch::loadFindAction(const TQFindAction& action) {
    // The fields are set directly, not through the setters, so listeners get one changed() with
    // the whole search in place instead of several with a half-loaded one.
    findRegex_ = action.findExpression();
    replaceRegex_ = action.replaceExpression();
    const TQFindActionStyleScope scope = owner_.findStripStyleScope();
    findAttributes_ = action.resolvedFindAttributes(scope.styleSet.get(), scope.environment);
    const Ref<TQStyleSet> replaceSet = action.replaceStyleSet(scope);
    replaceAttributes_ = action.resolvedReplaceAttributes(replaceSet.get(), scope.environment);
    // Remembered for findAction(), which compares this object to tell whether the loaded style is
    // still in use.
    loadedReplaceStyle_ = replaceAttributes_->objectForKey(kCharacterStyleKey);
    loadedReplaceStyleSetName_ = replaceSet ? replaceSet->name() : QString();
    location_ = action.matchLocation();
    options_ = action.matchOptions();
    status_.clear();
    findActionID_.clear();
    findSetID_.clear();
    comment_ = action.comment();
    emit changed();
}

void TQFindStripSearch::loadFindAction(const TQFindAction& action, const QString& findActionID,
                                       const QString& findSetID) {
    // The order matters: loading clears both identifiers, so the identity has to be set after it.
    loadFindAction(action);
    setSavedIdentity(findActionID, findSetID);
    writeFindBuffer();
}

void TQFindStripSearch::loadFromFindBuffer() {
    const Ref<const TQFindAction>& buffered = TQFindBuffer::shared().findAction();
    // Returning on an equal action keeps the saved identity and the status, which loading would
    // clear.
    if (!buffered || buffered->isEqualToFindAction(*findAction())) return;
    loadFindAction(*buffered);
}

void TQFindStripSearch::loadFindString(const QString& text) {
    if (text.isEmpty()) return;
    setFindRegex(TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(text)}), true);
}

void TQFindStripSearch::loadFindExpressionFromSelection() { loadFindString(owner_.findStripSelectionAsString()); }

}  // namespace kavrit
