/*
 * Runs a modal dialog over private copies of an index's attributes and name, and hands copies back
 * when it ended through Save. The attributes dictionary holds the index style plus overriding
 * settings, and lookups try the overrides first and the style second. The display attributes
 * controller reads and writes through this dialog as its owner; an accepted change is stored and
 * followed by adjust(), which refreshes the style row, its buttons and the controller. The style
 * commands change the shared style set directly, so Cancel does not take them back.
 */
#include "app/index/TQIndexAttributesEditor.h"

#include "app/index/IndexTr.h"
#include "app/index/TQIndexDisplayAttributesController.h"

#include "app/controls/TQModalPanels.h"
#include "app/controls/TQStyleNameCombo.h"
#include "app/views/TQHooterView.h"

#include "model/content/TQIndex.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQStyleSet.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

std::optional<TQIndexAttributesEditor::Result>
TQIndexAttributesEditor::editIndexAttributes(const Dictionary& attributes, Ref<TQStyleEnvironment> environment,
                                             const AttributedString& name, const TQParagraphDirection* baseDirection,
                                             QWidget* parent) {
    TQIndexAttributesEditor editor(attributes, std::move(environment), name, baseDirection, parent);
    // The editor lives on the stack, so the result has to be copied out before it goes; result()
    // makes those copies.
    if (!editor.runPanel()) return std::nullopt;
    return editor.result();
}

TQIndexAttributesEditor::TQIndexAttributesEditor(const Dictionary& attributes, Ref<TQStyleEnvironment> environment,
                                                 const AttributedString& name,
                                                 const TQParagraphDirection* baseDirection, QWidget* parent)
    : QDialog(parent), attributes_(makeRef<Dictionary>(attributes)), name_(makeRef<AttributedString>(name)),
      environment_(std::move(environment)), baseDirection_(baseDirection),
      nameGetter_(&TQModalStringGetterPanel::getName) {
    setWindowTitle(IndexTr::tr("Index Attributes"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    nameField_ = new TQHooterView(this);
    nameField_->setOwner(this);
    TQHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = true;
    flags.partialCharacterAttributes = true;
    flags.allowEditingParagraphAttributes = false;
    flags.allowNormalInlines = false;
    flags.allowAutotitles = false;
    flags.allowCustomInlines = false;
    flags.allowMultipleParagraphs = false;
    flags.tabMovesToNextField = true;
    flags.singleLine = true;
    nameField_->setFlags(flags);
    nameField_->setUsesFixedFrame(true);
    nameField_->setMinimumSize(260, 22);
    nameField_->setObjectName(QStringLiteral("indexName"));
    nameField_->setEnabled(true);
    top->addRow(IndexTr::tr("Name:"), nameField_);

    auto* styleRow = new QHBoxLayout;
    styleCombo_ = new TQStyleNameCombo(this);
    // The cast yields null when the chosen entry carries no index style, and the choice is then
    // ignored.
    connect(styleCombo_, &TQStyleNameCombo::styleChosen, this, [this] {
        if (auto style = TQStyleCast<TQIndexStyle>(ObjectRef(styleCombo_->selectedStyle().style)))
            applyIndexStyle(style);
    });
    saveStyleButton_ = new QPushButton(IndexTr::tr("Save Style"), this);
    newStyleButton_ = new QPushButton(IndexTr::tr("New Style..."), this);
    deleteStyleButton_ = new QPushButton(IndexTr::tr("Delete Style"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Return in another
    // control could press one of these.
    for (QPushButton* b : {saveStyleButton_, newStyleButton_, deleteStyleButton_}) b->setAutoDefault(false);
    styleRow->addWidget(styleCombo_, 1);
    styleRow->addWidget(saveStyleButton_);
    styleRow->addWidget(newStyleButton_);
    styleRow->addWidget(deleteStyleButton_);
    top->addRow(IndexTr::tr("Style:"), styleRow);
    layout->addLayout(top);

    // The controller calls back into this object for its values, so it is made after the
    // attributes and the environment are in place and before the adjust() below, which
    // dereferences it.
    controller_ = std::make_unique<TQIndexDisplayAttributesController>(this, *this);
    layout->addWidget(controller_->view(), 1);

    auto* buttons = new QDialogButtonBox(this);
    saveButton_ = buttons->addButton(IndexTr::tr("Save"), QDialogButtonBox::AcceptRole);
    cancelButton_ = buttons->addButton(QDialogButtonBox::Cancel);
    saveButton_->setAutoDefault(false);
    cancelButton_->setAutoDefault(false);
    layout->addWidget(buttons);

    connect(saveStyleButton_, &QPushButton::clicked, this, [this] { saveStyle(); });
    connect(newStyleButton_, &QPushButton::clicked, this, [this] { newStyle(); });
    connect(deleteStyleButton_, &QPushButton::clicked, this, [this] { deleteStyle(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        finishedOK_ = false;
        reject();
    });
    adjust();
}

TQIndexAttributesEditor::~TQIndexAttributesEditor() {
    // The name field is a child widget, deleted by the base class destructor after this class's
    // part is gone. Clearing its owner keeps it from calling back into a destroyed object.
    nameField_->setOwner(nullptr);
    // The controls go before the widgets they live in.
    controller_.reset();
}

bool TQIndexAttributesEditor::runPanel() {
    // Reset for each run, so that closing the dialog in a way that passes neither Save nor Cancel
    // counts as cancelled. The fields are refreshed before the focus moves, since adjust() leaves
    // a focused name field alone.
    finishedOK_ = false;
    adjust();
    nameField_->setFocus();
    nameField_->selectAll();
    exec();
    return finishedOK_;
}

TQIndexAttributesEditor::Result TQIndexAttributesEditor::result() const {
    return {makeRef<Dictionary>(*attributes_), makeRef<AttributedString>(*name_)};
}

Ref<TQIndexStyle> TQIndexAttributesEditor::currentStyle() const {
    return TQStyleCast<TQIndexStyle>(attributes_->objectForKey(kTQIndexStyleDisplayAttributeKey));
}

ObjectRef TQIndexAttributesEditor::indexDisplayAttributeForKey(const QString& key) {
    if (ObjectRef own = attributes_->objectForKey(key)) return own;
    const Ref<TQIndexStyle> style = currentStyle();
    return style ? style->attributes()->objectForKey(key) : ObjectRef();
}

void TQIndexAttributesEditor::setIndexDisplayAttributeForKey(const ObjectRef& value, const QString& key) {
    // Compared with the effective value, the style's included. If the style already turns the
    // heading on, turning it on here stores nothing and hasOverrides() stays false. An equal value
    // also ends here without another refresh.
    const ObjectRef current = indexDisplayAttributeForKey(key);
    if (current.get() == value.get() || (current && value && current->isEqual(*value))) return;
    attributes_->setObjectForKey(value, key);
    adjust();
}

void TQIndexAttributesEditor::applyIndexStyle(const Ref<TQIndexStyle>& style) {
    // Dropping all entries discards the overrides along with the old style. The caller must hold
    // its own reference to the style, because the dictionary's reference goes in this step.
    attributes_->removeAllObjects();
    attributes_->setObjectForKey(style, kTQIndexStyleDisplayAttributeKey);
    adjust();
}

void TQIndexAttributesEditor::adjust() {
    if (!nameField_->hasFocus()) nameField_->setText(*name_);
    const Ref<TQStyleSet> set = environment_->styleSet();
    styleCombo_->setStyleList(set ? set->indexStyles() : TQStyleArray{});
    styleCombo_->setSelectedStyleHasOverrides(TQShownStyle(currentStyle()), hasOverrides());
    adjustStyleButtons();
    controller_->adjust();
}

void TQIndexAttributesEditor::adjustStyleButtons() {
    const Ref<TQStyleSet> set = environment_->styleSet();
    const Ref<TQIndexStyle> style = currentStyle();
    // A dictionary with one entry holds just the style, so overrides start at a count of 2. Delete
    // needs a second style to remain in the set, and a style that is still in it: one already
    // deleted but kept by this index cannot be deleted again.
    saveStyleButton_->setEnabled(hasOverrides() && style);
    newStyleButton_->setEnabled(style != nullptr);
    deleteStyleButton_->setEnabled(set && style && set->indexStyles().size() >= 2 &&
                                   set->containsStyleOfKind(TQStyleKind::Index, *style));
}

void TQIndexAttributesEditor::saveStyle() {
    const Ref<TQIndexStyle> style = currentStyle();
    if (!hasOverrides() || !style) return;
    // The style takes the overrides first; applyIndexStyle() then empties the dictionary down to
    // the style, so the two steps cannot be swapped.
    style->applyOverrides(*attributes_);
    applyIndexStyle(style);
}

void TQIndexAttributesEditor::newStyle() {
    const Ref<TQIndexStyle> style = currentStyle();
    const Ref<TQStyleSet> set = environment_->styleSet();
    if (!style || !set) return;
    TQStringPanelRequest request;
    request.initialString = IndexTr::tr("%1 copy").arg(style->styleName());
    request.title = IndexTr::tr("New Index Style");
    const std::optional<QString> name = nameGetter_ ? nameGetter_(request) : std::nullopt;
    // A cancelled panel and an empty name both leave the set and the index as they were.
    if (!name || name->isEmpty()) return;
    auto copy = TQStyleCast<TQIndexStyle>(ObjectRef(style->copyStyle(true)));
    copy->setStyleName(*name);
    // The overrides go into the copy, so the style it came from keeps its settings. The copy joins
    // the set before it is applied, so that the refresh finds it in the list.
    copy->applyOverrides(*attributes_);
    set->addIndexStyle(copy);
    applyIndexStyle(copy);
}

void TQIndexAttributesEditor::deleteStyle() {
    const Ref<TQIndexStyle> style = currentStyle();
    const Ref<TQStyleSet> set = environment_->styleSet();
    if (!style || !set || set->indexStyles().size() < 2) return;
    const TQStyleArray& styles = set->indexStyles();
    // Found by identity, not by name or content, so an equal style elsewhere in the list is not
    // taken for this one. After the removal the attributes still hold the style, and the refresh
    // goes on showing it.
    const auto at =
        std::find_if(styles.begin(), styles.end(), [&](const Ref<TQStyle>& s) { return s.get() == style.get(); });
    if (at == styles.end()) return;
    set->deleteIndexStyleAtIndex(std::size_t(at - styles.begin()));
    adjust();
}

void TQIndexAttributesEditor::save() {
    name_ = nameField_->getText();
    // Set before accept(), which ends the loop that runPanel() waits in.
    finishedOK_ = true;
    accept();
}

bool TQIndexAttributesEditor::hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) {
    // True tells the field that the command was handled; other commands and other fields get
    // false.
    if (&field != nameField_ || command != TQCommandId::InsertNewline) return false;
    save();
    return true;
}

}  // namespace kavrit
