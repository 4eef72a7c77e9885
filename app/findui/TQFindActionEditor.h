#pragma once
// The find sets window's editor of one find action: the find expression with the attributes a
// match must have, the replace expression with those it applies, where to search, whole words,
// ignore case and ignore diacritics, and a comment. It edits its own copy of the action's parts
// and builds a new action from them; every edit counts as a modification until the next load.
// Tab moves between the two expression fields. Main thread only.

#include "app/findui/TQRegexEditor.h"

#include "findsets/TQFindAction.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLineEdit;

namespace kavrit {

class TQKavritRegexField;
class TQMatchLocationPopup;

class TQFindActionEditor final : public QWidget, public TQRegexEditorDelegate {
    Q_OBJECT
public:
    explicit TQFindActionEditor(QWidget* parent = nullptr);
    ~TQFindActionEditor() override;

    // Loads the action, its styles resolved in the scope's sets (a replace style the set lacks is
    // made so that the field can show it); clears both fields' undo and the modifications.
    void pushFindAction(const TQFindAction& action, const TQFindActionStyleScope& scope);
    // A new action of what the editor shows.
    Ref<const TQFindAction> pullFindAction() const;
    std::int64_t modificationCount() const { return modifications_; }
    // The edits are given up (answered by the save question); what is shown stays.
    void resetModificationCount() { modifications_ = 0; }

    TQKavritRegexField& findField() const { return *findField_; }
    TQKavritRegexField& replaceField() const { return *replaceField_; }
    TQMatchLocationPopup& scopePopup() const { return *scope_; }
    QCheckBox& wholeWordsCheckbox() const { return *wholeWords_; }
    QCheckBox& ignoreCaseCheckbox() const { return *ignoreCase_; }
    QCheckBox& ignoreDiacriticsCheckbox() const { return *ignoreDiacritics_; }
    QLineEdit& commentField() const { return *comment_; }
    std::uint16_t matchOptions() const { return options_; }
    std::uint32_t matchLocation() const { return location_; }

signals:
    void modified();

private:
    void regexEditorRegexChanged(TQRegexEditor& editor, const Ref<const TQRegexGroup>& regex) override;
    void regexEditorAttributesChanged(TQRegexEditor& editor, bool hasFormatting) override;
    std::optional<Ref<const TQRegexGroup>> regexEditorFilterPastedRegex(TQRegexEditor& editor,
                                                                        const Ref<const TQRegexGroup>& group,
                                                                        std::int64_t offset) override;
    void regexEditorSelectionHasChanged(TQRegexEditor&, Range) override;
    bool regexEditorInsertTab(TQRegexEditor& editor) override;
    void regexEditorStyleSetChanged(TQRegexEditor& editor, const Ref<TQStyleSet>& styleSet) override;

    TQKavritRegexField* makeField(bool isReplace);
    void setMatchOptionFlag(std::uint16_t flag, bool on);
    void adjust();
    void didModify();

    TQKavritRegexField* findField_ = nullptr;
    TQKavritRegexField* replaceField_ = nullptr;
    TQMatchLocationPopup* scope_ = nullptr;
    QCheckBox* wholeWords_ = nullptr;
    QCheckBox* ignoreCase_ = nullptr;
    QCheckBox* ignoreDiacritics_ = nullptr;
    QLineEdit* comment_ = nullptr;

    Ref<const TQRegexGroup> findRegex_;
    Ref<Dictionary> findAttributes_;
    Ref<TQStyleSet> findStyleSet_;
    Ref<const TQRegexGroup> replaceRegex_;
    Ref<Dictionary> replaceAttributes_;
    Ref<TQStyleSet> replaceStyleSet_;
    std::uint32_t location_ = 0;
    std::uint16_t options_ = 0;
    QString commentText_;
    std::int64_t modifications_ = 0;
    bool adjusting_ = false;
};

}  // namespace kavrit
