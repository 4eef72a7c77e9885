#pragma once
// The modal editor of one section style: the frame of TQStyleEditorFrame over the section
// attribute controls, of which it is the client. A section style holds only the section's
// overrides: the column order, the section start and the line-numbering start belong to the text,
// so the controls always show them at their defaults (left to right, same page, 1) and what they
// send of them is dropped. In a locked set every change shows the locked-style alert.
// Main thread only.

#include "app/styleui/TQSectionAttributesUIController.h"
#include "app/styleui/TQStyleEditorFrame.h"

#include "model/styles/TQSectionStyle.h"

#include <memory>

namespace kavrit {

class TQSectionStyleEditor final : public TQStyleEditorFrame, public TQSectionAttributesUIClient {
public:
    TQSectionStyleEditor(Ref<TQSectionStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                         UserDefaults* defaults = nullptr);
    ~TQSectionStyleEditor() override;

    TQSectionStyle& editedSectionStyle() const { return static_cast<TQSectionStyle&>(*editedStyle_); }
    TQSectionAttributesUIController* attributeWidgets() const { return attributeWidgets_.get(); }

    // ---- TQSectionAttributesUIClient
    Ref<const TQEffectiveSectionAttributesConcrete> getCurrentSectionAttributes() override;
    void setCurrentSectionAttribute(const QString& key, const ObjectRef& value) override;
    bool canModifyStartAt() override { return false; }
    const TQColumnOrder* defaultColumnOrder() override;
    bool canEditLineNumberingAttributes() override { return true; }

protected:
    QString titleFormat() const override;
    TQAnalyticsTraceKind feature() const override { return TQAnalyticsTraceKind::SectionStyleConfigure; }
    void buildBody(QVBoxLayout& body) override;
    void wakeUp() override;
    void registerFrontClients() override;
    void resignFrontClients() override;
    void adjustToCurrentStyle() override;
    void storePreviewSettings() override {}

private:
    std::unique_ptr<TQSectionAttributesUIController> attributeWidgets_;
};

}  // namespace kavrit
