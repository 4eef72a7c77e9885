#pragma once
// The controls of a section's attributes (columns, their balance and order, the gutter and its
// line, the background, the space above, where the section starts, line numbering) over a client
// that reports the resolved attributes and takes each change as one key and value. The floating
// section palette, the section attributes popover and the section style editor hold one.
//
// With no client every control but the line-numbering popup is disabled and neutral; with one
// column the order, gutter and balance are disabled; the gutter line's width, colour and
// distances need a gutter line too. A column count outside 1 to 1023 or equal to the current one
// beeps and shows the count again; going from one column to more sends the count, then the
// client's default column order. A gutter width below 0 beeps. The measurement fields are in the
// user's unit and follow its changes. The line-numbering popup offers "None", the three restart
// modes and, when the client allows it and a panel maker is bound, "Edit Attributes..." (disabled
// without a maker). Main thread only; the client is not retained.

#include "app/controls/TQPageSetupPanels.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace kavrit {

class TQColorSwatchButton;
class TQEffectiveSectionAttributesConcrete;
class TQEnumPopup;
class TQLineThicknessCombo;
class TQStrokeTypePopup;
class TQColumnOrder;
class TQEnumChoicePopupBase;

class TQSectionAttributesUIClient {
public:
    virtual ~TQSectionAttributesUIClient() = default;
    // Null when there is nothing to show.
    virtual Ref<const TQEffectiveSectionAttributesConcrete> getCurrentSectionAttributes() = 0;
    virtual void setCurrentSectionAttribute(const QString& key, const ObjectRef& value) = 0;
    virtual bool canModifyStartAt() = 0;
    // Given to a section going from one column to more.
    virtual const TQColumnOrder* defaultColumnOrder() = 0;
    virtual bool canEditLineNumberingAttributes() = 0;
};

struct TQSectionAttributesOutlets {
    QLineEdit* columnCountField = nullptr;
    QSpinBox* columnCountStepper = nullptr;
    QCheckBox* balanceColumnsCheckbox = nullptr;
    QLineEdit* gutterWidthField = nullptr;
    QDoubleSpinBox* gutterWidthStepper = nullptr;
    TQStrokeTypePopup* gutterLineTypePopup = nullptr;
    TQLineThicknessCombo* gutterLineWidthCombo = nullptr;
    TQColorSwatchButton* gutterLineColor = nullptr;
    QLineEdit* gutterLineTopDistance = nullptr;
    QLineEdit* gutterLineBottomDistance = nullptr;
    // Item 0 no background, item 1 a drawn one.
    QComboBox* backgroundColorPopup = nullptr;
    TQColorSwatchButton* backgroundColor = nullptr;
    TQEnumChoicePopupBase* columnOrder = nullptr;
    TQEnumChoicePopupBase* sectionStartOnPopup = nullptr;
    QLineEdit* spaceAboveColumn = nullptr;
    TQEnumPopup* lineNumberingPopup = nullptr;
};

// The controls made on the surface in rows of its grid, named after their outlets.
TQSectionAttributesOutlets TQBuildSectionAttributesControls(QWidget& surface, QGridLayout& grid);

class TQSectionAttributesUIController : public TQLineNumberingAttributesPanelOwner {
public:
    TQSectionAttributesUIController();
    ~TQSectionAttributesUIController() override;
    TQSectionAttributesUIController(const TQSectionAttributesUIController&) = delete;
    TQSectionAttributesUIController& operator=(const TQSectionAttributesUIController&) = delete;

    // Takes the controls, connects their actions, sets the formatter, the stepper and the popup up.
    void awakeFromNib(const TQSectionAttributesOutlets& outlets);
    const TQSectionAttributesOutlets& outlets() const { return o_; }
    // Rebuilds the line-numbering popup; the surface calls adjust next.
    void setTargetEditor(TQSectionAttributesUIClient* client);
    TQSectionAttributesUIClient* targetEditor() const { return client_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void adjust();

    // ---- The actions that check what they send
    void setCurrentColumnCount(std::int64_t count);
    void gutterWidthEntered();
    void lineNumberingChosen();
    void backgroundPopupChosen();
    void measureUnitsChanged();

    // ---- TQLineNumberingAttributesPanelOwner
    Ref<const TQLineNumbering> getCurrentLineNumbering() override;
    void setCurrentLineNumbering(const Ref<const TQLineNumbering>& numbering) override;
    void setCurrentLineNumberingStartAt(std::int64_t startAt) override;
    bool canModifyStartAt() override { return client_ && client_->canModifyStartAt(); }
    std::int64_t lineNumberingStartAt() override;
    TQLineNumberingAttributesPanel* lineNumberingPanel() const { return panel_.get(); }

private:
    void send(const QString& key, const ObjectRef& value);
    void sendLength(QLineEdit* field, const QString& key);
    void setupLineNumberingPopup();
    void adjustLineNumbering(const TQEffectiveSectionAttributesConcrete* attributes);
    void showEditLineNumberingAttributesWindow();
    void setLength(QLineEdit* field, double points);
    void beep();

    TQSectionAttributesOutlets o_;
    TQSectionAttributesUIClient* client_ = nullptr;
    bool enabled_ = true;
    std::unique_ptr<TQMeasureUnitFormatter> formatter_;
    std::unique_ptr<TQLineNumberingAttributesPanel> panel_;
    ObserverToken observers_;
    bool adjusting_ = false;
};

}  // namespace kavrit
