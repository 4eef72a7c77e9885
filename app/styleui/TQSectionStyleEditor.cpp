/*
 * Shows the edited copy of a section style in the section controls and writes their changes back
 * to that copy. A change arrives in setCurrentSectionAttribute, passes the test of its key and
 * then the lock test, and is stored as an override; adjustToCurrentStyle then refreshes the
 * controls, the palette and the frame together. The original style is not touched here, as the
 * frame applies the copy to it.
 */
#include "app/styleui/TQSectionStyleEditor.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQListSectionPalettes.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace kavrit {

TQSectionStyleEditor::TQSectionStyleEditor(Ref<TQSectionStyle> style, Ref<TQStyleSet> styleSet,
                                           TQStyleEditorOwner* owner, UserDefaults* defaults)
    : TQStyleEditorFrame(std::move(style), std::move(styleSet), owner, defaults) {}

TQSectionStyleEditor::~TQSectionStyleEditor() {
    // Must happen in this destructor: the base destructor can no longer reach this override, and
    // the palette would keep a client that is gone.
    resignFrontClients();
    if (attributeWidgets_) attributeWidgets_->setTargetEditor(nullptr);
}

QString TQSectionStyleEditor::titleFormat() const { return StyleUITr::tr("Section style: %1"); }

void TQSectionStyleEditor::buildBody(QVBoxLayout& body) {
    auto* controls = new QWidget(body.parentWidget());
    controls->setObjectName(QStringLiteral("attributeWidgets"));
    auto* grid = new QGridLayout(controls);
    attributeWidgets_ = std::make_unique<TQSectionAttributesUIController>();
    attributeWidgets_->awakeFromNib(TQBuildSectionAttributesControls(*controls, *grid));
    body.addWidget(controls, 1);
}

void TQSectionStyleEditor::registerFrontClients() {
    TQSectionPalette::sharedPalette().registerFrontSectionAttributesUIClient(this);
}

void TQSectionStyleEditor::resignFrontClients() {
    TQSectionPalette::sharedPalette().resignFrontSectionAttributesUIClient(this);
}

void TQSectionStyleEditor::wakeUp() { attributeWidgets_->setTargetEditor(this); }

Ref<const TQEffectiveSectionAttributesConcrete> TQSectionStyleEditor::getCurrentSectionAttributes() {
    // Made anew on each call, so after editStyle has put another copy in editedStyle_ the next
    // adjust shows that one.
    return makeRef<TQEffectiveSectionAttributesConcrete>(Dictionary{
        {kSectionStyleKey, ObjectRef(editedStyle_)},
        {kColumnOrderKey, ObjectRef(TQColumnOrder::leftToRight())},
    });
}

const TQColumnOrder* TQSectionStyleEditor::defaultColumnOrder() { return TQColumnOrder::leftToRight(); }

void TQSectionStyleEditor::setCurrentSectionAttribute(const QString& key, const ObjectRef& value) {
    // The order, the start and the numbering's start are the text's, not the style's: dropped
    // before the lock is asked, so one change of the user alerts once.
    if (!TQAttributeKeyGroupContains(allSectionOverrideKeys(), key)) {
        // The control already shows what the user chose; this puts it back.
        adjustToCurrentStyle();
        return;
    }
    if (refusedAsLocked()) return;
    editedSectionStyle().applyOverrideForKey(value, key);
    markChanged();
    adjustToCurrentStyle();
}

void TQSectionStyleEditor::adjustToCurrentStyle() {
    // buildBody makes attributeWidgets_, so before the window is loaded there is nothing to
    // adjust.
    if (!isWindowLoaded()) return;
    attributeWidgets_->adjust();
    TQSectionPalette::sharedPalette().adjustForSectionAttributesUIClient(this);
    adjustFrame();
}

}  // namespace kavrit
