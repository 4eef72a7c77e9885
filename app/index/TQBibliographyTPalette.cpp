/*
 * Builds the palette's widgets on the first call of surface() and refills them from the front
 * client of the palette it was given. The constructor ties that palette's changed signal to
 * adjust(), and the click handlers built here end in adjust() too, so the controls show what the
 * client reports and not what was clicked. Until surface() has run, adjust() does nothing. A list
 * row shows a stripped text but carries the full citation under Qt::UserRole, and both dragging
 * and activation read that one.
 */
#include "app/index/TQBibliographyTPalette.h"

#include "app/index/IndexTr.h"
#include "app/index/TQBibliographyPalette.h"

#include "app/services/TQCommands.h"

#include "bibliography/TQCitationText.h"

#include "model/content/TQExternalCitation.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// The citations' list: a row drags as plain text and as the program's citation type.
class CitationList final : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

protected:
    // Only the first of the items is dragged. Its text comes from Qt::UserRole, so a drop receives
    // the full citation and not the shortened label. Both formats hold the same string, and
    // without items both are empty. The caller takes ownership of the returned object.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        auto* data = new QMimeData;
        const QString text = items.isEmpty() ? QString() : items.first()->data(Qt::UserRole).toString();
        data->setText(text);
        data->setData(QStringLiteral("application/x-kavrit-external-citation"), text.toUtf8());
        return data;
    }
};

// The buttons in the order of the menu's commands.
constexpr TQCommandId kButtons[] = {
    TQCommandId::SwitchToReferenceDatabase,
    TQCommandId::FindInReferenceDatabase,
    TQCommandId::EnterCitationManually,
    TQCommandId::ConvertTextToCitations,
    TQCommandId::VerifyCitations,
    TQCommandId::ScanDocument,
    TQCommandId::UnscanDocument,
    TQCommandId::SynchronizeDatabase,
    TQCommandId::EditBibliographyStyleMappings,
};

}  // namespace

TQBibliographyTPalette& TQBibliographyTPalette::sharedPalette() {
    // Built on the first call and left allocated, so its destructor does not run among the static
    // destructors, when QApplication may already be gone.
    static auto* shared = new TQBibliographyTPalette(TQBibliographyPalette::sharedPalette());
    return *shared;
}

TQBibliographyTPalette::TQBibliographyTPalette(TQBibliographyPalette& palette) : palette_(palette) {
    // The context object is palette_, so Qt does not cut this connection when the object behind
    // the captured this dies. The handle is kept for the destructor to do it.
    changed_ = QObject::connect(&palette_, &TQBibliographyPalette::changed, &palette_, [this] { adjust(); });
}

TQBibliographyTPalette::~TQBibliographyTPalette() {
    QObject::disconnect(changed_);
    // surface_ is a QPointer: if a parent widget has already deleted the surface, this is a delete
    // of null and does nothing.
    delete surface_;
}

QString TQBibliographyTPalette::paletteTitle() const { return IndexTr::tr("Bibliography"); }
TQInterfaceImage TQBibliographyTPalette::smallIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_bibliography_24"));
}
TQInterfaceImage TQBibliographyTPalette::normalIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_bibliography_32"));
}

void TQBibliographyTPalette::setPaletteEnabled(bool enabled) {
    // An unchanged state returns early, because adjust() rebuilds the list and so loses its
    // selection.
    if (enabled == paletteEnabled_) return;
    paletteEnabled_ = enabled;
    adjust();
}

QWidget* TQBibliographyTPalette::surface() {
    if (surface_) return surface_;
    surface_ = new QWidget;
    surface_->setObjectName(QStringLiteral("palette_surface"));
    auto* layout = new QVBoxLayout(surface_);
    live_ = new QCheckBox(IndexTr::tr("Live Bibliography"), surface_);
    live_->setObjectName(QStringLiteral("bibliography_liveBibliographyCheckbox"));
    // clicked comes from the user and not from setChecked(), so adjust() can set the box without
    // toggling the document. Qt has already flipped the box when this runs; adjust() puts it back
    // to the client's state, for instance to unchecked when there is no client.
    QObject::connect(live_, &QCheckBox::clicked, surface_, [this] {
        if (TQBibliographyPaletteClient* client = palette_.frontClient()) palette_.toggleLiveBibliography(*client);
        adjust();
    });
    layout->addWidget(live_);
    list_ = new CitationList(surface_);
    list_->setObjectName(QStringLiteral("bibliography_citationList"));
    list_->setDragEnabled(true);
    list_->setDragDropMode(QAbstractItemView::DragOnly);
    QObject::connect(list_, &QListWidget::itemDoubleClicked, surface_, [this](QListWidgetItem* item) {
        activateRow(list_->row(item), QApplication::keyboardModifiers());
    });
    layout->addWidget(list_, 1);
    auto* refresh = new QPushButton(IndexTr::tr("Refresh List"), surface_);
    refresh->setObjectName(QStringLiteral("bibliography_refreshCitationList"));
    QObject::connect(refresh, &QPushButton::clicked, surface_, [this] {
        if (TQBibliographyPaletteClient* client = palette_.frontClient()) client->refreshUsedCitationsList();
        adjust();
    });
    layout->addWidget(refresh);
    auto* grid = new QGridLayout;
    int at = 0;
    for (const TQCommandId command : kButtons) {
        auto* button = new QPushButton(TQCommandTitleText(command), surface_);
        QObject::connect(button, &QPushButton::clicked, surface_, [this, command] {
            if (TQBibliographyPaletteClient* client = palette_.frontClient())
                palette_.performCommand(command, *client);
            else
                palette_.beep();
            adjust();
        });
        // Fills two columns row by row: button 3 lands at row 1, column 1, and button 8 at row 4,
        // column 0.
        grid->addWidget(button, at / 2, at % 2);
        buttons_.emplace_back(button, int(command));
        ++at;
    }
    layout->addLayout(grid);
    adjust();
    return surface_;
}

void TQBibliographyTPalette::adjust() {
    if (!surface_) return;
    TQBibliographyPaletteClient* client = palette_.frontClient();
    // canLive implies a client, so the && below keeps liveBibliographyOn() from being called on
    // null.
    const bool canLive = client && palette_.supportsLiveBibliography();
    live_->setEnabled(canLive && paletteEnabled_);
    live_->setChecked(canLive && client->liveBibliographyOn());
    list_->setEnabled(client && paletteEnabled_);
    for (const auto& [button, command] : buttons_)
        button->setEnabled(client && paletteEnabled_ && palette_.validateCommand(TQCommandId(command), *client));
    // Cleared before the client test, so that the citations of a document no longer in front do
    // not stay listed.
    list_->clear();
    if (!client) return;
    for (const QString& citation : client->usedCitations()) {
        // Passing the list as parent both appends the item and gives the list its ownership.
        auto* item = new QListWidgetItem(TQStringByStrippingCitationForDisplay(citation), list_);
        item->setData(Qt::UserRole, citation);
    }
}

// Ctrl is tested before Alt, so both together search the document. The two searches come before
// the canInsertCitations() test, so they also work where inserting is refused. A row out of range
// has no item and only beeps.
void TQBibliographyTPalette::activateRow(int row, Qt::KeyboardModifiers modifiers) {
    TQBibliographyPaletteClient* client = palette_.frontClient();
    QListWidgetItem* item = list_ ? list_->item(row) : nullptr;
    if (!client || !item) return palette_.beep();
    const QString text = item->data(Qt::UserRole).toString();
    if (modifiers & Qt::ControlModifier) return client->findNextCitation(text);
    if (modifiers & Qt::AltModifier) return palette_.findCitationInManager(text);
    if (!client->canInsertCitations()) return palette_.beep();
    const Ref<const Dictionary> attributes = client->characterAttributesAtSelection();
    const auto citation = TQExternalCitation::citationWithTempCitation(attributes ? AttributedString(text, attributes)
                                                                                  : AttributedString(text));
    client->insertExternalCitation(*citation, true, QString(), QString());
}

}  // namespace kavrit

#include "TQBibliographyTPalette.moc"
