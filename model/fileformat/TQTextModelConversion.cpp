/*
 * Completes a text model read from an older form: the style set comes first, the autotitle setup
 * is then asked for with that set, and the old page models are converted last because the
 * conversion uses the setup.
 */
#include "model/fileformat/TQTextModelConversion.h"

#include "model/fileformat/TQPageModelConversion.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include "model/content/TQTextModel.h"

#include "base/Log.h"

namespace kavrit {

void TQConvertTextModelFromOldFormatIfNeeded(TQTextModel& model, const TQKavritDocumentInfo* documentInfo) {
    if (!model.styleSet() || !model.autotitleSetup()) {
        if (TQEditGlobalDelegate* delegate = TQEditGlobalDelegateManager::delegateHook().get()) {
            if (!model.styleSet()) model.setStyleSet(delegate->getDefaultStyleSet());
            // Tests the style set again after the step above, since the setup is asked for with a
            // dereferenced set and there must be one.
            if (!model.autotitleSetup() && model.styleSet())
                // The delegate answers a setup made for the document's style environment: the
                // document's own, edited in place from now on.
                if (Ref<const TQAutotitleSetup> setup = delegate->getDefaultAutotitleSetup(*model.styleSet()))
                    model.setAutotitleSetup(Ref<TQAutotitleSetup>(const_cast<TQAutotitleSetup*>(setup.get())));
        } else {
            TQLog_imp(1,
                      QStringLiteral("%1 no edit-global delegate: the default style set and autotitle setup "
                                     "are not filled in"),
                      "convertFromOldFormatIfNeededWithDocumentInfo");
        }
    }
    if (model.needToConvertFrom19()) {
        TQConvertPageModelText(model.text(), model.oldPageModels(),
                               {.noteStreams = model.noteStreamContainer().get(),
                                .autotitleSetup = model.autotitleSetup().get(),
                                .documentInfo = documentInfo});
        // Has to come after the conversion, which reads the old page models.
        model.setOldPageModels({});
    }
}

}  // namespace kavrit
