/*
 * Builds the palette's controls on first request and routes their clicks to whichever client is in
 * front at that moment. Registering, resigning or losing a client leads to adjust(), which works
 * out from the client and the palette's enabled state what can be clicked. The widgets are created
 * lazily, so adjust() does nothing until paletteSurface() has run. The button and radio pointers
 * belong to the surface's widget tree and last as long as it does.
 */
#include "app/autotitleui/TQCrossReferencePalette.h"

#include "app/autotitleui/AutotitleUITr.h"
#include "app/services/TQInterfaceImage.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kavrit {

TQCrossReferencePalette::TQCrossReferencePalette() {
    // A client can go away without resigning, so the controls are recomputed on that signal too.
    QObject::connect(&front_, &TQWeakFrontClientHolder::gone, &front_, [this] { adjust(); });
}

TQCrossReferencePalette::~TQCrossReferencePalette() {
    // A surface adopted by a parent widget is deleted by that parent; one without a parent is
    // deleted here. The QPointer is null if the widget has already been destroyed.
    if (surface_ && !surface_->parent()) delete surface_.data();
}

TQCrossReferencePalette& TQCrossReferencePalette::sharedPalette() {
    // Allocated once and not deleted, so no widget is torn down by static destruction after the
    // application object has gone.
    static auto* shared = new TQCrossReferencePalette;
    return *shared;
}

QString TQCrossReferencePalette::paletteTitle() const { return AutotitleUITr::tr("Reference"); }
TQInterfaceImage TQCrossReferencePalette::smallIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_reference_24"));
}
TQInterfaceImage TQCrossReferencePalette::normalIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_reference_32"));
}

void TQCrossReferencePalette::registerFrontClient(TQCrossReferencePaletteClient* client) {
    if (front_.reset(client)) adjust();
}

void TQCrossReferencePalette::resignFrontClient(TQCrossReferencePaletteClient* client) {
    // A late resignation must not evict a successor: if A registers, then B, and A resigns, front_
    // is B and nothing changes.
    if (client && client == front_.get()) registerFrontClient(nullptr);
}

void TQCrossReferencePalette::adjustForClient(TQCrossReferencePaletteClient* client) {
    if (client && client == front_.get()) adjust();
}

TQReferenceFindKind TQCrossReferencePalette::referenceFindType() const {
    // Before the surface exists there is no group and the kind is 0; checkedId() gives -1 when no
    // row is checked, which also becomes 0.
    const int kind = radio_ ? radio_->checkedId() : 0;
    return kind >= 0 && kind <= 2 ? kind : 0;
}

void TQCrossReferencePalette::findReference(bool backward) {
    TQCrossReferencePaletteClient* client = front_.get();
    if (!client) return;
    if (backward)
        client->findPreviousReference(referenceFindType());
    else
        client->findNextReference(referenceFindType());
}

QWidget* TQCrossReferencePalette::paletteSurface() {
    if (surface_) return surface_;
    auto* surface = new QWidget;
    surface->setObjectName(QStringLiteral("palette_surface"));
    auto* column = new QVBoxLayout(surface);
    // The surface is the parent and owner of the button; the layout just positions it.
    const auto button = [&](QBoxLayout& row, const char* name, const QString& title) {
        auto* b = new QPushButton(title, surface);
        b->setObjectName(QString::fromLatin1(name));
        row.addWidget(b);
        return b;
    };
    auto* inserts = new QHBoxLayout;
    bookmark_ = button(*inserts, "crossReference_insertBookmark", AutotitleUITr::tr("Bookmark"));
    reference_ = button(*inserts, "crossReference_insertReference", AutotitleUITr::tr("Reference..."));
    column->addLayout(inserts);
    radio_ = new QButtonGroup(surface);
    radio_->setObjectName(QStringLiteral("crossReference_findRadio"));
    const QString titles[] = {AutotitleUITr::tr("All references"), AutotitleUITr::tr("References to missing targets"),
                              AutotitleUITr::tr("References that would read differently")};
    // The loop index becomes the button id that referenceFindType() returns, so the order of
    // titles has to match the kinds 0 to 2.
    for (int kind = 0; kind < 3; ++kind) {
        auto* row = new QRadioButton(titles[kind], surface);
        radio_->addButton(row, kind);
        column->addWidget(row);
    }
    radio_->button(0)->setChecked(true);
    auto* finds = new QHBoxLayout;
    previous_ = button(*finds, "crossReference_findPrevious", AutotitleUITr::tr("Previous"));
    next_ = button(*finds, "crossReference_findNext", AutotitleUITr::tr("Next"));
    column->addLayout(finds);
    column->addStretch();
    // The client is looked up at click time, not captured, so a change of front client needs no
    // reconnecting. With the surface as context, the connection ends when the surface is
    // destroyed.
    QObject::connect(bookmark_, &QAbstractButton::clicked, surface, [this] {
        if (TQCrossReferencePaletteClient* client = front_.get()) client->insertBookmark();
    });
    QObject::connect(reference_, &QAbstractButton::clicked, surface, [this] {
        if (TQCrossReferencePaletteClient* client = front_.get()) client->insertReference();
    });
    QObject::connect(previous_, &QAbstractButton::clicked, surface, [this] { findReference(true); });
    QObject::connect(next_, &QAbstractButton::clicked, surface, [this] { findReference(false); });
    // Has to precede adjust(), which returns while surface_ is null and would leave the new
    // buttons enabled without a client.
    surface_ = surface;
    adjust();
    return surface;
}

void TQCrossReferencePalette::adjust() {
    if (!surface_) return;
    TQCrossReferencePaletteClient* client = front_.get();
    // Inserting also needs the client's consent, finding does not: a client that refuses inserts
    // still gets the radio rows, Previous and Next.
    const bool inserts = client && paletteEnabled() && client->canInsertCrossReferences();
    const bool finds = client && paletteEnabled();
    bookmark_->setEnabled(inserts);
    reference_->setEnabled(inserts);
    for (QAbstractButton* row : radio_->buttons()) row->setEnabled(finds);
    previous_->setEnabled(finds);
    next_->setEnabled(finds);
}

}  // namespace kavrit
