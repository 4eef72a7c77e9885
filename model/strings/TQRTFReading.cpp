/*
 * Reads RTF into model text by driving a builder and a parser that the installed services make.
 * The builder is configured first, the parser then fills it, and styles are built before the text
 * is taken. Missing services, a null builder or parser, a null text and a standard exception all
 * end in a null result, so callers have one failure to test for.
 */
#include "model/strings/TQRTFReading.h"

#include "base/Log.h"

#include <atomic>
#include <exception>

namespace kavrit {

namespace {
// Set by the first read that finds no services and not reset here, so installing and later
// uninstalling a reader does not bring the message back.
std::atomic<bool> gMissingReaderLogged{false};

// The author colour of value 0: blue.
const TQAuthorColor* firstAuthorColor() { return TQAuthorColor::authorColorWithValue(0); }
}  // namespace

Hook<const TQRTFReaderServices*>& TQRTFReaderServices::servicesHook() {
    static Hook<const TQRTFReaderServices*> hook("TQRTFReaderServices::installed");
    return hook;
}

const TQRTFReaderServices* TQRTFReaderServices::installed() { return servicesHook().get(); }

void TQRTFReaderServices::install(const TQRTFReaderServices* services) { servicesHook().bind(services); }

Ref<AttributedString> kavritAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
    const QByteArray& data, const Ref<TQStyleContext>& styleContext, const Ref<Object>& noteStreamContext,
    const TQChangeAuthor* changesAuthor, const TQTextLanguage* textLanguage) {
    const TQRTFReaderServices* services = TQRTFReaderServices::installed();
    if (!services) {
        // The exchange tests and sets in one step, so of several threads arriving together just
        // one logs.
        if (!gMissingReaderLogged.exchange(true))
            TQLog_imp(1, QStringLiteral("%1: no RTF reader is installed"), QString::fromUtf8(__func__));
        return {};
    }
    // Only exceptions derived from std::exception become a null result; others pass through to the
    // caller.
    try {
        const Ref<TQRTFIDocumentBuilder> builder = services->makeDocumentBuilderWithStyleContext(styleContext);
        if (!builder) return {};
        if (changesAuthor)
            builder->setDefaultAuthorNameColor(changesAuthor->name(), changesAuthor->color());
        else
            builder->setDefaultAuthorNameColor(QStringLiteral("unknown"), firstAuthorColor());
        builder->setNoteStreamContextForceMatchNoteStreams(noteStreamContext, true);
        builder->setBlockFontMatchingPanel(true);
        builder->setCheckPostscriptNamesIfKavritRTF(true);
        builder->setLanguageOverride(textLanguage);

        const Ref<TQRTFParser> parser =
            services->makeParserWithRTFDataDocumentBuilderProgressNotifier(data, builder, nullptr);
        if (!parser) return {};
        parser->parseRTF();
        builder->buildStyles(ObjectRef());
        const Ref<const AttributedString> text = builder->text();
        // The builder hands out a const string, so the caller gets a copy of its own to change.
        return text ? makeRef<AttributedString>(*text) : Ref<AttributedString>();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace kavrit
