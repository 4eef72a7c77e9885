/*
 * Edits one find action: the find and replace expressions with their formatting, the scope, the
 * match options and a comment. The members hold the action's state and the widgets only display
 * it. pushFindAction loads the members, adjust copies them to the widgets, user edits come back
 * through signals and the field delegate methods, and pullFindAction builds a new action from the
 * members. didModify counts each user change and announces it, while adjusting_ keeps the widget
 * updates made by adjust from being taken for edits.
 */
#include "app/findui/TQFindActionEditor.h"

#include "app/findui/FindUITr.h"
#include "app/findui/TQFindStripPopups.h"
#include "app/findui/TQKavritRegexField.h"

#include "app/views/TQKavritFieldFrameView.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/styles/TQStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kavrit {

namespace {

constexpr int kEditorFieldHeight = 24;

}  // namespace

// Expressions and attributes start as empty objects, not as null, because adjust and
// pullFindAction dereference them without a check. The style sets may be null.
TQFindActionEditor::TQFindActionEditor(QWidget* parent)
    : QWidget(parent), findRegex_(TQRegex::regex()), findAttributes_(nullCharacterAttributesDictionary(true)),
      replaceRegex_(TQRegex::regex()), replaceAttributes_(nullCharacterAttributesDictionary(true)) {
    setObjectName(QStringLiteral("findActionEditor"));
    auto* form = new QFormLayout(this);
    findField_ = makeField(false);
    replaceField_ = makeField(true);
    scope_ = new TQMatchLocationPopup(this);
    scope_->setObjectName(QStringLiteral("findActionEditorScope"));
    // The signals used here, activated, clicked and textEdited, come from user actions only. The
    // setters called by adjust do not raise them, so showing an action does not count as a change.
    connect(scope_, &QComboBox::activated, this, [this] {
        location_ = static_cast<std::uint32_t>(scope_->matchLocationOption());
        adjust();
        didModify();
    });
    wholeWords_ = new QCheckBox(FindUITr::tr("Whole Words"), this);
    ignoreCase_ = new QCheckBox(FindUITr::tr("Ignore Case"), this);
    ignoreDiacritics_ = new QCheckBox(FindUITr::tr("Ignore Diacritics"), this);
    const auto option = [this](QCheckBox* box, std::uint16_t flag) {
        connect(box, &QCheckBox::clicked, this, [this, flag](bool on) {
            setMatchOptionFlag(flag, on);
            didModify();
        });
    };
    option(wholeWords_, kTQMatchWholeWords);
    option(ignoreCase_, kTQMatchIgnoreCase);
    option(ignoreDiacritics_, kTQMatchIgnoreDiacritics);
    comment_ = new QLineEdit(this);
    comment_->setObjectName(QStringLiteral("findActionEditorComment"));
    connect(comment_, &QLineEdit::textEdited, this, [this](const QString& text) {
        commentText_ = text;
        didModify();
    });

    form->addRow(FindUITr::tr("Find:"), findField_->frameView());
    form->addRow(FindUITr::tr("Replace:"), replaceField_->frameView());
    form->addRow(FindUITr::tr("In:"), scope_);
    auto* options = new QHBoxLayout;
    options->addWidget(wholeWords_);
    options->addWidget(ignoreCase_);
    options->addWidget(ignoreDiacritics_);
    options->addStretch(1);
    form->addRow(QString(), options);
    form->addRow(FindUITr::tr("Comment:"), comment_);
    adjust();
}

// The fields are child widgets and are destroyed by the QWidget destructor, after this class's own
// members are gone. Clearing the delegate keeps a late callback from reaching a half-destroyed
// editor.
TQFindActionEditor::~TQFindActionEditor() {
    findField_->setDelegate(nullptr);
    replaceField_->setDelegate(nullptr);
}

// Builds either field; isReplace picks its name, its mode and the members its button clears. The
// layout takes the field's frame view, not the field, so the fixed height is set on the frame
// after embed.
TQKavritRegexField* TQFindActionEditor::makeField(bool isReplace) {
    auto* field = new TQKavritRegexField(this);
    field->setObjectName(isReplace ? QStringLiteral("findActionEditorReplaceField")
                                   : QStringLiteral("findActionEditorFindField"));
    field->setSingleLine(true);
    field->setIsReplace(isReplace);
    field->setDelegate(this);
    field->resize(300, kEditorFieldHeight);
    field->embed();
    field->frameView()->setFixedHeight(kEditorFieldHeight);
    field->setHasInsertPopup(true);
    field->setHasAuxiliaryButton(true);
    QPushButton* clear = field->auxiliaryButton();
    clear->setToolTip(FindUITr::tr("Remove Formatting"));
    // Clears the attributes and the style set of this side and leaves the expression alone. The
    // members change first so that adjust can show the result and disable the button; the whole
    // step counts as one modification.
    connect(clear, &QPushButton::clicked, this, [this, isReplace] {
        (isReplace ? replaceAttributes_ : findAttributes_) = nullCharacterAttributesDictionary(true);
        (isReplace ? replaceStyleSet_ : findStyleSet_) = nullptr;
        adjust();
        didModify();
    });
    return field;
}

// Loads an action for editing and replaces whatever was there. A missing expression becomes an
// empty one, so the members are never left null.
void TQFindActionEditor::pushFindAction(const TQFindAction& action, const TQFindActionStyleScope& scope) {
    findRegex_ = action.findExpression() ? action.findExpression() : TQRegex::regex();
    // The style set comes first because the attributes on the next line are resolved against it.
    // The replace side below follows the same order.
    findStyleSet_ = action.findStyleSet(scope);
    findAttributes_ = action.resolvedFindAttributes(findStyleSet_.get(), scope.environment);
    replaceRegex_ = action.replaceExpression() ? action.replaceExpression() : TQRegex::regex();
    replaceStyleSet_ = action.replaceStyleSet(scope);
    replaceAttributes_ =
        action.resolvedReplaceAttributes(replaceStyleSet_.get(), scope.environment, TQFindStyleCreation::WhenMissing);
    // A location of several parts is kept as it is; the popup shows it as "Custom".
    location_ = action.matchLocation();
    options_ = action.matchOptions();
    commentText_ = action.comment();
    adjust();
    // Undo must not lead back into the action shown before. The stacks are cleared after adjust,
    // because filling the fields may itself have added to them, and the modification count
    // restarts at 0 for the same reason.
    findField_->clearUndoStack();
    replaceField_->clearUndoStack();
    modifications_ = 0;
}

// Reads the members and no widget, so each handler has to store its change before modified() is
// emitted, or a listener that pulls at once would get the old value.
Ref<const TQFindAction> TQFindActionEditor::pullFindAction() const {
    // The action keeps styles and style sets by name, plus an ID for the replace style, not as
    // objects. Where no style or set is chosen the field gets a null string. pushFindAction finds
    // the objects again through its scope.
    const auto* findStyle = findAttributes_->valueForKey<TQStyle>(kCharacterStyleKey);
    const auto* replaceStyle = replaceAttributes_->valueForKey<TQStyle>(kCharacterStyleKey);
    return makeRef<TQFindAction>(
        TQFindActionFields{.findExpression = findRegex_,
                           .findCharacterOverrides = dictionaryByExtractingNonNullCharacterOverrides(*findAttributes_),
                           .findCharacterStyleName = findStyle ? findStyle->styleName() : QString(),
                           .findStyleSetName = findStyleSet_ ? findStyleSet_->name() : QString(),
                           .replaceExpression = replaceRegex_,
                           .replaceOverrides = dictionaryByExtractingNonNullCharacterOverrides(*replaceAttributes_),
                           .replaceCharacterStyleName = replaceStyle ? replaceStyle->styleName() : QString(),
                           .replaceCharacterStyleID = replaceStyle ? replaceStyle->styleID() : QString(),
                           .replaceStyleSetName = replaceStyleSet_ ? replaceStyleSet_->name() : QString(),
                           .matchLocation = static_cast<std::uint16_t>(location_),
                           .matchOptions = options_,
                           .comment = commentText_});
}

// Sets or clears one bit and leaves the others: with options_ at binary 101, turning flag 100 off
// gives 001. It does not call didModify; the check box handler does that afterwards.
void TQFindActionEditor::setMatchOptionFlag(std::uint16_t flag, bool on) {
    options_ = on ? static_cast<std::uint16_t>(options_ | flag) : static_cast<std::uint16_t>(options_ & ~flag);
    adjust();
}

// Brings the widgets into line with the members. Setting a field can call the delegate methods
// below, which return while adjusting_ is true; without that, loading an action would write back
// into the members and count as edits. The first test stops a nested call.
void TQFindActionEditor::adjust() {
    if (adjusting_) return;
    adjusting_ = true;
    scope_->setMatchLocationOption(location_);
    const auto show = [](TQKavritRegexField& field, const Ref<const TQRegexGroup>& regex, const Ref<TQStyleSet>& set,
                         const Dictionary& attributes) {
        field.setTheStyleSet(set, false);
        // Expression and attributes are set only when they differ, so a field that already shows
        // the right content, such as the one being typed in, is not reset. The style set is passed
        // each time.
        if (!field.regex()->isEqual(*regex)) field.setRegex(regex);
        if (!field.characterAttributes()->isEqual(attributes)) field.setCharacterAttributes(attributes, false);
        // The button removes formatting, so it is enabled only while this side has some.
        field.auxiliaryButton()->setEnabled(hasNonNullCharacterAttributes(attributes));
    };
    show(*findField_, findRegex_, findStyleSet_, *findAttributes_);
    show(*replaceField_, replaceRegex_, replaceStyleSet_, *replaceAttributes_);
    wholeWords_->setChecked(options_ & kTQMatchWholeWords);
    ignoreCase_->setChecked(options_ & kTQMatchIgnoreCase);
    ignoreDiacritics_->setChecked(options_ & kTQMatchIgnoreDiacritics);
    // setText moves the cursor to the end and drops the line's undo history, so it must not run
    // when the text already matches.
    if (comment_->text() != commentText_) comment_->setText(commentText_);
    adjusting_ = false;
}

// Call this once per user change and after the members are updated, since listeners may read them
// straight away.
void TQFindActionEditor::didModify() {
    ++modifications_;
    emit modified();
}

// ---- Field delegate

void TQFindActionEditor::regexEditorRegexChanged(TQRegexEditor& editor, const Ref<const TQRegexGroup>& regex) {
    // While adjust runs, the reported expression is the one it has just set from the members.
    // Otherwise the field already shows the new expression, so storing it is enough and no adjust
    // follows.
    if (adjusting_) return;
    (&editor == replaceField_ ? replaceRegex_ : findRegex_) = regex;
    didModify();
}

// Stores a new dictionary built from the editor's current one, so the member is an object of its
// own. adjust then follows because the change may have to enable or disable the Remove Formatting
// button.
void TQFindActionEditor::regexEditorAttributesChanged(TQRegexEditor& editor, bool) {
    if (adjusting_) return;
    (&editor == replaceField_ ? replaceAttributes_ : findAttributes_) =
        makeRef<Dictionary>(*editor.characterAttributes());
    adjust();
    didModify();
}

void TQFindActionEditor::regexEditorStyleSetChanged(TQRegexEditor& editor, const Ref<TQStyleSet>& styleSet) {
    if (adjusting_) return;
    (&editor == replaceField_ ? replaceStyleSet_ : findStyleSet_) = styleSet;
    didModify();
}

// Converts pasted content to suit the field it lands in. The replace conversion also needs the
// paste offset; the search conversion works from the group alone.
std::optional<Ref<const TQRegexGroup>>
TQFindActionEditor::regexEditorFilterPastedRegex(TQRegexEditor& editor, const Ref<const TQRegexGroup>& group,
                                                 std::int64_t offset) {
    if (&editor == replaceField_) return group->regexGroupByConvertingToReplaceExpression(offset);
    return group->regexGroupByConvertingToSearchExpression();
}

// Refreshes both buttons from the stored attributes, whichever field reported the change. Nothing
// is stored, so it needs no adjusting_ check.
void TQFindActionEditor::regexEditorSelectionHasChanged(TQRegexEditor&, Range) {
    findField_->auxiliaryButton()->setEnabled(hasNonNullCharacterAttributes(*findAttributes_));
    replaceField_->auxiliaryButton()->setEnabled(hasNonNullCharacterAttributes(*replaceAttributes_));
}

// Tab goes back and forth between the two fields: from find to replace, and from replace to find.
// The target's content is selected, so typing there replaces it.
bool TQFindActionEditor::regexEditorInsertTab(TQRegexEditor& editor) {
    TQKavritRegexField* other = &editor == findField_ ? replaceField_ : findField_;
    other->setFocus(Qt::TabFocusReason);
    other->selectAll();
    return true;
}

}  // namespace kavrit
