#pragma once
// What the page palette asks of the page set-up interface: a controller of the controls of one
// spread part (first page, odd or all pages, even pages: header, footer, background) and the
// margins and orientation panel, each with the owner it reports its edits to. The page set-up
// interface binds the makers at start-up; until then a spread part is a plain placeholder view
// that shows and sends nothing, and there is no margins panel. Main thread only.
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"

#include "platform/foundation/Hook.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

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
