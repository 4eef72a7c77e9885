#pragma once
// The controls of one list level that the list palette and the list style editor share: the
// margin, indent and symbol positions typed in the interface's unit, the numbering and symbol
// format popups and the symbol's character attributes. An edit reaches the owner as the value
// chosen; a position that reads as no length is reported as unreadable, so that the owner shows
// the level again. Main thread only.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>

class QLineEdit;
class QObject;
class QWidget;

namespace kavrit {

class TQCharacterAttributesButton;
class TQEnumChoicePopupBase;
class TQListLevelAttributes;
class TQMeasureUnitFormatter;

enum class TQListLevelPosition { margin, indent, symbol };

struct TQListLevelEdits {
    std::function<void(TQListLevelPosition which, double points)> position;
    std::function<void()> unreadablePosition;
    std::function<void(std::int32_t type)> symbolType;
    std::function<void(std::int32_t format)> symbolFormat;
    std::function<void(const Dictionary& attributes)> symbolAttributes;
};

class TQListLevelFields {
public:
    TQListLevelFields();
    ~TQListLevelFields();
    TQListLevelFields(const TQListLevelFields&) = delete;
    TQListLevelFields& operator=(const TQListLevelFields&) = delete;

    // Once: the controls in the parent, named marginPosition, indentPosition, symbolPosition,
    // symbolType, symbolFormat and symbolCharacterAttributesButton; their edits go to the owner
    // while the context lives.
    void make(QWidget& parent, QObject& context, TQListLevelEdits edits);

    // The level's values, without an edit.
    void show(const TQListLevelAttributes& level);
    void showPosition(QLineEdit& field, double points);
    // Positions read and written in the interface's present unit.
    void renewFormatter();
    // The interface's unit changed: each position field formatted again on the next show.
    void unitsChanged();
    const TQMeasureUnitFormatter& formatter() const { return *formatter_; }

    QLineEdit* margin = nullptr;
    QLineEdit* indent = nullptr;
    QLineEdit* symbol = nullptr;
    TQEnumChoicePopupBase* symbolType = nullptr;
    TQEnumChoicePopupBase* symbolFormat = nullptr;
    TQCharacterAttributesButton* symbolAttributes = nullptr;

private:
    void positionEdited(TQListLevelPosition which);

    std::unique_ptr<TQMeasureUnitFormatter> formatter_;
    TQListLevelEdits edits_;
};

}  // namespace kavrit
