/*
 * Turns an attributed string into RTF bytes. The body is written first, run by run, and writing it
 * collects the fonts, the colours and the kinds of note used; the head with its tables follows
 * into a second buffer, and the two are joined head first at the end. For a run the loop settles
 * revision, section, paragraph and annotation words, then writes an inline element or formatted
 * characters. A TQRTFExporterState records what is in force in the output, so that most words
 * appear on a change alone; code that opens a group must keep that record true when the group
 * closes.
 */
#include "interchange/rtf/TQRTFExporter.h"

#include "interchange/rtf/TQRTFExporterSupport.h"
#include "interchange/rtf/TQRTFKeywordTable.h"

#include "maps/TQAutotitleMap.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"
#include "layout/TQLayoutAttributeValues.h"

#include "shaping/TQFont.h"
#include "shaping/TQGlyphGenerationServices.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQEditGlobalDelegate.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQModelTrackChangesStringAdditions.h"
#include "model/strings/TQOperationProgressNotifier.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQLineNumberingAttributes.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/encoding/TQTextEncodingConverters.h"
#include "base/unicode/TQUDB.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>

namespace kavrit {

namespace {

// Characters that keep the font in force: spaces, joiners, breaks and ends of text.
bool isNeutral(char16_t c) {
    switch (c) {
    case 0x0003:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
    case 0x2002:
    case 0x2003:
    case 0x2009:
    case 0x200A:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x202F:
    case 0xF41A:
    case 0xF41B:
    case 0xF502:
    case 0xFEFF: return true;
    default: return false;
    }
}

const QString kUnknownAuthorName = QStringLiteral("Unknown");

// Scales a component of 0 to 1 to 0 to 255, rounded to nearest: 0.5 gives 127.5 and so 128. Values
// outside the range are clamped, and infinities and NaN give 0, because lround has no defined
// result for them.
std::int32_t colorByte(double component) {
    return std::isfinite(component) ? static_cast<std::int32_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255)) : 0;
}

bool isEndOfText(char16_t c) { return c == 0x0003 || c == 0xF41A || c == 0xF41B; }
// The end-of-text character 0x0003 counts as a section break too, so text that follows one inside
// a string starts with fresh section words.
bool isSectionBreak(char16_t c) { return c == 0xF501 || c == 0xF502 || c == 0x0003; }
// A subset of the section breaks: after 0xF502 a new section starts without new page attributes,
// after the two characters here it gets them.
bool isPageStyleBreak(char16_t c) { return c == 0xF501 || c == 0x0003; }

// The encodings with a Windows code page stay; every other becomes Mac Roman.
std::int32_t normalisedEncoding(std::int32_t encoding) {
    switch (encoding) {
    case TQEncodingNumber::RomanWindows:
    case TQEncodingNumber::HebrewWindows:
    case TQEncodingNumber::GreekWindows:
    case TQEncodingNumber::CyrillicWindows:
    case TQEncodingNumber::CentralEuropeanWindows:
    case TQEncodingNumber::ArabicWindows:
    case TQEncodingNumber::TurkishWindows:
    case TQEncodingNumber::BalticWindows: return encoding;
    default: return TQEncodingNumber::RomanMac;
    }
}

// Reads a number from either of the two number classes of the model. A null pointer or an object
// of another class gives the fallback, so callers can pass an unresolved attribute straight in.
double numberOf(const Object* value, double fallback = 0) {
    if (const auto* n = dynamic_cast<const Number*>(value)) return n->doubleValue();
    if (const auto* f = dynamic_cast<const TQFloat*>(value)) return f->number();
    return fallback;
}

template <class E>
const E* enumOf(const ObjectRef& value) {
    // Null for a missing attribute and for an object of another class alike. The formatting code
    // compares these pointers by address to detect a change, not by value.
    return dynamic_cast<const E*>(value.get());
}

// Callers pass -1 as the fallback where a missing attribute must match no case of a switch, and 0
// where missing and the value 0 mean the same.
std::int32_t valueOf(const TQEnum* e, std::int32_t fallback = 0) { return e ? e->value() : fallback; }

bool sameSet(const Set* a, const Set* b) {
    // A missing set and an empty one are equal, so going from a run without the attribute to one
    // with an empty set writes no annotation marks.
    if (!a || !b) return a == b || (!a && b && b->count() == 0) || (!b && a && a->count() == 0);
    return a->isEqual(*b);
}

}  // namespace

// ---- Construction and the frame

TQRTFExporter::TQRTFExporter(Ref<const AttributedString> documentString, Ref<const TQAutotitleSetup> autotitleSetup,
                             std::vector<Ref<const TQChangeAuthor>> authorTable,
                             Ref<const TQNoteStreamContainer> noteStreams,
                             Ref<const TQKavritDocumentSetup> documentSetup,
                             std::vector<TQRTFFloaterMapEntry> floaterMap, const TQRTFExporterOptions& options)
    : documentString_(std::move(documentString)), autotitleSetup_(std::move(autotitleSetup)),
      authorTable_(std::move(authorTable)), noteStreams_(std::move(noteStreams)),
      documentSetup_(documentSetup ? std::move(documentSetup) : TQKavritDocumentSetup::defaultDocumentSetup()),
      floaterMap_(std::move(floaterMap)), options_(options) {
    // Done before a buffer is made: the buffers, the code page word of the head and the charset of
    // the fonts all take this one value and have to agree.
    options_.outputEncoding = normalisedEncoding(options_.outputEncoding);
    // The author table alone turns track changes on. Without authors no revision is processed, no
    // text is expanded and no revision table is written.
    doTrackChanges_ = !authorTable_.empty();
    // An empty string in place of null lets produceRTF ask for the length without a check; the
    // result is then a head with an empty body.
    if (!documentString_) documentString_ = makeRef<AttributedString>();
}

TQRTFExporter::~TQRTFExporter() = default;

// One call for a whole export with fixed options: the default document setup, list numbers written
// out, Mac Roman output and no progress reports. The exporter lives for this call, so its font and
// colour tables start empty.
QByteArray TQRTFExporter::produceRTFData(Ref<const AttributedString> string, Ref<const TQAutotitleSetup> autotitleSetup,
                                         std::vector<Ref<const TQChangeAuthor>> authorTable,
                                         Ref<const TQNoteStreamContainer> noteStreams,
                                         const TQTextVariableProvider* variableProvider,
                                         const TQXReferenceResolver* resolver,
                                         std::vector<TQRTFFloaterMapEntry> floaterMap, bool expandStoryPointsInline,
                                         bool footnotesBelowText) {
    TQRTFExporterOptions options;
    // Fonts get one table entry per font, named by PostScript name where there is one, and bold
    // and italic are left to that name instead of being written as words.
    options.produceCocoaRTF = true;
    options.doListAttributes = true;
    options.expandStoryPointsInline = expandStoryPointsInline;
    options.footnotesBelowText = footnotesBelowText;
    options.outputEncoding = TQEncodingNumber::RomanMac;
    options.rasterImageResolution = 300;
    TQRTFExporter exporter(std::move(string), std::move(autotitleSetup), std::move(authorTable), std::move(noteStreams),
                           TQKavritDocumentSetup::defaultDocumentSetup(), std::move(floaterMap), options);
    return exporter.produceRTF(variableProvider, resolver, nullptr);
}

Ref<const AttributedString> TQRTFExporter::expanded(const Ref<const AttributedString>& text) const {
    // Null and untracked text pass through as the same object. Otherwise the result is a new
    // string, so the caller has to take lengths and offsets from what is returned here, not from
    // the argument.
    if (!text || !doTrackChanges_) return text;
    return stringByCrudlyExpandingAllInsertionsDeletion(text);
}

QByteArray TQRTFExporter::produceRTF(const TQTextVariableProvider* variableProvider,
                                     const TQXReferenceResolver* resolver, TQOperationProgressNotifier* progress) {
    // The body has its own buffer because font and colour numbers are handed out while it is
    // written. The head can list them when the body is complete, yet has to stand before it in the
    // file.
    TQRTFBuffer body(options_.outputEncoding);
    TQRTFBuffer head(options_.outputEncoding);
    TQAutotitleMap autotitleMap;
    if (autotitleSetup_) autotitleMap.setScheme(autotitleSetup_);
    autotitleMap.setTrackChangesDisplayMode(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    // The pointers are reset once here and the map is then shared by the text chunks and the
    // floating elements, so its state runs on through the document.
    autotitleMap.resetPointers();
    if (progress) progress->phaseDidStart(QStringLiteral("Writing RTF..."));

    const Ref<const AttributedString> text = expanded(documentString_);
    WrittenNotes notes;
    // The counter is a member, so it runs on over the chunks and embedded texts of one export and
    // has to start again for the next.
    runCounter_ = 0;
    if (text->length() > 0) {
        WriteContext context;
        context.variableProvider = variableProvider;
        context.autotitleMap = &autotitleMap;
        context.referenceResolver = resolver;
        context.writtenNotes = &notes;
        context.progress = progress;
        // One state over the chunks around the floating elements: a shape stands in its own
        // group, so what was in force before it still is after it, and no section starts there.
        TQRTFExporterState state;
        // An annotation may span a floating element. Keeping it open at the end of a chunk avoids
        // an end mark and a second start mark around the element; what is still open after the
        // last chunk is closed below.
        context.keepAnnotationsOpen = true;
        std::uint64_t start = 0;
        const std::uint64_t length = text->length();
        for (const TQRTFFloaterMapEntry& entry : floaterMap_) {
            // Keeps the walk moving forward: an offset behind the last one is moved up to it, and
            // one past the end is moved to the end. With a length of 10, the offsets 4, 2 and 15
            // are placed at 4, 4 and 10.
            const std::uint64_t offset = std::clamp(entry.offset, start, length);
            if (offset > start) processString(*text, Range{start, offset - start}, &state, context, body);
            start = offset;
            if (entry.element) {
                // At the offset where its page starts, in its element's story, as layout asks.
                TQInnerTextAutotitleResolver autotitles(autotitleMap, offset, qHash(entry.element->identification()));
                processFloatingElement(*entry.element, offset, &autotitles, body);
            }
        }
        // The text after the last floating element, or the whole text when there are none.
        if (start < length) processString(*text, Range{start, length - start}, &state, context, body);
        // The chunks left their annotations open, so the ones in force at the end of the text get
        // their end marks here.
        if (state.annotations && state.annotations->count() > 0)
            writeAnnotationChange(state.annotations.get(), nullptr, body);
    }

    head.openGroup();
    head.writeTag("rtf", 1);
    head.writeTag("ansi");
    head.writeTag("ansicpg", TQConvertEncodingValueToANSICodepage(options_.outputEncoding));
    head.writeTag("kavritrtf", 1);
    head.insertNonTextLinebreak();
    // Has to come after the body has been written, like the colour table: the tables are filled by
    // getFontNumber and getColorNumber, and a number missing from the head would point at nothing.
    writeFontTable(head);
    head.insertNonTextLinebreak();
    writeColorTable(head);
    head.insertNonTextLinebreak();
    const Size paper = documentSetup_->paperSize();
    head.writeTag("paperw", twips(paper.width));
    head.writeTag("paperh", twips(paper.height));
    bool facingPages = false;
    if (text->length() > 0) {
        // The margins at the first character serve as the document's margins. Sections that start
        // with new page attributes write their own, which then take precedence for a reader.
        const auto page =
            TQEffectivePageAttributesConcrete::effectivePageAttributesWithDictionary(*text->attributesAtIndex(0));
        if (const TQPageMarginsAndOrientation* m = page->marginsAndOrientation().get()) {
            head.writeTag("margl", twips(m->innerMargin()));
            head.writeTag("margr", twips(m->outerMargin()));
            head.writeTag("margt", twips(m->topMargin()));
            head.writeTag("margb", twips(m->bottomMargin()));
            facingPages = m->facingPages();
        }
    }
    head.insertNonTextLinebreak();
    // Facing pages turn on different odd and even pages when read, so only when they are used.
    if (facingPages) head.writeTag("facingp");
    if (doTrackChanges_) writeTrackChangesInfo(head);
    // Nine empty list level groups. The \* word lets a reader that doesn't know the destination
    // skip the group.
    for (std::int32_t level = 1; level <= 9; ++level) {
        head.openGroup();
        head.writeTag("*");
        head.writeTag("pnseclvl", level);
        head.closeGroup();
    }
    head.insertNonTextLinebreak();
    // Known from the record that the body filled. Notes in headers and other embedded texts report
    // into a scratch record instead, so they don't turn these settings on.
    if (notes.footnotes || notes.endnotes) {
        head.writeTag("fet", 2);
        head.insertNonTextLinebreak();
        writeNoteSettings(notes, head);
    }
    if (progress) progress->phaseDidFinish();
    return body.dataAfterHeadThenClose(head);
}

// ---- Tables of the head

std::int32_t TQRTFExporter::getFontNumber(const TQCharacterFont& font) {
    // Numbers are positions in a table that is only appended to, so a number already written in
    // the body stays right. The first font asked for is number 0.
    if (options_.produceCocoaRTF) {
        for (std::size_t i = 0; i < fontTable_.size(); ++i)
            if (fontTable_[i].get() == &font || fontTable_[i]->isEqual(font)) return static_cast<std::int32_t>(i);
        // The table takes a reference of its own, which keeps the font alive until the head is
        // written.
        fontTable_.push_back(Ref<const TQCharacterFont>(&font));
        return static_cast<std::int32_t>(fontTable_.size() - 1);
    }
    // Without per-font entries, the fonts of one family share a number and writeFontFor tells them
    // apart by the bold and italic words. Fonts without a family name share the entry of the empty
    // name.
    const QString family = font.family().value_or(QString());
    for (std::size_t i = 0; i < familyTable_.size(); ++i)
        if (familyTable_[i] == family) return static_cast<std::int32_t>(i);
    familyTable_.push_back(family);
    return static_cast<std::int32_t>(familyTable_.size() - 1);
}

// Numbers start at 1, because 0 stands for the automatic colour at the head of the table: the
// first colour is stored at position 0 and returned as 1.
std::int32_t TQRTFExporter::getColorNumber(const TQColorValue& color) {
    // Colours that are written alike are one entry.
    const auto components = [](const TQColorValue& c) {
        // Alpha is left out, as the colour table has no word for it. Two colours that differ in
        // alpha alone therefore get the same number.
        const TQRGBAColor v = c.rgba();
        return std::array{colorByte(v.Red), colorByte(v.Green), colorByte(v.Blue)};
    };
    const auto wanted = components(color);
    for (std::size_t i = 0; i < colorTable_.size(); ++i)
        if (colorTable_[i].get() == &color || components(*colorTable_[i]) == wanted)
            return static_cast<std::int32_t>(i + 1);
    colorTable_.push_back(Ref<const TQColorValue>(&color));
    // The size after the append is the number of the new colour, one more than its position.
    return static_cast<std::int32_t>(colorTable_.size());
}

void TQRTFExporter::writeFontTable(TQRTFBuffer& buffer) const {
    // The two tables are alternatives, chosen by the same option as in getFontNumber, so the index
    // in this loop is the number used in the body.
    const std::size_t count = options_.produceCocoaRTF ? fontTable_.size() : familyTable_.size();
    if (count == 0) return;
    const std::int32_t charset = TQConvertEncodingValueToCharset(options_.outputEncoding);
    buffer.openGroup();
    buffer.writeTag("fonttbl");
    for (std::size_t i = 0; i < count; ++i) {
        buffer.openGroup();
        buffer.writeTag("f", static_cast<std::int32_t>(i));
        buffer.writeTag("fcharset", charset);
        QString name;
        if (options_.produceCocoaRTF) {
            const TQCharacterFont& font = *fontTable_[i];
            // The effective font gives the most exact name. A font without a platform font, or one
            // whose name is empty, is listed by its family instead.
            if (const auto* platform = dynamic_cast<const TQFont*>(font.effectiveFont().get()))
                name = platform->postscriptName();
            if (name.isEmpty()) name = font.family().value_or(QString());
        } else {
            name = familyTable_[i];
        }
        buffer.writeUnicodeString(name);
        // The semicolon ends the name of the entry; without it a reader would not know the name is
        // complete.
        buffer.appendString(";");
        buffer.closeGroup();
    }
    buffer.closeGroup();
}

void TQRTFExporter::writeColorTable(TQRTFBuffer& buffer) const {
    // A document whose body asked for no colour gets no table; its \cf0 still means the automatic
    // colour.
    if (colorTable_.empty()) return;
    buffer.openGroup();
    buffer.writeTag("colortbl");
    // The automatic colour first, so that no colour used is number 0.
    buffer.appendString(";");
    // In the order of the table, so that the entry at position 0 follows the automatic colour and
    // becomes number 1, as getColorNumber returned it.
    for (const Ref<const TQColorValue>& color : colorTable_) {
        const TQRGBAColor c = color->rgba();
        buffer.writeTag("red", colorByte(c.Red));
        buffer.writeTag("green", colorByte(c.Green));
        buffer.writeTag("blue", colorByte(c.Blue));
        buffer.appendString(";");
    }
    buffer.closeGroup();
}

void TQRTFExporter::writeTrackChangesInfo(TQRTFBuffer& buffer) const {
    buffer.writeTag("revisions");
    buffer.writeTag("trackformatting", 1);
    buffer.openGroup();
    buffer.writeTag("*");
    buffer.writeTag("revtbl");
    // Entry 0 is the unknown author, which authorNumber returns when it has no better answer.
    // Writing it first shifts the listed authors to 1 and up.
    buffer.openGroup();
    buffer.writeUnicodeString(kUnknownAuthorName);
    buffer.appendString(";");
    buffer.closeGroup();
    // The loop skips an unknown author that already opens the table; otherwise it would be listed
    // twice and the numbers from authorNumber would be one too low.
    for (std::size_t i = firstListedAuthor(); i < authorTable_.size(); ++i) {
        const Ref<const TQChangeAuthor>& author = authorTable_[i];
        buffer.openGroup();
        buffer.writeUnicodeString(author->name());
        buffer.appendString(";");
        buffer.closeGroup();
    }
    buffer.closeGroup();
}

// The number matches the order of writeTrackChangesInfo. With a table of Unknown, A and B the
// first listed author is at 1, so A gives 1 - 1 + 1 = 1 and B gives 2; with A and B alone they
// also give 1 and 2. Null, an author not in the table and the opening unknown author give 0.
std::int32_t TQRTFExporter::authorNumber(const TQChangeAuthor* author) const {
    if (!author) return 0;
    const std::size_t first = firstListedAuthor();
    for (std::size_t i = 0; i < authorTable_.size(); ++i)
        if (authorTable_[i].get() == author || authorTable_[i]->isEqual(*author))
            return i < first ? 0 : static_cast<std::int32_t>(i - first + 1);
    return 0;
}

std::size_t TQRTFExporter::firstListedAuthor() const {
    // A table read from RTF starts with the file's own "Unknown" entry: it is entry 0 again.
    return !authorTable_.empty() && authorTable_[0]->name() == kUnknownAuthorName ? 1 : 0;
}

void TQRTFExporter::writeNoteSettings(const WrittenNotes& notes, TQRTFBuffer& buffer) const {
    // Without streams nothing is written at all, even when the record of the written notes names a
    // stream.
    if (!noteStreams_) return;
    const auto styleOf = [](const TQNoteStream& stream) { return stream.noteStyle(); };
    for (const bool endnote : {false, true}) {
        // Footnotes and endnotes are settled in turn, and a kind that the body didn't write gets
        // no words.
        if (endnote ? !notes.endnotes : !notes.footnotes) continue;
        // The stream of the notes written, else the document's first of their kind.
        const TQNoteStream* chosen = endnote ? notes.endnoteStream : notes.footnoteStream;
        for (const Ref<TQNoteStream>& stream : noteStreams_->streams()) {
            if (chosen) break;
            const Ref<TQNoteStyle> style = styleOf(*stream);
            // Position 0 makes a stream a footnote stream and another value an endnote stream. A
            // stream without a style counts as one for footnotes.
            const std::int32_t position = style ? valueOf(style->notePosition()) : 0;
            if ((position != 0) == endnote) chosen = stream.get();
        }
        if (!chosen) continue;
        const Ref<TQNoteStyle> style = styleOf(*chosen);
        if (!style) continue;
        const TQNoteSymbolAttributes* reference = style->referenceSymbolAttributes().get();
        // A missing symbol type is passed as -1. When the lookup has no word for a type it gives
        // null, and the numbering word is left out.
        if (reference)
            if (const char* word = TQRTFNoteNumberingKeyword(valueOf(reference->symbolType(), -1), endnote))
                buffer.writeTag(word);
        // A start of 1 is what a reader assumes, so it is not written.
        if (chosen->startingIndex() != 1)
            buffer.writeTag(endnote ? "aftnstart" : "ftnstart", clampToInt32(chosen->startingIndex()));
        if (!endnote) {
            // Footnotes alone get a restart word here: 1 starts again on each page, 0, 2 and 3
            // number on through the document, and a style without the setting writes none.
            switch (valueOf(style->indexingType(), -1)) {
            case 0:
            case 2:
            case 3: buffer.writeTag("ftnrstcont"); break;
            case 1: buffer.writeTag("ftnrstpg"); break;
            default: break;
            }
        }
        buffer.insertNonTextLinebreak();
    }
}

// ---- Page ranges, headers and footers

void TQRTFExporter::outputPageRangeAttributes(const Dictionary& attributes, const WriteContext& context,
                                              TQRTFBuffer& buffer) {
    // Called from writeSectionBlock when the break before the section carries new page attributes.
    // The words have to follow that section's \sectd, which would otherwise reset them.
    const auto page = TQEffectivePageAttributesConcrete::effectivePageAttributesWithDictionary(attributes);
    Size paper = documentSetup_->paperSize();
    const TQPageMarginsAndOrientation* margins = page->marginsAndOrientation().get();
    if (margins && margins->landscapeOrientation()) {
        buffer.writeTag("lndscpsxn");
        // The document setup holds the paper upright, so the sides are exchanged for this
        // section's words: 612 by 792 points become 792 wide and 612 high. The local copy changes,
        // not the setup.
        std::swap(paper.width, paper.height);
    }
    buffer.writeTag("pgwsxn", twips(paper.width));
    buffer.writeTag("pghsxn", twips(paper.height));
    if (margins) {
        buffer.writeTag("marglsxn", twips(margins->innerMargin()));
        buffer.writeTag("margrsxn", twips(margins->outerMargin()));
        buffer.writeTag("margtsxn", twips(margins->topMargin()));
        buffer.writeTag("margbsxn", twips(margins->bottomMargin()));
    }
    // A header counts when its flag is present and true. Text that is stored while the flag is off
    // or missing is not written.
    const auto header = [](const TQSpreadPartAttributes* part) -> const AttributedString* {
        return part && part->hasHeader() && part->hasHeader()->boolValue() ? part->headerText().get() : nullptr;
    };
    const auto footer = [](const TQSpreadPartAttributes* part) -> const AttributedString* {
        return part && part->hasFooter() && part->hasFooter()->boolValue() ? part->footerText().get() : nullptr;
    };
    const AttributedString *headerF = nullptr, *footerF = nullptr;
    bool firstPage = false;
    if (page->differentFirstPage()) {
        // Written even when the first page has no header or footer text: the first page then stays
        // empty instead of showing the ones of the other pages.
        buffer.writeTag("titlepg");
        firstPage = true;
        headerF = header(page->firstAttributes().get());
        footerF = footer(page->firstAttributes().get());
    }
    const TQSpreadPartAttributes* odd = page->oddAttributes().get();
    // When odd and even pages don't differ, the odd part is used for both. The left and right
    // texts are then written alike, so a reader that keeps the two sides apart shows the same one
    // on both.
    const TQSpreadPartAttributes* even = page->differentOddAndEven() ? page->evenAttributes().get() : odd;
    // Header text must not write section or page words of its own. Ignoring them also ends the
    // recursion, since this method is reached from a section block.
    const WriteContext hooterContext = embeddedContext(context, true, true);
    if (firstPage && headerF) writeHooter(headerF, "headerf", hooterContext, buffer);
    if (firstPage && footerF) writeHooter(footerF, "footerf", hooterContext, buffer);
    if (const AttributedString* h = header(odd)) writeHooter(h, "headerr", hooterContext, buffer);
    if (const AttributedString* h = header(even)) writeHooter(h, "headerl", hooterContext, buffer);
    if (const AttributedString* f = footer(odd)) writeHooter(f, "footerr", hooterContext, buffer);
    if (const AttributedString* f = footer(even)) writeHooter(f, "footerl", hooterContext, buffer);
}

void TQRTFExporter::writeHooter(const AttributedString* text, const char* keyword, const WriteContext& context,
                                TQRTFBuffer& buffer) {
    buffer.openGroup();
    buffer.writeTag(keyword);
    if (text && text->length() > 0) {
        // Header and footer texts are separate strings, so the expansion of the main text did not
        // reach them.
        const Ref<const AttributedString> body = expanded(Ref<const AttributedString>(text));
        // Without a given state the text starts from a fresh one and writes its full formatting;
        // nothing is assumed from the body around the group.
        processString(*body, Range{0, body->length()}, nullptr, context, buffer);
    }
    // Ends the last paragraph of the group, and gives the group a paragraph when there is no text.
    buffer.writeTag("par");
    buffer.closeGroup();
}

// Carries over the table flag and, when asked, the variable provider. The rest keeps its defaults,
// so embedded text resolves no references, reports no progress and writes no annotation marks.
TQRTFExporter::WriteContext TQRTFExporter::embeddedContext(const WriteContext& outer, bool keepProvider,
                                                           bool writeParagraphs) const {
    WriteContext context;
    context.variableProvider = keepProvider ? outer.variableProvider : nullptr;
    context.referenceResolver = nullptr;
    context.insideTable = outer.insideTable;
    context.ignoreParagraphAttributes = !writeParagraphs;
    context.ignoreSectionAttributes = true;
    context.ignorePageAttributes = true;
    context.ignoreAnnotations = true;
    return context;
}

void TQRTFExporter::writeEmbedded(const AttributedString& text, const WriteContext& context, TQRTFBuffer& buffer) {
    // The group confines the formatting written inside, so the state of the outer text remains
    // true after it. That is why the text can be processed with a fresh state.
    buffer.openGroup();
    processString(text, Range{0, text.length()}, nullptr, context, buffer);
    buffer.closeGroup();
}

void TQRTFExporter::writeEmbeddedRun(const QString& text, const Ref<const Dictionary>& attributes,
                                     const WriteContext& context, TQRTFBuffer& buffer) {
    // Bounds the memory of the cache: at the limit it is emptied as a whole and filled again.
    if (embeddedRunCount_ >= kReferenceTextsLimit) {
        embeddedRuns_.clear();
        embeddedRunCount_ = 0;
    }
    std::vector<EmbeddedRunBytes>& alike = embeddedRuns_[attributes];
    // The map finds texts of the same attributes; the text and the table flag then have to match
    // as well. On a match the stored bytes are written again without going through the run loop.
    for (const EmbeddedRunBytes& written : alike)
        if (written.insideTable == context.insideTable && written.text == text) {
            buffer.writeRTFBuffer(written.bytes);
            return;
        }
    // The bytes go to a buffer of their own first, so that they can be both written and kept. It
    // takes the encoding of the target because they are copied in unchanged.
    TQRTFBuffer bytes(buffer.encoding());
    writeEmbedded(AttributedString(text, attributes), context, bytes);
    buffer.writeRTFBuffer(bytes);
    alike.push_back({text, context.insideTable, std::move(bytes)});
    ++embeddedRunCount_;
}

// ---- The run loop

void TQRTFExporter::processString(const AttributedString& string, Range range, TQRTFExporterState* given,
                                  const WriteContext& context, TQRTFBuffer& buffer) {
    TQRTFExporterState fresh;
    // With a given state, formatting and break flags carry over from the chunk before; without
    // one, the text starts anew and its state is dropped at the end.
    TQRTFExporterState& state = given ? *given : fresh;
    // The range is cut to the string, and a start past the end becomes the end, so a range outside
    // the text writes nothing.
    const std::uint64_t end = std::min(range.end(), string.length());
    std::uint64_t offset = std::min(range.location, end);
    // Notes written inside embedded texts report into a scratch record.
    WrittenNotes scratchNotes;
    // A copy, because the scratch record may have to be put in and the caller's context is
    // constant.
    WriteContext ctx = context;
    if (!ctx.writtenNotes) ctx.writtenNotes = &scratchNotes;

    while (offset < end) {
        Range run;
        const AttributedString::Attributes a =
            string.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, Range{offset, end - offset});
        const Dictionary& attributes = *a;
        // The order matters, as end() depends on both fields: the length is taken before the start
        // moves. A run of location 2 and length 8 seen from offset 5 ends at 10 and becomes
        // location 5, length 5.
        run.length = std::min(run.end(), end) - offset;
        run.location = offset;

        // Revisions come first because they may write the text themselves. A result above 0 is the
        // number of characters dealt with, and the ordinary path must not write these again; 0
        // leaves the run to the code below.
        if (doTrackChanges_) {
            const std::uint64_t consumed =
                processRevision(string, run, Range{offset, end - offset}, attributes, state, ctx, buffer);
            if (consumed > 0) {
                offset += std::min(consumed, end - offset);
                continue;
            }
        }
        // Section words come before paragraph words, as a section's settings must stand ahead of
        // its first paragraph. The second argument is true at offset 0 of the string alone, so a
        // later chunk around a floating element isn't taken for the start.
        if (!ctx.ignoreSectionAttributes && state.lastCharWasSectionBreak)
            writeSectionBlock(attributes, offset == 0, state, ctx, buffer);
        if (!ctx.ignoreParagraphAttributes && state.lastCharWasParagraphBreak)
            writeParagraphBlock(attributes, state, ctx, buffer);
        // Compared by content, so neighbouring runs under the same annotations write no marks
        // between them. The marks come after the paragraph words and so stand inside the
        // paragraph.
        if (!ctx.ignoreAnnotations) {
            const auto* annotations = objectCast<const Set>(attributes.rawObjectForKey(kAnnotationsKey));
            if (!sameSet(state.annotations.get(), annotations)) {
                writeAnnotationChange(state.annotations.get(), annotations, buffer);
                state.annotations = Ref<const Set>(annotations);
            }
        }
        // Written once per state and before the first character formatting, because \plain resets
        // what a reader has in force. The formatting words after it are differences from that
        // base.
        if (!state.plainWritten) {
            buffer.writeTag("plain");
            state.plainWritten = true;
        }
        // Elements whose marks or text a reader dresses with the formatting in force get it first.
        const char16_t first = string.string().at(static_cast<qsizetype>(offset)).unicode();
        const bool dressed = first == TQBookmarkCharacter || first == TQStoryPointCharacter ||
                             first == TQLiveLocatorCharacter || first == TQCitationCharacter ||
                             first == TQGraphicObjectCharacter || first == TQTableCharacter;
        // For other characters the inline elements are tried before any formatting is written. A
        // result of 0 means that the run doesn't start with an element and is ordinary text.
        std::uint64_t consumed = dressed ? 0 : processInline(string, run, end, attributes, state, ctx, buffer);
        if (consumed == 0) {
            // Saved in case the formatting opens a highlight group, whose end takes back what is
            // written inside it.
            const TQRTFExporterState before = state;
            const bool highlighted = writeCharacterFormatting(attributes, state, buffer);
            if (dressed) {
                // The font needs a call of its own here, since writeCharacterFormatting leaves
                // font, size and tracking to writeFontFor, which otherwise runs from
                // writeCharacters.
                writeFontFor(first, runFonts(attributes), state, buffer);
                consumed = processInline(string, run, end, attributes, state, ctx, buffer);
            }
            // Also reached when an element character turns out to have no element behind it; it is
            // then written as a character.
            if (consumed == 0) consumed = writeCharacters(string, run, attributes, state, ctx, buffer);
            // Closing the group returns a reader to the font, size and tracking from before it, so
            // these fields go back too. Underline, colour, shift and language stay as they are,
            // because they were written ahead of the group, and the break flags describe the text
            // itself. Without this the next run could leave out a font word it needs.
            if (highlighted) {
                buffer.closeGroup();
                state.font = before.font;
                state.fontIndex = before.fontIndex;
                state.fontTraits = before.fontTraits;
                state.fontSize = before.fontSize;
                state.tracking = before.tracking;
            }
        }
        // At least one character counts as done, so the loop ends whatever the writers return; the
        // upper bound keeps the offset inside the range.
        offset += std::clamp<std::uint64_t>(consumed, 1, end - offset);
        // Reported at one run in eleven. The percentage is the position in the whole string, so it
        // keeps rising over the chunks of the main text.
        if (ctx.progress && ++runCounter_ % 11 == 0 && string.length() > 0)
            ctx.progress->updatePhaseProgress(static_cast<double>(offset) / static_cast<double>(string.length()) *
                                              100.0);
    }
    // Closes the annotations that are open at the end, except in the main text, where the next
    // chunk may continue them.
    if (!ctx.ignoreAnnotations && !ctx.keepAnnotationsOpen && state.annotations && state.annotations->count() > 0) {
        writeAnnotationChange(state.annotations.get(), nullptr, buffer);
        state.annotations = nullptr;
    }
}

// Called for the first run after a section break. It starts with \sectd, which resets a reader's
// section settings, so what differs from the defaults is written in full and nothing is compared
// with the section before.
void TQRTFExporter::writeSectionBlock(const Dictionary& attributes, bool atStart, TQRTFExporterState& state,
                                      const WriteContext& context, TQRTFBuffer& buffer) {
    const TQEffectiveSectionAttributesConcrete section(attributes);
    buffer.writeTag("sectd");
    const std::uint64_t columns = section.columnCount();
    if (const TQLineNumberingAttributes* numbering = section.lineNumberAttributes().get()) {
        // A missing increment counts as 1 and a missing distance as 18 points.
        buffer.writeTag("linemod", clampToInt32(numberOf(numbering->increment().get(), 1)));
        buffer.writeTag("linex", twipsRounded(numberOf(numbering->numberingDistanceFromLine().get(), 18)));
        switch (valueOf(numbering->restartMode())) {
        case 2: buffer.writeTag("linecont"); break;
        case 1: buffer.writeTag("linerestart"); break;
        default: buffer.writeTag("lineppage"); break;
        }
        // Written when the attribute stands on the text itself; otherwise numbering follows the
        // restart mode alone.
        if (attributes.containsKey(kLineNumberingStartAt))
            buffer.writeTag("linestarts", clampToInt32(section.lineNumberingStartAt()));
    }
    // The first section of the string follows no break, so it gets no word for where it starts.
    if (!atStart) {
        // The page range's own start has precedence, but is asked for after a page-style break
        // alone. When it gives 0, the section's start is used.
        const std::int32_t pageStart =
            state.lastCharWasPageStyleBreak
                ? TQEffectivePageAttributesConcrete::effectivePageAttributesWithDictionary(attributes)
                      ->pageRangeStartsOn()
                : 0;
        const std::int32_t sectionStart = pageStart == 0 ? section.sectionStartOn() : 0;
        // The two settings number their cases differently: odd is 1 for a page range and 3 for a
        // section, even is 2 for both. With neither, the kind of break decides: a page-style break
        // starts a new page, and a break of 0xF502 continues on the same one.
        if (pageStart == 1 || sectionStart == 3)
            buffer.writeTag("sbkodd");
        else if (pageStart == 2 || sectionStart == 2)
            buffer.writeTag("sbkeven");
        else if (state.lastCharWasPageStyleBreak)
            buffer.writeTag("sbkpage");
        else
            buffer.writeTag("sbknone");
    }
    buffer.writeTag(section.columnOrder() == 0 ? "ltrsect" : "rtlsect");
    // One column is what \sectd leaves in force, so the column words are needed from two on.
    if (columns > 1) {
        buffer.writeTag("cols", clampToInt32(static_cast<std::int64_t>(columns)));
        buffer.writeTag("colsx", twips(section.gutterWidth()));
        if (section.gutterLineType() != 0) buffer.writeTag("linebetcol");
    }
    if (!context.ignorePageAttributes && state.lastCharWasPageStyleBreak)
        outputPageRangeAttributes(attributes, context, buffer);
    buffer.writeTag(options_.footnotesBelowText ? "sftntj" : "sftnbj");
    // Both flags are cleared so that the other runs of this section write no second block; the
    // next break character sets them again.
    state.lastCharWasPageStyleBreak = false;
    state.lastCharWasSectionBreak = false;
}

// Called for the first run after a paragraph break. It works out the margins, including those of a
// list level, writes the paragraph words when they differ from the last ones written, and then
// places the list number.
void TQRTFExporter::writeParagraphBlock(const Dictionary& attributes, TQRTFExporterState& state,
                                        const WriteContext& context, TQRTFBuffer& buffer) {
    const auto* direction = enumOf<TQParagraphDirection>(resolveParagraphAttribute(attributes, xml_direction));
    const auto* alignment = enumOf<TQParagraphAlignment>(resolveParagraphAttribute(attributes, xml_alignment));
    Ref<const TQParagraphMargins> margins(
        objectCast<const TQParagraphMargins>(resolveParagraphAttribute(attributes, xml_margins).get()));
    const Ref<const TQTabGroup> tabs(
        objectCast<const TQTabGroup>(resolveParagraphAttribute(attributes, xml_tab_stops).get()));
    const Ref<const TQLineSpacing> spacing(
        objectCast<const TQLineSpacing>(resolveParagraphAttribute(attributes, xml_line_spacing).get()));
    const ObjectRef above = resolveParagraphAttribute(attributes, xml_space_above);
    const ObjectRef below = resolveParagraphAttribute(attributes, xml_space_below);
    const bool rtl = valueOf(direction) == 1;

    Ref<TQListSymbol> symbol;
    const auto* listStyle = objectCast<const TQListStyle>(attributes.rawObjectForKey(kListStyleKey));
    if (attributes.containsKey(kListLevel) && listStyle && options_.doListAttributes) {
        // The level is kept within 1 and the number of levels, and is 1 when it isn't a number.
        // This also keeps the indexes into the per-level key groups valid.
        const auto level = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            layoutvalues::integerOf(attributes.rawObjectForKey(kListLevel), 1), 1, TQListStyle::kLevelCount));
        const TQAttributeKeyGroup& overrideKeys = allListLevelOverrideKeys();
        const auto overrideFor = [&](std::int32_t k) {
            return objectCast<const TQListLevelAttributesOverride>(
                attributes.rawObjectForKey(overrideKeys[static_cast<std::size_t>(k - 1)]));
        };
        double start = margins ? margins->start() : 0;
        const double end = margins ? margins->end() : 0;
        // Each outer level moves the start margin on, with an override on the text going before
        // the style's own level. For a paragraph start of 0, a first level at 18 and a second at
        // 18, the text of level 2 starts at 36.
        for (std::int32_t k = 1; k < level; ++k) {
            if (const auto* o = overrideFor(k))
                start += o->resolvedMarginPositionWithStyle(*listStyle, k);
            else if (const Ref<const TQListLevelAttributes> l = listStyle->listLevelAttributesForLevel(k))
                start += l->marginPosition();
        }
        Ref<const TQListLevelAttributes> levelAttributes;
        if (const auto* o = overrideFor(level))
            levelAttributes = o->resolveListLevelAttributesWithStyle(*listStyle, level);
        else
            levelAttributes = listStyle->listLevelAttributesForLevel(level);
        if (levelAttributes) {
            // The number stands at the accumulated start plus the level's symbol position, and
            // becomes the first-line indent; the text stands at the level's own margin. These
            // replace the paragraph's margins but keep its end margin.
            margins = TQParagraphMargins::marginsWithStartEndIndent(start + levelAttributes->marginPosition(), end,
                                                                    start + levelAttributes->symbolPosition());
            const std::int64_t startAt = clampToInt32(
                numberOf(attributes.rawObjectForKey(allListStartAtKeys()[static_cast<std::size_t>(level - 1)]), 1));
            symbol = makeRef<TQListSymbol>(0, false, levelAttributes, level, startAt);
            // Steps the count for each list paragraph, also when its paragraph words turn out
            // unchanged and are not written. Moving this into the branch below would lose numbers.
            state.listStatus.stepListSymbol(*symbol);
        }
    } else {
        // A paragraph outside lists resets the count.
        state.listStatus.resetStatus();
    }

    // When nothing differs, no words are needed, since a reader carries a paragraph's settings on
    // over \par. Direction and alignment are compared by address, the rest by value.
    const bool same =
        state.paragraphWritten && direction == state.paragraphDirection && alignment == state.paragraphAlignment &&
        sameValue(above.get(), state.spaceBefore.get()) && sameValue(below.get(), state.spaceAfter.get()) &&
        sameValue(spacing.get(), state.lineSpacing.get()) && sameValue(margins.get(), state.paragraphMargins.get()) &&
        sameValue(tabs.get(), state.paragraphTabs.get());
    if (!same) {
        // \pard drops the settings in force, table membership included. After it the whole set has
        // to be written, not just the part that changed.
        buffer.writeTag("pard");
        if (context.insideTable) buffer.writeTag("intbl");
        buffer.writeTag(rtl ? "rtlpar" : "ltrpar");
        // Alignments 0 and 2 follow the text direction: 0 is left in left-to-right text and right
        // in right-to-left text, 2 is the reverse. A missing alignment writes no word.
        switch (valueOf(alignment, -1)) {
        case 0: buffer.writeTag(rtl ? "qr" : "ql"); break;
        case 1: buffer.writeTag("qc"); break;
        case 2: buffer.writeTag(rtl ? "ql" : "qr"); break;
        case 3: buffer.writeTag("qj"); break;
        default: break;
        }
        const double start = margins ? margins->start() : 0;
        const double endMargin = margins ? margins->end() : 0;
        const double indent = margins ? margins->indent() : 0;
        // The first-line indent is relative to the start margin: an indent of 18 and a start of 36
        // give -18 points, a hanging first line as lists use it.
        buffer.writeTag("fi", twips(indent - start));
        // \li and \ri name sides of the page, so they change places in right-to-left text, while
        // \lin and \rin name the start and the end and do not.
        buffer.writeTag(rtl ? "ri" : "li", twips(start));
        buffer.writeTag(rtl ? "li" : "ri", twips(endMargin));
        buffer.writeTag("lin", twips(start));
        buffer.writeTag("rin", twips(endMargin));
        if (tabs) {
            // Tab stops up to the larger of indent and start margin are left out: with an indent
            // of 18 and a start of 36, a stop at 36 is dropped and one at 40 is written.
            const double limit = std::max(indent, start);
            for (const Ref<const TQTab>& tab : tabs->array()) {
                if (tab->position() <= limit) continue;
                // The kind and the leader have to come before \tx, because they apply to the next
                // stop written. A kind without a word here is left as a plain stop.
                switch (valueOf(tab->type(), -1)) {
                case 6: buffer.writeTag("tqdec"); break;
                case 5: buffer.writeTag("tqc"); break;
                case 4: buffer.writeTag("tqr"); break;
                default: break;
                }
                switch (valueOf(tab->leaderType(), 0)) {
                case 1:
                case 6: buffer.writeTag("tldot"); break;
                case 2: buffer.writeTag("tlhyph"); break;
                case 3:
                case 4: buffer.writeTag("tlmdot"); break;
                case 5: buffer.writeTag("tlul"); break;
                default: break;
                }
                buffer.writeTag("tx", twips(tab->position()));
            }
        }
        if (spacing) {
            if (spacing->method() == 1) {
                // Negative: exactly this height (as the reader takes it, whatever the model's sign).
                buffer.writeTag("sl", -twips(std::fabs(spacing->number())));
                buffer.writeTag("slmult", 0);
            } else if (spacing->method() == 0 && spacing->number() != 1) {
                // Proportional spacing is written in 240ths of a line, so 1.5 gives 360. A factor
                // of 1 needs no words, because \pard has already restored single spacing.
                buffer.writeTag("sl", clampToInt32(std::round(spacing->number() * 240)));
                buffer.writeTag("slmult", 1);
            }
        }
        if (numberOf(above.get()) > 0) buffer.writeTag("sb", twips(numberOf(above.get())));
        if (numberOf(below.get()) > 0) buffer.writeTag("sa", twips(numberOf(below.get())));
    }
    // Recorded also when nothing was written. The margins kept are the ones after the list
    // adjustment, so the next item of the same level compares equal.
    state.paragraphWritten = true;
    state.paragraphDirection = direction;
    state.paragraphAlignment = alignment;
    state.paragraphMargins = margins;
    state.paragraphTabs = tabs;
    state.lineSpacing = spacing;
    state.spaceBefore = above;
    state.spaceAfter = below;
    // Cleared so that a paragraph made of several runs gets its block, and its list number, once.
    state.lastCharWasParagraphBreak = false;
    if (symbol) {
        // The number is plain text followed by a tab, dressed with the character attributes of the
        // paragraph's first run. It is written as embedded text without paragraph words, which
        // would break into the paragraph just set up.
        auto number = makeRef<AttributedString>(symbol->resolvedString() + u'\t', runCharacterAttributes(attributes));
        WriteContext symbolContext = embeddedContext(context, false, false);
        symbolContext.insideTable = context.insideTable;
        writeEmbedded(*number, symbolContext, buffer);
        // In a list writeCharacters must stop after each paragraph break, even inside a run, so
        // that the loop comes back here for the next number. Without it, three items of equal
        // attributes would get one number between them.
        state.breakEveryParagraph = true;
    } else {
        // Outside lists a run may go on over several paragraphs, as \par repeats the settings in
        // force.
        state.breakEveryParagraph = false;
    }
}

// Writes the differences from the state for everything but font, size and tracking. It returns
// true when it has opened a group for a highlight, which the caller then has to close after the
// run's text.
bool TQRTFExporter::writeCharacterFormatting(const Dictionary& attributes, TQRTFExporterState& state,
                                             TQRTFBuffer& buffer) {
    const Ref<const TQTextLanguage> language = resolveTextLanguage(attributes);
    if (language.get() != state.language.get() && options_.exportLanguages)
        if (TQEditGlobalDelegate* delegate = TQEditGlobalDelegateManager::delegateHook().get())
            buffer.writeTag("lang", delegate->rtfLanguageCodeForLanguage(*language));
    // Recorded even when no word was written, so without a delegate the language is not tried
    // again for each run.
    state.language = language;

    const auto* lineType = enumOf<TQLineType>(resolveCharacterAttribute(attributes, kCharacterLineTypeKey));
    const auto* stroke = enumOf<TQStrokeType>(resolveCharacterAttribute(attributes, kCharacterLineStrokeTypeKey));
    const double mainSize = numberOf(resolveCharacterAttribute(attributes, kCharacterMainSizeKey).get(), 12);
    bool thick = false;
    // An absolute weight is measured against the text size: at 12 points, a line of 1 point is
    // 0.083 of it and thick, one of 0.5 points is 0.042 and is not. A relative weight is thick
    // from 200 on.
    if (const auto* weight = objectCast<const TQAbsorelativeFloat>(
            resolveCharacterAttribute(attributes, kCharacterLineStrokeWeightKey).get()))
        thick = weight->isAbsolute() ? (mainSize > 0 && weight->value() / mainSize > 0.05) : weight->value() >= 200;
    if (lineType != state.lineType || stroke != state.lineStrokeType || thick != state.lineStrokeIsThick) {
        switch (valueOf(state.lineType, 0)) {
        case 1:
        case 4:
        case 5:
        case 17: buffer.writeTag("ulnone"); break;
        case 2: buffer.writeTag("strike", 0); break;
        case 18: buffer.writeTag("striked", 0); break;
        default: break;
        }
        switch (valueOf(lineType, 0)) {
        case 1:
        case 4:
        case 5: {
            const char* word = nullptr;
            // Strokes that RTF has no separate word for share the nearest: 2 to 5 are all written
            // as dotted. An unknown stroke becomes a plain line.
            switch (valueOf(stroke, 0)) {
            case 0:
            case 1: word = thick ? "ulth" : "ul"; break;
            case 2:
            case 3:
            case 4:
            case 5: word = thick ? "ulthd" : "uld"; break;
            case 6: word = thick ? "ulthdash" : "uldash"; break;
            case 7: word = thick ? "ulthdashd" : "uldashd"; break;
            case 8: word = thick ? "ulthdashdd" : "uldashdd"; break;
            case 9: word = thick ? "ulthldash" : "ulldash"; break;
            default: word = thick ? "ulth" : "ul"; break;
            }
            buffer.writeTag(word);
            break;
        }
        case 2: buffer.writeTag("strike"); break;
        case 17: buffer.writeTag("uldb"); break;
        case 18: buffer.writeTag("striked", 1); break;
        default: break;
        }
    }
    Ref<const TQColorValue> lineColor;
    // A line colour counts when there is a line with a stroke. Otherwise the recorded colour
    // becomes null, so the next coloured line writes its colour again.
    if (valueOf(lineType, 0) != 0 && valueOf(stroke, 0) != 0) {
        lineColor = Ref<const TQColorValue>(
            objectCast<const TQColorValue>(resolveCharacterAttribute(attributes, kCharacterLineStrokeColorKey).get()));
        if (lineColor && !sameValue(lineColor.get(), state.lineStrokeColor.get()))
            buffer.writeTag("ulc", getColorNumber(*lineColor));
    }
    state.lineType = lineType;
    state.lineStrokeType = stroke;
    state.lineStrokeColor = lineColor;
    state.lineStrokeIsThick = thick;

    const Ref<const TQColorValue> color(
        objectCast<const TQColorValue>(resolveCharacterAttribute(attributes, kCharacterColorKey).get()));
    // No colour is written as number 0, the automatic entry of the table.
    if (!sameValue(color.get(), state.color.get())) buffer.writeTag("cf", color ? getColorNumber(*color) : 0);
    state.color = color;

    const double shift = numberOf(resolveCharacterAttribute(attributes, kCharacterBaselineShiftKey).get());
    if (!state.baselineShift || *state.baselineShift != shift)
        buffer.writeTag("up", clampToInt32(std::round(2 * shift)));
    state.baselineShift = shift;

    const auto* supersub = enumOf<TQSupersubType>(resolveCharacterAttribute(attributes, kCharacterSupersubKey));
    if (supersub != state.supersub) {
        const std::int32_t old = valueOf(state.supersub, 0);
        // The old position is ended before a new one starts, so a change from superscript to
        // subscript writes both words.
        if (old == 1 || old == 2) buffer.writeTag("nosupersub");
        switch (valueOf(supersub, 0)) {
        case 1: buffer.writeTag("super"); break;
        case 2: buffer.writeTag("sub"); break;
        default: break;
        }
    }
    state.supersub = supersub;

    // A marker on the text has precedence; the background fill is used when markers aren't
    // exported or the marker has the value 0.
    Ref<const TQColorValue> highlight;
    if (options_.exportMarkings)
        if (const auto* marker = objectCast<const TQMarkerType>(attributes.rawObjectForKey(kMarkerKey)))
            if (marker->value() != 0)
                if (const TQRGBAColor c = marker->nsColor(); true)
                    highlight = TQColorValue::withRGBA(c.Red, c.Green, c.Blue, c.Alpha);
    if (!highlight &&
        valueOf(enumOf<TQFillType>(resolveCharacterAttribute(attributes, kCharacterBackgroundTypeKey)), 0) == 1)
        highlight = Ref<const TQColorValue>(
            objectCast<const TQColorValue>(resolveCharacterAttribute(attributes, kCharacterBackgroundColorKey).get()));
    if (!highlight) return false;
    // The group is opened after the other words, so that its end takes back the highlight and
    // leaves them in force. This order is what the restoring step in processString relies on.
    buffer.openGroup();
    buffer.writeTag("highlight", getColorNumber(*highlight));
    return true;
}

// Gathers what the choice of a font needs once per run, so that writeFontFor doesn't have to
// resolve attributes for each character.
TQRTFExporter::RunFonts TQRTFExporter::runFonts(const Dictionary& attributes) const {
    RunFonts fonts;
    fonts.main = resolveMainFont(attributes);
    fonts.mainSize = numberOf(resolveCharacterAttribute(attributes, kCharacterMainSizeKey).get(), 12);
    // Script 0 means that the run has no secondary font: it stays null and its size equals the
    // main one.
    fonts.secondaryScript =
        valueOf(enumOf<TQScript>(resolveCharacterAttribute(attributes, kCharacterSecondaryFontScriptKey)), 0);
    fonts.secondarySize = fonts.mainSize;
    if (fonts.secondaryScript != 0) {
        fonts.secondary = resolveSecondaryFont(attributes);
        // The scale is a percentage of the main size: 12 points at 80 give 9.6.
        fonts.secondarySize =
            fonts.mainSize *
            numberOf(resolveCharacterAttribute(attributes, kCharacterSecondaryFontScaleKey).get(), 100) / 100.0;
    }
    fonts.tracking = numberOf(resolveCharacterAttribute(attributes, kCharacterTrackingKey).get());
    return fonts;
}

// Chooses the font for one character and writes the words for what changes. It is called ahead of
// each character, so most calls write nothing.
void TQRTFExporter::writeFontFor(char16_t c, const RunFonts& fonts, TQRTFExporterState& state, TQRTFBuffer& buffer) {
    const auto hasGlyph = [](const TQCharacterFont* font, char16_t u) {
        const auto* platform = font ? dynamic_cast<const TQFont*>(font->effectiveFont().get()) : nullptr;
        // A glyph number of 0xFFFF means no glyph. A null font, or one without a platform font,
        // counts as having none.
        return platform && platform->getGlyphID(u) != 0xFFFF;
    };
    const auto isRunFont = [&](const TQCharacterFont* font) {
        return font && (sameValue(font, fonts.main.get()) || sameValue(font, fonts.secondary.get()));
    };
    Ref<const TQCharacterFont> font = state.font;
    double size = state.fontSize;
    // A neutral character stays in the font in force while that is one of the run's fonts, at
    // that font's size in the run.
    if (isNeutral(c) && isRunFont(state.font.get())) {
        // A font in force that isn't the main one must be the secondary one here, so it takes that
        // size. When both fonts are the same, the size can't be told from the font and the one in
        // force stays.
        if (!sameValue(state.font.get(), fonts.main.get()))
            size = fonts.secondarySize;
        else if (!fonts.secondary || !sameValue(state.font.get(), fonts.secondary.get()))
            size = fonts.mainSize;
    } else {
        font = fonts.main;
        size = fonts.mainSize;
        if (fonts.secondary) {
            const bool secondaryScriptCharacter =
                static_cast<std::int32_t>(TQUDBGetCharacterScript(c)) == fonts.secondaryScript;
            // A character of the secondary script takes the secondary font if that has a glyph for
            // it, and the main font otherwise. Other characters leave the main font when it has no
            // glyph for them, without asking whether the secondary one has.
            if (secondaryScriptCharacter ? hasGlyph(fonts.secondary.get(), c) : !hasGlyph(fonts.main.get(), c)) {
                font = fonts.secondary;
                size = fonts.secondarySize;
            }
        }
    }
    if (font && font.get() != state.font.get()) {
        const std::int32_t number = getFontNumber(*font);
        // Different fonts can share a number when the table lists families: going from regular to
        // bold in one family writes \b alone.
        if (number != state.fontIndex || state.fontIndex < 0) buffer.writeTag("f", number);
        const std::uint32_t traits = font->isGenericFont() ? 0 : font->fontTraits();
        // A table of families can't tell bold and italic apart, so the traits are written as
        // words, each on a change. With a table of fonts the entry's name already carries them.
        if (!options_.produceCocoaRTF) {
            if ((traits & kTQCharacterFontBoldTrait) != (state.fontTraits & kTQCharacterFontBoldTrait)) {
                if (traits & kTQCharacterFontBoldTrait)
                    buffer.writeTag("b");
                else
                    buffer.writeTag("b", 0);
            }
            if ((traits & kTQCharacterFontItalicTrait) != (state.fontTraits & kTQCharacterFontItalicTrait)) {
                if (traits & kTQCharacterFontItalicTrait)
                    buffer.writeTag("i");
                else
                    buffer.writeTag("i", 0);
            }
        }
        state.fontIndex = number;
        state.fontTraits = traits;
    }
    // \fs counts half points: 12 points give 24.
    if (size != state.fontSize) buffer.writeTag("fs", clampToInt32(size * 2));
    state.font = font;
    state.fontSize = size;
    // Tracking is in thousandths of the text size, so this has to follow the update of the size.
    // At 12 points a tracking of 50 is 12 * 50 / 1000 * 20 = 12 twips.
    const std::int64_t trackingTwips =
        fonts.tracking == 0 ? 0 : clampToInt32(std::round(state.fontSize * fonts.tracking / 1000.0 * 20.0));
    if (trackingTwips != state.tracking) {
        // \expnd counts quarter points, which are 5 twips, for readers without the finer word: 12
        // twips give 2 here and 12 in \expndtw. The exact value comes last so that it prevails.
        buffer.writeTag("expnd", clampToInt32(trackingTwips / 5));
        buffer.writeTag("expndtw", clampToInt32(trackingTwips));
        state.tracking = trackingTwips;
    }
}

std::uint64_t TQRTFExporter::writeCharacters(const AttributedString& string, Range run, const Dictionary& attributes,
                                             TQRTFExporterState& state, const WriteContext& context,
                                             TQRTFBuffer& buffer) {
    // The run's characters share these fonts. The method returns how many it wrote, which can be
    // fewer than the run holds, because it stops after a section break and, in lists, after a
    // paragraph break.
    const RunFonts fonts = runFonts(attributes);
    const QString& text = string.string();
    std::uint64_t i = run.location;
    const std::uint64_t end = run.end();
    while (i < end) {
        const char16_t c = text.at(static_cast<qsizetype>(i)).unicode();
        // Moved on before the character is written, so that the stops at the end of the loop count
        // the break itself as done.
        ++i;
        writeFontFor(c, fonts, state, buffer);

        // Ends of text are written as characters and not as \par. They can still set the break
        // flags below, which decide what the next text starts with.
        const bool paragraphBreak = !isEndOfText(c) && TQUDBCharacterIsParagraphBreak(c);
        if (c >= 0xF7EC && c <= 0xF7FF) {
            // The characters count down from 0xF7FF: that one is index 0, 0xF7EC is index 19.
            // Without a provider the character leaves no text.
            if (context.variableProvider)
                buffer.writeUnicodeString(context.variableProvider->getVariableStringWithIndex(0xF7FF - c));
        } else if (c == TQDirectionBreakSpaceCharacter) {
            // The space stands in a group with a mark of the paragraph's direction.
            buffer.openGroup();
            buffer.writeTag(valueOf(state.paragraphDirection, 0) == 1 ? "rtlmark" : "ltrmark");
            buffer.writeUnicodeString(u" ");
            buffer.closeGroup();
        } else if (c == TQDateCharacter) {
            if (const auto* date = attributes.valueForKey<TQInlineDate>(kInlineDateKey)) {
                // Without a provider the current time is used for each date type. With one, type 0
                // is the current time, 1 the creation date and 2 the opening date; another type
                // writes nothing.
                QDateTime when = QDateTime::currentDateTime();
                bool write = true;
                if (const TQTextVariableProvider* provider = context.variableProvider) {
                    switch (date->dateType()) {
                    case 0: break;
                    case 1: when = provider->creationDate(); break;
                    case 2: when = provider->openingDate(); break;
                    default: write = false; break;
                    }
                }
                if (write) buffer.writeUnicodeString(date->getStringForDate(when));
            }
        } else if (c == TQTotalPagesCharacter) {
            // Counts and page numbers depend on the reader's own layout, so they are written as
            // fields and not as the numbers of this one.
            writeFieldResult("NUMPAGES", {}, buffer);
        } else if (c == TQPageNumberCharacter) {
            writeFieldResult("PAGE", {}, buffer);
        } else if (c == 0xF700) {
            // The character stands in for a glyph; what is written is the text that its attribute
            // holds.
            if (const auto* glyph = attributes.valueForKey<String>(kInlineStringGlyphKey))
                buffer.writeUnicodeString(glyph->string());
        } else if (paragraphBreak) {
            // The break words end the paragraph themselves: a reader makes no second break of them.
            switch (c) {
            // Both kinds of section break are written alike. Which one it was is told by the start
            // word of the next section block, from the flag set below.
            case 0xF501:
            case 0xF502: buffer.writeTag("sect"); break;
            case 0xF503: buffer.writeTag("column"); break;
            case 0x000C: buffer.writeTag("page"); break;
            default: buffer.writeTag("par"); break;
            }
        } else {
            buffer.writeUnicodeCharacter(c);
        }

        state.lastCharWasParagraphBreak = TQUDBCharacterIsParagraphBreak(c);
        state.lastCharWasSectionBreak = isSectionBreak(c);
        // Leaves the run so that processString can write the next section's words before more
        // text. The page-style flag changes at section breaks alone and otherwise keeps its value
        // until a section block uses it.
        if (state.lastCharWasSectionBreak) {
            state.lastCharWasPageStyleBreak = isPageStyleBreak(c);
            break;
        }
        if (state.lastCharWasParagraphBreak && state.breakEveryParagraph) break;
    }
    return i - run.location;
}

// Writes a field as two groups, its instruction and a result to show until a reader works out the
// real one. The spaces around the instruction keep it apart from an argument after it.
void TQRTFExporter::writeFieldResult(const char* instruction, const QString& argument, TQRTFBuffer& buffer) {
    buffer.openGroup();
    buffer.writeTag("field");
    buffer.openGroup();
    buffer.writeTag("*");
    buffer.writeTag("fldinst");
    buffer.openGroup();
    buffer.appendString(" ");
    buffer.appendString(instruction);
    buffer.appendString(" ");
    if (!argument.isEmpty()) buffer.writeUnicodeString(argument);
    buffer.closeGroup();
    buffer.closeGroup();
    buffer.openGroup();
    buffer.writeTag("fldrslt");
    buffer.openGroup();
    buffer.appendString(" ? ");
    buffer.closeGroup();
    buffer.closeGroup();
    buffer.closeGroup();
}

}  // namespace kavrit
