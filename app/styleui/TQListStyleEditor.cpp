/*
 * Edits one list style level by level. A scrolling view of sample levels decides which level is
 * meant, and the fields, the ruler and the shared list palette follow that level. Edits of a
 * single level, from the fields or from the palette, meet in changeLevel, which stores new
 * attributes in the style, marks it changed and refreshes. While the editor is registered, two
 * helper clients and a command responder stand in for it with the style menus, so a style chosen
 * there changes the samples and not the list style. buildBody has to run before wakeUp, which
 * connects the view and the ruler to the editor.
 */
#include "app/styleui/TQListStyleEditor.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleManagers.h"

#include "app/controls/TQEnumPopups.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/services/TQInterfaceIcon.h"
#include "app/services/TQInterfaceImage.h"
#include "app/views/TQMarginRulerView.h"

#include "base/TQValueTypes.h"
#include "model/styles/TQListLevel.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/UserDefaults.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {

constexpr int kListRulerHeight = 24;

void registerListDirectionDefault(UserDefaults& settings) {
    // Gives the key a fallback of false, so the samples run left to right until a direction has
    // been stored.
    settings.registerDefaults(Dictionary{{kTQListStylePreviewDirectionKey, ObjectRef(Number::withBool(false))}});
}

void setDirectionImages(QToolButton* button, const QString& normal, const QString& alternate) {
    TQSetButtonImages(*button, normal, alternate);
}

}  // namespace

// The editor as the front client of the character or paragraph style manager: the samples' style
// selected, no private styles, nothing to save to.
class TQListStyleEditor::SampleStyleClient final : public TQAttributesEditor, public TQStyleUIClient {
public:
    SampleStyleClient(TQListStyleEditor& editor, TQStyleKind kind) : editor_(editor), kind_(kind) {}

    QString className() const override { return QStringLiteral("TQListStyleEditorSampleStyles"); }
    void statusAdjust(const QString&) override {}
    void registerWithManagers(const QString&) override {}
    void resignWithManagers(const QString&) override {}
    void stringModelChanged(const QString&) override {}
    void selectionChanged(const QString&) override {}
    bool isBlocker() const override { return false; }
    // One object plays both parts: it is registered with the style menu manager as an editor and
    // answers that manager's questions as its client.
    TQStyleUIClient* styleUIClient() override { return this; }

    TQStyleSet* styleUIStyleSet() override { return editor_.TQStyleEditorFrame::styleSet().get(); }
    TQStyleArray styleUIPrivateStyles() override { return {}; }
    // Keeps no selection of its own but reads the samples view at each call, so the view has to be
    // updated before a manager is told of a change. Until the view is built the selection is
    // empty.
    TQSelectedStyles styleUISelectedStyles() override {
        TQSelectedStyles selected;
        const TQListAttributesEditorView* view = editor_.levelsView_;
        if (!view) return selected;
        if (kind_ == TQStyleKind::Character) {
            if (view->characterStyle()) selected.styles.push_back(view->characterStyle());
            // Added even when the view has no character style, so the character kind reports one
            // variation once the view exists.
            selected.variations.push_back(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
        } else if (view->paragraphStyle()) {
            selected.styles.push_back(view->paragraphStyle());
        }
        return selected;
    }
    QString styleUISaveChangesStyleName() override { return {}; }
    bool styleUICanEditStyles() override { return false; }
    QString styleUINullStyleName() override { return {}; }
    bool styleUIEditingEnabled() override { return true; }

private:
    TQListStyleEditor& editor_;
    TQStyleKind kind_;
};

// The style menus' and palettes' commands while the editor's window is focused.
class TQListStyleEditor::SampleStyleCommands final : public TQCommandResponder {
public:
    explicit SampleStyleCommands(TQListStyleEditor& editor) : editor_(editor) {}

    // Also the gate for performCommandWithSender. Saving and creating styles are claimed too,
    // although performing them only beeps.
    bool respondsToCommand(TQCommandId command) const override {
        switch (command) {
        case TQCommandId::SetCharacterStyle:
        case TQCommandId::SetParagraphStyle:
        case TQCommandId::SaveCharacterStyleChanges:
        case TQCommandId::CreateNewCharacterStyle:
        case TQCommandId::SaveParagraphStyleChanges:
        case TQCommandId::CreateNewParagraphStyle: return true;
        default: return false;
        }
    }
    // The empty sender carries no style, so through this path the two set commands change nothing.
    void performCommand(TQCommandId command) override { performCommandWithSender(command, {}); }
    bool performCommandWithSender(TQCommandId command, const TQCommandSender& sender) override {
        if (!respondsToCommand(command)) return false;
        const Object* style = sender.representedObject.get();
        if (command == TQCommandId::SetCharacterStyle) {
            // An object that is missing or of another type fails the cast and leaves the sample as
            // it is. The command still counts as handled, because true is returned below.
            if (const auto* character = dynamic_cast<const TQCharacterStyle*>(style))
                editor_.setSampleCharacterStyle(character);
        } else if (command == TQCommandId::SetParagraphStyle) {
            if (const auto* paragraph = dynamic_cast<const TQParagraphStyle*>(style))
                editor_.setSampleParagraphStyle(paragraph);
        } else {
            // No style is saved or made from the samples.
            TQSystemBeep();
        }
        return true;
    }

private:
    TQListStyleEditor& editor_;
};

// The style and the style set are moved into the frame, so the parameters are empty afterwards and
// the lambda asks the frame instead, at each call. The helpers are handed an editor that is still
// being constructed, which works because their constructors merely store the reference.
TQListStyleEditor::TQListStyleEditor(Ref<TQListStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                                     UserDefaults* defaults)
    : TQStyleEditorFrame(std::move(style), std::move(styleSet), owner, defaults),
      TQListPaletteClient([this] { return TQStyleEditorFrame::styleSet().get(); }),
      characterStyleClient_(std::make_unique<SampleStyleClient>(*this, TQStyleKind::Character)),
      paragraphStyleClient_(std::make_unique<SampleStyleClient>(*this, TQStyleKind::Paragraph)),
      sampleStyleCommands_(std::make_unique<SampleStyleCommands>(*this)),
      sampleParagraphStyle_(TQParagraphStyle::withParagraphStyleName(QStringLiteral("parpara"))) {
    // Written with this-> because the constructor's parameter of the same name hides the method.
    // The fallback has to be registered before wakeUp reads the key.
    registerListDirectionDefault(this->defaults());
    observers_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { measureUnitsChanged(); });
}

// The managers, the window registry, the ruler and the view are all given pointers or references
// to this editor or its helpers. They are released here, first in the managers, because the
// helpers die with the members after this body and the widgets may live longer still.
TQListStyleEditor::~TQListStyleEditor() {
    resignFrontClients();
    if (ruler_) ruler_->setController(nullptr);
    if (levelsView_) levelsView_->setOwner(nullptr);
}

QString TQListStyleEditor::titleFormat() const { return StyleUITr::tr("List style: %1"); }

void TQListStyleEditor::buildBody(QVBoxLayout& body) {
    QWidget* parent = body.parentWidget();
    ruler_ = new TQMarginRulerView(parent);
    ruler_->setObjectName(QStringLiteral("paragraphRuler"));
    ruler_->setFixedHeight(kListRulerHeight);
    ruler_->setMinimumWidth(420);
    body.addWidget(ruler_);

    levelsScroll_ = new QScrollArea(parent);
    levelsScroll_->setObjectName(QStringLiteral("levelsScroll"));
    levelsScroll_->setMinimumSize(460, 260);
    levelsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    levelsScroll_->setWidgetResizable(false);
    // Made without a parent; setWidget on the next line hands it to the scroll area, which then
    // owns it.
    levelsView_ = new TQListAttributesEditorView;
    levelsScroll_->setWidget(levelsView_);
    body.addWidget(levelsScroll_, 1);

    auto* grid = new QGridLayout;
    levelLabel_ = new QLabel(parent);
    levelLabel_->setObjectName(QStringLiteral("levelLable"));
    direction_ = new QToolButton(parent);
    direction_->setObjectName(QStringLiteral("paragraphDirection"));
    direction_->setText(StyleUITr::tr("Direction"));
    direction_->setToolTip(StyleUITr::tr("Direction of the samples"));
    // A level value replaced; a text that reads as no length puts the level's value back.
    const auto replaced = [this](TQListLevelPosition which, double value) {
        // Rounds the position to single precision before it is stored. A value of 0.1, for
        // instance, becomes about 0.1000000015.
        const double points = double(float(value));
        // Attributes are replaced as a whole, not altered in place. For a new margin of 36 the
        // object made here has margin 36 and takes its indent, symbol position, notation, format
        // and character attributes from the current level.
        changeLevel([&](const TQListLevelAttributes& l) {
            return TQListLevelAttributes::make(which == TQListLevelPosition::margin ? points : l.marginPosition(),
                                               which == TQListLevelPosition::indent ? points : l.indentPosition(),
                                               which == TQListLevelPosition::symbol ? points : l.symbolPosition(),
                                               l.symbolType(), l.symbolFormat(), l.symbolCharacterAttributes().get());
        });
    };
    fields_.make(*parent);
    QObject::connect(&fields_, &TQListLevelFields::positionEdited, parent, replaced);
    // Nothing has been stored at this point, so refreshing from the style is enough to bring the
    // old value back.
    QObject::connect(&fields_, &TQListLevelFields::unreadablePosition, parent, [this] { adjustToCurrentLevel(); });
    QObject::connect(&fields_, &TQListLevelFields::symbolTypeChosen, parent, [this](std::int32_t type) {
        changeLevel([&](const TQListLevelAttributes& l) {
            return TQListLevelAttributes::make(l.marginPosition(), l.indentPosition(), l.symbolPosition(), type,
                                               l.symbolFormat(), l.symbolCharacterAttributes().get());
        });
    });
    QObject::connect(&fields_, &TQListLevelFields::symbolFormatChosen, parent, [this](std::int32_t format) {
        changeLevel([&](const TQListLevelAttributes& l) {
            return TQListLevelAttributes::make(l.marginPosition(), l.indentPosition(), l.symbolPosition(),
                                               l.symbolType(), format, l.symbolCharacterAttributes().get());
        });
    });
    QObject::connect(
        &fields_, &TQListLevelFields::symbolAttributesChosen, parent, [this](const Dictionary& attributes) {
            changeLevel([&](const TQListLevelAttributes& l) {
                return TQListLevelAttributes::make(l.marginPosition(), l.indentPosition(), l.symbolPosition(),
                                                   l.symbolType(), l.symbolFormat(), &attributes);
            });
        });
    marginPosition_ = fields_.margin;
    indentPosition_ = fields_.indent;
    symbolPosition_ = fields_.symbol;
    symbolType_ = fields_.symbolType;
    symbolFormat_ = fields_.symbolFormat;
    // Sized by a fixed width, not by the longest notation (scripts the interface font may lack).
    for (QComboBox* popup : {static_cast<QComboBox*>(symbolType_), static_cast<QComboBox*>(symbolFormat_)}) {
        popup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        popup->setMinimumContentsLength(14);
    }
    symbolAttributes_ = fields_.symbolAttributes;
    symbolAttributes_->setMinimumSize(200, 24);
    replicateToAll_ = new QPushButton(StyleUITr::tr("&Replicate to all"), parent);
    replicateToAll_->setObjectName(QStringLiteral("replicateToAll"));
    // In a dialog a push button is an automatic default, so without this Return in one of the
    // fields could trigger the replication.
    replicateToAll_->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(levelLabel_, 1);
    top->addWidget(direction_);
    grid->addLayout(top, 0, 0, 1, 4);
    grid->addWidget(new QLabel(StyleUITr::tr("Margin:"), parent), 1, 0);
    grid->addWidget(marginPosition_, 1, 1);
    grid->addWidget(new QLabel(StyleUITr::tr("Indent:"), parent), 1, 2);
    grid->addWidget(indentPosition_, 1, 3);
    grid->addWidget(new QLabel(StyleUITr::tr("Symbol:"), parent), 2, 0);
    grid->addWidget(symbolPosition_, 2, 1);
    grid->addWidget(new QLabel(StyleUITr::tr("Numbering:"), parent), 3, 0);
    grid->addWidget(symbolType_, 3, 1);
    grid->addWidget(new QLabel(StyleUITr::tr("Format:"), parent), 3, 2);
    grid->addWidget(symbolFormat_, 3, 3);
    grid->addWidget(new QLabel(StyleUITr::tr("Symbol attributes:"), parent), 4, 0);
    grid->addWidget(symbolAttributes_, 4, 1, 1, 3);
    grid->addWidget(replicateToAll_, 5, 3);
    body.addLayout(grid);

    QObject::connect(replicateToAll_, &QPushButton::clicked, parent, [this] { replicateToAll(); });
    QObject::connect(direction_, &QToolButton::clicked, parent, [this] { directionClicked(); });
}

// Needs the widgets from buildBody, since neither the view nor the ruler is tested for null. The
// owner and controller set here are the ones the destructor takes back.
void TQListStyleEditor::wakeUp() {
    isRTL_ = defaults().boolForKey(kTQListStylePreviewDirectionKey);
    fields_.renewFormatter();
    levelsView_->setOwner(this);
    ruler_->setController(this);
    ruler_->setEnabled(true);
}

// Puts the editor at the front of the list palette, its two helpers at the front of the style
// menus, and its responder in charge of the window's commands. Each registration has its
// counterpart in resignFrontClients, so one added here needs one there.
void TQListStyleEditor::registerFrontClients() {
    TQListPalette::sharedPalette().registerFrontListAttributesUIClient(this);
    TQStyleMenuManager::shared(TQStyleMenuKind::character).registerFrontClient(characterStyleClient_.get());
    TQStyleMenuManager::shared(TQStyleMenuKind::paragraph).registerFrontClient(paragraphStyleClient_.get());
    TQEditorWindowResponders::shared().registerWindow(window(), *sampleStyleCommands_);
}

void TQListStyleEditor::resignFrontClients() {
    TQListPalette::sharedPalette().resignFrontListAttributesUIClient(this);
    TQStyleMenuManager::shared(TQStyleMenuKind::character).resignFrontClient(*characterStyleClient_);
    TQStyleMenuManager::shared(TQStyleMenuKind::paragraph).resignFrontClient(*paragraphStyleClient_);
    // The destructor calls this as well, possibly for an editor whose window was never loaded, and
    // then there is no window to unregister. The list palette ignores a client that is not at its
    // front, so resigning again does no harm there.
    if (isWindowLoaded()) TQEditorWindowResponders::shared().unregisterWindow(window());
}

TQAttributesEditor& TQListStyleEditor::sampleCharacterStyleClient() const { return *characterStyleClient_; }
TQAttributesEditor& TQListStyleEditor::sampleParagraphStyleClient() const { return *paragraphStyleClient_; }
TQCommandResponder& TQListStyleEditor::sampleStyleCommands() const { return *sampleStyleCommands_; }

// A null style is ignored, so a sample style can be replaced but not cleared. The view is changed
// before the manager is told, because the helper client reads the selection back from the view.
void TQListStyleEditor::setSampleCharacterStyle(const TQCharacterStyle* style) {
    if (!levelsView_ || !style) return;
    levelsView_->setCharacterStyle(Ref<const TQCharacterStyle>(style));
    TQStyleMenuManager::shared(TQStyleMenuKind::character).selectedStylesChanged(*characterStyleClient_);
}

void TQListStyleEditor::setSampleParagraphStyle(const TQParagraphStyle* style) {
    if (!levelsView_ || !style) return;
    levelsView_->setParagraphStyle(Ref<const TQParagraphStyle>(style));
    // A paragraph style may bring a character style with it, wrapped in an optional. If so, the
    // samples take that one too, and the character menu is updated through
    // setSampleCharacterStyle. When the attribute is absent or the optional is empty, the current
    // character style stays.
    const ObjectRef associated = style->attributeForKey(xml_x_associated_character_style);
    if (const auto* optional = dynamic_cast<const TQOptional*>(associated.get()))
        if (const auto* character = dynamic_cast<const TQCharacterStyle*>(optional->object().get()))
            setSampleCharacterStyle(character);
    TQStyleMenuManager::shared(TQStyleMenuKind::paragraph).selectedStylesChanged(*paragraphStyleClient_);
}

Ref<const TQListLevelAttributes> TQListStyleEditor::getCurrentListLevelAttributes(std::int64_t* startAtIndex,
                                                                                  bool* isRTL) {
    // Either pointer may be null. The start is reported as 0, and the direction is that of the
    // samples, not something read from the list style.
    if (startAtIndex) *startAtIndex = 0;
    if (isRTL) *isRTL = isRTL_;
    return editedLevelAttributes();
}

// directionClicked changes isRTL_ alone, so a new direction is remembered for later editors only
// once this has run.
void TQListStyleEditor::storePreviewSettings() { defaults().setBoolForKey(isRTL_, kTQListStylePreviewDirectionKey); }

std::int32_t TQListStyleEditor::editedLevel() const {
    // The view counts levels from 0 and the list style from 1: the first sample, 0, is level 1,
    // and 2 is level 3. Before the view exists level 1 is assumed. Calls that read or write the
    // style's levels need this number, not the view's.
    return levelsView_ ? std::int32_t(levelsView_->selectedLevel()) + 1 : 1;
}

Ref<const TQListLevelAttributes> TQListStyleEditor::editedLevelAttributes() const {
    return editedListStyle().listLevelAttributesForLevel(editedLevel());
}

const TQParagraphDirection* TQListStyleEditor::paragraphDirection() const {
    return TQParagraphDirection::paragraphDirectionWithIsRTL(isRTL_);
}

// The full refresh: the samples and the direction button as well as what depends on the level. The
// test for a loaded window guards the widget pointers used below.
void TQListStyleEditor::adjustToCurrentStyle() {
    if (!isWindowLoaded()) return;
    levelsView_->refresh();
    levelsView_->setMinimumWidth(0);
    adjustToCurrentLevel();
    setDirectionImages(direction_,
                       isRTL_ ? QStringLiteral("button_direction_rtl_n") : QStringLiteral("button_direction_ltr_n"),
                       isRTL_ ? QStringLiteral("button_direction_rtl_h") : QStringLiteral("button_direction_ltr_h"));
    adjustFrame();
}

void TQListStyleEditor::adjustToCurrentLevel() {
    // levelNames is indexed from 0, so the view's own number is used here without the 1 that
    // editedLevel adds.
    const std::uint64_t n = levelsView_->selectedLevel();
    const Ref<const TQListLevelAttributes> level = editedLevelAttributes();
    levelLabel_->setText(StyleUITr::tr("Selected: %1").arg(TQListAttributesEditorView::levelNames()[qsizetype(n)]));
    if (!level) return;
    symbolAttributes_->setStyleSet(TQStyleEditorFrame::styleSet().get());
    fields_.show(*level);
    // Takes effect only while this editor is the palette's front client, so calling it is harmless
    // when another client has taken over.
    TQListPalette::sharedPalette().adjustForListAttributesUIClient(this);
    ruler_->adjust();
}

// Picking another level changes nothing in the style, so the smaller refresh is enough.
void TQListStyleEditor::selectedLeveleChanged() { adjustToCurrentLevel(); }

// The palette's left and right level buttons arrive here and in decrementListLevel, and act on the
// samples view instead of on paragraphs of text.
void TQListStyleEditor::incrementListLevel() { levelsView_->incrementListLevel(); }

void TQListStyleEditor::decrementListLevel() { levelsView_->decrementListLevel(); }

// Takes a function that receives the level's current attributes and returns their replacement. A
// null result writes nothing and does not mark the style changed, but the refresh at the end still
// runs and puts the stored values back into the controls.
void TQListStyleEditor::changeLevel(
    const std::function<Ref<const TQListLevelAttributes>(const TQListLevelAttributes&)>& change) {
    if (refusedAsLocked()) return;
    const Ref<const TQListLevelAttributes> level = editedLevelAttributes();
    if (!level) return;
    if (const Ref<const TQListLevelAttributes> changed = change(*level)) {
        editedListStyle().setListLevelAttributesForLevel(changed, editedLevel());
        markChanged();
    }
    adjustToCurrentStyle();
}

void TQListStyleEditor::setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& override) {
    if (!override) return;
    // The current attributes passed in are not needed, because the override is resolved against
    // the whole style and the level. The result is a complete set of attributes, which changeLevel
    // stores like any other.
    changeLevel([&](const TQListLevelAttributes&) {
        return override->resolveListLevelAttributesWithStyle(editedListStyle(), editedLevel());
    });
}

void TQListStyleEditor::replicateToAll() {
    // A position being typed commits first.
    if (QWidget* focused = window().focusWidget())
        if (auto* edit = qobject_cast<QLineEdit*>(focused); edit && edit != nameField()) emit edit->editingFinished();
    // Read after the pending edit has been committed, so a position just typed is replicated too.
    // Pressing the button need not take the focus out of the field, which is why the signal is
    // sent by hand above. The name field is left out since it holds no level value.
    const Ref<const TQListLevelAttributes> source = editedLevelAttributes();
    if (!source) return;
    TQListStyle& style = editedListStyle();
    // Levels count from 1 up to and including kLevelCount, and the selected one is skipped because
    // it is the source.
    for (std::int32_t level = 1; level <= std::int32_t(TQListAttributesEditorView::kLevelCount); ++level) {
        if (level == editedLevel()) continue;
        const Ref<const TQListLevelAttributes> own = style.listLevelAttributesForLevel(level);
        // Copies the three positions and the symbol's character attributes but keeps each level's
        // own notation and format. With level 2 selected, level 5 gets the margin of level 2 and
        // goes on numbering in its own way.
        style.setListLevelAttributesForLevel(
            TQListLevelAttributes::make(source->marginPosition(), source->indentPosition(), source->symbolPosition(),
                                        own->symbolType(), own->symbolFormat(),
                                        source->symbolCharacterAttributes().get()),
            level);
    }
    // Marked and refreshed once after the loop, not once per level.
    markChanged();
    adjustToCurrentStyle();
}

// The direction concerns the samples alone, so the style is not marked as changed.
void TQListStyleEditor::directionClicked() {
    isRTL_ = !isRTL_;
    adjustToCurrentStyle();
}

void TQListStyleEditor::measureUnitsChanged() {
    // Without a loaded window there are no fields to convert, and wakeUp renews the formatter
    // anyway.
    if (!isWindowLoaded()) return;
    fields_.unitsChanged();
    adjustToCurrentStyle();
}

// The rectangle is in the view's own coordinates, so it starts at (0, 0) whatever the scroll
// position. Before the view exists the rectangle is left untouched and null is returned.
QWidget* TQListStyleEditor::getRulerOverlayTargetAndRect(QRectF* rect) {
    if (rect && levelsView_) *rect = QRectF(QPointF(0, 0), QSizeF(levelsView_->size()));
    return levelsView_;
}

std::optional<Rect> TQListStyleEditor::paragraphContainerRectInView(const QWidget& view) {
    if (!levelsView_) return std::nullopt;
    return levelsView_->containerRectInView(view);
}

// Builds a new dictionary at each call, so it follows the current direction and the selected
// level. The level is the number counted from 1: with the view's level 2 selected, kListLevel
// holds 3. The list style entry is the style being edited itself, so changes already stored in it
// are included.
AttributedString::Attributes TQListStyleEditor::paragraphAttributes() {
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(sampleParagraphStyle_, xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(paragraphDirection()), xml_direction);
    attributes->setObjectForKey(editedStyle_, kListStyleKey);
    attributes->setObjectForKey(ObjectRef(TQListLevel::listLevelWithValue(editedLevel())), kListLevel);
    return attributes;
}

}  // namespace kavrit
