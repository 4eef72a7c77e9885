/*
 * Reads UTF-16 text as a stream of code points, on request without nonspacing marks and with case
 * folded, and answers questions about single offsets such as word and paragraph boundaries. An
 * iteration begins with startIteratingAtOffset, takes code points with nextUnilong or whole
 * expansions with nextCharacterExpansion, and ends with finishIterating, which gives the offset
 * reached. Each source character is expanded into one shared buffer, and the source offset is
 * already past that character while its code points are handed out. Iteration stays within the
 * limits given at construction. The boundary and inline tests read the text directly and leave the
 * iteration as it is.
 */
#include "find/TQNormalizingStringIterator.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <optional>

namespace kavrit {

namespace {

// Word-break roles of the character database.
enum : std::uint32_t {
    // Only the roles that the word-boundary rules compare by name are listed; the others appear
    // there as plain numbers.
    kRoleSoftHyphen = 5,
    kRoleHebrew = 8,
    kRoleApostrophe = 9,
    kRoleDoubleQuote = 10,
    kRoleLetter = 15,
    kRoleCombiningMark = 18,
    kRoleLast = 20,
};

// Budget of one character's expansion: code points of one mapping, and decomposition steps. The
// database's longest mapping is far below it; a table that cycles cannot loop without end.
constexpr std::size_t kMaximumExpansion = 64;

}  // namespace

TQNormalizingStringIterator::TQNormalizingStringIterator(SplitTextView string, const AttributedString* attributedString,
                                                         Range limits, bool foldCase, bool stripMarks)
    : string_(string), attributedString_(attributedString), foldCase_(foldCase), stripMarks_(stripMarks) {
    const std::uint64_t length = static_cast<std::uint64_t>(string.size());
    // Limits reaching past the text are cut, not refused. For a text of 12 units, location 8 with
    // length 10 becomes 8 and 4, and location 20 becomes 12 and 0. Taking the smaller length
    // avoids adding location and length, which could overflow.
    const std::uint64_t location = std::min(limits.location, length);
    limits_ = MakeRange(location, std::min(limits.length, length - location));
}

// Puts count items in the place of item i, which must exist; a count of 0 removes it. With three
// items, replacing item 1 by two moves item 2 to place 3 and gives size 4. If the result would not
// fit, nothing is touched and the answer is false.
bool TQNormalizingStringIterator::Expansion::replace(std::size_t i, const std::uint32_t* items, std::size_t count) {
    if (size_ - 1 + count > kCapacity) return false;
    // The tail moves within the same array and may overlap itself, hence memmove. It has to move
    // before the new items are written over its old place.
    std::memmove(items_ + i + count, items_ + i + 1, (size_ - i - 1) * sizeof(std::uint32_t));
    std::memcpy(items_ + i, items, count * sizeof(std::uint32_t));
    size_ = size_ - 1 + count;
    return true;
}

// Drops what is left of the last expansion, so the next read starts with a fresh source character.
void TQNormalizingStringIterator::startIteratingAtOffset(std::uint64_t offset) {
    characterOffset_ = offset;
    buffer_.clear();
    positionInBuffer_ = 0;
}

// Callers must check the limit first, as the first unit is read without a test. The units D83D
// DE00 give 1F600 and move two places; a lone surrogate, or one whose partner lies outside the
// limits, comes back as it is.
std::uint32_t TQNormalizingStringIterator::readSourceCharacter() {
    const char16_t unit = unitAt(characterOffset_++);
    if (QChar::isHighSurrogate(unit) && characterOffset_ < limitsEnd()) {
        const char16_t low = unitAt(characterOffset_);
        if (QChar::isLowSurrogate(low)) {
            ++characterOffset_;
            return QChar::surrogateToUcs4(unit, low);
        }
    }
    return unit;
}

// A reference with the pool bit leads to a zero-terminated string in the pool; one without it is
// itself the code point. The second kind is written to tempBuffer_, which the next such call
// overwrites, so callers copy the items first.
const std::uint32_t* TQNormalizingStringIterator::getUnilongStringForStringRef(std::uint32_t stringRef) {
    if (stringRef & kTQUDBPoolMappingBit) return TQUDBCharacterPoolGetStringAtOffset(stringRef & ~kTQUDBPoolMappingBit);
    tempBuffer_[0] = stringRef;
    tempBuffer_[1] = 0;
    return tempBuffer_;
}

// Marks are removed before case is folded, so the folding sees base letters. With both options on,
// U+00C9 decomposes to E and U+0301, loses the mark and ends as e. The buffer may be left empty,
// which callers have to expect.
void TQNormalizingStringIterator::expandCharacter(std::uint32_t c) {
    buffer_.clear();
    positionInBuffer_ = 0;
    if (!stripMarks_) {
        buffer_.push_back(c);
    } else {
        if (TQUDB_ISNonSpacingMark(c)) return;
        buffer_.push_back(c);
        // Decompose in place, keeping what is not a mark; a decomposition may decompose again.
        std::size_t steps = 0;
        // After a replacement i stays where it is, so the new item is decomposed in turn. U+1E69
        // becomes U+1E63 with the upper dot dropped, and then s.
        for (std::size_t i = 0; i < buffer_.size();) {
            const std::uint32_t decomposition = TQUDBGetCanonicalDecomposition(buffer_[i]);
            // Steps are counted for the whole character, not for each item. Once they are used up,
            // the remaining items stay as they are.
            if (decomposition == 0 || ++steps > kMaximumExpansion) {
                ++i;
                continue;
            }
            std::uint32_t kept[kMaximumExpansion];
            std::size_t count = 0;
            for (const std::uint32_t* p = getUnilongStringForStringRef(decomposition); *p && count < kMaximumExpansion;
                 ++p)
                if (!TQUDB_ISNonSpacingMark(*p)) kept[count++] = *p;
            // A mapping that comes back to the same character would be looked up again until the
            // steps ran out.
            if (count == 1 && kept[0] == buffer_[i]) {
                ++i;
                continue;
            }
            if (!buffer_.replace(i, kept, count)) ++i;
        }
        // A character that was only marks is passed over like a mark.
        if (buffer_.empty()) return;
    }
    if (foldCase_) {
        for (std::size_t i = 0; i < buffer_.size();) {
            const std::uint32_t folding = TQUDBGetCaseFolding(buffer_[i]);
            if (folding == 0) {
                ++i;
                continue;
            }
            std::uint32_t folded[kMaximumExpansion];
            std::size_t count = 0;
            for (const std::uint32_t* p = getUnilongStringForStringRef(folding); *p && count < kMaximumExpansion; ++p)
                folded[count++] = *p;
            // Skips all the folded items, so a folding is not folded again. If they do not fit,
            // the item stays unfolded.
            i += buffer_.replace(i, folded, count) ? count : 1;
        }
    }
}

void TQNormalizingStringIterator::refill() {
    buffer_.clear();
    positionInBuffer_ = 0;
    // Goes on past characters that expand to nothing, such as stripped marks, so an empty buffer
    // afterwards means the limits are reached.
    while (buffer_.empty()) {
        if (characterOffset_ >= limitsEnd()) return;
        expandCharacter(readSourceCharacter());
    }
}

// Handles exactly one source character. A stripped mark gives true with a count of 0; false means
// the end. The items stay valid only until the buffer is filled again.
bool TQNormalizingStringIterator::nextCharacterExpansion(const std::uint32_t*& items, std::size_t& count) {
    if (characterOffset_ >= limitsEnd()) return false;
    expandCharacter(readSourceCharacter());
    // Counts the expansion as read, so finishIterating sees its end and nextUnilong goes on with
    // the next source character.
    positionInBuffer_ = buffer_.size();
    items = buffer_.data();
    count = buffer_.size();
    return true;
}

// Gives the rest of the current expansion before reading further, and 0 when nothing is left
// within the limits.
std::uint32_t TQNormalizingStringIterator::nextUnilong() {
    if (positionInBuffer_ < buffer_.size()) return buffer_[positionInBuffer_++];
    refill();
    if (buffer_.empty()) return 0;
    positionInBuffer_ = 1;
    return buffer_[0];
}

// The flag is false when reading stopped inside an expansion, for example after the first of two
// folded code points; the returned offset then already lies behind the whole source character.
std::uint64_t TQNormalizingStringIterator::finishIterating(bool* endOfExpansion) {
    const bool atEnd = positionInBuffer_ >= buffer_.size();
    if (endOfExpansion) *endOfExpansion = atEnd;
    if (atEnd && stripMarks_) {
        // Marks that follow belong to the character just read. For e and U+0301 at offset 0, the
        // end is 2 and not 1.
        while (characterOffset_ < limitsEnd()) {
            const std::uint64_t before = characterOffset_;
            if (!TQUDB_ISNonSpacingMark(readSourceCharacter())) {
                // Restores the saved offset instead of subtracting 1, since the character read may
                // have been a surrogate pair.
                characterOffset_ = before;
                break;
            }
        }
    }
    return characterOffset_;
}

// Restarts the iteration, so it must not be called in the middle of another one. The units
// consumed include any stripped marks before and after the character.
std::uint32_t TQNormalizingStringIterator::quickIterationAtOffset(std::uint64_t offset,
                                                                  std::uint64_t* charactersConsumed) {
    startIteratingAtOffset(offset);
    const std::uint32_t c = nextUnilong();
    const std::uint64_t end = finishIterating(nullptr);
    if (charactersConsumed) *charactersConsumed = end > offset ? end - offset : 0;
    return c;
}

// Reads the raw character, neither stripped nor folded, and looks at the whole text rather than
// the limits. Past the end it gives 0 but still reports 1 unit consumed.
std::uint32_t TQNormalizingStringIterator::quickCharacterAtOffset(std::uint64_t offset,
                                                                  std::uint64_t* charactersConsumed) const {
    const std::uint64_t length = static_cast<std::uint64_t>(string_.size());
    if (charactersConsumed) *charactersConsumed = 1;
    if (offset >= length) return 0;
    const char16_t unit = unitAt(offset);
    if (QChar::isHighSurrogate(unit) && offset + 1 < length && QChar::isLowSurrogate(unitAt(offset + 1))) {
        if (charactersConsumed) *charactersConsumed = 2;
        return QChar::surrogateToUcs4(unit, unitAt(offset + 1));
    }
    return unit;
}

std::uint32_t TQNormalizingStringIterator::quickCharacterBeforeOffset(std::uint64_t offset,
                                                                      std::uint64_t* charactersConsumed) const {
    const std::uint64_t length = static_cast<std::uint64_t>(string_.size());
    if (charactersConsumed) *charactersConsumed = 1;
    if (offset == 0 || offset > length) return 0;
    const char16_t unit = unitAt(offset - 1);
    // Looks one unit further back so that a pair is read whole. At offset 2 after D83D DE00 the
    // result is 1F600 with 2 units.
    if (QChar::isLowSurrogate(unit) && offset >= 2 && QChar::isHighSurrogate(unitAt(offset - 2))) {
        if (charactersConsumed) *charactersConsumed = 2;
        return QChar::surrogateToUcs4(unitAt(offset - 2), unit);
    }
    return unit;
}

bool TQNormalizingStringIterator::offsetBetweenSurrogates(std::uint64_t offset) const {
    if (offset == 0 || offset >= limitsEnd()) return false;
    return QChar::isHighSurrogate(unitAt(offset - 1)) && QChar::isLowSurrogate(unitAt(offset));
}

bool TQNormalizingStringIterator::offsetIsOnParagraphBoundary(std::uint64_t offset) const {
    const std::uint64_t length = static_cast<std::uint64_t>(string_.size());
    if (offset == 0 || offset >= length) return true;
    // The boundary lies behind the break character, not in front of it.
    return TQUDBCharacterIsParagraphBreak(unitAt(offset - 1));
}

bool TQNormalizingStringIterator::offsetIsOnTextEnd(std::uint64_t offset) const {
    if (offset >= static_cast<std::uint64_t>(string_.size())) return true;
    return TQUDB_IsEOT(quickCharacterAtOffset(offset, nullptr));
}

// Decides by the roles of the characters on both sides of the offset, looking one further where a
// joining character stands between. It reads the whole text, so a word that crosses the limits is
// still seen as one.
bool TQNormalizingStringIterator::offsetIsOnWordBoundary(std::uint64_t offset) const {
    const std::uint64_t length = static_cast<std::uint64_t>(string_.size());
    if (offset == 0 || offset >= length) return true;
    std::uint64_t atCount = 1;
    const std::uint32_t r = TQUDBGetCharacterWordBreakRole(quickCharacterAtOffset(offset, &atCount));
    std::uint64_t beforeCount = 1;
    const std::uint32_t before = TQUDBGetCharacterWordBreakRole(quickCharacterBeforeOffset(offset, &beforeCount));
    // The role of the character ending where the one ending at the offset starts.
    const auto roleBeforeThat = [&](std::uint64_t* start) -> std::optional<std::uint32_t> {
        *start = offset - beforeCount;
        if (*start == 0) return std::nullopt;
        return TQUDBGetCharacterWordBreakRole(quickCharacterBeforeOffset(*start, nullptr));
    };

    if (r > kRoleLast) return false;
    switch (r) {
    case 0:
    case 4:
    case 6:
    case 7:
    case 11:
    case 16:
    case 17:
    case 20:
    case 1:
    case 19: return true;
    // A soft hyphen stays with what precedes it. The letter rule below looks back across it, so a
    // word with a soft hyphen inside has no boundary within.
    case kRoleSoftHyphen: return false;
    case 2:
    case 3:
    case 12:
    case 13:
    // A run of characters with the same one of these roles holds together; the boundary is where
    // the role changes.
    case 14: return before != r;
    case kRoleHebrew: {
        std::uint32_t b = before;
        // An apostrophe or double quote between two Hebrew letters does not split the word, so the
        // character before it decides.
        if (b == kRoleApostrophe || b == kRoleDoubleQuote) {
            std::uint64_t start = 0;
            const auto earlier = roleBeforeThat(&start);
            if (!earlier) return true;
            b = *earlier;
        }
        return !(b == kRoleSoftHyphen || b == kRoleHebrew);
    }
    // In "don't" the apostrophe has letters on both sides, so there is no boundary before it, and
    // the letter rule finds none before the t. In "dogs' " a space follows, so the word ends
    // before the apostrophe.
    case kRoleApostrophe: {
        if (offset + atCount >= length) return true;
        const std::uint32_t next = TQUDBGetCharacterWordBreakRole(quickCharacterAtOffset(offset + atCount, nullptr));
        if (next == kRoleLetter) return !(before == kRoleLetter || before == kRoleSoftHyphen);
        if (next == kRoleHebrew) return !(before == kRoleSoftHyphen || before == kRoleHebrew);
        return true;
    }
    case kRoleDoubleQuote: {
        const std::uint32_t next = TQUDBGetCharacterWordBreakRole(quickCharacterAtOffset(offset + atCount, nullptr));
        // A double quote joins only when Hebrew follows; between other letters it is a boundary.
        if (next != kRoleHebrew) return true;
        return !(before == kRoleSoftHyphen || before == kRoleHebrew);
    }
    case kRoleLetter:
    case kRoleCombiningMark: {
        // Directly after a letter or combining mark the word goes on. Only after a soft hyphen or
        // an apostrophe does the character one further back decide.
        if (before > 14) return !(before == kRoleLetter || before == kRoleCombiningMark);
        if (before != kRoleSoftHyphen && before != kRoleApostrophe) return true;
        std::uint64_t start = 0;
        const auto earlier = roleBeforeThat(&start);
        if (!earlier) return true;
        return !(*earlier == kRoleLetter || *earlier == kRoleCombiningMark);
    }
    default: return true;
    }
}

// The placeholder character alone is not enough; the bookmark attribute must be there as well.
// Without an attributed string nothing matches.
bool TQNormalizingStringIterator::matchBookmarkAtOffset(std::uint64_t offset) const {
    if (!attributedString_ || offset >= attributedString_->length()) return false;
    if (unitAt(offset) != TQBookmarkCharacter) return false;
    return static_cast<bool>(attributedString_->attributeAtIndex(kInlineBookmarkKey, offset));
}

// Gives the length only at the first character of an inline, and 0 inside it or elsewhere. An
// inline over 4 to 9 gives 5 at offset 4 and 0 at 5.
std::uint64_t TQNormalizingStringIterator::matchVariableLengthInlineOfTypeAtOffset(TQVariableLengthInlineType type,
                                                                                   std::uint64_t offset) const {
    if (!attributedString_ || offset >= attributedString_->length()) return 0;
    const char16_t placeholder = TQVariableLengthInlineTypeCharacter(type);
    const QString key = TQVariableLengthInlineTypeKey(type);
    if (placeholder == 0 || key.isNull() || unitAt(offset) != placeholder) return 0;
    const ObjectRef object = attributedString_->attributeAtIndex(key, offset);
    if (!object) return 0;
    // The same attribute object on the placeholder before means the inline began earlier.
    // Comparing objects by identity keeps two neighbouring inlines of one type apart.
    if (offset > 0 && unitAt(offset - 1) == placeholder &&
        attributedString_->attributeAtIndex(key, offset - 1).get() == object.get())
        return 0;
    const Range range = rangeOfVariableLengthInlineOfTypeAtOffset(*attributedString_, type, offset);
    return range.end() > offset ? range.end() - offset : 0;
}

}  // namespace kavrit
