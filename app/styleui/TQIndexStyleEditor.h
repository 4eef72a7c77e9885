#pragma once
// The modal editor of one index style: the frame of TQStyleEditorFrame over the index display
// attributes controls (sorting, grouping, layout, references and locators of a generated index),
// which the index interface builds through TQIndexDisplayAttributesControlsMakerHook and which
// read and change the style's attributes through the editor. Until that maker is bound a disabled
// placeholder stands in their place. An attribute set to the value it has is no change; in a
// locked set every change shows the locked-style alert and the controls show the style again. The
// direction of the previews is no change of the style and is kept in
// "TQIndexStyleEditorParagraphDirection" on Save only. Made by the style-sets editor, over a style
// of a set copy. Main thread only.

#include "app/styleui/TQStyleEditorFrame.h"

#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/Hook.h"

#include <functional>
#include <memory>

class QToolButton;
class QWidget;

namespace kavrit {

inline const QString kTQIndexStyleEditorParagraphDirectionKey = QStringLiteral("TQIndexStyleEditorParagraphDirection");

// What the index display attributes controls ask of the editor that hosts them.
class TQIndexDisplayAttributesControllerOwner {
public:
    virtual ~TQIndexDisplayAttributesControllerOwner() = default;
    // For the controls' style popups and previews.
    virtual TQStyleEnvironment& indexDisplayStyleEnvironment() = 0;
    // The edited style's attribute; null when absent.
    virtual ObjectRef indexDisplayAttributeForKey(const QString& key) = 0;
    // Never null; a container (per level, per type) comes whole with its entry changed.
    virtual void setIndexDisplayAttributeForKey(const ObjectRef& value, const QString& key) = 0;
    // What the previews render from.
    virtual Ref<const Dictionary> allIndexDisplayAttributes() = 0;
    virtual const TQParagraphDirection* indexDisplayBaseDirection() = 0;
};

// The controls the index interface builds into the editor's window.
class TQIndexDisplayAttributesControls {
public:
    virtual ~TQIndexDisplayAttributesControls() = default;
    virtual QWidget* view() = 0;
    // Every control and preview shown again from the owner.
    virtual void adjust() = 0;
};
using TQIndexDisplayAttributesControlsMaker = std::function<std::unique_ptr<TQIndexDisplayAttributesControls>(
    QWidget* parent, TQIndexDisplayAttributesControllerOwner& owner)>;
// Bound by the index interface; unbound, the editor shows a disabled placeholder.
Hook<TQIndexDisplayAttributesControlsMaker>& TQIndexDisplayAttributesControlsMakerHook();

class TQIndexStyleEditor final : public TQStyleEditorFrame, public TQIndexDisplayAttributesControllerOwner {
public:
    TQIndexStyleEditor(Ref<TQIndexStyle> style, Ref<TQStyleSet> styleSet, Ref<TQStyleEnvironment> environment,
                       TQStyleEditorOwner* owner, UserDefaults* defaults = nullptr);
    ~TQIndexStyleEditor() override;

    TQIndexStyle& editedIndexStyle() const { return static_cast<TQIndexStyle&>(*editedStyle_); }
    bool isRTL() const { return isRTL_; }
    QToolButton* directionButton() const { return direction_; }
    // The controls, or the placeholder while no maker is bound.
    QWidget* displayAttributesView() const { return displayView_; }
    void directionClicked();

    // ---- TQIndexDisplayAttributesControllerOwner
    TQStyleEnvironment& indexDisplayStyleEnvironment() override { return *environment_; }
    ObjectRef indexDisplayAttributeForKey(const QString& key) override;
    void setIndexDisplayAttributeForKey(const ObjectRef& value, const QString& key) override;
    Ref<const Dictionary> allIndexDisplayAttributes() override;
    const TQParagraphDirection* indexDisplayBaseDirection() override;

protected:
    QString titleFormat() const override;
    // Counted by the index interface's own uses; the editor adds none.
    TQAnalyticsTraceKind feature() const override { return TQAnalyticsTraceKind::StyleSetConfigure; }
    bool countsFeature() const override { return false; }
    void buildBody(QVBoxLayout& body) override;
    void registerFrontClients() override {}
    void resignFrontClients() override {}
    void adjustToCurrentStyle() override;
    void storePreviewSettings() override;

private:
    Ref<TQStyleEnvironment> environment_;
    std::unique_ptr<TQIndexDisplayAttributesControls> controls_;
    QWidget* displayView_ = nullptr;
    QToolButton* direction_ = nullptr;
    bool isRTL_ = false;
};

}  // namespace kavrit
