/*
 * Lets a style set be edited on a copy and writes the result back onto the original style objects.
 * Every editable set comes from one of three factories, and only the one for an existing set
 * records which original each copy stands for. That record, keyed by the copy's address, drives
 * the write-back, which updates surviving originals in place and takes in styles without an
 * original as they are. Copying and duplicating both work in two passes: pairs of source and
 * target styles are collected first, then references are re-resolved through an environment that
 * knows those pairs.
 */
#include "app/styleui/TQEditableStyleSet.h"

#include "model/fileformat/TQStyleSetFile.h"
#include "model/strings/TQModificationScope.h"
#include "model/styles/TQArrayBasedStyleEnvironment.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include <QMultiHash>

#include <unordered_map>

namespace kavrit {

namespace {

// The set decoded from its own archive under private style contexts.
Ref<TQStyleSet> decodedCopy(const TQStyleSet& set, bool duplicating) {
    return TQDecodeStyleSetData(TQStyleSetEnvelopeData(set), {.duplicating = duplicating, .legacyClasses = nullptr})
        .styleSet;
}

// Resolves the references of styles being duplicated: a style decoded equal to one of the source's
// referred styles is the set's style standing for it.
class DuplicatingEnvironment final : public TQStyleEnvironment {
public:
    // The hash below stores positions in this vector, so pairs may only be appended, and only
    // through add; removing or reordering one would make lookups return the wrong target.
    std::vector<std::pair<Ref<TQStyle>, Ref<TQStyle>>> map;

    void add(const Ref<TQStyle>& source, const Ref<TQStyle>& target) {
        byID_.insert(source->styleID(), map.size());
        map.emplace_back(source, target);
    }
    // The identifier narrows the search, then kind and content decide. The hash is a multi-hash
    // because several sources may carry the same identifier, so the loop walks every entry under
    // that key. A style that matches no source gives null.
    Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) override {
        if (!decoded) return nullptr;
        // A source shares the decoded style's ID; equal styles of another ID are not the same.
        for (auto it = byID_.constFind(decoded->styleID()); it != byID_.cend() && it.key() == decoded->styleID();
             ++it) {
            const auto& [source, target] = map[*it];
            if (source->styleKind() == decoded->styleKind() && source->isEqualToStyle(*decoded, TQStyleComparison{}))
                return target;
        }
        return nullptr;
    }
    // Routes all kinds to this environment while references are read. The end call sets the
    // override to null instead of restoring an earlier one, so these wraps must not be nested.
    void unarchiveWrapperStart() override {
        for (TQStyleKind kind : kTQAllStyleKinds) TQStyle::setStyleContextOverrideForKind(kind, this);
    }
    void unarchiveWrapperEnd() override {
        for (TQStyleKind kind : kTQAllStyleKinds) TQStyle::setStyleContextOverrideForKind(kind, nullptr);
    }
    // Rebuilds the pairs through add so that the positions in the new hash fit the new vector. The
    // styles themselves are shared, not copied.
    Ref<TQStyleEnvironment> copy() const override {
        auto other = makeRef<DuplicatingEnvironment>();
        for (const auto& [source, target] : map) other->add(source, target);
        return other;
    }
    void setStyleMatchingMethod(TQStyleMatchingMethod) override {}
    Ref<TQStyleSet> styleSet() const override { return nullptr; }
    Ref<TQStyle> styleWithNameOrIDOfKind(const std::optional<QString>&, const std::optional<QString>&,
                                         TQStyleKind) override {
        return nullptr;
    }
    TQStyleArray privateStylesOfKind(TQStyleKind) override { return {}; }
    bool privateStylesChangedOfKind(TQStyleKind) const override { return false; }

private:
    QMultiHash<QString, std::size_t> byID_;
};

// The kinds of referred styles that travel with a duplicated style of the kind.
std::vector<TQStyleKind> referredKinds(TQStyleKind kind) {
    using K = TQStyleKind;
    // The order within a list is also the order in which missing styles are appended to the
    // target. For a page style, character styles come before the paragraph and list styles that
    // may refer to them.
    switch (kind) {
    case K::Paragraph:
    case K::List: return {K::Character};
    case K::Page: return {K::Character, K::Paragraph, K::List};
    case K::Note: return {K::Character, K::Paragraph};
    case K::Index: return {K::Character, K::Paragraph, K::Section};
    case K::Character:
    case K::Section: return {};
    }
    return {};
}

// A style of the list equal to the style apart from its identifier; null for none.
Ref<TQStyle> equalStyleIn(const TQStyleArray& styles, const TQStyle& style) {
    for (const Ref<TQStyle>& candidate : styles)
        if (candidate->isEqualToStyle(style, TQStyleComparison{.ignoreID = true})) return candidate;
    return nullptr;
}

// The kind test is what makes the static casts valid. The other kinds yield an empty string, which
// the caller treats as having no shortcut.
QString shortcutOf(const TQStyle& style) {
    if (style.styleKind() == TQStyleKind::Character) return static_cast<const TQCharacterStyle&>(style).shortcut();
    if (style.styleKind() == TQStyleKind::Paragraph) return static_cast<const TQParagraphStyle&>(style).shortcut();
    return {};
}

void clearShortcut(TQStyle& style) {
    if (style.styleKind() == TQStyleKind::Character) static_cast<TQCharacterStyle&>(style).setShortcut({});
    if (style.styleKind() == TQStyleKind::Paragraph) static_cast<TQParagraphStyle&>(style).setShortcut({});
}

// A copy of every style the set holds or refers to, the same identifiers, their references between
// them pointing at the copies: what decoding its archive gives, without the archive. The pairs of
// each original and its copy, kind after kind, go to originals.
Ref<TQStyleSet> directCopy(const TQStyleSet& set, std::vector<std::pair<Ref<TQStyle>, Ref<TQStyle>>>& originals) {
    // Includes styles that are referred to but not held by the set; they need copies too, or a
    // copied style's reference to them would find no match.
    const Ref<TQStyleSet> related = set.allRelatedStyles();
    const auto environment = makeRef<DuplicatingEnvironment>();
    std::unordered_map<const TQStyle*, Ref<TQStyle>> copyOf;
    for (const TQStyleKind kind : kTQAllStyleKinds)
        for (const Ref<TQStyle>& style : related->stylesOfKind(kind)) {
            Ref<TQStyle> copy = style->copyStyle(false);
            environment->add(style, copy);
            copyOf.emplace(style.get(), copy);
        }
    // Needs a pass of its own: a reference can be matched only once the style it names has been
    // registered, whatever its kind.
    for (const auto& [style, copy] : environment->map) copy->reloadInternalsWithEnvironment(*environment);
    originals = environment->map;
    TQStyleArraysByKind styles;
    TQStyleIDsByKind defaults;
    for (const TQStyleKind kind : kTQAllStyleKinds) {
        // Only styles the set itself holds enter the new set's lists, in their old order. Copies
        // of merely referred styles stay outside and are reached through references.
        for (const Ref<TQStyle>& style : set.stylesOfKind(kind))
            if (const auto it = copyOf.find(style.get()); it != copyOf.end())
                styles[std::size_t(kind)].push_back(it->second);
        // Can be taken over unchanged because the copies keep their identifiers.
        defaults[std::size_t(kind)] = set.defaultStyleIDOfKind(kind);
    }
    return makeRef<TQStyleSet>(set.name(), set.stylesetID(), set.lockingState(), std::move(styles),
                               std::move(defaults));
}

}  // namespace

Ref<TQStyle> TQEditableStyleSet::addDuplicateOfStyle(const TQStyle& style) {
    TQStyleSet& target = *editableSet_;
    const TQStyleKind kind = style.styleKind();
    if (Ref<TQStyle> equal = equalStyleIn(target.stylesOfKind(kind), style)) return equal;

    // The referred styles: the target's equal ones, else copies with new identifiers.
    auto alone = makeRef<TQStyleSet>(QString());
    // A temporary set holding just this style, used so that allRelatedStyles can collect what the
    // style refers to. The const_cast is there because a set holds non-const references.
    alone->addStyle(Ref<TQStyle>(const_cast<TQStyle*>(&style)));
    const Ref<TQStyleSet> related = alone->allRelatedStyles();
    const auto environment = makeRef<DuplicatingEnvironment>();
    std::vector<Ref<TQStyle>> copies;
    for (const TQStyleKind referred : referredKinds(kind))
        for (const Ref<TQStyle>& source : related->stylesOfKind(referred)) {
            Ref<TQStyle> mapped = equalStyleIn(target.stylesOfKind(referred), *source);
            if (!mapped) {
                mapped = source->copyStyle(true);
                copies.push_back(mapped);
            }
            environment->add(source, mapped);
        }
    const Ref<TQStyle> duplicate = style.copyStyle(true);
    duplicate->reloadInternalsWithEnvironment(*environment);
    // The added copies can have references of their own, such as a page style's paragraph style
    // naming a character style, so they are re-pointed as well before they join the target.
    for (const Ref<TQStyle>& copy : copies) {
        copy->reloadInternalsWithEnvironment(*environment);
        target.addStyle(copy);
    }
    // Checked before the duplicate joins the target, since otherwise it would find its own
    // shortcut there and lose it.
    const QString key = shortcutOf(*duplicate);
    if (!key.isEmpty() && std::ranges::any_of(target.stylesOfKind(kind),
                                              [&key](const Ref<TQStyle>& other) { return shortcutOf(*other) == key; }))
        clearShortcut(*duplicate);
    // A second test, because re-pointed references or a cleared shortcut can make the duplicate
    // equal to a style that the source itself did not match.
    if (Ref<TQStyle> equal = equalStyleIn(target.stylesOfKind(kind), *duplicate)) return equal;
    target.addStyle(duplicate);
    return duplicate;
}

std::unique_ptr<TQEditableStyleSet> TQEditableStyleSet::withExistingStyleSet(const Ref<TQStyleSet>& set,
                                                                             const void* document) {
    if (!set) return nullptr;
    std::vector<std::pair<Ref<TQStyle>, Ref<TQStyle>>> pairs;
    Ref<TQStyleSet> copy = directCopy(*set, pairs);
    std::unique_ptr<TQEditableStyleSet> editable(new TQEditableStyleSet);
    editable->originalSet_ = set;
    editable->editableSet_ = std::move(copy);
    editable->containerDocument_ = document;
    for (const auto& [original, styleCopy] : pairs) {
        editable->originalStyles_.push_back(original);
        editable->copyToOriginal_[styleCopy.get()] = original;
    }
    return editable;
}

// No copy is made: edits go straight to the set passed in. The original stays null, so
// originalOfStyle finds nothing and applying returns false.
std::unique_ptr<TQEditableStyleSet> TQEditableStyleSet::withNewStyleSet(const Ref<TQStyleSet>& set) {
    if (!set) return nullptr;
    std::unique_ptr<TQEditableStyleSet> editable(new TQEditableStyleSet);
    editable->editableSet_ = set;
    return editable;
}

std::unique_ptr<TQEditableStyleSet> TQEditableStyleSet::byDuplicatingSet(const TQStyleSet& set) {
    Ref<TQStyleSet> copy = decodedCopy(set, true);
    if (!copy) return nullptr;
    std::unique_ptr<TQEditableStyleSet> editable(new TQEditableStyleSet);
    editable->editableSet_ = std::move(copy);
    return editable;
}

// Looks up by object address, not by identifier, so a different object with the same identifier
// has no original here.
TQStyle* TQEditableStyleSet::originalOfStyle(const TQStyle& copy) const {
    const auto it = copyToOriginal_.find(&copy);
    return it == copyToOriginal_.end() ? nullptr : it->second.get();
}

void TQEditableStyleSet::addStyle(const Ref<TQStyle>& style) {
    if (style) editableSet_->addStyle(style);
}

void TQEditableStyleSet::deleteStyleOfKindAtIndex(TQStyleKind kind, std::size_t index) {
    editableSet_->deleteStyleOfKindAtIndex(kind, index);
}

std::size_t TQEditableStyleSet::moveStyleOfKindFromTo(TQStyleKind kind, std::size_t from, std::size_t to) {
    return editableSet_->moveStyleOfKindFromTo(kind, from, to);
}

// Keeps the order of the copies, which is how moves and deletions reach the original. With A and B
// copied as A' and B', the edited list B', N, A' becomes B, N, A.
TQStyleArray TQEditableStyleSet::mappedBack(const TQStyleArray& copies) const {
    TQStyleArray out;
    out.reserve(copies.size());
    for (const Ref<TQStyle>& copy : copies) {
        TQStyle* original = originalOfStyle(*copy);
        out.push_back(original ? Ref<TQStyle>(original) : copy);
    }
    return out;
}

bool TQEditableStyleSet::applyChangesOnOriginal() {
    if (!originalSet_) return false;
    TQStyleSet& original = *originalSet_;
    bool changed = false;
    {
        const TQModificationScope modification(original);
        // Collected before the references are switched to the originals; afterwards, copies that
        // are only referred to could no longer be reached from the editable set.
        const Ref<TQStyleSet> copies = editableSet_->allRelatedStyles();
        // The copies refer to the originals first, so that a reference alone is no change and
        // none to a copy reaches the set.
        TQStyleArray referenced = originalStyles_;
        // Styles added during editing have no original, so they stand for themselves and
        // references to them still resolve.
        for (const TQStyleKind kind : kTQAllStyleKinds)
            for (const Ref<TQStyle>& copy : copies->stylesOfKind(kind))
                if (!originalOfStyle(*copy)) referenced.push_back(copy);
        editableSet_->reloadInternalsWithEnvironment(*makeRef<TQArrayBasedStyleEnvironment>(std::move(referenced)));
        // applyStyle stands to the left of the or, so it runs for every copy; the other way round,
        // the first change would stop later styles from being written.
        for (const TQStyleKind kind : kTQAllStyleKinds)
            for (const Ref<TQStyle>& copy : copies->stylesOfKind(kind))
                if (TQStyle* target = originalOfStyle(*copy)) changed = target->applyStyle(*copy) || changed;
        for (const TQStyleKind kind : kTQAllStyleKinds)
            original.setStylesOfKind(kind, mappedBack(editableSet_->stylesOfKind(kind)));
        // Set properties are written only where they differ, and they do not count towards the
        // result: renaming the set or reordering its styles alone still returns false.
        if (original.name() != editableSet_->name()) original.setName(editableSet_->name());
        if (original.stylesetID() != editableSet_->stylesetID()) original.setStylesetID(editableSet_->stylesetID());
        if (original.lockingState() != editableSet_->lockingState())
            original.setLockingState(editableSet_->lockingState());
        for (const TQStyleKind kind : kTQAllStyleKinds)
            if (original.defaultStyleIDOfKind(kind) != editableSet_->defaultStyleIDOfKind(kind))
                original.setDefaultStyleIDOfKind(kind, editableSet_->defaultStyleIDOfKind(kind));
        // References between styles point at the originals again, and at styles added meanwhile.
        TQStyleArray environmentStyles = originalStyles_;
        // Originals that have left the set stay in the list, since a remaining style may still
        // refer to one. The search keeps a style from being listed twice.
        for (const TQStyleKind kind : kTQAllStyleKinds)
            for (const Ref<TQStyle>& style : original.stylesOfKind(kind))
                if (std::ranges::find(environmentStyles, style) == environmentStyles.end())
                    environmentStyles.push_back(style);
        const auto environment = makeRef<TQArrayBasedStyleEnvironment>(std::move(environmentStyles));
        original.reloadInternalsWithEnvironment(*environment);
    }
    return changed;
}

}  // namespace kavrit
