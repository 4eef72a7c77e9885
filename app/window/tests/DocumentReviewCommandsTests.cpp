// The commands of long documents: Go to Page, pausing and visiting changes, the track-changes
// switch and its exit sheet, Find Next of spelling over notes in three languages, marker and
// citation searches, the table of contents, the quick index's answers.

#include "controller/TQDocumentFind.h"
#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQDocumentTrackChanges.h"

#include "DocumentTestSupport.h"

#include "app/story/TQStreamWindow.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQNoteManager.h"

#include "app/testing/TestWindows.h"

#include "find/TQAttributedSearch.h"
#include "find/TQRegex.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQIndex.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQReference.h"
#include "model/content/TQSoup.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/strings/TQAutotitleLevels.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQXRefMap.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "spelling/TQSpellChecker.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kavrit::documenttest {
namespace {

// Answers the dialogs from the test and counts the signals.
class ScriptedPanels final : public TQDocumentReviewPanels {
public:
    // Taken from the front, one for each prompt. When none is left the prompt answers -1, which
    // stands for a cancelled panel.
    std::deque<double> pageAnswers;
    // Holds the number each prompt opened with, cancelled prompts included, so back() is the
    // latest proposal.
    std::vector<double> proposedPages;
    // The default, 1002, is the answer that leaves tracking on; 1001 drops the changes and 1000
    // keeps them, both turning tracking off.
    int exitSheetAnswer = 1002;
    int exitSheets = 0;
    // Gets one entry for each panel update. A scan that finds nothing updates the panel with an
    // empty word, so an empty back() means the search ended.
    QStringList spellingWords;
    // The actions of the latest update. A test calls them in place of clicking the panel's
    // buttons.
    TQSpellingPanelActions actions;
    std::int32_t spellMode = 0;
    QStringList alerts;
    QStringList duplicateQuestions;
    // False answers the question with the existing record, true lets a second one of the same name
    // be made.
    bool createDuplicate = false;
    int beeps = 0;

    double runGotoPagePanel(double initialNumber, QWidget*) override {
        proposedPages.push_back(initialNumber);
        // The front is copied before it is popped, and an empty queue must not be read at all.
        const double answer = pageAnswers.empty() ? -1 : pageAnswers.front();
        if (!pageAnswers.empty()) pageAnswers.pop_front();
        return answer;
    }
    std::optional<TQSortingOptions> runSortDialog(const TQSortingOptions&, bool, QWidget*) override {
        // No options means the dialog was dismissed; the sort test goes through the two quick
        // sorts, which need no dialog.
        return std::nullopt;
    }
    int runTrackChangesExitSheet(QWidget*) override {
        ++exitSheets;
        return exitSheetAnswer;
    }
    void updateSpellingPanel(const QString& word, const QStringList&, const TQSpellingPanelActions& given,
                             QWidget*) override {
        spellingWords << word;
        actions = given;
    }
    std::int32_t spellAsYouTypeMode() override { return spellMode; }
    void setSpellAsYouTypeMode(std::int32_t mode) override { spellMode = mode; }
    void alert(const QString& title, const QString&, QWidget*) override { alerts << title; }
    bool confirmCreateDuplicateRecord(const QString& existingName, QWidget*) override {
        duplicateQuestions << existingName;
        return createDuplicate;
    }
    void beep() override { ++beeps; }
};

// Each test works on a shown window with an empty document. Helpers change or select the main
// text, review() gives the commands under test, and panels records what those commands would have
// shown. The helpers rely on the main text ending in one end-of-text character, which they leave
// in place.
class DocumentReview : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        window = std::make_unique<TQKavritDocumentWindow>(newDocument());
        window->resize(700, 800);
        // The window must be shown and focused before anything is typed, because textEditor()
        // takes the editor that currently responds to events.
        ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
        auto scripted = std::make_unique<ScriptedPanels>();
        // The plain pointer is taken before ownership moves to the review commands. It stays
        // usable as long as they keep these panels, so a test must not install others.
        panels = scripted.get();
        review().setPanels(std::move(scripted));
    }

    TQKavritDocument& document() { return window->document(); }
    TQKavritDocumentModel& model() { return document().documentModel(); }
    TQDocumentReviewCommands& review() { return document().commands().review(); }
    TQTextEditor& textEditor() { return *model().editor().currentEventResponderEditor(); }
    // Carries out postponed work in order: the idle beat, then the layout, then queued events.
    // Call it after a change whose page count, positions or selection are read next.
    void settle() {
        TQIdleBeatManager::sharedManager()->idleBeat();
        model().reflowIfNeeded();
        QCoreApplication::processEvents();
    }
    void selectMain(std::uint64_t offset, std::uint64_t length = 0) {
        // A failed assertion leaves just this helper, so the test itself runs on with the old
        // selection.
        ASSERT_TRUE(
            model().selectDocumentTextRange(TQDocumentTextRange::plainRange(Range{offset, length}).get(), 0, false));
    }
    // The range counts from the start of the part that holds the selection. In a note, offset 0 is
    // the note's first character, so check the part as well when it matters.
    Range selection() { return model().currentDocumentTextRange()->fineRange(); }
    bool enabled(TQCommandId command) { return document().commands().validateCommand(command).enabled; }
    // Text in the attributes of the main text's start, with extra attributes over it.
    Ref<AttributedString> styled(const QString& text, const Dictionary& extra = {}) {
        // Copying the attributes in force at offset 0 gives inserted text a complete set, as typed
        // text would have. The main text is never empty here, since its end-of-text character
        // remains.
        AttributedString::Attributes attributes(model().textWrapper().attributesAtIndex(0));
        auto out = makeRef<AttributedString>(text, attributes);
        for (const auto& [key, value] : extra) out->addAttributeValueRange(key, value, {0, out->length()});
        return out;
    }
    void setMainText(const QString& text) {
        TQString& main = model().textWrapper();
        // The last character is the end of the text and has to stay. With a length of 1 there is
        // nothing else, and the removal is skipped.
        if (main.length() > 1) main.removeCharactersInRange({0, main.length() - 1});
        if (!text.isEmpty()) main.insertCharactersAtOffset(text, 0);
        settle();
    }
    void append(const AttributedString& text) {
        TQString& main = model().textWrapper();
        // Inserts before the end-of-text character, not after it.
        main.insertAttributedCharactersOffset(text, main.length() - 1);
        settle();
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
    ScriptedPanels* panels = nullptr;
};

// ---- Go to Page

TEST_F(DocumentReview, GoToPageClampsTheAnswerAndProposesTheLastPageAfterPagesWereLost) {
    // Four page breaks make five pages. Pages 0 to 3 hold nothing but their break, so the page
    // with index n starts at offset n, which is why the caret is compared with the page index
    // below.
    for (int i = 0; i < 4; ++i) textEditor().insertBreak(QString(QChar(0x000C)));
    settle();
    TQTextDocumentView& view = window->view();
    ASSERT_EQ(view.pageCount(), 5u);

    struct Case {
        double answer;
        std::uint64_t page;
    };
    // Answers count from 1 and pages from 0, so 3 gives page 2. Anything below 1 lands on the
    // first page, and 99 on the last, index 4.
    for (const Case& c : {Case{3, 2}, Case{0, 0}, Case{-7, 0}, Case{99, 4}}) {
        panels->pageAnswers = {c.answer};
        review().gotoPage();
        EXPECT_EQ(review().lastGoToPage(), c.page) << c.answer;
        EXPECT_EQ(selection().location, c.page) << "the caret at the page's top: " << c.answer;
    }
    // The last prompt was the one answered with 99. It opened after -7 had led to page index 0, so
    // it proposed 1.
    EXPECT_EQ(panels->proposedPages.back(), 1) << "the last chosen page is proposed";

    // Back at page 5, then the pages after the second go.
    panels->pageAnswers = {5};
    review().gotoPage();
    // Offsets 1 to 3 are three of the four breaks. Deleting them leaves one break and so two
    // pages, while the remembered page index is still 4.
    selectMain(1, 3);
    textEditor().deleteBackward();
    settle();
    ASSERT_EQ(view.pageCount(), 2u);
    // The queue of answers is empty, so this prompt is cancelled. The remembered page no longer
    // exists and the proposal is cut down to 2, but lastGoToPage() itself stays 4.
    review().gotoPage();
    EXPECT_EQ(panels->proposedPages.back(), 2) << "the new last page";
    EXPECT_EQ(review().lastGoToPage(), 4u) << "a cancelled prompt changes nothing";
}

TEST_F(DocumentReview, QuickSortsSortTheSelectedParagraphsAndNeedASortableSelection) {
    setMainText(QStringLiteral("pear\rapple\rfig"));
    selectMain(2);
    EXPECT_FALSE(enabled(TQCommandId::SortAscending)) << "a caret sorts nothing";
    // Performed although it is disabled: the command has to refuse a caret by itself and not rely
    // on the menu.
    document().commands().performCommand(TQCommandId::SortAscending);
    // chopped(1) takes off the end-of-text character, here and in the later comparisons.
    EXPECT_EQ(text(document()).chopped(1), QStringLiteral("pear\rapple\rfig"));

    // The selection stops before the end-of-text character, which is not part of a paragraph to be
    // moved.
    selectMain(0, model().textWrapper().length() - 1);
    ASSERT_TRUE(enabled(TQCommandId::SortAscending));
    document().commands().performCommand(TQCommandId::SortAscending);
    EXPECT_EQ(text(document()).chopped(1), QStringLiteral("apple\rfig\rpear"));
    // Selected anew, so the second sort does not depend on the selection the first one left
    // behind.
    selectMain(0, model().textWrapper().length() - 1);
    document().commands().performCommand(TQCommandId::SortDescending);
    EXPECT_EQ(text(document()).chopped(1), QStringLiteral("pear\rfig\rapple"));
}

// ---- Track changes

TEST_F(DocumentReview, PausingSwapsOnAndPausedAndLeavesOffAlone) {
    struct Case {
        std::int32_t mode, after;
        bool enabled;
        const char* title;
    };
    // Mode 0 is off, 1 is on and 2 is paused. Pausing swaps 1 and 2; with 0 the command is
    // disabled and calling it changes nothing.
    for (const Case& c : {Case{0, 0, false, "Pause Tracking Changes"}, Case{1, 2, true, "Pause Tracking Changes"},
                          Case{2, 1, true, "Resume Tracking Changes"}}) {
        model().trackChanges().setTrackChangesMode(c.mode);
        const TQCommandValidation look = document().commands().validateCommand(TQCommandId::PauseTrackingChanges);
        EXPECT_EQ(look.enabled, c.enabled) << c.mode;
        // A missing title becomes an empty string, so it shows up as a failed comparison instead
        // of an exception.
        EXPECT_EQ(look.title.value_or(QString()), QString::fromLatin1(c.title)) << c.mode;
        review().pauseTrackingChanges();
        EXPECT_EQ(model().trackChanges().trackChangesMode(), c.after) << c.mode;
    }
    model().trackChanges().setTrackChangesMode(0);
    EXPECT_EQ(document().commands().validateCommand(TQCommandId::ActivateTrackChanges).title,
              QStringLiteral("Activate Track Changes"));
}

TEST_F(DocumentReview, TheSwitchTurnsTrackingOnShowingChangesAndOffOnlyThroughTheSheetWithChanges) {
    document().commands().performCommand(TQCommandId::TrackChangesButton);
    EXPECT_EQ(model().trackChanges().trackChangesMode(), 1);
    EXPECT_EQ(model().trackChanges().displayMode(), TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));

    // Nothing has been typed since tracking went on, so there are no changes to decide about and
    // no sheet is needed.
    review().trackChangesButton();
    EXPECT_EQ(model().trackChanges().trackChangesMode(), 0) << "no changes: off at once";
    EXPECT_EQ(panels->exitSheets, 0);

    struct Case {
        int answer;
        std::int32_t mode;
        const char* text;
    };
    // The three answers of the sheet, over "Kept " with "typed" tracked after it: 1002 goes on
    // tracking, 1001 stops and removes "typed", 1000 stops and keeps it as ordinary text.
    for (const Case& c : {Case{1002, 1, "Kept typed"}, Case{1001, 0, "Kept "}, Case{1000, 0, "Kept typed"}}) {
        // Tracking must be off while the base text is set, or "Kept " would itself become a
        // tracked insertion and answer 1001 would remove it too.
        model().trackChanges().setTrackChangesMode(0);
        setMainText(QStringLiteral("Kept "));
        selectMain(5);
        review().trackChangesButton();
        type(document(), QStringLiteral("typed"));
        // Without a tracked change the switch would turn off at once and the sheet under test
        // would not appear.
        ASSERT_TRUE(model().trackChanges().containsTrackedChanges());
        panels->exitSheetAnswer = c.answer;
        const int sheets = panels->exitSheets;
        review().trackChangesButton();
        EXPECT_EQ(panels->exitSheets, sheets + 1) << c.answer;
        EXPECT_EQ(model().trackChanges().trackChangesMode(), c.mode) << c.answer;
        EXPECT_EQ(text(document()).chopped(1), QString::fromLatin1(c.text)) << c.answer;
        // After 1002 tracking is still on with its change pending. Ending it with 1000 settles
        // that change before the next case replaces the text.
        if (c.mode == 1) review().exitTrackChangesSheetEnded(1000);
    }
}

TEST_F(DocumentReview, NextChangeVisitsTheAuthorsRevisionsAndLeavesTheSelectionWithoutThem) {
    type(document(), QStringLiteral("Plain "));
    EXPECT_FALSE(review().nextChange(true)) << "no revisions";
    // Typing in mode 1 is tracked and in mode 2 it is not. "Plain " fills offsets 0 to 5, "one"
    // starts at 6, the untracked " gap " at 9 and "two" at 14. Without the gap the two revisions
    // would be one run.
    model().trackChanges().setTrackChangesMode(1);
    type(document(), QStringLiteral("one"));
    model().trackChanges().setTrackChangesMode(2);
    type(document(), QStringLiteral(" gap "));
    model().trackChanges().setTrackChangesMode(1);
    type(document(), QStringLiteral("two"));
    selectMain(0);

    // An author who wrote none of the revisions, so the search goes round and finds nothing.
    const auto stranger = makeRef<TQChangeAuthor>(QStringLiteral("Stranger"), nullptr, 999, true);
    EXPECT_FALSE(review().jumpToNextRevisionOfAuthor(stranger.get(), true));
    EXPECT_EQ(selection(), (Range{0, 0})) << "the selection stays";

    ASSERT_TRUE(review().nextChange(true));
    EXPECT_EQ(selection(), (Range{6, 3}));
    ASSERT_TRUE(review().nextChange(true));
    EXPECT_EQ(selection(), (Range{14, 3}));
    ASSERT_TRUE(review().nextChange(true)) << "wraps";
    EXPECT_EQ(selection(), (Range{6, 3}));
    // The selection is on the first revision, so going backward has to pass the start of the text
    // and come in again from the end.
    ASSERT_TRUE(review().nextChange(false)) << "backward wraps to the last";
    EXPECT_EQ(selection(), (Range{14, 3}));
}

TEST_F(DocumentReview, NextChangeReachesTheRevisionsOfNotesAndGoesBackFromThem) {
    // "one REF" with "one" tracked, the note's own words tracked.
    setMainText(QString());
    const Ref<TQNoteStream> stream = model().textModel().noteStreamContainer()->streams().front();
    // The note starts with its end-of-text character alone, so that all of its words are typed
    // later, with tracking on.
    const Ref<TQNote> note = TQNote::noteWithTextStream(*styled(QString(QChar(TQEndOfTextCharacter))), stream);
    Ref<AttributedString> reference = styled(QString(QChar(TQNoteCharacter)));
    // A note hangs on a single placeholder character in the main text, with the note itself as the
    // value of an attribute.
    reference->addAttributeValueRange(kInlineNoteKey, note, {0, 1});
    append(*reference);
    selectMain(0);
    // Switched on after the reference is in place, so the reference is not a change. The space
    // after "one" is tracked with it, which makes the revision 4 characters long.
    model().trackChanges().setTrackChangesMode(1);
    type(document(), QStringLiteral("one "));
    // Puts the caret into the note, so "noted" becomes a revision in another part of the document
    // than "one ".
    ASSERT_TRUE(model().selectTextLocationRange(TQTextLocationRange{TQTextLocationMakePlain(0), 0},
                                                TQDocumentPart::documentPartWithNote(note), 0, false));
    type(document(), QStringLiteral("noted"));
    settle();
    selectMain(0);

    ASSERT_TRUE(review().nextChange(true));
    EXPECT_EQ(model().currentDocumentTextRange()->documentPart()->type(), kDP_MainColumn);
    EXPECT_EQ(selection(), (Range{0, 4}));
    ASSERT_TRUE(review().nextChange(true));
    ASSERT_EQ(model().currentDocumentTextRange()->documentPart()->type(), kDP_Note) << "the note's revision next";
    EXPECT_EQ(selection(), (Range{0, 5}));
    ASSERT_TRUE(review().nextChange(false));
    EXPECT_EQ(model().currentDocumentTextRange()->documentPart()->type(), kDP_MainColumn) << "back from the note";
    EXPECT_EQ(selection(), (Range{0, 4}));
    // A caret before every revision: backward the last of them.
    selectMain(0);
    // Revisions are ordered with the main text before the notes, so going backward from the very
    // start wraps to the one in the note.
    ASSERT_TRUE(review().nextChange(false));
    EXPECT_EQ(model().currentDocumentTextRange()->documentPart()->type(), kDP_Note);
}

// ---- Spelling

struct SpellingCase {
    const char* dictionary;
    QString good, inNote, inMain;
};

TEST_F(DocumentReview, FindNextVisitsANoteBeforeTheMainTextAfterItsReferenceAndStartsOverAfterAFailure) {
    const std::vector<SpellingCase> cases = {
        {"en_US", QStringLiteral("house"), QStringLiteral("hoouse"), QStringLiteral("mistke")},
        {"ar", QStringLiteral("كتاب"), QStringLiteral("ككتتااب"), QStringLiteral("ببيبيتت")},
        {"he_IL", QStringLiteral("בית"), QStringLiteral("בביתתת"), QStringLiteral("ססספררר")},
    };
    const Ref<TQNoteStream> stream = model().textModel().noteStreamContainer()->streams().front();
    for (const SpellingCase& c : cases) {
        SCOPED_TRACE(c.dictionary);
        // The skip ends the whole test, not just this language: languages earlier in the list have
        // been checked by then, later ones are not.
        if (!QFile::exists(QStringLiteral("/usr/share/hunspell/%1.dic").arg(QString::fromLatin1(c.dictionary))))
            GTEST_SKIP() << "no Hunspell dictionary " << c.dictionary;
        // The checker is built on the same folder in which the dictionary was just looked up.
        review().setSpellChecker(std::make_unique<TQSpellChecker>(QStringList{QStringLiteral("/usr/share/hunspell")}));
        const auto language =
            makeRef<TQTextLanguage>(QString::fromLatin1(c.dictionary), QStringLiteral("spell-%1").arg(c.dictionary), 0,
                                    QString::fromLatin1(c.dictionary), std::nullopt);
        // The words carry their language as an attribute, and every run is given it. A run without
        // it could be judged by another dictionary and add misspellings the test does not count
        // on.
        const Dictionary inLanguage{{kTextLanguageKey, ObjectRef(language)}};

        // "good REF good BAD": the note holds "good NOTE-BAD".
        setMainText(QString());
        const Ref<AttributedString> noteText =
            styled(c.good + QLatin1Char(' ') + c.inNote + QChar(TQEndOfTextCharacter), inLanguage);
        Ref<AttributedString> text = styled(c.good + QLatin1Char(' '), inLanguage);
        Ref<AttributedString> reference = styled(QString(QChar(TQNoteCharacter)), inLanguage);
        // The note is tied to its reference before the whole text is inserted in one go, so the
        // scan meets a finished document.
        reference->addAttributeValueRange(kInlineNoteKey, TQNote::noteWithTextStream(*noteText, stream), {0, 1});
        text->appendAttributedString(*reference);
        text->appendAttributedString(*styled(QLatin1Char(' ') + c.good + QLatin1Char(' ') + c.inMain, inLanguage));
        append(*text);
        selectMain(0);

        // The offset of the note's reference: "house" and a space put it at 6. "mistke" then
        // starts at 14, after the reference, a space, "house" and another space.
        const std::uint64_t referenceAt = std::uint64_t(c.good.size()) + 1;
        // The scan enters the note at its reference, before it reads the main text that follows,
        // so the note's word comes first.
        review().checkSpelling();
        ASSERT_TRUE(review().lastMisspelledWordPart());
        EXPECT_EQ(review().lastMisspelledWordPart()->type(), kDP_Note);
        EXPECT_EQ(panels->spellingWords.back(), c.inNote);
        // Goes on from the note to the main text behind the reference. Starting over at the top
        // would find the note's word again.
        review().checkSpelling();
        ASSERT_TRUE(review().lastMisspelledWordPart());
        EXPECT_EQ(review().lastMisspelledWordPart()->type(), kDP_MainColumn);
        EXPECT_EQ(panels->spellingWords.back(), c.inMain);
        EXPECT_GT(review().lastMisspelledWordRange().location.rootOffset, referenceAt);

        const int beeps = panels->beeps;
        // No misspelling is left. The scan beeps, records its failure and gives the panel an empty
        // word.
        review().checkSpelling();
        EXPECT_EQ(panels->beeps, beeps + 1) << "the end beeps";
        EXPECT_TRUE(review().lastSpellingScanFailed());
        EXPECT_TRUE(panels->spellingWords.back().isEmpty());
        // The recorded failure is what makes this scan start at the top; otherwise it would go on
        // from the end and beep again.
        review().checkSpelling();
        EXPECT_EQ(panels->beeps, beeps + 1);
        EXPECT_EQ(panels->spellingWords.back(), c.inNote) << "the second starts again at the top";

        // From a header the check starts at the top of the main text.
        ASSERT_TRUE(model().selectTextLocationRange(TQTextLocationRange{TQTextLocationMakePlain(0), 0},
                                                    TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 0, 0), 0,
                                                    false));
        // Makes sure the caret really left the main text, since the next check would find the same
        // word from the main text's start as well.
        ASSERT_TRUE(model().currentDocumentTextRange()->documentPart()->isHooterType());
        review().checkSpelling();
        EXPECT_EQ(panels->spellingWords.back(), c.inNote);

        // Change replaces the word only while it is still selected.
        panels->actions.change(c.good);
        // The note's word has been corrected, so this scan selects the one in the main text.
        // Moving the caret away then leaves correctSpelling() without its word, and it must beep
        // and not write at the caret.
        review().checkSpelling();
        selectMain(0);
        review().correctSpelling(c.good);
        EXPECT_EQ(panels->beeps, beeps + 2) << "moved away: nothing replaced";

        // With the note's word changed and the main text's ignored nothing is left.
        panels->actions.ignore(c.inMain);
        // Back to the top, so that the scan covers the corrected note as well as the ignored word.
        selectMain(0);
        review().checkSpelling();
        EXPECT_TRUE(review().lastSpellingScanFailed());
        EXPECT_EQ(panels->beeps, beeps + 3);
    }
}

TEST_F(DocumentReview, TheSpellingPanelOffersTheGuessesAndItsButtonsAct) {
    QStringList changed, ignored;
    int found = 0;
    const TQSpellingPanelActions actions{.findNext = [&] { ++found; },
                                         .change = [&](const QString& w) { changed << w; },
                                         .ignore = [&](const QString& w) { ignored << w; }};
    // Here the real panels are used, not the scripted ones, so an actual dialog is built. The
    // actions refer to local variables and are called just within this test.
    TQDocumentReviewPanels stand;
    stand.updateSpellingPanel(QStringLiteral("wrod"), {QStringLiteral("word"), QStringLiteral("wood")}, actions,
                              nullptr);
    QDialog* panel = nullptr;
    // The dialog is not returned, so it is looked up among the top-level windows by the name of
    // its list of guesses.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->findChild<QListWidget*>(QStringLiteral("guesses"))) panel = qobject_cast<QDialog*>(top);
    ASSERT_TRUE(panel);
    const auto click = [panel](const QString& title) {
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->text() == title) return QTest::mouseClick(button, Qt::LeftButton);
        // Reached when no button has that title. FAIL leaves just this function, and the test
        // continues.
        FAIL() << title.toStdString();
    };
    // Nothing has been picked yet, so this shows that the first guess, "word", is selected from
    // the start. Row 1 then gives "wood".
    click(QStringLiteral("Change"));
    panel->findChild<QListWidget*>(QStringLiteral("guesses"))->setCurrentRow(1);
    click(QStringLiteral("Change"));
    click(QStringLiteral("Ignore"));
    click(QStringLiteral("Find Next"));
    EXPECT_EQ(changed, (QStringList{QStringLiteral("word"), QStringLiteral("wood")}));
    // Ignore passes on the misspelled word, not the guess that is selected.
    EXPECT_EQ(ignored, QStringList{QStringLiteral("wrod")});
    EXPECT_EQ(found, 1);
    panel->close();
}

TEST_F(DocumentReview, CheckingTheDocumentTurnsSpellAsYouTypeOnAtWordEnds) {
    review().checkSpellingInDocument();
    EXPECT_EQ(panels->spellMode, 1);
    // 2 is another mode that is already on. The command may raise 0 to 1 but must not replace the
    // user's choice.
    panels->spellMode = 2;
    review().checkSpellingInSelection();
    EXPECT_EQ(panels->spellMode, 2) << "a mode already on stays";
}

// ---- Markers and citations

TEST_F(DocumentReview, MarkerSearchesWrapOnceAndSkipOtherTypes) {
    const TQMarkerType* red = TQMarkerType::markerTypeWithValue(1);
    const TQMarkerType* blue = TQMarkerType::markerTypeWithValue(2);
    // The finished text is "aa red bb blue cc": the red run covers 3 to 5, the blue one 10 to 13,
    // and offset 17 is the end of the text.
    append(*styled(QStringLiteral("aa ")));
    append(*styled(QStringLiteral("red"), {{kMarkerKey, ObjectRef(red)}}));
    append(*styled(QStringLiteral(" bb ")));
    append(*styled(QStringLiteral("blue"), {{kMarkerKey, ObjectRef(blue)}}));
    append(*styled(QStringLiteral(" cc")));

    struct Case {
        const TQMarkerType* type;
        bool backward;
        Range from, found;
    };
    for (const Case& c : {
             Case{nullptr, false, {12, 2}, {3, 3}},  // from inside the last run: the first
             Case{nullptr, false, {0, 0}, {3, 3}},
             Case{blue, false, {0, 0}, {10, 4}},    // the red run skipped
             Case{red, false, {10, 2}, {3, 3}},     // wraps past the blue run
             Case{nullptr, true, {0, 0}, {10, 4}},  // backward wraps to the end
             Case{red, true, {17, 0}, {3, 3}},
         }) {
        selectMain(c.from.location, c.from.length);
        const int beeps = panels->beeps;
        review().findMarkedTextOfType(c.type, c.backward);
        EXPECT_EQ(selection(), c.found) << c.from.location << (c.backward ? " backward" : "");
        // Wrapping to find a run is a success and stays silent; the beep is kept for a search that
        // finds nothing.
        EXPECT_EQ(panels->beeps, beeps);
    }

    selectMain(0);
    // Nothing has type 3. The search has to stop after one round and leave the caret where it was.
    review().findMarkedTextOfType(TQMarkerType::markerTypeWithValue(3), false);
    EXPECT_EQ(panels->beeps, 1) << "no run of that type";
    EXPECT_EQ(selection(), (Range{0, 0}));
}

TEST_F(DocumentReview, CitationSearchMatchesTemporaryTextsAndUsedCitationsAreListedOnce) {
    const auto citation = [this](const QString& temp) {
        // Like a note, a citation is a single placeholder character that carries its content in an
        // attribute.
        auto mark = styled(QString(QChar(TQCitationCharacter)));
        mark->addAttributeValueRange(
            kInlineExternalCitationKey,
            ObjectRef(TQExternalCitation::citationWithTempCitation(*AttributedString::make(temp), nullptr)), {0, 1});
        return mark;
    };
    append(*styled(QStringLiteral("a ")));
    // A group's citations stand between ";", each with its extras after "@".
    append(*citation(QStringLiteral("Smith, 2001; Jones, 2003@12")));
    append(*styled(QStringLiteral(" b ")));
    // The three citations stand at offsets 2, 6 and 10. This middle one does not mention Jones and
    // has to be passed over.
    append(*citation(QStringLiteral("Adams, 1999")));
    append(*styled(QStringLiteral(" c ")));
    append(*citation(QStringLiteral("Jones, 2003")));

    selectMain(0);
    review().findNextCitation(QStringLiteral("Jones"));
    EXPECT_EQ(selection(), (Range{2, 1}));
    // The search goes on behind the selected citation; otherwise it would find the one at 2 again.
    review().findNextCitation(QStringLiteral("Jones"));
    EXPECT_EQ(selection(), (Range{10, 1}));
    review().findNextCitation(QStringLiteral("Jones"));
    EXPECT_EQ(selection(), (Range{2, 1})) << "wraps to the main column's start";
    review().findNextCitation(QStringLiteral("jones"));
    EXPECT_EQ(panels->beeps, 1) << "case-sensitive; nothing after one round";
    EXPECT_EQ(selection(), (Range{2, 1}));

    // The group is split at ";" and the extras from "@" on are dropped, so "Jones, 2003@12" and
    // "Jones, 2003" count as one. The list comes out sorted, not in the order of the text.
    EXPECT_EQ(review().usedCitations(), (QStringList{QStringLiteral("Adams, 1999"), QStringLiteral("Jones, 2003"),
                                                     QStringLiteral("Smith, 2001")}));
}

TEST_F(DocumentReview, ACitationGoesInBetweenItsPrefixAndSuffixAndNoneInsertsNothing) {
    type(document(), QStringLiteral("See "));
    ASSERT_TRUE(review().canInsertCitations());
    const Ref<const TQExternalCitation> citation =
        TQExternalCitation::citationWithTempCitation(*AttributedString::make(QStringLiteral("{Lee, 2010}")));
    // Without a citation the prefix and suffix must be left out too, or an empty pair of
    // parentheses would stay in the text.
    review().insertExternalCitation(nullptr, false, QStringLiteral("("), QStringLiteral(")"));
    EXPECT_EQ(text(document()).chopped(1), QStringLiteral("See "));
    review().insertExternalCitation(citation.get(), false, QStringLiteral("("), QStringLiteral(")"));
    const QString after = text(document()).chopped(1);
    EXPECT_TRUE(after.startsWith(QStringLiteral("See (") + QChar(TQCitationCharacter))) << after.toStdString();
    EXPECT_TRUE(after.endsWith(QChar(TQCitationCharacter) + QStringLiteral(")"))) << after.toStdString();
}

TEST_F(DocumentReview, UnscanningRemovesTheLastBibliographySectionButKeepsTheEndOfText) {
    // "Body" takes offsets 0 to 3 and the section break 4, so the section to be tagged starts at
    // 5.
    setMainText(QStringLiteral("Body") + QChar(TQSectionBreakCharacter) + QStringLiteral("Refs"));
    TQString& main = model().textWrapper();
    // The tagged range runs to the very end and so includes the end-of-text character, which
    // unscanning must nevertheless keep.
    main.applySectionAttribute(kSectionTagKey, makeRef<String>(QStringLiteral("bibliography")), {5, main.length() - 5},
                               nullptr);
    ASSERT_EQ(rangeOfSectionWithTag(main.attributedString(), QStringLiteral("bibliography")).location, 5u);
    struct Case {
        bool blocked;
        const char* textAfter;
        int beeps;
    };
    // While blocked, unscanning beeps and leaves everything. The next case removes the section
    // together with the break before it. The last one finds no section and does so quietly, so the
    // count of beeps stays at 1.
    for (const Case& c : {Case{true, "Body\uF502Refs", 1}, Case{false, "Body", 1}, Case{false, "Body", 1}}) {
        // Set again for each case, because an unblocked unscan clears it.
        model().setBibFormatName(QStringLiteral("APA"));
        if (c.blocked) review().startBlockForBibliographyScan();
        review().unscanDocument();
        if (c.blocked) review().stopBlockingForBibliographyScan();
        // fromUtf8() is needed because the expected text contains the section break, a character
        // outside Latin-1.
        EXPECT_EQ(text(document()), QString::fromUtf8(c.textAfter) + QChar(TQEndOfTextCharacter));
        EXPECT_EQ(model().bibFormatName().isEmpty(), !c.blocked) << "cleared unless blocked";
        EXPECT_EQ(panels->beeps, c.beeps);
    }
}

TEST_F(DocumentReview, UnscanningShowsResolvedCitationsByTheirTemporaryTextInOneUndoStep) {
    append(*styled(QStringLiteral("See ")));
    const Ref<const TQExternalCitation> resolved =
        TQExternalCitation::citationWithTempCitation(*AttributedString::make(QStringLiteral("Smith 2000")))
            ->citationBySettingNewFinalCitationRenderAsFinal(*AttributedString::make(QStringLiteral("(Smith, 2000)")),
                                                             true);
    // The citation is inserted in its final form, the state a scan leaves behind: the temporary
    // text is kept inside it but not shown.
    append(*resolved->modelString(*model().textWrapper().attributedString().attributesAtIndex(0)));
    // Looks the citation up anew on each call, since unscanning and undo exchange the attribute.
    // The pointer belongs to the text and should not be held across a change.
    const auto shownCitation = [this]() -> const TQExternalCitation* {
        const AttributedString& main = model().textWrapper().attributedString();
        const qsizetype at = main.string().indexOf(QChar(TQCitationCharacter));
        return at < 0 ? nullptr
                      : main.attributesAtIndex(std::uint64_t(at))
                            ->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
    };
    // The starting state has to be the final form, or the check after unscanning would pass
    // without anything having happened.
    ASSERT_TRUE(shownCitation() && shownCitation()->renderAsFinal());
    review().unscanDocument();
    ASSERT_TRUE(shownCitation());
    EXPECT_FALSE(shownCitation()->renderAsFinal());
    EXPECT_EQ(shownCitation()->tempCitation()->string(), QStringLiteral("Smith 2000"));
    document().undo();
    settle();
    ASSERT_TRUE(shownCitation());
    EXPECT_TRUE(shownCitation()->renderAsFinal()) << "one step of undo brings the final text back";
}

// ---- Notes

TEST_F(DocumentReview, ANoteCommandInsertsANoteOfTheStreamNamedByTheSender) {
    const TQNoteStreamList& streams = model().textModel().noteStreamContainer()->streams();
    ASSERT_FALSE(streams.empty());
    type(document(), QStringLiteral("Text"));
    ASSERT_TRUE(enabled(TQCommandId::InsertNoteForStream));
    // The command itself names no stream. It takes it from the sender's represented object, as a
    // menu item would supply it.
    document().commands().performCommandWithSender(TQCommandId::InsertNoteForStream, {.representedObject = streams[0]});
    settle();
    const qsizetype at = text(document()).indexOf(QChar(TQNoteCharacter));
    ASSERT_GE(at, 0);
    const auto* note = model()
                           .textWrapper()
                           .attributedString()
                           .attributesAtIndex(std::uint64_t(at))
                           ->valueForKey<TQNote>(kInlineNoteKey);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->noteStream(), streams[0].get());
    EXPECT_EQ(model().currentDocumentTextRange()->documentPart()->type(), kDP_Note) << "the caret in the new note";
    // The caret is in a note now, where the command stays enabled but has another meaning.
    EXPECT_TRUE(enabled(TQCommandId::InsertNoteForStream)) << "in a note the command moves the note";

    // Calls the method directly while editing is blocked, so the refusal has to come from the
    // method and not from a disabled item.
    document().blockEditing();
    review().insertNoteForStream(streams[0]);
    EXPECT_EQ(panels->beeps, 1) << "read-only";
    document().unblockEditing();
}

TEST_F(DocumentReview, TheNotesMenuListsTheFrontDocumentsStreamsAndItsItemPutsTheCaretInTheNewNote) {
    const Ref<TQNoteStreamContainer> container = model().textModel().noteStreamContainer();
    auto endnotes = makeRef<TQNoteStream>(QStringLiteral("End & notes"), TQNoteStream::uniqueIdentification(), nullptr,
                                          QStringLiteral("E"), 1);
    // The list is copied, extended and set as a whole.
    TQNoteStreamList streams = container->streams();
    streams.push_back(endnotes);
    container->setStreamsWithUndo(streams);
    type(document(), QStringLiteral("Text"));

    QMenu insert;
    TQNoteManager notes;
    notes.setNoteMenu(&insert);
    EXPECT_TRUE(notes.noteItems().isEmpty()) << "no front client";
    ASSERT_EQ(insert.actions().size(), 1);
    EXPECT_EQ(insert.actions()[0]->text(), u"Edit note attributes...");
    EXPECT_FALSE(insert.actions()[0]->isEnabled()) << "without a document";
    notes.registerFrontClient(&document());
    // The count is taken after the first registration, so it shows whether registering the same
    // client again builds the menu a second time.
    const int rebuilt = notes.rebuildCount();
    notes.registerFrontClient(&document());
    EXPECT_EQ(notes.rebuildCount(), rebuilt) << "the same client again rebuilds nothing";
    const QList<QAction*> items = notes.noteItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), u"Footnote");
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    // Qt reads a single "&" in an action's text as the mark of a shortcut letter, so the one in
    // the name has to be doubled to be shown.
    EXPECT_EQ(items[1]->text(), u"End && notes");
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    // Two streams, the separator and the editing item make 4. Without streams the separator goes
    // as well, which leaves 1.
    ASSERT_EQ(insert.actions().size(), 4) << "the streams, a separator, Edit note attributes...";
    EXPECT_TRUE(insert.actions()[2]->isSeparator());
    EXPECT_EQ(TQCommandRegistry::commandOfAction(insert.actions()[3]), TQCommandId::EditNoteStreams);
    EXPECT_EQ(TQCommandRegistry::commandOfAction(items[0]), TQCommandId::InsertNoteForStream);

    // The endnote at the caret after "Text", the caret in the note's text.
    selectMain(4);
    // Triggered like a click: the item sends the command with its stream to the front client, not
    // to a document the menu was built with.
    items[1]->trigger();
    settle();
    ASSERT_EQ(text(document()).indexOf(QChar(TQNoteCharacter)), 4);
    const auto* note =
        model().textWrapper().attributedString().attributesAtIndex(4)->valueForKey<TQNote>(kInlineNoteKey);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->noteStream(), endnotes.get());
    ASSERT_EQ(model().currentDocumentTextRange()->documentPart()->type(), kDP_Note);
    // The note found through the main text and the one being typed into are the same object, so
    // the words can be read from it directly.
    type(document(), QStringLiteral("noted"));
    EXPECT_TRUE(note->text()->string().startsWith(QStringLiteral("noted")));

    // Blocked editing disables the items while the menu shows.
    document().blockEditing();
    // Emitted by hand, since the test does not open the menu. This signal is what brings the state
    // of the items up to date.
    emit insert.aboutToShow();
    EXPECT_FALSE(notes.noteItems()[0]->isEnabled());
    EXPECT_TRUE(insert.actions()[3]->isEnabled()) << "Edit note attributes... stays enabled";
    emit insert.aboutToHide();
    // Qt ignores the shortcut of a disabled action. If the items stayed disabled after the menu
    // closed, their keys would be dead even once editing was possible again.
    EXPECT_TRUE(notes.noteItems()[0]->isEnabled()) << "a key is judged when pressed";
    document().unblockEditing();

    // Another front client's streams; the one resigned leaves the menu as it is.
    const auto other = newDocument();
    notes.registerFrontClient(other.get());
    ASSERT_EQ(notes.noteItems().size(), 1);
    // This document is no longer the front client. Its late resignation must not clear the menu of
    // the one that took its place.
    notes.resignFrontClient(&document());
    EXPECT_EQ(notes.noteItems().size(), 1);
    notes.resignFrontClient(other.get());
    EXPECT_TRUE(notes.noteItems().isEmpty());
    EXPECT_EQ(insert.actions().size(), 1) << "the disabled Edit note attributes... alone";
}

TEST_F(DocumentReview, EachOfThreeStreamsHasItsItemAndCtrlAltShortcutInTheNotesMenu) {
    struct Case {
        const char* name;
        const char* shortcut;
        const char* key;  // empty: no key
    };
    // The third stream has no key, so its item must get an empty shortcut and not a bare Ctrl+Alt.
    const std::vector<Case> cases{
        {"Footnotes", "X", "Ctrl+Alt+X"}, {"Endnotes", "Z", "Ctrl+Alt+Z"}, {"Sources", "", ""}};
    TQNoteStreamList streams;
    for (const Case& c : cases)
        streams.push_back(makeRef<TQNoteStream>(QString::fromLatin1(c.name), TQNoteStream::uniqueIdentification(),
                                                nullptr, QString::fromLatin1(c.shortcut), 1));
    model().textModel().noteStreamContainer()->setStreamsWithUndo(streams);
    type(document(), QStringLiteral("Text"));

    QMenu insert;
    TQNoteManager notes;
    notes.setNoteMenu(&insert);
    notes.registerFrontClient(&document());
    const QList<QAction*> items = notes.noteItems();
    // Fatal, because the loop below uses the index of a case for the items as well.
    ASSERT_EQ(items.size(), qsizetype(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(items[qsizetype(i)]->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(items[qsizetype(i)]->shortcut(), QKeySequence(QString::fromLatin1(c.key)));

        // The item inserts a note of its own stream at the caret, before the notes of the rows above.
        selectMain(0);
        // Each round inserts at offset 0 and pushes the earlier references to the right, so the
        // reference at 0 is the one from this round.
        items[qsizetype(i)]->trigger();
        settle();
        ASSERT_EQ(text(document()).indexOf(QChar(TQNoteCharacter)), 0);
        const auto* note =
            model().textWrapper().attributedString().attributesAtIndex(0)->valueForKey<TQNote>(kInlineNoteKey);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->noteStream(), streams[i].get());
    }
}

TEST_F(DocumentReview, OkOfTheNoteStreamsSheetChangesTheStreamsInOneUndoStep) {
    const Ref<TQNoteStreamContainer> container = model().textModel().noteStreamContainer();
    // Reads the names from the container on every call, so it can be used before the change, after
    // it and after the undo.
    const auto names = [&] {
        QStringList out;
        for (const Ref<TQNoteStream>& stream : container->streams()) out << stream->name();
        return out;
    };
    const QStringList before = names();
    // The sheet runs over the window: a stream added, named and OK.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sheet = qobject_cast<TQStreamWindow*>(w); sheet && sheet->isVisible()) {
                sheet->addStream();
                // addStream() makes the new row the current one, so currentRow() names the stream
                // just added.
                sheet->setNameAtRow(sheet->currentRow(), QStringLiteral("Sources"));
                sheet->ok();
            }
    });
    // The sheet holds this call until it is closed. The timer had to be started first, so that it
    // fires while the sheet is open and can press OK.
    review().editNoteStreams();
    settle();
    EXPECT_EQ(names(), before + QStringList{QStringLiteral("Sources")});
    // Adding the stream and naming it were two actions in the sheet, but OK hands them to the
    // document as one change.
    document().undo();
    settle();
    EXPECT_EQ(names(), before) << "one undo takes the whole change back";
}

// ---- Autotitle levels

TEST_F(DocumentReview, LevelChangesMakeALevelZeroContinuationPlainAndSelectEveryParagraphChanged) {
    // Three continuation paragraphs: the first of level 0, the others of level 2.
    setMainText(QStringLiteral("one\rtwo\rthree"));
    TQString& main = model().textWrapper();
    // The attribute holds the level plus one: 1 stands for level 0 and 3 for level 2. The first
    // range is "one" with its paragraph end, the second everything after it.
    main.applyParagraphAttribute(xml_continuation_level, Number::withInt(1), {0, 4}, nullptr, false, false, nullptr);
    main.applyParagraphAttribute(xml_continuation_level, Number::withInt(3), {4, main.length() - 4}, nullptr, false,
                                 false, nullptr);
    // Gives -1 for a paragraph that is no continuation, so that it can be told from level 0.
    const auto continuationLevel = [&](std::uint64_t offset) {
        std::int64_t level = -1;
        const bool is = isAutotitleLevelContinuationParagraphAtRange(main.attributedString(),
                                                                     main.getParagraphRangeAtOffset(offset), &level);
        return is ? level : -1;
    };
    ASSERT_EQ(continuationLevel(0), 0);
    ASSERT_EQ(continuationLevel(5), 2);

    selectMain(1);
    // There is no level above 0, so going shallower turns the paragraph into plain text and does
    // not beep.
    review().applyAutotitleLevelManipulation(kTQAutotitleLevelShallower);
    EXPECT_EQ(continuationLevel(0), -1) << "plain";
    EXPECT_EQ(panels->beeps, 0);
    EXPECT_EQ(text(document()).chopped(1), QStringLiteral("one\rtwo\rthree"));

    // Offsets 1 to 8 begin inside "one" and reach the first letter of "three", so all three
    // paragraphs are touched though two of them only in part.
    selectMain(1, 8);
    review().applyAutotitleLevelManipulation(kTQAutotitleLevelBodyText);
    ASSERT_EQ(panels->beeps, 0);
    EXPECT_EQ(continuationLevel(5), -1);
    EXPECT_EQ(continuationLevel(10), -1);
    // The selection grows to whole paragraphs: 13 characters for the three words and the two
    // paragraph ends between them.
    EXPECT_EQ(selection(), (Range{0, main.length() - 1})) << "all three, without the end of the text";

    selectMain(1, 8);
    // All three paragraphs are plain by now, so there is nothing left to raise and the command
    // beeps.
    review().applyAutotitleLevelManipulation(kTQAutotitleLevelShallower);
    EXPECT_EQ(panels->beeps, 1) << "plain text has no shallower level";
}

TEST_F(DocumentReview, ALevelChangeGivesTheReferencesToTheAutotitleTheirNewLength) {
    // Every reference renders five characters long once the services are bound.
    struct FiveCharacterReferences final : TQXRefServices {
        std::optional<std::uint64_t> calculateModelStringLengthWithTargetInfo(const TQXRefKimboaInfo&,
                                                                              const TQReferenceFormat*,
                                                                              const TQAutotitleSetup*) const override {
            // A fixed length that differs from the reference's own 2, so the recalculation can be
            // seen in the text.
            return 5;
        }
        Ref<const TQXRefKimboaInfo> kimboaInfoWithAutotitle(const TQAutotitle&) const override {
            return makeRef<TQXRefKimboaInfo>();
        }
    };
    // "See " + a reference two characters long, then a heading paragraph that is its target.
    setMainText(QStringLiteral("See .\r"));
    TQString& main = model().textWrapper();
    const Ref<const TQReference> reference = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("target"), nullptr, QStringLiteral("xr-1"), 2);
    // Offset 4 lies between "See " and the full stop, so the reference has text on both sides when
    // it grows.
    main.rawInsertAttributedCharactersRange(*reference->modelString(*main.attributesAtIndex(0)), {4, 0});
    settle();
    // The caret goes into the empty last paragraph, which becomes the heading. Its autotitle has
    // the identifier "target", the one the reference points to.
    selectMain(main.length() - 1);
    textEditor().insertAutotitleAtSelection(
        *TQAutotitle::autotitleWithFlowSpec({0, 0}, AttributedString(QStringLiteral("T"), main.attributesAtIndex(0)),
                                            QStringLiteral("target")),
        nullptr, 0);
    settle();
    // The length before the services are installed. Both characters belong to the one reference.
    ASSERT_EQ(text(document()).count(QChar(TQReferenceCharacter)), 2);

    const FiveCharacterReferences services;
    // The hook is set back when the scope ends. The services are declared before it and so are
    // destroyed after it, which keeps the installed pointer valid.
    const ScopedHook installed(TQXRefServices::servicesHook(), static_cast<const TQXRefServices*>(&services));
    selectMain(main.length() - 2);
    // A new level changes what a reference to the heading shows, so the change must also renew the
    // references: their characters grow from 2 to 5.
    review().applyAutotitleLevelManipulation(kTQAutotitleLevelDeeper);
    ASSERT_EQ(panels->beeps, 0);
    EXPECT_EQ(text(document()).count(QChar(TQReferenceCharacter)), 5);
}

TEST_F(DocumentReview, ContinuationOverridesBecomeTheFlowsUnlessTheyEqualThem) {
    // Fetched anew on each call, because applying the overrides may exchange the setup or its
    // flow.
    const auto flow = [&] { return model().textModel().autotitleSetup()->autotitleFlowForSpec({0, 0}); };
    ASSERT_TRUE(model().textModel().autotitleSetup() && flow());
    const double indent = flow()->continuationParagraphIndent();
    const double margin = flow()->continuationParagraphMargin();
    struct Case {
        const char* name;
        double indent;
        bool applied;
    };
    // Equal to the flow's value, the override changes nothing and stays on the paragraph. With 30
    // more it becomes the flow's own indent, and the paragraph's copy is removed as no longer
    // needed.
    for (const Case& c : {Case{"equal to the flow's", indent, false}, Case{"its own", indent + 30, true}}) {
        SCOPED_TRACE(c.name);
        setMainText(QStringLiteral("continued"));
        TQString& main = model().textWrapper();
        main.applyParagraphAttribute(xml_continuation_level, Number::withInt(1), {0, main.length()}, nullptr, false,
                                     false, nullptr);
        main.applyParagraphAttribute(xml_continuation_indent, Number::withDouble(c.indent), {0, main.length()}, nullptr,
                                     false, false, nullptr);
        selectMain(2);
        review().applyContinuationOverridesOnSetup();
        EXPECT_EQ(flow()->continuationParagraphIndent(), c.indent);
        // The paragraph overrides the indent and not the margin, so the flow's margin must stay as
        // it was.
        EXPECT_EQ(flow()->continuationParagraphMargin(), margin);
        EXPECT_EQ(model().textWrapper().attributesAtIndex(0)->containsKey(xml_continuation_indent), !c.applied)
            << "the paragraph's override goes when applied";
        // Removing the override must not remove the level, or the paragraph would stop being a
        // continuation.
        EXPECT_EQ(model().textWrapper().attributesAtIndex(0)->intForKey(xml_continuation_level), 1);
    }
}

TEST_F(DocumentReview, TheAutoindentStatusReadsDirectionContinuationAndOverrides) {
    // "plain", a right-to-left continuation, a continuation with a margin override.
    setMainText(QStringLiteral("plain\rturn\rmargin"));
    TQString& main = model().textWrapper();
    // The paragraphs start at 0, 6 and 11. The last range is 7 long, the six letters of "margin"
    // and the end of the text.
    const auto set = [&](const QString& key, ObjectRef value, Range range) {
        main.applyParagraphAttribute(key, std::move(value), range, nullptr, false, false, nullptr);
    };
    set(xml_continuation_level, Number::withInt(2), {6, 5});
    set(xml_direction, ObjectRef(TQParagraphDirection::rightToLeft()), {6, 5});
    set(xml_continuation_level, Number::withInt(1), {11, 7});
    set(xml_continuation_margin, Number::withDouble(12), {11, 7});
    struct Case {
        Range selection;
        std::uint32_t status;
    };
    // The status is a sum of bits: 1 for right to left, 2 for a continuation, 4 for an override.
    // The second paragraph gives 1 + 2 = 3 and the third 2 + 4 = 6. A selection reaching from the
    // second into the third gives 1, although both are continuations.
    for (const Case& c : {Case{{2, 0}, 0}, Case{{7, 2}, 3}, Case{{7, 6}, 1}, Case{{13, 0}, 6}}) {
        selectMain(c.selection.location, c.selection.length);
        EXPECT_EQ(review().autoindentStatus(), c.status) << c.selection.location << "+" << c.selection.length;
    }
}

// ---- The table of contents

TEST_F(DocumentReview, TheTableOfContentsNeedsAnEmptyCaretAndAutotitles) {
    type(document(), QStringLiteral("Some text"));
    selectMain(0, 4);
    EXPECT_FALSE(enabled(TQCommandId::InsertTOC)) << "disabled while the editor can cut";
    selectMain(4);
    EXPECT_TRUE(enabled(TQCommandId::InsertTOC));
    // An enabled command can still fail: the document has no autotitles, so an alert explains it
    // and no empty table is inserted.
    document().commands().performCommand(TQCommandId::InsertTOC);
    EXPECT_EQ(panels->alerts, QStringList{QStringLiteral("Can't create Table of Contents")});
    document().blockEditing();
    EXPECT_FALSE(enabled(TQCommandId::InsertTOC)) << "read-only";
    document().unblockEditing();
}

// ---- The quick index

Ref<const TQRegex> literal(const QString& text) {
    // Wraps the text in a group, the form in which the index commands take an expression.
    return TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(text)});
}

// Adds an index with one record, "Fruit", to a document whose text has "apples" twice, once with a
// capital, and "pears" once. The marks and associations in the tests refer to this record by its
// soup key, so the record has to be in the document's index before they are used.
class DocumentQuickIndex : public DocumentReview {
protected:
    void SetUp() override {
        DocumentReview::SetUp();
        type(document(), QStringLiteral("Apples and apples, then pears."));
        record = TQIndexRecord::indexRecordWithSoup(*model().textModel().soup());
        record->setName(AttributedString::make(QStringLiteral("Fruit") + QChar(TQEndOfTextCharacter)));
        const auto index =
            TQIndex::indexWithSoupNameIndexDisplayAttributes(*model().textModel().soup(), nullptr, nullptr);
        // The index joins the document first and gets its record afterwards.
        model().textModel().addDocumentIndex(index);
        index->addRecord(*record);
    }
    std::uint64_t marksFor(const QString& recordID) {
        const AttributedString& s = model().textWrapper().attributedString();
        std::uint64_t count = 0;
        // Goes through the attributes character by character. Each mark sits on a character of its
        // own, so the count is the number of marks in the main text; notes are not included.
        for (std::uint64_t i = 0; i < s.length(); ++i) {
            const auto* mark = s.attributesAtIndex(i)->valueForKey<TQIndexMark>(kInlineIndexMarkKey);
            if (mark && mark->recordID() == recordID) ++count;
        }
        return count;
    }
    Ref<const TQIndexMark> mark() {
        // The mark holds the record's key and nothing else, so all marks made here count for the
        // same record.
        return makeRef<TQIndexMark>(record->soupKey(), std::nullopt, nullptr, nullptr, 0, std::nullopt, std::nullopt);
    }
    Ref<const TQIndexRecord> record;
};

TEST_F(DocumentQuickIndex, AStringInAnyCaseFindsTheRecordAssociatedWithIt) {
    ASSERT_FALSE(model().textModel().documentIndexes().empty());
    const auto matched = [this](const char* string) {
        const Ref<const TQIndexRecord> found = review().matchingIndexRecordForString(QString::fromLatin1(string));
        return found ? found->soupKey() : QString();
    };
    EXPECT_EQ(matched("fRUIT"), record->soupKey()) << "by name";
    // A word from the text is not enough: until it is associated, a string finds a record by name
    // alone.
    EXPECT_EQ(matched("Apple"), QString());
    review().associateStringWithIndexRecordID(QStringLiteral("Apple"), record->soupKey());
    EXPECT_EQ(matched("APPLE"), record->soupKey());
    review().setStringToIndexMarkAssociation(
        {{QStringLiteral("apple"), record->soupKey()}, {QStringLiteral("gone"), QStringLiteral("no-such-record")}});
    // Setting the dictionary drops the entry whose record does not exist. The keys are in lower
    // case, which is how a string in any case finds its record.
    EXPECT_EQ(review().stringToIndexMarkAssociation().keys(), QStringList{QStringLiteral("apple")});
}

TEST_F(DocumentQuickIndex, AssociationsAreSavedWithTheDocumentWhenThereAreAny) {
    ASSERT_TRUE(document().saveToPath(path("none.kavrit")));
    // Saving writes the associations into the model's records. With none there is no dictionary at
    // all, which is not the same as an empty one.
    EXPECT_FALSE(model().indexRecords().stringToIndexRecordAssociationDictionary())
        << "an empty dictionary is not stored";
    review().associateStringWithIndexRecordID(QStringLiteral("Apple"), record->soupKey());
    ASSERT_TRUE(document().saveToPath(path("associated.kavrit")));
    const std::unique_ptr<TQKavritDocumentWindow> reopened = openWindow(path("associated.kavrit"));
    ASSERT_TRUE(reopened);
    // The reopened document has its own review commands, so what they answer can have come from
    // the file alone.
    TQDocumentReviewCommands& again = reopened->document().commands().review();
    EXPECT_EQ(again.stringToIndexMarkAssociation().value(QStringLiteral("apple")), record->soupKey());
    const Ref<const TQIndexRecord> found = again.matchingIndexRecordForString(QStringLiteral("APPLE"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->soupKey(), record->soupKey());
}

TEST_F(DocumentQuickIndex, MarkingEveryMatchTwiceAddsNoSecondMark) {
    const Ref<const TQRegex> apples = literal(QStringLiteral("apples"));
    ASSERT_TRUE(apples);
    // The case is ignored, so "Apples" at the start and "apples" further on are both marked.
    review().insertIndexMarkForAllOccurrences(*mark(), *apples, kTQMatchIgnoreCase);
    EXPECT_EQ(marksFor(record->soupKey()), 2u);
    review().insertIndexMarkForAllOccurrences(*mark(), *apples, kTQMatchIgnoreCase);
    EXPECT_EQ(marksFor(record->soupKey()), 2u);

    // A caret right after the mark counts as marked; one a character further does not.
    const qsizetype at = text(document()).indexOf(QChar(TQIndexMarkCharacter));
    ASSERT_GE(at, 0);
    // The mark occupies the character at the found offset, so the place right after it is one
    // further on.
    EXPECT_TRUE(review().documentLocationIsMarkedForIndexRecordID(
        TQDocumentTextRange::plainLocation(std::uint64_t(at) + 1).get(), record->soupKey()));
    EXPECT_FALSE(review().documentLocationIsMarkedForIndexRecordID(
        TQDocumentTextRange::plainLocation(std::uint64_t(at) + 2).get(), record->soupKey()));
    selectMain(std::uint64_t(at) + 1);
    // The place is already marked, so the command beeps and inserts nothing; a mark for each
    // repeated call would list the page again.
    review().insertIndexMark(*mark());
    EXPECT_EQ(panels->beeps, 1) << "marked already";
    EXPECT_EQ(marksFor(record->soupKey()), 2u);
}

TEST_F(DocumentQuickIndex, MarkAllGoesOnIntoTheNotesAndSelectsTheLastMatchItMarked) {
    const Ref<TQNoteStream> stream = model().textModel().noteStreamContainer()->streams().front();
    const Ref<TQNote> note =
        TQNote::noteWithTextStream(*styled(QStringLiteral("pears, a note") + QChar(TQEndOfTextCharacter)), stream);
    Ref<AttributedString> reference = styled(QString(QChar(TQNoteCharacter)));
    reference->addAttributeValueRange(kInlineNoteKey, note, {0, 1});
    append(*reference);
    // Counts in any text it is given, because marksFor() looks at the main text alone.
    const auto marksIn = [this](const AttributedString& s) {
        std::uint64_t count = 0;
        for (std::uint64_t i = 0; i < s.length(); ++i)
            if (const auto* m = s.attributesAtIndex(i)->valueForKey<TQIndexMark>(kInlineIndexMarkKey);
                m && m->recordID() == record->soupKey())
                ++count;
        return count;
    };
    struct Case {
        const char* word;
        std::uint64_t inMain;
        std::uint64_t inNote;
        TQDocumentPartType selectedIn;
    };
    // Marks from earlier cases stay, and all belong to one record, so the expected numbers are
    // running totals.
    std::uint64_t inMain = 0, inNote = 0;
    // "apples" ends in the main text, "pears" is marked in both parts and ends in the note, and
    // "note" is found in the note alone, so the main text must stay unchanged.
    for (const Case& c :
         {Case{"apples", 2, 0, kDP_MainColumn}, Case{"pears", 1, 1, kDP_Note}, Case{"note", 0, 1, kDP_Note}}) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromLatin1(c.word);
        const std::uint64_t before = model().find().counters().searchTextLists;
        review().insertIndexMarkForAllOccurrences(*mark(), *literal(word), kTQMatchIgnoreCase);
        // The counter is compared with its value before the call. One list serves for all matches,
        // so marking does not collect the texts anew for each of them.
        EXPECT_EQ(model().find().counters().searchTextLists - before, 1u) << "the texts worked out once";
        EXPECT_EQ(marksIn(model().textWrapper().attributedString()), inMain += c.inMain);
        EXPECT_EQ(marksIn(*note->text()), inNote += c.inNote);
        // The last match marked, where it is now.
        const Ref<const TQDocumentTextRange> selected = model().currentDocumentTextRange();
        ASSERT_EQ(selected->documentPart()->type(), c.selectedIn);
        const QString in =
            c.selectedIn == kDP_Note ? note->text()->string() : model().textWrapper().attributedString().string();
        // Each inserted mark shifts the text behind it. The selection is compared with where the
        // last match stands now, not where it was when it was found.
        EXPECT_EQ(selected->fineRange(),
                  (Range{std::uint64_t(in.lastIndexOf(word, -1, Qt::CaseInsensitive)), std::uint64_t(word.size())}));
    }
}

TEST_F(DocumentQuickIndex, AnExpressionThatCanMatchNothingEndsAndMarksOnlyItsRealMatches) {
    // "(word)?": an empty match at every place the word does not start.
    const auto maybe = [](const char* word) {
        // Between no and one repetition: the expression matches everywhere, mostly with length 0.
        return TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QString::fromLatin1(word))},
                                               {.repeats = {.minRepeats = 0, .maxRepeats = 1}});
    };
    struct Case {
        const char* word;
        std::uint64_t marks;
    };
    const QString before = text(document());
    std::uint64_t total = 0;
    // A search that stayed in place after an empty match would not end. "q" does not occur and
    // gives no marks; "pears" and then "apples" bring the total to 1 and 3.
    for (const Case& c : {Case{"q", 0}, Case{"pears", 1}, Case{"apples", 2}}) {
        SCOPED_TRACE(c.word);
        review().insertIndexMarkForAllOccurrences(*mark(), *maybe(c.word), kTQMatchIgnoreCase);
        total += c.marks;
        EXPECT_EQ(marksFor(record->soupKey()), total);
        // A copy, because remove() changes the string. Without the marks it must equal the text
        // from before the first round.
        QString after = text(document());
        EXPECT_EQ(after.remove(QChar(TQIndexMarkCharacter)), before) << "the text kept";
    }
}

TEST_F(DocumentQuickIndex, ARecordNamedLikeAnotherInAnyCaseIsMadeOnlyAfterAsking) {
    int made = 0;
    // Counts how often a record is really made, which the returned record alone would not tell.
    review().setRecordCreator([&](const QString&) {
        ++made;
        return TQIndexRecord::indexRecordWithSoup(*model().textModel().soup());
    });
    EXPECT_EQ(review().createNewIndexRecordWithName(QStringLiteral("FRUIT"))->soupKey(), record->soupKey())
        << "Don't Create answers the existing record";
    // The question shows the name of the existing record, not the one typed, and without its
    // end-of-text character.
    EXPECT_EQ(panels->duplicateQuestions, QStringList{QStringLiteral("Fruit")});
    EXPECT_EQ(made, 0);
    panels->createDuplicate = true;
    // With the answer changed, the same name leads to a new record with a key of its own, though
    // the question is asked again.
    EXPECT_NE(review().createNewIndexRecordWithName(QStringLiteral("fruit"))->soupKey(), record->soupKey());
    review().createNewIndexRecordWithName(QStringLiteral("Vegetables"));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(panels->duplicateQuestions.size(), 2) << "a new name asks nothing";
}

TEST_F(DocumentQuickIndex, TheIndexPaneMarksTheSelectionOnlyWhileEditingIsEnabled) {
    selectMain(6);
    document().blockEditing();
    // The caret is the same in both calls, so the blocked editing is the sole difference between
    // no mark and one.
    review().insertIndexMarkForIndexRecord(*record);
    EXPECT_EQ(marksFor(record->soupKey()), 0u);
    document().unblockEditing();
    review().insertIndexMarkForIndexRecord(*record);
    EXPECT_EQ(marksFor(record->soupKey()), 1u);
    // Offset 6 is right behind "Apples", where the caret was, so the mark takes that place.
    EXPECT_EQ(text(document()).indexOf(QChar(TQIndexMarkCharacter)), 6);
}

TEST_F(DocumentQuickIndex, AFailingFindBeepsAndItsRepetitionStartsAtTheTop) {
    const Ref<const TQRegex> pears = literal(QStringLiteral("pears"));
    selectMain(0);
    EXPECT_TRUE(review().findRegexForQuickIndex(*pears, 0));
    // The search goes on after the word just found and does not wrap by itself. It fails with a
    // beep, and that failure lets the next call begin at the top.
    EXPECT_FALSE(review().findRegexForQuickIndex(*pears, 0)) << "no second one";
    EXPECT_EQ(panels->beeps, 1);
    EXPECT_TRUE(review().findRegexForQuickIndex(*pears, 0)) << "from the top again";
}

}  // namespace
}  // namespace kavrit::documenttest
