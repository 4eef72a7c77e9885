#pragma once
// The part-editor protocols through which the multipart editor, the views and the document
// drive whichever part editor is current: focus and triggers (TQFocusEditor), the selection in
// the editor's own terms (TQCurrentEditor), and drawing over rendered objects
// (TQBackgroundDrawer). The pasteboard and key-equivalent calls come with the pasteboard.
//
// Main thread only.

#include "strikes/TQStrike.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <cstdint>

namespace kavrit {

class TQGraphicsContext;

// Scroll behaviours: 0 do not scroll, 1 centre the selection when it is not wholly visible, 2
// centre it always.
enum : std::int32_t { kTQScrollNone = 0, kTQScrollWhenHidden = 1, kTQScrollAlways = 2 };

class TQFocusEditor {
public:
    virtual ~TQFocusEditor() = default;
    // Triggers nest; the deferred work runs once when the outermost enable returns to 0.
    virtual void disableEditorTriggers() = 0;
    virtual void enableEditorTriggers() = 0;
    virtual void renderingWillBegin() = 0;
    virtual void renderingFinished() = 0;
    virtual bool isFocused() const = 0;
    virtual void setIsFocused(bool focused) = 0;
    // Between the two the editor is current, with its model set up.
    virtual void startWorking() = 0;
    virtual void stopWorking() = 0;
    virtual void triggerStatusAdjust() = 0;
    virtual void pickNullStyleFromCaret() = 0;
    virtual void scrollToShowSelection(std::int32_t behaviour) = 0;
    // The selection for undo; null when the editor has none.
    virtual Ref<Dictionary> snapshotDictionary() const = 0;
    virtual void setSnapshotDictionary(const Dictionary* snapshot) = 0;
};

class TQCurrentEditor : public TQFocusEditor {
public:
    virtual Range selectedRange() const = 0;
    virtual void setSelectedRange(Range range) = 0;
};

class TQBackgroundDrawer {
public:
    virtual ~TQBackgroundDrawer() = default;
    // The object is what is being drawn (a strike container among others); the context is in its
    // coordinates.
    virtual void drawBackgroundForObject(const Object& object, TQGraphicsContext* context,
                                         std::uint32_t renderOptions) = 0;
    virtual void drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                         std::uint32_t renderOptions) = 0;
    virtual void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                              Point viewTranslation) = 0;
};

}  // namespace kavrit
