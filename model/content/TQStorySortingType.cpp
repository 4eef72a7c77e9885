/*
 * Holds the table of sorting types, a row each of number, name and English text; the macro makes
 * the instances from it, and stringDescription looks up the localized text in the same rows.
 */
#include "model/content/TQStorySortingType.h"

namespace kavrit {

namespace {
constexpr TQEnumRow kStorySortingTypes[] = {
    {0, "alphabetically", "Sort alphabetically"},
    {1, "first-apperance", "Sort by first apperance"},
    {2, "chronologically", "Sort chronologically"},
    {3, "importance", "Sort by importance"},
    {4, "marker", "Sort by marker"},
    {5, "story-character", "Sort by character"},
    {6, "story-location", "Sort by location"},
};
}  // namespace

TQENUM_DEFINE_INSTANCES(TQStorySortingType, kStorySortingTypes)

QString TQStorySortingType::stringDescription() const { return localizedTextIn(kStorySortingTypes); }

}  // namespace kavrit
