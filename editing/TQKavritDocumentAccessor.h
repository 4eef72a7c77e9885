#pragma once
// Reads and changes inline objects, tables and comments at document text ranges anywhere in a
// document (main text, notes, headers and footers, text boxes), and tells whether a stored range
// still fits the document's texts. It knows no document: its delegate gives the attributed
// string of a part for reading and a string model of a part for writing, and the author of
// tracked changes.
//
// Replacing or deleting an inline while changes are tracked (the delegate answers an author)
// records the edit as that author's tracked change: the old run stays, marked deleted, and the new
// run is a tracked insertion; the answers are the change of the part's length either way.
//
// Failures: validateLocation never raises (an exception from the delegate answers false); the
// other operations expect valid locations, and a part without a string gives empty ranges and
// null objects. Main thread only.

#include "model/content/TQChangeAuthor.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>

namespace kavrit {

class TQMarkerType;

class TQKavritDocumentAccessorDelegate {
public:
    virtual ~TQKavritDocumentAccessorDelegate() = default;
    // The text of the part (main text, a note's, a header's or footer's, a floating text box's);
    // null when it has none. May raise for a part it does not know.
    virtual Ref<const AttributedString> attributedStringForDocumentPart(const TQDocumentPart& part) = 0;
    // A string model whose edits reach the document.
    virtual Ref<TQString> textWrapperForDocumentPart(const TQDocumentPart& part) = 0;
    // The author of tracked changes; null while changes are not tracked.
    virtual Ref<const TQChangeAuthor> changeAuthorForDocumentAccessor() { return nullptr; }
};

class TQKavritDocumentAccessor final : public Object {
public:
    // The delegate is not retained.
    explicit TQKavritDocumentAccessor(TQKavritDocumentAccessorDelegate* delegate) : delegate_(delegate) {}

    // The string in which the location's fine offset counts; a text box of a floating-element part
    // is read through the main text's floating elements at the part's page range start.
    Ref<const AttributedString> attributedStringAtLocation(const TQDocumentTextRange& location) const;
    // The range of the variable-length inline or comment at the location.
    Ref<const TQDocumentTextRange> rangeOfTextInlineAtLocation(const TQDocumentTextRange& location) const;
    // The location (in or on a table) stepped out of its table, over the table's run.
    Ref<const TQDocumentTextRange> rangeOfTableAtLocation(const TQDocumentTextRange& location) const;
    Ref<const TQDocumentTextRange> rangeOfAnnotationWithIDAtLocation(std::uint64_t annotationID,
                                                                     const TQDocumentTextRange& location) const;
    // A range of cells of one table character counted from the table's first character.
    Ref<const TQDocumentTextRange> relativeToAbsoluteTableInlineLocation(const TQDocumentTextRange& location) const;
    // The inline object at the location; marker, when given, receives its run's marker (or null).
    ObjectRef inlineAtLocationMarker(const TQDocumentTextRange& location, const TQMarkerType** marker) const;
    ObjectRef inlineAtLocation(const TQDocumentTextRange& location) const {
        return inlineAtLocationMarker(location, nullptr);
    }
    // The change of the part's length (0 for comments).
    std::int64_t replaceInlineAtLocationWithInline(const TQDocumentTextRange& location, const Object& replacement);
    std::int64_t deleteInlineAtLocation(const TQDocumentTextRange& location);
    // The location can be used in the document as it is now.
    bool validateLocation(const TQDocumentTextRange& location) const;

private:
    Ref<const AttributedString> partString(const TQDocumentPart& part) const;
    // The floating text box of a floating-element part at an inline location of type text box.
    ObjectRef floatingTextBox(const TQDocumentTextRange& location) const;
    bool validateLocationUnguarded(const TQDocumentTextRange& location) const;

    TQKavritDocumentAccessorDelegate* delegate_;
};

}  // namespace kavrit
