#pragma once
// Autotitle flows: one numbering sequence of the autotitle setup (the titles of one kind at one
// level). A flow says how its autotitles are numbered (notation, first number, step, restart with
// the enclosing level), how they look in each place they are shown (a main format and up to four
// own formats, the main one serving where the flow has none), what comes before a new one and how
// the paragraphs under it are indented. Unlike the inline objects a flow is edited in place (the
// setup editor); autotitles name their flow only by its flow spec.

#include "model/content/TQAutotitleFormat.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAutotitleInsertionPrefixType;
class TQNumericNotationType;
class TQStyleSet;

// The fields of a flow (initWithName:regularFormat:mentionFormat:...). The defaults are those of
// a new flow, but for the formats and the indents.
struct TQAutotitleFlowFields {
    QString name{};
    Ref<const TQAutotitleFormat> regularFormat{};
    // Null: the main format serves.
    Ref<const TQAutotitleFormat> mentionFormat{};
    Ref<const TQAutotitleFormat> tocFormat{};
    Ref<const TQAutotitleFormat> outlineFormat{};
    Ref<const TQAutotitleFormat> xRefFormat{};
    bool shouldAskForTitle = true;
    bool shouldIncludeInTOC = true;
    bool listSeparatelyInTOC = true;
    // Null: arabic.
    const TQNumericNotationType* numberingNotation = nullptr;
    std::int64_t firstIndex = 1;
    std::int64_t indexIncrementation = 1;
    bool resetNumberingForParentLevel = true;
    // Null: a return.
    const TQAutotitleInsertionPrefixType* insertionPrefixType = nullptr;
    double continuationParagraphIndent = 36;
    double continuationParagraphMargin = 36;
};

class TQAutotitleFlow final : public Object, public TQXMLCoding {
public:
    // A flow without a main format gets the elements of a new one without paragraph attributes.
    explicit TQAutotitleFlow(TQAutotitleFlowFields fields);
    // A new flow for the level (initWithName:styleSet:forLevel:): the main format "Number: ",
    // the number, "Title: ", the title, in the style set's default paragraph style (its first one
    // when it has no default; none without a style set); the indent and margin 36 points a level
    // from 36 at level 0 (0 for a negative level).
    TQAutotitleFlow(const QString& name, const TQStyleSet* styleSet, std::int64_t level);
    TQAutotitleFlow(const TQAutotitleFlow& other) = default;

    // The main format of a new flow.
    static TQAutotitleFormatElements defaultRegularFormatElements();

    const QString& name() const { return fields_.name; }
    // Never null.
    const Ref<const TQAutotitleFormat>& regularFormat() const { return fields_.regularFormat; }
    // The flow's own format, or the main one.
    const Ref<const TQAutotitleFormat>& mentionFormat() const { return ownOrRegular(fields_.mentionFormat); }
    const Ref<const TQAutotitleFormat>& tocFormat() const { return ownOrRegular(fields_.tocFormat); }
    const Ref<const TQAutotitleFormat>& outlineFormat() const { return ownOrRegular(fields_.outlineFormat); }
    const Ref<const TQAutotitleFormat>& xRefFormat() const { return ownOrRegular(fields_.xRefFormat); }
    bool hasSeparateMentionFormat() const { return bool(fields_.mentionFormat); }
    bool hasSeparateTOCFormat() const { return bool(fields_.tocFormat); }
    bool hasSeparateOutlineFormat() const { return bool(fields_.outlineFormat); }
    bool hasSeparateXRefFormat() const { return bool(fields_.xRefFormat); }
    // What the outline shows and edits: the outline format and the main format with their tabs
    // and line breaks as spaces (made when the formats are set, so readers on any thread share
    // them).
    const Ref<const TQAutotitleFormat>& effectiveOutlineFormat() const { return cacheEffectiveOutlineFormat_; }
    const Ref<const TQAutotitleFormat>& effectiveOutlineEditFormat() const { return cacheEffectiveOutlineEditFormat_; }

    bool shouldAskForTitle() const { return fields_.shouldAskForTitle; }
    bool shouldIncludeInTOC() const { return fields_.shouldIncludeInTOC; }
    bool listSeparatelyInTOC() const { return fields_.listSeparatelyInTOC; }
    // Never null.
    const TQNumericNotationType* numberingNotation() const { return fields_.numberingNotation; }
    std::int64_t firstIndex() const { return fields_.firstIndex; }
    std::int64_t indexIncrementation() const { return fields_.indexIncrementation; }
    bool resetNumberingForParentLevel() const { return fields_.resetNumberingForParentLevel; }
    // Never null.
    const TQAutotitleInsertionPrefixType* insertionPrefixType() const { return fields_.insertionPrefixType; }
    double continuationParagraphIndent() const { return fields_.continuationParagraphIndent; }
    double continuationParagraphMargin() const { return fields_.continuationParagraphMargin; }
    const TQAutotitleFlowFields& fields() const { return fields_; }

    void setName(const QString& name) { fields_.name = name; }
    // Null is ignored: a flow always has a main format.
    void setRegularFormat(Ref<const TQAutotitleFormat> format);
    // Null removes the flow's own format, so the main one serves again.
    void setMentionFormat(Ref<const TQAutotitleFormat> format) { fields_.mentionFormat = std::move(format); }
    void setTocFormat(Ref<const TQAutotitleFormat> format) { fields_.tocFormat = std::move(format); }
    void setOutlineFormat(Ref<const TQAutotitleFormat> format);
    void setXRefFormat(Ref<const TQAutotitleFormat> format) { fields_.xRefFormat = std::move(format); }
    void setShouldAskForTitle(bool flag) { fields_.shouldAskForTitle = flag; }
    void setShouldIncludeInTOC(bool flag) { fields_.shouldIncludeInTOC = flag; }
    void setListSeparatelyInTOC(bool flag) { fields_.listSeparatelyInTOC = flag; }
    // Null sets arabic.
    void setNumberingNotation(const TQNumericNotationType* notation);
    void setFirstIndex(std::int64_t index) { fields_.firstIndex = index; }
    void setIndexIncrementation(std::int64_t step) { fields_.indexIncrementation = step; }
    void setResetNumberingForParentLevel(bool flag) { fields_.resetNumberingForParentLevel = flag; }
    // Null sets a return.
    void setInsertionPrefixType(const TQAutotitleInsertionPrefixType* type);
    void setContinuationParagraphIndent(double indent) { fields_.continuationParagraphIndent = indent; }
    void setContinuationParagraphMargin(double margin) { fields_.continuationParagraphMargin = margin; }

    // Makes every format the flow has valid for the level, by the rules of its place.
    void fixForLevel(std::int64_t level);
    static TQAutotitleFormatRules regularFormatRules() { return {.mayContainPageNumbers = false}; }
    static TQAutotitleFormatRules mentionFormatRules() { return {}; }
    static TQAutotitleFormatRules tocFormatRules() { return {}; }
    static TQAutotitleFormatRules outlineFormatRules() {
        return {.isPlainText = true,
                .mayHaveParagraphAttributes = false,
                .mayContainPageNumbers = false,
                .mayContainLineBreaks = false};
    }
    static TQAutotitleFormatRules xRefFormatRules() {
        return {.mayHaveParagraphAttributes = false, .mayContainPageNumbers = false};
    }

    // Every archived field, own formats present in both or in neither; the caches are not compared.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // "name", "main-format", the own formats, then the numbering, insertion and indent fields.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Missing numbers read as those of a new flow; a flow without "name" is read with the empty
    // name, one without "main-format" with the main format of a new flow (both logged).
    static Ref<TQAutotitleFlow> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    const Ref<const TQAutotitleFormat>& ownOrRegular(const Ref<const TQAutotitleFormat>& own) const {
        return own ? own : fields_.regularFormat;
    }
    void normalizeFields();
    void refreshOutlineCaches();

    TQAutotitleFlowFields fields_;
    Ref<const TQAutotitleFormat> cacheEffectiveOutlineFormat_;
    Ref<const TQAutotitleFormat> cacheEffectiveOutlineEditFormat_;
};

}  // namespace kavrit
