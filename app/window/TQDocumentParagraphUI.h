#pragma once
// The document's answer to the margin ruler and the paragraph toolbar: the paragraph editor of the
// model's multipart editor (the table editor's over selected cells) seen as a paragraph attributes
// client (its container placed in the asking widget through the page that shows it), its list
// editor as the list client, the document view's zoom and the visible part of the view for the
// ruler's drag guide.
//
// Main thread only.

#include "app/services/TQParagraphAttributesUIClient.h"

namespace kavrit {

class TQKavritDocumentModel;
class TQListEditorImp;
class TQParagraphAttributesTarget;
class TQTextDocumentView;

class TQDocumentParagraphUI final : public TQParagraphUIOwner,
                                    public TQParagraphAttributesUIClient,
                                    public TQListAttributesUIClient {
public:
    TQDocumentParagraphUI(TQKavritDocumentModel& model, TQTextDocumentView& view) : model_(model), view_(view) {}

    // ---- TQParagraphUIOwner: null while the current editor has no paragraph editor
    TQParagraphAttributesUIClient* getParagraphAttributesEditor() override;
    // Null while the current editor has no working list editor.
    TQListAttributesUIClient* getListAttributesEditor() override;
    // The scroll area's viewport, over all of it.
    QWidget* getRulerOverlayTargetAndRect(QRectF* rect) override;
    double getViewZoomPercent() override;

    // ---- TQParagraphAttributesUIClient, over the current paragraph editor
    std::optional<Rect> paragraphContainerRectInView(const QWidget& view) override;
    AttributedString::Attributes paragraphAttributes() override;
    std::uint64_t getSelectedTab() override;
    void setSelectedTab(std::uint64_t identification) override;
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override;
    void startContinuesChanges() override;
    void finishContinuesChanges() override;
    const TQAutotitleSetup* autotitleSetup() override;
    double paragraphContainerWidth() override;
    double getAverageTextHeight() override;

    // ---- TQListAttributesUIClient, over the current list editor
    void setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& override) override;

private:
    // The current paragraph editor (of text or of selected table cells); null for a blocker.
    TQParagraphAttributesTarget* editor() const;
    TQListEditorImp* listEditor() const;

    TQKavritDocumentModel& model_;
    TQTextDocumentView& view_;
};

}  // namespace kavrit
