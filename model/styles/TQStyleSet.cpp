/*
 * Keeps an ordered list of styles for each style kind together with the ID of that kind's default
 * style, and writes and reads the whole as XML. The constructor removes null entries and replaces
 * repeated references by copies. Methods that change a list report its kind to markChanged, and
 * the outermost startModification and endModification pair turns the collected flags into one
 * notification per changed kind. Decoding a set of its own runs from decodeUnique through
 * decodeUniqueWith, which installs a style context for each kind around the caller's decoder and
 * then gives the result a new ID.
 */
#include "model/styles/TQStyleSet.h"

#include "model/styles/TQMappingStyleContext.h"
#include "model/styles/TQStyleList.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ScopeGuard.h"

#include <utility>

namespace kavrit {

namespace {

// These tags are shared by encodeWithTQXMLCoder, xmlBuilder and withTQXMLCoder; changing one makes
// existing archives unreadable for that field.
const QString kXMLName = QStringLiteral("name");
const QString kXMLUniqueID = QStringLiteral("unique-id");
const QString kXMLLockingState = QStringLiteral("locking-state");
const QString kXMLStyleElement = QStringLiteral("style");

// Zero is the value that isLocked treats as not locked. It also stands in wherever a null locking
// state is given.
const TQStyleSetLockingState* unlocked() { return TQStyleSetLockingState::lockingStateWithValue(0); }

// Every repeated object after its first occurrence becomes a copy with a new ID.
void fix_duplicate_references(TQStyleArray& styles) {
    // Walks from the back and compares each entry with those before it, so the first occurrence
    // keeps its identity. For A, B, A the entry at index 2 matches index 0 and becomes a copy,
    // which leaves A, B and the copy of A.
    for (std::size_t i = styles.size(); i-- > 0;) {
        for (std::size_t j = 0; j < i; ++j) {
            if (styles[j] == styles[i]) {
                styles[i] = styles[i]->copyStyle(true);
                break;
            }
        }
    }
}

// The encoder and the descriptions work on an Array, so the references are put into a new one; the
// styles themselves are not copied.
Ref<Array> arrayOfStyles(const TQStyleArray& styles) {
    auto array = makeRef<Array>();
    for (const auto& style : styles) array->addObject(style);
    return array;
}

}  // namespace

TQStyleSet::TQStyleSet(const QString& name, const QString& stylesetID, const TQStyleSetLockingState* lockingState,
                       TQStyleArraysByKind styles, TQStyleIDsByKind defaultStyleIDs)
    : name_(name), stylesetID_(stylesetID), lockingState_(lockingState ? lockingState : unlocked()),
      styles_(std::move(styles)), defaultStyleIDs_(std::move(defaultStyleIDs)) {
    // Nulls have to go before the duplicates are fixed: two of them would count as a repeated
    // reference, and copyStyle would then be called on a null style.
    for (auto& list : styles_) {
        // A null entry has no place in a list.
        std::erase(list, Ref<TQStyle>());
    }
    fixDuplicateReferences();
}

// Starts with empty lists, so isValidStyleSet answers false until each kind has received a style.
TQStyleSet::TQStyleSet(const QString& name) : TQStyleSet(name, generateUniqueStyleSetID(), unlocked(), {}, {}) {}

QString TQStyleSet::generateUniqueStyleSetID() { return generateUUIDWithFormat(kTQStyleSetIDFormat); }

// The hook is a function static, so it is constructed when first asked for, even if that happens
// during static initialisation elsewhere.
Hook<TQDefaultIndexStyleFactory>& TQStyleSet::defaultIndexStyleFactoryHook() {
    static Hook<TQDefaultIndexStyleFactory> hook("TQStyleSet::defaultIndexStyleFactory");
    return hook;
}

void TQStyleSet::setDefaultIndexStyleFactory(TQDefaultIndexStyleFactory factory) {
    defaultIndexStyleFactoryHook().bind(factory);
}

void TQStyleSet::setName(const QString& name) {
    if (name_ != name) name_ = name;
}

void TQStyleSet::setStylesetID(const QString& stylesetID) {
    if (stylesetID_ != stylesetID) stylesetID_ = stylesetID;
}

// Null means unlocked, as in the constructor, so the member is not left null by either.
void TQStyleSet::setLockingState(const TQStyleSetLockingState* lockingState) {
    lockingState_ = lockingState ? lockingState : unlocked();
}

bool TQStyleSet::isLocked() const { return lockingState_ && lockingState_->value() != 0; }

// Replaces the whole list as given. The constructor's removal of nulls and copying of repeats does
// not run here, so the caller has to pass a list that already keeps those rules.
void TQStyleSet::setStylesOfKind(TQStyleKind kind, TQStyleArray styles) {
    styles_[index(kind)] = std::move(styles);
    markChanged(kind);
}

void TQStyleSet::setDefaultStyleIDOfKind(TQStyleKind kind, const QString& styleID) {
    defaultStyleIDs_[index(kind)] = styleID;
}

// The default is stored as an ID and looked up in the list each time, so deleting or replacing the
// style can leave the ID without a match. With fallback the first style of the list then stands
// in; without it, or with an empty list, the answer is null.
Ref<TQStyle> TQStyleSet::getDefaultStyleOfKind(TQStyleKind kind, bool fallback) const {
    const TQStyleArray& list = stylesOfKind(kind);
    if (Ref<TQStyle> style = TQStyleArrayMatchStyleWithID(list, defaultStyleIDOfKind(kind))) return style;
    if (fallback && !list.empty()) return list.front();
    return nullptr;
}

// Stores only the ID and does not add the style to the list, so the style has to be added as well
// before getDefaultStyleOfKind can find it.
void TQStyleSet::setDefaultStyleOfKind(TQStyleKind kind, const TQStyle* style) {
    setDefaultStyleIDOfKind(kind, style ? style->styleID() : QString(""));
}

// The style's own kind picks the list. Repeats are recognised by reference, not by ID, so a
// different object with the same ID is still appended. A null or an already held style changes
// nothing and marks nothing.
void TQStyleSet::addStyle(const Ref<TQStyle>& style) {
    if (!style) return;
    const TQStyleKind kind = style->styleKind();
    TQStyleArray& list = stylesOfKind(kind);
    for (const auto& held : list)
        if (held == style) return;
    list.push_back(style);
    markChanged(kind);
}

// An index beyond the end is ignored, whereas moveStyleOfKindFromTo raises for one. The stored
// default ID stays as it is, even when the deleted style was the default.
void TQStyleSet::deleteStyleOfKindAtIndex(TQStyleKind kind, std::size_t i) {
    TQStyleArray& list = stylesOfKind(kind);
    if (i >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    markChanged(kind);
}

// The destination is given as a position in the list before the move, and the answer is the index
// where the style ends up.
std::size_t TQStyleSet::moveStyleOfKindFromTo(TQStyleKind kind, std::size_t from, std::size_t to) {
    TQStyleArray& list = stylesOfKind(kind);
    if (from >= list.size())
        TQRaise(kRangeException,
                TQFormat(QStringLiteral("TQStyleSet moveStyleFrom:to: index %1 beyond bounds %2"), from, list.size()));
    // This reference keeps the style alive between erase and insert, when the list no longer holds
    // it.
    Ref<TQStyle> style = list[from];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // Removing the style shifts everything behind it down by one, so a destination further back is
    // reduced by one. In A, B, C, D, moving from 0 to 3 gives target 2 and the order B, C, A, D.
    // Moving from 3 to 1 needs no correction and gives A, D, B, C.
    std::size_t target = from < to ? to - 1 : to;
    // A destination past the end means the last place: with three styles, moving from 0 to 10
    // gives 9 at first and then 2, the size after the removal.
    if (target > list.size()) target = list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(target), style);
    markChanged(kind);
    return target;
}

Ref<TQStyle> TQStyleSet::matchStyleOfKindWithID(TQStyleKind kind, const QString& styleID) const {
    return TQStyleArrayMatchStyleWithID(stylesOfKind(kind), styleID);
}

Ref<TQStyle> TQStyleSet::matchStyleOfKindWithName(TQStyleKind kind, const QString& name) const {
    return TQStyleArrayMatchStyleWithName(stylesOfKind(kind), name);
}

// Compares addresses within the list of the style's own kind. To find an equal style by its ID,
// use matchStyleOfKindWithID.
bool TQStyleSet::containsStyle(const TQStyle& style) const {
    for (const auto& held : stylesOfKind(style.styleKind()))
        if (held.get() == &style) return true;
    return false;
}

void TQStyleSet::startModification() {
    // Only the outermost start clears the flags; clearing them in a nested one would lose the
    // changes already collected.
    if (modificationLevel_ == 0) changed_.fill(false);
    ++modificationLevel_;
}

void TQStyleSet::endModification() {
    // The level before the decrement tells the cases apart: 1 is the outermost end and posts, a
    // larger value is a nested end and stays silent, and 0 or less has no matching start and is
    // only logged.
    const std::int64_t before = modificationLevel_--;
    if (before <= 0) {
        TQLog_imp(1, QStringLiteral("Ilegal modification nesting"));
        return;
    }
    if (before != 1) return;
    // However many changes were made to a kind inside the bracket, it gets one notification, and a
    // kind without changes gets none.
    for (TQStyleKind kind : kTQAllStyleKinds)
        if (changed_[index(kind)])
            NotificationCenter::defaultCenter().postNotificationName(containmentNotificationForKind(kind), this);
    changed_.fill(false);
}

bool TQStyleSet::isValidStyleSet() const {
    for (const auto& list : styles_)
        if (list.empty()) return false;
    return true;
}

// Supplies only a missing index style. If another kind is empty too, the set would stay invalid
// anyway and is left alone, so callers should still check isValidStyleSet.
void TQStyleSet::ensureValidSet() {
    if (!indexStyles().empty()) return;
    for (TQStyleKind kind : kTQAllStyleKinds)
        if (kind != TQStyleKind::Index && stylesOfKind(kind).empty()) return;
    // Without a bound factory, or when the factory answers null, the set keeps its empty index
    // list.
    const TQDefaultIndexStyleFactory factory = defaultIndexStyleFactoryHook().get();
    if (!factory) return;
    const QString name = TQEnumLocalizedString("Default index style");
    if (Ref<TQStyle> style = factory(name, *this)) setIndexStyles({style});
}

// Order counts: the lists are compared position by position. ignoreStyleIDs is passed on to the
// styles only, so the set's own ID and the default style IDs still have to match. Locking states
// are compared by pointer and not by value.
bool TQStyleSet::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    auto o = dynamic_cast<const TQStyleSet*>(&other);
    if (!o) return false;
    if (name_ != o->name_ || stylesetID_ != o->stylesetID_ || lockingState_ != o->lockingState_) return false;
    for (std::size_t k = 0; k < styles_.size(); ++k) {
        const TQStyleArray& a = styles_[k];
        const TQStyleArray& b = o->styles_[k];
        if (a.size() != b.size()) return false;
        // The same object in both lists needs no deep comparison, which saves the work for sets
        // that share styles.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && !a[i]->isDeeplyEqual(*b[i], ignoreStyleIDs)) return false;
    }
    return defaultStyleIDs_ == o->defaultStyleIDs_;
}

// Collects into a new, unlocked set with an ID of its own and leaves this one unchanged. What
// counts as related is decided by each style, which adds its own entries to the set it is given.
Ref<TQStyleSet> TQStyleSet::allRelatedStyles() const {
    auto related =
        makeRef<TQStyleSet>(TQFormat(QStringLiteral("all related styles of %1"), name_), generateUniqueStyleSetID(),
                            unlocked(), TQStyleArraysByKind{}, TQStyleIDsByKind{});
    for (const auto& list : styles_)
        for (const auto& style : list) style->addRelatedStylesToStyleSet(*related);
    return related;
}

void TQStyleSet::reloadInternalsWithEnvironment(TQStyleEnvironment& environment) {
    // The snapshot holds references, so the styles stay alive through their reload. A style
    // appended to the list being walked is not visited in that walk, while one added to a later
    // kind is, because that list is copied only when its turn comes.
    for (auto& list : styles_) {
        // The reload may decode styles into this set's environment: walk a snapshot.
        const TQStyleArray snapshot = list;
        for (const auto& style : snapshot) style->reloadInternalsWithEnvironment(environment);
    }
}

QString TQStyleSet::description() const {
    return TQFormat(QStringLiteral("TQStyleSet: %1\nCharacter Styles: %2\nParagraph Styles: %3\nList Styles: %4\n"
                                   "Sectin Styles: %5\nPage Styles: %6\nNote Styles: %7\nIndex Styles: %8"),
                    QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(this), 0, 16),
                    arrayOfStyles(characterStyles())->description(), arrayOfStyles(paragraphStyles())->description(),
                    arrayOfStyles(listStyles())->description(), arrayOfStyles(sectionStyles())->description(),
                    arrayOfStyles(pageStyles())->description(), arrayOfStyles(noteStyles())->description(),
                    arrayOfStyles(indexStyles())->description());
}

void TQStyleSet::fixDuplicateReferences() {
    for (auto& list : styles_) fix_duplicate_references(list);
}

// The entries have to follow the numbering of index(kind): character, paragraph, list, section,
// page, note, index. The table holds addresses, so the caller gets a reference to the notification
// name itself.
const QString& TQStyleSet::containmentNotificationForKind(TQStyleKind kind) {
    static const QString* const names[kTQStyleKindCount] = {
        &TQStyleSetChangedCharacterStyleContainment, &TQStyleSetChangedParagraphStyleContainment,
        &TQStyleSetChangedListStyleContainment,      &TQStyleSetChangedSectionStyleContainment,
        &TQStyleSetChangedPageStyleContainment,      &TQStyleSetChangedNoteStyleContainment,
        &TQStyleSetChangedIndexStyleContainment,
    };
    return *names[index(kind)];
}

// Follows the same order as the notification table. encodeWithTQXMLCoder, xmlBuilder and
// withTQXMLCoder all take their list tags from here, which keeps writing and reading in step.
const QString& TQStyleSet::listTagForKind(TQStyleKind kind) {
    static const QString tags[kTQStyleKindCount] = {
        QStringLiteral("character-styles"), QStringLiteral("paragraph-styles"), QStringLiteral("list-styles"),
        QStringLiteral("section-styles"),   QStringLiteral("page-styles"),      QStringLiteral("note-styles"),
        QStringLiteral("index-styles"),
    };
    return tags[index(kind)];
}

const QString& TQStyleSet::defaultStyleTagForKind(TQStyleKind kind) {
    static const QString tags[kTQStyleKindCount] = {
        QStringLiteral("default-character-style"), QStringLiteral("default-paragraph-style"),
        QStringLiteral("default-list-style"),      QStringLiteral("default-section-style"),
        QStringLiteral("default-page-style"),      QStringLiteral("default-note-style"),
        QStringLiteral("default-index-style"),
    };
    return tags[index(kind)];
}

// The lists of all kinds go out first and the default IDs after them, in a second loop. The
// defaults are plain ID strings and not references to styles.
void TQStyleSet::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(name_, kXMLName);
    coder.encodeStringWithTag(stylesetID_, kXMLUniqueID);
    coder.encodeObjectWithTag(lockingState_, kXMLLockingState);
    for (TQStyleKind kind : kTQAllStyleKinds)
        coder.encodeArrayWithTagElementTags(*arrayOfStyles(stylesOfKind(kind)), listTagForKind(kind), kXMLStyleElement);
    for (TQStyleKind kind : kTQAllStyleKinds)
        coder.encodeStringWithTag(defaultStyleIDOfKind(kind), defaultStyleTagForKind(kind));
}

Ref<TQXMLObjectBuilding> TQStyleSet::xmlBuilder() {
    TQXMLBuilderMap builders;
    builders.insert(kXMLName, TQXMLNSStringBuilder::builder());
    builders.insert(kXMLUniqueID, TQXMLNSStringBuilder::builder());
    builders.insert(kXMLLockingState, TQStyleSetLockingState::xmlBuilder());
    for (TQStyleKind kind : kTQAllStyleKinds) {
        // The styles in a list are read as references to pooled objects, not as full definitions,
        // so the set picks up the objects that the pool already holds.
        builders.insert(listTagForKind(kind), TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                                                  TQXMLPooledObjectReferenceBuilder::builder(), kXMLStyleElement));
        builders.insert(defaultStyleTagForKind(kind), TQXMLNSStringBuilder::builder());
    }
    return TQXMLObjectBuilder::forClass<TQStyleSet>(std::move(builders));
}

Ref<TQStyleSet> TQStyleSet::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    // A missing entry and one that is not a string both answer nullopt, which lets the callers
    // below decide whether the field is required or has a default.
    auto stringFor = [&coder](const QString& tag) -> std::optional<QString> {
        auto s = dynamic_cast<const String*>(coder.decodeObjectForKey(tag).get());
        if (!s) return std::nullopt;
        return s->string();
    };
    // The name is the one required field: without it there is no set at all. A missing ID or
    // default ID becomes an empty string, and a missing locking state becomes unlocked in the
    // constructor.
    const std::optional<QString> name = stringFor(kXMLName);
    if (!name) return nullptr;
    const QString stylesetID = stringFor(kXMLUniqueID).value_or(QString(""));
    const ObjectRef lockingObject = coder.decodeObjectForKey(kXMLLockingState);
    auto lockingState = dynamic_cast<const TQStyleSetLockingState*>(lockingObject.get());

    TQStyleArraysByKind styles;
    TQStyleIDsByKind defaults;
    for (TQStyleKind kind : kTQAllStyleKinds) {
        const std::size_t k = index(kind);
        const ObjectRef listObject = coder.decodeObjectForKey(listTagForKind(kind));
        if (auto array = dynamic_cast<const Array*>(listObject.get())) {
            for (const auto& item : array->items()) {
                // Only styles of the list's own kind are taken: the reference names any pooled object.
                Ref<TQStyle> style = TQStyleCast(item);
                // An entry of another kind, or one that is not a style, is skipped without failing
                // the set. A style named twice gets through here, and the constructor then makes
                // the second one a copy with a new ID.
                if (style && style->styleKind() == kind) styles[k].push_back(style);
            }
        }
        defaults[k] = stringFor(defaultStyleTagForKind(kind)).value_or(QString(""));
    }
    auto set = makeRef<TQStyleSet>(*name, stylesetID, lockingState, std::move(styles), std::move(defaults));
    // Done after construction because the factory is handed the finished set. It gives an index
    // style to an archive that has styles of the other kinds but none for the index.
    set->ensureValidSet();
    return set;
}

Ref<TQStyleSet> TQStyleSet::decodeUnique(const Ref<const FileWrapper>& wrapper, const RootDecoder& decode) {
    if (!wrapper) return nullptr;
    // Unzipping takes place inside the function passed on, so an Exception raised by a damaged
    // archive is caught and logged there like a decoding failure. Capturing by reference works
    // because the function runs before this call returns.
    return decodeUniqueWith([&wrapper, &decode] {
        Ref<const FileWrapper> folder = wrapper;
        if (!wrapper->isDirectory()) folder = fileWrapperByUnzipping(*wrapper);
        return decode(folder, xmlBuilder());
    });
}

// Removal sets the overrides to null and does not bring back earlier ones, so calls must not be
// nested: the inner one would take away the contexts of the outer one.
Ref<TQStyleSet> TQStyleSet::decodeUniqueWith(const std::function<ObjectRef()>& decode) {
    // Installed in the order character, paragraph, list, page, note, index, section, and
    // removed in the same order.
    static constexpr TQStyleKind order[kTQStyleKindCount] = {
        TQStyleKind::Character, TQStyleKind::Paragraph, TQStyleKind::List,    TQStyleKind::Page,
        TQStyleKind::Note,      TQStyleKind::Index,     TQStyleKind::Section,
    };
    // Declared before the guard so that it is destroyed after it: the contexts stay alive until
    // their overrides have been removed, which matters because the overrides are set from plain
    // pointers.
    std::vector<Ref<TQMappingStyleContext>> contexts;
    // Removed however the decoding ends, also by an exception of another type than Exception.
    const ScopeExit removeContexts([&contexts] {
        // The number of contexts tells how far the installation got. If making the fourth one
        // throws, three are held and only character, paragraph and list are reset.
        for (std::size_t i = 0; i < contexts.size(); ++i) TQStyle::setStyleContextOverrideForKind(order[i], nullptr);
    });
    ObjectRef root;
    try {
        for (TQStyleKind kind : order) {
            auto context = makeRef<TQMappingStyleContext>();
            context->setIsDuplicating(true);
            // Stored before it is installed, so the guard already knows about the context if
            // installing it throws.
            contexts.push_back(context);
            TQStyle::setStyleContextOverrideForKind(kind, context.get());
        }
        root = decode();
    } catch (const Exception& e) {
        // An Exception from the caller's decoder ends up here as well as one from unzipping, and
        // both lead to a null result. Exceptions of other types go on to the caller once the guard
        // has run.
        TQLog_imp(1, QStringLiteral("%1, unzipping failed: %2"),
                  QStringLiteral("+[TQStyleSet makeUniqueFromDefaultFileWrapper:]"), e.reason());
        root = nullptr;
    }
    // The decoder answers a reference to a const object, while the set still has to receive its
    // ID, hence the cast. The new ID replaces the archived one, so decoding the same archive twice
    // gives two sets with different IDs.
    Ref<TQStyleSet> set = refCast<TQStyleSet>(Ref<Object>(const_cast<Object*>(root.get())));
    if (set) set->setStylesetID(generateUniqueStyleSetID());
    return set;
}

}  // namespace kavrit
