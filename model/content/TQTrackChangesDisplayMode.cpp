/*
 * Binds the four mode values to a name and a display text in one table, which the instances and
 * the localized descriptions both use.
 */
#include "model/content/TQTrackChangesDisplayMode.h"

namespace kavrit {

namespace {
constexpr TQEnumRow kDisplayModes[] = {
    {0, "original", "Original"},
    {1, "show-changes", "Show Changes"},
    {2, "final", "Final"},
    {3, "final-with-markup", "Final with Markup"},
};
}  // namespace

TQENUM_DEFINE_INSTANCES(TQTrackChangesDisplayMode, kDisplayModes)

QString TQTrackChangesDisplayMode::stringDescription() const { return localizedTextIn(kDisplayModes); }

}  // namespace kavrit
