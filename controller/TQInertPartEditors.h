#pragma once
// Part editors for the parts whose editors are not written yet (table cells, tables): each keeps
// its selection, its attribute editors and its trigger level and does nothing else.
// TQInertPartEditorMakers gives them to a document model's multipart editor, for the programs that
// edit a document without those editors; the graphic element editors are the real ones.
//
// Main thread only.

#include "editing/multipart/TQMultipartEditor.h"

#include <map>

namespace kavrit {

template <class Protocol>
class TQInertPartEditor : public Protocol {
public:
    void disableEditorTriggers() override { ++level_; }
    void enableEditorTriggers() override { level_ = level_ > 0 ? level_ - 1 : 0; }
    void renderingWillBegin() override {}
    void renderingFinished() override {}
    bool isFocused() const override { return focused_; }
    void setIsFocused(bool focused) override { focused_ = focused; }
    void startWorking() override {}
    void stopWorking() override {}
    void triggerStatusAdjust() override {}
    void pickNullStyleFromCaret() override {}
    void scrollToShowSelection(std::int32_t) override {}
    Ref<Dictionary> snapshotDictionary() const override { return nullptr; }
    void setSnapshotDictionary(const Dictionary*) override {}
    Range selectedRange() const override { return selection_; }
    void setSelectedRange(Range range) override { selection_ = range; }
    void drawBackgroundForObject(const Object&, TQGraphicsContext*, std::uint32_t) override {}
    void drawForegroundForObject(const Object&, TQGraphicsContext*, std::uint32_t) override {}
    void addViewFeatureZonesForObject(TQViewFeatureZoneList&, const Object&, Point) override {}
    void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) override {
        editors_[key] = std::move(editor);
    }
    TQAttributesEditor* attributesEditorForKey(const QString& key) const override {
        const auto found = editors_.find(key);
        return found == editors_.end() ? nullptr : found->second.get();
    }
    std::int64_t triggerLevel() const { return level_; }

private:
    std::int64_t level_ = 0;
    bool focused_ = false;
    Range selection_{0, 0};
    std::map<QString, Ref<TQAttributesEditor>> editors_;
};

class TQInertCellEditor final : public TQInertPartEditor<TQTableCellPartEditor> {
public:
    void setStringModelProvider(TQStringModelProvider*, const TQTextEditorStringOptions&) override {}
    void setTableOwnerCellStringModel(TQTableEditorOwner*, TQTableCellModel*, bool) override {}
    void adaptToNewString() override {}
    bool canCut() const override { return selectedRange().length > 0; }
};

class TQInertTableEditor final : public TQInertPartEditor<TQTablePartEditor> {
public:
    void setModelPartContainerProvider(TQTableEditorModel*, const TQStrikeContainerProvider*) override {}
    TQAttributesEditor* cellsCharacterEditor() const override { return nullptr; }
    TQAttributesEditor* cellsParagraphEditor() const override { return nullptr; }
};

inline TQPartEditorMakers TQInertPartEditorMakers() {
    return {
        .tableCellEditor = [](TQMultipartEditor&) -> std::unique_ptr<TQTableCellPartEditor> {
            return std::make_unique<TQInertCellEditor>();
        },
        .tableEditor = [](TQMultipartEditor&) -> std::unique_ptr<TQTablePartEditor> {
            return std::make_unique<TQInertTableEditor>();
        },
    };
}

}  // namespace kavrit
