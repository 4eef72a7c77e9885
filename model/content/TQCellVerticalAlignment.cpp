/*
 * One table of value, XML name and display text supplies both the alignment instances and their
 * localized descriptions.
 */
#include "model/content/TQCellVerticalAlignment.h"

namespace kavrit {

namespace {
constexpr TQEnumRow kAlignments[] = {
    {0, "top", "Top"},
    {1, "middle", "Middle"},
    {2, "bottom", "Bottom"},
    {3, "justify", "Justify"},
};
}  // namespace

TQENUM_DEFINE_INSTANCES(TQCellVerticalAlignment, kAlignments)

QString TQCellVerticalAlignment::stringDescription() const { return localizedTextIn(kAlignments); }

}  // namespace kavrit
