#pragma once
// The model's bridge to a spelling service. The model only asks for the first misspelled word of
// a string; the concrete checker (a higher layer) is bound at start-up with setSharedSpellChecker.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQSpellCheckerService {
public:
    virtual ~TQSpellCheckerService() = default;

    // The range of the first misspelled word at or after start, in the spelling language named by
    // language ("en_US", "en", "any" for the service's default); length 0 (location kNotFound) when
    // there is none or the service failed (the checker reports the failure).
    virtual Range checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                          const QString& language) = 0;

    // The checker bound at start-up; nullptr when none is. The caller keeps the bound checker alive.
    static TQSpellCheckerService* sharedSpellChecker() { return sharedSpellCheckerHook().get(); }
    static void setSharedSpellChecker(TQSpellCheckerService* checker) { sharedSpellCheckerHook().bind(checker); }
    static Hook<TQSpellCheckerService*>& sharedSpellCheckerHook() {
        static Hook<TQSpellCheckerService*> hook("TQSpellCheckerService::sharedSpellChecker");
        return hook;
    }
};

}  // namespace kavrit
