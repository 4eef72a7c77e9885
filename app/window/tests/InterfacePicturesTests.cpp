// The shipped pictures the controls show: the list palette's level buttons and the direction
// buttons in each direction, the palettes' icons and surface tabs, the cross-reference dialog's
// target rows by type. Each picture must exist and be the one on the control, at both scales.

#include "DocumentTestSupport.h"

#include "app/autotitleui/TQAutotitlePalette.h"
#include "app/autotitleui/TQCrossReferencePalette.h"
#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/autotitleui/TQReferenceEditDialog.h"
#include "app/autotitleui/TQReferenceTargetRows.h"
#include "app/index/TQBibliographyTPalette.h"
#include "app/lists/TQReferenceTargetView.h"
#include "app/palettes/TQCharacterPalette.h"
#include "app/palettes/TQPagePalette.h"
#include "app/palettes/TQParagraphPalette.h"
#include "app/palettes/TQParagraphToolbarController.h"
#include "app/palettes/TQTablePalette.h"
#include "app/services/TQInterfaceIcon.h"
#include "app/services/TQInterfaceImage.h"
#include "app/styleui/TQListSectionPalettes.h"
#include "app/styleui/TQStyleListPalettes.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "layout/TQPostRenderingMaps.h"
#include "maps/TQAutotitleMap.h"
#include "maps/TQXRefMapConcrete.h"

#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QListWidget>
#include <QToolButton>

#include <functional>

namespace kavrit::documenttest {
namespace {

using InterfacePictures = DocumentTest;

// QImage compares images of different formats as unequal even if they look the same, so both sides
// of a comparison are brought to one format first.
QImage premultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// The named picture's pixels at the scale; null when there is no such picture.
QImage picture(const QString& name, double scale) {
    // bestRepresentation may answer with a picture of another scale. Checking the scale afterwards
    // turns that into a null image, so a missing double-size picture is not covered up by the
    // single-size one.
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    const QImage* pixels = image.bestRepresentation(scale);
    return pixels && image.scaleOf(*pixels) == scale ? premultiplied(*pixels) : QImage();
}

// The button shows the picture, and its alternate when highlighted, at one and two pixels a point.
void expectButtonShows(const QAbstractButton* button, const QString& name, const QString& alternate = {}) {
    // An ASSERT in a helper leaves the helper and not the calling test, so the remaining controls
    // are still checked.
    ASSERT_TRUE(button);
    EXPECT_EQ(TQButtonImageName(*button), name);
    for (const double scale : {1.0, 2.0}) {
        const QImage normal = picture(name, scale);
        ASSERT_FALSE(normal.isNull()) << name.toStdString() << " at " << scale;
        // The size in points is the same at both scales: 48 pixels at scale 2 are 24 points, as
        // are 24 pixels at scale 1.
        const QSize points = normal.size() / int(scale);
        EXPECT_EQ(button->iconSize(), points) << name.toStdString();
        // The name compared above is just a label on the button; this compares the pixels the icon
        // really delivers at this scale.
        EXPECT_TRUE(premultiplied(button->icon().pixmap(points, scale).toImage()) == normal)
            << "the button does not show " << name.toStdString() << " at " << scale;
        // Controls without a highlighted picture pass no alternate, and the check ends here for
        // them.
        if (alternate.isEmpty()) continue;
        // The highlighted picture is kept in the icon under its Active mode.
        const QImage highlighted = picture(alternate, scale);
        ASSERT_FALSE(highlighted.isNull()) << alternate.toStdString() << " at " << scale;
        EXPECT_TRUE(premultiplied(button->icon().pixmap(points, scale, QIcon::Active).toImage()) == highlighted)
            << "the highlighted button does not show " << alternate.toStdString() << " at " << scale;
    }
}

// Does for a bare palette picture what the function above does for a button: the side is in
// points, and the pixels must match at both scales.
void expectImageIs(const TQInterfaceImage& shown, const QString& name, double side) {
    EXPECT_FALSE(shown.isEmpty()) << name.toStdString();
    EXPECT_EQ(shown.size(), MakeSize(side, side)) << name.toStdString();
    for (const double scale : {1.0, 2.0}) {
        const QImage expected = picture(name, scale);
        ASSERT_FALSE(expected.isNull()) << name.toStdString() << " at " << scale;
        const QImage* pixels = shown.bestRepresentation(scale);
        ASSERT_TRUE(pixels) << name.toStdString();
        EXPECT_TRUE(premultiplied(*pixels) == expected) << "not " << name.toStdString() << " at " << scale;
    }
}

// A list palette client in one direction, with no list at the selection.
class DirectionListClient final : public TQListPaletteClient {
public:
    // The base class gets a function that finds no list, which leaves the direction as the one
    // thing this client tells the palette.
    explicit DirectionListClient(bool rtl) : TQListPaletteClient([] { return nullptr; }), rtl_(rtl) {}
    // Gives no attributes but still reports the direction, so the buttons must follow it even
    // without a list. The direction pointer may be null and is then skipped.
    Ref<const TQListLevelAttributes> getCurrentListLevelAttributes(std::int64_t*, bool* isRTL) override {
        if (isRTL) *isRTL = rtl_;
        return nullptr;
    }
    // The commands do nothing, as the test reads the buttons and never presses them.
    void incrementListLevel() override {}
    void decrementListLevel() override {}
    void resetListLevelToLevelZero() override {}
    void setCurrentListStartAtIndex(std::int64_t) override {}
    void setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>&) override {}

private:
    bool rtl_;
};

// The least a reference target needs for a row in the dialog: an identifier, shown as the title,
// and a type, which decides the picture.
class RowTarget final : public Object, public TQXRefTargetRendering {
public:
    RowTarget(QString id, std::int32_t type) : id_(std::move(id)), type_(type) {}
    std::int32_t xRefItemType() const override { return type_; }
    QString xRefTargetID() const override { return id_; }

private:
    QString id_;
    std::int32_t type_;
};

// Supplies the map with the text and a fixed page number; everything else a real document would
// offer is null here.
class RowMapOwner final : public TQXRefMapOwner {
public:
    const TQAutotitleSetup* autotitleSetup() const override { return nullptr; }
    const TQTextVariableProvider* variableProvider() const override { return nullptr; }
    const TQAutotitleMap* autotitleMap() const override { return nullptr; }
    QString pageNumberStringForOffset(std::uint64_t) const override { return QStringLiteral("1"); }
    const AttributedString* documentAttributedString() const override { return text.get(); }
    void addNoteRefreshRange(const TQNote&, Range) const override {}
    // Null until the test fills it, which has to happen before the map and the dialog look for the
    // text.
    Ref<AttributedString> text;
};

// Goes through the direction buttons, the palettes and the dialog's rows in turn. The palettes are
// shared objects, so the clients registered along the way must be taken off again.
TEST_F(InterfacePictures, EachControlShowsItsPictureInEachDirection) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Paragraph.kavrit")));
    ASSERT_TRUE(window);
    TQParagraphAttributesUIClient* paragraph = window->paragraphUI().getParagraphAttributesEditor();
    ASSERT_TRUE(paragraph);
    TQParagraphToolbarController& toolbar = window->paragraphToolbar();
    TQListPalette& list = TQListPalette::sharedPalette();
    // Asked for before any list button is looked up; the returned widget itself is not needed.
    list.paletteSurface();
    TQParagraphPalette& paragraphPalette = TQParagraphPalette::sharedPalette();
    QWidget* paragraphSurface = paragraphPalette.paletteSurface();

    // Buttons are given as functions, so each is looked up at the moment of its check, after the
    // controls were adjusted. An empty alternate means that no highlighted picture is compared.
    struct Shown {
        const char* control;
        std::function<const QAbstractButton*()> button;
        QString ltr, ltrAlternate, rtl, rtlAlternate;
    };
    // Right and left keep their places while their meaning turns round: the right button shows the
    // "up" picture left to right and the "down" picture right to left, and the left button the
    // opposite.
    const std::vector<Shown> buttons{
        {"list level right", [&] { return list.levelRightButton(); }, "list_up_ltr_N", {}, "list_down_rtl_N", {}},
        {"list level left", [&] { return list.levelLeftButton(); }, "list_down_ltr_N", {}, "list_up_rtl_N", {}},
        {"list level reset", [&] { return list.levelResetButton(); }, "list_reset_ltr_N", {}, "list_reset_rtl_N", {}},
        {"paragraph palette direction",
         [&] { return paragraphSurface->findChild<QAbstractButton*>(QStringLiteral("align_direction")); },
         "button_direction_ltr_n", "button_direction_ltr_h", "button_direction_rtl_n", "button_direction_rtl_h"},
        {"toolbar direction",
         [&] { return toolbar.directionButton(); },
         "button_direction_ltr_n",
         {},
         "button_direction_rtl_n",
         {}},
    };
    for (const bool rtl : {false, true}) {
        // Lives for one round, while the palette outlives it; it therefore has to be resigned at
        // the end of the round.
        DirectionListClient listClient(rtl);
        list.registerFrontListAttributesUIClient(&listClient);
        // The direction is set on the paragraph before its client is registered with the palette
        // and the toolbar is adjusted, so that both find the new value.
        paragraph->setCurrentParagraphAttribute(xml_direction,
                                                ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl)));
        paragraphPalette.registerFrontParagraphAttributesUIClient(paragraph);
        toolbar.adjust();
        for (const Shown& c : buttons) {
            SCOPED_TRACE(std::string(c.control) + (rtl ? ", right to left" : ", left to right"));
            expectButtonShows(c.button(), rtl ? c.rtl : c.ltr, rtl ? c.rtlAlternate : c.ltrAlternate);
        }
        // Both clients are taken off before the next direction registers its own, and before the
        // list client is destroyed.
        paragraphPalette.resignFrontParagraphAttributesUIClient(paragraph);
        list.resignFrontListAttributesUIClient(&listClient);
    }

    // The palettes' icons, small and normal, and the style palettes' surface tabs.
    const struct {
        // The style palettes are found by name and come as pointers, the others as references. The
        // last column marks those that also show pictures on their surface tabs.
        TQTPalette* palette;
        QString icon;
        bool surfaceTabs;
    } palettes[] = {
        {&TQCharacterTPalette::sharedPalette(), QStringLiteral("palette_icon_character"), false},
        {&TQParagraphTPalette::sharedPalette(), QStringLiteral("palette_icon_paragraph"), false},
        {&TQPageTPalette::sharedPalette(), QStringLiteral("palette_icon_page"), false},
        {&TQTablePalette::sharedPalette(), QStringLiteral("palette_icon_table"), false},
        {&TQAutotitlePalette::sharedPalette(), QStringLiteral("palette_icon_autotitles"), false},
        {&TQBibliographyTPalette::sharedPalette(), QStringLiteral("palette_icon_bibliography"), false},
        {&TQMarkingsPalette::sharedPalette(), QStringLiteral("palette_icon_markers"), false},
        {&TQCrossReferencePalette::sharedPalette(), QStringLiteral("palette_icon_reference"), false},
        {TQStyleKindTPalette::sharedPaletteWithID("character"), QStringLiteral("palette_icon_character"), true},
        {TQStyleKindTPalette::sharedPaletteWithID("paragraph"), QStringLiteral("palette_icon_paragraph"), true},
        {TQStyleKindTPalette::sharedPaletteWithID("list"), QStringLiteral("palette_icon_list"), true},
        {TQStyleKindTPalette::sharedPaletteWithID("section"), QStringLiteral("palette_icon_section"), true},
        {TQStyleKindTPalette::sharedPaletteWithID("page"), QStringLiteral("palette_icon_page"), true},
    };
    for (const auto& [palette, icon, surfaceTabs] : palettes) {
        // A lookup by an unknown name could give null, so this stands before the first use of the
        // palette.
        ASSERT_TRUE(palette) << icon.toStdString();
        SCOPED_TRACE(palette->paletteIdentification().toStdString());
        // The picture's name ends in its side in points: "palette_icon_page_24" is the small icon,
        // "palette_icon_page_32" the normal one.
        expectImageIs(palette->smallIcon(), icon + QStringLiteral("_24"), 24);
        expectImageIs(palette->normalIcon(), icon + QStringLiteral("_32"), 32);
        if (!surfaceTabs) continue;
        const auto tabs = palette->paletteSurfacesIcons();
        // The two tabs are read by index below, so a missing list or another count has to end the
        // test here.
        ASSERT_TRUE(tabs && tabs->size() == 2);
        expectImageIs((*tabs)[0], QStringLiteral("palette_tab_icon_pencil"), 12);
        expectImageIs((*tabs)[1], QStringLiteral("palette_tab_icon_list"), 12);
    }

    // The cross-reference dialog's rows: a virtual target, a bookmark, an autotitle and images.
    RowMapOwner owner;
    // Four letters at offsets 0 to 3, which serve as the places of the targets added further down.
    owner.text = makeRef<AttributedString>(QStringLiteral("abcd"));
    auto image = makeRef<TQInlineImage>(TQInlineImageValues{}, TQGraphicFrameValues{}, 0);
    image->setImageData(TQImageData::withImage(TQPixelImage(40, 30)));
    // An image sits in text as one placeholder character that carries the image object as an
    // attribute; here it follows the letters at offset 4.
    owner.text->appendAttributedString(AttributedString(
        QString(QChar(TQGraphicObjectCharacter)),
        makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{{kInlineElementObjectKey, image}})));
    owner.text->appendAttributedString(
        AttributedString(QString(QChar(TQEndOfTextCharacter)), AttributedString::emptyAttributes()));
    // The map gets a plain pointer to the owner, which is declared earlier and so is destroyed
    // later.
    const auto map = makeRef<TQXRefMapConcrete>(&owner, 0);
    map->setCurrentPageNumberString(QStringLiteral("1"), 0, true);
    const std::vector<std::pair<QString, std::int32_t>> targets{{"b bookmark", kTQXRefItemBookmark},
                                                                {"c autotitle", kTQXRefItemAutotitle},
                                                                {"d image", kTQXRefItemInlineImage},
                                                                {"e wrappable", kTQXRefItemWrappableInlineImage},
                                                                {"f floating", kTQXRefItemFloatingElement}};
    // Keeps the targets alive while the dialog is in use, since they reach the map by reference.
    std::vector<Ref<RowTarget>> renderings;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        renderings.push_back(makeRef<RowTarget>(targets[i].first, targets[i].second));
        // The offsets run 0, 1, 2, 3 and 3 again: the fifth target shares the last letter's place,
        // so that none goes beyond "abcd".
        map->kambeaInline(*renderings.back(), std::min<std::uint64_t>(i, 3));
    }
    // This identifier is asked for without a rendering behind it, which makes it the virtual
    // target of the first row.
    map->getOrMakeTargetForID(QStringLiteral("a virtual"));
    const auto autotitles = makeRef<TQAutotitleMap>();
    TQReferenceEditDialog dialog(
        {.xrefMap = map.get(), .autotitleMap = autotitles.get(), .documentString = owner.text});
    // The three kinds of image target share one picture. The last row is of another type: it comes
    // from the image in the text, and its title is a number instead of an identifier.
    const std::vector<std::tuple<TQReferenceTargetType, QString, QString>> rows{
        {TQReferenceTargetType::Existing, "a virtual", "reference_browser_virtual"},
        {TQReferenceTargetType::Existing, "b bookmark", "reference_browser_bookmark"},
        {TQReferenceTargetType::Existing, "c autotitle", "reference_browser_autotitle"},
        {TQReferenceTargetType::Existing, "d image", "reference_browser_image"},
        {TQReferenceTargetType::Existing, "e wrappable", "reference_browser_image"},
        {TQReferenceTargetType::Existing, "f floating", "reference_browser_image"},
        {TQReferenceTargetType::Images, "image #1", "reference_browser_image"},
    };
    for (const auto& [type, title, icon] : rows) {
        SCOPED_TRACE(title.toStdString());
        // The type is switched before its list is fetched, as a user would have to do to see these
        // rows.
        dialog.setCurrentTargetType(type);
        QListWidget* table = dialog.targetList(type);
        const QList<QListWidgetItem*> found = table->findItems(title, Qt::MatchExactly);
        // An exact match, found once: a title listed twice would leave open which row is being
        // checked.
        ASSERT_EQ(found.size(), 1);
        const TQReferenceTargetView* view = TQReferenceTargetRowView(*table, found.first());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->title(), title);
        // The row draws at the scale of the screen the table is on, so the expected picture is
        // taken at that scale; there has to be one for exactly that scale.
        const QImage expected = picture(icon, table->devicePixelRatioF());
        ASSERT_FALSE(expected.isNull());
        EXPECT_TRUE(premultiplied(view->typeIcon()) == expected) << "the row does not show " << icon.toStdString();
    }
}

}  // namespace
}  // namespace kavrit::documenttest
