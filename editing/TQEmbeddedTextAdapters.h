#pragma once
// Editable copies of texts that live inside an object of the document text: a comment's content
// (TQAnnotationAdapter: written back when asked, or after every change in immediate mode) and the
// rendered text of a hyperlink or a citation (written back at every change, also inside a table
// cell: the cell's contents are edited in a string model of their own, and the cell is written
// back into the table of the part's text as one replaced table attribute). A lock keeps an
// adapter from dropping the copy being edited when its own write-back notifies it; an edit of the
// part's text by anyone else drops the copies, which are made again on the next request.
//
// Every write-back is one change of the part's string model, so one undo step of its undo
// manager. Failures: cellString outside a cell raises kInternalInconsistencyException with the
// class's message. Main thread only.

#include "editing/TQInlineTextContainerProviders.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQInlineElement.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

#include <cstdint>

namespace kavrit {

class TQAnnotationAdapter;
class TQUndoManager;

// A string model over a copy of the contents of the location's cell in s (no undo manager, no
// page and section attributes, inside a table); an empty one when s has no such cell.
Ref<TQString> TQCellStringModelAtTextLocation(const TQString& s, TQTextLocation location);
// The cell's new contents written into a copy of s's table at the location, which replaces the
// table object over its one character (one change of s).
void TQWriteCellStringIntoTable(TQString& s, TQTextLocation location, const AttributedString& contents);

class TQAnnotationAdapterDelegate {
public:
    virtual ~TQAnnotationAdapterDelegate() = default;
    // The copy changed.
    virtual void annotationAdapterDidChange(TQAnnotationAdapter& adapter) = 0;
};

class TQAnnotationAdapter final : public Object, public TQStringClient {
public:
    // The copy shows the annotation character, paragraph and list styles. The delegate and the
    // undo manager are not retained.
    TQAnnotationAdapter(Ref<TQString> documentPartWrapper, Ref<const TQDocumentTextRange> annotationDocumentTextRange,
                        std::uint64_t annotationID, TQUndoManager* undoManager, TQAnnotationAdapterDelegate* delegate);
    ~TQAnnotationAdapter() override;

    TQString& textWrapper() const { return *annotationWrapper_; }
    const Ref<const TQDocumentTextRange>& annotationDocumentTextRange() const { return annotationDocumentTextRange_; }
    void setAnnotationDocumentTextRange(Ref<const TQDocumentTextRange> range) {
        annotationDocumentTextRange_ = std::move(range);
    }
    std::uint64_t annotationID() const { return annotationID_; }
    void setImmediateMode(bool immediate) { immediateMode_ = immediate; }
    std::uint64_t textChangeCount() const { return textChangeCount_; }
    Ref<const TQAnnotation> originalAnnotation() const;
    // The copy without its display styles becomes the annotation's content.
    void applyChanges();

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;

private:
    TQAnnotationAdapterDelegate* delegate_;
    Ref<const TQDocumentTextRange> annotationDocumentTextRange_;
    Ref<TQString> documentPartWrapper_;
    std::uint64_t annotationID_;
    TQUndoManager* undoManager_;
    Ref<TQString> annotationWrapper_;
    bool immediateMode_ = false;
    std::uint64_t textChangeCount_ = 0;
};

// What hyperlink and citation adapters share: the run of the element's characters, its rendered
// text as the copy, the cell's string model, the lock.
class TQInlineRunEditorAdapter : public Object, public TQStringClient, public TQStringModelProvider {
public:
    ~TQInlineRunEditorAdapter() override;

    // The copy, made on first request.
    TQString* provideStringModelForObject(const Object* object) override;
    // The cell's contents as a string model, made on first request.
    TQString& cellString();
    // The cell string in a cell, else the parent string.
    TQString& containingString();
    TQString& parentString() const { return *parentString_; }
    // The element's run in the containing string.
    Range elementRange();
    // The range attribute editors act on: the whole table in a cell, else the element's run.
    Range parentStringRange();
    // The copy's starting text: the element's rendered text; a text of one character takes the
    // character attributes at the element.
    Ref<AttributedString> elementRenderedString();
    const Ref<const TQDocumentTextRange>& location() const { return location_; }
    TQTextLocation textLocation() const { return location_ ? location_->location() : TQTextLocation{}; }
    const Ref<const TQChangeAuthor>& insertionAuthor() const { return insertionAuthor_; }
    // Writes the cell string into a copy of the parent's table, over the table character.
    void propagateCellChangesToParent();

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;

protected:
    TQInlineRunEditorAdapter(Ref<TQString> parentString, Ref<const TQDocumentTextRange> location);
    // Moves to the element's new location and drops both copies.
    void moveTo(Ref<const TQDocumentTextRange> location);
    void replaceParentString(Ref<TQString> parentString);
    // The element at the location's fine offset of the containing string.
    const Object* element();
    virtual const QString& elementKey() const = 0;
    virtual Range runRangeAtOffset(const AttributedString& s, std::uint64_t offset) const = 0;
    virtual Ref<const AttributedString> renderedStringOf(const Object& element) const = 0;
    virtual Ref<const TQInlineElement> bySettingRenderedString(const Object& element,
                                                               const AttributedString& rendered) const = 0;
    virtual QString cellStringFault() const = 0;
    // The container provider follows the location.
    virtual void locationMoved() = 0;

private:
    void dropCopies();
    void writeElement();

    Ref<TQString> editableString_;
    Ref<TQString> cellString_;
    Ref<TQString> parentString_;
    std::int64_t lock_ = 0;
    Ref<const TQChangeAuthor> insertionAuthor_;
    Ref<const TQDocumentTextRange> location_;
};

class TQHyperlinkEditorAdapter final : public TQInlineRunEditorAdapter {
public:
    // The master provider is not owned (see TQInlineTextContainerProviders.h).
    TQHyperlinkEditorAdapter(Ref<TQString> parentString, Ref<const TQDocumentTextRange> hyperlinkLocation,
                             const TQStrikeContainerProvider* masterContainerProvider);

    // The note holding the hyperlink was replaced by a new note object.
    void setParentStringHyperlinkLocationMasterContainerProvider(Ref<TQString> parentString,
                                                                 Ref<const TQDocumentTextRange> location,
                                                                 const TQStrikeContainerProvider* master);
    void setHyperlinkLocation(Ref<const TQDocumentTextRange> location) { moveTo(std::move(location)); }
    const Ref<const TQDocumentTextRange>& hyperlinkLocation() const { return location(); }
    TQTextLocation hyperlinkTextLocation() const { return textLocation(); }
    TQHyperlinkContainerProvider& containerProvider() const { return *containerProvider_; }
    const Ref<const TQChangeAuthor>& hyperlinkInsertionAuthor() const { return insertionAuthor(); }

protected:
    const QString& elementKey() const override;
    Range runRangeAtOffset(const AttributedString& s, std::uint64_t offset) const override;
    Ref<const AttributedString> renderedStringOf(const Object& element) const override;
    Ref<const TQInlineElement> bySettingRenderedString(const Object& element,
                                                       const AttributedString& rendered) const override;
    QString cellStringFault() const override {
        return QStringLiteral("TQHyperlinkEditorAdapter: cellString not inside cell");
    }
    void locationMoved() override;

private:
    Ref<TQHyperlinkContainerProvider> containerProvider_;
};

class TQCitationEditorAdapter final : public TQInlineRunEditorAdapter {
public:
    TQCitationEditorAdapter(Ref<TQString> parentString, Ref<const TQDocumentTextRange> citationLocation,
                            const TQStrikeContainerProvider* masterContainerProvider);

    void setParentStringCitationLocationMasterContainerProvider(Ref<TQString> parentString,
                                                                Ref<const TQDocumentTextRange> location,
                                                                const TQStrikeContainerProvider* master);
    void setCitationLocation(Ref<const TQDocumentTextRange> location) { moveTo(std::move(location)); }
    const Ref<const TQDocumentTextRange>& citationLocation() const { return location(); }
    TQTextLocation citationTextLocation() const { return textLocation(); }
    TQCitationContainerProvider& containerProvider() const { return *containerProvider_; }
    const Ref<const TQChangeAuthor>& citationInsertionAuthor() const { return insertionAuthor(); }

protected:
    const QString& elementKey() const override;
    Range runRangeAtOffset(const AttributedString& s, std::uint64_t offset) const override;
    Ref<const AttributedString> renderedStringOf(const Object& element) const override;
    Ref<const TQInlineElement> bySettingRenderedString(const Object& element,
                                                       const AttributedString& rendered) const override;
    QString cellStringFault() const override {
        return QStringLiteral("TQCitationEditorAdapter: cellString not inside cell");
    }
    void locationMoved() override;

private:
    Ref<TQCitationContainerProvider> containerProvider_;
};

}  // namespace kavrit
