/*
 * Drives the cross-reference format controls and the target preview directly and reads back what
 * they hold. A format goes into the editor through setFormat and comes out through getFormat, and
 * a single element goes through a panel with fillFromElement and elementFromControls, so these
 * tests are mostly round trips. The preview asks a stub data source, whose fields a test rewrites
 * between queries. The popup is set up twice from one map, before and after the map gains a
 * target.
 */
#include "app/autotitleui/TQXRefTargetPreview.h"
#include "app/autotitleui/TQXrefFormatEditor.h"

#include "maps/TQXRefMapConcrete.h"

#include "base/unicode/TQUDB.h"

#include "model/content/TQNote.h"
#include "model/strings/TQDocumentPart.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using RF = TQReferenceFormatElement;
using RFType = TQReferenceFormatElementType;

Ref<const TQReferenceFormat> referenceFormatOf(TQReferenceFormatElements elements, std::optional<QString> name = {}) {
    return TQReferenceFormat::referenceFormatWithElements(std::move(elements), std::move(name));
}

TEST(XrefFormatField, FormatsReadBackAsShownWithTheFieldsName) {
    TQXrefFormatEditor field;
    const auto format =
        referenceFormatOf({RF::freeTextElementWithText(QStringLiteral("see ")), RF::pageNumberElement(),
                           RF::freeTextElementWithText(QStringLiteral(", ")), RF::autotitleTitleElement()},
                          QStringLiteral("Mine"));
    field.setFormat(*format);
    const Ref<const TQReferenceFormat> shown = field.getFormat();
    EXPECT_TRUE(shown->isDeeplyEqual(*format, false));
    EXPECT_EQ(shown->formatName(), QStringLiteral("Mine"));
    for (const auto& element : shown->elements()) EXPECT_FALSE(element->isStyled()) << "the surrounding style";

    // Setting an empty, unnamed format over the previous one shows that neither old elements nor
    // the name "Mine" linger in the field.
    field.setFormat(*referenceFormatOf({}));
    EXPECT_TRUE(field.getFormat()->elements().empty());
    EXPECT_EQ(field.getFormat()->formatName(), std::nullopt);
}

TEST(XrefFormatField, BadgesNameTheirElements) {
    // The level is stored from zero but shown from one, so type 6 with level 2 reads "prev#3".
    // Type 12 stands for a type without a badge text of its own, which gives "?" instead of an
    // empty badge.
    struct Case {
        std::int32_t type;
        std::int64_t level;
        const char* badge;
    } cases[] = {
        {1, 0, "Page #"},
        {2, 0, "Note #"},
        {3, 0, "Auto-title format"},
        {4, 0, "Auto-title title"},
        {5, 0, "Auto-title curr#"},
        {6, 2, "Auto-title prev#3"},
        {7, 0, "Autotitle range start"},
        {8, 0, "Autotitle range end"},
        {9, 0, "Image title"},
        {12, 0, "?"},
    };
    for (const Case& c : cases) {
        const TQReferenceFormatElementRendering badge(c.type, c.level);
        EXPECT_EQ(badge.displayString(), QString::fromUtf8(c.badge)) << c.type;
        EXPECT_EQ(badge.hasPopup(), c.type == 6) << c.type;
    }
}

TEST(XrefFormatField, TheLevelMenuChangesOnlyASelectedPreviousNumber) {
    TQXrefFormatEditor field;
    field.setFormat(*referenceFormatOf({RF::autotitlePreviousNumberElement(), RF::pageNumberElement()}));
    // The length comes first: one character at location 0 covers the first element, because each
    // element here takes up one character of the field.
    field.editor().selectTextLocationRange(TQTextLocationRangeMake(1, TQTextLocationMakePlain(0)));
    field.setPreviousElementLevel(2);
    Ref<const TQReferenceFormat> shown = field.getFormat();
    ASSERT_EQ(shown->elements().size(), 2u);
    EXPECT_EQ(TQReferenceFormatElementPreviousLevelIndex(*shown->elements()[0]), 2);
    const auto token = TQReferenceFormatElementToken(shown->elements()[0]);
    EXPECT_EQ(objectCast<const TQReferenceFormatElementRendering>(token.copyGlypher().get())->displayString(),
              QStringLiteral("Auto-title prev#3"));

    // Now the page number alone is selected. Level 5 must be dropped altogether: it may not land
    // on the page number, nor on the previous number beside it, which keeps level 2.
    field.editor().selectTextLocationRange(TQTextLocationRangeMake(1, TQTextLocationMakePlain(1)));
    field.setPreviousElementLevel(5);
    shown = field.getFormat();
    EXPECT_EQ(shown->elements()[1]->type(), std::int32_t(RFType::PageNumber)) << "not a previous number";
    EXPECT_EQ(TQReferenceFormatElementPreviousLevelIndex(*shown->elements()[0]), 2);
}

TEST(XrefFormatField, OnlyPageNumbersEditOnDoubleClick) {
    EXPECT_TRUE(TQReferenceFormatElementToken(RF::pageNumberElement()).shouldEditOnDoubleClick());
    EXPECT_FALSE(TQReferenceFormatElementToken(RF::noteSymbolElement()).shouldEditOnDoubleClick());
    // Calling the panel directly is refused too, so the limit does not rest on the double-click
    // check alone.
    EXPECT_FALSE(TQReferenceFormatElementToken(RF::noteSymbolElement()).runEditPanel());
}

TEST(PageNumberTextsPanel, ANewElementShowsHashWithEveryConditionOffAndTickedConditionsStoreTheirText) {
    using Panel = TQConditionalReferenceFormatElementEditor;
    Panel panel;
    const Ref<const RF> element = RF::pageNumberElement();
    panel.fillFromElement(*element);
    EXPECT_EQ(panel.defaultField()->text(), QStringLiteral("#"));
    for (int i = 0; i < Panel::kConditionCount; ++i) {
        EXPECT_FALSE(panel.conditionBox(i)->isChecked()) << i;
        EXPECT_FALSE(panel.conditionField(i)->isEnabled()) << i;
        // The placeholder is real text in a disabled field, so storing has to go by the tick and
        // not by whether the field holds text.
        EXPECT_EQ(panel.conditionField(i)->text(), QStringLiteral("<use default>")) << i;
    }
    // Ticking clears the placeholder. This condition is then left empty on purpose, to be stored
    // as an empty text below.
    panel.conditionBox(2)->setChecked(true);
    EXPECT_TRUE(panel.conditionField(2)->text().isEmpty());
    EXPECT_TRUE(panel.conditionField(2)->isEnabled());
    panel.conditionBox(4)->setChecked(true);
    panel.conditionField(4)->setText(QStringLiteral("overleaf"));
    const Ref<const RF> edited = panel.elementFromControls(*element);
    const Dictionary& contents = *edited->contents();
    // The default plus the two ticked conditions, 2 and 4. An unticked condition leaves no key, so
    // its "<use default>" never reaches the contents.
    EXPECT_EQ(contents.count(), 3u);
    EXPECT_EQ(contents.valueForKey<String>(kTQReferenceFormatDefaultKey)->string(), QStringLiteral("#"));
    // A ticked but empty condition keeps its key, which sets it apart from an unticked one. Qt
    // compares a null QString equal to an empty one.
    EXPECT_EQ(contents.valueForKey<String>(kTQReferenceFormatAboveSamePageKey)->string(), QString());
    EXPECT_EQ(contents.valueForKey<String>(kTQReferenceFormatNextPageKey)->string(), QStringLiteral("overleaf"));

    // A fresh panel has no state from the editing above, so its ticks can come only from the
    // stored contents.
    Panel again;
    again.fillFromElement(*edited);
    EXPECT_TRUE(again.conditionBox(4)->isChecked());
    EXPECT_EQ(again.conditionField(4)->text(), QStringLiteral("overleaf"));
    EXPECT_FALSE(again.conditionBox(0)->isChecked());
}

// ---- The preview

TEST(XRefTargetPreview, ImagesShrinkToFitKeepingProportionsSmallOnesKeepTheirSize) {
    // One factor scales both sides: the smaller of the two limit ratios, and no more than 1. For
    // 800x600 within 200x100 the ratios are 1/4 and 1/6, so 1/6 wins and gives 133.33x100.
    struct Case {
        Size natural, limit, shown;
    } cases[] = {
        {{100, 50}, {200, 200}, {100, 50}},
        {{400, 100}, {200, 200}, {200, 50}},
        {{100, 400}, {200, 200}, {50, 200}},
        {{800, 600}, {200, 100}, {400.0 / 3, 100}},
    };
    for (const Case& c : cases) {
        const Size shown = TQXRefPreviewImageSize(c.natural, c.limit.width, c.limit.height);
        EXPECT_DOUBLE_EQ(shown.width, c.shown.width) << c.natural.width << "x" << c.natural.height;
        EXPECT_DOUBLE_EQ(shown.height, c.shown.height) << c.natural.width << "x" << c.natural.height;
    }
}

// Answers the preview from plain fields. Type 0 means nothing is selected, and the part and
// document stay null until a test sets them.
struct PreviewSource final : TQXRefTargetPreviewDataSource {
    std::int32_t selectedTargetItemType() const override { return type; }
    TQTextLocation targetTextLocation() const override { return location; }
    Ref<const TQDocumentPart> targetDocumentPart() const override { return part; }
    Ref<const AttributedString> documentString() const override { return document; }
    const TQTextVariableProvider* variableProvider() const override { return nullptr; }
    TQAutotitleMap* autotitleMap() const override { return nullptr; }
    std::int32_t type = 0;
    TQTextLocation location = TQTextLocationMakePlain(0);
    Ref<const TQDocumentPart> part;
    Ref<const AttributedString> document;
};

class PreviewNote final : public TQNote {
public:
    explicit PreviewNote(Ref<AttributedString> text) : TQNote(AdoptText{}, std::move(text), nullptr) {}
};

TEST(XRefTargetPreview, NothingSelectedIsBlankAndABookmarkInANoteShowsItsParagraph) {
    TQUDB_Initialize();
    // Declared before the preview, which is given its address, so it is destroyed after the
    // preview.
    PreviewSource source;
    source.document = AttributedString::make(QStringLiteral("main text") + QChar(TQEndOfTextCharacter));
    TQXRefTargetPreview preview;
    preview.setDataSource(&source);
    preview.refresh();
    EXPECT_FALSE(preview.attributedString());
    EXPECT_FALSE(preview.strikeBox());

    const auto note = makeRef<PreviewNote>(
        AttributedString::make(QStringLiteral("first\rsecond mark here\rthird") + QChar(TQEndOfTextCharacter)));
    // The target is now a place inside the note, not in the main text, so the preview must read
    // from the part and not from documentString().
    source.type = 3;
    source.part = TQDocumentPart::documentPartWithNote(note);
    // "first" and its return fill 0 to 5, so the second paragraph runs from 6 to 22 and location
    // 10 falls within "second". The whole paragraph is expected, closing return included.
    source.location = TQTextLocationMakePlain(10);
    // No refresh() follows the changes to the source, so this call has to reflect the new fields
    // by itself.
    const Ref<AttributedString> shown = preview.attributedString();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->string(), QStringLiteral("second mark here\r"));
}

TEST(AssignVirtualTargetPopup, WithoutVirtualTargetsOnlyTheTitleShowsDisabled) {
    TQAssignVirtualTargetPopup popup;
    TQXRefMapConcrete map(nullptr, 0);
    popup.setupWithXRefMap(&map);
    EXPECT_FALSE(popup.isEnabled());
    EXPECT_EQ(popup.text(), QStringLiteral("Assign Virtual Target"));
    EXPECT_TRUE(popup.targetIDs().isEmpty());
    // The same popup is set up again from the same map, now with one target. The list must hold
    // just that ID, without the title as an entry.
    map.getOrMakeTargetForID(QStringLiteral("later"));
    popup.setupWithXRefMap(&map);
    EXPECT_TRUE(popup.isEnabled());
    EXPECT_EQ(popup.targetIDs(), QStringList{"later"});
    QStringList chosen;
    QObject::connect(&popup, &TQAssignVirtualTargetPopup::targetChosen, [&chosen](const QString& id) { chosen << id; });
    // An empty ID must emit nothing, so the list below holds one entry after two calls.
    popup.chooseTarget(QString());
    popup.chooseTarget(QStringLiteral("later"));
    EXPECT_EQ(chosen, QStringList{"later"});
}

}  // namespace
}  // namespace kavrit
