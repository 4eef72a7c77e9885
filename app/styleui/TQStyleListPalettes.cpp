/*
 * Shows the styles of one kind in a list with buttons, and pairs that list with the kind's
 * attributes surface in a floating palette. The style manager's signals drive the list: a change
 * of styles runs rebuild(), which refills rows_ and the widget, and a change of selection runs
 * adjust(), which refreshes texts, check marks and buttons. Row i of the widget stands for
 * rows_[i], so both are refilled together. Apply, New and Save Changes go out as commands on the
 * manager's responder chain, while Edit opens an editor session and Delete changes the set itself.
 * The list has content only while its palette is activated.
 */
#include "app/styleui/TQStyleListPalettes.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleEditorFrame.h"

#include "app/styleui/TQListSectionPalettes.h"

#include "app/palettes/TQCharacterPalette.h"
#include "app/palettes/TQPagePalette.h"
#include "app/palettes/TQParagraphPalette.h"
#include "app/services/TQAnalytics.h"
#include "app/services/TQInterfaceImage.h"

#include "base/TQValueTypes.h"
#include "model/strings/TQModificationScope.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace kavrit {

namespace {

constexpr QChar kBlackDiamond(0x25C6);

// Ties a menu kind to the style kind of the model, the three commands its buttons send and the
// trace kind for applying a style.
struct KindCommands {
    TQStyleKind styleKind;
    TQCommandId apply, create, save;
    TQAnalyticsTraceKind applied;
};

KindCommands commandsOf(TQStyleMenuKind kind) {
    switch (kind) {
    case TQStyleMenuKind::paragraph:
        return {TQStyleKind::Paragraph, TQCommandId::SetParagraphStyle, TQCommandId::CreateNewParagraphStyle,
                TQCommandId::SaveParagraphStyleChanges, TQAnalyticsTraceKind::ParagraphStyleApply};
    case TQStyleMenuKind::list:
        return {TQStyleKind::List, TQCommandId::SetListStyle, TQCommandId::CreateNewListStyle,
                TQCommandId::SaveListStyleChanges, TQAnalyticsTraceKind::ListStyleApply};
    case TQStyleMenuKind::section:
        return {TQStyleKind::Section, TQCommandId::SetSectionStyle, TQCommandId::CreateNewSectionStyle,
                TQCommandId::SaveSectionStyleChanges, TQAnalyticsTraceKind::SectionStyleApply};
    case TQStyleMenuKind::page:
        return {TQStyleKind::Page, TQCommandId::SetPageStyle, TQCommandId::CreateNewPageStyle,
                TQCommandId::SavePageStyleChanges, TQAnalyticsTraceKind::PageStyleApply};
    // Character leaves the switch and takes the return below it, which also gives the function a
    // result for a value outside the enumeration.
    case TQStyleMenuKind::character: break;
    }
    return {TQStyleKind::Character, TQCommandId::SetCharacterStyle, TQCommandId::CreateNewCharacterStyle,
            TQCommandId::SaveCharacterStyleChanges, TQAnalyticsTraceKind::CharacterStyleApply};
}

// What each of the five floating palettes shows and is stored under.
struct KindPalette {
    // The title is kept untranslated and only marked for translation; paletteTitle() translates it
    // on each call, so the static table doesn't fix the language at its first use. The key is a
    // reference, so the constant it is bound to must outlive the table.
    TQStyleMenuKind kind;
    const char* identification;
    const char* title;
    const QString& surfaceKey;
};

const std::array<KindPalette, 5>& kindPalettes() {
    static const std::array<KindPalette, 5> palettes{{
        {TQStyleMenuKind::character, "character", QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Character"),
         kTQCharacterTPaletteSelectedSurfaceKey},
        {TQStyleMenuKind::paragraph, "paragraph", QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Paragraph"),
         kTQParagraphTPaletteSelectedSurfaceKey},
        {TQStyleMenuKind::list, "list", QT_TRANSLATE_NOOP("kavrit::StyleUITr", "List"),
         kTQListTPaletteSelectedSurfaceKey},
        {TQStyleMenuKind::section, "section", QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Section"),
         kTQSectionTPaletteSelectedSurfaceKey},
        {TQStyleMenuKind::page, "page", QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Page"),
         kTQPageTPaletteSelectedSurfaceKey},
    }};
    return palettes;
}

// Falls back to the first entry, character, so callers can use the reference without a test. A
// sixth menu kind without a table entry would therefore show up as a second character palette.
const KindPalette& kindPalette(TQStyleMenuKind kind) {
    for (const KindPalette& palette : kindPalettes())
        if (palette.kind == kind) return palette;
    return kindPalettes().front();
}

// Compares identity, not content: two styles with the same name and attributes count as different.
bool contains(const std::vector<ObjectRef>& list, const TQStyle& style) {
    return std::ranges::any_of(list, [&](const ObjectRef& o) { return o.get() == &style; });
}

// A style named "-" is a separator line inside the set. It takes up a row, so that row numbers
// stay in step, but it can't be chosen and gets no check box.
bool isDivider(const TQStyle& style) { return style.name() == QStringLiteral("-"); }

}  // namespace

// ---- The list

TQStyleListPalette::TQStyleListPalette(TQStyleMenuKind kind, TQStyleMenuManager& manager)
    : kind_(kind), manager_(manager) {
    // New styles need the rows made afresh; a new selection only changes how the existing rows
    // look, so it takes the cheaper adjust() and keeps the current row.
    connect(&manager_, &TQStyleMenuManager::frontStylesChanged, this, [this] { rebuild(); });
    connect(&manager_, &TQStyleMenuManager::frontSelectionChanged, this, [this] { adjust(); });
}

TQStyleListPalette::~TQStyleListPalette() { delete surface_.data(); }

// One list for each kind, made on first use and kept until the program ends. The enumeration value
// is the array index, so the menu kinds must stay within 0 to 4.
TQStyleListPalette& TQStyleListPalette::shared(TQStyleMenuKind kind) {
    static std::array<TQStyleListPalette*, 5> palettes{};
    TQStyleListPalette*& palette = palettes[std::size_t(kind)];
    if (!palette) palette = new TQStyleListPalette(kind, TQStyleMenuManager::shared(kind));
    return *palette;
}

// The widgets are built on the first request. Until then the list already tracks rows and
// selection, which is why the methods that touch widgets test list_ first.
QWidget* TQStyleListPalette::paletteSurface() {
    if (!surface_) build();
    return surface_;
}

void TQStyleListPalette::build() {
    surface_ = new QWidget;
    surface_->setObjectName(QStringLiteral("palette_surface"));
    auto* column = new QVBoxLayout(surface_);
    list_ = new QListWidget(surface_);
    list_->setObjectName(QStringLiteral("styleList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(list_, 1);
    auto* buttons = new QGridLayout;
    const auto button = [&](const char* name, const QString& title, int row, int col) {
        auto* b = new QPushButton(title, surface_);
        b->setObjectName(QString::fromLatin1(name));
        // An auto-default button would answer Return when the surface sits in a dialog; a palette
        // button should act on a click.
        b->setAutoDefault(false);
        buttons->addWidget(b, row, col);
        return b;
    };
    apply_ = button("applyStyleButton", StyleUITr::tr("Apply"), 0, 0);
    edit_ = button("editStyleButton", StyleUITr::tr("Edit..."), 0, 1);
    new_ = button("createNewStyleButton", StyleUITr::tr("New"), 1, 0);
    delete_ = button("deleteStyleButton", StyleUITr::tr("Delete"), 1, 1);
    saveChanges_ = button("saveChangesToStyleButton", StyleUITr::tr("Save Changes"), 2, 0);
    column->addLayout(buttons);

    // The surface is the context object of these connections, so they end with it and no click can
    // reach a lambda after the widgets are gone. The modifiers are read at the moment of the click
    // and travel with the command.
    QObject::connect(apply_, &QPushButton::clicked, surface_,
                     [this] { applyStyle(QGuiApplication::keyboardModifiers()); });
    QObject::connect(edit_, &QPushButton::clicked, surface_, [this] { editStyle(); });
    QObject::connect(new_, &QPushButton::clicked, surface_, [this] { createNewStyle(); });
    QObject::connect(delete_, &QPushButton::clicked, surface_, [this] { deleteStyle(); });
    QObject::connect(saveChanges_, &QPushButton::clicked, surface_, [this] { saveChangesToStyle(); });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, surface_, [this](QListWidgetItem* item) {
        rowDoubleClicked(list_->row(item), QGuiApplication::keyboardModifiers());
    });
    QObject::connect(list_, &QListWidget::currentRowChanged, surface_, [this] { adjustButtons(); });
    rebuild();
}

// A blocker at the front, as opposed to a real client, counts as no client. The list and its
// buttons then go disabled through adjust() and adjustButtons().
TQStyleUIClient* TQStyleListPalette::client() const {
    TQAttributesEditor* front = manager_.frontClient();
    return front && !front->isBlocker() ? front->styleUIClient() : nullptr;
}

// Rebuilds in both directions: switched on, the list fills from the front client; switched off, it
// empties and lets go of its set and styles.
void TQStyleListPalette::setActivated(bool activated) {
    if (activated == activated_) return;
    activated_ = activated;
    rebuild();
}

void TQStyleListPalette::setPaletteEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjust();
}

// Lays the rows out in a fixed order: the "no style" row and a blank one if the client has a name
// for it, the set's styles, then a blank row and the client's private styles if there are any.
// With such a name, three set styles and two private ones this makes eight rows, 0 to 7, of which
// 1 and 5 are blank.
void TQStyleListPalette::rebuild() {
    rows_.clear();
    set_ = nullptr;
    nullName_.clear();
    if (activated_) {
        TQStyleUIClient* front = client();
        set_ = manager_.shownStyleSetOfFrontClient();
        if (front) nullName_ = front->styleUINullStyleName();
        if (!nullName_.isEmpty()) {
            rows_.push_back({.style = nullptr, .isPrivate = false, .isNull = true});
            rows_.push_back({});
        }
        for (const Ref<TQStyle>& style : set_->stylesOfKind(commandsOf(kind_).styleKind))
            rows_.push_back({.style = style, .isPrivate = false});
        const TQStyleArray privateStyles = front ? front->styleUIPrivateStyles() : TQStyleArray();
        if (!privateStyles.empty()) {
            rows_.push_back({});
            for (const Ref<TQStyle>& style : privateStyles) rows_.push_back({.style = style, .isPrivate = true});
        }
    }
    if (list_) {
        // Clearing the list would emit currentRowChanged and run adjustButtons() while rows_
        // already holds the new rows and the widget still the old ones. The closing adjust() does
        // that work once both agree.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (const Row& row : rows_) {
            auto* item = new QListWidgetItem(list_);
            // Blank rows and dividers get no flags at all, so they can be neither selected nor
            // made current by a click. deleteStyle() relies on this when it looks for a row to
            // select.
            if (!row.isNull && (!row.style || isDivider(*row.style))) item->setFlags(Qt::NoItemFlags);
        }
    }
    adjust();
}

bool TQStyleListPalette::isSelected(const TQStyle& style) const { return contains(selected_.styles, style); }

// The selection can express "no style" in two ways, an empty reference or the shared Null object,
// and both count.
bool TQStyleListPalette::isNullSelected() const {
    return std::ranges::any_of(selected_.styles,
                               [](const ObjectRef& o) { return !o || o.get() == Null::null().get(); });
}

bool TQStyleListPalette::isOverridden(const TQStyle& style) const { return contains(selected_.overridden, style); }

// Asks the client for its selection and repaints the existing rows from it. The row count doesn't
// change here; rebuild() must have run first if the styles did.
void TQStyleListPalette::adjust() {
    TQStyleUIClient* front = activated_ ? client() : nullptr;
    // Stored before the test for the widgets, so isSelected() and isOverridden() answer correctly
    // even when the surface was never built.
    selected_ = front ? front->styleUISelectedStyles() : TQSelectedStyles();
    if (!list_) return;
    // Two or more styles in the selection mean that no single one holds for all of it, so their
    // rows get a partial mark. With styles A and B selected both show partial; with A alone it
    // shows a full check.
    const bool mixed = selected_.styles.size() >= 2;
    for (std::size_t i = 0; i < rows_.size() && int(i) < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(int(i));
        const Row& row = rows_[i];
        QString text;
        if (row.isNull) {
            item->setText(nullName_);
            item->setData(Qt::CheckStateRole,
                          isNullSelected() ? (mixed ? Qt::PartiallyChecked : Qt::Checked) : Qt::Unchecked);
            continue;
        }
        if (row.style && !isDivider(*row.style)) {
            // Both arguments are filled in one pass, so a style name that contains "%1" stays as
            // typed. A private, overridden style named Body shows as a diamond, a space and
            // "Body+".
            text = row.isPrivate ? QStringLiteral("%1 %2").arg(kBlackDiamond, row.style->name()) : row.style->name();
            if (isOverridden(*row.style)) text += u'+';
        }
        item->setText(text);
        // Setting the role at all is what makes a check box appear, so blank rows and dividers are
        // left without it.
        if (row.style && !isDivider(*row.style))
            item->setData(Qt::CheckStateRole,
                          isSelected(*row.style) ? (mixed ? Qt::PartiallyChecked : Qt::Checked) : Qt::Unchecked);
    }
    list_->setEnabled(enabled_ && front);
    adjustButtons();
}

// Gives the row that the buttons act on, or null for no current row, a blank row or a divider. The
// "no style" row is returned although its style is null, so callers must test isNull or style
// before using the style. The pointer leads into rows_ and goes stale at the next rebuild().
const TQStyleListPalette::Row* TQStyleListPalette::chosenRow() const {
    if (!activated_ || !list_) return nullptr;
    const int row = list_->currentRow();
    if (row >= 0 && row < int(rows_.size()) && rows_[std::size_t(row)].isNull) return &rows_[std::size_t(row)];
    if (row < 0 || row >= int(rows_.size()) || !rows_[std::size_t(row)].style) return nullptr;
    if (isDivider(*rows_[std::size_t(row)].style)) return nullptr;
    return &rows_[std::size_t(row)];
}

void TQStyleListPalette::adjustButtons() {
    if (!list_) return;
    // New needs no chosen row, just an active, enabled list with a client; the other buttons need
    // a row as well.
    const bool on = activated_ && enabled_ && client();
    const Row* row = on ? chosenRow() : nullptr;
    // A client that can have no style applies from any row but edits, deletes and saves none.
    if (!nullName_.isEmpty()) {
        apply_->setEnabled(row);
        for (QPushButton* b : {edit_, delete_, saveChanges_}) b->setEnabled(false);
        new_->setEnabled(on);
        return;
    }
    apply_->setEnabled(row);
    edit_->setEnabled(row);
    delete_->setEnabled(row && !row->isPrivate);
    new_->setEnabled(on);
    // Saving writes the overrides of the selection into one style, so the row must be the single
    // selected style and carry the "+" mark. With two styles selected it stays disabled, even if
    // both are overridden. Dereferencing the style is fine here because the "no style" row exists
    // only in the branch above.
    saveChanges_->setEnabled(row && isOverridden(*row->style) && isSelected(*row->style) &&
                             selected_.styles.size() == 1);
}

// The "no style" row sends the Null object instead of an empty reference, so the receiver can tell
// "remove the style" from a command without an argument. It beeps when nothing on the chain
// performs the command.
void TQStyleListPalette::applyStyle(Qt::KeyboardModifiers modifiers) {
    const Row* row = chosenRow();
    const TQResponderChain* chain = manager_.commandChain();
    if (!row || !chain) return;
    const KindCommands commands = commandsOf(kind_);
    const ObjectRef style = row->isNull ? Null::null() : ObjectRef(row->style);
    if (!chain->performCommandWithSender(commands.apply, {.representedObject = style, .modifiers = modifiers}))
        TQSystemBeep();
}

void TQStyleListPalette::rowDoubleClicked(int row, Qt::KeyboardModifiers modifiers) {
    if (!activated_ || !list_ || row < 0 || row >= int(rows_.size())) return;
    // Both actions below work on the current row, not on the number passed in, so it has to be set
    // first. A double-click on a blank row then finds no chosen row and does nothing.
    list_->setCurrentRow(row);
    // Alt without Ctrl: edit rather than apply.
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier))
        editStyle();
    else
        applyStyle(Qt::NoModifier);
}

// Opens the editor on the chosen style and stays here until its session ends.
void TQStyleListPalette::editStyle() {
    const Row* row = chosenRow();
    if (!row || !row->style || !set_) return;
    ObjectRef variation;
    if (TQStyleUIClient* front = client()) {
        const TQSelectedStyles selected = front->styleUISelectedStyles();
        // A variation belongs to the selected style. It is passed along only if the edited style
        // is the first of the selection; for another row the editor gets none.
        if (!selected.styles.empty() && selected.styles.front().get() == row->style.get() &&
            !selected.variations.empty())
            variation = selected.variations.front();
    }
    // Local references, because the session runs an event loop in which a change of styles can
    // call rebuild(), which clears both rows_ and set_.
    const Ref<TQStyle> style = row->style;
    const Ref<TQStyleSet> set = set_;
    if (const std::shared_ptr<TQStyleEditor> editor = manager_.styleEditorForStyle(*style, variation, *set, true))
        editor->runEditingSession(false);
}

// Removes the chosen style from the set after a question. Private styles, and styles the set
// doesn't contain, are left alone without a sound; a locked set shows its alert, and the last
// style of a kind beeps.
void TQStyleListPalette::deleteStyle() {
    const Row* row = chosenRow();
    if (!row || !row->style || row->isPrivate || !set_ || !set_->containsStyle(*row->style)) return;
    const TQStyleKind kind = commandsOf(kind_).styleKind;
    const TQStyleArray& styles = set_->stylesOfKind(kind);
    const TQStyleUIServices& services = TQStyleUIServices::shared();
    if (set_->isLocked()) {
        if (services.showLockedStyleSetAlert) services.showLockedStyleSetAlert();
        return;
    }
    // The set would be left without a style of the kind.
    if (styles.size() < 2) {
        TQSystemBeep();
        return;
    }
    // Both names go in together, so a "%2" inside the style's name isn't taken for the place of
    // the set's name.
    const QString title = StyleUITr::tr("Are you sure you want to delete the style \"%1\" from the Style set \"%2\"?")
                              .arg(row->style->name(), set_->name());
    const QString message = StyleUITr::tr(
        "You will not be able to undo this operation. Removing styles from a style set may affect other documents "
        "using this style set.");
    // Without a confirmation service nothing is deleted: a missing question counts as a refusal.
    if (!services.confirmStyleDeletion || !services.confirmStyleDeletion(title, message)) return;
    // The index is looked up after the question, so it fits the array as it stands at the
    // deletion.
    const auto it = std::ranges::find_if(styles, [&](const Ref<TQStyle>& s) { return s.get() == row->style.get(); });
    if (it == styles.end()) return;
    const std::size_t index = std::size_t(it - styles.begin());
    // Taken before the deletion, since the rebuild empties the widget and loses its current row.
    int selectedRow = list_->currentRow();
    {
        // One modification: the set announces it, and the sets are stored at once.
        const Ref<TQStyleSet> set = set_;
        const TQModificationScope modification(*set);
        set->deleteStyleOfKindAtIndex(kind, index);
    }
    rebuild();
    // The nearest selectable row at or before the deleted one.
    for (selectedRow = std::min(selectedRow, list_->count() - 1); selectedRow >= 0; --selectedRow)
        if (list_->item(selectedRow)->flags() & Qt::ItemIsSelectable) break;
    // Deleting row 3 of rows 0 to 3 leaves a count of 3, so the search starts at row 2 and walks
    // up past blank rows and dividers. If it finds none it arrives at -1, which leaves the list
    // without a current row.
    list_->setCurrentRow(selectedRow);
    adjustButtons();
}

// The command itself makes the style; a false result, for instance when nobody handles it, leaves
// the list as it is. The rebuild also refreshes selected_, which the search below depends on.
void TQStyleListPalette::createNewStyle() {
    const TQResponderChain* chain = manager_.commandChain();
    if (!activated_ || !chain) return;
    if (!chain->performCommand(commandsOf(kind_).create)) return;
    rebuild();
    // The new style is the selection's.
    if (selected_.styles.size() == 1)
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].style && rows_[i].style.get() == selected_.styles.front().get()) {
                list_->setCurrentRow(int(i));
                list_->scrollToItem(list_->item(int(i)));
            }
}

// Repeats the conditions of the button, so a call that doesn't come from an enabled button is held
// to the same rule.
void TQStyleListPalette::saveChangesToStyle() {
    const Row* row = chosenRow();
    const TQResponderChain* chain = manager_.commandChain();
    if (!row || !row->style || !chain || !isOverridden(*row->style) || !isSelected(*row->style) ||
        selected_.styles.size() != 1)
        return;
    chain->performCommand(commandsOf(kind_).save);
}

// ---- The floating palettes

TQStyleKindTPalette::TQStyleKindTPalette(TQStyleMenuKind kind, TQStyleListPalette& styles, UserDefaults* defaults)
    : kind_(kind), styles_(styles), defaults_(defaults) {
    // The parameter hides the method of the same name, hence the explicit this. Surfaces number 0
    // and 1, so any stored value other than 1, such as 7, opens the attributes.
    const std::int64_t stored = this->defaults().integerForKey(surfaceKey());
    selectedSurfaceIndex_ = stored == 1 ? 1 : 0;
}

// Matches the identification against the table and makes the palette on first request, around the
// shared list of its kind. Later calls return the same object; an unknown identification gives
// null.
TQTPalette* TQStyleKindTPalette::sharedPaletteWithID(const QString& identification) {
    static std::array<TQStyleKindTPalette*, 5> palettes{};
    for (const KindPalette& kind : kindPalettes()) {
        if (identification != QLatin1String(kind.identification)) continue;
        TQStyleKindTPalette*& palette = palettes[std::size_t(kind.kind)];
        if (!palette) palette = new TQStyleKindTPalette(kind.kind, TQStyleListPalette::shared(kind.kind));
        return palette;
    }
    return nullptr;
}

UserDefaults& TQStyleKindTPalette::defaults() const {
    return defaults_ ? *defaults_ : UserDefaults::standardUserDefaults();
}

const QString& TQStyleKindTPalette::surfaceKey() const { return kindPalette(kind_).surfaceKey; }

QString TQStyleKindTPalette::paletteIdentification() const {
    return QString::fromLatin1(kindPalette(kind_).identification);
}

QString TQStyleKindTPalette::paletteTitle() const { return StyleUITr::tr(kindPalette(kind_).title); }

TQInterfaceImage TQStyleKindTPalette::smallIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_%1_24").arg(paletteIdentification()));
}

TQInterfaceImage TQStyleKindTPalette::normalIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_%1_32").arg(paletteIdentification()));
}

// The attributes surface belongs to the kind's own shared palette; this class just shows it beside
// the list.
QWidget* TQStyleKindTPalette::attributesSurface() const {
    switch (kind_) {
    case TQStyleMenuKind::paragraph: return TQParagraphPalette::sharedPalette().paletteSurface();
    case TQStyleMenuKind::list: return TQListPalette::sharedPalette().paletteSurface();
    case TQStyleMenuKind::section: return TQSectionPalette::sharedPalette().paletteSurface();
    case TQStyleMenuKind::page: return TQPagePalette::sharedPalette().paletteSurface();
    case TQStyleMenuKind::character: break;
    }
    return TQCharacterPalette::sharedPalette().paletteSurface();
}

// The order is shared with the titles, the icons and the stored index: 0 for attributes, 1 for
// styles. Change one and the others must follow.
std::vector<QWidget*> TQStyleKindTPalette::paletteSurfaces() { return {attributesSurface(), styles_.paletteSurface()}; }

QStringList TQStyleKindTPalette::paletteSurfacesTitles() const {
    return {StyleUITr::tr("Attributes"), StyleUITr::tr("Styles")};
}

std::optional<std::vector<TQInterfaceImage>> TQStyleKindTPalette::paletteSurfacesIcons() const {
    return std::vector<TQInterfaceImage>{TQInterfaceImage::named(QStringLiteral("palette_tab_icon_pencil")),
                                         TQInterfaceImage::named(QStringLiteral("palette_tab_icon_list"))};
}

// Stored at once under the kind's own key, so the five palettes remember their surfaces
// independently.
void TQStyleKindTPalette::setSelectedSurfaceIndex(int index) {
    selectedSurfaceIndex_ = index == 1 ? 1 : 0;
    defaults().setIntegerForKey(selectedSurfaceIndex_, surfaceKey());
}

// Reaches both surfaces, including the one not shown, so switching between them can't bring up a
// stale state.
void TQStyleKindTPalette::setPaletteEnabled(bool enabled) {
    styles_.setPaletteEnabled(enabled);
    switch (kind_) {
    case TQStyleMenuKind::paragraph: TQParagraphPalette::sharedPalette().setEnabled(enabled); break;
    case TQStyleMenuKind::list: TQListPalette::sharedPalette().setPaletteEnabled(enabled); break;
    case TQStyleMenuKind::section: TQSectionPalette::sharedPalette().setPaletteEnabled(enabled); break;
    case TQStyleMenuKind::page: TQPagePalette::sharedPalette().setEnabled(enabled); break;
    case TQStyleMenuKind::character: TQCharacterPalette::sharedPalette().setEnabled(enabled); break;
    }
}

// Activates the list before the attributes are refreshed, whichever surface is in front, so that
// both show the current client.
void TQStyleKindTPalette::willBecomeSelectedPalette() {
    styles_.setActivated(true);
    switch (kind_) {
    case TQStyleMenuKind::paragraph: TQParagraphPalette::sharedPalette().adjust(); break;
    case TQStyleMenuKind::list: TQListPalette::sharedPalette().adjust(); break;
    case TQStyleMenuKind::section: TQSectionPalette::sharedPalette().adjust(); break;
    case TQStyleMenuKind::page: TQPagePalette::sharedPalette().adjust(); break;
    case TQStyleMenuKind::character: TQCharacterPalette::sharedPalette().adjust(); break;
    }
}

// The attributes palette has no counterpart call here; the list drops its rows and stops asking
// the client for styles until it is activated again.
void TQStyleKindTPalette::didResignSelectedPalette() { styles_.setActivated(false); }

}  // namespace kavrit
