#pragma once
// The options views of the export save dialogs.
//
// TQExportOptionsPanel (plain text): the encoding (Unicode, UTF-8 and the code pages), what
// becomes of a character the encoding lacks (tags 2 "?", 3 bullet, 4 space, 0 left out; the
// popup is disabled for Unicode and UTF-8, which hold every character), whether notes are
// written and whether hyperlinks are followed by their URLs. A session puts the stored defaults
// into the controls; stopSession(true) stores them (a cancelled dialog stores nothing). The URL
// box is never stored: it keeps its state for the panel's life.
//
// TQRTFExportOptionsPanel (RTF and Word format): export markings, export languages, the raster
// image resolution (typed as is; the preference clamps it).
//
// TQPDFExportOptionsPanel: outline, bookmarks in the outline and separate tag streams (both only
// with the outline), markers, annotations. The properties are plain values; the boxes follow
// them only through adjust and pickupValuesFromUI.
//
// Main thread only.

#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace kavrit {

class TQEncodingPopup;
class UserDefaults;

inline const QString kTQDefaultExportEncodingKey = QStringLiteral("TQDefaultExportEncoding");
inline const QString kTQDefaultExportNoMappingBehaviourKey = QStringLiteral("TQDefaultExportNoMappingBehaviour");
inline const QString kTQDefaultPlainTextExportNotesKey = QStringLiteral("TQDefaultPlainTextExportNotes");

class TQExportOptionsPanel final : public QWidget {
    Q_OBJECT
public:
    explicit TQExportOptionsPanel(UserDefaults& defaults);
    static void registerDefaults(UserDefaults& defaults);

    QWidget* getView() { return this; }
    void startSession();
    void stopSession(bool save);
    std::int32_t getSelectedEncoding() const;
    int getNoMappingBehaviour() const;
    bool getExportNotes() const;
    bool getIncludeURLWithHyperlinks() const;
    // The behaviour popup follows the encoding.
    void encodingPopupChanged();

    TQEncodingPopup* encodingPopup() const { return encodingPopup_; }
    QComboBox* missingCharacterOptionPopup() const { return missingCharacterOptionPopup_; }
    QCheckBox* exportNotesCheckbox() const { return exportNotesCheckbox_; }
    QCheckBox* includeURLWithHyperlinksCheckbox() const { return includeURLWithHyperlinksCheckbox_; }

private:
    UserDefaults& defaults_;
    TQEncodingPopup* encodingPopup_;
    QComboBox* missingCharacterOptionPopup_;
    QCheckBox* exportNotesCheckbox_;
    QCheckBox* includeURLWithHyperlinksCheckbox_;
};

class TQRTFExportOptionsPanel final : public QWidget {
    Q_OBJECT
public:
    TQRTFExportOptionsPanel();
    QWidget* rootView() { return this; }
    bool exportMarkings() const;
    void setExportMarkings(bool on);
    bool exportLanguages() const;
    void setExportLanguages(bool on);
    std::int64_t imageResolution() const;
    void setImageResolution(std::int64_t dpi);

    QSpinBox* imageResolutionField() const { return imageResolutionField_; }
    QCheckBox* exportMarkingsCheckbox() const { return exportMarkingsCheckbox_; }
    QCheckBox* exportLanguagesCheckbox() const { return exportLanguagesCheckbox_; }

private:
    QCheckBox* exportMarkingsCheckbox_;
    QCheckBox* exportLanguagesCheckbox_;
    QSpinBox* imageResolutionField_;
};

class TQPDFExportOptionsPanel final : public QWidget {
    Q_OBJECT
public:
    TQPDFExportOptionsPanel();
    QWidget* view() { return this; }

    bool exportOutline = false;
    bool seperateTagStreams = false;
    bool includeBookmaksInOuline = false;
    bool exportMarkers = false;
    bool exportAnnotations = false;

    // The boxes from the properties; bookmarks and tag streams enabled only with the outline.
    void adjust();
    void pickupValuesFromUI();

    QCheckBox* exportOutlineCheckbox() const { return exportOutlineCheckbox_; }
    QCheckBox* seperateTagStreamsCheckbox() const { return seperateTagStreamsCheckbox_; }
    QCheckBox* includeBookmaksInOulineCheckbox() const { return includeBookmaksInOulineCheckbox_; }
    QCheckBox* exportMarkersCheckbox() const { return exportMarkersCheckbox_; }
    QCheckBox* exportAnnotationsCheckbox() const { return exportAnnotationsCheckbox_; }

private:
    QCheckBox* exportOutlineCheckbox_;
    QCheckBox* seperateTagStreamsCheckbox_;
    QCheckBox* includeBookmaksInOulineCheckbox_;
    QCheckBox* exportMarkersCheckbox_;
    QCheckBox* exportAnnotationsCheckbox_;
};

}  // namespace kavrit
