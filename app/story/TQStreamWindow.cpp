/*
 * Runs a window-modal dialog in which the note streams of a change session are listed, reordered,
 * renamed and configured. The list model keeps no rows of its own: it reads the session through
 * the window and hands edits and drops back to the window's row methods. Control handlers write to
 * the current stream, mostly through setOverride, and adjustToCurrentStream then refills the
 * controls, so the stream and not the widgets holds the state. startSession comes before
 * runSession, and endSession lets go of the session and returns whether OK was pressed. Edits
 * reach the session as they are made, before either button is pressed.
 */
#include "app/story/TQStreamWindow.h"

#include "app/story/StoryTr.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQLineThicknessCombo.h"
#include "app/controls/TQPlainTextWidgets.h"
#include "app/controls/TQPopupCells.h"
#include "app/controls/TQSmallPopups.h"
#include "app/controls/TQStyleNameCombo.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQStyleAttributesButtons.h"
#include "app/services/TQAnalytics.h"
#include "app/styleui/TQStyleSetManager.h"

#include "editing/TQAttributesEditor.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModificationScope.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIODevice>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

// The letters the shortcut popup offers. A stream's shortcut holds the letter alone; the modifiers
// are joined to it for display.
const QStringList& shortcutLetters() {
    static const QStringList letters{QStringLiteral("Z"), QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("V"),
                                     QStringLiteral("B"), QStringLiteral("N"), QStringLiteral("M")};
    return letters;
}

// Shared by the list's display text and the popup delegate, so both show a shortcut alike: the
// stored "Z" reads "Ctrl+Alt+Z".
const QString& shortcutModifiers() {
    static const QString modifiers = QStringLiteral("Ctrl+Alt+");
    return modifiers;
}

// Every key under which a stream overrides its note style.
const std::vector<QString>& overrideKeys() {
    // kNoteStyleKey is left out on purpose: it names the style itself and is no override of it. A
    // new override must be added here too, or hasOverrides misses it and the Save and New presets
    // leave it out.
    static const std::vector<QString> keys{kNoteReferenceSymbolAttributesOverride,
                                           kNoteSymbolAttributesOverride,
                                           kNoteSymbolSuffixOverride,
                                           kNoteTextAttributesOverride,
                                           kNotePositionOverride,
                                           kNoteSplittingPermission,
                                           kIndexingTypeOverride,
                                           kMaySeparateOverride,
                                           kSpaceAboveSeperatorOverride,
                                           kSpaceBelowSeperatorOverride,
                                           kSeperatorPlacmentOverride,
                                           kSeperatorLineTypeOverride,
                                           kSeperatorColorOverride,
                                           kSeperatorLineWidthOverride,
                                           kSeperatorCoverageOverride};
    return keys;
}

// A key that is present counts whatever its value, so an override that happens to equal the
// style's own setting still enables Save. A stream without attributes has none.
bool hasOverrides(const TQNoteStream& stream) {
    const Dictionary* attributes = stream.attributes().get();
    return attributes && std::ranges::any_of(overrideKeys(),
                                             [attributes](const QString& key) { return attributes->containsKey(key); });
}

// The stream's overrides alone.
Ref<Dictionary> overridesOf(const TQNoteStream& stream) {
    // Builds a fresh dictionary, so applying it to a style brings in neither the style key nor
    // other attributes of the stream. The result is empty, not null, when nothing is overridden.
    auto out = Dictionary::make();
    if (const Dictionary* attributes = stream.attributes().get())
        for (const QString& key : overrideKeys())
            if (const ObjectRef value = attributes->objectForKey(key)) out->setObjectForKey(value, key);
    return out;
}

// A missing colour shows as black, the same colour adjustToCurrentStream uses when there is no
// separator line.
QColor toQColor(const TQColorValue* color) {
    if (!color) return Qt::black;
    const TQRGBAColor c = color->rgba();
    return QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha));
}

// Looks at the resolved position, so superscript coming from the character style ticks the box as
// well as one set directly. The comparison is by pointer: the positions are shared instances.
bool resolvesToSuperscript(const Dictionary* attributes) {
    if (!attributes) return false;
    const auto* position =
        objectCast<const TQSupersubType>(resolveCharacterAttribute(*attributes, kCharacterSupersubKey).get());
    return position == TQSupersubType::superscript();
}

// The attributes with the superscript position wanted, stored only where their character style
// does not already give it.
Ref<Dictionary> withSuperscript(const Dictionary* attributes, bool on) {
    auto out = attributes ? makeRef<Dictionary>(*attributes) : Dictionary::make();
    // The stored position goes first so that the resolution below sees what the rest of the
    // attributes give. Left in place, it would answer for itself and the comparison would say
    // nothing about the style.
    out->removeObjectForKey(kCharacterSupersubKey);
    const TQSupersubType* wanted = on ? TQSupersubType::superscript() : TQSupersubType::none();
    const auto* resolved =
        objectCast<const TQSupersubType>(resolveCharacterAttribute(*out, kCharacterSupersubKey).get());
    // An unresolved position counts as none. With a style that gives superscript, on stores
    // nothing and off stores an explicit none; without such a style, on stores superscript and off
    // stores nothing.
    if ((resolved ? resolved : TQSupersubType::none()) != wanted)
        out->setObjectForKey(ObjectRef(wanted), kCharacterSupersubKey);
    return out;
}

// The associated character style a paragraph's attributes resolve to; null for none.
const Object* associatedCharacterStyle(const Dictionary& attributes) {
    // The value may be wrapped in a TQOptional, whose empty state also means no style. The pointer
    // returned is borrowed: the local reference ends with the call, so the attributes and their
    // styles have to outlive its use.
    const ObjectRef value = resolveParagraphAttribute(attributes, xml_x_associated_character_style);
    if (const auto* optional = objectCast<const TQOptional>(value.get())) return optional->object().get();
    return isNull(value) ? nullptr : value.get();
}

// Returns the control it names, with its own type, so that creation, naming and storing in c_ fit
// in one expression in build().
template <class Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

// ---- The list

TQNoteStreamListModel::TQNoteStreamListModel(TQStreamWindow& window) : window_(window) {}

// Nothing happens between the two calls because the model holds no data: the session has already
// changed and the reset makes the view ask again. The reset also clears the view's current row, so
// callers that keep a session select a row afterwards.
void TQNoteStreamListModel::reload() {
    beginResetModel();
    endResetModel();
}

// A flat table: a valid parent has no children. Without a session the count is 0, and data,
// setData and draggedRow rely on that to turn down rows before they touch the session.
int TQNoteStreamListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !window_.session()) return 0;
    return int(window_.session()->countStreams());
}

int TQNoteStreamListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TQNoteStreamListModel::data(const QModelIndex& index, int role) const {
    // This range check also covers the missing session, since rowCount() is then 0; the
    // dereference of session() below depends on it.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const TQNoteStream& stream = *window_.session()->streamAtIndex(std::uint64_t(index.row()));
    // The editor gets the bare letter and the display gets the full key combination, or "-" for a
    // stream without a shortcut. Returning the display text for editing would hand the modifiers
    // back to setData as part of the shortcut.
    if (index.column() == ShortcutColumn) {
        if (role == Qt::EditRole) return stream.shortcut();
        return stream.shortcut().isEmpty() ? QStringLiteral("-") : shortcutModifiers() + stream.shortcut();
    }
    return stream.name();
}

QVariant TQNoteStreamListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == ShortcutColumn ? StoryTr::tr("Shortcut") : StoryTr::tr("Name");
}

// Returns true once the window has been given the value, even if the user then refuses to take a
// shortcut from another stream. The view reads the stream again in any case, so it shows what was
// really stored.
bool TQNoteStreamListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
    if (index.column() == ShortcutColumn)
        window_.setShortcutAtRow(index.row(), value.toString());
    else
        window_.setNameAtRow(index.row(), value.toString());
    return true;
}

Qt::ItemFlags TQNoteStreamListModel::flags(const QModelIndex& index) const {
    // Drops go between rows only.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

// Packs the window's token and the row number, not the stream, so the data means something to this
// window alone. The view owns the returned object.
QMimeData* TQNoteStreamListModel::mimeData(const QModelIndexList& indexes) const {
    int row = -1;
    for (const QModelIndex& index : indexes) {
        if (!index.isValid()) continue;
        // A selected row arrives as two indexes, one for each column, which is fine; indexes from
        // different rows yield no data and so no drag.
        if (row >= 0 && index.row() != row) return nullptr;
        row = index.row();
    }
    if (row < 0) return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << window_.dragToken() << qint32(row);
    auto* data = new QMimeData;
    data->setData(kDragType, bytes);
    return data;
}

// Unpacks what mimeData wrote, in the same order. It gives no row for another format, a short or
// damaged payload, another window's token, or a row beyond the present count.
std::optional<int> TQNoteStreamListModel::draggedRow(const QMimeData* data) const {
    if (!data || !data->hasFormat(kDragType)) return std::nullopt;
    QDataStream in(data->data(kDragType));
    QString token;
    qint32 row = -1;
    in >> token >> row;
    if (in.status() != QDataStream::Ok || token != window_.dragToken()) return std::nullopt;
    if (row < 0 || row >= rowCount()) return std::nullopt;
    return int(row);
}

bool TQNoteStreamListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                            const QModelIndex& parent) const {
    // Above a row or after the last, never onto one.
    if (parent.isValid() || row < 0 || row > rowCount()) return false;
    // The position is a gap between rows, so with three streams 0 to 3 are allowed, 3 meaning
    // after the last. Qt passes -1 for a drop on empty space, which is refused above.
    return draggedRow(data).has_value();
}

bool TQNoteStreamListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                         const QModelIndex& parent) {
    // Checked again here because the dereference of draggedRow below needs a value.
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    window_.moveRow(*draggedRow(data), row);
    // The window reloaded the list itself: the view removes nothing.
    return false;
}

// ---- The window

TQStreamWindow::TQStreamWindow(QWidget* documentWindow)
    : QDialog(documentWindow), list_(std::make_unique<TQNoteStreamListModel>(*this)),
      formatter_(std::make_unique<TQMeasureUnitFormatter>()),
      token_(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      question_([this](const QString& title, const QString& message, const QString& agree) {
          // Asks through a callable member, so setShortcutAtRow depends on a yes or no and not on
          // a message box. Return agrees, as that button is the default, while Cancel or Escape
          // counts as no.
          QMessageBox box(QMessageBox::Question, title, message, QMessageBox::NoButton, this);
          TQShowPlainText(box);
          QPushButton* yes = box.addButton(agree, QMessageBox::AcceptRole);
          box.addButton(QMessageBox::Cancel);
          box.setDefaultButton(yes);
          box.setWindowModality(Qt::WindowModal);
          box.exec();
          return box.clickedButton() == yes;
      }) {
    setObjectName(QStringLiteral("noteStreamsSheet"));
    setWindowTitle(StoryTr::tr("Note Streams"));
    setWindowModality(Qt::WindowModal);
    // The list model already exists here, as build() hands it to the view. The controls stay
    // unfilled until startSession.
    build();
    // The spacing fields show their points in the new unit.
    unitsObserver_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { adjustToCurrentStream(); });
}

TQStreamWindow::~TQStreamWindow() = default;

// Creates the controls group by group and connects them at the end. The combo boxes and check
// boxes report through activated and clicked, which Qt sends for user actions and not for values
// set from code, so adjustToCurrentStream can fill them without setting off their handlers.
void TQStreamWindow::build() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    // The streams and their buttons.
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);
    c_.streamList = named(new QTableView(this), "streamList");
    c_.streamList->setModel(list_.get());
    c_.streamList->setSelectionBehavior(QAbstractItemView::SelectRows);
    c_.streamList->setSelectionMode(QAbstractItemView::SingleSelection);
    c_.streamList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    c_.streamList->setDragEnabled(true);
    c_.streamList->setAcceptDrops(true);
    c_.streamList->setDropIndicatorShown(true);
    c_.streamList->setDragDropOverwriteMode(false);
    c_.streamList->setDragDropMode(QAbstractItemView::DragDrop);
    // With a move as the result, the item view would remove the dragged row itself after the drop.
    // moveRow has already reordered the session by then, so the drag is made to end as a copy.
    c_.streamList->setDefaultDropAction(Qt::CopyAction);
    c_.streamList->verticalHeader()->hide();
    // Tab leaves the list for the buttons.
    c_.streamList->setTabKeyNavigation(false);
    c_.streamList->horizontalHeader()->setSectionResizeMode(TQNoteStreamListModel::NameColumn, QHeaderView::Stretch);
    // Replaces free text with the popup of allowed letters. Its modifiers and letters come from
    // the same functions that the display uses.
    c_.streamList->setItemDelegateForColumn(
        TQNoteStreamListModel::ShortcutColumn,
        new TQShortcutPopupCell(shortcutModifiers(), shortcutLetters(), c_.streamList));
    c_.streamList->setMinimumWidth(220);
    left->addWidget(c_.streamList);
    connect(c_.streamList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The session test matters because the view outlives sessions; an invalid index
                // arrives when the list loses its current row and leaves the current stream as it
                // is.
                if (session_ && current.isValid()) makeCurrent(current.row());
            });
    auto* listButtons = new QHBoxLayout;
    left->addLayout(listButtons);
    c_.addStream = named(new QPushButton(QStringLiteral("+"), this), "addStream");
    c_.addStream->setToolTip(StoryTr::tr("Add Note Stream"));
    c_.deleteStream = named(new QPushButton(QStringLiteral("-"), this), "deleteStream");
    c_.deleteStream->setToolTip(StoryTr::tr("Delete Note Stream"));
    listButtons->addWidget(c_.addStream);
    listButtons->addWidget(c_.deleteStream);
    listButtons->addStretch();
    connect(c_.addStream, &QPushButton::clicked, this, [this] { addStream(); });
    connect(c_.deleteStream, &QPushButton::clicked, this, [this] { deleteStream(); });

    // The current stream's settings.
    auto* right = new QVBoxLayout;
    top->addLayout(right, 2);
    QWidget* parent = this;
    const auto group = [parent, right](const QString& title) {
        auto* box = new QGroupBox(title, parent);
        auto* grid = new QGridLayout(box);
        right->addWidget(box);
        return grid;
    };
    // Adds a label and its control as a pair, either on a new grid row (column 0) or beside the
    // previous pair (column 2). An empty grid already reports one row, so the first pair goes to
    // row 1. In Placement, "Numbering:" takes row 2, cells 0 and 1, and "Start at:" then finds
    // three rows and takes cells 2 and 3 of row 2.
    const auto row = [parent](QGridLayout* grid, const QString& label, QWidget* control, int column = 0) {
        const int r = column == 0 ? grid->rowCount() : grid->rowCount() - 1;
        if (!label.isEmpty()) grid->addWidget(new QLabel(label, parent), r, column);
        grid->addWidget(control, r, column + 1);
    };

    QGridLayout* preset = group(StoryTr::tr("Note style"));
    c_.styleNameCombo = named(new TQStyleNameCombo(this), "styleNameCombo");
    c_.savePreset = named(new QPushButton(StoryTr::tr("Save"), this), "savePreset");
    c_.newPreset = named(new QPushButton(StoryTr::tr("New"), this), "newPreset");
    c_.deletePreset = named(new QPushButton(StoryTr::tr("Delete"), this), "deletePreset");
    // Placed by hand, as the combo spans the three buttons below it and the pairs made by row()
    // have no spans.
    preset->addWidget(c_.styleNameCombo, 0, 0, 1, 3);
    preset->addWidget(c_.savePreset, 1, 0);
    preset->addWidget(c_.newPreset, 1, 1);
    preset->addWidget(c_.deletePreset, 1, 2);
    connect(c_.styleNameCombo, &TQStyleNameCombo::styleChosen, this, [this] { presetChosen(); });
    connect(c_.savePreset, &QPushButton::clicked, this, [this] { savePreset(); });
    connect(c_.newPreset, &QPushButton::clicked, this, [this] { newPreset(); });
    connect(c_.deletePreset, &QPushButton::clicked, this, [this] { deletePreset(); });

    // The handlers and adjustToCurrentStream cast several of these popups back with static_cast,
    // unchecked. The class made here and the class named in those casts must therefore stay the
    // same.
    c_.notePosition = named(new TQNotePositionPopup(this), "notePosition");
    c_.indexingType = named(new TQNoteIndexingTypePopup(this), "indexingType");
    c_.startAtIndex = named(new QLineEdit(this), "startAtIndex");
    c_.maySeparate = named(new QCheckBox(StoryTr::tr("May be separated from its reference"), this), "maySeparate");
    c_.maySplit = named(new TQNoteSplittingPermissionPopup(this), "maySplitPopup");
    QGridLayout* placement = group(StoryTr::tr("Placement"));
    row(placement, StoryTr::tr("Position:"), c_.notePosition);
    row(placement, StoryTr::tr("Numbering:"), c_.indexingType);
    row(placement, StoryTr::tr("Start at:"), c_.startAtIndex, 2);
    row(placement, StoryTr::tr("May split:"), c_.maySplit);
    row(placement, {}, c_.maySeparate);

    c_.separatorPlacement = named(new TQNoteSeperatorPlacementPopup(this), "seperatorPlacement");
    c_.separatorLineType = named(new TQStrokeTypePopup(this), "seperatorLineType");
    // Having no line at all is the placement popup's choice, so the type popup offers real line
    // types alone.
    c_.separatorLineType->setShowsNoneItem(false);
    c_.separatorThickness = named(new TQLineThicknessCombo(this), "seperatorThickness");
    c_.separatorWidth = named(new QLineEdit(this), "seperatorWidth");
    c_.separatorColor = named(new TQColorSwatchButton(this), "seperatorColor");
    c_.spaceAboveSeparator = named(new QLineEdit(this), "spaceAboveSeperator");
    c_.spaceBelowSeparator = named(new QLineEdit(this), "spaceBelowSeperator");
    QGridLayout* separator = group(StoryTr::tr("Separator"));
    row(separator, StoryTr::tr("Line:"), c_.separatorPlacement);
    row(separator, StoryTr::tr("Type:"), c_.separatorLineType, 2);
    row(separator, StoryTr::tr("Weight:"), c_.separatorThickness);
    row(separator, StoryTr::tr("Width (%):"), c_.separatorWidth, 2);
    row(separator, StoryTr::tr("Colour:"), c_.separatorColor);
    row(separator, StoryTr::tr("Space above:"), c_.spaceAboveSeparator);
    row(separator, StoryTr::tr("Space below:"), c_.spaceBelowSeparator, 2);

    c_.referenceSymbolType = named(new TQNoteSymbolTypePopup(this), "referenceSymbolType");
    c_.referenceSymbolFormat = named(new TQReferenceNoteSymbolFormatPopup(this), "referenceSymbolFormat");
    c_.referenceSymbolAttributes =
        named(new TQCharacterAttributesButton(this), "referenceSymbolCharacterAttributesButton");
    // Only this button offers the null style. referenceAttributesChosen turns it into a missing
    // style key and adjustToCurrentStream turns the missing key back into the null style, so the
    // three belong together.
    c_.referenceSymbolAttributes->setOptions(
        {.supportsNullStyle = true, .nullStyleName = StoryTr::tr("<surrounding style>")});
    c_.referenceSymbolSuperscript =
        named(new QCheckBox(StoryTr::tr("Superscript"), this), "referenceSymbolSuperscript");
    QGridLayout* reference = group(StoryTr::tr("Reference symbol"));
    row(reference, StoryTr::tr("Numbering:"), c_.referenceSymbolType);
    row(reference, StoryTr::tr("Format:"), c_.referenceSymbolFormat, 2);
    row(reference, StoryTr::tr("Attributes:"), c_.referenceSymbolAttributes);
    row(reference, {}, c_.referenceSymbolSuperscript, 2);

    c_.noteSymbolType = named(new TQNoteSymbolTypePopup(this), "noteSymbolType");
    c_.noteSymbolFormat = named(new TQNoteNoteSymbolFormatPopup(this), "noteSymbolFormat");
    c_.noteSymbolAttributes = named(new TQCharacterAttributesButton(this), "noteSymbolCharacterAttributesButton");
    c_.noteSymbolSuperscript = named(new QCheckBox(StoryTr::tr("Superscript"), this), "noteSymbolSuperscript");
    QGridLayout* symbol = group(StoryTr::tr("Note symbol"));
    row(symbol, StoryTr::tr("Numbering:"), c_.noteSymbolType);
    row(symbol, StoryTr::tr("Format:"), c_.noteSymbolFormat, 2);
    row(symbol, StoryTr::tr("Attributes:"), c_.noteSymbolAttributes);
    row(symbol, {}, c_.noteSymbolSuperscript, 2);

    c_.noteTextCharacterAttributes = named(new TQCharacterAttributesButton(this), "noteTextCharacterAttributesButton");
    c_.noteTextParagraphAttributes = named(new TQParagraphAttributesButton(this), "noteTextParagraphAttributesButton");
    QGridLayout* text = group(StoryTr::tr("Note text"));
    row(text, StoryTr::tr("Characters:"), c_.noteTextCharacterAttributes);
    row(text, StoryTr::tr("Paragraphs:"), c_.noteTextParagraphAttributes, 2);

    // The document-wide settings and the buttons.
    auto* bottom = new QHBoxLayout;
    root->addLayout(bottom);
    c_.heightLimit = named(new QLineEdit(this), "heightLimit");
    c_.heightLimit->setMaximumWidth(80);
    c_.markNotesOnScreen = named(new QCheckBox(StoryTr::tr("Mark notes on screen"), this), "markNotesOnScreen");
    c_.markNotesOnPrint = named(new QCheckBox(StoryTr::tr("Mark notes in print"), this), "markNotesOnPrint");
    bottom->addWidget(new QLabel(StoryTr::tr("Height limit (%):"), this));
    bottom->addWidget(c_.heightLimit);
    bottom->addWidget(c_.markNotesOnScreen);
    bottom->addWidget(c_.markNotesOnPrint);
    bottom->addStretch();
    c_.cancel = named(new QPushButton(StoryTr::tr("Cancel"), this), "cancel");
    c_.ok = named(new QPushButton(StoryTr::tr("OK"), this), "ok");
    c_.ok->setDefault(true);
    bottom->addWidget(c_.cancel);
    bottom->addWidget(c_.ok);
    connect(c_.ok, &QPushButton::clicked, this, [this] { ok(); });
    connect(c_.cancel, &QPushButton::clicked, this, [this] { cancel(); });

    // Connects a popup to a handler without arguments. The index Qt sends is dropped because the
    // handlers ask the popup for its value.
    const auto onActivated = [this](QComboBox* popup, void (TQStreamWindow::*action)()) {
        connect(popup, &QComboBox::activated, this, [this, action] { (this->*action)(); });
    };
    onActivated(c_.notePosition, &TQStreamWindow::positionChosen);
    onActivated(c_.indexingType, &TQStreamWindow::indexingTypeChosen);
    onActivated(c_.maySplit, &TQStreamWindow::maySplitChosen);
    onActivated(c_.separatorPlacement, &TQStreamWindow::separatorPlacementChosen);
    onActivated(c_.separatorLineType, &TQStreamWindow::separatorLineTypeChosen);
    onActivated(c_.referenceSymbolType, &TQStreamWindow::referenceTypeChosen);
    onActivated(c_.referenceSymbolFormat, &TQStreamWindow::referenceFormatChosen);
    onActivated(c_.noteSymbolType, &TQStreamWindow::symbolTypeChosen);
    onActivated(c_.noteSymbolFormat, &TQStreamWindow::symbolFormatChosen);
    connect(c_.separatorThickness, &TQLineThicknessCombo::lineThicknessChosen, this,
            [this] { separatorThicknessChosen(); });
    connect(c_.separatorColor, &TQColorSwatchButton::colorChosen, this, [this] { separatorColorChosen(); });
    connect(c_.maySeparate, &QCheckBox::clicked, this, [this] { maySeparateToggled(); });
    connect(c_.markNotesOnScreen, &QCheckBox::clicked, this, [this] { markingToggled(); });
    connect(c_.markNotesOnPrint, &QCheckBox::clicked, this, [this] { markingToggled(); });
    connect(c_.referenceSymbolSuperscript, &QCheckBox::clicked, this, [this] { referenceSuperscriptToggled(); });
    connect(c_.noteSymbolSuperscript, &QCheckBox::clicked, this, [this] { symbolSuperscriptToggled(); });
    // editingFinished comes on Return and also when a field merely loses the focus, possibly
    // unchanged or because it was disabled. The handlers of these fields therefore test
    // adjusting_, and some also test whether the value differs.
    connect(c_.heightLimit, &QLineEdit::editingFinished, this, [this] { heightLimitEdited(); });
    connect(c_.startAtIndex, &QLineEdit::editingFinished, this, [this] { startAtIndexEdited(); });
    connect(c_.separatorWidth, &QLineEdit::editingFinished, this, [this] { separatorWidthEdited(); });
    connect(c_.spaceAboveSeparator, &QLineEdit::editingFinished, this, [this] { spaceEdited(true); });
    connect(c_.spaceBelowSeparator, &QLineEdit::editingFinished, this, [this] { spaceEdited(false); });
    connect(c_.referenceSymbolAttributes, &TQAttributesButton::attributesChosen, this,
            [this] { referenceAttributesChosen(); });
    connect(c_.noteSymbolAttributes, &TQAttributesButton::attributesChosen, this, [this] { symbolAttributesChosen(); });
    connect(c_.noteTextCharacterAttributes, &TQAttributesButton::attributesChosen, this,
            [this] { textCharacterAttributesChosen(); });
    connect(c_.noteTextParagraphAttributes, &TQAttributesButton::attributesChosen, this,
            [this] { textParagraphAttributesChosen(); });
}

// ---- The session

void TQStreamWindow::startSession(TQStreamChangeSession* session, TQStyleSet* styleSet) {
    // Cleared for each session, so that an OK from an earlier one cannot be reported again.
    sessionOK_ = false;
    session_ = session;
    styleSet_ = styleSet;
    currentStream_ = nullptr;
    // Needs session_ set already, since the reset makes the view count rows through it.
    // currentStream_ is cleared before, so that selectRow takes the first stream as new and shows
    // it.
    list_->reload();
    selectRow(0);
    // selectRow has shown the stream if there is one. With an empty session it returns early, and
    // this call still fills in the height limit and the marking boxes.
    adjustToCurrentStream();
    TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::NoteConfigure);
}

// The list is reset after the pointers are cleared, so it shows no rows and nothing reads the old
// session. sessionOK_ survives this and is returned.
bool TQStreamWindow::endSession() {
    session_ = nullptr;
    styleSet_ = nullptr;
    currentStream_ = nullptr;
    list_->reload();
    return sessionOK_;
}

bool TQStreamWindow::runSession() {
    // Blocks in exec() until the dialog is done, and then returns the flag that finish() set, not
    // the dialog code. Without startSession it returns false and shows nothing.
    if (!session_) return false;
    c_.streamList->setFocus(Qt::OtherFocusReason);
    exec();
    return sessionOK_;
}

// Looks the stream up in the session instead of keeping a number, which moves and deletions would
// make stale. Gives -1 when there is no current stream or the session no longer has it.
int TQStreamWindow::currentRow() const {
    if (!session_ || !currentStream_) return -1;
    const std::uint64_t index = session_->indexOfStream(currentStream_);
    return index == kNotFound ? -1 : int(index);
}

// Shared end of OK and Cancel. The pending edit is committed before done() closes the dialog,
// while session and current stream are still there for the handlers; this happens on Cancel too,
// and the flag tells the caller how the dialog ended.
void TQStreamWindow::finish(bool okPressed) {
    if (okPressed) sessionOK_ = true;
    // A field or list cell being edited is committed as it loses the focus.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    done(okPressed ? QDialog::Accepted : QDialog::Rejected);
    // Runs after Cancel as well: the Save, New and Delete presets change styles directly and not
    // through the session. A style set manager that was never made is not created for this.
    if (TQStyleSetManager* manager = TQStyleSetManager::sharedManagerIfMade()) manager->storeStyleSets();
}

void TQStreamWindow::ok() { finish(true); }

void TQStreamWindow::cancel() { finish(false); }

// ---- The list

void TQStreamWindow::selectRow(int row) {
    if (!session_ || session_->countStreams() == 0) return;
    // Out-of-range rows go to the nearest end: with three streams -1 becomes 0 and 5 becomes 2.
    // The early return above keeps the upper bound from being -1.
    row = std::clamp(row, 0, int(session_->countStreams()) - 1);
    const QModelIndex index = list_->index(row, TQNoteStreamListModel::NameColumn);
    c_.streamList->selectionModel()->setCurrentIndex(index,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Setting the index normally reaches makeCurrent through currentRowChanged, but Qt sends no
    // signal if the row is already current. The direct call covers that case and does nothing in
    // the other.
    makeCurrent(row);
}

// Ignores rows outside the session and a stream that is already current. To have the same stream
// shown afresh, a caller clears currentStream_ first, as moveRow does.
void TQStreamWindow::makeCurrent(int row) {
    if (!session_ || row < 0 || std::uint64_t(row) >= session_->countStreams()) return;
    TQNoteStream* stream = session_->streamAtIndex(std::uint64_t(row)).get();
    if (stream == currentStream_) return;
    currentStream_ = stream;
    adjustToCurrentStream();
}

// Focus is cleared first because the field handlers write to currentStream_: a value still being
// typed has to reach the old stream before the new one takes its place.
void TQStreamWindow::addStream() {
    if (!session_) return;
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    auto attributes = Dictionary::make();
    // The new stream starts with the first note style of the window's style set, or of the
    // session's set if the window has none. If the set used is empty, the stream gets no style
    // key.
    const TQStyleArray* notes = styleSet_ ? &styleSet_->noteStyles() : nullptr;
    if (!notes && session_->styleSet()) notes = &session_->styleSet()->noteStyles();
    if (notes && !notes->empty()) attributes->setObjectForKey(ObjectRef(notes->front()), kNoteStyleKey);
    session_->addStream(makeRef<TQNoteStream>(StoryTr::tr("untitled stream"), TQNoteStream::uniqueIdentification(),
                                              attributes.get(), QString(), 1));
    list_->reload();
    // Takes the new stream to be the last in the session. The list has to be reloaded before this,
    // or the index of the new row would not be valid yet.
    const int last = int(session_->countStreams()) - 1;
    selectRow(last);
    const QModelIndex name = list_->index(last, TQNoteStreamListModel::NameColumn);
    // The name's editor opens with its text selected.
    if (isVisible()) c_.streamList->edit(name);
}

// Commits an open edit, removes the current stream and selects a neighbour. The row is taken
// before the deletion, since the stream cannot be looked up afterwards.
void TQStreamWindow::deleteStream() {
    if (!session_ || !currentStream_) return;
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    const int row = currentRow();
    session_->deleteStream(currentStream_);
    // Must not go on naming the deleted stream: selectRow compares the next stream against it.
    currentStream_ = nullptr;
    // The dialog does not stay without streams: losing the last one beeps and puts a new untitled
    // stream in its place. The delete button is normally disabled by then, so this is for calls
    // that come by another way.
    if (session_->countStreams() == 0) {
        TQSystemBeep();
        addStream();
        return;
    }
    list_->reload();
    // The stream that moved up into the gap becomes current, or the new last one. Deleting row 0
    // of three selects row 0 again; deleting row 2 leaves two and selects row 1.
    selectRow(std::min(row, int(session_->countStreams()) - 1));
}

// Passes the name on as typed. Names may repeat, unlike shortcuts, so no other stream is looked
// at.
void TQStreamWindow::setNameAtRow(int row, const QString& name) {
    if (!session_ || row < 0 || std::uint64_t(row) >= session_->countStreams()) return;
    session_->streamAtIndex(std::uint64_t(row))->setName(name);
}

// Keeps a shortcut with a single stream. If A has "X" and B is given "X", the user is asked: yes
// clears A and sets B, no leaves both as they were. An empty shortcut skips the search, so several
// streams may go without one.
void TQStreamWindow::setShortcutAtRow(int row, const QString& shortcut) {
    if (!session_ || row < 0 || std::uint64_t(row) >= session_->countStreams()) return;
    const Ref<TQNoteStream>& stream = session_->streamAtIndex(std::uint64_t(row));
    if (!shortcut.isEmpty()) {
        for (std::uint64_t i = 0; i < session_->countStreams(); ++i) {
            const Ref<TQNoteStream>& other = session_->streamAtIndex(i);
            if (other == stream || other->shortcut() != shortcut) continue;
            // The single arg() fills both places, because QString::arg replaces all occurrences of
            // the lowest-numbered marker.
            const QString message =
                StoryTr::tr("This shortcut is already used for \"%1\". Would you like to remove the shortcut from "
                            "\"%1\" and use it for this Note Stream?")
                    .arg(other->name());
            if (!question_(StoryTr::tr("Shortcut already used"), message, StoryTr::tr("Use for this one"))) return;
            other->setShortcut(QString());
        }
    }
    stream->setShortcut(shortcut);
    // Reports the whole table and not just the edited cell, as another row may have lost its
    // shortcut.
    emit list_->dataChanged(list_->index(0, 0), list_->index(list_->rowCount() - 1, 1));
}

// Here to is a gap between rows, from 0 to the count, as canDropMimeData allows. The session
// returns the index where the stream ended up, which need not equal to, and that index is the one
// selected.
void TQStreamWindow::moveRow(int from, int to) {
    if (!session_ || from == to) return;
    const std::uint64_t moved = session_->moveStreamFrom(std::uint64_t(from), std::uint64_t(to));
    if (moved == kNotFound) return;
    list_->reload();
    // The moved stream may be the current one. Cleared, it is taken as new by makeCurrent and
    // shown again.
    currentStream_ = nullptr;
    selectRow(int(moved));
}

// ---- Presets

void TQStreamWindow::presetChosen() {
    // Choosing an entry without a style changes nothing in the stream; the refresh then puts the
    // combo back to the stream's real style.
    if (!currentStream_) return;
    const Ref<TQStyle>& chosen = c_.styleNameCombo->selectedStyle().style;
    if (chosen) currentStream_->setAttributeForKey(ObjectRef(chosen), kNoteStyleKey);
    adjustToCurrentStream();
}

// Writes the stream's overrides into the style object itself, so whatever else refers to this
// style sees the change too. The style is then set on the stream again, and the refresh decides
// anew whether overrides remain.
void TQStreamWindow::savePreset() {
    if (!currentStream_) return;
    const Ref<TQNoteStyle> style = currentStream_->noteStyle();
    if (!style) return;
    TQModifyStyle(this, *style, [&] {
        style->applyOverridesFromDictionary(*overridesOf(*currentStream_));
        return true;
    });
    currentStream_->setAttributeForKey(ObjectRef(style), kNoteStyleKey);
    adjustToCurrentStream();
}

// Makes a style from the current one plus the stream's overrides and leaves the original as it is.
// The stream then uses the copy, so a second press starts from that: "Footnote copy" leads to
// "Footnote copy copy".
void TQStreamWindow::newPreset() {
    if (!currentStream_ || !styleSet_) return;
    const Ref<TQNoteStyle> base = currentStream_->noteStyle();
    if (!base) return;
    Ref<TQStyle> copy = base->copyStyle(true);
    copy->setName(StoryTr::tr("%1 copy").arg(base->name()));
    copy->applyOverridesFromDictionary(*overridesOf(*currentStream_));
    {
        // The scope covers just the change to the style set and closes before the stream is given
        // the new style.
        const TQModificationScope modification(*styleSet_);
        styleSet_->addNoteStyle(copy);
    }
    currentStream_->setAttributeForKey(ObjectRef(copy), kNoteStyleKey);
    adjustToCurrentStream();
}

// Refuses to delete the last note style, and a style that is not in this style set.
// adjustToCurrentStream enables the button under matching conditions, so the two should be changed
// together.
void TQStreamWindow::deletePreset() {
    if (!currentStream_ || !styleSet_) return;
    // Holding a reference keeps the style alive while the set lets go of it.
    const Ref<TQNoteStyle> style = currentStream_->noteStyle();
    const TQStyleArray& styles = styleSet_->noteStyles();
    if (!style || styles.size() < 2) return;
    // Searches by identity, not by name, so a different style of the same name is not taken for
    // it.
    const auto it = std::ranges::find_if(styles, [&](const Ref<TQStyle>& s) { return s.get() == style.get(); });
    if (it == styles.end()) return;
    const std::size_t index = std::size_t(it - styles.begin());
    {
        const TQModificationScope modification(*styleSet_);
        styleSet_->deleteNoteStyleAtIndex(index);
    }
    adjustToCurrentStream();
}

// ---- Control actions

void TQStreamWindow::setOverride(const ObjectRef& value, const QString& key) {
    // The usual last step of a handler. The refresh follows each write because settings depend on
    // one another: position and numbering decide which other controls are enabled, and an override
    // can enable Save. Handlers that change two keys write the first directly and the last through
    // here, so the controls are refilled once.
    if (!currentStream_) return;
    currentStream_->setAttributeForKey(value, key);
    adjustToCurrentStream();
}

// Without a unit the text is read as a plain number in the C locale, whatever the user's own:
// "12.5" is read, "12,5" is not. With a unit the formatter reads it and the result is taken as
// points. Empty or unreadable text gives no value, and the callers then restore the field.
std::optional<double> TQStreamWindow::numberIn(QLineEdit* field, bool withUnit) const {
    if (!withUnit) {
        bool ok = false;
        const double value = field->text().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }
    ObjectRef value;
    QString error;
    if (!formatter_->getObjectValue(&value, field->text(), &error)) return std::nullopt;
    const auto* number = objectCast<const Number>(value.get());
    return number ? std::optional<double>(number->doubleValue()) : std::nullopt;
}

void TQStreamWindow::heightLimitEdited() {
    // Unreadable text, and that includes an empty field, leaves the limit alone and puts the
    // stored one back. The limit belongs to the session, so no current stream is needed.
    if (!session_ || adjusting_) return;
    if (const std::optional<double> limit = numberIn(c_.heightLimit, false))
        session_->setHeightLimit(TQFloat::floatWithNumber(*limit));
    else
        c_.heightLimit->setText(session_->heightLimit() ? QString::number(session_->heightLimit()->floatValue())
                                                        : QString());
}

void TQStreamWindow::markingToggled() {
    if (!session_) return;
    // Both flags are written whichever box was clicked, so a flag the session had not set becomes
    // an explicit yes or no.
    session_->setMarkNotesOnScreen(c_.markNotesOnScreen->isChecked() ? TQBool::yes() : TQBool::no());
    session_->setMarkNotesOnPrint(c_.markNotesOnPrint->isChecked() ? TQBool::yes() : TQBool::no());
}

void TQStreamWindow::positionChosen() {
    const auto* value = static_cast<TQNotePositionPopup*>(c_.notePosition)->value();
    // The pattern of the popup handlers: an entry without a value stores nothing, and the refresh
    // returns the popup to what the stream holds.
    if (!value) return adjustToCurrentStream();
    setOverride(ObjectRef(value), kNotePositionOverride);
}

void TQStreamWindow::indexingTypeChosen() {
    const auto* value = static_cast<TQNoteIndexingTypePopup*>(c_.indexingType)->value();
    // The stream is tested here as well, because it is read below before setOverride makes its own
    // test.
    if (!value || !currentStream_) return adjustToCurrentStream();
    // Notes restarting every page never separate from their reference.
    if (value == TQNoteIndexingType::restartAtEveryPage() && currentStream_->maySeparate())
        currentStream_->setAttributeForKey(ObjectRef(TQBool::no()), kMaySeparateOverride);
    // Written last so that the refresh sees both changes. The permission to separate is overridden
    // above just when it was on, which avoids storing an override that changes nothing.
    setOverride(ObjectRef(value), kIndexingTypeOverride);
}

void TQStreamWindow::startAtIndexEdited() {
    // While disabled, the field shows 1 in place of the stored start. Without the isEnabled test
    // that 1 could be written over the stream's own value.
    if (!currentStream_ || adjusting_ || !c_.startAtIndex->isEnabled()) return;
    bool ok = false;
    // Whole numbers only: "3" is taken, while "3.5" or an empty field restores the stored start.
    // The start is set on the stream directly, since it is not one of the note style overrides.
    const qlonglong start = c_.startAtIndex->text().trimmed().toLongLong(&ok);
    if (ok)
        currentStream_->setStartingIndex(start);
    else
        c_.startAtIndex->setText(QString::number(currentStream_->startingIndex()));
}

void TQStreamWindow::maySeparateToggled() {
    setOverride(ObjectRef(c_.maySeparate->isChecked() ? TQBool::yes() : TQBool::no()), kMaySeparateOverride);
}

void TQStreamWindow::maySplitChosen() {
    const auto* value = static_cast<TQNoteSplittingPermissionPopup*>(c_.maySplit)->value();
    if (!value) return adjustToCurrentStream();
    setOverride(ObjectRef(value), kNoteSplittingPermission);
}

void TQStreamWindow::separatorPlacementChosen() {
    const auto* value = static_cast<TQNoteSeperatorPlacementPopup*>(c_.separatorPlacement)->value();
    if (!value) return adjustToCurrentStream();
    setOverride(ObjectRef(value), kSeperatorPlacmentOverride);
}

void TQStreamWindow::separatorLineTypeChosen() {
    const TQStrokeType* value = c_.separatorLineType->strokeType();
    if (!value) return adjustToCurrentStream();
    setOverride(ObjectRef(value), kSeperatorLineTypeOverride);
}

void TQStreamWindow::separatorThicknessChosen() {
    setOverride(TQFloat::floatWithNumber(c_.separatorThickness->lineThickness()), kSeperatorLineWidthOverride);
}

void TQStreamWindow::separatorWidthEdited() {
    // While the separator is off, the field is disabled and shows 50 as a filler, which must not
    // be stored.
    if (!currentStream_ || adjusting_ || !c_.separatorWidth->isEnabled()) return;
    const std::optional<double> percent = numberIn(c_.separatorWidth, false);
    if (!percent) return adjustToCurrentStream();
    // Tabbing through the field also ends up here. Without this test, leaving an untouched 50
    // would store an override of 50 and mark the style as changed.
    if (currentStream_->seperatorCoverage() == *percent) return;
    setOverride(TQFloat::floatWithNumber(*percent), kSeperatorCoverageOverride);
}

void TQStreamWindow::separatorColorChosen() {
    // Alpha is kept along with the three colours, so a translucent separator survives the trip
    // through the button.
    const QColor color = c_.separatorColor->color();
    setOverride(TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF()),
                kSeperatorColorOverride);
}

// One handler for both spacing fields: the flag picks the field, the value to compare with and the
// key, which must stay on the same side. The number is in points whatever unit the field shows.
void TQStreamWindow::spaceEdited(bool above) {
    if (!currentStream_ || adjusting_) return;
    QLineEdit* field = above ? c_.spaceAboveSeparator : c_.spaceBelowSeparator;
    const std::optional<double> points = numberIn(field, true);
    if (!points) return adjustToCurrentStream();
    const double now = above ? currentStream_->spaceAboveSeperator() : currentStream_->spaceBelowSeperator();
    // An unchanged value is not stored, so moving the focus through the field creates no override.
    if (now == *points) return;
    setOverride(TQFloat::floatWithNumber(*points), above ? kSpaceAboveSeperatorOverride : kSpaceBelowSeperatorOverride);
}

void TQStreamWindow::referenceTypeChosen() {
    const auto* type = static_cast<TQNoteSymbolTypePopup*>(c_.referenceSymbolType)->value();
    if (!type || !currentStream_) return adjustToCurrentStream();
    // The override holds character attributes, numbering and format as one object, so changing one
    // means storing all three, with the other two copied over. The controls are disabled while the
    // stream has no reference symbol attributes, and the dereference counts on that.
    const TQNoteSymbolAttributes& r = *currentStream_->referenceSymbolAttributes();
    setOverride(ObjectRef(TQNoteSymbolAttributes::make(r.characterAttributes().get(), type, r.symbolFormat())),
                kNoteReferenceSymbolAttributesOverride);
}

void TQStreamWindow::referenceFormatChosen() {
    const TQNoteSymbolFormat* format = c_.referenceSymbolFormat->noteSymbolFormat();
    if (!format || !currentStream_) return adjustToCurrentStream();
    // Replaces the format in a new object and keeps the numbering and character attributes of the
    // old one.
    setOverride(ObjectRef(currentStream_->referenceSymbolAttributes()->noteSymbolAttributesWithSymbolFormat(format)),
                kNoteReferenceSymbolAttributesOverride);
}

void TQStreamWindow::referenceAttributesChosen() {
    if (!currentStream_) return;
    // A copy, since the style key may have to be taken out and the button's own attributes should
    // stay as chosen.
    auto attributes = makeRef<Dictionary>(c_.referenceSymbolAttributes->attributes());
    // The null style: the symbol takes the style of the surrounding text.
    if (isNull(attributes->objectForKey(kCharacterStyleKey))) attributes->removeObjectForKey(kCharacterStyleKey);
    setOverride(ObjectRef(currentStream_->referenceSymbolAttributes()->noteSymbolAttributesWithCharacterAttributes(
                    attributes.get())),
                kNoteReferenceSymbolAttributesOverride);
}

void TQStreamWindow::referenceSuperscriptToggled() {
    if (!currentStream_) return;
    const TQNoteSymbolAttributes& r = *currentStream_->referenceSymbolAttributes();
    // Starts from the stored character attributes, not those the button shows: the button's may
    // carry the null style, which is there for display.
    const Ref<Dictionary> attributes =
        withSuperscript(r.characterAttributes().get(), c_.referenceSymbolSuperscript->isChecked());
    setOverride(ObjectRef(r.noteSymbolAttributesWithCharacterAttributes(attributes.get())),
                kNoteReferenceSymbolAttributesOverride);
}

// The note symbol's suffix lies under a key of its own. The handlers for the note symbol store the
// symbol and the suffix together, so the pair stays as it is shown now even if the style's suffix
// changes later.
void TQStreamWindow::symbolTypeChosen() {
    const auto* type = static_cast<TQNoteSymbolTypePopup*>(c_.noteSymbolType)->value();
    if (!type || !currentStream_) return adjustToCurrentStream();
    const TQNoteSymbolAttributes& n = *currentStream_->noteSymbolAttributes();
    // Read before the stream is changed, so it is the suffix that was in force when the user made
    // the choice.
    const TQNoteSymbolSuffix* suffix =
        TQNoteSymbolSuffix::noteSymbolSuffixWithValue(currentStream_->noteSymbolSuffix());
    currentStream_->setAttributeForKey(
        ObjectRef(TQNoteSymbolAttributes::make(n.characterAttributes().get(), type, n.symbolFormat())),
        kNoteSymbolAttributesOverride);
    setOverride(ObjectRef(suffix), kNoteSymbolSuffixOverride);
}

void TQStreamWindow::symbolFormatChosen() {
    const TQNoteSymbolFormat* format = c_.noteSymbolFormat->noteSymbolFormat();
    // This popup's entries combine format and suffix, so the suffix comes from the entry chosen
    // and not from the stream as in the other note symbol handlers.
    const TQNoteSymbolSuffix* suffix = c_.noteSymbolFormat->symbolSuffix();
    if (!format || !currentStream_) return adjustToCurrentStream();
    currentStream_->setAttributeForKey(
        ObjectRef(currentStream_->noteSymbolAttributes()->noteSymbolAttributesWithSymbolFormat(format)),
        kNoteSymbolAttributesOverride);
    setOverride(ObjectRef(suffix), kNoteSymbolSuffixOverride);
}

void TQStreamWindow::symbolAttributesChosen() {
    if (!currentStream_) return;
    const TQNoteSymbolSuffix* suffix =
        TQNoteSymbolSuffix::noteSymbolSuffixWithValue(currentStream_->noteSymbolSuffix());
    // Stored as chosen: this button is not given the null style option, so there is no style key
    // to clean up as there is for the reference symbol.
    const Dictionary& chosen = c_.noteSymbolAttributes->attributes();
    currentStream_->setAttributeForKey(
        ObjectRef(currentStream_->noteSymbolAttributes()->noteSymbolAttributesWithCharacterAttributes(&chosen)),
        kNoteSymbolAttributesOverride);
    setOverride(ObjectRef(suffix), kNoteSymbolSuffixOverride);
}

void TQStreamWindow::symbolSuperscriptToggled() {
    if (!currentStream_) return;
    const TQNoteSymbolAttributes& n = *currentStream_->noteSymbolAttributes();
    const TQNoteSymbolSuffix* suffix =
        TQNoteSymbolSuffix::noteSymbolSuffixWithValue(currentStream_->noteSymbolSuffix());
    // Turning superscript off may store an explicit none, if the character style would otherwise
    // bring it back; withSuperscript decides.
    const Ref<Dictionary> attributes =
        withSuperscript(n.characterAttributes().get(), c_.noteSymbolSuperscript->isChecked());
    currentStream_->setAttributeForKey(ObjectRef(n.noteSymbolAttributesWithCharacterAttributes(attributes.get())),
                                       kNoteSymbolAttributesOverride);
    setOverride(ObjectRef(suffix), kNoteSymbolSuffixOverride);
}

void TQStreamWindow::textCharacterAttributesChosen() {
    if (!currentStream_) return;
    // The note text attributes hold character and paragraph attributes in one dictionary, and the
    // override replaces it whole. Starting from the effective attributes keeps the paragraph half,
    // wherever it came from.
    const Ref<const Dictionary> effective = currentStream_->noteTextAttributes();
    auto attributes = effective ? makeRef<Dictionary>(*effective) : Dictionary::make();
    // Merging alone could not take anything away. With a paragraph style and bold in force and
    // italic chosen, the result is the paragraph style and italic; without this step bold would
    // stay.
    removeCharacterAttributes(*attributes);
    for (const auto& [key, value] : c_.noteTextCharacterAttributes->attributes())
        attributes->setObjectForKey(value, key);
    setOverride(ObjectRef(attributes), kNoteTextAttributesOverride);
}

void TQStreamWindow::textParagraphAttributesChosen() {
    if (!currentStream_) return;
    const Ref<const Dictionary> effective = currentStream_->noteTextAttributes();
    // When there are no attributes, an empty dictionary stands in, and the const reference keeps
    // that temporary alive to the end of the method. It has to stay unchanged, as the associated
    // style before the change is read from it below.
    const Dictionary& old = effective ? *effective : Dictionary();
    auto attributes = makeRef<Dictionary>(old);
    // The counterpart of textCharacterAttributesChosen: the paragraph half is replaced and the
    // character half kept, unless the associated style changes below.
    removeParagraphAttributes(*attributes);
    for (const auto& [key, value] : c_.noteTextParagraphAttributes->attributes())
        attributes->setObjectForKey(value, key);
    // A paragraph style bringing another associated character style brings it whole.
    const Object* before = associatedCharacterStyle(old);
    const Object* after = associatedCharacterStyle(*attributes);
    // The character half is kept if the new paragraph style has no associated style, or one that
    // is identical or equal to the old. Going from a style with C1 to another with C1 leaves bold
    // text bold; going to one with C2 drops all character attributes and leaves C2 alone.
    if (after && !(before && (before == after || before->isEqual(*after)))) {
        removeCharacterAttributes(*attributes);
        attributes->setObjectForKey(ObjectRef(after), kCharacterStyleKey);
    }
    setOverride(ObjectRef(attributes), kNoteTextAttributesOverride);
}

// ---- Display

void TQStreamWindow::adjustToCurrentStream() {
    // Stays set until every control is filled. Disabling a field that has the focus can send
    // editingFinished, and the field handlers would then write a half-filled display back to the
    // stream; the flag makes them return. Each way out of this method has to clear it.
    adjusting_ = true;
    const bool several = session_ && session_->countStreams() > 1;
    // The last stream cannot be deleted from here.
    c_.deleteStream->setEnabled(several);
    c_.heightLimit->setText(session_ && session_->heightLimit() ? QString::number(session_->heightLimit()->floatValue())
                                                                : QString());
    // A flag that is not set and one set to no both show as unticked.
    c_.markNotesOnScreen->setChecked(session_ && session_->markNotesOnScreen() &&
                                     session_->markNotesOnScreen() != TQBool::no());
    c_.markNotesOnPrint->setChecked(session_ && session_->markNotesOnPrint() &&
                                    session_->markNotesOnPrint() != TQBool::no());
    // Without a stream the session-wide settings above are up to date and the controls of the
    // stream keep what they showed.
    if (!currentStream_) {
        adjusting_ = false;
        return;
    }
    const TQNoteStream& s = *currentStream_;
    const Ref<TQNoteStyle> noteStyle = s.noteStyle();
    const bool overridden = hasOverrides(s);

    c_.newPreset->setEnabled(true);
    // The list goes in before the selection, so the style to select is looked for among the
    // current styles.
    c_.styleNameCombo->setStyleList(styleSet_ ? styleSet_->noteStyles() : TQStyleArray{});
    c_.styleNameCombo->setSelectedStyleHasOverrides(TQShownStyle(Ref<TQStyle>(noteStyle)), overridden);
    c_.savePreset->setEnabled(overridden);
    // The same conditions deletePreset checks: the style is in this set and is not the last one
    // there.
    c_.deletePreset->setEnabled(noteStyle && styleSet_ && styleSet_->containsStyle(*noteStyle) &&
                                styleSet_->noteStyles().size() > 1);

    c_.notePosition->setEnabled(true);
    c_.indexingType->setEnabled(true);
    static_cast<TQNotePositionPopup*>(c_.notePosition)
        ->setValue(TQNotePosition::notePositionWithValue(s.notePosition()));
    static_cast<TQNoteIndexingTypePopup*>(c_.indexingType)
        ->setValue(TQNoteIndexingType::noteIndexingTypeWithValue(s.indexingType()));
    // The starting index and the permission to separate apply to this numbering alone. For the
    // others the start field shows 1 and the box is unticked, both disabled, whatever the stream
    // stores.
    const bool serial = s.indexingType() == 0;
    c_.startAtIndex->setEnabled(serial);
    c_.startAtIndex->setText(QString::number(serial ? s.startingIndex() : 1));
    if (s.notePosition() == 2) {
        // At the end of the document notes always separate and split anywhere.
        c_.maySeparate->setEnabled(false);
        // Shown but not written: the stream's own settings stay stored and come back when another
        // position is chosen.
        c_.maySeparate->setChecked(true);
        c_.maySplit->setEnabled(false);
        static_cast<TQNoteSplittingPermissionPopup*>(c_.maySplit)
            ->setValue(TQNoteSplittingPermission::noteSplittingPermissionWithValue(2));
    } else {
        c_.maySeparate->setEnabled(serial);
        c_.maySeparate->setChecked(serial && s.maySeparate());
        c_.maySplit->setEnabled(true);
        static_cast<TQNoteSplittingPermissionPopup*>(c_.maySplit)
            ->setValue(TQNoteSplittingPermission::noteSplittingPermissionWithValue(s.noteSplittingPermission()));
    }

    c_.separatorPlacement->setEnabled(true);
    static_cast<TQNoteSeperatorPlacementPopup*>(c_.separatorPlacement)
        ->setValue(TQNoteSeperatorPlacement::noteSeperatorPlacementWithValue(s.seperatorPlacment()));
    // Without a separator line, the four controls that describe it are disabled and show fixed
    // fillers: type 1, weight 1, width 50 and black. The two spacing fields stay enabled, with or
    // without a line.
    const bool line = s.seperatorPlacment() != 0;
    for (QWidget* control : std::initializer_list<QWidget*>{c_.separatorLineType, c_.separatorThickness,
                                                            c_.separatorWidth, c_.separatorColor})
        control->setEnabled(line);
    c_.separatorLineType->setStrokeType(TQStrokeType::strokeTypeWithValue(line ? s.seperatorLineType() : 1));
    c_.separatorThickness->setLineThickness(line ? s.seperatorLineWidth() : 1.0);
    c_.separatorWidth->setText(QString::number(line ? s.seperatorCoverage() : 50.0));
    c_.separatorColor->setColor(line ? toQColor(s.seperatorColor().get()) : QColor(Qt::black));
    c_.spaceAboveSeparator->setEnabled(true);
    c_.spaceBelowSeparator->setEnabled(true);
    // The inverse of numberIn with a unit: points become text in the current measure unit, which
    // is why a change of units calls this method.
    c_.spaceAboveSeparator->setText(formatter_->stringForPointValue(s.spaceAboveSeperator()));
    c_.spaceBelowSeparator->setText(formatter_->stringForPointValue(s.spaceBelowSeperator()));

    const Ref<const TQNoteSymbolAttributes> reference = s.referenceSymbolAttributes();
    // With no reference symbol attributes these controls are disabled and keep their old contents;
    // the handlers that dereference the attributes rely on it.
    c_.referenceSymbolType->setEnabled(bool(reference));
    c_.referenceSymbolFormat->setEnabled(bool(reference));
    c_.referenceSymbolSuperscript->setEnabled(bool(reference));
    c_.referenceSymbolAttributes->setStyleSet(styleSet_);
    if (reference) {
        static_cast<TQNoteSymbolTypePopup*>(c_.referenceSymbolType)->setValue(reference->symbolType());
        c_.referenceSymbolFormat->setNoteSymbolFormat(reference->symbolFormat());
        // A copy, as the null style put in below is for the button alone and must not get into the
        // stream.
        auto shown = reference->characterAttributes() ? makeRef<Dictionary>(*reference->characterAttributes())
                                                      : Dictionary::make();
        // No style of its own: the surrounding style.
        if (!shown->objectForKey(kCharacterStyleKey)) shown->setObjectForKey(Null::null(), kCharacterStyleKey);
        c_.referenceSymbolAttributes->setAttributes(*shown);
        // Asks the stored attributes and not the copy shown, whose style key may now hold a null.
        c_.referenceSymbolSuperscript->setChecked(resolvesToSuperscript(reference->characterAttributes().get()));
    }

    const Ref<const TQNoteSymbolAttributes> symbol = s.noteSymbolAttributes();
    c_.noteSymbolType->setEnabled(bool(symbol));
    c_.noteSymbolFormat->setEnabled(bool(symbol));
    c_.noteSymbolSuperscript->setEnabled(bool(symbol));
    c_.noteSymbolAttributes->setStyleSet(styleSet_);
    if (symbol) {
        static_cast<TQNoteSymbolTypePopup*>(c_.noteSymbolType)->setValue(symbol->symbolType());
        // Format and suffix are set together, since one popup entry stands for both.
        c_.noteSymbolFormat->setNoteSymbolFormat(symbol->symbolFormat(),
                                                 TQNoteSymbolSuffix::noteSymbolSuffixWithValue(s.noteSymbolSuffix()));
        // No null style is filled in here, unlike for the reference symbol: this button does not
        // offer one.
        c_.noteSymbolAttributes->setAttributes(symbol->characterAttributes() ? *symbol->characterAttributes()
                                                                             : Dictionary());
        c_.noteSymbolSuperscript->setChecked(resolvesToSuperscript(symbol->characterAttributes().get()));
    }

    const Ref<const Dictionary> text = s.noteTextAttributes();
    // As in textParagraphAttributesChosen, the reference keeps the dictionary alive until both
    // halves have been taken from it.
    const Dictionary& textAttributes = text ? *text : Dictionary();
    c_.noteTextCharacterAttributes->setStyleSet(styleSet_);
    // Splits the one dictionary between two buttons. The matching handlers put back just their own
    // half, so a choice in one does not disturb the other.
    c_.noteTextCharacterAttributes->setAttributes(*dictionaryByExtractingCharacterAttributes(textAttributes));
    c_.noteTextParagraphAttributes->setStyleSet(styleSet_);
    c_.noteTextParagraphAttributes->setAttributes(*dictionaryByExtractingParagraphAttributes(textAttributes));
    adjusting_ = false;
}

}  // namespace kavrit
