#pragma once
// The index of a document as text: the locators of every index record (the page numbers of its
// marks) and the generator that turns a document index and the locators into model text. The
// index subsystem brings the full generator (groups, formats, cross references between records);
// TQSimpleIndexGenerator is the small one the document model uses until then.

#include "platform/foundation/AttributedString.h"

#include <QString>
#include <QStringList>

#include <map>

namespace kavrit {

class TQIndex;

// Record soup key to the page number strings of its marks, in page order, each page once.
struct TQIndexLocatorsMap {
    std::map<QString, QStringList> pages;
    bool operator==(const TQIndexLocatorsMap&) const = default;
};

class TQIndexGenerator {
public:
    virtual ~TQIndexGenerator() = default;
    // The index's text under the base attributes, ending with a paragraph break; null when it
    // lists nothing.
    virtual Ref<AttributedString> generateIndexString(const TQIndex& index, const TQIndexLocatorsMap& locators,
                                                      const Dictionary& baseAttributes) const = 0;
};

// One paragraph a record of the index, in the index's order: its plain name, a tab and its pages
// joined by ", " (nothing after the tab for a record without marks).
class TQSimpleIndexGenerator final : public TQIndexGenerator {
public:
    Ref<AttributedString> generateIndexString(const TQIndex& index, const TQIndexLocatorsMap& locators,
                                              const Dictionary& baseAttributes) const override;
};

}  // namespace kavrit
