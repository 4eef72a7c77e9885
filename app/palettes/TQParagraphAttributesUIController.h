#pragma once
// The controls that show and change the paragraph attributes of one client: direction, alignment,
// margins and first-line indent, the selected tab stop, line spacing, space above and below,
// whitespace compression, the associated character style, the next paragraph's style, the keep
// rules and hyphenation. It is no widget: the owner makes the controls (the outlets, any of which
// may be missing) and hands them over. Values are read resolved through the paragraph style;
// direction and alignment follow the resolved direction in showing and in sending. Each control's
// action becomes one setCurrentParagraphAttribute call on the target, which refreshes the
// controls afterwards; out-of-range integers beep as they are clamped. Main thread only.
#include "app/controls/TQSmallPopups.h"
#include "app/services/TQParagraphAttributesUIClient.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QObject;

namespace kavrit {

class TQCharacterStylePopup;
class TQLineSpacingMethodPopup;
class TQMutableTabGroup;
class TQTab;
class TQEnumChoicePopupBase;

// The controls of one owner; a null outlet is skipped.
struct TQParagraphAttributesOutlets {
    QAbstractButton* align_direction = nullptr;
    QAbstractButton* align_left = nullptr;
    QAbstractButton* align_center = nullptr;
    QAbstractButton* align_right = nullptr;
    QAbstractButton* align_justify = nullptr;
    QLineEdit* margin_start = nullptr;
    QLineEdit* margin_end = nullptr;
    QLineEdit* margin_indent = nullptr;
    // A TQTabLeaderTypePopup.
    TQEnumChoicePopupBase* margin_tabLeaderType = nullptr;
    QLineEdit* margin_tabPosition = nullptr;
    QLineEdit* margin_tabAlignmentCharacter = nullptr;
    TQLineSpacingMethodPopup* space_lineMethod = nullptr;
    QLineEdit* space_lineNumber = nullptr;
    QDoubleSpinBox* space_lineNumberStepper = nullptr;
    QLineEdit* space_aboveNumber = nullptr;
    QDoubleSpinBox* space_aboveStepper = nullptr;
    QCheckBox* space_aboveAtColumnTop = nullptr;
    QLineEdit* space_belowNumber = nullptr;
    QDoubleSpinBox* space_belowStepper = nullptr;
    QLineEdit* whitespace_compression_number = nullptr;
    QDoubleSpinBox* whitespace_compression_stepper = nullptr;
    TQCharacterStylePopup* associatedCharacterStylePopup = nullptr;
    TQPopupButton* nextParagraphStyle = nullptr;
    QCheckBox* keepLinesTogetherCheckbox = nullptr;
    // Two items: all lines, first and last lines.
    QComboBox* keepLinesTogetherType = nullptr;
    QLineEdit* keepLinesAtStartField = nullptr;
    QLineEdit* keepLinesAtEndField = nullptr;
    QLineEdit* keepWithNumber = nullptr;
    QCheckBox* hyphenOn = nullptr;
    TQHyphenationDictionaryPopup* hyphenDictionary = nullptr;
    QCheckBox* hyphenCustomizeOn = nullptr;
    QLineEdit* hyphenMinWordLength = nullptr;
    QLineEdit* hyphenMinBeforeHyphen = nullptr;
    QLineEdit* hyphenMinAfterHyphen = nullptr;
    QLineEdit* hyphenZone = nullptr;
    QLineEdit* hyphenLimit = nullptr;
};

class TQParagraphAttributesUIController {
public:
    // Observes the change of the user's measure unit for its whole life.
    TQParagraphAttributesUIController();
    virtual ~TQParagraphAttributesUIController();
    TQParagraphAttributesUIController(const TQParagraphAttributesUIController&) = delete;
    TQParagraphAttributesUIController& operator=(const TQParagraphAttributesUIController&) = delete;

    // Takes the controls, sets up their formatters and ranges and connects their actions.
    virtual void awakeFromNib(const TQParagraphAttributesOutlets& outlets);
    const TQParagraphAttributesOutlets& outlets() const { return o_; }

    // Not retained; shows nothing until the next adjust.
    void setTargetEditor(TQParagraphAttributesUIClient* client) { target_ = client; }
    TQParagraphAttributesUIClient* targetEditor() const { return target_; }
    bool enabled() const { return enabled_; }
    // Shows the controls again only when the flag changed.
    void setEnabled(bool enabled);
    // Shows the target's attributes; every control disabled with the defaults without them.
    void adjust();
    // The name the hyphenation switch sends when the paragraph names no dictionary; the shared
    // manager's unless replaced (tests).
    void setDefaultHyphenationDictionaryName(std::function<QString()> name) {
        defaultDictionaryName_ = std::move(name);
    }

    // How many times the next-style menu was built (it is rebuilt only when its styles change).
    int nextStyleMenuBuilds() const { return nextStyleMenuBuilds_; }

private:
    void connectActions();
    void measureUnitsChanged();
    void adjustDirectionAndAlignment(const Dictionary* a, bool e);
    // A tab is shown only with attributes, so its controls follow the enabled flag alone.
    void adjustCurrentTab(const TQTab* tab);
    void adjustLineSpacing(const Dictionary* a, bool e);
    void adjustNextParagraphStyle(const Dictionary* a, bool e);
    void setupNextStyleMenu(const Dictionary* a);
    void adjustKeepAndHyphenation(const Dictionary* a, bool e);

    // The actions.
    AttributedString::Attributes attributes() const;
    void send(const QString& key, const ObjectRef& value);
    void sendAlignment(std::int32_t button);
    void sendMargins(QLineEdit* field);
    void sendTabPosition();
    void sendTabChange(const std::function<void(TQMutableTabGroup&, std::uint64_t)>& change);
    void sendTabAlignmentCharacter();
    void sendLineMethod();
    void sendLineNumber();
    void sendSpace(QLineEdit* field, const QString& key);
    void sendClampedInteger(QLineEdit* field, const QString& key, std::int64_t minimum, std::int64_t maximum);
    void sendHyphenOn();
    void sendHyphenZone();
    double containerWidth() const;
    // The field's value in points through its formatter; nothing when it does not read.
    std::optional<double> measuredValue(QLineEdit* field, const TQMeasureUnitFormatter& formatter) const;

    TQParagraphAttributesOutlets o_;
    TQParagraphAttributesUIClient* target_ = nullptr;
    bool enabled_ = true;
    TQMeasureUnitFormatter measureFormatter_;
    TQMeasureUnitFormatter pointFormatter_;
    std::function<QString()> defaultDictionaryName_;
    // What the next-style menu was last built from.
    std::optional<std::vector<std::pair<const TQStyle*, QString>>> nextStyleMenuStyles_;
    int nextStyleMenuBuilds_ = 0;
    std::unique_ptr<QObject> context_;
    ObserverToken unitsObserver_;
};

}  // namespace kavrit
