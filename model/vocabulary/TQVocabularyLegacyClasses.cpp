/*
 * Reads the model's vocabulary objects out of typed streams and keeps the table that leads from an
 * archived class name to its decoder. Each decoder pulls its fields from the unarchiver one after
 * another, so the sequence of decode calls is the stored format: swapping two of them would
 * misread existing archives. The table starts from the archive's own classes, gains the
 * enumerations and value types here, and is built on first use and then shared by all callers.
 */
#include "model/vocabulary/TQVocabularyLegacyClasses.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/archive/TQArchiveLegacyClasses.h"
#include "base/archive/TQColorValue.h"

#include "platform/foundation/Value.h"

namespace kavrit {

// One integer is consumed and looked up in the table the caller passes in, so the same number can
// stand for different instances in different enumeration classes.
const TQEnum* TQEnum::initWithCoderIn(TQTypedStreamUnarchiver& coder, TQEnumInstances instances) {
    return TQEnum::lookupInstance(coder.decodeInt(), instances);
}

Ref<const TQFloat> TQFloat::initWithCoder(TQTypedStreamUnarchiver& coder) {
    return floatWithNumber(coder.decodeFloat());
}

Ref<const TQLineSpacing> TQLineSpacing::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // Both fields are read into locals first because C++ does not fix the order in which function
    // arguments are evaluated; decoding inside the makeRef call could read the number before the
    // method.
    const std::int32_t method = coder.decodeInt();
    const float number = coder.decodeFloat();
    return makeRef<TQLineSpacing>(method, number);
}

Ref<const TQBackgroundColor> TQBackgroundColor::initWithCoder(TQTypedStreamUnarchiver& coder) {
    Ref<const TQColorValue> color = coder.decodeObjectOfKind<TQColorValue>();
    // The flag is stored as a char, and any nonzero value counts as true.
    const bool isDrawn = coder.decodeChar() != 0;
    return makeRef<TQBackgroundColor>(std::move(color), isDrawn);
}

Ref<const TQCellBorder> TQCellBorder::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // The stored order is type, width, color. The type goes to the constructor as the plain
    // integer read, without the mapping that the separate TQCellBorderType entry applies.
    const std::int32_t type = coder.decodeInt();
    const float width = coder.decodeFloat();
    Ref<const TQColorValue> color = coder.decodeObjectOfKind<TQColorValue>();
    return makeRef<TQCellBorder>(type, width, std::move(color));
}

Ref<const TQOpenTypeFeatures> TQOpenTypeFeatures::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // A stored 0x81 comes out as 0x100081: the old bit stays set and the newer one joins it.
    // Values without 0x80 pass through unchanged.
    std::uint32_t value = coder.decodeUnsignedInt();
    // 0x80 once meant both kinds of small capitals.
    if (value & 0x80u) value |= 0x100000u;
    return featuresWithValue(value);
}

Ref<TQKavritDocumentInfo> TQKavritDocumentInfo::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // The class version in the stream selects the layout. Version 0 holds a single dictionary;
    // other versions hold a picture followed by the dictionary.
    if (coder.versionForClassNameOrZero(QStringLiteral("TQKavritDocumentInfo")) == 0) {
        const Ref<const Dictionary> dictionary = coder.decodeObjectOfKind<Dictionary>();
        return makeRef<TQKavritDocumentInfo>(dictionary ? *dictionary : Dictionary());
    }
    // The picture has to be read before the dictionary, though it is used last. It is decoded
    // without a required kind, and its type is tested further down.
    const ObjectRef picture = coder.decodeObject();
    const Ref<const Dictionary> dictionary = coder.decodeObjectOfKind<Dictionary>();
    auto info = makeRef<TQKavritDocumentInfo>();
    // The stored dictionary stands as it is, but for a variable list shorter than twenty, which
    // is padded so that every variable can be asked for.
    info->dictionary()->removeAllObjects();
    // Without a stored dictionary the info stays empty here, and the step below then fills in all
    // twenty variables from the defaults.
    if (dictionary) info->dictionary()->addEntriesFromDictionary(*dictionary);
    const auto* stored = info->dictionary()->valueForKey<Array>(kDIDocumentVariables);
    if (!stored || stored->count() < 20) {
        // The stored items go into a new array, and only the missing tail is added: with 18 stored
        // values, defaults 18 and 19 are appended. The list of defaults must therefore hold at
        // least twenty entries. A list of twenty or more is left untouched.
        auto variables = stored ? Array::make(stored->items()) : Array::make();
        const std::vector<QString> defaults = defaultDocumentVariableValues();
        for (std::size_t i = variables->count(); i < 20; ++i) variables->addObject(String::with(defaults[i]));
        // This replaces the entry that stored points to, so stored must not be read afterwards.
        info->dictionary()->setObjectForKey(variables, kDIDocumentVariables);
    }
    // A picture that is not a Data object is passed over, and the info is returned without setting
    // an image from it.
    if (const auto* data = objectCast<const Data>(picture.get()))
        info->setTemplateImage(TQTemplateImage::withData(data->bytes()));
    return info;
}

namespace {

// The lambda captures nothing; T is fixed at compile time, so each instantiation registers a
// decoder of its own.
template <class T>
void registerEnum(TQTypedStreamClassRegistry& r, const char* name) {
    r.registerClass(QString::fromLatin1(name),
                    [](TQTypedStreamUnarchiver& coder) -> ObjectRef { return T::initWithCoder(coder); });
}

template <class T>
void registerValue(TQTypedStreamClassRegistry& r, const char* name) {
    r.registerClass(QString::fromLatin1(name),
                    [](TQTypedStreamUnarchiver& coder) -> ObjectRef { return T::initWithCoder(coder); });
}

}  // namespace

const TQTypedStreamClassRegistry& TQVocabularyLegacyClasses() {
    // A function-local static is initialized once, even with concurrent first calls, and later
    // calls return the same registry.
    static const TQTypedStreamClassRegistry registry = [] {
        // Beginning with the archive's registry lets one lookup table serve both its classes and
        // those added below.
        TQTypedStreamClassRegistry r = TQArchiveLegacyClasses();
// The C++ class name doubles as the archived name: TQ_LEGACY_ENUM(TQBool) becomes
// registerEnum<TQBool>(r, "TQBool"). Renaming a class would change the name registered here, and
// streams holding the old one would no longer find it.
#define TQ_LEGACY_ENUM(T) registerEnum<T>(r, #T)
        TQ_LEGACY_ENUM(TQBool);
        TQ_LEGACY_ENUM(TQCharacterStyleVariation);
        TQ_LEGACY_ENUM(TQCharacterDirection);
        TQ_LEGACY_ENUM(TQLineType);
        TQ_LEGACY_ENUM(TQScript);
        TQ_LEGACY_ENUM(TQSupersubType);
        TQ_LEGACY_ENUM(TQCaseType);
        TQ_LEGACY_ENUM(TQLanguage);
        TQ_LEGACY_ENUM(TQMeasureUnit);
        TQ_LEGACY_ENUM(TQNumericNotationType);
        TQ_LEGACY_ENUM(TQPageNumberType);
        TQ_LEGACY_ENUM(TQPageStyleType);
        TQ_LEGACY_ENUM(TQParagraphDirection);
        TQ_LEGACY_ENUM(TQParagraphAlignment);
        TQ_LEGACY_ENUM(TQKeepLinesType);
        TQ_LEGACY_ENUM(TQTabType);
        TQ_LEGACY_ENUM(TQTabLeaderType);
        TQ_LEGACY_ENUM(TQColumnOrder);
        TQ_LEGACY_ENUM(TQSectionStartOn);
        TQ_LEGACY_ENUM(TQLineNumberingRestartMode);
        TQ_LEGACY_ENUM(TQLineNumberingWhat);
        TQ_LEGACY_ENUM(TQLineNumberingPosition);
        TQ_LEGACY_ENUM(TQLineNumberingAlignment);
        TQ_LEGACY_ENUM(TQLineNumberingChannel);
        TQ_LEGACY_ENUM(TQPageRangeStartOn);
        TQ_LEGACY_ENUM(TQBackgroundImagePositioning);
        TQ_LEGACY_ENUM(TQMarkerType);
        TQ_LEGACY_ENUM(TQStrokeType);
        TQ_LEGACY_ENUM(TQFillType);
        TQ_LEGACY_ENUM(TQWrapAroundType);
        TQ_LEGACY_ENUM(TQZoomMode);
        TQ_LEGACY_ENUM(TQSpreadMode);
        TQ_LEGACY_ENUM(TQStyleSetLockingState);
        TQ_LEGACY_ENUM(TQIgnoreEnclosureType);
        TQ_LEGACY_ENUM(TQAutotitleInsertionPrefixType);
        TQ_LEGACY_ENUM(TQEncoding);
#undef TQ_LEGACY_ENUM
        // Older archives hold a cell border's kind as this type; it reads as the stroke type.
        r.registerClass(QStringLiteral("TQCellBorderType"), [](TQTypedStreamUnarchiver& coder) -> ObjectRef {
            // Exactly one integer is consumed, as for the other enumerations, so whatever follows
            // in the stream stays aligned.
            return Ref<const TQStrokeType>(TQCellBorderType::strokeTypeForLegacyValue(coder.decodeInt()));
        });
        // For the value classes the archived name is written out, and it has to stay as the
        // archives spell it even if the C++ type is renamed.
        registerValue<TQFloat>(r, "TQFloat");
        registerValue<TQLineSpacing>(r, "TQLineSpacing");
        registerValue<TQBackgroundColor>(r, "TQBackgroundColor");
        registerValue<TQCellBorder>(r, "TQCellBorder");
        registerValue<TQOpenTypeFeatures>(r, "TQOpenTypeFeatures");
        registerValue<TQKavritDocumentInfo>(r, "TQKavritDocumentInfo");
        return r;
    }();
    return registry;
}

}  // namespace kavrit
