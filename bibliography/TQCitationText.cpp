/*
 * Takes typed citation text apart by plain character scans. The filters strip enclosing marks, and
 * their extracting forms go on to read the option marks at the front; TQStringToCitation builds on
 * the plain-string form after splitting off prefix and suffix. The group splitter and the display
 * form work on their own and make no citation.
 */
#include "bibliography/TQCitationText.h"

#include "model/content/TQExternalCitation.h"

#include "base/unicode/TQUDB.h"

#include <vector>

namespace kavrit {

namespace {

constexpr QChar kEndOfText(0x0003);

bool digitAt(const QString& s, qsizetype i) { return i < s.size() && s[i].isDigit(); }

// The first "19" or "20" of a year as "'".
void abbreviateCentury(QString& s, const QString& century) {
    // Exactly two digits must follow the century: "1999" becomes "'99", while "19990" stays as it
    // is.
    const qsizetype at = s.indexOf(century);
    if (at < 0) return;
    if (digitAt(s, at + 2) && digitAt(s, at + 3) && !digitAt(s, at + 4)) s.replace(at, 2, QStringLiteral("'"));
}

}  // namespace

QString TQFilterForTempCitation(const QString& text) {
    QString s = text;
    // The size check matters for a lone "|", which would otherwise count as its own partner. The
    // pair is looked for before braces go, so "{[a]}" becomes "[a]", with its brackets kept.
    if (s.size() >= 2 && ((s.front() == u'[' && s.back() == u']') || (s.front() == u'|' && s.back() == u'|')))
        s = s.mid(1, s.size() - 2);
    s.remove(u'{');
    s.remove(u'}');
    s.remove(u'~');
    return s;
}

// The marks count only in the order read here, and repeats of a mark count once. "*!Smith" sets
// dontEnclose alone and leaves "!Smith", because the place for "!" has been passed when "*" is
// read.
QString TQFilterForTempCitationExtractingOptions(const QString& text, TQCitationOptions* options) {
    QString s = TQFilterForTempCitation(text);
    qsizetype at = 0;
    while (at < s.size() && TQUDBIsWhitespace(s[at].unicode())) ++at;
    TQCitationOptions read;
    const auto run = [&](char16_t mark, bool& flag) {
        const qsizetype from = at;
        while (at < s.size() && s[at] == mark) ++at;
        flag = at > from;
    };
    run(u'!', read.selfRemove);
    run(u'*', read.dontEnclose);
    run(u'_', read.suppressSuperscript);
    if (options) *options = read;
    return s.mid(at);
}

Ref<AttributedString> TQFilterForTempCitationExtractingOptions(const AttributedString& text,
                                                               TQCitationOptions* options) {
    const QString s = text.string();
    // One flag for each character of the source; nothing is deleted until all decisions are made,
    // so the indexes here stay those of the source string.
    std::vector<bool> keep(std::size_t(s.size()), true);
    qsizetype at = 0, end = s.size();
    if (s.size() >= 2 && ((s.front() == u'[' && s.back() == u']') || (s.front() == u'|' && s.back() == u'|'))) {
        keep.front() = keep.back() = false;
        at = 1;
        --end;
    }
    for (qsizetype i = at; i < end; ++i)
        if (s[i] == u'{' || s[i] == u'}' || s[i] == u'~') keep[std::size_t(i)] = false;
    // Over the characters kept so far: leading white space, then the option runs.
    const auto skipRemoved = [&] {
        while (at < end && !keep[std::size_t(at)]) ++at;
    };
    const auto drop = [&](const auto& matches) {
        bool any = false;
        // Skipping removed characters before each test makes marks count as adjacent across
        // braces: in "[!{*}Smith]" both "!" and "*" are read, and "Smith" is left, as in the
        // plain-string form.
        for (skipRemoved(); at < end && matches(s[at]); skipRemoved()) {
            keep[std::size_t(at++)] = false;
            any = true;
        }
        return any;
    };
    drop([](QChar c) { return TQUDBIsWhitespace(c.unicode()); });
    TQCitationOptions read;
    read.selfRemove = drop([](QChar c) { return c == u'!'; });
    read.dontEnclose = drop([](QChar c) { return c == u'*'; });
    read.suppressSuperscript = drop([](QChar c) { return c == u'_'; });
    if (options) *options = read;
    auto out = makeRef<AttributedString>(text);
    // Runs are deleted from the back so that offsets further forward stay valid. For "[!Smith]"
    // the character at 7 goes first, then the two from 0.
    for (qsizetype i = s.size(); i > 0;) {
        if (keep[std::size_t(i - 1)]) {
            --i;
            continue;
        }
        qsizetype from = i - 1;
        while (from > 0 && !keep[std::size_t(from - 1)]) --from;
        out->deleteCharactersInRange({std::uint64_t(from), std::uint64_t(i - from)});
        i = from;
    }
    return out;
}

QString TQStripCitationExtras(const QString& text) {
    const qsizetype at = text.indexOf(u'@');
    return at < 0 ? text : text.left(at);
}

QStringList TQBreakToIndividualCitationsAndStripExtras(const QString& text) {
    QStringList citations;
    for (const QString& piece : text.split(u';')) {
        // Extras go before the trimming, so a space left in front of "@" is trimmed too: "Smith
        // 1999 @12; ;Lee" gives "Smith 1999" and "Lee".
        QString one = TQStripCitationExtras(piece);
        qsizetype from = 0, to = one.size();
        while (from < to && (one[from] == u' ' || one[from] == u'\t')) ++from;
        while (to > from && (one[to - 1] == u' ' || one[to - 1] == u'\t')) --to;
        one = one.mid(from, to - from);
        if (!one.isEmpty()) citations << one;
    }
    return citations;
}

QString TQStringByStrippingCitationForDisplay(const QString& text) {
    QString s = text;
    // This comes before the years are shortened, so that digits after "#" are not taken for one.
    // "Smith et al. 1999 #12" loses "#12", becomes "Smith+ 1999 ", then "Smith+ '99 ", and ends as
    // "Smith+ '99".
    if (const qsizetype hash = s.indexOf(u'#'); hash >= 0) {
        const qsizetype space = s.indexOf(u' ', hash);
        s.remove(hash, (space < 0 ? s.size() : space) - hash);
    }
    s.replace(QStringLiteral(" and "), QStringLiteral(" & "));
    s.replace(QStringLiteral(" et al."), QStringLiteral("+"));
    abbreviateCentury(s, QStringLiteral("19"));
    abbreviateCentury(s, QStringLiteral("20"));
    qsizetype from = 0;
    while (from < s.size() && s[from] == u' ') ++from;
    qsizetype to = s.size();
    while (to > from && QStringLiteral(" ,.:;").contains(s[to - 1])) --to;
    return s.mid(from, to - from);
}

Ref<const TQExternalCitation> TQStringToCitation(const QString& text, const Dictionary& attributes, QString* prefixText,
                                                 QString* suffixText) {
    if (prefixText) prefixText->clear();
    if (suffixText) suffixText->clear();
    QString citation = text;
    // With any other count the whole text is the citation and both outer strings stay empty. With
    // two, "see ", mark, "Smith", mark, ", p. 4" gives those three pieces without the marks.
    if (text.count(kEndOfText) == 2) {
        const qsizetype first = text.indexOf(kEndOfText);
        const qsizetype second = text.indexOf(kEndOfText, first + 1);
        if (prefixText) *prefixText = text.left(first);
        if (suffixText) *suffixText = text.mid(second + 1);
        citation = text.mid(first + 1, second - first - 1);
    }
    TQCitationOptions options;
    const QString filtered = TQFilterForTempCitationExtractingOptions(citation, &options);
    // Text made only of marks, such as "[]" or "!", ends here.
    if (filtered.isEmpty()) return nullptr;
    TQExternalCitation::Flags flags;
    flags.selfRemove = options.selfRemove;
    flags.dontEnclose = options.dontEnclose;
    flags.suppressSuperscript = options.suppressSuperscript;
    return makeRef<TQExternalCitation>(
        AttributedString::make(filtered, Ref<Dictionary>(makeRef<Dictionary>(attributes))), nullptr, QString(), flags,
        0);
}

}  // namespace kavrit
