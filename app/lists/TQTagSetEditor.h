#pragma once
// The one-line tag field. Its text is one placeholder U+F701 per complete tag, carrying a
// TQTagToken under kCustomInlineKey and drawn as a badge with the tag's picture, then any typed
// words and commas, and the end-of-text character. A comma typed anywhere turns every typed word
// into a token at the caret's place (lowercased, repeats dropped) and tells the owner; Return packs
// the same way and is consumed only when that changed the text; losing the focus packs. Typing
// that leaves the complete tags alone tells the owner nothing. Main thread only.

#include "app/services/TQInterfaceImage.h"
#include "app/views/TQHooterView.h"

#include "model/content/TQTagSet.h"

#include "app/lists/TQBadgeRendering.h"
#include "platform/foundation/NotificationCenter.h"
#include "shaping/TQGlyphGenerationServices.h"

#include <QImage>

#include <cstdint>

namespace kavrit {

// The object a tag placeholder carries; its glypher draws the tag's badge.
class TQTagToken final : public Object, public TQCustomInlineGlyphing {
public:
    explicit TQTagToken(Ref<const TQTag> tag) : tag_(std::move(tag)) {}
    const Ref<const TQTag>& tag() const { return tag_; }
    // A badge with the picture the shared tag manager gives the value now.
    Ref<const TQGlypher> copyGlypher() const override;
    bool shouldEditOnDoubleClick() const { return false; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return tag_->hash(); }
    QString className() const override { return QStringLiteral("TQTagToken"); }

private:
    Ref<const TQTag> tag_;
};

// A tag's badge, its picture fixed when made.
class TQTagRendering final : public TQBadgeRendering {
public:
    TQTagRendering(Ref<const TQTag> tag, QImage image);
    const Ref<const TQTag>& tag() const { return tag_; }
    bool hasImage() const { return !image_.isEmpty(); }

    QString badgeText() const override { return tag_->value(); }
    const TQInterfaceImage* badgeImage() const override { return hasImage() ? &image_ : nullptr; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return tag_->hash(); }
    QString className() const override { return QStringLiteral("TQTagRendering"); }

private:
    Ref<const TQTag> tag_;
    TQInterfaceImage image_;
};

// The field's text of a set: one placeholder a tag, in order, and the end-of-text character. A
// tag index given comes back as that tag's text offset (the count: after the last; larger: 0).
Ref<AttributedString> TQTagSetEditorString(const TQTagSet& set, std::uint64_t* referenceIndex = nullptr);
// The placeholders' tags in order; typed text is ignored.
Ref<const TQTagSet> TQTagSetOfCompleteTagsInEditorString(const AttributedString& text);
// Placeholders and typed words (split at commas and placeholders, lowercased, spaces kept) as tags,
// the first of each value kept. An offset given comes back as the index, among the tags, of the
// first token or word starting at or after it.
Ref<const TQTagSet> TQTagSetWithTagSetEditorString(const AttributedString& text,
                                                   std::uint64_t* referenceOffset = nullptr);

class TQTagSetEditor final : public TQHooterView {
    Q_OBJECT
public:
    explicit TQTagSetEditor(QWidget* parent = nullptr);
    ~TQTagSetEditor() override;

    void setDefaultFlags() override;
    // Shows the set without telling the owner.
    void setTagSet(const TQTagSet* set);
    // The text's tags, typed words counted.
    Ref<const TQTagSet> tagSet() const;
    const Ref<const TQTagSet>& lastTagSet() const { return lastTagSet_; }
    // Typed words become tokens at the caret's place; false when the text stays as it was.
    bool packTags();

    void hooterViewTextDidChange(TQHooterView& field) override;
    void hooterViewDidLoseFocus(TQHooterView& field) override;
    bool hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) override;

private:
    // Replaces the text by the packed one and places the caret; false when it was already packed.
    bool replaceWithPackedText(bool evenWhenUnchanged);

    Ref<const TQTagSet> lastTagSet_;
};

}  // namespace kavrit
