/*
 * Gives callers a string to edit for a text location, whether the text belongs to the main column,
 * a note, a table cell or an inline object, and brings the edits back to where the text lives.
 * There are two ways. The enclosing functions put a copy of the table into the string and hand out
 * the cell's own text; the one-off string and the adapter edit a separate string and write it back
 * when told of a change. Those writers look up the table or inline object again for each change,
 * so the location must stay valid while they are in use.
 */
#include "model/strings/TQTextLocationEditing.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextBox.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <algorithm>
#include <atomic>

namespace kavrit {

namespace {

using T = TQInlineLocationType;

// The table at the location, copied over its character unless the cache says this very table
// of this very string is already the copy; null when there is no table there.
template <class Apply>
const TQTable* tableForChange(const void* owner, const AttributedString& s, TQTextLocation location,
                              TQTextLocationAccessCache* cache, Apply apply) {
    const Ref<const TQTable> table = tableAtTextLocation(s, location);
    if (!table) return nullptr;
    const std::uint64_t offset = TQTextLocationGetTableOffset(location);
    // All three must match. The table pointer is compared as well as the offset, so that a table
    // put there since by other code is copied again. Without a cache every call makes a copy.
    if (cache != nullptr && cache->owner == owner && cache->tableOffset == offset && cache->table == table.get())
        return table.get();
    const Ref<const TQTable> copy = table->copy();
    apply(copy, Range{offset, 1});
    if (cache != nullptr) *cache = TQTextLocationAccessCache{owner, offset, copy.get()};
    // The caller gets a bare pointer, which outlives the local Ref only because apply has put the
    // copy into the string.
    return copy.get();
}

const TQTableCell* cellOf(const TQTable& table, TQTextLocation location) {
    const std::uint64_t index = TQTextLocationGetCellIndex(location);
    return index < table.cells().size() ? table.cells()[index].get() : nullptr;
}

// Writes each change of a one-off cell string into the table of the string it came from, which
// it keeps alive.
class CellWriteBack final : public Object, public TQStringClient {
public:
    CellWriteBack(Ref<TQString> target, TQTextLocation location) : target_(std::move(target)), location_(location) {}

    TQTextLocation location() const { return location_; }

    // The table is read again for each change, because the previous write replaced it and other
    // edits may have too. The new contents go into a copy, which then takes the place of the table
    // in the target as an attribute change. If the table or cell is no longer there, the change
    // isn't written.
    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage) override {
        const Ref<const TQTable> table = tableAtTextLocation(target_->attributedString(), location_);
        if (!table) return;
        const Ref<TQTable> copy = table->copy();
        const TQTableCell* cell = cellOf(*copy, location_);
        if (cell == nullptr) return;
        const_cast<TQTableCell*>(cell)->setContents(string.attributedString());
        target_->applyInlineAttribute(kInlineTableKey, copy, Range{TQTextLocationGetTableOffset(location_), 1});
    }

    void tqStringClientflushChangesWithoutUndo(TQString& string) override {
        const Ref<const TQTableCell> cell = tableCellAtTextLocation(target_->attributedString(), location_);
        // Here the text of the cell now in the target is overwritten in place, with no copy of the
        // table and no attribute change on the target.
        if (cell) cell->willChangeContents()->setAttributedString(string.attributedString());
    }

private:
    Ref<TQString> target_;
    TQTextLocation location_;
};

}  // namespace

Ref<AttributedString> mutableAttributedStringEnclosingTextLocation(const Ref<AttributedString>& s,
                                                                   TQTextLocation location,
                                                                   TQTextLocationAccessCache* cache) {
    if (!TQTextLocationInTableCell(location)) return s;
    const TQTable* table = tableForChange(s.get(), *s, location, cache, [&](const Ref<const TQTable>& copy, Range r) {
        s->addAttributeValueRange(kInlineTableKey, copy, r);
    });
    const TQTableCell* cell = table ? cellOf(*table, location) : nullptr;
    // A location in a cell gives null when there is no table at it or the cell index is past the
    // table's cells, so callers must test the result.
    return cell ? cell->willChangeContents() : nullptr;
}

Ref<TQString> editableTQStringEnclosingTextLocation(TQString& s, TQTextLocation location,
                                                    TQTextLocationAccessCache* cache) {
    if (!TQTextLocationInTableCell(location)) return Ref<TQString>(&s);
    const TQTable* table =
        tableForChange(&s, s.attributedString(), location, cache, [&](const Ref<const TQTable>& copy, Range r) {
            // Goes through the string and not straight to its text, as the overload for attributed
            // strings does.
            s.applyInlineAttribute(kInlineTableKey, copy, r);
        });
    const TQTableCell* cell = table ? cellOf(*table, location) : nullptr;
    if (cell == nullptr) return {};
    return TQString::byAttachingMutableAttributedString(cell->willChangeContents(), true);
}

Ref<TQString> TQNoteStringModel(const TQNote& note) {
    return TQString::byAttachingMutableAttributedString(note.text(), false);
}

Ref<TQString> editableTQStringEnclosingDocumentPart(TQString& s, const TQDocumentPart& part, TQTextLocation location,
                                                    TQTextLocationAccessCache* cache) {
    if (part.type() == kDP_Note && part.note()) {
        // The location counts in the note's text and can itself lie in a table cell there, so it
        // is resolved once more against the note's string.
        const Ref<TQString> noteString = TQNoteStringModel(*part.note());
        return editableTQStringEnclosingTextLocation(*noteString, location, cache);
    }
    // Other parts are only logged and then handled as the main column.
    if (!part.isMainColumn())
        TQLog_imp(1, QStringLiteral("enclosingTQStringForDocumentPart:textLocation: unexpected document part %1"),
                  part.type());
    return editableTQStringEnclosingTextLocation(s, location, cache);
}

Ref<TQString> oneOffAutoUpdatingTQStringEnclosingTextLocation(TQString& s, TQTextLocation location) {
    if (!TQTextLocationInTableCell(location)) return Ref<TQString>(&s);
    const Ref<const TQTableCell> cell = tableCellAtTextLocation(s.attributedString(), location);
    if (!cell) return {};
    const Ref<TQString> oneOff = TQString::withTextString(*cell->contents(), nullptr, false, true);
    const auto writer = makeRef<CellWriteBack>(Ref<TQString>(&s), location);
    // The client is registered as a bare pointer. The cookie holds the writer, so that it lives as
    // long as the one-off string, and the writer in turn holds s.
    oneOff->setCookieForKey(writer, kOneOffCellStringCookieKey);
    oneOff->registerClient(writer.get());
    return oneOff;
}

Hook<TQAutotitleModelLengthPredictor>& TQAutotitleModelLengthPredictorHook() {
    static Hook<TQAutotitleModelLengthPredictor> hook("TQAutotitleModelLengthPredictor");
    return hook;
}

// The prediction is at least 1 whatever the predictor answers; fallback is used only when no
// predictor is installed, and it is returned unchanged.
std::uint64_t TQAutotitleCalculateStringModelLength(const AttributedString& title, const TQAutotitleFormat* format,
                                                    std::uint64_t fallback) {
    const auto& predict = TQAutotitleModelLengthPredictorHook().get();
    // A run of no characters would drop the autotitle from the text.
    if (predict) return std::max<std::uint64_t>(1, predict(title, format));
    static std::atomic_flag logged;
    if (!logged.test_and_set()) TQLog_imp(1, QStringLiteral("no autotitle length predictor"));
    return fallback;
}

// textWrapper_ ends up on the innermost text that was found: the inline object's, else the cell's,
// else the part's. It is set from partString before that is moved from. Members are initialised in
// the order the class declares them, so textWrapper_ must stay declared before partString_.
TQTextLocationAdapter::TQTextLocationAdapter(Ref<TQString> partString, TQTextLocation location,
                                             const TQAutotitleSetup* autotitleSetup)
    : textWrapper_(partString.get()), partString_(std::move(partString)), location_(location),
      autotitleSetup_(autotitleSetup) {
    if (TQTextLocationInTableCell(location_)) {
        const Ref<const TQTableCell> cell = tableCellAtTextLocation(partString_->attributedString(), location_);
        if (cell) {
            cellWrapper_ = TQString::withTextString(*cell->contents(), nullptr, false, true);
            cellWrapper_->registerClient(this);
            textWrapper_ = cellWrapper_.get();
        }
    }
    if (TQTextLocationIsInlineLocation(location_)) {
        const Ref<const AttributedString> text =
            attributedStringAtTextLocation(Ref<const AttributedString>(&partString_->attributedString()), location_);
        if (text) {
            // The edits go to this copy; the inline object in the text changes only when
            // writeInline puts a rebuilt one in its place.
            auto editable = makeRef<AttributedString>(*text);
            // A title already ends with its end-of-text character; a second one would stay in it.
            if (TQTextLocationInlineType(location_) == T::Autotitle &&
                (editable->length() == 0 || editable->unitAtIndex(editable->length() - 1) != TQEndOfTextCharacter))
                editable->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter))));
            inlineWrapper_ = TQString::byAttachingMutableAttributedString(editable, false);
            inlineWrapper_->registerClient(this);
            textWrapper_ = inlineWrapper_.get();
        }
    }
}

// The wrappers know the adapter only by pointer and could outlive it if someone else holds them.
TQTextLocationAdapter::~TQTextLocationAdapter() {
    if (cellWrapper_) cellWrapper_->unregisterClient(this);
    if (inlineWrapper_) inlineWrapper_->unregisterClient(this);
}

// An edit of an inline object in a cell comes through here twice: writeInline changes
// cellWrapper_, whose own notification then leads to writeCell, which brings the cell into the
// part's string.
void TQTextLocationAdapter::tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage) {
    if (cellWrapper_ && &string == cellWrapper_.get())
        writeCell();
    else if (inlineWrapper_ && &string == inlineWrapper_.get())
        writeInline();
}

void TQTextLocationAdapter::writeCell() {
    const Ref<const TQTable> table = tableAtTextLocation(partString_->attributedString(), location_);
    if (!table) return;
    const Ref<TQTable> copy = table->copy();
    const TQTableCell* cell = cellOf(*copy, location_);
    if (cell == nullptr) return;
    const_cast<TQTableCell*>(cell)->setContents(cellWrapper_->attributedString());
    partString_->applyInlineAttribute(kInlineTableKey, copy, Range{TQTextLocationGetTableOffset(location_), 1});
}

void TQTextLocationAdapter::writeInline() {
    const bool inCell = TQTextLocationInTableCell(location_) && cellWrapper_;
    TQString& target = inCell ? *cellWrapper_ : *partString_;
    // Once the target is the cell's string, the location must be stripped of its table and cell,
    // or its offsets would be looked up in the wrong text.
    const TQTextLocation location = inCell ? TQTextLocationMakeByUnpackingTableCell(location_) : location_;
    const AttributedString& s = target.attributedString();
    const AttributedString& edited = inlineWrapper_->attributedString();
    const std::uint64_t offset = TQTextLocationInlineOffset(location);
    switch (TQTextLocationInlineType(location)) {
    case T::Autotitle: {
        // The run is measured anew for each change, since the previous write may have given it
        // another length. The whole run is replaced, not only the characters edited.
        const Range range = target.getQuantizedRangeForOffsetForward(location.rootOffset, true);
        const Ref<const TQAutotitle> autotitle = autotitleAtTextLocation(s, location);
        if (!autotitle) return;
        const auto title = makeRef<AttributedString>(edited);
        // Without a setup or a matching flow the length is predicted with no format.
        const Ref<const TQAutotitleFlow> flow =
            autotitleSetup_ ? autotitleSetup_->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
        const std::uint64_t length = TQAutotitleCalculateStringModelLength(
            *title, flow ? flow->regularFormat().get() : nullptr, autotitle->modelStringLength());
        const auto replaced = autotitle->autotitleByReplacingAttributedTitleModelStringLength(title, length);
        target.rawInsertAttributedCharactersRange(*replaced->modelString(*s.attributesAtIndex(range.location)), range);
        return;
    }
    case T::Citation: {
        const Range range = getCitationRangeAtOffset(s, offset);
        const Ref<const TQExternalCitation> citation = citationAtTextLocation(s, location);
        if (!citation) return;
        const auto replaced = citation->citationBySettingNewRenderedString(makeRef<AttributedString>(edited));
        target.rawInsertAttributedCharactersRange(*replaced->modelString(*s.attributesAtIndex(offset)), range);
        return;
    }
    case T::Hyperlink: {
        const Range range = getHyperlinkRangeAtOffset(s, offset);
        const Ref<const TQHyperlink> hyperlink = hyperlinkAtTextLocation(s, location);
        if (!hyperlink) return;
        const auto replaced = hyperlink->hyperlinkBySettingRenderedString(edited);
        target.rawInsertAttributedCharactersRange(*replaced->modelString(*s.attributesAtIndex(offset)), range);
        return;
    }
    case T::TextBox: {
        const Ref<const TQTextBox> box = textBoxAtTextLocation(s, location);
        if (!box) return;
        const auto replaced = box->textBoxByReplacingText(edited);
        // A text box stands as a single character in the text, unlike the other kinds, whose runs
        // have to be measured first.
        target.rawInsertAttributedCharactersRange(*replaced->modelString(*s.attributesAtIndex(offset)),
                                                  Range{offset, 1});
        return;
    }
    default: TQLog_imp(1, QStringLiteral("TQTextLocationAdapter - bad location type")); return;
    }
}

void deleteAnnotationWithIDAtTextLocationRange(TQString& s, std::uint64_t annotationID, TQTextLocationRange range) {
    const Ref<const Dictionary> attributes = attributesAtTextLocation(s.attributedString(), range.location);
    // Only the attributes at the start of the range are searched, so the annotation must cover
    // that first character.
    const Ref<const TQAnnotation> annotation = attributes ? annotationWithID(*attributes, annotationID) : nullptr;
    if (!annotation) {
        TQLog_imp(1, QStringLiteral("deleteAnnotationWithID:atTextLocationRange: no annotation %1 at %2"), annotationID,
                  TQTextLocationDescription(range.location));
        return;
    }
    s.startModification();
    {
        // The adapter has to live through the removal, because it writes the changed text back to
        // s when it is notified. The inner block ends its life before the modification is closed,
        // so all its writes fall within that one modification.
        const auto adapter = makeRef<TQTextLocationAdapter>(Ref<TQString>(&s), range.location, nullptr);
        adapter->textWrapper().removeAnnotationFromRange(annotation, TQTextLocationRangeGetRange(range));
    }
    s.endModification();
}

}  // namespace kavrit
