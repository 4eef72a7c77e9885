// The Insert menu: characters and breaks, dates, hyperlinks, bookmarks and cross-reference
// searches, story points, generated indexes, tables, images and text boxes, and the two
// conversions.

#include "app/window/TQDocumentCommands.h"

#include "app/window/WindowTr.h"

#include "app/window/TQDocumentReferenceDialog.h"
#include "app/window/TQInsertSheets.h"
#include "app/window/TQKavritDocument.h"

#include "app/services/TQAnalytics.h"

#include "controller/TQDocumentFind.h"
#include "controller/TQDocumentFloaters.h"
#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "interchange/text/TQPlainTextExporter.h"

#include "find/TQAttributedSearch.h"

#include "layout/TQNewPageModel.h"

#include "maps/TQXRefMapConcrete.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQModelString.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QUrl>

namespace kavrit {

namespace {

// The pointer is borrowed and holds no reference, so it is good only while something else keeps
// the style set alive. It can be null, which insertTextBox checks.
const TQStyleSet* styleSetOf(TQKavritDocumentModel& model) { return model.textModel().styleSet().get(); }

}  // namespace

// ---- Tests

bool TQDocumentCommands::canInsertDate() const {
    return document_.editingEnabled() && document_.documentModel().editor().canInsertDate();
}

// A link needs a current text location outside any other inline element, hence the test for Plain.
// insertHyperlink asks this again itself, so it can be called without going through the menu's
// enabling.
bool TQDocumentCommands::canInsertHyperlinks() const {
    const Ref<const TQDocumentTextRange> current = document_.documentModel().currentDocumentTextRange();
    return document_.editingEnabled() && current && current->isTextLocation() &&
           current->inlineType() == TQInlineLocationType::Plain;
}

// An index goes in only at a caret, not over a selection. The caret's fine offset is set to 0
// before the comparison with the zero range, so a caret at offset 57 passes just like one at 0,
// while whatever else locates it must already match the zero range. At least one document index
// must exist, so the dialog of insertIndexForDocumentIndex has something to offer.
bool TQDocumentCommands::canInsertIndex() const {
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    return current && current->length() == 0 &&
           current->locationBySettingFineOffset(0)->isEqualToDocumentTextRange(
               TQDocumentTextRange::zeroRange().get()) &&
           !model.textModel().documentIndexes().empty();
}

bool TQDocumentCommands::canInsertTable() const {
    return document_.editingEnabled() && document_.documentModel().editor().canInsertTable();
}

bool TQDocumentCommands::canInsertImage() const {
    return document_.editingEnabled() && document_.documentModel().editor().canInsertImage();
}

// No question to the editor here, unlike tables and images: where an inline box is impossible,
// insertTextBox falls back to a floating one.
bool TQDocumentCommands::canInsertTextBox() const { return document_.editingEnabled(); }

// ---- Date

TQInsertDateSheet* TQDocumentCommands::beginInsertDate() {
    // Returns null when a date can't be inserted, otherwise the open sheet. The result arrives
    // later, in insertDateSheetEnded.
    if (!canInsertDate()) return nullptr;
    // The sheet is made once and reused. Connecting inside this block keeps the handler single;
    // connecting at each opening would insert the date several times.
    if (!dateSheet_) {
        dateSheet_ = new TQInsertDateSheet(document_.preferences().defaults(), sheetWindow());
        dateSheet_->setWindowModality(sheetWindow() ? Qt::WindowModal : Qt::ApplicationModal);
        QObject::connect(dateSheet_.data(), &QDialog::finished, dateSheet_.data(),
                         [this](int code) { insertDateSheetEnded(code); });
    }
    // Needed at each opening, because the reused sheet still holds the state of its last use.
    dateSheet_->prepareForShow();
    dateSheet_->open();
    return dateSheet_.data();
}

// A code of 0 is QDialog's rejected result and leaves the document alone. The editor is looked up
// now and not when the sheet opened, since open() returns at once and the current editor is the
// one that matters when the sheet ends.
void TQDocumentCommands::insertDateSheetEnded(int returnCode) {
    if (returnCode == 0) return;
    TQMultipartEditor& editor = document_.documentModel().editor();
    TQTextEditor* text = editor.currentEventResponderEditor();
    if (!text) return;
    const std::int32_t type = dateSheet_->dateType();
    // Types 1 and 2 insert an inline element that carries the type and the format. Type 0 formats
    // the present moment and inserts the result as ordinary characters. Any other type inserts
    // nothing.
    if (type == 1 || type == 2) {
        text->insertDateAtSelection(*makeRef<TQInlineDate>(type, dateSheet_->dateFormat()));
    } else if (type == 0) {
        text->insertStringAtSelection(
            TQInlineDate::stringForDate(QDateTime::currentDateTime(), dateSheet_->dateFormat()));
    }
}

// ---- Hyperlink

void TQDocumentCommands::insertHyperlink() {
    // The selected text becomes the proposed display text, the panel edits that proposal, and the
    // document changes only once the panel has returned a link.
    if (!canInsertHyperlinks()) return;
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextEditor* text = model.editor().currentEventResponderEditor();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!text || !current) return;
    const Ref<const AttributedString> partString = model.editor().stringForDocumentPart(*current->documentPart());
    // The proposal takes the editor's null style and not the attributes of the selection, so the
    // link's text starts without the formatting of the words it came from.
    const AttributedString::Attributes surrounding = makeRef<Dictionary>(text->nullStyle());
    QString plain;
    if (partString && current->length() > 0) {
        const Range fine = current->fineRange();
        // The selection must fit in the part's string before a substring is taken: a range at 4 of
        // length 6 needs a string of at least 10. If it doesn't fit, plain stays empty and the
        // panel opens with an empty link.
        if (fine.location + fine.length <= partString->length()) {
            const Ref<AttributedString> selected = partString->attributedSubstringFromRange(fine);
            // The selection can hold more than characters, so the exporter is handed the autotitle
            // setup, the cross-reference map and the note streams to turn it into plain text.
            plain = TQPlainTextExporter::convertKavritStringToPlainString(
                *selected, &model, model.autotitleSetup(), nullptr, model.xrefMap().get(),
                model.textModel().noteStreamContainer().get(),
                model.expandStoryPointsInlineForMultipartEditor(model.editor()));
        }
    }
    Ref<const TQHyperlink> hyperlink;
    if (!plain.isEmpty()) {
        // Only the first URL found in the selected text is proposed as the target; with two in the
        // selection the second stays display text. With none the target starts empty.
        const QStringList urls = detectURLs(plain);
        hyperlink = TQHyperlink::hyperlinkWithDisplayText(AttributedString(plain, surrounding),
                                                          urls.isEmpty() ? QString() : urls.first());
    } else {
        hyperlink = TQHyperlink::hyperlinkWithDisplayText(AttributedString(QString(), surrounding), QString());
    }
    TQTrackChangesInfoProvider* tracking = &model.trackChanges();
    const TQPanelTextContext context{.surroundingAttributes = surrounding,
                                     .styleEnvironment = model.styleEnvironmentForMultipartEditor(model.editor()),
                                     .trackChanges = tracking,
                                     .blockedChangeAuthor = TQBlockedChangeAuthorForPanel(tracking, nullptr)};
    // A null result ends the command with nothing inserted and nothing logged.
    const Ref<const TQHyperlink> edited = panels_->runHyperlinkPanel(*hyperlink, context, sheetWindow());
    if (!edited) return;
    text->insertInlineElementAtSelection(*edited);
    TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::HyperlinkAdd);
}

// Runs the panel on an existing link and hands back the result without storing it; writing it to
// the document is up to the caller. Null means the panel gave no link.
Ref<const TQHyperlink> TQDocumentCommands::editHyperlink(const TQHyperlink& hyperlink) {
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    const Ref<const AttributedString> holding =
        current ? model.documentAccessor().attributedStringAtLocation(*current) : nullptr;
    const std::uint64_t at = current ? current->fineOffset() : 0;
    // The offset must lie strictly inside the string: in a string of length 12, offset 11 has
    // attributes and offset 12 does not. At the end, or without a current range or string, the
    // panel gets an empty dictionary.
    const AttributedString::Attributes surrounding =
        holding && at < holding->length() ? holding->attributesAtIndex(at) : Dictionary::make();
    // Here the blocked author is read from the attributes found at the current location, as the
    // link is already part of the text. insertHyperlink has no such attributes and asks the
    // track-changes provider instead.
    const TQPanelTextContext context{.surroundingAttributes = surrounding,
                                     .styleEnvironment = model.styleEnvironmentForMultipartEditor(model.editor()),
                                     .trackChanges = &model.trackChanges(),
                                     .blockedChangeAuthor = TQAuthorOfInsertionHolding(surrounding.get())};
    return panels_->runHyperlinkPanel(hyperlink, context, sheetWindow());
}

// ---- Index

void TQDocumentCommands::insertIndexForDocumentIndex(const TQIndex* index) {
    // The refusal is told by a beep, because the InsertIndex command is registered without an
    // enabling test and can be run anywhere.
    if (!canInsertIndex()) {
        panels_->beep();
        return;
    }
    TQKavritDocumentModel& model = document_.documentModel();
    Ref<const TQIndex> chosen(index);
    // A null argument means that the user chooses. A dialog that returns null as well leaves the
    // document unchanged.
    if (!chosen) chosen = panels_->runInsertIndexDialog(model.textModel().documentIndexes(), sheetWindow());
    if (chosen) model.indexRecords().insertIndexForDocumentIndex(*chosen);
}

// ---- Table

TQInsertTableSheet* TQDocumentCommands::beginInsertTable() {
    // Unlike the date sheet, a new sheet is made for each call and deletes itself on closing, so a
    // caller must not keep the returned pointer past that.
    if (!canInsertTable()) return nullptr;
    auto* sheet = new TQInsertTableSheet(document_.preferences().defaults(), sheetWindow());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(sheetWindow() ? Qt::WindowModal : Qt::ApplicationModal);
    if (TQTextEditor* text = document_.documentModel().editor().currentEventResponderEditor()) {
        const AttributedString::Attributes attributes = text->selectionAttributes();
        // The sheet starts from the paragraph direction at the selection. It is given null when
        // there are no attributes, no direction among them, or a value of another type.
        sheet->setTableDirection(
            attributes ? dynamic_cast<const TQParagraphDirection*>(attributes->objectForKey(xml_direction).get())
                       : nullptr);
    }
    // The connection belongs to the sheet and not to this object, so it could fire after the
    // commands are gone. The weak pointer to life_ detects that before `this` is used. Qt defers
    // the deletion on close to the event loop, so the handler can still read the sheet.
    QObject::connect(sheet, &QDialog::finished, sheet, [this, sheet, life = std::weak_ptr(life_)](int code) {
        if (!life.expired()) insertTableSheetEnded(*sheet, code);
    });
    sheet->open();
    return sheet;
}

void TQDocumentCommands::insertTableSheetEnded(TQInsertTableSheet& sheet, int returnCode) {
    // The test is repeated because the selection or the editing state may have changed while the
    // sheet was open.
    if (returnCode == 0 || !canInsertTable()) return;
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextEditor* text = model.editor().currentEventResponderEditor();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!text || !current) return;
    // The part is taken before the insertion, since it is needed afterwards to address the new
    // table and inserting may move the selection.
    const Ref<const TQDocumentPart> part = current->documentPart();
    const std::uint64_t offset = text->insertTableAtSelection(sheet.rowCount(), sheet.columnCount(), sheet.isRTL());
    // Puts an empty selection in the table's first cell: for a table inserted at offset 40 that is
    // row 0, column 0 of the table at 40.
    model.selectTextLocationRange(TQTextLocationRange{TQTextLocationMakeTableCell(offset, 0, 0), 0}, part,
                                  kTQScrollWhenHidden, true);
}

// ---- Text box

void TQDocumentCommands::insertTextBox() {
    // Builds a box with placeholder text, decides between floating and inline, and then selects
    // the text that the chosen insertion reports, so that typing replaces the placeholder.
    if (!canInsertTextBox()) return;
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    const TQStyleSet* styleSet = styleSetOf(model);
    if (!current || !styleSet) return;
    const Ref<AttributedString> text = kavritAttributedStringWithPlainStringStyleSet(
        WindowTr::tr("Enter your text here"), *styleSet, model.documentSetup()->bindingDirection(), nullptr,
        {.pageAndSection = false, .paragraph = true});
    const Ref<TQTextBox> box = TQTextBox::textBoxWithText(*text, Size{200, 120});
    const TQInlineLocationType inlineType = current->inlineType();
    // The fine range is cut to {0, 0} before comparing, so only the kind of place counts: a
    // selection of 5 at offset 120 and a caret at 0 both match the zero range and get a floating
    // box.
    bool floating = current->documentTextRangeBySettingFineRange(Range{0, 0})
                        ->isEqualToDocumentTextRange(TQDocumentTextRange::zeroRange().get());
    // Elsewhere the box is inline, unless the selection is in a floating element or within an
    // inline or wrappable element, or the editor can't take an image there. In those cases it
    // floats too.
    if (!floating)
        floating = current->documentPart()->type() == kDP_FloatingElement ||
                   inlineType == TQInlineLocationType::InlineElement ||
                   inlineType == TQInlineLocationType::WrappableInline || !model.editor().canInsertImage();
    const Ref<const TQDocumentTextRange> range = floating ? insertFloatingTextBox(*box) : insertInlineTextBox(*box);
    if (range) model.selectDocumentTextRange(range.get(), kTQScrollWhenHidden, true);
}

Ref<const TQDocumentTextRange> TQDocumentCommands::insertFloatingTextBox(const TQTextBox& box) {
    TQKavritDocumentModel& model = document_.documentModel();
    // The box goes on the page being looked at, which need not be the page of the selection.
    // Without a document view that is page 0.
    const std::uint64_t pageIndex = document_.documentView() ? document_.documentView()->getVisiblePageIndex() : 0;
    const Ref<TQNewPageModel> page = model.pageMap().pageModelForPageIndex(pageIndex);
    const Rect bounds = page ? page->pageBounds() : Rect{};
    const std::uint64_t pageRangeStart = page ? page->pageRangeStart() : 0;
    const Size size = box.frameSize();
    // Centres the box on the page: a page 600 wide and a box 200 wide give x = 300 - 100 = 200.
    const Point origin{bounds.size.width / 2 - size.width / 2, bounds.size.height / 2 - size.height / 2};
    // Generated before the element is made, because the same identifier must name both the element
    // and the document part in the returned range.
    const QString identification = TQFloatingElement::generateUniqueElementID();
    // The page is recorded as an index within its page range, with the range's start passed beside
    // it. Both must come from the same page model, and both are 0 if there is none.
    model.floaters().addFloatingElement(makeRef<TQFloatingElement>(Ref<const TQGraphicObject>(&box), identification,
                                                                   page ? page->indexInPageRange() : 0, origin),
                                        pageRangeStart);
    // The range lies in the new element's own part, inside the text box, and leaves out the last
    // character of the text: a text of 21 characters gives a length of 20. The text must not be
    // empty, or the subtraction would go below zero.
    return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(pageRangeStart, identification),
        TQTextLocationRange{
            TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, 0, TQTextLocationMakePlain(0)),
            box.text()->length() - 1});
}

Ref<const TQDocumentTextRange> TQDocumentCommands::insertInlineTextBox(const TQTextBox& box) {
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextEditor* text = model.editor().currentEventResponderEditor();
    // Read before the insertion, as the returned range is worked out from where the selection was
    // and not from where the editor leaves it.
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!text || !current) return nullptr;
    text->insertInlineGraphicObjectAtSelection(box, true);
    // Steps out of any inline first, then into the text box now standing at that place, and covers
    // its text but for the last character, as insertFloatingTextBox does.
    return current->locationBySteppingOutOfInline()
        ->locationByMakingInline(TQInlineLocationType::TextBox)
        ->locationBySettingFineRange(Range{0, box.text()->length() - 1});
}

// ---- The table of commands

void TQDocumentCommands::registerInsertCommands() {
    // The actions below capture the model by reference and run long after this method has
    // returned, so the model must outlive the registered commands.
    TQKavritDocumentModel& model = document_.documentModel();
    // Read when a command runs and not at registration, so each run sees the object of its own
    // sender. A sender without a String gives an empty string, which the character and break
    // commands ignore.
    const auto representedString = [this] {
        const auto* string = dynamic_cast<const String*>(sender_.representedObject.get());
        return string ? string->string() : QString();
    };
    const auto editingEnabled = [this] { return document_.editingEnabled(); };
    // One action serves both character commands: the character comes from the sender, so the
    // command's identifier makes no difference.
    const auto typeCharacter = [&model, representedString] {
        const QString character = representedString();
        if (TQTextEditor* text = model.editor().currentEventResponderEditor(); text && !character.isEmpty())
            text->typeStringAtSelection(character, nullptr);
    };
    addEditorCommand(TQCommandId::InsertSpacialCharacter, typeCharacter, editingEnabled);
    addEditorCommand(TQCommandId::InsertCustomCharacter, typeCharacter, editingEnabled);
    addEditorCommand(
        TQCommandId::InsertBreak,
        [&model, representedString] {
            const QString breakString = representedString();
            if (TQTextEditor* text = model.editor().currentEventResponderEditor(); text && !breakString.isEmpty())
                text->insertBreak(breakString);
        },
        editingEnabled);
    addEditorCommand(
        TQCommandId::InsertDate, [this] { beginInsertDate(); }, [this] { return canInsertDate(); });
    addEditorCommand(
        TQCommandId::InsertHyperlink, [this] { insertHyperlink(); }, [this] { return canInsertHyperlinks(); });
    // Bookmarks and references share this one test, so both are enabled in the same places.
    const auto canInsertCrossReferences = [&model] { return model.canInsertBookmark(); };
    addEditorCommand(
        TQCommandId::InsertBookmark,
        [&model] {
            model.insertBookmarkAtSelection();
            TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::XRefAddBookmark);
        },
        canInsertCrossReferences);
    addEditorCommand(
        TQCommandId::InsertReference,
        [this, &model] {
            // The fresh reference is only a starting point for the dialog. The editor is fetched
            // after the dialog has returned, and a null choice inserts nothing.
            const Ref<const TQReference> fresh = TQNewReferenceForInsertion(model);
            const Ref<const TQReference> chosen = TQRunReferenceDialog(model, *fresh, sheetWindow());
            if (!chosen) return;
            if (TQTextEditor* text = model.editor().currentEventResponderEditor())
                text->insertInlineElementAtSelection(*chosen);
        },
        canInsertCrossReferences);
    // A sender without a number gives kind 0. The two searches below differ only in the last
    // argument, false for the next reference and true for the previous one.
    const auto referenceKind = [this] {
        const auto* number = dynamic_cast<const Number*>(sender_.representedObject.get());
        return number ? std::int32_t(number->intValue()) : 0;
    };
    addEditorCommand(TQCommandId::FindNextReference,
                     [&model, referenceKind] { model.find().findReference(referenceKind(), false); });
    addEditorCommand(TQCommandId::FindPreviousReference,
                     [&model, referenceKind] { model.find().findReference(referenceKind(), true); });
    addEditorCommand(
        TQCommandId::InsertStoryPoint,
        [this, &model] {
            // The new story point is named at once in its popover.
            if (const Ref<const TQDocumentTextRange> point = model.insertStoryPointAtSelection()) {
                model.selectDocumentTextRange(point.get(), kTQScrollWhenHidden, true);
                document_.editStoryPointAtLocation(*point);
            }
        },
        [&model] { return model.canInsertStoryPoint(); });
    // Enabled as the others, so that the refusal beeps.
    addEditorCommand(TQCommandId::InsertIndex, [this] { insertIndexForDocumentIndex(nullptr); });
    addEditorCommand(
        TQCommandId::InsertTable, [this] { beginInsertTable(); }, [this] { return canInsertTable(); });
    // Enabled by the same test as InsertTable, since the result is also a table at the selection.
    addEditorCommand(
        TQCommandId::TextToTable,
        [&model] {
            if (TQTextEditor* text = model.editor().currentEventResponderEditor()) text->makeTableFromSelection();
        },
        [this] { return canInsertTable(); });
    addEditorCommand(
        TQCommandId::MakeSectionFromSelection,
        [&model] {
            if (TQTextEditor* text = model.editor().currentEventResponderEditor()) text->makeSectionFromSelection();
        },
        [&model] { return model.editor().canMakeSectionFromSelection(); });
    addEditorCommand(
        TQCommandId::InsertImage,
        [this, &model] {
            const QString path = QFileDialog::getOpenFileName(
                sheetWindow(), WindowTr::tr("Insert Image"), QString(),
                WindowTr::tr("Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff *.bmp *.pdf)"));
            // An empty path is how the file dialog reports a cancel.
            if (path.isEmpty()) return;
            if (const Ref<const TQImageData> image = TQImageData::withFilePath(path))
                if (TQTextEditor* text = model.editor().currentEventResponderEditor())
                    text->insertInlineImageAtSelectionWithImageData(image, true);
        },
        [this] { return canInsertImage(); });
    // The Insert menu's image files: the sender's path, not selected.
    addEditorCommand(
        TQCommandId::InsertFile,
        [&model, representedString] {
            // The path comes from the sender, so no dialog is shown; a null image inserts nothing.
            if (const Ref<const TQImageData> image = TQImageData::withFilePath(representedString()))
                if (TQTextEditor* text = model.editor().currentEventResponderEditor())
                    text->insertInlineImageAtSelectionWithImageData(image, false);
        },
        [this] { return canInsertImage(); });
    addEditorCommand(
        TQCommandId::InsertTextBox, [this] { insertTextBox(); }, [this] { return canInsertTextBox(); });
}

}  // namespace kavrit
