#pragma once
// The one-line field that lists story characters or locations as name tokens (TQNamedElement.h).
// While the user types, the field offers the matching elements of its repertoire in a completion
// list under the typed text; Return turns the typed text into a token (an element matched
// case-insensitively, or a new one for which a "Create <token>?" prompt asks the owner to make a
// record); losing the focus drops typed text. Main thread only.

#include "app/story/TQNamedElement.h"
#include "app/views/TQHooterView.h"

#include <memory>

namespace kavrit {

class TQNamedElementCompletionListDisplay;
class TQNamedElementElementCreationDialog;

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
