/*
 * Lays out a one-row find and replace bar and turns its two expression fields into find actions
 * that its owner carries out. Buttons and the Return key lead to find() or replaceAll(), which
 * build an action from the fields, record it as recent, call the owner and report the outcome in
 * the status label. The strip is also the delegate of both fields, through which it handles
 * Return, Tab, pastes and edits. The find field is kept in step with the shared find buffer in
 * both directions, while the replace field never touches it.
 */
#include "app/findui/TQPlainFindStrip.h"

#include "app/findui/FindUITr.h"

#include "app/views/TQKavritFieldFrameView.h"

#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindBuffer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kavrit {

namespace {

// The strip's height is the field's 22 plus the row's margins of 4 above and below.
constexpr int kStripHeight = 30;
constexpr int kFieldHeight = 22;

}  // namespace

TQPlainFindStrip::TQPlainFindStrip(TQPlainFindStripOwner& owner, QWidget* parent)
    : QWidget(parent), owner_(owner), beep_([] { QApplication::beep(); }) {
    setObjectName(QStringLiteral("findStrip"));
    setAutoFillBackground(true);
    resize(600, kStripHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    editor_ = new TQKavritRegexField(this);
    editor_->setObjectName(QStringLiteral("findField"));
    editor_->setSingleLine(true);
    editor_->setDelegate(this);
    editor_->resize(300, kFieldHeight);
    // embed() creates the frame, so frameView() can be used only after it; the layout below takes
    // the frames, not the fields.
    editor_->embed();
    editor_->frameView()->setFixedHeight(kFieldHeight);
    editor_->setHasInsertPopup(true);
    replaceEditor_ = new TQKavritRegexField(this);
    replaceEditor_->setObjectName(QStringLiteral("replaceField"));
    replaceEditor_->setSingleLine(true);
    replaceEditor_->setIsReplace(true);
    replaceEditor_->setDelegate(this);
    replaceEditor_->resize(300, kFieldHeight);
    replaceEditor_->embed();
    replaceEditor_->frameView()->setFixedHeight(kFieldHeight);
    replaceEditor_->setHasInsertPopup(true);
    previous_ = new QPushButton(FindUITr::tr("Previous"), this);
    previous_->setObjectName(QStringLiteral("findPrevious"));
    next_ = new QPushButton(FindUITr::tr("Next"), this);
    next_->setObjectName(QStringLiteral("findNext"));
    replaceAll_ = new QPushButton(FindUITr::tr("Replace All"), this);
    replaceAll_->setObjectName(QStringLiteral("replaceAll"));
    done_ = new QPushButton(FindUITr::tr("Done"), this);
    done_->setObjectName(QStringLiteral("findDone"));
    // Without focus on click the buttons leave the keyboard focus in the field, and the user can
    // go on typing after a search.
    for (QPushButton* button : {previous_, next_, replaceAll_, done_}) button->setFocusPolicy(Qt::NoFocus);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("findStatus"));
    // Reserves the width of this message, so that the fields don't shrink when it appears in the
    // empty label.
    status_->setMinimumWidth(status_->fontMetrics().horizontalAdvance(FindUITr::tr("Nothing Replaced")));
    row->addWidget(editor_->frameView(), 1);
    row->addWidget(replaceEditor_->frameView(), 1);
    row->addWidget(status_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(replaceAll_);
    row->addWidget(done_);
    connect(previous_, &QPushButton::clicked, this, [this] { findPrevious(); });
    connect(next_, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replaceAll_, &QPushButton::clicked, this, [this] { replaceAll(); });
    connect(done_, &QPushButton::clicked, this, [this] { done(); });
}

// The fields are child widgets, destroyed by the QWidget base after this class's own part is gone.
// Detaching the delegate first keeps them from calling into it during that time.
TQPlainFindStrip::~TQPlainFindStrip() {
    editor_->setDelegate(nullptr);
    replaceEditor_->setDelegate(nullptr);
}

QString TQPlainFindStrip::statusText() const { return status_->text(); }
void TQPlainFindStrip::setStatus(const QString& text) { status_->setText(text); }

// Location and options are fixed: a search from this strip covers everything and ignores case.
Ref<const TQFindAction> TQPlainFindStrip::findAction() const {
    return makeRef<TQFindAction>(TQFindActionFields{.findExpression = editor_->regex(),
                                                    .replaceExpression = replaceEditor_->regex(),
                                                    .matchLocation = kTQMatchLocationEverywhere,
                                                    .matchOptions = kTQMatchIgnoreCase});
}

// Without a manager nothing is recorded and the search goes on as usual.
void TQPlainFindStrip::addRecentSearch(const TQFindAction& action) {
    // A failed write is reported by the store.
    if (manager_) (void)manager_->addRecentFindAction(action);
}

void TQPlainFindStrip::focusFindField() {
    editor_->adjustFrame();
    editor_->invalidateRendering();
    editor_->setFocus(Qt::OtherFocusReason);
    // With everything selected, the first typed character replaces the previous expression.
    editor_->selectAll();
}

// An empty expression only beeps: nothing is recorded, the owner isn't called and the status
// stays. Otherwise the action is recorded before the search runs, so one that finds nothing is
// among the recent ones too.
bool TQPlainFindStrip::find(bool backwards) {
    if (editor_->regex()->isEmpty()) {
        beep_();
        return false;
    }
    const Ref<const TQFindAction> action = findAction();
    addRecentSearch(*action);
    if (owner_.plainFindStripFind(*action, backwards)) {
        setStatus({});
        return true;
    }
    setStatus(FindUITr::tr("Nothing Found"));
    beep_();
    return false;
}

// Returns the owner's count, 3 giving "3 Replaced". An empty find expression returns 0 without a
// beep or a new status, unlike find().
std::uint64_t TQPlainFindStrip::replaceAll() {
    if (editor_->regex()->isEmpty()) return 0;
    const Ref<const TQFindAction> action = findAction();
    addRecentSearch(*action);
    const std::uint64_t count = owner_.plainFindStripReplaceAll(*action);
    if (count == 0) {
        setStatus(FindUITr::tr("Nothing Replaced"));
        beep_();
    } else {
        setStatus(FindUITr::tr("%1 Replaced").arg(count));
    }
    return count;
}

bool TQPlainFindStrip::findNext() { return find(false); }
bool TQPlainFindStrip::findPrevious() { return find(true); }
void TQPlainFindStrip::done() { owner_.plainFindStripDone(); }

void TQPlainFindStrip::keyPressEvent(QKeyEvent* event) {
    // Returning without the base call leaves the event accepted, so Escape doesn't travel on to
    // the parent widget.
    if (event->key() == Qt::Key_Escape) return done();
    QWidget::keyPressEvent(event);
}

void TQPlainFindStrip::loadFromFindBuffer() {
    const Ref<const TQRegexGroup>& buffered = TQFindBuffer::shared().expression();
    // An equal expression is left alone, which keeps the field's undo stack; a load that changes
    // the field clears it, so undo can't bring back what was there before.
    if (buffered->isEqual(*editor_->regex())) return;
    editor_->setRegex(buffered);
    editor_->clearUndoStack();
}

// The text becomes one literal element, so characters such as "*" stand for themselves. Writing it
// to the buffer as well makes a later loadFromFindBuffer() find both equal. Empty text changes
// nothing.
void TQPlainFindStrip::loadFindString(const QString& text) {
    if (text.isEmpty()) return;
    editor_->setRegex(TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(text)}));
    editor_->clearUndoStack();
    TQFindBuffer::shared().writeExpression(editor_->regex());
}

// Both fields report here, and the sender decides: an edit of the replace field must not overwrite
// the shared find expression.
void TQPlainFindStrip::regexEditorRegexChanged(TQRegexEditor& editor, const Ref<const TQRegexGroup>& regex) {
    if (&editor == editor_) TQFindBuffer::shared().writeExpression(regex);
}

// Return searches forwards from either field; in the replace field, too, it replaces nothing.
bool TQPlainFindStrip::regexEditorInsertNewline(TQRegexEditor&) {
    findNext();
    return true;
}

// Tab goes to the other field with its content selected.
bool TQPlainFindStrip::regexEditorInsertTab(TQRegexEditor& editor) {
    TQKavritRegexField* other = &editor == editor_ ? replaceEditor_ : editor_;
    other->setFocus(Qt::TabFocusReason);
    other->selectAll();
    return true;
}

std::optional<Ref<const TQRegexGroup>>
TQPlainFindStrip::regexEditorFilterPastedRegex(TQRegexEditor& editor, const Ref<const TQRegexGroup>& group,
                                               std::int64_t offset) {
    // A pasted group is converted to suit the receiving field; the offset matters only for a
    // replace expression.
    if (&editor == replaceEditor_) return group->regexGroupByConvertingToReplaceExpression(offset);
    return group->regexGroupByConvertingToSearchExpression();
}

}  // namespace kavrit
