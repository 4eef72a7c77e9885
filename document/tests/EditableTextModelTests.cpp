/*
 * Exercises the editable text model as its controller, its undo manager and the flow see it. The
 * fixture builds a model over a short text and attaches a controller that counts reports and an
 * undo manager whose owner can be told to raise. Tests edit the model, then compare the text, the
 * reflow count and the damage, which is cleared by being taken. Groups of them cover nested
 * modifications, switches of the style set with undo, floating elements with their cross reference
 * lengths, note streams and spelling.
 */
#include "document/TQEditableTextModel.h"

#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/strings/TQEditGlobalDelegate.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineImage.h"

#include "model/styles/TQCharacterStyle.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQUndoManager.h"
#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kavrit {

using namespace modelstring_test;

namespace {

// Supplies the global defaults the model asks for. Its style set is one lasting object, so tests
// can compare by pointer, and it offers no autotitle setup, though the model must still end up
// with one.
class TestDelegate final : public TQEditGlobalDelegate {
public:
    QString learnedWordListFilePath() const override { return QString(); }
    Ref<TQTextLanguage> defaultLanguage() const override { return TQTextLanguage::noneLanguage(); }
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet&) const override { return nullptr; }
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t) const override { return defaultLanguage(); }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 0; }
    bool resolveRTFFontTable(Object&, bool, bool) const override { return true; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override { return TQColorValue::withRGBA(0, 0, 1); }
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Default"));
};

// Counts the reports by kind, which lets a test show both that a report came and that it came only
// once.
class CountingController final : public TQTextModelController {
public:
    void noteStreamContainerChanged() override { ++streams; }
    void numberingSchemeChanged() override { ++numbering; }
    void textNeedsReflow() override { ++reflows; }
    void styleSetChanged() override { ++styleSets; }
    void documentIndexesChanged() override { ++indexes; }
    int streams = 0, numbering = 0, reflows = 0, styleSets = 0, indexes = 0;
};

// Every spelling request is recorded; nothing is misspelled.
class RecordingSpellChecker final : public TQSpellCheckerService {
public:
    Range checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start, const QString&) override {
        // Keeps only the part from the start offset on, which is what the checker was asked to
        // look at.
        checked.push_back(string.mid(static_cast<qsizetype>(start)));
        return Range{kNotFound, 0};
    }
    std::vector<QString> checked;
};

// The document's side of undo: raises from the next snapshot when asked to.
class UndoOwner final : public TQUndoManagerOwner {
public:
    void snapshotEditingState(UndoManager*) override {
        if (!raiseNext) return;
        // Cleared before raising, so that one request fails once and later edits of the same test
        // go through.
        raiseNext = false;
        TQRaise(QStringLiteral("TestException"), QStringLiteral("snapshot failed"));
    }
    bool raiseNext = false;
};

class EditableTextModel : public ::testing::Test {
protected:
    void SetUp() override { initializeCharacterDatabase(); }
    void TearDown() override {
        // Detaches the model from the fixture's controller and undo manager before these are
        // destroyed. This reaches only the model made last, so tests that make one per round
        // detach it themselves at the end of the round.
        if (model) model->setControllerUndoManager(nullptr, nullptr);
    }
    // The text and the end-of-text character, in one run of the attributes (none by default).
    Ref<TQEditableTextModel> make(const QString& plain, Ref<const Dictionary> attributes = {},
                                  Ref<TQDocumentStyleEnvironment> environment = {}) {
        model = makeRef<TQEditableTextModel>(*text(plain + kEOT, std::move(attributes)), nullptr, nullptr,
                                             std::move(environment), nullptr, nullptr, TQIndexList{}, nullptr, 0);
        model->setControllerUndoManager(&controller, &undo);
        return model;
    }

    // The order of these members matters: the hook points to the delegate and the undo manager to
    // its owner, so each is declared after what it points to and destroyed before it.
    TestDelegate delegate;
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    CountingController controller;
    UndoOwner owner;
    TQUndoManager undo{&owner, false};
    Ref<TQEditableTextModel> model;
};

// The model is made with null for nearly everything but the text and must fill in a footnote
// stream, a height limit and the setups.
TEST_F(EditableTextModel, MissingPartsGetDefaultsAndTheWholeTextStartsDamaged) {
    make(QStringLiteral("hello"));
    ASSERT_TRUE(model->noteStreamContainer());
    ASSERT_EQ(model->noteStreamContainer()->streams().size(), 1u);
    const TQNoteStream& stream = *model->noteStreamContainer()->streams()[0];
    EXPECT_EQ(stream.name(), QStringLiteral("Footnote"));
    EXPECT_EQ(stream.shortcut(), QStringLiteral("N"));
    EXPECT_EQ(model->noteStreamContainer()->heightLimit()->number(), 100);
    EXPECT_EQ(model->noteStreamContainer()->owner(), model.get());
    EXPECT_TRUE(model->autotitleSetup());
    EXPECT_TRUE(model->bibliographySetup());
    EXPECT_EQ(model->styleSet().get(), delegate.styleSet.get());
    EXPECT_EQ(&model->textWrapper().attributedString(), &model->text());

    const TQTextModelDemage first = model->getDemageAndClear();
    EXPECT_EQ(first.start, 0u);
    // Five letters and the end-of-text character make six. The delta is 0 because nothing was
    // inserted or removed. Taking the damage clears it, so the second call gives an empty range.
    EXPECT_EQ(first.end, 6u);
    EXPECT_EQ(first.delta, 0);
    const TQTextModelDemage none = model->getDemageAndClear();
    EXPECT_EQ(none.end, 0u);
}

// Each insertion is a modification of its own, but inside an open one it asks for nothing. The
// count stays 0 until the outer modification ends and then becomes 1, not 2.
TEST_F(EditableTextModel, OneOuterModificationAsksForOneFlow) {
    make(QStringLiteral("abc"));
    model->getDemageAndClear();
    model->startModification();
    model->textWrapper().insertCharactersAtOffset(QStringLiteral("x"), 0);
    model->textWrapper().insertCharactersAtOffset(QStringLiteral("y"), 0);
    EXPECT_EQ(controller.reflows, 0);
    model->endModification();
    EXPECT_EQ(controller.reflows, 1);
    EXPECT_TRUE(model->hasDemage());

    // Closing an outer modification asks for a flow even if nothing was edited in between.
    model->startModification();
    model->endModification();
    EXPECT_EQ(controller.reflows, 2);

    model->getDemageAndClear();
    model->reflowAllText();
    // A request to flow everything is not expressed as a range: the damage taken after it is (0,
    // 0, 0), not the extent of the text.
    const TQTextModelDemage all = model->getDemageAndClear();
    EXPECT_EQ(all.start, 0u);
    EXPECT_EQ(all.end, 0u);
    EXPECT_EQ(all.delta, 0);
}

// An end without a start must not push the level to -1. From there the next start would only bring
// it back to 0, and the pair that follows could not be told from an inner one.
TEST_F(EditableTextModel, UnbalancedEndLeavesTheLevelAtZero) {
    make(QString());
    model->endModification();
    EXPECT_EQ(model->modificationNestingLevel(), 0);
    EXPECT_EQ(controller.reflows, 0);
    model->startModification();
    model->endModification();
    EXPECT_EQ(controller.reflows, 1);
}

// An exception passing out of an edit closes the modifications it opened: later edits flow again.
TEST_F(EditableTextModel, AnExceptionLeavesTheModelReportingChanges) {
    make(QStringLiteral("abc"));
    model->getDemageAndClear();
    const auto element = makeRef<TQFloatingElement>(makeRef<FakeImage>(), QStringLiteral("F1"), 0, Point{0, 0});
    owner.raiseNext = true;
    // The undo owner raises while the edit is under way, so the exception leaves through the
    // modification the edit had opened.
    EXPECT_THROW(model->addFloatingElement(element, 0, nullptr), Exception);
    EXPECT_EQ(model->modificationNestingLevel(), 0);
    // Taken after the failed edit, whatever that edit may have reported, so the next check counts
    // the insertion alone.
    const int reflows = controller.reflows;

    model->textWrapper().insertCharactersAtOffset(QStringLiteral("x"), 0);
    EXPECT_EQ(controller.reflows, reflows + 1);
    EXPECT_TRUE(model->hasDemage());
}

// The switch re-decodes the model through the document format's archive; model text read there
// carries its styles.
TEST_F(EditableTextModel, StyleSetSwitchReDecodesTheText) {
    const fileformattest::Styles styles;
    make(QStringLiteral("abc"), styles.documentRun());
    const Ref<TQDocumentStyleEnvironment> before = model->styleEnvironment();
    const QString textBefore = model->text().string();

    // Forcing the current set changes nothing.
    model->setStyleSetMatchingMethod(model->styleSet(), 3);
    EXPECT_EQ(model->styleEnvironment().get(), before.get());
    EXPECT_EQ(controller.styleSets, 0);

    // Method 0 with the current set re-decodes under matching method 2.
    model->setStyleSetMatchingMethod(model->styleSet(), 0);
    EXPECT_EQ(controller.styleSets, 1);
    EXPECT_NE(model->styleEnvironment().get(), before.get());
    EXPECT_EQ(model->styleEnvironment()->matchingMethod(), 2);
    EXPECT_EQ(model->text().string(), textBefore);

    undo.undo();
    // Undo brings back the earlier environment object itself, not an equal one built anew.
    EXPECT_EQ(model->styleEnvironment().get(), before.get());
    EXPECT_EQ(model->text().string(), textBefore);
}

// The two sets hold the same style under different IDs. After the switch the text must refer to
// the object in the new set, and after undo to the object in the old one.
TEST_F(EditableTextModel, StyleSetSwitchResolvesStylesAgainstTheNewSet) {
    const fileformattest::Styles styles;
    const auto own = makeRef<TQStyleSet>(QStringLiteral("Own"));
    own->addStyle(styles.character);
    // The other set's Body is a copy with an ID of its own.
    const auto renumbered = refCast<TQCharacterStyle>(styles.character->copyStyle(true));
    const auto other = makeRef<TQStyleSet>(QStringLiteral("Other"));
    other->addStyle(renumbered);
    ASSERT_NE(renumbered->styleID(), styles.character->styleID());

    make(QStringLiteral("abc"), styles.documentRun(), makeRef<TQDocumentStyleEnvironment>(own));
    // Gives a bare pointer because the styles are told apart by identity: a copy that merely looks
    // the same must not pass.
    const auto styleAt = [&](std::uint64_t offset) {
        return model->text().attributeAtIndex(kCharacterStyleKey, offset).get();
    };
    ASSERT_EQ(styleAt(0), styles.character.get());

    model->setStyleSetMatchingMethod(other, 0);
    EXPECT_EQ(model->styleSet().get(), other.get());
    EXPECT_EQ(model->text().string(), QStringLiteral("abc") + kEOT);
    EXPECT_EQ(styleAt(0), renumbered.get());

    undo.undo();
    EXPECT_EQ(model->styleSet().get(), own.get());
    EXPECT_EQ(styleAt(0), styles.character.get());
}

// A switch that changes no characters tells the paragraphs it restyles: none when the set's style
// differs from the text's only in its identifier, the paragraph when the style it takes resolves
// otherwise (method 1 takes the set's style by name). With damage pending it tells none, and the
// damage stands for it.
TEST_F(EditableTextModel, StyleSetSwitchTellsTheParagraphsItRestyles) {
    const fileformattest::Styles styles;
    // An empty list means that the switch named its paragraphs and there were none. No list at all
    // means that it named nothing and the damage has to be used. The range (0, 4) is the single
    // paragraph, three letters and the end of text. With method 0 the text keeps its own size as a
    // copy, so nothing looks different.
    const struct {
        const char* what;
        float size;  // of the other set's style (0: the same)
        int method;
        bool pending;
        std::optional<std::vector<Range>> restyled;
    } cases[] = {
        {"the same style", 0, 0, false, std::vector<Range>{}},
        {"another size", 30, 1, false, std::vector<Range>{Range{0, 4}}},
        {"another size kept as a copy", 30, 0, false, std::vector<Range>{}},
        {"damage pending", 0, 0, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto own = makeRef<TQStyleSet>(QStringLiteral("Own"));
        own->addStyle(styles.character);
        const auto renumbered = refCast<TQCharacterStyle>(styles.character->copyStyle(true));
        if (c.size > 0) renumbered->setMainFontSizeInVariation(c.size, 0);
        const auto other = makeRef<TQStyleSet>(QStringLiteral("Other"));
        other->addStyle(renumbered);
        make(QStringLiteral("abc"), styles.documentRun(), makeRef<TQDocumentStyleEnvironment>(own));
        // A new model starts with its whole text damaged. Leaving that damage in place is what
        // makes the pending case.
        if (!c.pending) model->getDemageAndClear();
        model->setStyleSetMatchingMethod(other, c.method);
        EXPECT_EQ(model->styleSet().get(), other.get());
        // Holds in every case, even where no paragraph is restyled and the range taken below is
        // empty.
        EXPECT_TRUE(model->hasDemage());
        EXPECT_EQ(model->takeRestyledParagraphs(), c.restyled);
        const TQTextModelDemage demage = model->getDemageAndClear();
        // The list and the damage stand in for each other: the damaged range is non-empty exactly
        // when no list was given.
        EXPECT_EQ(demage.end > demage.start, !c.restyled.has_value());
        EXPECT_FALSE(model->hasDemage());
        model->setControllerUndoManager(nullptr, nullptr);
    }
}

// An attribute value the archive cannot write.
class Unarchivable final : public Object {};

// If the text cannot be written to the archive, the switch must be dropped as a whole: same
// environment object, same text, no report to the controller and no undo step. The log message is
// the only trace.
TEST_F(EditableTextModel, FailedRoundTripChangesNothing) {
    const fileformattest::Styles styles;
    const struct {
        const char* what;
        Ref<const Dictionary> attributes;
        const char* logged;
    } cases[] = {
        {"a value that cannot be written", styles.documentRun({{kCharacterColorKey, makeRef<Unarchivable>()}}),
         "archive round trip failed"},
    };
    for (const auto& c : cases) {
        // The controller is shared by the rounds, so its counts start again from zero.
        controller = CountingController();
        make(QStringLiteral("abc"), c.attributes);
        const Ref<TQDocumentStyleEnvironment> before = model->styleEnvironment();
        // Opened after the model is made, so that it collects what the switch logs and not what
        // the setup may log.
        const LogCapture log;
        model->setStyleSetMatchingMethod(makeRef<TQStyleSet>(QStringLiteral("Other")), 1);
        EXPECT_EQ(model->styleEnvironment().get(), before.get()) << c.what;
        EXPECT_EQ(model->text().string(), QStringLiteral("abc") + kEOT) << c.what;
        EXPECT_EQ(controller.styleSets, 0) << c.what;
        EXPECT_EQ(undo.changeCount(), 0u) << c.what;
        const QString logged = log.messages().join(QLatin1Char('\n'));
        EXPECT_TRUE(logged.contains(QString::fromUtf8(c.logged))) << c.what << ": " << logged.toStdString();
        // The next round replaces the model, so this one lets go of the controller and undo
        // manager here.
        model->setControllerUndoManager(nullptr, nullptr);
    }
}

TEST_F(EditableTextModel, TextWithoutStylesSwitchesStyleSets) {
    // It is written in the built-in styles, so its round trip succeeds.
    make(QStringLiteral("abc"), nullptr);
    const auto other = makeRef<TQStyleSet>(QStringLiteral("Other"));
    model->setStyleSetMatchingMethod(other, 1);
    EXPECT_EQ(model->styleSet().get(), other.get());
    EXPECT_EQ(model->text().string(), QStringLiteral("abc") + kEOT);
}

// A page range's floating elements are kept in a container under an attribute of the text.
// Removing the only element must remove the attribute too and not leave an empty container behind,
// so that both lookups give null.
TEST_F(EditableTextModel, DeletingTheLastFloatingElementRemovesThePageAttribute) {
    make(QStringLiteral("abc"));
    const auto element = makeRef<TQFloatingElement>(makeRef<FakeImage>(), QStringLiteral("F1"), 0, Point{0, 0});
    model->addFloatingElement(element, 0, nullptr);
    ASSERT_TRUE(model->getfloatingElementContainerForPageRangeStart(0));
    EXPECT_EQ(model->floatingElementWithIDPageRangeStart(QStringLiteral("F1"), 0)->identification(),
              QStringLiteral("F1"));
    model->deleteFloatingElement(*element, 0);
    EXPECT_FALSE(model->getfloatingElementContainerForPageRangeStart(0));
    EXPECT_FALSE(model->text().attributeAtIndex(kFloatingElementsKey, 0));
}

// Picture targets ask for their references' lengths; the count tells how often.
class CountingXRefServices final : public TQXRefServices {
public:
    std::optional<std::uint64_t> calculateModelStringLengthWithTargetInfo(const TQXRefKimboaInfo&,
                                                                          const TQReferenceFormat*,
                                                                          const TQAutotitleSetup*) const override {
        // Every reference counts as one character, so the lengths play no part in the test.
        return 1;
    }
    Ref<const TQXRefKimboaInfo> kimboaInfoWithAutotitle(const TQAutotitle&) const override { return nullptr; }
    Ref<const TQXRefKimboaInfo> kimboaInfoWithXRefTarget(const Object&) const override {
        // Raised in a const method, hence the mutable counter.
        ++asked;
        return nullptr;
    }
    mutable int asked = 0;
};

// The element ID and the position are the same for each call, so one element can stand in for
// another. Only the picture's target ID and title differ.
Ref<const TQFloatingElement> pictureElement(const char* target, const char* title) {
    auto picture = makeRef<FakeImage>();
    picture->setXRefTargetID(QString::fromUtf8(target));
    picture->setImageTitle(QString::fromUtf8(title));
    return makeRef<TQFloatingElement>(picture, QStringLiteral("F1"), 0, Point{0, 0});
}

// Updating the lengths of references costs a request to the services, and the test counts when it
// is made. Adding the first element asks once.
TEST_F(EditableTextModel, ReplacedTargetsUpdateLengthsOnlyWhenTheyMayGrow) {
    make(QStringLiteral("abc"));
    CountingXRefServices services;
    const ScopedHook<const TQXRefServices*> bound{TQXRefServices::servicesHook(), &services};
    const auto original = pictureElement("pic", "Long title");
    model->addFloatingElement(original, 0, nullptr);
    EXPECT_EQ(services.asked, 1);

    const auto shorter = pictureElement("pic", "Short");
    model->replaceFloatingElement(*original, 0, shorter, nullptr);
    // "Short" has 5 characters against the 10 of "Long title", so references cannot grow and the
    // count stays 1.
    EXPECT_EQ(services.asked, 1);
    const auto longer = pictureElement("pic", "A much longer title");
    model->replaceFloatingElement(*shorter, 0, longer, nullptr);
    // "A much longer title" has 19 characters against the 5 of the element it replaces, so the
    // count goes to 2. The comparison is with the current element, not with the first one.
    EXPECT_EQ(services.asked, 2);
    EXPECT_EQ(refCast<const TQInlineImage>(
                  model->floatingElementWithIDPageRangeStart(QStringLiteral("F1"), 0)->graphicObject())
                  ->xrefTitle(),
              QStringLiteral("A much longer title"));
}

// A new name and a new height limit are gathered in the session and then handed to the model
// together, which must ask for one flow and not for one per change.
TEST_F(EditableTextModel, StreamSessionsApplyInOneFlow) {
    make(QStringLiteral("abc"));
    TQStreamChangeSession session(model->noteStreamContainer(), model->styleSet());
    session.streamAtIndex(0)->setName(QStringLiteral("Notes"));
    session.setHeightLimit(TQFloat::floatWithNumber(40));
    // Read after the session was edited, so the difference below belongs to the applying alone.
    const int reflows = controller.reflows;
    model->applyStreamChangesFromSession(session);
    EXPECT_EQ(controller.reflows, reflows + 1);
    EXPECT_EQ(model->noteStreamContainer()->streams()[0]->name(), QStringLiteral("Notes"));
    EXPECT_EQ(model->noteStreamContainer()->heightLimit()->number(), 40);
    // The text holds no notes, so the stream is not reported as in use.
    EXPECT_FALSE(model->hasNotesOfStreams({model->noteStreamContainer()->streams()[0].get()}));
}

// The end-of-text character belongs to the model and not to the words, so no string given to the
// checker may contain it.
TEST_F(EditableTextModel, SpellingLeavesTheEndOfTextOut) {
    make(QStringLiteral("word"));
    RecordingSpellChecker checker;
    model->checkSpellingInEntireDocument(&checker);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(checker.checked.empty());
    for (const QString& checked : checker.checked) EXPECT_FALSE(checked.contains(kEOT)) << checked.toStdString();
    // The damage the new model started with has not been taken by the spelling check, so a flow
    // still gets it.
    EXPECT_TRUE(model->hasDemage());
}

}  // namespace

}  // namespace kavrit
