#pragma once
// A caret or a range inside one text of a document: the document part, a text-location range in
// that part's text and the side of the character a caret stands on. Made by the class makers and
// changed copies; only length-change notices change a range in place, so that a stored range
// follows edits. The lookups resolve a range against the document's main text (the model text
// with its page-range attributes).

#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQDocumentPart.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include "base/TQValueTypes.h"

#include <cstdint>
#include <span>

namespace kavrit {

class TQDocumentTextRange;
class TQFloatingElement;

// Told when an edit changes the length of an element: the part and location range whose text
// changed, and the new length minus the old.
class TQElementLengthChangeNotificationClient {
public:
    virtual ~TQElementLengthChangeNotificationClient() = default;
    virtual void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed,
                                                              std::int64_t delta) = 0;
};

// Tells every client, in order; nothing for an empty list.
void TQElementLengthChangedForClients(std::span<TQElementLengthChangeNotificationClient* const> clients,
                                      const TQDocumentTextRange& changed, std::int64_t delta);

class TQDocumentTextRange final : public Object, public TQElementLengthChangeNotificationClient {
public:
    TQDocumentTextRange(Ref<const TQDocumentPart> part, TQTextLocationRange range, bool leadingEdge = true);

    static Ref<TQDocumentTextRange> documentTextRangeWithDocumentPartRange(Ref<const TQDocumentPart> part,
                                                                           TQTextLocationRange range,
                                                                           bool leadingEdge = true);
    // A plain location at the range's location.
    static Ref<TQDocumentTextRange> documentTextRangeWithDocumentPartFineRange(Ref<const TQDocumentPart> part,
                                                                               Range fineRange);
    static Ref<TQDocumentTextRange> documentTextRangeWithDocumentPartLocation(Ref<const TQDocumentPart> part,
                                                                              TQTextLocation location);
    static Ref<TQDocumentTextRange> documentTextRangeWithDocumentPartTextLocationEdge(Ref<const TQDocumentPart> part,
                                                                                      TQTextLocationEdge edge);
    static Ref<TQDocumentTextRange> documentTextRangeWithDocumentPartCharacterEdge(Ref<const TQDocumentPart> part,
                                                                                   TQCharacterEdge edge);
    // Plain location 0.
    static Ref<TQDocumentTextRange> documentTextRangeWithDocumentPart(Ref<const TQDocumentPart> part);
    // In the main column.
    static Ref<TQDocumentTextRange> zeroRange();
    static Ref<TQDocumentTextRange> plainRange(Range range);
    static Ref<TQDocumentTextRange> plainLocation(std::uint64_t offset);

    const Ref<const TQDocumentPart>& documentPart() const { return part_; }
    TQTextLocationRange range() const { return range_; }
    TQTextLocation location() const { return range_.location; }
    std::uint64_t length() const { return range_.length; }
    bool leadingEdge() const { return leadingEdge_; }
    std::uint64_t rootOffset() const { return range_.location.rootOffset; }
    TQInlineLocationType inlineType() const { return range_.location.inlineLocationType; }
    std::uint64_t annotationID() const { return range_.location.annotationID; }
    bool inTableCell() const { return range_.location.inTableCell; }
    // {raw fine offset, leading edge}.
    TQCharacterEdge characterEdge() const;
    // real: one less on a trailing edge above 0 (the character the caret belongs to); else raw.
    std::uint64_t fineOffset(bool real = true) const;
    Range fineRange() const;
    // Raise for a location of the wrong kind: tableOffset outside cells and table inlines,
    // cellIndex ("TQDocumentTextRange:cellIndex - location not a table location %@"),
    // inlineOffset outside inlines.
    std::uint64_t tableOffset() const;
    std::uint64_t cellIndex() const;
    std::uint64_t inlineOffset() const;
    // Addresses text a text editor can work in.
    bool isTextLocation() const;

    // The edge takes no part.
    bool isEqualToDocumentTextRange(const TQDocumentTextRange* other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool intersectsWithDocumentTextRange(const TQDocumentTextRange& other) const;
    bool fitsWithDocumentTextRange(const TQDocumentTextRange& other) const;
    // Whether that caret or range lies inside this range; a note range counts at its note's
    // character (its part's hint), a header, footer or floating-element range at its page range
    // start.
    bool containsLocation(const TQDocumentTextRange& other) const;
    QString description() const override;
    QString className() const override { return QStringLiteral("TQDocumentTextRange"); }
    Ref<TQDocumentTextRange> copy() const;

    // Changed copies, in the same part unless named; a leading edge unless an edge is given.
    // Those marked "or this" answer the receiver itself when nothing changes.
    Ref<const TQDocumentTextRange> startLocation() const;
    Ref<const TQDocumentTextRange> endLocation() const;
    Ref<const TQDocumentTextRange> documentTextRangeBySettingRange(TQTextLocationRange range) const;
    Ref<const TQDocumentTextRange> documentTextRangeBySettingFineRange(Range range) const;
    Ref<const TQDocumentTextRange> locationBySettingFineRange(Range range) const {
        return documentTextRangeBySettingFineRange(range);
    }
    Ref<const TQDocumentTextRange> locationBySettingCharacterEdge(TQCharacterEdge edge) const;
    Ref<const TQDocumentTextRange> locationBySettingFineOffset(std::uint64_t offset) const;
    Ref<const TQDocumentTextRange> locationByIgnoringEdge() const;
    Ref<const TQDocumentTextRange> locationBySettingTextLocationEdge(TQTextLocationEdge edge) const;
    Ref<const TQDocumentTextRange> locationBySettingRangeLength(std::uint64_t length) const;
    Ref<const TQDocumentTextRange> locationBySettingDocumentPart(Ref<const TQDocumentPart> part) const;
    Ref<const TQDocumentTextRange> locationByMakingPlain() const;
    Ref<const TQDocumentTextRange> locationByMakingInline(TQInlineLocationType type) const;
    Ref<const TQDocumentTextRange> locationByMakingAnnotationWithID(std::uint64_t annotationID) const;
    Ref<const TQDocumentTextRange> locationBySettingInlineOffset(std::uint64_t offset) const;
    Ref<const TQDocumentTextRange> locationByMakingTableCellWithIndex(std::uint64_t cellIndex) const;
    Ref<const TQDocumentTextRange> locationBySteppingOutOfInline() const;     // or this
    Ref<const TQDocumentTextRange> locationBySteppingOutOfTableCell() const;  // or this
    Ref<const TQDocumentTextRange> locationBySteppingOutOfTable() const;      // or this
    Ref<const TQDocumentTextRange> locationByConvertingTableCellToTableInline() const;
    Ref<const TQDocumentTextRange> locationBySettingTableOffset(std::uint64_t offset) const;  // or this
    Ref<const TQDocumentTextRange> locationBySettingTableCellIndex(std::uint64_t cellIndex) const;

    // Following edits, in place.
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override;
    void applyChangeInLocationRange(TQTextLocationRange changed, const TQDocumentPart& part, std::int64_t delta);
    const TQDocumentTextRange& getLengthChangeReferencePointRange() const { return *this; }
    // The part and location range of the given range; the edge stays.
    void setLengthChangeReferencePointRange(const TQDocumentTextRange& range);
    void setDocumentPart(Ref<const TQDocumentPart> part);

private:
    Ref<const TQDocumentTextRange> self() const { return Ref<const TQDocumentTextRange>(this); }
    Ref<const TQDocumentTextRange> withLocation(TQTextLocation location, std::uint64_t length = 0) const;
    Ref<const TQDocumentTextRange> withFineOffset(std::uint64_t offset, std::uint64_t length = 0) const;

    Ref<const TQDocumentPart> part_;
    TQTextLocationRange range_;
    bool leadingEdge_;
};

// Lookups in the document whose main text is mainText. Nothing (null, an empty range) when the
// part has no string or the element is missing. Header and footer texts come from the installed
// layout services.
Ref<const AttributedString> attributedStringAtDocumentTextRange(const Ref<const AttributedString>& mainText,
                                                                const TQDocumentTextRange& range);
Ref<AttributedString> attributedSubstringFromDocumentTextRange(const Ref<const AttributedString>& mainText,
                                                               const TQDocumentTextRange& range);
Ref<const Dictionary> attributesAtDocumentTextRange(const Ref<const AttributedString>& mainText,
                                                    const TQDocumentTextRange& range);
Ref<const TQFloatingElement> floatingElementAtDocumentTextRange(const AttributedString& mainText,
                                                                const TQDocumentTextRange& range);
// The inline object, annotation or floating text box's graphic object the location lies inside.
ObjectRef inlineAtDocumentTextRange(const Ref<const AttributedString>& mainText, const TQDocumentTextRange& range);
// The range over the whole inline element, table or annotation that holds the location, at the
// level where that element sits; an empty range at the caret when it is on no such element, an
// empty range at kNotFound for an annotation that is not there.
Ref<const TQDocumentTextRange> rangeOfInlineAtLocation(const Ref<const AttributedString>& mainText,
                                                       const TQDocumentTextRange& range);

// Where the note's character lies in s: the hint when it still names the note, else the first
// note character of the note (identity) in s, else in the cells of its tables (cells of cells are
// not searched); the not-found location, logged, when there is none.
TQTextLocation findNoteTextLocationLocationHint(const AttributedString& s, const TQNote& note, TQTextLocation hint);
// The same for the part's note from the part's hint, stored back as its hint.
TQTextLocation findNoteTextLocationWithDocumentPart(const AttributedString& s, const TQDocumentPart& part);

}  // namespace kavrit
