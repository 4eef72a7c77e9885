// The Far-East encodings: iconv for the encodings it knows, the program's own tables for the
// Mac Japanese, Chinese and Korean code pages.

#include "base/encoding/TQMacCJKTables.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>

namespace kavrit {

namespace N = TQEncodingNumber;

namespace {

// Naming the byte order keeps iconv from writing or expecting a byte order mark, and matches the
// char16_t buffers that are passed as raw bytes.
const char* const kUTF16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Null means that iconv is not used for the encoding; the converters below test for it to fall
// back to Mac Roman.
const char* iconvName(int32_t encoding) {
    switch (encoding) {
    case N::JapaneseWindows: return "CP932";
    case N::JapaneseShiftJIS: return "SHIFT_JIS";
    case N::JapaneseEUC: return "EUC-JP";
    case N::TraditionalChineseWindows:
    case N::TraditionalChineseDOS: return "CP950";
    case N::SimplifiedChineseWindows: return "CP936";
    case N::ChineseGB18030: return "GB18030";
    case N::KoreanWindows: return "CP949";
    case N::KoreanISO2022KR: return "ISO-2022-KR";
    case N::KoreanEUC: return "EUC-KR";
    default: return nullptr;
    }
}

// Null sends the caller on to iconv. The pointers refer to static tables, so nobody frees them.
const TQMacCJKTable* macTable(int32_t encoding) {
    switch (encoding) {
    case N::JapaneseMac: return &kMacJapaneseTable;
    case N::TraditionalChineseMac: return &kMacChineseTradTable;
    case N::SimplifiedChineseMac: return &kMacChineseSimpTable;
    case N::KoreanMac: return &kMacKoreanTable;
    default: return nullptr;
    }
}

// Owns one conversion descriptor. Copying is forbidden because two owners would close the same
// descriptor twice.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Output of one conversion: into the caller's buffer, or (size only) into a 64-byte scratch
// buffer that is emptied after every step and counted.
struct Output {
    char* buffer;
    size_t capacity;
    char scratch[64];
    // iconv moves next and lowers left itself as it writes; the totals are worked out from what is
    // left.
    char* next;
    size_t left;
    size_t counted = 0;

    Output(char* b, size_t c) : buffer(b), capacity(c), next(b ? b : scratch), left(b ? c : sizeof scratch) {}
    bool sizeOnly() const { return buffer == nullptr; }
    // Must run before each write in size-only mode, so that the full 64 bytes are free again; with
    // a caller's buffer it does nothing.
    void step() {
        if (!sizeOnly()) return;
        counted += sizeof scratch - left;
        next = scratch;
        left = sizeof scratch;
    }
    // In size-only mode, one emptied scratch buffer and 4 bytes since then give 64 + (64 - 60) =
    // 68.
    size_t total() const { return sizeOnly() ? counted + (sizeof scratch - left) : capacity - left; }
};

// Converts with fallbacks: from UTF-16, a unit (or pair) without a mapping is written as "?";
// to UTF-16, a byte that does not decode is read as U+FFFD. Answers bytes written or needed.
size_t convertWithIconv(const char* to, const char* from, bool fromUnicode, const char* in, size_t inBytes, char* out,
                        size_t outBytes) {
    Iconv cd(to, from);
    // An encoding that the installed iconv lacks answers 0, the same as empty input.
    if (!cd.ok()) return 0;
    Output o(out, outBytes);
    char* next = const_cast<char*>(in);
    size_t left = inBytes;
    while (left > 0) {
        o.step();
        // On failure next points at the sequence that could not be converted, and everything
        // before it is already written.
        size_t r = iconv(cd.get(), &next, &left, &o.next, &o.left);
        if (r != size_t(-1)) break;
        if (errno == E2BIG) {
            // The next turn of the loop empties the scratch buffer and goes on from the same
            // input; a real buffer ends the conversion with what fitted.
            if (o.sizeOnly()) continue;
            return o.total();
        }
        if (errno != EILSEQ && errno != EINVAL) break;
        if (fromUnicode) {
            size_t skip = 2;
            if (left >= 4) {
                char16_t u[2];
                // Copied because next is a byte pointer and need not be aligned for char16_t.
                std::memcpy(u, next, 4);
                if (u[0] >= 0xD800 && u[0] <= 0xDBFF && u[1] >= 0xDC00 && u[1] <= 0xDFFF) skip = 4;
            }
            skip = std::min(skip, left);
            next += skip;
            left -= skip;
            // The question mark goes through the same descriptor, so that a stateful encoding such
            // as ISO-2022-KR writes it in the right shift state.
            char16_t question = u'?';
            char* q = reinterpret_cast<char*>(&question);
            size_t qleft = sizeof question;
            o.step();
            if (iconv(cd.get(), &q, &qleft, &o.next, &o.left) == size_t(-1) && errno == E2BIG) return o.total();
        } else {
            // glibc's CP949 can take the whole bad sequence before it fails, leaving nothing.
            size_t skip = errno == EINVAL ? left : std::min<size_t>(1, left);
            // EINVAL means the input ends inside a character, so the whole rest becomes one
            // U+FFFD. For EILSEQ a single byte is dropped, and decoding tries again at the next
            // one.
            next += skip;
            left -= skip;
            o.step();
            const char16_t replacement = 0xFFFD;
            // Stops before the replacement rather than write half of it.
            if (o.left < sizeof replacement) return o.total();
            // Can be stored directly, since the output here is UTF-16 in the machine's own byte
            // order.
            std::memcpy(o.next, &replacement, sizeof replacement);
            o.next += sizeof replacement;
            o.left -= sizeof replacement;
        }
    }
    o.step();
    iconv(cd.get(), nullptr, nullptr, &o.next, &o.left);  // back to the initial shift state
    return o.total();
}

// ---------------------------------------------------------------- Mac CJK tables

size_t decodeMacCJK(const TQMacCJKTable& t, const uint8_t* bytes, size_t count, char16_t* out, size_t capacity) {
    size_t written = 0;
    // Without an output buffer this only counts. With one, a sequence of several units is stored
    // whole or not at all, and false ends the decoding.
    auto put = [&](const char16_t* u, size_t n) {
        if (out) {
            if (written + n > capacity) return false;
            std::memcpy(out + written, u, n * sizeof(char16_t));
        }
        written += n;
        return true;
    };
    const char16_t replacement = 0xFFFD;
    size_t i = 0;
    while (i < count) {
        // 0xFFFF marks a byte that means nothing alone and is taken as the first of two.
        char16_t single = t.single[bytes[i]];
        if (single != 0xFFFF) {
            if (!put(&single, 1)) break;
            ++i;
            continue;
        }
        if (i + 1 >= count) {
            put(&replacement, 1);
            break;
        }
        // The first byte is the high one, so 0x88 0x9F looks up 0x889F. The codes must be sorted
        // upwards for the binary search.
        uint16_t code = uint16_t(bytes[i] << 8 | bytes[i + 1]);
        const uint16_t* end = t.codes + t.codeCount;
        const uint16_t* it = std::lower_bound(t.codes, end, code);
        if (it == end || *it != code) {
            if (!put(&replacement, 1)) break;
            i += bytes[i + 1] < 0x80 ? 1 : 2;  // an ASCII byte after the lead is read on its own
            continue;
        }
        uint32_t value = t.values[it - t.codes];
        // With the top bit set, the other 31 bits are an offset into a pool of zero-ended
        // sequences, for codes that need more than one unit; otherwise the value is the unit
        // itself.
        if (value & 0x80000000u) {
            const char16_t* seq = t.pool + (value & 0x7FFFFFFFu);
            if (!put(seq, std::char_traits<char16_t>::length(seq))) break;
        } else {
            char16_t u = char16_t(value);
            if (!put(&u, 1)) break;
        }
        i += 2;
    }
    return written;
}

// Looks up each unit by itself and writes one or two bytes for it. A null buffer gives the size; a
// short one ends the output before the first character that does not fit, and the answer counts
// only what was written.
size_t encodeMacCJK(const TQMacCJKTable& t, const char16_t* units, size_t count, uint8_t* out, size_t capacity) {
    size_t written = 0;
    const char16_t* end = t.encodeUnits + t.encodeCount;
    for (size_t i = 0; i < count; ++i) {
        char16_t u = units[i];
        // The fallback stands ready here, so a unit without an entry needs no branch of its own.
        uint8_t seq[2] = {'?', 0};
        size_t n = 1;
        const char16_t* it = std::lower_bound(t.encodeUnits, end, u);
        if (it != end && *it == u) {
            uint16_t code = t.encodeCodes[it - t.encodeUnits];
            // Codes up to 0xFF are a single byte; larger ones are written high byte first, as the
            // decoder reads them.
            if (code > 0xFF) {
                seq[0] = uint8_t(code >> 8);
                seq[1] = uint8_t(code);
                n = 2;
            } else {
                seq[0] = uint8_t(code);
            }
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;  // one "?" for the pair
        }
        if (out) {
            if (written + n > capacity) break;
            std::memcpy(out + written, seq, n);
        }
        written += n;
    }
    return written;
}

}  // namespace

// Leaves exactly one of table and otherEncoding set, so callers can choose the path by testing the
// table.
void InitUnicodeMappingWithEncoding(TQUnicodeMapping* mapping, int32_t encoding) {
    mapping->unicodeEncoding = kUTF16;
    mapping->table = macTable(encoding);
    mapping->otherEncoding = mapping->table ? nullptr : iconvName(encoding);
    if (!mapping->table && !mapping->otherEncoding) mapping->otherEncoding = "MACINTOSH";
}

// Null says that the encoding is converted by a built-in table and so has no system name.
const char* TQSystemEncodingNameFromTQEncodingValue(int32_t encoding) {
    if (macTable(encoding)) return nullptr;
    if (encoding == N::TraditionalChineseDOS) return "MACINTOSH";
    const char* name = iconvName(encoding);
    return name ? name : "MACINTOSH";
}

size_t TQConvertFromUnicodeToMultibyte(int32_t encoding, const char16_t* units, size_t count, uint8_t* out,
                                       size_t capacity) {
    TQUnicodeMapping mapping;
    InitUnicodeMappingWithEncoding(&mapping, encoding);
    if (mapping.table) return encodeMacCJK(*mapping.table, units, count, out, capacity);
    // Asks iconvName again because otherEncoding already holds the fallback name by now. Values
    // that reach this go through the program's own Mac Roman table, with "?" for characters it
    // lacks.
    if (!iconvName(encoding))
        return TQConvertFromUnicodeTo8Bit(N::RomanMac, kTQNoMappingQuestion, units, count, out, capacity);
    return convertWithIconv(mapping.otherEncoding, mapping.unicodeEncoding, true, reinterpret_cast<const char*>(units),
                            count * sizeof(char16_t), reinterpret_cast<char*>(out), capacity);
}

size_t TQConvertFromMultibyteToUnicode(int32_t encoding, const uint8_t* bytes, size_t count, char16_t* out,
                                       size_t capacity) {
    TQUnicodeMapping mapping;
    InitUnicodeMappingWithEncoding(&mapping, encoding);
    if (mapping.table) return decodeMacCJK(*mapping.table, bytes, count, out, capacity);
    if (!iconvName(encoding)) return TQConvertFrom8BitToUnicode(N::RomanMac, bytes, count, out, capacity);
    // The capacity goes in as bytes and the answer is turned back into units.
    return convertWithIconv(mapping.unicodeEncoding, mapping.otherEncoding, false, reinterpret_cast<const char*>(bytes),
                            count, reinterpret_cast<char*>(out), capacity * sizeof(char16_t)) /
           sizeof(char16_t);
}

}  // namespace kavrit
