// The global edit delegate of the import fuzz targets, a program without the application: the
// none language, one style set, fonts taken as they are. Set once in LLVMFuzzerInitialize.
#pragma once

#include "model/strings/TQEditGlobalDelegate.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQStyleSet.h"

#include "base/archive/TQColorValue.h"

namespace kavrit {

class FuzzEditDelegate final : public TQEditGlobalDelegate {
public:
    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override { return TQTextLanguage::noneLanguage(); }
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet& set) const override {
        return makeRef<TQAutotitleSetup>(&set);
    }
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t) const override { return nullptr; }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 1024; }
    bool resolveRTFFontTable(Object&, bool, bool) const override { return true; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override { return TQColorValue::blackColor(); }
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Fuzz"));
};

}  // namespace kavrit
