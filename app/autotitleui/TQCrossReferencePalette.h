#pragma once
// The cross-reference palette "reference": Bookmark and Reference... insert at the front client's
// selection (the reference through the cross-reference dialog); Previous and Next step to the
// reference of the kind chosen (every reference, one whose target is missing, one that would now
// read differently). Without a front client every control is disabled. Main thread only.
#include "app/palettes/TQSingleSurfacePalette.h"
#include "app/services/TQFrontClient.h"

#include <QPointer>

#include <cstdint>

class QAbstractButton;
class QButtonGroup;

namespace kavrit {

// 0 every reference, 1 one with a missing target, 2 one flagged as potentially problematic.
using TQReferenceFindKind = std::int32_t;

class TQCrossReferencePaletteClient : public TQFrontClient {
public:
    virtual bool canInsertCrossReferences() = 0;
    virtual void insertBookmark() = 0;
    // Runs the cross-reference dialog and inserts its reference.
    virtual void insertReference() = 0;
    virtual void findNextReference(TQReferenceFindKind kind) = 0;
    virtual void findPreviousReference(TQReferenceFindKind kind) = 0;
};

class TQCrossReferencePalette final : public TQSingleSurfacePalette {
public:
    TQCrossReferencePalette();
    ~TQCrossReferencePalette() override;
    TQCrossReferencePalette(const TQCrossReferencePalette&) = delete;
    TQCrossReferencePalette& operator=(const TQCrossReferencePalette&) = delete;
    static TQCrossReferencePalette& sharedPalette();

    // ---- front client (not owned; dropped when it goes away)
    void registerFrontClient(TQCrossReferencePaletteClient* client);
    void resignFrontClient(TQCrossReferencePaletteClient* client);
    void adjustForClient(TQCrossReferencePaletteClient* client);
    TQCrossReferencePaletteClient* frontClient() const { return front_.get(); }

    // The kind of the radio group's checked row; any other row counts as 0.
    TQReferenceFindKind referenceFindType() const;
    void findReference(bool backward);

    // ---- the palette
    QString paletteIdentification() const override { return QStringLiteral("reference"); }
    QString paletteTitle() const override;
    TQInterfaceImage smallIcon() const override;
    TQInterfaceImage normalIcon() const override;
    QWidget* paletteSurface() override;

    QAbstractButton* insertBookmarkButton() { return (void)paletteSurface(), bookmark_; }
    QAbstractButton* insertReferenceButton() { return (void)paletteSurface(), reference_; }
    QAbstractButton* findNextButton() { return (void)paletteSurface(), next_; }
    QAbstractButton* findPreviousButton() { return (void)paletteSurface(), previous_; }
    // Rows 0-2, ids their kinds.
    QButtonGroup* findRadio() { return (void)paletteSurface(), radio_; }

    void adjust() override;

private:
    TQWeakFrontClient<TQCrossReferencePaletteClient> front_;
    QPointer<QWidget> surface_;
    QAbstractButton* bookmark_ = nullptr;
    QAbstractButton* reference_ = nullptr;
    QAbstractButton* next_ = nullptr;
    QAbstractButton* previous_ = nullptr;
    QButtonGroup* radio_ = nullptr;
};

}  // namespace kavrit
