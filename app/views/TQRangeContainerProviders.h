#pragma once
// The container provider of a position inside an inline's text or a table cell, as the document
// view and the rich-text field both make it: annotations (the bubble), autotitles, citations,
// hyperlinks, text boxes and cells, each over the provider of the text that holds it. Providers
// are made for each request and live until the next turn of the event loop (TQProviderPool), so
// a caller uses one within the call that asked for it.
//
// Failures: no provider for a plain location (the caller answers its part's), for the types
// without a text of their own (cross references to dates), for an element the string does not
// hold at the location, and for a non-plain location outside cells. Main thread only.

#include "render/TQRenderTreeQueries.h"
#include "render/TQRenderedPageContainer.h"

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/AttributedString.h"

#include <QObject>

#include <functional>
#include <vector>

namespace kavrit {

// Declared by editing (the comments' providers); maps has a pane-side class of the same name, so
// this header names it only.
class TQAnnotationBubbleContainer;

// What the providers are made over.
struct TQRangeContainerSources {
    // The top string of the location's part (none for a floating element's).
    const AttributedString* partText = nullptr;
    // The inline object at a location (text boxes, floating ones too).
    std::function<ObjectRef(const TQDocumentTextRange&)> inlineAtLocation;
    // The provider of the location's part: master of citations, hyperlinks, cells and text boxes.
    const TQStrikeContainerProvider* partProvider = nullptr;
    // Master of autotitle titles (the document view itself, the field).
    const TQStrikeContainerProvider* autotitleMaster = nullptr;
    // Floating text boxes' pages; none in a field.
    TQRenderedPageContainer* pages = nullptr;
    // Comments' bubbles; none in a field.
    TQAnnotationBubbleContainer* bubbles = nullptr;
};

// Keeps the providers made until the event loop turns again (or the pool goes).
class TQProviderPool {
public:
    TQProviderPool() = default;
    TQProviderPool(const TQProviderPool&) = delete;
    TQProviderPool& operator=(const TQProviderPool&) = delete;

    // Holds the object; answers the provider (the same object).
    template <class Provider>
    Provider* keep(Ref<Provider> provider) {
        Provider* p = provider.get();
        if (p) hold(Ref<Object>(std::move(provider)));
        return p;
    }
    std::size_t size() const { return held_.size(); }

private:
    void hold(Ref<Object> object);

    std::vector<Ref<Object>> held_;
    QObject releaseContext_;
    bool releaseScheduled_ = false;
};

// The provider of a non-plain range (see above), kept in the pool; null when there is none.
const TQStrikeContainerProvider* TQContainerProviderForRangeInInline(const TQDocumentTextRange& range,
                                                                     const TQRangeContainerSources& sources,
                                                                     TQProviderPool& pool);

}  // namespace kavrit
