/*
 * Resolves one header or footer text from the document string, keeps a separate copy for editing,
 * and counts text and height changes apart so that the write-back sets just the attributes whose
 * count is not zero. Edits of the copy arrive through the string client callback, height changes
 * through the two height methods; each raises a counter that applyChanges reads and resets. Undo
 * of the part and the height is registered here, while edits of the copy use the undo manager
 * handed to the copy.
 */
#include "editing/TQHooterAdaptor.h"

#include "layout/TQLayoutStringAdditions.h"
#include "model/strings/TQModificationScope.h"

#include "model/content/TQTable.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSpellingMarks.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"

namespace kavrit {

TQHooterAdaptor::TQHooterAdaptor(Ref<TQString> documentString, Ref<const TQDocumentPart> documentPart,
                                 TQUndoManager* undoManager, TQHooterAdaptorOwner* owner)
    : owner_(owner), documentString_(std::move(documentString)), documentPart_(std::move(documentPart)),
      undoManager_(undoManager) {
    const Ref<const AttributedString> text = resolveHooterStringForHooterDocumentPart(
        documentString_->attributedString(), *documentPart_, &hooterHeight_, &autoHeight_);
    // A part with no resolved text starts from an empty string. The adaptor registers as client
    // after the copy is filled, so loading the text is not counted as an edit and a new adaptor is
    // not dirty.
    textWrapper_ =
        makeRef<TQString>(processHooterString(text ? *text : AttributedString()), undoManager_, false, false);
    textWrapper_->registerClient(this);
}

TQHooterAdaptor::~TQHooterAdaptor() { textWrapper_->unregisterClient(this); }

Ref<AttributedString> TQHooterAdaptor::processHooterString(const AttributedString& s) {
    auto copy = makeRef<AttributedString>(s);
    const QString& plain = copy->string();
    // The loop replaces attributes and leaves the characters alone, so offsets found by the search
    // stay valid. A table character without a table attribute is skipped.
    for (qsizetype at = plain.indexOf(QChar(TQTableCharacter)); at >= 0;
         at = plain.indexOf(QChar(TQTableCharacter), at + 1)) {
        const auto* table = objectCast<const TQTable>(copy->attributeAtIndex(kInlineTableKey, std::uint64_t(at)).get());
        if (!table) continue;
        const Ref<TQTable> fresh = table->copy();
        fresh->clearCache(true);
        copy->addAttributeValueRange(kInlineTableKey, fresh, {std::uint64_t(at), 1});
    }
    return copy;
}

template <class Action>
void TQHooterAdaptor::registerUndo(Action action) {
    if (!undoManager_) return;
    TQNSUndoManager* undo = undoManager_->willChange();
    if (!undo) return;
    // The action may still be in the undo manager after the adaptor is destroyed, so it holds a
    // weak pointer and does nothing once life_ has gone.
    std::weak_ptr<TQHooterAdaptor*> life = life_;
    undo->registerUndoWithTarget(this, [life, action]() {
        if (const std::shared_ptr<TQHooterAdaptor*> self = life.lock()) action(**self);
    });
}

void TQHooterAdaptor::setUndoManager(TQUndoManager* undoManager) {
    undoManager_ = undoManager;
    textWrapper_->setUndoManager(undoManager);
}

void TQHooterAdaptor::changeDocumentPart(Ref<const TQDocumentPart> part) {
    // Registered before the assignment, while the old part is still known. The action calls this
    // same method, which registers its own inverse in turn.
    registerUndo([old = documentPart_](TQHooterAdaptor& self) { self.changeDocumentPart(old); });
    documentPart_ = std::move(part);
}

void TQHooterAdaptor::setHooterHeightAutoHeight(double height, bool autoHeight) {
    registerUndo([h = hooterHeight_, a = autoHeight_](TQHooterAdaptor& self) { self.setHooterHeightAutoHeight(h, a); });
    hooterHeight_ = height;
    autoHeight_ = autoHeight;
    // Undo raises the count too: going from 30 to 40 and back leaves it at 2, so the restored
    // height is still written by the next applyChanges.
    ++heightChangeCount_;
    if (owner_) owner_->hooterAdapterDidChange(*this);
}

bool TQHooterAdaptor::setAutoHooterHeight(double height) {
    if (height == hooterHeight_) return false;
    // With a fixed height of 50, a measured 30 is refused, but 60 is taken and turns the automatic
    // flag on, after which 30 would be taken as well.
    if (height < hooterHeight_ && !autoHeight_) return false;
    hooterHeight_ = height;
    autoHeight_ = true;
    ++heightChangeCount_;
    return true;
}

bool TQHooterAdaptor::applyChanges() {
    if (!isDirty()) return false;
    // An empty range at the start of the part's pages is grown to the page style range around it,
    // which is where the attributes are set.
    const Range target = documentString_->extendRangeToPageStyleRangeBounderies({documentPart_->pageRangeStart(), 0});
    TQTrackChangesInfoProvider* info = owner_ ? owner_->trackChangesInfoProvider() : nullptr;
    const Ref<const TQChangeAuthor> author = info ? info->changeAuthor() : nullptr;
    const int pageType = documentPart_->pageType();
    const bool header = documentPart_->type() == kDP_Header;
    {
        const TQModificationScope modification(*documentString_);
        if (textChangeCount_ != 0) {
            // Marks and page attributes are stripped from a second copy, so the text being edited
            // keeps its own.
            auto t = makeRef<AttributedString>(textWrapper_->attributedString());
            removeSpellingMarksInRange(*t, {0, t->length()});
            removePageAttributesInRange(*t, {0, t->length()});
            documentString_->applyPageAttribute(hooterTextOverrideKeyForPageTypeHeader(pageType, header), t, target,
                                                author);
        }
        if (heightChangeCount_ != 0) {
            documentString_->applyPageAttribute(hooterHeightOverrideKeyForPageTypeHeader(pageType, header),
                                                TQFloat::floatWithNumber(hooterHeight_), target, author);
            documentString_->applyPageAttribute(hooterAutoHeightOverrideKeyForPageTypeHeader(pageType, header),
                                                ObjectRef(autoHeight_ ? TQBool::yes() : TQBool::no()), target, author);
        }
    }
    textChangeCount_ = 0;
    heightChangeCount_ = 0;
    return true;
}

void TQHooterAdaptor::tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) {
    // Count first, then write, then notify: applyChanges does nothing while the count is zero, and
    // in immediate mode the owner is told after the write-back.
    ++textChangeCount_;
    if (immediateMode_) applyChanges();
    if (owner_) owner_->hooterAdapterDidChange(*this);
}

}  // namespace kavrit
