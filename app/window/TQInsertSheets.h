#pragma once
// The small sheets of the Insert menu:
// - the insert-date sheet: the date type (a field of the creation date, of the opening date, or
//   today's date as plain text) and the format (long, short, time, each titled with today's date
//   in it); the choices are remembered in the defaults, the format as a placeholder so that the
//   locale's format of the day is used;
// - the insert-table sheet: rows and columns (each a field and a stepper kept equal), the
//   direction; the counts are remembered; 0 rows or columns is refused with a beep.
// Each is a window-modal QDialog whose default button accepts (code 1) and whose Cancel rejects
// (code 0); the remembered settings are written only by the default button. Main thread only.

#include "platform/foundation/Object.h"
#include "platform/foundation/UserDefaults.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kavrit {

class TQParagraphDirection;

inline const QString kTQInsertDateDefaultDateType = QStringLiteral("TQInsertDateDefaultDateType");
inline const QString kTQInsertDateDefaultDateFormat = QStringLiteral("TQInsertDateDefaultDateFormat");
inline const QString kTQDefaultNumberOfTableColumns = QStringLiteral("TQDefaultNumberOfTableColumns");
inline const QString kTQDefaultNumberOfTableRows = QStringLiteral("TQDefaultNumberOfTableRows");

class TQInsertDateSheet final : public QDialog {
    Q_OBJECT
public:
    explicit TQInsertDateSheet(UserDefaults& defaults, QWidget* parent = nullptr);
    static void registerDefaults(UserDefaults& defaults);

    // The three formats with today's date, the remembered type and format selected.
    void prepareForShow();
    // 1 creation date, 2 opening date, 0 plain text; -1 with no row selected.
    std::int32_t dateType() const;
    // The selected item's format string.
    QString dateFormat() const;
    std::int32_t selectedFormatIndex() const;
    void rememberSettings();
    void accept() override;

private:
    UserDefaults& defaults_;
    QButtonGroup* types_ = nullptr;
    QComboBox* formats_ = nullptr;
};

class TQInsertTableSheet final : public QDialog {
    Q_OBJECT
public:
    explicit TQInsertTableSheet(UserDefaults& defaults, QWidget* parent = nullptr);
    static void registerDefaults(UserDefaults& defaults);

    void setTableDirection(const TQParagraphDirection* direction);
    std::int64_t rowCount() const;
    std::int64_t columnCount() const;
    bool isRTL() const;
    void rememberSettings();
    // Refused with the beep while a count is below 1.
    void accept() override;

private:
    UserDefaults& defaults_;
    QLineEdit* rows_ = nullptr;
    QSpinBox* rowsStepper_ = nullptr;
    QLineEdit* columns_ = nullptr;
    QSpinBox* columnsStepper_ = nullptr;
    QComboBox* direction_ = nullptr;
};

// The header and footer text dialog's sheets (TQHooterInsertSheetsHook of app/pagesetup): these
// sheets, application-modal over the dialog, with the settings of the standard defaults. Call
// before startUp(), on the main thread.
void bindInsertSheetHooks();

}  // namespace kavrit
