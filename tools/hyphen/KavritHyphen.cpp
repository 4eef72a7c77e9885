// kavrit-hyphen compile IN.dic OUT.mhyphen [--title TITLE] | word NAME WORD [--minimums BEFORE AFTER]
// "compile" turns a pattern file of the hyphenation library (.dic) into a hyphenation dictionary
// file; "word" prints WORD with a hyphen at each break the dictionary allows, under its minimums or
// the given ones. NAME is a dictionary file or the name of a dictionary of the support folder.

#include "startup/KavritStartUp.h"

#include "startup/front/ProgramTexts.h"

#include "layout/hyphenation/TQHyphenationManager.h"
#include "layout/hyphenation/TQLiangPatterns.h"
#include "platform/foundation/FileWrapper.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

using namespace kavrit;

int usage(const char* problem = nullptr, const char* what = nullptr) {
    if (problem) std::fprintf(stderr, "kavrit-hyphen: %s%s\n", problem, what ? what : "");
    std::fputs(kKavritHyphenUsage, stderr);
    return 2;
}

// The dictionary of NAME: a dictionary file, a name the manager knows, else the installed
// patterns of that locale (as kavrit-layout takes it).
Ref<TQHyphenationDictionary> dictionaryNamed(const QString& name) {
    if (QFileInfo(name).isFile()) return TQHyphenationDictionary::makeWithPath(name);
    TQHyphenationManager& manager = TQHyphenationManager::sharedManager();
    if (Ref<TQHyphenationDictionary> known = manager.hyphenationDictionaryWithName(name)) return known;
    for (const TQHyphenationSeed& seed : TQHyphenationManager::defaultSeeds())
        if (QFileInfo(seed.sourcePath).completeBaseName() == QStringLiteral("hyph_") + name)
            return manager.hyphenationDictionaryWithName(seed.title);
    return nullptr;
}

QString commandArgument(const char* s) { return QString::fromLocal8Bit(s); }

int compile(int argc, char** argv) {
    if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--title") == 0)) return usage();
    const QString out = commandArgument(argv[3]);
    const QString title = argc == 6 ? commandArgument(argv[5]) : QFileInfo(out).completeBaseName();
    QByteArray data;
    QString reason;
    if (!TQCompileLiangPatternFileToDictionaryData(commandArgument(argv[2]), title, &data, &reason)) {
        std::fprintf(stderr, "kavrit-hyphen: %s\n", qPrintable(reason));
        return 1;
    }
    Error failure;
    if (!AtomicFileWriter::writeWhole(out, data, &failure)) {
        std::fprintf(stderr, "kavrit-hyphen: %s\n", qPrintable(failure.text()));
        return 1;
    }
    return 0;
}

int word(int argc, char** argv) {
    if (argc != 4 && !(argc == 7 && std::strcmp(argv[4], "--minimums") == 0)) return usage();
    const QString name = commandArgument(argv[2]);
    Ref<TQHyphenationDictionary> dictionary = dictionaryNamed(name);
    if (!dictionary) {
        std::fprintf(stderr, "kavrit-hyphen: no dictionary %s\n", qPrintable(name));
        return 1;
    }
    std::int64_t before = dictionary->minimumBeforeHyphen();
    std::int64_t after = dictionary->minimumAfterHyphen();
    if (argc == 7) {
        bool ok1 = false, ok2 = false;
        before = commandArgument(argv[5]).toLongLong(&ok1);
        after = commandArgument(argv[6]).toLongLong(&ok2);
        if (!ok1 || !ok2) return usage();
    }
    before = std::max<std::int64_t>(before, 1);
    after = std::max<std::int64_t>(after, 1);
    const QString text = QString::fromUtf8(argv[3]);
    const auto points = dictionary->hyphenationPointsForWord(text);
    QString out;
    const auto n = static_cast<std::int64_t>(text.size());
    for (std::int64_t k = 0; k < n; ++k) {
        if (points && k >= before && n - k >= after && (*points)[static_cast<std::size_t>(k)] % 2 == 1) out += u'-';
        out += text[static_cast<qsizetype>(k)];
    }
    std::printf("%s\n", out.toUtf8().constData());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    kavrit::startUp();
    if (argc >= 2 && std::strcmp(argv[1], "compile") == 0) return compile(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "word") == 0) return word(argc, argv);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kKavritHyphenUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kavrit-hyphen %s\n", KAVRIT_VERSION);
        return 0;
    }
    if (argc >= 2 && argv[1][0] == '-') return usage("unknown option ", argv[1]);
    if (argc >= 2) return usage("unknown command ", argv[1]);
    return usage();
}
