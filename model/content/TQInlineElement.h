#pragma once
// The contract of inline elements: every element that sits at a place in model text (autotitle,
// citation, hyperlink, live locator, cross reference, bookmark, index mark, story point, note,
// date, graphic object, table) is a run of its kind's placeholder character, every character of
// which carries the element's object under the kind's key. Runs go by identity: two equal objects
// side by side are two runs. Elements are immutable and shared; an edit places a changed copy
// over the whole run of the old one.
//
// A run is built from the attributes of the text where it goes (the recipe):
//   1. a copy of the surrounding attributes;
//   2. without the inline keys, the tracked insertion and deletion and the annotations;
//   3. for kinds tracked and annotated like their neighbours, the surrounding insertion, deletion
//      and annotations set back over the whole run; kinds that keep their surroundings (story
//      points, live locators) skip 2 and 3, and, like the tracked kinds, lose only the keys of
//      other inlines, never taking another element's object;
//   4. the marker set when its value is not 0, else removed (kinds placed with a marker);
//   5. the object under the kind's key over the whole run.
//
// Runtime identifications tell one element apart from all others while the program runs; changed
// copies keep them and they are never archived. Counters are atomic (elements are also made by
// decoders on worker threads) and never hand out 0.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <limits>

namespace kavrit {

class TQMarkerType;
class TQTagSet;

// Anything that can place a run in model text: inline elements, and the pairs of an element and
// the marker it is to be placed with.
class TQModelStringProviding {
public:
    virtual ~TQModelStringProviding() = default;
    // The run that places the element where text with these attributes stands; null when nothing
    // is placed.
    virtual Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const = 0;
};

class TQInlineElement : public Object, public TQModelStringProviding {
public:
    // Every placeable kind answers its own; the base raises kInternalInconsistencyException
    // ("modelString: must be defined by subclass").
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;

    // Whether the element passes the filters of the outline and story panes (TQEvaluateFilter):
    // the filter text, the tag filter (null for none) and the marker filter (a set of markers,
    // null for none), with the marker of the element's run. The base has no texts and no tags.
    virtual bool evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                                    const TQMarkerType* marker) const;
};

// A per-class runtime identification counter.
class TQRuntimeIdentificationCounter {
public:
    constexpr explicit TQRuntimeIdentificationCounter(std::uint64_t first = 1) : next_(first == 0 ? 1 : first) {}
    // A non-zero identification is kept; 0 takes the next value. After the largest value the
    // counter starts again at 1.
    std::uint64_t identificationFor(std::uint64_t given);

private:
    std::atomic<std::uint64_t> next_;
};

// What a kind's run takes of the surrounding attributes (steps 2 and 3 of the recipe).
enum class TQInlineSurroundings {
    // Without the inline keys, the tracked insertion and deletion and the annotations: bookmarks,
    // dates, notes, index marks, images and text boxes.
    Untracked,
    // Without the inline keys only, so the surrounding insertion, deletion, annotations and marker
    // cover the run: autotitles, cross references, hyperlinks, citations, story points and live
    // locators.
    Tracked,
};

// Steps 1 to 3.
Ref<Dictionary> TQInlineRunAttributesFromSurroundings(const Dictionary& surroundingAttributes,
                                                      TQInlineSurroundings surroundings);
// A run read from a document where text with these attributes stands: their tracked insertion and
// deletion over it, which are the run's own there, though the kinds placed untracked leave them out.
void TQKeepTrackedChangesOfReadRun(AttributedString& run, const Dictionary& surroundingAttributes);
// Step 4: the marker over the run when its value is not 0, else no marker.
void TQSetInlineRunMarker(Dictionary& attributes, const TQMarkerType* marker);
// Step 5: length copies of the character with the attributes and the element under the key.
Ref<AttributedString> TQInlineRun(char16_t character, std::uint64_t length, Dictionary& attributes, const QString& key,
                                  const TQInlineElement& element);

// Kinds that show a text of their own (hyperlinks, citations). The text and its end mark: U+F41B
// after a text, U+F41A alone for an empty one (the mark takes the attributes of the last character).
Ref<const AttributedString> TQShownTextWithEndMark(const AttributedString& shown);
// Their run: rendered's length of the character, with the character attributes of rendered's first
// character when it shows any text (else the surrounding ones), and the surrounding tracked
// changes, annotations and marker (Tracked).
Ref<AttributedString> TQInlineRunShowingText(char16_t character, const AttributedString& rendered,
                                             const Dictionary& surroundingAttributes, const QString& key,
                                             const TQInlineElement& element);

// The run length a variable-length kind reads from its "model-string-length" attribute: the
// fallback when the attribute is missing, and when it is no whole number, below the minimum or
// above kTQMaximumModelStringLength (logged, naming the reader).
inline constexpr std::uint64_t kTQMaximumModelStringLength = 1u << 16;
std::uint64_t TQReadModelStringLength(const Dictionary* attributes, std::uint64_t fallback, std::uint64_t minimum,
                                      const QString& reader);

}  // namespace kavrit
