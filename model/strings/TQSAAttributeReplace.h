#pragma once
// Collecting every combination of character attributes (style, variation, language, marker and
// overrides) and of paragraph attributes (direction, style and overrides) used in a text, the
// texts of its inline elements, notes, table cells and floating text boxes included; and
// replacing the combinations that got replacement attributes, in place.
//
// The string model replaces in a fresh copy of its text, which still shares its table parts and
// notes with the text undo holds: the first pass therefore puts a copy of each table part and
// each note in place before changing their texts; later passes change those copies directly.
// Citations, hyperlinks, autotitles, references and text boxes are always replaced by changed
// copies. With an author, runs carrying a tracked deletion and paragraphs deleted in full are
// left alone; a combination that is not in the list is left alone.

#include "model/strings/TQAttributeReplaceItem.h"
#include "model/strings/TQOperationProgressNotifier.h"

#include "model/content/TQChangeAuthor.h"

#include "platform/foundation/AttributedString.h"

namespace kavrit {

// Progress (phase "Collecting character styles...") goes to the notifier, when there is one,
// every 201 runs.
void addCharacterAttributeItemsToArrayStyleSetProgressIndicatorDigInFloatingTextBoxes(
    const AttributedString& s, TQAttributeReplaceItemArray& array, const Ref<const TQStyleSet>& styleSet,
    TQOperationProgressNotifier* progress, bool digInFloatingTextBoxes);
// Looks only into table cells, notes and text boxes.
void addParagraphAttributeItemsToArrayStyleSetProgressIndicatorDigInFloatingTextBoxes(
    const AttributedString& s, TQAttributeReplaceItemArray& array, const Ref<const TQStyleSet>& styleSet,
    TQOperationProgressNotifier* progress, bool digInFloatingTextBoxes);

void replaceCharacterStylesFirstPassDigInFloatingTextBoxesProgressIndicatorChangeAuthorTimeStamp(
    AttributedString& s, const TQAttributeReplaceItemArray& items, bool firstPass, bool digInFloatingTextBoxes,
    TQOperationProgressNotifier* progress, const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
// A replacement whose paragraph style has an associated character style also applies that style
// over the paragraph (not inside its tables).
void replaceParagraphStylesFirstPassDigInFloatingTextBoxesProgressIndicatorChangeAuthorTimeStamp(
    AttributedString& s, const TQAttributeReplaceItemArray& items, bool firstPass, bool digInFloatingTextBoxes,
    TQOperationProgressNotifier* progress, const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);

}  // namespace kavrit
