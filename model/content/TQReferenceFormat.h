#pragma once
// Reference formats: what a cross reference shows of its target, as a sequence of elements (free
// text, the target's page number worded by where the target lies, the note symbol, the target
// autotitle in its cross-reference format, its title or numbers, an image title). Formats are
// immutable, named, shared between references and pooled in the archive ("reference-format",
// references "rf-<n>"). Rendering a reference through its format is the maps' work.

#include "model/vocabulary/TQFormatElement.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

// What an element shows; archived by its XML value.
enum class TQReferenceFormatElementType : std::int32_t {
    FreeText = 0,                 // "free-text"
    PageNumber = 1,               // "page-number"
    NoteSymbol = 2,               // "note-symbol"
    AutotitleFormat = 3,          // "autotitle-format"
    AutotitleTitle = 4,           // "autotitle-title"
    AutotitleCurrentNumber = 5,   // "autotitle-current-number"
    AutotitlePreviousNumber = 6,  // "autotitle-previous-number"
    AutotitleRangeStart = 7,      // "autotitle-range-start"
    AutotitleRangeEnd = 8,        // "autotitle-range-end"
    ImageTitle = 9,               // "image-title"
};

// Keys of an element's contents: its texts by where the target lies, and the enclosing level an
// autotitle previous-number element shows (a number). In page-number texts "#" marks the number.
inline const QString kTQReferenceFormatDefaultKey = QStringLiteral("default");
inline const QString kTQReferenceFormatAboveKey = QStringLiteral("above");
inline const QString kTQReferenceFormatBelowKey = QStringLiteral("below");
inline const QString kTQReferenceFormatAboveSamePageKey = QStringLiteral("above-same-page");
inline const QString kTQReferenceFormatBelowSamePageKey = QStringLiteral("below-same-page");
inline const QString kTQReferenceFormatPreviousPageKey = QStringLiteral("previous-page");
inline const QString kTQReferenceFormatNextPageKey = QStringLiteral("next-page");
inline const QString kTQReferenceFormatOppositePageKey = QStringLiteral("opposite-page");
inline const QString kTQReferenceFormatPreviousLevelIndexKey = QStringLiteral("previous-level-index");

class TQReferenceFormatElement final : public TQFormatElement, public TQXMLCoding {
public:
    // Keeps only the character attributes of characterAttributes (null for none); a null or empty
    // contents dictionary means no contents.
    TQReferenceFormatElement(std::int32_t type, Ref<const Dictionary> contents, const Dictionary* characterAttributes);
    TQReferenceFormatElement(TQReferenceFormatElementType type, Ref<const Dictionary> contents,
                             const Dictionary* characterAttributes)
        : TQReferenceFormatElement(static_cast<std::int32_t>(type), std::move(contents), characterAttributes) {}

    // The factories: no character attributes.
    static Ref<const TQReferenceFormatElement> freeTextElementWithText(const QString& text);
    // Contents {"default": "#"}.
    static Ref<const TQReferenceFormatElement> pageNumberElement();
    static Ref<const TQReferenceFormatElement> noteSymbolElement();
    static Ref<const TQReferenceFormatElement> autotitleFormatElement();
    static Ref<const TQReferenceFormatElement> autotitleTitleElement();
    static Ref<const TQReferenceFormatElement> autotitleCurrentNumberElement();
    static Ref<const TQReferenceFormatElement> autotitlePreviousNumberElement();
    static Ref<const TQReferenceFormatElement> autotitleRangeStartElement();
    static Ref<const TQReferenceFormatElement> autotitleRangeEndElement();
    static Ref<const TQReferenceFormatElement> imageTitleElement();

    std::int32_t type() const { return type_; }
    // Null when the element has none.
    const Ref<const Dictionary>& contents() const { return contents_; }
    // Never null; empty when the element has none.
    const Ref<const Dictionary>& characterAttributes() const { return characterAttributes_; }

    // A page-number element with more than one text: what it shows depends on where the target
    // lies relative to the reference.
    bool isRelaive() const;
    Ref<const TQReferenceFormatElement>
    referenceFormatElementByChangingCharacterAttributes(const Dictionary* characterAttributes) const;
    Ref<const TQReferenceFormatElement> referenceFormatElementByChangingContents(Ref<const Dictionary> contents) const;

    // The element has character attributes.
    bool isStyled() const { return !characterAttributes_->isEmpty(); }
    // One space carrying the character attributes; null for an element without them.
    Ref<const AttributedString> styledComponant() const;
    // A copy with the character attributes of the string's first character (none for an empty
    // string).
    Ref<const TQReferenceFormatElement> elementWithStyledComponant(const AttributedString& component) const;

    // The XML value of a type; a type outside 0-9 logs and gives the empty text.
    static QString referenceFormatElementTypeToString(std::int32_t type);
    // The type of an XML value; any other text logs and gives free text.
    static std::int32_t stringToReferenceFormatElementType(const QString& string);

    // The "default" text of free text, the localized name of the other types, the empty text for a
    // type outside 0-9.
    QString menuTitle() const override;
    QString description() const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // Children "type", "contents" (when there are any) and "character-attributes" (when there are
    // any, under the character attributes' XML names).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQReferenceFormatElement> withTQXMLCoder(TQXMLDecoder& coder,
                                                              const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    std::int32_t type_;
    Ref<const Dictionary> contents_;
    Ref<const Dictionary> characterAttributes_;
};

using TQReferenceFormatElements = std::vector<Ref<const TQReferenceFormatElement>>;

class TQReferenceFormat final : public Object, public TQXMLPooledObjectCoding {
public:
    TQReferenceFormat(TQReferenceFormatElements elements, std::optional<QString> formatName);
    static Ref<const TQReferenceFormat> referenceFormatWithElements(TQReferenceFormatElements elements,
                                                                    std::optional<QString> formatName) {
        return makeRef<TQReferenceFormat>(std::move(elements), std::move(formatName));
    }

    const TQReferenceFormatElements& elements() const { return elements_; }
    const std::optional<QString>& formatName() const { return formatName_; }
    // Some element is relative (worked out once, when the format is made).
    bool hasRelativeElements() const { return isRelative_; }

    // The receiver when the names are equal, else a format of the same elements with the name.
    Ref<const TQReferenceFormat> referenceFormatBySettingName(const std::optional<QString>& name) const;
    // The styled components of the styled elements, in order; empty when none is styled.
    std::vector<Ref<const AttributedString>> styledComponants() const;
    // The n-th styled element takes the n-th component (while there are components left).
    Ref<const TQReferenceFormat>
    formatWithNewStyledComponants(const std::vector<Ref<const AttributedString>>& components) const;

    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // ---- Pooled coding
    static QString pooledObjectTag() { return QStringLiteral("reference-format"); }
    static QString pooledObjectPrefix() { return QStringLiteral("rf"); }
    // Made once and shared by every read.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // Attribute "name" when the format has one; child "elements" with one "element" each.
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The format's pooled reference as the element's text.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQReferenceFormat> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    TQReferenceFormatElements elements_;
    std::optional<QString> formatName_;
    bool isRelative_;
};

}  // namespace kavrit
