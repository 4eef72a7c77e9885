#pragma once
// What the graphic element editors' tests share: the global edit delegate an editable text model
// needs, pictures with a frame line (their bleed), a recording floating rendering, and the
// pasteboard forms of copied elements.

#include "editing/graphics/TQGraphicPartEditorBase.h"

#include "strikes/TQFloatingElementRendering.h"

#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQEditGlobalDelegate.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"
#include "base/archive/TQColorValue.h"

#include "platform/foundation/Hook.h"

namespace kavrit::graphics_test {

class Delegate final : public TQEditGlobalDelegate {
public:
    QString learnedWordListFilePath() const override { return QString(); }
    Ref<TQTextLanguage> defaultLanguage() const override { return TQTextLanguage::noneLanguage(); }
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet&) const override { return nullptr; }
    // Every RTF code maps to the none language and every language back to code 0, so language
    // codes don't survive a round trip here.
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t) const override { return defaultLanguage(); }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 0; }
    bool resolveRTFFontTable(Object&, bool, bool) const override { return true; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override { return TQColorValue::withRGBA(0, 0, 1); }
    // One style set for each delegate, handed out on every request, so callers share the same
    // object and a change made through one is seen by the others.
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Default"));
};

class NoSnapshots final : public TQUndoManagerOwner {
public:
    void snapshotEditingState(UndoManager*) override {}
};

// Frame values with a solid frame line of the width (the bleed) and the wrap-around type.
inline TQGraphicFrameValues framed(Size frameSize, double lineWidth, std::int32_t wrap = 0) {
    // A width of 0 or less selects stroke type 0, and any positive width type 1, so framed({100,
    // 80}, 0) has no frame line.
    TQGraphicFrameValues values;
    values.frameSize = frameSize;
    values.frameStrokeType = TQStrokeType::strokeTypeWithValue(lineWidth > 0 ? 1 : 0);
    values.frameLineWidth = lineWidth;
    values.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(wrap);
    return values;
}

// The bleed is passed on as the frame line's width. The missing-image data means no image file has
// to be loaded.
inline Ref<TQInlineImage> picture(Size frameSize, double bleed, std::int32_t wrap = 0, std::int32_t fitting = 0) {
    TQInlineImageValues values;
    values.imageData = TQImageData::missingImageData();
    values.fittingType = TQImageFittingType::imageFittingTypeWithValue(fitting);
    return makeRef<TQInlineImage>(values, framed(frameSize, bleed, wrap), 0);
}

// The text closes with U+0003, as the text of an editable model does in these tests, and the frame
// has no line.
inline Ref<TQTextBox> textBox(Size frameSize) {
    return makeRef<TQTextBox>(AttributedString(QStringLiteral("box\u0003")), 2.0, framed(frameSize, 0), 0);
}

// A floating element's rendering at a frame of its page.
class Floater final : public TQFloatingElementRendering {
public:
    // Only these two values matter to a test: drawing, link and spelling calls do nothing, the
    // container is not remembered, and the null text box rendering marks it as an element without
    // text.
    Floater(QString identification, Rect frame) : identification_(std::move(identification)), frame_(frame) {}
    const QString& identification() const override { return identification_; }
    Rect frame() const override { return frame_; }
    void setFloaterContainer(TQFloatingElementRenderingContainer*) override {}
    const TQStrikeContainer* textBoxRendering() const override { return nullptr; }
    void renderInRect(const Rect&, TQGraphicsContext*, std::uint32_t, TQRenderingDelegate*) const override {}
    void addViewFeatureZones(TQViewFeatureZoneList&, Point, TQRenderingDelegate*) const override {}
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext*, Point) const override {}
    void clearSpellingMarksRendering() const override {}
    QString className() const override { return QStringLiteral("Floater"); }

private:
    QString identification_;
    Rect frame_;
};

// Beeps counted while it lives.
class BeepCounter {
public:
    // The hook is bound first and the count cleared after it, so each new counter starts from
    // zero.
    BeepCounter() : bound_(TQSystemBeepHook(), &BeepCounter::beep) { count() = 0; }
    // The hook takes a plain function, which can't reach an instance, so the count is static. All
    // counters share it: creating a second one while the first is alive resets the first one's
    // count, and the value remains readable after a counter is gone.
    static int& count() {
        static int beeps = 0;
        return beeps;
    }

private:
    static void beep() { ++count(); }
    ScopedHook<TQSystemBeepFunction> bound_;
};

}  // namespace kavrit::graphics_test
