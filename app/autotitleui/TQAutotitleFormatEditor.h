#pragma once
// The autotitle format field: a one-line rich-text field in which free text is plain text and
// every other format element is one U+F701 carrying a TQAutotitleFormatElementToken under
// kCustomInlineKey, drawn as a badge ("Curr#", "Prev#3", "Var: Author"). The field shows a format
// validated for its level and rules (previous-level numbers brought below the level, page numbers
// and line breaks dropped where not allowed, plain text without attributes) and reads its text
// back as a format. Text pasted or dropped in is validated the same way. A click on a
// previous-level badge pops up the lower levels (nearest first), one on a variable badge the 20
// variable names; the choice replaces the element's specifier. The field edits character and
// paragraph attributes through editors of its own, in which the system styles read as
// "<use surrounding>" and no style is edited or made; it answers a margin ruler for its own
// paragraph (TQAutotitleFormatParagraphUI). Main thread only.

#include "app/services/TQParagraphAttributesUIClient.h"
#include "app/views/TQHooterView.h"

#include "model/content/TQAutotitleFormat.h"

#include "app/lists/TQFormatElementRendering.h"
#include "shaping/TQGlyphGenerationServices.h"

#include <QToolButton>

#include <vector>

class QMenu;

namespace kavrit {

// The badge text of an element type (2-8) and specifier; "?" for any other type. Variable names
// come from the user default "CustomVariableNames" when asked.
QString TQAutotitleFormatElementBadgeText(std::int32_t type, std::int64_t specifier);
bool TQAutotitleFormatElementBadgeHasPopup(std::int32_t type);

// What a format element carries in the field; its glypher draws the badge.
class TQAutotitleFormatElementToken final : public Object, public TQCustomInlineGlyphing {
public:
    explicit TQAutotitleFormatElementToken(Ref<const TQAutotitleFormatElement> element)
        : element_(std::move(element)) {}
    const Ref<const TQAutotitleFormatElement>& element() const { return element_; }
    Ref<const TQGlypher> copyGlypher() const override;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return element_->hash(); }
    QString className() const override { return QStringLiteral("TQAutotitleFormatElementToken"); }

private:
    Ref<const TQAutotitleFormatElement> element_;
};

// The badge of one element; holds only the type and specifier (the variable name is read when the
// badge is measured and drawn).
class TQAutotitleFormatElementRendering final : public TQFormatElementRendering {
public:
    TQAutotitleFormatElementRendering(std::int32_t type, std::int64_t specifier) : type_(type), specifier_(specifier) {}
    QString displayString() const override { return TQAutotitleFormatElementBadgeText(type_, specifier_); }
    bool hasPopup() const override { return TQAutotitleFormatElementBadgeHasPopup(type_); }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return std::size_t(type_) * 31 + std::size_t(specifier_); }
    QString className() const override { return QStringLiteral("TQAutotitleFormatElementRendering"); }

private:
    std::int32_t type_;
    std::int64_t specifier_;
};

// The elements the insert popup offers at a level, in order: title, current number, the level
// above's number (not at level 0), tab, line break and page number (when shown), variable 1.
std::vector<Ref<const TQAutotitleFormatElement>>
TQAutotitleInsertableElements(std::int64_t level, bool showLineBreakItem, bool showPageNumberItem);

class TQAutotitleFormatEditor;
class TQCharacterEditorImp;
class TQParagraphAttributesTarget;
class TQParagraphEditorImp;

// A format field's paragraph as a margin ruler shows it: the field's paragraph editor while the
// field is enabled, may hold paragraph attributes and has a paragraph style of its own (over the
// surrounding style the editor sets none), its text's container placed in the asking view, 100 %
// zoom, no list levels.
class TQAutotitleFormatParagraphUI final : public TQParagraphUIOwner, public TQParagraphAttributesUIClient {
public:
    explicit TQAutotitleFormatParagraphUI(TQAutotitleFormatEditor& field) : field_(field) {}

    // ---- TQParagraphUIOwner
    TQParagraphAttributesUIClient* getParagraphAttributesEditor() override;
    TQListAttributesUIClient* getListAttributesEditor() override { return nullptr; }
    double getViewZoomPercent() override { return 100; }

    // ---- TQParagraphAttributesUIClient
    std::optional<Rect> paragraphContainerRectInView(const QWidget& view) override;
    AttributedString::Attributes paragraphAttributes() override;
    std::uint64_t getSelectedTab() override;
    void setSelectedTab(std::uint64_t identification) override;
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override;
    void startContinuesChanges() override;
    void finishContinuesChanges() override;
    double paragraphContainerWidth() override;

private:
    TQParagraphAttributesTarget* target() const;

    TQAutotitleFormatEditor& field_;
};

class TQAutotitleFormatEditor final : public TQHooterView {
    Q_OBJECT
public:
    explicit TQAutotitleFormatEditor(QWidget* parent = nullptr);
    ~TQAutotitleFormatEditor() override;

    void setDefaultFlags() override;
    // The field's own attribute editors, where the flags let attributes be edited.
    void adjustToFlags() override;
    TQCharacterEditorImp& characterAttributesEditor() const { return *characterEditor_; }
    TQParagraphEditorImp& paragraphAttributesEditor() const { return *paragraphEditor_; }
    TQAutotitleFormatParagraphUI& paragraphUI() { return paragraphUI_; }
    // Set before setFormat. Paragraph attributes are never allowed in plain text.
    void setRules(const TQAutotitleFormatRules& rules);
    const TQAutotitleFormatRules& rules() const { return rules_; }
    void setLevel(std::int64_t level) { level_ = level; }
    std::int64_t currentLevel() const { return level_; }
    void setFormat(const TQAutotitleFormat* format);
    Ref<const TQAutotitleFormat> getFormat() const;
    // A copy of the element at the selection, not selected.
    void insertFormatElement(const TQAutotitleFormatElement& element);

    // The popup actions: the selected element (exactly one of type 4, respectively 8) takes the
    // specifier; anything else does nothing.
    void setPreviousElementLevel(std::int64_t specifier);
    void setVariableElementSpecifier(std::int64_t specifier);
    // The popup a click on the element at the plain offset shows; empty for elements without one.
    // Each item's data is the specifier it sets.
    std::vector<std::pair<QString, std::int64_t>> popupItemsForElement(const TQAutotitleFormatElement& element) const;

    bool handleCustomInlineClick(const TQMouseEvent& event, TQTextLocation location, bool* mouseWentUp) override;
    void filterMutableAttributedStringForInsertionInTextEditor(AttributedString& text, TQTextEditor& editor) override;

    // The editor string of a format for a field of the direction (tokens carry the elements).
    static Ref<AttributedString> editorStringOfFormat(const TQAutotitleFormat& format,
                                                      const TQParagraphDirection* direction);
    // The format of an editor string.
    static Ref<const TQAutotitleFormat> formatOfEditorString(const AttributedString& string);

private:
    void replaceSelectedElementSpecifier(std::int32_t type, std::int64_t specifier);

    TQAutotitleFormatRules rules_;
    std::int64_t level_ = 0;
    Ref<TQCharacterEditorImp> characterEditor_;
    Ref<TQParagraphEditorImp> paragraphEditor_;
    TQAutotitleFormatParagraphUI paragraphUI_{*this};
};

// The pull-down "Insert element" of a format field: its items hold the elements offered at the
// level; choosing one inserts it into the field.
class TQAutotitleFormatElementPopup final : public QToolButton {
    Q_OBJECT
public:
    explicit TQAutotitleFormatElementPopup(QWidget* parent = nullptr);
    void setLevel(std::int64_t level);
    void setShowsPageNumberItem(bool pageNumbers, bool lineBreaks);
    void setField(TQAutotitleFormatEditor* field) { field_ = field; }
    // The item titles, for the tests.
    QStringList itemTitles() const;
    void chooseItem(int index);

private:
    void buildMenu();

    QMenu* menu_;
    TQAutotitleFormatEditor* field_ = nullptr;
    std::int64_t level_ = 0;
    bool showsPageNumberItem_ = false;
    bool showLineBreakItem_ = false;
    std::vector<Ref<const TQAutotitleFormatElement>> elements_;
};

}  // namespace kavrit
