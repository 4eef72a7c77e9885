/*
 * Turns a stored palette configuration into live heap groups and reads the live groups back into a
 * configuration, one per screen key or full-screen key. Loading, resetting and both full-screen
 * transitions go through setPaletteConfiguration, which replaces the whole set of groups. The
 * groups are held as QPointers, which go null when a group is destroyed elsewhere, so code that
 * dereferences them prunes first or tests them in its loop. Visibility has two separate memories:
 * the identifications kept by togglePalettes and the group list kept by setPalettesHidden.
 * Rectangles are in y-up screen space, where a frame's top edge is its maxY. Entering full screen
 * has no effect until loadDefaultConfiguration has run.
 */
#include "app/palettes/TQTPaletteManager.h"

#include "app/services/TQScreenAdditions.h"
#include "base/Log.h"
#include "editing/TQEditingUtilities.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

// The full-screen toolbar's height above the palette area.
constexpr double kFullScreenToolbarOffset = 67;
// Snapping distance, in points.
constexpr double kSnapDistance = 10;

TQTPaletteScreenLayout qtScreenLayout() {
    TQTPaletteScreenLayout layout{.key = currentScreenConfigurationKey(), .firstScreen = {}};
    // Qt gives null when no screen is connected; the key is then still filled in and firstScreen
    // keeps its initial value.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        layout.firstScreen = {TQScreenRectFromQt(screen->geometry()), TQScreenRectFromQt(screen->availableGeometry())};
    return layout;
}

}  // namespace

TQTPaletteManager::TQTPaletteManager() : screens_(qtScreenLayout) {}

TQTPaletteManager::~TQTPaletteManager() {
    // Deletes outright instead of going through releaseGroup; a pointer that has already gone null
    // needs no test, since deleting null does nothing.
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_) delete group.data();
}

TQTPaletteManager& TQTPaletteManager::sharedManager() {
    // The static is a pointer, so the manager's destructor does not run at exit, when Qt's
    // application object may already be gone.
    static auto* manager = new TQTPaletteManager();
    return *manager;
}

void TQTPaletteManager::setScreenLayoutProvider(std::function<TQTPaletteScreenLayout()> provider) {
    // An empty provider brings back the Qt layout, so screens_ can be called without a test;
    // calling an empty std::function would throw.
    screens_ = provider ? std::move(provider) : std::function<TQTPaletteScreenLayout()>(qtScreenLayout);
}

TQTPaletteScreenLayout TQTPaletteManager::screenLayout() const { return screens_(); }

// Const queries call this too, which is why heapGroups_ is mutable. It invalidates iterators, so
// it must not run inside a loop over heapGroups_, not even indirectly through fullScreenHeapGroup.
void TQTPaletteManager::pruneGroups() const {
    std::erase_if(heapGroups_, [](const QPointer<TQTPaletteHeapGroup>& g) { return !g; });
}

QStringList TQTPaletteManager::availableIDs() const {
    QStringList ids;
    if (!delegate_) return ids;
    for (const QStringList& heap : delegate_->defaultPaletteGroups()) ids.append(heap);
    return ids;
}

// ---- configurations

TQTPaletteConfiguration TQTPaletteManager::defaultConfiguration() const {
    // Without a delegate the default is built from an empty list of groups.
    const std::vector<QStringList> groups = delegate_ ? delegate_->defaultPaletteGroups() : std::vector<QStringList>{};
    const TQTPaletteScreen screen = screenLayout().firstScreen;
    return TQTPaletteConvertConfigurationToMainScreen(
        TQTPaletteDefaultConfiguration(groups, std::nullopt, kTQTPaletteTabIconAndText, kTQTPaletteTabNormal, screen),
        screen);
}

QString TQTPaletteManager::fullScreenKey() const {
    return QStringLiteral("%1:%2").arg(kTQFullScreenKeyPrefix, screenLayout().key);
}

// The lookup goes from exact to approximate: the key's own entry, then for a full-screen key
// another full-screen entry, or for a screen key the last used entry fitted to the present screen.
// The default configuration stands in when these give nothing.
TQTPaletteConfiguration TQTPaletteManager::loadPaletteConfigurationForKey(const QString& key) const {
    if (key.isEmpty()) return defaultConfiguration();
    const Ref<const Dictionary> stored =
        UserDefaults::standardUserDefaults().dictionaryForKey(kTQPaletteConfigurations);
    // Gives nullopt both for a missing entry and for an unreadable one, and logs the second. It
    // dereferences stored, so it may be called only after the null test below.
    auto read = [&](const QString& entryKey) -> std::optional<TQTPaletteConfiguration> {
        const Object* entry = stored->rawObjectForKey(entryKey);
        if (!entry) return std::nullopt;
        QString error;
        std::optional<TQTPaletteConfiguration> c = TQTPaletteConfigurationFromDictionary(entry, &error);
        if (!c) TQLogMessage(1, QStringLiteral("TQTPaletteManager: unusable palette configuration (%1)").arg(error));
        return c;
    };
    if (!stored) return defaultConfiguration();
    std::optional<TQTPaletteConfiguration> found;
    if (stored->containsKey(key)) {
        found = read(key);
    } else if (key.startsWith(kTQFullScreenKeyPrefix)) {
        // A full-screen layout is borrowed from another screen setup: with entries for setup A and
        // none for B, entering on B takes A's. The search ends at the first entry with the prefix,
        // readable or not.
        for (const auto& entry : *stored)
            if (entry.first.startsWith(kTQFullScreenKeyPrefix)) {
                found = read(entry.first);
                break;
            }
    } else {
        // The last used key lies in the same dictionary as the configurations it points to. Its
        // layout belongs to another screen setup, hence the conversion to the first screen.
        const QString last = stored->stringForKey(kTQLastUsedConfigurationKey);
        if (!last.isEmpty() && stored->containsKey(last))
            if (std::optional<TQTPaletteConfiguration> c = read(last))
                return TQTPaletteConvertConfigurationToMainScreen(*c, screenLayout().firstScreen);
        return defaultConfiguration();
    }
    // An entry can be readable and still not fit the palettes the delegate offers now; the default
    // is used then.
    if (found && TQTPaletteConfigurationValid(*found, availableIDs())) return *found;
    return defaultConfiguration();
}

void TQTPaletteManager::storePaletteConfiguration(const TQTPaletteConfiguration& configuration, const QString& key) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The defaults hold all configurations as one dictionary and the write below replaces it
    // whole, so the old entries are copied first. Without that, storing one layout would lose
    // those of the other screens.
    auto stored = Dictionary::make();
    if (Ref<const Dictionary> old = defaults.dictionaryForKey(kTQPaletteConfigurations))
        stored->addEntriesFromDictionary(*old);
    stored->setObjectForKey(TQTPaletteConfigurationDictionary(configuration), key);
    stored->setObjectForKey(String::with(key), kTQLastUsedConfigurationKey);
    defaults.setObjectForKey(stored, kTQPaletteConfigurations);
}

void TQTPaletteManager::disposeHeapGroups() {
    std::vector<QPointer<TQTPaletteHeapGroup>> groups;
    // The list is emptied before any group is touched, so code run by the hide signals finds no
    // groups in the manager and cannot disturb this loop.
    groups.swap(heapGroups_);
    for (const QPointer<TQTPaletteHeapGroup>& group : groups)
        if (group) {
            // Hiding comes first, while the group still has its delegate; the release comes last.
            group->setVisible(false);
            group->setDelegate(nullptr);
            group->releaseGroup();
        }
}

void TQTPaletteManager::addHeapGroup(TQTPaletteHeapGroup* group) {
    // Appends without looking for a duplicate; registerHeapGroup makes that test for groups that
    // may already be listed.
    heapGroups_.push_back(group);
    group->setDelegate(this);
    // Kept while a released group fades out; a group added again is connected once.
    disconnect(group, nullptr, this, nullptr);
    // With this as the context object, Qt drops the relays when either the group or the manager is
    // destroyed.
    connect(group, &TQTPaletteHeapGroup::willShow, this, [this, group] { emit heapGroupWillShow(group); });
    connect(group, &TQTPaletteHeapGroup::didShow, this, [this, group] { emit heapGroupDidShow(group); });
    connect(group, &TQTPaletteHeapGroup::willHide, this, [this, group] { emit heapGroupWillHide(group); });
    connect(group, &TQTPaletteHeapGroup::didHide, this, [this, group] { emit heapGroupDidHide(group); });
}

// Rebuilds everything from c. The old groups must go first, or heapForPalette would still find
// their palettes and the new heaps would stay empty. The tab mode and size are set before the loop
// because new heaps are constructed with them.
void TQTPaletteManager::setPaletteConfiguration(const TQTPaletteConfiguration& c) {
    disposeHeapGroups();
    tabDisplayMode_ = c.tabDisplayMode;
    tabDisplaySize_ = c.tabDisplaySize;
    palettesHidden_ = false;
    toggledGroupIDs_ = c.toggledGroupIDs;
    for (const TQTPaletteGroupConfiguration& g : c.groups) {
        auto* group = new TQTPaletteHeapGroup();
        for (const TQTPaletteHeapConfiguration& h : g.heaps) {
            auto* heap = new TQTPaletteHeap(tabDisplayMode_, tabDisplaySize_);
            // Three places are searched for an earlier owner: groups already added, finished heaps
            // of this group, which is not in heapGroups_ yet, and the heap being filled. A palette
            // named in the first and second heap thus stays in the first, and an identification
            // repeated within one heap counts once.
            for (const QString& id : h.paletteIDs)
                if (TQTPalette* palette = delegate_ ? delegate_->paletteWithID(id) : nullptr)
                    // A palette is in one heap only, the first that names it.
                    if (!heapForPalette(palette) && !group->heapForPalette(palette) &&
                        std::find(heap->palettes().begin(), heap->palettes().end(), palette) == heap->palettes().end())
                        heap->addPalette(palette, false);
            if (heap->palettes().empty()) {
                // A heap none of whose identifications names a palette is dropped.
                delete heap;
                continue;
            }
            // The delegate needs no test here: a heap that got this far holds a palette, and
            // palettes come from the delegate.
            TQTPalette* selected = delegate_->paletteWithID(h.selectedPaletteID);
            const auto& palettes = heap->palettes();
            // A stored selection that is unknown or went to another heap gives way to the first
            // palette, which exists because empty heaps were dropped above.
            heap->setSelectedPalette(
                std::find(palettes.begin(), palettes.end(), selected) != palettes.end() ? selected : palettes.front());
            group->addHeap(heap);
        }
        if (group->heaps().empty()) {
            delete group;
            continue;
        }
        // Its top right corner where it was stored (when the frame was stored whole): its heaps
        // may have grown to their surfaces at this font, downwards and leftwards, as a group grows.
        const Size size = group->frame().size;
        // A stored rectangle at (100, 200) of 300 by 400 has its top right corner at (400, 600).
        // If the group now measures 320 by 450, its origin becomes (80, 150) and the corner stays
        // put. A rectangle without a size supplies just the origin.
        const bool sized = g.rect.size.width > 0 && g.rect.size.height > 0;
        group->setFrameOrigin(sized ? Point{g.rect.maxX() - size.width, g.rect.maxY() - size.height} : g.rect.origin);
        addHeapGroup(group);
        // Shown last, when the group is in place and its signals are connected, so listeners hear
        // of it.
        group->setVisible(g.visible);
    }
}

// The inverse of setPaletteConfiguration: groups, heaps and palettes are written in their present
// order, which matters because a group is later recognised by its first palette.
TQTPaletteConfiguration TQTPaletteManager::paletteConfiguration() const {
    pruneGroups();
    TQTPaletteConfiguration c{.tabDisplayMode = tabDisplayMode_,
                              .tabDisplaySize = tabDisplaySize_,
                              .groups = {},
                              .toggledGroupIDs = toggledGroupIDs_};
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_) {
        TQTPaletteGroupConfiguration g{.visible = group->isVisible(), .rect = group->frame(), .heaps = {}};
        for (const QPointer<TQTPaletteHeap>& heap : group->heaps()) {
            if (!heap) continue;
            TQTPaletteHeapConfiguration h;
            // With no selection the identification keeps its initial value, and loading then falls
            // back to the heap's first palette if that names none of its palettes.
            if (TQTPalette* selected = heap->selectedPalette()) h.selectedPaletteID = selected->paletteIdentification();
            for (TQTPalette* palette : heap->palettes()) h.paletteIDs.append(palette->paletteIdentification());
            g.heaps.push_back(h);
        }
        c.groups.push_back(g);
    }
    return c;
}

void TQTPaletteManager::loadDefaultConfiguration() {
    setPaletteConfiguration(loadPaletteConfigurationForKey(screenLayout().key));
    isConfigured_ = true;
}

void TQTPaletteManager::saveCurrentConfiguration() {
    pruneGroups();
    // With no groups, as before the first load, nothing is written, so a stored layout is not
    // replaced by an empty one.
    if (heapGroups_.empty()) return;
    storePaletteConfiguration(paletteConfiguration(), inFullScreenMode_ ? fullScreenKey() : screenLayout().key);
}

void TQTPaletteManager::resetPalettePositions() {
    // Changes the live groups without writing to the defaults; the stored layout follows at the
    // next save.
    setPaletteConfiguration(defaultConfiguration());
    // The default layout is placed for the ordinary screen, so the full-screen group has to be put
    // back in its corner.
    if (inFullScreenMode_) positionFullScreenPalette();
}

// ---- toggling, hiding, revealing

void TQTPaletteManager::togglePalettes() {
    pruneGroups();
    // While palettes are hidden no group counts as visible, and a toggle would bring back groups
    // that setPalettesHidden is holding away.
    if (palettesHidden_) {
        TQLogMessage(1, QStringLiteral("togglePalettes called while palettes hidden"));
        return;
    }
    // In full screen just the one group is switched, and the remembered identifications of the
    // ordinary layout stay as they are.
    if (inFullScreenMode_) {
        if (TQTPaletteHeapGroup* group = fullScreenHeapGroup()) group->setVisible(!group->isVisible());
        return;
    }
    const std::vector<TQTPaletteHeapGroup*> shown = visibleGroups();
    // With A and B shown and C hidden, this call hides A and B and remembers them; the next call
    // shows A and B again and leaves C hidden.
    if (!shown.empty()) {
        QStringList ids;
        for (TQTPaletteHeapGroup* group : shown) {
            // Groups are remembered by their first palette, not by pointer, because the list is
            // stored with the configuration and must still match after the groups are rebuilt.
            ids.append(group->firstPlatteIdentification());
            group->setVisible(false);
        }
        toggledGroupIDs_ = ids;
        return;
    }
    std::vector<TQTPaletteHeapGroup*> taken;
    for (const QString& id : toggledGroupIDs_.value_or(QStringList{}))
        for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_)
            if (group->firstPlatteIdentification() == id) {
                taken.push_back(group);
                break;
            }
    // Nothing was remembered, or no group starts with a remembered palette any more. Showing all
    // groups keeps the command from doing nothing.
    if (taken.empty())
        for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_) taken.push_back(group);
    for (TQTPaletteHeapGroup* group : taken) group->setVisible(true);
    toggledGroupIDs_.reset();
}

void TQTPaletteManager::setPalettesHidden(bool hidden) {
    // A second call to hide must stop here: it would clear hiddenPalettes_ and find no visible
    // group to remember, and the palettes would not come back.
    if (hidden == palettesHidden_) return;
    palettesHidden_ = hidden;
    if (hidden) {
        hiddenPalettes_.clear();
        // Groups that were already invisible are not recorded, so they stay invisible when the
        // palettes return.
        for (TQTPaletteHeapGroup* group : visibleGroups()) {
            group->setVisible(false);
            hiddenPalettes_.push_back(group);
        }
    } else {
        for (const QPointer<TQTPaletteHeapGroup>& group : hiddenPalettes_)
            if (group) group->setVisible(true);
        hiddenPalettes_.clear();
    }
}

void TQTPaletteManager::setPalettesEnabled(bool enabled) {
    // Goes by the delegate's list, so palettes that are in no heap at present are switched too.
    for (TQTPalette* palette : allAvailablePalettes()) palette->setPaletteEnabled(enabled);
}

void TQTPaletteManager::revealPalette(TQTPalette* palette) {
    pruneGroups();
    if (palettesHidden_) {
        TQLogMessage(1, QStringLiteral("revealPalette called while palettes hidden"));
        return;
    }
    TQTPaletteHeapGroup* group = nullptr;
    TQTPaletteHeap* heap = nullptr;
    for (const QPointer<TQTPaletteHeapGroup>& g : heapGroups_)
        if ((heap = g->heapForPalette(palette))) {
            group = g;
            break;
        }
    if (!heap) {
        TQLogMessage(1, QStringLiteral("TQTPaletteManager:revealPalette unable to find palette"));
        return;
    }
    // In full screen a palette from another group is moved into the full-screen group before it is
    // shown.
    TQTPaletteHeapGroup* fullScreen = fullScreenHeapGroup();
    if (inFullScreenMode_ && fullScreen && group != fullScreen) {
        QPointer<TQTPaletteHeapGroup> keep(fullScreen);
        // The palette leaves its old heap before it joins another, so it is not in two at once.
        // The old heap may be killed here and must not be used afterwards; heap and group are
        // pointed at the new place below.
        heap->removePalette(palette, true);
        if (heap->palettes().empty()) heap->killHeap();
        // The heap with fewer palettes of the first two; a heap made when the group has none.
        TQTPaletteHeap* target = nullptr;
        // Heaps of 3 and 2 palettes give the second; with 2 and 2 the first wins, since the
        // comparison is strict. Heaps whose pointer has gone null are skipped.
        for (std::size_t i = 0; i < std::min<std::size_t>(2, keep->heaps().size()); ++i) {
            TQTPaletteHeap* candidate = keep->heaps()[i];
            if (candidate && (!target || candidate->palettes().size() < target->palettes().size())) target = candidate;
        }
        if (!target) {
            target = new TQTPaletteHeap(tabDisplayMode_, tabDisplaySize_);
            keep->addHeap(target);
        }
        target->addPalette(palette, true);
        heap = target;
        group = keep;
    }
    heap->setSelectedPalette(palette);
    group->setVisible(true);
}

void TQTPaletteManager::showPalette(const QString& identification) {
    if (TQTPalette* palette = delegate_ ? delegate_->paletteWithID(identification) : nullptr) revealPalette(palette);
}

void TQTPaletteManager::setTabDisplayMode(TQTPaletteTabDisplayMode mode, bool animate) {
    // An unchanged mode sends no signals. Otherwise the field changes between the two signals, so
    // listeners to the first still read the old mode and listeners to the second the new one.
    if (mode == tabDisplayMode_) return;
    pruneGroups();
    emit tabDisplayWillChange();
    tabDisplayMode_ = mode;
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_) group->setTabDisplayMode(mode, animate);
    emit tabDisplayDidChange();
}

void TQTPaletteManager::setTabDisplaySize(TQTPaletteTabDisplaySize size, bool animate) {
    if (size == tabDisplaySize_) return;
    pruneGroups();
    emit tabDisplayWillChange();
    tabDisplaySize_ = size;
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_) group->setTabDisplaySize(size, animate);
    emit tabDisplayDidChange();
}

// ---- queries

std::vector<TQTPalette*> TQTPaletteManager::allAvailablePalettes() const {
    std::vector<TQTPalette*> palettes;
    if (!delegate_) return palettes;
    for (const QString& id : availableIDs())
        if (TQTPalette* palette = delegate_->paletteWithID(id)) palettes.push_back(palette);
    return palettes;
}

// Tests the pointers instead of pruning. During setPaletteConfiguration it sees just the groups
// added so far, and the duplicate test there relies on that.
TQTPaletteHeap* TQTPaletteManager::heapForPalette(const TQTPalette* palette) const {
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_)
        if (group)
            if (TQTPaletteHeap* heap = group->heapForPalette(palette)) return heap;
    return nullptr;
}

// Returns a list of its own, so callers can show or hide groups while going through it. The
// pointers are plain and do not go null if a group is destroyed.
std::vector<TQTPaletteHeapGroup*> TQTPaletteManager::visibleGroups() const {
    std::vector<TQTPaletteHeapGroup*> shown;
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_)
        if (group && group->isVisible()) shown.push_back(group);
    return shown;
}

void TQTPaletteManager::refreshViews() {
    for (TQTPaletteHeapGroup* group : visibleGroups()) group->refreshViews();
}

TQTPaletteHeapGroup* TQTPaletteManager::hitTestMouseLocation(Point point, const TQTPaletteHeapGroup* excluding) const {
    TQTPaletteHeapGroup* kept = nullptr;
    for (TQTPaletteHeapGroup* group : visibleGroups()) {
        // A dragged group lies under the pointer itself; excluding it lets the group beneath be
        // found.
        if (group == excluding || !group->frame().containsPoint(point)) continue;
        if (!kept || group->isOrderedBefore(*kept)) kept = group;
    }
    return kept;
}

TQTPaletteHeapDropSpot TQTPaletteManager::heapDropSpotForMouseLocation(Point point,
                                                                       const TQTPaletteHeapGroup* group) const {
    TQTPaletteHeapGroup* found = hitTestMouseLocation(point, group);
    if (!found) return {};
    // The group expects a point relative to its own origin: (150, 240) over a group at (100, 200)
    // becomes (50, 40).
    return found->heapDropSpotForMouseLocation({point.x - found->frame().origin.x, point.y - found->frame().origin.y});
}

// ---- full screen

void TQTPaletteManager::enterFullscreenForOwnerView(QWidget* ownerView, bool toolbarVisible) {
    if (!isConfigured_) return;
    if (!inFullScreenMode_) {
        // The ordinary layout must be stored before its groups are replaced, since
        // exitFullScreenMode reads it back from the defaults. A call made when already in full
        // screen skips this block and just takes the new owner and toolbar state.
        storePaletteConfiguration(paletteConfiguration(), screenLayout().key);
        inFullScreenMode_ = true;
        setPaletteConfiguration(loadPaletteConfigurationForKey(fullScreenKey()));
    }
    fullscreenOwner_ = ownerView;
    fullScreenToolbarVisible_ = toolbarVisible;
    positionFullScreenPalette();
}

void TQTPaletteManager::exitFullScreenMode() {
    if (!isConfigured_ || !inFullScreenMode_) return;
    // The live groups are still the full-screen ones here, so they are stored before
    // loadDefaultConfiguration disposes of them.
    storePaletteConfiguration(paletteConfiguration(), fullScreenKey());
    inFullScreenMode_ = false;
    fullScreenToolbarVisible_ = false;
    fullscreenOwner_ = nullptr;
    loadDefaultConfiguration();
}

void TQTPaletteManager::fullScreenOwnerWillDealloc(QWidget* ownerView) {
    // A view that is no longer the owner changes nothing, so a late call from it cannot clear its
    // successor.
    if (fullscreenOwner_ == ownerView) fullscreenOwner_ = nullptr;
}

void TQTPaletteManager::adjustToFullScreenToolbar(bool visible) {
    if (!inFullScreenMode_ || visible == fullScreenToolbarVisible_) return;
    fullScreenToolbarVisible_ = visible;
    positionFullScreenPalette();
}

void TQTPaletteManager::positionFullScreenPalette() {
    if (!inFullScreenMode_) return;
    TQTPaletteHeapGroup* group = fullScreenHeapGroup();
    if (!group) return;
    Rect area;
    double offset = 0;
    // The result is null both without an owner and for an owner that does not implement the
    // interface; the whole first screen is used then.
    const auto* owner = dynamic_cast<const TQTPaletteFullScreenOwnerView*>(fullscreenOwner_.data());
    if (owner) {
        // The owner states its own palette area, so no toolbar height is taken off as it is below
        // for the bare screen.
        area = TQScreenRectFromQt(owner->paletteAreaOnScreen());
    } else {
        area = screenLayout().firstScreen.frame;
        offset = fullScreenToolbarVisible_ ? kFullScreenToolbarOffset : 0;
    }
    const Size padding = delegate_ ? delegate_->topRightFullScreenPadding() : Size{};
    // The room below the toolbar and left of the padding: a higher group scrolls its heaps.
    group->setRoom(Rect{area.origin, {area.size.width - padding.width, area.size.height - offset - padding.height}});
    // The size is read after setRoom, which can change the height. With an area of 1440 by 900 at
    // (0, 0), padding 10 by 20, the toolbar's 67 and a group of 300 by 500, the origin is (1130,
    // 313) and the top edge 813.
    const Size size = group->frame().size;
    group->setFrameOrigin(
        {area.maxX() - (padding.width + size.width), area.maxY() - (offset + padding.height + size.height)});
}

void TQTPaletteManager::didSwitchScreen() {
    if (!inFullScreenMode_ || palettesHidden_) return;
    // An invisible group is left alone, because showing its window here would undo a toggle.
    if (TQTPaletteHeapGroup* group = fullScreenHeapGroup(); group && group->isVisible()) {
        group->window()->hide();
        group->window()->show();
    }
}

// Prefers the first group with exactly two heaps, otherwise the one with the most palettes, the
// earlier on a tie. It is worked out afresh on each call, so the answer can change as heaps and
// palettes move. Null outside full screen or without groups.
TQTPaletteHeapGroup* TQTPaletteManager::fullScreenHeapGroup() const {
    if (!inFullScreenMode_) return nullptr;
    pruneGroups();
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_)
        if (group->heaps().size() == 2) return group;
    TQTPaletteHeapGroup* most = nullptr;
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_)
        if (!most || group->paletteCount() > most->paletteCount()) most = group;
    return most;
}

bool TQTPaletteManager::palettesVisibleInFullScreen() const {
    if (inFullScreenMode_) {
        TQTPaletteHeapGroup* group = fullScreenHeapGroup();
        return group && group->isVisible();
    }
    // Outside full screen the answer comes from the configuration that entering would load, judged
    // by its first group.
    const TQTPaletteConfiguration c = loadPaletteConfigurationForKey(fullScreenKey());
    return !c.groups.empty() && c.groups.front().visible;
}

double TQTPaletteManager::fullScreenHeapGroupWidth() const {
    if (inFullScreenMode_) {
        TQTPaletteHeapGroup* group = fullScreenHeapGroup();
        return group ? group->frame().size.width : 0;
    }
    const TQTPaletteConfiguration c = loadPaletteConfigurationForKey(fullScreenKey());
    // No group exists to measure yet, so the width is that of a heap in the configured tab mode
    // and size.
    return TQTPaletteHeap::paletteHeapSizeForTabDisplayMode(c.tabDisplayMode, c.tabDisplaySize).width;
}

QWidget* TQTPaletteManager::fullScreenPaletteGroup() const {
    TQTPaletteHeapGroup* group = fullScreenHeapGroup();
    return group ? group->window() : nullptr;
}

// ---- the controls' questions

Rect TQTPaletteManager::visibleFrameMinusPalettes(const Rect& visibleFrame) const {
    return visibleFrameMinusPalettes(visibleFrame, {});
}

Rect TQTPaletteManager::visibleFrameMinusPalettes(const Rect& visibleFrame, const Rect& forRect) const {
    std::vector<Rect> frames;
    for (TQTPaletteHeapGroup* group : visibleGroups())
        if (RectIntersectsRect(group->frame(), visibleFrame)) frames.push_back(group->frame());
    return TQTPaletteVisibleFrameMinusGroups(visibleFrame, frames, forRect);
}

void TQTPaletteManager::centerOnVisibleFrameMinusPalettes(QWidget* window) {
    if (!window) return;
    const Rect visible = screenLayout().firstScreen.visibleFrame;
    const Rect free = visibleFrameMinusPalettes(visible, {});
    const Rect frame = TQScreenRectFromQt(QRectF(window->frameGeometry()));
    // The window's centre goes to the middle of the free width and two thirds of the way up. In a
    // free area of 1200 by 900 at (0, 0), a window of 400 by 300 gets the origin (400, 450).
    Rect placed{{free.origin.x + free.size.width / 2 - frame.size.width / 2,
                 free.origin.y + 2 * free.size.height / 3 - frame.size.height / 2},
                frame.size};
    // Held within the whole visible frame, not the free part, so when space is short the window
    // may overlap palettes.
    placed = TQMoveRectInsideRect(placed, visible, 0);
    // QWidget::move places the outer frame in Qt's y-down coordinates, which is why frameGeometry
    // was measured and the top left corner is used.
    window->move(TQQtRectFromScreenRect(placed).topLeft().toPoint());
}

// Windows of invisible groups are included, so isPaletteWindow recognises them as well.
std::vector<QWidget*> TQTPaletteManager::paletteWindows() const {
    std::vector<QWidget*> windows;
    for (const QPointer<TQTPaletteHeapGroup>& group : heapGroups_)
        if (group) windows.push_back(group->window());
    return windows;
}

bool TQTPaletteManager::isPaletteWindow(const QWidget* window) const {
    for (QWidget* w : paletteWindows())
        if (w == window) return true;
    return false;
}

// ---- the groups' delegate

void TQTPaletteManager::registerHeapGroup(TQTPaletteHeapGroup* group) {
    if (std::find(heapGroups_.begin(), heapGroups_.end(), group) == heapGroups_.end()) addHeapGroup(group);
}

void TQTPaletteManager::unregisterHeapGroup(TQTPaletteHeapGroup* group) {
    auto found = std::find(heapGroups_.begin(), heapGroups_.end(), group);
    if (found == heapGroups_.end()) return;
    // Removed from the list before the release, so a further call for the same group returns
    // early.
    heapGroups_.erase(found);
    group->setDelegate(nullptr);
    group->releaseGroup();
}

TQTPaletteHeapGroup* TQTPaletteManager::paletteHeapGroupToSnapFrameTo(const Rect& frame,
                                                                      const TQTPaletteHeapGroup* dragged) {
    TQTPaletteHeapGroup* nearest = nullptr;
    double best = 0;
    for (TQTPaletteHeapGroup* group : visibleGroups()) {
        if (group == dragged) continue;
        const Point o = group->frame().origin;
        // Measures from the other group's bottom left corner to the frame's top left, so a group
        // snaps on below another. A group at (100, 400) and a frame whose top left is (106, 392)
        // are 10 points apart, which just snaps.
        const double distance = std::hypot(o.x - frame.origin.x, o.y - frame.maxY());
        if (!nearest || distance < best) {
            nearest = group;
            best = distance;
        }
    }
    return nearest && best <= kSnapDistance ? nearest : nullptr;
}

bool TQTPaletteManager::paletteHeapGroupBelongsToFullScreen(const TQTPaletteHeapGroup* group) const {
    return inFullScreenMode_ && group && group == fullScreenHeapGroup();
}

}  // namespace kavrit
