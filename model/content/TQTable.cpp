/*
 * Keeps tables as row groups: cells with grid rectangles, text and drawing values over a shared
 * grid. Both table constructors run the same check, so other methods can rely on at least one
 * cell, full coverage of the grid and a fixed cell order. Cells and tables each carry a rendering
 * cache, and a cell's setters drop the cell's own cache before they change anything. Cells travel
 * through XML as a rectangle, a text and a pooled set of attributes. At the end, a large table is
 * cut into row groups and joined again; the shared identification tells which groups belong
 * together.
 */
#include "model/content/TQTable.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kavrit {

namespace {

const QString kGridRectTag = QStringLiteral("grid-rect");
const QString kContentsTag = QStringLiteral("contents");
const QString kAttributesTag = QStringLiteral("attributes");
const QString kCellAttributesPoolTag = QStringLiteral("cell-attributes");
// This key and those after it name the entries that drawingValues fills and withTQXMLCoder reads
// back, so both sides depend on the same spelling.
const QString kVerticalAlignmentKey = QStringLiteral("vertical-alignment");
const QString kPaddingKey = QStringLiteral("padding");
const QString kBackgroundColorKey = QStringLiteral("background-color");
const QString kTopBorderKey = QStringLiteral("top-border");
const QString kBottomBorderKey = QStringLiteral("bottom-border");
const QString kLeadingBorderKey = QStringLiteral("leading-border");
const QString kTrailingBorderKey = QStringLiteral("trailing-border");
const QString kAscendingDiagonalKey = QStringLiteral("ascending-diagonal");
const QString kDescendingDiagonalKey = QStringLiteral("descending-diagonal");
// Cell texts are written with their paragraph attributes and read with those of a cell.
constexpr std::uint32_t kContentsWritingFlags = 2;
constexpr std::uint32_t kContentsReadingFlags = 10;

// Until a maker is bound here, encodeWithTQXMLCoder writes no attributes element for a cell.
Hook<TQTableCell::AttributesCollectionMaker> gAttributesCollectionMaker{"TQTableCell::attributesCollectionMaker"};

// The page attributes plus the key of their tracked change, joined once at the first call.
const TQAttributeKeyGroup& pageKeys() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({allPageAttributeKeys(), {kPageAttributesChange}});
    return keys;
}

void removePageAttributes(AttributedString& s) { s.removeAttributesRange(pageKeys(), MakeRange(0, s.length())); }

// Two nulls are the same value, one null is not. The pointer comparison comes first and spares the
// isEqual call for shared objects.
template <class T>
bool sameValue(const Ref<const T>& a, const Ref<const T>& b) {
    return a.get() == b.get() || (a && b && a->isEqual(*b));
}

bool bordersEqual(const Ref<const TQCellBorder>& a, const Ref<const TQCellBorder>& b) {
    return a.get() == b.get() || (a && b && a->isEqualToCellBorder(*b));
}

double bleedOf(const Ref<const TQCellBorder>& line) { return line ? line->calculateBleed() : 0.0; }

double largestBleed(const Ref<const TQCellBorder>& a, const Ref<const TQCellBorder>& b,
                    const Ref<const TQCellBorder>& c) {
    // The leading 0.0 keeps the result from going negative; a missing line counts as 0.
    return std::max({0.0, bleedOf(a), bleedOf(b), bleedOf(c)});
}

std::uint64_t secondsSince2001() {
    const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 now = QDateTime::currentSecsSinceEpoch() - reference;
    // A clock set before 2001 gives 0 instead of wrapping round to a huge unsigned number. One day
    // after the reference gives 86400.
    return now > 0 ? static_cast<std::uint64_t>(now) : 0;
}

// Holds the last number handed out. Starting from the clock puts the numbers of a later run above
// those of an earlier one, as long as fewer than one per second were drawn.
std::atomic<std::uint64_t>& identificationCounter() {
    static std::atomic<std::uint64_t> counter{secondsSince2001()};
    return counter;
}

// Every grid point covered exactly once by cells of at least one grid cell, in the order of their
// first grid points; the fault found, else an empty text.
QString rowGroupFaultOf(const std::vector<Ref<const TQTableCell>>& cells, const TQTableGrid& grid) {
    const TQGridSize size = grid.gridSize();
    if (cells.empty()) return QStringLiteral("a row group has no cell");
    // One entry for each grid point, row by row, with the index of the cell that covers it or -1.
    // In a grid 3 wide, the point x = 1, y = 2 is entry 2 * 3 + 1 = 7.
    std::vector<int> covered(static_cast<std::size_t>(size.width * size.height), -1);
    std::int64_t lastFirst = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) return QStringLiteral("a cell is missing");
        const TQGridRect r = cells[i]->gridRect();
        if (r.size.width < 1 || r.size.height < 1)
            return TQFormat(QStringLiteral("cell %1 is empty: %2"), i, describeGridRect(r));
        // Has to come before the loops below, which index covered without a further check.
        if (r.origin.x < 0 || r.origin.y < 0 || TQGridRectMaxX(r) > size.width || TQGridRectMaxY(r) > size.height)
            return TQFormat(QStringLiteral("cell %1 %2 lies outside the grid %3"), i, describeGridRect(r),
                            describeGridSize(size));
        const std::int64_t first = r.origin.y * size.width + r.origin.x;
        // The first points have to rise strictly, so two cells that start at the same point are
        // also caught here. Searching, comparing and cutting rely on this order.
        if (first <= lastFirst) return TQFormat(QStringLiteral("cell %1 stands out of order"), i);
        lastFirst = first;
        for (std::int64_t y = r.origin.y; y < TQGridRectMaxY(r); ++y)
            for (std::int64_t x = r.origin.x; x < TQGridRectMaxX(r); ++x) {
                int& at = covered[static_cast<std::size_t>(y * size.width + x)];
                // The entry still names the earlier cell, so the message can give both.
                if (at >= 0) return TQFormat(QStringLiteral("cells %1 and %2 overlap"), at, i);
                at = static_cast<int>(i);
            }
    }
    if (std::find(covered.begin(), covered.end(), -1) != covered.end())
        return QStringLiteral("a grid point has no cell");
    return {};
}

// Turns the fault text into an exception; rowGroupFault gives callers the same text without
// raising.
void checkRowGroup(const std::vector<Ref<const TQTableCell>>& cells, const TQTableGrid& grid) {
    const QString fault = rowGroupFaultOf(cells, grid);
    if (!fault.isEmpty())
        TQRaise(kInvalidArgumentException, QStringLiteral("-[TQTable initWithCells:grid:...]: ") + fault);
}

// The first (last, backward) match of needle in haystack within [from, to); -1 when none.
qsizetype find(const QString& haystack, const QString& needle, qsizetype from, qsizetype to, bool backward,
               Qt::CaseSensitivity cs) {
    // An empty needle is never found, and a range too short for the needle, even one with its end
    // before its start, ends here before a view is made.
    if (needle.isEmpty() || to - from < needle.size()) return -1;
    const QStringView window = QStringView(haystack).mid(from, to - from);
    const qsizetype at = backward ? window.lastIndexOf(needle, -1, cs) : window.indexOf(needle, 0, cs);
    // The match is counted from the start of the window, so the start is added back: found at 2 in
    // a window from 3 gives 5.
    return at < 0 ? -1 : from + at;
}

}  // namespace

// ---- Rendering caches

std::mutex& TQRenderingCache::lock() const {
    // Caches share 64 mutexes instead of owning one each. Two caches can therefore map to the same
    // mutex, and code that holds one of these locks must not ask for another, or it can wait for
    // itself.
    static std::array<std::mutex, 64> locks;
    // Dividing by the alignment drops address bits that hardly differ between objects. With an
    // alignment of 16, address 0x1230 gives 291, and 291 % 64 picks lock 35.
    return locks[(reinterpret_cast<std::uintptr_t>(this) / alignof(std::max_align_t)) % locks.size()];
}

// Answers a copy that holds its own reference, so the rendering stays alive for the caller even if
// another thread replaces the entry meanwhile.
TQRenderingCacheEntry TQRenderingCache::entry() const {
    std::lock_guard guard(lock());
    return entry_ ? *entry_ : TQRenderingCacheEntry{};
}

void TQRenderingCache::set(TQRenderingCacheEntry entry) const {
    std::unique_ptr<TQRenderingCacheEntry> stored;
    // An entry with nothing in it is kept as a null pointer, so an unrendered cell needs no extra
    // memory; entry() turns the null back into a default entry. An empty page number string that
    // is not null still counts as content.
    if (entry.rendering || entry.width != -1 || entry.variableProviderChangeCount != entry.kNoChangeCount ||
        !entry.pageNumberString.isNull() || !entry.totalPageNumberString.isNull())
        stored = std::make_unique<TQRenderingCacheEntry>(std::move(entry));
    {
        std::lock_guard guard(lock());
        // Just the pointers change hands under the lock. A destructor run here could reach another
        // cache with the same mutex and block.
        std::swap(entry_, stored);
    }
    // stored now holds the old rendering, released outside the lock.
}

void TQRenderingCache::clear() const { set(TQRenderingCacheEntry{}); }

// ---- Grid rectangles

void TQGridRectXMLEncode(TQXMLEncoder& coder, TQGridRect rect) {
    // The attributes go to the element that is open, so the caller starts and ends the child
    // around this call.
    coder.addAttributeIntValue(QStringLiteral("x"), rect.origin.x);
    coder.addAttributeIntValue(QStringLiteral("y"), rect.origin.y);
    coder.addAttributeIntValue(QStringLiteral("w"), rect.size.width);
    coder.addAttributeIntValue(QStringLiteral("h"), rect.size.height);
}

// Takes numbers as well as texts. Missing or unreadable values become 0, and a rectangle with
// width or height 0 is later refused when a table is made from the cell.
TQGridRect TQGridRectFromDictionary(const Dictionary* attributes) {
    if (!attributes) return TQGridRectMake(0, 0, 0, 0);
    const auto value = [&](const char* name) -> std::int64_t {
        const QString key = QString::fromLatin1(name);
        if (const auto* number = attributes->valueForKey<Number>(key)) return number->intValue();
        return attributes->stringForKey(key).trimmed().toLongLong();
    };
    return TQGridRectMake(value("x"), value("y"), value("w"), value("h"));
}

Ref<TQXMLObjectBuilding> TQGridRectDictionaryBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = TQXMLTagAttributesRetainer::builder();
    return builder;
}

// ---- Cells

bool TQTableCell::DrawingValues::isSameAs(const DrawingValues& other) const {
    // All nine fields have to take part: shared() hands out the earlier object on a match, so a
    // field left out here would give a cell the look of its predecessor.
    return verticalAlignment == other.verticalAlignment && cellPadding == other.cellPadding &&
           backgroundColor == other.backgroundColor && topLine == other.topLine && bottomLine == other.bottomLine &&
           leadingLine == other.leadingLine && trailingLine == other.trailingLine &&
           ascendingDiagonal == other.ascendingDiagonal && descendingDiagonal == other.descendingDiagonal;
}

Ref<const TQTableCell::DrawingValues> TQTableCell::shared(Ref<DrawingValues> values) {
    // Remembers just the last values of this thread, so no lock is needed. Cells made in a row
    // with looks A, A, B, A use three objects: the first two share one, and the last A gets a new
    // one.
    thread_local Ref<const DrawingValues> last;
    if (last && last->isSameAs(*values)) return last;
    last = std::move(values);
    return last;
}

// Works on a copy because drawing_ may be shared with other cells through shared(); changing it in
// place would restyle them too.
template <class Change>
void TQTableCell::changeDrawing(Change&& change) {
    auto values = makeRef<DrawingValues>(*drawing_);
    change(*values);
    drawing_ = std::move(values);
}

TQTableCell::TQTableCell(TQGridRect gridRect, const AttributedString& contents,
                         const TQCellVerticalAlignment* verticalAlignment, double cellPadding,
                         Ref<const TQBackgroundColor> backgroundColor, Ref<const TQCellBorder> topLine,
                         Ref<const TQCellBorder> bottomLine, Ref<const TQCellBorder> leadingLine,
                         Ref<const TQCellBorder> trailingLine, Ref<const TQCellBorder> ascendingDiagonal,
                         Ref<const TQCellBorder> descendingDiagonal, bool cleanupContents)
    : gridRect_(gridRect), contents_(makeRef<AttributedString>(contents)) {
    auto values = makeRef<DrawingValues>();
    values->verticalAlignment = verticalAlignment;
    values->cellPadding = cellPadding;
    values->backgroundColor = std::move(backgroundColor);
    values->topLine = std::move(topLine);
    values->bottomLine = std::move(bottomLine);
    values->leadingLine = std::move(leadingLine);
    values->trailingLine = std::move(trailingLine);
    values->ascendingDiagonal = std::move(ascendingDiagonal);
    values->descendingDiagonal = std::move(descendingDiagonal);
    drawing_ = shared(std::move(values));
    // Page attributes are stripped from the cell's own copy of the text. copy() and withTQXMLCoder
    // pass false and take the text as it is.
    if (cleanupContents) removePageAttributes(*contents_);
}

// Copies before stripping, so the caller's text keeps its page attributes, and then hands the copy
// over to avoid copying it twice.
Ref<TQTableCell> TQTableCell::cellWithGridRect(TQGridRect gridRect, const AttributedString& contents) {
    auto copy = makeRef<AttributedString>(contents);
    removePageAttributes(*copy);
    return makeRef<TQTableCell>(gridRect, std::move(copy));
}

// Takes the given text over without copying, so later changes to it through another reference
// would bypass the cache. The four sides share one border object, and so do the two diagonals; the
// setters put a new object in place of one and leave the others alone.
TQTableCell::TQTableCell(TQGridRect gridRect, Ref<AttributedString> contentsNoCopy)
    : gridRect_(gridRect), contents_(std::move(contentsNoCopy)) {
    auto values = makeRef<DrawingValues>();
    values->verticalAlignment = TQCellVerticalAlignment::top();
    values->cellPadding = 2.0;
    values->backgroundColor = TQBackgroundColor::clearColor();
    values->topLine = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 1.0, TQColorValue::blackColor());
    values->bottomLine = values->leadingLine = values->trailingLine = values->topLine;
    values->ascendingDiagonal = TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 1.0, TQColorValue::blackColor());
    values->descendingDiagonal = values->ascendingDiagonal;
    drawing_ = shared(std::move(values));
}

Ref<TQTableCell> TQTableCell::copy() const {
    auto cell = makeRef<TQTableCell>(gridRect_, *contents_, verticalAlignment(), cellPadding(), backgroundColor(),
                                     topLine(), bottomLine(), leadingLine(), trailingLine(), ascendingDiagonal(),
                                     descendingDiagonal(), false);
    // The copy looks the same, so it starts with the same rendering. entry() has released its lock
    // before set() takes one, which matters because both caches may use the same mutex.
    cell->cache_.set(cache_.entry());
    return cell;
}

// An unchanged rectangle keeps the rendering. Cutting and joining benefit from this, as cells that
// stay in their place need not be drawn again.
void TQTableCell::setGridRect(TQGridRect gridRect) {
    if (TQGridRectsEqual(gridRect, gridRect_)) return;
    clearCache();
    gridRect_ = gridRect;
}

void TQTableCell::setVerticalAlignment(const TQCellVerticalAlignment* verticalAlignment) {
    if (verticalAlignment == drawing_->verticalAlignment) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.verticalAlignment = verticalAlignment; });
}

void TQTableCell::setCellPadding(double cellPadding) {
    if (cellPadding == drawing_->cellPadding) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.cellPadding = cellPadding; });
}

// An equal colour in a different object changes nothing: the cell keeps its old object and its
// rendering. The setters for the lines follow the same pattern.
void TQTableCell::setBackgroundColor(Ref<const TQBackgroundColor> backgroundColor) {
    if (sameValue(backgroundColor, drawing_->backgroundColor)) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.backgroundColor = std::move(backgroundColor); });
}

void TQTableCell::setTopLine(Ref<const TQCellBorder> line) {
    if (sameValue(line, drawing_->topLine)) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.topLine = std::move(line); });
}

void TQTableCell::setBottomLine(Ref<const TQCellBorder> line) {
    if (sameValue(line, drawing_->bottomLine)) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.bottomLine = std::move(line); });
}

void TQTableCell::setLeadingLine(Ref<const TQCellBorder> line) {
    if (sameValue(line, drawing_->leadingLine)) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.leadingLine = std::move(line); });
}

void TQTableCell::setTrailingLine(Ref<const TQCellBorder> line) {
    if (sameValue(line, drawing_->trailingLine)) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.trailingLine = std::move(line); });
}

void TQTableCell::setAscendingDiagonal(Ref<const TQCellBorder> line) {
    if (sameValue(line, drawing_->ascendingDiagonal)) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.ascendingDiagonal = std::move(line); });
}

void TQTableCell::setDescendingDiagonal(Ref<const TQCellBorder> line) {
    if (sameValue(line, drawing_->descendingDiagonal)) return;
    clearCache();
    changeDrawing([&](DrawingValues& v) { v.descendingDiagonal = std::move(line); });
}

// Puts a new text object in place, so a text obtained earlier from willChangeContents no longer
// belongs to the cell.
void TQTableCell::setContents(const AttributedString& contents) {
    clearCache();
    contents_ = makeRef<AttributedString>(contents);
    removePageAttributes(*contents_);
}

// Hands out the cell's own text for editing and drops the rendering first. Call it again before a
// later edit, since a rendering stored in between would not notice the change. Page attributes
// added this way are not stripped.
Ref<AttributedString> TQTableCell::willChangeContents() const {
    clearCache();
    return contents_;
}

void TQTableCell::setRenderingCache(ObjectRef rendering, double originalWidth,
                                    std::uint64_t variableProviderChangeCount, QString pageNumberString,
                                    QString totalPageNumberString) const {
    cache_.set({std::move(rendering), originalWidth, variableProviderChangeCount, std::move(pageNumberString),
                std::move(totalPageNumberString)});
}

double TQTableCell::calculateTopBleed() const { return largestBleed(topLine(), leadingLine(), trailingLine()); }
double TQTableCell::calculateBottomBleed() const { return largestBleed(bottomLine(), leadingLine(), trailingLine()); }
double TQTableCell::calculateLeadBleed() const { return largestBleed(leadingLine(), topLine(), bottomLine()); }
double TQTableCell::calculateTrailBleed() const { return largestBleed(trailingLine(), topLine(), bottomLine()); }

void TQTableCell::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    addRelatedStylesToStyleSetDoPagesAndSections(*contents_, &styleSet, false);
}

// Leaves the rendering cache out. The text comes last, so the cheaper comparisons can settle the
// answer before it is walked through.
bool TQTableCell::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* cell = objectCast<const TQTableCell>(&other);
    return cell && cell->verticalAlignment() == verticalAlignment() && cell->cellPadding() == cellPadding() &&
           TQGridRectsEqual(cell->gridRect_, gridRect_) && bordersEqual(topLine(), cell->topLine()) &&
           bordersEqual(bottomLine(), cell->bottomLine()) && bordersEqual(leadingLine(), cell->leadingLine()) &&
           bordersEqual(trailingLine(), cell->trailingLine()) &&
           bordersEqual(ascendingDiagonal(), cell->ascendingDiagonal()) &&
           bordersEqual(descendingDiagonal(), cell->descendingDiagonal()) &&
           sameValue(backgroundColor(), cell->backgroundColor()) &&
           TQAttributedStringIsDeeplyEqual(*contents_, *cell->contents_, ignoreStyleIDs);
}

std::size_t TQTableCell::deepHash() const {
    return TQHashCombine(TQHashCombine(static_cast<std::size_t>(gridRect_.origin.x), gridRect_.origin.y),
                         contents_->hash());
}

QString TQTableCell::description() const {
    return TQFormat(QStringLiteral("%1: grid:%2, %3"),
                    QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(this), 16),
                    describeGridRect(gridRect_), contents_->description());
}

Ref<const Dictionary> TQTableCell::drawingValues() const {
    auto values = Dictionary::make();
    if (verticalAlignment()) values->setObjectForKey(ObjectRef(verticalAlignment()), kVerticalAlignmentKey);
    // The padding is rounded to single precision, so 0.1 goes into the dictionary as about
    // 0.10000000149.
    values->setObjectForKey(Number::withDouble(static_cast<float>(cellPadding())), kPaddingKey);
    values->setObjectForKey(backgroundColor(), kBackgroundColorKey);
    values->setObjectForKey(topLine(), kTopBorderKey);
    values->setObjectForKey(bottomLine(), kBottomBorderKey);
    values->setObjectForKey(leadingLine(), kLeadingBorderKey);
    values->setObjectForKey(trailingLine(), kTrailingBorderKey);
    values->setObjectForKey(ascendingDiagonal(), kAscendingDiagonalKey);
    values->setObjectForKey(descendingDiagonal(), kDescendingDiagonalKey);
    return values;
}

void TQTableCell::setAttributesCollectionMaker(AttributesCollectionMaker maker) {
    gAttributesCollectionMaker.bind(std::move(maker));
}

Hook<TQTableCell::AttributesCollectionMaker>& TQTableCell::attributesCollectionMakerHook() {
    return gAttributesCollectionMaker;
}

// Writes the children that withTQXMLCoder looks up by tag. Without a text coder the contents
// element stays empty, and without a bound maker, or when it answers null, no attributes element
// is written.
void TQTableCell::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.startChildWithTag(kGridRectTag);
    TQGridRectXMLEncode(coder, gridRect_);
    coder.endChild();
    coder.startChildWithTag(kContentsTag);
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(*contents_, coder, kContentsWritingFlags);
    coder.endChild();
    if (const AttributesCollectionMaker& maker = gAttributesCollectionMaker.get())
        if (ObjectRef collection = maker(*drawingValues()))
            coder.encodePooledObjectReferenceForTypeWithTag(collection, kCellAttributesPoolTag, kAttributesTag);
}

Ref<const TQTableCell> TQTableCell::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    const auto rectAttributes = refCast<const Dictionary>(coder.decodeObjectForKey(kGridRectTag));
    const auto contents = refCast<const AttributedString>(coder.decodeObjectForKey(kContentsTag));
    const auto values = refCast<const Dictionary>(coder.decodeObjectForKey(kAttributesTag));
    // Without an attributes element each lookup gives null. The cell then has no alignment, colour
    // or lines and a padding of 0, not the defaults that cellWithGridRect sets.
    const auto value = [&](const QString& key) -> ObjectRef { return values ? values->objectForKey(key) : nullptr; };
    const auto border = [&](const QString& key) { return refCast<const TQCellBorder>(value(key)); };
    const auto* padding = values ? values->valueForKey<Number>(kPaddingKey) : nullptr;
    return makeRef<TQTableCell>(
        TQGridRectFromDictionary(rectAttributes.get()), contents ? *contents : AttributedString(),
        objectCast<const TQCellVerticalAlignment>(value(kVerticalAlignmentKey).get()),
        padding ? padding->doubleValue() : 0.0, refCast<const TQBackgroundColor>(value(kBackgroundColorKey)),
        border(kTopBorderKey), border(kBottomBorderKey), border(kLeadingBorderKey), border(kTrailingBorderKey),
        border(kAscendingDiagonalKey), border(kDescendingDiagonalKey), false);
}

// Made anew on each call, so a text coder that is set later is taken into account. Without one the
// contents have no builder here.
Ref<TQXMLObjectBuilding> TQTableCell::xmlBuilder() {
    TQXMLBuilderMap builders{{kGridRectTag, TQGridRectDictionaryBuilder()},
                             {kAttributesTag, TQXMLPooledObjectReferenceBuilder::builder()}};
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        builders.insert(kContentsTag, textCoder->decoderWithFlags(kContentsReadingFlags));
    return TQXMLObjectBuilder::forClass<TQTableCell>(std::move(builders));
}

// ---- Row groups

TQTable::TQTable(std::vector<Ref<const TQTableCell>> cells, const TQTableGrid& grid, double leadingBleed,
                 double trailingBleed, std::uint64_t identification)
    : cells_(std::move(cells)), grid_(grid.copy()), leadingBleed_(leadingBleed), trailingBleed_(trailingBleed),
      identification_(identification) {
    // Checks the members because the parameter cells has been moved from by now.
    checkRowGroup(cells_, *grid_);
}

// Shares the grid instead of copying it, so nobody may change it afterwards: the check below runs
// just once. The grid must not be null.
TQTable::TQTable(std::vector<Ref<const TQTableCell>> cells, Ref<const TQTableGrid> sharedGrid, double leadingBleed,
                 double trailingBleed, std::uint64_t identification)
    : cells_(std::move(cells)), grid_(std::move(sharedGrid)), leadingBleed_(leadingBleed),
      trailingBleed_(trailingBleed), identification_(identification) {
    checkRowGroup(cells_, *grid_);
}

QString TQTable::rowGroupFault(const std::vector<Ref<const TQTableCell>>& cells, const TQTableGrid& grid) {
    return rowGroupFaultOf(cells, grid);
}

// fetch_add answers the value before the addition, hence the + 1: with the counter at 100, the
// result and the new counter are both 101.
std::uint64_t TQTable::getUniqueIdentification() { return identificationCounter().fetch_add(1) + 1; }

// Keeps a stored number but lifts the counter to it, so numbers drawn later do not repeat it. With
// the counter at 100, reading 250 makes the next new number 251, while reading 40 leaves the
// counter alone.
std::uint64_t TQTable::identificationForReading(std::uint64_t stored, bool wantsUniqueObjects) {
    if (wantsUniqueObjects) return getUniqueIdentification();
    std::atomic<std::uint64_t>& counter = identificationCounter();
    std::uint64_t current = counter.load();
    // A failed exchange loads the present counter into current, so the empty loop tests again with
    // a fresh value and stops once the counter has reached stored.
    while (current < stored && !counter.compare_exchange_weak(current, stored)) {}
    return stored;
}

// The first hit is the only one because the cells do not overlap. Null means a point outside the
// grid.
Ref<const TQTableCell> TQTable::getCellAtGridPoint(TQGridPoint point) const {
    for (const Ref<const TQTableCell>& cell : cells_)
        if (TQGridPointInRect(point, cell->gridRect())) return cell;
    return nullptr;
}

Ref<const TQTableCell> TQTable::cellAtTextLocation(TQTextLocation location) const {
    const std::uint64_t index = TQTextLocationGetCellIndex(location);
    if (index >= cells_.size())
        TQRaise(kRangeException,
                TQFormat(QStringLiteral("-[TQTable cellAtTextLocation:]: cell index %1 beyond %2 cells"), index,
                         cells_.size()));
    return cells_[index];
}

// The subtraction cannot wrap, as a table without cells is refused by the constructors. The offset
// is the place after the last character.
TQTableCellLocation TQTable::lastTableTextLocation() const {
    const std::uint64_t last = cells_.size() - 1;
    return {last, cells_[last]->contents()->length()};
}

// Searches the start cell from the offset and then the following or preceding cells, without going
// round and without matches across cells. With the texts "abcab" and "ab", searching "ab" forward
// from cell 0, offset 1 finds offset 3; backward from offset 4 it finds offset 0, since a match
// has to end by the offset.
TQTableCellLocation TQTable::searchString(const QString& string, TQTableCellLocation location, bool searchBack,
                                          bool caseSensitive) const {
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto count = static_cast<std::uint64_t>(cells_.size());
    if (location.cellIndex >= count) return {kNotFound, 0};
    const auto at = [&](std::uint64_t cell, qsizetype from, qsizetype to) {
        return find(cells_[cell]->contents()->string(), string, from, to, searchBack, cs);
    };
    const QString& first = cells_[location.cellIndex]->contents()->string();
    // An offset beyond the text is cut to its length: forward, the search then goes on in the next
    // cell, and backward it takes in the whole start cell.
    const auto offset = static_cast<qsizetype>(std::min<std::uint64_t>(location.offsetInsideCell, first.size()));
    if (!searchBack) {
        for (std::uint64_t cell = location.cellIndex; cell < count; ++cell) {
            const QString& text = cells_[cell]->contents()->string();
            const qsizetype found = at(cell, cell == location.cellIndex ? offset : 0, text.size());
            if (found >= 0) return {cell, static_cast<std::uint64_t>(found)};
        }
    } else {
        // The index is unsigned, so it starts one too high and is lowered inside the condition.
        // From cell 2 the loop visits 2, 1 and 0 and ends without wrapping.
        for (std::uint64_t cell = location.cellIndex + 1; cell-- > 0;) {
            const QString& text = cells_[cell]->contents()->string();
            const qsizetype found = at(cell, 0, cell == location.cellIndex ? offset : text.size());
            if (found >= 0) return {cell, static_cast<std::uint64_t>(found)};
        }
    }
    return {kNotFound, 0};
}

Ref<AttributedString> TQTable::modelString(const Dictionary& surroundingAttributes) const {
    Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Untracked);
    // A single placeholder character stands for the whole row group, however many cells it has.
    return TQInlineRun(TQTableCharacter, 1, *attributes, kInlineTableKey, *this);
}

void TQTable::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    for (const Ref<const TQTableCell>& cell : cells_) cell->addRelatedStylesToStyleSet(styleSet);
}

bool TQTable::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* table = objectCast<const TQTable>(&other);
    if (!table || table->identification_ != identification_ || table->leadingBleed_ != leadingBleed_ ||
        table->trailingBleed_ != trailingBleed_ || !grid_->isEqualToTableGrid(*table->grid_) ||
        table->cells_.size() != cells_.size())
        return false;
    // Comparing by index is enough because the order of the cells follows from their grid points.
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (!cells_[i]->isDeeplyEqual(*table->cells_[i], ignoreStyleIDs)) return false;
    return true;
}

std::size_t TQTable::deepHash() const {
    return TQHashCombine(std::hash<std::uint64_t>()(identification_), cells_.size());
}

QString TQTable::description() const {
    QStringList cells;
    for (const Ref<const TQTableCell>& cell : cells_) cells << cell->description();
    return TQFormat(QStringLiteral("%1: cells:(%2) grid:%3"), Object::description(), cells.join(QStringLiteral(", ")),
                    grid_->description());
}

// Copies the cells with their texts and keeps the identification, so the copy still belongs to the
// same table. The cells bring their renderings along; the table's own is not carried over.
Ref<TQTable> TQTable::copy() const {
    std::vector<Ref<const TQTableCell>> cells;
    cells.reserve(cells_.size());
    for (const Ref<const TQTableCell>& cell : cells_) cells.push_back(cell->copy());
    return makeRef<TQTable>(std::move(cells), *grid_, leadingBleed_, trailingBleed_, identification_);
}

void TQTableCell::removeSpellingMarkRenderingFromCache() const {
    // The local reference keeps the rendering alive during the call. The rendering stays in the
    // cache and loses just its spelling marks; one of another kind, or none, is left alone.
    const ObjectRef rendering = cache_.entry().rendering;
    if (const auto* cell = dynamic_cast<const TQCachedCellRendering*>(rendering.get()))
        cell->clearSpellingMarksRendering();
}

void TQTable::clearCache(bool alsoCells) const {
    clearRenderingCache();
    if (alsoCells)
        for (const Ref<const TQTableCell>& cell : cells_) cell->clearCache();
}

// A cell does not know its table, so a change in one cell needs both caches cleared. An index
// beyond the cells still clears the table's.
void TQTable::flushCacheForCellAtIndex(std::uint64_t index) const {
    clearRenderingCache();
    if (index < cells_.size()) cells_[index]->clearCache();
}

// ---- Cell specs

Ref<const TQCellSpec> TQCellSpec::cellSpecByAdditingTableOffset(std::uint64_t n) const {
    return cellSpecWithTableOffset(tableOffset_ + n, gridRect_);
}

// n must not exceed the table offset, because the unsigned difference would wrap round.
Ref<const TQCellSpec> TQCellSpec::cellSpecBySubtractingTableOffset(std::uint64_t n) const {
    return cellSpecWithTableOffset(tableOffset_ - n, gridRect_);
}

Ref<const TQCellSpec> TQCellSpec::cellSpecWithOffset(std::uint64_t n) const {
    return cellSpecWithTableOffset(n, gridRect_);
}

bool TQCellSpec::isEqualToCellSpec(const TQCellSpec* other) const {
    return other && other->tableOffset_ == tableOffset_ && TQGridRectsEqual(other->gridRect_, gridRect_);
}

bool TQCellSpec::isEqual(const Object& other) const {
    const auto* spec = dynamic_cast<const TQCellSpec*>(&other);
    // The class has to match exactly, so a spec and an instance of a subclass are unequal
    // whichever side asks.
    return spec && isMemberOfClassOf(other) && isEqualToCellSpec(spec);
}

std::size_t TQCellSpec::hash() const {
    // Uses two of the values that isEqualToCellSpec compares; specs that differ just in row or
    // size share a hash.
    return TQHashCombine(std::hash<std::uint64_t>()(tableOffset_), static_cast<std::size_t>(gridRect_.origin.x));
}

QString TQCellSpec::description() const {
    return TQFormat(QStringLiteral("%1: tableOffset:%2 gridRect:%3"), Object::description(), tableOffset_,
                    describeGridRect(gridRect_));
}

// ---- Cutting and joining

std::vector<Ref<const TQTable>> TQTableRowGroupsByDecomposing(const TQTableRowGroupParts& table) {
    // Has to come before the next line, which dereferences the grid.
    if (!table.grid) TQRaise(kInvalidArgumentException, QStringLiteral("TQTableRowGroupsByDecomposing: no grid"));
    checkRowGroup(table.cells, *table.grid);
    std::vector<const TQTableCell*> ordered;
    for (const Ref<const TQTableCell>& cell : table.cells) ordered.push_back(cell.get());
    const std::int64_t rows = table.grid->gridSize().height;
    std::vector<Ref<const TQTable>> groups;
    for (std::int64_t r = 0; r < rows;) {
        // The row group ends at the first boundary no cell of its rows crosses.
        std::int64_t e = r + 1;
        // Repeats until a pass adds no row. With one cell in rows 0 to 1, another in rows 1 to 2
        // and a plain row 3, e goes from 1 to 2 to 3, the next pass changes nothing, and the
        // groups are rows 0 to 2 and row 3.
        for (bool grown = true; grown;) {
            grown = false;
            for (const TQTableCell* cell : ordered) {
                const TQGridRect rect = cell->gridRect();
                if (rect.origin.y >= r && rect.origin.y < e && TQGridRectMaxY(rect) > e) {
                    e = TQGridRectMaxY(rect);
                    grown = true;
                }
            }
        }
        std::vector<Ref<const TQTableCell>> cells;
        for (const TQTableCell* cell : ordered) {
            const TQGridRect rect = cell->gridRect();
            // No cell crosses e, so the first row alone decides which group a cell belongs to.
            if (rect.origin.y < r || rect.origin.y >= e) continue;
            Ref<TQTableCell> moved = cell->copy();
            // Rows are counted from the start of the group: a cell in row 3 of a group that starts
            // at row 3 moves to row 0. The copy is moved, so the given table stays unchanged.
            moved->setGridRect(TQGridRectMake(rect.origin.x, rect.origin.y - r, rect.size.width, rect.size.height));
            cells.push_back(std::move(moved));
        }
        const Ref<TQTableGrid> grid = table.grid->subgridWithRowRange(
            MakeRange(static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(e - r)));
        // Every group keeps the bleeds and the identification of the whole;
        // TQTableByJoiningRowGroups refuses groups whose identifications differ.
        groups.push_back(
            makeRef<TQTable>(std::move(cells), *grid, table.leadingBleed, table.trailingBleed, table.identification));
        // e is at least r + 1, so the loop moves on each time and ends at the last row.
        r = e;
    }
    return groups;
}

std::optional<TQTextLocation> TQTableCellLocationForCellSpec(const AttributedString& string, const TQCellSpec& cell) {
    const std::uint64_t offset = cell.tableOffset();
    // Tested before the attributes are read at that offset.
    if (offset >= string.length()) return std::nullopt;
    const auto* table = string.attributesAtIndex(offset)->valueForKey<TQTable>(kInlineTableKey);
    if (!table) return std::nullopt;
    const auto& cells = table->cells();
    // Looks for the cell that covers the first point of the spec's rectangle, not for an equal
    // rectangle. A spec made for the point x = 1, y = 0 still finds its place after that cell
    // became part of a wider one starting at x = 0.
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (TQGridPointInRect(cell.gridRect().origin, cells[i]->gridRect()))
            return TQTextLocationMakeTableCell(offset, i, 0);
    return std::nullopt;
}

// An offset past the end or a place without a table counts as not right to left.
bool TQTableIsRTLAtOffset(const AttributedString& string, std::uint64_t tableStart) {
    if (tableStart >= string.length()) return false;
    const auto* table = string.attributesAtIndex(tableStart)->valueForKey<TQTable>(kInlineTableKey);
    return table && table->grid()->isRTL();
}

TQTableRowGroupParts TQTableByJoiningRowGroups(const std::vector<Ref<const TQTable>>& rowGroups) {
    if (rowGroups.empty())
        TQRaise(kInvalidArgumentException, QStringLiteral("TQTableByJoiningRowGroups: no row group"));
    const TQTable& first = *rowGroups.front();
    auto grid = makeRef<TQTableGrid>();
    // Fills a new grid from the first group's, because addGrid below would otherwise lengthen the
    // grid of that group.
    grid->setGrid(*first.grid());
    TQTableRowGroupParts table;
    table.leadingBleed = first.leadingBleed();
    table.trailingBleed = first.trailingBleed();
    table.identification = first.identification();
    for (std::size_t i = 0; i < rowGroups.size(); ++i) {
        const TQTable& group = *rowGroups[i];
        // The columns have to agree as well, since the joined table has one set of columns for all
        // its rows.
        if (group.identification() != first.identification() || group.grid()->columns() != first.grid()->columns())
            TQRaise(kInvalidArgumentException,
                    TQFormat(QStringLiteral("TQTableByJoiningRowGroups: row group %1 belongs to another table"), i));
        // Taken before the group's grid is added, when the height still counts just the rows
        // above. With groups of 2 and 3 rows, the second starts at 2 and its cell in row 1 goes to
        // row 3.
        const std::int64_t top = i == 0 ? 0 : grid->gridSize().height;
        if (i > 0) grid->addGrid(*group.grid());
        for (const Ref<const TQTableCell>& cell : group.cells()) {
            Ref<TQTableCell> moved = cell->copy();
            const TQGridRect rect = cell->gridRect();
            moved->setGridRect(TQGridRectMake(rect.origin.x, rect.origin.y + top, rect.size.width, rect.size.height));
            // Appending group after group keeps the cells in the order of their first grid points,
            // which the check in TQTableRowGroupsByDecomposing asks for.
            table.cells.push_back(std::move(moved));
        }
    }
    table.grid = grid;
    return table;
}

}  // namespace kavrit
