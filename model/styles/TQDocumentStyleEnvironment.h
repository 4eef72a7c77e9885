#pragma once
// A document's styles: its style set plus the private styles (those the document uses that the
// set does not hold), and the matching method decoded styles are resolved with. Decoded styles
// are matched first against the set's related styles (its styles and every style they refer to,
// computed once and cached), then against the private styles; what matches nothing is kept as
// a private style.

#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include <array>

namespace kavrit {

class TQDocumentStyleEnvironment final : public TQStyleEnvironment {
public:
    // Method 2, no private styles, every changed flag set.
    explicit TQDocumentStyleEnvironment(Ref<TQStyleSet> styleSet);
    // The private arrays are copied; privateChanged holds the flags of the character to page kinds.
    TQDocumentStyleEnvironment(Ref<TQStyleSet> styleSet, TQStyleMatchingMethod method,
                               TQStyleArraysByKind privateStyles, std::array<bool, 5> privateChanged);
    static Ref<TQDocumentStyleEnvironment> styleEnvironmentWithStyleSet(Ref<TQStyleSet> styleSet);

    Ref<TQStyleEnvironment> copy() const override;

    Ref<TQStyleSet> styleSet() const override { return styleSet_; }
    // Replaces the set and purges the related-styles cache.
    void setStyleSet(Ref<TQStyleSet> styleSet);
    TQStyleMatchingMethod matchingMethod() const { return matchingMethod_; }
    void setStyleMatchingMethod(TQStyleMatchingMethod method) override { matchingMethod_ = method; }

    // The set's allRelatedStyles, made on first use.
    const Ref<TQStyleSet>& styleSetRelatedStyles();
    // Drops the cache and sets the changed flags.
    void purgeRelatedStylesCache();
    void stylesChangedRendering() { purgeRelatedStylesCache(); }
    // Removes from each private array every style held by the set's list of the kind; sets the flags.
    void subtractWithSet(const TQStyleSet& styleSet);

    // Sets the method and installs this environment as the context of all seven kinds.
    void installAsContext(TQStyleMatchingMethod method);
    void uninstallAsContext();
    // Method 1 (pasting, reloading embedded styles).
    void unarchiveWrapperStart() override { installAsContext(1); }
    void unarchiveWrapperEnd() override { uninstallAsContext(); }

    Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) override;
    // Matches decoded against the list by method; copies with a new ID go to newStyles.
    static Ref<TQStyle> matchStyleInArrayMethodNewStylesArray(const TQStyle& decoded, const TQStyleArray& styles,
                                                              TQStyleMatchingMethod method, TQStyleArray& newStyles);

    Ref<TQStyle> styleWithNameOrIDOfKind(const std::optional<QString>& name, const std::optional<QString>& styleID,
                                         TQStyleKind kind) override;
    // The related and then the private styles of the kind that the set's own list does not hold,
    // without repeats; clears the kind's changed flag.
    TQStyleArray privateStylesOfKind(TQStyleKind kind) override;
    bool privateStylesChangedOfKind(TQStyleKind kind) const override;
    // The registered private styles of the kind, as they are held.
    const TQStyleArray& registeredPrivateStylesOfKind(TQStyleKind kind) const {
        return privateStyles_[static_cast<std::size_t>(kind)];
    }

private:
    static bool hasChangedFlag(TQStyleKind kind) {
        return static_cast<int>(kind) <= static_cast<int>(TQStyleKind::Page);
    }
    void setAllChangedFlags() { privateChanged_.fill(true); }

    Ref<TQStyleSet> styleSet_;
    Ref<TQStyleSet> cacheRelatedStyles_;
    TQStyleMatchingMethod matchingMethod_ = 2;
    TQStyleArraysByKind privateStyles_;
    std::array<bool, 5> privateChanged_;
};

}  // namespace kavrit
