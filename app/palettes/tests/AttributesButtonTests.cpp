/*
 * Checks what the attribute buttons show and send: title, tool tip, caption clicks and the
 * exchange with their popover. The maker hooks are bound to a fake popover that counts its
 * showings and lets a test play the user applying a value. The character tests share a fixture;
 * the paragraph and section tests build their buttons themselves. Title tests feed a dictionary
 * through setAttributes() and compare the resulting text.
 */
#include "app/palettes/TQAttributesButton.h"
#include "app/palettes/TQStyleAttributesButtons.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::attributesbuttontest {
namespace {

// A popover that records how it was shown and applies what the test tells it.
class RecordingPopover final : public TQAttributesPopover {
public:
    // Counts into a variable of the test, since the popover is handed over as a unique_ptr and the
    // count has to outlast it.
    explicit RecordingPopover(int& shown) : shown_(shown) {}
    void setStyleSet(TQStyleSet*) override {}
    // Makes a new dictionary, so userApplies() does not change the one that was passed in.
    void setAttributes(const Dictionary& attributes) override { attributes_ = makeRef<Dictionary>(attributes); }
    Ref<const Dictionary> attributes() const override { return attributes_; }
    void setNoStyle(bool) override {}
    void setSupportsNullStyle(bool) override {}
    void setSupportsNullAttributes(bool) override {}
    void setNullStyleName(const QString&) override {}
    void showInParent(QWidget*, const QRectF&) override { ++shown_; }
    void userApplies(const QString& key, ObjectRef value) {
        // Must come before the signal: applied() carries no value, so a listener can find the
        // change only through attributes().
        attributes_->setObjectForKey(std::move(value), key);
        emit applied();
    }

private:
    int& shown_;
    Ref<Dictionary> attributes_ = makeRef<Dictionary>();
};

// Member order matters. The hook is in place before the button is built, and on the way out the
// button goes first, then the hook, then the counters, so a popover held by the button is not left
// with a dead shown reference.
class AttributesButton : public ::testing::Test {
protected:
    void SetUp() override {
        // At this size x = 10 lies on the icon strip and x = 100 on the caption; the click test
        // counts on both.
        button.resize(200, 22);
        QObject::connect(&button, &TQAttributesButton::attributesChosen, &button, [this] { ++sent; });
        button.show();
    }
    // The unchecked cast holds because the hook makes nothing but RecordingPopover.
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
    // Built by hand so that the move states the left button as held down. Leaving the caption ends
    // the highlight, and the release out there must open nothing.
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
    // A plus sign follows the style name when other attributes stand beside it, but not the name
    // for a null style. Sizes drop a needless fraction, as in 12pt beside 10.5pt. The two spaces
    // after the any-face placeholder are part of the expected text. A font with neither family nor
    // face adds nothing.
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
                 // A second button supplies the font and size text, so the case fixes the missing
                 // plus sign and the comma without writing the style's own values down.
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
    // Setting attributes from code must not count as a choice; the 14 applied through the popover
    // later must.
    button.setAttributes(Dictionary{{kCharacterMainSizeKey, Number::withDouble(12)}});
    EXPECT_EQ(sent, 0);
    button.presentPopover();
    RecordingPopover* shownPopover = popover();
    ASSERT_NE(shownPopover, nullptr);
    shownPopover->userApplies(kCharacterMainSizeKey, Number::withDouble(14));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(button.attributes().doubleForKey(kCharacterMainSizeKey), 14);
    // The old pointer is only compared after this, not followed, since the popover may be gone.
    emit shownPopover->completed();
    EXPECT_NE(popover(), shownPopover) << "a new popover after the last is done";
}

}  // namespace
}  // namespace kavrit::attributesbuttontest

namespace kavrit::attributesbuttontest {
namespace {

TEST(StyleAttributesButtons, ParagraphTitlesNameTheAlignmentAndThePositiveSpaces) {
    const Ref<TQParagraphStyle> style = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    const auto points = [](double value) { return ObjectRef(TQFloat::floatWithNumber(value)); };
    // Taken from the formatter, so the expected titles hold in whichever unit it writes.
    const QString six = TQMeasureUnitFormatter().stringForPointValue(6);
    struct Case {
        Dictionary attributes;
        QString title;
    };
    // With a style and no alignment in the dictionary, the title still says Align Start. A space
    // of 0 is left out, so above 6 with below 0 names just the first.
    const Case cases[] = {
        {{{xml_paragraph_style, style}}, QStringLiteral("Body, Align Start")},
        {{{xml_paragraph_style, style}, {xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(1))}},
         QStringLiteral("Body+, Align Centre")},
        {{{xml_paragraph_style, style}, {xml_space_above, points(6)}, {xml_space_below, points(0)}},
         QStringLiteral("Body+, Align Start, above ") + six},
        {{{xml_paragraph_style, style}, {xml_space_above, points(6)}, {xml_space_below, points(6)}},
         QStringLiteral("Body+, Align Start, above %1, below %1").arg(six)},
        // No style and no alignment (a note stream's paragraphs): no empty part and no bare "Align".
        {{}, QString()},
        {{{xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(1))}}, QStringLiteral("Align Centre")},
        {{{xml_space_above, points(6)}}, QStringLiteral("above ") + six},
    };
    // One button serves all the cases, so each setAttributes() must replace the last set in full;
    // the empty case would show a leftover.
    TQParagraphAttributesButton button;
    for (const Case& c : cases) {
        button.setAttributes(c.attributes);
        EXPECT_EQ(button.buttonTitle(), c.title);
        EXPECT_EQ(button.toolTip(), QStringLiteral("Paragraph Attributes: ") + c.title);
    }
}

TEST(StyleAttributesButtons, SectionTitlesCountTheColumns) {
    const Ref<TQSectionStyle> style = makeRef<TQSectionStyle>(QStringLiteral("Plain"));
    TQSectionAttributesButton button;
    button.setAttributes(Dictionary{{kSectionStyleKey, style}});
    EXPECT_EQ(button.buttonTitle(), QStringLiteral("Plain, One Column"));
    // The override of 2 changes the count and also brings the plus sign; the style alone gave One
    // Column without one.
    button.setAttributes(Dictionary{{kSectionStyleKey, style}, {kColumnCountOverride, Number::withInt(2)}});
    EXPECT_EQ(button.buttonTitle(), QStringLiteral("Plain+, 2 Columns"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Section Attributes: Plain+, 2 Columns"));
    button.setAttributes(Dictionary{});
    EXPECT_EQ(button.buttonTitle(), QString()) << "no style and no count";
}

TEST(StyleAttributesButtons, EachKindOpensThePopoverOfItsOwnMaker) {
    int paragraphShown = 0, sectionShown = 0, characterShown = 0;
    // Bound although no character button is made, so that a button reaching for the wrong maker
    // shows up in characterShown.
    ScopedHook<TQAttributesPopoverMaker> character{TQCharacterAttributesPopoverMakerHook(),
                                                   [&] { return std::make_unique<RecordingPopover>(characterShown); }};
    ScopedHook<TQAttributesPopoverMaker> paragraph{TQParagraphAttributesPopoverMakerHook(),
                                                   [&] { return std::make_unique<RecordingPopover>(paragraphShown); }};
    TQParagraphAttributesButton paragraphButton;
    TQSectionAttributesButton sectionButton;
    int sent = 0;
    QObject::connect(&paragraphButton, &TQAttributesButton::attributesChosen, &paragraphButton, [&] { ++sent; });
    paragraphButton.presentPopover();
    sectionButton.presentPopover();
    EXPECT_EQ(paragraphShown, 1);
    EXPECT_EQ(sectionShown, 0) << "the section maker is unbound";
    EXPECT_EQ(characterShown, 0);
    auto* shown = static_cast<RecordingPopover*>(paragraphButton.popover());
    shown->userApplies(xml_space_above, ObjectRef(TQFloat::floatWithNumber(12)));
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(paragraphButton.attributes().objectForKey(xml_space_above));
}

}  // namespace
}  // namespace kavrit::attributesbuttontest
