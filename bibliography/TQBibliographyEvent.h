#pragma once
// One message of the link with the reference manager: its fields, the binary payload that
// carries them (integers unsigned and big-endian, strings UTF-8 each ended by one zero byte,
// counts without lengths; a 16-bit version 0 first in the messages with a header), written for
// the messages to the manager and read, checked against the payload's length, for those from it.
// How a message travels is the link's (bibliography/link).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kavrit {

constexpr std::uint32_t TQFourCharCode(const char (&code)[5]) {
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// The event class of the link proper, and the two other incoming classes.
inline constexpr std::uint32_t kTQBibliographyEventClass = TQFourCharCode("kVrT");
inline constexpr std::uint32_t kTQBibliographyCiteEventClass = TQFourCharCode("BERB");
inline constexpr std::uint32_t kTQBibliographyPasteEventClass = TQFourCharCode("misc");

enum class TQBibliographyEventID : std::uint32_t {
    None = 0,
    Handshake = TQFourCharCode("IMHR"),
    Preferences = TQFourCharCode("PREF"),
    Find = TQFourCharCode("FIND"),
    FindCitation = TQFourCharCode("FNDN"),
    Synchronize = TQFourCharCode("SYNC"),
    VerifyRequest = TQFourCharCode("PRSQ"),
    VerifyResult = TQFourCharCode("PRSR"),
    ResolveRequest = TQFourCharCode("Rmci"),
    ResolveResult = TQFourCharCode("Rmcr"),
    ScanRequest = TQFourCharCode("SCNQ"),
    LiveBibliographyRequest = TQFourCharCode("LVBQ"),
    ScanResult = TQFourCharCode("SCNR"),
    Cite = TQFourCharCode("cite"),
    Paste = TQFourCharCode("past"),
};

// Scan results' status codes; other values are the manager's problem codes.
enum : std::int32_t {
    kTQBibliographyAllFound = 0,
    kTQBibliographySomeNotFound = 1,
    kTQBibliographyNoneFound = 2,
    kTQBibliographyNoLibraryOpen = 3,
};

// The most strings an answer may declare (citations, records, a verification's pairs counted as
// two). Every string costs its list an object even when empty, so an answer declaring more is
// rejected at its header, before any is read; no document holds that many citations.
inline constexpr std::uint32_t kTQBibliographyMostAnswerStrings = std::uint32_t(1) << 20;

struct TQBibliographyLinkPreferences {
    bool bibAppIsResponsibleForSwitching = false;
    bool markIIProtocol = false;
    bool partialEncloseEnabled = false;
    bool targetApplicationSupportsLiveBibliography = false;
    bool operator==(const TQBibliographyLinkPreferences&) const = default;
};

class TQBibliographyEvent {
public:
    explicit TQBibliographyEvent(TQBibliographyEventID eventID = TQBibliographyEventID::None) : eventID(eventID) {}

    // The payload read, or nothing when it is rejected (too short, a version it does not know, a
    // string without its terminator, a count beyond the strings present or above
    // kTQBibliographyMostAnswerStrings). An event ID without an
    // incoming layout raises kInternalInconsistencyException.
    static std::optional<TQBibliographyEvent> withData(const QByteArray& payload, TQBibliographyEventID eventID);
    bool parseData(const QByteArray& payload, TQBibliographyEventID eventID);
    // The payload of the outgoing layout; empty for an event ID without one.
    QByteArray data() const;

    // The manager is waited for only for the live bibliography (60 s, its reply read as a scan
    // result); everything else is sent without waiting.
    bool waitsForReply() const { return eventID == TQBibliographyEventID::LiveBibliographyRequest; }
    int replyTimeoutSeconds() const { return waitsForReply() ? 60 : -1; }
    TQBibliographyEventID replyEventID() const {
        return waitsForReply() ? TQBibliographyEventID::ScanResult : TQBibliographyEventID::None;
    }

    TQBibliographyEventID eventID;
    std::uint32_t documentID = 0;
    std::int32_t statusCode = 0;
    char bracketCharacter = 0;
    bool superscript = false;
    bool isProofreadingScan = false;
    bool shouldGenerateBibliography = false;
    QString formatName;
    QStringList tempCitations;
    QStringList finalCitations;
    QStringList citationsXML;
    QStringList citationPreTexts;
    QStringList recordIDs;
    QByteArray bibliographyRTFData;
    TQBibliographyLinkPreferences preferences;
};

}  // namespace kavrit
