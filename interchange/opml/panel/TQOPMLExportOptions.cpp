/*
 * Builds the two check boxes and passes their states straight through the setters and getters, so
 * the boxes themselves are the only store of the choices.
 */
#include "interchange/opml/panel/TQOPMLExportOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// Looks the text up under a fixed context; translations must be filed under that same name to be
// found.
QString optionsText(const char* text) { return QCoreApplication::translate("OPMLExportOptions", text); }

}  // namespace

// Both boxes are children of this widget, which deletes them with itself, and both start unchecked
// until a setter is called.
TQOPMLExportOptions::TQOPMLExportOptions(QWidget* parent)
    : QWidget(parent), exportContentCheckbox_(new QCheckBox(optionsText("Export the text under each heading"), this)),
      includeURLWithHyperlinksCheckbox_(new QCheckBox(optionsText("Include the URLs of hyperlinks"), this)) {
    setObjectName(QStringLiteral("OPMLExportOptions"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(exportContentCheckbox_);
    layout->addWidget(includeURLWithHyperlinksCheckbox_);
    // Takes up spare height below the boxes so they stay together at the top.
    layout->addStretch();
}

void TQOPMLExportOptions::setExportContent(bool on) { exportContentCheckbox_->setChecked(on); }
bool TQOPMLExportOptions::exportContent() const { return exportContentCheckbox_->isChecked(); }
void TQOPMLExportOptions::setIncludeURLWithHyperlinks(bool on) { includeURLWithHyperlinksCheckbox_->setChecked(on); }
bool TQOPMLExportOptions::includeURLWithHyperlinks() const { return includeURLWithHyperlinksCheckbox_->isChecked(); }

}  // namespace kavrit
