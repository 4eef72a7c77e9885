/*
 * Turns the link's messages into bytes and back: one switch on the event ID reads a payload into
 * the event's fields, another writes the fields out as a payload. Reading goes through a
 * bounds-checked cursor that moves front to back, so the order of the reads is the wire layout.
 * Counted lists share one helper that limits the count and stops at the first missing string. A
 * malformed payload is logged and refused with false, while an event ID without an incoming layout
 * raises. Writing relies on the caller having filled the lists that its event ID uses.
 */
#include "bibliography/TQBibliographyEvent.h"

#include "interchange/rtf/TQRTFBuffer.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {

// A payload read from the front, every read checked against its length.
class Reader {
public:
    // Keeps a reference, not a copy, so the payload must outlive the reader and every view taken
    // from it.
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
    std::size_t position() const { return at_; }
    // Cannot wrap below zero, because no read or seek moves the position beyond the payload's end.
    std::size_t remaining() const { return std::size_t(bytes_.size()) - at_; }
    void seek(std::size_t at) { at_ = std::min<std::size_t>(at, std::size_t(bytes_.size())); }
    // Reads big-endian, at most 4 bytes since the result has 32 bits: 00 00 01 02 gives 258. When
    // too few bytes remain the position stays where it was.
    std::optional<std::uint32_t> integer(int bytes) {
        if (remaining() < std::size_t(bytes)) return std::nullopt;
        std::uint32_t v = 0;
        // The cast to unsigned matters: a plain char of 0x80 or more may be negative, and its sign
        // bits would overwrite the higher bytes.
        for (int i = 0; i < bytes; ++i) v = v << 8 | std::uint8_t(bytes_[qsizetype(at_++)]);
        return v;
    }
    std::optional<std::uint8_t> byteAt(std::size_t at) const {
        if (at >= std::size_t(bytes_.size())) return std::nullopt;
        return std::uint8_t(bytes_[qsizetype(at)]);
    }
    // A string up to its zero byte, in the payload; nothing when the payload ends first.
    std::optional<QByteArrayView> string() {
        const qsizetype end = bytes_.indexOf('\0', qsizetype(at_));
        if (end < 0) return std::nullopt;
        const QByteArrayView s = QByteArrayView(bytes_).sliced(qsizetype(at_), end - qsizetype(at_));
        // Steps over the zero byte, so the next read starts on the following field. The view
        // returned leaves the zero out.
        at_ = std::size_t(end) + 1;
        return s;
    }
    QByteArray rest() const { return bytes_.mid(qsizetype(at_)); }

private:
    const QByteArray& bytes_;
    std::size_t at_ = 0;
};

void put16(QByteArray& out, std::uint32_t v) {
    out.append(char(v >> 8 & 0xFF));
    out.append(char(v & 0xFF));
}
// High half first, which keeps the whole value big-endian: 0x00010002 is written as 00 01 00 02.
void put32(QByteArray& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}
void putString(QByteArray& out, const QString& s) {
    out.append(s.toUtf8());
    out.append('\0');
}
// Stands in an empty string for a missing entry. Written out, that is a lone zero byte, so a list
// shorter than its partner does not shift the pairs that follow.
QString at(const QStringList& list, qsizetype i) { return i < list.size() ? list[i] : QString(); }

// Plain text as RTF text in the Mac Roman code page.
QString plainToRTF(const QString& text) {
    if (text.isEmpty()) return text;
    TQRTFBuffer buffer(1);
    buffer.writeUnicodeString(text);
    return QString::fromUtf8(buffer.data());
}

// Returns nothing, hence the comma form at the callers, which logs the reason and yields false in
// one statement.
void reject(const char* why) { TQLog_imp(1, QString::fromLatin1(why)); }

}  // namespace

// A rejected payload may leave some fields already filled; that half-read event is dropped here,
// whereas a direct caller of parseData has to discard it on false.
std::optional<TQBibliographyEvent> TQBibliographyEvent::withData(const QByteArray& payload,
                                                                 TQBibliographyEventID eventID) {
    TQBibliographyEvent event(eventID);
    if (!event.parseData(payload, eventID)) return std::nullopt;
    return event;
}

// Clears what an earlier parse stored first, because the lists are appended to and several layouts
// leave fields untouched.
bool TQBibliographyEvent::parseData(const QByteArray& payload, TQBibliographyEventID id) {
    documentID = 0;
    statusCode = 0;
    bracketCharacter = 0;
    superscript = isProofreadingScan = shouldGenerateBibliography = false;
    tempCitations.clear();
    citationsXML.clear();
    finalCitations.clear();
    bibliographyRTFData.clear();
    formatName.clear();
    preferences = {};
    eventID = id;
    Reader in(payload);
    // N strings (or pairs, `width` 2), each read before it is kept: nothing is reserved by the
    // count, and a count above the limit is refused before any is read.
    const auto strings = [&](std::uint32_t count, std::uint32_t width, const auto& keep) {
        // Dividing the limit avoids overflow: with pairs, a count of 0x80000000 times 2 would wrap
        // to 0 in 32 bits and pass. Up to 524288 pairs are accepted.
        if (count > kTQBibliographyMostAnswerStrings / width) {
            TQLog_imp(1, QStringLiteral("bibliography: an answer of %1 strings, more than the %2 taken, rejected"),
                      std::uint64_t(count) * width, kTQBibliographyMostAnswerStrings);
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i)
            if (!keep()) return false;
        return true;
    };
    switch (id) {
    case TQBibliographyEventID::Preferences: {
        // The first two bytes are skipped unchecked. A payload too short for the count reads as
        // count 0, which is accepted with every flag false.
        in.seek(2);
        const std::uint32_t count = in.integer(2).value_or(0);
        // The order is that of the words in the payload. The null entry makes the fourth word be
        // read and dropped, so that the fifth reaches its own flag.
        bool* flags[] = {&preferences.bibAppIsResponsibleForSwitching, &preferences.markIIProtocol,
                         &preferences.partialEncloseEnabled, nullptr,
                         &preferences.targetApplicationSupportsLiveBibliography};
        // The bound of 5 protects the array; further words are ignored. Fewer words, by count or
        // by a short payload, leave the remaining flags false.
        for (std::uint32_t i = 0; i < count && i < 5; ++i) {
            const std::optional<std::uint32_t> word = in.integer(2);
            if (!word) break;
            if (flags[i]) *flags[i] = *word != 0;
        }
        return true;
    }
    case TQBibliographyEventID::VerifyResult: {
        const auto version = in.integer(2);
        if (!version) return reject("bibliography: a verification result without header"), false;
        if (*version >= 2) return reject("Unknown version for citation verification result"), false;
        const auto document = in.integer(4);
        const auto count = in.integer(4);
        if (!document || !count) return reject("bibliography: a verification result without header"), false;
        documentID = *document;
        return strings(*count, 2, [&] {
            const auto citation = in.string();
            // Looks for the second string only after the first was found, so one check covers
            // both. Appending after that check keeps the two lists equal in length.
            const auto xml = citation ? in.string() : std::nullopt;
            if (!xml) return reject("bibliography: a verification result ends inside its citations"), false;
            tempCitations << QString::fromUtf8(*citation);
            citationsXML << QString::fromUtf8(*xml);
            return true;
        });
    }
    case TQBibliographyEventID::ResolveResult: {
        const auto version = in.integer(2);
        if (!version) return reject("bibliography: a resolution result without header"), false;
        if (*version >= 2) return reject("Unknown version for citation resolution result"), false;
        const auto document = in.integer(4);
        const auto hint = in.integer(4);
        const auto count = in.integer(4);
        if (!document || !hint || !count) return reject("bibliography: a resolution result without header"), false;
        documentID = *document;
        // The hint is taken apart from its top byte down, the lowest byte being ignored:
        // 0x005B0100 means no proofreading scan, bracket '[' and superscript on. This must precede
        // the strings, whose destination depends on the scan flag.
        isProofreadingScan = (*hint >> 24 & 0xFF) != 0;
        bracketCharacter = char(*hint >> 16 & 0xFF);
        superscript = (*hint >> 8 & 0xFF) != 0;
        const bool ok = strings(*count, 1, [&] {
            const auto citation = in.string();
            if (!citation) return reject("bibliography: a resolution result ends inside its citations"), false;
            // Final citations of version 0 are converted from plain text to RTF, those of version
            // 1 are kept as received. A proofreading scan's strings are not converted in either
            // version.
            const QString text = QString::fromUtf8(*citation);
            if (isProofreadingScan)
                tempCitations << text;
            else
                finalCitations << (*version == 0 ? plainToRTF(text) : text);
            return true;
        });
        // Whatever follows the last counted string is the bibliography, without a length of its
        // own. It can be found only once all the strings were read.
        if (ok && !isProofreadingScan) bibliographyRTFData = in.rest();
        return ok;
    }
    case TQBibliographyEventID::ScanResult: {
        // Six bytes cover the version and the document ID, which is what allows the two unchecked
        // dereferences below.
        if (payload.size() < 6) return reject("bibliography: a scan result without header"), false;
        const std::uint32_t version = *in.integer(2);
        // Version 2 is a status in itself rather than a newer layout: nothing after it is read,
        // and the document ID stays 0.
        if (version == 2) {
            statusCode = kTQBibliographyNoLibraryOpen;
            return true;
        }
        if (version > 2) return reject("Unknown version for scan result"), false;
        documentID = *in.integer(4);
        const auto status = in.integer(4);
        const auto hint = in.integer(4);
        if (!status || !hint) return reject("bibliography: a scan result without header"), false;
        // Reinterpreted as signed, so 0xFFFFFFFF becomes -1.
        statusCode = std::int32_t(*status);
        // The bytes sit one place higher than in a resolution result: 0x5B000100 means bracket
        // '[', superscript off and a bibliography to generate.
        bracketCharacter = char(*hint >> 24 & 0xFF);
        superscript = (*hint >> 16 & 0xFF) != 0;
        shouldGenerateBibliography = (*hint >> 8 & 0xFF) != 0;
        const auto format = in.string();
        const auto count = format ? in.integer(4) : std::nullopt;
        if (!count) return reject("bibliography: a scan result ends in its header"), false;
        formatName = QString::fromUtf8(*format);
        const bool ok = strings(*count, 1, [&] {
            const auto citation = in.string();
            if (!citation) return reject("bibliography: a scan result ends inside its citations"), false;
            finalCitations << QString::fromUtf8(*citation);
            return true;
        });
        if (ok) bibliographyRTFData = in.rest();
        return ok;
    }
    case TQBibliographyEventID::Cite: {
        const auto citation = in.string();
        if (!citation) return reject("bibliography: a cite event without its terminator"), false;
        tempCitations << QString::fromUtf8(*citation);
        // The record is optional. When absent, citationsXML stays empty; a lone zero byte instead
        // adds one empty entry.
        if (in.remaining() > 0) {
            const auto xml = in.string();
            if (!xml) return reject("bibliography: a cite event's record without its terminator"), false;
            citationsXML << QString::fromUtf8(*xml);
        }
        return true;
    }
    default:
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("TQBibliographyEvent unknown event type for parsing %1").arg(std::uint32_t(id), 0, 16));
    }
    return false;
}

QByteArray TQBibliographyEvent::data() const {
    QByteArray out;
    switch (eventID) {
    case TQBibliographyEventID::Handshake:
        put16(out, 0);
        put16(out, 5);
        break;
    case TQBibliographyEventID::Find:
    // No header here, just the string; without a citation the payload is a single zero byte.
    case TQBibliographyEventID::FindCitation: putString(out, at(tempCitations, 0)); break;
    case TQBibliographyEventID::Synchronize:
        put16(out, 0);
        put32(out, std::uint32_t(citationsXML.size()));
        for (const QString& xml : citationsXML) putString(out, xml);
        break;
    case TQBibliographyEventID::VerifyRequest:
        put16(out, 0);
        put32(out, documentID);
        put32(out, std::uint32_t(tempCitations.size()));
        // The citations decide the number of pairs, matching the count just written; surplus
        // pre-texts are not sent.
        for (qsizetype i = 0; i < tempCitations.size(); ++i) {
            putString(out, tempCitations[i]);
            putString(out, at(citationPreTexts, i));
        }
        break;
    case TQBibliographyEventID::ResolveRequest:
        put16(out, 0);
        put32(out, documentID);
        put32(out, std::uint32_t(tempCitations.size()));
        for (const QString& citation : tempCitations) putString(out, citation);
        break;
    case TQBibliographyEventID::ScanRequest:
    case TQBibliographyEventID::LiveBibliographyRequest:
        put16(out, 0);
        put32(out, documentID);
        // The flag fills the top byte of a four-byte field, and the three zeros after it complete
        // that field.
        out.append(char(shouldGenerateBibliography ? 0xFF : 0));
        out.append(3, '\0');
        putString(out, formatName);
        put32(out, std::uint32_t(tempCitations.size()));
        // Each citation is followed by the record ID at the same index, so both lists must be
        // filled in the same order.
        for (qsizetype i = 0; i < tempCitations.size(); ++i) {
            putString(out, tempCitations[i]);
            putString(out, at(recordIDs, i));
        }
        break;
    default: break;
    }
    return out;
}

}  // namespace kavrit
