/*
 * Holds the value tables of the section, line-numbering and page enumerations and ties each to its
 * class. A row gives the value, the XML word and the English interface text. Each table is used
 * twice, by the macro that defines the instances and, except for the channels, by
 * stringDescription, which looks the text up for localization. Background positions have a second
 * table, indexed by value, for their menu images.
 */
#include "model/vocabulary/TQSectionEnums.h"

#include <array>

namespace kavrit {

namespace {

// leftToRight() and rightToLeft() look up 0 and 1 as plain numbers, so renumbering these rows
// would silently swap or break them.
constexpr TQEnumRow kColumnOrder[] = {
    {0, "ltr", "Left to right"},
    {1, "rtl", "Right to left"},
};

constexpr TQEnumRow kSectionStartOn[] = {
    {0, "same-page", "Same page"},
    {1, "next-page", "Next page"},
    {2, "next-even-page", "Next even page"},
    {3, "next-odd-page", "Next odd page"},
};

constexpr TQEnumRow kLineNumberingRestartMode[] = {
    {0, "restart-with-page", "Restart with page"},
    {1, "restart-with-section", "Restart with section"},
    {2, "continuous", "Continuous"},
};

constexpr TQEnumRow kLineNumberingWhat[] = {
    {0, "lines", "Lines"},
    {1, "paragraphs", "Paragraphs"},
};

constexpr TQEnumRow kLineNumberingPosition[] = {
    {0, "before", "Before"},
    {1, "after", "After"},
    {2, "before-and-after", "Before & After"},
    {3, "alternate-before-and-after", "Alternate before & after"},
    {4, "before-after-last-column", "Before, after with last column"},
};

// The XML word is "center" here but "centre" among the background positions, and the interface
// text is "Centre" in both. The words belong to the XML, so the spellings cannot be evened out
// like ordinary wording.
constexpr TQEnumRow kLineNumberingAlignment[] = {
    {0, "natural", "Natural"},
    {1, "center", "Centre"},
    {2, "next-to-text", "Next to text"},
};

// The word is one more than the value: 0 is written "1" and 9 is written "10". The texts are null
// because stringDescription builds them from the value.
constexpr TQEnumRow kLineNumberingChannel[] = {
    {0, "1", nullptr}, {1, "2", nullptr}, {2, "3", nullptr}, {3, "4", nullptr}, {4, "5", nullptr},
    {5, "6", nullptr}, {6, "7", nullptr}, {7, "8", nullptr}, {8, "9", nullptr}, {9, "10", nullptr},
};

constexpr TQEnumRow kPageStyleType[] = {
    {0, "any-page", "All pages"},
    {1, "even-odd", "Even/Odd"},
};

constexpr TQEnumRow kPageRangeStartOn[] = {
    {0, "any-page", "Any Page"},
    {1, "odd-page", "Odd Page"},
    {2, "even-page", "Even Page"},
};

// Values 0-8 run row by row through a three by three grid, value = 3 * row + column: middle right
// is 3 * 1 + 2 = 5. The last two stand outside the grid. The image names below follow the same
// order, so a row added or moved here needs the same change there.
constexpr TQEnumRow kBackgroundImagePositioning[] = {
    {0, "top-left", "Top left"},
    {1, "top-centre", "Top centre"},
    {2, "top-right", "Top right"},
    {3, "middle-left", "Middle left"},
    {4, "centre", "Centre"},
    {5, "middle-right", "Middle right"},
    {6, "bottom-left", "Bottom left"},
    {7, "bottom-centre", "Bottom centre"},
    {8, "bottom-right", "Bottom right"},
    {9, "tile", "Tile"},
    {10, "fit-to-page", "Fit to page"},
};

// By value; the XML words spell "centre", the image names "center".
constexpr std::array<const char*, 11> kBackgroundImages = {
    "pbip_top_left",      "pbip_top_center",   "pbip_top_right",   "pbip_center_left",
    "pbip_center_center", "pbip_center_right", "pbip_bottom_left", "pbip_bottom_center",
    "pbip_bottom_right",  "pbip_tile",         "pbip_fit",
};

}  // namespace

TQENUM_DEFINE_INSTANCES(TQColumnOrder, kColumnOrder)
QString TQColumnOrder::stringDescription() const { return localizedTextIn(kColumnOrder); }

TQENUM_DEFINE_INSTANCES(TQSectionStartOn, kSectionStartOn)
QString TQSectionStartOn::stringDescription() const { return localizedTextIn(kSectionStartOn); }

TQENUM_DEFINE_INSTANCES(TQLineNumberingRestartMode, kLineNumberingRestartMode)
QString TQLineNumberingRestartMode::stringDescription() const { return localizedTextIn(kLineNumberingRestartMode); }

TQENUM_DEFINE_INSTANCES(TQLineNumberingWhat, kLineNumberingWhat)
QString TQLineNumberingWhat::stringDescription() const { return localizedTextIn(kLineNumberingWhat); }

TQENUM_DEFINE_INSTANCES(TQLineNumberingPosition, kLineNumberingPosition)
QString TQLineNumberingPosition::stringDescription() const { return localizedTextIn(kLineNumberingPosition); }

TQENUM_DEFINE_INSTANCES(TQLineNumberingAlignment, kLineNumberingAlignment)
QString TQLineNumberingAlignment::stringDescription() const { return localizedTextIn(kLineNumberingAlignment); }

TQENUM_DEFINE_INSTANCES(TQLineNumberingChannel, kLineNumberingChannel)
QString TQLineNumberingChannel::stringDescription() const {
    // One localized pattern serves all ten channels; value 0 gives "Channel 1".
    return TQEnumFillFormat(TQEnumLocalizedString("Channel %d"), {QString::number(value() + 1)});
}

TQENUM_DEFINE_INSTANCES(TQPageStyleType, kPageStyleType)
QString TQPageStyleType::stringDescription() const { return localizedTextIn(kPageStyleType); }

TQENUM_DEFINE_INSTANCES(TQPageRangeStartOn, kPageRangeStartOn)
QString TQPageRangeStartOn::stringDescription() const { return localizedTextIn(kPageRangeStartOn); }

TQENUM_DEFINE_INSTANCES(TQBackgroundImagePositioning, kBackgroundImagePositioning)
QString TQBackgroundImagePositioning::stringDescription() const { return localizedTextIn(kBackgroundImagePositioning); }
QString TQBackgroundImagePositioning::imageDescription() const {
    const std::int32_t v = value();
    // The range is tested while the value is still signed, since a negative one would turn into a
    // huge index in the cast. A value without an image, such as 11, gives a null string.
    return v >= 0 && v < static_cast<std::int32_t>(kBackgroundImages.size())
               ? QString::fromLatin1(kBackgroundImages[static_cast<std::size_t>(v)])
               : QString();
}

}  // namespace kavrit
