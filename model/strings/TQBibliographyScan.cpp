/*
 * Walks a text once and swaps in new citation objects, entering tables and notes by calling the
 * same scan on their strings, then places, replaces or removes the bibliography section. One
 * citation index runs through the text and its nested scans, so result entries are matched purely
 * by the order in which citations are met. A context reached through a thread-local pointer keeps
 * the nested scans from repeating log messages. Each replacement is made inside a modification
 * scope, and changes of length go to the client. In probe mode the walk returns at the first
 * difference it finds, before editing anything.
 */
#include "model/strings/TQBibliographyScan.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQString.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/ScopeGuard.h"

#include <algorithm>

namespace kavrit {

// The hook is a function-local static, so it is built on the first call and can be used from
// another source file's static initialisation.
Hook<const TQCitationBuilderServices*>& TQCitationBuilderServices::servicesHook() {
    static Hook<const TQCitationBuilderServices*> hook("TQCitationBuilderServices");
    return hook;
}

Hook<TQNoteStringWrapperProvider>& TQNoteStringWrapperHook() {
    static Hook<TQNoteStringWrapperProvider> hook("TQNoteStringWrapperProvider");
    return hook;
}

namespace {

char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

// State shared by one scan and the scans it runs on notes and cells.
struct ScanContext {
    // One flag serves all three result lists: after the first short list is logged, a second short
    // list in the same scan stays silent.
    bool reportedShortList = false;
    bool reportedNoBuilder = false;
};

// The entry of a list at the index; null when the list is absent, or too short (logged once).
const QString* entryAt(const std::optional<QStringList>& list, std::uint64_t index, const char* name,
                       ScanContext& context) {
    if (!list) return nullptr;
    // The pointer leads into the caller's list and holds only while that list is unchanged. With 3
    // entries, index 2 gives the last one and index 3 gives null, which leaves the citation's own
    // value in place.
    if (index < static_cast<std::uint64_t>(list->size())) return &(*list)[static_cast<qsizetype>(index)];
    if (!context.reportedShortList) {
        context.reportedShortList = true;
        TQLog_imp(1, QStringLiteral("applyBibliographyScan: the %1 list holds %2 entries, citation %3 has none: kept"),
                  QString::fromLatin1(name), list->size(), index);
    }
    return nullptr;
}

// Without an explicit part the ranges are reported in the main column.
Ref<const TQDocumentPart> partOf(const TQBibliographyScanOptions& options) {
    return options.documentPart ? options.documentPart : TQDocumentPart::mainColumnPart();
}

void tellClient(const TQBibliographyScanOptions& options, std::uint64_t offset, std::uint64_t length,
                std::int64_t delta) {
    // An edit that keeps the length is not reported, even though the text may have changed.
    if (!options.lengthChangeClient || delta == 0) return;
    // The range has the length from before the edit, while delta is new length minus old: 4
    // characters replaced by 7 are reported as length 4, delta 3.
    const TQTextLocationRange range{TQTextLocationMakeByChangingFineOffset(offset, options.textLocation), length};
    const auto changed = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(partOf(options), range);
    options.lengthChangeClient->elementLengthChangedAtTextLocationRangeDelta(*changed, delta);
}

// The final text of a citation from the RTF entry; null keeps the old one (no builder or reader
// installed).
Ref<const AttributedString> finalCitationFromRTF(const QString& rtf, const TQExternalCitation& citation,
                                                 const Dictionary& attributesAtCitation,
                                                 const TQBibliographyScanResults& results, ScanContext& context) {
    // A citation that removes itself gets an empty final text rather than null, because null would
    // make the caller keep the old one.
    if (citation.selfRemove()) return AttributedString::make();
    const TQCitationBuilderServices* builders = TQCitationBuilderServices::installed();
    const TQRTFReaderServices* readers = TQRTFReaderServices::installed();
    if (!builders || !readers) {
        if (!context.reportedNoBuilder) {
            context.reportedNoBuilder = true;
            TQLog_imp(1, QStringLiteral("applyBibliographyScan: no citation builder or RTF reader: final texts kept"));
        }
        return nullptr;
    }
    // Partial enclosing needs both the setting and a leading '^' in the temporary text. The
    // citation passed in is the one still in the document, so its previous temporary text decides,
    // not the new entry.
    const bool partialEnclose = results.partialEncloseEnabled && citation.tempCitation() &&
                                citation.tempCitation()->string().startsWith(QLatin1Char('^'));
    try {
        const Ref<TQResolvedCitationRTFBuilder> builder = builders->makeResolvedCitationRTFBuilder(
            attributesAtCitation, results.citationStyleMappings, citation.suppressSuperscript());
        // The parser reports to the builder, so the builder must exist first, and its result may
        // be asked for only after parseRTF has run.
        const Ref<TQRTFParser> parser =
            readers->makeParserWithRTFDataDocumentBuilderProgressNotifier(rtf.toUtf8(), builder, nullptr);
        parser->parseRTF();
        const Ref<AttributedString> built = builder->buildResultWithBracketCharacterPartialEncloseSuperscript(
            citation.dontEnclose() ? 0 : results.bracketCharacter, partialEnclose,
            results.superscript && !citation.suppressSuperscript());
        if (built) return built;
        // A null result is raised as an exception so that it takes the same path as a parse error:
        // logged, then replaced by the placeholder text below.
        TQRaise(kInternalInconsistencyException, QStringLiteral("no citation built"));
    } catch (const Exception& e) {
        TQLog_imp(1, QStringLiteral("Error reading citation RTF: %1"), e.reason());
    }
    // Failed reading yields visible question marks with the citation's attributes. As this is not
    // null, it does replace the old final text.
    return AttributedString::make(QStringLiteral("???"), makeRef<Dictionary>(attributesAtCitation));
}

}  // namespace

bool TQString::applyBibliographyScan(const TQBibliographyScanResults& results, const TQBibliographyScanOptions& options,
                                     std::uint64_t* currentCitationIndex) {
    std::uint64_t localIndex = 0;
    // Nested scans pass the caller's counter by pointer and advance it in place; an outermost call
    // without one counts from 0 in a local.
    std::uint64_t& index = currentCitationIndex ? *currentCitationIndex : localIndex;
    static thread_local ScanContext* outerContext = nullptr;
    ScanContext ownContext;
    // The outermost scan on a thread uses its own context, and scans it starts find that one
    // through the pointer. The scoped value restores the pointer on every exit, including the
    // early returns of a probe.
    ScanContext& context = outerContext ? *outerContext : ownContext;
    const ScopedValue<ScanContext*> nesting(outerContext, &context);

    // Notes and cells take the citation lists; the bibliography is this text's alone.
    TQBibliographyScanResults nestedResults = results;
    // With a null bibliography a nested scan returns right after its walk, so no note or cell gets
    // a bibliography section.
    nestedResults.bibliographyString = nullptr;

    bool changed = false;
    // The dig options are consulted only here; the table and note branches below do not test them
    // again, so this set decides whether they are reached.
    const TQCharacterSet stops =
        citationScanCharacterSetWithDigInNotesDigInTables(options.digInNotes, options.digInTables);
    // The loop header does not advance, so every branch has to move offset itself. The length is
    // read anew each time because replacements change it.
    for (std::uint64_t offset = 0; offset < text_->length();) {
        while (offset < text_->length() && !stops.contains(unitAt(*text_, offset))) ++offset;
        if (offset >= text_->length()) break;
        const char16_t c = unitAt(*text_, offset);
        if (c == TQCitationCharacter) {
            const auto citation =
                refCast<const TQExternalCitation>(text_->attributeAtIndex(kInlineExternalCitationKey, offset));
            // A citation character without a citation object is stepped over and uses up no list
            // entry.
            if (!citation) {
                ++offset;
                continue;
            }
            const Range range = getCitationRangeAtOffset(*text_, offset);
            const Dictionary attributesAtCitation(*text_->attributesAtIndex(offset));
            Ref<const AttributedString> temp = citation->tempCitation();
            Ref<const AttributedString> final = citation->finalCitation();
            QString record = citation->xmlRecord();
            if (const QString* entry = entryAt(results.tempCitations, index, "temporary citation", context)) {
                const TQCitationBuilderServices* builders = TQCitationBuilderServices::installed();
                const QString filtered = builders ? builders->stringByFilteringForTempCitation(*entry) : *entry;
                // The new temporary text takes the attributes of the old one's first character, or
                // none when there was no old text.
                const Ref<Dictionary> first = temp && temp->length() > 0
                                                  ? makeRef<Dictionary>(*temp->attributesAtIndex(0))
                                                  : makeRef<Dictionary>();
                temp = AttributedString::make(filtered, first);
            }
            if (const QString* entry = entryAt(results.xmlRecords, index, "record", context)) record = *entry;
            // A null from the RTF step leaves final at the citation's present text, so a missing
            // builder does not blank it.
            if (const QString* entry = entryAt(results.finalCitations, index, "final citation", context))
                if (const auto built = finalCitationFromRTF(*entry, *citation, attributesAtCitation, results, context))
                    final = built;
            TQExternalCitation::Flags flags = citation->flags();
            // The option can only switch the flag on; a citation that already renders as final
            // keeps doing so without it.
            if (results.forceRenderAsFinal) flags.renderAsFinal = true;
            const auto replacement =
                makeRef<TQExternalCitation>(temp, final, record, flags, citation->identification());
            const Ref<AttributedString> model = replacement->modelString(*text_->attributesAtIndex(range.location));
            // The index moves on for unchanged citations too, otherwise the next citation would
            // read this one's entries.
            ++index;
            // The length is compared as well as the object, since the text standing in the
            // document can differ in length from what an equal citation would produce.
            if (model->length() != range.length || !replacement->isDeeplyEqual(*citation, false)) {
                if (options.justProbe) return true;
                {
                    const TQModificationScope<TQString> bracket(*this);
                    rawInsertAttributedCharactersRange(*model, range);
                }
                tellClient(options, range.location, range.length,
                           static_cast<std::int64_t>(model->length()) - static_cast<std::int64_t>(range.length));
                changed = true;
                // Scanning resumes behind the inserted text: a citation at 10 replaced by 7
                // characters continues at 17, so the new text is not scanned again.
                offset = range.location + std::max<std::uint64_t>(model->length(), 1);
            } else {
                // The maximum guarantees progress even if the citation's range were to end at or
                // before offset.
                offset = std::max(range.end(), offset + 1);
            }
            continue;
        }
        if (c == TQTableCharacter) {
            const auto table = refCast<const TQTable>(text_->attributeAtIndex(kInlineTableKey, offset));
            Ref<TQTable> copy;
            for (std::size_t i = 0; table && i < table->cells().size(); ++i) {
                TQBibliographyScanOptions inner = options;
                // Tables inside a cell are not entered, while notes in a cell still follow the
                // caller's option.
                inner.digInTables = false;
                inner.textLocation = TQTextLocationMakeTableCell(offset, i, 0);
                // Until some cell is known to change, each cell is only probed, so a table with
                // nothing to update is neither copied nor replaced.
                if (!copy) {
                    const Ref<const TQTableCell>& cell = table->cells()[i];
                    if (!cell || !cell->contents()) continue;
                    // The probe reads a copy: the row group undo holds is never touched.
                    const Ref<TQString> probe = TQString::byAttachingMutableAttributedString(
                        makeRef<AttributedString>(*cell->contents()), true);
                    const std::uint64_t before = index;
                    inner.justProbe = true;
                    // A probe that finds nothing has still counted the cell's citations, which
                    // leaves the index right for the next cell.
                    if (!probe->applyBibliographyScan(nestedResults, inner, &index)) continue;
                    // The probe advanced the index up to the first difference. Starting at 4 and
                    // stopping at the second citation it stands at 6, and must return to 4 so that
                    // the real scan below reads entries 4 and 5.
                    index = before;
                    if (options.justProbe) return true;
                    copy = table->copy();
                    const auto attributes = makeRef<Dictionary>(*text_->attributesAtIndex(offset));
                    attributes->setObjectForKey(copy, kInlineTableKey);
                    {
                        const TQModificationScope<TQString> bracket(*this);
                        // One table character replaces another, so offsets stay valid and the
                        // client needs no notice.
                        rawInsertAttributedCharactersRange(
                            *AttributedString::make(QString(QChar(TQTableCharacter)), attributes), Range{offset, 1});
                    }
                    changed = true;
                }
                const Ref<const TQTableCell>& cell = copy->cells()[i];
                if (!cell || !cell->contents()) continue;
                const Ref<TQString> cellString =
                    TQString::byAttachingMutableAttributedString(cell->willChangeContents(), true);
                // This cell's options may still be set to probing from the step above, which would
                // keep the real scan from writing.
                inner.justProbe = options.justProbe;
                if (cellString->applyBibliographyScan(nestedResults, inner, &index)) changed = true;
            }
            ++offset;
            continue;
        }
        if (c == TQNoteCharacter) {
            if (const auto note = refCast<const TQNote>(text_->attributeAtIndex(kInlineNoteKey, offset))) {
                const TQNoteStringWrapperProvider& wrapper = TQNoteStringWrapperHook().get();
                const Ref<TQString> noteString = wrapper ? wrapper(*note) : TQNoteStringModel(*note);
                if (noteString) {
                    TQBibliographyScanOptions inner = options;
                    // Notes within a note are not entered, but tables in it are, whatever the
                    // caller chose for tables.
                    inner.digInNotes = false;
                    inner.digInTables = true;
                    inner.documentPart = TQDocumentPart::documentPartWithNote(note);
                    inner.textLocation = TQTextLocationMakePlain(0);
                    // The note's string is edited in place, so the note character in this text is
                    // not replaced.
                    if (noteString->applyBibliographyScan(nestedResults, inner, &index)) {
                        if (options.justProbe) return true;
                        changed = true;
                    }
                }
            }
            ++offset;
            continue;
        }
        ++offset;
    }

    if (!results.bibliographyString) return changed;
    const Range section = rangeOfSectionWithTag(*text_, TQBibliographySectionTag);
    const bool hasSection = section.location != kNotFound && section.length > 0;
    if (results.bibliographyString->length() > 0) {
        // A non-empty bibliography counts as a change without being compared with the section
        // already there.
        if (options.justProbe) return true;
        const auto copy = makeRef<AttributedString>(*results.bibliographyString);
        const Range all{0, copy->length()};
        const TQModificationScope<TQString> bracket(*this);
        if (hasSection) {
            const Dictionary first(*text_->attributesAtIndex(section.location));
            matchPageRangingAttributesWithDictRange(*copy, *dictionaryByExtractingPageRangingAttributes(first), all);
            matchSectionRangingAttributesWithDictRange(*copy, *dictionaryByExtractingSectionRangingAttributes(first),
                                                       all);
            copy->addAttributeValueRange(kSectionTagKey, makeRef<String>(TQBibliographySectionTag), all);
            // The section's last character is left out, so its closing break or the end of text
            // survives. For a section of 21 characters, 20 are replaced; with 50 new ones the
            // delta is 30.
            const Range content{section.location, section.length - 1};
            rawInsertAttributedCharactersRange(*copy, content);
            tellClient(options, content.location, content.length,
                       static_cast<std::int64_t>(copy->length()) - static_cast<std::int64_t>(content.length));
        } else if (text_->length() > 0) {
            std::uint64_t end = text_->length() - 1;  // the end of text
            const Dictionary eot(*text_->attributesAtIndex(end));
            matchPageRangingAttributesWithDictRange(*copy, *dictionaryByExtractingPageRangingAttributes(eot), all);
            matchSectionRangingAttributesWithDictRange(*copy, *dictionaryByExtractingSectionRangingAttributes(eot),
                                                       all);
            copy->addAttributeValueRange(kSectionTagKey, makeRef<String>(TQBibliographySectionTag), all);
            std::uint64_t inserted = 0;
            // The bibliography must start its own section, so a break is added unless one already
            // stands before the end of text. The break is not given the section tag.
            if (end == 0 || !TQUDB_IsSectionBreak(unitAt(*text_, end - 1))) {
                const auto breakAttributes = dictionaryByRemovingInlineAttributes(eot, true);
                insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
                    *AttributedString::make(QString(QChar(TQSectionBreakCharacter)), breakAttributes), end, true,
                    false);
                ++end;
                ++inserted;
            }
            insertAttributedCharactersInLocationDoDemageExtendOverParagraph(*copy, end, true, false);
            inserted += copy->length();
            synchronizeEOTForceDemage(false, false);
            // The reported offset is where insertion began: with the end of text at 100, a break
            // and 30 characters make the length 132, and 132 - 1 - 31 gives 100 with delta 31.
            tellClient(options, text_->length() - 1 - inserted, 0, static_cast<std::int64_t>(inserted));
        }
        return true;
    }
    if (!hasSection) return changed;
    if (options.justProbe) return true;
    {
        const TQModificationScope<TQString> bracket(*this);
        // A section running to the end of the text loses everything but its last character, which
        // has to remain as the end of text.
        if (section.end() == text_->length()) {
            if (section.length > 1)
                removeCharactersInRangeDoDemageExtendOverParagraph(Range{section.location, section.length - 1}, true,
                                                                   false);
            synchronizeEOTForceDemage(true, true);
        } else {
            const auto attributes = makeRef<Dictionary>(*text_->attributesAtIndex(section.location));
            // Elsewhere the section shrinks to its own last character without the tag, so a later
            // scan does not take that remnant for a bibliography.
            attributes->removeObjectForKey(kSectionTagKey);
            const QString last(QChar(unitAt(*text_, section.end() - 1)));
            rawInsertAttributedCharactersRange(*AttributedString::make(last, attributes), section);
        }
    }
    // Both branches leave one character of the section, hence the delta of 1 minus its length: 21
    // characters give -20.
    if (section.length > 1)
        tellClient(options, section.location, section.length, 1 - static_cast<std::int64_t>(section.length));
    return true;
}

}  // namespace kavrit
