#pragma once
// The spell checker over Hunspell. A spelling language ("en_US", "en-US", "en", "any") picks an
// installed dictionary (<name>.aff and <name>.dic in one of the dictionary folders); words are
// the model's words (getWordRangeAtOffset). A language without a dictionary finds
// no misspelling and is logged once. Safe to call from several threads (one check at a time).

#include "model/strings/TQSpellCheckerService.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class Hunspell;

namespace kavrit {

class TQSpellChecker : public TQSpellCheckerService {
public:
    // Told the text of a failure of the spelling service, before the exception passes on.
    using ProblemHandler = std::function<void(const QString& reason)>;

    explicit TQSpellChecker(QStringList dictionaryFolders = defaultDictionaryFolders());
    ~TQSpellChecker() override;
    TQSpellChecker(const TQSpellChecker&) = delete;
    TQSpellChecker& operator=(const TQSpellChecker&) = delete;

    // "/usr/share/hunspell".
    static QStringList defaultDictionaryFolders();

    // Words are taken from start on (text before start is not looked at).
    Range checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                  const QString& language) override;

    // The installed dictionary a spelling language maps to: the name itself ("-" read as "_"),
    // then its language part, then "<lang>_<LANG>", "en_US" for English, then the first installed
    // "<lang>_..." dictionary; "any" stands for the user's locale, else "en_US". Empty when none is
    // installed or the name is not a plain language name.
    QString dictionaryNameForLanguage(const QString& language) const;
    // The names of the installed dictionaries, sorted.
    QStringList installedDictionaries() const;

    // The application installs a handler that tells the user; the default logs at level 1.
    void setServiceProblemHandler(ProblemHandler handler);

    // The words of the string from start on that are spell-checked: the words getWordRangeAtOffset
    // finds, one after the other, that start with a checked word-break role
    // (isSpellCheckedWordBreakRole). A word of digits alone is never misspelled.
    static std::vector<Range> wordRangesInString(const QString& string, std::uint64_t start);

protected:
    // Whether the dictionary (an installed name) knows the word; soft hyphens are already removed.
    virtual bool spellWord(const QString& dictionaryName, const QString& word);

private:
    struct OpenDictionary;
    // The dictionary for a language, opened on first use; nullptr (logged once) when none.
    OpenDictionary* dictionaryForLanguageLocked(const QString& language);
    void reportProblem(const QString& reason);

    QStringList folders_;
    std::mutex mutex_;
    std::map<QString, std::unique_ptr<OpenDictionary>> dictionaries_;  // by dictionary name
    std::map<QString, QString> languages_;                             // language -> dictionary name
    std::set<QString> reportedLanguages_;
    ProblemHandler problemHandler_;
};

}  // namespace kavrit
