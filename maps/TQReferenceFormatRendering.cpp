/*
 * Renders cross-reference formats as attributed text, predicts how long that text will be, and
 * converts formats to and from the string a format editor works on. For a reference, the
 * resolver's two records go into a render context, the format is walked element by element, and
 * each element draws on the target's record; page-number elements also compare it with the
 * reference's own. The prediction walks the same elements without rendering and has to be kept in
 * step with the rendering. The shared variant puts a per-thread cache in front of this path, which
 * lives no longer than one run resolution scope is current.
 */
#include "maps/TQReferenceFormatRendering.h"

#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQFormatEditorString.h"

#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/TQRunResolution.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kavrit {

namespace {

using Type = TQReferenceFormatElementType;

const QString kMissingText = QStringLiteral("?");
const QString kMissingNumber = QStringLiteral("#");

// A missing entry and an empty one both read as an empty string here; hasContent tells them apart.
QString contentText(const TQReferenceFormatElement& element, const QString& key) {
    const Dictionary* contents = element.contents().get();
    const String* text = contents ? contents->valueForKey<String>(key) : nullptr;
    return text ? text->string() : QString();
}

// True for an entry that holds an empty string too, so an element can deliberately show nothing
// for one position instead of falling back to another text.
bool hasContent(const TQReferenceFormatElement& element, const QString& key) {
    const Dictionary* contents = element.contents().get();
    return contents && contents->valueForKey<String>(key);
}

// The enclosing level of a previous-number element; nothing outside 0-9.
std::optional<std::int64_t> previousLevel(const TQReferenceFormatElement& element) {
    // The level may be stored as a number or as text: " 3 " is trimmed and gives 3. A missing
    // value or one of another kind leaves level at -1, which the range check turns into nothing.
    const Dictionary* contents = element.contents().get();
    const ObjectRef value = contents ? contents->objectForKey(kTQReferenceFormatPreviousLevelIndexKey) : nullptr;
    std::int64_t level = -1;
    if (const auto* number = objectCast<const Number>(value.get())) {
        level = number->intValue();
    } else if (const auto* string = objectCast<const String>(value.get())) {
        bool ok = false;
        level = string->string().trimmed().toLongLong(&ok);
        // A failed conversion gives 0, which would pass as a valid level, so it is put back to -1.
        if (!ok) level = -1;
    }
    if (level < 0 || level > 9) return std::nullopt;
    return level;
}

// The element's own character attributes, or the surrounding ones.
Ref<const Dictionary> elementAttributes(const TQReferenceFormatElement& element,
                                        const Dictionary* surroundingCharacterAttributes) {
    // The two sources are not merged: an element with any attributes of its own uses those alone,
    // and an empty dictionary counts as having none. The result is never a null reference on the
    // surrounding path, because the shared empty attributes close the chain.
    if (element.characterAttributes() && !element.characterAttributes()->isEmpty())
        return element.characterAttributes();
    if (surroundingCharacterAttributes) return Ref<const Dictionary>(surroundingCharacterAttributes);
    return AttributedString::emptyAttributes();
}

Ref<AttributedString> text(const QString& s, const Ref<const Dictionary>& attributes) {
    return makeRef<AttributedString>(s, attributes);
}

// Unlike text(), this hands over the element's own attributes and the surrounding ones separately
// and leaves combining them to the autotitle code. An empty string, as a default record has,
// becomes "#".
Ref<AttributedString> inlineString(const QString& shown, const TQReferenceFormatElement& element,
                                   const Dictionary* surroundingCharacterAttributes) {
    const Dictionary& own =
        element.characterAttributes() ? *element.characterAttributes() : *AttributedString::emptyAttributes();
    return TQAutotitleInlineStringElement(shown.isEmpty() ? kMissingNumber : shown, own,
                                          surroundingCharacterAttributes);
}

// The spec is checked before the lookup, so the setup is asked only for specs that are legal.
// Callers must handle null, and must still check that the flow has a cross-reference format.
const TQAutotitleFlow* flowFor(const TQAutotitleSetup* setup, const TQAutotitleRenderingInfo& info) {
    const TQAutotitleFlowSpec spec = info.streamSpec();
    if (!setup || !TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) return nullptr;
    return setup->autotitleFlowForSpec(spec).get();
}

std::uint64_t titleLength(const TQAutotitleRenderingInfo& info) { return info.title() ? info.title()->length() : 0; }

}  // namespace

// Works in two steps: first the text for a target on the same or a neighbouring page, then the
// general above or below text, then the default. With the reference on page index 4, a target on 5
// asks for the next or opposite page, one on 3 for the previous page, and one on 9 goes straight
// to below.
QString TQReferenceFormatPageText(const TQReferenceFormatElement& element, const TQXRefKimboaInfo* targetInfo,
                                  const TQXRefKimboaInfo* referenceInfo) {
    const TQXRefKimboaInfoFields& target = TQXRefKimboaInfoConcrete::fieldsOf(targetInfo);
    const TQXRefKimboaInfoFields& reference = TQXRefKimboaInfoConcrete::fieldsOf(referenceInfo);
    const std::uint64_t t = target.pageIndex, r = reference.pageIndex;
    // The reference is the first argument, so 1 means that it comes after the target. Equal places
    // count as not above and therefore take the below texts.
    const bool targetAbove = TQXRefKimboaInfoConcrete::compareLocationOfFields(reference, target) == 1;
    QString key;
    if (t == r) {
        key = targetAbove ? kTQReferenceFormatAboveSamePageKey : kTQReferenceFormatBelowSamePageKey;
    } else if (t == r + 1) {
        // The opposite-page text needs both a target on an odd page and an entry in the element;
        // otherwise the next-page text is tried, even if that is missing as well.
        key = target.isOnOddPage && hasContent(element, kTQReferenceFormatOppositePageKey)
                  ? kTQReferenceFormatOppositePageKey
                  : kTQReferenceFormatNextPageKey;
    } else if (t + 1 == r) {
        // The comparison adds to t because the indexes are unsigned: r - 1 would wrap for a
        // reference on page index 0.
        key = kTQReferenceFormatPreviousPageKey;
    }
    // Reached by targets more than one page away, whose key is still empty, and by near ones whose
    // specific text the element lacks. A target on the next page without a next-page text thus
    // falls back to below.
    if (key.isEmpty() || !hasContent(element, key)) {
        const bool below = r < t || (r == t && !targetAbove);
        key = below ? kTQReferenceFormatBelowKey : kTQReferenceFormatAboveKey;
    }
    // The default is the last resort; without it the result is a null string, and the page-number
    // element then adds nothing.
    if (!hasContent(element, key)) key = kTQReferenceFormatDefaultKey;
    return hasContent(element, key) ? contentText(element, key) : QString();
}

Ref<AttributedString> TQReferenceFormatElementRenderedString(const TQReferenceFormatElement& element,
                                                             const TQReferenceRenderContext& context) {
    // This reference owns the extracted dictionary, and surroundingCharacters below only borrows
    // it, so it has to last until the function returns.
    const Ref<Dictionary> surrounding = context.surroundingAttributes
                                            ? dictionaryByExtractingCharacterAttributes(*context.surroundingAttributes)
                                            : Ref<Dictionary>();
    const Dictionary* surroundingCharacters = surrounding.get();
    // Used for plain text only. The inline strings and autotitle elements take the element's own
    // and the surrounding attributes apart.
    const Ref<const Dictionary> attributes = elementAttributes(element, surroundingCharacters);
    const TQXRefKimboaInfoFields& target = TQXRefKimboaInfoConcrete::fieldsOf(context.targetInfo);
    const TQAutotitleRenderingInfo* info = target.autotitleRenderingInfo.get();
    TQAutotitleRenderOptions options{.variationsOnly = true,
                                     .formatForXRef = true,
                                     .allowInlineStrings = true,
                                     .variableProvider = context.variableProvider};
    switch (Type(element.type())) {
    case Type::FreeText: return text(contentText(element, kTQReferenceFormatDefaultKey), attributes);
    case Type::PageNumber: {
        const QString page = TQReferenceFormatPageText(element, context.targetInfo, context.referenceInfo);
        // Splits the page text at each '#': "on page #." gives the text "on page ", the page
        // number as one inline character, then the text ".".
        auto out = makeRef<AttributedString>();
        Ref<AttributedString> number;
        qsizetype runStart = 0;
        // The loop runs one step past the last character so that the text after the final '#' is
        // flushed. The i > runStart test drops empty pieces, so "##" gives two numbers with
        // nothing between them.
        for (qsizetype i = 0; i <= page.size(); ++i) {
            if (i < page.size() && page.at(i) != QLatin1Char('#')) continue;
            if (i > runStart) out->appendAttributedString(*text(page.mid(runStart, i - runStart), attributes));
            if (i < page.size()) {
                // Built on the first '#' only and appended again for later ones, since the number
                // is the same throughout the element.
                if (!number) number = inlineString(target.pageNumberString, element, surroundingCharacters);
                out->appendAttributedString(*number);
            }
            runStart = i + 1;
        }
        return out;
    }
    case Type::NoteSymbol: return inlineString(target.noteNumberString, element, surroundingCharacters);
    case Type::AutotitleFormat:
        if (info)
            if (const TQAutotitleFlow* flow = flowFor(context.autotitleSetup, *info); flow && flow->xRefFormat()) {
                // Set only for a whole autotitle format; the single title and number elements
                // below render with the options as first filled in.
                options.allowLineBreaks = true;
                return TQAutotitleFormatAttributedString(*flow->xRefFormat(), *info, context.autotitleSetup,
                                                         attributes.get(), options, nullptr);
            }
        return text(kMissingText, attributes);
    case Type::AutotitleTitle:
    case Type::AutotitleCurrentNumber:
    case Type::AutotitlePreviousNumber: {
        const bool isTitle = element.type() == std::int32_t(Type::AutotitleTitle);
        // Stays empty for the title and the current number. The choice of autotitle type below
        // tests whether a level is present, not its value, because 0 is a valid previous level.
        std::optional<std::int64_t> level;
        if (element.type() == std::int32_t(Type::AutotitlePreviousNumber)) {
            level = previousLevel(element);
            if (!level) return text(kMissingNumber, attributes);
        }
        if (!info) return text(isTitle ? kMissingText : kMissingNumber, attributes);
        const auto autotitleType = isTitle ? TQAutotitleFormatElementType::Title
                                   : level ? TQAutotitleFormatElementType::PreviousLevelNumber
                                           : TQAutotitleFormatElementType::CurrentLevelNumber;
        // A temporary autotitle element carries this element's character attributes, so the
        // autotitle code renders it as if it belonged to an autotitle format.
        const TQAutotitleFormatElement autotitleElement(autotitleType, QString(), level.value_or(0),
                                                        element.characterAttributes().get());
        return TQAutotitleElementAttributedString(autotitleElement, *info, surroundingCharacters,
                                                  context.autotitleSetup, options);
    }
    // The range starts on the target's own page, so it shows the same string as a page number;
    // only the end has a separate field.
    case Type::AutotitleRangeStart: return inlineString(target.pageNumberString, element, surroundingCharacters);
    case Type::AutotitleRangeEnd: return inlineString(target.autotitleRangeEndString, element, surroundingCharacters);
    case Type::ImageTitle: return text(target.imageTitle.isEmpty() ? kMissingText : target.imageTitle, attributes);
    }
    // Reached only when the stored type number matches none of the cases. The empty string adds
    // nothing to the format's text, in line with the predicted length of 0 for such a type.
    return makeRef<AttributedString>();
}

Ref<AttributedString> TQReferenceFormatRenderedString(const TQReferenceFormat& format,
                                                      const TQReferenceRenderContext& context) {
    auto out = makeRef<AttributedString>();
    for (const Ref<const TQReferenceFormatElement>& element : format.elements())
        if (element) out->appendAttributedString(*TQReferenceFormatElementRenderedString(*element, context));
    // Must be handled before the terminator is added: without a last character there are no
    // attributes to copy, and the unsigned length() - 1 would wrap.
    if (out->length() == 0) {
        const QString empty{QChar(TQAlternateEndOfTextCharacter)};
        if (context.surroundingAttributes)
            return makeRef<AttributedString>(empty,
                                             dictionaryByExtractingCharacterAttributes(*context.surroundingAttributes));
        return makeRef<AttributedString>(empty);
    }
    // The terminator takes the last character's attributes.
    out->appendAttributedString(AttributedString(QString(QChar(TQSecondAlternateEndOfTextCharacter)),
                                                 out->attributesAtIndex(out->length() - 1)));
    return out;
}

// Works without the reference's own record, so it cannot know which page text will be chosen and
// estimates instead.
std::uint64_t TQReferenceFormatElementPredictedLength(const TQReferenceFormatElement& element,
                                                      const TQXRefKimboaInfo* targetInfo,
                                                      const TQAutotitleSetup* autotitleSetup) {
    const TQXRefKimboaInfoFields& target = TQXRefKimboaInfoConcrete::fieldsOf(targetInfo);
    const TQAutotitleRenderingInfo* info = target.autotitleRenderingInfo.get();
    switch (Type(element.type())) {
    case Type::FreeText: return std::uint64_t(contentText(element, kTQReferenceFormatDefaultKey).size());
    case Type::PageNumber: {
        // Takes the longest string among the element's contents, whatever position it is for, and
        // at least 1. With "above" and "on page #" the answer is 9; the '#' counts as one
        // character, just as the inline string that replaces it does.
        std::uint64_t longest = 1;
        if (const Dictionary* contents = element.contents().get())
            for (const QString& key : contents->allKeys())
                if (const String* s = contents->valueForKey<String>(key))
                    longest = std::max(longest, std::uint64_t(s->string().size()));
        return longest;
    }
    case Type::AutotitleFormat:
        if (!info) return 1;
        if (const TQAutotitleFlow* flow = flowFor(autotitleSetup, *info); flow && flow->xRefFormat())
            return TQAutotitleFormatPredictedLength(*flow->xRefFormat(), titleLength(*info));
        return 0;
    case Type::AutotitleTitle:
        if (!info) return 1;
        // One character of the title is left out of the count, so a length of 12 predicts 11. The
        // test for 0 keeps the unsigned subtraction from wrapping.
        return titleLength(*info) > 0 ? titleLength(*info) - 1 : 0;
    case Type::ImageTitle: return target.imageTitle.isEmpty() ? 1 : std::uint64_t(target.imageTitle.size());
    // These show a single inline character however long the text it carries: page "128" still
    // counts as 1.
    case Type::NoteSymbol:
    case Type::AutotitleCurrentNumber:
    case Type::AutotitlePreviousNumber:
    case Type::AutotitleRangeStart:
    case Type::AutotitleRangeEnd: return 1;
    }
    return 0;
}

std::uint64_t TQReferenceFormatPredictedLength(const TQReferenceFormat& format, const TQXRefKimboaInfo* targetInfo,
                                               const TQAutotitleSetup* autotitleSetup) {
    // A format without elements therefore predicts 1, which matches the lone end character it
    // renders to.
    std::uint64_t sum = 1;
    for (const Ref<const TQReferenceFormatElement>& element : format.elements())
        if (element) sum += TQReferenceFormatElementPredictedLength(*element, targetInfo, autotitleSetup);
    return sum;
}

// The two lookups are independent, so either record can be null while the other is found. The
// result holds references, which keep the records alive for the caller.
TQReferenceRecords TQReferenceRecordsInResolver(const TQReference& reference, const TQXReferenceResolver* resolver) {
    TQReferenceRecords records;
    if (!resolver) return records;
    if (const TQXRefItem* item = resolver->xRefItemForKey(reference.xRefTargetID()))
        records.targetInfo = item->kimboaInfo();
    if (const TQXRefItem* item = resolver->referenceItemForKey(reference.uniqueID()))
        records.referenceInfo = item->kimboaInfo();
    return records;
}

Ref<AttributedString> TQReferenceGenerateRenderedString(const TQReference& reference,
                                                        const TQXReferenceResolver* resolver,
                                                        const Dictionary& surroundingAttributes) {
    // These bindings own the records while the context below carries raw pointers to them, so they
    // must outlive the rendering call.
    const auto [targetInfo, referenceInfo] = TQReferenceRecordsInResolver(reference, resolver);
    const TQReferenceRenderContext context{
        .targetInfo = targetInfo.get(),
        .referenceInfo = referenceInfo.get(),
        .autotitleSetup = resolver ? resolver->autotitleSetup() : nullptr,
        .variableProvider = resolver ? resolver->variableProvider() : nullptr,
        .surroundingAttributes = &surroundingAttributes,
    };
    if (!reference.format())
        return makeRef<AttributedString>(QString(QChar(TQAlternateEndOfTextCharacter)),
                                         dictionaryByExtractingCharacterAttributes(surroundingAttributes));
    return TQReferenceFormatRenderedString(*reference.format(), context);
}

namespace {

// A text made for references of one format and target, their own records alike where the text
// reads them (the page and the place against the target), in equal character attributes.
struct SharedReferenceText {
    // Everything but the text is the key. The resolver is only compared by address, while the
    // format and the target record are held, so their addresses cannot be reused by other objects
    // as long as the entry exists.
    const TQXReferenceResolver* resolver = nullptr;
    Ref<const TQReferenceFormat> format;
    Ref<const TQXRefKimboaInfo> targetInfo;
    // Page and place are all that rendering reads from the reference's own record, through the
    // page text. If an element starts to read another field of it, that field must join the key,
    // or references would share a text that is wrong for some of them.
    std::uint64_t referencePage = 0;
    int placeAgainstTarget = 0;
    Ref<const AttributedString> text;
};

// The texts the thread made in its open run resolution scope, by their character attributes.
struct SharedReferenceTexts {
    std::uint64_t scope = 0;
    // Counts texts over all the lists; the size of the map would give only the number of distinct
    // attribute sets.
    std::size_t count = 0;
    AttributesContentMap<std::vector<SharedReferenceText>> texts;
};

constexpr std::size_t kSharedReferenceTextsLimit = 1024;

}  // namespace

Ref<const AttributedString> TQReferenceSharedRenderedString(const TQReference& reference,
                                                            const TQXReferenceResolver* resolver,
                                                            const Dictionary& surroundingAttributes) {
    const std::uint64_t scope = TQRunResolutionScopeID();
    // Scope 0 means that none is open, so nothing guarantees that a kept text would still be
    // right, and the cache is neither read nor filled.
    if (scope == 0 || !reference.format())
        return TQReferenceGenerateRenderedString(reference, resolver, surroundingAttributes);
    // One cache for each thread, so no lock is needed.
    thread_local SharedReferenceTexts shared;
    // A new scope or a full cache drops everything at once. Texts of a closed scope stay in memory
    // until the thread next gets here under another scope.
    if (shared.scope != scope || shared.count >= kSharedReferenceTextsLimit) {
        shared.texts.clear();
        shared.count = 0;
        shared.scope = scope;
    }
    const auto [targetInfo, referenceInfo] = TQReferenceRecordsInResolver(reference, resolver);
    const TQXRefKimboaInfoFields& own = TQXRefKimboaInfoConcrete::fieldsOf(referenceInfo.get());
    // Compares in the same argument order as the page text does, so an equal place leads to the
    // same above or below choice. The full result is kept, so -1 and 0 make separate entries
    // although both read as below.
    const int place =
        TQXRefKimboaInfoConcrete::compareLocationOfFields(own, TQXRefKimboaInfoConcrete::fieldsOf(targetInfo.get()));
    // Keyed by the character attributes alone, so references whose surroundings differ only in
    // other attributes share a text. The rendering below gets this same dictionary and so cannot
    // depend on what was left out.
    const Ref<const Dictionary> characters = dictionaryByExtractingCharacterAttributes(surroundingAttributes);
    // Creates an empty list for attributes not met before. The list is held by reference until the
    // new text is added, so the map must not be cleared in between.
    std::vector<SharedReferenceText>& alike = shared.texts[characters];
    // Formats and target records match by identity, not by content: two equal formats in separate
    // objects each get their own text.
    for (const SharedReferenceText& t : alike)
        if (t.resolver == resolver && t.format.get() == reference.format().get() &&
            t.targetInfo.get() == targetInfo.get() && t.referencePage == own.pageIndex && t.placeAgainstTarget == place)
            return t.text;
    const TQReferenceRenderContext context{
        .targetInfo = targetInfo.get(),
        .referenceInfo = referenceInfo.get(),
        .autotitleSetup = resolver ? resolver->autotitleSetup() : nullptr,
        .variableProvider = resolver ? resolver->variableProvider() : nullptr,
        .surroundingAttributes = characters.get(),
    };
    Ref<const AttributedString> text = TQReferenceFormatRenderedString(*reference.format(), context);
    alike.push_back({resolver, reference.format(), targetInfo, own.pageIndex, place, text});
    ++shared.count;
    return text;
}

Ref<AttributedString> TQReferenceFormatEditorString(const TQReferenceFormat& format, const ObjectRef& characterStyle) {
    TQFormatEditorStringBuilder builder(characterStyle);
    for (const Ref<const TQReferenceFormatElement>& element : format.elements()) {
        // An unstyled element passes null attributes, which leaves its appearance to the character
        // style given to the builder.
        const Dictionary* attributes = element->isStyled() ? element->characterAttributes().get() : nullptr;
        if (element->type() != static_cast<std::int32_t>(TQReferenceFormatElementType::FreeText)) {
            builder.appendToken(element, attributes);
            continue;
        }
        const auto* text =
            element->contents() ? element->contents()->valueForKey<String>(kTQReferenceFormatDefaultKey) : nullptr;
        // A free-text element without a default text adds nothing, so it does not come back when
        // the string is read again.
        if (text) builder.appendText(text->string(), attributes);
    }
    return builder.finish();
}

Ref<const TQReferenceFormat> TQReferenceFormatWithEditorString(const AttributedString& string,
                                                               const Object* surroundingCharacterStyle,
                                                               std::optional<QString> formatName) {
    TQReferenceFormatElements elements;
    TQEnumerateFormatEditorString(
        string, surroundingCharacterStyle,
        [&](const Object& token, const Dictionary* attributes, std::uint64_t count) {
            // Tokens that hold something other than a reference format element are refused by
            // answering false, and add no element here.
            const auto* own = dynamic_cast<const TQReferenceFormatElement*>(&token);
            if (!own) return false;
            const Ref<const TQReferenceFormatElement> element =
                own->referenceFormatElementByChangingCharacterAttributes(attributes);
            // Neighbouring equal tokens arrive as one run with a count, so a count of 2 must add
            // two entries. Both can refer to the same element because it is const.
            for (std::uint64_t i = 0; i < count; ++i) elements.push_back(element);
            return true;
        },
        [&](const QString& text, const Dictionary* attributes) {
            // The element is first made from the text alone, then exchanged for one with the run's
            // attributes, so text and tokens get their attributes in the same way.
            elements.push_back(TQReferenceFormatElement::freeTextElementWithText(text)
                                   ->referenceFormatElementByChangingCharacterAttributes(attributes));
        });
    return TQReferenceFormat::referenceFormatWithElements(std::move(elements), std::move(formatName));
}

}  // namespace kavrit
