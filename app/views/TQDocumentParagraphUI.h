#pragma once
// The answer to the margin ruler and the paragraph toolbar over a text's current editors: the
// paragraph editor (the table editor's over selected cells) seen as a paragraph attributes client
// (its container placed in the asking widget through the view that shows it), the list editor as
// the list client, the zoom and the widget over which the ruler's drag guide shows. Either the
// document's (its model's editors, the document view's zoom, the guide over the visible part of
// the view) or a rich-text field's (the field's own editors at 100 %, the guide where its owner
// says).
//
// Main thread only.

#include "app/services/TQParagraphAttributesUIClient.h"

#include <QPointer>

#include <functional>

namespace kavrit {

class TQAttributesEditor;
class TQHooterView;
class TQKavritDocumentModel;
class TQListEditorImp;
class TQParagraphAttributesTarget;
class TQTextDocumentView;

class TQDocumentParagraphUI final : public TQParagraphUIOwner,
                                    public TQParagraphAttributesUIClient,
                                    public TQListAttributesUIClient {
public:
    // The guide's widget and its rectangle there (widget coordinates, y down); null for none.
    using GuideTarget = std::function<QWidget*(QRectF* rect)>;

    TQDocumentParagraphUI(TQKavritDocumentModel& model, TQTextDocumentView& view) : model_(&model), view_(&view) {}
    // Not owning the field; nothing to answer once it is gone.
    TQDocumentParagraphUI(TQHooterView& field, GuideTarget guideTarget);

    // ---- TQParagraphUIOwner: null while the current editor has no paragraph editor
    TQParagraphAttributesUIClient* getParagraphAttributesEditor() override;
    // Null while the current editor has no working list editor.
    TQListAttributesUIClient* getListAttributesEditor() override;
    // The document's: the scroll area's viewport, over all of it.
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
    TQAttributesEditor* currentParagraphEditor() const;
    TQAttributesEditor* currentListEditor() const;
    // The current paragraph editor (of text or of selected table cells); null for a blocker.
    TQParagraphAttributesTarget* editor() const;
    TQListEditorImp* listEditor() const;

    // The document's, or null for a field's.
    TQKavritDocumentModel* model_ = nullptr;
    TQTextDocumentView* view_ = nullptr;
    QPointer<TQHooterView> field_;
    GuideTarget guideTarget_;
};

}  // namespace kavrit
