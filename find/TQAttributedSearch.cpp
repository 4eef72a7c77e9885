// Searching model text with an expression and searched attributes; URL detection.

#include "find/TQAttributedSearch.h"

#include "model/content/TQNote.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQSegmentNavigation.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

#include <QSet>

namespace kavrit {

namespace {

// A null pointer, a stored null object and a null character font count as no constraint. Both
// attribute tests call this before they dereference the wanted value, so it must stay true for a
// null pointer.
bool meansAnyValue(const Object* wanted) {
    if (!wanted || isNull(wanted)) return true;
    const auto* font = dynamic_cast<const TQCharacterFont*>(wanted);
    return font && font->isNullFont();
}

// The run's value for the key, or the default it stands for without one.
ObjectRef valueOrDefault(const Dictionary& run, const QString& key) {
    // A value stored on the run itself wins over the defaults below.
    if (ObjectRef value = run.objectForKey(key)) return value;
    if (key == kCharacterStyleVariationKey)
        return ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
    if (key == kMarkerKey) return ObjectRef(TQMarkerType::markerTypeWithValue(0));
    const auto* style = run.valueForKey<TQCharacterStyle>(kCharacterStyleKey);
    // Null here makes the run fail: valueMatches rejects a missing value, and keys without a
    // constraint have been skipped by then.
    if (!style) return nullptr;
    // A run without a variation is read as variation 0, in line with the default returned for the
    // variation key itself.
    const auto* variation = run.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
    return style->attributeForKeyVariation(key, variation ? variation->value() : 0);
}

// The one-run comparison. Markers compare by the filter test, so "any" matches every marker but
// none.
bool valueMatches(const Object* value, const Object& wanted) {
    // The type of the wanted value picks the comparison, and a run value of another type fails the
    // cast. Identity is tested first, so a shared object skips the type tests and the deep
    // comparison.
    if (value == &wanted) return true;
    if (!value) return false;
    if (const auto* wantedFont = dynamic_cast<const TQCharacterFont*>(&wanted)) {
        const auto* font = dynamic_cast<const TQCharacterFont*>(value);
        // The wanted font is the argument, taken as the generic side. Keep the two roles when
        // changing this.
        return font && font->isEqualToGenericFont(*wantedFont);
    }
    if (const auto* wantedMarker = dynamic_cast<const TQMarkerType*>(&wanted)) {
        const auto* marker = dynamic_cast<const TQMarkerType*>(value);
        // The wanted marker does the matching because it may be the "any" marker; the run's marker
        // is the one being tested.
        return marker && wantedMarker->matches(marker);
    }
    return value->isDeeplyEqual(wanted, false);
}

// The range comparison adds colours equal in RGB and character styles of one name.
bool valueMatchesInRange(const Object* value, const Object& wanted) {
    // This test accepts whatever valueMatches accepts and then widens it, so a match that passes
    // run by run also passes here.
    if (valueMatches(value, wanted)) return true;
    if (const auto* wantedColor = dynamic_cast<const TQColorValue*>(&wanted)) {
        const auto* color = dynamic_cast<const TQColorValue*>(value);
        if (!color) return false;
        const TQRGBAColor a = color->rgba();
        const TQRGBAColor b = wantedColor->rgba();
        // Alpha is compared as well, so two colours of the same red, green and blue but different
        // alpha do not match here.
        return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
    }
    if (const auto* wantedStyle = dynamic_cast<const TQCharacterStyle*>(&wanted)) {
        const auto* style = dynamic_cast<const TQCharacterStyle*>(value);
        // Only the names are compared, so two style objects of one name match even when their
        // attributes differ.
        return style && style->name() == wantedStyle->name();
    }
    return false;
}

// Null searched attributes let the run pass without reading it. Otherwise this uses the stricter
// one-run comparison, not the wider one that passesAt applies to a regex match. The index must lie
// inside the string.
bool runPasses(const AttributedString& s, const Dictionary* searched, std::uint64_t index) {
    return !searched || matchSearchedAttributes(*s.attributesAtIndex(index), *searched);
}

// A string made up of the end-of-text character alone gives false because of the length test, so
// its one character is not trimmed by the attribute searches.
bool endsWithEndOfText(const AttributedString& s) {
    return s.length() >= 2 && TQUDB_IsEOT(s.unitAtIndex(s.length() - 1));
}

// Gives an attribute-only result the shape of a regex match: slot 0 holds the stretch, and the
// other slots say not found, as there are no groups to report.
TQRegexRanges rangesWithWholeMatch(Range match) {
    TQRegexRanges ranges;
    ranges.fill(MakeRange(kNotFound, 0));
    ranges[0] = match;
    return ranges;
}

// Walks run by run to the first passing run and joins the passing runs that follow it. With runs
// 0-5 failing, 5-9 and 9-12 passing, and a range of 2-10, it returns 5-12: the start stays inside
// the range, while the end follows the last run.
std::optional<TQRegexRanges> searchByAttributesForwards(const AttributedString& s, const Dictionary* searched,
                                                        Range range) {
    std::uint64_t start = kNotFound;
    std::uint64_t end = 0;
    for (std::uint64_t index = range.location; index < range.end();) {
        Range run;
        s.attributesAtIndex(index, &run);
        const bool passes = runPasses(s, searched, index);
        // A failing run ends the stretch once one has begun; before that it is skipped.
        if (!passes && start != kNotFound) break;
        if (passes) {
            if (start == kNotFound) start = index;
            // Runs are not cut at the range end.
            end = run.end();
        }
        index = run.end();
    }
    if (start == kNotFound) return std::nullopt;
    // Trimming can empty the stretch: if the end-of-text character was the only passing one, end
    // falls back to start and the test below reports no match.
    if (end == s.length() && endsWithEndOfText(s)) --end;
    if (end <= start) return std::nullopt;
    return rangesWithWholeMatch(MakeRange(start, end - start));
}

// Mirror of the forward walk, with position as the exclusive end of what is still to be read. The
// end of the result stays inside the range, but its start may lie before it: with one passing run
// 4-9 and a range of 6-8, the result is 4-8.
std::optional<TQRegexRanges> searchByAttributesBackwards(const AttributedString& s, const Dictionary* searched,
                                                         Range range) {
    std::uint64_t position = range.end();
    // The end-of-text character is stepped over before the walk, so its attributes can neither
    // begin nor break a stretch. The last condition keeps position from falling below the range
    // start.
    if (position == s.length() && endsWithEndOfText(s) && position > range.location) --position;
    std::uint64_t end = kNotFound;
    std::uint64_t start = 0;
    while (position > range.location) {
        Range run;
        // The character before position is read, since position itself may equal the string
        // length.
        s.attributesAtIndex(position - 1, &run);
        const bool passes = runPasses(s, searched, position - 1);
        if (!passes && end != kNotFound) break;
        if (passes) {
            if (end == kNotFound) end = position;
            start = run.location;
        }
        // The run that reaches the range start is the last one. Leaving here keeps position from
        // moving in front of the range.
        if (run.location <= range.location) break;
        position = run.location;
    }
    if (end == kNotFound || end <= start) return std::nullopt;
    return rangesWithWholeMatch(MakeRange(start, end - start));
}

// An empty match passes whatever the searched attributes are, because the range test has no
// character to reject.
bool passesAt(const AttributedString& s, const Dictionary* searched, Range match) {
    return !searched || matchSearchedAttributesAtRange(s, *searched, match);
}

// Whether the segment's kind of text is searched under the match location.
bool segmentSearched(TQTextLocation location, std::uint16_t matchLocation) {
    // Kinds not named here are not searched; the caller still steps over their segments. An
    // autotitle inside a table cell is left out even when its bit is set.
    switch (location.inlineLocationType) {
    case TQInlineLocationType::Plain: return matchLocation & kTQMatchLocationMainText;
    case TQInlineLocationType::Annotation: return matchLocation & kTQMatchLocationAnnotations;
    case TQInlineLocationType::Autotitle: return (matchLocation & kTQMatchLocationAutotitles) && !location.inTableCell;
    case TQInlineLocationType::Citation: return matchLocation & kTQMatchLocationCitations;
    case TQInlineLocationType::Hyperlink: return matchLocation & kTQMatchLocationHyperlinks;
    case TQInlineLocationType::TextBox: return matchLocation & kTQMatchLocationTextBoxes;
    default: return false;
    }
}

// The set is built on the first call and shared afterwards; a function-local static is initialised
// once even when several threads arrive together.
const QSet<QString>& topLevelDomains() {
    static const QSet<QString> domains = [] {
        const QStringList list = QStringLiteral("ac ad ae aero af ag ai al am an ao aq ar arpa as asia at au aw ax az "
                                                "ba bb bd be bf bg bh bi biz bj bm "
                                                "bn bo br bs bt bv bw by bz ca cat cc cd cf cg ch ci ck cl cm cn co "
                                                "com coop cr cu cv cw cx cy cz de dj "
                                                "dk dm do dz ec edu ee eg er es et eu fi fj fk fm fo fr ga gb gd ge gf "
                                                "gg gh gi gl gm gn gov gp gq gr gs "
                                                "gt gu gw gy hk hm hn hr ht hu id ie il im in info int io iq ir is it "
                                                "je jm jo jobs jp ke kg kh ki km kn "
                                                "kp kr kw ky kz la lb lc li lk lr ls lt lu lv ly ma mc md me mg mh mil "
                                                "mk ml mm mn mo mobi mp mq mr ms mt "
                                                "mu museum mv mw mx my mz na name nc ne net nf ng ni nl no np nr nu nz "
                                                "om org pa pe pf pg ph pk pl pm pn "
                                                "post pr pro ps pt pw py qa re ro rs ru rw sa sb sc sd se sg sh si sj "
                                                "sk sl sm sn so sr st su sv sx sy sz "
                                                "tc td tel tf tg th tj tk tl tm tn to tp tr travel tt tv tw tz ua ug "
                                                "uk us uy uz va vc ve vg vi vn vu wf "
                                                "ws xn xxx ye yt za zm zw")
                                     .split(QLatin1Char(' '));
        return QSet<QString>(list.begin(), list.end());
    }();
    return domains;
}

// Limited to ASCII on purpose of the token rules below: an accented letter ends a host or URL
// token, which QChar's own letter test would let through.
bool isAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isHostCharacter(QChar c) { return isAsciiAlnum(c) || QStringView(u"-_.~").contains(c); }

bool isURLCharacter(QChar c) { return isHostCharacter(c) || QStringView(u"!*'();:@&=+$,/?%#[]").contains(c); }

// Returns the longest prefix whose characters are all accepted, or an empty string when the first
// one is refused. The result is a copy, so it does not depend on the viewed text.
QString leadingRun(QStringView text, bool (*accepts)(QChar)) {
    qsizetype n = 0;
    while (n < text.size() && accepts(text[n])) ++n;
    return text.left(n).toString();
}

}  // namespace

// The keys are combined with "and": one failing key fails the run, and an empty dictionary passes.
bool matchSearchedAttributes(const Dictionary& runAttributes, const Dictionary& searched) {
    for (const auto& [key, wanted] : searched) {
        if (meansAnyValue(wanted.get())) continue;
        if (!valueMatches(valueOrDefault(runAttributes, key).get(), *wanted)) return false;
    }
    return true;
}

// Tests one key after the other across the range. The range must lie inside the string;
// searchForRegexInRange checks its own range before matching.
bool matchSearchedAttributesAtRange(const AttributedString& s, const Dictionary& searched, Range range) {
    for (const auto& [key, wanted] : searched) {
        if (meansAnyValue(wanted.get())) continue;
        for (std::uint64_t index = range.location; index < range.end();) {
            Range run;
            // Asks only about this key, so changes in unrelated attributes do not split the walk.
            // The limit begins at index, which keeps the reported run from reaching back over text
            // already tested.
            s.attributeAtIndexLongestEffectiveRangeInRange(key, index, &run, MakeRange(index, range.end() - index));
            // The full dictionary is needed because the default for a missing key depends on the
            // character style and variation at this place.
            const Ref<const Dictionary> attributes = s.attributesAtIndex(index);
            if (!valueMatchesInRange(valueOrDefault(*attributes, key).get(), *wanted)) return false;
            // Moves on by at least one character, so an empty reported run cannot stall the loop.
            index = std::max(run.end(), index + 1);
        }
    }
    return true;
}

// Without an expression, or with a range past the end of the string, the result is the same as for
// no match.
std::optional<TQRegexRanges> searchForRegexInRange(const AttributedString& s, const TQAttributedSearch& search,
                                                   Range range) {
    if (!search.regex || range.end() > s.length()) return std::nullopt;
    // An empty dictionary is turned into null, so the later tests need to check one case only.
    const Dictionary* searched = search.attributes && !search.attributes->isEmpty() ? search.attributes : nullptr;
    // The matcher is bypassed here, along with its options and control. The stretch found may
    // reach past the range on the far side of the search direction, as the two walks do not cut
    // runs there.
    if (search.regex->isAnything())
        return search.backwards ? searchByAttributesBackwards(s, searched, range)
                                : searchByAttributesForwards(s, searched, range);
    std::uint64_t offset = search.backwards ? range.end() : range.location;
    for (;;) {
        // Only offset changes between attempts; the range is passed whole each time, so its limits
        // stay the same for the matcher.
        const std::optional<TQRegexRanges> match = search.regex->matchInString(
            s.textPieces(), &s, offset, range, search.options, search.backwards, search.control);
        if (!match) return std::nullopt;
        if (passesAt(s, searched, (*match)[0])) return match;
        // A failed match lets an overlapping one that starts inside it be found.
        if (!search.backwards) {
            // A match at 5-8 that fails the attribute test is followed by an attempt from 6, not
            // from 8.
            offset = (*match)[0].location + 1;
            if (offset >= range.end()) return std::nullopt;
        } else {
            // Going backwards, the offset is the upper limit, so a failed match at 5-8 is followed
            // by an attempt from 5. Empty matches pass the attribute test and never get here, so
            // the offset drops as long as the matcher returns matches ending at or before it.
            offset = (*match)[0].location;
            if (offset <= range.location) return std::nullopt;
        }
    }
}

// Call this once after each edit, with the string as it is after the edit. The new limit is worked
// out from segmentEnd, which only a search refreshes, so a second call without a search between
// them would lose the first delta.
void TQSegmentSearchHintReplaced(TQSegmentSearchHint& hint, const AttributedString& edited, TQTextLocation at,
                                 std::uint64_t length, std::int64_t delta) {
    // Outside the root text, or with no known segment end, there is nothing to carry over, and the
    // next search has to find the segment end itself.
    if (!TQTextLocationIsPlainLocation(at) || hint.segmentEnd == kNotFound) {
        hint.rootLimit = kNotFound;
        return;
    }
    // The length of the new text: replacing 3 units by 5 gives delta 2 and 5 units to scan. A
    // deletion gives 0.
    const std::int64_t replaced = static_cast<std::int64_t>(length) + delta;
    // The view below may point into this buffer, so it has to live as long as the scan.
    QString scratch;
    const QStringView text = edited.viewOfRange(
        MakeRange(at.rootOffset, static_cast<std::uint64_t>(std::max<std::int64_t>(replaced, 0))), scratch);
    // A placeholder in the new text may begin an inline element, and the root segment would then
    // end there, before the carried limit. Forgetting the limit costs one full walk; keeping it
    // could search across the element.
    for (const QChar c : text)
        if ((c.unicode() >= 0xF400 && c.unicode() <= 0xF8FF) || c.unicode() == 0xFFFC) {
            hint.rootLimit = kNotFound;
            return;
        }
    // Signed arithmetic, since delta is negative when the text shrinks. A segment end of 100 with
    // delta 2 gives a limit of 102.
    hint.rootLimit = static_cast<std::uint64_t>(static_cast<std::int64_t>(hint.segmentEnd) + delta);
}

// Each pass handles one segment: it is searched if its kind is wanted, then location moves past
// it. The location is changed in place on failure too, so a caller that needs the old one must
// keep a copy.
std::optional<TQRegexRanges> searchForRegexFromLocation(const Ref<const AttributedString>& s,
                                                        const TQAttributedSearch& search, TQTextLocation& location,
                                                        std::uint16_t matchLocation,
                                                        const TQAutotitleSetup* autotitleSetup,
                                                        TQSegmentSearchHint* hint) {
    TQSegmentWalkOptions walk{.backwards = search.backwards,
                              .digInCitations = (matchLocation & kTQMatchLocationCitations) != 0,
                              .digInHyperlinks = (matchLocation & kTQMatchLocationHyperlinks) != 0,
                              .digInAutotitles = (matchLocation & kTQMatchLocationAutotitles) != 0,
                              .digInAnnotations = (matchLocation & kTQMatchLocationAnnotations) != 0,
                              .digInTextBoxes = (matchLocation & kTQMatchLocationTextBoxes) != 0};
    for (;;) {
        // The abort flag is read once per segment, and an abort returns the same empty result as a
        // search without a match. Inside a segment, the matcher has the same control.
        if (search.control.abort && search.control.abort->load()) return std::nullopt;
        // The hint is used only for a forward search in the root text, with the limit ahead of the
        // location and inside the string. Otherwise the normal walk finds the segment.
        const bool hinted = hint && !search.backwards && TQTextLocationIsPlainLocation(location) &&
                            hint->rootLimit != kNotFound && location.rootOffset < hint->rootLimit &&
                            hint->rootLimit <= s->length();
        if (hinted && segmentSearched(location, matchLocation)) {
            // The root segment is known to run to the limit: searched without walking to its end.
            const Range range = MakeRange(location.rootOffset, hint->rootLimit - location.rootOffset);
            // Recorded before the search, so that a replacement of the match found here can derive
            // its new limit from it.
            hint->segmentEnd = hint->rootLimit;
            if (std::optional<TQRegexRanges> match = searchForRegexInRange(*s, search, range)) {
                location = TQTextLocationMakeByChangingFineOffset((*match)[0].location, location);
                return match;
            }
            // Location now equals the limit, so the hint no longer applies on the next pass and
            // the normal walk goes on from there. With a limit of 102 and a location of 40, this
            // pass covers 40-102 and the next begins at 102.
            location = TQTextLocationMakePlain(hint->rootLimit);
            continue;
        }
        // Reached with a usable hint when the root text itself is not searched; the walk can then
        // still use the known end.
        walk.rootLimit = hinted ? hint->rootLimit : kNotFound;
        Range segmentRange;
        const Ref<const AttributedString> segment =
            nextSegmentWithTextLocation(s, location, segmentRange, walk, autotitleSetup);
        // Updated for each segment, so after a match it describes the segment that holds the
        // match. A nested segment stores not found, which keeps a later replacement from moving a
        // root limit.
        if (hint) hint->segmentEnd = TQTextLocationIsPlainLocation(location) ? segmentRange.end() : kNotFound;
        // An empty segment also ends the search: stepping by 0 would repeat the same pass forever.
        if (!segment || segmentRange.length == 0) return std::nullopt;
        if (segmentSearched(location, matchLocation)) {
            if (std::optional<TQRegexRanges> match = searchForRegexInRange(*segment, search, segmentRange)) {
                location = TQTextLocationMakeByChangingFineOffset((*match)[0].location, location);
                return match;
            }
        }
        const auto length = static_cast<std::int64_t>(segmentRange.length);
        // Runs for segments that were skipped as well as for those searched without success.
        location = TQTextLocationStepCharacters(search.backwards ? -length : length, location);
    }
}

// The location is a copy, so the caller's own value stays put even though the search moves it.
TQTextLocation searchForStringFromLocation(const Ref<const AttributedString>& s, const QString& string,
                                           TQTextLocation location, bool backwards) {
    // The search structure holds a bare pointer to the expression, so this reference has to live
    // until the search returns.
    const Ref<const TQRegexGroup> regex = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(string)});
    if (!searchForRegexFromLocation(s, {.regex = regex.get(), .backwards = backwards}, location,
                                    kTQMatchLocationMainText, nullptr))
        return TQTextLocationMakePlain(kNotFound);
    return location;
}

// Takes the same segment steps as the regex search, but with none of the dig options set and a
// plain character scan instead of the matcher.
TQTextLocation searchForNextInlineGraphicObjectStartingAt(const Ref<const AttributedString>& s, TQTextLocation location,
                                                          bool backwards) {
    for (;;) {
        Range segmentRange;
        const Ref<const AttributedString> segment =
            nextSegmentWithTextLocation(s, location, segmentRange, {.backwards = backwards}, nullptr);
        if (!segment || segmentRange.length == 0) return TQTextLocationMakePlain(kNotFound);
        // Segments inside inline texts are stepped over without a scan.
        if (!TQTextLocationIsInlineLocation(location)) {
            const QStringView text =
                QStringView(segment->string())
                    .mid(static_cast<qsizetype>(segmentRange.location), static_cast<qsizetype>(segmentRange.length));
            // The hit counts from the start of the segment and has to be shifted back: hit 7 in a
            // segment that starts at 40 is offset 47. Backwards, the last one in the segment is
            // the nearest.
            const qsizetype hit = backwards ? text.lastIndexOf(QChar(0xFFFC)) : text.indexOf(QChar(0xFFFC));
            if (hit >= 0)
                return TQTextLocationMakeByChangingFineOffset(segmentRange.location + static_cast<std::uint64_t>(hit),
                                                              location);
        }
        const auto length = static_cast<std::int64_t>(segmentRange.length);
        location = TQTextLocationStepCharacters(backwards ? -length : length, location);
    }
}

// With one marker on 10-14 and another on 14-20, the range 10-20 gives 10-14 forwards and 14-20
// backwards. If the probed character has no marker, the result is the unmarked stretch and marker
// is null.
TQTextLocationRange extractSingleMarkerLocationRange(const Ref<const AttributedString>& s, TQTextLocationRange range,
                                                     bool backwards, const TQMarkerType** marker) {
    const Ref<const AttributedString> holder = attributedStringAtTextLocation(s, range.location);
    const std::uint64_t start = TQTextLocationGetFineOffset(range.location);
    // An unresolved location, an empty range or one past the end of its string gives a zero-length
    // range at the same location, and marker is cleared so that no old pointer remains.
    if (!holder || range.length == 0 || start + range.length > holder->length()) {
        if (marker) *marker = nullptr;
        return TQTextLocationRangeMake(0, range.location);
    }
    // Limiting the lookup to the range cuts off a marker that continues outside it.
    const Range limit = MakeRange(start, range.length);
    Range run;
    const ObjectRef value = holder->attributeAtIndexLongestEffectiveRangeInRange(
        kMarkerKey, backwards ? limit.end() - 1 : start, &run, limit);
    // The pointer is borrowed: the local reference ends with this call, so the marker must be kept
    // alive by something else, such as the string's attributes.
    if (marker) *marker = dynamic_cast<const TQMarkerType*>(value.get());
    return TQTextLocationRangeMake(run.length, TQTextLocationMakeByChangingFineOffset(run.location, range.location));
}

namespace {

// Hides the direction from findNextMarkedText: locations go in and come out in the ordinary form,
// and the backward form is used only inside these methods.
struct MarkerSearch {
    // Held by reference, so the object must not outlive the caller's string reference.
    const Ref<const AttributedString>& mainText;
    bool backwards;
    const TQAutotitleSetup* autotitleSetup;

    // The next reference from the position, in the ordinary form.
    TQTextLocation nextReference(TQTextLocation from) const {
        if (!backwards) return searchForNextNoteStartingAt(*mainText, from, nullptr, false);
        const TQTextLocation found =
            searchForNextNoteStartingAt(*mainText, TQTextLocationAdaptToBackwards(from), nullptr, true);
        // The not-found location is returned as it is, since there is no position to convert.
        return TQTextLocationNotFound(found) ? found : TQTextLocationAdaptFromBackwards(found);
    }
    // The next marked stretch of the text from the position, as a range in the ordinary form.
    std::optional<TQTextLocationRange> search(const Ref<const AttributedString>& text, TQTextLocation from,
                                              const TQAutotitleSetup* setup) const {
        // Expression and marker filter are the same for each search, so they are built once.
        // "Anything" alone selects the attribute-only search, and an unmarked run fails because
        // its default is the marker of value 0.
        static const Ref<const TQRegexGroup> anything = TQRegexGroup::groupWithElements({TQRegexAnything::make()});
        static const Dictionary anyMarker{{kMarkerKey, ObjectRef(TQMarkerType::anyMarkerType())}};
        // A copy in the form the search expects; the search then overwrites it with the start of
        // the match.
        TQTextLocation at = backwards ? TQTextLocationAdaptToBackwards(from) : from;
        const std::optional<TQRegexRanges> match = searchForRegexFromLocation(
            text, {.regex = anything.get(), .attributes = &anyMarker, .backwards = backwards}, at,
            kTQMatchLocationMarkerSearch, setup);
        if (!match) return std::nullopt;
        // The start comes from the updated location, which also says which nested text holds the
        // match; the match itself supplies only the length.
        const TQTextLocationRange range = TQTextLocationRangeMake((*match)[0].length, at);
        return backwards ? TQTextLocationRangeAdaptFromBackwards(range) : range;
    }
    // The side from which a note is entered: its start forwards, its end backwards.
    TQTextLocation noteTextEdge(const TQNote& note) const {
        return TQTextLocationMakePlain(backwards ? note.text()->length() : 0);
    }
};

}  // namespace

// Moves between two states. Without a note, it looks in the main text for the nearer of the next
// marked run and the next note reference; with a note, it searches the note's text while
// mainPosition remembers the reference, so the main text can be resumed there.
TQTextLocationRange findNextMarkedText(const Ref<const AttributedString>& mainText, TQTextLocationRange start,
                                       const TQDocumentPart& part, Ref<const TQDocumentPart>* foundPart, bool backwards,
                                       const TQAutotitleSetup* autotitleSetup) {
    if (foundPart) *foundPart = nullptr;
    const MarkerSearch m{mainText, backwards, autotitleSetup};
    const bool inNote = part.type() == kDP_Note;
    if (part.type() != kDP_MainColumn && !inNote)
        start = TQTextLocationRangeMake(0, TQTextLocationMakePlain(backwards ? mainText->length() : 0));

    Ref<const TQNote> note;
    Ref<const TQDocumentPart> notePart;
    TQTextLocation notePosition = TQTextLocationMakePlain(kNotFound);
    TQTextLocation mainPosition;
    if (!inNote && start.length > 0 && !TQTextLocationIsInlineLocation(start.location)) {
        // The previous result still selected: a reference inside it leads into its note.
        const TQMarkerType* marker = nullptr;
        const TQTextLocationRange single = extractSingleMarkerLocationRange(mainText, start, backwards, &marker);
        // The start must be exactly one marker's run. A selection that covers only part of a run,
        // or several runs, is treated as an ordinary starting range.
        if (marker && marker->value() != 0 && TQTextLocationRangesEqual(single, start)) {
            const TQTextLocation reference =
                m.nextReference(backwards ? TQTextLocationRangeGetLocationAfter(start) : start.location);
            if (!TQTextLocationNotFound(reference) && TQTextLocationWithinRange(reference, start)) {
                note = noteAtTextLocation(*mainText, reference);
                if (note) {
                    notePart = TQDocumentPart::documentPartWithNoteNoteTextLocationHint(note, reference);
                    notePosition = m.noteTextEdge(*note);
                    // Set to the reference, not to the end of the selection, so that marked text
                    // after the reference is still found if the note has none.
                    mainPosition = reference;
                }
            }
        }
    }
    if (!note) {
        // The start range itself is not searched again: forwards begins after it, backwards before
        // it.
        const TQTextLocation position = backwards ? start.location : TQTextLocationRangeGetLocationAfter(start);
        if (inNote && part.note()) {
            note = part.note();
            notePart = TQDocumentPart::documentPartWithNote(note);
            notePosition = position;
            // The main text is resumed at the note's reference. If that is not found, the loop
            // below ends with the empty range.
            mainPosition = findNoteTextLocationWithDocumentPart(*mainText, part);
        } else {
            mainPosition = position;
        }
    }

    TQTextLocationRange found = TQTextLocationRangeMakeEmpty();
    Ref<const AttributedString> holder = mainText;
    for (;;) {
        if (TQTextLocationNotFound(mainPosition) ||
            (backwards ? mainPosition.rootOffset == 0 : mainPosition.rootOffset >= mainText->length()))
            return TQTextLocationRangeMakeEmpty();
        if (note) {
            // No autotitle setup is passed for a note's text; it is used for the main text only.
            if (const std::optional<TQTextLocationRange> r = m.search(note->text(), notePosition, nullptr)) {
                if (foundPart)
                    *foundPart = TQDocumentPart::documentPartWithNoteNoteTextLocationHint(note, mainPosition);
                found = *r;
                holder = note->text();
                break;
            }
            note = nullptr;
            // Without this step, the reference just visited would be found again and the loop
            // would not end. Backwards, the search already continues in front of the reference.
            if (!backwards) mainPosition = TQTextLocationStepOneCharacter(mainPosition);
            continue;
        }
        const TQTextLocation reference = m.nextReference(mainPosition);
        const std::optional<TQTextLocationRange> r = m.search(mainText, mainPosition, autotitleSetup);
        // Decides whether the note is visited before the marked run is reported. Forwards, with a
        // reference at 30, a run 30-35 waits for the note, while a run 25-35 is reported first.
        // Backwards, for a run 20-30, a reference at 29 goes first and one at 28 does not.
        const bool referenceFirst = !TQTextLocationNotFound(reference) && r &&
                                    (backwards ? TQTextLocationsCompare(TQTextLocationStepOneCharacter(reference),
                                                                        TQTextLocationRangeMax(*r)) >= 0
                                               : TQTextLocationsCompare(reference, r->location) <= 0);
        if (r && !referenceFirst) {
            if (foundPart) *foundPart = TQDocumentPart::mainColumnPart();
            found = *r;
            break;
        }
        // Reached when the note comes first or no marked run is left; without a reference either,
        // the search is over.
        if (TQTextLocationNotFound(reference)) return TQTextLocationRangeMakeEmpty();
        mainPosition = reference;
        note = noteAtTextLocation(*mainText, reference);
        if (!note) return TQTextLocationRangeMakeEmpty();
        notePosition = m.noteTextEdge(*note);
    }
    // The run found may join neighbouring runs of different markers, since the filter accepts them
    // all. It is cut to the marker nearest in the search direction, in the string its offsets
    // count in.
    return extractSingleMarkerLocationRange(holder, found, backwards, nullptr);
}

QStringList detectURLs(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && (text[start].isSpace() || text[start] == QChar(0x2028))) ++start;
    // The token ends at the first character not allowed in a URL, so text after a space is
    // ignored.
    const QString token = leadingRun(QStringView(text).mid(start), isURLCharacter);
    if (token.isEmpty()) return {};
    // A token with one of these prefixes is returned unchanged, before the tests for addresses and
    // bare names.
    for (const char* prefix : {"http://", "https://", "ftp://", "mailto:"})
        if (token.startsWith(QLatin1String(prefix))) return {token};
    if (const qsizetype at = token.indexOf(QLatin1Char('@')); at >= 0) {
        const QString user = token.left(at);
        const QString host = leadingRun(QStringView(token).mid(at + 1), isHostCharacter);
        // Both values go into one arg call, which replaces in a single pass. Chained calls could
        // expand a "%2" inside the user part, as the percent sign is allowed in a token.
        if (!user.isEmpty() && !host.isEmpty()) return {QStringLiteral("mailto:%1@%2").arg(user, host)};
        return {};
    }
    const QString host = leadingRun(token, isHostCharacter);
    if (host.isEmpty()) return {};
    const QStringList pieces = host.split(QLatin1Char('.'));
    // A name without a dot, such as "localhost" or a bare "www", is not taken for a URL.
    if (pieces.size() < 2) return {};
    if (pieces.first() == QLatin1String("www") || topLevelDomains().contains(pieces.last()))
        return {QStringLiteral("http://") + token};
    return {};
}

}  // namespace kavrit
