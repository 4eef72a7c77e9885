/*
 * Finds misspelled words in UTF-16 text with Hunspell, which is reached through a plug-in's
 * function table. A check takes the mutex, turns the language into a dictionary name, opens that
 * dictionary on first need, then walks the words and returns the first that is neither learned,
 * ignored nor known to the dictionary. Names and dictionaries are cached, failures included, so a
 * dictionary installed later is not seen for a language already asked for. Learned, ignored and
 * checked words are all brought to normalization form C and must stay so, or they would not match.
 * Methods ending in Locked expect the caller to hold the mutex.
 */
#include "spelling/TQHunspellSpellingService.h"

#include "spelling/hunspell/TQHunspellPlugin.h"

#include "model/strings/TQStringBoundaries.h"

#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/PlugInLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kavrit {

namespace {

// The Hunspell plug-in's functions, loaded on first use; null (logged once) when none loads.
const KavritHunspellFunctions* hunspellFunctions() {
    // The static keeps a null result too, so loading is tried once per process and a plug-in added
    // later is not picked up before a restart.
    static const KavritHunspellFunctions* const functions = []() -> const KavritHunspellFunctions* {
        const PlugInLibrary plugIn = openPlugInLibrary({.fileName = kKavritHunspellFileName,
                                                        .buildFolder = KAVRIT_HUNSPELL_PLUGIN_BUILD_DIR,
                                                        .entryPoints = {"KavritHunspellFunctionTable"}});
        if (!plugIn.handle) {
            TQLog_imp(1, QStringLiteral("TQSpellChecker: no %1 found beside %2: nothing is checked"),
                      QString::fromLatin1(kKavritHunspellFileName), QString::fromStdString(plugIn.searchedFolder));
            return nullptr;
        }
        // Index 0 is the one name listed in entryPoints. That function is called once, and the
        // table it returns is what all callers share.
        return plugIn.entryPoint<KavritHunspellFunctionTableFunction>(0)();
    }();
    return functions;
}

// Needs no null test for the functions: unique_ptr calls its deleter only for a non-null
// dictionary, and such a dictionary can only have come from a loaded function table.
struct CloseDictionary {
    void operator()(KavritHunspellDictionary* dictionary) const { hunspellFunctions()->close(dictionary); }
};

}  // namespace

// One dictionary by name, with what is needed to talk to it in its own character set. A null
// hunspell marks a dictionary that could not be opened or used; the entry is kept so that it is
// not tried again.
struct TQHunspellSpellingService::OpenDictionary {
    QString name;
    // The script its language is written in; AnyScript when the name tells none.
    QLocale::Script script = QLocale::AnyScript;
    std::unique_ptr<KavritHunspellDictionary, CloseDictionary> hunspell;
    bool utf8 = true;
    QByteArray encodingName;  // for other encodings

    // The word in the dictionary's character set; nullopt when the set cannot hold it.
    std::optional<std::string> encode(const QString& word) const {
        if (utf8) return word.toUtf8().toStdString();
        // Made anew for each word, so an error left by one word cannot spoil the next. hasError
        // tells something only after encode has run.
        QStringEncoder encoder(encodingName.constData());
        const QByteArray bytes = encoder.encode(word);
        if (encoder.hasError()) return std::nullopt;
        return bytes.toStdString();
    }
    QString decode(const std::string& bytes) const {
        if (utf8) return QString::fromStdString(bytes);
        QStringDecoder decoder(encodingName.constData());
        return decoder.decode(QByteArray::fromStdString(bytes));
    }
    // Whether the dictionary knows the word as written; a word its character set cannot hold is
    // in no entry of it.
    bool spells(const QString& word) const {
        const std::optional<std::string> bytes = encode(word);
        // A word that cannot be encoded gives false without asking Hunspell, so it counts as
        // misspelled: a Cyrillic word against an ISO-8859-1 dictionary, for example.
        return bytes && hunspellFunctions()->spell(hunspell.get(), bytes->data(), bytes->size());
    }
};

namespace {

struct CodePoint {
    uint32_t value;
    qsizetype length;  // in UTF-16 units
};

// Needs i inside the string. The pair D835 DFCE gives U+1D7CE with length 2; a surrogate without
// its partner is returned as it stands with length 1, so callers stepping by the length always
// advance.
CodePoint codePointAt(const QString& s, qsizetype i) {
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
        return {QChar::surrogateToUcs4(c, s[i + 1].unicode()), 2};
    return {c, 1};
}

// A word holding digits in any script (a number, "mp3", "A4") is never misspelled.
bool holdsDigit(const QString& string, Range range) {
    const qsizetype end = static_cast<qsizetype>(range.end());
    for (qsizetype i = static_cast<qsizetype>(range.location); i < end;) {
        const CodePoint cp = codePointAt(string, i);
        // Tested by code point rather than by UTF-16 unit, because some digits lie outside the
        // basic plane and would be missed as two surrogates.
        if (TQUDBIsDigit(cp.value)) return true;
        i += cp.length;
    }
    return false;
}

// The script of the word's first letter among those a dictionary of another script cannot spell;
// AnyScript for the others.
QLocale::Script wordScript(const QString& string, Range range) {
    const qsizetype end = static_cast<qsizetype>(range.end());
    for (qsizetype i = static_cast<qsizetype>(range.location); i < end;) {
        const CodePoint cp = codePointAt(string, i);
        i += cp.length;
        // Marks and signs shared between scripts, such as an apostrophe or a combining accent, say
        // nothing and are passed over. The first character with a script of its own decides, so a
        // word that mixes Latin and Cyrillic goes by whichever comes first.
        switch (QChar::script(cp.value)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited: continue;
        case QChar::Script_Latin: return QLocale::LatinScript;
        case QChar::Script_Arabic: return QLocale::ArabicScript;
        case QChar::Script_Hebrew: return QLocale::HebrewScript;
        case QChar::Script_Greek: return QLocale::GreekScript;
        case QChar::Script_Cyrillic: return QLocale::CyrillicScript;
        default: return QLocale::AnyScript;
        }
    }
    return QLocale::AnyScript;
}

// The language whose dictionary checks the words of a script written in another language's text:
// the user's own for Latin when it is written in Latin, else English.
QString languageForScript(QLocale::Script script) {
    switch (script) {
    case QLocale::ArabicScript: return QStringLiteral("ar");
    case QLocale::HebrewScript: return QStringLiteral("he");
    case QLocale::GreekScript: return QStringLiteral("el");
    case QLocale::CyrillicScript: return QStringLiteral("ru");
    case QLocale::LatinScript:
        // A system locale of de_DE gives "de_DE", while ru_RU gives "en_US" because it is not
        // written in Latin. The C locale names no real language and gets English as well.
        return QLocale::system().script() == QLocale::LatinScript && QLocale::system().language() != QLocale::C
                   ? QLocale::system().name()
                   : QStringLiteral("en_US");
    // The check does not come here: it asks only for a script that wordScript returned and that is
    // not AnyScript, and those all have a case above.
    default: return {};
    }
}

// The script a dictionary's language is written in, from its name ("he_IL": Hebrew).
QLocale::Script scriptOfDictionary(const QString& name) {
    const QLocale locale(name);
    // QLocale falls back to the C locale for a name it does not know. AnyScript then keeps the
    // check from sending words to another dictionary by their script.
    return locale.language() == QLocale::C ? QLocale::AnyScript : locale.script();
}

// A plain language name: letters, digits, "_" and "-", never a path.
bool isPlainLanguageName(const QString& name) {
    // The name becomes part of a file name, so this test stands before each use of a requested
    // language and each name found on disk. "../en_US" fails at its first character, as neither
    // "." nor "/" is allowed.
    if (name.isEmpty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
    });
}

// Composes the word, so that an "e" followed by U+0301 is looked up as the single letter U+00E9.
// Learned and ignored words are stored in the same form.
QString wordForDictionary(const QString& string, Range range) {
    return string.mid(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length))
        .normalized(QString::NormalizationForm_C);
}

}  // namespace

TQHunspellSpellingService::TQHunspellSpellingService(QStringList dictionaryFolders)
    : folders_(std::move(dictionaryFolders)) {}

// Defined here and not in the class, because destroying the owned OpenDictionary objects needs
// their full type, which only this file has.
TQHunspellSpellingService::~TQHunspellSpellingService() = default;

TQHunspellSpellingService& TQHunspellSpellingService::shared() {
    // Never freed: worker threads may still check spelling while the process exits.
    static TQHunspellSpellingService* const service = new TQHunspellSpellingService();
    return *service;
}

QStringList TQHunspellSpellingService::defaultDictionaryFolders() { return {QStringLiteral("/usr/share/hunspell")}; }

QStringList TQHunspellSpellingService::installedDictionaries() const {
    QStringList names;
    for (const QString& folder : folders_) {
        const QDir dir(folder);
        for (const QFileInfo& dic : dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files)) {
            const QString name = dic.completeBaseName();
            if (!isPlainLanguageName(name) || names.contains(name)) continue;
            if (QFileInfo(dir.filePath(name + QStringLiteral(".aff"))).isFile()) names << name;
        }
    }
    // The order matters to dictionaryNameForLanguage, which takes the first name with a matching
    // language and would otherwise depend on how the folders list their files.
    names.sort();
    return names;
}

// Goes from the exact name to ever looser matches and returns an empty string when none is
// installed. "de-AT" becomes "de_AT", then "de", then "de_DE", then the first installed name that
// starts with "de_".
QString TQHunspellSpellingService::dictionaryNameForLanguage(const QString& language) const {
    QString name = language;
    if (name == TQTextLanguageAnySpellingLanguage) {
        name = QLocale::system().name();
        // With no locale set the system name is "C", which no dictionary is named after, so
        // English stands in.
        if (name.isEmpty() || name == QLatin1String("C")) name = QStringLiteral("en_US");
    }
    if (!isPlainLanguageName(name)) return {};
    name.replace(QLatin1Char('-'), QLatin1Char('_'));

    const QStringList installed = installedDictionaries();
    if (installed.contains(name)) return name;
    const QString lang = name.section(QLatin1Char('_'), 0, 0).toLower();
    // A name such as "_US" has no language part, and the prefix search below would then look for
    // names beginning with "_".
    if (lang.isEmpty()) return {};
    // Doubling the code finds the main country for many languages, as in "fr_FR". For English it
    // would give "en_EN", hence the extra candidate.
    QStringList candidates{lang, lang + QLatin1Char('_') + lang.toUpper()};
    if (lang == QLatin1String("en")) candidates << QStringLiteral("en_US");
    for (const QString& candidate : candidates)
        if (installed.contains(candidate)) return candidate;
    // The underscore belongs to the prefix: without it "fi" would also accept "fil_PH".
    for (const QString& installedName : installed)
        if (installedName.startsWith(lang + QLatin1Char('_'))) return installedName;
    return {};
}

// Two caches work in turn: languages_ maps a requested language to a dictionary name, and
// dictionaries_ maps that name to the opened dictionary. If "en-GB" and "en" both end at "en_US",
// it is opened once for both. The pointer returned belongs to dictionaries_ and stays good because
// entries are not removed. Null means the language cannot be checked.
TQHunspellSpellingService::OpenDictionary*
TQHunspellSpellingService::dictionaryForLanguageLocked(const QString& language) {
    auto known = languages_.find(language);
    QString dictionaryName = known != languages_.end() ? known->second : dictionaryNameForLanguage(language);
    // An empty name is stored too, which spares another search of the folders for a language that
    // has no dictionary.
    if (known == languages_.end()) languages_.emplace(language, dictionaryName);

    OpenDictionary* open = nullptr;
    if (!dictionaryName.isEmpty()) {
        auto found = dictionaries_.find(dictionaryName);
        if (found != dictionaries_.end()) {
            // One that failed to open stays failed.
            if (found->second->hunspell) open = found->second.get();
        } else {
            auto made = std::make_unique<OpenDictionary>();
            made->name = dictionaryName;
            for (const QString& folder : folders_) {
                const QDir dir(folder);
                const QString aff = dir.filePath(dictionaryName + QStringLiteral(".aff"));
                const QString dic = dir.filePath(dictionaryName + QStringLiteral(".dic"));
                if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile()) continue;
                // Without the plug-in the handle stays null, and the entry is recorded as failed
                // like a dictionary that would not open.
                if (const KavritHunspellFunctions* functions = hunspellFunctions())
                    made->hunspell.reset(
                        functions->open(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()));
                // The first folder with both files decides, even if opening them failed; later
                // folders are not tried.
                break;
            }
            if (made->hunspell) {
                QByteArray encoding = QByteArray(hunspellFunctions()->encoding(made->hunspell.get())).trimmed();
                made->utf8 = encoding.isEmpty() || encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
                if (!made->utf8) {
                    // Hunspell writes "ISO8859-1" where the encoders expect "ISO-8859-1";
                    // inserting the hyphen at position 3 turns one into the other.
                    if (encoding.startsWith("ISO8859-")) encoding.insert(3, '-');
                    made->encodingName = encoding;
                    // With no converter for the character set, words could not be passed over
                    // correctly, so the dictionary is closed and treated as one that failed to
                    // open.
                    if (!QStringEncoder(encoding.constData()).isValid()) made->hunspell.reset();
                }
            }
            if (made->hunspell) {
                made->script = scriptOfDictionary(dictionaryName);
                open = made.get();
            }
            // Stored whether it opened or not. Moving the unique_ptr does not move the object it
            // owns, so the pointer taken in open just above remains valid.
            dictionaries_.emplace(dictionaryName, std::move(made));
        }
    }
    // A text can ask for the same absent language at word after word, so each language is logged
    // only the first time.
    if (!open && reportedLanguages_.insert(language).second)
        TQLog_imp(1, QStringLiteral("TQSpellChecker: no dictionary for the spelling language \"%1\""), language);
    return open;
}

// Takes no lock, as the counter is atomic: two threads asking at once still get different tags.
std::int64_t TQHunspellSpellingService::uniqueSpellDocumentTag() { return nextTag_.fetch_add(1); }

// Drops the words ignored in that document. A tag without ignored words has no entry, and erasing
// it does nothing.
void TQHunspellSpellingService::closeSpellDocumentWithTag(std::int64_t tag) {
    std::lock_guard lock(mutex_);
    ignoredWords_.erase(tag);
}

void TQHunspellSpellingService::setAutomaticallyIdentifiesLanguages(bool automatically) {
    std::lock_guard lock(mutex_);
    automaticallyIdentifiesLanguages_ = automatically;
}

bool TQHunspellSpellingService::automaticallyIdentifiesLanguages() const {
    std::lock_guard lock(mutex_);
    return automaticallyIdentifiesLanguages_;
}

// The language changes only if its dictionary can be opened; otherwise the earlier one stays in
// force. While languages are identified automatically the choice is stored but not used.
bool TQHunspellSpellingService::setLanguage(const QString& language) {
    std::lock_guard lock(mutex_);
    if (!dictionaryForLanguageLocked(language)) return false;
    language_ = language;
    return true;
}

QString TQHunspellSpellingService::implicitLanguageLocked() const {
    // Automatic identification, like the default, goes by the user's locale.
    if (automaticallyIdentifiesLanguages_ || language_.isEmpty()) return TQTextLanguageAnySpellingLanguage;
    return language_;
}

// Checks the words that begin from start up to end. The bound applies to where a word begins, so
// one that begins before end and runs past it is still checked whole. Returns a range of length
// zero when all words pass.
Range TQHunspellSpellingService::firstMisspelledWordLocked(const QString& string, std::uint64_t start,
                                                           std::uint64_t end, OpenDictionary& dictionary, bool byScript,
                                                           std::int64_t tag) {
    // Looked up once for all words. The iterator holds through the loop, since opening another
    // dictionary does not touch ignoredWords_.
    const auto ignored = ignoredWords_.find(tag);
    for (const Range& word : wordRangesInString(string, start)) {
        // The words come in ascending order, so the first one at or past end closes the search.
        if (word.location >= end) break;
        if (holdsDigit(string, word)) continue;
        // Without a language named, a word of another script than the implicit language's is
        // its script's language's.
        OpenDictionary* checking = &dictionary;
        const QLocale::Script script = byScript ? wordScript(string, word) : QLocale::AnyScript;
        // Both scripts must be known and differ. In a text checked by an English dictionary, a
        // word in Cyrillic goes to the one for "ru", while one in Latin stays where it is.
        if (script != QLocale::AnyScript && dictionary.script != QLocale::AnyScript && script != dictionary.script)
            checking = dictionaryForLanguageLocked(languageForScript(script));
        // With no dictionary for its script a word is passed over rather than reported, since
        // nothing can tell whether it is right.
        if (!checking) continue;
        const QString text = wordForDictionary(string, word);
        // Learned words count in every document and language, ignored ones only under the tag
        // given. Both are tried before Hunspell is asked.
        if (learnedWords_.contains(text)) continue;
        if (ignored != ignoredWords_.end() && ignored->second.contains(text)) continue;
        if (!checking->spells(text)) return word;
    }
    return NotFoundRange();
}

Range TQHunspellSpellingService::checkSpellingOfStringStartingAtLanguageWrapInSpellDocumentWithTag(
    const QString& string, std::uint64_t start, const std::optional<QString>& language, bool wrap, std::int64_t tag) {
    std::lock_guard lock(mutex_);
    const auto length = static_cast<std::uint64_t>(string.size());
    // If the language has no dictionary, the answer is the same as for a text without mistakes;
    // setLanguage is the call that tells the two apart.
    OpenDictionary* dictionary = dictionaryForLanguageLocked(language ? *language : implicitLanguageLocked());
    if (!dictionary) return NotFoundRange();
    const bool byScript = !language;
    if (start < length) {
        const Range found = firstMisspelledWordLocked(string, start, length, *dictionary, byScript, tag);
        if (found.length > 0) return found;
    }
    // The second pass covers the words that begin before start. With length 10 and start 12 the
    // first pass is left out and this one ends at 10, so the whole string is checked.
    if (wrap && start > 0)
        return firstMisspelledWordLocked(string, 0, std::min(start, length), *dictionary, byScript, tag);
    return NotFoundRange();
}

// Guesses come from the implicit language's dictionary whatever script the word is in. The list is
// empty if there is no such dictionary, the word is empty or its characters do not fit the
// dictionary's set.
QStringList TQHunspellSpellingService::guessesForWord(const QString& word) {
    std::lock_guard lock(mutex_);
    OpenDictionary* dictionary = dictionaryForLanguageLocked(implicitLanguageLocked());
    if (!dictionary || word.isEmpty()) return {};
    QStringList guesses;
    const QString text = word.normalized(QString::NormalizationForm_C);
    const std::optional<std::string> bytes = dictionary->encode(text);
    if (!bytes) return {};
    // The callback is a plain function pointer and cannot capture, so its target travels through
    // the context pointer. The sink lives on the stack, which relies on suggest making its calls
    // before it returns.
    struct Sink {
        const OpenDictionary& dictionary;
        QStringList& guesses;
    } sink{*dictionary, guesses};
    hunspellFunctions()->suggest(
        dictionary->hunspell.get(), bytes->data(), bytes->size(),
        [](void* context, const char* guess, std::size_t length) {
            auto& into = *static_cast<Sink*>(context);
            // Copied by its length into a string before decoding, so the guess need not end in a
            // null.
            into.guesses << into.dictionary.decode(std::string(guess, length));
        },
        &sink);
    return guesses;
}

// Kept apart from the dictionaries, so a learned word is accepted whichever of them would have
// checked it.
void TQHunspellSpellingService::learnWord(const QString& word) {
    std::lock_guard lock(mutex_);
    if (!word.isEmpty()) learnedWords_.insert(word.normalized(QString::NormalizationForm_C));
}

void TQHunspellSpellingService::ignoreWordInSpellDocumentWithTag(const QString& word, std::int64_t tag) {
    std::lock_guard lock(mutex_);
    const QString text = word.normalized(QString::NormalizationForm_C);
    QStringList& words = ignoredWords_[tag];
    // Keeps the list free of empty words and duplicates, and in the order the words were added.
    if (!text.isEmpty() && !words.contains(text)) words << text;
}

QStringList TQHunspellSpellingService::ignoredWordsInSpellDocumentWithTag(std::int64_t tag) {
    std::lock_guard lock(mutex_);
    // Uses find, not the index operator, so that asking about an unknown tag does not create an
    // entry for it.
    const auto found = ignoredWords_.find(tag);
    return found == ignoredWords_.end() ? QStringList() : found->second;
}

// Replaces the document's list instead of adding to it, by the same rules as ignoring one word: an
// empty string and a repeated "cafe" leave a single "cafe".
void TQHunspellSpellingService::setIgnoredWordsInSpellDocumentWithTag(const QStringList& words, std::int64_t tag) {
    std::lock_guard lock(mutex_);
    QStringList& list = ignoredWords_[tag];
    list.clear();
    for (const QString& word : words) {
        const QString text = word.normalized(QString::NormalizationForm_C);
        if (!text.isEmpty() && !list.contains(text)) list << text;
    }
}

// Returns ranges in the coordinates of the whole string, in ascending order and without overlap. A
// start in the middle of a word yields the rest of that word, as boundaries are found in the text
// from start on.
std::vector<Range> TQHunspellSpellingService::wordRangesInString(const QString& string, std::uint64_t start) {
    TQUDB_Initialize();
    std::vector<Range> words;
    const auto length = static_cast<std::uint64_t>(string.size());
    if (start >= length) return words;
    // Text before the start is not looked at.
    const QString tail = start == 0 ? string : string.mid(static_cast<qsizetype>(start));
    const auto tailLength = static_cast<std::uint64_t>(tail.size());
    for (std::uint64_t offset = 0; offset < tailLength;) {
        Range word = getWordRangeAtOffset(tail, offset, false);
        // A range that does not reach past the offset would keep the loop in place, so it steps on
        // by one unit instead.
        if (word.end() <= offset) {
            ++offset;
            continue;
        }
        // The word found may begin before the offset; the part already passed is cut off. At
        // offset 4 a word from 2 to 7 becomes one from 4 with length 3.
        if (word.location < offset) word = MakeRange(offset, word.end() - offset);
        // Positions in the tail are moved back by start: a word at 2 in the tail of a check from
        // 10 lies at 12. Words that are not for spell checking are left out, but the walk still
        // goes past them.
        if (isSpellCheckedWord(tail, word)) words.push_back(MakeRange(start + word.location, word.length));
        offset = word.end();
    }
    return words;
}

}  // namespace kavrit
