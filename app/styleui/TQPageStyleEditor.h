#pragma once
// The modal editor of one page style: the frame of TQStyleEditorFrame over four page pictures in a
// tab view ("First Page", "All Pages", "Odd/Even" with two pictures side by side), the page number
// notation, different first page, different odd and even pages, the orientation, facing pages and
// the direction of the spread. The tabs follow the copy's different first page and different odd
// and even pages. The editor is the pictures' owner and, while a session runs, the page palette's
// client; every change goes through setCurrentPageAttribute, refused in a locked set with the
// locked-style alert. The direction only changes how the spread is shown (the odd page on the left
// when right to left): it is no change of the style and is kept in "TQPageStyleEditorDirection" on
// Save and Cancel alike. The paper size is read from the shared print settings at every session.
// Main thread only.

#include "app/styleui/TQStyleEditorFrame.h"

#include "app/controls/TQPageSetupPanels.h"
#include "app/controls/TQTabView.h"
#include "app/services/TQPageAttributesUIClient.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQPageStyle.h"

#include <array>
#include <memory>

class QCheckBox;
class QToolButton;

namespace kavrit {

class TQEnumChoicePopupBase;

inline const QString kTQPageStyleEditorDirectionKey = QStringLiteral("TQPageStyleEditorDirection");

class TQPageStyleEditor final : public TQStyleEditorFrame,
                                public TQPageAttributesUIClient,
                                public TQPageWidgetOwner,
                                public TQTabViewDelegate {
public:
    TQPageStyleEditor(Ref<TQPageStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                      UserDefaults* defaults = nullptr);
    ~TQPageStyleEditor() override;

    TQPageStyle& editedPageStyle() const { return static_cast<TQPageStyle&>(*editedStyle_); }
    void setStyleEnvironment(const TQStyleEnvironment* environment) { styleEnvironment_ = environment; }
    void setAutotitleSetup(Ref<const TQAutotitleSetup> setup) { autotitleSetup_ = std::move(setup); }

    enum class Picture { first, all, left, right };
    TQPageWidget* picture(Picture which) const { return pictures_[std::size_t(which)].get(); }
    TQBottomControlTabView* tabView() const { return tabView_; }
    QToolButton* directionButton() const { return directionButton_; }
    QToolButton* portraitButton() const { return portrait_; }
    QToolButton* landscapeButton() const { return landscape_; }
    QCheckBox* differentFirstPageBox() const { return differentFirstPage_; }
    QCheckBox* differentOddAndEvenBox() const { return differentOddAndEven_; }
    QCheckBox* facingPagesBox() const { return facingPages_; }
    TQEnumChoicePopupBase* numberingPopup() const { return numberingUnit_; }
    bool isRTL() const { return isRTL_; }
    Size pageSize() const { return pageSize_; }

    // ---- Actions
    void directionClicked();
    void numberingChosen();
    void differentFirstPageClicked();
    void differentOddAndEvenClicked();
    void orientationChosen(bool landscape);
    void facingPagesClicked();

    // ---- TQPageAttributesUIClient
    Ref<const TQEffectivePageAttributes> getCurrentPageAttributes() override;
    void setCurrentPageAttribute(const QString& key, const ObjectRef& value) override;
    std::int32_t selectedPageType() override { return selectedPageType_; }
    void setSelectedPageType(std::int32_t type) override;
    std::optional<Size> paperSize() override { return pageSize_; }

    // ---- TQPageWidgetOwner
    void setPageAttribute(const QString& key, const ObjectRef& value) override { setCurrentPageAttribute(key, value); }
    void setMargins(const TQPageMargins& margins) override;
    void deselectAllButMe(TQPageWidget& widget) override;
    bool pageWidgetIsForAllPages(const TQPageWidget& widget) const override;
    QString pageWidgetStyleName() const override { return editedStyle_->name(); }
    const TQStyleSet* pageWidgetStyleSet() const override { return styleSet().get(); }
    const TQStyleEnvironment* pageWidgetStyleEnvironment() const override { return styleEnvironment_; }
    const TQAutotitleSetup* pageWidgetAutotitleSetup() const override { return autotitleSetup_.get(); }

    // ---- TQTabViewDelegate
    void tabViewDidSelectItem(TQTabView* tabView, TQTabViewItem* item) override;

protected:
    QString titleFormat() const override;
    TQAnalyticsTraceKind feature() const override { return TQAnalyticsTraceKind::PageStyleConfigure; }
    void buildBody(QVBoxLayout& body) override;
    void wakeUp() override;
    void registerFrontClients() override;
    void resignFrontClients() override;
    void sessionWillStart() override;
    void adjustToCurrentStyle() override;
    void storePreviewSettings() override;
    void storeSettingsOnCancel() override { storePreviewSettings(); }

private:
    void adjustTabs(bool differentFirstPage, bool differentOddEven);
    void resetSelections(const TQPageWidget* kept);
    Ref<const TQPageMarginsAndOrientation> currentMarginsAndOrientation();

    const TQStyleEnvironment* styleEnvironment_ = nullptr;
    Ref<const TQAutotitleSetup> autotitleSetup_;
    std::array<std::unique_ptr<TQPageWidget>, 4> pictures_;
    TQBottomControlTabView* tabView_ = nullptr;
    QToolButton* directionButton_ = nullptr;
    TQEnumChoicePopupBase* numberingUnit_ = nullptr;
    QCheckBox* differentFirstPage_ = nullptr;
    QCheckBox* differentOddAndEven_ = nullptr;
    QToolButton* portrait_ = nullptr;
    QToolButton* landscape_ = nullptr;
    QCheckBox* facingPages_ = nullptr;
    bool isRTL_ = false;
    Size pageSize_{};
    std::int32_t selectedPageType_ = 1;
};

}  // namespace kavrit
