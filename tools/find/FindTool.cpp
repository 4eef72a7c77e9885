/*
 * Parses the command line, loads an expression and a document, collects the matches in the main
 * text, prints them and, when asked, splices in replacements and writes the result. The helpers
 * report trouble by throwing Failure, which runKavritFind turns into text in err and an exit
 * status; a plain return of 2 from run means a usage error instead. Every input is read and
 * checked before the search, and the search is complete before the first match line is appended,
 * so a failure up to that point prints no matches.
 */
#include "tools/find/FindTool.h"

#include "startup/front/ProgramTexts.h"

#include "find/TQRegex.h"
#include "find/TQRegexXML.h"

#include "interchange/open/TQDocumentOpening.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentWriting.h"

#include "model/content/TQTextModel.h"

#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace kavrit {

namespace {

// A failure: its text goes to err, the exit status is 2.
struct Failure {
    QString reason;
    int status = 2;
};

// The two failures are worded differently because a read error already names the file, while the
// XML parser sees only bytes, so the path is put in front of its message.
Ref<const TQRegexGroup> readExpression(const QString& path) {
    Error error;
    const std::optional<QByteArray> data =
        FileWrapper::contentsOfRegularFile(path, std::int64_t(kTQRegexXMLMaximumLength), &error);
    if (!data) throw Failure{error.text()};
    Ref<const TQRegexGroup> expression = TQRegexWithXMLData(*data, &error);
    if (!expression) throw Failure{QStringLiteral("%1: %2").arg(path, error.text())};
    return expression;
}

// The element a replace expression cannot turn into text, or null.
const TQRegex* elementWithoutPiece(const TQRegexGroup& group) {
    // Walks depth first and returns the first offender in reading order. A group is never reported
    // itself, only what it contains, so an empty group passes. The pointer is borrowed from the
    // group and must not outlive it.
    for (const TQRegex::Element& element : group.elements()) {
        if (element->isGroup()) {
            if (const TQRegex* inner = elementWithoutPiece(static_cast<const TQRegexGroup&>(*element))) return inner;
            continue;
        }
        if (element->isLiteral() || element->isKindOf<TQRegexSpecialCharacter>() ||
            element->isKindOf<TQRegexBackreference>() || element->isKindOf<TQRegexFoundExpression>())
            continue;
        return element.get();
    }
    return nullptr;
}

// run edits the text through model but writes through dictionary, so both must come from the same
// opened document.
struct Document {
    Ref<Dictionary> dictionary;
    Ref<TQTextModel> model;
};

// The document opened as every program opens a file (interchange/open).
Document readDocument(const QString& path) {
    TQOpenedDocument opened;
    Error error;
    if (!openKavritDocument(path, {}, &opened, &error)) throw Failure{error.text()};
    return {opened.dictionary, opened.textModel};
}

QString shownText(QStringView text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'\\' || (u >= 0xE000 && u <= 0xF8FF))
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Every match of the expression in the text, without the end-of-text character that closes it.
std::vector<TQRegexRanges> findAll(const TQRegexGroup& expression, const AttributedString& text,
                                   std::uint16_t options) {
    std::uint64_t end = text.length();
    if (end > 0 && TQUDB_IsEOT(text.string().at(static_cast<qsizetype>(end - 1)).unicode())) --end;
    std::vector<TQRegexRanges> matches;
    std::uint64_t offset = 0;
    // Stopping before end means that an empty match at the very end is not reported and an empty
    // text gives no matches.
    while (offset < end) {
        TQRegexSearchEnd how = TQRegexSearchEnd::Searched;
        const auto ranges =
            expression.matchInString(text.string(), &text, offset, MakeRange(0, end), options, false, {.end = &how});
        // A search that ran out of steps must be told apart from one that found nothing; otherwise
        // the loop would end quietly with a partial list.
        if (how == TQRegexSearchEnd::StepBudgetExhausted)
            throw Failure{QStringLiteral("the search gave up at offset %1: the expression takes too many steps "
                                         "to match this text")
                              .arg(offset)};
        if (!ranges) break;
        matches.push_back(*ranges);
        const Range whole = (*ranges)[0];
        // Matches come out ascending and without overlap. One at 7 of length 3 resumes at 10; an
        // empty one at 5 resumes at 6, since resuming at 5 would find it again forever.
        offset = whole.length > 0 ? whole.end() : whole.location + 1;
    }
    return matches;
}

int run(const QStringList& arguments, QString& out) {
    std::uint16_t options = 0;
    QStringList positional;
    std::optional<std::pair<QString, QString>> replace;
    bool folder = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--ignore-case") {
            options |= kTQMatchIgnoreCase;
        } else if (a == u"--ignore-diacritics") {
            options |= kTQMatchIgnoreDiacritics;
        } else if (a == u"--whole-words") {
            options |= kTQMatchWholeWords;
        } else if (a == u"--replace") {
            // Both values must follow: with five arguments, --replace may stand at index 2 but not
            // 3. They are taken as they are, even if they begin with dashes, and a later --replace
            // overrides an earlier one.
            if (i + 2 >= arguments.size()) return 2;
            replace = std::pair(arguments[i + 1], arguments[i + 2]);
            i += 2;
        } else if (a == u"--folder") {
            folder = true;
        } else if (a == u"--help" || a == u"-h") {
            out += QString::fromLatin1(kKavritFindUsage);
            return 0;
        } else if (a == u"--version") {
            out += QStringLiteral("kavrit-find %1\n").arg(QLatin1String(KAVRIT_VERSION));
            return 0;
        } else if (a.startsWith(u"--")) {
            throw Failure{QStringLiteral("unknown option %1").arg(a), 2};
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2) return 2;

    const Ref<const TQRegexGroup> expression = readExpression(positional[0]);
    if (expression->isEmpty()) throw Failure{QStringLiteral("%1: the expression is empty").arg(positional[0])};
    if (expression->isAnything())
        throw Failure{QStringLiteral("%1: an expression of \"anything\" alone searches for attributes, which "
                                     "kavrit-find does not do")
                          .arg(positional[0])};
    Ref<const TQRegexGroup> replacement;
    if (replace) {
        replacement = readExpression(replace->first);
        if (const TQRegex* bad = elementWithoutPiece(*replacement))
            throw Failure{QStringLiteral("%1: a replace expression makes text of literals, special characters, "
                                         "backreferences and found expressions, not of %2")
                              .arg(replace->first, bad->className())};
    }
    const Document document = readDocument(positional[1]);
    const AttributedString& text = document.model->text();
    const std::vector<TQRegexRanges> matches = findAll(*expression, text, options);
    for (const TQRegexRanges& ranges : matches) {
        // Range 0 is the whole match. Location and length count UTF-16 units of the text, not of
        // its escaped form.
        const Range r = ranges[0];
        out += QStringLiteral("%1 %2 %3\n")
                   .arg(r.location)
                   .arg(r.length)
                   .arg(shownText(QStringView(text.string())
                                      .mid(static_cast<qsizetype>(r.location), static_cast<qsizetype>(r.length))));
    }
    // As grep: 1 when nothing matches.
    const int found = matches.empty() ? 1 : 0;
    // With --replace the run goes on even without matches: the document is still written,
    // "replaced 0" is printed and the status is 1.
    if (!replace) return found;

    AttributedString result(text);
    // Goes from last to first so that the ranges still to be replaced stay valid. With matches at
    // 0 and 15, shortening the first by two would move the second to 13. Backreferences are filled
    // from the untouched text, which the ranges describe.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
        result.replaceCharactersInRangeWithAttributedString(
            (*it)[0], *replacement->compileReplacmentWithOriginalString(text, *it));
    document.model->text().setAttributedString(result);
    Error error;
    // The match lines are already in out if this fails, though the status is then 2.
    if (!writeKavritDocument(*document.dictionary, replace->second, {.folder = folder}, &error))
        throw Failure{QStringLiteral("%1: %2").arg(replace->second, error.text())};
    out += QStringLiteral("replaced %1\n").arg(matches.size());
    return found;
}

}  // namespace

// A thrown Failure gives its reason without the usage text; a returned status of 2 gives the usage
// text alone. Both strings are appended to, never cleared.
int runKavritFind(const QStringList& arguments, QString& out, QString& err) {
    try {
        const int status = run(arguments, out);
        if (status == 2) err += QString::fromLatin1(kKavritFindUsage);
        return status;
    } catch (const Failure& failure) {
        err += QStringLiteral("kavrit-find: %1\n").arg(failure.reason);
        return failure.status;
    }
}

}  // namespace kavrit
