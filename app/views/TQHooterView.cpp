// The rich-text field: its text and flags, the enclosing format, the triggers, layout into one
// frame, sizing and drawing; the laid-out box's offsets of the editable text.

#include "app/views/TQHooterView.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQParagraphEditorImp.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/strings/TQModelString.h"
#include "model/strings/TQSADeepAttributeApplication.h"

#include "model/styles/TQStyleEnvironment.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/TQTriggersDisabled.h"
#include "base/archive/TQColorValue.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <QAbstractScrollArea>
#include <QScrollArea>

#include <algorithm>

namespace kavrit {

namespace {

// drawRect chooses between these two by whether the field clears its background. They differ only
// in the bit 0x200.
constexpr std::uint32_t kRenderOptionsClearing = 0x47;
constexpr std::uint32_t kRenderOptionsTransparent = 0x247;

Range wholeRange(const AttributedString& s) { return {0, s.length()}; }

// The value of the key at the index laid over the range (removed where there is none).
void copyAttribute(AttributedString& s, const QString& key, std::uint64_t from, Range range) {
    // The value is read before the range is changed, so the source index may even lie inside the
    // range.
    const ObjectRef value = s.attributeAtIndex(key, from);
    if (value)
        s.addAttributeValueRange(key, value, range);
    else
        s.removeAttributeRange(key, range);
}

}  // namespace

// ---- The laid-out box

std::uint64_t TQHooterViewStrikeBox::logicalLength() const {
    // The base class counts the laid-out text, which is prefix, editable text and suffix. With a
    // prefix of 3, a suffix of 2 and 6 editable characters including the end one, 11 becomes 6. A
    // length shorter than the fixed parts gives 0 instead of wrapping around.
    const std::uint64_t length = TQViewContainedStrikeBox::logicalLength();
    const std::uint64_t fixed = prefixLength_ + suffixLength_;
    return length > fixed ? length - fixed : 0;
}

// This end is in laid-out offsets, prefix and suffix included, unlike logicalLength. It is 0 when
// nothing was laid out.
std::uint64_t TQHooterViewStrikeBox::strikesEnd() const { return strikes() ? MaxRange(strikes()->logicalRange()) : 0; }

std::vector<Rect> TQHooterViewStrikeBox::getSelectionRectsForRange(Range range,
                                                                   TQSelectionRegionOptions options) const {
    // Callers count in the editable text, so only the start moves by the prefix and the length
    // stays.
    return TQViewContainedStrikeBox::getSelectionRectsForRange({range.location + prefixLength_, range.length}, options);
}

const TQStrike* TQHooterViewStrikeBox::strikeAtOffset(std::uint64_t offset) const {
    return TQViewContainedStrikeBox::strikeAtOffset(offset + prefixLength_);
}

const TQStrike* TQHooterViewStrikeBox::lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                                          std::int64_t& lengthCorrection) const {
    // Looks the line up by its laid-out offset and tells the caller how to get back to editable
    // offsets. The offset correction is the prefix length for every line. The length correction
    // applies only to the line starting at laid-out offset 0, since that one holds the prefix:
    // with a prefix of 3 its length counts 3 characters too many. Both corrections are set even
    // when no line is found.
    const TQStrike* line = strikes() ? strikes()->lineStrikeAtOffset(offset + prefixLength_) : nullptr;
    offsetCorrection = std::int64_t(prefixLength_);
    lengthCorrection = line && line->logicalOffset() == 0 ? -std::int64_t(prefixLength_) : 0;
    return line;
}

std::uint64_t TQHooterViewStrikeBox::editableEnd() const {
    // The suffix stands before the final end-of-text character.
    const std::uint64_t end = strikesEnd();
    // In laid-out offsets: a prefix of 3, five characters with their end character and a suffix of
    // 2 make 11, so the editable end is 11 - 2 - 1 = 8, just after the fifth character.
    return end > suffixLength_ + 1 ? end - suffixLength_ - 1 : 0;
}

TQCharacterEdge TQHooterViewStrikeBox::clampEdge(TQCharacterEdge edge) const {
    // Keeps clicks out of the fixed parts, then converts to editable offsets. With a prefix of 3
    // and an editable end of 8, a hit at 1 gives 0 and a hit at 10 gives 5. In an empty text both
    // limits are the same offset, and the start wins because it is tested first.
    const std::uint64_t last = editableEnd();
    if (edge.fOffset <= prefixLength_)
        edge = {prefixLength_, true};
    else if (edge.fOffset >= last)
        edge = {last, false};
    edge.fOffset = edge.fOffset > prefixLength_ ? edge.fOffset - prefixLength_ : 0;
    return edge;
}

TQCharacterEdge TQHooterViewStrikeBox::hitTestContainer(Point point, bool adjustForClick) const {
    return clampEdge(TQViewContainedStrikeBox::hitTestContainer(point, adjustForClick));
}

TQCharacterEdge TQHooterViewStrikeBox::hitTestContainerPoint(Point point) const {
    return clampEdge(TQViewContainedStrikeBox::hitTestContainerPoint(point));
}

TQTextLocationEdge TQHooterViewStrikeBox::deepHitTestContainer(Point point, TQTableHitTestResult* tableResult,
                                                               const TQStrikeContainer** mostDeepContainer) const {
    TQTextLocationEdge edge = TQViewContainedStrikeBox::deepHitTestContainer(point, tableResult, mostDeepContainer);
    // As in clampEdge, but a hit exactly at the prefix's end is left alone, because its location
    // may go on into an inline or table at the first character and a plain location would lose
    // that. Only the root offset is shifted, so the nested part of a location survives.
    const std::uint64_t last = editableEnd();
    if (edge.location.rootOffset < prefixLength_)
        edge = TQTextLocationEdgeMake(TQTextLocationMakePlain(prefixLength_), true);
    else if (edge.location.rootOffset >= last)
        edge = TQTextLocationEdgeMake(TQTextLocationMakePlain(last), false);
    edge.location.rootOffset -= std::min(prefixLength_, edge.location.rootOffset);
    return edge;
}

// ---- Making

TQHooterView::TQHooterView(QWidget* parent)
    : TQView(parent), undoManager_(makeRef<TQUndoManager>(this, true)),
      defaultCharacterStyle_(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
          QStringLiteral("Helvetica Neue"), QStringLiteral("Regular"), 12.0, TQColorValue::withRGBA(0, 0, 0))),
      characterStyle_(defaultCharacterStyle_), paragraphStyle_(TQParagraphStyle::systemParagraphStyle()),
      paragraphDirection_(TQParagraphDirection::leftToRight()) {
    // The empty plain text in the field's own styles.
    text_ = makeRef<TQString>(emptyKavritAttributedStringWithCharacterStyleParagraphStyleDirection(
                                  characterStyle_, paragraphStyle_, paragraphDirection_),
                              undoManager_.get(), false, false);
    // From here each change to the text comes back through tqStringClientStringChangedDemage.
    text_->registerClient(this);
    editor_ = std::make_unique<TQTextAreaEditor>(*text_, *this);
    setMouseTracking(true);  // the pointer's shape follows it over the text
    // The default flags must be set before adjustToFlags, which chooses the editors from them and
    // styles the text.
    setDefaultFlags();
    adjustToFlags();
    updateFocusPolicy();
    setAcceptDrops(true);
    installAccessibility();
    observeEnclosingScrollFrame();
}

TQHooterView::~TQHooterView() {
    // The managers are left while the editor still exists. The text stops reporting to this view
    // before the editor goes, so a change during the teardown cannot start a layout or tell the
    // owner.
    resignWithManagers();
    paletteClients_.clear();
    delete graphicObjectOverlay_.data();
    interaction_.reset();
    text_->unregisterClient(this);
    editor_.reset();
}

void TQHooterView::setEnabled(bool enabled) {
    // A repeated call does nothing, so the current editor is stopped and the managers are joined
    // only on a real change.
    if (enabled == enabled_) return;
    if (!enabled) {
        if (hasFocus()) clearFocus();
        // A field whose window lost the focus first keeps it until now.
        if (isFirstResponder_) resignWithManagers();
        enabled_ = false;
        if (TQCurrentEditor* current = editor_->currentEditor()) current->stopWorking();
    } else {
        enabled_ = true;
        // A field can be first responder without the keyboard focus while its window is inactive.
        // It does not join the managers here in that case.
        if (isFirstResponder_ && hasFocus()) registerWithManagers();
    }
    updateFocusPolicy();
    update();
}

void TQHooterView::setHorizontalMarginVerticalMargin(double horizontal, double vertical) {
    horizontalMargin_ = horizontal;
    verticalMargin_ = vertical;
    triggerTextFlow();
}

// ---- Flags

void TQHooterView::setDefaultFlags() {
    // Being single-line survives a reset to the defaults, while the other flags and the markings
    // do not.
    const bool singleLine = flags_.singleLine;
    flags_ = TQHooterViewFlags{};
    flags_.singleLine = singleLine;
    enableMarkings_ = true;
}

void TQHooterView::setFlags(const TQHooterViewFlags& flags) {
    flags_ = flags;
    // Autotitles need normal inlines, so asking for them alone leaves them off.
    flags_.allowAutotitles = flags.allowNormalInlines && flags.allowAutotitles;
    adjustToFlags();
    updateFocusPolicy();
    triggerTextFlow();
}

// Installs the attribute editors that fit the flags. Where a kind of attribute is fixed, a blocker
// takes the editor's place under the same key, so lookups by key still find an entry. Paragraph
// and list editors share one flag and change together. Calling this again replaces the editors, so
// pointers to the earlier ones must not be kept.
void TQHooterView::adjustToFlags() {
    TQTextEditor& main = editor_->mainFlowEditor();
    if (flags_.allowEditingCharacterAttributes) {
        Ref<TQCharacterEditorImp> character = TQCharacterEditorImp::editorWithOwner(&main);
        if (flags_.partialCharacterAttributes) {
            character->setBlockStyles(true);
            character->setPartialAttributes(true);
        }
        main.setAttributeEditor(character, kTQCharacterAttributesEditorKey);
    } else {
        main.setAttributeEditor(TQCharacterEditorImp::blockerEditor(), kTQCharacterAttributesEditorKey);
    }
    if (flags_.allowEditingParagraphAttributes) {
        main.setAttributeEditor(TQParagraphEditorImp::editorWithOwner(&main), kTQParagraphAttributesEditorKey);
        main.setAttributeEditor(TQListEditorImp::editorWithOwner(&main), kTQListAttributesEditorKey);
    } else {
        main.setAttributeEditor(TQParagraphEditorImp::blockerEditor(), kTQParagraphAttributesEditorKey);
        main.setAttributeEditor(TQListEditorImp::blockerEditor(), kTQListAttributesEditorKey);
    }
    // The text is brought in line before the provider is set, so the provider is set over a text
    // that already carries the field's styles.
    adjustTextToFlags();
    main.setStringModelProvider(text_.get(), {.allowNormalInlines = flags_.allowNormalInlines,
                                              .allowCustomInlines = flags_.allowCustomInlines,
                                              .allowParagraphs = flags_.allowMultipleParagraphs});
}

void TQHooterView::adjustTextToFlags() {
    // Changes made below are held until this scope ends. The last statement clears the pending
    // notice while the scope is still open, so enabling the triggers finds nothing to report. A
    // notice already pending from an enclosing scope is dropped too, which is why setText and
    // applyText do not report the replaced text to the owner.
    const TQTriggersDisabled triggers(*this);
    // The length counts the end-of-text character, so 1 means an empty text with nothing to
    // restyle. With \"abc\" the length is 4, the range {0, 3} gets the fixed styles, and the
    // character at index 3 is handled separately below.
    const std::uint64_t n = text_->length();
    TQAutotitleSetup* setup = autotitleSetup();
    if (n > 1 && !flags_.allowEditingParagraphAttributes) {
        text_->applyParagraphAttribute(xml_paragraph_style, paragraphStyle_, {0, n - 1}, setup, false, false, nullptr);
        text_->applyParagraphAttribute(xml_direction, ObjectRef(paragraphDirection_), {0, n - 1}, setup, false, false,
                                       nullptr);
    }
    if (n > 1 && !flags_.allowEditingCharacterAttributes)
        text_->applyCharacterAttribute(kCharacterStyleKey, characterStyle_, {0, n - 1}, setup, false, nullptr);
    if (flags_.partialCharacterAttributes)
        text_->skankyGetMutableAttributedString().addAttributeValueRange(kCharacterStyleKey, characterStyle_, {0, n});
    // Text typed at the end takes the end-of-text character's attributes: it carries the field's
    // styles where they are fixed or where the text set had none.
    if (n > 0) {
        AttributedString& string = text_->skankyGetMutableAttributedString();
        const Range last{n - 1, 1};
        // A fixed style overwrites what the last character has, and a free one only fills a gap.
        const auto give = [&](const QString& key, const ObjectRef& value, bool fixed) {
            if (fixed || !string.attributeAtIndex(key, n - 1)) string.addAttributeValueRange(key, value, last);
        };
        give(kCharacterStyleKey, characterStyle_, !flags_.allowEditingCharacterAttributes);
        give(xml_paragraph_style, paragraphStyle_, !flags_.allowEditingParagraphAttributes);
        give(xml_direction, ObjectRef(paragraphDirection_), !flags_.allowEditingParagraphAttributes);
    }
    // An adjustment alone never tells the owner that the text changed.
    changeNotification_ = false;
}

// Gives the text without what the field itself imposes, on a copy. With partial character
// attributes only the character style is removed, and attributes set directly on the characters
// stay.
Ref<AttributedString> TQHooterView::textByStrippingAttributesAccordingToFlags() const {
    auto copy = makeRef<AttributedString>(text_->attributedString());
    if (!flags_.allowEditingParagraphAttributes)
        copy->removeAttributesRange({xml_paragraph_style, xml_direction}, wholeRange(*copy));
    if (!flags_.allowEditingCharacterAttributes || flags_.partialCharacterAttributes)
        copy->removeAttributeRange(kCharacterStyleKey, wholeRange(*copy));
    return copy;
}

// Makes text about to be inserted obey the flags. Where attributes are fixed, the existing ones
// are removed before the field's own are added, since otherwise direct formatting would remain on
// top of the style. With partial attributes only the character style is replaced and the direct
// formatting is kept.
void TQHooterView::filterMutableAttributedStringForInsertionInTextEditor(AttributedString& text, TQTextEditor&) {
    const Range all = wholeRange(text);
    if (!flags_.allowEditingCharacterAttributes) {
        removeCharacterAttributesInRange(text, all);
        text.addAttributeValueRange(kCharacterStyleKey, characterStyle_, all);
    }
    if (!flags_.allowEditingParagraphAttributes) {
        removeParagraphAttributesInRange(text, all);
        text.addAttributeValueRange(xml_paragraph_style, paragraphStyle_, all);
        text.addAttributeValueRange(xml_direction, ObjectRef(paragraphDirection_), all);
    }
    if (flags_.partialCharacterAttributes) text.addAttributeValueRange(kCharacterStyleKey, characterStyle_, all);
}

// ---- Text

void TQHooterView::setText(const AttributedString& text) {
    {
        // The inner block ends the trigger scope, and so runs the held layout, before the undo
        // manager is reset. Whatever was recorded on the way is then discarded, and the user
        // cannot undo back to the former text.
        const TQTriggersDisabled triggers(*this);
        text_->setString(text);
        adjustTextToFlags();
        editor_->adaptToNewString();
        triggerTextFlow();
    }
    undoManager_->reset();
}

void TQHooterView::applyText(const AttributedString& text) {
    const TQTriggersDisabled triggers(*this);
    // Unlike setText this keeps the undo history and records the replacement in it, and the editor
    // is not told to adapt to a new string.
    text_->setStringWithUndo(text);
    adjustTextToFlags();
    triggerTextFlow();
}

void TQHooterView::clearText() {
    // No triggers are held here, so unless a caller holds them, a change the text reports is laid
    // out and passed to the owner at once.
    text_->clearString();
    editor_->adaptToNewString();
    undoManager_->reset();
    triggerTextFlow();
}

void TQHooterView::undo() {
    // One undo step can change the text several times. Holding the triggers turns that into one
    // layout and one notice to the owner.
    const TQTriggersDisabled triggers(*this);
    undoManager_->undo();
}

void TQHooterView::redo() {
    const TQTriggersDisabled triggers(*this);
    undoManager_->redo();
}

// ---- Styles

void TQHooterView::setCharacterStyle(Ref<const TQCharacterStyle> style) {
    characterStyle_ = std::move(style);
    adjustTextToFlags();
    triggerTextFlow();
}

void TQHooterView::setParagraphStyle(Ref<const TQParagraphStyle> style) {
    // The same object is compared, not its content, so an equal style in another object is applied
    // again.
    if (style == paragraphStyle_) return;
    paragraphStyle_ = std::move(style);
    adjustTextToFlags();
    triggerTextFlow();
}

void TQHooterView::setParagraphDirection(const TQParagraphDirection* direction) {
    if (direction == paragraphDirection_) return;
    paragraphDirection_ = direction;
    adjustTextToFlags();
    triggerTextFlow();
}

void TQHooterView::setEnclosingFormat(const AttributedString* format) {
    // A copy is kept, so later changes to the caller's string have no effect. No layout is started
    // here, and the caller refreshes once the offset is set too.
    enclosingFormat_ = format ? makeRef<AttributedString>(*format) : nullptr;
}

// ---- Triggers

void TQHooterView::disableTriggers() {
    // Calls nest and each must be matched by enableTriggers. The editor counts its own level
    // alongside.
    ++triggerNestingLevel_;
    editor_->disableTriggers();
}

void TQHooterView::enableTriggers() {
    if (triggerNestingLevel_ < 1) {
        // Clamped: the level stays at 0 and the editors are not enabled past their disables.
        TQLog_imp(1, QStringLiteral("TQHooterView: Illigal disabling level"));
        triggerNestingLevel_ = 0;
        return;
    }
    // Only the outermost enable runs what was requested meanwhile. The layout goes first, so that
    // the status update and then the owner's change notice find the new box in place. The editor's
    // triggers are enabled after that, once the field is up to date.
    if (--triggerNestingLevel_ == 0) {
        if (textFlow_) triggerTextFlow();
        if (statusAdjust_) triggerStatusAdjust();
        if (changeNotification_) triggerChangeNotification();
    }
    editor_->enableTriggers();
}

void TQHooterView::triggerTextFlow() {
    // The request is noted before the level is checked, so a held one is not lost. Three edits
    // within one scope set the flag three times and lead to a single flowText when the scope ends.
    textFlow_ = true;
    if (triggerNestingLevel_ != 0) return;
    flowText();
    textFlow_ = false;
}

void TQHooterView::triggerStatusAdjust() {
    statusAdjust_ = true;
    if (triggerNestingLevel_ != 0) return;
    // The owner adjusts its interface first, then the shared managers follow, and the popover and
    // overlay of a selected graphic come last.
    if (owner_) owner_->hooterViewAdjustUI(*this);
    adjustManagers();
    adjustGraphicObjectPopover();
    adjustGraphicObjectOverlay();
    statusAdjust_ = false;
}

void TQHooterView::triggerChangeNotification() {
    changeNotification_ = true;
    if (triggerNestingLevel_ != 0) return;
    hooterViewTextDidChange(*this);
    changeNotification_ = false;
}

void TQHooterView::hooterViewTextDidChange(TQHooterView& field) {
    if (owner_) owner_->hooterViewTextDidChange(field);
}

void TQHooterView::hooterViewDidGetFocus(TQHooterView& field) {
    if (owner_) owner_->hooterViewDidGetFocus(field);
}

void TQHooterView::hooterViewDidLoseFocus(TQHooterView& field) {
    if (owner_) owner_->hooterViewDidLoseFocus(field);
}

void TQHooterView::tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) {
    // Layout comes before the notice, so an owner that asks for the text height in its handler
    // gets the new one.
    triggerTextFlow();
    triggerChangeNotification();
}

// ---- Layout and size

Ref<AttributedString> TQHooterView::resolveStringForLayout() const {
    // Builds the string that is actually laid out, leaving the edited text as it is. Generic fonts
    // are resolved before the enclosing format goes in, so that step touches only the field's own
    // text.
    auto s = makeRef<AttributedString>(text_->attributedString());
    if (flags_.partialCharacterAttributes) deepResolveGenericFontsInRange(*s, wholeRange(*s), true);
    if (enclosingFormat_) {
        const std::uint64_t formatLength = enclosingFormat_->length();
        // An offset past the format's end makes the whole format a prefix. flowText and
        // textHeightForWidth clamp in the same way, and the three must agree or the box's offsets
        // would be shifted.
        const std::uint64_t offset = std::min(enclosingFormatOffset_, formatLength);
        if (offset > 0) {
            // With the format \"[]\" split at 1, \"7\" and its end character become \"[7\" and the
            // end character. The field's first character now stands at index 1, and its paragraph
            // style and direction are copied back over index 0 so that both belong to one
            // paragraph. The character style is filled in only where the format has none.
            s->insertAttributedStringAtIndex(*enclosingFormat_->attributedSubstringFromRange({0, offset}), 0);
            const Range prefix{0, offset};
            copyAttribute(*s, xml_paragraph_style, offset, prefix);
            copyAttribute(*s, xml_direction, offset, prefix);
            if (!s->attributeAtIndex(kCharacterStyleKey, 0)) copyAttribute(*s, kCharacterStyleKey, offset, prefix);
        }
        if (formatLength > offset) {
            const std::uint64_t suffixLength = formatLength - offset;
            // Inserted before the end-of-text character, which must stay last. In the example the
            // string becomes \"[7]\" and the end character, so last is 3 and the suffix range is
            // {2, 1}, taking its paragraph attributes from the end character.
            s->insertAttributedStringAtIndex(*enclosingFormat_->attributedSubstringFromRange({offset, suffixLength}),
                                             s->length() - 1);
            const std::uint64_t last = s->length() - 1;
            const Range suffix{last - suffixLength, suffixLength};
            copyAttribute(*s, xml_paragraph_style, last, suffix);
            copyAttribute(*s, xml_direction, last, suffix);
            if (!s->attributeAtIndex(kCharacterStyleKey, suffix.location))
                copyAttribute(*s, kCharacterStyleKey, last, suffix);
        }
    }
    // The forced font and size are applied last, so they cover the prefix and suffix as well as
    // the text.
    if (forcedFont_)
        deepApplyCharacterFont(*s, forcedFont_, kCharacterMainFontKey, wholeRange(*s), true, {.digInTables = true});
    if (forcedFontSize_ > 0.0)
        s->addAttributeValueRange(kCharacterMainSizeKey, Number::withDouble(forcedFontSize_), wholeRange(*s));
    return s;
}

Ref<TQHooterViewStrikeBox> TQHooterView::renderAttributedString(const Ref<const AttributedString>& text,
                                                                bool singleLine, std::uint64_t prefixLength,
                                                                std::uint64_t suffixLength, TQAutotitleSetup*,
                                                                double frameWidth, TQHooterView* ownerAndProvider) {
    // A single line is laid out with width 0 instead of the frame's width.
    TQSingleFrameLayoutResult result = TQSingleFrameLayoutEngine::layoutText(
        text, singleLine ? 0.0 : frameWidth, {.pageInfoProvider = ownerAndProvider, .doAutotitlesInTables = true});
    // The box is never narrower than the frame, and grows with a wider line: a frame of 190 and a
    // line of 250 give 250. The strike's bounds are read here because the strike is moved out of
    // the result on the next step.
    const double width = std::max(frameWidth, result.strike ? result.strike->bounds().size.width : 0.0);
    return makeRef<TQHooterViewStrikeBox>(MakeRect(0, 0, width, result.frameHeight), nullptr, std::move(result.strike),
                                          std::move(result.wrappableInlines), prefixLength, suffixLength);
}

void TQHooterView::flowText() {
    // The current editor hears of the layout before the old box goes and again when the new one is
    // in place. In between, the container provider methods answer null.
    if (TQCurrentEditor* current = editor_->currentEditor()) current->renderingWillBegin();
    strikeBox_ = nullptr;
    const Ref<AttributedString> s = resolveStringForLayout();
    // The prefix and suffix lengths given to the box must match what resolveStringForLayout
    // inserted, since the box converts all offsets with them.
    const std::uint64_t formatLength = enclosingFormat_ ? enclosingFormat_->length() : 0;
    const std::uint64_t prefix = enclosingFormat_ ? std::min(enclosingFormatOffset_, formatLength) : 0;
    // In a scroll area the room comes from the viewport, not from the field, whose own width may
    // follow its content. A viewport of 300 with margins of 5 leaves 290.
    const double available = (usesFixedFrame_ ? double(width()) : enclosingContentSize().width) - 2 * horizontalMargin_;
    strikeBox_ =
        renderAttributedString(s, flags_.singleLine, prefix, formatLength - prefix, autotitleSetup(), available, this);
    strikeBox_->setView(this);
    positionStrikeBox();
    // Tooltips and cursor rectangles belong to positions in the old box.
    zones_.invalidateTooltips();
    zones_.invalidateCursorRects();
    ++layoutCount_;
    if (TQCurrentEditor* current = editor_->currentEditor()) current->renderingFinished();
    update();
}

Size TQHooterView::enclosingContentSize() const {
    // Only a field that is itself the widget inside the viewport counts as enclosed. Any other
    // parent gives a zero size, which the callers take to mean that there is no scroll area.
    QWidget* viewport = parentWidget();
    auto* scroll = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    if (!scroll || scroll->viewport() != viewport) return {0, 0};
    return {double(viewport->width()), double(viewport->height())};
}

void TQHooterView::resizeToContent(Size size) {
    // Outside a scroll area the field's size belongs to whoever placed it. The sizes are rounded
    // up, so that 100.2 becomes 101 and no part of the text is cut off.
    if (enclosingContentSize().width <= 0 && enclosingContentSize().height <= 0) return;
    resize(int(std::ceil(size.width)), int(std::ceil(size.height)));
}

void TQHooterView::positionStrikeBox() {
    const Size box = strikeBox_ ? strikeBox_->box().size : Size{};
    // The box is at least as wide as the room it was laid out in; the line may be narrower.
    const double lineWidth =
        strikeBox_ && strikeBox_->strikes() ? strikeBox_->strikes()->bounds().size.width : box.width;
    // A fixed frame keeps its size and only the box moves. With a height of 100, a margin of 4 and
    // a box of 20 the origin's y is 76.
    if (usesFixedFrame_) {
        if (strikeBox_)
            strikeBox_->setBoxOrigin(
                {lineX(lineWidth, box.width, width()), double(height()) - verticalMargin_ - box.height});
        return;
    }
    const Size content = enclosingContentSize();
    // A single line makes the field as wide as the line with its margins, which lets the scroll
    // area scroll along it. Several lines keep the viewport's width, as they are wrapped to it.
    // The height is never less than the viewport's, so the field fills it even with little text.
    const double fieldWidth = flags_.singleLine ? 2 * horizontalMargin_ + box.width : content.width;
    const double fieldHeight = std::max(content.height, 2 * verticalMargin_ + box.height);
    resizeToContent({fieldWidth, fieldHeight});
    if (!strikeBox_) return;
    // A single line is centred in height: a field of 30 and a box of 20 give 5. The origin is
    // worked out from the computed height, not from the widget's, which is rounded.
    const double y = flags_.singleLine ? fieldHeight / 2 - box.height / 2 : fieldHeight - box.height - verticalMargin_;
    // In a scroll view the field is at least as wide as the viewport.
    const double shownWidth = content.width > 0 ? std::max(content.width, fieldWidth) : double(width());
    strikeBox_->setBoxOrigin({lineX(lineWidth, box.width, shownWidth), y});
}

// Either sign is enough, so right-to-left text in a field set to left-to-right still starts at the
// right.
bool TQHooterView::lineIsRightToLeft() const {
    return paragraphDirection_ == TQParagraphDirection::rightToLeft() ||
           text_->attributedString().string().isRightToLeft();
}

double TQHooterView::lineX(double lineWidth, double boxWidth, double fieldWidth) {
    // Wrapped text is not shifted sideways. Below this, with a field of 200 and margins of 5, the
    // room is 190, and a right-to-left line of 100 in a box no wider starts at 5 + 190 - 100 = 95.
    if (!flags_.singleLine) return horizontalMargin_;
    const double room = fieldWidth - 2 * horizontalMargin_;
    // A single line starts at the end its direction reads from, as a line edit's does; a box laid
    // out as wide as the room places the line in it by itself.
    const double leading =
        lineIsRightToLeft() && boxWidth <= lineWidth ? horizontalMargin_ + room - lineWidth : horizontalMargin_;
    // Once the line fits again, a shift left from a longer text is forgotten.
    if (lineWidth <= room) {
        lineShift_ = 0;
        return leading;
    }
    // Wider than the field: moved no further than either end of the line allows.
    const double x = std::clamp(leading + lineShift_, horizontalMargin_ + room - lineWidth, horizontalMargin_);
    // The clamped shift is stored, so the next scroll starts from what is shown. With a room of
    // 190, a margin of 5 and a line of 250, x may run from -55 to 5: a shift of -100 ends at -55
    // and is kept as -60. The clamp's limits are in order because the line is wider than the room
    // here.
    lineShift_ = x - leading;
    return x;
}

void TQHooterView::scrollToCenterRect(const Rect& rect, bool) {
    if (!flags_.singleLine || !strikeBox_) return;
    QWidget* viewport = parentWidget();
    // A scroll area around the field does the scrolling itself. Without one, the line is shifted
    // inside the field below.
    if (auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
        area && area->viewport() == viewport) {
        area->ensureVisible(int(rect.midX()), height() / 2, int(rect.width() / 2 + horizontalMargin_), 0);
        return;
    }
    // Shifts by no more than is needed to show the rectangle. In a field of 200 with margins of 5,
    // a caret from 210 to 214 gives 195 - 214 = -19. The left edge is tested second and wins, so a
    // rectangle wider than the field shows its start.
    const double left = horizontalMargin_, right = width() - horizontalMargin_;
    double shift = 0;
    if (rect.maxX() > right) shift = right - rect.maxX();
    if (rect.minX() + shift < left) shift = left - rect.minX();
    if (shift == 0) return;
    lineShift_ += shift;
    // lineX clamps the new shift, so a request beyond either end of the line stops there.
    positionStrikeBox();
    update();
}

double TQHooterView::textHeightForWidth(double width) {
    const std::uint64_t formatLength = enclosingFormat_ ? enclosingFormat_->length() : 0;
    const std::uint64_t prefix = enclosingFormat_ ? std::min(enclosingFormatOffset_, formatLength) : 0;
    // A full layout into a temporary box, so the shown one stays as it is. The width is taken as
    // that of the text, without subtracting margins, and the height has none added. Nothing laid
    // out gives 0.
    const Ref<TQHooterViewStrikeBox> box = renderAttributedString(resolveStringForLayout(), flags_.singleLine, prefix,
                                                                  formatLength - prefix, autotitleSetup(), width, this);
    return box->strikes() ? box->box().size.height : 0.0;
}

// The height from the last layout, at no further cost. A held layout request is not yet reflected
// in it.
double TQHooterView::textHeight() const { return strikeBox_ ? strikeBox_->box().size.height : 0.0; }

void TQHooterView::adjustFrame() {
    const Size content = enclosingContentSize();
    if (content.width > 0 || content.height > 0) resize(int(content.width), int(content.height));
}

void TQHooterView::setFrame(const Rect& frame) {
    setGeometry(int(frame.minX()), int(frame.minY()), int(frame.width()), int(frame.height()));
    // Only a fixed frame takes its text width from the widget, so the other case needs no new
    // layout here.
    if (usesFixedFrame_) triggerTextFlow();
}

TQAutotitleSetup* TQHooterView::autotitleSetup() {
    return owner_ && flags_.allowAutotitles ? owner_->autotitleSetupForHooterView(*this) : nullptr;
}

// ---- Drawing

void TQHooterView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    const Rect bounds = MakeRect(0, 0, width(), height());
    if (clearsBackground_) {
        context.setFillColor({1, 1, 1, 1});
        context.fillRect(bounds);
    }
    if (strikeBox_) {
        // The scope keeps the half opacity of a disabled field to the text and the drop mark. The
        // background is painted before it and the focus ring mask after it, both at full strength.
        const TQGraphicsStateScope state(context);
        context.setTextMatrix(AffineTransform{});
        if (!enabled_) context.setAlpha(0.5);
        strikeBox_->renderInRect(dirtyRect, &context,
                                 clearsBackground_ ? kRenderOptionsClearing : kRenderOptionsTransparent, this);
        // Where a drag would drop: black, without anti-aliasing.
        if (const Rect spot = dropSpotRect(); !spot.isEmpty()) {
            context.setShouldAntialias(false);
            context.setFillColor({0, 0, 0, 1});
            context.fillRect(spot);
        }
    }
    drawFocusRingMask(context);
}

Rect TQHooterView::focusRingMaskBounds() const { return usesFixedFrame_ ? MakeRect(0, 0, width(), height()) : Rect{}; }

// ---- Owner answers

TQStyleEnvironment* TQHooterView::styleEnvironmentForTextAreaEditor(TQTextAreaEditor&) {
    return owner_ ? owner_->styleEnvironmentForHooterView(*this) : nullptr;
}

const TQStrikeContainerProvider* TQHooterView::containerProviderForDocumentTextRange(const TQDocumentTextRange& range,
                                                                                     TQTextAreaEditor&) {
    // A plain location lies in the main flow, which is this field's single box. A deeper one is
    // resolved through the inline that holds it, starting from this field.
    if (TQTextLocationIsPlainLocation(range.location())) return this;
    return TQContainerProviderForRangeInInline(
        range,
        {.partText = &text_->attributedString(),
         .inlineAtLocation = [this](const TQDocumentTextRange& at) { return inlineAtLocation(at); },
         .partProvider = this,
         .autotitleMaster = this},
        madeProviders_);
}

TQStyleEnvironment* TQHooterView::styleEnvironmentForTextEditor(TQTextEditor&) {
    return owner_ ? owner_->styleEnvironmentForHooterView(*this) : nullptr;
}

const TQStrikeContainerProvider* TQHooterView::strikeContainerProviderForTextEditor(TQTextEditor& editor) {
    // The main flow editor is recognised by its address. An editor of nested text gets its
    // containers from the text area editor.
    if (&editor == &editor_->mainFlowEditor()) return this;
    return editor_->getContainerProviderForEditor(&editor);
}

TQTrackChangesInfoProvider* TQHooterView::ownerTrackChangesInfo() const {
    // The owner's interface takes a field that is not const, hence the cast. The track-changes
    // answers below go through here and give null or an empty table when there is no owner or no
    // provider.
    return owner_ ? owner_->trackChangesInfoProviderForHooterView(const_cast<TQHooterView&>(*this)) : nullptr;
}

Ref<const TQChangeAuthor> TQHooterView::changeAuthor() const {
    TQTrackChangesInfoProvider* info = ownerTrackChangesInfo();
    return info ? info->changeAuthor() : nullptr;
}

Ref<const TQChangeAuthor> TQHooterView::annotationsAuthor() const {
    TQTrackChangesInfoProvider* info = ownerTrackChangesInfo();
    return info ? info->annotationsAuthor() : nullptr;
}

const TQTrackChangesDisplayMode* TQHooterView::trackChangesDisplayMode() const {
    TQTrackChangesInfoProvider* info = ownerTrackChangesInfo();
    return info ? info->trackChangesDisplayMode() : nullptr;
}

std::vector<Ref<const TQChangeAuthor>> TQHooterView::trackChangesAuthorTable() const {
    TQTrackChangesInfoProvider* info = ownerTrackChangesInfo();
    return info ? info->trackChangesAuthorTable() : std::vector<Ref<const TQChangeAuthor>>{};
}

// ---- The one box as container provider

const TQStrikeContainer* TQHooterView::strikeContainerProviderGetContainerForOffset(std::uint64_t) const {
    // All the text stands in one box, so the offset does not matter. Null until a layout has
    // finished.
    return strikeBox_.get();
}

const TQStrikeContainer* TQHooterView::strikeContainerProviderGetContainerForWrappableInline(std::uint64_t) const {
    return strikeBox_.get();
}

bool TQHooterView::isRelevantContainer(const TQStrikeContainer& container) const {
    // Compared by address: a box kept from before the last layout is no longer relevant.
    return &container == strikeBox_.get();
}

std::vector<const TQStrikeContainer*> TQHooterView::allContainers() const {
    if (!strikeBox_) return {};
    return {strikeBox_.get()};
}

// ---- TQRenderingView

Point TQHooterView::convertPointToView(Point point, const TQRenderingView* view) const {
    if (view == this) return point;
    // Goes through window coordinates. A null view, or one that is not a TQView, gets the window
    // point itself.
    const QPointF inWindow = mapTo(window(), convertPointToWidget(point));
    const Point p{inWindow.x(), inWindow.y()};
    if (const auto* other = dynamic_cast<const TQView*>(view)) return other->convertPointFromWindow(p);
    return p;
}

Point TQHooterView::convertPointFromView(Point point, const TQRenderingView* view) const {
    if (view == this) return point;
    // The reverse path: for a null view, or one that is not a TQView, the point is taken to be in
    // window coordinates already.
    Point inWindow = point;
    if (const auto* other = dynamic_cast<const TQView*>(view)) {
        const QPointF w = other->mapTo(other->window(), other->convertPointToWidget(point));
        inWindow = {w.x(), w.y()};
    }
    return convertPointFromWindow(inWindow);
}

Rect TQHooterView::convertRectToView(const Rect& rect, const TQRenderingView* view) const {
    // Two opposite corners are converted and then sorted, because the conversion may turn an axis
    // round and a plain copy of the size would then lie on the wrong side of the origin.
    const Point a = convertPointToView(rect.origin, view);
    const Point b = convertPointToView({rect.maxX(), rect.maxY()}, view);
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect TQHooterView::convertRectFromView(const Rect& rect, const TQRenderingView* view) const {
    // Sorted as in convertRectToView, so that width and height never come out negative.
    const Point a = convertPointFromView(rect.origin, view);
    const Point b = convertPointFromView({rect.maxX(), rect.maxY()}, view);
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void TQHooterView::setNeedsDisplayInRect(const Rect& rect) {
    // Rounded outwards and widened by a pixel on each side, so that smoothed edges are repainted
    // too.
    update(convertRectToWidget(rect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

// ---- TQRenderingDelegate

void TQHooterView::drawBackgroundForObject(const Object* object, TQGraphicsContext* context, std::uint32_t options) {
    // The drawing calls may come without an object, and then the editor has nothing to add.
    if (object) editor_->drawBackgroundForObject(*object, context, options);
}

void TQHooterView::drawForegroundForObject(const Object* object, TQGraphicsContext* context, std::uint32_t options) {
    if (object) editor_->drawForegroundForObject(*object, context, options);
}

void TQHooterView::addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object* object, Point translation) {
    if (object) editor_->addViewFeatureZonesForObject(zones, *object, translation);
}

bool TQHooterView::getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const {
    if (owner_ && owner_->getChangesAuthorColorForID(color, authorID)) return true;
    // An owner that does not answer leaves the colours to its track-changes provider.
    const TQTrackChangesInfoProvider* info = ownerTrackChangesInfo();
    return info && info->getChangesAuthorColorForID(color, authorID);
}

std::optional<TQRGBColor> TQHooterView::getHyperlinkColor() const {
    // Blue is used only when there is no owner at all. With one, its answer is taken whatever it
    // is.
    return owner_ ? owner_->getHyperlinkColor() : TQRGBColor{0, 0, 1};
}

}  // namespace kavrit
