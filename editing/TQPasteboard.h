#pragma once
// The editors' view of a pasteboard: typed items of data, read by type and written as a whole set
// that replaces what the pasteboard held. Pasteboard types are the program's own names; on the
// system clipboard each travels under the MIME type of one table (TQMimeTypeForPasteboardType).
//
// - TQMemoryPasteboard keeps its items in memory: named pasteboards (the program's private one)
//   and the general pasteboard of programs that bind no editing platform (TQEditingPlatform.h).
// - The system clipboard is the platform's (editing/desktop's TQClipboardPasteboard).
// - TQMimeDataPasteboard reads the data a drop hands over; writing to it does nothing.
//
// Main thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/foundation/Value.h"

#include <memory>
#include <utility>
#include <vector>

class QMimeData;

namespace kavrit {

class TQImageData;
class TQStyleEnvironment;

// The program's own types.
inline const QString kTQKavritCharacterAttributesPasteboardType = QStringLiteral("TQKavritCharacterAttributesXML");
inline const QString kTQKavritParagraphAttributesPasteboardType = QStringLiteral("TQKavritParagraphAttributesXML");
inline const QString kTQKavritListAttributesPasteboardType = QStringLiteral("TQKavritListAttributesXML");
inline const QString kTQKavritCitationPasteboardType = QStringLiteral("TQKavritCitationPasteboardType");
inline const QString kTQKavritImagePasteboardType = QStringLiteral("TQKavritImagePasteboardType");
inline const QString kTQKavritImageDataPasteboardType = QStringLiteral("TQKavritImageDataPasteboardType");
inline const QString kTQKavritTextBoxPasteboardType = QStringLiteral("TQKavritTextBoxPasteboardType");
// The find expression editor's fragments: an expression in find's XML form, and the number of
// capturing groups before it where it was copied.
inline const QString kTQRegexXMLPasteboardType = QStringLiteral("TQRegexXMLType");
inline const QString kTQRegexGroupOffsetPasteboardType = QStringLiteral("TQRegexGroupOffsetType");
inline const QString kTQKavritExternalCitationPasteboardType = QStringLiteral("KavritExternalCitationPasteboardType");
// An outside reference manager's citation (presence only) and its record (XML text).
inline const QString kTQOutsideCitationPasteboardType = QStringLiteral("CorePasteboardFlavorType 0x53524345");
inline const QString kTQOutsideCitationRecordPasteboardType = QStringLiteral("CorePasteboardFlavorType 0x52454658");
// Empty data: the copied selection was a word selection.
inline const QString kTQSmartPastePasteboardType = QStringLiteral("NeXT smart paste pasteboard type");
// The platform's types are MIME types already.
inline const QString kTQRTFPasteboardType = QStringLiteral("text/rtf");
inline const QString kTQHTMLPasteboardType = QStringLiteral("text/html");
inline const QString kTQStringPasteboardType = QStringLiteral("text/plain");
// The name of the program's private pasteboard.
inline const QString kTQPrivatePasteboardName = QStringLiteral("Kavrit private pasteboard");

// The MIME type a pasteboard type has on the system clipboard ("application/x-kavrit-..." for the
// program's own, the type itself for MIME types); the MIME types that also read as the type
// (RTF as "application/rtf", HTML and plain text with a charset).
QString TQMimeTypeForPasteboardType(const QString& type);
QStringList TQMimeTypesReadAsPasteboardType(const QString& type);
// The program's own types of a picture or text box standing in the text.
const QStringList& TQGraphicObjectPasteboardTypes();

// What a paste conversion makes of the pasteboard (convertedPasteboard).
enum class TQPasteboardConversion {
    CharacterAttributes = 0,
    ParagraphAttributes = 1,
    ListAttributes = 2,
    PlainText = 3
};

class TQPasteboard {
public:
    struct Item {
        QString type;
        QByteArray data;
        // Written as text (QMimeData::setText and setHtml on the clipboard).
        bool isString = false;
    };

    virtual ~TQPasteboard() = default;

    // The general pasteboard: the bound editing platform's clipboard, else one in memory.
    static TQPasteboard& generalPasteboard();
    // The named pasteboard of this process, made on first use.
    static TQPasteboard& pasteboardWithName(const QString& name);
    static TQPasteboard& privatePasteboard() { return pasteboardWithName(kTQPrivatePasteboardName); }

    // The first of the types that the pasteboard holds; empty when it holds none of them.
    virtual QString availableTypeFromArray(const QStringList& types) const = 0;
    // Empty when the pasteboard holds no item of the type.
    virtual QByteArray dataForType(const QString& type) const = 0;
    // Null when there is no item of the type; UTF-8 data read as text.
    virtual QString stringForType(const QString& type) const;
    bool hasType(const QString& type) const { return !availableTypeFromArray({type}).isEmpty(); }
    // The plain string, canonically precomposed; null when there is none.
    QString plainString() const;
    // The picture of the platform's image types (or an image file named); null for none.
    virtual Ref<const TQImageData> imageData() const;
    // Whether the pasteboard holds what imageData reads (an image type, or files named), asking
    // for the types alone: validation calls it, the data is not read.
    virtual bool hasImage() const;

    // Clear the pasteboard, then write the one item.
    void setDataForType(const QByteArray& data, const QString& type) { writeItems({{type, data, false}}); }
    void setStringForType(const QString& string, const QString& type) { writeItems({{type, string.toUtf8(), true}}); }
    // Collected writing: startAdd empties the collection, a later item of a type replaces an
    // earlier one, endAdd replaces the pasteboard's contents with the collection.
    void startAdd() { collected_.clear(); }
    void addData(const QByteArray& data, const QString& type) { collect({type, data, false}); }
    void addString(const QString& string, const QString& type) { collect({type, string.toUtf8(), true}); }
    void endAdd() { writeItems(std::exchange(collected_, {})); }
    void clear() {
        startAdd();
        endAdd();
    }

    // The pasteboard in the form the commands pasting attributes or plain text read: this one
    // when it holds the attributes already, the private pasteboard with the attributes of the
    // first character of copied text (matched in the environment, may be null) or with the plain
    // string; null when there is nothing to convert.
    TQPasteboard* convertedPasteboard(TQPasteboardConversion conversion, TQStyleEnvironment* environment);
    // Whether the pasteboard holds a type the conversion reads, by its types alone (the data is
    // not read, so the conversion may still find nothing in it).
    bool holdsTypeForConversion(TQPasteboardConversion conversion) const;

protected:
    // Replaces the whole contents with the items, in order.
    virtual void writeItems(std::vector<Item> items) = 0;

private:
    void collect(Item item);
    std::vector<Item> collected_;
};

class TQMemoryPasteboard final : public TQPasteboard {
public:
    QString availableTypeFromArray(const QStringList& types) const override;
    QByteArray dataForType(const QString& type) const override;
    bool isEmpty() const { return items_.empty(); }
    const std::vector<Item>& items() const { return items_; }

protected:
    void writeItems(std::vector<Item> items) override { items_ = std::move(items); }

private:
    const Item* find(const QString& type) const;
    std::vector<Item> items_;
};

// Data handed over by a drop (or null: none); not retained, it must outlive the wrapper. Read only.
class TQMimeDataPasteboard final : public TQPasteboard {
public:
    explicit TQMimeDataPasteboard(const QMimeData* data) : data_(data) {}
    QString availableTypeFromArray(const QStringList& types) const override;
    QByteArray dataForType(const QString& type) const override;
    QString stringForType(const QString& type) const override;
    Ref<const TQImageData> imageData() const override;
    bool hasImage() const override;

protected:
    void writeItems(std::vector<Item>) override {}

private:
    const QMimeData* data_;
};

// The MIME data of the items, as the clipboard is given them: plain text with LF line ends.
std::unique_ptr<QMimeData> TQMimeDataWithPasteboardItems(const std::vector<TQPasteboard::Item>& items);

}  // namespace kavrit
