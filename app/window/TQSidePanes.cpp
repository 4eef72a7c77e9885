// The side panes' controllers over empty panes.

#include "app/window/TQSidePanes.h"

#include "app/window/WindowTr.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kavrit {

namespace {}  // namespace

TQSidePaneController::TQSidePaneController(QString identifier, QString iconName, QString localizedName)
    : identifier_(std::move(identifier)), iconName_(std::move(iconName)), localizedName_(std::move(localizedName)) {}

TQSidePaneController::~TQSidePaneController() {
    if (ownsView_ && view_ && !view_->parentWidget()) delete view_.data();
}

QWidget* TQSidePaneController::view() {
    if (!view_) {
        auto* pane = new QWidget;
        pane->setObjectName(identifier_ + QStringLiteral("_pane"));
        pane->setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(pane);
        auto* title = new QLabel(localizedName_, pane);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        title->setEnabled(false);
        layout->addWidget(title);
        layout->addStretch(1);
        view_ = pane;
        ownsView_ = true;
    }
    return view_;
}

TQOutlinePaneViewController::TQOutlinePaneViewController()
    : TQSidePaneController(kTQSidePaneOutline, QStringLiteral("aux_header_outline"), WindowTr::tr("Outline")) {}

Ref<const Dictionary> TQOutlinePaneViewController::stateDictionaryXML() const {
    return state_ ? state_ : Ref<const Dictionary>(Dictionary::make());
}

TQStoryPaneViewController::TQStoryPaneViewController()
    : TQSidePaneController(kTQSidePaneStory, QStringLiteral("aux_header_story"), WindowTr::tr("Story")) {}

TQIndexPaneViewController::TQIndexPaneViewController()
    : TQSidePaneController(kTQSidePaneIndex, QStringLiteral("aux_header_index"), WindowTr::tr("Index")) {}

}  // namespace kavrit
