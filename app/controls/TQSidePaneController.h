#pragma once
// The controller of one pane a document window's side pane offers: its identification, the
// picture and name of its header item, its view made on first use, its least width and the
// direction it follows. The panes themselves (outline, story, index) derive from it in the rows
// that build them; the window keeps one of each.
//
// Main thread only.

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kavrit {

inline const QString kTQSidePaneOutline = QStringLiteral("outline");
inline const QString kTQSidePaneStory = QStringLiteral("story");
inline const QString kTQSidePaneIndex = QStringLiteral("index");

// The large grey caption a pane shows in its list's place ("No Story Points in Document"): centred,
// wrapped, 22 points.
QLabel* TQMakeSidePaneNotice(QWidget* parent, const QString& objectName);
// A pane's view: named, on the side pane's light grey, its column a vertical layout without margins
// or spacing. The view is the layout's parent.
QVBoxLayout* TQMakeSidePaneRoot(QWidget* root, const QString& objectName);

class TQSidePaneController {
public:
    virtual ~TQSidePaneController();
    TQSidePaneController(const TQSidePaneController&) = delete;
    TQSidePaneController& operator=(const TQSidePaneController&) = delete;

    const QString& identifier() const { return identifier_; }
    const QString& iconName() const { return iconName_; }
    const QString& localizedName() const { return localizedName_; }
    // Made on first use by makeView; owned by whoever takes it (the side-pane header), else by the
    // controller.
    QWidget* view();
    // The least width the pane's view can take, in points.
    virtual unsigned minWidthForView() const { return 150; }
    // Drops what the pane holds of the document's text.
    virtual void purgeModel() {}
    virtual void setIsRTL(bool rtl) { rtl_ = rtl; }
    bool isRTL() const { return rtl_; }

protected:
    TQSidePaneController(QString identifier, QString iconName, QString localizedName);
    // The pane's view; by default an empty pane showing the pane's name.
    virtual QWidget* makeView();

private:
    QString identifier_, iconName_, localizedName_;
    QPointer<QWidget> view_;
    bool ownsView_ = false;
    bool rtl_ = false;
};

}  // namespace kavrit
