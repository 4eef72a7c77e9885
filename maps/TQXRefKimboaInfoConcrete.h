#pragma once
// The maps' record of where a cross-reference target landed and what it shows (the string
// model's TQXRefKimboaInfo): page and note texts, the autotitle's numbers and title, an image
// title, the page and the text location. So far the maps make it for autotitles before layout
// (kimboaInfoWithAutotitle, the string model's record of an autotitle target); the pass after
// layout fills the page fields. Immutable, shared between threads; making one never fails.

#include "maps/TQAutotitleRenderingInfo.h"

#include "model/strings/TQXRefMap.h"

#include "model/vocabulary/TQTextLocation.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAutotitle;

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

    const TQXRefKimboaInfoFields& fields() const { return fields_; }
    const Ref<const TQAutotitleRenderingInfo>& autotitleRenderingInfo() const { return fields_.autotitleRenderingInfo; }

    // Strings and the rendering info each both null or equal, the same page index, odd flag and
    // note (spec compared when both are in notes), the text locations when asked. The base record
    // (the null info) counts as one with every field at its default.
    bool isEqualToKimboaInfo(const TQXRefKimboaInfo* other, bool compareTextLocation) const override;

private:
    TQXRefKimboaInfoFields fields_;
};

}  // namespace kavrit
