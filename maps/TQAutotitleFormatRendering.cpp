/*
 * Joins the texts of a format's elements, in order, into the attributed string an autotitle shows.
 * The element renderer picks each text by type and, where inline strings are allowed, packs
 * numbers and variables into one character; the format renderer then adds the terminator and the
 * paragraph attributes. The length prediction walks the same elements without rendering and counts
 * a number as one character, as inline rendering does. The last two functions turn a format into
 * the editor's string and back. Nothing here keeps state between calls.
 */
#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQFormatEditorString.h"

#include "layout/TQLayoutStringAdditions.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/strings/TQAttributeExtraction.h"

#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQLiveLocator.h"

#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>

namespace kavrit {

namespace {

using Type = TQAutotitleFormatElementType;

constexpr char16_t kInlineStringCharacter = 0xF700;
constexpr char16_t kLineSeparator = 0x2028;

// Null stands for a missing setup or a spec outside the grid, and the callers turn it into "#".
// The pointer holds no reference, so it is good only while the setup keeps the flow.
const TQAutotitleFlow* flowAt(const TQAutotitleSetup* setup, TQAutotitleFlowSpec spec) {
    if (!setup || !TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) return nullptr;
    return setup->autotitleFlowForSpec(spec).get();
}

QString numberString(const TQAutotitleFlow& flow, std::int64_t number) {
    return flow.numberingNotation() ? flow.numberingNotation()->stringWithInt(number) : QString::number(number);
}

QString variableString(std::int64_t index, const TQTextVariableProvider* provider) {
    // Checked while still signed: cast first, -1 would reach the provider as a huge index.
    if (index < 0 || index >= kTQDocumentVariableCount) return kTQAutotitleIgnoredPlaceholder;
    if (provider) return provider->getVariableStringWithIndex(static_cast<std::uint64_t>(index));
    const std::vector<QString> defaults = TQKavritDocumentInfo::defaultDocumentVariableValues();
    // Nothing here ties the number of defaults to kTQDocumentVariableCount, so the index is
    // checked again against their real size.
    return static_cast<std::size_t>(index) < defaults.size() ? defaults[index] : kTQAutotitleIgnoredPlaceholder;
}

// The element's character attributes, else the surrounding ones; null when neither.
const Dictionary* attributesFor(const TQAutotitleFormatElement& element, const Dictionary* surrounding) {
    return element.hasCharacterAttributes() ? element.characterAttributes().get() : surrounding;
}

// Works on a copy, so the info's title keeps its end. At most one character goes: "Intro" stored
// with its end-of-text has 6 characters and comes back with 5. A missing title becomes an empty
// string.
Ref<AttributedString> titleWithoutEOT(const TQAutotitleRenderingInfo& info) {
    if (!info.title()) return makeRef<AttributedString>();
    auto title = makeRef<AttributedString>(*info.title());
    if (title->length() > 0 && title->string().back() == QChar(TQEndOfTextCharacter))
        title->deleteCharactersInRange(Range{title->length() - 1, 1});
    return title;
}

}  // namespace

Ref<AttributedString> TQAutotitleInlineStringElement(const QString& text, const Dictionary& elementAttributes,
                                                     const Dictionary* surroundingCharacterAttributes) {
    // The element's attributes replace the surrounding ones as a whole; the two are not merged.
    // This is a copy because the key set next must not reach the caller's dictionaries.
    auto attributes = makeRef<Dictionary>(!elementAttributes.isEmpty() || !surroundingCharacterAttributes
                                              ? elementAttributes
                                              : *surroundingCharacterAttributes);
    attributes->setObjectForKey(String::with(text), kInlineStringGlyphKey);
    return makeRef<AttributedString>(QString(QChar(kInlineStringCharacter)), attributes);
}

Ref<AttributedString> TQAutotitleElementAttributedString(const TQAutotitleFormatElement& element,
                                                         const TQAutotitleRenderingInfo& info,
                                                         const Dictionary* surrounding, const TQAutotitleSetup* setup,
                                                         const TQAutotitleRenderOptions& options) {
    const bool counted = !options.formatForIgnored;
    QString text;
    bool mayBeInline = false;
    switch (static_cast<Type>(element.type())) {
    case Type::FreeText: text = element.text(); break;
    case Type::Tab: text = QStringLiteral("\t"); break;
    case Type::LineBreak: text = QString(QChar(kLineSeparator)); break;
    case Type::CurrentLevelNumber: {
        // An uncounted autotitle gets no flow, so its position is not read and "#" shows.
        const TQAutotitleFlow* flow = counted ? flowAt(setup, info.streamSpec()) : nullptr;
        text = flow ? numberString(*flow, info.currentPosition()) : kTQAutotitleIgnoredPlaceholder;
        mayBeInline = true;
        break;
    }
    case Type::PreviousLevelNumber: {
        const std::int64_t level = element.specifier();
        // The enclosing number comes from stream 0 of the level in the specifier. A level outside
        // the grid gives no flow, and the info is then not asked for a position.
        const TQAutotitleFlow* flow = counted ? flowAt(setup, TQAutotitleFlowSpec{level, 0}) : nullptr;
        text = flow ? numberString(*flow, info.streamPositionOfPrevLevel(level)) : kTQAutotitleIgnoredPlaceholder;
        mayBeInline = true;
        break;
    }
    case Type::Title: {
        // This case returns directly, so a title never becomes an inline string. It keeps its own
        // attributes unless variationsOnly is set.
        Ref<AttributedString> title = titleWithoutEOT(info);
        if (options.variationsOnly) {
            const Dictionary* attributes = attributesFor(element, surrounding);
            applyCharacterAttributesAndMapVariations(*title, attributes ? *attributes : Dictionary());
        }
        return title;
    }
    case Type::PageNumber: {
        if (counted && options.pageModel) text = options.pageModel->getPageNumberString();
        // The text is still null when the autotitle is not counted, there is no page model or the
        // model gave a null string. An empty string that is not null passes through.
        if (text.isNull()) text = kTQAutotitleIgnoredPlaceholder;
        if (options.useLiveLocators) {
            const auto locator = makeRef<TQLiveLocator>(text, info.uniqueIdentification());
            const Dictionary* attributes = attributesFor(element, surrounding);
            return locator->modelString(attributes ? *attributes : Dictionary());
        }
        mayBeInline = true;
        break;
    }
    case Type::DocumentVariable:
        text = variableString(element.specifier(), options.variableProvider);
        mayBeInline = true;
        break;
    default: text = kTQAutotitleIgnoredPlaceholder; break;
    }
    // Inline strings need surrounding attributes even when the element has its own: a caller that
    // passes null, like the map's outline caption, gets readable text instead of U+F700. Empty
    // text stays empty, as an inline character would take a position and show nothing.
    if (mayBeInline && surrounding && options.allowInlineStrings && !text.isEmpty())
        return TQAutotitleInlineStringElement(text, *element.characterAttributes(), surrounding);
    if (const Dictionary* attributes = attributesFor(element, surrounding))
        return makeRef<AttributedString>(text, Ref<const Dictionary>(attributes));
    return makeRef<AttributedString>(text);
}

Ref<AttributedString> TQAutotitleFormatAttributedString(const TQAutotitleFormat& format,
                                                        const TQAutotitleRenderingInfo& info,
                                                        const TQAutotitleSetup* setup,
                                                        const Dictionary* surroundingAttributes,
                                                        const TQAutotitleRenderOptions& options, Range* titleRange) {
    // The elements see character attributes alone; paragraph attributes are laid over the finished
    // string at the end.
    const Ref<Dictionary> characterAttributes =
        surroundingAttributes ? dictionaryByExtractingCharacterAttributes(*surroundingAttributes) : nullptr;
    if (titleRange) *titleRange = kTQAutotitleNoTitleRange;
    auto result = makeRef<AttributedString>();
    for (const Ref<const TQAutotitleFormatElement>& element : format.formatElements()) {
        Ref<const AttributedString> text =
            TQAutotitleElementAttributedString(*element, info, characterAttributes.get(), setup, options);
        if (element->isTitle()) {
            // Stripping comes before the range is measured, or the range would run past the title.
            // After an inline number and a tab, a title of 5 characters gets {2, 5}. With several
            // title elements the last range stays.
            if (!options.allowLineBreaks) text = attributedStringByStrippingLineBreaks(text);
            if (titleRange) *titleRange = Range{result->length(), text->length()};
        }
        if (text->length() > 0) result->appendAttributedString(*text);
    }
    if (options.terminateWith != 0) {
        if (result->length() > 0) {
            // Copied because it may be changed on the next line. With live locators the last
            // character can belong to a locator, whose inline attributes must not spread to the
            // terminator.
            auto attributes = makeRef<Dictionary>(*result->attributesAtIndex(result->length() - 1));
            if (options.useLiveLocators) removeInlineAttributes(*attributes, false);
            result->appendAttributedString(AttributedString(QString(QChar(options.terminateWith)), attributes));
        } else {
            const char16_t end =
                options.terminateWith == TQEndOfTextCharacter ? TQAlternateEndOfTextCharacter : options.terminateWith;
            if (!surroundingAttributes) return makeRef<AttributedString>(QString(QChar(end)));
            result->appendAttributedString(AttributedString(QString(QChar(end)), characterAttributes));
        }
    }
    // Runs after the terminator is appended, so that it gets the paragraph attributes too.
    if (surroundingAttributes && result->length() > 0)
        result->addAttributesRange(*dictionaryByExtractingParagraphAttributes(*surroundingAttributes),
                                   Range{0, result->length()});
    return result;
}

// The counts follow TQAutotitleElementAttributedString with inline strings allowed: the number
// "12" is one U+F700 and counts 1, not 2. A change to what one of these types renders has to be
// matched here.
std::uint64_t TQAutotitlePredictElementLength(std::int32_t type, std::uint64_t textLength, std::uint64_t titleLength) {
    switch (static_cast<Type>(type)) {
    case Type::FreeText: return textLength;
    // The length is unsigned, so without the test an empty title would wrap to the largest value.
    case Type::Title: return titleLength > 0 ? titleLength - 1 : 0;
    case Type::Tab:
    case Type::CurrentLevelNumber:
    case Type::PreviousLevelNumber:
    case Type::PageNumber:
    case Type::LineBreak:
    case Type::DocumentVariable: return 1;
    }
    return 0;
}

// Free text "Chapter ", a number, a tab and a titleLength of 6 give 8 + 1 + 1 + 5 = 15.
std::uint64_t TQAutotitleFormatPredictedLength(const TQAutotitleFormat& format, std::uint64_t titleLength) {
    std::uint64_t length = 0;
    for (const Ref<const TQAutotitleFormatElement>& element : format.formatElements())
        length += TQAutotitlePredictElementLength(element->type(), static_cast<std::uint64_t>(element->text().size()),
                                                  titleLength);
    return length;
}

std::uint64_t TQAutotitleCalculateStringModelLengthWithTitle(const AttributedString& title,
                                                             const TQAutotitleFormat* format) {
    constexpr std::uint64_t kShortest = 4;
    const std::uint64_t predicted = format ? TQAutotitleFormatPredictedLength(*format, title.length()) : 0;
    // A null format gives max(4, 0 + 1) = 4, and a prediction of 15 gives 16.
    return std::max(kShortest, predicted + 1);
}

Ref<AttributedString> TQAutotitleFormatEditorString(const TQAutotitleFormat& format, const ObjectRef& characterStyle,
                                                    const ObjectRef& paragraphStyle, const ObjectRef& direction) {
    TQFormatEditorStringBuilder builder(characterStyle);
    for (const Ref<const TQAutotitleFormatElement>& element : format.formatElements()) {
        const Dictionary* attributes =
            element->hasCharacterAttributes() ? element->characterAttributes().get() : nullptr;
        if (element->hasType(Type::FreeText))
            builder.appendText(element->text(), attributes);
        else
            builder.appendToken(element, attributes);
    }
    const Ref<AttributedString> result = builder.finish();
    const Range all{0, result->length()};
    // The format's own paragraph attributes stand in for the passed style; the two are not
    // combined.
    if (format.hasParagraphAttributes()) {
        result->addAttributesRange(*format.paragraphAttributes(), all);
    } else {
        result->addAttributeValueRange(xml_paragraph_style, paragraphStyle, all);
    }
    result->addAttributeValueRange(xml_direction, direction, all);
    return result;
}

Ref<const TQAutotitleFormat> TQAutotitleFormatWithEditorString(const AttributedString& string,
                                                               const Object* surroundingCharacterStyle,
                                                               const Object* surroundingParagraphStyle) {
    TQAutotitleFormatElements elements;
    TQEnumerateFormatEditorString(
        string, surroundingCharacterStyle,
        [&](const Object& token, const Dictionary* attributes, std::uint64_t count) {
            const auto* own = dynamic_cast<const TQAutotitleFormatElement*>(&token);
            if (!own) return false;
            // The element in the token is const and may be shared, so the run's attributes go into
            // a changed element. A count of 3 pushes the same reference three times.
            const Ref<const TQAutotitleFormatElement> element =
                own->autotitleFormatElementByChangingCharacterAttributes(attributes);
            for (std::uint64_t i = 0; i < count; ++i) elements.push_back(element);
            return true;
        },
        [&](const QString& text, const Dictionary* attributes) {
            elements.push_back(makeRef<TQAutotitleFormatElement>(Type::FreeText, text, 0, attributes));
        });
    Ref<Dictionary> paragraphAttributes;
    // The first character speaks for the entire string. When its paragraph style equals the
    // surrounding one, the whole dictionary is dropped, not just the style. An empty string has no
    // character to read and gives no paragraph attributes.
    if (string.length() > 0) {
        paragraphAttributes = dictionaryByExtractingParagraphAttributes(*string.attributesAtIndex(0));
        if (TQObjectsOrNilsEqual(paragraphAttributes->rawObjectForKey(xml_paragraph_style), surroundingParagraphStyle))
            paragraphAttributes = nullptr;
    }
    return TQAutotitleFormat::autotitleFormatWithElements(std::move(elements), paragraphAttributes.get());
}

}  // namespace kavrit
