#pragma once
// The document's answers to its window's index pane: the text model's indexes and soup, the
// model's undo manager, new and deleted indexes, marks and indexes inserted at the selection, the
// style environment and binding direction of the index attributes panel. Main thread only.

#include "app/index/TQIndexPaneViewController.h"

namespace kavrit {

class TQKavritDocument;

class TQDocumentIndexPaneOwner final : public TQIndexPaneViewControllerOwner {
public:
    // minWidthChanged runs when the pane's least width changed.
    TQDocumentIndexPaneOwner(TQKavritDocument& document, std::function<void()> minWidthChanged)
        : document_(document), minWidthChanged_(std::move(minWidthChanged)) {}

    TQIndexList documentIndexes() override;
    Ref<TQSoup> soup() override;
    UndoManager* undoManager() override;
    Ref<const TQIndex> addNewDocumentIndex(const QString& name) override;
    void garbageCollectDocumentIndexes() override;
    void insertIndexMarkForIndexRecord(const TQIndexRecord& record) override;
    std::vector<TQIndexRecordReference> indexRecordReferencesForIndexRecord(const TQIndexRecord& record) override;
    void jumpToIndexRecordReferenceAtLocation(const TQDocumentTextRange& location) override;
    QString selectionAsFlattenedString(std::size_t maximumLength) override;
    void minWidthChangedForIndexPaneController(TQIndexPaneViewController&) override {
        if (minWidthChanged_) minWidthChanged_();
    }
    void deleteDocumentIndex(const TQIndex& index) override;
    void insertIndexForDocumentIndex(const TQIndex& index) override;
    Ref<TQStyleEnvironment> styleEnvironment() override;
    // The document's binding direction.
    const TQParagraphDirection* baseDirection() override;

private:
    TQKavritDocument& document_;
    std::function<void()> minWidthChanged_;
};

}  // namespace kavrit
