#pragma once
// The input method's marked range in an editor's string: the provisional text a composition
// replaces again and again until it is committed. It exists exactly when the range is not empty.
// While its editor works it draws a highlight under the text of each container the range
// touches. Rendering nests with the editor's triggers; an unbalanced enableRendering logs
// "TQMarkedText: illegal nesting level", stays at 0 and is an invariant violation in debug
// builds.
//
// Main thread only.

#include "strikes/TQStrikeContainer.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace kavrit {

class TQGraphicsContext;

class TQMarkedTextOwner {
public:
    virtual ~TQMarkedTextOwner() = default;
    virtual void markedTextOwnerRefreshRenderingInRange(Range range) = 0;
};

// The highlight under marked text.
inline constexpr TQRGBColor kTQMarkedTextColor{1.0, 0.867, 0.333};

class TQMarkedText {
public:
    explicit TQMarkedText(TQMarkedTextOwner* owner) : owner_(owner) {}

    bool hasRange() const { return range_.length != 0; }
    // Location kNotFound and length 0 when nothing is marked.
    Range range() const { return hasRange() ? range_ : Range{kNotFound, 0}; }
    bool isReplace() const { return isReplace_; }
    bool isWorking() const { return isWorking_; }
    std::int64_t disableingNestingLevel() const { return disableingNestingLevel_; }

    void setRangeIsReplace(Range range, bool isReplace);
    void reset();
    void setIsWorking(bool working);
    void disableRendering() { ++disableingNestingLevel_; }
    void enableRendering();
    void willRenderText() { invalidate(); }
    void didRenderText() {}
    void invalidate();
    // The marked range overlaps the container's range (ending at its start does not).
    bool isRelevantToContainerRange(Range range) const;
    void drawBackgroundForContainer(const TQStrikeContainer& container, TQGraphicsContext* context) const;

private:
    TQMarkedTextOwner* owner_;  // not retained
    Range range_{kNotFound, 0};
    bool isReplace_ = false;
    bool isWorking_ = false;
    std::int64_t disableingNestingLevel_ = 0;
};

}  // namespace kavrit
