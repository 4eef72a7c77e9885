/*
 * Edits and splits attributed strings, with a trailing U+0003 treated as an end mark. Functions
 * taking a mutable reference change the string in place; the others leave it alone and answer a
 * copy, substrings or, where nothing needs changing, the receiver itself. The conditional variants
 * share one test for the mark, so applying them twice has no further effect.
 */
#include "base/TQAttributedStringAdditions.h"

#include "base/TQSpecialStrings.h"

namespace kavrit {

namespace {
constexpr char16_t kEOT = u'\u0003';

// The length test must come first, because back() may not be called on an empty string.
bool endsWithEOT(const AttributedString& s) { return s.length() > 0 && s.string().back() == QChar(kEOT); }
}  // namespace

Ref<AttributedString> attributedStringByDeletingEOT(const AttributedString& s) {
    auto copy = makeRef<AttributedString>(s);
    if (copy->length() > 0) copy->deleteCharactersInRange(Range{copy->length() - 1, 1});
    return copy;
}

std::vector<Range> rangesOfComponantsSeperatedByString(const AttributedString& s, const QString& separator) {
    std::vector<Range> ranges;
    const QString& text = s.string();
    // An empty separator would match without moving start forward, and the loop below would never
    // end.
    if (separator.isEmpty() || text.isEmpty()) return {Range{0, s.length()}};
    qsizetype start = 0;
    for (qsizetype found = text.indexOf(separator, start); found >= 0; found = text.indexOf(separator, start)) {
        ranges.push_back(Range{static_cast<std::uint64_t>(start), static_cast<std::uint64_t>(found - start)});
        // The search resumes after the whole separator, so matches never overlap: "a,b," split at
        // "," gives {0,1}, {2,1} and the empty {4,0}.
        start = found + separator.size();
    }
    ranges.push_back(Range{static_cast<std::uint64_t>(start), static_cast<std::uint64_t>(text.size() - start)});
    return ranges;
}

std::vector<Ref<const AttributedString>> componentsSeparatedByString(const Ref<const AttributedString>& s,
                                                                     const QString& separator) {
    const auto ranges = rangesOfComponantsSeperatedByString(*s, separator);
    if (ranges.size() == 1) return {s};
    std::vector<Ref<const AttributedString>> parts;
    parts.reserve(ranges.size());
    for (const Range& r : ranges) parts.emplace_back(s->attributedSubstringFromRange(r));
    return parts;
}

Ref<AttributedString> attributedStringByAppendingAttributedString(const AttributedString& s,
                                                                  const AttributedString& other) {
    auto copy = makeRef<AttributedString>(s);
    copy->appendAttributedString(other);
    return copy;
}

Ref<const AttributedString> attributedStringByAppendingEOTIfNeeded(const Ref<const AttributedString>& s) {
    // The caller may get its own object back, so the result is not necessarily a separate copy.
    if (endsWithEOT(*s)) return s;
    auto copy = makeRef<AttributedString>(*s);
    appendEOT(*copy);
    return copy;
}

void appendEOT(AttributedString& s) {
    if (s.length() == 0) {
        s.appendAttributedString(AttributedString(eotString()));
        return;
    }
    // Taking over the last character's attributes lets the mark continue the final run instead of
    // starting a bare one.
    s.appendAttributedString(AttributedString(eotString(), s.attributesAtIndex(s.length() - 1)));
}

void appendEOTIfNeeded(AttributedString& s) {
    if (!endsWithEOT(s)) appendEOT(s);
}

void deleteEOTifNeeded(AttributedString& s) {
    if (endsWithEOT(s)) s.deleteCharactersInRange(Range{s.length() - 1, 1});
}

void replaceEOTWithString(AttributedString& s, const QString& text) {
    const std::uint64_t length = s.length();
    // With length 5, a final mark gives {4,1}, which is overwritten; otherwise {5,0} is an empty
    // range at the end, which makes the replacement an insertion.
    s.replaceCharactersInRangeWithString(endsWithEOT(s) ? Range{length - 1, 1} : Range{length, 0}, text);
}

ObjectRef attributeStartingAtOffset(const AttributedString& s, const QString& key, std::uint64_t offset) {
    ObjectRef value = s.attributeAtIndex(key, offset);
    // Returning here for offset 0 also keeps offset - 1 below from wrapping around.
    if (offset == 0 || !value) return value;
    const ObjectRef before = s.attributeAtIndex(key, offset - 1);
    return TQObjectsOrNilsEqual(before, value) ? ObjectRef() : value;
}

void mapAttributesInRange(AttributedString& s, Range range, const TQAttributeMapBlock& fn) {
    std::uint64_t at = range.location;
    const std::uint64_t end = range.end();
    while (at < end) {
        Range run;
        const auto attributes = s.attributesAtIndex(at, &run);
        // A run can begin before the current position or reach past the end, so it is cut on both
        // sides. For range {2,6} over runs {0,5} and {5,5}, fn sees {2,3} and then {5,3}.
        const Range piece = IntersectionRange(run, Range{at, end - at});
        if (auto replaced = fn(*attributes, piece)) s.setAttributesRange(replaced, piece);
        at = piece.end();
    }
}

}  // namespace kavrit
