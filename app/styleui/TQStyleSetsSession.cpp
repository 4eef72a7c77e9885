/*
 * Runs one editing session over copies of style sets, from start through the set commands to stop.
 * The two vectors own the copies, while current_ and the keys of documents_ are bare pointers into
 * them, so a command that drops a copy must also move current_ and its map entry. New, duplicated
 * and globalized sets all join the global list, and nothing reaches the manager or a document
 * until stop(true). Both ways of stopping share the same teardown, which empties the lists and
 * lifts the blocks set by start.
 */
#include "app/styleui/TQStyleSetsSession.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/TQStyleSetManager.h"

#include "app/services/TQAnalytics.h"

#include "base/TQValueTypes.h"
#include "model/fileformat/TQStyleSetFile.h"
#include "model/strings/TQModificationScope.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/NotificationCenter.h"

namespace kavrit {

TQStyleSetsSession::TQStyleSetsSession(TQStyleSetManager& manager) : manager_(manager) {}

TQStyleSetsSession::~TQStyleSetsSession() {
    // A session that outlives its window ends as Cancel: the managers never stay blocked.
    stop(false);
}

void TQStyleSetsSession::start(TQStyleSetManagerClient* document) {
    // A second start would throw away the copies being edited and block the managers again without
    // a matching unblock.
    if (inSession_) return;
    current_ = nullptr;
    globalSets_.clear();
    documentSets_.clear();
    documents_.clear();
    for (const Ref<TQStyleSet>& set : manager_.styleSets())
        if (auto copy = TQEditableStyleSet::withExistingStyleSet(set)) globalSets_.push_back(std::move(copy));
    for (TQStyleSetManagerClient* open : manager_.openDocuments()) {
        const Ref<TQStyleSet> set = open ? open->getSelectedStyleSet() : nullptr;
        // A set the manager holds was already copied by the loop above, so a document using it
        // gets no copy of its own; a null document or one without a set is passed over too.
        if (!set || manager_.containsStyleSet(set.get())) continue;
        if (auto copy = TQEditableStyleSet::withExistingStyleSet(set, open)) {
            // The entry ties the copy to its document, both for the selection below and for
            // makeGlobal, which hands the document on to the new global copy.
            documents_[copy.get()] = open;
            documentSets_.push_back(std::move(copy));
        }
    }
    inSession_ = true;
    if (document)
        if (const Ref<TQStyleSet> set = document->getSelectedStyleSet()) {
            // A document's own copy before a global one of the same set.
            for (const auto& copy : documentSets_)
                if (documents_[copy.get()] == document) current_ = copy.get();
            // Reached when the document has no copy of its own, which is the usual case of a
            // document using a global set.
            if (!current_) current_ = editableStyleSetForOriginalStyleSet(set.get());
        }
    if (const auto& block = TQStyleUIServices::shared().blockManagersAndPalettes) block();
    if (const auto& block = TQStyleUIServices::shared().blockDocumentEditing) block(true);
}

void TQStyleSetsSession::stop(bool apply) {
    if (!inSession_) return;
    // Cleared first, since the copy it points to is destroyed further down.
    current_ = nullptr;
    if (apply) {
        // Taken before anything is written, so the comparison at the end tells whether the sets
        // were stored along the way.
        const std::uint64_t stores = manager_.storeCount();
        bool changed = false;
        {
            // The inner braces matter: the modification has to end before the notice is posted and
            // the store count is compared.
            TQModificationScope modification(manager_);
            std::vector<Ref<TQStyleSet>> sets;
            for (const auto& copy : globalSets_) {
                if (copy->originalSet()) {
                    // The call stands left of the ||, so it runs for every copy; the other way
                    // round, the first changed set would keep the later ones from being applied.
                    // The original object goes back into the array, so whoever holds it keeps
                    // seeing the same set.
                    changed = copy->applyChangesOnOriginal() || changed;
                    sets.push_back(copy->originalSet());
                } else {
                    // Without an original there is nothing to write back to, so the working set
                    // itself becomes the global set.
                    sets.push_back(copy->editableSet());
                }
            }
            manager_.setStyleSetArray(std::move(sets));
            for (const auto& copy : documentSets_) changed = copy->applyChangesOnOriginal() || changed;
            const std::vector<TQStyleSetManagerClient*>& open = manager_.openDocuments();
            for (const auto& copy : globalSets_) {
                const auto it = documents_.find(copy.get());
                // Only global copies are looked up, so an entry found here belongs to a set made
                // global. The document may have closed meanwhile, so its pointer is compared with
                // the open ones before it is dereferenced.
                if (it == documents_.end() || std::ranges::find(open, it->second) == open.end()) continue;
                emit documentSetMadeGlobal(*it->second, copy->editableSet());
            }
        }
        // Sets that were only added, removed or reordered leave this false: no notice goes out,
        // and the store call below covers them.
        if (changed)
            NotificationCenter::defaultCenter().postNotificationName(kTQStylesHasBeenModifiedNotification, this);
        // The end of the modification and the notice store the sets when they changed.
        if (manager_.storeCount() == stores) manager_.storeStyleSets();
    }
    globalSets_.clear();
    documentSets_.clear();
    documents_.clear();
    // The session is over before the blocks are lifted, so code run by these callbacks finds
    // inSession() false and no rows.
    inSession_ = false;
    if (const auto& block = TQStyleUIServices::shared().blockDocumentEditing) block(false);
    if (const auto& unblock = TQStyleUIServices::shared().unblockManagersAndPalettes) unblock();
    TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::StyleSetConfigure);
}

TQEditableStyleSet* TQStyleSetsSession::setAtRow(std::size_t row) const {
    if (row < globalSets_.size()) return globalSets_[row].get();
    // With 3 global and 2 document copies, row 4 becomes 1 and gives the second document copy,
    // while row 5 becomes 2 and gives null.
    row -= globalSets_.size();
    return row < documentSets_.size() ? documentSets_[row].get() : nullptr;
}

int TQStyleSetsSession::rowOfSet(const TQEditableStyleSet* set) const {
    for (std::size_t row = 0; row < rowCount(); ++row)
        if (setAtRow(row) == set) return int(row);
    return -1;
}

void TQStyleSetsSession::selectRow(int row) { current_ = row < 0 ? nullptr : setAtRow(std::size_t(row)); }

bool TQStyleSetsSession::isGlobal(const TQEditableStyleSet* set) const {
    return set && std::ranges::any_of(globalSets_, [set](const auto& copy) { return copy.get() == set; });
}

// The set must not be null: copies of new sets have a null original and would match it.
TQEditableStyleSet* TQStyleSetsSession::editableStyleSetForOriginalStyleSet(const TQStyleSet* set) const {
    for (const auto* list : {&globalSets_, &documentSets_})
        for (const auto& copy : *list)
            if (copy->originalSet().get() == set) return copy.get();
    return nullptr;
}

bool TQStyleSetsSession::hasSetWithName(const QString& name, const TQEditableStyleSet* exclude) const {
    return std::ranges::any_of(
        globalSets_, [&](const auto& copy) { return copy.get() != exclude && copy->editableSet()->name() == name; });
}

QString TQStyleSetsSession::generateUniqueSetName(const QString& name) const {
    if (!hasSetWithName(name, nullptr)) return name;
    // With "Report" and "Report 2" taken, the result is "Report 3". Numbering starts at 2 because
    // the plain name counts as the first.
    for (std::int64_t n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(name).arg(n);
        if (!hasSetWithName(candidate, nullptr)) return candidate;
    }
}

bool TQStyleSetsSession::canDeleteCurrentSet() const {
    if (!current_ || globalSets_.size() < 2 || !isGlobal(current_)) return false;
    // Besides the count, one of the remaining global sets must be valid, so deleting can't leave a
    // list of invalid sets only.
    return std::ranges::any_of(globalSets_, [this](const auto& copy) {
        return copy.get() != current_ && copy->editableSet()->isValidStyleSet();
    });
}

bool TQStyleSetsSession::canMakeCurrentSetGlobal() const { return current_ && !isGlobal(current_); }

QString TQStyleSetsSession::message() const {
    if (!current_) return {};
    QStringList texts;
    if (!current_->editableSet()->isValidStyleSet())
        texts << StyleUITr::tr(
            "A style set must have at least one style in every category.\nThis style set will not be displayed in the "
            "Style set menu.");
    if (current_->isLocked()) texts << StyleUITr::tr("This style set is locked, you cannot modify a locked set");
    return texts.join(u'\n');
}

void TQStyleSetsSession::addStyleSet() {
    if (!inSession_) return;
    TQStyleArraysByKind styles;
    TQStyleIDsByKind defaults;
    // The set starts unlocked and with no styles in any kind; the user fills it through the style
    // commands.
    auto set = makeRef<TQStyleSet>(
        generateUniqueSetName(StyleUITr::tr("untitled style set")), TQStyleSet::generateUniqueStyleSetID(),
        TQStyleSetLockingState::lockingStateWithValue(0), std::move(styles), std::move(defaults));
    globalSets_.push_back(TQEditableStyleSet::withNewStyleSet(set));
    current_ = globalSets_.back().get();
}

void TQStyleSetsSession::duplicateStyleSet() {
    if (!inSession_ || !current_) return;
    auto copy = TQEditableStyleSet::byDuplicatingSet(*current_->editableSet());
    if (!copy) return;
    // Copying "Report" gives "Report copy", then "Report copy 2". The copy starts unlocked even if
    // its source is locked, and it joins the global list even if the source is a document's set.
    copy->editableSet()->setName(generateUniqueSetName(StyleUITr::tr("%1 copy").arg(current_->editableSet()->name())));
    copy->editableSet()->setLockingState(TQStyleSetLockingState::lockingStateWithValue(0));
    globalSets_.push_back(std::move(copy));
    current_ = globalSets_.back().get();
}

void TQStyleSetsSession::deleteStyleSet() {
    if (!canDeleteCurrentSet()) {
        TQSystemBeep();
        return;
    }
    const std::size_t n = globalSets_.size();
    const auto it = std::ranges::find_if(globalSets_, [this](const auto& copy) { return copy.get() == current_; });
    const std::size_t i = std::size_t(it - globalSets_.begin());
    globalSets_.erase(it);
    // The list now holds n - 1 copies. Deleting index 1 of 4 selects the set that moved up into
    // index 1; deleting index 3 selects index 2, the new last one.
    current_ = globalSets_[i < n - 1 ? i : n - 2].get();
}

void TQStyleSetsSession::makeGlobal() {
    if (!inSession_ || !canMakeCurrentSetGlobal()) return;
    auto copy = TQEditableStyleSet::byDuplicatingSet(*current_->editableSet());
    if (!copy) return;
    copy->editableSet()->setName(current_->editableSet()->name());
    copy->editableSet()->setLockingState(current_->editableSet()->lockingState());
    // The document must be read before its entry is erased, and everything needed from the old
    // copy before erase_if destroys it. From then until the last line current_ dangles and may not
    // be dereferenced.
    TQStyleSetManagerClient* document = documents_[current_];
    copy->setGlobalizedFrom(document);
    documents_.erase(current_);
    documents_[copy.get()] = document;
    std::erase_if(documentSets_, [this](const auto& c) { return c.get() == current_; });
    globalSets_.push_back(std::move(copy));
    current_ = globalSets_.back().get();
}

QString TQStyleSetsSession::renameCurrentSet(const QString& name) {
    if (!current_) return {};
    // Tested before the file name rule, so leaving the field with the name untouched never reports
    // a problem, even for a name that rule would refuse.
    if (current_->editableSet()->name() == name) return {};
    if (const QString problem = TQStyleSetFileNameProblem(name); !problem.isEmpty()) return problem;
    if (hasSetWithName(name, current_)) return StyleUITr::tr("Another style set is named \"%1\".").arg(name);
    current_->editableSet()->setName(name);
    return {};
}

void TQStyleSetsSession::setCurrentSetLocked(bool locked) {
    if (current_)
        current_->editableSet()->setLockingState(TQStyleSetLockingState::lockingStateWithValue(locked ? 1 : 0));
}

}  // namespace kavrit
