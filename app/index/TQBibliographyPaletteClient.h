#pragma once
// What the bibliography palette asks of the document it acts on: citations inserted, converted,
// listed, found and reverted, the live bibliography switched, the bibliography setup edited, and the
// scan jobs' questions (the client of a scan job is the document).

#include "bibliography/link/TQBibliographyScanJob.h"

#include "platform/foundation/Value.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kavrit {

class TQExternalCitation;

class TQBibliographyPaletteClient : public TQBibliographyScanJobClient {
public:
    // A citation may go at the selection.
    virtual bool canInsertCitations() = 0;
    // At the selection, the prefix before and the suffix after it.
    virtual void insertExternalCitation(const TQExternalCitation& citation, bool allowMergeWithGroup,
                                        const QString& prefix, const QString& suffix) = 0;
    // The citation panel for a new citation, inserted at the selection on OK.
    virtual void enterCitationManually() = 0;
    // The delimiter dialog, then its delimited text made citations.
    virtual void convertTextToCitations() = 0;
    // The individual citations, each once, sorted.
    virtual QStringList usedCitations() = 0;
    virtual void refreshUsedCitationsList() = 0;
    // The formatted citation of the clipboard pasted at the selection.
    virtual void pasteFormattedCitation() = 0;
    virtual QString selectionAsString() = 0;
    virtual void findNextCitation(const QString& citation) = 0;
    // The character attributes a new citation takes; null where none can go.
    virtual Ref<const Dictionary> characterAttributesAtSelection() = 0;
    virtual void unscanDocument() = 0;
    virtual void setLiveBibliographyOn(bool on) = 0;
    virtual bool liveBibliographyOn() = 0;
    // The citation map's answers.
    virtual bool hasCitations() = 0;
    virtual bool hasUnverifiedCitations() = 0;
    // The non-empty XML records of the citations, in order.
    virtual QStringList citationXMLRecords() = 0;
    virtual bool editingEnabled() = 0;
    // The window alerts about the client's jobs are shown on.
    virtual QWidget* bibliographyWindow() = 0;
    // The bibliography setup sheet on the client's setup, stored when it ends with OK.
    virtual void editBibliographySetup() = 0;
};

}  // namespace kavrit
