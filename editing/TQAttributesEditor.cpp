#include "editing/TQAttributesEditor.h"

namespace kavrit {

AttributedString::Attributes TQAttributesEditorImp::attributesAtSelectionStart() {
    const TQString* string = stringModel(false);
    const Range range = selection();
    if (!string || range.location == kNotFound || range.location >= string->length())
        return makeRef<const Dictionary>();
    return string->attributesAtIndex(range.location);
}

Range TQAttributesEditorImp::paragraphRange(const TQString& string) {
    const Range range = selection();
    if (range.location == kNotFound) return range;
    return range.length == 0 ? string.getParagraphRangeAtOffset(range.location)
                             : string.extendRangeToParagraphBounderies(range);
}

}  // namespace kavrit
