#pragma once
// The dialog that fills the paragraph ruler with evenly spaced tab stops: the tab type, the first
// position, the distance between stops, the second stop's indent of a combination tab, the
// alignment character of decimal tabs, the leader and whether the ruler's tabs of that type go
// first. Values are in points and remembered in the defaults (the alignment character by TQTab)
// by a confirmed run only. A distance of 0 or less is refused with a beep (the ruler would never
// fill). The margin ruler's populate command runs one dialog a choice (choiceFunction). Modal for
// the application; main thread only.

#include "app/views/TQMarginRulerView.h"

#include "platform/foundation/UserDefaults.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kavrit {

inline const QString kTQDefaultFirstTabPosition = QStringLiteral("TQDefaultFirstTabPosition");
inline const QString kTQDefaultDistanceBetweenTabs = QStringLiteral("TQDefaultDistanceBetweenTabs");
inline const QString kTQDefaultComboTabIndent = QStringLiteral("TQDefaultComboTabIndent");
inline const QString kTQDefaultShouldClearTabs = QStringLiteral("TQDefaultShouldClearTabs");
inline const QString kTQDefaultTabLeaderType = QStringLiteral("TQDefaultTabLeaderType");

class TQPopulateRulerDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TQPopulateRulerDialog(UserDefaults& defaults, QWidget* parent = nullptr);
    static void registerDefaults(UserDefaults& defaults);

    // True when confirmed; the defaults are then saved.
    bool runDialogWithTabType(std::int32_t tabType, bool rtl);
    // For the margin ruler: one dialog a run over the defaults; none when cancelled.
    static std::function<std::optional<TQPopulateRulerChoice>(std::int32_t kind, bool rtl)>
    choiceFunction(UserDefaults& defaults);

    // ---- Results, valid after a confirmed run
    std::int32_t tabType() const;
    bool shouldRemoveTabs() const;
    double firstTabPosition() const;
    double distanceBetweenTabs() const;
    double indentTabIndent() const;
    std::int32_t tabLeaderType() const;
    TQPopulateRulerChoice choice() const;

    // The controls follow the selected type.
    void adjustToTabType();
    // The combination-margin indent limited by the distance: its sign kept, never longer.
    double limitIndentTabIndentValue() const;
    // One character kept; more keep the first, none restores the last valid one; both beep.
    void validateDecimalCharacter();

    // Confirmed only with a distance above 0.
    void accept() override;

private:
    void setupTabTypePopup();
    void adjustToDefault(std::int32_t tabType);
    void saveDefaults();
    void limitIndent();
    void beep() const;

    UserDefaults& defaults_;
    QComboBox* tabTypePopup_ = nullptr;
    QLineEdit* firstTabPosition_ = nullptr;
    QLineEdit* distanceBetweenTabs_ = nullptr;
    QLineEdit* indentTabIndent_ = nullptr;
    QLineEdit* decimalCharacter_ = nullptr;
    QComboBox* tabLeaderPopup_ = nullptr;
    QCheckBox* cleanAllTabs_ = nullptr;
    QString lastValidDecimalCharacter_;
    bool isRTL_ = false;
};

}  // namespace kavrit
