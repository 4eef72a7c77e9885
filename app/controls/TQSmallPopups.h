#pragma once
// Popups whose items stand for a table entry, a pair of values, a stored name or a key: the
// typographer quote style by language (with "Custom" for quotes no style has), the note symbol
// decoration with what follows it, the hyphenation dictionary by name (a name without a
// dictionary shown in parentheses) and the shortcut key. Main thread only.
#include "app/services/TQPopupButton.h"

#include "editing/TQTypographerQuotesOptions.h"

#include <functional>
#include <vector>

namespace kavrit {

class TQHyphenationDictionary;
class TQNoteSymbolFormat;
class TQNoteSymbolSuffix;

struct TQTypographerQuoteStyle {
    QString id;             // stored by the owners, spelled as it stands ("czeckPrint_id")
    QString localizedName;  // the title
    Ref<const TQTypographerQuotesOptions> options;
};

class TQTypographerQuotesTypePopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQTypographerQuotesTypePopup(QWidget* parent = nullptr);

    // The 36 styles, made once.
    static const std::vector<TQTypographerQuoteStyle>& factoryTypographerQuoteOptions();
    // The first style of the identifier; null when none has it.
    static const TQTypographerQuoteStyle* optionsDictionaryForOptionsID(const QString& id);
    static Ref<const TQTypographerQuotesOptions> optionsForOptionsID(const QString& id);

    // Selects the identifier's style when its quotes are the ones in use; else the enabled
    // "Custom", which the user can never choose.
    void setOptions(const TQTypographerQuotesOptions& options, const QString& id);
    // Null for "Custom".
    QString selectedOptionsID() const;
    bool customItemEnabled() const;
};

struct TQNoteSymbolFormatPopupSetup {
    bool hasTabItems = false;  // the tab and space suffixes, each in a group of its own
};

class TQNoteSymbolFormatPopup : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQNoteSymbolFormatPopup(QWidget* parent = nullptr, TQNoteSymbolFormatPopupSetup setup = {});

    const TQNoteSymbolFormat* noteSymbolFormat() const;
    const TQNoteSymbolSuffix* symbolSuffix() const;
    // A pair without an item is logged and the selection kept.
    void setNoteSymbolFormat(const TQNoteSymbolFormat* format, const TQNoteSymbolSuffix* suffix);
};

// The symbol in the text: the formats without a suffix.
class TQReferenceNoteSymbolFormatPopup final : public TQNoteSymbolFormatPopup {
    Q_OBJECT
public:
    explicit TQReferenceNoteSymbolFormatPopup(QWidget* parent = nullptr) : TQNoteSymbolFormatPopup(parent) {}
    using TQNoteSymbolFormatPopup::setNoteSymbolFormat;
    void setNoteSymbolFormat(const TQNoteSymbolFormat* format);
};

// The symbol before the note text: every format with no suffix, a tab and a space.
class TQNoteNoteSymbolFormatPopup final : public TQNoteSymbolFormatPopup {
    Q_OBJECT
public:
    explicit TQNoteNoteSymbolFormatPopup(QWidget* parent = nullptr)
        : TQNoteSymbolFormatPopup(parent, {.hasTabItems = true}) {}
};

// The installed dictionaries the hyphenation popup lists; the shared manager's unless a test
// gives others.
struct TQHyphenationDictionaryCatalog {
    std::function<std::vector<Ref<TQHyphenationDictionary>>()> dictionaries;
    std::function<QString()> defaultName;
};
TQHyphenationDictionaryCatalog TQSharedHyphenationDictionaryCatalog();

class TQHyphenationDictionaryPopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQHyphenationDictionaryPopup(
        QWidget* parent = nullptr, TQHyphenationDictionaryCatalog catalog = TQSharedHyphenationDictionaryCatalog());

    // An empty name stands for the default dictionary; a name without a dictionary is shown as
    // "(name)", the last item, replacing the custom item there was.
    void setHyphenationDictionaryName(const QString& name);
    QString hyphenationDictionaryName() const;
    void removeCustomItem();

private:
    bool hasCustomItem() const;
    TQHyphenationDictionaryCatalog catalog_;
};

// The shortcut key of a table row: "-" for none, then each character after the modifier string.
class TQShortcutPopup final : public TQPopupButton {
    Q_OBJECT
public:
    TQShortcutPopup(const QString& modifiers, const QStringList& characters, QWidget* parent = nullptr);
    // The empty string for no shortcut.
    QString objectValue() const;
    // A character without an item keeps the choice.
    void setObjectValue(const QString& character);
};

}  // namespace kavrit
