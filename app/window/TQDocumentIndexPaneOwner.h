#pragma once
// The document's answers to its window's index pane: the text model's indexes and soup, the
// model's undo manager, new and deleted indexes, marks and indexes inserted at the selection, the
// style environment and binding direction of the index attributes panel. Main thread only.

#include "app/index/TQIndexPaneViewController.h"

#include <QObject>

namespace kavrit {

class TQKavritDocument;

class TQDocumentIndexPaneOwner final : public QObject, public TQIndexPaneViewControllerOwner {
    Q_OBJECT
public:
    explicit TQDocumentIndexPaneOwner(TQKavritDocument& document) : document_(document) {}

    TQIndexList documentIndexes() override;
    Ref<TQSoup> soup() override;
    UndoManager* undoManager() override;
    Ref<const TQIndex> addNewDocumentIndex(const QString& name) override;
    void garbageCollectDocumentIndexes() override;
    void insertIndexMarkForIndexRecord(const TQIndexRecord& record) override;
    std::vector<TQIndexRecordReference> indexRecordReferencesForIndexRecord(const TQIndexRecord& record) override;
    void jumpToIndexRecordReferenceAtLocation(const TQDocumentTextRange& location) override;
    QString selectionAsFlattenedString(std::size_t maximumLength) override;
    void minWidthChangedForIndexPaneController(TQIndexPaneViewController&) override { emit minWidthChanged(); }
    void deleteDocumentIndex(const TQIndex& index) override;
    void insertIndexForDocumentIndex(const TQIndex& index) override;
    Ref<TQStyleEnvironment> styleEnvironment() override;
    // The document's binding direction.
    const TQParagraphDirection* baseDirection() override;

signals:
    // The pane's least width changed.
    void minWidthChanged();

private:
    TQKavritDocument& document_;
};

}  // namespace kavrit
