// The tag field: the conversions between tag sets and its text, and typing tags into it under the
// offscreen platform.

#include "app/lists/TQTagSetEditor.h"

#include "app/testing/TestGrab.h"
#include "app/testing/TestTyping.h"

#include "base/TQSpecialStrings.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kavrit::tagfieldtest {
namespace {

// Keeps the order of the set, so comparisons with a list check the order of the tags as well as
// their values.
QStringList values(const TQTagSet& set) {
    QStringList out;
    for (const Ref<const TQTag>& tag : set.tags()) out << tag->value();
    return out;
}

// Values go in exactly as given; the lowering of case seen in the tests below happens when typed
// text is converted, not here.
Ref<const TQTagSet> tagSet(const QStringList& list) {
    TQTagArray tags;
    for (const QString& value : list) tags.push_back(TQTag::tagWithValue(value));
    return TQTagSet::tagSetWithTags(std::move(tags));
}

// A text of tokens and typed runs: "[x]" is a token of x, anything else typed text.
Ref<AttributedString> editorText(const QStringList& parts) {
    auto text = AttributedString::make();
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']'))) {
            // The string for a set of one tag is its token followed by the end-of-text character.
            // Taking just the first unit drops that end, so the finished text has a single one,
            // appended after the loop.
            const Ref<AttributedString> token = TQTagSetEditorString(*tagSet({part.mid(1, part.size() - 2)}));
            text->appendAttributedString(*token->attributedSubstringFromRange({0, 1}));
        } else {
            text->appendAttributedString(AttributedString(part, AttributedString::emptyAttributes()));
        }
    }
    text->appendAttributedString(AttributedString(eotString(), AttributedString::emptyAttributes()));
    return text;
}

TEST(TagFieldText, SetsBecomeOneTokenATagAndTheEndOfText) {
    const Ref<const TQTagSet> set = tagSet({QStringLiteral("plot"), QStringLiteral("twist")});
    const Ref<AttributedString> text = TQTagSetEditorString(*set);
    // Two tags give three units: one for each token and one for the end of text.
    ASSERT_EQ(text->length(), 3u);
    EXPECT_EQ(text->unitAtIndex(0), TQCustomInlineCharacter);
    EXPECT_EQ(text->unitAtIndex(2), eotString().at(0).unicode());
    EXPECT_TRUE(TQTagSetOfCompleteTagsInEditorString(*text)->isEqual(*set));
    EXPECT_TRUE(TQTagSetWithTagSetEditorString(*text)->isEqual(*set));
    // The reference goes in as a tag index and comes back as a text offset. An index of 2, just
    // after the last tag, is still valid, while 3 is out of range and comes back as 0.
    for (const auto& [index, offset] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 2u}, {3u, 0u}}) {
        std::uint64_t reference = index;
        TQTagSetEditorString(*set, &reference);
        EXPECT_EQ(reference, offset) << index;
    }
}

TEST(TagFieldText, TypedWordsAreLowercasedKeptAsTypedAndRepeatsDropped) {
    // The caret goes in as an offset into the text and comes back as an index among the resulting
    // tags, the reverse of the conversion above.
    struct Case {
        QStringList parts;
        std::uint64_t caret;
        QStringList tags;
        std::uint64_t referenceIndex;
    };
    // In the first case the caret at 15 is the end of the text; the second "plot" is dropped, so
    // it maps to 2, after both tags. In the second the space after the comma isn't trimmed and
    // becomes a tag. In the fourth the units are a token, three letters, a comma and a token, so
    // offset 5 is the token of "b", now at index 2.
    const Case cases[] = {
        {{QStringLiteral("Plot,Twist,plot")}, 15, {QStringLiteral("plot"), QStringLiteral("twist")}, 2},
        {{QStringLiteral("[plot]"), QStringLiteral(", ")}, 3, {QStringLiteral("plot"), QStringLiteral(" ")}, 2},
        {{QStringLiteral("[plot]"), QStringLiteral(","), QStringLiteral("[twist]")},
         1,
         {QStringLiteral("plot"), QStringLiteral("twist")},
         1},
        // A word typed between two tokens lands between them; the caret after it is the next token's.
        {{QStringLiteral("[a]"), QStringLiteral("new,"), QStringLiteral("[b]")},
         5,
         {QStringLiteral("a"), QStringLiteral("new"), QStringLiteral("b")},
         2},
        {{QStringLiteral("[a]"), QStringLiteral("A"), QStringLiteral("[b]")},
         0,
         {QStringLiteral("a"), QStringLiteral("b")},
         0},
        {{}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        const Ref<AttributedString> text = editorText(c.parts);
        std::uint64_t reference = c.caret;
        EXPECT_EQ(values(*TQTagSetWithTagSetEditorString(*text, &reference)), c.tags)
            << c.parts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(reference, c.referenceIndex) << c.parts.join(QLatin1Char('|')).toStdString();
    }
    // This conversion takes tokens only: "typed," is left out even though a comma ends it.
    EXPECT_EQ(values(*TQTagSetOfCompleteTagsInEditorString(
                  *editorText({QStringLiteral("[a]"), QStringLiteral("typed,"), QStringLiteral("[b]")}))),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// The columns inside the field's frame with dark ink in them: text spans many, the caret one or two.
int inkedColumns(const QImage& image) {
    int columns = 0;
    // The margin of 3 keeps the frame out of the count, and the break counts a column once however
    // many dark pixels it holds.
    for (int x = 3; x < image.width() - 3; ++x)
        for (int y = 3; y < image.height() - 3; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                ++columns;
                break;
            }
    return columns;
}

// Records what the field reports to its owner. It claims InsertNewline and no other command, so
// returns counts the Return keys that the field passed on instead of using them itself.
class Owner final : public TQHooterViewOwner {
public:
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    void hooterViewTextDidChange(TQHooterView&) override { ++changes; }
    void hooterViewDidLoseFocus(TQHooterView&) override { ++focusLosses; }
    bool hooterViewDoCommandBySelector(TQHooterView&, TQCommandId command) override {
        if (command == TQCommandId::InsertNewline) ++returns;
        return command == TQCommandId::InsertNewline;
    }
    int changes = 0;
    int focusLosses = 0;
    int returns = 0;
};

// Puts a live field in a shown dialog and drives it with key events. The tests read the result
// back through shown and caret, and the notifications through owner.
class TagField : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&dialog);
        field = new TQTagSetEditor;
        field->setOwner(&owner);
        field->setUsesFixedFrame(true);
        field->setFixedSize(300, 24);
        field->setEnabled(true);
        // Adding the field to the layout makes it a child of the dialog, which then deletes it;
        // the fixture must not.
        layout->addWidget(field);
        dialog.show();
        // Focus takes effect in a shown, active window, so this order matters. Processing the
        // events lets it settle before a test sends keys.
        QApplication::setActiveWindow(&dialog);
        field->setFocus();
        QCoreApplication::processEvents();
    }
    // The text with each token as its value in brackets.
    QString shown() const {
        const AttributedString& text = field->text().attributedString();
        QString out;
        // Leaves out the closing end-of-text character. Writing i + 1 on the left also copes with
        // an empty text, where length() - 1 would wrap round to a huge unsigned number.
        for (std::uint64_t i = 0; i + 1 < text.length(); ++i) {
            // Typed characters carry no token attribute, so the cast gives null and the character
            // itself is shown.
            const auto* token = objectCast<const TQTagToken>(text.attributeAtIndex(kCustomInlineKey, i).get());
            out += token ? QLatin1Char('[') + token->tag()->value() + QLatin1Char(']')
                         : QString(QChar(text.unitAtIndex(i)));
        }
        return out;
    }
    std::uint64_t caret() const { return field->selectedRange().location; }
    // The caret after that many characters, moved there by keys.
    void placeCaret(int offset) {
        // A token takes one unit, so one press of Right passes it, just like a letter. A failed
        // check here ends this helper but not the test that called it.
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < offset; ++i) QTest::keyClick(field, Qt::Key_Right);
        ASSERT_EQ(caret(), std::uint64_t(offset));
    }

    // Declared before the dialog and so destroyed after it: the field keeps a pointer to its owner
    // and goes with the dialog.
    Owner owner;
    QDialog dialog;
    TQTagSetEditor* field = nullptr;
};

TEST_F(TagField, AWordAndACommaMakeOneTokenWithTheCaretAfterItTellingTheOwnerOnce) {
    QTest::keyClicks(field, QStringLiteral("plot"));
    // Letters alone are no change for the owner; it is told when the comma turns them into a tag.
    EXPECT_EQ(owner.changes, 0);
    QTest::keyClicks(field, QStringLiteral(","));
    EXPECT_EQ(shown(), QStringLiteral("[plot]"));
    EXPECT_EQ(caret(), 1u);
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(values(*field->tagSet()), QStringList{QStringLiteral("plot")});

    // A comma right after a token packs to the same tokens and still tells.
    QTest::keyClicks(field, QStringLiteral(","));
    EXPECT_EQ(shown(), QStringLiteral("[plot]"));
    EXPECT_EQ(owner.changes, 2);
}

TEST_F(TagField, ReturnPacksTypedWordsAndIsConsumedOnlyWhenThatChangedTheText) {
    QTest::keyClicks(field, QStringLiteral("Plot,Twist,plot"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("[plot][twist]"));
    // The first Return packed the words, so the field used it up. The second finds nothing left to
    // pack and goes on to the owner.
    EXPECT_EQ(owner.returns, 0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(owner.returns, 1);
    EXPECT_EQ(values(*field->lastTagSet()), (QStringList{QStringLiteral("plot"), QStringLiteral("twist")}));
}

TEST_F(TagField, BackspaceOverATokenTellsTheOwnerAndTypingAloneDoesNot) {
    field->setTagSet(tagSet({QStringLiteral("a"), QStringLiteral("b")}).get());
    placeCaret(2);
    // Neither setting tags in code nor moving the caret counts as a change, so the count below
    // comes from the Backspace alone.
    EXPECT_EQ(owner.changes, 0);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(shown(), QStringLiteral("[a]"));
    EXPECT_EQ(owner.changes, 1);
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(owner.changes, 1);
    // tagSet also includes a word that is typed but not yet packed, so "x" is there although the
    // owner was told nothing.
    EXPECT_EQ(values(*field->tagSet()), (QStringList{QStringLiteral("a"), QStringLiteral("x")}));
}

TEST_F(TagField, AWordTypedBetweenTokensLandsThereWithTheCaretAfterIt) {
    field->setTagSet(tagSet({QStringLiteral("a"), QStringLiteral("b")}).get());
    placeCaret(1);
    QTest::keyClicks(field, QStringLiteral("new,"));
    EXPECT_EQ(shown(), QStringLiteral("[a][new][b]"));
    // The three letters and the comma shrink to one token, so the caret ends at 2, between "new"
    // and "b", and not at 5 where typing had taken it.
    EXPECT_EQ(caret(), 2u);
}

TEST_F(TagField, LosingTheFocusPacksACommaAndSpaceIntoASpaceTag) {
    field->setTagSet(tagSet({QStringLiteral("a")}).get());
    placeCaret(1);
    // The comma packs at once; the space typed after it is packed when the focus goes.
    QTest::keyClicks(field, QStringLiteral(", "));
    // The handler is called directly, so the test doesn't depend on the platform moving the focus.
    // The field packs its text and also passes the loss on to its owner.
    field->hooterViewDidLoseFocus(*field);
    EXPECT_EQ(shown(), QStringLiteral("[a][ ]"));
    EXPECT_EQ(owner.focusLosses, 1);
}

TEST_F(TagField, TypedLettersAreDrawnBeforeTheyBecomeATag) {
    const struct {
        const char* name;
        QString typed;
    } cases[] = {
        {"Latin", QStringLiteral("plot")},
        {"Hebrew", QStringLiteral("\u05E2\u05DC\u05D9\u05DC\u05D4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case typed, so the next count of an empty field is a true
        // baseline.
        field->setTagSet(nullptr);
        QCoreApplication::processEvents();
        const int empty = inkedColumns(windowtest::grabRegion(*field));
        windowtest::typeKeys(field, c.typed);
        QCoreApplication::processEvents();
        ASSERT_EQ(shown(), c.typed);
        // The caret may be visible in one grab and not in the other, but it covers only a column
        // or two; a margin of 10 can be reached only by drawn letters.
        EXPECT_GT(inkedColumns(windowtest::grabRegion(*field)), empty + 10);
    }
}

}  // namespace
}  // namespace kavrit::tagfieldtest
