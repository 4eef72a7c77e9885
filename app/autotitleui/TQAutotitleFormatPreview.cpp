/*
 * Turns one title format into attributed text with sample numbers, lays it out and paints it.
 * Setting a format rebuilds the text and then lays it out; a resize or a change of direction only
 * repeats the layout from the text already held. Drawing reads the stored text or strike box and
 * computes no layout itself. The plain-text flag decides how the text is built, whether it is laid
 * out and how it is painted, so it has to be set before the format. The view also hands itself to
 * the layout as the source of variable and page strings.
 */
#include "app/autotitleui/TQAutotitleFormatPreview.h"

#include "maps/TQAutotitleFormatRendering.h"

#include "layout/TQSingleFrameLayoutEngine.h"
#include "render/TQStringDrawing.h"

#include "model/content/TQAutotitle.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QDateTime>

namespace kavrit {

namespace {

constexpr std::uint32_t kBackgroundRenderOptions = 68;
constexpr std::uint32_t kTextRenderOptions = 69;

}  // namespace

TQAutotitleFormatPreview::TQAutotitleFormatPreview(QWidget* parent) : TQView(parent) {}

TQAutotitleFormatPreview::~TQAutotitleFormatPreview() = default;

// A view of 200 by 60 gives a rectangle at (4, 2) of 192 by 56. Below 8 points of width the result
// is negative, which layoutText guards against.
Rect TQAutotitleFormatPreview::getTextBounds() const { return MakeRect(4, 2, width() - 8.0, height() - 4.0); }

void TQAutotitleFormatPreview::setFormat(const TQAutotitleFormat* format, TQAutotitleFlowSpec spec,
                                         const TQAutotitleSetup* setup) {
    // Both text and strike box go, so that drawRect paints only the background and, when enabled,
    // the frame.
    if (!format || !setup) {
        text_ = nullptr;
        strikeBox_ = nullptr;
        update();
        return;
    }
    TQAutotitleFlowGrid grid;
    setup->fillStreamGrid(grid);
    for (std::size_t l = 0; l < kTQAutotitleGridSize; ++l)
        for (std::size_t i = 0; i < kTQAutotitleGridSize; ++i) {
            const TQAutotitleFlow* flow = grid[l][i];
            // Slots without a flow count as 0 with step 0, so every cell is rewritten and nothing
            // remains from an earlier setup.
            positions_[l][i] = flow ? flow->firstIndex() : 0;
            increments_[l][i] = flow ? flow->indexIncrementation() : 0;
        }
    // The parents show their second value.
    for (std::int64_t l = 0; l < spec.level && l < std::int64_t(kTQAutotitleGridSize); ++l)
        positions_[std::size_t(l)][0] += increments_[std::size_t(l)][0];

    auto attributes = Dictionary::make();
    if (!plainText_ && format->hasParagraphAttributes())
        attributes->addEntriesFromDictionary(*format->paragraphAttributes());
    else
        attributes->setObjectForKey(TQParagraphStyle::systemParagraphStyle(), xml_paragraph_style);
    // Set after the format's paragraph attributes, so that the preview's own direction replaces
    // any they carry.
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl_)), xml_direction);
    attributes->setObjectForKey(TQCharacterStyle::systemCharacterStyle(), kCharacterStyleKey);

    const QString placeholder = TQEnumLocalizedString("<title>");
    // The positions are the numbers shown: no increments are taken off the parents.
    if (plainText_) {
        // The title goes in without attributes here, since the whole string receives them once it
        // is rendered.
        const auto info = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
            spec, &positions_, nullptr, makeRef<AttributedString>(placeholder, AttributedString::emptyAttributes()),
            QString());
        const Ref<AttributedString> rendered = TQAutotitleFormatAttributedString(
            *format, *info, setup, nullptr, {.allowLineBreaks = true, .terminateWith = TQEndOfTextCharacter}, nullptr);
        // The rendered string is const, so a copy is made to take the attributes.
        text_ = makeRef<AttributedString>(*rendered);
        text_->addAttributesRange(*attributes, {0, text_->length()});
    } else {
        const Ref<AttributedString> title =
            TQAutotitle::compileAttributedTitleWithOptionalInitialString(placeholder, format, *attributes);
        const auto info =
            TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(spec, &positions_, nullptr, title, QString());
        text_ = TQAutotitleFormatAttributedString(
            *format, *info, setup, attributes.get(),
            {.allowInlineStrings = true, .allowLineBreaks = true, .terminateWith = TQEndOfTextCharacter}, nullptr);
    }
    layoutText();
}

// Replaces the direction over the whole existing text, so the format need not be set again.
// Without text the flag is just kept for the next setFormat.
void TQAutotitleFormatPreview::setIsRTL(bool rtl) {
    if (rtl == rtl_) return;
    rtl_ = rtl;
    if (!text_) return;
    text_->addAttributeValueRange(xml_direction, ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl_)),
                                  {0, text_->length()});
    layoutText();
}

// Affects only painting, hence a redraw without a new layout.
void TQAutotitleFormatPreview::setPreviewEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    update();
}

QString TQAutotitleFormatPreview::shownText() const {
    if (!text_) return {};
    QString out;
    for (std::uint64_t i = 0; i < text_->length(); ++i) {
        const QChar c = text_->string().at(qsizetype(i));
        if (c == QChar(TQEndOfTextCharacter) || c == QChar(TQAlternateEndOfTextCharacter)) continue;
        // In rich text a U+F700 may stand for an inline string held in an attribute. If that
        // attribute is a String its text is added, otherwise the character itself is kept.
        const ObjectRef glyph = c == QChar(0xF700) ? text_->attributeAtIndex(kInlineStringGlyphKey, i) : nullptr;
        const auto* string = dynamic_cast<const String*>(glyph.get());
        out += string ? string->string() : QString(c);
    }
    return out;
}

void TQAutotitleFormatPreview::layoutText() {
    // Dropped first, so that plain or missing text leaves no box from an earlier layout behind.
    strikeBox_ = nullptr;
    if (!text_ || plainText_) {
        update();
        return;
    }
    const Rect bounds = getTextBounds();
    // The width is held to at least 1: a view 5 points wide has text bounds of -3.
    TQSingleFrameLayoutResult result = TQSingleFrameLayoutEngine::layoutText(
        text_, std::max(1.0, bounds.size.width), {.variableProvider = this, .pageInfoProvider = this});
    ++layoutCount_;
    strikeBox_ = makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, bounds.size.width, result.frameHeight), this,
                                                   result.strike, std::move(result.wrappableInlines), 0);
    // At the top of the text bounds (y up).
    strikeBox_->setBoxOrigin(MakePoint(bounds.origin.x, bounds.origin.y + bounds.size.height - result.frameHeight));
    update();
}

void TQAutotitleFormatPreview::resizeEvent(QResizeEvent* event) {
    // The base class handles the event first; the layout then follows because both line width and
    // box origin depend on the view's size.
    TQView::resizeEvent(event);
    layoutText();
}

void TQAutotitleFormatPreview::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    const Rect all = MakeRect(0, 0, width(), height());
    context.setFillColor({0.9, 0.9, 0.9, 1});
    context.fillRect(all);
    if (enabled_) {
        context.setStrokeColor({0.5, 0.5, 0.5, 1});
        context.setLineWidth(1);
        // The half-point inset keeps the 1-point line wholly inside the view's edge.
        context.strokeRect(MakeRect(0.5, 0.5, width() - 1.0, height() - 1.0));
    }
    // Plain text is drawn straight from its characters and returns before the opacity is lowered.
    if (plainText_) {
        const QString shown = shownText();
        if (shown.isEmpty()) return;
        const TQGraphicsStateScope state(context);
        context.setTextMatrix(AffineTransform{});
        drawStringInRect(shown, MakeRect(2, 2, width() - 4.0, height() - 4.0), &context,
                         {.size = 13, .rightToLeft = rtl_});
        return;
    }
    if (!strikeBox_) return;
    // Restores the context on leaving, so the text matrix, opacity and clip set below do not
    // outlast this call.
    const TQGraphicsStateScope state(context);
    context.setTextMatrix(AffineTransform{});
    if (!enabled_) context.setAlpha(0.5);
    context.clipToRect(getTextBounds());
    // Two passes over the same box; what the second draws lies over the first.
    strikeBox_->renderInRect(dirtyRect, &context, kBackgroundRenderOptions, nullptr);
    strikeBox_->renderInRect(dirtyRect, &context, kTextRenderOptions, nullptr);
}

QDateTime TQAutotitleFormatPreview::creationDate() const { return QDateTime::currentDateTime(); }

QDateTime TQAutotitleFormatPreview::openingDate() const { return QDateTime::currentDateTime(); }

QString TQAutotitleFormatPreview::getVariableStringWithIndex(std::uint64_t index) const {
    const std::vector<QString> values = TQKavritDocumentInfo::defaultDocumentVariableValues();
    // An index past the last default value gives an empty string.
    return index < values.size() ? values[index] : QString();
}

Point TQAutotitleFormatPreview::convertPointToView(Point point, const TQRenderingView* view) const {
    return convertPointToRenderingView(point, view);
}

Point TQAutotitleFormatPreview::convertPointFromView(Point point, const TQRenderingView* view) const {
    return convertPointFromRenderingView(point, view);
}

Rect TQAutotitleFormatPreview::convertRectToView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectToRenderingView(rect, view);
}

Rect TQAutotitleFormatPreview::convertRectFromView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectFromRenderingView(rect, view);
}

void TQAutotitleFormatPreview::setNeedsDisplayInRect(const Rect& rect) {
    // toAlignedRect rounds outward, so partly covered pixels are redrawn too: x from 1.2 to 3.2
    // becomes 1 to 4.
    update(convertRectToWidget(rect).toAlignedRect());
}

}  // namespace kavrit
