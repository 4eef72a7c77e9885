/*
 * Writes and lists files in a test's folder and turns menus into strings or finds their items, so
 * tests can compare whole lists at once.
 */
#include "app/styleui/tests/StyleUITestSupport.h"

#include <QDir>
#include <QFile>

namespace kavrit::styleuitest {

// Creates the folder if needed and replaces an existing file. A failed open or a short write
// aborts through qFatal.
void Support::writeRaw(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(folder());
    QFile out(file(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qUtf8Printable(name));
}

QStringList Support::files(const QString& folder) const {
    QStringList names = QDir(this->folder(folder)).entryList(QDir::Files, QDir::Name);
    // Cuts the last five characters, whatever they are, so names must end in a five-character
    // suffix, dot included.
    for (QString& name : names) name.chop(5);
    return names;
}

QStringList titles(const QMenu& menu, int from) {
    QStringList out;
    const QList<QAction*> items = menu.actions();
    // Starts at from, skipping earlier items.
    for (qsizetype i = from; i < items.size(); ++i) {
        const QAction& item = *items[i];
        if (item.isSeparator())
            out << (item.text().isEmpty() ? QStringLiteral("-") : u'[' + item.text() + u']');
        else
            out << item.text();
    }
    return out;
}

QAction* item(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->text() == title) return action;
    return nullptr;
}

QAction* itemWithTag(const QMenu& menu, int tag) {
    for (QAction* action : menu.actions())
        if (TQMenuItemTag(*action) == tag) return action;
    return nullptr;
}

}  // namespace kavrit::styleuitest
