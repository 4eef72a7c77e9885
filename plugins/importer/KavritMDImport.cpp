// kavrit-mdimport [--type IDENTIFIER] [--html] [--plugin LIBRARY] FILE...
//
// Loads the metadata importer plug-in the way a search index does (the library's description,
// its factory, the importer interface) and asks it for the attributes of each file. Prints one
// JSON object a line per file, or with --html one HTML page for one file (title, author, keywords
// and comment in the head, the text as the body), the form an indexer's filter reads.
// The type identifier comes from the file's extension unless --type gives it. A file that gives
// nothing is named on the error output with the reason (the plug-in's, or this program's own when
// memory runs out). Exit status: 0 when every file gave its attributes, 1 when any gave nothing,
// 2 for a usage error or a plug-in that cannot be loaded. Nothing raised, no allocation failure
// included, leaves the program: it ends with a status and a message.

#include "plugins/importer/KavritImporterPlugIn.h"

#include "startup/front/ProgramTexts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <syslog.h>

namespace kavrit {

namespace {

struct Options {
    std::string type;
    std::string plugin;
    bool html = false;
    std::vector<std::string> files;
};

// The attributes a file gave, as the plug-in set them.
struct Attributes {
    std::optional<QString> text;
    std::optional<QStringList> keywords;
    std::optional<QStringList> authors;
    std::optional<QString> comment;
    std::optional<QString> title;
    // A value could not be taken (memory ran out); the attributes are not whole.
    bool incomplete = false;
};

void setStringAttribute(void* context, const char* key, const char* value, std::size_t length) {
    try {
        auto& a = *static_cast<Attributes*>(context);
        const QString v = QString::fromUtf8(value, qsizetype(length));
        if (std::strcmp(key, KAVRIT_ATTRIBUTE_TEXT_CONTENT) == 0) a.text = v;
        if (std::strcmp(key, KAVRIT_ATTRIBUTE_COMMENT) == 0) a.comment = v;
        if (std::strcmp(key, KAVRIT_ATTRIBUTE_TITLE) == 0) a.title = v;
    } catch (...) {
        static_cast<Attributes*>(context)->incomplete = true;
    }
}

void setListAttribute(void* context, const char* key, const char* const* values, const std::size_t* lengths,
                      std::size_t count) {
    try {
        auto& a = *static_cast<Attributes*>(context);
        QStringList list;
        for (std::size_t i = 0; i < count; ++i) list.append(QString::fromUtf8(values[i], qsizetype(lengths[i])));
        if (std::strcmp(key, KAVRIT_ATTRIBUTE_KEYWORDS) == 0) a.keywords = list;
        if (std::strcmp(key, KAVRIT_ATTRIBUTE_AUTHORS) == 0) a.authors = list;
    } catch (...) {
        static_cast<Attributes*>(context)->incomplete = true;
    }
}

KavritUUIDBytes uuidBytes(const char* text) {
    KavritUUIDBytes bytes{};
    const QByteArray raw = QUuid(QString::fromLatin1(text)).toRfc4122();
    std::memcpy(bytes.bytes, raw.constData(), sizeof bytes.bytes);
    return bytes;
}

// The plug-in loaded and one importer instance made, as long as the object lives.
class ImporterPlugIn {
public:
    ~ImporterPlugIn() {
        if (importer_) (*importer_)->Release(importer_);
        if (library_) dlclose(library_);
    }

    bool load(const std::string& path, std::string* error) {
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library_) {
            const char* why = dlerror();
            *error = why ? why : path;
            return false;
        }
        const auto getInfo = reinterpret_cast<KavritPlugInGetInfoFunction>(dlsym(library_, "KavritPlugInGetInfo"));
        const KavritPlugInInfo* info = getInfo ? getInfo() : nullptr;
        if (!info || !info->factoryFunction || std::strcmp(info->pluginType, KAVRIT_IMPORTER_TYPE_ID) != 0) {
            *error = path + ": not a metadata importer plug-in";
            return false;
        }
        const auto factory = reinterpret_cast<KavritPlugInFactoryFunction>(dlsym(library_, info->factoryFunction));
        const KavritUUIDBytes type = uuidBytes(KAVRIT_IMPORTER_TYPE_ID);
        void* unknown = factory ? factory(nullptr, &type) : nullptr;
        if (!unknown) {
            *error = path + ": the factory made no importer";
            return false;
        }
        auto* base = static_cast<KavritMetadataImporterInterface**>(unknown);
        void* importer = nullptr;
        const int32_t answer = (*base)->QueryInterface(unknown, uuidBytes(KAVRIT_IMPORTER_INTERFACE_ID), &importer);
        (*base)->Release(unknown);
        if (answer != KAVRIT_RESULT_OK || !importer) {
            *error = path + ": no importer interface";
            return false;
        }
        importer_ = static_cast<KavritMetadataImporterInterface**>(importer);
        failureReason_ =
            reinterpret_cast<KavritImporterFailureReasonFunction>(dlsym(library_, "KavritImporterFailureReason"));
        return true;
    }

    // The attributes of the file, or nothing with the reason in *failure.
    std::optional<Attributes> import(const std::string& type, const std::string& path, std::string* failure) {
        Attributes attributes;
        KavritMetadataAttributes sink{&attributes, setStringAttribute, setListAttribute};
        if (!(*importer_)->GetMetadataForFile(importer_, &sink, type.c_str(), path.c_str())) {
            const char* why = failureReason_ ? failureReason_() : nullptr;
            *failure = why && *why ? why : "the plug-in found nothing";
            return std::nullopt;
        }
        if (attributes.incomplete) {
            *failure = "out of memory while taking its attributes";
            return std::nullopt;
        }
        return attributes;
    }

private:
    void* library_ = nullptr;
    KavritMetadataImporterInterface** importer_ = nullptr;
    KavritImporterFailureReasonFunction failureReason_ = nullptr;
};

// The plug-in beside this program (the build folder), else where installing puts it.
std::string defaultPlugIn() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
    const std::filesystem::path beside = folder / "libKavritImporter.so";
    if (std::filesystem::exists(beside, error)) return beside.string();
    return (folder / KAVRIT_PLUGIN_RELATIVE_DIR / "libKavritImporter.so").lexically_normal().string();
}

bool endsWithIgnoringCase(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && strncasecmp(s.c_str() + s.size() - n, suffix, n) == 0;
}

// The type identifier of a document from its extension; a package is a folder or a zipped file.
std::optional<std::string> typeForPath(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    struct stat st;
    const bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (endsWithIgnoringCase(name, ".kavrit"))
        return folder ? "com.wuntar.kavrit.package.document" : "com.wuntar.kavrit.zpackage.document";
    if (endsWithIgnoringCase(name, ".kavtem"))
        return folder ? "com.wuntar.kavrit.package.template" : "com.wuntar.kavrit.zpackage.template";
    if (endsWithIgnoringCase(name, ".kavr")) return "com.wuntar.kavrit.binary.document";
    if (endsWithIgnoringCase(name, ".ktem")) return "com.wuntar.kavrit.binary.template";
    return std::nullopt;
}

QString jsonString(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString jsonValue(const std::optional<QString>& s) { return s ? jsonString(*s) : QStringLiteral("null"); }

QString jsonValue(const std::optional<QStringList>& list) {
    if (!list) return QStringLiteral("null");
    QStringList items;
    for (const QString& s : *list) items.append(jsonString(s));
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString jsonLine(const std::string& path, const std::optional<std::string>& type, const Attributes* a) {
    const Attributes none;
    const Attributes& v = a ? *a : none;
    QString line = QStringLiteral("{\"path\":") + jsonString(QString::fromUtf8(path)) + QStringLiteral(",\"type\":") +
                   (type ? jsonString(QString::fromUtf8(*type)) : QStringLiteral("null")) +
                   QStringLiteral(",\"found\":") + (a ? QStringLiteral("true") : QStringLiteral("false"));
    line += QStringLiteral(",\"" KAVRIT_ATTRIBUTE_TEXT_CONTENT "\":") + jsonValue(v.text);
    line += QStringLiteral(",\"" KAVRIT_ATTRIBUTE_KEYWORDS "\":") + jsonValue(v.keywords);
    line += QStringLiteral(",\"" KAVRIT_ATTRIBUTE_AUTHORS "\":") + jsonValue(v.authors);
    line += QStringLiteral(",\"" KAVRIT_ATTRIBUTE_COMMENT "\":") + jsonValue(v.comment);
    line += QStringLiteral(",\"" KAVRIT_ATTRIBUTE_TITLE "\":") + jsonValue(v.title);
    return line + QStringLiteral("}\n");
}

// Text for an HTML page: markup characters as references, control characters but tab and line
// breaks as spaces.
QString htmlEscaped(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\t':
        case '\n':
        case '\r': out += c; break;
        default: out += c.unicode() < 0x20 ? QChar(u' ') : c;
        }
    }
    return out;
}

QString htmlPage(const Attributes& a) {
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n"
                                  "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\">\n");
    if (a.title) page += QStringLiteral("<title>%1</title>\n").arg(htmlEscaped(*a.title));
    auto meta = [&](const char* name, const QString& content) {
        page += QStringLiteral("<meta name=\"%1\" content=\"%2\">\n").arg(QLatin1String(name), htmlEscaped(content));
    };
    if (a.authors) meta("author", a.authors->join(QStringLiteral(", ")));
    if (a.keywords) meta("keywords", a.keywords->join(QStringLiteral(", ")));
    if (a.comment) meta("description", *a.comment);
    page += QStringLiteral("</head>\n<body>\n<pre>");
    if (a.text) page += htmlEscaped(*a.text);
    return page + QStringLiteral("</pre>\n</body>\n</html>\n");
}

void write(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), stdout);
}

void reportFailure(const std::string& file, const std::string& why) noexcept {
    std::fprintf(stderr, "kavrit-mdimport: %s: %s\n", file.c_str(), why.c_str());
}

// One file: its line (or page) on the output, false when it gave nothing (reported).
bool importFile(ImporterPlugIn& plugIn, const Options& options, const std::string& file) {
    const std::optional<std::string> type = options.type.empty() ? typeForPath(file) : options.type;
    std::optional<Attributes> attributes;
    std::string why = "not a document type it knows (give --type)";
    if (type) attributes = plugIn.import(*type, file, &why);
    if (!attributes) reportFailure(file, why);
    try {
        if (options.html) {
            if (attributes) write(htmlPage(*attributes));
        } else {
            write(jsonLine(file, type, attributes ? &*attributes : nullptr));
        }
    } catch (const std::bad_alloc&) {
        if (!attributes) throw;
        // The line of a file that gave nothing is small; it stands in for the one that did not fit.
        reportFailure(file, "out of memory while writing its attributes");
        attributes.reset();
        if (!options.html) write(jsonLine(file, type, nullptr));
    }
    return attributes.has_value();
}

std::optional<Options> parseArguments(int argc, char** argv) {
    Options options;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (onlyFiles || arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "--html") {
            options.html = true;
        } else if ((arg == "--type" || arg == "--plugin") && i + 1 < argc) {
            (arg == "--type" ? options.type : options.plugin) = argv[++i];
        } else {
            std::fprintf(stderr, "kavrit-mdimport: unknown option %s\n", arg.c_str());
            return std::nullopt;
        }
    }
    if (options.files.empty() || (options.html && options.files.size() != 1)) return std::nullopt;
    return options;
}

int run(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kKavritMDImportHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kavrit-mdimport %s\n", KAVRIT_VERSION);
        return 0;
    }
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::fputs(kKavritMDImportUsage, stderr);
        return 2;
    }
    // The plug-in writes its messages to the system log; show them here as well.
    openlog("kavrit-mdimport", LOG_PERROR, LOG_USER);
    ImporterPlugIn plugIn;
    std::string error;
    if (!plugIn.load(options->plugin.empty() ? defaultPlugIn() : options->plugin, &error)) {
        std::fprintf(stderr, "kavrit-mdimport: %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    for (const std::string& file : options->files) {
        try {
            if (!importFile(plugIn, *options, file)) status = 1;
        } catch (const std::bad_alloc&) {
            reportFailure(file, "out of memory");
            status = 1;
        } catch (const std::exception& e) {
            reportFailure(file, e.what());
            status = 1;
        }
    }
    if (std::fflush(stdout) != 0) {
        std::fputs("kavrit-mdimport: cannot write the output\n", stderr);
        status = 1;
    }
    return status;
}

}  // namespace

}  // namespace kavrit

int main(int argc, char** argv) {
    try {
        return kavrit::run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("kavrit-mdimport: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kavrit-mdimport: %s\n", e.what());
    } catch (...) {
        std::fputs("kavrit-mdimport: unknown exception\n", stderr);
    }
    return 1;
}
