/*
 * Writes an attributed string as nested XML: page ranges hold sections, sections hold lists and
 * paragraphs, and paragraphs hold runs of text with their inline objects. Each structural method
 * takes an offset, writes one element's worth of text and returns the offset where the next one
 * begins, so control moves down the nesting while the position is handed back up. The flags decide
 * which levels get elements; a level that is switched off is still walked, just without tags.
 * Styles, overrides and change records go through the encoder's object pool, and elements carry
 * references to them. The open run, the last annotations seen and the overrides last collected are
 * kept as members between calls, so the text has to be walked once, front to back.
 */
#include "model/fileformat/TQKavritXMLStringEncoder.h"

#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/fileformat/TQKavritXMLContentKinds.h"
#include "model/fileformat/TQKavritXMLOverrideCollection.h"
#include "model/fileformat/TQXMLMappings.h"

#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSectionEnums.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"
#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/StringFormat.h"

#include <bitset>

namespace kavrit {

namespace {

// Names of the elements and attributes that form the text structure itself.
const QString kPageRangeTag = QStringLiteral("page-range");
const QString kSectionTag = QStringLiteral("section");
const QString kListTag = QStringLiteral("list");
const QString kParagraphTag = QStringLiteral("p");
const QString kRunTag = QStringLiteral("c");
const QString kStyleAttribute = QStringLiteral("style");
const QString kOverAttribute = QStringLiteral("over");
const QString kAttributesChangeAttribute = QStringLiteral("attributes-change");
const QString kAnnotationAttribute = QStringLiteral("annotation");

// Types under which objects are handed to the encoder's pool. The annotation type is spelled like
// the attribute that refers to it, but the two serve different calls.
const QString kPageStyleTag = QStringLiteral("page-style");
const QString kSectionStyleTag = QStringLiteral("section-style");
const QString kListStyleTag = QStringLiteral("list-style");
const QString kParagraphStyleTag = QStringLiteral("paragraph-style");
const QString kCharacterStyleTag = QStringLiteral("character-style");
const QString kTextLanguageTag = QStringLiteral("text-language");
const QString kInsertionDeletionTag = QStringLiteral("insertion-deletion");
const QString kAnnotationTag = QStringLiteral("annotation");

// The two surrogate tests let the paragraph loop see when an attribute boundary falls inside a
// character that takes two UTF-16 units.
bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Gives a null string for a null pointer or an object that is not an enumeration value, so callers
// need no check of their own.
QString enumXMLValue(const Object* value) {
    const auto* e = dynamic_cast<const TQEnum*>(value);
    return e ? e->tqxmlValue() : QString();
}

// The whole number a value holds: a number or an enumeration value.
std::int64_t integerOf(const Object* value) {
    // Kinds are tried in turn and the first match decides. A floating value loses its fraction
    // toward zero, so 2.9 gives 2. Anything else counts as 0, which the page numbering and
    // continuation level code reads as "not set".
    if (const auto* n = objectCast<const Number>(value)) return n->intValue();
    if (const auto* e = dynamic_cast<const TQEnum*>(value)) return e->value();
    if (const auto* f = objectCast<const TQFloat>(value)) return static_cast<std::int64_t>(f->number());
    return 0;
}

// Unlike integerOf, this keeps "no number" apart from 0, so the caller can leave an attribute out
// instead of writing a zero. Enumeration values are not accepted here.
std::optional<double> doubleOf(const Object* value) {
    if (const auto* f = objectCast<const TQFloat>(value)) return f->number();
    if (const auto* n = objectCast<const Number>(value)) return n->doubleValue();
    return std::nullopt;
}

// The stand-alone tag of a one-character special; null for the others.
const char* standAloneTagOf(char16_t c) {
    // The result also serves as a yes/no test in isSpecialInline and mayStopWriting, so a case
    // added here becomes a stopping character as well. The selection characters have tags too, but
    // isSpecialInline decides first whether they count.
    switch (c) {
    case 0x0009: return "tab";
    case 0x00AD: return "soft-hyphen";
    case 0x2028: return "line-break";
    case TQDirectionBreakSpaceCharacter: return "dir-break-space";
    case TQPageNumberCharacter: return "page-number";
    case TQTotalPagesCharacter: return "total-number-of-pages";
    case TQSelectionAnchorCharacter: return "selection-anchor";
    case TQSelectionEndCharacter: return "selection-end";
    case TQSelectionInsertionPointCharacter: return "selection-insertion-point";
    default: return nullptr;
    }
}

// Both ends are included, so the test depends on the order of the character constants.
bool isSelectionSentinel(char16_t c) {
    return c >= TQSelectionAnchorCharacter && c <= TQSelectionInsertionPointCharacter;
}
bool isDocumentVariable(char16_t c) {
    return c >= TQFirstDocumentVariableCharacter && c <= TQLastDocumentVariableCharacter;
}

bool isInlineObjectCharacter(char16_t c) {
    return c == TQTableCharacter || c == TQNoteCharacter || (c >= 0xF6FA && c <= 0xF6FE) ||
           (c >= 0xF701 && c <= 0xF705) || c == TQGraphicObjectCharacter;
}

// Selection sentinels are special only where the sentinel insertion marked them; user text keeps
// these characters as characters.
bool isSpecialInline(char16_t c, const Dictionary& attributes) {
    // This has to come before the tag lookup: standAloneTagOf knows the selection characters too
    // and would turn unmarked ones in user text into tags.
    if (isSelectionSentinel(c)) return attributes.containsKey(kSelectionSentinelKey);
    return standAloneTagOf(c) || isDocumentVariable(c) || isInlineObjectCharacter(c);
}

// The units a paragraph's writing stops at: breaks and those that may be special inlines (a
// selection sentinel is one only where marked), one bit each.
bool mayStopWriting(char16_t c) {
    // Built once, on the first call, so that the loop over the text pays one bit test per unit
    // instead of the whole chain of checks. A character that isSpecialInline accepts but that has
    // no bit here would go out as ordinary text, so the two must be kept in step.
    static const std::bitset<0x10000> stops = [] {
        std::bitset<0x10000> bits;
        // The counter is wider than char16_t because a 16-bit one would wrap from 0xFFFF to 0 and
        // the loop would not end.
        for (std::uint32_t u = 0; u < 0x10000; ++u) {
            const auto c = char16_t(u);
            if (TQUDBCharacterIsParagraphBreak(c) || isSelectionSentinel(c) || standAloneTagOf(c) ||
                isDocumentVariable(c) || isInlineObjectCharacter(c))
                bits.set(u);
        }
        return bits;
    }();
    // A set bit means only that the unit needs a closer look; an unmarked selection character has
    // one and still ends up as text.
    return stops.test(c);
}

}  // namespace

// Style, variation, language and marker are compared by identity, the rest by value. Two equal but
// separate style objects therefore start a new element, while equal override collections built
// from different dictionaries do not. Annotations take no part, since they are written as markers
// inside the element.
bool TQKavritXMLStringEncoder::Run::sameElementAs(const Run& other) const {
    return style == other.style && variation == other.variation && language == other.language &&
           marker == other.marker && TQObjectsOrNilsEqual(attributesChange, other.attributesChange) &&
           TQObjectsOrNilsEqual(insertion, other.insertion) && TQObjectsOrNilsEqual(deletion, other.deletion) &&
           TQObjectsOrNilsEqual(overrides, other.overrides);
}

// A fresh object is made for each string, so no open run, cached overrides or annotations carry
// over from one string to the next.
void TQKavritXMLStringEncoder::encodeStringWithEncoderFlags(const AttributedString& string, TQXMLEncoder& encoder,
                                                            std::uint32_t flags) {
    TQKavritXMLStringEncoder(string, encoder, flags).encode();
}

TQKavritXMLStringEncoder::TQKavritXMLStringEncoder(const AttributedString& string, TQXMLEncoder& encoder,
                                                   std::uint32_t flags)
    : encoder_(encoder), flags_(flags) {
    // Packed hidden insertions and deletions are written as the text they stand for.
    Ref<const AttributedString> text;
    // If no tracked-changes service is registered, or it returns nothing, text stays null and the
    // string is used as it came.
    if (const auto tracked = TQKavritXMLContentKinds::trackedChanges())
        text = tracked->stringByExpandingAllInsertionsDeletions(string);
    // units_ borrows the UTF-16 storage of the string in text_, so text_ must stay alive and
    // unchanged while encoding. Offsets and length_ count UTF-16 units of this expanded text,
    // which may differ from those of the string passed in.
    text_ = text ? text : makeRef<AttributedString>(string);
    units_ = reinterpret_cast<const char16_t*>(text_->string().utf16());
    length_ = text_->length();
}

// Each pass consumes at least one unit, because the handlers below return an offset past the one
// they were given; that is what ends the loop. An empty string writes nothing at all.
void TQKavritXMLStringEncoder::encode() {
    std::uint64_t offset = 0;
    while (offset < length_) offset = encodePageRangeStartingAt(offset);
}

// ---- Structure ----------------------------------------------------------------------------------

std::uint64_t TQKavritXMLStringEncoder::encodePageRangeStartingAt(std::uint64_t offset) {
    // Without the pages flag no element is written and didEndPageRange stays false, so a single
    // call runs to the end of the text.
    const bool pages = flags_ & kTQXMLStringCodingPagesAndSections;
    if (pages) {
        // The attributes of the first character speak for the whole page range; those of later
        // characters are not consulted for it.
        const Ref<const Dictionary> attributes = text_->attributesAtIndex(offset);
        encoder_.startChildWithTag(kPageRangeTag);
        encodePageAttributes(*attributes);
    }
    // Set deep down, when encodeParagraphStartingAt meets a page style break, and passed back up
    // by reference.
    bool didEndPageRange = false;
    while (offset < length_ && !didEndPageRange) offset = encodeSectionStartingAt(offset, didEndPageRange);
    if (pages) encoder_.endChild();
    return offset;
}

// Writes paragraphs until a break ends the section or the page range, or the text runs out, and
// groups neighbouring list paragraphs into list elements on the way. For paragraphs with list
// attributes A, A, none, A the output is a list of two, a plain paragraph, then a new list of one.
std::uint64_t TQKavritXMLStringEncoder::encodeSectionStartingAt(std::uint64_t offset, bool& didEndPageRange) {
    const bool pages = flags_ & kTQXMLStringCodingPagesAndSections;
    const bool paragraphs = flags_ & kTQXMLStringCodingParagraphsAndLists;
    if (pages) {
        encoder_.startChildWithTag(kSectionTag);
        encodeSectionAttributes(*text_->attributesAtIndex(offset));
    }
    // A page style break sets both this flag and didEndPageRange, while a section break sets only
    // this one, so the next section stays in the same page range.
    bool didEndSection = false;
    // The list attributes of the open "list" element.
    Ref<const Dictionary> openList;
    while (offset < length_ && !didEndSection && !didEndPageRange) {
        const Ref<const Dictionary> attributes = text_->attributesAtIndex(offset);
        // A level alone does not make a list paragraph: a list style is needed too, unless style
        // references are switched off and there would be nothing to refer to.
        const Object* listLevel = attributes->rawObjectForKey(kListLevel);
        const bool isListParagraph =
            paragraphs && listLevel &&
            ((flags_ & kTQXMLStringCodingNoStyleReferences) || attributes->containsKey(kListStyleKey));
        if (paragraphs) {
            // A list paragraph whose list attributes differ from the open list's begins a list of
            // its own, so each list keeps its style, overrides and start numbers.
            Ref<const Dictionary> listAttributes;
            if (isListParagraph) {
                // Only the list attributes are copied, so that paragraphs differing in, say,
                // paragraph style still compare equal and share one list.
                auto own = Dictionary::make();
                for (const QString& key : allListAttributeKeys(false))
                    if (ObjectRef value = attributes->objectForKey(key)) own->setObjectForKey(std::move(value), key);
                // The change record is part of the comparison as well, because it is written once
                // on the list element and must hold for its paragraphs.
                if (ObjectRef change = attributes->objectForKey(kListAttributesChange))
                    own->setObjectForKey(std::move(change), kListAttributesChange);
                listAttributes = own;
            }
            // The old list is closed before a new one is opened, otherwise the new list would be
            // nested inside it. A paragraph outside lists closes it too.
            if (openList && (!isListParagraph || !openList->isEqual(*listAttributes))) {
                encoder_.endChild();
                openList = nullptr;
            }
            if (isListParagraph && !openList) {
                encoder_.startChildWithTag(kListTag);
                encodeListAttributes(*attributes);
                openList = listAttributes;
            }
        }
        // The level is withheld from a paragraph that did not qualify for a list, so it gets no
        // list-level attribute even if its dictionary holds one.
        offset = encodeParagraphStartingAt(offset, *attributes, isListParagraph ? listLevel : nullptr, didEndPageRange,
                                           didEndSection);
    }
    // A list does not outlive its section; if the same list goes on after a section break, it is
    // written there as a second list element.
    if (openList) encoder_.endChild();
    if (pages) encoder_.endChild();
    return offset;
}

// Writes text up to and including the next paragraph break and returns the offset after it. The
// outer loop takes one stretch of equal attributes at a time, the inner one cuts it into plain
// pieces, special inlines and breaks. In flat mode breaks do not stop it, so one call covers the
// whole text.
std::uint64_t TQKavritXMLStringEncoder::encodeParagraphStartingAt(std::uint64_t offset, const Dictionary& attributes,
                                                                  const Object* listLevel, bool& didEndPageRange,
                                                                  bool& didEndSection) {
    const bool pages = flags_ & kTQXMLStringCodingPagesAndSections;
    const bool paragraphs = flags_ & kTQXMLStringCodingParagraphsAndLists;
    // Without either, the text is one run of runs: breaks inside it become line breaks.
    const bool flat = !pages && !paragraphs;
    if (paragraphs) {
        encoder_.startChildWithTag(kParagraphTag);
        encodeParagraphAttributes(attributes, listLevel);
    }
    // Starting from the annotations of the preceding character keeps an annotation that spans two
    // paragraphs from getting a second start marker in the later one. At offset 0 nothing
    // precedes, so all annotations found there are started.
    previousAnnotations_ = offset > 0 ? text_->attributeAtIndex(kAnnotationsKey, offset - 1) : ObjectRef();

    std::uint64_t pos = offset;
    bool ended = false;
    while (pos < length_ && !ended) {
        Range run;
        const Ref<const Dictionary> runAttributes =
            text_->attributesAtIndexLongestEffectiveRangeInRange(pos, &run, Range{pos, length_ - pos});
        // If attributes change between the halves of a pair, the second half takes the attributes
        // of the first: with a range of 0 to 5, a high surrogate at 4 and a low one at 5, the end
        // moves to 6 and the next stretch begins there.
        std::uint64_t runEnd = run.location + run.length;
        // A run never ends between the two units of a surrogate pair.
        if (runEnd < length_ && isHighSurrogate(units_[runEnd - 1]) && isLowSurrogate(units_[runEnd])) ++runEnd;
        // Called before the units are looked at, so a paragraph holding nothing but its break
        // still gets a run element.
        startOrContinueRun(*runAttributes);

        std::uint64_t pieceStart = pos;
        std::uint64_t i = pos;
        bool restart = false;
        while (i < runEnd && !ended && !restart) {
            const char16_t c = units_[i];
            if (!mayStopWriting(c)) {
                ++i;
            } else if (isSpecialInline(c, *runAttributes)) {
                // Text collected so far must go out before the inline, or the two would change
                // places in the output.
                flush(pieceStart, i);
                // Start over with the run at the offset after what was written.
                i = handleSpecialInline(c, i, *runAttributes);
                // The inline may have consumed characters beyond runEnd, as a table of several row
                // groups can, so runAttributes may no longer apply. Leaving the inner loop makes
                // the outer one fetch attributes afresh; if they match, the open run simply goes
                // on.
                pieceStart = i;
                restart = true;
            } else if (TQUDBCharacterIsParagraphBreak(c)) {
                flush(pieceStart, i);
                // Page and column breaks get a tag in flat mode too, since they are tested ahead
                // of it.
                if (c == 0x000C) {
                    encoder_.standAloneTag(QStringLiteral("page-break"));
                } else if (c == TQColumnBreakCharacter) {
                    encoder_.standAloneTag(QStringLiteral("column-break"));
                } else if (flat) {
                    // A break at the very end of flat text is dropped, as no line follows it: with
                    // line feeds as breaks, "a", break, "b", break gives a, line-break, b.
                    if (i + 1 < length_) encoder_.standAloneTag(QStringLiteral("line-break"));
                } else if (pages && c == TQPageStyleBreakCharacter) {
                    // Sections lie inside page ranges, so the end of a page range is the end of
                    // its section too.
                    didEndSection = didEndPageRange = true;
                } else if (pages && c == TQSectionBreakCharacter) {
                    didEndSection = true;
                }
                // Stepping past the break and moving pieceStart with it keeps the break out of the
                // next flushed piece.
                ++i;
                pieceStart = i;
                // The break character itself is never written; the reader makes it again.
                if (!flat) ended = true;
            } else {
                // Reached by an unmarked selection character, which stays in the current piece as
                // plain text.
                ++i;
            }
        }
        // The rest of the stretch has to be written before the next startOrContinueRun, which may
        // close the run element it belongs to. After a break or an inline the piece has already
        // been flushed.
        if (!ended && !restart) flush(pieceStart, i);
        pos = i;
    }
    // The run is closed before the paragraph so that the elements nest; a run element thus never
    // spans two paragraphs.
    endRun();
    if (paragraphs) encoder_.endChild();
    return pos;
}

// ---- Attributes ---------------------------------------------------------------------------------

void TQKavritXMLStringEncoder::addReference(const QString& attribute, const Dictionary& attributes, const QString& key,
                                            const QString& pooledTag) {
    // An absent key writes no attribute.
    if (ObjectRef value = attributes.objectForKey(key))
        encoder_.addAttributeStringValue(attribute, encoder_.getPooledObjectReferenceForType(value, pooledTag));
}

// Remembers the collection made for the last dictionary seen, keyed by its address. Holding a
// reference to that dictionary keeps its address from being reused by another one, which would
// otherwise pass for a match. The dictionary must not change while it is cached.
template <class Collection>
TQKavritXMLStringEncoder::Overrides& TQKavritXMLStringEncoder::overridesOf(Overrides& last,
                                                                           const Dictionary& attributes) {
    if (last.attributes.get() == &attributes) return last;
    const auto collection = Collection::collectionWithAttributes(attributes);
    last.attributes = Ref<const Dictionary>(&attributes);
    // An empty collection is stored as null, which is how addOverrides knows to write nothing.
    last.collection = collection->isEmpty() ? ObjectRef() : ObjectRef(collection);
    // The old reference names the previous collection and would otherwise be written for the new
    // one.
    last.reference.clear();
    return last;
}

// The pool is asked only when a reference is first needed; later elements with the same dictionary
// reuse the stored string.
void TQKavritXMLStringEncoder::addOverrides(Overrides& overrides, const QString& pooledTag) {
    if (!overrides.collection) return;
    if (overrides.reference.isEmpty())
        overrides.reference = encoder_.getPooledObjectReferenceForType(overrides.collection, pooledTag);
    encoder_.addAttributeStringValue(kOverAttribute, overrides.reference);
}

// Writes the style under the key or, failing that, the built-in one. The caller owns builtIn,
// which is filled on first need, so elements without a style share one object within this encoder.
void TQKavritXMLStringEncoder::addStyleReference(const Dictionary& attributes, const QString& key,
                                                 const QString& pooledTag, ObjectRef& builtIn,
                                                 ObjectRef (*makeBuiltIn)()) {
    if (flags_ & kTQXMLStringCodingNoStyleReferences) return;
    ObjectRef style = attributes.objectForKey(key);
    if (!style) {
        if (!builtIn) builtIn = makeBuiltIn();
        style = builtIn;
    }
    if (style)
        encoder_.addAttributeStringValue(kStyleAttribute, encoder_.getPooledObjectReferenceForType(style, pooledTag));
}

void TQKavritXMLStringEncoder::encodePageAttributes(const Dictionary& attributes) {
    // The reader requires a style on every page range and section: one without gets the built-in.
    addStyleReference(attributes, kPageStyleKey, kPageStyleTag, defaultPageStyle_,
                      [] { return ObjectRef(TQPageStyle::defaultPageStyle()); });
    if (const Object* startOn = attributes.rawObjectForKey(kPageRangeStartOn))
        encoder_.addAttributeStringValue(QStringLiteral("page-range-start-on"), enumXMLValue(startOn));
    // The origin counts only while restarting is on: on with origin 5 writes start-at 5, on
    // without an origin writes 1, and off writes nothing even if an origin is stored.
    if (integerOf(attributes.rawObjectForKey(kPageNumberingRestartOn)) != 0) {
        const Object* origin = attributes.rawObjectForKey(kPageNumberingRestartOrigin);
        encoder_.addAttributeIntValue(QStringLiteral("start-at"), origin ? integerOf(origin) : 1);
    }
    addOverrides(overridesOf<TQKavritXMLPageOverrideCollection>(pageOverrides_, attributes),
                 TQKavritXMLPageOverrideCollection::pooledObjectTag());
    addReference(kAttributesChangeAttribute, attributes, kPageAttributesChange,
                 QStringLiteral("page-attributes-change"));
    // Comes last because it adds a child element, while the steps above add attributes to the
    // page-range element itself. An object that cannot be coded is logged and left out, and the
    // page range is written without it.
    if (const Object* floating = attributes.rawObjectForKey(kFloatingElementsKey)) {
        if (dynamic_cast<const TQXMLCoding*>(floating))
            encoder_.encodeObjectWithTag(floating, QStringLiteral("floating-elements"));
        else
            TQLog_imp(1, QStringLiteral("TQKavritXMLStringEncoder: floating elements of kind %1 cannot be written"),
                      floating->className());
    }
}

void TQKavritXMLStringEncoder::encodeSectionAttributes(const Dictionary& attributes) {
    addStyleReference(attributes, kSectionStyleKey, kSectionStyleTag, defaultSectionStyle_,
                      [] { return ObjectRef(TQSectionStyle::defaultSectionStyle()); });
    const Object* order = attributes.rawObjectForKey(kColumnOrderKey);
    // Always written, with left to right for a section that has no order, whereas the start and
    // tag attributes below appear only when set.
    encoder_.addAttributeStringValue(QStringLiteral("column-order"),
                                     enumXMLValue(order ? order : TQColumnOrder::leftToRight()));
    if (const Object* startOn = attributes.rawObjectForKey(kSectionStartOnKey))
        encoder_.addAttributeStringValue(QStringLiteral("section-start-on"), enumXMLValue(startOn));
    if (const auto* tag = attributes.valueForKey<String>(kSectionTagKey))
        encoder_.addAttributeStringValue(QStringLiteral("section-tag"), tag->string());
    addOverrides(overridesOf<TQKavritXMLSectionOverrideCollection>(sectionOverrides_, attributes),
                 TQKavritXMLSectionOverrideCollection::pooledObjectTag());
    addReference(kAttributesChangeAttribute, attributes, kSectionAttributesChange,
                 QStringLiteral("section-attributes-change"));
}

// There is no built-in fallback as for pages and sections: with style references on,
// encodeSectionStartingAt opens a list only for a paragraph that has a list style.
void TQKavritXMLStringEncoder::encodeListAttributes(const Dictionary& attributes) {
    if (!(flags_ & kTQXMLStringCodingNoStyleReferences))
        addReference(kStyleAttribute, attributes, kListStyleKey, kListStyleTag);
    addOverrides(overridesOf<TQKavritXMLListOverrideCollection>(listOverrides_, attributes),
                 TQKavritXMLListOverrideCollection::pooledObjectTag());
    // Each start number has an internal key of its own, and the mapping turns that key into the
    // attribute name.
    const TQXMLTagMappings& startAt = list_startAt_internalToXMLMapping();
    for (const QString& key : allListStartAtKeys())
        if (const Object* value = attributes.rawObjectForKey(key))
            encoder_.addAttributeStringValue(startAt.value(key), QString::number(integerOf(value)));
    addReference(kAttributesChangeAttribute, attributes, kListAttributesChange,
                 QStringLiteral("list-attributes-change"));
}

void TQKavritXMLStringEncoder::encodeParagraphAttributes(const Dictionary& attributes, const Object* listLevel) {
    if (!(flags_ & kTQXMLStringCodingNoStyleReferences)) {
        // A paragraph without a style gets the default one from the style services; if they have
        // none, the attribute is left out.
        if (attributes.rawObjectForKey(xml_paragraph_style))
            addReference(kStyleAttribute, attributes, xml_paragraph_style, kParagraphStyleTag);
        else if (ObjectRef style = TQStyleModelServices::defaultParagraphStyle())
            encoder_.addAttributeStringValue(kStyleAttribute,
                                             encoder_.getPooledObjectReferenceForType(style, kParagraphStyleTag));
    }
    const Object* direction = attributes.rawObjectForKey(xml_direction);
    // The direction is always written, so a paragraph without one is stated to be left to right.
    encoder_.addAttributeStringValue(QStringLiteral("dir"),
                                     enumXMLValue(direction ? direction : TQParagraphDirection::leftToRight()));
    addOverrides(overridesOf<TQKavritXMLParagraphOverrideCollection>(paragraphOverrides_, attributes),
                 TQKavritXMLParagraphOverrideCollection::pooledObjectTag());
    if (listLevel) encoder_.addAttributeStringValue(QStringLiteral("list-level"), enumXMLValue(listLevel));
    addReference(kAttributesChangeAttribute, attributes, kParagraphAttributesChange,
                 QStringLiteral("paragraph-attributes-change"));
    // Indent and margin are written only along with a level other than 0. Either one is skipped if
    // it is missing or not a number, rather than written as 0.
    if (const std::int64_t level = integerOf(attributes.rawObjectForKey(xml_continuation_level)); level != 0) {
        encoder_.addAttributeIntValue(QStringLiteral("c-level"), level);
        if (const auto indent = doubleOf(attributes.rawObjectForKey(xml_continuation_indent)))
            encoder_.addAttributeFloatValue(QStringLiteral("c-indent"), *indent);
        if (const auto margin = doubleOf(attributes.rawObjectForKey(xml_continuation_margin)))
            encoder_.addAttributeFloatValue(QStringLiteral("c-margin"), *margin);
    }
}

// ---- Runs ---------------------------------------------------------------------------------------

TQKavritXMLStringEncoder::Run TQKavritXMLStringEncoder::runOf(const Dictionary& attributes) {
    // Gathers what distinguishes one run element from the next. Absent values stay null except for
    // the style and, by default, the variation.
    Run run;
    run.style = attributes.rawObjectForKey(kCharacterStyleKey);
    // The reader requires a style on every run: one without gets the shared default, so the text
    // written can be read back.
    if (!run.style) {
        if (!defaultCharacterStyle_) defaultCharacterStyle_ = TQStyleModelServices::defaultCharacterStyle();
        run.style = defaultCharacterStyle_.get();
    }
    run.variation = attributes.rawObjectForKey(kCharacterStyleVariationKey);
    // A missing variation is treated as value 0, which startOrContinueRun then does not write.
    // With the as-stored flag it stays null, so that a stored 0 can be written and told apart from
    // none.
    if (!run.variation && !(flags_ & kTQXMLStringCodingVariationAsStored))
        run.variation = TQCharacterStyleVariation::characterStyleVariationWithValue(0);
    run.language = attributes.rawObjectForKey(kTextLanguageKey);
    run.marker = attributes.rawObjectForKey(kMarkerKey);
    run.attributesChange = attributes.objectForKey(kCharacterAttributesChange);
    run.insertion = attributes.objectForKey(kCharacterInsertionKey);
    run.deletion = attributes.objectForKey(kCharacterDeletionKey);
    // This call also records the dictionary in characterOverrides_, and startOrContinueRun relies
    // on that to know whether lastRun_ is still current. Using characterOverrides_ for other
    // attributes elsewhere would leave lastRun_ out of date.
    run.overrides = overridesOf<TQKavritXMLCharacterOverrideCollection>(characterOverrides_, attributes).collection;
    return run;
}

// Makes sure the open run element fits the attributes. Two shortcuts are at work: the same
// dictionary as last time reuses lastRun_ without new lookups, and a run equal to openRun_ goes on
// in the element already open.
void TQKavritXMLStringEncoder::startOrContinueRun(const Dictionary& attributes) {
    // The character overrides are those of the run attributes lastRun_ was made from.
    if (characterOverrides_.attributes.get() != &attributes) lastRun_ = runOf(attributes);
    const Run& run = lastRun_;
    // runOpen_ is checked first because openRun_ keeps its old value after endRun: a new paragraph
    // with the same attributes still needs an element of its own.
    if (!runOpen_ || !run.sameElementAs(openRun_)) {
        endRun();
        encoder_.startChildWithTag(kRunTag);
        if (run.style && !(flags_ & kTQXMLStringCodingNoStyleReferences))
            encoder_.addAttributeStringValue(
                kStyleAttribute, encoder_.getPooledObjectReferenceForType(ObjectRef(run.style), kCharacterStyleTag));
        // Value 0 is left out unless variations are to be written as stored.
        if (const auto* variation = dynamic_cast<const TQEnum*>(run.variation))
            if ((flags_ & kTQXMLStringCodingVariationAsStored) || variation->value() != 0)
                encoder_.addAttributeStringValue(QStringLiteral("var"), variation->tqxmlValue());
        if (run.language)
            encoder_.addAttributeStringValue(QStringLiteral("lang"), encoder_.getPooledObjectReferenceForType(
                                                                         ObjectRef(run.language), kTextLanguageTag));
        if (run.marker) encoder_.addAttributeStringValue(QStringLiteral("marker"), enumXMLValue(run.marker));
        if (run.attributesChange)
            encoder_.addAttributeStringValue(kAttributesChangeAttribute,
                                             encoder_.getPooledObjectReferenceForType(
                                                 run.attributesChange, QStringLiteral("character-attributes-change")));
        if (run.insertion)
            encoder_.addAttributeStringValue(QStringLiteral("insertion"), encoder_.getPooledObjectReferenceForType(
                                                                              run.insertion, kInsertionDeletionTag));
        if (run.deletion)
            encoder_.addAttributeStringValue(QStringLiteral("deletion"), encoder_.getPooledObjectReferenceForType(
                                                                             run.deletion, kInsertionDeletionTag));
        // characterOverrides_ belongs to these attributes at this point, whether runOf has just
        // refreshed it or the dictionary was the same as before.
        addOverrides(characterOverrides_, TQKavritXMLCharacterOverrideCollection::pooledObjectTag());
        runOpen_ = true;
        openRun_ = run;
    }
    // Done on every call, also when the element goes on, since a change of annotations alone does
    // not start a new run. The markers land inside the run element, ahead of its text.
    encodeAnnotationMarkers(attributes.rawObjectForKey(kAnnotationsKey));
}

// Does nothing if no run is open, so it can be called before a new run and again at the end of the
// paragraph without closing an outer element.
void TQKavritXMLStringEncoder::endRun() {
    if (!runOpen_) return;
    encoder_.endChild();
    runOpen_ = false;
}

// Writes the difference between the annotations of the text just written and those of the text to
// come, ends before starts. From {A, B} to {B, C} this gives an end marker for A and a start
// marker for C, and nothing for B.
void TQKavritXMLStringEncoder::encodeAnnotationMarkers(const Object* annotations) {
    const auto* previous = objectCast<const Set>(previousAnnotations_.get());
    const auto* current = objectCast<const Set>(annotations);
    // Covers two absent sets as well as equal ones. A value that is not a set counts as no
    // annotations.
    if (previous == current || (previous && current && previous->isEqual(*current))) return;
    auto marker = [this](const char* tag, const ObjectRef& annotation) {
        encoder_.standAloneTagAttributeStringValue(
            QString::fromLatin1(tag), kAnnotationAttribute,
            encoder_.getPooledObjectReferenceForType(annotation, kAnnotationTag));
    };
    if (previous)
        for (const ObjectRef& annotation : *previous)
            if (!current || !current->containsObject(*annotation)) marker("annotation-end-marker", annotation);
    if (current)
        for (const ObjectRef& annotation : *current)
            if (!previous || !previous->containsObject(*annotation)) marker("annotation-start-marker", annotation);
    // Has to follow both loops, which still read the old set through previous.
    previousAnnotations_ = ObjectRef(current);
}

// The end is exclusive, and an empty piece is skipped, as happens when two special characters
// stand side by side.
void TQKavritXMLStringEncoder::flush(std::uint64_t start, std::uint64_t end) {
    if (end > start) encoder_.pushUnishortBufferLength(units_ + start, static_cast<std::size_t>(end - start));
}

// ---- Special characters and inline objects ------------------------------------------------------

std::uint64_t TQKavritXMLStringEncoder::handleSpecialInline(char16_t c, std::uint64_t offset,
                                                            const Dictionary& attributes) {
    // Returns the offset after whatever was written: one unit for simple characters, possibly more
    // for tables and inline objects. The paragraph loop resumes there.
    if (const char* tag = standAloneTagOf(c)) {
        encoder_.standAloneTag(QString::fromLatin1(tag));
        return offset + 1;
    }
    if (isDocumentVariable(c)) {
        // The index counts down from 0xF800, so a character code one higher gives an index one
        // lower.
        encoder_.standAloneTagAttributeIntValue(QStringLiteral("document-variable"), QStringLiteral("index"),
                                                0xF800 - c);
        return offset + 1;
    }
    // Tables must be picked out before the general test, which accepts the table character too and
    // would send it to the plain inline lookup.
    if (c == TQTableCharacter) return encodeTableAt(offset, attributes);
    if (c == TQCustomInlineCharacter) return encodeCustomInlineAt(offset, attributes);
    if (isInlineObjectCharacter(c)) return encodeInlineObjectAt(c, offset, attributes);
    // A character that no case handles is logged and skipped; moving on by one keeps the paragraph
    // loop from meeting it again.
    TQLog_imp(1, QStringLiteral("TQKavritXMLStringEncoder: handleSpecialInline - why is this so special?"));
    return offset + 1;
}

// Leaves visible text such as "[### error - invalid table ###]" in the current run, so one bad
// object does not stop the encoding. The table flag only selects the log message. If the encoder
// is an archiver, it also counts the placeholder. Only one unit is consumed, so a following bad
// character gets a placeholder of its own.
std::uint64_t TQKavritXMLStringEncoder::writeInvalidPlaceholder(const char* name, bool table, std::uint64_t offset) {
    const QString writer = QStringLiteral("TQKavritXMLStringEncoder");
    if (table)
        TQLog_imp(1, QStringLiteral("%1 table character with no table data at offset %2"), writer, offset);
    else
        TQLog_imp(1, QStringLiteral("%1 %2 character with no data at offset %3"), writer, QString::fromLatin1(name),
                  offset);
    encoder_.pushString(QStringLiteral("[### error - invalid %1 ###]").arg(QString::fromLatin1(name)));
    if (auto* archiver = dynamic_cast<TQKavritXMLArchiver*>(&encoder_)) archiver->countInvalidPlaceholder();
    return offset + 1;
}

std::uint64_t TQKavritXMLStringEncoder::encodeInlineObjectAt(char16_t c, std::uint64_t offset,
                                                             const Dictionary& attributes) {
    const TQKavritXMLInlineElement* element = nullptr;
    std::optional<TQKavritXMLInlineKind> kind;
    const Object* object = nullptr;
    const char* errorName = "inline graphic";
    // Several entries may share a character, so they are tried in turn until a registered kind
    // accepts the object; a kind without a test accepts whatever it is given. A missing object
    // ends the search at once, and the placeholder then carries that entry's error name.
    for (const TQKavritXMLInlineElement& candidate : TQKavritXMLInlineElements()) {
        if (candidate.character != c) continue;
        errorName = candidate.errorName;
        object = attributes.rawObjectForKey(*candidate.key);
        if (!object) break;
        std::optional<TQKavritXMLInlineKind> registered =
            TQKavritXMLContentKinds::inlineKind(QString::fromLatin1(candidate.elementName));
        if (registered && (!registered->isKindOf || registered->isKindOf(*object))) {
            element = &candidate;
            kind = std::move(registered);
            break;
        }
    }
    // An object of the right kind must also be codable, or the placeholder takes its place.
    if (!element || !dynamic_cast<const TQXMLCoding*>(object)) return writeInvalidPlaceholder(errorName, false, offset);
    encoder_.encodeObjectWithTag(object, QString::fromLatin1(element->elementName));
    if (!element->variableLength) return offset + 1;
    // The element stands for the rest of the run of characters carrying the same object.
    const Range range =
        rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(*text_, offset, *element->key, c);
    // Taking the larger value guarantees progress. At offset 10, a range starting at 8 with length
    // 5 resumes at 13, while one with length 2 ends at 10 and resumes at 11 instead.
    return std::max(offset + 1, range.location + range.length);
}

std::uint64_t TQKavritXMLStringEncoder::encodeCustomInlineAt(std::uint64_t offset, const Dictionary& attributes) {
    const Object* object = attributes.rawObjectForKey(kCustomInlineKey);
    // The name becomes the tag of the child inside custom-inline, so an object without one cannot
    // be written and gets the placeholder.
    const QString name = object ? TQKavritXMLContentKinds::customInlineNameForObject(*object) : QString();
    if (name.isEmpty() || !dynamic_cast<const TQXMLCoding*>(object))
        return writeInvalidPlaceholder("custom inline", false, offset);
    encoder_.startChildWithTag(QStringLiteral("custom-inline"));
    encoder_.encodeObjectWithTag(object, name);
    encoder_.endChild();
    return offset + 1;
}

// Writes a row of neighbouring table characters as one table, each character supplying one row
// group. Apart from the table key, the attributes of the later characters are not looked at, which
// is why the caller fetches attributes again afterwards.
std::uint64_t TQKavritXMLStringEncoder::encodeTableAt(std::uint64_t offset, const Dictionary& attributes) {
    const Object* table = attributes.rawObjectForKey(kInlineTableKey);
    const auto kind = TQKavritXMLContentKinds::tableKind();
    // Empty if there is no table object, no registered table kind, or the kind does not recognise
    // the object; the three cases share one placeholder. Past this check, kind is known to be set.
    const std::optional<TQKavritXMLTableKind::RowGroup> first =
        table && kind ? kind->rowGroupOfTable(*table) : std::nullopt;
    if (!first) return writeInvalidPlaceholder("table", true, offset);

    encoder_.startChildWithTag(QStringLiteral("table"));
    // Identification, direction, spacing and column widths come from the first group alone; later
    // groups add only row heights and cells.
    encoder_.encodeIntegerWithTag(first->identification, QStringLiteral("identification"));
    encoder_.encodeObjectWithTag(TQParagraphDirection::paragraphDirectionWithIsRTL(first->isRTL),
                                 QStringLiteral("direction"));
    encoder_.encodeFloatWithTag(first->leadingSpace, QStringLiteral("leading-space"));
    encoder_.encodeFloatWithTag(first->leadingBleed, QStringLiteral("leading-bleed"));
    encoder_.encodeFloatWithTag(first->trailingBleed, QStringLiteral("trailing-bleed"));
    encoder_.startChildWithTag(QStringLiteral("column-widths"));
    for (double width : first->columnWidths) encoder_.encodeFloatWithTag(width, QStringLiteral("column-width"));
    encoder_.endChild();
    encoder_.startChildWithTag(QStringLiteral("rows"));
    std::uint64_t i = offset;
    for (; i < length_ && units_[i] == TQTableCharacter; ++i) {
        const ObjectRef group = text_->attributeAtIndex(kInlineTableKey, i);
        // The first group has already been read, so it is not asked for again, and the loop is
        // sure to consume at least one character.
        const std::optional<TQKavritXMLTableKind::RowGroup> rows = i == offset ? first
                                                                   : group     ? kind->rowGroupOfTable(*group)
                                                                               : std::nullopt;
        // A table of another identification is a table of its own.
        if (!rows || rows->identification != first->identification) break;
        // Stopping before this point leaves the character for the next call. With identifications
        // 7, 7, 9 the table gets two row groups and offset + 2 is returned, so the third character
        // starts its own table. One without usable data ends the table too and is then met as a
        // placeholder.
        encoder_.startChildWithTag(QStringLiteral("row-group"));
        encoder_.startChildWithTag(QStringLiteral("row-heights"));
        for (double height : rows->rowHeights) encoder_.encodeFloatWithTag(height, QStringLiteral("row-height"));
        encoder_.endChild();
        encoder_.startChildWithTag(QStringLiteral("cells"));
        for (const ObjectRef& cell : rows->cells) encoder_.encodeObjectWithTag(cell.get(), QStringLiteral("cell"));
        encoder_.endChild();
        encoder_.endChild();
    }
    // Closes rows, then table.
    encoder_.endChild();
    encoder_.endChild();
    return i;
}

}  // namespace kavrit
