#include "platform/graphics/TQGraphicsStateScope.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace kavrit {
namespace {

using Kind = TQGraphicsCallKind;

// Draws with a changed transform, clip and colour inside nested scopes (the inner one saved only
// on some paths) and throws before either scope ends.
void drawAndThrow(TQGraphicsContext& c, bool clipped) {
    const TQGraphicsStateScope outer(c);
    c.scaleCTM(2, 2);
    std::optional<TQGraphicsStateScope> clip;
    if (clipped) {
        clip.emplace(c);
        c.clipToRect(MakeRect(0, 0, 1, 1));
    }
    c.setFillColor({1, 0, 0, 1});
    throw std::runtime_error("drawing failed");
}

TEST(GraphicsStateScope, AThrowInsideLeavesTheStateAsItWas) {
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "not clipped");
        auto cairo = TQGraphicsContext::makeImage(40, 40);
        ASSERT_TRUE(cairo);
        TQRecordingGraphicsContext recording;
        for (TQGraphicsContext* c : {cairo.get(), static_cast<TQGraphicsContext*>(&recording)}) {
            c->translateCTM(5, 5);
            c->clipToRect(MakeRect(0, 0, 30, 30));
            c->setFillColor({0, 0, 1, 1});
            const AffineTransform transform = c->currentTransform();
            const Rect clip = c->clipBoundingBox();
            EXPECT_THROW(drawAndThrow(*c, clipped), std::runtime_error);
            EXPECT_EQ(c->currentTransform(), transform);
            EXPECT_EQ(c->clipBoundingBox(), clip);
            EXPECT_EQ(c->fillColor(), (TQContextColor{0, 0, 1, 1}));
        }
        // Cairo's own matrix and clip are back too: a fill reaches the corners of the outer clip,
        // device (5, 5) to (35, 35) y up, and stops there.
        cairo->fillRect(MakeRect(-5, -5, 40, 40));
        EXPECT_EQ(cairo->pixelAt(34, 40 - 1 - 34), 0xFF0000FFu);
        EXPECT_EQ(cairo->pixelAt(5, 40 - 1 - 5), 0xFF0000FFu);
        EXPECT_EQ(cairo->pixelAt(36, 40 - 1 - 20), 0u);
        // Every save was restored, innermost first.
        std::vector<Kind> saves;
        for (const TQGraphicsCall& call : recording.calls())
            if (call.kind == Kind::saveState || call.kind == Kind::restoreState) saves.push_back(call.kind);
        const std::vector<Kind> expected =
            clipped ? std::vector<Kind>{Kind::saveState, Kind::saveState, Kind::restoreState, Kind::restoreState}
                    : std::vector<Kind>{Kind::saveState, Kind::restoreState};
        EXPECT_EQ(saves, expected);
    }
}

}  // namespace
}  // namespace kavrit
