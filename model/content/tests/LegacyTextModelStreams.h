#pragma once
// Typed streams of the text model root of single-file documents, written item by item as each
// class version wrote them, for the tests here and in the document format.

#include "model/content/tests/LegacyContentStreams.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kavrit::legacystreams {

// The oldest autotitle setup: ten levels of one flow each, named "Old setup".
inline void writeFlowStructure(TypedStreamWriter& w) {
    w.beginObject({{"TQAutonumFlowStructure", 0}, {"NSObject", 0}});
    w.beginArray(10);
    for (int level = 0; level < 10; ++level) {
        w.beginArray(1);
        writeAutonumFlow(w, 2);
        w.endObject();
    }
    w.endObject();
    w.string(QStringLiteral("Old setup"));
    w.endObject();
}

// A text model of the class version: the text, then (up to version 4) one page model per entry
// of pageHeaders (with that header flag), (up to 1) two integers the second of which is the
// direction, (from 3) a note stream container, (from 4) a setup, (from 6) a style set.
inline QByteArray textModelStream(int version, const QString& text, const std::vector<bool>& pageHeaders,
                                  std::int32_t direction = 1) {
    TypedStreamWriter w;
    w.beginObject({{"TQTextModel", version}, {"NSObject", 0}});
    w.attributedString(text);
    if (version <= 4) {
        w.beginArray(static_cast<std::int32_t>(pageHeaders.size()));
        for (bool header : pageHeaders) writePageModel(w, 1, {{"hasHeaderOverride", header}});
        w.endObject();
    }
    if (version <= 1) {
        w.i(12);
        w.i(direction);
    }
    if (version >= 3) writeNoteStreamContainer(w, 1);
    if (version >= 4) writeFlowStructure(w);
    if (version >= 6) writeStyleSet(w, 3);
    w.endObject();
    return w.bytes();
}

}  // namespace kavrit::legacystreams
