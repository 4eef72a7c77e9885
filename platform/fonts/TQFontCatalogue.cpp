#include "platform/fonts/TQFontCatalogue.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <sys/stat.h>

namespace kavrit {

namespace {

constexpr char kMagic[] = "KavritFontCatalogue\n";
constexpr std::uint32_t kFormatVersion = 2;
constexpr auto kStreamVersion = QDataStream::Qt_6_4;

// A digest of the bytes, eight at a time.
std::uint64_t checksum(const QByteArray& bytes) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ std::uint64_t(bytes.size());
    const char* p = bytes.constData();
    const qsizetype words = bytes.size() / 8;
    for (qsizetype i = 0; i < words; ++i, p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    for (qsizetype i = words * 8; i < bytes.size(); ++i) h = (h ^ std::uint8_t(bytes[i])) * 0x100000001B3ull;
    return h;
}

std::int64_t modificationTime(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The variables that choose fontconfig's configuration and the user's places, and the locale
// family names are collated in.
QStringList currentEnvironment() {
    QStringList texts;
    for (const char* name :
         {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        texts << QString::fromLocal8Bit(value ? value : "\x01");
    }
    texts << QLocale().name() << QString::fromLatin1(qVersion());
    return texts;
}

// Every text once; the rest of the catalogue refers to them by number.
class StringTable {
public:
    quint32 number(const QString& text) {
        const auto it = numbers_.constFind(text);
        if (it != numbers_.cend()) return it.value();
        texts_.push_back(text);
        return numbers_.insert(text, quint32(texts_.size() - 1)).value();
    }
    const std::vector<QString>& texts() const { return texts_; }

private:
    QHash<QString, quint32> numbers_;
    std::vector<QString> texts_;
};

void writeFace(QDataStream& out, StringTable& strings, const TQPlatformFontFace& f) {
    out << strings.number(f.family) << strings.number(f.face) << strings.number(f.postscriptName)
        << strings.number(f.file) << qint32(f.index) << qint32(f.weight) << qint32(f.slant) << qint32(f.width)
        << f.monospace;
}

// Reads what QDataStream wrote in little-endian order, straight from the bytes; anything past
// the end reads as zero and spoils the reader.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    qint64 left() const { return end_ - p_; }

    template <class T>
    Reader& operator>>(T& value) {
        static_assert(std::is_integral_v<T>);
        value = T{};
        if (!take(sizeof(T))) return *this;
        std::memcpy(&value, p_ - sizeof(T), sizeof(T));
        if constexpr (std::endian::native == std::endian::big) value = byteSwapped(value);
        return *this;
    }
    Reader& operator>>(bool& value) {
        std::uint8_t byte = 0;
        *this >> byte;
        value = byte != 0;
        return *this;
    }
    // A QByteArray as a view of the bytes read (valid while they are).
    Reader& operator>>(QByteArray& bytes) {
        quint32 length = 0;
        *this >> length;
        bytes = QByteArray();
        if (length == 0xFFFFFFFFu || !ok_) return *this;
        if (!take(length)) return fail();
        bytes = QByteArray::fromRawData(p_ - length, qsizetype(length));
        return *this;
    }
    // Count QStrings (each its length in bytes, 0xFFFFFFFF for a null one, then UTF-16), read
    // into one buffer that they share, each followed by a zero as in a buffer of its own: one
    // allocation instead of one a text. Nothing, and the reader spoilt, when one is damaged.
    std::vector<QString> texts(quint32 count) {
        std::vector<QString> texts(count);
        qsizetype units = 0;
        Reader sizes = *this;
        for (quint32 i = 0; i < count && sizes.ok_; ++i) {
            quint32 length = 0;
            sizes >> length;
            if (length == 0xFFFFFFFFu) continue;
            if (length % 2 || !sizes.take(length)) sizes.fail();
            units += qsizetype(length / 2) + 1;
        }
        if (!sizes.ok_) {
            fail();
            return {};
        }
        QString buffer(units, Qt::Uninitialized);
        char16_t* next = reinterpret_cast<char16_t*>(buffer.data());
        QString::DataPointer& shared = buffer.data_ptr();
        for (QString& text : texts) {
            quint32 length = 0;
            *this >> length;
            if (length == 0xFFFFFFFFu) continue;
            take(length);
            const qsizetype size = qsizetype(length / 2);
            if (size == 0) {
                text.resize(0);  // empty, not null
                continue;
            }
            std::memcpy(next, p_ - length, length);
            if constexpr (std::endian::native == std::endian::big)
                for (qsizetype c = 0; c < size; ++c) next[c] = byteSwapped(next[c]);
            next[size] = u'\0';
            shared.d_ptr()->ref();
            text = QString(QString::DataPointer(shared.d_ptr(), next, size));
            next += size + 1;
        }
        return texts;
    }

private:
    template <class T>
    static T byteSwapped(T value) {
        T swapped{};
        for (std::size_t i = 0; i < sizeof(T); ++i)
            reinterpret_cast<char*>(&swapped)[i] = reinterpret_cast<char*>(&value)[sizeof(T) - 1 - i];
        return swapped;
    }
    bool take(std::size_t n) {
        if (!ok_ || std::size_t(end_ - p_) < n) {
            fail();
            return false;
        }
        p_ += n;
        return true;
    }
    Reader& fail() {
        ok_ = false;
        p_ = end_;
        return *this;
    }

    const char* p_;
    const char* end_;
    bool ok_ = true;
};

// A count that the bytes left could hold (each item at least minimum bytes).
bool readCount(Reader& in, quint32* count, int minimum) {
    in >> *count;
    return in.ok() && qint64(*count) * minimum <= in.left();
}

}  // namespace

bool TQPlatformFontFace::isBold() const { return weight >= FC_WEIGHT_DEMIBOLD; }
bool TQPlatformFontFace::isItalic() const { return slant != FC_SLANT_ROMAN; }
std::uint32_t TQPlatformFontFace::traits() const {
    return (isBold() ? kTQPlatformBoldTrait : 0) | (isItalic() ? kTQPlatformItalicTrait : 0);
}
std::uint32_t TQPlatformFontFace::symbolicTraits() const {
    std::uint32_t t = traits();
    if (width > FC_WIDTH_NORMAL) t |= kTQPlatformExpandedTrait;
    if (width < FC_WIDTH_NORMAL) t |= kTQPlatformCondensedTrait;
    if (monospace) t |= kTQPlatformMonoSpaceTrait;
    return t;
}

std::optional<TQInstalledFontFile> TQFontCatalogue::installedFile(const QString& postscriptName) const {
    if (const auto it = otherInstalledFiles.find(postscriptName); it != otherInstalledFiles.end()) return it.value();
    // The high bits of a listed face's index name a variation instance.
    if (const TQPlatformFontFace* f = face(postscriptName)) return TQInstalledFontFile{f->file, f->index & 0xFFFF};
    return std::nullopt;
}

bool TQFontCatalogue::isEqual(const TQFontCatalogue& other) const {
    return families == other.families && familyNames == other.familyNames &&
           byPostscriptName == other.byPostscriptName && otherInstalledFiles == other.otherInstalledFiles &&
           matchedFamilies == other.matchedFamilies;
}

const QStringList& kTQFontCatalogueMatchedNames() {
    static const QStringList names = {QStringLiteral("sans-serif"), QStringLiteral("Helvetica"),
                                      QStringLiteral("LucidaGrande"), QStringLiteral("Helvetica Neue")};
    return names;
}

TQFontCatalogueKey TQFontCatalogueKey::ofPaths(const std::vector<QString>& paths) {
    TQFontCatalogueKey key;
    key.paths.reserve(paths.size());
    for (const QString& path : paths) key.paths.emplace_back(path, modificationTime(path));
    key.environment = currentEnvironment();
    return key;
}

bool TQFontCatalogueKey::isCurrent() const {
    if (environment != currentEnvironment()) return false;
    for (const auto& [path, time] : paths)
        if (modificationTime(path) != time) return false;
    return true;
}

std::vector<QString> TQFoldersUnder(const QString& folder, int depth) {
    std::vector<QString> folders;
    if (!QFileInfo(folder).isDir()) return folders;
    folders.push_back(folder);
    if (depth <= 0) return folders;
    const QStringList children =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& child : children)
        for (QString& sub : TQFoldersUnder(folder + QLatin1Char('/') + child, depth - 1))
            folders.push_back(std::move(sub));
    return folders;
}

QByteArray TQEncodeFontCatalogue(const TQFontCatalogue& catalogue, const TQFontCatalogueKey& key) {
    StringTable strings;
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint32(key.paths.size());
        for (const auto& [path, time] : key.paths) out << strings.number(path) << qint64(time);
        out << quint32(key.environment.size());
        for (const QString& text : key.environment) out << strings.number(text);
        // Each distinct face once; families and PostScript names refer to them by number.
        std::vector<const TQPlatformFontFace*> faces;
        QHash<QString, std::vector<quint32>> numbersByPostscriptName;
        const auto number = [&](const TQPlatformFontFace& f) {
            std::vector<quint32>& numbers = numbersByPostscriptName[f.postscriptName];
            for (quint32 n : numbers)
                if (*faces[n] == f) return n;
            numbers.push_back(quint32(faces.size()));
            faces.push_back(&f);
            return numbers.back();
        };
        std::vector<std::vector<quint32>> familyFaces;
        for (const QString& name : catalogue.familyNames) {
            std::vector<quint32>& numbers = familyFaces.emplace_back();
            if (const auto* members = catalogue.members(name))
                for (const TQPlatformFontFace& f : *members) numbers.push_back(number(f));
        }
        std::vector<quint32> named;
        for (auto it = catalogue.byPostscriptName.begin(); it != catalogue.byPostscriptName.end(); ++it)
            named.push_back(number(it.value()));
        out << quint32(faces.size());
        for (const TQPlatformFontFace* f : faces) writeFace(out, strings, *f);
        out << quint32(catalogue.familyNames.size());
        for (std::size_t i = 0; i < catalogue.familyNames.size(); ++i) {
            out << strings.number(catalogue.familyNames[i]) << quint32(familyFaces[i].size());
            for (quint32 n : familyFaces[i]) out << n;
        }
        out << quint32(named.size());
        for (quint32 n : named) out << n;
        out << quint32(catalogue.otherInstalledFiles.size());
        for (auto it = catalogue.otherInstalledFiles.begin(); it != catalogue.otherInstalledFiles.end(); ++it)
            out << strings.number(it.key()) << strings.number(it.value().file) << qint32(it.value().index);
        out << quint32(catalogue.matchedFamilies.size());
        for (auto it = catalogue.matchedFamilies.begin(); it != catalogue.matchedFamilies.end(); ++it)
            out << strings.number(it.key()) << strings.number(it.value());
    }
    // The texts first, then what refers to them.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint32(strings.texts().size());
        for (const QString& text : strings.texts()) out << text;
    }
    payload += body;
    QByteArray bytes(kMagic, sizeof kMagic - 1);
    QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    out.setVersion(kStreamVersion);
    out.setByteOrder(QDataStream::LittleEndian);
    out << kFormatVersion << payload << quint64(checksum(payload));
    return bytes;
}

std::optional<TQFontCatalogue> TQDecodeFontCatalogue(const QByteArray& bytes, TQFontCatalogueKey* key) {
    constexpr qsizetype magicLength = sizeof kMagic - 1;
    if (!bytes.startsWith(QByteArray::fromRawData(kMagic, magicLength))) return std::nullopt;
    QByteArray payload;
    {
        const QByteArray rest = QByteArray::fromRawData(bytes.constData() + magicLength, bytes.size() - magicLength);
        Reader in(rest);
        quint32 version = 0;
        quint64 sum = 0;
        in >> version;
        if (version != kFormatVersion) return std::nullopt;
        in >> payload >> sum;
        if (!in.ok() || !in.atEnd() || checksum(payload) != sum) return std::nullopt;
    }
    Reader in(payload);
    quint32 count = 0;
    if (!readCount(in, &count, 4)) return std::nullopt;
    const std::vector<QString> strings = in.texts(count);
    bool good = in.ok();
    // Texts and faces by number; a number out of range spoils the read.
    const auto text = [&]() -> QString {
        quint32 n = 0;
        in >> n;
        if (n < strings.size()) return strings[n];
        good = false;
        return {};
    };
    TQFontCatalogueKey readKey;
    TQFontCatalogue catalogue;
    if (!good || !readCount(in, &count, 12)) return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        QString path = text();
        qint64 time = 0;
        in >> time;
        readKey.paths.emplace_back(std::move(path), time);
    }
    if (!readCount(in, &count, 4)) return std::nullopt;
    for (quint32 i = 0; i < count; ++i) readKey.environment << text();
    if (!readCount(in, &count, 33)) return std::nullopt;
    std::vector<TQPlatformFontFace> faces(count);
    for (TQPlatformFontFace& f : faces) {
        f.family = text();
        f.face = text();
        f.postscriptName = text();
        f.file = text();
        qint32 index = 0, weight = 0, slant = 0, width = 0;
        in >> index >> weight >> slant >> width >> f.monospace;
        f.index = index;
        f.weight = weight;
        f.slant = slant;
        f.width = width;
    }
    const auto face = [&]() -> const TQPlatformFontFace* {
        quint32 n = 0;
        in >> n;
        if (n < faces.size()) return &faces[n];
        good = false;
        return nullptr;
    };
    if (!good || !readCount(in, &count, 8)) return std::nullopt;
    catalogue.familyNames.reserve(count);
    catalogue.families.reserve(count);
    for (quint32 i = 0; i < count && good; ++i) {
        QString name = text();
        quint32 members = 0;
        if (!readCount(in, &members, 4)) return std::nullopt;
        std::vector<TQPlatformFontFace>& list = catalogue.families[name];
        list.reserve(members);
        for (quint32 m = 0; m < members && good; ++m)
            if (const TQPlatformFontFace* f = face()) list.push_back(*f);
        catalogue.familyNames.push_back(std::move(name));
    }
    if (!good || !readCount(in, &count, 4)) return std::nullopt;
    catalogue.byPostscriptName.reserve(count);
    for (quint32 i = 0; i < count && good; ++i)
        if (const TQPlatformFontFace* f = face()) catalogue.byPostscriptName.insert(f->postscriptName, *f);
    if (!good || !readCount(in, &count, 12)) return std::nullopt;
    catalogue.otherInstalledFiles.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QString name = text();
        QString file = text();
        qint32 index = 0;
        in >> index;
        catalogue.otherInstalledFiles.insert(name, {file, index});
    }
    if (!readCount(in, &count, 8)) return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        QString name = text();
        catalogue.matchedFamilies.insert(name, text());
    }
    if (!good || !in.ok() || !in.atEnd()) return std::nullopt;
    if (key) *key = std::move(readKey);
    return catalogue;
}

QString TQFontCatalogueFilePath() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    return cache + QStringLiteral("/kavrit/font-catalogue");
}

std::optional<TQFontCatalogue> TQReadFontCatalogue(const QString& path, TQFontCatalogueKey* key) {
    if (path.isEmpty()) return std::nullopt;
    // A pipe or device in the kept file's place is refused at once, never waited on.
    const std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(path, kMaxReadFileSize, nullptr);
    if (!data) return std::nullopt;
    TQFontCatalogueKey readKey;
    std::optional<TQFontCatalogue> catalogue = TQDecodeFontCatalogue(*data, &readKey);
    if (!catalogue || !readKey.isCurrent()) return std::nullopt;
    if (key) *key = std::move(readKey);
    return catalogue;
}

bool TQWriteFontCatalogue(const QString& path, const TQFontCatalogue& catalogue, const TQFontCatalogueKey& key) {
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = TQEncodeFontCatalogue(catalogue, key);
    return file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace kavrit
