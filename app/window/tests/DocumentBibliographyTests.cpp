// The document as the bibliography palette's client against the test reference manager on a
// private bus: Scan Document resolves its citation; the blocking sheet's Cancel ends the scan, so
// that nothing reaches the document later; the citation panel from a double click and from the
// editor's Edit Citation; the style mapping sheet stored on OK.

#include "DocumentTestSupport.h"
#include "app/controls/TQStylePopups.h"
#include "app/index/IndexHooks.h"
#include "app/index/TQBibliographyPalette.h"
#include "app/index/TQBibliographySetupEditor.h"
#include "app/index/TQCitationEditPanel.h"
#include "app/testing/TestWindows.h"
#include "app/window/TQDocumentBibliographyClient.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentInplaceEditors.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "maps/TQCitationAndStoryPointMaps.h"
#include "model/content/TQBibliographySetup.h"
#include "model/content/TQExternalCitation.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kavrit::documenttest {
namespace {

// The getter in the fixture's hook captures nothing, so it finds the palette through this pointer,
// which SetUp sets and TearDown clears.
TQBibliographyPalette* thePalette = nullptr;

// Swallows the palette's beeps and alerts, as nobody is there to answer them during a test.
struct QuietSignals final : TQBibliographyPaletteSignals {
    void beep() override {}
    void alert(const QString&, const QString&, QWidget*) override {}
};

// Runs the event loop in short turns until the condition holds, so that bus replies and timers get
// through while the test waits. The condition is tested before the deadline, so one that already
// holds returns true at once; otherwise the result is false when the time is up.
template <class Condition>
bool waitFor(Condition condition, int milliseconds = 10000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Builds the hex form of a list of texts, each closed by a zero byte: "APA" becomes 41504100.
QString strings(std::initializer_list<const char*> texts) {
    QByteArray bytes;
    for (const char* text : texts) bytes += QByteArray(text) + QByteArray(1, '\0');
    return QString::fromLatin1(bytes.toHex());
}

// Sets up a bus daemon, a palette connected to it and a window whose document holds one unresolved
// citation, "Smith 2000". The manager is not started here, so a test can also check what works
// without one.
class DocumentBibliography : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Without forking, the daemon stays this process's child, so terminate() reaches it. It
        // prints its address to the standard output, where it is read as the first line.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        ASSERT_TRUE(daemon_.waitForReadyRead(5000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        palette_ =
            std::make_unique<TQBibliographyPalette>(address_, QStringLiteral("BERB"), std::make_unique<QuietSignals>());
        // Set before the window is made, because whoever asks the hook for the palette
        // dereferences this pointer.
        thePalette = palette_.get();
        window = std::make_unique<TQKavritDocumentWindow>(newDocument());
        window->resize(700, 800);
        ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
        type(document(), QStringLiteral("See "));
        // A temporary citation is only the typed reference; its final text comes from the
        // manager's reply.
        const auto citation =
            TQExternalCitation::citationWithTempCitation(AttributedString(QStringLiteral("Smith 2000")));
        document().commands().review().insertExternalCitation(citation.get(), false, QString(), QString());
        model().reflowIfNeeded();
    }
    void TearDown() override {
        // Takes things down in the reverse of their making: the document while its palette is
        // still alive, then the palette, then the manager, and last the bus they were connected
        // to.
        window.reset();
        palette_.reset();
        thePalette = nullptr;
        // Only some tests start the manager.
        if (manager_.state() != QProcess::NotRunning) {
            manager_.terminate();
            manager_.waitForFinished(5000);
        }
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    // The manager, greeting back with the preferences (by default the verification protocol).
    void startManager(const QStringList& script, const QString& preferences = QStringLiteral("00000002"
                                                                                             "00000001")) {
        // The manager finds its bus through this variable, which keeps it on the test's daemon and
        // off the user's session.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        manager_.setProcessEnvironment(environment);
        // Each option pairs a message with the reply to give. The greeting's pair comes first and
        // the test's own script follows it.
        manager_.start(QStringLiteral(KAVRIT_FAKE_REFERENCE_MANAGER),
                       QStringList{QStringLiteral("--on"), QStringLiteral("IMHR=PREF:") + preferences} + script);
        ASSERT_TRUE(manager_.waitForStarted(5000));
        // A running process is not enough: the palette knows what the manager can do only after
        // the greeting, and commands depend on that.
        ASSERT_TRUE(waitFor([&] { return palette_->supportsCitationVerification(); }));
    }
    TQKavritDocument& document() { return window->document(); }
    TQKavritDocumentModel& model() { return document().documentModel(); }
    // The first citation of the main text, found by its placeholder character, or null if there is
    // none. Ask again after each change rather than keeping the pointer, since an edit, an undo or
    // a scan can put another citation in its place.
    const TQExternalCitation* citation() {
        const AttributedString& main = model().textWrapper().attributedString();
        const qsizetype at = main.string().indexOf(QChar(TQCitationCharacter));
        return at < 0 ? nullptr
                      : main.attributesAtIndex(std::uint64_t(at))
                            ->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
    }
    bool enabled(TQCommandId command) { return document().commands().validateCommand(command).enabled; }

    // In place from the fixture's construction, before there is a palette; that works because the
    // getter looks at the pointer only when called.
    const ScopedHook<TQBibliographyPaletteGetter> paletteHook{TQBibliographyPaletteHook(),
                                                              []() -> TQBibliographyPalette& { return *thePalette; }};
    std::unique_ptr<TQKavritDocumentWindow> window;

private:
    QProcess daemon_;
    QProcess manager_;
    QString address_;
    std::unique_ptr<TQBibliographyPalette> palette_;
};

// Once the citation panel runs: types into its temporary field and clicks OK.
void typeIntoThePanelAndAccept(const QString& typed, bool replace = false, bool accept = true) {
    // Must be queued before the command that runs the panel, because that command blocks. It tries
    // again every 50 ms until the panel is the active modal widget, and captures its arguments by
    // value as the function has returned by then.
    QTimer::singleShot(50, [typed, replace, accept] {
        auto* panel = qobject_cast<TQCitationEditPanel*>(QApplication::activeModalWidget());
        if (!panel) return typeIntoThePanelAndAccept(typed, replace, accept);
        // With the old text selected, the typing replaces it instead of adding to it.
        if (replace) panel->tempCitationField().selectAll();
        QTest::keyClicks(&panel->tempCitationField(), typed);
        (accept ? panel->okButton() : panel->cancelButton()).click();
    });
}

}  // namespace

TEST_F(DocumentBibliography, EnterCitationManuallyInsertsThePanelsCitationWithoutAManager) {
    ASSERT_TRUE(enabled(TQCommandId::EnterCitationManually));
    // The leading asterisk is a mark and not part of the citation: the text stored is "Jones
    // 1999", with dontEnclose set.
    typeIntoThePanelAndAccept(QStringLiteral("*Jones 1999"));
    document().commands().performCommand(TQCommandId::EnterCitationManually);
    model().reflowIfNeeded();
    const Ref<TQCitationMap>& map = model().citationMap();
    ASSERT_TRUE(map);
    QStringList temps;
    bool dontEnclose = false;
    for (const Ref<const TQExternalCitation>& c : map->citations()) {
        temps << c->tempCitation()->string();
        if (c->tempCitation()->string() == QStringLiteral("Jones 1999")) dontEnclose = c->dontEnclose();
    }
    // The new citation follows the one from SetUp, as the caret stood behind that one.
    EXPECT_EQ(temps, (QStringList{QStringLiteral("Smith 2000"), QStringLiteral("Jones 1999")}));
    EXPECT_TRUE(dontEnclose) << "the typed mark";
}

TEST_F(DocumentBibliography, ADoubleClickEditsTheCitationAsOneUndoableChange) {
    // A missing citation reads as "(none)", so the comparison fails with a message instead of
    // dereferencing null.
    const auto temp = [&] { return citation() ? citation()->tempCitation()->string() : QStringLiteral("(none)"); };
    const qsizetype at = model().textWrapper().attributedString().string().indexOf(QChar(TQCitationCharacter));
    ASSERT_GE(at, 0);
    // Names the citation itself, as an inline location at its placeholder, rather than a plain
    // place in the text.
    const Ref<const TQDocumentTextRange> location =
        TQDocumentTextRange::plainLocation(std::uint64_t(at))->locationByMakingInline(TQInlineLocationType::Citation);
    struct Case {
        bool accept;
        const char* kept;
    };
    // Both rounds type the same text, so only the button decides what is kept. Cancel goes first,
    // while the citation is still the original.
    for (const Case& c : {Case{false, "Smith 2000"}, Case{true, "Jones 1999"}}) {
        SCOPED_TRACE(c.accept ? "OK" : "Cancel");
        typeIntoThePanelAndAccept(QStringLiteral("Jones 1999"), true, c.accept);
        document().inplaceEditors().handleInlineClick(*location, 2, 0);
        model().reflowIfNeeded();
        EXPECT_EQ(temp(), QString::fromUtf8(c.kept));
    }
    document().commands().performCommand(TQCommandId::Undo);
    model().reflowIfNeeded();
    EXPECT_EQ(temp(), QStringLiteral("Smith 2000")) << "one undo restores the citation";
}

TEST_F(DocumentBibliography, TheEditorsEditCitationTakesTheDoubleClicksPath) {
    const qsizetype at = model().textWrapper().attributedString().string().indexOf(QChar(TQCitationCharacter));
    ASSERT_GE(at, 0);
    TQTextEditor* editor = model().editor().currentEventResponderEditor();
    ASSERT_TRUE(editor);
    // The citation's whole run, as a click selects it.
    const Range run = editor->stringModel()->getQuantizedRangeForOffsetForward(std::uint64_t(at), true);
    ASSERT_TRUE(model().editor().selectDocumentTextRange(TQDocumentTextRange::plainRange(run).get(), 0));
    // Asked for again, since the selection may have changed which editor responds to events.
    editor = model().editor().currentEventResponderEditor();
    ASSERT_TRUE(editor);
    typeIntoThePanelAndAccept(QStringLiteral("Jones 1999"), true);
    editor->editSelectedCitation();
    model().reflowIfNeeded();
    ASSERT_TRUE(citation());
    EXPECT_EQ(citation()->tempCitation()->string(), QStringLiteral("Jones 1999"));
    // The list of used citations must follow the edit as well, with no trace of the old name.
    EXPECT_EQ(document().commands().review().usedCitations(), QStringList{QStringLiteral("Jones 1999")});
    document().commands().performCommand(TQCommandId::Undo);
    model().reflowIfNeeded();
    EXPECT_EQ(citation()->tempCitation()->string(), QStringLiteral("Smith 2000")) << "one undo restores the citation";
}

TEST_F(DocumentBibliography, TheStyleMappingSheetStoresItsSetupOnOkAsOneUndoableChange) {
    // The row of the mapping under test; the same index serves for the stored list and for the
    // sheet's popup.
    constexpr int kItalic = 2;
    // A character style of the document's set to map to.
    const Ref<TQStyle> style = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Cited title"));
    model().textModel().styleSet()->addCharacterStyle(style);
    // Gives the very style object stored for the row, or null when the row has no dictionary, so
    // the checks below compare identity and not names.
    const auto mapped = [&]() -> const Object* {
        const auto* mapping = objectCast<const Dictionary>(
            model().bibliographySetup()->bibliographyCharacterStyleMappings()->objectAtIndex(kItalic).get());
        return mapping ? mapping->rawObjectForKey(kCharacterStyleKey) : nullptr;
    };
    ASSERT_TRUE(enabled(TQCommandId::EditBibliographyStyleMappings)) << "no manager needed";
    ASSERT_EQ(mapped(), nullptr);
    struct Case {
        QDialogButtonBox::StandardButton button;
        bool stored;
    };
    for (const Case& c : {Case{QDialogButtonBox::Cancel, false}, Case{QDialogButtonBox::Ok, true}}) {
        SCOPED_TRACE(c.stored ? "OK" : "Cancel");
        // The sheet is only window modal and the command returns while it is open, so no timer is
        // needed here as it is for the citation panel.
        document().commands().performCommand(TQCommandId::EditBibliographyStyleMappings);
        TQBibliographySetupEditor* sheet = document().bibliographyClient()->bibliographySetupEditor();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        TQCharacterStylePopup* popup = sheet->stylePopup(TQBibliographySetupEditor::Table::Bibliography, kItalic);
        const int item = popup->indexOfItemWithRepresentedObject(ObjectRef(style));
        ASSERT_GT(item, 0);
        popup->setCurrentIndex(item);
        // Setting the index does not emit activated, so the user's choice has to be signalled by
        // hand.
        emit popup->activated(item);
        sheet->findChild<QDialogButtonBox*>()->button(c.button)->click();
        // Either button makes the client let go of the sheet, so the next round opens a new one.
        EXPECT_EQ(document().bibliographyClient()->bibliographySetupEditor(), nullptr);
        EXPECT_EQ(mapped(), c.stored ? style.get() : nullptr);
    }
    // Only the OK round stored anything, and this takes back exactly that.
    document().commands().performCommand(TQCommandId::Undo);
    EXPECT_EQ(mapped(), nullptr) << "one undo takes the mapping back";
}

TEST_F(DocumentBibliography, ScanDocumentResolvesTheCitationsAndAddsTheBibliography) {
    ASSERT_TRUE(citation());
    EXPECT_FALSE(enabled(TQCommandId::ScanDocument)) << "no manager";
    // Scripts two replies. The first pairs the temporary citation with its record. The second
    // holds the format name, the number of final citations (00000001), that one citation, and last
    // the bibliography as RTF in hex, which has no closing zero byte.
    startManager(
        {QStringLiteral("--on"),
         QStringLiteral("PRSQ=PRSR:0000TTTTTTTT00000001") +
             strings({"Smith 2000", "<xml><records><record><rec-number>4</rec-number></record></records></xml>"}),
         QStringLiteral("--on"),
         QStringLiteral("SCNQ=SCNR:0000TTTTTTTT000000000000ff00") + strings({"APA"}) + QStringLiteral("00000001") +
             strings({"(Smith, 2000)"}) + QString::fromLatin1(QByteArray("{\\rtf1 Smith, B. 2000.\\par}").toHex())});
    ASSERT_TRUE(enabled(TQCommandId::ScanDocument));
    document().commands().performCommand(TQCommandId::ScanDocument);
    // The replies arrive through the event loop after the command has returned. The null check
    // covers any moment at which the text has no citation.
    ASSERT_TRUE(waitFor([&] { return citation() && citation()->renderAsFinal(); }));
    EXPECT_EQ(citation()->finalCitation()->string(), QStringLiteral("(Smith, 2000)"));
    EXPECT_TRUE(citation()->isVerified());
    EXPECT_EQ(model().bibFormatName(), QStringLiteral("APA"));
    // The RTF of the reply has become text of the document.
    EXPECT_TRUE(text(document()).contains(QStringLiteral("Smith, B. 2000.")));
    // The scan takes editing away while it runs, so its end has to give it back.
    EXPECT_TRUE(document().editingEnabled());
}

TEST_F(DocumentBibliography, WithTheLiveBibliographyOnANewCitationIsResolvedAtOnce) {
    // The live rescan's reply: SCNR version 0, status 0, no format name, one final citation per
    // citation of the document, and the bibliography.
    startManager(
        {QStringLiteral("--reply"), QStringLiteral("LVBQ=0000000000000000000000000000") + strings({""}) +
                                        QStringLiteral("00000002") + strings({"(Smith, 2000)", "(Jones, 1999)"}) +
                                        QString::fromLatin1(QByteArray("{\\rtf1 Jones. Smith.\\par}").toHex())},
        QStringLiteral("0000000500010001000000000001"));
    // The greeting awaited in startManager proves citation verification only; the live
    // bibliography is a separate ability and is awaited on its own.
    ASSERT_TRUE(waitFor([&] { return document().bibliographyClient()->palette().supportsLiveBibliography(); }));
    // Switched on before the insert, because the insert itself has to set off the rescan; no scan
    // command is given in this test.
    model().setLiveBibliographyOn(true);
    const auto jones = TQExternalCitation::citationWithTempCitation(AttributedString(QStringLiteral("Jones 1999")));
    document().commands().review().insertExternalCitation(jones.get(), false, QString(), QString());
    model().reflowIfNeeded();
    ASSERT_TRUE(waitFor([&] { return text(document()).contains(QStringLiteral("Jones. Smith.")); }))
        << text(document()).toStdString();
    // The first citation is resolved too, though only the second was new: the reply carries a
    // final text for both.
    EXPECT_EQ(citation()->finalCitation()->string(), QStringLiteral("(Smith, 2000)"));
    // Unlike Scan Document, the live rescan leaves the document unblocked and open to editing.
    EXPECT_FALSE(document().bibliographyClient()->isBlocked());
    EXPECT_TRUE(document().editingEnabled());
}

TEST_F(DocumentBibliography, TheBlockingSheetsCancelEndsTheScan) {
    // The manager never answers the verification.
    startManager({});
    TQDocumentBibliographyClient* client = document().bibliographyClient();
    ASSERT_TRUE(client);
    // Comes back with the scan still waiting for its answer, so the blocked state can be checked
    // directly.
    document().commands().performCommand(TQCommandId::ScanDocument);
    ASSERT_TRUE(client->isBlocked());
    EXPECT_FALSE(document().editingEnabled());
    EXPECT_FALSE(enabled(TQCommandId::ScanDocument)) << "one scan at a time";
    // The button is looked up by object name below the window, so the blocking sheet has to be
    // among the window's children.
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancel"));
    ASSERT_TRUE(cancel);
    cancel->click();
    EXPECT_FALSE(client->isBlocked());
    EXPECT_TRUE(document().editingEnabled());
    // The connection must have dropped the job as well; unblocking the document alone would leave
    // the scan waiting for its reply.
    EXPECT_EQ(client->palette().connection().scanJobCount(), 0u);
    EXPECT_FALSE(citation()->renderAsFinal());
}

}  // namespace kavrit::documenttest
