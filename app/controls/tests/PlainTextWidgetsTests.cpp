// Text from outside shown as its characters: a label or a message box given markup shows the
// markup, and no picture it names is read.

#include "app/controls/TQPlainTextWidgets.h"

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

const QString kMarkup = QStringLiteral("9.<img src=/dev/zero>.5 <b>bold</b>");

TEST(PlainTextWidgets, LabelsAndMessageBoxesShowMarkupAsItsCharacters) {
    const std::unique_ptr<QLabel> labels[] = {std::unique_ptr<QLabel>(TQPlainTextLabel(kMarkup)),
                                              std::unique_ptr<QLabel>(TQPlainTextBoldLabel(kMarkup))};
    for (const auto& label : labels) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), kMarkup);
        EXPECT_GT(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(QStringLiteral("9.<img src")));
    }
    EXPECT_TRUE(labels[1]->font().bold());

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Title"), kMarkup);
    box.setInformativeText(kMarkup);
    TQShowPlainText(box);
    int shown = 0;
    for (const QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == kMarkup) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
            ++shown;
        }
    EXPECT_EQ(shown, 2) << "the text and the informative text";
}

}  // namespace
}  // namespace kavrit
