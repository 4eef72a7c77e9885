// The pass after layout through the text of a text box: a text with a heading, a reference, a
// citation and a story point of its own and a box holding the same kinds and a bookmark (in the
// line or beside the lines), laid out by the single-frame engine with the program's renderings
// and the document's providers, which the box's text takes, its lines walked into the real maps;
// the same box floating on a planned page; the notices in cells, notes and out of order. Text in
// DejaVu Sans (fonts-dejavu-core).

#include "maps/TQAutotitleMap.h"
#include "maps/TQCitationAndStoryPointMaps.h"
#include "maps/TQDocumentFlow.h"
#include "maps/TQOutlineMap.h"
#include "maps/TQXRefKimboaInfoConcrete.h"
#include "maps/TQXRefMapConcrete.h"
#include "maps/tests/MapsTestSupport.h"

#include "render/TQGraphicRenderingFactories.h"
#include "render/TQTableRendering.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"
#include "layout/TQLayoutRenderingFactory.h"
#include "layout/TQLineStrike.h"
#include "layout/TQPageMap.h"
#include "layout/TQPlannedPage.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/content/TQTextModel.h"
#include "model/strings/TQDocumentPart.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"
#include "base/tests/LogCapture.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

constexpr auto kBox = TQInlineLocationType::TextBox;

TQTextLocation inBox(std::uint64_t boxAt, std::uint64_t offset) {
    return TQTextLocationMakeByMakingInline(kBox, offset, TQTextLocationMakePlain(boxAt));
}

::testing::AssertionResult sameLocation(TQTextLocation actual, TQTextLocation expected) {
    if (TQTextLocationsCompare(actual, expected) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << TQTextLocationDescription(actual).toStdString() << " is not "
                                         << TQTextLocationDescription(expected).toStdString();
}

// Builds a text run by run in one paragraph style and DejaVu Sans 12.
class TextBuilder {
public:
    explicit TextBuilder(const Ref<TQCharacterStyle>& style)
        : style_(style),
          paragraph_(TQParagraphStyle::make(QStringLiteral("test"), QStringLiteral("TQPS-test"), {}, nullptr)) {}

    Ref<Dictionary> attributes(std::initializer_list<Dictionary::Entry> overrides = {}) const {
        Ref<Dictionary> d = makeRef<Dictionary>(overrides);
        d->setObjectForKey(style_, kCharacterStyleKey);
        d->setObjectForKey(paragraph_, xml_paragraph_style);
        d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        return d;
    }
    // Answers the offset the run starts at.
    std::uint64_t add(const QString& s, std::initializer_list<Dictionary::Entry> overrides = {}) {
        const std::uint64_t at = text_->length();
        text_->appendAttributedString(AttributedString(s, attributes(overrides)));
        return at;
    }
    std::uint64_t add(const AttributedString& s) {
        const std::uint64_t at = text_->length();
        text_->appendAttributedString(s);
        return at;
    }
    AttributedString styled(const QString& s) const {
        Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(style_, kCharacterStyleKey);
        return AttributedString(s, d);
    }
    Ref<AttributedString> finish() {
        add(QString(QChar(TQEndOfTextCharacter)));
        return text_;
    }

private:
    Ref<TQCharacterStyle> style_;
    Ref<TQParagraphStyle> paragraph_;
    Ref<AttributedString> text_ = makeRef<AttributedString>();
};

QString run(char16_t c, int n) { return QString(n, QChar(c)); }

// Where each item of the fixture stands.
struct Placed {
    std::uint64_t mainHeading = 0, mainReference = 0, box = 0, mainCitation = 0, mainStoryPoint = 0;
    std::uint64_t boxHeading = 0, boxReference = 0, boxCitation = 0, boxStoryPoint = 0, boxBookmark = 0;
};

// A box's wrap-around value: 0 stands in the line, a text box's default (3) beside the lines.
class TextBoxPass : public ::testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        const Ref<TQCharacterStyle> style = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());

        // The box: "<heading box-1> see<bookmark> <reference to box-1> <citation><story point>".
        TextBuilder box(style);
        p_.boxHeading =
            box.add(run(TQAutotitleCharacter, 5),
                    {{kInlineAutotitleKey, TQAutotitle::autotitleWithFlowSpec(
                                               {0, 0}, box.styled(QStringLiteral("Boxed")), QStringLiteral("box-1"))}});
        box.add(QStringLiteral(" see"));
        p_.boxBookmark = box.add(QString(QChar(TQBookmarkCharacter)),
                                 {{kInlineBookmarkKey, TQBookmark::bookmarkWithTargetID(QStringLiteral("bm-box"))}});
        box.add(QStringLiteral(" "));
        p_.boxReference = box.add(run(TQReferenceCharacter, 6),
                                  {{kInlineReferenceKey, makeRef<TQReference>(QStringLiteral("box-1"), nullptr,
                                                                              QStringLiteral("xr-box"), 6)}});
        box.add(QStringLiteral(" "));
        p_.boxCitation = box.add(run(TQCitationCharacter, 3), {{kInlineExternalCitationKey, boxCitation_}});
        p_.boxStoryPoint = box.add(run(TQStoryPointCharacter, 2), {{kInlineStoryPointKey, boxStoryPoint_}});
        textBox_ = TQTextBox::textBoxWithText(*box.finish(), {160, 90});
        textBox_->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(GetParam()));

        // The main text: "<heading main-1> See <reference to box-1>", "<box>", "<citation><story
        // point>." (three paragraphs).
        TextBuilder main(style);
        p_.mainHeading = main.add(
            run(TQAutotitleCharacter, 5),
            {{kInlineAutotitleKey, TQAutotitle::autotitleWithFlowSpec({0, 0}, main.styled(QStringLiteral("Intro")),
                                                                      QStringLiteral("main-1"))}});
        main.add(QStringLiteral(" See "));
        p_.mainReference = main.add(run(TQReferenceCharacter, 6),
                                    {{kInlineReferenceKey, makeRef<TQReference>(QStringLiteral("box-1"), nullptr,
                                                                                QStringLiteral("xr-main"), 6)}});
        main.add(QStringLiteral("\r"));
        p_.box = main.add(*textBox_->modelString(*main.attributes()));
        main.add(QStringLiteral("\r"));
        p_.mainCitation = main.add(run(TQCitationCharacter, 3), {{kInlineExternalCitationKey, mainCitation_}});
        p_.mainStoryPoint = main.add(run(TQStoryPointCharacter, 2), {{kInlineStoryPointKey, mainStoryPoint_}});
        main.add(QStringLiteral("."));
        text_ = main.finish();
    }

    // The text laid out 300 points wide with the program's renderings and the document's variables,
    // every line passed into the maps as a column passes its lines.
    void layOutAndPass(TQAutotitleMap* autotitles = nullptr) {
        const ScopedHook<const TQInlineGlypherFactory*> glyphers(TQInlineGlypherFactory::factoryHook(),
                                                                 &TQRenderInlineGlypherFactory::shared());
        result_ = TQSingleFrameLayoutEngine::layoutText(text_, 300,
                                                        {.autotitleMap = autotitles, .variableProvider = &variables_});
        xrefs_.startKimboa();
        xrefs_.setCurrentPageNumberString(QStringLiteral("1"), 0, true);
        std::uint64_t offset = 0;
        for (const Ref<TQLineStrike>& line : result_.lines) {
            line->performPostRenderingPass(&xrefs_, &citations_, &storyPoints_, offset, 0);
            offset += line->logicalLength();
        }
        xrefs_.finishKimboa();
    }

    // A page holding the box as the floating element "FE-box", its page range starting at 30.
    Ref<TQPlannedPage> floatingBoxPage() const {
        const Ref<Dictionary> attributes = Dictionary::make();
        attributes->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
        const auto effective = makeRef<TQEffectivePageAttributesConcrete>(*attributes);
        const auto model = makeRef<TQNewPageModel>(
            Rect{{0, 0}, {612, 792}}, effective->marginsAndOrientation()->pageMargins(), false, effective,
            TQPlannedFloatingElements{makeRef<TQPlannedFloatingElement>(
                makeRef<TQFloatingElement>(textBox_, QStringLiteral("FE-box"), 0, MakePoint(10, 20)), nullptr)},
            0, true);
        model->setPageNumber(1);
        model->setPageRangeStart(30);
        return makeRef<TQPlannedPage>(model);
    }

    static Ref<const TQExternalCitation> citation(const char* text) {
        return TQExternalCitation::citationWithTempCitation(AttributedString(QString::fromUtf8(text)));
    }
    static Ref<const TQStoryPoint> storyPoint(const char* name) {
        return makeRef<TQStoryPoint>(QString::fromUtf8(name), TQStoryPoint::Identifications{},
                                     TQStoryPoint::Identifications{}, 0, 0, nullptr, nullptr, 0);
    }

    const Ref<const TQExternalCitation> mainCitation_ = citation("[1]"), boxCitation_ = citation("[2]");
    const Ref<const TQStoryPoint> mainStoryPoint_ = storyPoint("main"), boxStoryPoint_ = storyPoint("boxed");
    const mapstest::FakeVariables variables_{};
    Placed p_;
    Ref<TQTextBox> textBox_;
    Ref<AttributedString> text_;
    TQSingleFrameLayoutResult result_;
    TQXRefMapConcrete xrefs_{nullptr, 0};
    TQCitationMap citations_;
    TQStoryPointMap storyPoints_;
};

TEST_P(TextBoxPass, TheBoxTextLandsInEveryMapAtTextBoxLocations) {
    layOutAndPass();
    ASSERT_FALSE(result_.lines.empty());

    // Cross references: both headings are targets, both references are filed under theirs.
    const TQXRefMapTargetItem* boxed = xrefs_.targetItemForID(QStringLiteral("box-1"));
    ASSERT_TRUE(boxed);
    ASSERT_TRUE(boxed->targetRendering());
    EXPECT_EQ(boxed->xRefItemType(), kTQXRefItemAutotitle);
    EXPECT_TRUE(sameLocation(boxed->textLocation(), inBox(p_.box, p_.boxHeading)));
    EXPECT_TRUE(boxed->documentPart()->isMainColumn());
    const TQXRefMapTargetItem* intro = xrefs_.targetItemForID(QStringLiteral("main-1"));
    ASSERT_TRUE(intro);
    EXPECT_TRUE(sameLocation(intro->textLocation(), TQTextLocationMakePlain(p_.mainHeading)));

    const TQXRefMapReferenceItem* fromMain = xrefs_.referenceItemForID(QStringLiteral("xr-main"));
    const TQXRefMapReferenceItem* fromBox = xrefs_.referenceItemForID(QStringLiteral("xr-box"));
    ASSERT_TRUE(fromMain);
    ASSERT_TRUE(fromBox);
    EXPECT_TRUE(sameLocation(fromMain->textLocation(), TQTextLocationMakePlain(p_.mainReference)));
    EXPECT_TRUE(sameLocation(fromBox->textLocation(), inBox(p_.box, p_.boxReference)));
    const TQXRefMapReferenceItems references = xrefs_.sortedArrayOfReferencesToTarget(QStringLiteral("box-1"));
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0].get(), fromMain);
    EXPECT_EQ(references[1].get(), fromBox);
    // The target's record is the box's place on its page.
    const TQXRefKimboaInfoFields& landed = TQXRefKimboaInfoConcrete::fieldsOf(boxed->kimboaInfo().get());
    EXPECT_EQ(landed.pageNumberString, QStringLiteral("1"));
    EXPECT_TRUE(sameLocation(landed.textLocation, inBox(p_.box, p_.boxHeading)));

    // Citations and story points: the box's records by the box's place, the main text's after it
    // at plain locations.
    ASSERT_EQ(citations_.recordCount(), 2u);
    EXPECT_EQ(citations_.records()[0].citation, boxCitation_);
    EXPECT_TRUE(sameLocation(citations_.records()[0].textLocation, inBox(p_.box, p_.boxCitation)));
    EXPECT_EQ(citations_.records()[1].citation, mainCitation_);
    EXPECT_TRUE(sameLocation(citations_.records()[1].textLocation, TQTextLocationMakePlain(p_.mainCitation)));
    ASSERT_EQ(storyPoints_.recordCount(), 2u);
    EXPECT_EQ(storyPoints_.records()[0].storyPoint, boxStoryPoint_);
    EXPECT_TRUE(sameLocation(storyPoints_.records()[0].textLocation, inBox(p_.box, p_.boxStoryPoint)));
    EXPECT_EQ(storyPoints_.records()[1].storyPoint, mainStoryPoint_);
    EXPECT_TRUE(sameLocation(storyPoints_.records()[1].textLocation, TQTextLocationMakePlain(p_.mainStoryPoint)));
}

TEST_P(TextBoxPass, TheLineHoldingTheBoxIsVisitedByThePass) {
    layOutAndPass();
    const auto holding = std::find_if(result_.lines.begin(), result_.lines.end(), [&](const Ref<TQLineStrike>& line) {
        return line->logicalOffset() <= p_.box && p_.box < line->logicalOffset() + line->logicalLength();
    });
    ASSERT_NE(holding, result_.lines.end());
    const std::uint32_t flags = (*holding)->layoutLineFlags();
    EXPECT_TRUE(flags & kTQLineHasXRefItems);
    EXPECT_TRUE(flags & kTQLineHasCitations);
    EXPECT_TRUE(flags & kTQLineHasStoryPoints);
}

// The box's heading is numbered by the document's map at its place inside the box, after the
// main text's heading, and listed by the outline in that order; its entry persists between flows
// and goes with damage at the box.
TEST_P(TextBoxPass, AHeadingInABoxIsNumberedByTheDocumentsAutotitleMap) {
    const auto autotitles = makeRef<TQAutotitleMap>();
    autotitles->setScheme(mapstest::numberedSetup());
    autotitles->setTotalTextLength(text_->length());
    autotitles->resetPointers();
    layOutAndPass(autotitles.get());
    const auto numbered = [&](const char* target) {
        const TQXRefMapTargetItem* item = xrefs_.targetItemForID(QString::fromLatin1(target));
        return item && item->kimboaInfo() &&
               TQXRefKimboaInfoConcrete::fieldsOf(item->kimboaInfo().get()).autotitleRenderingInfo != nullptr;
    };
    EXPECT_TRUE(numbered("main-1"));
    EXPECT_TRUE(numbered("box-1"));

    ASSERT_EQ(autotitles->elementsCount(), 2u);
    const TQAutotitleMapElement& intro = autotitles->elements()[0];
    const TQAutotitleMapElement& boxed = autotitles->elements()[1];
    EXPECT_FALSE(intro.isInTextBox());
    EXPECT_EQ(intro.offset, p_.mainHeading);
    EXPECT_EQ(intro.position, 1);
    EXPECT_TRUE(boxed.isInTextBox());
    EXPECT_EQ(boxed.offset, p_.box);
    EXPECT_EQ(boxed.inner, p_.boxHeading);
    EXPECT_EQ(boxed.position, 2);
    EXPECT_EQ(autotitles->getOutlineCaptionForMapLocation(1, nullptr),
              QStringLiteral("2 Boxed") + QChar(TQEndOfTextCharacter));
    EXPECT_EQ(autotitles->mapLocationToTextOffset(1), p_.box);

    TQOutlineMap outline;
    outline.updateWithAutotitleMap(autotitles.get(), nullptr, true);
    ASSERT_EQ(outline.count(), 2u);
    EXPECT_EQ(outline.elements()[0].fGivenNumber, 1);
    EXPECT_EQ(outline.elements()[1].fGivenNumber, 2);
    EXPECT_EQ(outline.elements()[1].fOriginalIndex, 1u);

    // The next flow meets the same places; damage at the box takes its entry along.
    autotitles->resetPointers();
    layOutAndPass(autotitles.get());
    EXPECT_EQ(autotitles->elementsCount(), 2u);
    autotitles->applyDemage(TQTextModelDemage{.start = p_.box, .end = p_.box + 1});
    ASSERT_EQ(autotitles->elementsCount(), 1u);
    EXPECT_FALSE(autotitles->elements()[0].isInTextBox());
}

// A heading after the box in the box's paragraph is numbered after the box's heading in the first
// layout: the box's text is laid out once its paragraph is pushed, after the paragraph's own
// headings.
TEST_P(TextBoxPass, AHeadingAfterTheBoxInItsParagraphCountsTheBoxsHeading) {
    const Ref<TQCharacterStyle> style = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    TextBuilder main(style);
    main.add(run(TQAutotitleCharacter, 5),
             {{kInlineAutotitleKey, TQAutotitle::autotitleWithFlowSpec({0, 0}, main.styled(QStringLiteral("Intro")),
                                                                       QStringLiteral("main-1"))}});
    main.add(QStringLiteral("\r"));
    const std::uint64_t box = main.add(*textBox_->modelString(*main.attributes()));
    const std::uint64_t after =
        main.add(run(TQAutotitleCharacter, 5),
                 {{kInlineAutotitleKey, TQAutotitle::autotitleWithFlowSpec({0, 0}, main.styled(QStringLiteral("After")),
                                                                           QStringLiteral("main-2"))}});
    text_ = main.finish();
    const auto autotitles = makeRef<TQAutotitleMap>();
    autotitles->setScheme(mapstest::numberedSetup());
    autotitles->setTotalTextLength(text_->length());
    autotitles->resetPointers();
    layOutAndPass(autotitles.get());

    ASSERT_EQ(autotitles->elementsCount(), 3u);
    EXPECT_EQ(autotitles->elements()[1].offset, box);
    EXPECT_TRUE(autotitles->elements()[1].isInTextBox());
    EXPECT_EQ(autotitles->elements()[1].position, 2);
    EXPECT_EQ(autotitles->elements()[2].offset, after);
    EXPECT_EQ(autotitles->elements()[2].position, 3);
}

// A bookmark in a box is made with the variables the main text has: a target at its place in the
// box, listed by the bookmarks map.
TEST_P(TextBoxPass, ABookmarkInABoxIsATarget) {
    layOutAndPass();
    const TQXRefMapTargetItem* bookmark = xrefs_.targetItemForID(QStringLiteral("bm-box"));
    ASSERT_TRUE(bookmark);
    EXPECT_TRUE(bookmark->targetRendering());
    EXPECT_TRUE(sameLocation(bookmark->textLocation(), inBox(p_.box, p_.boxBookmark)));
    ASSERT_EQ(xrefs_.bookmarksMap().count(), 1u);
    EXPECT_TRUE(sameLocation(xrefs_.bookmarksMap().items()[0].textLocation, inBox(p_.box, p_.boxBookmark)));
}

// The box floating on a page whose text holds nothing the maps record: the page goes through the
// pass for the box, whose records stand in the floating element's part (cross references) or
// where its page range starts (citations, story points).
TEST_P(TextBoxPass, AFloatingBoxIsWalkedInItsElementsPart) {
    static const TQTableRenderingFactory renderings;
    const ScopedHook<const TQLayoutRenderingFactory*> layout(TQLayoutRenderingFactory::factoryHook(), &renderings);
    const ScopedHook<const TQInlineGlypherFactory*> glyphers(TQInlineGlypherFactory::factoryHook(),
                                                             &TQRenderInlineGlypherFactory::shared());
    const Ref<TQPlannedPage> page = floatingBoxPage();
    ASSERT_TRUE(page->recordsInPostRenderingPass());
    EXPECT_FALSE(page->standsAlone());
    TQLineNumberingState numbering;
    xrefs_.startKimboa();
    page->performPostRenderingPass(&xrefs_, numbering, &citations_, &storyPoints_);
    xrefs_.finishKimboa();

    const TQXRefMapTargetItem* boxed = xrefs_.targetItemForID(QStringLiteral("box-1"));
    ASSERT_TRUE(boxed);
    ASSERT_TRUE(boxed->targetRendering());
    EXPECT_TRUE(sameLocation(boxed->textLocation(), inBox(0, p_.boxHeading)));
    const TQDocumentPart* part = boxed->documentPart().get();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->type(), kDP_FloatingElement);
    EXPECT_EQ(part->uniqueID(), QStringLiteral("FE-box"));
    EXPECT_EQ(part->pageRangeStart(), 30u);
    const TQXRefMapReferenceItem* fromBox = xrefs_.referenceItemForID(QStringLiteral("xr-box"));
    ASSERT_TRUE(fromBox);
    EXPECT_TRUE(sameLocation(fromBox->textLocation(), inBox(0, p_.boxReference)));
    EXPECT_EQ(fromBox->documentPart()->uniqueID(), QStringLiteral("FE-box"));

    ASSERT_EQ(citations_.recordCount(), 1u);
    EXPECT_TRUE(sameLocation(citations_.records()[0].textLocation, inBox(30, p_.boxCitation)));
    ASSERT_EQ(storyPoints_.recordCount(), 1u);
    EXPECT_TRUE(sameLocation(storyPoints_.records()[0].textLocation, inBox(30, p_.boxStoryPoint)));

    // After the element the main text's records are plain again.
    citations_.addCitation(mainCitation_.get(), 45);
    EXPECT_TRUE(sameLocation(citations_.records()[1].textLocation, TQTextLocationMakePlain(45)));
}

// The document of a planned page: its variables and autotitle map.
class PageDocument final : public TQPlannedPageOwner {
public:
    PageDocument(const TQTextVariableProvider& variables, TQAutotitleMap& autotitles)
        : variables_(variables), autotitles_(autotitles) {}
    const TQTextVariableProvider* variableProvider() const override { return &variables_; }
    const TQLayoutProcessOwner* layoutProcessOwner() const override { return nullptr; }
    std::uint64_t lastFlowPageCount() const override { return 1; }
    TQAutotitleResolver* autotitleResolver() const override { return &autotitles_; }
    TQAutotitleHooterResolver* autotitleHooterResolver() const override { return &autotitles_; }
    const TQNoteStreamContainer* noteStreamContainer() const override { return nullptr; }
    const TQXReferenceResolver* xrefResolver() const override { return nullptr; }

private:
    const TQTextVariableProvider& variables_;
    TQAutotitleMap& autotitles_;
};

// The floating box's heading is numbered by the page's document where the page's text starts (0 for
// a page without lines), after the text's heading there, in the element's story; drawn, the box
// asks at the same place.
TEST_P(TextBoxPass, AHeadingInAFloatingBoxIsNumberedWhereItsPageStarts) {
    static const TQTableRenderingFactory renderings;
    const ScopedHook<const TQLayoutRenderingFactory*> layout(TQLayoutRenderingFactory::factoryHook(), &renderings);
    const auto autotitles = makeRef<TQAutotitleMap>();
    autotitles->setScheme(mapstest::numberedSetup());
    autotitles->setTotalTextLength(text_->length());
    autotitles->resetPointers();
    layOutAndPass(autotitles.get());
    ASSERT_EQ(autotitles->elementsCount(), 2u);

    const ScopedHook<const TQInlineGlypherFactory*> glyphers(TQInlineGlypherFactory::factoryHook(),
                                                             &TQRenderInlineGlypherFactory::shared());
    const PageDocument document(variables_, *autotitles);
    const Ref<TQPlannedPage> page = floatingBoxPage();
    page->setDocument(&document);
    TQLineNumberingState numbering;
    xrefs_.startKimboa();
    page->performPostRenderingPass(&xrefs_, numbering, &citations_, &storyPoints_);
    xrefs_.finishKimboa();
    ASSERT_EQ(page->logicalOffset(), 0u);
    ASSERT_EQ(autotitles->elementsCount(), 3u);
    EXPECT_EQ(autotitles->elements()[0].offset, p_.mainHeading);
    EXPECT_FALSE(autotitles->elements()[0].isInTextBox());
    const TQAutotitleMapElement& floating = autotitles->elements()[1];
    EXPECT_EQ(floating.offset, 0u);
    EXPECT_EQ(floating.inner, p_.boxHeading);
    EXPECT_EQ(floating.story, std::uint64_t(qHash(QStringLiteral("FE-box"))));
    EXPECT_EQ(floating.position, 2);

    ASSERT_TRUE(page->makeRenderedPage());
    EXPECT_EQ(autotitles->elementsCount(), 3u);
}

// A box's text beside the lines or floating is laid out again when its page is drawn, after the
// flow cycle, whose own maps are gone by then: its references resolve with the document's map all
// the same. The reference renderer records, for each reference it renders, whether its resolver
// has the target; the last rendering of each is what the page shows.
TEST_P(TextBoxPass, ReferencesInABoxResolveWhenItsPageIsDrawnAfterTheFlow) {
    static const TQTableRenderingFactory renderings;
    const ScopedHook<const TQLayoutRenderingFactory*> layout(TQLayoutRenderingFactory::factoryHook(), &renderings);
    const ScopedHook<const TQInlineGlypherFactory*> glyphers(TQInlineGlypherFactory::factoryHook(),
                                                             &TQRenderInlineGlypherFactory::shared());
    std::map<QString, bool> resolved;
    const ScopedHook<TQReferenceRenderer> renderer(
        TQReferenceRendererHook(),
        TQReferenceRenderer(
            [&](const TQReference& reference, const TQXReferenceResolver* resolver, const Dictionary& attributes) {
                const bool found = resolver && resolver->xRefItemForKey(reference.xRefTargetID());
                resolved[reference.uniqueID()] = found;
                return Ref<const AttributedString>(makeRef<AttributedString>(
                    found ? QStringLiteral("page 1") : QStringLiteral("page #"), Ref<const Dictionary>(&attributes)));
            }));

    // A floating box on the first page with a reference to the main text's heading.
    const Ref<TQCharacterStyle> style = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    TextBuilder floating(style);
    floating.add(QStringLiteral("Also "));
    floating.add(run(TQReferenceCharacter, 6),
                 {{kInlineReferenceKey,
                   makeRef<TQReference>(QStringLiteral("main-1"), nullptr, QStringLiteral("xr-floating"), 6)}});
    const auto element = makeRef<TQFloatingElement>(TQTextBox::textBoxWithText(*floating.finish(), {160, 60}),
                                                    QStringLiteral("FE-box"), 0, MakePoint(300, 500));
    text_->addAttributeValueRange(kFloatingElementsKey, TQFloatingElementsContainer::withAllElements({element}),
                                  Range{0, text_->length()});
    const auto model = makeRef<TQTextModel>(*text_, nullptr, mapstest::numberedSetup(), nullptr, nullptr, nullptr,
                                            TQIndexList{}, nullptr, 0);
    TQPageMap pageMap;
    pageMap.setPaperSize({612, 792}, false);
    TQDocumentFlow flow(*model, pageMap);
    flow.flowOwner().setVariableProvider(&variables_);
    const TQPlannedPages pages = flow.flowUntilSettled();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_TRUE(flow.xrefMap()->referenceItemForID(QStringLiteral("xr-box")));
    ASSERT_TRUE(flow.xrefMap()->referenceItemForID(QStringLiteral("xr-floating")));

    ASSERT_TRUE(pages[0]->makeRenderedPage());
    for (const char* id : {"xr-main", "xr-box", "xr-floating"}) {
        ASSERT_TRUE(resolved.contains(QString::fromLatin1(id))) << id;
        EXPECT_TRUE(resolved[QString::fromLatin1(id)]) << id << " drawn unresolved";
    }
}

// Headings in a box inside the box and in a table cell are numbered by the document's map in the
// document's one flow, in document order, at places that nest: the outer box's offset, the inner
// box's offset in the outer box's text, the heading's offset in the inner text; the table's offset,
// the cell's index as its story, the heading's offset in the cell.
TEST_P(TextBoxPass, HeadingsInABoxInABoxAndInACellAreNumberedInDocumentOrder) {
    static const TQTableRenderingFactory renderings;
    const ScopedHook<const TQLayoutRenderingFactory*> layout(TQLayoutRenderingFactory::factoryHook(), &renderings);
    const ScopedHook<const TQInlineGlypherFactory*> glyphers(TQInlineGlypherFactory::factoryHook(),
                                                             &TQRenderInlineGlypherFactory::shared());
    const Ref<TQCharacterStyle> style = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    const auto heading = [&](TextBuilder& text, const char* title) {
        return text.add(run(TQAutotitleCharacter, 5),
                        {{kInlineAutotitleKey, TQAutotitle::autotitleWithFlowSpec(
                                                   {0, 0}, text.styled(QString::fromLatin1(title)), QString())}});
    };
    TextBuilder inner(style);
    const std::uint64_t innerHeading = heading(inner, "Inner");
    const Ref<TQTextBox> innerBox = TQTextBox::textBoxWithText(*inner.finish(), {120, 40});
    innerBox->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(0));
    TextBuilder outer(style);
    heading(outer, "Outer");
    outer.add(QStringLiteral(" "));
    const std::uint64_t innerAt = outer.add(*innerBox->modelString(*outer.attributes()));
    const Ref<TQTextBox> outerBox = TQTextBox::textBoxWithText(*outer.finish(), {160, 90});
    outerBox->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(GetParam()));
    TextBuilder cellText(style);
    heading(cellText, "Cell");
    const std::vector<Ref<const TQTableCell>> cells{
        makeRef<TQTableCell>(TQGridRectMake(0, 0, 1, 1), cellText.finish()),
        makeRef<TQTableCell>(TQGridRectMake(1, 0, 1, 1),
                             makeRef<AttributedString>(QStringLiteral("x") + mapstest::kEOT, cellText.attributes()))};
    const auto table =
        makeRef<TQTable>(cells, TQTableGrid({100, 100}, {TQTableGrid::kNewRowHeight}, 0, false), 0, 0, 7);

    TextBuilder main(style);
    heading(main, "Intro");
    main.add(QStringLiteral("\r"));
    const std::uint64_t outerAt = main.add(*outerBox->modelString(*main.attributes()));
    main.add(QStringLiteral("\r"));
    const std::uint64_t tableAt = main.add(*table->modelString(*main.attributes()));
    main.add(QStringLiteral("\r"));
    const std::uint64_t after = heading(main, "After");
    const auto model = makeRef<TQTextModel>(*main.finish(), nullptr, mapstest::numberedSetup(), nullptr, nullptr,
                                            nullptr, TQIndexList{}, nullptr, 0);
    TQPageMap pageMap;
    pageMap.setPaperSize({612, 792}, false);
    TQDocumentFlow flow(*model, pageMap);
    flow.flowUntilSettled();
    ASSERT_EQ(flow.flowCount(), 1);

    const TQAutotitlePlace places[] = {
        TQAutotitlePlace(0),
        TQAutotitlePlace(outerAt, 0, 0),
        TQAutotitlePlace(outerAt, 0, innerAt, {{{0, innerHeading}}}),
        TQAutotitlePlace(tableAt, 0, 0),
        TQAutotitlePlace(after),
    };
    const std::vector<TQAutotitleMapElement>& elements = flow.documentAutotitleMap().elements();
    ASSERT_EQ(elements.size(), std::size(places));
    for (std::size_t i = 0; i < std::size(places); ++i) {
        EXPECT_TRUE(elements[i].place() == places[i]) << i;
        EXPECT_EQ(elements[i].position, std::int64_t(i + 1)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(InlineAndWrappable, TextBoxPass, ::testing::Values(0, 3));

// The box notices within a table cell and in a note; nested or unmatched ones log and keep the
// outer box.
TEST(TextBoxNotices, LocationsInCellsAndNotesAndNoticesOutOfOrder) {
    const auto cited = TQExternalCitation::citationWithTempCitation(AttributedString(QStringLiteral("[c]")));
    TQCitationMap map;
    map.enterTableAtOffset(40);
    map.enterCellAtIndex(3);
    map.enterTextBoxAtOffset(2);
    map.addCitation(cited.get(), 7);
    map.exitTextBox();
    map.addCitation(cited.get(), 9);
    map.exitTable();
    ASSERT_EQ(map.recordCount(), 2u);
    EXPECT_TRUE(sameLocation(map.records()[0].textLocation,
                             TQTextLocationMakeByMakingInline(kBox, 7, TQTextLocationMakeTableCell(40, 3, 2))));
    EXPECT_TRUE(sameLocation(map.records()[1].textLocation, TQTextLocationMakeTableCell(40, 3, 9)));

    TQStoryPointMap notes;
    const auto point = makeRef<TQStoryPoint>(QStringLiteral("p"), TQStoryPoint::Identifications{},
                                             TQStoryPoint::Identifications{}, 0, 0, nullptr, nullptr, 0);
    notes.enterNoteAtTextLocation(TQTextLocationMakePlain(100));
    notes.enterTextBoxAtOffset(4);
    notes.addStoryPoint(point.get(), nullptr, 1);
    notes.exitTextBox();
    notes.exitNote();
    ASSERT_EQ(notes.recordCount(), 1u);
    EXPECT_TRUE(notes.records()[0].inNote);
    EXPECT_TRUE(sameLocation(notes.records()[0].textLocation, TQTextLocationMakePlain(100)));
    EXPECT_TRUE(sameLocation(notes.records()[0].noteTextLocation, inBox(4, 1)));

    LogCapture log;
    TQCitationMap nested;
    nested.exitTextBox();
    nested.enterTextBoxAtOffset(5);
    nested.enterTextBoxAtOffset(1);
    nested.addCitation(cited.get(), 2);
    nested.exitTextBox();
    nested.addCitation(cited.get(), 3);
    nested.exitTextBox();
    nested.addCitation(cited.get(), 8);
    ASSERT_EQ(nested.recordCount(), 3u);
    EXPECT_TRUE(sameLocation(nested.records()[0].textLocation, inBox(5, 2)));
    EXPECT_TRUE(sameLocation(nested.records()[1].textLocation, inBox(5, 3)));
    EXPECT_TRUE(sameLocation(nested.records()[2].textLocation, TQTextLocationMakePlain(8)));
    EXPECT_EQ(log.messages().size(), 2);

    TQXRefMapConcrete xrefs(nullptr, 0);
    xrefs.exitTextBox();
    xrefs.enterTextBoxAtOffset(1);
    xrefs.enterTextBoxAtOffset(2);
    EXPECT_EQ(log.messages().size(), 4);
}

}  // namespace
}  // namespace kavrit
