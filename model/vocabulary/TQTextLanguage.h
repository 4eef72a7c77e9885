#pragma once
// The language of a run of text: the OpenType language system for shaping, the spelling language
// and the keyboard input method that go with it. Languages are shared: a process-wide registry
// keeps one instance per identifier, so that two languages are equal exactly when they are the
// same object. Archives write each language once as a pooled object ("text-language", references
// "tl-n"); reading one passes it through the registry, so the first instance seen for an
// identifier is the one all text uses.
//
// The registry lives for the whole run and is never emptied; it is guarded by a mutex. The fields
// of a language change in place through the setters (on the main thread), and the change is told
// by the two notifications below.

#include "model/vocabulary/TQStringDescribing.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace kavrit {

class TQXMLObjectBuilding;

inline const QString TQTextLanugageNoneIdentifier = QStringLiteral("none");
inline const QString TQTextLanguageAnySpellingLanguage = QStringLiteral("any");

// Name, spelling language or input method changed; the object is the language.
inline const QString TQTextLanguageDidChangeMisc = QStringLiteral("TQTextLanguageDidChangeMisc");
// The OpenType language changed: text in the language must be shaped again.
inline const QString TQTextLanguageDidChangeRendering = QStringLiteral("TQTextLanguageDidChangeRendering");

// The pooled element.
inline const QString kTQTextLanguagePooledTag = QStringLiteral("text-language");
inline const QString kTQTextLanguagePooledPrefix = QStringLiteral("tl");

// The OpenType tag of the none language: "!!!!".
inline constexpr std::uint32_t kTQTextLanguageNoneOpenTypeTag = 0x21212121;

class TQTextLanguage final : public Object, public TQXMLPooledObjectCoding, public TQStringDescribing {
public:
    static inline const QString xml_unique_id = QStringLiteral("unique-id");
    static inline const QString xml_name = QStringLiteral("name");
    static inline const QString xml_open_type_language_tag = QStringLiteral("open-type-language-tag");
    static inline const QString xml_spelling_language = QStringLiteral("spelling-language");
    static inline const QString xml_input_method_id = QStringLiteral("input-method-id");

    // Finds an application image by name ("lang_icon_en"); null when there is none. The model
    // knows no images: the application binds the look-up at start-up; until then there are no icons.
    using IconProvider = std::function<ObjectRef(const QString& name)>;
    static void setIconProvider(IconProvider provider);
    static Hook<IconProvider>& iconProviderHook();

    TQTextLanguage(const QString& name, const QString& identifier, std::uint32_t openTypeLanguage,
                   const QString& spellingLanguage, const std::optional<QString>& inputMethodID, ObjectRef icon);
    // The icon is the image "lang_icon_<identifier>", else "lang_icon_custom", else none.
    TQTextLanguage(const QString& name, const QString& identifier, std::uint32_t openTypeLanguage,
                   const QString& spellingLanguage, const std::optional<QString>& inputMethodID);

    // "TQTL-" and a new UUID.
    static QString generateUniqueIdentifier();
    // The shared none language, registered before any other language (a language with the
    // identifier "none" found in the registry at that moment would take its place).
    static Ref<TQTextLanguage> noneLanguage();
    // The registered language with the same identifier; null after registering the given one.
    static Ref<TQTextLanguage> matchAndRegisterInContext(const Ref<TQTextLanguage>& language);
    // The language registered for the identifier, or null.
    static Ref<TQTextLanguage> registeredLanguageWithIdentifier(const QString& identifier);
    // The first registered language (the none language aside) of the OpenType language tag, or null.
    static Ref<TQTextLanguage> registeredLanguageWithOpenTypeLanguage(std::uint32_t openTypeLanguage);

    const QString& identifier() const { return identifier_; }
    const QString& name() const { return name_; }
    std::uint32_t openTypeLanguage() const { return openTypeLanguage_; }
    // "any" for the none language, else the stored spelling language.
    QString spellingLanguage() const;
    const std::optional<QString>& inputMethodID() const { return inputMethodID_; }
    const ObjectRef& icon() const { return icon_; }

    // Equal values change nothing; otherwise the value is stored and, with notify,
    // TQTextLanguageDidChangeMisc is posted.
    void setNameNotify(const QString& name, bool notify);
    void setSpellingLanguageNotify(const QString& spellingLanguage, bool notify);
    void setInputMethodIDNotify(const std::optional<QString>& inputMethodID, bool notify);
    void setName(const QString& name) { setNameNotify(name, true); }
    void setSpellingLanguage(const QString& spellingLanguage) { setSpellingLanguageNotify(spellingLanguage, true); }
    void setInputMethodID(const std::optional<QString>& inputMethodID) { setInputMethodIDNotify(inputMethodID, true); }
    // The same, posting TQTextLanguageDidChangeRendering.
    void setOpenTypeLanguageNotify(std::uint32_t openTypeLanguage, bool notify);
    void setOpenTypeLanguage(std::uint32_t openTypeLanguage) { setOpenTypeLanguageNotify(openTypeLanguage, true); }
    // Replaces the identifier without notice and without telling the registry.
    void skankySetIdentitier(const QString& identifier) { identifier_ = identifier; }

    bool isNone() const { return identifier_ == TQTextLanugageNoneIdentifier; }
    // The locale whose language code is the identifier; nothing for the none language or when the
    // identifier names no language.
    std::optional<QLocale> locale() const;

    // Identity: languages are shared.
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return &other == this; }
    QString stringDescription() const override { return name_; }
    QString description() const override;

    // A reference to the language, pooled on first use.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The pooled reference builder.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

    // The pooled element's attributes.
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    static QString pooledObjectTag() { return kTQTextLanguagePooledTag; }
    static QString pooledObjectPrefix() { return kTQTextLanguagePooledPrefix; }
    // Reads a pooled element; answers the registered language of the identifier when there is one.
    static Ref<const TQTextLanguage> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

private:
    QString identifier_;
    QString name_;
    std::uint32_t openTypeLanguage_;
    QString spellingLanguage_;
    std::optional<QString> inputMethodID_;
    ObjectRef icon_;
};

}  // namespace kavrit
