/*
 * Turns RTF bytes into a Read, a Read back into RTF bytes, and a text into a string that can be
 * compared line by line. readBack lets the parser fill a document builder and collects the result;
 * writeRTF hands the same parts to an exporter. describeText walks a text's attribute runs and
 * asks describeRun about them, which calls describeText again for the texts inside notes, table
 * cells and text boxes. An attribute that describeRun doesn't print can be lost without the
 * descriptions differing, so a new one has to be added there before a comparison notices it.
 */
#pragma once
// What the RTF writer's tests share: writing a model text as RTF, reading RTF back through the
// reader, and a description of a model text (its runs with their resolved character, paragraph,
// revision and comment attributes and their inline elements, described in turn) that two texts
// are compared by.

#include "interchange/rtf/TQRTFExporter.h"
#include "interchange/rtf/tests/RTFTestSupport.h"

#include "model/strings/TQAttributeResolution.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQGraphicObject.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"

#include <QStringList>

#include <string>

namespace kavrit::rtfwritertest {

// The paper size is in points: 612 by 792 is 8.5 by 11 inches at 72 points an inch.
struct Read {
    Ref<const AttributedString> text;
    std::vector<Ref<const TQChangeAuthor>> authors;
    Ref<TQNoteStreamContainer> noteStreams;
    Size paper{612, 792};
};

inline Read readBack(const QByteArray& rtf) {
    auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    builder->setBlockFontMatchingPanel(true);
    TQRTFParserImp(rtf, *builder, nullptr, nullptr).parseRTF();
    // The builder holds the result once the parser, a temporary, is done, so the styles are built
    // after the parse and before the text is taken.
    builder->buildStyles(nullptr);
    TQNoteStreamList streams;
    for (const Ref<TQNoteStream>& stream : builder->noteStreams()) streams.push_back(stream);
    auto container = makeRef<TQNoteStreamContainer>(std::move(streams), TQFloat::floatWithNumber(60), TQBool::yes(),
                                                    TQBool::no(), nullptr, nullptr);
    // Authors are handed on only if the builder reports change tracking on; otherwise the list is
    // empty, whatever the builder collected.
    return Read{builder->text(),
                builder->trackChangesOn() ? builder->changeAuthors() : std::vector<Ref<const TQChangeAuthor>>{},
                container, Size{builder->pageWidth(), builder->pageHeight()}};
}

inline QByteArray writeRTF(const Read& document, TQRTFExporterOptions options = {},
                           std::vector<TQRTFFloaterMapEntry> floaters = {}) {
    // Only the paper size of the setup follows the document; the rest is the default setup's, so
    // what a round trip is to keep has to travel in Read.
    auto setup = TQKavritDocumentSetup::defaultDocumentSetup();
    setup->setPaperSize(document.paper);
    TQRTFExporter exporter(document.text, nullptr, document.authors, document.noteStreams, setup, std::move(floaters),
                           options);
    return exporter.produceRTF(nullptr, nullptr, nullptr);
}

// Six significant digits hide the noise of values held as floats: 1.15 stored as a float is about
// 1.14999998 and still prints as 1.15.
inline QString number(double value) { return QString::number(value, 'g', 6); }

inline QString colorText(const Object* value) {
    const auto* color = objectCast<const TQColorValue>(value);
    if (!color) return QStringLiteral("none");
    // Parts run from 0 to 1 and are rounded to 0..255, so pure red is 255/0/0. Nothing else of the
    // colour enters the description.
    const TQRGBAColor c = color->rgba();
    return QStringLiteral("%1/%2/%3").arg(qRound(c.Red * 255)).arg(qRound(c.Green * 255)).arg(qRound(c.Blue * 255));
}

inline QString enumText(const ObjectRef& value) {
    const auto* e = dynamic_cast<const TQEnum*>(value.get());
    return e ? QString::number(e->value()) : QStringLiteral("-");
}

// The suffix keeps an absolute 12 (12pt) apart from a relative 12 (12%); a plain number has none,
// and a missing value or one of another class gives a dash.
inline QString numberText(const ObjectRef& value) {
    if (const auto* n = dynamic_cast<const Number*>(value.get())) return number(n->doubleValue());
    if (const auto* f = dynamic_cast<const TQFloat*>(value.get())) return number(f->number());
    if (const auto* a = dynamic_cast<const TQAbsorelativeFloat*>(value.get()))
        return number(a->value()) + (a->isAbsolute() ? QStringLiteral("pt") : QStringLiteral("%"));
    return QStringLiteral("-");
}

// The drawn lines of a cell: top, bottom, leading, trailing and the two diagonals.
inline QString describeBorders(const TQTableCell& cell) {
    QString d;
    const struct {
        const char* side;
        const Ref<const TQCellBorder>& line;
    } sides[] = {{"top", cell.topLine()},
                 {"bottom", cell.bottomLine()},
                 {"leading", cell.leadingLine()},
                 {"trailing", cell.trailingLine()},
                 {"ascending", cell.ascendingDiagonal()},
                 {"descending", cell.descendingDiagonal()}};
    // A missing line and one of type 0 describe alike, as no line. Type and width are compared,
    // the line's colour is not.
    for (const auto& s : sides)
        if (s.line && s.line->type() != 0)
            d += QStringLiteral("%1=%2/%3 ").arg(QLatin1String(s.side)).arg(s.line->type()).arg(s.line->width());
    return d;
}

// Declared ahead because describeRun and describeText call each other.
inline QString describeText(const AttributedString& text);

// The words come in a fixed order, so equal attributes give equal strings, which describeText
// relies on to join runs. Character and paragraph values are resolved first, so it makes no
// difference where the same value comes from.
inline QString describeRun(const Dictionary& a) {
    QStringList d;
    const Ref<const TQCharacterFont> font = resolveMainFont(a);
    d << QStringLiteral("font=%1/%2")
             .arg(font && font->family() ? *font->family() : QString(),
                  font && font->face() ? *font->face() : QString());
    d << QStringLiteral("size=") + numberText(resolveCharacterAttribute(a, kCharacterMainSizeKey));
    d << QStringLiteral("color=") + colorText(resolveCharacterAttribute(a, kCharacterColorKey).get());
    d << QStringLiteral("line=") + enumText(resolveCharacterAttribute(a, kCharacterLineTypeKey)) + u'/' +
             enumText(resolveCharacterAttribute(a, kCharacterLineStrokeTypeKey));
    // The colour counts only with background type 1, so a colour left under another type is no
    // difference.
    const QString background = enumText(resolveCharacterAttribute(a, kCharacterBackgroundTypeKey));
    d << QStringLiteral("background=") + background +
             (background == QStringLiteral("1")
                  ? u'/' + colorText(resolveCharacterAttribute(a, kCharacterBackgroundColorKey).get())
                  : QString());
    d << QStringLiteral("supersub=") + enumText(resolveCharacterAttribute(a, kCharacterSupersubKey));
    d << QStringLiteral("tracking=") + numberText(resolveCharacterAttribute(a, kCharacterTrackingKey));
    d << QStringLiteral("direction=") + enumText(resolveParagraphAttribute(a, xml_direction));
    d << QStringLiteral("align=") + enumText(resolveParagraphAttribute(a, xml_alignment));
    // Margins and line spacing leave their word out when absent, where the values around them
    // print a dash.
    if (const auto* m = objectCast<const TQParagraphMargins>(resolveParagraphAttribute(a, xml_margins).get()))
        d << QStringLiteral("margins=%1/%2/%3").arg(number(m->start()), number(m->end()), number(m->indent()));
    if (const auto* s = objectCast<const TQLineSpacing>(resolveParagraphAttribute(a, xml_line_spacing).get()))
        d << QStringLiteral("spacing=%1/%2").arg(s->method()).arg(number(s->number()));
    d << QStringLiteral("above=") + numberText(resolveParagraphAttribute(a, xml_space_above));
    d << QStringLiteral("below=") + numberText(resolveParagraphAttribute(a, xml_space_below));
    for (const auto& [key, name] :
         {std::pair{&kCharacterInsertionKey, "inserted"}, {&kCharacterDeletionKey, "deleted"}})
        if (const auto* r = a.valueForKey<TQCharacterInsertionDeletion>(*key))
            d << QStringLiteral("%1=%2@%3")
                     .arg(QLatin1String(name), r->author() ? r->author()->name() : QString())
                     .arg(static_cast<qint64>(r->timeStamp()));
    if (const auto* set = a.valueForKey<Set>(kAnnotationsKey))
        for (const ObjectRef& item : set->items())
            if (const auto* annotation = objectCast<const TQAnnotation>(item.get()))
                d << QStringLiteral("comment=") + (annotation->author() ? annotation->author()->name() : QString()) +
                         u':' + (annotation->content() ? annotation->content()->string().trimmed() : QString());
    // The nested description has line ends of its own, so the description of one run can take
    // several lines.
    if (const auto* note = a.valueForKey<TQNote>(kInlineNoteKey))
        d << QStringLiteral("note[") + (note->text() ? describeText(*note->text()) : QString()) + u']';
    if (const auto* table = a.valueForKey<TQTable>(kInlineTableKey)) {
        QString cells;
        for (const Ref<const TQTableCell>& cell : table->cells())
            cells += QStringLiteral("cell %1,%2 %3x%4[")
                         .arg(cell->gridRect().origin.x)
                         .arg(cell->gridRect().origin.y)
                         .arg(cell->gridRect().size.width)
                         .arg(cell->gridRect().size.height) +
                     describeBorders(*cell) + (cell->contents() ? describeText(*cell->contents()) : QString()) + u']';
        d << QStringLiteral("table[") + cells + u']';
    }
    if (const auto* object = a.valueForKey<TQGraphicObject>(kInlineElementObjectKey)) {
        d << QStringLiteral("object=%1x%2").arg(number(object->frameSize().width), number(object->frameSize().height));
        // A text box is described by its size and its text, another object by its size alone, so a
        // picture's bytes aren't compared here.
        if (const auto* box = dynamic_cast<const TQTextBox*>(object))
            d << QStringLiteral("box[") + (box->text() ? describeText(*box->text()) : QString()) + u']';
    }
    if (const auto* link = a.valueForKey<TQHyperlink>(kHyperlinkKey)) d << QStringLiteral("link=") + link->urlString();
    if (const auto* bookmark = a.valueForKey<TQBookmark>(kInlineBookmarkKey))
        d << QStringLiteral("bookmark=") + bookmark->xRefTargetID();
    return d.join(u' ');
}

inline QString shown(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0xE000 && u <= 0xF8FF) || u == 0xFFFC)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// One line per stretch of equally described characters: the description, then the characters.
inline QString describeText(const AttributedString& text) {
    QString out, last, pending;
    const QString& s = text.string();
    for (std::uint64_t offset = 0; offset < text.length();) {
        Range run;
        const AttributedString::Attributes a =
            text.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, Range{offset, text.length() - offset});
        const QString d = describeRun(*a);
        const QString characters = s.mid(static_cast<qsizetype>(run.location), static_cast<qsizetype>(run.length));
        // Neighbouring runs that differ only in something not described are joined: ab and c,
        // described alike, give |abc|, the same as a single run abc.
        if (d == last) {
            pending += characters;
        } else {
            // last is null only before the first run, so nothing is written out then; an empty
            // text gives an empty result.
            if (!last.isNull()) out += last + QStringLiteral(" |") + shown(pending) + QStringLiteral("|\n");
            last = d;
            pending = characters;
        }
        offset = run.end();
    }
    if (!last.isNull()) out += last + QStringLiteral(" |") + shown(pending) + QStringLiteral("|\n");
    return out;
}

// The first line where two descriptions differ, with both versions; empty when they are equal.
inline std::string firstDifference(const QString& a, const QString& b) {
    const QStringList la = a.split(u'\n'), lb = b.split(u'\n');
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QString x = i < la.size() ? la[i] : QStringLiteral("(end)");
        const QString y = i < lb.size() ? lb[i] : QStringLiteral("(end)");
        // Both texts go into one arg call: put in one after the other, a %3 inside the first would
        // be replaced by the second as well.
        if (x != y) return QStringLiteral("line %1:\n  before: %2\n  after:  %3").arg(i + 1).arg(x, y).toStdString();
    }
    return {};
}

}  // namespace kavrit::rtfwritertest
