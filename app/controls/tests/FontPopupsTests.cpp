#include "app/controls/TQFontPopups.h"
#include "app/controls/TQModalPanels.h"
#include "app/controls/tests/PanelTestSupport.h"
#include "app/controls/tests/PopupTestSupport.h"

#include "shaping/TQFontManager.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::fontpopuptest {
namespace {

using popuptest::entries;

Ref<const Dictionary> face(const QString& name) {
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(String::with(name), kTQFontFaceNameKey);
    dictionary->setObjectForKey(String::with(QStringLiteral("NO")), kTQFontIsSubstitutedKey);
    return dictionary;
}

Ref<const Dictionary> family(const QString& name, bool substituted = false) {
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(String::with(name), kTQFontFamilyNameKey);
    dictionary->setObjectForKey(Array::make({face(QStringLiteral("Regular")), face(QStringLiteral("Bold"))}),
                                kTQFontFamilyMembersKey);
    dictionary->setObjectForKey(String::with(substituted ? QStringLiteral("YES") : QStringLiteral("NO")),
                                kTQFontIsSubstitutedKey);
    return dictionary;
}

struct FakeFonts {
    std::vector<Ref<const Dictionary>> families;
    TQFontFamilySource source() {
        return {.familyList = [this] { return families; },
                .anyFamily = [] { return TQFontManager::fontManager().anyFamilyDictionary(); },
                .familyAndFace =
                    [this](const TQFontName& name, const TQFontName&) {
                        for (const auto& f : families)
                            if (name && f->objectForKey(kTQFontFamilyNameKey)->description() == *name)
                                return std::pair{f, Ref<const Dictionary>(face(QStringLiteral("Regular")))};
                        return std::pair{Ref<const Dictionary>(), Ref<const Dictionary>()};
                    }};
    }
};

FakeFonts sevenFamilies() {
    FakeFonts fonts;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
        fonts.families.push_back(family(QString::fromLatin1(name)));
    return fonts;
}

// The user opens the list on the family's item in the main part and presses Return.
void choose(TQFamilyPopup& popup, const QString& name) {
    for (int i = popup.count() - 1; i >= 0; --i)
        if (popup.itemText(i) == name) {
            popup.setCurrentIndex(i);
            break;
        }
    popuptest::chooseWithKeys(popup, 0);
}

TEST(FontPopups, ChosenFamiliesGoOnTopFiveAtMostWithoutDuplicates) {
    FakeFonts fonts = sevenFamilies();
    TQFamilyPopup popup(nullptr, fonts.source());
    EXPECT_EQ(entries(popup), (QStringList{"A", "B", "C", "D", "E", "F", "G"}));
    for (const char* name : {"A", "B", "B", "C", "D", "E", "F"}) choose(popup, QString::fromLatin1(name));
    EXPECT_EQ(entries(popup), (QStringList{"F", "E", "D", "C", "B", "-", "A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(popup.currentIndex(), 0) << "the chosen family's recent entry";
    EXPECT_EQ(popup.selectedFamily()->description(), QStringLiteral("F"));
}

// The closed popup's keys step over separators and find a family by the letters typed; each family
// a key shows is chosen and joins the recent ones.
TEST(FontPopups, ClosedFamilyPopupAnswersTheKeyboard) {
    FakeFonts fonts = sevenFamilies();
    TQFamilyPopup popup(nullptr, fonts.source());
    popup.setAllowNilValue(true);
    popup.setCurrentIndex(0);
    struct Step {
        const char* what;
        QString typed;
        Qt::Key key;
        QString shown;
        int index;
    };
    const Step steps[] = {
        {"Down over the separator under the any item", {}, Qt::Key_Down, "A", 2},
        {"Down over the separator under the recent ones", {}, Qt::Key_Down, "A", 4},
        {"End", {}, Qt::Key_End, "G", 2},
        {"a letter typed", QStringLiteral("d"), Qt::Key_unknown, "D", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.typed.isEmpty())
            QTest::keyClick(&popup, step.key);
        else
            QTest::keyClicks(&popup, step.typed);
        EXPECT_EQ(popup.currentText(), step.shown);
        EXPECT_EQ(popup.currentIndex(), step.index);
        EXPECT_EQ(popup.selectedFamily()->description(), step.shown);
    }
    EXPECT_EQ(entries(popup),
              (QStringList{"<any family>", "-", "D", "G", "A", "-", "A", "B", "C", "D", "E", "F", "G"}));
}

TEST(FontPopups, FamilyTitlesAnyItemAndUnknownFonts) {
    FakeFonts fonts;
    fonts.families = {family(QStringLiteral("Gone"), true), family(QStringLiteral("Here"))};
    TQFamilyPopup popup(nullptr, fonts.source());
    popup.setAllowNilValue(true);
    EXPECT_EQ(entries(popup), (QStringList{"<any family>", "-", "(Gone)", "Here"}));
    EXPECT_EQ(popup.currentText(), QStringLiteral("(Gone)")) << "the rebuild keeps the choice";
    popup.setCurrentIndex(0);
    EXPECT_EQ(popup.selectedFamily().get(), TQPopupButton::nullMarker().get());

    EXPECT_TRUE(
        popup.adjustToCharacterFont(*TQCharacterFont::make(QStringLiteral("Here"), QStringLiteral("Regular"), false)));
    EXPECT_EQ(popup.currentText(), QStringLiteral("Here"));
    EXPECT_FALSE(
        popup.adjustToCharacterFont(*TQCharacterFont::make(QStringLiteral("Nope"), QStringLiteral("Regular"), false)));
    EXPECT_EQ(popup.currentIndex(), -1);

    TQFacePopup faces;
    faces.setAllowNilValue(true);
    faces.configureForFamily(fonts.families[1]);
    EXPECT_EQ(entries(faces), (QStringList{"<any face>", "-", "Regular", "Bold"}));
}

TEST(FontPopups, SizesKeepOneSlotForASizeOfTheirOwn) {
    TQSizePopup popup;
    const QStringList fixed{"9", "10", "11", "12", "13", "14", "16", "18", "20", "24", "28", "36", "48", "-"};
    EXPECT_EQ(entries(popup), (fixed + QStringList{"15", "Other..."}));
    struct Step {
        double size;
        QString shown;
        QString slot;
    };
    for (const Step& step : {Step{12, "12", "15"}, Step{15, "15", "15"}, Step{10.5, "10.5", "10.5"},
                             Step{15, "15", "15"}, Step{0, "", "15"}}) {
        popup.adjustToSize(step.size);
        EXPECT_EQ(popup.currentText(), step.shown) << step.size;
        EXPECT_EQ(popup.itemText(14), step.slot) << step.size;
    }
    popup.setAllowNilValue(true);
    popup.adjustToSize(0);
    EXPECT_EQ(popup.currentText(), QStringLiteral("<any size>"));
    EXPECT_EQ(popup.getSizeWithCurrentSize(12), 0);
}

TEST(FontPopups, OtherSizeCancelledKeepsTheSizeAndAnswersMinusOne) {
    paneltest::PaletteManagerDouble palettes;
    TQSizePopup popup;
    popup.adjustToSize(12);
    popup.setCurrentIndex(popup.count() - 1);  // "Other..."
    paneltest::whenModal({[](QDialog& panel) { paneltest::press(panel, "cancel"); }});
    EXPECT_EQ(popup.getSizeWithCurrentSize(12), -1);
    EXPECT_EQ(popup.currentText(), QStringLiteral("12"));
    EXPECT_EQ(palettes.manager.calls, (std::vector<bool>{false, true}));

    popup.setCurrentIndex(popup.count() - 1);
    paneltest::whenModal({[](QDialog& panel) {
        paneltest::typeIntoField(panel, QStringLiteral("7.5"));
        paneltest::press(panel, "ok");
    }});
    EXPECT_EQ(popup.getSizeWithCurrentSize(12), 7.5);
    EXPECT_EQ(popup.currentText(), QStringLiteral("7.5"));
}

}  // namespace
}  // namespace kavrit::fontpopuptest
