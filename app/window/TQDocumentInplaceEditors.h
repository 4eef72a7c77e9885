#pragma once
// The document's in-place editors: what a click on an image, a text box, a bookmark, a hyperlink
// or another inline element opens, and the document's items of the contextual menu.
//
// Graphic elements (TQDocumentGraphicEditing.cpp): one popover at a time, opened for an inline or
// a floating element; every change it reports reaches the model at once. Switching the placement
// converts the element (inline to floating on the page where it was shown; floating to inline at
// the text under its lower-left corner, the first offset of the page over a header or footer,
// before the table over a table cell) and reopens the popover on the converted element; a change
// of wrap type between none and another retypes the inline and reopens. The popover follows its
// element while the view scrolls.
//
// Inline clicks (TQDocumentInlineClicks.cpp): a double click edits (bookmark, cross reference,
// hyperlink), Alt and Ctrl double clicks navigate, a single click on a hyperlink opens it after
// 0.25 s unless a second click comes first. Only http, https and mailto links open without asking;
// any other scheme asks first. Scrolling ends the bookmark, autotitle and story point edits (storing them)
// and the index mark's (unchanged); a story point's popover writes its story point (none deletes
// it) in one step when it closes, a main-text autotitle's popover its autotitle (Delete removes
// it), an identifier taken elsewhere kept out and alerted. A cross reference's double click runs
// the cross-reference dialog. The citation and hyperlink editors come later: until then their
// clicks log and open nothing.
//
// Contextual menu (TQDocumentContextMenu.cpp): the comment items, the pasteboard items with the
// copy-special and paste-special submenus, and, with a text editor current, the insert, comment,
// language, marker and style items. Items route their selectors through the document view to the
// document and its commands.
//
// Main thread only.

#include "app/autotitleui/TQAutotitleEditController.h"
#include "app/index/TQEditIndexMarkPopover.h"
#include "app/story/TQStoryPointEditController.h"
#include "app/window/TQBookmarkEditController.h"
#include "app/window/TQGraphicObjectEditPopover.h"

#include "editing/TQContextualActionItem.h"

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

class TQFloatingElement;
class TQHyperlink;
class TQKavritDocument;
class TQStrikeContainer;
class TQTextLanguage;

// Opens a URL; the default is the desktop's URL handler. Tests bind a recorder.
using TQLinkOpener = std::function<bool(const QUrl&)>;
Hook<TQLinkOpener>& TQLinkOpenerHook();
// http, https and mailto open without asking.
bool TQLinkOpensWithoutAsking(const QUrl& url);

struct TQInplaceEditorsOptions {
    int hyperlinkDelayMilliseconds = 250;
};

class TQDocumentInplaceEditors final : public QObject, public TQContextualActionTarget {
    Q_OBJECT
public:
    explicit TQDocumentInplaceEditors(TQKavritDocument& document, TQInplaceEditorsOptions options = {});
    ~TQDocumentInplaceEditors() override;

    // ---- Graphic elements
    // A floating element's part opens the floating popover, anything else the inline one.
    void editGraphicElementAtLocation(const TQDocumentTextRange& location);
    void editInlineElementInLocation(const TQDocumentTextRange& location);
    void editFloatingElementInLocation(const TQDocumentTextRange& location);
    // The converted element's location, selected; null when nothing was converted.
    Ref<const TQDocumentTextRange> convertGraphicElement(const TQDocumentTextRange& location, bool floating);
    // Where the element is shown, in the document view's coordinates; empty when not shown.
    Rect graphicObjectRectAtLocation(const TQDocumentTextRange& location);
    void adjustGraphicObjectPopover();
    TQGraphicObjectEditPopover* graphicObjectPopover() const { return graphicObjectPopover_.get(); }
    void setGraphicObjectPopover(std::unique_ptr<TQGraphicObjectEditPopover> popover);
    void addFloatingElement(Ref<const TQFloatingElement> element, std::uint64_t pageRangeStart);

    // ---- Inline elements
    void handleInlineClick(const TQDocumentTextRange& location, int clickCount, std::uint32_t modifierFlags);
    // The union of the inline's pieces in the document view's coordinates.
    Rect rectForInline(const TQDocumentTextRange& location);
    void editBookmarkAtLocation(const TQDocumentTextRange& location);
    void editIndexMarkAtLocation(const TQDocumentTextRange& location);
    void editStoryPointAtLocation(const TQDocumentTextRange& location);
    void editAutotitleAtLocation(const TQDocumentTextRange& location);
    void editSelectedBookmark();
    void editSelectedStoryPoint();
    void editSelectedAutotitle();
    TQBookmarkEditPopover* bookmarkEditPopover() const { return bookmarkEditPopover_.get(); }
    void purgeBookmarkEditPopover();
    TQEditIndexMarkPopover* indexMarkPopover() const { return indexMarkPopover_.get(); }
    void purgeIndexMarkPopover();
    TQStoryPointEditPopover* storyPointEditPopover() const { return storyPointEditPopover_.get(); }
    void purgeStoryPointEditPopover();
    TQAutotitleEditPopover* autotitleEditPopover() const { return autotitleEditPopover_.get(); }
    void purgeAutotitleEditPopover();
    void followHyperlink(const TQHyperlink& hyperlink);
    void doFollowHyperlink(const QUrl& url);
    // Cancels only the pending link.
    void cancelFollowingHyperlink();
    bool hyperlinkPending() const { return hyperlinkTimer_.isActive(); }
    // Ends the open inline edits and moves the graphic popover with its element.
    void documentViewScrolled();
    void navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part, TQTextLocation location);
    void navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part);

    // ---- Contextual menu
    void addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& items);
    std::vector<Ref<TQContextualActionItem>> buildCopySpecialSubmenu();
    std::vector<Ref<TQContextualActionItem>> buildPasteSpecialSubmenu();
    // A separator for each null entry; the current language (compared by identity) checked.
    // One item a note stream of the document, inserting a note of it.
    std::vector<Ref<TQContextualActionItem>> buildNoteSubmenu();
    std::vector<Ref<TQContextualActionItem>> buildLanguageSubmenu(const std::vector<Ref<TQTextLanguage>>& languages,
                                                                  const TQTextLanguage* current);
    // The represented object of the item being performed (the language of SetTextLanguage).
    const ObjectRef& contextualSender() const { return contextualSender_; }

    // ---- TQContextualActionTarget: every item goes up the chain from the document view, but an
    // item naming what it acts on, which goes to the document's commands with it as sender.
    bool respondsToContextualAction(TQCommandId) const override { return true; }
    void performContextualAction(TQCommandId action, TQContextualActionItem& item) override;
    // A note stream's item while a note can be inserted; the others are not judged here.
    std::optional<bool> validateContextualActionItem(TQContextualActionItem& item) override;

private:
    void beep() const;
    // Shows the popover at its element and keeps it.
    void showGraphicObjectPopover(std::unique_ptr<TQGraphicObjectEditPopover> popover);
    // The popover goes once the running action has returned.
    void releaseGraphicObjectPopover();
    void inlineApplied(TQGraphicObjectEditPopover& popover);
    void floatingApplied(TQGraphicObjectEditPopover& popover, const Ref<const TQFloatingElement>& opened);
    // The rectangle of an inline element in its container and the container.
    const TQStrikeContainer* inlineElementRect(const TQDocumentTextRange& location, Rect* rect);
    QRectF widgetRect(const Rect& viewRect) const;

    TQKavritDocument& document_;
    TQInplaceEditorsOptions options_;
    std::unique_ptr<TQGraphicObjectEditPopover> graphicObjectPopover_;
    std::unique_ptr<TQBookmarkEditPopover> bookmarkEditPopover_;
    std::unique_ptr<TQEditIndexMarkPopover> indexMarkPopover_;
    Ref<const TQBookmark> bookmarkOpened_;
    const TQMarkerType* bookmarkMarkerOpened_ = nullptr;
    std::unique_ptr<TQStoryPointEditPopover> storyPointEditPopover_;
    std::unique_ptr<TQAutotitleEditPopover> autotitleEditPopover_;
    Ref<const TQAutotitle> autotitleOpened_;
    const TQMarkerType* autotitleMarkerOpened_ = nullptr;
    QTimer hyperlinkTimer_;
    QUrl pendingURL_;
    ObjectRef contextualSender_;
};

}  // namespace kavrit
