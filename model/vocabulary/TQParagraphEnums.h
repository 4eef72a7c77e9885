#pragma once
// Enumerations of paragraphs and tab stops: direction, alignment, keeping lines together, the
// seven kinds of tab stop and the tab leader. The images and cursors of tab kinds are named here
// (application images looked up by name); the interface makes the pictures and cursors from them.

#include "model/vocabulary/TQEnum.h"

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQParagraphDirection final : public TQEnumKind<TQParagraphDirection> {
    TQENUM_CLASS(TQParagraphDirection)
public:
    static const TQParagraphDirection* paragraphDirectionWithValue(std::int32_t value) { return lookup(value); }
    static const TQParagraphDirection* leftToRight() { return lookup(0); }
    static const TQParagraphDirection* rightToLeft() { return lookup(1); }
    static const TQParagraphDirection* paragraphDirectionWithIsRTL(bool isRTL) {
        return isRTL ? rightToLeft() : leftToRight();
    }
    // Right to left for the Hebrew, Arabic and Farsi encodings, else left to right.
    static const TQParagraphDirection* paragraphDirectionWithEncodingValue(std::int32_t encoding);
    bool isRTL() const { return value() == 1; }
    QString stringDescription() const override;
};

// Start and end follow the paragraph direction.
class TQParagraphAlignment final : public TQEnumKind<TQParagraphAlignment> {
    TQENUM_CLASS(TQParagraphAlignment)
public:
    static const TQParagraphAlignment* alignmentWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

class TQKeepLinesType final : public TQEnumKind<TQKeepLinesType> {
    TQENUM_CLASS(TQKeepLinesType)
public:
    static const TQKeepLinesType* keepLinesTypeWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

// Values 0 and 1 are the two halves of a combination tab (one stop that is both the margin and the
// indent position); they share their texts and images.
class TQTabType final : public TQEnumKind<TQTabType> {
    TQENUM_CLASS(TQTabType)
public:
    static const TQTabType* tabTypeWithValue(std::int32_t value) { return lookup(value); }
    static const TQTabType* marginTab() { return lookup(0); }
    static const TQTabType* indentTab() { return lookup(1); }
    static const TQTabType* regularTab() { return lookup(2); }
    static const TQTabType* strongTab() { return lookup(3); }
    static const TQTabType* oppositeTab() { return lookup(4); }
    static const TQTabType* centerTab() { return lookup(5); }
    static const TQTabType* decimalTab() { return lookup(6); }

    // Every kind but the two halves of a combination tab.
    bool isSingularTab() const { return value() > 1; }
    QString stringDescription() const override;
    // The icon image ("tab_icon_...").
    QString imageDescription() const override;
    // The cursor image ("tab_cursor_...").
    QString cursorImage() const;
    // The cursor's hot spot in a cursor image of that width: half the width, 14 from the top.
    static Point cursorImageHotSpot(double cursorImageWidth) { return {cursorImageWidth / 2, 14}; }
};

// The characters that fill the space before a tab stop; no interface texts.
class TQTabLeaderType final : public TQEnumKind<TQTabLeaderType> {
    TQENUM_CLASS(TQTabLeaderType)
public:
    static const TQTabLeaderType* tabLeaderTypeWithValue(std::int32_t value) { return lookup(value); }
};

}  // namespace kavrit
