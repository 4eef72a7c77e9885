#pragma once
// What the document view asks of its document, with the defaults over the document model. Apart
// from the view, so that the page views' owner calls do not depend on the view.

#include "app/views/TQPageViewOwner.h"

#include "editing/TQCommandIds.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQContextualActionItem;
class TQDocumentPart;
class TQKavritDocumentModel;
class TQMultipartEditor;
class TQTextDocumentView;
class TQTrackingRuler;

// What the document view asks of its document.
class TQDocumentViewOwner : public TQPageViewOwner {
public:
    virtual TQKavritDocumentModel& documentModel() = 0;
    TQMultipartEditor& multipartEditor();
    // Typing into a replacement range is ignored without it.
    virtual bool editingEnabled() { return true; }
    virtual void undo();
    virtual void redo();
    virtual bool canUndo();
    virtual bool canRedo();
    // F1 to F8: 0 to 7.
    virtual void functionKey(unsigned /*number*/) {}
    virtual bool documentBindingRTL() { return false; }
    // A clicked inline (hyperlink, cross reference, ...): follow it, edit it.
    virtual void handleInlineClick(const TQDocumentTextRange& /*inlineRange*/, int /*clickCount*/,
                                   std::uint32_t /*modifierFlags*/) {}
    // A command the view does not perform itself (the responder chain above it); false: not
    // performed.
    virtual bool doCommandBySelector(TQCommandId /*command*/) { return false; }
    // The view gained or lost the keyboard focus.
    virtual void textViewBecameFirstResponder(TQTextDocumentView& view);
    virtual void textViewResignedFirstResponder(TQTextDocumentView& view);
    // The visible area moved.
    virtual void documentViewScrolled(TQTextDocumentView&) {}
    // An Option-double-click on a selected graphic element: the selection moves to the first
    // reference to it; the default goes through the document model and beeps when there is none.
    virtual void navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part, TQTextLocation location);
    virtual void navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part);
    // The document's own items of a contextual menu, after the text editor's.
    virtual void addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& /*items*/) {}
    // A table's columns and leading space, or one row's height, from the table trackers: into the
    // multipart editor's table of the part; then, while a cell is edited, its selection is scrolled
    // into view.
    virtual void setTableColumnsLeadingSpaceTableRangeDocumentPart(const std::vector<double>& widths,
                                                                   double leadingSpace, Range tableRange,
                                                                   const TQDocumentPart& part);
    virtual void setTableRowHeightIndexTableRangeDocumentPart(double height, std::uint64_t index, Range tableRange,
                                                              const TQDocumentPart& part);
    // When idle after a layout: the text at the selection made ready for the first keys typed
    // there (TQString::prepareForEditsAtOffset); the default prepares the document model's text.
    virtual void prepareForTyping();
    // The ruler that shows a dragged column line of a table; null for none.
    virtual TQTrackingRuler* trackingRulerForDocumentView() { return nullptr; }

    // ---- TQPageViewOwner: the document model draws and names the selection.
    TQRenderingDelegate* renderingDelegate() override;
    Ref<const TQDocumentTextRange> currentDocumentTextRange() override;
};

}  // namespace kavrit
