#include "model/content/TQNoteStream.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQNoteSymbols.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Geometry.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kavrit {

namespace {

const QString kNameTag = QStringLiteral("name");
const QString kUniqueIDTag = QStringLiteral("unique-id");
const QString kShortcutTag = QStringLiteral("shortcut");
const QString kStartAtTag = QStringLiteral("start-at");
const QString kAttributesTag = QStringLiteral("attributes");
const QString kNoteSymbolTabTag = QStringLiteral("note-symbol-tab");
const QString kValueAttribute = QStringLiteral("value");

// A stream read without a starting index starts where a new one does.
constexpr std::int64_t kDefaultStartingIndex = 1;
// A stream's read starting index is kept within an int, so that the numbers counted from it cannot
// overflow.
constexpr std::int64_t kLeastStartingIndex = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMostStartingIndex = std::numeric_limits<std::int32_t>::max();

thread_local TQNoteStreamContext* tContext = nullptr;

QString stringOf(const ObjectRef& object) {
    const auto* s = objectCast<const String>(object.get());
    return s ? s->string() : QString();
}

template <class E>
std::int32_t valueOf(const E* instance) {
    return instance ? instance->value() : 0;
}

double numberOf(const TQFloat* value) { return value ? value->number() : 0; }

}  // namespace

Ref<TQNoteStream> TQNoteStreamCast(const Object* object) {
    return Ref<TQNoteStream>(const_cast<TQNoteStream*>(dynamic_cast<const TQNoteStream*>(object)));
}

QString TQNoteStream::uniqueIdentification() { return generateUUIDWithFormat(QStringLiteral("NS-%1")); }

TQNoteStream::TQNoteStream(QString name, QString identification, const Dictionary* attributes, QString shortcut,
                           std::int64_t startingIndex)
    : name_(std::move(name)), identification_(std::move(identification)),
      attributes_(attributes ? makeRef<Dictionary>(*attributes) : Dictionary::make()), shortcut_(std::move(shortcut)),
      startingIndex_(startingIndex) {}

TQNoteStream::TQNoteStream(const TQNoteStream& other)
    : Object(), TQXMLPooledObjectCoding(), name_(other.name_), identification_(other.identification_),
      attributes_(makeRef<Dictionary>(*other.attributes_)), shortcut_(other.shortcut_),
      startingIndex_(other.startingIndex_) {}

Ref<TQNoteStream> TQNoteStream::noteStreamWithNameStyleSet(const QString& name, const TQStyleSet& styleSet) {
    const Dictionary attributes{{kNoteStyleKey, ObjectRef(styleSet.getDefaultNoteStyle(true))}};
    return makeRef<TQNoteStream>(name, uniqueIdentification(), &attributes, QString(), kDefaultStartingIndex);
}

TQNoteStream::~TQNoteStream() {
    if (container_) container_->forget(*this);
}

std::uint64_t TQNoteStream::changeCount() const {
    const std::lock_guard guard(cacheLock_);
    return changeCount_;
}

TQUndoManager* TQNoteStream::undoManager() const { return container_ ? container_->undoManager() : nullptr; }

std::int64_t TQNoteStream::streamIndex() const {
    if (container_) {
        const TQNoteStreamList& streams = container_->streams();
        for (std::size_t i = 0; i < streams.size(); ++i)
            if (streams[i].get() == this) return static_cast<std::int64_t>(i);
    }
    return static_cast<std::int64_t>(kNotFound);
}

Ref<TQNoteStyle> TQNoteStream::noteStyle() const {
    return TQStyleCast<TQNoteStyle>(attributes_->rawObjectForKey(kNoteStyleKey));
}

void TQNoteStream::setContainer(TQNoteStreamContainer* container) {
    if (container_ == container) return;
    if (container_) container_->forget(*this);
    container_ = container;
    if (container_) container_->linked_.push_back(this);
}

// ---- Comparison

bool TQNoteStream::isEqualToNoteStream(const TQNoteStream& other) const {
    if (&other == this) return true;
    return name_ == other.name_ && identification_ == other.identification_ && shortcut_ == other.shortcut_ &&
           attributes_->isEqual(*other.attributes_) && startingIndex_ == other.startingIndex_;
}

bool TQNoteStream::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQNoteStream>(&other);
    return o && name_ == o->name_ && identification_ == o->identification_ && shortcut_ == o->shortcut_ &&
           attributes_->isDeeplyEqual(*o->attributes_, ignoreStyleIDs) && startingIndex_ == o->startingIndex_;
}

std::size_t TQNoteStream::deepHash() const { return qHash(identification_); }

QString TQNoteStream::description() const {
    return QStringLiteral("TQNoteStream %1 (%2) starting at %3").arg(name_, identification_).arg(startingIndex_);
}

// ---- Effective settings

const Object* TQNoteStream::overrideForKey(const QString& key) const { return attributes_->rawObjectForKey(key); }

template <class Lookup>
std::int32_t TQNoteStream::cached(CachedValue& cache, Lookup&& lookup) const {
    const std::lock_guard guard(cacheLock_);
    if (cache.changeCount != changeCount_) {
        cache.value = lookup();
        cache.changeCount = changeCount_;
    }
    return cache.value;
}

template <class T, class Getter>
Ref<const T> TQNoteStream::objectSetting(const QString& key, Getter fromStyle) const {
    if (const auto* o = dynamic_cast<const T*>(overrideForKey(key))) return Ref<const T>(o);
    const Ref<TQNoteStyle> style = noteStyle();
    return style ? Ref<const T>(((*style).*fromStyle)()) : nullptr;
}

template <class E, class Getter>
std::int32_t TQNoteStream::enumSetting(const QString& key, Getter fromStyle) const {
    if (const auto* o = dynamic_cast<const E*>(overrideForKey(key))) return o->value();
    const Ref<TQNoteStyle> style = noteStyle();
    return style ? valueOf(((*style).*fromStyle)()) : 0;
}

template <class Getter>
double TQNoteStream::floatSetting(const QString& key, Getter fromStyle) const {
    if (const auto* o = dynamic_cast<const TQFloat*>(overrideForKey(key))) return o->number();
    const Ref<TQNoteStyle> style = noteStyle();
    return style ? numberOf(((*style).*fromStyle)().get()) : 0;
}

Ref<const TQNoteSymbolAttributes> TQNoteStream::referenceSymbolAttributes() const {
    return objectSetting<TQNoteSymbolAttributes>(kNoteReferenceSymbolAttributesOverride,
                                                 &TQNoteStyle::referenceSymbolAttributes);
}

Ref<const TQNoteSymbolAttributes> TQNoteStream::noteSymbolAttributes() const {
    return objectSetting<TQNoteSymbolAttributes>(kNoteSymbolAttributesOverride, &TQNoteStyle::noteSymbolAttributes);
}

std::int32_t TQNoteStream::noteSymbolSuffix() const {
    return enumSetting<TQNoteSymbolSuffix>(kNoteSymbolSuffixOverride, &TQNoteStyle::noteSymbolSuffix);
}

Ref<const Dictionary> TQNoteStream::noteTextAttributes() const {
    return objectSetting<Dictionary>(kNoteTextAttributesOverride, &TQNoteStyle::noteTextAttributes);
}

std::int32_t TQNoteStream::notePosition() const {
    return cached(notePositionCache_,
                  [this] { return enumSetting<TQNotePosition>(kNotePositionOverride, &TQNoteStyle::notePosition); });
}

std::int32_t TQNoteStream::noteSplittingPermission() const {
    return cached(splittingPermissionCache_, [this] {
        return enumSetting<TQNoteSplittingPermission>(kNoteSplittingPermission, &TQNoteStyle::noteSplittingPermission);
    });
}

std::int32_t TQNoteStream::indexingType() const {
    return cached(indexingTypeCache_, [this] {
        return enumSetting<TQNoteIndexingType>(kIndexingTypeOverride, &TQNoteStyle::indexingType);
    });
}

bool TQNoteStream::maySeparate() const {
    return cached(maySeparateCache_,
                  [this] { return enumSetting<TQBool>(kMaySeparateOverride, &TQNoteStyle::maySeparate); }) != 0;
}

double TQNoteStream::spaceAboveSeperator() const {
    return floatSetting(kSpaceAboveSeperatorOverride, &TQNoteStyle::spaceAboveSeperator);
}

double TQNoteStream::spaceBelowSeperator() const {
    return floatSetting(kSpaceBelowSeperatorOverride, &TQNoteStyle::spaceBelowSeperator);
}

std::int32_t TQNoteStream::seperatorPlacment() const {
    return enumSetting<TQNoteSeperatorPlacement>(kSeperatorPlacmentOverride, &TQNoteStyle::seperatorPlacment);
}

std::int32_t TQNoteStream::seperatorLineType() const {
    return enumSetting<TQStrokeType>(kSeperatorLineTypeOverride, &TQNoteStyle::seperatorLineType);
}

Ref<const TQColorValue> TQNoteStream::seperatorColor() const {
    return objectSetting<TQColorValue>(kSeperatorColorOverride, &TQNoteStyle::seperatorColor);
}

double TQNoteStream::seperatorLineWidth() const {
    return floatSetting(kSeperatorLineWidthOverride, &TQNoteStyle::seperatorLineWidth);
}

double TQNoteStream::seperatorCoverage() const {
    return floatSetting(kSeperatorCoverageOverride, &TQNoteStyle::seperatorCoverage);
}

double TQNoteStream::dividerHeight() const { return spaceAboveSeperator() + spaceBelowSeperator(); }

Ref<Dictionary> TQNoteStream::referenceSymbolAttributesWithSurroundingAttributes(const Dictionary* surroundings) const {
    return noteSymbolAttributesWithSurroundingAttributes(referenceSymbolAttributes().get(), surroundings);
}

Ref<AttributedString> TQNoteStream::generateReferenceSymbolStringWithIndex(std::uint64_t index,
                                                                           const Dictionary* baseAttributes) const {
    return kavrit::generateNoteSymbolStringWithIndex(
        referenceSymbolAttributes().get(), static_cast<std::int64_t>(index) + startingIndex_, baseAttributes, true);
}

Ref<AttributedString> TQNoteStream::generateNoteSymbolStringWithIndex(std::uint64_t index, bool applyFormat) const {
    return kavrit::generateNoteSymbolStringWithIndex(
        noteSymbolAttributes().get(), static_cast<std::int64_t>(index) + startingIndex_, nullptr, applyFormat);
}

Ref<AttributedString> TQNoteStream::initialNoteStringWithDirectionStyleSetLanguage(
    const TQParagraphDirection* direction, const TQStyleSet& styleSet, const TQTextLanguage* language) const {
    const Ref<const Dictionary> textAttributes = noteTextAttributes();
    auto attributes = textAttributes ? makeRef<Dictionary>(*textAttributes) : Dictionary::make();
    TQRemoveAttributeKeyGroup(*attributes, allNonTextParagraphOverrides());
    if (!attributes->containsKey(xml_paragraph_style))
        attributes->setObjectForKey(ObjectRef(styleSet.getDefaultParagraphStyle(true)), xml_paragraph_style);
    if (!attributes->containsKey(kCharacterStyleKey))
        attributes->setObjectForKey(ObjectRef(styleSet.getDefaultCharacterStyle(true)), kCharacterStyleKey);
    if (language) attributes->setObjectForKey(ObjectRef(language), kTextLanguageKey);
    attributes->setObjectForKey(ObjectRef(direction), xml_direction);
    return makeRef<AttributedString>(QString(QChar(TQEndOfTextCharacter)), Ref<const Dictionary>(attributes));
}

// ---- Changes

void TQNoteStream::streamChanged() {
    const std::lock_guard guard(cacheLock_);
    ++changeCount_;
    cachedDivider_.reset();
    cachedDividerFrameWidth_ = 0;
}

void TQNoteStream::setName(const QString& name) {
    streamChanged();
    name_ = name;
}

void TQNoteStream::setShortcut(const QString& shortcut) {
    streamChanged();
    shortcut_ = shortcut;
}

void TQNoteStream::setAttributes(const Dictionary* attributes) {
    streamChanged();
    attributes_ = attributes ? makeRef<Dictionary>(*attributes) : Dictionary::make();
}

void TQNoteStream::setStartingIndex(std::int64_t startingIndex) {
    streamChanged();
    startingIndex_ = startingIndex;
}

void TQNoteStream::setAttributeForKey(const ObjectRef& value, const QString& key) {
    streamChanged();
    auto attributes = makeRef<Dictionary>(*attributes_);
    if (key == kNoteStyleKey) TQRemoveAttributeKeyGroup(*attributes, allNoteOverrideKeys());
    attributes->setObjectForKey(value, key);
    attributes_ = std::move(attributes);
}

void TQNoteStream::setNoteStreamNameShortcutAttributesStartingIndex(const QString& name, const QString& shortcut,
                                                                    const Dictionary* attributes,
                                                                    std::int64_t startingIndex) {
    streamChanged();
    if (TQUndoManager* undo = undoManager()) {
        UndoManager* manager = undo->willChange();
        manager->registerUndoWithTarget(this, [self = Ref<TQNoteStream>(this), oldName = name_, oldShortcut = shortcut_,
                                               oldAttributes = attributes_, oldStart = startingIndex_] {
            self->setNoteStreamNameShortcutAttributesStartingIndex(oldName, oldShortcut, oldAttributes.get(), oldStart);
        });
    }
    setName(name);
    setShortcut(shortcut);
    setAttributes(attributes);
    setStartingIndex(startingIndex);
    if (container_) container_->streamChanged(*this);
}

void TQNoteStream::setAttributesWithUndo(const Dictionary* attributes) {
    streamChanged();
    if (TQUndoManager* undo = undoManager()) {
        UndoManager* manager = undo->willChange();
        manager->registerUndoWithTarget(
            this, [self = Ref<TQNoteStream>(this), old = attributes_] { self->setAttributesWithUndo(old.get()); });
    }
    setAttributes(attributes);
}

void TQNoteStream::noteChanged(const TQNote& note) {
    if (container_) container_->noteChanged(note);
}

ObjectRef TQNoteStream::cachedDivider() const {
    const std::lock_guard guard(cacheLock_);
    return cachedDivider_;
}

double TQNoteStream::cachedDividerFrameWidth() const {
    const std::lock_guard guard(cacheLock_);
    return cachedDividerFrameWidth_;
}

void TQNoteStream::setCachedDividerForFrameWidth(ObjectRef divider, double frameWidth) const {
    const std::lock_guard guard(cacheLock_);
    cachedDivider_ = std::move(divider);
    cachedDividerFrameWidth_ = cachedDivider_ ? frameWidth : 0;
}

// ---- Coding

void TQNoteStream::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(name_, kNameTag);
    coder.encodeStringWithTag(identification_, kUniqueIDTag);
    coder.encodeStringWithTag(shortcut_, kShortcutTag);
    coder.startChildWithTag(kStartAtTag);
    coder.addAttributeIntValue(kValueAttribute, startingIndex_);
    coder.endChild();

    const TQXMLTagMappings& noteNames = TQStyleModelServices::noteAttributeCoding().internalToXML;
    coder.startChildWithTag(kAttributesTag);
    for (const auto& [key, value] : *attributes_) {
        // Written from the suffix below.
        if (key == kNoteSymbolTabOverride_deprecated) continue;
        const QString tag = noteNames.value(key, key);
        if (key == kNoteTextAttributesOverride) {
            if (const auto* textAttributes = objectCast<const Dictionary>(value.get()))
                coder.encodeDictionaryWithTagKeyMappings(
                    *textAttributes, tag, TQStyleModelServices::characterAttributeCoding().internalToXML);
        } else {
            coder.encodeObjectWithTag(value.get(), tag);
        }
        if (key == kNoteSymbolSuffixOverride) {
            const auto* suffix = objectCast<const TQNoteSymbolSuffix>(value.get());
            coder.encodeObjectWithTag(TQBool::boolWithValue(valueOf(suffix) != 0 ? 1 : 0), kNoteSymbolTabTag);
        }
    }
    coder.endChild();
}

void TQNoteStream::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTag());
}

Ref<TQXMLObjectBuilding> TQNoteStream::pooledObjectXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = TQXMLObjectBuilder::forClass<TQNoteStream>({
        {kNameTag, stringXMLBuilder()},
        {kUniqueIDTag, stringXMLBuilder()},
        {kShortcutTag, stringXMLBuilder()},
        {kAttributesTag,
         TQStyleModelServices::attributesDictionaryBuilder([] { return TQStyleModelServices::noteAttributeCoding(); })},
        {kStartAtTag, numberXMLBuilder()},
    });
    return builder;
}

ObjectRef TQNoteStream::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    const auto* read = objectCast<const Dictionary>(coder.decodeObjectForKey(kAttributesTag).get());
    auto attributes = read ? makeRef<Dictionary>(*read) : Dictionary::make();
    if (!attributes->containsKey(kNoteSymbolSuffixOverride)) {
        if (const auto* tab = attributes->valueForKey<TQBool>(kNoteSymbolTabOverride_deprecated))
            attributes->setObjectForKey(
                ObjectRef(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(tab->boolValue() ? 1 : 0)),
                kNoteSymbolSuffixOverride);
    }
    attributes->removeObjectForKey(kNoteSymbolTabOverride_deprecated);
    const auto* start = objectCast<const Number>(coder.decodeObjectForKey(kStartAtTag).get());
    auto stream = makeRef<TQNoteStream>(
        stringOf(coder.decodeObjectForKey(kNameTag)), stringOf(coder.decodeObjectForKey(kUniqueIDTag)),
        attributes.get(), stringOf(coder.decodeObjectForKey(kShortcutTag)),
        start ? std::clamp<std::int64_t>(start->intValue(), kLeastStartingIndex, kMostStartingIndex)
              : kDefaultStartingIndex);
    if (TQNoteStreamContext* context = noteStreamContext()) {
        if (Ref<TQNoteStream> match = context->matchAndRegisterNoteStreamForceMatch(*stream, true)) return match;
    }
    return stream;
}

Ref<TQXMLObjectBuilding> TQNoteStream::xmlBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

TQNoteStreamContext* TQNoteStream::noteStreamContext() { return tContext; }

TQNoteStream::ContextScope::ContextScope(TQNoteStreamContext* context) : previous_(tContext) { tContext = context; }

TQNoteStream::ContextScope::~ContextScope() { tContext = previous_; }

}  // namespace kavrit
