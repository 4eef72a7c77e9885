#pragma once
// What the page palette asks of the page set-up interface: a controller of the controls of one
// spread part (first page, odd or all pages, even pages: header, footer, background) and the
// margins and orientation panel, each with the owner it reports its edits to; and what the page
// style editor asks of it: the interactive page picture of one page. The page set-up interface
// binds the makers at start-up; until then a spread part is a plain placeholder view that shows
// and sends nothing, there is no margins panel, and a page picture is an outline of the page with
// its margins that sends nothing. Main thread only.
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"

#include "base/TQValueTypes.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace kavrit {

class TQSpreadPartAttributesUIController;

class TQSpreadPartAttributesUIControllerOwner {
public:
    virtual ~TQSpreadPartAttributesUIControllerOwner() = default;
    // The key is the spread part's own (of page type 1); the owner converts it to the controller's.
    virtual void setCurrentPageAttributeForSpreadPart(const QString& key, const ObjectRef& value,
                                                      TQSpreadPartAttributesUIController& controller) = 0;
};

class TQSpreadPartAttributesUIController {
public:
    explicit TQSpreadPartAttributesUIController(TQSpreadPartAttributesUIControllerOwner& owner) : owner_(owner) {}
    virtual ~TQSpreadPartAttributesUIController() = default;
    TQSpreadPartAttributesUIController(const TQSpreadPartAttributesUIController&) = delete;
    TQSpreadPartAttributesUIController& operator=(const TQSpreadPartAttributesUIController&) = delete;

    // 0 first page, 1 odd (or all) pages, 2 even pages.
    void setPageType(std::int32_t type) { pageType_ = type; }
    std::int32_t pageType() const { return pageType_; }
    // The view a tab shows; owned by the controller until a tab view takes it.
    virtual QWidget* view() = 0;
    virtual void setSpreadPartAttributes(Ref<const TQSpreadPartAttributes> attributes, bool separateOddEven,
                                         bool enable) = 0;

protected:
    // What each control action calls.
    void send(const QString& key, const ObjectRef& value) {
        owner_.setCurrentPageAttributeForSpreadPart(key, value, *this);
    }

private:
    TQSpreadPartAttributesUIControllerOwner& owner_;
    std::int32_t pageType_ = 1;
};

// The stand-in: an empty view that keeps what it was given.
class TQPlaceholderSpreadPartController final : public TQSpreadPartAttributesUIController {
public:
    using TQSpreadPartAttributesUIController::TQSpreadPartAttributesUIController;
    ~TQPlaceholderSpreadPartController() override;
    QWidget* view() override;
    void setSpreadPartAttributes(Ref<const TQSpreadPartAttributes> attributes, bool separateOddEven,
                                 bool enable) override;
    const Ref<const TQSpreadPartAttributes>& attributes() const { return attributes_; }
    bool separateOddEven() const { return separateOddEven_; }
    bool enabled() const { return enabled_; }

private:
    QPointer<QWidget> view_;
    Ref<const TQSpreadPartAttributes> attributes_;
    bool separateOddEven_ = false;
    bool enabled_ = false;
};

using TQSpreadPartControllerMaker =
    std::unique_ptr<TQSpreadPartAttributesUIController> (*)(TQSpreadPartAttributesUIControllerOwner& owner);
Hook<TQSpreadPartControllerMaker>& TQSpreadPartControllerMakerHook();
// The bound maker's controller, else the placeholder.
std::unique_ptr<TQSpreadPartAttributesUIController>
TQMakeSpreadPartController(TQSpreadPartAttributesUIControllerOwner& owner);

class TQMarginsAndOrientationPanelOwner {
public:
    virtual ~TQMarginsAndOrientationPanelOwner() = default;
    virtual bool marginsAndOrientationsPanelEnabled() = 0;
    virtual Ref<const TQPageMarginsAndOrientation> getCurrentMarginsAndOrientation() = 0;
    // The paper in points, portrait; none when it is not known (then no margins are refused for
    // leaving no text area).
    virtual std::optional<Size> paperSizeForMarginsAndOrientation() = 0;
    virtual void setCurrentMarginsAndOrientation(const Ref<const TQPageMarginsAndOrientation>& value) = 0;
};

class TQMarginsAndOrientationPanel {
public:
    virtual ~TQMarginsAndOrientationPanel() = default;
    // Shows the panel in front, refreshed.
    virtual void showPanel() = 0;
    // Enables the controls with the owner's state and shows its value.
    virtual void adjust() = 0;
};

using TQMarginsAndOrientationPanelMaker =
    std::unique_ptr<TQMarginsAndOrientationPanel> (*)(TQMarginsAndOrientationPanelOwner& owner);
// Unbound until the page set-up interface exists: then no panel is made.
Hook<TQMarginsAndOrientationPanelMaker>& TQMarginsAndOrientationPanelMakerHook();

class TQAutotitleSetup;
class TQPageWidget;
class TQStyleEnvironment;
class TQStyleSet;

// What a page picture reports its edits to and asks of its page style editor.
class TQPageWidgetOwner {
public:
    virtual ~TQPageWidgetOwner() = default;
    // Header and footer texts, heights and auto-height flags, background colour and image, under
    // the page override keys of the picture's page type.
    virtual void setPageAttribute(const QString& key, const ObjectRef& value) = 0;
    virtual void setMargins(const TQPageMargins& margins) = 0;
    // One of the picture's elements was clicked: only it keeps a selection.
    virtual void deselectAllButMe(TQPageWidget& widget) = 0;
    virtual bool pageWidgetIsForAllPages(const TQPageWidget& widget) const = 0;
    virtual QString pageWidgetStyleName() const = 0;
    virtual const TQStyleSet* pageWidgetStyleSet() const = 0;
    virtual const TQStyleEnvironment* pageWidgetStyleEnvironment() const = 0;
    virtual const TQAutotitleSetup* pageWidgetAutotitleSetup() const = 0;
};

// What changed of a picture's page: the paper, orientation or sides (the page is placed anew); the
// page kind; the spread part's attributes or the margins.
enum class TQPageWidgetChange { placement, pageType, values };

// The paper a picture shows: its size in points, the orientation, on which side the inner margin
// lies and whether the inner side is drawn reduced as in a spread.
struct TQPageWidgetPaper {
    Size paperSize;
    bool landscape = false;
    bool innerSideOnLeft = true;
    bool reduceInnerSide = false;
};

// The interactive picture of one page: headers, footers, margins and background edited in place.
// Until the editor sets one, the paper is A4 portrait (595 x 842 points).
class TQPageWidget {
public:
    explicit TQPageWidget(TQPageWidgetOwner& owner) : owner_(owner) {}
    virtual ~TQPageWidget() = default;
    TQPageWidget(const TQPageWidget&) = delete;
    TQPageWidget& operator=(const TQPageWidget&) = delete;

    // Owned by the picture until a parent takes it.
    virtual QWidget* view() = 0;
    // Nothing happens when the paper equals the current one.
    void setPageSize(const TQPageWidgetPaper& paper);
    // 0 first page, 1 odd page, 2 even page.
    void setPageType(std::int32_t type);
    // Nothing happens when both equal the current ones.
    void setSpreadPartAttributes(Ref<const TQSpreadPartAttributes> attributes, const TQPageMargins& margins);
    virtual void resetSelection() = 0;

    Size paperSize() const { return paperSize_; }
    bool landscape() const { return landscape_; }
    bool innerSideOnLeft() const { return innerSideOnLeft_; }
    bool reduceInnerSide() const { return reduceInnerSide_; }
    std::int32_t pageType() const { return pageType_; }
    const Ref<const TQSpreadPartAttributes>& spreadPartAttributes() const { return attributes_; }
    const TQPageMargins& pageMargins() const { return margins_; }

protected:
    TQPageWidgetOwner& owner() const { return owner_; }
    // The shown page changed.
    virtual void pageChanged(TQPageWidgetChange change) = 0;

private:
    TQPageWidgetOwner& owner_;
    Size paperSize_{595, 842};
    bool landscape_ = false;
    bool innerSideOnLeft_ = true;
    bool reduceInnerSide_ = false;
    std::int32_t pageType_ = 1;
    Ref<const TQSpreadPartAttributes> attributes_;
    TQPageMargins margins_{};
};

// The stand-in: the page's outline scaled into the view with its margins dashed, the inner side
// marked, the header and footer drawn as bands when the spread part has them.
class TQPageOutlineWidget final : public TQPageWidget {
public:
    explicit TQPageOutlineWidget(TQPageWidgetOwner& owner);
    ~TQPageOutlineWidget() override;
    QWidget* view() override;
    void resetSelection() override {}
    // The page's rectangle and its text area in the view's coordinates (y down).
    QRectF pageRect() const;
    QRectF textRect() const;

protected:
    void pageChanged(TQPageWidgetChange change) override;

private:
    class View;
    QPointer<QWidget> view_;
};

using TQPageWidgetMaker = std::unique_ptr<TQPageWidget> (*)(TQPageWidgetOwner& owner);
Hook<TQPageWidgetMaker>& TQPageWidgetMakerHook();
// The bound maker's picture, else the outline.
std::unique_ptr<TQPageWidget> TQMakePageWidget(TQPageWidgetOwner& owner);

class TQLineNumbering;

// What the line-numbering panel reads and writes through: a section's controls.
class TQLineNumberingAttributesPanelOwner {
public:
    virtual ~TQLineNumberingAttributesPanelOwner() = default;
    virtual Ref<const TQLineNumbering> getCurrentLineNumbering() = 0;
    virtual void setCurrentLineNumbering(const Ref<const TQLineNumbering>& numbering) = 0;
    virtual void setCurrentLineNumberingStartAt(std::int64_t startAt) = 0;
    virtual bool canModifyStartAt() = 0;
    virtual std::int64_t lineNumberingStartAt() = 0;
};

class TQLineNumberingAttributesPanel {
public:
    virtual ~TQLineNumberingAttributesPanel() = default;
    virtual void showPanel() = 0;
    // Shows the owner's line numbering, the controls enabled as told.
    virtual void adjust(bool enabled) = 0;
};

using TQLineNumberingAttributesPanelMaker =
    std::unique_ptr<TQLineNumberingAttributesPanel> (*)(TQLineNumberingAttributesPanelOwner& owner);
// Unbound until the page set-up interface exists: then no panel, and no item opens one.
Hook<TQLineNumberingAttributesPanelMaker>& TQLineNumberingAttributesPanelMakerHook();

}  // namespace kavrit
