#include "model/content/TQNote.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNoteStream.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <mutex>

namespace kavrit {

namespace {

const QString kStreamAttribute = QStringLiteral("stream");
// Paragraphs and lists; no page ranges and sections.
constexpr std::uint32_t kTextEncodingFlags = 2;
// The same, ended with the end-of-text character, notes inside the note dropped.
constexpr std::uint32_t kTextDecodingFlags = 42;

Hook<TQNote::ConcreteSubclass>& concreteSubclass() {
    static Hook<TQNote::ConcreteSubclass> hook{"TQNote::setConcreteSubclass", HookBinding::ReplaceableDefault};
    return hook;
}

Ref<AttributedString> endOfTextOnly() { return AttributedString::make(QString(QChar(TQEndOfTextCharacter))); }

ObjectRef makeRead(const Ref<const AttributedString>& text, const Ref<const Dictionary>& attributes,
                   TQKavritObjectBuildingParserContext* context) {
    Ref<TQNoteStream> stream;
    const QString reference = attributes ? attributes->stringForKey(kStreamAttribute) : QString();
    if (!reference.isEmpty() && context)
        stream = TQNoteStreamCast(context->getPooledObjectForReference(reference).get());
    return TQNote::noteWithTextStream(text ? *text : *endOfTextOnly(), stream);
}

}  // namespace

void TQNote::setConcreteSubclass(ConcreteSubclass maker) { concreteSubclass().bind(std::move(maker)); }

void TQNote::setDefaultConcreteSubclass(ConcreteSubclass maker) { concreteSubclass().bindDefault(std::move(maker)); }

Hook<TQNote::ConcreteSubclass>& TQNote::concreteSubclassHook() { return concreteSubclass(); }

Ref<TQNote> TQNote::noteWithTextStream(const AttributedString& text, const Ref<TQNoteStream>& stream) {
    if (const ConcreteSubclass& maker = concreteSubclass().get()) {
        if (Ref<TQNote> note = maker(text, stream)) return note;
    }
    static std::once_flag logged;
    std::call_once(logged, [] {
        TQLog_imp(1, QStringLiteral("%1 no concrete note class registered; making the base note"),
                  QStringLiteral("TQNote noteWithTextStream:"));
    });
    return makeRef<TQNote>(text, stream);
}

TQNote::TQNote(const AttributedString& text, Ref<TQNoteStream> stream)
    : text_(makeRef<AttributedString>(text)), stream_(std::move(stream)) {}

TQNote::TQNote(AdoptText, Ref<AttributedString> text, Ref<TQNoteStream> stream)
    : text_(text ? std::move(text) : endOfTextOnly()), stream_(std::move(stream)) {}

TQNote::~TQNote() = default;

const Object* TQNote::noteStream() const { return stream_.get(); }

void TQNote::setStream(Ref<TQNoteStream> stream) { stream_ = std::move(stream); }

void TQNote::setText(Ref<AttributedString> text) { text_ = text ? std::move(text) : endOfTextOnly(); }

Ref<AttributedString> TQNote::modelString(const Dictionary& surroundingAttributes) const {
    const Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Untracked);
    return TQInlineRun(TQNoteCharacter, 1, *attributes, kInlineNoteKey, *this);
}

bool TQNote::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* note = objectCast<const TQNote>(&other);
    if (!note) return false;
    const QString mine = stream_ ? stream_->identification() : QString();
    const QString theirs = note->stream_ ? note->stream_->identification() : QString();
    return mine == theirs && TQAttributedStringIsDeeplyEqual(*text_, *note->text_, ignoreStyleIDs);
}

std::size_t TQNote::deepHash() const { return qHash(stream_ ? stream_->identification() : QString()); }

void TQNote::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    addRelatedStylesToStyleSetDoPagesAndSections(*text_, &styleSet, false);
}

QString TQNote::description() const {
    return TQFormat(QStringLiteral("%1 Stream: %2"), Object::description(), stream_);
}

void TQNote::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (stream_)
        coder.addAttributeStringValue(kStreamAttribute,
                                      coder.getPooledObjectReferenceForType(stream_, TQNoteStream::pooledObjectTag()));
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(*text_, coder, kTextEncodingFlags);
}

Ref<TQXMLObjectBuilding> TQNote::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> builder =
        TQStyleModelServices::modelTextContainerBuilder(&makeRead, kTextDecodingFlags);
    return builder;
}

}  // namespace kavrit
