#pragma once
// The options of the OPML export as a Qt widget for the export's file dialog (a non-native
// QFileDialog's extra widget, or a small options dialog): two independent check boxes, "Export
// the text under each heading" and "Include the URLs of hyperlinks". The URL check box stays
// enabled while the text is off; the exporter (TQOPMLExporter) ignores the URL choice then.
//
// The widget only shows and reads the two choices; where they start from and where they are kept
// belongs to the document's export. It needs a QApplication and lives on the main thread.

#include <QWidget>

class QCheckBox;

namespace kavrit {

class TQOPMLExportOptions final : public QWidget {
public:
    explicit TQOPMLExportOptions(QWidget* parent = nullptr);

    // The widget to put into the file dialog: the object itself.
    QWidget* rootView() { return this; }

    void setExportContent(bool on);
    bool exportContent() const;
    void setIncludeURLWithHyperlinks(bool on);
    bool includeURLWithHyperlinks() const;

    QCheckBox* exportContentCheckbox() const { return exportContentCheckbox_; }
    QCheckBox* includeURLWithHyperlinksCheckbox() const { return includeURLWithHyperlinksCheckbox_; }

private:
    QCheckBox* exportContentCheckbox_;
    QCheckBox* includeURLWithHyperlinksCheckbox_;
};

}  // namespace kavrit
