/*
 * Implements a tab stop as a small value object that is compared, hashed, changed by copying, and
 * written to and read from XML. Type and leader are kept as small integers rather than pointers,
 * and turned back into their objects when the XML is written. Two process-wide atomics sit beside
 * the tabs: a cached default alignment character, backed by the user defaults, and a flag that
 * takes the identification out of comparison. Equality and hash both read that flag, so they have
 * to change together. Decoding falls back on the default alignment character when a decimal tab
 * brings none.
 */
#include "model/styles/TQTab.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace kavrit {

namespace {

constexpr char16_t kFullStop = u'.';

// Zero means "not cached yet", so the NUL character can never serve as a cached default.
std::atomic<char16_t> gDefaultAlignmentCharacter{0};
std::atomic<bool> gIgnoreTabIdentification{false};

// Registers the default alignment character once, with the localized full stop.
void registerTabDefaults() {
    // The initializer of a function-local static runs once even when several threads arrive
    // together, so callers may call this freely before touching the defaults.
    static const bool registered = [] {
        UserDefaults::standardUserDefaults().registerDefaults(
            Dictionary{{TQTab::kDefaultAlignToCharacterKey, String::with(TQEnumLocalizedString("."))}});
        return true;
    }();
    (void)registered;
}

}  // namespace

// Null type or leader selects that class's default instance. The identification keeps its low 32
// bits only: 4294967297 is stored as 1.
TQTab::TQTab(const TQTabType* type, double position, char16_t alignmentCharacter, const TQTabLeaderType* leaderType,
             std::uint64_t identification)
    : position_(position), identification_(std::uint32_t(identification)),
      typeValue_(std::int8_t((type ? type : TQTabType::defaultInstance())->value())),
      leaderTypeValue_(std::int8_t((leaderType ? leaderType : TQTabLeaderType::defaultInstance())->value())),
      alignmentCharacter_(alignmentCharacter) {}

// One heap block of 48 bytes a tab (the Object header, the coding base and the fields).
static_assert(sizeof(TQTab) <= 40);

// Like the other with... functions, this copies the whole tab and changes one field before the
// copy is handed out as const, so holders of the source see no change.
Ref<const TQTab> TQTab::withTabIdentification(const TQTab& tab, std::uint64_t identification) {
    auto copy = makeRef<TQTab>(tab);
    copy->identification_ = std::uint32_t(identification);
    return copy;
}

Ref<const TQTab> TQTab::withTabPosition(const TQTab& tab, double position) {
    auto copy = makeRef<TQTab>(tab);
    copy->position_ = position;
    return copy;
}

Ref<const TQTab> TQTab::withTabAlignmentCharacter(const TQTab& tab, char16_t alignmentCharacter) {
    auto copy = makeRef<TQTab>(tab);
    copy->alignmentCharacter_ = alignmentCharacter;
    return copy;
}

Ref<const TQTab> TQTab::withTabLeaderType(const TQTab& tab, const TQTabLeaderType* leaderType) {
    auto copy = makeRef<TQTab>(tab);
    // Null is resolved here as in the constructor, so the stored value always comes from a real
    // leader type.
    copy->leaderTypeValue_ = std::int8_t((leaderType ? leaderType : TQTabLeaderType::defaultInstance())->value());
    return copy;
}

// Looks in the cache, then in the user defaults, then falls back to a full stop. Once a character
// is cached, a later change made directly in the user defaults is not noticed.
char16_t TQTab::defaultAlignmentCharacter() {
    registerTabDefaults();
    if (const char16_t cached = gDefaultAlignmentCharacter.load()) return cached;
    const QString stored = UserDefaults::standardUserDefaults().stringForKey(kDefaultAlignToCharacterKey);
    // Only the first UTF-16 unit counts: a stored "ab" gives 'a'.
    const char16_t character = stored.isEmpty() ? char16_t(0) : stored.at(0).unicode();
    if (character) {
        gDefaultAlignmentCharacter.store(character);
        return character;
    }
    // The fallback goes through the setter, so a mere read can also write the full stop to the
    // user defaults.
    setDefaultAlignmentCharacter(kFullStop);
    return kFullStop;
}

// Updates cache and user defaults together. Passing 0 empties the cache, so the next read consults
// the stored string again.
void TQTab::setDefaultAlignmentCharacter(char16_t character) {
    registerTabDefaults();
    gDefaultAlignmentCharacter.store(character);
    UserDefaults::standardUserDefaults().setStringForKey(QString(QChar(character)), kDefaultAlignToCharacterKey);
}

void TQTab::setIgnoreTabIdentificationWhenComparing(bool ignore) { gIgnoreTabIdentification.store(ignore); }

bool TQTab::ignoreTabIdentificationWhenComparing() { return gIgnoreTabIdentification.load(); }

void TQTab::typeValuePositionAlignmentCharacterLeaderTypeValue(std::int32_t* typeValue, double* position,
                                                               char16_t* alignmentCharacter,
                                                               std::int32_t* leaderTypeValue) const {
    // Callers pass null for the values they do not want.
    if (typeValue) *typeValue = typeValue_;
    if (position) *position = position_;
    if (alignmentCharacter) *alignmentCharacter = alignmentCharacter_;
    if (leaderTypeValue) *leaderTypeValue = leaderTypeValue_;
}

bool TQTab::isEqualToTab(const TQTab& other) const {
    if (!gIgnoreTabIdentification.load() && identification_ != other.identification_) return false;
    return isEqualToTabIgnoringIdentification(other);
}

// Positions are compared exactly, without tolerance. The alignment character matters for decimal
// tabs only: two other tabs that differ just in '.' and ',' are equal.
bool TQTab::isEqualToTabIgnoringIdentification(const TQTab& other) const {
    if (position_ != other.position_) return false;
    if (typeValue_ != other.typeValue_) return false;
    if (leaderTypeValue_ != other.leaderTypeValue_) return false;
    return !isDecimalTab() || alignmentCharacter_ == other.alignmentCharacter_;
}

bool TQTab::isEqual(const Object& other) const {
    if (&other == this) return true;
    // The class check must come first, because it is what makes the cast valid.
    return isMemberOfClassOf(other) && isEqualToTab(static_cast<const TQTab&>(other));
}

std::size_t TQTab::positionTypeHash(std::int32_t typeValue, double position) {
    // Alignment characters do not always take part in equality.
    return std::hash<double>()(position == 0 ? 0.0 : position) ^ (std::size_t(typeValue) << 3);
}

std::size_t TQTab::hash() const {
    // Tabs that differ only in identification (a reader numbering every paragraph's tabs anew)
    // must not all meet in one bucket.
    const std::size_t h = hashIgnoringIdentification();
    // Uses the same flag as isEqualToTab, so equal tabs hash alike in either mode. Switching the
    // flag changes the hashes, so tabs already in a hashed container may no longer be found.
    return gIgnoreTabIdentification.load() ? h : TQHashCombine(h, std::uint64_t(identification_));
}

// The ordering is weak because tabs at one position may still differ in type or leader. A NaN
// position comes out equivalent to every other.
std::weak_ordering TQTab::comparePosition(const TQTab& other) const {
    if (position_ < other.position_) return std::weak_ordering::less;
    if (position_ > other.position_) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

QString TQTab::description() const {
    return TQFormat(QStringLiteral("%1 type: %2, position: %3, alignment: %4, leader: %5, identification: %6"),
                    Object::description(), typeValue_, position_, QString(QChar(alignmentCharacter_)), leaderTypeValue_,
                    identification_);
}

void TQTab::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.startChildWithTag(xml_tab_stop);
    coder.addAttributeStringValue(xml_type, type()->tqxmlValue());
    coder.addAttributeFloatValue(xml_pos, position_);
    // Written for decimal tabs only, so another tab holding ',' reads back with a full stop and
    // still compares equal.
    if (isDecimalTab()) coder.addAttributeStringValue(xml_align_char, QString(QChar(alignmentCharacter_)));
    if (leaderTypeValue_ != 0) coder.addAttributeStringValue(xml_leader, leaderType()->tqxmlValue());
    coder.addAttributeIntValue(xml_identi, static_cast<std::int64_t>(identification_));
    coder.endChild();
}

Ref<const TQTab> TQTab::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>& attributes) {
    // Null attributes behave like a dictionary without entries, and a missing attribute stays
    // distinct from an empty one.
    auto attribute = [&](const QString& name) -> std::optional<QString> {
        if (!attributes || !attributes->containsKey(name)) return std::nullopt;
        return attributes->stringForKey(name);
    };
    const TQTabType* type = TQTabType::instanceWithXMLValue(attribute(xml_type));
    const double position = TQStringFloatValue(attribute(xml_pos).value_or(QString()));
    char16_t alignmentCharacter = kFullStop;
    if (type->value() == 6) {
        const QString text = attribute(xml_align_char).value_or(QString());
        alignmentCharacter = text.isEmpty() ? char16_t(0) : text.at(0).unicode();
        // A missing, empty or NUL character ends up here. Other tab types keep the full stop and
        // never consult the user defaults.
        if (!alignmentCharacter) alignmentCharacter = defaultAlignmentCharacter();
    }
    const TQTabLeaderType* leader = TQTabLeaderType::instanceWithXMLValue(attribute(xml_leader));
    // Identifications are never negative; a negative text reads as none.
    const std::int32_t identification = TQStringIntValue(attribute(xml_identi).value_or(QString()));
    return makeRef<TQTab>(type, position, alignmentCharacter, leader,
                          identification > 0 ? static_cast<std::uint64_t>(identification) : 0);
}

Ref<TQXMLObjectBuilding> TQTab::xmlBuilder() { return TQXMLObjectBuilder::forClass<TQTab>(); }

}  // namespace kavrit
