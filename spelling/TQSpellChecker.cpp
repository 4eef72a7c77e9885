/*
 * Finds misspelled words by querying a spelling service several times per hit, and passes guesses,
 * learned words and ignored words through to the same service. A constructor picks the service and
 * takes a tag from it; that tag goes with each check and ignore-list call until the destructor
 * closes it. Most calls run inside guarded(), which turns a service Exception into a notification
 * and an empty result. The language and the identification switch are state of the service, so
 * they are set again right before the calls that depend on them.
 */
#include "spelling/TQSpellChecker.h"

#include "spelling/TQHunspellSpellingService.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {

constexpr char16_t kSoftHyphen = 0x00AD;

}  // namespace

// The function-local static is built on first call, so code that binds the hook during start-up
// doesn't depend on initialization order between source files.
Hook<TQSpellChecker::AlertPresenter>& TQSpellChecker::alertPresenterHook() {
    static Hook<AlertPresenter> hook("TQSpellChecker::alertPresenter");
    return hook;
}

Hook<TQSpellChecker*>& TQSpellChecker::sharedCheckerHook() {
    static Hook<TQSpellChecker*> hook("TQSpellChecker::sharedChecker");
    return hook;
}

TQSpellChecker::TQSpellChecker() : TQSpellChecker(TQHunspellSpellingService::shared()) {}

TQSpellChecker::TQSpellChecker(TQSpellingService& service)
    : service_(service), spellDocumentTag_(service.uniqueSpellDocumentTag()) {}

// The initializers run in member declaration order: ownService_ must stay declared before
// service_, and service_ before spellDocumentTag_, since each one uses the one before it.
TQSpellChecker::TQSpellChecker(QStringList dictionaryFolders)
    : ownService_(std::make_unique<TQHunspellSpellingService>(std::move(dictionaryFolders))), service_(*ownService_),
      spellDocumentTag_(service_.uniqueSpellDocumentTag()) {}

TQSpellChecker::~TQSpellChecker() {
    // A destructor is noexcept by default, so an Exception leaving it would end the program. The
    // body runs before the members are destroyed, so an owned service is still alive here.
    try {
        service_.closeSpellDocumentWithTag(spellDocumentTag_);
    } catch (const Exception& e) {
        TQLog_imp(1, QStringLiteral("TQSpellChecker: closing the spell document failed: %1"), e.reason());
    }
}

template <class Call>
auto TQSpellChecker::guarded(Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const Exception&) {
        notifySpellingServiceProblem();
    }
    // Value-initializes the result type: an empty list for guesses, and a plain return when the
    // call gives void.
    return decltype(call())();
}

void TQSpellChecker::notifySpellingServiceProblem() {
    // exchange sets the flag and returns its old value in one step, so only one of several failing
    // threads shows the alert. It is set before presenting, so a failure while the alert is up
    // just logs.
    if (didNotify_.exchange(true)) {
        TQLog_imp(1, QStringLiteral("Spelling service is out of order"));
        return;
    }
    const QString title = TQEnumLocalizedString("The Spelling service is not responding");
    const QString message =
        TQEnumLocalizedString("There seems to be a problem using the system Spelling service. If you're using a third "
                              "party spelling service re-install it or contact the developers.");
    const QString button = TQEnumLocalizedString("OK");
    if (const AlertPresenter& presenter = alertPresenterHook().get())
        presenter(title, message, button);
    else
        TQLog_imp(1, QStringLiteral("%1: %2"), title, message);
}

Range TQSpellChecker::checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                              const QString& language) {
    const Range found = guarded([&] { return kavritCheckSpellingOfStringStartingAtLanguage(string, start, language); });
    // Gives callers one form of "nothing found", whatever location a zero-length or failed result
    // carries.
    return found.length > 0 ? found : NotFoundRange();
}

Range TQSpellChecker::serviceCheck(const QString& string, std::uint64_t start, const QString& language) {
    const bool any = language == TQTextLanguageAnySpellingLanguage;
    service_.setAutomaticallyIdentifiesLanguages(any);
    return service_.checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(
        string, start, any ? std::nullopt : std::optional<QString>(language), false, spellDocumentTag_);
}

Range TQSpellChecker::kavritCheckSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                                    const QString& language) {
    const auto length = static_cast<std::uint64_t>(string.size());
    // Accepted soft-hyphen words move the search on; a loop, so long texts need no deep stack.
    for (std::uint64_t from = start;;) {
        Range r = serviceCheck(string, from, language);
        if (r.length == 0 || r.location == kNotFound) return r;
        if (string[static_cast<qsizetype>(r.end() - 1)].unicode() == TQEndOfTextCharacter) --r.length;
        if (r.length == 0) return NotFoundRange();
        const QString alone = string.mid(static_cast<qsizetype>(r.location), static_cast<qsizetype>(r.length));
        // The cut word is checked apart from its surroundings, so r2 counts from the start of
        // alone: r {10, 6} and r2 {0, 5} give w {10, 5}.
        const Range r2 = serviceCheck(alone, 0, language);
        if (r2.length == 0 || r2.location == kNotFound) return NotFoundRange();
        const Range w{r.location + r2.location, r2.length};
        const QString word = string.mid(static_cast<qsizetype>(w.location), static_cast<qsizetype>(w.length));
        const qsizetype hyphen = word.indexOf(QChar(kSoftHyphen));
        if (hyphen < 0) return w;
        QString withoutHyphen = word;
        // Removes the first soft hyphen only; a word that needs more of them removed is still
        // reported. For "co", soft hyphen, "op" at 0, w is {0, 5}; if "coop" is accepted, the
        // search resumes at 5.
        withoutHyphen.remove(hyphen, 1);
        const Range still = serviceCheck(withoutHyphen, 0, language);
        if (still.length > 0 && still.location != kNotFound) return w;
        if (w.end() >= length) return NotFoundRange();
        from = w.end();
    }
}

QStringList TQSpellChecker::guessesForWordLanguage(const QString& word, const QString& language) {
    return guarded([&] {
        // The language set here stays in force on the service after the call.
        if (!language.isEmpty()) service_.setLanguage(language);
        return service_.guessesForWord(word);
    });
}

void TQSpellChecker::ignoreWord(const QString& word) {
    guarded([&] { service_.ignoreWordInSpellDocumentWithTag(word, spellDocumentTag_); });
}

void TQSpellChecker::learnWordLanguage(const QString& word, const QString& language) {
    guarded([&] {
        if (!language.isEmpty()) service_.setLanguage(language);
        service_.learnWord(word);
    });
}

QStringList TQSpellChecker::ignoredWordsList() {
    try {
        return service_.ignoredWordsInSpellDocumentWithTag(spellDocumentTag_);
    } catch (const Exception&) {
        // Logs directly instead of calling notifySpellingServiceProblem(), so a failure here
        // doesn't use up the one alert.
        TQLog_imp(1, QStringLiteral("exception while inside ignoredWordsInSpellDocumentWithTag"));
    }
    return {};
}

void TQSpellChecker::setIgnoredWordsList(const QStringList& words) {
    service_.setIgnoredWordsInSpellDocumentWithTag(words, spellDocumentTag_);
}

}  // namespace kavrit
