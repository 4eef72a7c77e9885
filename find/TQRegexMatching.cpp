// Matching: the search entry, the backtracking protocol of repetitions, sequences and
// alternations, captures, and the single match of every element.

#include "find/TQRegex.h"
#include "find/TQRegexMatch.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"

#include <algorithm>

namespace kavrit {

namespace {

Ref<const TQRegexMatch> leaf(std::uint64_t count) { return TQRegexMatch::matchWithCharacterCount(count); }

Ref<const TQRegexMatchList> append(const Ref<const TQRegexMatchList>& list, Ref<const TQRegexMatch> match) {
    return TQRegexMatchList::byAppending(list, std::move(match));
}

std::uint64_t countOf(const Ref<const TQRegexMatchList>& list) { return TQRegexMatchList::countOf(list.get()); }
std::uint64_t totalOf(const Ref<const TQRegexMatchList>& list) { return TQRegexMatchList::totalOf(list.get()); }

// The expression as the log names it, cut to a readable length.
QString shortDescription(const TQRegex& regex) {
    constexpr qsizetype kMaximum = 200;
    QString text = regex.description();
    if (text.size() > kMaximum) text = text.left(kMaximum) + QStringLiteral("...");
    return text;
}

}  // namespace

// ---- Match objects and the capture context

Ref<const TQRegexMatch> TQRegexMatch::matchWithCharacterCount(std::uint64_t count) {
    static const Ref<const TQRegexMatch> kEmpty = makeRef<TQRegexMatch>(0, nullptr, 0);
    static const Ref<const TQRegexMatch> kOne = makeRef<TQRegexMatch>(1, nullptr, 0);
    if (count == 0) return kEmpty;
    if (count == 1) return kOne;
    return makeRef<TQRegexMatch>(count, nullptr, 0);
}

std::vector<Ref<const TQRegexMatch>> TQRegexMatch::submatches() const {
    std::vector<Ref<const TQRegexMatch>> out;
    for (const TQRegexMatchList* node = submatches_.get(); node; node = node->previous().get())
        out.push_back(node->last());
    std::reverse(out.begin(), out.end());
    return out;
}

void TQBackreferenceContext::reset() { backreferences_.fill(NotFoundRange()); }

void TQBackreferenceContext::setGroupForIndex(const TQRegexGroup* group, std::int64_t index) {
    if (index >= 1 && index <= 9) capturingGroups_[static_cast<std::size_t>(index - 1)] = group;
}

std::int64_t TQBackreferenceContext::getIndexForGroup(const TQRegexGroup* group) const {
    for (std::size_t i = 0; i < capturingGroups_.size(); ++i)
        if (capturingGroups_[i] == group) return static_cast<std::int64_t>(i + 1);
    return -1;
}

void TQBackreferenceContext::setBackReferenceForGroup(Range range, const TQRegexGroup* group) {
    const std::int64_t index = getIndexForGroup(group);
    if (index > 0) backreferences_[static_cast<std::size_t>(index - 1)] = range;
}

Range TQBackreferenceContext::backreferenceRange(std::int64_t index) const {
    if (index < 1 || index > 9) return NotFoundRange();
    return backreferences_[static_cast<std::size_t>(index - 1)];
}

Ref<const TQRegexLiteral> TQBackreferenceContext::backreferenceForIndex(std::int64_t index) const {
    const Range range = backreferenceRange(index);
    if (range.isNotFound() || range.end() > static_cast<std::uint64_t>(string_.size())) return nullptr;
    return TQRegexLiteral::literalWithString(
        string_.mid(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length)).toString());
}

// ---- The search entry

std::optional<TQRegexRanges> TQRegex::matchInString(QStringView string, const AttributedString* attributedString,
                                                    std::uint64_t offset, Range limits, std::uint16_t matchOptions,
                                                    bool backwards, const TQRegexSearchControl& control) const {
    if (control.end) *control.end = TQRegexSearchEnd::Searched;
    TQNormalizingStringIterator iterator(string, attributedString, limits, matchOptions & kTQMatchIgnoreCase,
                                         matchOptions & kTQMatchIgnoreDiacritics);
    const Range valid = iterator.limits();
    const std::uint64_t end = valid.end();
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // inclusive
    if (!backwards) {
        if (end <= offset) return std::nullopt;
        first = std::max(offset, valid.location);
        last = end - 1;
    } else {
        if (valid.location >= offset) return std::nullopt;
        first = std::min(offset - 1, end > 0 ? end - 1 : 0);
        last = valid.location;
        if (first < last) return std::nullopt;
    }
    const std::uint64_t startCount = (backwards ? first - last : last - first) + 1;

    TQBackreferenceContext context(string);
    std::int64_t counter = 0;
    computeGroupIndexs(context, counter, true);
    const std::uint64_t budget =
        control.stepBudget ? control.stepBudget
                           : std::max(kTQRegexStepBudgetFloor, startCount > UINT64_MAX / kTQRegexStepsPerStartOffset
                                                                   ? UINT64_MAX
                                                                   : startCount * kTQRegexStepsPerStartOffset);
    TQRegexAttempt attempt(iterator, context, matchOptions, control, budget);

    std::uint64_t start = first;
    try {
        for (std::uint64_t n = 0; n < startCount; ++n, start = backwards ? start - 1 : start + 1) {
            attempt.beginStart();
            context.reset();
            const Ref<const TQRegexMatch> match = matchAtOffset(attempt, start, nullptr);
            if (!match) continue;
            const std::uint64_t matchEnd = start + match->charactersConsumed();
            if ((matchOptions & kTQMatchWholeWords) &&
                !(iterator.offsetIsOnWordBoundary(start) && iterator.offsetIsOnWordBoundary(matchEnd)))
                continue;
            TQRegexRanges ranges;
            ranges[0] = MakeRange(start, match->charactersConsumed());
            std::copy(context.backreferences().begin(), context.backreferences().end(), ranges.begin() + 1);
            return ranges;
        }
    } catch (const TQRegexSearchStop& stop) {
        if (control.end) *control.end = stop.end;
        if (stop.end == TQRegexSearchEnd::StepBudgetExhausted)
            TQLog_imp(1, QStringLiteral("Find expression \"%1\" gave up at offset %2 after %3 steps: no match"),
                      shortDescription(*this), start, attempt.steps());
    }
    return std::nullopt;
}

// ---- Repetition

Ref<const TQRegexMatch> TQRegexRepeater::matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                       const TQRegexMatch* lastMatch) const {
    attempt.step();
    const std::uint64_t minimum = minRepeats();
    const std::uint64_t maximum = maxRepeats();
    // Exactly once: the repetition's ways are its single match's ways, so the single match stands
    // for the repetition (and is what comes back as lastMatch).
    if (minimum == 1 && maximum == 1) return doSingleMatchAtOffset(attempt, offset, lastMatch);
    Ref<const TQRegexMatchList> list = lastMatch ? lastMatch->submatchList() : nullptr;
    bool extending = !lastMatch;
    // Once the minimum is reached, a repetition that consumed nothing ends the repeat: another
    // would match at the same place again.
    const auto lastConsumedNothing = [&] { return list && list->last()->charactersConsumed() == 0; };

    for (;;) {
        const std::uint64_t position = offset + totalOf(list);
        const std::uint64_t count = countOf(list);
        if (extending) {
            if (!greedy() && count >= minimum) break;
            if (maximum != 0 && count >= maximum) break;
            if (count >= minimum && (position >= attempt.limitsEnd || lastConsumedNothing())) break;
            if (Ref<const TQRegexMatch> single = doSingleMatchAtOffset(attempt, position, nullptr)) {
                list = append(list, std::move(single));
                continue;
            }
            extending = false;
            if (count >= minimum) break;
            continue;
        }
        // Backtracking: first the other ways of the last repetition.
        if (count > 0) {
            const std::uint64_t lastStart = offset + totalOf(list->previous());
            if (Ref<const TQRegexMatch> next = doSingleMatchAtOffset(attempt, lastStart, list->last().get())) {
                list = append(list->previous(), std::move(next));
                extending = true;
                continue;
            }
        }
        if (greedy()) {
            if (count == 0) return nullptr;
            list = list->previous();
            if (count - 1 < minimum) continue;
            break;
        }
        if (count >= minimum) {
            if (maximum != 0 && count >= maximum) return nullptr;
            if (position >= attempt.limitsEnd || lastConsumedNothing()) return nullptr;
            Ref<const TQRegexMatch> single = doSingleMatchAtOffset(attempt, position, nullptr);
            if (!single) return nullptr;
            list = append(list, std::move(single));
            extending = true;
            continue;
        }
        if (count == 0) return nullptr;
        list = list->previous();
    }
    if (countOf(list) < minimum) return nullptr;
    return makeRef<TQRegexMatch>(totalOf(list), std::move(list), 0);
}

// ---- Groups

Ref<const TQRegexMatch> TQRegexGroup::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                            const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (negated() && lastMatch) return nullptr;
    Ref<const TQRegexMatch> match = options_.empty() ? groupMatchAtOffset(attempt, offset, lastMatch)
                                                     : optionsMatchAtOffset(attempt, offset, lastMatch);
    if (negated()) {
        if (offset >= attempt.limitsEnd || match) return nullptr;
        std::uint64_t consumed = 0;
        if (attempt.iterator.quickIterationAtOffset(offset, &consumed) == 0) return nullptr;
        match = leaf(consumed);
    }
    if (match && capturing())
        attempt.context.setBackReferenceForGroup(MakeRange(offset, match->charactersConsumed()), this);
    return match;
}

Ref<const TQRegexMatch> TQRegexGroup::groupMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                         const TQRegexMatch* lastMatch) const {
    const std::uint64_t n = elements_.size();
    Ref<const TQRegexMatchList> list;
    // Asks the matched elements, last first, for their next way; false when none has one.
    const auto backtrack = [&] {
        while (list) {
            const Ref<const TQRegexMatchList> before = list->previous();
            const TQRegex& element = *elements_[countOf(before)];
            if (Ref<const TQRegexMatch> next =
                    element.matchAtOffset(attempt, offset + totalOf(before), list->last().get())) {
                list = append(before, std::move(next));
                return true;
            }
            list = before;
        }
        return false;
    };
    if (lastMatch) {
        list = lastMatch->submatchList();
        if (countOf(list) != n)
            TQRaise(kTQRegexError, QStringLiteral("TQRegexGroup groupMatchInString numOfMatches!=elementCount"));
        if (!backtrack()) return nullptr;
    }
    while (countOf(list) < n) {
        const TQRegex& element = *elements_[countOf(list)];
        if (Ref<const TQRegexMatch> match = element.matchAtOffset(attempt, offset + totalOf(list), nullptr)) {
            list = append(list, std::move(match));
            continue;
        }
        if (!backtrack()) return nullptr;
    }
    return makeRef<TQRegexMatch>(totalOf(list), std::move(list), 0);
}

Ref<const TQRegexMatch> TQRegexGroup::optionsMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                           const TQRegexMatch* lastMatch) const {
    const std::uint64_t first = lastMatch ? lastMatch->option() : 0;
    for (std::uint64_t i = first; i < options_.size(); ++i) {
        const TQRegexMatch* previous = nullptr;
        if (lastMatch && i == first) {
            const Ref<const TQRegexMatchList>& submatches = lastMatch->submatchList();
            if (!submatches) continue;
            previous = submatches->last().get();
        }
        if (Ref<const TQRegexMatch> match = options_[i]->matchAtOffset(attempt, offset, previous))
            return makeRef<TQRegexMatch>(match->charactersConsumed(), append(nullptr, match), i);
    }
    return nullptr;
}

// ---- Single characters

Ref<const TQRegexMatch> TQRegexAnyCharacter::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                                   const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    std::uint64_t consumed = 0;
    const std::uint32_t c = attempt.iterator.quickIterationAtOffset(offset, &consumed);
    if (c == 0 || TQUDBCharacterIsParagraphBreak(c)) return nullptr;
    return leaf(consumed);
}

Ref<const TQRegexMatch> TQRegexPropertyClass::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                                    const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    std::uint64_t consumed = 0;
    const std::uint32_t c = attempt.iterator.quickIterationAtOffset(offset, &consumed);
    if (c == 0) return nullptr;
    bool hit = false;
    switch (kind()) {
    case Kind::Letter: hit = TQUDBIsLetter(c); break;
    case Kind::Digit: hit = TQUDBIsDigit(c); break;
    case Kind::Whitespace: hit = TQUDBIsWhitespace(c); break;
    case Kind::Alphanumeric: hit = TQUDBIsAlphanumeric(c); break;
    }
    return hit != negated() ? leaf(consumed) : nullptr;
}

Ref<const TQRegexMatch> TQRegexSpecialCharacter::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                                       const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    std::uint64_t consumed = 0;
    const std::uint32_t c = attempt.iterator.quickIterationAtOffset(offset, &consumed);
    if (c == 0) return nullptr;
    return (c == character_) != negated() ? leaf(consumed) : nullptr;
}

Ref<const TQRegexMatch> TQRegexCharacterRange::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                                     const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    std::uint64_t consumed = 0;
    const std::uint32_t c = attempt.iterator.quickIterationAtOffset(offset, &consumed);
    if (c == 0) return nullptr;
    return (c >= rangeStart_ && c <= rangeEnd_) != negated() ? leaf(consumed) : nullptr;
}

Ref<const TQRegexMatch> TQRegexCharacterSet::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                                   const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    TQNormalizingStringIterator& iterator = attempt.iterator;
    std::uint64_t memberLength = 0;
    bool member = false;
    if (!(attempt.matchOptions & kTQMatchIgnoreCase)) {
        const std::uint32_t c = iterator.quickIterationAtOffset(offset, &memberLength);
        member = c != 0 && std::find(members_.begin(), members_.end(), c) != members_.end();
    } else {
        for (std::size_t i = 0; i < members_.size() && !member; ++i) {
            const std::vector<std::uint32_t> folded = getCaseFoldedMemberString(i);
            iterator.startIteratingAtOffset(offset);
            bool equal = true;
            for (const std::uint32_t* p = folded.data(); *p && equal; ++p) equal = iterator.nextUnilong() == *p;
            if (!equal) continue;
            bool endOfExpansion = false;
            const std::uint64_t end = iterator.finishIterating(&endOfExpansion);
            if (!endOfExpansion) continue;
            member = true;
            memberLength = end - offset;
        }
    }
    if (!negated()) return member ? leaf(memberLength) : nullptr;
    if (member) return nullptr;
    std::uint64_t consumed = 0;
    if (iterator.quickIterationAtOffset(offset, &consumed) == 0) return nullptr;
    return leaf(consumed);
}

Ref<const TQRegexMatch> TQRegexBookmark::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                               const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch || offset >= attempt.limitsEnd) return nullptr;
    const bool bookmark = attempt.iterator.matchBookmarkAtOffset(offset);
    if (!negated()) return bookmark ? leaf(1) : nullptr;
    if (bookmark) return nullptr;
    std::uint64_t consumed = 0;
    if (attempt.iterator.quickIterationAtOffset(offset, &consumed) == 0) return nullptr;
    return leaf(consumed);
}

Ref<const TQRegexMatch> TQRegexVariableLengthInlineClass::doSingleMatchAtOffset(TQRegexAttempt& attempt,
                                                                                std::uint64_t offset,
                                                                                const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch || offset >= attempt.limitsEnd) return nullptr;
    const std::uint64_t length =
        attempt.iterator.matchVariableLengthInlineOfTypeAtOffset(variableLengthInlineType(), offset);
    if (!negated()) return length > 0 ? leaf(length) : nullptr;
    if (length > 0) return nullptr;
    std::uint64_t consumed = 0;
    if (attempt.iterator.quickIterationAtOffset(offset, &consumed) == 0) return nullptr;
    return leaf(consumed);
}

// ---- Literals and backreferences

namespace {

// Compares the expected code points with the searched text from the offset, each comparison a
// step; the match ends at the end of a source character's expansion (with stripping, after the
// marks that follow).
Ref<const TQRegexMatch> matchCodePoints(TQRegexAttempt& attempt, std::uint64_t offset,
                                        const std::vector<std::uint32_t>& expected) {
    TQNormalizingStringIterator& iterator = attempt.iterator;
    iterator.startIteratingAtOffset(offset);
    for (const std::uint32_t c : expected) {
        attempt.step();
        if (iterator.nextUnilong() != c) return nullptr;
    }
    bool endOfExpansion = false;
    const std::uint64_t end = iterator.finishIterating(&endOfExpansion);
    if (!endOfExpansion) return nullptr;
    return leaf(end - offset);
}

}  // namespace

Ref<const TQRegexMatch> TQRegexLiteral::matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                      const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    return matchCodePoints(attempt, offset, normalizedForMatchOptions(attempt.matchOptions));
}

Ref<const TQRegexMatch> TQRegexBackreference::matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                            const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    const Range captured = attempt.context.backreferenceRange(backreferenceIndex_);
    TQNormalizingStringIterator& iterator = attempt.iterator;
    if (captured.isNotFound() || captured.end() > static_cast<std::uint64_t>(iterator.string().size())) return nullptr;
    // The captured text read as a literal of it would be, against the text at the offset.
    TQNormalizingStringIterator source(iterator.string(), nullptr, captured, iterator.foldCase(),
                                       iterator.stripMarks());
    source.startIteratingAtOffset(captured.location);
    iterator.startIteratingAtOffset(offset);
    while (const std::uint32_t c = source.nextUnilong()) {
        attempt.step();
        if (iterator.nextUnilong() != c) return nullptr;
    }
    bool endOfExpansion = false;
    const std::uint64_t end = iterator.finishIterating(&endOfExpansion);
    if (!endOfExpansion) return nullptr;
    return leaf(end - offset);
}

// ---- Zero-width elements

Ref<const TQRegexMatch> TQRegexFieldless::matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                        const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    const TQNormalizingStringIterator& iterator = attempt.iterator;
    bool hit = false;
    switch (kind_) {
    case Kind::Or:
    case Kind::Anything:
    case Kind::FoundExpression: hit = false; break;
    case Kind::WordBoundary: hit = iterator.offsetIsOnWordBoundary(offset); break;
    case Kind::NegatedWordBoundary: hit = !iterator.offsetIsOnWordBoundary(offset); break;
    case Kind::ParagraphBoundary: hit = iterator.offsetIsOnParagraphBoundary(offset); break;
    case Kind::NegatedParagraphBoundary: hit = !iterator.offsetIsOnParagraphBoundary(offset); break;
    case Kind::TextStart: hit = offset == 0; break;
    case Kind::TextEnd: hit = iterator.offsetIsOnTextEnd(offset); break;
    }
    return hit ? leaf(0) : nullptr;
}

}  // namespace kavrit
