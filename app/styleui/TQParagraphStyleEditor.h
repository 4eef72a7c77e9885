#pragma once
// The modal editor of one paragraph style: the frame of TQStyleEditorFrame over the paragraph
// ruler with its tab well, the editable preview (Tab types a tab into it) and the paragraph
// controls of the palette built in. The editor is their client and the paragraph palette's while a
// session runs: every attribute but the direction changes the copy (refused in a locked set with
// the locked-style alert, the ruler and controls shown the style's value again); the direction
// flips only the sample. A style without an associated character style shows its sample in a
// character style named "Dummy", made on first need. The preview's text and direction are kept in
// "ParagraphStylePreviewSampleText" and "ParagraphStylePreviewDirection" on Save and Create only.
// Main thread only.

#include "app/styleui/TQStyleEditorFrame.h"

#include "app/services/TQParagraphAttributesUIClient.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include <memory>

namespace kavrit {

class TQKavritPreviewView;
class TQMarginRulerView;
class TQParagraphAttributesUIController;
class TQTabWell;

inline const QString kTQParagraphStylePreviewSampleTextKey = QStringLiteral("ParagraphStylePreviewSampleText");
inline const QString kTQParagraphStylePreviewDirectionKey = QStringLiteral("ParagraphStylePreviewDirection");

class TQParagraphStyleEditor final : public TQStyleEditorFrame,
                                     public TQParagraphUIOwner,
                                     public TQParagraphAttributesUIClient {
public:
    TQParagraphStyleEditor(Ref<TQParagraphStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                           UserDefaults* defaults = nullptr);
    ~TQParagraphStyleEditor() override;

    TQParagraphStyle& editedParagraphStyle() const { return static_cast<TQParagraphStyle&>(*editedStyle_); }
    // The style's associated character style, else the "Dummy" one.
    Ref<const TQCharacterStyle> associatedCharacterStyle();

    TQKavritPreviewView* preview() const { return preview_; }
    TQMarginRulerView* ruler() const { return ruler_; }
    TQTabWell* tabWell() const { return tabWell_; }
    TQParagraphAttributesUIController* attributeWidgets() const { return attributeWidgets_.get(); }

    // ---- TQParagraphUIOwner
    TQParagraphAttributesUIClient* getParagraphAttributesEditor() override { return this; }
    TQListAttributesUIClient* getListAttributesEditor() override { return nullptr; }
    QWidget* getRulerOverlayTargetAndRect(QRectF* rect) override;
    double getViewZoomPercent() override { return 100; }

    // ---- TQParagraphAttributesUIClient
    std::optional<Rect> paragraphContainerRectInView(const QWidget& view) override;
    AttributedString::Attributes paragraphAttributes() override;
    std::uint64_t getSelectedTab() override { return selectedTab_; }
    void setSelectedTab(std::uint64_t tab) override;
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override;
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    double getAverageTextHeight() override;
    Ref<const TQStyleSet> styleSet() override { return TQStyleEditorFrame::styleSet(); }

protected:
    QString titleFormat() const override;
    TQAnalyticsTraceKind feature() const override { return TQAnalyticsTraceKind::ParagraphStyleConfigure; }
    void buildBody(QVBoxLayout& body) override;
    void wakeUp() override;
    void registerFrontClients() override;
    void resignFrontClients() override;
    void adjustToCurrentStyle() override;
    void storePreviewSettings() override;
    void styleReplaced() override;

private:
    TQKavritPreviewView* preview_ = nullptr;
    TQMarginRulerView* ruler_ = nullptr;
    TQTabWell* tabWell_ = nullptr;
    std::unique_ptr<TQParagraphAttributesUIController> attributeWidgets_;
    std::uint64_t selectedTab_ = 0;
    Ref<TQCharacterStyle> dummyCharacterStyle_;
};

}  // namespace kavrit
