#pragma once
// The controls of one list level that the list palette and the list style editor share: the
// margin, indent and symbol positions typed in the interface's unit, the numbering and symbol
// format popups and the symbol's character attributes. An edit is told as the value chosen; a
// position that reads as no length is told as unreadable, so that the owner shows the level again.
// Main thread only.
#include "platform/foundation/Value.h"

#include <QObject>

#include <cstdint>
#include <memory>

class QLineEdit;
class QWidget;

namespace kavrit {

class TQCharacterAttributesButton;
class TQEnumChoicePopupBase;
class TQListLevelAttributes;
class TQMeasureUnitFormatter;

enum class TQListLevelPosition { margin, indent, symbol };

class TQListLevelFields final : public QObject {
    Q_OBJECT
public:
    TQListLevelFields();
    ~TQListLevelFields() override;

    // Once: the controls in the parent, named marginPosition, indentPosition, symbolPosition,
    // symbolType, symbolFormat and symbolCharacterAttributesButton.
    void make(QWidget& parent);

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

signals:
    void positionEdited(TQListLevelPosition which, double points);
    void unreadablePosition();
    void symbolTypeChosen(std::int32_t type);
    void symbolFormatChosen(std::int32_t format);
    void symbolAttributesChosen(const Dictionary& attributes);

private:
    void readPosition(TQListLevelPosition which);

    std::unique_ptr<TQMeasureUnitFormatter> formatter_;
};

}  // namespace kavrit
