#pragma once
// Enumerations of runs of characters: a boolean value, the eight variations of a character style
// (with their user-visible names), the direction override, lines drawn with the text, the writing
// script, superscript and subscript, case transformation and the language list of older files.

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// User default: the array of the eight variation names, in value order.
inline const QString characterStyleVariationNames = QStringLiteral("characterStyleVariationNames");
// Posted with the variation whose name changed as object.
inline const QString characterStyleVarianNameChanged = QStringLiteral("characterStyleVarianNameChanged");

class TQBool final : public TQEnumKind<TQBool> {
    TQENUM_CLASS(TQBool)
public:
    static const TQBool* boolWithValue(std::int32_t value) { return lookup(value); }
    static const TQBool* yes() { return lookup(1); }
    static const TQBool* no() { return lookup(0); }
    bool boolValue() const { return value() != 0; }
    // "yes" or "no".
    QString description() const override;
    QString stringDescription() const override;
};

class TQCharacterStyleVariation final : public TQEnumKind<TQCharacterStyleVariation> {
    TQENUM_CLASS(TQCharacterStyleVariation)
public:
    static const TQCharacterStyleVariation* characterStyleVariationWithValue(std::int32_t value) {
        return lookup(value);
    }
    // The user-visible name. The list of names is read from the user defaults once, on the first
    // request, and kept for the rest of the run.
    QString variationName() const;
    // Replaces the name, stores all eight names and posts characterStyleVarianNameChanged.
    void setVariationName(const QString& name) const;
    QString stringDescription() const override { return variationName(); }
};

class TQCharacterDirection final : public TQEnumKind<TQCharacterDirection> {
    TQENUM_CLASS(TQCharacterDirection)
public:
    static const TQCharacterDirection* characterDirectionWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

// Sums of 1 (under), 2 (across), 4 (above) and 16 (doubled).
class TQLineType final : public TQEnumKind<TQLineType> {
    TQENUM_CLASS(TQLineType)
public:
    static const TQLineType* lineTypeWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

class TQScript final : public TQEnumKind<TQScript> {
    TQENUM_CLASS(TQScript)
public:
    static const TQScript* scriptWithValue(std::int32_t value) { return lookup(value); }
    // The localized caption of a script value; "Unknown" outside 0-13.
    static QString captionForValue(std::int32_t value);
    QString caption() const { return captionForValue(value()); }
    QString stringDescription() const override { return caption(); }
};

class TQSupersubType final : public TQEnumKind<TQSupersubType> {
    TQENUM_CLASS(TQSupersubType)
public:
    static const TQSupersubType* supersubWithValue(std::int32_t value) { return lookup(value); }
    static const TQSupersubType* none() { return lookup(0); }
    static const TQSupersubType* superscript() { return lookup(1); }
    static const TQSupersubType* subscript() { return lookup(2); }
    QString stringDescription() const override;
};

class TQCaseType final : public TQEnumKind<TQCaseType> {
    TQENUM_CLASS(TQCaseType)
public:
    static const TQCaseType* caseTypeWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

// The fixed language list of older documents; reached only through the XML reader.
class TQLanguage final : public TQEnumKind<TQLanguage> {
    TQENUM_CLASS(TQLanguage)
public:
    // The OpenType language system tag, first character in the high byte; "!!!!" for "None" and
    // for a value without a tag.
    static std::uint32_t openTypeLanguageForValue(std::int32_t value);
    std::uint32_t openTypeLanguage() const { return openTypeLanguageForValue(value()); }
};

}  // namespace kavrit
