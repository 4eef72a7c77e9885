/*
 * Brings stored text of older formats to the present attribute keys, objects and characters.
 * TQCompatibilityProcessText is the entry: by kind and version it picks the passes, runs them in a
 * fixed order on one copy and returns that copy. A pass either rewrites attributes run by run or
 * scans for placeholder characters and exchanges the object, and sometimes the characters, found
 * there. Passes that dig call themselves for texts inside tables, notes, citations, autotitles,
 * references, headers and footers, with narrower options at each level. Later passes read what
 * earlier ones wrote, such as character styles and merged citations, so the order matters. Default
 * language, language lookup and font lookup can be supplied through a hook.
 */
#include "model/fileformat/TQModelTextUpgrade.h"

#include "model/strings/TQModelString.h"

#include "model/strings/TQTextLocationEditing.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQTable.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQCharacterStyleCache.h"
#include "model/styles/TQSectionStyle.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"

#include "platform/foundation/Value.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace kavrit {

namespace {

// TQConvertOldStyleDateCharacter swaps this for TQDateCharacter one for one, so both must stay
// single UTF-16 units for offsets to hold.
constexpr char16_t kOldDateCharacter = 0x06FC;

// The old paragraph keys and their present ones.
const std::array<std::pair<QString, QString>, 9>& oldKeyTable() {
    // Built on the first call and shared afterwards. Keys missing from the table pass through the
    // conversion unchanged, so a new renaming needs just a pair here and a larger array size.
    static const std::array<std::pair<QString, QString>, 9> table{{
        {QStringLiteral("paragraphStyle"), QStringLiteral("paragraph-style")},
        {QStringLiteral("paragraphDirection"), QStringLiteral("direction")},
        {QStringLiteral("paragraphAlignmentOverride"), QStringLiteral("alignment")},
        {QStringLiteral("paragraphMarginsOverride"), QStringLiteral("margins")},
        {QStringLiteral("paragraphTabsOverride"), QStringLiteral("tab-stops")},
        {QStringLiteral("paragraphLineSpacingOverride"), QStringLiteral("line-spacing")},
        {QStringLiteral("paragraphSpaceBeforeOverride"), QStringLiteral("space-above")},
        {QStringLiteral("paragraphSpaceAfterOverride"), QStringLiteral("space-below")},
        {QStringLiteral("paragraphSpaceBeforeAtTopOverride"), QStringLiteral("space-above-top")},
    }};
    return table;
}

// Also what digEmbeddedTexts gives to header and footer texts, whatever the outer options were.
constexpr TQUpgradeDigOptions kTablesOnly{.digInTables = true};
// Meant for the outermost text. digEmbeddedTexts does not hand this set on: it builds a smaller
// one for each embedded text, which is what ends the recursion.
constexpr TQUpgradeDigOptions kDigEverywhere{.digInTables = true,
                                             .digInCitations = true,
                                             .digInAutotitles = true,
                                             .digInReferences = true,
                                             .digInNotes = true,
                                             .digInPages = true};

// Calls fn with each offset whose character is one of the characters, left to right; fn answers
// where to go on from (at least the next offset) or kNotFound to stop.
template <class Fn>
void scanCharacters(const AttributedString& text, std::initializer_list<char16_t> characters, Fn fn) {
    // The length is read again on each round because fn may replace characters and make the text
    // longer or shorter. The offset fn returns must therefore count in the changed text.
    std::uint64_t i = 0;
    while (i < text.length()) {
        const char16_t c = text.string().at(static_cast<qsizetype>(i)).unicode();
        if (std::find(characters.begin(), characters.end(), c) == characters.end()) {
            ++i;
            continue;
        }
        const std::uint64_t next = fn(i, c);
        if (next == kNotFound) return;
        // Guarantees progress: an fn that answers with its own offset, or an earlier one, still
        // moves the scan on by one character.
        i = std::max(next, i + 1);
    }
}

// The citation of the citation character at offset; null past the end, for another character and
// for a citation character without one.
Ref<const TQExternalCitation> citationAt(const AttributedString& text, std::uint64_t offset) {
    // Accepting an offset at or past the end lets the loops that join neighbouring citations ask
    // for the next one without a bounds check of their own; null is their stop signal.
    if (offset >= text.length() || text.string().at(static_cast<qsizetype>(offset)).unicode() != TQCitationCharacter)
        return nullptr;
    return refCast<const TQExternalCitation>(text.attributeAtIndex(kInlineExternalCitationKey, offset));
}

// Used by both citation mergers, so temporary citations "a" and "b" become "a; b" by either path.
const QString kCitationJoiner = QStringLiteral("; ");

// Calls fn with each page range of the text and each header or footer text found at its start,
// and puts a changed text back over the range.
void forEachHooterText(AttributedString& text, const std::function<bool(AttributedString& hooter)>& convert) {
    std::uint64_t start = 0;
    while (start < text.length()) {
        const std::uint64_t end = findPageRangeEnd(text.string(), start);
        const Range range{start, end - start};
        // The value at the first character stands for the whole page range, and a converted text
        // is written over all of it. For a range from 20 to 50, the attribute is read at 20 and
        // set on {20, 30}.
        for (const QString& key : allHooterTextOverrideKeys()) {
            const auto* hooter = objectCast<const AttributedString>(text.attributeAtIndex(key, start).get());
            if (!hooter || hooter->length() == 0) continue;
            // The stored text is never edited here: convert works on a copy, which is dropped when
            // convert answers false.
            auto copy = makeRef<AttributedString>(*hooter);
            if (convert(*copy)) text.addAttributeValueRange(key, copy, range);
        }
        // Without this, a page range end that does not lie beyond its start would keep the loop on
        // the same offset for good.
        if (end <= start) break;
        start = end;
    }
}

// ---- Digging shared by the key and the language conversion ----------------------------------------

// Converts the texts embedded in the text with convert(text, options), as the two conversions dig.
void digEmbeddedTexts(AttributedString& text, TQUpgradeDigOptions o,
                      const std::function<void(AttributedString&, TQUpgradeDigOptions)>& convert) {
    // Only characters whose option is set are collected, so the others are passed over like
    // ordinary text and their objects stay as they are.
    std::vector<char16_t> places;
    if (o.digInTables) places.push_back(TQTableCharacter);
    if (o.digInNotes) places.push_back(TQNoteCharacter);
    if (o.digInAutotitles) places.push_back(TQAutotitleCharacter);
    if (o.digInReferences) places.push_back(TQReferenceCharacter);
    if (o.digInCitations) places.push_back(TQCitationCharacter);
    if (!places.empty()) {
        std::uint64_t i = 0;
        while (i < text.length()) {
            const char16_t c = text.string().at(static_cast<qsizetype>(i)).unicode();
            if (std::find(places.begin(), places.end(), c) == places.end()) {
                ++i;
                continue;
            }
            std::uint64_t next = i + 1;
            if (c == TQTableCharacter) {
                // Cells are converted in place and nothing is put back into the text, so this
                // relies on the call handing out the cell's own text and not a copy. Tables inside
                // cells are switched off, while the other options are passed down from the outer
                // text.
                if (const auto* table = objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, i).get()))
                    for (const Ref<const TQTableCell>& cell : table->cells())
                        convert(*cell->skankyGetMutableAttributedString(), {.digInTables = false,
                                                                            .digInCitations = o.digInCitations,
                                                                            .digInAutotitles = o.digInAutotitles,
                                                                            .digInReferences = o.digInReferences,
                                                                            .digInNotes = o.digInNotes});
            } else if (c == TQNoteCharacter) {
                // A note gets a fixed set of options, not those of the surrounding text: its
                // tables, citations and references are dug even if the caller left them out. As
                // with cells, the conversion is in place.
                if (const auto* note = objectCast<const TQNote>(text.attributeAtIndex(kInlineNoteKey, i).get()))
                    convert(*note->skankyGetMutableAttributedString(),
                            {.digInTables = true, .digInCitations = true, .digInReferences = true});
            } else if (c == TQAutotitleCharacter) {
                // An autotitle may cover several characters that share one object. The range is
                // needed both to give the new object to all of them and to step over them, so that
                // one title is not converted once per character.
                const Range run = getAutotitleRangeAtOffset(text, i);
                if (const auto* autotitle =
                        objectCast<const TQAutotitle>(text.attributeAtIndex(kInlineAutotitleKey, i).get())) {
                    auto title = makeRef<AttributedString>(*autotitle->attributedTitle());
                    convert(*title, {});
                    // The old model string length is handed on because the characters in the text
                    // are not touched here. Where no run is found, the one character at i gets the
                    // object.
                    text.addAttributeValueRange(kInlineAutotitleKey,
                                                autotitle->autotitleByReplacingAttributedTitleModelStringLength(
                                                    title, autotitle->modelStringLength()),
                                                run.length ? run : Range{i, 1});
                }
                next = run.location + std::max<std::uint64_t>(run.length, 1);
            } else if (c == TQReferenceCharacter) {
                const Range run = getReferenceRangeAtOffset(text, i);
                if (const auto* reference =
                        objectCast<const TQReference>(text.attributeAtIndex(kInlineReferenceKey, i).get())) {
                    // A reference without a format has no component texts to convert and keeps its
                    // object. Otherwise the chain is rebuilt from the inside out: copied
                    // components, a new format around them, then a new reference around that.
                    if (reference->format()) {
                        std::vector<Ref<const AttributedString>> components;
                        for (const Ref<const AttributedString>& component : reference->format()->styledComponants()) {
                            auto copy = makeRef<AttributedString>(*component);
                            convert(*copy, {});
                            components.push_back(copy);
                        }
                        text.addAttributeValueRange(kInlineReferenceKey,
                                                    reference->referenceWithNewFormat(
                                                        reference->format()->formatWithNewStyledComponants(components)),
                                                    run.length ? run : Range{i, 1});
                    }
                }
                next = run.location + std::max<std::uint64_t>(run.length, 1);
            } else if (c == TQCitationCharacter) {
                const Range run = getCitationRangeAtOffset(text, i);
                if (const Ref<const TQExternalCitation> citation = citationAt(text, i)) {
                    // Both texts are converted as copies and set together on a new citation, which
                    // then replaces the old one over its whole run.
                    auto temp = makeRef<AttributedString>(*citation->tempCitation());
                    auto final = makeRef<AttributedString>(*citation->finalCitation());
                    convert(*temp, {});
                    convert(*final, {});
                    text.addAttributeValueRange(kInlineExternalCitationKey,
                                                citation->citationBySettingTempCitationFinalCitation(temp, final),
                                                run.length ? run : Range{i, 1});
                }
                next = run.location + std::max<std::uint64_t>(run.length, 1);
            }
            // Runs report their end through next, yet a run that is empty or begins before i must
            // not hold the scan back.
            i = std::max(next, i + 1);
        }
    }
    // Done after the body. The lambda answers true in every case, so each non-empty header or
    // footer text is replaced by its converted copy, changed or not.
    if (o.digInPages)
        forEachHooterText(text, [&](AttributedString& hooter) {
            convert(hooter, kTablesOnly);
            return true;
        });
}

}  // namespace

// ---- Services -------------------------------------------------------------------------------------

Hook<TQModelTextUpgradeServices>& TQModelTextUpgradeServicesHook() {
    static Hook<TQModelTextUpgradeServices> hook("TQModelTextUpgradeServices");
    return hook;
}

Ref<TQTextLanguage> TQUpgradeDefaultLanguage() {
    // A hook that is set but answers null does not end the search: the system locale is tried
    // next, and after that the "none" language, which serves as the last resort.
    if (const auto& fn = TQModelTextUpgradeServicesHook().get().defaultLanguage)
        if (Ref<TQTextLanguage> language = fn()) return language;
    // Only the part before the first hyphen is looked up, so "de-CH" is searched as "de".
    const QString code = QLocale().bcp47Name().section(QLatin1Char('-'), 0, 0);
    if (Ref<TQTextLanguage> language = TQTextLanguage::registeredLanguageWithIdentifier(code)) return language;
    return TQTextLanguage::noneLanguage();
}

Ref<TQTextLanguage> TQUpgradeLanguageForOpenTypeLanguage(std::uint32_t openTypeLanguage) {
    // Unlike the default language, a hook set here has the last word: its null is returned without
    // asking the registry. TQConvertCharacterLanguageToTextLanguage then uses the default language
    // for that run.
    if (const auto& fn = TQModelTextUpgradeServicesHook().get().languageForOpenTypeLanguage)
        return fn(openTypeLanguage);
    return TQTextLanguage::registeredLanguageWithOpenTypeLanguage(openTypeLanguage);
}

// ---- Conversions --------------------------------------------------------------------------------

void TQConvertFromKavrit11Format(AttributedString& text) {
    static const QString kFontKey = QStringLiteral("Font");
    static const QString kSizeKey = QStringLiteral("Size");
    // One cache serves the whole text, so the style for a later run can be matched against those
    // made for earlier runs.
    TQCharacterStyleCache cache;
    const auto& fontLookup = TQModelTextUpgradeServicesHook().get().fontFamilyAndFace;
    std::uint64_t i = 0;
    while (i < text.length()) {
        Range run;
        const AttributedString::Attributes attributes =
            text.attributesAtIndexLongestEffectiveRangeInRange(i, &run, {0, text.length()});
        const ObjectRef font = attributes->objectForKey(kFontKey);
        const ObjectRef size = attributes->objectForKey(kSizeKey);
        // Either key is enough to convert the run, and the missing one gets its default. A run
        // with Size 14 and no Font becomes the built-in family and face at 14 in black; one with a
        // Font and no Size gets 12.
        if (font || size) {
            QString postScriptName;
            // The font is stored either as a font object or as a plain name. Anything else leaves
            // the name empty, and the lookup is then skipped.
            if (const auto* platformFont = objectCast<const TQLegacyPlatformFont>(font.get()))
                postScriptName = platformFont->postScriptName();
            else if (const auto* name = objectCast<const String>(font.get()))
                postScriptName = name->string();
            std::optional<std::pair<QString, QString>> familyAndFace;
            if (!postScriptName.isEmpty() && fontLookup) familyAndFace = fontLookup(postScriptName);
            QString family = QStringLiteral("Helvetica Neue");
            QString face = QStringLiteral("Regular");
            // Family and face are taken as a pair or not at all, so a looked-up family is never
            // combined with the built-in face.
            if (familyAndFace && !familyAndFace->first.isEmpty() && !familyAndFace->second.isEmpty()) {
                family = familyAndFace->first;
                face = familyAndFace->second;
            }
            const auto* number = objectCast<const Number>(size.get());
            const Ref<TQCharacterStyle> style = cache.addOrMatchStyleIgnoreID(
                TQCharacterStyle::withMainFontFamilyFaceSizeColor(family, face, number ? number->doubleValue() : 12,
                                                                  TQColorValue::blackColor()),
                true);
            // Both calls change attributes only, so run still describes the same characters for
            // the second call and for the step to the next run.
            text.removeAttributesRange({kFontKey, kSizeKey}, run);
            text.addAttributeValueRange(kCharacterStyleKey, style, run);
        }
        i = run.location + std::max<std::uint64_t>(run.length, 1);
    }
}

void TQConvertFromPre20(AttributedString& text) {
    // The rest of the function sets values over all characters, and an empty text has none to
    // carry them.
    if (text.length() == 0) return;
    const Range all{0, text.length()};
    // The whole text becomes one section: a single new style object and the left-to-right column
    // order go on every character.
    text.addAttributeValueRange(kSectionStyleKey,
                                makeRef<TQSectionStyle>(TQEnumLocalizedString("imported section style")), all);
    text.addAttributeValueRange(kColumnOrderKey, ObjectRef(TQColumnOrder::leftToRight()), all);
}

// Searches just the text's own characters; dates in tables, notes or headers are not visited. Each
// replacement keeps the length, so the search can go on at i + 1.
void TQConvertOldStyleDateCharacter(AttributedString& text) {
    for (qsizetype i = text.string().indexOf(QChar(kOldDateCharacter)); i >= 0;
         i = text.string().indexOf(QChar(kOldDateCharacter), i + 1))
        text.replaceCharactersInRangeWithString({static_cast<std::uint64_t>(i), 1}, QString(QChar(TQDateCharacter)));
}

void TQConvertOldCitations(AttributedString& text) {
    for (qsizetype hit = text.string().indexOf(QChar(TQCitationCharacter)); hit >= 0;) {
        const auto i = static_cast<std::uint64_t>(hit);
        const Ref<const TQExternalCitation> first = citationAt(text, i);
        // A citation character without its object is left in the text and the search goes on
        // behind it.
        if (!first) {
            hit = text.string().indexOf(QChar(TQCitationCharacter), hit + 1);
            continue;
        }
        // Each old citation is one character.
        QString joined = first->tempCitation()->string();
        // Goes forward one character per citation, where TQGroupConsecutiveCitations goes by whole
        // runs. With citations "a", "b" and "c" at 4, 5 and 6, end stops at 7, the joined text is
        // "a; b; c" and {4, 3} is replaced.
        std::uint64_t end = i + 1;
        for (Ref<const TQExternalCitation> next; (next = citationAt(text, end)); ++end)
            joined += kCitationJoiner + next->tempCitation()->string();
        // Taken before the replacement, from the first citation of the group; the attributes of
        // the others do not go into the merged one. A citation standing alone takes this path too
        // and gets its model string.
        const AttributedString::Attributes attributes = text.attributesAtIndex(i);
        // The text takes the look of its run, never the run's inline or paragraph attributes.
        const Ref<const TQExternalCitation> merged = first->citationBySettingNewTempCitationXmlRecordRenderAsFinal(
            AttributedString::make(joined, dictionaryByExtractingCharacterAttributes(*attributes)), QString(), false);
        const Ref<AttributedString> model = merged->modelString(*attributes);
        text.replaceCharactersInRangeWithAttributedString({i, end - i}, *model);
        // Continues behind the inserted model string, whose length may differ from the number of
        // characters replaced, so the merged citation is not found again.
        hit = text.string().indexOf(QChar(TQCitationCharacter), static_cast<qsizetype>(i + model->length()));
    }
}

bool TQGroupConsecutiveCitations(AttributedString& text, bool digInNotes, bool digInTables) {
    // The options decide which characters count as places to stop. They narrow with each level:
    // from (true, true) a cell is called with (true, false), a note in it with (false, true), and
    // a cell in that note with (false, false).
    const TQCharacterSet places = citationScanCharacterSetWithDigInNotesDigInTables(digInNotes, digInTables);
    bool changed = false;
    std::uint64_t i = 0;
    while (i < text.length()) {
        const char16_t c = text.string().at(static_cast<qsizetype>(i)).unicode();
        if (!places.contains(c)) {
            ++i;
            continue;
        }
        if (c == TQCitationCharacter) {
            if (const Ref<const TQExternalCitation> first = citationAt(text, i)) {
                const Range run = getCitationRangeAtOffset(text, i);
                std::vector<Ref<const TQExternalCitation>> found{first};
                // end is the offset just behind the last citation collected. Runs {10, 3} and {13,
                // 2} give an end of 15, and {10, 5} is replaced by one citation.
                std::uint64_t end = run.location + run.length;
                for (Ref<const TQExternalCitation> next; (next = citationAt(text, end));) {
                    found.push_back(next);
                    const Range nextRun = getCitationRangeAtOffset(text, end);
                    end = nextRun.location + nextRun.length;
                }
                // Nothing to group, so a single citation keeps its object and characters and does
                // not count as a change.
                if (found.size() == 1) {
                    i = end;
                    continue;
                }
                QStringList texts;
                for (const Ref<const TQExternalCitation>& citation : found)
                    texts.append(citation->tempCitation()->string());
                const AttributedString::Attributes attributes = text.attributesAtIndex(run.location);
                // The group takes over the first citation's flags and identification. Only
                // renderAsFinal is cleared, since the group is made with a new temporary citation
                // and no final one.
                TQExternalCitation::Flags flags = first->flags();
                flags.renderAsFinal = false;
                const Ref<const TQExternalCitation> grouped = makeRef<TQExternalCitation>(
                    AttributedString::make(texts.join(kCitationJoiner),
                                           dictionaryByExtractingCharacterAttributes(*attributes)),
                    nullptr, QString(), flags, first->identification());
                const Ref<AttributedString> model = grouped->modelString(*attributes);
                text.replaceCharactersInRangeWithAttributedString({run.location, end - run.location}, *model);
                changed = true;
                i = run.location + model->length();
                continue;
            }
        } else if (c == TQTableCharacter) {
            if (const auto* table = objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, i).get())) {
                // The table is copied at the first cell that changes, not before, so an unchanged
                // table keeps its object. Each cell is tried on a copy of its contents; writing
                // back by index k relies on the copied table having cells of its own in the same
                // order.
                Ref<TQTable> copy;
                for (std::size_t k = 0; k < table->cells().size(); ++k) {
                    auto cellText = makeRef<AttributedString>(*table->cells()[k]->contents());
                    if (!TQGroupConsecutiveCitations(*cellText, digInNotes, false)) continue;
                    if (!copy) copy = table->copy();
                    const_cast<TQTableCell&>(*copy->cells()[k]).setContents(*cellText);
                }
                if (copy) {
                    text.addAttributeValueRange(kInlineTableKey, copy, {i, 1});
                    changed = true;
                }
                ++i;
                continue;
            }
        } else if (c == TQNoteCharacter) {
            if (const auto* note = objectCast<const TQNote>(text.attributeAtIndex(kInlineNoteKey, i).get())) {
                auto noteText = makeRef<AttributedString>(*note->text());
                if (TQGroupConsecutiveCitations(*noteText, false, true)) {
                    // The note is not edited: a new one with the grouped text, in the same stream,
                    // takes its place on the character.
                    text.addAttributeValueRange(
                        kInlineNoteKey, TQNote::noteWithTextStream(*noteText, Ref<TQNoteStream>(note->stream())),
                        {i, 1});
                    changed = true;
                }
                ++i;
                continue;
            }
        }
        // A place without its object.
        TQLog_imp(1, QStringLiteral("switchCitationsToTempDisplay: found bad digging place"));
        // Ends the scan of this text altogether, unlike the other passes, which step over such a
        // character. Groups made before this point stay and are still reported to the caller.
        break;
    }
    return changed;
}

bool TQConvertAutotitlesToStyled(AttributedString& text, const TQAutotitleSetup* setup, bool digInPages,
                                 bool digInTables) {
    bool changed = false;
    // Named lists are needed because braced lists cannot be operands of the conditional operator.
    // As locals they also keep their characters alive for the whole scan.
    std::initializer_list<char16_t> both{TQAutotitleCharacter, TQTableCharacter};
    std::initializer_list<char16_t> autotitlesOnly{TQAutotitleCharacter};
    scanCharacters(text, digInTables ? both : autotitlesOnly, [&](std::uint64_t i, char16_t c) -> std::uint64_t {
        if (c == TQTableCharacter) {
            const auto* table = objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, i).get());
            if (!table) return i + 1;
            Ref<TQTable> copy;
            for (std::size_t k = 0; k < table->cells().size(); ++k) {
                auto cellText = makeRef<AttributedString>(*table->cells()[k]->contents());
                // Cells are converted without pages and without tables of their own, with the same
                // setup as the outer text.
                if (!TQConvertAutotitlesToStyled(*cellText, setup, false, false)) continue;
                if (!copy) copy = table->copy();
                const_cast<TQTableCell&>(*copy->cells()[k]).setContents(*cellText);
            }
            if (copy) {
                text.addAttributeValueRange(kInlineTableKey, copy, {i, 1});
                changed = true;
            }
            return i + 1;
        }
        const auto* autotitle = objectCast<const TQAutotitle>(text.attributeAtIndex(kInlineAutotitleKey, i).get());
        if (!autotitle) {
            TQLog_imp(1, QStringLiteral("convertAutotitlesToStyled:digInPageRanges:digInTables: Autotitle character "
                                        "without attribute"));
            return i + 1;
        }
        const Range run = getAutotitleRangeAtOffset(text, i);
        const Range over = run.length ? run : Range{i, 1};
        // Setup may be null, and it may have no flow for the stream; in both cases the conversion
        // gets a null format.
        Ref<const TQAutotitleFlow> flow = setup ? setup->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
        const Ref<const TQAutotitle> styled = autotitle->autotitleByConvertingToStyledAutotitle(
            *text.attributesAtIndex(i), flow ? flow->regularFormat().get() : nullptr);
        text.addAttributeValueRange(kInlineAutotitleKey, styled, over);
        // Set for each autotitle met, without comparing the old object with the new one, so true
        // means that autotitles were found and rewritten.
        changed = true;
        return over.location + over.length;
    });
    if (digInPages)
        forEachHooterText(text, [&](AttributedString& hooter) {
            // Called before the results are combined: inside the "or", a true value of changed
            // would skip the conversion of the remaining header and footer texts.
            const bool hooterChanged = TQConvertAutotitlesToStyled(hooter, setup, false, true);
            changed = changed || hooterChanged;
            return hooterChanged;
        });
    return changed;
}

bool TQAdjustAutotitleModelLengths(AttributedString& text, const TQAutotitleSetup* setup) {
    bool changed = false;
    scanCharacters(text, {TQAutotitleCharacter}, [&](std::uint64_t i, char16_t) -> std::uint64_t {
        const ObjectRef object = text.attributeAtIndex(kInlineAutotitleKey, i);
        Ref<const TQAutotitle> autotitle(objectCast<const TQAutotitle>(object.get()));
        if (!autotitle) {
            TQLog_imp(1, QStringLiteral("adjustAutotitleModelLengths: Autotitle character without attribute"));
            return i + 1;
        }
        const Ref<const TQAutotitleFlow> flow = setup ? setup->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
        // The length is worked out from the title and, if known, the format of its flow; the
        // stored length is passed along as an input.
        const std::uint64_t length = TQAutotitleCalculateStringModelLength(*autotitle->attributedTitle(),
                                                                           flow ? flow->regularFormat().get() : nullptr,
                                                                           autotitle->modelStringLength());
        if (length != autotitle->modelStringLength())
            autotitle = autotitle->autotitleBySettingStringModelLength(length);
        const Range run = getAutotitleRangeAtOffset(text, i);
        const Range over = run.length ? run : Range{i, 1};
        const Ref<AttributedString> model = autotitle->modelString(*text.attributesAtIndex(over.location));
        // Characters are replaced only when the run and the model string differ in length. A run
        // of 5 with a model string of 8 is replaced and the scan goes on 8 behind its start; with
        // equal lengths the text keeps its present object.
        if (!model || model->length() == over.length) return over.location + over.length;
        text.replaceCharactersInRangeWithAttributedString(over, *model);
        changed = true;
        return over.location + model->length();
    });
    return changed;
}

void TQConvertCharacterLanguageToTextLanguage(AttributedString& text, TQUpgradeDigOptions o,
                                              const TQTextLanguage* defaultLanguage) {
    if (text.length() == 0) return;
    // Embedded texts go first and get the same default language; the lambda passes on the options
    // digEmbeddedTexts chose for each of them.
    digEmbeddedTexts(text, o, [defaultLanguage](AttributedString& inner, TQUpgradeDigOptions options) {
        TQConvertCharacterLanguageToTextLanguage(inner, options, defaultLanguage);
    });
    std::uint64_t i = 0;
    while (i < text.length()) {
        Range run;
        // The search begins at i, so a run cannot reach back into characters that already have
        // their text language. The dictionary must stay alive through the round, because old
        // points to an object reached through it.
        const AttributedString::Attributes attributes =
            text.attributesAtIndexLongestEffectiveRangeInRange(i, &run, {i, text.length() - i});
        const TQLanguage* old =
            objectCast<const TQLanguage>(attributes->objectForKey(kCharacterLanguageKey_deprecated).get());
        // The run's own language wins, and the style is asked, for the variation in use or else 0,
        // only when there is none. A language on the run with value 0 still counts as its own: the
        // style is not asked, and the default applies.
        if (!old) {
            if (const auto* style =
                    objectCast<const TQCharacterStyle>(attributes->objectForKey(kCharacterStyleKey).get())) {
                const auto* variation = objectCast<const TQCharacterStyleVariation>(
                    attributes->objectForKey(kCharacterStyleVariationKey).get());
                old = style->languageInVariation_deprecated(variation ? variation->value() : 0);
            }
        }
        Ref<TQTextLanguage> language;
        if (old && old->value() != 0) language = TQUpgradeLanguageForOpenTypeLanguage(old->openTypeLanguage());
        // A known language is set first, then the default. Without either, the run's text language
        // attribute is left as it was.
        if (language)
            text.addAttributeValueRange(kTextLanguageKey, language, run);
        else if (defaultLanguage)
            text.addAttributeValueRange(kTextLanguageKey, Ref<const TQTextLanguage>(defaultLanguage), run);
        i = run.location + std::max<std::uint64_t>(run.length, 1);
    }
    // Must come after the loop, which still reads the old key from each run.
    text.removeAttributeRange(kCharacterLanguageKey_deprecated, {0, text.length()});
}

void TQConvertOldInternalKeysToXMLKeys(AttributedString& text, TQUpgradeDigOptions o) {
    if (text.length() == 0) return;
    digEmbeddedTexts(text, o, [](AttributedString& inner, TQUpgradeDigOptions options) {
        TQConvertOldInternalKeysToXMLKeys(inner, options);
    });
    std::uint64_t i = 0;
    while (i < text.length()) {
        Range run;
        const AttributedString::Attributes attributes = text.attributesAtIndex(i, &run);
        bool hasOldKey = false;
        for (const auto& [old, present] : oldKeyTable()) hasOldKey = hasOldKey || attributes->containsKey(old);
        if (hasOldKey) {
            // A new dictionary is filled instead of renaming keys in the one being read.
            // "paragraphTabsOverride" moves its value to "tab-stops", while a key such as
            // "paragraph-style" is copied as it is.
            auto converted = Dictionary::make();
            for (const auto& [key, value] : *attributes) {
                QString newKey = key;
                for (const auto& [old, present] : oldKeyTable())
                    if (key == old) newKey = present;
                converted->setObjectForKey(value, newKey);
            }
            text.setAttributesRange(converted, run);
        }
        i = run.location + std::max<std::uint64_t>(run.length, 1);
    }
}

// ---- By kind and version ------------------------------------------------------------------------

Ref<const AttributedString> TQCompatibilityProcessText(Ref<const AttributedString> text, int kind, std::int64_t v,
                                                       const TQAutotitleSetup* setup) {
    // These early exits return the very object passed in. Past them a copy is returned even if no
    // pass changed anything, so a different object does not mean different text.
    if (!text || text->length() == 0 || kind < 0 || kind > 6) return text;
    if ((kind == 0 && v >= 5) || (kind == 5 && v != 0)) return text;
    const Ref<TQTextLanguage> language = TQUpgradeDefaultLanguage();
    auto t = makeRef<AttributedString>(*text);
    switch (kind) {
    // Each step stays in force up to its version. Version 0 runs all four, version 1 starts with
    // the autotitles, version 2 with the model lengths, and versions 3 and 4 convert the language
    // only.
    case 0:
        if (v == 0) TQGroupConsecutiveCitations(*t, true, true);
        if (v <= 1) TQConvertAutotitlesToStyled(*t, setup, true, false);
        if (v <= 2) TQAdjustAutotitleModelLengths(*t, setup);
        TQConvertCharacterLanguageToTextLanguage(*t, kDigEverywhere, language.get());
        break;
    case 1:
        // Keys come first so that the later steps, which copy attributes into new model strings,
        // carry the present names.
        TQConvertOldInternalKeysToXMLKeys(*t, kDigEverywhere);
        // Has to precede the citation and language steps: both use the character attributes of a
        // run, and the styles are made here.
        if (v == 0) TQConvertFromKavrit11Format(*t);
        // Version 3 gets section attributes and date characters, version 6 the section attributes
        // alone, and version 7 neither. The steps after this block run for every version.
        if (v <= 6) {
            TQConvertFromPre20(*t);
            if (v <= 4) TQConvertOldStyleDateCharacter(*t);
        }
        TQConvertOldCitations(*t);
        // Styling comes before the length step, which measures the styled title. Tables in the
        // body are not dug for autotitles here; those in headers and footers are.
        TQConvertAutotitlesToStyled(*t, setup, true, false);
        TQAdjustAutotitleModelLengths(*t, setup);
        // Last, so that merged citations and converted autotitles, which are new objects by now,
        // get their text language as well.
        TQConvertCharacterLanguageToTextLanguage(*t, kDigEverywhere, language.get());
        break;
    case 2:
        TQConvertOldInternalKeysToXMLKeys(*t, kTablesOnly);
        if (v == 0) TQConvertOldStyleDateCharacter(*t);
        TQConvertOldCitations(*t);
        break;
    case 3:
        TQConvertOldInternalKeysToXMLKeys(*t, kTablesOnly);
        TQConvertOldStyleDateCharacter(*t);
        break;
    case 4:
        TQConvertOldInternalKeysToXMLKeys(*t, kTablesOnly);
        if (v <= 1) TQConvertOldStyleDateCharacter(*t);
        // No setup is used for this kind, so titles are styled without a flow format; tables are
        // dug, pages are not.
        TQConvertAutotitlesToStyled(*t, nullptr, false, true);
        TQConvertCharacterLanguageToTextLanguage(*t, kTablesOnly, language.get());
        break;
    case 5: TQConvertCharacterLanguageToTextLanguage(*t, kTablesOnly, language.get()); break;
    case 6:
        if (v == 0) TQConvertOldStyleDateCharacter(*t);
        TQConvertOldCitations(*t);
        break;
    default: break;
    }
    return t;
}

}  // namespace kavrit
