/*
 * Checks the support form from the text encoding up to a complete send against a local loopback
 * server. The fixture stores the server's address and a signing key in temporary defaults, and
 * typedDialog fills a dialog by key strokes. A test then sets the server's reply, sends, and runs
 * the event loop until the dialog closes or shows a status. What reached the server is read back
 * from its request list and compared with the typed text.
 */
#include "app/shell/TQHTTPForm.h"
#include "app/shell/TQSupportDialog.h"
#include "app/shell/tests/LoopbackServer.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using nettest::LoopbackReply;
using nettest::LoopbackServer;

// A space becomes a plus sign and reserved characters become percent codes. The accented letter
// gives two codes, C3 and A9, because its UTF-8 bytes are encoded and not its code point. In the
// last line b stays ahead of a: pairs are not sorted.
TEST(HTTPForm, EncodesUTF8BytesAndJoinsThePairsInOrder) {
    EXPECT_EQ(TQApplyHTTPFormEncoding(QStringLiteral("a b&c=d")), u"a+b%26c%3Dd");
    EXPECT_EQ(TQApplyHTTPFormEncoding(QStringLiteral("\u00e9-._~/")), u"%C3%A9-._~%2F");
    EXPECT_EQ(TQHTTPForm::encodeForm({}), u"");
    EXPECT_EQ(TQHTTPForm::encodeForm({{"b", "1 2"}, {"a", "x"}}), u"b=1+2&a=x");
}

// Both scheme and host count. Plain http passes for the loopback address but not for another host,
// and ftp is refused even on loopback. An empty URL is refused too.
TEST(HTTPForm, OnlyHTTPSAndLoopbackHTTPAreAllowed) {
    EXPECT_TRUE(TQIsAllowedServiceURL(QUrl("https://support.example/postmail/")));
    EXPECT_TRUE(TQIsAllowedServiceURL(QUrl("http://127.0.0.1:8/postmail/")));
    EXPECT_FALSE(TQIsAllowedServiceURL(QUrl("http://support.example/postmail/")));
    EXPECT_FALSE(TQIsAllowedServiceURL(QUrl("ftp://127.0.0.1/")));
    EXPECT_FALSE(TQIsAllowedServiceURL(QUrl()));
}

class SupportForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        defaults.setStringForKey(server.address(), kTQSupportServiceAddress);
        defaults.setStringForKey(QStringLiteral("K3yK3yK3y0"), kTQSupportFormKey);
    }
    // The dialog filled by typing, as a user does.
    std::unique_ptr<TQSupportDialog> typedDialog(bool beta, const QString& email = QStringLiteral("user@host")) {
        // Name and email are cleared before typing because the dialog can come up with remembered
        // values, and keyClicks would add to them.
        auto dialog = std::make_unique<TQSupportDialog>(defaults, &network, beta);
        dialog->show();
        dialog->nameField()->clear();
        dialog->emailField()->clear();
        QTest::keyClicks(dialog->nameField(), QStringLiteral("Ann"));
        QTest::keyClicks(dialog->emailField(), email);
        QTest::keyClicks(dialog->subjectField(), QStringLiteral("Crash & burn"));
        QTest::keyClicks(dialog->descriptionField(), QStringLiteral("It fails"));
        return dialog;
    }
    // Needs at least one received request. QUrlQuery does not read a plus sign as a space, so that
    // is done here before parsing. "Crash+%26+burn" becomes "Crash %26 burn", and the escaped
    // ampersand does not split the field; FullyDecoded later turns it into "Crash & burn".
    QUrlQuery lastForm() const {
        return QUrlQuery(QString::fromLatin1(server.requests().last().body).replace(u'+', u' '));
    }

    QTemporaryDir root;
    UserDefaults defaults{root.filePath("defaults.ini")};
    QNetworkAccessManager network;
    LoopbackServer server;
};

TEST_F(SupportForm, SendIsEnabledOnlyForACompleteAddressAndSubject) {
    struct Case {
        const char* email;
        bool valid;
    };
    // The address needs exactly one @ with text on both sides. A host without a dot is accepted.
    for (const Case c : {Case{"user@host", true}, Case{"user@", false}, Case{"@host", false}, Case{"a@b@c", false},
                         Case{"userhost", false}}) {
        auto dialog = typedDialog(false, QString::fromLatin1(c.email));
        EXPECT_EQ(dialog->sendButton()->isEnabled(), c.valid) << c.email;
    }
    auto dialog = typedDialog(false);
    dialog->subjectField()->clear();
    EXPECT_FALSE(dialog->sendButton()->isEnabled()) << "empty subject";
}

TEST_F(SupportForm, TheReplyDecidesBetweenClosingAndAStatus) {
    struct Case {
        LoopbackReply reply;
        const char* status;  // nullptr: the dialog closes
    };
    // A 200 reply is not enough: the number at the start of the body decides. Code 0 closes the
    // dialog, and code 3 shows as 700 + 3 = 703. An empty body shows as 700 and is still a
    // failure, not a code 0. An HTTP error shows its own status, here 500.
    const Case cases[] = {
        {{.status = 200, .body = "0:OK"}, nullptr},
        {{.status = 200, .body = "3:bad signature"}, "Couldn't send data (Failed to connect (703))"},
        {{.status = 200, .body = ""}, "Couldn't send data (Failed to connect (700))"},
        {{.status = 500, .body = "oops"}, "Couldn't send data (Failed to connect (500))"},
    };
    for (const Case& c : cases) {
        server.reply("/postmail/", c.reply);
        auto dialog = typedDialog(false);
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        // The reply can be handled once the event loop runs in the wait below, so the state seen
        // here is still Sending, with the fields locked.
        EXPECT_EQ(dialog->sendingStatus(), TQSupportSendingStatus::Sending);
        EXPECT_FALSE(dialog->descriptionField()->isEnabled());
        // Success may show as a hidden window and failure as a changed status, so the wait ends on
        // either one.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog->sendingStatus() != TQSupportSendingStatus::Sending || !dialog->isVisible(); }));
        if (!c.status) {
            EXPECT_FALSE(dialog->isVisible());
        } else {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->statusText(), QString::fromLatin1(c.status));
            EXPECT_EQ(dialog->descriptionField()->toPlainText(), u"It fails") << "the texts stay";
            EXPECT_TRUE(dialog->descriptionField()->isEnabled());
        }
    }
}

TEST_F(SupportForm, ThePostCarriesTheFieldsSignedWithTheKey) {
    server.reply("/postmail/", {.body = "0:OK"});
    auto dialog = typedDialog(false);
    dialog->send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
    const nettest::LoopbackRequest& request = server.requests().last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(request.headers.contains("application/x-www-form-urlencoded"));
    const QUrlQuery form = lastForm();
    EXPECT_EQ(form.queryItemValue("email", QUrl::FullyDecoded), u"\"Ann\" <user@host>");
    EXPECT_EQ(form.queryItemValue("subject", QUrl::FullyDecoded), u"Crash & burn");
    // The plain form puts no space after "Description:", unlike the beta form. Only the end of the
    // content is compared, so lines before it may vary.
    EXPECT_TRUE(form.queryItemValue("content", QUrl::FullyDecoded).endsWith(u"\nDescription:It fails\n"));
    const QString datetime = form.queryItemValue("datetime", QUrl::FullyDecoded);
    EXPECT_TRUE(QDateTime::fromString(datetime, "yyyy-MM-dd HH:mm:ss").isValid()) << datetime.toStdString();
    // The signature covers the body exactly as it was sent, up to the hmac field, which therefore
    // has to follow the signed fields. Cutting the raw bytes avoids encoding the form again, which
    // could yield different bytes.
    const QByteArray unsignedBody = request.body.left(request.body.indexOf("&hmac="));
    // The signed message is the decoded date, a newline and then the still encoded body. The
    // HMAC-MD5 result travels as 32 upper-case hex digits.
    const QByteArray mac = QMessageAuthenticationCode::hash(datetime.toLatin1() + '\n' + unsignedBody, "K3yK3yK3y0",
                                                            QCryptographicHash::Md5);
    EXPECT_EQ(form.queryItemValue("hmac"), QString::fromLatin1(mac.toHex().toUpper()));
    EXPECT_EQ(defaults.stringForKey(kTQSupportFormEmail), u"user@host") << "remembered for the next dialog";
}

TEST_F(SupportForm, TheBetaFormLabelsItsLinesAndMarksTheSubject) {
    server.reply("/postmail/", {.body = "0:OK"});
    auto dialog = typedDialog(true);
    dialog->activateWindow();
    // QApplication::focusWidget gives null while the application has no focused widget, so the
    // window must be active before the Tab key is tested.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->descriptionField()->setFocus();
    // A plain text editor would by default insert a tab character. The unchanged description below
    // shows that the key moved the focus instead.
    QTest::keyClick(dialog->descriptionField(), Qt::Key_Tab);
    QWidget* steps = QApplication::focusWidget();
    ASSERT_NE(steps, dialog->descriptionField()) << "Tab moves on instead of typing";
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), u"It fails");
    QTest::keyClicks(steps, QStringLiteral("Open"));
    dialog->send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
    const QUrlQuery form = lastForm();
    EXPECT_EQ(form.queryItemValue("subject", QUrl::FullyDecoded), u"[BETA] Crash & burn");
    // Fields left empty still send their label, followed by a space and a newline.
    EXPECT_TRUE(form.queryItemValue("content", QUrl::FullyDecoded)
                    .endsWith(u"Description: It fails\nReproduction Steps: Open\nExpected Result: \n"
                              u"Actual result: \n"))
        << form.queryItemValue("content", QUrl::FullyDecoded).toStdString();
}

TEST_F(SupportForm, CancelWhileSendingKeepsTheDialogAndNoAddressSendsNothing) {
    // The server holds back its answer, so cancel is certain to arrive while the dialog is still
    // sending.
    server.reply("/postmail/", {.hang = true});
    auto dialog = typedDialog(false);
    dialog->send();
    dialog->cancel();
    EXPECT_EQ(dialog->sendingStatus(), TQSupportSendingStatus::Cancelled);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->statusText(), u"");

    // The address goes away while the dialog is open, so send has to look it up again. The missing
    // address gets its own number, 799, and this also shows that a cancelled dialog can send once
    // more.
    defaults.removeObjectForKey(kTQSupportServiceAddress);
    dialog->send();
    EXPECT_EQ(dialog->statusText(), u"Couldn't send data (Failed to connect (799))");
}

}  // namespace
}  // namespace kavrit
