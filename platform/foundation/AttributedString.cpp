/*
 * Keeps a text and an array of attribute runs over it in step: reads find the run at an index,
 * edits replace the same range in both. Public calls check their index or range first and raise
 * kRangeException before anything changes, then work on run positions. Text edits go through
 * replace(), while attribute edits rewrite runs only, mostly through modifyAttributes(). Edits end
 * in didEdit(), whose counter tells a running enumeration that its run position is stale.
 * Attribute dictionaries may be shared between runs, so a change is made in a copy that takes the
 * old one's place.
 */
#include "platform/foundation/AttributedString.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Invariant.h"
#include "platform/foundation/StringFormat.h"

#include <QStringList>

#include <algorithm>
#include <unordered_map>

namespace kavrit {

using Run = AttributedStringRunArray::Run;
using Position = AttributedStringRunArray::Position;

namespace {

// Turns null into the shared empty dictionary, so that no run made from it holds null. The readers
// below dereference a run's attributes without a test.
AttributedString::Attributes orEmpty(AttributedString::Attributes a) {
    return a ? std::move(a) : AttributedString::emptyAttributes();
}

// Copies a dictionary that the caller can still change. Without the copy, a later change by the
// caller would alter the runs unseen by didEdit() and could leave neighbouring runs equal.
AttributedString::Attributes frozenCopy(const Ref<Dictionary>& a) {
    if (!a) return AttributedString::emptyAttributes();
    return makeRef<Dictionary>(*a);
}

}  // namespace

// One dictionary made on the first call and handed out by reference from then on, so plain texts
// share it instead of allocating their own.
const AttributedString::Attributes& AttributedString::emptyAttributes() {
    static const Attributes empty = makeRef<Dictionary>();
    return empty;
}

AttributedString::AttributedString(QString string) : AttributedString(std::move(string), Attributes()) {}

AttributedString::AttributedString(QString string, Attributes attributes) : text_(std::move(string)) {
    // Inserts one run over the whole text at {0, 0} of the still empty run array. An empty string
    // gives a run of length zero here. The edit count stays as it is, since nothing can be
    // enumerating yet.
    runs_.replace({0, 0}, {{orEmpty(std::move(attributes)), length()}});
    if constexpr (kTQCheckInvariants) runs_.checkInvariants(length());
}

AttributedString::AttributedString(QString string, const Ref<Dictionary>& attributes)
    : AttributedString(std::move(string), frozenCopy(attributes)) {}

void AttributedString::checkIndex(std::uint64_t index, const char* method) const {
    // An index must name an existing character, so index == length() raises, and on an empty text
    // every index does.
    if (index >= length())
        TQRaise(kRangeException,
                TQFormat(QStringLiteral("AttributedString %1: index %2 out of bounds; string length %3"), method, index,
                         length()));
}

void AttributedString::checkRange(Range range, const char* method) const {
    // Subtracts instead of adding location and length, since the sum of two 64-bit values could
    // wrap round and pass. With length 10, {8, 3} raises because 3 > 10 - 8, while {10, 0} passes:
    // an empty range at the end is valid. The first test keeps the subtraction from going below
    // zero.
    if (range.location > length() || range.length > length() - range.location)
        TQRaise(kRangeException,
                TQFormat(QStringLiteral("AttributedString %1: range %2 out of bounds; string length %3"), method,
                         StringFromRange(range), length()));
}

// ---- Reading

AttributedString::Attributes AttributedString::attributesAtIndex(std::uint64_t index, Range* effectiveRange) const {
    checkIndex(index, "attributesAtIndex");
    const auto p = runs_.find(index);
    if (!effectiveRange) return runs_.attributesOf(p);
    // The range given back is the whole run, not clipped to anything. One lookup serves both the
    // attributes and the range.
    return runs_.runAt(p, *effectiveRange);
}

AttributedString::Attributes
AttributedString::attributesAtIndexLongestEffectiveRangeInRange(std::uint64_t index, Range* range, Range limit) const {
    checkIndex(index, "attributesAtIndexLongestEffectiveRangeInRange");
    checkRange(limit, "attributesAtIndexLongestEffectiveRangeInRange");
    const auto p = runs_.find(index);
    // Neighbouring runs never hold equal dictionaries, so the run is the longest range.
    if (range) *range = IntersectionRange(runs_.rangeOf(p), limit);
    return runs_.attributesOf(p);
}

ObjectRef AttributedString::attributeAtIndex(const QString& key, std::uint64_t index, Range* effectiveRange) const {
    checkIndex(index, "attributeAtIndex");
    const auto p = runs_.find(index);
    // This is the range of the run, which can be shorter than the stretch over which the key keeps
    // its value: a neighbour may differ only in another key. The longest-range variant below looks
    // past such borders.
    if (effectiveRange) *effectiveRange = runs_.rangeOf(p);
    return runs_.attributesOf(p)->objectForKey(key);
}

ObjectRef AttributedString::attributeAtIndexLongestEffectiveRangeInRange(const QString& key, std::uint64_t index,
                                                                         Range* range, Range limit) const {
    checkIndex(index, "attributeAtIndexLongestEffectiveRangeInRange");
    checkRange(limit, "attributeAtIndexLongestEffectiveRangeInRange");
    const auto at = runs_.find(index);
    // A raw pointer is enough while walking, because the run's dictionary keeps the value alive
    // and nothing is edited before the return wraps it in a reference. Null means the key is
    // absent, and absent matches absent.
    const Object* value = runs_.attributesOf(at)->rawObjectForKey(key);
    if (range) {
        // Grows the run's range both ways while the key's value stays equal, then clips it. With
        // the same value in [0, 3) and [3, 5), another in [5, 9), index 4 and limit {1, 6}: start
        // goes from 3 to 0, end stays 5, and {0, 5} is clipped to {1, 4}. Both walks stop once
        // they reach the limit, so a long text is not scanned in full.
        Range r = runs_.rangeOf(at);
        std::uint64_t start = r.location, end = r.end();
        auto p = at;
        while (start > limit.location && runs_.previous(p) &&
               TQObjectsOrNilsEqual(value, runs_.attributesOf(p)->rawObjectForKey(key)))
            start = runs_.rangeOf(p).location;
        // The backward walk has moved p, so the forward one starts again from the run of the
        // index.
        p = at;
        while (end < limit.end() && runs_.next(p) &&
               TQObjectsOrNilsEqual(value, runs_.attributesOf(p)->rawObjectForKey(key)))
            end = runs_.rangeOf(p).end();
        *range = IntersectionRange({start, end - start}, limit);
    }
    return ObjectRef(value);
}

Ref<AttributedString> AttributedString::attributedSubstringFromRange(Range range) const {
    checkRange(range, "attributedSubstringFromRange");
    auto result = makeRef<AttributedString>();
    // The new object is empty, so this fills it at {0, 0} with the text and the runs of the same
    // range, keeping their lengths in agreement.
    result->replace({0, 0}, substringFromRange(range), runs_.runsInRange(range));
    return result;
}

void AttributedString::enumerateAttributesInRange(Range range, const AttributesBlock& fn) const {
    checkRange(range, "enumerateAttributesInRange");
    std::uint64_t pos = range.location;
    std::uint64_t end = range.end();
    // An empty range makes no call of fn. It must leave before find(), because its location may
    // equal length(), where there is no run.
    if (pos >= end) return;
    auto p = runs_.find(pos);
    for (;;) {
        // The callback may edit this text through a reference of its own. The count taken before
        // the call shows afterwards whether p can still be used.
        const std::uint32_t edits = editCount_;
        Range run;
        // Held by value, so the dictionary outlives a callback that replaces its run.
        const Attributes attributes = runs_.runAt(p, run);
        run = IntersectionRange(run, {pos, end - pos});
        bool stop = false;
        fn(attributes, run, stop);
        pos = run.end();
        if (stop) return;
        if (edits != editCount_) {
            // After an edit the end is cut to the new length and the run is looked up again. The
            // position stays a plain index and is not shifted for text inserted or deleted before
            // it, so the walk goes on at the same number in the changed text.
            end = std::min(end, length());
            if (pos >= end) return;
            p = runs_.find(pos);
        } else if (pos >= end || !runs_.next(p)) {
            return;
        }
    }
}

void AttributedString::enumerateAttributeInRange(const QString& key, Range range, const AttributeBlock& fn) const {
    checkRange(range, "enumerateAttributeInRange");
    std::uint64_t pos = range.location;
    std::uint64_t end = range.end();
    if (pos >= end) return;
    auto p = runs_.find(pos);
    for (;;) {
        const std::uint32_t edits = editCount_;
        // A counted reference, since the callback below may free the dictionary the value came
        // from.
        const ObjectRef value = runs_.attributesOf(p)->objectForKey(key);
        // Joins runs with an equal value for the key into one call. With value A in [0, 4) and [4,
        // 6), B in [6, 10) and range {2, 6}: stretch grows from 4 to 6, fn gets {2, 4}, then B is
        // clipped at 8 and fn gets {6, 2}.
        std::uint64_t stretch = std::min(runs_.rangeOf(p).end(), end);
        bool more = true;
        while (stretch < end) {
            more = runs_.next(p);
            if (!more) break;
            if (!TQObjectsOrNilsEqual(value.get(), runs_.attributesOf(p)->rawObjectForKey(key))) break;
            stretch = std::min(runs_.rangeOf(p).end(), end);
        }
        bool stop = false;
        fn(value, {pos, stretch - pos}, stop);
        pos = stretch;
        if (stop) return;
        if (edits != editCount_) {
            end = std::min(end, length());
            if (pos >= end) return;
            p = runs_.find(pos);
        } else if (pos >= end || !more) {
            return;
        }
        // Otherwise p is already the first run of the next stretch.
    }
}

bool AttributedString::isEqualToAttributedString(const AttributedString& other) const {
    // The lengths must be compared before sameText(), which reads other at this text's offsets and
    // would raise on a shorter one.
    return this == &other || (length() == other.length() && runs_.isEqual(other.runs_) && sameText(other));
}

bool AttributedString::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && isEqualToAttributedString(static_cast<const AttributedString&>(other));
}

// Only the text is hashed. Equal objects have equal text and so equal hashes, while texts that
// differ in attributes alone share a hash.
std::size_t AttributedString::hash() const { return qHash(string()); }

QString AttributedString::substringFromRange(Range range) const {
    checkRange(range, "substringFromRange");
    return text_.mid(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length));
}

// The view may point into scratch, so the caller keeps scratch alive and unchanged for as long as
// it uses the view.
QStringView AttributedString::viewOfRange(Range range, QString& scratch) const {
    checkRange(range, "viewOfRange");
    return text_.view(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length), scratch);
}

bool AttributedString::sameText(const AttributedString& other) const {
    // A piece at a time, so that neither text is made whole for the comparison.
    constexpr std::uint64_t kPiece = 4096;
    // Two buffers, because both views must be valid at once in the comparison.
    QString mine, theirs;
    for (std::uint64_t at = 0; at < length(); at += kPiece) {
        const Range piece{at, std::min(kPiece, length() - at)};
        if (viewOfRange(piece, mine) != other.viewOfRange(piece, theirs)) return false;
    }
    return true;
}

QString AttributedString::description() const {
    QString out;
    enumerateAttributesInRange({0, length()}, [&](const Attributes& attributes, Range range, bool&) {
        out += substringFromRange(range);
        out += attributes->description();
    });
    return out;
}

// ---- Editing

void AttributedString::didEdit() {
    // Called after text and runs both have their new state, as the check compares the runs with
    // the new length. An edit that skips this would leave an enumeration on a stale position.
    ++editCount_;
    if constexpr (kTQCheckInvariants) runs_.checkInvariants(length());
}

// Does no range check, so callers do it first. The lengths of the runs must add up to the length
// of text.
void AttributedString::replace(Range range, const QString& text, std::vector<Run> runs) {
    text_.replace(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length), text);
    runs_.replace(range, std::move(runs));
    didEdit();
}

void AttributedString::setAttributesRange(Attributes attributes, Range range) {
    checkRange(range, "setAttributesRange");
    // An empty range leaves the edit count alone, so an enumeration in progress need not look its
    // run up again.
    if (range.length == 0) return;
    runs_.replace(range, {{orEmpty(std::move(attributes)), range.length}});
    didEdit();
}

void AttributedString::setAttributesRange(const Ref<Dictionary>& attributes, Range range) {
    checkRange(range, "setAttributesRange");
    setAttributesRange(frozenCopy(attributes), range);
}

// Rewrites the attributes in a range the caller has checked. The transform returns a new
// dictionary, or null to keep the old one. It runs once for several runs of equal content, so its
// result may depend on nothing but the dictionary it is given.
void AttributedString::modifyAttributes(Range range, const std::function<Attributes(const Dictionary&)>& transform,
                                        AttributesSharing* across) {
    // The runs are rewritten a stretch at a time, so the dictionaries a stretch lets go are freed
    // before the next is made: an edit over many runs, each with its own dictionary (as a reader
    // makes them), never holds every old dictionary and every new one at once. A stretch's first
    // run may have merged with the rewritten one before it; the transforms (adding or removing
    // keys) keep what they already made.
    constexpr std::size_t kRunsAStretch = 1024;
    const std::uint64_t end = range.end();
    if (range.length > 0) {
        // A range inside one run (a paragraph's or a section's attributes, as readers add them)
        // needs no table of results.
        const Position p = runs_.find(range.location);
        if (runs_.rangeOf(p).end() >= end) {
            Attributes result = transform(*runs_.attributesOf(p));
            if (result && across) result = across->share(std::move(result));
            if (!result || result.get() == runs_.attributesOf(p).get()) return;
            runs_.replace(range, {{std::move(result), range.length}});
            didEdit();
            return;
        }
    }
    // Equal results made apart, in any stretch (and in the texts sharing across), are one dictionary.
    AttributesSharing ownResults;
    AttributesSharing& sharedResults = across ? *across : ownResults;
    bool changed = false;
    for (std::uint64_t pos = range.location; pos < end;) {
        Position p = runs_.find(pos);
        std::uint64_t stop = std::min(runs_.rangeOf(p).end(), end);
        // n starts at 1 because the first run is already counted. 2500 runs make stretches of
        // 1024, 1024 and 452.
        for (std::size_t n = 1; n < kRunsAStretch && stop < end && runs_.next(p); ++n)
            stop = std::min(runs_.rangeOf(p).end(), end);
        const Range stretch{pos, stop - pos};
        auto runs = runs_.runsInRange(stretch);
        // One result per distinct content, so that runs with equal dictionaries, shared or made
        // apart, share one result; null keeps a run's own.
        AttributesContentMap<Attributes> results;
        bool rewritten = false;
        for (Run& run : runs) {
            auto [it, fresh] = results.try_emplace(run.attributes);
            if (fresh) {
                it->second = transform(*run.attributes);
                if (it->second) it->second = sharedResults.share(std::move(it->second));
            }
            if (it->second && it->second.get() != run.attributes.get()) {
                run.attributes = it->second;
                rewritten = true;
            }
        }
        // The map's keys hold references to the old dictionaries. Dropping them first lets the
        // replace below release those that nothing else uses.
        results.clear();
        if (rewritten) {
            runs_.replace(stretch, std::move(runs));
            changed = true;
        }
        // Attribute changes keep the text length, so stop is still the right index even where runs
        // have merged.
        pos = stop;
    }
    // The whole call counts as one edit, and as none when every transform kept what it was given.
    if (changed) didEdit();
}

void AttributedString::addAttributeValueRange(const QString& key, ObjectRef value, Range range) {
    checkRange(range, "addAttributeValueRange");
    if (!value)
        TQRaise(kInvalidArgumentException,
                TQFormat(QStringLiteral("AttributedString addAttributeValueRange: nil value for key %1"), key));
    modifyAttributes(range, [&](const Dictionary& d) -> Attributes {
        // Compares identity, not equality: a different object that is equal to the stored value
        // still takes its place.
        if (d.rawObjectForKey(key) == value.get()) return {};
        auto copy = makeRef<Dictionary>(d);
        copy->setObjectForKey(value, key);
        return copy;
    });
}

namespace {

// The dictionary with the attributes added, or null when it holds them already.
AttributedString::Attributes withAttributesAdded(const Dictionary& d, const Dictionary& attributes) {
    bool same = true;
    // Identity again, so a single value that is another object is enough to make a copy.
    for (const auto& [key, value] : attributes)
        if (d.rawObjectForKey(key) != value.get()) same = false;
    if (same) return {};
    auto copy = makeRef<Dictionary>(d);
    copy->addEntriesFromDictionary(attributes);
    return copy;
}

}  // namespace

void AttributedString::addAttributesRange(const Dictionary& attributes, Range range) {
    checkRange(range, "addAttributesRange");
    if (attributes.isEmpty()) return;
    modifyAttributes(range, [&](const Dictionary& d) { return withAttributesAdded(d, attributes); });
}

void AttributedString::addAttributesRange(const Dictionary& attributes, Range range, AttributesSharing& across) {
    checkRange(range, "addAttributesRange");
    // With nothing to add, no run is visited and across is left untouched.
    if (attributes.isEmpty()) return;
    modifyAttributes(
        range, [&](const Dictionary& d) { return withAttributesAdded(d, attributes); }, &across);
}

bool AttributedString::anyRunHolds(Range range, const std::function<bool(const Dictionary&)>& holds) const {
    const std::uint64_t end = range.end();
    // Must come before find(), as an empty range may lie at the end of the text, where no run
    // exists.
    if (range.length == 0) return false;
    for (Position p = runs_.find(range.location);;) {
        if (holds(*runs_.attributesOf(p))) return true;
        if (runs_.rangeOf(p).end() >= end || !runs_.next(p)) return false;
    }
}

void AttributedString::removeAttributeRange(const QString& key, Range range) {
    checkRange(range, "removeAttributeRange");
    // A scan that allocates nothing. If no run has the key, the call ends without building
    // stretches, copies or result maps.
    if (!anyRunHolds(range, [&](const Dictionary& d) { return d.containsKey(key); })) return;
    modifyAttributes(range, [&](const Dictionary& d) -> Attributes {
        if (!d.containsKey(key)) return {};
        auto copy = makeRef<Dictionary>(d);
        copy->removeObjectForKey(key);
        return copy;
    });
}

void AttributedString::removeAttributesRange(const std::vector<QString>& keys, Range range) {
    checkRange(range, "removeAttributesRange");
    const auto holdsAny = [&](const Dictionary& d) {
        return std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return d.containsKey(key); });
    };
    if (!anyRunHolds(range, holdsAny)) return;
    modifyAttributes(range, [&](const Dictionary& d) -> Attributes {
        // Runs without any of the keys keep their dictionary, even though another run in the range
        // made the edit necessary.
        if (!holdsAny(d)) return nullptr;
        auto copy = makeRef<Dictionary>(d);
        copy->removeObjectsForKeys(keys);
        return copy;
    });
}

void AttributedString::replaceCharactersInRangeWithString(Range range, const QString& string) {
    checkRange(range, "replaceCharactersInRangeWithString");
    if (range.length == 0 && string.isEmpty()) return;
    // New text takes the attributes of the first replaced character, or for an insertion those of
    // the character before it. With A on [0, 3) and B on [3, 6), replacing {2, 2} gives A and
    // inserting at 3 gives A from index 2. Inserting at 0 takes those of index 0, and an empty
    // text gives the empty dictionary.
    Attributes attributes;
    if (range.length > 0)
        attributes = runs_.attributesOf(runs_.find(range.location));
    else if (range.location > 0)
        attributes = runs_.attributesOf(runs_.find(range.location - 1));
    else if (length() > 0)
        attributes = runs_.attributesOf(runs_.find(0));
    else
        attributes = emptyAttributes();
    const auto inserted = static_cast<std::uint64_t>(string.size());
    replace(range, string, {{std::move(attributes), inserted}});
}

// The inserted text brings its own runs, so nothing is taken from the surroundings. An empty
// string here deletes the range.
void AttributedString::replaceCharactersInRangeWithAttributedString(Range range, const AttributedString& string) {
    checkRange(range, "replaceCharactersInRangeWithAttributedString");
    // Copies first: string may be the receiver.
    const QString text = string.substringFromRange({0, string.length()});
    auto runs = string.runs_.runsInRange({0, string.length()});
    replace(range, text, std::move(runs));
}

void AttributedString::insertAttributedStringAtIndex(const AttributedString& string, std::uint64_t index) {
    // index == length() is allowed and appends.
    if (index > length())
        TQRaise(
            kRangeException,
            TQFormat(QStringLiteral(
                         "AttributedString insertAttributedStringAtIndex: index %1 out of bounds; string length %2"),
                     index, length()));
    replaceCharactersInRangeWithAttributedString({index, 0}, string);
}

void AttributedString::appendAttributedString(const AttributedString& string) {
    // Appending a text to itself doubles it, because the callee copies text and runs before it
    // edits.
    replaceCharactersInRangeWithAttributedString({length(), 0}, string);
}

void AttributedString::appendRuns(const QString& text, std::vector<AttributedStringRunArray::Run> runs) {
    if (text.isEmpty()) return;
    // Runs from the caller may have null attributes, which are filled in before they are stored.
    // Their lengths must add up to the length of text.
    for (AttributedStringRunArray::Run& run : runs) run.attributes = orEmpty(std::move(run.attributes));
    replace({length(), 0}, text, std::move(runs));
}

void AttributedString::deleteCharactersInRange(Range range) {
    checkRange(range, "deleteCharactersInRange");
    if (range.length == 0) return;
    replace(range, QString(), {});
}

void AttributedString::setAttributedString(const AttributedString& string) {
    // Setting a text to itself is no edit, so the count stays and enumerations go on undisturbed.
    if (&string == this) return;
    text_ = string.text_;
    runs_ = string.runs_;
    didEdit();
}

}  // namespace kavrit
