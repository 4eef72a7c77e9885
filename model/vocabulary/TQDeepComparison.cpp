/*
 * Decides whether two model objects, above all two attributed strings, have equal content rather
 * than being the same object. For strings, the texts are compared first and then a comparator
 * walks the attributes in nested steps: page range, section, paragraph, and within it runs of
 * characters and inline objects. Each step returns the offset where it stopped, and the next one
 * continues there. The steps share isEqual_, which turns false at the first difference and ends
 * all the loops. Inline objects are compared through the general object comparison, which leads
 * back here when a value is itself an attributed string.
 */
#include "model/vocabulary/TQDeepComparison.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"
#include "base/archive/TQPrintInfo.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

// Called by Object as the hook for classes that rely on its general deep comparison. It only
// reports; the result of the comparison is not affected here.
void logMissingDeepEquality(const Object& receiver) {
    // Colours and print settings compare deeply by isEqual: they are not missing a version.
    if (dynamic_cast<const TQColorValue*>(&receiver) || dynamic_cast<const TQPrintInfo*>(&receiver)) return;
    TQLog_imp(1, QStringLiteral("isDeeplyEqual not implemented by class: %1"), receiver.className());
}

// The key of the inline kind a placeholder character carries; null for any other character.
const QString* inlineKeyForCharacter(char16_t c) {
    // This list decides which characters are treated as inline objects during the walk. A
    // placeholder left out of it would be compared as ordinary text, and the object stored under
    // its key would not be looked up for it.
    switch (c) {
    case TQTableCharacter: return &kInlineTableKey;
    case TQNoteCharacter: return &kInlineNoteKey;
    case TQReferenceCharacter: return &kInlineReferenceKey;
    case TQBookmarkCharacter: return &kInlineBookmarkKey;
    case TQDateCharacter: return &kInlineDateKey;
    case TQAutotitleCharacter: return &kInlineAutotitleKey;
    case TQCitationCharacter: return &kInlineExternalCitationKey;
    case TQHyperlinkCharacter: return &kHyperlinkKey;
    case TQIndexMarkCharacter: return &kInlineIndexMarkKey;
    case TQStoryPointCharacter: return &kInlineStoryPointKey;
    case TQLiveLocatorCharacter: return &xml_live_locator;
    case TQGraphicObjectCharacter: return &kInlineElementObjectKey;
    default: return nullptr;
    }
}

// A missing dictionary counts as one without the key. The result is a borrowed pointer, so the
// dictionary must stay alive while it is used.
const Object* valueForKey(const Dictionary* attributes, const QString& key) {
    return attributes ? attributes->rawObjectForKey(key) : nullptr;
}

}  // namespace

void TQInstallDeepEqualityFallbackLogging() { Object::setDeepEqualityFallbackHook(&logMissingDeepEquality); }

// Two nulls are equal, a null and an object are not. An attributed string on the left needs one on
// the right and goes through the string comparison; for other objects the left one's class
// decides.
bool TQObjectIsDeeplyEqual(const Object* a, const Object* b, bool ignoreStyleIDs) {
    if (a == b) return true;
    if (!a || !b) return false;
    if (auto left = dynamic_cast<const AttributedString*>(a)) {
        auto right = dynamic_cast<const AttributedString*>(b);
        return right && TQAttributedStringIsDeeplyEqual(*left, *right, ignoreStyleIDs);
    }
    return a->isDeeplyEqual(*b, ignoreStyleIDs);
}

bool TQAttributedStringDeepComparator::deeplyCompare(const AttributedString& left, const AttributedString& right,
                                                     const TQDeepComparisonOptions& options) {
    // Unequal texts are rejected before any attribute is read. The walk depends on this: it takes
    // its characters from the left string only and uses the same offsets in both.
    if (left.length() != right.length() || left.string() != right.string()) return false;
    TQAttributedStringDeepComparator comparator(left, right, options);
    return comparator.compare();
}

bool TQAttributedStringDeepComparator::
    deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(const AttributedString& left,
                                                                                      const AttributedString& right,
                                                                                      bool doPagesAndSections,
                                                                                      bool ignoreStyleIDs) {
    return deeplyCompare(left, right, {.doPagesAndSections = doPagesAndSections, .ignoreStyleIDs = ignoreStyleIDs});
}

// leftUnits_ points into the left string's own characters without copying them, so that string
// must stay alive and unchanged while the comparator is in use. The cast works because a QChar is
// one 16-bit unit.
TQAttributedStringDeepComparator::TQAttributedStringDeepComparator(const AttributedString& left,
                                                                   const AttributedString& right,
                                                                   const TQDeepComparisonOptions& options)
    : left_(left), right_(right), leftUnits_(reinterpret_cast<const char16_t*>(left.string().constData())),
      stringLength_(left.length()), doPagesAndSections_(options.doPagesAndSections),
      ignoreStyleIDs_(options.ignoreStyleIDs) {}

TQAttributedStringDeepComparator::TQAttributedStringDeepComparator(const AttributedString& left,
                                                                   const AttributedString& right,
                                                                   bool doPagesAndSections, bool ignoreStyleIDs)
    : TQAttributedStringDeepComparator(left, right,
                                       {.doPagesAndSections = doPagesAndSections, .ignoreStyleIDs = ignoreStyleIDs}) {}

// Walks the page ranges one after the other until the end or the first difference. It checks the
// lengths but not the characters, which deeplyCompare() has already matched before calling it.
bool TQAttributedStringDeepComparator::compare() {
    // Paragraph breaks are read from the character database.
    TQUDB_Initialize();
    isEqual_ = true;
    // The walk reads both strings up to the first one's length.
    if (right_.length() != stringLength_) return isEqual_ = false;
    std::uint64_t offset = 0;
    while (offset < stringLength_ && isEqual_) {
        const std::uint64_t next = comparePageRangeStartingAt(offset);
        // Moves on by at least one character, so the loop ends even if a step returns the offset
        // it was given.
        offset = std::max(next, offset + 1);
    }
    return isEqual_;
}

// A value absent on both sides matches; a value present on one side only is a difference.
bool TQAttributedStringDeepComparator::valuesMatch(const Object* left, const Object* right) const {
    if (left == right) return true;
    return left && right && TQObjectIsDeeplyEqual(left, right, ignoreStyleIDs_);
}

bool TQAttributedStringDeepComparator::compareKeys(const std::vector<QString>& keys, const Dictionary* left,
                                                   const Dictionary* right) const {
    for (const QString& key : keys)
        if (!valuesMatch(valueForKey(left, key), valueForKey(right, key))) return false;
    return true;
}

// Compares the attributes of one run of characters. The style variation is the exception among the
// keys: a run without one equals a run with variation 0, but differs from a run with variation 1.
bool TQAttributedStringDeepComparator::compareSpanAttributesWithAttributes(const Dictionary* left,
                                                                           const Dictionary* right) const {
    const Object* base = TQCharacterStyleVariation::characterStyleVariationWithValue(0);
    for (const QString& key : allCharacterAttributeKeys()) {
        const Object* l = valueForKey(left, key);
        const Object* r = valueForKey(right, key);
        if (key == kCharacterStyleVariationKey) {
            // No variation is the base variation; variations are shared instances.
            if ((l ? l : base) != (r ? r : base)) return false;
            continue;
        }
        if (!valuesMatch(l, r)) return false;
    }
    return true;
}

// The list level matters only inside a list and is compared by identity, not by deep equality.
bool TQAttributedStringDeepComparator::compareParagraphAttributesWithAttributesInList(const Dictionary* left,
                                                                                      const Dictionary* right,
                                                                                      bool inList) const {
    if (!compareKeys(allParagraphAttributeKeys(), left, right)) return false;
    if (inList && valueForKey(left, kListLevel) != valueForKey(right, kListLevel)) return false;
    return true;
}

bool TQAttributedStringDeepComparator::compareListAttributesWithAttributes(const Dictionary* left,
                                                                           const Dictionary* right) const {
    return compareKeys(allListAttributeKeys(true), left, right);
}

bool TQAttributedStringDeepComparator::compareSectionAttributesWithAttributes(const Dictionary* left,
                                                                              const Dictionary* right) const {
    return compareKeys(allSectionAttributeKeys(), left, right);
}

bool TQAttributedStringDeepComparator::comparePageAttributesWithAttributes(const Dictionary* left,
                                                                           const Dictionary* right) const {
    return compareKeys(allPageAttributeKeys(), left, right);
}

// Page attributes are read at the first character only and taken to hold for the range. Sections
// then follow until one reports the end of the page range. Without doPagesAndSections_ nothing
// ends a range early, so a single call covers the whole text.
std::uint64_t TQAttributedStringDeepComparator::comparePageRangeStartingAt(std::uint64_t offset) {
    if (doPagesAndSections_) {
        const auto l = left_.attributesAtIndex(offset);
        const auto r = right_.attributesAtIndex(offset);
        if (!comparePageAttributesWithAttributes(l.get(), r.get())) {
            isEqual_ = false;
            return offset;
        }
    }
    bool didEndPageRange = false;
    while (!didEndPageRange && offset < stringLength_ && isEqual_)
        offset = compareSectionStartingAtDidEndPageRange(offset, didEndPageRange);
    return offset;
}

// Compares the section attributes at the first character, then one paragraph after the other until
// a break ends the section. Returns the start of the next section, or the offset of the paragraph
// where a difference was found before its text was walked.
std::uint64_t TQAttributedStringDeepComparator::compareSectionStartingAtDidEndPageRange(std::uint64_t offset,
                                                                                        bool& didEndPageRange) {
    if (doPagesAndSections_) {
        const auto l = left_.attributesAtIndex(offset);
        const auto r = right_.attributesAtIndex(offset);
        if (!compareSectionAttributesWithAttributes(l.get(), r.get())) {
            isEqual_ = false;
            return offset;
        }
    }
    bool didEndSection = false;
    // List attributes are compared once for a run of neighbouring list paragraphs. For the
    // sequence list, list, plain, list they are compared at the first and the fourth paragraph,
    // because the plain one resets the flag.
    bool listRunCompared = false;
    while (!didEndSection && offset < stringLength_ && isEqual_) {
        const auto l = left_.attributesAtIndex(offset);
        const auto r = right_.attributesAtIndex(offset);
        const Object* leftLevel = valueForKey(l.get(), kListLevel);
        if (leftLevel != valueForKey(r.get(), kListLevel)) {
            isEqual_ = false;
            return offset;
        }
        // Only the left side is asked, since the levels have just been found identical. A
        // paragraph needs both a level and a list style to count as being in a list.
        const bool inList = leftLevel && valueForKey(l.get(), kListStyleKey);
        if (inList) {
            if (!listRunCompared && !compareListAttributesWithAttributes(l.get(), r.get())) {
                isEqual_ = false;
                return offset;
            }
            listRunCompared = true;
        } else {
            listRunCompared = false;
        }
        if (!compareParagraphAttributesWithAttributesInList(l.get(), r.get(), inList)) {
            isEqual_ = false;
            return offset;
        }
        const std::uint64_t next =
            compareParagraphStartingAtDidEndPageRangeDidEndSection(offset, didEndPageRange, didEndSection);
        // Every paragraph consumes at least its first character.
        offset = std::max(next, offset + 1);
        // The end of a page range also ends the section, so this loop stops and the caller's loop
        // sees the flag.
        if (didEndPageRange) didEndSection = true;
    }
    return offset;
}

// Compares the character attributes and inline objects of one paragraph and returns the offset
// after its paragraph break, or the end of the text when there is none. The two flags are only
// ever set here, never cleared; the callers start them as false.
std::uint64_t TQAttributedStringDeepComparator::compareParagraphStartingAtDidEndPageRangeDidEndSection(
    std::uint64_t offset, bool& didEndPageRange, bool& didEndSection) {
    while (offset < stringLength_) {
        const Range limit{offset, stringLength_ - offset};
        Range leftRun, rightRun;
        const auto l = left_.attributesAtIndexLongestEffectiveRangeInRange(offset, &leftRun, limit);
        const auto r = right_.attributesAtIndexLongestEffectiveRangeInRange(offset, &rightRun, limit);
        if (!compareSpanAttributesWithAttributes(l.get(), r.get())) {
            isEqual_ = false;
            return offset;
        }
        // The attributes are constant on both sides only up to the nearer run end. With runs
        // ending at 10 on the left and 6 on the right, this pass covers the text up to 6 and the
        // next starts there. The lower bound of offset + 1 guarantees progress for an empty run.
        const std::uint64_t end = std::max(offset + 1, std::min({leftRun.end(), rightRun.end(), stringLength_}));
        bool takeRunsAnew = false;
        for (std::uint64_t i = offset; i < end; ++i) {
            const char16_t c = leftUnits_[i];
            if (TQUDBCharacterIsParagraphBreak(c)) {
                // When pages and sections are ignored, these characters end a paragraph like any
                // other break and leave the flags alone.
                if (doPagesAndSections_) {
                    if (c == TQPageStyleBreakCharacter) {
                        didEndSection = true;
                        didEndPageRange = true;
                    } else if (c == TQSectionBreakCharacter) {
                        didEndSection = true;
                    }
                }
                return i + 1;
            }
            // A placeholder cuts the pass short: its object is compared, and the runs are looked
            // up again from the character after it. For a placeholder at 4 in a run up to 9, the
            // next pass starts at 5.
            if (inlineKeyForCharacter(c)) {
                // isEqual_ is already false at this point, so the offset returned no longer
                // matters to the loops above.
                if (!compareInlinesWithCharacterOffset(c, i)) return i;
                offset = i + 1;
                takeRunsAnew = true;
                break;
            }
        }
        if (!takeRunsAnew) offset = end;
    }
    return offset;
}

bool TQAttributedStringDeepComparator::compareInlinesWithCharacterOffset(char16_t character, std::uint64_t offset) {
    const QString* key = inlineKeyForCharacter(character);
    // The walk calls this method only for characters that have a key, so this branch serves other
    // callers; it counts as a difference.
    if (!key) {
        TQLog_imp(1,
                  QStringLiteral(
                      "TQAttributedStringDeepComparator: compareInlinesWithCharacter - why is this so special? %1"),
                  QString(QChar(character)));
        isEqual_ = false;
        return false;
    }
    // The references keep both values alive during the comparison. If neither string has an object
    // at the placeholder, the two match.
    const ObjectRef l = left_.attributeAtIndex(*key, offset);
    const ObjectRef r = right_.attributeAtIndex(*key, offset);
    if (!valuesMatch(l.get(), r.get())) isEqual_ = false;
    return isEqual_;
}

}  // namespace kavrit
