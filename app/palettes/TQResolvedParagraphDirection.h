#pragma once
// The direction that the paragraph palette and the toolbar's paragraph buttons show and act on:
// the resolved one (the paragraph's own direction, else its style's), so a paragraph that is right
// to left by its style shows and toggles as right to left. Alignment values are start, center,
// end and justify; the buttons are left, center, right and justify, so start and end swap in a
// right-to-left paragraph. Main thread only.
#include "app/services/TQParagraphAttributesUIClient.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <cstdint>

namespace kavrit {

// The buttons' order in every paragraph control set.
enum class TQAlignmentButton : std::int32_t { Left = 0, Center = 1, Right = 2, Justify = 3 };

// 1 when right to left; 0 without attributes or without a direction.
inline std::int32_t resolvedParagraphDirection(const Dictionary* attributes) {
    if (!attributes) return 0;
    const ObjectRef value = resolveParagraphAttribute(*attributes, xml_direction);
    const auto* direction = objectCast<const TQParagraphDirection>(value.get());
    return direction && direction->isRTL() ? 1 : 0;
}

inline std::int32_t resolvedParagraphDirection(TQParagraphAttributesUIClient& client) {
    return resolvedParagraphDirection(client.paragraphAttributes().get());
}

// The direction a press of the direction button sends.
inline const TQParagraphDirection* toggledParagraphDirection(std::int32_t direction) {
    return TQParagraphDirection::paragraphDirectionWithIsRTL(direction != 1);
}

// Start and end swap in a right-to-left paragraph; the mapping is its own inverse.
inline std::int32_t mirroredAlignmentValue(std::int32_t value, std::int32_t direction) {
    if (direction != 1) return value;
    return value == 0 ? 2 : value == 2 ? 0 : value;
}

// The button that shows an alignment value; none for a value outside 0…3.
inline std::optional<TQAlignmentButton> alignmentButtonForValue(std::int32_t alignment, std::int32_t direction) {
    if (alignment < 0 || alignment > 3) return std::nullopt;
    return static_cast<TQAlignmentButton>(mirroredAlignmentValue(alignment, direction));
}

// The alignment a press of the button sends.
inline const TQParagraphAlignment* alignmentForButton(TQAlignmentButton button, std::int32_t direction) {
    return TQParagraphAlignment::alignmentWithValue(
        mirroredAlignmentValue(static_cast<std::int32_t>(button), direction));
}

}  // namespace kavrit
