// The fields as front clients of the markings palette while they have the focus: the expression
// field as a filter, the rich-text field marking its selection, a field with markings off leaving
// the palette without a client; and the palettes over the header and footer dialog.

#include "app/autotitleui/TQAutotitlePalette.h"
#include "app/autotitleui/TQFieldAutotitleClients.h"
#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/findui/TQRegexEditor.h"
#include "app/pagesetup/TQHooterTextEditorDialog.h"
#include "app/palettes/TQTPaletteHeapGroup.h"
#include "app/services/TQAttributesUIRegistry.h"
#include "app/views/TQHooterView.h"

#include "editing/TQAttributesEditor.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQSpecialStrings.h"

#include "platform/foundation/Hook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace kavrit::palettefieldclientstest {
namespace {

const TQMarkerType* marker(int value) { return TQMarkerType::markerTypeWithValue(value); }

// The document: the client the fields displace and give the palettes back to.
class Document final : public TQMarkingsPaletteClient {
public:
    bool supportsAnyTextMarker() override { return false; }
    bool canScanForMarkedText() override { return true; }
    std::vector<const TQMarkerType*> selectedMarkings() override { return {}; }
    void applyMarker(const TQMarkerType*) override {}
    void findMarkedTextOfType(const TQMarkerType*, bool) override {}
    bool editingEnabled() override { return true; }
};

class FieldOwner final : public TQHooterViewOwner {
public:
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
};

// The markings palette in a window (its check marks show only there), bound as the clients'
// palette, the document its client; a window with the field and a line edit to move the focus to.
struct Fixture {
    TQMarkingsPalette palette;
    ScopedHook<TQMarkingsPaletteClients*> bound{TQMarkingsPaletteClients::hook(), &palette};
    QWidget paletteWindow;
    Document document;
    FieldOwner owner;
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit(&window);

    Fixture() {
        auto* layout = new QVBoxLayout(&paletteWindow);
        layout->addWidget(palette.paletteSurface());
        palette.registerFrontClient(&document);
        new QVBoxLayout(&window);
        window.layout()->addWidget(elsewhere);
    }
    TQTableView& list() { return *palette.markingsList(); }
    void focus(QWidget& widget) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        widget.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
};

// One field of each kind: made in the fixture's window and focused, its text selected; what it
// searches for or holds.
struct FieldKind {
    const char* name;
    std::function<QWidget*(Fixture&)> make;
    std::function<const TQMarkerType*(QWidget&)> marker;
};

const TQMarkerType* markerOfField(QWidget& widget) {
    auto& field = static_cast<TQHooterView&>(widget);
    return field.getText()->attributesAtIndex(0)->valueForKey<TQMarkerType>(kMarkerKey);
}

QWidget* richTextField(Fixture& f, bool markings) {
    auto* field = new TQHooterView(&f.window);
    field->setOwner(&f.owner);
    field->setEnableMarkings(markings);
    field->setEnabled(true);
    field->setUsesFixedFrame(true);
    field->setText(*AttributedString::make(QStringLiteral("pear") + eotString()));
    f.window.layout()->addWidget(field);
    f.focus(*field);
    field->selectAll();
    return field;
}

TEST(PaletteFieldClients, EachFieldKindIsTheMarkingsPalettesClientOfItsKindWhileFocused) {
    struct Case {
        FieldKind kind;
        bool client;  // front client of the palette, else none
        std::uint64_t rows;
        QString first;
        QString second;    // the row after the separator
        int markerOneRow;  // the row of marker 1
    };
    const FieldKind expression{
        "expression field",
        [](Fixture& f) -> QWidget* {
            auto* editor = new TQRegexEditor(&f.window);
            f.window.layout()->addWidget(editor);
            f.focus(*editor);
            return editor;
        },
        [](QWidget& widget) {
            return static_cast<TQRegexEditor&>(widget).characterAttributes()->valueForKey<TQMarkerType>(kMarkerKey);
        }};
    const FieldKind rich{"rich-text field", [](Fixture& f) { return richTextField(f, true); }, markerOfField};
    const FieldKind off{"rich-text field with markings off", [](Fixture& f) { return richTextField(f, false); },
                        markerOfField};
    for (const Case& c :
         {Case{expression, true, 11, QStringLiteral("<any or no marker>"), QStringLiteral("no marker"), 3},
          Case{rich, true, 10, QStringLiteral("None"), marker(1)->defaultMarkerName(), 2},
          Case{off, false, 10, QStringLiteral("None"), marker(1)->defaultMarkerName(), 2}}) {
        SCOPED_TRACE(c.kind.name);
        Fixture f;
        QWidget* field = c.kind.make(f);
        ASSERT_TRUE(field->hasFocus());
        if (!c.client) {
            EXPECT_EQ(f.palette.frontClient(), nullptr);
            EXPECT_FALSE(f.list().enabled()) << "the palette has nothing to mark";
        } else {
            ASSERT_NE(f.palette.frontClient(), nullptr);
            EXPECT_NE(f.palette.frontClient(), &f.document);
            EXPECT_TRUE(f.list().enabled());
            ASSERT_EQ(f.palette.numberOfRowsForTQTableView(f.list()), c.rows);
            EXPECT_EQ(f.palette.stringForRow(0, f.list()), c.first);
            EXPECT_EQ(f.palette.stringForRow(2, f.list()), c.second);

            // Marker 2 searched or applied to the selection, its row checked.
            const int markerTwoRow = c.markerOneRow + 1;
            ASSERT_TRUE(f.list().setSelectedRow(markerTwoRow, true));
            f.palette.applySelectedRow();
            EXPECT_EQ(c.kind.marker(*field), marker(2));
            EXPECT_EQ(f.palette.cellStateForRow(markerTwoRow, f.list()), 1);
            EXPECT_EQ(f.palette.cellStateForRow(0, f.list()), 0);
            // The first row: no marker searched (its choice checked), or the selection's removed.
            ASSERT_TRUE(f.list().setSelectedRow(0, true));
            f.palette.applySelectedRow();
            EXPECT_EQ(c.kind.marker(*field), nullptr);
            EXPECT_EQ(f.palette.cellStateForRow(markerTwoRow, f.list()), 0);
            EXPECT_EQ(f.palette.cellStateForRow(0, f.list()), c.rows == 11 ? 1 : 0);
        }
        // The focus moving on in the window gives the palette back to the document.
        f.elsewhere->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(f.palette.frontClient(), &f.document);
    }
}

TEST(PaletteFieldClients, AFieldDisabledOrGoneWhileItsWindowIsInactiveGivesThePaletteBack) {
    Fixture f;
    auto* field = static_cast<TQHooterView*>(richTextField(f, true));
    ASSERT_NE(f.palette.frontClient(), &f.document);
    // Another window active: the field keeps the palette, as for the palette's own window.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_NE(f.palette.frontClient(), &f.document);
    field->setEnabled(false);
    EXPECT_EQ(f.palette.frontClient(), &f.document);

    field->setEnabled(true);
    f.focus(*field);
    ASSERT_NE(f.palette.frontClient(), &f.document);
    delete field;
    EXPECT_EQ(f.palette.frontClient(), &f.document);
}

class DialogOwner final : public TQHooterTextEditorDialogOwner {
public:
    const TQStyleSet* styleSet() const override { return nullptr; }
    const TQStyleEnvironment* styleEnvironment() const override { return nullptr; }
    QString styleName() const override { return QStringLiteral("Standard"); }
    QString pageTypeString() const override { return QStringLiteral("All Pages"); }
    const TQAutotitleSetup* autotitleSetupForHooterTextEditorDialog() const override { return setup.get(); }
    Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(nullptr);
};

// The point of a list row in the list's window coordinates.
QPoint rowPoint(TQTableView& list, std::int64_t row) {
    const Rect rect = list.itemRectForRowIndex(row);
    return list.convertPointToWidget({rect.midX(), rect.midY()}).toPoint();
}

// The markings and autotitle palettes shown in a palette window while the header dialog runs
// application-modal: the palettes take the pointer over it and act on its field; after the dialog
// the palettes are again the clients' they were before.
TEST(PaletteFieldClients, OverTheHeaderDialogThePalettesActOnItsFieldThenAreTheDocumentsAgain) {
    Fixture f;
    ScopedHook<TQHooterViewPaletteClientMaker> autotitles{TQHooterViewPaletteClientHook(),
                                                          TQFieldAutotitleClientMaker()};
    TQAutotitlePalette& autotitlePalette = TQAutotitlePalette::sharedPalette();
    autotitlePalette.registerFrontClient(nullptr);
    auto heap = std::make_unique<TQTPaletteHeap>(2, 1);
    heap->addPalette(&f.palette, false);
    heap->addPalette(&autotitlePalette, false);
    TQTPaletteHeapGroup* group = TQTPaletteHeapGroup::packHeap(std::move(heap), {400, 400}, nullptr);
    group->setVisible(true);

    DialogOwner owner;
    std::vector<Ref<TQAutotitleFlow>> flows = owner.setup->structureFlows();
    ASSERT_FALSE(flows.empty());
    TQHooterTextEditorDialog dialog(owner);
    dialog.setIsHeader(true, MakeSize(595, 842), {.top = 72, .innerOrLeft = 72, .bottom = 72, .outerOrRight = 72},
                       true);
    dialog.setHooterText(*AttributedString::make(QStringLiteral("Draft") + eotString()), 20, false);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        TQHooterView& field = dialog.editorView().hooterView();
        // A failure here ends the dialog, so that the run returns.
        if (QApplication::activeModalWidget() != &dialog || !QTest::qWaitForWindowActive(&dialog)) {
            ADD_FAILURE() << "the dialog is not the active modal window";
            return dialog.reject();
        }
        EXPECT_EQ(group->window()->windowHandle()->transientParent(), dialog.windowHandle());
        if (QApplication::focusWidget() != &field) {
            ADD_FAILURE() << "the field has not the focus";
            return dialog.reject();
        }
        field.selectAll();
        // Marker 2 by a double click in the palette's window: the dialog does not block it.
        f.palette.paletteSurface()->window()->raise();
        QTest::mouseDClick(f.palette.markingsList(), Qt::LeftButton, {}, rowPoint(*f.palette.markingsList(), 3));
        EXPECT_EQ(markerOfField(field), marker(2));
        // The paragraph palettes follow the field's paragraph editor.
        EXPECT_EQ(TQAttributesUIRegistry::shared().frontClient(TQFrontClientFamily::Paragraph),
                  TQAttributesUIRegistry::shared().clientForEditor(*field.paragraphEditor()));
        // A mention of the first structure flow at the end of the text.
        EXPECT_NE(autotitlePalette.frontClient(), nullptr);
        EXPECT_FALSE(autotitlePalette.editFlowsButton()->isEnabled()) << "a field's flows are not edited";
        EXPECT_FALSE(autotitlePalette.setupPopup()->isEnabled()) << "nor set up";
        QTest::keyClick(&field, Qt::Key_End);
        EXPECT_TRUE(autotitlePalette.flowsList()->setSelectedRow(0, true));
        autotitlePalette.insertSelectedFlow();
        dialog.saveButton()->click();
    });
    ASSERT_TRUE(dialog.run());
    ASSERT_TRUE(ran);
    const Ref<AttributedString> text = dialog.hooterText();
    EXPECT_TRUE(text->string().startsWith(QStringLiteral("Draft"))) << text->string().toStdString();
    const auto* mention =
        text->length() > 5 ? text->attributesAtIndex(5)->valueForKey<TQAutotitle>(kInlineAutotitleKey) : nullptr;
    ASSERT_NE(mention, nullptr) << "no autotitle after the text";
    const TQAutotitleFlowSpec spec = owner.setup->specForAutotitleFlow(flows.front().get());
    EXPECT_EQ(mention->streamSpec().level, spec.level);
    EXPECT_EQ(mention->streamSpec().index, spec.index);

    EXPECT_EQ(f.palette.frontClient(), &f.document);
    EXPECT_EQ(autotitlePalette.frontClient(), nullptr);
    EXPECT_EQ(group->window()->windowHandle()->transientParent(), nullptr) << "no main window here";
    group->setVisible(false);
    delete group;
}

}  // namespace
}  // namespace kavrit::palettefieldclientstest
