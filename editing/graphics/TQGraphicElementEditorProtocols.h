#pragma once
// The protocols between the multipart editor and its graphic part editors: what the floating
// element editor and the two inline element editors (ordinary and wrappable) ask of their owner,
// and what their owner drives them with on top of the part-editor protocols.
//
// Main thread only.

#include "editing/TQAttributesEditor.h"
#include "editing/TQEditorProtocols.h"
#include "editing/TQInlineElementAdapters.h"

#include "strikes/TQRenderedPage.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQEditableTextModel;
class TQStrikeContainerProvider;
class TQUndoManager;

class TQFloatingElementEditorOwner {
public:
    virtual ~TQFloatingElementEditorOwner() = default;
    virtual Ref<TQRenderedPage> pageRenderingForFloatingElementIDPageRangeStart(const QString& elementID,
                                                                                std::uint64_t pageRangeStart) = 0;
    virtual Ref<TQRenderedPage> pageRenderingForPageIndex(std::uint64_t pageIndex) = 0;
    virtual void adjustToEditorStatus(TQCurrentEditor& editor) = 0;
    virtual void deleteFloatingElementForEditor(TQCurrentEditor& editor) = 0;
    virtual TQEditableTextModel* textModel() = 0;
    virtual void editFloatingElementForEditor(TQCurrentEditor& editor) = 0;
    virtual void insertImageForEditor(TQCurrentEditor& editor) = 0;
    virtual void navigateToReferenceToTargetForFloatingElementEditor(const QString& targetID,
                                                                     TQCurrentEditor& editor) = 0;
    virtual std::uint64_t pageCountForFloatingElementEditor(TQCurrentEditor& editor) = 0;
};

class TQInlineElementEditorOwner {
public:
    virtual ~TQInlineElementEditorOwner() = default;
    virtual void deleteInlineElementForEditor(TQCurrentEditor& editor) = 0;
    virtual void adjustToEditorStatus(TQCurrentEditor& editor) = 0;
    virtual TQUndoManager* undoManager() = 0;
    virtual void editInlineElementForEditor(TQCurrentEditor& editor) = 0;
    virtual void insertImageForEditor(TQCurrentEditor& editor) = 0;
    virtual bool inlineMayFloatForEditor(TQCurrentEditor& editor) = 0;
    virtual void switchToWrappableInlineForEditor(TQCurrentEditor& editor) = 0;
    virtual void switchToNormalInlineForEditor(TQCurrentEditor& editor) = 0;
    virtual void navigateToReferenceToTargetForInlineElementEditor(const QString& targetID,
                                                                   TQCurrentEditor& editor) = 0;
    virtual Ref<TQRenderedPage> renderedPageForIndexForInlineElementEditor(std::uint64_t pageIndex,
                                                                           TQCurrentEditor& editor) = 0;
    virtual Size limitingSizeForInlineObjectForInlineElementEditor(TQCurrentEditor& editor) = 0;
};

// The attribute editors a graphic part editor keeps under the editor keys.
class TQGraphicPartEditorAttributes {
public:
    virtual ~TQGraphicPartEditorAttributes() = default;
    virtual void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) = 0;
    virtual TQAttributesEditor* attributesEditorForKey(const QString& key) const = 0;
};

// The part editor of a floating element of a page range.
class TQFloatingElementPartEditor : public TQCurrentEditor,
                                    public TQBackgroundDrawer,
                                    public TQGraphicPartEditorAttributes {
public:
    // kNotFound and an empty identifier: no element.
    virtual void setPageRangeStartFloatingElementID(std::uint64_t pageRangeStart, const QString& elementID) = 0;
    virtual std::uint64_t pageRangeStart() const = 0;
    virtual QString floatingElementID() const = 0;
};

// The part editor of an inline graphic element, wrappable or not.
class TQInlineElementPartEditor : public TQCurrentEditor,
                                  public TQBackgroundDrawer,
                                  public TQGraphicPartEditorAttributes {
public:
    virtual bool isWrappable() const = 0;
    // The not-found location with a null model and provider: no element.
    virtual void setTextLocationStringModelContainerProvider(TQTextLocation location, TQInlineElementEditorModel* model,
                                                             const TQStrikeContainerProvider* provider) = 0;
};

}  // namespace kavrit
