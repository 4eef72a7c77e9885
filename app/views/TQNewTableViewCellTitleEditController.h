#pragma once
// In-place editing of a row's title in a side pane: the controller puts the title into the
// rich-text field of the row's content view, is that field's owner, passes the field's questions
// to the side pane (its owner) and reports edits that change the text's height and the end of
// editing (the field losing the focus). It answers the field's track-changes questions from the
// owner's provider, leaving edits by the blocked author untracked. Main thread only.
#include "app/controls/TQNewTableViewCellView.h"
#include "app/views/TQRichTextField.h"

#include "editing/TQTextEditorOwner.h"

#include <QPointer>

#include <memory>

namespace kavrit {

class TQChangeAuthor;
class TQNewTableViewCellTitleEditController;

// A row view whose title can be edited in place.
class TQNewTableViewCellTitleEditControllerContentView {
public:
    virtual ~TQNewTableViewCellTitleEditControllerContentView() = default;
    virtual QWidget* contentWidget() = 0;
    virtual TQRichTextField& editField() = 0;
    virtual double rowHeightForWidth(double width) = 0;
    virtual double minWidth() = 0;
};

class TQNewTableViewCellTitleEditControllerOwner {
public:
    virtual ~TQNewTableViewCellTitleEditControllerOwner() = default;
    virtual const TQStyleEnvironment*
    styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController& controller) = 0;
    // Editing ended: take the edited title.
    virtual void flushEditingForCellTitleEditController(TQNewTableViewCellTitleEditController& controller) = 0;
    // The field's text height changed: lay the row out again.
    virtual void adjustHeightForCellTitleEditController(TQNewTableViewCellTitleEditController& controller) = 0;
    virtual TQTrackChangesInfoProvider*
    trackChangesInfoProviderForCellTitleEditController(TQNewTableViewCellTitleEditController& controller) = 0;
    // Nothing: not answered, so the field handles the command or key.
    virtual std::optional<bool> cellTitleEditControllerDoCommandBySelector(TQNewTableViewCellTitleEditController&,
                                                                           TQCommandId) {
        return std::nullopt;
    }
    virtual std::optional<bool> cellTitleEditControllerPerformKeyEquivalent(TQNewTableViewCellTitleEditController&,
                                                                            const QKeyEvent&) {
        return std::nullopt;
    }
};

class TQNewTableViewCellTitleEditController final : public TQRichTextFieldOwner, public TQTrackChangesInfoProvider {
public:
    TQNewTableViewCellTitleEditController() = default;
    // The field is detached and disabled.
    ~TQNewTableViewCellTitleEditController() override;

    // Not retained.
    void setOwner(TQNewTableViewCellTitleEditControllerOwner* owner) { owner_ = owner; }
    void setTitle(Ref<const AttributedString> title) { title_ = std::move(title); }
    const Ref<const AttributedString>& title() const { return title_; }
    void setEnclosingFormat(Ref<const AttributedString> format, std::uint64_t offset) {
        enclosingFormat_ = std::move(format);
        enclosingFormatOffset_ = offset;
    }
    // Edits by this author are not tracked.
    void setBlockedChangeAuthor(Ref<const TQChangeAuthor> author);
    // Not owned: its widget belongs to the row (or to the cell view made here).
    void setCellContentView(TQNewTableViewCellTitleEditControllerContentView* view);
    TQNewTableViewCellTitleEditControllerContentView* cellContentView() const { return contentView_; }
    // Made on first request, 100 by 20, holding the content view.
    TQNewTableViewCellView* cellView();

    void startEditing();
    void moveToTitleEnd();
    Ref<const AttributedString> modifiedTitle() const;
    double rowHeightForWidth(double width);

    // ---- TQRichTextFieldOwner
    const TQStyleEnvironment* styleEnvironmentForField(TQRichTextField& field) override;
    TQTrackChangesInfoProvider* trackChangesInfoProviderForField(TQRichTextField&) override { return this; }
    TQContextColor hyperlinkColor() override;
    bool fieldDoCommandBySelector(TQRichTextField& field, TQCommandId command) override;
    bool fieldPerformKeyEquivalent(TQRichTextField& field, const QKeyEvent& event) override;
    void fieldTextDidChange(TQRichTextField& field) override;
    void fieldDidLoseFocus(TQRichTextField& field) override;

    // ---- TQTrackChangesInfoProvider: the owner's provider's author unless it is the blocked one;
    // no comments author; always the mode that shows changes; the provider's authors and colours
    Ref<const TQChangeAuthor> changeAuthor() const override;
    Ref<const TQChangeAuthor> annotationsAuthor() const override { return nullptr; }
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override;
    std::vector<Ref<const TQChangeAuthor>> trackChangesAuthorTable() const override;
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const override;

private:
    TQTrackChangesInfoProvider* ownerProvider() const;

    TQNewTableViewCellTitleEditControllerOwner* owner_ = nullptr;
    Ref<const AttributedString> title_;
    Ref<const AttributedString> enclosingFormat_;
    std::uint64_t enclosingFormatOffset_ = 0;
    Ref<const TQChangeAuthor> blockedChangeAuthor_;
    TQNewTableViewCellTitleEditControllerContentView* contentView_ = nullptr;
    std::unique_ptr<TQNewTableViewCellView> cellView_;
};

}  // namespace kavrit
