/*
 * Presents the locale of Qt's input method as a single keyboard source. The locale is read again
 * on each call and nothing is cached, so the answers follow a change without any update step.
 */
#include "app/services/TQKeyboardInputSources.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>

namespace kavrit {

namespace {

QLocale inputLocale() {
    if (QInputMethod* method = QGuiApplication::inputMethod()) return method->locale();
    return QLocale::system();
}

}  // namespace

TQInputMethodLocaleInputSources::TQInputMethodLocaleInputSources() {
    // Qt's signal is connected straight to enabledSourcesChanged, so listeners hear of each locale
    // change.
    if (QInputMethod* method = QGuiApplication::inputMethod())
        connect(method, &QInputMethod::localeChanged, this, &TQKeyboardInputSources::enabledSourcesChanged);
}

std::vector<TQKeyboardInputSource> TQInputMethodLocaleInputSources::enabledKeyboardInputSources() const {
    const QLocale locale = inputLocale();
    const QString language = QLocale::languageToCode(locale.language());
    return {{.identifier = currentKeyboardInputSource(),
             .languages = {language},
             .localizedName = locale.nativeLanguageName()}};
}

QString TQInputMethodLocaleInputSources::currentKeyboardInputSource() const {
    // For Swiss German this gives "locale:de-CH", while the source's language is just "de".
    return QStringLiteral("locale:") + inputLocale().bcp47Name();
}

}  // namespace kavrit
