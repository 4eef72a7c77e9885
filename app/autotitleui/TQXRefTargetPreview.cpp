/*
 * Turns the selected cross-reference target into a short attributed string and draws it inside a
 * scroll area, and fills the pull-down of virtual targets. The data source is asked for the target
 * on a refresh, which also follows a resize of the viewport. The refresh runs in a fixed order:
 * set the view to the visible size, build the text, lay it out, grow the view, then place the
 * strike box. Painting reads the stored strike box and does no layout, so a changed selection
 * shows after the next refresh.
 */
#include "app/autotitleui/TQXRefTargetPreview.h"

#include "app/autotitleui/AutotitleUITr.h"

#include "maps/TQAutotitleMap.h"
#include "maps/TQXRefMapConcrete.h"

#include "layout/TQSingleFrameLayoutEngine.h"
#include "render/TQStringDrawing.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace kavrit {

namespace {

constexpr std::uint32_t kPreviewBackgroundRenderOptions = 68;
constexpr std::uint32_t kPreviewTextRenderOptions = 69;

// The text that holds a target of the part: the document's for the main column, the note's for a
// note part; null for any other part.
Ref<const AttributedString> previewHoldingText(const Ref<const AttributedString>& document,
                                               const TQDocumentPart* part) {
    // A missing part counts as the main column, so a bookmark or inline image without a part is
    // looked up in the document's own text.
    if (!part || part->isMainColumn()) return document;
    if (part->type() == kDP_Note && part->note()) return part->note()->text();
    return nullptr;
}

// The paragraph around the offset with its break (or end-of-text character).
Range paragraphAround(const AttributedString& s, std::uint64_t offset) {
    // The break belongs to the paragraph it ends. With "ab¶cd¶" and offset 3, start stays 3
    // because a break stands before it, end runs to the break at 5 and steps past it, giving {3,
    // 3}. Offset 2, on the first break, gives {0, 3}.
    const QString& text = s.string();
    std::uint64_t start = std::min<std::uint64_t>(offset, s.length());
    while (start > 0 && !TQUDBCharacterIsParagraphBreak(text.at(qsizetype(start - 1)).unicode())) --start;
    std::uint64_t end = offset;
    while (end < s.length() && !TQUDBCharacterIsParagraphBreak(text.at(qsizetype(end)).unicode())) ++end;
    if (end < s.length()) ++end;
    return {start, end - start};
}

}  // namespace

Size TQXRefPreviewImageSize(Size natural, double widthLimit, double heightLimit) {
    // An image of 400 x 300 with limits 200 x 100 first becomes 200 x 150, then 133.3 x 100. The
    // second test must look at the height already scaled by the first. In both steps the other
    // side is multiplied before this one is overwritten, since the ratio needs the old value. The
    // tests against 0 keep a zero side from becoming the divisor when a limit is negative.
    Size size = natural;
    if (size.width > widthLimit && size.width > 0) {
        size.height *= widthLimit / size.width;
        size.width = widthLimit;
    }
    if (size.height > heightLimit && size.height > 0) {
        size.width *= heightLimit / size.height;
        size.height = heightLimit;
    }
    return size;
}

// The base gets no parent because setWidget puts the view into the scroll area, which then owns
// it; the scroll area itself belongs to the parent.
TQXRefTargetPreview::TQXRefTargetPreview(QWidget* parent) : TQView(nullptr), scrollArea_(new QScrollArea(parent)) {
    scrollArea_->setWidget(this);
    // The view sets its own size in refresh, so the scroll area must not stretch it.
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setBackgroundRole(QPalette::Base);
    scrollArea_->viewport()->installEventFilter(this);
    // Qt may skip erasing the background because drawRect fills the whole view first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TQXRefTargetPreview::eventFilter(QObject* watched, QEvent* event) {
    // The text is laid out for the visible width.
    if (watched == scrollArea_->viewport() && event->type() == QEvent::Resize && !inRefresh_) refresh();
    return TQView::eventFilter(watched, event);
}

TQXRefTargetPreview::~TQXRefTargetPreview() = default;

Size TQXRefTargetPreview::visibleSize() const {
    const QSize viewport = scrollArea_->viewport()->size();
    // At least 1 x 1, so a collapsed viewport still gives a usable view size.
    return MakeSize(std::max(1, viewport.width()), std::max(1, viewport.height()));
}

Rect TQXRefTargetPreview::getTextBounds() const { return MakeRect(2, 2, width() - 4.0, height() - 4.0); }

Ref<AttributedString> TQXRefTargetPreview::attributedStringForImage(const TQInlineImage& image) const {
    if (!image.imageData()) return nullptr;
    const Size natural = image.imageData()->imageSize();
    // The width limit comes from the viewport but the height limit from the view itself. Refresh
    // sets the view to the visible height before it asks for the text; a call made after the view
    // has grown allows a taller image.
    const Size shown = TQXRefPreviewImageSize(natural, visibleSize().width - 2, height() - 2.0);
    const Ref<TQInlineImage> scaled = TQInlineImage::scalingInlineImage(image.imageData(), shown, 0);
    Ref<AttributedString> text =
        kavritAttributedStringWithSystemFont(QString(QChar(TQGraphicObjectCharacter)), {.size = 13});
    text->addAttributeValueRange(kInlineElementObjectKey, scaled, {0, 1});
    return text;
}

Ref<AttributedString> TQXRefTargetPreview::attributedString() const {
    if (!dataSource_) return nullptr;
    const std::int32_t type = dataSource_->selectedTargetItemType();
    // Types outside 2 to 7, including 0 for no selection, have no preview. This also means that
    // the default case below handles type 7 alone.
    if (type < 2 || type > 7) return nullptr;
    // A virtual target is answered before the document and location are asked for, as it needs
    // neither.
    if (type == 2)
        return kavritAttributedStringWithSystemFont(
            AutotitleUITr::tr("This target is not associated with any part of the document"), {.size = 13});
    const Ref<const AttributedString> document = dataSource_->documentString();
    if (!document) return nullptr;
    const TQTextLocation location = dataSource_->targetTextLocation();
    if (TQTextLocationNotFound(location)) return nullptr;
    const Ref<const TQDocumentPart> part = dataSource_->targetDocumentPart();
    switch (type) {
    case 3: {
        const Ref<const AttributedString> holder = previewHoldingText(document, part.get());
        const Ref<const AttributedString> enclosing =
            holder ? attributedStringEnclosingTextLocation(holder, location) : nullptr;
        if (!enclosing || enclosing->length() == 0) return nullptr;
        // The fine offset counts within the enclosing string, not within the document, so the
        // paragraph is searched there.
        const Range paragraph = paragraphAround(*enclosing, TQTextLocationGetFineOffset(location));
        return makeRef<AttributedString>(*enclosing->attributedSubstringFromRange(paragraph));
    }
    case 4: {
        TQAutotitleMap* map = dataSource_->autotitleMap();
        // The offset is used directly on the document's text here, without going through a part.
        // It must lie before the end because attributes are read at that index.
        const std::uint64_t offset = TQTextLocationGetFineOffset(location);
        if (!map || offset >= document->length()) return nullptr;
        const Ref<const Dictionary> around = document->attributesAtIndex(offset);
        const Ref<const AttributedString> shown = map->getStringForExistingAutotitleAtOffset(
            offset, around ? *around : *AttributedString::emptyAttributes(), dataSource_->variableProvider());
        return shown ? makeRef<AttributedString>(*shown) : nullptr;
    }
    case 5:
    case 6: {
        const Ref<const AttributedString> holder = previewHoldingText(document, part.get());
        const Ref<const AttributedString> enclosing =
            holder ? attributedStringEnclosingTextLocation(holder, location) : nullptr;
        const std::uint64_t offset = TQTextLocationGetFineOffset(location);
        if (!enclosing || offset >= enclosing->length()) return nullptr;
        const auto image = refCast<const TQInlineImage>(enclosing->attributeAtIndex(kInlineElementObjectKey, offset));
        // An inline element that is not an image ends as null, which leaves the view white.
        return image ? attributedStringForImage(*image) : nullptr;
    }
    default: {
        // A floating image is not found through its text location. Its container is an attribute
        // at the start of the part's page range, and the part's unique ID picks the element in it,
        // so here a missing part means no preview.
        if (!part || part->pageRangeStart() >= document->length()) return nullptr;
        const auto container = refCast<const TQFloatingElementsContainer>(
            document->attributeAtIndex(kFloatingElementsKey, part->pageRangeStart()));
        const Ref<const TQFloatingElement> element =
            container ? container->floatingElementWithIdentification(part->uniqueID()) : nullptr;
        const auto* image = element ? objectCast<const TQInlineImage>(element->graphicObject().get()) : nullptr;
        return image ? attributedStringForImage(*image) : nullptr;
    }
    }
}

void TQXRefTargetPreview::refresh() {
    // Resets the flag on leaving by whichever path, so later viewport resizes are handled again.
    const QScopedValueRollback<bool> guard(inRefresh_, true);
    const Size visible = visibleSize();
    // Images are limited by the visible height; the view starts from it.
    resize(int(visible.width), int(visible.height));
    // Dropped before the layout, so a target without text does not keep showing the previous one.
    strikeBox_ = nullptr;
    double textHeight = 0;
    TQSingleFrameLayoutResult result;
    if (const Ref<AttributedString> text = attributedString()) {
        // The data source can be used unchecked here, since attributedString returns null without
        // one. The width is held to at least 1 because the text bounds of a very narrow view come
        // out negative.
        result = TQSingleFrameLayoutEngine::layoutText(
            text, std::max(1.0, getTextBounds().size.width),
            {.autotitleMap = dataSource_->autotitleMap(), .variableProvider = dataSource_->variableProvider()});
        textHeight = result.frameHeight;
    }
    // The 4 is the margin of 2 above and below. With a visible height of 200, text of 30 keeps the
    // view at 200 and text of 300 makes it 304. Rounding up keeps a fraction of a point from being
    // cut off.
    const double height = std::max(textHeight + 4, visible.height);
    resize(int(visible.width), int(std::ceil(height)));
    // The box is placed after the resize, since its origin is measured from the final height. In
    // those examples the origin's y is 200 - 2 - 30 = 168 and 304 - 2 - 300 = 2.
    if (result.strike) {
        strikeBox_ = makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, width() - 4.0, textHeight), this, result.strike,
                                                       std::move(result.wrappableInlines), 0);
        // The text's top 2 points below the view's top (y up).
        strikeBox_->setBoxOrigin(MakePoint(2, this->height() - 2.0 - textHeight));
    }
    scrollArea_->verticalScrollBar()->setValue(0);
    update();
}

void TQXRefTargetPreview::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(MakeRect(0, 0, width(), height()));
    if (!strikeBox_) return;
    const TQGraphicsStateScope state(context);
    context.setTextMatrix(AffineTransform{});
    // The same strike is rendered twice with different options; what the first pass draws lies
    // beneath the second.
    strikeBox_->renderInRect(dirtyRect, &context, kPreviewBackgroundRenderOptions, nullptr);
    strikeBox_->renderInRect(dirtyRect, &context, kPreviewTextRenderOptions, nullptr);
}

Point TQXRefTargetPreview::convertPointToView(Point point, const TQRenderingView* view) const {
    return convertPointToRenderingView(point, view);
}

Point TQXRefTargetPreview::convertPointFromView(Point point, const TQRenderingView* view) const {
    return convertPointFromRenderingView(point, view);
}

Rect TQXRefTargetPreview::convertRectToView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectToRenderingView(rect, view);
}

Rect TQXRefTargetPreview::convertRectFromView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectFromRenderingView(rect, view);
}

// Rounds outwards to whole pixels, so partly covered pixels at the edges are repainted too.
void TQXRefTargetPreview::setNeedsDisplayInRect(const Rect& rect) { update(convertRectToWidget(rect).toAlignedRect()); }

// ---- The virtual target popup

TQAssignVirtualTargetPopup::TQAssignVirtualTargetPopup(QWidget* parent) : QToolButton(parent), menu_(new QMenu(this)) {
    setText(AutotitleUITr::tr("Assign Virtual Target"));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);
    // Stays disabled until setupWithXRefMap finds at least one key.
    setEnabled(false);
}

void TQAssignVirtualTargetPopup::setupWithXRefMap(const TQXRefMapConcrete* map) {
    // The menu owns its actions, so clearing it deletes the old items together with their
    // connections. A null map then leaves an empty, disabled button.
    menu_->clear();
    const QStringList keys = map ? map->allVirtualTargetKeys() : QStringList();
    setEnabled(!keys.isEmpty());
    for (const QString& key : keys) {
        QAction* item = menu_->addAction(key);
        // The key is kept as data besides being the label, because Qt reads an "&" in a label as a
        // shortcut mark. The lambda below copies the key, as the loop's reference does not outlive
        // the loop.
        item->setData(key);
        connect(item, &QAction::triggered, this, [this, key] { chooseTarget(key); });
    }
}

QStringList TQAssignVirtualTargetPopup::targetIDs() const {
    QStringList ids;
    for (const QAction* item : menu_->actions()) ids << item->data().toString();
    return ids;
}

void TQAssignVirtualTargetPopup::chooseTarget(const QString& targetID) {
    // An empty identifier is dropped without a signal.
    if (!targetID.isEmpty()) emit targetChosen(targetID);
}

}  // namespace kavrit
