/*
 * Resolves decoded styles against a document's style set and collects those the set lacks.
 * matchStyleAndRegisterInContext tries the cached related styles, then the private array of the
 * kind, and registers what is left over. The matching method, which installAsContext sets, decides
 * in matchStyleInArrayMethodNewStylesArray what counts as a match. Changed flags tell a reader
 * that the private styles of a kind may differ from the last answer; privateStylesOfKind clears
 * the flag again.
 */
#include "model/styles/TQDocumentStyleEnvironment.h"

#include "model/styles/TQStyleList.h"

#include <utility>

namespace kavrit {

TQDocumentStyleEnvironment::TQDocumentStyleEnvironment(Ref<TQStyleSet> styleSet)
    : TQDocumentStyleEnvironment(std::move(styleSet), 2, TQStyleArraysByKind{}, {true, true, true, true, true}) {}

TQDocumentStyleEnvironment::TQDocumentStyleEnvironment(Ref<TQStyleSet> styleSet, TQStyleMatchingMethod method,
                                                       TQStyleArraysByKind privateStyles,
                                                       std::array<bool, 5> privateChanged)
    : styleSet_(std::move(styleSet)), matchingMethod_(method), privateStyles_(std::move(privateStyles)),
      privateChanged_(privateChanged) {
    // Later loops dereference the entries unchecked, so null refs are dropped here.
    for (auto& list : privateStyles_) std::erase(list, Ref<TQStyle>());
}

Ref<TQDocumentStyleEnvironment> TQDocumentStyleEnvironment::styleEnvironmentWithStyleSet(Ref<TQStyleSet> styleSet) {
    return makeRef<TQDocumentStyleEnvironment>(std::move(styleSet));
}

// The related-styles cache is left behind; the copy computes its own on first use.
Ref<TQStyleEnvironment> TQDocumentStyleEnvironment::copy() const {
    return makeRef<TQDocumentStyleEnvironment>(styleSet_, matchingMethod_, privateStyles_, privateChanged_);
}

void TQDocumentStyleEnvironment::setStyleSet(Ref<TQStyleSet> styleSet) {
    styleSet_ = std::move(styleSet);
    // The cached styles were derived from the old set and would still be matched if kept.
    cacheRelatedStyles_.reset();
}

const Ref<TQStyleSet>& TQDocumentStyleEnvironment::styleSetRelatedStyles() {
    if (!cacheRelatedStyles_) {
        // Without a style set a new one is made, so callers can dereference the answer.
        cacheRelatedStyles_ = styleSet_ ? styleSet_->allRelatedStyles()
                                        : makeRef<TQStyleSet>(QStringLiteral("all related styles of (null)"));
    }
    return cacheRelatedStyles_;
}

void TQDocumentStyleEnvironment::purgeRelatedStylesCache() {
    cacheRelatedStyles_.reset();
    // privateStylesOfKind also answers related styles, so dropping their cache may change its
    // result.
    setAllChangedFlags();
}

void TQDocumentStyleEnvironment::subtractWithSet(const TQStyleSet& styleSet) {
    for (TQStyleKind kind : kTQAllStyleKinds) {
        const TQStyleArray& held = styleSet.stylesOfKind(kind);
        std::erase_if(privateStyles_[static_cast<std::size_t>(kind)],
                      [&held](const Ref<TQStyle>& s) { return TQStyleArrayContainsStyle(held, *s); });
    }
    setAllChangedFlags();
}

void TQDocumentStyleEnvironment::installAsContext(TQStyleMatchingMethod method) {
    setStyleMatchingMethod(method);
    for (TQStyleKind kind : kTQAllStyleKinds) TQStyle::setStyleContextOverrideForKind(kind, this);
}

// Sets the overrides to null and leaves the matching method as installAsContext set it; an earlier
// override is not brought back.
void TQDocumentStyleEnvironment::uninstallAsContext() {
    for (TQStyleKind kind : kTQAllStyleKinds) TQStyle::setStyleContextOverrideForKind(kind, nullptr);
}

// Methods 4 and 5 accept the name alone. Methods 0 to 3 need the same name: 0, 2 and 3 then accept
// the same ID, 2 and 3 also equal attributes, while 1 wants both ID and attributes equal. Methods
// 6 and 7 accept equal attributes under any name. If nothing matches, 3, 5 and 7 append a copy of
// decoded and answer it; the others answer null.
Ref<TQStyle> TQDocumentStyleEnvironment::matchStyleInArrayMethodNewStylesArray(const TQStyle& decoded,
                                                                               const TQStyleArray& styles,
                                                                               TQStyleMatchingMethod method,
                                                                               TQStyleArray& newStyles) {
    const TQStyleMatchingMethod m = (method < 0 || method > 7) ? 2 : method;
    bool copy = false;
    for (const auto& e : styles) {
        if (e->styleName() == decoded.styleName()) {
            if (m == 4 || m == 5) return e;
            if (e->isEqualToStyle(decoded, {.ignoreName = true, .ignoreID = m > 1})) return e;
            if (e->styleID() == decoded.styleID()) {
                // A style switch's first choice (2 and 3) takes the set's style of the same name and
                // identifier whatever its attributes, as reading does (0).
                if (m == 0 || m == 2 || m == 3) return e;
                if (m == 1) {
                    // For example, decoded "Body" with ID "a" meets a held "Body" with ID "a" but
                    // other attributes: method 1 adds a copy under a new ID, so neither definition
                    // is lost.
                    copy = true;
                    break;
                }
            }
        } else if (m == 6 || m == 7) {
            if (e->isEqualToStyle(decoded, {.ignoreName = true, .ignoreID = true})) return e;
        }
    }
    if (!copy && m != 3 && m != 5 && m != 7) return nullptr;
    // styles may be newStyles itself: the loop is over before the append.
    Ref<TQStyle> duplicate = decoded.copyStyle(true);
    newStyles.push_back(duplicate);
    return duplicate;
}

// Null means that decoded itself is now registered, or was null; otherwise the answer is the style
// to use in its place.
Ref<TQStyle> TQDocumentStyleEnvironment::matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) {
    if (!decoded) return nullptr;
    const TQStyleKind kind = decoded->styleKind();
    const std::size_t k = static_cast<std::size_t>(kind);
    // Held for the call: a style's copy may decode styles of its own into this environment.
    Ref<TQStyleSet> related = styleSetRelatedStyles();
    if (Ref<TQStyle> match = matchStyleInArrayMethodNewStylesArray(*decoded, related->stylesOfKind(kind),
                                                                   matchingMethod_, privateStyles_[k]))
        return match;
    if (Ref<TQStyle> match =
            matchStyleInArrayMethodNewStylesArray(*decoded, privateStyles_[k], matchingMethod_, privateStyles_[k]))
        return match;
    // Only kinds up to Page have a slot among the five flags, so the test guards the index.
    if (hasChangedFlag(kind)) privateChanged_[k] = true;
    privateStyles_[k].push_back(decoded);
    return nullptr;
}

Ref<TQStyle> TQDocumentStyleEnvironment::styleWithNameOrIDOfKind(const std::optional<QString>& name,
                                                                 const std::optional<QString>& styleID,
                                                                 TQStyleKind kind) {
    Ref<TQStyleSet> related = styleSetRelatedStyles();
    Ref<TQStyle> byName;
    for (const TQStyleArray* list : {&related->stylesOfKind(kind), &privateStyles_[static_cast<std::size_t>(kind)]}) {
        for (const auto& s : *list) {
            // An ID match ends the search, while a name match is only remembered: a private style
            // with the ID wins over a related style that merely has the name.
            if (styleID && s->styleID() == *styleID) return s;
            if (name && !byName && s->styleName() == *name) byName = s;
        }
    }
    return byName;
}

TQStyleArray TQDocumentStyleEnvironment::privateStylesOfKind(TQStyleKind kind) {
    const std::size_t k = static_cast<std::size_t>(kind);
    Ref<TQStyleSet> related = styleSetRelatedStyles();
    // Static, so that own can refer to it when there is no style set; nothing is then filtered out
    // as held by the set.
    static const TQStyleArray none;
    const TQStyleArray& own = styleSet_ ? styleSet_->stylesOfKind(kind) : none;
    TQStyleArray result;
    for (const TQStyleArray* list : {&related->stylesOfKind(kind), &privateStyles_[k]}) {
        for (const auto& s : *list)
            if (!TQStyleArrayContainsStyle(own, *s) && !TQStyleArrayContainsStyle(result, *s)) result.push_back(s);
    }
    // Reading resets the flag: privateStylesChangedOfKind answers false until a later change sets
    // it again.
    if (hasChangedFlag(kind)) privateChanged_[k] = false;
    return result;
}

bool TQDocumentStyleEnvironment::privateStylesChangedOfKind(TQStyleKind kind) const {
    return hasChangedFlag(kind) && privateChanged_[static_cast<std::size_t>(kind)];
}

}  // namespace kavrit
