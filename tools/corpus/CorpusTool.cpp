// The generated long document and the kavrit-corpus command.

#include "tools/corpus/CorpusTool.h"

#include "startup/front/ProgramTexts.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQImageData.h"
#include "model/content/TQIndex.h"
#include "model/content/TQIndexManualLocator.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQIndexRecordCrossReference.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStory.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentWriting.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQPrintInfo.h"

#include "platform/foundation/FileWrapper.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kavrit {

namespace {

// A nominal page, used to turn a page count into a target length; nothing here lays out text.
// Three pages ask for 3 * 2800 = 8400 characters, and the picture, table and note distances below
// are multiples or fractions of the same figure, so changing it moves them all.
constexpr int kCharactersPerPage = 2800;
// Counted in the writer's paragraph number from 0, so headings fall on 0, 40, 80, and paragraph
// number / 40 gives the chapter from 0.
constexpr int kParagraphsPerHeading = 40;
// With references: a numbered section heading every 10 paragraphs of a chapter, and a reference
// after the first English prose paragraph at least 7 paragraphs after the last.
constexpr int kParagraphsPerSection = 10;
constexpr int kParagraphsPerReference = 7;
// With wrapped objects: a picture every 20 pages, a table every 10.
constexpr std::uint64_t kPagesPerWrappedPicture = 20;
constexpr std::uint64_t kPagesPerTable = 10;
// The largest document the command writes: about 140 million characters.
constexpr int kMostPages = 50000;
// Words kept from one list: enough variety, bounded work on the largest lists.
constexpr std::size_t kMostWordsPerList = 60000;
// With sections: a page range of its own every fourth chapter; a column break ends a paragraph of
// a columned section with this chance (percent).
constexpr std::uint64_t kChaptersPerPageRange = 4;
constexpr int kColumnBreakPercent = 3;
// With notes: a note reference every this many characters (two a page), an endnote every five
// pages, and the chapter (from 0) whose notes are bottom notes.
constexpr std::uint64_t kCharactersPerNote = kCharactersPerPage / 2;
constexpr std::uint64_t kCharactersPerEndnote = 5 * kCharactersPerPage;
constexpr std::uint64_t kBottomNoteChapter = 2;

// splitmix64: the one source of every choice, the same sequence on every machine.
class Generator {
public:
    // Any seed works, 0 included, because next() adds its constant before it mixes.
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    // One call here is one step of the sequence, and between, chance and pick take exactly one
    // step each. Adding, removing or reordering a draw in the writer therefore shifts every later
    // choice, and the same seed gives a different document.
    std::uint64_t next() {
        // The unsigned addition is meant to wrap at 2^64, which the language defines.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    int between(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }
    // True with the chance percent / 100.
    bool chance(int percent) { return int(next() % 100) < percent; }
    // The list must not be empty, since its size is the divisor. wordsOfFolder hands out no Words
    // with an empty list, which keeps this true for the writer.
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[std::size_t(next() % items.size())];
    }

private:
    std::uint64_t state_;
};

// Words of 2 to 12 letters (marks allowed after a letter) of one script; English only in lower case.
enum class Script { latin, arabic, hebrew };

// The limit of 12 is on UTF-16 units, marks included, while the final test counts letters alone.
// Seven Arabic letters with six vowel marks are 13 units and are refused.
bool wordFits(QStringView word, Script script) {
    if (word.size() < 2 || word.size() > 12) return false;
    int letters = 0;
    for (const QChar c : word) {
        const char32_t u = c.unicode();
        if (c.isMark()) {
            // A mark with no letter before it would attach to the space or word in front once the
            // words are joined into a sentence.
            if (letters == 0) return false;
            continue;
        }
        switch (script) {
        case Script::latin:
            // Capitals, apostrophes, hyphens, digits and accented letters all fail here, which
            // drops names and contractions. The capitals in the text are made later, by sentence
            // and the heading methods.
            if (u < 'a' || u > 'z') return false;
            break;
        case Script::arabic:
            if (u < 0x0621 || u > 0x064A) return false;
            break;
        case Script::hebrew:
            if (u < 0x05D0 || u > 0x05EA) return false;
            break;
        }
        ++letters;
    }
    // One letter with marks passes the length test at the top, so the letters are counted again: a
    // letter with two marks has size 3 but one letter.
    return letters >= 2;
}

// An empty result means failure, with the reason in error: code 1 when the file can't be opened,
// code 2 when no word in it fits. The package name is used for the message alone.
std::vector<QString> readWordList(const QString& path, Script script, const char* package, Error* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TQSetError(error, Error(QStringLiteral("KavritCorpus"), 1,
                                QStringLiteral("%1: %2 (install Debian's %3)")
                                    .arg(path, file.errorString(), QString::fromLatin1(package))));
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<QString> words;
    bool first = true;
    // A hunspell dictionary has its entry count on the first line, then one word a line,
    // optionally followed by a slash and affix flags. From "walk/DGS" the word "walk" is kept.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (first) {  // the entry count
            first = false;
            continue;
        }
        const qsizetype slash = line.indexOf(u'/');
        // trimmed also removes the carriage return left by files with CRLF line ends, which
        // wordFits would refuse.
        const QStringView word = (slash >= 0 ? line.left(slash) : line).trimmed();
        if (wordFits(word, script)) words.push_back(word.toString());
    }
    // Words are picked by position, so a fixed order makes the choice independent of the order in
    // the file. QString compares by code unit, not by locale, and unique needs equal words side by
    // side.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    if (words.size() > kMostWordsPerList) {
        // An even sample, the same for the same list.
        std::vector<QString> sample;
        // The index is i * size / 60000, rounded down. With 90000 words the step is 1.5 and the
        // positions taken are 0, 1, 3, 4, 6 and so on. As the list is longer than the sample, no
        // position is taken twice, and the order stays sorted.
        sample.reserve(kMostWordsPerList);
        for (std::size_t i = 0; i < kMostWordsPerList; ++i)
            sample.push_back(words[i * words.size() / kMostWordsPerList]);
        words = std::move(sample);
    }
    if (words.empty())
        TQSetError(error, Error(QStringLiteral("KavritCorpus"), 2, QStringLiteral("%1: no words").arg(path)));
    return words;
}

// The run attributes of the document's styles.
struct Styles {
    // These five, with list, section, page and set, are filled by makeStyles whatever the options.
    // The section and note members further down stay null or empty unless their option is on, so
    // code that reads them must test the option first.
    Ref<TQCharacterStyle> english, arabic, hebrew, heading;
    Ref<TQParagraphStyle> body;
    Ref<TQListStyle> list;
    Ref<TQSectionStyle> section;
    Ref<TQPageStyle> page;
    Ref<TQStyleSet> set;
    // With sections: headings kept with their next paragraph and together, paragraphs keeping
    // their first and last two lines, paragraphs kept whole; sections of 1, 2 and 3 columns; the
    // two page styles with headers and footers.
    Ref<TQParagraphStyle> headingParagraph, keepEnds, keepWhole, hooter;
    Ref<TQCharacterStyle> hooterCharacters;
    // The position is the column count less one: columned[2] has three columns.
    std::vector<Ref<TQSectionStyle>> columned;
    std::vector<Ref<TQPageStyle>> ranges;
    // With notes: the note text's characters, the note styles and the streams (footnotes per page,
    // serial footnotes, bottom notes, two endnote streams).
    Ref<TQCharacterStyle> noteCharacters;
    // Parallel to streams: the stream at a position refers to the note style at the same position.
    std::vector<Ref<TQNoteStyle>> noteStyles;
    TQNoteStreamList streams;
};

// The result depends on kind, seed and name alone, so a name must be unique within its kind. For
// seed 7 and "body" the kind's format is filled with "corpus-7-body".
QString styleID(TQStyleKind kind, std::uint64_t seed, const char* name) {
    return TQStyle::styleIDFormatForKind(kind).arg(QStringLiteral("corpus-%1-%2").arg(seed).arg(QLatin1String(name)));
}

// The first style is made just for its name and its dictionary of variation 0. Both are carried
// over into a second style whose identifier comes from the seed, and the first is then dropped.
Ref<TQCharacterStyle> characterStyle(const char* family, const char* face, double size, std::uint64_t seed,
                                     const char* name) {
    const Ref<TQCharacterStyle> made = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QString::fromLatin1(family), QString::fromLatin1(face), size, TQColorValue::withRGBA(0, 0, 0));
    return makeRef<TQCharacterStyle>(
        made->name(), QString(), styleID(TQStyleKind::Character, seed, name),
        std::vector<Ref<const Dictionary>>{makeRef<Dictionary>(made->variationDictionary(0))});
}

Ref<TQParagraphStyle> paragraphStyle(const char* name, const Dictionary& base, std::uint64_t seed,
                                     std::initializer_list<std::pair<QString, ObjectRef>> values) {
    // The values go into a copy, so one base can serve several styles. A value given here replaces
    // the base's value under the same key.
    auto attributes = makeRef<Dictionary>(base);
    for (const auto& [key, value] : values) attributes->setObjectForKey(value, key);
    return TQParagraphStyle::make(QString::fromLatin1(name), styleID(TQStyleKind::Paragraph, seed, name), QString(),
                                  attributes.get());
}

// A header or footer text: the parts in the hooter styles, the page number and total pages fields
// where the parts are separated by them.
Ref<const AttributedString> hooterText(const Styles& s, const QString& text) {
    // Both hooter styles must already be set in s. One dictionary covers the whole string, the
    // field characters included, so the page numbers look like the words around them.
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(s.hooterCharacters, kCharacterStyleKey);
    attributes->setObjectForKey(s.hooter, xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::leftToRight()), xml_direction);
    QString model = text;
    // The fields are single placeholder characters within the text. "{page} / {total}" becomes
    // five characters: the page field, a space, a slash, a space and the total field.
    model.replace(QStringLiteral("{page}"), QString(QChar(TQPageNumberCharacter)));
    model.replace(QStringLiteral("{total}"), QString(QChar(TQTotalPagesCharacter)));
    return AttributedString::make(model + QChar(TQEndOfTextCharacter), attributes);
}

void makeSectionStyles(Styles& s, std::uint64_t seed) {
    // The reference is kept in a local of its own because base below refers into the dictionary it
    // holds.
    const auto defaults = TQParagraphStyle::defaultAttributes();
    const Dictionary& base = *defaults;
    const ObjectRef justified(TQParagraphAlignment::alignmentWithValue(3));
    const ObjectRef yes(TQBool::yes());
    s.headingParagraph =
        paragraphStyle("heading", base, seed,
                       {{xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(0))},
                        {xml_keep_lines_together, yes},
                        {xml_keep_line_together_type, ObjectRef(TQKeepLinesType::keepLinesTypeWithValue(0))},
                        {xml_keep_next_lines_count, boxInt(2)}});
    s.keepEnds = paragraphStyle("keep-ends", base, seed,
                                {{xml_alignment, justified},
                                 {xml_keep_lines_together, yes},
                                 {xml_keep_line_together_type, ObjectRef(TQKeepLinesType::keepLinesTypeWithValue(1))},
                                 {xml_keep_first_lines_count, boxInt(2)},
                                 {xml_keep_last_lines_count, boxInt(2)}});
    s.keepWhole =
        paragraphStyle("keep-whole", base, seed,
                       {{xml_alignment, justified},
                        {xml_keep_lines_together, yes},
                        {xml_keep_line_together_type, ObjectRef(TQKeepLinesType::keepLinesTypeWithValue(0))}});
    s.hooter =
        paragraphStyle("hooter", base, seed, {{xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(1))}});
    // The two hooter styles have to be made before the loop over the page styles, where hooterText
    // reads them.
    s.hooterCharacters = characterStyle("DejaVu Serif", "Book", 9, seed, "hooter");
    // The order of this loop is what lets the writer find a section style by its column count, so
    // the counts must run from 1 without gaps.
    for (int columns = 1; columns <= 3; ++columns) {
        // Each pass begins again from the defaults, so nothing set for one column count carries
        // over to the next.
        auto attributes = TQSectionStyle::defaultAttributes();
        attributes.columnCount = boxInt(columns);
        attributes.balanceColumns = columns > 1 ? TQBool::yes() : TQBool::no();
        attributes.gutterWidth = TQFloat::floatWithNumber(18);
        // The name stays in a local because constData points into it while the identifier is
        // built.
        const QByteArray name = QByteArray("section-") + QByteArray::number(columns);
        s.columned.push_back(makeRef<TQSectionStyle>(
            QString::fromLatin1(name), styleID(TQStyleKind::Section, seed, name.constData()), std::move(attributes)));
    }
    // These literals hold dashes outside Latin-1, so they are read back with fromUtf8 rather than
    // the fromLatin1 used for plain names.
    const char* const headers[2] = {"Kavrit corpus \u2014 page {page} of {total}", "Appendix pages: {page} / {total}"};
    const char* const footers[2] = {"{page}", "\u2013 {page} \u2013"};
    // Position 0 is the style the document opens with; startChapter alternates between the two by
    // the parity of the page range.
    for (int i = 0; i < 2; ++i) {
        const Ref<const TQFloat> height = TQFloat::floatWithNumber(24);
        const auto part = makeRef<TQSpreadPartAttributes>(
            TQColorValue::withWhiteAlpha(1), TQBool::yes(), TQBool::yes(), hooterText(s, QString::fromUtf8(headers[i])),
            hooterText(s, QString::fromUtf8(footers[i])), height, height, TQBool::no(), TQBool::no(),
            TQPageBackgroundImage::nullImage());
        const QByteArray name = QByteArray("pages-") + QByteArray::number(i + 1);
        s.ranges.push_back(makeRef<TQPageStyle>(
            QString::fromLatin1(name), styleID(TQStyleKind::Page, seed, name.constData()), TQBool::no(), TQBool::no(),
            TQPageNumberType::pageNumberTypeWithValue(0),
            makeRef<TQPageMarginsAndOrientation>(false, false, 54, 54, 72, 72), part, nullptr, nullptr));
    }
}

// A note style of the position, numbering and separation, its symbols in the note characters.
Ref<TQNoteStyle> noteStyle(const Styles& s, std::uint64_t seed, const char* name, std::int32_t position,
                           std::int32_t indexing, bool maySeparate, std::int32_t suffix, std::int32_t placement) {
    // Needs s.noteCharacters and s.body, so it may be called only once both are made. Going by the
    // callers, position 0 is a footnote, 1 a bottom note and 2 an endnote.
    auto symbol = Dictionary::make();
    symbol->setObjectForKey(s.noteCharacters, kCharacterStyleKey);
    auto text = Dictionary::make();
    text->setObjectForKey(s.noteCharacters, kCharacterStyleKey);
    text->setObjectForKey(s.body, xml_paragraph_style);
    TQNoteStyle::Content c;
    // The symbol at the place of reference gets no attributes of its own and is a plain arabic
    // number for every position.
    c.referenceSymbolAttributes =
        TQNoteSymbolAttributes::make(nullptr, TQNoteSymbolType::arabic(), TQNoteSymbolFormat::none());
    // In front of the note's own text, endnotes count in small roman numerals with a dot and the
    // others in arabic: the second endnote shows "ii.", the second footnote "2".
    c.noteSymbolAttributes = TQNoteSymbolAttributes::make(
        symbol.get(), position == 2 ? TQNoteSymbolType::romanSmall() : TQNoteSymbolType::arabic(),
        position == 2 ? TQNoteSymbolFormat::dotAfter() : TQNoteSymbolFormat::none());
    c.noteSymbolSuffix = TQNoteSymbolSuffix::noteSymbolSuffixWithValue(suffix);
    c.noteTextAttributes = text;
    c.notePosition = TQNotePosition::notePositionWithValue(position);
    c.noteSplittingPermission = TQNoteSplittingPermission::noteSplittingPermissionWithValue(2);
    c.indexingType = TQNoteIndexingType::noteIndexingTypeWithValue(indexing);
    c.maySeparate = maySeparate ? TQBool::yes() : TQBool::no();
    c.spaceAboveSeperator = TQFloat::floatWithNumber(6);
    c.spaceBelowSeperator = TQFloat::floatWithNumber(4);
    c.seperatorPlacment = TQNoteSeperatorPlacement::noteSeperatorPlacementWithValue(placement);
    c.seperatorLineType = TQStrokeType::strokeTypeWithValue(1);
    c.seperatorLineWidth = TQFloat::floatWithNumber(0.5);
    c.seperatorCoverage = TQFloat::floatWithNumber(33);
    return makeRef<TQNoteStyle>(QString::fromLatin1(name), styleID(TQStyleKind::Note, seed, name), std::move(c));
}

// The two streams of --note-streams: footnotes numbered through the document, endnotes.
void makeNoteStreams(Styles& s, std::uint64_t seed) {
    // Must come first, since noteStyle copies this reference into the dictionaries it makes.
    s.noteCharacters = characterStyle("DejaVu Serif", "Book", 9, seed, "note");
    s.noteStyles = {noteStyle(s, seed, "Footnote", 0, 0, false, 1, 1),
                    noteStyle(s, seed, "Endnote", 2, 0, false, 1, 3)};
    // The number selects the note style and also ends the stream's identifier, so it must stay a
    // valid position in noteStyles.
    for (const auto& [i, shortcut] : {std::pair{0, "N"}, std::pair{1, "E"}}) {
        const Dictionary attributes{{kNoteStyleKey, ObjectRef(s.noteStyles[i])}};
        s.streams.push_back(makeRef<TQNoteStream>(s.noteStyles[i]->name(),
                                                  QStringLiteral("NS-corpus-%1-%2").arg(seed).arg(i), &attributes,
                                                  QString::fromLatin1(shortcut), 1));
    }
}

void makeNoteStyles(Styles& s, std::uint64_t seed) {
    // As in makeNoteStreams, the characters have to exist before the first call of noteStyle.
    s.noteCharacters = characterStyle("DejaVu Serif", "Book", 9, seed, "note");
    // The order is a contract with Writer::maybeNote, which picks streams by position: 0 and 1 for
    // footnotes, 2 for bottom notes, 3 and 4 for endnotes. A style put in the middle would send
    // notes to the wrong stream.
    s.noteStyles = {noteStyle(s, seed, "Footnotes", 0, 1, false, 1, 1), noteStyle(s, seed, "Remarks", 0, 0, true, 2, 1),
                    noteStyle(s, seed, "Bottom notes", 1, 0, false, 1, 3),
                    noteStyle(s, seed, "Endnotes", 2, 0, false, 1, 3),
                    noteStyle(s, seed, "Sources", 2, 0, false, 2, 0)};
    for (std::size_t i = 0; i < s.noteStyles.size(); ++i) {
        const Dictionary attributes{{kNoteStyleKey, ObjectRef(s.noteStyles[i])}};
        s.streams.push_back(makeRef<TQNoteStream>(
            s.noteStyles[i]->name(), QStringLiteral("NS-corpus-%1-%2").arg(seed).arg(i), &attributes, QString(), 1));
    }
}

// Makes the styles first, then lists them by kind, and builds the set last from the finished
// lists. The returned struct shares its style objects with that set.
Styles makeStyles(std::uint64_t seed, bool sections, bool notes, bool noteStreams) {
    Styles s;
    s.english = characterStyle("DejaVu Serif", "Book", 11, seed, "english");
    s.arabic = characterStyle("Noto Naskh Arabic", "Regular", 12, seed, "arabic");
    s.hebrew = characterStyle("Noto Serif Hebrew", "Regular", 12, seed, "hebrew");
    s.heading = characterStyle("DejaVu Serif", "Bold", 16, seed, "heading");

    // The shared default dictionary is copied before the alignment is changed, so other users of
    // the defaults don't see the change.
    auto bodyAttributes = makeRef<Dictionary>(*TQParagraphStyle::defaultAttributes());
    bodyAttributes->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(3)), xml_alignment);
    s.body = TQParagraphStyle::make(QStringLiteral("Body"), styleID(TQStyleKind::Paragraph, seed, "body"), QString(),
                                    bodyAttributes.get());
    // Copies of the shared defaults, with identifiers of the seed.
    s.list = makeRef<TQListStyle>(*TQListStyle::defaultListStyle(), false);
    s.list->setStyleID(styleID(TQStyleKind::List, seed, "list"));
    s.section = makeRef<TQSectionStyle>(*TQSectionStyle::defaultSectionStyle(), false);
    s.section->setStyleID(styleID(TQStyleKind::Section, seed, "section"));
    // Headers and footers (not shown) in the body styles, rather than the shared system style.
    s.page = makeRef<TQPageStyle>(QStringLiteral("A4"), s.body, s.english);
    s.page->setStyleID(styleID(TQStyleKind::Page, seed, "page"));
    s.page->setMarginsAndOrientation(makeRef<TQPageMarginsAndOrientation>(false, false, 72, 72, 72, 72));

    // The set is built from these arrays, so a style that the text uses must be added here too, or
    // the document would refer to a style its set doesn't hold.
    TQStyleArraysByKind styles;
    styles[int(TQStyleKind::Character)] = {s.english, s.arabic, s.hebrew, s.heading};
    styles[int(TQStyleKind::Paragraph)] = {s.body};
    styles[int(TQStyleKind::List)] = {s.list};
    styles[int(TQStyleKind::Section)] = {s.section};
    styles[int(TQStyleKind::Page)] = {s.page};
    if (sections) {
        makeSectionStyles(s, seed);
        styles[int(TQStyleKind::Character)].push_back(s.hooterCharacters);
        for (const auto& p : {s.headingParagraph, s.keepEnds, s.keepWhole, s.hooter})
            styles[int(TQStyleKind::Paragraph)].push_back(p);
        for (const auto& c : s.columned) styles[int(TQStyleKind::Section)].push_back(c);
        for (const auto& r : s.ranges) styles[int(TQStyleKind::Page)].push_back(r);
    }
    // When both options are given, notes wins and the five streams are made, not the two. The
    // writer needs this: with notes on it reaches for streams 2 to 4.
    if (notes || noteStreams) {
        (notes ? makeNoteStyles : makeNoteStreams)(s, seed);
        styles[int(TQStyleKind::Character)].push_back(s.noteCharacters);
        for (const auto& n : s.noteStyles) styles[int(TQStyleKind::Note)].push_back(n);
    }
    TQStyleIDsByKind defaults;
    defaults[int(TQStyleKind::Character)] = s.english->styleID();
    defaults[int(TQStyleKind::Paragraph)] = s.body->styleID();
    defaults[int(TQStyleKind::List)] = s.list->styleID();
    defaults[int(TQStyleKind::Section)] = s.section->styleID();
    defaults[int(TQStyleKind::Page)] = s.page->styleID();
    // The condition has to match the one above, because front() on an empty list is undefined.
    if (notes || noteStreams) defaults[int(TQStyleKind::Note)] = s.noteStyles.front()->styleID();
    // The arrays and the defaults are moved into the set, so no style can be added to them after
    // this.
    s.set =
        makeRef<TQStyleSet>(QStringLiteral("Corpus"), kTQStyleSetIDFormat.arg(QStringLiteral("corpus-%1").arg(seed)),
                            nullptr, std::move(styles), std::move(defaults));
    return s;
}

// None of the three lists is empty in an object that wordsOfFolder returns, which Generator::pick
// relies on.
struct Words {
    std::vector<QString> english, arabic, hebrew;
};

// The word lists of a folder, read once for the process (they are large) and shared; null with the
// reason when one cannot be read.
std::shared_ptr<const Words> wordsOfFolder(const QString& folder, Error* error) {
    // The lock is held while the files are read. A second caller for the same folder waits and
    // then finds the finished lists instead of reading them again; a caller for another folder
    // waits too.
    static std::mutex mutex;
    // Keyed by the folder string as given, so two spellings of one path are read twice. Entries
    // stay until the process ends, and files changed after the first read aren't noticed.
    static std::map<QString, std::shared_ptr<const Words>> read;
    const std::lock_guard lock(mutex);
    if (const auto it = read.find(folder); it != read.end()) return it->second;
    auto words = std::make_shared<Words>();
    words->english = readWordList(folder + QStringLiteral("/en_US.dic"), Script::latin, "hunspell-en-us", error);
    // Returning early leaves the map untouched, so a failure isn't remembered: the next call tries
    // the files again, for instance after the package has been installed.
    if (words->english.empty()) return nullptr;
    words->arabic = readWordList(folder + QStringLiteral("/ar.dic"), Script::arabic, "hunspell-ar", error);
    if (words->arabic.empty()) return nullptr;
    words->hebrew = readWordList(folder + QStringLiteral("/he_IL.dic"), Script::hebrew, "hunspell-he", error);
    if (words->hebrew.empty()) return nullptr;
    read.emplace(folder, words);
    return words;
}

// Builds the text paragraph by paragraph. Each paragraph method calls beginParagraph to set the
// attributes, appends its runs and closes with endParagraph, so between paragraphs the last
// character is a paragraph end that later steps can replace. The styles and words are held by
// reference and must outlive the writer. The text, counters and thresholds aren't reset, so one
// writer is for one call of write.
class Writer {
public:
    Writer(const Styles& styles, const Words& words, std::uint64_t seed, bool wrappedObjects, bool sections, bool notes,
           bool references)
        : styles_(styles), words_(words), random_(seed), seed_(seed), text_(AttributedString::make()),
          wrappedObjects_(wrappedObjects), sections_(sections), notes_(notes), references_(references) {
        // The two formats stay null without references, and reference() isn't called then.
        if (references_) {
            // The literal pieces and the fields are joined in this order, so the target's number
            // and page are filled in between them: "section " + "2.1" + " on page " + "7".
            absoluteFormat_ = TQReferenceFormat::referenceFormatWithElements(
                {TQReferenceFormatElement::freeTextElementWithText(QStringLiteral("section ")),
                 element(TQReferenceFormatElementType::AutotitleFormat, {}),
                 TQReferenceFormatElement::freeTextElementWithText(QStringLiteral(" on page ")),
                 element(TQReferenceFormatElementType::PageNumber, {{kTQReferenceFormatDefaultKey, "#"}})},
                std::nullopt);
            relativeFormat_ = TQReferenceFormat::referenceFormatWithElements(
                {element(TQReferenceFormatElementType::PageNumber,
                         {{kTQReferenceFormatAboveKey, "above"}, {kTQReferenceFormatBelowKey, "below"}})},
                std::nullopt);
        }
        // columned and ranges are empty unless sections is on. The first chapter gets one column
        // and the first page style here, since startChapter doesn't run for it.
        if (sections_) {
            section_ = styles_.columned[0];
            page_ = styles_.ranges[0];
        }
    }

    // The length is tested before each paragraph, so the text stops at the first paragraph end at
    // or past the target and normally runs a little over it. statistics must stay alive during the
    // call, as methods further down count through the pointer kept here.
    Ref<AttributedString> write(std::uint64_t characters, TQCorpusStatistics& statistics) {
        statistics_ = &statistics;
        // The first table is due at 28000 characters and the first picture at 56000.
        std::uint64_t nextPicture = kPagesPerWrappedPicture * kCharactersPerPage;
        std::uint64_t nextTable = kPagesPerTable * kCharactersPerPage;
        while (text_->length() < characters) {
            if (wrappedObjects_ && text_->length() >= nextTable) {
                // The count before the increment is also the table's index, which makes the value
                // passed to TQTable different from table to table.
                table(statistics.tables++);
                // The threshold advances by a fixed step, not from the current length, so a table
                // placed late, at 28300, doesn't push back the next one, due at 56000.
                nextTable += kPagesPerTable * kCharactersPerPage;
            }
            if (wrappedObjects_ && text_->length() >= nextPicture) {
                // The picture needs paragraph attributes for its run. prose then calls
                // beginParagraph again, but as no paragraph end was written in between, the
                // picture and the prose form one paragraph.
                beginParagraph(Script::latin);
                picture(statistics.wrappedPictures++);
                nextPicture += kPagesPerWrappedPicture * kCharactersPerPage;
                prose(Script::latin);
                ++paragraph_;
                // The pass ends here because the prose has already filled this paragraph's turn. A
                // table has no such step, so an ordinary paragraph follows it in the same pass.
                continue;
            }
            // Paragraph 0 qualifies, so a document of at least one page opens with a heading. This
            // test must come before the one for sections: 40 is a multiple of 10 as well.
            if (paragraph_ % kParagraphsPerHeading == 0) {
                // Not for paragraph 0, which has no earlier section to end. The break must be in
                // place before heading() so that the heading already carries the new chapter's
                // attributes.
                if (sections_ && paragraph_ > 0) startChapter(paragraph_ / kParagraphsPerHeading, statistics);
                heading();
                ++statistics.headings;
            } else if (references_ && paragraph_ % kParagraphsPerSection == 0) {
                // Reached at 10, 20 and 30 within a chapter, as 0 went to the chapter heading
                // above.
                sectionHeading();
                ++statistics.headings;
            } else {
                // The script is Latin for 0 to 49, Arabic for 50 to 79 and Hebrew for 80 to 99:
                // 50, 30 and 20 percent.
                const int kind = random_.between(0, 99);
                const int form = random_.between(0, 99);
                const Script script = kind < 50 ? Script::latin : kind < 80 ? Script::arabic : Script::hebrew;
                // Five in a hundred are list items, three are tabbed lines and the other 92 are
                // prose.
                if (form < 5) {
                    listItem(script);
                    ++statistics.listParagraphs;
                } else if (form < 8) {
                    tabbedLine(script);
                } else {
                    prose(script);
                    if (references_ && script == Script::latin && paragraph_ >= nextReference_) {
                        // Must run before the column break below. It rewrites the paragraph end as
                        // part of its closing text, which would wipe out a break already put
                        // there.
                        reference(characters);
                        // After a reference in paragraph 9 the next can come in paragraph 16 at
                        // the earliest, and later if that one isn't English prose.
                        nextReference_ = paragraph_ + kParagraphsPerReference;
                    }
                    // The draw is made in columned sections alone, since the tests before it stop
                    // the expression first.
                    if (sections_ && columns_ > 1 && random_.chance(kColumnBreakPercent)) {
                        endWith(TQColumnBreakCharacter);
                        ++statistics.columnBreaks;
                    }
                }
            }
            ++paragraph_;
        }
        // An empty document: one empty body paragraph in the English style.
        if (text_->length() == 0) {
            // Zero pages skip the loop altogether. This paragraph gives the model text one
            // character to carry the paragraph, section and page attributes.
            beginParagraph(Script::latin);
            endParagraph(Script::latin);
        }
        // The last paragraph ends the text.
        if (text_->length() > 0) {
            // One character takes the place of another, so the length doesn't change and there is
            // no empty paragraph after the last one.
            const Range last = MakeRange(text_->length() - 1, 1);
            text_->replaceCharactersInRangeWithString(last, QString(QChar(TQEndOfTextCharacter)));
        }
        statistics.paragraphs = paragraph_;
        statistics.characters = text_->length();
        // The writer's own string is returned, not a copy; makeCorpusDocument goes on to insert
        // the index marks into it.
        return text_;
    }

private:
    const std::vector<QString>& wordsOf(Script script) const {
        return script == Script::latin ? words_.english : script == Script::arabic ? words_.arabic : words_.hebrew;
    }
    const Ref<TQCharacterStyle>& styleOf(Script script) const {
        return script == Script::latin ? styles_.english : script == Script::arabic ? styles_.arabic : styles_.hebrew;
    }

    // A new chapter ends the section before it (the last paragraph's end becomes the break): every
    // fourth a page range of the other page style, some starting on an odd page, some numbering
    // from 2; the others a section of 1 to 3 columns starting on the same, next, even or odd page.
    void startChapter(std::uint64_t chapter, TQCorpusStatistics& statistics) {
        // Both are cleared first because beginParagraph writes them to every paragraph of the
        // chapter; left over from a page range, they would mark the following sections too.
        rangeStartOn_ = 0;
        restartNumbering_ = false;
        // The chapter counts from 0, so the first range begins at chapter 4, the fifth heading.
        if (chapter % kChaptersPerPageRange == 0) {
            endWith(TQPageStyleBreakCharacter);
            ++statistics.pageStyleBreaks;
            // Chapter 4 is range 1: second page style, odd-page start, no restart. Chapter 8 is
            // range 2: first page style, no odd-page start, numbering restarted. Chapter 20 is
            // range 5, with both the odd-page start and the restart.
            const std::uint64_t range = chapter / kChaptersPerPageRange;
            page_ = styles_.ranges[range % 2];
            rangeStartOn_ = range % 2 == 1 ? 1 : 0;
            restartNumbering_ = range % 3 == 2;
            sectionStartOn_ = 1;
        } else {
            endWith(TQSectionBreakCharacter);
            ++statistics.sectionBreaks;
            // Same page 45 percent, next page 35, even page 10 and odd page 10.
            const int kind = random_.between(0, 99);
            sectionStartOn_ = kind < 45 ? 0 : kind < 80 ? 1 : kind < 90 ? 2 : 3;
        }
        // One column 40 percent, two columns 40, three columns 20. Page ranges take this draw as
        // well, so they too can have several columns.
        const int width = random_.between(0, 99);
        columns_ = width < 40 ? 1 : width < 80 ? 2 : 3;
        // columns_ and section_ must change together: the column break in write tests the count,
        // while the paragraphs carry the style.
        section_ = styles_.columned[std::size_t(columns_ - 1)];
    }
    // The last paragraph's end becomes the break.
    void endWith(char16_t breakCharacter) {
        // Relies on the last character being a paragraph end. It is replaced rather than followed
        // by the break, so no empty paragraph appears and the length is unchanged.
        if (text_->length() == 0) return;
        text_->replaceCharactersInRangeWithString(MakeRange(text_->length() - 1, 1), QString(QChar(breakCharacter)));
    }

    // The paragraph's attributes, with its character style.
    Ref<Dictionary> run(const Ref<TQCharacterStyle>& character) const {
        // A fresh copy for each run lets the caller add a key for a single character, as picture
        // and table do, without marking the rest of the paragraph.
        auto d = makeRef<Dictionary>(*paragraphAttributes_);
        d->setObjectForKey(character, kCharacterStyleKey);
        return d;
    }
    // Writes no text; it only replaces the attributes that the following runs copy, so it must
    // come before any append. A null style means the body style, and list level 0 means no list.
    void beginParagraph(Script script, int listLevel = 0, const Ref<TQParagraphStyle>& style = {}) {
        auto d = Dictionary::make();
        d->setObjectForKey(style ? style : styles_.body, xml_paragraph_style);
        // Arabic and Hebrew paragraphs run right to left, Latin ones left to right, whatever words
        // of other scripts they contain.
        d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(script != Script::latin)),
                           xml_direction);
        d->setObjectForKey(sections_ ? section_ : styles_.section, kSectionStyleKey);
        d->setObjectForKey(ObjectRef(TQColumnOrder::leftToRight()), kColumnOrderKey);
        d->setObjectForKey(sections_ ? page_ : styles_.page, kPageStyleKey);
        // These go on each paragraph of the chapter, not just the first, and hold the values
        // startChapter last set.
        if (sections_) {
            d->setObjectForKey(ObjectRef(TQSectionStartOn::sectionStartOnWithValue(sectionStartOn_)),
                               kSectionStartOnKey);
            // Zero stands for no special start and is expressed by leaving the key out.
            if (rangeStartOn_ != 0)
                d->setObjectForKey(ObjectRef(TQPageRangeStartOn::pageRangeStartOnWidthValue(rangeStartOn_)),
                                   kPageRangeStartOn);
            // The two keys go together: the first asks for the restart, the second gives the
            // number to restart from.
            if (restartNumbering_) {
                d->setObjectForKey(ObjectRef(TQBool::yes()), kPageNumberingRestartOn);
                d->setObjectForKey(boxInt(2), kPageNumberingRestartOrigin);
            }
        }
        if (listLevel > 0) {
            d->setObjectForKey(styles_.list, kListStyleKey);
            d->setObjectForKey(ObjectRef(TQListLevel::listLevelWithValue(listLevel)), kListLevel);
        }
        paragraphAttributes_ = d;
    }
    // Needs an earlier beginParagraph, because run copies the attributes that it set.
    void append(const QString& part, const Ref<TQCharacterStyle>& character) {
        text_->appendAttributedString(AttributedString(part, run(character)));
    }
    // The paragraph end is a character of the paragraph and takes the script's character style
    // along with the paragraph's attributes.
    void endParagraph(Script script) { append(QStringLiteral("\r"), styleOf(script)); }

    // A picture at the paragraph's start that the text wraps around: types 1 to 4 in turn.
    void picture(std::uint64_t index) {
        // Made once in the process and shared by all pictures, so a long document holds the pixels
        // a single time. The 40 by 30 image is shown at 120 by 90, which keeps its proportions.
        static const Ref<const TQImageData> data = [] {
            TQPixelImage image(40, 30);
            image.fill(0xff5a82c8);
            image.setAlphaChannel(false);
            return TQImageData::withImage(image, QStringLiteral("corpus.png"));
        }();
        const Ref<TQInlineImage> image = TQInlineImage::scalingInlineImage(data, MakeSize(120, 90), 0);
        // Index 0 gives type 1, index 3 type 4, and index 4 type 1 again.
        image->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(std::int32_t(index % 4) + 1));
        image->setWrapAroundExtraSpace(6);
        image->setAdjustLineToFit(false);
        // The object hangs on a single placeholder character. Since run returns a copy, the prose
        // that follows doesn't inherit the picture.
        auto d = run(styles_.english);
        d->setObjectForKey(image, kInlineElementObjectKey);
        text_->appendAttributedString(AttributedString(QString(QChar(TQGraphicObjectCharacter)), d));
    }
    // A paragraph of one table of 2 by 2 cells of a few words.
    void table(std::uint64_t index) {
        // Has to precede the cells, whose texts copy these paragraph attributes too.
        beginParagraph(Script::latin);
        std::vector<Ref<const TQTableCell>> cells;
        for (std::int64_t y = 0; y < 2; ++y)
            for (std::int64_t x = 0; x < 2; ++x) {
                // Each cell holds a text of its own with its own end character. The main text
                // grows by just two characters for a table, the table character and the paragraph
                // end, so cell words don't count towards the document's length.
                auto contents = AttributedString::make();
                contents->appendAttributedString(AttributedString(
                    sentence(Script::latin, 2, 5) + QChar(TQEndOfTextCharacter), run(styles_.english)));
                cells.push_back(TQTableCell::cellWithGridRect(TQGridRectMake(x, y, 1, 1), *contents));
            }
        const TQTableGrid grid({150, 150}, {20, 20}, 0, false);
        const auto t = makeRef<TQTable>(std::move(cells), grid, 0, 0, std::uint64_t(0xC0FFEE00) + index);
        auto d = run(styles_.english);
        d->setObjectForKey(t, kInlineTableKey);
        text_->appendAttributedString(AttributedString(QString(QChar(TQTableCharacter)), d));
        endParagraph(Script::latin);
        // Counted here because write goes on to another paragraph in the same pass and its own
        // increment covers that one alone.
        ++paragraph_;
    }

    QString word(Script script) {
        // A copy, since the soft hyphen is inserted into it and the shared list must stay as it
        // is. A nine-letter word gets the hyphen at 9 / 2 = 4, after its fourth letter.
        QString w = random_.pick(wordsOf(script));
        // Now and then a long English word carries a soft hyphen in its middle.
        if (script == Script::latin && w.size() >= 9 && random_.chance(5)) w.insert(w.size() / 2, QChar(0x00AD));
        return w;
    }
    // least must be at least 1 and no more than most. The first letter is raised for Latin alone,
    // as Arabic and Hebrew have no capitals.
    QString sentence(Script script, int least = 6, int most = 18) {
        const int count = random_.between(least, most);
        QString s;
        for (int i = 0; i < count; ++i) {
            QString w = word(script);
            if (i == 0 && script == Script::latin) w[0] = w[0].toUpper();
            if (i > 0) s += u' ';
            s += w;
        }
        return s + u'.';
    }
    // Plain words joined by spaces, with no capital and no full stop. The heading methods raise
    // the first character themselves, so they must ask for at least one word.
    QString words(Script script, int count) {
        QString s;
        for (int i = 0; i < count; ++i) s += (i ? QStringLiteral(" ") : QString()) + word(script);
        return s;
    }

    void heading() {
        beginParagraph(Script::latin, 0, sections_ ? styles_.headingParagraph : Ref<TQParagraphStyle>());
        // Without references the number is ordinary text: paragraph 80 gives 80 / 40 + 1, "Chapter
        // 3: ".
        QString title = QStringLiteral("Chapter %1: ").arg(paragraph_ / kParagraphsPerHeading + 1);
        QString rest = words(Script::latin, 4);
        rest[0] = rest[0].toUpper();
        if (references_) {
            // With references the number belongs to the autotitle and is left out of the title
            // text. Setting the section number back to 0 makes the next section heading x.1.
            ++chapter_;
            sectionNumber_ = 0;
            autotitle(0, QString::number(chapter_), QStringLiteral("Chapter ") + rest);
        } else {
            append(title + rest, styles_.heading);
        }
        endParagraph(Script::latin);
    }
    // With references: a level-1 heading numbered "<chapter>.<section>".
    void sectionHeading() {
        beginParagraph(Script::latin, 0, sections_ ? styles_.headingParagraph : Ref<TQParagraphStyle>());
        QString rest = words(Script::latin, 3);
        rest[0] = rest[0].toUpper();
        // Raised before use, so the first section of a chapter is 1. The chapter heading has
        // already set chapter_ by then.
        ++sectionNumber_;
        autotitle(1, QStringLiteral("%1.%2").arg(chapter_).arg(sectionNumber_), QStringLiteral("Section ") + rest);
        endParagraph(Script::latin);
    }
    // An autotitle of the level whose run is as long as "<number> <title>"; its target ID is
    // derived from the seed and its index.
    void autotitle(std::int64_t level, const QString& number, const QString& title) {
        // reference() builds its target from the same pattern, so the two must be changed together
        // or references would point at no heading.
        const QString id = QStringLiteral("corpus-%1-h%2").arg(seed_).arg(headingIDs_);
        ++headingIDs_;
        // The length leaves out the end character. Number "2.1" and title "Section Old map key"
        // give 3 + 1 + 19 = 23.
        const auto a = TQAutotitle::autotitleWithFlowSpec(
            {level, 0}, AttributedString(title + QChar(TQEndOfTextCharacter), run(styles_.heading)), id, 0,
            QStringLiteral("%1-u").arg(id), std::uint64_t(number.size() + 1 + title.size()));
        text_->appendAttributedString(*a->modelString(*run(styles_.heading)));
    }
    // A reference after the paragraph's last sentence: every other one to an earlier heading
    // ("section 2.1 on page 7"), the others to the previous or the next heading ("above",
    // "below"); the next only while enough text is left for it to be written.
    void reference(std::uint64_t characters) {
        // With no heading there is nothing to point at, and between(0, -1) below would divide by
        // zero.
        if (headingIDs_ == 0) return;
        const bool absolute = referencesMade_ % 2 == 0;
        // More than 10 * 2800 = 28000 characters must remain, a generous allowance for the ten
        // paragraphs up to the next section heading. The chance is drawn just for references that
        // aren't absolute.
        const bool below = !absolute && random_.chance(50) &&
                           text_->length() + kParagraphsPerSection * std::uint64_t(kCharactersPerPage) < characters;
        // headingIDs_ is both the number of headings made and the index the next one will get.
        // With 5 made, an absolute reference picks from 0 to 4, "above" takes 4 and "below" takes
        // 5, which is not written yet.
        const std::uint64_t target = absolute ? std::uint64_t(random_.between(0, int(headingIDs_ - 1)))
                                     : below  ? headingIDs_
                                              : headingIDs_ - 1;
        const QString id = QStringLiteral("xr-corpus-%1-%2").arg(seed_).arg(referencesMade_);
        ++referencesMade_;
        // The last argument is the length of the run in the model text: 5 fits both "above" and
        // "below", while 22 is one fixed figure for absolute references, whatever the target's
        // numbers.
        const auto r = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
            QStringLiteral("corpus-%1-h%2").arg(seed_).arg(target), absolute ? absoluteFormat_ : relativeFormat_, id,
            absolute ? 22 : 5);
        // The paragraph end is kept last.
        const Range end = MakeRange(text_->length() - 1, 1);
        // Read before the replacement, so the inserted text continues in the style of the
        // paragraph's end.
        const Ref<const Dictionary> attributes = text_->attributesAtIndex(end.location);
        auto reference = AttributedString::make();
        reference->appendAttributedString(AttributedString(QStringLiteral(" (see "), attributes));
        reference->appendAttributedString(*r->modelString(*attributes));
        reference->appendAttributedString(AttributedString(QStringLiteral(")\r"), attributes));
        // The old paragraph end is exchanged for " (see ", the reference and ")" with a new
        // paragraph end, so the last character is again one that endWith can replace.
        text_->replaceCharactersInRangeWithAttributedString(end, *reference);
        ++statistics_->references;
    }
    static Ref<const TQReferenceFormatElement> element(TQReferenceFormatElementType type,
                                                       std::vector<std::pair<QString, const char*>> texts) {
        Ref<Dictionary> contents = Dictionary::make();
        for (const auto& [key, text] : texts) contents->setObjectForKey(String::with(QString::fromUtf8(text)), key);
        return makeRef<TQReferenceFormatElement>(type, contents, nullptr);
    }
    // Writes two to six sentences with a space between them. Notes are offered after ordinary
    // sentences, not after the mixed ones built below.
    void prose(Script script) {
        Ref<TQParagraphStyle> style;
        if (sections_) {
            // Ten percent keep their end lines, three percent are kept whole, and the rest pass a
            // null style on to beginParagraph, which means the body style.
            const int keep = random_.between(0, 99);
            style = keep < 10 ? styles_.keepEnds : keep < 13 ? styles_.keepWhole : Ref<TQParagraphStyle>();
        }
        beginParagraph(script, 0, style);
        const int sentences = random_.between(2, 6);
        for (int i = 0; i < sentences; ++i) {
            if (i > 0) append(QStringLiteral(" "), styleOf(script));
            // Can happen once in a paragraph at most: with five sentences it is the third, index
            // 2. With at least two sentences the index is never 0, so the mixed sentence doesn't
            // open the paragraph.
            if (script != Script::latin && i == sentences / 2 && random_.chance(30)) {
                // Two Latin words and a number inside a right-to-left paragraph.
                append(words(script, random_.between(2, 5)) + u' ', styleOf(script));
                append(words(Script::latin, 2) + QStringLiteral(" %1").arg(random_.between(1, 9999)), styles_.english);
                append(u' ' + sentence(script, 3, 10), styleOf(script));
                // Skips maybeNote. A note that is due isn't lost, because its threshold stays
                // passed and the next ordinary sentence takes it.
                continue;
            }
            append(sentence(script), styleOf(script));
            if (notes_) maybeNote(script);
        }
        if (script == Script::latin && random_.chance(30)) {
            // Three Arabic words and an English sentence at the end.
            append(QStringLiteral(" "), styles_.english);
            append(words(Script::arabic, 3), styles_.arabic);
            append(u' ' + sentence(Script::latin), styles_.english);
        }
        endParagraph(script);
    }
    // A note reference after the sentence when its turn has come: an endnote every five pages, else
    // a footnote of one of the two streams (a bottom note in the bottom-note chapter).
    void maybeNote(Script script) {
        const std::uint64_t at = text_->length();
        TQNoteStream* stream = nullptr;
        // Tested first: at 14000 characters an endnote and a footnote fall due together. The
        // endnote is placed, and the footnote follows after a later sentence because nextNote_
        // hasn't moved.
        if (at >= nextEndnote_) {
            nextEndnote_ += kCharactersPerEndnote;
            // Endnotes alternate between streams 3 and 4, starting with 3.
            stream = styles_.streams[3 + (statistics_->endnotes++ % 2)].get();
        } else if (at >= nextNote_) {
            nextNote_ += kCharactersPerNote;
            // True for paragraphs 80 to 119, the third chapter.
            if (paragraph_ / kParagraphsPerHeading == kBottomNoteChapter) {
                stream = styles_.streams[2].get();
                ++statistics_->bottomNotes;
            } else {
                // Sixty percent go to the stream numbered per page, the others to the one numbered
                // through the document.
                stream = styles_.streams[random_.chance(60) ? 0 : 1].get();
                ++statistics_->footnotes;
            }
        }
        if (!stream) return;
        auto noteText = AttributedString::make();
        // The note's text is English and left to right even when its reference stands in an Arabic
        // or Hebrew paragraph, so it doesn't use the paragraph's attributes.
        const auto noteRun = [&](const QString& part) {
            auto d = Dictionary::make();
            d->setObjectForKey(styles_.noteCharacters, kCharacterStyleKey);
            d->setObjectForKey(styles_.body, xml_paragraph_style);
            d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
            noteText->appendAttributedString(AttributedString(part, d));
        };
        noteRun(sentence(Script::latin, 6, 20));
        // A quarter of the notes get a second paragraph; the leading paragraph end closes the
        // first one.
        if (random_.chance(25)) noteRun(u'\r' + sentence(Script::latin, 10, 30));
        noteRun(QString(QChar(TQEndOfTextCharacter)));
        const Ref<TQNote> note = TQNote::noteWithTextStream(*noteText, Ref<TQNoteStream>(stream));
        // The reference character, unlike the note's text, takes the attributes of the sentence it
        // follows.
        text_->appendAttributedString(*note->modelString(*run(styleOf(script))));
    }
    void listItem(Script script) {
        // Levels 1 to 3. Level 0 would leave out the list keys and make a plain paragraph.
        beginParagraph(script, random_.between(1, 3));
        append(sentence(script, 4, 12), styleOf(script));
        endParagraph(script);
    }
    void tabbedLine(Script script) {
        beginParagraph(script);
        append(words(script, 2) + u'\t' + words(script, 1) + u'\t' + QString::number(random_.between(1, 999)),
               styleOf(script));
        endParagraph(script);
    }

    const Styles& styles_;
    const Words& words_;
    Generator random_;
    std::uint64_t seed_;
    Ref<AttributedString> text_;
    // Set by beginParagraph and null before its first call. It is replaced as a whole, not edited,
    // after being set.
    Ref<Dictionary> paragraphAttributes_;
    // The number of the paragraph being written, from 0. Headings, chapters, the bottom-note
    // chapter and the distance between references are all derived from it.
    std::uint64_t paragraph_ = 0;
    bool wrappedObjects_;
    bool sections_;
    bool notes_;
    bool references_;
    // With references: the chapter and section being written, the headings and references made.
    std::int64_t chapter_ = 0;
    std::int64_t sectionNumber_ = 0;
    std::uint64_t headingIDs_ = 0;
    std::uint64_t referencesMade_ = 0;
    // The lowest paragraph number that may hold the next reference.
    std::uint64_t nextReference_ = kParagraphsPerReference;
    Ref<const TQReferenceFormat> absoluteFormat_, relativeFormat_;
    TQCorpusStatistics* statistics_ = nullptr;
    // This and nextEndnote_ are positions in the text, measured in characters, not counts of
    // notes.
    std::uint64_t nextNote_ = kCharactersPerNote;
    std::uint64_t nextEndnote_ = kCharactersPerEndnote;
    // The section and page range being written (with sections).
    Ref<TQSectionStyle> section_;
    Ref<TQPageStyle> page_;
    int columns_ = 1;
    std::int32_t sectionStartOn_ = 0;
    std::int32_t rangeStartOn_ = 0;
    bool restartNumbering_ = false;
};

// Levels 0 and 1 show "<n> <title>" and "<n>.<m> <title>", the second numbered again with each of
// the first; references show the numbers.
void numberHeadings(TQAutotitleSetup& setup) {
    // Covers the two levels that Writer::autotitle uses, in flow 0, which is also the flow it
    // names.
    for (std::int64_t level = 0; level < 2; ++level) {
        TQAutotitleFormatElements shown, numbers;
        if (level > 0) {
            // For level 1 the pieces are the chapter's number, a point and the section's own
            // number, as in "2.1".
            numbers.push_back(TQAutotitleFormatElement::previousLevelNumberWithLevel(level - 1));
            numbers.push_back(TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral(".")));
        }
        numbers.push_back(TQAutotitleFormatElement::currentLevelNumberElement());
        // Copied before the space and title are added, so the format for references keeps the
        // numbers alone.
        shown = numbers;
        shown.push_back(TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral(" ")));
        shown.push_back(TQAutotitleFormatElement::titleElement());
        const Ref<TQAutotitleFlow> flow = setup.autotitleFlowForSpec({level, 0});
        flow->setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements(std::move(shown), nullptr));
        flow->setXRefFormat(TQAutotitleFormat::autotitleFormatWithElements(std::move(numbers), nullptr));
    }
}

// Every level shows its numbers, joined by points, and its title ("2.1 Title"), in the paragraph
// attributes its flow had; references show the numbers.
void numberEveryHeading(TQAutotitleSetup& setup) {
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level) {
        TQAutotitleFormatElements numbers;
        // One number and one point for each level above: level 2 gets two such pairs and then its
        // own number, as in "1.2.3".
        for (std::int64_t above = 0; above < level; ++above) {
            numbers.push_back(TQAutotitleFormatElement::previousLevelNumberWithLevel(above));
            numbers.push_back(TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral(".")));
        }
        numbers.push_back(TQAutotitleFormatElement::currentLevelNumberElement());
        TQAutotitleFormatElements shown = numbers;
        shown.push_back(TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral(" ")));
        shown.push_back(TQAutotitleFormatElement::titleElement());
        const Ref<TQAutotitleFlow> flow = setup.autotitleFlowForSpec({level, 0});
        // Fetched before the regular format is replaced, and held by reference so that both new
        // formats can use it.
        const Ref<const Dictionary> paragraph = flow->regularFormat()->paragraphAttributes();
        flow->setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements(std::move(shown), paragraph.get()));
        flow->setXRefFormat(TQAutotitleFormat::autotitleFormatWithElements(std::move(numbers), paragraph.get()));
    }
}

}  // namespace

namespace {

// One record of the generated indexes: its name, its parent (an index of the list when negative:
// -1 the first index, -2 the second) and what it carries.
struct CorpusRecord {
    // parent, aliasOf and seeRecord hold positions in kCorpusRecords. They must name an earlier
    // row, since the records are made in table order and looked up among those already made.
    const char16_t* name;
    int parent;
    // Null leaves the sort string unset on the record.
    const char16_t* sortString = nullptr;
    // Here and in seeRecord, -1 means none; position 0 is a valid target.
    int aliasOf = -1;
    int seeRecord = -1;
    // Carries its own end character, unlike name, to which corpusModelText adds one.
    const char16_t* seeText = nullptr;
    const char16_t* manual = nullptr;
    bool excluded = false;
    // When false, the record gets no marks in the text.
    bool marked = true;
};

// Rows are referred to by position, counted from 0: 19 is "New York", the parent of "Brooklyn",
// and 22 is the record that "Cairo" points to. A row inserted in the middle shifts these numbers,
// so a new one belongs at the end.
const CorpusRecord kCorpusRecords[] = {
    {u"apple", -1},
    {u"green", 0},
    {u"red", 0},
    {u"Art", -1, nullptr, -1, -1, u"Painting\u0003"},
    {u"Chapter 2", -1},
    {u"Chapter 10", -1},
    {u"Smith, John", -1},
    {u"7 Samurai", -1},
    {u"#tag", -1, u"/#tag"},
    {u"\u00c9mile", -1},
    {u"\u05e9\u05dc\u05d5\u05dd", -1},
    {u"\u05e2\u05d5\u05dc\u05dd", 10},
    {u"\u0643\u062a\u0627\u0628", -1},
    {u"\u0628\u0627\u0628", 12},
    {u"Pomme", -1, nullptr, 0, -1, nullptr, nullptr, false, true},
    {u"Fruit", -1, nullptr, -1, 0, nullptr, nullptr, false, false},
    {u"Appendix", -1, nullptr, -1, -1, nullptr, u"xii", false, false},
    {u"Hidden", -1, nullptr, -1, -1, nullptr, nullptr, true},
    {u"Newark", -2, nullptr, -1, -1, nullptr, u"iv"},
    {u"New York", -2},
    {u"Brooklyn", 19},
    {u"\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd", -2},
    {u"\u0627\u0644\u0642\u0627\u0647\u0631\u0629", -2},
    {u"Cairo", -2, nullptr, -1, 22},
};

// The attributes are copied for each text, so the records' names don't share one dictionary that
// can be changed.
Ref<const AttributedString> corpusModelText(const QString& text, const Ref<const Dictionary>& attributes) {
    return AttributedString::make(text + QChar(TQEndOfTextCharacter),
                                  Ref<Dictionary>(makeRef<Dictionary>(*attributes)));
}

// The two indexes in the soup, their records under keys of the seed; the marks at the start of
// every seventh paragraph that begins with a letter, from the end of the text back.
TQIndexList addCorpusIndexes(TQSoup& soup, const Styles& styles, std::uint64_t seed, AttributedString& text,
                             TQCorpusStatistics& statistics) {
    // An index style already in the set is used again; otherwise one is made and added to the set,
    // which has to hold it because both indexes display with it.
    Ref<TQIndexStyle> style;
    if (!styles.set->indexStyles().empty()) style = refCast<TQIndexStyle>(styles.set->indexStyles().front());
    if (!style) {
        style = makeRef<TQIndexStyle>(QStringLiteral("Index"), *styles.set);
        styles.set->addStyle(style);
    }
    auto english = Dictionary::make();
    english->setObjectForKey(styles.english, kCharacterStyleKey);
    english->setObjectForKey(styles.body, xml_paragraph_style);
    const Ref<const Dictionary> characters = english;
    auto display = Dictionary::make();
    display->setObjectForKey(style, kTQIndexStyleDisplayAttributeKey);
    TQIndexList indexes;
    // The order matches the negative parents in the table: -1 is "Index", -2 is "Places".
    for (const char* name : {"Index", "Places"}) {
        const QString key = QStringLiteral("corpus-%1-index-%2").arg(seed).arg(indexes.size());
        // The storage object goes into the soup first, and the index is then made from the soup's
        // ID and the same key.
        soup.setSoupValueForKey(makeRef<TQSoupStorageObject>(key, &TQIndex::modelClass(), nullptr), key);
        const auto index = makeRef<TQIndex>(soup.soupID(), key);
        index->setName(corpusModelText(QString::fromLatin1(name), characters));
        index->setDisplayAttributes(display.get());
        indexes.push_back(index);
    }
    std::vector<Ref<const TQIndexRecord>> records;
    for (const CorpusRecord& r : kCorpusRecords) {
        // The number of records made so far equals the row's position, so keys and table rows
        // correspond.
        const QString key = QStringLiteral("corpus-%1-record-%2").arg(seed).arg(records.size());
        soup.setSoupValueForKey(makeRef<TQSoupStorageObject>(key, &TQIndexRecord::modelClass(), nullptr), key);
        const auto record = makeRef<TQIndexRecord>(soup.soupID(), key);
        record->setName(corpusModelText(QString::fromUtf16(r.name), characters));
        if (r.sortString) record->setSortString(QString::fromUtf16(r.sortString));
        // The target has already been made, because aliasOf names an earlier row.
        if (r.aliasOf >= 0) record->setAliasTarget(records[std::size_t(r.aliasOf)].get());
        TQIndexRecordCrossReferenceList references;
        if (r.seeRecord >= 0)
            references.push_back(
                TQIndexRecordCrossReference::directReferenceWithRecordID(records[std::size_t(r.seeRecord)]->soupKey()));
        if (r.seeText)
            references.push_back(TQIndexRecordCrossReference::genericReferenceWithText(AttributedString::make(
                QString::fromUtf16(r.seeText), Ref<Dictionary>(makeRef<Dictionary>(*characters)))));
        if (!references.empty()) record->setReferences(references);
        if (r.manual) record->setManualLocators({makeRef<TQIndexManualLocator>(nullptr, QString::fromUtf16(r.manual))});
        if (r.excluded) record->setExcludeFromIndex(true);
        // -1 becomes 0 and -2 becomes 1. Any other record is added under its parent record rather
        // than directly to an index.
        if (r.parent < 0)
            indexes[std::size_t(-r.parent - 1)]->addRecord(*record);
        else
            records[std::size_t(r.parent)]->addRecord(*record);
        records.push_back(record);
    }
    statistics.indexRecords = records.size();

    // Two rows, "Fruit" and "Appendix", are left out, which leaves 22 records to share the marks.
    std::vector<const TQIndexRecord*> marked;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (kCorpusRecords[i].marked) marked.push_back(records[i].get());
    std::vector<std::uint64_t> starts;
    std::uint64_t paragraph = 0;
    for (std::uint64_t at = 0; at < text.length(); ++at) {
        // Only the start of the text and the character after a paragraph end count as starts. A
        // paragraph that follows a section, column or page-style break is passed over.
        if (at == 0 || text.unitAtIndex(at - 1) == u'\r') {
            // The counter moves only when the first character is a letter, so the starts taken are
            // the 4th, 11th, 18th and so on of those paragraphs. Ones that open with a placeholder
            // character don't count.
            if (QChar::isLetter(text.unitAtIndex(at)) && paragraph++ % 7 == 3) starts.push_back(at);
        }
    }
    std::vector<std::pair<std::uint64_t, Ref<const TQIndexMark>>> marks;
    // Records, scopes and types are chosen by remainders of n, not by the generator, so the marks
    // take no random draws. After 22 marks the records start over.
    for (std::size_t n = 0; n < starts.size(); ++n) {
        const TQIndexRecord& record = *marked[n % marked.size()];
        const auto scope = std::int32_t(n % 5);
        // A size goes with scope 1 alone: n = 1 gives 2, n = 6 gives 1 and n = 11 gives 3.
        const std::uint64_t size = scope == 1 ? 1 + n % 3 : 0;
        const auto type = TQIndexMarkType::indexMarkTypeWithValue(n % 11 == 5 ? 1 : 0);
        marks.emplace_back(starts[n],
                           makeRef<TQIndexMark>(record.soupKey(), QStringLiteral("corpus-%1-mark-%2").arg(seed).arg(n),
                                                type, TQIndexMarkScope::indexMarkScopeWithValue(scope), size,
                                                std::nullopt, std::nullopt));
    }
    // An insertion moves everything after it. Going from the last mark to the first keeps the
    // remaining positions valid: with marks at 100 and 900, inserting at 900 leaves 100 where it
    // was.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        text.insertAttributedStringAtIndex(*it->second->modelString(*text.attributesAtIndex(it->first)), it->first);
    statistics.indexMarks = marks.size();
    // Counted again because the marks have lengthened the text since the writer measured it.
    statistics.characters = text.length();
    return indexes;
}

}  // namespace

// Makes the words, styles and text first, then the optional indexes, and wraps them all in a text
// model. Null is returned when a word list can't be used, with the reason in error.
Ref<Dictionary> makeCorpusDocument(const TQCorpusOptions& options, TQCorpusStatistics* statistics, Error* error) {
    const std::shared_ptr<const Words> found = wordsOfFolder(options.wordListFolder, error);
    if (!found) return nullptr;
    // found keeps the lists alive for as long as the writer refers to them.
    const Words& words = *found;

    const Styles styles = makeStyles(options.seed, options.sections, options.notes, options.noteStreams);
    TQCorpusStatistics counted;
    Writer writer(styles, words, options.seed, options.wrappedObjects, options.sections, options.notes,
                  options.references);
    // Callers other than the command may pass any number: a negative count becomes 0 and a larger
    // one is cut to 50000 pages.
    const Ref<AttributedString> text =
        writer.write(std::uint64_t(std::clamp(options.pages, 0, kMostPages)) * kCharactersPerPage, counted);
    if (statistics) *statistics = counted;

    // The story record under a key of the seed.
    const QString storyKey = QStringLiteral("corpus-%1-story").arg(options.seed);
    const Dictionary storyData{{TQStoryPointsExpandStoryPointsInline, ObjectRef(TQBool::yes())}};
    const auto soup =
        makeRef<TQSoup>(TQSoupStorageList{makeRef<TQSoupStorageObject>(storyKey, &TQStory::modelClass(), &storyData)});
    const auto story = makeRef<TQStory>(soup->soupID(), storyKey);
    // Stays empty without the index option; the text model is given the empty list.
    TQIndexList indexes;
    if (options.index) {
        // Has to come before the text model is built from the text, because the marks are inserted
        // into it here.
        indexes = addCorpusIndexes(*soup, styles, options.seed, *text, counted);
        // The copy made earlier lacks the index counts and the new length, so it is replaced.
        if (statistics) *statistics = counted;
    }

    auto dictionary = Dictionary::make();
    Ref<TQNoteStreamContainer> streams;
    if (options.notes || options.noteStreams)
        streams = makeRef<TQNoteStreamContainer>(styles.streams, TQFloat::floatWithNumber(50), nullptr, nullptr,
                                                 nullptr, nullptr);
    const auto autotitles = makeRef<TQAutotitleSetup>(styles.set.get());
    if (options.references) numberHeadings(*autotitles);
    // Comes after numberHeadings, so when both options are given its formats replace those for
    // levels 0 and 1.
    if (options.numberedHeadings) numberEveryHeading(*autotitles);
    dictionary->setObjectForKey(
        makeRef<TQTextModel>(*text, streams, autotitles, styles.set, nullptr, soup, indexes, story, 0),
        kDocumentDictTextModelKey);
    dictionary->setObjectForKey(TQKavritDocumentSetup::defaultDocumentSetup(), kDocumentDictDocumentSetupKey);
    // 595 by 842 points is A4.
    dictionary->setObjectForKey(TQPrintInfo::defaultPrintInfo()->printInfoBySettingPaperSize(MakeSize(595, 842)),
                                kDocumentDictPrintInfoKey);
    return dictionary;
}

// Returns the exit status: 0 for success, help and version, 1 when the document can't be made or
// written, 2 for wrong usage. Its messages are appended to out and err, not printed.
int runKavritCorpus(const QStringList& arguments, QString& out, QString& err) {
    QStringList positional;
    TQCorpusOptions options;
    bool folder = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--seed") {
            bool ok = false;
            // The increment consumes the number, so it isn't taken for a positional argument. ok
            // stays false both when no argument follows and when it doesn't parse.
            if (i + 1 < arguments.size()) options.seed = arguments[++i].toULongLong(&ok);
            if (!ok) {
                err +=
                    QStringLiteral("kavrit-corpus: --seed needs a number\n") + QString::fromLatin1(kKavritCorpusUsage);
                return 2;
            }
        } else if (a == u"--numbered-headings") {
            options.numberedHeadings = true;
        } else if (a == u"--wrapped-objects") {
            options.wrappedObjects = true;
        } else if (a == u"--sections") {
            options.sections = true;
        } else if (a == u"--notes") {
            options.notes = true;
        } else if (a == u"--note-streams") {
            options.noteStreams = true;
        } else if (a == u"--references") {
            options.references = true;
        } else if (a == u"--index") {
            options.index = true;
        } else if (a == u"--folder") {
            folder = true;
        } else if (a == u"--help" || a == u"-h") {
            // Answered as soon as it is met, so later arguments aren't looked at, while an earlier
            // wrong one has already ended the run.
            out += QString::fromLatin1(kKavritCorpusUsage);
            return 0;
        } else if (a == u"--version") {
            out += QStringLiteral("kavrit-corpus %1\n").arg(QLatin1String(KAVRIT_VERSION));
            return 0;
        } else if (a.startsWith(u"--")) {
            // Only a double dash marks an unknown option. Something like "-5" counts as positional
            // and is refused below by the range test.
            err +=
                QStringLiteral("kavrit-corpus: unknown option %1\n").arg(a) + QString::fromLatin1(kKavritCorpusUsage);
            return 2;
        } else {
            positional << a;
        }
    }
    // Remains false unless there are exactly two positional arguments and the first is a number,
    // so one test below covers a wrong count, bad text and a page count out of range.
    bool ok = false;
    if (positional.size() == 2) options.pages = positional[0].toInt(&ok);
    if (!ok || options.pages < 0 || options.pages > kMostPages) {
        err += QString::fromLatin1(kKavritCorpusUsage);
        return 2;
    }
    Error error;
    TQCorpusStatistics statistics;
    // The range was checked above, so the clamp inside doesn't change the page count asked for
    // here.
    const Ref<Dictionary> document = makeCorpusDocument(options, &statistics, &error);
    if (!document) {
        err += error.text() + u'\n';
        return 1;
    }
    if (!writeKavritDocument(*document, positional[1], {.folder = folder}, &error)) {
        err += QStringLiteral("%1: %2\n").arg(positional[1], error.text());
        return 1;
    }
    out += QStringLiteral("%1: %2 paragraphs, %3 characters, %4 headings, %5 list paragraphs\n")
               .arg(positional[1])
               .arg(statistics.paragraphs)
               .arg(statistics.characters)
               .arg(statistics.headings)
               .arg(statistics.listParagraphs);
    // The counts below are printed only for options that were given, so the plain command answers
    // with a single line.
    if (options.sections)
        out += QStringLiteral("%1 section breaks, %2 page-style breaks, %3 column breaks\n")
                   .arg(statistics.sectionBreaks)
                   .arg(statistics.pageStyleBreaks)
                   .arg(statistics.columnBreaks);
    if (options.notes)
        out += QStringLiteral("%1 footnotes, %2 bottom notes, %3 endnotes\n")
                   .arg(statistics.footnotes)
                   .arg(statistics.bottomNotes)
                   .arg(statistics.endnotes);
    if (options.references) out += QStringLiteral("%1 references\n").arg(statistics.references);
    if (options.index)
        out += QStringLiteral("%1 index records, %2 index marks\n")
                   .arg(statistics.indexRecords)
                   .arg(statistics.indexMarks);
    return 0;
}

}  // namespace kavrit
