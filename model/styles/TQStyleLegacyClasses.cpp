/*
 * Rebuilds style model objects from a typed stream. The table built by TQStyleLegacyClasses maps a
 * class name to a decoder, and each decoder takes its items from the coder one after another. The
 * items carry no keys, so the order of the decode calls is itself the format, and the version
 * recorded for a class decides which items are there to read. Decoders of styles finish in
 * TQStyle::matchInContext, while plain values, style sets and the document setup are returned as
 * built.
 */
#include "model/styles/TQStyleLegacyClasses.h"

#include "model/styles/TQLegacyDecoding.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/styles/TQPageModel.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQVocabularyLegacyClasses.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

namespace kavrit {

namespace {

using legacy::enumOf;
using legacy::stringOf;
using legacy::versionOf;

}  // namespace

// ---- Fonts and paragraph values -----------------------------------------------------------------

ObjectRef TQCharacterFont::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // Both names are read into locals before make is called: C++ leaves the evaluation order of
    // arguments open, and the family must be taken from the stream before the face.
    const ObjectRef family = coder.decodeObject();
    const ObjectRef face = coder.decodeObject();
    // An item that is not a string becomes nullopt, which stays distinct from a name that is an
    // empty string.
    auto name = [](const ObjectRef& o) -> TQFontName {
        if (const auto* s = objectCast<const String>(o.get())) return s->string();
        return std::nullopt;
    };
    return make(name(family), name(face), true);
}

ObjectRef TQParagraphMargins::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // Separate statements fix the order of the reads as start, end, indent. Decoding inside the
    // argument list could mix the three values up.
    const double start = coder.decodeFloat();
    const double end = coder.decodeFloat();
    const double indent = coder.decodeFloat();
    return Ref<const TQParagraphMargins>(makeRef<TQParagraphMargins>(start, end, indent));
}

ObjectRef TQTab::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const auto* type = enumOf<TQTabType>(coder.decodeObject());
    const double position = coder.decodeFloat();
    // Version 0 has no alignment character, so the full stop stays and the next item read is the
    // leader. Reading a character regardless would shift each item after it.
    char16_t alignment = u'.';
    if (versionOf(coder, "TQTab") >= 1) alignment = coder.decodeUnsignedShort();
    const auto* leader = enumOf<TQTabLeaderType>(coder.decodeObject());
    const std::uint32_t identification = coder.decodeUnsignedInt();
    // The null checks wait until all items have been read. A type or leader that did not decode to
    // its enum takes the default instance, so the tab gets two non-null enum values.
    if (!type) type = TQTabType::defaultInstance();
    if (!leader) leader = TQTabLeaderType::defaultInstance();
    return Ref<const TQTab>(makeRef<TQTab>(type, position, alignment, leader, identification));
}

ObjectRef TQTabGroup::initWithCoder(TQTypedStreamUnarchiver& coder) {
    Tabs tabs;
    // Without an array the group has no tabs. Elements that are not tabs are passed over, and the
    // others keep their order.
    if (const auto array = coder.decodeObjectOfKind<Array>())
        for (const ObjectRef& o : *array)
            if (auto tab = refCast<const TQTab>(o)) tabs.push_back(std::move(tab));
    return Ref<const TQTabGroup>(makeRef<TQTabGroup>(std::move(tabs)));
}

// ---- Paragraph style ----------------------------------------------------------------------------

ObjectRef TQParagraphStyle::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // The version checks add up: 1 brings the shortcut, 2 the tab stops, line spacing, spaces and
    // associated character style, 3 the next style's name, 4 the keep and hyphenation values.
    // Version 5 adds its one item in the middle of the version 2 group, not at the end.
    const std::int32_t version = versionOf(coder, "TQParagraphStyle");
    // The layout of a later version is not known, so none of its items are read. The answer is
    // matched from a style with an empty name, ID and shortcut and no attributes.
    if (version > 5) {
        TQLog_imp(1, "Unknown version of paragraph style");
        return TQStyle::matchInContext(make(QString(), QString(), QString(), nullptr));
    }
    const QString name = stringOf(coder.decodeObject());
    const QString styleID = stringOf(coder.decodeObject());
    const QString shortcut = version >= 1 ? stringOf(coder.decodeObject()) : QString();
    const ObjectRef alignment = coder.decodeObject();
    const ObjectRef margins = coder.decodeObject();

    auto attributes = Dictionary::make();
    // Nulls and null objects are left out, so a default stored earlier under the same key
    // survives. A version 2 style whose space above is null, for example, keeps the zero set
    // below.
    auto put = [&](const QString& key, const ObjectRef& value) {
        if (value && !isNull(value)) attributes->setObjectForKey(value, key);
    };
    put(xml_alignment, alignment);
    put(xml_margins, margins);
    // What the older versions did not store.
    attributes->setObjectForKey(Ref<const TQTabGroup>(makeRef<TQTabGroup>()), xml_tab_stops);
    // Defaults must go in before the versioned reads, which overwrite them key by key. A version 1
    // style keeps them all; a version 4 style still has the "yes" for xml_space_above_top, as only
    // version 5 stores that item.
    attributes->setObjectForKey(TQFloat::zero(), xml_space_above);
    attributes->setObjectForKey(TQFloat::zero(), xml_space_below);
    attributes->setObjectForKey(Ref<const TQBool>(TQBool::yes()), xml_space_above_top);
    // These two keys are set directly and not through put: an empty TQOptional keeps the key
    // present and says that there is no value.
    attributes->setObjectForKey(TQOptional::optionalWithObjectOrNil({}), xml_x_associated_character_style);
    attributes->setObjectForKey(TQOptional::optionalWithObjectOrNil({}), xml_x_next_style_name);
    if (version >= 2) {
        put(xml_tab_stops, coder.decodeObject());
        put(xml_line_spacing, coder.decodeObject());
        put(xml_space_above, coder.decodeObject());
        put(xml_space_below, coder.decodeObject());
        if (version >= 5) put(xml_space_above_top, coder.decodeObject());
        // A null object is itself an object, so it is turned into an empty reference first.
        // Otherwise the optional would be given it as if it were a value.
        ObjectRef associated = coder.decodeObject();
        if (isNull(associated)) associated = {};
        attributes->setObjectForKey(TQOptional::optionalWithObjectOrNil(associated), xml_x_associated_character_style);
    }
    if (version >= 3) {
        ObjectRef next = coder.decodeObject();
        // Only a string can name the next style; anything else becomes an empty optional, which
        // replaces the default of the same form.
        if (!objectCast<const String>(next.get())) next = {};
        attributes->setObjectForKey(TQOptional::optionalWithObjectOrNil(next), xml_x_next_style_name);
    }
    // Thirteen objects are read, one for each key, so the order of this list is the order in the
    // stream. A null still uses up its item although its key is not set; swapping two keys would
    // file values under the wrong names.
    if (version >= 4)
        for (const QString* key :
             {&xml_keep_lines_together, &xml_keep_line_together_type, &xml_keep_first_lines_count,
              &xml_keep_last_lines_count, &xml_keep_next_lines_count, &xml_hyphenate, &xml_hyphenation_dictionary_name,
              &xml_use_custom_min_values, &xml_custom_min_word_length, &xml_custom_min_before_hyphen,
              &xml_custom_min_after_hyphen, &xml_hyphenation_zone, &xml_hyphenation_limit})
            put(*key, coder.decodeObject());
    // Never stored in this form.
    attributes->setObjectForKey(TQFloat::floatWithNumber(100), xml_whitespace_compression_limit);

    // The alignment decides whether the attributes count at all. If it is absent, the whole
    // dictionary is dropped, defaults included, and make gets a null pointer as in the unknown
    // version case.
    const bool hasAlignment = alignment && !isNull(alignment);
    return TQStyle::matchInContext(make(name, styleID, shortcut, hasAlignment ? attributes.get() : nullptr));
}

// ---- Section style ------------------------------------------------------------------------------

ObjectRef TQSectionStyle::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const QString name = stringOf(coder.decodeObject());
    const QString styleID = stringOf(coder.decodeObject());
    Attributes a;
    // One statement for each field keeps the eight reads in stream order; with the name and ID
    // they are the first ten items.
    a.columnCount = coder.decodeObjectOfKind<Number>();
    a.balanceColumns = enumOf<TQBool>(coder.decodeObject());
    a.gutterWidth = coder.decodeObjectOfKind<TQFloat>();
    a.gutterLineType = enumOf<TQStrokeType>(coder.decodeObject());
    a.gutterLineColor = coder.decodeObjectOfKind<TQColorValue>();
    a.gutterLineWidth = coder.decodeObjectOfKind<TQFloat>();
    a.gutterLineTopDistance = coder.decodeObjectOfKind<TQFloat>();
    a.gutterLineBottomDistance = coder.decodeObjectOfKind<TQFloat>();
    // The eleventh item is read in both layouts, or the stream would be left one item short. From
    // version 1 on it is the background color and a twelfth item, the space above the column,
    // follows. In version 0 its object is not used, and the two fields get a clear color and zero.
    const ObjectRef eleventh = coder.decodeObject();
    if (versionOf(coder, "TQSectionStyle") >= 1) {
        a.backgroundColor = refCast<const TQBackgroundColor>(eleventh);
        a.spaceAboveColumn = coder.decodeObjectOfKind<TQFloat>();
    } else {
        a.backgroundColor = TQBackgroundColor::clearColor();
        a.spaceAboveColumn = TQFloat::zero();
    }
    // A missing value takes its default and the line numbering is off.
    return TQStyle::matchInContext(makeRef<TQSectionStyle>(name, styleID, std::move(a)));
}

// ---- Spread parts and page style ----------------------------------------------------------------

ObjectRef TQSpreadPartAttributes::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQSpreadPartAttributes");
    // From version 3 on the page color is the first item. Older streams begin with the header
    // flag, so nothing may be read for them here, and the part gets opaque white.
    Ref<const TQColorValue> pageColor =
        version >= 3 ? coder.decodeObjectOfKind<TQColorValue>() : TQColorValue::withWhiteAlpha(1, 1);
    const auto* hasHeader = enumOf<TQBool>(coder.decodeObject());
    const auto* hasFooter = enumOf<TQBool>(coder.decodeObject());
    Ref<const AttributedString> headerText = coder.decodeObjectOfKind<AttributedString>();
    Ref<const AttributedString> footerText = coder.decodeObjectOfKind<AttributedString>();
    // The height of 20 holds for version 0 only. From version 1 on both are overwritten by what is
    // decoded, even if that is null.
    Ref<const TQFloat> headerHeight = TQFloat::floatWithNumber(20);
    Ref<const TQFloat> footerHeight = TQFloat::floatWithNumber(20);
    if (version >= 1) {
        headerHeight = coder.decodeObjectOfKind<TQFloat>();
        footerHeight = coder.decodeObjectOfKind<TQFloat>();
    }
    // The header and footer texts are passed through the text coder together with the version of
    // this class. Without a coder they stay as decoded, and a null text is not handed over.
    if (const TQModelTextCoder* texts = TQStyleModelServices::modelTextCoder()) {
        if (headerText) headerText = texts->compatibilityProcessText(headerText, 4, version);
        if (footerText) footerText = texts->compatibilityProcessText(footerText, 4, version);
    }
    // The last three arguments, two "yes" flags and a null, have no item in the stream and are the
    // same for each version.
    return Ref<const TQSpreadPartAttributes>(makeRef<TQSpreadPartAttributes>(
        std::move(pageColor), hasHeader, hasFooter, std::move(headerText), std::move(footerText),
        std::move(headerHeight), std::move(footerHeight), TQBool::yes(), TQBool::yes(), nullptr));
}

ObjectRef TQPageStyle::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const QString name = stringOf(coder.decodeObject());
    const QString styleID = stringOf(coder.decodeObject());
    const auto* type = enumOf<TQPageStyleType>(coder.decodeObject());
    const auto* numberType = enumOf<TQPageNumberType>(coder.decodeObject());
    Ref<const TQSpreadPartAttributes> odd = coder.decodeObjectOfKind<TQSpreadPartAttributes>();
    Ref<const TQSpreadPartAttributes> even = coder.decodeObjectOfKind<TQSpreadPartAttributes>();
    // The fallbacks run in a chain: a missing odd part becomes a default one, and a missing even
    // part shares the odd one. After these lines neither is null, which the calls on first and the
    // comparison below rely on.
    if (!odd) odd = makeRef<TQSpreadPartAttributes>();
    if (!even) even = odd;
    // The first page has no part of its own in the stream. It starts as the odd part, and each
    // override replaces the reference with the part returned by the setter, so odd itself is not
    // reassigned.
    Ref<const TQSpreadPartAttributes> first = odd;
    if (versionOf(coder, "TQPageStyle") >= 1) {
        // Both items are read before either is tested, as both are present from version 1 on. One
        // that is not a TQBool adds no override.
        const ObjectRef headerShown = coder.decodeObject();
        const ObjectRef footerShown = coder.decodeObject();
        if (enumOf<TQBool>(headerShown))
            first = first->spreadPartAttributesBySettingValueForKey(headerShown, kFirstPageHeaderVisibleOverride);
        if (enumOf<TQBool>(footerShown))
            first = first->spreadPartAttributesBySettingValueForKey(footerShown, kFirstPageFooterVisibleOverride);
    }
    // Only a page style type with the value 1 gives different odd and even pages; a missing type
    // counts as no.
    const TQBool* differentOddAndEven = TQBool::boolWithValue(type && type->value() == 1 ? 1 : 0);
    // The flag is worked out by comparing the parts. In version 0 first is still the odd part
    // itself, so there is no difference to find; later versions turn it on when an override makes
    // the two unequal.
    const TQBool* differentFirst = TQBool::boolWithValue(first->isDeeplyEqual(*odd, true) ? 0 : 1);
    return TQStyle::matchInContext(makeRef<TQPageStyle>(name, styleID, differentFirst, differentOddAndEven, numberType,
                                                        TQPageMarginsAndOrientation::defaultMarginsAndOrientation(),
                                                        odd, even, first));
}

// ---- Lists and notes ----------------------------------------------------------------------------

namespace {

// The items both list level forms start with.
struct LevelItems {
    double margin = 0, indent = 0, symbol = 0;
    std::int32_t symbolType = 0, symbolFormat = 0;
    Ref<Dictionary> symbolAttributes = Dictionary::make();
};

// Takes the shared leading items and leaves the coder just behind them. The override decoder
// relies on this, as its flags come next, so a read added or dropped here moves both forms.
LevelItems decodeLevelItems(TQTypedStreamUnarchiver& coder) {
    LevelItems l;
    l.margin = coder.decodeFloat();
    l.indent = coder.decodeFloat();
    l.symbol = coder.decodeFloat();
    l.symbolType = coder.decodeInt();
    l.symbolFormat = coder.decodeInt();
    const ObjectRef style = coder.decodeObject();
    const std::int32_t variation = coder.decodeInt();
    // Version 0 has one more integer at this place. It is read and dropped so that the next item
    // is found. The override form checks the version under this same class name, not under its
    // own.
    if (versionOf(coder, "TQListLevelAttributes") == 0) (void)coder.decodeInt();
    if (style && !isNull(style)) l.symbolAttributes->setObjectForKey(style, kCharacterStyleKey);
    // A number that matches no variation leaves the key out of the dictionary.
    if (const auto* v = TQCharacterStyleVariation::characterStyleVariationWithValue(variation))
        l.symbolAttributes->setObjectForKey(Ref<const TQCharacterStyleVariation>(v), kCharacterStyleVariationKey);
    return l;
}

}  // namespace

ObjectRef TQListLevelAttributes::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const LevelItems l = decodeLevelItems(coder);
    return make(l.margin, l.indent, l.symbol, l.symbolType, l.symbolFormat, l.symbolAttributes.get());
}

ObjectRef TQListLevelAttributesOverride::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const LevelItems l = decodeLevelItems(coder);
    // Collects a bit mask of the values the override sets. Five chars give bits 0 to 4, with only
    // the lowest bit of each char looked at, and the style and variation flags share bit 5. Chars
    // 1, 0, 1, 0, 0 followed by a set style flag give 1 + 4 + 32 = 37.
    std::uint32_t active = 0;
    for (std::uint32_t bit = 0; bit < 5; ++bit)
        if (coder.decodeChar() & 1) active |= 1u << bit;
    // Both flags are read into locals before they are combined. With the reads inside the || a set
    // first flag would skip the second read and leave the stream one char behind.
    const bool styleFlag = coder.decodeChar() != 0;
    const bool variationFlag = coder.decodeChar() != 0;
    if (styleFlag || variationFlag) active |= 1u << 5;
    // Version 0 ends with one more char, just as its leading items hold one more integer; it is
    // dropped to leave the stream at the next item.
    if (versionOf(coder, "TQListLevelAttributes") == 0) (void)coder.decodeChar();
    return Ref<const TQListLevelAttributesOverride>(makeRef<TQListLevelAttributesOverride>(
        l.margin, l.indent, l.symbol, l.symbolType, l.symbolFormat, l.symbolAttributes.get(), active));
}

ObjectRef TQListStyle::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const QString name = stringOf(coder.decodeObject());
    const QString styleID = stringOf(coder.decodeObject());
    LevelArray levels;
    // Elements of another class are passed over and later levels move up: a level, something else
    // and a level give two levels, at indexes 0 and 1.
    if (const auto array = coder.decodeObjectOfKind<Array>())
        for (const ObjectRef& o : *array)
            if (auto level = refCast<const TQListLevelAttributes>(o)) levels.push_back(std::move(level));
    // Fewer than nine levels are filled with the default level.
    return TQStyle::matchInContext(makeRef<TQListStyle>(name, styleID, std::move(levels)));
}

namespace {

ObjectRef noteSymbolAttributesInitWithCoder(TQTypedStreamUnarchiver& coder) {
    // This reference keeps the dictionary alive during the call to make, which gets a plain
    // pointer, null if no dictionary was decoded.
    const auto attributes = coder.decodeObjectOfKind<Dictionary>();
    const auto* type = enumOf<TQNoteSymbolType>(coder.decodeObject());
    const auto* format = enumOf<TQNoteSymbolFormat>(coder.decodeObject());
    return TQNoteSymbolAttributes::make(attributes.get(), type, format);
}

}  // namespace

ObjectRef TQNoteStyle::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const QString name = stringOf(coder.decodeObject());
    const QString styleID = stringOf(coder.decodeObject());
    Content c;
    c.referenceSymbolAttributes = coder.decodeObjectOfKind<TQNoteSymbolAttributes>();
    c.noteSymbolAttributes = coder.decodeObjectOfKind<TQNoteSymbolAttributes>();
    // The stream holds a yes or no here, while the model holds a suffix: yes becomes the suffix
    // with value 1, and no or a missing flag the one with value 0.
    const auto* tab = enumOf<TQBool>(coder.decodeObject());
    c.noteSymbolSuffix = TQNoteSymbolSuffix::noteSymbolSuffixWithValue(tab && tab->value() == 1 ? 1 : 0);
    c.noteTextAttributes = coder.decodeObjectOfKind<Dictionary>();
    c.notePosition = enumOf<TQNotePosition>(coder.decodeObject());
    c.indexingType = enumOf<TQNoteIndexingType>(coder.decodeObject());
    c.maySeparate = enumOf<TQBool>(coder.decodeObject());
    c.spaceAboveSeperator = coder.decodeObjectOfKind<TQFloat>();
    c.spaceBelowSeperator = coder.decodeObjectOfKind<TQFloat>();
    c.seperatorPlacment = enumOf<TQNoteSeperatorPlacement>(coder.decodeObject());
    // Version 0 has no line type item. It gets the stroke type with value 1 and the next read is
    // already the color.
    c.seperatorLineType = versionOf(coder, "TQNoteStyle") >= 1 ? enumOf<TQStrokeType>(coder.decodeObject())
                                                               : TQStrokeType::strokeTypeWithValue(1);
    c.seperatorColor = coder.decodeObjectOfKind<TQColorValue>();
    c.seperatorLineWidth = coder.decodeObjectOfKind<TQFloat>();
    c.seperatorCoverage = coder.decodeObjectOfKind<TQFloat>();
    // No version stores this permission, so each decoded note style gets the one with value 2.
    c.noteSplittingPermission = TQNoteSplittingPermission::noteSplittingPermissionWithValue(2);
    return TQStyle::matchInContext(makeRef<TQNoteStyle>(name, styleID, std::move(c)));
}

// ---- Character style ----------------------------------------------------------------------------

ObjectRef TQCharacterStyle::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // There are three layouts. Version 3 and later hold an array of variation dictionaries,
    // versions 1 and 2 hold ready objects for a single variation, and version 0 holds loose names
    // and numbers from which the objects are built.
    const std::int32_t version = versionOf(coder, "TQCharacterStyle");
    const QString name = stringOf(coder.decodeObject());
    // The shortcut comes before the style ID here, the reverse of the order in TQParagraphStyle.
    const QString shortcut = stringOf(coder.decodeObject());
    const QString styleID = stringOf(coder.decodeObject());
    std::vector<Ref<const Dictionary>> variations;
    if (version >= 3) {
        if (const auto array = coder.decodeObjectOfKind<Array>())
            for (const ObjectRef& o : *array)
                if (auto d = refCast<const Dictionary>(o)) variations.push_back(std::move(d));
    } else {
        auto base = Dictionary::make();
        auto put = [&](const QString& key, ObjectRef value) {
            if (value && !isNull(value)) base->setObjectForKey(std::move(value), key);
        };
        // The color is the first item in all versions below 3, so it is read ahead of the branch
        // and stored after it.
        const ObjectRef color = coder.decodeObject();
        if (version == 0) {
            // All ten items are read before any is used. This is needed because the flag for the
            // script comes four items ahead of the script number it governs.
            const ObjectRef mainFamily = coder.decodeObject();
            const ObjectRef mainFace = coder.decodeObject();
            const double mainSize = coder.decodeFloat();
            const bool hasScript = coder.decodeChar() != 0;
            const ObjectRef secondFamily = coder.decodeObject();
            const ObjectRef secondFace = coder.decodeObject();
            const double secondScale = coder.decodeFloat();
            const std::int32_t script = coder.decodeInt();
            const std::int32_t direction = coder.decodeInt();
            const std::int32_t lineType = coder.decodeInt();
            auto font = [](const ObjectRef& family, const ObjectRef& face) -> ObjectRef {
                const auto* fa = objectCast<const String>(family.get());
                const auto* fc = objectCast<const String>(face.get());
                return TQCharacterFont::make(fa ? TQFontName(fa->string()) : std::nullopt,
                                             fc ? TQFontName(fc->string()) : std::nullopt, true);
            };
            put(kCharacterMainFontKey, font(mainFamily, mainFace));
            // The cast brings the size to single precision before it is stored as a double: 12.5
            // stays 12.5, while 0.1 becomes the float nearest to it.
            put(kCharacterMainSizeKey, Number::withDouble(static_cast<float>(mainSize)));
            // The script number is in the stream even when the flag is off; in that case it is
            // ignored and the script with value 0 is used.
            put(kCharacterSecondaryFontScriptKey,
                Ref<const TQScript>(TQScript::scriptWithValue(hasScript ? script : 0)));
            put(kCharacterSecondaryFontKey, font(secondFamily, secondFace));
            put(kCharacterSecondaryFontScaleKey, Number::withDouble(static_cast<float>(secondScale)));
            put(kCharacterDirectionKey,
                Ref<const TQCharacterDirection>(TQCharacterDirection::characterDirectionWithValue(direction)));
            put(kCharacterLineTypeKey, Ref<const TQLineType>(TQLineType::lineTypeWithValue(lineType)));
        } else {
            // Each put reads its own item, so the order of these lines is the stream order. Items
            // cannot be moved to match the version 0 branch, where the script is stored before the
            // second font.
            put(kCharacterMainFontKey, coder.decodeObject());
            put(kCharacterMainSizeKey, Number::withDouble(coder.decodeFloat()));
            put(kCharacterSecondaryFontKey, coder.decodeObject());
            put(kCharacterSecondaryFontScaleKey, Number::withDouble(coder.decodeFloat()));
            put(kCharacterSecondaryFontScriptKey, coder.decodeObject());
            put(kCharacterDirectionKey, coder.decodeObject());
            put(kCharacterLineTypeKey, coder.decodeObject());
            if (version == 2) put(kCharacterSupersubKey, coder.decodeObject());
        }
        put(kCharacterColorKey, color);
        variations.push_back(base);
    }
    // Every style has eight variations (padded or cut by the constructor).
    return TQStyle::matchInContext(makeRef<TQCharacterStyle>(name, shortcut, styleID, variations));
}

// ---- Style set and setup ------------------------------------------------------------------------

ObjectRef TQStyleSet::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQStyleSet");
    const QString name = stringOf(coder.decodeObject());
    const QString setID = stringOf(coder.decodeObject());
    const auto* locking =
        TQStyleSetLockingState::lookupInstance(coder.decodeInt(), TQStyleSetLockingState::getInstances());
    TQStyleArraysByKind lists;
    // Each call takes exactly one array from the stream and fills the slot of its kind. Objects
    // that are not styles, or are styles of another kind, are left out, and a missing array leaves
    // the slot empty.
    auto readList = [&](TQStyleKind kind) {
        TQStyleArray& list = lists[static_cast<std::size_t>(kind)];
        if (const auto array = coder.decodeObjectOfKind<Array>())
            for (const ObjectRef& o : *array)
                if (auto style = TQStyleCast<TQStyle>(o); style && style->styleKind() == kind) list.push_back(style);
    };
    readList(TQStyleKind::Character);
    readList(TQStyleKind::Paragraph);
    readList(TQStyleKind::List);
    // Older sets have no section array, so nothing may be read for it. They get a single section
    // style with the localized default name instead.
    if (version >= 3)
        readList(TQStyleKind::Section);
    else
        lists[static_cast<std::size_t>(TQStyleKind::Section)] = {
            makeRef<TQSectionStyle>(TQEnumLocalizedString("Default section style"))};
    readList(TQStyleKind::Page);
    readList(TQStyleKind::Note);
    TQStyleIDsByKind defaults;
    // From version 1 on a double stands between the lists and the default IDs. Its value is not
    // used, but it must be read to reach the IDs.
    if (version >= 1) (void)coder.decodeDouble();
    // Version 2 stores five default IDs: character, paragraph, list, page and note. Version 3 puts
    // the section ID between list and page, which makes six. Below version 2 none are read and the
    // entries stay as first constructed.
    if (version >= 2) {
        for (TQStyleKind kind : {TQStyleKind::Character, TQStyleKind::Paragraph, TQStyleKind::List})
            defaults[static_cast<std::size_t>(kind)] = stringOf(coder.decodeObject());
        if (version >= 3) defaults[static_cast<std::size_t>(TQStyleKind::Section)] = stringOf(coder.decodeObject());
        for (TQStyleKind kind : {TQStyleKind::Page, TQStyleKind::Note})
            defaults[static_cast<std::size_t>(kind)] = stringOf(coder.decodeObject());
    }
    auto set = makeRef<TQStyleSet>(name, setID, static_cast<const TQStyleSetLockingState*>(locking), std::move(lists),
                                   std::move(defaults));
    // Must come after the lists and default IDs have been moved into the set, as it works on the
    // set as a whole, and before the set is handed out.
    set->ensureValidSet();
    return set;
}

ObjectRef TQKavritDocumentSetup::initWithCoder(TQTypedStreamUnarchiver& coder) {
    auto setup = makeRef<TQKavritDocumentSetup>();
    if (const auto dictionary = coder.decodeObjectOfKind<Dictionary>()) {
        // Decoded entries replace those of the new setup and are not merged with them. If no
        // dictionary was decoded, the setup keeps the entries it was constructed with.
        setup->dictionary()->removeAllObjects();
        setup->dictionary()->addEntriesFromDictionary(*dictionary);
    }
    // Runs in both cases, after the entries have reached their final state.
    setup->verifyDictionary();
    return setup;
}

// ---- Registry -----------------------------------------------------------------------------------

namespace {

// The name is the class name as written in the stream and need not be that of T, so several names
// can share one decoder.
template <class T>
void registerClass(TQTypedStreamClassRegistry& r, const char* name) {
    r.registerClass(QString::fromLatin1(name), [](TQTypedStreamUnarchiver& coder) { return T::initWithCoder(coder); });
}

}  // namespace

const TQTypedStreamClassRegistry& TQStyleLegacyClasses() {
    // Built on the first call and shared by all later ones; C++ runs this initialization once even
    // if several threads arrive together.
    static const TQTypedStreamClassRegistry registry = [] {
        // Starts from the vocabulary's table, because the styles hold enums, floats and other
        // values that must be found in the same registry.
        TQTypedStreamClassRegistry r = TQVocabularyLegacyClasses();
        registerClass<TQListLevel>(r, "TQListLevel");
        registerClass<TQNotePosition>(r, "TQNotePosition");
        registerClass<TQNoteSymbolType>(r, "TQNoteSymbolType");
        registerClass<TQNoteSymbolFormat>(r, "TQNoteSymbolFormat");
        registerClass<TQNoteSeperatorPlacement>(r, "TQNoteSeperatorPlacement");
        registerClass<TQNoteIndexingType>(r, "TQNoteIndexingType");
        registerClass<TQNoteSplittingPermission>(r, "TQNoteSplittingPermission");
        registerClass<TQCharacterFont>(r, "TQCharacterFont");
        registerClass<TQParagraphMargins>(r, "TQParagraphMargins");
        registerClass<TQTab>(r, "TQTab");
        registerClass<TQTabGroup>(r, "TQTabGroup");
        // The mutable class name leads to the same decoder, so such a group also comes back as a
        // const TQTabGroup.
        registerClass<TQTabGroup>(r, "TQMutableTabGroup");
        registerClass<TQParagraphStyle>(r, "TQParagraphStyle");
        registerClass<TQCharacterStyle>(r, "TQCharacterStyle");
        registerClass<TQListLevelAttributes>(r, "TQListLevelAttributes");
        registerClass<TQListLevelAttributesOverride>(r, "TQListLevelAttributesOverride");
        registerClass<TQListStyle>(r, "TQListStyle");
        // This decoder is a free function and is registered directly; the template would call an
        // initWithCoder of the class.
        r.registerClass(QStringLiteral("TQNoteSymbolAttributes"), noteSymbolAttributesInitWithCoder);
        registerClass<TQNoteStyle>(r, "TQNoteStyle");
        registerClass<TQSectionStyle>(r, "TQSectionStyle");
        registerClass<TQSpreadPartAttributes>(r, "TQSpreadPartAttributes");
        registerClass<TQPageStyle>(r, "TQPageStyle");
        registerClass<TQStyleSet>(r, "TQStyleSet");
        registerClass<TQKavritDocumentSetup>(r, "TQKavritDocumentSetup");
        registerClass<TQColumnModel>(r, "TQColumnModel");
        registerClass<TQPageModel>(r, "TQPageModel");
        return r;
    }();
    return registry;
}

}  // namespace kavrit
