#pragma once
// The reference format field of the cross-reference dialog: a one-line rich-text field in which
// free text is plain text and every other element is one U+F701 carrying a
// TQReferenceFormatElementToken under kCustomInlineKey, drawn as a badge ("Page #", "Note #",
// "Auto-title prev#3"). Text in the surrounding (system) character style reads back without
// character attributes of its own. A single click on a previous-number badge pops up the levels
// 1-9; a double click on a page-number badge opens the page-number texts panel
// (TQConditionalReferenceFormatElementEditor). Main thread only.

#include "app/views/TQHooterView.h"

#include "model/content/TQReferenceFormat.h"

#include "app/lists/TQFormatElementRendering.h"
#include "shaping/TQGlyphGenerationServices.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <array>

namespace kavrit {

// The badge text of an element type and previous-level index; "?" for a type outside 1-9.
QString TQReferenceFormatElementBadgeText(std::int32_t type, std::int64_t previousLevelIndex);
// The "previous-level-index" of an element's contents; 0 when missing.
std::int64_t TQReferenceFormatElementPreviousLevelIndex(const TQReferenceFormatElement& element);

// What a reference format element carries in the field: its glypher draws the badge; a
// page-number element edits itself on a double click.
class TQReferenceFormatElementToken final : public Object, public TQCustomInlineGlyphing, public TQCustomInlineEditing {
public:
    explicit TQReferenceFormatElementToken(Ref<const TQReferenceFormatElement> element)
        : element_(std::move(element)) {}
    const Ref<const TQReferenceFormatElement>& element() const { return element_; }
    Ref<const TQGlypher> copyGlypher() const override;
    bool shouldEditOnDoubleClick() const override;
    // The page-number texts panel's result as a new token; null when cancelled or for other types.
    ObjectRef runEditPanel() override;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return element_->hash(); }
    QString className() const override { return QStringLiteral("TQReferenceFormatElementToken"); }

private:
    Ref<const TQReferenceFormatElement> element_;
};

class TQReferenceFormatElementRendering final : public TQFormatElementRendering {
public:
    TQReferenceFormatElementRendering(std::int32_t type, std::int64_t prevLevelIndex)
        : type_(type), prevLevelIndex_(prevLevelIndex) {}
    QString displayString() const override { return TQReferenceFormatElementBadgeText(type_, prevLevelIndex_); }
    bool hasPopup() const override;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return std::size_t(type_) * 31 + std::size_t(prevLevelIndex_); }
    QString className() const override { return QStringLiteral("TQReferenceFormatElementRendering"); }

private:
    std::int32_t type_;
    std::int64_t prevLevelIndex_;
};

class TQXrefFormatEditor final : public TQHooterView {
    Q_OBJECT
public:
    explicit TQXrefFormatEditor(QWidget* parent = nullptr);
    ~TQXrefFormatEditor() override;

    void setDefaultFlags() override;
    // Shows the format (the field's undo starts afresh) and takes over its name.
    void setFormat(const TQReferenceFormat& format);
    // The field's text read back, named with formatName.
    Ref<const TQReferenceFormat> getFormat() const;
    void setFormatName(const std::optional<QString>& name) { formatName_ = name; }
    const std::optional<QString>& formatName() const { return formatName_; }
    // A copy of the element at the selection, not selected.
    void insertFormatElement(const TQReferenceFormatElement& element);
    // The level menu's action: the selected previous-number element (exactly one) shows the level
    // index; anything else does nothing.
    void setPreviousElementLevel(std::int64_t levelIndex);

    bool handleCustomInlineClick(const TQMouseEvent& event, TQTextLocation location, bool* mouseWentUp) override;

    static Ref<AttributedString> editorStringOfFormat(const TQReferenceFormat& format);
    static Ref<const TQReferenceFormat> formatOfEditorString(const AttributedString& string,
                                                             const std::optional<QString>& name);

private:
    std::optional<QString> formatName_;
};

// The page-number texts panel: the default text and seven conditions, each ticked with its own
// text or cleared to "<use default>".
class TQConditionalReferenceFormatElementEditor final : public QDialog {
    Q_OBJECT
public:
    explicit TQConditionalReferenceFormatElementEditor(QWidget* parent = nullptr);

    // The element edited; null when cancelled.
    static Ref<const TQReferenceFormatElement>
    editConditionalReferenceFormatElement(const TQReferenceFormatElement& element, QWidget* parent = nullptr);

    void fillFromElement(const TQReferenceFormatElement& element);
    // A copy of the element with the panel's texts: "default" always, each ticked condition's text.
    Ref<const TQReferenceFormatElement> elementFromControls(const TQReferenceFormatElement& element) const;

    static constexpr int kConditionCount = 7;
    // The content keys in the panel's order.
    static const std::array<QString, kConditionCount>& conditionKeys();
    QLineEdit* defaultField() const { return defaultField_; }
    QCheckBox* conditionBox(int index) const { return boxes_[std::size_t(index)]; }
    QLineEdit* conditionField(int index) const { return fields_[std::size_t(index)]; }
    static QString textForDisabledField();

private:
    void adjustFieldToCheckbox(int index);

    QLineEdit* defaultField_;
    std::array<QCheckBox*, kConditionCount> boxes_{};
    std::array<QLineEdit*, kConditionCount> fields_{};
};

}  // namespace kavrit
