#pragma once
// The sheet a document shows when it switches to another style set: how its styles are matched
// against the new set's. The rows are the matching methods 0, 1 and 2 (reuse a style of the same
// name and ID; keep a copy with a new ID when one of the same name and ID differs; reuse a style
// of the same name and equal attributes). It opens on the row stored under
// "TQMatchStylesSheetDefaultChoice_A" (a value outside 0-2 leaves the first row); OK stores the
// row chosen and ends with 1, Cancel ends with 0 and stores nothing. The first use registers the
// key's default from the older "TQMatchStylesSheetDefaultChoice" (0 and 1 give 0, 2 gives 1;
// anything else 0). A window-modal dialog on its parent's window. Main thread only.

#include <QDialog>

class QButtonGroup;

namespace kavrit {

class UserDefaults;

inline const QString kTQMatchStylesSheetDefaultChoiceKey = QStringLiteral("TQMatchStylesSheetDefaultChoice_A");
inline const QString kTQMatchStylesSheetOldDefaultChoiceKey = QStringLiteral("TQMatchStylesSheetDefaultChoice");

class TQMatchStylesSheet final : public QDialog {
    Q_OBJECT
public:
    // Null defaults: the standard ones.
    explicit TQMatchStylesSheet(QWidget* parent = nullptr, UserDefaults* defaults = nullptr);

    // The default of the key, as the first use registers it.
    static void registerDefaults(UserDefaults& defaults);
    // The row chosen (0-2), 0 when none is.
    int result() const;

    void accept() override;

private:
    UserDefaults& defaults_;
    QButtonGroup* methods_ = nullptr;
};

}  // namespace kavrit
