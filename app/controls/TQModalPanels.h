#pragma once
// Small panels that ask one thing, run application-modal while every floating palette is
// disabled, and the sheet that blocks a document window while a long job runs. Numbers are read
// and shown in the C locale, in their shortest form ("10.5"). Controls carry object names
// ("field", "ok", "cancel", "popup", "status") for the programs that drive them. Main thread only.
#include "base/TQValueTypes.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace kavrit {

// Disables the palettes for its lifetime.
class TQPalettesDisabledScope {
public:
    TQPalettesDisabledScope();
    ~TQPalettesDisabledScope();
    TQPalettesDisabledScope(const TQPalettesDisabledScope&) = delete;
    TQPalettesDisabledScope& operator=(const TQPalettesDisabledScope&) = delete;
};

// The number in its shortest form in the C locale; the field's text read the same way.
QString TQPanelNumberText(double number);
std::optional<double> TQPanelNumberFromText(const QString& text);

// The base of the modal panels: OK and Cancel, the run with the palettes disabled, the beep.
class TQModalPanel : public QDialog {
    Q_OBJECT
public:
    explicit TQModalPanel(QWidget* parent = nullptr);

protected:
    // Runs the panel modally with the palettes disabled; true when it ended with OK.
    // Shown with the first field focused and its text selected; true for OK.
    bool runModal();
    // A refused entry.
    void beep() const { TQSystemBeep(); }
    // OK calls this; it accepts the panel unless it answers false.
    virtual bool approve() { return true; }
    QWidget* body() const { return body_; }
    QLineEdit* addField(const QString& caption, QLabel** captionLabel = nullptr);

private:
    QWidget* body_;
};

struct TQNumberPanelRequest {
    double initialNumber = 0;
    QString title;
    QString caption;
    // Equal limits (the default, both 0) accept any number.
    double minValue = 0;
    double maxValue = 0;
};

class TQModalNumberGetterPanel final : public TQModalPanel {
    Q_OBJECT
public:
    explicit TQModalNumberGetterPanel(QWidget* parent = nullptr);
    // The number entered, -1.0 when cancelled. A number outside the limits is put back to the limit
    // with a beep and the panel stays open.
    double runPanel(const TQNumberPanelRequest& request);

protected:
    bool approve() override;

private:
    QLineEdit* field_;
    QLabel* caption_;
    double minValue_ = 0, maxValue_ = 0;
};

struct TQStringPanelRequest {
    QString initialString;
    QString title;
    QWidget* parentWindow = nullptr;  // brought back to the front afterwards
};

class TQModalStringGetterPanel final : public TQModalPanel {
    Q_OBJECT
public:
    explicit TQModalStringGetterPanel(QWidget* parent = nullptr);
    static std::optional<QString> getName(const TQStringPanelRequest& request);
    // The string entered; none when cancelled.
    std::optional<QString> runPanel(const TQStringPanelRequest& request);
    // Asked on OK; false keeps the panel open.
    void setApprover(std::function<bool(const QString&)> approver) { approver_ = std::move(approver); }
    void setIdentifier(const QString& identifier) { identifier_ = identifier; }
    const QString& identifier() const { return identifier_; }

protected:
    bool approve() override;

private:
    QLineEdit* field_;
    std::function<bool(const QString&)> approver_;
    QString identifier_;
};

class TQOtherFontSizePanel final : public TQModalPanel {
    Q_OBJECT
public:
    explicit TQOtherFontSizePanel(QWidget* parent = nullptr);
    // The size entered, in points, above 0 (anything else beeps and stays open); 0 when cancelled.
    double getOtherSize(double currentSize);

protected:
    bool approve() override;

private:
    QLineEdit* field_;
};

// The user default holding the index of the delimiters chosen last.
inline const QString kTQTextToCitationDefaultDelimiterKey = QStringLiteral("TextToCitationDefaultDelimiter");

class TQTextToCitationsDialog final : public TQModalPanel {
    Q_OBJECT
public:
    explicit TQTextToCitationsDialog(QWidget* parent = nullptr);
    // The opening and closing delimiters chosen ("{" "}", "[" "]", "~" "~"), starting on the pair
    // chosen last; none when cancelled.
    std::optional<std::pair<QString, QString>> runTextToCitationDialog();

protected:
    bool approve() override;

private:
    QComboBox* popup_;
};

// A window-modal sheet over a document window with a status text, a spinning bar and Cancel. Blocks
// nest: the sheet shows on the first and hides on the last end; Cancel hides it at once, forgets
// every block and tells cancelled.
class TQDocumentBlockingSheet final : public QObject {
    Q_OBJECT
public:
    explicit TQDocumentBlockingSheet(QWidget* parentWindow);
    ~TQDocumentBlockingSheet() override;

    // True when this block showed the sheet (the text is then shown); false when one was open.
    bool beginBlocking(const QString& status);
    // True when this end hid the sheet. The count never goes below 0.
    bool endBlocking();
    void showSheet(const QString& status);
    void hideSheet();
    bool isShowingSheet() const { return isShowingSheet_; }
    qint64 blockNesting() const { return blockNesting_; }
    QDialog* sheetWindow() const { return sheet_; }

signals:
    // Cancel hid the sheet: the blocked work is to stop.
    void cancelled();

private:
    // The sheet is this object's; the parent window deletes it first when it goes first.
    QPointer<QDialog> sheet_;
    QLabel* status_;
    QProgressBar* progressBar_;
    qint64 blockNesting_ = 0;
    bool isShowingSheet_ = false;
};

}  // namespace kavrit
