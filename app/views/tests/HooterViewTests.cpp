// The rich-text field alone, offscreen: its laid-out text, the fixed text of an enclosing format,
// the flags, sizing in a scroll area, drawing when disabled, its own undo and its triggers.

#include "app/views/TQHooterView.h"

#include "app/testing/TestGrab.h"

#include "editing/TQPasteboard.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/TQSpecialStrings.h"
#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>

namespace kavrit {
namespace {

// Counts the field's notifications and supplies no style environment, so the fields in these tests
// work with the styles they have themselves.
class CountingOwner final : public TQHooterViewOwner {
public:
    int adjustments = 0;
    int textChanges = 0;
    void hooterViewAdjustUI(TQHooterView&) override { ++adjustments; }
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    void hooterViewTextDidChange(TQHooterView&) override { ++textChanges; }
};

// The plain string and its end-of-text character in the field's styles, or in the style given.
Ref<AttributedString> fieldText(const TQHooterView& field, const QString& plain,
                                Ref<const TQCharacterStyle> style = nullptr) {
    // The attributes cover the end-of-text character too, so even an empty plain string gives a
    // text that carries the character style, paragraph style and direction. These are read at the
    // time of the call, so a test that changes the field's direction does so first.
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(style ? style : field.characterStyle(), kCharacterStyleKey);
    attributes->setObjectForKey(field.paragraphStyle(), xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(field.paragraphDirection()), xml_direction);
    return AttributedString::make(plain + eotString(), Ref<const Dictionary>(attributes));
}

// A field of a fixed frame.
struct FixedField {
    // The owner is declared before the field and is therefore destroyed after it, so the pointer
    // given to setOwner stays valid for the field's whole life. The field is left disabled, as a
    // new one is.
    explicit FixedField(QSize size = {200, 30}) {
        field.setOwner(&owner);
        field.setUsesFixedFrame(true);
        field.resize(size);
    }
    CountingOwner owner;
    TQHooterView field;
};

class HooterViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQUDB_Initialize(); }
};

TEST_F(HooterViewTest, AnEmptyFieldLaysOutOneEmptyLine) {
    FixedField empty, oneLetter;
    // This field is given no text at all, so the layout is asked for explicitly; the other one
    // gets its layout from setText.
    empty.field.refreshRendering();
    oneLetter.field.setText(*fieldText(oneLetter.field, QStringLiteral("x")));
    ASSERT_NE(empty.field.strikeBox(), nullptr);
    EXPECT_GT(empty.field.textHeight(), 0.0);
    // A line with nothing but the end-of-text character must be as tall as a line with a letter,
    // or the field would jump at the first keystroke.
    EXPECT_DOUBLE_EQ(empty.field.textHeight(), oneLetter.field.textHeight());
    EXPECT_EQ(empty.field.getText()->string(), eotString());
}

TEST_F(HooterViewTest, AnEnclosingFormatStandsAroundTheTextAndOutsideItsOffsets) {
    // Four characters that the offset splits into prefix and suffix: offset 2 gives "<<" and ">>",
    // offset 4 puts all of them in front and offset 0 all of them behind.
    const auto format = AttributedString::make(QStringLiteral("<<>>"));
    struct Case {
        const char* name;
        std::uint64_t offset;
        QString laidOut;
        std::uint64_t prefix, suffix;
    } cases[] = {
        {"prefix and suffix", 2, QStringLiteral("<<ab>>"), 2, 2},
        {"prefix only", 4, QStringLiteral("<<>>ab"), 4, 0},
        {"suffix only", 0, QStringLiteral("ab<<>>"), 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedField f;
        f.field.setEnclosingFormat(format.get());
        f.field.setEnclosingFormatOffset(c.offset);
        f.field.setText(*fieldText(f.field, QStringLiteral("ab")));
        // The format is part of the string that is laid out but not of the text that getText
        // returns, so the two are checked side by side.
        EXPECT_EQ(f.field.resolveStringForLayout()->string(), c.laidOut + eotString());
        EXPECT_EQ(f.field.getText()->string(), QStringLiteral("ab") + eotString());
        const TQHooterViewStrikeBox* box = f.field.strikeBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->prefixLength(), c.prefix);
        EXPECT_EQ(box->suffixLength(), c.suffix);
        // The logical length counts "a", "b" and the end-of-text character and leaves the format
        // out, whatever the split.
        EXPECT_EQ(box->logicalLength(), 3u);
        // A click left of everything, inside any prefix, lands on the first editable position.
        const TQCharacterEdge start = box->hitTestContainerPoint({0.5, box->box().size.height / 2});
        // Hits are reported in offsets of the editable text. With the prefix "<<" the first
        // editable position is 2 in the laid-out string and 0 here.
        EXPECT_EQ(start.fOffset, 0u);
        EXPECT_TRUE(start.fLeadingEdge);
        // A click right of everything, inside any suffix, lands after the editable text.
        const TQCharacterEdge end =
            box->hitTestContainerPoint({box->box().size.width - 0.5, box->box().size.height / 2});
        // 2 is the position after "b". The suffix and the end-of-text character must not push the
        // result beyond it.
        EXPECT_EQ(end.fOffset, 2u);
    }
}

TEST_F(HooterViewTest, WithoutCharacterAttributesPastedTextTakesTheFieldsStyle) {
    // Differs from the field's own style in font, size and colour, so a style carried along by the
    // paste would show up.
    const Ref<const TQCharacterStyle> other = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Serif"), QStringLiteral("Bold"), 20.0, TQColorValue::withRGBA(1, 0, 0));
    FixedField source;
    source.field.setText(*fieldText(source.field, QStringLiteral("big"), other));
    // A pasteboard with its own name keeps this copy and paste apart from the general one.
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("HooterViewTests"));
    source.field.editor().mainFlowEditor().selectAll();
    source.field.editor().mainFlowEditor().copyToPasteboard(pasteboard);

    FixedField target;
    target.field.setFlags({.allowEditingCharacterAttributes = false});
    target.field.editor().mainFlowEditor().pasteFromPasteboard(pasteboard, false);
    const AttributedString& text = target.field.text().attributedString();
    ASSERT_EQ(text.string(), QStringLiteral("big") + eotString());
    // Compared by pointer: the pasted text has taken on the field's own style object and not
    // merely one that looks alike.
    EXPECT_EQ(text.attributeAtIndex(kCharacterStyleKey, 0).get(), target.field.characterStyle().get());
    const Ref<AttributedString> got = target.field.getText();
    // The field keeps a style on its stored text in order to draw it, but with character
    // attributes switched off the text it hands out must carry none.
    for (std::uint64_t i = 0; i < got->length(); ++i) EXPECT_FALSE(got->attributeAtIndex(kCharacterStyleKey, i));
}

TEST_F(HooterViewTest, AutotitlesAreAllowedOnlyWithNormalInlines) {
    FixedField f;
    // Both flags are given in one call, so the field has to compare them with each other;
    // autotitles are dropped when normal inlines are missing.
    f.field.setFlags({.allowNormalInlines = false, .allowAutotitles = true});
    EXPECT_FALSE(f.field.flags().allowAutotitles);
    f.field.setFlags({.allowNormalInlines = true, .allowAutotitles = true});
    EXPECT_TRUE(f.field.flags().allowAutotitles);
}

TEST_F(HooterViewTest, ASingleLineFieldWidensToItsTextCentredVertically) {
    QScrollArea area;
    area.resize(120, 60);
    auto* field = new TQHooterView;
    area.setWidget(field);
    area.show();
    field->setFlags({.singleLine = true});
    // Measured before any text is set, as the least width that the field should have.
    const int viewportWidth = area.viewport()->width();
    std::vector<int> widths;
    for (const QString& text : {QStringLiteral("a"), QStringLiteral("a rather long line of text"),
                                QStringLiteral("a rather long line of text that grows longer still")}) {
        field->setText(*fieldText(*field, text));
        widths.push_back(field->width());
        const TQHooterViewStrikeBox* box = field->strikeBox();
        ASSERT_NE(box, nullptr);
        // Half the field's height less half the box's. With a field 60 high and a box of 20 the
        // origin is at 20, leaving 20 on either side.
        EXPECT_DOUBLE_EQ(box->getOrigin().y, field->height() / 2.0 - box->box().size.height / 2);
    }
    // The short text needs less room than the viewport has, so the field fills it; the longer
    // texts have to push it wider, each more than the last.
    EXPECT_EQ(widths[0], viewportWidth);
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_GT(widths[2], widths[1]);
}

TEST_F(HooterViewTest, ASingleLineStartsAtTheEndItsTextOrTheFieldsDirectionReadsFrom) {
    struct Case {
        QString text;
        bool rightToLeftField;
        bool atRight;
    };
    // In a left-to-right field the first letter with a direction decides: Arabic followed by "abc"
    // starts at the right, "abc" followed by Hebrew at the left. In a right-to-left field even
    // plain Latin text starts at the right.
    const Case cases[] = {
        {QStringLiteral("left to right"), false, false},
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), false, true},
        {QStringLiteral("\u0645\u0631\u062D\u0628\u0627 abc"), false, true},
        {QStringLiteral("abc \u05E9\u05DC\u05D5\u05DD"), false, false},
        {QStringLiteral("left to right"), true, true},
    };
    // Neither in a scroll view nor of a fixed frame, as the outline's title field: the box is the
    // line's.
    for (const Case& c : cases) {
        TQHooterView field;
        field.resize(200, 30);
        field.setFlags({.singleLine = true});
        // The direction is set before the text, because fieldText copies the field's direction
        // into the string's attributes.
        field.setParagraphDirection(c.rightToLeftField ? TQParagraphDirection::rightToLeft()
                                                       : TQParagraphDirection::leftToRight());
        field.setText(*fieldText(field, c.text));
        const TQHooterViewStrikeBox* box = field.strikeBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->strikes());
        const double line = box->strikes()->bounds().size.width;
        const double left = box->getOrigin().x;
        const double right = left + line;
        // A line that filled the field would touch both margins and the test could not tell the
        // two ends apart, so it must be shorter than the space between them.
        ASSERT_LT(line, field.width() - 2 * field.horizontalMargin()) << c.text.toStdString();
        if (c.atRight)
            EXPECT_DOUBLE_EQ(right, field.width() - field.horizontalMargin()) << c.text.toStdString();
        else
            EXPECT_DOUBLE_EQ(left, field.horizontalMargin()) << c.text.toStdString();
    }
}

// The darkest ink of the image: 255 less the smallest channel over its pixels.
int inkOf(const QImage& image) {
    // White gives 0 and black 255. Taking the smallest channel makes coloured ink count as well:
    // pure red, with green and blue at 0, also gives 255.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            ink = std::max(ink, 255 - std::min({qRed(p), qGreen(p), qBlue(p)}));
        }
    return ink;
}

TEST_F(HooterViewTest, AFieldInAScrollViewLaysOutAgainWhenTheViewportChangesSize) {
    QScrollArea area;
    // With both scroll bars off, the viewport's width depends on the area's size alone and not on
    // a bar that appears when the text grows taller.
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(300, 80);
    auto* field = new TQHooterView;
    area.setWidget(field);
    area.show();
    field->setText(*fieldText(*field, QStringLiteral("one two three four five six seven eight nine ten")));
    const double wideHeight = field->textHeight();
    // The count is compared instead of the geometry alone, which proves that a new layout was made
    // and not just that the widget was resized.
    const std::uint64_t layouts = field->layoutCount();

    area.resize(120, 80);
    EXPECT_EQ(field->width(), area.viewport()->width());
    EXPECT_GT(field->layoutCount(), layouts);
    EXPECT_GT(field->textHeight(), wideHeight) << "narrower, so more lines";

    // Taken out of the scroll view, the field no longer follows it.
    auto* taken = qobject_cast<TQHooterView*>(area.takeWidget());
    // takeWidget hands the ownership back to the caller, hence the delete at the end. The count is
    // read after the removal, so a layout caused by the removal itself does not matter.
    const std::uint64_t afterTaking = taken->layoutCount();
    area.resize(300, 80);
    EXPECT_EQ(taken->layoutCount(), afterTaking);
    delete taken;
}

TEST_F(HooterViewTest, OnlyAFocusedFieldOfAFixedFrameDrawsItsFocusRing) {
    QWidget window;
    window.resize(400, 200);
    auto* fixed = new TQHooterView(&window);
    fixed->setUsesFixedFrame(true);
    fixed->setGeometry(10, 10, 200, 30);
    auto* area = new QScrollArea(&window);
    area->setGeometry(10, 60, 200, 60);
    auto* scrolled = new TQHooterView;
    area->setWidget(scrolled);
    window.show();
    // setFocus has its effect on hasFocus in an active window, so the window is activated before
    // the cases run.
    QApplication::setActiveWindow(&window);
    // The active group of the palette is read, since the ring is looked for in a focused field of
    // the active window.
    const QRgb highlight = fixed->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const auto edgePixel = [](TQHooterView& field) {
        // One pixel in from the left edge at half height, a spot on the ring and clear of the
        // text. The mask drops the alpha byte, so colours compare by red, green and blue.
        return windowtest::grabRegion(field).pixel(1, field.height() / 2) & 0xFFFFFF;
    };
    const struct {
        const char* name;
        TQHooterView* field;
        bool focused;
        bool ring;
    } cases[] = {
        {"fixed frame, focused", fixed, true, true},
        {"fixed frame, not focused", fixed, false, false},
        {"in a scroll view, focused", scrolled, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->setEnabled(true);
        c.field->refreshRendering();
        if (c.focused) {
            c.field->setFocus();
            ASSERT_TRUE(c.field->hasFocus());
        } else {
            // The first two cases share one field, so the focus gained in the first has to be
            // given up explicitly.
            c.field->clearFocus();
        }
        EXPECT_EQ(edgePixel(*c.field) == (highlight & 0xFFFFFF), c.ring);
        // Without a ring the pixel must be plain white, so a ring in some other colour would not
        // pass for none.
        EXPECT_EQ(edgePixel(*c.field) == 0xFFFFFF, !c.ring);
    }
}

TEST_F(HooterViewTest, ADisabledFieldDrawsAtHalfOpacity) {
    FixedField enabled, disabled;
    for (FixedField* f : {&enabled, &disabled}) f->field.setText(*fieldText(f->field, QStringLiteral("MMMM")));
    // A field starts out disabled, so enabling one of the two makes the whole difference between
    // them.
    enabled.field.setEnabled(true);
    const int full = inkOf(windowtest::grabRegion(enabled.field));
    const int half = inkOf(windowtest::grabRegion(disabled.field));
    // Makes sure that the text was drawn at all. Two blank images would both have ink 0 and pass
    // the comparison below.
    ASSERT_GT(full, 200);
    // Black text on white has ink of about 255 when enabled, so about 127 is expected at half
    // opacity, with 12 to spare for rounding and smoothed edges.
    EXPECT_NEAR(half, full / 2, 12);
}

TEST_F(HooterViewTest, TheFieldsUndoNeverTouchesADocumentsUndo) {
    // A second undo manager stands for a document's. It exists during the whole edit, so a change
    // registered with the wrong manager would show in its canUndo.
    TQUndoManager document(nullptr, false);
    FixedField f;
    f.field.editor().mainFlowEditor().insertStringAtSelection(QStringLiteral("q"));
    EXPECT_EQ(f.field.getText()->string(), QStringLiteral("q") + eotString());
    EXPECT_GT(f.owner.textChanges, 0);
    // The field's own undo takes back the typing and leaves just the end-of-text character.
    f.field.undo();
    EXPECT_EQ(f.field.getText()->string(), eotString());
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(HooterViewTest, PendingWorkRunsOnceWhenTriggersFirstReturnToZeroAndExtraEnablesAreClamped) {
    FixedField f;
    const std::uint64_t before = f.field.layoutCount();
    // Two calls bring the nesting level to 2, so the first enable below leaves it at 1, where the
    // waiting work must still be held back.
    f.field.disableTriggers();
    f.field.disableTriggers();
    // Asked for while the triggers are off, this is remembered instead of run. It is carried out
    // once, when the level gets back to 0.
    f.field.refreshRendering();
    f.field.enableTriggers();
    EXPECT_EQ(f.field.layoutCount(), before);
    f.field.enableTriggers();
    EXPECT_EQ(f.field.layoutCount(), before + 1);
    // One enable more than there were disables. The level stays at 0 instead of turning negative,
    // which would upset the next disable, and no second layout is made.
    f.field.enableTriggers();
    EXPECT_EQ(f.field.triggerNestingLevel(), 0);
    EXPECT_EQ(f.field.layoutCount(), before + 1);
    // At level 0 a layout runs at once; setting the same style again lays out too.
    f.field.setCharacterStyle(f.field.characterStyle());
    EXPECT_EQ(f.field.layoutCount(), before + 2);
}

}  // namespace
}  // namespace kavrit
