#pragma once
// A graphics state saved for the length of a scope: the constructor saves the context's state,
// the destructor restores it, however the scope ends (by return or by an exception), so a throw
// in the middle of drawing cannot leave the caller drawing with a transform, clip or colour it did
// not set. Code outside platform/graphics saves and restores only through this class;
// TQGraphicsContext::saveState and restoreState are the primitives it calls, and only the contexts
// themselves and their own tests call them directly.
//
//     const TQGraphicsStateScope state(*context);
//     context->translateCTM(origin.x, origin.y);
//
// A scope must be named. The unnamed forms do not do what they seem to: a temporary
// (`TQGraphicsStateScope{*context};`) restores at the end of its own statement, which the
// compilers report (the constructor is nodiscard), and `TQGraphicsStateScope(*context);` declares
// a variable named context, which does not compile. A state saved on some paths only is an
// std::optional<TQGraphicsStateScope>, emplaced where it is saved. Scopes nest as saves do; one
// begun inside a transparency layer must end before the layer does.

#include "platform/graphics/TQGraphicsContext.h"

namespace kavrit {

class TQGraphicsStateScope {
public:
    [[nodiscard]] explicit TQGraphicsStateScope(TQGraphicsContext& context) : context_(context) {
        context_.saveState();
    }
    ~TQGraphicsStateScope() { context_.restoreState(); }
    TQGraphicsStateScope(const TQGraphicsStateScope&) = delete;
    TQGraphicsStateScope& operator=(const TQGraphicsStateScope&) = delete;
    TQGraphicsStateScope(TQGraphicsStateScope&&) = delete;
    TQGraphicsStateScope& operator=(TQGraphicsStateScope&&) = delete;

private:
    TQGraphicsContext& context_;
};

}  // namespace kavrit
