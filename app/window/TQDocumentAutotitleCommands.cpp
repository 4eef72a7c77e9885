// Autotitle levels of paragraphs, the table of contents, the insert-autotitle menu's client and
// the setup sheet.

#include "app/window/TQDocumentAutotitleCommands.h"
#include "app/window/TQDocumentReviewCommands.h"

#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQAutotitleSheet.h"
#include "app/views/TQTextDocumentView.h"

#include "app/window/WindowTr.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocument.h"

#include "controller/TQDocumentOutline.h"

#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "document/TQAutotitleSetupChange.h"
#include "document/TQEditableTextModel.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleModelServices.h"

#include "model/strings/TQAutotitleLevels.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQXRefMap.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/TQObjectMap.h"
#include "base/TQTriggersDisabled.h"

#include <QCoreApplication>

namespace kavrit {

namespace {

// A continuation paragraph of level L moves between levels as a heading would: deeper is a heading
// of L + 1 (none past 9), shallower one of L - 1 or plain text at 0, the toggle a heading of the
// level given.
std::int32_t typeForContinuation(std::int32_t type, std::int64_t continuationLevel, std::int64_t* level) {
    switch (type) {
    case kTQAutotitleLevelDeeper:
        // The relative move becomes an absolute one: deeper on a continuation of level 2 answers
        // body-to-heading with *level set to 3.
        if (continuationLevel > 9) return kTQAutotitleLevelNone;
        *level = continuationLevel + 1;
        return kTQAutotitleLevelBodyToHeading;
    case kTQAutotitleLevelShallower:
        // At 0 there is no heading above to move to, so the paragraph becomes body text and *level
        // keeps what the caller put there.
        if (continuationLevel == 0) return kTQAutotitleLevelBodyText;
        *level = continuationLevel - 1;
        return kTQAutotitleLevelBodyToHeading;
    // *level is not touched here, so the heading gets the level the caller passed in.
    case kTQAutotitleLevelHeadingToBody: return kTQAutotitleLevelBodyToHeading;
    default: return type;
    }
}

}  // namespace

// Works in two ways: a selection inside one paragraph may be a continuation paragraph and gets an
// exact new selection, while a longer one is handled paragraph by paragraph and ends up selected
// as a whole. Both replace text with triggers disabled, then select, then update the reference
// lengths. The type None returns silently; a missing main text selection, or a request that
// changes nothing, beeps.
void TQDocumentReviewCommands::applyAutotitleLevelManipulation(std::int32_t type, std::int32_t level) {
    if (type == kTQAutotitleLevelNone) return;
    TQKavritDocumentModel& model = this->model();
    TQString& text = model.textWrapper();
    const TQAutotitleSetup* setup = model.autotitleSetup();
    const TQStyleSet* styleSet = model.textModel().styleSet().get();
    const Range selection = model.editor().currentMainDocumentRange();
    if (selection.location == kNotFound) return panels_->beep();

    // The cross-reference targets among the autotitles changed: their references take their new
    // lengths afterwards.
    TQXRefTargetInfos targets;
    // May be null; then no targets are collected and updateReferences does nothing.
    const TQXRefServices* services = TQXRefServices::installed();
    // Called last in both branches, when all paragraphs have their final text and the triggers are
    // enabled again.
    const auto updateReferences = [&] {
        if (!targets.empty()) text.updateXRefLengthsForTargets(targets, setup, &model.editor());
    };

    // One paragraph: its new text by raw replacement; the answer whether it changed.
    const auto applyOn = [&](std::int32_t paragraphType, std::int64_t paragraphLevel, Range& paragraph,
                             Ref<const TQDocumentTextRange>* newSelection) {
        const Ref<AttributedString> old = text.attributedString().attributedSubstringFromRange(paragraph);
        std::uint64_t autotitleAt = kNotFound;
        const Ref<AttributedString> replaced = attributedStringByApplyingAutotitleLevelManipulationType(
            *old, paragraphType, paragraphLevel, setup, styleSet, newSelection, &autotitleAt);
        // A null result means the manipulation does not apply to this paragraph, which then stays
        // as it is.
        if (!replaced) return false;
        text.rawInsertAttributedCharactersRange(*replaced, paragraph);
        // The caller's range is updated in place; the loop over several paragraphs needs the new
        // length to find the next paragraph and to move its end.
        paragraph.length = replaced->length();
        // autotitleAt starts as kNotFound and is set only if the new text has an autotitle, so the
        // bound keeps attributesAtIndex inside the replaced text.
        const auto* autotitle =
            autotitleAt < replaced->length()
                ? replaced->attributesAtIndex(autotitleAt)->valueForKey<TQAutotitle>(kInlineAutotitleKey)
                : nullptr;
        // Only an autotitle with a target identifier can be referred to; the identifier is the
        // key, so a later entry with the same one replaces the earlier.
        if (autotitle && services && !autotitle->xRefTargetID().isEmpty())
            if (Ref<const TQXRefKimboaInfo> info = services->kimboaInfoWithAutotitle(*autotitle))
                targets[autotitle->xRefTargetID()] = std::move(info);
        return true;
    };

    const Range first = text.getParagraphRangeAtOffset(selection.location);
    const std::uint64_t selectionEnd = selection.location + selection.length;
    // The paragraph's end still counts as inside: for the paragraph {10, 5} a selection {12, 3}
    // ends at 15 and stays in this branch, while {12, 4} goes to the loop below.
    if (selection.length == 0 || selectionEnd <= first.location + first.length) {
        std::int64_t paragraphLevel = level;
        std::int32_t paragraphType = type;
        std::int64_t continuationLevel = -1;
        // Continuation paragraphs are translated only in this branch; the loop over several
        // paragraphs passes type and level on unchanged.
        if (isAutotitleLevelContinuationParagraphAtRange(text.attributedString(), first, &continuationLevel))
            paragraphType = typeForContinuation(type, continuationLevel, &paragraphLevel);
        Range paragraph = first;
        Ref<const TQDocumentTextRange> relative;
        bool changed = false;
        {
            // The scope ends before the selection is set, so selecting happens with triggers
            // enabled.
            const TQTriggersDisabled triggers(model);
            changed =
                paragraphType != kTQAutotitleLevelNone && applyOn(paragraphType, paragraphLevel, paragraph, &relative);
        }
        if (!changed) return panels_->beep();
        // The new selection is relative to the paragraph and has to be shifted by its start.
        // Without one, the caret goes before the paragraph's last character: start 10 and new
        // length 6 give 15.
        const std::uint64_t at =
            relative ? first.location + relative->fineRange().location : first.location + paragraph.length - 1;
        const std::uint64_t length = relative ? relative->fineRange().length : 0;
        model.selectDocumentTextRange(TQDocumentTextRange::plainRange(Range{at, length}).get(), kTQScrollWhenHidden,
                                      false);
        return updateReferences();
    }
    // Whole paragraphs, each in turn; the end follows the lengths that change.
    std::uint64_t end = text.getParagraphRangeAtOffset(selectionEnd > 0 ? selectionEnd - 1 : 0).location;
    // The end is exclusive and found from the last selected character, so a paragraph the
    // selection merely touches is left out. With paragraphs {0, 5}, {5, 5} and {10, 5}, the
    // selection {2, 8} ends at 10; character 9 lies in the second paragraph, whose start 5 plus
    // length 5 gives 10, and the third is not changed.
    end += text.getParagraphRangeAtOffset(end).length;
    bool anyChanged = false;
    {
        const TQTriggersDisabled triggers(model);
        for (std::uint64_t at = first.location; at < end;) {
            Range paragraph = text.getParagraphRangeAtOffset(at);
            const std::uint64_t before = paragraph.length;
            if (applyOn(type, level, paragraph, nullptr)) anyChanged = true;
            // The new length is added before the old one is taken off, which keeps the unsigned
            // sum from wrapping when a paragraph shrinks: end 30, old length 10 and new length 7
            // give 27.
            end = end + paragraph.length - before;
            // Steps by at least one character, so an empty paragraph cannot keep the loop at the
            // same place.
            at = paragraph.location + std::max<std::uint64_t>(paragraph.length, 1);
        }
    }
    if (!anyChanged) return panels_->beep();
    // Without the end-of-text character when the range reaches the end of the text.
    const std::uint64_t stop = std::min<std::uint64_t>(end, text.length() - 1);
    model.selectDocumentTextRange(TQDocumentTextRange::plainRange(Range{first.location, stop - first.location}).get(),
                                  kTQScrollWhenHidden, false);
    updateReferences();
}

// The answer is a set of bits: 1 for a right-to-left paragraph, 2 for a selection within one
// continuation paragraph, 4 when that paragraph has an indent or margin of its own. A
// right-to-left continuation paragraph with its own indent gives 1 | 6 = 7. The paragraph at the
// selection's start decides.
std::uint32_t TQDocumentReviewCommands::autoindentStatus() const {
    const TQString& text = model().textWrapper();
    const Range selection = model().editor().currentMainDocumentRange();
    // At the end of the text there is no character to read attributes from, so this answers 0.
    if (selection.location == kNotFound || selection.location >= text.length()) return 0;
    const Range paragraph = text.getParagraphRangeAtOffset(selection.location);
    const Ref<const Dictionary> attributes = text.attributesAtIndex(paragraph.location);
    const auto* direction = attributes->valueForKey<TQParagraphDirection>(xml_direction);
    std::uint32_t status = direction && direction->isRTL() ? 1 : 0;
    // A selection that runs past the first paragraph reports the direction only.
    if (selection.location + selection.length > paragraph.location + paragraph.length) return status;
    if (attributes->intForKey(xml_continuation_level) == 0) return status;
    if (attributes->containsKey(xml_continuation_indent) || attributes->containsKey(xml_continuation_margin))
        return status | 6;
    return status | 2;
}

// Moves the continuation indent and margin of the selected paragraph into the setup's flow, so
// that they hold for the level and no longer for this paragraph alone. The live setup is not
// edited: a changed copy replaces it at the end, and each early return before that leaves text and
// setup untouched.
void TQDocumentReviewCommands::applyContinuationOverridesOnSetup() {
    TQKavritDocumentModel& model = this->model();
    const TQString& text = model.textWrapper();
    const Range selection = model.editor().currentMainDocumentRange();
    const TQAutotitleSetup* setup = model.textModel().autotitleSetup().get();
    if (selection.location == kNotFound || selection.location >= text.length() || !setup) return;
    const Ref<const Dictionary> attributes = text.attributesAtIndex(selection.location);
    const std::int64_t continuationLevel = attributes->intForKey(xml_continuation_level);
    if (continuationLevel <= 0) return;
    // The attribute counts levels from 1, with 0 for no continuation, and the spec counts from 0:
    // continuation level 3 looks up {2, 0}, the first flow of the third level.
    const TQAutotitleFlowSpec spec{std::int32_t(continuationLevel - 1), 0};
    const Ref<const TQAutotitleFlow> flow = setup->autotitleFlowForSpec(spec);
    if (!flow) return;
    // An attribute the paragraph lacks falls back to the flow's value, so overriding just the
    // indent leaves the flow's margin as it was.
    const double indent = attributes->doubleForKey(xml_continuation_indent, flow->continuationParagraphIndent());
    const double margin = attributes->doubleForKey(xml_continuation_margin, flow->continuationParagraphMargin());
    if (indent == flow->continuationParagraphIndent() && margin == flow->continuationParagraphMargin()) return;
    // A working copy, as the setup's editing makes one.
    const ObjectRef read = TQStyleModelServices::archiveRoundTrip(*setup, TQAutotitleSetup::xmlBuilder(),
                                                                  model.textModel().styleEnvironment().get());
    const auto* copied = objectCast<const TQAutotitleSetup>(read.get());
    if (!copied) return;
    // The object read back is const, so an editable setup is built from its parts. Its flows come
    // from the archive and are not those of the live setup.
    const auto copy = makeRef<TQAutotitleSetup>(copied->levels(), copied->name(), copied->autoIndent());
    const Ref<TQAutotitleFlow> copiedFlow = copy->autotitleFlowForSpec(spec);
    if (!copiedFlow) return;
    copiedFlow->setContinuationParagraphIndent(indent);
    copiedFlow->setContinuationParagraphMargin(margin);
    // Covers both the text change and the new setup; removeContinuationOverrides disables triggers
    // again inside this scope.
    const TQTriggersDisabled triggers(model);
    removeContinuationOverrides();
    // No change object is passed, because the copy has the same flows in the same places and only
    // two measures of one flow differ.
    model.outline().setAutotitleSetup(copy, nullptr);
}

// Affects the whole paragraph at the selection's start, even if the selection covers a part of it
// or reaches into the next one.
void TQDocumentReviewCommands::removeContinuationOverrides() {
    TQKavritDocumentModel& model = this->model();
    TQString& text = model.textWrapper();
    const Range selection = model.editor().currentMainDocumentRange();
    if (selection.location == kNotFound || selection.location >= text.length()) return;
    const Range paragraph = text.getParagraphRangeAtOffset(selection.location);
    const Ref<AttributedString> plain = text.attributedString().attributedSubstringFromRange(paragraph);
    // The range is relative to the extracted paragraph and so starts at 0. Only attributes go; the
    // characters and the length stay, so offsets in the text remain valid.
    plain->removeAttributesRange({xml_continuation_indent, xml_continuation_margin}, {0, plain->length()});
    const TQTriggersDisabled triggers(model);
    text.rawInsertAttributedCharactersRange(*plain, paragraph);
}

bool TQDocumentReviewCommands::canInsertTOC() const {
    if (!document_.editingEnabled()) return false;
    // Not while the editor holds a selection it could cut.
    const TQTextEditor* text = model().editor().currentEventResponderEditor();
    // Having no text editor as event responder does not prevent the command.
    return !(text && text->hasSelection());
}

// Needs a caret, not a range, in the main column, and beeps otherwise. The alert is kept for the
// other failure, where the place is right but the outline made no table.
void TQDocumentReviewCommands::insertTOC() {
    const Ref<const TQDocumentTextRange> current = model().currentDocumentTextRange();
    if (!current || current->documentPart()->type() != kDP_MainColumn || current->fineRange().length != 0)
        return panels_->beep();
    if (model().outline().insertTOC()) return;
    panels_->alert(WindowTr::tr("Can't create Table of Contents"),
                   WindowTr::tr("There are no Auto-titles in this document checked to include in the "
                                "TOC. A Table of Contents will not be created."),
                   window());
}

// True inside a note as well, since insertNoteForStream then changes the stream of that note
// instead of inserting another.
bool TQDocumentReviewCommands::canInsertNotes() const {
    const Ref<const TQDocumentTextRange> current = model().currentDocumentTextRange();
    return model().editor().canInsertNote() || (current && current->documentPart()->type() == kDP_Note);
}

void TQDocumentReviewCommands::insertNoteForStream(const Ref<TQNoteStream>& stream) {
    TQKavritDocumentModel& model = this->model();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!document_.editingEnabled() || !stream) return panels_->beep();
    // Insertion is tried first; if there is no responder editor to do it, control falls through to
    // the note case and finally to the beep.
    if (model.editor().canInsertNote()) {
        if (TQTextEditor* editor = model.editor().currentEventResponderEditor())
            return editor->insertNoteFromStream(stream, model.documentSetup()->bindingDirection());
    }
    if (current && current->documentPart()->type() == kDP_Note) return model.editor().changeStreamForEditedNote(stream);
    panels_->beep();
}

void TQDocumentReviewCommands::registerAutotitleCommands() {
    // Created here, before the commands are added; their actions read autotitles_ when they run.
    autotitles_ = std::make_unique<TQDocumentAutotitles>(document_);
    add(
        TQCommandId::InsertAutomaticNumber,
        [this] {
            // The sender names one of the setup's flows.
            const auto* flow = dynamic_cast<const TQAutotitleFlow*>(table_.sender().representedObject.get());
            // A sender without a flow gives null, which insertAutomaticNumber answers with a beep.
            // The const is cast away just to fit the parameter; the flow is only looked up in the
            // setup there.
            autotitles_->insertAutomaticNumber(Ref<TQAutotitleFlow>(const_cast<TQAutotitleFlow*>(flow)));
        },
        [this] { return document_.editingEnabled(); });
    // Enabled even when the document cannot be edited: the sheet may be opened, and editing is
    // checked when it is accepted.
    add(
        TQCommandId::EditAutotitleFlows, [this] { autotitles_->editAutotitleFlows(); }, [] { return true; });
    add(
        TQCommandId::InsertTOC, [this] { insertTOC(); }, [this] { return canInsertTOC(); });
    add(
        TQCommandId::InsertNoteForStream,
        [this] {
            // The sender names one of the document's streams.
            const Object* named = table_.sender().representedObject.get();
            Ref<TQNoteStream> stream;
            // The sender's object is compared by identity with the streams the document has now.
            // An object that is not among them leaves stream null, and insertNoteForStream beeps.
            if (const Ref<TQNoteStreamContainer>& container = model().textModel().noteStreamContainer())
                for (const Ref<TQNoteStream>& one : container->streams())
                    if (one.get() == named) stream = one;
            insertNoteForStream(stream);
        },
        [this] { return document_.editingEnabled() && canInsertNotes(); });
    add(
        TQCommandId::EditNoteStreams, [this] { editNoteStreams(); }, [] { return true; });
}

}  // namespace kavrit

// ---- The insert-autotitle menu's client and the setup sheet

namespace kavrit {

// The question about deleted flows is held as a callable, through which applyAutotitleSetup asks.
TQDocumentAutotitles::TQDocumentAutotitles(TQKavritDocument& document)
    : document_(document), deletedFlowsQuestion_(TQRunAutotitleDeletedFlowsSheet) {}

// The shared manager is given this object's address as front client, so it has to be withdrawn
// before the object goes.
TQDocumentAutotitles::~TQDocumentAutotitles() { TQAutotitleManager::sharedManager().resignFrontClient(this); }

// Null while the document has no view; the sheets then open without a parent.
QWidget* TQDocumentAutotitles::window() const {
    TQTextDocumentView* view = document_.documentView();
    return view ? view->window() : nullptr;
}

const TQAutotitleSetup* TQDocumentAutotitles::autotitleSetup() const {
    return document_.documentModel().autotitleSetup();
}

bool TQDocumentAutotitles::canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const {
    return document_.documentModel().editor().canInsertAutotitleWithSpec(spec);
}

bool TQDocumentAutotitles::editingEnabled() const { return document_.editingEnabled(); }

void TQDocumentAutotitles::insertAutomaticNumber(const Ref<TQAutotitleFlow>& flow) {
    TQKavritDocumentModel& model = document_.documentModel();
    const TQAutotitleSetup* setup = model.autotitleSetup();
    // Without a setup or a flow the spec becomes {-1, -1}, which the test below turns into a beep.
    const TQAutotitleFlowSpec spec =
        setup && flow ? setup->specForAutotitleFlow(flow.get()) : TQAutotitleFlowSpec{-1, -1};
    // The place is checked here because the command's own validation asks only whether editing is
    // enabled.
    if (!TQIsLeagalAutotitleStreamSpec(spec.level, spec.index) || !editingEnabled() ||
        !canInsertAutotitleWithSpec(spec))
        return TQSystemBeep();
    // The new title is selected: what is typed next replaces it.
    if (const Ref<const TQDocumentTextRange> title = model.outline().insertAutotitleWithSpec(spec))
        model.selectDocumentTextRange(title.get(), kTQScrollWhenHidden, true);
}

// Gives the sheet a setup it can change freely, with a map from each live flow to its copy. The
// map lets applyAutotitleSetup relate the edited flows to the old ones. Both members are null when
// there is no setup or the copy fails.
TQDocumentAutotitles::EditableCopy TQDocumentAutotitles::editableCopy() const {
    TQEditableTextModel& text = document_.documentModel().textModel();
    const Ref<TQAutotitleSetup> current = text.autotitleSetup();
    if (!current) return {};
    const ObjectRef read =
        TQStyleModelServices::archiveRoundTrip(*current, TQAutotitleSetup::xmlBuilder(), text.styleEnvironment().get());
    const auto* copied = objectCast<const TQAutotitleSetup>(read.get());
    if (!copied) return {};
    const auto copy = makeRef<TQAutotitleSetup>(copied->levels(), copied->name(), copied->autoIndent());
    auto map = makeRef<TQObjectMap>();
    const std::vector<Ref<TQAutotitleFlow>> from = current->flatArrayOfStreams();
    const std::vector<Ref<TQAutotitleFlow>> to = copy->flatArrayOfStreams();
    // The copy was read from an archive of the current setup, so the flat arrays have the same
    // order and equal indexes belong together; the double bound covers arrays of different length.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) map->addSourceAndMap(from[i], to[i]);
    return {copy, map};
}

// Runs the sheet on a copy, so cancelling leaves the document's setup as it was. The copy's map is
// needed again after the sheet closes, when the accepted setup is compared with the current one.
void TQDocumentAutotitles::editAutotitleFlows() {
    TQKavritDocumentModel& model = document_.documentModel();
    TQEditableTextModel& text = model.textModel();
    const EditableCopy copy = editableCopy();
    if (!copy.setup) return TQSystemBeep();
    TQAutotitleSheet sheet(TQAutotitleSetupList::sharedList(), window());
    sheet.startSession(copy.setup, text.styleEnvironment(), model.exportSettings().autotitleSheetRTL);
    const bool accepted = sheet.exec() == QDialog::Accepted;
    if (accepted) {
        // Asked after the sheet has closed, since the state at that moment decides whether the
        // setup may be applied.
        if (editingEnabled())
            applyAutotitleSetup(sheet.detacheScheme(), *copy.map);
        else
            TQSystemBeep();
    }
    // The sheet's direction is remembered on cancel too. The settings are read, changed in one
    // member and set back, which keeps the others.
    TQKavritDocumentModel::ExportSettings settings = model.exportSettings();
    settings.autotitleSheetRTL = sheet.directionIsRTL();
    model.setExportSettings(settings);
}

// Installs an edited setup together with a description of what changed, and answers false when a
// setup is missing or the user backs out. map must lead from the current setup's flows to those of
// edited, as editableCopy builds it.
bool TQDocumentAutotitles::applyAutotitleSetup(const Ref<TQAutotitleSetup>& edited, const TQObjectMap& map) {
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<TQAutotitleSetup> current = model.textModel().autotitleSetup();
    if (!edited || !current) return false;
    auto change = makeRef<TQAutotitleSetupChange>();
    change->setOriginalScheme(*current);
    change->setNewScheme(*edited, &map);
    bool usesDeletedFlow = false;
    // The text is searched only if a flow was deleted, and the loop stops at the first autotitle
    // that uses one: if the second of three does, the third is not looked at.
    if (change->hasDeletedStreams())
        if (const auto used = collectUsedAutotitles(model.textWrapper().attributedString()))
            for (std::uint64_t i = 0; i < used->count() && !usesDeletedFlow; ++i)
                if (const TQAutotitle* autotitle = used->objectAtIndex(i))
                    usesDeletedFlow = change->isDeletedStreamSpec(autotitle->streamSpec());
    if (usesDeletedFlow) {
        // Answer 1 goes on with the deletion, 2 puts the deleted flows back into edited before it
        // is installed, and any other answer leaves the document unchanged.
        switch (deletedFlowsQuestion_(window())) {
        case 1: break;
        case 2: change->restoreDeletedStreamsWithNewScheme(*edited); break;
        default: return false;
        }
    }
    model.outline().setAutotitleSetup(edited, change.get());
    return true;
}

void TQSetAutotitleNumberMenu(QMenu* menu) { TQAutotitleManager::sharedManager().setNumberMenu(menu); }

// The manager gets the address of the document's client, whose destructor resigns it again.
void TQRegisterAutotitleFrontClient(TQKavritDocument& document) {
    TQAutotitleManager::sharedManager().registerFrontClient(&document.commands().review().autotitles());
}

void TQAdjustAutotitleMenuForDocument(TQKavritDocument& document) {
    TQAutotitleManager::sharedManager().adjustForClient(&document.commands().review().autotitles());
}

void TQBuildInsertAutotitleMenuForDocument(QMenu& menu, TQKavritDocument& document) {
    TQAutotitleManager::buildMenuForClient(menu, &document.commands().review().autotitles());
}

// Lists the first flow of each level, then the further flows after a separator, and last the
// command that edits them. Levels with one, two and no flows, all named, give two items, a
// separator, one item, a separator and the edit item: six in all. Without a setup the edit item
// stands alone.
std::vector<Ref<TQContextualActionItem>> TQAutotitleContextualItems(TQKavritDocument& document,
                                                                    TQContextualActionTarget* target) {
    std::vector<Ref<TQContextualActionItem>> items;
    const TQAutotitleSetup* setup = document.documentModel().autotitleSetup();
    if (setup) {
        // The flow travels as the item's represented object, from which the InsertAutomaticNumber
        // action takes it back.
        const auto flowItem = [&](const Ref<TQAutotitleFlow>& flow) {
            items.push_back(TQContextualActionItem::contextualActionItem(flow->name(), {}, target,
                                                                         TQCommandId::InsertAutomaticNumber, flow));
        };
        bool anyTagFlow = false;
        for (const TQAutotitleFlows& flows : setup->levels()) {
            anyTagFlow = anyTagFlow || flows.size() >= 2;
            // An unnamed first flow gets no item, but its level still counts for anyTagFlow, so
            // its further flows can be listed.
            if (!flows.empty() && flows.front() && !flows.front()->name().isEmpty()) flowItem(flows.front());
        }
        if (anyTagFlow) {
            items.push_back(TQContextualActionItem::seperatorItem());
            for (const TQAutotitleFlows& flows : setup->levels())
                for (std::size_t i = 1; i < flows.size(); ++i)
                    if (flows[i]) flowItem(flows[i]);
        }
        items.push_back(TQContextualActionItem::seperatorItem());
    }
    items.push_back(TQContextualActionItem::contextualActionItem(WindowTr::tr("Edit title flows..."), target,
                                                                 TQCommandId::EditAutotitleFlows));
    return items;
}

}  // namespace kavrit
