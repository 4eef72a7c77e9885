#pragma once
// Autotitle formats: how an autotitle is shown in one place (the text, mentions, the table of
// contents, the outline, cross references), as a sequence of elements (free text, the current
// number, the number of an enclosing level, the title, a tab, a page number, a line break, a
// document variable), each with character attributes of its own, plus the paragraph attributes of
// the paragraph the autotitle heads. Elements and formats are immutable; a flow keeps up to five
// formats. Turning a format into text with the numbers of a position is the maps' work.

#include "model/vocabulary/TQFormatElement.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

// What an element shows; archived by its XML value.
enum class TQAutotitleFormatElementType : std::int32_t {
    FreeText = 1,             // "free-text"
    Tab = 2,                  // "tab"
    CurrentLevelNumber = 3,   // "curr-level"
    PreviousLevelNumber = 4,  // "prev-level"
    Title = 5,                // "title"
    PageNumber = 6,           // "page-number"
    LineBreak = 7,            // "line-break"
    DocumentVariable = 8,     // "document-variable"
};

class TQAutotitleFormatElement final : public TQFormatElement, public TQXMLCoding {
public:
    // Keeps only the character attributes of characterAttributes (null for none).
    TQAutotitleFormatElement(std::int32_t type, QString text, std::int64_t specifier,
                             const Dictionary* characterAttributes);
    TQAutotitleFormatElement(TQAutotitleFormatElementType type, QString text, std::int64_t specifier,
                             const Dictionary* characterAttributes)
        : TQAutotitleFormatElement(static_cast<std::int32_t>(type), std::move(text), specifier, characterAttributes) {}

    // The factories: the empty text but for free text, specifier 0 but for the previous level
    // number (the level shown) and the variable (its index), no character attributes.
    static Ref<const TQAutotitleFormatElement> freeTextElementWithText(const QString& text);
    static Ref<const TQAutotitleFormatElement> tabElement();
    static Ref<const TQAutotitleFormatElement> currentLevelNumberElement();
    static Ref<const TQAutotitleFormatElement> previousLevelNumberWithLevel(std::int64_t level);
    static Ref<const TQAutotitleFormatElement> titleElement();
    static Ref<const TQAutotitleFormatElement> pageNumberElement();
    static Ref<const TQAutotitleFormatElement> lineBreakElement();
    static Ref<const TQAutotitleFormatElement> variableElementWithIndex(std::int64_t index);

    std::int32_t type() const { return type_; }
    bool hasType(TQAutotitleFormatElementType type) const { return type_ == static_cast<std::int32_t>(type); }
    const QString& text() const { return text_; }
    // Previous level number: the level (0-9) shown; document variable: the variable's index.
    std::int64_t specifier() const { return specifier_; }
    // Never null; empty when the element has none.
    const Ref<const Dictionary>& characterAttributes() const { return characterAttributes_; }
    bool hasCharacterAttributes() const { return !characterAttributes_->isEmpty(); }
    bool isTitle() const { return hasType(TQAutotitleFormatElementType::Title); }

    Ref<const TQAutotitleFormatElement>
    autotitleFormatElementByChangingCharacterAttributes(const Dictionary* characterAttributes) const;
    Ref<const TQAutotitleFormatElement> autotitleFormatElementByChangingSpecifier(std::int64_t specifier) const;

    // The text of free text, the localized name of the other types, the empty text for a type
    // outside 1-8.
    QString menuTitle() const override;
    // The XML value of a type; a type outside 1-8 writes as "free-text".
    static QString formatSpecElementTypeToString(std::int32_t type);
    // The type of an XML value; a text that names no type gives free text.
    static std::int32_t stringToformatSpecElementType(const QString& string);

    // Same type, specifier and text, deeply equal character attributes.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // Children "type", "text" (when not empty), "specifier" (always) and "character-attributes"
    // (when there are any, under the character attributes' XML names).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Also reads the legacy "character-style" and "character-style-variation" children.
    static Ref<const TQAutotitleFormatElement> withTQXMLCoder(TQXMLDecoder& coder,
                                                              const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    std::int32_t type_;
    QString text_;
    std::int64_t specifier_;
    Ref<const Dictionary> characterAttributes_;
};

using TQAutotitleFormatElements = std::vector<Ref<const TQAutotitleFormatElement>>;

// What a format may hold in one place (autotitleFormatValidatingForLevel:isPlainText:
// mayHaveParagraphAttributes:mayContainPageNumbers:mayContainLineBreaks:).
struct TQAutotitleFormatRules {
    bool isPlainText = false;
    bool mayHaveParagraphAttributes = true;
    bool mayContainPageNumbers = true;
    bool mayContainLineBreaks = true;
};

class TQAutotitleFormat final : public Object, public TQXMLCoding {
public:
    // Keeps the paragraph attributes of the dictionary (null for none) without the paragraph
    // direction, which each use supplies.
    TQAutotitleFormat(TQAutotitleFormatElements elements, const Dictionary* paragraphAttributes);
    static Ref<const TQAutotitleFormat> autotitleFormatWithElements(TQAutotitleFormatElements elements,
                                                                    const Dictionary* paragraphAttributes) {
        return makeRef<TQAutotitleFormat>(std::move(elements), paragraphAttributes);
    }

    const TQAutotitleFormatElements& formatElements() const { return elements_; }
    // Never null; empty when the format has none.
    const Ref<const Dictionary>& paragraphAttributes() const { return paragraphAttributes_; }
    bool hasParagraphAttributes() const { return !paragraphAttributes_->isEmpty(); }
    // A copy of the paragraph attributes with "direction" set; null when there are none.
    Ref<const Dictionary> paragraphAttributesWithDirection(ObjectRef direction) const;

    // Some element is the title.
    bool containsTitleElement() const;
    // The character attributes of the first title element; null when there is none.
    Ref<const Dictionary> titleElementAttributes() const;

    // The receiver when it keeps the rules at the level, else a new format that does: enclosing
    // level numbers at or above the level (or negative) go to the level above it (at level 0
    // they go), page numbers and line breaks go where not allowed, plain text loses every
    // character attribute and plain text or a place without them the paragraph attributes.
    Ref<const TQAutotitleFormat> autotitleFormatValidatingForLevel(std::int64_t level,
                                                                   const TQAutotitleFormatRules& rules) const;
    // The receiver when it has no tab and no line break, else a format in which each is a free
    // text " " with the element's specifier and character attributes.
    Ref<const TQAutotitleFormat> autotitleFormatByRemovingTabs() const;

    // Deeply equal paragraph attributes, then deeply equal elements.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // Child "elements" with one "element" each, then "paragraph-attributes" when there are any.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Also reads the legacy "paragraph-style" child.
    static Ref<const TQAutotitleFormat> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    TQAutotitleFormatElements elements_;
    Ref<const Dictionary> paragraphAttributes_;
};

}  // namespace kavrit
