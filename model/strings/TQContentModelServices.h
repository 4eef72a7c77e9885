#pragma once
// What model-text passes use of the content model's objects not written yet: autotitles, citations
// and story points. These are the abstract classes those objects will derive from; the
// model text holds them as attribute values under the inline keys. The inline ones derive from the
// contract of model/content (TQInlineElement.h); the written classes (notes, tables and cells, text boxes,
// floating elements, hyperlinks, live locators, dates, tag sets, comments, change authors,
// tracked-change records, ...) are included from there.
//
// The objects are immutable model objects (held as Ref<const T>). The texts some of them hold are
// the exception: the methods that say so answer the object's own string, which the caller may
// change in place, and the cache operations drop state kept inside the object.

#include "model/content/TQAnnotation.h"
#include "model/content/TQAttributesChange.h"
#include "model/content/TQAuthorColor.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineElement.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"
#include "model/content/TQTagSet.h"
#include "model/content/TQTextBox.h"

#include "model/styles/TQStyle.h"

#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQAutotitle : public TQInlineElement, public TQStyleHolding {
public:
    // The flow the autotitle belongs to.
    virtual TQAutotitleFlowSpec streamSpec() const = 0;
    // The title: model text ending with its end-of-text character.
    virtual Ref<const AttributedString> attributedTitle() const = 0;
    // The number of placeholder characters the autotitle occupies.
    virtual std::uint64_t modelStringLength() const = 0;
    virtual Ref<const TQAutotitle>
    autotitleByReplacingAttributedTitleModelStringLength(const Ref<const AttributedString>& title,
                                                         std::uint64_t modelStringLength) const = 0;
};

// What text walks ask of a document's autotitle setup: whether an autotitle shows its title.
class TQAutotitleFormat : public Object {
public:
    // Some element of the format is the title element.
    virtual bool containsTitleElement() const = 0;
};

class TQAutotitleFlow : public Object {
public:
    // The main format: how the autotitle is shown in the text.
    virtual Ref<const TQAutotitleFormat> regularFormat() const = 0;
};

class TQAutotitleSetup : public Object {
public:
    // The flow at that level and index; null when the setup has none.
    virtual Ref<const TQAutotitleFlow> autotitleFlowForSpec(TQAutotitleFlowSpec spec) const = 0;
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

}  // namespace kavrit
