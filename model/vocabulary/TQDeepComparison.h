#pragma once
// Deep comparison of model values and model strings. Every model class answers
// Object::isDeeplyEqual(other, ignoreStyleIDs); the flag passes unchanged down to the styles,
// which are the ones that act on it. This file adds what the foundation layer cannot do itself:
// - the fallback's log line ("isDeeplyEqual not implemented by class: ..."), bound as the
//   foundation's deep-equality fallback hook by the model's start-up (bindModelHooks);
// - deep comparison of attributed strings (model strings), page range by page range, section by
//   section, paragraph by paragraph and run by run, looking into every inline object;
// - TQObjectIsDeeplyEqual, the entry point for any two values, attributed strings included.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Binds the logging fallback; called by bindModelHooks.
void TQInstallDeepEqualityFallbackLogging();

// Both null, the same object, or deeply equal: attributed strings through the comparator below
// (pages and sections not compared), everything else through Object::isDeeplyEqual.
bool TQObjectIsDeeplyEqual(const Object* a, const Object* b, bool ignoreStyleIDs);
template <class A, class B>
bool TQObjectIsDeeplyEqual(const Ref<A>& a, const Ref<B>& b, bool ignoreStyleIDs) {
    return TQObjectIsDeeplyEqual(static_cast<const Object*>(a.get()), static_cast<const Object*>(b.get()),
                                 ignoreStyleIDs);
}

// How two model strings are compared: whether page and section attributes count, and whether the
// styles' IDs are left out.
struct TQDeepComparisonOptions {
    bool doPagesAndSections = false;
    bool ignoreStyleIDs = false;
};

class TQAttributedStringDeepComparator {
public:
    // False when the lengths or the plain texts differ; otherwise the walk's verdict.
    static bool deeplyCompare(const AttributedString& left, const AttributedString& right,
                              const TQDeepComparisonOptions& options);
    static bool deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        const AttributedString& left, const AttributedString& right, bool doPagesAndSections, bool ignoreStyleIDs);

    TQAttributedStringDeepComparator(const AttributedString& left, const AttributedString& right,
                                     const TQDeepComparisonOptions& options);
    TQAttributedStringDeepComparator(const AttributedString& left, const AttributedString& right,
                                     bool doPagesAndSections, bool ignoreStyleIDs);
    // Runs the walk once; answers the verdict.
    bool compare();

    // ---- Attribute sets (left, right; either may be null) ----
    bool compareSpanAttributesWithAttributes(const Dictionary* left, const Dictionary* right) const;
    bool compareParagraphAttributesWithAttributesInList(const Dictionary* left, const Dictionary* right,
                                                        bool inList) const;
    bool compareListAttributesWithAttributes(const Dictionary* left, const Dictionary* right) const;
    bool compareSectionAttributesWithAttributes(const Dictionary* left, const Dictionary* right) const;
    bool comparePageAttributesWithAttributes(const Dictionary* left, const Dictionary* right) const;

private:
    std::uint64_t comparePageRangeStartingAt(std::uint64_t offset);
    std::uint64_t compareSectionStartingAtDidEndPageRange(std::uint64_t offset, bool& didEndPageRange);
    std::uint64_t compareParagraphStartingAtDidEndPageRangeDidEndSection(std::uint64_t offset, bool& didEndPageRange,
                                                                         bool& didEndSection);
    // The inline objects both strings carry at the offset for the placeholder character.
    bool compareInlinesWithCharacterOffset(char16_t character, std::uint64_t offset);
    bool valuesMatch(const Object* left, const Object* right) const;
    bool compareKeys(const std::vector<QString>& keys, const Dictionary* left, const Dictionary* right) const;

    const AttributedString& left_;
    const AttributedString& right_;
    // The first string's text, read directly by unit.
    const char16_t* leftUnits_;
    std::uint64_t stringLength_;
    bool doPagesAndSections_;
    bool ignoreStyleIDs_;
    bool isEqual_ = true;
};

// The attributed-string deep comparison with pages and sections not compared.
inline bool TQAttributedStringIsDeeplyEqual(const AttributedString& left, const AttributedString& right,
                                            bool ignoreStyleIDs) {
    return TQAttributedStringDeepComparator::deeplyCompare(left, right, {.ignoreStyleIDs = ignoreStyleIDs});
}

}  // namespace kavrit
