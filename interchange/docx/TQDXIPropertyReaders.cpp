/*
 * Turns the property elements of WordprocessingML ("w:rPr", "w:pPr", "w:numPr", "w:tabs") into the
 * attribute dictionaries and tab groups of the text model. Free functions map single attribute
 * values; the readers become the parser's delegate for one container element and collect its
 * children. The paragraph reader hands nested containers to readers it keeps and reuses, and takes
 * in the list and tab results when those elements end. Run properties go through two stages: they
 * are first stored as read, partly under intermediate keys, and then resolved against a base that
 * supplies the font and size they depend on. Styles, numberings, languages and defaults come from
 * the shared builder context.
 */
#include "interchange/docx/TQDXIPropertyReaders.h"

#include "interchange/docx/TQDXISectionReaders.h"

#include "shaping/TQFontManager.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQTab.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"

#include "base/xml/TQXMLParserImp.h"

#include <cmath>
#include <cstring>

namespace kavrit {

namespace {

const QString kVal = QStringLiteral("w:val");

// Tracking, in thousandths of the size, is kept within what a layout can use.
constexpr double kMaximumTracking = 10000;

// Exact, case-sensitive search of a small table; a missing value and an unlisted word both give
// the fallback. The sizes are compared first so that memcmp never reads past the shorter string.
template <std::size_t N>
std::int32_t lookUp(const std::optional<QString>& value, const std::pair<QStringView, std::int32_t> (&table)[N],
                    std::int32_t fallback) {
    if (!value) return fallback;
    for (const auto& [word, result] : table)
        if (value->size() == word.size() &&
            std::memcmp(value->constData(), word.data(), std::size_t(word.size()) * sizeof(QChar)) == 0)
            return result;
    return fallback;
}

// Twentieths of a point to points: "720" gives 36.
double twips(const TQXMLAttributeList& attributes, const QString& name) {
    return TQDXIAttributeNumber(attributes, name) / 20.0;
}

double twips(const TQXMLAttributeList& attributes, const char* name) {
    return twips(attributes, QString::fromLatin1(name));
}

// The list level of a "w:ilvl" value: one more than it, at most 9; -1 and below are level 1 and 9.
std::int32_t listLevelFromValue(const std::optional<QString>& value) {
    bool ok = false;
    const long long level = value ? value->trimmed().toLongLong(&ok) : 0;
    // Missing text, text that is not a number and a number too large for long long end here as
    // level 1.
    if (!ok) return 1;
    // The range is tested before 1 is added, so the sum cannot overflow and the cast is exact: "0"
    // gives 1, "7" gives 8, "8" and "200" give 9.
    if (level < -1 || level >= 8) return 9;
    return static_cast<std::int32_t>(std::max<long long>(level + 1, 1));
}

}  // namespace

// Values outside the table, such as "both", and a missing value give 3.
std::int32_t TQDXIAlignmentFromValue(const std::optional<QString>& value) {
    static constexpr std::pair<QStringView, std::int32_t> table[] = {
        {u"start", 0}, {u"left", 0}, {u"center", 1}, {u"end", 2}, {u"right", 2}};
    return lookUp(value, table, 3);
}

// The fallback is the value of "left", so a tab of an unlisted type, such as "bar", still becomes
// a usable stop.
std::int32_t TQDXITabTypeFromValue(const std::optional<QString>& value) {
    static constexpr std::pair<QStringView, std::int32_t> table[] = {{u"left", 2},  {u"start", 2}, {u"center", 5},
                                                                     {u"right", 4}, {u"end", 4},   {u"decimal", 6}};
    return lookUp(value, table, 2);
}

// "underscore" and "heavy" share leader 5; a missing or unlisted leader is treated as "none".
std::int32_t TQDXITabLeaderFromValue(const std::optional<QString>& value) {
    static constexpr std::pair<QStringView, std::int32_t> table[] = {
        {u"none", 0}, {u"dot", 1}, {u"hyphen", 2}, {u"underscore", 5}, {u"heavy", 5}, {u"middleDot", 4}};
    return lookUp(value, table, 0);
}

std::int32_t TQDXILineTypeFromUnderlineValue(const std::optional<QString>& value) {
    if (!value || value->isEmpty() || *value == u"none") return 0;
    if (*value == u"double") return 17;
    return 1;
}

std::int32_t TQDXISupersubFromValue(const std::optional<QString>& value) {
    static constexpr std::pair<QStringView, std::int32_t> table[] = {
        {u"baseline", 0}, {u"superscript", 1}, {u"subscript", 2}};
    return lookUp(value, table, 0);
}

// Null means no highlight: for a missing value, for "none" and for any name not in the table. The
// run reader relies on this to choose between a filled and an empty background.
Ref<const TQColorValue> TQDXIHighlightColorFromValue(const std::optional<QString>& value) {
    struct Row {
        const char16_t* name;
        int red, green, blue;
    };
    static const Row rows[] = {
        {u"black", 0, 0, 0},           {u"blue", 0, 0, 255},         {u"cyan", 0, 255, 255},
        {u"green", 0, 255, 0},         {u"magenta", 255, 0, 255},    {u"red", 255, 0, 0},
        {u"yellow", 255, 255, 0},      {u"white", 255, 255, 255},    {u"darkBlue", 0, 0, 139},
        {u"darkCyan", 0, 139, 139},    {u"darkGreen", 0, 100, 0},    {u"darkMagenta", 128, 0, 128},
        {u"darkRed", 139, 0, 0},       {u"darkYellow", 128, 128, 0}, {u"darkGray", 169, 169, 169},
        {u"lightGray", 211, 211, 211},
    };
    if (!value) return nullptr;
    for (const Row& row : rows)
        if (*value == QStringView(row.name))
            return TQColorValue::withRGBA(row.red / 255.0, row.green / 255.0, row.blue / 255.0, 1);
    return nullptr;
}

// Only a missing value and "auto" take the fallback, which may be null; text that is not six
// hexadecimal digits gives black instead. For "FF8000", the shifts yield 255, 128 and 0, so the
// color is 1, about 0.502 and 0.
Ref<const TQColorValue> TQDXIColorFromValue(const std::optional<QString>& value, Ref<const TQColorValue> fallback) {
    if (!value || *value == u"auto") return fallback;
    bool ok = value->size() == 6;
    const unsigned rgb = ok ? value->toUInt(&ok, 16) : 0;
    if (!ok) return TQColorValue::blackColor();
    return TQColorValue::withRGBA(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1);
}

// ---- TQDXITabsReader

void TQDXITabsReader::attachToParser(TQXMLParser& parser) {
    // The stops start afresh for each "w:tabs", while group_ and groupStops_ stay, so that
    // tabGroup can hand out the last group again.
    stops_.clear();
    parser.setDelegate(this);
}

bool TQDXITabsReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                         const TQXMLAttributeList& attributes) {
    // Attached before any test, so that the early returns below also leave the child's content to
    // the dummy reader.
    TQDXIDummyReader::shared().attachToParser(parser);
    if (!TQDXIIsName(name, u"w:tab")) return true;
    static const QString kTabPosition = QStringLiteral("w:pos");
    static const QString kTabLeader = QStringLiteral("w:leader");
    const std::optional<QString> type = TQDXIAttribute(attributes, kVal);
    // A "clear" entry is not a stop of its own, so it adds nothing to the list.
    if (type && TQDXIIsName(*type, u"clear")) return true;
    stops_.push_back({TQDXITabTypeFromValue(type), twips(attributes, kTabPosition),
                      TQDXITabLeaderFromValue(TQDXIAttribute(attributes, kTabLeader))});
    return true;
}

// Paragraphs in a row often repeat the same tabs; when the stops equal those the last group was
// made from, that group is shared instead of built again. The comparison is on the stops in
// reading order, so the same stops written in another order make a new group.
Ref<const TQTabGroup> TQDXITabsReader::tabGroup() {
    if (group_ && stops_ == groupStops_) return group_;
    TQTabGroup::Tabs tabs;
    tabs.reserve(stops_.size());
    // Identifiers count from 1 in reading order and are given before the sort, so they need not
    // ascend in the finished group.
    std::uint64_t identification = 0;
    for (const Stop& stop : stops_)
        tabs.push_back(makeRef<TQTab>(TQTabType::tabTypeWithValue(stop.type), stop.position, u'.',
                                      TQTabLeaderType::tabLeaderTypeWithValue(stop.leader), ++identification));
    const auto sorting = makeRef<TQMutableTabGroup>(std::move(tabs));
    sorting->sortTabs();
    group_ = sorting->immutableTabGroup();
    // Must change together with group_, or a later call would return a group that belongs to other
    // stops.
    groupStops_ = stops_;
    return group_;
}

// ---- TQDXIRunAttributesReader

void TQDXIRunAttributesReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) {
    clear();
    parser.setDelegate(this);
}

// Back to "nothing read". The optionals are reset rather than set to a value, because makeObject
// tells an absent property from one that was switched off.
void TQDXIRunAttributesReader::clear() {
    objects_ = nullptr;
    language_.reset();
    bidiLanguage_.reset();
    rtl_ = false;
    complexScript_.reset();
}

// The dictionary is made on the first property stored, which lets makeObject answer null for a run
// without any. Code that only wants to look should test objects_ rather than call this.
Ref<Dictionary> TQDXIRunAttributesReader::mutableObjects() {
    if (!objects_) objects_ = Dictionary::make();
    return objects_;
}

// Finishes the run. The language is chosen here and not when "w:lang" is read, since "w:rtl" may
// come before or after it. With "w:lang" of "en-US" and "w:bidi" of "he-IL", a run with "w:rtl" on
// takes "he-IL", any other "en-US".
ObjectRef TQDXIRunAttributesReader::makeObject() {
    // The language of the run's script: a right-to-left run takes the complex-script language.
    const std::optional<QString>& tag = rtl_ && bidiLanguage_ ? bidiLanguage_ : language_;
    if (tag && !tag->isEmpty()) {
        // A tag for which the context has no language leaves the key unset, so the base's language
        // stays in force.
        if (Ref<TQTextLanguage> language = context_.languageForTag(*tag))
            mutableObjects()->setObjectForKey(language, kTextLanguageKey);
    }
    // Stored only if "w:rtl" or "w:cs" was read; a false value is kept as well, and
    // applyComplexScriptFont then does nothing.
    if (complexScript_) mutableObjects()->setObjectForKey(Number::withBool(*complexScript_), kTQDXIComplexScriptKey);
    if (!objects_) return nullptr;
    // The caller gets a dictionary of its own, so changes to it do not reach the reader's.
    return makeRef<Dictionary>(*objects_);
}

bool TQDXIRunAttributesReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                                  const TQXMLAttributeList& attributes) {
    // Nothing inside a child is read: a property change ("w:rPrChange") holds the earlier values.
    TQDXIDummyReader::shared().attachToParser(parser);
    const std::optional<QString> value = TQDXIAttribute(attributes, kVal);
    if (TQDXIIsName(name, u"w:rFonts")) {
        std::optional<QString> ascii = TQDXIAttribute(attributes, QStringLiteral("w:ascii"));
        // "w:hAnsi" is consulted only when "w:ascii" is absent; an empty "w:ascii" counts as
        // present.
        if (!ascii) ascii = TQDXIAttribute(attributes, QStringLiteral("w:hAnsi"));
        if (ascii) mutableObjects()->setObjectForKey(String::with(*ascii), kTQDXIFontNameKey);
        if (auto cs = TQDXIAttribute(attributes, QStringLiteral("w:cs")))
            mutableObjects()->setObjectForKey(String::with(*cs), kTQDXIComplexFontNameKey);
    } else if (TQDXIIsName(name, u"w:b")) {
        // An element without "w:val" means on, hence the default true. An explicit off is stored
        // as false, so that a run can undo the bold of its base; only an absent element leaves the
        // base's weight alone.
        mutableObjects()->setObjectForKey(Number::withBool(TQDXIOnOffFromValue(value, true)), kTQDXIBoldKey);
    } else if (TQDXIIsName(name, u"w:i")) {
        mutableObjects()->setObjectForKey(Number::withBool(TQDXIOnOffFromValue(value, true)), kTQDXIItalicKey);
    } else if (TQDXIIsName(name, u"w:u")) {
        mutableObjects()->setObjectForKey(
            ObjectRef(TQLineType::lineTypeWithValue(TQDXILineTypeFromUnderlineValue(value))), kCharacterLineTypeKey);
    } else if (TQDXIIsName(name, u"w:strike") || TQDXIIsName(name, u"w:dstrike")) {
        // Line type 2 is the single line through the text, 18 the double one; off stores 0 instead
        // of leaving the key out.
        const std::int32_t across = TQDXIIsName(name, u"w:strike") ? 2 : 18;
        mutableObjects()->setObjectForKey(
            ObjectRef(TQLineType::lineTypeWithValue(TQDXIOnOffFromValue(value, true) ? across : 0)),
            kCharacterLineTypeKey);
    } else if (TQDXIIsName(name, u"w:caps") || TQDXIIsName(name, u"w:smallCaps")) {
        // One case for both: the one that is on; off, either leaves the other as it is.
        const std::int32_t kind = TQDXIIsName(name, u"w:caps") ? 1 : 2;
        // Example: "w:caps" on followed by "w:smallCaps" off finds 1, which is not the 2 being
        // switched off, and keeps it. Off with nothing stored yet writes 0, an explicit "no case
        // change".
        const auto* current = mutableObjects()->valueForKey<TQCaseType>(kCharacterCaseTypeKey);
        if (TQDXIOnOffFromValue(value, true))
            mutableObjects()->setObjectForKey(ObjectRef(TQCaseType::caseTypeWithValue(kind)), kCharacterCaseTypeKey);
        else if (!current || current->value() == kind)
            mutableObjects()->setObjectForKey(ObjectRef(TQCaseType::caseTypeWithValue(0)), kCharacterCaseTypeKey);
    } else if (TQDXIIsName(name, u"w:vertAlign")) {
        mutableObjects()->setObjectForKey(ObjectRef(TQSupersubType::supersubWithValue(TQDXISupersubFromValue(value))),
                                          kCharacterSupersubKey);
    } else if (TQDXIIsName(name, u"w:color")) {
        // "auto" and a missing value become black here, so a run that names its color never falls
        // back to the base's.
        mutableObjects()->setObjectForKey(TQDXIColorFromValue(value, TQColorValue::blackColor()), kCharacterColorKey);
    } else if (TQDXIIsName(name, u"w:sz")) {
        const double halfPoints = TQDXIAttributeNumber(attributes, kVal);
        // Sizes are in half points: "21" gives 10.5 points, and 3276 is 1638 points. A value
        // outside the range stores nothing, so the size of the base or style applies. A fraction
        // is cut off before halving, so results are whole or half points.
        if (halfPoints > 0 && halfPoints <= 3276)
            mutableObjects()->setObjectForKey(Number::withDouble(static_cast<float>(std::floor(halfPoints) * 0.5)),
                                              kCharacterMainSizeKey);
    } else if (TQDXIIsName(name, u"w:szCs")) {
        const double halfPoints = TQDXIAttributeNumber(attributes, kVal);
        // Same range and rounding as "w:sz", but under an intermediate key: this size takes effect
        // only if applyComplexScriptFont finds the run to be complex script.
        if (halfPoints > 0 && halfPoints <= 3276)
            mutableObjects()->setObjectForKey(Number::withDouble(static_cast<float>(std::floor(halfPoints) * 0.5)),
                                              kTQDXIComplexSizeKey);
    } else if (TQDXIIsName(name, u"w:position")) {
        // Raised (or lowered, below 0) by half points, within the sizes a run takes.
        const double halfPoints = TQDXIAttributeNumber(attributes, kVal);
        // The limit applies to both directions and 0 is accepted, so a run can cancel a shift of
        // its base; "6" raises by 3 points and "-6" lowers by 3.
        if (std::abs(halfPoints) <= 3276)
            mutableObjects()->setObjectForKey(TQFloat::floatWithNumber(halfPoints * 0.5), kCharacterBaselineShiftKey);
    } else if (TQDXIIsName(name, u"w:highlight")) {
        const Ref<const TQColorValue> color = TQDXIHighlightColorFromValue(value);
        // Written without looking for an earlier color, so a highlight replaces a shading read
        // before it. Without a color, only the fill type is set, to 0.
        if (color) mutableObjects()->setObjectForKey(color, kCharacterBackgroundColorKey);
        mutableObjects()->setObjectForKey(ObjectRef(TQFillType::fillTypeWithValue(color ? 1 : 0)),
                                          kCharacterBackgroundTypeKey);
    } else if (TQDXIIsName(name, u"w:shd")) {
        // The run's shading, under a highlight of its own.
        const std::optional<QString> fill = TQDXIAttribute(attributes, QStringLiteral("w:fill"));
        // A fill must be exactly six characters, which already rules out "auto"; the next line
        // then clears the flag if they are not hexadecimal digits.
        bool hex = fill && fill->size() == 6 && value != QStringLiteral("nil");
        if (hex) fill->toUInt(&hex, 16);
        // A color already stored, such as that of a highlight read earlier, wins over the shading.
        // Together with the highlight branch this makes the result the same in either order when
        // the highlight has a color.
        if (hex && !mutableObjects()->objectForKey(kCharacterBackgroundColorKey)) {
            mutableObjects()->setObjectForKey(TQDXIColorFromValue(fill, nullptr), kCharacterBackgroundColorKey);
            mutableObjects()->setObjectForKey(ObjectRef(TQFillType::fillTypeWithValue(1)), kCharacterBackgroundTypeKey);
        }
    } else if (TQDXIIsName(name, u"w:rStyle")) {
        if (Ref<TQStyle> style = context_.styleForID(value.value_or(QString())))
            mutableObjects()->setObjectForKey(style, kCharacterStyleKey);
        else
            TQLog_imp(1, QStringLiteral("DOCX: unknown character style \"%1\""), value.value_or(QString()));
    } else if (TQDXIIsName(name, u"w:spacing")) {
        // Kept as written, in twentieths of a point. Tracking is relative to the font size, which
        // may come from the base or a style, so resolveReadAttributes does the conversion.
        mutableObjects()->setObjectForKey(Number::withInt(std::llround(TQDXIAttributeNumber(attributes, kVal))),
                                          kTQDXISpacingKey);
    } else if (TQDXIIsName(name, u"w:rtl")) {
        // Only picks the run's language: the order of its characters stays the bidirectional
        // algorithm's, so Latin words and digits in a right-to-left paragraph keep theirs.
        rtl_ = TQDXIOnOffFromValue(value, true);
        // "w:rtl" and "w:cs" are joined by "or": once either is on, a later off from the other
        // does not clear the flag, whichever comes first.
        complexScript_ = complexScript_.value_or(false) || rtl_;
    } else if (TQDXIIsName(name, u"w:cs")) {
        complexScript_ = complexScript_.value_or(false) || TQDXIOnOffFromValue(value, true);
    } else if (TQDXIIsName(name, u"w:lang")) {
        // Each language is replaced only if its attribute is present, so an element with just
        // "w:bidi" leaves the other one as it was.
        if (value) language_ = value;
        if (auto bidi = TQDXIAttribute(attributes, QStringLiteral("w:bidi"))) bidiLanguage_ = bidi;
    }
    return true;
}

// Finds the font to start from in this order: the name that was read, the base's main font, the
// font of the base's character style. Bold and italic are then applied to it. Null tells the
// caller to leave its font as it is: nothing about the font was read, or there was no font to
// start from.
Ref<const TQCharacterFont> TQDXIRunAttributesReader::resolveFontFromReadAttributes(const Dictionary& read,
                                                                                   const Dictionary* base) {
    const auto* name = read.valueForKey<String>(kTQDXIFontNameKey);
    const auto* bold = read.valueForKey<Number>(kTQDXIBoldKey);
    const auto* italic = read.valueForKey<Number>(kTQDXIItalicKey);
    if (!name && !bold && !italic) return nullptr;
    Ref<const TQCharacterFont> font;
    // An empty name or one the font manager has no font for is passed over, so bold and italic
    // still act on the base's font.
    if (name && !name->string().isEmpty())
        font = TQFontManager::fontManager().getCharacterFontWithDOCXFontName(name->string());
    if (!font && base) font = refCast<const TQCharacterFont>(base->objectForKey(kCharacterMainFontKey));
    if (!font && base)
        if (const auto* style = base->valueForKey<TQCharacterStyle>(kCharacterStyleKey))
            font = style->mainFontInVariation(0);
    if (!font) return nullptr;
    if (bold) font = font->convertMakeBold(bold->boolValue());
    // Tested again because the bold conversion may have replaced the font.
    if (font && italic) font = font->convertMakeItalic(italic->boolValue());
    return font;
}

// Puts the complex-script font and size in place of the main ones, for runs flagged by "w:rtl" or
// "w:cs". Call it after resolveReadAttributes: it overwrites entries in that method's result and
// uses the character style and font found there.
void TQDXIRunAttributesReader::applyComplexScriptFont(const Dictionary* read, Dictionary& resolved,
                                                      TQDXIBuilderContext& context) {
    const auto* complex = read ? read->valueForKey<Number>(kTQDXIComplexScriptKey) : nullptr;
    // Covers a null read as well, so read can be dereferenced below.
    if (!complex || !complex->boolValue()) return;
    TQDXIComplexScriptFont font;
    if (const auto* style = resolved.valueForKey<TQCharacterStyle>(kCharacterStyleKey))
        font = context.complexScriptFontOfCharacterStyle(*style);
    // The style's values were filled in first and the run's own replace them one by one; a run
    // that gives only "w:szCs" keeps the font name of its style.
    if (const auto* name = read->valueForKey<String>(kTQDXIComplexFontNameKey)) font.fontName = name->string();
    if (const auto* size = read->valueForKey<Number>(kTQDXIComplexSizeKey)) font.size = size->doubleValue();
    if (font.fontName) {
        // The bold and italic of the run apply to its complex-script font as to its Latin one.
        Dictionary named(*read);
        // In a copy of what was read, the complex-script name takes the place of the Latin one, so
        // that resolveFontFromReadAttributes can be used unchanged and the caller's dictionary
        // stays as it is.
        named.setObjectForKey(String::with(*font.fontName), kTQDXIFontNameKey);
        if (Ref<const TQCharacterFont> made = resolveFontFromReadAttributes(named, &resolved))
            resolved.setObjectForKey(made, kCharacterMainFontKey);
    }
    // Separate from the font: a size applies even if no complex-script font name is known.
    if (font.size) resolved.setObjectForKey(Number::withDouble(*font.size), kCharacterMainSizeKey);
}

// Lays the read properties over a copy of the base; the base is not changed, and a null base
// counts as empty. With nothing read, the result is just that copy.
Ref<Dictionary> TQDXIRunAttributesReader::resolveReadAttributes(const Dictionary* read, const Dictionary* base) {
    auto result = base ? makeRef<Dictionary>(*base) : Dictionary::make();
    if (!read) return result;
    // Only model attribute keys are copied. Font name, bold, italic and spacing were stored under
    // keys of the reader and need the conversions that follow.
    for (const QString& key : allCharacterAttributeKeys())
        if (ObjectRef value = read->objectForKey(key)) result->setObjectForKey(std::move(value), key);
    // Null leaves the main font copied from the base in place.
    if (Ref<const TQCharacterFont> font = resolveFontFromReadAttributes(*read, base))
        result->setObjectForKey(font, kCharacterMainFontKey);
    if (const auto* spacing = read->valueForKey<Number>(kTQDXISpacingKey)) {
        // The size is looked up in the result, after the copying above, so a size of the run
        // itself comes before the base's, and the style's size is used only if neither has one.
        double size = 0;
        if (const auto* number = result->valueForKey<Number>(kCharacterMainSizeKey))
            size = number->doubleValue();
        else if (const auto* style = result->valueForKey<TQCharacterStyle>(kCharacterStyleKey))
            if (Ref<const Number> styleSize = style->mainFontSizeInVariation(0)) size = styleSize->doubleValue();
        // A size of 0 gives no tracking: the quotient has no value.
        if (size > 0) {
            // Twentieths of a point become thousandths of the size: a spacing of 20 is 1 point,
            // which at size 10 is 100. The clamp matters for tiny sizes, where the quotient grows
            // without bound.
            const double tracking = std::clamp(1000.0 * (static_cast<double>(spacing->intValue()) / 20.0) / size,
                                               -kMaximumTracking, kMaximumTracking);
            result->setObjectForKey(Number::withInt(std::llround(tracking)), kCharacterTrackingKey);
        }
    }
    return result;
}

// ---- TQDXIListAttributesReader

void TQDXIListAttributesReader::attachToParser(TQXMLParser& parser, const Dictionary* lastListAttributes) {
    // Works on a copy, so the attributes passed in stay unchanged; null starts an empty set.
    attributes_ = lastListAttributes ? makeRef<Dictionary>(*lastListAttributes) : Dictionary::make();
    numberingID_.clear();
    parser.setDelegate(this);
}

bool TQDXIListAttributesReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                                   const TQXMLAttributeList& attributes) {
    TQDXIDummyReader::shared().attachToParser(parser);
    const std::optional<QString> value = TQDXIAttribute(attributes, kVal);
    if (TQDXIIsName(name, u"w:ilvl")) {
        attributes_->setObjectForKey(ObjectRef(TQListLevel::listLevelWithValue(listLevelFromValue(value))), kListLevel);
    } else if (TQDXIIsName(name, u"w:numId")) {
        numberingID_ = value.value_or(QString());
        // A baseless reader only records the identifier, for numberingID, and looks nothing up. A
        // list style already present, for instance from the attributes given at attach, is kept as
        // well.
        if (baseless_ || attributes_->containsKey(kListStyleKey)) return true;
        bool ok = false;
        const long long number = numberingID_.trimmed().toLongLong(&ok);
        if (ok && number == 0) {
            // Numbering 0 takes the paragraph out of any list.
            attributes_->removeAllObjects();
            // The null object marks "no list" as distinct from "no style found". It holds even if
            // a level is read afterwards, since listAttributes tests it first.
            attributes_->setObjectForKey(Null::null(), kListStyleKey);
            return true;
        }
        if (Ref<const Dictionary> found = context_.listAttributesForNumberingID(numberingID_))
            attributes_->addEntriesFromDictionary(*found);
        else
            TQLog_imp(1, QStringLiteral("DOCX: unknown numbering \"%1\""), numberingID_);
    }
    return true;
}

// An empty dictionary means the paragraph gets no list attributes: for numbering 0, and when no
// level is known. A level without a style, as with an unknown numbering or a baseless reader, is
// completed with a default list style.
Ref<const Dictionary> TQDXIListAttributesReader::listAttributes() {
    if (attributes_->objectForKey(kListStyleKey) == Null::null()) return Dictionary::make();
    if (!attributes_->containsKey(kListLevel)) return Dictionary::make();
    // The default style goes into a copy, so attributes_ still shows what was really read.
    auto result = makeRef<Dictionary>(*attributes_);
    if (!result->containsKey(kListStyleKey))
        result->setObjectForKey(baseless_ ? TQListStyle::defaultListStyle() : context_.defaultListStyle(),
                                kListStyleKey);
    return result;
}

// ---- TQDXIParagraphAttributesReader

TQDXIParagraphAttributesReader::TQDXIParagraphAttributesReader(TQDXIBuilderContext& context, Base base)
    : TQDXIObjectReader(context), base_(base) {}

// Defined here, where the section reader's header is included: destroying the owned reader needs
// its complete type.
TQDXIParagraphAttributesReader::~TQDXIParagraphAttributesReader() = default;

void TQDXIParagraphAttributesReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) {
    // Each paragraph starts from its own copy of the defaults; with Base::None only what the
    // element itself says ends up in the attributes.
    clearWithBase(base_ == Base::None ? nullptr : context_.defaultParagraphAttributes().get());
    parser.setDelegate(this);
}

// Runs for every paragraph, because the reader is reused. The child readers are kept: the
// terminator's must be cleared here, as a paragraph without "w:rPr" would otherwise repeat the
// previous one's, while the list and tabs readers start afresh when attached.
void TQDXIParagraphAttributesReader::clearWithBase(const Dictionary* base) {
    attributes_ = base ? makeRef<Dictionary>(*base) : Dictionary::make();
    if (terminatorReader_) terminatorReader_->clear();
    characterStyle_ = nullptr;
    listLevel_ = nullptr;
    endsSection_ = false;
    hasNumbering_ = false;
    pageBreakBefore_.reset();
}

// The list reader outlives the paragraph and still holds the last identifier it read;
// hasNumbering_ keeps that from being reported for a paragraph without "w:numPr". The reference
// may point into the list reader, so copy the text before the next paragraph is read.
const QString& TQDXIParagraphAttributesReader::numberingID() const {
    static const QString none;
    return listReader_ && hasNumbering_ ? listReader_->numberingID() : none;
}

// The attributes of the paragraph mark, from the "w:rPr" inside "w:pPr". Without one, the result
// is a copy of the base. With Base::None there is no base and the complex-script values are not
// applied.
Ref<Dictionary> TQDXIParagraphAttributesReader::terminatorAttributes() {
    const Ref<Dictionary> base = base_ == Base::None ? nullptr : context_.defaultCharacterAttributes();
    const ObjectRef read = terminatorReader_ ? terminatorReader_->makeObject() : nullptr;
    // Borrowed from read, which must stay alive until the resolving is done.
    const auto* readAttributes = objectCast<const Dictionary>(read.get());
    Ref<Dictionary> resolved = TQDXIRunAttributesReader::resolveReadAttributes(readAttributes, base.get());
    if (base_ != Base::None) TQDXIRunAttributesReader::applyComplexScriptFont(readAttributes, *resolved, context_);
    return resolved;
}

bool TQDXIParagraphAttributesReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                                        const TQXMLAttributeList& attributes) {
    const std::optional<QString> value = TQDXIAttribute(attributes, kVal);
    // The four containers handled first have readers of their own and return early; reaching the
    // dummy reader's attach further down would take the parser away from those readers.
    if (TQDXIIsName(name, u"w:rPr")) {
        if (!terminatorReader_) terminatorReader_ = std::make_unique<TQDXIRunAttributesReader>(context_);
        terminatorReader_->attachToParser(parser, attributes);
        return true;
    }
    if (TQDXIIsName(name, u"w:numPr")) {
        if (!listReader_) listReader_ = std::make_unique<TQDXIListAttributesReader>(context_, base_ == Base::None);
        // Set at the start tag, so that even an empty "w:numPr" counts as numbering.
        hasNumbering_ = true;
        listReader_->attachToParser(parser, nullptr);
        return true;
    }
    if (TQDXIIsName(name, u"w:tabs")) {
        if (!tabsReader_) tabsReader_ = std::make_unique<TQDXITabsReader>(context_);
        tabsReader_->attachToParser(parser);
        return true;
    }
    if (TQDXIIsName(name, u"w:sectPr")) {
        // Marks this paragraph as the last of its section; the section reader is reused and cannot
        // tell by itself whether the current paragraph had a "w:sectPr".
        endsSection_ = true;
        sectionReader().attachToParser(parser);
        return true;
    }
    // Nothing inside another child is read: a property change ("w:pPrChange") holds the earlier
    // values.
    TQDXIDummyReader::shared().attachToParser(parser);
    if (TQDXIIsName(name, u"w:jc")) {
        attributes_->setObjectForKey(
            ObjectRef(TQParagraphAlignment::alignmentWithValue(TQDXIAlignmentFromValue(value))), xml_alignment);
    } else if (TQDXIIsName(name, u"w:pageBreakBefore")) {
        // Kept outside the attributes as an optional, so that an absent element, on and off stay
        // three different answers.
        pageBreakBefore_ = TQDXIOnOffFromValue(value, true);
    } else if (TQDXIIsName(name, u"w:keepNext")) {
        // On the page of the next paragraph's first line.
        attributes_->setObjectForKey(Number::withInt(TQDXIOnOffFromValue(value, true) ? 1 : 0),
                                     xml_keep_next_lines_count);
    } else if (TQDXIIsName(name, u"w:keepLines")) {
        attributes_->setObjectForKey(ObjectRef(TQDXIOnOffFromValue(value, true) ? TQBool::yes() : TQBool::no()),
                                     xml_keep_lines_together);
    } else if (TQDXIIsName(name, u"w:bidi")) {
        attributes_->setObjectForKey(
            ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(TQDXIOnOffFromValue(value, true))),
            xml_direction);
    } else if (TQDXIIsName(name, u"w:ind")) {
        // "w:start" and "w:end" are the newer names of "w:left" and "w:right".
        const auto side = [&](const char* name, const char* newer) {
            return TQDXIAttribute(attributes, QString::fromLatin1(name)) ? twips(attributes, name)
                                                                         : twips(attributes, newer);
        };
        // With "w:left" 720, "w:firstLine" 0 and "w:hanging" 360, start is 36 points, first is 36
        // and indent is 18: the first line begins 18 points before the others.
        const float start = static_cast<float>(side("w:left", "w:start"));
        const float end = static_cast<float>(side("w:right", "w:end"));
        const float first = static_cast<float>(start + twips(attributes, "w:firstLine"));
        const float indent = static_cast<float>(first - twips(attributes, "w:hanging"));
        // Margins are one object, so an indent element replaces all three values of the base, not
        // just those it names.
        attributes_->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(start, end, indent), xml_margins);
    } else if (TQDXIIsName(name, u"w:spacing")) {
        // Each of the three attributes is tested for presence, so an element that gives only
        // "w:after" leaves the line spacing and the space above as they were.
        if (TQDXIAttribute(attributes, QStringLiteral("w:line"))) {
            const double line = TQDXIAttributeNumber(attributes, QStringLiteral("w:line"));
            // With "auto" the value is in 240ths of a line, so 360 gives 1.5 lines; otherwise it
            // is in twentieths of a point, and 360 gives 18 points.
            const bool automatic = TQDXIAttribute(attributes, QStringLiteral("w:lineRule")) == QStringLiteral("auto");
            attributes_->setObjectForKey(makeRef<TQLineSpacing>(automatic ? 0 : 1, automatic ? line / 240 : line / 20),
                                         xml_line_spacing);
        }
        if (TQDXIAttribute(attributes, QStringLiteral("w:before")))
            attributes_->setObjectForKey(TQFloat::floatWithNumber(twips(attributes, "w:before")), xml_space_above);
        if (TQDXIAttribute(attributes, QStringLiteral("w:after")))
            attributes_->setObjectForKey(TQFloat::floatWithNumber(twips(attributes, "w:after")), xml_space_below);
    } else if (TQDXIIsName(name, u"w:pStyle")) {
        const Ref<TQStyle> style = context_.styleForID(value.value_or(QString()));
        // A style of another kind fails this cast and is handled like an identifier that is not
        // known: it is logged and the style already set stays.
        if (auto* paragraphStyle = objectCast<TQParagraphStyle>(style.get())) {
            attributes_->setObjectForKey(style, xml_paragraph_style);
            // The style's direction ("w:bidi" after "w:pStyle" still overrides it).
            if (const std::optional<bool> rtl = context_.rightToLeftOfParagraphStyle(*paragraphStyle))
                attributes_->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(*rtl)),
                                             xml_direction);
            const auto* associated =
                objectCast<const TQOptional>(paragraphStyle->attributeForKey(xml_x_associated_character_style).get());
            // The association is wrapped in an optional object; with no such attribute, the
            // character style is cleared.
            characterStyle_ = associated ? associated->object() : nullptr;
        } else {
            TQLog_imp(1, QStringLiteral("DOCX: unknown paragraph style \"%1\""), value.value_or(QString()));
        }
    }
    return true;
}

// Made on first use and kept for later paragraphs.
TQDXISectionAttributesReader& TQDXIParagraphAttributesReader::sectionReader() {
    if (!sectionReader_) sectionReader_ = std::make_unique<TQDXISectionAttributesReader>(context_);
    return *sectionReader_;
}

// Lists and tabs are taken over at the end tag because only then have their children been read.
bool TQDXIParagraphAttributesReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (TQDXIIsName(name, u"w:numPr") && listReader_) {
        // The reference keeps the dictionary alive through the loop.
        const Ref<const Dictionary> list = listReader_->listAttributes();
        for (const auto& [key, value] : *list) attributes_->setObjectForKey(value, key);
        // Null when the list attributes came back empty, as for numbering 0.
        listLevel_ = list->objectForKey(kListLevel);
    } else if (TQDXIIsName(name, u"w:tabs") && tabsReader_) {
        attributes_->setObjectForKey(tabsReader_->tabGroup(), xml_tab_stops);
    }
    return true;
}

}  // namespace kavrit
