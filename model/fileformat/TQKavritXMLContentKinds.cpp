/*
 * Keeps the process-wide table that tells the model-text format which builder, type test and
 * adapter belong to each kind of content. The table is filled with the content model's own kinds
 * on first use and is not changed after it is put in place: a registration copies it, edits the
 * copy and swaps the pointer under the registry's lock. Look-ups take a snapshot of that pointer
 * and then work without the lock. A Scope remembers the pointer at its start and puts it back at
 * its end, which undoes what was registered in between.
 */
#include "model/fileformat/TQKavritXMLContentKinds.h"

#include "model/fileformat/TQKavritXMLArchiver.h"

#include "model/strings/TQModelTrackChangesStringAdditions.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/xml/TQXMLBuffer.h"

#include "platform/foundation/Hook.h"

#include <QHash>

#include <iterator>
#include <mutex>

namespace kavrit {

namespace {

// Fixed by the format: registrations replace how an element is read and tested, not its row here.
// Since two rows share a character and a key, those alone cannot tell an image from a text box;
// the isKindOf test of the inline kind does.
const TQKavritXMLInlineElement kInlineElements[] = {
    {TQNoteCharacter, &kInlineNoteKey, "note", false, "note"},
    {TQAutotitleCharacter, &kInlineAutotitleKey, "autotitle", true, "autotitle"},
    {TQCitationCharacter, &kInlineExternalCitationKey, "citation", true, "citation"},
    {TQHyperlinkCharacter, &kHyperlinkKey, "hyperlink", true, "hyperink"},
    {TQLiveLocatorCharacter, &xml_live_locator, "live-locator", true, "live locator"},
    {TQDateCharacter, &kInlineDateKey, "date", false, "date"},
    {TQBookmarkCharacter, &kInlineBookmarkKey, "bookmark", false, "bookmark"},
    {TQReferenceCharacter, &kInlineReferenceKey, "reference", true, "reference"},
    {TQIndexMarkCharacter, &kInlineIndexMarkKey, "index-mark", false, "index mark"},
    {TQStoryPointCharacter, &kInlineStoryPointKey, "story-point", true, "story point"},
    {TQGraphicObjectCharacter, &kInlineElementObjectKey, "image", false, "inline graphic"},
    {TQGraphicObjectCharacter, &kInlineElementObjectKey, "text-box", false, "inline graphic"},
};

template <class T>
TQKavritXMLInlineKind builtInKind() {
    // The null last member means the object read is placed in its run unchanged.
    return {T::xmlBuilder(), [](const Object& o) { return o.isKindOf<T>(); }, nullptr};
}

// Tables of the content model: each TQTable is one row group.
class ModelTableKind final : public TQKavritXMLTableKind {
public:
    // Takes a table object apart into plain values, which tableWithRowGroup puts together again; a
    // field added to one must be added to the other or it is lost on a round trip.
    std::optional<RowGroup> rowGroupOfTable(const Object& object) const override {
        const auto* table = objectCast<const TQTable>(&object);
        if (!table) return std::nullopt;
        RowGroup rows;
        // The row group holds the identification signed, while tableWithRowGroup hands it to
        // TQTable unsigned. The casts keep all 64 bits, so a value above the signed range travels
        // as a negative number and comes back the same.
        rows.identification = std::int64_t(table->identification());
        rows.isRTL = table->grid()->isRTL();
        rows.leadingSpace = table->grid()->leadingSpace();
        rows.leadingBleed = table->leadingBleed();
        rows.trailingBleed = table->trailingBleed();
        rows.columnWidths = table->grid()->columns();
        rows.rowHeights = table->grid()->rows();
        for (const auto& cell : table->cells()) rows.cells.push_back(cell);
        return rows;
    }
    Ref<TQXMLObjectBuilding> cellXMLBuilder() const override { return TQTableCell::xmlBuilder(); }
    ObjectRef tableWithRowGroup(const RowGroup& rows) const override {
        std::vector<Ref<const TQTableCell>> cells;
        // An object that is not a TQTableCell is left out of the table.
        for (const ObjectRef& cell : rows.cells)
            if (const auto c = refCast<const TQTableCell>(cell)) cells.push_back(c);
        // Row groups of equal grids, as most rows of a table are, share one.
        Ref<const TQTableGrid> grid =
            makeRef<TQTableGrid>(rows.columnWidths, rows.rowHeights, rows.leadingSpace, rows.isRTL);
        // Compares with the row group just before, not with earlier ones. For grids A, A, B, A the
        // second row group shares the first one's grid, while the fourth keeps the new grid made
        // for it. The first row group has no previous table and keeps its own.
        if (const auto* previous = objectCast<const TQTable>(rows.previous);
            previous && previous->grid()->isEqualToTableGrid(*grid))
            grid = previous->grid();
        return makeRef<TQTable>(std::move(cells), std::move(grid), rows.leadingBleed, rows.trailingBleed,
                                std::uint64_t(rows.identification));
    }
    std::int64_t uniqueIdentification() const override { return std::int64_t(TQTable::getUniqueIdentification()); }
};

// Insertion and deletion records of the content model, packed and expanded by the string model.
class ModelTrackedChanges final : public TQKavritXMLTrackedChanges {
public:
    bool isHidden(const Object& record) const override {
        // A record of another class counts as not hidden.
        const auto* r = objectCast<const TQCharacterInsertionDeletion>(&record);
        return r && r->isHidden();
    }
    Ref<const AttributedString> stringByExpandingAllInsertionsDeletions(const AttributedString& text) const override {
        // Works on a copy, so the caller's text stays packed; packInsertionDeletionAtRange, in
        // contrast, edits the text it is given.
        return stringByExpandingAllInsertionsDeletionsDeeply(makeRef<AttributedString>(text));
    }
    void packInsertionDeletionAtRange(AttributedString& text, Range range, const QString& key,
                                      std::uint32_t possibleBreakCharacters) const override {
        packInsertionDeletionAtRangeKeyPossibleBreakCharacters(text, range, key, possibleBreakCharacters);
    }
};

// One state of all registrations. Once the registry points to a Table it is read without a lock
// from any thread, so it may be changed only while it is still a private copy, as change() does.
struct Table {
    QHash<QString, TQKavritXMLInlineKind> inlineKinds;
    // Starts empty: a tag missing here means that no builder has taken the place of the class's
    // own.
    QHash<QString, Ref<TQXMLObjectBuilding>> pooledBuilders;
    // In registration order, so the name of an object is found the same way every time.
    std::vector<std::pair<QString, TQKavritXMLCustomInlineKind>> customInlines;
    std::shared_ptr<const TQKavritXMLTableKind> tableKind;
    Ref<TQXMLObjectBuilding> floatingElementsBuilder;
    std::shared_ptr<const TQKavritXMLTrackedChanges> trackedChanges;
};

// The lock guards the table pointer and the scope count, not the contents of the table, which stay
// fixed after publishing.
struct Registry {
    std::mutex lock;
    std::shared_ptr<const Table> table;
    // Scopes alive: registrations meanwhile are a test's, not late ones.
    int scopes = 0;
};

Registry& registry() {
    // Allocated once and not deleted, so look-ups made while static objects are being destroyed
    // still find it. The initialisation of a local static runs once even when several threads
    // arrive together, so filling the table needs no lock.
    static Registry* shared = [] {
        auto* r = new Registry;
        auto table = std::make_shared<Table>();
        table->inlineKinds.insert(QStringLiteral("bookmark"), builtInKind<TQBookmark>());
        table->inlineKinds.insert(QStringLiteral("reference"), builtInKind<TQReference>());
        table->inlineKinds.insert(QStringLiteral("hyperlink"), builtInKind<TQHyperlink>());
        table->inlineKinds.insert(QStringLiteral("date"), builtInKind<TQInlineDate>());
        table->inlineKinds.insert(QStringLiteral("live-locator"), builtInKind<TQLiveLocator>());
        table->inlineKinds.insert(QStringLiteral("note"), builtInKind<TQNote>());
        table->inlineKinds.insert(QStringLiteral("index-mark"), builtInKind<TQIndexMark>());
        table->inlineKinds.insert(QStringLiteral("story-point"), builtInKind<TQStoryPoint>());
        // Both are graphic objects under one key: the class decides the element.
        table->inlineKinds.insert(QStringLiteral("image"), builtInKind<TQInlineImage>());
        table->inlineKinds.insert(QStringLiteral("text-box"), builtInKind<TQTextBox>());
        // An autotitle read takes the style of the run it is placed in when its title has none.
        table->inlineKinds.insert(
            QStringLiteral("autotitle"),
            {TQAutotitle::xmlBuilder(), [](const Object& o) { return o.isKindOf<TQAutotitle>(); },
             [](const ObjectRef& object, const Dictionary& runAttributes) -> ObjectRef {
                 const auto* autotitle = objectCast<const TQAutotitle>(object.get());
                 // An object of another class passes through unchanged, so an adapter does not
                 // turn it into null.
                 return autotitle ? autotitle->autotitleByConvertingToStylesAutotitleIfNeeded(runAttributes) : object;
             }});
        // A citation read takes the character attributes of its run when its text has no style.
        table->inlineKinds.insert(
            QStringLiteral("citation"),
            {TQExternalCitation::xmlBuilder(), [](const Object& o) { return o.isKindOf<TQExternalCitation>(); },
             [](const ObjectRef& object, const Dictionary& runAttributes) -> ObjectRef {
                 const auto* citation = objectCast<const TQExternalCitation>(object.get());
                 return citation ? citation->adaptToSurroundingAttributesIfNeeded(runAttributes) : object;
             }});
        table->tableKind = std::make_shared<ModelTableKind>();
        table->floatingElementsBuilder = TQFloatingElementsContainer::xmlBuilder();
        table->trackedChanges = std::make_shared<ModelTrackedChanges>();
        r->table = std::move(table);
        return r;
    }();
    return *shared;
}

std::shared_ptr<const Table> snapshot() {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    // The returned pointer keeps this table alive for its holder even if a registration replaces
    // it a moment later.
    return r.table;
}

// Changes a copy of the table and puts it in place.
template <class Change>
void change(const char* what, Change&& fn) {
    Registry& r = registry();
    // Held from the copy to the swap, so two registrations at once cannot lose each other's
    // change. The mutex is not recursive: fn must not call a look-up or another registration, or
    // it would wait for itself.
    const std::lock_guard guard(r.lock);
    // A registration after start-up is reported, because readers may already have used the old
    // table; while a Scope is alive it is expected.
    if (StartUp::isFinished() && r.scopes == 0) hook_detail::reportLateBind(what);
    auto copy = std::make_shared<Table>(*r.table);
    fn(*copy);
    r.table = std::move(copy);
}

}  // namespace

std::span<const TQKavritXMLInlineElement> TQKavritXMLInlineElements() { return kInlineElements; }

// The pointer goes into the static array and stays valid for the life of the program; null means
// the format has no such element.
const TQKavritXMLInlineElement* TQKavritXMLInlineElementNamed(const QString& elementName) {
    for (const TQKavritXMLInlineElement& element : kInlineElements)
        if (elementName == QLatin1String(element.elementName)) return &element;
    return nullptr;
}

bool TQKavritXMLContentKinds::registerInlineElement(const QString& elementName, TQKavritXMLInlineKind kind) {
    // The checks come before change(), so a refused registration neither copies the table nor
    // counts as late. The kind's two functions may be null, but its builder may not.
    if (!TQKavritXMLInlineElementNamed(elementName) || !kind.builder) {
        TQLog_imp(1, QStringLiteral("registerInlineElement: no inline element \"%1\" in model text"), elementName);
        return false;
    }
    change("TQKavritXMLContentKinds::registerInlineElement",
           [&](Table& t) { t.inlineKinds.insert(elementName, std::move(kind)); });
    return true;
}

bool TQKavritXMLContentKinds::registerPooledBuilder(const QString& tag, Ref<TQXMLObjectBuilding> builder) {
    if (!TQKavritXMLArchiver::pooledKindWithTag(tag) || !builder) {
        TQLog_imp(1, QStringLiteral("registerPooledBuilder: \"%1\" is no pooled kind of model data"), tag);
        return false;
    }
    change("TQKavritXMLContentKinds::registerPooledBuilder",
           [&](Table& t) { t.pooledBuilders.insert(tag, std::move(builder)); });
    return true;
}

bool TQKavritXMLContentKinds::registerCustomInline(const QString& name, TQKavritXMLCustomInlineKind kind) {
    // Unlike for inline elements, isKindOf is required here: customInlineNameForObject calls it
    // without a test, and calling an empty std::function throws.
    if (!TQXMLIsName(name) || !kind.builder || !kind.isKindOf) {
        TQLog_imp(1, QStringLiteral("registerCustomInline: \"%1\" is not an XML name"), name);
        return false;
    }
    change("TQKavritXMLContentKinds::registerCustomInline", [&](Table& t) {
        for (auto& entry : t.customInlines) {
            // A name registered again keeps its place, so the order in which kinds are tried stays
            // as it was: with A, B and then A again, A is still asked before B.
            if (entry.first == name) {
                entry.second = std::move(kind);
                return;
            }
        }
        t.customInlines.emplace_back(name, std::move(kind));
    });
    return true;
}

void TQKavritXMLContentKinds::registerTableKind(std::shared_ptr<const TQKavritXMLTableKind> kind) {
    // Takes the place of ModelTableKind. The value is stored without a check, so registering null
    // makes tableKind() return null.
    change("TQKavritXMLContentKinds::registerTableKind", [&](Table& t) { t.tableKind = std::move(kind); });
}

void TQKavritXMLContentKinds::registerFloatingElementsBuilder(Ref<TQXMLObjectBuilding> builder) {
    change("TQKavritXMLContentKinds::registerFloatingElementsBuilder",
           [&](Table& t) { t.floatingElementsBuilder = std::move(builder); });
}

void TQKavritXMLContentKinds::registerTrackedChanges(std::shared_ptr<const TQKavritXMLTrackedChanges> trackedChanges) {
    change("TQKavritXMLContentKinds::registerTrackedChanges",
           [&](Table& t) { t.trackedChanges = std::move(trackedChanges); });
}

std::optional<TQKavritXMLInlineKind> TQKavritXMLContentKinds::inlineKind(const QString& elementName) {
    // The local snapshot keeps the iterator valid, and the result is a copy that outlives it.
    const auto table = snapshot();
    const auto it = table->inlineKinds.constFind(elementName);
    if (it == table->inlineKinds.cend()) return std::nullopt;
    return *it;
}

Ref<TQXMLObjectBuilding> TQKavritXMLContentKinds::pooledBuilder(const QString& tag) {
    return snapshot()->pooledBuilders.value(tag);
}

std::optional<TQKavritXMLCustomInlineKind> TQKavritXMLContentKinds::customInline(const QString& name) {
    const auto table = snapshot();
    for (const auto& [registered, kind] : table->customInlines)
        if (registered == name) return kind;
    return std::nullopt;
}

QString TQKavritXMLContentKinds::customInlineNameForObject(const Object& object) {
    const auto table = snapshot();
    // When several kinds accept the object, the one registered first gives the name. The tests run
    // without the lock, so they may use the look-ups themselves.
    for (const auto& [name, kind] : table->customInlines)
        if (kind.isKindOf(object)) return name;
    return QString();
}

std::shared_ptr<const TQKavritXMLTableKind> TQKavritXMLContentKinds::tableKind() { return snapshot()->tableKind; }

Ref<TQXMLObjectBuilding> TQKavritXMLContentKinds::floatingElementsBuilder() {
    return snapshot()->floatingElementsBuilder;
}

std::shared_ptr<const TQKavritXMLTrackedChanges> TQKavritXMLContentKinds::trackedChanges() {
    return snapshot()->trackedChanges;
}

TQKavritXMLContentKinds::Scope::Scope() {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    ++r.scopes;
    // Keeping the pointer is enough, since a registration makes a new table and leaves this one
    // untouched.
    saved_ = r.table;
}

// Restores the table as it was at the start, dropping every registration made meanwhile, from
// whichever thread. Nested scopes must end in reverse order: the outer saves T0, the inner saves
// T1, and ending inner then outer goes back to T1 and then T0. The other order would leave T1 in
// place.
TQKavritXMLContentKinds::Scope::~Scope() {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    --r.scopes;
    // saved_ is typed as void because Table is local to this source file; the cast is valid since
    // the pointer came from r.table.
    r.table = std::static_pointer_cast<const Table>(saved_);
}

}  // namespace kavrit
