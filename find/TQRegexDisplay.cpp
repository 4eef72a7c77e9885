// The string representation, the plain text representation, and the description of pictures.

#include "find/TQRegexDisplay.h"

#include "find/TQRegexPictures.h"

#include "shaping/TQGlyphArray.h"
#include "strikes/TQViewFeatureZone.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "platform/foundation/CodePointString.h"

#include <QChar>

#include <array>

namespace kavrit {

namespace {

// Appends the picture as one placeholder character that carries its glypher as an attribute. Each
// call therefore lengthens out by exactly 1, and the stringRepresentationLength methods below
// count on that.
void appendPicture(AttributedString& out, const TQRegexPicture& picture) {
    out.appendAttributedString(*TQRegexInlineGlypher::attributedStringWithRegInline(picture));
}

// A leaf picture with a count.
TQRegexPicture countedPicture(std::int32_t type, const TQRegexRepeater& repeater, bool negated) {
    return {.type = type, .repeats = repeater.repeats(), .negated = negated};
}

// Adds the text with no glypher attached, so it contributes its own number of UTF-16 units to the
// length.
void appendPlain(AttributedString& out, const QString& text) {
    out.appendAttributedString(AttributedString(text, AttributedString::emptyAttributes()));
}

// Code point as upper-case hexadecimal, padded to digits (0: no padding).
QString hexadecimal(std::uint32_t c, int digits) {
    // A number that already has more digits than asked for is kept whole, because rightJustified
    // does not truncate by default. For example, 0x41 with 4 digits gives "0041", and 0x9 with 0
    // digits gives "9".
    return QString::number(c, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

}  // namespace

// The counter for capturing groups starts at 0 on every call and travels by reference through the
// whole tree, so nested groups are numbered in one sequence.
Ref<AttributedString> TQRegex::kavritStringRepresentation(bool externalGroup) const {
    auto out = AttributedString::make();
    std::int64_t counter = 0;
    appendStringRepresentation(*out, externalGroup, counter);
    return out;
}

// ---- Groups

void TQRegexGroup::appendStringRepresentation(AttributedString& out, bool externalGroup,
                                              std::int64_t& capturingGroupIndex) const {
    // Calling this has a side effect: it takes the next number from the shared counter. It must
    // run before the elements are rendered, so that an outer group gets a lower number than the
    // groups inside it. From the tenth capturing group on, the counter still advances but the
    // picture gets 0, as it does for external and non-capturing groups.
    const auto openingIndex = [&]() -> std::int64_t {
        if (externalGroup || !capturing()) return 0;
        ++capturingGroupIndex;
        return capturingGroupIndex < 10 ? capturingGroupIndex : 0;
    };
    // The repeat count and the negation travel on the closing picture; the opening picture carries
    // only the capturing index.
    const TQRegexPicture closing = {.type = displayAsName() ? kTQRegexPictureNamedGroupEnd : kTQRegexPictureGroupEnd,
                                    .repeats = repeats(),
                                    .negated = negated()};
    // A group shown by name never visits its elements: start picture, name and end picture are the
    // whole output. Here externalGroup only suppresses the index and not the two delimiters, which
    // is why stringRepresentationLength adds 2 for a name in either case.
    if (displayAsName()) {
        appendPicture(out, {.type = kTQRegexPictureNamedGroupStart, .capturingIndex = openingIndex()});
        const std::uint64_t start = out.length();
        appendPlain(out, name());
        // The background covers the name without its delimiters, and an empty name would leave a
        // range of length 0. Names use the value 1, while sets and ranges use 2.
        if (!name().isEmpty())
            out.addAttributeValueRange(kTQBackgroundDrawingKey, Number::withInt(1),
                                       MakeRange(start, out.length() - start));
        appendPicture(out, closing);
        return;
    }
    if (!externalGroup) appendPicture(out, {.type = kTQRegexPictureGroupStart, .capturingIndex = openingIndex()});
    // Elements are passed false, so only the outermost group can be rendered without delimiters.
    for (const Element& element : elements_) element->appendStringRepresentation(out, false, capturingGroupIndex);
    if (!externalGroup) appendPicture(out, closing);
}

// Must stay in step with appendStringRepresentation: two delimiters plus the name, or plus the
// lengths of the elements. A group holding only the range a to z counts 2 + 5 = 7, or 5 when it is
// external.
std::uint64_t TQRegexGroup::stringRepresentationLength(bool externalGroup) const {
    if (displayAsName()) return static_cast<std::uint64_t>(name().size()) + 2;
    std::uint64_t length = externalGroup ? 0 : 2;
    for (const Element& element : elements_) length += element->stringRepresentationLength(false);
    return length;
}

// Unlike the string representation, this spells out the elements even when the group is displayed
// by name.
QString TQRegexGroup::plainTextRepresentation(bool externalGroup) const {
    QString text;
    if (!externalGroup) text = capturing() ? QStringLiteral("(") : QStringLiteral("(?:");
    for (const Element& element : elements_) text += element->plainTextRepresentation(false);
    if (!externalGroup) text += u')';
    return text + repeatSuffix();
}

// A maximum of 0 means no upper limit. The text depends on the order of the tests, which go from
// the special signs to the general braces. A minimum of 3 with maximum 0 gives "{3,}", and a lazy
// 2 to 5 gives "{2,5}?". Exactly one repeat gives nothing, even when lazy.
QString TQRegexRepeater::repeatSuffix() const {
    const std::uint64_t m = minRepeats();
    const std::uint64_t n = maxRepeats();
    const QString lazy = greedy() ? QString() : QStringLiteral("?");
    if (m == 1 && n == 1) return {};
    if (m == 1 && n == 0) return QStringLiteral("+") + lazy;
    if (m == 0 && n == 1) return QStringLiteral("?") + lazy;
    if (m == 0 && n == 0) return QStringLiteral("*") + lazy;
    // The pairs 0 and 0 or 1 and 1 have already returned above, so equal bounds here are at least
    // 2.
    if (m == n) return QStringLiteral("{%1}").arg(m) + lazy;
    if (n == 0) return QStringLiteral("{%1,}").arg(m) + lazy;
    return QStringLiteral("{%1,%2}").arg(m).arg(n) + lazy;
}

// ---- Classes

void TQRegexAnyCharacter::appendStringRepresentation(AttributedString& out, bool, std::int64_t&) const {
    // The negation is fixed to false, so this picture never shows as negated.
    appendPicture(out, countedPicture(kTQRegexPictureAnyCharacter, *this, false));
}

QString TQRegexAnyCharacter::plainTextRepresentation(bool) const { return QStringLiteral(".") + repeatSuffix(); }

// Type, count and negation all go onto a single picture, so the class takes one character of the
// string however often it repeats.
void TQRegexCharacterClass::appendStringRepresentation(AttributedString& out, bool, std::int64_t&) const {
    appendPicture(out, countedPicture(pictureType(), *this, negated()));
}

std::int32_t TQRegexPropertyClass::pictureType() const {
    switch (kind()) {
    case Kind::Letter: return kTQRegexPictureLetter;
    case Kind::Digit: return kTQRegexPictureDigit;
    case Kind::Whitespace: return kTQRegexPictureWhitespace;
    case Kind::Alphanumeric: return kTQRegexPictureAlphanumeric;
    }
    // Reached only if kind() holds a value outside the listed enumerators. Without a default
    // label, compilers can warn when a new kind is not handled in the switch.
    return 0;
}

// Negation is written as the upper-case escape, except for letters, which have no short escape
// here and use a bracketed class with "^".
QString TQRegexPropertyClass::plainTextRepresentation(bool) const {
    QString text;
    switch (kind()) {
    case Kind::Letter: text = negated() ? QStringLiteral("[^a-zA-Z]") : QStringLiteral("[a-zA-Z]"); break;
    case Kind::Digit: text = negated() ? QStringLiteral("\\D") : QStringLiteral("\\d"); break;
    case Kind::Whitespace: text = negated() ? QStringLiteral("\\S") : QStringLiteral("\\s"); break;
    case Kind::Alphanumeric: text = negated() ? QStringLiteral("\\W") : QStringLiteral("\\w"); break;
    }
    return text + repeatSuffix();
}

QString TQRegexBookmark::plainTextRepresentation(bool) const {
    return (negated() ? QStringLiteral("\\B") : QStringLiteral("\\b")) + repeatSuffix();
}

QString TQRegexVariableLengthInlineClass::plainTextRepresentation(bool) const {
    // The starting value keeps letter defined should kind() match none of the cases.
    char letter = 'c';
    switch (kind()) {
    case Kind::Citation: letter = 'c'; break;
    case Kind::Hyperlink: letter = 'h'; break;
    case Kind::Autotitle: letter = 'a'; break;
    case Kind::Reference: letter = 'r'; break;
    }
    // Negation is shown by upper case alone: a hyperlink gives "\h", and its negation "\H".
    const QChar shown = negated() ? QChar(letter).toUpper() : QChar(letter);
    return QStringLiteral("\\") + shown + repeatSuffix();
}

std::int32_t TQRegexSpecialCharacter::pictureType() const { return kTQRegexPictureCharacter; }

void TQRegexSpecialCharacter::appendStringRepresentation(AttributedString& out, bool, std::int64_t&) const {
    TQRegexPicture picture = countedPicture(kTQRegexPictureCharacter, *this, negated());
    // The code point travels in indexExtra, from which drawnImage picks the image. It also takes
    // part in isEqual and hash, so two different special characters do not compare equal.
    picture.indexExtra = character_;
    appendPicture(out, picture);
}

QString TQRegexSpecialCharacter::plainTextRepresentation(bool) const {
    return QStringLiteral("[") + (negated() ? QStringLiteral("^") : QString()) + QStringLiteral("\\u") +
           hexadecimal(character_, 0) + QStringLiteral("]") + repeatSuffix();
}

// Lays out a start picture, the members with a separator picture between neighbours, and an end
// picture that holds count and negation. A change to this layout needs the same change in
// stringRepresentationLength.
void TQRegexCharacterSet::appendStringRepresentation(AttributedString& out, bool, std::int64_t&) const {
    appendPicture(out, {.type = kTQRegexPictureSetStart});
    const std::uint64_t start = out.length();
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i > 0) appendPicture(out, {.type = kTQRegexPictureSetSeparator});
        appendPlain(out, TQCodePointString(members_[i]));
    }
    // The background spans members and separators but not the delimiters. An empty set has nothing
    // between them, so no attribute is added.
    if (out.length() > start)
        out.addAttributeValueRange(kTQBackgroundDrawingKey, Number::withInt(2), MakeRange(start, out.length() - start));
    appendPicture(out, countedPicture(kTQRegexPictureSetEnd, *this, negated()));
}

// Counts 2 delimiters, one separator before each member but the first, and two UTF-16 units for a
// member above 0xFFFF. The members a and U+1F600 give 2 + 1 + (1 + 2) = 6.
std::uint64_t TQRegexCharacterSet::stringRepresentationLength(bool) const {
    std::uint64_t length = 2;
    for (std::size_t i = 0; i < members_.size(); ++i) length += (i > 0 ? 1 : 0) + (members_[i] > 0xFFFF ? 2 : 1);
    return length;
}

QString TQRegexCharacterSet::plainTextRepresentation(bool) const {
    return QStringLiteral("[") + (negated() ? QStringLiteral("^") : QString()) + membersString() + QStringLiteral("]") +
           repeatSuffix();
}

void TQRegexCharacterRange::appendStringRepresentation(AttributedString& out, bool, std::int64_t&) const {
    appendPicture(out, {.type = kTQRegexPictureRangeStart});
    const std::uint64_t start = out.length();
    appendPlain(out, TQCodePointString(rangeStart_));
    appendPicture(out, {.type = kTQRegexPictureRangeArrow});
    appendPlain(out, TQCodePointString(rangeEnd_));
    // No test for an empty range is needed as in the character set, because the arrow picture
    // alone guarantees a length of at least 1. The background includes the arrow.
    out.addAttributeValueRange(kTQBackgroundDrawingKey, Number::withInt(2), MakeRange(start, out.length() - start));
    appendPicture(out, countedPicture(kTQRegexPictureRangeEnd, *this, negated()));
}

// The 3 stands for the start, arrow and end pictures. The range a to z has length 3 + 1 + 1 = 5.
std::uint64_t TQRegexCharacterRange::stringRepresentationLength(bool) const {
    return 3 + (rangeStart_ > 0xFFFF ? 2 : 1) + (rangeEnd_ > 0xFFFF ? 2 : 1);
}

QString TQRegexCharacterRange::plainTextRepresentation(bool) const {
    const auto end = [](std::uint32_t c) { return QStringLiteral("\\u") + hexadecimal(c, c > 0xFFFF ? 8 : 4); };
    return QStringLiteral("[") + (negated() ? QStringLiteral("^") : QString()) + end(rangeStart_) +
           QStringLiteral("-") + end(rangeEnd_) + QStringLiteral("]") + repeatSuffix();
}

// ---- Literals, backreferences, elements without fields

void TQRegexLiteral::appendStringRepresentation(AttributedString& out, bool, std::int64_t&) const {
    appendPlain(out, characters_);
}

void TQRegexBackreference::appendStringRepresentation(AttributedString& out, bool, std::int64_t&) const {
    // indexExtra is unsigned, so a negative index is raised to 0 first; a plain cast would turn -1
    // into a huge number.
    appendPicture(out, {.type = kTQRegexPictureBackreference,
                        .indexExtra = static_cast<std::uint64_t>(std::max<std::int64_t>(0, backreferenceIndex_))});
}

QString TQRegexBackreference::plainTextRepresentation(bool) const {
    return QStringLiteral("\\") + QString::number(backreferenceIndex_);
}

// Only the kind decides the picture. The negated boundaries have picture types of their own, and
// the TQRegexInlineGlypher constructor derives the negated flag from them.
void TQRegexFieldless::appendStringRepresentation(AttributedString& out, bool, std::int64_t&) const {
    std::int32_t type = kTQRegexPictureOr;
    switch (kind_) {
    case Kind::Or: type = kTQRegexPictureOr; break;
    case Kind::Anything: type = kTQRegexPictureAnything; break;
    case Kind::WordBoundary: type = kTQRegexPictureWordBoundary; break;
    case Kind::NegatedWordBoundary: type = kTQRegexPictureNotWordBoundary; break;
    case Kind::ParagraphBoundary: type = kTQRegexPictureParagraphBoundary; break;
    case Kind::NegatedParagraphBoundary: type = kTQRegexPictureNotParagraphBoundary; break;
    case Kind::TextStart: type = kTQRegexPictureTextStart; break;
    case Kind::TextEnd: type = kTQRegexPictureTextEnd; break;
    case Kind::FoundExpression: type = kTQRegexPictureFoundExpression; break;
    }
    // One repeat at both bounds makes microString empty, so these pictures carry no count.
    appendPicture(out, {.type = type, .repeats = {.minRepeats = 1, .maxRepeats = 1, .greedy = false}});
}

// Different kinds may share a text: paragraph boundary, text start and text end all give "\p", and
// the word boundary gives "\b" just as TQRegexBookmark does. The element can therefore not be
// recovered from this text alone.
QString TQRegexFieldless::plainTextRepresentation(bool) const {
    switch (kind_) {
    case Kind::Or: return QStringLiteral("|");
    case Kind::Anything: return QStringLiteral("\\n");
    case Kind::WordBoundary: return QStringLiteral("\\b");
    case Kind::NegatedWordBoundary: return QStringLiteral("\\B");
    case Kind::ParagraphBoundary: return QStringLiteral("\\p");
    case Kind::NegatedParagraphBoundary: return QStringLiteral("\\P");
    case Kind::TextStart:
    case Kind::TextEnd: return QStringLiteral("\\p");
    case Kind::FoundExpression: return QStringLiteral("\\0");
    }
    return {};
}

// ---- The picture description

TQRegexInlineGlypher::TQRegexInlineGlypher(const TQRegexPicture& picture) : picture_(picture) {
    // Both variants of a boundary use the same image name in drawnImage, so the flag has to mark
    // the negated one. Setting it here means callers need not pass it, and glyphers for the same
    // boundary compare equal whether they did or not.
    if (picture_.type == kTQRegexPictureNotWordBoundary || picture_.type == kTQRegexPictureNotParagraphBoundary)
        picture_.negated = true;
}

// The glypher sits in the attributes under kCustomInlineKey, on a string of a single
// TQCustomInlineCharacter.
Ref<AttributedString> TQRegexInlineGlypher::attributedStringWithRegInline(const TQRegexPicture& picture) {
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(makeRef<TQRegexInlineGlypher>(picture), kCustomInlineKey);
    return AttributedString::make(QString(QChar(TQCustomInlineCharacter)), attributes);
}

// Builds the small count label, mirrored for right to left, with a maximum of 0 again meaning no
// limit. A count of 2 to 5 gives "x2>5" or "5<2x", and at least 3 gives "x3+" or "+3x". Whether
// the repeat is greedy is not shown. Any new sign used here needs a glyph in kPixelFont, or it
// appears as the fallback glyph.
QString TQRegexInlineGlypher::microString(bool rightToLeft) const {
    const std::uint64_t m = picture_.repeats.minRepeats;
    const std::uint64_t n = picture_.repeats.maxRepeats;
    if (m == 1 && n == 1) return {};
    if (m == 1 && n == 0) return rightToLeft ? QStringLiteral("+1") : QStringLiteral("1+");
    if (m == 0 && n == 0) return rightToLeft ? QStringLiteral("+0") : QStringLiteral("0+");
    if (m == 0 && n == 1) return QStringLiteral("?");
    if (m == n) return rightToLeft ? QStringLiteral("%1x").arg(m) : QStringLiteral("x%1").arg(m);
    if (m >= 2 && n == 0) return rightToLeft ? QStringLiteral("+%1x").arg(m) : QStringLiteral("x%1+").arg(m);
    // What remains is a bounded span with different ends, including one from 0: 0 to 4 gives
    // "x0>4".
    return rightToLeft ? QStringLiteral("%1<%2x").arg(n).arg(m) : QStringLiteral("x%1>%2").arg(m).arg(n);
}

QString TQRegexInlineGlypher::drawnImage(bool rightToLeft) const {
    // Takes the left-to-right name first and the right-to-left name second. Start and end pictures
    // use the same two images in opposite order, so delimiters swap with the direction and still
    // enclose their content.
    const auto pair = [&](const char* left, const char* right) {
        return QString::fromLatin1(rightToLeft ? right : left);
    };
    switch (picture_.type) {
    case kTQRegexPictureOr: return QStringLiteral("regex_or");
    case kTQRegexPictureGroupStart: return pair("regex_dark_group_delimiter_left", "regex_dark_group_delimiter_right");
    case kTQRegexPictureGroupEnd: return pair("regex_dark_group_delimiter_right", "regex_dark_group_delimiter_left");
    case kTQRegexPictureNamedGroupStart:
    case kTQRegexPictureRangeStart:
    case kTQRegexPictureSetStart: return pair("regex_group_delimiter_left", "regex_group_delimiter_right");
    case kTQRegexPictureNamedGroupEnd:
    case kTQRegexPictureRangeEnd:
    case kTQRegexPictureSetEnd: return pair("regex_group_delimiter_right", "regex_group_delimiter_left");
    case kTQRegexPictureAnyCharacter: return QStringLiteral("regex_any_character");
    case kTQRegexPictureDigit: return QStringLiteral("regex_digit");
    case kTQRegexPictureWhitespace: return QStringLiteral("regex_whitespace");
    case kTQRegexPictureLetter: return QStringLiteral("regex_letter");
    case kTQRegexPictureAlphanumeric: return QStringLiteral("regex_alphanumeric");
    case kTQRegexPictureWordBoundary:
    case kTQRegexPictureNotWordBoundary: return QStringLiteral("regex_word_boundary");
    case kTQRegexPictureParagraphBoundary:
    case kTQRegexPictureNotParagraphBoundary: return QStringLiteral("regex_paragraph_boundery");
    case kTQRegexPictureTextStart: return pair("regex_start_end_left", "regex_start_end_right");
    case kTQRegexPictureTextEnd: return pair("regex_start_end_right", "regex_start_end_left");
    case kTQRegexPictureBackreference: return QStringLiteral("regex_backreference");
    case kTQRegexPictureFoundExpression: return QStringLiteral("regex_found");
    case kTQRegexPictureRangeArrow: return pair("regex_range_arrow_ltr", "regex_range_arrow_rtl");
    case kTQRegexPictureCharacter: {
        // For this type indexExtra holds the code point set by TQRegexSpecialCharacter, whereas a
        // backreference keeps its index in the same field.
        const std::uint64_t c = picture_.indexExtra;
        if (c == 0x0009) return pair("regex_tab_ltr", "regex_tab_rtl");
        if (c == 0x000C) return QStringLiteral("regex_page_break");
        if (c == 0x000D) return QStringLiteral("regex_paragraph_break");
        if (c == 0x2028) return QStringLiteral("regex_line_break");
        if (c == TQDirectionBreakSpaceCharacter) return QStringLiteral("regex_direction_breaking_space");
        if (c == TQPageStyleBreakCharacter) return QStringLiteral("regex_page_style_break");
        if (c == TQSectionBreakCharacter) return QStringLiteral("regex_section_break");
        if (c == TQColumnBreakCharacter) return QStringLiteral("regex_column_break");
        if (c == TQTotalPagesCharacter) return QStringLiteral("regex_page_total");
        if (c == TQPageNumberCharacter) return QStringLiteral("regex_page_number");
        if (c >= TQFirstDocumentVariableCharacter && c <= TQLastDocumentVariableCharacter)
            return QStringLiteral("regex_variable");
        // A character without an image of its own shares the separator image with unknown picture
        // types.
        return QStringLiteral("regex_set_separator");
    }
    case kTQRegexPictureAnything: return QStringLiteral("regex_anything");
    case kTQRegexPictureCitation: return QStringLiteral("regex_citation");
    case kTQRegexPictureHyperlink: return QStringLiteral("regex_hyperlink");
    case kTQRegexPictureAutotitle: return QStringLiteral("regex_autotitle");
    case kTQRegexPictureBookmark: return QStringLiteral("regex_bookmark");
    case kTQRegexPictureReference: return QStringLiteral("regex_reference");
    default: return QStringLiteral("regex_set_separator");
    }
}

// Adds room beside the image for the capturing index and the count label. With an image 10 wide,
// no index and the label "x3+", whose text is 11 wide, the result is 10 + 1 + 11 + 1 = 23.
double TQRegexInlineGlypher::calculateWidthWithImageWidth(double imageWidth) const {
    double width = imageWidth + 1;
    if (picture_.capturingIndex > 0) width += 1;
    if (picture_.type == kTQRegexPictureNamedGroupStart) width -= 1;
    // Measuring the left-to-right label is enough: the mirrored one has the same characters, with
    // "<" in place of ">", and those two are equally wide.
    const QString micro = microString(false);
    if (!micro.isEmpty()) width += TQRegexPixelTextWidth(micro) + 1;
    return width;
}

double TQRegexInlineGlypher::calculateWidth() const {
    return calculateWidthWithImageWidth(TQRegexImageWidth(drawnImage(false)));
}

// Composes the picture at most once per direction and keeps it, with call_once guarding against
// several threads arriving together. A null result is kept as well and not tried again. The kept
// image is not refreshed, so picture_ must not change after composing.
Ref<const TQGraphicsImage> TQRegexInlineGlypher::composeImage(bool rightToLeft) const {
    const std::size_t slot = rightToLeft ? 1 : 0;
    std::call_once(composed_[slot], [&] { composedImages_[slot] = TQRegexComposePicture(*this, rightToLeft); });
    return composedImages_[slot];
}

// The descent of 5 goes with the 5 subtracted from the vertical position in drawGlyphs and
// addViewFeatureZones; change them together.
TQFontMetrics TQRegexInlineGlypher::metrics() const {
    return {.ascent = 12, .descent = 5, .leading = 0, .underlinePosition = 0, .underlineThickness = 1, .xHeight = 8};
}

double TQRegexInlineGlypher::getGlyphWidth(std::uint16_t) const { return calculateWidth(); }

// All glyphs of a run show the same picture, so the width is computed once and only the scale of
// each record varies.
void TQRegexInlineGlypher::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    const double width = calculateWidth();
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = width * records[i].fGlyphScale;
}

// Any character maps to the one inline glyph, since the picture depends on picture_ and not on the
// text.
std::uint16_t TQRegexInlineGlypher::getGlyphID(std::uint32_t) const { return kTQInlineGlyph; }

std::uint32_t TQRegexInlineGlypher::glypherFlags(std::uint32_t* defaultScript) const {
    // The output pointer is optional; a caller that passes null just gets the flags.
    if (defaultScript) *defaultScript = 0;
    return 0;
}

void TQRegexInlineGlypher::drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count,
                                      const TQGlyphRunDrawing& drawing) const {
    // Drawing is skipped when the options do not ask for glyphs or there is no context, before any
    // image is composed.
    if (!(drawing.renderOptions & kTQRenderDrawGlyphs) || !drawing.context) return;
    const Ref<const TQGraphicsImage> image = composeImage(drawing.rtl);
    if (!image) return;
    const TQGraphicsPixels pixels = image->pixels();
    const Rect source = MakeRect(0, 0, double(pixels.width), double(pixels.height));
    double pen = drawing.at.x;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The destination has the image's pixel size and a rounded origin, so the picture is
        // neither scaled nor placed between whole coordinates. The pen itself stays unrounded to
        // keep errors from adding up: advances of 10.4 from 0 draw at 0, 10 and 21.
        const Rect destination =
            MakeRect(std::round(pen), std::round(drawing.at.y) - 5, double(pixels.width), double(pixels.height));
        drawing.context->drawImage(pixels, destination, source, 1);
        pen += glyphs[i].advance;
    }
}

void TQRegexInlineGlypher::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation, double,
                                               TQRenderingDelegate*) const {
    const std::int32_t t = picture_.type;
    // The types are compared by number, so renumbering the kTQRegexPicture constants would change
    // which pictures get a cursor zone. Types 14 to 19, 21 to 23 and 25, and those outside 1 to
    // 30, get none.
    const bool opensSomething = (t >= 1 && t <= 13) || t == 20 || t == 24 || (t >= 26 && t <= 30);
    if (!opensSomething) return;
    // The zone is as wide as the glyph's advance from getGlyphWidth, so it also covers the count
    // label.
    zones.push_back(TQCursorRect::cursorRectWithCursorType(
        0, MakeRect(viewTranslation.x, viewTranslation.y - 5, calculateWidth(), double(kTQRegexPictureHeight))));
}

// Hands out this same object instead of a duplicate, so its holders also share the composed
// images.
Ref<const TQGlypher> TQRegexInlineGlypher::copyGlypher() const { return Ref<const TQGlypher>(this); }

bool TQRegexInlineGlypher::isEqual(const Object& other) const {
    // The class test has to come before the static_cast, which would be undefined for an object of
    // another class.
    if (!isMemberOfClassOf(other)) return false;
    const TQRegexPicture& o = static_cast<const TQRegexInlineGlypher&>(other).picture_;
    return o.type == picture_.type && o.repeats == picture_.repeats && o.negated == picture_.negated &&
           o.capturingIndex == picture_.capturingIndex && o.indexExtra == picture_.indexExtra;
}

// Repeats and negation are left out, so pictures that differ only in those share a hash and
// isEqual tells them apart. The hash may use only fields that isEqual compares; otherwise equal
// glyphers could hash differently.
std::size_t TQRegexInlineGlypher::hash() const {
    return std::hash<std::int64_t>()(picture_.type * 1000003LL + picture_.capturingIndex * 31 +
                                     static_cast<std::int64_t>(picture_.indexExtra));
}

// ---- The pixel font

namespace {

// Strokes of value 3, softened ends of 1 and 2; "~" of value 1; "!" a full square of 5 with a
// cross cut out.
constexpr std::array<TQRegexPixelGlyph, 20> kPixelFont = {{
    {'0', 3,
     "232"
     "303"
     "303"
     "303"
     "232"},
    {'1', 3,
     "230"
     "030"
     "030"
     "030"
     "232"},
    {'2', 3,
     "232"
     "003"
     "032"
     "300"
     "333"},
    {'3', 3,
     "332"
     "003"
     "032"
     "003"
     "332"},
    {'4', 3,
     "303"
     "303"
     "333"
     "003"
     "003"},
    {'5', 3,
     "333"
     "300"
     "332"
     "003"
     "332"},
    {'6', 3,
     "233"
     "300"
     "332"
     "303"
     "232"},
    {'7', 3,
     "333"
     "003"
     "032"
     "030"
     "030"},
    {'8', 3,
     "232"
     "303"
     "232"
     "303"
     "232"},
    {'9', 3,
     "232"
     "303"
     "233"
     "003"
     "332"},
    {'x', 3,
     "000"
     "303"
     "030"
     "303"
     "000"},
    {'-', 5,
     "00000"
     "00000"
     "23332"
     "00000"
     "00000"},
    {'+', 3,
     "000"
     "030"
     "333"
     "030"
     "000"},
    {' ', 3,
     "000"
     "000"
     "000"
     "000"
     "000"},
    {'~', 7,
     "0000000"
     "0110000"
     "1001001"
     "0000110"
     "0000000"},
    {'>', 6,
     "330000"
     "003300"
     "000033"
     "003300"
     "330000"},
    {'<', 6,
     "000033"
     "003300"
     "330000"
     "003300"
     "000033"},
    {'?', 6,
     "023320"
     "000003"
     "000320"
     "000000"
     "000300"},
    {'!', 5,
     "55555"
     "50505"
     "55055"
     "50505"
     "55555"},
    {'g', 3,
     "233"
     "303"
     "233"
     "003"
     "332"},
}};

// Stands in for characters missing from kPixelFont. It is kept outside the array, so fontFits has
// to check it separately.
constexpr TQRegexPixelGlyph kFallbackGlyph = {'\0', 5,
                                              "11111"
                                              "10011"
                                              "10101"
                                              "11001"
                                              "11111"};

// Checks one glyph at compile time. The rows are joined string literals without a separator, so a
// missing digit would shift all later rows; comparing the total with 5 * width catches that, for
// instance 15 digits for a width of 3. The limit of 5 matches the six entries in
// TQRegexPixelOpacity.
constexpr bool pixelsFit(const TQRegexPixelGlyph& glyph) {
    std::size_t n = 0;
    while (glyph.pixels[n]) {
        if (glyph.pixels[n] < '0' || glyph.pixels[n] > '5') return false;
        ++n;
    }
    return n == std::size_t(5) * glyph.width;
}

constexpr bool fontFits() {
    for (const TQRegexPixelGlyph& glyph : kPixelFont)
        if (!pixelsFit(glyph)) return false;
    return pixelsFit(kFallbackGlyph);
}
static_assert(fontFits(), "every glyph holds 5 rows of its width in pixel values 0 to 5");

}  // namespace

// The span views a constant array of static storage, so it stays valid for the whole run. The
// fallback glyph is not part of it.
std::span<const TQRegexPixelGlyph> TQRegexPixelFont() { return kPixelFont; }

// Searches the table in order and never fails: an unknown character yields the fallback glyph. The
// returned reference points to static storage and may be kept.
const TQRegexPixelGlyph& TQRegexPixelGlyphForCharacter(char character) {
    for (const TQRegexPixelGlyph& glyph : kPixelFont)
        if (glyph.character == character) return glyph;
    return kFallbackGlyph;
}

// Maps a pixel value of the font to its opacity; a value outside 0 to 5 counts as fully
// transparent instead of reading past the table.
double TQRegexPixelOpacity(int value) {
    static constexpr std::array<double, 6> kOpacities = {0, 0.13, 0.2, 0.6, 0.8, 1.0};
    return value >= 0 && value < 6 ? kOpacities[static_cast<std::size_t>(value)] : 0;
}

// Sums the glyph widths with a gap of 1 between neighbours and none at the ends. "x12" gives 3 + 1
// + 3 + 1 + 3 = 11, and an empty text gives 0.
int TQRegexPixelTextWidth(const QString& text) {
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A unit beyond ASCII becomes 0x7F, which has no entry and so measures as the fallback
        // glyph. A plain cast could hit a wrong glyph: U+0131 would be cut to 0x31, the digit 1.
        const char c = unit < 0x80 ? static_cast<char>(unit) : '\x7F';
        width += TQRegexPixelGlyphForCharacter(c).width + (i > 0 ? 1 : 0);
    }
    return width;
}

}  // namespace kavrit
