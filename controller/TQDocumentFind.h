#pragma once
// Find and replace over the parts of one document, a component of its document model: the main
// text with the texts its match location chooses, the notes stream by stream, every header of
// every page-style range, every footer, every floating text box (backwards the other way, never
// out of the main text), with the wrap and restart rules of a repeated search; find in a
// selection; replace through the current editor while the match is still selected; replace all as
// one step of undo; the next cross reference of a kind.
//
// It works on the model's text, multipart editor and triggers, and selects through the model.
//
// Usage:
//   TQDocumentFind& find = model.find();
//   find.findNextOccurrenceOfRegex({.regex = regex}, false);
//   find.replaceWithRegex(*replacement, nullptr);
//
// Main thread only.

#include "find/TQRegex.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kavrit {

class TQDocumentPart;
class TQDocumentTextRange;
class TQKavritDocumentModel;
class TQOperationProgressNotifier;

class TQDocumentFind {
public:
    explicit TQDocumentFind(TQKavritDocumentModel& model);
    ~TQDocumentFind();
    TQDocumentFind(const TQDocumentFind&) = delete;
    TQDocumentFind& operator=(const TQDocumentFind&) = delete;

    // What is searched: the expression, the searched attributes (null: any), the match options and
    // the match location.
    struct FindRequest {
        Ref<const TQRegex> regex;
        Ref<const Dictionary> attributes;
        std::uint16_t options = 0;
        std::uint16_t location = kTQMatchLocationEverywhere;
    };
    // From the selection through the main text, the notes stream by stream, every header, every
    // footer (backwards the other way); selects what it finds. A new search that finds nothing
    // wraps at once; a repeated one that failed starts at the top.
    bool findNextOccurrenceOfRegex(const FindRequest& request, bool backwards);
    // The match from the position, or null; selects and records nothing, never wraps.
    Ref<const TQDocumentTextRange> findRegex(const FindRequest& request, const TQDocumentTextRange& startFrom,
                                             bool backwards);
    // Every match from the position forward, in search order, as repeated findRegex calls from each
    // match's end would answer them over the unchanged document, the texts worked out once.
    std::vector<Ref<const TQDocumentTextRange>> findAllRegex(const FindRequest& request,
                                                             const TQDocumentTextRange& startFrom);
    // Replaces the match the last find selected, through the current editor (typed, tracked and
    // undone like any edit); false when the selection is no longer that match.
    bool replaceWithRegex(const TQRegex& replaceRegex, const Dictionary* replaceAttributes);
    // Every match of the main text, notes, headers and footers replaced as one step of undo,
    // tracked when changes are tracked; with the selection bit, only matches that start inside
    // the selection of the current part. The count.
    // Progress goes to the notifier as the phase "Replace" (in a selection "Scanning selection").
    std::uint64_t replaceAllOccurrencesOfRegex(const FindRequest& request, const TQRegex& replaceRegex,
                                               const Dictionary* replaceAttributes,
                                               TQOperationProgressNotifier* progress = nullptr);

    // The next cross reference after the selection (before it backwards) of the kind: 0 any, 1
    // with a missing target, 2 flagged as potentially problematic. Selects it, else beeps; the
    // same search again without a move starts at the top (the end).
    void findReference(std::int32_t kind, bool backwards);

    // What the searches did: how often the document's texts were worked out.
    struct Counters {
        std::uint64_t searchTextLists = 0;
    };
    const Counters& counters() const { return counters_; }

private:
    TQKavritDocumentModel& model_;
    struct LastSearch {
        FindRequest request;
        bool failed = false;
        Ref<const TQDocumentTextRange> documentTextRange;
        bool matched = false;
        TQRegexRanges match{};
    };
    // The range a search in the selection goes through: its end kept as the distance from the end
    // of its string, checked against the character that followed it.
    struct SelectionSearch {
        bool on = false;
        TQTextLocation start;
        std::uint64_t distanceFromEnd = 0;
        char16_t nextCharacter = 0;
    };
    std::optional<TQRegexRanges> searchInSelection(const FindRequest& request, bool backwards);
    std::uint64_t replaceAllInSelection(const FindRequest& request, const TQRegex& replaceRegex,
                                        const Dictionary* replaceAttributes, TQOperationProgressNotifier* progress);
    SelectionSearch selectionSearch_;
    // Where the selection was when the last reference search failed.
    Ref<const TQDocumentPart> lastReferenceSearchPart_;
    TQTextLocationRange lastReferenceSearchRange_;
    // The texts of the document in search order, and the search over them.
    struct SearchText;
    std::vector<SearchText> searchTexts() const;
    // Each match from the start in search order to visit until it answers false.
    using MatchVisitor = std::function<bool(Ref<const TQDocumentTextRange>, const TQRegexRanges&)>;
    void searchTextsFrom(const std::vector<SearchText>& texts, const FindRequest& request,
                         const TQDocumentTextRange& start, bool backwards, const MatchVisitor& visit) const;
    Ref<const TQDocumentTextRange> searchTextsFrom(const FindRequest& request, const TQDocumentTextRange& start,
                                                   bool backwards, TQRegexRanges* match) const;
    bool sameSearchAsLast(const FindRequest& request) const;
    LastSearch lastSearch_;
    mutable Counters counters_;
};

}  // namespace kavrit
