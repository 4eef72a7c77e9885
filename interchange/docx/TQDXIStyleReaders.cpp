/*
 * Reads the style and numbering definitions of a DOCX and makes model styles and list styles from
 * them. The styles reader first collects plain entries by identifier; its makeObject then settles
 * which base each one has and works out inherited numbering, direction, page breaks and complex
 * script fonts. Style objects are made later, on the first request for an identifier, so
 * makeObject has to run before any lookup. The numbering reader makes a list style for each
 * abstract definition and ties each "w:num" to one as it ends, so the definitions must come first
 * in the input. Both readers keep a place_ that tells their callbacks which element they are
 * inside.
 */
#include "interchange/docx/TQDXIStyleReaders.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"

#include "base/xml/TQXMLParserImp.h"

#include <QCoreApplication>

namespace kavrit {

namespace {

const QString kVal = QStringLiteral("w:val");

QString localized(const char* text) { return QCoreApplication::translate("TQDXIImporter", text); }

// Applies resolved run properties to a character style's base variation (the language too).
void applyRunProperties(TQCharacterStyle& style, const Dictionary* runProperties) {
    // Without run properties the style stays exactly as it was copied from its base.
    if (!runProperties) return;
    // The style itself stands in as the base, so the properties are resolved against what it
    // inherited. That has to happen before the overrides are written into it.
    const Dictionary base{{kCharacterStyleKey, Ref<TQCharacterStyle>(&style)}};
    const Ref<Dictionary> resolved = TQDXIRunAttributesReader::resolveReadAttributes(runProperties, &base);
    style.applyCharacterOverridesFromDictionaryVariation(*resolved, 0);
    if (const auto* language = resolved->valueForKey<TQTextLanguage>(kTextLanguageKey))
        style.setTextLanguageInVariation(Ref<const TQTextLanguage>(language), 0);
}

// The attribute wraps the style in a TQOptional, so it takes two casts to reach it. Callers must
// expect null: instantiate tests for it and falls back to a default style.
Ref<TQCharacterStyle> associatedCharacterStyle(const TQParagraphStyle& style) {
    const auto* optional = objectCast<const TQOptional>(style.attributeForKey(xml_x_associated_character_style).get());
    return optional ? TQDXIStyleCast<TQCharacterStyle>(optional->object()) : nullptr;
}

// Turns the zero-based "w:ilvl" into a level from 1 to 9, which callers rely on when they index
// arrays with level - 1. "0" gives 1, "3" gives 4 and "-1" gives 1; "12" and "-5" are out of range
// and give 9; a missing or non-numeric value gives 1.
std::int32_t levelFromValue(const std::optional<QString>& value) {
    bool ok = false;
    const long long level = value ? value->trimmed().toLongLong(&ok) : 0;
    if (!ok) return 1;
    if (level < -1 || level >= 8) return 9;
    return static_cast<std::int32_t>(std::max<long long>(level + 1, 1));
}

// A start number, within what a list counts to; nothing for a value that is no number.
std::optional<std::int64_t> numberFromValue(const std::optional<QString>& value) {
    bool ok = false;
    const long long number = value ? value->trimmed().toLongLong(&ok) : 0;
    // No number is kept apart from the number 0, since for a start override the first means "no
    // override" and the second is a real start.
    if (!ok) return std::nullopt;
    constexpr long long kLimit = 1'000'000'000;
    // "5000000000" becomes 1000000000. A text too long for 64 bits fails the conversion above and
    // gives nothing.
    return std::clamp<long long>(number, -kLimit, kLimit);
}

}  // namespace

std::int32_t TQDXISymbolTypeFromNumberFormat(const std::optional<QString>& value) {
    static const std::pair<const char16_t*, std::int32_t> table[] = {
        {u"decimal", 0},     {u"upperRoman", 1},  {u"lowerRoman", 2},  {u"hebrew1", 3}, {u"hebrew2", 3},
        {u"upperLetter", 4}, {u"lowerLetter", 5}, {u"arabicAlpha", 6}, {u"bullet", 9},  {u"none", 19}};
    // A missing or unlisted format falls through to 0, the same value as "decimal", so such a
    // level is still numbered.
    if (value)
        for (const auto& [word, type] : table)
            if (*value == QStringView(word)) return type;
    return 0;
}

std::int32_t TQDXIBulletSymbolTypeFromLevelText(const std::optional<QString>& value) {
    // Word's bullets are characters of Symbol and Wingdings (in the private use area) or of any
    // font; each becomes the symbol that looks like it.
    static const std::pair<char16_t, std::int32_t> table[] = {
        {0x2022, 9},  {0x25CF, 9},  {0xF0B7, 9},  {0xF06C, 9},  {u'o', 10},   {0x25E6, 10}, {0x25CB, 10}, {0xF0A1, 10},
        {0x25A1, 11}, {0x25C7, 12}, {0x2013, 13}, {u'-', 13},   {0x2012, 13}, {0x2212, 13}, {0x25A0, 14}, {0x25AA, 14},
        {0xF0A7, 14}, {0xF06E, 14}, {0x2751, 15}, {0xF071, 15}, {0x25C6, 16}, {0xF075, 16}, {0x2756, 17}, {0xF076, 17},
        {0x27A2, 18}, {0xF0D8, 18}, {0x2713, 20}, {0xF0FC, 20}, {0x2714, 21}, {0x2605, 22}, {0xF0AB, 22}, {u'*', 23},
    };
    // 9 is the answer for whatever has no match: a missing text, an unlisted character or a text
    // of several characters.
    if (!value || value->isEmpty()) return 9;
    // Trimming lets " o " match as "o" and give 10. The size test counts UTF-16 units, so a
    // character outside the basic plane has size 2 and gets the fallback without a look at the
    // table.
    const QString text = value->trimmed();
    if (text.size() == 1)
        for (const auto& [character, type] : table)
            if (text.at(0) == QChar(character)) return type;
    return 9;
}

// Finds the format by deleting the number placeholders and matching what is left exactly. "%1."
// leaves "." and gives 1, "(%1)" leaves "()" and gives 4, and "%1.%2." leaves "..", which is not
// in the table and gives 0. Nothing is trimmed, as "-" and "- " are different formats.
std::int32_t TQDXISymbolFormatFromLevelText(const std::optional<QString>& value) {
    if (!value) return 0;
    QString rest = *value;
    // In "%%1" the arg call replaces the "%1" part and leaves the first percent sign, so the texts
    // removed are "%1" to "%9".
    for (int i = 1; i <= 9; ++i) rest.remove(QStringLiteral("%%1").arg(i));
    static const std::pair<const char16_t*, std::int32_t> table[] = {{u"", 0},   {u".", 1},  {u")", 2}, {u">", 3},
                                                                     {u"()", 4}, {u"[]", 5}, {u"-", 6}, {u"- ", 7}};
    for (const auto& [text, format] : table)
        if (rest == QStringView(text)) return format;
    return 0;
}

// ---- TQDXIStylesReader

TQDXIStylesReader::TQDXIStylesReader(TQDXIBuilderContext& context) : TQDXIObjectReader(context) {}
TQDXIStylesReader::~TQDXIStylesReader() = default;

// Empties directions_ and pageBreaks_ as well, which makeObject fills but does not clear. Without
// this a second document would inherit answers for identifiers it shares with the first.
void TQDXIStylesReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) {
    entries_.clear();
    order_.clear();
    numberings_.clear();
    directions_.clear();
    pageBreaks_.clear();
    place_ = Place::Styles;
    parser.setDelegate(this);
}

bool TQDXIStylesReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                           const TQXMLAttributeList& attributes) {
    // The three helpers are made once and used again for each style. Their results must be taken
    // when the element ends, before the next one attaches them.
    if (!paragraphReader_) {
        paragraphReader_ =
            std::make_unique<TQDXIParagraphAttributesReader>(context_, TQDXIParagraphAttributesReader::Base::None);
        runReader_ = std::make_unique<TQDXIRunAttributesReader>(context_);
        valueReader_ = std::make_unique<TQDXIStringValueReader>(context_);
    }
    switch (place_) {
    case Place::Styles:
        if (TQDXIIsName(name, u"w:style")) {
            // Starts from an empty entry, so a style that lacks a name, base or property block
            // does not pick up the one of the style before it.
            current_ = Entry();
            current_.type = TQDXIAttribute(attributes, QStringLiteral("w:type")).value_or(QString());
            current_.styleID = TQDXIAttribute(attributes, QStringLiteral("w:styleId")).value_or(QString());
            current_.isDefault = TQDXIOnOffFromValue(TQDXIAttribute(attributes, QStringLiteral("w:default")), false);
            place_ = Place::Style;
        } else if (TQDXIIsName(name, u"w:docDefaults")) {
            place_ = Place::DocDefaults;
        } else {
            TQDXIDummyReader::shared().attachToParser(parser);
        }
        return true;
    case Place::Style:
        // An element handed to a helper here needs a matching branch in parserDidEndElement, where
        // the helper's result is fetched.
        if (TQDXIIsName(name, u"w:name") || TQDXIIsName(name, u"w:basedOn")) {
            valueReader_->attachToParser(parser, attributes);
        } else if (TQDXIIsName(name, u"w:pPr")) {
            paragraphReader_->attachToParser(parser, attributes);
        } else if (TQDXIIsName(name, u"w:rPr")) {
            runReader_->attachToParser(parser, attributes);
        } else {
            TQDXIDummyReader::shared().attachToParser(parser);
        }
        return true;
    case Place::DocDefaults:
        // These two are mere wrappers. Returning without attaching another reader keeps this one
        // the delegate, so the "w:pPr" or "w:rPr" inside arrives here.
        if (TQDXIIsName(name, u"w:rPrDefault") || TQDXIIsName(name, u"w:pPrDefault")) return true;
        if (TQDXIIsName(name, u"w:pPr"))
            paragraphReader_->attachToParser(parser, attributes);
        else if (TQDXIIsName(name, u"w:rPr"))
            runReader_->attachToParser(parser, attributes);
        else
            TQDXIDummyReader::shared().attachToParser(parser);
        return true;
    }
    return true;
}

bool TQDXIStylesReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    // Valid just for the end of an element that valueReader_ was attached to, as the cast result
    // is used without a test.
    const auto value = [&] { return objectCast<const String>(valueReader_->makeObject().get())->string(); };
    if (place_ == Place::Style) {
        if (TQDXIIsName(name, u"w:name")) {
            current_.name = value();
        } else if (TQDXIIsName(name, u"w:basedOn")) {
            current_.basedOn = value();
        } else if (TQDXIIsName(name, u"w:pPr")) {
            current_.paragraphProperties = paragraphReader_->paragraphAttributes();
            // rightToLeft stays unset when the style says nothing about direction. An unset value
            // sends entryGiving on to the base, while false ends the search.
            if (const auto* direction = current_.paragraphProperties->valueForKey<TQParagraphDirection>(xml_direction))
                current_.rightToLeft = direction->value() == 1;
            current_.pageBreakBefore = paragraphReader_->pageBreakBefore();
            // Recorded even if the numbering identifier is empty, because makeObject takes that as
            // a style that ends inherited numbering. A missing list level counts as level 1.
            if (paragraphReader_->hasNumbering())
                current_.numbering = TQDXIStyleNumbering{
                    paragraphReader_->numberingID(),
                    objectCast<const TQListLevel>(paragraphReader_->listLevel().get())
                        ? objectCast<const TQListLevel>(paragraphReader_->listLevel().get())->value()
                        : 1};
        } else if (TQDXIIsName(name, u"w:rPr")) {
            current_.runProperties = refCast<const Dictionary>(runReader_->makeObject());
        } else if (TQDXIIsName(name, u"w:style")) {
            place_ = Place::Styles;
            // Nothing could refer to a style without an identifier, so it is dropped. place_ is
            // already back at Styles by then, which the next style needs.
            if (current_.styleID.isEmpty()) return true;
            // A repeated identifier keeps its first position in order_, while its entry is
            // replaced by the later definition.
            if (!entries_.count(current_.styleID)) order_.push_back(current_.styleID);
            // std::move is a mere cast, so the key is still read from current_ before the
            // assignment takes its contents.
            entries_[current_.styleID] = std::move(current_);
        }
    } else if (place_ == Place::DocDefaults) {
        if (TQDXIIsName(name, u"w:rPr") || TQDXIIsName(name, u"w:pPr")) {
            const bool run = TQDXIIsName(name, u"w:rPr");
            // The document defaults become ordinary entries under reserved identifiers. That lets
            // settle and instantiate treat them like any other style, and lets them serve as the
            // base of styles that have none.
            Entry entry;
            entry.type = run ? QStringLiteral("character") : QStringLiteral("paragraph");
            entry.styleID = run ? kTQDXIDocumentDefaultCharacterStyleID : kTQDXIDocumentDefaultParagraphStyleID;
            entry.name = localized("Document default");
            if (run)
                entry.runProperties = refCast<const Dictionary>(runReader_->makeObject());
            else
                entry.paragraphProperties = paragraphReader_->paragraphAttributes();
            if (!entries_.count(entry.styleID)) order_.push_back(entry.styleID);
            entries_[entry.styleID] = std::move(entry);
        } else if (TQDXIIsName(name, u"w:docDefaults")) {
            place_ = Place::Styles;
        }
    }
    return true;
}

// Entries of other types, such as table styles, are kept in entries_ but get no depth, and
// instantiate gives null for them.
bool TQDXIStylesReader::makesStyle(const Entry& entry) {
    return entry.type == u"paragraph" || entry.type == u"character";
}

// Settles a style after all its bases. It walks up by loop and not by recursion, so a long chain
// in the input cannot exhaust the stack, and it stops at a base that is settled, missing or of a
// type that makes no style.
void TQDXIStylesReader::resolve(const QString& identifier) {
    std::vector<QString> chain;
    std::unordered_set<QString> onChain;
    QString at = identifier;
    while (!depths_.count(at)) {
        const auto found = entries_.find(at);
        if (found == entries_.end() || !makesStyle(found->second)) break;
        // With A on B, B on C and C on A, the walk starting at A meets A again while the chain is
        // A, B, C. C is last, so C loses its base, and the depths become C 0, B 1 and A 2. A style
        // based on itself is cut the same way.
        if (!onChain.insert(at).second) {
            cutBases_.insert(chain.back());  // the base that closes a ring counts as none
            TQLog_imp(1, QStringLiteral("DOCX: the bases of style \"%1\" form a ring"), chain.back());
            break;
        }
        chain.push_back(at);
        if (found->second.basedOn.isEmpty()) break;
        at = found->second.basedOn;
    }
    // From the far end back, since settle reads the depth of the base and would take a base
    // without one as none.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) settle(*it);
}

// Gives one style its depth, the number of bases below it, and cuts the base if the chain grows
// too long. An entry in depths_ also marks the style as one that instantiate may make.
void TQDXIStylesReader::settle(const QString& identifier) {
    if (depths_.count(identifier)) return;
    const auto found = entries_.find(identifier);
    if (found == entries_.end() || !makesStyle(found->second)) return;
    const Entry& entry = found->second;
    const bool paragraph = entry.type == u"paragraph";
    // The base: the style named by "w:basedOn" when of the same kind (a paragraph style's associated
    // character style for a character style), else the document default of the kind. The named
    // style is settled already (resolve) unless it is missing, of another kind or refused.
    std::size_t depth = 0;
    if (!entry.basedOn.isEmpty() && !cutBases_.count(identifier)) {
        const auto named = entries_.find(entry.basedOn);
        const auto baseDepth = depths_.find(entry.basedOn);
        const bool based =
            named != entries_.end() && baseDepth != depths_.end() && (!paragraph || named->second.type == u"paragraph");
        // A style one step past the limit is cut and starts again at depth 0, so the styles built
        // on it count on from there. Long chains are thereby split into pieces that instantiate
        // can recurse through.
        if (based) {
            depth = baseDepth->second + 1;
            if (depth > kTQDXIMaxStyleBaseDepth) {
                ++refusedBases_;
                cutBases_.insert(identifier);
                depth = 0;
            }
        }
    }
    const QString& defaultID =
        paragraph ? kTQDXIDocumentDefaultParagraphStyleID : kTQDXIDocumentDefaultCharacterStyleID;
    // The default has to be settled too, since instantiate falls back on it and gives null for an
    // identifier without a depth. The test stops the default from asking for itself.
    if (identifier != defaultID) resolve(defaultID);
    depths_[identifier] = depth;
    // The first style of a kind marked default is its default.
    QString& kindDefault = kindDefaults_[paragraph ? 0 : 1];
    // "First" is in the order of settling, where a base comes before the styles built on it, even
    // if the document lists it later.
    if (entry.isDefault && kindDefault.isNull()) kindDefault = identifier;
}

// Makes the style for an identifier on first use and keeps it in made_, so repeated requests share
// one object. Gives null for an identifier that is unknown or was not settled.
ObjectRef TQDXIStylesReader::instantiate(const QString& identifier) {
    if (ObjectRef cached = made_->objectForKey(identifier)) return cached;
    const auto found = entries_.find(identifier);
    if (found == entries_.end() || !depths_.count(identifier)) return nullptr;
    const Entry& entry = found->second;
    const bool paragraph = entry.type == u"paragraph";

    // The base settle took: settled bases are at most kTQDXIMaxStyleBaseDepth deep, so this
    // recursion is too.
    ObjectRef base;
    // Repeats the conditions of settle and must stay in step with them. Following a base that
    // settle had cut could recurse around a ring or past the depth limit.
    const auto named = entry.basedOn.isEmpty() || cutBases_.count(identifier) || !depths_.count(entry.basedOn)
                           ? entries_.end()
                           : entries_.find(entry.basedOn);
    if (named != entries_.end() && (!paragraph || named->second.type == u"paragraph")) {
        const ObjectRef made = instantiate(entry.basedOn);
        if (objectCast<const TQCharacterStyle>(made.get()))
            base = made;
        else if (auto* style = objectCast<const TQParagraphStyle>(made.get()))
            base = paragraph ? made : ObjectRef(associatedCharacterStyle(*style));
    }
    const QString& defaultID =
        paragraph ? kTQDXIDocumentDefaultParagraphStyleID : kTQDXIDocumentDefaultCharacterStyleID;
    // The fallback has two stages: the document default of the kind, then the model's own default.
    // The document default goes straight to the second, as it cannot be its own base.
    if (!base && identifier != defaultID) base = instantiate(defaultID);
    if (!base)
        base = paragraph ? ObjectRef(TQParagraphStyle::defaultParagraphStyle())
                         : ObjectRef(TQCharacterStyle::defaultCharacterStyle());

    const QString name = entry.name.isEmpty() ? identifier : entry.name;
    ObjectRef made;
    if (!paragraph) {
        // Works on a copy, because the base is shared with the other styles built on it and must
        // keep its name and attributes.
        auto style = refCast<TQCharacterStyle>(objectCast<const TQCharacterStyle>(base.get())->copyStyle(true));
        style->setName(name);
        applyRunProperties(*style, entry.runProperties.get());
        made = style;
    } else {
        const auto& baseStyle = *objectCast<const TQParagraphStyle>(base.get());
        auto style = refCast<TQParagraphStyle>(baseStyle.copyStyle(true));
        style->setName(name);
        if (entry.paragraphProperties) style->applyOverridesFromDictionary(*entry.paragraphProperties);
        // Starts from the character style of the base paragraph style, so run properties are
        // inherited along the paragraph chain. If the base has none, the document's character
        // default is used, then the model's.
        Ref<TQCharacterStyle> associated = associatedCharacterStyle(baseStyle);
        if (!associated)
            associated = TQDXIStyleCast<TQCharacterStyle>(identifier != kTQDXIDocumentDefaultCharacterStyleID
                                                              ? instantiate(kTQDXIDocumentDefaultCharacterStyleID)
                                                              : nullptr);
        if (!associated) associated = TQCharacterStyle::defaultCharacterStyle();
        // Each paragraph style gets a character style of its own to hold its run properties.
        // Writing them into the inherited one would change the base style's text as well.
        auto own = refCast<TQCharacterStyle>(associated->copyStyle(true));
        own->setName(name);
        applyRunProperties(*own, entry.runProperties.get());
        style->setAttributeForKey(makeRef<TQOptional>(ObjectRef(own)), xml_x_associated_character_style);
        // The character style is registered under the paragraph style's identifier, so
        // complexScriptFontOfStyle finds the font of the paragraph style through it.
        madeIdentifiers_[own.get()] = identifier;
        made = style;
    }
    made_->setObjectForKey(made, identifier);
    // The key is the bare address of the object. made_ keeps the style alive, so the address
    // cannot pass to another object while the entry exists; makeObject therefore resets both
    // together.
    madeIdentifiers_[made.get()] = identifier;
    ++madeCount_;
    return made;
}

// Two reserved identifiers stand for "the default of this kind" and lead to the style that settle
// noted as such, or to null if the document marks none. Any other identifier is looked up as it
// is.
ObjectRef TQDXIStylesReader::styleWithIdentifier(const QString& identifier) {
    if (identifier == kTQDXIDefaultParagraphStyleID || identifier == kTQDXIDefaultCharacterStyleID) {
        const QString& kindDefault = kindDefaults_[identifier == kTQDXIDefaultParagraphStyleID ? 0 : 1];
        return kindDefault.isNull() ? nullptr : instantiate(kindDefault);
    }
    return instantiate(identifier);
}

namespace {

// Goes from the object to its identifier and from there to the value. A style this reader did not
// make, or one without a value, gives nothing.
template <typename Value>
std::optional<Value> valueOfMade(const std::unordered_map<const Object*, QString>& identifiers,
                                 const std::map<QString, Value>& values, const Object& style) {
    const auto identifier = identifiers.find(&style);
    if (identifier == identifiers.end()) return std::nullopt;
    const auto value = values.find(identifier->second);
    if (value == values.end()) return std::nullopt;
    return value->second;
}

}  // namespace

// The type test matters because the character style inside a paragraph style is registered under
// the same identifier. Without it that character style would report the paragraph's numbering.
std::optional<TQDXIStyleNumbering> TQDXIStylesReader::numberingOfStyle(const Object& style) const {
    return objectCast<const TQParagraphStyle>(&style) ? valueOfMade(madeIdentifiers_, numberings_, style)
                                                      : std::nullopt;
}

std::optional<bool> TQDXIStylesReader::pageBreakBeforeOfStyle(const Object& style) const {
    return objectCast<const TQParagraphStyle>(&style) ? valueOfMade(madeIdentifiers_, pageBreaks_, style)
                                                      : std::nullopt;
}

std::optional<bool> TQDXIStylesReader::directionOfStyle(const Object& style) const {
    return objectCast<const TQParagraphStyle>(&style) ? valueOfMade(madeIdentifiers_, directions_, style)
                                                      : std::nullopt;
}

// The test is the other way round here: the character style of a paragraph style answers, while
// the paragraph style object itself gets an empty font.
TQDXIComplexScriptFont TQDXIStylesReader::complexScriptFontOfStyle(const Object& style) const {
    if (!objectCast<const TQCharacterStyle>(&style)) return {};
    return valueOfMade(madeIdentifiers_, complexFonts_, style).value_or(TQDXIComplexScriptFont{});
}

// Finds the nearest entry, from the given one upwards, for which the test holds, or null. known
// remembers answers for one test, so each question needs a map of its own.
const TQDXIStylesReader::Entry* TQDXIStylesReader::entryGiving(const Entry* entry, bool (*gives)(const Entry&),
                                                               KnownGivers& known) {
    // The chains are cut as the styles were made, so a walk is at most the greatest depth long.
    std::vector<const Entry*> passed;
    const Entry* giver = nullptr;
    // The step limit also ends walks through entries that make no style: those are linked through
    // base too, but resolve does not cut rings among them.
    for (std::size_t steps = 0; entry && steps <= kTQDXIMaxStyleBaseDepth; ++steps, entry = entry->base) {
        if (const auto answered = known.find(entry); answered != known.end()) {
            giver = answered->second;
            break;
        }
        passed.push_back(entry);
        if (gives(*entry)) {
            giver = entry;
            break;
        }
    }
    // Each entry passed has the same answer, null included. With C on B on A and just A giving the
    // value, a question about C also answers B and A, so later walks stop at their first known
    // entry.
    for (const Entry* style : passed) known[style] = giver;
    return giver;
}

// Settles all styles and derives the inherited values, but makes no style object; the dictionary
// returned is empty and results are asked for through the other methods. The order matters: bases
// are linked after all cuts are known, and the values are searched along those links.
ObjectRef TQDXIStylesReader::makeObject() {
    made_ = Dictionary::make();
    madeIdentifiers_.clear();
    madeCount_ = 0;
    depths_.clear();
    cutBases_.clear();
    kindDefaults_[0] = kindDefaults_[1] = QString();
    refusedBases_ = 0;
    // Follows the order of the document, so the place where a ring is cut does not depend on how
    // entries_ is sorted.
    for (const QString& identifier : order_) resolve(identifier);
    if (refusedBases_ > 0)
        TQLog_imp(1, QStringLiteral("DOCX: %1 styles lose their base: chains of bases end at %2 styles"), refusedBases_,
                  kTQDXIMaxStyleBaseDepth);
    for (auto& [identifier, entry] : entries_) {
        const auto base =
            entry.basedOn.isEmpty() || cutBases_.count(identifier) ? entries_.end() : entries_.find(entry.basedOn);
        // Points into entries_, so no entry may be added or removed while these links are in use.
        entry.base = base != entries_.end() ? &base->second : nullptr;
    }
    numberings_.clear();
    KnownGivers numbered, directed, breaking;
    for (const auto& [identifier, entry] : entries_) {
        if (entry.type != u"paragraph") continue;
        // An empty identifier ends the search but stores nothing. If a base has numbering "5" and
        // the style on it gives an empty one, numberingOfStyle answers nothing for that style and
        // does not fall back to "5".
        if (const Entry* giving = entryGiving(
                &entry, [](const Entry& e) { return e.numbering.has_value(); }, numbered))
            if (!giving->numbering->numberingID.isEmpty()) numberings_[identifier] = *giving->numbering;
        // A direction given as left to right is stored as false, which callers can tell from a
        // style whose whole chain says nothing.
        if (const Entry* giving = entryGiving(
                &entry, [](const Entry& e) { return e.rightToLeft.has_value(); }, directed))
            directions_[identifier] = *giving->rightToLeft;
        if (const Entry* giving = entryGiving(
                &entry, [](const Entry& e) { return e.pageBreakBefore.has_value(); }, breaking))
            pageBreaks_[identifier] = *giving->pageBreakBefore;
    }
    complexFonts_.clear();
    // Name and size are searched separately, since they may come from different styles: a style
    // can give its own size and take the font name from its base.
    KnownGivers named, sized;
    const auto characterDefault = entries_.find(kTQDXIDocumentDefaultCharacterStyleID);
    const Entry* documentDefault = characterDefault != entries_.end() ? &characterDefault->second : nullptr;
    for (const auto& [identifier, stored] : entries_) {
        if (!makesStyle(stored)) continue;
        const Entry& entry = stored;
        const auto giving = [&](bool (*gives)(const Entry&), KnownGivers& known) -> const Dictionary* {
            const Entry* found = entryGiving(&entry, gives, known);
            // The document default is asked last, once the style's own chain has given nothing.
            // entryGiving accepts a null entry, so a document without defaults needs no special
            // case.
            if (!found) found = entryGiving(documentDefault, gives, known);
            return found ? found->runProperties.get() : nullptr;
        };
        TQDXIComplexScriptFont font;
        if (const Dictionary* properties = giving(
                [](const Entry& e) {
                    return e.runProperties && e.runProperties->containsKey(kTQDXIComplexFontNameKey);
                },
                named))
            font.fontName = properties->valueForKey<String>(kTQDXIComplexFontNameKey)->string();
        if (const Dictionary* properties = giving(
                [](const Entry& e) { return e.runProperties && e.runProperties->containsKey(kTQDXIComplexSizeKey); },
                sized))
            font.size = properties->valueForKey<Number>(kTQDXIComplexSizeKey)->doubleValue();
        // Styles with neither a name nor a size get no entry, and the lookup then returns an empty
        // font.
        if (font.fontName || font.size) complexFonts_[identifier] = font;
    }
    return Dictionary::make();
}

// ---- TQDXINumberingLevelReader

class TQDXINumberingLevelReader final : public TQDXIObjectReader {
    // These two must agree with the values for "bullet" and "none" in
    // TQDXISymbolTypeFromNumberFormat, as makeObject compares against them.
    static constexpr std::int32_t kBulletSymbolType = 9;
    static constexpr std::int32_t kBlankSymbolType = 19;

public:
    using TQDXIObjectReader::TQDXIObjectReader;
    // One reader serves all levels in turn. Without the reset, a level lacking a text or format
    // would keep that of the level read before it.
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) override {
        symbolType_ = 0;
        start_ = 0;
        levelText_.reset();
        runReader_.clear();
        parser.setDelegate(this);
    }
    // "w:start": 0 when the level gives none.
    std::int64_t start() const { return start_; }
    // Run properties are resolved against the context's default character attributes, as a level
    // has no style of its own to build on.
    ObjectRef makeObject() override {
        const Ref<Dictionary> base = context_.defaultCharacterAttributes();
        const ObjectRef read = runReader_.makeObject();
        const Ref<Dictionary> symbol =
            TQDXIRunAttributesReader::resolveReadAttributes(objectCast<const Dictionary>(read.get()), base.get());
        // A level that shows no number ("none", as the unnumbered outline levels of headings) does
        // not move its paragraphs in by the room of one.
        const double position = symbolType_ == kBlankSymbolType ? 0.0 : 18.0;
        // A bullet's text is its symbol, a number's the format around it.
        const bool bullet = symbolType_ == kBulletSymbolType;
        // A level "upperRoman" with the text "%1." gives type 1, format 1 and position 18. A
        // bullet with the character 0xF0A7 gives type 14 and format 0, as its text has been used
        // up in choosing the symbol.
        return TQListLevelAttributes::make(position, position, 0.0,
                                           bullet ? TQDXIBulletSymbolTypeFromLevelText(levelText_) : symbolType_,
                                           bullet ? 0 : TQDXISymbolFormatFromLevelText(levelText_), symbol.get());
    }
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override {
        // The one child whose content matters, so it goes to the run reader; the others are read
        // from their attributes and their content is skipped.
        if (TQDXIIsName(name, u"w:rPr")) {
            runReader_.attachToParser(parser, attributes);
            return true;
        }
        TQDXIDummyReader::shared().attachToParser(parser);
        if (TQDXIIsName(name, u"w:numFmt"))
            symbolType_ = TQDXISymbolTypeFromNumberFormat(TQDXIAttribute(attributes, kVal));
        if (TQDXIIsName(name, u"w:lvlText")) levelText_ = TQDXIAttribute(attributes, kVal);
        if (TQDXIIsName(name, u"w:start")) start_ = numberFromValue(TQDXIAttribute(attributes, kVal)).value_or(0);
        return true;
    }

private:
    std::int32_t symbolType_ = 0;
    std::int64_t start_ = 0;
    std::optional<QString> levelText_;
    TQDXIRunAttributesReader runReader_{context_};
};

// ---- TQDXINumberingReader

TQDXINumberingReader::TQDXINumberingReader(TQDXIBuilderContext& context) : TQDXIObjectReader(context) {}
TQDXINumberingReader::~TQDXINumberingReader() = default;

// numberings_ goes back to null and not to an empty dictionary, which is how makeObject can tell
// that no numbering was found.
void TQDXINumberingReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) {
    place_ = Place::Numbering;
    listStyles_.clear();
    abstractOfStyle_.clear();
    styleOfAbstract_.clear();
    startsOfAbstract_.clear();
    counts_.clear();
    numberings_ = nullptr;
    parser.setDelegate(this);
}

// Hands out a new dictionary, so entries the caller adds or removes do not change the reader's
// own. The result is null if no "w:num" could be matched to a definition.
ObjectRef TQDXINumberingReader::makeObject() { return numberings_ ? makeRef<Dictionary>(*numberings_) : nullptr; }

bool TQDXINumberingReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                              const TQXMLAttributeList& attributes) {
    switch (place_) {
    case Place::Numbering:
        if (TQDXIIsName(name, u"w:abstractNum")) {
            currentAbstractID_ = TQDXIAttribute(attributes, QStringLiteral("w:abstractNumId"));
            currentStyleLink_.reset();
            currentNumStyleLink_.reset();
            levels_.clear();
            // Levels the definition does not mention start at 1. A level that is read replaces
            // this with its own start, which is 0 if it gives none.
            starts_.fill(1);
            place_ = Place::AbstractNum;
        } else if (TQDXIIsName(name, u"w:num")) {
            currentNumID_ = TQDXIAttribute(attributes, QStringLiteral("w:numId"));
            currentNumAbstractID_.reset();
            // Emptied for each "w:num", as overrides belong to one numbering and must not pass to
            // the next.
            startOverrides_.fill(std::nullopt);
            overrideLevel_.reset();
            place_ = Place::Num;
        } else {
            TQDXIDummyReader::shared().attachToParser(parser);
        }
        return true;
    case Place::AbstractNum:
        if (TQDXIIsName(name, u"w:lvl")) {
            currentLevel_ = levelFromValue(TQDXIAttribute(attributes, QStringLiteral("w:ilvl")));
            if (!levelReader_) levelReader_ = std::make_unique<TQDXINumberingLevelReader>(context_);
            levelReader_->attachToParser(parser, attributes);
        } else {
            TQDXIDummyReader::shared().attachToParser(parser);
            // The two links are opposite ends of one relation: "w:styleLink" says that this
            // definition supplies the levels of a numbering style, "w:numStyleLink" that it takes
            // them from one. They are joined when a "w:num" ends.
            if (TQDXIIsName(name, u"w:styleLink")) currentStyleLink_ = TQDXIAttribute(attributes, kVal);
            if (TQDXIIsName(name, u"w:numStyleLink")) currentNumStyleLink_ = TQDXIAttribute(attributes, kVal);
        }
        return true;
    case Place::Num:
        if (TQDXIIsName(name, u"w:lvlOverride")) {
            // No other reader is attached, so the "w:startOverride" inside arrives here and finds
            // its level in overrideLevel_.
            overrideLevel_ = levelFromValue(TQDXIAttribute(attributes, QStringLiteral("w:ilvl")));
            return true;
        }
        if (TQDXIIsName(name, u"w:abstractNumId")) currentNumAbstractID_ = TQDXIAttribute(attributes, kVal);
        // Levels run from 1 to 9 and the array from 0, hence the minus one. A value that is no
        // number leaves the level without an override.
        if (TQDXIIsName(name, u"w:startOverride") && overrideLevel_)
            startOverrides_[static_cast<std::size_t>(*overrideLevel_ - 1)] =
                numberFromValue(TQDXIAttribute(attributes, kVal));
        // The levels an override gives in full are not read.
        TQDXIDummyReader::shared().attachToParser(parser);
        return true;
    }
    return true;
}

bool TQDXINumberingReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (place_ == Place::AbstractNum) {
        if (TQDXIIsName(name, u"w:lvl") && levelReader_) {
            // levels_ is keyed by level, so a level defined twice keeps its last definition, and
            // its start is replaced along with it.
            levels_[currentLevel_] = refCast<const Object>(levelReader_->makeObject());
            starts_[static_cast<std::size_t>(currentLevel_ - 1)] = levelReader_->start();
        } else if (TQDXIIsName(name, u"w:abstractNum")) {
            // Set before the early return below; otherwise a definition without an identifier
            // would leave the reader in the wrong place for all that follows.
            place_ = Place::Numbering;
            if (!currentAbstractID_) {
                TQLog_imp(1, QStringLiteral("DOCX: numbering definition without an identifier"));
                return true;
            }
            const Ref<TQListStyle> defaults = context_.defaultListStyle();
            // Starts from a copy of the default list style, so levels that the definition leaves
            // out keep the default's attributes.
            auto style = makeRef<TQListStyle>(*defaults, true);
            bool ok = false;
            const long long number = currentAbstractID_->toLongLong(&ok);
            // Identifier "0" gives "Default 1" and "4" gives "Default 5". One that is negative,
            // not a number or 1000000 and above gives "Default 1", so names can repeat; lookups go
            // by identifier and not by name.
            style->setName(localized("Default %1").arg(ok && number >= 0 && number < 1000000 ? number + 1 : 1));
            for (const auto& [level, attributes] : levels_)
                style->setListLevelAttributesForLevel(refCast<const TQListLevelAttributes>(attributes), level);
            listStyles_[*currentAbstractID_] = style;
            startsOfAbstract_[*currentAbstractID_] = starts_;
            if (currentStyleLink_) abstractOfStyle_[*currentStyleLink_] = *currentAbstractID_;
            // A definition with levels of its own keeps them, and its link is ignored.
            if (currentNumStyleLink_ && levels_.empty()) styleOfAbstract_[*currentAbstractID_] = *currentNumStyleLink_;
            currentAbstractID_.reset();
        }
    } else if (place_ == Place::Num && TQDXIIsName(name, u"w:lvlOverride")) {
        // Outside an override there is no level, and a stray "w:startOverride" is then skipped.
        overrideLevel_.reset();
    } else if (place_ == Place::Num && TQDXIIsName(name, u"w:num")) {
        place_ = Place::Numbering;
        // A definition of a numbering style's has the levels of the definition that style links.
        if (currentNumAbstractID_)
            if (const auto style = styleOfAbstract_.find(*currentNumAbstractID_); style != styleOfAbstract_.end())
                if (const auto linked = abstractOfStyle_.find(style->second); linked != abstractOfStyle_.end())
                    currentNumAbstractID_ = linked->second;
        // If numbering "3" names definition "7", which has no levels but links to a style that
        // definition "2" supplies, the identifier is "2" by now. The link is followed once; if no
        // definition supplies the style, "7" stays and its list style has the default levels.
        const auto found = currentNumAbstractID_ ? listStyles_.find(*currentNumAbstractID_) : listStyles_.end();
        // A numbering without an identifier or a known definition is logged and left out, and the
        // ones after it are still read.
        if (!currentNumID_ || found == listStyles_.end()) {
            TQLog_imp(1, QStringLiteral("DOCX: numbering \"%1\" without its definition"),
                      currentNumID_.value_or(QString()));
            return true;
        }
        if (!numberings_) numberings_ = Dictionary::make();
        // Numberings that name the same definition share one list style object. What sets them
        // apart is kept in counts_: the definition they count in, its starts and their own
        // overrides.
        numberings_->setObjectForKey(makeRef<Dictionary>(Dictionary{{kListStyleKey, found->second}}), *currentNumID_);
        // startsOfAbstract_ is filled together with listStyles_, so the definition just found has
        // its starts there and the lookup adds no empty entry.
        counts_[*currentNumID_] =
            TQDXINumberingCount{*currentNumAbstractID_, startsOfAbstract_[*currentNumAbstractID_], startOverrides_};
    }
    return true;
}

}  // namespace kavrit
