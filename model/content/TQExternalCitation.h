#pragma once
// Citations of records kept by an outside reference manager. A citation stands in text as a run of
// TQCitationCharacter (U+F6FE) under kInlineExternalCitationKey, one character per character it
// shows plus one for the end mark, tracked and annotated like its neighbours. It keeps two texts:
// the temporary citation the user types (groups separated by ";", one group per cited record) and
// the final citation the reference manager formats; which one shows is renderAsFinal. The XML
// record names the cited records ("rec-number" of each record under document, first element,
// first element); a citation is verified when it has one record per group.
//
// Immutable: edits make changed copies that keep the runtime identification. The rendered string
// is made with the citation and the record ids once, under a lock, on first use, so copies of a
// text may be read on other threads.

#include "model/content/TQInlineElement.h"

#include "model/styles/TQStyle.h"

#include "base/TQValueTypes.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLGenericXMLExtractor.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

// The package folder of citation records, stored as "xml" files.
inline const QString TQXMLCitationsFolder = QStringLiteral("Bibliographic References");
// How deep and how long a citation record may be.
inline constexpr TQXMLGenericXMLLimits kTQCitationRecordLimits{.maximumDepth = 64, .maximumLength = 16u << 20};

class TQExternalCitation final : public TQInlineElement, public TQStyleHolding, public TQXMLCoding {
public:
    struct Flags {
        bool renderAsFinal = false;
        // The final citation is empty: the citation leaves the final text ("exclude-from-final").
        bool selfRemove = false;
        // The final citation is not enclosed in brackets.
        bool dontEnclose = false;
        // The final citation is never set as superscript.
        bool suppressSuperscript = false;
    };

    // Shares the texts given (null ones are empty); identification 0 draws a new one.
    TQExternalCitation(Ref<const AttributedString> tempCitation, Ref<const AttributedString> finalCitation,
                       QString xmlRecord, Flags flags, std::uint64_t identification);
    // Empty texts, no record, no flags, a new identification.
    TQExternalCitation();
    static Ref<const TQExternalCitation> citationWithTempCitation(const AttributedString& tempCitation,
                                                                  const QString& xmlRecord = QString()) {
        return makeRef<TQExternalCitation>(makeRef<AttributedString>(tempCitation), nullptr, xmlRecord, Flags{}, 0);
    }

    const Ref<const AttributedString>& tempCitation() const { return tempCitation_; }
    const Ref<const AttributedString>& finalCitation() const { return finalCitation_; }
    const QString& xmlRecord() const { return xmlRecord_; }
    const Flags& flags() const { return flags_; }
    bool renderAsFinal() const { return flags_.renderAsFinal; }
    bool selfRemove() const { return flags_.selfRemove; }
    bool dontEnclose() const { return flags_.dontEnclose; }
    bool suppressSuperscript() const { return flags_.suppressSuperscript; }
    std::uint64_t identification() const { return identification_; }

    // The shown text (final or temporary) and its end mark: U+F41B after a text, U+F41A alone for
    // an empty one.
    Ref<const AttributedString> renderedString() const { return renderedString_; }
    // The ";"-separated groups of the temporary text; an empty text has one.
    std::uint64_t groupCount() const;
    // The ids of the record's records joined by ";"; "" without a record or when it cannot be read.
    QString recordIDs() const;
    // The "rec-number" texts of the records of an XML record, in order, joined by ";"; "" for an
    // empty record and for one that does not parse (logged). Records are read by the program's own
    // parser (no document type, no entities beyond the predefined ones) within kTQCitationRecordLimits.
    static QString extractRecordIDsFromXMLRecord(const QString& xmlRecord);
    // A record, and one record per group of the temporary text.
    bool isVerified() const;

    // ---- Changed copies (identification and the fields not named kept)
    Ref<const TQExternalCitation>
    citationBySettingTempCitationFinalCitation(Ref<const AttributedString> tempCitation,
                                               Ref<const AttributedString> finalCitation) const;
    Ref<const TQExternalCitation> citationBySettingRenderAsFinal(bool renderAsFinal) const;
    // The final text emptied, the temporary one shown.
    Ref<const TQExternalCitation> citationByRevertingToTemp() const;
    Ref<const TQExternalCitation>
    citationBySettingNewTempCitationXmlRecordRenderAsFinal(Ref<const AttributedString> tempCitation,
                                                           const QString& xmlRecord, bool renderAsFinal) const;
    Ref<const TQExternalCitation> citationBySettingNewFinalCitationRenderAsFinal(const AttributedString& finalCitation,
                                                                                 bool renderAsFinal) const;
    Ref<const TQExternalCitation> citationBySettingNewXMLRecord(const QString& xmlRecord) const;
    // The shown text replaced by the rendered string less its last character (its end mark). A new
    // temporary text keeps the record only when its characters are those of the old one.
    Ref<const TQExternalCitation>
    citationBySettingNewRenderedString(const Ref<const AttributedString>& renderedString) const;
    // The other citation's groups inserted before group index (after the last for groupCount), its
    // records merged into the record when both are verified (else no record), no final text, the
    // temporary text shown. An index beyond groupCount answers the receiver (logged).
    Ref<const TQExternalCitation> citationByInsertingCitationAtIndex(const TQExternalCitation& citation,
                                                                     std::uint64_t index) const;

    // ---- Drop positions (offsets in the temporary text)
    // The group whose start is nearest the offset (the earlier on a tie), or groupCount when the
    // end of the text is nearer than every start.
    std::uint64_t closestComponentIndexForOffset(std::uint64_t offset) const;
    // 0 for index 0, the text's length for groupCount and beyond, else the start of the group.
    std::uint64_t characterOffsetForComponantIndex(std::uint64_t index) const;
    // The edge at the closest group boundary: leading, trailing at the end of the text.
    TQCharacterEdge quantizeDropLocationCharacterEdge(TQCharacterEdge edge) const;

    // ---- Inline contract
    // renderedString's length of U+F6FE: character attributes those of the shown text's first
    // character (the surrounding ones for an empty text), the surrounding tracked changes,
    // annotations and marker.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    // The citation placed in a run of these attributes: when the temporary text's first
    // character has no character style, a copy whose temporary text is its plain characters with
    // the run's character attributes (what texts of older files need); else the receiver.
    Ref<const TQExternalCitation> adaptToSurroundingAttributesIfNeeded(const Dictionary& attributes) const;
    // The styles of both texts.
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;
    // Flags, texts (deeply) and records; not the identification.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // Attributes "render-as-final", "exclude-from-final", "dont-enclose-final",
    // "suppress-superscript"; children "temp-citation" and "final-citation" (model text, flags 0)
    // and, for a record, "reference-record" naming its file in TQXMLCitationsFolder.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Flags true for "yes" in any case. Without "temp-citation" the element's text, without that
    // "???". A record file outside TQXMLCitationsFolder is no record. A new identification.
    static Ref<const TQExternalCitation> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Legacy archives: the old text (a string; "???" when empty) as the temporary text, then the
    // flags of the class version: selfRemove from 1, dontEnclose from 2, suppressSuperscript from 3.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    Ref<const TQExternalCitation> copyWith(Ref<const AttributedString> tempCitation,
                                           Ref<const AttributedString> finalCitation, QString xmlRecord,
                                           Flags flags) const;
    // Starts of the groups in the temporary text, the first 0.
    std::vector<std::uint64_t> groupStarts() const;

    Ref<const AttributedString> tempCitation_;
    Ref<const AttributedString> finalCitation_;
    QString xmlRecord_;
    Flags flags_;
    std::uint64_t identification_;
    Ref<const AttributedString> renderedString_;
    mutable std::mutex recordIDsLock_;
    mutable std::optional<QString> recordIDs_;
};

}  // namespace kavrit
