#pragma once
// What a cross-reference map asks of the document that flows (the document model, the preview
// loader, the flow cycle of TQXRefFlowCycle.h): the autotitle setup, variables and map, the page
// number text of a main-text offset, the model text, and the damage of a note's cached lines.
// Apart from the map, so that its owners do not bring the map in.

#include "base/TQValueTypes.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class AttributedString;
class TQAutotitleMap;
class TQAutotitleSetup;
class TQNote;
class TQTextVariableProvider;

class TQXRefMapOwner {
public:
    virtual ~TQXRefMapOwner() = default;
    virtual const TQAutotitleSetup* autotitleSetup() const = 0;
    virtual const TQTextVariableProvider* variableProvider() const = 0;
    // The autotitle map of the flow; null for none.
    virtual const TQAutotitleMap* autotitleMap() const = 0;
    // The page number text of the page that holds the main-text offset; null when none.
    virtual QString pageNumberStringForOffset(std::uint64_t offset) const = 0;
    // The document's model text; null for none.
    virtual const AttributedString* documentAttributedString() const = 0;
    // The note's cached lines over the range of its text must be built again (the note layout's
    // refresh range). The base ignores it.
    virtual void addNoteRefreshRange(const TQNote& note, Range range) const {
        (void)note;
        (void)range;
    }
};

}  // namespace kavrit
