#pragma once
// What glyph generation asks of the layers above it: the document's variables and dates, the
// autotitle and cross-reference resolvers of the document maps, the rendering of a reference's
// text, the glyphers of fields, objects and hidden text that the render tree makes, and the
// glypher of a custom inline. Each provider or resolver may be absent; the glypher factory the
// render tree installs is absent until then, and without it no such glypher is made (the glyph
// keeps the glypher it was pushed with).

#include "shaping/TQGlypher.h"

#include "model/strings/TQXRefMap.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kavrit {

class TQAutotitle;
class TQAutotitleSetup;
class TQBookmark;
class TQEffectiveCharacterAttributes;
class TQGraphicObject;
class TQIndexMark;
class TQInlineImage;
class TQMarkerType;
class TQReference;
class TQTextBox;

// The document's creation and opening dates and its variables.
class TQTextVariableProvider {
public:
    virtual ~TQTextVariableProvider() = default;
    virtual QDateTime creationDate() const = 0;
    virtual QDateTime openingDate() const = 0;
    // Variable index from 0; a null string when the variable has no value.
    virtual QString getVariableStringWithIndex(std::uint64_t index) const = 0;
    // Changes whenever a variable's value changes (renderings made for an older count are stale);
    // 0 for a provider whose variables never change.
    virtual std::uint64_t changeCount() const { return 0; }
};

// An entry of the cross-reference map.
class TQXRefItem {
public:
    virtual ~TQXRefItem() = default;
    virtual Ref<const TQXRefKimboaInfo> kimboaInfo() const = 0;
};

class TQXReferenceResolver {
public:
    virtual ~TQXReferenceResolver() = default;
    // The item of a target or reference identifier; null when the map has none.
    virtual const TQXRefItem* xRefItemForKey(const QString& key) const = 0;
    // The item of a reference's unique identifier (a target that bears the same identifier, from a
    // crafted file, is not answered by a map that keeps them apart).
    virtual const TQXRefItem* referenceItemForKey(const QString& uniqueID) const { return xRefItemForKey(uniqueID); }
    // What references render with; null for none.
    virtual const TQAutotitleSetup* autotitleSetup() const { return nullptr; }
    virtual const TQTextVariableProvider* variableProvider() const { return nullptr; }
};

// What a page gives the text laid out for it (its header and footer, the mentions of autotitles
// in them): the page model of layout, or a double in tests.
class TQPageInfoProvider {
public:
    virtual ~TQPageInfoProvider() = default;
    // Null strings when the page has none.
    virtual QString getPageNumberString() const = 0;
    virtual QString getTotalPageNumberString() const = 0;
};

// Adopted by what the autotitle map hands out as an autotitle's rendering info ("rendering-info"
// of its run): the unique identifier of what the autotitle shows, empty for none. Renderings name
// a PDF destination by it.
class TQAutotitleRenderingIdentity {
public:
    virtual ~TQAutotitleRenderingIdentity() = default;
    virtual const QString& uniqueIdentification() const = 0;
};

// Where an autotitle stands: at an offset of the text laid out, or inside a text that the text
// holds at an offset (a text box's, a table cell's), at an offset of that inner text, and so on
// for the texts inside that one (a box in a box, a box in a cell), at most kDeeperLevels levels
// below the first. Texts at one offset (the floating boxes of one page, the cells of a table) are
// told apart by their story. Ordered by offset, then story, then inner offset, level by level; a
// text's own autotitle at an offset comes before those of the texts it holds there.
// A level of a place below the first: a text inside the one before, its story there and the offset
// in it (none: the level is not used).
struct TQAutotitlePlaceLevel {
    std::uint64_t story = 0;
    std::uint64_t inner = ~std::uint64_t(0);
    constexpr bool isInner() const { return inner != ~std::uint64_t(0); }
    friend constexpr bool operator==(const TQAutotitlePlaceLevel&, const TQAutotitlePlaceLevel&) = default;
};

struct TQAutotitlePlace {
    static constexpr std::uint64_t kNotInner = ~std::uint64_t(0);
    static constexpr std::size_t kDeeperLevels = 3;
    using Level = TQAutotitlePlaceLevel;
    using Levels = std::array<Level, kDeeperLevels>;

    std::uint64_t offset = 0;
    std::uint64_t story = 0;
    std::uint64_t inner = kNotInner;
    // The levels below the first, outermost first; unused ones are not inner.
    Levels deeper{};

    constexpr TQAutotitlePlace() = default;
    // An offset of the outer text.
    constexpr TQAutotitlePlace(std::uint64_t at) : offset(at) {}  // NOLINT(google-explicit-constructor)
    constexpr TQAutotitlePlace(std::uint64_t at, std::uint64_t storyOfText, std::uint64_t innerOffset,
                               const Levels& below = {})
        : offset(at), story(storyOfText), inner(innerOffset), deeper(below) {}

    constexpr bool isInner() const { return inner != kNotInner; }
    // The place of `place`, a place of a text that stands at `at` (its story) of the outer one,
    // in the outer text; none when it would nest deeper than a place tells.
    static constexpr std::optional<TQAutotitlePlace> insideTextAt(std::uint64_t at, std::uint64_t storyOfText,
                                                                  const TQAutotitlePlace& place) {
        TQAutotitlePlace outer(at, storyOfText, place.offset);
        if (!place.isInner()) return outer;
        if (place.deeper.back().isInner()) return std::nullopt;
        outer.deeper[0] = {place.story, place.inner};
        for (std::size_t i = 0; i + 1 < kDeeperLevels; ++i) outer.deeper[i + 1] = place.deeper[i];
        return outer;
    }

    friend constexpr bool operator==(const TQAutotitlePlace&, const TQAutotitlePlace&) = default;
    friend constexpr bool operator<(const TQAutotitlePlace& a, const TQAutotitlePlace& b) {
        if (a.offset != b.offset) return a.offset < b.offset;
        if (a.isInner() != b.isInner()) return !a.isInner();
        if (a.story != b.story) return a.story < b.story;
        if (a.inner != b.inner) return a.inner < b.inner;
        for (std::size_t i = 0; i < kDeeperLevels; ++i) {
            const Level& x = a.deeper[i];
            const Level& y = b.deeper[i];
            if (x.isInner() != y.isInner()) return !x.isInner();
            if (!x.isInner()) return false;
            if (x.story != y.story) return x.story < y.story;
            if (x.inner != y.inner) return x.inner < y.inner;
        }
        return false;
    }
};

// The autotitle map as line building asks it. It keeps numbering state between calls (the map
// of the document, one flow at a time on one thread), hence the non-const calls.
class TQAutotitleResolver {
public:
    virtual ~TQAutotitleResolver() = default;
    // The autotitle's display text at the place, terminated by terminateWith (0: none); the
    // title's range in it and what the autotitle shows (null when not given) come back too.
    virtual Ref<const AttributedString>
    getStringForAutotitle(const TQAutotitle& autotitle, const Dictionary& souroundingAttributes, TQAutotitlePlace place,
                          const TQTextVariableProvider* variableProvider, Range* titleRange, ObjectRef* renderingInfo,
                          char16_t terminateWith) = 0;
    // True when a cached line over the text range holds an autotitle whose numbers changed since
    // the line was built, so it must be built again.
    virtual bool shouldRecalculateLine(Range lineRange) = 0;
    // The offset of the first autotitle at or after offset whose numbers changed since its line
    // was built; kNotFound when none did. A resolver that cannot tell answers offset.
    virtual std::uint64_t firstRenumberedOffsetFrom(std::uint64_t offset) { return offset; }
};

// The resolver of the autotitles of a text that another text holds at an offset (a text box's
// text, a table cell's, laid out by itself): each is asked of the outer resolver at its place
// inside that text, which nests when that text holds another (TQAutotitlePlace::insideTextAt). The
// inner text's lines are never cached. An autotitle nested deeper than a place tells is not
// numbered.
class TQInnerTextAutotitleResolver final : public TQAutotitleResolver {
public:
    TQInnerTextAutotitleResolver(TQAutotitleResolver& outer, std::uint64_t offset, std::uint64_t story)
        : outer_(outer), offset_(offset), story_(story) {}

    Ref<const AttributedString> getStringForAutotitle(const TQAutotitle& autotitle,
                                                      const Dictionary& souroundingAttributes, TQAutotitlePlace place,
                                                      const TQTextVariableProvider* variableProvider, Range* titleRange,
                                                      ObjectRef* renderingInfo, char16_t terminateWith) override;
    bool shouldRecalculateLine(Range) override { return false; }

private:
    TQAutotitleResolver& outer_;
    std::uint64_t offset_;
    std::uint64_t story_;
};

// The document's providers a text's lines are built with, each of which may be null: the line
// provider of the main text (or of a note, a header, a cell) has them, and glyph generation hands
// them on to the texts its lines hold (a text box's), which are laid out with the same.
struct TQTextProviders {
    const TQTextVariableProvider* variableProvider = nullptr;
    TQAutotitleResolver* autotitleResolver = nullptr;
    const TQXReferenceResolver* xrefResolver = nullptr;
};

// Where a text box's text stands and what it is laid out with: the offset of its character in the
// text holding it (story 0), or for a floating box the offset where its page's text starts with the
// element's story.
struct TQInnerTextRequest {
    TQTextProviders providers;
    std::uint64_t offset = 0;
    std::uint64_t story = 0;
};

inline constexpr std::size_t kTQAutotitleHooterLevels = 10;

// The running headings a header or footer was laid out with: per level, the title (compared by
// identity) and the number of the structure heading in force.
struct TQAutotitleHooterHeadings {
    std::array<Ref<const AttributedString>, kTQAutotitleHooterLevels> titles{};
    std::array<std::int64_t, kTQAutotitleHooterLevels> numbers{};
};

// What page header and footer layout asks of the autotitle map: the header or footer is laid out
// between enterReferenceState and exitReferenceState with the offset where the next page starts
// (its autotitles then mention the headings in force there); when exitReferenceState answers true
// the page keeps writeTitles of that offset and reuses its header or footer only while
// approveTitles answers true.
class TQAutotitleHooterResolver {
public:
    virtual ~TQAutotitleHooterResolver() = default;
    // The page is not retained; it must outlive the reference state.
    virtual void enterReferenceStateForOffset(std::uint64_t offset, const TQPageInfoProvider* pageModel) = 0;
    // True when an autotitle was asked for while in the state.
    virtual bool exitReferenceState() = 0;
    virtual TQAutotitleHooterHeadings writeTitlesForOffset(std::uint64_t offset) = 0;
    virtual bool approveTitlesForOffset(const TQAutotitleHooterHeadings& headings, std::uint64_t offset) = 0;
};

// A reference's display text through a resolver (null: no map), rendered by the maps. Without the
// renderer bound a reference shows nothing.
using TQReferenceRenderer = std::function<Ref<const AttributedString>(
    const TQReference& reference, const TQXReferenceResolver* resolver, const Dictionary& surroundingAttributes)>;
Hook<TQReferenceRenderer>& TQReferenceRendererHook();
Ref<const AttributedString> TQGenerateReferenceRenderedString(const TQReference& reference,
                                                              const TQXReferenceResolver* resolver,
                                                              const Dictionary& surroundingAttributes);

// Adopted by the object under kCustomInlineKey that draws itself.
class TQCustomInlineGlyphing {
public:
    virtual ~TQCustomInlineGlyphing() = default;
    // A new glypher for the caller.
    virtual Ref<const TQGlypher> copyGlypher() const = 0;
};

// The glyphers of the render tree that glyph generation makes. Every one may answer null (no
// glypher for that element); the base answers null for all.
class TQInlineGlypherFactory {
public:
    virtual ~TQInlineGlypherFactory() = default;

    // A string drawn as one glyph; direction 0 left to right, 3 right to left.
    virtual Ref<const TQGlypher> makeStringGlyphGlypher(const TQEffectiveCharacterAttributes& attributes,
                                                        const QString& string, std::int32_t direction,
                                                        bool drawFrameOnScreen, bool drawFrameOnPrint) const;
    // The bookmark's rendering with its placement record (setKimboaInfo: of the rendering).
    virtual Ref<const TQGlypher> makeBookmarkRendering(const TQBookmark& bookmark, const TQFontMetrics& metrics,
                                                       const TQMarkerType* marker,
                                                       const Ref<const TQXRefKimboaInfo>& kimboaInfo) const;
    virtual Ref<const TQGlypher> makeIndexMarkRendering(const TQIndexMark& indexMark,
                                                        const TQFontMetrics& metrics) const;
    virtual Ref<const TQGlypher> makeHiddenTextGlypher(const TQFontMetrics& metrics, std::uint64_t authorID) const;
    virtual Ref<const TQGlypher> makeInlineImageRendering(const TQInlineImage& image,
                                                          const Ref<const TQXRefKimboaInfo>& kimboaInfo) const;
    // A text box's text is laid out with the request's providers, at its place.
    virtual Ref<const TQGlypher> makeTextBoxRendering(const TQTextBox& textBox,
                                                      const TQInnerTextRequest& request) const;
    virtual Ref<const TQGlypher> makeWrappableInlineGraphicObjectGlypher(const TQGraphicObject& object,
                                                                         const TQFontMetrics& metrics,
                                                                         const Ref<const TQXRefKimboaInfo>& kimboaInfo,
                                                                         const TQInnerTextRequest& request) const;

    // The factory in use: the installed one, else the base. The installer keeps it alive.
    static const TQInlineGlypherFactory& factory();
    static void install(const TQInlineGlypherFactory* factory);
    static Hook<const TQInlineGlypherFactory*>& factoryHook();
};

}  // namespace kavrit
