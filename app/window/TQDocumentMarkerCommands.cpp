// The markings palette's search of marked text, the bibliography palette's citation search and
// list of used citations, and the Bibliography menu's commands.

#include "app/window/TQDocumentReviewCommands.h"

#include "app/window/TQKavritDocument.h"

#include "app/index/TQBibliographyPalette.h"
#include "app/window/TQDocumentBibliographyClient.h"

#include "bibliography/TQCitationConversion.h"
#include "bibliography/TQCitationText.h"

#include "editing/TQAttributesEditor.h"
#include "editing/TQAttributesTargets.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "find/TQAttributedSearch.h"

#include "maps/TQCitationAndStoryPointMaps.h"

#include "model/content/TQExternalCitation.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

// The string of the part that holds the location: the note's own text for a note.
Ref<const AttributedString> partText(TQKavritDocumentModel& model, const TQDocumentPart& part) {
    return model.editor().stringForDocumentPart(part);
}

}  // namespace

// Goes from one marked run to the next, starting at the current selection, until a run carries the
// wanted marker; a null type accepts the first run found. The first miss restarts the search from
// the far end of the main column, and a second miss beeps and leaves the selection alone. Runs
// with another marker are not misses, so skipping them does not use up the one wrap.
void TQDocumentReviewCommands::findMarkedTextOfType(const TQMarkerType* type, bool backward) {
    TQKavritDocumentModel& model = this->model();
    const Ref<const AttributedString> mainText(&model.textWrapper().attributedString());
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    Ref<const TQDocumentPart> part = current ? current->documentPart() : TQDocumentPart::mainColumnPart();
    TQTextLocationRange start = current ? current->range() : TQTextLocationRange{TQTextLocationMakePlain(0), 0};
    const TQAutotitleSetup* setup = model.autotitleSetup();
    bool wrapped = false;
    for (;;) {
        Ref<const TQDocumentPart> foundPart;
        const TQTextLocationRange found = findNextMarkedText(mainText, start, *part, &foundPart, backward, setup);
        if (TQTextLocationNotFound(found.location) || !foundPart) {
            if (wrapped) return panels_->beep();
            wrapped = true;
            part = TQDocumentPart::mainColumnPart();
            start = TQTextLocationRange{TQTextLocationMakePlain(backward ? mainText->length() : 0), 0};
            continue;
        }
        if (type) {
            const Ref<const AttributedString> text = partText(model, *foundPart);
            // The hit can lie in text nested inside the part. Its fine offset then counts within
            // the enclosing string, so the marker is read from there, and only if the offset is
            // within that string's length.
            const Ref<const AttributedString> enclosing =
                text ? attributedStringEnclosingTextLocation(text, found.location) : nullptr;
            const std::uint64_t offset = TQTextLocationGetFineOffset(found.location);
            const Object* marker = enclosing && offset < enclosing->length()
                                       ? enclosing->attributeAtIndex(kMarkerKey, offset).get()
                                       : nullptr;
            // Compared by address: the caller must pass the very object that the text holds as its
            // marker attribute. A missing string or attribute gives null, which also differs and
            // is passed over.
            if (marker != type) {
                // On from just after the run (from its start, backward).
                part = foundPart;
                start = backward ? TQTextLocationRange{found.location, 0}
                                 : TQTextLocationRange{TQTextLocationRangeGetLocationAfter(found), 0};
                continue;
            }
        }
        model.selectTextLocationRange(found, foundPart, kTQScrollAlways, true);
        return;
    }
}

// Selects the next citation whose temporary citation text contains the string, matching case. It
// wraps once and then beeps, like the marker search, but only goes forward. Citations without a
// temporary citation have no text to compare and are stepped over.
void TQDocumentReviewCommands::findNextCitation(const QString& string) {
    TQKavritDocumentModel& model = this->model();
    const AttributedString& mainText = model.textWrapper().attributedString();
    TQTextLocationRange selection = TQTextLocationRangeMakeEmpty();
    Ref<const TQDocumentPart> part = model.editor().getCurrentEditorDocumentPart(&selection);
    // From after the selection in the main column or a note; from the top in any other part.
    const bool searchable = part && (part->type() == kDP_MainColumn || part->type() == kDP_Note);
    TQTextLocation location = searchable ? TQTextLocationRangeGetLocationAfter(selection) : TQTextLocationMakePlain(0);
    if (!searchable) part = TQDocumentPart::mainColumnPart();
    // A search that starts at the top has nothing to gain from a second pass, so it counts as
    // wrapped and the first miss ends it.
    bool wrapped = !searchable;
    for (;;) {
        Ref<const TQDocumentPart> foundPart;
        const TQTextLocation found = TQFindNextCitation(mainText, location, part.get(), &foundPart);
        if (TQTextLocationNotFound(found) || !foundPart) {
            if (wrapped) return panels_->beep();
            wrapped = true;
            part = TQDocumentPart::mainColumnPart();
            location = TQTextLocationMakePlain(0);
            continue;
        }
        // The found location is relative to its part. For a note it indexes the note's own string;
        // read against the main text it would point at unrelated characters.
        const AttributedString& text =
            foundPart->type() == kDP_Note && foundPart->note() ? *foundPart->note()->text() : mainText;
        const Ref<const Dictionary> attributes = attributesAtTextLocationDeep(text, found, true);
        const auto* citation =
            attributes ? attributes->valueForKey<TQExternalCitation>(kInlineExternalCitationKey) : nullptr;
        if (citation && citation->tempCitation() && citation->tempCitation()->string().contains(string)) {
            model.selectTextLocationRange(TQTextLocationRange{found, 1}, foundPart, kTQScrollAlways, true);
            return;
        }
        part = foundPart;
        // Without this step of one character the next round would find the same citation again and
        // the loop would not end.
        location = TQTextLocationStepOneCharacter(found);
    }
}

// Through the character target, so that selected table cells take markers too.
std::vector<ObjectRef> TQDocumentReviewCommands::selectedMarkings() const {
    TQCharacterAttributesTarget* character = TQCharacterTargetOf(model().editor().characterEditor());
    return character ? character->getCurrentMarkerTypes() : std::vector<ObjectRef>{};
}

// A null marker is passed on as an empty reference, which is what the "None" menu item sends.
// Without editing it beeps; without a character target it does nothing.
void TQDocumentReviewCommands::applyMarker(const TQMarkerType* marker) {
    if (!document_.editingEnabled()) return panels_->beep();
    if (TQCharacterAttributesTarget* character = TQCharacterTargetOf(model().editor().characterEditor()))
        character->setCurrentMarkerType(ObjectRef(marker));
}

bool TQDocumentReviewCommands::canInsertCitations() const {
    return document_.editingEnabled() && model().editor().canInsertExternalCitation();
}

// Prefix, citation and suffix each go in at the selection left by the step before, so the order of
// the calls is the order in the text. All checks come first, so a refused citation leaves no stray
// prefix. The cached list is refreshed last, as it may lack the new citation.
void TQDocumentReviewCommands::insertExternalCitation(const TQExternalCitation* citation, bool allowMergeWithGroup,
                                                      const QString& prefix, const QString& suffix) {
    if (!canInsertCitations() || !citation) return;
    TQTextEditor* editor = model().editor().currentEventResponderEditor();
    if (!editor) return;
    if (!prefix.isEmpty()) editor->insertStringAtSelection(prefix);
    editor->insertExternalCitationAtSelection(*citation, allowMergeWithGroup);
    if (!suffix.isEmpty()) editor->insertStringAtSelection(suffix);
    refreshUsedCitationsList();
}

QString TQDocumentReviewCommands::getSelectionAsString() const { return model().selectionAsFlattenedString(0); }

// Removes the section tagged as bibliography, switches the citations to their temporary display
// and clears the format name. The text is edited on a copy and put back by a single undoable
// replacement, and only if something changed.
void TQDocumentReviewCommands::unscanDocument() {
    if (bibliographyScanBlocks()) return panels_->beep();
    TQKavritDocumentModel& model = this->model();
    model.editor().flushDocumentPartOverride(false);
    const auto copy = makeRef<AttributedString>(model.textWrapper().attributedString());
    bool changed = false;
    Range section = rangeOfSectionWithTag(*copy, QStringLiteral("bibliography"));
    if (section.location != kNotFound && section.length > 0) {
        // The tag is cleared over the whole section first, because its last character can survive
        // the deletion. With 100 characters and a section at 90 of length 10, the range moves to
        // 89, so 89 to 98 are deleted and 99 stays, no longer tagged. A section covering all 100
        // from 0 is shortened to 99 instead.
        copy->removeAttributeRange(kSectionTagKey, section);
        // The end-of-text character stays; the break before the section goes with it.
        if (section.location + section.length >= copy->length()) {
            if (section.location > 0)
                section.location -= 1;
            else
                section.length -= 1;
        }
        copy->deleteCharactersInRange(section);
        changed = true;
    }
    // The compound assignment evaluates its right side in either case, so citations are switched
    // even after a section was removed; a short-circuiting || would skip them.
    changed |= TQSwitchCitationsToTempDisplay(*copy, true, true);
    if (changed) {
        // The selection moves to the start before the text is replaced, so it cannot point past
        // the end of a shorter text. Afterwards it is set just before the last character.
        model.selectDocumentTextRange(TQDocumentTextRange::zeroRange().get(), kTQScrollAlways, true);
        model.textWrapper().setStringWithUndo(*copy);
        model.selectDocumentTextRange(TQDocumentTextRange::plainLocation(copy->length() - 1).get(), kTQScrollAlways,
                                      true);
    }
    // Stands outside the condition, so the format name is cleared even when the text held neither
    // a bibliography section nor citations to switch.
    model.setBibFormatName(QString());
}

// Converts on a copy and installs the result as one undoable replacement. Cancelling the dialog
// ends the command silently, while a conversion that reports no success beeps and installs
// nothing.
void TQDocumentReviewCommands::convertTextToCitations() {
    if (bibliographyScanBlocks()) return panels_->beep();
    const std::optional<std::pair<QString, QString>> delimiters = panels_->runTextToCitationsDialog(window());
    if (!delimiters) return;
    TQKavritDocumentModel& model = this->model();
    model.editor().flushDocumentPartOverride(false);
    // Copied only after the dialog has closed, so the conversion starts from the text as it stands
    // then and does not write back an older state.
    const auto copy = makeRef<AttributedString>(model.textWrapper().attributedString());
    if (!TQConvertTextToCitations(*copy, delimiters->first, delimiters->second, true, true)) return panels_->beep();
    model.selectDocumentTextRange(TQDocumentTextRange::zeroRange().get(), kTQScrollAlways, true);
    model.textWrapper().setStringWithUndo(*copy);
    model.selectDocumentTextRange(TQDocumentTextRange::plainLocation(copy->length() - 1).get(), kTQScrollAlways, true);
    refreshUsedCitationsList();
}

void TQDocumentReviewCommands::registerMarkerCommands() {
    // The contextual menu's Marker items: the sender names the marker, none for "None".
    add(
        TQCommandId::ApplyMarker,
        [this] { applyMarker(objectCast<const TQMarkerType>(table_.sender().representedObject.get())); },
        [this] { return document_.editingEnabled(); });
    // The null type stops at text with whichever marker. Finding only moves the selection, so both
    // commands are enabled without editing too.
    add(
        TQCommandId::FindPreviousMarkedText, [this] { findMarkedTextOfType(nullptr, true); }, [] { return true; });
    add(
        TQCommandId::FindNextMarkedText, [this] { findMarkedTextOfType(nullptr, false); }, [] { return true; });
}

void TQDocumentReviewCommands::registerBibliographyCommands() {
    add(
        TQCommandId::ConvertTextToCitations, [this] { convertTextToCitations(); },
        [this] { return document_.editingEnabled(); });
    add(
        TQCommandId::UnscanDocument, [this] { unscanDocument(); }, [this] { return document_.editingEnabled(); });
    // The reference manager's commands go through the palette, which validates them; without a
    // palette they are disabled.
    for (const TQCommandId command :
         {TQCommandId::SwitchToReferenceDatabase, TQCommandId::FindInReferenceDatabase,
          TQCommandId::EnterCitationManually, TQCommandId::VerifyCitations, TQCommandId::ScanDocument,
          TQCommandId::SynchronizeDatabase, TQCommandId::EditBibliographyStyleMappings}) {
        // The command is captured by value because the callbacks outlive the loop variable. The
        // client is fetched at each call, so one that appears or goes after registration is taken
        // into account.
        add(
            command,
            [this, command] {
                if (TQDocumentBibliographyClient* client = document_.bibliographyClient())
                    client->palette().performCommand(command, *client);
            },
            [this, command] {
                TQDocumentBibliographyClient* client = document_.bibliographyClient();
                return client && client->palette().validateCommand(command, *client);
            });
    }
}

// The list is built at first use and kept until usedCitations_ is emptied, sorted and without
// duplicates. Without a citation map the result is an empty list, which is cached as well. The
// returned reference points into that cache.
const QStringList& TQDocumentReviewCommands::usedCitations() {
    if (!usedCitations_) {
        QStringList list;
        if (const Ref<TQCitationMap>& map = model().citationMap()) {
            for (const Ref<const TQExternalCitation>& citation : map->citations()) {
                if (!citation || !citation->tempCitation()) continue;
                // One temporary citation can hold several citations. If one holds A and B and
                // another only A, the list gets A and B, each once.
                for (const QString& one :
                     TQBreakToIndividualCitationsAndStripExtras(citation->tempCitation()->string()))
                    if (!list.contains(one)) list << one;
            }
        }
        list.sort();
        usedCitations_ = std::move(list);
    }
    return *usedCitations_;
}

}  // namespace kavrit
