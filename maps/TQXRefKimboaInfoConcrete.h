#pragma once
// The maps' record of where a cross-reference target or a reference landed and what it shows
// (the string model's TQXRefKimboaInfo): page and note texts, the autotitle's numbers and title,
// an image title, the page and the text location. The cross-reference map makes one for every
// item the pass after layout meets; editors make them from model objects before layout (only the
// rendering info or the image title set) to size references. Immutable, shared between threads;
// making one never fails.

#include "maps/TQAutotitleRenderingInfo.h"

#include "model/strings/TQXRefMap.h"

#include "model/vocabulary/TQTextLocation.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAutotitle;
class TQFloatingElement;
class TQInlineImage;

// A note by its stream and its index in the stream.
struct TQXRefNoteSpec {
    std::uint64_t streamIndex = 0;
    std::uint64_t noteIndex = 0;
};

struct TQXRefKimboaInfoFields {
    // Null strings where none.
    QString noteNumberString{};
    QString pageNumberString{};
    QString autotitleRangeEndString{};
    Ref<const TQAutotitleRenderingInfo> autotitleRenderingInfo{};
    QString imageTitle{};
    std::uint64_t pageIndex = 0;
    bool isOnOddPage = false;
    TQTextLocation textLocation = TQTextLocationMakePlain(0);
    bool inNote = false;
    TQXRefNoteSpec noteSpec{};
};

class TQXRefKimboaInfoConcrete final : public TQXRefKimboaInfo {
public:
    explicit TQXRefKimboaInfoConcrete(TQXRefKimboaInfoFields fields) : fields_(std::move(fields)) {}

    // Before layout: only the rendering info of the autotitle's spec and title, no numbers.
    static Ref<const TQXRefKimboaInfoConcrete> kimboaInfoWithAutotitle(const TQAutotitle& autotitle);
    // Before layout: only the image title (an inline image's, a floating element's graphic
    // object's target's). kimboaInfoWithXRefTarget takes either; null for another object.
    static Ref<const TQXRefKimboaInfoConcrete> kimboaInfoWithInlineImage(const TQInlineImage& image);
    static Ref<const TQXRefKimboaInfoConcrete> kimboaInfoWithFloatingElement(const TQFloatingElement& element);
    static Ref<const TQXRefKimboaInfoConcrete> kimboaInfoWithXRefTarget(const Object& target);
    // The fields of any record: the base record (the null info) reads as every field at its
    // default; null reads the same.
    static const TQXRefKimboaInfoFields& fieldsOf(const TQXRefKimboaInfo* info);

    const TQXRefKimboaInfoFields& fields() const { return fields_; }
    const QString& noteNumberString() const { return fields_.noteNumberString; }
    const QString& pageNumberString() const { return fields_.pageNumberString; }
    const Ref<const TQAutotitleRenderingInfo>& autotitleRenderingInfo() const { return fields_.autotitleRenderingInfo; }
    const QString& imageTitle() const { return fields_.imageTitle; }
    std::uint64_t pageIndex() const { return fields_.pageIndex; }
    bool isOnOddPage() const { return fields_.isOnOddPage; }
    TQTextLocation textLocation() const { return fields_.textLocation; }
    bool inNote() const { return fields_.inNote; }
    TQXRefNoteSpec noteSpec() const { return fields_.noteSpec; }
    // An autotitle's range starts on its own page and ends where the range end string says.
    const QString& autotitleRangeStart() const { return fields_.pageNumberString; }
    const QString& autotitleRangeEnd() const { return fields_.autotitleRangeEndString; }

    // Document order of two landing places: -1, 0 or 1. Null other: 1. A record in a note is
    // later than one outside (whatever their locations); in two notes of different specs the
    // smaller stream index, then the smaller note index, is earlier; otherwise the locations.
    int compareLocationWithKimboaInfo(const TQXRefKimboaInfo* other) const;
    static int compareLocationOfFields(const TQXRefKimboaInfoFields& a, const TQXRefKimboaInfoFields& b);

    // Strings and the rendering info each both null or equal, the same page index, odd flag and
    // note (spec compared when both are in notes), the text locations when asked. The base record
    // (the null info) counts as one with every field at its default.
    bool isEqualToKimboaInfo(const TQXRefKimboaInfo* other, bool compareTextLocation) const override;
    // Another record compared without the text location.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<class> Page: p, Note: n, Autotitle range end: e, Autotitle Rendering Info: i, Image
    // Title: t", "-" for each value not set.
    QString description() const override;
    QString className() const override { return QStringLiteral("TQXRefKimboaInfoConcrete"); }

private:
    TQXRefKimboaInfoFields fields_;
};

}  // namespace kavrit
