/*
 * Puts a tracked change into words, by one of two paths. The text path walks a changed range run
 * by run, copies plain stretches, puts a name in place of inline elements, and last turns breaks
 * into signs or names. The attribute path extracts the attributes of one kind at an offset, keeps
 * those that differ from the record's originals and passes them to the describer of that kind.
 * Paragraph, list, section and page changes share describeChange, while character changes run
 * their own sequence because fonts are refined between the comparison and the description.
 */
#include "model/strings/TQChangeDescriptions.h"

#include "model/strings/TQAttributeDescriptions.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSABounderies.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQCharacterFont.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include <algorithm>
#include <functional>

namespace kavrit {

namespace {

using RangeOf = Range (*)(const AttributedString&, std::uint64_t);

struct Placeholder {
    // The key's address, so building the table reads no key; substringOfChangeDescriptionWithRange
    // follows it at lookup.
    const QString* key;
    const char* text;
    RangeOf extent;  // null: one character
};

// Order decides: the first entry whose key is present names the run, so text carrying both a table
// and a hyperlink key is shown as "<table>".
const Placeholder kPlaceholders[] = {
    {&kInlineTableKey, "<table>", &getTableRangeAtOffset},
    {&kInlineNoteKey, "<note>", nullptr},
    {&kInlineExternalCitationKey, "<citation>", &getCitationRangeAtOffset},
    {&kHyperlinkKey, "<hyperlink>", &getHyperlinkRangeAtOffset},
    {&kInlineAutotitleKey, "<autotitle>", &getAutotitleRangeAtOffset},
    {&kInlineReferenceKey, "<reference>", &getReferenceRangeAtOffset},
    {&kInlineDateKey, "<date>", nullptr},
    {&kInlineBookmarkKey, "<bookmark>", nullptr},
    {&kInlineIndexMarkKey, "<index mark>", nullptr},
    {&kInlineStoryPointKey, "<story point>", nullptr},
};

QString nameOfLoneBreak(char16_t c) {
    switch (c) {
    case TQPageStyleBreakCharacter: return TQEnumLocalizedString("<Page Style Break>");
    case TQSectionBreakCharacter: return TQEnumLocalizedString("<Section Break>");
    case TQColumnBreakCharacter: return TQEnumLocalizedString("<Column Break>");
    case 0x000C: return TQEnumLocalizedString("<Page Break>");
    default: return TQEnumLocalizedString("<Paragraph Break>");
    }
}

// Walks the text paragraph by paragraph and rewrites the break at a paragraph's last position.
// With breaks at 2 and 5 of a six-character text, the ends are 3 and 6, and positions 2 and 5
// become pilcrows.
void replaceBreaks(QString& result) {
    for (std::uint64_t offset = 0; offset < static_cast<std::uint64_t>(result.size());) {
        char16_t last = 0;
        const std::uint64_t end = findParagraphEnd(result, offset, &last);
        if (end <= offset) break;
        const auto at = static_cast<qsizetype>(end - 1);
        // The last paragraph may end with the text instead of a break; its final character is then
        // ordinary text and stays.
        if (TQUDB_IsEOT(last) || result.at(at).unicode() != last) {
            offset = end;
            continue;
        }
        // A pilcrow is as long as the break it replaces, so the size does not change and a longer
        // text keeps to pilcrows throughout.
        const QString replacement = result.size() >= 2 ? QString(QChar(0x00B6)) : nameOfLoneBreak(last);
        result.replace(at, 1, replacement);
        // Goes on behind the replacement, so a name put in is not scanned itself.
        offset = static_cast<std::uint64_t>(at + replacement.size());
    }
}

bool allWhitespace(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return TQUDBIsWhitespace(c.unicode()); });
}

// The entries of now whose values differ from those before.
Ref<Dictionary> differingValues(const Dictionary& now, const Dictionary& before) {
    auto taken = Dictionary::make();
    for (const auto& [key, value] : now) {
        const Object* old = before.rawObjectForKey(key);
        if (!value || (old && value->isEqual(*old))) continue;
        taken->setObjectForKey(value, key);
    }
    return taken;
}

// A font whose family stayed is described by its face alone.
void refineFont(Dictionary& taken, const Dictionary& before, const QString& key,
                Ref<const TQCharacterFont> (*resolve)(const Dictionary&)) {
    const auto* now = taken.valueForKey<TQCharacterFont>(key);
    if (!now) return;
    Ref<const TQCharacterFont> old(before.valueForKey<TQCharacterFont>(key));
    // The record may hold no font of its own; the one its attributes resolve to is then compared.
    if (!old) old = resolve(before);
    if (!old || now->family() != old->family()) return;
    taken.setObjectForKey(TQCharacterFont::characterFontWithFamilyFace(std::nullopt, now->face()), key);
}

using Extract = std::function<Ref<Dictionary>(const Dictionary&)>;
using Describe = QString (*)(const Dictionary&, const QString&, const QString&);

QString describeChange(const AttributedString& s, const TQAttributesChange& change, std::uint64_t offset,
                       const Extract& extract, Describe describe) {
    if (offset >= s.length()) return QString();
    const Ref<Dictionary> now = extract(*s.attributesAtIndex(offset));
    const Ref<Dictionary> taken = differingValues(*now, *change.originalAttributes());
    if (taken->isEmpty()) return QString();
    return describe(*taken, QStringLiteral(", "), QString());
}

}  // namespace

QString substringOfChangeDescriptionWithRange(const AttributedString& s, Range range) {
    TQRaiseIfRangeOutsideString(s, range, "substringOfChangeDescriptionWithRange");
    // For a range of 5000 characters from 10, the walk stops at 2058.
    const std::uint64_t limit = range.location + std::min(range.length, kTQChangeDescriptionLimit);
    QString result;
    // Start of the plain text not yet copied; i runs ahead of it until a placeholder or the limit
    // is met.
    std::uint64_t plainStart = range.location;
    std::uint64_t i = range.location;
    while (i < limit) {
        Range run;
        const AttributedString::Attributes attributes = s.attributesAtIndex(i, &run);
        const Placeholder* found = nullptr;
        for (const Placeholder& p : kPlaceholders)
            if (attributes->rawObjectForKey(*p.key)) {
                found = &p;
                break;
            }
        if (!found) {
            // Moves on by a whole attribute run, since the keys cannot change inside it; i + 1
            // guarantees progress.
            i = std::max(run.end(), i + 1);
            continue;
        }
        result += s.substringFromRange({plainStart, i - plainStart});
        result += TQEnumLocalizedString(found->text);
        // An extent covers the whole element, so a hyperlink of 12 characters gives one name, also
        // when the range begins in its middle.
        const std::uint64_t next = found->extent ? found->extent(s, i).end() : i + 1;
        i = std::max(next, i + 1);
        plainStart = i;
    }
    // A placeholder may have carried the walk past the limit: then nothing plain is left.
    const std::uint64_t plainEnd = std::min(i, limit);
    if (plainEnd > plainStart) result += s.substringFromRange({plainStart, plainEnd - plainStart});
    // Must come before the whitespace test: two breaks alone become two pilcrows and stay visible,
    // where they could otherwise pass as hidden characters.
    replaceBreaks(result);
    if (!result.isEmpty() && allWhitespace(result)) result = TQEnumLocalizedString("<hidden characters>");
    return result;
}

QString descriptionForCharacterAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                        std::uint64_t offset) {
    if (offset >= s.length()) return QString();
    const Dictionary& before = *change.originalAttributes();
    const Ref<Dictionary> now = dictionaryByExtractingCharacterAttributes(*s.attributesAtIndex(offset));
    const Ref<Dictionary> taken = differingValues(*now, before);
    // Both fonts are refined before they are compared below, and before raw pointers to them are
    // taken, since refineFont replaces the entries.
    refineFont(*taken, before, kCharacterMainFontKey, &resolveMainFont);
    refineFont(*taken, before, kCharacterSecondaryFontKey, &resolveSecondaryFont);
    const Object* main = taken->rawObjectForKey(kCharacterMainFontKey);
    const Object* secondary = taken->rawObjectForKey(kCharacterSecondaryFontKey);
    // The main font stays, so this removal cannot leave the set empty.
    if (main && secondary && secondary->isEqual(*main)) taken->removeObjectForKey(kCharacterSecondaryFontKey);
    if (taken->isEmpty()) return QString();
    return describeCharacterAttributesWithSeperator(*taken, QStringLiteral(", "), QString());
}

QString descriptionForParagraphAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                        std::uint64_t offset) {
    return describeChange(
        s, change, offset,
        [](const Dictionary& attributes) {
            Ref<Dictionary> now = dictionaryByExtractingParagraphAttributes(attributes);
            // Puts the list level beside the extracted attributes, so a level that differs is
            // described with them; text without a level adds nothing.
            if (const ObjectRef level = attributes.objectForKey(kListLevel)) now->setObjectForKey(level, kListLevel);
            return now;
        },
        &describeParagraphAttributesWithSeperator);
}

QString descriptionForListAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                   std::uint64_t offset) {
    return describeChange(
        s, change, offset,
        [](const Dictionary& attributes) { return dictionaryByExtractingListAttributes(attributes, false); },
        &describeListAttributesWithSeperator);
}

QString descriptionForSectionAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                      std::uint64_t offset) {
    return describeChange(
        s, change, offset,
        [](const Dictionary& attributes) { return dictionaryByExtractingSectionAttributes(attributes, false); },
        &describeSectionAttributesWithSeperator);
}

QString descriptionForPageAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                   std::uint64_t offset) {
    return describeChange(
        s, change, offset,
        [](const Dictionary& attributes) { return dictionaryByExtractingPageAttributes(attributes, false); },
        &describePageAttributesWithSeperator);
}

}  // namespace kavrit
