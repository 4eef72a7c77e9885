/*
 * Builds the four tabs that edit an index's display attributes and keeps them in step with the
 * values held by an owner. User edits go through set() to the owner, which stores them and may
 * answer by calling adjust(); that rereads the values into the controls. While a field is being
 * typed in, a block counter suppresses the control refresh but still lets the preview update.
 * Levels and locator types are arrays of dictionaries in which entry 0 is the base for the others,
 * and edits to them replace the whole array with a changed copy.
 */
#include "app/index/TQIndexDisplayAttributesController.h"

#include "app/index/IndexTr.h"
#include "app/index/TQIndexDisplayAttributesPreview.h"
#include "app/index/TQIndexFormatEditors.h"

#include "index/TQIndexPreviewDataBuilder.h"

#include "app/controls/TQEnumPopups.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/palettes/TQStyleAttributesButtons.h"
#include "app/services/TQLanguagePopups.h"

#include "model/content/TQIndexEnums.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// Both keys hold an array of dictionaries. Entry 0 gives the base values, and a later entry holds
// what differs from it. The position is the identity of a level or a type, so entries are replaced
// in place and not removed.
const QString kLevelsKey = QStringLiteral("index-layout-level-attributes");
const QString kTypesKey = QStringLiteral("index-locator-type-attributes");
const QString kCharacterAttributes = QStringLiteral("character-attributes");
// The number of rows in the level table. The stored array may be shorter: selecting a row beyond
// its end resolves to null, and the controls for that level are then disabled.
constexpr int kLevelCount = 10;

QString key(const char* k) { return QString::fromLatin1(k); }

ObjectRef yesNo(bool on) { return ObjectRef(on ? TQBool::yes() : TQBool::no()); }

// Flags may be stored as a TQBool or as a number, where nonzero means on. Other kinds of object
// read as off.
bool truth(const Object* o) {
    if (const auto* b = objectCast<const TQBool>(o)) return b->boolValue();
    if (const auto* n = objectCast<const Number>(o)) return n->intValue() != 0;
    return false;
}

// Accepts an enum object as well as a plain number, because the layout type can be stored either
// way. The fallback lets a caller tell a missing number from 0, as the sort-priority lookups do
// with -1.
int integer(const Object* o, int fallback = 0) {
    if (const auto* e = objectCast<const TQEnum>(o)) return e->value();
    if (const auto* n = objectCast<const Number>(o)) return int(n->intValue());
    return fallback;
}

double points(const Object* o, double fallback) {
    if (const auto* n = objectCast<const Number>(o)) return n->doubleValue();
    return fallback;
}

QString text(const Object* o) {
    const auto* s = objectCast<const String>(o);
    return s ? s->string() : QString();
}

// Gives null for a missing array, for an index outside it and for an entry that is not a
// dictionary, so callers need a single test. The dictionary is still the stored one: code that
// changes an entry makes a copy first.
Ref<const Dictionary> dictionaryAt(const Array* array, int i) {
    if (!array || i < 0 || std::size_t(i) >= array->count()) return nullptr;
    return refCast<const Dictionary>(array->objectAtIndex(std::size_t(i)));
}

// The measure fields: the user's unit with two decimals.
const TQMeasureUnitFormatter& formatter(bool negative) {
    // Made once, at the first use. A level's indent uses the first one; a level's run-over and
    // both last-level fields use the second.
    static const TQMeasureUnitFormatter positive(TQMeasureUnit::kPoints, false, true, 2, false);
    static const TQMeasureUnitFormatter any(TQMeasureUnit::kPoints, false, true, 2, true);
    return negative ? any : positive;
}

// The field's points; none when the text does not read.
std::optional<double> fieldPoints(const QLineEdit* field, bool negative) {
    ObjectRef value;
    QString error;
    // None means the text could not be read, which callers answer by refreshing the field from the
    // stored value instead of writing something.
    if (!formatter(negative).getObjectValue(&value, field->text(), &error)) return std::nullopt;
    return points(value.get(), 0);
}

// The table of the locator types, taking drags of its own rows only.
class LocatorTypesTable final : public QTableWidget {
    Q_OBJECT

public:
    LocatorTypesTable(TQIndexDisplayAttributesController& controller, QWidget* parent)
        : QTableWidget(parent), controller_(controller) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        // The mode is plain drag and drop, not an internal move, because the table does not
        // rearrange its own items. A drop changes the sort priorities in the controller, and the
        // rows are then filled again from the stored array.
        setDragDropMode(QAbstractItemView::DragDrop);
    }

protected:
    // Replaces the base implementation, which would remove the dragged row after a completed move.
    // Without drag data, as when no row is current, no drag starts. The drag object takes over the
    // data, hence the release().
    void startDrag(Qt::DropActions) override {
        const int row = currentRow();
        std::unique_ptr<QMimeData> data = controller_.locatorTypeDragData(row);
        if (!data) return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data.release());
        drag->exec(Qt::MoveAction);
    }
    // While the drag is over the table just the format is checked. Whether the row really comes
    // from this controller is decided at the drop, by the token inside the data.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasFormat(kTQLocatorTypeDragType))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasFormat(kTQLocatorTypeDragType))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override {
        const QPoint at = event->position().toPoint();
        const QModelIndex index = indexAt(at);
        int row = rowCount();
        // The target is a gap between rows, not a row. The upper half of row 2 gives gap 2, in
        // front of it, and the lower half gives gap 3, behind it. Below the last row it stays at
        // the row count, the gap at the end.
        if (index.isValid()) row = at.y() < visualRect(index).center().y() ? index.row() : index.row() + 1;
        if (controller_.acceptLocatorTypeDrop(*event->mimeData(), row))
            event->acceptProposedAction();
        else
            event->ignore();
    }

private:
    TQIndexDisplayAttributesController& controller_;
};

QTableWidget* makeRowTable(QTableWidget* table) {
    table->setColumnCount(1);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // With one column and single selection there is at most one selected item, which is what
    // selectedLevel() and selectedTypeRow() rely on when they take the first. The titles are
    // generated, so editing is turned off.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setMinimumWidth(140);
    return table;
}

void setRow(QTableWidget* table, int row, const QString& title, bool bold) {
    auto* item = table->item(row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        table->setItem(row, 0, item);
    }
    item->setText(title);
    // Starts from the table's font on each call, so a row that has lost its overrides returns to
    // normal weight although its item is reused.
    QFont font = table->font();
    font.setBold(bold);
    item->setFont(font);
}

TQHooterView* makeHeadingField(TQIndexDisplayAttributesController& owner, QWidget* parent) {
    auto* field = new TQHooterView(parent);
    // The controller is the owner, so edits arrive in hooterViewTextDidChange() and no signal is
    // connected for these fields.
    field->setOwner(&owner);
    TQHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = true;
    flags.partialCharacterAttributes = false;
    flags.allowEditingParagraphAttributes = false;
    flags.allowNormalInlines = false;
    flags.allowAutotitles = false;
    flags.allowCustomInlines = false;
    flags.allowMultipleParagraphs = false;
    flags.tabMovesToNextField = true;
    flags.singleLine = true;
    field->setFlags(flags);
    field->setUsesFixedFrame(true);
    field->setMinimumSize(180, 22);
    return field;
}

template <class E>
Ref<const E> element(std::int32_t type) {
    return makeRef<E>(type, nullptr, std::nullopt);
}

}  // namespace

TQIndexDisplayAttributesController::TQIndexDisplayAttributesController(QWidget* parent,
                                                                       TQIndexDisplayAttributesControllerOwner& owner)
    : owner_(owner), dragToken_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // Makes the widgets and connects them without reading the owner's values; those come with the
    // first adjust(). The token created above is new for each controller, which lets a drop tell
    // its own rows from those of another one.
    build(parent);
}

TQIndexDisplayAttributesController::~TQIndexDisplayAttributesController() {
    for (TQHooterView* field : {c_.specialField1, c_.specialField2, c_.seePrefix, c_.seeAlsoPrefix})
        if (field) field->setOwner(nullptr);
}

// ---- Building

void TQIndexDisplayAttributesController::build(QWidget* parent) {
    view_ = new QWidget(parent);
    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(0, 0, 0, 0);
    c_.tabs = new QTabWidget(view_);
    layout->addWidget(c_.tabs);
    // The identifiers, the titles and the pages are matched by position, so a change in the order
    // of one needs the same change in the others. At least four identifiers are needed.
    const std::vector<QString>& ids = TQIndexPreviewIDs();
    const QString titles[] = {IndexTr::tr("Sorting & Grouping"), IndexTr::tr("Layout"), IndexTr::tr("See & See Also"),
                              IndexTr::tr("Locators")};
    // The first page stays empty here because it stacks two boxes, sorting above grouping, and is
    // put together in the block below.
    QWidget* pages[] = {nullptr, buildLayoutTab(), buildXrefTab(), buildLocatorsTab()};
    {
        auto* page = new QWidget;
        auto* box = new QVBoxLayout(page);
        box->addWidget(buildSortingTab());
        box->addWidget(buildGroupingTab());
        pages[0] = page;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        auto* tab = new QWidget;
        auto* row = new QHBoxLayout(tab);
        row->addWidget(pages[i], 3);
        c_.previews[i] = new TQIndexDisplayAttributesPreview(tab);
        c_.previews[i]->setObjectName(QStringLiteral("preview_") + ids[i]);
        row->addWidget(c_.previews[i], 2);
        // A tab's "&" marks its mnemonic: the titles' own stand doubled.
        const int at = c_.tabs->addTab(tab, QString(titles[i]).replace(u'&', QStringLiteral("&&")));
        // adjustPreview() reads this identifier back and looks for the preview whose object name
        // is "preview_" followed by it.
        c_.tabs->tabBar()->setTabData(at, ids[i]);
    }
    // Connected after the loop. Adding the first tab already changes the current index, at a time
    // when the tab has no identifier yet, and adjustPreviewForID() raises an exception for one it
    // cannot find.
    QObject::connect(c_.tabs, &QTabWidget::currentChanged, view_, [this](int) { adjustPreview(); });
}

QWidget* TQIndexDisplayAttributesController::buildSortingTab() {
    auto* box = new QWidget;
    auto* form = new QFormLayout(box);
    c_.language = new TQTextLanuagePopup(box);
    c_.sortingType = new TQEnumPopup(box);
    c_.sortingType->setupWithEnumClass(&TQIndexSortingType::getInstances);
    form->addRow(IndexTr::tr("Language:"), c_.language);
    form->addRow(IndexTr::tr("Sorting:"), c_.sortingType);
    // The activated signal follows a choice by the user and not a change made by code, so
    // refreshing the popup in adjustSortingTab() does not write the value back.
    QObject::connect(c_.language, &QComboBox::activated, box, [this](int) {
        const ObjectRef language = c_.language->textLanguage();
        if (language) set(language, key("index-language"));
    });
    QObject::connect(c_.sortingType, &QComboBox::activated, box, [this](int) {
        if (const TQEnum* v = c_.sortingType->enumValue()) set(ObjectRef(v), key("index-sorting-type"));
    });
    return box;
}

QWidget* TQIndexDisplayAttributesController::buildGroupingTab() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    c_.groupOn = new QCheckBox(IndexTr::tr("&Group records"), box);
    c_.groupHeadingFormat = new TQIndexGroupFormatEditor(box);
    // Edits of the format come through the owner call hooterViewTextDidChange(), which is why no
    // signal is connected for this field below.
    c_.groupHeadingFormat->setOwner(this);
    c_.groupHeadingFormat->setMinimumSize(180, 22);
    c_.groupHeadingFormat->setPopupElements(
        {element<TQIndexGroupFormatElement>(TQIndexGroupFormatElement::GroupLetter)});
    c_.groupHeadingOnSeparateLine = new QCheckBox(IndexTr::tr("Heading on a separate line"), box);
    c_.groupParagraphAttributes = new TQParagraphAttributesButton(box);
    c_.groupHandling = new TQEnumPopup(box);
    c_.groupHandling->setupWithEnumClass(&TQIndexNumbersAndSymbolsGroupHandlingType::getInstances);
    c_.specialTitle1 = new QLabel(box);
    c_.specialField1 = makeHeadingField(*this, box);
    c_.specialTitle2 = new QLabel(box);
    c_.specialField2 = makeHeadingField(*this, box);
    // Each grid row is closed by a post-increment in its last addWidget() call. A widget added to
    // an existing row has to go before that call.
    int row = 0;
    grid->addWidget(c_.groupOn, row++, 0, 1, 2);
    grid->addWidget(new QLabel(IndexTr::tr("Group heading:"), box), row, 0);
    grid->addWidget(c_.groupHeadingFormat, row, 1);
    grid->addWidget(c_.groupHeadingFormat->insertButton(box), row++, 2);
    grid->addWidget(c_.groupHeadingOnSeparateLine, row++, 0, 1, 2);
    grid->addWidget(c_.groupParagraphAttributes, row++, 0, 1, 2);
    grid->addWidget(c_.groupHandling, row++, 0, 1, 2);
    grid->addWidget(c_.specialTitle1, row, 0);
    grid->addWidget(c_.specialField1, row++, 1);
    grid->addWidget(c_.specialTitle2, row, 0);
    grid->addWidget(c_.specialField2, row++, 1);
    // The clicked signal is used instead of toggled, because setChecked() during a refresh emits
    // toggled as well and would write the value back.
    QObject::connect(c_.groupOn, &QCheckBox::clicked, box, [this](bool on) { set(yesNo(on), key("index-group-on")); });
    QObject::connect(c_.groupHeadingOnSeparateLine, &QCheckBox::clicked, box,
                     [this](bool on) { set(yesNo(on), key("index-group-heading-on-separate-line")); });
    // The button's attributes are stored as one dictionary under a single key, replacing the
    // earlier one as a whole.
    QObject::connect(c_.groupParagraphAttributes, &TQAttributesButton::attributesChosen, box, [this] {
        set(makeRef<Dictionary>(c_.groupParagraphAttributes->attributes()),
            key("index-group-heading-paragraph-attributes"));
    });
    QObject::connect(c_.groupHandling, &QComboBox::activated, box, [this](int) {
        if (const TQEnum* v = c_.groupHandling->enumValue())
            set(ObjectRef(v), key("index-group-numbers-and-symbols-group-handling"));
    });
    return box;
}

QWidget* TQIndexDisplayAttributesController::buildLayoutTab() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    c_.headingOn = new QCheckBox(IndexTr::tr("Index heading"), box);
    c_.headingCharacterAttributes = new TQCharacterAttributesButton(box);
    c_.sectionAttributes = new TQSectionAttributesButton(box);
    c_.paragraphAttributes = new TQParagraphAttributesButton(box);
    c_.indented = new QRadioButton(IndexTr::tr("Indented"), box);
    c_.runIn = new QRadioButton(IndexTr::tr("Run-in"), box);
    c_.runInFirst = new QCheckBox(IndexTr::tr("Run in the first sub-record"), box);
    c_.runInFirstSeparator = new QLineEdit(box);
    c_.runInFromLevel = new QComboBox(box);
    // The text counts from 1 and the item data from 0: the entry shown as "3" stores 2.
    // adjustLayoutTab() therefore looks the stored number up by data and not by text.
    for (int i = 0; i < kLevelCount; ++i) c_.runInFromLevel->addItem(QString::number(i + 1), i);
    c_.indentMajorRecords = new QCheckBox(IndexTr::tr("Indent major records"), box);
    c_.runInSeparator = new QLineEdit(box);
    c_.runInSeparatorNoLocators = new QLineEdit(box);
    c_.levels = makeRowTable(new QTableWidget(box));
    c_.levels->setRowCount(kLevelCount);
    c_.levelCharacterAttributes = new TQCharacterAttributesButton(box);
    c_.levelPrefix = new QLineEdit(box);
    c_.levelIndent = new QLineEdit(box);
    c_.levelRunOver = new QLineEdit(box);
    c_.clearAllLevels = new QPushButton(IndexTr::tr("Clear All"), box);
    c_.clearCurrentLevel = new QPushButton(IndexTr::tr("Clear"), box);
    c_.lastLevelIndentOn = new QCheckBox(IndexTr::tr("Last level indent"), box);
    c_.lastLevelIndent = new QLineEdit(box);
    c_.lastLevelRunOver = new QLineEdit(box);

    int row = 0;
    grid->addWidget(c_.headingOn, row, 0);
    grid->addWidget(c_.headingCharacterAttributes, row++, 1, 1, 2);
    grid->addWidget(c_.sectionAttributes, row, 0);
    grid->addWidget(c_.paragraphAttributes, row++, 1, 1, 2);
    grid->addWidget(c_.indented, row, 0);
    grid->addWidget(c_.runInFirst, row, 1);
    grid->addWidget(c_.runInFirstSeparator, row++, 2);
    grid->addWidget(c_.runIn, row, 0);
    grid->addWidget(new QLabel(IndexTr::tr("From level:"), box), row, 1);
    grid->addWidget(c_.runInFromLevel, row++, 2);
    grid->addWidget(c_.indentMajorRecords, row++, 1, 1, 2);
    grid->addWidget(new QLabel(IndexTr::tr("Separator:"), box), row, 1);
    grid->addWidget(c_.runInSeparator, row++, 2);
    grid->addWidget(new QLabel(IndexTr::tr("Without locators:"), box), row, 1);
    grid->addWidget(c_.runInSeparatorNoLocators, row++, 2);
    // The table starts in row 7 and spans six rows, 7 to 12, while the controls beside it end in
    // row 11. The extra increment further down skips row 12, so the last-level controls start in
    // row 13, below the table.
    grid->addWidget(c_.levels, row, 0, 6, 1);
    grid->addWidget(c_.levelCharacterAttributes, row++, 1, 1, 2);
    grid->addWidget(new QLabel(IndexTr::tr("Prefix:"), box), row, 1);
    grid->addWidget(c_.levelPrefix, row++, 2);
    grid->addWidget(new QLabel(IndexTr::tr("Indent:"), box), row, 1);
    grid->addWidget(c_.levelIndent, row++, 2);
    grid->addWidget(new QLabel(IndexTr::tr("Run-over:"), box), row, 1);
    grid->addWidget(c_.levelRunOver, row++, 2);
    grid->addWidget(c_.clearCurrentLevel, row, 1);
    grid->addWidget(c_.clearAllLevels, row++, 2);
    ++row;
    grid->addWidget(c_.lastLevelIndentOn, row, 0);
    grid->addWidget(c_.lastLevelIndent, row, 1);
    grid->addWidget(c_.lastLevelRunOver, row++, 2);

    QObject::connect(c_.headingOn, &QCheckBox::clicked, box,
                     [this](bool on) { set(yesNo(on), key("index-heading-on")); });
    QObject::connect(c_.headingCharacterAttributes, &TQAttributesButton::attributesChosen, box, [this] {
        set(makeRef<Dictionary>(c_.headingCharacterAttributes->attributes()), key("index-character-attributes"));
    });
    QObject::connect(c_.sectionAttributes, &TQAttributesButton::attributesChosen, box, [this] {
        set(makeRef<Dictionary>(c_.sectionAttributes->attributes()), key("index-section-attributes"));
    });
    QObject::connect(c_.paragraphAttributes, &TQAttributesButton::attributesChosen, box, [this] {
        set(makeRef<Dictionary>(c_.paragraphAttributes->attributes()), key("index-paragraph-attributes"));
    });
    // Stores the enum object for the value when there is one and a plain number otherwise;
    // integer() reads both. The values 0 and 1 are the same cases that adjustLayoutTab() switches
    // on.
    const auto layoutType = [this](int type) {
        set(TQIndexLayoutType::indexLayoutTypeWithValue(type)
                ? ObjectRef(TQIndexLayoutType::indexLayoutTypeWithValue(type))
                : ObjectRef(Number::withInt(type)),
            key("index-layout-type"));
    };
    QObject::connect(c_.indented, &QRadioButton::clicked, box, [layoutType] { layoutType(0); });
    QObject::connect(c_.runIn, &QRadioButton::clicked, box, [layoutType] { layoutType(1); });
    QObject::connect(c_.runInFirst, &QCheckBox::clicked, box,
                     [this](bool on) { set(yesNo(on), key("index-layout-run-in-first")); });
    QObject::connect(c_.indentMajorRecords, &QCheckBox::clicked, box,
                     [this](bool on) { set(yesNo(on), key("index-layout-indent-major-records")); });
    QObject::connect(c_.runInFromLevel, &QComboBox::activated, box, [this](int i) {
        set(Number::withInt(c_.runInFromLevel->itemData(i).toInt()), key("index-layout-run-in-from-level"));
    });
    // Keys are matched as text, including the spelling "seperator" in the last one.
    // adjustLayoutTab() reads the same strings, and a change on one side alone would cut the field
    // off from its value.
    const std::pair<QLineEdit*, const char*> plain[] = {
        {c_.runInFirstSeparator, "index-layout-run-in-first-separator"},
        {c_.runInSeparator, "index-layout-run-in-separator"},
        {c_.runInSeparatorNoLocators, "index-layout-run-in-seperator-no-locators"},
    };
    // The textEdited signal is not emitted by setText(), so a refresh cannot loop back into a
    // write. The key is captured as a string of its own, since the handler outlives this array.
    for (const auto& [field, k] : plain)
        QObject::connect(field, &QLineEdit::textEdited, box,
                         [this, k = key(k)](const QString& t) { setWhileTyping(String::with(t), k); });

    QObject::connect(c_.levels, &QTableWidget::itemSelectionChanged, box,
                     [this] { adjustLayoutLevelsToSelectedLevel(); });
    QObject::connect(c_.levelCharacterAttributes, &TQAttributesButton::attributesChosen, box, [this] {
        setLevelAttribute(makeRef<Dictionary>(c_.levelCharacterAttributes->attributes()), kCharacterAttributes,
                          selectedLevel());
    });
    // The refresh is blocked while typing, and with it the list of levels. The list is therefore
    // reloaded by hand afterwards, because the first own setting of a level turns its title bold.
    QObject::connect(c_.levelPrefix, &QLineEdit::textEdited, box, [this](const QString& t) {
        blockAdjusting();
        setLevelAttribute(String::with(t), QStringLiteral("prefix"), selectedLevel());
        unblockAdjusting();
        reloadLevels();
    });
    const std::pair<QLineEdit*, const char*> levelNumbers[] = {{c_.levelIndent, "indent"},
                                                               {c_.levelRunOver, "run-over"}};
    // Written when editing ends and not at each keystroke, since a half-typed measure may not read
    // as a number. Text that cannot be read is replaced by the stored value.
    for (const auto& [field, k] : levelNumbers)
        QObject::connect(field, &QLineEdit::editingFinished, box, [this, field = field, k = key(k)] {
            const std::optional<double> value = fieldPoints(field, field != c_.levelIndent);
            if (value)
                setLevelAttribute(Number::withDouble(*value), k, selectedLevel());
            else
                adjustLayoutLevelsToSelectedLevel();
        });
    QObject::connect(c_.clearCurrentLevel, &QPushButton::clicked, box, [this] { levelsClearCurrent(); });
    QObject::connect(c_.clearAllLevels, &QPushButton::clicked, box, [this] { levelsClearAll(); });
    QObject::connect(c_.lastLevelIndentOn, &QCheckBox::clicked, box,
                     [this](bool on) { set(yesNo(on), key("index-layout-last-level-indent-on")); });
    const std::pair<QLineEdit*, const char*> lastLevel[] = {{c_.lastLevelIndent, "index-layout-last-level-indent"},
                                                            {c_.lastLevelRunOver, "index-layout-last-level-run-over"}};
    // As with the level fields, unreadable text is discarded by refreshing from the stored value,
    // but here both fields use the formatter for negative values.
    for (const auto& [field, k] : lastLevel)
        QObject::connect(field, &QLineEdit::editingFinished, box, [this, field = field, k = key(k)] {
            if (const std::optional<double> value = fieldPoints(field, true))
                set(Number::withDouble(*value), k);
            else
                adjustLastLevelIndent();
        });
    return box;
}

QWidget* TQIndexDisplayAttributesController::buildXrefTab() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    c_.seePrefix = makeHeadingField(*this, box);
    c_.seeAlsoPrefix = makeHeadingField(*this, box);
    // Makes one format field. The given types serve twice: as the elements its popup can insert
    // and, together with 0 and 4, as the types the field accepts. For format({2, 3}) the accepted
    // list is 0, 4, 2, 3.
    const auto format = [&](std::initializer_list<std::int32_t> types) {
        auto* field = new TQIndexRecordReferenceFormatEditor(box);
        field->setOwner(this);
        field->setMinimumSize(180, 22);
        std::vector<Ref<const TQIndexFormatElement>> elements;
        for (const std::int32_t t : types) elements.push_back(element<TQIndexRecordReferenceFormatElement>(t));
        field->setPopupElements(elements);
        // Free text and the end in every field, besides the elements it inserts.
        std::vector<std::int32_t> allowed{0, 4};
        allowed.insert(allowed.end(), types);
        // The list is captured by value because the field keeps the check after this function has
        // returned.
        field->setAllowedTypes([allowed](std::int32_t type, TQIndexRecordReferenceFormatEditor&) {
            return std::find(allowed.begin(), allowed.end(), type) != allowed.end();
        });
        return field;
    };
    c_.fromMainFormat = format({1});
    c_.fromSubFormat = format({1});
    c_.toMainFormat = format({2});
    c_.toSubFormat = format({2, 3});
    c_.toSubSameNameFormat = format({2, 3});
    c_.fromMainCapitalize = new QCheckBox(IndexTr::tr("Capitalize"), box);
    c_.fromSubCapitalize = new QCheckBox(IndexTr::tr("Capitalize"), box);
    c_.toSubSameNameOn = new QCheckBox(IndexTr::tr("Same name:"), box);
    int row = 0;
    const auto line = [&](const QString& title, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(title, box), row, 0);
        grid->addWidget(field, row, 1);
        // The two prefix fields are plain text views, for which the cast gives null, so just the
        // format fields get an insert button in the third column.
        if (auto* format = qobject_cast<TQIndexFormatEditor*>(field))
            grid->addWidget(format->insertButton(box), row, 2);
        if (extra) grid->addWidget(extra, row, 3);
        ++row;
    };
    line(IndexTr::tr("\"See\" prefix:"), c_.seePrefix);
    line(IndexTr::tr("\"See also\" prefix:"), c_.seeAlsoPrefix);
    line(IndexTr::tr("From a main record:"), c_.fromMainFormat, c_.fromMainCapitalize);
    line(IndexTr::tr("From a sub-record:"), c_.fromSubFormat, c_.fromSubCapitalize);
    line(IndexTr::tr("To a main record:"), c_.toMainFormat);
    line(IndexTr::tr("To a sub-record:"), c_.toSubFormat);
    // Laid out by hand because a check box takes the place of the label that line() would create.
    grid->addWidget(c_.toSubSameNameOn, row, 0);
    grid->addWidget(c_.toSubSameNameFormat, row, 1);
    grid->addWidget(c_.toSubSameNameFormat->insertButton(box), row++, 2);
    // The counter now stands one past the last used row; the empty row there takes the spare
    // height and keeps the others at the top.
    grid->setRowStretch(row, 1);
    const std::pair<QCheckBox*, const char*> boxes[] = {{c_.fromMainCapitalize, "index-xref-from-main-capitalize"},
                                                        {c_.fromSubCapitalize, "index-xref-from-sub-capitalize"},
                                                        {c_.toSubSameNameOn, "index-xref-to-sub-same-name-on"}};
    for (const auto& [check, k] : boxes)
        QObject::connect(check, &QCheckBox::clicked, box, [this, k = key(k)](bool on) { set(yesNo(on), k); });
    return box;
}

QWidget* TQIndexDisplayAttributesController::buildLocatorsTab() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    c_.locatorPrefix = new QLineEdit(box);
    c_.locatorSeparator = new QLineEdit(box);
    c_.locatorRangeSeparator = new QLineEdit(box);
    c_.rangeAbbreviation = new TQEnumPopup(box);
    c_.rangeAbbreviation->setupWithEnumClass(&TQIndexLocatorRangeAbbreviationType::getInstances);
    c_.locatorTypes = makeRowTable(new LocatorTypesTable(*this, box));
    c_.typeCharacterAttributes = new TQCharacterAttributesButton(box);
    c_.typePrefix = new QLineEdit(box);
    c_.typeSuffix = new QLineEdit(box);
    c_.typeDisplaySeparately = new QCheckBox(IndexTr::tr("Display separately"), box);
    c_.typeJoinMarksToRanges = new QCheckBox(IndexTr::tr("Join marks to ranges"), box);
    c_.clearAllTypes = new QPushButton(IndexTr::tr("Clear All"), box);
    c_.clearCurrentType = new QPushButton(IndexTr::tr("Clear"), box);
    int row = 0;
    const auto line = [&](const QString& title, QWidget* field) {
        grid->addWidget(new QLabel(title, box), row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    };
    line(IndexTr::tr("Prefix:"), c_.locatorPrefix);
    line(IndexTr::tr("Separator:"), c_.locatorSeparator);
    line(IndexTr::tr("Range separator:"), c_.locatorRangeSeparator);
    line(IndexTr::tr("Ranges:"), c_.rangeAbbreviation);
    // The six spanned rows match the six rows of controls beside the table, from the character
    // attributes down to the two Clear buttons. Another control there needs a larger span.
    grid->addWidget(c_.locatorTypes, row, 0, 6, 1);
    grid->addWidget(c_.typeCharacterAttributes, row++, 1, 1, 2);
    grid->addWidget(new QLabel(IndexTr::tr("Prefix:"), box), row, 1);
    grid->addWidget(c_.typePrefix, row++, 2);
    grid->addWidget(new QLabel(IndexTr::tr("Suffix:"), box), row, 1);
    grid->addWidget(c_.typeSuffix, row++, 2);
    grid->addWidget(c_.typeDisplaySeparately, row++, 1, 1, 2);
    grid->addWidget(c_.typeJoinMarksToRanges, row++, 1, 1, 2);
    grid->addWidget(c_.clearCurrentType, row, 1);
    grid->addWidget(c_.clearAllTypes, row++, 2);

    const std::pair<QLineEdit*, const char*> plain[] = {{c_.locatorPrefix, "index-locator-prefix"},
                                                        {c_.locatorSeparator, "index-locator-separator"},
                                                        {c_.locatorRangeSeparator, "index-locator-range-separator"}};
    for (const auto& [field, k] : plain)
        QObject::connect(field, &QLineEdit::textEdited, box,
                         [this, k = key(k)](const QString& t) { setWhileTyping(String::with(t), k); });
    QObject::connect(c_.rangeAbbreviation, &QComboBox::activated, box, [this](int) {
        if (const TQEnum* v = c_.rangeAbbreviation->enumValue())
            set(ObjectRef(v), key("index-locator-range-abbreviation-type"));
    });
    QObject::connect(c_.locatorTypes, &QTableWidget::itemSelectionChanged, box,
                     [this] { adjustLocatorsTypeAttributesToSelectedType(); });
    QObject::connect(c_.typeCharacterAttributes, &TQAttributesButton::attributesChosen, box, [this] {
        setLocatorTypeAttribute(makeRef<Dictionary>(c_.typeCharacterAttributes->attributes()), kCharacterAttributes,
                                selectedTypeRow());
    });
    const std::pair<QLineEdit*, const char*> typeFields[] = {{c_.typePrefix, "prefix"}, {c_.typeSuffix, "suffix"}};
    // Unlike the level prefix, this needs no reload of the list after typing: a type's title is
    // bold for its own character attributes, not for a prefix or suffix.
    for (const auto& [field, k] : typeFields)
        QObject::connect(field, &QLineEdit::textEdited, box, [this, k = key(k)](const QString& t) {
            blockAdjusting();
            setLocatorTypeAttribute(String::with(t), k, selectedTypeRow());
            unblockAdjusting();
        });
    const std::pair<QCheckBox*, const char*> checks[] = {{c_.typeDisplaySeparately, "display-separately"},
                                                         {c_.typeJoinMarksToRanges, "join-marks-to-ranges"}};
    // These writes are not blocked, so an owner that refreshes after a change updates the whole
    // tab at once.
    for (const auto& [check, k] : checks)
        QObject::connect(check, &QCheckBox::clicked, box,
                         [this, k = key(k)](bool on) { setLocatorTypeAttribute(yesNo(on), k, selectedTypeRow()); });
    QObject::connect(c_.clearCurrentType, &QPushButton::clicked, box, [this] { typesClearCurrent(); });
    QObject::connect(c_.clearAllTypes, &QPushButton::clicked, box, [this] { typesClearAll(); });
    return box;
}

// ---- Values

ObjectRef TQIndexDisplayAttributesController::value(const QString& k) const {
    // The owner decides where a value comes from. TQIndexAttributesEditor looks in the overrides
    // first and in the style second, so a value read here may belong to the style and must not be
    // changed in place.
    return owner_.indexDisplayAttributeForKey(k);
}
bool TQIndexDisplayAttributesController::boolValue(const QString& k) const { return truth(value(k).get()); }
int TQIndexDisplayAttributesController::intValue(const QString& k) const { return integer(value(k).get()); }
Ref<const Array> TQIndexDisplayAttributesController::arrayValue(const QString& k) const {
    // Null when the value is missing or is not an array. Each function that edits the array tests
    // for this before it makes its copy.
    return refCast<const Array>(value(k));
}

void TQIndexDisplayAttributesController::set(const ObjectRef& v, const QString& k) {
    // A null value is ignored, so this path cannot remove a setting. The owner may call adjust()
    // before this returns, as TQIndexAttributesEditor does when the value has changed, and
    // controls can therefore hold new contents afterwards.
    if (v) owner_.setIndexDisplayAttributeForKey(v, k);
}

void TQIndexDisplayAttributesController::setWhileTyping(const ObjectRef& v, const QString& k) {
    // Without the block, the owner's refresh would call setText() on the field being typed in and
    // move its cursor to the end. The preview is still updated, because adjust() does that outside
    // the blocked part.
    blockAdjusting();
    set(v, k);
    unblockAdjusting();
}

int TQIndexDisplayAttributesController::handling() const {
    // An unset value reads as 0, for which adjustSpecialGroupWidgets() shows no special heading
    // field.
    return intValue(key("index-group-numbers-and-symbols-group-handling"));
}

int TQIndexDisplayAttributesController::selectedLevel() const {
    const QList<QTableWidgetItem*> selected = c_.levels->selectedItems();
    // -1 stands for no selection. The functions that take a level test for it before they index
    // the array.
    return selected.isEmpty() ? -1 : selected.front()->row();
}

int TQIndexDisplayAttributesController::selectedTypeRow() const {
    const QList<QTableWidgetItem*> selected = c_.locatorTypes->selectedItems();
    // This is a position in the sorted list, not a locator type. It has to go through
    // typeIndexForSortedTypeIndex() before it can index the stored array.
    return selected.isEmpty() ? -1 : selected.front()->row();
}

// ---- Refresh

void TQIndexDisplayAttributesController::adjust() {
    // The count is above 0 while an edit from a text field is being stored. The controls are then
    // left as they are, but the preview below still follows the edit.
    if (adjustmentBlock_ == 0) {
        adjustSortingTab();
        adjustGroupingTab();
        adjustLayoutTab();
        adjustXrefTab();
        adjustLocatorsTab();
    }
    adjustPreview();
}

void TQIndexDisplayAttributesController::adjustPreview() {
    const int current = c_.tabs->currentIndex();
    // A tab widget without a current tab reports -1. Just the preview of the current tab is
    // refreshed; the others catch up when their tab is chosen, through the currentChanged
    // connection.
    if (current < 0) return;
    adjustPreviewForID(c_.tabs->tabBar()->tabData(current).toString());
}

void TQIndexDisplayAttributesController::adjustPreviewForID(const QString& previewID) {
    for (TQIndexDisplayAttributesPreview* preview : c_.previews) {
        if (preview->objectName() != QStringLiteral("preview_") + previewID) continue;
        preview->setPreviewID(previewID);
        preview->setDirection(owner_.indexDisplayBaseDirection());
        preview->setIndexDisplayAttributes(owner_.allIndexDisplayAttributes());
        return;
    }
    // Reached when no preview carries the identifier, which means that the tab data and the object
    // names set in build() no longer agree.
    TQRaise(kInternalInconsistencyException, QStringLiteral("no preview for id: %1").arg(previewID));
}

void TQIndexDisplayAttributesController::adjustSortingTab() {
    const auto language = refCast<const TQTextLanguage>(value(key("index-language")));
    c_.language->setTextLanguage(language);
    c_.sortingType->setEnumValue(objectCast<const TQEnum>(value(key("index-sorting-type")).get()));
}

void TQIndexDisplayAttributesController::adjustGroupingTab() {
    TQStyleSet* styleSet = owner_.indexDisplayStyleEnvironment().styleSet().get();
    const bool on = boolValue(key("index-group-on"));
    c_.groupOn->setChecked(on);
    // A missing value or one of another kind leaves the field's present contents alone instead of
    // clearing them.
    if (const auto* format = objectCast<const TQIndexGroupFormat>(value(key("index-group-heading-format")).get()))
        c_.groupHeadingFormat->setFormat(*format);
    c_.groupHeadingFormat->setEnabled(on);
    const bool separate = boolValue(key("index-group-heading-on-separate-line"));
    c_.groupHeadingOnSeparateLine->setChecked(separate);
    c_.groupHeadingOnSeparateLine->setEnabled(on);
    c_.groupParagraphAttributes->setStyleSet(styleSet);
    if (const auto attributes = refCast<const Dictionary>(value(key("index-group-heading-paragraph-attributes"))))
        c_.groupParagraphAttributes->setAttributes(*attributes);
    // The paragraph attributes matter for a heading on its own line, so both switches must be on.
    c_.groupParagraphAttributes->setEnabled(on && separate);
    c_.groupHandling->setEnumValue(
        objectCast<const TQEnum>(value(key("index-group-numbers-and-symbols-group-handling")).get()));
    c_.groupHandling->setEnabled(on);
    adjustSpecialGroupWidgets();
}

void TQIndexDisplayAttributesController::adjustSpecialGroupWidgets() {
    const bool on = boolValue(key("index-group-on"));
    struct Shown {
        QString title1;
        const char* key1;
        bool second;
    };
    Shown shown{{}, nullptr, false};
    // Chooses the headings to edit by the way numbers and symbols are grouped. Case 3 is the one
    // that needs both fields, numbers in the first and symbols in the second; in case 2 the first
    // field holds the symbols heading. hooterViewTextDidChange() repeats this mapping for writing,
    // and the two must agree.
    switch (handling()) {
    case 1: shown = {IndexTr::tr("Numbers Group Heading"), "index-group-numbers-heading", false}; break;
    case 2: shown = {IndexTr::tr("Symbols Group Heading"), "index-group-symbols-heading", false}; break;
    case 3: shown = {IndexTr::tr("Numbers Group Heading"), "index-group-numbers-heading", true}; break;
    case 4:
        shown = {IndexTr::tr("Numbers & Symbols Group Heading"), "index-group-numbers-and-symbols-heading", false};
        break;
    default: break;
    }
    // A null key means that the pair is not needed and is hidden. A needed pair stays visible but
    // disabled while grouping is off. The text is replaced just when the stored value is an
    // attributed string.
    const auto show = [&](QLabel* title, TQHooterView* field, const QString& caption, const char* k) {
        const bool visible = k != nullptr;
        title->setText(visible ? caption : QString());
        title->setVisible(visible);
        field->setVisible(visible);
        field->setEnabled(visible && on);
        if (visible)
            if (const auto* heading = objectCast<const AttributedString>(value(key(k)).get())) field->setText(*heading);
    };
    show(c_.specialTitle1, c_.specialField1, shown.title1, shown.key1);
    show(c_.specialTitle2, c_.specialField2, IndexTr::tr("Symbols Group Heading"),
         shown.second ? "index-group-symbols-heading" : nullptr);
}

void TQIndexDisplayAttributesController::adjustLayoutTab() {
    TQStyleSet* styleSet = owner_.indexDisplayStyleEnvironment().styleSet().get();
    const bool heading = boolValue(key("index-heading-on"));
    c_.headingOn->setChecked(heading);
    c_.headingCharacterAttributes->setEnabled(heading);
    const std::pair<TQAttributesButton*, const char*> buttons[] = {
        {c_.headingCharacterAttributes, "index-character-attributes"},
        {c_.sectionAttributes, "index-section-attributes"},
        {c_.paragraphAttributes, "index-paragraph-attributes"}};
    for (const auto& [button, k] : buttons) {
        button->setStyleSet(styleSet);
        if (const auto attributes = refCast<const Dictionary>(value(key(k)))) button->setAttributes(*attributes);
    }
    // Enables the controls that belong to the chosen layout. For 0 the first-sub-record option is
    // available, and its separator follows that option; for 1 the level, separator and
    // major-record controls are. Another value changes neither the radio buttons nor these states.
    switch (intValue(key("index-layout-type"))) {
    case 0:
        c_.indented->setChecked(true);
        c_.runInFirst->setEnabled(true);
        c_.runInFirstSeparator->setEnabled(boolValue(key("index-layout-run-in-first")));
        for (QWidget* w : std::initializer_list<QWidget*>{c_.runInFromLevel, c_.indentMajorRecords, c_.runInSeparator,
                                                          c_.runInSeparatorNoLocators})
            w->setEnabled(false);
        break;
    case 1:
        c_.runIn->setChecked(true);
        c_.runInFirst->setEnabled(false);
        c_.runInFirstSeparator->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{c_.runInFromLevel, c_.indentMajorRecords, c_.runInSeparator,
                                                          c_.runInSeparatorNoLocators})
            w->setEnabled(true);
        break;
    default: break;
    }
    c_.runInFirst->setChecked(boolValue(key("index-layout-run-in-first")));
    c_.indentMajorRecords->setChecked(boolValue(key("index-layout-indent-major-records")));
    c_.runInFirstSeparator->setText(text(value(key("index-layout-run-in-first-separator")).get()));
    c_.runInSeparator->setText(text(value(key("index-layout-run-in-separator")).get()));
    c_.runInSeparatorNoLocators->setText(text(value(key("index-layout-run-in-seperator-no-locators")).get()));
    const int from = c_.runInFromLevel->findData(intValue(key("index-layout-run-in-from-level")));
    // A stored level that the popup does not offer leaves the current entry selected.
    if (from >= 0) c_.runInFromLevel->setCurrentIndex(from);
    reloadLevels();
    // The first refresh finds no selection and picks the first level, which is always the base.
    // Selecting it already refreshes the level controls through the selection signal; the explicit
    // call below is needed for later refreshes, when the selection does not change.
    if (selectedLevel() < 0) c_.levels->selectRow(0);
    adjustLayoutLevelsToSelectedLevel();
    adjustLastLevelIndent();
}

void TQIndexDisplayAttributesController::reloadLevels() {
    const Ref<const Array> levels = arrayValue(kLevelsKey);
    for (int row = 0; row < kLevelCount; ++row) {
        const Ref<const Dictionary> own = dictionaryAt(levels.get(), row);
        // Bold marks the base level and levels with settings of their own. An empty dictionary
        // means that a level inherits everything from level 1.
        setRow(c_.levels, row, IndexTr::tr("Level %1").arg(row + 1), row == 0 || (own && !own->isEmpty()));
    }
}

void TQIndexDisplayAttributesController::adjustLayoutLevelsToSelectedLevel() {
    TQStyleSet* styleSet = owner_.indexDisplayStyleEnvironment().styleSet().get();
    bool overrides = false;
    // Null when no level is selected, when the base is missing or when the array is too short for
    // the row. The level controls are then disabled and show default values.
    const Ref<Dictionary> resolved = resolvedLevelAttributes(selectedLevel(), &overrides);
    c_.levelCharacterAttributes->setStyleSet(styleSet);
    for (QWidget* w :
         std::initializer_list<QWidget*>{c_.levelCharacterAttributes, c_.levelPrefix, c_.levelIndent, c_.levelRunOver})
        w->setEnabled(resolved != nullptr);
    Ref<const Dictionary> characters =
        resolved ? refCast<const Dictionary>(resolved->objectForKey(kCharacterAttributes)) : nullptr;
    // Gives the button something to show when the level resolves to no character attributes: the
    // style set's default character style with variation 0. This is display only and is not
    // stored.
    if (!characters && styleSet)
        characters =
            makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, ObjectRef(styleSet->getDefaultCharacterStyle(true))},
                                           {kCharacterStyleVariationKey, ObjectRef(Number::withInt(0))}});
    if (characters) c_.levelCharacterAttributes->setAttributes(*characters);
    // The text of a focused field is left alone, to keep the cursor in place, unless there is no
    // level for it to show.
    if (!c_.levelPrefix->hasFocus() || !resolved)
        c_.levelPrefix->setText(resolved ? text(resolved->objectForKey(QStringLiteral("prefix")).get()) : QString());
    // The fallbacks of 18 points for the indent and 36 for the run-over appear when nothing is
    // stored; showing them does not write them.
    c_.levelIndent->setText(formatter(false).stringForPointValue(
        resolved ? points(resolved->rawObjectForKey(QStringLiteral("indent")), 18) : 18));
    c_.levelRunOver->setText(formatter(true).stringForPointValue(
        resolved ? points(resolved->rawObjectForKey(QStringLiteral("run-over")), 36) : 36));
    c_.clearAllLevels->setEnabled(true);
    c_.clearCurrentLevel->setEnabled(overrides);
}

void TQIndexDisplayAttributesController::adjustLastLevelIndent() {
    const bool on = boolValue(key("index-layout-last-level-indent-on"));
    c_.lastLevelIndentOn->setChecked(on);
    c_.lastLevelIndent->setEnabled(on);
    c_.lastLevelRunOver->setEnabled(on);
    // While the option is off the fields show 54 and 36 points even if other values are stored.
    // The stored values remain and appear again when the option is turned on.
    c_.lastLevelIndent->setText(
        formatter(true).stringForPointValue(on ? points(value(key("index-layout-last-level-indent")).get(), 54) : 54));
    c_.lastLevelRunOver->setText(formatter(true).stringForPointValue(
        on ? points(value(key("index-layout-last-level-run-over")).get(), 36) : 36));
}

void TQIndexDisplayAttributesController::adjustXrefTab() {
    const std::pair<TQHooterView*, const char*> prefixes[] = {{c_.seePrefix, "index-xref-see-prefix"},
                                                              {c_.seeAlsoPrefix, "index-xref-see-also-prefix"}};
    // These prefixes do not depend on another switch, so they are always enabled. A value that is
    // not an attributed string leaves the field's text as it was.
    for (const auto& [field, k] : prefixes) {
        field->setEnabled(true);
        if (const auto* t = objectCast<const AttributedString>(value(key(k)).get())) field->setText(*t);
    }
    const std::pair<TQIndexRecordReferenceFormatEditor*, const char*> formats[] = {
        {c_.fromMainFormat, "index-xref-from-main-format"},
        {c_.fromSubFormat, "index-xref-from-sub-format"},
        {c_.toMainFormat, "index-xref-to-main-format"},
        {c_.toSubFormat, "index-xref-to-sub-format"},
        {c_.toSubSameNameFormat, "index-xref-to-sub-same-name-format"}};
    for (const auto& [field, k] : formats) {
        field->setEnabled(true);
        if (const auto* f = objectCast<const TQIndexRecordReferenceFormat>(value(key(k)).get())) field->setFormat(*f);
    }
    c_.fromMainCapitalize->setChecked(boolValue(key("index-xref-from-main-capitalize")));
    c_.fromSubCapitalize->setChecked(boolValue(key("index-xref-from-sub-capitalize")));
    const bool sameName = boolValue(key("index-xref-to-sub-same-name-on"));
    c_.toSubSameNameOn->setChecked(sameName);
    // The same-name format applies when its check box is on, so this field follows that box while
    // the other formats stay enabled.
    c_.toSubSameNameFormat->setEnabled(sameName);
}

void TQIndexDisplayAttributesController::adjustLocatorsTab() {
    c_.locatorPrefix->setText(text(value(key("index-locator-prefix")).get()));
    c_.locatorSeparator->setText(text(value(key("index-locator-separator")).get()));
    c_.locatorRangeSeparator->setText(text(value(key("index-locator-range-separator")).get()));
    c_.rangeAbbreviation->setEnumValue(
        objectCast<const TQEnum>(value(key("index-locator-range-abbreviation-type")).get()));
    // The rows are rebuilt first, because the controls beside them depend on which row is selected
    // afterwards.
    reloadLocatorTypes();
    adjustLocatorsTypeAttributesToSelectedType();
}

void TQIndexDisplayAttributesController::reloadLocatorTypes() {
    const Ref<const Array> types = arrayValue(kTypesKey);
    const int rows = types ? int(types->count()) : 0;
    // Read before the row count changes, since shrinking the table can take the selected row away.
    // It is selected again at the end if that row still exists.
    const int selected = selectedTypeRow();
    c_.locatorTypes->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const int type = typeIndexForSortedTypeIndex(row);
        const Ref<const Dictionary> own = dictionaryAt(types.get(), type);
        const TQIndexMarkType* markType = TQIndexMarkType::indexMarkTypeWithValue(type);
        // A type number without a mark type is shown as the number. Bold looks for own character
        // attributes and not for a non-empty dictionary as with levels, because these entries also
        // carry their sort priority.
        setRow(c_.locatorTypes, row, markType ? markType->stringDescription() : QString::number(type),
               type == 0 || (own && own->containsKey(kCharacterAttributes)));
    }
    if (selected >= 0 && selected < rows) c_.locatorTypes->selectRow(selected);
}

void TQIndexDisplayAttributesController::adjustLocatorsTypeAttributesToSelectedType() {
    TQStyleSet* styleSet = owner_.indexDisplayStyleEnvironment().styleSet().get();
    const int row = selectedTypeRow();
    bool overrides = false;
    const Ref<Dictionary> resolved = resolvedLocatorTypeAttributes(row, &overrides);
    c_.typeCharacterAttributes->setStyleSet(styleSet);
    for (QWidget* w : std::initializer_list<QWidget*>{c_.typeCharacterAttributes, c_.typePrefix, c_.typeSuffix,
                                                      c_.typeJoinMarksToRanges})
        w->setEnabled(resolved != nullptr);
    // Tests the position in the list and not the type: whichever type stands first cannot be set
    // apart, and this can change after a drag.
    c_.typeDisplaySeparately->setEnabled(resolved && row > 0);
    Ref<const Dictionary> characters =
        resolved ? refCast<const Dictionary>(resolved->objectForKey(kCharacterAttributes)) : nullptr;
    if (!characters && styleSet)
        characters =
            makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, ObjectRef(styleSet->getDefaultCharacterStyle(true))},
                                           {kCharacterStyleVariationKey, ObjectRef(Number::withInt(0))}});
    if (characters) c_.typeCharacterAttributes->setAttributes(*characters);
    // The same rule as for the level prefix: a focused field keeps its text, unless no type can be
    // shown.
    const auto show = [&](QLineEdit* field, const char* k) {
        if (!field->hasFocus() || !resolved)
            field->setText(resolved ? text(resolved->rawObjectForKey(key(k))) : QString());
    };
    show(c_.typePrefix, "prefix");
    show(c_.typeSuffix, "suffix");
    c_.typeDisplaySeparately->setChecked(resolved && truth(resolved->rawObjectForKey(key("display-separately"))));
    c_.typeJoinMarksToRanges->setChecked(resolved && truth(resolved->rawObjectForKey(key("join-marks-to-ranges"))));
    c_.clearAllTypes->setEnabled(true);
    c_.clearCurrentType->setEnabled(overrides);
}

// ---- Levels

Ref<Dictionary> TQIndexDisplayAttributesController::resolvedLevelAttributes(int level, bool* hasOverrides) const {
    // Set first, so that the early return below also leaves a defined answer.
    if (hasOverrides) *hasOverrides = false;
    const Ref<const Array> levels = arrayValue(kLevelsKey);
    const Ref<const Dictionary> base = dictionaryAt(levels.get(), 0);
    if (level < 0 || !base || std::size_t(level) >= levels->count()) return nullptr;
    auto resolved = makeRef<Dictionary>(*base);
    // Own entries are laid over a copy of the base. With a base of indent 18 and run-over 36 and
    // an own indent of 30, the result is indent 30 and run-over 36. Level 0 is the base itself and
    // so never reports overrides, which keeps its Clear button disabled.
    if (level > 0)
        if (const Ref<const Dictionary> own = dictionaryAt(levels.get(), level); own && !own->isEmpty()) {
            resolved->addEntriesFromDictionary(*own);
            if (hasOverrides) *hasOverrides = true;
        }
    return resolved;
}

void TQIndexDisplayAttributesController::setLevelAttribute(const ObjectRef& v, const QString& k, int level) {
    const Ref<const Array> levels = arrayValue(kLevelsKey);
    if (level < 0 || !levels || std::size_t(level) >= levels->count() || !v) return;
    // The stored array may belong to the style, so the change is made in copies. A change in place
    // would also go unnoticed by an owner that compares old and new values, as
    // TQIndexAttributesEditor does. One changed level thus makes the whole array an override.
    auto copy = makeRef<Array>(*levels);
    const Ref<const Dictionary> own = dictionaryAt(levels.get(), level);
    auto changed = own ? makeRef<Dictionary>(*own) : makeRef<Dictionary>();
    changed->setObjectForKey(v, k);
    copy->replaceObjectAtIndex(std::size_t(level), changed);
    set(copy, kLevelsKey);
}

void TQIndexDisplayAttributesController::levelsClearCurrent() {
    const int level = selectedLevel();
    const Ref<const Array> levels = arrayValue(kLevelsKey);
    // Level 0 is refused because the other levels take their values from it.
    if (level <= 0 || !levels || std::size_t(level) >= levels->count()) return;
    auto copy = makeRef<Array>(*levels);
    // An empty dictionary takes the entry's place instead of removing it; a removal would shift
    // the levels behind it by one.
    copy->replaceObjectAtIndex(std::size_t(level), makeRef<Dictionary>());
    set(copy, kLevelsKey);
}

void TQIndexDisplayAttributesController::levelsClearAll() {
    const Ref<const Array> levels = arrayValue(kLevelsKey);
    if (selectedLevel() < 0 || !levels) return;
    auto copy = makeRef<Array>(*levels);
    // Starts at 1 to keep the base. The levels behind it become empty and inherit from it again.
    for (std::size_t i = 1; i < copy->count(); ++i) copy->replaceObjectAtIndex(i, makeRef<Dictionary>());
    set(copy, kLevelsKey);
}

// ---- Locator types

int TQIndexDisplayAttributesController::typeIndexForSortedTypeIndex(int row) const {
    const Ref<const Array> types = arrayValue(kTypesKey);
    if (!types) return 0;
    for (std::size_t i = 0; i < types->count(); ++i) {
        const Ref<const Dictionary> entry = dictionaryAt(types.get(), int(i));
        // The row of a type is its stored sort priority. With priorities 1, 0, 2 for types 0, 1,
        // 2, row 0 is type 1 and row 1 is type 0. An entry without a priority reads as -1 and
        // matches no row; a row that nothing matches gives type 0.
        if (entry && integer(entry->rawObjectForKey(QStringLiteral("sort-priority")), -1) == row) return int(i);
    }
    return 0;
}

Ref<Dictionary> TQIndexDisplayAttributesController::resolvedLocatorTypeAttributes(int row, bool* hasOverrides) const {
    if (hasOverrides) *hasOverrides = false;
    const Ref<const Array> types = arrayValue(kTypesKey);
    if (row < 0 || !types || std::size_t(row) >= types->count()) return nullptr;
    const Ref<const Dictionary> base = dictionaryAt(types.get(), 0);
    if (!base) return nullptr;
    // From here on the type counts, not the row: after a drag the base type 0 can stand in any
    // row, and it is returned without a merge.
    const int type = typeIndexForSortedTypeIndex(row);
    if (type == 0) return makeRef<Dictionary>(*base);
    auto resolved = makeRef<Dictionary>(*base);
    if (const Ref<const Dictionary> own = dictionaryAt(types.get(), type)) {
        resolved->addEntriesFromDictionary(*own);
        // Just own character attributes count as overrides, in line with typesClearCurrent(),
        // which removes that key and nothing else. A type with just its own prefix therefore has
        // Clear disabled.
        if (hasOverrides) *hasOverrides = own->containsKey(kCharacterAttributes);
    }
    return resolved;
}

void TQIndexDisplayAttributesController::setLocatorTypeAttribute(const ObjectRef& v, const QString& k, int row) {
    const Ref<const Array> types = arrayValue(kTypesKey);
    if (row < 0 || !types || std::size_t(row) >= types->count() || !v) return;
    const int type = typeIndexForSortedTypeIndex(row);
    // As in setLevelAttribute(), the change goes into copies of the array and the entry. Starting
    // from the own entry and not from the merged one keeps inherited values out of it.
    auto copy = makeRef<Array>(*types);
    const Ref<const Dictionary> own = dictionaryAt(types.get(), type);
    auto changed = own ? makeRef<Dictionary>(*own) : makeRef<Dictionary>();
    changed->setObjectForKey(v, k);
    copy->replaceObjectAtIndex(std::size_t(type), changed);
    set(copy, kTypesKey);
}

void TQIndexDisplayAttributesController::typesClearCurrent() {
    const int row = selectedTypeRow();
    const Ref<const Array> types = arrayValue(kTypesKey);
    if (row < 0 || !types || std::size_t(row) >= types->count()) return;
    const int type = typeIndexForSortedTypeIndex(row);
    const Ref<const Dictionary> own = dictionaryAt(types.get(), type);
    if (type == 0 || !own) return;
    auto copy = makeRef<Array>(*types);
    auto changed = makeRef<Dictionary>(*own);
    // Removes the one key instead of emptying the entry, which also holds the sort priority;
    // without that, the type would lose its row in the list.
    changed->removeObjectForKey(kCharacterAttributes);
    copy->replaceObjectAtIndex(std::size_t(type), changed);
    set(copy, kTypesKey);
}

void TQIndexDisplayAttributesController::typesClearAll() {
    const Ref<const Array> types = arrayValue(kTypesKey);
    if (!types) return;
    auto copy = makeRef<Array>(*types);
    // The base at 0 keeps its character attributes. Entries that are not dictionaries are passed
    // over unchanged.
    for (std::size_t i = 1; i < copy->count(); ++i)
        if (const Ref<const Dictionary> own = dictionaryAt(types.get(), int(i))) {
            auto changed = makeRef<Dictionary>(*own);
            changed->removeObjectForKey(kCharacterAttributes);
            copy->replaceObjectAtIndex(i, changed);
        }
    set(copy, kTypesKey);
}

std::unique_ptr<QMimeData> TQIndexDisplayAttributesController::locatorTypeDragData(int row) const {
    const Ref<const Array> types = arrayValue(kTypesKey);
    if (row < 0 || !types || std::size_t(row) >= types->count()) return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The token comes before the row, and the row has a fixed width of 32 bits.
    // acceptLocatorTypeDrop() reads them back in the same order and with the same types.
    out << dragToken_ << qint32(row);
    auto data = std::make_unique<QMimeData>();
    data->setData(kTQLocatorTypeDragType, bytes);
    return data;
}

bool TQIndexDisplayAttributesController::acceptLocatorTypeDrop(const QMimeData& data, int to) {
    if (!data.hasFormat(kTQLocatorTypeDragType)) return false;
    // The starting value of -1 fails the range test below if the row was not read, and the stream
    // status is tested as well.
    QDataStream in(data.data(kTQLocatorTypeDragType));
    QString token;
    qint32 from = -1;
    in >> token >> from;
    const Ref<const Array> types = arrayValue(kTypesKey);
    // A different token means that the row was dragged from another controller, where the same
    // number can stand for another type.
    if (in.status() != QDataStream::Ok || token != dragToken_ || !types) return false;
    const int count = int(types->count());
    // The target is a gap, so it may equal the count, which is the end of the list, while the
    // dragged row may not.
    if (from < 0 || from >= count || to < 0 || to > count) return false;
    // The gaps on both sides of a row leave it where it is: for row 2 these are gaps 2 and 3.
    // Refusing them avoids storing an array without a change.
    if (to == from || to == from + 1) return false;
    auto copy = makeRef<Array>(*types);
    // Renumbers the priorities and leaves the entries in place, since their index is the type.
    // Moving row 3 to gap 1 turns priority 3 into 1, 1 into 2 and 2 into 3. Moving row 0 to gap 3
    // turns 0 into 2, 1 into 0 and 2 into 1. Priorities outside the moved range stay.
    for (int i = 0; i < count; ++i) {
        const Ref<const Dictionary> entry = dictionaryAt(types.get(), i);
        if (!entry) continue;
        const int p = integer(entry->rawObjectForKey(QStringLiteral("sort-priority")), -1);
        int moved = p;
        if (from > to && p >= to && p <= from)
            moved = p == from ? to : p + 1;
        else if (from < to && p >= from && p < to)
            moved = p == from ? to - 1 : p - 1;
        if (moved == p) continue;
        auto changed = makeRef<Dictionary>(*entry);
        changed->setObjectForKey(Number::withInt(moved), QStringLiteral("sort-priority"));
        copy->replaceObjectAtIndex(std::size_t(i), changed);
    }
    // On the way down the dragged row leaves its old place, so the rows up to the gap move up by
    // one: from row 0 to gap 3 it ends in row 2.
    const int movedTo = from > to ? to : to - 1;
    set(copy, kTypesKey);
    // Done after the array is stored, because a refresh by the owner selects the row number that
    // was selected before; this then moves the selection to the dragged type.
    c_.locatorTypes->selectRow(movedTo);
    return true;
}

// ---- Fields

TQStyleEnvironment* TQIndexDisplayAttributesController::styleEnvironmentForHooterView(TQHooterView&) {
    return &owner_.indexDisplayStyleEnvironment();
}

void TQIndexDisplayAttributesController::hooterViewTextDidChange(TQHooterView& field) {
    // Holds the control refresh back during the whole store, so the field being edited is not set
    // again. None of the branches returns early, so the matching unblock at the end is reached.
    blockAdjusting();
    if (&field == c_.groupHeadingFormat) {
        set(c_.groupHeadingFormat->getFormat(), key("index-group-heading-format"));
    } else if (&field == c_.specialField1) {
        const char* k = nullptr;
        // Picks the key by the same mapping as adjustSpecialGroupWidgets(), since the first field
        // edits a different heading for each kind of grouping. With other values no key is chosen
        // and nothing is stored.
        switch (handling()) {
        case 1:
        case 3: k = "index-group-numbers-heading"; break;
        case 2: k = "index-group-symbols-heading"; break;
        case 4: k = "index-group-numbers-and-symbols-heading"; break;
        default: break;
        }
        if (k) set(field.getText(), key(k));
    } else if (&field == c_.specialField2) {
        // The second field is in use for value 3 alone; a change reported in another state is
        // dropped, so it cannot overwrite the symbols heading.
        if (handling() == 3) set(field.getText(), key("index-group-symbols-heading"));
    } else if (&field == c_.seePrefix) {
        set(field.getText(), key("index-xref-see-prefix"));
    } else if (&field == c_.seeAlsoPrefix) {
        set(field.getText(), key("index-xref-see-also-prefix"));
    } else {
        const std::pair<TQIndexRecordReferenceFormatEditor*, const char*> formats[] = {
            {c_.fromMainFormat, "index-xref-from-main-format"},
            {c_.fromSubFormat, "index-xref-from-sub-format"},
            {c_.toMainFormat, "index-xref-to-main-format"},
            {c_.toSubFormat, "index-xref-to-sub-format"},
            {c_.toSubSameNameFormat, "index-xref-to-sub-same-name-format"}};
        // The format is read from the matching editor and not from the field parameter, whose type
        // offers text but not the parsed format.
        for (const auto& [format, k] : formats)
            if (&field == format) set(format->getFormat(), key(k));
    }
    unblockAdjusting();
}

bool TQIndexDisplayAttributesController::hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) {
    if (command != TQCommandId::InsertNewline) return false;
    // Return ends the editing by moving the focus to the window. The true below marks the command
    // as handled for the field.
    if (QWidget* window = field.window()) window->setFocus();
    return true;
}

}  // namespace kavrit

#include "TQIndexDisplayAttributesController.moc"
