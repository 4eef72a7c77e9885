#pragma once
// The spelling service over Hunspell. A spelling language ("en_US", "en-US", "en") picks an
// installed dictionary (<name>.aff and <name>.dic in one of the dictionary folders); automatic
// identification and the default language stand for the user's locale (else "en_US"). Words are
// the model's words (getWordRangeAtOffset); a word holding digits is never misspelled; soft
// hyphens are part of a word's spelling (the checker deals with them). A check naming no language
// (the none language's "any") checks a word written in another script than the implicit
// language's (Arabic, Hebrew, Greek, Cyrillic or Latin) by the dictionary of its script's
// language (ar, he, el, ru; the user's or English for Latin), and finds no misspelling in it
// when that dictionary is not installed. A
// language without a dictionary finds no misspelling and is logged once. Learned words last for the process. Safe
// to call from several threads (one call at a time).

#include "spelling/TQSpellingService.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace kavrit {

class TQHunspellSpellingService : public TQSpellingService {
public:
    explicit TQHunspellSpellingService(QStringList dictionaryFolders = defaultDictionaryFolders());
    ~TQHunspellSpellingService() override;
    TQHunspellSpellingService(const TQHunspellSpellingService&) = delete;
    TQHunspellSpellingService& operator=(const TQHunspellSpellingService&) = delete;

    // The application's one service over the default folders, made on first use and never freed.
    static TQHunspellSpellingService& shared();
    // "/usr/share/hunspell".
    static QStringList defaultDictionaryFolders();

    std::int64_t uniqueSpellDocumentTag() override;
    void closeSpellDocumentWithTag(std::int64_t tag) override;
    void setAutomaticallyIdentifiesLanguages(bool automatically) override;
    bool automaticallyIdentifiesLanguages() const override;
    bool setLanguage(const QString& language) override;
    Range checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(const QString& string, std::uint64_t start,
                                                                            const std::optional<QString>& language,
                                                                            bool wrap, std::int64_t tag) override;
    QStringList guessesForWord(const QString& word) override;
    void learnWord(const QString& word) override;
    void ignoreWordInSpellDocumentWithTag(const QString& word, std::int64_t tag) override;
    QStringList ignoredWordsInSpellDocumentWithTag(std::int64_t tag) override;
    void setIgnoredWordsInSpellDocumentWithTag(const QStringList& words, std::int64_t tag) override;

    // The installed dictionary a spelling language maps to: the name itself ("-" read as "_"),
    // then its language part, then "<lang>_<LANG>", "en_US" for English, then the first installed
    // "<lang>_..." dictionary; "any" stands for the user's locale, else "en_US". Empty when none is
    // installed or the name is not a plain language name.
    QString dictionaryNameForLanguage(const QString& language) const;
    // The names of the installed dictionaries, sorted.
    QStringList installedDictionaries() const;

    // The words of the string from start on that are spell-checked: the words getWordRangeAtOffset
    // finds, one after the other, that start with a checked word-break role
    // (isSpellCheckedWordBreakRole).
    static std::vector<Range> wordRangesInString(const QString& string, std::uint64_t start);

private:
    struct OpenDictionary;
    // The dictionary for a language, opened on first use; nullptr (logged once) when none.
    OpenDictionary* dictionaryForLanguageLocked(const QString& language);
    // The language a call without one uses.
    QString implicitLanguageLocked() const;
    Range firstMisspelledWordLocked(const QString& string, std::uint64_t start, std::uint64_t end,
                                    OpenDictionary& dictionary, bool byScript, std::int64_t tag);

    QStringList folders_;
    mutable std::mutex mutex_;
    std::map<QString, std::unique_ptr<OpenDictionary>> dictionaries_;  // by dictionary name
    std::map<QString, QString> languages_;                             // language -> dictionary name
    std::set<QString> reportedLanguages_;
    std::map<std::int64_t, QStringList> ignoredWords_;  // by tag, in the order given
    std::set<QString> learnedWords_;
    std::atomic<std::int64_t> nextTag_{1};
    bool automaticallyIdentifiesLanguages_ = false;
    QString language_;  // empty: the user's locale
};

}  // namespace kavrit
