/*
 * Two shared palettes show the attributes of one front client and send edits back to it. When
 * document text gains the focus, registerFrontClient wraps the editor in a small adapter, kept in
 * a map under the editor's address, and makes the adapter the front client. Values flow from
 * client to controls through adjust, which reads the client afresh, and edits flow back through
 * the control signals. Surfaces are built on first request, so a client can be registered before a
 * widget exists, and building ends with an adjust that catches up.
 */
#include "app/styleui/TQListSectionPalettes.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/TQStyleSetManager.h"

#include "app/controls/TQEnumPopups.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/palettes/TQPaletteSurface.h"
#include "app/services/TQInterfaceIcon.h"
#include "app/services/TQInterfaceImage.h"

#include "editing/TQListEditorImp.h"
#include "editing/TQSectionEditorImp.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace kavrit {

namespace {

void setImage(QToolButton* button, const QString& name) { TQSetButtonImages(*button, name); }

}  // namespace

// ---- The list editor of document text as the palette's client

class TQListPalette::EditorClient final : public TQListPaletteClient {
public:
    // The style set is asked from the editor at each call rather than stored, so a changed set is
    // picked up by the next adjust. The adapter holds a plain reference, so the editor has to
    // resign, which destroys the adapter, before it dies.
    explicit EditorClient(TQListEditorImp& editor)
        : TQListPaletteClient([&editor] { return editor.styleUIStyleSet(); }), editor_(editor) {}
    Ref<const TQListLevelAttributes> getCurrentListLevelAttributes(std::int64_t* startAt, bool* isRTL) override {
        return editor_.getCurrentListLevelAttributes(startAt, isRTL);
    }
    void incrementListLevel() override { editor_.incrementListLevel(); }
    void decrementListLevel() override { editor_.decrementListLevel(); }
    void resetListLevelToLevelZero() override { editor_.resetListLevelToLevelZero(); }
    void setCurrentListStartAtIndex(std::int64_t start) override { editor_.setCurrentListStartAtIndex(start); }
    void setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& o) override {
        editor_.setCurrentListLevelOverride(o);
    }

private:
    TQListEditorImp& editor_;
};

TQListPalette::TQListPalette() {
    observers_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { measureUnitsChanged(); });
}

TQListPalette::~TQListPalette() {
    // A surface with a parent belongs to that parent and is deleted by it. If that has already
    // happened, the QPointer reads null and nothing is deleted twice.
    if (surface_ && !surface_->parent()) delete surface_.data();
}

TQListPalette& TQListPalette::sharedPalette() {
    // Allocated once and not deleted, so no static destructor runs on widgets after the
    // application object is gone.
    static auto* palette = new TQListPalette;
    return *palette;
}

void TQListPalette::registerFrontListAttributesUIClient(TQListPaletteClient* client) {
    if (client == front_) return;
    front_ = client;
    adjust(front_);
}

void TQListPalette::resignFrontListAttributesUIClient(TQListPaletteClient* client) {
    // A late resignation must not clear a newer client: if A registers, then B, and A resigns
    // afterwards, front_ stays B.
    if (!client || client != front_) return;
    front_ = nullptr;
    adjust(nullptr);
}

void TQListPalette::adjustForListAttributesUIClient(TQListPaletteClient* client) {
    if (client && client == front_) adjust(client);
}

void TQListPalette::registerFrontClient(TQAttributesEditor* editor) {
    auto* list = dynamic_cast<TQListEditorImp*>(editor);
    // A null editor also ends here, because dynamic_cast of null gives null. So no editor, an
    // editor of another kind and a blocker all leave the palette without a client.
    if (!list || list->isBlocker()) {
        registerFrontListAttributesUIClient(nullptr);
        return;
    }
    // The index operator makes an empty slot for a new editor, which is filled once and then
    // reused. Keeping one adapter per editor matters because the front client is compared by
    // address: registering the same editor twice yields the same pointer and changes nothing.
    std::unique_ptr<EditorClient>& client = editorClients_[editor];
    if (!client) client = std::make_unique<EditorClient>(*list);
    registerFrontListAttributesUIClient(client.get());
}

void TQListPalette::resignFrontClient(TQAttributesEditor& editor) {
    const auto it = editorClients_.find(&editor);
    if (it == editorClients_.end()) return;
    // Resign before erasing: front_ is a raw pointer to the adapter, and erasing the entry
    // destroys it. In the other order front_ would dangle.
    resignFrontListAttributesUIClient(it->second.get());
    editorClients_.erase(it);
}

void TQListPalette::adjustForClient(TQAttributesEditor& editor) {
    const auto it = editorClients_.find(&editor);
    if (it != editorClients_.end()) adjustForListAttributesUIClient(it->second.get());
}

QWidget* TQListPalette::paletteSurface() {
    if (!surface_) build();
    return surface_;
}

// Creates the widgets, then wires them, then fills them. The pointers copied from fields_ are
// taken after its make call, and adjust comes last because it touches the level buttons, the
// fields and the start-at control alike.
void TQListPalette::build() {
    const TQPaletteSurface made = TQMakePaletteSurface(230);
    surface_ = made.widget;
    QWidget* s = surface_;
    QGridLayout* grid = made.grid;
    const auto levelButton = [&](const char* name) {
        auto* button = TQNamedControl(new QToolButton(s), name);
        button->setAutoRaise(true);
        return button;
    };
    levelLeft_ = levelButton("levelLeft");
    levelRight_ = levelButton("levelRight");
    levelReset_ = levelButton("levelReset");
    // Shown only when a picture is missing.
    levelLeft_->setText(QStringLiteral("<"));
    levelRight_->setText(QStringLiteral(">"));
    levelReset_->setText(QStringLiteral("|<"));
    // Copied into the slots below, but it reads front_ when the signal arrives, not when it is
    // connected. An edit therefore reaches whichever client is at the front at that moment, and is
    // dropped when there is none.
    const auto send = [this](const Ref<const TQListLevelAttributesOverride>& override) {
        if (front_ && override) front_->setCurrentListLevelOverride(override);
    };
    const auto empty = [] { return TQListLevelAttributesOverride::emptyOverride(); };
    fields_.make(*s);
    // The surface is the context object of these connections. fields_ is a member and can outlive
    // the surface, and Qt drops the connections when the surface is destroyed.
    QObject::connect(&fields_, &TQListLevelFields::positionEdited, s,
                     [this, send, empty](TQListLevelPosition which, double points) {
                         if (!front_) return;
                         send(which == TQListLevelPosition::margin
                                  ? empty()->listLevelAttributesOverrideByAddingMarginPosition(points)
                              : which == TQListLevelPosition::indent
                                  ? empty()->listLevelAttributesOverrideByAddingIndentPosition(points)
                                  : empty()->listLevelAttributesOverrideByAddingSymbolPosition(points));
                     });
    // A text that reads as no length shows the level's value again.
    QObject::connect(&fields_, &TQListLevelFields::unreadablePosition, s, [this] { adjust(front_); });
    QObject::connect(&fields_, &TQListLevelFields::symbolTypeChosen, s, [send, empty](std::int32_t type) {
        send(empty()->listLevelAttributesOverrideByAddingSymbolType(type));
    });
    QObject::connect(&fields_, &TQListLevelFields::symbolFormatChosen, s, [send, empty](std::int32_t format) {
        send(empty()->listLevelAttributesOverrideByAddingSymbolFormat(format));
    });
    QObject::connect(&fields_, &TQListLevelFields::symbolAttributesChosen, s,
                     [send, empty](const Dictionary& attributes) {
                         send(empty()->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(&attributes));
                     });
    marginPosition_ = fields_.margin;
    indentPosition_ = fields_.indent;
    symbolPosition_ = fields_.symbol;
    symbolType_ = fields_.symbolType;
    symbolFormat_ = fields_.symbolFormat;
    symbolAttributes_ = fields_.symbolAttributes;
    symbolAttributes_->setMinimumHeight(24);
    startAt_ = TQNamedControl(new QLineEdit(s), "startAt");

    auto* levels = new QHBoxLayout;
    levels->addWidget(new QLabel(StyleUITr::tr("Level:"), s));
    levels->addWidget(levelLeft_);
    levels->addWidget(levelRight_);
    levels->addWidget(levelReset_);
    levels->addStretch(1);
    int row = 0;
    grid->addLayout(levels, row++, 0, 1, 2);
    // Label and control share a row because row advances only after the control is placed. With
    // row at 1, the label goes to (1, 0), the control to (1, 1), and the next call starts at 2.
    const auto labelled = [&](const QString& label, QWidget* control) {
        grid->addWidget(new QLabel(label, s), row, 0);
        grid->addWidget(control, row++, 1);
    };
    labelled(StyleUITr::tr("Margin:"), marginPosition_);
    labelled(StyleUITr::tr("Indent:"), indentPosition_);
    labelled(StyleUITr::tr("Symbol:"), symbolPosition_);
    labelled(StyleUITr::tr("Numbering:"), symbolType_);
    labelled(StyleUITr::tr("Format:"), symbolFormat_);
    grid->addWidget(symbolAttributes_, row++, 0, 1, 2);
    labelled(StyleUITr::tr("Start at:"), startAt_);
    // By now row is 8: the level buttons took row 0, the five labelled controls 1 to 5, the symbol
    // attributes button 6 and start-at 7. Stretching this empty row gathers spare height below the
    // controls.
    grid->setRowStretch(row, 1);
    TQFitPaletteControls(*surface_);

    // Left to right until a client says otherwise.
    isRTL_ = true;
    // adjustToDirection returns at once when the direction is unchanged, so isRTL_ is first set to
    // the opposite value. Without that, this call would do nothing and the buttons would have
    // neither pictures nor tooltips.
    adjustToDirection(false);
    levelReset_->setToolTip(StyleUITr::tr("Reset"));

    QObject::connect(levelRight_, &QToolButton::clicked, s, [this] { levelRight(); });
    QObject::connect(levelLeft_, &QToolButton::clicked, s, [this] { levelLeft(); });
    QObject::connect(levelReset_, &QToolButton::clicked, s, [this] { levelReset(); });
    QObject::connect(startAt_, &QLineEdit::editingFinished, s, [this] {
        // editingFinished also comes when the field merely loses the focus. The modified flag is
        // set by typing and cleared by setText, so tabbing through the field does not renumber the
        // list.
        if (startAt_->isModified()) startAtEdited();
    });
    adjust(front_);
}

// The front client is kept while the palette is disabled, so enabling it again shows that client's
// current values without a new registration.
void TQListPalette::setPaletteEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjust(front_);
}

void TQListPalette::adjustToDirection(bool isRTL) {
    // Before build there are no buttons to dress, so isRTL_ is left alone as well. Recording the
    // direction without setting the pictures would make a later call with the same direction
    // return early.
    if (isRTL == isRTL_ || !levelRight_) return;
    isRTL_ = isRTL;
    if (isRTL) {
        setImage(levelRight_, QStringLiteral("list_down_rtl_N"));
        setImage(levelLeft_, QStringLiteral("list_up_rtl_N"));
        setImage(levelReset_, QStringLiteral("list_reset_rtl_N"));
        levelRight_->setToolTip(StyleUITr::tr("Decrease"));
        levelLeft_->setToolTip(StyleUITr::tr("Increase"));
    } else {
        setImage(levelRight_, QStringLiteral("list_up_ltr_N"));
        setImage(levelLeft_, QStringLiteral("list_down_ltr_N"));
        setImage(levelReset_, QStringLiteral("list_reset_ltr_N"));
        levelRight_->setToolTip(StyleUITr::tr("Increase"));
        levelLeft_->setToolTip(StyleUITr::tr("Decrease"));
    }
}

// Puts resting values into the controls when there is no list level to show. The level buttons
// have their own switch because a client without a list at the selection can still use them,
// whereas the other controls are disabled in either case.
void TQListPalette::showNeutral(bool enableLevels) {
    for (QWidget* control :
         {static_cast<QWidget*>(levelRight_), static_cast<QWidget*>(levelLeft_), static_cast<QWidget*>(levelReset_)})
        control->setEnabled(enableLevels);
    for (QWidget* control : {static_cast<QWidget*>(marginPosition_), static_cast<QWidget*>(indentPosition_),
                             static_cast<QWidget*>(symbolPosition_), static_cast<QWidget*>(symbolType_),
                             static_cast<QWidget*>(symbolFormat_), static_cast<QWidget*>(symbolAttributes_),
                             static_cast<QWidget*>(startAt_)})
        control->setEnabled(false);
    for (QLineEdit* field : {marginPosition_, indentPosition_, symbolPosition_}) {
        field->setText(fields_.formatter().stringForPointValue(0));
        field->setModified(false);
    }
    // These selections are made by code, not by the user. With the signals blocked until the
    // method returns, they cannot come back as a choice and be sent to the front client as an
    // override.
    const QSignalBlocker blockType(symbolType_);
    const QSignalBlocker blockFormat(symbolFormat_);
    symbolType_->setSelectedValue(ObjectRef(TQNumericNotationType::numericNotationTypeWithValue(0)));
    symbolFormat_->setSelectedValue(ObjectRef(TQListSymbolFormatType::listSymbolFormatTypeWithValue(0)));
    const Ref<TQStyleSet> factory = TQStyleSetManager::sharedManager().getDefaultStyleSet();
    // Stays empty when there is no default style set or it has no default character style, and the
    // button is then given an empty dictionary.
    Dictionary neutral;
    if (factory)
        if (const Ref<TQStyle> style = factory->getDefaultCharacterStyle(true))
            neutral.setObjectForKey(ObjectRef(style), kCharacterStyleKey);
    symbolAttributes_->setAttributes(neutral);
    startAt_->setText(QStringLiteral("1"));
    startAt_->setModified(false);
}

// Has four outcomes: without a surface it does nothing; without a client or while disabled it
// shows resting values with everything off; with a client but no list it leaves just the level
// buttons on; otherwise it shows the level. It sends nothing to the client, so it can be called
// after any change.
void TQListPalette::adjust(TQListPaletteClient* client) {
    if (!surface_) return;
    if (!client || !enabled_) {
        symbolAttributes_->setStyleSet(TQStyleSetManager::sharedManager().getDefaultStyleSet().get());
        showNeutral(false);
        return;
    }
    symbolAttributes_->setStyleSet(client->listPaletteStyleSet());
    const bool editor = client->isStyleEditorWindow();
    // Both start with a usable value, which stands if the client does not write to the pointers it
    // is given.
    std::int64_t startAt = 1;
    bool rtl = false;
    const Ref<const TQListLevelAttributes> level = client->getCurrentListLevelAttributes(&startAt, &rtl);
    // Done before the test for a missing level, because the level buttons stay usable without a
    // list and need the pictures and tooltips of the right direction.
    adjustToDirection(rtl);
    if (!level) {
        showNeutral(true);
        return;
    }
    for (QWidget* control :
         {static_cast<QWidget*>(levelRight_), static_cast<QWidget*>(levelLeft_), static_cast<QWidget*>(levelReset_),
          static_cast<QWidget*>(marginPosition_), static_cast<QWidget*>(indentPosition_),
          static_cast<QWidget*>(symbolPosition_), static_cast<QWidget*>(symbolType_),
          static_cast<QWidget*>(symbolFormat_), static_cast<QWidget*>(symbolAttributes_)})
        control->setEnabled(true);
    startAt_->setEnabled(!editor);
    fields_.show(*level);
    // For a style editor the number reported by the client is ignored and 1 is shown in the
    // disabled field. Other clients' numbers appear as reported, so a list starting at 5 shows 5.
    startAt_->setText(QString::number(editor ? 1 : startAt));
    startAt_->setModified(false);
}

// Only passes the command on. The level actions do not refresh the palette themselves; new values
// show once adjust is called for the client.
void TQListPalette::levelRight() {
    if (!front_) return;
    if (isRTL_)
        front_->decrementListLevel();
    else
        front_->incrementListLevel();
}

void TQListPalette::levelLeft() {
    if (!front_) return;
    if (isRTL_)
        front_->incrementListLevel();
    else
        front_->decrementListLevel();
}

void TQListPalette::levelReset() {
    if (front_) front_->resetListLevelToLevelZero();
}

// Sends the number or puts the old one back. " 5 " is trimmed and sent as 5, while an empty text,
// "abc" or a number too large for 64 bits fails to convert and the client's value is shown again.
// Zero and negative numbers convert too and are passed on unchanged.
void TQListPalette::startAtEdited() {
    if (!front_) return;
    bool ok = false;
    const qlonglong start = startAt_->text().trimmed().toLongLong(&ok);
    if (!ok) {
        adjust(front_);
        return;
    }
    front_->setCurrentListStartAtIndex(start);
}

void TQListPalette::measureUnitsChanged() {
    // The fields learn of the new unit first, so that the adjust after it writes the positions in
    // that unit. They are told even when no surface has been built yet.
    fields_.unitsChanged();
    if (surface_) adjust(front_);
}

// ---- The section palette

class TQSectionPalette::EditorClient final : public TQSectionAttributesUIClient {
public:
    explicit EditorClient(TQSectionEditorImp& editor) : editor_(editor) {}
    Ref<const TQEffectiveSectionAttributesConcrete> getCurrentSectionAttributes() override {
        // The client interface promises the concrete attributes type, so the editor's result is
        // cast here, once for its users.
        return refCast<const TQEffectiveSectionAttributesConcrete>(editor_.getCurrentSectionAttributes());
    }
    void setCurrentSectionAttribute(const QString& key, const ObjectRef& value) override {
        editor_.setCurrentSectionAttribute(key, value);
    }
    bool canModifyStartAt() override { return editor_.canModifyStartAt(); }
    const TQColumnOrder* defaultColumnOrder() override { return editor_.defaultColumnOrder(); }
    bool canEditLineNumberingAttributes() override { return editor_.canEditLineNumberingAttributes(); }

private:
    TQSectionEditorImp& editor_;
};

TQSectionPalette::TQSectionPalette() = default;

TQSectionPalette::~TQSectionPalette() {
    // Lets go of the client while its adapter still exists: editorClients_ is destroyed after this
    // body, and the controller base class after that.
    setTargetEditor(nullptr);
    if (surface_ && !surface_->parent()) delete surface_.data();
}

TQSectionPalette& TQSectionPalette::sharedPalette() {
    static auto* palette = new TQSectionPalette;
    return *palette;
}

QWidget* TQSectionPalette::paletteSurface() {
    if (!surface_) {
        const TQPaletteSurface made = TQMakePaletteSurface(330);
        surface_ = made.widget;
        awakeFromNib(TQBuildSectionAttributesControls(*surface_, *made.grid));
        TQFitPaletteControls(*surface_);
        // A client registered before the first call was set when there were no controls. It is set
        // again now that they exist, and adjust then fills them.
        setTargetEditor(front_);
        adjust();
    }
    return surface_;
}

void TQSectionPalette::registerFrontSectionAttributesUIClient(TQSectionAttributesUIClient* client) {
    if (client == front_) return;
    front_ = client;
    // front_ and the controller's target are changed together here and in the resign method.
    // Setting one alone would let the controls edit a client other than the one compared against
    // front_.
    setTargetEditor(client);
    adjust();
}

void TQSectionPalette::resignFrontSectionAttributesUIClient(TQSectionAttributesUIClient* client) {
    if (!client || client != front_) return;
    front_ = nullptr;
    setTargetEditor(nullptr);
    adjust();
}

void TQSectionPalette::adjustForSectionAttributesUIClient(TQSectionAttributesUIClient* client) {
    if (client && client == front_) adjust();
}

void TQSectionPalette::registerFrontClient(TQAttributesEditor* editor) {
    auto* section = dynamic_cast<TQSectionEditorImp*>(editor);
    if (!section || section->isBlocker()) {
        registerFrontSectionAttributesUIClient(nullptr);
        return;
    }
    std::unique_ptr<EditorClient>& client = editorClients_[editor];
    if (!client) client = std::make_unique<EditorClient>(*section);
    registerFrontSectionAttributesUIClient(client.get());
}

void TQSectionPalette::resignFrontClient(TQAttributesEditor& editor) {
    const auto it = editorClients_.find(&editor);
    if (it == editorClients_.end()) return;
    // As in the list palette, the adapter has to leave the front before the erase destroys it.
    resignFrontSectionAttributesUIClient(it->second.get());
    editorClients_.erase(it);
}

void TQSectionPalette::adjustForClient(TQAttributesEditor& editor) {
    const auto it = editorClients_.find(&editor);
    if (it != editorClients_.end()) adjustForSectionAttributesUIClient(it->second.get());
}

TQAttributesUIManagers TQStyleInterfaceUIManagers() {
    // Starts from a copy of the style managers and replaces just the attributes manager of the
    // list and section families. Both shared palettes come into being here if they did not exist,
    // though their surfaces do not.
    TQAttributesUIManagers managers = TQStyleMenuManager::sharedUIManagers();
    managers.list.attributes = &TQListPalette::sharedPalette();
    managers.section.attributes = &TQSectionPalette::sharedPalette();
    return managers;
}

}  // namespace kavrit
