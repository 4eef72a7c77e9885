/*
 * Supplies the model with the concrete RTF document builder and parser through a services object
 * installed at start-up. Callers reach both makers through that interface, and the parser sends
 * its events to the builder it is given.
 */
#include "interchange/rtf/RTFHooks.h"

#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFParser.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {

class RTFReaderServices final : public TQRTFReaderServices {
public:
    Ref<TQRTFIDocumentBuilder>
    makeDocumentBuilderWithStyleContext(const Ref<TQStyleContext>& styleContext) const override {
        return makeRef<TQRTFDocumentBuilderImp>(styleContext);
    }

    Ref<TQRTFParser>
    makeParserWithRTFDataDocumentBuilderProgressNotifier(const QByteArray& data,
                                                         const Ref<TQRTFIDocumentBuilder>& builder,
                                                         TQOperationProgressNotifier* progressNotifier) const override {
        // The builder must also implement the parser's output interface. A null builder fails the
        // cast too, so it takes the same error branch.
        auto* output = dynamic_cast<TQRTFParserOutput*>(builder.get());
        if (!output)
            TQRaise(kInvalidArgumentException, QStringLiteral("the RTF builder does not receive the parser's events"));
        return makeRef<TQRTFParserImp>(data, *output, builder, progressNotifier);
    }
};

}  // namespace

void bindRTFHooks() {
    // Static because only its address is handed over, so it has to outlive this call.
    static const RTFReaderServices services;
    TQRTFReaderServices::install(&services);
}

}  // namespace kavrit
