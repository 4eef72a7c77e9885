/*
 * Builds the tables that tie internal attribute keys to XML names and XML names to value builders,
 * and the dictionary builders that read attributes through them. For the character, note, section,
 * page and list families, rows go through familyOf, which derives the forward table, its reverse
 * and the builders from one source. Paragraph, table-cell and index attributes have builders
 * alone. One table may pull in another on first use, as the note rows need the combined paragraph
 * and character builder. Such calls must not form a circle, since re-entering a static during its
 * initialisation is undefined.
 */
#include "model/fileformat/TQXMLMappings.h"

#include "model/fileformat/TQKavritXMLStringDecoder.h"

#include "model/content/TQCellVerticalAlignment.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQCharacterStyleXMLMappings.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/styles/TQPageBackgroundImage.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <array>
#include <initializer_list>

namespace kavrit {

namespace {

// One row of a family's table: internal key, XML name, builder of the value.
struct Row {
    QString key;
    QString xmlName;
    Ref<TQXMLObjectBuilding> builder;
};

// The builders are keyed by XML name, not by internal key: reading starts from the element name,
// which leads to the builder and, through xmlToInternal, to the key to store under.
struct Family {
    TQXMLTagMappings internalToXML;
    TQXMLTagMappings xmlToInternal;
    TQXMLBuilderMap builders;
};

// Keys and XML names must both be distinct within the rows. Two rows with one XML name would leave
// a single builder for it and a single entry in the reverse table, so one of the keys could be
// written but not read back as itself.
Family familyOf(const std::vector<Row>& rows) {
    Family f;
    for (const Row& row : rows) {
        f.internalToXML.insert(row.key, row.xmlName);
        f.builders.insert(row.xmlName, row.builder);
    }
    f.xmlToInternal = TQReversedMapping(f.internalToXML);
    return f;
}

Ref<TQXMLObjectBuilding> number() { return TQXMLNSNumberBuilder::builder(); }
Ref<TQXMLObjectBuilding> string() { return TQXMLNSStringBuilder::builder(); }
Ref<TQXMLObjectBuilding> yesNo() { return TQBool::xmlBuilder(); }
Ref<TQXMLObjectBuilding> tqfloat() { return TQFloat::xmlBuilder(); }
Ref<TQXMLObjectBuilding> color() { return TQColorValue::xmlBuilder(); }
// Texts of header and footer overrides.
Ref<TQXMLObjectBuilding> hooterText() { return TQKavritXMLStringDecoder::decoderWithFlags(10); }

// ---- Character ----------------------------------------------------------------------------------

const Family& characterFamily() {
    // The lambda runs once, even when several threads make the first call together, and later
    // calls return the same object. References handed out by the accessors further down therefore
    // stay valid while the program runs.
    static const Family family = [] {
        std::vector<Row> rows = {
            {kCharacterStyleKey, QStringLiteral("character-style"), TQCharacterStyle::xmlBuilder()},
            {kCharacterStyleVariationKey, QStringLiteral("character-style-variation"),
             TQCharacterStyleVariation::xmlBuilder()},
            {kMarkerKey, QStringLiteral("marker"), TQMarkerType::xmlBuilder()},
        };
        // The style attributes (the overrides, the text language as "lang", the old language as
        // "language") keep the names of the character style's own form.
        const TQXMLBuilderMap styleBuilders = TQCharacterStyleAttributeXMLBuilders();
        // Key and XML name come from the same attribute index, and the builder is then looked up
        // by that name, since styleBuilders is keyed by XML name. An attribute added to the
        // character style within kAttributeCount gets its row without a change to this loop.
        for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i) {
            const QString name = TQCharacterStyleAttributeXMLName(i);
            rows.push_back({TQCharacterStyle::characterAttributeKeyForIndex(i), name, styleBuilders.value(name)});
        }
        return familyOf(rows);
    }();
    return family;
}

// ---- Paragraph ----------------------------------------------------------------------------------

const TQXMLBuilderMap& paragraphBuilders() {
    static const TQXMLBuilderMap builders = [] {
        TQXMLBuilderMap b = TQParagraphStyle::overrideAttributeXMLBuilders();
        b.insert(xml_paragraph_style, TQParagraphStyle::xmlBuilder());
        b.insert(xml_direction, TQParagraphDirection::xmlBuilder());
        return b;
    }();
    return builders;
}

// ---- Note ---------------------------------------------------------------------------------------

const Family& noteFamily() {
    static const Family family = [] {
        const Ref<TQXMLObjectBuilding> symbol = TQNoteSymbolAttributes::xmlBuilder();
        // The XML names are the file's vocabulary and count to the letter: "separator-placment"
        // keeps that spelling, and the line width goes by "separator-weight". Changing a name here
        // changes what is written and, through the reverse table, what is recognised on reading.
        return familyOf({
            {kNoteStyleKey, QStringLiteral("note-style"), TQNoteStyle::xmlBuilder()},
            {kNoteReferenceSymbolAttributesOverride, QStringLiteral("reference-symbol-attributes"), symbol},
            {kNoteSymbolAttributesOverride, QStringLiteral("note-symbol-attributes"), symbol},
            {kNoteSymbolTabOverride_deprecated, QStringLiteral("note-symbol-tab"), yesNo()},
            {kNoteSymbolSuffixOverride, QStringLiteral("note-symbol-suffix"), TQNoteSymbolSuffix::xmlBuilder()},
            {kNoteTextAttributesOverride, QStringLiteral("note-text-attributes"),
             paragraphAndCharacterAttributesDictionaryXMLBuilder()},
            {kNotePositionOverride, QStringLiteral("note-position"), TQNotePosition::xmlBuilder()},
            {kNoteSplittingPermission, QStringLiteral("note-splitting-permission"),
             TQNoteSplittingPermission::xmlBuilder()},
            {kIndexingTypeOverride, QStringLiteral("indexing-type"), TQNoteIndexingType::xmlBuilder()},
            {kMaySeparateOverride, QStringLiteral("may-separate"), yesNo()},
            {kSpaceAboveSeperatorOverride, QStringLiteral("space-above-separator"), tqfloat()},
            {kSpaceBelowSeperatorOverride, QStringLiteral("space-below-separator"), tqfloat()},
            {kSeperatorPlacmentOverride, QStringLiteral("separator-placment"), TQNoteSeperatorPlacement::xmlBuilder()},
            {kSeperatorLineTypeOverride, QStringLiteral("separator-line-type"), TQStrokeType::xmlBuilder()},
            {kSeperatorColorOverride, QStringLiteral("separator-color"), color()},
            {kSeperatorLineWidthOverride, QStringLiteral("separator-weight"), tqfloat()},
            {kSeperatorCoverageOverride, QStringLiteral("separator-coverage"), tqfloat()},
        });
    }();
    return family;
}

// ---- Section ------------------------------------------------------------------------------------

const Family& sectionFamily() {
    // The builder follows the value: counts such as "column-count" go through number(), lengths
    // such as "gutter-width" through tqfloat(). "background-color" takes TQBackgroundColor's
    // builder here, while the page family's "odd-background-color" takes color(), so a row cannot
    // be copied between families by its name alone.
    static const Family family = familyOf({
        {kSectionStyleKey, QStringLiteral("section-style"), TQSectionStyle::xmlBuilder()},
        {kColumnOrderKey, QStringLiteral("column-order"), TQColumnOrder::xmlBuilder()},
        {kSectionStartOnKey, QStringLiteral("section-start-on"), TQSectionStartOn::xmlBuilder()},
        {kSectionTagKey, QStringLiteral("section-tag"), string()},
        {kColumnCountOverride, QStringLiteral("column-count"), number()},
        {kBalanceColumnOverride, QStringLiteral("balance-columns"), yesNo()},
        {kColumnGutterWidthOverride, QStringLiteral("gutter-width"), tqfloat()},
        {kColumnGutterLineTypeOverride, QStringLiteral("gutter-line-type"), TQStrokeType::xmlBuilder()},
        {kColumnGutterLineColorOverride, QStringLiteral("gutter-line-color"), color()},
        {kColumnGutterLineWidthOverride, QStringLiteral("gutter-line-width"), tqfloat()},
        {kColumnGutterLineTopDistanceOverride, QStringLiteral("gutter-line-top"), tqfloat()},
        {kColumnGutterLineBottomDistanceOverride, QStringLiteral("gutter-line-bottom"), tqfloat()},
        {kColumnBackColorOverride, QStringLiteral("background-color"), TQBackgroundColor::xmlBuilder()},
        {kSpaceAboveColumns, QStringLiteral("space-above-column"), tqfloat()},
        {kLineNumbering, QStringLiteral("line-numbering"), TQLineNumbering::xmlBuilder()},
        {kLineNumberingStartAt, QStringLiteral("line-numbering-start-at"), number()},
    });
    return family;
}

// ---- Page ---------------------------------------------------------------------------------------

const Family& pageFamily() {
    static const Family family = [] {
        // These 5 rows, the 30 spread-part rows made in the loop (10 properties for 3 page kinds)
        // and the 3 deprecated rows at the end make up the 38 page attributes.
        std::vector<Row> rows = {
            {kPageStyleKey, QStringLiteral("page-style"), TQPageStyle::xmlBuilder()},
            {kPageNumberTypeOverride, QStringLiteral("page-number-type"), TQPageNumberType::xmlBuilder()},
            {kMarginsAndOrientationOverride, QStringLiteral("margins-and-orientation"),
             TQPageMarginsAndOrientation::xmlBuilder()},
            {kDifferentFirstPageOverride, QStringLiteral("different-first-page"), yesNo()},
            {kDifferentOddAndEvenPagesOverride, QStringLiteral("different-odd-and_even"), yesNo()},
        };
        // The ten spread-part properties, in the order of spreadPartKeyGroups(), for odd, even and
        // first pages.
        const std::array<const char*, 10> properties = {
            "background-color", "background-image", "header-visible", "header-height",      "auto-header-height",
            "header-text",      "footer-visible",   "footer-height",  "auto-footer-height", "footer-text",
        };
        // Parallel to properties by index: position 5 is "header-text" and takes hooterText(),
        // position 7 is "footer-height" and takes tqfloat(). Moving an entry in one array without
        // the other gives values the wrong builder.
        const std::array<Ref<TQXMLObjectBuilding>, 10> builders = {
            color(), TQPageBackgroundImage::xmlBuilder(),
            yesNo(), tqfloat(),
            yesNo(), hooterText(),
            yesNo(), tqfloat(),
            yesNo(), hooterText(),
        };
        // The order must match the second index of groups; a swap would write one page kind's
        // values under another's names.
        const std::array<const char*, 3> prefixes = {"odd-", "even-", "first-page-"};
        const std::vector<TQSpreadPartKeyGroup>& groups = spreadPartKeyGroups();
        for (std::size_t kind = 0; kind < prefixes.size(); ++kind) {
            for (std::size_t p = 0; p < properties.size(); ++p) {
                // With kind 1 and p 3 this makes "even-header-height" for groups[3][1], with
                // tqfloat() as the builder. For the first page's automatic header height the
                // pattern would make "first-page-auto-header-height", which the test below
                // replaces.
                QString name = QString::fromLatin1(prefixes[kind]) + QString::fromLatin1(properties[p]);
                // The one name that breaks the pattern.
                if (groups[p][kind] == kFirstPageHeaderAutoHeightOverride)
                    name = QStringLiteral("first-auto-page-header-height");
                rows.push_back({groups[p][kind], name, builders[p]});
            }
        }
        rows.push_back(
            {kPageStyleTypeOverride_deprecated, QStringLiteral("page-style-type"), TQPageStyleType::xmlBuilder()});
        rows.push_back({kFirstHeaderVisibleOverride_deprecated, QStringLiteral("first-header-visible"), yesNo()});
        rows.push_back({kFirstFooterVisibleOverride_deprecated, QStringLiteral("first-footer-visible"), yesNo()});
        return familyOf(rows);
    }();
    return family;
}

// ---- List ---------------------------------------------------------------------------------------

const Family& listStartAtFamily() {
    static const Family family = [] {
        std::vector<Row> rows;
        const TQAttributeKeyGroup& keys = allListStartAtKeys();
        // Levels count from 0 in the key group and from 1 in the names: keys[0] goes with
        // "level-1-start", keys[8] with "level-9-start".
        for (std::size_t level = 0; level < keys.size(); ++level)
            rows.push_back({keys[level], QStringLiteral("level-%1-start").arg(level + 1), number()});
        return familyOf(rows);
    }();
    return family;
}

const Family& listFamily() {
    static const Family family = [] {
        std::vector<Row> rows = {
            {kListStyleKey, QStringLiteral("list-style"), TQListStyle::xmlBuilder()},
            {kListLevel, QStringLiteral("list-level"), TQListLevel::xmlBuilder()},
        };
        // The start-at rows repeat those of listStartAtFamily(), so the name pattern has to be
        // changed in both places, or the two tables will disagree about the same key.
        const TQAttributeKeyGroup& startAt = allListStartAtKeys();
        const TQAttributeKeyGroup& overrides = allListLevelOverrideKeys();
        for (std::size_t level = 0; level < startAt.size(); ++level)
            rows.push_back({startAt[level], QStringLiteral("level-%1-start").arg(level + 1), number()});
        // One builder serves the overrides of each level, as the level is carried by the element
        // name and not by the builder.
        const Ref<TQXMLObjectBuilding> levelOverride = TQListLevelAttributesOverride::xmlBuilder();
        for (std::size_t level = 0; level < overrides.size(); ++level)
            rows.push_back({overrides[level], QStringLiteral("level-%1-override").arg(level + 1), levelOverride});
        return familyOf(rows);
    }();
    return family;
}

}  // namespace

// ---- The tables ---------------------------------------------------------------------------------

const TQXMLTagMappings& character_internalToXMLMapping() { return characterFamily().internalToXML; }
const TQXMLTagMappings& character_xmlToInternalMapping() { return characterFamily().xmlToInternal; }
const TQXMLBuilderMap& character_attributeXMLBuilders() { return characterFamily().builders; }

const TQXMLBuilderMap& paragraph_attributeXMLBuilders() { return paragraphBuilders(); }

const TQXMLBuilderMap& par_char_attributeXMLBuilders() {
    static const TQXMLBuilderMap builders = [] {
        // The character table is copied first and the paragraph entries are inserted over it; this
        // order is what lets a paragraph entry replace a character entry of the same name.
        TQXMLBuilderMap b = character_attributeXMLBuilders();
        const TQXMLBuilderMap& paragraph = paragraph_attributeXMLBuilders();
        for (auto it = paragraph.cbegin(); it != paragraph.cend(); ++it) b.insert(it.key(), it.value());
        return b;
    }();
    return builders;
}

const TQXMLTagMappings& note_internalToXMLMapping() { return noteFamily().internalToXML; }
const TQXMLTagMappings& note_xmlToInternalMapping() { return noteFamily().xmlToInternal; }
const TQXMLBuilderMap& note_attributeXMLBuilders() { return noteFamily().builders; }

const TQXMLTagMappings& section_internalToXMLMapping() { return sectionFamily().internalToXML; }
const TQXMLTagMappings& section_xmlToInternalMapping() { return sectionFamily().xmlToInternal; }
const TQXMLBuilderMap& section_attributeXMLBuilders() { return sectionFamily().builders; }

const TQXMLTagMappings& page_internalToXMLMapping() { return pageFamily().internalToXML; }
const TQXMLTagMappings& page_xmlToInternalMapping() { return pageFamily().xmlToInternal; }
const TQXMLBuilderMap& page_attributeXMLBuilders() { return pageFamily().builders; }

const TQXMLTagMappings& list_internalToXMLMapping() { return listFamily().internalToXML; }
const TQXMLTagMappings& list_xmlToInternalMapping() { return listFamily().xmlToInternal; }
const TQXMLBuilderMap& list_attributeXMLBuilders() { return listFamily().builders; }
const TQXMLTagMappings& list_startAt_internalToXMLMapping() { return listStartAtFamily().internalToXML; }
const TQXMLTagMappings& list_startAt_xmlToInternalMapping() { return listStartAtFamily().xmlToInternal; }

const TQXMLBuilderMap& table_cell_attributeXMLBuilders() {
    static const TQXMLBuilderMap builders = [] {
        TQXMLBuilderMap b{
            {QStringLiteral("vertical-alignment"), TQCellVerticalAlignment::xmlBuilder()},
            {QStringLiteral("padding"), number()},
            {QStringLiteral("background-color"), TQBackgroundColor::xmlBuilder()},
        };
        // The four sides and the two diagonals take the same kind of value, so the six names share
        // one builder.
        const Ref<TQXMLObjectBuilding> border = TQCellBorder::xmlBuilder();
        for (const char* name : {"top-border", "bottom-border", "leading-border", "trailing-border",
                                 "ascending-diagonal", "descending-diagonal"})
            b.insert(QString::fromLatin1(name), border);
        return b;
    }();
    return builders;
}

// Put together on each call and returned by value, unlike the static tables above, so a caller
// must keep the map itself and not a pointer or iterator into a temporary.
TQXMLBuilderMap index_attributeXMLBuilders() {
    TQXMLBuilderMap builders = TQIndexStyleServices::attributeBuilders();
    // Adds a builder only where the index model has none; a plain insert would replace the index
    // model's own builder for that name.
    auto fill = [&builders](const char* name, const Ref<TQXMLObjectBuilding>& builder) {
        const QString key = QString::fromLatin1(name);
        if (!builders.contains(key)) builders.insert(key, builder);
    };
    const Ref<TQXMLObjectBuilding> text = TQKavritXMLStringDecoder::decoderWithFlags(8);
    for (const char* name :
         {"index-group-numbers-heading", "index-group-symbols-heading", "index-group-numbers-and-symbols-heading",
          "index-xref-see-prefix", "index-xref-see-also-prefix"})
        fill(name, text);
    fill("index-group-heading-paragraph-attributes", paragraphAttributesDictionaryXMLBuilder());
    fill("index-paragraph-attributes", paragraphAttributesDictionaryXMLBuilder());
    fill("index-character-attributes", characterAttributesDictionaryXMLBuilder());
    fill("index-section-attributes", sectionAttributesDictionaryXMLBuilder());
    return builders;
}

Ref<TQXMLObjectBuilding> characterAttributesDictionaryXMLBuilder() {
    // The tag mapping runs from XML name to internal key because the builder reads: a "marker"
    // child is built by TQMarkerType's builder and stored under kMarkerKey.
    static const Ref<TQXMLObjectBuilding> builder = TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        character_attributeXMLBuilders(), character_xmlToInternalMapping());
    return builder;
}

Ref<TQXMLObjectBuilding> paragraphAttributesDictionaryXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> builder =
        TQXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders());
    return builder;
}

Ref<TQXMLObjectBuilding> paragraphAndCharacterAttributesDictionaryXMLBuilder() {
    // Only the character mapping is passed. A paragraph element needs no renaming, as its XML name
    // is also its internal key, while "character-style" still becomes kCharacterStyleKey.
    static const Ref<TQXMLObjectBuilding> builder = TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        par_char_attributeXMLBuilders(), character_xmlToInternalMapping());
    return builder;
}

Ref<TQXMLObjectBuilding> sectionAttributesDictionaryXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        section_attributeXMLBuilders(), section_xmlToInternalMapping());
    return builder;
}

// ---- Helpers ------------------------------------------------------------------------------------

TQXMLTagMappings TQReversedMapping(const TQXMLTagMappings& mapping) {
    TQXMLTagMappings reversed;
    // Distinct keys that share a value fall together into one entry here, so reversing twice gives
    // the first table back only when its values are distinct.
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) reversed.insert(it.value(), it.key());
    return reversed;
}

namespace {
// The writer, the reader and the builder below share these two tags and must agree on them.
const QString kKeyTag = QStringLiteral("key");
const QString kValueTag = QStringLiteral("value");
}  // namespace

Ref<const Array> TQEncodableKeyValueArray(const Dictionary& dictionary) {
    // The reader gives null for an empty array too, so an empty dictionary comes back as null and
    // not as an empty dictionary.
    if (dictionary.isEmpty()) return nullptr;
    auto array = Array::make();
    // An entry "a" with value 1 becomes {"key": "a", "value": 1}. The key turns into a value of
    // its own, so it need not be usable as an element name.
    for (const auto& [key, value] : dictionary)
        array->addObject(makeRef<Dictionary>(Dictionary{{kKeyTag, String::with(key)}, {kValueTag, value}}));
    return array;
}

Ref<const Dictionary> TQDictionaryWithEncodableKeyValueArray(const Array* array) {
    if (!array || array->count() == 0) return nullptr;
    auto dictionary = Dictionary::make();
    for (const ObjectRef& member : *array) {
        const auto* entry = objectCast<const Dictionary>(member.get());
        // A member that is no dictionary gives a null entry, and a key that is missing or no
        // string gives a null key; both are skipped without a log. If every member is skipped, the
        // result is an empty dictionary, not null.
        const auto* key = entry ? entry->valueForKey<String>(kKeyTag) : nullptr;
        if (key) dictionary->setObjectForKey(entry->objectForKey(kValueTag), key->string());
    }
    return dictionary;
}

Ref<TQXMLObjectBuilding> TQXMLBuilderForEncodableKeyValueArrayWithValueBuilder(Ref<TQXMLObjectBuilding> valueBuilder) {
    // The inner builder has no tag mapping, so its dictionaries keep "key" and "value" as their
    // keys, which is where TQDictionaryWithEncodableKeyValueArray looks. What is built is still
    // the array form; turning it into a dictionary is a separate step.
    return TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLDictionaryBuilder::builderWithElementBuilders(
        {{kKeyTag, TQXMLNSStringBuilder::builder()}, {kValueTag, std::move(valueBuilder)}}));
}

std::uint32_t tqxml_FourCharCodeValue(const QString& string) {
    if (string.size() != 4) {
        TQLog_imp(1, QStringLiteral("illegal four char code: %1"), string);
        return kTQIllegalFourCharCode;
    }
    std::uint32_t code = 0;
    // For "abcd" the sum is 0x61000000 + 0x620000 + 0x6300 + 0x64 = 0x61626364. The bytes stay
    // apart only for units up to 0xFF; a larger unit, such as 0x0141 in the last place, adds into
    // the byte above it.
    for (int i = 0; i < 4; ++i) code += static_cast<std::uint32_t>(string.at(i).unicode()) << (24 - 8 * i);
    return code;
}

// "Yes" and "YES" count as true too; an empty text, "true", "1" or "yes" with a space beside it is
// false.
bool tqxml_boolValue(const QString& string) { return string.toLower() == QLatin1String("yes"); }

}  // namespace kavrit
