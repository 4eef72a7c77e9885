#pragma once
// The glypher of one line's piece of an inline element's display text (autotitle, citation,
// hyperlink, live locator, story point, cross reference): it takes over the packed glyphs of the
// piece (offsets from the element's start), measures them at once (ascent, descent, leading and
// x-height the largest of its runs; underline -0.1 and 1.0 always; width the advances of glyphs
// that start clusters), and on first need builds its own one-line strike of glyph runs with the
// spelling marks of flagged runs, frees the glyphs, and draws that line where the placeholder
// glyph stands. It is the rendering container of its line: the transform is its own container's,
// lowered by the line's baseline; without a container the transform is zero and the page 0.
//
// The six element kinds derive from it and keep what they were made with. Glyphers are shared and
// const: the private line, the freed glyphs and the container back link are state outside the
// value, built and changed by the one thread that draws or hit-tests the line.

#include "layout/TQPostRenderingMaps.h"

#include "render/core/TQStrike.h"

#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlypher.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/strings/TQXRefMap.h"

#include <cstdint>

namespace kavrit {

class TQAutotitle;
class TQLineStrike;
class TQMarkerType;

class TQInlineTextSegmentGlypher : public TQGlypher, public TQRenderingContainer {
public:
    // Takes the glyph array (may be null: an empty segment).
    TQInlineTextSegmentGlypher(TQGlyphArray* glyphs, std::int16_t paragraphLevel, std::uint64_t offsetInModel);
    ~TQInlineTextSegmentGlypher() override;

    std::int16_t paragraphLevel() const { return paragraphLevel_; }
    std::uint64_t offsetInModel() const { return offsetInModel_; }
    std::uint64_t lineStartOffset() const { return lineStartOffset_; }
    double glyphAdvance() const { return glyphAdvance_; }
    // Null once the line is built.
    const TQGlyphArray* originalGlyphs() const { return originalGlyphs_; }
    // Measures again, dropping a line built before, while the glyphs are still held.
    void recalculateWidth();
    // The private line, built on first use.
    TQLineStrike& strike() const;

    // TQGlypher
    TQFontMetrics metrics() const override { return metrics_; }
    double getGlyphWidth(std::uint16_t) const override { return glyphAdvance_; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineTextSegmentGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return false; }
    const TQUnicodeTable* unicodeTable() const override;
    // The private line with its backgrounds, its origin at (at.x, at.y - baseline), where it stays.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    void clearSpellingMarksRendering() const override;
    TQRenderingContainer* renderingContainer() const override { return renderingContainer_; }
    void setRenderingContainer(TQRenderingContainer* container) const override { renderingContainer_ = container; }

    // TQRenderingContainer
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override;

    // Glyph space (origin on the baseline at the placeholder) to the line's local space.
    Point pixelToLocalPixel(Point point) const;
    // The hit in the line's local space as an offset of the element's text.
    virtual TQCharacterEdge hitTestContainerPoint(Point local, bool adjustForClick) const;
    TQCharacterEdge hitTestContainer(Point glyphPoint, bool adjustForClick) const {
        return hitTestContainerPoint(pixelToLocalPixel(glyphPoint), adjustForClick);
    }

    QString className() const override { return QStringLiteral("TQInlineTextSegmentGlypher"); }

private:
    void calculateMeasures();
    void makeStrike() const;

    mutable TQGlyphArray* originalGlyphs_;
    std::int16_t paragraphLevel_;
    std::uint64_t offsetInModel_;
    TQFontMetrics metrics_{};
    double glyphAdvance_ = 0;
    mutable Ref<TQLineStrike> strike_;
    std::uint64_t lineStartOffset_ = 0;
    mutable TQRenderingContainer* renderingContainer_ = nullptr;
};

class TQCitationStrikeContainer final : public TQInlineTextSegmentGlypher {
public:
    TQCitationStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                              bool isFirstChunk, Ref<const TQExternalCitation> citation);
    bool isFirstChunk() const { return isFirstChunk_; }
    const TQExternalCitation* citation() const { return citation_.get(); }
    QString className() const override { return QStringLiteral("TQCitationStrikeContainer"); }

private:
    Ref<const TQExternalCitation> citation_;
    bool isFirstChunk_;
};

class TQHyperlinkStrikeContainer final : public TQInlineTextSegmentGlypher {
public:
    TQHyperlinkStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                               Ref<const TQHyperlink> hyperlink);
    const TQHyperlink* hyperlink() const { return hyperlink_.get(); }
    QString className() const override { return QStringLiteral("TQHyperlinkStrikeContainer"); }

private:
    Ref<const TQHyperlink> hyperlink_;
};

class TQLiveLocatorStrikeContainer final : public TQInlineTextSegmentGlypher {
public:
    TQLiveLocatorStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                                 Ref<const TQLiveLocator> liveLocator);
    const TQLiveLocator* liveLocator() const { return liveLocator_.get(); }
    QString className() const override { return QStringLiteral("TQLiveLocatorStrikeContainer"); }

private:
    Ref<const TQLiveLocator> liveLocator_;
};

class TQStoryPointStrikeContainer final : public TQInlineTextSegmentGlypher {
public:
    TQStoryPointStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                                Ref<const TQStoryPoint> storyPoint, const TQMarkerType* marker, bool expanded);
    const TQStoryPoint* storyPoint() const { return storyPoint_.get(); }
    const TQMarkerType* marker() const { return marker_; }
    bool expanded() const { return expanded_; }
    QString className() const override { return QStringLiteral("TQStoryPointStrikeContainer"); }

private:
    Ref<const TQStoryPoint> storyPoint_;
    const TQMarkerType* marker_;
    bool expanded_;
};

class TQReferenceRendering final : public TQInlineTextSegmentGlypher {
public:
    // originalString: the display text, on the first chunk only (null otherwise).
    TQReferenceRendering(TQGlyphArray* glyphs, std::int16_t paragraphLevel, Ref<const TQReference> reference,
                         bool isFirstChunk, ObjectRef originalString, std::uint64_t offsetInModel);
    const TQReference* referenceObject() const { return reference_.get(); }
    bool isFirstChunk() const { return isFirstChunk_; }
    const ObjectRef& originalString() const { return originalString_; }
    const Ref<const TQXRefKimboaInfo>& kimboaInfo() const { return kimboaInfo_; }
    void setKimboaInfo(Ref<const TQXRefKimboaInfo> info) { kimboaInfo_ = std::move(info); }
    QString className() const override { return QStringLiteral("TQReferenceRendering"); }

private:
    Ref<const TQReference> reference_;
    ObjectRef originalString_;
    Ref<const TQXRefKimboaInfo> kimboaInfo_;
    bool isFirstChunk_;
};

// The title range's location is all ones when the autotitle has no title.
class TQAutotitleStrikeContainer final : public TQInlineTextSegmentGlypher, public TQXRefTargetRendering {
public:
    struct Spec {
        Range titleRange{~std::uint64_t(0), 0};
        QString xRefTargetID;  // first chunk only
        Ref<const TQXRefKimboaInfo> kimboaInfo;
        std::uint64_t autotitleIdentification = 0;
        ObjectRef renderingInfo;
        const TQMarkerType* marker = nullptr;
    };
    TQAutotitleStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                               Spec spec);
    bool hasTitle() const { return spec_.titleRange.location != ~std::uint64_t(0); }
    Range titleRange() const { return spec_.titleRange; }
    QString xRefTargetID() const override { return spec_.xRefTargetID; }
    const Ref<const TQXRefKimboaInfo>& kimboaInfo() const { return spec_.kimboaInfo; }
    std::uint64_t autotitleIdentification() const { return spec_.autotitleIdentification; }
    const ObjectRef& renderingInfo() const { return spec_.renderingInfo; }
    const TQMarkerType* marker() const { return spec_.marker; }
    // Offsets of the title: before it 0 (leading), after it N - 1 (leading).
    TQCharacterEdge hitTestContainerPoint(Point local, bool adjustForClick) const override;
    QString className() const override { return QStringLiteral("TQAutotitleStrikeContainer"); }

private:
    Spec spec_;
};

}  // namespace kavrit
