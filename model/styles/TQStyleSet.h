#pragma once
// A named, ordered collection of styles of the seven kinds, with one default style ID per kind
// and a locking state. The set holds the style objects themselves (the same objects the model
// text refers to), one ordered list per kind, and announces membership changes of a list at the
// end of the outermost modification bracket. Lists are TQStyleArray over the TQStyle base, so
// every kind is held the same way; the per-kind operations (addCharacterStyle, ...) are written
// out below over the by-kind ones.

#include "model/styles/TQStyle.h"
#include "model/styles/TQStyleLegacyClasses.h"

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

class TQTypedStreamUnarchiver;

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

    // The same from data: the legacy typed-stream form (decoded with the style model's classes)
    // or the zipped package.
    template <class Unarchiver>
    static Ref<TQStyleSet> makeUniqueFromDefaultData(const QByteArray& data) {
        return decodeUniqueWith([&data] {
            return Unarchiver::template unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment<
                Unarchiver>(data, xmlBuilder(), nullptr, TQStyleLegacyClasses());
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
    // The style is of the kind and its list holds that object.
    bool containsStyleOfKind(TQStyleKind kind, const TQStyle& style) const {
        return style.styleKind() == kind && containsStyle(style);
    }

    // Character styles.
    TQStyleArray& characterStyles() { return stylesOfKind(TQStyleKind::Character); }
    const TQStyleArray& characterStyles() const { return stylesOfKind(TQStyleKind::Character); }
    void setCharacterStyles(TQStyleArray styles) { setStylesOfKind(TQStyleKind::Character, std::move(styles)); }
    const QString& defaultCharacterStyleID() const { return defaultStyleIDOfKind(TQStyleKind::Character); }
    void setDefaultCharacterStyleID(const QString& styleID) {
        setDefaultStyleIDOfKind(TQStyleKind::Character, styleID);
    }
    Ref<TQStyle> getDefaultCharacterStyle(bool fallback) const {
        return getDefaultStyleOfKind(TQStyleKind::Character, fallback);
    }
    void setDefaultCharacterStyle(const TQStyle* style) { setDefaultStyleOfKind(TQStyleKind::Character, style); }
    void addCharacterStyle(const Ref<TQStyle>& style) { addStyle(style); }
    void deleteCharacterStyleAtIndex(std::size_t i) { deleteStyleOfKindAtIndex(TQStyleKind::Character, i); }
    std::size_t moveCharacterStyleFromTo(std::size_t from, std::size_t to) {
        return moveStyleOfKindFromTo(TQStyleKind::Character, from, to);
    }
    Ref<TQStyle> matchCharacterStyleWithId(const QString& styleID) const {
        return matchStyleOfKindWithID(TQStyleKind::Character, styleID);
    }
    bool containsCharacterStyle(const TQStyle& style) const {
        return containsStyleOfKind(TQStyleKind::Character, style);
    }
    // Paragraph styles.
    TQStyleArray& paragraphStyles() { return stylesOfKind(TQStyleKind::Paragraph); }
    const TQStyleArray& paragraphStyles() const { return stylesOfKind(TQStyleKind::Paragraph); }
    void setParagraphStyles(TQStyleArray styles) { setStylesOfKind(TQStyleKind::Paragraph, std::move(styles)); }
    const QString& defaultParagraphStyleID() const { return defaultStyleIDOfKind(TQStyleKind::Paragraph); }
    void setDefaultParagraphStyleID(const QString& styleID) {
        setDefaultStyleIDOfKind(TQStyleKind::Paragraph, styleID);
    }
    Ref<TQStyle> getDefaultParagraphStyle(bool fallback) const {
        return getDefaultStyleOfKind(TQStyleKind::Paragraph, fallback);
    }
    void setDefaultParagraphStyle(const TQStyle* style) { setDefaultStyleOfKind(TQStyleKind::Paragraph, style); }
    void addParagraphStyle(const Ref<TQStyle>& style) { addStyle(style); }
    void deleteParagraphStyleAtIndex(std::size_t i) { deleteStyleOfKindAtIndex(TQStyleKind::Paragraph, i); }
    std::size_t moveParagraphStyleFromTo(std::size_t from, std::size_t to) {
        return moveStyleOfKindFromTo(TQStyleKind::Paragraph, from, to);
    }
    Ref<TQStyle> matchParagraphStyleWithId(const QString& styleID) const {
        return matchStyleOfKindWithID(TQStyleKind::Paragraph, styleID);
    }
    bool containsParagraphStyle(const TQStyle& style) const {
        return containsStyleOfKind(TQStyleKind::Paragraph, style);
    }
    // List styles.
    TQStyleArray& listStyles() { return stylesOfKind(TQStyleKind::List); }
    const TQStyleArray& listStyles() const { return stylesOfKind(TQStyleKind::List); }
    void setListStyles(TQStyleArray styles) { setStylesOfKind(TQStyleKind::List, std::move(styles)); }
    const QString& defaultListStyleID() const { return defaultStyleIDOfKind(TQStyleKind::List); }
    void setDefaultListStyleID(const QString& styleID) { setDefaultStyleIDOfKind(TQStyleKind::List, styleID); }
    Ref<TQStyle> getDefaultListStyle(bool fallback) const { return getDefaultStyleOfKind(TQStyleKind::List, fallback); }
    void setDefaultListStyle(const TQStyle* style) { setDefaultStyleOfKind(TQStyleKind::List, style); }
    void addListStyle(const Ref<TQStyle>& style) { addStyle(style); }
    void deleteListStyleAtIndex(std::size_t i) { deleteStyleOfKindAtIndex(TQStyleKind::List, i); }
    std::size_t moveListStyleFromTo(std::size_t from, std::size_t to) {
        return moveStyleOfKindFromTo(TQStyleKind::List, from, to);
    }
    Ref<TQStyle> matchListStyleWithId(const QString& styleID) const {
        return matchStyleOfKindWithID(TQStyleKind::List, styleID);
    }
    bool containsListStyle(const TQStyle& style) const { return containsStyleOfKind(TQStyleKind::List, style); }
    // Section styles.
    TQStyleArray& sectionStyles() { return stylesOfKind(TQStyleKind::Section); }
    const TQStyleArray& sectionStyles() const { return stylesOfKind(TQStyleKind::Section); }
    void setSectionStyles(TQStyleArray styles) { setStylesOfKind(TQStyleKind::Section, std::move(styles)); }
    const QString& defaultSectionStyleID() const { return defaultStyleIDOfKind(TQStyleKind::Section); }
    void setDefaultSectionStyleID(const QString& styleID) { setDefaultStyleIDOfKind(TQStyleKind::Section, styleID); }
    Ref<TQStyle> getDefaultSectionStyle(bool fallback) const {
        return getDefaultStyleOfKind(TQStyleKind::Section, fallback);
    }
    void setDefaultSectionStyle(const TQStyle* style) { setDefaultStyleOfKind(TQStyleKind::Section, style); }
    void addSectionStyle(const Ref<TQStyle>& style) { addStyle(style); }
    void deleteSectionStyleAtIndex(std::size_t i) { deleteStyleOfKindAtIndex(TQStyleKind::Section, i); }
    std::size_t moveSectionStyleFromTo(std::size_t from, std::size_t to) {
        return moveStyleOfKindFromTo(TQStyleKind::Section, from, to);
    }
    Ref<TQStyle> matchSectionStyleWithId(const QString& styleID) const {
        return matchStyleOfKindWithID(TQStyleKind::Section, styleID);
    }
    bool containsSectionStyle(const TQStyle& style) const { return containsStyleOfKind(TQStyleKind::Section, style); }
    // Page styles.
    TQStyleArray& pageStyles() { return stylesOfKind(TQStyleKind::Page); }
    const TQStyleArray& pageStyles() const { return stylesOfKind(TQStyleKind::Page); }
    void setPageStyles(TQStyleArray styles) { setStylesOfKind(TQStyleKind::Page, std::move(styles)); }
    const QString& defaultPageStyleID() const { return defaultStyleIDOfKind(TQStyleKind::Page); }
    void setDefaultPageStyleID(const QString& styleID) { setDefaultStyleIDOfKind(TQStyleKind::Page, styleID); }
    Ref<TQStyle> getDefaultPageStyle(bool fallback) const { return getDefaultStyleOfKind(TQStyleKind::Page, fallback); }
    void setDefaultPageStyle(const TQStyle* style) { setDefaultStyleOfKind(TQStyleKind::Page, style); }
    void addPageStyle(const Ref<TQStyle>& style) { addStyle(style); }
    void deletePageStyleAtIndex(std::size_t i) { deleteStyleOfKindAtIndex(TQStyleKind::Page, i); }
    std::size_t movePageStyleFromTo(std::size_t from, std::size_t to) {
        return moveStyleOfKindFromTo(TQStyleKind::Page, from, to);
    }
    Ref<TQStyle> matchPageStyleWithId(const QString& styleID) const {
        return matchStyleOfKindWithID(TQStyleKind::Page, styleID);
    }
    bool containsPageStyle(const TQStyle& style) const { return containsStyleOfKind(TQStyleKind::Page, style); }
    // Note styles.
    TQStyleArray& noteStyles() { return stylesOfKind(TQStyleKind::Note); }
    const TQStyleArray& noteStyles() const { return stylesOfKind(TQStyleKind::Note); }
    void setNoteStyles(TQStyleArray styles) { setStylesOfKind(TQStyleKind::Note, std::move(styles)); }
    const QString& defaultNoteStyleID() const { return defaultStyleIDOfKind(TQStyleKind::Note); }
    void setDefaultNoteStyleID(const QString& styleID) { setDefaultStyleIDOfKind(TQStyleKind::Note, styleID); }
    Ref<TQStyle> getDefaultNoteStyle(bool fallback) const { return getDefaultStyleOfKind(TQStyleKind::Note, fallback); }
    void setDefaultNoteStyle(const TQStyle* style) { setDefaultStyleOfKind(TQStyleKind::Note, style); }
    void addNoteStyle(const Ref<TQStyle>& style) { addStyle(style); }
    void deleteNoteStyleAtIndex(std::size_t i) { deleteStyleOfKindAtIndex(TQStyleKind::Note, i); }
    std::size_t moveNoteStyleFromTo(std::size_t from, std::size_t to) {
        return moveStyleOfKindFromTo(TQStyleKind::Note, from, to);
    }
    Ref<TQStyle> matchNoteStyleWithId(const QString& styleID) const {
        return matchStyleOfKindWithID(TQStyleKind::Note, styleID);
    }
    bool containsNoteStyle(const TQStyle& style) const { return containsStyleOfKind(TQStyleKind::Note, style); }
    // Index styles.
    TQStyleArray& indexStyles() { return stylesOfKind(TQStyleKind::Index); }
    const TQStyleArray& indexStyles() const { return stylesOfKind(TQStyleKind::Index); }
    void setIndexStyles(TQStyleArray styles) { setStylesOfKind(TQStyleKind::Index, std::move(styles)); }
    const QString& defaultIndexStyleID() const { return defaultStyleIDOfKind(TQStyleKind::Index); }
    void setDefaultIndexStyleID(const QString& styleID) { setDefaultStyleIDOfKind(TQStyleKind::Index, styleID); }
    Ref<TQStyle> getDefaultIndexStyle(bool fallback) const {
        return getDefaultStyleOfKind(TQStyleKind::Index, fallback);
    }
    void setDefaultIndexStyle(const TQStyle* style) { setDefaultStyleOfKind(TQStyleKind::Index, style); }
    void addIndexStyle(const Ref<TQStyle>& style) { addStyle(style); }
    void deleteIndexStyleAtIndex(std::size_t i) { deleteStyleOfKindAtIndex(TQStyleKind::Index, i); }
    std::size_t moveIndexStyleFromTo(std::size_t from, std::size_t to) {
        return moveStyleOfKindFromTo(TQStyleKind::Index, from, to);
    }
    Ref<TQStyle> matchIndexStyleWithId(const QString& styleID) const {
        return matchStyleOfKindWithID(TQStyleKind::Index, styleID);
    }
    bool containsIndexStyle(const TQStyle& style) const { return containsStyleOfKind(TQStyleKind::Index, style); }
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
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);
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
    static Ref<TQStyleSet> decodeUniqueWith(const std::function<ObjectRef()>& decode);

    QString name_;
    QString stylesetID_;
    const TQStyleSetLockingState* lockingState_;
    TQStyleArraysByKind styles_;
    TQStyleIDsByKind defaultStyleIDs_;
    std::int64_t modificationLevel_ = 0;
    std::array<bool, kTQStyleKindCount> changed_{};
};

}  // namespace kavrit
