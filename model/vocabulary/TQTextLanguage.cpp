/*
 * Keeps a process-wide registry of text languages, holding one object per identifier, and reads
 * and writes languages as XML. A decoded language is offered to the registry and gives way to one
 * already registered under its identifier, so documents share objects. Registering and looking up
 * both make sure first that the none language is there. The setters change such a shared object in
 * place and can announce the change through the notification center.
 */
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/NotificationCenter.h"

#include <mutex>
#include <vector>

namespace kavrit {

namespace {

// The mutex guards the vector, and each search or insertion below holds it. Entries are only ever
// added, so a registered language stays alive for the rest of the process.
struct Registry {
    std::mutex mutex;
    std::vector<Ref<TQTextLanguage>> languages;
};

// Created on first use, which C++ makes thread-safe, so it also works for callers that run during
// static initialization.
Registry& registry() {
    static Registry* r = new Registry;  // never destroyed: languages outlive every holder
    return *r;
}

// The registered language with the same identifier, or null after registering the language.
Ref<TQTextLanguage> registerLanguage(const Ref<TQTextLanguage>& language) {
    Registry& r = registry();
    // Search and insertion happen under one lock; otherwise two threads offering the same
    // identifier could both find nothing and both add theirs. Only identifiers are compared, so a
    // differing name or tag does not make a second entry.
    std::lock_guard lock(r.mutex);
    for (const Ref<TQTextLanguage>& registered : r.languages)
        if (registered->identifier() == language->identifier()) return registered;
    r.languages.push_back(language);
    return nullptr;
}

// Gives a null icon while no provider is bound, so languages can still be constructed without one.
ObjectRef iconNamed(const QString& name) {
    const TQTextLanguage::IconProvider& provider = TQTextLanguage::iconProviderHook().get();
    return provider ? provider(name) : ObjectRef();
}

// An attribute's four-character code; "????" for a text that is none.
std::uint32_t fourCharCodeValue(const QString& text) {
    if (const std::optional<std::uint32_t> code = TQXMLFourCharCodeFromText(text)) return *code;
    TQLog_imp(1, QStringLiteral("illegal four char code: %1"), text);
    return 0x3F3F3F3F;
}

}  // namespace

Hook<TQTextLanguage::IconProvider>& TQTextLanguage::iconProviderHook() {
    static Hook<IconProvider> hook("TQTextLanguage::iconProvider");
    return hook;
}

// Icons are fetched when a language is constructed, so a provider bound later does not reach
// languages that already exist, the none language included.
void TQTextLanguage::setIconProvider(IconProvider provider) { iconProviderHook().bind(std::move(provider)); }

TQTextLanguage::TQTextLanguage(const QString& name, const QString& identifier, std::uint32_t openTypeLanguage,
                               const QString& spellingLanguage, const std::optional<QString>& inputMethodID,
                               ObjectRef icon)
    : identifier_(identifier), name_(name), openTypeLanguage_(openTypeLanguage), spellingLanguage_(spellingLanguage),
      inputMethodID_(inputMethodID), icon_(std::move(icon)) {}

TQTextLanguage::TQTextLanguage(const QString& name, const QString& identifier, std::uint32_t openTypeLanguage,
                               const QString& spellingLanguage, const std::optional<QString>& inputMethodID)
    : TQTextLanguage(name, identifier, openTypeLanguage, spellingLanguage, inputMethodID, [&] {
          // Runs before any member is set, so it has to use the parameter and not identifier_. An
          // identifier "de" asks for "lang_icon_de" first and falls back to the custom icon, which
          // may be null too.
          ObjectRef icon = iconNamed(QStringLiteral("lang_icon_%1").arg(identifier));
          return icon ? icon : iconNamed(QStringLiteral("lang_icon_custom"));
      }()) {}

QString TQTextLanguage::generateUniqueIdentifier() { return generateUUIDWithFormat(QStringLiteral("TQTL-%1")); }

Ref<TQTextLanguage> TQTextLanguage::noneLanguage() {
    static const Ref<TQTextLanguage> shared = [] {
        auto none =
            makeRef<TQTextLanguage>(QStringLiteral("None"), TQTextLanugageNoneIdentifier,
                                    kTQTextLanguageNoneOpenTypeTag, TQTextLanguageAnySpellingLanguage, std::nullopt);
        // Goes to registerLanguage directly: matchAndRegisterInContext calls noneLanguage() and
        // would enter this static again while it is still being initialized, which is undefined
        // behaviour.
        Ref<TQTextLanguage> registered = registerLanguage(none);
        return registered ? registered : none;
    }();
    return shared;
}

// A null result has two meanings: no language was given, or the given one has just been added. In
// the second case the caller goes on with its own object, as withTQXMLCoder does.
Ref<TQTextLanguage> TQTextLanguage::matchAndRegisterInContext(const Ref<TQTextLanguage>& language) {
    noneLanguage();  // the none language is registered before any other
    if (!language) return nullptr;
    return registerLanguage(language);
}

Ref<TQTextLanguage> TQTextLanguage::registeredLanguageWithIdentifier(const QString& identifier) {
    // Must come before the lock: the first call registers the none language and takes the same
    // mutex, which is not recursive.
    noneLanguage();
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const Ref<TQTextLanguage>& registered : r.languages)
        if (registered->identifier() == identifier) return registered;
    return nullptr;
}

// Tags need not be unique, so the language registered earliest wins. The none language is skipped,
// which keeps its tag from ever matching.
Ref<TQTextLanguage> TQTextLanguage::registeredLanguageWithOpenTypeLanguage(std::uint32_t openTypeLanguage) {
    noneLanguage();
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const Ref<TQTextLanguage>& registered : r.languages)
        if (!registered->isNone() && registered->openTypeLanguage() == openTypeLanguage) return registered;
    return nullptr;
}

// The none language reports the any-spelling value whatever its field holds, so setting a spelling
// language on it does not show here.
QString TQTextLanguage::spellingLanguage() const {
    return isNone() ? TQTextLanguageAnySpellingLanguage : spellingLanguage_;
}

// This and the next three setters work alike: an equal value returns early without a notification,
// and the field is assigned before posting, so observers already read the new value.
void TQTextLanguage::setNameNotify(const QString& name, bool notify) {
    if (name == name_) return;
    name_ = name;
    if (notify) NotificationCenter::defaultCenter().postNotificationName(TQTextLanguageDidChangeMisc, this);
}

void TQTextLanguage::setSpellingLanguageNotify(const QString& spellingLanguage, bool notify) {
    if (spellingLanguage == spellingLanguage_) return;
    spellingLanguage_ = spellingLanguage;
    if (notify) NotificationCenter::defaultCenter().postNotificationName(TQTextLanguageDidChangeMisc, this);
}

// No input method and an empty identifier count as different, so going from one to the other is a
// change.
void TQTextLanguage::setInputMethodIDNotify(const std::optional<QString>& inputMethodID, bool notify) {
    if (inputMethodID == inputMethodID_) return;
    inputMethodID_ = inputMethodID;
    if (notify) NotificationCenter::defaultCenter().postNotificationName(TQTextLanguageDidChangeMisc, this);
}

void TQTextLanguage::setOpenTypeLanguageNotify(std::uint32_t openTypeLanguage, bool notify) {
    if (openTypeLanguage == openTypeLanguage_) return;
    openTypeLanguage_ = openTypeLanguage;
    // The one setter that posts the rendering notification; an observer of the other one alone
    // does not hear of a new tag.
    if (notify) NotificationCenter::defaultCenter().postNotificationName(TQTextLanguageDidChangeRendering, this);
}

// Identifiers from generateUniqueIdentifier start with "TQTL", which is no language code, so such
// languages have no locale.
std::optional<QLocale> TQTextLanguage::locale() const {
    if (isNone() || identifier_.isEmpty()) return std::nullopt;
    QLocale locale(identifier_);
    // QLocale falls back to "C" for a text that names no language.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return std::nullopt;
    return locale;
}

QString TQTextLanguage::description() const {
    return TQFormat(QStringLiteral("%1: identification=%2"), Object::description(), identifier_);
}

// Writes only a reference to the pooled object; the attributes are written by
// encodeAsPooledObjectWithTQXMLCoder. The builders pair up the same way: xmlBuilder reads the
// reference, pooledObjectXMLBuilder the object itself.
void TQTextLanguage::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), kTQTextLanguagePooledTag);
}

Ref<TQXMLObjectBuilding> TQTextLanguage::xmlBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

void TQTextLanguage::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(xml_unique_id, identifier_);
    coder.addAttributeStringValue(xml_name, name_);
    // No tag reads back as 0, in every version of the reader.
    if (openTypeLanguage_ != 0) coder.addAttributeFourCharCodeValue(xml_open_type_language_tag, openTypeLanguage_);
    coder.addAttributeStringValue(xml_spelling_language, spellingLanguage_);
    if (inputMethodID_) coder.addAttributeStringValue(xml_input_method_id, *inputMethodID_);
}

Ref<TQXMLObjectBuilding> TQTextLanguage::pooledObjectXMLBuilder() {
    return TQXMLObjectBuilder::forClass<TQTextLanguage>();
}

Ref<const TQTextLanguage> TQTextLanguage::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>& attributes) {
    static const Dictionary empty;
    const Dictionary& a = attributes ? *attributes : empty;
    const String* tag = a.valueForKey<String>(xml_open_type_language_tag);
    // Stays unset when the attribute is missing, which mirrors the encoder: it writes the
    // attribute only when there is an input method.
    std::optional<QString> inputMethodID;
    if (const String* s = a.valueForKey<String>(xml_input_method_id)) inputMethodID = s->string();

    auto language = makeRef<TQTextLanguage>(a.stringForKey(xml_name), a.stringForKey(xml_unique_id),
                                            tag ? fourCharCodeValue(tag->string()) : 0,
                                            a.stringForKey(xml_spelling_language), inputMethodID);
    // For a known identifier the registered object is returned and the attributes just read are
    // dropped, so a document cannot rename a language that is already registered.
    Ref<TQTextLanguage> registered = matchAndRegisterInContext(language);
    return registered ? registered : language;
}

}  // namespace kavrit
