/*
 * Answers the index pane's requests by passing each on to the document, and keeps nothing but a
 * reference to that document, which must outlive it. Indexes, soup, styles and references come
 * from the document's model, looked up afresh in each call. Inserting marks or indexes and jumping
 * to a reference go through the document's commands instead.
 */
#include "app/window/TQDocumentIndexPaneOwner.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQKavritDocument.h"

#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQStyleSet.h"

namespace kavrit {

TQIndexList TQDocumentIndexPaneOwner::documentIndexes() {
    return document_.documentModel().textModel().documentIndexes();
}

Ref<TQSoup> TQDocumentIndexPaneOwner::soup() { return document_.documentModel().textModel().soup(); }

UndoManager* TQDocumentIndexPaneOwner::undoManager() { return document_.documentModel().undoManager().undoManager(); }

// Looks for a style in steps: the default index style, else the first index style of the set, else
// none, in which case the index is made without a style entry. Returns null, and adds nothing,
// when the text model has no soup to make the index in.
Ref<const TQIndex> TQDocumentIndexPaneOwner::addNewDocumentIndex(const QString& name) {
    TQEditableTextModel& text = document_.documentModel().textModel();
    const Ref<TQSoup>& soup = text.soup();
    if (!soup) return nullptr;
    auto attributes = Dictionary::make();
    if (const Ref<TQStyleSet>& styles = text.styleSet()) {
        Ref<TQStyle> style = styles->getDefaultStyleOfKind(TQStyleKind::Index, false);
        if (!style && !styles->indexStyles().empty()) style = styles->indexStyles().front();
        if (style) attributes->setObjectForKey(style, kTQIndexStyleDisplayAttributeKey);
    }
    // The stored name ends in U+0003, which is added here, so callers pass the plain name.
    const Ref<const TQIndex> index = TQIndex::indexWithSoupNameIndexDisplayAttributes(
        *soup, AttributedString::make(name + QChar(0x0003)).get(), attributes.get());
    text.addDocumentIndex(index);
    return index;
}

void TQDocumentIndexPaneOwner::garbageCollectDocumentIndexes() {
    document_.documentModel().indexRecords().garbageCollectDocumentIndexes();
}

// The order matters: the collection runs after the deletion, so it works on the indexes that
// remain.
void TQDocumentIndexPaneOwner::deleteDocumentIndex(const TQIndex& index) {
    document_.documentModel().textModel().deleteDocumentIndex(&index);
    document_.documentModel().indexRecords().garbageCollectDocumentIndexes();
}

void TQDocumentIndexPaneOwner::insertIndexForDocumentIndex(const TQIndex& index) {
    document_.commands().insertIndexForDocumentIndex(&index);
}

Ref<TQStyleEnvironment> TQDocumentIndexPaneOwner::styleEnvironment() {
    return document_.documentModel().textModel().styleEnvironment();
}

// Falls back to left to right both without a document setup and when the setup gives no binding
// direction, so the pane need not handle a missing one.
const TQParagraphDirection* TQDocumentIndexPaneOwner::baseDirection() {
    const Ref<TQKavritDocumentSetup>& setup = document_.documentModel().documentSetup();
    const TQParagraphDirection* direction = setup ? setup->bindingDirection() : nullptr;
    return direction ? direction : TQParagraphDirection::leftToRight();
}

void TQDocumentIndexPaneOwner::insertIndexMarkForIndexRecord(const TQIndexRecord& record) {
    document_.commands().review().insertIndexMarkForIndexRecord(record);
}

std::vector<TQIndexRecordReference>
TQDocumentIndexPaneOwner::indexRecordReferencesForIndexRecord(const TQIndexRecord& record) {
    return document_.documentModel().indexRecords().indexRecordReferencesForIndexRecord(record);
}

void TQDocumentIndexPaneOwner::jumpToIndexRecordReferenceAtLocation(const TQDocumentTextRange& location) {
    document_.commands().review().jumpToIndexRecordReferenceAtLocation(location);
}

QString TQDocumentIndexPaneOwner::selectionAsFlattenedString(std::size_t maximumLength) {
    return document_.documentModel().selectionAsFlattenedString(maximumLength);
}

}  // namespace kavrit
