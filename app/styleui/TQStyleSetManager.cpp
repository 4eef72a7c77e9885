/*
 * Keeps the global style sets in memory, mirrors them to one file per set and shows them in the
 * Styles menu. Containment notifications pass through a nesting counter, so a group of changes is
 * stored once and then relayed by kind; the notification of modified styles stores directly.
 * Storing skips files whose data has not changed and deletes only files this manager has read or
 * written. The menu is updated lazily: client and list changes only raise flags, and the menu's
 * update callback then rebuilds or adjusts the items for the front client's selected set.
 */
#include "app/styleui/TQStyleSetManager.h"

#include "app/styleui/StyleUITr.h"

#include "app/styleui/TQLegacyStyleLists.h"
#include "app/styleui/TQStyleMenuItems.h"

#include "app/controls/TQPlainTextWidgets.h"
#include "app/controls/TQStylePopups.h"

#include "editing/TQAttributesEditor.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/fileformat/TQStyleSetFile.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"

#include "base/Log.h"
#include "base/xml/TQPropertyList.h"

#include "platform/foundation/FileWrapper.h"

#include <QApplication>
#include <QCollator>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace kavrit {

namespace {

// The relayed kinds, in the order their changes are told.
constexpr std::array<TQStyleKind, 6> kRelayedKinds = {TQStyleKind::Character, TQStyleKind::Paragraph,
                                                      TQStyleKind::List,      TQStyleKind::Section,
                                                      TQStyleKind::Page,      TQStyleKind::Note};

// The largest style-set file read.
constexpr qint64 kMaximumStyleSetFileSize = qint64(64) << 20;

// The file's dictionary; null when it cannot be read or holds none.
// A pipe or device in a file's place is refused at once, never waited on.
Ref<const Dictionary> styleSetFileDictionary(const QString& path) {
    Error error;
    const std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(path, kMaximumStyleSetFileSize, &error);
    if (!data) {
        // A file that cannot be read is logged here; one that reads but holds no dictionary
        // answers null without a log entry.
        TQLog_imp(1, QStringLiteral("style set file not read: %1"), error.text());
        return nullptr;
    }
    const ObjectRef plist = TQPropertyListWithData(*data, &error);
    return refCast<const Dictionary>(plist);
}

// Builds a set from the model's default styles without reading any file, so it can serve when no
// resource decodes. The note style is given the same character and paragraph styles that the set
// itself lists, not separate ones.
Ref<TQStyleSet> styleSetOfModelDefaults() {
    const Ref<TQCharacterStyle> character = TQCharacterStyle::defaultCharacterStyle();
    const Ref<TQParagraphStyle> paragraph = TQParagraphStyle::defaultParagraphStyle();
    TQStyleArraysByKind styles;
    styles[int(TQStyleKind::Character)] = {character};
    styles[int(TQStyleKind::Paragraph)] = {paragraph};
    styles[int(TQStyleKind::List)] = {TQListStyle::defaultListStyle()};
    styles[int(TQStyleKind::Section)] = {TQSectionStyle::defaultSectionStyle()};
    styles[int(TQStyleKind::Page)] = {TQPageStyle::defaultPageStyle()};
    styles[int(TQStyleKind::Note)] = {
        TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(StyleUITr::tr("Footnote"), character, paragraph)};
    TQStyleIDsByKind defaults;
    // The first style of a kind becomes its default; a kind without styles is passed over, as
    // front() needs an element, and keeps an empty ID.
    for (const TQStyleKind kind : kTQAllStyleKinds)
        if (!styles[int(kind)].empty()) defaults[int(kind)] = styles[int(kind)].front()->styleID();
    auto set = makeRef<TQStyleSet>(StyleUITr::tr("Default"), TQStyleSet::generateUniqueStyleSetID(), nullptr,
                                   std::move(styles), std::move(defaults));
    set->ensureValidSet();
    return set;
}

// Modal: it returns once the user has dismissed the box.
void runLockedAlert(const QString& message) {
    QMessageBox box(QMessageBox::Warning, StyleUITr::tr("Locked style set"), StyleUITr::tr("Locked style set"),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(message);
    box.exec();
}

}  // namespace

QByteArray TQProgramFactoryStyleSetResource() {
    Dictionary file;
    // The envelope lies under "key:version", the same composed key that getDefaultStyleSet() looks
    // up, so the two must change together.
    file.setObjectForKey(Data::with(TQStyleSetEnvelopeData(*styleSetOfModelDefaults())),
                         QStringLiteral("%1:%2").arg(kTQStyleSetResourceKey).arg(kTQStyleSetWrittenVersion));
    Error error;
    return TQPropertyListXMLData(file, &error);
}

// ---- Life

TQStyleSetManager::TQStyleSetManager(TQStyleSetManagerOptions options) : options_(std::move(options)) {
    // The handler captures the position in kRelayedKinds rather than the kind, because that
    // position is also the kind's slot in changed_ and later picks the kind to relay.
    for (std::size_t relayed = 0; relayed < kRelayedKinds.size(); ++relayed)
        observers_.observe(TQStyleSet::containmentNotificationForKind(kRelayedKinds[relayed]), nullptr,
                           [this, relayed](const Notification&) { styleSetChanged(relayed); });
    // This path does not touch the nesting or changed_: the sets are stored at once, and no
    // containment change is relayed.
    observers_.observe(kTQStylesHasBeenModifiedNotification, nullptr,
                       [this](const Notification&) { storeStyleSets(); });
}

TQStyleSetManager::~TQStyleSetManager() {
    // The menu can outlive the manager, and the chain functions of its items hold this pointer, so
    // the items are taken out before the manager goes.
    TQNotifyingMenu::removeClient(this);
    if (stylesMenu_) removeOwnItems(*stylesMenu_);
}

namespace {
TQStyleSetManager* sharedStyleSetManager = nullptr;
}  // namespace

TQStyleSetManager& TQStyleSetManager::sharedManager() {
    if (!sharedStyleSetManager) {
        // Kept for the rest of the run; later calls, also while it loads, answer it.
        sharedStyleSetManager = new TQStyleSetManager();
        sharedStyleSetManager->loadStyleSets();
    }
    return *sharedStyleSetManager;
}

// Makes and loads nothing: null until sharedManager() has been called for the first time.
TQStyleSetManager* TQStyleSetManager::sharedManagerIfMade() { return sharedStyleSetManager; }

void TQStyleSetManager::showLockedStyleSetAlert() {
    runLockedAlert(StyleUITr::tr("Current style set is locked. You cannot modify it."));
}

void TQStyleSetManager::showLockedStyleAlert() {
    runLockedAlert(StyleUITr::tr("This style belongs to a locked style set. It cannot be modified.\nTo make changes "
                                 "to this style unlock the style set."));
}

const TQApplicationSupportResourceManager& TQStyleSetManager::support() const {
    // Reading, storing and disabling style set files all go through this folder, so one given in
    // the options redirects all of them.
    return options_.supportFolder ? *options_.supportFolder : TQApplicationSupportResourceManager::sharedManager();
}

// ---- Loading and storing

namespace {

// Taken over the envelope data, not the whole file, so that loading and storing compare like with
// like.
QByteArray digestOf(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256); }

}  // namespace

void TQStyleSetManager::loadStyleSets() {
    // The file bookkeeping is reset with the list: ownFiles_ decides which files storing may
    // delete, and storedDigests_ which it may skip, so neither may keep names from an earlier
    // load.
    styleSets_.clear();
    ownFiles_.clear();
    storedDigests_.clear();
    std::vector<QString> names = support()
                                     .enumerateFilesInFolderExtension(kTQStyleSetFolder, kTQStyleSetFileExtension)
                                     .value_or(std::vector<QString>{});
    // Names sort by collation without regard to case, and the stable sort keeps names that compare
    // equal in the order the folder gave them. This order becomes the order of the list and of the
    // menu.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QStringList disabled;
    for (const QString& name : names) {
        const QString path = support().composeFullResourceFilePathWithFolderFileExtension(kTQStyleSetFolder, name,
                                                                                          kTQStyleSetFileExtension);
        const Ref<const Dictionary> file = path.isEmpty() ? nullptr : styleSetFileDictionary(path);
        const std::optional<TQStyleSetVersionData> stored = file ? TQStyleSetDataOfFileDictionary(*file) : std::nullopt;
        // No data of a version read here: left in place, neither loaded nor moved.
        if (!stored) continue;
        const TQStyleSetDecoding decoded =
            TQDecodeStyleSetData(stored->data, {.legacyClasses = &TQLegacyStyleListClasses()});
        if (!decoded.styleSet) {
            TQLog_imp(1, QStringLiteral("unable to load style set from data: %1, disabling style set"), name);
            disabled << name;
            continue;
        }
        // The file name wins over the name inside the data, since storing derives the file from
        // the set's name. A file "B" whose data says "A" loads as "B" and is stored to "B" again;
        // otherwise it would be written to "A".
        if (decoded.styleSet->name() != name) decoded.styleSet->setName(name);
        styleSets_.push_back(decoded.styleSet);
        ownFiles_.insert(name);
        // Data of any other readable version gets no digest, so the next storeStyleSets() finds no
        // match and writes the set in the current version.
        if (stored->version == kTQStyleSetWrittenVersion) storedDigests_.insert(name, digestOf(stored->data));
    }
    for (const QString& name : disabled) {
        const QString from = support().composeFullResourceFilePathWithFolderFileExtension(kTQStyleSetFolder, name,
                                                                                          kTQStyleSetFileExtension);
        const QString to = support().composeFullResourceFilePathWithFolderFileExtension(kTQDisabledStyleSetFolder, name,
                                                                                        kTQStyleSetFileExtension);
        if (from.isEmpty() || to.isEmpty()) continue;
        // QFile::rename() does not overwrite, so a file disabled earlier under the same name has
        // to go first.
        QFile::remove(to);
        QFile::rename(from, to);
    }
}

// Brings the folder in line with the list and answers whether everything succeeded. A failure
// concerns one set only: the loop goes on with the others, and all failures are reported together
// at the end.
bool TQStyleSetManager::storeStyleSets() {
    ++storeCount_;
    QStringList failures;
    QSet<QString> written;
    QSet<QString> listed;
    for (const Ref<TQStyleSet>& set : styleSets_) {
        const QString name = set->name();
        // Entered before any check can skip the set, so a set that fails to store still protects
        // the file of its name from the deletion below.
        listed.insert(name);
        if (const QString problem = TQStyleSetFileNameProblem(name); !problem.isEmpty()) {
            failures << StyleUITr::tr("\"%1\": %2").arg(name, problem);
            continue;
        }
        // Two sets of one name would share a file. Once one has been stored, a later one is
        // reported instead of overwriting it.
        if (written.contains(name)) {
            failures << StyleUITr::tr("\"%1\": another style set of this name is stored").arg(name);
            continue;
        }
        // A file of the name this manager never read is kept when it cannot be read: the set
        // would replace it.
        if (!ownFiles_.contains(name) &&
            support().resourceFileExistsWithFolderFileExtension(kTQStyleSetFolder, name, kTQStyleSetFileExtension)) {
            const QString path = support().composeFullResourceFilePathWithFolderFileExtension(kTQStyleSetFolder, name,
                                                                                              kTQStyleSetFileExtension);
            if (!styleSetFileDictionary(path)) {
                failures << StyleUITr::tr("\"%1\": a file of this name that cannot be read is in the way").arg(name);
                continue;
            }
        }
        const QByteArray data = TQStyleSetEnvelopeData(*set);
        // A matching digest is not enough to skip the write: the file must also still exist, so
        // one deleted from outside is written again.
        const QByteArray digest = digestOf(data);
        // Unchanged since this manager read or wrote the file: nothing to write.
        if (ownFiles_.contains(name) && storedDigests_.value(name) == digest &&
            support().resourceFileExistsWithFolderFileExtension(kTQStyleSetFolder, name, kTQStyleSetFileExtension)) {
            // Counts as written although nothing was saved, so that a second set of this name is
            // still refused.
            written.insert(name);
            continue;
        }
        Error error;
        if (!support().saveResourceWithKeyVersionFolderFileExtension(Data::with(data), kTQStyleSetResourceKey,
                                                                     kTQStyleSetWrittenVersion, kTQStyleSetFolder, name,
                                                                     kTQStyleSetFileExtension, &error)) {
            // Without a digest the set is written at the next store, even if its data has gone
            // back to what was last saved.
            storedDigests_.remove(name);
            failures << StyleUITr::tr("\"%1\": %2").arg(name, error.text());
            continue;
        }
        written.insert(name);
        ownFiles_.insert(name);
        storedDigests_.insert(name, digest);
    }
    // The files of sets removed or renamed since they were read or written.
    const QSet<QString> gone = ownFiles_ - listed;
    // With ownFiles_ {A, B} and B renamed to C, listed is {A, C}: C was written above, and only
    // then is B's file deleted here. A file this manager neither read nor wrote is not in
    // ownFiles_ and stays.
    for (const QString& name : gone) {
        support().deleteResourceFileExtensionFolder(name, kTQStyleSetFileExtension, kTQStyleSetFolder);
        // Success is judged by the file being gone, so one that was already missing counts as
        // deleted. A file that remains stays in ownFiles_, and the next store tries again.
        if (support().resourceFileExistsWithFolderFileExtension(kTQStyleSetFolder, name, kTQStyleSetFileExtension))
            failures << StyleUITr::tr("\"%1\": the file of the removed style set could not be deleted").arg(name);
        else {
            ownFiles_.remove(name);
            storedDigests_.remove(name);
        }
    }
    if (failures.isEmpty()) return true;
    reportStoreFailures(failures);
    return false;
}

void TQStyleSetManager::reportStoreFailures(const QStringList& failures) const {
    for (const QString& failure : failures) TQLog_imp(1, QStringLiteral("style set not stored: %1"), failure);
    const QString message = StyleUITr::tr("Some style sets could not be saved. Their files were left as they were.");
    // A handler given in the options replaces the message box, which would block until dismissed;
    // the log entries are written either way.
    if (options_.showStoreFailure) {
        options_.showStoreFailure(message, failures);
        return;
    }
    QMessageBox box(QMessageBox::Warning, StyleUITr::tr("Style sets not saved"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(failures.join(u'\n'));
    TQShowPlainText(box);
    box.exec();
}

// ---- The sets

void TQStyleSetManager::setStyleSetArray(std::vector<Ref<TQStyleSet>> sets) {
    // Changes the list in memory only and stores nothing. The files of dropped sets go at the next
    // storeStyleSets(), which no longer finds their names listed.
    styleSets_ = std::move(sets);
    needToRebuildMenu_ = true;
    emit styleSetListChanged();
}

bool TQStyleSetManager::containsStyleSet(const TQStyleSet* set) const {
    // Compares identity, not content: another object with the same name or ID is not contained.
    return set && std::ranges::any_of(styleSets_, [set](const Ref<TQStyleSet>& s) { return s.get() == set; });
}

Ref<TQStyleSet> TQStyleSetManager::styleSetNamed(const QString& name) const {
    // The match is exact, case included, unlike the sorting of the list; of several sets with one
    // name the first is answered.
    const auto it = std::ranges::find_if(styleSets_, [&](const Ref<TQStyleSet>& s) { return s->name() == name; });
    return it == styleSets_.end() ? nullptr : *it;
}

Ref<TQStyleSet> TQStyleSetManager::styleSetWithNameMustReturn(const QString& name, bool mustReturn) {
    if (Ref<TQStyleSet> set = styleSetNamed(name)) return set;
    // The fallback need not be a member of the list, so containsStyleSet() can be false for the
    // set answered here.
    return mustReturn ? getDefaultStyleSet() : nullptr;
}

Ref<TQStyleSet> TQStyleSetManager::styleSetWithID(const QString& styleSetID) const {
    const auto it =
        std::ranges::find_if(styleSets_, [&](const Ref<TQStyleSet>& s) { return s->stylesetID() == styleSetID; });
    return it == styleSets_.end() ? nullptr : *it;
}

Ref<TQStyleSet> TQStyleSetManager::firstValidSet() const {
    // List order decides between several valid sets; null when none is valid or the list is empty.
    const auto it = std::ranges::find_if(styleSets_, [](const Ref<TQStyleSet>& s) { return s->isValidStyleSet(); });
    return it == styleSets_.end() ? nullptr : *it;
}

Ref<TQStyleSet> TQStyleSetManager::getDefaultStyleSet() const {
    // Decoded once and then kept, so repeated calls answer the same object and later edits to it
    // persist for the life of the manager.
    if (defaultFallbackSet_) return defaultFallbackSet_;
    // Without a resource in the options the program's own defaults are encoded and then decoded
    // below, so both sources take the same path.
    const QByteArray resource =
        options_.factoryResource.isEmpty() ? TQProgramFactoryStyleSetResource() : options_.factoryResource;
    Error error;
    const Ref<const Dictionary> file = refCast<const Dictionary>(TQPropertyListWithData(resource, &error));
    const auto* data =
        file
            ? objectCast<const Data>(
                  file->objectForKey(QStringLiteral("%1:%2").arg(kTQStyleSetResourceKey).arg(kTQStyleSetWrittenVersion))
                      .get())
            : nullptr;
    TQStyleSetDecoding decoded;
    if (data) decoded = TQDecodeStyleSetData(data->bytes(), {.duplicating = true});
    if (!decoded.styleSet) {
        TQLog_imp(1, QStringLiteral("the factory style set does not read: %1"),
                  data ? decoded.failure : QStringLiteral("no \"StyleSet:5\""));
        // A resource that does not decode is logged and replaced by a set built directly, so
        // callers never get null.
        decoded.styleSet = styleSetOfModelDefaults();
    }
    defaultFallbackSet_ = decoded.styleSet;
    return defaultFallbackSet_;
}

Ref<TQStyleSet> TQStyleSetManager::defaultStyleSet() const { return getDefaultStyleSet(); }

// ---- Documents and the front client

void TQStyleSetManager::registerDocument(TQStyleSetManagerClient* document) {
    if (!document || std::ranges::find(openDocuments_, document) != openDocuments_.end()) return;
    // The entries at one index of openDocuments_, documentKeys_ and documentWatches_ belong to the
    // same document. Whatever adds or removes in one list must do so in all three.
    openDocuments_.push_back(document);
    // The base pointer is taken now, while the document is whole. The gone signal carries a
    // pointer of this type, which can then be matched without touching the object.
    TQFrontClient* key = document;
    documentKeys_.push_back(key);
    // Told while the client's own destruction runs: only its key is compared.
    documentWatches_.push_back(
        connect(document->lifetime(), &TQFrontClientLifetime::gone, this, [this](TQFrontClient* gone) {
            const auto it = std::ranges::find(documentKeys_, gone);
            if (it == documentKeys_.end()) return;
            const auto index = it - documentKeys_.begin();
            openDocuments_.erase(openDocuments_.begin() + index);
            documentWatches_.erase(documentWatches_.begin() + index);
            documentKeys_.erase(it);
            emit documentUnregistered();
        }));
    emit documentRegistered();
}

void TQStyleSetManager::unregisterDocument(TQStyleSetManagerClient* document) {
    const auto it = std::ranges::find(openDocuments_, document);
    if (it == openDocuments_.end()) return;
    const auto index = it - openDocuments_.begin();
    // The watch is cut first, so the document's later destruction no longer reaches this manager.
    disconnect(documentWatches_[index]);
    documentWatches_.erase(documentWatches_.begin() + index);
    documentKeys_.erase(documentKeys_.begin() + index);
    openDocuments_.erase(it);
    // Sent only after all three lists agree again, so a slot that asks the manager finds the
    // document gone.
    emit documentUnregistered();
}

void TQStyleSetManager::registerFrontClient(TQStyleSetManagerClient* client) {
    // Registering the present client again does nothing, not even to the menu flags. Null is
    // accepted and leaves no client in front.
    if (client == frontClient_) return;
    // Only the client in front is watched, so the destruction of an earlier one cannot clear its
    // successor.
    disconnect(frontClientWatch_);
    frontClient_ = client;
    frontClientKey_ = client;
    if (client)
        frontClientWatch_ =
            connect(client->lifetime(), &TQFrontClientLifetime::gone, this, [this](TQFrontClient* gone) {
                if (gone != frontClientKey_) return;
                frontClient_ = nullptr;
                frontClientKey_ = nullptr;
                needToRebuildMenu_ = true;
            });
    needToRebuildMenu_ = true;
}

void TQStyleSetManager::resignFrontClient(TQStyleSetManagerClient* client) {
    // Only the client in front can resign: if A registers and then B, a late resignation by A
    // leaves B in place.
    if (!client || client != frontClient_) return;
    disconnect(frontClientWatch_);
    frontClient_ = nullptr;
    frontClientKey_ = nullptr;
    needToRebuildMenu_ = true;
}

void TQStyleSetManager::adjustForClient(TQStyleSetManagerClient* client) {
    // Asks for new marks and enabling at the next update, not for new items; calls from a client
    // that is not in front have no effect.
    if (client && client == frontClient_) needToAdjustMenu_ = true;
}

// ---- Modification nesting

void TQStyleSetManager::startModification() {
    // Only the outermost start clears the marks. An inner start must keep the kinds already marked
    // by the changes around it.
    if (modificationNesting_ == 0) changed_.fill(false);
    ++modificationNesting_;
}

void TQStyleSetManager::endModification() {
    // An end without a start is warned about and ignored, so the count never drops below zero.
    if (modificationNesting_ <= 0) {
        qWarning("TQStyleSetManager: Ilegal modification nesting");
        return;
    }
    // With an outer start the count is 1. Each change of a set raises it to 2 and back to 1,
    // returning here with only its kind marked; the outer end reaches 0 and stores once for all of
    // them.
    if (--modificationNesting_ > 0) return;
    // Taken out and cleared before storing and relaying, so that changes made by a slot meanwhile
    // are marked afresh and not mixed with those being told.
    const std::array<bool, 6> changed = std::exchange(changed_, {});
    if (std::ranges::none_of(changed, [](bool c) { return c; })) return;
    // Stored before the relays, so slots run after the attempt to write the files; they are called
    // in the order of kRelayedKinds.
    storeStyleSets();
    for (std::size_t relayed = 0; relayed < changed.size(); ++relayed)
        if (changed[relayed]) emit TQStyleContainmentChanges::shared().containmentChanged(kRelayedKinds[relayed]);
}

void TQStyleSetManager::styleSetChanged(std::size_t relayed) {
    // Outside any nesting this pair is complete in itself, 0 to 1 to 0, and stores and relays the
    // change at once.
    startModification();
    changed_[relayed] = true;
    endModification();
}

// ---- The Styles menu

void TQStyleSetManager::setStylesMenu(QMenu* menu) {
    // The menu left behind must lose these items, since they would go on calling into this
    // manager.
    if (stylesMenu_) removeOwnItems(*stylesMenu_);
    stylesMenu_ = menu;
    // Nothing is built here; the flag makes the next notifyingMenuClientUpdate() fill the new
    // menu.
    needToRebuildMenu_ = true;
    if (menu)
        TQNotifyingMenu::addClient(this);
    else
        TQNotifyingMenu::removeClient(this);
}

void TQStyleSetManager::removeOwnItems(QMenu& menu) {
    // Items before the first index are not this manager's and stay. Each removal moves the rest
    // down, so the same index is taken again: if it were 2 in a menu of 5 items, index 2 would be
    // removed three times.
    while (menu.actions().size() > kTQStyleSetMenuFirstIndex) {
        QAction* item = menu.actions().at(kTQStyleSetMenuFirstIndex);
        menu.removeAction(item);
        // removeAction() does not delete. Actions created by the menu have it as parent and are
        // deleted here; one merely inserted belongs to its own parent.
        if (item->parent() == &menu) delete item;
    }
}

void TQStyleSetManager::buildStyleSetMenu(const TQStyleSet* extraSet, QMenu& menu) {
    removeOwnItems(menu);
    // Captures the manager and reads chain_ at each trigger, so items already built follow a chain
    // that is set later.
    const auto chain = [this] { return chain_; };
    menu.addSeparator();
    TQAddLabeledSeparator(menu, StyleUITr::tr("Style Sets"));
    // A set that is not valid is left out of the menu but remains in the list, and is stored like
    // the others.
    for (const Ref<TQStyleSet>& set : styleSets_)
        if (set->isValidStyleSet()) TQAddCommandMenuItem(menu, set->name(), TQCommandId::SetStyleSet, set, chain);
    if (extraSet) {
        menu.addSeparator();
        // A set outside the global list gets a diamond before its name, so a client's own "Report"
        // can be told from a global "Report".
        const QString title =
            containsStyleSet(extraSet) ? extraSet->name() : StyleUITr::tr("%1 %2").arg(QChar(0x25C6), extraSet->name());
        TQAddCommandMenuItem(menu, title, TQCommandId::SetStyleSet, ObjectRef(const_cast<TQStyleSet*>(extraSet)),
                             chain);
    }
    menu.addSeparator();
    QAction* edit = TQAddCommandMenuItem(menu, TQCommandTitleText(TQCommandId::ShowStyleSetsEditorWindow),
                                         TQCommandId::ShowStyleSetsEditorWindow, nullptr, chain);
    TQSetCommandItemTitle(*edit, TQCommandTitleText(TQCommandId::ShowStyleSetsEditorWindow),
                          TQCommandId::ShowStyleSetsEditorWindow);
    // By this tag disableStyleSetsMenu() recognises the one item that it leaves enabled.
    TQSetMenuItemTag(*edit, kTQEditStyleSetsMenuItemTag);
}

void TQStyleSetManager::adjustStyleSetsMenu(QMenu& menu, const TQStyleSet* selectedSet, bool enableItems) {
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = kTQStyleSetMenuFirstIndex; i < items.size(); ++i) {
        QAction& item = *items[i];
        // The null check has to come first: separators and the edit item carry no object, so with
        // no selected set they would compare equal and be marked.
        const bool selected = selectedSet && TQMenuItemObject(item).get() == selectedSet;
        TQSetMenuItemState(item, selected ? TQMenuItemState::on : TQMenuItemState::off);
        // Also enables again what an earlier pass switched off. It must run before
        // validateItems(), which only disables.
        item.setEnabled(!item.isSeparator() && enableItems);
    }
    validateItems(menu);
}

// The counterpart of adjustStyleSetsMenu() for when no client is in front: no set is marked, and
// commands that choose a set are off whatever the chain says.
void TQStyleSetManager::disableStyleSetsMenu(QMenu& menu) {
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = kTQStyleSetMenuFirstIndex; i < items.size(); ++i) {
        QAction& item = *items[i];
        TQSetMenuItemState(item, TQMenuItemState::off);
        item.setEnabled(!item.isSeparator() && TQMenuItemTag(item) == kTQEditStyleSetsMenuItemTag);
    }
    validateItems(menu);
}

void TQStyleSetManager::validateItems(QMenu& menu) const {
    // Only ever switches items off, so the caller sets the enabled state first. Without a chain
    // every item passes and the caller's choice stands.
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = kTQStyleSetMenuFirstIndex; i < items.size(); ++i)
        if (items[i]->isEnabled() && !TQChainValidatesItem(*items[i], chain_)) items[i]->setEnabled(false);
}

void TQStyleSetManager::notifyingMenuClientUpdate() {
    QMenu* menu = stylesMenu_;
    if (!menu) return;
    // This reference keeps the selected set alive during the update, as the raw pointer extra
    // below may point to it.
    const Ref<TQStyleSet> selected = frontClient_ ? frontClient_->getSelectedStyleSet() : nullptr;
    // A set of the client's own shows below the global ones; a client's new set of its own needs
    // the menu built again.
    const TQStyleSet* extra = selected && !containsStyleSet(selected.get()) ? selected.get() : nullptr;
    // Going from global set A to the client's own set X changes extra from null to X and rebuilds
    // the menu. Going from A to global set B leaves it null, so the marks move only if an
    // adjustment was asked for.
    if (needToRebuildMenu_ || extra != builtExtraSet_) {
        buildStyleSetMenu(extra, *menu);
        builtExtraSet_ = extra;
        // Fresh items carry no state yet, so a rebuild always needs the adjustment below.
        needToAdjustMenu_ = true;
    } else if (!needToAdjustMenu_) {
        return;
    }
    if (frontClient_)
        adjustStyleSetsMenu(*menu, selected.get(), frontClient_->canSetStyleSet());
    else
        disableStyleSetsMenu(*menu);
    // Both flags drop together, because a rebuild has included the adjustment.
    needToRebuildMenu_ = false;
    needToAdjustMenu_ = false;
}

}  // namespace kavrit
