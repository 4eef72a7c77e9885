#pragma once
// Name tokens of story characters and locations and the one-line field that lists them. A
// TQNamedElement is a name with its owner's record (none for a name typed that has no record yet);
// the field's text is one placeholder U+F701 per element, carrying it under kCustomInlineKey and
// drawn as a badge, then what the user types, then the end-of-text character. While the user
// types, the field offers the matching elements of its repertoire in a completion list under the
// typed text; Return turns the typed text into a token (an element matched case-insensitively, or
// a new one for which a "Create <token>?" prompt asks the owner to make a record); losing the focus
// drops typed text. Main thread only.

#include "app/views/TQHooterView.h"

#include "app/lists/TQBadgeRendering.h"
#include "shaping/TQGlyphGenerationServices.h"

#include <QPointer>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQNamedElementCompletionListDisplay;
class TQNamedElementElementCreationDialog;

class TQNamedElement final : public Object, public TQCustomInlineGlyphing {
public:
    TQNamedElement(QString name, ObjectRef representedObject)
        : name_(std::move(name)), representedObject_(std::move(representedObject)) {}
    static Ref<const TQNamedElement> namedElementWithName(const QString& name, ObjectRef representedObject) {
        return makeRef<TQNamedElement>(name, std::move(representedObject));
    }

    const QString& name() const { return name_; }
    const ObjectRef& representedObject() const { return representedObject_; }
    // The string occurs in the name, ignoring case and diacritics.
    bool evaluatePartialNameString(const QString& string) const;

    Ref<const TQGlypher> copyGlypher() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQNamedElement"); }

private:
    QString name_;
    ObjectRef representedObject_;
};

using TQNamedElements = std::vector<Ref<const TQNamedElement>>;

// The string folded for matching: decomposed, without combining marks, case-folded.
QString TQNamedElementFoldedString(const QString& string);

// A name's badge.
class TQNamedElementRendering final : public TQBadgeRendering {
public:
    explicit TQNamedElementRendering(Ref<const TQNamedElement> element) : element_(std::move(element)) {}
    const Ref<const TQNamedElement>& namedElement() const { return element_; }

    QString badgeText() const override { return element_->name(); }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return element_->hash(); }
    QString className() const override { return QStringLiteral("TQNamedElementRendering"); }

private:
    Ref<const TQNamedElement> element_;
};

// The field's text of the elements. An element index given comes back as that element's text
// offset (the count: after the last; larger: 0).
Ref<AttributedString> TQNamedElementsEditorString(const TQNamedElements& elements,
                                                  std::uint64_t* referenceIndex = nullptr);
// The placeholders' elements in order (typed text ignored). A text offset given comes back as the
// index of the first element at or after it.
TQNamedElements TQNamedElementsWithEditorString(const AttributedString& text, std::uint64_t* referenceOffset = nullptr);
// The first non-empty run of typed characters before the end-of-text character; {kNotFound, 0}
// when none.
Range TQNamedElementsTypedRange(const AttributedString& text);

class TQNamedElementSetEditor;

class TQNamedElementSetEditorOwner {
public:
    virtual ~TQNamedElementSetEditorOwner() = default;
    virtual void namedElementSetEditorCreateItemForElement(TQNamedElementSetEditor&, const TQNamedElement&) {}
    virtual void namedElementSetEditorChanged(TQNamedElementSetEditor&) {}
};

class TQNamedElementSetEditor final : public TQHooterView {
    Q_OBJECT
public:
    explicit TQNamedElementSetEditor(QWidget* parent = nullptr);
    ~TQNamedElementSetEditor() override;

    void setDefaultFlags() override;
    // Not retained. The field also keeps TQHooterView's owner for Return, focus and commands.
    void setElementOwner(TQNamedElementSetEditorOwner* owner) { elementOwner_ = owner; }

    const TQNamedElements& elementRepertoire() const { return repertoire_; }
    void setElementRepertoire(TQNamedElements repertoire) { repertoire_ = std::move(repertoire); }
    const TQNamedElements& lastElementSet() const { return lastElementSet_; }
    // The elements of the text; typed text ignored.
    TQNamedElements elementSet() const;
    // Shows the elements without telling the owner; the caret keeps its element index.
    void setElementSet(TQNamedElements elements);

    // The repertoire's element of the name (ignoring case), else the set's, else with create a new
    // one named as typed, else null.
    Ref<const TQNamedElement> matchElementForString(const QString& string, bool create) const;
    // The repertoire's elements not chosen yet whose names contain the string, sorted by name.
    TQNamedElements completionOptionsSetForString(const QString& string) const;

    TQNamedElementCompletionListDisplay* completionListDisplay() const { return completionList_.get(); }
    TQNamedElementElementCreationDialog* elementCreationDialog() const { return creationDialog_.get(); }
    void abortCompletionsDisplay();
    void dismissNewElementCreationDialog();
    // Every element without a record leaves the text; the owner is told when that changed it.
    void cancelNewElement();

    void hooterViewTextDidChange(TQHooterView& field) override;
    void hooterViewDidLoseFocus(TQHooterView& field) override;
    bool hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void displayCompletions(const TQNamedElements& options, const QString& typed, Range range);
    void applyCompletion(const TQNamedElement* element);
    void displayNewElementDialogForElement(const Ref<const TQNamedElement>& element);
    void askOwnerToCreateNewElement(const TQNamedElement& element);
    void tellOwnerChanged();
    // The caret's element index in the present text.
    std::uint64_t caretElementIndex() const;
    void placeCaretAtElementIndex(std::uint64_t index);
    // The range's first rectangle in the field (y down); the field's bottom-left corner when it has
    // none.
    QRectF rectForTextRange(Range range) const;

    TQNamedElementSetEditorOwner* elementOwner_ = nullptr;
    TQNamedElements repertoire_;
    TQNamedElements lastElementSet_;
    std::unique_ptr<TQNamedElementCompletionListDisplay> completionList_;
    std::unique_ptr<TQNamedElementElementCreationDialog> creationDialog_;
};

}  // namespace kavrit
