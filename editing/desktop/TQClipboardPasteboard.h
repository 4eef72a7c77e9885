#pragma once
// The system clipboard (QClipboard's Clipboard mode) as a pasteboard, read as the data of a drop
// is (TQMimeDataPasteboard) and resolved on every call. Without a QGuiApplication it holds nothing
// and writing to it does nothing.
//
// Main thread only.

#include "editing/TQPasteboard.h"

namespace kavrit {

class TQClipboardPasteboard final : public TQPasteboard {
public:
    QString availableTypeFromArray(const QStringList& types) const override;
    QByteArray dataForType(const QString& type) const override;
    QString stringForType(const QString& type) const override;
    Ref<const TQImageData> imageData() const override;
    bool hasImage() const override;

protected:
    void writeItems(std::vector<Item> items) override;
};

}  // namespace kavrit
