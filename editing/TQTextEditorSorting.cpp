// The text editor's sorting of the selected text: the selection cut into items by the options'
// delimiter, sorted by the shared engine and written back as one tracked replacement.

#include "editing/TQTextEditor.h"

#include "model/strings/TQRangingAttributes.h"
#include "model/strings/TQStringBoundaries.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

namespace kavrit {

namespace {

// Hebrew, Greek, Cyrillic, Arabic-Indic digits, letters, ideographs.
bool startsSortWord(char16_t c) {
    switch (TQUDBGetCharacterWordBreakRole(c)) {
    case 8:
    case 12:
    case 13:
    case 14:
    case 15:
    case 17: return true;
    default: return false;
    }
}

}  // namespace

// A caret has no text to cut into items, so only a range can be sorted.
bool TQTextEditor::canSort() const { return selection_.isRange(); }

// The values are delimiter types as fetchSelectedSortItemsWithOptions reads them: 1 falls to its
// default case and cuts at paragraph breaks, 0 cuts at words.
std::int32_t TQTextEditor::preferredSortItemDelimiter() const { return stringOptions_.allowParagraphs ? 1 : 0; }

// The items tile the selection: each starts where the one before ended, and its trailing text
// starts where its content ends. Joined in their first order they give the selected text back, so
// no unit is lost or doubled by a sort.
std::vector<TQSortItem> TQTextEditor::fetchSelectedSortItemsWithOptions(const TQSortingOptions& options) {
    std::vector<TQSortItem> items;
    const TQString* s = stringModel();
    if (!s || selection_.isCaret()) return items;
    const AttributedString& text = s->attributedString();
    const std::uint64_t start = selection_.lowerOffset();
    const std::uint64_t end = selection_.higherOffset();
    // A match starts before the limit; it may end after it.
    const auto find = [&](const QString& what, std::uint64_t from, std::uint64_t limit) -> std::uint64_t {
        // The span searched is longer than the limit by the delimiter's size, so that a match
        // starting just before the limit is still seen whole. From 10 with limit 20 and a
        // delimiter of 3 units, units 10 to 22 are searched: a match at 19 counts, one at 20 is
        // turned down.
        limit = std::min(limit, text.length());
        if (from >= limit) return kNotFound;
        QString scratch;
        const std::uint64_t span = std::min(text.length() - from, limit - from + std::uint64_t(what.size()));
        const qsizetype at = text.viewOfRange({from, span}, scratch).indexOf(what);
        return at < 0 || from + std::uint64_t(at) >= limit ? kNotFound : from + std::uint64_t(at);
    };
    const auto isWordAt = [&](std::uint64_t at) {
        return at < s->length() && s->getWordRangeAtOffset(at).location == at && startsSortWord(text.unitAtIndex(at));
    };
    // An empty stretch gives null, not an empty string. Of two tabs in a row, the second makes an
    // item with null content and the tab as trailing text.
    const auto part = [&](std::uint64_t from, std::uint64_t to) -> Ref<const AttributedString> {
        return to > from ? Ref<const AttributedString>(s->attributedSubstringFromRange({from, to - from})) : nullptr;
    };
    for (std::uint64_t at = start; at < end;) {
        std::uint64_t contentEnd = end, itemEnd = end;
        switch (options.sortItemDelimterType) {
        case 0: {
            // Only the first item can begin off a word, as later ones start where the last scan
            // met a word. What precedes the first word becomes the trailing text of an item
            // without content: "(b a" gives "(", then "b" with its space, then "a".
            if (!isWordAt(at)) {
                contentEnd = at;
                itemEnd = at;
                while (itemEnd < end && !isWordAt(itemEnd)) ++itemEnd;
                break;
            }
            contentEnd = MaxRange(s->getWordRangeAtOffset(at));
            itemEnd = contentEnd;
            while (itemEnd < end && !isWordAt(itemEnd)) ++itemEnd;
            break;
        }
        case 2: {
            std::uint64_t b = at;
            while (b < end && !TQUDB_IsSectionBreak(text.unitAtIndex(b))) ++b;
            contentEnd = b;
            itemEnd = b < end ? b + 1 : end;
            break;
        }
        case 3:
        case 4:
        case 7: {
            const QString delimiter = options.sortItemDelimterType == 3   ? QStringLiteral("\t")
                                      : options.sortItemDelimterType == 4 ? QStringLiteral(",")
                                                                          : options.customSortItemDelimiter;
            const std::uint64_t found =
                delimiter.isEmpty() ? kNotFound
                                    : find(delimiter, at, options.sortItemDelimterType == 4 ? s->length() : end);
            // Both ends still stand at the selection's end, so the rest becomes one last item. An
            // empty custom delimiter comes here at once and leaves the selection as a single item.
            if (found == kNotFound) break;
            contentEnd = found;
            itemEnd = found + delimiter.size();
            if (options.sortItemDelimterType == 4)
                while (itemEnd < s->length() && TQUDBGetCharacterWordBreakRole(text.unitAtIndex(itemEnd)) == 3)
                    ++itemEnd;
            break;
        }
        default: {
            std::uint64_t b = at;
            for (;;) {
                while (b < end && !TQUDBCharacterIsParagraphBreak(text.unitAtIndex(b))) ++b;
                // A paragraph that a table follows runs on over the table's rows.
                if (b + 1 < end && text.unitAtIndex(b + 1) == TQTableCharacter) {
                    // Takes in the break and the table characters after it, then looks for the
                    // next break. With a letter at 0, a break at 1, table characters at 2 and 3
                    // and a break at 4, the content is 0 to 3 and the trailing text is unit 4.
                    b += 1;
                    while (b < end && text.unitAtIndex(b) == TQTableCharacter) ++b;
                    continue;
                }
                break;
            }
            contentEnd = b;
            itemEnd = b < end ? b + 1 : end;
            break;
        }
        }
        // A word, or a comma with what follows it, may reach past the selection; both ends are cut
        // back here, and the item never ends before its content.
        contentEnd = std::min(contentEnd, end);
        itemEnd = std::max(std::min(itemEnd, end), contentEnd);
        TQSortItem item{.contentText = part(at, contentEnd), .trailingText = part(contentEnd, itemEnd)};
        if (item.contentText)
            item.plainText =
                convertKavritStringToPlainText(*item.contentText, scanForBreaks(item.contentText->string()) != 0);
        items.push_back(std::move(item));
        if (itemEnd <= at) break;
        at = itemEnd;
    }
    return items;
}

void TQTextEditor::sortSelectionWithOptions(const TQSortingOptions& options) {
    std::vector<TQSortItem> items = fetchSelectedSortItemsWithOptions(options);
    // With fewer than two items there is no order to change, so the text is left untouched and no
    // replacement is made.
    if (items.size() < 2) return;
    applySortItemsOnSelection(TQSortingEngine::sharedEngine().sortItems(std::move(items), options));
}

// Replaces whatever is selected now, so the selection must still be the one the items were cut
// from. Each item's trailing text travels with its content.
void TQTextEditor::applySortItemsOnSelection(const std::vector<TQSortItem>& items) {
    AttributedString text;
    for (const TQSortItem& item : items) {
        if (item.contentText) text.appendAttributedString(*item.contentText);
        if (item.trailingText) text.appendAttributedString(*item.trailingText);
    }
    if (stringOptions_.allowParagraphs && text.length() > 0)
        fixRangingAttributesInRangeDoPagesAndSections(text, {0, text.length()},
                                                      stringOptions_.pageAndSectionAttributes);
    replaceSelectionWithAttributedString(text, false);
}

}  // namespace kavrit
