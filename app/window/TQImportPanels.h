#pragma once
// The open dialogs of the import commands, each with its options beside the file list: the text
// encoding of a plain-text import (UTF-8 offered, no Unicode, no detection; the last choice kept
// in "TQDefaultImportEncoding", first 1), and of an RTF import (detection offered, the last
// choice in "DefaultRTFImportEncoding", first 65535) with the handling of fonts without a match
// (never, when a font has no match, always: the RTF font manager's handling 0, 2, 1).
//
// A panel lives as long as the application controller; its options view is made once, so its
// controls keep their state. run answers false and changes nothing when the dialog is cancelled.
// Main thread only.

#include <QString>

#include <cstdint>
#include <memory>

class QComboBox;
class QWidget;

namespace kavrit {

class TQEncodingPopup;
class TQRTFFontManager;
class UserDefaults;

inline const QString kTQDefaultImportEncodingKey = QStringLiteral("TQDefaultImportEncoding");
inline const QString kTQDefaultRTFImportEncodingKey = QStringLiteral("DefaultRTFImportEncoding");

struct TQImportPanelOptions {
    // Null: the standard defaults.
    UserDefaults* defaults = nullptr;
    // The RTF panel's font handling; null: the shared manager.
    TQRTFFontManager* fontManager = nullptr;
};

class TQImportPanel {
public:
    virtual ~TQImportPanel();
    TQImportPanel(const TQImportPanel&) = delete;
    TQImportPanel& operator=(const TQImportPanel&) = delete;

    // The dialog's accessory, made on first request.
    QWidget* optionsView();
    TQEncodingPopup* encodingPopup();
    // The modal open dialog; true with filename and encoding set when a file was chosen.
    bool run();
    const QString& filename() const { return filename_; }
    std::int32_t encoding() const { return encoding_; }

protected:
    struct Kind {
        QString title;
        QString defaultsKey;
        bool showUTF8 = false;
        bool showAutoDetect = false;
    };
    TQImportPanel(Kind kind, TQImportPanelOptions options);
    UserDefaults& defaults() const;
    // Around the dialog: before it shows, and after a chosen file.
    virtual void addOptions(QWidget& /*view*/) {}
    virtual void willRun() {}
    virtual void didChoose() {}

    TQImportPanelOptions options_;

private:
    Kind kind_;
    std::unique_ptr<QWidget> view_;
    TQEncodingPopup* encodingPopup_ = nullptr;
    QString filename_;
    std::int32_t encoding_ = 0;
};

class TQPlainTextImportPanel final : public TQImportPanel {
public:
    explicit TQPlainTextImportPanel(TQImportPanelOptions options = {});
    static void registerDefaults(UserDefaults& defaults);
};

class TQRTFImportPanel final : public TQImportPanel {
public:
    explicit TQRTFImportPanel(TQImportPanelOptions options = {});
    static void registerDefaults(UserDefaults& defaults);
    // Never, when a font has no match, always.
    QComboBox* fontMatchingPopup();

private:
    void addOptions(QWidget& view) override;
    void willRun() override;
    void didChoose() override;
    TQRTFFontManager& fontManager() const;

    QComboBox* fontMatchingPopup_ = nullptr;
};

}  // namespace kavrit
