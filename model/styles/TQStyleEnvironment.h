#pragma once
// The styles a decoding resolves against: a style set and the styles decoded beside it. An
// environment brackets an unarchiving (TQXMLUnarchiverEnvironment: it installs its context for
// all seven kinds at the start and removes it at the end) and is itself the context.

#include "model/styles/TQStyleContext.h"

#include "base/archive/TQXMLUnarchiverEnvironment.h"

#include <QString>

#include <optional>

namespace kavrit {

class TQStyleSet;

class TQStyleEnvironment : public TQStyleContext, public TQXMLUnarchiverEnvironment {
public:
    // The style set, or null.
    virtual Ref<TQStyleSet> styleSet() const = 0;
    // The context to install; environments are their own context.
    virtual TQStyleContext* styleContext() { return this; }
    // A style of the kind with the ID (answered at once) or, failing that, the name; null for none.
    virtual Ref<TQStyle> styleWithNameOrIDOfKind(const std::optional<QString>& name,
                                                 const std::optional<QString>& styleID, TQStyleKind kind) = 0;
    // Styles the document uses that its set does not hold, for the character to page kinds (the
    // note and index kinds have none); each call clears the kind's changed flag.
    virtual TQStyleArray privateStylesOfKind(TQStyleKind kind) = 0;
    virtual bool privateStylesChangedOfKind(TQStyleKind kind) const = 0;

    TQStyleArray privateCharacterStyles() { return privateStylesOfKind(TQStyleKind::Character); }
    TQStyleArray privateParagraphStyles() { return privateStylesOfKind(TQStyleKind::Paragraph); }
    TQStyleArray privateListStyles() { return privateStylesOfKind(TQStyleKind::List); }
    TQStyleArray privateSectionStyles() { return privateStylesOfKind(TQStyleKind::Section); }
    TQStyleArray privatePageStyles() { return privateStylesOfKind(TQStyleKind::Page); }
    bool privateCharacterStylesChanged() const { return privateStylesChangedOfKind(TQStyleKind::Character); }
    bool privateParagraphStylesChanged() const { return privateStylesChangedOfKind(TQStyleKind::Paragraph); }
    bool privateListStylesChanged() const { return privateStylesChangedOfKind(TQStyleKind::List); }
    bool privateSectionStylesChanged() const { return privateStylesChangedOfKind(TQStyleKind::Section); }
    bool privatePageStylesChanged() const { return privateStylesChangedOfKind(TQStyleKind::Page); }

    // A new environment owned by the caller.
    virtual Ref<TQStyleEnvironment> copy() const = 0;
};

}  // namespace kavrit
