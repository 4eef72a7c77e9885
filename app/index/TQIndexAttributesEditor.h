#pragma once
// The modal panel that names one document index and sets how it is generated: its index style
// (a style of the document's style set) and the settings it overrides, edited in the display
// attributes tabs. The panel works on a copy: the caller gets the attributes and the name back
// only after Save. Save Style folds the overrides into the style, New Style makes a copy of the
// style with the overrides under a name asked for ("%1 copy" proposed), Delete Style removes the
// style from the set while the index keeps it (shown as a private style) until another is picked;
// these three act on the style set at once. Return in the name field saves. Main thread only.

#include "app/styleui/TQIndexStyleEditor.h"
#include "app/views/TQHooterViewOwner.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace kavrit {

class TQIndexDisplayAttributesController;
class TQIndexStyle;
class TQStyleNameCombo;
struct TQStringPanelRequest;

class TQIndexAttributesEditor final : public QDialog,
                                      public TQIndexDisplayAttributesControllerOwner,
                                      public TQHooterViewOwner {
    Q_OBJECT
public:
    struct Result {
        Ref<const Dictionary> attributes;
        Ref<const AttributedString> name;
    };
    // Asks for a new style's name; none when cancelled.
    using NameGetter = std::function<std::optional<QString>(const TQStringPanelRequest& request)>;

    // The one entry: the panel run over copies; none when cancelled.
    static std::optional<Result> editIndexAttributes(const Dictionary& attributes, Ref<TQStyleEnvironment> environment,
                                                     const AttributedString& name,
                                                     const TQParagraphDirection* baseDirection, QWidget* parent);

    TQIndexAttributesEditor(const Dictionary& attributes, Ref<TQStyleEnvironment> environment,
                            const AttributedString& name, const TQParagraphDirection* baseDirection,
                            QWidget* parent = nullptr);
    ~TQIndexAttributesEditor() override;

    // The modal loop; true when it ended through Save.
    bool runPanel();
    bool finishedOK() const { return finishedOK_; }
    Result result() const;

    // The style under "index-style"; null when there is none.
    Ref<TQIndexStyle> currentStyle() const;
    bool hasOverrides() const { return attributes_->count() > 1; }
    const Ref<Dictionary>& attributes() const { return attributes_; }
    void applyIndexStyle(const Ref<TQIndexStyle>& style);
    void adjust();
    void adjustStyleButtons();
    void saveStyle();
    void newStyle();
    void deleteStyle();
    void save();
    void setNameGetter(NameGetter getter) { nameGetter_ = std::move(getter); }

    TQHooterView* nameField() const { return nameField_; }
    TQStyleNameCombo* styleCombo() const { return styleCombo_; }
    QPushButton* saveStyleButton() const { return saveStyleButton_; }
    QPushButton* newStyleButton() const { return newStyleButton_; }
    QPushButton* deleteStyleButton() const { return deleteStyleButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    TQIndexDisplayAttributesController& displayAttributesController() const { return *controller_; }

    // ---- TQIndexDisplayAttributesControllerOwner
    TQStyleEnvironment& indexDisplayStyleEnvironment() override { return *environment_; }
    ObjectRef indexDisplayAttributeForKey(const QString& key) override;
    void setIndexDisplayAttributeForKey(const ObjectRef& value, const QString& key) override;
    Ref<const Dictionary> allIndexDisplayAttributes() override { return attributes_; }
    const TQParagraphDirection* indexDisplayBaseDirection() override { return baseDirection_; }

    // ---- TQHooterViewOwner of the name field
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    bool hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) override;

private:
    Ref<Dictionary> attributes_;
    Ref<const AttributedString> name_;
    Ref<TQStyleEnvironment> environment_;
    const TQParagraphDirection* baseDirection_;
    bool finishedOK_ = false;
    NameGetter nameGetter_;

    TQHooterView* nameField_;
    TQStyleNameCombo* styleCombo_;
    QPushButton* saveStyleButton_;
    QPushButton* newStyleButton_;
    QPushButton* deleteStyleButton_;
    QPushButton* saveButton_;
    QPushButton* cancelButton_;
    std::unique_ptr<TQIndexDisplayAttributesController> controller_;
};

}  // namespace kavrit
