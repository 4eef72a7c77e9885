// The payloads of the reference-manager link, byte by byte both ways.

#include "bibliography/TQBibliographyEvent.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Checks TQBibliographyEvent against payloads written out byte by byte: data() builds the outgoing
// layouts, withData() reads the incoming ones. Numbers go highest byte first and strings mostly
// end with a zero byte; bytes() and withString() put such payloads together. A malformed answer
// gives an empty optional, while an outgoing event ID given to withData() throws. Under the
// address sanitizer, heapPeakDuring() also measures the memory a parse holds at its height.
#define KAVRIT_TEST_HEAP_PEAK 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

#include <atomic>
#include <functional>
#include <optional>

namespace kavrit {

namespace {

#ifdef KAVRIT_TEST_HEAP_PEAK
// The most heap bytes the allocator held at once while `work` ran, above what it held before.
std::atomic<bool> gTrackingPeak{false};
std::atomic<std::size_t> gPeak{0};
// Runs on each allocation, on whichever thread makes it, so the peak is raised by
// compare-and-swap: a failed exchange reloads seen, and the loop ends once the stored peak is at
// least now. Relaxed order is enough, as nothing but the number itself is shared.
void trackPeak(const volatile void*, std::size_t) {
    if (!gTrackingPeak.load(std::memory_order_relaxed)) return;
    const std::size_t now = __sanitizer_get_current_allocated_bytes();
    std::size_t seen = gPeak.load(std::memory_order_relaxed);
    while (now > seen && !gPeak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {}
}
// Hooks are installed in pairs, so one for frees is needed too; a free can't raise the peak.
void ignoreFree(const volatile void*) {}

std::optional<std::size_t> heapPeakDuring(const std::function<void()>& work) {
    // Static, so the hooks are installed once for the process; another installation would add a
    // second pair. gTrackingPeak decides when they count.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(trackPeak, ignoreFree) != 0;
    if (!installed) return std::nullopt;
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    // Starts at the level before the work, so the result is 0 when nothing is allocated and the
    // subtraction can't wrap. It must come before tracking is turned on, or it could overwrite a
    // peak already seen.
    gPeak = before;
    gTrackingPeak = true;
    work();
    gTrackingPeak = false;
    return gPeak.load() - before;
}
#else
// The empty result tells the caller that nothing was measured, so there is no limit to check.
std::optional<std::size_t> heapPeakDuring(const std::function<void()>& work) {
    work();
    return std::nullopt;
}
#endif

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (const int v : values) b.append(char(v));
    return b;
}

// append() stops at the terminator of s, so the zero byte is added separately: "APA" adds 41 50 41
// 00.
QByteArray withString(QByteArray b, const char* s) {
    b.append(s);
    b.append('\0');
    return b;
}

using ID = TQBibliographyEventID;

}  // namespace

TEST(BibliographyEvent, OutgoingLayouts) {
    TQBibliographyEvent handshake(ID::Handshake);
    EXPECT_EQ(handshake.data(), bytes({0, 0, 0, 5}));
    TQBibliographyEvent find(ID::Find);
    // Without a citation the payload is still one empty string, hence its terminator.
    EXPECT_EQ(find.data(), bytes({0}));
    find.tempCitations = {QStringLiteral("Sm")};
    EXPECT_EQ(find.data(), bytes({'S', 'm', 0}));

    TQBibliographyEvent verify(ID::VerifyRequest);
    verify.documentID = 0x01020304;
    EXPECT_EQ(verify.data(), bytes({0, 0, 1, 2, 3, 4, 0, 0, 0, 0}));
    verify.tempCitations = {QStringLiteral("A")};
    verify.citationPreTexts = {QStringLiteral("b")};
    EXPECT_EQ(verify.data(), bytes({0, 0, 1, 2, 3, 4, 0, 0, 0, 1, 'A', 0, 'b', 0}));

    TQBibliographyEvent scan(ID::ScanRequest);
    scan.documentID = 7;
    scan.shouldGenerateBibliography = true;
    scan.tempCitations = {QStringLiteral("X")};
    scan.recordIDs = {QStringLiteral("1;2")};
    const QByteArray s = scan.data();
    // Bytes 2 to 5 are the document ID, 6 is the bibliography flag as 0xFF, 10 the terminator of
    // the empty format name and 11 to 14 the count. The citation's two record IDs travel as one
    // string, "1;2".
    EXPECT_EQ(s, bytes({0, 0, 0, 0, 0, 7, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1, 'X', 0, '1', ';', '2', 0}));
    EXPECT_EQ(s.mid(7, 3), bytes({0, 0, 0})) << "bytes 7 to 9";
    EXPECT_EQ(s.mid(11, 4), bytes({0, 0, 0, 1})) << "an empty format name puts the count at 11";

    TQBibliographyEvent sync(ID::Synchronize);
    EXPECT_EQ(sync.data().size(), 6);
    EXPECT_TRUE(TQBibliographyEvent(ID::ScanResult).data().isEmpty()) << "no outgoing layout";
}

// The payload is a 4-byte count, then 2-byte words. With a count of 2, the last three words are
// ignored though they are set. The third row sets the fourth word alone and gets no flag. A
// payload too short to hold its count still gives an event, with all flags off.
TEST(BibliographyEvent, PreferencesSetTheFlagsTheirWordsReach) {
    struct Case {
        QByteArray payload;
        TQBibliographyLinkPreferences expected;
    };
    const Case cases[] = {
        {bytes({0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}), {true, true, false, false}},
        {bytes({0, 0, 0, 5, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}), {true, true, true, true}},
        {bytes({0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}), {false, false, false, false}},
        {bytes({0, 0, 0, 0}), {}},
        // A count beyond its words reads the words there are.
        {bytes({0, 0, 0x7F, 0xFF, 0, 1}), {true, false, false, false}},
        {bytes({0}), {}},
    };
    for (const Case& c : cases) {
        const auto event = TQBibliographyEvent::withData(c.payload, ID::Preferences);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->preferences, c.expected) << c.payload.toHex().toStdString();
    }
}

TEST(BibliographyEvent, ScanResultsOfEachVersion) {
    // Six bytes are enough in version 2, which gives the no-library status; the same length in
    // version 3, or five bytes in version 0, is refused.
    const auto noLibrary = TQBibliographyEvent::withData(bytes({0, 2, 0, 0, 0, 0}), ID::ScanResult);
    ASSERT_TRUE(noLibrary);
    EXPECT_EQ(noLibrary->statusCode, kTQBibliographyNoLibraryOpen);
    EXPECT_FALSE(TQBibliographyEvent::withData(bytes({0, 3, 0, 0, 0, 0}), ID::ScanResult));
    EXPECT_FALSE(TQBibliographyEvent::withData(bytes({0, 0, 0, 0, 0}), ID::ScanResult));

    // Version 1: document ID 9 in bytes 2 to 5, the status up to byte 9, the bracket in 10, the
    // two flags in 11 and 12, and the format name from 14. The count and the citations follow.
    QByteArray full = withString(bytes({0, 1, 0, 0, 0, 9, 0, 0, 0, 1, '[', 1, 1, 0}), "APA");
    full.append(bytes({0, 0, 0, 1}));
    full = withString(full, "{\\rtf1 S}");
    // The bibliography takes the rest of the payload and has no terminator, unlike the strings
    // before it.
    full.append("{\\rtf1 bib}");
    const auto scan = TQBibliographyEvent::withData(full, ID::ScanResult);
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->documentID, 9u);
    EXPECT_EQ(scan->statusCode, kTQBibliographySomeNotFound);
    EXPECT_EQ(scan->bracketCharacter, '[');
    EXPECT_TRUE(scan->superscript);
    EXPECT_TRUE(scan->shouldGenerateBibliography);
    EXPECT_EQ(scan->formatName, QStringLiteral("APA"));
    EXPECT_EQ(scan->finalCitations, QStringList{QStringLiteral("{\\rtf1 S}")});
    EXPECT_EQ(scan->bibliographyRTFData, QByteArray("{\\rtf1 bib}"));
}

TEST(BibliographyEvent, ResultsRunningPastTheirDataAreRejected) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"verification shorter than its header", bytes({0, 0, 0, 0, 0, 1, 0})},
        {"verification count beyond its strings", withString(bytes({0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}), "A")},
        {"verification without the record's terminator", withString(bytes({0, 0, 0, 0, 0, 1, 0, 0, 0, 1}), "A") + "x"},
        {"verification of version 2", bytes({0, 2, 0, 0, 0, 1, 0, 0, 0, 0})},
        {"resolution shorter than its header", bytes({0, 0, 0, 0, 0, 1, 0, 0})},
        {"resolution count beyond its strings", bytes({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 'a', 0})},
        {"scan result's format without terminator", bytes({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 'A'})},
        {"cite without terminator", QByteArray("Smith")},
    };
    for (const auto& [what, payload] : cases) {
        // The first word of the description picks the event ID, so a new case must begin with one
        // of these words or it is read as a cite event.
        const ID id = QByteArray(what).startsWith("verification") ? ID::VerifyResult
                      : QByteArray(what).startsWith("resolution") ? ID::ResolveResult
                      : QByteArray(what).startsWith("scan")       ? ID::ScanResult
                                                                  : ID::Cite;
        EXPECT_FALSE(TQBibliographyEvent::withData(payload, id)) << what;
    }
}

// Payloads of 64 MiB, each read or refused holding at most 236 MiB more than the payload (300 MB
// with it): refused at the header when they declare more strings than an answer takes, whatever
// follows; read when they declare fewer, however long their strings.
TEST(BibliographyEvent, AnAnswerOf64MiBIsReadOrRefusedWithinItsMemory) {
    constexpr qsizetype kPayload = qsizetype(64) << 20;
    constexpr std::uint32_t kMost = kTQBibliographyMostAnswerStrings;
    // The count ends each header, highest byte first. A scan header takes 14 bytes, then 4 for
    // "APA" and its zero, then 4 for the count: 22 in all.
    const auto header = [](ID id, std::uint32_t count) {
        QByteArray b = id == ID::ScanResult      ? withString(bytes({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}), "APA")
                       : id == ID::ResolveResult ? bytes({0, 1, 0, 0, 0, 1, 0, 0, 0, 0})
                                                 : bytes({0, 0, 0, 0, 0, 1});
        for (int shift : {24, 16, 8, 0}) b.append(char(count >> shift & 0xFF));
        return b;
    };
    // The header, then `count` strings of `length` letters, then zero bytes to the payload's size.
    const auto payload = [&](ID id, std::uint32_t declared, std::uint32_t count, qsizetype length) {
        QByteArray b = header(id, declared);
        b.reserve(kPayload);
        const QByteArray one = QByteArray(length, 'c') + '\0';
        for (std::uint32_t i = 0; i < count && b.size() + one.size() <= kPayload; ++i) b.append(one);
        // Each zero byte left over can be read as an empty string, so a large count does not run
        // out of data early; the count itself has to be refused.
        b.append(QByteArray(kPayload - b.size(), '\0'));
        return b;
    };
    struct Case {
        const char* what;
        ID id;
        QByteArray payload;
        qsizetype strings;  // -1: refused
    };
    // A verification declares pairs, while the limit is on strings: kMost / 2 pairs are the most
    // it takes, and 2^31 pairs are 2^32 strings, which 32 bits would hold as 0. The single long
    // citation fits whole: 22 + (64 MiB - 64) + 1 leaves 41 zero bytes.
    const Case cases[] = {
        {"scan result of 2^32-1 empty citations", ID::ScanResult, payload(ID::ScanResult, 0xFFFFFFFF, 0, 0), -1},
        {"verification of 2^31 empty pairs", ID::VerifyResult, payload(ID::VerifyResult, 0x80000000, 0, 0), -1},
        {"resolution of one citation more than taken", ID::ResolveResult,
         payload(ID::ResolveResult, kMost + 1, kMost + 1, 0), -1},
        {"scan result of as many 62-letter citations as taken", ID::ScanResult,
         payload(ID::ScanResult, kMost, kMost, 62), kMost},
        {"verification of as many empty strings as taken", ID::VerifyResult,
         payload(ID::VerifyResult, kMost / 2, kMost, 0), kMost},
        {"scan result of one citation of 64 MiB", ID::ScanResult, payload(ID::ScanResult, 1, 1, kPayload - 64), 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.payload.size(), kPayload) << c.what;
        std::optional<TQBibliographyEvent> event;
        const std::optional<std::size_t> peak =
            heapPeakDuring([&] { event = TQBibliographyEvent::withData(c.payload, c.id); });
        // -1 keeps a refusal apart from an event without strings. A verification fills two of the
        // lists, so its kMost / 2 pairs add up to kMost.
        EXPECT_EQ(event ? event->tempCitations.size() + event->finalCitations.size() + event->citationsXML.size()
                        : qsizetype(-1),
                  c.strings)
            << c.what;
        if (peak) EXPECT_LE(*peak, std::size_t(236) << 20) << c.what;
    }
}

// In version 0 the UTF-8 text is decoded and escaped for RTF: ü (C3 BC) becomes \'9f, its code in
// Mac Roman. In version 1 the string is RTF already and comes through unescaped.
TEST(BibliographyEvent, AVersion0ResolutionIsPlainTextTurnedIntoRTF) {
    QByteArray payload = bytes({0, 0, 0, 0, 0, 4, 0, '(', 0, 0, 0, 0, 0, 1});
    payload.append("\xc3\xbc");  // ü
    payload.append('\0');
    const auto plain = TQBibliographyEvent::withData(payload, ID::ResolveResult);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->bracketCharacter, '(');
    EXPECT_EQ(plain->finalCitations, QStringList{QStringLiteral("\\'9f")});
    // Byte 1 is the version. The string starts at byte 14 in both versions, so this change alone
    // makes the same payload a version 1 answer.
    payload[1] = 1;
    const auto rtf = TQBibliographyEvent::withData(payload, ID::ResolveResult);
    ASSERT_TRUE(rtf);
    EXPECT_EQ(rtf->finalCitations, QStringList{QStringLiteral(u"ü")});
}

TEST(BibliographyEvent, ACiteEventHoldsItsRecordWhenOneFollows) {
    const auto alone = TQBibliographyEvent::withData(withString({}, "Smith"), ID::Cite);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->tempCitations, QStringList{QStringLiteral("Smith")});
    EXPECT_TRUE(alone->citationsXML.isEmpty());
    // The inner call ends the citation and the outer one the record, so the payload is two
    // terminated strings in a row.
    const auto both = TQBibliographyEvent::withData(withString(withString({}, "Smith"), "<r/>"), ID::Cite);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->citationsXML, QStringList{QStringLiteral("<r/>")});
}

// Handshake is an outgoing ID, so reading it is the caller's mistake and throws; unreadable data
// for an incoming ID gives an empty optional instead.
TEST(BibliographyEvent, ParsingAnOutgoingEventIsAProgrammingError) {
    EXPECT_THROW(TQBibliographyEvent::withData(QByteArray(), ID::Handshake), Exception);
}

}  // namespace kavrit
