/*
 * Tests index styles: the default attributes they take from a style set, overrides, copying and
 * comparison, the XML round trip and the reload with an environment. A small style set with a
 * character, a paragraph and a section style supplies the objects that a new index style refers
 * to, and the tests check that these same objects come out again. PlainStyle fills in for other
 * kinds of style, and PooledContent writes a style's content straight into the archive. The
 * fixture puts a plain set of service hooks in place, and the reload test swaps in its own for a
 * single call.
 */
#include "model/styles/TQArrayBasedStyleEnvironment.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/AttributedString.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// A style of any kind with nothing but a name, standing in for kinds built elsewhere.
class PlainStyle final : public TQStyle {
public:
    // The identifier is generated for the given kind, so two styles with the same name still
    // differ in it.
    PlainStyle(TQStyleKind kind, const QString& name)
        : TQStyle(name, generateUniqueStyleIDForKind(kind)), kind_(kind) {}
    TQStyleKind styleKind() const override { return kind_; }
    bool applyStyle(const TQStyle&) override { return false; }
    // The copy goes through the constructor and so always gets a new identifier; the argument has
    // no influence.
    Ref<TQStyle> copyStyle(bool) const override { return makeRef<PlainStyle>(kind_, name_); }
    bool isDeeplyEqual(const Object& other, bool ignoreIDs) const override {
        // The cast is to the base class and the kind is not compared: another style with the same
        // name is equal here when identifiers are ignored.
        const auto* s = dynamic_cast<const TQStyle*>(&other);
        return s && s->name() == name_ && (ignoreIDs || s->styleID() == styleID_);
    }
    using TQStyle::isEqualToStyle;
    // The using declaration above is needed because this override would otherwise hide the base
    // class overloads with other parameters. The first flag is not used.
    bool isEqualToStyle(const TQStyle& other, bool, bool ignoreID) const override {
        return isDeeplyEqual(other, ignoreID);
    }
    // Writes nothing, so a PlainStyle cannot be restored from an archive by its content.
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder&) const override {}

private:
    TQStyleKind kind_;
};

// The set holds just the three kinds that a default index style refers to. The members stay
// reachable so that tests can compare against these very objects.
struct SetFixture {
    Ref<TQStyleSet> set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    Ref<TQStyle> character = makeRef<PlainStyle>(TQStyleKind::Character, QStringLiteral("Body text"));
    Ref<TQStyle> paragraph = makeRef<PlainStyle>(TQStyleKind::Paragraph, QStringLiteral("Body"));
    Ref<TQStyle> section = makeRef<TQSectionStyle>(QStringLiteral("One column"));
    SetFixture() {
        set->addStyle(character);
        set->addStyle(paragraph);
        set->addStyle(section);
    }
};

// Gives the stored object without a cast, so callers use dynamic_cast and find out whether the
// type is the expected one.
const Object* at(const Dictionary& d, const char* key) { return d.rawObjectForKey(QString::fromLatin1(key)); }

// The stand-ins of the index model's values: no index services.
class IndexStyle : public ::testing::Test {
protected:
    // As a member of the fixture it is in place before a test body runs and stays until the test
    // is over.
    const ScopedHook<TQIndexStyleServices::Hooks> plainServices_{TQIndexStyleServices::servicesHook()};
};

TEST_F(IndexStyle, DefaultAttributesOfAStyleSet) {
    SetFixture f;
    const auto s = makeRef<TQIndexStyle>(QStringLiteral("Index"), *f.set);
    const Dictionary& a = *s->attributes();
    EXPECT_TRUE(s->styleID().startsWith(QStringLiteral("TQIS-")));
    EXPECT_EQ(a.count(), 40u);
    // Together with the count of 40 above, this checks that the display keys are all present in a
    // new style.
    for (const QString& key : allIndexDisplayAttributeKeys()) EXPECT_TRUE(a.containsKey(key)) << key.toStdString();

    const auto* chars = dynamic_cast<const Dictionary*>(at(a, "index-character-attributes"));
    ASSERT_TRUE(chars);
    // Pointers are compared here and below: the attributes must refer to the set's own styles, not
    // to copies with the same name.
    EXPECT_EQ(chars->rawObjectForKey(kCharacterStyleKey), f.character.get());
    EXPECT_EQ(dynamic_cast<const Dictionary*>(at(a, "index-paragraph-attributes"))
                  ->rawObjectForKey(QStringLiteral("paragraph-style")),
              f.paragraph.get());
    EXPECT_EQ(dynamic_cast<const Dictionary*>(at(a, "index-section-attributes"))->rawObjectForKey(kSectionStyleKey),
              f.section.get());
    EXPECT_EQ(at(a, "index-language"), TQTextLanguage::noneLanguage().get());

    const auto* heading = dynamic_cast<const AttributedString*>(at(a, "index-group-numbers-and-symbols-heading"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->string(), QStringLiteral("Numbers & Symbols\x03"));
    // The heading is a model string and carries the character style itself, so the style is looked
    // up at its first character.
    EXPECT_EQ(heading->attributeAtIndex(kCharacterStyleKey, 0).get(), f.character.get());

    const auto* levels = dynamic_cast<const Array*>(at(a, "index-layout-level-attributes"));
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->count(), 10u);
    const auto* level1 = dynamic_cast<const Dictionary*>(levels->objectAtIndex(0).get());
    ASSERT_TRUE(level1);
    // Only the first level has values of its own: it starts at 18, and lines that run over start
    // at 36. The other nine levels exist as empty dictionaries, so the array has 10 entries in any
    // case.
    EXPECT_EQ(level1->intForKey(QStringLiteral("indent")), 18);
    EXPECT_EQ(level1->intForKey(QStringLiteral("run-over")), 36);
    for (std::size_t i = 1; i < 10; ++i)
        EXPECT_TRUE(dynamic_cast<const Dictionary*>(levels->objectAtIndex(i).get())->isEmpty()) << i;

    const auto* locators = dynamic_cast<const Array*>(at(a, "index-locator-type-attributes"));
    ASSERT_TRUE(locators);
    ASSERT_EQ(locators->count(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const auto* entry = dynamic_cast<const Dictionary*>(locators->objectAtIndex(i).get());
        // The sort priority repeats the position in the array, so the locator types sort in the
        // order in which they are listed.
        EXPECT_EQ(entry->intForKey(QStringLiteral("sort-priority")), static_cast<std::int64_t>(i));
        // Positions 2, 5 and 6 have a suffix, two of them beginning with a space; the others have
        // an empty one.
        const QString suffix = i == 2   ? QStringLiteral("ft")
                               : i == 5 ? QStringLiteral(" passim")
                               : i == 6 ? QStringLiteral(" ff")
                                        : QString();
        EXPECT_EQ(entry->stringForKey(QStringLiteral("suffix")), suffix) << i;
        // Character attributes are present in the first entry alone.
        EXPECT_EQ(entry->containsKey(QStringLiteral("character-attributes")), i == 0) << i;
    }
}

TEST_F(IndexStyle, OverridesBracketsAndComparison) {
    SetFixture f;
    const auto s = makeRef<TQIndexStyle>(QStringLiteral("Index"), *f.set);
    // A copy by value, so that it keeps the state from before the overrides.
    const Dictionary before = *s->attributes();
    s->startModification();
    // A key that the style does not know is dropped and not added, which leaves the attributes
    // deeply equal to the earlier copy.
    s->applyOverrides(Dictionary{{QStringLiteral("no-such-key"), String::with(QStringLiteral("x"))}});
    EXPECT_TRUE(s->attributes()->isDeeplyEqual(before, false));
    s->applyOverrides(Dictionary{{QStringLiteral("index-locator-separator"), String::with(QStringLiteral("; "))}});
    EXPECT_EQ(s->attributes()->stringForKey(QStringLiteral("index-locator-separator")), QStringLiteral("; "));
    EXPECT_FALSE(s->endModification()) << "index styles report no rendering changes";

    const auto copy = refCast<TQIndexStyle>(s->copyStyle(true));
    // The copy has a dictionary of its own, so changing one style cannot alter the other. The
    // content is equal and the identifier is new, which is why the two comparisons below give
    // different answers.
    EXPECT_NE(copy->attributes().get(), s->attributes().get());
    EXPECT_TRUE(s->isDeeplyEqual(*copy, true));
    EXPECT_FALSE(s->isDeeplyEqual(*copy, false));
    const auto other = makeRef<TQIndexStyle>(QStringLiteral("Other"), *f.set);
    // The first call takes over content and identifier and reports a change. The second finds
    // nothing left to change and returns false.
    EXPECT_TRUE(other->applyStyle(*s));
    EXPECT_FALSE(other->applyStyle(*s));
    EXPECT_EQ(other->styleID(), s->styleID());
    EXPECT_TRUE(other->isEqualToStyle(*s, TQStyleComparison{}));
    // The argument is the very dictionary that the setter replaces. A setter that emptied its
    // dictionary before copying would lose everything, and the count would be 0 instead of 40.
    other->setAttributes(*other->attributes());
    EXPECT_EQ(other->attributes()->count(), 40u) << "setting its own dictionary keeps the content";

    const auto set = makeRef<TQStyleSet>(QStringLiteral("Collected"));
    // Adds the index style itself and the styles held inside its attributes, so the new set has
    // what the index style refers to.
    s->addRelatedStylesToStyleSet(*set);
    EXPECT_TRUE(set->containsIndexStyle(*s));
    EXPECT_TRUE(set->containsStyle(*f.character));
    EXPECT_TRUE(set->containsStyle(*f.paragraph));
    EXPECT_TRUE(set->containsStyle(*f.section));
}

// Writes a style's pooled content under "value" with the archive writer.
class PooledContent final : public Object, public TQXMLCoding {
public:
    // Keeps only a reference, so the style must outlive this object. The test below meets this by
    // archiving a temporary while it still holds the style.
    explicit PooledContent(const TQIndexStyle& style) : style_(style) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        // The content goes inside one child element. Its tag is the name under which the test
        // registers the builder, and each start needs its matching end.
        coder.startChildWithTag(QStringLiteral("value"));
        style_.encodeAsPooledObjectWithTQXMLCoder(coder);
        coder.endChild();
    }

private:
    const TQIndexStyle& style_;
};

TEST_F(IndexStyle, XMLRoundTripAndFactory) {
    // One value of each plain sort, a string, a number and a truth value, so each has to survive
    // being written and read.
    Dictionary plain;
    plain.setObjectForKey(String::with(QStringLiteral(", ")), QStringLiteral("index-locator-separator"));
    plain.setObjectForKey(Number::withInt(54), QStringLiteral("index-layout-last-level-indent"));
    plain.setObjectForKey(ObjectRef(TQBool::yes()), QStringLiteral("index-heading-on"));
    const auto s = makeRef<TQIndexStyle>(QStringLiteral("Index"), TQIndexStyle::generateUniqueStyleID(), plain);
    const auto wrapper = TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject(PooledContent(*s));
    const ObjectRef read = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
        wrapper,
        TQXMLDictionaryBuilder::builderWithElementBuilders(
            {{QStringLiteral("value"), TQIndexStyle::pooledObjectXMLBuilder()}}),
        nullptr);
    const auto* root = objectCast<const Dictionary>(read.get());
    // On failure the written XML is printed, which shows whether writing or reading went wrong.
    ASSERT_TRUE(root) << wrapper->regularFileContents().toStdString();
    const auto back = TQStyleCast<TQIndexStyle>(root->rawObjectForKey(QStringLiteral("value")));
    ASSERT_TRUE(back) << wrapper->regularFileContents().toStdString();
    EXPECT_EQ(back->name(), s->name());
    // The identifier is read back and not generated anew, unlike in a copy.
    EXPECT_EQ(back->styleID(), s->styleID());
    EXPECT_TRUE(back->attributes()->isDeeplyEqual(*s->attributes(), false))
        << wrapper->regularFileContents().toStdString();

    // A set holding every other kind gains a default index style.
    SetFixture f;
    // The fixture already has character, paragraph and section styles. With these three added, the
    // index kind is the one left for ensureValidSet to fill.
    for (TQStyleKind kind : {TQStyleKind::List, TQStyleKind::Page, TQStyleKind::Note})
        f.set->addStyle(makeRef<PlainStyle>(kind, QStringLiteral("x")));
    // The factory is the one the model's start-up binds.
    f.set->ensureValidSet();
    ASSERT_EQ(f.set->indexStyles().size(), 1u);
    // The style that was added is a complete default one, with the same 40 attributes as one built
    // directly from a set.
    EXPECT_EQ(TQStyleCast<TQIndexStyle>(f.set->indexStyles()[0].get())->attributes()->count(), 40u);
}

TEST_F(IndexStyle, ReloadKeepsWhatIsNotReadBack) {
    SetFixture f;
    const auto s = makeRef<TQIndexStyle>(QStringLiteral("Index"), *f.set);
    // One string differs from the default, so a reload that fell back to defaults would be
    // noticed.
    s->applyOverrides(Dictionary{{QStringLiteral("index-locator-prefix"), String::with(QStringLiteral("p. "))}});
    // The plain values only go through the base archive: the model strings and style-holding
    // dictionaries are left out of the trip here and must stay as they were.
    TQIndexStyleServices::Hooks hooks;
    // Lets only strings and numbers into the archive. Everything else is missing from what is read
    // back, so the reload has to merge the result into the existing attributes and not replace
    // them.
    hooks.encodableAttributes = [](const Dictionary& a) {
        auto plain = makeRef<Dictionary>();
        for (const auto& [key, value] : a)
            if (objectCast<const String>(value.get()) || objectCast<const Number>(value.get()))
                plain->setObjectForKey(value, key);
        return Ref<const Dictionary>(plain);
    };
    // Copied before the reload, since the style's own dictionary may change during it.
    const auto before = makeRef<Dictionary>(*s->attributes());
    // The environment has no styles, so a reference to one could not be resolved through it. The
    // style objects in the attributes have to be kept from before.
    auto environment = makeRef<TQArrayBasedStyleEnvironment>(TQStyleArray{});
    {
        // The narrow block limits the filtering hook to the reload; the checks after it run
        // without the filter.
        const ScopedHook services(TQIndexStyleServices::servicesHook(), hooks);
        s->reloadInternalsWithEnvironment(*environment);
    }
    // All 40 keys are still there, the override has come through the trip, and the entries that
    // were filtered out equal the earlier copy.
    EXPECT_EQ(s->attributes()->count(), 40u);
    EXPECT_EQ(s->attributes()->stringForKey(QStringLiteral("index-locator-prefix")), QStringLiteral("p. "));
    EXPECT_TRUE(s->attributes()->isDeeplyEqual(*before, false));
}

}  // namespace

}  // namespace kavrit
