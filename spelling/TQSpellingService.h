#pragma once
// The spelling service one application shares, as the spell checkers (TQSpellChecker) use it:
// spell-document tags under which words are ignored, a current language, automatic language
// identification, checking, guesses and learned words. A failure of the service raises an
// Exception. TQHunspellSpellingService is the one over Hunspell.

#include "platform/foundation/Geometry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQSpellingService {
public:
    virtual ~TQSpellingService() = default;

    // A new tag, never 0; words ignored under it stay ignored only under it.
    virtual std::int64_t uniqueSpellDocumentTag() = 0;
    virtual void closeSpellDocumentWithTag(std::int64_t tag) = 0;

    // While on, a check given no language chooses one itself.
    virtual void setAutomaticallyIdentifiesLanguages(bool automatically) = 0;
    virtual bool automaticallyIdentifiesLanguages() const = 0;
    // The language used when a call names none (and automatic identification is off); false
    // when the service has no such language.
    virtual bool setLanguage(const QString& language) = 0;

    // The first misspelled word at or after start ({kNotFound, 0} when none); with wrap the
    // search goes on from the string's start up to start.
    virtual Range
    checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(const QString& string, std::uint64_t start,
                                                                      const std::optional<QString>& language, bool wrap,
                                                                      std::int64_t tag) = 0;
    // In the current language.
    virtual QStringList guessesForWord(const QString& word) = 0;
    virtual void learnWord(const QString& word) = 0;
    virtual void ignoreWordInSpellDocumentWithTag(const QString& word, std::int64_t tag) = 0;
    virtual QStringList ignoredWordsInSpellDocumentWithTag(std::int64_t tag) = 0;
    virtual void setIgnoredWordsInSpellDocumentWithTag(const QStringList& words, std::int64_t tag) = 0;
};

}  // namespace kavrit
