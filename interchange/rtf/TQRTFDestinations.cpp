// What a destination group becomes when it closes: notes, the resolved font table, pictures,
// shapes, fields, list texts, bookmarks, annotations and the header and footer texts.
#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFFontManager.h"

#include "model/strings/TQEditGlobalDelegate.h"
#include "model/strings/TQFlattening.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineElement.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNote.h"
#include "model/content/TQPNGScaledReading.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/encoding/TQTextEncodingConverters.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"

#include <QDateTime>

#include <cmath>
#include <utility>

namespace kavrit {

namespace {

// Each destination group collects its content in an output object, and endDestination turns that
// output into document content once the group has closed. Some results go straight into the
// surrounding text; others wait in members such as pendingPict_, fieldResult_ or shapeProperties_
// until an enclosing group closes and uses them. This relies on inner groups closing before outer
// ones: a field's instruction and result come before the field, a shape's picture, text and
// properties before the shape. The font table has to be resolved before notes, text boxes, headers
// and footers are finished, because they are terminated with defaultFont_ and its encoding.
constexpr std::int32_t kSymbolEncoding = 22;
constexpr std::int32_t kDingbatsEncoding = 32;

// closeShape reads the four edges only as Number objects; a String stored under one of these keys
// would count as 0. The two wrap keys may hold either kind.
const QString kShapeLeft = QStringLiteral("shape left");
const QString kShapeTop = QStringLiteral("shape top");
const QString kShapeRight = QStringLiteral("shape right");
const QString kShapeBottom = QStringLiteral("shape bottom");
const QString kShapeWrapType = QStringLiteral("shape wrap around type");
const QString kShapeWrapSide = QStringLiteral("shape wrap around side type");

// Only these five names pass from property groups into shapeProperties_. A document property
// called "shape left" is therefore dropped and cannot replace the edges and wrap values kept in
// the same dictionary.
bool isShapePropertyName(const QString& name) {
    return name == u"lineWidth" || name == u"fLine" || name == u"lineColor" || name == u"fFilled" ||
           name == u"fillColor";
}

// The start of a PICT picture (without its 512-byte file header): its size and frame, big-endian.
struct PICTStart {
    // Byte arrays keep the struct free of padding and alignment needs, so it can be copied from
    // the raw data as it lies.
    std::uint8_t size[2];
    std::uint8_t top[2], left[2], bottom[2], right[2];
};
// pictFrameSize uses sizeof both as the least length and as the number of bytes copied, so padding
// would shift every field after it.
static_assert(sizeof(PICTStart) == 10);

// The cast back to 16 bits restores the sign: bytes FF FE give 0xFFFE, which is -2. Frame edges
// may be negative.
std::int16_t bigEndian16(const std::uint8_t (&b)[2]) { return static_cast<std::int16_t>((b[0] << 8) | b[1]); }

// The picture frame of PICT data in points (72 to the inch); 0 by 0 when it holds none.
Size pictFrameSize(const std::uint8_t* bytes, std::uint64_t length) {
    if (length < sizeof(PICTStart)) return MakeSize(0, 0);
    PICTStart start;
    std::memcpy(&start, bytes, sizeof start);
    // The subtraction is done in int, so even 32767 - (-32768) = 65535 does not overflow.
    const int width = bigEndian16(start.right) - bigEndian16(start.left);
    const int height = bigEndian16(start.bottom) - bigEndian16(start.top);
    if (width <= 0 || height <= 0) return MakeSize(0, 0);
    return MakeSize(width, height);
}

// Hyperlinks are made only of addresses a user may follow without surprise.
bool isLinkAddress(const QString& url) {
    // An address with no colon, or with nothing before it, has no scheme and is refused, so
    // relative addresses such as "page.html" do not become links.
    const qsizetype colon = url.indexOf(u':');
    if (colon <= 0) return false;
    const QString scheme = url.left(colon).toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

// The colour of a shape property written as 0x00BBGGRR.
Ref<const TQColorValue> shapeColor(const QString& value) {
    // Text that is not a number reads as 0, which comes out as black.
    const std::int64_t v = value.toLongLong();
    // Red is the lowest byte: 255 gives pure red and 16711680 (0xFF0000) pure blue. Bits above the
    // lowest 24 are ignored and the colour is opaque.
    return TQColorValue::withRGBA((v & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, ((v >> 16) & 0xFF) / 255.0, 1.0);
}

// The result is a view into the same characters, so the string behind it has to outlive it. The
// same holds for the helpers below.
QStringView skipSpaces(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace()) ++i;
    return s.mid(i);
}

// The word at the start (after white space) and the rest after it.
QStringView firstWord(QStringView s, QStringView* rest) {
    s = skipSpaces(s);
    qsizetype i = 0;
    while (i < s.size() && !s[i].isSpace()) ++i;
    // The rest still begins with the white space that ended the word; a further call to firstWord
    // skips it.
    if (rest) *rest = s.mid(i);
    return s.left(i);
}

// Reads a signed integer and moves s past it: from " -12 \f" it reads -12 and leaves " \f". At
// most nine digits are taken, so the value fits 32 bits; a tenth digit stays in s.
bool readInteger(QStringView& s, std::int32_t* value) {
    s = skipSpaces(s);
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
    const qsizetype digits = i;
    while (i < s.size() && s[i].isDigit() && i < digits + 9) ++i;
    // A sign with no digit after it is not a number.
    if (i == digits) return false;
    bool ok = false;
    *value = s.left(i).toInt(&ok);
    s = s.mid(i);
    return ok;
}

// Matches a case-sensitive prefix, not a whole word. On failure s has lost its leading white space
// but still holds the text that did not match.
bool readLiteral(QStringView& s, QStringView literal) {
    s = skipSpaces(s);
    if (!s.startsWith(literal)) return false;
    s = s.mid(literal.size());
    return true;
}

}  // namespace

void TQRTFDocumentBuilderImp::placeReaderCharacter(char16_t c, const QString* inlineKey,
                                                   const ObjectRef& inlineObject) {
    pushUnicode(c, inlineKey, inlineObject, false, nullptr, Origin::Reader);
}

void TQRTFDocumentBuilderImp::placeReaderCharacters(char16_t c, std::uint64_t count, const QString* inlineKey,
                                                    const ObjectRef& inlineObject) {
    // Without this, count - 1 below would wrap round to a huge length.
    if (count == 0) return;
    TQRTFTextOutput* target = textTarget();
    // The length before the first character shows afterwards whether placing it added exactly one
    // unit to this same target.
    const std::uint64_t before = target ? target->length() : 0;
    placeReaderCharacter(c, inlineKey, inlineObject);
    // The rest continue the first one's run, one set of attributes for them all, unless placing it
    // did more than append it.
    if (target && textTarget() == target && target->length() == before + 1) {
        const std::vector<char16_t> rest(count - 1, c);
        target->appendCharacters(rest.data(), rest.size());
        return;
    }
    // Starts at 1 because the first character is already placed; each further one takes the full
    // path again.
    for (std::uint64_t i = 1; i < count; ++i) placeReaderCharacter(c, inlineKey, inlineObject);
}

// Here closed is the group that has ended, while currState_ already belongs to the group around
// it. Several cases compare the two to tell a nested group from the outermost one. Either cast
// gives null when the output is of another kind, which the cases test before use.
void TQRTFDocumentBuilderImp::endDestination(const TQRTFIBuilderState& closed) {
    auto* textOutput = objectCast<TQRTFTextOutput>(closed.output().get());
    auto* plainOutput = objectCast<TQRTFPlainOutput>(closed.output().get());
    const std::int32_t type = closed.outputType();
    switch (type) {
    case kTQRTFOutputFontTable:
        // A group nested in the font table closes with the same output type. The table is resolved
        // once, when the outermost group ends and all its entries are in.
        if (currState_->outputType() == kTQRTFOutputFontTable) return;
        resolveFontTable();
        return;
    case kTQRTFOutputFootnote:
    case kTQRTFOutputEndnote: placeNote(closed); return;
    case kTQRTFOutputPicture: {
        // Leaves the finished picture in pendingPict_; where it goes is decided below by the
        // enclosing group.
        if (auto* hex = objectCast<TQRTFHexBuffer>(closed.output().get())) closePicture(*hex);
        // A picture in \shppict waits for that group's end, one in a shape for the shape's; a
        // picture standing in text on its own (as many writers put it) is placed where it ends.
        const std::int32_t enclosing = currState_->outputType();
        const bool waits = enclosing == kTQRTFOutputShapePicture || enclosing == kTQRTFOutputShapePropertyValue;
        if (pendingPict_ && !waits && objectCast<TQRTFTextOutput>(currState_->output().get())) {
            const Ref<TQInlineImage> picture = pendingPict_;
            pendingPict_ = nullptr;
            placeReaderCharacter(TQGraphicObjectCharacter, &kInlineElementObjectKey, picture);
        }
        return;
    }
    case kTQRTFOutputShapePicture:
        // Nothing is pending when the picture data was empty, of an unsupported type or could not
        // be decoded. The member is cleared before placing, so a picture goes into the text once.
        if (pendingPict_) {
            const Ref<TQInlineImage> picture = pendingPict_;
            pendingPict_ = nullptr;
            placeReaderCharacter(TQGraphicObjectCharacter, &kInlineElementObjectKey, picture);
        }
        return;
    case kTQRTFOutputListText:
        // A list text with no number or symbol (only a tab, as for an unnumbered outline level)
        // would only push its paragraph along.
        if (textOutput && !textOutput->text().string().trimmed().isEmpty())
            pendingListText_ = makeRef<AttributedString>(textOutput->text());
        return;
    case kTQRTFOutputFieldInstruction:
        // The instruction has to close before the result group: parsing it also clears
        // fieldResult_, and a result collected earlier would be lost.
        if (textOutput) parseFieldInstruction(textOutput->text().string());
        return;
    case kTQRTFOutputFieldResult:
        if (textOutput) fieldResult_ = makeRef<AttributedString>(textOutput->text());
        return;
    case kTQRTFOutputField: closeField(); return;
    case kTQRTFOutputShape: closeShape(); return;
    case kTQRTFOutputShapeText:
        if (textOutput && textOutput->length() > 0) {
            // closed is const, so the text is terminated through a copy of the state. The finished
            // text is then read from textOutput, which means the copy has to write to the same
            // output object.
            auto ended = closed.copyForGroup();
            ended->terminateCurrentOutputAsAttributedString(defaultFont_, defaultFontEncoding_, columnWidth_, true);
            textBoxText_ = makeRef<AttributedString>(textOutput->text());
        } else {
            textBoxText_ = nullptr;
        }
        return;
    case kTQRTFOutputShapeProperty:
        // Name and value come from two inner groups that have closed by now. If a shape repeats a
        // property, the later value stands.
        if (shapePropertyName_ && shapePropertyValue_ && isShapePropertyName(*shapePropertyName_)) {
            if (!shapeProperties_) shapeProperties_ = Dictionary::make();
            shapeProperties_->setObjectForKey(String::with(*shapePropertyValue_), *shapePropertyName_);
        }
        return;
    case kTQRTFOutputShapePropertyName:
        if (textOutput) shapePropertyName_ = textOutput->text().string();
        return;
    case kTQRTFOutputShapePropertyValue:
        if (textOutput) shapePropertyValue_ = textOutput->text().string();
        return;
    case kTQRTFOutputBookmarkStart:
        if (textOutput) pushBookmark(textOutput->text().string());
        return;
    case kTQRTFOutputAnnotationStart:
    case kTQRTFOutputAnnotationEnd:
        if (plainOutput) markAnnotation(plainOutput->text, type == kTQRTFOutputAnnotationStart);
        return;
    case kTQRTFOutputAnnotationAuthor:
        if (!plainOutput) return;
        // Makes sure lastAnnotationID_ holds a value before it is dereferenced. The map's
        // operator[] then adds an entry if that identifier has none, as when an end mark came
        // without a start.
        beginPointAnnotationWhenNone();
        annotations_[*lastAnnotationID_].author = authorWithName(plainOutput->text);
        return;
    case kTQRTFOutputAnnotationDate:
        if (!plainOutput) return;
        beginPointAnnotationWhenNone();
        // The packed date is an unsigned 32-bit value that may be written as a signed number.
        // Reading 64 bits and then casting keeps the bit pattern: -2147483648 becomes 0x80000000.
        annotations_[*lastAnnotationID_].date =
            TQRTFDateFromDateTime(static_cast<std::uint32_t>(plainOutput->text.trimmed().toLongLong()));
        return;
    // The comment's text completes an annotation: author and date groups that closed earlier have
    // filled its entry, and applyAnnotation then attaches it and removes the entry.
    case kTQRTFOutputAnnotation: {
        if (!textOutput) return;
        auto content = makeRef<AttributedString>(textOutput->text());
        const Range all{0, content->length()};
        content->removeAttributesRange({kCharacterStyleKey, kCharacterStyleVariationKey, xml_paragraph_style}, all);
        content->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), resolvedAttributes()));
        // The range is measured again, not taken from all, because the end character just appended
        // may carry insertion or deletion marks from the current attributes.
        content->removeAttributesRange({kCharacterInsertionKey, kCharacterDeletionKey}, Range{0, content->length()});
        beginPointAnnotationWhenNone();
        annotations_[*lastAnnotationID_].content = content;
        applyAnnotation();
        return;
    }
    default:
        // This test and the index in setHooterString both rely on the header and footer output
        // types having consecutive values.
        if (type >= kTQRTFOutputHeader && type <= kTQRTFOutputFooterRight) {
            // An empty header or footer is stored as null in its slot, replacing a text set there
            // earlier, and is not terminated into a paragraph of its own.
            if (!textOutput || textOutput->length() == 0) {
                setHooterString(nullptr, type);
                return;
            }
            auto ended = closed.copyForGroup();
            ended->terminateCurrentOutputAsAttributedString(defaultFont_, defaultFontEncoding_, columnWidth_, true);
            setHooterString(makeRef<AttributedString>(textOutput->text()), type);
        }
        return;
    }
}

void TQRTFDocumentBuilderImp::resolveFontTable() {
    bool resolved = true;
    // A delegate, where there is one, decides how fonts are matched and is told through
    // blockFontMatchingPanel_ whether its panel is blocked. Without a delegate the shared manager
    // does the matching, with that argument fixed to true.
    if (TQEditGlobalDelegate* d = delegate())
        resolved = d->resolveRTFFontTable(*tableOfFonts_, checkPostscriptNames(), blockFontMatchingPanel_);
    else
        resolved = TQRTFFontManager::sharedManager().resolveFontTable(*tableOfFonts_, checkPostscriptNames(), true);
    // A false result is taken as the user's cancelling and ends the reading by exception, before
    // any default font is set.
    if (!resolved) TQRaise(kTQRTFUserCanceledException, QStringLiteral("User Canceled"));
    // The document's encoding is the starting value. It is passed by address to the lookup, which
    // can put the default font's own encoding in its place.
    defaultFontEncoding_ = encoding_;
    defaultFont_ = tableOfFonts_->getFontWithNumber(defaultFontNumber_, &defaultFontEncoding_);
    // Later steps pass defaultFont_ on when they terminate text, so a default number missing from
    // the table still yields a font.
    if (!defaultFont_)
        defaultFont_ = TQCharacterFont::make(QStringLiteral("Helvetica Neue"), QStringLiteral("Regular"), false);
}

// ---- Notes

Ref<AttributedString> TQRTFDocumentBuilderImp::extractNotePrefixFromString(const AttributedString& s) {
    // The prefix runs from the start of the text through the note mark and the white space after
    // it; null means there is no mark. With a mark at 0, two spaces and then "Text", it is 3
    // characters long. If only white space follows the mark, the last character is left to the
    // note: a mark and a line end give a prefix of 1. A mark standing alone is still taken whole,
    // through the max with mark + 1.
    const QString& text = s.string();
    const qsizetype mark = text.indexOf(QChar(TQNoteCharacter));
    if (mark < 0) return nullptr;
    qsizetype i = mark + 1;
    while (i < text.size() && TQUDBIsWhitespace(text.at(i).unicode())) ++i;
    const qsizetype end = i < text.size() ? i : std::max<qsizetype>(0, text.size() - 1);
    return s.attributedSubstringFromRange(Range{0, static_cast<std::uint64_t>(std::max(end, mark + 1))});
}

// Gives the stream's note symbols the character formatting found on the mark itself, keeping their
// present type and format. A stream without symbol attributes is left as it is.
void TQRTFDocumentBuilderImp::applyNoteSymbolAttributesFromPrefix(const AttributedString& prefix,
                                                                  TQNoteStream& stream) {
    if (prefix.length() == 0) return;
    const qsizetype mark = prefix.string().indexOf(QChar(TQNoteCharacter));
    if (mark < 0) return;
    const Ref<Dictionary> characterAttributes =
        dictionaryByExtractingCharacterAttributes(*prefix.attributesAtIndex(static_cast<std::uint64_t>(mark)));
    const Ref<const TQNoteSymbolAttributes> current = stream.noteSymbolAttributes();
    if (!current) return;
    stream.setAttributeForKey(
        makeRef<TQNoteSymbolAttributes>(characterAttributes.get(), current->symbolType(), current->symbolFormat()),
        kNoteSymbolAttributesOverride);
}

void TQRTFDocumentBuilderImp::markNoteReference() {
    TQRTFTextOutput* target = textTarget();
    if (!target) return;
    // The length is stored with the target so that placeNote can tell whether anything was written
    // between the mark and the note. The Ref keeps the target alive, and the attributes are copied
    // so that later formatting changes do not reach them.
    pendingNoteMark_ = {Ref<TQRTFTextOutput>(target), target->length(),
                        makeRef<Dictionary>(*resolvedAttributes(target))};
}

void TQRTFDocumentBuilderImp::placeNote(const TQRTFIBuilderState& closed) {
    // A group nested in a note also closes with a note type. The note is made only when its
    // outermost group ends, otherwise one note would be split into several.
    if (currState_->outputType() == kTQRTFOutputFootnote || currState_->outputType() == kTQRTFOutputEndnote) return;
    auto* output = objectCast<TQRTFTextOutput>(closed.output().get());
    if (!output || !textTarget()) return;
    auto noteState = closed.copyForGroup();
    // Has to run before the text is read below, since it finishes the same output's text.
    noteState->terminateCurrentOutputAsAttributedString(defaultFont_, defaultFontEncoding_, columnWidth_, false);
    const bool endnote = closed.outputType() == kTQRTFOutputEndnote;
    const Ref<TQNoteStream> stream = endnote ? endnoteStream(true) : footnoteStream(true);
    AttributedString& whole = output->text();
    const Ref<AttributedString> prefix = extractNotePrefixFromString(whole);
    bool& didProcess = endnote ? didProcessEndnotes_ : didProcessFootnotes_;
    // Only the first note of each kind can set the look of its stream's symbols, and not while
    // noteStreamContext_ is set. The flag is raised even if that first note has no mark, so a
    // later note does not set it instead.
    if (!didProcess && !noteStreamContext_ && prefix) applyNoteSymbolAttributesFromPrefix(*prefix, *stream);
    didProcess = true;
    // The prefix was cut from the start of the same text, so skip never exceeds its length and the
    // subtraction below cannot wrap.
    const std::uint64_t skip = prefix ? prefix->length() : 0;
    AttributedString noteText = *whole.attributedSubstringFromRange(Range{skip, whole.length() - skip});
    // The note's own mark is drawn by its stream: no placeholder without its note stays.
    for (std::uint64_t i = noteText.length(); i-- > 0;)
        if (noteText.string().at(static_cast<qsizetype>(i)) == QChar(TQNoteCharacter) &&
            !noteText.attributesAtIndex(i)->containsKey(kInlineNoteKey))
            noteText.deleteCharactersInRange(Range{i, 1});
    // A note with nothing left after the prefix and stray marks are removed still gets an end
    // character, so its text is not empty.
    if (noteText.length() == 0)
        noteText.appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), resolvedAttributes()));
    const Ref<TQNote> note = TQNote::noteWithTextStream(noteText, stream);
    // A mark just before the note in the text, in a group of its own ("{\super\chftn}"), gives
    // the note's reference its formatting as a mark around the note does.
    auto attributes = makeRef<Dictionary>(*resolvedAttributes());
    // Exchanging clears the pending mark whether or not it fits, so it can format no note but the
    // next one.
    const NoteMark mark = std::exchange(pendingNoteMark_, NoteMark{});
    // The mark counts only in the same target and with nothing written since. Recorded at length
    // 12, it applies if the length is still 12; a space in between makes it 13 and the current
    // attributes stand alone.
    if (mark.attributes && mark.target.get() == textTarget() && mark.target->length() == mark.length)
        for (const QString& key : allCharacterAttributeKeys())
            if (ObjectRef value = mark.attributes->objectForKey(key)) attributes->setObjectForKey(value, key);
    const Ref<AttributedString> placed = note->modelString(*attributes);
    // Receives the unchanged current attributes, not the copy that may have taken its formatting
    // from the mark.
    TQKeepTrackedChangesOfReadRun(*placed, *resolvedAttributes());
    // With an attributed string given, the character argument is 0 and the string is what gets
    // placed.
    pushUnicode(0, nullptr, nullptr, false, placed.get(), Origin::Reader);
}

// ---- Pictures

void TQRTFDocumentBuilderImp::closePicture(const TQRTFHexBuffer& hex) {
    // Type, scale and crops are builder members, so every way out has to reset them or the next
    // picture would inherit them.
    const auto reset = [this] {
        pictureType_ = 0;
        pictureScale_[0] = pictureScale_[1] = 100;
        for (std::int32_t& crop : pictureCrop_) crop = 0;
    };
    if (hex.length() == 0) return reset();
    const QString extension = pictureType_ == 1   ? QStringLiteral("png")
                              : pictureType_ == 2 ? QStringLiteral("jpeg")
                              : pictureType_ == 3 ? QStringLiteral("pict")
                                                  : QString();
    if (extension.isEmpty()) {
        TQLog_imp(1, QStringLiteral("RTF: unsupported image type"));
        return reset();
    }
    // QByteArray copies the bytes, so the image data does not depend on the hex buffer, which
    // belongs to the closing group.
    const QByteArray bytes(reinterpret_cast<const char*>(hex.buffer()), static_cast<qsizetype>(hex.length()));
    auto data = makeRef<TQImageData>(Data::with(bytes), extension);
    Size size;
    if (pictureType_ == 3) {
        // PICT is kept as it is and shown as the missing picture, in its own frame.
        size = pictFrameSize(hex.buffer(), hex.length());
        // Data without a usable frame falls back to the size the image data reports.
        if (size.width <= 0 || size.height <= 0) size = data->imageSize();
    } else if (pictureType_ == 1 && !readPNGHeader(bytes).pixels.isEmpty()) {
        // A PNG's size is in its header: it is not decoded here (a large one would be whole).
        size = data->declaredImageSize();
    } else {
        // JPEG data, and PNG data whose header could not be read, is decoded here to find out
        // whether it is an image at all.
        if (data->image()->isKindOf<TQMissingImage>()) {
            TQLog_imp(1, QStringLiteral("RTF: failed to create image data"));
            return reset();
        }
        size = data->imageSize();
    }
    const double w = size.width, h = size.height;
    // A scale of 0 or less would make the picture vanish: it stands for 100 %.
    const double xs = pictureScale_[0] > 0 ? pictureScale_[0] / 100.0 : 1.0;
    const double ys = pictureScale_[1] > 0 ? pictureScale_[1] / 100.0 : 1.0;
    // Crops are in twips, 20 to the point, so 200 means 10 points. They are stored in the order
    // top, bottom, left, right; a negative crop widens the frame.
    const double top = pictureCrop_[0] / 20.0, bottom = pictureCrop_[1] / 20.0;
    const double left = pictureCrop_[2] / 20.0, right = pictureCrop_[3] / 20.0;
    const bool cropped = top != 0 || bottom != 0 || left != 0 || right != 0;
    // Crops that leave nothing (100 % or more) are not applied.
    const bool cropFits = w - (left + right) > 0 && h - (top + bottom) > 0;
    if (cropped && cropFits) {
        TQGraphicFrameValues frame;
        // The crop is taken off before scaling. A picture 100 points wide with crops of 10 and 20
        // at 50 % gets a frame of (100 - 30) * 0.5 = 35 points. This branch does not shrink the
        // result to the column or page.
        frame.frameSize = MakeSize((w - (left + right)) * xs, (h - (top + bottom)) * ys);
        frame.frameStrokeType = TQStrokeType::strokeTypeWithValue(0);
        frame.frameLineWidth = 1.0;
        frame.frameLineColor = TQColorValue::blackColor();
        frame.fillType = TQFillType::fillTypeWithValue(1);
        frame.fillColor = TQColorValue::withWhiteAlpha(1);
        frame.adjustLineToFit = true;
        frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(0);
        frame.wrapAroundExtraSpace = 1.0;
        TQInlineImageValues picture;
        picture.imageData = data;
        picture.fittingType = TQImageFittingType::crop();
        picture.scaling = MakeSize(xs, ys);
        // Moves the scaled picture so that its cropped left and bottom parts fall outside the
        // frame: a left crop of 10 points at 50 % gives an offset of -5.
        picture.offsetFromOrigin = MakePoint(-left * xs, -bottom * ys);
        pendingPict_ = makeRef<TQInlineImage>(std::move(picture), std::move(frame), 0);
    } else {
        if (cropped) TQLog_imp(1, QStringLiteral("RTF: picture crops leave nothing, not applied"));
        double width = w * xs, height = h * ys;
        const double widthLimit = columnWidth_;
        // A landscape page range turns the page.
        const double paperHeight = pageRangeIsLandscape_ ? pageWidth_ : pageHeight_;
        const double heightLimit = paperHeight - marginTop_ - marginBottom_;
        // One factor serves both directions, so proportions are kept. A 600 by 800 picture with
        // limits of 300 and 300 gets 0.5 from its width; the height is then 400, which brings the
        // factor to 0.375 and the picture to 225 by 300.
        double f = 1.0;
        if (width > widthLimit && width > 0) {
            f = widthLimit / width;
            // The height test below has to see the height already reduced for the column, or the
            // picture could be shrunk more than needed.
            height *= f;
        }
        if (height > heightLimit && height > 0) f *= heightLimit / height;
        pendingPict_ = TQInlineImage::scalingInlineImage(data, MakeSize(w * xs * f, h * ys * f), 0);
    }
    reset();
}

// ---- Fields

void TQRTFDocumentBuilderImp::parseFieldInstruction(const QString& collected) {
    const QString instruction = collected.trimmed();
    // Everything a previous field left is cleared first. An unknown or malformed instruction then
    // keeps kind 0, and closeField falls back to the plain result text.
    fieldInstruction_ = 0;
    fieldIsPageReference_ = false;
    fieldSymbolCharacter_ = 0;
    fieldSymbolFont_.clear();
    fieldSymbolFontSize_ = 0;
    fieldHyperlinkURL_.clear();
    fieldResult_ = nullptr;
    // The first word names the field: "PAGE" inside an address or a longer word is not a page field.
    const QStringView word = firstWord(instruction, nullptr);
    // A page reference is placed at once, while its instruction closes. The other kinds only
    // record what closeField is to place later: 1 page number, 2 page count, 3 symbol, 4
    // hyperlink.
    if (word == u"PAGEREF")
        fieldIsPageReference_ = parsePageRefFieldInstruction(instruction);
    else if (word == u"NUMPAGES")
        fieldInstruction_ = 2;
    else if (word == u"PAGE")
        fieldInstruction_ = 1;
    else if (word == u"SYMBOL")
        parseSymbolFieldInstruction(instruction);
    else if (word == u"HYPERLINK")
        parseHyperlinkFieldInstruction(instruction);
}

bool TQRTFDocumentBuilderImp::parsePageRefFieldInstruction(const QString& instruction) {
    QStringView rest;
    if (firstWord(instruction, &rest) != u"PAGEREF") return false;
    const QString target = firstWord(rest, nullptr).toString().trimmed();
    // Without a target no element is placed and the flag stays false, so the field's result text
    // is used.
    if (target.isEmpty()) return false;
    const Ref<const TQReference> reference = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        target,
        TQReferenceFormat::referenceFormatWithElements({TQReferenceFormatElement::pageNumberElement()}, std::nullopt),
        TQReference::generateReferenceUniqueID(), 1);
    placeReaderCharacter(TQReferenceCharacter, &kInlineReferenceKey, reference);
    return true;
}

// Accepts exactly the order code, \f with a quoted font, \s with a size. SYMBOL 183 \f "Symbol" \s
// 10 gives code 183, font Symbol and size 10. Nothing is recorded until all parts have passed, so
// a refused instruction leaves the field to its result text.
bool TQRTFDocumentBuilderImp::parseSymbolFieldInstruction(const QString& instruction) {
    QStringView s = instruction;
    std::int32_t code = 0, size = 0;
    if (!readLiteral(s, u"SYMBOL") || !readInteger(s, &code) || !readLiteral(s, u"\\f") || !readLiteral(s, u"\""))
        return false;
    const qsizetype quote = s.indexOf(u'"');
    if (quote < 0) return false;
    const QString font = s.left(quote).toString();
    s = s.mid(quote + 1);
    if (!readLiteral(s, u"\\s") || !readInteger(s, &size)) return false;
    if (code < 1 || size < 1 || font.isEmpty()) return false;
    fieldInstruction_ = 3;
    fieldSymbolFont_ = font;
    fieldSymbolFontSize_ = size;
    char16_t c = static_cast<char16_t>(code);
    if (font == u"Symbol" || font == u"Zapf Dingbats") {
        const std::uint8_t byte = static_cast<std::uint8_t>(code & 0xFF);
        char16_t converted = 0;
        // Codes of these two fonts are bytes in the font's own encoding and are converted to
        // Unicode. A code above 0xFF, or one that does not convert to exactly one character, is
        // used as it stands.
        if (code <= 0xFF && TQConvertFrom8BitToUnicode(font == u"Symbol" ? kSymbolEncoding : kDingbatsEncoding, &byte,
                                                       1, &converted, 1) == 1)
            c = converted;
    } else {
        // Symbols of other fonts go to the private use area: 183 (0xB7) becomes 0xF0B7. Only the
        // low 12 bits are added, so a code already written as 0xF0B7 stays the same.
        c = static_cast<char16_t>(0xF000 + (code & 0xFFF));
    }
    fieldSymbolCharacter_ = c;
    return true;
}

bool TQRTFDocumentBuilderImp::parseHyperlinkFieldInstruction(const QString& instruction) {
    QStringView s = instruction;
    // The quoted address has to follow the keyword directly. With a switch in between the field is
    // not made a link and shows its result text.
    if (!readLiteral(s, u"HYPERLINK") || !readLiteral(s, u"\"")) return false;
    const qsizetype quote = s.indexOf(u'"');
    // With no closing quote, everything up to the end of the instruction is taken as the address.
    const QString url = (quote < 0 ? s : s.left(quote)).toString().trimmed();
    // An empty or unsafe address stands as its result text.
    if (url.isEmpty() || !isLinkAddress(url)) return false;
    fieldInstruction_ = 4;
    fieldHyperlinkURL_ = url;
    return true;
}

void TQRTFDocumentBuilderImp::closeField() {
    // Result and kind are taken out of the members before anything is placed, so a later field
    // without an instruction or result of its own does not repeat them.
    const Ref<const AttributedString> result = fieldResult_;
    fieldResult_ = nullptr;
    const std::int32_t kind = fieldInstruction_;
    fieldInstruction_ = 0;
    switch (kind) {
    case 1: placeReaderCharacter(TQPageNumberCharacter); break;
    case 2: placeReaderCharacter(TQTotalPagesCharacter); break;
    case 3:
        // The font is attached only if the family gives one; otherwise the character takes the
        // formatting current in the text.
        if (Ref<const TQCharacterFont> font = TQCharacterFont::characterFontWithDefaultFaceOfFamily(fieldSymbolFont_))
            placeReaderCharacter(fieldSymbolCharacter_, &kCharacterMainFontKey, font);
        else
            placeReaderCharacter(fieldSymbolCharacter_);
        break;
    case 4:
        // A link needs text to carry it: with an empty or missing result nothing is placed.
        if (result && result->length() > 0 && !fieldHyperlinkURL_.isEmpty()) {
            const auto link = makeRef<TQHyperlink>(result.get(), fieldHyperlinkURL_, true, 0);
            // The link occupies one placeholder per unit of its model string, and all of them
            // share the same link object.
            const std::uint64_t length = link->modelString(Dictionary())->length();
            placeReaderCharacters(TQHyperlinkCharacter, length, &kHyperlinkKey, link);
        }
        break;
    default:
        // A page reference stands as its element; its result is the writer's placeholder.
        if (!fieldIsPageReference_ && result && result->length() > 0)
            pushUnicode(0, nullptr, nullptr, false, result.get(), Origin::Reader);
        break;
    }
    // Cleared only after the switch, whose default case still needs it to leave out the result of
    // a page reference.
    fieldIsPageReference_ = false;
}

// ---- Shapes

void TQRTFDocumentBuilderImp::closeShape() {
    // A shape without properties works on an empty dictionary, so the lookups below give their
    // zero and empty defaults.
    const Ref<Dictionary> properties = shapeProperties_ ? shapeProperties_ : Dictionary::make();
    // Values from property groups are Strings and others may be Numbers, so both are accepted. A
    // missing value or text that is not a number counts as 0, which turns line and fill off.
    const auto integer = [&](const QString& key) -> std::int64_t {
        const ObjectRef value = properties->objectForKey(key);
        if (const auto* s = objectCast<const String>(value.get())) return s->string().trimmed().toLongLong();
        if (const auto* n = objectCast<const Number>(value.get())) return n->intValue();
        return 0;
    };
    const auto number = [&](const QString& key) -> double {
        const auto* n = objectCast<const Number>(properties->objectForKey(key).get());
        return n ? n->doubleValue() : 0.0;
    };
    const auto string = [&](const QString& key) {
        const auto* s = objectCast<const String>(properties->objectForKey(key).get());
        return s ? s->string() : QString();
    };
    TQGraphicFrameValues frame;
    if (integer(QStringLiteral("fLine")) != 0) {
        frame.frameStrokeType = TQStrokeType::strokeTypeWithValue(1);
        // Line widths are in English Metric Units, 12700 to the point: 9525 gives 0.75.
        frame.frameLineWidth = integer(QStringLiteral("lineWidth")) / 12700.0;
        frame.frameLineColor = shapeColor(string(QStringLiteral("lineColor")));
    } else {
        frame.frameStrokeType = TQStrokeType::strokeTypeWithValue(0);
        frame.frameLineWidth = 1.0;
        frame.frameLineColor = TQColorValue::blackColor();
    }
    if (integer(QStringLiteral("fFilled")) != 0) {
        frame.fillType = TQFillType::fillTypeWithValue(1);
        frame.fillColor = shapeColor(string(QStringLiteral("fillColor")));
    } else {
        frame.fillType = TQFillType::fillTypeWithValue(0);
        frame.fillColor = TQColorValue::withWhiteAlpha(1);
    }
    std::int32_t wrap = 0;
    const std::int64_t wrapType = integer(kShapeWrapType);
    // Only wrap types 2 and 4 look at the side, where 0, 1, 2 and 3 map to 3, 1, 2 and 4. The
    // range check guards the array index, and a side outside it gives 0. Type 1 gives 5 and any
    // other type 0.
    if (wrapType == 2 || wrapType == 4) {
        static constexpr std::int32_t sides[] = {3, 1, 2, 4};
        const std::int64_t side = integer(kShapeWrapSide);
        wrap = side >= 0 && side <= 3 ? sides[side] : 0;
    } else if (wrapType == 1) {
        wrap = 5;
    }
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(wrap);
    // A picture takes precedence over shape text. It keeps the size closePicture gave it and
    // receives only line, fill and wrap from the shape; the shape's edges are not used.
    if (pendingPict_) {
        const Ref<TQInlineImage> picture = pendingPict_;
        pendingPict_ = nullptr;
        picture->setFrameStrokeType(frame.frameStrokeType);
        picture->setFrameLineWidth(frame.frameLineWidth);
        picture->setFrameLineColor(frame.frameLineColor);
        picture->setFillType(frame.fillType);
        picture->setFillColor(frame.fillColor);
        picture->setWrapAroundType(frame.wrapAroundType);
        placeReaderCharacter(TQGraphicObjectCharacter, &kInlineElementObjectKey, picture);
    } else if (textBoxText_) {
        // Each side is at least 4 points, which also covers missing or reversed edges: with no
        // edges both differences are 0 and the box is 4 by 4.
        frame.frameSize = MakeSize(std::max(4.0, number(kShapeRight) - number(kShapeLeft)),
                                   std::max(4.0, number(kShapeBottom) - number(kShapeTop)));
        frame.frameCornerRadius = 0;
        frame.adjustLineToFit = true;
        frame.verticalPosition = 0;
        frame.wrapAroundExtraSpace = 1.0;
        frame.alpha = 1.0;
        const auto box = makeRef<TQTextBox>(*textBoxText_, 2.0, std::move(frame), 0);
        textBoxText_ = nullptr;
        placeReaderCharacter(TQGraphicObjectCharacter, &kInlineElementObjectKey, box);
    }
    // The next shape starts without this one's properties. A shape with neither picture nor text
    // places nothing.
    shapeProperties_ = nullptr;
}

// ---- Bookmarks and annotations

void TQRTFDocumentBuilderImp::pushBookmark(const QString& collected) {
    const QString name = collected.trimmed();
    if (name.isEmpty()) return;
    placeReaderCharacter(TQBookmarkCharacter, &kInlineBookmarkKey, TQBookmark::bookmarkWithTargetID(name));
}

void TQRTFDocumentBuilderImp::markAnnotation(const QString& identifier, bool start) {
    TQRTFTextOutput* target = textTarget();
    // Offsets count in the text target current at this moment, and applyAnnotation later applies
    // them to the target current then.
    const std::uint64_t offset = target ? target->length() : 0;
    if (start) {
        // A second start with the same identifier replaces the whole entry, with any author or
        // date already gathered.
        annotations_[identifier] = Annotation{.start = offset};
        return;
    }
    // An end without a start adds no entry, but its identifier is still remembered: the author,
    // date and text groups name no identifier here and go to the annotation that ended last.
    if (const auto it = annotations_.find(identifier); it != annotations_.end()) it->second.end = offset;
    lastAnnotationID_ = identifier;
}

void TQRTFDocumentBuilderImp::beginPointAnnotationWhenNone() {
    if (lastAnnotationID_) return;
    // The leading control character keeps this key apart from ordinary identifiers read from the
    // document.
    static const QString kPointID = QStringLiteral("\x01point");
    TQRTFTextOutput* target = textTarget();
    const std::uint64_t offset = target ? target->length() : 0;
    // Start and end are equal here; applyAnnotation widens the range only for entries with atPoint
    // set.
    annotations_[kPointID] = Annotation{.start = offset, .end = offset, .atPoint = true};
    lastAnnotationID_ = kPointID;
}

void TQRTFDocumentBuilderImp::applyAnnotation() {
    if (!lastAnnotationID_) return;
    // Works on a copy, so the defaults filled in below for a missing author, date or content are
    // not written back to the map.
    Annotation entry;
    if (const auto it = annotations_.find(*lastAnnotationID_); it != annotations_.end())
        entry = it->second;
    else
        TQLog_imp(1, QStringLiteral("applyAnnotation no annotation dictionary"));
    if (!entry.author) {
        TQLog_imp(1, QStringLiteral("applyAnnotation: missing author"));
        entry.author = authorWithName(defaultAuthorName_);
    }
    if (!entry.date) {
        TQLog_imp(1, QStringLiteral("applyAnnotation: missing date"));
        // The current time in milliseconds becomes seconds and is moved from the 1970 epoch to the
        // later origin used for annotation dates.
        entry.date = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
    }
    if (!entry.content) {
        TQLog_imp(1, QStringLiteral("applyAnnotation: missing content"));
        entry.content = makeRef<AttributedString>(
            QString(QChar(TQEndOfTextCharacter)),
            makeRef<Dictionary>(Dictionary{{xml_direction, ObjectRef(TQParagraphDirection::leftToRight())}}));
    }
    const auto annotation = makeRef<TQAnnotation>(entry.author, *entry.date, entry.content.get());
    // Signed values let an end before its start show up as a negative length instead of wrapping.
    // A missing offset counts as 0.
    std::int64_t start = entry.start ? static_cast<std::int64_t>(*entry.start) : 0;
    const std::int64_t end = entry.end ? static_cast<std::int64_t>(*entry.end) : 0;
    TQRTFTextOutput* target = textTarget();
    // A comment at a point covers the character before it, the least range the text can carry.
    if (entry.atPoint && start == end && start > 0 && target && static_cast<std::uint64_t>(end) <= target->length()) {
        const QString& text = target->text().string();
        // Steps back over a whole surrogate pair so that the range does not begin in the middle of
        // a character: with start 5 and a low surrogate at 4, it becomes 3.
        start -= start > 1 && QChar::isLowSurrogate(text.at(start - 1).unicode()) ? 2 : 1;
    }
    // The range must hold at least one character and end inside the text. An ordinary annotation
    // from 10 to 10 is logged and not applied.
    if (end - start > 0 && target && static_cast<std::uint64_t>(end) <= target->length()) {
        annotationBottleneckWithAnnotationOperationRange(
            target->text(), annotation, 0,
            Range{static_cast<std::uint64_t>(start), static_cast<std::uint64_t>(end - start)});
        // The target's attributes were changed directly, so the current state has to be told.
        currState_->setAttributesChangedFlag(true);
    } else {
        TQLog_imp(1, QStringLiteral("applyAnnotation: bad start or end (%1,%2)"), start, end);
    }
    // The identifier is needed to erase the entry, so it is reset afterwards. Both happen even if
    // the range was refused, so the next comment without marks starts a new point annotation.
    annotations_.erase(*lastAnnotationID_);
    lastAnnotationID_.reset();
    hasTrackChanges_ = true;
}

// ---- Headers and footers

void TQRTFDocumentBuilderImp::setHooterString(Ref<const AttributedString> text, std::int32_t outputType) {
    // Types below the first would make the index wrap round when cast to an unsigned size, and
    // types past the last would run beyond the slots.
    if (outputType < kTQRTFOutputHeader || outputType > kTQRTFOutputFooterRight) return;
    hooters_[static_cast<std::size_t>(outputType - kTQRTFOutputHeader)] = std::move(text);
}

}  // namespace kavrit
