#pragma once
// The session of the style-sets editor, without its window: at the start an editable copy of every
// global set of the style-set manager and of every open document's set the manager does not hold
// (one a document), the global copies first; the set commands (add, duplicate, delete, make
// global, rename, lock) on those copies only; Save writes the copies back in one modification of
// the manager (originals changed in place, the global list replaced, documents switched to the
// sets made global from them), posts TQStylesHasBeenModifiedNotification once when an existing
// style changed, and stores the sets; Cancel drops the copies and changes nothing. The managers
// and palettes are blocked, and the open documents take no editing, while a session runs.
//
// Set names are kept unique among the global copies and usable as file names: a rename to a
// name another global set has, or one that cannot name a file, is refused with the reason.
// Main thread only.

#include "app/styleui/TQEditableStyleSet.h"

#include <QObject>

#include <memory>
#include <vector>

namespace kavrit {

class TQStyleSetManager;
class TQStyleSetManagerClient;

class TQStyleSetsSession final : public QObject {
    Q_OBJECT
public:
    explicit TQStyleSetsSession(TQStyleSetManager& manager);
    ~TQStyleSetsSession() override;

    bool inSession() const { return inSession_; }
    // The document's set is selected when there is a copy of it; a second start does nothing.
    void start(TQStyleSetManagerClient* document);
    void stop(bool apply);
    void save() { stop(true); }
    void cancel() { stop(false); }

    // ---- The rows: the global copies, then the documents' copies
    std::size_t rowCount() const { return globalSets_.size() + documentSets_.size(); }
    std::size_t globalCount() const { return globalSets_.size(); }
    TQEditableStyleSet* setAtRow(std::size_t row) const;
    // -1 for none.
    int rowOfSet(const TQEditableStyleSet* set) const;
    TQEditableStyleSet* current() const { return current_; }
    // Out of range: none.
    void selectRow(int row);
    TQEditableStyleSet* editableStyleSetForOriginalStyleSet(const TQStyleSet* set) const;
    bool hasSetWithName(const QString& name, const TQEditableStyleSet* exclude) const;
    QString generateUniqueSetName(const QString& name) const;
    bool canDeleteCurrentSet() const;
    bool canMakeCurrentSetGlobal() const;
    // Empty, or the texts about the current set (not valid, locked) on two lines.
    QString message() const;

    // ---- The set commands
    void addStyleSet();
    void duplicateStyleSet();
    // Beeps and changes nothing when the current set cannot be deleted.
    void deleteStyleSet();
    void makeGlobal();
    // Empty when renamed, else why not.
    QString renameCurrentSet(const QString& name);
    void setCurrentSetLocked(bool locked);

    // ---- The styles of the current set, a table a kind: row r is the working set's style r of
    // the kind; nothing without a current set. Changes land in the copy.
    const TQStyleArray& stylesOfKind(TQStyleKind kind) const;
    // Appends an "untitled style" (a list, page or note style first gives a set without them a
    // character and a paragraph style, an index style a section style too); its row, or -1
    // without a current set.
    int addStyle(TQStyleKind kind);
    // Appends a copy of the row's style with a new identifier, named "NAME copy", without a
    // shortcut; its row, or -1 (a beep) without that row.
    int duplicateStyle(TQStyleKind kind, int row);
    // The row to select afterwards; -1 (a beep, nothing deleted) without that row or for the last
    // style of its kind.
    int deleteStyle(TQStyleKind kind, int row);
    // The name as typed; a renamed paragraph style's name follows in the other paragraph styles
    // naming it as their next style. False (a beep) in a locked set or without that row.
    bool renameStyle(TQStyleKind kind, int row, const QString& name);
    // A character or paragraph style's key ("" for none), taken from any other style of its kind.
    enum class ShortcutChange { refused, set, takenFromAnother };
    ShortcutChange setStyleShortcut(TQStyleKind kind, int row, const QString& key);

    // ---- Drags of the current set's styles
    // Whether a style of the current set may be dropped on the set of the row: a global set other
    // than the current one, not locked.
    bool canDropStyleOnSetRow(int setRow) const;
    // A duplicate of the current set's style added to the set of the row (its referred styles
    // matched there or copied with it); false, nothing changed, when refused.
    bool dropStyleOnSetRow(TQStyleKind kind, int styleRow, int setRow);
    // The style put into the gap before dropRow (rows counted before the move); its new row, or -1
    // when refused (a locked set, a row outside the table).
    int moveStyle(TQStyleKind kind, int from, int dropRow);

signals:
    // At Save: the document is to take the set made global from its own (same name and ID).
    void documentSetMadeGlobal(TQStyleSetManagerClient& document, const Ref<TQStyleSet>& set);

private:
    bool isGlobal(const TQEditableStyleSet* set) const;

    TQStyleSetManager& manager_;
    bool inSession_ = false;
    std::vector<std::unique_ptr<TQEditableStyleSet>> globalSets_;
    std::vector<std::unique_ptr<TQEditableStyleSet>> documentSets_;
    // The documents the document copies stand for, and those of the sets made global.
    std::map<const TQEditableStyleSet*, TQStyleSetManagerClient*> documents_;
    TQEditableStyleSet* current_ = nullptr;
};

}  // namespace kavrit
