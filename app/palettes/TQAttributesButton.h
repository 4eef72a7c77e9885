#pragma once
// The attributes buttons: an icon, then a rounded caption with a style name, a short description of
// the attribute overrides and a small arrow. A click released on the caption opens an attributes
// popover beside it; every change applied there comes back to the button, which keeps it and
// tells attributesChosen. TQAttributesButton is the abstract base, TQCharacterAttributesButton the
// one for character attributes. The popovers come from the style interface through a maker hook it
// binds at start-up (tests bind their own with a ScopedHook). Main thread only.
#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace kavrit {

class TQStyleSet;

// An attributes popover of the style interface: it edits a copy of the attributes it is given.
class TQAttributesPopover : public QObject {
    Q_OBJECT
public:
    virtual void setStyleSet(TQStyleSet* styleSet) = 0;
    virtual void setAttributes(const Dictionary& attributes) = 0;
    virtual Ref<const Dictionary> attributes() const = 0;
    virtual void setNoStyle(bool noStyle) = 0;
    virtual void setSupportsNullStyle(bool supports) = 0;
    virtual void setSupportsNullAttributes(bool supports) = 0;
    virtual void setNullStyleName(const QString& name) = 0;
    // Shows it beside the rectangle of the parent.
    virtual void showInParent(QWidget* parent, const QRectF& rectInParent) = 0;

signals:
    // After each change the user applies.
    void applied();
    // When the popover is finished with.
    void completed();
};

using TQAttributesPopoverMaker = std::function<std::unique_ptr<TQAttributesPopover>()>;
Hook<TQAttributesPopoverMaker>& TQCharacterAttributesPopoverMakerHook();
Hook<TQAttributesPopoverMaker>& TQParagraphAttributesPopoverMakerHook();
Hook<TQAttributesPopoverMaker>& TQSectionAttributesPopoverMakerHook();

struct TQAttributesButtonOptions {
    bool supportsNullStyle = false;
    bool supportsNullAttributes = false;
    bool noStyle = false;
    // Also the name shown when the attributes name no style (the null value).
    QString nullStyleName;
};

class TQAttributesButton : public QWidget {
    Q_OBJECT
public:
    explicit TQAttributesButton(QWidget* parent = nullptr);
    ~TQAttributesButton() override;

    void setStyleSet(TQStyleSet* styleSet);
    TQStyleSet* styleSet() const { return styleSet_; }
    void setOptions(const TQAttributesButtonOptions& options) { options_ = options; }
    const TQAttributesButtonOptions& options() const { return options_; }

    // Keeps a copy, redraws and sets the tool tip; tells attributesChosen when notify is set.
    void setAttributes(const Dictionary& attributes, bool notify = false);
    const Dictionary& attributes() const { return attributes_; }
    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool on);

    // Made on first use, handed the options; none without a maker.
    TQAttributesPopover* popover();
    void presentPopover();
    // The next click makes a new popover.
    void dismissPopover();

    // "Style, description", or the style name alone without a description.
    QString buttonTitle() const;
    // The bounds without the icon strip of 32 points at the left; only it takes clicks.
    QRectF buttonFrame() const;

    virtual QString styleName() const = 0;
    // Empty when there is none.
    virtual QString attributesDescription() const = 0;
    // What the button is for, for the tool tip.
    virtual QString buttonCaption() const = 0;

signals:
    // The user applied a change in the popover; attributes() holds it.
    void attributesChosen();

protected:
    virtual std::unique_ptr<TQAttributesPopover> makePopover() = 0;
    // A popover of the maker (none while unbound) given the style set and the attributes, its
    // completion dismissing it and each applied change coming back with notify set.
    std::unique_ptr<TQAttributesPopover> makePopoverWith(const TQAttributesPopoverMaker& maker);
    // Drawn at the left; the base draws none.
    virtual void drawIcon(QPainter& painter, const QRectF& strip) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TQStyleSet* styleSet_ = nullptr;
    TQAttributesButtonOptions options_;
    Dictionary attributes_;
    bool clickHilight_ = false;
    bool tracking_ = false;
    bool inside_ = false;
    std::unique_ptr<TQAttributesPopover> popover_;
    std::unique_ptr<TQAttributesPopover> retired_;
};

// Character attributes under the model's keys; the style under kCharacterStyleKey, or the null
// value for no style.
class TQCharacterAttributesButton final : public TQAttributesButton {
    Q_OBJECT
public:
    using TQAttributesButton::TQAttributesButton;

    // The null style name for the null value, else the style's name with "+" when overridden.
    QString styleName() const override;
    // "Family Face 12pt" from the resolved font and size; empty without a size.
    QString attributesDescription() const override;
    QString buttonCaption() const override;

protected:
    std::unique_ptr<TQAttributesPopover> makePopover() override;
};

}  // namespace kavrit
