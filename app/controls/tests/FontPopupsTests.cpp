/*
 * Checks the family, face and size popups: their rows, the recent families kept on top, keyboard
 * and wheel use, and the panel for a size typed by hand. Most family tests use FakeFonts, whose
 * source() supplies made-up families through the same callbacks the popup otherwise gets from the
 * font manager; one test runs against the real manager. Choosing a family changes the rows above
 * the main list, so indices shift between steps. The size tests follow the one row that is reused
 * for sizes outside the fixed list.
 */
#include "app/controls/TQFontPopups.h"
#include "app/controls/TQModalPanels.h"
#include "app/controls/tests/PanelTestSupport.h"
#include "app/controls/tests/PopupTestSupport.h"

#include "shaping/TQFontManager.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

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

// Builds a family dictionary with the keys the popups read: its name, a Regular and a Bold face,
// and the substitution flag, stored as the text "YES" or "NO".
Ref<const Dictionary> family(const QString& name, bool substituted = false) {
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(String::with(name), kTQFontFamilyNameKey);
    dictionary->setObjectForKey(Array::make({face(QStringLiteral("Regular")), face(QStringLiteral("Bold"))}),
                                kTQFontFamilyMembersKey);
    dictionary->setObjectForKey(String::with(substituted ? QStringLiteral("YES") : QStringLiteral("NO")),
                                kTQFontIsSubstitutedKey);
    return dictionary;
}

QString nameOf(const Ref<const Dictionary>& family) { return family->stringForKey(kTQFontFamilyNameKey); }

// An in-memory set of families. The callbacks made by source() keep a pointer to this object, so
// it must stay in place and outlive the popup; the tests declare it first for that reason.
struct FakeFonts {
    std::vector<Ref<const Dictionary>> families;
    TQFontFamilySource source() {
        return {.familyList =
                    [this] {
                        // Each call makes a new list from the current families, holding just names
                        // and flags; the full dictionary is fetched by name through the next
                        // callback.
                        auto listed = std::make_shared<std::vector<TQFontListFamily>>();
                        for (const auto& f : families)
                            listed->push_back({nameOf(f), f->stringForKey(kTQFontIsSubstitutedKey) == "YES"});
                        return std::shared_ptr<const std::vector<TQFontListFamily>>(std::move(listed));
                    },
                .familyDictionary =
                    [this](const QString& name) {
                        // Hands out the stored dictionary itself, not a rebuilt one, and a null
                        // reference for a name that is not there.
                        for (const auto& f : families)
                            if (nameOf(f) == name) return f;
                        return Ref<const Dictionary>();
                    },
                .anyFamily = [] { return TQFontManager::fontManager().anyFamilyDictionary(); },
                .familyAndFace =
                    [this](const TQFontName& name, const TQFontName&) {
                        // Matches by family name alone and answers with a Regular face whatever
                        // face was asked for. A missing or unknown name gives a pair of null
                        // references, which is how adjustToCharacterFont learns that the font is
                        // unknown.
                        for (const auto& f : families)
                            if (name && nameOf(f) == *name)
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
    // Searches from the bottom, because a recent family appears twice and the lower row is the one
    // in the main part. From the top, the recent row would be found first.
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
    // After E the recent rows are E, D, C, B, A, with B listed once although it was chosen twice.
    // F then makes six, so the oldest, A, drops out.
    for (const char* name : {"A", "B", "B", "C", "D", "E", "F"}) choose(popup, QString::fromLatin1(name));
    EXPECT_EQ(entries(popup), (QStringList{"F", "E", "D", "C", "B", "-", "A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(popup.currentIndex(), 0) << "the chosen family's recent entry";
    EXPECT_EQ(popup.selectedFamily()->description(), QStringLiteral("F"));
}

// The closed popup's keys and wheel step over separators and the keys find a family by the letters
// typed; each family they show is chosen and joins the recent ones.
TEST(FontPopups, ClosedFamilyPopupAnswersTheKeyboard) {
    FakeFonts fonts = sevenFamilies();
    TQFamilyPopup popup(nullptr, fonts.source());
    popup.setAllowNilValue(true);
    popup.setCurrentIndex(0);
    // One input and its result. A step with a wheel value turns the wheel, one with typed text
    // types it, and the remaining ones press the key.
    struct Step {
        const char* what;
        QString typed;
        Qt::Key key;
        int wheel;
        QString shown;
        int index;
    };
    // Row 0 is the any item and row 1 a separator, so Down shows A at row 2. A is now recent too,
    // so row 3 is a separator and Down reaches A again at row 4. The wheel moves on to B at row 5,
    // which becomes the newest recent family and is shown at row 2, as are G and D after it.
    const Step steps[] = {
        {"Down over the separator under the any item", {}, Qt::Key_Down, 0, "A", 2},
        {"Down over the separator under the recent ones", {}, Qt::Key_Down, 0, "A", 4},
        {"the wheel turned down", {}, Qt::Key_unknown, -120, "B", 2},
        {"End", {}, Qt::Key_End, 0, "G", 2},
        {"a letter typed", QStringLiteral("d"), Qt::Key_unknown, 0, "D", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.wheel != 0) {
            // A vertical angle of -120 is one notch of an ordinary wheel, turned towards the user.
            QWheelEvent wheel(QPointF(5, 5), popup.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, step.wheel),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&popup, &wheel);
        } else if (step.typed.isEmpty()) {
            QTest::keyClick(&popup, step.key);
        } else {
            QTest::keyClicks(&popup, step.typed);
        }
        EXPECT_EQ(popup.currentText(), step.shown);
        EXPECT_EQ(popup.currentIndex(), step.index);
        EXPECT_EQ(popup.selectedFamily()->description(), step.shown);
    }
    EXPECT_EQ(entries(popup),
              (QStringList{"<any family>", "-", "D", "G", "B", "A", "-", "A", "B", "C", "D", "E", "F", "G"}));
}

TEST(FontPopups, FamilyTitlesAnyItemAndUnknownFonts) {
    FakeFonts fonts;
    // A substituted family is listed in parentheses, while its dictionary keeps the plain name.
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
    // An unknown family clears the selection, so the popup does not go on showing "Here" for a
    // font that isn't that one.
    EXPECT_FALSE(
        popup.adjustToCharacterFont(*TQCharacterFont::make(QStringLiteral("Nope"), QStringLiteral("Regular"), false)));
    EXPECT_EQ(popup.currentIndex(), -1);

    TQFacePopup faces;
    faces.setAllowNilValue(true);
    faces.configureForFamily(fonts.families[1]);
    EXPECT_EQ(entries(faces), (QStringList{"<any face>", "-", "Regular", "Bold"}));
}

// The popup lists the font manager's families by name while the manager has made only the
// families asked for: the titles are the list's, and a family asked for before the list is made is
// the one its row stands for.
TEST(FontPopups, FamilyPopupOfTheFontManagerBeforeItsListIsMade) {
    TQFontManager& fonts = TQFontManager::fontManager();
    fonts.buildSystemFontList();
    TQFamilyPopup popup;
    const auto chosen = TQCharacterFont::make(QStringLiteral("DejaVu Sans"), QStringLiteral("Bold"), false);
    const Ref<const Dictionary> face = popup.adjustToCharacterFont(*chosen);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->stringForKey(kTQFontFaceNameKey), QStringLiteral("Bold"));
    EXPECT_EQ(popup.currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(popup.selectedFamily()->description(), QStringLiteral("DejaVu Sans"));
    // Compared by address: the popup must hold the manager's own dictionary for the family, not an
    // equal copy.
    EXPECT_EQ(popup.selectedFamilyDict().get(), fonts.getFamilyDictionary(QStringLiteral("DejaVu Sans")).get());

    QStringList listed;
    // The full list is requested only here, after the selection checks. Asking earlier would make
    // it too soon and the test would no longer cover its case.
    for (const Ref<const Dictionary>& family : fonts.systemFontList()) listed << TQFontFamilyTitle(*family);
    EXPECT_EQ(entries(popup), listed);
    EXPECT_EQ(popup.itemText(popup.currentIndex()), QStringLiteral("DejaVu Sans"));
}

TEST(FontPopups, SizesKeepOneSlotForASizeOfTheirOwn) {
    TQSizePopup popup;
    // Thirteen sizes and a separator fill rows 0 to 13, so the reusable slot is row 14 and
    // "Other..." row 15.
    const QStringList fixed{"9", "10", "11", "12", "13", "14", "16", "18", "20", "24", "28", "36", "48", "-"};
    EXPECT_EQ(entries(popup), (fixed + QStringList{"15", "Other..."}));
    struct Step {
        double size;
        QString shown;
        QString slot;
    };
    // 12 is a fixed size and leaves the slot at 15; 10.5 is not, so it replaces 15 there, and the
    // next 15 takes the slot back. Zero selects nothing, which gives an empty text, but leaves the
    // slot alone.
    for (const Step& step : {Step{12, "12", "15"}, Step{15, "15", "15"}, Step{10.5, "10.5", "10.5"},
                             Step{15, "15", "15"}, Step{0, "", "15"}}) {
        popup.adjustToSize(step.size);
        EXPECT_EQ(popup.currentText(), step.shown) << step.size;
        EXPECT_EQ(popup.itemText(14), step.slot) << step.size;
    }
    popup.setAllowNilValue(true);
    // With the any item allowed, zero has a row of its own, and the size read back is 0, not the
    // current size passed in.
    popup.adjustToSize(0);
    EXPECT_EQ(popup.currentText(), QStringLiteral("<any size>"));
    EXPECT_EQ(popup.getSizeWithCurrentSize(12), 0);
}

TEST(FontPopups, OtherSizeCancelledKeepsTheSizeAndAnswersMinusOne) {
    paneltest::PaletteManagerDouble palettes;
    TQSizePopup popup;
    popup.adjustToSize(12);
    popup.setCurrentIndex(popup.count() - 1);  // "Other..."
    // Arranged before the call below, because that call opens the panel and returns only once it
    // has been answered.
    paneltest::whenModal({[](QDialog& panel) { paneltest::press(panel, "cancel"); }});
    EXPECT_EQ(popup.getSizeWithCurrentSize(12), -1);
    EXPECT_EQ(popup.currentText(), QStringLiteral("12"));
    // One call with false and then one with true, even though the panel was cancelled.
    EXPECT_EQ(palettes.manager.calls, (std::vector<bool>{false, true}));

    // Cancelling went back to "12", so "Other..." has to be selected again.
    popup.setCurrentIndex(popup.count() - 1);
    paneltest::whenModal({[](QDialog& panel) {
        paneltest::typeIntoField(panel, QStringLiteral("7.5"));
        paneltest::press(panel, "ok");
    }});
    // 7.5 is not a fixed size; the accepted value is returned and also becomes the popup's shown
    // entry.
    EXPECT_EQ(popup.getSizeWithCurrentSize(12), 7.5);
    EXPECT_EQ(popup.currentText(), QStringLiteral("7.5"));
}

}  // namespace
}  // namespace kavrit::fontpopuptest
