#pragma once
// The resolver of RTF font tables (TQRTFFontManager): gives every entry of an RTF font table the
// character font it stands for. A name is looked up first in the user's RTF font mapping table
// (an array of {"rtfFont", "family", "face"} dictionaries stored under "RTFFontMappingTable:1" in
// "Font Mappings/RTF Font Mappings.plist" of the support folder), then in the font manager (by
// PostScript name when asked, then as a Windows-style name); a name found nowhere takes the font
// manager's substitute for its RTF family type, else "Helvetica Neue" "Regular", and counts as
// unmatched. The user default "Import RTF Font Handling" (0 never, 1 always, 2 when a font is
// unmatched; registered default 2, any other value as 0) decides whether the font matching panel
// runs, unless the caller blocks it (every conversion from the command line does).
//
// The panel is a hook (TQRTFFontMatchingPanelHook) the programs with windows bind: it edits the
// rows and answers whether the user confirmed. Without a bound panel the automatic choices apply.
// A cancelled panel makes resolveFontTable answer false and changes neither the font table nor
// the user's table; the builder then ends the import with "TQRTFUserCaneled".
//
// Failures: a mapping file that cannot be read or written is logged and treated as empty (the
// import goes on). Threads: one resolution at a time (a lock); the panel runs on the thread of
// the resolution, which must then be the main thread.

#include "interchange/rtf/TQRTFFontTable.h"

#include "model/styles/TQCharacterFont.h"

#include "platform/foundation/Hook.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <vector>

namespace kavrit {

class TQApplicationSupportResourceManager;
class UserDefaults;

inline const QString kTQImportRTFFontHandlingKey = QStringLiteral("Import RTF Font Handling");

// One row of the font matching panel: one font table entry.
struct TQRTFFontMatchingRow {
    // What applying the row does to the user's table.
    enum class Storing { Nothing, Store, Remove };

    QString name;
    // The font chosen so far.
    Ref<const TQCharacterFont> font;
    Storing storing = Storing::Nothing;
    // The stored mapping the row started with or was ticked with (Store only).
    Ref<const TQCharacterFont> defaultFont;
    // The name was not found and a substitute was chosen; drawn in red.
    bool nameMatched = false;
    // The font table entry the row writes.
    std::int32_t entryNumber = 0;

    // Drawn bold, and the default check box on: the stored mapping is the chosen font.
    bool isDefault() const;
    // The nearest face of the family; a different font takes the row and clears nameMatched.
    void chooseFamily(const QString& family);
    void chooseFace(const QString& family, const QString& face);
    // Ticks (the font will be stored) or unticks (the stored mapping will be removed).
    void toggleDefault();
};

// The panel: edits the rows (sorted by name, case ignored) and answers true for OK.
class TQRTFFontMatchingPanel {
public:
    virtual ~TQRTFFontMatchingPanel() = default;
    virtual bool runModal(std::vector<TQRTFFontMatchingRow>& rows) = 0;
};
Hook<TQRTFFontMatchingPanel*>& TQRTFFontMatchingPanelHook();

class TQRTFFontManager {
public:
    struct Mapping {
        QString rtfFont;
        QString family;
        QString face;
    };

    // Over a support folder and defaults (both outlive the manager); registers the default of
    // "Import RTF Font Handling" and stores an empty table when none is stored.
    TQRTFFontManager(const TQApplicationSupportResourceManager& support, UserDefaults& defaults);
    // Over the shared support folder and the standard defaults, made on first use.
    static TQRTFFontManager& sharedManager();

    // False only when the user cancelled the panel.
    bool resolveFontTable(TQRTIFFontTable& table, bool checkPostscriptNames, bool blockPanel);
    // What the programs' global edit delegates answer to resolveRTFFontTable: a font table
    // resolved by the shared manager; any other object left as it is (true).
    static bool resolveFontTableObject(Object& fontTable, bool checkPostscriptNames, bool blockPanel);

    void setImportHandling(std::int64_t handling);
    std::int64_t getImportHandling() const;

    // ---- The user's table, in memory during one resolution (and for tests)
    void loadFontMappingTable();
    // The font of the first entry of that name (compared exactly), made with a substitute when
    // it is not installed; null when no entry has the name.
    Ref<const TQCharacterFont> mapFontWithRTFName(const QString& name) const;
    void addDefaultFont(const QString& name, const TQCharacterFont& font);
    void removeDefaultFont(const QString& name);
    // Stores the table when it changed, then releases it; false when the write failed (logged).
    bool saveAndReleaseFontMappingTable();
    const std::vector<Mapping>& fontMappingTable() const { return table_; }
    bool fontMappingTableMadeChanges() const { return changed_; }
    // The stored table as read from the support folder.
    std::vector<Mapping> storedFontMappingTable() const;

    // The rows of a table before the panel: mapped, found or substituted (see above); sets
    // anyUnmatched. The user's table must be loaded.
    std::vector<TQRTFFontMatchingRow> rowsForFontTable(const TQRTIFFontTable& table, bool checkPostscriptNames,
                                                       bool* anyUnmatched) const;

private:
    void applyRows(const std::vector<TQRTFFontMatchingRow>& rows, TQRTIFFontTable& table);

    const TQApplicationSupportResourceManager& support_;
    UserDefaults& defaults_;
    std::mutex resolving_;
    std::vector<Mapping> table_;
    bool changed_ = false;
};

}  // namespace kavrit
