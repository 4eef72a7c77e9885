#include "app/palettes/TQAttributesButton.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::attributesbuttontest {
namespace {

// A popover that records how it was shown and applies what the test tells it.
class RecordingPopover final : public TQAttributesPopover {
public:
    explicit RecordingPopover(int& shown) : shown_(shown) {}
    void setStyleSet(TQStyleSet*) override {}
    void setAttributes(const Dictionary& attributes) override { attributes_ = makeRef<Dictionary>(attributes); }
    Ref<const Dictionary> attributes() const override { return attributes_; }
    void setCompletionBlock(std::function<void()> block) override { completion = std::move(block); }
    void setApplyBlock(std::function<void()> block) override { apply = std::move(block); }
    void setNoStyle(bool) override {}
    void setSupportsNullStyle(bool) override {}
    void setSupportsNullAttributes(bool) override {}
    void setNullStyleName(const QString&) override {}
    void showInParent(QWidget*, const QRectF&) override { ++shown_; }
    void userApplies(const QString& key, ObjectRef value) {
        attributes_->setObjectForKey(std::move(value), key);
        apply();
    }

    std::function<void()> completion, apply;

private:
    int& shown_;
    Ref<Dictionary> attributes_ = makeRef<Dictionary>();
};

class AttributesButton : public ::testing::Test {
protected:
    void SetUp() override {
        button.resize(200, 22);
        button.setAction(&button, [this] { ++sent; });
        button.show();
    }
    RecordingPopover* popover() { return static_cast<RecordingPopover*>(button.popover()); }

    int shown = 0;
    int sent = 0;
    ScopedHook<TQAttributesPopoverMaker> maker{TQCharacterAttributesPopoverMakerHook(),
                                               [this] { return std::make_unique<RecordingPopover>(shown); }};
    TQCharacterAttributesButton button;
};

TEST_F(AttributesButton, OnlyAClickReleasedOnTheCaptionOpensThePopover) {
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 11));
    EXPECT_EQ(shown, 0) << "the icon strip";

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(100, 11));
    EXPECT_TRUE(button.clickHilight());
    QMouseEvent out(QEvent::MouseMove, QPointF(10, 11), button.mapToGlobal(QPointF(10, 11)), Qt::NoButton,
                    Qt::LeftButton, {});
    QApplication::sendEvent(&button, &out);
    EXPECT_FALSE(button.clickHilight());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 11));
    EXPECT_EQ(shown, 0) << "dragged out";

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(100, 11));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(button.clickHilight());
}

TEST_F(AttributesButton, TitlesNameTheStyleThenTheFontAndSize) {
    const Ref<TQCharacterStyle> style = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"));
    const auto font = [](TQFontName family, TQFontName face) {
        return ObjectRef(TQCharacterFont::characterFontWithFamilyFace(family, face));
    };
    struct Case {
        Dictionary attributes;
        QString title;
    };
    const Case cases[] = {
        {{{kCharacterStyleKey, style},
          {kCharacterMainFontKey, font(QStringLiteral("Family"), QStringLiteral("Face"))},
          {kCharacterMainSizeKey, Number::withDouble(10.5)}},
         QStringLiteral("Body+, Family Face 10.5pt")},
        {{{kCharacterStyleKey, Null::null()},
          {kCharacterMainFontKey, font(QStringLiteral("Family"), QStringLiteral("Face"))},
          {kCharacterMainSizeKey, Number::withDouble(12)}},
         QStringLiteral("<none>, Family Face 12pt")},
        {{{kCharacterStyleKey, style},
          {kCharacterMainFontKey, font(QStringLiteral("Family"), std::nullopt)},
          {kCharacterMainSizeKey, Number::withDouble(12)}},
         QStringLiteral("Body+, Family <any face>  12pt")},
        {{{kCharacterStyleKey, Null::null()}, {kCharacterMainFontKey, font(std::nullopt, std::nullopt)}},
         QStringLiteral("<none>")},
        {{{kCharacterStyleKey, style}},
         QStringLiteral("Body, ") +
             [&] {
                 // The style's own font and size.
                 TQCharacterAttributesButton plain;
                 plain.setAttributes(Dictionary{{kCharacterStyleKey, style}});
                 return plain.attributesDescription();
             }()},
    };
    button.setOptions({.nullStyleName = QStringLiteral("<none>")});
    for (const Case& c : cases) {
        button.setAttributes(c.attributes);
        EXPECT_EQ(button.buttonTitle(), c.title);
        EXPECT_EQ(button.toolTip(), QStringLiteral("Character Attributes: ") + c.title);
    }
}

TEST_F(AttributesButton, OnlyAnAppliedPopoverChangeSendsTheAction) {
    button.setAttributes(Dictionary{{kCharacterMainSizeKey, Number::withDouble(12)}});
    EXPECT_EQ(sent, 0);
    button.presentPopover();
    RecordingPopover* shownPopover = popover();
    ASSERT_NE(shownPopover, nullptr);
    shownPopover->userApplies(kCharacterMainSizeKey, Number::withDouble(14));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(button.attributes().doubleForKey(kCharacterMainSizeKey), 14);
    shownPopover->completion();
    EXPECT_NE(popover(), shownPopover) << "a new popover after the last is done";
}

}  // namespace
}  // namespace kavrit::attributesbuttontest
