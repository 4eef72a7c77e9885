/*
 * Lays out a table band in two passes around a private copy of the table's grid. Column widths are
 * settled first, because each cell's text is laid out at the width the fitted grid gives it. The
 * heights that come back then grow the grid's rows, and the finished grid places the cells. Band
 * and cells each look in their model object's rendering cache before working, under one kind of
 * key; text with notes, or with autotitles to be numbered, stays out of it.
 */
#include "render/TQTableRendering.h"

#include "layout/TQLineProvider.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQCellVerticalAlignment.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>
#include <optional>

namespace kavrit {

namespace {

// What a rendering is made for.
struct CacheKey {
    // Compared exactly, so the smallest difference in width leads to a new layout.
    double width = 0;
    std::uint64_t changeCount = 0;
    // Null unless a page info provider supplies it, and a null here rules out a cache hit.
    QString pageNumber;
    QString totalPageNumber;
};

// Taken before layout and used both to look up and to store. With no variable provider the change
// count is 0; with no page info provider both page strings stay null.
CacheKey cacheKey(double width, const TQTableRenderingRequest& request) {
    CacheKey key;
    key.width = width;
    key.changeCount = request.variableProvider ? request.variableProvider->changeCount() : 0;
    if (request.pageInfoProvider) {
        key.pageNumber = request.pageInfoProvider->getPageNumberString();
        key.totalPageNumber = request.pageInfoProvider->getTotalPageNumberString();
    }
    return key;
}

// A missing cached string equals nothing.
bool sameString(const QString& cached, const QString& string) {
    // Both null tests are needed because QString's == treats a null string and an empty one as
    // equal. Two strings that are empty but not null do match.
    return !cached.isNull() && !string.isNull() && cached == string;
}

// The cached rendering when it was made for the key; null otherwise.
ObjectRef cachedRendering(const TQRenderingCache& cache, const CacheKey& key) {
    // A copy of the entry, so that the tests and the returned rendering belong to the same state
    // of the cache.
    const TQRenderingCacheEntry entry = cache.entry();
    if (!entry.rendering || entry.width != key.width || entry.variableProviderChangeCount != key.changeCount ||
        !sameString(entry.pageNumberString, key.pageNumber) ||
        !sameString(entry.totalPageNumberString, key.totalPageNumber))
        return {};
    return entry.rendering;
}

// The braces fill the entry by position. The two page strings share a type, so swapping them would
// still compile: page "3" of "10" would be stored as "10" and "3", and the next lookup for the
// same page would miss.
void keep(const TQRenderingCache& cache, ObjectRef rendering, const CacheKey& key) {
    cache.set({std::move(rendering), key.width, key.changeCount, key.pageNumber, key.totalPageNumber});
}

// The cached rendering as the render tree made it (the cache holds it as an immutable object;
// the band places its cells again).
template <class T>
Ref<T> renderingAs(const ObjectRef& rendering) {
    // Null when the cached object is of another type; the callers then go on to make a new
    // rendering.
    return Ref<T>(const_cast<T*>(dynamic_cast<const T*>(rendering.get())));
}

bool boolOf(const TQBool* value) { return value && value->boolValue(); }

// A text that holds an autotitle, itself or in a text box or table cell it holds: laid out with an
// autotitle resolver, its numbers follow the text before it, so its rendering is made anew every
// time.
bool holdsAutotitles(const AttributedString& text) {
    // The text's own characters are searched first, then the text boxes and table cells it holds,
    // recursively, stopping at the first autotitle found.
    if (text.indexOfUnit(TQAutotitleCharacter) != std::uint64_t(kNotFound)) return true;
    for (std::uint64_t at = text.indexOfUnit(TQGraphicObjectCharacter); at != std::uint64_t(kNotFound);
         at = text.indexOfUnit(TQGraphicObjectCharacter, at + 1))
        if (const auto* box = text.attributesAtIndex(at)->valueForKey<TQTextBox>(kInlineElementObjectKey);
            box && box->text() && holdsAutotitles(*box->text()))
            return true;
    for (std::uint64_t at = text.indexOfUnit(TQTableCharacter); at != std::uint64_t(kNotFound);
         at = text.indexOfUnit(TQTableCharacter, at + 1))
        if (const auto* table = text.attributesAtIndex(at)->valueForKey<TQTable>(kInlineTableKey))
            for (const auto& cell : table->cells())
                if (cell && cell->contents() && holdsAutotitles(*cell->contents())) return true;
    return false;
}

// The cache key holds nothing about preceding titles, so a reused rendering could show outdated
// numbers. Without a resolver this is false even for text with autotitles, and the cell may be
// cached.
bool numbersAutotitles(const TQTableCell& cell, const TQTableRenderingRequest& request) {
    return request.autotitleResolver && cell.contents() && holdsAutotitles(*cell.contents());
}

}  // namespace

// With a cell padding of 4 and a border 1 wide the result is 4.5; with a null border, or one of
// type 0, it is 4.
double TQTableCellPadding(const TQTableCell& cell, const TQCellBorder* border) {
    return cell.cellPadding() + (border && border->type() != 0 ? border->width() / 2 : 0);
}

Ref<TQRenderedTableCell> TQTableCellGenerateRendering(const TQTableCell& cell,
                                                      const TQTableCellRenderingRequest& cellRequest,
                                                      const TQTableRenderingRequest& request, bool* hasNotes) {
    // Cleared before the cache lookup, so a hit reports no notes. That is correct because a
    // rendering with notes is not stored below.
    if (hasNotes) *hasNotes = false;
    const double width = cellRequest.width;
    const CacheKey key = cacheKey(width, request);
    const bool numbers = numbersAutotitles(cell, request);
    if (!numbers)
        if (ObjectRef cached = cachedRendering(cell.renderingCache(), key))
            if (Ref<TQRenderedTableCell> rendered = renderingAs<TQRenderedTableCell>(cached)) return rendered;

    const bool rtl = cellRequest.isRTL;
    const double top = TQTableCellPadding(cell, cell.topLine().get());
    const double bottom = TQTableCellPadding(cell, cell.bottomLine().get());
    const double leading = TQTableCellPadding(cell, cell.leadingLine().get());
    const double trailing = TQTableCellPadding(cell, cell.trailingLine().get());
    // Leading is the left side in a left-to-right grid and the right side in a right-to-left one.
    double left = rtl ? trailing : leading;
    double right = rtl ? leading : trailing;
    // Keeps the text width from going negative: paddings of 6 and 6 in a width of 10 both become 0
    // and the text gets all 10. The top and bottom paddings stay as they are.
    if (left + right > width) left = right = 0;
    const double textWidth = width - left - right;

    const TQNoteStreamContainer* notes = request.noteStreams;
    // The provider is given a pointer to this object, so it is declared first and outlives the
    // provider and the engine. Left empty, it yields a null resolver and turns autotitles in
    // tables off.
    std::optional<TQInnerTextAutotitleResolver> autotitles;
    if (request.autotitleResolver)
        autotitles.emplace(*request.autotitleResolver, request.offset, cellRequest.cellIndex);
    TQLineProviderImp provider({
        .text = cell.contents(),
        .layoutOwner = request.layoutOwner,
        .variableProvider = request.variableProvider,
        .noteStreams = notes,
        .autotitleResolver = autotitles ? &*autotitles : nullptr,
        .xrefResolver = request.xrefResolver,
        .markNotesOnScreen = notes && boolOf(notes->markNotesOnScreen()),
        .markNotesOnPrint = notes && boolOf(notes->markNotesOnPrint()),
        .doAutotitlesInTables = autotitles.has_value(),
        .useOldStyleLineSpacing = false,
        .resolveNotesPerParagraph = true,
        .expandStoryPointsInline = request.expandStoryPointsInline,
        .keepTableRenderings = request.keepRendering,
        .baseTextLocationForLines = TQTextLocationMakeTableCell(0, cellRequest.cellIndex, 0),
    });
    TQSingleFrameLayoutEngine engine(textWidth, &provider, request.pageInfoProvider);
    // Must run before the rendering is built: the frame height, line chunks, collected notes and
    // feature flags read below are its results.
    engine.runLayout(request.noteState);

    const TQCellVerticalAlignment* alignment = cell.verticalAlignment();
    // The rectangle starts at 0, 0 and is only as tall as the text and paddings need: a frame
    // height of 30 with paddings of 4.5 and 4 gives 38.5. The band later sets the real origin and
    // height. Lines and diagonals are turned from leading and trailing into physical sides here.
    Ref<TQRenderedTableCell> rendered =
        makeRef<TQRenderedTableCell>(MakeRect(0, 0, width, engine.frameHeight() + top + bottom),
                                     TQRenderedTableCellSpec{
                                         .gridRect = cell.gridRect(),
                                         .lineChunks = engine.buildLineChunks(),
                                         .cellNotes = provider.collectedNotes(),
                                         .backgroundColor = cell.backgroundColor(),
                                         .topLine = cell.topLine(),
                                         .bottomLine = cell.bottomLine(),
                                         .leftLine = rtl ? cell.trailingLine() : cell.leadingLine(),
                                         .rightLine = rtl ? cell.leadingLine() : cell.trailingLine(),
                                         .rtlDiagonal = rtl ? cell.ascendingDiagonal() : cell.descendingDiagonal(),
                                         .ltrDiagonal = rtl ? cell.descendingDiagonal() : cell.ascendingDiagonal(),
                                         .strikeHeight = engine.verticalAdvance(),
                                         .topPadding = top,
                                         .bottomPadding = bottom,
                                         .leftPadding = left,
                                         .rightPadding = right,
                                         .verticalAlignment = alignment ? alignment->value() : 0,
                                         .cellLineFeatureFlags = engine.lineFeatureFlagsUnion(),
                                     });
    if (!rendered->cellNotes().empty()) {
        // Drops any earlier entry too, so that a rendering made before the text had notes can't be
        // returned later.
        cell.clearCache();
        if (hasNotes) *hasNotes = true;
    } else if (request.keepRendering && !numbers) {
        keep(cell.renderingCache(), rendered, key);
    }
    return rendered;
}

Ref<TQRenderedTable> TQTableGenerateRendering(const TQTable& table, const TQTableRenderingRequest& request) {
    const double width = request.frameWidth;
    const CacheKey key = cacheKey(width, request);
    // Decided for the whole band before the lookup, since a hit on the band returns without
    // visiting its cells. One numbered cell is enough to make the band anew.
    const bool numbers = std::any_of(table.cells().begin(), table.cells().end(),
                                     [&](const auto& cell) { return cell && numbersAutotitles(*cell, request); });
    if (!numbers)
        if (ObjectRef cached = cachedRendering(table.renderingCache(), key))
            if (Ref<TQRenderedTable> rendered = renderingAs<TQRenderedTable>(cached)) return rendered;

    const bool rtl = table.grid()->isRTL();
    const std::int64_t rows = table.grid()->gridSize().height;
    // A frame width of 500 with bleeds of 2 and 3 leaves 495 for the grid.
    const double room = width - (table.leadingBleed() + table.trailingBleed());

    // The grid fitted to the room: the leading space gives up the excess first, then the columns
    // shrink. A room of 0 or less (or not a number) leaves the columns as they are rather than
    // scaling them to nothing, below nothing or to NaN.
    Ref<TQTableGrid> grid = table.grid()->copy();
    if (grid->pixelSize().width > room) {
        if (grid->leadingSpace() > 0)
            grid->setLeadingSpace(std::max(0.0, grid->leadingSpace() - (grid->pixelSize().width - room)));
        // Read again because the leading space may have changed it. For a room of 495 and a grid
        // 520 wide, a leading space of 30 drops to 5 and no scaling is needed; a leading space of
        // 10 drops to 0, and the remaining 510 is scaled by 495/510.
        const double w = grid->pixelSize().width;
        if (w > room && room > 0) grid->scaleColums(room / w);
    }

    double topBleed = 0, bottomBleed = 0;
    bool cacheable = !numbers;
    std::uint32_t flags = 0;
    std::vector<Ref<TQRenderedTableCell>> cells;
    cells.reserve(table.cells().size());
    for (std::size_t i = 0; i < table.cells().size(); ++i) {
        const TQTableCell& cell = *table.cells()[i];
        const TQGridRect g = cell.gridRect();
        // Only cells touching the band's outer rows count towards its bleeds. In a grid of 3 rows,
        // a cell starting at row 1 and spanning 2 ends at 3 and so counts for the bottom; a cell
        // spanning all rows counts for both.
        if (g.origin.y == 0) topBleed = std::max(topBleed, cell.calculateTopBleed());
        if (TQGridRectMaxY(g) == rows) bottomBleed = std::max(bottomBleed, cell.calculateBottomBleed());
        bool hasNotes = false;
        // The width comes from the fitted copy, not the model's grid, so the fitting above has to
        // be finished first.
        Ref<TQRenderedTableCell> rendered = TQTableCellGenerateRendering(
            cell, {.width = grid->rectFromGridRect(g).size.width, .cellIndex = i, .isRTL = rtl}, request, &hasNotes);
        if (hasNotes) cacheable = false;
        flags |= rendered->cellLineFeatureFlags();
        cells.push_back(std::move(rendered));
    }

    // Rows grow for the smallest cells first, so a tall cell spanning rows grows the last of them.
    std::vector<TQRenderedTableCell*> bySize;
    for (const Ref<TQRenderedTableCell>& cell : cells) bySize.push_back(cell.get());
    // Take two rows of 10, a cell needing 20 in each, and one spanning both that needs 60.
    // Smallest first gives 20 and 20, then 20 and 40. With the spanning cell first, the last row
    // would grow to 50 and the first then to 20, making 70. Stable sorting keeps cells of equal
    // height in table order.
    std::stable_sort(bySize.begin(), bySize.end(), [](const TQRenderedTableCell* a, const TQRenderedTableCell* b) {
        return a->minimalHeight() < b->minimalHeight();
    });
    for (const TQRenderedTableCell* cell : bySize)
        grid->adjustGridRectForHeight(cell->gridRect(), cell->minimalHeight());
    // A separate loop, because growing one row moves those after it; positions are final only once
    // every cell has been fitted.
    for (const Ref<TQRenderedTableCell>& cell : cells) {
        const Rect r = grid->rectFromGridRect(cell->gridRect());
        cell->setCellHeight(r.size.height, r.origin);
    }

    const Size size = grid->pixelSize();
    double height = size.height;
    if (request.firstOfTable) height += topBleed;
    if (request.lastOfTable) height += bottomBleed;
    // Right to left, the grid is pushed to the right with the trailing bleed on its left. With a
    // width of 500, a leading bleed of 2, a trailing bleed of 3 and a grid 400 wide, x is 495 -
    // 400 + 3 = 98, which leaves 2 on the right.
    const Point gridOrigin{rtl ? room - size.width + table.trailingBleed() : table.leadingBleed(),
                           request.lastOfTable ? bottomBleed : 0};
    // The cells and the grid are moved into the rendering, so the size and origin had to be worked
    // out beforehand. The width is the full frame width, even when the grid is narrower.
    Ref<TQRenderedTable> rendering = makeRef<TQRenderedTable>(TQRenderedTableSpec{
        .cells = std::move(cells),
        .grid = std::move(grid),
        .size = {width, height},
        .gridOrigin = gridOrigin,
        .leadingBleed = table.leadingBleed(),
        .trailingBleed = table.trailingBleed(),
        .firstInTable = request.firstOfTable,
        .lastInTable = request.lastOfTable,
        .tableLineFeatureFlags = flags,
        .identification = table.identification(),
    });
    // Clearing happens even when the request doesn't ask to keep renderings, so no older band
    // survives once notes or numbered autotitles appear.
    if (!cacheable)
        table.clearRenderingCache();
    else if (request.keepRendering)
        keep(table.renderingCache(), rendering, key);
    return rendering;
}

Ref<const TQGlypher> TQTableRenderingFactory::makeTableRendering(const TQTable& table,
                                                                 const TQTableRenderingRequest& request) const {
    return TQTableGenerateRendering(table, request);
}

void bindTableRenderingHooks() {
    // Static because its address is handed to the layout side, which needs it after this function
    // returns. Calling again installs the same object.
    static const TQTableRenderingFactory factory;
    TQLayoutRenderingFactory::install(&factory);
}

}  // namespace kavrit
