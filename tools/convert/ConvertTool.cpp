/*
 * Runs the kavrit-convert command: the arguments become jobs, and each job either prints a
 * document as text lines (--dump) or converts it. Failures travel as thrown values with a reason
 * and an exit status; runKavritConvert catches them around the parsing, where one ends the run,
 * and around each job, so that later jobs still run. A conversion opens its input, then writes a
 * package directly or exports another format; an import bound for RTF, text or OPML first passes
 * through a temporary package. The delegate methods near the end answer questions about fonts,
 * languages and defaults without asking a user.
 */
#include "tools/convert/ConvertTool.h"

#include "startup/front/ProgramTexts.h"

#include "tools/convert/ConvertExports.h"
#include "tools/convert/ConvertPackage.h"
#include "tools/convert/ConvertToPDF.h"
#include "tools/convert/ConvertToRTF.h"

#include "interchange/open/TQDocumentOpening.h"

#include "interchange/rtf/TQRTFFontManager.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQDocumentWalk.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQBibliographySetup.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQGraphicObject.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQIndex.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQStory.h"
#include "model/content/TQStoryElement.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextBox.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/OutputOverDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace kavrit {

namespace {

using Failure = TQConvertFailure;

// What --dump prints: the text and the change authors of the document.
struct Imported {
    Ref<const AttributedString> text;
    std::vector<Ref<const TQChangeAuthor>> authors;
    TQIndexList indexes;
    // Stays empty when the document has no note stream container. The story and the bibliography
    // setup below may be null, and are tested before their lines are printed.
    TQNoteStreamList streams;
    Ref<const TQStory> story;
    Ref<const TQBibliographySetup> bibliographySetup;
};

// RTF language codes (Windows locale identifiers) of the languages the tool knows.
struct LanguageRow {
    std::int32_t code;
    const char* identifier;
    const char* name;
    std::uint32_t openTypeTag;
};

// Packs four letters with the first in the top byte: "ENG " gives 0x454E4720. The parameter takes
// an array of exactly five chars, the letters and the closing zero, so a literal of another length
// does not compile. Going through uint8_t keeps a negative char from spreading its sign into the
// higher bytes.
constexpr std::uint32_t tag(const char (&t)[5]) {
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}

// Both lookups take the first row that matches, so the order of the rows decides between
// duplicates. The identifier es_ES stands under 3082 and 1034: both codes are read as Spanish, but
// Spanish is written as 3082, the earlier row. Swapping the two would change the RTF written.
constexpr LanguageRow kLanguages[] = {
    {1033, "en_US", "English (United States)", tag("ENG ")},
    {2057, "en_GB", "English (United Kingdom)", tag("ENG ")},
    {1025, "ar", "Arabic", tag("ARA ")},
    {1037, "he", "Hebrew", tag("IWR ")},
    {1036, "fr_FR", "French", tag("FRA ")},
    {1031, "de_DE", "German", tag("DEU ")},
    {3082, "es_ES", "Spanish", tag("ESP ")},
    {1034, "es_ES", "Spanish", tag("ESP ")},
    {1040, "it_IT", "Italian", tag("ITA ")},
    {1043, "nl_NL", "Dutch", tag("NLD ")},
    {1046, "pt_BR", "Portuguese (Brazil)", tag("PTG ")},
    {2070, "pt_PT", "Portuguese", tag("PTG ")},
    {1049, "ru_RU", "Russian", tag("RUS ")},
    {1058, "uk_UA", "Ukrainian", tag("UKR ")},
    {1045, "pl_PL", "Polish", tag("PLK ")},
    {1029, "cs_CZ", "Czech", tag("CSY ")},
    {1038, "hu_HU", "Hungarian", tag("HUN ")},
    {1048, "ro_RO", "Romanian", tag("ROM ")},
    {1032, "el_GR", "Greek", tag("ELL ")},
    {1055, "tr_TR", "Turkish", tag("TRK ")},
    {1053, "sv_SE", "Swedish", tag("SVE ")},
    {1030, "da_DK", "Danish", tag("DAN ")},
    {1044, "nb_NO", "Norwegian", tag("NOR ")},
    {1035, "fi_FI", "Finnish", tag("FIN ")},
    {1065, "fa_IR", "Persian", tag("FAR ")},
    {1054, "th_TH", "Thai", tag("THA ")},
    {1081, "hi_IN", "Hindi", tag("HIN ")},
    {1041, "ja_JP", "Japanese", tag("JAN ")},
    {2052, "zh_CN", "Chinese (Simplified)", tag("ZHS ")},
    {1028, "zh_TW", "Chinese (Traditional)", tag("ZHT ")},
    {1042, "ko_KR", "Korean", tag("KOR ")},
};

// Makes a text fit between double quotes on one line of the dump. Control characters, the quote,
// the backslash and private use characters become a backslash, a u and four hex digits, so a
// carriage return shows as 000d in that form. Because the backslash is escaped too, a backslash in
// the result comes only from this escaping.
QString shownText(QStringView text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'\\' || u == u'"' || (u >= 0xE000 && u <= 0xF8FF))
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString number(double value) { return QString::number(value, 'g', 6); }

// Components run from 0 to 1 and are scaled by 255 and rounded: 0.5 gives 127.5, rounded to 128,
// shown as 80 in hex. Alpha is not shown, so two colors that differ only in opacity print alike. A
// value that is no color prints as none.
QString colorText(const Object* value) {
    const auto* color = objectCast<const TQColorValue>(value);
    if (!color) return QStringLiteral("none");
    const TQRGBAColor c = color->rgba();
    const auto byte = [](double v) { return QStringLiteral("%1").arg(qRound(v * 255), 2, 16, QLatin1Char('0')); };
    return u'#' + byte(c.Red) + byte(c.Green) + byte(c.Blue);
}

// Casts to the TQEnum base, so one helper serves underline types, tab types and leaders alike. A
// null pointer or an object of another kind gives a dash, which keeps a missing value apart from
// the value 0.
QString enumValue(const Object* value) {
    const auto* e = dynamic_cast<const TQEnum*>(value);
    return e ? QString::number(e->value()) : QStringLiteral("-");
}

// The stamp counts seconds from a moment 978307200 seconds after the Unix epoch, so that offset is
// added before Qt formats the time in UTC. The cast drops the fraction toward zero: a stamp of
// 59.9 shows second 59.
QString timeText(double timeStamp) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(timeStamp) + 978307200, Qt::UTC).toString(Qt::ISODate);
}

// Gives an empty string unless the value is an insertion or deletion record, so runLine can append
// the result without a test. A record without an author shows an empty name. The three texts go
// into one arg call, which replaces the markers in a single pass, so a %3 inside an author's name
// is left as it is.
QString revisionText(const char* kind, const Object* value) {
    const auto* record = objectCast<const TQCharacterInsertionDeletion>(value);
    if (!record) return {};
    return QStringLiteral(" %1=\"%2\"@%3")
        .arg(QLatin1String(kind), record->author() ? shownText(record->author()->name()) : QString(),
             timeText(record->timeStamp()));
}

// Describes a paragraph from the attributes dump passes in, those of its first character.
// Alignment and direction are printed for every paragraph, alignment as a dash when it is not
// known; margins, line spacing, list and tabs appear only when there is a value for them.
QString paragraphLine(const Dictionary& a) {
    QString line = QStringLiteral("paragraph");
    if (const auto* m = objectCast<const TQParagraphMargins>(resolveParagraphAttribute(a, xml_margins).get()))
        line +=
            QStringLiteral(" start=%1 end=%2 indent=%3").arg(number(m->start()), number(m->end()), number(m->indent()));
    // The position in this table is the alignment's enum value, so the order of the names must
    // follow the values. The range is checked before the table is indexed: a value of 4 or -1
    // prints as a dash rather than reading past the table.
    static const char* const alignments[] = {"start", "center", "end", "justify"};
    const ObjectRef alignment = resolveParagraphAttribute(a, xml_alignment);
    const auto* al = objectCast<const TQParagraphAlignment>(alignment.get());
    line += QStringLiteral(" align=%1")
                .arg(al && al->value() >= 0 && al->value() < 4 ? QLatin1String(alignments[al->value()])
                                                               : QLatin1String("-"));
    const auto* direction = objectCast<const TQParagraphDirection>(resolveParagraphAttribute(a, xml_direction).get());
    line += QStringLiteral(" direction=%1").arg(direction && direction->value() == 1 ? u"rtl" : u"ltr");
    if (const auto* s = objectCast<const TQLineSpacing>(resolveParagraphAttribute(a, xml_line_spacing).get()))
        line += QStringLiteral(" spacing=%1:%2").arg(s->method() == 1 ? u"fixed" : u"auto", number(s->number()));
    // A missing value and a zero value print alike, namely not at all.
    for (const auto& [key, name] : {std::pair{xml_space_above, "above"}, std::pair{xml_space_below, "below"}})
        if (const auto* f = objectCast<const TQFloat>(resolveParagraphAttribute(a, key).get()))
            if (f->number() != 0) line += QStringLiteral(" %1=%2").arg(QLatin1String(name), number(f->number()));
    // Level and list style are read straight from the given dictionary, not through
    // resolveParagraphAttribute, and both must be there for a list to show. When the style has no
    // attributes for the level, symbol type and format are shown as -1, as in "Name":2:-1:-1.
    if (const auto* level = a.valueForKey<TQListLevel>(kListLevel))
        if (const auto* list = a.valueForKey<TQListStyle>(kListStyleKey)) {
            const Ref<const TQListLevelAttributes> attributes = list->listLevelAttributesForLevel(level->value());
            line += QStringLiteral(" list=\"%1\":%2:%3:%4")
                        .arg(shownText(list->name()))
                        .arg(level->value())
                        .arg(attributes ? attributes->symbolType() : -1)
                        .arg(attributes ? attributes->symbolFormat() : -1);
        }
    // A paragraph with an empty tab group prints tabs=none, while one without a group has no tabs
    // field, so the dump keeps the two cases apart.
    if (const auto* tabs = objectCast<const TQTabGroup>(resolveParagraphAttribute(a, xml_tab_stops).get())) {
        QStringList shown;
        for (const auto& t : tabs->array())
            // Default tabs (regular, no leader, at the default spacing) are not listed one by one.
            shown << QStringLiteral("%1:%2:%3")
                         .arg(enumValue(t->type()), number(t->position()), enumValue(t->leaderType()));
        line += QStringLiteral(" tabs=%1").arg(shown.isEmpty() ? QStringLiteral("none") : shown.join(u','));
    }
    return line;
}

// Boldness is read from the name of the face, brought to its generic form first, and not from a
// flag. The search is for a part of the name and minds letter case, so Bold Italic counts as bold.
// A missing font or face is treated as an empty face name.
bool isBoldRun(const Dictionary& a) {
    const Ref<const TQCharacterFont> font = resolveMainFont(a);
    const QString face = font && font->face() ? *font->face() : QString();
    return TQCharacterFont::faceNameToGenericFaceName(face).contains(u"Bold");
}

// Describes one stretch of text whose attributes do not change. Font, size, underline, color,
// language and direction are printed for every run, with a placeholder or empty quotes where no
// value is found; the background, the revisions and the inline objects show only on runs that have
// them. Formatting goes through the resolve functions, whereas revisions, inline objects and the
// marker are read raw from the run's own dictionary.
QString runLine(const QString& text, const Dictionary& a) {
    QString line = QStringLiteral("  run \"%1\"").arg(shownText(text));
    const Ref<const TQCharacterFont> font = resolveMainFont(a);
    const QString face = font && font->face() ? *font->face() : QString();
    line += QStringLiteral(" font=\"%1\" face=\"%2\"").arg(font && font->family() ? *font->family() : QString(), face);
    const auto* size = objectCast<const Number>(resolveCharacterAttribute(a, kCharacterMainSizeKey).get());
    line += QStringLiteral(" size=%1").arg(size ? number(size->doubleValue()) : QStringLiteral("-"));
    const QString generic = TQCharacterFont::faceNameToGenericFaceName(face);
    line += QStringLiteral(" bold=%1 italic=%2").arg(isBoldRun(a) ? 1 : 0).arg(generic.contains(u"Italic") ? 1 : 0);
    line += QStringLiteral(" underline=%1/%2")
                .arg(enumValue(resolveCharacterAttribute(a, kCharacterLineTypeKey).get()),
                     enumValue(resolveCharacterAttribute(a, kCharacterLineStrokeTypeKey).get()));
    line += QStringLiteral(" color=%1").arg(colorText(resolveCharacterAttribute(a, kCharacterColorKey).get()));
    const auto* background =
        objectCast<const TQFillType>(resolveCharacterAttribute(a, kCharacterBackgroundTypeKey).get());
    // Fill type 0 counts as no background, so a background color that stands in the attributes
    // without a fill is not shown.
    if (background && background->value() != 0)
        line += QStringLiteral(" background=%1")
                    .arg(colorText(resolveCharacterAttribute(a, kCharacterBackgroundColorKey).get()));
    const Ref<const TQTextLanguage> language = resolveTextLanguage(a);
    line += QStringLiteral(" language=%1").arg(language ? language->identifier() : QStringLiteral("-"));
    const auto* direction = objectCast<const TQParagraphDirection>(resolveParagraphAttribute(a, xml_direction).get());
    line += QStringLiteral(" direction=%1").arg(direction && direction->value() == 1 ? u"rtl" : u"ltr");
    line += revisionText("inserted", a.rawObjectForKey(kCharacterInsertionKey));
    line += revisionText("deleted", a.rawObjectForKey(kCharacterDeletionKey));
    // The frame size is printed for every graphic object; the text follows only when the object is
    // a text box that holds a text.
    if (const auto* object = objectCast<const TQGraphicObject>(a.rawObjectForKey(kInlineElementObjectKey))) {
        line +=
            QStringLiteral(" object=%1x%2").arg(number(object->frameSize().width), number(object->frameSize().height));
        if (const auto* box = objectCast<const TQTextBox>(object); box && box->text())
            line += QStringLiteral(" text=\"%1\"").arg(shownText(box->text()->string()));
    }
    if (const auto* note = objectCast<const TQNote>(a.rawObjectForKey(kInlineNoteKey)); note && note->text())
        line += QStringLiteral(" note=\"%1\"").arg(shownText(note->text()->string()));
    // A link without display text still prints its fields, as shown="" and shown-runs=[], so a
    // link can be told from a run without one. The runs listed are those of the display text
    // itself and have their own attributes, apart from those of the character that carries the
    // link.
    if (const auto* link = objectCast<const TQHyperlink>(a.rawObjectForKey(kHyperlinkKey))) {
        line += QStringLiteral(" link=\"%1\" shown=\"%2\"")
                    .arg(shownText(link->urlString()),
                         shownText(link->displayText() ? link->displayText()->string() : QString()));
        // The display text's runs, each with its boldness.
        QStringList runs;
        if (const Ref<const AttributedString>& shown = link->displayText())
            shown->enumerateAttributesInRange(
                {0, shown->length()}, [&](const AttributedString::Attributes& run, Range range, bool&) {
                    runs << QStringLiteral("\"%1\" bold=%2")
                                .arg(shownText(shown->string().mid(qsizetype(range.location), qsizetype(range.length))))
                                .arg(isBoldRun(*run) ? 1 : 0);
                });
        line += QStringLiteral(" shown-runs=[%1]").arg(runs.join(u'|'));
    }
    if (const auto* table = objectCast<const TQTable>(a.rawObjectForKey(kInlineTableKey))) {
        // One row group: each cell's text (its end-of-text character left out) in grid order.
        QStringList cells;
        for (const Ref<const TQTableCell>& cell : table->cells()) {
            QString text = cell->contents()->string();
            if (text.endsWith(QChar(TQEndOfTextCharacter))) text.chop(1);
            cells << shownText(text);
        }
        line += QStringLiteral(" cells=\"%1\"").arg(cells.join(u'|'));
    }
    // Only a citation that has a temporary citation text gets a field; one without it leaves the
    // run's line as it was.
    if (const auto* citation = objectCast<const TQExternalCitation>(a.rawObjectForKey(kInlineExternalCitationKey));
        citation && citation->tempCitation())
        line += QStringLiteral(" citation=\"%1\"").arg(shownText(citation->tempCitation()->string()));
    if (const auto* bookmark = objectCast<const TQBookmark>(a.rawObjectForKey(kInlineBookmarkKey))) {
        line += QStringLiteral(" bookmark=\"%1\"").arg(shownText(bookmark->xRefTargetID()));
        if (bookmark->tags() && !bookmark->tags()->isEmpty())
            line +=
                QStringLiteral(" tags=\"%1\"").arg(shownText(bookmark->tags()->allTagsString().value_or(QString())));
    }
    if (const auto* point = objectCast<const TQStoryPoint>(a.rawObjectForKey(kInlineStoryPointKey))) {
        line += QStringLiteral(" story-point=\"%1\"").arg(shownText(point->name()));
        if (point->storyCharacters() && !point->storyCharacters()->empty())
            line += QStringLiteral(" characters=%1").arg(point->storyCharacters()->size());
    }
    // The first part is the record ID, the same string that indexLines compares with a record's
    // soupKey. A mark in a run can thus be paired with its record line by that text.
    if (const auto* mark = objectCast<const TQIndexMark>(a.rawObjectForKey(kInlineIndexMarkKey)))
        line += QStringLiteral(" index-mark=%1:%2:%3:%4")
                    .arg(mark->recordID())
                    .arg(mark->type()->value())
                    .arg(mark->scope()->value())
                    .arg(mark->scopeSize());
    // Marker value 0 is treated like no marker and prints nothing.
    if (const auto* marker = objectCast<const TQMarkerType>(a.rawObjectForKey(kMarkerKey));
        marker && marker->value() != 0)
        line += QStringLiteral(" marker=%1").arg(marker->value());
    return line;
}

// One line an index ("index", its name and record count), then one a record of its tree, depth
// first ("record", its key, level, name, the count of its marks anywhere in the text and its
// marker, when it has one).
QString indexLines(const Imported& imported) {
    QString out;
    if (imported.indexes.empty()) return out;
    // Marks are counted by record ID in one walk over the whole text before the trees are visited,
    // so each record line below needs only a lookup. The counts are shared by all indexes; a
    // record whose key never turns up in the text shows marks=0.
    std::map<QString, std::uint64_t> marks;
    const auto whole = TQDocumentTextRange::plainRange({0, imported.text->length()});
    processInlinesInRange(imported.text, *whole, [&](const TQWalkedInline& found) {
        if (found.type != TQInlineLocationType::IndexMark) return;
        if (const auto* mark = objectCast<const TQIndexMark>(found.object.get())) ++marks[mark->recordID()];
    });
    for (const Ref<const TQIndex>& index : imported.indexes) {
        // The record lines are gathered apart from the output, because the index line that goes
        // before them states a count known only after the walk.
        QString records;
        std::uint64_t count = 0;
        index->walkStructureWithIndent(-1, [&](std::int64_t level, const TQIndexRecordContainer& container, bool*) {
            const auto* record = objectCast<const TQIndexRecord>(&container);
            // A container that is not a record is passed over: it is neither counted nor printed.
            if (!record) return;
            ++count;
            const auto found = marks.find(record->soupKey());
            records += QStringLiteral("  record %1 level=%2 \"%3\" marks=%4\n")
                           .arg(record->soupKey())
                           .arg(level)
                           .arg(shownText(record->plainName()))
                           .arg(found == marks.end() ? 0 : found->second);
            // The record line already ends in a newline, so the marker is inserted one place
            // before the end and the line reads, say, marks=2 marker=1.
            if (const TQMarkerType* marker = record->marker(); marker && marker->value() > 0)
                records.insert(records.size() - 1, QStringLiteral(" marker=%1").arg(marker->value()));
        });
        const Ref<const AttributedString> name = index->name();
        QString plain = name ? name->string() : QString();
        // One closing U+0003 is cut off, as shownText would otherwise print it as an escape inside
        // the name.
        if (plain.endsWith(QChar(0x0003))) plain.chop(1);
        out += QStringLiteral("index \"%1\" records=%2\n").arg(shownText(plain)).arg(count) + records;
    }
    return out;
}

// One line a floating text box: its page range's start, its frame size and its text.
QString floatingTextBoxLines(const AttributedString& text) {
    QString out;
    // Moves from run to run of the floating elements attribute alone. The longest effective range
    // is asked for, so a change of font or language in the middle of a page range does not make
    // its boxes appear twice.
    for (std::uint64_t offset = 0; offset < text.length();) {
        Range run;
        const auto* container = objectCast<const TQFloatingElementsContainer>(
            text.attributeAtIndexLongestEffectiveRangeInRange(kFloatingElementsKey, offset, &run,
                                                              Range{0, text.length()})
                .get());
        if (container)
            for (const Ref<const TQFloatingElement>& element : container->allTextBoxes()) {
                const auto* box = objectCast<const TQTextBox>(element->graphicObject().get());
                // Elements whose graphic is not a text box, and boxes without a text, get no line.
                if (!box || !box->text()) continue;
                out += QStringLiteral("floating page-range=%1 object=%2x%3 text=\"%4\"\n")
                           .arg(run.location)
                           .arg(number(box->frameSize().width), number(box->frameSize().height),
                                shownText(box->text()->string()));
            }
        // Moves on by at least one character, so the loop ends even if a run were reported as
        // ending at or before the offset.
        offset = std::max(run.end(), offset + 1);
    }
    return out;
}

// One line a bibliography or citation mapping that names a character style, then whether the
// citations' mapping is on.
QString bibliographySetupLines(const TQBibliographySetup* setup) {
    QString out;
    if (!setup) return out;
    // The number printed is the mapping's place in the array, and mappings without a character
    // style are skipped but still counted: with styles at 0 and 2 only, the lines read =0 and =2.
    // A null array simply gives no lines, and a style without a variation shows variation 0.
    const auto lines = [&out](const char* kind, const Array* mappings) {
        for (std::size_t row = 0; mappings && row < mappings->count(); ++row) {
            const auto* mapping = objectCast<const Dictionary>(mappings->objectAtIndex(row).get());
            const auto* style = mapping ? mapping->valueForKey<TQCharacterStyle>(kCharacterStyleKey) : nullptr;
            if (!style) continue;
            const auto* variation = mapping->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
            out += QStringLiteral("%1=%2 style=\"%3\" variation=%4\n")
                       .arg(QLatin1String(kind))
                       .arg(row)
                       .arg(shownText(style->name()))
                       .arg(variation ? variation->value() : 0);
        }
    };
    lines("bibliography-mapping", setup->bibliographyCharacterStyleMappings().get());
    lines("citation-mapping", setup->citationStyleMappings().get());
    if (setup->citationStyleMappingActive()) out += QStringLiteral("citation-style-mapping=on\n");
    return out;
}

// Joins the parts in a fixed order: authors, indexes, paragraphs each followed by its runs,
// floating text boxes, note streams, story and bibliography. An empty text gives no paragraph
// line, while the other parts are still printed.
QString dump(const Imported& imported) {
    QString out;
    for (const auto& author : imported.authors)
        out += QStringLiteral("author %1 \"%2\" color=%3\n")
                   .arg(author->authorID())
                   .arg(shownText(author->name()))
                   .arg(author->color() ? author->color()->value() : 0);
    out += indexLines(imported);
    const AttributedString& text = *imported.text;
    const QString& string = text.string();
    std::uint64_t start = 0;
    while (start < text.length()) {
        // A paragraph ends at a carriage return or at the end of the text. For the letters ab, a
        // return and c, the ranges are 0 to 3 and 3 to 4. A return as the last character starts no
        // further empty paragraph, because start then equals the length.
        std::uint64_t end = start;
        while (end < text.length() && string.at(static_cast<qsizetype>(end)) != u'\r') ++end;
        if (end < text.length()) ++end;  // the paragraph break belongs to its paragraph
        out += paragraphLine(*text.attributesAtIndex(start)) + u'\n';
        for (std::uint64_t offset = start; offset < end;) {
            Range run;
            // The search is kept within the paragraph, so formatting that reaches over a paragraph
            // break is printed once under each paragraph it touches and no run line crosses a
            // break.
            const AttributedString::Attributes a =
                text.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, Range{start, end - start});
            out += runLine(string.mid(static_cast<qsizetype>(run.location), static_cast<qsizetype>(run.length)), *a) +
                   u'\n';
            offset = run.end();
        }
        start = end;
    }
    out += floatingTextBoxLines(text);
    // One line a note stream, in order, with its shortcut letter; one a story character and location.
    for (const Ref<TQNoteStream>& stream : imported.streams)
        out += QStringLiteral("stream \"%1\" shortcut=\"%2\"\n").arg(shownText(stream->name()), stream->shortcut());
    if (imported.story) {
        for (const Ref<const TQStoryCharacter>& character : imported.story->characters())
            out += QStringLiteral("character \"%1\"\n").arg(shownText(character->name()));
        for (const Ref<const TQStoryLocation>& location : imported.story->locations())
            out += QStringLiteral("location \"%1\"\n").arg(shownText(location->name()));
    }
    out += bibliographySetupLines(imported.bibliographySetup.get());
    return out;
}

// Walks from the track-changes dictionary to its authors list, where a missing step gives an empty
// result. The RTF export does the same lookup in its own helper in ConvertToRTF.cpp, so a change
// in where the authors are kept concerns both.
std::vector<Ref<const TQChangeAuthor>> documentChangeAuthors(const Dictionary& dictionary) {
    std::vector<Ref<const TQChangeAuthor>> authors;
    const auto* track = dictionary.valueForKey<Dictionary>(kDocumentDictTrackChangesKey);
    const auto* list = track ? track->valueForKey<Array>(kTrackChangesAuthorsKey) : nullptr;
    if (!list) return authors;
    for (const ObjectRef& item : list->items())
        if (const auto* author = objectCast<const TQChangeAuthor>(item.get())) authors.emplace_back(author);
    return authors;
}

// The input opened as every program opens a file (interchange/open): told by its content, then by
// its extension; imports start from the factory template. A failure names the file and the reason.
TQOpenedDocument openInput(const QString& path, const TQDocumentOpenOptions& options = {}) {
    TQOpenedDocument document;
    Error error;
    // The opener reports trouble by its return value. Throwing here hands it to the catch around
    // the job in runKavritConvert, so dumpDocument and convert need no check of their own after
    // opening.
    if (!openKavritDocument(path, options, &document, &error)) throw Failure{error.text()};
    return document;
}

// Gathers the pieces into one Imported value and prints them. The text reference is made from the
// address of the model's own text, and the opened document stays in scope until dump has returned.
QString dumpDocument(const QString& path) {
    const TQOpenedDocument document = openInput(path);
    Imported imported;
    imported.text = Ref<const AttributedString>(&document.textModel->text());
    imported.authors = documentChangeAuthors(*document.dictionary);
    imported.indexes = document.textModel->documentIndexes();
    if (const Ref<TQNoteStreamContainer>& container = document.textModel->noteStreamContainer())
        imported.streams = container->streams();
    imported.story = document.textModel->story();
    imported.bibliographySetup = document.textModel->bibliographySetup();
    return dump(imported);
}

// ---- The command line

enum class Format { kavrit, rtf, txt, opml, pdf };

struct FormatRow {
    Format format;
    const char* name;
};

// Read in both directions, by formatNamed from name to format and by extension from format to
// name. A new format needs a row here, a case in exportDocument and a place in kFormatList.
constexpr FormatRow kFormats[] = {
    {Format::kavrit, "kavrit"}, {Format::rtf, "rtf"}, {Format::txt, "txt"},
    {Format::opml, "opml"},     {Format::pdf, "pdf"},
};

// Wording for the error messages only; nothing derives it from kFormats, so the two are kept in
// step by hand.
const char* const kFormatList = ".kavrit, .rtf, .txt, .opml and .pdf";

// Takes a name in any letter case, with or without one leading dot: .RTF and rtf mean the same.
// The name text is a second name for txt. An unknown name gives no value, and the caller words the
// error.
std::optional<Format> formatNamed(QString name) {
    if (name.startsWith(u'.')) name.remove(0, 1);
    if (name.compare(QStringLiteral("text"), Qt::CaseInsensitive) == 0) return Format::txt;
    for (const FormatRow& row : kFormats)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) return row.format;
    return std::nullopt;
}

// The name comes from the table, not from what the user typed, so --to text gives outputs that end
// in .txt.
QString extension(Format format) {
    for (const FormatRow& row : kFormats)
        if (row.format == format) return u'.' + QLatin1String(row.name);
    return {};
}

struct Job {
    QString in;
    QString out;
    Format format = Format::kavrit;
};

// What parseCommandLine settles. With help or version set there are no jobs; with dump set there
// is exactly one, without an output path; otherwise there is at least one, and all jobs have the
// same format.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool dump = false;
    bool folder = false;
    TQConvertTextOptions text;
    std::vector<Job> jobs;
    // With --to: the folder the outputs go to, made when missing.
    QString outdir;
};

// Status 2 belongs to a wrong command line. It is thrown only while parsing, so a run that ends
// with it has started no job and written nothing.
Failure usageError(const QString& reason) { return Failure{reason, 2}; }

// The loop takes paths and options in any order; what may be combined is checked only after it,
// when everything is known. Options that suit a single output format are therefore just noted in
// textOnly, opmlOnly and documentOutput, and refused at the end if the format differs. An option
// with a value that is given twice keeps the later value. The first mistake found is thrown.
CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine line;
    QStringList paths;
    std::optional<Format> to;
    QString outdir;
    QStringList textOnly, opmlOnly, documentOutput;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        // A lone dash is a path, and so is everything after --, which is how a file whose name
        // begins with a dash can be given.
        if (optionsEnded || !option.startsWith(u'-') || option == u"-") {
            paths << option;
            continue;
        }
        QString value;
        bool hasValue = false;
        // Splits at the first equals sign: --to=rtf becomes --to with the value rtf, and further
        // equals signs stay in the value. Options with a single dash are not split.
        if (const qsizetype equals = option.indexOf(u'='); option.startsWith(u"--") && equals > 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
            hasValue = true;
        }
        // Without an attached value the next argument is taken and the loop index moves past it,
        // so it is not read again as a path. That argument is taken even if it begins with a dash.
        // An attached empty value counts as given: --outdir= sets an empty folder, which the
        // checks below treat like none.
        const auto takeValue = [&]() -> QString {
            if (hasValue) return value;
            if (i + 1 >= arguments.size()) throw usageError(QStringLiteral("%1 needs a value").arg(option));
            return arguments[++i];
        };
        if (option == u"--") {
            optionsEnded = true;
        } else if (option == u"--help" || option == u"-h") {
            line.help = true;
        } else if (option == u"--version") {
            line.version = true;
        } else if (option == u"--dump") {
            line.dump = true;
        } else if (option == u"--folder") {
            line.folder = true;
            documentOutput << option;
        } else if (option == u"--to" || option == u"--convert-to") {
            const QString name = takeValue();
            to = formatNamed(name);
            if (!to) throw usageError(QStringLiteral("cannot write %1: the formats are %2").arg(name, kFormatList));
        } else if (option == u"--outdir") {
            outdir = takeValue();
        } else if (option == u"--encoding") {
            const QString name = takeValue();
            const std::optional<std::int32_t> encoding = TQConvertEncodingForName(name);
            if (!encoding) throw usageError(QStringLiteral("unknown encoding %1").arg(name));
            line.text.encoding = *encoding;
            textOnly << option;
        } else if (option == u"--line-ending") {
            // Brought to upper case first, so lf and LF are the same.
            const QString name = takeValue().toUpper();
            if (name == u"LF")
                line.text.lineEnding = TQConvertLineEnding::lf;
            else if (name == u"CR")
                line.text.lineEnding = TQConvertLineEnding::cr;
            else if (name == u"CRLF")
                line.text.lineEnding = TQConvertLineEnding::crlf;
            else
                throw usageError(QStringLiteral("unknown line ending %1 (LF, CR or CRLF)").arg(name));
            textOnly << option;
        } else if (option == u"--lossy") {
            line.text.lossy = true;
            textOnly << option;
        } else if (option == u"--no-notes") {
            line.text.notes = false;
            textOnly << option;
        } else if (option == u"--no-content") {
            line.text.content = false;
            opmlOnly << option;
        } else if (option == u"--urls") {
            // Put in none of the three lists, so no output format refuses it.
            line.text.urls = true;
        } else {
            throw usageError(QStringLiteral("unknown option %1").arg(arguments[i]));
        }
    }
    // Returns before the checks on paths, so --help alone is no error. An unknown option has
    // already been refused by then, even next to --help.
    if (line.help || line.version) return line;
    if (line.dump) {
        if (paths.size() != 1 || to || !outdir.isEmpty())
            throw usageError(QStringLiteral("--dump reads one document and writes none"));
        // The empty output and the format only fill the job: runKavritConvert sends it to
        // dumpDocument, which reads the input path alone.
        line.jobs.push_back({paths[0], {}, Format::kavrit});
        return line;
    }
    if (!outdir.isEmpty() && !to) throw usageError(QStringLiteral("--outdir needs --to FORMAT"));
    if (to) {
        if (paths.isEmpty()) throw usageError(QStringLiteral("no document to convert"));
        const QDir folder(outdir.isEmpty() ? QStringLiteral(".") : outdir);
        for (const QString& in : paths) {
            // cleanPath drops a closing slash, without which a package folder given as
            // report.kavrit/ would have an empty file name. Only the last extension is cut, so
            // notes.v2.kavrit converted to RTF becomes notes.v2.rtf.
            const QString name = QFileInfo(QDir::cleanPath(in)).completeBaseName() + extension(*to);
            // Without --outdir the bare name is used, so the output lands in the current folder
            // and not beside its input.
            const QString out = outdir.isEmpty() ? name : folder.filePath(name);
            // Two inputs of one name would write one output, the second over the first.
            for (const Job& earlier : line.jobs)
                if (QDir::cleanPath(earlier.out) == QDir::cleanPath(out))
                    throw usageError(QStringLiteral("%1 and %2 would both be written to %3; convert them into "
                                                    "different folders")
                                         .arg(earlier.in, in, out));
            line.jobs.push_back({in, out, *to});
        }
        line.outdir = outdir;
    } else {
        if (paths.size() != 2) throw usageError(QStringLiteral("give the input and the output (IN OUT)"));
        const QString suffix = QFileInfo(QDir::cleanPath(paths[1])).suffix();
        const std::optional<Format> format = suffix.isEmpty() ? std::nullopt : formatNamed(suffix);
        // The name text is accepted after --to, where the file gets the ending .txt, but not as
        // the extension of an output path. An output without an extension is refused as well,
        // since nothing else tells its format.
        if (!format || suffix.compare(QStringLiteral("text"), Qt::CaseInsensitive) == 0)
            throw usageError(QStringLiteral("cannot write %1: the output is told by its extension, one of %2")
                                 .arg(paths[1], kFormatList));
        line.jobs.push_back({paths[0], paths[1], *format});
    }
    // All jobs share one format and there is at least one job here, so the first speaks for all of
    // them.
    const Format format = line.jobs.front().format;
    const auto refuse = [](const QStringList& given, const char* what) {
        if (!given.isEmpty())
            throw usageError(QStringLiteral("%1 applies to %2 output only").arg(given.front(), QLatin1String(what)));
    };
    if (format != Format::txt) refuse(textOnly, ".txt");
    if (format != Format::opml) refuse(opmlOnly, ".opml");
    if (format != Format::kavrit) refuse(documentOutput, ".kavrit");
    return line;
}

// An existing item at the output is replaced only by one of its kind: a file by a file, a folder
// (package) by a folder. Nothing is written over the input nor into its package folder; a package
// may be written again in its own place.
void checkReplaces(const Job& job, bool folderOutput) {
    const QFileInfo out(job.out);
    if (out.isDir() && !folderOutput)
        throw Failure{QStringLiteral("%1: a folder is there; kavrit-convert does not replace a folder with a file%2")
                          .arg(job.out, job.format == Format::kavrit
                                            ? QStringLiteral(" (--folder writes a package folder)")
                                            : QString())};
    if (out.exists() && !out.isDir() && folderOutput)
        throw Failure{
            QStringLiteral("%1: a file is there; kavrit-convert does not replace a file with a package folder")
                .arg(job.out)};
    // The test for existence comes first because canonicalFilePath is empty for a missing item,
    // and two empty paths would compare equal. Canonical paths also see through symbolic links.
    // With the next condition, a.kavrit may be written onto itself as a package, while a.rtf
    // written onto itself as RTF is refused.
    const bool itself = out.exists() && QFileInfo(job.in).canonicalFilePath() == out.canonicalFilePath();
    if (TQOutputWritesOverDocument(job.in, job.out) && !(itself && job.format == Format::kavrit))
        throw Failure{QStringLiteral("%1: the output would replace its input").arg(job.out)};
}

// The lines a PDF drew cut, each named, as the failure of exit status 3.
QString pdfWritten(const QStringList& cut, const Job& job) {
    // No cut line means success with nothing to report, so the empty note is returned and the
    // status stays as it is.
    if (cut.isEmpty()) return {};
    QStringList named;
    for (const QString& where : cut) named << QStringLiteral("%1: %2").arg(job.out, where);
    // runKavritConvert puts the program name before the reason once, so the separator carries it
    // for the second and later lines. Two cut lines thus print as two messages that look alike.
    throw Failure{named.join(QStringLiteral("\nkavrit-convert: ")), 3};
}

// Writes an opened document in the job's format other than a package.
QString exportDocument(TQOpenedDocument document, const Job& job, const CommandLine& line) {
    switch (job.format) {
    case Format::rtf: {
        QString err;
        // The reason arrives with a line end and runKavritConvert adds its own, so it is trimmed
        // to avoid an empty line.
        if (convertDocumentToRTF(document, job.out, err) != 0) throw Failure{err.trimmed()};
        return {};
    }
    case Format::txt: return TQConvertWritePlainText(document, job.out, line.text);
    case Format::opml: TQConvertWriteOPML(document, job.out, line.text); return {};
    case Format::pdf: return pdfWritten(TQConvertWritePDF(std::move(document), job.out), job);
    // A package job does not come this way: convert writes it itself and returns before exporting.
    case Format::kavrit: break;
    }
    return {};
}

// Checks the output before the input is opened, so a refusal costs no reading. After that there
// are three ways: a package is written straight from the dictionary; a PDF, or any export of an
// input that already was a package, goes out from the opened document; the remaining exports of an
// import go through the scratch package.
QString convert(const Job& job, const CommandLine& line) {
    const bool folderOutput = job.format == Format::kavrit && line.folder;
    checkReplaces(job, folderOutput);
    // The fonts a PDF's drawing asks about are listed while the document is read.
    std::jthread fontsAhead;
    // The thread object belongs to the whole function because a jthread joins when it is
    // destroyed: declared inside this if, it would hold up the opening until the fonts were
    // listed. It also means that convert does not return or throw before the thread has ended.
    if (job.format == Format::pdf) fontsAhead = TQConvertListFontsAhead();
    // A DOCX bound for PDF is only laid out and drawn: it is taken as imported.
    TQOpenedDocument document = openInput(job.in, {.docxAsImported = job.format == Format::pdf});
    if (job.format == Format::kavrit) {
        Error error;
        if (!TQConvertWritePackage(std::move(document.dictionary), job.out, {.folder = line.folder}, &error))
            throw Failure{QStringLiteral("%1: %2").arg(job.out, error.text())};
        return {};
    }
    // A PDF is laid out and drawn from the document as the opener built it, as the window lays out
    // an import.
    if (TQIsKavritPackageForm(document.form) || job.format == Format::pdf)
        return exportDocument(std::move(document), job, line);
    // The other exports of an import are written from a private package of its document, read back.
    const QTemporaryDir scratch;
    // QTemporaryDir removes its folder when it is destroyed, on a return and on a throw alike, so
    // the scratch package does not stay behind. The folder is still there while exportDocument
    // runs.
    if (!scratch.isValid()) throw Failure{QStringLiteral("no temporary folder: %1").arg(scratch.errorString())};
    const QString package =
        scratch.filePath(QFileInfo(QDir::cleanPath(job.in)).completeBaseName() + QStringLiteral(".kavrit"));
    Error error;
    // Written from the document the package read back as, which is not read again. Zipped: its
    // main XML is expanded only as the read back parses it, never held whole.
    TQOpenedDocument readBack;
    // The dictionary is all the package writer needs. It is moved out first and the rest of the
    // opened document is then let go, so that the imported model is not held next to the one read
    // back. In the other order the dictionary would be released too.
    Ref<Dictionary> dictionary = std::move(document.dictionary);
    document = {};
    if (!TQConvertWritePackage(std::move(dictionary), package, {.readBackInto = &readBack, .scratch = true}, &error))
        throw Failure{QStringLiteral("%1: the document cannot be converted: %2").arg(job.in, error.text())};
    // From here on only readBack holds a document; the one opened from the input has been emptied
    // above.
    return exportDocument(std::move(readBack), job, line);
}

}  // namespace

// ---- TQConvertGlobalDelegate

TQConvertGlobalDelegate::TQConvertGlobalDelegate() : styleSet_(makeRef<TQStyleSet>(QStringLiteral("Converted"))) {}

// The last argument is not looked at: true is passed on in its place whatever the caller gave.
bool TQConvertGlobalDelegate::resolveRTFFontTable(Object& fontTable, bool checkPostscriptNames, bool) const {
    // A command-line conversion asks nobody: the automatic font choices apply.
    return TQRTFFontManager::resolveFontTableObject(fontTable, checkPostscriptNames, true);
}

Ref<TQTextLanguage> TQConvertGlobalDelegate::defaultLanguage() const { return TQTextLanguage::noneLanguage(); }

Ref<const TQAutotitleSetup> TQConvertGlobalDelegate::getDefaultAutotitleSetup(const TQStyleSet& styleSet) const {
    return makeRef<TQAutotitleSetup>(&styleSet);
}

// For a code of the table, a language already registered under the identifier is preferred, so
// that equal languages share one object. Otherwise a new one is made and offered for registration,
// and if that gives nothing back the new one is used unregistered. The codes 3082 and 1034 lead to
// the same identifier, es_ES.
Ref<TQTextLanguage> TQConvertGlobalDelegate::languageForRTFLanguageCode(std::int32_t code) const {
    for (const LanguageRow& row : kLanguages) {
        if (row.code != code) continue;
        const QString identifier = QString::fromLatin1(row.identifier);
        if (Ref<TQTextLanguage> known = TQTextLanguage::registeredLanguageWithIdentifier(identifier)) return known;
        auto language =
            makeRef<TQTextLanguage>(QString::fromUtf8(row.name), identifier, row.openTypeTag, identifier, std::nullopt);
        if (Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(language)) return registered;
        return language;
    }
    // A code of no language of the table (1024 among them) is no language, as the window reads it,
    // not the language in force before it.
    return TQTextLanguage::noneLanguage();
}

// The first row with the identifier gives the code. A language outside the table is written as
// 1024, which has no row, so languageForRTFLanguageCode reads it back as no language.
std::int32_t TQConvertGlobalDelegate::rtfLanguageCodeForLanguage(const TQTextLanguage& language) const {
    for (const LanguageRow& row : kLanguages)
        if (language.identifier() == QLatin1String(row.identifier)) return row.code;
    return 1024;
}

Ref<const TQColorValue> TQConvertGlobalDelegate::defaultHyperlinkColor() const {
    return TQColorValue::withRGBA(0, 0, 1, 1);
}

// Returns the exit status and writes only to the two strings, which the caller prints. Only
// Failure is caught here; an exception of another type passes on to the caller. Help and version
// end the run with 0 before a file is touched.
int runKavritConvert(const QStringList& arguments, QString& out, QString& err) {
    CommandLine line;
    try {
        line = parseCommandLine(arguments);
    } catch (const Failure& failure) {
        // A wrong command line shows the reason, then the usage text, then the hint at --help, and
        // ends the run with the failure's own status.
        err += QStringLiteral("kavrit-convert: %1\n").arg(failure.reason) + QString::fromLatin1(kKavritConvertUsage) +
               QStringLiteral("Run kavrit-convert --help for the options.\n");
        return failure.status;
    }
    if (line.help) {
        out += QString::fromLatin1(kKavritConvertHelp);
        return 0;
    }
    if (line.version) {
        out += QStringLiteral("kavrit-convert %1\n").arg(QLatin1String(KAVRIT_VERSION));
        return 0;
    }
    // An output folder in an input's package folder is refused before it is made.
    for (const Job& job : line.jobs)
        if (!line.outdir.isEmpty() && !line.dump && TQOutputWritesOverDocument(job.in, line.outdir)) {
            // The loop looks at every job before the folder is made, so one bad input stops the
            // whole run with nothing created and nothing converted.
            err += QStringLiteral("kavrit-convert: %1: the output would replace its input\n").arg(job.out);
            return 1;
        }
    // mkpath makes missing parents as well and also succeeds when the folder is already there, so
    // a second run into the same folder is no error.
    if (!line.outdir.isEmpty() && !QDir().mkpath(line.outdir)) {
        err += QStringLiteral("kavrit-convert: %1: the output folder cannot be made\n").arg(line.outdir);
        return 1;
    }
    int status = 0;
    // A failed job does not stop the ones after it; its message is added and the next input is
    // taken.
    for (const Job& job : line.jobs) {
        try {
            if (line.dump)
                out += dumpDocument(job.in);
            else if (const QString note = convert(job, line); !note.isEmpty())
                err += QStringLiteral("kavrit-convert: %1\n").arg(note);
        } catch (const Failure& failure) {
            // A dump that fails hands out no text, only the message and the status.
            if (line.dump) out.clear();
            err += QStringLiteral("kavrit-convert: %1\n").arg(failure.reason);
            // Keeps the highest status seen, so the 3 of a PDF with cut lines is not lost when a
            // later job succeeds or fails with a lower one.
            status = std::max(status, failure.status);
        }
    }
    return status;
}

}  // namespace kavrit
