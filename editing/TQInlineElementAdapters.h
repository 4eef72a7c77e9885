#pragma once
// Editable copies for elements whose text an editor changes in place: an autotitle's title
// (TQAutotitleInlineEditorAdapter: every change of the copy rebuilds the autotitle in the parent
// string, with the model length its format gives, and gives the references to it their new
// lengths) and the string that holds an inline element (TQInlineElementAdaptor: the part's text,
// or inside a table cell a string model of the cell whose changes are written back into the
// table at once).
//
// Failures: cellString outside a cell raises kInternalInconsistencyException ("TQInlineElementAdaptor:
// cellString not inside cell"). Main thread only.

#include "editing/TQInlineTextContainerProviders.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQChangeAuthor.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

#include <cstdint>

namespace kavrit {

class TQAutotitleInlineEditorAdapterDelegate {
public:
    virtual ~TQAutotitleInlineEditorAdapterDelegate() = default;
    // The setup whose flows give the autotitle's format; may be null.
    virtual TQAutotitleSetup* autotitleSetup() = 0;
};

class TQAutotitleInlineEditorAdapter final : public Object,
                                             public TQStringClient,
                                             public TQElementLengthChangeNotificationClient,
                                             public TQAutotitleContainerProviderDelegate,
                                             public TQStringModelProvider {
public:
    // The parent provider (not owned) is the master of the title's provider; the delegate is not
    // retained.
    TQAutotitleInlineEditorAdapter(Ref<TQString> parentString, std::uint64_t autotitleOffset,
                                   const TQStrikeContainerProvider* parentContainerProvider,
                                   TQAutotitleInlineEditorAdapterDelegate* delegate);
    ~TQAutotitleInlineEditorAdapter() override;

    std::uint64_t autotitleOffset() const { return autotitleOffset_; }
    void setAutotitleRangeOffset(std::uint64_t offset) { autotitleOffset_ = offset; }
    Range autotitleRange() const;
    Range getAutotitleRange() const override { return autotitleRange(); }
    std::uint64_t autotitleIdentification() const;
    TQAutotitleContainerProvider& containerProvider() const { return *containerProvider_; }
    const Ref<const TQChangeAuthor>& autotitleInsertionAuthor() const { return insertionAuthor_; }

    // The copy of the title, made on first request.
    TQString* provideStringModelForObject(const Object* object) override;
    void clearEditableString();

    // A caret in the main column at the autotitle's offset; setting it moves the offset.
    Ref<TQDocumentTextRange> getLengthChangeReferencePointRange() const;
    void setLengthChangeReferencePointRange(const TQDocumentTextRange& range);
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override;

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;

private:
    void buildAutotitle();

    TQAutotitleInlineEditorAdapterDelegate* delegate_;
    Ref<TQString> editableString_;
    Ref<TQString> parentString_;
    std::uint64_t autotitleOffset_;
    std::int64_t inhibitStringUpdate_ = 0;
    Ref<TQAutotitleContainerProvider> containerProvider_;
    Ref<const TQChangeAuthor> insertionAuthor_;
};

// What an inline element editor asks of its model: the string that holds the element.
class TQInlineElementEditorModel {
public:
    virtual ~TQInlineElementEditorModel() = default;
    virtual TQString& containerStringModel() = 0;
};

class TQInlineElementAdaptor final : public Object, public TQStringClient, public TQInlineElementEditorModel {
public:
    TQInlineElementAdaptor(Ref<TQString> documentPartString, Ref<const TQDocumentTextRange> inlineElementLocation);
    ~TQInlineElementAdaptor() override;

    void setDocumentPartString(Ref<TQString> documentPartString);
    // Stores the location and drops the cell string.
    void setInlineElementLocation(Ref<const TQDocumentTextRange> location);
    void setDocumentPartStringInlineElementLocation(Ref<TQString> documentPartString,
                                                    Ref<const TQDocumentTextRange> location);
    const Ref<const TQDocumentTextRange>& inlineElementLocation() const { return location_; }
    TQTextLocation inlineElementTextLocation() const { return location_->location(); }

    // The cell string in a cell, else the part's string.
    TQString& containerString();
    TQString& containerStringModel() override { return containerString(); }
    TQString& cellString();
    void clearCellString();

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;

private:
    Ref<TQString> documentPartString_;
    Ref<TQString> cellString_;
    // A cell string dropped while it may still be telling its clients; freed at the next drop.
    Ref<TQString> droppedCellString_;
    Ref<const TQDocumentTextRange> location_;
};

}  // namespace kavrit
