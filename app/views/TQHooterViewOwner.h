#pragma once
// What a rich-text field (TQHooterView) asks of its owner and tells it. Light: the classes that
// own a field include this and forward-declare the field.

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

enum class TQCommandId : std::uint16_t;
class TQAutotitleSetup;
class TQDocumentTextRange;
class TQGraphicObject;
class TQHooterView;
class TQHyperlink;
class TQStyleEnvironment;
class TQTrackChangesInfoProvider;
class TQTrackingRuler;
struct TQKeyEvent;
struct TQPanelTextContext;

// What a field asks of its owner; the notices have defaults that do nothing.
class TQHooterViewOwner {
public:
    virtual ~TQHooterViewOwner() = default;
    // The field's status changed: the owner updates its controls.
    virtual void hooterViewAdjustUI(TQHooterView& field) = 0;
    virtual TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView& field) = 0;
    virtual TQTrackChangesInfoProvider* trackChangesInfoProviderForHooterView(TQHooterView&) { return nullptr; }
    virtual bool getChangesAuthorColorForID(TQRGBColor*, std::uint64_t) { return false; }
    virtual TQRGBColor getHyperlinkColor() { return {0, 0, 1}; }
    // Once per outermost change.
    virtual void hooterViewTextDidChange(TQHooterView&) {}
    virtual void hooterViewDidGetFocus(TQHooterView&) {}
    virtual void hooterViewDidLoseFocus(TQHooterView&) {}
    // Asked only while allowAutotitles is set.
    virtual TQAutotitleSetup* autotitleSetupForHooterView(TQHooterView&) { return nullptr; }
    // Commands and key equivalents the owner takes before the field; true: handled.
    virtual bool hooterViewDoCommandBySelector(TQHooterView&, TQCommandId) { return false; }
    virtual bool hooterViewPerformKeyEquivalent(TQHooterView&, const TQKeyEvent&) { return false; }
    // The insert-table sheet (a window-modal dialog the owner runs): the rows and columns chosen,
    // none when cancelled.
    struct TableChoice {
        std::int64_t rows = 0;
        std::int64_t columns = 0;
        bool rightToLeft = false;
    };
    virtual std::optional<TableChoice> runInsertTableSheetForHooterView(TQHooterView&, bool /*rightToLeft*/) {
        return std::nullopt;
    }
    // The insert-date sheet: the date type (0 today's date as text, 1 creation, 2 opening date)
    // and the format chosen, none when cancelled.
    struct DateChoice {
        std::int32_t dateType = 0;
        QString format;
    };
    virtual std::optional<DateChoice> runInsertDateSheetForHooterView(TQHooterView&) { return std::nullopt; }
    // The hyperlink panel on a hyperlink in the field's text (the character attributes around it
    // and the field's track-changes rules): the edited hyperlink, null when cancelled. By default
    // the panel of TQHyperlinkPanelHook over the field's window; while the owner can run none, the
    // field's hyperlink commands are disabled.
    virtual bool canRunHyperlinkPanelForHooterView(const TQHooterView& field);
    virtual Ref<const TQHyperlink> runHyperlinkPanelForHooterView(TQHooterView& field, const TQHyperlink& hyperlink,
                                                                  const TQPanelTextContext& context);
    // The image file to insert (the open panel the owner runs); empty when cancelled.
    virtual QString chooseImageFileForHooterView(TQHooterView&) { return {}; }
    // The ruler that follows the table trackers; none by default.
    virtual TQTrackingRuler* trackingRulerForHooterView(TQHooterView&) { return nullptr; }
    // The popover of an inline image or text box: shown beside its rectangle in the field, moved
    // when that changes, dismissed when the field asks. The owner hands what it applies to the
    // field's applyGraphicObjectPopover and tells graphicObjectPopoverClosed when it goes.
    struct GraphicPopover {
        Ref<const TQDocumentTextRange> location;
        Ref<const TQGraphicObject> graphicObject;
        Rect rectInField;
    };
    virtual void showGraphicObjectPopoverForHooterView(TQHooterView&, const GraphicPopover&) {}
    virtual void moveGraphicObjectPopoverForHooterView(TQHooterView&, const Rect& /*rectInField*/) {}
    virtual void dismissGraphicObjectPopoverForHooterView(TQHooterView&) {}
};

}  // namespace kavrit
