// The name field of story characters and locations: its text conversions, completion while typing,
// Return turning typed text into tokens, the creation prompt, and the list's and prompt's geometry,
// under the offscreen platform.

#include "app/story/TQNamedElementCompletionList.h"
#include "app/story/TQNamedElementSetEditor.h"

#include "app/controls/TQControlDrawing.h"
#include "app/testing/TestGrab.h"
#include "app/testing/TestTyping.h"

#include "base/TQSpecialStrings.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kavrit::namedelementtest {
namespace {

// The second argument is the lowercased name, so two calls with "Anna" both pass "Anna" and
// "anna". Tests rely on that when they make a name again and compare it with isEqual rather than
// by address.
Ref<const TQNamedElement> element(const QString& name) {
    return TQNamedElement::namedElementWithName(name, String::with(name.toLower()));
}

// Reducing elements to names lets a failed comparison print readable text. Order is kept, so a
// list in the wrong order fails too.
QStringList names(const TQNamedElements& elements) {
    QStringList out;
    for (const auto& e : elements) out << e->name();
    return out;
}

TEST(NamedElementText, ElementsBecomePlaceholdersAndTypedTextIsFoundBetweenThem) {
    const TQNamedElements two = {element(QStringLiteral("Anna")), element(QStringLiteral("Ben"))};
    const Ref<AttributedString> text = TQNamedElementsEditorString(two);
    // Two elements give three units: one placeholder for each and a closing unit at the end. The
    // fixture's shown() leaves that closing unit out for the same reason.
    ASSERT_EQ(text->length(), 3u);
    EXPECT_EQ(text->unitAtIndex(0), TQCustomInlineCharacter);
    EXPECT_EQ(names(TQNamedElementsWithEditorString(*text)), names(two));
    EXPECT_EQ(TQNamedElementsTypedRange(*text).location, kNotFound);
    // The text becomes placeholder, z, o, placeholder, closing unit. The typed range is therefore
    // location 1 with length 2, lying between two tokens rather than after the last one.
    text->replaceCharactersInRangeWithString({1, 0}, QStringLiteral("zo"));
    EXPECT_EQ(TQNamedElementsTypedRange(*text), (Range{1, 2}));
    // The reference goes in as an offset in the text and comes back as an index among the
    // elements. Typed letters do not count as elements: offset 3, just after "zo", still gives 1,
    // and offset 4, past the second placeholder, gives 2.
    for (const auto& [offset, index] : {std::pair{0u, 0u}, {1u, 1u}, {3u, 1u}, {4u, 2u}}) {
        std::uint64_t reference = offset;
        TQNamedElementsWithEditorString(*text, &reference);
        EXPECT_EQ(reference, index) << offset;
    }
    // The match ignores case and accents and may begin inside the name: "OE" is found at the
    // second letter of "Zoë".
    EXPECT_TRUE(element(QStringLiteral("Zoë"))->evaluatePartialNameString(QStringLiteral("OE")));
}

// The columns inside the field's frame with dark ink in them: text spans many, the caret one or two.
int inkedColumns(const QImage& image) {
    int columns = 0;
    // The margin of 3 pixels on each side keeps the frame's own dark lines out of the count. An
    // image 6 pixels wide or less has no columns left and gives 0.
    for (int x = 3; x < image.width() - 3; ++x)
        for (int y = 3; y < image.height() - 3; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                // A column counts once however many dark pixels it holds, so the result measures
                // how far the ink spreads sideways and not how heavy the letters are.
                ++columns;
                break;
            }
    return columns;
}

// One object serves as both owners of the field and records what it reports. The fixture declares
// it before the dialog, so it is destroyed after the dialog and the field inside it, and the
// field's pointers to it stay valid.
class Owner final : public TQHooterViewOwner, public TQNamedElementSetEditorOwner {
public:
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    void namedElementSetEditorChanged(TQNamedElementSetEditor&) override { ++changes; }
    // The request is only noted by name. No element is added to the repertoire here, so a test
    // that creates "Zoe" leaves the field's repertoire as it was.
    void namedElementSetEditorCreateItemForElement(TQNamedElementSetEditor&, const TQNamedElement& e) override {
        created << e.name();
    }
    int changes = 0;
    QStringList created;
};

class NameField : public ::testing::Test {
protected:
    // Tests start from a focused field holding the token Ben, with Anna and Ben in the repertoire.
    // The owners are set before the elements, and filling the set from code is expected to leave
    // the change count at 0.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&dialog);
        field = new TQNamedElementSetEditor;
        field->setOwner(&owner);
        field->setElementOwner(&owner);
        field->setUsesFixedFrame(true);
        field->setFixedSize(300, 24);
        field->setEnabled(true);
        // Adding the field to the layout makes it a child of the dialog, which deletes it. That is
        // why the fixture keeps a plain pointer and has no TearDown.
        layout->addWidget(field);
        dialog.resize(400, 200);
        dialog.show();
        // Keyboard focus goes to a widget in the active window, so the dialog is shown and
        // activated before setFocus().
        QApplication::setActiveWindow(&dialog);
        field->setFocus();
        field->setElementRepertoire({anna, ben});
        field->setElementSet({ben});
        QCoreApplication::processEvents();
    }
    // The text with each token as its name in brackets.
    QString shown() const {
        const AttributedString& text = field->text().attributedString();
        QString out;
        // The loop stops before the closing unit. Writing the test as i + 1 < length also holds
        // for an empty text, where length - 1 would wrap round to a huge unsigned value.
        for (std::uint64_t i = 0; i + 1 < text.length(); ++i) {
            // A token is recognised by its attribute and not by its placeholder character. Where
            // the attribute is missing the cast gives null and the unit itself is shown, so
            // "[Ben]an" means one token followed by two plain letters.
            const auto* e = objectCast<const TQNamedElement>(text.attributeAtIndex(kCustomInlineKey, i).get());
            out += e ? QLatin1Char('[') + e->name() + QLatin1Char(']') : QString(QChar(text.unitAtIndex(i)));
        }
        return out;
    }
    // No list, a list without a view and a list without names all come back as an empty result.
    // Tests that must tell these apart have to look at completionListDisplay() itself.
    QStringList offered() const {
        const TQNamedElementCompletionListDisplay* list = field->completionListDisplay();
        return list && list->view() ? names(list->completions()) : QStringList();
    }
    // The End key puts the caret behind the last token first, so the letters follow the tokens
    // wherever the caret was left.
    void typeAtEnd(const QString& text) {
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, text);
    }

    Ref<const TQNamedElement> anna = element(QStringLiteral("Anna"));
    Ref<const TQNamedElement> ben = element(QStringLiteral("Ben"));
    Owner owner;
    QDialog dialog;
    TQNamedElementSetEditor* field = nullptr;
};

TEST_F(NameField, TypingOffersTheMatchingNamesNotChosenYet) {
    struct Case {
        QString typed;
        QStringList offered;
    };
    // "an" and "ÁN" both find Anna, since case and accents are ignored. The letter "e" occurs in
    // Ben, but Ben is already a token, and Anna has no "e", so no name is left to offer.
    const Case cases[] = {{QStringLiteral("an"), {QStringLiteral("Anna")}},
                          {QStringLiteral("ÁN"), {QStringLiteral("Anna")}},
                          {QStringLiteral("e"), {}}};
    for (const Case& c : cases) {
        // Setting the elements again clears the letters of the previous case. Without it the
        // second round would show "[Ben]anÁN".
        field->setElementSet({ben});
        typeAtEnd(c.typed);
        EXPECT_EQ(offered(), c.offered) << c.typed.toStdString();
        EXPECT_EQ(shown(), QStringLiteral("[Ben]") + c.typed);
    }
    EXPECT_EQ(owner.changes, 0) << "typing is not a change of the set";
}

TEST_F(NameField, ReturnMatchesIgnoringCaseAndAddsNoSecondToken) {
    typeAtEnd(QStringLiteral("anna"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("[Ben][Anna]"));
    // The size is asserted before the second element is read, so a missing token ends the test
    // instead of reading past the end.
    ASSERT_EQ(field->elementSet().size(), 2u);
    EXPECT_TRUE(field->elementSet()[1]->isEqual(*anna)) << "the repertoire's Anna, not a new one";
    EXPECT_EQ(owner.changes, 1);
    EXPECT_FALSE(field->elementCreationDialog());

    // Ben is in the set already, so Return drops the typed letters and adds no token. The caret
    // goes back to offset 2, behind the two placeholders at 0 and 1.
    typeAtEnd(QStringLiteral("Ben"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringLiteral("[Ben][Anna]"));
    EXPECT_EQ(field->selectedRange().location, 2u) << "where the typed text began";
}

TEST_F(NameField, ANewNameAsksBeforeItBecomesARecord) {
    typeAtEnd(QStringLiteral("Zoe"));
    QTest::keyClick(field, Qt::Key_Return);
    // The token appears as soon as Return is pressed, while the prompt is still open. The owner is
    // asked to create the record only when the prompt is confirmed.
    EXPECT_EQ(shown(), QStringLiteral("[Ben][Zoe]"));
    TQNamedElementElementCreationDialog* prompt = field->elementCreationDialog();
    ASSERT_TRUE(prompt && prompt->view());
    // Its token lies over the field's.
    const QPointF token = prompt->view()->mapToGlobal(prompt->view()->tokenRectOrigin());
    // Ben is at offset 0, so the range {1, 1} is the token of the new name. Both positions are
    // mapped to the screen before their x values are compared, with one pixel allowed for
    // rounding.
    const Rect fieldToken = field->firstRectForCharacterRange({1, 1});
    EXPECT_NEAR(token.x(), field->mapToGlobal(QPointF(fieldToken.origin.x, 0)).x(), 1.0);

    prompt->view()->cancelButton()->click();
    EXPECT_EQ(shown(), QStringLiteral("[Ben]"));
    EXPECT_FALSE(field->elementCreationDialog());
    // Two changes are counted: one when the token went in and one when Cancel took it out.
    EXPECT_EQ(owner.changes, 2);
    EXPECT_TRUE(owner.created.isEmpty());

    typeAtEnd(QStringLiteral("Zoe"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(field->elementCreationDialog());
    field->elementCreationDialog()->view()->createButton()->click();
    EXPECT_EQ(owner.created, QStringList{QStringLiteral("Zoe")});
}

TEST_F(NameField, ArrowsShowTheHighlightedNameAndComeBackToTheTypedText) {
    field->setElementRepertoire(
        {element(QStringLiteral("Hannah")), element(QStringLiteral("Anna")), element(QStringLiteral("Ann")), ben});
    typeAtEnd(QStringLiteral("an"));
    // The names are offered in another order than the repertoire, which begins with Hannah. The
    // steps with the arrow keys below depend on this order.
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Anna"), QStringLiteral("Hannah")}));
    QTest::keyClick(field, Qt::Key_Down);
    // The highlighted name replaces the typed letters as plain text. It has no brackets because it
    // is not a token yet.
    EXPECT_EQ(shown(), QStringLiteral("[Ben]Ann"));
    // Three more steps go to Anna, to Hannah and then past the end to the typed "an". From there
    // Up wraps round to the last name, Hannah.
    for (int i = 0; i < 3; ++i) QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(shown(), QStringLiteral("[Ben]an"));
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(shown(), QStringLiteral("[Ben]Hannah"));
}

TEST_F(NameField, FocusLossDropsTypedTextAndDeletingATokenTellsTheOwner) {
    typeAtEnd(QStringLiteral("xy"));
    // This widget lives on the stack but becomes a child of the dialog. It is destroyed at the end
    // of the test, before the fixture's dialog, and so takes itself out of its parent in time.
    QWidget other(&dialog);
    dialog.layout()->addWidget(&other);
    other.setFocusPolicy(Qt::StrongFocus);
    other.setFocus();
    // Processing events lets the dialog show the newly added widget and finish the change of focus
    // before the text is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringLiteral("[Ben]"));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(shown(), QString());
    // Only the Backspace on the token counts. Dropping the typed "xy" was not a change of the set.
    EXPECT_EQ(owner.changes, 1);
    EXPECT_FALSE(field->completionListDisplay());
}

TEST_F(NameField, AHebrewNameComesInThroughTheInputMethod) {
    const auto dana = element(QStringLiteral("דנה"));
    field->setElementRepertoire({anna, ben, dana});
    QTest::keyClick(field, Qt::Key_End);
    QInputMethodEvent composing(QStringLiteral("דנ"), {});
    QCoreApplication::sendEvent(field, &composing);
    // This event carries no preedit text, so it ends the composition and puts the committed
    // letters in its place. sendEvent() delivers at once, which is why no event loop runs in
    // between.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("דנ"));
    QCoreApplication::sendEvent(field, &commit);
    EXPECT_EQ(offered(), QStringList{QStringLiteral("דנה")});
    // The committed text is just the first two letters of the name. Down highlights the full name,
    // and Return then adds the repertoire's own element.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(field->elementSet().size(), 2u);
    EXPECT_TRUE(field->elementSet()[1]->isEqual(*dana));
}

TEST_F(NameField, TypedLettersAreDrawnBeforeTheyBecomeAName) {
    const struct {
        const char* name;
        QString typed;
    } cases[] = {
        {"Latin", QStringLiteral("Zoe")},
        {"Hebrew", QStringLiteral("\u05D3\u05D5\u05D3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setElementSet({});
        QCoreApplication::processEvents();
        // The count is taken with the field empty but otherwise in the same state, so a visible
        // caret is part of the baseline. The margin of 10 columns below is more than a caret could
        // add by itself.
        const int empty = inkedColumns(windowtest::grabRegion(*field));
        windowtest::typeKeys(field, c.typed);
        QCoreApplication::processEvents();
        ASSERT_EQ(shown(), c.typed);
        EXPECT_GT(inkedColumns(windowtest::grabRegion(*field)), empty + 10);
    }
}

TEST(CompletionList, GeometryOfTheListAndThePrompt) {
    const TQNamedElements one = {element(QStringLiteral("Anna"))};
    const QSizeF size = TQNamedElementCompletionListDisplayView::viewSizeForCompletionList(one);
    // The badge width is scaled by 13 and 8 is added to it. The height below is checked with a
    // tolerance because 30.1 has no exact binary form.
    EXPECT_DOUBLE_EQ(size.width(), 8 + 13 * TQBadgeWidth(QStringLiteral("Anna"), false));
    EXPECT_NEAR(size.height(), 30.1, 1e-9);
    TQNamedElementCompletionListDisplayView view(one);
    const Rect row = view.rectForCellAtIndex(0);
    EXPECT_EQ(row.size.height, 22);
    // Here y grows upward: the top edge is at the view's height and a row's origin is its lower
    // edge. That is why y = 0 below misses the row and origin.y + 1 hits it.
    EXPECT_EQ(double(view.height()) - (row.origin.y + row.size.height), 4) << "4 points below the top edge";
    // Above the first row and below the last: no row.
    EXPECT_FALSE(view.hitTestCell({5, double(view.height()) + 3}));
    EXPECT_FALSE(view.hitTestCell({5, 0}));
    // The result is an optional index, so a hit on row 0 stays distinct from no hit, which the two
    // checks above see as empty.
    EXPECT_EQ(view.hitTestCell({5, row.origin.y + 1}), std::optional<std::size_t>(0));

    TQNamedElementElementCreationDialogView prompt(QStringLiteral("Zoe"), QStringLiteral("Create <token>?"), 13);
    const QSizeF promptSize = TQNamedElementElementCreationDialogView::viewSizeWithElementName(
        QStringLiteral("Zoe"), QStringLiteral("Create <token>?"), 13);
    // The computed width may be fractional and is rounded up to whole pixels for the widget.
    EXPECT_EQ(prompt.width(), int(std::ceil(promptSize.width())));
    // From the right edge come 4 pixels, the create button, 4 pixels and then the cancel button.
    EXPECT_EQ(prompt.width() - (prompt.createButton()->x() + prompt.createButton()->width()), 4);
    EXPECT_EQ(prompt.createButton()->x() - (prompt.cancelButton()->x() + prompt.cancelButton()->width()), 4);
}

}  // namespace
}  // namespace kavrit::namedelementtest
