// Note streams restyled, replaced and deleted; comments deleted and visited; the live
// bibliography's settings.

#include "controller/TQKavritDocumentModel.h"

#include "controller/TQDocumentFind.h"

#include "find/TQAttributedSearch.h"

#include "interchange/rtf/TQRTFRichTextReader.h"

#include "editing/TQNoteEditingImp.h"
#include "editing/TQTextEditor.h"

#include "document/TQStreamChangeSession.h"

#include "model/fileformat/TQRichTextConversion.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQBibliographySetup.h"
#include "model/content/TQNoteStream.h"
#include "model/strings/TQAnnotationSearch.h"
#include "model/strings/TQBibliographyScan.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/TQTriggersDisabled.h"

#include <algorithm>

namespace kavrit {

// Undo goes through this same setter, so running the registered step registers the opposite one in
// turn. A call with the value already held returns first and leaves no undo step.
void TQKavritDocumentModel::setLiveBibliographyOn(bool on) {
    if (on == liveBibliographyOn_) return;
    const bool old = liveBibliographyOn_;
    registerModelUndo([old](TQKavritDocumentModel& self) { self.setLiveBibliographyOn(old); });
    liveBibliographyOn_ = on;
}

// Drops the cached citation map, marks the citations as changed and sets the text flow going
// again. While the live bibliography is off nothing is dropped or triggered.
void TQKavritDocumentModel::forceLiveBibliographyRescan() {
    if (!liveBibliographyOn_) return;
    citationMap_ = nullptr;
    citationsChanged_ = true;
    triggerTextFlow();
}

// The old name is copied into the undo step before the member is overwritten. Setting the same
// name again registers nothing.
void TQKavritDocumentModel::setBibFormatName(const QString& name) {
    if (name == bibFormatName_) return;
    registerModelUndo([old = bibFormatName_](TQKavritDocumentModel& self) { self.setBibFormatName(old); });
    bibFormatName_ = name;
}

void TQKavritDocumentModel::setBibShouldGenerateBibliography(bool generate) {
    if (generate == bibShouldGenerateBibliography_) return;
    registerModelUndo([old = bibShouldGenerateBibliography_](TQKavritDocumentModel& self) {
        self.setBibShouldGenerateBibliography(old);
    });
    bibShouldGenerateBibliography_ = generate;
}

// The pointer is borrowed from the reference the text model holds and may be null, so callers test
// it before use.
const TQBibliographySetup* TQKavritDocumentModel::bibliographySetup() const {
    return textModel_->bibliographySetup().get();
}

// Unlike the setters above, this one registers no undo itself. The model has to hold the new setup
// before the rescan is asked for, and the rescan does nothing while the live bibliography is off.
void TQKavritDocumentModel::setBibliographySetup(Ref<const TQBibliographySetup> setup) {
    textModel_->setBibliographySetup(std::move(setup));
    forceLiveBibliographyRescan();
}

namespace {

// The scan's bibliography as model text: empty data removes the section, data that cannot be
// read (null) leaves it alone.
Ref<const AttributedString> bibliographyText(const QByteArray& data, const TQBibliographySetup* setup,
                                             const TQParagraphDirection* direction) {
    // A null byte array counts as empty as well, so it too yields an empty text rather than a null
    // one.
    if (data.isEmpty()) return makeRef<AttributedString>();
    // Reading the RTF and converting it both sit inside the try, so an exception from either ends
    // in the same null result. Without a setup the conversion runs with no mappings and no styles
    // of its own.
    try {
        const TQRichText runs = TQRichTextWithRTFData(data);
        return attributedStringByConvertingToKavritWithCharacterStyleMappings(
            runs, setup ? setup->bibliographyCharacterStyleMappings().get() : nullptr,
            setup ? Ref<const TQParagraphStyle>(setup->bibliographyParagraphStyle()) : nullptr,
            setup ? Ref<const TQCharacterStyle>(setup->bibliographyCharacterStyle()) : nullptr, direction);
    } catch (const Exception& e) {
        TQLog_imp(1, QStringLiteral("applyBibScan: the bibliography could not be read (%1); it is left as it was"),
                  e.reason());
        return nullptr;
    }
}

}  // namespace

// Turns the result of a finished scan job into the form the text wrapper takes, then applies it
// from the start of the main text, including notes and tables.
void TQKavritDocumentModel::applyBibScan(const TQBibliographyScanJobResult& result) {
    const TQBibliographySetup* setup = bibliographySetup();
    TQBibliographyScanResults results{
        .tempCitations = result.tempCitations,
        .finalCitations = result.finalCitations,
        .xmlRecords = result.xmlRecords,
        .citationStyleMappings =
            setup && setup->citationStyleMappingActive() ? ObjectRef(setup->citationStyleMappings()) : nullptr,
        .bracketCharacter = result.bracketCharacter,
        .superscript = result.superscript,
        .partialEncloseEnabled = result.partialEncloseEnabled,
        .forceRenderAsFinal = result.forceRenderAsFinal,
    };
    // When the job brings no bibliography, bibliographyString keeps its default and the RTF data
    // is not looked at. A document without a binding direction is treated as left to right.
    if (result.applyBibliography) {
        const bool rtl = documentSetup_->bindingDirection() && documentSetup_->bindingDirection()->isRTL();
        results.bibliographyString =
            bibliographyText(result.bibliographyRTFData, setup, TQParagraphDirection::paragraphDirectionWithIsRTL(rtl));
    }
    const TQBibliographyScanOptions options{
        .lengthChangeClient = editor_.get(),
        .digInNotes = true,
        .digInTables = true,
        .documentPart = TQDocumentPart::mainColumnPart(),
        .textLocation = TQTextLocationMakePlain(0),
    };
    // Both guards last until the method returns. They are destroyed in reverse order, so the
    // modification scope ends while the trigger guard is still in force.
    TQTriggersDisabled triggers(*this);
    const TQModificationScope modification(*textModel_);
    std::uint64_t citationIndex = 0;
    textWrapper().applyBibliographyScan(results, options, &citationIndex);
}

// Gives a restyled copy of the text, or null when the two attribute sets are deeply equal. The
// text passed in is not changed. Callers take null as "nothing to set" and so avoid an undo step
// without effect.
Ref<AttributedString> TQKavritDocumentModel::noteTextByApplyingNewAttributes(const Dictionary& newAttributes,
                                                                             const Dictionary& oldAttributes,
                                                                             const AttributedString& text) const {
    if (newAttributes.isDeeplyEqual(oldAttributes, false)) return nullptr;
    auto restyled = makeRef<AttributedString>(text);
    const Range whole = MakeRange(0, restyled->length());
    const TQDeepApplyOptions options{.autotitleFlow = autotitleSetup()};
    if (const auto* style = newAttributes.valueForKey<TQCharacterStyle>(kCharacterStyleKey))
        deepApplyCharacterStyle(*restyled, Ref<const TQCharacterStyle>(style), whole, true, options);
    // The old paragraph overrides are stripped before the new paragraph style and the new
    // overrides go on. Stripping them after the loop would also remove the ones just applied.
    deepRemoveParagraphOverrides(*restyled, options);
    if (const ObjectRef paragraph = newAttributes.objectForKey(xml_paragraph_style))
        deepApplyAttribute(*restyled, xml_paragraph_style, paragraph, whole, true, options);
    const TQAttributeKeyGroup& paragraphKeys = allParagraphOverrideKeys();
    const TQAttributeKeyGroup& lookless = allNonTextParagraphOverrides();
    const auto holds = [](const TQAttributeKeyGroup& group, const QString& key) {
        return std::find(group.begin(), group.end(), key) != group.end();
    };
    // Both styles were applied above, so their keys are skipped here, as are the keys in the
    // lookless group. A remaining key from the paragraph group is applied with the flag true, a
    // key outside it, such as a character attribute, with false.
    for (const auto& [key, value] : newAttributes) {
        if (key == xml_paragraph_style || key == kCharacterStyleKey || holds(lookless, key)) continue;
        deepApplyAttribute(*restyled, key, value, whole, holds(paragraphKeys, key), options);
    }
    return restyled;
}

// Works in one of two ways. With a replacement, the notes of the listed streams move to it and
// take on its look; without one, their characters are removed from the text. Streams are matched
// by address, so the list must hold the very objects the notes refer to.
void TQKavritDocumentModel::replaceNoteStreams(const std::vector<const TQNoteStream*>& streams,
                                               const Ref<TQNoteStream>& replacement) {
    const auto deleted = [&](const TQNoteStream* stream) {
        return std::find(streams.begin(), streams.end(), stream) != streams.end();
    };
    const AttributedString& main = textWrapper().attributedString();
    if (replacement) {
        const Ref<const Dictionary> newAttributes = replacement->noteTextAttributes();
        TQNewNoteEnumerator notes(main, TQTextLocationMakePlain(0), false);
        while (const Ref<const TQNote> note = notes.nextNote()) {
            if (!deleted(note->stream())) continue;
            // The enumerator hands out const notes, while changes go through TQNoteEditingImp. A
            // note of another class is passed over and keeps its stream.
            auto* editable = const_cast<TQNoteEditingImp*>(dynamic_cast<const TQNoteEditingImp*>(note.get()));
            if (!editable) continue;
            // The old attributes have to be read before the note changes streams. Afterwards its
            // stream would be the replacement, the two sets would compare equal and the text would
            // keep its old look. A stream without attributes is compared as an empty dictionary.
            const Ref<const Dictionary> oldAttributes = note->stream()->noteTextAttributes();
            const Ref<AttributedString> text =
                newAttributes ? noteTextByApplyingNewAttributes(
                                    *newAttributes, oldAttributes ? *oldAttributes : Dictionary(), *note->text())
                              : nullptr;
            // A note whose look does not change moves to the replacement stream too: its own goes.
            editable->setStreamWithUndo(replacement);
            if (text) editable->setTextWithUndo(*text);
        }
        return;
    }
    // Without a replacement the notes go, untracked; the search goes on from the same place.
    TQTextLocation at = TQTextLocationMakePlain(0);
    for (;;) {
        // The string is fetched afresh on each turn because the loop itself removes characters
        // from it.
        at = searchForNextNoteStartingAt(textWrapper().attributedString(), at, nullptr, false);
        if (TQTextLocationNotFound(at)) break;
        const Ref<const TQNote> note = noteAtTextLocation(textWrapper().attributedString(), at);
        // A note that stays must be stepped over, or the next search would begin on it and find it
        // again.
        if (!note || !deleted(note->stream())) {
            at = TQTextLocationStepOneCharacter(at);
            continue;
        }
        TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
        const Ref<TQString> holder = editableTQStringEnclosingTextLocation(textWrapper(), at, &cache);
        // A note in a table cell is removed from the cell's own string, so the offset inside the
        // cell counts there. Elsewhere the root offset is the right one.
        const std::uint64_t offset = at.inTableCell ? at.locationInTableCell.offsetInsideCell : at.rootOffset;
        // The note is one character long. The position is not advanced, since what followed has
        // moved into its place: with notes at 10 and 11, removing the first puts the second at 10,
        // where the next search starts.
        holder->removeCharactersInRange(MakeRange(offset, 1));
    }
}

// Restyles the text of notes whose stream was edited in the session. The index of the note's
// original stream also finds the edited one, and the attributes of the two decide whether the text
// changes. Notes on streams unknown to the session are skipped.
void TQKavritDocumentModel::synchronizeNoteTextStyles(const TQStreamChangeSession& session) {
    TQNewNoteEnumerator notes(textWrapper().attributedString(), TQTextLocationMakePlain(0), false);
    while (const Ref<const TQNote> note = notes.nextNote()) {
        const std::uint64_t index = session.indexOfOriginalStream(note->stream());
        if (index == kNotFound) continue;
        const Ref<const Dictionary> before = session.originalStreamAtIndex(index)->noteTextAttributes();
        const Ref<const Dictionary> after = session.streamAtIndex(index)->noteTextAttributes();
        auto* editable = const_cast<TQNoteEditingImp*>(dynamic_cast<const TQNoteEditingImp*>(note.get()));
        if (!editable || !before || !after) continue;
        if (const Ref<AttributedString> text = noteTextByApplyingNewAttributes(*after, *before, *note->text()))
            editable->setTextWithUndo(*text);
    }
}

// The order matters. Notes leave the deleted streams first, then the remaining ones are restyled,
// and the model takes over the session's streams last, because both earlier steps recognise a note
// by the stream it had before.
void TQKavritDocumentModel::applyNoteStreamChanges(const TQStreamChangeSession& session, bool needToReplace,
                                                   const Ref<TQNoteStream>& replacement) {
    TQTriggersDisabled triggers(*this);
    if (needToReplace) {
        std::vector<const TQNoteStream*> deleted;
        for (const Ref<TQNoteStream>& stream : session.getActualDeletedStreams()) deleted.push_back(stream.get());
        replaceNoteStreams(deleted, replacement);
        // Without a replacement the main text has lost a character for each note deleted from it,
        // so its editor must adapt to the new length.
        editor().mainFlowEditor().adpatToNewStringLength();
    }
    synchronizeNoteTextStyles(session);
    textModel_->applyStreamChangesFromSession(session);
}

// Deletes the comments in the selection or, when nothing is selected, those of the whole main text
// and its notes.
void TQKavritDocumentModel::deleteAllAnnotations() {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    const bool inSelection = current && current->length() > 0;
    const AttributedString& main = textWrapper().attributedString();
    const Ref<const TQDocumentTextRange> range =
        inSelection ? current : TQDocumentTextRange::plainRange(MakeRange(0, main.length()));
    // A selection outside the notes leaves comments in notes and on note symbols alone. With no
    // selection, or one inside a note, they are included.
    const bool skipNotes = inSelection && range->documentPart()->type() != kDP_Note;
    {
        TQTriggersDisabled triggers(*this);
        const TQModificationScope modification(*textModel_);
        Ref<const TQDocumentTextRange> at = range->startLocation();
        std::uint64_t annotationID = 0;
        for (;;) {
            const Ref<const TQAnnotation> annotation =
                kavrit::findNextAnnotation(textWrapper().attributedString(), at, annotationID);
            if (!annotation || !at || !range->containsLocation(*at)) break;
            // The ID is stored before the note test, so the next search goes on past a skipped
            // comment instead of returning it again.
            annotationID = annotation->annotationID();
            const int type = at->documentPart()->type();
            if (skipNotes && (type == kDP_Note || type == kDP_NoteSymbol)) continue;
            if (const Ref<TQString> wrapper = editor().textWrapperForDocumentPart(*at->documentPart(), true).wrapper)
                deleteAnnotationWithIDAtTextLocationRange(*wrapper, annotationID, at->range());
            // The comment's text is gone: go on from its anchor.
            at = at->locationBySteppingOutOfInline();
        }
    }
    // After a selection was worked on, comments may remain elsewhere, so the pane stays as it is.
    // This runs after the block, when the trigger guard is gone.
    if (!inSelection) setAnnotationsPaneVisible(false);
}

// Leaves the walk to the find machinery: a pattern that matches anything, limited to annotation
// text, stops at the next comment. Given an annotation, the search starts inside it; otherwise it
// starts at the location itself. The result is null when nothing is found.
Ref<const TQDocumentTextRange> TQKavritDocumentModel::findNextAnnotation(bool backwards, const TQAnnotation* annotation,
                                                                         const TQDocumentTextRange& location) {
    const Ref<const TQDocumentTextRange> start =
        annotation ? location.locationByMakingAnnotationWithID(annotation->annotationID())
                   : Ref<const TQDocumentTextRange>(&location);
    const auto anything = TQRegexGroup::groupWithElements({TQRegexAnything::make()});
    return find_->findRegex({.regex = anything, .options = kTQMatchLiteral, .location = kTQMatchLocationAnnotations},
                            *start, backwards);
}

void TQKavritDocumentModel::gotoNextAnnotation(bool backwards) {
    Ref<const TQDocumentTextRange> start = currentDocumentTextRange();
    if (!start) return;
    if (start->inlineType() == TQInlineLocationType::Annotation) {
        // Past the rest of the comment the selection is in.
        const Ref<const AttributedString> content = attributedStringAtTextLocation(
            Ref<const AttributedString>(&textWrapper().attributedString()), start->location());
        // Going forward from a comment of 12 characters the search starts at 12, going backwards
        // at 0. If the content cannot be had, 0 serves for both.
        start = start->locationBySettingFineRange(MakeRange(backwards || !content ? 0 : content->length(), 0));
    }
    // No annotation is passed because start already lies at the right place, inside a comment or
    // outside one.
    const Ref<const TQDocumentTextRange> found = findNextAnnotation(backwards, nullptr, *start);
    if (found)
        selectDocumentTextRange(found.get(), kTQScrollWhenHidden, false);
    else
        TQSystemBeep();
}

}  // namespace kavrit
