// The texts the hyperlink and citation panels edit for a document: typed under the document's
// track-changes rules (the document's author, none for the blocked author), kept with their runs
// and written back in the document's display mode.

#include "DocumentTestSupport.h"

#include "app/index/TQBibliographyPalette.h"
#include "app/index/TQCitationEditPanel.h"
#include "app/pagesetup/TQHyperlinkEditPanel.h"
#include "app/testing/TestWindows.h"
#include "app/views/TQHooterView.h"

#include "controller/TQDocumentTrackChanges.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace kavrit::documenttest {
namespace {

// Types into the text fields of the hyperlink and citation panels and checks the attributed text
// that each panel hands back. The fixture opens a document window with body text, and context()
// takes from it the attributes, style environment and change tracking that a panel works with. The
// tests set the document's tracking mode before they type and set it back to 0 at the end. The
// palette that the citation panel needs gets signals that do nothing, so no alert interrupts a
// run.
struct QuietSignals final : TQBibliographyPaletteSignals {
    void beep() override {}
    void alert(const QString&, const QString&, QWidget*) override {}
};

// Attributes that resolve to no font count as not bold.
bool isBold(const Dictionary& attributes) {
    const Ref<const TQCharacterFont> font = resolveMainFont(attributes);
    return font && (font->fontTraits() & kTQCharacterFontBoldTrait);
}

// No record and a record of another type both count as not inserted.
bool isInserted(const Dictionary& attributes) {
    const auto* record = attributes.valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
    return record && record->type() == TQCharacterInsertion;
}

class PanelTexts : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        window = std::make_unique<TQKavritDocumentWindow>(newDocument());
        window->resize(700, 800);
        // A failure here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown, where resetting the empty palette pointer does nothing.
        ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
        // Gives the document a character at index 0, whose attributes context() reads.
        type(window->document(), QStringLiteral("Body"));
        // No manager: the panel's verification is off.
        palette = std::make_unique<TQBibliographyPalette>(QStringLiteral("unix:path=/nonexistent/bus"),
                                                          QStringLiteral("BERB"), std::make_unique<QuietSignals>());
    }
    void TearDown() override {
        window.reset();
        palette.reset();
    }
    TQKavritDocumentModel& model() { return window->document().documentModel(); }
    // The result points at the open document's change tracking, so it must not be used after the
    // window is gone. With blocked set, the document's own change author is passed as the blocked
    // one; otherwise no author is blocked.
    TQPanelTextContext context(bool blocked) {
        TQDocumentTrackChanges& tracking = model().trackChanges();
        return {.surroundingAttributes = model().textWrapper().attributesAtIndex(0),
                .styleEnvironment = model().styleEnvironmentForMultipartEditor(model().editor()),
                .trackChanges = &tracking,
                .blockedChangeAuthor = blocked ? tracking.changeAuthor() : nullptr};
    }
    // "see " then a bold "this", typed over the field's text.
    static void typeWithABoldWord(QWidget& panel, TQHooterView& field) {
        panel.show();
        // Keyboard focus goes to a widget only in the active window, so the panel is shown and
        // activated before the field asks for focus.
        QApplication::setActiveWindow(&panel);
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, QStringLiteral("see "));
        // Nothing is selected at this point, so the shortcut affects only what is typed next: "see
        // " stays plain and bold begins at index 4.
        QTest::keyClick(&field, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(&field, QStringLiteral("this"));
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
    std::unique_ptr<TQBibliographyPalette> palette;
};

TEST_F(PanelTexts, TypingFollowsTheDocumentsTrackChangesAndKeepsItsRuns) {
    enum Panel { hyperlink, temporaryCitation, finalCitation };
    struct Case {
        Panel panel;
        bool tracking;
        bool blocked;
        bool changes;
    };
    // The panel lives only for the length of one call; the text is returned in a Ref, so it
    // outlives the panel it was read from.
    const std::function<Ref<const AttributedString>(const Case&)> typed = [this](const Case& c) {
        if (c.panel == hyperlink) {
            TQHyperlinkEditPanel panel(*TQHyperlink::hyperlinkWithDisplayText(AttributedString(), QString()),
                                       context(c.blocked));
            typeWithABoldWord(panel, panel.displayTextField());
            return panel.readLinkFromUI()->displayText();
        }
        TQCitationEditPanel panel(*palette);
        const TQPanelTextContext given = context(c.blocked);
        panel.load({.surroundingAttributes = given.surroundingAttributes,
                    .styleEnvironment = given.styleEnvironment,
                    .trackChanges = given.trackChanges,
                    .blockedChangeAuthor = given.blockedChangeAuthor});
        // Only the field that the case names is typed into, and the text read back below is the
        // one belonging to that field.
        typeWithABoldWord(panel, c.panel == temporaryCitation ? panel.tempCitationField() : panel.finalCitationField());
        const Ref<const TQExternalCitation> citation = panel.citation();
        return c.panel == temporaryCitation ? citation->tempCitation() : citation->finalCitation();
    };
    // For each of the three panels, an insertion record is expected only with tracking on and the
    // author not blocked.
    for (const Case& c : {
             Case{.panel = hyperlink, .tracking = false, .blocked = false, .changes = false},
             Case{.panel = hyperlink, .tracking = true, .blocked = false, .changes = true},
             Case{.panel = hyperlink, .tracking = true, .blocked = true, .changes = false},
             Case{.panel = temporaryCitation, .tracking = false, .blocked = false, .changes = false},
             Case{.panel = temporaryCitation, .tracking = true, .blocked = false, .changes = true},
             Case{.panel = temporaryCitation, .tracking = true, .blocked = true, .changes = false},
             Case{.panel = finalCitation, .tracking = false, .blocked = false, .changes = false},
             Case{.panel = finalCitation, .tracking = true, .blocked = false, .changes = true},
             Case{.panel = finalCitation, .tracking = true, .blocked = true, .changes = false},
         }) {
        SCOPED_TRACE(testing::Message() << "panel " << c.panel << ", tracking " << c.tracking << ", blocked "
                                        << c.blocked);
        model().trackChanges().setTrackChangesMode(c.tracking ? 1 : 0);
        const Ref<const AttributedString> text = typed(c);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->string(), QStringLiteral("see this"));
        // The indexes below go up to 7, so they are read only from a text of eight characters. Any
        // other length has already failed the comparison above.
        if (text->length() != 8) continue;
        // Index 0 lies in the plain run and index 7 in the bold one, so both runs are checked for
        // the record.
        for (const std::uint64_t at : {0u, 7u})
            EXPECT_EQ(isInserted(*text->attributesAtIndex(at)), c.changes) << "at " << at;
        EXPECT_FALSE(isBold(*text->attributesAtIndex(0)));
        // The first and last letters of "this": the bold must cover the word from end to end.
        EXPECT_TRUE(isBold(*text->attributesAtIndex(4)));
        EXPECT_TRUE(isBold(*text->attributesAtIndex(7)));
    }
    model().trackChanges().setTrackChangesMode(0);
}

// Typed over "old" with tracking on, the panel shows the deletion; the document takes the text in
// its display mode: the final mode packs the deleted text away.
TEST_F(PanelTexts, TheTextGoesBackInTheDocumentsDisplayMode) {
    model().trackChanges().setTrackChangesMode(1);
    // A new panel is made for each mode, so the second pass starts again from "old" alone.
    for (const std::int32_t mode : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "display mode " << mode);
        model().trackChanges().setTrackChangesDisplayMode(
            TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(mode));
        const AttributedString old(QStringLiteral("old"), model().textWrapper().attributesAtIndex(0));
        TQHyperlinkEditPanel panel(*TQHyperlink::hyperlinkWithDisplayText(old, QStringLiteral("https://example.org")),
                                   context(false));
        panel.show();
        QApplication::setActiveWindow(&panel);
        panel.displayTextField().setFocus();
        // With the whole text selected, the first key typed replaces "old", which tracking turns
        // into a recorded deletion instead of dropping the letters.
        panel.displayTextField().selectAll();
        QTest::keyClicks(&panel.displayTextField(), QStringLiteral("new"));
        // Read from the field itself, before the panel converts the text; the check asks only that
        // both words are there, not in which order.
        QString shown = panel.displayTextField().getText()->string();
        EXPECT_TRUE(shown.contains(QStringLiteral("old")) && shown.contains(QStringLiteral("new")))
            << "the field shows the change: " << shown.toStdString();
        const QString written = panel.readLinkFromUI()->displayText()->string();
        EXPECT_TRUE(written.contains(QStringLiteral("new")));
        // Mode 1 must still hand back "old" beside "new", while mode 2 must hand back the text
        // without it.
        EXPECT_EQ(written.contains(QStringLiteral("old")), mode == 1) << written.toStdString();
    }
    model().trackChanges().setTrackChangesDisplayMode(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    model().trackChanges().setTrackChangesMode(0);
}

}  // namespace
}  // namespace kavrit::documenttest
