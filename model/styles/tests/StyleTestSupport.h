/*
 * Lets tests build style sets, write them to an archive and read them back without a real style
 * class. On writing, TestStyleArchiver pools styles under the tag of their kind, and a style names
 * its related style by a reference into that pool. On reading, TestStyleUnarchiver registers a
 * builder for each kind, and every rebuilt style goes through TQStyle::matchInContext, which
 * decides the object that references resolve to. The two sides must agree on tags and kinds, or
 * what one writes the other cannot read. Tests mostly enter through makeSet, archive and
 * unarchiveDocument.
 */
#pragma once
// A small style kind of the tests' own: any of the seven kinds (chosen per instance), a name, an
// ID, an integer of content and an optional related style (as a paragraph style refers to its
// character style); with an archiver and unarchiver that pool it under every kind's tag, and a
// root document that holds a style set and a list of styles (standing for styles used in text).

#include "model/styles/TQStyle.h"
#include "model/styles/TQStyleSet.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace styletest {

// Shared by the encoder and the builder map of TestStyle, so that both sides use the same tags.
inline const QString kValueTag = QStringLiteral("value");
inline const QString kRelatedTag = QStringLiteral("related");

class TestStyle final : public TQStyle {
public:
    // Takes the ID as given, which copies that keep their ID and styles read from an archive rely
    // on; make generates a new one instead.
    TestStyle(TQStyleKind kind, const QString& name, const QString& styleID, int value, Ref<TQStyle> related = {})
        : TQStyle(name, styleID), kind_(kind), value_(value), related_(std::move(related)) {}
    // A new ID of the kind.
    static Ref<TestStyle> make(TQStyleKind kind, const QString& name, int value, Ref<TQStyle> related = {}) {
        return makeRef<TestStyle>(kind, name, generateUniqueStyleIDForKind(kind), value, std::move(related));
    }

    TQStyleKind styleKind() const override { return kind_; }
    int value() const { return value_; }
    void setValue(int value) {
        // Setting the present value again is not a change and must not mark the rendering as
        // changed.
        if (value == value_) return;
        value_ = value;
        markRenderingChanged();
    }
    const Ref<TQStyle>& related() const { return related_; }
    // The character style's bracket rule: a start does not clear changes made outside brackets.
    void setCountsOnlyOnStart(bool flag) { countsOnly_ = flag; }

    bool applyStyle(const TQStyle& other) override {
        auto o = dynamic_cast<const TestStyle*>(&other);
        // False means that nothing was applied: the other object is of another class, or already
        // equal under the default comparison.
        if (!o || isEqualToStyle(*o, TQStyleComparison{})) return false;
        name_ = o->name_;
        styleID_ = o->styleID_;
        // Has to come before the two assignments below, which would make the values equal and hide
        // the change. A new name or ID alone does not count as a rendering change. kind_ and
        // countsOnly_ are left as they are.
        if (value_ != o->value_ || related_ != o->related_) markRenderingChanged();
        value_ = o->value_;
        related_ = o->related_;
        return true;
    }
    Ref<TQStyle> copyStyle(bool uniqueID) const override {
        // The copy shares the related style instead of copying it, and starts with countsOnly_
        // false whatever this style has.
        return makeRef<TestStyle>(kind_, name_, uniqueID ? generateUniqueStyleIDForKind(kind_) : styleID_, value_,
                                  related_);
    }
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override {
        auto o = dynamic_cast<const TestStyle*>(&other);
        if (!o || o->kind_ != kind_ || o->name_ != name_ || o->value_ != value_) return false;
        if (!ignoreStyleIDs && o->styleID_ != styleID_) return false;
        // Covers the same related object on both sides as well as none on either. Otherwise both
        // must have one, and those are compared by content with the same flag.
        if (related_ == o->related_) return true;
        return related_ && o->related_ && related_->isDeeplyEqual(*o->related_, ignoreStyleIDs);
    }
    using TQStyle::isEqualToStyle;
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override {
        if (&other == this) return true;
        auto o = dynamic_cast<const TestStyle*>(&other);
        if (!o || o->kind_ != kind_) return false;
        if (!ignoreName && o->name_ != name_) return false;
        if (!ignoreID && o->styleID_ != styleID_) return false;
        // Related styles are compared by identity here. Two styles that refer to separate but
        // equal character styles are therefore deeply equal and yet not equal by this method.
        return o->value_ == value_ && o->related_ == related_;
    }

    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override {
        encodeNameAndIDWithTQXMLCoder(coder);
        coder.encodeStringWithTag(QString::number(value_), kValueTag);
        // Without a related style no element is written. The reference uses the tag of the related
        // style's own kind, which may differ from the kind of this style.
        if (related_)
            coder.encodePooledObjectReferenceForTypeWithTag(related_, pooledObjectTagForKind(related_->styleKind()),
                                                            kRelatedTag);
    }
    // The pooled builder of one kind: builds the style and matches it in the installed context.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder(TQStyleKind kind) {
        // The archive does not state the kind among these elements; it comes from the pool tag for
        // which the builder is registered, and the lambda captures it.
        TQXMLBuilderMap builders;
        builders.insert(kTQStyleXMLNameTag, TQXMLNSStringBuilder::builder());
        builders.insert(kTQStyleXMLUniqueIDTag, TQXMLNSStringBuilder::builder());
        builders.insert(kValueTag, TQXMLNSStringBuilder::builder());
        builders.insert(kRelatedTag, TQXMLPooledObjectReferenceBuilder::builder());
        return makeRef<TQXMLObjectBuilder>(
            [kind](TQXMLDecoder& coder, const Ref<const Dictionary>&) -> ObjectRef {
                // A missing element or one that is not a string gives a null QString. For the
                // value, toInt then yields 0.
                auto text = [&coder](const QString& tag) {
                    auto s = dynamic_cast<const String*>(coder.decodeObjectForKey(tag).get());
                    return s ? s->string() : QString();
                };
                auto built =
                    makeRef<TestStyle>(kind, text(kTQStyleXMLNameTag), text(kTQStyleXMLUniqueIDTag),
                                       text(kValueTag).toInt(), TQStyleCast(coder.decodeObjectForKey(kRelatedTag)));
                // The result may be another object than the one just built, for instance an equal
                // style already in the context, so callers must use what is returned.
                return TQStyle::matchInContext(built);
            },
            std::move(builders));
    }

protected:
    // Passes the choice made by setCountsOnlyOnStart to the base class, inverted: with the flag
    // set, a start leaves earlier changes standing.
    bool startClearsRenderingChange() const override { return !countsOnly_; }
    void addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const override {
        // The route by which a style that no list holds can still get into a set of related
        // styles.
        TQAddRelatedStylesOfObjectToStyleSet(related_.get(), styleSet);
    }

private:
    TQStyleKind kind_;
    int value_;
    Ref<TQStyle> related_;
    bool countsOnly_ = false;
};

class TestStyleArchiver : public TQXMLArchiver {
public:
    TestStyleArchiver() {
        setWriterVersion(20);
        setCompatibilityVersion(18);
        // One level: related styles are written before the styles that refer to them.
        for (TQStyleKind kind : kTQAllStyleKinds)
            addPooledTypeLevelPrefix(TQStyle::pooledObjectTagForKind(kind), 10,
                                     TQStyle::pooledObjectPrefixForKind(kind));
    }
};

class TestStyleUnarchiver : public TQXMLUnarchiver {
public:
    // The same number that TestStyleArchiver sets as its writer version, so the two have to be
    // changed together.
    std::uint64_t writerVersion() const override { return 20; }

protected:
    void registerBuildersAndFolders() override {
        // Loops over the same kinds and tags as the archiver, so each pool it can write has a
        // builder here.
        for (TQStyleKind kind : kTQAllStyleKinds)
            registerPooledBuilderForTag(TestStyle::pooledObjectXMLBuilder(kind), TQStyle::pooledObjectTagForKind(kind));
    }
};

// A document: a style set (may be null) and the styles its text uses.
class TestDocument final : public Object, public TQXMLCoding {
public:
    // In each initializer the outer name is the member and the inner one the parameter, so it is
    // the arguments that are moved.
    TestDocument(Ref<TQStyleSet> styleSet, TQStyleArray used) : styleSet(std::move(styleSet)), used(std::move(used)) {}
    Ref<TQStyleSet> styleSet;
    TQStyleArray used;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        // A null set leaves the element out altogether, while the list of used styles is written
        // even when empty.
        if (styleSet) coder.encodeObjectWithTag(styleSet.get(), QStringLiteral("style-set"));
        auto array = makeRef<Array>();
        for (const auto& s : used) array->addObject(s);
        coder.encodeArrayWithTagElementTags(*array, QStringLiteral("used"), QStringLiteral("style"));
    }
    static Ref<TQXMLObjectBuilding> rootBuilder() {
        TQXMLBuilderMap builders;
        builders.insert(QStringLiteral("style-set"), TQStyleSet::xmlBuilder());
        builders.insert(QStringLiteral("used"),
                        TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                            TQXMLPooledObjectReferenceBuilder::builder(), QStringLiteral("style")));
        return makeRef<TQXMLObjectBuilder>(
            [](TQXMLDecoder& coder, const Ref<const Dictionary>&) -> ObjectRef {
                TQStyleArray used;
                // If the element is missing or not an array, the list stays empty and the document
                // is still made.
                if (auto array = dynamic_cast<const Array*>(coder.decodeObjectForKey(QStringLiteral("used")).get()))
                    for (const auto& item : array->items()) used.push_back(TQStyleCast(item));
                return makeRef<TestDocument>(
                    TQStyleCast<TQStyleSet>(coder.decodeObjectForKey(QStringLiteral("style-set"))), std::move(used));
            },
            std::move(builders));
    }
};

inline Ref<FileWrapper> archive(const Object& root) {
    return TQXMLArchiver::archivedFileWrapperWithRootObject<TestStyleArchiver>(root);
}

// Reads an archive back; the environment (may be null) brackets the read.
inline ObjectRef unarchive(const Ref<FileWrapper>& wrapper, Ref<TQXMLObjectBuilding> rootBuilder,
                           TQXMLUnarchiverEnvironment* environment = nullptr) {
    return TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<TestStyleUnarchiver>(
        wrapper, std::move(rootBuilder), environment);
}

inline Ref<TestDocument> unarchiveDocument(const Ref<FileWrapper>& wrapper,
                                           TQXMLUnarchiverEnvironment* environment = nullptr) {
    // The cast drops the const with which ObjectRef holds its object. The temporary returned by
    // unarchive lives until the end of the full expression, so the object still exists when the
    // new Ref takes hold of it.
    return refCast<TestDocument>(
        Ref<Object>(const_cast<Object*>(unarchive(wrapper, TestDocument::rootBuilder(), environment).get())));
}

// A set over the given lists (missing kinds empty), with a new ID.
inline Ref<TQStyleSet> makeSet(const QString& name, std::initializer_list<std::pair<TQStyleKind, TQStyleArray>> lists) {
    TQStyleArraysByKind styles;
    // The kind is the array index. If a kind is given twice, the later list replaces the earlier
    // one.
    for (const auto& [kind, list] : lists) styles[static_cast<std::size_t>(kind)] = list;
    // The locking state is passed as null and no default IDs are set, so tests that need either
    // set them afterwards.
    return makeRef<TQStyleSet>(name, TQStyleSet::generateUniqueStyleSetID(), nullptr, std::move(styles),
                               TQStyleIDsByKind{});
}

}  // namespace styletest

}  // namespace kavrit
