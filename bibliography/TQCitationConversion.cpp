#include "bibliography/TQCitationConversion.h"

#include "bibliography/TQCitationText.h"

#include "model/strings/TQRangingAttributes.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQTable.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

namespace kavrit {

namespace {

qsizetype nextOf(const QString& s, QChar c, qsizetype from, bool searched) {
    if (!searched) return s.size();
    const qsizetype at = s.indexOf(c, from);
    return at < 0 ? s.size() : at;
}

}  // namespace

bool TQConvertTextToCitations(AttributedString& text, const QString& opening, const QString& closing, bool digInNotes,
                              bool digInTables) {
    if (opening.isEmpty() || closing.isEmpty()) return false;
    bool changed = false;
    qsizetype position = 0;
    while (position < qsizetype(text.length())) {
        const QString& s = text.string();
        qsizetype open = s.indexOf(opening, position);
        if (open < 0) open = s.size();
        const qsizetype note = nextOf(s, QChar(TQNoteCharacter), position, digInNotes);
        const qsizetype table = nextOf(s, QChar(TQTableCharacter), position, digInTables);
        const qsizetype first = std::min({open, note, table});
        if (first >= s.size()) break;
        if (first == open) {
            const qsizetype close = s.indexOf(closing, open + opening.size());
            if (close < 0) {
                position = open + opening.size();
                continue;
            }
            const qsizetype end = close + closing.size();
            const Range range{std::uint64_t(open), std::uint64_t(end - open)};
            const Ref<const Dictionary> at = text.attributesAtIndex(std::uint64_t(open));
            const Ref<const TQExternalCitation> citation = TQStringToCitation(
                s.mid(open, end - open), *dictionaryByExtractingCharacterAttributes(*at), nullptr, nullptr);
            if (!citation) {
                position = end;
                continue;
            }
            const Ref<AttributedString> model = citation->modelString(*at);
            text.replaceCharactersInRangeWithAttributedString(range, *model);
            position = open + qsizetype(model->length());
            changed = true;
        } else if (first == note) {
            const Ref<const Dictionary> at = text.attributesAtIndex(std::uint64_t(note));
            if (const auto* n = at->valueForKey<TQNote>(kInlineNoteKey)) {
                AttributedString copy(*n->text());
                if (TQConvertTextToCitations(copy, opening, closing, false, true)) {
                    const Ref<TQNote> converted = TQNote::noteWithTextStream(copy, Ref<TQNoteStream>(n->stream()));
                    text.addAttributeValueRange(kInlineNoteKey, converted, {std::uint64_t(note), 1});
                    changed = true;
                }
            }
            position = note + 1;
        } else {
            const Ref<const Dictionary> at = text.attributesAtIndex(std::uint64_t(table));
            if (const auto* t = at->valueForKey<TQTable>(kInlineTableKey)) {
                std::vector<Ref<const TQTableCell>> cells = t->cells();
                bool cellsChanged = false;
                for (Ref<const TQTableCell>& cell : cells) {
                    AttributedString contents(*cell->contents());
                    if (!TQConvertTextToCitations(contents, opening, closing, digInNotes, false)) continue;
                    const Ref<TQTableCell> copy = cell->copy();
                    copy->setContents(contents);
                    cell = copy;
                    cellsChanged = true;
                }
                if (cellsChanged) {
                    const auto converted = makeRef<TQTable>(std::move(cells), t->grid(), t->leadingBleed(),
                                                            t->trailingBleed(), t->identification());
                    text.addAttributeValueRange(kInlineTableKey, converted, {std::uint64_t(table), 1});
                    changed = true;
                }
            }
            position = table + 1;
        }
    }
    if (changed) fixRangingAttributesInRangeDoPagesAndSections(text, {0, text.length()}, true);
    return changed;
}

}  // namespace kavrit
