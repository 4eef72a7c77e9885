#pragma once
// The sheet that edits a document's bibliography setup: the paragraph and character style of the
// bibliography, a character style and variation for each text style of the reference manager's
// bibliography and, when switched on, of its citations, with a sample of each before and after
// the mapping. It works on an editable copy; the owner stores bibliographySetup() when the sheet
// ends accepted. Controls carry object names for the programs that drive them. Main thread only.

#include "model/content/TQBibliographySetup.h"

#include "platform/foundation/Value.h"

#include <QDialog>

class QCheckBox;
class QTabWidget;
class QTableWidget;

namespace kavrit {

class TQCharacterStylePopup;
class TQParagraphDirection;
class TQParagraphStylePopup;
class TQSimpleColorView;
class TQStaticTextView;
class TQStyleSet;

// The editable copy of a setup; a row's mapping is replaced whole.
class TQMutableBibliographySetup {
public:
    explicit TQMutableBibliographySetup(const TQBibliographySetup& setup);
    // An immutable setup with the same five fields.
    Ref<const TQBibliographySetup> copy() const;

    const Ref<TQParagraphStyle>& bibliographyParagraphStyle() const { return paragraphStyle_; }
    const Ref<TQCharacterStyle>& bibliographyCharacterStyle() const { return characterStyle_; }
    const Ref<const Array>& bibliographyCharacterStyleMappings() const { return bibliographyMappings_; }
    bool citationStyleMappingActive() const { return citationMappingActive_; }
    const Ref<const Array>& citationStyleMappings() const { return citationMappings_; }

    void setBibliographyParagraphStyle(Ref<TQParagraphStyle> style) { paragraphStyle_ = std::move(style); }
    void setBibliographyCharacterStyle(Ref<TQCharacterStyle> style) { characterStyle_ = std::move(style); }
    // A row out of range is ignored.
    void setBibliographyCharacterStyleMapping(const Dictionary& mapping, std::size_t row);
    void setCitationStyleMappingActive(bool active) { citationMappingActive_ = active; }
    void setCitationStyleMapping(const Dictionary& mapping, std::size_t row);

private:
    Ref<TQParagraphStyle> paragraphStyle_;
    Ref<TQCharacterStyle> characterStyle_;
    Ref<const Array> bibliographyMappings_;
    bool citationMappingActive_;
    Ref<const Array> citationMappings_;
};

class TQBibliographySetupEditor final : public QDialog {
    Q_OBJECT
public:
    // Which of the two mapping tables.
    enum class Table { Bibliography, Citation };
    enum Column { NameColumn = 0, StyleColumn = 1, VariationColumn = 2 };

    explicit TQBibliographySetupEditor(QWidget* parent = nullptr);
    ~TQBibliographySetupEditor() override;

    // The style set goes to every popup; the editor works on a copy of the setup.
    void setBibliographySetup(const TQBibliographySetup& setup, const Ref<const TQStyleSet>& styleSet,
                              const TQParagraphDirection* bindingDirection);
    // The edited setup.
    Ref<const TQBibliographySetup> bibliographySetup() const;

    // ---- The controls
    QTabWidget& tabView() const { return *tabs_; }
    TQParagraphStylePopup& paragraphStylePopup() const { return *paragraphStyle_; }
    TQCharacterStylePopup& characterStylePopup() const { return *characterStyle_; }
    QCheckBox& citationMappingActiveBox() const { return *citationActive_; }
    QTableWidget& mappingTable(Table table) const;
    // The style and variation popups of a row.
    TQCharacterStylePopup* stylePopup(Table table, int row) const;
    QWidget* variationPopup(Table table, int row) const;
    TQStaticTextView& preview(Table table, bool after) const;
    TQSimpleColorView& previewFrame(Table table, bool after) const;

private:
    void paragraphStyleChosen();
    void characterStyleChosen();
    void citationMappingSwitched();
    // A row's style or variation chosen: the row's mapping gains the value or loses its key.
    void mappingChosen(Table table, int row, Column column);
    void adjust();
    void reloadTable(Table table);
    void adjustBibliographyPreview();
    void adjustCitationPreview();
    QWidget* makeTab(Table table);

    QTabWidget* tabs_;
    TQParagraphStylePopup* paragraphStyle_ = nullptr;
    TQCharacterStylePopup* characterStyle_ = nullptr;
    QCheckBox* citationActive_ = nullptr;
    QTableWidget* tables_[2] = {};
    TQStaticTextView* previews_[2][2] = {};
    TQSimpleColorView* frames_[2][2] = {};
    Ref<const TQStyleSet> styleSet_;
    const TQParagraphDirection* bindingDirection_ = nullptr;
    std::unique_ptr<TQMutableBibliographySetup> editable_;
    // While the controls are filled from the setup, their signals change nothing.
    bool adjusting_ = false;
};

}  // namespace kavrit
