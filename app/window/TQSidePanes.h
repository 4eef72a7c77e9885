#pragma once
// The controllers of the panes a document window's side pane offers (outline, story, index), in
// the order of the side-pane header's items. Each makes its view on first use and keeps what the
// document restores into it and saves from it: the outline's state and direction, the index
// pane's selected index, the story pane's selected subpane. The panes' contents are not built:
// each view is an empty pane with the pane's name.
//
// Main thread only.

#include "platform/foundation/Value.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace kavrit {

inline const QString kTQSidePaneOutline = QStringLiteral("outline");
inline const QString kTQSidePaneStory = QStringLiteral("story");
inline const QString kTQSidePaneIndex = QStringLiteral("index");

class TQSidePaneController {
public:
    virtual ~TQSidePaneController();
    TQSidePaneController(const TQSidePaneController&) = delete;
    TQSidePaneController& operator=(const TQSidePaneController&) = delete;

    const QString& identifier() const { return identifier_; }
    const QString& iconName() const { return iconName_; }
    const QString& localizedName() const { return localizedName_; }
    // Made on first use; owned by whoever takes it (the side-pane header), else by the controller.
    QWidget* view();
    // The least width the pane's view can take, in points.
    virtual unsigned minWidthForView() const { return 150; }
    // Drops what the pane holds of the document's text.
    virtual void purgeModel() {}
    virtual void setIsRTL(bool rtl) { rtl_ = rtl; }
    bool isRTL() const { return rtl_; }

protected:
    TQSidePaneController(QString identifier, QString iconName, QString localizedName);

private:
    QString identifier_, iconName_, localizedName_;
    QPointer<QWidget> view_;
    bool ownsView_ = false;
    bool rtl_ = false;
};

class TQOutlinePaneViewController final : public TQSidePaneController {
public:
    TQOutlinePaneViewController();
    // The state saved with the document; an empty one until the pane has any.
    Ref<const Dictionary> stateDictionaryXML() const;
    void setStateFromDictionaryXML(Ref<const Dictionary> state) { state_ = std::move(state); }

private:
    Ref<const Dictionary> state_;
};

class TQStoryPaneViewController final : public TQSidePaneController {
public:
    TQStoryPaneViewController();
    const QString& selectedSubpane() const { return subpane_; }
    void selectSubpane(QString subpane) { subpane_ = std::move(subpane); }

private:
    QString subpane_;
};

class TQIndexPaneViewController final : public TQSidePaneController {
public:
    TQIndexPaneViewController();
    const QString& selectedDocumentIndexID() const { return indexID_; }
    void selectDocumentIndexWithID(QString identifier) { indexID_ = std::move(identifier); }

private:
    QString indexID_;
};

}  // namespace kavrit
