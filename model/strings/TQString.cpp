#include "model/strings/TQString.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQRangingAttributes.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQStringBoundaries.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/ScopeGuard.h"

#include <algorithm>

namespace kavrit {

namespace {

constexpr std::uint32_t kAllRangingUnits = kTQParagraphBreakMask | kTQSectionBreakMask | kTQPageRangeBreakMask;

char16_t unitAt(const QString& text, std::uint64_t i) { return text.at(static_cast<qsizetype>(i)).unicode(); }

bool isParagraphBreak(char16_t c) { return TQUDBCharacterIsParagraphBreak(c); }

AttributedString endOfText(const Ref<Dictionary>& attributes) {
    return AttributedString(QString(QChar(TQEndOfTextCharacter)), attributes);
}

// Opens a modification for the scope.
class Bracket {
public:
    explicit Bracket(TQString& string) : string_(string) { string_.startModification(); }
    ~Bracket() { string_.endModification(); }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;

private:
    TQString& string_;
};

}  // namespace

TQString::TQString(Ref<AttributedString> text, TQUndoManager* undoManager, bool hasPageAndSection, bool insideTable)
    : text_(text ? std::move(text) : AttributedString::make()), hasPageAndSection_(hasPageAndSection),
      insideTable_(insideTable), undoManager_(undoManager), life_(std::make_shared<TQString*>(this)) {}

TQString::~TQString() = default;

Ref<TQString> TQString::withTextString(const AttributedString& text, TQUndoManager* undoManager, bool hasPageAndSection,
                                       bool insideTable) {
    return makeRef<TQString>(makeRef<AttributedString>(text), undoManager, hasPageAndSection, insideTable);
}

Ref<TQString> TQString::withInsideTable(bool insideTable) {
    return makeRef<TQString>(AttributedString::make(), nullptr, false, insideTable);
}

Ref<TQString> TQString::byWrappingMutableAttributedString(Ref<AttributedString> text, bool insideTable) {
    const bool append = !hasEOT(text->string());
    if (append)
        text->replaceCharactersInRangeWithString(Range{text->length(), 0}, QString(QChar(TQEndOfTextCharacter)));
    Ref<TQString> string = makeRef<TQString>(std::move(text), nullptr, false, insideTable);
    string->shouldRemoveEOTWhenDetaching_ = append;
    return string;
}

Ref<TQString> TQString::byAttachingMutableAttributedString(Ref<AttributedString> text, bool insideTable) {
    return makeRef<TQString>(std::move(text), nullptr, false, insideTable);
}

void TQString::attachMutableAttributedString(Ref<AttributedString> text) {
    text_ = text ? std::move(text) : AttributedString::make();
}

Ref<AttributedString> TQString::detachMutableAttributedString() {
    if (shouldRemoveEOTWhenDetaching_ && text_->length() > 0)
        text_->deleteCharactersInRange(Range{text_->length() - 1, 1});
    shouldRemoveEOTWhenDetaching_ = false;
    return std::exchange(text_, AttributedString::make());
}

void TQString::setCookieForKey(ObjectRef cookie, const QString& key) {
    if (!cookies_) cookies_ = Dictionary::make();
    cookies_->setObjectForKey(std::move(cookie), key);
}

ObjectRef TQString::cookieForKey(const QString& key) const { return cookies_ ? cookies_->objectForKey(key) : nullptr; }

template <class Action>
void TQString::registerUndo(Action action) {
    if (!undoManager_) return;
    UndoManager* manager = undoManager_->willChange();
    const std::weak_ptr<TQString*> life = life_;
    manager->registerUndoWithTarget(this, [life, action = std::move(action)] {
        if (const std::shared_ptr<TQString*> alive = life.lock()) action(**alive);
    });
}

// ---- Modification bracket and clients

void TQString::startModification() {
    if (modificationNestingLevel_ == 0) demage_.clear();
    ++modificationNestingLevel_;
}

void TQString::endModification() {
    if (modificationNestingLevel_ < 1) {
        TQLog_imp(1, QStringLiteral("Ilegal modification nesting"));
        modificationNestingLevel_ = 0;
        return;
    }
    if (--modificationNestingLevel_ != 0 || demage_.isClear() || clients_.empty()) return;
    const TQTextModelDemage demage = demage_.getDemage();
    ++notifying_;
    const ScopeExit done([this] {
        if (--notifying_ == 0) std::erase(clients_, nullptr);
    });
    // Clients registered while the damage is told are told from the next one on.
    const std::size_t count = clients_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (TQStringClient* client = clients_[i]) client->tqStringClientStringChangedDemage(*this, demage);
}

void TQString::registerClient(TQStringClient* client) {
    if (client) clients_.push_back(client);
}

void TQString::unregisterClient(TQStringClient* client) {
    const auto found = std::find(clients_.begin(), clients_.end(), client);
    if (found == clients_.end() || !client) return;
    if (notifying_ > 0)
        *found = nullptr;
    else
        clients_.erase(found);
}

void TQString::flushChangesWithoutUndo() {
    ++notifying_;
    const ScopeExit done([this] {
        if (--notifying_ == 0) std::erase(clients_, nullptr);
    });
    const std::size_t count = clients_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (TQStringClient* client = clients_[i]) client->tqStringClientflushChangesWithoutUndo(*this);
}

void TQString::demageRenderingAtRange(Range range) {
    const Bracket bracket(*this);
    const std::uint64_t length = text_->length();
    if (range.length == 0 || length == 0) {
        demage_.changeInRange(Range{0, 0});
        return;
    }
    const QString& text = text_->string();
    const std::uint64_t start = ::kavrit::getParagraphRangeAtOffset(text, range.location, false).location;
    const Range last = ::kavrit::getParagraphRangeAtOffset(text, std::min(range.end(), length - 1), false);
    const std::uint64_t end = std::max(last.end(), start);
    demage_.changeInRange(Range{start, end - start});
}

void TQString::noteChanged(const Object*) {
    const Bracket bracket(*this);
    demage_.changeInRange(Range{0, 0});
}

void TQString::demageRange(Range range) {
    const Bracket bracket(*this);
    registerUndo([range](TQString& s) { s.demageRange(range); });
    demage_.changeInRange(range);
}

// ---- Primitives

void TQString::insertAttributedCharactersInLocationDoDemageExtendOverParagraph(const AttributedString& characters,
                                                                               std::uint64_t offset, bool doDemage,
                                                                               bool extendOverParagraph) {
    const Bracket bracket(*this);
    const std::uint64_t n = characters.length();
    registerUndo([offset, n, doDemage, extendOverParagraph](TQString& s) {
        s.removeCharactersInRangeDoDemageExtendOverParagraph(Range{offset, n}, doDemage, extendOverParagraph);
    });
    if (doDemage) {
        const QString& text = text_->string();
        const bool startsParagraph = offset == 0 || isParagraphBreak(unitAt(text, offset - 1));
        const auto delta = static_cast<std::int64_t>(n);
        if (n > 0 && startsParagraph && isParagraphBreak(characters.string().back().unicode()))
            demage_.insertInRangeDelta(Range{offset, 0}, delta);
        else
            demage_.insertInRangeDelta(::kavrit::getParagraphRangeAtOffset(text, offset, true), delta);
    }
    text_->insertAttributedStringAtIndex(characters, offset);
}

void TQString::removeCharactersInRangeDoDemageExtendOverParagraph(Range range, bool doDemage,
                                                                  bool extendOverParagraph) {
    const Bracket bracket(*this);
    const Ref<const AttributedString> removed = text_->attributedSubstringFromRange(range);
    clearCachesInAttributes(*removed);
    registerUndo([removed, offset = range.location, doDemage, extendOverParagraph](TQString& s) {
        s.insertAttributedCharactersInLocationDoDemageExtendOverParagraph(*removed, offset, doDemage,
                                                                          extendOverParagraph);
    });
    if (doDemage) {
        Range widened = ::kavrit::extendRangeToParagraphBounderies(text_->string(), range, true);
        // The paragraph that follows joins the shortened one.
        if (extendOverParagraph && widened.end() == range.end() && widened.end() < text_->length()) ++widened.length;
        demage_.removeInRangeDelta(widened, -static_cast<std::int64_t>(range.length));
    }
    text_->deleteCharactersInRange(range);
}

void TQString::replaceEOTStringDoDemage(const AttributedString& eot, bool doDemage) {
    if (eot.length() != 1) TQLog_imp(1, QStringLiteral("Should replace only EOT"));
    const Bracket bracket(*this);
    const std::uint64_t length = text_->length();
    const Range last = length > 0 ? Range{length - 1, 1} : Range{0, 0};
    const Ref<const AttributedString> old = text_->attributedSubstringFromRange(last);
    registerUndo([old, doDemage](TQString& s) { s.replaceEOTStringDoDemage(*old, doDemage); });
    if (doDemage) demage_.changeInRange(last);
    text_->replaceCharactersInRangeWithAttributedString(last, eot);
}

void TQString::setStringWithUndoPrimitive(const AttributedString& text) {
    const Bracket bracket(*this);
    const Ref<const AttributedString> old = makeRef<AttributedString>(*text_);
    registerUndo([old](TQString& s) { s.setStringWithUndoPrimitive(*old); });
    const std::uint64_t oldLength = old->length();
    text_->setAttributedString(text);
    demage_.clear();
    const auto delta = static_cast<std::int64_t>(text.length()) - static_cast<std::int64_t>(oldLength);
    const Range all{0, oldLength};
    if (delta > 0)
        demage_.insertInRangeDelta(all, delta);
    else if (delta < 0)
        demage_.removeInRangeDelta(all, delta);
    else
        demage_.changeInRange(all);
}

void TQString::putBack(const AttributedString& copy, Range range) {
    const Bracket bracket(*this);
    if (range.length > 0) removeCharactersInRangeDoDemageExtendOverParagraph(range, true, false);
    insertAttributedCharactersInLocationDoDemageExtendOverParagraph(copy, range.location, true, false);
}

// ---- Composite steps

void TQString::patchRangingAttributesStartingFromRemoveTrailingFloaters(std::uint64_t offset,
                                                                        bool removeTrailingFloaters) {
    const std::uint64_t length = text_->length();
    if (offset == 0 || offset >= length) return;
    std::uint64_t end = rangingAttributesRepairEndAt(*text_, offset, kAllRangingUnits);
    if (removeTrailingFloaters)
        end = std::max(end, ::kavrit::extendRangeToPageStyleRangeBounderies(text_->string(), Range{offset, 0}).end());
    if (end <= offset) return;
    // The copy starts one character early, so that the repair sees the text before the junction.
    const Ref<AttributedString> copy = text_->attributedSubstringFromRange(Range{offset - 1, end - offset + 1});
    const Range changed{1, copy->length() - 1};
    if (removeTrailingFloaters) removeFloatingElementsFromRange(*copy, changed);
    fixRangingAttributesAtPossibleBreakCharacters(*copy, 1, kAllRangingUnits);
    putBack(*copy->attributedSubstringFromRange(changed), Range{offset, end - offset});
}

void TQString::synchronizeEOTForceDemage(bool dropSectionTag, bool forceDemage) {
    const std::uint64_t length = text_->length();
    if (length == 0 || (!dropSectionTag && length < 2)) return;
    // A text without its end-of-text character (a cell's text before it is wrapped) keeps its last
    // character.
    if (!TQUDB_IsEOT(unitAt(text_->string(), length - 1))) return;
    const AttributedString::Attributes current = text_->attributesAtIndex(length - 1);
    const auto eot = makeRef<Dictionary>(*current);
    Ref<Dictionary> previous;
    char16_t before = 0;  // none: not a break
    if (length < 2) {
        previous = makeRef<Dictionary>(*eot);
        previous->removeObjectForKey(kSectionTagKey);
    } else {
        previous = makeRef<Dictionary>(*text_->attributesAtIndex(length - 2));
        before = unitAt(text_->string(), length - 2);
    }
    removeInlineAttributes(*previous, true);

    if (before == 0 || !isParagraphBreak(before)) {
        // The last paragraph has text: the end-of-text character takes its attributes.
        removeParagraphAttributes(*eot);
        removeListAttributes(*eot);
        removeSectionAttributes(*eot);
        removePageAttributes(*eot);
        removeCharacterAttributes(*eot);
    } else {
        // The last paragraph is empty: the end-of-text character keeps its own.
        removeParagraphAttributes(*previous);
        removeCharacterAttributes(*previous);
        if (previous->containsKey(kListLevel) && eot->containsKey(kListLevel)) {
            previous->removeObjectForKey(kListLevel);
            removeAllListAttributesExceptLevel(*eot);
        } else {
            removeListAttributes(*previous);
        }
        if (TQUDB_IsSectionBreak(before)) {
            if (!dropSectionTag &&
                TQObjectsOrNilsEqual(eot->objectForKey(kSectionTagKey), previous->objectForKey(kSectionTagKey)))
                eot->removeObjectForKey(kSectionTagKey);
            removeSectionAttributes(*previous);
            if (before == TQPageStyleBreakCharacter)
                removePageAttributes(*previous);
            else
                removePageAttributes(*eot);
        } else {
            removeSectionAttributes(*eot);
            removePageAttributes(*eot);
        }
    }
    if (dropSectionTag) eot->removeObjectForKey(kSectionTagKey);
    eot->addEntriesFromDictionary(*previous);
    if (!forceDemage && unitAt(text_->string(), length - 1) == TQEndOfTextCharacter && eot->isEqual(*current)) return;
    replaceEOTStringDoDemage(endOfText(eot), forceDemage);
}

// ---- Edits

void TQString::rawInsertAttributedCharactersRange(const AttributedString& characters, Range range) {
    TQRaiseIfRangeOutsideString(*text_, range, "rawInsertAttributedCharacters:range:");
    putBack(characters, range);
}

void TQString::insertCharactersAtOffset(const QString& characters, std::uint64_t offset) {
    TQRaiseIfRangeOutsideString(*text_, Range{offset, 0}, "insertCharacters:atOffset:");
    const std::uint64_t length = text_->length();
    auto attributes =
        length > 0 ? makeRef<Dictionary>(*text_->attributesAtIndex(std::min(offset, length - 1))) : Dictionary::make();
    removeNonCharacterAttributes(*attributes, false);
    insertAttributedCharactersOffset(AttributedString(characters, attributes), offset);
}

void TQString::insertAttributedCharactersOffset(const AttributedString& characters, std::uint64_t offset,
                                                const TQInsertionOptions& options) {
    TQRaiseIfRangeOutsideString(*text_, Range{offset, 0},
                                "insertAttributedCharacters:offset:respectRangingAttributes:virtualBreakSpec:");
    const std::uint64_t n = characters.length();
    if (n == 0) return;
    const auto inserted = makeRef<AttributedString>(characters);
    const Range whole{0, n};
    const std::uint64_t length = text_->length();
    const Ref<const Dictionary> at =
        length > 0 ? text_->attributesAtIndex(std::min(offset, length - 1)) : AttributedString::emptyAttributes();
    const std::uint16_t breaks = scanForBreaks(inserted->string()) | options.virtualBreakSpec;
    const bool respect = options.respectRangingAttributes && breaks != 0;
    bool trailingFloaters = false;

    if (!respect) matchRangingAttributesWithDict(*inserted, *at);
    if (respect || (breaks & kTQBreakPageStyle)) {
        const QString& text = inserted->string();
        const char16_t before = offset > 0 ? unitAt(text_->string(), offset - 1) : TQPageStyleBreakCharacter;
        if (breaks & kTQBreakSection) {
            // The text brings no second bibliography section.
            const Range kept = verifySectionTagUniqueness(*inserted, TQBibliographySectionTag);
            if (!kept.isNotFound() && !rangeOfSectionWithTag(*text_, TQBibliographySectionTag).isNotFound())
                inserted->removeAttributeRange(kSectionTagKey, kept);
        }
        const Ref<Dictionary> page = dictionaryByExtractingPageRangingAttributes(*at);
        if (!(breaks & kTQBreakPageStyle)) {
            matchPageRangingAttributesWithDictRange(*inserted, *page, whole);
        } else {
            for (std::uint64_t start = 0; start < n;) {
                const std::uint64_t end = findPageRangeEnd(text, start);
                const Range range{start, end - start};
                if (start == 0 && before != TQPageStyleBreakCharacter)
                    matchPageRangingAttributesWithDictRange(*inserted, *page, range);
                else if (TQUDB_IsPageStyleBreak(unitAt(text, end - 1)))
                    duplicateFloatingElementsOnRange(*inserted, range);
                else
                    removeFloatingElementsFromRange(*inserted, range);
                start = end;
            }
            trailingFloaters = TQUDB_IsPageStyleBreak(unitAt(text, n - 1));
        }
        const Ref<Dictionary> section = dictionaryByExtractingSectionRangingAttributes(*at);
        if (!(breaks & kTQBreakSection))
            matchSectionRangingAttributesWithDictRange(*inserted, *section, whole);
        else if (!TQUDB_IsSectionBreak(before))
            matchSectionRangingAttributesWithDictRange(*inserted, *section, Range{0, findSectionEnd(text, 0)});
        if (!isParagraphBreak(before))
            matchParagraphRangingAttributesWithDictRange(
                *inserted, *dictionaryByExtractingParagraphRangingAttributes(*at), Range{0, findParagraphEnd(text, 0)});
    }

    const Bracket bracket(*this);
    insertAttributedCharactersInLocationDoDemageExtendOverParagraph(*inserted, offset, true, true);
    patchRangingAttributesStartingFromRemoveTrailingFloaters(offset + n, trailingFloaters);
    synchronizeEOTForceDemage(false, false);
}

Range TQString::removeCharactersInRange(Range range) {
    TQRaiseIfRangeOutsideString(*text_, range, "removeCharactersInRange:changeAuthor:hideDeletions:isReplace:");
    const std::uint64_t p = range.location, n = range.length, length = text_->length();
    if (n == 0) return Range{p, 0};
    const QString& text = text_->string();
    // The whole content of a tagged last section goes: so does its tag.
    const bool dropSectionTag =
        length >= 2 && p + n == length - 1 && (p == 0 || TQUDB_IsSectionBreak(unitAt(text, p - 1))) &&
        !TQUDB_IsSectionBreak(unitAt(text, p + n - 1)) && text_->attributeAtIndex(kSectionTagKey, length - 1);
    const Bracket bracket(*this);
    if (p == 0 && n == length - 1) {
        // Emptied: the end-of-text character keeps the first paragraph's attributes.
        auto first = makeRef<Dictionary>(*text_->attributesAtIndex(0));
        removeInlineAttributes(*first, true);
        if (dropSectionTag) first->removeObjectForKey(kSectionTagKey);
        removeCharactersInRangeDoDemageExtendOverParagraph(range, true, true);
        replaceEOTStringDoDemage(endOfText(first), false);
        return Range{0, 0};
    }
    removeCharactersInRangeDoDemageExtendOverParagraph(range, true, true);
    patchRangingAttributesStartingFromRemoveTrailingFloaters(p, false);
    synchronizeEOTForceDemage(dropSectionTag, false);
    return Range{p, 0};
}

Ref<AttributedString> TQString::copyEffectedRangeForRange(Range range) const {
    const std::uint64_t length = text_->length();
    if (range.length > 0) return text_->attributedSubstringFromRange(range);
    if (length == 0 || range.location != length - 1)
        TQLog_imp(1, QStringLiteral("copyEffectedRangeForRange: zero range but not on EOT"));
    return text_->attributedSubstringFromRange(length > 0 ? Range{length - 1, 1} : Range{0, 0});
}

void TQString::applyEffectedRangeForRangeForceEOTDemage(const AttributedString& changed, Range range,
                                                        bool forceEOTDemage) {
    if (range.length == 0) {
        replaceEOTStringDoDemage(changed, true);
        return;
    }
    TQRaiseIfRangeOutsideString(*text_, range, "applyEffectedRange:forRange:forceEOTDemage:");
    const Bracket bracket(*this);
    putBack(changed, range);
    synchronizeEOTForceDemage(false, forceEOTDemage);
}

void TQString::applyAttributeShallowValueRange(const QString& key, const ObjectRef& value, Range range) {
    const Ref<AttributedString> copy = text_->attributedSubstringFromRange(range);
    const Range whole{0, copy->length()};
    if (value)
        copy->addAttributeValueRange(key, value, whole);
    else
        copy->removeAttributeRange(key, whole);
    putBack(*copy, range);
}

void TQString::setStringWithUndo(const AttributedString& text) { setStringWithUndoPrimitive(text); }

void TQString::setString(const AttributedString& text) { text_->setAttributedString(text); }

void TQString::clearString() {
    if (text_->length() >= 2) text_->deleteCharactersInRange(Range{0, text_->length() - 1});
}

// ---- Queries

char16_t TQString::getCharacterAtIndex(std::uint64_t index) const {
    TQRaiseIfRangeOutsideString(*text_, Range{index, 1}, "getCharacterAtIndex:");
    return unitAt(text_->string(), index);
}

QString TQString::substringWithRange(Range range) const {
    TQRaiseIfRangeOutsideString(*text_, range, "substringWithRange:");
    return text_->string().mid(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length));
}

Ref<AttributedString> TQString::attributedSubstringFromRange(Range range) const {
    return text_->attributedSubstringFromRange(range);
}

AttributedString::Attributes TQString::attributesAtIndex(std::uint64_t index) const {
    return text_->attributesAtIndex(index);
}

Range TQString::getWordRangeAtOffset(std::uint64_t offset) const {
    return getWordRangeAtOffsetExcludeEOT(*text_, offset, true);
}

Range TQString::getParagraphRangeAtOffset(std::uint64_t offset) const {
    return ::kavrit::getParagraphRangeAtOffset(text_->string(), offset, false);
}

Range TQString::extendRangeToParagraphBounderies(Range range) const {
    return ::kavrit::extendRangeToParagraphBounderies(text_->string(), range, false);
}

Range TQString::extendRangeToPageStyleRangeBounderies(Range range) const {
    return ::kavrit::extendRangeToPageStyleRangeBounderies(text_->string(), range);
}

Range TQString::extendRangeToSectionBounderies(Range range) const {
    return ::kavrit::extendRangeToSectionBounderies(text_->string(), range);
}

Range TQString::getTableRangeAtOffset(std::uint64_t offset) const {
    return ::kavrit::getTableRangeAtOffset(*text_, offset);
}

Range TQString::getAutotitleRangeAtOffset(std::uint64_t offset) const {
    return ::kavrit::getAutotitleRangeAtOffset(*text_, offset);
}

Range TQString::getQuantizedRangeForOffsetForward(std::uint64_t offset, bool forward) const {
    return ::kavrit::getQuantizedRangeForOffsetForward(*text_, offset, forward);
}

Range TQString::quantizeCharacterOffsetToRange(std::uint64_t offset) const {
    return ::kavrit::quantizeCharacterOffsetToRange(*text_, offset);
}

TQCharacterEdge TQString::quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge,
                                                                     bool dontTrailParagraphEnd) const {
    return ::kavrit::quantizeCharacterEdgeDontTrailParagraphEnd(*text_, edge, dontTrailParagraphEnd);
}

Ref<const TQEffectiveSectionAttributes> TQString::effectiveSectionAttributesAt(std::uint64_t offset) const {
    return ::kavrit::effectiveSectionAttributesAt(*text_, offset);
}

Ref<const TQEffectivePageAttributes> TQString::effectivePageAttributesAt(std::uint64_t offset) const {
    return ::kavrit::effectivePageAttributesAt(*text_, offset);
}

}  // namespace kavrit
