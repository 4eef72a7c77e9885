#pragma once
// What model-text passes use of the content model's objects not written yet: tables and cells,
// notes, citations, story points, text boxes and floating elements. These are the abstract classes
// those objects will derive from; the model text holds them as attribute values under the inline
// keys. The inline ones derive from the contract of model/content (TQInlineElement.h); the written
// classes (hyperlinks, live locators, dates, tag sets, comments, change authors, tracked-change
// records, autotitles with their formats, flows and setup, ...) are included from there.
//
// The objects are immutable model objects (held as Ref<const T>). The texts some of them hold are
// the exception: the methods that say so answer the object's own string, which the caller may
// change in place, and the cache operations drop state kept inside the object.

#include "model/content/TQAnnotation.h"
#include "model/content/TQAttributesChange.h"
#include "model/content/TQAuthorColor.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineElement.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQTagSet.h"

#include "model/styles/TQStyle.h"

#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQTableCell : public Object {
public:
    // The cell's model string (ending with the end-of-text character), changed in place by the caller.
    virtual Ref<AttributedString> contents() const = 0;
    // Origin: column and row index; size in cells.
    virtual TQGridRect gridRect() const = 0;
    // Drops the cell's rendering cache (as clearCache) and answers contents() for change in place.
    virtual Ref<AttributedString> willChangeContents() const = 0;
    // contents() for change in place, clearing nothing.
    virtual Ref<AttributedString> tableCellSkankyGetMutableAttributedString() const = 0;
    // Releases the cached rendering and the cached page-number and total-pages strings, resets the
    // cached width and the variable change count, so that the cell is laid out again.
    virtual void clearCache() const = 0;
    // Drops the spelling marks of the cell's cached rendering (the render tree's cache).
    virtual void removeSpellingMarkRenderingFromCache() const {}
};

class TQTable : public TQInlineElement, public TQStyleHolding {
public:
    // Shared by the row groups of one table (compared by value).
    virtual std::uint64_t identification() const = 0;
    // The cells in cell-index order (row by row as stored).
    virtual const std::vector<Ref<const TQTableCell>>& cells() const = 0;

    // The cell at the location's cell index: cellIndex for a location in a cell, offsetInsideInline
    // for a table location. Any other location raises kInternalInconsistencyException ("tqindex_t
    // TQTextLocationGetCellIndex(TQTextLocation): not a table location"); an index past the cells
    // raises kRangeException.
    Ref<const TQTableCell> cellAtTextLocation(TQTextLocation location) const;

    // Drops the table's rendering caches (the render tree's cache).
    virtual void clearCache(bool flag) const { (void)flag; }
};

class TQNote : public TQInlineElement, public TQStyleHolding {
public:
    // The note's model text, changed in place by the caller.
    virtual Ref<AttributedString> text() const = 0;
    virtual Ref<AttributedString> skankyGetMutableAttributedString() const = 0;
    // Drops the note's cached layout; the note class bound by the layout build answers it.
    virtual void flushCaches() const {}
    // The note stream the note belongs to, compared by identity; null when it has none.
    virtual const Object* noteStream() const { return nullptr; }
};

class TQExternalCitation : public TQInlineElement, public TQStyleHolding {
public:
    // The shown text, built on first use and kept; its last character is U+F41A or U+F41B.
    virtual Ref<const AttributedString> renderedString() const = 0;
    // A copy whose shown text is the given rendered string less its last character.
    virtual Ref<const TQExternalCitation>
    citationBySettingNewRenderedString(const Ref<const AttributedString>& renderedString) const = 0;
};

class TQStoryPoint : public TQInlineElement {
public:
    virtual QString name() const = 0;
};

// The graphic object of a text box (under kInlineElementObjectKey or held by a floating element).
class TQTextBox : public TQInlineElement {
public:
    // The text box's model string, ending with its end-of-text character.
    virtual Ref<const AttributedString> text() const = 0;
    // The same text, edited in place.
    virtual Ref<AttributedString> mutableTextString() const = 0;
};

class TQFloatingElement : public Object {
public:
    virtual ObjectRef graphicObject() const = 0;
};

// The floating elements attached to a page range (under kFloatingElementsKey).
class TQFloatingElementsContainer : public Object {
public:
    // A copy whose floating elements have new identities, for duplicated text.
    virtual Ref<const TQFloatingElementsContainer> duplicate() const = 0;
    // The floating elements of every page container whose graphic object is a text box, in order.
    virtual std::vector<Ref<const TQFloatingElement>> allTextBoxes() const = 0;
};

}  // namespace kavrit
