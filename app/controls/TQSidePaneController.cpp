// The side pane's controller base: the view made once, owned until a header takes it.

#include "app/controls/TQSidePaneController.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kavrit {

QVBoxLayout* TQMakeSidePaneRoot(QWidget* root, const QString& objectName) {
    root->setObjectName(objectName);
    // Without this a child widget does not paint its palette's Window colour.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    root->setPalette(palette);
    // Constructed with the widget, the layout installs itself on it; root must not have a layout
    // yet.
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QLabel* TQMakeSidePaneNotice(QWidget* parent, const QString& objectName) {
    auto* notice = new QLabel(parent);
    notice->setObjectName(objectName);
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setContentsMargins(10, 0, 10, 0);
    QFont font = notice->font();
    font.setPointSizeF(22);
    notice->setFont(font);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::WindowText, QColor(191, 191, 191));
    notice->setPalette(palette);
    return notice;
}

TQSidePaneController::TQSidePaneController(QString identifier, QString iconName, QString localizedName)
    : identifier_(std::move(identifier)), iconName_(std::move(iconName)), localizedName_(std::move(localizedName)) {}

TQSidePaneController::~TQSidePaneController() {
    // Deletes only a view made here that still exists and has no parent to delete it. The QPointer
    // reads null once the view has been destroyed elsewhere.
    if (ownsView_ && view_ && !view_->parentWidget()) delete view_.data();
}

// makeView is called here and not in the constructor, where a subclass's override would not run.
// If a parent has destroyed the view, the pointer is null and the next call builds a new one.
QWidget* TQSidePaneController::view() {
    if (!view_) {
        view_ = makeView();
        ownsView_ = true;
    }
    return view_;
}

QWidget* TQSidePaneController::makeView() {
    auto* pane = new QWidget;
    pane->setObjectName(identifier_ + QStringLiteral("_pane"));
    pane->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(pane);
    auto* title = new QLabel(localizedName_, pane);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A disabled label is drawn in the palette's disabled text colour.
    title->setEnabled(false);
    layout->addWidget(title);
    layout->addStretch(1);
    return pane;
}

}  // namespace kavrit
