// The outline pane's operations on autotitles by map index and map range, and the table of
// contents inserted at the caret of the main text.

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "document/TQAutotitleSetupChange.h"
#include "document/TQTOCMap.h"

#include "layout/TQNewPageModel.h"

#include "model/strings/TQModificationScope.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleModelServices.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQSpecialStrings.h"
#include "base/TQTriggersDisabled.h"
#include "base/unicode/TQUDB.h"

namespace kavrit {

namespace {

// Each autotitle's page from the page map, for one iteration of the map.
void readTOCPages(TQTOCMap& map, const TQPageMap& pageMap) {
    // insertTOC runs this twice on the same map, before and after the table goes in. The second
    // pass is what lets the map tell whether a page index has changed.
    map.startAutotitleIteration();
    for (std::uint64_t offset = map.nextAutotitleOffset(); offset != kNotFound; offset = map.nextAutotitleOffset()) {
        const Ref<TQNewPageModel> page = pageMap.pageModelForOffset(offset);
        // The page is stored for the autotitle whose offset was returned last, so it must be set
        // before the next one is asked for. An offset without a page gets kNotFound.
        map.setIteratorPageIndex(page ? page->pageIndex() : kNotFound);
    }
}

}  // namespace

// Puts the caret behind the autotitle: one at 120 with a length of 3 gives an empty selection at
// 123. An index past the last map entry does nothing.
void TQKavritDocumentModel::navigateToAutotitleWithMapIndex(std::uint64_t index, bool focus) {
    const TQAutotitleMap& map = flow_->documentAutotitleMap();
    if (index >= map.elementsCount()) return;
    const std::uint64_t offset = map.mapLocationToTextOffset(index);
    const Range autotitle = textWrapper().getAutotitleRangeAtOffset(offset);
    selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(MaxRange(autotitle))),
                            TQDocumentPart::mainColumnPart(), kTQScrollAlways, focus);
}

// Moves a stretch of the outline by copying its text, deleting it and inserting the copy at the
// target. It returns false, with a beep and the text untouched, when the track changes mode does
// not allow the edit.
bool TQKavritDocumentModel::moveMapRange(Range mapRange, std::uint64_t mapLocation) {
    if (!trackChanges_->ensureCorrectTrackChangesMode()) {
        TQSystemBeep();
        return false;
    }
    const TQAutotitleMap& map = flow_->documentAutotitleMap();
    // Source and target are both turned into text offsets before the text changes, as the edits
    // below shift the offsets that the map entries stand for.
    const Range source = map.mapRangeToTextRange(mapRange);
    std::uint64_t target = map.mapLocationToTextOffset(mapLocation);
    TQString& main = textWrapper();
    selectTextLocationRange(TQTextLocationRangeMake(source.length, TQTextLocationMakePlain(source.location)),
                            TQDocumentPart::mainColumnPart(), kTQScrollWhenHidden, false);
    // The copy must be taken before the deletion. It may grow by a section break just below, so
    // its length can differ from that of the source.
    const Ref<AttributedString> moved = main.attributedSubstringFromRange(source);
    // The last section's tag goes with the text that ends it: the moved text ends its section.
    if (MaxRange(source) + 1 == main.length() &&
        main.attributedString().attributeAtIndex(kSectionTagKey, MaxRange(source) - 1))
        moved->appendAttributedString(
            AttributedString(sectionBreakString(), main.attributesAtIndex(MaxRange(source) - 1)));
    TQTextEditor& text = editor_->mainFlowEditor();
    {
        TQTriggersDisabled triggers(*this);
        // The deletion works on the editor's selection, so the source range is selected on this
        // editor first.
        text.setSelectedRange(source);
        const Range remaining = text.deleteTextAtSelection({.forward = true, .smart = false, .atomic = true}, 1);
        // A target behind the source moves back by what really went, as the deletion may leave
        // text standing. With a source of 50 characters at 100 and a target of 200, the new target
        // is 150 if nothing remains and 200 if all 50 do. A target before the source keeps its
        // offset.
        if (target >= MaxRange(source)) target = target - source.length + remaining.length;
        text.setSelectedRange({target, 0});
        text.replaceSelectionWithAttributedString(*moved, false);
        // Selects the text at its new place by the length of the copy, not of the source, so that
        // an added section break is included.
        text.setSelectedRange({target, moved->length()});
    }
    // Scrolling waits until the block has ended and the trigger guard is gone.
    text.scrollToShowSelection(kTQScrollAlways);
    return true;
}

// Only the step from map entries to text offsets is made here. The string then changes the levels
// of the autonumbers in that range, with the document's setup and the editor passed along.
void TQKavritDocumentModel::promoteOrDemoteMapRange(Range mapRange, bool promote) {
    const Range range = flow_->documentAutotitleMap().mapRangeToTextRange(mapRange);
    TQTriggersDisabled triggers(*this);
    textWrapper().promoteOrDemodeAutonumbersInRange(range, autotitleSetup(), editor_.get(), promote);
}

// Selects the text behind the map entries and deletes it with the same options as moveMapRange.
// False means that the track changes mode refused the edit; the text is then unchanged.
bool TQKavritDocumentModel::deleteMapRange(Range mapRange) {
    if (!trackChanges_->ensureCorrectTrackChangesMode()) {
        TQSystemBeep();
        return false;
    }
    const Range range = flow_->documentAutotitleMap().mapRangeToTextRange(mapRange);
    selectTextLocationRange(TQTextLocationRangeMake(range.length, TQTextLocationMakePlain(range.location)),
                            TQDocumentPart::mainColumnPart(), kTQScrollWhenHidden, false);
    editor_->mainFlowEditor().deleteTextAtSelection({.forward = true, .smart = false, .atomic = true}, 1);
    return true;
}

// Tells whether an outline entry has text besides its autotitle and white space.
bool TQKavritDocumentModel::mapLocationHasContent(std::uint64_t mapLocation) const {
    const Range entry = flow_->documentAutotitleMap().mapRangeToTextRange({mapLocation, 1});
    const TQString& main = textWrapper();
    const Range autotitle = main.getQuantizedRangeForOffsetForward(entry.location, true);
    // The scan starts behind the autotitle: for an entry of 20 characters at 40 whose autotitle
    // takes 3, it looks at offsets 43 to 59. The second bound keeps it inside the string.
    for (std::uint64_t i = MaxRange(autotitle); i < MaxRange(entry) && i < main.length(); ++i)
        if (!TQUDBIsWhitespace(main.getCharacterAtIndex(i))) return true;
    return false;
}

// Inserts the table at a plain caret in the main text. It returns false, with the text unchanged,
// if another text is being edited, if something is selected or if the table comes out empty.
bool TQKavritDocumentModel::insertTOC() {
    if (!editor_->isEditingMainFlow()) return false;
    TQTextEditor& text = editor_->mainFlowEditor();
    if (text.hasSelection()) return false;
    TQString& main = textWrapper();
    const std::uint64_t caret = text.selectedRange().location;
    // A caret at the very end has no character of its own, so the attributes come from the last
    // one. They are copied because the inline attributes are then removed, which must not touch
    // the text or leak into the table.
    auto base = makeRef<Dictionary>(*main.attributesAtIndex(std::min<std::uint64_t>(caret, main.length() - 1)));
    removeInlineAttributes(*base, true);
    const char16_t at = caret < main.length() ? main.getCharacterAtIndex(caret) : 0;
    // No page break is asked for when the caret stands before a form feed or page style break that
    // has at least one more character after it. In a text of 50 characters, such a break at 48
    // counts, but one at 49 does not.
    const bool pageBreak = !(caret + 1 < main.length() && (at == 0x000C || at == TQPageStyleBreakCharacter));

    const auto tocMap = makeRef<TQTOCMap>();
    TQTOCMap& map = *tocMap;
    // The map needs its setup, its autotitles and their pages, in this order, before it can
    // generate the table.
    map.setAutotitleSetup(textModel_->autotitleSetup(), this);
    if (const auto used = collectUsedAutotitles(main.attributedString())) map.addAutotitles(*used);
    readTOCPages(map, *pageMap_);
    const Ref<AttributedString> toc = map.generateTOC(*base, pageMap_.get(), pageBreak);
    if (!toc || toc->length() == 0) return false;
    const TQInsertionOptions insertion{.respectRangingAttributes = true,
                                       .changeAuthor = trackChanges_->changeAuthor(),
                                       .autotitleSetup = autotitleSetup()};
    main.insertAttributedCharactersOffset(*toc, caret, insertion);
    std::uint64_t length = toc->length();
    // Headings behind the caret have moved by the length of the table. Their offsets in the map
    // must follow before the pages are read again, or the page map would be asked about the wrong
    // places.
    map.adaptForInsertionAtOffset(caret, length);
    readTOCPages(map, *pageMap_);
    if (map.pageIndexChangedWhileIterating()) {
        // The table moved headings to other pages: the table again with their new pages.
        if (const Ref<AttributedString> again = map.generateTOC(*base, pageMap_.get(), pageBreak)) {
            // The first table is taken out and the second put in at the same caret within one
            // modification scope. The length is updated because the second may be longer or
            // shorter. If no second table can be made, the first one stays.
            const TQModificationScope modification(*textModel_);
            main.removeCharactersInRange({caret, length}, TQRemovalOptions{});
            main.insertAttributedCharactersOffset(*again, caret, insertion);
            length = again->length();
        }
    }
    text.adpatToNewStringLength();
    // The caret ends up behind the table: inserted at 10 with a length of 300, it leaves the caret
    // at 310.
    text.setSelectedRange({caret + length, 0});
    text.scrollToShowSelection(kTQScrollWhenHidden);
    return true;
}

// ---- Autotitles

void TQKavritDocumentModel::setAutotitleSetup(Ref<TQAutotitleSetup> setup, const TQAutotitleSetupChange* changes) {
    // The document's own copy, its styles matched against the document's; a copy that cannot be
    // made keeps the given setup.
    if (setup) {
        // The environment belongs to this document's text model, which is what ties the styles
        // read back to the document's own.
        TQDocumentStyleEnvironment* environment = textModel_->styleEnvironment().get();
        const ObjectRef read =
            TQStyleModelServices::archiveRoundTrip(*setup, TQAutotitleSetup::xmlBuilder(), environment);
        if (const auto* own = objectCast<const TQAutotitleSetup>(read.get()))
            setup = makeRef<TQAutotitleSetup>(own->levels(), own->name(), own->autoIndent());
    }
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    // A selection inside an autotitle whose stream is about to be deleted would point into
    // something that no longer exists. It therefore steps out into the surrounding text before the
    // setup changes. Without a change description this is skipped.
    if (changes && current && current->inlineType() == TQInlineLocationType::Autotitle) {
        const auto* autotitle = objectCast<const TQAutotitle>(
            textWrapper().attributedString().attributeAtIndex(kInlineAutotitleKey, current->rootOffset()).get());
        if (autotitle && changes->isDeletedStreamSpec(autotitle->streamSpec()))
            selectDocumentTextRange(current->locationBySteppingOutOfInline().get(), kTQScrollNone, false);
    }
    TQTriggersDisabled triggers(*this);
    textModel_->setAutotitleSetupChangesLengthChangeClient(std::move(setup), changes, editor_.get());
}

// Swaps the autotitle at a main text offset for another, or removes it when given null, and then
// brings the cross references to it up to date.
void TQKavritDocumentModel::replaceAutotitleAtOffset(std::uint64_t offset, Ref<const TQAutotitle> autotitle,
                                                     const TQMarkerType* marker, bool applyParagraphStyle) {
    TQString& main = textWrapper();
    TQTriggersDisabled triggers(*this);
    const TQModificationScope modification(*textModel_);
    // This location points into the inline rather than at its character in the text, and serves
    // the removal below.
    const auto location = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(),
        TQTextLocationRangeMake(
            1, TQTextLocationMakeByMakingInline(TQInlineLocationType::Autotitle, 0, TQTextLocationMakePlain(offset))));
    if (!autotitle) {
        replaceInlineAtLocationWith(*location, nullptr);
        return;
    }
    // This range is used again after the paragraph attributes are replaced, so that step must
    // leave the text offsets as they are.
    const Range old = main.getQuantizedRangeForOffsetForward(offset, true);
    const auto* previous =
        objectCast<const TQAutotitle>(main.attributedString().attributeAtIndex(kInlineAutotitleKey, offset).get());
    // The old ID has to be kept now, because the run that carries it is overwritten further down.
    const QString oldID = previous ? previous->xRefTargetID() : QString();
    // Takes the paragraph attributes from the regular format of the new autotitle's flow, using
    // the direction found at the offset. Without a setup or a matching flow the paragraph stays as
    // it is.
    if (applyParagraphStyle) {
        const Ref<const TQAutotitleFlow> flow =
            autotitleSetup() ? autotitleSetup()->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
        const Ref<const Dictionary> paragraph =
            flow ? flow->regularFormat()->paragraphAttributesWithDirection(
                       main.attributedString().attributeAtIndex(xml_direction, offset))
                 : nullptr;
        if (paragraph)
            main.replaceParagraphAttributes(*paragraph, main.getParagraphRangeAtOffset(offset), autotitleSetup(), true,
                                            true, nullptr);
    }
    // The run is built from the attributes at the offset after the paragraph was restyled, so that
    // it carries the new ones.
    const Ref<AttributedString> run = autotitle->modelStringMarker(*main.attributesAtIndex(offset), marker);
    main.rawInsertAttributedCharactersRange(*run, old);
    // The lengths are made signed before the subtraction so that a shorter run gives a negative
    // change. Going from 4 characters to 6 reports 2, from 6 to 4 reports -2.
    editor_->elementLengthChangedAtTextLocationRangeDelta(*TQDocumentTextRange::plainRange(old),
                                                          std::int64_t(run->length()) - std::int64_t(old.length));
    // An autotitle without a target ID has no references to update.
    if (autotitle->xRefTargetID().isEmpty()) return;
    if (const TQXRefServices* services = TQXRefServices::installed())
        if (Ref<const TQXRefKimboaInfo> info = services->kimboaInfoWithAutotitle(*autotitle))
            main.updateXRefLengthsForTargets(TQXRefTargetInfos{{autotitle->xRefTargetID(), std::move(info)}},
                                             autotitleSetup(), editor_.get());
    // References that still name the old autotitle are led over to the new one. With no old ID, or
    // the same one, there is nothing to rename.
    if (!oldID.isEmpty() && oldID != autotitle->xRefTargetID())
        main.changeXRefTargetIDsFrom(oldID, autotitle->xRefTargetID());
}

// ---- Autotitle insertion

Ref<AttributedString> TQKavritDocumentModel::autotitleTitleFromSelectionWithFormat(const TQAutotitleFormat& format) {
    // Makes a title out of the selected text, styled as the format asks. A null result makes
    // insertAutotitleWithSpec compile a title of its own instead.
    const Ref<AttributedString> flat = selectionAsFlattenedAttributedString(2000);
    if (!flat) return nullptr;
    // The title ends in an end-of-text character, which takes the attributes of the last character
    // before it, or none if the selection gave no text.
    flat->appendAttributedString(
        AttributedString(QString(QChar(TQEndOfTextCharacter)),
                         flat->length() > 0 ? flat->attributesAtIndex(flat->length() - 1) : Dictionary::make()));
    const Ref<Dictionary> attributes = TQAutotitle::titleAttributesWithFormat(&format, Dictionary());
    if (attributes->isEmpty()) return flat;
    // The closing character is left out of the styling: a title of 8 characters with it has a body
    // of 7, starting at 0.
    const Range body{0, flat->length() - 1};
    const auto title = makeRef<TQString>(flat, nullptr, false, false);
    // The character style goes on first, so that the single attributes from the loop are laid over
    // it.
    if (const ObjectRef style = attributes->objectForKey(kCharacterStyleKey))
        title->applyCharacterAttribute(kCharacterStyleKey, style, body, nullptr, true, nullptr);
    for (const auto& [key, value] : *attributes) {
        if (key == kCharacterStyleKey) continue;
        // A variation with the value 0, or one that is not an enum, is not applied.
        if (key == kCharacterStyleVariationKey) {
            const auto* variation = objectCast<const TQEnum>(value.get());
            if (!variation || variation->value() == 0) continue;
        }
        title->applyCharacterAttribute(key, value, body, nullptr, false, nullptr);
    }
    return makeRef<AttributedString>(title->attributedString());
}

// Inserts a new autotitle at the selection and returns the range of its title text, ready to be
// selected. Null means that nothing was inserted, which includes the case where an existing
// autotitle changed its spec instead.
Ref<const TQDocumentTextRange> TQKavritDocumentModel::insertAutotitleWithSpec(TQAutotitleFlowSpec spec) {
    if (!editor_->canInsertAutotitleWithSpec(spec)) return nullptr;
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    // A caret inside an autotitle first widens to the whole autotitle. The code below then finds
    // it selected and changes its spec rather than inserting a second one into it.
    if (current && current->inlineType() == TQInlineLocationType::Autotitle)
        editor_->selectDocumentTextRange(documentAccessor().rangeOfTextInlineAtLocation(*current).get(),
                                         kTQScrollWhenHidden);
    TQTextEditor* text = editor_->currentEventResponderEditor();
    const TQAutotitleSetup* setup = autotitleSetup();
    if (!text || !text->stringModel() || !setup) return nullptr;
    if (text->selectedAutotitle()) {
        text->changeSelectedAutotitleSpecToSpec(spec);
        return nullptr;
    }
    const Ref<const TQAutotitleFlow> flow = setup->autotitleFlowForSpec(spec);
    const TQAutotitleFormat* regular = flow ? flow->regularFormat().get() : nullptr;
    if (!regular) return nullptr;
    const Ref<const Dictionary> around = text->selectionAttributes();
    const TQAutotitleInsertionPrefixType* prefix = flow->insertionPrefixType();
    Ref<AttributedString> title;
    std::uint64_t length = TQAutotitle::defaultModelStringLength;
    const Dictionary* paragraph = nullptr;
    std::int32_t prefixType = 0;
    // Where titles can be edited, the selection or else a compiled title is used, with the regular
    // format and a calculated length. Elsewhere the autotitle starts from an empty title, the
    // paragraph attributes and prefix are those for a mention, and the default length stays.
    if (text->stringOptions().allowEditingAutotitleTitles) {
        if (text->hasSelection()) title = autotitleTitleFromSelectionWithFormat(*regular);
        if (!title)
            title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(std::nullopt, regular, *around);
        length = TQAutotitleCalculateStringModelLength(*title, regular, length);
        paragraph = regular->paragraphAttributes().get();
        prefixType = prefix ? prefix->value() : 0;
    } else {
        title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(QString(), regular, *around);
        paragraph = flow->mentionFormat()->paragraphAttributes().get();
        prefixType = prefix ? prefix->valueForMention() : 0;
    }
    const Ref<const TQAutotitle> autotitle =
        TQAutotitle::autotitleWithFlowSpec(spec, *title, QString(), 0, QString(), length);
    const Range run = text->insertAutotitleAtSelection(*autotitle, paragraph, prefixType);
    const Ref<const TQDocumentTextRange> after = editor_->currentDocumentTextRange();
    if (run.location == kNotFound || !after) return nullptr;
    // The autotitle is read back from the text, as the title length below must be that of the one
    // really there.
    const auto* inserted =
        text->stringModel()->attributesAtIndex(run.location)->valueForKey<TQAutotitle>(kInlineAutotitleKey);
    if (!inserted) return nullptr;
    // The location enters the new inline and covers its title except for the last character: a
    // title of 8 gives the range from 0 with length 7.
    return after->locationBySettingFineRange({run.location, 0})
        ->locationByMakingInline(TQInlineLocationType::Autotitle)
        ->locationBySettingFineRange({0, inserted->attributedTitle()->length() - 1});
}

// Returns at most one spec: that of an autotitle selected as a whole, or else that of the one the
// selection lies in. The list is empty when neither applies.
std::vector<TQAutotitleFlowSpec> TQKavritDocumentModel::selectedAutotitleFlows() const {
    const TQTextEditor* text = editor_->currentEventResponderEditor();
    if (const Ref<const TQAutotitle> selected = text ? text->selectedAutotitle() : nullptr)
        return {selected->streamSpec()};
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    if (!current || current->inlineType() != TQInlineLocationType::Autotitle) return {};
    const ObjectRef at = inlineAtLocation(*current);
    const auto* autotitle = objectCast<const TQAutotitle>(at.get());
    if (!autotitle) return {};
    return {autotitle->streamSpec()};
}

// Inserts an autotitle with an empty title before an outline entry. It returns the autotitle's
// identification, or 0 when there is no regular format, no editor or no insertion.
std::uint64_t TQKavritDocumentModel::insertAutotitleWithSpecBeforeMapLocation(TQAutotitleFlowSpec spec,
                                                                              std::uint64_t mapLocation) {
    const TQAutotitleSetup* setup = autotitleSetup();
    const Ref<const TQAutotitleFlow> flow = setup ? setup->autotitleFlowForSpec(spec) : nullptr;
    const TQAutotitleFormat* regular = flow ? flow->regularFormat().get() : nullptr;
    if (!regular) return 0;
    TQString& main = textWrapper();
    // A map location that leads to the end of the text is pulled back to the last character, so
    // that there are attributes to read and a place to insert.
    const std::uint64_t offset =
        std::min<std::uint64_t>(flow_->documentAutotitleMap().mapLocationToTextOffset(mapLocation), main.length() - 1);
    const Ref<AttributedString> title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(
        QString(), regular, *main.attributesAtIndex(offset));
    const Ref<const TQAutotitle> autotitle = TQAutotitle::autotitleWithFlowSpec(
        spec, *title, QString(), 0, QString(),
        TQAutotitleCalculateStringModelLength(*title, regular, TQAutotitle::defaultModelStringLength));
    // insertAutotitleAtSelection works at the caret, so the caret is set first. The editor is
    // fetched afterwards because the selection decides which one responds.
    selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(offset)),
                            TQDocumentPart::mainColumnPart(), kTQScrollWhenHidden, false);
    TQTextEditor* text = editor_->currentEventResponderEditor();
    if (!text) return 0;
    const TQAutotitleInsertionPrefixType* prefix = flow->insertionPrefixType();
    const Range run = text->insertAutotitleAtSelection(*autotitle, regular->paragraphAttributes().get(),
                                                       prefix ? prefix->value() : 0);
    return run.location == kNotFound ? 0 : autotitle->identification();
}

// The map builds the caption and gets this document passed in to do so.
QString TQKavritDocumentModel::outlineCaptionForAutotitleMapIndex(std::uint64_t index) const {
    return flow_->documentAutotitleMap().getOutlineCaptionForMapLocation(index, this);
}

// Without a setup, or with a spec that it has no flow for, the name is empty.
QString TQKavritDocumentModel::flowNameForSpec(TQAutotitleFlowSpec spec) const {
    const Ref<const TQAutotitleFlow> flow = autotitleSetup() ? autotitleSetup()->autotitleFlowForSpec(spec) : nullptr;
    return flow ? flow->name() : QString();
}

}  // namespace kavrit
