/*
 * Edits one index style in a frame whose body is a preview-direction button above the display
 * attribute controls. Control runs in a loop: the controls call back through the owner interface
 * with a changed attribute, the editor writes it into the edited style as an override, then
 * adjustToCurrentStyle makes the controls read the style again. The preview direction takes the
 * same refresh path but lives in isRTL_, apart from the style, and reaches the defaults through
 * storePreviewSettings.
 */
#include "app/styleui/TQIndexStyleEditor.h"

#include "app/styleui/StyleUITr.h"

#include "app/services/TQInterfaceIcon.h"
#include "app/services/TQInterfaceImage.h"

#include "platform/foundation/UserDefaults.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavrit {

Hook<TQIndexDisplayAttributesControlsMaker>& TQIndexDisplayAttributesControlsMakerHook() {
    static Hook<TQIndexDisplayAttributesControlsMaker> hook("TQIndexDisplayAttributesControlsMakerHook");
    return hook;
}

TQIndexStyleEditor::TQIndexStyleEditor(Ref<TQIndexStyle> style, Ref<TQStyleSet> styleSet,
                                       Ref<TQStyleEnvironment> environment, TQStyleEditorOwner* owner,
                                       UserDefaults* defaults)
    : TQStyleEditorFrame(std::move(style), std::move(styleSet), owner, defaults), environment_(std::move(environment)) {
    UserDefaults& settings = this->defaults();
    // Registered before the read below, so the key gives false (left to right) while no value has
    // been stored.
    settings.registerDefaults(
        Dictionary{{kTQIndexStyleEditorParagraphDirectionKey, ObjectRef(Number::withBool(false))}});
    isRTL_ = settings.boolForKey(kTQIndexStyleEditorParagraphDirectionKey);
}

TQIndexStyleEditor::~TQIndexStyleEditor() = default;

QString TQIndexStyleEditor::titleFormat() const { return StyleUITr::tr("Index style: %1"); }

void TQIndexStyleEditor::buildBody(QVBoxLayout& body) {
    QWidget* parent = body.parentWidget();
    direction_ = new QToolButton(parent);
    direction_->setObjectName(QStringLiteral("directionButton"));
    direction_->setToolTip(StyleUITr::tr("Direction of the previews"));
    // The parent widget is the connection's context, so the connection ends when that widget is
    // destroyed.
    QObject::connect(direction_, &QToolButton::clicked, parent, [this] { directionClicked(); });
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(direction_);
    body.addLayout(top);
    // The hook is read once per build; a maker bound later does not replace the placeholder in a
    // body already built. The maker may also return null, hence the separate test of controls_
    // below.
    if (const TQIndexDisplayAttributesControlsMaker& make = TQIndexDisplayAttributesControlsMakerHook().get(); make)
        controls_ = make(parent, *this);
    if (controls_) {
        displayView_ = controls_->view();
    } else {
        // The index interface builds these controls; until it does they are shown disabled.
        auto* placeholder = new QGroupBox(StyleUITr::tr("Index display attributes"), parent);
        auto* layout = new QVBoxLayout(placeholder);
        layout->addWidget(new QLabel(StyleUITr::tr("Sorting, grouping, layout, references and locators"), placeholder));
        placeholder->setEnabled(false);
        displayView_ = placeholder;
    }
    // Controls and placeholder get the same object name, so a lookup by name finds whichever is
    // present.
    displayView_->setObjectName(QStringLiteral("indexDisplayAttributes"));
    body.addWidget(displayView_, 1);
}

void TQIndexStyleEditor::adjustToCurrentStyle() {
    // direction_ is null until buildBody has run, and it is dereferenced below.
    if (!isWindowLoaded()) return;
    const QString image = isRTL_ ? QStringLiteral("button_direction_rtl_n") : QStringLiteral("button_direction_ltr_n");
    TQSetButtonImages(*direction_, image);
    if (controls_) controls_->adjust();
    adjustFrame();
}

void TQIndexStyleEditor::directionClicked() {
    isRTL_ = !isRTL_;
    adjustToCurrentStyle();
}

void TQIndexStyleEditor::storePreviewSettings() {
    defaults().setBoolForKey(isRTL_, kTQIndexStyleEditorParagraphDirectionKey);
}

ObjectRef TQIndexStyleEditor::indexDisplayAttributeForKey(const QString& key) {
    return editedIndexStyle().attributes()->objectForKey(key);
}

void TQIndexStyleEditor::setIndexDisplayAttributeForKey(const ObjectRef& value, const QString& key) {
    if (refusedAsLocked()) return;
    const ObjectRef current = indexDisplayAttributeForKey(key);
    // Equal means the same object or isEqual, so an equal copy in a new object writes nothing and
    // does not mark the style changed.
    const bool same = current.get() == value.get() || (current && value && current->isEqual(*value));
    if (value && !same) {
        editedIndexStyle().applyOverrides(Dictionary{{key, value}});
        markChanged();
    }
    // Also run when nothing was written, so a control showing something else returns to the
    // style's value.
    adjustToCurrentStyle();
}

Ref<const Dictionary> TQIndexStyleEditor::allIndexDisplayAttributes() { return editedIndexStyle().attributes(); }

const TQParagraphDirection* TQIndexStyleEditor::indexDisplayBaseDirection() {
    return TQParagraphDirection::paragraphDirectionWithIsRTL(isRTL_);
}

}  // namespace kavrit
