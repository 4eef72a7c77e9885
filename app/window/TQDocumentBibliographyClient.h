#pragma once
// The document as the bibliography palette's client and as its scan jobs' client: in the palette's
// clients while it lives (its jobs end with it), its citations and their pre-texts given, the
// blocking sheet "Scanning document..." shown while a job waits (its Cancel aborts the document's
// jobs), the result handed to the document model; the bibliography setup sheet run window-modal on
// the document window, its setup stored (undoable) when it ends with OK.

#include "app/index/TQBibliographyPaletteClient.h"

#include <QPointer>

#include <memory>

namespace kavrit {

class TQBibliographyPalette;
class TQBibliographySetupEditor;
class TQDocumentBlockingSheet;
class TQDocumentTextRange;
class TQKavritDocument;

class TQDocumentBibliographyClient final : public TQBibliographyPaletteClient {
public:
    TQDocumentBibliographyClient(TQKavritDocument& document, TQBibliographyPalette& palette);
    ~TQDocumentBibliographyClient() override;
    TQDocumentBibliographyClient(const TQDocumentBibliographyClient&) = delete;
    TQDocumentBibliographyClient& operator=(const TQDocumentBibliographyClient&) = delete;

    TQBibliographyPalette& palette() const { return palette_; }
    // While a job of the document waits.
    bool isBlocked() const { return blocking_ > 0; }

    // The citation panel on the citation at the location; its edit replaces it. The one path of
    // a double click and of the editor's Edit Citation.
    void editCitationAtLocation(const TQDocumentTextRange& location, const TQExternalCitation& citation);
    // The open bibliography setup sheet, null when none is shown.
    TQBibliographySetupEditor* bibliographySetupEditor() const;

    // ---- TQBibliographyPaletteClient
    bool canInsertCitations() override;
    void insertExternalCitation(const TQExternalCitation& citation, bool allowMergeWithGroup, const QString& prefix,
                                const QString& suffix) override;
    void enterCitationManually() override;
    void convertTextToCitations() override;
    QStringList usedCitations() override;
    void refreshUsedCitationsList() override;
    void pasteFormattedCitation() override;
    QString selectionAsString() override;
    void findNextCitation(const QString& citation) override;
    Ref<const Dictionary> characterAttributesAtSelection() override;
    void unscanDocument() override;
    void setLiveBibliographyOn(bool on) override;
    bool liveBibliographyOn() override;
    bool hasCitations() override;
    bool hasUnverifiedCitations() override;
    QStringList citationXMLRecords() override;
    bool editingEnabled() override;
    QWidget* bibliographyWindow() override;
    void editBibliographySetup() override;

    // ---- TQBibliographyScanJobClient
    void startBlockForBibliographyScanJob(TQBibliographyScanJob& job) override;
    void stopBlockingForBibliographyScanJob(TQBibliographyScanJob& job) override;
    std::vector<Ref<const TQExternalCitation>> bibliographyScanJobCitations(TQBibliographyScanJob& job) override;
    QStringList bibliographyScanJobCitationPreTexts(TQBibliographyScanJob& job) override;
    QString bibliographyScanJobFormatName(TQBibliographyScanJob& job) override;
    bool bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob& job) override;
    void bibliographyScanJobSetFormatName(TQBibliographyScanJob& job, const QString& name) override;
    void bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob& job, bool generate) override;
    void bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob& job, bool on) override;
    void bibliographyScanJobApply(TQBibliographyScanJob& job, const TQBibliographyScanApplication& result) override;

private:
    void bibliographySetupEditorEnded(int result);

    TQKavritDocument& document_;
    TQBibliographyPalette& palette_;
    std::unique_ptr<TQDocumentBlockingSheet> sheet_;
    QPointer<TQBibliographySetupEditor> setupEditor_;
    int blocking_ = 0;
};

}  // namespace kavrit
