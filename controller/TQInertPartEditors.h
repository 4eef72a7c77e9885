#pragma once
// Part editors for the parts whose editors are not written yet (floating and inline graphic
// elements): each keeps its selection, its attribute editors and its trigger level and does
// nothing else. TQInertPartEditorMakers gives them, with the table and table cell editors, to a
// document model's multipart editor.
//
// Main thread only.

#include "editing/multipart/TQMultipartEditor.h"

#include "editing/tables/TQTableCellEditor.h"
#include "editing/tables/TQTableEditorImp.h"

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

class TQInertFloatingElementEditor final : public TQInertPartEditor<TQFloatingElementPartEditor> {
public:
    void setPageRangeStartFloatingElementID(std::uint64_t start, const QString& id) override {
        start_ = start;
        id_ = id;
    }
    std::uint64_t pageRangeStart() const override { return start_; }
    QString floatingElementID() const override { return id_; }

private:
    std::uint64_t start_ = kNotFound;
    QString id_;
};

class TQInertInlineElementEditor final : public TQInertPartEditor<TQInlineElementPartEditor> {
public:
    explicit TQInertInlineElementEditor(bool wrappable) : wrappable_(wrappable) {}
    bool isWrappable() const override { return wrappable_; }
    void setTextLocationStringModelContainerProvider(TQTextLocation, TQInlineElementEditorModel*,
                                                     const TQStrikeContainerProvider*) override {}

private:
    bool wrappable_;
};

inline TQPartEditorMakers TQInertPartEditorMakers() {
    return {
        .tableCellEditor = [](TQMultipartEditor& owner) -> std::unique_ptr<TQTableCellPartEditor> {
            return std::make_unique<TQTableCellEditor>(&owner);
        },
        .tableEditor = [](TQMultipartEditor& owner) -> std::unique_ptr<TQTablePartEditor> {
            return std::make_unique<TQTableEditorImp>(&owner);
        },
        .floatingElementEditor = [](TQMultipartEditor&) -> std::unique_ptr<TQFloatingElementPartEditor> {
            return std::make_unique<TQInertFloatingElementEditor>();
        },
        .inlineEditor = [](TQMultipartEditor&, bool wrappable) -> std::unique_ptr<TQInlineElementPartEditor> {
            return std::make_unique<TQInertInlineElementEditor>(wrappable);
        },
    };
}

}  // namespace kavrit
