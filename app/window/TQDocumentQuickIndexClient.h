#pragma once
// The document's answers to the quick index panel: its selected text, the record remembered for a
// text, its indexes and style set, marks put in at the selection or at every match, the next
// match found, new records made through the index pane. Main thread only.

#include "app/index/TQQuickIndexPanel.h"

namespace kavrit {

class TQKavritDocument;

class TQDocumentQuickIndexClient final : public TQQuickIndexPanelClient {
public:
    explicit TQDocumentQuickIndexClient(TQKavritDocument& document) : document_(document) {}

    QString selectionStringForQuickIndexPanel() override;
    Ref<const TQIndexRecord> matchingIndexRecordForString(const QString& string) override;
    TQIndexList documentIndexesForQuickIndexPanel() override;
    Ref<TQStyleSet> styleSetForQuickIndexPanel() override;
    void insertIndexMarkForQuickIndexPanel(const TQIndexMark& mark) override;
    void findRegexForQuickIndexPanel(const TQRegex& regex, std::uint16_t options) override;
    void insertIndexMarkForAllOccurrencesForQuickIndexPanel(const TQIndexMark& mark, const TQRegex& regex,
                                                            std::uint16_t options) override;
    void associateStringWithIndexRecordForQuickIndexPanel(const QString& string, const QString& recordID) override;
    Ref<const TQIndexRecord> createNewIndexRecordWithNameForQuickIndexPanel(const QString& name) override;

private:
    TQKavritDocument& document_;
};

}  // namespace kavrit
