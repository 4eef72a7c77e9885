/*
 * Forwards each read to a short-lived TQMimeDataPasteboard over the clipboard's present contents,
 * and turns written items into one mime object.
 */
#include "editing/desktop/TQClipboardPasteboard.h"

#include "model/content/TQImageData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kavrit {

namespace {

QClipboard* systemClipboard() {
    // QGuiApplication::clipboard() needs a running GUI application; the cast gives null both
    // without an application and with a plain QCoreApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The clipboard owns the mime data and may replace it when its contents change, so the wrapper is
// made per call and not kept.
TQMimeDataPasteboard current() {
    QClipboard* clipboard = systemClipboard();
    return TQMimeDataPasteboard(clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr);
}

}  // namespace

QString TQClipboardPasteboard::availableTypeFromArray(const QStringList& types) const {
    return current().availableTypeFromArray(types);
}

QByteArray TQClipboardPasteboard::dataForType(const QString& type) const { return current().dataForType(type); }

QString TQClipboardPasteboard::stringForType(const QString& type) const { return current().stringForType(type); }

Ref<const TQImageData> TQClipboardPasteboard::imageData() const { return current().imageData(); }

bool TQClipboardPasteboard::hasImage() const { return current().hasImage(); }

void TQClipboardPasteboard::writeItems(std::vector<Item> items) {
    QClipboard* clipboard = systemClipboard();
    if (!clipboard) return;
    if (items.empty()) {
        clipboard->clear(QClipboard::Clipboard);
        return;
    }
    // setMimeData takes ownership, hence the release; deleting the object here as well would free
    // it twice.
    clipboard->setMimeData(TQMimeDataWithPasteboardItems(items).release(), QClipboard::Clipboard);
}

}  // namespace kavrit
