// kavrit-testwindow: the end-to-end runner's own window, one line edit filling it. When the window
// closes (Ctrl+Q or closed by the window system) the program prints the line edit's text as
// UTF-8, then a newline, and exits 0.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>

#include <cstdio>

namespace kavrit {
namespace {

int runTestWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kavrit Test Window"));
    auto* edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("text"));
    window.setCentralWidget(edit);
    window.resize(560, 48);

    auto* quit = new QAction(QStringLiteral("Quit"), &window);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QAction::triggered, &window, &QWidget::close);
    window.addAction(quit);

    window.show();
    edit->setFocus();
    const int status = application.exec();
    const QByteArray text = edit->text().toUtf8();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return status;
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::runTestWindow(argc, argv); }
