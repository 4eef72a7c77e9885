#include "app/styleui/TQStyleSetsEditorWindow.h"

#include "app/styleui/StyleUITr.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

TQStyleSetsEditorWindow::TQStyleSetsEditorWindow(TQStyleSetManager& manager, TQStyleSetManagerClient* document,
                                                 QWidget* parent)
    : QDialog(parent), session_(manager) {
    setObjectName(QStringLiteral("styleSetsEditor"));
    setWindowTitle(StyleUITr::tr("Style Sets"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("styleSetsList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto button = [this](const QString& title, const char* name) {
        auto* b = new QPushButton(title, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    add_ = button(StyleUITr::tr("&Add"), "addStyleSet");
    duplicate_ = button(StyleUITr::tr("&Duplicate"), "duplicateStyleSet");
    delete_ = button(StyleUITr::tr("Dele&te"), "deleteStyleSet");
    makeGlobal_ = button(StyleUITr::tr("Make &Global"), "makeGlobalStyleSet");
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("styleSetName"));
    locked_ = new QCheckBox(StyleUITr::tr("&Locked"), this);
    locked_->setObjectName(QStringLiteral("styleSetLocked"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("styleSetMessage"));
    message_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(QDialogButtonBox::Save);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    save_->setText(StyleUITr::tr("&Save"));
    save_->setObjectName(QStringLiteral("saveStyleSets"));
    cancel_->setObjectName(QStringLiteral("cancelStyleSets"));

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {add_, duplicate_, delete_, makeGlobal_}) commands->addWidget(b);
    commands->addStretch();
    auto* fields = new QGridLayout;
    auto* nameLabel = new QLabel(StyleUITr::tr("&Name:"), this);
    nameLabel->setBuddy(name_);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(locked_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(commands);
    layout->addLayout(fields);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (reloading_) return;
        renameProblem_.clear();
        session_.selectRow(row);
        reload();
    });
    connect(add_, &QPushButton::clicked, this, [this] { runCommand([this] { session_.addStyleSet(); }); });
    connect(duplicate_, &QPushButton::clicked, this, [this] { runCommand([this] { session_.duplicateStyleSet(); }); });
    connect(delete_, &QPushButton::clicked, this, [this] { runCommand([this] { session_.deleteStyleSet(); }); });
    connect(makeGlobal_, &QPushButton::clicked, this, [this] { runCommand([this] { session_.makeGlobal(); }); });
    connect(locked_, &QCheckBox::toggled, this, [this](bool on) {
        if (!reloading_) runCommand([this, on] { session_.setCurrentSetLocked(on); });
    });
    connect(name_, &QLineEdit::editingFinished, this, &TQStyleSetsEditorWindow::renameFromField);
    connect(save_, &QPushButton::clicked, this, &TQStyleSetsEditorWindow::saveSession);
    connect(cancel_, &QPushButton::clicked, this, &TQStyleSetsEditorWindow::cancelSession);

    session_.start(document);
    if (!session_.current() && session_.rowCount() > 0) session_.selectRow(0);
    reload();
}

TQStyleSetsEditorWindow::~TQStyleSetsEditorWindow() { session_.cancel(); }

void TQStyleSetsEditorWindow::runCommand(const std::function<void()>& command) {
    renameProblem_.clear();
    command();
    changed_ = true;
    reload();
}

void TQStyleSetsEditorWindow::renameFromField() {
    if (reloading_ || !session_.current()) return;
    const QString name = name_->text();
    if (name == session_.current()->editableSet()->name()) return;
    renameProblem_ = session_.renameCurrentSet(name);
    if (renameProblem_.isEmpty()) changed_ = true;
    reload();
}

void TQStyleSetsEditorWindow::reload() {
    reloading_ = true;
    list_->clear();
    for (std::size_t row = 0; row < session_.rowCount(); ++row) {
        const QString name = session_.setAtRow(row)->editableSet()->name();
        // The documents' own sets are marked as in the style-set menu.
        list_->addItem(row < session_.globalCount() ? name : StyleUITr::tr("%1 %2").arg(QChar(0x25C6), name));
    }
    list_->setCurrentRow(session_.rowOfSet(session_.current()));
    if (const TQEditableStyleSet* current = session_.current()) {
        // A refused name stays in the field with its reason.
        if (renameProblem_.isEmpty()) name_->setText(current->editableSet()->name());
        locked_->setChecked(current->isLocked());
    } else {
        name_->clear();
        locked_->setChecked(false);
    }
    reloading_ = false;
    validate();
}

void TQStyleSetsEditorWindow::validate() {
    const TQEditableStyleSet* current = session_.current();
    const bool running = session_.inSession();
    const bool unlocked = current && !current->isLocked();
    add_->setEnabled(running && (!current || unlocked));
    duplicate_->setEnabled(running && unlocked);
    delete_->setEnabled(running && unlocked && session_.canDeleteCurrentSet());
    makeGlobal_->setEnabled(running && session_.canMakeCurrentSetGlobal());
    name_->setEnabled(running && unlocked);
    locked_->setEnabled(running && current);
    save_->setEnabled(running);
    const QString message = session_.message();
    message_->setText(renameProblem_.isEmpty() ? message
                      : message.isEmpty()      ? renameProblem_
                                               : renameProblem_ + u'\n' + message);
}

void TQStyleSetsEditorWindow::saveSession() {
    renameFromField();
    if (!renameProblem_.isEmpty()) return;
    session_.save();
    changed_ = false;
    accept();
}

void TQStyleSetsEditorWindow::cancelSession() {
    session_.cancel();
    changed_ = false;
    QDialog::reject();
}

void TQStyleSetsEditorWindow::reject() {
    // Escape and the title bar's close: Cancel, asked first when something changed.
    if (changed_) {
        const bool drop = confirmDiscardChanges
                              ? confirmDiscardChanges()
                              : QMessageBox::question(this, StyleUITr::tr("Style Sets"),
                                                      StyleUITr::tr("Discard the changes to the style sets?"),
                                                      QMessageBox::Discard | QMessageBox::Cancel,
                                                      QMessageBox::Cancel) == QMessageBox::Discard;
        if (!drop) return;
    }
    cancelSession();
}

void TQStyleSetsEditorWindow::closeEvent(QCloseEvent* event) {
    if (session_.inSession()) {
        reject();
        if (session_.inSession()) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

}  // namespace kavrit
