#pragma once
// Autotitles: numbered titles placed in the text (chapter and section headings, or items of any
// other flow of the document's autotitle setup). In model text an autotitle is a run of
// TQAutotitleCharacter (U+F6FD) carrying the object under kInlineAutotitleKey, tracked and
// annotated like its neighbours. The object holds its flow spec (level and index), the title the user typed
// (model text ending with the end-of-text character), a target name for cross references, a
// comment, tags and the number of placeholder characters of its run. What it shows (number,
// title, page number, arranged by the flow's format) is the maps' work; the run is as long as what
// is shown, which callers give until the maps predict it.

#include "model/content/TQInlineElement.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQTagSet.h"

#include "model/styles/TQStyle.h"

#include "base/TQValueTypes.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQAutotitleFormat;
class TQMarkerType;

class TQAutotitle final : public TQInlineElement, public TQStyleHolding, public TQXMLCoding {
public:
    static constexpr std::uint64_t defaultModelStringLength = 200;

    // Copies the title (null: the end-of-text character alone); a null comment or tag set becomes
    // the empty one, identification 0 draws a new one and an empty unique identifier becomes a new
    // UUID. A null target name is none.
    TQAutotitle(TQAutotitleFlowSpec streamSpec, const AttributedString* attributedTitle, QString xRefTargetID,
                Ref<const TQMetadataComment> comment, Ref<const TQTagSet> tags, std::uint64_t identification,
                QString uniqueIdentification, std::uint64_t modelStringLength);
    static Ref<const TQAutotitle> autotitleWithFlowSpec(TQAutotitleFlowSpec spec, const AttributedString& title,
                                                        const QString& xRefTargetID = QString(),
                                                        std::uint64_t identification = 0,
                                                        const QString& uniqueIdentification = QString(),
                                                        std::uint64_t modelStringLength = defaultModelStringLength) {
        return makeRef<TQAutotitle>(spec, &title, xRefTargetID, nullptr, nullptr, identification, uniqueIdentification,
                                    modelStringLength);
    }

    // A new title: the string (null: the localized "untitled") with the title attributes, the
    // surrounding text language when there is one, and the end-of-text character.
    static Ref<AttributedString>
    compileAttributedTitleWithOptionalInitialString(const std::optional<QString>& initialString,
                                                    const TQAutotitleFormat* format,
                                                    const Dictionary& surroundingAttributes);
    // The character attributes of a title: those of the format's first title element, the
    // character style associated with the format's paragraph style when that gives none, and the
    // surrounding character attributes when there is still no character style.
    static Ref<Dictionary> titleAttributesWithFormat(const TQAutotitleFormat* format,
                                                     const Dictionary& surroundingAttributes);
    // The break put before a new autotitle by insertion prefix type: 0 none, 1 U+000D, 2 U+F503,
    // 3 U+000C, 4 U+F502, 5 U+F501; none (0) for any other type.
    static char16_t prefixCharacterForPrefixType(std::int32_t prefixType);

    // ---- Changed copies: the fields not named, identification and unique identifier included.
    // Another flow: the title keeps only its variations and takes the title attributes of the new
    // format and surroundings (without their variation).
    Ref<const TQAutotitle> autotitleByReplacingSpec(TQAutotitleFlowSpec spec, const Dictionary& surroundingAttributes,
                                                    const TQAutotitleFormat* format,
                                                    std::uint64_t modelStringLength) const;
    Ref<const TQAutotitle>
    autotitleByReplacingAttributedTitleModelStringLength(const Ref<const AttributedString>& title,
                                                         std::uint64_t modelStringLength) const;
    Ref<const TQAutotitle> autotitleByReplacingXRefTargetID(const QString& xRefTargetID) const;
    Ref<const TQAutotitle> autotitleBySettingStringModelLength(std::uint64_t modelStringLength) const;
    // The title's text compiled anew, the same length.
    Ref<const TQAutotitle> autotitleByConvertingToStyledAutotitle(const Dictionary& surroundingAttributes,
                                                                  const TQAutotitleFormat* format) const;
    // Converted without a format when the title's first character has no character style, else
    // the receiver. Every autotitle read from model text passes through it.
    Ref<const TQAutotitle>
    autotitleByConvertingToStylesAutotitleIfNeeded(const Dictionary& surroundingAttributes) const;

    TQAutotitleFlowSpec streamSpec() const { return streamSpec_; }
    const Ref<const AttributedString>& attributedTitle() const { return attributedTitle_; }
    // A null string when the autotitle has none.
    const QString& xRefTargetID() const { return xRefTargetID_; }
    const Ref<const TQMetadataComment>& comment() const { return comment_; }
    const Ref<const TQTagSet>& tags() const { return tags_; }
    std::uint64_t identification() const { return identification_; }
    const QString& uniqueIdentification() const { return uniqueIdentification_; }
    std::uint64_t modelStringLength() const { return modelStringLength_; }

    // ---- The run
    // modelStringMarker with the surrounding attributes' marker.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    // The run alone.
    Ref<AttributedString> modelStringMarker(const Dictionary& surroundingAttributes, const TQMarkerType* marker) const;
    // The prefix (the break of the type unless the preceding character already is it; 0 for no
    // preceding character), the run and a return when asked, then the surrounding insertion,
    // deletion and annotations over all of it; autotitleRange (may be null) receives the run's range.
    Ref<AttributedString> modelStringWithPrefix(const Dictionary& surroundingAttributes, const TQMarkerType* marker,
                                                std::int32_t prefixType, char16_t precedingCharacter,
                                                bool postfixWithCR, Range* autotitleRange) const;
    static Ref<AttributedString> composePrefixWithType(std::int32_t prefixType, char16_t precedingCharacter,
                                                       const Dictionary& surroundingAttributes);
    // length copies of U+F6FD styled like the title when its attributes have a character style.
    static Ref<AttributedString> composeModelStringWithObject(const TQAutotitle& autotitle, const TQMarkerType* marker,
                                                              const Dictionary& surroundingAttributes,
                                                              const Dictionary& titleAttributes, std::uint64_t length);
    static Ref<AttributedString> composePostfixWithPostfixWithCR(bool postfixWithCR,
                                                                 const Dictionary& surroundingAttributes);

    // Specs, titles (deeply), target names (none equals empty), tags and comments; not the
    // identification, the unique identifier or the length.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;
    // The title's styles.
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;
    // Texts: the title's plain text, the target name, the comment.
    bool evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                            const TQMarkerType* marker) const override;

    // Attributes "level", "index", "unique-id", "comment" and "tags" (pooled references, when not
    // empty), "model-string-length", "target-id" (when there is one); the title as the element's
    // model text (flags 0).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The installed model-text coder's container reader (flags 8), found when an element is read;
    // without a coder the title reads as the end-of-text character alone. A missing or unusable
    // "model-string-length" reads as 200 (logged when unusable); where the reader wants unique
    // objects the autotitle gets a new unique identifier.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The autotitle of an element read: its title (null or empty: the end-of-text character), its
    // attributes (may be null) and the reading context (may be null).
    static Ref<const TQAutotitle> autotitleWithReadTitle(const Ref<const AttributedString>& title,
                                                         const Ref<const Dictionary>& attributes,
                                                         TQKavritObjectBuildingParserContext* context);

private:
    TQAutotitleFlowSpec streamSpec_;
    Ref<const AttributedString> attributedTitle_;
    QString xRefTargetID_;
    Ref<const TQMetadataComment> comment_;
    Ref<const TQTagSet> tags_;
    std::uint64_t identification_;
    QString uniqueIdentification_;
    std::uint64_t modelStringLength_;
};

}  // namespace kavrit
