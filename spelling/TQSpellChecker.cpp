#include "spelling/TQSpellChecker.h"

#include "model/strings/TQStringBoundaries.h"

#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <optional>

namespace kavrit {

struct TQSpellChecker::OpenDictionary {
    QString name;
    std::unique_ptr<Hunspell> hunspell;
    bool utf8 = true;
    QByteArray encodingName;  // for other encodings
};

namespace {

// The soft hyphen's word-break role: left out of the spelling of a word.
constexpr uint32_t kRoleSoftHyphen = 5;

struct CodePoint {
    uint32_t value;
    qsizetype length;  // in UTF-16 units
};

CodePoint codePointAt(const QString& s, qsizetype i) {
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
        return {QChar::surrogateToUcs4(c, s[i + 1].unicode()), 2};
    return {c, 1};
}

// A number in any script's digits is never misspelled.
bool isNumber(const QString& string, Range range) {
    const qsizetype end = static_cast<qsizetype>(range.end());
    for (qsizetype i = static_cast<qsizetype>(range.location); i < end;) {
        const CodePoint cp = codePointAt(string, i);
        if (!TQUDBIsDigit(cp.value)) return false;
        i += cp.length;
    }
    return range.length > 0;
}

// A plain language name: letters, digits, "_" and "-", never a path.
bool isPlainLanguageName(const QString& name) {
    if (name.isEmpty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
    });
}

QString wordForDictionary(const QString& string, Range range) {
    QString word;
    word.reserve(static_cast<qsizetype>(range.length));
    const qsizetype end = static_cast<qsizetype>(range.end());
    for (qsizetype i = static_cast<qsizetype>(range.location); i < end;) {
        const CodePoint cp = codePointAt(string, i);
        if (TQUDBGetCharacterWordBreakRole(cp.value) != kRoleSoftHyphen) word += string.mid(i, cp.length);
        i += cp.length;
    }
    return word.normalized(QString::NormalizationForm_C);
}

}  // namespace

TQSpellChecker::TQSpellChecker(QStringList dictionaryFolders) : folders_(std::move(dictionaryFolders)) {
    TQUDB_Initialize();
}

TQSpellChecker::~TQSpellChecker() = default;

QStringList TQSpellChecker::defaultDictionaryFolders() { return {QStringLiteral("/usr/share/hunspell")}; }

void TQSpellChecker::setServiceProblemHandler(ProblemHandler handler) {
    std::lock_guard lock(mutex_);
    problemHandler_ = std::move(handler);
}

QStringList TQSpellChecker::installedDictionaries() const {
    QStringList names;
    for (const QString& folder : folders_) {
        const QDir dir(folder);
        for (const QFileInfo& dic : dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files)) {
            const QString name = dic.completeBaseName();
            if (!isPlainLanguageName(name) || names.contains(name)) continue;
            if (QFileInfo(dir.filePath(name + QStringLiteral(".aff"))).isFile()) names << name;
        }
    }
    names.sort();
    return names;
}

QString TQSpellChecker::dictionaryNameForLanguage(const QString& language) const {
    QString name = language;
    if (name == TQTextLanguageAnySpellingLanguage) {
        name = QLocale::system().name();
        if (name.isEmpty() || name == QLatin1String("C")) name = QStringLiteral("en_US");
    }
    if (!isPlainLanguageName(name)) return {};
    name.replace(QLatin1Char('-'), QLatin1Char('_'));

    const QStringList installed = installedDictionaries();
    if (installed.contains(name)) return name;
    const QString lang = name.section(QLatin1Char('_'), 0, 0).toLower();
    if (lang.isEmpty()) return {};
    QStringList candidates{lang, lang + QLatin1Char('_') + lang.toUpper()};
    if (lang == QLatin1String("en")) candidates << QStringLiteral("en_US");
    for (const QString& candidate : candidates)
        if (installed.contains(candidate)) return candidate;
    for (const QString& installedName : installed)
        if (installedName.startsWith(lang + QLatin1Char('_'))) return installedName;
    return {};
}

TQSpellChecker::OpenDictionary* TQSpellChecker::dictionaryForLanguageLocked(const QString& language) {
    auto known = languages_.find(language);
    QString dictionaryName = known != languages_.end() ? known->second : dictionaryNameForLanguage(language);
    if (known == languages_.end()) languages_.emplace(language, dictionaryName);

    OpenDictionary* open = nullptr;
    if (!dictionaryName.isEmpty()) {
        auto found = dictionaries_.find(dictionaryName);
        if (found != dictionaries_.end()) {
            open = found->second.get();
        } else {
            auto made = std::make_unique<OpenDictionary>();
            made->name = dictionaryName;
            for (const QString& folder : folders_) {
                const QDir dir(folder);
                const QString aff = dir.filePath(dictionaryName + QStringLiteral(".aff"));
                const QString dic = dir.filePath(dictionaryName + QStringLiteral(".dic"));
                if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile()) continue;
                made->hunspell =
                    std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
                break;
            }
            if (made->hunspell) {
                QByteArray encoding = QByteArray::fromStdString(made->hunspell->get_dict_encoding()).trimmed();
                made->utf8 = encoding.isEmpty() || encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
                if (!made->utf8) {
                    if (encoding.startsWith("ISO8859-")) encoding.insert(3, '-');
                    made->encodingName = encoding;
                    if (!QStringEncoder(encoding.constData()).isValid()) made->hunspell.reset();
                }
            }
            if (made->hunspell) open = made.get();
            dictionaries_.emplace(dictionaryName, std::move(made));
        }
    }
    if (!open && reportedLanguages_.insert(language).second)
        TQLog_imp(1, QStringLiteral("TQSpellChecker: no dictionary for the spelling language \"%1\""), language);
    return open;
}

bool TQSpellChecker::spellWord(const QString& dictionaryName, const QString& word) {
    auto found = dictionaries_.find(dictionaryName);
    if (found == dictionaries_.end() || !found->second->hunspell) return true;
    const OpenDictionary& d = *found->second;
    QByteArray bytes;
    if (d.utf8) {
        bytes = word.toUtf8();
    } else {
        QStringEncoder encoder(d.encodingName.constData());
        bytes = encoder.encode(word);
        // A word the dictionary's character set cannot hold is in no entry of it.
        if (encoder.hasError()) return false;
    }
    return d.hunspell->spell(bytes.toStdString());
}

Range TQSpellChecker::checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                              const QString& language) {
    try {
        std::lock_guard lock(mutex_);
        if (start >= static_cast<std::uint64_t>(string.size())) return NotFoundRange();
        OpenDictionary* dictionary = dictionaryForLanguageLocked(language);
        if (!dictionary) return NotFoundRange();
        for (const Range& word : wordRangesInString(string, start))
            if (!isNumber(string, word) && !spellWord(dictionary->name, wordForDictionary(string, word))) return word;
        return NotFoundRange();
    } catch (const Exception& e) {
        reportProblem(e.reason());
        throw;
    } catch (const std::exception& e) {
        reportProblem(QString::fromUtf8(e.what()));
        throw;
    } catch (...) {
        reportProblem(QStringLiteral("unknown failure"));
        throw;
    }
}

void TQSpellChecker::reportProblem(const QString& reason) {
    ProblemHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = problemHandler_;
    }
    if (handler)
        handler(reason);
    else
        TQLog_imp(1, QStringLiteral("TQSpellChecker: the spelling service failed: %1"), reason);
}

std::vector<Range> TQSpellChecker::wordRangesInString(const QString& string, std::uint64_t start) {
    TQUDB_Initialize();
    std::vector<Range> words;
    const auto length = static_cast<std::uint64_t>(string.size());
    if (start >= length) return words;
    // Text before the start is not looked at.
    const QString tail = start == 0 ? string : string.mid(static_cast<qsizetype>(start));
    const auto tailLength = static_cast<std::uint64_t>(tail.size());
    for (std::uint64_t offset = 0; offset < tailLength;) {
        Range word = getWordRangeAtOffset(tail, offset, false);
        if (word.end() <= offset) {
            ++offset;
            continue;
        }
        if (word.location < offset) word = MakeRange(offset, word.end() - offset);
        if (isSpellCheckedWord(tail, word)) words.push_back(MakeRange(start + word.location, word.length));
        offset = word.end();
    }
    return words;
}

}  // namespace kavrit
