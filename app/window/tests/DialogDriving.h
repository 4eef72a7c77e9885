#pragma once
// Driving Qt's own dialogs as a person does: the step runs once the dialog is up (the modal one,
// or the file dialog a command opened), the file name typed into its field and Return pressed.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kavrit::documenttest {

// The step on the application's modal dialog as soon as one shows.
inline void whenModal(std::function<void(QDialog&)> step) {
    QTimer::singleShot(0, [step = std::move(step)]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            whenModal(std::move(step));  // not up yet
            return;
        }
        step(*dialog);
    });
}

// The name typed into the file field, then Return; an absolute name's folder is opened first
// and listed before the name is typed.
inline void typeFileNameAndReturn(QDialog& dialog, const QString& name) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!files || !field) return;
    QString typed = name;
    if (QFileInfo(name).isAbsolute()) {
        bool listed = false;
        auto* model = files->findChild<QFileSystemModel*>();
        const auto connection =
            model ? QObject::connect(model, &QFileSystemModel::directoryLoaded, files, [&] { listed = true; })
                  : QMetaObject::Connection();
        files->setDirectory(QFileInfo(name).absolutePath());
        // The name is typed relative to the folder whether or not the listing came in time.
        if (model) (void)QTest::qWaitFor([&] { return listed; }, 5000);
        QObject::disconnect(connection);
        typed = QFileInfo(name).fileName();
    }
    field->clear();
    QTest::keyClicks(field, typed);
    // The completer's list would take the Return.
    if (QCompleter* completer = field->completer()) completer->popup()->hide();
    QTest::keyClick(field, Qt::Key_Return);
}

inline void cancel(QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }

}  // namespace kavrit::documenttest
