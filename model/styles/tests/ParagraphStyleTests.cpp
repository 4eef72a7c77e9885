/*
 * Pins down how a paragraph style fills its attribute dictionary, records changes, compares,
 * copies, archives, reloads its character style and converts platform settings. Tests mostly build
 * styles with styleWith(), where missing keys get defaults, or with richStyle(), which sets all
 * 23, and look at the stored objects through value(). Edits are bracketed by startModification()
 * and endModification(), whose result tells whether a change was recorded. Archive tests go
 * through archive() and unarchive(), in some cases with an environment that supplies existing
 * styles. The measure unit, the default tab alignment character and the class hooks are shared
 * state that tests set before relying on them.
 */
#include "model/styles/TQArrayBasedStyleEnvironment.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"

#include "base/tests/LogCapture.h"
#include "model/styles/tests/CharacterStyleTestSupport.h"
#include "model/styles/tests/ParagraphStyleTestSupport.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

namespace kavrit {

using namespace parastyletest;

namespace {

// The associated character style and the next style name are stored inside a TQOptional. Having
// none is therefore a value of its own, an empty optional under the key, and not the same as a
// missing key.
ObjectRef optional(ObjectRef object) { return TQOptional::optionalWithObjectOrNil(std::move(object)); }

// Every call generates a new ID, so two styles built from the same entries are equal only when IDs
// are ignored. The shortcut is the same each time.
Ref<TQParagraphStyle> styleWith(std::initializer_list<Dictionary::Entry> entries) {
    const Dictionary attributes(entries);
    return TQParagraphStyle::make(QStringLiteral("Body"), TQParagraphStyle::generateUniqueStyleID(),
                                  QStringLiteral("^1"), &attributes);
}

// Hands out the stored object itself, so that tests can compare shared enum instances by address
// and other values with isEqual().
const Object* value(const TQParagraphStyle& style, const QString& key) {
    return style.attributes().rawObjectForKey(key);
}

// A paragraph style made fully from non-default values, with an associated character style.
Ref<TQParagraphStyle> richStyle(const Ref<TestCharacterStyle>& characterStyle) {
    // The two tabs differ in type, position, alignment character and leader, so losing or mixing
    // up one of these on a round trip shows.
    TQMutableTabGroup tabs;
    tabs.addTab(TQTab(TQTabType::decimalTab(), 40, u',', TQTabLeaderType::tabLeaderTypeWithValue(1), 0));
    tabs.addTab(TQTab(TQTabType::centerTab(), 90, u'.', nullptr, 0));
    // All 23 keys are given. A value lost on the way would be replaced by its default and then
    // stand out: the compression limit would turn from 80 into 100, the first lines count from 2
    // into 1.
    return styleWith({
        {xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(3))},
        {xml_margins, TQParagraphMargins::marginsWithStartEndIndent(18, 9, -6)},
        {xml_tab_stops, tabs.immutableTabGroup()},
        {xml_line_spacing, makeRef<TQLineSpacing>(1, 14)},
        {xml_space_above, TQFloat::floatWithNumber(6)},
        {xml_space_below, TQFloat::floatWithNumber(3)},
        {xml_space_above_top, ObjectRef(TQBool::yes())},
        {xml_whitespace_compression_limit, TQFloat::floatWithNumber(80)},
        {xml_x_associated_character_style, optional(characterStyle)},
        {xml_x_next_style_name, optional(box("Heading"))},
        {xml_keep_lines_together, ObjectRef(TQBool::yes())},
        {xml_keep_line_together_type, ObjectRef(TQKeepLinesType::keepLinesTypeWithValue(1))},
        {xml_keep_first_lines_count, boxInt(2)},
        {xml_keep_last_lines_count, boxInt(3)},
        {xml_keep_next_lines_count, boxInt(1)},
        {xml_hyphenate, ObjectRef(TQBool::yes())},
        {xml_hyphenation_dictionary_name, box("en_GB")},
        {xml_use_custom_min_values, ObjectRef(TQBool::yes())},
        {xml_custom_min_word_length, boxInt(6)},
        {xml_custom_min_before_hyphen, boxInt(3)},
        {xml_custom_min_after_hyphen, boxInt(4)},
        {xml_hyphenation_zone, TQFloat::floatWithNumber(18)},
        {xml_hyphenation_limit, boxInt(2)},
    });
}

// What the associated-character-style optional holds.
const Object* unwrappedStyle(const TQParagraphStyle& style) {
    const auto* held = objectCast<const TQOptional>(value(style, xml_x_associated_character_style));
    // Null stands both for an empty optional and for a value that is no optional.
    return held ? held->object().get() : nullptr;
}

// Answers one style for every decoded character style.
class AnsweringEnvironment final : public TQStyleEnvironment {
public:
    explicit AnsweringEnvironment(Ref<TQStyle> answer) : answer_(std::move(answer)) {}
    void setStyleMatchingMethod(TQStyleMatchingMethod) override {}
    Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) override {
        // Neither name nor ID is looked at. A null style and a style of another kind get null.
        return decoded && decoded->styleKind() == TQStyleKind::Character ? answer_ : nullptr;
    }
    // From this call until unarchiveWrapperEnd() this object is the context for character styles,
    // which is how a style being decoded comes to matchStyleAndRegisterInContext(). The context is
    // handed over as a plain pointer, so it has to be cleared again before this object goes away.
    void unarchiveWrapperStart() override { TQStyle::setStyleContextOverrideForKind(TQStyleKind::Character, this); }
    void unarchiveWrapperEnd() override { TQStyle::setStyleContextOverrideForKind(TQStyleKind::Character, nullptr); }
    Ref<TQStyleSet> styleSet() const override { return nullptr; }
    Ref<TQStyle> styleWithNameOrIDOfKind(const std::optional<QString>&, const std::optional<QString>&,
                                         TQStyleKind) override {
        return nullptr;
    }
    TQStyleArray privateStylesOfKind(TQStyleKind) override { return {}; }
    bool privateStylesChangedOfKind(TQStyleKind) const override { return false; }
    Ref<TQStyleEnvironment> copy() const override { return makeRef<AnsweringEnvironment>(answer_); }

private:
    Ref<TQStyle> answer_;
};

// Removes every element with the tag, with its content.
QByteArray withoutElement(QByteArray xml, const char* tag) {
    const QString t = QString::fromLatin1(tag);
    QString text = QString::fromUtf8(xml);
    // The lazy match stops at the first closing tag. The opening bracket belongs to the pattern,
    // so removing next-style-name leaves x-next-style-name alone. An element is matched only if
    // its tag has no attributes and its content lies on one line, because the dot does not match a
    // line break.
    text.remove(QRegularExpression(QStringLiteral("<%1>.*?</%1>|<%1/>").arg(t)));
    return text.toUtf8();
}

}  // namespace

TEST(ParagraphStyle, DefaultsFillTheMissingKeys) {
    // A null dictionary is accepted and gives the full set of defaults.
    const auto empty = TQParagraphStyle::make(QStringLiteral("A"), QStringLiteral("TQPS-a"), QString(), nullptr);
    // These are the 23 attributes that richStyle() lists. A new attribute changes this number here
    // and in the other tests that repeat it.
    EXPECT_EQ(empty->attributes().count(), 23u);
    EXPECT_TRUE(empty->attributes().isEqual(*TQParagraphStyle::defaultAttributes()));
    for (const QString& key : allParagraphOverrideKeys())
        EXPECT_TRUE(empty->attributes().containsKey(key)) << key.toStdString();

    // The given entry takes the place of its default instead of adding to it, so the count stays
    // at 23.
    const auto aligned = styleWith({{xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(2))}});
    EXPECT_EQ(aligned->attributes().count(), 23u);
    EXPECT_EQ(value(*aligned, xml_alignment), TQParagraphAlignment::alignmentWithValue(2));

    // The Ref is kept in a variable so that the dictionary stays alive as long as the plain
    // reference below is used.
    const Ref<const Dictionary> defaultsRef = TQParagraphStyle::defaultAttributes();
    const Dictionary& defaults = *defaultsRef;
    // Alignments and booleans are shared instances and can be compared by address; margins,
    // spacing and floats are compared by value.
    EXPECT_EQ(defaults.rawObjectForKey(xml_alignment), TQParagraphAlignment::alignmentWithValue(0));
    EXPECT_TRUE(defaults.rawObjectForKey(xml_margins)->isEqual(*TQParagraphMargins::margins()));
    EXPECT_TRUE(defaults.rawObjectForKey(xml_line_spacing)->isEqual(*TQLineSpacing::defaultLineSpacing()));
    EXPECT_TRUE(defaults.rawObjectForKey(xml_whitespace_compression_limit)->isEqual(*TQFloat::floatWithNumber(100)));
    EXPECT_EQ(defaults.intForKey(xml_keep_first_lines_count), 1);
    EXPECT_EQ(defaults.intForKey(xml_keep_next_lines_count), 0);
    EXPECT_EQ(defaults.intForKey(xml_custom_min_word_length), 5);
    EXPECT_EQ(defaults.intForKey(xml_hyphenation_limit), 3);
    EXPECT_EQ(defaults.rawObjectForKey(xml_hyphenate), TQBool::no());
    // The fallback "x" would come back if the key were missing, so this also shows that the
    // default dictionary has an entry for it.
    EXPECT_EQ(defaults.stringForKey(xml_hyphenation_dictionary_name, QStringLiteral("x")), QString());
    EXPECT_TRUE(defaults.rawObjectForKey(xml_x_next_style_name)->isEqual(*optional(nullptr)));
}

TEST(ParagraphStyle, DefaultTabGroup) {
    const auto tabs = TQParagraphStyle::defaultTabGroup();
    ASSERT_EQ(tabs->count(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
        const TQTab& tab = *tabs->array()[i];
        // Positions and identifications both count from 1: the tab at index 0 sits at 30 with
        // identification 1, the one at index 39 at 30 * 40 = 1200 with identification 40.
        EXPECT_EQ(tab.position(), 30.0 * double(i + 1));
        EXPECT_EQ(tab.identification(), i + 1);
        EXPECT_EQ(tab.type(), TQTabType::regularTab());
        EXPECT_EQ(tab.leaderType()->value(), 0);
        EXPECT_EQ(tab.alignmentCharacter(), u'.');
    }
    EXPECT_EQ(tabs->array().back()->position(), 1200);
    // Two calls give separate objects with equal content, so the group has to be compared with
    // isEqual(), not by address.
    EXPECT_NE(tabs, TQParagraphStyle::defaultTabGroup());
    EXPECT_TRUE(tabs->isEqual(*TQParagraphStyle::defaultTabGroup()));
}

TEST(ParagraphStyle, SharedInstances) {
    const auto system = TQParagraphStyle::systemParagraphStyle();
    EXPECT_EQ(system->styleName(), QStringLiteral("systemParStyle"));
    EXPECT_EQ(system->styleID(), QStringLiteral("systemParStyle"));
    EXPECT_EQ(system->shortcut(), QString());
    // Annotations use the very same object, not an equal copy.
    EXPECT_EQ(TQParagraphStyle::annotationParagraphStyle(), system);

    const auto defaults = TQParagraphStyle::defaultParagraphStyle();
    // The default style is a shared instance as well, but not the system style: the two agree in
    // name and content, while the default style has a generated ID. That is why the comparison
    // below has to ignore IDs.
    EXPECT_EQ(defaults, TQParagraphStyle::defaultParagraphStyle());
    EXPECT_NE(defaults, system);
    EXPECT_EQ(defaults->styleName(), QStringLiteral("systemParStyle"));
    EXPECT_TRUE(defaults->styleID().startsWith(QStringLiteral("TQPS-")));
    EXPECT_TRUE(defaults->isEqualToStyle(*system, {.ignoreID = true}));
}

// Menus show the built-in style (the page style's, the list symbols') by a display name, never its
// internal name; other styles by their names, a character style of that name too.
TEST(ParagraphStyle, TheBuiltInStylesInternalNameIsNeverShown) {
    const auto body = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    const auto character = makeRef<TQCharacterStyle>();
    character->setStyleName(QStringLiteral("systemParStyle"));
    // Plain pointers are enough here. The two built-in styles are shared instances that outlive
    // the temporary references they are taken from, and the other two are held by variables of
    // this test.
    const struct {
        const char* name;
        const TQStyle* style;
        QString shown;
    } cases[] = {
        {"the system style", TQParagraphStyle::systemParagraphStyle().get(), QStringLiteral("Default Paragraph Style")},
        {"the default style", TQParagraphStyle::defaultParagraphStyle().get(),
         QStringLiteral("Default Paragraph Style")},
        {"a style of the set", body.get(), QStringLiteral("Body")},
        {"a character style", character.get(), QStringLiteral("systemParStyle")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.style->displayName(), c.shown) << c.name;
        // Outside a style set the menu name starts with a diamond, U+25C6, and a space; the rest
        // is the display name.
        EXPECT_EQ(c.style->uiName(nullptr), QString(QChar(0x25C6)) + u' ' + c.shown) << c.name << ", in no set";
    }
}

TEST(ParagraphStyle, SetAttributeMarksChangesAndDropsCaches) {
    const auto style = styleWith({});
    const auto hyphenator = box("hyphenator");
    // Both caches are filled first, so that each step below can tell whether they were kept or
    // dropped.
    style->setCachedHyphenator(hyphenator);
    style->setCachedKeepOptions(7);

    // Values are compared before a change is recorded. A newly made 0 equals the default space
    // above, and hyphenation is off already, so endModification() answers false and both caches
    // survive.
    style->startModification();
    style->setAttributeForKey(TQFloat::floatWithNumber(0), xml_space_above);  // equal by value
    style->setAttributeForKey(ObjectRef(TQBool::no()), xml_hyphenate);
    EXPECT_FALSE(style->endModification());
    EXPECT_EQ(style->cachedHyphenator(), hyphenator);
    EXPECT_EQ(style->cachedKeepOptions(), 7u);

    // Going from 0 to 12 is a real change. It drops the cached hyphenator too, although the space
    // above has nothing to do with hyphenation.
    style->startModification();
    style->setAttributeForKey(TQFloat::floatWithNumber(12), xml_space_above);
    EXPECT_TRUE(style->endModification());
    EXPECT_EQ(style->cachedHyphenator(), nullptr);
    EXPECT_EQ(style->cachedKeepOptions(), TQParagraphStyle::kNoCachedKeepOptions);

    style->startModification();
    // Setting null removes the entry and counts as a change. The default does not return by
    // itself: until ensureAttributes() runs, a reader gets null for the margins.
    style->setAttributeForKey(nullptr, xml_margins);
    EXPECT_TRUE(style->endModification());
    EXPECT_EQ(style->attributeForKey(xml_margins), nullptr);
    style->ensureAttributes();
    EXPECT_TRUE(style->attributeForKey(xml_margins)->isEqual(*TQParagraphMargins::margins()));

    // Replacing the whole dictionary fills nothing in.
    style->setCachedKeepOptions(1);
    style->startModification();
    style->setAttributes(Dictionary{{xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(1))}});
    EXPECT_TRUE(style->endModification());
    // One entry is left of the former 23, so code that runs after such a replacement cannot count
    // on the other keys being there.
    EXPECT_EQ(style->attributes().count(), 1u);
    EXPECT_EQ(style->cachedKeepOptions(), TQParagraphStyle::kNoCachedKeepOptions);

    // Names, IDs and shortcuts are no rendering change.
    style->startModification();
    style->setName(QStringLiteral("Other"));
    style->setShortcut(QStringLiteral("^2"));
    EXPECT_FALSE(style->endModification());
}

TEST(ParagraphStyle, Overrides) {
    const auto style = styleWith({{xml_space_above, TQFloat::floatWithNumber(4)}});
    // Alignment 0 is what the style already has by default, so that override is redundant, while a
    // space of 5 against the style's 4 is not. The paragraph style entry is no style attribute and
    // is not reported either.
    const Dictionary paragraph{{xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(0))},
                               {xml_space_above, TQFloat::floatWithNumber(5)},
                               {xml_paragraph_style, ObjectRef(style)}};
    EXPECT_EQ(style->collectRedundentOverrideKeys(paragraph), std::vector<QString>{xml_alignment});
    EXPECT_TRUE(style->collectRedundentOverrideKeys(Dictionary()).empty());

    style->startModification();
    // The overrides move into the style, except for the paragraph style entry. Taking that over
    // would make this style hold a reference to itself.
    style->applyOverridesFromDictionary(paragraph);
    EXPECT_FALSE(style->attributes().containsKey(xml_paragraph_style));
    EXPECT_TRUE(value(*style, xml_space_above)->isEqual(*TQFloat::floatWithNumber(5)));
    EXPECT_TRUE(style->endModification());
}

TEST(ParagraphStyle, EqualityCopiesAndApplying) {
    const auto style = styleWith({{xml_space_below, TQFloat::floatWithNumber(2)}});
    // The flag decides about the ID only: false keeps it, true generates a new one. In both cases
    // the result is a separate object with the same content.
    const auto sameID = TQParagraphStyle::withParagraphStyleUniqueID(*style, false);
    const auto newID = TQParagraphStyle::withParagraphStyleUniqueID(*style, true);
    EXPECT_EQ(sameID->styleID(), style->styleID());
    EXPECT_NE(newID->styleID(), style->styleID());
    EXPECT_NE(sameID.get(), style.get());
    EXPECT_TRUE(style->isEqualToParagraphStyle(*sameID, TQStyleComparison{}));
    EXPECT_FALSE(style->isEqualToParagraphStyle(*newID, TQStyleComparison{}));
    EXPECT_TRUE(style->isEqualToParagraphStyle(*newID, {.ignoreID = true}));

    // The shortcut matters to isEqualToParagraphStyle() alone; isEqualToStyle() and
    // isDeeplyEqual() pass over it.
    sameID->setShortcut(QStringLiteral("x"));
    EXPECT_FALSE(style->isEqualToParagraphStyle(*sameID, TQStyleComparison{}));
    EXPECT_TRUE(style->isEqualToStyle(*sameID, TQStyleComparison{}));
    EXPECT_TRUE(style->isDeeplyEqual(*sameID, false));

    const auto copy = refCast<TQParagraphStyle>(style->copyStyle(false));
    ASSERT_TRUE(copy);
    // applyStyle() answers whether it changed anything. An equal source gives false and leaves no
    // modification behind; the source with the new ID gives true, and its ID is taken over along
    // with the rest.
    copy->startModification();
    EXPECT_FALSE(copy->applyStyle(*style));
    EXPECT_FALSE(copy->endModification());
    EXPECT_TRUE(copy->applyStyle(*newID));
    EXPECT_EQ(copy->styleID(), newID->styleID());

    // The shortcut, "x" against "^1", is all that differs here. Applying still records a
    // modification, whereas setShortcut() on its own does not.
    sameID->startModification();
    EXPECT_TRUE(sameID->applyStyle(*style));
    EXPECT_EQ(sameID->shortcut(), style->shortcut());
    EXPECT_TRUE(sameID->endModification());
    // A style of another kind is refused with false.
    EXPECT_FALSE(style->applyStyle(*TestCharacterStyle::make(QStringLiteral("c"))));
}

TEST(ParagraphStyle, DeepEqualityLooksIntoTheCharacterStyle) {
    // The two styles differ only in generated IDs, both their own and those of their character
    // styles. Passing true has to ignore the IDs on both levels for them to be equal.
    const auto a = richStyle(TestCharacterStyle::make(QStringLiteral("Emphasis")));
    const auto b = richStyle(TestCharacterStyle::make(QStringLiteral("Emphasis")));
    EXPECT_FALSE(a->isDeeplyEqual(*b, false));
    EXPECT_TRUE(a->isDeeplyEqual(*b, true));
    // The nested style's size still counts when IDs are ignored, 14 against 12 here, and so does
    // the paragraph style's name in the next check.
    EXPECT_FALSE(a->isDeeplyEqual(*richStyle(TestCharacterStyle::make(QStringLiteral("Emphasis"), 14)), true));
    b->setName(QStringLiteral("Other"));
    EXPECT_FALSE(a->isDeeplyEqual(*b, true));
}

TEST(ParagraphStyle, RelatedStyles) {
    const auto characterStyle = TestCharacterStyle::make(QStringLiteral("Emphasis"));
    const auto style = richStyle(characterStyle);
    auto set = makeRef<TQStyleSet>(QStringLiteral("set"));
    // The style adds itself and the character style it holds, so that the set contains both ends
    // of the reference.
    style->addRelatedStylesToStyleSet(*set);
    EXPECT_TRUE(set->containsParagraphStyle(*style));
    EXPECT_TRUE(set->containsCharacterStyle(*characterStyle));

    auto plainSet = makeRef<TQStyleSet>(QStringLiteral("plain"));
    // An empty optional adds nothing: the set ends up with one paragraph style and no character
    // style.
    styleWith({})->addRelatedStylesToStyleSet(*plainSet);
    EXPECT_EQ(plainSet->paragraphStyles().size(), 1u);
    EXPECT_TRUE(plainSet->characterStyles().empty());
}

TEST(ParagraphStyle, ArchiveRoundTrip) {
    const auto characterStyle = TestCharacterStyle::make(QStringLiteral("Emphasis"));
    const auto style = richStyle(characterStyle);
    const auto plain = styleWith({});
    // The plain style travels in the same archive, so the trip is tried both with every attribute
    // set and with defaults alone.
    const QByteArray xml =
        archive(Dictionary{{QStringLiteral("style"), ObjectRef(style)}, {QStringLiteral("plain"), ObjectRef(plain)}});
    // Both keys have to be listed, since unarchive() reads "style" alone by default.
    const auto root = unarchive(xml, nullptr, {QStringLiteral("style"), QStringLiteral("plain")});
    ASSERT_TRUE(root);
    const auto read = TQStyleCast<TQParagraphStyle>(root->objectForKey(QStringLiteral("style")));
    ASSERT_TRUE(read);
    // No environment takes part, so reading gives new objects and the checks below have to rest on
    // content.
    EXPECT_NE(read.get(), style.get());
    EXPECT_EQ(read->styleName(), style->styleName());
    EXPECT_EQ(read->styleID(), style->styleID());
    EXPECT_EQ(read->shortcut(), style->shortcut());
    EXPECT_TRUE(read->isDeeplyEqual(*style, false));
    // Going through the keys one by one makes a failure name the attribute that got lost or
    // altered.
    for (const QString& key : allParagraphOverrideKeys()) {
        const Object* mine = value(*style, key);
        const Object* theirs = value(*read, key);
        ASSERT_TRUE(theirs) << key.toStdString();
        EXPECT_TRUE(mine->isDeeplyEqual(*theirs, false)) << key.toStdString();
    }
    const auto readPlain = TQStyleCast<TQParagraphStyle>(root->objectForKey(QStringLiteral("plain")));
    ASSERT_TRUE(readPlain);
    EXPECT_TRUE(readPlain->isEqualToStyle(*plain, TQStyleComparison{}));

    // Written in this order, with the plain forms of the associated style and the next name.
    QString text = QString::fromUtf8(xml);
    // Cuts the text down to the first paragraph style element, so that the positions found below
    // belong to a single style. The last check of the test needs this to be the rich one, as it
    // looks for the next style name Heading.
    text = text.mid(text.indexOf(QStringLiteral("<paragraph-style ")));
    text = text.left(text.indexOf(QStringLiteral("</paragraph-style>")));
    QStringList order;
    // Every search starts with the opening bracket and ends with a space, a bracket or a slash.
    // Thus next-style-name is not found inside x-next-style-name, and name is not found at the
    // start of a longer tag.
    for (const QString& tag : {QStringLiteral("name"), QStringLiteral("unique-id"), QStringLiteral("shortcut"),
                               xml_whitespace_compression_limit, xml_x_associated_character_style,
                               QStringLiteral("associated-character-style"), xml_x_next_style_name,
                               QStringLiteral("next-style-name"), xml_keep_lines_together, xml_hyphenate,
                               xml_hyphenation_dictionary_name, xml_use_custom_min_values, xml_hyphenation_limit})
        order << QString::number(text.indexOf(QRegularExpression(QStringLiteral("<%1[ >/]").arg(tag))));
    QStringList sorted = order;
    // The positions are kept as text and have to be compared as numbers, since as strings 1000
    // would sort before 95. If sorting moves nothing, the elements stand in the expected order.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(order, sorted) << xml.constData();
    // An element that is not found has position -1. As the first entry it would pass the order
    // check, so it is ruled out separately.
    EXPECT_FALSE(order.contains(QStringLiteral("-1"))) << xml.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("<next-style-name>Heading</next-style-name>")));
}

TEST(ParagraphStyle, ArchiveRoundTripWithAModelCharacterStyle) {
    // Stays in scope for the whole test, through writing, reading and comparing.
    const charstyletest::TestFonts fonts;
    const auto characterStyle = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Quote"));
    characterStyle->setMainFontSizeInVariation(17, 0);
    const auto style = styleWith({{xml_x_associated_character_style, optional(characterStyle)}});
    // The model's character styles need the model pair of archivers, which registers them and
    // their text languages. The default pair has TestCharacterStyle in that place.
    const auto root =
        unarchive<ModelUnarchiver>(archive<ModelArchiver>(Dictionary{{QStringLiteral("style"), ObjectRef(style)}}));
    ASSERT_TRUE(root);
    const auto read = TQStyleCast<TQParagraphStyle>(root->objectForKey(QStringLiteral("style")));
    ASSERT_TRUE(read);
    const auto readCharacterStyle = TQStyleCast<TQCharacterStyle>(unwrappedStyle(*read));
    ASSERT_TRUE(readCharacterStyle);
    EXPECT_NE(readCharacterStyle.get(), characterStyle.get());
    // Passing false keeps the IDs in the comparison, so the character style's ID has to survive
    // the trip together with its other content.
    EXPECT_TRUE(readCharacterStyle->isDeeplyEqual(*characterStyle, false));
    EXPECT_TRUE(read->isDeeplyEqual(*style, false));
}

TEST(ParagraphStyle, ArchiveFallsBackToThePlainForms) {
    const auto characterStyle = TestCharacterStyle::make(QStringLiteral("Emphasis"));
    QByteArray xml = archive(Dictionary{{QStringLiteral("style"), ObjectRef(richStyle(characterStyle))}});
    // Both attributes are written twice, under an x- tag and in a plain form. Taking out the x-
    // elements leaves the reader with the plain ones, and the assertion that follows makes sure
    // that the plain character style was not removed as well.
    xml = withoutElement(withoutElement(xml, "x-associated-character-style"), "x-next-style-name");
    ASSERT_TRUE(xml.contains("<associated-character-style>"));

    auto root = unarchive(xml);
    ASSERT_TRUE(root);
    auto read = TQStyleCast<TQParagraphStyle>(root->objectForKey(QStringLiteral("style")));
    ASSERT_TRUE(read);
    // Whichever form was read, the attribute has to end up as a TQOptional, because that is what
    // users of the dictionary unwrap.
    const auto* associated = objectCast<const TQOptional>(value(*read, xml_x_associated_character_style));
    ASSERT_TRUE(associated && associated->object());
    EXPECT_TRUE(associated->object()->isDeeplyEqual(*characterStyle, false));
    const auto* next = objectCast<const TQOptional>(value(*read, xml_x_next_style_name));
    ASSERT_TRUE(next);
    EXPECT_TRUE(TQObjectsOrNilsEqual(next->object(), box("Heading")));

    // Without either form both are empty optionals.
    root = unarchive(withoutElement(withoutElement(xml, "associated-character-style"), "next-style-name"));
    ASSERT_TRUE(root);
    read = TQStyleCast<TQParagraphStyle>(root->objectForKey(QStringLiteral("style")));
    ASSERT_TRUE(read);
    // The keys are present even now, each with an empty optional, which is the same state as in a
    // style made from defaults.
    EXPECT_TRUE(value(*read, xml_x_associated_character_style)->isEqual(*optional(nullptr)));
    EXPECT_TRUE(value(*read, xml_x_next_style_name)->isEqual(*optional(nullptr)));
}

TEST(ParagraphStyle, ArchiveRefusesAnotherKindAsTheCharacterStyle) {
    const auto other = makeRef<TestOtherPooled>();
    // The optional holds an object from a different pool. Reading must not fail over it: the style
    // comes back, and only the unfit reference is replaced by an empty optional.
    const auto style = styleWith({{xml_x_associated_character_style, optional(other)}});
    QByteArray xml =
        archive(Dictionary{{QStringLiteral("style"), ObjectRef(style)}, {QStringLiteral("other"), ObjectRef(other)}});
    // The root dictionary also holds "other", but the default key list gives a builder to "style"
    // alone.
    const auto root = unarchive(xml);
    ASSERT_TRUE(root);
    const auto read = TQStyleCast<TQParagraphStyle>(root->objectForKey(QStringLiteral("style")));
    ASSERT_TRUE(read);
    EXPECT_TRUE(value(*read, xml_x_associated_character_style)->isEqual(*optional(nullptr)));
}

TEST(ParagraphStyle, DecodingMatchesInTheEnvironment) {
    const auto characterStyle = TestCharacterStyle::make(QStringLiteral("Emphasis"));
    const auto style = richStyle(characterStyle);
    const QByteArray xml = archive(Dictionary{{QStringLiteral("style"), ObjectRef(style)}});

    // Holds the very objects that were archived, so the decoded names and IDs find their match.
    const auto environment =
        makeRef<TQArrayBasedStyleEnvironment>(TQStyleArray{Ref<TQStyle>(style), Ref<TQStyle>(characterStyle)});
    const auto root = unarchive(xml, environment.get());
    ASSERT_TRUE(root);
    // Compared by address: the environment's own instance has to come back, not a new style with
    // equal content.
    EXPECT_EQ(root->rawObjectForKey(QStringLiteral("style")), style.get());
    // The context set for the reading has to be gone afterwards, or later decoding would go on
    // matching against this environment.
    EXPECT_EQ(TQParagraphStyle::styleContextOverrideForKind(TQStyleKind::Paragraph), nullptr);
}

TEST(ParagraphStyle, ReloadResolvesTheCharacterStyleInTheEnvironment) {
    const auto characterStyle = TestCharacterStyle::make(QStringLiteral("Emphasis"));
    const auto style = richStyle(characterStyle);
    // A twin with the same name, ID and default size of 12: equal to the first by content, yet
    // told apart by address.
    const auto theirs = makeRef<TestCharacterStyle>(characterStyle->styleName(), characterStyle->styleID());
    const auto environmentRef = makeRef<TQArrayBasedStyleEnvironment>(TQStyleArray{Ref<TQStyle>(theirs)});
    TQStyleEnvironment& environment = *environmentRef;

    {
        // With the hook empty the style cannot be resolved, so the one held stays in place and a
        // single message is logged. The block ends this state before the real reloader is
        // installed.
        const ScopedHook noReloader(TQParagraphStyle::characterAttributesReloaderHook());
        LogCapture log;
        style->reloadInternalsWithEnvironment(environment);
        EXPECT_EQ(unwrappedStyle(*style), characterStyle.get());
        EXPECT_EQ(log.messages().size(), 1);
    }

    // Matching happens while a style is decoded, so the reloader writes the attributes to XML and
    // reads them back through the environment. The dictionary it gets holds the style under
    // "character-style", which therefore has to be the listed key.
    const ScopedHook reloader(TQParagraphStyle::characterAttributesReloaderHook(),
                              [](const Dictionary& attributes, TQStyleEnvironment& env) {
                                  return unarchive(archive(attributes), &env, {QStringLiteral("character-style")});
                              });
    // An equal style of the environment takes the place of the one held; nothing to render anew.
    style->setCachedKeepOptions(3);
    style->startModification();
    style->reloadInternalsWithEnvironment(environment);
    EXPECT_FALSE(style->endModification());
    // The held object was exchanged although endModification() answered false. The twin equals its
    // predecessor, so the cached keep options remain valid and are kept.
    EXPECT_EQ(unwrappedStyle(*style), theirs.get());
    EXPECT_EQ(style->cachedKeepOptions(), 3u);

    // A different one is a change.
    const auto larger = TestCharacterStyle::make(QStringLiteral("Larger"), 30);
    // The answer differs in name, ID and size, 30 against 12, so this exchange is recorded as a
    // change and drops the cached keep options.
    const auto answering = makeRef<AnsweringEnvironment>(larger);
    style->startModification();
    style->reloadInternalsWithEnvironment(*answering);
    EXPECT_TRUE(style->endModification());
    EXPECT_EQ(unwrappedStyle(*style), larger.get());
    EXPECT_EQ(style->cachedKeepOptions(), TQParagraphStyle::kNoCachedKeepOptions);

    // Nothing to do without a character style.
    const auto plain = styleWith({});
    plain->startModification();
    // Returns without recording a change, even though this environment does hold a character
    // style.
    plain->reloadInternalsWithEnvironment(environment);
    EXPECT_FALSE(plain->endModification());
}

TEST(ParagraphStyle, ConversionFromPlatformSettings) {
    enumtests::privateDefaults();
    // This default is shared, not part of a style. The decimal tab further down picks up the
    // comma, and the last line of the test sets a period again for whatever runs later.
    TQTab::setDefaultAlignmentCharacter(u',');
    struct AlignmentCase {
        std::int32_t platform;
        bool rightToLeft;
        std::int32_t expected;
    };
    LogCapture log;
    // The result counts from the start of the line, not from the left. In right-to-left text left
    // therefore becomes 2 and right becomes 0, while center and natural give 1 and 0 there. The
    // unknown value 17 falls back to 0.
    for (const AlignmentCase c :
         {AlignmentCase{TQPlatformParagraphStyle::kLeft, false, 0},
          AlignmentCase{TQPlatformParagraphStyle::kLeft, true, 2},
          AlignmentCase{TQPlatformParagraphStyle::kRight, false, 2},
          AlignmentCase{TQPlatformParagraphStyle::kRight, true, 0},
          AlignmentCase{TQPlatformParagraphStyle::kCenter, true, 1},
          AlignmentCase{TQPlatformParagraphStyle::kJustified, false, 3},
          AlignmentCase{TQPlatformParagraphStyle::kNatural, true, 0}, AlignmentCase{17, false, 0}}) {
        TQPlatformParagraphStyle platform;
        platform.alignment = c.platform;
        platform.baseWritingDirectionIsRightToLeft = c.rightToLeft;
        const auto attributes = TQParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth(platform, 400);
        EXPECT_EQ(attributes->rawObjectForKey(xml_alignment), TQParagraphAlignment::alignmentWithValue(c.expected))
            << c.platform << " " << c.rightToLeft;
    }
    // The list is compared as a whole: the unknown value is reported once, and the seven known
    // cases log nothing.
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Unknown alignment value")});

    struct MarginCase {
        double head, first, tail;
        TQParagraphMargins expected;
    };
    // Expected margins are start, end and indent for a frame 400 wide. The head indent gives the
    // start and the first line's indent the indent. A positive tail is measured from the leading
    // edge, so 350 leaves 400 - 350 = 50; a negative one is measured from the far edge, so -30
    // gives 30. A tail of 0, or of 450 beyond the frame, gives 0. Indents of 250 each are dropped
    // to 0, while 200 each are still accepted.
    for (const MarginCase& c : {MarginCase{20, 10, 0, {20, 0, 10}}, MarginCase{20, 10, 350, {20, 50, 10}},
                                MarginCase{20, 10, -30, {20, 30, 10}}, MarginCase{20, 10, 450, {20, 0, 10}},
                                MarginCase{250, 250, 0, {0, 0, 0}}, MarginCase{200, 200, 0, {200, 0, 200}}}) {
        TQPlatformParagraphStyle platform;
        platform.headIndent = c.head;
        platform.firstLineHeadIndent = c.first;
        platform.tailIndent = c.tail;
        const auto attributes = TQParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth(platform, 400);
        EXPECT_TRUE(attributes->rawObjectForKey(xml_margins)->isEqual(c.expected))
            << c.head << " " << c.first << " " << c.tail << ": "
            << attributes->rawObjectForKey(xml_margins)->description().toStdString();
    }

    TQPlatformParagraphStyle platform;
    platform.headIndent = 36;
    platform.firstLineHeadIndent = 18;
    // Identifications follow this order, 1 to 4, whereas the finished group is sorted by position.
    // The left tab at 10 lies before the head indent of 36 and is moved there, so it becomes the
    // first tab but keeps identification 2.
    platform.tabStops = {{TQPlatformParagraphStyle::kDecimalTab, 100},
                         {TQPlatformParagraphStyle::kLeftTab, 10},
                         {TQPlatformParagraphStyle::kRightTab, 200},
                         {TQPlatformParagraphStyle::kCenterTab, 150}};
    // Equal minimum and maximum heights stand for a fixed line height, here a spacing of 15
    // points.
    platform.minimumLineHeight = platform.maximumLineHeight = 15;
    const auto style = TQParagraphStyle::withNSParagraphStyleIntendedFrameWidth(platform, 400);
    EXPECT_EQ(style->styleName(), QStringLiteral("paragraph style"));
    EXPECT_TRUE(style->styleID().startsWith(QStringLiteral("TQPS-")));
    // The platform settings cover only some of the attributes; the others are filled with defaults
    // up to the full 23.
    EXPECT_EQ(style->attributes().count(), 23u);
    const auto* tabs = objectCast<const TQTabGroup>(value(*style, xml_tab_stops));
    ASSERT_TRUE(tabs && tabs->count() == 4);
    struct TabExpectation {
        std::int32_t type;
        double position;
        char16_t character;
        std::uint64_t identification;
    };
    // In order of position. Only the decimal tab takes the comma set as the default above; the
    // other three have a period.
    const TabExpectation expected[] = {{2, 36, u'.', 2}, {6, 100, u',', 1}, {5, 150, u'.', 4}, {4, 200, u'.', 3}};
    for (std::size_t i = 0; i < 4; ++i) {
        const TQTab& tab = *tabs->array()[i];
        EXPECT_EQ(tab.type()->value(), expected[i].type) << i;
        EXPECT_EQ(tab.position(), expected[i].position) << i;
        EXPECT_EQ(tab.alignmentCharacter(), expected[i].character) << i;
        EXPECT_EQ(tab.identification(), expected[i].identification) << i;
    }
    EXPECT_TRUE(value(*style, xml_line_spacing)->isEqual(TQLineSpacing(1, 15)));

    // Heights of 15 and 20 no longer fix the line height, so the spacing falls back to one line.
    // Without tab stops the default tab group is used.
    platform.maximumLineHeight = 20;
    platform.tabStops.clear();
    const auto attributes = TQParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth(platform, 400);
    EXPECT_TRUE(attributes->rawObjectForKey(xml_line_spacing)->isEqual(TQLineSpacing(0, 1)));
    EXPECT_TRUE(attributes->rawObjectForKey(xml_tab_stops)->isEqual(*TQParagraphStyle::defaultTabGroup()));
    TQTab::setDefaultAlignmentCharacter(u'.');
}

TEST(ParagraphStyle, Summary) {
    // Lengths in the summary are written in the current unit, so points are made current before
    // the expected text is put together with their suffix.
    enumtests::privateDefaults().removeObjectForKey(tqdefaultUnits);
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
    const QString pt = TQMeasureUnit::suffixForValue(TQMeasureUnit::kPoints);

    const auto rich = richStyle(TestCharacterStyle::make(QStringLiteral("Emphasis")));
    // One arg() call replaces every %1 with the unit suffix. The percent sign after 80 is followed
    // by a line break, not a digit, so it stays as it is. Lines are kept together here with keep
    // type 1, which makes the summary give the counts 2 and 3.
    EXPECT_EQ(rich->summery(), QStringLiteral("Alignment: Justify\n"
                                              "Margins: Start: 18 %1, End: 9 %1, Indent: -6 %1\n"
                                              "Line spacing: 14.0 points\n"
                                              "Space above: 6 %1,  Top of column/page: yes\n"
                                              "Space below: 3 %1\n"
                                              "Whitespace compression limit: 80%\n"
                                              "Associated character style: Emphasis\n"
                                              "Next paragraph style: Heading\n"
                                              "Keep first: 2 lines, Keep last: 3 lines\n"
                                              "Keep With next 1 lines\n"
                                              "Hyphenation dictionary \"en_GB\", Min word length: 6\n"
                                              "Min before hyphen: 3, Min after hyphen: 4\n"
                                              "Hyphenation zone: 18 %1, Hyphen limit: 2")
                                   .arg(pt));

    // Keeping lines together is on as in the rich style, but with the default keep type, so the
    // summary speaks of the entire paragraph and gives no line counts.
    const auto plain = styleWith({{xml_keep_lines_together, ObjectRef(TQBool::yes())}});
    EXPECT_EQ(plain->summery(), QStringLiteral("Alignment: Start\n"
                                               "Margins: Start: 0 %1, End: 0 %1, Indent: 0 %1\n"
                                               "Line spacing: 1.0 lines\n"
                                               "No space above\n"
                                               "No space below\n"
                                               "Whitespace compression limit: 100%\n"
                                               "No associated character style\n"
                                               "No next paragraph style\n"
                                               "Keep entire paragpah together\n"
                                               "Keep With off\n"
                                               "Hyphenation off")
                                    .arg(pt));

    // Hyphenation is on without custom minimum values, so the word length and the minimums before
    // and after the hyphen are left out of the text. Zone and limit appear with their defaults, 0
    // and 3.
    plain->setAttributeForKey(ObjectRef(TQBool::no()), xml_keep_lines_together);
    plain->setAttributeForKey(ObjectRef(TQBool::yes()), xml_hyphenate);
    EXPECT_TRUE(
        plain->summery().endsWith(QStringLiteral("Don't keep lines together\nKeep With off\n"
                                                 "Hyphenation dictionary \"\"\nHyphenation zone: 0 %1, Hyphen limit: 3")
                                      .arg(pt)))
        << plain->summery().toStdString();
    EXPECT_EQ(plain->stringDescription(), QStringLiteral("Body"));
    // Only the end of the description is fixed; what comes before the name is left open.
    EXPECT_TRUE(plain->description().endsWith(QStringLiteral(" Name: Body ID:") + plain->styleID()));
}

TEST(ParagraphStyle, ConcreteSubclass) {
    // Inherits the base constructors, so the hook below can pass on its four arguments unchanged.
    struct Special : TQParagraphStyle {
        using TQParagraphStyle::TQParagraphStyle;
    };
    Ref<TQParagraphStyle> made;
    Ref<TQStyle> copy;
    {
        // While this hook is set, both creating a style by name and copying one go through it, so
        // the copy has the subclass too.
        const ScopedHook special(TQParagraphStyle::concreteSubclassHook(),
                                 [](const QString& name, const QString& styleID, const QString& shortcut,
                                    const Dictionary* attributes) -> Ref<TQParagraphStyle> {
                                     return makeRef<Special>(name, styleID, shortcut, attributes);
                                 });
        made = TQParagraphStyle::withParagraphStyleName(QStringLiteral("S"));
        copy = made->copyStyle(true);
    }
    // Emptied for the rest of the test. Styles made earlier keep their class, while a new one made
    // by name is a plain paragraph style again.
    const ScopedHook plainStyles(TQParagraphStyle::concreteSubclassHook());
    EXPECT_TRUE(made->isKindOf<Special>());
    EXPECT_TRUE(copy->isKindOf<Special>());
    EXPECT_FALSE(TQParagraphStyle::withParagraphStyleName(QStringLiteral("S"))->isKindOf<Special>());
    EXPECT_EQ(made->shortcut(), QString());
    // A style made through the hook has the full set of attributes, like any made by styleWith().
    EXPECT_EQ(made->attributes().count(), 23u);
}

}  // namespace kavrit
