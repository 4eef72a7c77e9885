// The element tree: construction and the group invariants, settings dictionaries, equality, the
// kind queries and the conversions between search and replace expressions.

#include "find/TQRegex.h"
#include "find/TQRegexKeys.h"

#include "find/TQRegexMatch.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/CodePointString.h"
#include "platform/foundation/Exception.h"

#include <QChar>

#include <typeinfo>

namespace kavrit {

namespace {

using namespace regexkeys;

// A code point an element may hold: surrogates and values past U+10FFFF become U+FFFD.
std::uint32_t validCodePoint(std::uint64_t c) {
    // The parameter is 64 bits wide so that the range test sees the whole value before it is
    // narrowed. 0x100000041 gives U+FFFD here; cut to 32 bits first, it would pass as 0x41, the
    // letter A. The bounds themselves, 0 and 0x10FFFF, are kept.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return static_cast<std::uint32_t>(c);
}

std::size_t combine(std::size_t seed, std::size_t value) {
    // The shifted copies of the seed make the result depend on order, so a sequence and its
    // reverse normally hash differently. The hash methods below chain their fields through this
    // and must feed them in a fixed order.
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

template <class T>
bool isExactly(const TQRegex& element) {
    // Compares the dynamic type, so an object of a derived class does not count as T. The static
    // casts to TQRegexGroup further down rely on this test. The reference must come from a
    // non-null element, which the group constructor ensures for elements_ by dropping null
    // entries.
    return typeid(element) == typeid(T);
}

// An integer of a settings dictionary as a 32-bit value.
std::uint32_t uint32ForKey(const Dictionary& d, const QString& key, std::uint32_t fallback) {
    // Narrowing keeps the low 32 bits, so a stored -1 reads back as 4294967295. The fallback is
    // used when the key is absent, not when its value is out of range.
    return d.containsKey(key) ? static_cast<std::uint32_t>(d.intForKey(key, fallback)) : fallback;
}

// The first code point of a text, or 0.
std::uint32_t firstCodePoint(const QString& s) {
    if (s.isEmpty()) return 0;
    // The size test comes first so that s[1] is not read in a text of one unit. Units D83D DE00
    // give U+1F600; a surrogate without its partner is returned as it is and becomes U+FFFD when
    // the element constructor runs validCodePoint.
    if (s.size() >= 2 && QChar::isHighSurrogate(s[0].unicode()) && QChar::isLowSurrogate(s[1].unicode()))
        return QChar::surrogateToUcs4(s[0], s[1]);
    return s[0].unicode();
}

}  // namespace

// ---- Options and locations

std::uint16_t TQMatchOptionsMakeValid(std::uint64_t options) { return static_cast<std::uint16_t>(options & 0xFFFF); }

std::uint16_t TQMatchLocationMakeValid(std::uint64_t location) {
    // Accepts one single bit from 1 to 128 or one of the two named constants. A mixture such as
    // 1|2 that equals neither constant falls to the default and searches everywhere. A location
    // already narrowed by matchLocationByRemovingConflictingLoations can therefore be widened
    // again if it is passed through here.
    switch (location) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
    case 128:
    case kTQMatchLocationEverywhere:
    case kTQMatchLocationSelection: return static_cast<std::uint16_t>(location);
    default: return kTQMatchLocationEverywhere;
    }
}

// ---- The base: what a class does not answer raises

void TQRegex::raiseNotImplemented(const char* operation) const {
    // Control must not come back from here: the value-returning defaults below consist of this
    // call alone and have no return statement to fall back on.
    TQRaise(kTQRegexError, TQFormat("TQRegex %1 not implemented by subclass", operation));
}

// The one default here that answers instead of raising: an element without a group of its own
// gives a fresh empty group, not null.
Ref<const TQRegexGroup> TQRegex::regex() { return TQRegexGroup::groupWithElements({}); }

bool TQRegex::isEmpty() const { raiseNotImplemented("isEmpty"); }
bool TQRegex::isAnything(bool) const { raiseNotImplemented("isAnything"); }
bool TQRegex::canDisturbRangingAttributes(bool) const { raiseNotImplemented("canDisturbRangingAttributes"); }
bool TQRegex::isReplaceFoundAlone(bool) const { raiseNotImplemented("isReplaceFoundAlone"); }
Ref<const Dictionary> TQRegex::attributesDictionary() const { raiseNotImplemented("attributesDictionary"); }
TQRegex::Element TQRegex::copyWithAttributesDictionary(const Dictionary&) const {
    raiseNotImplemented("copyWithAttributesDictionary");
}
Ref<const TQRegexMatch> TQRegex::matchAtOffset(TQRegexAttempt&, std::uint64_t, const TQRegexMatch*) const {
    // The text in the message differs from the C++ method name here and in several defaults below,
    // so search for the message text when tracing such an exception to its origin.
    raiseNotImplemented("matchInString");
}
Ref<AttributedString> TQRegex::compileReplacmentPiece(const AttributedString&, const TQRegexRanges&,
                                                      const Ref<const Dictionary>&) const {
    raiseNotImplemented("compileReplacmentWithOriginalString:backreferences:externalGroup");
}
void TQRegex::encodeWithTQXMLCoder(TQXMLEncoder&, bool) const {
    raiseNotImplemented("encodeWithTQXMLCoder:externalGroup");
}
void TQRegex::appendStringRepresentation(AttributedString&, bool, std::int64_t&) const {
    raiseNotImplemented("kavritStringRepresentation");
}
std::uint64_t TQRegex::stringRepresentationLength(bool) const { raiseNotImplemented("stringRepresentationLength"); }
QString TQRegex::plainTextRepresentation(bool) const { raiseNotImplemented("plainTextRepresentation"); }
TQRegexPosition TQRegex::regexPositionForStringRepresentationOffset(std::uint64_t, bool) const {
    raiseNotImplemented("regexPositionForStringRepresentationOffset");
}
std::uint64_t TQRegex::stringRepresentationOffsetForRegexPosition(const TQRegexPosition&, bool) const {
    raiseNotImplemented("stringRepresentationOffsetForRegexPosition");
}
TQRegex::Element TQRegex::regexAtPosition(const TQRegexPosition&) const { raiseNotImplemented("regexAtPosition"); }
TQRegex::Element TQRegex::regexByDeletingInPosition(const TQRegexPosition&, Range) const {
    raiseNotImplemented("regexByDeletingInPosition");
}
TQRegex::Element TQRegex::regexByGroupingInPosition(const TQRegexPosition&, Range) const {
    raiseNotImplemented("regexByGroupingInPosition");
}
TQRegex::Element TQRegex::regexByUngroupingInPosition(const TQRegexPosition&, Range) const {
    raiseNotImplemented("regexByUngroupingInPosition");
}
TQRegex::Element TQRegex::regexByInsertingRegexElements(const Elements&, const TQRegexPosition&) const {
    raiseNotImplemented("regexByInsertingRegexElements");
}
TQRegex::Element TQRegex::regexByReplacingRegexInPosition(const TQRegexPosition&, const Element&) const {
    raiseNotImplemented("regexByReplacingRegexInPosition");
}
TQRegexPosition TQRegex::wordRangeAtPosition(const TQRegexPosition&, Range*) const {
    raiseNotImplemented("wordRangeAtPosition");
}

// ---- Repeaters

Ref<const TQRegexMatch> TQRegexRepeater::doSingleMatchAtOffset(TQRegexAttempt&, std::uint64_t,
                                                               const TQRegexMatch*) const {
    TQRaise(kTQRegexError, QStringLiteral("TQRegexRepeater doSingleMatchInString not implemented by subclass"));
}

Ref<const Dictionary> TQRegexRepeater::attributesDictionary() const {
    // These are the keys repeatsWithAttributes reads back. Derived classes copy this dictionary
    // and add their own keys, so a key added here reaches the repeater classes that build on it.
    auto d = Dictionary::make();
    d->setObjectForKey(Number::withUInt(minRepeats()), kMinRepeatsKey);
    d->setObjectForKey(Number::withUInt(maxRepeats()), kMaxRepeatsKey);
    d->setObjectForKey(Number::withBool(greedy()), kGreedyKey);
    return d;
}

TQRegexRepeats TQRegexRepeater::repeatsWithAttributes(const Dictionary& attributes) {
    // A key that is absent gives its default, not the value of some existing element, so an empty
    // dictionary means exactly once and greedy. To change one setting, start from the full
    // attributesDictionary, as regexGroupBySettingName does.
    return {.minRepeats = uint32ForKey(attributes, kMinRepeatsKey, 1),
            .maxRepeats = uint32ForKey(attributes, kMaxRepeatsKey, 1),
            .greedy = attributes.boolForKey(kGreedyKey, true)};
}

bool TQRegexRepeater::isEqual(const Object& other) const {
    // The class test must come first, because it is what makes the cast valid. Derived isEqual
    // methods call this one before their own casts for the same reason.
    return isMemberOfClassOf(other) && static_cast<const TQRegexRepeater&>(other).repeats_ == repeats_;
}

std::size_t TQRegexRepeater::hash() const {
    // The class name separates elements of different classes that have equal repeats. The text of
    // typeid names is up to the implementation and may differ between runs, so this hash is for
    // use in memory and must not be stored.
    std::size_t h = std::hash<std::string_view>()(typeid(*this).name());
    h = combine(h, repeats_.minRepeats);
    h = combine(h, repeats_.maxRepeats);
    return combine(h, repeats_.greedy);
}

// ---- Groups

TQRegexGroup::TQRegexGroup(Elements elements, TQRegexGroupSettings settings)
    : TQRegexRepeater(settings.repeats), settings_(std::move(settings)) {
    // Without a name there is nothing to show, so the flag is cleared. Two unnamed groups thus
    // compare equal whatever flag they were given, and regexGroupBySettingName with an empty name
    // also turns the display off.
    if (settings_.name.isEmpty()) settings_.displayAsName = false;
    // Neighbouring literals become one.
    elements_.reserve(elements.size());
    // Null entries are skipped before the neighbour test, so literals "a" and "b" with a null
    // between them still become "ab". The rest of the class depends on both results: elements_
    // holds no null and no two literals side by side.
    for (Element& element : elements) {
        if (!element) continue;
        if (!elements_.empty() && element->isLiteral() && elements_.back()->isLiteral()) {
            // Literals are immutable and may be shared with other groups, so a joined literal
            // replaces the last entry instead of the old one being extended. The casts require
            // that isLiteral is true for TQRegexLiteral objects alone.
            elements_.back() = static_cast<const TQRegexLiteral&>(*elements_.back())
                                   .literalByAppendingLiteral(static_cast<const TQRegexLiteral&>(*element));
            continue;
        }
        elements_.push_back(std::move(element));
    }
    // Alternatives: the runs between Or separators; the run after the last Or only when one
    // alternative exists already.
    std::vector<Ref<const TQRegexGroup>> alternatives;
    // Empty runs yield no alternative. "a Or b" gives two, and so does "a Or Or b"; "Or b" and "a
    // Or" end with fewer than two, and options_ stays empty.
    Elements run;
    for (const Element& element : elements_) {
        if (isExactly<TQRegexOr>(*element)) {
            // The exchange leaves run empty for the next alternative. Building a group calls this
            // constructor again, but a run contains no Or, so the inner call finds no alternatives
            // and the recursion stops there.
            if (!run.empty()) alternatives.push_back(groupWithElements(std::exchange(run, {})));
            continue;
        }
        run.push_back(element);
    }
    if (!run.empty() && !alternatives.empty()) alternatives.push_back(groupWithElements(std::move(run)));
    // options_ is derived from elements_, which still holds the Or separators. Equality, hashing
    // and group numbering can therefore work from elements_ alone.
    if (alternatives.size() >= 2) options_ = std::move(alternatives);
}

Ref<const TQRegexGroup> TQRegexGroup::groupWithElements(Elements elements) {
    return makeRef<TQRegexGroup>(std::move(elements), TQRegexGroupSettings{});
}

Ref<const TQRegexGroup> TQRegexGroup::groupWithElements(Elements elements, TQRegexGroupSettings settings) {
    return makeRef<TQRegexGroup>(std::move(elements), std::move(settings));
}

Ref<const TQRegexGroup> TQRegexGroup::groupWithElementsAttributes(Elements elements, const Dictionary& attributes) {
    // Absent keys make a capturing group that is not negated and matches once, greedily. A setting
    // added to the group must be read here, written in attributesDictionary, and covered by
    // isEqual and hash; otherwise it is lost on copying or ignored in comparisons.
    return groupWithElements(std::move(elements), {.name = attributes.stringForKey(kNameKey),
                                                   .displayAsName = attributes.boolForKey(kDisplayNameKey, false),
                                                   .capturing = attributes.boolForKey(kCapturingKey, true),
                                                   .negated = attributes.boolForKey(kNegatedKey, false),
                                                   .repeats = repeatsWithAttributes(attributes)});
}

Ref<const TQRegexGroup> TQRegexGroup::regexGroupWithNewElements(Elements elements) const {
    // Passing the elements through the constructor again joins literals that have become
    // neighbours and recomputes the alternatives, while the name, flags and repeats of this group
    // carry over.
    return groupWithElements(std::move(elements), settings_);
}

Ref<const TQRegexGroup> TQRegexGroup::regexGroupBySettingName(const QString& name, bool displayAsName) const {
    // attributesDictionary returns a const dictionary, so a changeable copy is made. Overwriting
    // two keys in the full set keeps the capturing, negated and repeat settings, which would
    // otherwise fall back to their defaults.
    auto attributes = makeRef<Dictionary>(*attributesDictionary());
    attributes->setObjectForKey(String::with(name), kNameKey);
    attributes->setObjectForKey(Number::withBool(displayAsName), kDisplayNameKey);
    return refCast<const TQRegexGroup>(copyWithAttributesDictionary(*attributes));
}

Ref<const Dictionary> TQRegexGroup::attributesDictionary() const {
    auto d = makeRef<Dictionary>(*TQRegexRepeater::attributesDictionary());
    d->setObjectForKey(Number::withBool(capturing()), kCapturingKey);
    d->setObjectForKey(Number::withBool(negated()), kNegatedKey);
    d->setObjectForKey(Number::withBool(displayAsName()), kDisplayNameKey);
    d->setObjectForKey(String::with(name()), kNameKey);
    return d;
}

TQRegex::Element TQRegexGroup::copyWithAttributesDictionary(const Dictionary& attributes) const {
    // The element references are copied and the elements themselves shared, which is sound because
    // they are held as const.
    return groupWithElementsAttributes(elements_, attributes);
}

bool TQRegexGroup::isEmpty() const {
    // A group made of Or separators alone counts as empty, since no alternative has content. A
    // nested group counts as content even when that group is itself empty.
    for (const Element& element : elements_)
        if (!isExactly<TQRegexOr>(*element)) return false;
    return true;
}

bool TQRegexGroup::isAnything(bool externalGroup) const {
    // A lone Anything counts for the outermost group alone; the same content in a nested group
    // gives false.
    return externalGroup && elements_.size() == 1 && isExactly<TQRegexAnything>(*elements_[0]);
}

bool TQRegexGroup::isReplaceFoundAlone(bool externalGroup) const {
    return externalGroup && elements_.size() == 1 && isExactly<TQRegexFoundExpression>(*elements_[0]);
}

bool TQRegexGroup::canDisturbRangingAttributes(bool externalGroup) const { return !isReplaceFoundAlone(externalGroup); }

std::uint16_t TQRegexGroup::matchLocationByRemovingConflictingLoations(std::uint16_t location) const {
    // The location is passed from element to element, so the restrictions add up: a hyperlink and
    // a citation in one group clear both of their locations, in whichever order they stand.
    for (const Element& element : elements_) location = element->matchLocationByRemovingConflictingLoations(location);
    return location;
}

void TQRegexGroup::computeGroupIndexs(TQBackreferenceContext& context, std::int64_t& capturingGroupIndex,
                                      bool externalGroup) const {
    // A group takes its number before its children do, so numbers follow the opening parentheses:
    // in ((a)b)(c) the outer group is 1, (a) is 2 and (c) is 3. The external group itself is not
    // numbered. Only elements_ is walked, so the wrapper groups in options_ take no numbers.
    if (!externalGroup && capturing()) context.setGroupForIndex(this, ++capturingGroupIndex);
    for (const Element& element : elements_) element->computeGroupIndexs(context, capturingGroupIndex, false);
}

Ref<const TQRegexGroup> TQRegexGroup::regexGroupByConvertingToSearchExpression() const {
    Elements kept;
    // Only this level is filtered; nested groups are kept as they stand. Literals on both sides of
    // a removed found expression come together and are joined when the new group is built.
    for (const Element& element : elements_)
        if (!isExactly<TQRegexFoundExpression>(*element)) kept.push_back(element);
    // Null tells the caller that nothing is left, so the result must be tested before use.
    if (kept.empty()) return nullptr;
    return regexGroupWithNewElements(std::move(kept));
}

Ref<const TQRegexGroup> TQRegexGroup::regexGroupByConvertingToReplaceExpression(std::int64_t firstIndexMinusOne) const {
    // No text is matched here, so the context gets an empty string; it serves as the table from
    // group to number. With firstIndexMinusOne at 0 the first capturing group becomes 1.
    TQBackreferenceContext context{QStringView()};
    std::int64_t counter = firstIndexMinusOne;
    computeGroupIndexs(context, counter, true);
    Elements kept;
    for (const Element& element : elements_) {
        const TQRegex& e = *element;
        // Whatever is not named in these tests is dropped, such as Or separators, boundaries and
        // character sets.
        if (isExactly<TQRegexLiteral>(e) || isExactly<TQRegexBackreference>(e) ||
            isExactly<TQRegexFoundExpression>(e) || isExactly<TQRegexSpecialCharacter>(e)) {
            kept.push_back(element);
        } else if (isExactly<TQRegexGroup>(e)) {
            // The lookup goes by the address of the group, so it must use the same objects that
            // computeGroupIndexs has just walked. Nested groups use up numbers but yield no
            // element of their own: (a(b))(c) becomes references 1 and 3.
            const std::int64_t index = context.getIndexForGroup(static_cast<const TQRegexGroup*>(element.get()));
            // Backreferences are made for the numbers 1 to 9, so a tenth capturing group leaves
            // nothing in the replacement.
            if (index >= 1 && index <= 9) kept.push_back(TQRegexBackreference::backreferenceWithIndex(index));
        }
    }
    if (kept.empty()) return nullptr;
    return regexGroupWithNewElements(std::move(kept));
}

bool TQRegexGroup::isEqual(const Object& other) const {
    if (!TQRegexRepeater::isEqual(other)) return false;
    const auto& o = static_cast<const TQRegexGroup&>(other);
    // Comparing the sizes here lets the loop below index both vectors with the same i.
    if (o.capturing() != capturing() || o.negated() != negated() || o.displayAsName() != displayAsName() ||
        o.name() != name() || o.elements_.size() != elements_.size())
        return false;
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (!elements_[i]->isEqual(*o.elements_[i])) return false;
    return true;
}

std::size_t TQRegexGroup::hash() const {
    std::size_t h = combine(TQRegexRepeater::hash(), qHash(name()));
    // The shifts bind tighter than the ors, which packs the flags into three separate bits: a
    // capturing group shown by its name and not negated gives 1 | 4 = 5.
    h = combine(h, capturing() | negated() << 1 | displayAsName() << 2);
    for (const Element& element : elements_) h = combine(h, element->hash());
    return h;
}

// ---- Any character

Ref<const TQRegexAnyCharacter> TQRegexAnyCharacter::anyCharacter() { return makeRef<TQRegexAnyCharacter>(); }

TQRegex::Element TQRegexAnyCharacter::copyWithAttributesDictionary(const Dictionary& attributes) const {
    return makeRef<TQRegexAnyCharacter>(repeatsWithAttributes(attributes));
}

// ---- Character classes

Ref<const Dictionary> TQRegexCharacterClass::attributesDictionary() const {
    auto d = makeRef<Dictionary>(*TQRegexRepeater::attributesDictionary());
    d->setObjectForKey(Number::withBool(negated()), kNegatedKey);
    return d;
}

TQRegexClassSettings TQRegexCharacterClass::classSettingsWithAttributes(const Dictionary& attributes) {
    return {.negated = attributes.boolForKey(kNegatedKey, false), .repeats = repeatsWithAttributes(attributes)};
}

TQRegex::Element TQRegexCharacterClass::copyWithAttributesDictionary(const Dictionary& attributes) const {
    // Going through the virtual copyWithClassSettings lets a class without keys of its own
    // implement that method alone. A class with further keys, such as the set or the range, has to
    // override this method too, or its own values would be taken from the current element instead
    // of the dictionary.
    return copyWithClassSettings(classSettingsWithAttributes(attributes));
}

QString TQRegexPropertyClass::className() const {
    switch (kind_) {
    case Kind::Letter: return QStringLiteral("TQRegexLetter");
    case Kind::Digit: return QStringLiteral("TQRegexDigit");
    case Kind::Whitespace: return QStringLiteral("TQRegexWhitespace");
    case Kind::Alphanumeric: return QStringLiteral("TQRegexAlphanumeric");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators will point here when a kind is added.
    return {};
}

QString TQRegexPropertyClass::xmlTag() const {
    switch (kind_) {
    case Kind::Letter: return QStringLiteral("letter");
    case Kind::Digit: return QStringLiteral("digit");
    case Kind::Whitespace: return QStringLiteral("whitespace");
    case Kind::Alphanumeric: return QStringLiteral("alphanumeric");
    }
    return {};
}

// Special character

TQRegexSpecialCharacter::TQRegexSpecialCharacter(std::uint32_t character, const TQRegexClassSettings& settings)
    : TQRegexCharacterClass(settings), character_(validCodePoint(character)) {}

Ref<const TQRegexSpecialCharacter> TQRegexSpecialCharacter::specialCharacterWithUnilong(std::uint32_t character) {
    return makeRef<TQRegexSpecialCharacter>(character, TQRegexClassSettings{});
}

Ref<const Dictionary> TQRegexSpecialCharacter::attributesDictionary() const {
    auto d = makeRef<Dictionary>(*TQRegexCharacterClass::attributesDictionary());
    // The character is stored as text, so a code point above U+FFFF takes two units;
    // firstCodePoint joins them again when the dictionary is read.
    d->setObjectForKey(String::with(TQCodePointString(character_)), kCharacterKey);
    return d;
}

TQRegex::Element TQRegexSpecialCharacter::copyWithAttributesDictionary(const Dictionary& attributes) const {
    const TQRegexClassSettings settings = classSettingsWithAttributes(attributes);
    const std::uint32_t c = firstCodePoint(attributes.stringForKey(kCharacterKey));
    // Choosing the citation character changes the class of the element: the copy is a
    // TQRegexCitation with the same negation and repeats. Callers must not assume that the result
    // is still a TQRegexSpecialCharacter. copyWithClassSettings keeps both class and character.
    if (c == TQCitationCharacter) return makeRef<TQRegexCitation>(settings);
    return makeRef<TQRegexSpecialCharacter>(c, settings);
}

TQRegex::Element TQRegexSpecialCharacter::copyWithClassSettings(const TQRegexClassSettings& settings) const {
    return makeRef<TQRegexSpecialCharacter>(character_, settings);
}

bool TQRegexSpecialCharacter::isEqual(const Object& other) const {
    return TQRegexRepeater::isEqual(other) &&
           static_cast<const TQRegexSpecialCharacter&>(other).character_ == character_;
}

std::size_t TQRegexSpecialCharacter::hash() const { return combine(TQRegexRepeater::hash(), character_); }

// Character set

TQRegexCharacterSet::TQRegexCharacterSet(std::vector<std::uint32_t> members, const TQRegexClassSettings& settings)
    : TQRegexCharacterClass(settings), members_(std::move(members)) {
    // Lone surrogates let through by convertStringToMembers become U+FFFD here. Order and
    // duplicates are left alone.
    for (std::uint32_t& member : members_) member = validCodePoint(member);
}

std::vector<std::uint32_t> TQRegexCharacterSet::convertStringToMembers(QStringView members) {
    std::vector<std::uint32_t> out;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const char16_t unit = members[i].unicode();
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // goes to the else branch. Units 0061 D83D DE00 give the two members 0x61 and 0x1F600, and
        // the extra increment skips the second half.
        if (QChar::isHighSurrogate(unit) && i + 1 < members.size() && QChar::isLowSurrogate(members[i + 1].unicode())) {
            out.push_back(QChar::surrogateToUcs4(unit, members[i + 1].unicode()));
            ++i;
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

Ref<const TQRegexCharacterSet> TQRegexCharacterSet::characterSetWithString(QStringView members) {
    return makeRef<TQRegexCharacterSet>(convertStringToMembers(members), TQRegexClassSettings{});
}

QString TQRegexCharacterSet::membersString() const {
    QString s;
    // The members have passed validCodePoint, so the text is well formed. A lone surrogate in the
    // original string therefore comes back as U+FFFD, not as it was typed.
    for (const std::uint32_t member : members_) s += TQCodePointString(member);
    return s;
}

std::vector<std::uint32_t> TQRegexCharacterSet::getCaseFoldedMemberString(std::size_t index) const {
    std::vector<std::uint32_t> out;
    // at() throws std::out_of_range for a bad index, so nothing is looked up for a member that
    // does not exist.
    const std::uint32_t member = members_.at(index);
    const std::uint32_t folding = TQUDBGetCaseFolding(member);
    // Zero means that the character has no folding and stands for itself: "a" gives {0x61, 0}, and
    // so does "A" through the last branch. The closing 0 is part of the result, so the vector is
    // one longer than the folded text.
    if (folding == 0) {
        out.push_back(member);
    } else if (folding & kTQUDBPoolMappingBit) {
        // With the pool bit removed, the value is an offset to a string in the pool that ends with
        // 0. This is how one member can fold to several code points.
        for (const std::uint32_t* p = TQUDBCharacterPoolGetStringAtOffset(folding & ~kTQUDBPoolMappingBit); *p; ++p)
            out.push_back(*p);
    } else {
        out.push_back(folding);
    }
    out.push_back(0);
    return out;
}

Ref<const Dictionary> TQRegexCharacterSet::attributesDictionary() const {
    auto d = makeRef<Dictionary>(*TQRegexCharacterClass::attributesDictionary());
    d->setObjectForKey(String::with(membersString()), kMembersKey);
    return d;
}

TQRegex::Element TQRegexCharacterSet::copyWithAttributesDictionary(const Dictionary& attributes) const {
    // The members come from the dictionary, not from this set, so a dictionary without that key
    // does not keep the current ones.
    return makeRef<TQRegexCharacterSet>(convertStringToMembers(attributes.stringForKey(kMembersKey)),
                                        classSettingsWithAttributes(attributes));
}

TQRegex::Element TQRegexCharacterSet::copyWithClassSettings(const TQRegexClassSettings& settings) const {
    return makeRef<TQRegexCharacterSet>(members_, settings);
}

bool TQRegexCharacterSet::isEqual(const Object& other) const {
    // Compares the member lists in order, so sets written "ab" and "ba" are unequal although they
    // hold the same characters.
    return TQRegexRepeater::isEqual(other) && static_cast<const TQRegexCharacterSet&>(other).members_ == members_;
}

std::size_t TQRegexCharacterSet::hash() const {
    std::size_t h = TQRegexRepeater::hash();
    for (const std::uint32_t member : members_) h = combine(h, member);
    return h;
}

// Character range

TQRegexCharacterRange::TQRegexCharacterRange(std::uint32_t rangeStart, std::uint32_t rangeEnd,
                                             const TQRegexClassSettings& settings)
    : TQRegexCharacterClass(settings), rangeStart_(validCodePoint(rangeStart)), rangeEnd_(validCodePoint(rangeEnd)) {}

Ref<const TQRegexCharacterRange> TQRegexCharacterRange::characterRangeWithStartEnd(std::uint32_t start,
                                                                                   std::uint32_t end) {
    // The ends may be given in either order: z and a make the range from a to z.
    return makeRef<TQRegexCharacterRange>(std::min(start, end), std::max(start, end), TQRegexClassSettings{});
}

Ref<const Dictionary> TQRegexCharacterRange::attributesDictionary() const {
    auto d = makeRef<Dictionary>(*TQRegexCharacterClass::attributesDictionary());
    d->setObjectForKey(Number::withUInt(rangeStart_), kRangeStartKey);
    d->setObjectForKey(Number::withUInt(rangeEnd_), kRangeEndKey);
    return d;
}

TQRegex::Element TQRegexCharacterRange::copyWithAttributesDictionary(const Dictionary& attributes) const {
    const auto codePoint = [&](const QString& key) {
        // Negative numbers are raised to 0 before the cast; -1 would otherwise turn into a huge
        // unsigned value and end as U+FFFD. An absent key also gives 0, and 0x110000 gives U+FFFD.
        return validCodePoint(static_cast<std::uint64_t>(std::max<std::int64_t>(0, attributes.intForKey(key, 0))));
    };
    return makeRef<TQRegexCharacterRange>(codePoint(kRangeStartKey), codePoint(kRangeEndKey),
                                          classSettingsWithAttributes(attributes));
}

TQRegex::Element TQRegexCharacterRange::copyWithClassSettings(const TQRegexClassSettings& settings) const {
    return makeRef<TQRegexCharacterRange>(rangeStart_, rangeEnd_, settings);
}

bool TQRegexCharacterRange::isEqual(const Object& other) const {
    if (!TQRegexRepeater::isEqual(other)) return false;
    const auto& o = static_cast<const TQRegexCharacterRange&>(other);
    return o.rangeStart_ == rangeStart_ && o.rangeEnd_ == rangeEnd_;
}

std::size_t TQRegexCharacterRange::hash() const {
    return combine(combine(TQRegexRepeater::hash(), rangeStart_), rangeEnd_);
}

// Variable-length inlines

TQVariableLengthInlineType TQRegexVariableLengthInlineClass::variableLengthInlineType() const {
    switch (kind_) {
    case Kind::Autotitle: return TQVariableLengthInlineType::Autotitle;
    case Kind::Citation: return TQVariableLengthInlineType::Citation;
    case Kind::Hyperlink: return TQVariableLengthInlineType::Hyperlink;
    case Kind::Reference: return TQVariableLengthInlineType::CrossReference;
    }
    return TQVariableLengthInlineType::None;
}

std::int32_t TQRegexVariableLengthInlineClass::regexInlineType() const {
    switch (kind_) {
    case Kind::Autotitle: return kTQRegexPictureAutotitle;
    case Kind::Citation: return kTQRegexPictureCitation;
    case Kind::Hyperlink: return kTQRegexPictureHyperlink;
    case Kind::Reference: return kTQRegexPictureReference;
    }
    // -1 marks a value outside the enumeration; the other two queries of this kind use None and an
    // empty string for that case.
    return -1;
}

std::uint16_t
TQRegexVariableLengthInlineClass::matchLocationByRemovingConflictingLoations(std::uint16_t location) const {
    switch (kind_) {
    case Kind::Citation: return location & ~kTQMatchLocationCitations;
    case Kind::Autotitle: return location & ~kTQMatchLocationAutotitles;
    case Kind::Hyperlink: return location & ~kTQMatchLocationHyperlinks;
    // A reference has no location to take away, so the value passes through unchanged. The other
    // kinds clear their own location bits and leave the rest.
    case Kind::Reference: return location;
    }
    return location;
}

QString TQRegexVariableLengthInlineClass::className() const {
    switch (kind_) {
    case Kind::Autotitle: return QStringLiteral("TQRegexAutotitle");
    case Kind::Citation: return QStringLiteral("TQRegexCitation");
    case Kind::Hyperlink: return QStringLiteral("TQRegexHyperlink");
    case Kind::Reference: return QStringLiteral("TQRegexReference");
    }
    return {};
}

QString TQRegexVariableLengthInlineClass::xmlTag() const {
    switch (kind_) {
    case Kind::Autotitle: return QStringLiteral("autotitle");
    case Kind::Citation: return QStringLiteral("citation");
    case Kind::Hyperlink: return QStringLiteral("hyperlink");
    case Kind::Reference: return QStringLiteral("reference");
    }
    return {};
}

// ---- Literals

TQRegexLiteral::TQRegexLiteral(QString characters) : characters_(std::move(characters)) {}

TQRegexLiteral::~TQRegexLiteral() {
    // The literal owns the forms published in its slots. A slot that was not used holds null,
    // which delete accepts. References obtained from normalizedForMatchOptions end here, so a
    // caller must keep the literal alive while using one.
    for (auto& slot : normalized_) delete slot.load(std::memory_order_acquire);
}

Ref<const TQRegexLiteral> TQRegexLiteral::literalWithString(const QString& characters) {
    return makeRef<TQRegexLiteral>(characters);
}

Ref<const TQRegexLiteral> TQRegexLiteral::literalByAppendingLiteral(const TQRegexLiteral& other) const {
    // The new literal starts with empty slots and builds its own normalized forms on demand from
    // the joined text.
    return makeRef<TQRegexLiteral>(characters_ + other.characters_);
}

const std::vector<std::uint32_t>& TQRegexLiteral::normalizedForMatchOptions(std::uint16_t matchOptions) const {
    // The two flags serve directly as the index, so both or-ed together must stay below the size
    // of normalized_. Other option bits are masked off and share the same form.
    const std::size_t slot = matchOptions & (kTQMatchIgnoreCase | kTQMatchIgnoreDiacritics);
    // The acquire load pairs with the release in the exchange below, so a thread that sees the
    // pointer also sees the finished vector. A filled slot is not replaced, which keeps the
    // returned reference valid for the life of the literal.
    if (const auto* made = normalized_[slot].load(std::memory_order_acquire)) return *made;
    auto built = std::make_unique<std::vector<std::uint32_t>>();
    // Uses the reader that also delivers the searched text, so both sides are folded and stripped
    // by the same rules. With both flags, "Café" becomes the four code points c, a, f, e, whether
    // its é was written as one character or as e with a combining accent.
    TQNormalizingStringIterator iterator(characters_, nullptr, MakeRange(0, characterCount()),
                                         matchOptions & kTQMatchIgnoreCase, matchOptions & kTQMatchIgnoreDiacritics);
    iterator.startIteratingAtOffset(0);
    while (const std::uint32_t c = iterator.nextUnilong()) built->push_back(c);
    // The first thread to finish publishes; the others use its form and drop their own.
    const std::vector<std::uint32_t>* expected = nullptr;
    // The exchange succeeds only while the slot is still null. On success release() hands the
    // vector to the slot, to be freed by the destructor; on failure expected has been overwritten
    // with the pointer found there, and built frees its own vector on return.
    if (normalized_[slot].compare_exchange_strong(expected, built.get(), std::memory_order_acq_rel))
        return *built.release();
    return *expected;
}

// A literal has no settings, not even repeats, so the dictionary is empty and the copy method
// below ignores the one it is given.
Ref<const Dictionary> TQRegexLiteral::attributesDictionary() const { return Dictionary::make(); }

TQRegex::Element TQRegexLiteral::copyWithAttributesDictionary(const Dictionary&) const {
    return makeRef<TQRegexLiteral>(characters_);
}

bool TQRegexLiteral::isEqual(const Object& other) const {
    // Compares the text as written, not a normalized form: é as one character and é as e with an
    // accent are different literals here, even if they match the same text.
    return isMemberOfClassOf(other) && static_cast<const TQRegexLiteral&>(other).characters_ == characters_;
}

std::size_t TQRegexLiteral::hash() const { return qHash(characters_); }

// ---- Backreferences

Ref<const TQRegexBackreference> TQRegexBackreference::backreferenceWithIndex(std::int64_t index) {
    return makeRef<TQRegexBackreference>(index);
}

Ref<const Dictionary> TQRegexBackreference::attributesDictionary() const {
    auto d = Dictionary::make();
    d->setObjectForKey(Number::withInt(backreferenceIndex_), kBackreferenceIndexKey);
    return d;
}

TQRegex::Element TQRegexBackreference::copyWithAttributesDictionary(const Dictionary& attributes) const {
    // Without the key the index is 0, which lies outside the range 1 to 9 produced by
    // regexGroupByConvertingToReplaceExpression.
    return makeRef<TQRegexBackreference>(attributes.intForKey(kBackreferenceIndexKey, 0));
}

bool TQRegexBackreference::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) &&
           static_cast<const TQRegexBackreference&>(other).backreferenceIndex_ == backreferenceIndex_;
}

std::size_t TQRegexBackreference::hash() const {
    // Starts from a fixed seed, since there is no repeater hash to build on here. The signed index
    // is converted only for mixing, and equal indexes still give equal hashes.
    return combine(0xBAC4, static_cast<std::size_t>(backreferenceIndex_));
}

// ---- Elements without fields

QString TQRegexFieldless::className() const {
    switch (kind_) {
    case Kind::Or: return QStringLiteral("TQRegexOr");
    case Kind::Anything: return QStringLiteral("TQRegexAnything");
    case Kind::WordBoundary: return QStringLiteral("TQRegexWordBoundary");
    case Kind::NegatedWordBoundary: return QStringLiteral("TQRegexNegatedWordBoundary");
    case Kind::ParagraphBoundary: return QStringLiteral("TQRegexParagraphBoundary");
    case Kind::NegatedParagraphBoundary: return QStringLiteral("TQRegexNegatedParagraphBoundary");
    case Kind::TextStart: return QStringLiteral("TQRegexTextStart");
    case Kind::TextEnd: return QStringLiteral("TQRegexTextEnd");
    case Kind::FoundExpression: return QStringLiteral("TQRegexFoundExpression");
    }
    // As with the other kind switches, only a value outside the enumeration gets here. A new kind
    // needs an entry both here and in xmlTag, or it will report an empty name or tag.
    return {};
}

QString TQRegexFieldless::xmlTag() const {
    switch (kind_) {
    case Kind::Or: return QStringLiteral("or");
    case Kind::Anything: return QStringLiteral("anything");
    case Kind::WordBoundary: return QStringLiteral("word-boundary");
    case Kind::NegatedWordBoundary: return QStringLiteral("negated-word-boundary");
    case Kind::ParagraphBoundary: return QStringLiteral("paragraph-boundary");
    case Kind::NegatedParagraphBoundary: return QStringLiteral("negated-paragraph-boundary");
    case Kind::TextStart: return QStringLiteral("text-start");
    case Kind::TextEnd: return QStringLiteral("text-end");
    case Kind::FoundExpression: return QStringLiteral("found-expression");
    }
    return {};
}

}  // namespace kavrit
