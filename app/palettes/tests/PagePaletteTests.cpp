/*
 * Drives a page palette against a client that records instead of editing. The fixture takes the
 * palette's surface, show() registers the client and adjusts the palette, and the tests then work
 * the controls, found by object name, and compare the recorded "key=value" strings. State travels
 * the other way through FakePageAttributes: a test changes its fields and calls adjust() before it
 * expects tabs and controls to follow. Page types index the spread parts: 0 for the first page, 1
 * for odd and 2 for even pages.
 */
#include "app/palettes/TQPagePalette.h"

#include "app/controls/TQEnumPopups.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::pagepalettetest {
namespace {

class FakePageAttributes final : public TQEffectivePageAttributes {
public:
    // The type is used as an index without a check, so it must be 0, 1 or 2.
    ObjectRef spreadPartAttributesForPageType(int type) const override { return parts[std::size_t(type)]; }
    bool differentFirstPage() const override { return first; }
    bool differentOddAndEven() const override { return oddEven; }
    bool pageNumberingRestartOn() const override { return restart; }
    std::int64_t pageNumberingRestartOrigin() const override { return origin; }

    bool first = false, oddEven = false, restart = false;
    std::int64_t origin = 1;
    // Three separate objects, so that a test can tell by address which part a controller was
    // given.
    std::array<Ref<const TQSpreadPartAttributes>, 3> parts{makeRef<const TQSpreadPartAttributes>(),
                                                           makeRef<const TQSpreadPartAttributes>(),
                                                           makeRef<const TQSpreadPartAttributes>()};
};

// Numbers and enums both become their plain integer, so an expectation reads "pageRangeStartOn=1"
// whichever of the two was sent. Other objects show their class name.
QString describe(const ObjectRef& value) {
    if (const auto* n = objectCast<const Number>(value.get())) return QString::number(n->intValue());
    if (const auto* e = objectCast<const TQEnum>(value.get())) return QString::number(e->value());
    return value ? value->className() : QStringLiteral("null");
}

class RecordingClient final : public TQPageAttributesUIClient {
public:
    Ref<const TQEffectivePageAttributes> getCurrentPageAttributes() override { return attributes; }
    // Records without applying: attributes keeps its old values, and a test that needs the new
    // state sets it itself.
    void setCurrentPageAttribute(const QString& key, const ObjectRef& value) override {
        calls << key + QLatin1Char('=') + describe(value);
    }
    std::int32_t selectedPageType() override { return pageType; }
    void setSelectedPageType(std::int32_t type) override { calls << QStringLiteral("page type %1").arg(type); }
    std::optional<Size> paperSize() override { return Size{595, 842}; }

    Ref<FakePageAttributes> attributes = makeRef<FakePageAttributes>();
    std::int32_t pageType = 1;
    QStringList calls;
};

class PagePalette : public ::testing::Test {
protected:
    void SetUp() override {
        surface = palette.paletteSurface();
        surface->show();
    }
    // Clears the record last, so calls made while registering and adjusting don't reach a test's
    // expectations. It may be called again to pick up changed attributes.
    void show() {
        palette.registerFrontPageAttributesUIClient(&client);
        palette.adjust();
        client.calls.clear();
    }
    QStringList visibleTabs() const {
        QStringList ids;
        for (TQTabViewItem* item : palette.outlets().tabView->visibleItems()) ids << item->identifier();
        return ids;
    }
    QString selectedTab() const {
        TQTabViewItem* item = palette.outlets().tabView->selectedItem();
        return item ? item->identifier() : QString();
    }

    // Must stay declared before palette, whose initializer takes it: members are constructed in
    // the order of declaration.
    TQAttributesUIRegistry registry;
    TQPagePalette palette{registry};
    QWidget* surface = nullptr;
    RecordingClient client;
};

TEST_F(PagePalette, TheSpreadPartTabsFollowTheDifferentPagesAndTheClientsPageType) {
    show();
    EXPECT_EQ(visibleTabs(), QStringList{"oddTab"});
    EXPECT_EQ(palette.tabImageNames("oddTab").first, QStringLiteral("page_palette_all_pages_n"));
    EXPECT_EQ(selectedTab(), QStringLiteral("oddTab"));

    client.pageType = 0;  // a first page that does not differ: the selection stays
    palette.adjust();
    EXPECT_EQ(selectedTab(), QStringLiteral("oddTab"));

    // The odd tab now stands for odd pages alone, so its image changes and the even tab joins it.
    client.attributes->oddEven = true;
    client.pageType = 2;
    palette.adjust();
    EXPECT_EQ(visibleTabs(), (QStringList{"oddTab", "evenTab"}));
    EXPECT_EQ(palette.tabImageNames("oddTab").first, QStringLiteral("page_palette_odd_page_n"));
    EXPECT_EQ(selectedTab(), QStringLiteral("evenTab"));
    const auto* even = static_cast<TQPlaceholderSpreadPartController*>(palette.spreadPartController(2));
    // Compares addresses, not contents, since the three parts are made alike.
    EXPECT_EQ(even->attributes().get(), client.attributes->parts[2].get());
    EXPECT_TRUE(even->separateOddEven());
    // show() emptied the record, so this covers the two adjust() calls made since.
    EXPECT_TRUE(client.calls.isEmpty());  // showing tells the client nothing
}

TEST_F(PagePalette, EachControlSendsOneAttribute) {
    client.attributes->restart = false;
    show();
    auto* restart = surface->findChild<QCheckBox*>("page_restartCountingCheckbox");
    QTest::mouseClick(restart, Qt::LeftButton);  // unchecked to partly checked
    ASSERT_EQ(restart->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(client.calls, QStringList{"pageNumberingRestartOn=1"});

    // The click was only recorded, so the attribute is switched on by hand, and show() brings the
    // controls up to date and empties the record.
    client.attributes->restart = true;
    show();
    auto* origin = surface->findChild<QLineEdit*>("page_countingOriginField");
    ASSERT_TRUE(origin->isEnabled());
    // Typing replaces selected text; otherwise "-3" would be added to the number already in the
    // field. Return then commits the entry.
    origin->selectAll();
    QTest::keyClicks(origin, QStringLiteral("-3"));
    QTest::keyClick(origin, Qt::Key_Return);
    EXPECT_EQ(client.calls, QStringList{"pageNumberingRestartOrigin=-3"});

    client.calls.clear();
    QTest::mouseClick(surface->findChild<QCheckBox*>("page_differentOddAndEven"), Qt::LeftButton);
    auto* startsOn = surface->findChild<TQPageStartOnPopup*>("page_pageRangeStartsPopup");
    startsOn->setValue(TQPageRangeStartOn::pageRangeStartOnWidthValue(1));
    // Qt emits activated for a user's choice and not for a value set by code, so the test emits it
    // itself.
    emit startsOn->activated(startsOn->currentIndex());
    EXPECT_EQ(client.calls, (QStringList{"differentOddAndEvenPagesOverride=1", "pageRangeStartOn=1"}));
}

TEST_F(PagePalette, ASpreadPartsChangeGoesUnderTheKeyOfItsPageType) {
    show();
    // The same key goes in three times; the controller passed along decides the outcome. Type 1
    // leaves the key as it is, types 0 and 2 have its "odd" replaced by "firstPage" and "even".
    for (std::int32_t type : {0, 1, 2})
        palette.setCurrentPageAttributeForSpreadPart(QStringLiteral("oddHeaderTextOverride"),
                                                     ObjectRef(Number::withInt(1)),
                                                     *palette.spreadPartController(type));
    EXPECT_EQ(client.calls,
              (QStringList{"firstPageHeaderTextOverride=1", "oddHeaderTextOverride=1", "evenHeaderTextOverride=1"}));
}

TEST_F(PagePalette, WithoutAClientTheControlsAreDisabledOnTheOddTab) {
    // No show() yet, so the palette adjusts with no client registered.
    palette.adjust();
    EXPECT_FALSE(surface->findChild<QCheckBox*>("page_differentFirstPage")->isEnabled());
    EXPECT_FALSE(palette.outlets().tabView->buttonsEnabled());
    EXPECT_EQ(selectedTab(), QStringLiteral("oddTab"));
    show();
    // With a client present the controls could be used, so here the disabling comes from
    // setEnabled() alone.
    palette.setEnabled(false);
    EXPECT_FALSE(surface->findChild<QWidget*>("page_marginsAndOrientation")->isEnabled());
}

}  // namespace
}  // namespace kavrit::pagepalettetest
