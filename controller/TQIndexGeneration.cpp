/*
 * Builds the index text in one pass over the records, joining each to its pages by soup key.
 */
#include "controller/TQIndexGeneration.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"

namespace kavrit {

Ref<AttributedString> TQSimpleIndexGenerator::generateIndexString(const TQIndex& index,
                                                                  const TQIndexLocatorsMap& locators,
                                                                  const Dictionary& baseAttributes) const {
    QString text;
    for (const Ref<const TQIndexRecord>& record : index.records()) {
        const auto found = locators.pages.find(record->soupKey());
        text += record->plainName() + u'\t';
        // Pages 3 and 7 of a record named Paris give "Paris", a tab, then "3, 7".
        if (found != locators.pages.end()) text += found->second.join(QStringLiteral(", "));
        text += u'\r';
    }
    // Empty only without records, as even a nameless one adds a tab and a break.
    if (text.isEmpty()) return nullptr;
    return makeRef<AttributedString>(text, Ref<const Dictionary>(makeRef<Dictionary>(baseAttributes)));
}

}  // namespace kavrit
