#pragma once
// A named, ordered collection of styles of the seven kinds, with one default style ID per kind
// and a locking state. The set holds the style objects themselves (the same objects the model
// text refers to), one ordered list per kind, and announces membership changes of a list at the
// end of the outermost modification bracket. Lists are TQStyleArray over the TQStyle base, so
// every kind is held the same way; the per-kind operations (addCharacterStyle, ...) are spelled
// out below over the by-kind ones.

#include "model/styles/TQStyle.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace kavrit {

class TQStyleSetLockingState;
class TQXMLObjectBuilding;

// Posted at the end of the outermost bracket (object: the set), in kind order.
inline const QString TQStyleSetChangedCharacterStyleContainment =
    QStringLiteral("TQStyleSetChangedCharacterStyleContainment");
inline const QString TQStyleSetChangedParagraphStyleContainment =
    QStringLiteral("TQStyleSetChangedParagraphStyleContainment");
inline const QString TQStyleSetChangedListStyleContainment = QStringLiteral("TQStyleSetChangedListStyleContainment");
inline const QString TQStyleSetChangedSectionStyleContainment =
    QStringLiteral("TQStyleSetChangedSectionStyleContainment");
inline const QString TQStyleSetChangedPageStyleContainment = QStringLiteral("TQStyleSetChangedPageStyleContainment");
inline const QString TQStyleSetChangedNoteStyleContainment = QStringLiteral("TQStyleSetChangedNoteStyleContainment");
inline const QString TQStyleSetChangedIndexStyleContainment = QStringLiteral("TQStyleSetChangedIndexStyleContainment");

using TQStyleArraysByKind = std::array<TQStyleArray, kTQStyleKindCount>;
using TQStyleIDsByKind = std::array<QString, kTQStyleKindCount>;

// Makes the index style a set without index styles gains ("Default index style", made for the
// set); the model's start-up binds the index style kind's. Until one is bound such sets stay
// without one.
using TQDefaultIndexStyleFactory = Ref<TQStyle> (*)(const QString& name, const TQStyleSet& styleSet);

class TQStyleSet final : public Object, public TQXMLCoding {
public:
    // Holds the styles of each list, replacing every repeated object after its first occurrence
    // by a copy with a new ID. A null locking state is "unlocked".
    TQStyleSet(const QString& name, const QString& stylesetID, const TQStyleSetLockingState* lockingState,
               TQStyleArraysByKind styles, TQStyleIDsByKind defaultStyleIDs);
    // A new empty set with a new ID.
    explicit TQStyleSet(const QString& name);

    static QString generateUniqueStyleSetID();
    static void setDefaultIndexStyleFactory(TQDefaultIndexStyleFactory factory);
    static Hook<TQDefaultIndexStyleFactory>& defaultIndexStyleFactoryHook();

    // Decodes a stored set (a package folder, or its zipped form) with the model archive reader
    // Unarchiver, every style given a new ID (equal styles within the data become one copy) and
    // the set a new ID. Null when it cannot be unzipped or read (logged).
    template <class Unarchiver>
    static Ref<TQStyleSet> makeUniqueFromDefaultFileWrapper(const Ref<const FileWrapper>& wrapper) {
        return decodeUnique(wrapper, [](Ref<const FileWrapper> folder, Ref<TQXMLObjectBuilding> rootBuilder) {
            return Unarchiver::template unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<Unarchiver>(
                std::move(folder), std::move(rootBuilder), nullptr);
        });
    }

    // ---- Identity ----
    const QString& name() const { return name_; }
    void setName(const QString& name);
    const QString& stylesetID() const { return stylesetID_; }
    void setStylesetID(const QString& stylesetID);
    const TQStyleSetLockingState* lockingState() const { return lockingState_; }
    void setLockingState(const TQStyleSetLockingState* lockingState);
    bool isLocked() const;

    // ---- By kind ----
    TQStyleArray& stylesOfKind(TQStyleKind kind) { return styles_[index(kind)]; }
    const TQStyleArray& stylesOfKind(TQStyleKind kind) const { return styles_[index(kind)]; }
    // Replaces the list's contents (taken as given) and marks the kind changed.
    void setStylesOfKind(TQStyleKind kind, TQStyleArray styles);
    const QString& defaultStyleIDOfKind(TQStyleKind kind) const { return defaultStyleIDs_[index(kind)]; }
    void setDefaultStyleIDOfKind(TQStyleKind kind, const QString& styleID);
    // The list's style with the default ID; failing that, with fallback, the list's first style.
    Ref<TQStyle> getDefaultStyleOfKind(TQStyleKind kind, bool fallback) const;
    // The default ID becomes the style's ID, or the empty string for null.
    void setDefaultStyleOfKind(TQStyleKind kind, const TQStyle* style);
    // Appends the style to its kind's list unless that list holds the object; marks changed
    // only when appended.
    void addStyle(const Ref<TQStyle>& style);
    // Removes the style at the index and marks the kind changed; an index out of range does nothing.
    void deleteStyleOfKindAtIndex(TQStyleKind kind, std::size_t index);
    // Moves the style at from to to (counted before the removal); answers its new index. A source
    // out of range raises NSRangeException.
    std::size_t moveStyleOfKindFromTo(TQStyleKind kind, std::size_t from, std::size_t to);
    Ref<TQStyle> matchStyleOfKindWithID(TQStyleKind kind, const QString& styleID) const;
    Ref<TQStyle> matchStyleOfKindWithName(TQStyleKind kind, const QString& name) const;
    // The list of the style's kind holds that object.
    bool containsStyle(const TQStyle& style) const;

#define TQSTYLESET_KIND_OPERATIONS(Kind, kind)                                                                         \
    TQStyleArray& kind##Styles() { return stylesOfKind(TQStyleKind::Kind); }                                           \
    const TQStyleArray& kind##Styles() const { return stylesOfKind(TQStyleKind::Kind); }                               \
    void set##Kind##Styles(TQStyleArray styles) { setStylesOfKind(TQStyleKind::Kind, std::move(styles)); }             \
    const QString& default##Kind##StyleID() const { return defaultStyleIDOfKind(TQStyleKind::Kind); }                  \
    void setDefault##Kind##StyleID(const QString& styleID) { setDefaultStyleIDOfKind(TQStyleKind::Kind, styleID); }    \
    Ref<TQStyle> getDefault##Kind##Style(bool fallback) const {                                                        \
        return getDefaultStyleOfKind(TQStyleKind::Kind, fallback);                                                     \
    }                                                                                                                  \
    void setDefault##Kind##Style(const TQStyle* style) { setDefaultStyleOfKind(TQStyleKind::Kind, style); }            \
    void add##Kind##Style(const Ref<TQStyle>& style) { addStyle(style); }                                              \
    void delete##Kind##StyleAtIndex(std::size_t i) { deleteStyleOfKindAtIndex(TQStyleKind::Kind, i); }                 \
    std::size_t move##Kind##StyleFromTo(std::size_t from, std::size_t to) {                                            \
        return moveStyleOfKindFromTo(TQStyleKind::Kind, from, to);                                                     \
    }                                                                                                                  \
    Ref<TQStyle> match##Kind##StyleWithId(const QString& styleID) const {                                              \
        return matchStyleOfKindWithID(TQStyleKind::Kind, styleID);                                                     \
    }                                                                                                                  \
    bool contains##Kind##Style(const TQStyle& style) const {                                                           \
        return style.styleKind() == TQStyleKind::Kind && containsStyle(style);                                         \
    }
    TQSTYLESET_KIND_OPERATIONS(Character, character)
    TQSTYLESET_KIND_OPERATIONS(Paragraph, paragraph)
    TQSTYLESET_KIND_OPERATIONS(List, list)
    TQSTYLESET_KIND_OPERATIONS(Section, section)
    TQSTYLESET_KIND_OPERATIONS(Page, page)
    TQSTYLESET_KIND_OPERATIONS(Note, note)
    TQSTYLESET_KIND_OPERATIONS(Index, index)
#undef TQSTYLESET_KIND_OPERATIONS
    Ref<TQStyle> matchCharacterStyleWithName(const QString& name) const {
        return matchStyleOfKindWithName(TQStyleKind::Character, name);
    }
    Ref<TQStyle> matchParagraphStyleWithName(const QString& name) const {
        return matchStyleOfKindWithName(TQStyleKind::Paragraph, name);
    }

    // ---- Whole set ----
    // The bracket around membership changes: an outermost start clears the seven changed flags;
    // the outermost end posts the notification of every changed kind, in kind order.
    void startModification();
    void endModification();
    // All seven lists non-empty.
    bool isValidStyleSet() const;
    // Gives a set whose six other lists are non-empty but has no index style a default one.
    void ensureValidSet();
    // The same object, or equal name, set ID, locking state, the seven lists deeply equal
    // element by element (with the flag) and the seven default IDs; IDs of the set and the
    // defaults are compared even when the flag is set.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    // A new set holding every style of this one and every style they refer to, in first-reached
    // order; named "all related styles of <name>".
    Ref<TQStyleSet> allRelatedStyles() const;
    void reloadInternalsWithEnvironment(TQStyleEnvironment& environment);
    QString description() const override;

    // ---- Archiving (not pooled; the styles are written as pooled references) ----
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Null when "name" is missing.
    static Ref<TQStyleSet> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

    static const QString& containmentNotificationForKind(TQStyleKind kind);
    static const QString& listTagForKind(TQStyleKind kind);
    static const QString& defaultStyleTagForKind(TQStyleKind kind);

private:
    static std::size_t index(TQStyleKind kind) { return static_cast<std::size_t>(kind); }
    void markChanged(TQStyleKind kind) { changed_[index(kind)] = true; }
    void fixDuplicateReferences();
    using RootDecoder = std::function<ObjectRef(Ref<const FileWrapper> folder, Ref<TQXMLObjectBuilding> rootBuilder)>;
    // Unzips the wrapper when it is not a folder, installs duplicating mapping contexts on the
    // seven kinds, decodes and removes them again; the set gets a new ID.
    static Ref<TQStyleSet> decodeUnique(const Ref<const FileWrapper>& wrapper, const RootDecoder& decode);

    QString name_;
    QString stylesetID_;
    const TQStyleSetLockingState* lockingState_;
    TQStyleArraysByKind styles_;
    TQStyleIDsByKind defaultStyleIDs_;
    std::int64_t modificationLevel_ = 0;
    std::array<bool, kTQStyleKindCount> changed_{};
};

}  // namespace kavrit
