#pragma once
// The find strip of a document window: the find and the replace expression fields on one line
// (each with its insert popup at its left), the Previous, Next, Replace All and Done buttons and a
// status text. Return in either field and Next find forward, Previous backward, through the owner
// (the document's find); Replace All replaces every match as one change and shows "N Replaced",
// or "Nothing Replaced". Nothing found or replaced beeps. Tab alternates between the two fields,
// selecting the content; Done and Escape hand the focus back to the owner, which closes the strip
// through its container (the split's find-strip slot). A search or Replace All with a find
// expression is added to the recent searches of the find action store, when one is set.
// The find expression stays when the strip closes, for Find Next and Find Previous from the menu,
// and goes to the find buffer all windows share (TQFindBuffer.h) at every change.
// Main thread only.

#include "app/findui/TQKavritRegexField.h"

#include "findsets/TQFindAction.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace kavrit {

class TQFindActionManager;
class TQFindStripContainer;

class TQPlainFindStripOwner {
public:
    virtual ~TQPlainFindStripOwner() = default;
    // Finds and selects the next match of the action's find side (backwards: the previous); false
    // when there is none.
    virtual bool plainFindStripFind(const TQFindAction& action, bool backwards) = 0;
    // Replaces every match as one change; the count.
    virtual std::uint64_t plainFindStripReplaceAll(const TQFindAction& action) = 0;
    // The strip is done: close it and focus the text.
    virtual void plainFindStripDone() = 0;
};

class TQPlainFindStrip final : public QWidget, private TQRegexEditorDelegate {
    Q_OBJECT
public:
    explicit TQPlainFindStrip(TQPlainFindStripOwner& owner, QWidget* parent = nullptr);
    ~TQPlainFindStrip() override;

    TQKavritRegexField& findEditor() const { return *editor_; }
    TQKavritRegexField& replaceEditor() const { return *replaceEditor_; }
    QPushButton& previousButton() const { return *previous_; }
    QPushButton& nextButton() const { return *next_; }
    QPushButton& replaceAllButton() const { return *replaceAll_; }
    QPushButton& doneButton() const { return *done_; }
    QString statusText() const;
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }
    // Where searches are kept as recent ones; none unless set (not owned).
    void setFindActionManager(TQFindActionManager* manager) { manager_ = manager; }

    // The strip's find action: both expressions, everywhere, ignoring case.
    Ref<const TQFindAction> findAction() const;

    // Focuses the find field with its expression selected.
    void focusFindField();
    // Through the owner with the field's expression; an empty one beeps. The answer: found.
    bool findNext();
    bool findPrevious();
    // The count replaced; nothing happens with an empty find expression.
    std::uint64_t replaceAll();
    void done();
    // The field's expression from the shared find buffer, when they differ (not undoable).
    void loadFromFindBuffer();
    // The text as the field's expression, one literal, written to the find buffer; nothing for an
    // empty text.
    void loadFindString(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool find(bool backwards);
    void addRecentSearch(const TQFindAction& action);
    void setStatus(const QString& text);
    void regexEditorRegexChanged(TQRegexEditor&, const Ref<const TQRegexGroup>& regex) override;
    bool regexEditorInsertNewline(TQRegexEditor&) override;
    bool regexEditorInsertTab(TQRegexEditor&) override;
    std::optional<Ref<const TQRegexGroup>>
    regexEditorFilterPastedRegex(TQRegexEditor&, const Ref<const TQRegexGroup>& group, std::int64_t) override;

    TQPlainFindStripOwner& owner_;
    TQKavritRegexField* editor_ = nullptr;
    TQKavritRegexField* replaceEditor_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
    QPushButton* done_ = nullptr;
    QLabel* status_ = nullptr;
    std::function<void()> beep_;
    TQFindActionManager* manager_ = nullptr;
};

}  // namespace kavrit
