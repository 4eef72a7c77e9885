#pragma once
// What a margin ruler asks of its owner and of the paragraph and list attribute editors the owner
// hands it. The owner is a document, a header and footer editor or a style editor; the editors are
// the paragraph and list editors of editing, or a style editor's preview answering for itself.
// Main thread only.
#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace kavrit {

class TQAutotitleSetup;
class TQListLevelAttributesOverride;

class TQParagraphAttributesUIClient {
public:
    virtual ~TQParagraphAttributesUIClient() = default;
    // The rectangle of the container that shows the paragraph, in the coordinates of the given
    // widget (y up from its bottom edge); nothing when there is no container.
    virtual std::optional<Rect> paragraphContainerRectInView(const QWidget& view) = 0;
    // Null when there is nothing to show.
    virtual AttributedString::Attributes paragraphAttributes() = 0;
    virtual const TQAutotitleSetup* autotitleSetup() { return nullptr; }
    virtual std::uint64_t getSelectedTab() = 0;
    virtual void setSelectedTab(std::uint64_t identification) = 0;
    // One paragraph attribute for the paragraphs being edited.
    virtual void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) = 0;
    // Around a drag: the changes in between are undone in one step.
    virtual void startContinuesChanges() = 0;
    virtual void finishContinuesChanges() = 0;
};

class TQListAttributesUIClient {
public:
    virtual ~TQListAttributesUIClient() = default;
    virtual void setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& override) = 0;
};

class TQParagraphUIOwner {
public:
    virtual ~TQParagraphUIOwner() = default;
    // Null when there is no paragraph to show.
    virtual TQParagraphAttributesUIClient* getParagraphAttributesEditor() = 0;
    // Null when list levels cannot be edited here.
    virtual TQListAttributesUIClient* getListAttributesEditor() = 0;
    // The widget over which the drag guide may show and the rectangle in it (widget coordinates,
    // y down); null for no guide.
    virtual QWidget* getRulerOverlayTargetAndRect(QRectF* rect) {
        (void)rect;
        return nullptr;
    }
    virtual double getViewZoomPercent() = 0;
};

}  // namespace kavrit
