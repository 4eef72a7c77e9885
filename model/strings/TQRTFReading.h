#pragma once
// Reading RTF data into model text (pasting RTF into text and into table cells). The model only
// drives the reader: the document builder and the parser are made by the interchange layer, which
// binds a TQRTFReaderServices at start-up; until then RTF reads as nothing.

#include "model/strings/TQContentModelServices.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"

#include <QByteArray>
#include <QString>

namespace kavrit {

class TQOperationProgressNotifier;
class TQStyleContext;
class TQTextLanguage;

// Collects what the parser reads into a model string, matching styles in its style context.
class TQRTFIDocumentBuilder : public Object {
public:
    // The author of tracked changes that name none (the colour may be null).
    virtual void setDefaultAuthorNameColor(const QString& name, const TQAuthorColor* color) = 0;
    // Where notes find their note streams; with force every note stream is matched there.
    virtual void setNoteStreamContextForceMatchNoteStreams(const Ref<Object>& noteStreamContext, bool force) = 0;
    virtual void setBlockFontMatchingPanel(bool block) = 0;
    // Checks the PostScript names of fonts in RTF this program wrote.
    virtual void setCheckPostscriptNamesIfKavritRTF(bool check) = 0;
    // Text language of all text read; null for the languages the data names.
    virtual void setLanguageOverride(const TQTextLanguage* language) = 0;
    // Builds the styles collected while parsing (the argument is unused by this caller: null).
    virtual void buildStyles(const ObjectRef& context) = 0;
    // The model string built; null when nothing was built.
    virtual Ref<const AttributedString> text() const = 0;
};

class TQRTFParser : public Object {
public:
    // Parses the whole data into the builder; raises an exception on data it cannot read.
    virtual void parseRTF() = 0;
};

// The interchange layer's makers of builders and parsers.
class TQRTFReaderServices {
public:
    virtual ~TQRTFReaderServices() = default;
    // initWithStyleContext: of the RTF document builder.
    virtual Ref<TQRTFIDocumentBuilder>
    makeDocumentBuilderWithStyleContext(const Ref<TQStyleContext>& styleContext) const = 0;
    // initWithRTFData:documentBuilder:progressNotifier: of the RTF parser (notifier may be null).
    virtual Ref<TQRTFParser>
    makeParserWithRTFDataDocumentBuilderProgressNotifier(const QByteArray& data,
                                                         const Ref<TQRTFIDocumentBuilder>& builder,
                                                         TQOperationProgressNotifier* progressNotifier) const = 0;

    // The services in use; nullptr until installed. The caller keeps them alive while installed.
    static const TQRTFReaderServices* installed();
    static void install(const TQRTFReaderServices* services);
    static Hook<const TQRTFReaderServices*>& servicesHook();
};

// The model string read from RTF data, or null when reading raised an exception or no reader is
// installed (which is logged once). Tracked changes without an author are given to
// changesAuthor, or to "unknown" without one; textLanguage (may be null) overrides the
// languages of the data; notes match their streams in noteStreamContext.
Ref<AttributedString> kavritAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
    const QByteArray& data, const Ref<TQStyleContext>& styleContext, const Ref<Object>& noteStreamContext,
    const TQChangeAuthor* changesAuthor, const TQTextLanguage* textLanguage);

}  // namespace kavrit
