/*
 * Writes a model string as plain text in two stages: a recursive walk appends UTF-16 units with
 * direction flags to a buffer, and the finished buffer is then encoded. producePlainTextBuffer
 * prepares the autotitle map, walks the document with processString and ends with writeNotes.
 * processString calls itself for inline content and, by way of writeTable, for cells; each level
 * gets its own Context, which settles separators, starting direction, progress and the autotitle
 * resolver. The walk collects the notes it meets in notes_, so the notes can only be written after
 * the text.
 */
#include "interchange/text/TQPlainTextExporter.h"

#include "maps/TQAutotitleMap.h"

#include "layout/TQLayoutAttributeValues.h"
#include "layout/TQListSymbol.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/styles/TQListStyle.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlyphGeneration.h"

#include "base/encoding/TQTextEncodingConverters.h"
#include "base/unicode/TQUDB.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <optional>
#include <set>

namespace kavrit {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kBullet = 0x2022;
// A private use unit, with no meaning outside the model's text; processString writes U+00A0 for
// it.
constexpr char16_t kFixedWidthNoBreakSpace = 0xF504;
// What a page number or page count shows where no page is.
constexpr char16_t kPageNumberStandIn = u'#';
// Progress goes out every this many runs.
constexpr std::uint64_t kProgressRunInterval = 11;

// One past the last position: {8, 6} ends at 14.
std::uint64_t endOf(Range r) { return r.location + r.length; }

// A paragraph without a direction attribute of the expected type counts as left to right.
bool isRTLParagraph(const Dictionary& attributes) {
    const auto* direction = objectCast<const TQParagraphDirection>(attributes.rawObjectForKey(xml_direction));
    return direction && direction->isRTL();
}

}  // namespace

// ---- buffer ---------------------------------------------------------------------------------

void TQPlainTextBuffer::addUnicode(char16_t unit, bool isRTL) {
    // Both vectors must grow together: getDataForEncoding finds a paragraph's direction by the
    // index of its first unit.
    units_.push_back(unit);
    directions_.push_back(isRTL ? 1 : 0);
}

// The range is cut off at the string's end, so a string of 5 units with {3, 10} gives units 3 and
// 4, and a location past the end gives nothing.
void TQPlainTextBuffer::addString(const QString& string, bool isRTL, Range range) {
    const std::uint64_t end = std::min<std::uint64_t>(endOf(range), std::uint64_t(string.size()));
    for (std::uint64_t i = range.location; i < end; ++i) addUnicode(string.at(qsizetype(i)).unicode(), isRTL);
}

void TQPlainTextBuffer::addString(const QString& string, bool isRTL) {
    addString(string, isRTL, Range{0, std::uint64_t(string.size())});
}

QString TQPlainTextBuffer::getString() const {
    // The length is passed along, so a zero unit in the text does not end the string; the result
    // holds its own copy of the units.
    return QString(reinterpret_cast<const QChar*>(units_.data()), qsizetype(units_.size()));
}

QByteArray TQPlainTextBuffer::getDataForEncoding(std::int32_t encoding, int noMappingBehaviour) const {
    const std::size_t count = units_.size();
    QByteArray data;
    // Each unit goes out low byte first, so U+05D0 becomes D0 05 and three units make 8 bytes with
    // the mark. Every unit can be written, so the no-mapping behaviour plays no part here.
    if (encoding == TQEncodingNumber::Unicode) {
        data.reserve(qsizetype(2 + 2 * count));
        data.append(char(0xFF));
        data.append(char(0xFE));
        for (const char16_t u : units_) {
            data.append(char(u & 0xFF));
            data.append(char(u >> 8));
        }
        return data;
    }
    // These two converters need an embedding level for each unit, which is worked out from the
    // character classes and the stored directions before anything is converted.
    if (encoding == TQEncodingNumber::HebrewMac || encoding == TQEncodingNumber::ArabicMac) {
        std::vector<std::int32_t> classes(count);
        std::vector<std::int16_t> levels(count);
        for (std::size_t i = 0; i < count; ++i) classes[i] = std::int32_t(TQUDBGetCharacaterDirection(units_[i]));
        // One paragraph at a time, through its break; the base direction of its first unit.
        for (std::size_t start = 0; start < count;) {
            std::size_t end = start;
            while (end < count && !TQUDBCharacterIsParagraphBreak(units_[end])) ++end;
            // Takes the break into the paragraph it ends. It also moves the loop on when a
            // paragraph is nothing but its break: two units, two breaks and one unit give the
            // stretches 0 to 3, 3 to 4 and 4 to 5.
            if (end < count) ++end;
            // Classes and levels are passed from the paragraph's start, so the resolver sees this
            // paragraph alone. Of the stored directions only that of the first unit counts; flags
            // that change later in the paragraph have no effect.
            TQBidiAlgorithm::resolveDirectionsUnicode(directions_[start] ? 1 : 0, classes.data() + start,
                                                      levels.data() + start, end - start);
            start = end;
        }
        // The resolver fills signed levels while the converters read unsigned ones, hence the
        // copy.
        std::vector<std::uint16_t> unsignedLevels(levels.begin(), levels.end());
        const auto convert =
            encoding == TQEncodingNumber::HebrewMac ? TQConvertFromUnicodeToMacHebrew : TQConvertFromUnicodeToMacArabic;
        // The first call has no target and only gives the byte count; the second must get the same
        // arguments, or the size would not fit what it writes.
        const std::size_t size = convert(noMappingBehaviour, units_.data(), unsignedLevels.data(), count, nullptr, 0);
        data.resize(qsizetype(size));
        convert(noMappingBehaviour, units_.data(), unsignedLevels.data(), count,
                reinterpret_cast<std::uint8_t*>(data.data()), size);
        return data;
    }
    // Measured first and written second, as above.
    const std::size_t size = TQConvertFromUnicodeTo8Bit(encoding, noMappingBehaviour, units_.data(), count, nullptr, 0);
    data.resize(qsizetype(size));
    const std::size_t written = TQConvertFromUnicodeTo8Bit(encoding, noMappingBehaviour, units_.data(), count,
                                                           reinterpret_cast<std::uint8_t*>(data.data()), size);
    // Cuts the data to what the second call reports, and never lengthens it beyond the bytes that
    // were allocated.
    data.resize(qsizetype(std::min(written, size)));
    return data;
}

// ---- exporter -------------------------------------------------------------------------------

TQPlainTextExporter::TQPlainTextExporter(const AttributedString& documentString, const TQAutotitleSetup* autotitleSetup,
                                         const TQTrackChangesDisplayMode* trackChangesDisplayMode,
                                         const TQXReferenceResolver* referenceResolver,
                                         const TQNoteStreamContainer* noteStreamContainer,
                                         TQPlainTextExportOptions options)
    : documentString_(&documentString), autotitleSetup_(autotitleSetup),
      trackChangesDisplayMode_(trackChangesDisplayMode), referenceResolver_(referenceResolver),
      noteStreamContainer_(noteStreamContainer), options_(options) {
    // Sized once here because addNote indexes it by stream. Without a container it stays empty and
    // writeNotes has nothing to do.
    if (noteStreamContainer_) notes_.resize(noteStreamContainer_->streams().size());
}

QByteArray TQPlainTextExporter::producePlainText(const TQTextVariableProvider* variableProvider,
                                                 TQOperationProgressNotifier* progress, std::int32_t encoding,
                                                 int noMappingBehaviour, TQPlainTextLastCharacter last) {
    if (progress) progress->phaseDidStart(QCoreApplication::translate("TQPlainTextExporter", "Writing Plain Text..."));
    // Encoding waits for the complete text, as the Mac encodings resolve whole paragraphs. It
    // still belongs to the progress phase, which ends after it.
    const TQPlainTextBuffer buffer = producePlainTextBuffer(variableProvider, progress, last);
    QByteArray data = buffer.getDataForEncoding(encoding, noMappingBehaviour);
    if (progress) progress->phaseDidFinish();
    return data;
}

TQPlainTextBuffer TQPlainTextExporter::producePlainTextBuffer(const TQTextVariableProvider* variableProvider,
                                                              TQOperationProgressNotifier* progress,
                                                              TQPlainTextLastCharacter last) {
    TQPlainTextBuffer buffer;
    // The context holds a bare pointer to the map, so this reference has to live until
    // processString returns.
    const Ref<TQAutotitleMap> map = makeRef<TQAutotitleMap>();
    map->setScheme(Ref<const TQAutotitleSetup>(autotitleSetup_));
    map->setTrackChangesDisplayMode(trackChangesDisplayMode_);
    map->setTotalTextLength(documentString_->length());
    map->resetPointers();
    Context context;
    context.variableProvider = variableProvider;
    context.autotitleMap = map.get();
    context.out = &buffer;
    context.progress = progress;
    // Applies to the document string alone; cells, notes and inline strings set their own value.
    context.truncateLastCharacter = last == TQPlainTextLastCharacter::drop;
    processString(*documentString_, context);
    // Must follow processString, which fills notes_ and writes the marks these notes repeat.
    writeNotes(variableProvider, buffer);
    return buffer;
}

QString TQPlainTextExporter::convertKavritStringToPlainString(const AttributedString& string,
                                                              const TQTextVariableProvider* variableProvider,
                                                              const TQAutotitleSetup* autotitleSetup,
                                                              const TQTrackChangesDisplayMode* trackChangesDisplayMode,
                                                              const TQXReferenceResolver* referenceResolver,
                                                              const TQNoteStreamContainer* noteStreamContainer,
                                                              bool expandStoryPointsInline) {
    // A fresh exporter for each call, so note numbers start at 1 every time.
    TQPlainTextExporter exporter(string, autotitleSetup, trackChangesDisplayMode, referenceResolver,
                                 noteStreamContainer,
                                 {.doListAttributes = false,
                                  .includeURLWithHyperlinks = false,
                                  .expandStoryPointsInline = expandStoryPointsInline});
    return exporter.producePlainTextBuffer(variableProvider, nullptr, TQPlainTextLastCharacter::keep).getString();
}

// Goes through the string by runs of equal attributes. An element at the start of a run writes its
// own text and sets consumed; if consumed stays 0, the run is written unit by unit. Either way the
// next round starts at offset plus consumed, which may lie inside a run or several runs further
// on.
void TQPlainTextExporter::processString(const AttributedString& string, const Context& context) {
    const QString& text = string.string();
    std::uint64_t n = string.length();
    // A string of one character that is to be dropped becomes empty and writes nothing.
    if (context.truncateLastCharacter && n > 0) --n;
    if (n == 0) return;
    TQPlainTextBuffer& out = *context.out;
    // In a cell, tab and CR are kept for writeTable, which ends cells and rows with them; the
    // cell's own breaks and tabs therefore need other characters, or the columns would shift.
    const char16_t paragraphCharacter = context.insideTable ? kLineSeparator : u'\r';
    const char16_t tabCharacter = context.insideTable ? u' ' : u'\t';
    // Local to this call, so lists in a cell or a note count on their own and leave the numbering
    // of the surrounding text alone.
    TQListStatus listStatus;
    bool isRTL = context.containingIsRTL;
    bool paragraphStarts = true;
    std::uint64_t runs = 0;

    // Inline content: the same walk without paragraphs, in the current direction.
    auto writeInline = [&](const AttributedString* inlineString, bool dropLast) {
        // A null string writes nothing, so callers can pass on a rendering that failed.
        if (!inlineString) return;
        Context inner = context;
        // Positions in the inline string are not positions in the text the map numbers, so
        // autotitles in it write nothing. Progress is cleared too, since its percentage is
        // reckoned on the outer length. insideTable is kept, so a break in a cell's hyperlink text
        // is still replaced.
        inner.autotitleMap = nullptr;
        inner.progress = nullptr;
        inner.isInline = true;
        inner.containingIsRTL = isRTL;
        inner.truncateLastCharacter = dropLast;
        processString(*inlineString, inner);
    };

    std::uint64_t offset = 0;
    while (offset < n) {
        Range run;
        // The search is limited to what is left, so the run starts at offset even when the
        // attributes began earlier.
        const AttributedString::Attributes attributes =
            string.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, Range{offset, n - offset});
        const Dictionary& d = *attributes;
        const std::uint64_t runEnd = std::min(endOf(run), n);
        bool listParagraph = false;

        // Direction and list symbol are settled once, from the attributes of the paragraph's first
        // run; isRTL then holds for its later runs. Inline content skips this and keeps the
        // direction it was given.
        if (!context.isInline && paragraphStarts) {
            paragraphStarts = false;
            isRTL = isRTLParagraph(d);
            const std::int64_t level =
                d.containsKey(kListLevel) ? layoutvalues::integerOf(d.rawObjectForKey(kListLevel)) : 0;
            // The range check also guards the two key arrays below, which are indexed by level -
            // 1.
            if (options_.doListAttributes && level >= 1 && level <= TQListStyle::kLevelCount) {
                // One tab a level: a level 2 paragraph starts with two tabs, its symbol and one
                // more tab.
                for (std::int64_t k = 0; k < level; ++k) out.addUnicode(tabCharacter, isRTL);
                const auto* listStyle = objectCast<const TQListStyle>(d.rawObjectForKey(kListStyleKey));
                if (!listStyle) {
                    out.addUnicode(kBullet, isRTL);
                } else {
                    const auto index = std::size_t(level - 1);
                    Ref<const TQListLevelAttributes> levelAttributes;
                    // An override among the paragraph's attributes goes before the list style's
                    // own level.
                    if (const auto* o = objectCast<const TQListLevelAttributesOverride>(
                            d.rawObjectForKey(allListLevelOverrideKeys()[index])))
                        levelAttributes = o->resolveListLevelAttributesWithStyle(*listStyle, std::int32_t(level));
                    else
                        levelAttributes = listStyle->listLevelAttributesForLevel(std::int32_t(level));
                    const std::int64_t startAt =
                        layoutvalues::integerOf(d.rawObjectForKey(allListStartAtKeys()[index]), 1);
                    TQListSymbol symbol(0, false, levelAttributes, std::int32_t(level), startAt);
                    // The step has to come before resolvedString: the symbol is made with 0 and
                    // gets its place in the count here.
                    listStatus.stepListSymbol(symbol);
                    const QString symbolText = symbol.resolvedString();
                    // The last unit of the symbol is left out and the tab below stands in its
                    // place, so a symbol of 3 units gives 2 and a tab. The lower bound of 0 covers
                    // an empty symbol.
                    out.addString(symbolText.left(std::max<qsizetype>(0, symbolText.size() - 1)), isRTL);
                    out.addUnicode(tabCharacter, isRTL);
                }
                listParagraph = true;
            } else {
                // A paragraph outside any list ends the running count.
                listStatus.resetStatus();
            }
        }

        // Only the first character of the run is looked at here. If its object is missing,
        // consumed stays 0 and the character goes through the ordinary loop below.
        const char16_t first = text.at(qsizetype(offset)).unicode();
        std::uint64_t consumed = 0;
        // At offset 10 a range {8, 6} ends at 14 and gives 4, or 2 when n is 12. The least is 1,
        // since 0 would mean that nothing was handled.
        auto consumeTo = [&](Range r) { consumed = std::max<std::uint64_t>(1, std::min(endOf(r), n) - offset); };
        switch (first) {
        case TQReferenceCharacter:
            if (const auto* reference = d.valueForKey<TQReference>(kInlineReferenceKey)) {
                const Ref<const AttributedString> rendered =
                    TQGenerateReferenceRenderedString(*reference, referenceResolver_, d);
                writeInline(rendered.get(), true);
                // The range is asked of the whole string rather than the run, so a reference whose
                // attributes change midway is still written once.
                consumeTo(getReferenceRangeAtOffset(string, offset));
            }
            break;
        case TQAutotitleCharacter:
            if (const auto* autotitle = d.valueForKey<TQAutotitle>(kInlineAutotitleKey)) {
                if (context.autotitleMap) {
                    Range titleRange{};
                    const Ref<const AttributedString> shown = context.autotitleMap->getStringForAutotitle(
                        *autotitle, d, offset, context.variableProvider, &titleRange, nullptr, TQEndOfTextCharacter);
                    writeInline(shown.get(), true);
                }
                // Done without a map as well, so the placeholder's own characters do not get into
                // the text.
                consumeTo(getAutotitleRangeAtOffset(string, offset));
            }
            break;
        case TQCitationCharacter:
            if (const auto* citation = d.valueForKey<TQExternalCitation>(kInlineExternalCitationKey)) {
                if (citation->renderAsFinal()) {
                    const Ref<const AttributedString> rendered = citation->renderedString();
                    // The last character is dropped, so a rendering needs at least two to show
                    // anything.
                    if (rendered && rendered->length() >= 2) writeInline(rendered.get(), true);
                } else {
                    const QString temp = citation->tempCitation() ? citation->tempCitation()->string() : QString();
                    // An unfinished citation shows its temporary text in braces: abc gives {abc},
                    // and no text gives {}.
                    out.addString(QStringLiteral("{%1}").arg(temp), isRTL);
                }
                consumeTo(getCitationRangeAtOffset(string, offset));
            }
            break;
        case kTQInlineStringGlyphCharacter:
            if (const auto* glyph = d.valueForKey<String>(kInlineStringGlyphKey)) {
                out.addString(glyph->string(), isRTL);
                // The string stands for the whole run, however many placeholder characters that
                // has.
                consumed = runEnd - offset;
            }
            break;
        case TQHyperlinkCharacter:
            if (const auto* hyperlink = d.valueForKey<TQHyperlink>(kHyperlinkKey)) {
                // Display text is written to its last character, unlike the rendered strings
                // above, whose last one is dropped.
                if (hyperlink->displayText() && hyperlink->displayText()->length() > 0)
                    writeInline(hyperlink->displayText().get(), false);
                if (options_.includeURLWithHyperlinks)
                    out.addString(QStringLiteral("(%1)").arg(hyperlink->urlString()), isRTL);
                consumed = runEnd - offset;
            }
            break;
        case TQStoryPointCharacter:
            if (const auto* storyPoint = d.valueForKey<TQStoryPoint>(kInlineStoryPointKey)) {
                if (options_.expandStoryPointsInline) out.addString(storyPoint->name(), isRTL);
                consumeTo(getStoryPointRangeAtOffset(string, offset));
            }
            break;
        case TQLiveLocatorCharacter:
            if (const auto* locator = d.valueForKey<TQLiveLocator>(xml_live_locator)) {
                out.addString(locator->displayText(), isRTL);
                consumeTo(getLiveLocatorRangeAtOffset(string, offset));
            }
            break;
        case TQNoteCharacter:
            if (const auto* note = d.valueForKey<TQNote>(kInlineNoteKey)) {
                // The mark appears where the reference stands, while the note itself waits in
                // notes_. A note that addNote cannot place gets no mark, but its character is
                // still used up.
                writeNoteMark(addNote(*note), out);
                consumed = 1;
            }
            break;
        case TQTableCharacter:
            if (const auto* table = d.valueForKey<TQTable>(kInlineTableKey)) {
                const std::uint64_t identification = table->identification();
                std::uint64_t i = offset;
                // Neighbouring table characters with the same identification are parts of one
                // table, each with its own rows. The loop may run past the end of this attribute
                // run; it takes at least the first character, so consumed is never 0 here.
                while (i < n && text.at(qsizetype(i)).unicode() == TQTableCharacter) {
                    const auto* rows = string.attributeAtIndex(kInlineTableKey, i).get();
                    const auto* rowGroup = objectCast<const TQTable>(rows);
                    if (!rowGroup || rowGroup->identification() != identification) break;
                    writeTable(*rowGroup, i, context, rowGroup->grid() && rowGroup->grid()->isRTL());
                    ++i;
                }
                consumed = i - offset;
            }
            break;
        default: break;
        }

        if (consumed == 0) {
            // An ordinary run, one character at a time.
            std::uint64_t i = offset;
            while (i < runEnd) {
                const char16_t c = text.at(qsizetype(i)).unicode();
                ++i;
                // Variables count down from the last character: that one is index 0, the one
                // before it index 1. Without a provider nothing is written.
                if (c >= TQFirstDocumentVariableCharacter && c <= TQLastDocumentVariableCharacter) {
                    if (context.variableProvider)
                        out.addString(
                            context.variableProvider->getVariableStringWithIndex(TQLastDocumentVariableCharacter - c),
                            isRTL);
                } else if (c == TQDirectionBreakSpaceCharacter) {
                    out.addUnicode(u' ', isRTL);
                } else if (c == TQPageStyleBreakCharacter) {
                    out.addUnicode(u'\f', isRTL);
                } else if (c == TQSectionBreakCharacter || c == TQColumnBreakCharacter || c == u'\r') {
                    out.addUnicode(paragraphCharacter, isRTL);
                } else if (c == kFixedWidthNoBreakSpace) {
                    out.addUnicode(0x00A0, isRTL);
                } else if (c == TQGraphicObjectCharacter) {
                    // Nothing shows in plain text; a text box's autotitles are counted at their
                    // places in the box, as layout numbers them.
                    const AttributedString::Attributes at = string.attributesAtIndex(i - 1);
                    if (const auto* box = at->valueForKey<TQTextBox>(kInlineElementObjectKey);
                        box && box->text() && context.autotitleMap) {
                        // i has already moved on, so i - 1 is the place of the box. A box has a
                        // single story, hence 0, where a table has one for each cell.
                        TQInnerTextAutotitleResolver inside(*context.autotitleMap, i - 1, 0);
                        GG_AskTextBoxAutotitles(*box->text(), inside, context.variableProvider);
                    }
                } else if (c == TQBookmarkCharacter || c == TQIndexMarkCharacter || c == TQStoryPointCharacter ||
                           c == TQCustomInlineCharacter) {
                    // Nothing shows in plain text.
                } else if (c == TQPageNumberCharacter || c == TQTotalPagesCharacter) {
                    out.addUnicode(kPageNumberStandIn, isRTL);
                } else if (c == TQDateCharacter) {
                    const AttributedString::Attributes at = string.attributesAtIndex(i - 1);
                    if (const auto* date = at->valueForKey<TQInlineDate>(kInlineDateKey)) {
                        const std::int32_t type = date->dateType();
                        // Type 2 is the opening date, type 1 the creation date and type 0 the
                        // present time. Without a provider types 1 and 2 show the present time
                        // too; any other type writes nothing.
                        if (type == 2 && context.variableProvider)
                            out.addString(date->getStringForDate(context.variableProvider->openingDate()), isRTL);
                        else if (type == 1 && context.variableProvider)
                            out.addString(date->getStringForDate(context.variableProvider->creationDate()), isRTL);
                        else if (type == 0 || ((type == 1 || type == 2) && !context.variableProvider))
                            out.addString(date->getStringForDate(QDateTime::currentDateTime()), isRTL);
                    }
                } else if (c == u'\t') {
                    out.addUnicode(tabCharacter, isRTL);
                } else {
                    out.addUnicode(c, isRTL);
                }
                // Tests the model's character, not the unit written for it, so the replacement
                // characters used in cells make no difference.
                if (TQUDBCharacterIsParagraphBreak(c) || c == TQSectionBreakCharacter) {
                    paragraphStarts = true;
                    if (i < runEnd) {
                        if (listParagraph) break;
                        listStatus.resetStatus();
                        paragraphStarts = false;
                    }
                }
            }
            consumed = i - offset;
        }
        offset += consumed;
        // Counts rounds of the loop, not characters; at offset 250 of 1000 it reports 25.
        if (context.progress && ++runs % kProgressRunInterval == 0)
            context.progress->updatePhaseProgress(double(offset) / double(n) * 100);
    }
}

// Walks the grid row by row and writes each cell where it is first met. A cell two columns wide in
// a row of three gives one field: column goes from 0 to 2 and a tab follows, then the last cell
// takes it to 3 and the row ends with CR.
void TQPlainTextExporter::writeTable(const TQTable& table, std::uint64_t offset, const Context& context, bool isRTL) {
    if (!table.grid()) return;
    const TQGridSize size = table.grid()->gridSize();
    // A cell spanning rows is met again in each of them; its text is written the first time only,
    // and later rows get an empty field in its place.
    std::set<const TQTableCell*> written;
    Context cell = context;
    cell.progress = nullptr;
    // A cell has paragraphs of its own even if the table stands in inline content, so direction
    // and lists are worked out afresh from its attributes.
    cell.isInline = false;
    cell.containingIsRTL = false;
    cell.insideTable = true;
    // The cell's last character is left out, as the tab or CR below closes the field.
    cell.truncateLastCharacter = true;
    for (std::int64_t row = 0; row < size.height; ++row) {
        if (size.width < 1) continue;
        std::int64_t column = 0;
        while (column < size.width) {
            const Ref<const TQTableCell> c = table.getCellAtGridPoint(TQGridPoint{column, row});
            std::int64_t advance = 1;
            if (c) {
                if (written.insert(c.get()).second && c->contents()) {
                    // The cell's autotitles at their places in the cell, its index the story, as
                    // layout numbers them.
                    std::optional<TQInnerTextAutotitleResolver> autotitles;
                    if (context.autotitleMap) {
                        const auto& all = table.cells();
                        const auto at = std::find_if(all.begin(), all.end(),
                                                     [&](const auto& each) { return each.get() == c.get(); });
                        autotitles.emplace(*context.autotitleMap, offset, std::uint64_t(at - all.begin()));
                    }
                    // Points into the optional above, which ends with this block, so it is set
                    // anew before every processString call.
                    cell.autotitleMap = autotitles ? &*autotitles : nullptr;
                    processString(*c->contents(), cell);
                }
                // Steps to the cell's right edge, and by at least 1 so that the loop always ends.
                advance = std::max<std::int64_t>(1, c->gridRect().origin.x + c->gridRect().size.width - column);
            }
            column += advance;
            context.out->addUnicode(column < size.width ? u'\t' : u'\r', isRTL);
        }
    }
}

// Files the note under its stream and returns its place, both counted from 0: the third note of
// the second stream gives {2, 1}. Without a container, or with a stream the container does not
// list, the note is not kept and the mark stays at -1.
TQPlainTextExporter::NoteMark TQPlainTextExporter::addNote(const TQNote& note) {
    if (!noteStreamContainer_) return {};
    const TQNoteStreamList& streams = noteStreamContainer_->streams();
    // Streams are matched by identity, not by content.
    const auto found = std::find_if(streams.begin(), streams.end(),
                                    [&](const Ref<TQNoteStream>& s) { return s.get() == note.stream(); });
    if (found == streams.end()) return {};
    const auto streamIndex = std::size_t(found - streams.begin());
    notes_[streamIndex].push_back(Ref<const TQNote>(&note));
    return {std::int64_t(notes_[streamIndex].size() - 1), std::int64_t(streamIndex)};
}

// {2, 1} gives **3**: one star more than the stream index on either side, and the number counted
// from 1. The mark is flagged left to right in every paragraph.
void TQPlainTextExporter::writeNoteMark(NoteMark mark, TQPlainTextBuffer& out) {
    if (mark.index < 0 || mark.streamIndex < 0) return;
    const QString stars(qsizetype(mark.streamIndex + 1), u'*');
    out.addString(stars, false);
    out.addString(QString::number(mark.index + 1), false);
    out.addString(stars, false);
}

void TQPlainTextExporter::writeNotes(const TQTextVariableProvider* variableProvider, TQPlainTextBuffer& out) {
    const bool any = std::any_of(notes_.begin(), notes_.end(), [](const auto& list) { return !list.empty(); });
    // Without notes the text gets no extra CR at its end.
    if (!any) return;
    out.addUnicode(u'\r', false);
    // No autotitle map is set, so autotitles in notes write nothing; insideTable is off, so
    // paragraphs in notes end with CR.
    Context context;
    context.variableProvider = variableProvider;
    context.out = &out;
    context.truncateLastCharacter = true;
    // Notes met inside notes are numbered after these and written with them.
    for (std::size_t s = 0; s < notes_.size(); ++s) {
        // The size is read again each round, because processString below can add notes to this
        // very list.
        for (std::size_t i = 0; i < notes_[s].size(); ++i) {
            // Held by its own reference, not one into the list: a note added during processString
            // may move the list's storage.
            const Ref<const TQNote> note = notes_[s][i];
            writeNoteMark({std::int64_t(i), std::int64_t(s)}, out);
            // A note without text still gets its mark and its CR, so every mark written here has a
            // line.
            if (note->text()) processString(*note->text(), context);
            out.addUnicode(u'\r', false);
        }
    }
}

}  // namespace kavrit
