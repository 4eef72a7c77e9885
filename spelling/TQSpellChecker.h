#pragma once
// A spell checker of one text (the document's, the header and footer view's): the shared
// spelling service (TQSpellingService, by default the Hunspell one) under a spell-document tag of
// its own, so words ignored through one checker stay ignored only under it. It adds to the
// service: the language "any" asks the service to identify languages itself; a misspelling that
// reaches the end-of-text character is cut before it and checked on its own; a word rejected only
// because of its first soft hyphen (U+00AD) is accepted and the search goes on after it.
//
// Checking, guesses, ignoring and learning are guarded: an Exception from the service is reported
// (the first time per checker as an alert through the presenter the interface binds, later in
// the log) and the call answers as if nothing was found. Other exceptions pass on.

#include "spelling/TQSpellingService.h"

#include "model/strings/TQSpellCheckerService.h"

#include "platform/foundation/Hook.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace kavrit {

class TQHunspellSpellingService;

class TQSpellChecker : public TQSpellCheckerService {
public:
    // Shows an alert: title, message and default button, already localized.
    using AlertPresenter =
        std::function<void(const QString& title, const QString& message, const QString& defaultButton)>;
    // Bound by the interface; unbound, the alert's text goes to the log.
    static Hook<AlertPresenter>& alertPresenterHook();
    // The program's checker of its documents' texts, bound at start-up with the model's shared
    // spell checker (the same object); null when none is.
    static TQSpellChecker* sharedChecker() { return sharedCheckerHook().get(); }
    static Hook<TQSpellChecker*>& sharedCheckerHook();

    // Over the application's shared Hunspell service.
    TQSpellChecker();
    // Over the service, which must outlive the checker.
    explicit TQSpellChecker(TQSpellingService& service);
    // Over a Hunspell service of its own over the folders.
    explicit TQSpellChecker(QStringList dictionaryFolders);
    // Closes the tag.
    ~TQSpellChecker() override;
    TQSpellChecker(const TQSpellChecker&) = delete;
    TQSpellChecker& operator=(const TQSpellChecker&) = delete;

    std::int64_t spellDocumentTag() const { return spellDocumentTag_; }
    TQSpellingService& service() const { return service_; }
    bool didNotifySpellingServiceProble() const { return didNotify_.load(); }

    // The first misspelled word at or after start, {kNotFound, 0} when there is none or the
    // service failed.
    Range checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                  const QString& language) override;
    // The same without the guard.
    Range kavritCheckSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                        const QString& language);
    // An empty language leaves the service's language as it is.
    QStringList guessesForWordLanguage(const QString& word, const QString& language);
    void ignoreWord(const QString& word);
    void learnWordLanguage(const QString& word, const QString& language);
    // A failure is logged ("exception while inside ignoredWordsInSpellDocumentWithTag"), no alert.
    QStringList ignoredWordsList();
    // Not guarded.
    void setIgnoredWordsList(const QStringList& words);

    // The alert the first time, a log line after that.
    void notifySpellingServiceProblem();

private:
    // One check by the service from start; "any" passes no language and turns identification on.
    Range serviceCheck(const QString& string, std::uint64_t start, const QString& language);
    template <class Call>
    auto guarded(Call call) -> decltype(call());

    std::unique_ptr<TQHunspellSpellingService> ownService_;
    TQSpellingService& service_;
    std::int64_t spellDocumentTag_;
    std::atomic<bool> didNotify_{false};
};

}  // namespace kavrit
