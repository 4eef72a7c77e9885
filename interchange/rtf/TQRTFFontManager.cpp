/*
 * Gives each entry of an RTF font table a character font in one locked pass that resolveFontTable
 * drives. The stored mappings are loaded into table_, one row is built per entry, a panel may edit
 * the rows, and confirmed rows go back into both the mappings and the font table. Lookups and
 * edits work on table_ in memory, so the load has to come first. Edits only mark changed_; the
 * closing save writes the file when that mark is set and empties table_ either way.
 */
#include "interchange/rtf/TQRTFFontManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "shaping/TQFontManager.h"

#include "base/Log.h"

#include "platform/foundation/UserDefaults.h"

#include <QCollator>

#include <algorithm>

namespace kavrit {

namespace {

const QString kMappingKey = QStringLiteral("RTFFontMappingTable");
constexpr std::uint64_t kMappingVersion = 1;
const QString kMappingFolder = QStringLiteral("Font Mappings");
const QString kMappingFile = QStringLiteral("RTF Font Mappings");
const QString kMappingExtension = QStringLiteral("plist");
const QString kRTFFontKey = QStringLiteral("rtfFont");
const QString kFamilyKey = QStringLiteral("family");
const QString kFaceKey = QStringLiteral("face");
// The entries read from a stored table.
constexpr std::size_t kMaximumMappings = 10000;

Ref<const TQCharacterFont> fallbackFont() {
    return TQCharacterFont::make(QStringLiteral("Helvetica Neue"), QStringLiteral("Regular"), false);
}

// Two null fonts count as the same, and a null never equals a real font; the pointer test comes
// first and settles both cases without a dereference.
bool sameFont(const TQCharacterFont* a, const TQCharacterFont* b) {
    return a == b || (a && b && a->isEqualToCharacterFont(b));
}

// Keeps the order of the table, which matters when the file is read back because lookups take the
// first entry of a name.
Ref<Array> archive(const std::vector<TQRTFFontManager::Mapping>& table) {
    auto array = Array::make();
    for (const auto& m : table)
        array->addObject(makeRef<Dictionary>(Dictionary{{kRTFFontKey, String::with(m.rtfFont)},
                                                        {kFamilyKey, String::with(m.family)},
                                                        {kFaceKey, String::with(m.face)}}));
    return array;
}

}  // namespace

// The hook is a local static built on the first call, so binding it does not depend on the
// initialization order of other files.
Hook<TQRTFFontMatchingPanel*>& TQRTFFontMatchingPanelHook() {
    static Hook<TQRTFFontMatchingPanel*> hook("TQRTFFontMatchingPanelHook");
    return hook;
}

// ---- Rows

bool TQRTFFontMatchingRow::isDefault() const {
    // A row mapped to font A stops being a default once font B is chosen, since defaultFont still
    // holds A. Outside Store the answer is false even when both fonts are null.
    return storing == Storing::Store && sameFont(defaultFont.get(), font.get());
}

// When the conversion gives nothing or the font the row already has, the row stays untouched, its
// unmatched mark included.
void TQRTFFontMatchingRow::chooseFamily(const QString& family) {
    const Ref<const TQCharacterFont> converted = TQCharacterFont::convertCharacterFontToFamily(font, family);
    if (!converted || sameFont(converted.get(), font.get())) return;
    font = converted;
    nameMatched = false;
}

// Unlike chooseFamily, this clears nameMatched even when the face is the one already chosen, so
// picking the substitute itself accepts it.
void TQRTFFontMatchingRow::chooseFace(const QString& family, const QString& face) {
    if (Ref<const TQCharacterFont> chosen = TQCharacterFont::characterFontWithFamilyFace(family, face)) font = chosen;
    nameMatched = false;
}

// Goes by isDefault, not by storing alone: a row stored with font A but now showing B is ticked
// with B on the first call and set to Remove on the second.
void TQRTFFontMatchingRow::toggleDefault() {
    if (isDefault()) {
        storing = Storing::Remove;
        defaultFont = nullptr;
    } else {
        storing = Storing::Store;
        defaultFont = font;
    }
    nameMatched = false;
}

// ---- Manager

TQRTFFontManager::TQRTFFontManager(const TQApplicationSupportResourceManager& support, UserDefaults& defaults)
    : support_(support), defaults_(defaults) {
    defaults_.registerDefaults(Dictionary{{kTQImportRTFFontHandlingKey, Number::withInt(2)}});
    // An empty table is written only when the load yields nothing. If that write fails too, the
    // failure is logged and the manager is still usable, with no mappings.
    Error error;
    const ObjectRef stored = support_.loadResourceWithKeyVersionFolderFileExtensionCreateFile(
        kMappingKey, kMappingVersion, kMappingFolder, kMappingFile, kMappingExtension, true, &error);
    if (!stored && !support_.saveResourceWithKeyVersionFolderFileExtension(Array::make(), kMappingKey, kMappingVersion,
                                                                           kMappingFolder, kMappingFile,
                                                                           kMappingExtension, &error))
        TQLog_imp(1, QStringLiteral("RTF font mappings cannot be stored: %1"), error.text());
}

TQRTFFontManager& TQRTFFontManager::sharedManager() {
    static TQRTFFontManager shared(TQApplicationSupportResourceManager::sharedManager(),
                                   UserDefaults::standardUserDefaults());
    return shared;
}

void TQRTFFontManager::setImportHandling(std::int64_t handling) {
    defaults_.setIntegerForKey(handling, kTQImportRTFFontHandlingKey);
}

std::int64_t TQRTFFontManager::getImportHandling() const {
    return defaults_.integerForKey(kTQImportRTFFontHandlingKey);
}

// Reads the file into a fresh vector and leaves table_ and changed_ alone, so it can be called
// while a loaded table has unsaved edits.
std::vector<TQRTFFontManager::Mapping> TQRTFFontManager::storedFontMappingTable() const {
    std::vector<Mapping> table;
    Error error;
    const ObjectRef stored = support_.loadResourceWithKeyVersionFolderFileExtensionCreateFile(
        kMappingKey, kMappingVersion, kMappingFolder, kMappingFile, kMappingExtension, false, &error);
    const auto* array = objectCast<const Array>(stored.get());
    if (!array) {
        // A null result without error text means nothing is stored and passes silently; an object
        // of another type, or an error text, is logged.
        if (stored || !error.text().isEmpty())
            TQLog_imp(1, QStringLiteral("RTF font mappings unreadable, taken as empty: %1"), error.text());
        return table;
    }
    for (const ObjectRef& item : *array) {
        // The limit counts accepted entries, so damaged ones skipped below do not use it up.
        if (table.size() >= kMaximumMappings) break;
        const auto* entry = objectCast<const Dictionary>(item.get());
        const auto* name = entry ? entry->valueForKey<String>(kRTFFontKey) : nullptr;
        const auto* family = entry ? entry->valueForKey<String>(kFamilyKey) : nullptr;
        const auto* face = entry ? entry->valueForKey<String>(kFaceKey) : nullptr;
        if (!name || !family || !face) continue;  // a damaged entry maps nothing
        table.push_back({name->string(), family->string(), face->string()});
    }
    return table;
}

// Replaces whatever is in memory, so edits not yet saved are dropped.
void TQRTFFontManager::loadFontMappingTable() {
    table_ = storedFontMappingTable();
    changed_ = false;
}

Ref<const TQCharacterFont> TQRTFFontManager::mapFontWithRTFName(const QString& name) const {
    for (const Mapping& m : table_)
        if (m.rtfFont == name) return TQCharacterFont::make(m.family, m.face, true);
    return nullptr;
}

// Overwrites the first entry of the name in place or appends a new one, so it never adds a second
// entry for a name. A font without a family or face is stored with an empty string there.
void TQRTFFontManager::addDefaultFont(const QString& name, const TQCharacterFont& font) {
    const QString family = font.family().value_or(QString());
    const QString face = font.face().value_or(QString());
    for (Mapping& m : table_) {
        if (m.rtfFont != name) continue;
        // Rows that came from a mapping pass through here again when they are applied; leaving
        // changed_ unset for equal values avoids rewriting the file for nothing.
        if (m.family == family && m.face == face) return;
        m.family = family;
        m.face = face;
        changed_ = true;
        return;
    }
    table_.push_back({name, family, face});
    changed_ = true;
}

void TQRTFFontManager::removeDefaultFont(const QString& name) {
    const auto it = std::find_if(table_.begin(), table_.end(), [&](const Mapping& m) { return m.rtfFont == name; });
    if (it == table_.end()) return;
    table_.erase(it);
    changed_ = true;
}

// The table is released even when the write fails, so its edits are gone then, and the next
// resolution starts from what is on disk.
bool TQRTFFontManager::saveAndReleaseFontMappingTable() {
    bool saved = true;
    if (changed_) {
        Error error;
        saved = support_.saveResourceWithKeyVersionFolderFileExtension(
            archive(table_), kMappingKey, kMappingVersion, kMappingFolder, kMappingFile, kMappingExtension, &error);
        if (!saved) TQLog_imp(1, QStringLiteral("RTF font mappings cannot be stored: %1"), error.text());
    }
    table_.clear();
    changed_ = false;
    return saved;
}

std::vector<TQRTFFontMatchingRow>
TQRTFFontManager::rowsForFontTable(const TQRTIFFontTable& table, bool checkPostscriptNames, bool* anyUnmatched) const {
    std::vector<TQRTFFontMatchingRow> rows;
    bool unmatched = false;
    TQFontManager& fonts = TQFontManager::fontManager();
    // The map iterates by ascending font number, which is therefore the initial order of the rows.
    for (const auto& [number, entry] : table.fontTable()) {
        TQRTFFontMatchingRow row;
        row.name = entry.name;
        row.entryNumber = number;
        if (Ref<const TQCharacterFont> mapped = mapFontWithRTFName(entry.name)) {
            row.font = mapped;
            row.defaultFont = mapped;
            row.storing = TQRTFFontMatchingRow::Storing::Store;
        } else {
            QString family, face;
            // The user's mapping was looked up with the name as written, while the font manager
            // gets it without surrounding blanks. A blank name skips the search and ends at the
            // fallback font.
            const QString name = entry.name.trimmed();
            const bool found = !name.isEmpty() && fonts.getFontFamilyFaceWithRTFFontName(
                                                      &family, &face, name, entry.type, checkPostscriptNames);
            if (found && family == name)
                // A family named alone: its default face.
                if (const TQFontName defaultFace = fonts.defaultFaceNameOfFamily(family)) face = *defaultFace;
            // The family can be filled in although found is false: that is a substitute, which
            // becomes the row's font while the row is still marked unmatched below.
            if (!family.isEmpty()) row.font = TQCharacterFont::make(family, face, false);
            if (!row.font) row.font = fallbackFont();
            if (!found) {
                row.nameMatched = true;
                unmatched = true;
            }
        }
        rows.push_back(std::move(row));
    }
    if (anyUnmatched) *anyUnmatched = unmatched;
    return rows;
}

void TQRTFFontManager::applyRows(const std::vector<TQRTFFontMatchingRow>& rows, TQRTIFFontTable& table) {
    // Rows apply in turn, so when two entries share a name the later row decides the stored
    // mapping, while each entry still gets its own row's font below.
    for (const TQRTFFontMatchingRow& row : rows) {
        if (row.storing == TQRTFFontMatchingRow::Storing::Remove)
            removeDefaultFont(row.name);
        else if (row.storing == TQRTFFontMatchingRow::Storing::Store && row.font)
            addDefaultFont(row.name, *row.font);
    }
    // Entries are addressed by number, so the sorting done for the panel has no effect here.
    for (const TQRTFFontMatchingRow& row : rows) table.setCharacterFontForNumber(row.entryNumber, row.font);
}

bool TQRTFFontManager::resolveFontTableObject(Object& fontTable, bool checkPostscriptNames, bool blockPanel) {
    auto* table = objectCast<TQRTIFFontTable>(&fontTable);
    return !table || sharedManager().resolveFontTable(*table, checkPostscriptNames, blockPanel);
}

bool TQRTFFontManager::resolveFontTable(TQRTIFFontTable& table, bool checkPostscriptNames, bool blockPanel) {
    // Held while the panel runs as well. The mutex is not recursive, so a panel must not start
    // another resolution on the same manager from this thread.
    const std::lock_guard lock(resolving_);
    loadFontMappingTable();
    bool unmatched = false;
    std::vector<TQRTFFontMatchingRow> rows = rowsForFontTable(table, checkPostscriptNames, &unmatched);
    const std::int64_t handling = getImportHandling();
    // With handling 2 and every name matched no panel runs; with handling 1 it runs even then.
    // blockPanel overrides both.
    const bool showPanel = !blockPanel && (handling == 1 || (handling == 2 && unmatched));
    bool confirmed = true;
    if (showPanel) {
        if (TQRTFFontMatchingPanel* panel = TQRTFFontMatchingPanelHook().get()) {
            QCollator collator;
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            // Being stable, the sort leaves entries with equal names in font-number order.
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const auto& a, const auto& b) { return collator.compare(a.name, b.name) < 0; });
            confirmed = panel->runModal(rows);
        }
    }
    if (confirmed) applyRows(rows, table);
    // Needed after a cancel too: no edit was made, so nothing is written, but table_ is released.
    // The result is ignored because a failed write must not turn into a cancelled import.
    saveAndReleaseFontMappingTable();
    return confirmed;
}

}  // namespace kavrit
