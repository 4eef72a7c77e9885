#pragma once
// The popups that choose a language: the text language (the manager's full list), the spelling
// dictionary (the installed dictionaries), the OpenType language system tag (a fixed table) and
// the keyboard input source (the enabled sources). The text-language, spelling and input-method
// popups show a value their menu does not hold as one extra item after a separator at the end;
// choosing a listed value removes both again. The text-language and input-method popups rebuild
// on the manager's list signals and keep their selection. Titles come from the shipped
// string tables ("openTypeLanguageNames", "spellingDictionariesNames"), English when a table
// has no entry. Main thread only.
#include "app/services/TQPopupButton.h"

#include "model/vocabulary/TQTextLanguage.h"

#include <QIcon>

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

class TQTextLanguageManager;

// A popup that shows a value it does not list in an extra item, made on demand at the end.
class TQExtraItemPopup : public TQPopupButton {
    Q_OBJECT
public:
    using TQPopupButton::TQPopupButton;

protected:
    // Selects the item holding the value; with none, the extra item takes the value, the title
    // and the icon and is selected. A listed value other than the extra item's removes the extra
    // item and the separator before it.
    void selectValue(const ObjectRef& value, const QString& title, const QIcon& icon = {});
    // The menu is rebuilt: there is no extra item any more.
    void forgetExtraItem() { hasExtraItem_ = false; }
    bool hasExtraItem() const { return hasExtraItem_; }

private:
    bool hasExtraItem_ = false;
};

// Items hold the manager's languages; "<any language>" holds the null marker.
class TQTextLanuagePopup final : public TQExtraItemPopup {
    Q_OBJECT
public:
    explicit TQTextLanuagePopup(QWidget* parent = nullptr, TQTextLanguageManager* manager = nullptr);

    bool allowNilValue() const { return allowNilValue_; }
    // Rebuilds the menu when the flag changes.
    void setAllowNilValue(bool allow);
    void configureMenu();

    // Null means the none language.
    void setTextLanguage(const Ref<const TQTextLanguage>& language);
    // The selected item's language, the null marker for "<any language>", null when none is selected.
    ObjectRef textLanguage() const { return selectedRepresentedObject(); }

private:
    void languageListChanged();

    TQTextLanguageManager* manager_;
    bool allowNilValue_ = false;
};

// The installed spelling dictionaries, in the service's order; the shared Hunspell service's
// unless a test gives others.
using TQSpellingLanguagesSource = std::function<QStringList()>;

// Items hold dictionary identifiers as strings; "None" holds the empty string.
class TQSpellingDictionaryPopup final : public TQExtraItemPopup {
    Q_OBJECT
public:
    explicit TQSpellingDictionaryPopup(QWidget* parent = nullptr, TQSpellingLanguagesSource languages = {});

    void buildMenu();
    // The "spellingDictionariesNames" entry; else the language of the identifier's locale named
    // in itself, capitalized, with its territory ("Deutsch (Schweiz)") when the identifier names
    // one; else the identifier.
    static QString localizedNameForSpellingDictionary(const QString& identifier);

    void setSpellingDictionaryIdentifier(const QString& identifier);
    // The empty string for "None" or no selection.
    QString spellingDictionaryIdentifier() const;

private:
    TQSpellingLanguagesSource languages_;
};

struct TQOpenTypeLanguageEntry {
    std::uint32_t tag;  // four characters, blank padded, big-endian
    const char* englishName;
};
// The 379 rows in table order, the none row ("!!!!", "None") last.
const std::vector<TQOpenTypeLanguageEntry>& TQOpenTypeLanguageTable();

// Items hold the tags as numbers: "None" (0x21212121) first, then the others by title.
class TQOpenTypeLanguagePopup final : public TQPopupButton {
    Q_OBJECT
public:
    // The title of an English name: its "openTypeLanguageNames" entry, else the name.
    using TitleSource = std::function<QString(const QString& englishName)>;
    explicit TQOpenTypeLanguagePopup(QWidget* parent = nullptr, TitleSource titles = {});

    void buildMenu();
    // A tag not in the table leaves no item selected.
    void setOpenTypeLanguage(std::uint32_t tag);
    // 0 when no item is selected.
    std::uint32_t openTypeLanguage() const;

private:
    TitleSource titles_;
};

// Items hold input-source identifiers as strings; "None" holds the empty string.
class TQInputMethodPopup final : public TQExtraItemPopup {
    Q_OBJECT
public:
    explicit TQInputMethodPopup(QWidget* parent = nullptr, TQTextLanguageManager* manager = nullptr);

    void buildMenu();
    // An empty identifier selects "None".
    void setInputMethod(const QString& identifier);
    // Empty for "None" or no selection.
    QString inputMethod() const;

private:
    TQTextLanguageManager* manager_;
};

}  // namespace kavrit
