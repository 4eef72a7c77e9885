#pragma once
// What one search attempt of a find expression keeps: the match objects of the backtracking
// protocol, the capture context, and the attempt itself (iterator, limits, options, step budget).
//
// A match (TQRegexMatch) is one way in which one element matched at one offset; handed back to the
// element it lets that element give its next way. Its submatches are a shared list (each node
// holds the last submatch and the list before it), so a repetition adds or gives back one
// repetition without copying the others. Matches are immutable; an attempt's objects belong to it.

#include "find/TQNormalizingStringIterator.h"
#include "find/TQRegex.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQRegexMatchList;

class TQRegexMatch final : public Object {
public:
    TQRegexMatch(std::uint64_t charactersConsumed, Ref<const TQRegexMatchList> submatches, std::uint64_t option)
        : charactersConsumed_(charactersConsumed), option_(option), submatches_(std::move(submatches)) {}
    // A leaf match; the count 1 always gives the one shared object.
    static Ref<const TQRegexMatch> matchWithCharacterCount(std::uint64_t count);

    std::uint64_t charactersConsumed() const { return charactersConsumed_; }
    // The chosen alternative of an alternation; 0 otherwise.
    std::uint64_t option() const { return option_; }
    const Ref<const TQRegexMatchList>& submatchList() const { return submatches_; }
    // The submatches in order (a copy).
    std::vector<Ref<const TQRegexMatch>> submatches() const;
    QString className() const override { return QStringLiteral("TQRegexMatch"); }

private:
    std::uint64_t charactersConsumed_;
    std::uint64_t option_;
    Ref<const TQRegexMatchList> submatches_;
};

// A node of a submatch list: the last submatch, the list before it, the count and the characters
// all of them consumed.
class TQRegexMatchList final : public Object {
public:
    TQRegexMatchList(Ref<const TQRegexMatch> last, Ref<const TQRegexMatchList> previous)
        : last_(std::move(last)), previous_(std::move(previous)), count_(1 + (previous_ ? previous_->count_ : 0)),
          total_(last_->charactersConsumed() + (previous_ ? previous_->total_ : 0)) {}
    // Null stands for the empty list.
    static Ref<const TQRegexMatchList> byAppending(const Ref<const TQRegexMatchList>& list,
                                                   Ref<const TQRegexMatch> match) {
        return makeRef<TQRegexMatchList>(std::move(match), list);
    }
    static std::uint64_t countOf(const TQRegexMatchList* list) { return list ? list->count_ : 0; }
    static std::uint64_t totalOf(const TQRegexMatchList* list) { return list ? list->total_ : 0; }

    const Ref<const TQRegexMatch>& last() const { return last_; }
    const Ref<const TQRegexMatchList>& previous() const { return previous_; }

private:
    Ref<const TQRegexMatch> last_;
    Ref<const TQRegexMatchList> previous_;
    std::uint64_t count_;
    std::uint64_t total_;
};

// The capture state of one attempt: nine ranges (groups 1 to 9) and the group registered under
// each number (not retained; the expression outlives the attempt).
class TQBackreferenceContext {
public:
    explicit TQBackreferenceContext(SplitTextView string) : string_(string) { reset(); }

    void reset();
    // Numbers outside 1 to 9 are ignored.
    void setGroupForIndex(const TQRegexGroup* group, std::int64_t index);
    // A group without a number is ignored.
    void setBackReferenceForGroup(Range range, const TQRegexGroup* group);
    // 1 to 9, or -1.
    std::int64_t getIndexForGroup(const TQRegexGroup* group) const;
    // The range of a number (1 to 9); {kNotFound, 0} for any other number or no capture.
    Range backreferenceRange(std::int64_t index) const;
    // A literal of the text captured under the number; null without one.
    Ref<const TQRegexLiteral> backreferenceForIndex(std::int64_t index) const;
    const std::array<Range, 9>& backreferences() const { return backreferences_; }

private:
    SplitTextView string_;
    std::array<Range, 9> backreferences_;
    std::array<const TQRegexGroup*, 9> capturingGroups_{};
};

// Internal: ends a search from inside the matcher.
struct TQRegexSearchStop {
    TQRegexSearchEnd end;
};

// One search: every element reads the text through its iterator.
class TQRegexAttempt {
public:
    TQRegexAttempt(TQNormalizingStringIterator& iterator, TQBackreferenceContext& context, std::uint16_t matchOptions,
                   const TQRegexSearchControl& control, std::uint64_t stepBudget)
        : iterator(iterator), context(context), matchOptions(matchOptions), limits(iterator.limits()),
          limitsEnd(limits.location + limits.length), control_(control), stepBudget_(stepBudget) {}

    TQNormalizingStringIterator& iterator;
    TQBackreferenceContext& context;
    const std::uint16_t matchOptions;
    const Range limits;
    const std::uint64_t limitsEnd;

    // Counts one element step; throws TQRegexSearchStop once a budget is spent or the abort flag
    // is set.
    void step() {
        ++steps_;
        if (steps_ - startSteps_ > control_.stepsPerStart || steps_ > stepBudget_)
            throw TQRegexSearchStop{TQRegexSearchEnd::StepBudgetExhausted};
        if (control_.abort && steps_ % kTQRegexAbortCheckInterval == 0 &&
            control_.abort->load(std::memory_order_relaxed))
            throw TQRegexSearchStop{TQRegexSearchEnd::Aborted};
    }
    // A new start offset: its own per-start budget.
    void beginStart() { startSteps_ = steps_; }
    std::uint64_t steps() const { return steps_; }

private:
    const TQRegexSearchControl& control_;
    std::uint64_t stepBudget_;
    std::uint64_t steps_ = 0;
    std::uint64_t startSteps_ = 0;
};

}  // namespace kavrit
