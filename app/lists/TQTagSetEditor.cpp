// The tag field, its tokens and the conversions between tag sets and the field's text.

#include "app/lists/TQTagSetEditor.h"

#include "app/controls/TQControlDrawing.h"
#include "app/lists/TQTagInfo.h"
#include "app/lists/TQTagManager.h"

#include "shaping/TQGlyphArray.h"

#include "base/TQSpecialStrings.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>

namespace kavrit {

namespace {

// Drops a repeat and keeps the earlier tag at its place, so the order of first appearance
// survives.
void appendUnique(TQTagArray& tags, Ref<const TQTag> tag) {
    const bool present =
        std::any_of(tags.begin(), tags.end(), [&](const Ref<const TQTag>& t) { return t->isEqualToTag(*tag); });
    if (!present) tags.push_back(std::move(tag));
}

// The pointer is borrowed from the text's attributes, so use it only while that text lives.
// Callers check it for null, as a placeholder character need not carry a token.
const TQTagToken* tokenAt(const AttributedString& text, std::uint64_t index) {
    const ObjectRef value = text.attributeAtIndex(kCustomInlineKey, index);
    return objectCast<const TQTagToken>(value.get());
}

// Where the typed text ends: before the end-of-text character when there is one.
std::uint64_t textEnd(const AttributedString& text) {
    const std::uint64_t length = text.length();
    // The length test comes first, so an empty text gives 0 without reading a character. Three
    // characters with the end-of-text character last give 2.
    return length > 0 && text.unitAtIndex(length - 1) == eotString().at(0).unicode() ? length - 1 : length;
}

}  // namespace

// ---- Tokens

Ref<const TQGlypher> TQTagToken::copyGlypher() const {
    // The picture is looked up at each call, so a glypher made after a definition changed gets the
    // new one.
    return makeRef<TQTagRendering>(tag_, TQTagManager::sharedManager().tagImageForTagValue(tag_->value()));
}

bool TQTagToken::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && static_cast<const TQTagToken&>(other).tag_->isEqualToTag(*tag_);
}

TQTagRendering::TQTagRendering(Ref<const TQTag> tag, QImage image)
    : tag_(std::move(tag)), image_(image.isNull() ? TQInterfaceImage() : TQInterfaceImage::fromQImage(image)) {}

// Compares the tag and whether there is a picture, not the picture's content. The hash uses the
// tag alone, so equal renderings hash alike.
bool TQTagRendering::isEqual(const Object& other) const {
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQTagRendering&>(other);
    return o.tag_->isEqualToTag(*tag_) && o.hasImage() == hasImage();
}

// ---- Editor strings

Ref<AttributedString> TQTagSetEditorString(const TQTagSet& set, std::uint64_t* referenceIndex) {
    auto text = AttributedString::make();
    for (const Ref<const TQTag>& tag : set.tags()) {
        auto attributes = Dictionary::make();
        // A tag takes exactly one character, so a tag's index is also its text offset; the
        // reference handling below depends on that.
        attributes->setObjectForKey(makeRef<TQTagToken>(tag), kCustomInlineKey);
        text->appendAttributedString(AttributedString(QString(QChar(TQCustomInlineCharacter)), attributes));
    }
    text->appendAttributedString(AttributedString(eotString(), AttributedString::emptyAttributes()));
    // With three tags, 3 stays 3, just before the end-of-text character, while 5 becomes 0.
    if (referenceIndex) *referenceIndex = *referenceIndex <= set.tags().size() ? *referenceIndex : 0;
    return text;
}

Ref<const TQTagSet> TQTagSetOfCompleteTagsInEditorString(const AttributedString& text) {
    TQTagArray tags;
    const std::uint64_t end = textEnd(text);
    for (std::uint64_t i = 0; i < end; ++i)
        if (text.unitAtIndex(i) == TQCustomInlineCharacter)
            if (const TQTagToken* token = tokenAt(text, i)) appendUnique(tags, token->tag());
    return TQTagSet::tagSetWithTags(std::move(tags));
}

// Walks the text from one word, comma or placeholder to the next. For "plot,Twist" and offset 5,
// "plot" is tag 0, the comma is skipped, and at position 5 the reference becomes 1, the index
// "twist" then gets.
Ref<const TQTagSet> TQTagSetWithTagSetEditorString(const AttributedString& text, std::uint64_t* referenceOffset) {
    TQTagArray tags;
    std::optional<std::uint64_t> referenceIndex;
    const std::uint64_t end = textEnd(text);
    const QString& string = text.string();
    std::uint64_t p = 0;
    while (p < end) {
        // Checked only at the start of each piece, so an offset inside a word refers to what
        // follows it: offset 2 in "plot,twist" gives 1.
        if (referenceOffset && p >= *referenceOffset && !referenceIndex) referenceIndex = tags.size();
        std::uint64_t separator = p;
        while (separator < end && string.at(qsizetype(separator)) != QLatin1Char(',') &&
               string.at(qsizetype(separator)).unicode() != TQCustomInlineCharacter)
            ++separator;
        if (separator > p) {
            appendUnique(tags, TQTag::tagWithValue(string.mid(qsizetype(p), qsizetype(separator - p)).toLower()));
            p = separator;
            // The separator is left for the next pass, where it is either skipped as a comma or
            // read as a token.
            continue;
        }
        if (string.at(qsizetype(p)).unicode() == TQCustomInlineCharacter)
            if (const TQTagToken* token = tokenAt(text, p)) appendUnique(tags, token->tag());
        ++p;
    }
    // With no piece starting at or after the offset, the result is the tag count, the place after
    // the last tag.
    if (referenceOffset) *referenceOffset = referenceIndex.value_or(tags.size());
    return TQTagSet::tagSetWithTags(std::move(tags));
}

// ---- The field

TQTagSetEditor::TQTagSetEditor(QWidget* parent) : TQHooterView(parent), lastTagSet_(TQTagSet::tagSet()) {
    // Set here because virtual calls made while the base is being constructed don't reach this
    // class's override.
    setDefaultFlags();
    adjustToFlags();
    auto changed = [this] { refreshRendering(); };
    connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoModified, this, changed);
    connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoDeleted, this, changed);
    setText(*TQTagSetEditorString(*lastTagSet_));
}

TQTagSetEditor::~TQTagSetEditor() = default;

void TQTagSetEditor::setDefaultFlags() {
    TQHooterView::setDefaultFlags();
    setFlags({.allowEditingCharacterAttributes = false,
              .partialCharacterAttributes = false,
              .allowEditingParagraphAttributes = false,
              .allowNormalInlines = false,
              .allowAutotitles = false,
              .allowCustomInlines = true,
              .allowMultipleParagraphs = false,
              .tabMovesToNextField = true,
              .singleLine = true});
    setEnableMarkings(false);
}

void TQTagSetEditor::setTagSet(const TQTagSet* set) {
    // Null stands for the empty set, so lastTagSet_ always holds a set. It is stored before the
    // text changes, so a change report for the new text would compare equal.
    lastTagSet_ = set ? Ref<const TQTagSet>(set) : TQTagSet::tagSet();
    setText(*TQTagSetEditorString(*lastTagSet_));
}

Ref<const TQTagSet> TQTagSetEditor::tagSet() const { return TQTagSetWithTagSetEditorString(text().attributedString()); }

bool TQTagSetEditor::replaceWithPackedText(bool evenWhenUnchanged) {
    const Range selection = selectedRange();
    // Without a selection the caret goes after the last tag.
    std::uint64_t reference = selection.location == kNotFound ? textEnd(text().attributedString()) : selection.location;
    // The reference turns from a text offset into a tag index here and back into an offset in the
    // next call. One placeholder followed by "twist," with the caret at 7 gives index 2, then
    // offset 2, after the new token.
    const Ref<const TQTagSet> set = TQTagSetWithTagSetEditorString(text().attributedString(), &reference);
    const Ref<AttributedString> packed = TQTagSetEditorString(*set, &reference);
    // Comparing characters is enough: typed words, commas and repeated tags each make the current
    // text differ from the packed one.
    if (!evenWhenUnchanged && packed->string() == text().attributedString().string()) return false;
    setText(*packed);
    // The offset counts in the packed text, so the caret can be placed only after the text is
    // replaced.
    editor().mainFlowEditor().setSelectedRange({reference, 0});
    lastTagSet_ = set;
    return true;
}

bool TQTagSetEditor::packTags() { return replaceWithPackedText(false); }

void TQTagSetEditor::hooterViewTextDidChange(TQHooterView& field) {
    if (text().attributedString().string().contains(QLatin1Char(','))) {
        replaceWithPackedText(true);
        // Tells the owner and returns without the comparison below, because packing has already
        // stored the new set in lastTagSet_ and the comparison would find no change.
        TQHooterView::hooterViewTextDidChange(field);
        return;
    }
    const Ref<const TQTagSet> complete = TQTagSetOfCompleteTagsInEditorString(text().attributedString());
    if (TQObjectsOrNilsEqual(complete, lastTagSet_)) return;
    lastTagSet_ = complete;
    TQHooterView::hooterViewTextDidChange(field);
}

void TQTagSetEditor::hooterViewDidLoseFocus(TQHooterView& field) {
    packTags();
    TQHooterView::hooterViewDidLoseFocus(field);
}

bool TQTagSetEditor::hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) {
    // The order of the two tests matters: packTags changes the text, so it must run for Return
    // only. When nothing needed packing, Return goes on to the base class.
    if (command == TQCommandId::InsertNewline && packTags()) {
        TQHooterView::hooterViewTextDidChange(field);
        return true;
    }
    return TQHooterView::hooterViewDoCommandBySelector(field, command);
}

}  // namespace kavrit
