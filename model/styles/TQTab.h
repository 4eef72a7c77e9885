#pragma once
// One tab stop of a paragraph: its kind, position in points from the paragraph's leading edge,
// alignment character (decimal tabs only), leader and an identification that is unique within
// one tab group (0: none yet). Immutable; held as Ref<const TQTab>. Changed copies are made by the
// with... functions.

#include "model/vocabulary/TQParagraphEnums.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <compare>
#include <cstdint>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQTab : public Object, public TQXMLCoding {
public:
    static inline const QString xml_tab_stop = QStringLiteral("tab-stop");
    static inline const QString xml_type = QStringLiteral("type");
    static inline const QString xml_pos = QStringLiteral("pos");
    static inline const QString xml_align_char = QStringLiteral("align-char");
    static inline const QString xml_leader = QStringLiteral("leader");
    static inline const QString xml_identi = QStringLiteral("identi");
    // The user default holding the default alignment character as a one-character string.
    static inline const QString kDefaultAlignToCharacterKey = QStringLiteral("defaultAlignToCharacter");

    // A null type or leader stands for the first instance of its enumeration (combo-margin, none).
    TQTab(const TQTabType* type, double position, char16_t alignmentCharacter, const TQTabLeaderType* leaderType,
          std::uint64_t identification);
    TQTab(const TQTab& other) = default;

    // Copies with one field replaced.
    static Ref<const TQTab> withTabIdentification(const TQTab& tab, std::uint64_t identification);
    static Ref<const TQTab> withTabPosition(const TQTab& tab, double position);
    static Ref<const TQTab> withTabAlignmentCharacter(const TQTab& tab, char16_t alignmentCharacter);
    static Ref<const TQTab> withTabLeaderType(const TQTab& tab, const TQTabLeaderType* leaderType);

    // ---- Class-wide settings (main thread) ----
    // The cached character when set; else the first unit of the user default (cached); when that
    // is missing or empty too, "." (stored through setDefaultAlignmentCharacter).
    static char16_t defaultAlignmentCharacter();
    // Sets the cache and stores the one-character string in the user defaults.
    static void setDefaultAlignmentCharacter(char16_t character);
    // While on, tab equality and hashes ignore identifications. A dictionary keeps the hash it made
    // under one setting, so the switch is for a scope that hashes no dictionary made outside it.
    static void setIgnoreTabIdentificationWhenComparing(bool ignore);
    static bool ignoreTabIdentificationWhenComparing();

    const TQTabType* type() const { return TQTabType::tabTypeWithValue(typeValue_); }
    double position() const { return position_; }
    char16_t alignmentCharacter() const { return alignmentCharacter_; }
    const TQTabLeaderType* leaderType() const { return TQTabLeaderType::tabLeaderTypeWithValue(leaderTypeValue_); }
    std::uint64_t identification() const { return identification_; }
    // Fills every pointer that is not null.
    void typeValuePositionAlignmentCharacterLeaderTypeValue(std::int32_t* typeValue, double* position,
                                                            char16_t* alignmentCharacter,
                                                            std::int32_t* leaderTypeValue) const;
    bool isSingularTab() const { return type()->isSingularTab(); }
    bool isDecimalTab() const { return typeValue_ == 6; }

    // Identifications (unless switched off), exact positions, the same type and leader instances,
    // and the alignment characters of decimal tabs.
    bool isEqualToTab(const TQTab& other) const;
    // isEqualToTab with identifications ignored, whatever the class-wide setting.
    bool isEqualToTabIgnoringIdentification(const TQTab& other) const;
    // The same object, or isEqualToTab for an object of exactly this class.
    bool isEqual(const Object& other) const override;
    // Of what isEqualToTab compares under the current setting, except the alignment character.
    std::size_t hash() const override;
    // The hash with the identification left out, whatever the setting.
    std::size_t hashIgnoringIdentification() const { return positionTypeHash(typeValue_, position_); }
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return isEqual(other); }
    // Less, greater or equivalent by position (an unordered position counts as equivalent).
    std::weak_ordering comparePosition(const TQTab& other) const;
    QString description() const override;

    // The element "tab-stop" with "type", "pos", "align-char" (decimal tabs), "leader" (when not
    // none) and "identi".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQTab> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // An object builder of the class, no child builders; to be attached to "tab-stop" elements.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    static std::size_t positionTypeHash(std::int32_t typeValue, double position);

    // A tab is made for every stop of every paragraph read: 40 bytes, no hash kept. Identifications
    // are 32-bit, as both file forms hold them and a group numbers its added tabs on from them.
    double position_;
    std::uint32_t identification_;
    // The kinds by value (each value names one shared instance).
    std::int8_t typeValue_;
    std::int8_t leaderTypeValue_;
    char16_t alignmentCharacter_;
};

}  // namespace kavrit
