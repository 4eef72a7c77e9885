/*
 * Makes the authors, records and attribute dictionaries that track-changes tests put on their
 * strings, collects the length changes reported while such a string is edited, and reads the
 * result back without its closing character. LengthRecorder stores its reports in the order they
 * arrive, so a test can check sequence as well as size.
 */
#pragma once
// Shared pieces of the track-changes tests: authors, records, a length-change recorder and texts
// with tracked runs.

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQCharacterInsertionDeletion.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <cstdint>
#include <vector>

namespace kavrit::trackchanges_test {

using namespace modelstring_test;

// Every length change reported: the part, the location range and the change.
struct LengthRecorder final : TQElementLengthChangeNotificationClient {
    struct Report {
        Ref<TQDocumentTextRange> range;
        std::int64_t delta;
        std::uint64_t fineOffset() const { return range->fineOffset(false); }
        std::uint64_t length() const { return range->length(); }
    };
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override {
        // Keeps a copy of the range, since the one passed in is only borrowed for the call and the
        // reports are read afterwards.
        reports.push_back({changed.copy(), delta});
    }
    std::vector<Report> reports;
};

inline Ref<const TQChangeAuthor> author(const char* name, std::uint64_t id, bool markupVisible = true) {
    return makeRef<TQChangeAuthor>(QString::fromUtf8(name), nullptr, id, markupVisible);
}

inline Ref<const TQCharacterInsertionDeletion> insertionBy(const Ref<const TQChangeAuthor>& who, bool replace = false,
                                                           double time = 1) {
    return makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, replace, who, time);
}
inline Ref<const TQCharacterInsertionDeletion> deletionBy(const Ref<const TQChangeAuthor>& who, bool replace = false,
                                                          double time = 1) {
    return makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, replace, who, time);
}

inline Ref<const Dictionary> one(const QString& key, const ObjectRef& value) { return attrs({{key, value}}); }

// The text without its end-of-text character.
inline QString plain(const AttributedString& s) {
    QString t = s.string();
    // Only one closing character is cut, from a copy; a text without one comes back whole.
    if (t.endsWith(kEOT)) t.chop(1);
    return t;
}

inline bool anyRecord(const AttributedString& s, const QString& key) {
    // Asks for the raw object, so a value of whatever type counts; an empty string gives false.
    for (std::uint64_t i = 0; i < s.length(); ++i)
        if (s.attributesAtIndex(i)->rawObjectForKey(key)) return true;
    return false;
}

}  // namespace kavrit::trackchanges_test
