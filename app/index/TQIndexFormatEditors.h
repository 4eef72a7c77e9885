#pragma once
// The fields of the index's small formats: the group heading format and the cross-reference
// formats, edited as free text with element tokens inserted from an insert menu. A field shows a
// format as its editor string (maps/TQIndexFormatRendering.h) whose elements are wrapped in tokens
// that draw their badge ("#" for the group letter; "Reference Body", "Record Name", "Super Record
// Name"); reading the field unwraps them. Tokens open nothing on a double click. One line, whole
// character attributes, no paragraph attributes, no ordinary inlines. A reference format field
// whose owner refuses some element types drops those tokens from any text put into it (typed,
// pasted or dropped) and keeps the rest. Main thread only.

#include "app/lists/TQFormatElementRendering.h"
#include "app/views/TQHooterView.h"

#include "model/content/TQIndexGroupFormat.h"
#include "model/content/TQIndexRecordReferenceFormat.h"
#include "shaping/TQGlyphGenerationServices.h"

#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace kavrit {

// The object a field's token carries: the element, and its badge.
class TQIndexFormatElementToken final : public Object, public TQCustomInlineGlyphing {
public:
    explicit TQIndexFormatElementToken(Ref<const TQIndexFormatElement> element) : element_(std::move(element)) {}
    const Ref<const TQIndexFormatElement>& element() const { return element_; }
    Ref<const TQGlypher> copyGlypher() const override;
    bool shouldEditOnDoubleClick() const { return false; }
    bool runEditPanel() const { return false; }
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return std::size_t(element_->type()); }
    QString className() const override { return QStringLiteral("TQIndexFormatElementToken"); }

private:
    Ref<const TQIndexFormatElement> element_;
};

class TQIndexGroupFormatElementRendering final : public TQFormatElementRendering {
public:
    QString displayString() const override;
};

class TQIndexRecordReferenceFormatElementRendering final : public TQFormatElementRendering {
public:
    explicit TQIndexRecordReferenceFormatElementRendering(std::int32_t type) : type_(type) {}
    std::int32_t type() const { return type_; }
    QString displayString() const override;

private:
    std::int32_t type_;
};

// What the two fields share: the insert menu and the tokens.
class TQIndexFormatEditor : public TQHooterView {
    Q_OBJECT
public:
    explicit TQIndexFormatEditor(QWidget* parent = nullptr);
    ~TQIndexFormatEditor() override;

    void setDefaultFlags() override;
    // The insert menu: one item an element, in order, each inserting a copy of its element.
    QMenu* insertMenu() const { return insertMenu_.get(); }
    void setPopupElements(const std::vector<Ref<const TQIndexFormatElement>>& elements);
    // A token of the element at the selection, not selected.
    void insertFormatElement(const Ref<const TQIndexFormatElement>& element);
    // The insert button that stands beside the field, made once in parent: it pulls the insert
    // menu down and is enabled with the field while the menu has items.
    QToolButton* insertButton(QWidget* parent);
    void setEnabled(bool enabled) override;

protected:
    // The editor string with its elements wrapped in tokens, and back.
    static Ref<AttributedString> wrapElements(const AttributedString& editorString);
    static Ref<AttributedString> unwrapTokens(const AttributedString& fieldText);

private:
    void adjustInsertButton();

    std::unique_ptr<QMenu> insertMenu_;
    QPointer<QToolButton> insertButton_;
};

class TQIndexGroupFormatEditor final : public TQIndexFormatEditor {
    Q_OBJECT
public:
    using TQIndexFormatEditor::TQIndexFormatEditor;
    void setFormat(const TQIndexGroupFormat& format);
    Ref<const TQIndexGroupFormat> getFormat() const;
};

class TQIndexRecordReferenceFormatEditor final : public TQIndexFormatEditor {
    Q_OBJECT
public:
    using TQIndexFormatEditor::TQIndexFormatEditor;
    // Whether the field takes elements of a type; none takes every type.
    using AllowedTypes = std::function<bool(std::int32_t type, TQIndexRecordReferenceFormatEditor& field)>;
    void setAllowedTypes(AllowedTypes allowed) { allowed_ = std::move(allowed); }
    void setFormat(const TQIndexRecordReferenceFormat& format);
    Ref<const TQIndexRecordReferenceFormat> getFormat() const;

    // Text about to go into the field loses the tokens of refused types.
    void filterMutableAttributedStringForInsertionInTextEditor(AttributedString& text, TQTextEditor& editor) override;

private:
    AllowedTypes allowed_;
};

}  // namespace kavrit
