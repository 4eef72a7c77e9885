/*
 * Connects the program's modules at start-up by binding their hooks, once per process. It also
 * supplies one of the bound objects itself: an archiver that turns copied attributes into the
 * document format's XML and back, choosing names and builders by the attributes' family.
 */
#include "startup/KavritStartUp.h"

#include "startup/shaping/ShapingStartUp.h"

#include "bibliography/BibliographyHooks.h"

#include "editing/TQAttributesArchiver.h"

#include "interchange/rtf/RTFHooks.h"
#include "layout/LayoutHooks.h"
#include "maps/MapsHooks.h"
#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/fileformat/TQXMLMappings.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleModelServices.h"
#include "render/RenderHooks.h"
#include "spelling/SpellingHooks.h"

#include "base/Log.h"

#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/fonts/TQGraphicsFontMaking.h"

#include "platform/graphics/TQPixelImage.h"

#include <mutex>

namespace kavrit {

namespace {

// Copied attributes are archived with the document format's archive and names.
class AttributesArchiver final : public TQAttributesArchiver {
public:
    // The keys are changed to their XML names first, and the renamed dictionary is archived. A
    // failure is logged and gives empty data, not an exception.
    QByteArray archivedAttributes(const Dictionary& attributes, TQAttributesFamily family) const override {
        try {
            const Ref<const Dictionary> named = TQTranslatedDictionaryWithMapping(&attributes, toXML(family));
            return TQXMLArchiver::archivedFileWrapperDataWithRootObject<TQKavritXMLArchiver>(*named);
        } catch (const std::exception& e) {
            TQLog_imp(1, QStringLiteral("archivedAttributes: %1"), QString::fromUtf8(e.what()));
            return {};
        }
    }
    // The way back: the builders read the XML and the reverse mapping restores the internal keys.
    // The family must be the one the data was archived with, since it selects both. A failure is
    // logged and gives null, which callers have to expect.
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
        // Static because it is returned by reference and must outlive the call.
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
    // Paragraphs need no renaming but do have builders of their own, so this has no empty case.
    static const TQXMLBuilderMap& builders(TQAttributesFamily family) {
        return family == TQAttributesFamily::Character ? character_attributeXMLBuilders()
               : family == TQAttributesFamily::List    ? list_attributeXMLBuilders()
                                                       : paragraph_attributeXMLBuilders();
    }
};

void bindAttributesArchiverHooks() {
    // The hook is given a pointer to this object, so it is static and stays valid after the
    // function returns.
    static const AttributesArchiver archiver;
    TQAttributesArchiverHook().bind(&archiver);
}

}  // namespace

void startUp() {
    static std::once_flag once;
    // Later calls do nothing, and a call from another thread waits until the first has finished,
    // so whoever returns from here finds the hooks bound. If a step throws, the flag stays unset
    // and the next call starts again from the first step.
    std::call_once(once, [] {
        startup_detail::bindModelAndShapingHooks();
        bindPixelImageScaling();
        bindGraphicsFontMaking();
        bindSpellingHooks();
        bindLayoutHooks();
        bindRenderHooks();
        bindMapsHooks();
        bindRTFHooks();
        bindBibliographyHooks();
        bindAttributesArchiverHooks();
        // Comes last, after all the hooks above are bound; a new module's bind call belongs before
        // it.
        startup_detail::finishStartUp();
    });
}

}  // namespace kavrit
