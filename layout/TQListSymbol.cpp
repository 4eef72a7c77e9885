/*
 * Numbers list symbols and draws them. A layout run steps its TQListStatus through the symbols in
 * text order; stepping gives a symbol its index, and a changed index drops the built strike. Text
 * is shaped later, when strike() is first asked for, so symbols whose index stays the same keep
 * their glyphs across a relayout.
 */
#include "layout/TQListSymbol.h"

#include "layout/TQLineStrike.h"
#include "layout/TQSingleLineStrike.h"

#include "strikes/TQRenderOptions.h"

#include "shaping/TQGlyphGeneration.h"

#include "model/styles/TQListLevelAttributes.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>

namespace kavrit {

void TQListStatus::resetStatus() {
    listStatus_.fill(0);
    isDirty_ = false;
}

// With counters 0, 2, 3, 1 for levels 0 to 3, a level 1 symbol gets index 2 and leaves 0, 3, 0, 0.
// The snapshot is taken before these changes.
bool TQListStatus::stepListSymbol(TQListSymbol& symbol) {
    symbol.cacheListStatus_ = listStatus_;
    isDirty_ = true;
    const std::size_t level = symbol.counterIndex();
    const std::int64_t n = listStatus_[level];
    const bool alreadyRight = symbol.index() == n;
    if (!alreadyRight) symbol.setIndex(n);
    listStatus_[level] = n + 1;
    for (std::size_t deeper = level + 1; deeper < kTQListStatusCounters; ++deeper) listStatus_[deeper] = 0;
    return alreadyRight;
}

// The counters return to what they were before the symbol was stepped, so stepping it again gives
// it the same index and its strike survives.
void TQListStatus::resetFromSymbol(const TQListSymbol& symbol) {
    listStatus_ = symbol.cachedListStatus();
    isDirty_ = true;
}

TQListSymbol::TQListSymbol(double position, bool isRTL, Ref<const TQListLevelAttributes> levelAttributes,
                           std::int32_t level, std::int64_t startAtIndex)
    : position_(position), isRTL_(isRTL), levelAttributes_(std::move(levelAttributes)), level_(level),
      startAtIndex_(startAtIndex) {}

TQListSymbol::~TQListSymbol() = default;

std::size_t TQListSymbol::counterIndex() const {
    return std::size_t(std::clamp<std::int32_t>(level_, 0, std::int32_t(kTQListStatusCounters) - 1));
}

void TQListSymbol::setIndex(std::int64_t index) {
    if (index == index_) return;
    index_ = index;
    strike_ = {};
}

QString TQListSymbol::resolvedString() const {
    if (!levelAttributes_) return {};
    const Ref<AttributedString> s = levelAttributes_->symbolStringForIndex(index_, isRTL_, startAtIndex_);
    return s ? s->string() : QString();
}

// Missing attributes or empty text still give a strike, built from no glyphs, so the reference is
// valid and the work is not repeated.
TQLineStrike& TQListSymbol::strike() const {
    if (!strike_) {
        Ref<AttributedString> text = levelAttributes_
                                         ? levelAttributes_->symbolStringForIndex(index_, isRTL_, startAtIndex_)
                                         : Ref<AttributedString>();
        TQGlyphArrayRef glyphs(GG_Alloc());
        if (text && text->length() > 0)
            NEW_GetParagraphGlyphsAtOffset(*text, 0, isRTL_ ? 3 : 0, glyphs.get(), nullptr, nullptr, nullptr, nullptr,
                                           0, false);
        strike_ = GG_BuildSingleLineStrike(glyphs.get(), text ? QStringView(text->string()) : QStringView());
    }
    return *strike_;
}

void TQListSymbol::drawInContext(TQGraphicsContext* context, std::uint32_t renderOptions, const Rect& lineBounds,
                                 double baseline) const {
    if (!context) return;
    TQLineStrike& line = strike();
    const double x = isRTL_ ? lineBounds.size.width - line.advance().width - position_ : position_;
    line.translateTo(x, baseline - line.baseline());
    const TQGraphicsStateScope state(*context);
    const Rect rect = MakeRect(0, 0, lineBounds.size.width, lineBounds.size.height);
    if (renderOptions & kTQRenderContent) line.drawStrikeBackgroundInContext(context, rect, renderOptions, nullptr);
    line.drawStrikeInContext(context, rect, renderOptions, nullptr);
}

}  // namespace kavrit
