// The hyperlink panel's URL strings (escapes as Python's urllib.parse quote and unquote give them),
// and the panel driven through its fields: the kinds, the display text following the address, OK
// and Cancel.
#include "app/pagesetup/TQHyperlinkEditPanel.h"

#include "app/views/TQHooterView.h"

#include "model/content/TQHyperlink.h"

#include "platform/foundation/Value.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// The rows are checked in both directions, so a new one has to survive the round trip too. They
// pin that / and ~._- stay bare while ?, #, &, %, + and = are escaped. Other text is escaped byte
// by byte from its UTF-8, so the two bytes of é give two escapes, %C3%A9.
TEST(HyperlinkURL, PercentCodingIsPythonsQuoteAndUnquote) {
    struct Case {
        const char* text;
        const char* quoted;
    };
    // python3 -c 'from urllib.parse import quote; print(quote(text))'
    for (const Case& c :
         {Case{"b c", "b%20c"}, Case{"\xc3\xa9", "%C3%A9"}, Case{"a/b", "a/b"}, Case{"a?b#c&", "a%3Fb%23c%26"},
          Case{"~._-", "~._-"}, Case{"100%", "100%25"}, Case{"x+y=z", "x%2By%3Dz"},
          Case{"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "%D7%A9%D7%9C%D7%95%D7%9D"}}) {
        // The plain column holds UTF-8 bytes and needs fromUtf8; the quoted column is pure ASCII,
        // so Latin-1 reads it unchanged.
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TQPercentEncodedURLPart(text), QString::fromLatin1(c.quoted)) << c.text;
        EXPECT_EQ(TQPercentDecodedURLPart(QString::fromLatin1(c.quoted)), text) << c.quoted;
    }
    // Escapes that are no UTF-8 leave the string as it is (unquote would put U+FFFD).
    EXPECT_EQ(TQPercentDecodedURLPart(QStringLiteral("%FF")), QStringLiteral("%FF"));
    // A percent sign with fewer than two hex digits after it is no escape and stays as literal
    // text.
    EXPECT_EQ(TQPercentDecodedURLPart(QStringLiteral("a%2")), QStringLiteral("a%2"));
}

// Splits a URL into its components, then rebuilds it with the function for its scheme. The result
// can be a tidied form of the input, which is why the rows carry a joined column of their own.
TEST(HyperlinkURL, SplitAndJoinGiveTheStringBack) {
    struct Case {
        const char* url;
        const char* scheme;
        // Decoded in the file rows, where a%20b in the URL is expected as "a b" here.
        const char* address;
        const char* extra;  // the anchor or subject, "" for none
        const char* joined;
    };
    for (const Case& c : {
             Case{"https://example.org/a#b%20c", "https", "example.org/a", "b c", "https://example.org/a#b%20c"},
             Case{"example.org", "http", "example.org", "", "http://example.org"},
             Case{"https://example.org/a#", "https", "example.org/a", "", "https://example.org/a"},
             Case{"https:///example.org", "https", "/example.org", "", "https://example.org"},
             Case{"mailto:a@b.org?subject=Hi%20there", "mailto", "a@b.org", "Hi there",
                  "mailto:a@b.org?subject=Hi%20there"},
             Case{"mailto:a@b.org?cc=c@d.org&subject=x", "mailto", "a@b.org", "",
                  "mailto:a@b.org?cc=c@d.org&subject=x"},
             Case{"mailto:a@b.org?subject=x&cc=c@d.org&body=y", "mailto", "a@b.org", "x",
                  "mailto:a@b.org?subject=x&cc=c@d.org&body=y"},
             Case{"file://host/a%20b/c.txt", "file", "/a b/c.txt", "", "file://host/a%20b/c.txt"},
             Case{"file:///tmp/x", "file", "/tmp/x", "", "file:///tmp/x"},
         }) {
        const TQHyperlinkURLComponents parts = TQHyperlinkURLComponents::withURLString(QString::fromUtf8(c.url));
        EXPECT_EQ(parts.scheme, QString::fromLatin1(c.scheme)) << c.url;
        EXPECT_EQ(parts.address, QString::fromLatin1(c.address)) << c.url;
        // An absent part and an empty one both become "" here, so the row ending in a bare # does
        // not say which of the two the split reports.
        const QString extra = parts.scheme == QStringLiteral("mailto") ? parts.subject.value_or(QString())
                                                                       : parts.anchor.value_or(QString());
        EXPECT_EQ(extra, QString::fromLatin1(c.extra)) << c.url;
        QString joined;
        if (parts.scheme == QStringLiteral("mailto"))
            joined = TQMailURLString(parts.address, extra, parts.otherParameters);
        else if (parts.scheme == QStringLiteral("file"))
            joined = TQFileURLString(parts.address, parts.fileHost);
        else
            joined = TQWebURLString(parts.scheme + QStringLiteral("://") + parts.address, extra);
        EXPECT_EQ(joined, QString::fromLatin1(c.joined)) << c.url;
    }
    // With neither a subject nor other parameters no question mark is written.
    EXPECT_EQ(TQMailURLString(QStringLiteral("a@b.org"), QString()), QStringLiteral("mailto:a@b.org"));
}

// Shared helpers for driving a panel that each test builds for itself from a link and context().
// Results are read back as a hyperlink, through readLinkFromUI() or result().
class HyperlinkEditPanel : public ::testing::Test {
protected:
    // The display text gets an empty attribute dictionary, unlike the surrounding attributes
    // below. That difference lets a test tell a display text that was kept from one that was typed
    // anew.
    static Ref<const TQHyperlink> link(const QString& url, const QString& display = {}, std::uint64_t id = 0) {
        const AttributedString text(display, Dictionary::make());
        return makeRef<TQHyperlink>(&text, url, true, id);
    }
    // Finds a widget by its object name, so the names used in the tests have to match those the
    // panel sets. The check is the non-fatal kind because gtest's ASSERT macros need a function
    // returning void.
    template <class W>
    static W* control(QWidget& panel, const char* name) {
        W* w = panel.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sends real key events, as a user's typing would. The text goes in at the cursor and adds to
    // what the field holds; it does not replace it.
    static void typeInto(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // The display text field's text without its end of text.
    static QString displayed(const TQHyperlinkEditPanel& panel) {
        QString text = panel.displayTextField().getText()->string();
        // The mark is dropped only if it is there, so an empty or unterminated text comes back
        // whole.
        if (text.endsWith(QChar(0x0003))) text.chop(1);
        return text;
    }
    // The field's text replaced by typing.
    static void retype(TQHyperlinkEditPanel& panel, const QString& text) {
        // The order matters: a field takes the keyboard focus once its window is active, and the
        // pending focus events are delivered before selectAll() so that they cannot disturb the
        // selection. Typing then replaces all of the old text. The panel has to be shown
        // beforehand.
        QApplication::setActiveWindow(&panel);
        panel.displayTextField().setFocus();
        QCoreApplication::processEvents();
        panel.displayTextField().selectAll();
        QTest::keyClicks(&panel.displayTextField(), text);
    }
    TQPanelTextContext context() const { return {.surroundingAttributes = surrounding}; }
    // One entry is enough to make these attributes unequal to the empty ones link() gives, so the
    // isEqual checks below can fail for the wrong set.
    AttributedString::Attributes surrounding = [] {
        const Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(Number::withInt(12), QStringLiteral("TQFontSize"));
        return AttributedString::Attributes(d);
    }();
};

// Opening a link and reading it back unedited must change nothing. The anchor is decoded to "b c"
// for its field and encoded again to b%20c, and the identification is carried across. The web_url
// field includes the scheme, while the display text standing in for a missing one leaves it out.
TEST_F(HyperlinkEditPanel, AWebLinkShowsItsAddressAndDecodedAnchorAndOKGivesItBack) {
    const Ref<const TQHyperlink> original = link(QStringLiteral("https://example.org/a#b%20c"), {}, 77);
    TQHyperlinkEditPanel panel(*original, context());
    EXPECT_EQ(panel.panelMode(), TQHyperlinkEditPanel::Web);
    EXPECT_EQ(control<QLineEdit>(panel, "web_url")->text(), QStringLiteral("https://example.org/a"));
    EXPECT_EQ(control<QLineEdit>(panel, "web_anchor")->text(), QStringLiteral("b c"));
    // Without a display text the address stands in for it.
    EXPECT_EQ(displayed(panel), QStringLiteral("example.org/a"));
    const Ref<const TQHyperlink> read = panel.readLinkFromUI();
    EXPECT_EQ(read->urlString(), original->urlString());
    EXPECT_EQ(read->identification(), 77u);
}

TEST_F(HyperlinkEditPanel, AMailLinkShowsItsSubjectAndKeepsItsOtherParameters) {
    // The temporary reference to the link ends with this statement, so the panel cannot count on
    // its caller to keep the link alive.
    TQHyperlinkEditPanel panel(
        *link(QStringLiteral("mailto:a@b.org?subject=Hi%20there&cc=c@d.org"), QStringLiteral("me")), context());
    EXPECT_EQ(panel.panelMode(), TQHyperlinkEditPanel::Mail);
    EXPECT_EQ(control<QLineEdit>(panel, "email_address")->text(), QStringLiteral("a@b.org"));
    EXPECT_EQ(control<QLineEdit>(panel, "email_subject")->text(), QStringLiteral("Hi there"));
    // Removing the subject must not take the cc parameter with it: cc moves up to stand directly
    // after the question mark.
    control<QLineEdit>(panel, "email_subject")->clear();
    EXPECT_EQ(panel.readLinkFromUI()->urlString(), QStringLiteral("mailto:a@b.org?cc=c@d.org"));
}

// The steps build on one another: the address is typed first, then the anchor, then a display text
// of the user's own, after which a further change of address must leave that text alone.
TEST_F(HyperlinkEditPanel, TheDisplayTextFollowsTheAddressUntilTheUserTypesOne) {
    TQHyperlinkEditPanel panel(*link(QString()), context());
    panel.show();
    QPushButton* ok = control<QPushButton>(panel, "okButton");
    // A new hyperlink starts without an address; OK waits for one.
    EXPECT_TRUE(control<QLineEdit>(panel, "web_url")->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    typeInto(control<QLineEdit>(panel, "web_url"), QStringLiteral("example.org/a"));
    EXPECT_TRUE(ok->isEnabled());
    // Only the ending is compared, which leaves open whether a scheme is shown before it.
    EXPECT_TRUE(displayed(panel).endsWith(QStringLiteral("example.org/a")));
    typeInto(control<QLineEdit>(panel, "web_anchor"), QStringLiteral("b c"));
    // An address typed without a scheme is read as http, and the anchor is encoded on the way out.
    EXPECT_EQ(panel.readLinkFromUI()->urlString(), QStringLiteral("http://example.org/a#b%20c"));
    retype(panel, QStringLiteral("Here"));
    EXPECT_FALSE(panel.displayTextSynthesized());
    // This extends the address to example.org/a/b. A display text still following it would change
    // as well, so "Here" staying put shows that the link between them is cut.
    typeInto(control<QLineEdit>(panel, "web_url"), QStringLiteral("/b"));
    EXPECT_EQ(displayed(panel), QStringLiteral("Here"));
    // The typed display text takes the surrounding attributes.
    const Ref<const TQHyperlink> read = panel.readLinkFromUI();
    EXPECT_EQ(read->displayText()->string(), QStringLiteral("Here"));
    EXPECT_TRUE(read->displayText()->attributesAtIndex(0)->isEqual(*surrounding));
}

// Composed text reaches the view as an input method event and not as key presses, so it takes a
// different path from retype() and needs its own check that the text and its attributes arrive.
TEST_F(HyperlinkEditPanel, HebrewComposedByTheInputMethodKeepsTheAttributes) {
    TQHyperlinkEditPanel panel(*link(QStringLiteral("https://example.org")), context());
    panel.show();
    TQHooterView& display = panel.displayTextField();
    QApplication::setActiveWindow(&panel);
    display.setFocus();
    QCoreApplication::processEvents();
    display.selectAll();
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("\u05e9\u05dc\u05d5\u05dd"));
    // The event goes straight to the view, so no input method has to be installed. Its commit
    // string replaces the selected address in one step, which is why the whole text is compared
    // below.
    QCoreApplication::sendEvent(&display, &compose);
    const Ref<const TQHyperlink> read = panel.readLinkFromUI();
    EXPECT_EQ(read->displayText()->string(), QStringLiteral("\u05e9\u05dc\u05d5\u05dd"));
    EXPECT_TRUE(read->displayText()->attributesAtIndex(0)->isEqual(*surrounding));
}

// Both panels start from the same link and get the same edit, so the button pressed is what
// separates the two outcomes.
TEST_F(HyperlinkEditPanel, CancelAnswersNoneAndOKTheEditedLink) {
    const Ref<const TQHyperlink> original = link(QStringLiteral("https://example.org"), QStringLiteral("x"), 9);
    {
        TQHyperlinkEditPanel panel(*original, context());
        control<QLineEdit>(panel, "web_anchor")->setText(QStringLiteral("top"));
        // exec() blocks in an event loop of its own, so the click has to be queued beforehand; the
        // timer fires once that loop runs. Without it the test would wait forever.
        QTimer::singleShot(0, [&panel] { control<QPushButton>(panel, "cancelButton")->click(); });
        panel.exec();
        EXPECT_FALSE(panel.result());
    }
    TQHyperlinkEditPanel panel(*original, context());
    control<QLineEdit>(panel, "web_anchor")->setText(QStringLiteral("top"));
    QTimer::singleShot(0, [&panel] { control<QPushButton>(panel, "okButton")->click(); });
    panel.exec();
    // Fatal, because the checks that follow dereference the result.
    ASSERT_TRUE(panel.result());
    EXPECT_EQ(panel.result()->urlString(), QStringLiteral("https://example.org#top"));
    EXPECT_EQ(panel.result()->identification(), 9u);
    // An unchanged display text is the original, attributes and all.
    EXPECT_EQ(panel.result()->displayText()->string(), QStringLiteral("x"));
    EXPECT_TRUE(
        panel.result()->displayText()->attributesAtIndex(0)->isEqual(*original->displayText()->attributesAtIndex(0)));
    // Guards the check above: it would prove little if the link's own attributes happened to equal
    // the surrounding ones.
    EXPECT_FALSE(panel.result()->displayText()->attributesAtIndex(0)->isEqual(*surrounding));
}

}  // namespace
}  // namespace kavrit
