/*
 * Supplies the defaults and installation points through which glyph generation reaches the layers
 * above it. Autotitle requests from a held text are translated into the holding text's coordinates
 * and forwarded, while reference texts and glyphers go through process-wide hooks that are looked
 * up at the time of use. With nothing bound, a reference yields an empty string and the glypher
 * factory yields null, so callers need no separate path for a missing layer.
 */
#include "shaping/TQGlyphGenerationServices.h"

#include "shaping/TQGlyphGeneration.h"

#include "model/content/TQInlineRunAttributes.h"

namespace kavrit {

// Resolvers can be chained, each adding one level. An autotitle at 4 in a box at 120, story 0,
// becomes offset 120, inner 4; if that text stands at 30, story 2, the next resolver makes it
// offset 30, story 2, inner 120, with story 0, inner 4 as the first deeper level.
Ref<const AttributedString>
TQInnerTextAutotitleResolver::getStringForAutotitle(const TQAutotitle& autotitle,
                                                    const Dictionary& souroundingAttributes, TQAutotitlePlace place,
                                                    const TQTextVariableProvider* variableProvider, Range* titleRange,
                                                    ObjectRef* renderingInfo, char16_t terminateWith) {
    const std::optional<TQAutotitlePlace> outer = TQAutotitlePlace::insideTextAt(offset_, story_, place);
    // No outer place exists when the last deeper level is already in use. The outer resolver is
    // then not asked, and both outputs are still written so that the caller does not read stale
    // values.
    if (!outer) {
        if (titleRange) *titleRange = Range{std::uint64_t(kNotFound), 0};
        if (renderingInfo) *renderingInfo = nullptr;
        return makeRef<AttributedString>(kTQUnresolvedAutotitleText,
                                         dictionaryByExtractingCharacterAttributes(souroundingAttributes));
    }
    return outer_.getStringForAutotitle(autotitle, souroundingAttributes, *outer, variableProvider, titleRange,
                                        renderingInfo, terminateWith);
}

Hook<TQReferenceRenderer>& TQReferenceRendererHook() {
    // A function-local static is constructed on first use, so the hook also works when bound
    // during another unit's static initialization.
    static Hook<TQReferenceRenderer> hook("TQReferenceRendererHook");
    return hook;
}

Ref<const AttributedString> TQGenerateReferenceRenderedString(const TQReference& reference,
                                                              const TQXReferenceResolver* resolver,
                                                              const Dictionary& surroundingAttributes) {
    const TQReferenceRenderer& renderer = TQReferenceRendererHook().get();
    // Calling an empty std::function throws, hence the test first.
    Ref<const AttributedString> text = renderer ? renderer(reference, resolver, surroundingAttributes) : nullptr;
    return text ? text : makeRef<AttributedString>();
}

// These bodies are not pure virtual, so a derived factory may override only the glyphers it can
// make.
Ref<const TQGlypher> TQInlineGlypherFactory::makeStringGlyphGlypher(const TQEffectiveCharacterAttributes&,
                                                                    const QString&, std::int32_t, bool, bool) const {
    return {};
}

Ref<const TQGlypher> TQInlineGlypherFactory::makeBookmarkRendering(const TQBookmark&, const TQFontMetrics&,
                                                                   const TQMarkerType*,
                                                                   const Ref<const TQXRefKimboaInfo>&) const {
    return {};
}

Ref<const TQGlypher> TQInlineGlypherFactory::makeIndexMarkRendering(const TQIndexMark&, const TQFontMetrics&) const {
    return {};
}

Ref<const TQGlypher> TQInlineGlypherFactory::makeHiddenTextGlypher(const TQFontMetrics&, std::uint64_t) const {
    return {};
}

Ref<const TQGlypher> TQInlineGlypherFactory::makeInlineImageRendering(const TQInlineImage&,
                                                                      const Ref<const TQXRefKimboaInfo>&) const {
    return {};
}

Ref<const TQGlypher> TQInlineGlypherFactory::makeTextBoxRendering(const TQTextBox&, const TQInnerTextRequest&) const {
    return {};
}

Ref<const TQGlypher> TQInlineGlypherFactory::makeWrappableInlineGraphicObjectGlypher(const TQGraphicObject&,
                                                                                     const TQFontMetrics&,
                                                                                     const Ref<const TQXRefKimboaInfo>&,
                                                                                     const TQInnerTextRequest&) const {
    return {};
}

Hook<const TQInlineGlypherFactory*>& TQInlineGlypherFactory::factoryHook() {
    static Hook<const TQInlineGlypherFactory*> hook("TQInlineGlypherFactory::factory");
    return hook;
}

const TQInlineGlypherFactory& TQInlineGlypherFactory::factory() {
    static const TQInlineGlypherFactory none;
    // Read on each call, so a newly installed factory serves the next call; references obtained
    // earlier still name the previous one.
    const TQInlineGlypherFactory* installed = factoryHook().get();
    return installed ? *installed : none;
}

void TQInlineGlypherFactory::install(const TQInlineGlypherFactory* factory) { factoryHook().bind(factory); }

}  // namespace kavrit
