// The document's answers to its model: deferred triggers, the change kinds, used citations, the
// creation date, the editor's warning, the document's spell checker.

#include "DocumentTestSupport.h"

#include "model/content/TQExternalCitation.h"

#include "spelling/TQSpellChecker.h"

#include <QThread>

namespace kavrit::documenttest {
namespace {

// Every method raises calls, so calls == 0 proves that the document asked nothing of its managers,
// while numberingAdjustments and features tell which request came when something is expected.
struct RecordingManagers final : TQKavritDocumentManagers {
    int numberingAdjustments = 0;
    std::vector<std::int32_t> features;
    int calls = 0;
    void adjustNoteManager(TQKavritDocument&) override { ++calls; }
    void adjustNumberingManager(TQKavritDocument&) override { ++numberingAdjustments, ++calls; }
    void adjustZoomManager(TQKavritDocument&) override { ++calls; }
    void logFeature(std::int32_t feature) override { features.push_back(feature), ++calls; }
    void updateMenus() override { ++calls; }
};

// The document takes the panes over through a unique_ptr, so the records live in the fixture and
// are written here through pointers; a test can read them without reaching into the document for
// its panes.
struct RecordingPanes final : TQKavritDocumentPanes {
    int* reloads;
    std::vector<bool>* selections;
    std::vector<bool>* strip;
    RecordingPanes(int* r, std::vector<bool>* s, std::vector<bool>* t) : reloads(r), selections(s), strip(t) {}
    // Fixed at true, so these tests see the document's outline work only with the side pane shown.
    bool sidePaneVisible() override { return true; }
    void reloadOutline() override { ++*reloads; }
    void refreshOutlineSelection(bool scroll) override { selections->push_back(scroll); }
    void setTrackChangesStripVisible(bool visible) override { strip->push_back(visible); }
};

class DocumentCallbacks : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        document = newDocument();
        document->setPanes(std::make_unique<RecordingPanes>(&reloads, &selections, &strip));
        // The lambda is connected without a context object, so the connection lasts as long as the
        // document itself; fits then counts each emission.
        QObject::connect(document.get(), &TQKavritDocument::fitWindowWanted, [this] { ++fits; });
    }
    RecordingManagers managers;
    // Declared after managers, whose address it takes, and before document. Members are destroyed
    // in reverse order, so the document goes first, while the binding and the managers behind it
    // still exist. The binding is also in place before SetUp creates the document.
    const ScopedHook<TQKavritDocumentManagers*> boundManagers{TQKavritDocumentManagers::hook(), &managers};
    std::unique_ptr<TQKavritDocument> document;
    int reloads = 0;
    int fits = 0;
    std::vector<bool> selections;
    std::vector<bool> strip;
};

TEST_F(DocumentCallbacks, NestedTriggersRunOnceWhenTheNestingReturnsToZero) {
    TQKavritDocumentModel& model = document->documentModel();
    // Two disables need two enables. The first enable below brings the depth from 2 to 1 and must
    // run nothing; the second brings it to 0 and runs what was held back.
    model.disableTriggers();
    model.disableTriggers();
    // The two kinds of trigger merge their flags differently. Numbering requests false, true,
    // false add up to one full adjustment, since a single true is enough even when a plain request
    // follows it. The selection requests true, false leave only the last flag, false.
    document->triggerAdjustingNumberingManager(false);
    document->triggerAdjustingNumberingManager(true);
    document->triggerAdjustingNumberingManager(false);
    document->triggerAdjustingOutlineSelection(true);
    document->triggerAdjustingOutlineSelection(false);
    model.enableTriggers();
    EXPECT_EQ(managers.numberingAdjustments, 0);
    EXPECT_TRUE(selections.empty());
    model.enableTriggers();
    EXPECT_EQ(managers.numberingAdjustments, 1);
    EXPECT_EQ(reloads, 1) << "a full adjustment was asked for";
    EXPECT_EQ(selections, std::vector<bool>{false}) << "once, with the latest flag";
    // Not nested: at once, and a plain adjustment reloads nothing.
    document->triggerAdjustingNumberingManager(false);
    // The counters are never reset: 2 is the deferred run plus this immediate one, and reloads
    // staying at 1 shows that the flag false asked for no outline reload.
    EXPECT_EQ(managers.numberingAdjustments, 2);
    EXPECT_EQ(reloads, 1);
}

TEST_F(DocumentCallbacks, EachChangeKindDoesItsOwnWork) {
    TQKavritDocumentModel& model = document->documentModel();
    // Neither value 21 nor a selection change may reach a manager or ask for the window to be
    // fitted. The check has to come first, while calls is still 0.
    document->changeMadeForDocumentModel(TQDocumentModelChange(21), model);
    document->changeMadeForDocumentModel(TQDocumentModelChangeSelection, model);
    EXPECT_EQ(managers.calls, 0);
    EXPECT_EQ(fits, 0);

    document->changeMadeForDocumentModel(TQDocumentModelChangeTrackChangesMode, model);
    EXPECT_EQ(strip, std::vector<bool>{false}) << "the strip follows the mode, off";
    EXPECT_EQ(fits, 1);
    // The whole vector is compared, so a second log entry or a different number would fail as well
    // as a missing one.
    EXPECT_EQ(managers.features, std::vector<std::int32_t>{23});

    // One numbering adjustment together with one outline reload is the pair that a full adjustment
    // gives in the nested-triggers test.
    document->changeMadeForDocumentModel(TQDocumentModelChangeNumberingScheme, model);
    EXPECT_EQ(managers.numberingAdjustments, 1);
    EXPECT_EQ(reloads, 1);
    // A current-editor change in plain text counts no feature.
    document->changeMadeForDocumentModel(TQDocumentModelChangeCurrentEditor, model);
    // The single entry is still the one from the track changes step. The numbering, however, is
    // adjusted again, from 1 to 2.
    EXPECT_EQ(managers.features.size(), 1u);
    EXPECT_EQ(managers.numberingAdjustments, 2);
}

TEST_F(DocumentCallbacks, InsertedCitationsAddTheUnusedOnesSorted) {
    TQKavritDocumentModel& model = document->documentModel();
    // Builds a citation from temporary citation text and reports it to the document as inserted.
    // The text itself is not put into the document, so only the bookkeeping of used citations is
    // exercised.
    const auto insert = [&](const char* temp) {
        const auto citation = TQExternalCitation::citationWithTempCitation(AttributedString(QString::fromUtf8(temp)));
        document->noteInsertedCitationForDocumentModel(*citation, model);
    };
    insert("Smith, 2001");
    EXPECT_TRUE(document->usedCitations().isEmpty()) << "no list kept";

    document->setKeepsUsedCitations(true);
    // The text is split at the semicolon, giving Adams and Smith. In the next insert "@4" is left
    // off, so Adams counts as already listed, and the space before Baker is trimmed; only Baker is
    // new. The third insert adds nothing, which leaves three sorted entries.
    insert("Smith, 2001;Adams, 1999");
    insert("Adams, 1999@4; Baker, 2010");
    insert("Baker, 2010");
    EXPECT_EQ(document->usedCitations(), (QStringList{QStringLiteral("Adams, 1999"), QStringLiteral("Baker, 2010"),
                                                      QStringLiteral("Smith, 2001")}));
}

TEST_F(DocumentCallbacks, AnUntitledDocumentsCreationDateIsItsFirstRequestAndStays) {
    TQKavritDocumentModel& model = document->documentModel();
    const QDateTime opened = document->documentOpeningDateForDocumentModel(model);
    // The pause makes the two dates distinguishable: a creation date copied from the opening date
    // would be equal and fail the strict comparison below.
    QThread::msleep(20);
    const QDateTime created = document->documentCreationDateForDocumentModel(model);
    EXPECT_GT(created, opened);
    ASSERT_TRUE(document->saveToPath(path(QStringLiteral("Dated.kavrit"))));
    // Saving gives the document a file, yet the answer must remain the date fixed by the first
    // request and not become the time of the save.
    EXPECT_EQ(document->documentCreationDateForDocumentModel(model), created);
}

TEST_F(DocumentCallbacks, TheEditorsWarningIsTheHostsAlert) {
    TQKavritDocumentModel& model = document->documentModel();
    model.showWarningAlertForMultipartEditor(QStringLiteral("Target not found"), QStringLiteral("It was deleted."),
                                             QStringLiteral("OK"), model.editor());
    // Asserted rather than expected, because the lines below index the first alert.
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].style, TQAlert::Style::warning);
    EXPECT_EQ(host.alerts[0].message, QStringLiteral("Target not found"));
    EXPECT_EQ(host.alerts[0].buttons, QStringList{QStringLiteral("OK")});
}

// A word the editor ignores (the contextual menu's "Ignore spelling") is ignored under the
// document's own checker, saved with the document and ignored again when it opens; another
// document does not ignore it.
TEST_F(DocumentCallbacks, IgnoredWordsAreTheDocumentsOwnAndAreSavedWithIt) {
    TQKavritDocumentModel& model = document->documentModel();
    const QString word = QStringLiteral("qwzxvk");
    // The word goes in through the checker that the model hands to its editor and is read back
    // through the document's spellChecker(), so the test also shows that the two routes lead to
    // the same list.
    model.spellCheckerForMultipartEditor(model.editor())->ignoreWord(word);
    EXPECT_TRUE(newDocument()->spellChecker().ignoredWordsList().isEmpty());

    const QString saved = path(QStringLiteral("Ignoring.kavrit"));
    ASSERT_TRUE(document->saveToPath(saved));
    // A fresh document starts with an empty ignored list, as checked above, so the word found
    // after reading can only have come from the file.
    const std::unique_ptr<TQKavritDocument> reopened = newDocument();
    Error error;
    ASSERT_TRUE(reopened->readFromPath(saved, QString(), &error)) << error.text().toStdString();
    EXPECT_EQ(reopened->spellChecker().ignoredWordsList(), QStringList{word});
}

}  // namespace
}  // namespace kavrit::documenttest
