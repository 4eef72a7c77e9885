#pragma once
// An editable copy of one header or footer text with its height: the text editor works on the
// copy (textWrapper), and the adaptor writes the copy, its height and the automatic-height flag
// back into the document text as page attributes of the part's page style range, in one
// modification of the document string with the owner's change author, when asked (applyChanges)
// or after every change of the copy in immediate mode. The copy's tables are copies with their
// caches cleared, so that they never share renderings with the document's.
//
// Failures: applyChanges with nothing pending answers false and changes nothing; without an owner
// the written attributes carry no author. Main thread only.

#include "editing/TQTextEditorOwner.h"

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQString.h"

#include <cstdint>

namespace kavrit {

class TQHooterAdaptor;
class TQUndoManager;

class TQHooterAdaptorOwner {
public:
    virtual ~TQHooterAdaptorOwner() = default;
    // The copy or the height changed.
    virtual void hooterAdapterDidChange(TQHooterAdaptor& adaptor) = 0;
    // Gives the author of written-back attributes; may be null.
    virtual TQTrackChangesInfoProvider* trackChangesInfoProvider() = 0;
};

class TQHooterAdaptor final : public Object, public TQStringClient {
public:
    // The owner and the undo manager are not retained (either may be null).
    TQHooterAdaptor(Ref<TQString> documentString, Ref<const TQDocumentPart> documentPart, TQUndoManager* undoManager,
                    TQHooterAdaptorOwner* owner);
    ~TQHooterAdaptor() override;

    TQString& textWrapper() const { return *textWrapper_; }
    const Ref<const TQDocumentPart>& documentPart() const { return documentPart_; }
    double hooterHeight() const { return hooterHeight_; }
    bool autoHeight() const { return autoHeight_; }
    std::uint64_t textChangeCount() const { return textChangeCount_; }
    bool isDirty() const { return textChangeCount_ != 0 || heightChangeCount_ != 0; }
    // Writes back what changed; false when nothing was pending.
    bool applyChanges();

    void setUndoManager(TQUndoManager* undoManager);
    // Undoable; the copy is not rebuilt.
    void changeDocumentPart(Ref<const TQDocumentPart> part);
    // Undoable; tells the owner.
    void setHooterHeightAutoHeight(double height, bool autoHeight);
    // The height the layout found for the text: refused when equal, and when smaller for a
    // fixed-height part; taken, it makes the part automatic. Not undoable, no notice.
    bool setAutoHooterHeight(double height);
    void setImmediateMode(bool immediate) { immediateMode_ = immediate; }
    bool immediateMode() const { return immediateMode_; }

    // A copy whose tables are copies with their caches cleared.
    static Ref<AttributedString> processHooterString(const AttributedString& s);

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;

private:
    template <class Action>
    void registerUndo(Action action);

    TQHooterAdaptorOwner* owner_;
    Ref<TQString> documentString_;
    Ref<const TQDocumentPart> documentPart_;
    Ref<TQString> textWrapper_;
    double hooterHeight_ = 0;
    bool autoHeight_ = false;
    TQUndoManager* undoManager_;
    std::uint64_t textChangeCount_ = 0;
    std::uint64_t heightChangeCount_ = 0;
    bool immediateMode_ = false;
    // What the undo actions hold: expires with the adaptor.
    std::shared_ptr<TQHooterAdaptor*> life_ = std::make_shared<TQHooterAdaptor*>(this);
};

}  // namespace kavrit
