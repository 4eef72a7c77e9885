#pragma once
// The system's keyboard input sources as the text language manager reads them: the enabled
// sources with the languages they type, the current one, selecting one, and a signal when the
// enabled list changes. Linux has no system list of keyboard sources that every desktop shares;
// TQInputMethodLocaleInputSources stands in for it with the one source Qt reports, the locale of
// the input method (QInputMethod::locale, which follows the keyboard layout where the platform
// tells it). Tests use a fake.

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace kavrit {

struct TQKeyboardInputSource {
    QString identifier;
    QStringList languages;       // language codes ("en", "he"), the first the source's own
    QString localizedName = {};  // the title menus show; empty shows the identifier
    QString iconPath = {};       // an image file of the source's icon; may be empty
};

class TQKeyboardInputSources : public QObject {
    Q_OBJECT
public:
    virtual std::vector<TQKeyboardInputSource> enabledKeyboardInputSources() const = 0;
    // The identifier of the current source; empty when it cannot be told.
    virtual QString currentKeyboardInputSource() const = 0;
    // Makes the enabled source with the identifier current; false when it cannot.
    virtual bool selectKeyboardInputSource(const QString& identifier) = 0;

signals:
    // On the main thread, after the enabled sources changed.
    void enabledSourcesChanged();
};

// The stand-in over the input method's locale: one source, "locale:<BCP 47 name>", typing the
// locale's language; it cannot be selected. Needs a QGuiApplication.
class TQInputMethodLocaleInputSources final : public TQKeyboardInputSources {
    Q_OBJECT
public:
    TQInputMethodLocaleInputSources();

    std::vector<TQKeyboardInputSource> enabledKeyboardInputSources() const override;
    QString currentKeyboardInputSource() const override;
    bool selectKeyboardInputSource(const QString&) override { return false; }
};

}  // namespace kavrit
