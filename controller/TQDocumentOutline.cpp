// The outline pane's operations on autotitles by map index and map range, and the table of
// contents inserted at the caret of the main text.

#include "controller/TQDocumentOutline.h"

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "document/TQAutotitleSetupChange.h"
#include "document/TQTOCMap.h"

#include "maps/TQAutotitleMap.h"
#include "maps/TQDocumentFlow.h"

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
    // Order matters here: the start call rewinds the map's iterator, each nextAutotitleOffset call
    // moves it to another autotitle, and setIteratorPageIndex writes to the autotitle just
    // reached. insertTOC runs this twice on one map, so the second run can be compared with the
    // pages the first one stored.
    map.startAutotitleIteration();
    for (std::uint64_t offset = map.nextAutotitleOffset(); offset != kNotFound; offset = map.nextAutotitleOffset()) {
        const Ref<TQNewPageModel> page = pageMap.pageModelForOffset(offset);
        // An offset without a page model gets kNotFound instead of being skipped, so no autotitle
        // keeps a page number from an earlier iteration.
        map.setIteratorPageIndex(page ? page->pageIndex() : kNotFound);
    }
}

}  // namespace

// Holds a reference and no state of its own, so the model has to outlive the outline. Methods that
// take a map index or map range look up the autotitle map when they are called, so the caller's
// numbers are read against the map of that moment.
TQDocumentOutline::TQDocumentOutline(TQKavritDocumentModel& model) : model_(model) {}

void TQDocumentOutline::navigateToAutotitleWithMapIndex(std::uint64_t index, bool focus) {
    const TQAutotitleMap& map = model_.documentFlow().documentAutotitleMap();
    // With three elements, index 3 and above return here; an empty map returns for every index.
    if (index >= map.elementsCount()) return;
    // Outside a text box the caret goes behind the whole marker: an autotitle covering {10, 5}
    // puts it at 15, in front of the heading's text.
    const std::uint64_t offset = map.mapLocationToTextOffset(index);
    // A heading in a text box: the caret at the box (where a floating one's page starts).
    const std::uint64_t caret =
        map.elements()[index].isInTextBox() ? offset : MaxRange(model_.textWrapper().getAutotitleRangeAtOffset(offset));
    model_.selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(caret)),
                                   TQDocumentPart::mainColumnPart(), kTQScrollAlways, focus);
}

// Works as a cut and a paste: copy the source text, complete its paragraph or section end where
// needed, delete the original, insert the copy at the shifted target and leave it selected. False
// is returned only when the track changes check refuses.
bool TQDocumentOutline::moveMapRange(Range mapRange, std::uint64_t mapLocation) {
    // False here means the display mode was switched just now, which may have rewritten the text,
    // so nothing is moved in this call. Calling again with the new display mode passes.
    if (!model_.trackChanges().ensureCorrectTrackChangesMode()) {
        TQSystemBeep();
        return false;
    }
    const TQAutotitleMap& map = model_.documentFlow().documentAutotitleMap();
    // Source and target both become text offsets before any edit, because the deletion below
    // changes the text that the map's positions refer to.
    const Range source = map.mapRangeToTextRange(mapRange);
    std::uint64_t target = map.mapLocationToTextOffset(mapLocation);
    TQString& main = model_.textWrapper();
    model_.selectTextLocationRange(TQTextLocationRangeMake(source.length, TQTextLocationMakePlain(source.location)),
                                   TQDocumentPart::mainColumnPart(), kTQScrollWhenHidden, false);
    // Copied before the deletion; the copy may grow by one break below, so later steps use its own
    // length and not that of the source.
    const Ref<AttributedString> moved = main.attributedSubstringFromRange(source);
    Range removed = source;
    // True when only the text's final character lies behind the source: with a length of 50 the
    // source {30, 19} ends at 49, and 49 + 1 is 50. A nonzero length keeps MaxRange(source) - 1
    // inside the source. Text taken from anywhere else is moved as it stands.
    if (MaxRange(source) + 1 == main.length() && source.length > 0) {
        const AttributedString::Attributes last = main.attributesAtIndex(MaxRange(source) - 1);
        if (main.attributedString().attributeAtIndex(kSectionTagKey, MaxRange(source) - 1)) {
            // The last section's tag goes with the text that ends it: the moved text ends its section.
            moved->appendAttributedString(AttributedString(sectionBreakString(), last));
        } else if (main.getCharacterAtIndex(MaxRange(source) - 1) != u'\r') {
            // The text's last paragraph has no break of its own: it takes one, and the paragraph
            // before it gives up its break, now the text's end.
            moved->appendAttributedString(AttributedString(QStringLiteral("\r"), last));
            // The source {30, 19} grows to {29, 20} when a paragraph break stands at 29. The
            // location test comes first because a source at offset 0 has no character before it.
            if (source.location > 0 && main.getCharacterAtIndex(source.location - 1) == u'\r')
                removed = {source.location - 1, source.length + 1};
        }
    }
    TQTextEditor& text = model_.editor().mainFlowEditor();
    {
        // Covers the deletion and the insertion as one stretch of work. The inner block ends it,
        // so the triggers are enabled again before the scroll below.
        TQTriggersDisabled triggers(model_);
        text.setSelectedRange(removed);
        // Deletes what the editor has selected, which is why the selection was set to the possibly
        // larger range first. The returned range tells how much text is left in place, and the
        // target's shift counts it.
        const Range remaining = text.deleteTextAtSelection({.forward = true, .smart = false, .atomic = true}, 1);
        // A target behind the removed text moves with it: for removed {10, 5} and nothing
        // remaining, 40 becomes 35; with all 5 characters remaining it stays 40. A target before
        // the removed text is unchanged. The subtraction cannot wrap, as the target is at least
        // MaxRange(removed).
        if (target >= MaxRange(removed)) target = target - removed.length + remaining.length;
        text.setSelectedRange({target, 0});
        text.replaceSelectionWithAttributedString(*moved, false);
        // Selects by the copy's length, so a break appended above is part of the selection.
        text.setSelectedRange({target, moved->length()});
    }
    text.scrollToShowSelection(kTQScrollAlways);
    return true;
}

void TQDocumentOutline::promoteOrDemoteMapRange(Range mapRange, bool promote) {
    // The map range is turned into text offsets first, since changing autotitle levels rewrites
    // the text the map describes.
    const Range range = model_.documentFlow().documentAutotitleMap().mapRangeToTextRange(mapRange);
    TQTriggersDisabled triggers(model_);
    model_.textWrapper().promoteOrDemodeAutonumbersInRange(range, model_.autotitleSetup(), &model_.editor(), promote);
}

bool TQDocumentOutline::deleteMapRange(Range mapRange) {
    if (!model_.trackChanges().ensureCorrectTrackChangesMode()) {
        TQSystemBeep();
        return false;
    }
    const Range range = model_.documentFlow().documentAutotitleMap().mapRangeToTextRange(mapRange);
    // The deletion below takes no range of its own but acts on the editor's selection, so this
    // selection decides what is removed and has to come first.
    model_.selectTextLocationRange(TQTextLocationRangeMake(range.length, TQTextLocationMakePlain(range.location)),
                                   TQDocumentPart::mainColumnPart(), kTQScrollWhenHidden, false);
    model_.editor().mainFlowEditor().deleteTextAtSelection({.forward = true, .smart = false, .atomic = true}, 1);
    return true;
}

bool TQDocumentOutline::mapLocationHasContent(std::uint64_t mapLocation) const {
    // A map range of length 1 stands for one heading together with the text the map counts to it.
    const Range entry = model_.documentFlow().documentAutotitleMap().mapRangeToTextRange({mapLocation, 1});
    const TQString& main = model_.textWrapper();
    // The autotitle's marker can span several characters, so the whole run is skipped. For an
    // entry {20, 30} with the autotitle at {20, 5}, offsets 25 to 49 are looked at, and the first
    // one that is not white space answers true.
    const Range autotitle = main.getQuantizedRangeForOffsetForward(entry.location, true);
    for (std::uint64_t i = MaxRange(autotitle); i < MaxRange(entry) && i < main.length(); ++i)
        if (!TQUDBIsWhitespace(main.getCharacterAtIndex(i))) return true;
    return false;
}

// Goes in two rounds: generate the table with the present pages, insert it, read the pages again,
// and generate once more if headings moved. There is no third round. The false returns all come
// before the first insertion and leave the text as it was.
bool TQDocumentOutline::insertTOC() {
    if (!model_.editor().isEditingMainFlow()) return false;
    TQTextEditor& text = model_.editor().mainFlowEditor();
    if (text.hasSelection()) return false;
    TQString& main = model_.textWrapper();
    const std::uint64_t caret = text.selectedRange().location;
    // A caret at the end of the text has no character of its own, so the last one lends its
    // attributes: length 100 and caret 100 read index 99. The dictionary is copied because it is
    // changed next, and the text's own attributes must stay as they are.
    auto base = makeRef<Dictionary>(*main.attributesAtIndex(std::min<std::uint64_t>(caret, main.length() - 1)));
    // Without this the table would inherit the inline object of the character at the caret.
    removeInlineAttributes(*base, true);
    const char16_t at = caret < main.length() ? main.getCharacterAtIndex(caret) : 0;
    // A break at the caret serves the table only if another character follows it. In a text of
    // length 100, a form feed at 98 suppresses the table's own break, while one at 99 does not.
    const bool pageBreak = !(caret + 1 < main.length() && (at == 0x000C || at == TQPageStyleBreakCharacter));

    // A separate map, not the one of the document's flow, so its offsets can be shifted and its
    // pages reread without touching the map that the other outline operations use.
    const auto tocMap = makeRef<TQTOCMap>();
    TQTOCMap& map = *tocMap;
    map.setAutotitleSetup(model_.textModel().autotitleSetup(), &model_);
    if (const auto used = collectUsedAutotitles(main.attributedString())) map.addAutotitles(*used);
    // Stores the pages as they are before the insertion, both for the first table and as the base
    // of the later comparison.
    readTOCPages(map, model_.pageMap());
    const Ref<AttributedString> toc = map.generateTOC(*base, &model_.pageMap(), pageBreak);
    if (!toc || toc->length() == 0) return false;
    // The change author is null unless track changes is in mode 1, so the table is attributed to
    // an author only then. Both rounds use the same options.
    const TQInsertionOptions insertion{.respectRangingAttributes = true,
                                       .changeAuthor = model_.trackChanges().changeAuthor(),
                                       .autotitleSetup = model_.autotitleSetup()};
    main.insertAttributedCharactersOffset(*toc, caret, insertion);
    std::uint64_t length = toc->length();
    // The map still holds offsets from before the insertion. With the caret at 10 and a table of
    // 80 characters, a heading at 500 is now at 580; without the shift the page lookup would read
    // the wrong places.
    map.adaptForInsertionAtOffset(caret, length);
    readTOCPages(map, model_.pageMap());
    if (map.pageIndexChangedWhileIterating()) {
        // The table moved headings to other pages: the table again with their new pages.
        if (const Ref<AttributedString> again = map.generateTOC(*base, &model_.pageMap(), pageBreak)) {
            // Joins the removal of the first table and the insertion of the second into one
            // modification.
            const TQModificationScope modification(model_.textModel());
            main.removeCharactersInRange({caret, length}, TQRemovalOptions{});
            main.insertAttributedCharactersOffset(*again, caret, insertion);
            // The second table can differ in length, for example when a page number gains a digit,
            // so the caret position below needs the new value. The removal above still needed the
            // old one.
            length = again->length();
        }
    }
    // The text was changed through the string and not through the editor, so the editor learns the
    // new length before a selection behind the table is set.
    text.adpatToNewStringLength();
    text.setSelectedRange({caret + length, 0});
    text.scrollToShowSelection(kTQScrollWhenHidden);
    return true;
}

// ---- Autotitles

void TQDocumentOutline::setAutotitleSetup(Ref<TQAutotitleSetup> setup, const TQAutotitleSetupChange* changes) {
    // The document's own copy, its styles matched against the document's; a copy that cannot be
    // made keeps the given setup.
    if (setup) {
        TQDocumentStyleEnvironment* environment = model_.textModel().styleEnvironment().get();
        const ObjectRef read =
            TQStyleModelServices::archiveRoundTrip(*setup, TQAutotitleSetup::xmlBuilder(), environment);
        // The object read back is const, so a new setup is built from its levels, name and
        // automatic indent. If the cast gives null, the setup passed in is used.
        if (const auto* own = objectCast<const TQAutotitleSetup>(read.get()))
            setup = makeRef<TQAutotitleSetup>(own->levels(), own->name(), own->autoIndent());
    }
    // The selection is checked while the old setup and text are in place: the autotitle under it
    // has to be readable to tell whether the changes delete its flow. Afterwards the location
    // inside it could point at nothing.
    const Ref<const TQDocumentTextRange> current = model_.editor().currentDocumentTextRange();
    if (changes && current && current->inlineType() == TQInlineLocationType::Autotitle) {
        const auto* autotitle = objectCast<const TQAutotitle>(
            model_.textWrapper().attributedString().attributeAtIndex(kInlineAutotitleKey, current->rootOffset()).get());
        if (autotitle && changes->isDeletedStreamSpec(autotitle->streamSpec()))
            model_.selectDocumentTextRange(current->locationBySteppingOutOfInline().get(), kTQScrollNone, false);
    }
    TQTriggersDisabled triggers(model_);
    // The editor is passed as the client for length changes, since a new setup can lengthen or
    // shorten markers throughout the text.
    model_.textModel().setAutotitleSetupChangesLengthChangeClient(std::move(setup), changes, &model_.editor());
}

void TQDocumentOutline::replaceAutotitleAtOffset(std::uint64_t offset, Ref<const TQAutotitle> autotitle,
                                                 const TQMarkerType* marker, bool applyParagraphStyle) {
    TQString& main = model_.textWrapper();
    TQTriggersDisabled triggers(model_);
    // Paragraph attributes, marker and references change within one modification. Being declared
    // after the triggers' scope it is destroyed first, so the modification has ended when the
    // triggers are enabled again.
    const TQModificationScope modification(model_.textModel());
    const auto location = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(),
        TQTextLocationRangeMake(
            1, TQTextLocationMakeByMakingInline(TQInlineLocationType::Autotitle, 0, TQTextLocationMakePlain(offset))));
    if (!autotitle) {
        model_.replaceInlineAtLocationWith(*location, nullptr);
        return;
    }
    // The complete run of the old autotitle, read before it is replaced; it gives both the place
    // of the new run and the length to compare with.
    const Range old = main.getQuantizedRangeForOffsetForward(offset, true);
    const auto* previous =
        objectCast<const TQAutotitle>(main.attributedString().attributeAtIndex(kInlineAutotitleKey, offset).get());
    // The identifier is copied now, because the old autotitle belongs to the text and may be gone
    // once its run is replaced.
    const QString oldID = previous ? previous->xRefTargetID() : QString();
    if (applyParagraphStyle) {
        // Without a setup or a flow for the spec, no paragraph attributes are found and the
        // paragraph keeps its style; the autotitle is still replaced.
        const Ref<const TQAutotitleFlow> flow =
            model_.autotitleSetup() ? model_.autotitleSetup()->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
        const Ref<const Dictionary> paragraph =
            flow ? flow->regularFormat()->paragraphAttributesWithDirection(
                       main.attributedString().attributeAtIndex(xml_direction, offset))
                 : nullptr;
        if (paragraph)
            main.replaceParagraphAttributes(*paragraph, main.getParagraphRangeAtOffset(offset), model_.autotitleSetup(),
                                            true, true, nullptr);
    }
    // The attributes are read only here, after the paragraph step, so the new run carries the
    // paragraph style just applied.
    const Ref<AttributedString> run = autotitle->modelStringMarker(*main.attributesAtIndex(offset), marker);
    main.rawInsertAttributedCharactersRange(*run, old);
    // The raw insertion goes past the editor, so the difference is reported by hand. A run of 3 in
    // place of 5 gives -2; the lengths are cast before subtracting because unsigned values would
    // wrap.
    model_.editor().elementLengthChangedAtTextLocationRangeDelta(
        *TQDocumentTextRange::plainRange(old), std::int64_t(run->length()) - std::int64_t(old.length));
    // References find their target by this identifier, so without one there is nothing to update.
    // The re-pointing further down does not depend on the cross-reference services being
    // installed.
    if (autotitle->xRefTargetID().isEmpty()) return;
    if (const TQXRefServices* services = TQXRefServices::installed())
        if (Ref<const TQXRefKimboaInfo> info = services->kimboaInfoWithAutotitle(*autotitle))
            main.updateXRefLengthsForTargets(TQXRefTargetInfos{{autotitle->xRefTargetID(), std::move(info)}},
                                             model_.autotitleSetup(), &model_.editor());
    if (!oldID.isEmpty() && oldID != autotitle->xRefTargetID())
        main.changeXRefTargetIDsFrom(oldID, autotitle->xRefTargetID());
}

// ---- Autotitle insertion

Ref<AttributedString> TQDocumentOutline::autotitleTitleFromSelectionWithFormat(const TQAutotitleFormat& format) {
    const Ref<AttributedString> flat = model_.selectionAsFlattenedAttributedString(2000);
    if (!flat) return nullptr;
    // The end-of-text character takes the attributes of the last character, so that it does not
    // start a run of its own; an empty selection text gives it empty attributes.
    flat->appendAttributedString(
        AttributedString(QString(QChar(TQEndOfTextCharacter)),
                         flat->length() > 0 ? flat->attributesAtIndex(flat->length() - 1) : Dictionary::make()));
    const Ref<Dictionary> attributes = TQAutotitle::titleAttributesWithFormat(&format, Dictionary());
    if (attributes->isEmpty()) return flat;
    // Leaves out the end-of-text character: a length of 12 gives {0, 11}.
    const Range body{0, flat->length() - 1};
    const auto title = makeRef<TQString>(flat, nullptr, false, false);
    // The character style goes on first and the loop skips its key, so the format's single
    // attributes are laid over the style.
    if (const ObjectRef style = attributes->objectForKey(kCharacterStyleKey))
        title->applyCharacterAttribute(kCharacterStyleKey, style, body, nullptr, true, nullptr);
    for (const auto& [key, value] : *attributes) {
        if (key == kCharacterStyleKey) continue;
        if (key == kCharacterStyleVariationKey) {
            const auto* variation = objectCast<const TQEnum>(value.get());
            if (!variation || variation->value() == 0) continue;
        }
        title->applyCharacterAttribute(key, value, body, nullptr, false, nullptr);
    }
    return makeRef<AttributedString>(title->attributedString());
}

Ref<const TQDocumentTextRange> TQDocumentOutline::insertAutotitleWithSpec(TQAutotitleFlowSpec spec) {
    if (!model_.editor().canInsertAutotitleWithSpec(spec)) return nullptr;
    const Ref<const TQDocumentTextRange> current = model_.editor().currentDocumentTextRange();
    // A selection inside an autotitle is widened to the whole autotitle, so the test for a
    // selected autotitle below catches this case too and changes the flow instead of inserting.
    if (current && current->inlineType() == TQInlineLocationType::Autotitle)
        model_.editor().selectDocumentTextRange(model_.documentAccessor().rangeOfTextInlineAtLocation(*current).get(),
                                                kTQScrollWhenHidden);
    // Asked for after the widening, so that it is the editor responding to the new selection.
    TQTextEditor* text = model_.editor().currentEventResponderEditor();
    const TQAutotitleSetup* setup = model_.autotitleSetup();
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
    // Where titles can be edited, the regular format supplies title, paragraph attributes and
    // prefix, and the length is calculated from the title. Elsewhere the flow's mention format
    // gives the paragraph attributes and the default length stays.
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
    const Ref<const TQDocumentTextRange> after = model_.editor().currentDocumentTextRange();
    if (run.location == kNotFound || !after) return nullptr;
    // Read back from the text, since the result has to match the title of the autotitle that
    // stands there now.
    const auto* inserted =
        text->stringModel()->attributesAtIndex(run.location)->valueForKey<TQAutotitle>(kInlineAutotitleKey);
    if (!inserted) return nullptr;
    // Built in steps: a caret at the run, then a location inside the autotitle, then its title
    // without the end-of-text character. A title of 9 characters yields {0, 8}.
    return after->locationBySettingFineRange({run.location, 0})
        ->locationByMakingInline(TQInlineLocationType::Autotitle)
        ->locationBySettingFineRange({0, inserted->attributedTitle()->length() - 1});
}

std::vector<TQAutotitleFlowSpec> TQDocumentOutline::selectedAutotitleFlows() const {
    const TQTextEditor* text = model_.editor().currentEventResponderEditor();
    // An autotitle selected as a whole is known to the editor; the rest handles a selection within
    // an autotitle's title. Either way the result holds at most one spec.
    if (const Ref<const TQAutotitle> selected = text ? text->selectedAutotitle() : nullptr)
        return {selected->streamSpec()};
    const Ref<const TQDocumentTextRange> current = model_.editor().currentDocumentTextRange();
    if (!current || current->inlineType() != TQInlineLocationType::Autotitle) return {};
    const ObjectRef at = model_.inlineAtLocation(*current);
    const auto* autotitle = objectCast<const TQAutotitle>(at.get());
    if (!autotitle) return {};
    return {autotitle->streamSpec()};
}

std::uint64_t TQDocumentOutline::insertAutotitleWithSpecBeforeMapLocation(TQAutotitleFlowSpec spec,
                                                                          std::uint64_t mapLocation) {
    const TQAutotitleSetup* setup = model_.autotitleSetup();
    const Ref<const TQAutotitleFlow> flow = setup ? setup->autotitleFlowForSpec(spec) : nullptr;
    const TQAutotitleFormat* regular = flow ? flow->regularFormat().get() : nullptr;
    if (!regular) return 0;
    TQString& main = model_.textWrapper();
    // Limited to the last character, so a map location past the last heading still has attributes
    // to read: in a text of length 200 the offset is at most 199.
    const std::uint64_t offset = std::min<std::uint64_t>(
        model_.documentFlow().documentAutotitleMap().mapLocationToTextOffset(mapLocation), main.length() - 1);
    const Ref<AttributedString> title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(
        QString(), regular, *main.attributesAtIndex(offset));
    const Ref<const TQAutotitle> autotitle = TQAutotitle::autotitleWithFlowSpec(
        spec, *title, QString(), 0, QString(),
        TQAutotitleCalculateStringModelLength(*title, regular, TQAutotitle::defaultModelStringLength));
    // The insertion works at the editor's selection, so the caret is set first and the responding
    // editor fetched afterwards.
    model_.selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(offset)),
                                   TQDocumentPart::mainColumnPart(), kTQScrollWhenHidden, false);
    TQTextEditor* text = model_.editor().currentEventResponderEditor();
    if (!text) return 0;
    const TQAutotitleInsertionPrefixType* prefix = flow->insertionPrefixType();
    const Range run = text->insertAutotitleAtSelection(*autotitle, regular->paragraphAttributes().get(),
                                                       prefix ? prefix->value() : 0);
    // Zero stands for nothing inserted, as in the early returns above.
    return run.location == kNotFound ? 0 : autotitle->identification();
}

QString TQDocumentOutline::outlineCaptionForAutotitleMapIndex(std::uint64_t index) const {
    return model_.documentFlow().documentAutotitleMap().getOutlineCaptionForMapLocation(index, &model_);
}

QString TQDocumentOutline::flowNameForSpec(TQAutotitleFlowSpec spec) const {
    const Ref<const TQAutotitleFlow> flow =
        model_.autotitleSetup() ? model_.autotitleSetup()->autotitleFlowForSpec(spec) : nullptr;
    // An empty name covers both a document without a setup and a spec without a flow.
    return flow ? flow->name() : QString();
}

}  // namespace kavrit
