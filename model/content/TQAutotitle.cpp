/*
 * Turns autotitles into runs of placeholder characters for the model text, makes changed copies of
 * them, and writes and reads them as XML. Changed copies and read elements go through the one
 * constructor, which fills in a missing title, comment, tag set or identifier, so the other
 * methods use those fields unchecked. For model text, modelStringWithPrefix joins an optional
 * break, the run and an optional return, then lays tracked changes over the whole. For reading,
 * the shared builder looks for a title decoder at each element, and with or without one the
 * element ends in autotitleWithReadTitle.
 */
#include "model/content/TQAutotitle.h"

#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQElementFilter.h"
#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQAttributedStringAdditions.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <array>

namespace kavrit {

namespace {

// Shared by all autotitles of the process. The number drawn here is not written to the archive; an
// element read passes 0 and so draws a new one, while changed copies pass on the number they have.
TQRuntimeIdentificationCounter gAutotitleIdentifications;

// These names are the stored form: encodeWithTQXMLCoder writes them and autotitleWithReadTitle
// looks them up. Changing one makes the matching value in existing documents read as missing.
const QString kLevelAttribute = QStringLiteral("level");
const QString kIndexAttribute = QStringLiteral("index");
const QString kUniqueIDAttribute = QStringLiteral("unique-id");
const QString kCommentAttribute = QStringLiteral("comment");
const QString kTagsAttribute = QStringLiteral("tags");
const QString kModelStringLengthAttribute = QStringLiteral("model-string-length");
const QString kTargetIDAttribute = QStringLiteral("target-id");

// The title is written without page, section, paragraph or list elements ...
constexpr std::uint32_t kTitleEncodingFlags = 0;
// ... and read back ended with the end-of-text character.
constexpr std::uint32_t kTitleDecodingFlags = 8;

// Exactly one character long, which plainTitle relies on when it chops one character.
const QString kEndOfText = QString(QChar(TQEndOfTextCharacter));

// The result has at least one character, which modelStringWithPrefix needs to take the attributes
// at index 0. A non-empty title is copied as it comes, so a caller that goes on editing its own
// string does not change the autotitle. The lone end-of-text character has no attributes, hence no
// character style, until the title is converted.
Ref<const AttributedString> titleOrEOT(const AttributedString* title) {
    if (!title || title->length() == 0) return AttributedString::make(kEndOfText);
    return makeRef<AttributedString>(*title);
}

// The title ends with the end-of-text character.
void terminate(AttributedString& title, const Ref<const Dictionary>& attributes) {
    // Adding the mark only when it is missing lets already ended text pass through again: "Intro"
    // with its mark stays 6 characters long when autotitleByConvertingToStyledAutotitle compiles
    // it anew.
    if (!title.string().endsWith(kEndOfText)) title.appendAttributedString(AttributedString(kEndOfText, attributes));
}

// The surrounding attributes a break or return before or after the run takes.
Ref<Dictionary> breakAttributes(const Dictionary& surroundingAttributes) {
    return TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Untracked);
}

// The character style a paragraph style of a format brings along, if any.
ObjectRef associatedCharacterStyleOf(const Object* paragraphStyle) {
    // Anything but a paragraph style gives null, which titleAttributesWithFormat takes as no style
    // found before it falls back to the surroundings.
    const auto* style = objectCast<const TQParagraphStyle>(paragraphStyle);
    if (!style) return nullptr;
    ObjectRef held = style->attributeForKey(xml_x_associated_character_style);
    // The value may be wrapped in an optional. It is unwrapped first because the test below needs
    // the style itself, and a style of another kind than character is turned down there.
    if (const auto* optional = objectCast<const TQOptional>(held.get())) held = optional->object();
    const auto* character = dynamic_cast<const TQStyle*>(held.get());
    return character && character->styleKind() == TQStyleKind::Character ? held : nullptr;
}

// The title as the user sees it, with or without the mark at its end: "Intro" plus the mark gives
// "Intro". Hashing, the description and text filters use this, so the mark takes no part in them.
QString plainTitle(const AttributedString& title) {
    QString text = title.string();
    if (text.endsWith(kEndOfText)) text.chop(1);
    return text;
}

// Resolves an attribute that holds a reference to an object stored once in the document's pool.
// Without a context, attributes or a reference the answer is null, and the autotitle's constructor
// then puts in the empty comment or tag set.
ObjectRef pooled(TQKavritObjectBuildingParserContext* context, const Ref<const Dictionary>& attributes,
                 const QString& attribute) {
    if (!context || !attributes) return nullptr;
    const QString reference = attributes->stringForKey(attribute);
    return reference.isEmpty() ? nullptr : context->getPooledObjectForReference(reference);
}

// Reads the element with the model-text coder installed when the element is read.
class TitleReader final : public TQXMLElementReader {
public:
    // Takes over both objects because the decoder's builder is made for a single element and has
    // no other owner here once attachToParserAttributes returns.
    TitleReader(Ref<TQXMLObjectBuilding> builder, std::unique_ptr<TQXMLElementReader> reader)
        : builder_(std::move(builder)), reader_(std::move(reader)) {}
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override {
        // Null when the builder attached no reader, so the element then gives no object.
        return reader_ ? reader_->makeObject(context) : nullptr;
    }

private:
    // The reader may refer to the builder it came from.
    Ref<TQXMLObjectBuilding> builder_;
    // Declared after builder_ on purpose: members are destroyed in reverse order, so the reader
    // goes while its builder still exists.
    std::unique_ptr<TQXMLElementReader> reader_;
};

// Stands in when no model-text coder is installed. The null title it passes on becomes the
// end-of-text character alone, while level, index, comment, tags and the rest are still read from
// the attributes.
class AttributesOnlyReader final : public TQXMLAttributesBuilding {
public:
    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override {
        return TQAutotitle::autotitleWithReadTitle(nullptr, attributes, context);
    }
};

// Holds no state of its own, so xmlBuilder can hand out one instance for all elements. What
// belongs to a single element lives in the TitleReader it returns.
class AutotitleBuilder final : public TQXMLObjectBuilding {
public:
    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override {
        Ref<TQXMLObjectBuilding> builder;
        // Asked for at each element and not kept, because this builder is made once and lives on:
        // a coder installed after the first call of xmlBuilder is still found.
        if (const TQModelTextCoder* coder = TQStyleModelServices::modelTextCoder())
            builder = coder->decoderWithContainerFlags(
                [](const Ref<const AttributedString>& text, const Ref<const Dictionary>& read,
                   TQKavritObjectBuildingParserContext* context) -> ObjectRef {
                    // The decoder calls back with the finished text and the element's attributes,
                    // so both branches build the autotitle by the same rules.
                    return TQAutotitle::autotitleWithReadTitle(text, read, context);
                },
                kTitleDecodingFlags);
        else
            builder = makeRef<AttributesOnlyReader>();
        std::unique_ptr<TQXMLElementReader> reader = builder->attachToParserAttributes(parser, attributes);
        return std::make_unique<TitleReader>(std::move(builder), std::move(reader));
    }
};

}  // namespace

// Sets up what the other methods count on: a title of at least one character, and a comment and
// tag set that can be used without a null test. Passing on an existing identification and unique
// identifier keeps a copy the same autotitle; passing 0 and an empty string makes a new one.
TQAutotitle::TQAutotitle(TQAutotitleFlowSpec streamSpec, const AttributedString* attributedTitle, QString xRefTargetID,
                         Ref<const TQMetadataComment> comment, Ref<const TQTagSet> tags, std::uint64_t identification,
                         QString uniqueIdentification, std::uint64_t modelStringLength)
    : streamSpec_(streamSpec), attributedTitle_(titleOrEOT(attributedTitle)), xRefTargetID_(std::move(xRefTargetID)),
      comment_(comment ? std::move(comment) : TQMetadataComment::comment()),
      tags_(tags ? std::move(tags) : TQTagSet::tagSet()),
      identification_(gAutotitleIdentifications.identificationFor(identification)),
      uniqueIdentification_(uniqueIdentification.isEmpty() ? generateUUID() : std::move(uniqueIdentification)),
      modelStringLength_(modelStringLength) {}

// ---- Titles

Ref<Dictionary> TQAutotitle::titleAttributesWithFormat(const TQAutotitleFormat* format,
                                                       const Dictionary& surroundingAttributes) {
    // Starts from a fresh dictionary because callers go on to change the result: one sets the
    // language in it, another removes the variation. The three sources are tried in order, and
    // each later one is used only while there is still no character style.
    auto attributes = Dictionary::make();
    if (format) {
        if (const Ref<const Dictionary> element = format->titleElementAttributes())
            attributes->addEntriesFromDictionary(*element);
        // The format's title element has the first word. Only when it names no character style is
        // the one tied to the format's paragraph style looked up.
        if (!attributes->containsKey(kCharacterStyleKey))
            if (ObjectRef style =
                    associatedCharacterStyleOf(format->paragraphAttributes()->rawObjectForKey(xml_paragraph_style)))
                attributes->setObjectForKey(std::move(style), kCharacterStyleKey);
    }
    // Reached without a format too, so a null format means that the title looks like the text
    // around it. Only the character attributes are taken over, not the paragraph ones.
    if (!attributes->containsKey(kCharacterStyleKey))
        attributes->addEntriesFromDictionary(*dictionaryByExtractingCharacterAttributes(surroundingAttributes));
    return attributes;
}

Ref<AttributedString>
TQAutotitle::compileAttributedTitleWithOptionalInitialString(const std::optional<QString>& initialString,
                                                             const TQAutotitleFormat* format,
                                                             const Dictionary& surroundingAttributes) {
    const Ref<Dictionary> attributes = titleAttributesWithFormat(format, surroundingAttributes);
    // Set after the format's attributes, so the language of the surrounding text is the one the
    // title gets.
    if (ObjectRef language = surroundingAttributes.objectForKey(kTextLanguageKey))
        attributes->setObjectForKey(std::move(language), kTextLanguageKey);
    // Null and empty differ here: null gives the localized "untitled", while an empty string stays
    // empty and leaves a title of the end-of-text character alone.
    auto title = AttributedString::make(initialString ? *initialString : TQEnumLocalizedString("untitled"), attributes);
    // The mark gets the same attributes as the text, so even an empty title carries its style at
    // index 0, where autotitleByConvertingToStylesAutotitleIfNeeded looks for it.
    terminate(*title, Ref<const Dictionary>(attributes));
    return title;
}

char16_t TQAutotitle::prefixCharacterForPrefixType(std::int32_t prefixType) {
    // Indexed by prefix type, so the order of the entries is the meaning of the stored numbers.
    // Type 3 gives the form feed; types -1 and 6 lie outside the table and give 0, as type 0 does.
    constexpr std::array<char16_t, 6> kBreaks = {
        0, u'\r', TQColumnBreakCharacter, u'\f', TQSectionBreakCharacter, TQPageStyleBreakCharacter,
    };
    return prefixType >= 0 && prefixType < static_cast<std::int32_t>(kBreaks.size())
               ? kBreaks[static_cast<std::size_t>(prefixType)]
               : 0;
}

// ---- Changed copies

Ref<const TQAutotitle> TQAutotitle::autotitleByReplacingSpec(TQAutotitleFlowSpec spec,
                                                             const Dictionary& surroundingAttributes,
                                                             const TQAutotitleFormat* format,
                                                             std::uint64_t modelStringLength) const {
    // Works on a copy, since the receiver's title may be shared with other copies of the
    // autotitle.
    auto title = makeRef<AttributedString>(*attributedTitle_);
    const Range whole{0, title->length()};
    // Only the variations the user gave to parts of the title survive.
    mapAttributesInRange(*title, whole, [](const Dictionary& attributes, Range) -> Ref<const Dictionary> {
        // A range with nothing but a variation has nothing to strip, so no new dictionary is built
        // for it. Otherwise the range is reduced to its variation, or to no attributes when it has
        // none.
        const Object* variation = attributes.rawObjectForKey(kCharacterStyleVariationKey);
        if (variation && attributes.count() == 1) return {};
        auto kept = Dictionary::make();
        if (variation) kept->setObjectForKey(ObjectRef(variation), kCharacterStyleVariationKey);
        return kept;
    });
    // The variation is taken out twice: here, so that the surroundings cannot bring one in, and
    // again from the result, because the format's title element may have one too. Left in, it
    // would be laid over the user's own variations by the call below.
    auto surroundings = makeRef<Dictionary>(surroundingAttributes);
    surroundings->removeObjectForKey(kCharacterStyleVariationKey);
    const Ref<Dictionary> attributes = titleAttributesWithFormat(format, *surroundings);
    attributes->removeObjectForKey(kCharacterStyleVariationKey);
    title->addAttributesRange(*attributes, whole);
    return makeRef<TQAutotitle>(spec, title.get(), xRefTargetID_, comment_, tags_, identification_,
                                uniqueIdentification_, modelStringLength);
}

// A null or empty title is accepted and becomes the end-of-text character alone. The length is
// taken as given and is not checked against the title.
Ref<const TQAutotitle>
TQAutotitle::autotitleByReplacingAttributedTitleModelStringLength(const Ref<const AttributedString>& title,
                                                                  std::uint64_t modelStringLength) const {
    return makeRef<TQAutotitle>(streamSpec_, title.get(), xRefTargetID_, comment_, tags_, identification_,
                                uniqueIdentification_, modelStringLength);
}

// An empty name removes the target, since the archive leaves out an empty one and comparison
// treats it like a missing one.
Ref<const TQAutotitle> TQAutotitle::autotitleByReplacingXRefTargetID(const QString& xRefTargetID) const {
    return makeRef<TQAutotitle>(streamSpec_, attributedTitle_.get(), xRefTargetID, comment_, tags_, identification_,
                                uniqueIdentification_, modelStringLength_);
}

Ref<const TQAutotitle> TQAutotitle::autotitleBySettingStringModelLength(std::uint64_t modelStringLength) const {
    return autotitleByReplacingAttributedTitleModelStringLength(attributedTitle_, modelStringLength);
}

Ref<const TQAutotitle> TQAutotitle::autotitleByConvertingToStyledAutotitle(const Dictionary& surroundingAttributes,
                                                                           const TQAutotitleFormat* format) const {
    // The whole string, mark included, is compiled with a single set of attributes, so styles and
    // variations on parts of the old title are lost. The run keeps its length, so the model text
    // around it need not move.
    const Ref<AttributedString> title =
        compileAttributedTitleWithOptionalInitialString(attributedTitle_->string(), format, surroundingAttributes);
    return autotitleByReplacingAttributedTitleModelStringLength(title, modelStringLength_);
}

Ref<const TQAutotitle>
TQAutotitle::autotitleByConvertingToStylesAutotitleIfNeeded(const Dictionary& surroundingAttributes) const {
    // Only the first character is tested, so a title that is styled there is left alone even if
    // later parts are not. Answering with the receiver avoids a copy for autotitles that already
    // have their style.
    if (attributedTitle_->length() == 0 || attributedTitle_->attributeAtIndex(kCharacterStyleKey, 0))
        return Ref<const TQAutotitle>(this);
    return autotitleByConvertingToStyledAutotitle(surroundingAttributes, nullptr);
}

// ---- The run

Ref<AttributedString> TQAutotitle::modelString(const Dictionary& surroundingAttributes) const {
    return modelStringMarker(surroundingAttributes, surroundingAttributes.valueForKey<TQMarkerType>(kMarkerKey));
}

Ref<AttributedString> TQAutotitle::modelStringMarker(const Dictionary& surroundingAttributes,
                                                     const TQMarkerType* marker) const {
    // Prefix type 0 and no return leave just the run, still with the surrounding tracked changes
    // and annotations laid over it.
    return modelStringWithPrefix(surroundingAttributes, marker, 0, 0, false, nullptr);
}

Ref<AttributedString> TQAutotitle::composePrefixWithType(std::int32_t prefixType, char16_t precedingCharacter,
                                                         const Dictionary& surroundingAttributes) {
    // The break is left out when the text already stands after it. Type 3 after a page-style break
    // gives an empty string, and so does type 3 after another form feed; type 1 after a letter
    // gives one return.
    const char16_t needed = prefixCharacterForPrefixType(prefixType);
    // A page-style break already breaks the page.
    const bool present =
        precedingCharacter == needed || (needed == u'\f' && precedingCharacter == TQPageStyleBreakCharacter);
    if (needed == 0 || present) return AttributedString::make();
    return AttributedString::make(QString(QChar(needed)), breakAttributes(surroundingAttributes));
}

Ref<AttributedString> TQAutotitle::composeModelStringWithObject(const TQAutotitle& autotitle,
                                                                const TQMarkerType* marker,
                                                                const Dictionary& surroundingAttributes,
                                                                const Dictionary& titleAttributes,
                                                                std::uint64_t length) {
    Ref<Dictionary> attributes;
    // The title's own look decides how the run is styled. Without a character style the run takes
    // all the surrounding attributes, less the inline ones, so that it does not also pass for a
    // neighbouring inline element.
    if (titleAttributes.containsKey(kCharacterStyleKey)) {
        // Styled like its title.
        attributes = TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Untracked);
        attributes->addEntriesFromDictionary(*dictionaryByExtractingCharacterAttributes(titleAttributes));
    } else {
        attributes = makeRef<Dictionary>(surroundingAttributes);
        removeInlineAttributes(*attributes, false);
    }
    // Done after both branches, so the caller's marker is applied over whatever attributes they
    // copied.
    TQSetInlineRunMarker(*attributes, marker);
    return TQInlineRun(TQAutotitleCharacter, length, *attributes, kInlineAutotitleKey, autotitle);
}

Ref<AttributedString> TQAutotitle::composePostfixWithPostfixWithCR(bool postfixWithCR,
                                                                   const Dictionary& surroundingAttributes) {
    // An empty string and not null, because the caller appends the result without a test.
    if (!postfixWithCR) return AttributedString::make();
    return AttributedString::make(QStringLiteral("\r"), breakAttributes(surroundingAttributes));
}

Ref<AttributedString> TQAutotitle::modelStringWithPrefix(const Dictionary& surroundingAttributes,
                                                         const TQMarkerType* marker, std::int32_t prefixType,
                                                         char16_t precedingCharacter, bool postfixWithCR,
                                                         Range* autotitleRange) const {
    Ref<AttributedString> answer = composePrefixWithType(prefixType, precedingCharacter, surroundingAttributes);
    // Taken before the run is appended, since it is the length of the prefix: 0 without a break, 1
    // with one.
    const std::uint64_t runStart = answer->length();
    answer->appendAttributedString(*composeModelStringWithObject(
        *this, marker, surroundingAttributes, *attributedTitle_->attributesAtIndex(0), modelStringLength_));
    answer->appendAttributedString(*composePostfixWithPostfixWithCR(postfixWithCR, surroundingAttributes));
    // The tracked changes and comments around the insertion point cover all of it.
    const Range whole{0, answer->length()};
    // Done last, when the break, run and return are all in place, so that accepting or rejecting a
    // change treats them as one. An empty result, possible when the length is 0 and nothing is
    // added around the run, is skipped.
    for (const QString* key : {&kCharacterInsertionKey, &kCharacterDeletionKey, &kAnnotationsKey})
        if (ObjectRef value = surroundingAttributes.objectForKey(*key); value && whole.length > 0)
            answer->addAttributeValueRange(*key, std::move(value), whole);
    // Covers the run without the break or return. With type 1 after a letter, a return behind and
    // a length of 200, the answer has 202 characters and the range is {1, 200}.
    if (autotitleRange) *autotitleRange = Range{runStart, modelStringLength_};
    return answer;
}

// ---- Comparison, styles, filters

bool TQAutotitle::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    // Comparing an autotitle with itself needs no walk through its title. An object of another
    // class fails the cast below and is unequal.
    if (&other == this) return true;
    const auto* a = objectCast<const TQAutotitle>(&other);
    // A missing target name equals an empty one (null and empty QStrings compare equal).
    return a && TQAutotitleFlowSpecsEqual(a->streamSpec_, streamSpec_) &&
           TQAttributedStringIsDeeplyEqual(*attributedTitle_, *a->attributedTitle_, ignoreStyleIDs) &&
           a->xRefTargetID_ == xRefTargetID_ && TQObjectsOrNilsEqual(tags_, a->tags_) &&
           TQObjectsOrNilsEqual(comment_, a->comment_);
}

std::size_t TQAutotitle::deepHash() const {
    // Uses only level, index and plain text, all of which count in isDeeplyEqual. Styles are left
    // out because equality may ignore their identifiers; titles that differ only in style share a
    // hash and are told apart by the comparison.
    return TQHashCombine(
        TQHashCombine(static_cast<std::size_t>(streamSpec_.level), static_cast<std::size_t>(streamSpec_.index)),
        qHash(plainTitle(*attributedTitle_)));
}

QString TQAutotitle::description() const {
    return TQFormat(QStringLiteral("%1, spec: %2, title: %3, length: %4"), Object::description(),
                    TQAutotitleFlowSpecToString(streamSpec_), plainTitle(*attributedTitle_), modelStringLength_);
}

void TQAutotitle::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    addRelatedStylesToStyleSetDoPagesAndSections(*attributedTitle_, &styleSet, false);
}

bool TQAutotitle::evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                                     const TQMarkerType* marker) const {
    // The comment is read without a null test, which the constructor allows for by putting in an
    // empty one.
    return TQEvaluateFilter(filterText, tagFilter, markerFilter, plainTitle(*attributedTitle_), xRefTargetID_,
                            comment_->content(), tags_.get(), marker);
}

// ---- Archive

void TQAutotitle::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // Attributes come first because the title is written as the content of the element. The
    // runtime identification is left out; an empty comment, tag set or target is left out too and
    // reads back as the same empty value.
    coder.addAttributeIntValue(kLevelAttribute, streamSpec_.level);
    coder.addAttributeIntValue(kIndexAttribute, streamSpec_.index);
    coder.addAttributeStringValue(kUniqueIDAttribute, uniqueIdentification_);
    if (!comment_->isEmpty())
        coder.addAttributeStringValue(
            kCommentAttribute, coder.getPooledObjectReferenceForType(comment_, TQMetadataComment::pooledObjectTag()));
    if (!tags_->isEmpty())
        coder.addAttributeStringValue(kTagsAttribute,
                                      coder.getPooledObjectReferenceForType(tags_, TQTagSet::pooledObjectTag()));
    coder.addAttributeIntValue(kModelStringLengthAttribute, static_cast<std::int64_t>(modelStringLength_));
    if (!xRefTargetID_.isEmpty()) coder.addAttributeStringValue(kTargetIDAttribute, xRefTargetID_);
    // Without a coder only the attributes are written, and the title reads back as the end-of-text
    // character alone.
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(*attributedTitle_, coder, kTitleEncodingFlags);
}

Ref<const TQAutotitle> TQAutotitle::autotitleWithReadTitle(const Ref<const AttributedString>& title,
                                                           const Ref<const Dictionary>& attributes,
                                                           TQKavritObjectBuildingParserContext* context) {
    // Missing or unreadable numbers give 0, as Qt's conversion does on failure: " 2 " reads as 2
    // and "x" as 0.
    const auto integer = [&](const QString& name) {
        return attributes ? attributes->stringForKey(name).trimmed().toLongLong() : 0;
    };
    Ref<AttributedString> read =
        title && title->length() > 0 ? makeRef<AttributedString>(*title) : AttributedString::make();
    // A mark added here takes the attributes of the last character, so it does not differ in style
    // from the text before it. An empty title has no last character, hence the empty attributes.
    terminate(*read,
              read->length() > 0 ? read->attributesAtIndex(read->length() - 1) : AttributedString::emptyAttributes());
    QString targetID;
    if (attributes && attributes->containsKey(kTargetIDAttribute))
        targetID = attributes->stringForKey(kTargetIDAttribute);
    // Pasted copies are new autotitles.
    QString uniqueID = attributes ? attributes->stringForKey(kUniqueIDAttribute) : QString();
    // Clearing the identifier makes the constructor draw a new UUID, as it also does when the
    // attribute is missing. Two copies in one document would otherwise share an identifier.
    if (context && context->wantsUniqueObjects()) uniqueID.clear();
    return makeRef<TQAutotitle>(
        TQAutotitleFlowSpec{integer(kLevelAttribute), integer(kIndexAttribute)}, read.get(), std::move(targetID),
        refCast<const TQMetadataComment>(pooled(context, attributes, kCommentAttribute)),
        refCast<const TQTagSet>(pooled(context, attributes, kTagsAttribute)), 0, std::move(uniqueID),
        TQReadModelStringLength(attributes.get(), defaultModelStringLength, 1,
                                QStringLiteral("-[TQAutotitle initWithTQXMLCoder:attributes:]")));
}

Ref<TQXMLObjectBuilding> TQAutotitle::xmlBuilder() {
    // Made at the first call and kept; C++ runs the initialization of a local static once, even
    // with several threads.
    static const Ref<TQXMLObjectBuilding> shared = makeRef<AutotitleBuilder>();
    return shared;
}

}  // namespace kavrit
