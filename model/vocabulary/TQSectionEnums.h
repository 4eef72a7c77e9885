#pragma once
// Enumerations of sections, line numbering and pages: column order, where a section starts, the
// five line-numbering settings, the kind of a legacy page style, the page a page range starts on
// and the placement of a page background image (with the name of its menu image).

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQColumnOrder final : public TQEnumKind<TQColumnOrder> {
    TQENUM_CLASS(TQColumnOrder)
public:
    static const TQColumnOrder* columnOrderWithValue(std::int32_t value) { return lookup(value); }
    static const TQColumnOrder* leftToRight() { return lookup(0); }
    static const TQColumnOrder* rightToLeft() { return lookup(1); }
    QString stringDescription() const override;
};

class TQSectionStartOn final : public TQEnumKind<TQSectionStartOn> {
    TQENUM_CLASS(TQSectionStartOn)
public:
    static const TQSectionStartOn* sectionStartOnWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

class TQLineNumberingRestartMode final : public TQEnumKind<TQLineNumberingRestartMode> {
    TQENUM_CLASS(TQLineNumberingRestartMode)
public:
    static const TQLineNumberingRestartMode* lineNumberingRestartModeWithValue(std::int32_t value) {
        return lookup(value);
    }
    QString stringDescription() const override;
};

// What is counted.
class TQLineNumberingWhat final : public TQEnumKind<TQLineNumberingWhat> {
    TQENUM_CLASS(TQLineNumberingWhat)
public:
    static const TQLineNumberingWhat* lineNumberingWhatWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

// Where the numbers stand relative to the column.
class TQLineNumberingPosition final : public TQEnumKind<TQLineNumberingPosition> {
    TQENUM_CLASS(TQLineNumberingPosition)
public:
    static const TQLineNumberingPosition* lineNumberingPositionWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

class TQLineNumberingAlignment final : public TQEnumKind<TQLineNumberingAlignment> {
    TQENUM_CLASS(TQLineNumberingAlignment)
public:
    static const TQLineNumberingAlignment* lineNumberingAlignmentWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

// Ten independent line counters, values 0-9, written "1" to "10".
class TQLineNumberingChannel final : public TQEnumKind<TQLineNumberingChannel> {
    TQENUM_CLASS(TQLineNumberingChannel)
public:
    static const TQLineNumberingChannel* lineNumberingChannelWithValue(std::int32_t value) { return lookup(value); }
    // "Channel 1" to "Channel 10".
    QString stringDescription() const override;
};

// Kind of a legacy page style.
class TQPageStyleType final : public TQEnumKind<TQPageStyleType> {
    TQENUM_CLASS(TQPageStyleType)
public:
    static const TQPageStyleType* pageStyleTypeWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

class TQPageRangeStartOn final : public TQEnumKind<TQPageRangeStartOn> {
    TQENUM_CLASS(TQPageRangeStartOn)
public:
    // Spelled "Width" where the other classes have "With".
    static const TQPageRangeStartOn* pageRangeStartOnWidthValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

class TQBackgroundImagePositioning final : public TQEnumKind<TQBackgroundImagePositioning> {
    TQENUM_CLASS(TQBackgroundImagePositioning)
public:
    static const TQBackgroundImagePositioning* backgroundImagePositioningWithValue(std::int32_t value) {
        return lookup(value);
    }
    QString stringDescription() const override;
    // The menu image ("pbip_...").
    QString imageDescription() const override;
};

}  // namespace kavrit
