#pragma once
// Typed streams of the content model's legacy forms, written item by item as the older versions
// wrote them, for the tests (here and in the document format) and as fuzz seeds.

#include "model/styles/tests/LegacyStreams.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kavrit::legacystreams {

// One run of an attributed string: its length and what writes its attribute dictionary's
// entries (keys before values), with their count.
struct Run {
    QString text;
    std::int32_t entryCount = 0;
    std::function<void()> writeEntries = [] {};
};

// An attributed string of runs, each with a dictionary of its own.
inline void writeAttributedString(TypedStreamWriter& w, const std::vector<Run>& runs) {
    w.beginObject({{"NSAttributedString", 0}, {"NSObject", 0}});
    QString all;
    for (const Run& r : runs) all += r.text;
    w.string(all);
    int number = 0;
    for (const Run& r : runs) {
        w.type("iI");
        w.integer(++number);
        w.integer(r.text.size());
        w.beginDictionary(r.entryCount);
        r.writeEntries();
        w.endObject();
    }
    w.endObject();
}

inline void writeNull(TypedStreamWriter& w) {
    w.beginObject({{"NSNull", 0}, {"NSObject", 0}});
    w.endObject();
}

inline void writeInlineDate(TypedStreamWriter& w, std::int32_t type, const QString& format) {
    w.beginObject({{"TQInlineDate", 0}, {"NSObject", 0}});
    w.i(type);
    w.string(format);
    w.endObject();
}

inline void writeTableGrid(TypedStreamWriter& w, const std::vector<float>& columns, const std::vector<float>& rows,
                           float leadingSpace, bool isRTL) {
    w.beginObject({{"TQTableGrid", 0}, {"NSObject", 0}});
    for (const auto* list : {&columns, &rows}) {
        w.beginArray(static_cast<std::int32_t>(list->size()));
        for (float v : *list) w.tqFloat(v);
        w.endObject();
    }
    w.f(leadingSpace);
    w.c(isRTL ? 1 : 0);
    w.endObject();
}

inline void writeCellBorder(TypedStreamWriter& w) {
    w.beginObject({{"TQCellBorder", 0}, {"NSObject", 0}});
    w.i(1);
    w.f(1);
    w.rgbColor(0, 0, 0);
    w.endObject();
}

// A cell of the class version at (x, y, 1, 1); before version 2 the background is a colour.
inline void writeTableCell(TypedStreamWriter& w, int version, std::int32_t x, std::int32_t y, const QString& text,
                           float backgroundRed = 1) {
    w.beginObject({{"TQTableCell", version}, {"NSObject", 0}});
    for (std::int32_t v : {x, y, 1, 1}) w.i(v);
    w.attributedString(text + QChar(0x0003));
    w.i(2);
    if (version < 2) {
        w.rgbColor(backgroundRed, 1, 1);
    } else {
        w.beginObject({{"TQBackgroundColor", 0}, {"NSObject", 0}});
        w.rgbColor(backgroundRed, 1, 1);
        w.c(1);
        w.endObject();
    }
    for (int k = 0; k < 6; ++k) writeCellBorder(w);
    w.f(3);
    w.endObject();
}

// A 2 x 2 table in one row group, cells "a".."d".
inline void writeTable(TypedStreamWriter& w, int cellVersion, std::uint32_t identification = 77) {
    w.beginObject({{"TQTable", 0}, {"NSObject", 0}});
    w.beginArray(4);
    writeTableCell(w, cellVersion, 0, 0, QStringLiteral("a"), 1);
    writeTableCell(w, cellVersion, 1, 0, QStringLiteral("b"), 0.5f);
    writeTableCell(w, cellVersion, 0, 1, QStringLiteral("c"));
    writeTableCell(w, cellVersion, 1, 1, QStringLiteral("d"));
    w.endObject();
    writeTableGrid(w, {100, 50}, {20, 20}, 10, false);
    w.f(0.5f);
    w.f(0.5f);
    w.I(identification);
    w.endObject();
}

// A PNG of about one point a pixel.
inline QByteArray pngOfSize(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    // 72 dots per inch: a pixel is a point.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A platform image holding its size and one bitmap representation with the bytes (none when
// empty).
inline void writePlatformImage(TypedStreamWriter& w, const QByteArray& bitmapBytes) {
    w.beginObject({{"NSImage", 0}, {"NSObject", 0}});
    w.i(0);
    w.cString("NSImage");
    if (bitmapBytes.isEmpty()) {
        w.beginArray(0);
    } else {
        w.beginArray(1);
        w.beginObject({{"NSBitmapImageRep", 0}, {"NSImageRep", 0}, {"NSObject", 0}});
        w.data(bitmapBytes);
        w.endObject();
    }
    w.endObject();
    w.endObject();
}

inline void writeInlineImage(TypedStreamWriter& w, int version, const QByteArray& pictureBytes) {
    w.beginObject({{"TQInlineImage", version}, {"TQGraphicObject", 0}, {"NSObject", 0}});
    if (version < 2) {
        writePlatformImage(w, pictureBytes);
        if (version == 1) {
            w.f(0.5f);
            w.f(2);
        }
    } else {
        w.beginObject({{"TQImageData", 0}, {"NSObject", 0}});
        w.data(pictureBytes);
        w.string(QStringLiteral("png"));
        w.nil();
        w.endObject();
        w.i(1);
        for (float v : {80.f, 40.f, 2.f, 3.f, -4.f, -5.f}) w.f(v);
        w.i(1);
        w.f(2.5f);
        w.rgbColor(1, 0, 0);
        w.rgbColor(0, 0, 1);
        w.c(1);
        if (version >= 3) w.c(0);
        if (version >= 4) w.f(-3);
    }
    w.endObject();
}

inline void writeNoteStream(TypedStreamWriter& w, const QString& name, const QString& identification,
                            int tabFlag /* -1: none */) {
    w.beginObject({{"TQNoteStream", 0}, {"NSObject", 0}});
    w.string(name);
    w.string(identification);
    if (tabFlag < 0) {
        w.beginDictionary(0);
    } else {
        w.beginDictionary(1);
        w.string(QStringLiteral("noteSymbolTabOverride"));
        w.tqBool(tabFlag == 1);
    }
    w.endObject();
    w.string(QStringLiteral("N"));
    w.i(3);
    w.endObject();
}

// A note of the class version: its text and then the stream (written by streamWriter, which may
// write a reference).
inline void writeNote(TypedStreamWriter& w, int version, const QString& text,
                      const std::function<void()>& streamWriter) {
    w.beginObject({{"TQNote", version}, {"NSObject", 0}});
    w.attributedString(text + QChar(0x0003));
    streamWriter();
    w.endObject();
}

inline void writeNoteStreamContainer(TypedStreamWriter& w, int version) {
    w.beginObject({{"TQNoteStreamContainer", version}, {"NSObject", 0}});
    w.beginArray(1);
    writeNoteStream(w, QStringLiteral("Footnotes"), QStringLiteral("NS-1"), -1);
    w.endObject();
    w.tqFloat(80);
    if (version >= 1) {
        w.tqBool(true);
        w.tqBool(false);
    }
    w.endObject();
}

inline void writeAutonumFormatElement(TypedStreamWriter& w, int version, bool withStyle) {
    w.beginObject({{"TQAutonumFormatElement", version}, {"NSObject", 0}});
    w.i(1);
    w.string(QStringLiteral("Chapter "));
    w.i(0);
    if (withStyle)
        w.string(QStringLiteral("not a style but an object"));
    else
        writeNull(w);
    if (version >= 1) w.enumValue("TQCharacterStyleVariation", 1);
    w.endObject();
}

inline void writeAutonumFormat(TypedStreamWriter& w) {
    w.beginObject({{"TQAutonumFormat", 0}, {"NSObject", 0}});
    w.beginArray(1);
    writeAutonumFormatElement(w, 1, false);
    w.endObject();
    writeNull(w);
    w.endObject();
}

inline void writeAutonumFlow(TypedStreamWriter& w, int version) {
    w.beginObject({{"TQAutonumFlow", version}, {"NSObject", 0}});
    w.string(QStringLiteral("Chapter"));
    writeAutonumFormat(w);
    writeNull(w);
    writeNull(w);
    if (version >= 2) writeAutonumFormat(w);
    w.c(1);
    w.enumValue("TQNumericNotationType", 1);
    w.i(3);
    w.i(2);
    if (version >= 1) w.c(1);
    w.endObject();
}

inline void writeAutonumber(TypedStreamWriter& w, std::int32_t level, std::int32_t index, const QString& title) {
    w.beginObject({{"TQAutonumber", 0}, {"NSObject", 0}});
    w.i(level);
    w.i(index);
    w.string(title);
    w.endObject();
}

// A citation of the class version: its text, then the flags that version stored (self-remove,
// don't-enclose, suppress-superscript, in that order).
inline void writeExternalCitation(TypedStreamWriter& w, int version, const QString& text,
                                  std::vector<bool> flags = {true, false, true}) {
    w.beginObject({{"TQExternalCitation", version}, {"NSObject", 0}});
    w.string(text);
    for (int k = 0; k < version && k < 3; ++k) w.c(flags.at(static_cast<std::size_t>(k)) ? 1 : 0);
    w.endObject();
}

// The run of one old citation of version 3 (a stream records one version a class): a citation
// character carrying it.
inline Run oldCitationRun(TypedStreamWriter& w, const QString& text, std::vector<bool> flags = {true, false, true}) {
    return Run{QString(QChar(0xF6FE)), 1, [&w, text, flags] {
                   w.string(QStringLiteral("inlineExternalCitationKey"));
                   writeExternalCitation(w, 3, text, flags);
               }};
}

}  // namespace kavrit::legacystreams
