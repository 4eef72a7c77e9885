// The font matching dialog under the offscreen platform.
#include "interchange/rtf/panel/TQRTFFontMatchingDialog.h"

#include "interchange/rtf/tests/RTFTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {

namespace {

using namespace rtftest;

// One application for the program's tests, gone before the leak check.
class Application final : public ::testing::Environment {
public:
    // QApplication keeps referring to argc and argv, so both are members that live as long as it
    // does.
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    // 27 characters and the terminating zero fill the 28 bytes exactly; a longer name needs a
    // larger array.
    char name_[28] = "interchange_rtf_panel_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// pointer and deletes it.
[[maybe_unused]] ::testing::Environment* const kApplication = ::testing::AddGlobalTestEnvironment(new Application);

void application() { ASSERT_TRUE(qobject_cast<QApplication*>(QCoreApplication::instance())); }

// One row whose stored mapping is its font, which shows bold, and one whose name was not found,
// which shows red.
std::vector<TQRTFFontMatchingRow> twoRows() {
    TQRTFFontMatchingRow stored;
    stored.name = QStringLiteral("Stored");
    stored.font = TQCharacterFont::make(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), false);
    stored.defaultFont = stored.font;
    stored.storing = TQRTFFontMatchingRow::Storing::Store;
    TQRTFFontMatchingRow missing;
    missing.name = QStringLiteral("Missing");
    missing.font = TQCharacterFont::make(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), false);
    missing.nameMatched = true;
    missing.entryNumber = 1;
    return {stored, missing};
}

}  // namespace

TEST(RTFFontMatchingDialog, ShowsTheRowsAndEditsTheSelectedOne) {
    application();
    std::vector<TQRTFFontMatchingRow> rows = twoRows();
    TQRTFFontMatchingDialog dialog(rows);
    QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->data(Qt::UserRole).toString(), u"name");
    EXPECT_EQ(table->horizontalHeaderItem(1)->data(Qt::UserRole).toString(), u"replace");
    EXPECT_EQ(table->item(0, 1)->text(), u"DejaVu Sans Book");
    EXPECT_TRUE(table->item(0, 0)->font().bold());
    EXPECT_EQ(table->item(1, 0)->foreground().color(), QColor(Qt::red));
    // The names and the column's title are shown whole.
    const QFontMetrics header(table->horizontalHeader()->font());
    EXPECT_GE(table->columnWidth(0), header.horizontalAdvance(table->horizontalHeaderItem(0)->text()));
    // Nothing selected: the choices are off.
    EXPECT_FALSE(dialog.familyPopup()->isEnabled());
    EXPECT_FALSE(dialog.makeDefaultCheckbox()->isEnabled());

    // Selecting a row emits itemSelectionChanged, which loads that row into the controls.
    table->selectRow(0);
    EXPECT_TRUE(dialog.makeDefaultCheckbox()->isChecked());
    table->selectRow(1);
    EXPECT_FALSE(dialog.makeDefaultCheckbox()->isChecked());
    EXPECT_EQ(dialog.familyPopup()->currentText(), u"DejaVu Sans");
    // A face for the red row turns it black.
    const int bold = dialog.facePopup()->findText(QStringLiteral("Bold"));
    ASSERT_GE(bold, 0);
    // setCurrentIndex() does not emit activated, so the signal is sent by hand. The index is set
    // first because faceChosen() reads the current text and not the signal's argument.
    dialog.facePopup()->setCurrentIndex(bold);
    emit dialog.facePopup()->activated(bold);
    EXPECT_FALSE(rows[1].nameMatched);
    EXPECT_EQ(table->item(1, 0)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(table->item(1, 1)->text(), u"DejaVu Sans Bold");
    // click() goes through the clicked signal as a user's click does, so defaultToggled() runs;
    // setChecked() would only change the mark.
    dialog.makeDefaultCheckbox()->click();
    EXPECT_TRUE(rows[1].isDefault());
    EXPECT_TRUE(table->item(1, 0)->font().bold());
}

TEST(RTFFontMatchingDialog, CancelEndsTheImportAndOKStores) {
    application();
    TestDelegate delegate;
    delegate.mapping.manager.setImportHandling(1);
    TQRTFFontMatchingDialogPanel panel;
    const ScopedHook<TQRTFFontMatchingPanel*> bound(TQRTFFontMatchingPanelHook(), &panel);
    // Reading blocks inside the dialog's exec(), so the press is queued beforehand and fires from
    // the dialog's own event loop. It has to be called anew before each read.
    const auto press = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            // The class has no Q_OBJECT macro, so qobject_cast stops at QDialog and the last step
            // is a static_cast.
            auto* matching = static_cast<TQRTFFontMatchingDialog*>(dialog);
            if (ok) {
                // The check box is disabled until a row is selected, and click() on a disabled
                // button does nothing.
                matching->table()->selectRow(0);
                matching->makeDefaultCheckbox()->click();
            }
            (ok ? matching->okButton() : matching->cancelButton())->click();
        });
    };
    const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 No Such Font;}}x}";
    press(false);
    EXPECT_EQ(readFailure(rtf), QStringLiteral("TQRTFUserCaneled:User Canceled"));
    // Cancelling must leave no mapping behind, so that the second read finds the font unmatched
    // and opens the dialog again.
    EXPECT_TRUE(delegate.mapping.manager.storedFontMappingTable().empty());
    press(true);
    EXPECT_EQ(readFailure(rtf), QStringLiteral("(no failure)"));
    const auto stored = delegate.mapping.manager.storedFontMappingTable();
    // The one entry comes from the check box clicked before OK and is filed under the name in the
    // RTF font table.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].rtfFont, u"No Such Font");
}

}  // namespace kavrit
