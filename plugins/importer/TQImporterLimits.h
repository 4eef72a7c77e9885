#pragma once
// How much text the importer gives the index. The main text stops at kMaxIndexedTextLength UTF-16
// code units (32 MiB in memory, at most 48 MiB of UTF-8), every other attribute (title, author,
// keywords, comment, and the variables, category and comments they come from) at
// kMaxIndexedAttributeLength; what lies beyond is dropped, so a small zipped package holding one
// huge run costs the extractor and the host no more than these. A cut never splits a surrogate
// pair. The input itself is bounded by ReadLimits. Plain functions, no state.

#include <QString>
#include <QStringView>

namespace kavrit::importer {

inline constexpr qsizetype kMaxIndexedTextLength = qsizetype(16) << 20;
inline constexpr qsizetype kMaxIndexedAttributeLength = qsizetype(64) << 10;

// The length of text's first `limit` code units or fewer, not ending between the two halves of a
// surrogate pair.
inline qsizetype TQImporterCutLength(QStringView text, qsizetype limit) {
    if (text.size() <= limit) return text.size();
    if (limit <= 0) return 0;
    return text[limit - 1].isHighSurrogate() && text[limit].isLowSurrogate() ? limit - 1 : limit;
}

// Appends as much of text to target as keeps it within limit; false when something was dropped.
inline bool TQImporterAppendLimited(QString& target, QStringView text, qsizetype limit) {
    const qsizetype room = limit - target.size();
    const qsizetype length = TQImporterCutLength(text, room);
    target.append(text.first(length));
    return length == text.size();
}

// The text cut to limit.
inline QString TQImporterLimited(const QString& text, qsizetype limit) {
    const qsizetype length = TQImporterCutLength(text, limit);
    return length == text.size() ? text : text.first(length);
}

}  // namespace kavrit::importer
