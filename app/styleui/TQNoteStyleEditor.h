#pragma once
// The modal editor of one note style, opened by the style-sets editor: the frame of
// TQStyleEditorFrame over where the notes go and how they are numbered, whether a note may be
// separated from its reference and where it may split, the separator line above the notes, the
// reference symbol in the text, the note symbol before the note and the note text's character and
// paragraph attributes. Every control changes the working copy, or in a locked set shows the
// locked-style alert; either way the controls then show the copy again. Controls that the
// position or numbering make meaningless are disabled and show a fixed value (the style keeps
// its own): notes at the end of the document may always separate and split anywhere; notes
// restarting every page never separate; without a separator line its look shows solid, 1 pt,
// 50 %, black. It registers with no palette. Main thread only.

#include "app/styleui/TQStyleEditorFrame.h"

#include "app/controls/TQEnumPopups.h"

#include "model/styles/TQNoteStyle.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace kavrit {

class TQCharacterAttributesButton;
class TQColorSwatchButton;
class TQLineThicknessCombo;
class TQMeasureUnitFormatter;
class TQNoteNoteSymbolFormatPopup;
class TQParagraphAttributesButton;
class TQReferenceNoteSymbolFormatPopup;
class TQStrokeTypePopup;

class TQNoteStyleEditor final : public TQStyleEditorFrame {
public:
    TQNoteStyleEditor(Ref<TQNoteStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                      UserDefaults* defaults = nullptr);
    ~TQNoteStyleEditor() override;

    TQNoteStyle& editedNoteStyle() const { return static_cast<TQNoteStyle&>(*editedStyle_); }

    // The controls, by their role.
    struct Controls {
        TQEnumChoicePopupBase* position = nullptr;
        TQEnumChoicePopupBase* numbering = nullptr;
        TQEnumChoicePopupBase* maySplit = nullptr;
        QCheckBox* maySeparate = nullptr;
        TQEnumChoicePopupBase* separatorPlacement = nullptr;
        TQStrokeTypePopup* separatorLineType = nullptr;
        TQLineThicknessCombo* separatorWeight = nullptr;
        QLineEdit* separatorCoverage = nullptr;
        TQColorSwatchButton* separatorColor = nullptr;
        QLineEdit* spaceAbove = nullptr;
        QLineEdit* spaceBelow = nullptr;
        TQEnumChoicePopupBase* referenceType = nullptr;
        TQReferenceNoteSymbolFormatPopup* referenceFormat = nullptr;
        TQCharacterAttributesButton* referenceAttributes = nullptr;
        QCheckBox* referenceSuperscript = nullptr;
        TQEnumChoicePopupBase* symbolType = nullptr;
        TQNoteNoteSymbolFormatPopup* symbolFormat = nullptr;
        TQCharacterAttributesButton* symbolAttributes = nullptr;
        QCheckBox* symbolSuperscript = nullptr;
        TQCharacterAttributesButton* textCharacterAttributes = nullptr;
        TQParagraphAttributesButton* textParagraphAttributes = nullptr;
    };
    const Controls& controls() const { return c_; }

    // ---- Actions, one a control: each reads its control
    void positionChosen();
    void numberingChosen();
    void maySplitChosen();
    void maySeparateToggled();
    void separatorPlacementChosen();
    void separatorLineTypeChosen();
    void separatorWeightChosen();
    void separatorCoverageEdited();
    void separatorColorChosen();
    void spaceAboveEdited();
    void spaceBelowEdited();
    void referenceTypeChosen();
    void referenceFormatChosen();
    void referenceAttributesChosen();
    void referenceSuperscriptToggled();
    void symbolTypeChosen();
    void symbolFormatChosen();
    void symbolAttributesChosen();
    void symbolSuperscriptToggled();
    void textCharacterAttributesChosen();
    void textParagraphAttributesChosen();

protected:
    QString titleFormat() const override;
    TQAnalyticsTraceKind feature() const override { return TQAnalyticsTraceKind::NoteStyleConfigure; }
    void buildBody(QVBoxLayout& body) override;
    void registerFrontClients() override {}
    void resignFrontClients() override {}
    void adjustToCurrentStyle() override;
    void storePreviewSettings() override {}

private:
    // The change on the copy, refused in a locked set; the controls shown again either way.
    void change(const std::function<void(TQNoteStyle&)>& apply);
    // The point value typed in the field; none for text that is no length.
    std::optional<double> pointsIn(QLineEdit* field, bool withUnit) const;

    Controls c_;
    std::unique_ptr<TQMeasureUnitFormatter> formatter_;
};

}  // namespace kavrit
