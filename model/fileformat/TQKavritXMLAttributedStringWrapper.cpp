/*
 * Turns a piece of model text into clipboard bytes and back. Writing wraps a copy of the string
 * with two flags, archives the wrapper as the root object and zips the package; reading unzips,
 * unarchives with xmlBuilder() and takes the string out of the root. Both directions must agree on
 * one extra character: encodeWithTQXMLCoder appends U+0003 and withTQXMLCoder deletes the last
 * character, so a change to one needs the matching change to the other. A string archived as a
 * value goes through TQAttributedStringEncodingWrapper, which appends nothing itself.
 */
#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/fileformat/TQKavritXMLStringDecoder.h"
#include "model/fileformat/TQKavritXMLStringEncoder.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/Exception.h"

#include <exception>

namespace kavrit {

namespace {
const QString kTextTag = QStringLiteral("text");
// Both attribute names are part of the written data exactly as spelled here; another spelling
// would be another format.
const QString kDoPagesAndSections = QStringLiteral("do-pages-and-sections");
const QString kDoParagraphsAndLists = QStringLiteral("do-paragrahs-and-lists");
}  // namespace

Ref<TQXMLObjectBuilding> TQAttributedStringXMLBuilder() {
    return TQKavritXMLStringDecoder::decoderWithFlags(kTQXMLStringCodingParagraphsAndLists |
                                                      kTQXMLStringCodingTerminateWithEOT);
}

void TQAttributedStringEncodingWrapper::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // A null text writes nothing at all, not even an empty element.
    if (attributedString_)
        TQKavritXMLStringEncoder::encodeStringWithEncoderFlags(*attributedString_, coder, encodingFlags_);
}

// A null string is replaced by an empty one, so the encoder can dereference attributedString_
// without a check.
TQKavritXMLAttributedStringWrapper::TQKavritXMLAttributedStringWrapper(Ref<const AttributedString> attributedString,
                                                                       bool doPagesAndSections,
                                                                       bool doParagraphsAndLists)
    : attributedString_(attributedString ? std::move(attributedString) : AttributedString::make()),
      doPagesAndSections_(doPagesAndSections), doParagraphsAndLists_(doParagraphsAndLists) {}

void TQKavritXMLAttributedStringWrapper::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.startChildWithTag(kTextTag);
    coder.addAttributeBoolValue(kDoPagesAndSections, doPagesAndSections_);
    coder.addAttributeBoolValue(kDoParagraphsAndLists, doParagraphsAndLists_);
    // The text ends as model text does, with an end-of-text character the reader takes off again.
    Ref<Dictionary> endAttributes = Dictionary::make();
    if (attributedString_->length() > 0) {
        // Copied before the removal, because the dictionary belongs to the text's last run.
        // Without the removal, a text ending in a note would carry that note a second time on the
        // end character.
        endAttributes = makeRef<Dictionary>(*attributedString_->attributesAtIndex(attributedString_->length() - 1));
        removeInlineAttributes(*endAttributes, true);
    }
    // Appending to a copy keeps the end character out of attributedString_, which a const method
    // must leave as it was.
    AttributedString text(*attributedString_);
    text.appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), endAttributes));
    // By the flag numbers given in the header, pages and sections count 1 and paragraphs and lists
    // 2, so both together give 3 and neither gives 0.
    std::uint32_t flags = 0;
    if (doPagesAndSections_) flags |= kTQXMLStringCodingPagesAndSections;
    if (doParagraphsAndLists_) flags |= kTQXMLStringCodingParagraphsAndLists;
    TQKavritXMLStringEncoder::encodeStringWithEncoderFlags(text, coder, flags);
    coder.endChild();
}

Ref<TQXMLObjectBuilding> TQKavritXMLAttributedStringWrapper::xmlBuilder() {
    // Made once and shared by later calls. The key kTextTag is the one withTQXMLCoder asks the
    // decoder for, so the two must stay the same.
    static const Ref<TQXMLObjectBuilding> builder = TQXMLObjectBuilder::forClass<TQKavritXMLAttributedStringWrapper>(
        {{kTextTag, TQKavritXMLStringDecoder::decoderWithFlags(kTQXMLStringCodingPagesAndSections |
                                                               kTQXMLStringCodingParagraphsAndLists |
                                                               kTQXMLStringCodingTerminateWithEOT)}});
    return builder;
}

Ref<const TQKavritXMLAttributedStringWrapper>
TQKavritXMLAttributedStringWrapper::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    const auto* read = objectCast<const AttributedString>(coder.decodeObjectForKey(kTextTag).get());
    if (!read) return nullptr;
    auto text = makeRef<AttributedString>(*read);
    // Takes off the end character: "Hi" arrives with length 3, and Range{2, 1} leaves "Hi". The
    // length check keeps an empty string from giving a range that starts at -1.
    if (text->length() > 0) text->deleteCharactersInRange(Range{text->length() - 1, 1});
    const bool empty = text->length() == 0;
    // The flags come from the text itself, not from the element's attributes. Offset 0 exists only
    // in a non-empty text, hence the test first; an empty text reads back with both flags false.
    const bool pages = !empty && text->attributeAtIndex(kPageStyleKey, 0);
    const bool paragraphs = !empty && text->attributeAtIndex(xml_paragraph_style, 0);
    return makeRef<TQKavritXMLAttributedStringWrapper>(std::move(text), pages, paragraphs);
}

QByteArray TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
    const AttributedString& string, bool doPagesAndSections, bool doParagraphsAndLists) {
    const auto wrapper = makeRef<TQKavritXMLAttributedStringWrapper>(makeRef<AttributedString>(string),
                                                                     doPagesAndSections, doParagraphsAndLists);
    const Ref<FileWrapper> package = TQXMLArchiver::archivedFileWrapperWithRootObject<TQKavritXMLArchiver>(*wrapper);
    return fileWrapperByZipping(*package)->regularFileContents();
}

Ref<const AttributedString> TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(
    const QByteArray& data, TQXMLUnarchiverEnvironment* styleEnvironment, bool wantsUniqueObjects) {
    Ref<FileWrapper> package;
    try {
        package = fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(data));
    } catch (const std::exception& e) {
        // Clipboard data may be anything, so a failed unzip is logged and answered with null
        // rather than passed on to the caller.
        TQLog_imp(1, QStringLiteral("stringWithData: the copied text is not a package: %1"),
                  QString::fromUtf8(e.what()));
        return nullptr;
    }
    if (!package) return nullptr;
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            TQKavritXMLUnarchiver>(package, xmlBuilder(), styleEnvironment, nullptr, wantsUniqueObjects, nullptr);
    // A root of another class also ends in null, so the caller has one failure value to test.
    const auto* wrapper = objectCast<const TQKavritXMLAttributedStringWrapper>(root.get());
    return wrapper ? wrapper->attributedString() : nullptr;
}

}  // namespace kavrit
