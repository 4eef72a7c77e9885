/*
 * Turns a version number into the bytes of one archived object, kept in memory. A write function
 * opens a class chain that records the version, emits the fields in stored order and closes the
 * object; the same number decides which fields go out. The style set nests the paragraph, section
 * and page writers, and the page style nests the spread part. Versions are not checked: the
 * conditions are mostly "at least", so a number above the highest one tested writes the same items
 * as that one.
 */
#pragma once
// Typed streams of the style model's legacy forms, written item by item as the older versions
// wrote them, for the tests and as seeds of the typed-stream fuzz target.

#include "platform/archives/tests/TypedStreamWriter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kavrit::legacystreams {

using typedstreamtest::TypedStreamWriter;

// An array of what fn writes and the string "end".
inline void inEndedArray(TypedStreamWriter& w, const std::function<void()>& fn) {
    // The count covers the one item fn writes plus the closing string, so fn must write exactly
    // one. A reader that takes too few or too many fields of that item would not find "end" next.
    w.beginArray(2);
    fn();
    w.string(QStringLiteral("end"));
    w.endObject();
}

// Items by version: 4, 5, 10, 11, 24 and 25 for versions 0 to 5. Fields carry no names, so their
// order is the format, and moving a line changes the meaning of all that follow.
inline void writeParagraphStyle(TypedStreamWriter& w, int version) {
    w.beginObject({{"TQParagraphStyle", version}, {"NSObject", 0}});
    w.string(QStringLiteral("Body"));
    w.string(QStringLiteral("TQPS-1"));
    if (version >= 1) w.string(QString());
    w.enumValue("TQParagraphAlignment", 1);
    w.beginObject({{"TQParagraphMargins", 0}, {"NSObject", 0}});
    // Three different numbers, so that swapped fields would show: the paragraph test expects 10 as
    // the start and 15 as the indent.
    w.f(10);
    w.f(20);
    w.f(15);
    w.endObject();
    if (version >= 2) {
        w.beginObject({{"TQTabGroup", 0}, {"NSObject", 0}});
        w.beginArray(1);
        w.beginObject({{"TQTab", 1}, {"NSObject", 0}});
        w.enumValue("TQTabType", 2);
        w.f(36);
        w.S(u'.');
        w.enumValue("TQTabLeaderType", 0);
        w.I(5);
        // endObject closes arrays as well as objects; the three calls end the tab, the array and
        // the tab group in that order.
        w.endObject();
        w.endObject();
        w.endObject();
        w.beginObject({{"TQLineSpacing", 0}, {"NSObject", 0}});
        w.i(0);
        w.f(1);
        w.endObject();
        // This 6 is what the version 5 test reads back as the space above.
        w.tqFloat(6);
        w.tqFloat(3);
        // The item version 5 adds sits in the middle of the version 2 block, not at the end, so
        // the null object and the later fields move down by one.
        if (version >= 5) w.tqBool(false);
        w.beginObject({{"NSNull", 0}, {"NSObject", 0}});
        w.endObject();
    }
    if (version >= 3) w.string(QStringLiteral("Body"));
    if (version >= 4) {
        w.tqBool(true);
        w.enumValue("TQKeepLinesType", 1);
        w.number(2);
        w.number(2);
        w.number(0);
        w.tqBool(true);
        w.string(QStringLiteral("en_US"));
        w.tqBool(false);
        w.number(5);
        w.number(2);
        w.number(2);
        w.tqFloat(18);
        w.number(3);
    }
    w.endObject();
}

// Version 0 has 11 items, counting the background colour as one; version 1 appends a twelfth.
inline void writeSectionStyle(TypedStreamWriter& w, int version) {
    w.beginObject({{"TQSectionStyle", version}, {"NSObject", 0}});
    w.string(QStringLiteral("Two columns"));
    w.string(QStringLiteral("TQSS-1"));
    w.number(2);
    w.tqBool(true);
    w.tqFloat(11);
    w.enumValue("TQStrokeType", 1);
    w.rgbColor(0, 0, 0);
    w.tqFloat(1);
    w.tqFloat(0);
    w.tqFloat(0);
    w.beginObject({{"TQBackgroundColor", 0}, {"NSObject", 0}});
    w.rgbColor(0.5f, 0.5f, 1);
    // Written as 1 for both versions, yet the section test expects a drawn background only from
    // version 1.
    w.c(1);
    w.endObject();
    if (version >= 1) w.tqFloat(8);
    w.endObject();
}

// Items by version: 4 for version 0, 6 with the two heights from version 1, and 7 from version 3,
// whose colour comes first and so shifts the rest.
inline void writeSpreadPart(TypedStreamWriter& w, int version, bool hasHeader) {
    w.beginObject({{"TQSpreadPartAttributes", version}, {"NSObject", 0}});
    if (version >= 3) w.rgbColor(1, 0, 0);
    w.tqBool(hasHeader);
    w.tqBool(false);
    w.attributedString(QStringLiteral("Header"));
    w.attributedString(QStringLiteral("Footer"));
    if (version >= 1) {
        w.tqFloat(30);
        w.tqFloat(25);
    }
    w.endObject();
}

// typeValue: 0 any page, 1 even-odd.
inline void writePageStyle(TypedStreamWriter& w, int version, int typeValue) {
    w.beginObject({{"TQPageStyle", version}, {"NSObject", 0}});
    w.string(QStringLiteral("Page"));
    w.string(QStringLiteral("TQPGS-1"));
    w.enumValue("TQPageStyleType", typeValue);
    w.enumValue("TQPageNumberType", 0);
    // The parts stay at version 3 whatever the page style's own version is. One has a header and
    // the other has none, so they can be told apart after decoding.
    writeSpreadPart(w, 3, true);
    writeSpreadPart(w, 3, false);
    // Version 0 ends after six items. With both of these flags false, the page style test finds no
    // header on the first page.
    if (version >= 1) {
        w.tqBool(false);
        w.tqBool(false);
    }
    w.endObject();
}

inline void writeStyleSet(TypedStreamWriter& w, int version) {
    w.beginObject({{"TQStyleSet", version}, {"NSObject", 0}});
    w.string(QStringLiteral("Old set"));
    w.string(QStringLiteral("TQSS-old"));
    w.i(0);
    w.beginArray(0);
    w.endObject();
    w.beginArray(1);
    writeParagraphStyle(w, 5);
    w.endObject();
    w.beginArray(0);
    w.endObject();
    // The section array goes between the third array and the page styles, so a version 2 reader
    // must not expect it there.
    if (version >= 3) {
        w.beginArray(1);
        writeSectionStyle(w, 1);
        w.endObject();
    }
    w.beginArray(1);
    writePageStyle(w, 1, 0);
    w.endObject();
    w.beginArray(0);
    w.endObject();
    if (version >= 1) w.d(1.5);
    // One identifier for each array above, in the same order: five in version 2, six in version 3.
    // The second names the paragraph style, as the second array holds it.
    if (version >= 2) {
        w.string(QString());
        w.string(QStringLiteral("TQPS-1"));
        w.string(QString());
        if (version >= 3) w.string(QStringLiteral("TQSS-1"));
        w.string(QStringLiteral("TQPGS-1"));
        w.string(QString());
    }
    w.endObject();
}

// A page with index 3 and one column at y 40, 300 points high; from version 1 its attributes
// hold the boolean overrides given and a header height override, and it restarts at 7.
inline void writePageModel(TypedStreamWriter& w, int version,
                           const std::vector<std::pair<const char*, bool>>& overrides, double headerHeight = 0) {
    // Version 0 ends after the columns, so overrides and headerHeight have no effect there.
    w.beginObject({{"TQPageModel", version}, {"NSObject", 0}});
    w.rect(0, 0, 595, 842);
    w.rect(72, 72, 451, 698);
    w.i(3);
    w.c(0);
    w.beginArray(1);
    w.beginObject({{"TQColumnModel", 0}, {"NSObject", 0}});
    w.rect(72, 40, 200, 300);
    w.endObject();
    w.endObject();
    if (version >= 1) {
        // The entry count precedes the entries, and the added one is for the header height written
        // after the loop: one override gives a count of 2.
        w.beginDictionary(static_cast<std::int32_t>(overrides.size()) + 1);
        for (const auto& [key, value] : overrides) {
            w.string(QString::fromLatin1(key));
            w.tqBool(value);
        }
        w.string(QStringLiteral("headerHeightOverride"));
        // Stored in single precision; the 200 and 50 that the tests pass are exact in it.
        w.tqFloat(static_cast<float>(headerHeight));
        w.endObject();
        w.c(1);
        w.i(7);
    }
    w.endObject();
}

// One stream of each form, named.
inline std::vector<std::pair<const char*, QByteArray>> allSeedStreams() {
    // The vector keeps the name pointers without copying the text, so names must be literals or
    // otherwise outlive it.
    std::vector<std::pair<const char*, QByteArray>> out;
    auto add = [&out](const char* name, const std::function<void(TypedStreamWriter&)>& fn, bool bigEndian = false) {
        // A fresh writer for each stream, so the bytes of one never run into the next. Most are
        // little-endian; section-1 and style-set-3 are big-endian, which covers both byte orders.
        TypedStreamWriter w(bigEndian);
        fn(w);
        out.emplace_back(name, w.bytes());
    };
    for (int v : {0, 1, 2, 3, 4, 5}) {
        // Indexed by the version, so the list needs an entry for each number in the loop.
        static const char* names[] = {"paragraph-0", "paragraph-1", "paragraph-2",
                                      "paragraph-3", "paragraph-4", "paragraph-5"};
        add(names[v], [v](TypedStreamWriter& w) { writeParagraphStyle(w, v); });
    }
    add("section-0", [](TypedStreamWriter& w) { writeSectionStyle(w, 0); });
    add(
        "section-1", [](TypedStreamWriter& w) { writeSectionStyle(w, 1); }, true);
    add("spread-0", [](TypedStreamWriter& w) { writeSpreadPart(w, 0, true); });
    add("page-style-1", [](TypedStreamWriter& w) { writePageStyle(w, 1, 1); });
    add("style-set-2", [](TypedStreamWriter& w) { writeStyleSet(w, 2); });
    add(
        "style-set-3", [](TypedStreamWriter& w) { writeStyleSet(w, 3); }, true);
    add("page-model-0", [](TypedStreamWriter& w) { writePageModel(w, 0, {}); });
    add("page-model-1", [](TypedStreamWriter& w) { writePageModel(w, 1, {{"hasHeaderOverride", true}}, 200); });
    return out;
}

}  // namespace kavrit::legacystreams
