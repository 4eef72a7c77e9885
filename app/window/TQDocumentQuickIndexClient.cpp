/*
 * Forwards each request of the quick index panel to the document and keeps no state of its own.
 * Reads of the selected text, the indexes and the style set go to the document model; marks,
 * finds, records and string associations go to the review commands, which hold the last find and
 * the associations. Both are reached through document_ on each call, so the document must outlive
 * this client. The calls are direct and don't pass through the command table's enabling test.
 */
#include "app/window/TQDocumentQuickIndexClient.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQKavritDocument.h"

#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"

#include <limits>

namespace kavrit {

QString TQDocumentQuickIndexClient::selectionStringForQuickIndexPanel() {
    return document_.documentModel().selectionAsFlattenedString(std::numeric_limits<std::uint32_t>::max());
}

Ref<const TQIndexRecord> TQDocumentQuickIndexClient::matchingIndexRecordForString(const QString& string) {
    return document_.commands().review().matchingIndexRecordForString(string);
}

TQIndexList TQDocumentQuickIndexClient::documentIndexesForQuickIndexPanel() {
    return document_.documentModel().textModel().documentIndexes();
}

Ref<TQStyleSet> TQDocumentQuickIndexClient::styleSetForQuickIndexPanel() {
    return document_.documentModel().textModel().styleSet();
}

void TQDocumentQuickIndexClient::insertIndexMarkForQuickIndexPanel(const TQIndexMark& mark) {
    document_.commands().review().insertIndexMark(mark);
}

void TQDocumentQuickIndexClient::findRegexForQuickIndexPanel(const TQRegex& regex, std::uint16_t options) {
    // The bool result is dropped here; the outcome stays readable through lastIndexFindSuccess()
    // of the review commands.
    document_.commands().review().findRegexForQuickIndex(regex, options);
}

void TQDocumentQuickIndexClient::insertIndexMarkForAllOccurrencesForQuickIndexPanel(const TQIndexMark& mark,
                                                                                    const TQRegex& regex,
                                                                                    std::uint16_t options) {
    document_.commands().review().insertIndexMarkForAllOccurrences(mark, regex, options);
}

void TQDocumentQuickIndexClient::associateStringWithIndexRecordForQuickIndexPanel(const QString& string,
                                                                                  const QString& recordID) {
    document_.commands().review().associateStringWithIndexRecordID(string, recordID);
}

Ref<const TQIndexRecord>
TQDocumentQuickIndexClient::createNewIndexRecordWithNameForQuickIndexPanel(const QString& name) {
    // The record returned need not be new: declining a duplicate name answers the existing one.
    return document_.commands().review().createNewIndexRecordWithName(name);
}

}  // namespace kavrit
