#pragma once
// The plain find strip of a document window: one find expression field on a single line (its insert
// popup at its left), the
// Previous, Next and Done buttons. Return in the editor and Next find forward, Previous backward,
// through the owner (the document's find); nothing found beeps. Done and Escape hand the focus
// back to the owner, which closes the strip through its container (the split's find-strip slot).
// The expression stays when the strip closes, for Find Next and Find Previous from the menu, and
// goes to the find buffer all windows share (TQFindBuffer.h) at every change.
// Main thread only.

#include "app/findui/TQKavritRegexField.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace kavrit {

class TQFindStripContainer;

class TQPlainFindStripOwner {
public:
    virtual ~TQPlainFindStripOwner() = default;
    // Finds and selects the next match (backwards: the previous); false when there is none.
    virtual bool plainFindStripFind(const Ref<const TQRegexGroup>& regex, bool backwards) = 0;
    // The strip is done: close it and focus the text.
    virtual void plainFindStripDone() = 0;
};

class TQPlainFindStrip final : public QWidget, private TQRegexEditorDelegate {
    Q_OBJECT
public:
    explicit TQPlainFindStrip(TQPlainFindStripOwner& owner, QWidget* parent = nullptr);
    ~TQPlainFindStrip() override;

    TQKavritRegexField& findEditor() const { return *editor_; }
    QPushButton& previousButton() const { return *previous_; }
    QPushButton& nextButton() const { return *next_; }
    QPushButton& doneButton() const { return *done_; }
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

    // Focuses the find field with its expression selected.
    void focusFindField();
    // Through the owner with the field's expression; an empty one beeps. The answer: found.
    bool findNext();
    bool findPrevious();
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
    void regexEditorRegexChanged(TQRegexEditor&, const Ref<const TQRegexGroup>& regex) override;
    bool regexEditorInsertNewline(TQRegexEditor&) override;
    bool regexEditorInsertTab(TQRegexEditor&) override;
    std::optional<Ref<const TQRegexGroup>>
    regexEditorFilterPastedRegex(TQRegexEditor&, const Ref<const TQRegexGroup>& group, std::int64_t) override;

    TQPlainFindStripOwner& owner_;
    TQKavritRegexField* editor_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* done_ = nullptr;
    std::function<void()> beep_;
};

}  // namespace kavrit
