/*
 * Converts index formats to strings and back. Rendering and editor strings are both built element
 * by element, and they differ in whether an element becomes its value or a token. The way back
 * goes through appendRunElements, which turns runs of equal attributes into new elements. Filling
 * in a cross reference works on the elements themselves: placeholders are replaced by parsed text
 * first, and the resulting format is rendered last.
 */
#include "maps/TQIndexFormatRendering.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQAttributedStringAdditions.h"

namespace kavrit {

namespace {

using GroupElement = TQIndexGroupFormatElement;
using ReferenceElement = TQIndexRecordReferenceFormatElement;

// Gives an empty dictionary for an element without character attributes, so callers can
// dereference the result without a test.
Ref<const Dictionary> attributesOf(const TQIndexFormatElement& element) {
    return element.characterAttributes() ? element.characterAttributes() : Ref<const Dictionary>(Dictionary::make());
}

Ref<AttributedString> withAttributesOf(const TQIndexFormatElement& element, const QString& text) {
    return makeRef<AttributedString>(text, attributesOf(element));
}

// Works on a copy, so the element's own attributes do not gain a key that points back to the
// element.
Ref<AttributedString> token(const TQIndexFormatElement& element) {
    auto attributes = makeRef<Dictionary>(*attributesOf(element));
    attributes->setObjectForKey(ObjectRef(&element), kCustomInlineKey);
    return makeRef<AttributedString>(QString(QChar(TQCustomInlineCharacter)), attributes);
}

const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// The runs of the range: tokens give new elements of their type (one a character: equal tokens
// share a run), other runs free text with all their attributes.
template <class E>
void appendRunElements(const AttributedString& string, Range range, std::int32_t freeText,
                       std::vector<Ref<const E>>& out) {
    // The new elements take only the type from the token and their attributes from the run, so a
    // style changed in the editor replaces the one the old element had. The token key is removed
    // first, or each new element would hold the old one inside its attributes.
    string.enumerateAttributesInRange(range, [&](const AttributedString::Attributes& a, Range run, bool&) {
        const Dictionary& attributes = a ? *a : Dictionary();
        if (const auto* element = attributes.valueForKey<TQIndexFormatElement>(kCustomInlineKey)) {
            auto own = makeRef<Dictionary>(attributes);
            own->removeObjectForKey(kCustomInlineKey);
            // Three equal tokens side by side form one run of length 3 and must give three
            // elements again.
            for (std::uint64_t i = 0; i < run.length; ++i)
                out.push_back(makeRef<E>(element->type(), own.get(), std::nullopt));
            return;
        }
        out.push_back(
            makeRef<E>(freeText, &attributes,
                       string.string().mid(static_cast<qsizetype>(run.location), static_cast<qsizetype>(run.length))));
    });
}

}  // namespace

// ---- Group headings

Ref<AttributedString> TQIndexGroupElementRenderedString(const GroupElement& element, const QString& groupKey) {
    switch (element.type()) {
    case GroupElement::FreeText: return withAttributesOf(element, element.text().value_or(QString()));
    case GroupElement::GroupLetter: return withAttributesOf(element, groupKey);
    case GroupElement::EndOfText: return withAttributesOf(element, kEOT);
    default: return makeRef<AttributedString>();
    }
}

// For free text "- ", the group letter and an end element, the key "B" gives "- B" followed by the
// end character. An element type that renders to nothing leaves no trace, unlike in the editor
// string, where it shows as a token.
Ref<AttributedString> TQIndexGroupFormatRenderedString(const TQIndexGroupFormat& format, const QString& groupKey) {
    auto result = makeRef<AttributedString>();
    for (const Ref<const GroupElement>& element : format.elements()) {
        const Ref<AttributedString> text = TQIndexGroupElementRenderedString(*element, groupKey);
        if (text->length() > 0) result->appendAttributedString(*text);
    }
    return result;
}

Ref<AttributedString> TQIndexGroupElementFormatEditorString(const GroupElement& element) {
    switch (element.type()) {
    case GroupElement::FreeText: return withAttributesOf(element, element.text().value_or(QString()));
    case GroupElement::EndOfText: return withAttributesOf(element, kEOT);
    default: return token(element);
    }
}

// No end character is added here; it comes from the format's own end element, so a format without
// one gives a string without one.
Ref<AttributedString> TQIndexGroupFormatEditorString(const TQIndexGroupFormat& format) {
    auto result = makeRef<AttributedString>();
    for (const Ref<const GroupElement>& element : format.elements())
        result->appendAttributedString(*TQIndexGroupElementFormatEditorString(*element));
    return result;
}

// The last character is taken as the end whatever it is, so the string must have its end
// character. "Ab" plus the end has length 3: the runs of {0, 2} give the content, and index 2
// supplies the attributes of the end element.
Ref<const TQIndexGroupFormat> TQIndexGroupFormatWithEditorString(const AttributedString& string) {
    TQIndexGroupFormat::Elements elements;
    // Without this return, the subtraction below would wrap around for an empty string.
    if (string.length() == 0) return makeRef<TQIndexGroupFormat>(std::move(elements));
    const std::uint64_t last = string.length() - 1;
    appendRunElements(string, Range{0, last}, GroupElement::FreeText, elements);
    elements.push_back(
        makeRef<GroupElement>(GroupElement::EndOfText, string.attributesAtIndex(last).get(), std::nullopt));
    return makeRef<TQIndexGroupFormat>(std::move(elements));
}

// ---- Record-reference texts

Ref<AttributedString> TQIndexRecordReferenceElementFormatEditorString(const ReferenceElement& element) {
    switch (element.type()) {
    case ReferenceElement::FreeText: return withAttributesOf(element, element.text().value_or(QString()));
    case ReferenceElement::EndOfText: return withAttributesOf(element, kEOT);
    default: return token(element);
    }
}

// Nothing is looked up here, so names and bodies must have been put into the format before this
// call.
Ref<AttributedString> TQIndexRecordReferenceFormatRenderedString(const TQIndexRecordReferenceFormat& format,
                                                                 bool withEOT) {
    auto result = makeRef<AttributedString>();
    for (const Ref<const ReferenceElement>& element : format.elements()) {
        if (element->type() == ReferenceElement::EndOfText && !withEOT) continue;
        result->appendAttributedString(*TQIndexRecordReferenceElementFormatEditorString(*element));
    }
    return result;
}

Ref<AttributedString> TQIndexRecordReferenceFormatEditorString(const TQIndexRecordReferenceFormat& format) {
    return TQIndexRecordReferenceFormatRenderedString(format, true);
}

// Unlike the group version, this one looks at the last character before treating it as the end.
// Text whose end was already removed can therefore be parsed whole, which the replacement of an
// element by a string relies on.
TQIndexRecordReferenceElements
TQIndexRecordReferenceFormatElementsWithAttributedString(const AttributedString& string) {
    TQIndexRecordReferenceElements elements;
    const bool endsWithEOT = string.length() > 0 && string.string().back() == QChar(TQEndOfTextCharacter);
    const std::uint64_t length = endsWithEOT ? string.length() - 1 : string.length();
    appendRunElements(string, Range{0, length}, ReferenceElement::FreeText, elements);
    if (endsWithEOT)
        elements.push_back(makeRef<ReferenceElement>(ReferenceElement::EndOfText,
                                                     string.attributesAtIndex(length).get(), std::nullopt));
    return elements;
}

Ref<const TQIndexRecordReferenceFormat> TQIndexRecordReferenceFormatWithEditorString(const AttributedString& string) {
    return TQIndexRecordReferenceFormat::formatWithElements(
        TQIndexRecordReferenceFormatElementsWithAttributedString(string));
}

// The inserted elements are not searched again in the same call, so the replacement may itself
// contain elements of the replaced type. The nesting of super records depends on this. An empty
// replacement removes the matching elements.
Ref<const TQIndexRecordReferenceFormat>
TQIndexRecordReferenceFormatByReplacingElementOfType(const Ref<const TQIndexRecordReferenceFormat>& format,
                                                     std::int32_t type, const TQIndexRecordReferenceElements& with) {
    TQIndexRecordReferenceElements elements;
    bool replaced = false;
    for (const Ref<const ReferenceElement>& element : format->elements()) {
        if (element->type() != type) {
            elements.push_back(element);
            continue;
        }
        replaced = true;
        elements.insert(elements.end(), with.begin(), with.end());
    }
    return replaced ? TQIndexRecordReferenceFormat::formatWithElements(std::move(elements)) : format;
}

Ref<const TQIndexRecordReferenceFormat>
TQIndexRecordReferenceFormatByReplacingElementOfType(const Ref<const TQIndexRecordReferenceFormat>& format,
                                                     std::int32_t type, const AttributedString& partialString) {
    // A text with only its end character has nothing to show, so the placeholder stays and later
    // appears as a token.
    if (partialString.length() <= 1) return format;
    TQIndexRecordReferenceElements elements;
    bool replaced = false;
    for (const Ref<const ReferenceElement>& element : format->elements()) {
        if (element->type() != type) {
            elements.push_back(element);
            continue;
        }
        replaced = true;
        // A fresh copy is made for each match, because its attributes are changed in place and
        // each replaced element may bring a different base.
        const Ref<AttributedString> text = attributedStringByDeletingEOT(partialString);
        const Ref<const Dictionary> base = attributesOf(*element);
        // The text's own entries win over the base. With a base of {a: 1, b: 2} and a run of {b:
        // 3}, the run ends up with {a: 1, b: 3}.
        mapAttributesInRange(*text, Range{0, text->length()}, [&](const Dictionary& own, Range) {
            auto overlaid = makeRef<Dictionary>(*base);
            overlaid->addEntriesFromDictionary(own);
            return Ref<const Dictionary>(overlaid);
        });
        // The end character is already gone, so the inserted text does not put an end element into
        // the middle of the format.
        const TQIndexRecordReferenceElements parsed = TQIndexRecordReferenceFormatElementsWithAttributedString(*text);
        elements.insert(elements.end(), parsed.begin(), parsed.end());
    }
    return replaced ? TQIndexRecordReferenceFormat::formatWithElements(std::move(elements)) : format;
}

Ref<AttributedString>
TQIndexRecordReferenceRenderedStringWithReferenceBody(const Ref<const TQIndexRecordReferenceFormat>& format,
                                                      const AttributedString& body) {
    return TQIndexRecordReferenceFormatRenderedString(
        *TQIndexRecordReferenceFormatByReplacingElementOfType(format, ReferenceElement::ReferenceBody, body), false);
}

// Take a format of super name, "/" and record name, and the names A, B, C. C fills the record
// name, then the super name becomes a copy of the format, giving super/name/C. B fills the new
// record name and A the remaining super name, so the result is A/B/C. With no names the
// placeholders stay as tokens.
Ref<AttributedString>
TQIndexRecordReferenceRenderedStringWithRecordHierarchy(const Ref<const TQIndexRecordReferenceFormat>& format,
                                                        const std::vector<Ref<const AttributedString>>& names) {
    const std::size_t k = names.size();
    TQIndexRecordReferenceElements nested = format->elements();
    // The last element is taken to be the end and dropped, since the copy is put in front of other
    // elements. The copy comes from the format as given, with its placeholders still unfilled.
    if (!nested.empty()) nested.pop_back();
    Ref<const TQIndexRecordReferenceFormat> current = format;
    const auto replace = [&](std::int32_t type, const Ref<const AttributedString>& name) {
        if (name) current = TQIndexRecordReferenceFormatByReplacingElementOfType(current, type, *name);
    };
    // The order from innermost to outermost matters: the record name must be filled before nesting
    // brings in the next one, or one name would land in both.
    for (std::size_t i = k; i >= 1; --i) {
        if (i > 2) {
            replace(ReferenceElement::RecordName, names[i - 1]);
            current =
                TQIndexRecordReferenceFormatByReplacingElementOfType(current, ReferenceElement::SuperName, nested);
        } else if (i == 2) {
            replace(ReferenceElement::RecordName, names[1]);
        } else {
            // A single name has no parent to stand for, so it goes into the record name.
            replace(k > 1 ? ReferenceElement::SuperName : ReferenceElement::RecordName, names[0]);
        }
    }
    return TQIndexRecordReferenceFormatRenderedString(*current, true);
}

}  // namespace kavrit
