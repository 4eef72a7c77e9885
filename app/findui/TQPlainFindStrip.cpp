#include "app/findui/TQPlainFindStrip.h"

#include "app/findui/FindUITr.h"

#include "app/views/TQKavritFieldFrameView.h"

#include "findsets/TQFindBuffer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace kavrit {

namespace {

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
    editor_->embed();
    editor_->frameView()->setFixedHeight(kFieldHeight);
    editor_->setHasInsertPopup(true);
    previous_ = new QPushButton(FindUITr::tr("Previous"), this);
    previous_->setObjectName(QStringLiteral("findPrevious"));
    next_ = new QPushButton(FindUITr::tr("Next"), this);
    next_->setObjectName(QStringLiteral("findNext"));
    done_ = new QPushButton(FindUITr::tr("Done"), this);
    done_->setObjectName(QStringLiteral("findDone"));
    for (QPushButton* button : {previous_, next_, done_}) button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(editor_->frameView(), 1);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(done_);
    connect(previous_, &QPushButton::clicked, this, [this] { findPrevious(); });
    connect(next_, &QPushButton::clicked, this, [this] { findNext(); });
    connect(done_, &QPushButton::clicked, this, [this] { done(); });
}

TQPlainFindStrip::~TQPlainFindStrip() { editor_->setDelegate(nullptr); }

void TQPlainFindStrip::focusFindField() {
    editor_->adjustFrame();
    editor_->invalidateRendering();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->selectAll();
}

bool TQPlainFindStrip::find(bool backwards) {
    const Ref<const TQRegexGroup>& regex = editor_->regex();
    if (regex->isEmpty()) {
        beep_();
        return false;
    }
    if (owner_.plainFindStripFind(regex, backwards)) return true;
    beep_();
    return false;
}

bool TQPlainFindStrip::findNext() { return find(false); }
bool TQPlainFindStrip::findPrevious() { return find(true); }
void TQPlainFindStrip::done() { owner_.plainFindStripDone(); }

void TQPlainFindStrip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return done();
    QWidget::keyPressEvent(event);
}

void TQPlainFindStrip::loadFromFindBuffer() {
    const Ref<const TQRegexGroup>& buffered = TQFindBuffer::shared().expression();
    if (buffered->isEqual(*editor_->regex())) return;
    editor_->setRegex(buffered);
    editor_->clearUndoStack();
}

void TQPlainFindStrip::loadFindString(const QString& text) {
    if (text.isEmpty()) return;
    editor_->setRegex(TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(text)}));
    editor_->clearUndoStack();
    TQFindBuffer::shared().writeExpression(editor_->regex());
}

void TQPlainFindStrip::regexEditorRegexChanged(TQRegexEditor&, const Ref<const TQRegexGroup>& regex) {
    TQFindBuffer::shared().writeExpression(regex);
}

bool TQPlainFindStrip::regexEditorInsertNewline(TQRegexEditor&) {
    findNext();
    return true;
}

// Tab hands the focus back to the text.
bool TQPlainFindStrip::regexEditorInsertTab(TQRegexEditor&) {
    done();
    return true;
}

std::optional<Ref<const TQRegexGroup>>
TQPlainFindStrip::regexEditorFilterPastedRegex(TQRegexEditor&, const Ref<const TQRegexGroup>& group, std::int64_t) {
    return group->regexGroupByConvertingToSearchExpression();
}

}  // namespace kavrit
