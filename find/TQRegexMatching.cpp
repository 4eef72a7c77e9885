// Matching: the search entry, the backtracking protocol of repetitions, sequences and
// alternations, captures, and the single match of every element.

#include "find/TQNormalizingStringIterator.h"
#include "find/TQRegex.h"
#include "find/TQRegexMatch.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/ScopeGuard.h"

#include <QChar>

#include <algorithm>
#include <optional>
#include <vector>

namespace kavrit {

namespace {

// A leaf has no submatches. Counts 0 and 1 share one object each, so the single-character elements
// do not allocate for a character one unit long.
Ref<const TQRegexMatch> leaf(std::uint64_t count) { return TQRegexMatch::matchWithCharacterCount(count); }

Ref<const TQRegexMatchList> append(const Ref<const TQRegexMatchList>& list, Ref<const TQRegexMatch> match) {
    return TQRegexMatchList::byAppending(list, std::move(match));
}

std::uint64_t countOf(const Ref<const TQRegexMatchList>& list) { return TQRegexMatchList::countOf(list.get()); }
std::uint64_t totalOf(const Ref<const TQRegexMatchList>& list) { return TQRegexMatchList::totalOf(list.get()); }

// The expression as the log names it, cut to a readable length.
QString shortDescription(const TQRegex& regex) {
    // The cut leaves at most 203 characters: 200 of the expression and the three dots.
    constexpr qsizetype kMaximum = 200;
    QString text = regex.description();
    if (text.size() > kMaximum) text = text.left(kMaximum) + QStringLiteral("...");
    return text;
}

}  // namespace

// ---- Match objects and the capture context

Ref<const TQRegexMatch> TQRegexMatch::matchWithCharacterCount(std::uint64_t count) {
    // Sharing these two objects between searches works because a match cannot change after
    // construction. Larger counts get an object of their own.
    static const Ref<const TQRegexMatch> kEmpty = makeRef<TQRegexMatch>(0, nullptr, 0);
    static const Ref<const TQRegexMatch> kOne = makeRef<TQRegexMatch>(1, nullptr, 0);
    if (count == 0) return kEmpty;
    if (count == 1) return kOne;
    return makeRef<TQRegexMatch>(count, nullptr, 0);
}

// The list can be walked from its last node only, so the nodes are collected backwards and then
// reversed. The cost grows with the number of submatches; the matcher itself works on the list and
// avoids this copy.
std::vector<Ref<const TQRegexMatch>> TQRegexMatch::submatches() const {
    std::vector<Ref<const TQRegexMatch>> out;
    for (const TQRegexMatchList* node = submatches_.get(); node; node = node->previous().get())
        out.push_back(node->last());
    std::reverse(out.begin(), out.end());
    return out;
}

// Clears the ranges and keeps the registered groups. That lets a search register its groups once
// and still begin at each start offset without captures from the offset before.
void TQBackreferenceContext::reset() { backreferences_.fill(NotFoundRange()); }

void TQBackreferenceContext::setGroupForIndex(const TQRegexGroup* group, std::int64_t index) {
    if (index >= 1 && index <= 9) capturingGroups_[static_cast<std::size_t>(index - 1)] = group;
}

// Groups are compared by address. If one group were registered under two numbers, the lower number
// would be the answer.
std::int64_t TQBackreferenceContext::getIndexForGroup(const TQRegexGroup* group) const {
    for (std::size_t i = 0; i < capturingGroups_.size(); ++i)
        if (capturingGroups_[i] == group) return static_cast<std::int64_t>(i + 1);
    return -1;
}

// A later match of the same group replaces the earlier range, so a repeated group ends with its
// last repetition: a group of one character repeated over "ab" from offset 0 first stores {0, 1},
// then {1, 1}.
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
    // The end is checked against the string as well, since mid() would otherwise cut the text
    // short and give a literal of something that was not captured.
    if (range.isNotFound() || range.end() > static_cast<std::uint64_t>(string_.size())) return nullptr;
    return TQRegexLiteral::literalWithString(
        string_.mid(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length)));
}

// ---- The search entry

namespace {

// The root's one literal when the root is a plain group of it alone (once, not negated, without
// alternatives): such a search reads the text once instead of comparing the literal at every start.
const TQRegexLiteral* soleLiteral(const TQRegex& root) {
    // The casts below rest on isGroup() and isLiteral(), so these tests have to come first. A
    // repeat count other than exactly one, an alternative or a second element sends the search the
    // general way.
    if (!root.isGroup()) return nullptr;
    const auto& group = static_cast<const TQRegexGroup&>(root);
    if (group.negated() || group.minRepeats() != 1 || group.maxRepeats() != 1 || !group.options().empty() ||
        group.elements().size() != 1 || !group.elements().front()->isLiteral())
        return nullptr;
    return static_cast<const TQRegexLiteral*>(group.elements().front().get());
}

// Where a literal's code points occur in the text read from an offset, in one pass of the
// Knuth-Morris-Pratt automaton over the characters' expansions, with a step for each code point
// read. An occurrence counts when it begins an expansion and ends one, as the literal's match
// requires. Its starts are the offset of the character that begins it and those of the
// characters without expansion (stripped marks) right before it; its end lies after the marks
// that follow it when marks are stripped.
class LiteralScan {
public:
    // All offsets from firstStart to lastStart begin the same occurrence. With marks stripped,
    // take a letter at 0, a mark at 1 and "b" at 2: the literal "b" gives firstStart 1, lastStart
    // 2 and end 3, because a match begun at the mark skips it.
    struct Occurrence {
        std::uint64_t firstStart;
        std::uint64_t lastStart;
        std::uint64_t end;
    };

    // The literal must not be empty, as its length is the ring's modulus and its first code point
    // is read without a check. It is held by reference and has to outlive the scan. The scan has
    // an iterator of its own, with the folding and stripping of the attempt's, so the two
    // positions stay independent.
    LiteralScan(TQRegexAttempt& attempt, const std::vector<std::uint32_t>& literal, std::uint64_t from)
        : attempt_(attempt), literal_(literal), fallback_(literal.size(), 0), ring_(literal.size()),
          iterator_(attempt.iterator.string(), nullptr, attempt.limits, attempt.iterator.foldCase(),
                    attempt.iterator.stripMarks()),
          runStart_(from) {
        // Builds the failure table: fallback_[i] is the length of the longest proper prefix of the
        // literal that also ends at i. For "abab" it is 0, 0, 1, 2, so after "abab" the scan goes
        // on with "ab" already matched and finds overlapping occurrences without reading text
        // again.
        for (std::size_t i = 1, k = 0; i < literal_.size(); ++i) {
            while (k > 0 && literal_[i] != literal_[k]) k = fallback_[k - 1];
            if (literal_[i] == literal_[k]) ++k;
            fallback_[i] = k;
        }
        iterator_.startIteratingAtOffset(from);
    }

    // The next occurrence; nothing once none can start at or before lastStart.
    std::optional<Occurrence> next(std::uint64_t lastStart) {
        for (;;) {
            // Goes through the code points of the character read last. The state lives in members,
            // so a call that returned an occurrence is resumed by the next one where it stopped.
            while (item_ < count_) {
                attempt_.step();
                const std::uint32_t c = items_[item_];
                while (matched_ > 0 && c != literal_[matched_]) matched_ = fallback_[matched_ - 1];
                if (c == literal_[matched_]) ++matched_;
                // Recorded whether or not the code point matched, so that the ring holds the
                // origin of the last literal-length code points and the start of a match can be
                // looked up once its end is known.
                ring_[read_ % ring_.size()] = {runStart_, characterStart_, item_ == 0};
                ++read_;
                const bool endsExpansion = ++item_ == count_;
                if (matched_ < literal_.size()) continue;
                // The ring is as long as the literal, so this is its oldest entry, the one the
                // next code point overwrites. For a literal of 3 with read_ at 7, the match began
                // with code point 4, in slot 1.
                const Position& first = ring_[(read_ - literal_.size()) % ring_.size()];
                // Falling back before the test keeps matched_ below the literal's length, which
                // the comparison with literal_[matched_] depends on, and lets the scan go on
                // whether or not this occurrence counts.
                matched_ = fallback_[matched_ - 1];
                // An occurrence inside an expansion is refused. If one character expands to "s"
                // "s", the literal "s" fits neither half: the first does not end the expansion and
                // the second does not begin it. The literal "ss" fits.
                if (first.beginsExpansion && endsExpansion)
                    return Occurrence{first.runStart, first.characterStart, endAfterMarks()};
            }
            // After a character without expansion count_ is 0 and the run's start stays, so
            // several stripped marks in a row form one run. After any other character a new run
            // begins right behind it.
            if (count_ > 0) runStart_ = iterator_.characterOffset();
            // The earliest start a later occurrence can have.
            const std::uint64_t earliest = matched_ > 0 ? ring_[(read_ - matched_) % ring_.size()].runStart : runStart_;
            // A partial match may have begun before the current character, so its own start
            // decides. Comparing the current offset instead would drop an occurrence that starts
            // at or before lastStart and ends after it.
            if (earliest > lastStart) return std::nullopt;
            // The budget for one start is renewed with each character read; otherwise a long text
            // without the literal would use it up. The budget of the whole search still counts
            // these steps.
            attempt_.beginStart();
            characterStart_ = iterator_.characterOffset();
            item_ = 0;
            if (!iterator_.nextCharacterExpansion(items_, count_)) return std::nullopt;
        }
    }

private:
    // Where one code point came from: the run of characters without expansion before its
    // character, the character itself, and whether the code point is the first of the expansion.
    struct Position {
        std::uint64_t runStart = 0;
        std::uint64_t characterStart = 0;
        bool beginsExpansion = false;
    };

    // Extends the end over the marks that follow, as the literal's own match does. With "e", a
    // combining accent and "x" from offset 0, the literal "e" ends at 2 when marks are stripped
    // and at 1 when they are not. A mark that would reach past the limits is left out.
    std::uint64_t endAfterMarks() const {
        std::uint64_t end = iterator_.characterOffset();
        if (!iterator_.stripMarks()) return end;
        while (end < attempt_.limitsEnd) {
            std::uint64_t length = 1;
            const std::uint32_t c = iterator_.quickCharacterAtOffset(end, &length);
            if (end + length > attempt_.limitsEnd || !TQUDB_ISNonSpacingMark(c)) break;
            end += length;
        }
        return end;
    }

    TQRegexAttempt& attempt_;
    const std::vector<std::uint32_t>& literal_;
    std::vector<std::size_t> fallback_;
    std::vector<Position> ring_;
    TQNormalizingStringIterator iterator_;
    // Where the run of characters without expansion before the next character began.
    std::uint64_t runStart_;
    std::uint64_t characterStart_ = 0;
    const std::uint32_t* items_ = nullptr;
    std::size_t count_ = 0;
    std::size_t item_ = 0;
    // How many code points of the literal are matched at present; below the literal's length
    // whenever a code point is about to be compared.
    std::size_t matched_ = 0;
    // Code points read since the scan began. It keeps growing, and its remainder by the ring's
    // size is the slot to write next.
    std::uint64_t read_ = 0;
};

// Without the whole-words option the offsets are not looked at. With it, both the start and the
// end must lie on a word boundary.
bool wordsAllow(const TQNormalizingStringIterator& iterator, std::uint16_t matchOptions, std::uint64_t start,
                std::uint64_t end) {
    return !(matchOptions & kTQMatchWholeWords) ||
           (iterator.offsetIsOnWordBoundary(start) && iterator.offsetIsOnWordBoundary(end));
}

// The first start from `first` to `last` where the literal matches as the options accept.
std::optional<std::uint64_t> firstLiteralStart(TQRegexAttempt& attempt, const std::vector<std::uint32_t>& literal,
                                               std::uint64_t first, std::uint64_t last) {
    // Occurrences come in text order and the starts within one are tried upwards, so the first
    // accepted start is the lowest. An occurrence refused by the word test does not end the
    // search; the scan goes on to the next. Both ends are clamped because a run of marks can reach
    // beyond the wanted starts.
    LiteralScan scan(attempt, literal, first);
    while (const std::optional<LiteralScan::Occurrence> found = scan.next(last))
        for (std::uint64_t at = std::max(found->firstStart, first); at <= std::min(found->lastStart, last); ++at)
            if (!attempt.iterator.offsetBetweenSurrogates(at) &&
                wordsAllow(attempt.iterator, attempt.matchOptions, at, found->end))
                return at;
    return std::nullopt;
}

// Backwards: the last start from `first` down to `last`, found by scans forward over windows that
// double as they go back from `first`.
std::optional<std::uint64_t> lastLiteralStart(TQRegexAttempt& attempt, const std::vector<std::uint32_t>& literal,
                                              std::uint64_t first, std::uint64_t last) {
    // The windows do not overlap, and they limit starts only: an occurrence that begins in a
    // window may end beyond it. From first 10000 to last 0 the first window is 5904 to 10000 and
    // the second, up to 8192 wide, is 0 to 5903. A match near the beginning of a backward search
    // is thus found without reading the text from its start.
    std::uint64_t high = first;
    std::uint64_t width = 4096;
    for (;;) {
        const std::uint64_t low = high - last > width ? high - width : last;
        std::optional<std::uint64_t> best;
        LiteralScan scan(attempt, literal, low);
        // The scan runs forward, so an accepted start of a later occurrence replaces the one
        // before, and the last one is left when the window is done.
        while (const std::optional<LiteralScan::Occurrence> found = scan.next(high)) {
            const std::uint64_t lowest = std::max(found->firstStart, low);
            // Counts down with the test before the decrement, so that a lowest start of 0 is
            // visited without the unsigned offset wrapping. From 2 down to 0 it visits 2, 1 and 0.
            for (std::uint64_t at = std::min(found->lastStart, high) + 1; at-- > lowest;)
                if (!attempt.iterator.offsetBetweenSurrogates(at) &&
                    wordsAllow(attempt.iterator, attempt.matchOptions, at, found->end)) {
                    best = at;
                    break;
                }
        }
        if (best || low == last) return best;
        // Reached only while low is above last, so low is at least 1 and the subtraction cannot
        // wrap.
        high = low - 1;
        // The cap keeps the doubling from overflowing 64 bits.
        if (width < (std::uint64_t(1) << 62)) width *= 2;
    }
}

}  // namespace

// Tries start offsets one after another, upwards or downwards, and returns the first match the
// options accept: range 0 is the whole match, 1 to 9 the groups. Forwards the offset is the first
// start; backwards it is exclusive. With limits 0 to 10 and offset 3, a forward search tries 3 to
// 9 and a backward one 2 to 0. The end of the limits is no start, so empty limits give nothing.
std::optional<TQRegexRanges> TQRegex::matchInString(SplitTextView string, const AttributedString* attributedString,
                                                    std::uint64_t offset, Range limits, std::uint16_t matchOptions,
                                                    bool backwards, const TQRegexSearchControl& control) const {
    // Set before the early returns, so that a search with no start to try also reports a regular
    // end. The handler at the bottom replaces it when the search is stopped.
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
        // An end of 0 is handled apart because end - 1 would wrap. Empty limits such as {5, 0}
        // give a first of at most 4, below last, and are refused just after.
        first = std::min(offset - 1, end > 0 ? end - 1 : 0);
        last = valid.location;
        if (first < last) return std::nullopt;
    }
    const std::uint64_t startCount = (backwards ? first - last : last - first) + 1;

    TQBackreferenceContext context(string);
    std::int64_t counter = 0;
    // The groups have to be registered before matching begins: a capture of a group the context
    // does not know is dropped, and a backreference to it would find nothing.
    computeGroupIndexs(context, counter, true);
    // A budget from the caller is taken as it is. Otherwise it grows with the number of starts,
    // between a floor and a ceiling; the division beforehand detects a product that would overflow
    // and puts the largest value in its place, which the clamp then lowers to the ceiling.
    const std::uint64_t budget = control.stepBudget ? control.stepBudget
                                                    : std::clamp(startCount > UINT64_MAX / kTQRegexStepsPerStartOffset
                                                                     ? UINT64_MAX
                                                                     : startCount * kTQRegexStepsPerStartOffset,
                                                                 kTQRegexStepBudgetFloor, kTQRegexMostSearchSteps);
    TQRegexAttempt attempt(iterator, context, matchOptions, control, budget);
    // Runs on each way out from here on, whether a match, no match or an exception, and so reports
    // the steps of a stopped search too.
    ScopeExit countSteps([&] {
        if (control.steps) *control.steps = attempt.steps();
    });

    // Declared outside the try block so that the handler can log the offset at which the search
    // gave up.
    std::uint64_t start = first;
    // The match at one start, when the options accept it.
    const auto matchAt = [&](std::uint64_t at) -> std::optional<TQRegexRanges> {
        start = at;
        // The step budget for one start and the captures both begin anew here. Without the reset,
        // a group captured during a failed attempt would show up in the ranges of a later match.
        attempt.beginStart();
        context.reset();
        const Ref<const TQRegexMatch> match = matchAtOffset(attempt, at, nullptr);
        if (!match) return std::nullopt;
        if (!wordsAllow(iterator, matchOptions, at, at + match->charactersConsumed())) return std::nullopt;
        TQRegexRanges ranges;
        ranges[0] = MakeRange(at, match->charactersConsumed());
        std::copy(context.backreferences().begin(), context.backreferences().end(), ranges.begin() + 1);
        return ranges;
    };
    // step() ends a search by throwing through all the nested element calls, and this block turns
    // that into "no match". Other exceptions, such as the one groupMatchAtOffset raises, pass on
    // to the caller.
    try {
        const TQRegexLiteral* literal = soleLiteral(*this);
        const std::vector<std::uint32_t>* codes = literal ? &literal->normalizedForMatchOptions(matchOptions) : nullptr;
        // A literal that starts with a low surrogate could start inside a pair, which the scan
        // never does; such literals take the general way.
        if (codes && !codes->empty() && !QChar::isLowSurrogate(codes->front())) {
            const std::optional<std::uint64_t> at = backwards ? lastLiteralStart(attempt, *codes, first, last)
                                                              : firstLiteralStart(attempt, *codes, first, last);
            if (!at) return std::nullopt;
            // The scan gives only a start. The ordinary matcher then runs there and supplies the
            // length and the captures, so both ways produce their ranges in the same place.
            if (auto ranges = matchAt(*at)) return ranges;
            TQLog_imp(1, QStringLiteral("Find expression \"%1\": the literal found at %2 did not match there"),
                      shortDescription(*this), *at);
        }
        for (std::uint64_t n = 0; n < startCount; ++n, start = backwards ? start - 1 : start + 1)
            if (auto ranges = matchAt(start)) return ranges;
    } catch (const TQRegexSearchStop& stop) {
        if (control.end) *control.end = stop.end;
        // An abort is the caller's own wish and is not logged; a spent budget is, since the text
        // may still hold a match.
        if (stop.end == TQRegexSearchEnd::StepBudgetExhausted)
            TQLog_imp(1, QStringLiteral("Find expression \"%1\" gave up at offset %2 after %3 steps: no match"),
                      shortDescription(*this), start, attempt.steps());
    }
    return std::nullopt;
}

// ---- Repetition

Ref<const TQRegexMatch> TQRegexRepeater::matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                       const TQRegexMatch* lastMatch) const {
    // With lastMatch null this gives the first way to repeat from the offset, otherwise the way
    // after lastMatch. The list holds one submatch for each repetition. The loop has two modes:
    // extending adds a repetition, and backtracking changes or gives back the last one. Greedy
    // repeats offer many repetitions before few, lazy ones few before many.
    attempt.step();
    const std::uint64_t minimum = minRepeats();
    const std::uint64_t maximum = maxRepeats();
    // Exactly once: the repetition's ways are its single match's ways, so the single match stands
    // for the repetition (and is what comes back as lastMatch).
    if (minimum == 1 && maximum == 1) return doSingleMatchAtOffset(attempt, offset, lastMatch);
    // Refuses early when too little text is left: five repetitions of at least one character each
    // cannot fit into three. The min() keeps the subtraction from wrapping for an offset past the
    // limits.
    if (!lastMatch && minimum > 1 && repetitionTakesACharacter() &&
        attempt.limitsEnd - std::min(offset, attempt.limitsEnd) < minimum)
        return nullptr;
    // The list of lastMatch is null when it stood for zero repetitions, so a null list does not
    // mean a first call; extending tells the two apart.
    Ref<const TQRegexMatchList> list = lastMatch ? lastMatch->submatchList() : nullptr;
    bool extending = !lastMatch;
    // Once the minimum is reached, a repetition that consumed nothing ends the repeat: another
    // would match at the same place again.
    const auto lastConsumedNothing = [&] { return list && list->last()->charactersConsumed() == 0; };

    for (;;) {
        const std::uint64_t position = offset + totalOf(list);
        const std::uint64_t count = countOf(list);
        if (extending) {
            // A lazy repeat stops at the minimum. More repetitions are added one at a time, when
            // the match is handed back.
            if (!greedy() && count >= minimum) break;
            // A maximum of 0 means no upper limit.
            if (maximum != 0 && count >= maximum) break;
            // Applies from the minimum on. Below it a repetition is still tried at the end of the
            // limits, since an element without width can match there.
            if (count >= minimum && (position >= attempt.limitsEnd || lastConsumedNothing())) break;
            if (Ref<const TQRegexMatch> single = doSingleMatchAtOffset(attempt, position, nullptr)) {
                list = append(list, std::move(single));
                continue;
            }
            // No further repetition fits here. With enough of them the list is the result; with
            // too few, the next round looks for another way of the repetitions already made.
            extending = false;
            if (count >= minimum) break;
            continue;
        }
        // Backtracking: first the other ways of the last repetition.
        if (count > 0) {
            // The last repetition is asked again at the place where it began, which is the total
            // of the repetitions before it.
            const std::uint64_t lastStart = offset + totalOf(list->previous());
            if (Ref<const TQRegexMatch> next = doSingleMatchAtOffset(attempt, lastStart, list->last().get())) {
                list = append(list->previous(), std::move(next));
                // The last repetition now has another length, so whatever follows it is matched
                // afresh from the new position.
                extending = true;
                continue;
            }
        }
        if (greedy()) {
            if (count == 0) return nullptr;
            // The last repetition has no other way and is given back. If enough remain, the
            // shorter list is the next way as it stands. A greedy, unlimited "a" from 0 over "aaa"
            // thus gives 3, 2, 1 and 0 characters, then null.
            list = list->previous();
            if (count - 1 < minimum) continue;
            break;
        }
        if (count >= minimum) {
            if (maximum != 0 && count >= maximum) return nullptr;
            if (position >= attempt.limitsEnd || lastConsumedNothing()) return nullptr;
            // The next way of a lazy repeat is one repetition more. A lazy, unlimited "a" from 0
            // over "aaa" gives 0, 1, 2 and 3 characters, then null.
            Ref<const TQRegexMatch> single = doSingleMatchAtOffset(attempt, position, nullptr);
            if (!single) return nullptr;
            list = append(list, std::move(single));
            extending = true;
            continue;
        }
        if (count == 0) return nullptr;
        // Below the minimum a lazy repeat gives back its last repetition, so that the one before
        // it is asked for another way.
        list = list->previous();
    }
    // The exit at the maximum is the one that does not look at the minimum, so this refuses a
    // repeat whose maximum is set below its minimum.
    if (countOf(list) < minimum) return nullptr;
    return makeRef<TQRegexMatch>(totalOf(list), std::move(list), 0);
}

// ---- Groups

Ref<const TQRegexMatch> TQRegexGroup::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                            const TQRegexMatch* lastMatch) const {
    attempt.step();
    // A negated group has a single way at an offset: one character, or nothing.
    if (negated() && lastMatch) return nullptr;
    Ref<const TQRegexMatch> match = options_.empty() ? groupMatchAtOffset(attempt, offset, lastMatch)
                                                     : optionsMatchAtOffset(attempt, offset, lastMatch);
    if (negated()) {
        // Here match is still the result of the group's content. The negated group matches where
        // the content does not, and then takes one character as the iterator reads it, which may
        // be longer than one unit.
        if (offset >= attempt.limitsEnd || match) return nullptr;
        std::uint64_t consumed = 0;
        if (attempt.iterator.quickIterationAtOffset(offset, &consumed) == 0) return nullptr;
        match = leaf(consumed);
    }
    // Stored on success, including when backtracking finds another way, so the range follows the
    // way now in use. This happens before the elements after the group are matched, and a
    // backreference among them sees it.
    if (match && capturing())
        attempt.context.setBackReferenceForGroup(MakeRange(offset, match->charactersConsumed()), this);
    return match;
}

// Matches the elements in order, each from where the one before ended. The length of the list is
// the index of the next element. For a greedy repeated "a" followed by "ab" on "aab", the repeat
// first takes 2 and "ab" fails at 2; the repeat then gives 1, "ab" matches at 1, and the total is
// 3.
Ref<const TQRegexMatch> TQRegexGroup::groupMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                         const TQRegexMatch* lastMatch) const {
    const std::uint64_t n = elements_.size();
    Ref<const TQRegexMatchList> list;
    // Asks the matched elements, last first, for their next way; false when none has one.
    const auto backtrack = [&] {
        while (list) {
            // A reference of its own, because list is replaced below while these nodes are still
            // needed.
            const Ref<const TQRegexMatchList> before = list->previous();
            const TQRegex& element = *elements_[countOf(before)];
            if (Ref<const TQRegexMatch> next =
                    element.matchAtOffset(attempt, offset + totalOf(before), list->last().get())) {
                list = append(before, std::move(next));
                return true;
            }
            // This element has no further way, so it is dropped and the element before it is
            // asked.
            list = before;
        }
        return false;
    };
    if (lastMatch) {
        list = lastMatch->submatchList();
        // The match handed back must come from this sequence, with one submatch for each element;
        // otherwise the element indexes and offsets taken from the list would be wrong.
        if (countOf(list) != n)
            TQRaise(kTQRegexError, QStringLiteral("TQRegexGroup groupMatchInString numOfMatches!=elementCount"));
        // After this step the elements behind the changed one are gone from the list, and the loop
        // below matches them again from their first way.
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

// Alternatives are tried in their order, and the index of the one that matched is kept as the
// option. When the match is handed back, that alternative first gives its other ways, and then the
// later ones start from scratch. For "ab" or "a" on "ab", the first way takes 2 characters and the
// second takes 1.
Ref<const TQRegexMatch> TQRegexGroup::optionsMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                           const TQRegexMatch* lastMatch) const {
    const std::uint64_t first = lastMatch ? lastMatch->option() : 0;
    for (std::uint64_t i = first; i < options_.size(); ++i) {
        const TQRegexMatch* previous = nullptr;
        if (lastMatch && i == first) {
            const Ref<const TQRegexMatchList>& submatches = lastMatch->submatchList();
            if (!submatches) continue;
            // The wrapped match of the alternative itself is handed on, since the alternative
            // knows nothing of the outer match made here.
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
    // A single character matches in one way only, so a request for another way ends here; the
    // other single-character elements do the same.
    if (lastMatch) return nullptr;
    std::uint64_t consumed = 0;
    const std::uint32_t c = attempt.iterator.quickIterationAtOffset(offset, &consumed);
    // Paragraph breaks are excluded, so a repeated any-character element stays within its
    // paragraph. A code point of 0 counts as no character.
    if (c == 0 || TQUDBCharacterIsParagraphBreak(c)) return nullptr;
    return leaf(consumed);
}

Ref<const TQRegexMatch> TQRegexPropertyClass::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                                    const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    std::uint64_t consumed = 0;
    const std::uint32_t c = attempt.iterator.quickIterationAtOffset(offset, &consumed);
    // This test has to come before the negation; otherwise a negated class would match where there
    // is no character to read.
    if (c == 0) return nullptr;
    bool hit = false;
    switch (kind()) {
    case Kind::Letter: hit = TQUDBIsLetter(c); break;
    case Kind::Digit: hit = TQUDBIsDigit(c); break;
    case Kind::Whitespace: hit = TQUDBIsWhitespace(c); break;
    case Kind::Alphanumeric: hit = TQUDBIsAlphanumeric(c); break;
    }
    // Comparing with negated() flips the answer for a negated class. Both forms take the one
    // character read.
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
    // Both ends belong to the range. If the start lies above the end nothing is inside, and the
    // negated form takes any character.
    return (c >= rangeStart_ && c <= rangeEnd_) != negated() ? leaf(consumed) : nullptr;
}

Ref<const TQRegexMatch> TQRegexCharacterSet::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                                   const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    TQNormalizingStringIterator& iterator = attempt.iterator;
    std::uint64_t memberLength = 0;
    bool member = false;
    // With case respected, one code point is read and looked up. With case ignored a member may
    // fold to several code points, so each is compared in turn with the folded text, and the first
    // that fits decides the length.
    if (!(attempt.matchOptions & kTQMatchIgnoreCase)) {
        const std::uint32_t c = iterator.quickIterationAtOffset(offset, &memberLength);
        member = c != 0 && std::find(members_.begin(), members_.end(), c) != members_.end();
    } else {
        for (std::size_t i = 0; i < members_.size() && !member; ++i) {
            const std::vector<std::uint32_t> folded = getCaseFoldedMemberString(i);
            iterator.startIteratingAtOffset(offset);
            bool equal = true;
            // Runs until a 0, so the folded member has to end with one. Each member begins again
            // at the offset, because the comparison before it moved the iterator.
            for (const std::uint32_t* p = folded.data(); *p && equal; ++p) equal = iterator.nextUnilong() == *p;
            if (!equal) continue;
            bool endOfExpansion = false;
            const std::uint64_t end = iterator.finishIterating(&endOfExpansion);
            // A member that covers only part of a character's expansion does not count: if the
            // text's character expands to "s" "s", the member "s" is no match.
            if (!endOfExpansion) continue;
            member = true;
            memberLength = end - offset;
        }
    }
    if (!negated()) return member ? leaf(memberLength) : nullptr;
    if (member) return nullptr;
    // A negated set takes one character, measured here because memberLength is set for a member
    // and says nothing reliable about this case.
    std::uint64_t consumed = 0;
    if (iterator.quickIterationAtOffset(offset, &consumed) == 0) return nullptr;
    return leaf(consumed);
}

Ref<const TQRegexMatch> TQRegexBookmark::doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                               const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch || offset >= attempt.limitsEnd) return nullptr;
    const bool bookmark = attempt.iterator.matchBookmarkAtOffset(offset);
    // A bookmark counts as one unit of text. The negated form takes a whole character instead,
    // which can be longer.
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
    // A length of 0 means that no inline of this type begins here. The inline is taken as a whole,
    // while the negated form takes one character.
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
    // All code points agreed, but the last source character has more to its expansion. Accepting
    // it would end the match inside a character.
    if (!endOfExpansion) return nullptr;
    return leaf(end - offset);
}

}  // namespace

Ref<const TQRegexMatch> TQRegexLiteral::matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                      const TQRegexMatch* lastMatch) const {
    attempt.step();
    // A literal matches in one way only, so a repeat or sequence that asks again moves on to the
    // element before it.
    if (lastMatch) return nullptr;
    return matchCodePoints(attempt, offset, normalizedForMatchOptions(attempt.matchOptions));
}

Ref<const TQRegexMatch> TQRegexBackreference::matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                            const TQRegexMatch* lastMatch) const {
    attempt.step();
    if (lastMatch) return nullptr;
    const Range captured = attempt.context.backreferenceRange(backreferenceIndex_);
    TQNormalizingStringIterator& iterator = attempt.iterator;
    // A group that has captured nothing yet makes the backreference fail; it does not count as
    // empty text.
    if (captured.isNotFound() || captured.end() > static_cast<std::uint64_t>(iterator.string().size())) return nullptr;
    // The captured text read as a literal of it would be, against the text at the offset.
    TQNormalizingStringIterator source(iterator.string(), nullptr, captured, iterator.foldCase(),
                                       iterator.stripMarks());
    // Two iterators advance side by side: source is confined to the captured range, the attempt's
    // reads at the offset. Both fold and strip alike, so with case ignored a captured "Ab" also
    // matches "aB".
    source.startIteratingAtOffset(captured.location);
    iterator.startIteratingAtOffset(offset);
    // A 0 marks the end of the captured text. After an empty capture no code point is compared.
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
    // These kinds do not match any text by themselves.
    case Kind::Or:
    case Kind::Anything:
    case Kind::FoundExpression: hit = false; break;
    case Kind::WordBoundary: hit = iterator.offsetIsOnWordBoundary(offset); break;
    case Kind::NegatedWordBoundary: hit = !iterator.offsetIsOnWordBoundary(offset); break;
    case Kind::ParagraphBoundary: hit = iterator.offsetIsOnParagraphBoundary(offset); break;
    case Kind::NegatedParagraphBoundary: hit = !iterator.offsetIsOnParagraphBoundary(offset); break;
    // Compared with the start of the whole string, not of the limits: a search limited to a range
    // from 5 on does not find it.
    case Kind::TextStart: hit = offset == 0; break;
    case Kind::TextEnd: hit = iterator.offsetIsOnTextEnd(offset); break;
    }
    // A hit consumes nothing. Repetitions rely on the count of 0 to notice that another round
    // would stay at the same place.
    return hit ? leaf(0) : nullptr;
}

}  // namespace kavrit
