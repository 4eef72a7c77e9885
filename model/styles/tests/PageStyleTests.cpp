/*
 * Checks page margins and page styles. A page style holds margins, flags and three spread parts,
 * for odd, even and first pages, which start as one shared object; setting a value under a page's
 * key replaces that page's part with a changed copy. Setters report rendering changes through the
 * bracket of startModification and endModification. The later tests turn older overrides and older
 * XML into the present form, and follow a decoded style through a style context and into a style
 * set.
 */
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQStyleContext.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

#include "model/styles/tests/StyleArchiveRoundTrip.h"
#include "model/styles/tests/StyleTestSupport.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kavrit {

namespace {

// Each call makes a separate style with its own ID. The two null arguments leave out the paragraph
// and character style that XMLRoundTripAndEarlierForm passes for the default texts.
Ref<TQPageStyle> newStyle() { return makeRef<TQPageStyle>(QStringLiteral("Pages"), nullptr, nullptr); }

const TQBool* yesNo(bool v) { return v ? TQBool::yes() : TQBool::no(); }

// Registers page styles as a pooled type. Encoding a style then writes only a reference such as
// pgs-0, and its full element is fetched through pooledElements.
testxml::BufferEncoder pageEncoder() {
    testxml::BufferEncoder e;
    e.addPooledType(TQPageStyle::pooledObjectTag(), TQPageStyle::pooledObjectPrefix(),
                    [](const Object& o, TQXMLEncoder& coder) {
                        // The cast is unchecked and relies on this function being registered for
                        // page styles alone.
                        static_cast<const TQPageStyle&>(o).encodeAsPooledObjectWithTQXMLCoder(coder);
                    });
    return e;
}

TEST(PageMarginsAndOrientation, DefaultsCopiesAndEquality) {
    const auto d = TQPageMarginsAndOrientation::defaultMarginsAndOrientation();
    // The defaults are a new object on each call, so they have to be compared by value.
    EXPECT_NE(d.get(), TQPageMarginsAndOrientation::defaultMarginsAndOrientation().get());
    EXPECT_FALSE(d->facingPages());
    EXPECT_FALSE(d->landscapeOrientation());
    EXPECT_EQ(d->topMargin(), 90.0);
    EXPECT_EQ(d->bottomMargin(), 90.0);
    EXPECT_EQ(d->outerMargin(), 72.0);
    EXPECT_EQ(d->innerMargin(), 72.0);

    const auto landscape = d->marginsAndOrierntationBySettingLandscapeOrientation(true);
    // The numbers go in as top, inner, bottom, outer, so 1, 2, 3, 4 give an inner margin of 2 and
    // an outer one of 4. The margins structure carries the facing-pages flag but no orientation.
    const auto m = landscape->marginsAndOrierntationBySettingPageMargins(TQPageMarginsMake(true, 1, 2, 3, 4));
    EXPECT_TRUE(m->landscapeOrientation()) << "the record keeps the orientation";
    EXPECT_TRUE(m->facingPages());
    EXPECT_EQ(m->topMargin(), 1.0);
    EXPECT_EQ(m->innerMargin(), 2.0);
    EXPECT_EQ(m->bottomMargin(), 3.0);
    EXPECT_EQ(m->outerMargin(), 4.0);
    EXPECT_TRUE(TQPageMarginsEqual(m->pageMargins(), TQPageMarginsMake(true, 1, 2, 3, 4)));

    EXPECT_TRUE(d->isEqual(*TQPageMarginsAndOrientation::defaultMarginsAndOrientation()));
    EXPECT_FALSE(d->isEqual(*landscape));
    // A single margin that is off by one point, 71 against 72, is enough to make two records
    // unequal.
    EXPECT_FALSE(d->isEqual(*d->marginsAndOrierntationBySettingOuterMargin(71)));
    // isEqualToMarginsAndOrientation goes by the numbers, and NaN never equals itself, so it
    // denies even the same object. isEqual accepts the same object first.
    const auto nan = d->marginsAndOrierntationBySettingTopMargin(std::nan(""));
    EXPECT_FALSE(nan->isEqualToMarginsAndOrientation(*nan));
    EXPECT_TRUE(nan->isEqual(*nan)) << "the same object";

    QByteArray xml;
    const auto back = refCast<const TQPageMarginsAndOrientation>(
        styletest::roundTrip(m, TQPageMarginsAndOrientation::xmlBuilder(), &xml));
    ASSERT_TRUE(back) << xml.toStdString();
    EXPECT_TRUE(back->isEqual(*m)) << xml.toStdString();
}

TEST(PageStyle, NewStyleSharesOneSpreadPart) {
    const auto s = newStyle();
    EXPECT_TRUE(s->styleID().startsWith(QStringLiteral("TQAS-")));
    EXPECT_EQ(s->differentFirstPage(), TQBool::no());
    EXPECT_EQ(s->differentOddAndEven(), TQBool::no());
    EXPECT_EQ(s->numberType()->value(), 0);
    EXPECT_TRUE(s->marginsAndOrientation()->isEqual(*TQPageMarginsAndOrientation::defaultMarginsAndOrientation()));
    // Compared by pointer: a new style has one part in all three places, not three equal ones.
    EXPECT_EQ(s->oddAttributes().get(), s->evenAttributes().get());
    EXPECT_EQ(s->oddAttributes().get(), s->firstAttributes().get());
    // A page style gives its parts a height of 20, where spread part attributes made on their own
    // have 0.
    EXPECT_EQ(s->oddAttributes()->headerHeight()->number(), 20.0);
    EXPECT_EQ(s->oddAttributes()->footerHeight()->number(), 20.0);
    EXPECT_EQ(s->oddAttributes()->autoHeaderHeight(), TQBool::yes());
    EXPECT_EQ(s->oddAttributes()->hasHeader(), TQBool::no());

    // Replaces only the odd part. The shared object is not altered, so the even and first pages
    // still hold it and still show no header.
    s->setAttributeForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride);
    EXPECT_EQ(s->oddAttributes()->hasHeader(), TQBool::yes());
    EXPECT_EQ(s->evenAttributes()->hasHeader(), TQBool::no());
    EXPECT_EQ(s->evenAttributes().get(), s->firstAttributes().get());
    // The default page style is a single shared object, so changing it would affect all who use
    // it.
    EXPECT_EQ(TQPageStyle::defaultPageStyle().get(), TQPageStyle::defaultPageStyle().get());
    EXPECT_EQ(TQPageStyle::defaultPageStyle()->name(), QStringLiteral("default"));
}

TEST(PageStyle, AttributeForKeyAndUnknownKeys) {
    const auto s = newStyle();
    // Separates the even part from the other two first. While all three are one object, a lookup
    // in the wrong part would give the same height.
    s->setAttributeForKey(TQFloat::floatWithNumber(33), kEvenHeaderHeightOverride);
    EXPECT_EQ(s->attributeForKey(kEvenHeaderTextOverride).get(), s->evenAttributes()->headerText().get());
    EXPECT_EQ(s->attributeForKey(kEvenHeaderHeightOverride).get(), s->evenAttributes()->headerHeight().get());
    // The number type is a shared instance held by plain pointer. It is cast to the base type so
    // that the two pointers can be compared.
    EXPECT_EQ(s->attributeForKey(kPageNumberTypeOverride).get(), static_cast<const Object*>(s->numberType()));
    EXPECT_EQ(s->attributeForKey(kMarginsAndOrientationOverride).get(), s->marginsAndOrientation().get());
    try {
        // Reading an unknown key throws, whereas setting one, further down, does nothing. This key
        // lacks the page it applies to.
        s->attributeForKey(QStringLiteral("headerTextOverride"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
        EXPECT_TRUE(e.reason().startsWith(QStringLiteral("attributeForKey unknown key: headerTextOverride object: ")));
    }
    // Unknown keys and values of the wrong kind are ignored when setting.
    s->startModification();
    s->setAttributeForKey(ObjectRef(TQBool::yes()), QStringLiteral("headerTextOverride"));
    // The key is known, but a string is no flag, so the value is dropped and the bracket reports
    // no change.
    s->setAttributeForKey(String::with(QStringLiteral("x")), kDifferentFirstPageOverride);
    EXPECT_FALSE(s->endModification());
}

TEST(PageStyle, RenderingChangesIncludeMargins) {
    const auto s = newStyle();
    s->startModification();
    s->setMarginsAndOrientation(TQPageMarginsAndOrientation::defaultMarginsAndOrientation());
    s->setNumberType(s->numberType());
    // A new object with equal contents. The setters decide by value, so exchanging the pointer
    // alone does not count as a change.
    s->setOddAttributes(makeRef<TQSpreadPartAttributes>(*s->oddAttributes()));
    s->setName(QStringLiteral("Renamed"));
    EXPECT_FALSE(s->endModification()) << "equal values and names change nothing that renders";

    s->startModification();
    const auto wider = s->marginsAndOrientation()->marginsAndOrierntationBySettingInnerMargin(100);
    s->setMarginsAndOrientation(wider);
    // The style keeps the very object it was given and makes no copy.
    EXPECT_EQ(s->marginsAndOrientation().get(), wider.get());
    EXPECT_TRUE(s->endModification()) << "a margin change affects rendering";

    // One change to be made to a new style, with a name for the failure message.
    struct Case {
        const char* name;
        std::function<void(TQPageStyle&)> change;
    };
    const Case cases[] = {
        {"different first page", [](TQPageStyle& p) { p.setDifferentFirstPage(TQBool::yes()); }},
        {"different odd and even", [](TQPageStyle& p) { p.setDifferentOddAndEven(TQBool::yes()); }},
        {"number type", [](TQPageStyle& p) { p.setNumberType(TQPageNumberType::pageNumberTypeWithValue(1)); }},
        {"first attributes",
         [](TQPageStyle& p) { p.setAttributeForKey(TQFloat::floatWithNumber(5), kFirstPageFooterHeightOverride); }},
        {"forced", [](TQPageStyle& p) { p.forceRenderingChanged(); }},
    };
    for (const Case& c : cases) {
        // A fresh style for every case, so each change has to cause the report by itself and none
        // can profit from an earlier one.
        const auto p = newStyle();
        p->startModification();
        c.change(*p);
        EXPECT_TRUE(p->endModification()) << c.name;
    }

    // Ending a bracket that was not started does not throw: it gives false and logs a message,
    // which is compared exactly as it is written.
    LogCapture log;
    EXPECT_FALSE(s->endModification());
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Ilegal modification nesting!")));
}

TEST(PageStyle, OverridesRedundantKeysAndResolve) {
    const auto s = newStyle();
    Dictionary d;
    d.setObjectForKey(ObjectRef(TQBool::yes()), kDifferentOddAndEvenPagesOverride);
    d.setObjectForKey(ObjectRef(TQBool::yes()), kEvenFooterVisibleOverride);
    // Applies both entries at once. The flag belongs to the style as a whole, the footer only to
    // the even pages.
    s->applyPageOverridesFromDictionaryForceNotification(d, false);
    EXPECT_EQ(s->differentOddAndEven(), TQBool::yes());
    EXPECT_EQ(s->evenAttributes()->hasFooter(), TQBool::yes());
    EXPECT_EQ(s->oddAttributes()->hasFooter(), TQBool::no());
    // Back at 0, so applying overrides leaves no bracket open behind it.
    EXPECT_EQ(s->modificationLevel(), 0);

    // A key is redundant when its value equals what the style already has. The even header height
    // of 21 differs from the actual 20 and must not be collected; the other four entries match.
    Dictionary redundant;
    redundant.setObjectForKey(ObjectRef(TQBool::yes()), kDifferentOddAndEvenPagesOverride);
    redundant.setObjectForKey(ObjectRef(TQBool::no()), kDifferentFirstPageOverride);
    redundant.setObjectForKey(TQFloat::floatWithNumber(20), kOddHeaderHeightOverride);
    redundant.setObjectForKey(TQFloat::floatWithNumber(21), kEvenHeaderHeightOverride);
    redundant.setObjectForKey(TQPageMarginsAndOrientation::defaultMarginsAndOrientation(),
                              kMarginsAndOrientationOverride);
    const std::vector<QString> keys = s->collectRedundentOverrideKeys(redundant);
    const std::vector<QString> expected = {kMarginsAndOrientationOverride, kDifferentFirstPageOverride,
                                           kDifferentOddAndEvenPagesOverride, kOddHeaderHeightOverride};
    // Both lists are sorted because the test does not depend on the order in which the keys are
    // collected.
    std::vector<QString> sortedKeys = keys, sortedExpected = expected;
    std::sort(sortedKeys.begin(), sortedKeys.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedKeys, sortedExpected);
    EXPECT_TRUE(
        s->collectRedundentOverrideKeys(Dictionary{{kEvenHeaderHeightOverride, TQFloat::floatWithNumber(21)}}).empty());

    // A value in the dictionary goes before the style's own, so this gives 21 although the style
    // has 20.
    EXPECT_EQ(s->resolveAttributeWithDict(kEvenHeaderHeightOverride, redundant)->isEqual(*TQFloat::floatWithNumber(21)),
              true);
    // The first-page height is not in the dictionary, so the style's own object is returned.
    EXPECT_EQ(s->resolveAttributeWithDict(kFirstPageHeaderHeightOverride, redundant).get(),
              s->firstAttributes()->headerHeight().get());
}

TEST(PageStyle, ApplyCopyAndCompare) {
    const auto a = newStyle();
    // The argument of copyStyle tells whether the copy gets a new ID. With the ID kept there is
    // nothing to apply, and applyStyle returns false.
    const auto same = refCast<TQPageStyle>(a->copyStyle(false));
    const auto unique = refCast<TQPageStyle>(a->copyStyle(true));
    EXPECT_FALSE(a->applyStyle(*same));
    EXPECT_NE(unique->styleID(), a->styleID());
    EXPECT_TRUE(a->isDeeplyEqual(*unique, true));
    // The new ID is the only difference between the two, which is why the comparison above passes
    // and this one does not.
    EXPECT_FALSE(a->isDeeplyEqual(*unique, false));
    EXPECT_TRUE(a->isEqualToStyle(*unique, {.ignoreID = true}));

    // Changes one flag and one margin setting, so that the styles differ even with name and ID
    // left out.
    unique->setDifferentFirstPage(TQBool::yes());
    unique->setMarginsAndOrientation(unique->marginsAndOrientation()->marginsAndOrierntationBySettingFacingPages(true));
    EXPECT_FALSE(a->isEqualToStyle(*unique, {.ignoreName = true, .ignoreID = true}));
    a->startModification();
    // Applying takes over the flag, the margins and also the ID. Afterwards the styles are equal
    // under the strictest comparison.
    EXPECT_TRUE(a->applyStyle(*unique));
    EXPECT_TRUE(a->endModification());
    EXPECT_TRUE(a->isEqualToStyle(*unique, TQStyleComparison{}));
    EXPECT_EQ(a->styleID(), unique->styleID());
    EXPECT_TRUE(a->marginsAndOrientation()->facingPages());
    EXPECT_TRUE(a->description().endsWith(QStringLiteral(" ID:") + a->styleID() + QStringLiteral(" name:Pages")));
}

TEST(PageStyle, SpreadPartsCompareTheirTextsAsModelText) {
    // Read back, a header's runs name their base variation and hold other copies of the styles.
    const auto style = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Header"));
    const auto copy = refCast<TQCharacterStyle>(style->copyStyle(false));
    // Builds a text that ends in U+0003, as the default texts do, with the given attributes over
    // its whole length.
    const auto header = [](const QString& text, std::initializer_list<Dictionary::Entry> entries) {
        return AttributedString::make(text + QChar(0x0003), makeRef<Dictionary>(Dictionary(entries)));
    };
    // Varies only the header text and takes most other values from a default part, so the result
    // of a comparison depends on the text alone.
    const auto part = [](Ref<const AttributedString> text) {
        const TQSpreadPartAttributes base;
        return makeRef<TQSpreadPartAttributes>(base.backgroundColor(), TQBool::yes(), TQBool::no(), std::move(text),
                                               base.footerText(), base.headerHeight(), base.footerHeight(),
                                               base.autoHeaderHeight(), base.autoFooterHeight(),
                                               base.backgroundImage());
    };
    const auto written = part(header(QStringLiteral("Title"), {{kCharacterStyleKey, style}}));
    // Differs from the written form in two ways: it holds a copy of the style with the same ID,
    // and it names variation 0 where the other names none.
    const auto read = part(header(
        QStringLiteral("Title"),
        {{kCharacterStyleKey, copy},
         {kCharacterStyleVariationKey, ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0))}}));
    // IDs are compared here, and the parts still match: a base variation that is spelled out
    // counts the same as one left unsaid.
    EXPECT_TRUE(read->isDeeplyEqual(*written, false));
    EXPECT_FALSE(part(header(QStringLiteral("Other"), {{kCharacterStyleKey, style}}))->isDeeplyEqual(*written, false));
}

TEST(PageStyle, ConvertOverridesFromPre29) {
    const auto s = newStyle();
    // The deprecated page style type is replaced and not merely added to: the result holds one
    // entry, the flag for different odd and even pages.
    const auto converted = s->convertOverridesFromPre29(
        Dictionary{{kPageStyleTypeOverride_deprecated, ObjectRef(TQPageStyleType::pageStyleTypeWithValue(1))}});
    ASSERT_EQ(converted->count(), 1u);
    EXPECT_EQ(converted->objectForKey(kDifferentOddAndEvenPagesOverride).get(),
              static_cast<const Object*>(TQBool::yes()));

    // A first page that shows a header the odd pages do not.
    s->setFirstAttributes(s->firstAttributes()->spreadPartAttributesBySettingValueForKey(
        ObjectRef(TQBool::yes()), kFirstPageHeaderVisibleOverride));
    // Even an empty dictionary gains entries. The first page shows a header and the odd pages do
    // not, so the flag and the header entry are added; the footers agree, so none is added for
    // them.
    const auto fromEmpty = s->convertOverridesFromPre29(Dictionary{});
    EXPECT_EQ(fromEmpty->objectForKey(kDifferentFirstPageOverride).get(), static_cast<const Object*>(TQBool::yes()));
    EXPECT_EQ(fromEmpty->objectForKey(kFirstPageHeaderVisibleOverride).get(),
              static_cast<const Object*>(TQBool::yes()));
    EXPECT_FALSE(fromEmpty->containsKey(kFirstPageFooterVisibleOverride));

    // Old first-page flags are taken and removed; odd texts and heights are copied to the first page.
    const auto text = AttributedString::make(QStringLiteral("Head\x03"));
    // Both first-page flags are no, just as on the odd pages, so no different first page results
    // although the style itself still has the extra header set above.
    const auto old = s->convertOverridesFromPre29(Dictionary{
        {kFirstHeaderVisibleOverride_deprecated, ObjectRef(TQBool::no())},
        {kFirstFooterVisibleOverride_deprecated, ObjectRef(TQBool::no())},
        {kEvenHeaderTextOverride, text},
        {kOddFooterHeightOverride, TQFloat::floatWithNumber(9)},
        {kEvenFooterHeightOverride, TQFloat::floatWithNumber(7)},
    });
    EXPECT_FALSE(old->containsKey(kFirstHeaderVisibleOverride_deprecated));
    EXPECT_FALSE(old->containsKey(kFirstFooterVisibleOverride_deprecated));
    EXPECT_FALSE(old->containsKey(kDifferentFirstPageOverride)) << "the first page shows what the odd pages show";
    // Only the even pages have a header text here, so the first page takes that one. Where both
    // are given, as with the footer heights 9 and 7, the odd value wins.
    EXPECT_EQ(old->objectForKey(kFirstPageHeaderTextOverride).get(), text.get());
    EXPECT_TRUE(old->objectForKey(kFirstPageFooterHeightOverride)->isEqual(*TQFloat::floatWithNumber(9)));
}

TEST(PageStyle, XMLRoundTripAndEarlierForm) {
    // Without the document format's text coder (absent here) the header and footer texts are
    // written empty and read back as the default texts, so the style starts with those.
    const ScopedHook noTextCoder(TQStyleModelServices::modelTextCoderHook());
    const auto s = makeRef<TQPageStyle>(QStringLiteral("Pages"), TQStyleModelServices::defaultParagraphStyle(),
                                        TQStyleModelServices::defaultCharacterStyle());
    s->setDifferentOddAndEven(TQBool::yes());
    s->setNumberType(TQPageNumberType::pageNumberTypeWithValue(2));
    s->setAttributeForKey(ObjectRef(TQBool::yes()), kEvenHeaderVisibleOverride);
    // A margin with a fraction, so the round trip also shows that it is not rounded.
    s->setMarginsAndOrientation(s->marginsAndOrientation()->marginsAndOrierntationBySettingTopMargin(40.5));
    auto e = pageEncoder();
    // Encoding the style gives only the reference; the element with its contents is read from the
    // pool on the next line.
    EXPECT_EQ(e.encode(*s, QStringLiteral("pageStyleKey")), QByteArray("<pageStyleKey>pgs-0</pageStyleKey>"));
    const QByteArray pooled = e.pooledElements(QStringLiteral("page-style")).at(0);
    // The element name mixes hyphens with an underscore and is part of the file format, so it has
    // to be written just like this.
    EXPECT_TRUE(pooled.contains("<different-odd-and_even")) << pooled.toStdString();
    const auto back = testxml::readAs<TQPageStyle>(TQPageStyle::pooledObjectXMLBuilder(), pooled);
    ASSERT_TRUE(back) << pooled.toStdString();
    EXPECT_TRUE(back->isDeeplyEqual(*s, false)) << pooled.toStdString();

    // The first-page flags of the older form, and whether they should lead to a different first
    // page.
    struct Case {
        const char* name;
        const char* firstFlags;
        bool differentFirst;
    };
    // The odd pages in the XML below show a footer and, with no element for it, no header. The
    // pair no and yes therefore matches them, while yes and yes differs in the header.
    const Case cases[] = {
        {"matching", "<first-header-visible value='no'/><first-footer-visible value='yes'/>", false},
        {"first header differs", "<first-header-visible value='yes'/><first-footer-visible value='yes'/>", true},
    };
    for (const Case& c : cases) {
        // The older form has a page style type and two first-page flags where the present one has
        // separate flags and first-page attributes.
        const QByteArray xml = QByteArray("<page-style><name>Old</name><unique-id>TQAS-1</unique-id>"
                                          "<page-style-type value='even-odd'/>"
                                          "<odd-attributes><footer-visible value='yes'/></odd-attributes>") +
                               c.firstFlags + "</page-style>";
        const auto old = testxml::readAs<TQPageStyle>(TQPageStyle::pooledObjectXMLBuilder(), xml);
        ASSERT_TRUE(old) << c.name;
        EXPECT_EQ(old->differentOddAndEven(), TQBool::yes()) << c.name;
        EXPECT_EQ(old->differentFirstPage(), yesNo(c.differentFirst)) << c.name;
        // The XML has no margins, so they take the defaults.
        EXPECT_TRUE(
            old->marginsAndOrientation()->isEqual(*TQPageMarginsAndOrientation::defaultMarginsAndOrientation()));
        if (!c.differentFirst) {
            // A first page that matches gets the odd part itself, not an equal copy.
            EXPECT_EQ(old->firstAttributes().get(), old->oddAttributes().get()) << c.name;
        } else {
            EXPECT_EQ(old->firstAttributes()->hasHeader(), TQBool::yes());
            // Sets the header back to hidden. If the result then equals the odd part, everything
            // else was taken over from it.
            EXPECT_TRUE(
                old->firstAttributes()
                    ->spreadPartAttributesBySettingValueForKey(ObjectRef(TQBool::no()), kFirstPageHeaderVisibleOverride)
                    ->isDeeplyEqual(*old->oddAttributes(), false))
                << "differs from the odd value only in header shown";
        }
    }
}

// A style context that answers each request with the same given style, whatever is asked and
// whatever matching method is set. The Ref keeps that style alive as long as the context.
class FixedPageContext final : public TQStyleContext {
public:
    explicit FixedPageContext(Ref<TQStyle> answer) : answer_(std::move(answer)) {}
    void setStyleMatchingMethod(TQStyleMatchingMethod) override {}
    Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>&) override { return answer_; }

private:
    Ref<TQStyle> answer_;
};

TEST(PageStyle, DecodingMatchesAndStyleSets) {
    const auto existing = newStyle();
    const auto context = makeRef<FixedPageContext>(existing);
    // Passes a plain pointer, so the local Ref has to keep the context alive until the override is
    // taken back.
    TQPageStyle::setStyleContextOverride(context.get());
    const auto matched = testxml::readAs<TQPageStyle>(
        TQPageStyle::pooledObjectXMLBuilder(), "<page-style><name>P</name><unique-id>TQAS-2</unique-id></page-style>");
    // Taken back right after reading, before anything can fail, so that later tests do not decode
    // into this context.
    TQPageStyle::setStyleContextOverride(nullptr);
    // The name P and the ID from the XML are given up: decoding returns the very object that the
    // context answered with.
    EXPECT_EQ(matched.get(), existing.get());

    const auto set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    // A style the set does not contain is marked with U+25C6 in front of its name. Once it has
    // been added, the plain name is shown.
    EXPECT_TRUE(existing->uiName(set.get()).startsWith(QChar(0x25C6)));
    existing->addRelatedStylesToStyleSet(*set);
    EXPECT_TRUE(set->containsPageStyle(*existing));
    EXPECT_EQ(existing->uiName(set.get()), QStringLiteral("Pages"));
}

}  // namespace

}  // namespace kavrit
