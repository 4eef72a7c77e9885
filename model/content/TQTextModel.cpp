/*
 * Keeps a document's main text together with the records that go with it, and turns the whole into
 * XML and back. Indexes and the story are tied to the model by key: encoding writes the soup, then
 * only the keys of those records, and decoding looks the keys up in the soup it has just read.
 * Decoding therefore runs in a fixed order, the soup before the keys and the text upgrade before
 * construction. Conversion of page-model documents is handed to a converter that must have been
 * bound through the hook beforehand.
 */
#include "model/content/TQTextModel.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

namespace kavrit {

namespace {

// Encoder, decoder and builder map share these names, so renaming one would leave that part of an
// already written document unread.
const QString kVersionAttribute = QStringLiteral("version");
const QString kDocumentTextTag = QStringLiteral("document-text");
const QString kNoteStreamsTag = QStringLiteral("note-streams");
const QString kAutotitleSetupTag = QStringLiteral("auto-title-setup");
const QString kSoupTag = QStringLiteral("soup");
const QString kStyleSetTag = QStringLiteral("style-set");
const QString kBibliographySetupTag = QStringLiteral("bibliography-setup");
const QString kDocumentIndexesTag = QStringLiteral("document-indexes");
const QString kStoryTag = QStringLiteral("story");
const QString kElementTag = QStringLiteral("element");

// Written: page ranges and sections, paragraphs and lists. Read: the same, ended with U+0003.
constexpr std::uint32_t kWriteFlags = 3;
// 11 is the writing flags plus 8 (3 | 8), the extra bit being the one that ends the text with
// U+0003.
constexpr std::uint32_t kReadFlags = 11;
// compatibilityProcessText's kind of a main text read from XML.
constexpr int kXMLMainTextKind = 0;

// The hook lives inside the function so that it is made on first use; code binding a converter
// during static initialisation cannot meet one that is not yet constructed.
Hook<TQTextModel::OldFormatConverter>& converterHook() {
    static Hook<TQTextModel::OldFormatConverter> hook{"TQTextModel::setOldFormatConverter"};
    return hook;
}

// The mutable object behind a decoded value, when it is a T.
template <class T>
Ref<T> mutableOf(const ObjectRef& object) {
    // Null comes back for an empty value and for an object of another class; otherwise the result
    // shares the decoded object and is no copy.
    return Ref<T>(const_cast<T*>(dynamic_cast<const T*>(object.get())));
}

// The records of the keys that are indexes of the soup; the others are left out (logged).
TQIndexList indexesForKeys(const TQSoup& soup, const Array& keys) {
    TQIndexList indexes;
    for (const ObjectRef& key : keys) {
        const auto* string = objectCast<const String>(key.get());
        const QString soupKey = string ? string->string() : QString();
        // The cast gives null both for a key the soup lacks and for a record that is no index.
        // Order is kept and gaps close up: keys a, b, c with b missing give the records of a and
        // c.
        if (Ref<const TQIndex> index = refCast<const TQIndex>(soup.modelObjectForKey(soupKey)))
            indexes.push_back(std::move(index));
        else
            TQLog_imp(1, QStringLiteral("%1 missing object in soup for key %2: document index left out"), "TQTextModel",
                      soupKey);
    }
    return indexes;
}

}  // namespace

// Members are initialised in the order the class declares them, and the default story is made from
// soup_, so soup_ has to stay declared before story_. The story uses the member rather than the
// parameter soup, which has been moved from by then.
TQTextModel::TQTextModel(const AttributedString& text, Ref<TQNoteStreamContainer> noteStreamContainer,
                         Ref<TQAutotitleSetup> autotitleSetup, Ref<TQStyleSet> styleSet,
                         Ref<const TQBibliographySetup> bibliographySetup, Ref<TQSoup> soup,
                         TQIndexList documentIndexes, Ref<const TQStory> story, std::uint64_t encodedVersion)
    : text_(makeRef<AttributedString>(text)), noteStreamContainer_(std::move(noteStreamContainer)),
      autotitleSetup_(std::move(autotitleSetup)), styleSet_(std::move(styleSet)),
      bibliographySetup_(std::move(bibliographySetup)), soup_(soup ? std::move(soup) : makeRef<TQSoup>()),
      documentIndexes_(std::move(documentIndexes)), story_(story ? std::move(story) : TQStory::storyWithSoup(*soup_)),
      encodedVersion_(encodedVersion == 0 ? kCurrentVersion : encodedVersion) {}

Ref<const TQFloatingElement> TQTextModel::getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(
    std::uint64_t* overridenIndexInPageRange, std::uint64_t* overridenPageRangeStart) const {
    if (overridenIndexInPageRange) *overridenIndexInPageRange = 0;
    if (overridenPageRangeStart) *overridenPageRangeStart = 0;
    return nullptr;
}

void TQTextModel::setOldPageModels(std::vector<Ref<TQPageModel>> pageModels) {
    oldPageModels_ = std::move(pageModels);
    needToConvertFrom19_ = !oldPageModels_.empty();
}

// needToConvertFrom19_ is not looked at here: a bound converter runs on every call, so it is the
// one that has to tell whether there is anything left to convert.
void TQTextModel::convertFromOldFormatIfNeededWithDocumentInfo(const TQKavritDocumentInfo* documentInfo) {
    if (const OldFormatConverter& converter = converterHook().get()) {
        converter(*this, documentInfo);
        return;
    }
    TQLog_imp(1, QStringLiteral("%1 no old-format converter installed; the text model is left as read"), "TQTextModel");
}

void TQTextModel::setOldFormatConverter(OldFormatConverter converter) { converterHook().bind(std::move(converter)); }

Hook<TQTextModel::OldFormatConverter>& TQTextModel::oldFormatConverterHook() { return converterHook(); }

bool TQTextModel::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQTextModel>(&other);
    if (!o) return false;
    if (!TQAttributedStringDeepComparator::deeplyCompare(
            *text_, *o->text_, {.doPagesAndSections = true, .ignoreStyleIDs = ignoreStyleIDs}))
        return false;
    if (!TQObjectIsDeeplyEqual(noteStreamContainer_, o->noteStreamContainer_, ignoreStyleIDs) ||
        !TQObjectIsDeeplyEqual(autotitleSetup_, o->autotitleSetup_, ignoreStyleIDs) ||
        !TQObjectIsDeeplyEqual(styleSet_, o->styleSet_, ignoreStyleIDs) ||
        !TQObjectIsDeeplyEqual(bibliographySetup_, o->bibliographySetup_, ignoreStyleIDs))
        return false;
    // Equal lengths are needed before the loop indexes both lists. Records are compared pairwise,
    // so order counts: a, b against b, a is equal only if a and b are deeply equal themselves.
    if (documentIndexes_.size() != o->documentIndexes_.size()) return false;
    for (std::size_t i = 0; i < documentIndexes_.size(); ++i)
        if (!documentIndexes_[i]->isDeeplyEqual(*o->documentIndexes_[i], ignoreStyleIDs)) return false;
    return true;
}

// Attributes and styles are left out of the hash, so models that differ only in them collide and
// are told apart by isDeeplyEqual.
std::size_t TQTextModel::deepHash() const { return TQHashCombine(qHash(text_->string()), documentIndexes_.size()); }

QString TQTextModel::description() const {
    return TQFormat("<TQTextModel: version %1, %2 characters, %3 indexes%4>", encodedVersion_, text_->length(),
                    documentIndexes_.size(),
                    needToConvertFrom19_ ? QStringLiteral(", page models to convert") : QString());
}

void TQTextModel::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // The current version is written, not encodedVersion_: a document read as version 5 goes out
    // marked 7, so the next reading passes 7 to the text upgrade.
    coder.addAttributeIntValue(kVersionAttribute, static_cast<std::int64_t>(kCurrentVersion));
    coder.startChildWithTag(kDocumentTextTag);
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(*text_, coder, kWriteFlags);
    coder.endChild();
    if (noteStreamContainer_) coder.encodeObjectWithTag(noteStreamContainer_.get(), kNoteStreamsTag);
    if (autotitleSetup_) coder.encodeObjectWithTag(autotitleSetup_.get(), kAutotitleSetupTag);
    coder.encodeObjectWithTag(soup_.get(), kSoupTag);
    if (styleSet_) coder.encodeObjectWithTag(styleSet_.get(), kStyleSetTag);
    if (bibliographySetup_) coder.encodeObjectWithTag(bibliographySetup_.get(), kBibliographySetupTag);
    auto keys = Array::make();
    for (const Ref<const TQIndex>& index : documentIndexes_) keys->addObject(String::with(index->soupKey()));
    coder.encodeArrayWithTagElementTags(*keys, kDocumentIndexesTag, kElementTag);
    coder.encodeStringWithTag(story_->soupKey(), kStoryTag);
}

// A negative version is clamped to 0 before the later cast to unsigned, so -2 reads as 0 rather
// than as a huge number.
Ref<TQTextModel> TQTextModel::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    // The integer value of the attribute; missing or unreadable is 0.
    const std::int64_t readVersion =
        attributes ? std::max<std::int64_t>(0, attributes->stringForKey(kVersionAttribute).trimmed().toLongLong()) : 0;
    auto text = refCast<const AttributedString>(coder.decodeObjectForKey(kDocumentTextTag));
    if (!text) {
        TQLog_imp(1, QStringLiteral("%1 no document text read"), "TQTextModel");
        return nullptr;
    }
    auto noteStreamContainer = TQNoteStreamContainerCast(coder.decodeObjectForKey(kNoteStreamsTag).get());
    auto autotitleSetup = mutableOf<TQAutotitleSetup>(coder.decodeObjectForKey(kAutotitleSetupTag));
    auto styleSet = mutableOf<TQStyleSet>(coder.decodeObjectForKey(kStyleSetTag));
    auto bibliographySetup = refCast<const TQBibliographySetup>(coder.decodeObjectForKey(kBibliographySetupTag));
    auto soup = mutableOf<TQSoup>(coder.decodeObjectForKey(kSoupTag));
    if (!soup) soup = makeRef<TQSoup>();

    TQIndexList indexes;
    if (const auto* keys = objectCast<const Array>(coder.decodeObjectForKey(kDocumentIndexesTag).get()))
        indexes = indexesForKeys(*soup, *keys);

    Ref<const TQStory> story;
    if (const auto* key = objectCast<const String>(coder.decodeObjectForKey(kStoryTag).get())) {
        story = refCast<const TQStory>(soup->modelObjectForKey(key->string()));
        if (!story)
            TQLog_imp(1, QStringLiteral("%1 missing story in soup for key %2: a new story is made"), "TQTextModel",
                      key->string());
    }
    if (!story) story = TQStory::storyWithSoup(*soup);

    // The upgrade takes the version as read, so 0 arrives as 0 even though the constructor then
    // stores 7. It must come before the return, where autotitleSetup is moved away. A null result
    // keeps the text as decoded.
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        if (auto upgraded =
                textCoder->compatibilityProcessText(text, kXMLMainTextKind, readVersion, autotitleSetup.get()))
            text = std::move(upgraded);

    return makeRef<TQTextModel>(*text, std::move(noteStreamContainer), std::move(autotitleSetup), std::move(styleSet),
                                std::move(bibliographySetup), std::move(soup), std::move(indexes), std::move(story),
                                static_cast<std::uint64_t>(readVersion));
}

Ref<TQXMLObjectBuilding> TQTextModel::xmlBuilder() {
    // Built on the first call and shared afterwards, unlike the text box's builder, which is put
    // together anew each time; the model text builder is thus requested only once.
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQTextModel>({
        {kDocumentTextTag, TQStyleModelServices::modelTextBuilder(kReadFlags)},
        {kNoteStreamsTag, TQNoteStreamContainer::xmlBuilder()},
        {kAutotitleSetupTag, TQAutotitleSetup::xmlBuilder()},
        {kStyleSetTag, TQStyleSet::xmlBuilder()},
        {kBibliographySetupTag, TQBibliographySetup::xmlBuilder()},
        {kSoupTag, TQSoup::xmlBuilder()},
        {kDocumentIndexesTag, TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLNSStringBuilder::builder())},
        {kStoryTag, TQXMLNSStringBuilder::builder()},
    });
    return shared;
}

// Drops const without copying, so the caller can change the very object passed in. Null gives
// null, as does an object of another class.
Ref<TQTextModel> TQTextModelCast(const Object* object) {
    return Ref<TQTextModel>(const_cast<TQTextModel*>(dynamic_cast<const TQTextModel*>(object)));
}

}  // namespace kavrit
