/*
 * Packs a font catalogue into one checksummed run of bytes and later answers questions straight
 * from those bytes, without rebuilding the whole catalogue in memory. Encoding gives each distinct
 * text and face a number, writes fixed-size records that refer to one another by number, and seals
 * them in an envelope. Reading maps the file, verifies the envelope, then the tables, and only
 * after that lets lookups run over them by binary search. A catalogue therefore has two layers:
 * in-memory hashes, which win, and the kept bytes beneath them. A key of path times and
 * environment texts travels with the tables, and a file whose key no longer matches the running
 * system is refused.
 */
#include "platform/fonts/TQFontCatalogue.h"
#include "platform/fonts/TQMappedFile.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QtEndian>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>
#include <type_traits>

#include <sys/stat.h>

namespace kavrit {

namespace {

// The terminating null is not part of the file, so users take sizeof minus one, 20 bytes.
constexpr char kMagic[] = "KavritFontCatalogue\n";
// Has to change with any change to the table order, the record layouts or the digest, because
// readers accept this exact number and treat every other one as no catalogue.
constexpr std::uint32_t kFormatVersion = 4;

// A digest of the bytes: four lanes of eight bytes mixed side by side (so that a read does not wait
// on one chain of multiplications), then folded together with the rest.
std::uint64_t checksum(const char* bytes, qsizetype size) {
    // Odd, so that multiplying modulo 2^64 is reversible and loses no bits of the state.
    constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
    const auto mix = [](std::uint64_t h, std::uint64_t w) {
        h = (h ^ w) * kMultiplier;
        // Multiplication carries differences only towards the high bits; the shift brings them
        // back down.
        return h ^ (h >> 29);
    };
    // The length seeds the first lane, and the different seeds keep equal data in two lanes from
    // giving equal states.
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ std::uint64_t(size), 1, 2, 3};
    const qsizetype blocks = size / 32;
    for (qsizetype i = 0; i < blocks; ++i)
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t w;
            // Copied rather than dereferenced, since the payload starts 28 bytes into the file and
            // may not be aligned for a 64-bit read. The word is taken in the machine's own byte
            // order.
            std::memcpy(&w, bytes + 32 * i + 8 * lane, 8);
            lanes[lane] = mix(lanes[lane], w);
        }
    std::uint64_t h = lanes[0];
    for (int lane = 1; lane < 4; ++lane) h = mix(h, lanes[lane]);
    // The last size % 32 bytes go in singly: for 70 bytes, two blocks cover 64 and six remain. The
    // unsigned cast stops bytes from 0x80 up from being sign-extended over the whole state.
    for (qsizetype i = blocks * 32; i < size; ++i) h = (h ^ std::uint8_t(bytes[i])) * 0x100000001B3ull;
    return h;
}

// Nanoseconds since the epoch, or -1 when the path cannot be examined. A missing path thus has a
// steady value of its own: it matches while it stays missing and differs once it appears.
std::int64_t modificationTime(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The variables that choose fontconfig's configuration and the user's places, and the locale
// family names are collated in.
QStringList currentEnvironment() {
    // The order of the texts is part of the result, as keys compare the lists element by element.
    QStringList texts;
    for (const char* name :
         {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        // A variable that is unset is recorded as a control character, to tell it from one set to
        // an empty text.
        texts << QString::fromLocal8Bit(value ? value : "\x01");
    }
    texts << QLocale().name() << QString::fromLatin1(qVersion());
    return texts;
}

// Every text once; the rest of the catalogue refers to them by number.
class StringTable {
public:
    // Numbers run from 0 in order of first appearance. Null and empty QStrings compare equal and
    // so share a number; whichever came first decides the form that is stored.
    quint32 number(const QString& text) {
        const auto it = numbers_.constFind(text);
        if (it != numbers_.cend()) return it.value();
        texts_.push_back(text);
        return numbers_.insert(text, quint32(texts_.size() - 1)).value();
    }
    const std::vector<QString>& texts() const { return texts_; }

private:
    // The index of each text in texts_; number() extends both together.
    QHash<QString, quint32> numbers_;
    std::vector<QString> texts_;
};

// The tables of a kept catalogue in the order they are written after their record counts, each a
// run of fixed records of little-endian 32-bit numbers (a path's time 64 bits); the texts follow.
enum Table {
    Strings,        // offset in the texts (bytes), length (units; kWideText when UTF-16, else
                    // Latin-1; kNoEntry for a null text)
    Paths,          // text, time
    Environment,    // text
    Faces,          // family, face, PostScript name, file (texts), index, weight, slant, width, monospace
    Families,       // name (text), first member, member count; by name
    Members,        // face
    Named,          // PostScript name (text), its face (or kNoEntry), first family, family count; by name
    NamedFamilies,  // family (each holding a member of the name), ascending
    Others,         // PostScript name, file (texts), index; by name
    Matched,        // name, PostScript name (texts)
    TableCount
};
// Bytes per record, in the order of the enum. Each is a multiple of four because fields are
// addressed in 32-bit steps: a face has nine fields, 36 bytes, and a path has a text number and a
// 64-bit time, 12 bytes.
constexpr qsizetype kRecordSize[TableCount] = {8, 12, 4, 36, 12, 4, 16, 4, 12, 8};
// As a length this also has the kWideText bit set, so it must be tested for before that bit is
// looked at.
constexpr quint32 kNoEntry = 0xFFFFFFFFu;
constexpr quint32 kWideText = 0x80000000u;
// The magic, the version and the payload's length.
constexpr qsizetype kEnvelopeSize = qsizetype(sizeof kMagic - 1) + 8;

quint32 u32At(const char* p) { return qFromLittleEndian<quint32>(p); }

// Appends numbers in little-endian order to an array it only refers to, which must outlive it.
class Writer {
public:
    explicit Writer(QByteArray& bytes) : bytes_(bytes) {}
    template <class T>
    Writer& operator<<(T value) {
        // The type of the argument decides how many bytes are written, hence the explicit casts at
        // the calls. One-byte types, bool among them, do not compile and have to be widened first.
        static_assert(std::is_integral_v<T> && sizeof(T) >= 2);
        char little[sizeof(T)];
        qToLittleEndian(value, little);
        bytes_.append(little, qsizetype(sizeof(T)));
        return *this;
    }

private:
    QByteArray& bytes_;
};

// Code-unit order of two runs of UTF-16, each read by an accessor.
template <class A, class B>
int compareUnits(qsizetype sizeA, A a, qsizetype sizeB, B b) {
    // This order has to agree with QString's operator<, by which the encoder sorts its names;
    // otherwise index() would refuse the tables and find() would miss entries.
    const qsizetype common = std::min(sizeA, sizeB);
    for (qsizetype i = 0; i < common; ++i)
        if (const char16_t x = a(i), y = b(i); x != y) return x < y ? -1 : 1;
    // When one text begins the other, the shorter comes first: "Arial" before "Arial Black".
    return sizeA < sizeB ? -1 : sizeA > sizeB ? 1 : 0;
}

}  // namespace

// A payload checked once: every text, face, member and family number in range, the texts inside
// the bytes, the sorted tables in order, every face of a name of that name and every family of a
// name holding a member of it; so that what is decoded later cannot fail.
class TQKeptFontCatalogue {
public:
    // The owner keeps the bytes alive when they are a view (a mapped file's).
    static std::shared_ptr<const TQKeptFontCatalogue> check(const QByteArray& bytes, qsizetype start, qsizetype size,
                                                            std::shared_ptr<const void> owner) {
        // The object leaves here only if index() accepts the payload, so the other methods can
        // read without bounds checks.
        auto kept = std::make_shared<TQKeptFontCatalogue>();
        kept->owner_ = std::move(owner);
        // The array shares its data rather than copying it, so the table pointers made in index()
        // stay valid as long as this member is left unmodified.
        kept->bytes_ = bytes;
        return kept->index(start, size) ? kept : nullptr;
    }

    quint32 count(Table table) const { return counts_[table]; }
    // Unchecked: the record must be below count(table). Fields count 32-bit steps, so field 5 of
    // face 2 lies 2 * 36 + 20 = 92 bytes into its table. A path's time takes fields 1 and 2.
    quint32 number(Table table, quint32 record, int field) const {
        return u32At(tables_[table] + qsizetype(record) * kRecordSize[table] + 4 * field);
    }

    QString text(quint32 n) const {
        // A null text comes back null, distinct from an empty one.
        if (number(Strings, n, 1) == kNoEntry) return {};
        const Units units = unitsOf(n);
        if (!units.wide && units.size > 0) return QString::fromLatin1(units.p, units.size);
        QString text;
        text.resize(units.size);  // an empty text stays empty, not null
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        // The stored order is little-endian, so such machines copy the units in one go and others
        // convert them one by one.
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(out, units.p, 2 * units.size);
        else
            for (qsizetype i = 0; i < units.size; ++i) out[i] = units(i);
        return text;
    }
    // The record of a table sorted by its first field's text whose text is the key.
    std::optional<quint32> find(Table table, QStringView key) const {
        // The answer, if any, lies in [low, high). With five records and the key in record 3, the
        // probes are 2, 4 and 3. Names are strictly ascending, so at most one record matches.
        quint32 low = 0, high = count(table);
        while (low < high) {
            const quint32 middle = low + (high - low) / 2;
            const int c = compare(number(table, middle, 0), key);
            if (c == 0) return middle;
            if (c < 0)
                low = middle + 1;
            else
                high = middle;
        }
        return std::nullopt;
    }
    TQPlatformFontFace face(quint32 n) const {
        // Numbers are stored as unsigned words; going through qint32 restores negative ones.
        const auto integer = [&](int field) { return int(qint32(number(Faces, n, field))); };
        return TQPlatformFontFace{.family = text(number(Faces, n, 0)),
                                  .face = text(number(Faces, n, 1)),
                                  .postscriptName = text(number(Faces, n, 2)),
                                  .file = text(number(Faces, n, 3)),
                                  .index = integer(4),
                                  .weight = integer(5),
                                  .slant = integer(6),
                                  .width = integer(7),
                                  .monospace = number(Faces, n, 8) != 0};
    }
    std::vector<TQPlatformFontFace> members(quint32 family) const {
        std::vector<TQPlatformFontFace> faces;
        // The sum of first and size cannot wrap, as index() has held it to the number of member
        // records.
        const quint32 first = number(Families, family, 1), size = number(Families, family, 2);
        faces.reserve(size);
        for (quint32 m = first; m < first + size; ++m) faces.push_back(face(number(Members, m, 0)));
        return faces;
    }
    // The face number of the family's first member whose PostScript name is the text.
    std::optional<quint32> firstMemberNamed(quint32 family, quint32 name) const {
        // Compares text numbers, not letters, which works because the encoder gives equal texts
        // one number. If several members carry the name, the first in family order is taken.
        const quint32 first = number(Families, family, 1), size = number(Families, family, 2);
        for (quint32 m = first; m < first + size; ++m)
            if (const quint32 f = number(Members, m, 0); number(Faces, f, 2) == name) return f;
        return std::nullopt;
    }

private:
    // A text's units in the bytes, Latin-1 or UTF-16.
    struct Units {
        const char* p;
        qsizetype size;
        bool wide;
        char16_t operator()(qsizetype i) const {
            // The unsigned cast keeps Latin-1 bytes from 0x80 up at their own code points instead
            // of turning them negative.
            return wide ? qFromLittleEndian<quint16>(p + 2 * i) : char16_t(std::uint8_t(p[i]));
        }
        qsizetype bytes() const { return wide ? 2 * size : size; }
    };
    Units unitsOf(quint32 n) const {
        const quint32 length = number(Strings, n, 1);
        // A null text reads as zero units, so it sorts and compares like an empty one.
        if (length == kNoEntry) return {text_, 0, false};
        return {text_ + number(Strings, n, 0), qsizetype(length & ~kWideText), (length & kWideText) != 0};
    }
    // Negative when the stored text sorts before the key, positive when after.
    int compare(quint32 n, QStringView key) const {
        const Units a = unitsOf(n);
        return compareUnits(a.size, a, key.size(), [&](qsizetype i) { return char16_t(key[i].unicode()); });
    }
    int compare(quint32 x, quint32 y) const {
        Units a = unitsOf(x), b = unitsOf(y);
        // Sorted names share long beginnings: those skipped eight bytes at a time.
        const qsizetype step = a.wide ? 4 : 8;
        // Eight equal bytes mean equal units only when both texts have the same width, and the
        // size tests keep memcmp inside both. "DejaVu Sans Bold" and "DejaVu Sans Mono" lose
        // "DejaVu S" here, and the units left over decide at B against M.
        while (a.wide == b.wide && a.size >= step && b.size >= step && std::memcmp(a.p, b.p, 8) == 0) {
            a = {a.p + 8, a.size - step, a.wide};
            b = {b.p + 8, b.size - step, b.wide};
        }
        return compareUnits(a.size, a, b.size, b);
    }

    // The order of the checks matters: table extents come before any record is read, text extents
    // and text numbers before names are compared, and family ranges before firstMemberNamed()
    // walks them.
    bool index(qsizetype start, qsizetype size) {
        const char* p = bytes_.constData() + start;
        // Kept in 64 bits so that record counts near 2^32 times a record size cannot wrap. The
        // tables begin after the ten counts, 40 bytes in.
        qint64 at = 4 * TableCount;
        if (size < at) return false;
        for (int t = 0; t < TableCount; ++t) {
            counts_[t] = u32At(p + 4 * t);
            tables_[t] = p + at;
            at += qint64(counts_[t]) * kRecordSize[t];
            // Tested after each table, so a count larger than the payload can hold is refused
            // before its records are touched.
            if (at > size) return false;
        }
        text_ = p + at;
        for (quint32 n = 0; n < count(Strings); ++n)
            if (qint64(number(Strings, n, 0)) + unitsOf(n).bytes() > size - at) return false;
        // Every record's fields below their limits (texts unless told), a sorted table's names
        // ascending.
        const auto inRange = [&](Table table, std::initializer_list<std::pair<int, quint32>> fields) {
            // A limit is exclusive, so a table that refers to an empty one passes only if it has
            // no records itself.
            for (quint32 r = 0; r < count(table); ++r)
                for (const auto& [field, limit] : fields)
                    if (number(table, r, field) >= limit) return false;
            return true;
        };
        const auto ascending = [&](Table table) {
            // Equal neighbours are refused too, which is what gives find() a single answer.
            for (quint32 r = 1; r < count(table); ++r)
                if (compare(number(table, r - 1, 0), number(table, r, 0)) >= 0) return false;
            return true;
        };
        // The face of a Named record is left out of these limits because it may be kNoEntry; the
        // loop further down checks it.
        const quint32 texts = count(Strings);
        if (!inRange(Paths, {{0, texts}}) || !inRange(Environment, {{0, texts}}) ||
            !inRange(Faces, {{0, texts}, {1, texts}, {2, texts}, {3, texts}}) || !inRange(Families, {{0, texts}}) ||
            !inRange(Members, {{0, count(Faces)}}) || !inRange(Named, {{0, texts}}) ||
            !inRange(NamedFamilies, {{0, count(Families)}}) || !inRange(Others, {{0, texts}, {1, texts}}) ||
            !inRange(Matched, {{0, texts}, {1, texts}}))
            return false;
        if (!ascending(Families) || !ascending(Named) || !ascending(Others)) return false;
        // Added in 64 bits: a first member of 0xFFFFFFFF with a count of 2 would otherwise wrap to
        // 1 and pass.
        for (quint32 r = 0; r < count(Families); ++r)
            if (qint64(number(Families, r, 1)) + number(Families, r, 2) > count(Members)) return false;
        for (quint32 r = 0; r < count(Named); ++r) {
            const quint32 name = number(Named, r, 0), face = number(Named, r, 1);
            // A name may have no face of its own and still be held by members of families; if it
            // has one, that face must carry the same text number.
            if (face != kNoEntry && (face >= count(Faces) || number(Faces, face, 2) != name)) return false;
            const quint32 first = number(Named, r, 2), size = number(Named, r, 3);
            if (qint64(first) + size > count(NamedFamilies)) return false;
            for (quint32 i = first; i < first + size; ++i) {
                const quint32 family = number(NamedFamilies, i, 0);
                // Strictly ascending, so that a family is reported once for a name.
                if (i > first && family <= number(NamedFamilies, i - 1, 0)) return false;
                if (!firstMemberNamed(family, name)) return false;
            }
        }
        return true;
    }

    // Not read, only held: it keeps a mapping alive for as long as bytes_ looks into it. Null when
    // no separate owner was given.
    std::shared_ptr<const void> owner_;
    QByteArray bytes_;
    quint32 counts_[TableCount] = {};
    // Where each table starts inside bytes_; text_ likewise marks the point that text offsets
    // count from.
    const char* tables_[TableCount] = {};
    const char* text_ = nullptr;
};

// Demibold and everything heavier counts as bold; medium does not.
bool TQPlatformFontFace::isBold() const { return weight >= FC_WEIGHT_DEMIBOLD; }
// Oblique counts as italic, being any slant other than roman.
bool TQPlatformFontFace::isItalic() const { return slant != FC_SLANT_ROMAN; }
std::uint32_t TQPlatformFontFace::traits() const {
    return (isBold() ? kTQPlatformBoldTrait : 0) | (isItalic() ? kTQPlatformItalicTrait : 0);
}
// At most one of expanded and condensed is set, and neither at normal width: fontconfig's 87
// (semi-condensed) gives condensed, 113 (semi-expanded) gives expanded.
std::uint32_t TQPlatformFontFace::symbolicTraits() const {
    std::uint32_t t = traits();
    if (width > FC_WIDTH_NORMAL) t |= kTQPlatformExpandedTrait;
    if (width < FC_WIDTH_NORMAL) t |= kTQPlatformCondensedTrait;
    if (monospace) t |= kTQPlatformMonoSpaceTrait;
    return t;
}

// Ascending and without duplicates: a family present in both layers is taken from the kept one.
// The encoder relies on this order for its Families table.
std::vector<QString> TQFontCatalogue::familyNames() const {
    std::vector<QString> names;
    if (kept) {
        names.reserve(kept->count(Families) + std::size_t(families.size()));
        for (quint32 r = 0; r < kept->count(Families); ++r) names.push_back(kept->text(kept->number(Families, r, 0)));
    }
    const std::size_t keptNames = names.size();
    for (auto it = families.begin(); it != families.end(); ++it)
        if (!kept || !kept->find(Families, it.key())) names.push_back(it.key());
    // The kept names are in order already.
    if (names.size() != keptNames) std::sort(names.begin(), names.end());
    return names;
}

// A family in the hash replaces the kept one entirely; their members are not merged. An unknown
// family gives nullopt, while a known one without members gives an empty list.
std::optional<std::vector<TQPlatformFontFace>> TQFontCatalogue::members(const QString& family) const {
    if (const auto it = families.find(family); it != families.end()) return it.value();
    if (kept)
        if (const std::optional<quint32> r = kept->find(Families, family)) return kept->members(*r);
    return std::nullopt;
}

// A name can be in the Named table only because a family member has it; with kNoEntry as its face
// it gives nullopt here.
std::optional<TQPlatformFontFace> TQFontCatalogue::face(const QString& postscriptName) const {
    if (const auto it = byPostscriptName.find(postscriptName); it != byPostscriptName.end()) return it.value();
    if (kept)
        if (const std::optional<quint32> r = kept->find(Named, postscriptName))
            if (const quint32 f = kept->number(Named, *r, 1); f != kNoEntry) return kept->face(f);
    return std::nullopt;
}

// Lists just the names that face() can answer, so the encoder may dereference that answer without
// a test.
std::vector<QString> TQFontCatalogue::postscriptNames() const {
    std::vector<QString> names(byPostscriptName.keyBegin(), byPostscriptName.keyEnd());
    for (quint32 r = 0; kept && r < kept->count(Named); ++r)
        if (kept->number(Named, r, 1) != kNoEntry) {
            QString name = kept->text(kept->number(Named, r, 0));
            if (!byPostscriptName.contains(name)) names.push_back(std::move(name));
        }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<TQFamilyFaceName> TQFontCatalogue::familiesWithMember(const QString& postscriptName) const {
    std::vector<TQFamilyFaceName> found;
    if (kept)
        if (const std::optional<quint32> r = kept->find(Named, postscriptName)) {
            const quint32 name = kept->number(Named, *r, 0), first = kept->number(Named, *r, 2);
            for (quint32 i = first; i < first + kept->number(Named, *r, 3); ++i) {
                const quint32 family = kept->number(NamedFamilies, i, 0);
                QString familyName = kept->text(kept->number(Families, family, 0));
                // A family entered over the kept copy answers for itself below.
                if (families.contains(familyName)) continue;
                // Dereferenced untested because index() has proved that each family listed for a
                // name has a member of that name.
                const quint32 face = *kept->firstMemberNamed(family, name);
                found.push_back({std::move(familyName), kept->text(kept->number(Faces, face, 1))});
            }
        }
    // Searches the members of every in-memory family. One that shadows a kept family but no longer
    // holds the name is therefore absent from the result.
    for (auto it = families.begin(); it != families.end(); ++it) {
        const auto member = std::find_if(it.value().begin(), it.value().end(), [&](const TQPlatformFontFace& f) {
            return f.postscriptName == postscriptName;
        });
        if (member != it.value().end()) found.push_back({it.key(), member->face});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.family < b.family; });
    return found;
}

std::optional<TQInstalledFontFile> TQFontCatalogue::otherInstalledFile(const QString& postscriptName) const {
    if (const auto it = otherInstalledFiles.find(postscriptName); it != otherInstalledFiles.end()) return it.value();
    if (kept)
        if (const std::optional<quint32> r = kept->find(Others, postscriptName))
            return TQInstalledFontFile{kept->text(kept->number(Others, *r, 1)),
                                       int(qint32(kept->number(Others, *r, 2)))};
    return std::nullopt;
}

QHash<QString, TQInstalledFontFile> TQFontCatalogue::allOtherInstalledFiles() const {
    QHash<QString, TQInstalledFontFile> files;
    for (quint32 r = 0; kept && r < kept->count(Others); ++r)
        files.insert(kept->text(kept->number(Others, r, 0)),
                     {kept->text(kept->number(Others, r, 1)), int(qint32(kept->number(Others, r, 2)))});
    // Inserted last so that in-memory entries overwrite kept ones of the same name, the precedence
    // otherInstalledFile() has.
    files.insert(otherInstalledFiles);
    return files;
}

// An entry among the other files wins over a listed face. For a listed face only the low 16 bits
// of the index remain: 0x20001 becomes 1, the face's place in its file.
std::optional<TQInstalledFontFile> TQFontCatalogue::installedFile(const QString& postscriptName) const {
    if (std::optional<TQInstalledFontFile> other = otherInstalledFile(postscriptName)) return other;
    // The high bits of a listed face's index name a variation instance.
    if (const std::optional<TQPlatformFontFace> f = face(postscriptName))
        return TQInstalledFontFile{f->file, f->index & 0xFFFF};
    return std::nullopt;
}

// Compares through the accessors, so a catalogue read from bytes equals one built in memory with
// the same contents. The matched families are left to isEqual().
bool TQFontCatalogue::hasSameFonts(const TQFontCatalogue& other) const {
    const std::vector<QString> names = familyNames();
    if (names != other.familyNames()) return false;
    for (const QString& name : names)
        if (members(name) != other.members(name)) return false;
    const std::vector<QString> postscript = postscriptNames();
    if (postscript != other.postscriptNames()) return false;
    for (const QString& name : postscript)
        if (face(name) != other.face(name)) return false;
    return allOtherInstalledFiles() == other.allOtherInstalledFiles();
}

bool TQFontCatalogue::isEqual(const TQFontCatalogue& other) const {
    return hasSameFonts(other) && matchedFamilies == other.matchedFamilies;
}

const QStringList& kTQFontCatalogueMatchedNames() {
    static const QStringList names = {QStringLiteral("sans-serif"), QStringLiteral("Helvetica"),
                                      QStringLiteral("LucidaGrande"), QStringLiteral("Helvetica Neue")};
    return names;
}

// Times are read at the moment of the call. A key made before the folders are scanned also catches
// a change that happens during the scan.
TQFontCatalogueKey TQFontCatalogueKey::ofPaths(const std::vector<QString>& paths) {
    TQFontCatalogueKey key;
    key.paths.reserve(paths.size());
    for (const QString& path : paths) key.paths.emplace_back(path, modificationTime(path));
    key.environment = currentEnvironment();
    return key;
}

// Any difference makes the key stale, an older time as much as a newer one. The environment comes
// first since comparing it needs no file system calls for the paths.
bool TQFontCatalogueKey::isCurrent() const {
    if (environment != currentEnvironment()) return false;
    for (const auto& [path, time] : paths)
        if (modificationTime(path) != time) return false;
    return true;
}

// The folder itself, then its descendants, each parent before its children and siblings by name.
// Depth 0 gives the folder alone, depth 1 adds its direct subfolders, and a path that is not a
// folder gives an empty list.
std::vector<QString> TQFoldersUnder(const QString& folder, int depth) {
    std::vector<QString> folders;
    if (!QFileInfo(folder).isDir()) return folders;
    folders.push_back(folder);
    if (depth <= 0) return folders;
    // Linked subfolders are skipped, so a link back to a parent cannot repeat the walk; the
    // starting folder may itself be a link.
    const QStringList children =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& child : children)
        for (QString& sub : TQFoldersUnder(folder + QLatin1Char('/') + child, depth - 1))
            folders.push_back(std::move(sub));
    return folders;
}

// Tables are filled in order of dependence, not in file order: faces gain numbers while families
// and names are written, and every table adds texts. Faces must thus follow all calls of number(),
// and Strings must come last of all.
QByteArray TQEncodeFontCatalogue(const TQFontCatalogue& catalogue, const TQFontCatalogueKey& key) {
    StringTable strings;
    QByteArray tables[TableCount];
    const auto out = [&](Table table) { return Writer(tables[table]); };
    for (const auto& [path, time] : key.paths) out(Paths) << strings.number(path) << qint64(time);
    for (const QString& text : key.environment) out(Environment) << strings.number(text);
    // Each distinct face once; families and PostScript names refer to them by number.
    std::vector<TQPlatformFontFace> faces;
    // Narrows the search for an equal face to those with the same PostScript name.
    QHash<QString, std::vector<quint32>> numbersByPostscriptName;
    const auto number = [&](const TQPlatformFontFace& f) {
        std::vector<quint32>& numbers = numbersByPostscriptName[f.postscriptName];
        for (quint32 n : numbers)
            if (faces[n] == f) return n;
        numbers.push_back(quint32(faces.size()));
        faces.push_back(f);
        return numbers.back();
    };
    struct HeldName {
        quint32 face = kNoEntry;
        std::vector<quint32> families;
    };
    // An ordered map, because the Named table has to come out ascending for find().
    std::map<QString, HeldName> named;
    const std::vector<QString> familyNames = catalogue.familyNames();
    quint32 memberCount = 0;
    for (quint32 i = 0; i < familyNames.size(); ++i) {
        const std::vector<TQPlatformFontFace> members =
            catalogue.members(familyNames[i]).value_or(std::vector<TQPlatformFontFace>());
        // The running count before the addition is the family's first member: families of 2 and 3
        // members are written as (0, 2) and (2, 3).
        out(Families) << strings.number(familyNames[i]) << memberCount << quint32(members.size());
        memberCount += quint32(members.size());
        for (const TQPlatformFontFace& f : members) {
            out(Members) << number(f);
            std::vector<quint32>& holding = named[f.postscriptName].families;
            // Families are visited in ascending order, so looking at the last entry is enough to
            // keep the list free of duplicates when a family has several members of one name.
            if (holding.empty() || holding.back() != i) holding.push_back(i);
        }
    }
    // May add a name or a face that no family holds. The face filed under a name must have that
    // name as its PostScript name, or index() will refuse the result.
    for (const QString& name : catalogue.postscriptNames()) named[name].face = number(*catalogue.face(name));
    quint32 namedFamilies = 0;
    for (const auto& [name, entry] : named) {
        out(Named) << strings.number(name) << entry.face << namedFamilies << quint32(entry.families.size());
        namedFamilies += quint32(entry.families.size());
        for (quint32 family : entry.families) out(NamedFamilies) << family;
    }
    const QHash<QString, TQInstalledFontFile> others = catalogue.allOtherInstalledFiles();
    std::vector<QString> otherNames(others.keyBegin(), others.keyEnd());
    // The hash has no order of its own, and this table is searched by name.
    std::sort(otherNames.begin(), otherNames.end());
    for (const QString& name : otherNames)
        out(Others) << strings.number(name) << strings.number(others[name].file) << qint32(others[name].index);
    // Left unsorted, since decoding copies this table whole into a hash and does not search it.
    for (auto it = catalogue.matchedFamilies.begin(); it != catalogue.matchedFamilies.end(); ++it)
        out(Matched) << strings.number(it.key()) << strings.number(it.value());
    for (const TQPlatformFontFace& f : faces)
        out(Faces) << strings.number(f.family) << strings.number(f.face) << strings.number(f.postscriptName)
                   << strings.number(f.file) << qint32(f.index) << qint32(f.weight) << qint32(f.slant)
                   << qint32(f.width) << quint32(f.monospace);
    QByteArray texts;
    for (const QString& text : strings.texts()) {
        // A single unit above 0xFF makes the whole text UTF-16; otherwise a byte per unit is
        // enough, accented Latin-1 letters included.
        const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
        out(Strings) << quint32(texts.size())
                     << (text.isNull() ? kNoEntry : quint32(text.size()) | (wide ? kWideText : 0));
        if (wide)
            for (QChar c : text) Writer(texts) << quint16(c.unicode());
        else
            texts += text.toLatin1();
    }
    QByteArray payload;
    // Counts follow from the sizes: 72 bytes of faces are two records.
    for (int t = 0; t < TableCount; ++t) Writer(payload) << quint32(tables[t].size() / kRecordSize[t]);
    for (const QByteArray& table : tables) payload += table;
    payload += texts;
    return TQSealFontCatalogue(payload);
}

// The digest covers the payload alone; the fields before it are verified by direct comparison when
// read.
QByteArray TQSealFontCatalogue(const QByteArray& payload) {
    QByteArray bytes(kMagic, sizeof kMagic - 1);
    bytes.reserve(kEnvelopeSize + payload.size() + 8);
    Writer(bytes) << kFormatVersion << quint32(payload.size());
    bytes += payload;
    Writer(bytes) << checksum(payload.constData(), payload.size());
    return bytes;
}

// The view points into the given bytes and is valid only as long as they are. The cheap tests come
// first, the digest, which reads everything, last.
std::optional<QByteArrayView> TQFontCataloguePayload(const QByteArray& bytes) {
    constexpr qsizetype magicLength = sizeof kMagic - 1;
    // The smallest acceptable input is 36 bytes, an envelope around an empty payload; this test
    // also makes the fixed-offset reads below it stay inside the bytes.
    if (bytes.size() < kEnvelopeSize + 8 || !bytes.startsWith(QByteArray::fromRawData(kMagic, magicLength)))
        return std::nullopt;
    if (u32At(bytes.constData() + magicLength) != kFormatVersion) return std::nullopt;
    const qsizetype size = qsizetype(u32At(bytes.constData() + magicLength + 4));
    // Exact, so both a truncated file and one with trailing bytes are refused, and the digest is
    // known to lie inside before it is read.
    if (qint64(kEnvelopeSize) + size + 8 != bytes.size()) return std::nullopt;
    const char* payload = bytes.constData() + kEnvelopeSize;
    if (qFromLittleEndian<quint64>(payload + size) != checksum(payload, size)) return std::nullopt;
    return QByteArrayView(payload, size);
}

namespace {

std::optional<TQFontCatalogue> decode(const QByteArray& bytes, std::shared_ptr<const void> owner,
                                      TQFontCatalogueKey* key) {
    const std::optional<QByteArrayView> payload = TQFontCataloguePayload(bytes);
    if (!payload) return std::nullopt;
    TQFontCatalogue catalogue;
    catalogue.kept =
        TQKeptFontCatalogue::check(bytes, payload->data() - bytes.constData(), payload->size(), std::move(owner));
    const TQKeptFontCatalogue* kept = catalogue.kept.get();
    if (!kept) return std::nullopt;
    // The matched families are a plain hash in the catalogue with no accessor over the kept bytes,
    // so they are copied out; the other font tables stay where they are.
    for (quint32 r = 0; r < kept->count(Matched); ++r)
        catalogue.matchedFamilies.insert(kept->text(kept->number(Matched, r, 0)),
                                         kept->text(kept->number(Matched, r, 1)));
    if (key) {
        *key = {};
        for (quint32 r = 0; r < kept->count(Paths); ++r) {
            // Low word first, then high: 5 and 1 give 4294967301, and two words of all ones give
            // the -1 of a missing path.
            const qint64 time = qint64(kept->number(Paths, r, 1)) | qint64(quint64(kept->number(Paths, r, 2)) << 32);
            key->paths.emplace_back(kept->text(kept->number(Paths, r, 0)), time);
        }
        for (quint32 r = 0; r < kept->count(Environment); ++r)
            key->environment << kept->text(kept->number(Environment, r, 0));
    }
    return catalogue;
}

}  // namespace

// Does not ask whether the key is current; that is left to the caller. With no owner passed, bytes
// that are only a view must be kept alive by the caller.
std::optional<TQFontCatalogue> TQDecodeFontCatalogue(const QByteArray& bytes, TQFontCatalogueKey* key) {
    return decode(bytes, nullptr, key);
}

// Empty when the platform names no cache folder, which reading and writing both treat as failure.
QString TQFontCatalogueFilePath() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    return cache + QStringLiteral("/kavrit/font-catalogue");
}

std::optional<TQFontCatalogue> TQReadFontCatalogue(const QString& path, TQFontCatalogueKey* key) {
    if (path.isEmpty()) return std::nullopt;
    // Mapped with its pages entered at once: reading the catalogue whole costs a few page-table
    // entries rather than a copy into fresh pages. It is only ever replaced by renaming a new file
    // over it, so the mapped file never changes.
    const std::shared_ptr<const TQMappedFile> file = TQMappedFile::map(path, kMaxReadFileSize, true);
    if (!file) return std::nullopt;
    // Read into a local first, so the caller's key is touched only on success.
    TQFontCatalogueKey readKey;
    // The mapping is passed as owner too, so it lives as long as any copy of the catalogue that
    // shares the kept tables.
    std::optional<TQFontCatalogue> catalogue = decode(file->bytes(), file, &readKey);
    if (!catalogue || !readKey.isCurrent()) return std::nullopt;
    if (key) *key = std::move(readKey);
    return catalogue;
}

bool TQWriteFontCatalogue(const QString& path, const TQFontCatalogue& catalogue, const TQFontCatalogueKey& key) {
    // Creates the missing parent folders first; folders that already exist count as success.
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return AtomicFileWriter::writeWhole(path, TQEncodeFontCatalogue(catalogue, key), nullptr);
}

}  // namespace kavrit
