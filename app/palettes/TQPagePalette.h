#pragma once
// The page attribute controls of one client: different first page, different odd and even pages,
// the page number notation, restarting the page count and its first number, the page on which the
// range starts, the margins and orientation panel, and the three spread parts (first page, odd or
// all pages, even pages) as three tabs whose controls the page set-up interface makes. Each
// control's action becomes one setCurrentPageAttribute call on the target; a spread part's change
// goes under the key of its page type. TQPagePalette is the floating palette over the page
// registry's front client, TQPageTPalette its palette "page". Main thread only.
#include "app/controls/TQPageSetupPanels.h"
#include "app/controls/TQTabView.h"
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQOneSurfaceTPalette.h"
#include "app/palettes/TQTPalette.h"
#include "app/services/TQPageAttributesUIClient.h"

#include <QPointer>

#include <array>
#include <memory>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

namespace kavrit {

class TQAttributesUIRegistry;
class TQEnumChoicePopupBase;

struct TQPageAttributesOutlets {
    TQTabView* tabView = nullptr;
    QCheckBox* page_differentFirstPage = nullptr;
    QCheckBox* page_differentOddAndEven = nullptr;
    // A TQPageNumberTypePopup.
    TQEnumChoicePopupBase* page_numberType = nullptr;
    QCheckBox* page_restartCountingCheckbox = nullptr;
    QLineEdit* page_countingOriginField = nullptr;
    // A TQPageStartOnPopup.
    TQEnumChoicePopupBase* page_pageRangeStartsPopup = nullptr;
    QAbstractButton* page_marginsAndOrientation = nullptr;
};

class TQPageAttributesUIController : public TQSpreadPartAttributesUIControllerOwner,
                                     public TQMarginsAndOrientationPanelOwner,
                                     public TQTabViewDelegate {
public:
    TQPageAttributesUIController();
    ~TQPageAttributesUIController() override;
    TQPageAttributesUIController(const TQPageAttributesUIController&) = delete;
    TQPageAttributesUIController& operator=(const TQPageAttributesUIController&) = delete;

    // Takes the controls, makes the three spread parts and their tabs and connects the actions.
    virtual void awakeFromNib(const TQPageAttributesOutlets& outlets);
    const TQPageAttributesOutlets& outlets() const { return o_; }

    void setTargetEditor(TQPageAttributesUIClient* client) { target_ = client; }
    TQPageAttributesUIClient* targetEditor() const { return target_; }
    void setEnabled(bool enabled);
    // A target exists and the controls are enabled.
    bool isEnabled() const { return target_ && enabled_; }
    // The target's; without one, those of the default page style (null without layout services).
    Ref<const TQEffectivePageAttributes> currentPageAttributes() const;
    // The target's; 1 without one.
    std::int32_t currentPageType() const;
    // Nothing before the controls are taken.
    void adjust();
    void adjustToPageType(std::int32_t type);
    static std::int32_t pageTypeWithTabIdentification(const QString& identifier);

    // The spread part of a page type (0, 1, 2); null before the controls are taken.
    TQSpreadPartAttributesUIController* spreadPartController(std::int32_t type) const;
    // The normal and alternate image names a tab shows.
    std::pair<QString, QString> tabImageNames(const QString& identifier) const;

    // ---- owners of the spread parts and the margins panel, delegate of the tab view
    void setCurrentPageAttributeForSpreadPart(const QString& key, const ObjectRef& value,
                                              TQSpreadPartAttributesUIController& controller) override;
    bool marginsAndOrientationsPanelEnabled() override { return isEnabled(); }
    Ref<const TQPageMarginsAndOrientation> getCurrentMarginsAndOrientation() override;
    std::optional<Size> paperSizeForMarginsAndOrientation() override {
        return target_ ? target_->paperSize() : std::nullopt;
    }
    void setCurrentMarginsAndOrientation(const Ref<const TQPageMarginsAndOrientation>& value) override;
    void tabViewDidSelectItem(TQTabView* tabView, TQTabViewItem* item) override;

private:
    void connectActions();
    void adjustToAttributes(const TQEffectivePageAttributes* attributes, bool enable);
    void adjustSpreadPartTabs(bool differentFirstPage, bool differentOddEven);
    void setTabImages(const QString& identifier, const char* normal, const char* alternate);
    void send(const QString& key, const ObjectRef& value);
    void showMarginsAndOrientationPanel();

    TQPageAttributesOutlets o_;
    TQPageAttributesUIClient* target_ = nullptr;
    bool enabled_ = true;
    // First, odd, even.
    std::array<std::unique_ptr<TQSpreadPartAttributesUIController>, 3> spreadParts_;
    std::map<QString, std::pair<QString, QString>> tabImages_;
    std::unique_ptr<TQMarginsAndOrientationPanel> marginsPanel_;
    std::unique_ptr<QObject> context_;
};

class TQPagePalette final : public TQPageAttributesUIController {
public:
    static constexpr TQOneSurfaceTPaletteIdentity kTPaletteIdentity{
        "page", QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Page"), "palette_icon_page"};
    // Observes the registry's page stack for its whole life.
    explicit TQPagePalette(TQAttributesUIRegistry& registry);
    ~TQPagePalette() override;
    static TQPagePalette& sharedPalette();

    void registerFrontPageAttributesUIClient(TQPageAttributesUIClient* client);
    void resignFrontPageAttributesUIClient(TQPageAttributesUIClient* client);
    void adjustForPageAttributesUIClient(TQPageAttributesUIClient* client);
    TQPageAttributesUIClient* frontClient() const;

    // Built on the first call; owned by the palette while no heap shows it.
    QWidget* paletteSurface();

private:
    void buildSurface();

    TQAttributesUIRegistry& registry_;
    // The context of the registry's connections: they end with the palette.
    QObject registryContext_;
    QPointer<QWidget> surface_;
};

using TQPageTPalette = TQOneSurfaceTPalette<TQPagePalette>;

}  // namespace kavrit
