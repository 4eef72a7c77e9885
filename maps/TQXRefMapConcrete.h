#pragma once
// The cross-reference map of one text flow. The pass after layout (the kimboa pass) reports every
// target, reference and bookmark with its final offset; the map files each under its key as a
// TQXRefMapItems.h item, gives each rendering the record of where it landed (a kimboa info: page,
// note, autotitle numbers, image title, location) and lists the items whose record differs from
// the one they were laid out with. The next flow lays out with this map as its resolver
// (TQXReferenceResolver: references read their target's record and their own), and the changed
// items become refresh ranges (processChangedItemsWithString). The map also answers editors:
// every target identifier, the virtual ones, whether an identifier is free, the references of a
// target in document order, and the string model's questions (modelMap()).
//
// Targets and references are filed apart: a target identifier equal to a reference's unique
// identifier (a crafted file) is logged and both are kept. Bookmarks without a target identifier
// are not recorded. Table and cell notices out of order log and go on. What is reported inside a
// text box lands at a text-box location: the box's location in the text walked, the offset in the
// box's text inside it; a floating box's in the element's part, at text-box locations at 0.
//
// What it asks of the document that flows is its owner (TQXRefMapOwner.h).
//
// A map is filled by the one thread that runs the pass (between startKimboa and finishKimboa),
// then only read; the owner must outlive it.

#include "maps/TQOutlineMap.h"
#include "maps/TQXRefMapItems.h"
#include "maps/TQXRefMapOwner.h"

#include "layout/TQPlannedPage.h"

#include "model/strings/TQXRefMap.h"

#include "model/content/TQBookmark.h"

#include "base/TQRefreshRangeArray.h"

#include "platform/foundation/AttributedString.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace kavrit {

class TQAutotitleMap;
class TQAutotitleSetup;
class TQNote;
class TQTextVariableProvider;

class TQXRefMapConcrete final : public Object, public TQXReferenceResolver, public TQXRefPageRecording {
public:
    // Empty; the bookmarks map reserves the last flow's count (16 when 0).
    TQXRefMapConcrete(const TQXRefMapOwner* owner, std::uint64_t lastBookmarkCount);
    ~TQXRefMapConcrete() override;

    // ---- the pass
    void startKimboa() { changedItems_.clear(); }
    void finishKimboa() {}
    void setCurrentPageNumberString(const QString& pageNumber, std::uint64_t pageIndex, bool isOdd) override;
    void setCurrentNote(const TQXRefCurrentNote* note) override;
    void enterTableAtOffset(std::uint64_t offset) override;
    void enterCellAtIndex(std::uint64_t index) override;
    void exitTable() override;
    void enterTextBoxAtOffset(std::uint64_t offset) override;
    void exitTextBox() override;
    void enterFloatingElement(const TQDocumentPart& part) override;
    void exitFloatingElement() override;
    void kambeaReferenceRendering(const TQReferenceRendering& reference, std::uint64_t offset) override;
    void kambeaBookmark(const TQGlypher& bookmark, std::uint64_t offset) override;
    void kambeaAutotitle(const TQAutotitleStrikeContainer& autotitle, std::uint64_t offset) override;
    void kambeaInline(const TQXRefTargetRendering& target, std::uint64_t offset) override;
    void kambeaWrappableInline(const TQXRefTargetRendering& target, std::uint64_t offset) override;
    void kambeaFloatingElement(const TQPlannedFloatingElement& element, std::uint64_t offset,
                               const TQDocumentPart& documentPart) override;

    // The note part of the current note, or the main column; the items of one part share one.
    Ref<const TQDocumentPart> currentDocumentPart();
    // The record of an item landing at the location now (rendering info and image title may be
    // null).
    Ref<const TQXRefKimboaInfoConcrete> currentKimboaInfo(Ref<const TQAutotitleRenderingInfo> renderingInfo,
                                                          const QString& imageTitle, TQTextLocation location) const;
    // The target item of the identifier, made virtual when there is none.
    TQXRefMapTargetItem& getOrMakeTargetForID(const QString& targetID);
    // Files the item under its reference's unique identifier.
    void addReference(Ref<TQXRefMapReferenceItem> item);
    void addItemToChangedList(Ref<TQXRefMapItem> item) { changedItems_.push_back(std::move(item)); }

    // ---- after the pass
    // Every target the previous map placed that this pass met only through references (its text
    // was removed) is changed: its references showed the previous map's answer.
    void markTargetsGoneSince(const TQXRefMapConcrete& previous);
    bool hasChangedItems() const { return !changedItems_.empty(); }
    const std::vector<Ref<TQXRefMapItem>>& changedItems() const { return changedItems_; }
    // The references to build again: each changed relative reference, and every reference of each
    // changed target (a reference listed twice when both apply).
    TQXRefMapReferenceItems buildRefreshList() const;
    // The refresh ranges of the next flow over the model text: the paragraph of each reference of
    // buildRefreshList in the main text; a reference in a note damages its paragraph in the note
    // (the owner's addNoteRefreshRange); a reference in a table cell also flushes that cell's
    // cached layout. Empty when no reference needs building again.
    Ref<TQRefreshRangeArray> processChangedItemsWithString(const AttributedString& text) const;
    // Flags each changed reference and every reference of each changed target.
    void markChangedReferencesAsPotentiallyProblematic() const;

    // ---- queries
    const TQXRefItem* xRefItemForKey(const QString& key) const override;
    const TQXRefItem* referenceItemForKey(const QString& uniqueID) const override;
    const TQAutotitleSetup* autotitleSetup() const override;
    const TQTextVariableProvider* variableProvider() const override;
    // The item under a key (a target first); null when none.
    TQXRefMapItem* itemForKey(const QString& key) const;
    TQXRefMapTargetItem* targetItemForID(const QString& targetID) const;
    TQXRefMapReferenceItem* referenceItemForID(const QString& uniqueID) const;

    TQBookmarksMap& bookmarksMap() { return *bookmarksMap_; }
    const TQBookmarksMap& bookmarksMap() const { return *bookmarksMap_; }
    // Every target identifier, virtual ones included, in the order first met.
    QStringList allTargetIDs() const;
    QStringList allVirtualTargetKeys() const;
    // True when the new identifier is empty, is the one borne now, names nothing or a virtual
    // target; false when a target or a reference holds it.
    bool verifyNewTargetIDUniqueness(const QString& newID, const QString& originalTargetID) const;
    // True when nothing or only a virtual target bears the identifier.
    bool xRefItemIDIsUnique(const QString& identifier) const;
    // The target's references in document order (those in notes at their notes' places); empty
    // when the identifier names no target or it has none.
    TQXRefMapReferenceItems sortedArrayOfReferencesToTarget(const QString& targetID) const;
    // The string model's view of this map.
    const TQXRefMap& modelMap() const { return *modelMap_; }

    // "<base> items: <items>\n Changed List: <changed or ->".
    QString description() const override;
    QString className() const override { return QStringLiteral("TQXRefMapConcrete"); }

private:
    TQTextLocation locationAt(std::uint64_t offset) const;
    void recordTarget(TQXRefMapTargetItem& item, const TQXRefTargetRendering& rendering, TQTextLocation location,
                      Ref<const TQDocumentPart> part, Ref<const TQXRefKimboaInfoConcrete> info);

    const TQXRefMapOwner* owner_;
    QHash<QString, Ref<TQXRefMapTargetItem>> targets_;
    QStringList targetOrder_;
    QHash<QString, Ref<TQXRefMapReferenceItem>> references_;
    QStringList referenceOrder_;
    std::vector<Ref<TQXRefMapItem>> changedItems_;
    QString currentPageNumberString_;
    std::uint64_t currentPageIndex_ = 0;
    bool currentPageIsOdd_ = false;
    TQXRefCurrentNote currentNote_{};
    bool inNote_ = false;
    bool inTable_ = false;
    std::uint64_t tableOffset_ = 0;
    std::uint64_t cellIndex_ = ~std::uint64_t(0);
    // Nested text box notices; the location of the outer box's character.
    std::uint64_t textBoxDepth_ = 0;
    TQTextLocation textBoxLocation_{};
    // The floating element walked now; null outside one.
    Ref<const TQDocumentPart> floatingPart_;
    // The parts currentDocumentPart made: the main column's, the last note's.
    Ref<const TQDocumentPart> mainColumnPart_;
    Ref<const TQDocumentPart> notePart_;
    Ref<TQBookmarksMap> bookmarksMap_;
    std::unique_ptr<TQXRefMap> modelMap_;
};

}  // namespace kavrit
