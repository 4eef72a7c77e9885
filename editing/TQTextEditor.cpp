// The text editor's core: string and defaults, selection plumbing, focus, triggers, rendering
// hooks, typing attributes and the answers to its attribute editors.

#include "editing/TQTextEditor.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQPageEditorImp.h"
#include "editing/TQParagraphEditorImp.h"
#include "editing/TQSectionEditorImp.h"

#include "render/TQRenderTreeQueries.h"

#include "model/strings/TQAttributeResolution.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"

#include "platform/foundation/Invariant.h"
#include "platform/foundation/UserDefaults.h"

namespace kavrit {

namespace {

// Keeps one text editor's selection, marked text, typing attributes and attribute editors in step
// with a string it fetches from a provider on each use. Caret moves go through the selection
// object, then re-pick the typing attributes, end the typing run and notify the attribute editors
// and the owner. Scrolling, palette, status and spelling work is requested through triggers, which
// run at once or wait as flags until the nesting level returns to zero. Drawing and status work
// happen only between startWorking and stopWorking. Questions about the document go to the owner,
// and each has a fallback answer for when there is none.
const QString kSpellAsYouTypeModeDefault = QStringLiteral("tqSpellAsYouTypeMode");
const QString kFixHebrewQuotesDefault = QStringLiteral("fix-hebrew-quotes");
const QString kTypographerQuotesEnabledDefault = QStringLiteral("typographer quotes enabled");
// The spelling is part of the stored key, so altering it would leave values already saved under it
// unread.
const QString kTypographerQuotesOptionsDefault = QStringLiteral("default typorgrapher quotes options");

// The program's defaults with the class's registered (again at every call: the program may
// redirect its defaults to another file).
UserDefaults& defaults() {
    UserDefaults& d = UserDefaults::standardUserDefaults();
    // Registered values are only fallbacks: a value the user has set wins, so registering again at
    // each call overwrites nothing.
    d.registerDefaults(Dictionary{{kSpellAsYouTypeModeDefault, Number::withInt(0)},
                                  {kFixHebrewQuotesDefault, Number::withBool(true)}});
    return d;
}

}  // namespace

// ---- class defaults

std::int32_t TQTextEditor::defaultSpellAsYouTypeMode() {
    return std::int32_t(defaults().integerForKey(kSpellAsYouTypeModeDefault));
}

void TQTextEditor::setDefaultSpellAsYouTypeMode(std::int32_t mode) {
    defaults().setIntegerForKey(mode, kSpellAsYouTypeModeDefault);
}

bool TQTextEditor::fixHebrewQuotes() { return defaults().boolForKey(kFixHebrewQuotesDefault); }

bool TQTextEditor::typographerQuotesEnabled() { return defaults().boolForKey(kTypographerQuotesEnabledDefault); }

void TQTextEditor::setTypographerQuotesEnabled(bool enabled) {
    // No editor is told from here. An editor drops its cached quote options only when the
    // defaults-changed notification reaches userDefaultsChanged.
    defaults().setBoolForKey(enabled, kTypographerQuotesEnabledDefault);
}

Ref<const TQTypographerQuotesOptions> TQTextEditor::defaultTypographeQuotesOptions() {
    const ObjectRef stored = defaults().objectForKey(kTypographerQuotesOptionsDefault);
    if (Ref<const TQTypographerQuotesOptions> options = TQTypographerQuotesOptions::withPropertyList(stored.get()))
        return options;
    return makeRef<TQTypographerQuotesOptions>();
}

void TQTextEditor::setDefaultTypographeQuotesOptions(const TQTypographerQuotesOptions& options) {
    defaults().setObjectForKey(options.propertyList(), kTypographerQuotesOptionsDefault);
}

// ---- life and string

TQTextEditor::TQTextEditor(TQTextEditorOwner* owner)
    : owner_(owner), nullStyle_(Dictionary::make()), selection_(this), markedText_(this) {
    defaults();
    // The editors receive this object as their owner while it is still being constructed, after
    // the selection, marked text and empty typing attributes have been initialized.
    makeAttributeEditors();
    setNullStyleFromIndex(0);
    // The handler only marks the cached values stale; they are read again at the next use, so a
    // burst of default changes costs little.
    defaultsObserver_.observe(kUserDefaultsDidChangeNotification, nullptr,
                              [this](const Notification&) { userDefaultsChanged(); });
}

TQTextEditor::~TQTextEditor() {
    // Runs while the attribute editors still exist. The selection is then cut off from this
    // object, so that it cannot call back into a half-destroyed owner.
    resignClients();
    selection_.killBlinker();
    selection_.setOwner(nullptr);
}

void TQTextEditor::setStringModelProvider(TQStringModelProvider* provider, const TQTextEditorStringOptions& options) {
    stringModelProvider_ = provider;
    stringOptions_ = options;
    allowSpellingMarks_ = true;
    // The cached spelling mode depends on allowSpellingMarks_: it is 0 while marks are not
    // allowed. Having just allowed them, the cache must be dropped or a stale 0 would persist.
    userDefaultsChanged();
    clearTypingSequance();
    setNullStyleFromIndex(0);
}

TQString* TQTextEditor::stringModel() const {
    return stringModelProvider_ ? stringModelProvider_->provideStringModelForObject(this) : nullptr;
}

void TQTextEditor::adaptToNewString() {
    // The selection is reset before the typing attributes are picked, because
    // pickNullStyleFromCaret reads the caret; in the other order it would use an offset belonging
    // to the old string.
    selection_.reset();
    markedText_.reset();
    pickNullStyleFromCaret();
    forEachAttributeEditor([](const QString& key, TQAttributesEditor& e) { e.stringModelChanged(key); });
    clearTypingSequance();
}

void TQTextEditor::adpatToNewStringLength() {
    // Clamping comes first for the same reason: the attributes are then picked at an offset the
    // shortened string still has.
    selection_.adpatToNewStringLength();
    pickNullStyleFromCaret();
    clearTypingSequance();
}

void TQTextEditor::userDefaultsChanged() {
    // Only the flag is cleared. typographerQuotesOptions_ keeps its old value, so it may be read
    // only after the flag has been checked.
    typographerQuotesValid_ = false;
    spellAsYouTypeModeValid_ = false;
}

std::int32_t TQTextEditor::spellAsYouTypeMode() {
    if (!spellAsYouTypeModeValid_) {
        // Without permission for spelling marks the mode is 0 whatever the user's default says,
        // and that 0 is cached too. Any change to allowSpellingMarks_ must therefore be followed
        // by userDefaultsChanged.
        spellAsYouTypeMode_ = allowSpellingMarks_ ? defaultSpellAsYouTypeMode() : 0;
        spellAsYouTypeModeValid_ = true;
    }
    return spellAsYouTypeMode_;
}

void TQTextEditor::setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) {
    // Removing the old entry first keeps each key at most once in the list. A null editor thus
    // just removes the key, and a replacement goes to the end, which also makes it the last one
    // offered key equivalents.
    std::erase_if(attributeEditors_, [&](const auto& entry) { return entry.first == key; });
    if (editor) attributeEditors_.emplace_back(key, std::move(editor));
}

void TQTextEditor::makeAttributeEditors() {
    setAttributeEditor(TQCharacterEditorImp::editorWithOwner(this), kTQCharacterAttributesEditorKey);
    setAttributeEditor(TQParagraphEditorImp::editorWithOwner(this), kTQParagraphAttributesEditorKey);
    setAttributeEditor(TQPageEditorImp::editorWithOwner(this), kTQPageAttributesEditorKey);
    setAttributeEditor(TQSectionEditorImp::editorWithOwner(this), kTQSectionAttributesEditorKey);
    setAttributeEditor(TQListEditorImp::editorWithOwner(this), kTQListAttributesEditorKey);
}

bool TQTextEditor::performKeyEquivalent(const TQKeyEquivalent& key) {
    // List order decides who wins: the first editor to accept the key stops the search, and later
    // ones never see it.
    for (const auto& [k, editor] : attributeEditors_)
        if (editor->performKeyEquivalent(key)) return true;
    return false;
}

TQAttributesEditor* TQTextEditor::attributesEditorForKey(const QString& key) const {
    for (const auto& [k, editor] : attributeEditors_)
        if (k == key) return editor.get();
    return nullptr;
}

// ---- owner answers

const TQStrikeContainerProvider* TQTextEditor::containerProvider() const {
    // The owner's interface takes a mutable editor while this query is const, hence the cast. Null
    // means there is no owner, or that the owner has no provider to give.
    return owner_ ? owner_->strikeContainerProviderForTextEditor(*const_cast<TQTextEditor*>(this)) : nullptr;
}

const TQAutotitleSetup* TQTextEditor::autotitleSetup() const {
    return owner_ ? owner_->autotitleSetupForTextEditor(*const_cast<TQTextEditor*>(this)) : nullptr;
}

Ref<const TQChangeAuthor> TQTextEditor::changeAuthor() const {
    if (!owner_) return nullptr;
    const TQTrackChangesInfoProvider* p =
        owner_->trackChangesInfoProviderForTextEditor(*const_cast<TQTextEditor*>(this));
    return p ? p->changeAuthor() : nullptr;
}

bool TQTextEditor::shouldHideDeletions() const {
    if (!owner_) return false;
    const TQTrackChangesInfoProvider* p =
        owner_->trackChangesInfoProviderForTextEditor(*const_cast<TQTextEditor*>(this));
    // Deletions stay visible unless an owner, an info provider and a display mode all exist and
    // the mode asks to hide them.
    const TQTrackChangesDisplayMode* mode = p ? p->trackChangesDisplayMode() : nullptr;
    return mode && mode->shouldHideDeletions();
}

void TQTextEditor::willPerformEdit() {
    if (owner_) owner_->willPerformEditForTextEditor(*this);
}

// ---- selection

void TQTextEditor::setSelection(const TQSelection& other) {
    selection_.setFromSelection(other);
    pickNullStyleFromCaret();
    clearTypingSequance();
}

void TQTextEditor::setSelectedRange(Range range) {
    // Must come before the selection moves: it records the old lower offset that
    // didChangeSelection later passes to the spelling update.
    willChangeSelection();
    if (range.length == 0) {
        // The second argument puts the caret on the leading edge, so the typing attributes come
        // from the character after it. A non-empty range leaves the typing attributes as they
        // were.
        selection_.adaptToSinglePosition(range.location, true);
        pickNullStyleFromCaret();
    } else {
        selection_.adaptToRangePosition(range, false);
    }
    didChangeSelection();
}

void TQTextEditor::setSelectionRange(Range range) { selection_.adaptToRangePosition(range, false); }

void TQTextEditor::rawSetSelection(TQAnchoredSelectionSpec spec) { selection_.setAnchoredSelectionSpec(spec); }

void TQTextEditor::selectAll() {
    selection_.selectAll();
    clearTypingSequance();
}

std::uint64_t TQTextEditor::textLength() const {
    const TQString* s = stringModel();
    return s ? s->length() : 0;
}

AttributedString::Attributes TQTextEditor::selectionAttributes() const {
    const TQString* s = stringModel();
    if (!s || s->length() == 0) return nullptr;
    // A caret at the end of the text has no character of its own, so the last one answers: with
    // length 10 and a caret at 10, index 9 is read. The empty string was turned away above, so
    // length - 1 cannot wrap.
    return s->attributesAtIndex(std::min(selection_.lowerOffset(), s->length() - 1));
}

Ref<AttributedString> TQTextEditor::getSelectionAsAttributedString() const {
    const TQString* s = stringModel();
    if (!s || selection_.isCaret()) return nullptr;
    return s->attributedSubstringFromRange(selection_.asNSRange());
}

QString TQTextEditor::getStringOfRange(Range range) const {
    const TQString* s = stringModel();
    return s ? s->substringWithRange(range) : QString();
}

Ref<const TQTextLanguage> TQTextEditor::selectionLanguage() const {
    // At a caret the language is that of the text about to be typed, which may differ from the
    // neighbouring characters after setNullStyleLanguage. A range answers with the language at its
    // first character.
    if (selection_.isCaret()) return resolveTextLanguage(*nullStyle_);
    if (const AttributedString::Attributes a = selectionAttributes()) return resolveTextLanguage(*a);
    return TQTextLanguage::noneLanguage();
}

void TQTextEditor::setSnapshotDictionary(const Dictionary* snapshot) {
    if (snapshot) selection_.setSnapshotDictionary(*snapshot);
}

void TQTextEditor::setSelectionEndEdge(TQCharacterEdge edge, bool extend) {
    // Only the first half of the notice pair is sent here; the method chosen below sends
    // didChangeSelection itself, so adding it here would notify the owner twice.
    willChangeSelection();
    if (extend)
        extendSelectionToCharacterEdge(edge);
    else
        setSelectionCharacterEdge(edge);
}

void TQTextEditor::setSelectionCharacterEdge(TQCharacterEdge edge) {
    selection_.invalidate();
    // Everything up to the matching enable is only recorded. Several status requests made by this
    // move therefore collapse into one, and the scroll runs after the selection and typing
    // attributes have settled.
    disableEditorTriggers();
    selection_.adaptToSinglePosition(edge.fOffset, edge.fLeadingEdge);
    triggerScrollToShowCharacterEdge(edge);
    pickNullStyleFromCaret();
    triggerStatusAdjust();
    clearTypingSequance();
    didChangeSelection();
    enableEditorTriggers();
}

void TQTextEditor::extendSelectionToCharacterEdge(TQCharacterEdge edge) {
    // Same bracket as for a plain caret move, but the selection is extended to the edge instead of
    // collapsing on it.
    selection_.invalidate();
    disableEditorTriggers();
    selection_.adaptToSingleExtension(edge.fOffset, edge.fLeadingEdge);
    triggerScrollToShowCharacterEdge(edge);
    pickNullStyleFromCaret();
    triggerStatusAdjust();
    clearTypingSequance();
    didChangeSelection();
    enableEditorTriggers();
}

void TQTextEditor::userClickedEdge(TQCharacterEdge edge, std::int64_t clickCount, bool, std::uint64_t modifierFlags) {
    // Opens a notice pair that userReleasedMouseButton closes; dragging sends neither half. The
    // whole gesture counts as one move: a click at 40 with the caret at 12 leads, on release at a
    // caret, to a spelling update from 12 to 40.
    willChangeSelection();
    clearTypingSequance();
    setNullStyleFromIndex(TQCharacterEdgeGetRealOffset(edge));
    selection_.mouseClick(edge.fOffset, edge.fLeadingEdge, clickCount, modifierFlags);
}

void TQTextEditor::userDraggedToEdge(TQCharacterEdge edge) { selection_.mouseDragged(edge.fOffset, edge.fLeadingEdge); }

void TQTextEditor::userReleasedMouseButton() {
    selection_.mouseReleased();
    didChangeSelection();
}

void TQTextEditor::willChangeSelection() {
    // The offset is recorded only while spelling as one types is on. didChangeSelection tests the
    // same two conditions, so it does not use an offset that was skipped here for that reason.
    if (allowSpellingMarks_ && spellAsYouTypeMode() != 0) selectionLowerOffsetBeforeMove_ = selection_.lowerOffset();
}

void TQTextEditor::didChangeSelection() {
    // Marks are updated only when the move ends at a caret; a range leaves them alone. This
    // happens before the owner hears of the change, so the owner sees the updated marks.
    if (allowSpellingMarks_ && spellAsYouTypeMode() != 0 && selection_.isCaret())
        updateSpellingMarksForMoveFromTo(selectionLowerOffsetBeforeMove_, selection_.lowerOffset());
    if (owner_) owner_->selectionDidChangeForTextEditor(*this);
}

void TQTextEditor::selectionOwnerSelectionRangeChanged() {
    // Reached from the selection object whenever its range changes, also in the middle of a drag.
    // didChangeSelection is the separate notice that a move has finished, and it uses a different
    // owner call.
    forEachAttributeEditor([](const QString& key, TQAttributesEditor& e) { e.selectionChanged(key); });
    triggerStatusAdjust();
    if (owner_) owner_->selectionChangedForTextEditor(*this);
}

// ---- focus and work

void TQTextEditor::startWorking() {
    if (working_) return;
    working_ = true;
    clearTypingSequance();
    selection_.setIsWorking(true);
    markedText_.setIsWorking(true);
}

void TQTextEditor::stopWorking() {
    if (!working_) return;
    // Must precede clearing working_: setIsFocused returns at once when the editor is not working,
    // so in the other order the editor would stop while still marked as focused.
    setIsFocused(false);
    working_ = false;
    resignClients();
    selection_.setIsWorking(false);
    markedText_.setIsWorking(false);
}

void TQTextEditor::setIsFocused(bool focused) {
    // Focus can be gained only while working, and repeating the current state does nothing, so the
    // palette and status work below runs once per gain of focus.
    if (!working_ || focused == focused_) return;
    focused_ = focused;
    if (focused) {
        selection_.setIsFocused(true);
        triggerPaletteRegistration();
        triggerStatusAdjust();
        triggerSpellingMarksUpdate();
        clearTypingSequance();
    } else {
        // Losing focus does not resign the attribute editors from their managers; that is left to
        // resignClients, which stopWorking calls.
        selection_.setIsFocused(false);
    }
}

void TQTextEditor::resignClients() {
    forEachAttributeEditor([](const QString& key, TQAttributesEditor& e) { e.resignWithManagers(key); });
}

void TQTextEditor::renderingWillBegin() {
    if (!working_) return;
    selection_.willRenderText();
    markedText_.willRenderText();
}

void TQTextEditor::renderingFinished() {
    if (!working_) return;
    selection_.didRenderText();
    markedText_.didRenderText();
    // Requested only after both the selection and the marked text have been told that rendering is
    // over, so the status handlers run against the finished rendering.
    triggerStatusAdjust();
}

// ---- triggers

void TQTextEditor::disableEditorTriggers() {
    // Rendering is disabled once per call, not just at the first level, so each disable needs its
    // own enable. Requests made from here on only set flags.
    selection_.disableRendering();
    markedText_.disableRendering();
    ++triggerNestingLevel_;
}

void TQTextEditor::enableEditorTriggers() {
    if (triggerNestingLevel_ <= 0) {
        // Unbalanced: clamped, so that deferred work keeps running at the outermost enable.
        TQLog_imp(1, QStringLiteral("TQTextEditor: Illigal disabling level"));
        if constexpr (kTQCheckInvariants) TQInvariantViolated("TQTextEditor: Illigal disabling level");
        triggerNestingLevel_ = 0;
        return;
    }
    // Going from level 2 to 1 runs nothing; going from 1 to 0 replays the pending flags. Each
    // trigger sets its flag again, finds level 0, clears the flag and does the work, so the level
    // must be lowered before the calls.
    if (--triggerNestingLevel_ == 0) {
        if (scrollToShowSelection_) triggerScrollToSelection(scrollToShowBehaviour_);
        // When both scrolls are pending the edge is shown last and so decides the final position.
        // Only the latest edge is kept: requests for offsets 5 and then 90 scroll once, to 90.
        if (scrollToShowCharacterEdge_) triggerScrollToShowCharacterEdge(lastCharacterEdgeToScrollTo_);
        if (palettesRegistration_) triggerPaletteRegistration();
        if (statusAdjust_) triggerStatusAdjust();
        if (spellingMarksUpdate_) triggerSpellingMarksUpdate();
    }
    // Re-enabled at every level to match disableEditorTriggers, and after the pending work, so at
    // the outermost enable that work still runs with this level's rendering block in place.
    selection_.enableRendering();
    markedText_.enableRendering();
}

void TQTextEditor::triggerScrollToSelection(std::int32_t behaviour) {
    scrollToShowSelection_ = true;
    scrollToShowBehaviour_ = behaviour;
    if (triggerNestingLevel_ > 0) return;
    // Cleared before the work rather than after it: a request recorded while scrolling would
    // otherwise be wiped out. The other triggers follow the same order.
    scrollToShowSelection_ = false;
    // The start edge of the anchored selection is what gets shown, so a selection longer than the
    // view is scrolled to its start and not to its end.
    scrollToShowCharacterEdge(TQAnchoredSelectionSpecGetStartCharacterEdge(selection_.anchoredSelectionSpec()),
                              behaviour);
}

void TQTextEditor::triggerScrollToShowCharacterEdge(TQCharacterEdge edge) {
    lastCharacterEdgeToScrollTo_ = edge;
    scrollToShowCharacterEdge_ = true;
    if (triggerNestingLevel_ > 0) return;
    scrollToShowCharacterEdge_ = false;
    scrollToShowCharacterEdge(edge, kTQScrollWhenHidden);
}

void TQTextEditor::triggerPaletteRegistration() {
    palettesRegistration_ = true;
    if (triggerNestingLevel_ > 0) return;
    palettesRegistration_ = false;
    forEachAttributeEditor([](const QString& key, TQAttributesEditor& e) { e.registerWithManagers(key); });
}

void TQTextEditor::triggerStatusAdjust() {
    // A request made while the editor is not working is dropped, not postponed: no flag is set,
    // and a later startWorking will not replay it.
    if (!working_) return;
    statusAdjust_ = true;
    if (triggerNestingLevel_ > 0) return;
    statusAdjust_ = false;
    forEachAttributeEditor([](const QString& key, TQAttributesEditor& e) { e.statusAdjust(key); });
    if (owner_) owner_->adjustStatusForTextEditor(*this);
}

void TQTextEditor::triggerSpellingMarksUpdate() {
    spellingMarksUpdate_ = true;
    if (triggerNestingLevel_ > 0) return;
    spellingMarksUpdate_ = false;
    updateSpellingMarksAroundSelection();
}

void TQTextEditor::scrollToShowCharacterEdge(TQCharacterEdge edge, std::int32_t behaviour) {
    if (behaviour == kTQScrollNone) return;
    // The container is looked up by the edge's real offset, while the rectangle below is asked for
    // with the raw offset and its leading flag, which together tell the container which side of a
    // character is meant.
    const TQStrikeContainer* container = getContainerForOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!container) return;
    // A zero-length range asks for the place of a caret instead of the extent of selected text.
    const std::vector<Rect> rects = container->getSelectionRectsForRange(
        {edge.fOffset, 0}, {.leadingEdge = edge.fLeadingEdge, .unifyHeight = true});
    if (rects.empty()) return;
    TQRenderingView* view = nullptr;
    // Called only for the view it stores; without a view there is nothing to scroll, and the
    // request ends quietly.
    container->fetchTransformAndView(&view);
    if (!view) return;
    const Rect inView = container->transRectToView(rects.back(), view);
    // Views that do not adopt TQCenteringView are skipped. Force is passed only for
    // kTQScrollAlways; with other behaviours a rectangle that is already wholly visible stays
    // where it is.
    if (auto* centering = dynamic_cast<TQCenteringView*>(view))
        centering->scrollToCenterRect(inView, behaviour == kTQScrollAlways);
}

// ---- rendering

void TQTextEditor::refreshRenderingInRange(Range range) {
    const TQStrikeContainerProvider* provider = containerProvider();
    if (!provider) return;
    std::uint64_t offset = range.location;
    const std::uint64_t end = MaxRange(range);
    // Walks the range one container at a time. For {5, 20} over containers 0 to 10 and 10 to 30,
    // it refreshes {5, 5} and then {10, 15}. The second condition lets an empty range in for one
    // pass, so {7, 0} still refreshes the container at a caret.
    while (offset < end || (range.length == 0 && offset == range.location)) {
        const TQStrikeContainer* container = provider->strikeContainerProviderGetContainerForOffset(offset);
        // An offset without a container ends the whole walk; later parts of the range are not
        // tried.
        if (!container) return;
        const Range logical = container->logicalRange();
        const std::uint64_t to = std::min(end, MaxRange(logical));
        container->refreshRenderingOfRange({offset, to > offset ? to - offset : 0});
        // Ends the pass for an empty range, and also guards against a container that finishes at
        // or before the offset, which would otherwise keep the loop in place forever.
        if (to <= offset) return;
        offset = to;
    }
}

const TQStrikeContainer* TQTextEditor::getContainerForOffset(std::uint64_t offset) const {
    const TQStrikeContainerProvider* provider = containerProvider();
    return provider ? provider->strikeContainerProviderGetContainerForOffset(offset) : nullptr;
}

namespace {

// The container being drawn when the provider calls it relevant; null otherwise.
const TQStrikeContainer* relevantContainer(const Object& object, const TQStrikeContainerProvider* provider) {
    const auto* container = dynamic_cast<const TQStrikeContainer*>(&object);
    // Evaluation stops at the first failure, so an object of another kind or a missing provider
    // gives null without the provider being asked.
    return container && provider && provider->isRelevantContainer(*container) ? container : nullptr;
}

}  // namespace

void TQTextEditor::drawBackgroundForObject(const Object& object, TQGraphicsContext* context,
                                           std::uint32_t renderOptions) {
    // renderOptions is a set of bits. Without the on-screen bit nothing is drawn, which keeps the
    // selection and marked text out of other kinds of output.
    if (!working_ || !(renderOptions & kTQRenderOnScreen)) return;
    if (const TQStrikeContainer* container = relevantContainer(object, containerProvider())) {
        // The marked text's background is drawn first, so the selection's background lies over it
        // where the two overlap.
        markedText_.drawBackgroundForContainer(*container, context);
        selection_.drawBackgroundForContainer(*container, context, renderOptions);
    }
}

void TQTextEditor::drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                           std::uint32_t renderOptions) {
    if (!working_ || !(renderOptions & kTQRenderOnScreen)) return;
    if (const TQStrikeContainer* container = relevantContainer(object, containerProvider()))
        selection_.drawForegroundForContainer(*container, context, renderOptions);
}

void TQTextEditor::addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                                Point viewTranslation) {
    if (!working_) return;
    if (const TQStrikeContainer* container = relevantContainer(object, containerProvider()))
        selection_.addViewFeatureZones(zones, *container, viewTranslation);
}

// ---- typing attributes

void TQTextEditor::setNullStyleFromIndex(std::uint64_t offset) {
    const TQString* s = stringModel();
    // With no string or an empty one the previous typing attributes stay in force, so nullStyle_
    // is never null and formatting chosen earlier survives.
    if (!s || s->length() == 0) return;
    // A new dictionary is built because the removals below must not touch the string's own
    // attributes. The offset is clamped: offset 10 in a string of length 10 reads index 9.
    auto style = makeRef<Dictionary>(*s->attributesAtIndex(std::min(offset, s->length() - 1)));
    removeNonCharacterAttributes(*style, false);
    // Text typed next to a tracked change must not inherit that change's marks, so they are
    // stripped from the copy.
    TQRemoveAttributeKeyGroup(*style, allTrackChangesAttributes());
    // Replaces the dictionary object rather than its contents. A reference obtained earlier from
    // nullStyle must not be kept across this call.
    nullStyle_ = style;
}

void TQTextEditor::pickNullStyleFromCaret() {
    std::uint64_t offset = selection_.lowerOffset();
    // A trailing-edge caret belongs to the character before it: lower offset 8 reads index 7,
    // while a leading-edge caret at 8 reads 8. The test for zero keeps the unsigned offset from
    // wrapping at the start of the text.
    if (!selection_.leadingEdge() && offset > 0) --offset;
    setNullStyleFromIndex(offset);
}

void TQTextEditor::setNullStyleLanguage(const TQTextLanguage* language) {
    // Languages are compared by object identity. A null language means no change, not the removal
    // of the language.
    if (!language || resolveTextLanguage(*nullStyle_).get() == language) return;
    // Changes the current dictionary in place, so the choice lasts only until the typing
    // attributes are next picked from the text.
    nullStyle_->setObjectForKey(ObjectRef(language), kTextLanguageKey);
}

// ---- attribute editor owner

TQString* TQTextEditor::stringModelForAttributesEditorWillEdit(TQAttributesEditor&, bool willEdit) {
    // Outside working time attribute editors get no string, for reading as well as for editing, so
    // they must handle null.
    if (!working_) return nullptr;
    // The owner is told before the string is fetched, so the edit goes to whatever string the
    // provider gives after the owner has reacted.
    if (willEdit) willPerformEdit();
    return stringModel();
}

TQStyleSet* TQTextEditor::styleSetForAttributesEditor(TQAttributesEditor& editor) {
    TQStyleEnvironment* environment = styleEnvironmentForAttributesEditor(editor);
    // The caller gets a plain pointer it does not own; null means that there is no owner or no
    // style environment.
    return environment ? environment->styleSet().get() : nullptr;
}

const TQAutotitleSetup* TQTextEditor::autotitleSetupForEditor(TQAttributesEditor&) { return autotitleSetup(); }

void TQTextEditor::leaveUndoManagerOpenForAttributesEditor(TQAttributesEditor&) {
    if (TQUndoManager* undo = undoManager()) undo->leaveOpen();
}

const TQStrikeContainerProvider* TQTextEditor::containerProviderForAttributesEditor(TQAttributesEditor&) {
    return containerProvider();
}

TQStyleEnvironment* TQTextEditor::styleEnvironmentForAttributesEditor(TQAttributesEditor&) {
    return owner_ ? owner_->styleEnvironmentForTextEditor(*this) : nullptr;
}

void TQTextEditor::showFirstPageOfTypeForAttributesEditor(std::int32_t type, TQAttributesEditor&) {
    if (owner_) owner_->showFirstPageOfTypeForTextEditor(type, *this);
}

std::int32_t TQTextEditor::selectedPageTypeForAttributesEditor(TQAttributesEditor&) {
    // Without an owner the answer is page type 0, which a caller cannot tell apart from an owner
    // that answers 0.
    return owner_ ? owner_->selectedPageTypeForTextEditor(*this) : 0;
}

std::optional<Size> TQTextEditor::paperSizeForAttributesEditor(TQAttributesEditor&) {
    return owner_ ? owner_->paperSizeForTextEditor(*this) : std::nullopt;
}

bool TQTextEditor::editingEnabledForAttributesEditor(TQAttributesEditor&) {
    // No owner means editing is disabled, so an editor that is not attached to a document refuses
    // changes.
    return owner_ && owner_->editingEnabledForTextEditor(*this);
}

void TQTextEditor::showLockedStyleSetAlertForAttributesEditor(TQAttributesEditor&) {
    if (owner_) owner_->showLockedStyleSetAlertForTextEditor(*this);
}

bool TQTextEditor::editStyleInStyleSetForAttributesEditor(TQStyle& style, TQStyleSet& styleSet, TQAttributesEditor&) {
    // False also covers the case without an owner, where neither the style nor the style set has
    // been touched.
    return owner_ && owner_->editStyleInStyleSetForTextEditor(style, styleSet, *this);
}

}  // namespace kavrit
