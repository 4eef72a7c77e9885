#include "app/findui/TQRegexEditor.h"

#include "app/findui/FindUITr.h"
#include "app/findui/TQRegexFragments.h"

#include "app/services/TQCharacterAttributesUIClient.h"

#include "editing/TQPasteboard.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "shaping/TQFontManager.h"

#include "find/TQRegexDisplay.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

QScrollArea* enclosingScrollArea(const QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}

// Single-line layout has no width limit.
constexpr double kUnlimitedWidth = 1.0e6;

}  // namespace

TQPasteboard& TQRegexEditor::pasteboard() const {
    return pasteboard_ ? *pasteboard_ : TQPasteboard::generalPasteboard();
}

// ---- The expression

void TQRegexEditor::setRegex(const Ref<const TQRegexGroup>& regex) {
    const Ref<const TQRegexGroup> group = regex ? regex : TQRegex::regex();
    if (group->isEqual(*regex_)) return;
    ++blockSelectionChangeNotifications_;
    selection_.setCaretLeadingEdge(0, true);
    setSelectionAnchoreAndEndFromSelection();
    --blockSelectionChangeNotifications_;
    changeRegex(group, false);
}

void TQRegexEditor::clearUndoStack() { undoManager_->reset(); }

bool TQRegexEditor::canUndo() const { return undoManager_->undoManager()->canUndo(); }

bool TQRegexEditor::canRedo() const { return undoManager_->undoManager()->canRedo(); }

void TQRegexEditor::undo() {
    if (canUndo()) undoManager_->undo();
}

void TQRegexEditor::redo() {
    if (canRedo()) undoManager_->redo();
}

void TQRegexEditor::changeRegex(const Ref<const TQRegexGroup>& regex, bool notify) {
    TQNSUndoManager* undo = undoManager_->willChange();
    const Ref<const TQRegexGroup> old = regex_;
    const QPointer<TQRegexEditor> self(this);
    undo->registerUndoWithTarget(this, [self, old] {
        if (self) self->changeRegex(old, true);
    });
    regex_ = regex;
    invalidateRendering();
    if (selection_.higherOffset() >= length()) selection_.adpatToNewStringLength();
    if (notify && delegate_) delegate_->regexEditorRegexChanged(*this, regex_);
}

// ---- Undo snapshots

void TQRegexEditor::snapshotEditingState(UndoManager* undoManager) { ensureState(nullptr, undoManager, false); }

void TQRegexEditor::ensureState(const Ref<Dictionary>& state, UndoManager* undoManager, bool doIt) {
    const Ref<Dictionary> present = selection_.snapshotDictionary();
    const QPointer<TQRegexEditor> self(this);
    undoManager->registerUndoWithTarget(this, [self, present, undoManager] {
        if (self) self->ensureState(present, undoManager, true);
    });
    if (doIt && state) {
        selection_.setSnapshotDictionary(*state);
        setSelectionAnchoreAndEndFromSelection();
        preedit_.clear();
        markedText_.reset();
    }
}

// ---- Representation and layout

const Ref<const AttributedString>& TQRegexEditor::attributedStringRepresentation() {
    if (!representation_) {
        Ref<AttributedString> string = regex_->kavritStringRepresentation(true);
        const std::uint64_t textLength = string->length();
        string->replaceCharactersInRangeWithString({textLength, 0}, QString(QChar(TQEndOfTextCharacter)));
        static const Ref<TQCharacterStyle> style = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            kTQSystemFontFamilyName, QStringLiteral("Regular"), 12, TQColorValue::blackColor());
        const Range whole = MakeRange(0, textLength + 1);
        string->addAttributeValueRange(kCharacterStyleKey, style, whole);
        string->addAttributeValueRange(
            xml_direction, ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(rightToLeft_)), whole);
        string->addAttributeValueRange(xml_paragraph_style, TQParagraphStyle::systemParagraphStyle(), whole);
        representation_ = string;
    }
    return representation_;
}

std::int32_t TQRegexEditor::regexInlineTypeAtOffset(std::uint64_t offset) {
    const Ref<const AttributedString>& string = attributedStringRepresentation();
    if (offset >= string->length() || string->unitAtIndex(offset) != TQCustomInlineCharacter) return -1;
    const ObjectRef glypher = string->attributeAtIndex(kCustomInlineKey, offset);
    if (const auto* picture = objectCast<const TQRegexInlineGlypher>(glypher.get())) return picture->type();
    return -1;
}

void TQRegexEditor::invalidateRendering() {
    representation_ = nullptr;
    strike_ = nullptr;
    strike();
    update();
}

const Ref<TQViewContainedStrikeBox>& TQRegexEditor::strike() {
    if (!strike_) {
        const QScrollArea* area = enclosingScrollArea(this);
        const double width =
            singleLine_ || !area ? kUnlimitedWidth : std::max(1.0, area->viewport()->width() - 2 * horizontalMargin_);
        TQSingleFrameLayoutResult result =
            TQSingleFrameLayoutEngine::layoutText(attributedStringRepresentation(), width, {});
        strikeHeight_ = std::ceil(float(result.frameHeight));
        strike_ = makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, width, strikeHeight_), this, result.strike,
                                                    result.wrappableInlines, 0);
        // The text's own width: the caret's place before the end-of-text character on one line.
        strikeWidth_ = 0;
        if (singleLine_) {
            const std::vector<Rect> end = strike_->getSelectionRectsForRange({length() - 1, 0}, {true, true});
            strikeWidth_ = end.empty() ? 0 : std::ceil(float(end.front().maxX()));
            strike_ = makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, strikeWidth_, strikeHeight_), this,
                                                        result.strike, std::move(result.wrappableInlines), 0);
        } else if (result.strike) {
            strikeWidth_ = std::ceil(float(result.strike->bounds().size.width));
        }
        positionStrike();
    }
    return strike_;
}

void TQRegexEditor::positionStrike() {
    if (!strike_) return;
    const QScrollArea* area = enclosingScrollArea(this);
    const QSize content = area ? area->viewport()->size() : size();
    const double w = strikeWidth_;
    const double h = strikeHeight_;
    Size frame;
    if (singleLine_)
        frame = {std::max(2 * horizontalMargin_ + w, double(content.width())), double(content.height())};
    else
        frame = {double(content.width()), std::max(2 * verticalMargin_ + h, double(content.height()))};
    if (area && (int(std::ceil(frame.width)) != width() || int(std::ceil(frame.height)) != height()))
        resize(int(std::ceil(frame.width)), int(std::ceil(frame.height)));
    const double y = singleLine_ ? height() / 2.0 - h / 2 : height() - verticalMargin_ - h;
    strike_->setBoxOrigin(MakePoint(horizontalMargin_, y));
}

void TQRegexEditor::setRightToLeft(bool rightToLeft) {
    rightToLeft_ = rightToLeft;
    invalidateRendering();
}

void TQRegexEditor::adjustFrame() {
    if (const QScrollArea* area = enclosingScrollArea(this)) resize(area->viewport()->size());
}

void TQRegexEditor::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    // Only a new width changes a wrapped layout; the origin follows every size.
    if (!singleLine_ && strike_ && std::abs(strike_->getBounds().width - (width() - 2 * horizontalMargin_)) > 0.5) {
        strike_ = nullptr;
        strike();
    } else {
        positionStrike();
    }
}

// ---- Selection

void TQRegexEditor::selectionOwnerSelectionRangeChanged() {
    if (blockSelectionChangeNotifications_ == 0 && delegate_)
        delegate_->regexEditorSelectionHasChanged(*this, selection_.asNSRange());
    selectionDidChange();
    updateMicroFocus();
}

void TQRegexEditor::selectionOwnerRefreshRenderingInRange(Range) { update(); }

void TQRegexEditor::markedTextOwnerRefreshRenderingInRange(Range) { update(); }

TQCharacterEdge TQRegexEditor::quantizeEdge(TQCharacterEdge edge) const {
    const std::uint64_t offset = std::min<std::uint64_t>(edge.fOffset, length() - 1);
    const TQRegexPosition position = regex_->regexPositionForStringRepresentationOffset(offset, true);
    const std::uint64_t back = regex_->stringRepresentationOffsetForRegexPosition(position, true);
    if (back == edge.fOffset) return edge;
    return {back, back < edge.fOffset};
}

Range TQRegexEditor::elementRangeAtOffset(std::uint64_t offset, bool offsetIsAtEnd) const {
    const TQRegexPosition position = regex_->regexPositionForStringRepresentationOffset(offset, true);
    const std::uint64_t here = regex_->stringRepresentationOffsetForRegexPosition(position, true);
    if (position.isEmpty()) return {here, 0};
    if (offsetIsAtEnd) {
        if (position.positions().back() == 0) return {here, 0};
        const std::uint64_t before = regex_->stringRepresentationOffsetForRegexPosition(
            position.regexPositionByAdvancingLastPositionBy(-1), true);
        return {before, here - before};
    }
    const std::uint64_t after =
        regex_->stringRepresentationOffsetForRegexPosition(position.regexPositionByAdvancingLastPositionBy(1), true);
    return after > here ? Range{here, after - here} : Range{here, 0};
}

void TQRegexEditor::setSelectionAnchoreAndEndFromSelection() {
    if (selection_.isCaret()) {
        originalSelectionAnchore_ = originalSelectionEnd_ = selection_.caretCharacterEdge();
    } else {
        originalSelectionAnchore_ = {selection_.lowerOffset(), true};
        originalSelectionEnd_ = {selection_.higherOffset(), false};
    }
}

void TQRegexEditor::setSelectionRange(Range range, bool showSelection) {
    originalSelectionAnchore_ = {range.location, true};
    originalSelectionEnd_ = {range.location + range.length, range.length == 0};
    selection_.killBlinker();
    selection_.adaptToRangePosition(range, false);
    verifyMarkedText();
    if (showSelection) scrollToShowSelection(false);
}

void TQRegexEditor::setCaret(TQCharacterEdge edge, bool showSelection) {
    originalSelectionAnchore_ = originalSelectionEnd_ = quantizeEdge(edge);
    selection_.killBlinker();
    selection_.adaptToSinglePosition(originalSelectionAnchore_.fOffset, originalSelectionAnchore_.fLeadingEdge);
    verifyMarkedText();
    if (showSelection) scrollToShowSelection(false);
}

void TQRegexEditor::extendSelectionTo(TQCharacterEdge edge, bool showSelection) {
    originalSelectionEnd_ = edge;
    const Range range = TQCharacterEdgesMakeRange(originalSelectionAnchore_, originalSelectionEnd_);
    if (range.length > 0) {
        const Range whole = regex_->quantizeStringRepresentationRange(range);
        selection_.adaptToRangePosition(whole, true);
    } else {
        selection_.adaptToSinglePosition(originalSelectionAnchore_.fOffset, originalSelectionAnchore_.fLeadingEdge);
    }
    verifyMarkedText();
    if (showSelection) scrollToShowSelection(true);
}

void TQRegexEditor::scrollToShowSelection(bool extend) {
    QScrollArea* area = enclosingScrollArea(this);
    if (!area || !strike_) return;
    const bool anchorAfterEnd = selection_.anchore() > selection_.end();
    const bool higher = (!extend && anchorAfterEnd) || (extend && selection_.anchore() < selection_.end());
    const std::uint64_t offset = higher ? selection_.higherOffset() : selection_.lowerOffset();
    const std::vector<Rect> rects = strike_->getSelectionRectsForRange({offset, 0}, {!higher, true});
    if (rects.empty()) return;
    Rect rect = rects.front();
    rect.origin = {rect.origin.x + strike_->getOrigin().x, rect.origin.y + strike_->getOrigin().y};
    const QRectF widgetRect = convertRectToWidget(rect);
    area->ensureVisible(int(widgetRect.center().x()), int(widgetRect.center().y()), 8, 2);
}

void TQRegexEditor::selectAll() { setSelectionRange({0, length() - 1}, false); }

// ---- Editing

void TQRegexEditor::deleteRange(Range range) {
    Range indices{};
    const TQRegexPosition position = regex_->regexPositionRangeForStringRepresentationRange(&indices, range);
    const Ref<const TQRegex> changed = regex_->regexByDeletingInPosition(position, indices);
    changeRegex(changed ? refCast<const TQRegexGroup>(changed) : TQRegex::regex(), true);
}

void TQRegexEditor::willType() {
    if (insideTypingSequance_ && selection_.isCaretAt(typingSequanceCaretOffset_)) {
        undoManager_->leaveOpen();
        firstTypingInSequance_ = false;
    } else {
        firstTypingInSequance_ = true;
    }
}

void TQRegexEditor::didType() {
    if (firstTypingInSequance_) undoManager_->leaveOpen();
    insideTypingSequance_ = true;
    typingSequanceCaretOffset_ = selection_.lowerOffset();
}

void TQRegexEditor::typeTextAtSelection(const QString& text) {
    if (text.isEmpty()) return;
    if (hasSelection()) deleteSelection(false);
    willType();
    const std::uint64_t at = selection_.lowerOffset();
    const TQRegexPosition position = regex_->regexPositionForStringRepresentationOffset(at, true);
    changeRegex(
        refCast<const TQRegexGroup>(regex_->regexByInsertingRegex(TQRegexLiteral::literalWithString(text), position)),
        true);
    setCaret({at + std::uint64_t(text.size()), true}, true);
    didType();
}

void TQRegexEditor::deleteSelection(bool forward) {
    if (hasSelection()) {
        const Range range = selection_.asNSRange();
        deleteRange(range);
        setCaret({range.location, true}, true);
        return;
    }
    const std::uint64_t caret = selection_.lowerOffset();
    if (forward ? caret + 1 >= length() : caret == 0) return;
    const Range element = elementRangeAtOffset(caret, !forward);
    if (element.length == 0) return;
    const std::int32_t type = regexInlineTypeAtOffset(element.location);
    if (type == kTQRegexPictureGroupStart || type == kTQRegexPictureNamedGroupStart) {
        setSelectionRange(element, true);
        ungroupSelection();
        return;
    }
    willType();
    deleteRange(element);
    setCaret({element.location, true}, true);
    didType();
}

void TQRegexEditor::insertElementsAtSelection(const TQRegex::Elements& elements, bool select) {
    if (hasSelection()) deleteSelection(false);
    const std::uint64_t before = regex_->stringRepresentationLength(true);
    const std::uint64_t at = selection_.lowerOffset();
    const TQRegexPosition position = regex_->regexPositionForStringRepresentationOffset(at, true);
    changeRegex(refCast<const TQRegexGroup>(regex_->regexByInsertingRegexElements(elements, position)), true);
    const std::uint64_t delta = regex_->stringRepresentationLength(true) - before;
    if (select)
        setSelectionRange({at, delta}, true);
    else
        setCaret({at + delta, true}, true);
}

void TQRegexEditor::insertElementAtSelection(const Ref<const TQRegex>& element) {
    if (hasSelection()) deleteSelection(false);
    const std::uint64_t at = selection_.lowerOffset();
    const TQRegexPosition position = regex_->regexPositionForStringRepresentationOffset(at, true);
    changeRegex(refCast<const TQRegexGroup>(regex_->regexByInsertingRegex(element, position)), true);
    const std::uint64_t after = at + element->stringRepresentationLength(false);
    originalSelectionAnchore_ = originalSelectionEnd_ = {after, false};
    selection_.killBlinker();
    selection_.adaptToSinglePosition(after, false);
    verifyMarkedText();
    scrollToShowSelection(false);
}

void TQRegexEditor::groupSelection() {
    if (!hasSelection()) return beep();
    const Range selected = selection_.asNSRange();
    Range indices{};
    const TQRegexPosition position = regex_->regexPositionRangeForStringRepresentationRange(&indices, selected);
    changeRegex(refCast<const TQRegexGroup>(regex_->regexByGroupingInPosition(position, indices)), true);
    setSelectionRange(regex_->quantizeStringRepresentationRange(selected), true);
}

void TQRegexEditor::ungroupSelection() {
    if (!hasSelection()) return;
    const Range selected = selection_.asNSRange();
    const std::uint64_t before = regex_->stringRepresentationLength(true);
    Range indices{};
    const TQRegexPosition position = regex_->regexPositionRangeForStringRepresentationRange(&indices, selected);
    changeRegex(refCast<const TQRegexGroup>(regex_->regexByUngroupingInPosition(position, indices)), true);
    const std::uint64_t after = regex_->stringRepresentationLength(true);
    setSelectionRange({selected.location, selected.length + after - before}, true);
}

void TQRegexEditor::editElementAtSelection() {
    const Range selected = selection_.asNSRange();
    const std::uint64_t before = regex_->stringRepresentationLength(true);
    const TQRegexPosition position = regex_->regexPositionForStringRepresentationOffset(selected.location, true);
    const Ref<const TQRegex> element = position.isEmpty() ? nullptr : regex_->regexAtPosition(position);
    struct Panel {
        const char* className;
        const char* title;
    };
    static constexpr Panel kPanels[] = {
        {"TQRegexGroup", "Group"},
        {"TQRegexAnyCharacter", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Any Character")},
        {"TQRegexDigit", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Digit")},
        {"TQRegexWhitespace", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Whitespace")},
        {"TQRegexLetter", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Letter")},
        {"TQRegexAlphanumeric", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Alphanumeric")},
        {"TQRegexCharacterRange", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Character Range")},
        {"TQRegexCharacterSet", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Character Set")},
        {"TQRegexBackreference", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Backreference")},
        {"TQRegexSpecialCharacter", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Special character")},
        {"TQRegexCitation", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Citation")},
        {"TQRegexHyperlink", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Hyperlink")},
        {"TQRegexAutotitle", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Auto-title")},
        {"TQRegexBookmark", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Bookmark")},
        {"TQRegexReference", QT_TRANSLATE_NOOP("kavrit::FindUITr", "Reference")},
    };
    if (element && elementEditors_) {
        const QString className = element->className();
        for (const Panel& panel : kPanels) {
            if (className != QLatin1String(panel.className)) continue;
            const QString title = className == QLatin1String("TQRegexGroup") ? QString::fromLatin1(panel.title)
                                                                             : FindUITr::tr(panel.title);
            if (const Ref<const TQRegex> edited = elementEditors_(*element, title, window()))
                changeRegex(refCast<const TQRegexGroup>(regex_->regexByReplacingRegexInPosition(position, edited)),
                            true);
            break;
        }
    }
    const std::uint64_t after = regex_->stringRepresentationLength(true);
    setSelectionRange({selected.location, selected.length + after - before}, true);
}

Ref<const TQRegexGroup> TQRegexEditor::extractSelectedRegex(std::int64_t* groupOffset) const {
    if (!selection_.isRange()) return nullptr;
    Range indices{};
    const TQRegexPosition position =
        regex_->regexPositionRangeForStringRepresentationRange(&indices, selection_.asNSRange());
    if (groupOffset)
        *groupOffset = regex_->countGroupIndexUpToPosition(position.regexPositionByAddingPosition(indices.location));
    return refCast<const TQRegexGroup>(regex_->regexByExtractingInPosition(position, indices));
}

// ---- Pasteboards

void TQRegexEditor::copySelectionToPasteboard(TQPasteboard& pasteboard) {
    std::int64_t groupOffset = 0;
    const Ref<const TQRegexGroup> fragment = extractSelectedRegex(&groupOffset);
    if (!fragment) return beep();
    pasteboard.startAdd();
    pasteboard.addData(TQRegexFragmentData(*fragment), kTQRegexXMLPasteboardType);
    pasteboard.addString(fragment->plainTextRepresentation(true), kTQStringPasteboardType);
    pasteboard.addString(TQRegexGroupOffsetString(groupOffset), kTQRegexGroupOffsetPasteboardType);
    pasteboard.endAdd();
}

void TQRegexEditor::pasteFromPasteboard(const TQPasteboard& pasteboard, bool select) {
    const QString type = pasteboard.availableTypeFromArray({kTQRegexXMLPasteboardType, kTQStringPasteboardType,
                                                            kTQKavritCharacterAttributesPasteboardType,
                                                            kTQRegexGroupOffsetPasteboardType});
    if (type == kTQRegexXMLPasteboardType) {
        Error error;
        Ref<const TQRegexGroup> group = TQRegexFragmentWithData(pasteboard.dataForType(type), &error);
        if (!group) {
            TQLog_imp(1, QStringLiteral("Pasted expression refused: %1"), error.text());
            return beep();
        }
        if (delegate_) {
            const std::int64_t offset =
                TQRegexGroupOffsetFromString(pasteboard.stringForType(kTQRegexGroupOffsetPasteboardType));
            if (std::optional<Ref<const TQRegexGroup>> filtered =
                    delegate_->regexEditorFilterPastedRegex(*this, group, offset))
                group = *filtered;
        }
        if (!group) return beep();
        insertElementsAtSelection(group->elements(), select);
    } else if (type == kTQStringPasteboardType) {
        const QString text = pasteboard.plainString();
        if (text.isEmpty()) return;
        insertElementsAtSelection({TQRegexLiteral::literalWithString(text)}, select);
    }
    // Copied character attributes of documents are read once the character palette is a client.
}

void TQRegexEditor::copy() { copySelectionToPasteboard(pasteboard()); }

void TQRegexEditor::cut() {
    if (!hasSelection()) return beep();
    copySelectionToPasteboard(pasteboard());
    deleteSelection(false);
}

void TQRegexEditor::paste() { pasteFromPasteboard(pasteboard(), false); }

// ---- TQPlainStringModel

QString TQRegexEditor::getString() const {
    return const_cast<TQRegexEditor*>(this)->attributedStringRepresentation()->string();
}

std::uint64_t TQRegexEditor::length() const { return regex_->stringRepresentationLength(true) + 1; }

char16_t TQRegexEditor::getCharacterAtIndex(std::uint64_t index) const {
    const Ref<const AttributedString>& string = const_cast<TQRegexEditor*>(this)->attributedStringRepresentation();
    return index < string->length() ? string->unitAtIndex(index) : char16_t(0);
}

Range TQRegexEditor::getWordRangeAtOffset(std::uint64_t offset) const {
    return regex_->wordRangeAtStringRepresentationOffset(std::min(offset, length() - 1));
}

Range TQRegexEditor::getParagraphRangeAtOffset(std::uint64_t) const { return {0, length()}; }

Range TQRegexEditor::extendRangeToParagraphBounderies(Range) const { return {0, length()}; }

TQCharacterEdge TQRegexEditor::quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge, bool) const {
    return quantizeEdge(edge);
}

Range TQRegexEditor::getQuantizedRangeForOffsetForward(std::uint64_t offset, bool forward) const {
    return elementRangeAtOffset(offset, !forward);
}

Range TQRegexEditor::quantizeCharacterOffsetToRange(std::uint64_t offset) const {
    const Range element = elementRangeAtOffset(offset, false);
    return element.length ? element : Range{offset, 1};
}

QString TQRegexEditor::substringWithRange(Range range) const {
    return const_cast<TQRegexEditor*>(this)->attributedStringRepresentation()->substringFromRange(range);
}

// ---- TQRenderingView

Point TQRegexEditor::convertPointToView(Point point, const TQRenderingView* view) const {
    return convertPointToRenderingView(point, view);
}

Point TQRegexEditor::convertPointFromView(Point point, const TQRenderingView* view) const {
    return convertPointFromRenderingView(point, view);
}

Rect TQRegexEditor::convertRectToView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectToRenderingView(rect, view);
}

Rect TQRegexEditor::convertRectFromView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectFromRenderingView(rect, view);
}

void TQRegexEditor::setNeedsDisplayInRect(const Rect& rect) { update(convertRectToWidget(rect).toAlignedRect()); }

}  // namespace kavrit
