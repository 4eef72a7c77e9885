#include "startup/KavritStartUp.h"
#include "bibliography/BibliographyHooks.h"

#include "editing/TQAttributesArchiver.h"

#include "interchange/rtf/RTFHooks.h"
#include "layout/LayoutHooks.h"
#include "maps/MapsHooks.h"
#include "model/content/ContentHooks.h"
#include "model/fileformat/FileFormatHooks.h"
#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/fileformat/TQXMLMappings.h"
#include "model/strings/TQAttributeStyleServices.h"
#include "model/strings/TQTextMetricsServices.h"
#include "model/styles/ModelHooks.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleModelServices.h"
#include "render/RenderHooks.h"
#include "shaping/ShapingHooks.h"
#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"
#include "spelling/SpellingHooks.h"

#include "base/Log.h"

#include "base/xml/TQXMLDictionaryBuilder.h"
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "platform/foundation/Hook.h"

#include <mutex>

namespace kavrit {

namespace {

// The upgrade of the oldest texts names fonts by PostScript name: the font manager finds them.
void bindTextUpgradeHooks() {
    TQModelTextUpgradeServicesHook().bind(
        {.fontFamilyAndFace = [](const QString& postScriptName) -> std::optional<std::pair<QString, QString>> {
             QString family, face;
             if (!TQFontManager::fontManager().getFontFamilyFaceWithPostscriptName(&family, &face, postScriptName))
                 return std::nullopt;
             return std::pair(family, face);
         },
         .defaultLanguage = {},
         .languageForOpenTypeLanguage = {}});
}

// The string model measures runs through the shaping layer's effective character attributes.
void bindTextMetricsHooks() {
    TQTextRunMetricsProviderHook().bind([](const Dictionary& attributes, double additionalScale) {
        const auto effective = makeRef<TQEffectiveCharacterAttributes>(attributes, additionalScale);
        const TQFontMetrics& metrics = effective->fontMetrics();
        return TQTextRunMetrics{metrics.ascent, metrics.descent, metrics.leading};
    });
}

// Copied attributes are archived with the document format's archive and names.
class AttributesArchiver final : public TQAttributesArchiver {
public:
    QByteArray archivedAttributes(const Dictionary& attributes, TQAttributesFamily family) const override {
        try {
            const Ref<const Dictionary> named = TQTranslatedDictionaryWithMapping(&attributes, toXML(family));
            return TQXMLArchiver::archivedFileWrapperDataWithRootObject<TQKavritXMLArchiver>(*named);
        } catch (const std::exception& e) {
            TQLog_imp(1, QStringLiteral("archivedAttributes: %1"), QString::fromUtf8(e.what()));
            return {};
        }
    }
    Ref<const Dictionary> unarchivedAttributes(const QByteArray& data, TQAttributesFamily family,
                                               TQStyleEnvironment* environment) const override {
        try {
            const Ref<TQXMLObjectBuilding> builder =
                TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(builders(family), fromXML(family));
            return refCast<const Dictionary>(
                TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<TQKavritXMLUnarchiver>(
                    data, builder, environment));
        } catch (const std::exception& e) {
            TQLog_imp(1, QStringLiteral("unarchivedAttributes: %1"), QString::fromUtf8(e.what()));
            return nullptr;
        }
    }

private:
    // Paragraph keys are their own XML names.
    static const TQXMLTagMappings& toXML(TQAttributesFamily family) {
        static const TQXMLTagMappings none;
        return family == TQAttributesFamily::Character ? character_internalToXMLMapping()
               : family == TQAttributesFamily::List    ? list_internalToXMLMapping()
                                                       : none;
    }
    static const TQXMLTagMappings& fromXML(TQAttributesFamily family) {
        static const TQXMLTagMappings none;
        return family == TQAttributesFamily::Character ? character_xmlToInternalMapping()
               : family == TQAttributesFamily::List    ? list_xmlToInternalMapping()
                                                       : none;
    }
    static const TQXMLBuilderMap& builders(TQAttributesFamily family) {
        return family == TQAttributesFamily::Character ? character_attributeXMLBuilders()
               : family == TQAttributesFamily::List    ? list_attributeXMLBuilders()
                                                       : paragraph_attributeXMLBuilders();
    }
};

// Attribute passes tell null fonts and character styles apart, and make null fonts, through the
// style model.
class AttributeStyleServices final : public TQAttributeStyleServices {
public:
    ObjectRef nullFont() const override { return TQCharacterFont::nullFont(); }
    bool isNullFont(const Object& value) const override {
        const auto* font = objectCast<const TQCharacterFont>(&value);
        return font && font->isNullFont();
    }
    bool isCharacterStyle(const Object& value) const override {
        return objectCast<const TQCharacterStyle>(&value) != nullptr;
    }
};

void bindAttributeStyleServicesHooks() {
    static const AttributeStyleServices services;
    TQAttributeStyleServices::install(&services);
}

void bindAttributesArchiverHooks() {
    static const AttributesArchiver archiver;
    TQAttributesArchiverHook().bind(&archiver);
}

}  // namespace

void startUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        bindModelHooks();
        bindContentHooks();
        bindFileFormatHooks();
        bindShapingHooks();
        bindTextUpgradeHooks();
        bindTextMetricsHooks();
        bindSpellingHooks();
        bindLayoutHooks();
        bindRenderHooks();
        bindMapsHooks();
        bindRTFHooks();
        bindBibliographyHooks();
        bindAttributesArchiverHooks();
        bindAttributeStyleServicesHooks();
        // The C library reads the time zone again in every local-time conversion and changes its
        // state only when TZ changed, but with TZ unset it rebuilds that state every time: naming
        // the system's zone (what unset means) and reading it once here, worker threads' RTF
        // dates never write it.
        if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
        ::tzset();
        // A write past the file-size limit (ulimit -f) fails with EFBIG, which every writer
        // reports and recovers from (the old file stays whole), instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        StartUp::finish();
    });
}

}  // namespace kavrit
