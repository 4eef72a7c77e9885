/*
 * Lets the user pick a target and a format for a cross-reference and builds the new reference.
 * editReference fills the dialog from the old reference, runs it modally, and reads the result
 * with chosenReference while the widgets still exist. Each list row carries a key in Qt::UserRole,
 * the target ID for existing targets and the index in the autotitle or image map for the others,
 * and later lookups go by that key and not by the row. Filters and type changes reload a list
 * through setRows, which then updates the target ID field, the preview and the OK button.
 */
#include "app/autotitleui/TQReferenceEditDialog.h"

#include "app/autotitleui/AutotitleUITr.h"
#include "app/autotitleui/TQXrefFormatEditor.h"
#include "app/autotitleui/TQXrefFormatManager.h"

#include "maps/TQAutotitleMap.h"
#include "maps/TQXRefKimboaInfoConcrete.h"
#include "maps/TQXRefMapConcrete.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/strings/TQStringCleanup.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/strings/TQXRefMap.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

using T = TQReferenceTargetType;

// Views, stack pages and rows of the type list share one numbering, one below the enum value:
// existing targets 0, autotitles 1, images 2, the virtual target 3. Only 0 to 2 are valid for
// views_.
int viewIndex(T type) { return int(type) - 1; }

// A missing title gives an empty string; adjustToSelected then proposes a stock word as the target
// ID, while the list shows the empty title.
QString plainTitle(const TQAutotitle& autotitle) {
    const Ref<const AttributedString>& title = autotitle.attributedTitle();
    QString text = title ? title->string() : QString();
    while (!text.isEmpty() && TQUDB_IsEOT(text.back().unicode())) text.chop(1);
    // The space between the numbers and the title is the format's, not the title's.
    return text.trimmed();
}

// Finds the string that a target's location counts in: the document's own text for no part or the
// main column, the note's text for a note. Other parts give null, and a target located in one of
// them then has no model object.
Ref<const AttributedString> dialogHoldingText(const Ref<const AttributedString>& document, const TQDocumentPart* part) {
    if (!part || part->isMainColumn()) return document;
    if (part->type() == kDP_Note && part->note()) return part->note()->text();
    return nullptr;
}

}  // namespace

TQReferenceEditDialog::TQReferenceEditDialog(TQReferenceEditInputs inputs, QWidget* parent)
    : QDialog(parent), inputs_(std::move(inputs)) {
    setWindowTitle(AutotitleUITr::tr("Cross-Reference"));
    setModal(true);
    buildInterface();
}

TQReferenceEditDialog::~TQReferenceEditDialog() = default;

void TQReferenceEditDialog::buildInterface() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    typeList_ = new QListWidget(this);
    typeList_->addItems({AutotitleUITr::tr("Existing Targets"), AutotitleUITr::tr("Auto-titles"),
                         AutotitleUITr::tr("Images"), AutotitleUITr::tr("Virtual Target")});
    typeList_->setFixedWidth(150);
    top->addWidget(typeList_);
    pane_ = new QStackedWidget(this);
    for (int i = 0; i < 3; ++i) {
        View& v = views_[i];
        auto* page = new QWidget(pane_);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        const T type = T(i + 1);
        auto* filters = new QHBoxLayout;
        v.filter = new QLineEdit(page);
        v.filter->setPlaceholderText(AutotitleUITr::tr("Filter"));
        v.filter->setClearButtonEnabled(true);
        filters->addWidget(v.filter, 1);
        // The images carry no tags or markers to filter by.
        if (type != T::Images) {
            // The two filters report back differently: the tag filter calls its owner,
            // tagRepertoireForTagFilter for its choices and tagFilterChanged for the result, while
            // the marker filter emits a signal.
            v.tagFilterButton = new TQTagFilter(page);
            v.tagFilterButton->setOwner(this);
            v.tagFilterButton->setToolTip(AutotitleUITr::tr("Tags"));
            filters->addWidget(v.tagFilterButton);
            v.markerFilterButton = new TQMarkerFilter(page);
            v.markerFilterButton->setToolTip(AutotitleUITr::tr("Markers"));
            connect(v.markerFilterButton, &TQMarkerFilter::markerSetChosen, this,
                    [this, type, filter = v.markerFilterButton] { setMarkerFilter(type, filter->markerSet()); });
            filters->addWidget(v.markerFilterButton);
        }
        column->addLayout(filters);
        v.table = new QListWidget(page);
        v.table->setSelectionMode(QAbstractItemView::SingleSelection);
        column->addWidget(v.table, 1);
        // Existing targets have their ID already, so page 0 gets no ID field, and targetIDField
        // returns null for it.
        if (i > 0) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(AutotitleUITr::tr("Target ID:"), page));
            v.targetID = new QLineEdit(page);
            row->addWidget(v.targetID, 1);
            column->addLayout(row);
            connect(v.targetID, &QLineEdit::textChanged, this, [this] { adjust(); });
        }
        v.preview = new TQXRefTargetPreview(page);
        // The preview reads the type, location and part of the target from the dialog's current
        // selection, so refresh() has to come after a change of selection.
        v.preview->setDataSource(this);
        v.preview->scrollArea()->setMinimumHeight(90);
        column->addWidget(v.preview->scrollArea(), 1);
        connect(v.filter, &QLineEdit::textChanged, this, [this, type] { reload(type); });
        connect(v.table, &QListWidget::itemSelectionChanged, this, [this, type] { selectionChanged(type); });
        pane_->addWidget(page);
    }
    auto* virtualPage = new QWidget(pane_);
    auto* virtualColumn = new QVBoxLayout(virtualPage);
    virtualColumn->addWidget(new QLabel(AutotitleUITr::tr("Target ID:"), virtualPage));
    virtualField_ = new QLineEdit(virtualPage);
    virtualColumn->addWidget(virtualField_);
    virtualColumn->addStretch(1);
    connect(virtualField_, &QLineEdit::textChanged, this, [this] { adjust(); });
    pane_->addWidget(virtualPage);
    // This blank page is number 4, behind the three lists and the virtual target;
    // setCurrentTargetType shows it for T::None.
    auto* empty = new QWidget(pane_);
    pane_->addWidget(empty);
    pane_->setCurrentWidget(empty);
    top->addWidget(pane_, 1);
    layout->addLayout(top, 1);

    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(AutotitleUITr::tr("Format:"), this));
    formatEditor_ = new TQXrefFormatEditor(this);
    formatEditor_->setMinimumHeight(24);
    // A rich-text field starts disabled: this one takes the keyboard and the mouse.
    formatEditor_->setEnabled(true);
    formatRow->addWidget(formatEditor_, 1);
    elementPopup_ = new QToolButton(this);
    elementPopup_->setText(AutotitleUITr::tr("Insert Element"));
    elementPopup_->setPopupMode(QToolButton::InstantPopup);
    formatRow->addWidget(elementPopup_);
    loadAndSavePopup_ = new QToolButton(this);
    loadAndSavePopup_->setText(AutotitleUITr::tr("Reference Format"));
    loadAndSavePopup_->setPopupMode(QToolButton::InstantPopup);
    formatRow->addWidget(loadAndSavePopup_);
    directionButton_ = new QToolButton(this);
    directionButton_->setCheckable(true);
    directionButton_->setText(QStringLiteral("\u2192"));
    directionButton_->setToolTip(AutotitleUITr::tr("Right to left"));
    connect(directionButton_, &QToolButton::toggled, this, [this](bool rtl) {
        formatEditor_->setParagraphDirection(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl));
        directionButton_->setText(rtl ? QStringLiteral("\u2190") : QStringLiteral("\u2192"));
    });
    formatRow->addWidget(directionButton_);
    layout->addLayout(formatRow);
    buildFormatPopups();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    disconnect(buttons, nullptr, this, nullptr);
    // OK does not accept the dialog directly: okButton checks the target ID first and leaves the
    // dialog open if it is refused.
    connect(okButton_, &QPushButton::clicked, this, [this] { okButton(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(typeList_, &QListWidget::currentRowChanged, this,
            [this](int row) { setCurrentTargetType(row >= 0 && row < 4 ? T(row + 1) : T::None); });
    resize(720, 480);
}

void TQReferenceEditDialog::buildFormatPopups() {
    auto* elements = new QMenu(elementPopup_);
    using E = TQReferenceFormatElement;
    // Each action's handler holds its own reference to the element, because the list of elements
    // is gone once the loop ends.
    for (const Ref<const TQReferenceFormatElement>& element :
         {E::pageNumberElement(), E::noteSymbolElement(), E::autotitleFormatElement(), E::autotitleTitleElement(),
          E::autotitleCurrentNumberElement(), E::autotitlePreviousNumberElement(), E::autotitleRangeStartElement(),
          E::autotitleRangeEndElement(), E::imageTitleElement()})
        connect(elements->addAction(element->menuTitle()), &QAction::triggered, this, [this, element] {
            formatEditor_->setFocus();
            formatEditor_->insertFormatElement(*element);
        });
    elementPopup_->setMenu(elements);

    // The method runs again after a format was saved, so the previous formats menu is replaced by
    // one that includes the new name.
    delete loadAndSavePopup_->menu();
    auto* formats = new QMenu(loadAndSavePopup_);
    const QStringList names = inputs_.formats ? inputs_.formats->referenceFormatNames() : QStringList();
    for (const QString& name : names)
        connect(formats->addAction(name), &QAction::triggered, this, [this, name] { loadFormatNamed(name); });
    formats->addSeparator();
    connect(formats->addAction(AutotitleUITr::tr("Save Format...")), &QAction::triggered, this,
            [this] { saveFormat(); });
    loadAndSavePopup_->setMenu(formats);
}

QStringList TQReferenceEditDialog::loadAndSaveItems() const {
    QStringList items{loadAndSavePopup_->text()};
    for (const QAction* action : loadAndSavePopup_->menu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

bool TQReferenceEditDialog::loadFormatNamed(const QString& name) {
    const Ref<const TQReferenceFormat> format =
        inputs_.formats ? inputs_.formats->referenceFormatNamed(name, inputs_.styleEnvironment) : nullptr;
    // An unknown name or a missing manager leaves the editor's contents untouched.
    if (!format) return false;
    formatEditor_->setFormat(*format);
    formatEditor_->selectAll();
    return true;
}

void TQReferenceEditDialog::saveFormat() {
    if (!inputs_.formats) return;
    const Ref<const TQReferenceFormat> format = formatEditor_->getFormat();
    const QString initial = format->formatName().value_or(AutotitleUITr::tr("untitled Reference Format"));
    bool ok = false;
    const QString name = QInputDialog::getText(this, AutotitleUITr::tr("Save Reference Format"),
                                               AutotitleUITr::tr("Name:"), QLineEdit::Normal, initial, &ok);
    if (!ok || name.isEmpty()) return;
    if (inputs_.formats->referenceFormatWithNameExists(name)) {
        QMessageBox question(
            QMessageBox::Warning,
            AutotitleUITr::tr("The Reference Format \"%1\" already exists. Do you want to replace it?").arg(name),
            AutotitleUITr::tr("A reference Format with that name already exists. Replacing it will "
                              "overwrite its current contents."),
            QMessageBox::NoButton, this);
        QPushButton* replace = question.addButton(AutotitleUITr::tr("Replace"), QMessageBox::AcceptRole);
        question.addButton(QMessageBox::Cancel);
        question.setDefaultButton(replace);
        question.exec();
        // Closing the box or pressing Escape leaves a clicked button other than Replace, so only
        // an explicit Replace overwrites the stored format.
        if (question.clickedButton() != replace) return;
    }
    // A true result of saveReferenceFormat is taken as failure here; the editor's format name and
    // the menus then stay as they were.
    if (inputs_.formats->saveReferenceFormat(*format, name))
        return showAlert(AutotitleUITr::tr("Can't save Reference Format"),
                         AutotitleUITr::tr("Could not save the Reference Format."));
    formatEditor_->setFormatName(name);
    buildFormatPopups();
}

// ---- Target types and lists

QListWidget* TQReferenceEditDialog::targetList(T type) const {
    const int i = viewIndex(type);
    // Null for T::Virtual and T::None, which have no list; setCurrentTargetType uses this to tell
    // whether there are rows to select.
    return i >= 0 && i < 3 ? views_[i].table : nullptr;
}

QLineEdit* TQReferenceEditDialog::textFilterField(T type) const {
    const int i = viewIndex(type);
    return i >= 0 && i < 3 ? views_[i].filter : nullptr;
}

TQTagFilter* TQReferenceEditDialog::tagFilterButton(T type) const {
    const int i = viewIndex(type);
    return i >= 0 && i < 3 ? views_[i].tagFilterButton : nullptr;
}

TQMarkerFilter* TQReferenceEditDialog::markerFilterButton(T type) const {
    const int i = viewIndex(type);
    return i >= 0 && i < 3 ? views_[i].markerFilterButton : nullptr;
}

QLineEdit* TQReferenceEditDialog::targetIDField(T type) const {
    const int i = viewIndex(type);
    return i >= 1 && i < 3 ? views_[i].targetID : nullptr;
}

TQXRefTargetPreview* TQReferenceEditDialog::preview(T type) const {
    const int i = viewIndex(type);
    return i >= 0 && i < 3 ? views_[i].preview : nullptr;
}

void TQReferenceEditDialog::setCurrentTargetType(T type) {
    if (type == currentType_) return;
    currentType_ = type;
    pane_->setCurrentIndex(type == T::None ? 4 : viewIndex(type));
    {
        // The type list is set here as well when code and not the user changes the type; blocked
        // signals keep currentRowChanged from calling back into this method.
        const QSignalBlocker block(typeList_);
        typeList_->setCurrentRow(type == T::None ? -1 : viewIndex(type));
    }
    reload(type);
    if (type == T::Virtual) virtualField_->clear();
    if (QListWidget* table = targetList(type)) {
        // setRows carries the previous selection over, but a newly chosen type starts at its first
        // row.
        table->clearSelection();
        if (table->count() > 0) table->setCurrentRow(0);
        adjustToSelected(type);
    }
    adjust();
}

// Replaces the rows of one list and keeps the selection by key. rows and keys run in parallel, one
// key for each row.
void TQReferenceEditDialog::setRows(T type, const std::vector<TQReferenceTargetRow>& rows,
                                    const QList<QVariant>& keys) {
    QListWidget* table = targetList(type);
    const int selected = selectedRow(type);
    // The key is remembered and not the row, since the same target may move: with keys a, b, c and
    // b selected, a reload that leaves only b selects row 0, and one that leaves a and c selects
    // nothing, which disables OK.
    const QVariant kept = selected >= 0 ? table->item(selected)->data(Qt::UserRole) : QVariant();
    {
        // Clearing and refilling would emit selection changes for half-filled lists; they are
        // blocked, and the two calls at the end do their work once.
        const QSignalBlocker block(table);
        table->clear();
        for (std::size_t i = 0; i < rows.size(); ++i)
            TQAddReferenceTargetRow(*table, rows[i])->setData(Qt::UserRole, keys[qsizetype(i)]);
        table->clearSelection();
        table->setCurrentRow(-1);
        if (kept.isValid())
            for (int i = 0; i < table->count(); ++i)
                if (table->item(i)->data(Qt::UserRole) == kept) table->setCurrentRow(i);
    }
    adjustToSelected(type);
    adjust();
}

bool TQReferenceEditDialog::targetIDIsUsed(const QString& targetID) const {
    return inputs_.xrefMap && inputs_.xrefMap->itemForKey(targetID) != nullptr;
}

// Goes from a target ID to the object in the text: the map item gives a type, a document part and
// a location, and the type gives the attribute under which the object is stored. Null means that a
// step failed or that the type, such as a virtual target, has no object.
ObjectRef TQReferenceEditDialog::modelObjectForExistingTargetID(const QString& targetID,
                                                                const TQMarkerType** marker) const {
    // Cleared first so that every early return leaves the caller with null, not with the marker of
    // an earlier ID.
    if (marker) *marker = nullptr;
    const TQXRefMapTargetItem* item = inputs_.xrefMap ? inputs_.xrefMap->targetItemForID(targetID) : nullptr;
    if (!item || !inputs_.documentString) return nullptr;
    const std::int32_t type = item->xRefItemType();
    const TQDocumentPart* part = item->documentPart().get();
    if (type == kTQXRefItemFloatingElement) {
        // A floating element is not found by its text location: its container sits as an attribute
        // at the start of the part's page range, and the part's unique ID picks the element in it.
        // attributeAtIndex needs an index inside the text, hence the length test.
        if (!part || part->pageRangeStart() >= inputs_.documentString->length()) return nullptr;
        const auto container = refCast<const TQFloatingElementsContainer>(
            inputs_.documentString->attributeAtIndex(kFloatingElementsKey, part->pageRangeStart()));
        const Ref<const TQFloatingElement> element =
            container ? container->floatingElementWithIdentification(part->uniqueID()) : nullptr;
        return element ? ObjectRef(element->graphicObject()) : nullptr;
    }
    const QString* key = nullptr;
    switch (type) {
    // Type 3 is read as a bookmark and type 4 as an autotitle; the same numbers decide below
    // whether a marker is looked up.
    case 3: key = &kInlineBookmarkKey; break;
    case 4: key = &kInlineAutotitleKey; break;
    case kTQXRefItemInlineImage:
    case kTQXRefItemWrappableInlineImage: key = &kInlineElementObjectKey; break;
    default: return nullptr;
    }
    const Ref<const AttributedString> holder = dialogHoldingText(inputs_.documentString, part);
    const TQTextLocation location = item->textLocation();
    if (!holder || TQTextLocationNotFound(location)) return nullptr;
    const Ref<const AttributedString> enclosing = attributedStringEnclosingTextLocation(holder, location);
    // For an inline location the offset counts within the enclosing string and not in the holder,
    // so string and offset are both derived from the same location.
    const std::uint64_t offset = TQTextLocationIsInlineLocation(location) ? TQTextLocationGetInlineOffset(location)
                                                                          : TQTextLocationGetFineOffset(location);
    if (!enclosing || offset >= enclosing->length()) return nullptr;
    // An unmarked bookmark or autotitle has no marker, as the autotitle list counts it: a filter for
    // "no marker" keeps it.
    if (marker && (type == 3 || type == 4)) {
        *marker = objectCast<const TQMarkerType>(enclosing->attributeAtIndex(kMarkerKey, offset).get());
        if (!*marker) *marker = TQMarkerType::markerTypeWithValue(0);
    }
    return enclosing->attributeAtIndex(*key, offset);
}

void TQReferenceEditDialog::reload(T type) {
    if (type == T::Existing) reloadExistingTable();
    if (type == T::Autotitles) reloadAutotitleTable();
    if (type == T::Images) reloadImagesTable();
}

// Needs a type with a list page, since views_ is indexed without a test. A marker set of count 0
// is no filter.
bool TQReferenceEditDialog::hasFilters(T type) const {
    const View& v = views_[viewIndex(type)];
    return !v.filter->text().isEmpty() || (v.tagFilter && !v.tagFilter->tags().empty()) ||
           (v.markerFilter && v.markerFilter->count() > 0);
}

void TQReferenceEditDialog::setTagFilter(T type, Ref<const TQTagSet> tags) {
    View& v = views_[viewIndex(type)];
    if (TQObjectsOrNilsDeeplyEqual(v.tagFilter, tags, false)) return;
    v.tagFilter = std::move(tags);
    reload(type);
}

void TQReferenceEditDialog::setMarkerFilter(T type, const std::optional<TQMarkerFilter::MarkerSet>& markers) {
    // No set and an empty set both become null, the state of no filter. A set holding only null
    // markers gives an empty Set, which hasFilters also treats as none.
    Ref<Set> set;
    if (markers && !markers->empty()) {
        set = makeRef<Set>();
        for (const TQMarkerType* marker : *markers)
            if (marker) set->addObject(ObjectRef(marker));
    }
    View& v = views_[viewIndex(type)];
    if (TQObjectsOrNilsDeeplyEqual(v.markerFilter, set, false)) return;
    v.markerFilter = std::move(set);
    reload(type);
}

void TQReferenceEditDialog::reloadExistingTable() {
    QStringList ids = inputs_.xrefMap ? inputs_.xrefMap->allTargetIDs() : QStringList();
    const View& v = views_[0];
    if (hasFilters(T::Existing))
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](const QString& id) {
                                     const TQMarkerType* marker = nullptr;
                                     const ObjectRef object = modelObjectForExistingTargetID(id, &marker);
                                     // An ID whose object is not found or is no inline element is
                                     // kept under every filter, so a virtual target stays in the
                                     // list. Filter text is matched by the element itself and not
                                     // against the ID.
                                     const auto* element = objectCast<const TQInlineElement>(object.get());
                                     return element && !element->evaluateTextFilter(v.filter->text(), v.tagFilter.get(),
                                                                                    v.markerFilter.get(), marker);
                                 }),
                  ids.end());
    QCollator collator;
    std::stable_sort(ids.begin(), ids.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    std::vector<TQReferenceTargetRow> rows;
    QList<QVariant> keys;
    for (const QString& id : ids) {
        TQReferenceTargetRow row{.title = id};
        const TQXRefMapTargetItem* item = inputs_.xrefMap ? inputs_.xrefMap->targetItemForID(id) : nullptr;
        if (item) row.itemType = item->xRefItemType();
        const ObjectRef object = modelObjectForExistingTargetID(id, &row.marker);
        if (const auto* bookmark = objectCast<const TQBookmark>(object.get()))
            row.tagIcon = TQReferenceTargetTagIcon(bookmark->tags().get());
        if (const auto* autotitle = objectCast<const TQAutotitle>(object.get()))
            row.tagIcon = TQReferenceTargetTagIcon(autotitle->tags().get());
        rows.push_back(std::move(row));
        keys << id;
    }
    setRows(T::Existing, rows, keys);
}

void TQReferenceEditDialog::reloadAutotitleTable() {
    std::vector<TQReferenceTargetRow> rows;
    QList<QVariant> keys;
    const View& v = views_[1];
    const bool filtered = hasFilters(T::Autotitles);
    if (inputs_.autotitleMap) {
        const std::vector<TQAutotitleMapElement>& elements = inputs_.autotitleMap->elements();
        // Rows follow the map's order, and the key is the index in the map. If element 1 of 0, 1,
        // 2 is filtered out, rows 0 and 1 carry keys 0 and 2.
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const TQAutotitleMapElement& e = elements[i];
            // An element without an autotitle never becomes a row; adjustToSelected and
            // chosenReference rely on that when they dereference the autotitle of a selected key.
            if (!e.autotitle) continue;
            if (filtered && !e.autotitle->evaluateTextFilter(v.filter->text(), v.tagFilter.get(), v.markerFilter.get(),
                                                             TQMarkerType::markerTypeWithValue(e.marker)))
                continue;
            rows.push_back({.title = plainTitle(*e.autotitle),
                            .itemType = kTQXRefItemAutotitle,
                            .tagIcon = TQReferenceTargetTagIcon(e.autotitle->tags().get()),
                            .marker = TQMarkerType::markerTypeWithValue(e.marker)});
            keys << qulonglong(i);
        }
    }
    setRows(T::Autotitles, rows, keys);
}

void TQReferenceEditDialog::reloadImagesTable() {
    std::vector<TQReferenceTargetRow> rows;
    QList<QVariant> keys;
    const QString filter = views_[2].filter->text();
    const TQDocumentImageMap& map = imageMap();
    for (std::uint64_t i = 0; i < map.count(); ++i) {
        const TQInlineImage* image = map.imageAtIndex(i);
        // The filter text is put to the image itself, so the numbered name shown for an untitled
        // image takes no part in the match.
        if (!filter.isEmpty() &&
            !image->evaluateTextFilter(filter, /*tagFilter=*/nullptr, /*markerFilter=*/nullptr, /*marker=*/nullptr))
            continue;
        rows.push_back({.title = image->imageTitle().isEmpty() ? imageNameForIndex(i) : image->imageTitle(),
                        .itemType = kTQXRefItemInlineImage});
        keys << qulonglong(i);
    }
    setRows(T::Images, rows, keys);
}

// Collects the tags from all targets of the type and not from the filtered rows, so choosing one
// tag does not take the others out of the filter's choices. Images, the virtual target and T::None
// give an empty set.
Ref<const TQTagSet> TQReferenceEditDialog::tagRepertoireForTargetType(T type) const {
    TQTagArray tags;
    const auto collect = [&tags](const TQTagSet* set) {
        if (!set) return;
        // Tags are compared by isEqual, so the same tag on two targets, held by two objects, is
        // offered once.
        for (const Ref<const TQTag>& tag : set->tags())
            if (std::none_of(tags.begin(), tags.end(), [&](const Ref<const TQTag>& t) { return t->isEqual(*tag); }))
                tags.push_back(tag);
    };
    if (type == T::Existing && inputs_.xrefMap) {
        for (const QString& id : inputs_.xrefMap->allTargetIDs()) {
            const ObjectRef object = modelObjectForExistingTargetID(id, /*marker=*/nullptr);
            if (const auto* bookmark = objectCast<const TQBookmark>(object.get())) collect(bookmark->tags().get());
            if (const auto* autotitle = objectCast<const TQAutotitle>(object.get())) collect(autotitle->tags().get());
        }
    }
    if (type == T::Autotitles && inputs_.autotitleMap)
        for (const TQAutotitleMapElement& e : inputs_.autotitleMap->elements())
            if (e.autotitle) collect(e.autotitle->tags().get());
    QCollator collator;
    std::stable_sort(tags.begin(), tags.end(), [&collator](const Ref<const TQTag>& a, const Ref<const TQTag>& b) {
        return collator.compare(a->value(), b->value()) < 0;
    });
    return TQTagSet::tagSetWithTags(std::move(tags));
}

Ref<const TQTagSet> TQReferenceEditDialog::tagRepertoireForTagFilter(TQTagFilter& filter) {
    if (&filter == views_[0].tagFilterButton) return tagRepertoireForTargetType(T::Existing);
    if (&filter == views_[1].tagFilterButton) return tagRepertoireForTargetType(T::Autotitles);
    return TQTagSet::tagSetWithTags({});
}

void TQReferenceEditDialog::tagFilterChanged(TQTagFilter& filter) {
    if (&filter == views_[0].tagFilterButton) setTagFilter(T::Existing, filter.tagSet());
    if (&filter == views_[1].tagFilterButton) setTagFilter(T::Autotitles, filter.tagSet());
}

const TQDocumentImageMap& TQReferenceEditDialog::imageMap() const {
    // Built on first use and then kept, so that the indexes stored as row keys go on meaning the
    // same images.
    if (!imageMap_) imageMap_ = std::make_unique<TQDocumentImageMap>(inputs_.documentString);
    return *imageMap_;
}

// The index counts from 0 and the name from 1: index 2 gives "image #3".
QString TQReferenceEditDialog::imageNameForIndex(std::uint64_t index) const {
    return AutotitleUITr::tr("image #%1").arg(index + 1);
}

// Reads the selection and not the current row, because a list can have a current row with nothing
// selected. -1 stands for no list or no single selection.
int TQReferenceEditDialog::selectedRow(T type) const {
    QListWidget* table = targetList(type);
    if (!table) return -1;
    const QList<QListWidgetItem*> selected = table->selectedItems();
    return selected.size() == 1 ? table->row(selected.first()) : -1;
}

// Only meaningful for autotitles and images, whose keys are numbers. The keys of existing targets
// are IDs, which must be read as strings.
std::optional<std::uint64_t> TQReferenceEditDialog::selectedIndex(T type) const {
    const int row = selectedRow(type);
    if (row < 0) return std::nullopt;
    return targetList(type)->item(row)->data(Qt::UserRole).toULongLong();
}

void TQReferenceEditDialog::selectionChanged(T type) {
    adjustToSelected(type);
    adjust();
}

void TQReferenceEditDialog::adjustToSelected(T type) {
    if (type == T::Existing) return views_[0].preview->refresh();
    if (type != T::Autotitles && type != T::Images) return;
    View& v = views_[viewIndex(type)];
    const std::optional<std::uint64_t> index = selectedIndex(type);
    QString existing, proposal;
    if (index && type == T::Autotitles && inputs_.autotitleMap && *index < inputs_.autotitleMap->elements().size()) {
        const TQAutotitle& autotitle = *inputs_.autotitleMap->elements()[*index].autotitle;
        existing = autotitle.xRefTargetID();
        proposal = plainTitle(autotitle);
        if (proposal.isEmpty()) proposal = AutotitleUITr::tr("autotitle");
    } else if (index && type == T::Images && *index < imageMap().count()) {
        const TQInlineImage& image = *imageMap().imageAtIndex(*index);
        existing = image.xRefTargetID();
        proposal = image.imageTitle().isEmpty() ? imageNameForIndex(*index) : image.imageTitle();
    }
    {
        // Setting the text would otherwise run adjust() through textChanged; the callers call
        // adjust() themselves once the selection is dealt with.
        const QSignalBlocker block(v.targetID);
        // Three cases: nothing selected empties and locks the field; a target with an ID shows it
        // locked; one without gets a free proposal to edit. The enabled state is more than looks:
        // okButton reads it as the sign that the ID is new.
        if (!index) {
            v.targetID->clear();
            v.targetID->setEnabled(false);
        } else if (!existing.isEmpty()) {
            v.targetID->setText(existing);
            v.targetID->setEnabled(false);
        } else {
            v.targetID->setText(ensureUniquenessForTargetID(proposal));
            v.targetID->setEnabled(true);
        }
    }
    v.preview->refresh();
}

// Counts up until the map has no such ID; one that is free at the start is returned unchanged. If
// "Figure 4" is taken and splits into "Figure" and 4, the next candidate is "Figure 5", then
// "Figure 6".
QString TQReferenceEditDialog::ensureUniquenessForTargetID(const QString& targetID) const {
    QString candidate = targetID;
    while (targetIDIsUsed(candidate)) {
        std::int64_t number = 0;
        const QString stripped = stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(
            candidate, QStringLiteral(" "), &number);
        candidate = QStringLiteral("%1 %2").arg(stripped).arg(number + 1);
    }
    return candidate;
}

// Looks only at whether something is chosen. An ID already in use, or an empty field for an
// autotitle or image, still leaves OK enabled and is stopped in okButton.
bool TQReferenceEditDialog::canDoOK() const {
    switch (currentType_) {
    case T::Existing:
    case T::Autotitles:
    case T::Images: return selectedRow(currentType_) >= 0;
    case T::Virtual: return !virtualField_->text().isEmpty();
    case T::None: return false;
    }
    return false;
}

void TQReferenceEditDialog::adjust() { okButton_->setEnabled(canDoOK()); }

void TQReferenceEditDialog::showAlert(const QString& message, const QString& informative) {
    if (alertHook_) return alertHook_(message, informative);
    QMessageBox alert(QMessageBox::Warning, message, message, QMessageBox::Ok, this);
    alert.setInformativeText(informative);
    alert.exec();
}

void TQReferenceEditDialog::okButton() {
    // Returns true after telling the user that the ID is taken; the caller then returns and the
    // dialog stays open with the text as typed.
    const auto refuseUsed = [this](const QString& id) {
        if (!targetIDIsUsed(id)) return false;
        showAlert(AutotitleUITr::tr("Target ID already Used"),
                  AutotitleUITr::tr("The target ID \"%1\" is already used, try choosing another ID.").arg(id));
        return true;
    };
    switch (currentType_) {
    case T::Virtual:
        if (virtualField_->text().isEmpty() || refuseUsed(virtualField_->text())) return;
        break;
    case T::Autotitles:
    case T::Images: {
        if (selectedRow(currentType_) < 0) return;
        QLineEdit* field = views_[viewIndex(currentType_)].targetID;
        // Only an editable field holds a new ID. A locked one shows the target's own ID, which the
        // map may well contain already, and the check would refuse it as used.
        if (field->isEnabled()) {
            if (field->text().isEmpty() || refuseUsed(field->text())) return;
        }
        break;
    }
    // An existing target's ID is in use by its nature, so it is accepted unchecked.
    default: break;
    }
    accept();
}

// Sets the dialog up for one reference and holds a Ref to it, as chosenReference takes the unique
// ID and the fallback length from it and gives nothing without it.
void TQReferenceEditDialog::startWithReference(const TQReference& reference, bool rightToLeft) {
    reference_ = Ref<const TQReference>(&reference);
    // This fills the list and selects its first row, so it comes before the search for the
    // reference's target. An ID that is not found is logged and leaves that first row selected.
    setCurrentTargetType(T::Existing);
    if (!reference.xRefTargetID().isEmpty()) {
        QListWidget* table = views_[0].table;
        bool found = false;
        for (int i = 0; i < table->count() && !found; ++i)
            if (table->item(i)->data(Qt::UserRole).toString() == reference.xRefTargetID()) {
                table->setCurrentRow(i);
                found = true;
            }
        if (!found)
            TQLog_imp(1,
                      QStringLiteral("TQReferenceEditDialog:runPanelWithReference: can't find existing targer id: %1"),
                      reference.xRefTargetID());
    }
    // A reference without a format starts with the page number alone.
    if (reference.format())
        formatEditor_->setFormat(*reference.format());
    else
        formatEditor_->setFormat(
            *TQReferenceFormat::referenceFormatWithElements({TQReferenceFormatElement::pageNumberElement()}, {}));
    directionButton_->setChecked(rightToLeft);
    // Set directly as well, because toggled is emitted only on a change: for a left-to-right
    // reference the button is already unchecked and its handler does not run.
    formatEditor_->setParagraphDirection(TQParagraphDirection::paragraphDirectionWithIsRTL(rightToLeft));
    adjust();
}

// Turns the selection into a reference. Each target type supplies an ID and, except for the
// virtual one, the info used to compute the length. An ID typed for an autotitle or image that had
// none is also returned as an assignment, with the place of the target it is meant for. Nothing is
// returned when no valid target is chosen.
std::optional<TQReferenceEditResult> TQReferenceEditDialog::chosenReference() const {
    if (!reference_) return std::nullopt;
    TQReferenceEditResult result;
    const Ref<const TQReferenceFormat> format = formatEditor_->getFormat();
    QString targetID = reference_->xRefTargetID();
    Ref<const TQXRefKimboaInfo> info;
    switch (currentType_) {
    case T::Existing: {
        const int row = selectedRow(T::Existing);
        const TQXRefMapTargetItem* item =
            row >= 0 && inputs_.xrefMap
                ? inputs_.xrefMap->targetItemForID(views_[0].table->item(row)->data(Qt::UserRole).toString())
                : nullptr;
        if (!item) {
            TQLog_imp(1, QStringLiteral("runPanelWithReference: no target selected"));
            return std::nullopt;
        }
        targetID = views_[0].table->item(row)->data(Qt::UserRole).toString();
        info = item->kimboaInfo();
        break;
    }
    case T::Autotitles: {
        const std::optional<std::uint64_t> index = selectedIndex(T::Autotitles);
        if (!index || !inputs_.autotitleMap || *index >= inputs_.autotitleMap->elements().size()) return std::nullopt;
        const TQAutotitleMapElement& element = inputs_.autotitleMap->elements()[*index];
        if (!element.autotitle->xRefTargetID().isEmpty()) {
            targetID = element.autotitle->xRefTargetID();
        } else {
            // The autotitle has no ID yet, so the one from the field is used. Nothing is written
            // to the document here: extraAssignment 1 and the fields after it say where that ID
            // belongs.
            targetID = views_[1].targetID->text();
            result.extraAssignment = 1;
            result.assignmentLocation = TQTextLocationMakePlain(element.offset);
            result.assignmentPart = TQDocumentPart::mainColumnPart();
            result.assignmentTargetID = targetID;
        }
        if (targetID.isEmpty()) {
            TQLog_imp(1, QStringLiteral("runPanelWithReference: no valid target id (autotitle)"));
            return std::nullopt;
        }
        info = TQXRefKimboaInfoConcrete::kimboaInfoWithAutotitle(*element.autotitle);
        break;
    }
    case T::Images: {
        const std::optional<std::uint64_t> index = selectedIndex(T::Images);
        if (!index || *index >= imageMap().count()) return std::nullopt;
        const TQInlineImage& image = *imageMap().imageAtIndex(*index);
        if (!image.xRefTargetID().isEmpty()) {
            targetID = image.xRefTargetID();
        } else {
            targetID = views_[2].targetID->text();
            // 2 marks an image, as against 1 for an autotitle. The image map supplies the part,
            // where autotitles are always given the main column.
            result.extraAssignment = 2;
            result.assignmentLocation = imageMap().textLocationOfImageAtIndex(*index);
            result.assignmentPart = imageMap().documentPartOfImageAtIndex(*index);
            result.assignmentTargetID = targetID;
        }
        if (targetID.isEmpty()) {
            TQLog_imp(1, QStringLiteral("runPanelWithReference: no valid target id (image)"));
            return std::nullopt;
        }
        info = TQXRefKimboaInfoConcrete::kimboaInfoWithInlineImage(image);
        break;
    }
    // info stays null for a virtual target, and the length is then computed with the null info.
    case T::Virtual:
        targetID = virtualField_->text();
        if (targetID.isEmpty()) {
            TQLog_imp(1, QStringLiteral("runPanelWithReference: no valid target id (virtual)"));
            return std::nullopt;
        }
        break;
    case T::None: return std::nullopt;
    }
    // The old reference's length is the fallback when no services are installed or they give no
    // value.
    std::uint64_t length = reference_->modelStringLength();
    if (const TQXRefServices* services = TQXRefServices::installed())
        if (const std::optional<std::uint64_t> computed = services->calculateModelStringLengthWithTargetInfo(
                info ? *info : *TQXRefKimboaInfo::nullKimboaInfo(), format.get(),
                inputs_.xrefMap ? inputs_.xrefMap->autotitleSetup() : nullptr))
            length = *computed;
    // The unique ID is carried over from the old reference, while target and format are new. The
    // length is at least 1: a computed 0 becomes 1.
    result.reference = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        targetID, format, reference_->uniqueID(), std::max<std::uint64_t>(length, 1));
    return result;
}

// Cancelling gives nothing, and so does an accepted dialog whose selection yields no valid target;
// the result does not tell the two apart.
std::optional<TQReferenceEditResult> TQReferenceEditDialog::editReference(const TQReference& reference,
                                                                          TQReferenceEditInputs inputs,
                                                                          bool rightToLeft, QWidget* parent) {
    TQReferenceEditDialog dialog(std::move(inputs), parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.startWithReference(reference, rightToLeft);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosenReference();
}

// ---- Preview data source

std::int32_t TQReferenceEditDialog::selectedTargetItemType() const {
    // Autotitles are reported as 4, the number modelObjectForExistingTargetID reads as an
    // autotitle; images get their type from the image map, as they come in more than one kind. 0
    // stands for no target.
    switch (currentType_) {
    case T::Images: {
        const std::optional<std::uint64_t> index = selectedIndex(T::Images);
        return index ? imageMap().xrefItemTypeOfImageAtIndex(*index) : 0;
    }
    case T::Autotitles: return selectedIndex(T::Autotitles) ? 4 : 0;
    case T::Existing: {
        const int row = selectedRow(T::Existing);
        const TQXRefMapTargetItem* item =
            row >= 0 && inputs_.xrefMap
                ? inputs_.xrefMap->targetItemForID(views_[0].table->item(row)->data(Qt::UserRole).toString())
                : nullptr;
        return item ? item->xRefItemType() : 0;
    }
    default: return 0;
    }
}

// Existing virtual targets and missing selections end at the location of kNotFound, so a caller
// has one value to test for a target with no place in the text.
TQTextLocation TQReferenceEditDialog::targetTextLocation() const {
    switch (currentType_) {
    case T::Images:
        if (const std::optional<std::uint64_t> index = selectedIndex(T::Images))
            return imageMap().textLocationOfImageAtIndex(*index);
        break;
    case T::Autotitles:
        if (const std::optional<std::uint64_t> index = selectedIndex(T::Autotitles);
            index && inputs_.autotitleMap && *index < inputs_.autotitleMap->elements().size())
            return TQTextLocationMakePlain(inputs_.autotitleMap->elements()[*index].offset);
        break;
    case T::Existing: {
        const int row = selectedRow(T::Existing);
        if (const TQXRefMapTargetItem* item =
                row >= 0 && inputs_.xrefMap
                    ? inputs_.xrefMap->targetItemForID(views_[0].table->item(row)->data(Qt::UserRole).toString())
                    : nullptr;
            item && item->xRefItemType() != kTQXRefItemVirtualTarget)
            return item->textLocation();
        break;
    }
    default: break;
    }
    return TQTextLocationMakePlain(kNotFound);
}

// The part belongs with the location from targetTextLocation, and both follow currentType_ and the
// same selection. Autotitles give the main column even with nothing selected, so the location
// decides whether there is a target.
Ref<const TQDocumentPart> TQReferenceEditDialog::targetDocumentPart() const {
    switch (currentType_) {
    case T::Images:
        if (const std::optional<std::uint64_t> index = selectedIndex(T::Images))
            return imageMap().documentPartOfImageAtIndex(*index);
        break;
    case T::Autotitles: return TQDocumentPart::mainColumnPart();
    case T::Existing: {
        const int row = selectedRow(T::Existing);
        if (const TQXRefMapTargetItem* item =
                row >= 0 && inputs_.xrefMap
                    ? inputs_.xrefMap->targetItemForID(views_[0].table->item(row)->data(Qt::UserRole).toString())
                    : nullptr)
            return item->documentPart();
        break;
    }
    default: break;
    }
    return nullptr;
}

const TQTextVariableProvider* TQReferenceEditDialog::variableProvider() const {
    return inputs_.xrefMap ? inputs_.xrefMap->variableProvider() : nullptr;
}

}  // namespace kavrit
