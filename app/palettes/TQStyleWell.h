#pragma once
// The style well of the document window's toolbar: the character style and the paragraph style of
// the selection on two lines ("Character: NAME" above "Paragraph: NAME", shortened to "Char:" and
// "Par:" and then to the bare name when the line is too narrow), drawn with the program's own
// string drawing in the 9-point system font, starting at the right edge in a right-to-left
// interface. A click released on a line asks the delegate to edit that style. A disabled well
// ignores clicks and draws its texts in mid grey; in a window that is not main it draws at half
// opacity. Geometry is y-up in the well's bounds. Main thread only.
#include "app/services/TQView.h"

#include <QString>

namespace kavrit {

class TQStyleWell;

class TQStyleWellDelegate {
public:
    virtual ~TQStyleWellDelegate() = default;
    virtual void styleWellEditCharacterStyle(TQStyleWell* well) = 0;
    virtual void styleWellEditParagraphStyle(TQStyleWell* well) = 0;
};

class TQStyleWell final : public TQView {
    Q_OBJECT
public:
    enum Part : int { none = 0, characterLine = 1, paragraphLine = 2 };

    // minSize, empty texts, enabled.
    explicit TQStyleWell(QWidget* parent = nullptr);
    ~TQStyleWell() override;

    static Size minSize();
    static Size maxSize();

    // Nothing happens for the text shown already.
    void setCharacterStyleText(const QString& text);
    void setParagraphStyleText(const QString& text);
    const QString& characterStyleText() const { return characterText_; }
    const QString& paragraphStyleText() const { return paragraphText_; }
    void setDelegate(TQStyleWellDelegate* delegate) { delegate_ = delegate; }
    void setHilightForPart(bool hilight, int part);
    int hilitedPart() const { return hilited_; }
    // 0: the whole well; 1 the upper, character line; 2 the lower, paragraph line.
    Rect rectForPart(int part) const;
    // What the line shows in its width: the long form, else the short form, else the bare name.
    QString displayedTextForPart(int part) const;

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Point viewPoint(QPointF p) const { return MakePoint(p.x(), height() - p.y()); }
    bool isInMainWindow() const;
    void drawStyleName(TQGraphicsContext& context, int part) const;

    QString characterText_, paragraphText_;
    TQStyleWellDelegate* delegate_ = nullptr;
    int hilited_ = none;
    int pressed_ = none;
};

}  // namespace kavrit
