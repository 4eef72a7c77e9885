// The document toolbar's items.

#include "app/window/TQDocumentToolbar.h"

#include "app/window/TQDocumentPrinting.h"
#include "app/window/TQDocumentValidation.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentWindow.h"
#include "app/window/TQShowMenu.h"
#include "app/window/WindowTr.h"

#include "app/palettes/TQParagraphToolbarController.h"
#include "app/palettes/TQStyleWell.h"
#include "app/views/TQTabDrawer.h"

#include "base/TQValueTypes.h"
#include "controller/TQDocumentTrackChanges.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace kavrit {

namespace {

// Turns the rows of one static table into toolbar items and keeps those items in step with the
// document. An identifier selects a row, and itemForIdentifier() builds a button, a view or a
// popup from it, then adds texts, properties and, for popups, menus. A triggered button, or an
// entry of the export or sort menu, goes through performAction() to the window's responder chain.
// validateItems() later finds each item by its stored identifier, enables or disables it and
// refreshes the track-changes icon. The identifier strings tie this together, so renaming one
// means changing the table, the branches here and the validation alike.
const char* const kMenuFormProperty = "kavritMenuFormRepresentation";

using Kind = TQDocumentToolbarItemKind;

// Shows a control the window keeps: when the toolbar lets the item go, the control goes back to
// the window, hidden, instead of being deleted with the item.
class KeptWidgetAction final : public QWidgetAction {
    Q_OBJECT
public:
    // widget is the control to show, keeper takes it back later, and parent owns only the action.
    KeptWidgetAction(QWidget* widget, QWidget* keeper, QObject* parent)
        : QWidgetAction(parent), widget_(widget), keeper_(keeper) {}

protected:
    // Qt calls this when a container such as a toolbar takes the action. It hands over the one
    // existing control instead of building a new one, so only one container can show it at a time.
    QWidget* createWidget(QWidget* parent) override {
        if (!widget_) return nullptr;
        widget_->setParent(parent);
        // setParent() leaves a widget hidden, even one that was visible before, so it has to be
        // shown again.
        widget_->show();
        return widget_;
    }
    void deleteWidget(QWidget* widget) override {
        widget->hide();
        widget->setParent(keeper_);
    }

private:
    // QPointer, because neither widget belongs to the action: if one is destroyed first, its
    // pointer reads null instead of dangling.
    QPointer<QWidget> widget_;
    QPointer<QWidget> keeper_;
};

// Builds one icon holding every representation of the named image. An empty image gives a null
// QIcon, so the item has no picture.
QIcon iconNamed(const QString& name) {
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    QIcon icon;
    if (image.isEmpty()) return icon;
    for (const QImage& rep : image.representations()) {
        // rep is const, so the ratio is set on a copy. QImage shares its pixels until one side
        // changes, and the image's own representation stays as it was.
        QImage copy = rep;
        // The ratio gives the logical size: a representation 64 pixels wide with scale 2 counts as
        // 32 wide. Without it the larger representation would be taken for a larger icon.
        copy.setDevicePixelRatio(image.scaleOf(rep));
        icon.addPixmap(QPixmap::fromImage(copy));
    }
    return icon;
}

// Translates here, since the table holds only marked source strings.
void applyTexts(QAction& item, const TQDocumentToolbarItemSpec& spec) {
    const QString label = spec.label ? WindowTr::tr(spec.label) : QString();
    // A row without a label, such as tab-well, takes its palette label as text, here "Tab Well".
    item.setText(label.isEmpty() ? TQDocumentToolbar::paletteLabelForIdentifier(QString::fromLatin1(spec.identifier))
                                 : label);
    item.setIconText(label);
    if (!spec.toolTip)
        item.setToolTip(label);
    else if (QLatin1String(spec.toolTip) != QLatin1String("-"))
        item.setToolTip(WindowTr::tr(spec.toolTip));
    else
        item.setToolTip(QString());
}

}  // namespace

// The static sits inside the function, so it is made on first use and does not depend on the order
// in which source files initialise their globals.
Hook<TQDocumentToolbarMenus*>& TQDocumentToolbarMenus::hook() {
    static Hook<TQDocumentToolbarMenus*> hook("TQDocumentToolbarMenus");
    return hook;
}

// Reads the hook on each call, so menus bound after the toolbar was made still count at the next
// fill. The hook holds a plain pointer: the binder must keep the object alive while it is bound.
TQDocumentToolbarMenus& TQDocumentToolbarMenus::shared() {
    static TQDocumentToolbarMenus none;
    TQDocumentToolbarMenus* bound = hook().get();
    return bound ? *bound : none;
}

// Built on the first call and not changed afterwards, so the pointers that specForIdentifier()
// hands out stay valid.
const std::vector<TQDocumentToolbarItemSpec>& TQDocumentToolbar::itemSpecs() {
    // Fields in order: identifier, kind, image, label, palette label, tool tip, command. Button
    // rows carry a command; view and popup rows have std::nullopt, so validateItems() looks for no
    // responder for them. A row needs a label or a palette label, because
    // paletteLabelForIdentifier() translates one of the two without a further check. The order of
    // the rows is also the order of allowedItemIdentifiers().
    static const std::vector<TQDocumentToolbarItemSpec> specs = {
        {"alignment", Kind::view, nullptr, QT_TRANSLATE_NOOP("kavrit::WindowTr", "Alignment"), nullptr, "-",
         std::nullopt},
        {"direction", Kind::view, nullptr, QT_TRANSLATE_NOOP("kavrit::WindowTr", "Direction"), nullptr,
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Paragraph Direction"), std::nullopt},
        {"tab-well", Kind::view, nullptr, nullptr, QT_TRANSLATE_NOOP("kavrit::WindowTr", "Tab Well"), "-",
         std::nullopt},
        {"style-well", Kind::view, nullptr, nullptr, QT_TRANSLATE_NOOP("kavrit::WindowTr", "Style Well"), nullptr,
         std::nullopt},
        {"full-screen", Kind::button, "doc_toolbar_full_screen", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Full Screen"),
         nullptr, nullptr, TQCommandId::SwitchToFullScreen},
        {"print", Kind::button, "doc_toolbar_print", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Print"), nullptr, nullptr,
         TQCommandId::PrintDocument},
        {"save", Kind::button, "doc_toolbar_save", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Save"), nullptr, nullptr,
         TQCommandId::SaveDocument},
        {"export", Kind::popup, "doc_toolbar_export", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Export"), nullptr, nullptr,
         std::nullopt},
        {"find", Kind::button, "doc_toolbar_search", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Find"), nullptr,
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Find and Replace"), TQCommandId::ShowFindPanel},
        {"sort", Kind::popup, "doc_toolbar_sort", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Sort"), nullptr, nullptr,
         std::nullopt},
        {"undo", Kind::button, "doc_toolbar_undo", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Undo"), nullptr, nullptr,
         TQCommandId::Undo},
        {"redo", Kind::button, "doc_toolbar_redo", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Redo"), nullptr, nullptr,
         TQCommandId::Redo},
        {"cut", Kind::button, "doc_toolbar_cut", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Cut"), nullptr, nullptr,
         TQCommandId::Cut},
        {"paste", Kind::button, "doc_toolbar_paste", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Paste"), nullptr, nullptr,
         TQCommandId::Paste},
        {"copy", Kind::button, "doc_toolbar_copy", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Copy"), nullptr, nullptr,
         TQCommandId::Copy},
        {"toggle-palettes", Kind::button, "doc_toolbar_toggle_palettes",
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Palettes"), QT_TRANSLATE_NOOP("kavrit::WindowTr", "Toggle Palettes"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Show/Hide palettes"), TQCommandId::TogglePalettes},
        {"spelling", Kind::button, "doc_toolbar_spell_check", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Spelling"),
         nullptr, QT_TRANSLATE_NOOP("kavrit::WindowTr", "Check spelling"), TQCommandId::ShowGuessPanel},
        {"insert-image", Kind::button, "doc_toolbar_insert_image", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Image"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Image"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert an image"), TQCommandId::InsertImage},
        {"insert-text-box", Kind::button, "doc_toolbar_insert_text_box",
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Text Box"), QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Text Box"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert a text box"), TQCommandId::InsertTextBox},
        {"insert-hyperlink", Kind::button, "doc_toolbar_insert_hyperlink",
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Hyperlink"), QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Hyperlink"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert a Hyperlink"), TQCommandId::InsertHyperlink},
        {"insert-table", Kind::button, "doc_toolbar_insert_table", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Table"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Table"), QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert a table"),
         TQCommandId::InsertTable},
        {"autotitle", Kind::popup, "doc_toolbar_insert_autotitle", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Auto-title"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Auto-title"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert a heading"), std::nullopt},
        {"note", Kind::popup, "doc_toolbar_insert_note", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Footnote"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Footnote"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert a footnote"), std::nullopt},
        {"bookmark", Kind::button, "doc_toolbar_insert_bookmark", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Bookmark"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Bookmark"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert a bookmark"), TQCommandId::InsertBookmark},
        {"date", Kind::button, "doc_toolbar_insert_date", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Date"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Date"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert date stamp"), TQCommandId::InsertDate},
        {"reference", Kind::button, "doc_toolbar_insert_reference", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Reference"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Cross-Reference"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert a cross-reference"), TQCommandId::InsertReference},
        {"break", Kind::popup, "doc_toolbar_insert_break", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Break"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert Break"), QT_TRANSLATE_NOOP("kavrit::WindowTr", "Insert a break"),
         std::nullopt},
        {"annotation", Kind::button, "doc_toolbar_add_annotation", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Comment"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Add Comment"), QT_TRANSLATE_NOOP("kavrit::WindowTr", "Add Comment"),
         TQCommandId::AddAnnotation},
        {"track-changes", Kind::button, "doc_toolbar_track_changes_n", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Changes"),
         QT_TRANSLATE_NOOP("kavrit::WindowTr", "Track Changes"), nullptr, TQCommandId::TrackChangesButton},
        {"show", Kind::popup, "doc_toolbar_show", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Show"), nullptr, nullptr,
         std::nullopt},
    };
    return specs;
}

// An exact, case-sensitive match by linear scan. Null stands for the separator and the two spaces,
// which have no row, as well as for unknown identifiers, so callers must test the result.
const TQDocumentToolbarItemSpec* TQDocumentToolbar::specForIdentifier(const QString& identifier) {
    for (const TQDocumentToolbarItemSpec& spec : itemSpecs())
        if (identifier == QLatin1String(spec.identifier)) return &spec;
    return nullptr;
}

// Rows in table order, then the three items without a row: 30 + 3 = 33 identifiers.
QStringList TQDocumentToolbar::allowedItemIdentifiers() {
    QStringList identifiers;
    for (const TQDocumentToolbarItemSpec& spec : itemSpecs()) identifiers << QString::fromLatin1(spec.identifier);
    identifiers << kTQToolbarSeparatorItem << kTQToolbarSpaceItem << kTQToolbarFlexibleSpaceItem;
    return identifiers;
}

// Each name matches a row of itemSpecs(). A name without one would come out of itemForIdentifier()
// as an item with neither picture nor command.
QStringList TQDocumentToolbar::defaultItemIdentifiers() {
    return {QStringLiteral("tab-well"),      QStringLiteral("alignment"),    QStringLiteral("direction"),
            QStringLiteral("style-well"),    QStringLiteral("insert-table"), QStringLiteral("find"),
            QStringLiteral("track-changes"), QStringLiteral("annotation"),   QStringLiteral("show"),
            QStringLiteral("full-screen")};
}

QString TQDocumentToolbar::paletteLabelForIdentifier(const QString& identifier) {
    // The separator and the spaces have no row, so they are answered before the lookup, which
    // would give back their raw identifiers.
    if (identifier == kTQToolbarSeparatorItem) return WindowTr::tr("Separator");
    if (identifier == kTQToolbarSpaceItem) return WindowTr::tr("Space");
    if (identifier == kTQToolbarFlexibleSpaceItem) return WindowTr::tr("Flexible Space");
    const TQDocumentToolbarItemSpec* spec = specForIdentifier(identifier);
    if (!spec) return identifier;
    // For example insert-table gives "Insert Table" although its button reads "Table", while save
    // has no palette label and gives "Save".
    return WindowTr::tr(spec->paletteLabel ? spec->paletteLabel : spec->label);
}

// Only mode 0 has its own picture; modes 1 (tracking) and 2 (paused) share the other one.
QString TQDocumentToolbar::trackChangesImageName(std::int32_t trackChangesMode) {
    return trackChangesMode != 0 ? QStringLiteral("doc_toolbar_track_changes_h")
                                 : QStringLiteral("doc_toolbar_track_changes_n");
}

// Deals with identifiers that have no row first, then builds by the row's kind and ends with the
// steps common to all three kinds. The lambdas made here capture this, so this object must live as
// long as an item can be triggered or a menu opened.
QAction* TQDocumentToolbar::itemForIdentifier(TQNormalToolbar& toolbar, const QString& identifier,
                                              bool willBeInsertedIntoToolbar) {
    if (identifier == kTQToolbarSeparatorItem) {
        auto* item = new QAction(&toolbar);
        item->setSeparator(true);
        return item;
    }
    if (identifier == kTQToolbarSpaceItem || identifier == kTQToolbarFlexibleSpaceItem) {
        // Made without a parent; setDefaultWidget() below passes ownership to the action.
        auto* space = new QWidget;
        // The plain space is a fixed 32 by 32 square. The flexible one expands sideways and takes
        // the width the other items leave.
        if (identifier == kTQToolbarSpaceItem)
            space->setFixedSize(32, 32);
        else
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* item = new QWidgetAction(&toolbar);
        item->setDefaultWidget(space);
        item->setText(paletteLabelForIdentifier(identifier));
        return item;
    }
    const TQDocumentToolbarItemSpec* spec = specForIdentifier(identifier);
    if (!spec) {
        // A blank item that keeps its identifier. validateItems() finds no row for it and goes by
        // the document's validation alone.
        auto* item = new QAction(&toolbar);
        TQSetToolbarItemIdentifier(item, identifier);
        return item;
    }
    QAction* item = nullptr;
    switch (spec->kind) {
    case Kind::button: {
        item = new QAction(&toolbar);
        // The track-changes picture depends on the current mode, so it is chosen here instead of
        // read from the row, and is right before the first validation.
        const QString image =
            identifier == u"track-changes"
                ? trackChangesImageName(window_.document().documentModel().trackChanges().trackChangesMode())
                : QString::fromLatin1(spec->image);
        item->setIcon(iconNamed(image));
        // Kept so that validateItems() can see whether the picture has to change without comparing
        // icons.
        item->setProperty("kavritImageName", image);
        // The item is the context of the connection, which therefore ends with it. The command is
        // copied into the lambda.
        QObject::connect(item, &QAction::triggered, item, [this, command = spec->action] {
            if (command) performAction(*command);
        });
        break;
    }
    case Kind::view: {
        QWidget* view = nullptr;
        QSize minimum, maximum;
        TQParagraphToolbarController& paragraph = window_.paragraphToolbar();
        if (identifier == u"alignment") {
            view = alignment_;
            // Built once: later calls find the same container through alignment_. The layout makes
            // the paragraph controller's four buttons children of the container, so they move with
            // it as one control.
            if (!view) {
                view = alignment_ = new QWidget(&window_);
                view->setObjectName(QStringLiteral("alignmentButtonsContainer"));
                auto* row = new QHBoxLayout(view);
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(0);
                for (QToolButton* button : {paragraph.alignLeftButton(), paragraph.alignCenterButton(),
                                            paragraph.alignRightButton(), paragraph.alignJustifyButton()})
                    row->addWidget(button);
                // adjustSize() resizes the container, which sets Qt::WA_Resized, so the size
                // chosen further down is this one and not a new size hint.
                view->adjustSize();
                // The container is a child of the window and would appear there when the window is
                // shown. createWidget() shows it once a toolbar takes it.
                view->hide();
            }
        } else if (identifier == u"direction") {
            view = paragraph.directionButton();
        } else if (identifier == u"tab-well") {
            view = &window_.tabWell();
        }
        if (identifier == u"style-well") {
            view = &window_.styleWell();
            // The style well may stretch between two limits, and the casts drop any fraction of a
            // pixel. The other views get a single fixed size in the else branch.
            minimum = QSize(int(TQStyleWell::minSize().width), int(TQStyleWell::minSize().height));
            maximum = QSize(int(TQStyleWell::maxSize().width), int(TQStyleWell::maxSize().height));
        } else {
            // The frame it was given, else the one its layout would give it in the toolbar (a tool
            // button with a picture takes the toolbar's margins there).
            if (view && !view->testAttribute(Qt::WA_Resized) && !view->parentWidget()) {
                // Only a temporary place for measuring: createWidget() sets the parent again when
                // the item is shown.
                view->setParent(&toolbar);
                view->hide();
            }
            // Equal minimum and maximum fix the size. The alignment container was resized above
            // and uses size(); a control nobody has resized uses its size hint. The null case only
            // keeps the expression valid, since nothing is applied to a null view.
            minimum = maximum = !view                                 ? QSize(0, 0)
                                : view->testAttribute(Qt::WA_Resized) ? view->size()
                                                                      : view->sizeHint();
        }
        if (view) {
            view->setMinimumSize(minimum);
            view->setMaximumSize(maximum);
        }
        item = new KeptWidgetAction(view, &window_, &toolbar);
        break;
    }
    case Kind::popup: {
        // The QWidgetAction owns the popup once it is the default widget, and
        // adjustMenuToolbarItem() finds the popup again through defaultWidget().
        auto* popup = new TQPopupMenuIconView;
        popup->setObjectName(identifier);
        popup->setImage(TQInterfaceImage::named(QString::fromLatin1(spec->image)));
        const TQToolbarSizeMode mode = willBeInsertedIntoToolbar ? toolbar.sizeMode() : TQToolbarSizeMode::regular;
        popup->setFixedSize(popup->sizeForSizeMode(mode));
        auto* widgetItem = new QWidgetAction(&toolbar);
        widgetItem->setDefaultWidget(popup);
        item = widgetItem;
        break;
    }
    }
    // Must come before the popup step below, because the menu form takes its title from the item's
    // icon text, which is set here.
    applyTexts(*item, *spec);
    item->setProperty("kavritPaletteLabel", paletteLabelForIdentifier(identifier));
    // validateItems() recognises the item by this identifier alone and skips items that have none.
    TQSetToolbarItemIdentifier(item, identifier);
    if (spec->kind == Kind::popup) {
        // The managers' menus change with the document; the others are made once.
        // The Show menu waits for the window's registry, made after the toolbar.
        const bool managers = identifier == u"note" || identifier == u"autotitle" || identifier == u"break";
        // identifier is captured by value because the menus are filled again after this call has
        // returned. Export and sort are the two popups left for MenuFilling::once.
        adjustMenuToolbarItem(
            item, [this, identifier](QMenu& menu) { fillMenu(identifier, menu); },
            managers                ? MenuFilling::eachShow
            : identifier == u"show" ? MenuFilling::firstShow
                                    : MenuFilling::once);
    }
    return item;
}

// Calling it again replaces the popup's menu and the menu form. An item whose widget is no popup
// gets the menu form only, and a null item is ignored.
void TQDocumentToolbar::adjustMenuToolbarItem(QAction* item, const std::function<void(QMenu&)>& fill,
                                              MenuFilling filling) {
    if (!item) return;
    auto* widgetItem = qobject_cast<QWidgetAction*>(item);
    auto* popup = widgetItem ? qobject_cast<TQPopupMenuIconView*>(widgetItem->defaultWidget()) : nullptr;
    // The item owns both menus.
    const auto makeMenu = [item, fill, filling] {
        auto* menu = new QMenu;
        QObject::connect(item, &QObject::destroyed, menu, &QObject::deleteLater);
        // eachShow also reaches the fill in the else branch below: such a menu has entries from
        // the start and is rebuilt at each opening. Only firstShow leaves the menu empty until it
        // opens.
        if (filling == MenuFilling::eachShow)
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, fill] {
                // Deletes the entries the menu owns; without this each opening would add another
                // set.
                menu->clear();
                fill(*menu);
            });
        // The single-shot connection removes itself after the first opening, so later openings
        // keep the entries and add none.
        if (filling == MenuFilling::firstShow)
            QObject::connect(
                menu, &QMenu::aboutToShow, menu, [menu, fill] { fill(*menu); }, Qt::SingleShotConnection);
        else
            fill(*menu);
        return menu;
    };
    if (popup) {
        // The old menu's connections have the menu as context and end with it. Deleting null does
        // nothing, which covers a popup without a menu.
        delete popup->popupMenu();
        popup->setPopupMenu(makeMenu());
    }
    // The old form is a child of the item and would otherwise remain until the item is destroyed.
    if (QAction* old = menuFormRepresentation(item)) delete old;
    auto* form = new QAction(item->iconText(), item);
    form->setMenu(makeMenu());
    // Stored as QObject* because menuFormRepresentation() reads exactly that type; storing
    // QAction* here would need a matching change there.
    item->setProperty(kMenuFormProperty, QVariant::fromValue(static_cast<QObject*>(form)));
}

// An item without the property yields a null QObject*, and casting null gives null, so buttons and
// views need no test of their own.
QAction* TQDocumentToolbar::menuFormRepresentation(const QAction* item) {
    return item ? qobject_cast<QAction*>(item->property(kMenuFormProperty).value<QObject*>()) : nullptr;
}

// Only appends: emptying a menu before a refill is the caller's task. An identifier without a
// branch leaves the menu as it is.
void TQDocumentToolbar::fillMenu(const QString& identifier, QMenu& menu) {
    TQKavritDocument& document = window_.document();
    // The menu owns the entry, so clear() removes both it and its connection. Entries take the
    // same route as buttons and beep too when nothing answers.
    const auto add = [this, &menu](const QString& title, TQCommandId command) {
        QAction* action = menu.addAction(title);
        QObject::connect(action, &QAction::triggered, &menu, [this, command] { performAction(command); });
    };
    if (identifier == u"export") {
        add(WindowTr::tr("Plain Text..."), TQCommandId::ExportPlainText);
        add(WindowTr::tr("RTF..."), TQCommandId::ExportRTF);
        add(WindowTr::tr("Word Format..."), TQCommandId::ExportWordFormat);
        add(WindowTr::tr("OPML..."), TQCommandId::ExportOpml);
        add(WindowTr::tr("PDF..."), TQCommandId::ExportPDF);
    } else if (identifier == u"sort") {
        add(WindowTr::tr("Repeat last Sort"), TQCommandId::RepeatLastSort);
        menu.addSeparator();
        add(WindowTr::tr("Sort Ascending"), TQCommandId::SortAscending);
        add(WindowTr::tr("Sort Descending"), TQCommandId::SortDescending);
        menu.addSeparator();
        add(WindowTr::tr("Advanced Sort..."), TQCommandId::AdvancedSort);
    } else if (identifier == u"note") {
        TQDocumentToolbarMenus::shared().buildInsertNoteMenu(menu, document);
    } else if (identifier == u"autotitle") {
        TQDocumentToolbarMenus::shared().buildInsertAutotitleMenu(menu, document);
    } else if (identifier == u"break") {
        TQDocumentToolbarMenus::shared().buildBreaksMenu(menu, document);
    } else if (identifier == u"show") {
        // Through the window's own registry, which validates it as it shows.
        buildShowMenuInMenu(menu, window_.commands());
    }
}

void TQDocumentToolbar::performAction(TQCommandId command) {
    if (!window_.responderChain().performCommand(command)) TQSystemBeep();
}

void TQDocumentToolbar::validateItems(TQNormalToolbar& toolbar) {
    const TQDocumentValidation& validation = window_.document().validation();
    for (QAction* item : toolbar.actions()) {
        const QString identifier = TQToolbarItemIdentifier(item);
        // Separators and spaces leave itemForIdentifier() before an identifier is set, so there is
        // nothing to look up for them.
        if (identifier.isEmpty() || item->isSeparator()) continue;
        // A button whose command nothing answers yet is disabled, never inert.
        const TQDocumentToolbarItemSpec* spec = specForIdentifier(identifier);
        // Views and popups have no command and unknown items no row; they count as answered and
        // depend on the validation alone. So note is decided by whether editing is enabled, while
        // save also needs a responder for SaveDocument.
        const bool answered = !spec || !spec->action || window_.responderChain().targetForCommand(*spec->action);
        const bool enabled = answered && validation.validateToolbarItem(identifier);
        item->setEnabled(enabled);
        // The widget in the toolbar gets the same state as its action in the same pass; it is null
        // when the toolbar has none for the item.
        if (QWidget* view = toolbar.widgetForAction(item)) view->setEnabled(enabled);
        if (identifier == u"track-changes") {
            const QString image =
                trackChangesImageName(window_.document().documentModel().trackChanges().trackChangesMode());
            // The icon is loaded again only when the name differs: going from mode 0 to 1 swaps
            // the picture, going from 1 to 2 does not.
            if (item->property("kavritImageName").toString() != image) {
                item->setIcon(iconNamed(image));
                item->setProperty("kavritImageName", image);
            }
        }
    }
}

}  // namespace kavrit

#include "TQDocumentToolbar.moc"
