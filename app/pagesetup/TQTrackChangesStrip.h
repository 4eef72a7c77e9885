#pragma once
// The track-changes strip of a document window: pause, the display mode, the author whose markup
// shows ("All" or one), the previous and next change of that author, and the annotations pane's
// button. It keeps no document state: it reads everything from its owner and sends every action
// there. Main thread only.

#include "app/controls/TQEnumPopups.h"

#include "platform/foundation/Object.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QPushButton;
class QToolButton;

namespace kavrit {

class TQChangeAuthor;
class TQPopupButton;

class TQTrackChangesStripOwner {
public:
    virtual ~TQTrackChangesStripOwner() = default;
    // 0 off, 1 tracking, 2 paused.
    virtual std::int32_t trackChangesMode() const = 0;
    virtual void setTrackChangesMode(std::int32_t mode) = 0;
    virtual const TQTrackChangesDisplayMode* trackChangesDisplayMode() const = 0;
    virtual void setTrackChangesDisplayMode(const TQTrackChangesDisplayMode* mode) = 0;
    // With ensureCurrent the current author is added first when missing (which may report an
    // author added).
    virtual std::vector<Ref<const TQChangeAuthor>> changeAuthorsList(bool ensureCurrent) = 0;
    // Null: every author's markup.
    virtual void setMarkupVisibleForAuthor(const TQChangeAuthor* author) = 0;
    // False when there is no further change.
    virtual bool jumpToNextRevisionOfAuthor(const TQChangeAuthor* author, bool forward) = 0;
    virtual bool annotationsPaneVisible() const = 0;
    virtual void setAnnotationsPaneVisible(bool visible) = 0;
};

class TQTrackChangesStrip final : public QWidget {
    Q_OBJECT
public:
    explicit TQTrackChangesStrip(TQTrackChangesStripOwner& owner, QWidget* parent = nullptr);
    ~TQTrackChangesStrip() override;

    // Every control in line with the owner; the author popup is filled again only when stale.
    void adjust();
    // An author was added: the popup is filled again, unless the strip is filling it now.
    void authorListChanged();
    // Null for "All".
    const TQChangeAuthor* selectedAuthor() const;
    // The picture names the pause and pane buttons show now.
    QString pauseImageName() const { return pauseImage_; }
    QString paneImageName() const { return paneImage_; }
    int authorPopupRebuilds() const { return rebuilds_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildAuthorsPopup();
    void adjustAuthorsPopup();
    void adjustShowPaneButton();
    void adjustPauseButton();
    void pauseClicked();
    void displayModeChosen();
    void authorChosen();
    void jump(bool forward);
    void paneClicked();

    TQTrackChangesStripOwner& owner_;
    bool needToRebuildAuthorsPopup_ = true;
    std::int64_t blockAuthorListUpdate_ = 0;
    int rebuilds_ = 0;
    QString pauseImage_;
    QString paneImage_;
    QToolButton* pause_ = nullptr;
    TQTrackChangesDisplayModePopup* displayMode_ = nullptr;
    TQPopupButton* authors_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* pane_ = nullptr;
};

}  // namespace kavrit
