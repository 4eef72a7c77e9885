// The text editor's pasteboard side: what a copy writes and in which types, what a paste reads
// and in which order, how pasted text is filtered for the string it goes into, smart spaces and
// cutting.

#include "editing/TQEditingPlatform.h"
#include "editing/TQPasteboardObjects.h"
#include "editing/TQTextEditor.h"

#include "bibliography/TQCitationText.h"

#include "interchange/rtf/TQRTFExporter.h"
#include "interchange/text/TQPlainTextExporter.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"
#include "model/strings/TQAnnotationSearch.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQFlattening.h"
#include "model/strings/TQRTFReading.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQStringCleanup.h"
#include "model/strings/TQTrackChangesPasses.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleEnvironment.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"
#include "base/unicode/TQUDB.h"

namespace kavrit {

namespace {

// The types of a citation a paste reads, in the order it reads them.
const QStringList& citationPasteboardTypes() {
    // Built on first use and shared by pasteFromPasteboard and canPasteFromPasteboard, so
    // validation and the paste itself look for the same citation types.
    static const QStringList types{kTQKavritCitationPasteboardType, kTQOutsideCitationPasteboardType,
                                   kTQKavritExternalCitationPasteboardType};
    return types;
}

// Put around smart-pasted words, and also put in place of paragraph breaks by
// filterPastedStringForPlainTextEditor.
constexpr char16_t kSmartSpace = 0x0020;

// Paragraph breaks count as well as spaces, so a word pasted at the start of a paragraph gets no
// space in front of it.
bool isSpaceOrBreak(char16_t c) { return TQUDBGetCharacterWordBreakRole(c) == 3 || TQUDBCharacterIsParagraphBreak(c); }

// Gives an empty list when the attributes hold no annotation set, and skips members of the set
// that are not annotations. The references keep the annotations alive while the caller rebuilds
// the text.
std::vector<Ref<const TQAnnotation>> annotationsIn(const Dictionary& attributes) {
    std::vector<Ref<const TQAnnotation>> annotations;
    if (const Set* set = attributes.valueForKey<Set>(kAnnotationsKey))
        for (const ObjectRef& member : *set)
            if (auto annotation = refCast<const TQAnnotation>(member)) annotations.push_back(annotation);
    return annotations;
}

}  // namespace

// ---- copy

void TQTextEditor::copyToPasteboard(TQPasteboard& pasteboard) {
    // A selected citation goes out as a citation archive with a plain-text form only; the
    // attributed string and RTF types are written for other selections.
    if (selectionIsCitation())
        copyCitationToPasteboard(pasteboard);
    else
        copyToPasteboard(pasteboard, CopyOptions{});
}

// Works on a copy of the selection in steps: comments cut at the edges are removed, tracked
// changes are resolved, then the result is written as archive, RTF and plain text. The document's
// string is only read.
void TQTextEditor::copyToPasteboard(TQPasteboard& pasteboard, const CopyOptions& options) {
    const TQString* s = stringModel();
    Ref<const AttributedString> text = getSelectionAsAttributedString();
    // With nothing to copy the pasteboard is emptied, so a later paste cannot bring back what an
    // earlier copy left there.
    if (!s || !text) {
        pasteboard.clear();
        return;
    }
    const Range selection = selection_.asNSRange();
    // The characters just outside the selection tell which comments run on past its edges. For a
    // selection at 5 with length 3 these are indexes 4 and 8; at either end of the string there is
    // no neighbour, and the bounds tests keep the index valid.
    const auto atStart = selection.location > 0 ? annotationsIn(*s->attributesAtIndex(selection.location - 1))
                                                : std::vector<Ref<const TQAnnotation>>{};
    const auto atEnd = MaxRange(selection) < s->length() ? annotationsIn(*s->attributesAtIndex(MaxRange(selection)))
                                                         : std::vector<Ref<const TQAnnotation>>{};
    // A comment found on an outside neighbour may be only partly selected, and such a part must
    // not travel as if it were the whole comment.
    if (!atStart.empty() || !atEnd.empty()) text = stringByRemovingSplitAnnotationsAtStartEnd(text, atStart, atEnd);
    // While changes are tracked, the copy carries text with its revisions resolved, autotitles
    // included, so pasted text does not bring the revisions along.
    if (changeAuthor()) {
        // The mask follows what the string may hold: 7 with both page and section attributes and
        // paragraphs, 1 with paragraphs alone, 0 with neither.
        const std::uint32_t breaks =
            (stringOptions_.pageAndSectionAttributes ? 6u : 0u) | (stringOptions_.allowParagraphs ? 1u : 0u);
        TQStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForTextEditor(*this) : nullptr;
        const Ref<TQStyleSet> styleSet = environment ? environment->styleSet() : nullptr;
        text = attributedStringByAcceptingOrRejectingAllRevisions(
            text, true, breaks, nullptr, nullptr, styleSet.get(),
            {.autotitleSetup = autotitleSetup(), .digInAutotitles = true});
        // Resolving the revisions can leave nothing of the selection. This is handled like an
        // empty selection, before startAdd, so no empty types are written.
        if (!text || text->length() == 0) {
            pasteboard.clear();
            return;
        }
    }
    // The types are added between startAdd and endAdd. The early returns all lie above, so the
    // pair is always completed; keep new ones above too, or call endAdd first.
    pasteboard.startAdd();
    if (!options.plainTextOnly) {
        Ref<const AttributedString> archived = text;
        // Applies when the selection stops just short of the string's last character: with length
        // 10 the higher offset must be 9. The break goes into a separate copy, so the RTF and
        // plain text made from text below do not get it.
        if (options.appendSectionBreakAtEOT && selection_.higherOffset() + 1 == s->length()) {
            auto withBreak = makeRef<AttributedString>(*text);
            // The added break takes the attributes of the last copied character, so it carries
            // that character's section attributes.
            withBreak->appendAttributedString(
                AttributedString(QString(QChar(TQSectionBreakCharacter)), text->attributesAtIndex(text->length() - 1)));
            archived = withBreak;
        }
        pasteboard.addData(TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
                               *archived, stringOptions_.pageAndSectionAttributes, stringOptions_.allowParagraphs),
                           kTQKavritAttributedStringPasteboardType);
        TQRTFExporterOptions rtf;
        rtf.produceCocoaRTF = true;
        // List attributes are written only when the text holds a break; a few words copied from
        // inside a list item go out without them. The plain text below uses the same test.
        rtf.doListAttributes = scanForBreaks(text->string()) != 0;
        rtf.expandStoryPointsInline = owner_ && owner_->expandStoryPointsInlineForTextEditor(*this);
        rtf.outputEncoding = TQEncodingNumber::RomanMac;
        rtf.rasterImageResolution = 300;
        std::vector<Ref<const TQChangeAuthor>> authors;
        // The exporter gets at most one author, the one edits are tracked with now; the list stays
        // empty when changes are not tracked.
        if (Ref<const TQChangeAuthor> author = changeAuthor()) authors.push_back(author);
        TQRTFExporter exporter(
            text, Ref<const TQAutotitleSetup>(autotitleSetup()), std::move(authors),
            Ref<const TQNoteStreamContainer>(owner_ ? owner_->noteStreamContainerForTextEditor(*this) : nullptr),
            TQKavritDocumentSetup::defaultDocumentSetup(), {}, rtf);
        pasteboard.addData(exporter.produceRTF(owner_ ? owner_->textVariableProviderForTextEditor(*this) : nullptr,
                                               owner_ ? owner_->referenceResolverForTextEditor(*this) : nullptr,
                                               nullptr),
                           kTQRTFPasteboardType);
    }
    // Written in both cases, since it lies outside the plainTextOnly block: it is then the only
    // text type, and otherwise the fallback for readers of neither the archive nor RTF.
    pasteboard.addString(convertKavritStringToPlainText(*text, scanForBreaks(text->string()) != 0),
                         kTQStringPasteboardType);
    // Only the presence of the type matters: the paste methods test it with hasType and do not
    // read its data. It records that whole words were selected, so the paste may add spaces around
    // them.
    if (selection_.isSmart()) pasteboard.addData(QByteArray(), kTQSmartPastePasteboardType);
    pasteboard.endAdd();
    clearTypingSequance();
}

// Returns without touching the pasteboard when there is no citation to write, unlike the text
// copy, which clears it.
void TQTextEditor::copyCitationToPasteboard(TQPasteboard& pasteboard) {
    const TQString* s = stringModel();
    // The offset test must come before attributesAtIndex: a selection at the end of the string has
    // no character to look at.
    if (!s || !stringOptions_.allowNormalInlines || selection_.lowerOffset() >= s->length()) return;
    const auto* citation =
        s->attributesAtIndex(selection_.lowerOffset())->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
    if (!citation) return;
    pasteboard.startAdd();
    pasteboard.addData(TQPasteboardArchiveOfObject(*citation, QStringLiteral("citation")),
                       kTQKavritCitationPasteboardType);
    // Readers that know only plain text get the temporary citation's text in braces.
    pasteboard.addString(QStringLiteral("{%1}").arg(citation->tempCitation()->string()), kTQStringPasteboardType);
    pasteboard.endAdd();
}

// The owner supplies the display mode, references, notes and variables. Without an owner these are
// passed as null, and the text is still converted.
QString TQTextEditor::convertKavritStringToPlainText(const AttributedString& string, bool containsParagraphBreaks) {
    const TQTrackChangesInfoProvider* provider =
        owner_ ? owner_->trackChangesInfoProviderForTextEditor(*this) : nullptr;
    TQPlainTextExporter exporter(
        string, autotitleSetup(), provider ? provider->trackChangesDisplayMode() : nullptr,
        owner_ ? owner_->referenceResolverForTextEditor(*this) : nullptr,
        owner_ ? owner_->noteStreamContainerForTextEditor(*this) : nullptr,
        {.doListAttributes = containsParagraphBreaks,
         .includeURLWithHyperlinks = false,
         .expandStoryPointsInline = owner_ && owner_->expandStoryPointsInlineForTextEditor(*this)});
    // The last character is kept, so a selection that ends with a paragraph break still ends with
    // it as plain text.
    return exporter
        .producePlainTextBuffer(owner_ ? owner_->textVariableProviderForTextEditor(*this) : nullptr, nullptr,
                                TQPlainTextLastCharacter::keep)
        .getString();
}

// ---- cut and clear

bool TQTextEditor::canCut() { return selection_.isRange() && (!owner_ || owner_->editingEnabledForTextEditor(*this)); }

// The copy must come before the deletion, since both work from selection_. A caret returns first,
// so cutting nothing leaves the pasteboard as it was.
void TQTextEditor::cutToPasteboard(TQPasteboard& pasteboard) {
    const TQString* s = stringModel();
    if (!s || selection_.isCaret()) return;
    if (selectionIsCitation()) {
        copyCitationToPasteboard(pasteboard);
    } else {
        const std::uint64_t lower = selection_.lowerOffset();
        const std::uint64_t higher = selection_.higherOffset();
        // True when the cut takes the whole last section except the string's final character, and
        // that character carries the section tag. With length 10 and a section break at index 3, a
        // selection from 4 to 9 qualifies: 9 + 1 is 10 and index 3 holds the break. The archive
        // then gets a section break of its own, so the section is pasted as one. Testing lower ==
        // 0 first keeps lower - 1 from wrapping around.
        const bool appendBreak = higher + 1 == s->length() &&
                                 (lower == 0 || TQUDB_IsSectionBreak(s->getCharacterAtIndex(lower - 1))) &&
                                 s->attributesAtIndex(higher)->containsKey(kSectionTagKey);
        copyToPasteboard(pasteboard, {.plainTextOnly = false, .appendSectionBreakAtEOT = appendBreak});
    }
    deleteTextAtSelection({.forward = false, .smart = true, .atomic = true});
    clearTypingSequance();
}

// Returns the part of the range to delete that lies past the range deleteTextAtSelection reports
// as staying. If 4 to 10 was to go and 4 to 6 stays, the answer is location 6, length 4; if what
// stays reaches 10 or beyond, the length is 0.
Range TQTextEditor::clear() {
    if (selection_.isCaret()) return {selection_.lowerOffset(), 0};
    // Read before the deletion, which may change the selection. It must use the same smart or
    // plain range as the deletion below, or the two ends would not belong together.
    const Range toGo = selection_.isSmart() ? selection_.rangeForSmartDelete() : selection_.asNSRange();
    const Range stays = deleteTextAtSelection({.forward = false, .smart = selection_.isSmart(), .atomic = true});
    const std::uint64_t from = MaxRange(stays);
    const std::uint64_t to = MaxRange(toGo);
    return {from, to > from ? to - from : 0};
}

// ---- paste

namespace {

struct SmartSpaces {
    bool before = false;
    bool after = false;
};

// A word pasted next to a word gets a space on that side.
SmartSpaces smartSpacesAround(const TQPlainStringModel& s, Range selection, const QString& pasted) {
    SmartSpaces spaces;
    // front() and back() below need at least one character.
    if (pasted.isEmpty()) return spaces;
    const std::uint64_t lower = selection.location;
    const std::uint64_t higher = MaxRange(selection);
    // Pasting "cat" right after "The" asks for a space, since neither "e" nor "c" is a space or
    // break. At offset 0 there is no character before, and none is asked for.
    spaces.before =
        lower > 0 && !isSpaceOrBreak(s.getCharacterAtIndex(lower - 1)) && !isSpaceOrBreak(pasted.front().unicode());
    // The string's last character does not count as a following word: with length 4 and a caret at
    // 3, 3 + 1 is not below 4, so no space is added after.
    if (higher + 1 < s.length()) {
        const char16_t next = s.getCharacterAtIndex(higher);
        const int role = TQUDBGetCharacterWordBreakRole(next);
        // No space is wanted before a comma or full stop. Punctuation with role 15 is the
        // exception and is treated like a letter.
        const bool punctuation = QChar(next).isPunct() && role != 15;
        spaces.after = !isSpaceOrBreak(next) && !punctuation && !isSpaceOrBreak(pasted.back().unicode());
    }
    return spaces;
}

void addSmartSpaces(AttributedString& text, SmartSpaces spaces) {
    // The length test also protects attributesAtIndex(0), which needs a first character.
    if (text.length() == 0 || (!spaces.before && !spaces.after)) return;
    // Both spaces, the one at the end too, take the first character's attributes. Inline
    // attributes are removed, or text that starts with an inline object would repeat it on each
    // space.
    const Ref<Dictionary> attributes = dictionaryByRemovingInlineAttributes(*text.attributesAtIndex(0), false);
    const AttributedString space(QString(QChar(kSmartSpace)), attributes);
    if (spaces.before) text.insertAttributedStringAtIndex(space, 0);
    if (spaces.after) text.appendAttributedString(space);
}

}  // namespace

// Tries the types from most to least specific and stops at the first that serves. The order
// matters because one copy writes several types: a copied citation also has plain text, and a text
// copy also has RTF and plain text, so reading those earlier would lose content.
// canPasteFromPasteboard must be kept in step with any change here.
bool TQTextEditor::pasteFromPasteboard(TQPasteboard& pasteboard, bool select) {
    if (canInsertCitations() && !pasteboard.availableTypeFromArray(citationPasteboardTypes()).isEmpty()) {
        QString prefix, suffix;
        // When no citation can be made of the data, the paste goes on to the types below instead
        // of failing.
        if (Ref<const TQExternalCitation> citation = extractCitationFromPasteboard(pasteboard, &prefix, &suffix)) {
            // Prefix, citation and suffix go in one after another, each at the selection the
            // previous insertion left, so the calls must stay in reading order.
            if (!prefix.isEmpty()) insertStringAtSelection(prefix);
            insertExternalCitationAtSelection(*citation, true);
            if (!suffix.isEmpty()) insertStringAtSelection(suffix);
            return true;
        }
    }
    // The answer is final: if the archive cannot be decoded, no other type is tried.
    if (pasteboard.hasType(kTQKavritAttributedStringPasteboardType))
        return pasteKavritStringFromPasteboard(pasteboard, select);
    // Copied attributes change the formatting through the editor registered for them and insert no
    // text; the first editor that finds its type ends the paste.
    for (const auto& [key, editor] : attributeEditors_)
        if (editor->tryToPasteRelevantAttributesFromPasteboard(pasteboard, key)) return true;
    if (stringOptions_.allowNormalInlines) {
        Ref<const TQGraphicObject> object = TQInlineImageWithPasteboard(pasteboard);
        // Each source is asked only when the earlier ones gave nothing, so at most one of object
        // and imageData is set: a ready inline image first, then image data, then a text box.
        const Ref<const TQImageData> imageData = object ? nullptr : TQImageDataWithPasteboard(pasteboard);
        if (!object && !imageData) object = TQTextBoxWithPasteboard(pasteboard);
        if (object || imageData) {
            if (object)
                insertInlineGraphicObjectAtSelection(*object, select);
            else
                insertInlineImageAtSelectionWithImageData(imageData, select);
            if (select && owner_) owner_->switchToSelectedInlineForTextEditor(*this);
            return true;
        }
    }
    if (pasteboard.hasType(kTQRTFPasteboardType)) return pasteRTFFromPasteboard(pasteboard, select);
    // Unlike RTF, HTML that cannot be read falls through, so a picture or plain text beside it can
    // still be pasted.
    if (pasteboard.hasType(kTQHTMLPasteboardType) && pasteHTMLFromPasteboard(pasteboard, select)) return true;
    // A plain picture comes after the formatted text types, so text that was copied along with a
    // picture of itself is pasted as text.
    if (stringOptions_.allowNormalInlines)
        if (const Ref<const TQImageData> picture = pasteboard.imageData()) {
            insertInlineImageAtSelectionWithImageData(picture, select);
            if (select && owner_) owner_->switchToSelectedInlineForTextEditor(*this);
            return true;
        }
    if (pasteboard.hasType(kTQStringPasteboardType)) return pastePlainTextFromPasteboard(pasteboard, select);
    TQSystemBeep();
    return false;
}

bool TQTextEditor::pasteKavritStringFromPasteboard(TQPasteboard& pasteboard, bool select) {
    TQString* s = stringModel();
    if (!s) return false;
    Ref<const AttributedString> decoded;
    {
        TQNoteStreamContainer* streams = owner_ ? owner_->noteStreamContainerForTextEditor(*this) : nullptr;
        // Notes in the archive are decoded with the owner's note streams as their context. The
        // inner block ends that context before the text is inserted.
        TQNoteStream::ContextScope context(streams);
        decoded = TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(
            pasteboard.dataForType(kTQKavritAttributedStringPasteboardType),
            owner_ ? owner_->styleEnvironmentForTextEditor(*this) : nullptr, true);
    }
    if (!decoded) return false;
    // Smart spaces and the filters change text in place, so they need a mutable copy of the
    // decoded string.
    auto text = makeRef<AttributedString>(*decoded);
    if (pasteboard.hasType(kTQSmartPastePasteboardType)) {
        SmartSpaces spaces = smartSpacesAround(*s, selection_.asNSRange(), text->string());
        if (text->length() > 0 && TQUDBCharacterIsParagraphBreak(text->string().back().unicode())) spaces.after = false;
        addSmartSpaces(*text, spaces);
    }
    filterMutableAttributedStringForPaste(*text);
    // Filtering can remove everything. This counts as a handled paste: the selection is left alone
    // and no other type is tried.
    if (text->length() == 0) return true;
    insertAttributedCharactersAtSelection(*text, true, {.select = select, .clearTypingSequance = true}, false);
    // Reads the selection again after the insertion, so the offset fits the changed string.
    removeSpellingMarksForOffset(selection_.lowerOffset());
    return true;
}

bool TQTextEditor::pasteRTFFromPasteboard(TQPasteboard& pasteboard, bool select) {
    return pasteRTFData(pasteboard.dataForType(kTQRTFPasteboardType), select,
                        pasteboard.hasType(kTQSmartPastePasteboardType));
}

// Shared by RTF and HTML pastes; HTML passes smart as false and so gets no added spaces. False
// means there is no string or the data could not be read, true that the paste was handled, even if
// nothing was left to insert.
bool TQTextEditor::pasteRTFData(const QByteArray& data, bool select, bool smart) {
    TQString* s = stringModel();
    if (!s) return false;
    // Must come before resolveTextLanguage, which reads nullStyle_: over a selected range, the
    // language then comes from the start of the text being replaced.
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    TQStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForTextEditor(*this) : nullptr;
    const Ref<TQStyleContext> context(environment ? environment->styleContext() : nullptr);
    const Ref<Object> streams(owner_ ? owner_->noteStreamContainerForTextEditor(*this) : nullptr);
    const Ref<const TQChangeAuthor> author = changeAuthor();
    const Ref<const TQTextLanguage> language = resolveTextLanguage(*nullStyle_);
    Ref<AttributedString> text =
        kavritAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
            data, context, streams, author.get(), language.get());
    if (!text) return false;
    // The last character of the text read is dropped: four characters become three. This has to
    // happen before the smart spaces, which look at the last character to decide on a space after.
    if (text->length() > 0) text->deleteCharactersInRange({text->length() - 1, 1});
    if (smart) addSmartSpaces(*text, smartSpacesAround(*s, selection_.asNSRange(), text->string()));
    filterMutableAttributedStringForPaste(*text);
    if (text->length() == 0) return true;
    insertAttributedCharactersAtSelection(*text, true, {.select = select, .clearTypingSequance = true}, false);
    removeSpellingMarksForOffset(selection_.lowerOffset());
    return true;
}

// The platform turns the HTML into RTF, which then takes the RTF path. Without a platform, or with
// an empty result, it answers false and the caller goes on to its next type.
bool TQTextEditor::pasteHTMLFromPasteboard(TQPasteboard& pasteboard, bool select) {
    const TQEditingPlatform* platform = TQEditingPlatformHook().get();
    const QByteArray rtf =
        platform ? platform->rtfDataWithPastedHTML(pasteboard.stringForType(kTQHTMLPasteboardType)) : QByteArray();
    return !rtf.isEmpty() && pasteRTFData(rtf, select, false);
}

bool TQTextEditor::pastePlainTextFromPasteboard(TQPasteboard& pasteboard, bool select) {
    const TQString* s = stringModel();
    if (!s) return false;
    QString text = stringByConvertingNewlinesAndStrippingGarbage(pasteboard.plainString());
    // Newlines are converted first, because the filter only replaces paragraph breaks. Two pasted
    // lines become one with a space between them where paragraphs are not allowed.
    if (!stringOptions_.allowParagraphs) text = filterPastedStringForPlainTextEditor(text);
    if (pasteboard.hasType(kTQSmartPastePasteboardType)) {
        // Decided after the filtering: a closing break that became a space already separates the
        // words, so no second space is added.
        const SmartSpaces spaces = smartSpacesAround(*s, selection_.asNSRange(), text);
        if (spaces.before) text.prepend(QChar(kSmartSpace));
        if (spaces.after) text.append(QChar(kSmartSpace));
    }
    insertCharactersAtSelection(text, {.select = select, .clearTypingSequance = true}, nullptr);
    removeSpellingMarksForOffset(selection_.lowerOffset());
    return true;
}

Ref<const TQExternalCitation> TQTextEditor::extractCitationFromPasteboard(const TQPasteboard& pasteboard,
                                                                          QString* prefixText, QString* suffixText) {
    // Cleared first, so a caller that passes them never reads stale text on the paths that set no
    // prefix or suffix.
    if (prefixText) *prefixText = QString();
    if (suffixText) *suffixText = QString();
    // The archive holds the complete citation, so it is preferred to parsing text and yields no
    // prefix or suffix.
    if (pasteboard.hasType(kTQKavritCitationPasteboardType))
        return TQCitationWithPasteboard(pasteboard, owner_ ? owner_->styleEnvironmentForTextEditor(*this) : nullptr);
    // For the outside citation type the text is taken from the pasteboard's plain string, not from
    // that type's own data.
    const QString text = pasteboard.hasType(kTQKavritExternalCitationPasteboardType)
                             ? pasteboard.stringForType(kTQKavritExternalCitationPasteboardType)
                             : pasteboard.plainString();
    Ref<const TQExternalCitation> citation = TQStringToCitation(text, *nullStyle_, prefixText, suffixText);
    // The record only adds to a citation already parsed from the text; when parsing gave null, the
    // result stays null.
    if (citation && pasteboard.hasType(kTQOutsideCitationRecordPasteboardType))
        citation =
            citation->citationBySettingNewXMLRecord(pasteboard.stringForType(kTQOutsideCitationRecordPasteboardType));
    return citation;
}

// Fits pasted text to what the string may hold, in place. It can leave the string empty, so
// callers test the length afterwards.
void TQTextEditor::filterMutableAttributedStringForPaste(AttributedString& string) {
    const bool everything = stringOptions_.allowNormalInlines && stringOptions_.allowCustomInlines &&
                            stringOptions_.allowParagraphs && canInsertCitations();
    if (!everything) {
        // Without normal inlines every place is flattened; with them, only citations that cannot
        // be inserted here. If just custom inlines or paragraphs are barred, places stays none and
        // the options below do the work.
        std::uint32_t places = TQDiggingPlaceNone;
        if (!stringOptions_.allowNormalInlines)
            places = TQDiggingPlaceAll;
        else if (!canInsertCitations())
            places = TQDiggingPlaceCitation;
        flattenDiggingPlaces(string, places,
                             {.removeNormalInlines = !stringOptions_.allowNormalInlines,
                              .removeCustomInlines = !stringOptions_.allowCustomInlines,
                              .flattenParagraphs = !stringOptions_.allowParagraphs});
    }
    // The owner is asked even when nothing had to be flattened, and last, so it sees the text as
    // it would be inserted.
    if (owner_) owner_->filterMutableAttributedStringForInsertionInTextEditor(string, *this);
}

QString TQTextEditor::filterPastedStringForPlainTextEditor(const QString& string) {
    QString filtered = string;
    // Replaces character for character, so the length does not change; two breaks in a row become
    // two spaces.
    for (QChar& c : filtered)
        if (TQUDBCharacterIsParagraphBreak(c.unicode())) c = QChar(kSmartSpace);
    return filtered;
}

// Looks only at which types are present and decodes nothing, so a paste may still fail after a
// true answer.
bool TQTextEditor::canPasteFromPasteboard(const TQPasteboard& pasteboard) const {
    // In the order pasteFromPasteboard reads them.
    QStringList types;
    if (canInsertCitations()) types << citationPasteboardTypes();
    types << kTQKavritAttributedStringPasteboardType;
    const std::pair<const QString&, const QString&> attributes[] = {
        {kTQCharacterAttributesEditorKey, kTQKavritCharacterAttributesPasteboardType},
        {kTQParagraphAttributesEditorKey, kTQKavritParagraphAttributesPasteboardType},
        {kTQListAttributesEditorKey, kTQKavritListAttributesPasteboardType}};
    // Attribute types count only when an editor is registered for them, as the paste hands them to
    // those editors.
    for (const auto& [key, type] : attributes)
        if (attributesEditorForKey(key)) types << type;
    if (stringOptions_.allowNormalInlines) types << TQGraphicObjectPasteboardTypes();
    types << kTQRTFPasteboardType;
    // HTML is read only through the platform.
    if (TQEditingPlatformHook().get()) types << kTQHTMLPasteboardType;
    types << kTQStringPasteboardType;
    // hasImage stands for the paste's late picture step, which asks for image data and not for a
    // listed type.
    return !pasteboard.availableTypeFromArray(types).isEmpty() ||
           (stringOptions_.allowNormalInlines && pasteboard.hasImage());
}

// Commands that change the text need editing to be enabled, while copying does not, so text and
// attributes can be copied from a read-only string.
bool TQTextEditor::validatePasteboardCommand(PasteboardCommand command) {
    const bool editable = !owner_ || owner_->editingEnabledForTextEditor(*this);
    const auto canCopy = [&](const QString& key) {
        const TQAttributesEditor* editor = attributesEditorForKey(key);
        return editor && editor->canCopyRelevantAttributes(key);
    };
    const auto converts = [](TQPasteboardConversion conversion) {
        return TQPasteboard::generalPasteboard().holdsTypeForConversion(conversion);
    };
    switch (command) {
    case PasteboardCommand::paste: return editable && canPasteFromPasteboard(TQPasteboard::generalPasteboard());
    case PasteboardCommand::copy:
    case PasteboardCommand::copyPlainText: return selection_.isRange();
    case PasteboardCommand::cut:
    case PasteboardCommand::clear:
    case PasteboardCommand::lookupInDictionary: return canCut();
    case PasteboardCommand::copyCharacterAttributes: return canCopy(kTQCharacterAttributesEditorKey);
    case PasteboardCommand::copyParagraphAttributes: return canCopy(kTQParagraphAttributesEditorKey);
    case PasteboardCommand::copyListAttributes: return canCopy(kTQListAttributesEditorKey);
    // Asks whether the general pasteboard can be converted, matching kavritPasteConverted, rather
    // than which types this editor reads.
    case PasteboardCommand::pastePlainText: return editable && converts(TQPasteboardConversion::PlainText);
    case PasteboardCommand::pasteCharacterAttributes:
        return editable && converts(TQPasteboardConversion::CharacterAttributes);
    case PasteboardCommand::pasteParagraphAttributes:
        // Paragraph and list attributes have no place in a string without paragraphs, so these two
        // commands also need allowParagraphs.
        return editable && stringOptions_.allowParagraphs && converts(TQPasteboardConversion::ParagraphAttributes);
    case PasteboardCommand::pasteListAttributes:
        return editable && stringOptions_.allowParagraphs && converts(TQPasteboardConversion::ListAttributes);
    case PasteboardCommand::other: break;
    }
    // Commands not decided above count as enabled.
    return true;
}

// Converts the general pasteboard to one kind of content and sends the result through the normal
// paste, so the same order and filters apply. Editing is checked here because pasteFromPasteboard
// does not check it.
bool TQTextEditor::kavritPasteConverted(TQPasteboardConversion conversion) {
    if (owner_ && !owner_->editingEnabledForTextEditor(*this)) return false;
    TQPasteboard* converted = TQPasteboard::generalPasteboard().convertedPasteboard(
        conversion, owner_ ? owner_->styleEnvironmentForTextEditor(*this) : nullptr);
    // Null means the general pasteboard has nothing to convert to the wanted kind; the user hears
    // a beep and the text is unchanged.
    if (!converted) {
        TQSystemBeep();
        return false;
    }
    return pasteFromPasteboard(*converted, false);
}

}  // namespace kavrit
