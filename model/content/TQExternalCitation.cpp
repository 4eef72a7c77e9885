/*
 * Keeps a citation as a temporary text, a final text and an XML record, and turns it into the run
 * shown in a document and into XML and back. Most edits go through copyWith, which hands on the
 * identification and, for an unchanged record, the cached record ids. Groups of the temporary text
 * and records of the XML correspond by position, so an insertion puts new groups and new records
 * at the same index. The helpers at the top walk and rebuild the parsed record. After construction
 * only the id cache changes, under recordIDsLock_.
 */
#include "model/content/TQExternalCitation.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/xml/TQKavritObjectBuildingParserContext.h"
#include "base/xml/TQXMLGenericXML.h"
#include "base/xml/TQXMLGenericXMLWriter.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>

#include <algorithm>

namespace kavrit {

namespace {

// One counter serves the whole process. The constructor passes every identification through it, 0
// to draw a new one and an existing number to keep it in a changed copy.
TQRuntimeIdentificationCounter gCitationIdentifications;

const QString kRenderAsFinalAttribute = QStringLiteral("render-as-final");
const QString kExcludeFromFinalAttribute = QStringLiteral("exclude-from-final");
const QString kDontEncloseFinalAttribute = QStringLiteral("dont-enclose-final");
const QString kSuppressSuperscriptAttribute = QStringLiteral("suppress-superscript");
// The three child tags are the element names written by encodeWithTQXMLCoder, the keys read by
// withTQXMLCoder and the entries of xmlBuilder; a tag changed here no longer matches files already
// stored.
const QString kTempCitationTag = QStringLiteral("temp-citation");
const QString kFinalCitationTag = QStringLiteral("final-citation");
const QString kReferenceRecordTag = QStringLiteral("reference-record");
const QString kRecordExtension = QStringLiteral("xml");
const QString kRecordNumberTag = QStringLiteral("rec-number");
// Must stay one character long, since groupStarts adds 1 to step past it. It also joins the record
// ids, which lets isVerified count ids and groups in the same way.
const QString kGroupSeparator = QStringLiteral(";");
// The citation texts are written without page, section, paragraph or list elements.
constexpr std::uint32_t kCitationTextCodingFlags = 0;

// Keeps both texts of a citation non-null, so the methods below dereference them without a test.
Ref<const AttributedString> orEmpty(Ref<const AttributedString> text) {
    return text ? std::move(text) : Ref<const AttributedString>(AttributedString::make());
}

// ---- Records: document, its first element, that one's first element, whose elements are the records.

// The index of the first element (not text) among the sub-elements, or npos.
std::size_t firstElementIndex(const Dictionary& element) {
    // Text children are passed over but still counted, so the index fits the sub-element array
    // itself.
    if (const Array* children = subelements(element))
        for (std::size_t i = 0; i < children->count(); ++i)
            if (objectCast<const Dictionary>(children->objectAtIndex(i).get())) return i;
    return std::string::npos;
}

// The pointer is borrowed from the element, so the document must be held while it is in use. Null
// goes in and comes out, which lets recordList chain two calls without a test between them.
const Dictionary* firstElement(const Dictionary* element) {
    if (!element) return nullptr;
    const std::size_t i = firstElementIndex(*element);
    return i == std::string::npos ? nullptr
                                  : objectCast<const Dictionary>(subelements(*element)->objectAtIndex(i).get());
}

const Dictionary* recordList(const Dictionary* document) { return firstElement(firstElement(document)); }

// Text between the records is left out, so a position in this vector is a record number, not an
// index into the list's sub-elements. A missing level gives an empty vector.
std::vector<Ref<const Dictionary>> recordsOf(const Dictionary* document) {
    std::vector<Ref<const Dictionary>> records;
    if (const Dictionary* list = recordList(document))
        if (const Array* children = subelements(*list))
            for (const ObjectRef& child : *children)
                if (const auto* record = objectCast<const Dictionary>(child.get())) records.emplace_back(record);
    return records;
}

// The document of a record; null for an empty one and for one that does not parse (logged).
Ref<const Dictionary> readRecord(const QString& xmlRecord, const char* reader) {
    // Having no record is an ordinary state of a citation, so it is answered before the parser
    // runs and nothing is logged.
    if (xmlRecord.isEmpty()) return nullptr;
    Error error;
    Ref<const Dictionary> document = TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(
        xmlRecord.toUtf8(), &error, kTQCitationRecordLimits);
    if (!document)
        TQLog_imp(1, QStringLiteral("%1: citation record not read: %2"), QString::fromLatin1(reader),
                  error.description());
    return document;
}

// The text of a record's first "rec-number": the first of its sub-elements, when that is text.
std::optional<QString> recordNumber(const Dictionary& record) {
    // A number element that is empty, or that starts with another element, gives nullopt, and the
    // record then adds no id.
    const Dictionary* number = subelementNamed(record, kRecordNumberTag);
    const Array* children = number ? subelements(*number) : nullptr;
    const auto* text =
        children && !children->isEmpty() ? objectCast<const String>(children->objectAtIndex(0).get()) : nullptr;
    if (!text) return std::nullopt;
    return text->string();
}

// A copy of the element whose first element is replaced.
Ref<Dictionary> replacingFirstElement(const Dictionary& element, ObjectRef replacement) {
    // Needs an element that has a first element, as both levels rebuilt by mergedRecord do. The
    // dictionary and its array are copied before the change, so the parsed document stays as it
    // was.
    auto copy = makeRef<Dictionary>(element);
    auto children = makeRef<Array>(*subelements(element));
    children->replaceObjectAtIndex(firstElementIndex(element), std::move(replacement));
    copy->setObjectForKey(children, TQGXESubElements);
    return copy;
}

// The receiver's document with the other's records inserted before its record at index (after the
// last for the count of records).
QString mergedRecord(const Dictionary& document, const std::vector<Ref<const Dictionary>>& inserted,
                     std::size_t index) {
    // The caller has already matched the records against a group count, which is at least 1, so
    // both the top element and the list exist here.
    const Dictionary* top = firstElement(&document);
    const Dictionary* list = firstElement(top);
    auto children = list && subelements(*list) ? makeRef<Array>(*subelements(*list)) : Array::make();
    std::size_t at = children->count();
    // Turns the record number into an array index. With children text, A, text, B and index 1, A
    // raises seen to 1 and B is met at i = 3, so at becomes 3. With index 2 no record matches and
    // at stays 4, the end of the array.
    for (std::size_t i = 0, seen = 0; i < children->count(); ++i) {
        if (!objectCast<const Dictionary>(children->objectAtIndex(i).get())) continue;
        if (seen++ == index) {
            at = i;
            break;
        }
    }
    // Moving at along with each insertion keeps the inserted records in their own order.
    for (const Ref<const Dictionary>& record : inserted) children->insertObjectAtIndex(record, at++);
    auto newList = makeRef<Dictionary>(*list);
    newList->setObjectForKey(children, TQGXESubElements);
    // Rebuilt from the inside out: the new list goes into a copy of the top element, and that into
    // a copy of the document.
    const Ref<const Dictionary> newDocument = replacingFirstElement(document, replacingFirstElement(*top, newList));
    return QString::fromUtf8(TQXMLGenericXMLWriter::xmlDataWithDocumentDictionary(newDocument));
}

// A ";" taking the attributes of the text before it, or else of the text after it.
AttributedString separatorBetween(const AttributedString& before, const AttributedString& after) {
    // Attributes come from the last character before the separator, so it looks like the group it
    // closes. Only when both texts are empty does it have no attributes.
    if (before.length() > 0) return AttributedString(kGroupSeparator, before.attributesAtIndex(before.length() - 1));
    if (after.length() > 0) return AttributedString(kGroupSeparator, after.attributesAtIndex(0));
    return AttributedString(kGroupSeparator);
}

// The offsets are unsigned, so subtracting the larger from the smaller would wrap to a huge value.
std::uint64_t distance(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

// "YES" counts as yes, while "true" and "1" do not; without attributes every flag is false.
bool isYes(const Dictionary* attributes, const QString& name) {
    return attributes && attributes->stringForKey(name).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The rendered string is built from the members, as the text parameters have been moved from by
// then. Members are initialized in the order of their declaration, so renderedString_ must stay
// declared after the two texts and flags_.
TQExternalCitation::TQExternalCitation(Ref<const AttributedString> tempCitation,
                                       Ref<const AttributedString> finalCitation, QString xmlRecord, Flags flags,
                                       std::uint64_t identification)
    : tempCitation_(orEmpty(std::move(tempCitation))), finalCitation_(orEmpty(std::move(finalCitation))),
      xmlRecord_(std::move(xmlRecord)), flags_(flags),
      identification_(gCitationIdentifications.identificationFor(identification)),
      renderedString_(TQShownTextWithEndMark(flags_.renderAsFinal ? *finalCitation_ : *tempCitation_)) {}

TQExternalCitation::TQExternalCitation() : TQExternalCitation(nullptr, nullptr, QString(), Flags{}, 0) {}

// "A;B;" gives 0, 2 and 4: a trailing separator opens an empty last group that starts at the end
// of the text.
std::vector<std::uint64_t> TQExternalCitation::groupStarts() const {
    std::vector<std::uint64_t> starts{0};
    const QString& text = tempCitation_->string();
    for (qsizetype at = text.indexOf(kGroupSeparator); at >= 0; at = text.indexOf(kGroupSeparator, at + 1))
        starts.push_back(static_cast<std::uint64_t>(at) + 1);
    return starts;
}

// Must agree with the size of groupStarts, because the insertion checks an index against this
// count and then uses it on that vector.
std::uint64_t TQExternalCitation::groupCount() const {
    return static_cast<std::uint64_t>(tempCitation_->string().count(kGroupSeparator)) + 1;
}

QString TQExternalCitation::extractRecordIDsFromXMLRecord(const QString& xmlRecord) {
    const Ref<const Dictionary> document = readRecord(xmlRecord, "extractRecordIDsFromXMLRecord:");
    QString ids;
    bool first = true;
    for (const Ref<const Dictionary>& record : recordsOf(document.get())) {
        const std::optional<QString> number = recordNumber(*record);
        if (!number) continue;
        // A flag rather than a test of ids for emptiness, so that a number with empty text still
        // gets its separator: "" and "7" give ";7".
        if (!first) ids += kGroupSeparator;
        ids += *number;
        first = false;
    }
    return ids;
}

QString TQExternalCitation::recordIDs() const {
    if (xmlRecord_.isEmpty()) return QString(QLatin1String(""));
    // Held during the parse, so threads asking at the same time parse the record once. An
    // unreadable record is cached too, as an empty string, and is not parsed again by this method.
    const std::lock_guard guard(recordIDsLock_);
    if (!recordIDs_) recordIDs_ = extractRecordIDsFromXMLRecord(xmlRecord_);
    return *recordIDs_;
}

// "A;B" has two groups, so it is verified by the ids "12;7" but not by "12". Records without a
// number add no id and so do not count.
bool TQExternalCitation::isVerified() const {
    if (xmlRecord_.isEmpty()) return false;
    const QString ids = recordIDs();
    // No ids is no record read, never one group.
    const std::uint64_t idCount = ids.isEmpty() ? 0 : static_cast<std::uint64_t>(ids.count(kGroupSeparator)) + 1;
    return idCount == groupCount();
}

// ---- Changed copies

Ref<const TQExternalCitation> TQExternalCitation::copyWith(Ref<const AttributedString> tempCitation,
                                                           Ref<const AttributedString> finalCitation, QString xmlRecord,
                                                           Flags flags) const {
    // The parameter is moved from here, so the comparison below has to use the copy's record.
    auto copy = makeRef<TQExternalCitation>(std::move(tempCitation), std::move(finalCitation), std::move(xmlRecord),
                                            flags, identification_);
    // The same record gives the same ids.
    if (copy->xmlRecord_ == xmlRecord_) {
        // Only the receiver's lock is taken, as no other thread can reach the copy yet. Ids not
        // read so far stay unset in the copy and are read there on demand.
        const std::lock_guard guard(recordIDsLock_);
        copy->recordIDs_ = recordIDs_;
    }
    return copy;
}

Ref<const TQExternalCitation>
TQExternalCitation::citationBySettingTempCitationFinalCitation(Ref<const AttributedString> tempCitation,
                                                               Ref<const AttributedString> finalCitation) const {
    // The record is kept even when the new temporary text has another number of groups; isVerified
    // compares the two afresh.
    return copyWith(std::move(tempCitation), std::move(finalCitation), xmlRecord_, flags_);
}

Ref<const TQExternalCitation> TQExternalCitation::citationBySettingRenderAsFinal(bool renderAsFinal) const {
    Flags flags = flags_;
    flags.renderAsFinal = renderAsFinal;
    return copyWith(tempCitation_, finalCitation_, xmlRecord_, flags);
}

Ref<const TQExternalCitation> TQExternalCitation::citationByRevertingToTemp() const {
    Flags flags = flags_;
    flags.renderAsFinal = false;
    // The constructor turns the null final text into an empty one. The record stays, since it
    // belongs to the temporary text.
    return copyWith(tempCitation_, nullptr, xmlRecord_, flags);
}

Ref<const TQExternalCitation> TQExternalCitation::citationBySettingNewTempCitationXmlRecordRenderAsFinal(
    Ref<const AttributedString> tempCitation, const QString& xmlRecord, bool renderAsFinal) const {
    // The old final text is kept, so with renderAsFinal true it is still the one shown until a new
    // one is set.
    Flags flags = flags_;
    flags.renderAsFinal = renderAsFinal;
    return copyWith(std::move(tempCitation), finalCitation_, xmlRecord, flags);
}

Ref<const TQExternalCitation>
TQExternalCitation::citationBySettingNewFinalCitationRenderAsFinal(const AttributedString& finalCitation,
                                                                   bool renderAsFinal) const {
    Flags flags = flags_;
    flags.renderAsFinal = renderAsFinal;
    return copyWith(tempCitation_, makeRef<AttributedString>(finalCitation), xmlRecord_, flags);
}

Ref<const TQExternalCitation> TQExternalCitation::citationBySettingNewXMLRecord(const QString& xmlRecord) const {
    return copyWith(tempCitation_, finalCitation_, xmlRecord, flags_);
}

Ref<const TQExternalCitation>
TQExternalCitation::citationBySettingNewRenderedString(const Ref<const AttributedString>& renderedString) const {
    // "Smith" with its end mark has length 6, and the first 5 characters are taken. An end mark
    // alone gives the empty range 0 to 0, and the test for length above 0 keeps length - 1 from
    // wrapping.
    const std::uint64_t length = renderedString ? renderedString->length() : 0;
    Ref<const AttributedString> shown =
        length > 0 ? Ref<const AttributedString>(renderedString->attributedSubstringFromRange(MakeRange(0, length - 1)))
                   : Ref<const AttributedString>(AttributedString::make());
    if (flags_.renderAsFinal) return copyWith(tempCitation_, std::move(shown), xmlRecord_, flags_);
    // Other characters name other records.
    const bool sameCharacters = shown->string() == tempCitation_->string();
    // A change of attributes alone leaves the characters equal, so the record survives it. The
    // comparison is made before this call because shown is moved from here.
    return copyWith(std::move(shown), finalCitation_, sameCharacters ? xmlRecord_ : QString(), flags_);
}

Ref<const TQExternalCitation> TQExternalCitation::citationByInsertingCitationAtIndex(const TQExternalCitation& citation,
                                                                                     std::uint64_t index) const {
    const std::uint64_t count = groupCount();
    if (index > count) {
        TQLog_imp(1, QStringLiteral("citationByInsertingCitation index out of bounds"));
        return Ref<const TQExternalCitation>(this);
    }
    const AttributedString& other = *citation.tempCitation_;
    auto temp = AttributedString::make();
    // Inserting "C" into "A;B" gives "C;A;B" at index 0, "A;C;B" at index 1 and "A;B;C" at index
    // 2. Each case adds exactly one separator, so the group counts of both citations add up.
    if (index == 0) {
        temp->appendAttributedString(other);
        temp->appendAttributedString(separatorBetween(other, *tempCitation_));
        temp->appendAttributedString(*tempCitation_);
    } else if (index == count) {
        temp->appendAttributedString(*tempCitation_);
        temp->appendAttributedString(separatorBetween(*tempCitation_, other));
        temp->appendAttributedString(other);
    } else {
        // Here index lies between 1 and count - 1, so it is a valid group. The start lies just
        // past a separator, so the first part already ends in ";" and only the one after the
        // inserted text is new.
        const std::uint64_t start = groupStarts()[index];
        const auto rest =
            tempCitation_->attributedSubstringFromRange(MakeRange(start, tempCitation_->length() - start));
        temp->appendAttributedString(*tempCitation_->attributedSubstringFromRange(MakeRange(0, start)));
        temp->appendAttributedString(other);
        temp->appendAttributedString(separatorBetween(other, *rest));
        temp->appendAttributedString(*rest);
    }

    QString record;
    if (isVerified() && citation.isVerified()) {
        const Ref<const Dictionary> document = readRecord(xmlRecord_, "citationByInsertingCitation:");
        const Ref<const Dictionary> otherDocument = readRecord(citation.xmlRecord_, "citationByInsertingCitation:");
        const auto records = recordsOf(document.get());
        const auto otherRecords = recordsOf(otherDocument.get());
        // isVerified counts numbered records only, while the merge places by all record elements.
        // Three records, one without a number, pass isVerified for two groups but fail here, since
        // an index would no longer mean the same place in text and record.
        if (document && otherDocument && records.size() == count && otherRecords.size() == citation.groupCount())
            record = mergedRecord(*document, otherRecords, static_cast<std::size_t>(index));
        else
            TQLog_imp(1, QStringLiteral("citationByInsertingCitation: mismatch between xml record count and temp "
                                        "citation record count"));
    }
    // The receiver's other flags are kept and those of the inserted citation are dropped. The
    // result is made without copyWith, as there are no cached ids that would fit the merged
    // record.
    Flags flags = flags_;
    flags.renderAsFinal = false;
    return makeRef<TQExternalCitation>(temp, nullptr, std::move(record), flags, identification_);
}

// ---- Drop positions

std::uint64_t TQExternalCitation::closestComponentIndexForOffset(std::uint64_t offset) const {
    // For "A;B" the starts are 0 and 2 and the length is 3. Offset 1 is equally far from both
    // starts and gives group 0; offset 3 is nearest to the end and gives 2, the group count.
    const std::vector<std::uint64_t> starts = groupStarts();
    std::uint64_t closest = 0;
    std::uint64_t nearest = distance(offset, starts[0]);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const std::uint64_t d = distance(offset, starts[i]);
        if (d < nearest) {
            nearest = d;
            closest = i;
        }
    }
    // The end has to be strictly nearer, so an empty text answers 0, and offset 2 in "A;" answers
    // the empty group 1 instead of the count 2.
    return distance(offset, tempCitation_->length()) < nearest ? starts.size() : closest;
}

std::uint64_t TQExternalCitation::characterOffsetForComponantIndex(std::uint64_t index) const {
    if (index == 0) return 0;
    const std::vector<std::uint64_t> starts = groupStarts();
    return index >= starts.size() ? tempCitation_->length() : starts[index];
}

TQCharacterEdge TQExternalCitation::quantizeDropLocationCharacterEdge(TQCharacterEdge edge) const {
    // Snaps by going from offset to group and back. In "A;B" offset 1 becomes 0 with a leading
    // edge, and offset 3 stays 3 with a trailing one, as no character follows it.
    const std::uint64_t offset = characterOffsetForComponantIndex(closestComponentIndexForOffset(edge.fOffset));
    return TQCharacterEdgeMake(offset, offset != tempCitation_->length());
}

// ---- Inline contract

Ref<AttributedString> TQExternalCitation::modelString(const Dictionary& surroundingAttributes) const {
    return TQInlineRunShowingText(TQCitationCharacter, *renderedString_, surroundingAttributes,
                                  kInlineExternalCitationKey, *this);
}

Ref<const TQExternalCitation>
TQExternalCitation::adaptToSurroundingAttributesIfNeeded(const Dictionary& attributes) const {
    // The length is tested first because an empty text has no character 0 to ask for a style. Only
    // that first character decides, yet the copy gives the whole text the run's attributes.
    if (tempCitation_->length() == 0 || tempCitation_->attributeAtIndex(kCharacterStyleKey, 0))
        return Ref<const TQExternalCitation>(this);
    auto adapted =
        AttributedString::make(tempCitation_->string(), dictionaryByExtractingCharacterAttributes(attributes));
    return copyWith(std::move(adapted), finalCitation_, xmlRecord_, flags_);
}

void TQExternalCitation::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    // The text not shown counts as well, since citationBySettingRenderAsFinal can bring it into
    // view later.
    addRelatedStylesToStyleSetDoPagesAndSections(*tempCitation_, &styleSet, false);
    addRelatedStylesToStyleSetDoPagesAndSections(*finalCitation_, &styleSet, false);
}

bool TQExternalCitation::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* c = objectCast<const TQExternalCitation>(&other);
    // The rendered string needs no comparison, as it is made from the texts and renderAsFinal,
    // which are compared here.
    return c && c->flags_.renderAsFinal == flags_.renderAsFinal && c->flags_.selfRemove == flags_.selfRemove &&
           c->flags_.dontEnclose == flags_.dontEnclose && c->flags_.suppressSuperscript == flags_.suppressSuperscript &&
           TQAttributedStringIsDeeplyEqual(*tempCitation_, *c->tempCitation_, ignoreStyleIDs) &&
           TQAttributedStringIsDeeplyEqual(*finalCitation_, *c->finalCitation_, ignoreStyleIDs) &&
           c->xmlRecord_ == xmlRecord_;
}

std::size_t TQExternalCitation::deepHash() const {
    // The flags are left out, so citations that differ only in flags share a hash and are told
    // apart by isDeeplyEqual.
    return TQHashCombine(TQHashCombine(tempCitation_->hash(), finalCitation_->hash()), qHash(xmlRecord_));
}

QString TQExternalCitation::description() const {
    return TQFormat(QStringLiteral("%1 temp: \"%2\" final: \"%3\""), Object::description(), tempCitation_->string(),
                    finalCitation_->string());
}

// ---- XML

void TQExternalCitation::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeBoolValue(kRenderAsFinalAttribute, flags_.renderAsFinal);
    coder.addAttributeBoolValue(kExcludeFromFinalAttribute, flags_.selfRemove);
    coder.addAttributeBoolValue(kDontEncloseFinalAttribute, flags_.dontEnclose);
    coder.addAttributeBoolValue(kSuppressSuperscriptAttribute, flags_.suppressSuperscript);
    const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder();
    for (const auto& [tag, text] :
         {std::pair{&kTempCitationTag, &tempCitation_}, {&kFinalCitationTag, &finalCitation_}}) {
        coder.startChildWithTag(*tag);
        if (textCoder) textCoder->encodeString(**text, coder, kCitationTextCodingFlags);
        coder.endChild();
    }
    // Without a record no element is written, and withTQXMLCoder reads the missing element back as
    // an empty record.
    if (!xmlRecord_.isEmpty())
        coder.encodeBinaryObjectReferenceForTypeWithTagExtension(Data::with(xmlRecord_.toUtf8()), TQXMLCitationsFolder,
                                                                 kReferenceRecordTag, kRecordExtension);
}

Ref<const TQExternalCitation> TQExternalCitation::withTQXMLCoder(TQXMLDecoder& coder,
                                                                 const Ref<const Dictionary>& attributes) {
    const Flags flags{.renderAsFinal = isYes(attributes.get(), kRenderAsFinalAttribute),
                      .selfRemove = isYes(attributes.get(), kExcludeFromFinalAttribute),
                      .dontEnclose = isYes(attributes.get(), kDontEncloseFinalAttribute),
                      .suppressSuperscript = isYes(attributes.get(), kSuppressSuperscriptAttribute)};
    Ref<const AttributedString> temp = refCast<const AttributedString>(coder.decodeObjectForKey(kTempCitationTag));
    if (!temp) {
        // Older files hold the text in the element itself.
        const std::optional<QString> text = coder.contentsString();
        temp = AttributedString::make(text && !text->isEmpty() ? *text : QStringLiteral("???"));
    }
    Ref<const AttributedString> finalText =
        refCast<const AttributedString>(coder.decodeObjectForKey(kFinalCitationTag));
    QString record;
    if (const auto* stored = objectCast<const Dictionary>(coder.decodeObjectForKey(kReferenceRecordTag).get())) {
        const auto* data = stored->valueForKey<Data>(TQXMLBinaryObjectDictObjectKey);
        // Only files of the records' folder are records.
        if (data && stored->stringForKey(TQXMLBinaryObjectDictFolderKey) == TQXMLCitationsFolder)
            record = QString::fromUtf8(data->bytes());
    }
    // Passing 0 draws a new identification on every read, so the same stored citation read twice
    // gives two different ones.
    return makeRef<TQExternalCitation>(std::move(temp), std::move(finalText), std::move(record), flags, 0);
}

Ref<TQXMLObjectBuilding> TQExternalCitation::xmlBuilder() {
    // Made once, on the first call, and shared after that. The two text builders take the same
    // coding flags as encodeWithTQXMLCoder, so texts are read under the settings they were written
    // with.
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQExternalCitation>(
        {{kTempCitationTag, TQStyleModelServices::modelTextBuilder(kCitationTextCodingFlags)},
         {kFinalCitationTag, TQStyleModelServices::modelTextBuilder(kCitationTextCodingFlags)},
         {kReferenceRecordTag, TQXMLBinaryObjectReferenceBuilder::builder()}});
    return shared;
}

}  // namespace kavrit
