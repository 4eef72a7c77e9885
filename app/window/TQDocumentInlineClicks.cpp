// The document's dispatch of clicks on inline elements, the bookmark popover, following
// hyperlinks and the navigation from targets to references.

#include "app/window/TQDocumentBibliographyClient.h"
#include "app/window/TQDocumentInplaceEditors.h"

#include "app/window/TQKavritDocument.h"
#include "app/window/WindowTr.h"

#include "app/views/TQTextDocumentView.h"

#include "base/TQValueTypes.h"
#include "controller/TQDocumentOutline.h"
#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "maps/TQXRefMapConcrete.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "editing/TQKavritDocumentAccessor.h"
#include "editing/TQTracker.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "editing/multipart/TQMultipartNavigation.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "render/TQRenderTreeQueries.h"

#include "strikes/TQStrikeContainer.h"

#include "base/Log.h"

#include <QApplication>
#include <QDesktopServices>

namespace kavrit {

namespace {

using Type = TQInlineLocationType;

// Marks and marker-less inlines use the marker of value 0 where their run has none.
const TQMarkerType* markerOrNone(const TQMarkerType* marker) {
    // The completion handlers compare against this filled-in marker, so a popover closed without
    // changes on a run that had no marker is not taken for a marker change.
    return marker ? marker : TQMarkerType::markerTypeWithValue(0);
}

// The inline types the clicks act on, with the keys their objects are under.
struct InlineKind {
    Type type;
    const QString& key;
};
// The order decides in asInline: if a character holds objects under two of these keys, the kind
// listed first wins. An autotitle that also carries a hyperlink is thus taken as the autotitle.
const InlineKind kInlineKinds[] = {
    {Type::Autotitle, kInlineAutotitleKey},   {Type::Citation, kInlineExternalCitationKey},
    {Type::Hyperlink, kHyperlinkKey},         {Type::CrossReference, kInlineReferenceKey},
    {Type::Bookmark, kInlineBookmarkKey},     {Type::IndexMark, kInlineIndexMarkKey},
    {Type::StoryPoint, kInlineStoryPointKey}, {Type::NoteReference, kInlineNoteKey},
};

// Null means the type has no entry in the table, as with a plain location; there is then no
// attribute run to look up.
const QString* keyOfType(Type type) {
    for (const InlineKind& kind : kInlineKinds)
        if (kind.type == type) return &kind.key;
    return nullptr;
}

// The inline a location addresses: an inline location as it is; a plain range over an inline's
// run (what the view selects whole) as the inline at its start.
Ref<const TQDocumentTextRange> asInline(const TQKavritDocumentAccessor& accessor, const TQDocumentTextRange& location) {
    // Tests one character, the one at the location's start. A location that is already inline, one
    // at or past the end of the text, and one whose first character holds none of the keys come
    // back as copies, so the caller can use the result without telling these cases apart.
    if (location.inlineType() != Type::Plain) return location.copy();
    const Ref<const AttributedString> text = accessor.attributedStringAtLocation(location);
    const std::uint64_t offset = location.fineOffset(false);
    if (!text || offset >= std::uint64_t(text->length())) return location.copy();
    const AttributedString::Attributes attributes = text->attributesAtIndex(offset);
    for (const InlineKind& kind : kInlineKinds)
        if (attributes && attributes->containsKey(kind.key))
            return location.locationBySettingRangeLength(0)->locationByMakingInline(kind.type);
    return location.copy();
}

}  // namespace

// The hook is made on the first call and shared by the whole process. An opener set in it takes
// over from the desktop's handler in doFollowHyperlink.
Hook<TQLinkOpener>& TQLinkOpenerHook() {
    static Hook<TQLinkOpener> hook("TQLinkOpenerHook");
    return hook;
}

// Decides by the scheme alone. A file or ftp link, or text with no scheme at all, gives false, and
// doFollowHyperlink then asks the user first.
bool TQLinkOpensWithoutAsking(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

TQDocumentInplaceEditors::TQDocumentInplaceEditors(TQKavritDocument& document, TQInplaceEditorsOptions options)
    : document_(document), options_(options) {
    // The timer fires once for each start. The pending URL is taken out before it is followed,
    // because following can show an alert; a URL stored while that alert is up is then not wiped
    // afterwards.
    hyperlinkTimer_.setSingleShot(true);
    connect(&hyperlinkTimer_, &QTimer::timeout, this,
            [this] { doFollowHyperlink(std::exchange(pendingURL_, QUrl())); });
}

TQDocumentInplaceEditors::~TQDocumentInplaceEditors() {
    hyperlinkTimer_.stop();
    // The popovers go after this body: none reports to what is left of the editors.
    for (QObject* popover : std::initializer_list<QObject*>{indexMarkPopover_.get(), graphicObjectPopover_.get(),
                                                            bookmarkEditPopover_.get(), storyPointEditPopover_.get(),
                                                            autotitleEditPopover_.get()})
        if (popover) popover->disconnect(this);
}

void TQDocumentInplaceEditors::beep() const { TQSystemBeep(); }

// Turns the click into an inline location, fetches the object there and acts by its type. Of the
// kinds handled below, a hyperlink is the one that reacts to a single click; the others want a
// count of exactly two, so a third click does nothing more. When the object is missing or of
// another class than the case expects, the cast gives null and nothing is edited.
void TQDocumentInplaceEditors::handleInlineClick(const TQDocumentTextRange& clicked, int clickCount,
                                                 std::uint32_t modifierFlags) {
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<const TQDocumentTextRange> inlineLocation = asInline(model.documentAccessor(), clicked);
    const TQDocumentTextRange& location = *inlineLocation;
    const bool option = modifierFlags & kTQEventOptionMask;
    const bool command = modifierFlags & kTQEventCommandMask;
    const bool twice = clickCount == 2;
    // Keeps the inline alive to the end of the method: the typed pointers taken from it below are
    // plain ones and stay in use while dialogs run and the document is changed.
    const ObjectRef object = model.documentAccessor().inlineAtLocation(location);
    TQMultipartEditor& editor = model.editor();
    switch (location.inlineType()) {
    case Type::Autotitle:
        if (twice && location.documentPart() && location.documentPart()->isMainColumn())
            editAutotitleAtLocation(location);
        return;
    case Type::Citation:
        if (const auto* citation = dynamic_cast<const TQExternalCitation*>(object.get()); citation && twice) {
            if (TQDocumentBibliographyClient* client = document_.bibliographyClient())
                client->editCitationAtLocation(location, *citation);
            else
                beep();
        }
        return;
    case Type::Hyperlink:
        if (const auto* link = dynamic_cast<const TQHyperlink*>(object.get())) {
            // The first click of a double click arrives here too, so the link is not opened at
            // once but scheduled. A second click within the delay cancels that and edits the link
            // instead.
            if (clickCount == 1) return followHyperlink(*link);
            if (!twice) return;
            cancelFollowingHyperlink();
            // A null result, or one that is not a hyperlink, leaves the document unchanged.
            const ObjectRef edited = document_.editHyperlinkForDocumentModel(*link, model);
            if (const auto* changed = dynamic_cast<const TQHyperlink*>(edited.get()))
                model.replaceHyperlinkAtLocation(location, *changed);
        }
        return;
    case Type::CrossReference:
        if (const auto* reference = dynamic_cast<const TQReference*>(object.get()); reference && twice) {
            // Option goes to the target, Command to the next reference to the same target, and a
            // plain double click edits. With both keys held, Option wins because it is tested
            // first.
            if (option) return editor.navigation().navigateToTarget(reference->xRefTargetID());
            if (command) return editor.navigation().navigateToNextReferenceForTargetWithReference(*reference);
            const ObjectRef edited = document_.editReferenceForDocumentModel(*reference, model);
            if (const auto* changed = dynamic_cast<const TQReference*>(edited.get()))
                model.replaceReferenceAtLocation(location, *changed);
        }
        return;
    case Type::Bookmark:
        if (const auto* bookmark = dynamic_cast<const TQBookmark*>(object.get()); bookmark && twice) {
            // The way back from a cross-reference's Option click: from the target to a reference
            // that points at it.
            if (option) return editor.navigation().navigateToReferenceToTarget(bookmark->xRefTargetID());
            editBookmarkAtLocation(location);
        }
        return;
    case Type::StoryPoint:
        if (twice) editStoryPointAtLocation(location);
        return;
    case Type::NoteReference:
        if (const auto* note = dynamic_cast<const TQNote*>(object.get()); note && twice) editor.switchToEditNote(*note);
        return;
    default: return;
    }
}

// Gives the inline's rectangle in the document view's coordinates, or an empty one without a view
// or a container provider. The popovers are placed by it, so it has to be asked for after
// scrolling, not before.
Rect TQDocumentInplaceEditors::rectForInline(const TQDocumentTextRange& clicked) {
    TQTextDocumentView* view = document_.documentView();
    if (!view) return {};
    const TQKavritDocumentAccessor& accessor = document_.documentModel().documentAccessor();
    // The inline's run in the text that holds it.
    const Ref<const TQDocumentTextRange> location = asInline(accessor, clicked);
    const Ref<const TQDocumentTextRange> stepOut = location->locationBySteppingOutOfInline();
    const Ref<const AttributedString> text = accessor.attributedStringAtLocation(*stepOut);
    const std::uint64_t start = stepOut->fineOffset(false);
    // One character is the fallback, for a type without a key or a start past the end of the text.
    // Otherwise attributeAtIndex replaces it with the stretch over which the attribute holds.
    Range run{start, 1};
    if (const QString* key = keyOfType(location->inlineType()); key && text && start < std::uint64_t(text->length()))
        text->attributeAtIndex(*key, start, &run);
    const Ref<const TQDocumentTextRange> range = stepOut->locationBySettingFineRange(run);
    const TQStrikeContainerProvider* provider = view->containerProviderForDocumentTextRange(*range);
    if (!provider) return {};
    const Range fine = range->fineRange();
    // Counts at least one character, so the loop below is entered even for an empty run.
    const std::uint64_t end = fine.location + std::max<std::uint64_t>(fine.length, 1);
    Rect result{};
    // Container by container: an inline broken over columns or pages gives the union of its pieces.
    for (std::uint64_t offset = fine.location; offset < end;) {
        // Each container tells which stretch of text it holds, and the next is looked up at the
        // end of that stretch. For a run from 10 to 16 and containers holding 0 to 13 and 13 to
        // 40, the offset goes 10, 13, 40: two pieces are joined and the loop ends. If no container
        // is found for an offset, the pieces gathered so far are the result.
        const TQStrikeContainer* container = provider->strikeContainerProviderGetContainerForOffset(offset);
        if (!container) break;
        Rect pieces{};
        for (const Rect& r : container->getSelectionRectsForRange(fine, {.leadingEdge = true, .unifyHeight = true}))
            pieces = RectUnion(pieces, r);
        if (TQRenderingView* pageView = container->getView()) {
            // The coordinates go from container to page view, to window, to document view. The
            // last step can convert points alone, so two opposite corners are taken across.
            const Rect inPage = container->transRectToView(pieces, pageView);
            const Rect inWindow = pageView->convertRectToView(inPage, nullptr);
            const Point a = view->convertPointFromWindow(inWindow.origin);
            const Point b = view->convertPointFromWindow({inWindow.maxX(), inWindow.maxY()});
            // The corners may change places on the way if the views' axes run in opposite
            // directions; the minimum and the absolute difference give a rectangle with its origin
            // at the lesser corner and no negative size.
            result = RectUnion(
                result, MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
        }
        const Range logical = container->logicalRange();
        const std::uint64_t next = logical.location + logical.length;
        // A container that does not reach past the offset, such as an empty one, would keep the
        // loop at the same place for ever.
        if (next <= offset) break;
        offset = next;
    }
    return result;
}

// Opens a popover on the bookmark and returns; the document is changed later, in the completion
// handler, and then just if something differs from what was opened. Nothing happens if the
// location holds no bookmark or there is no view.
void TQDocumentInplaceEditors::editBookmarkAtLocation(const TQDocumentTextRange& location) {
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextDocumentView* view = document_.documentView();
    const TQMarkerType* marker = nullptr;
    const ObjectRef object = model.documentAccessor().inlineAtLocationMarker(location, &marker);
    const auto* bookmark = dynamic_cast<const TQBookmark*>(object.get());
    if (!bookmark || !view) return;
    // Scrolling comes before the popover exists, for two reasons: documentViewScrolled aborts an
    // open popover, and the rectangle the popover is placed by must be measured where the text
    // comes to rest.
    view->scrollToShowLocation(location, false);
    purgeBookmarkEditPopover();
    bookmarkEditPopover_ = std::make_unique<TQBookmarkEditPopover>();
    TQBookmarkEditPopover& popover = *bookmarkEditPopover_;
    // The bookmark and marker as opened are kept in members, because the completion handler needs
    // them to tell an edit from a plain close.
    bookmarkOpened_ = Ref<const TQBookmark>(bookmark);
    bookmarkMarkerOpened_ = markerOrNone(marker);
    popover.setBookmark(bookmarkOpened_);
    popover.setMarker(bookmarkMarkerOpened_);
    // The verifier holds its own reference to the map, so the map lasts as long as the popover may
    // ask it. Without a map no verifier is set.
    if (const Ref<TQXRefMapConcrete>& map = model.xrefMap())
        popover.setXrefVerifier([map = Ref<const TQXRefMapConcrete>(map)](const QString& id, const QString& old) {
            return map->verifyNewTargetIDUniqueness(id, old);
        });
    // A copy, since the handler runs after this method has returned and the caller's location may
    // be gone by then.
    const Ref<const TQDocumentTextRange> at = location.copy();
    connect(&popover, &TQBookmarkEditPopover::completed, this, [this, at](TQBookmarkEditPopover& done) {
        TQKavritDocumentModel& m = document_.documentModel();
        // The bookmark is compared by content, the marker by identity. A difference in either one
        // writes both back.
        const bool same = TQObjectsOrNilsDeeplyEqual(done.bookmark(), bookmarkOpened_, false) &&
                          done.marker() == bookmarkMarkerOpened_;
        if (!same) m.replaceBookmarkAtLocation(*at, done.bookmark(), done.marker());
        // Shown on the popover's flag, whether or not something was written. It reads the
        // offending ID from the popover, so it comes before the purge.
        if (done.targetIDNotUniqueFlag())
            TQBookmarkEditController::showUniquenessWarningAlert(document_.host(), done.offendingTargetID());
        purgeBookmarkEditPopover();
    });
    popover.showInParent(view, view->convertRectToWidget(rectForInline(location)));
}

// Releasing the pointer empties the member at once, so a new popover can be stored while the old
// one still waits for its deletion. The disconnect keeps the old one from reporting here in the
// meantime. With no popover open, the call does nothing.
void TQDocumentInplaceEditors::purgeBookmarkEditPopover() {
    // The popover may be running its own completion: it goes on the next turn.
    if (TQBookmarkEditPopover* old = bookmarkEditPopover_.release()) {
        old->disconnect(this);
        old->deleteLater();
    }
}

// This popover says itself whether to write, through the apply flag, so unlike the bookmark's
// editor this one keeps no opened mark to compare with. With apply false the document stays as it
// was.
void TQDocumentInplaceEditors::editIndexMarkAtLocation(const TQDocumentTextRange& location) {
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextDocumentView* view = document_.documentView();
    const ObjectRef object = model.documentAccessor().inlineAtLocation(location);
    const Ref<const TQIndexMark> mark = refCast<const TQIndexMark>(object);
    if (!mark || !view) return;
    view->scrollToShowLocation(location, false);
    purgeIndexMarkPopover();
    indexMarkPopover_ = std::make_unique<TQEditIndexMarkPopover>();
    TQEditIndexMarkPopover& popover = *indexMarkPopover_;
    popover.setSoup(model.textModel().soup());
    popover.setDocumentIndexes(model.textModel().documentIndexes());
    popover.setIndexMark(mark);
    const Ref<const TQDocumentTextRange> at = location.copy();
    connect(&popover, &TQEditIndexMarkPopover::completed, this, [this, at](Ref<const TQIndexMark> edited, bool apply) {
        // An unchanged mark writes nothing; none removes it.
        if (apply) document_.documentModel().replaceIndexMarkAtLocation(*at, std::move(edited));
        purgeIndexMarkPopover();
    });
    popover.showInParent(view, view->convertRectToWidget(rectForInline(location)));
}

void TQDocumentInplaceEditors::purgeIndexMarkPopover() {
    // The popover may be running its own completion: it goes on the next turn.
    if (TQEditIndexMarkPopover* old = indexMarkPopover_.release()) {
        old->disconnect(this);
        old->deleteLater();
    }
}

// Follows the same steps as editBookmarkAtLocation, but the opened story point and marker travel
// in the handler's captures instead of members. The captured reference keeps the opened point
// alive for the comparison.
void TQDocumentInplaceEditors::editStoryPointAtLocation(const TQDocumentTextRange& location) {
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextDocumentView* view = document_.documentView();
    const TQMarkerType* marker = nullptr;
    const ObjectRef object = model.documentAccessor().inlineAtLocationMarker(location, &marker);
    const auto* point = objectCast<const TQStoryPoint>(object.get());
    if (!point || !view) return;
    view->scrollToShowLocation(location, false);
    purgeStoryPointEditPopover();
    storyPointEditPopover_ = std::make_unique<TQStoryPointEditPopover>();
    TQStoryPointEditPopover& popover = *storyPointEditPopover_;
    const Ref<const TQStoryPoint> opened(point);
    const TQMarkerType* openedMarker = markerOrNone(marker);
    popover.setStoryPoint(opened);
    popover.setMarker(openedMarker);
    popover.setStory(model.textModel().story());
    const Ref<const TQDocumentTextRange> at = location.copy();
    connect(&popover, &TQStoryPointEditPopover::completed, this,
            [this, at, opened, openedMarker](TQStoryPointEditPopover& done) {
                TQKavritDocumentModel& m = document_.documentModel();
                // Counts a missing marker as 0, so no marker and the marker of value 0 compare as
                // equal.
                const auto value = [](const TQMarkerType* t) { return t ? t->value() : 0; };
                // Without a story point from the popover this is false, so the null is passed on
                // to the model as a change.
                const bool same = done.storyPoint() && done.storyPoint()->isDeeplyEqual(*opened, false) &&
                                  value(done.marker()) == value(openedMarker);
                // Takes back what markerOrNone put in for the popover: a marker of value 0 is
                // written to the document as none.
                const TQMarkerType* marker = value(done.marker()) ? done.marker() : nullptr;
                if (!same) m.replaceStoryPointAtLocation(*at, done.storyPoint(), marker);
                purgeStoryPointEditPopover();
            });
    popover.showInParent(view, view->convertRectToWidget(rectForInline(location)));
}

void TQDocumentInplaceEditors::purgeStoryPointEditPopover() {
    // The popover may be running its own completion: it goes on the next turn.
    if (TQStoryPointEditPopover* old = storyPointEditPopover_.release()) {
        old->disconnect(this);
        old->deleteLater();
    }
}

// Also reached from editSelectedAutotitle, which does not look at the document part, so the test
// for the main column has to be made here as well as in the click handler.
void TQDocumentInplaceEditors::editAutotitleAtLocation(const TQDocumentTextRange& location) {
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextDocumentView* view = document_.documentView();
    const TQMarkerType* marker = nullptr;
    const ObjectRef object = model.documentAccessor().inlineAtLocationMarker(location, &marker);
    const auto* autotitle = objectCast<const TQAutotitle>(object.get());
    // Only autotitles of the main text are edited here.
    if (!autotitle || !view || !location.documentPart() || !location.documentPart()->isMainColumn()) return;
    view->scrollToShowLocation(location, false);
    purgeAutotitleEditPopover();
    autotitleEditPopover_ = std::make_unique<TQAutotitleEditPopover>();
    TQAutotitleEditPopover& popover = *autotitleEditPopover_;
    autotitleOpened_ = Ref<const TQAutotitle>(autotitle);
    autotitleMarkerOpened_ = markerOrNone(marker);
    popover.setAutotitle(autotitleOpened_);
    popover.setMarker(autotitleMarkerOpened_);
    popover.setXRefMap(Ref<const TQXRefMapConcrete>(model.xrefMap()));
    // The flow belongs to the autotitle's stream and is looked up by its stream spec. A text model
    // without an autotitle setup leaves the popover without a flow.
    if (const Ref<TQAutotitleSetup> setup = model.textModel().autotitleSetup())
        popover.setAutotitleFlow(Ref<const TQAutotitleFlow>(setup->autotitleFlowForSpec(autotitle->streamSpec())));
    // Completion writes back by this root offset, through the outline, and not by the location as
    // the other editors do. The handler captures the number, so no copy of the location is needed.
    const std::uint64_t offset = TQTextLocationRootOffset(location.location());
    // The length is checked first, since attributes can be read at an offset inside the text
    // alone. When the text there sets no direction, the popover is told none and keeps its own.
    if (offset < model.textWrapper().length())
        if (const auto* direction =
                model.textWrapper().attributesAtIndex(offset)->valueForKey<TQParagraphDirection>(xml_direction))
            popover.setRightToLeft(direction->isRTL());
    connect(&popover, &TQAutotitleEditPopover::completed, this, [this, offset](TQAutotitleEditPopover& done) {
        TQKavritDocumentModel& m = document_.documentModel();
        const bool same = TQObjectsOrNilsDeeplyEqual(done.autotitle(), autotitleOpened_, false) &&
                          done.marker() == autotitleMarkerOpened_;
        if (!same) m.outline().replaceAutotitleAtOffset(offset, done.autotitle(), done.marker(), false);
        // When the popover hands back no autotitle, the warning is left out even if the flag is
        // set.
        if (done.autotitle() && done.targetIDNotUniqueFlag())
            TQBookmarkEditController::showUniquenessWarningAlert(document_.host(), done.offendingTargetID());
        purgeAutotitleEditPopover();
    });
    popover.showInParent(view, view->convertRectToWidget(rectForInline(location)));
}

void TQDocumentInplaceEditors::purgeAutotitleEditPopover() {
    // The popover may be running its own completion: it goes on the next turn.
    if (TQAutotitleEditPopover* old = autotitleEditPopover_.release()) {
        old->disconnect(this);
        old->deleteLater();
    }
}

namespace {

// The selection as an inline of the type when the text there holds the key.
Ref<const TQDocumentTextRange> selectedInline(TQKavritDocumentModel& model, const QString& key, Type type) {
    // Looks at the first character of the selection, not at the rest of it. The result is null
    // without a selection, with one that starts at the end of the text, or when that character has
    // nothing under the key; the three callers then do nothing, without a beep.
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!current) return nullptr;
    const Ref<const AttributedString> text = model.documentAccessor().attributedStringAtLocation(*current);
    const std::uint64_t offset = current->fineOffset(false);
    if (!text || offset >= std::uint64_t(text->length()) || !text->attributeAtIndex(key, offset)) return nullptr;
    return current->locationByMakingInline(type);
}

}  // namespace

void TQDocumentInplaceEditors::editSelectedBookmark() {
    if (const auto at = selectedInline(document_.documentModel(), kInlineBookmarkKey, Type::Bookmark))
        editBookmarkAtLocation(*at);
}

void TQDocumentInplaceEditors::editSelectedStoryPoint() {
    if (const auto at = selectedInline(document_.documentModel(), kInlineStoryPointKey, Type::StoryPoint))
        editStoryPointAtLocation(*at);
}

void TQDocumentInplaceEditors::editSelectedAutotitle() {
    if (const auto at = selectedInline(document_.documentModel(), kInlineAutotitleKey, Type::Autotitle))
        editAutotitleAtLocation(*at);
}

// Opens nothing yet: it stores the URL and starts the delay. Starting a running QTimer begins its
// interval anew, so a click on a second link replaces the waiting one and gets the full delay. An
// empty or invalid URL is ignored and leaves a waiting one in place.
void TQDocumentInplaceEditors::followHyperlink(const TQHyperlink& hyperlink) {
    const QUrl url(hyperlink.urlString());
    if (!url.isValid() || url.isEmpty()) return;
    pendingURL_ = url;
    hyperlinkTimer_.start(options_.hyperlinkDelayMilliseconds);
}

// Timer and URL are cleared together, so no old URL stays behind for a later start. With nothing
// pending the call changes nothing.
void TQDocumentInplaceEditors::cancelFollowingHyperlink() {
    hyperlinkTimer_.stop();
    pendingURL_.clear();
}

// Runs when the delay is over. Web and mail links go straight on to the opener; others stop at a
// warning that shows the URL, and go on after the user has agreed.
void TQDocumentInplaceEditors::doFollowHyperlink(const QUrl& url) {
    if (!url.isValid() || url.isEmpty()) return;
    if (!TQLinkOpensWithoutAsking(url)) {
        const int answer = document_.host().runAlert(
            {.style = TQAlert::Style::warning,
             .message = WindowTr::tr("Open this link?"),
             .informativeText = WindowTr::tr("The link \"%1\" does not lead to a web page or a mail address.")
                                    .arg(url.toDisplayString()),
             .buttons = {WindowTr::tr("Cancel"), WindowTr::tr("Open")},
             .cancelButton = 0});
        // The buttons count in the order listed, Cancel first and Open second. Testing for the
        // second one makes each other answer a refusal.
        if (answer != kTQAlertSecondButtonReturn) return;
    }
    if (const TQLinkOpener& opener = TQLinkOpenerHook().get())
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

// The four popovers aborted here were placed by a rectangle measured when they opened, which no
// longer fits once the text has moved. The graphic object's popover stays open and is adjusted
// instead.
void TQDocumentInplaceEditors::documentViewScrolled() {
    if (bookmarkEditPopover_) bookmarkEditPopover_->abort();
    if (indexMarkPopover_) indexMarkPopover_->abort();
    if (storyPointEditPopover_) storyPointEditPopover_->abort();
    if (autotitleEditPopover_) autotitleEditPopover_->abort();
    adjustGraphicObjectPopover();
}

// The model looks for the reference and reports whether it could go there; the beep is the user's
// sign that it could not.
void TQDocumentInplaceEditors::navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part,
                                                                               TQTextLocation location) {
    if (!document_.documentModel().navigateToReferenceToTargetInlineInDocumentPart(part, location)) beep();
}

// Needs the part alone, with no text location, since the target here floats instead of standing in
// the text.
void TQDocumentInplaceEditors::navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part) {
    if (!document_.documentModel().navigateToReferenceToTargetFloatingInDocumentPart(part)) beep();
}

}  // namespace kavrit
