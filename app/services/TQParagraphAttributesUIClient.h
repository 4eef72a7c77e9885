#pragma once
// What the paragraph palette, the toolbar's paragraph buttons and a margin ruler ask of the
// paragraph attribute editors, and what a ruler or the toolbar asks of the owner that hands them
// out. The editors are the paragraph and list editors of editing, the table editor of a cell
// selection, the style editors and a style editor's preview answering for itself; the owner is a
// document, a header and footer editor or a style editor. Main thread only.
#include "app/services/TQFrontClient.h"

#include "model/styles/TQStyleSet.h"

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

// A paragraph palette's front client too (held by the paragraph registry without being owned).
class TQParagraphAttributesUIClient : public TQFrontClient {
public:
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
    // The width available to the paragraph's text, in points; 0 when unknown.
    virtual double paragraphContainerWidth() { return 0; }
    // The height of a line of text at the selection, in points; 0 when it cannot be measured.
    virtual double getAverageTextHeight() { return 0; }
    // The style set whose styles the palette's popups offer; null for none.
    virtual Ref<const TQStyleSet> styleSet() { return {}; }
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
