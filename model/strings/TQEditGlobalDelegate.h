#pragma once
// The application-wide services the model and the editors reach without depending on the
// application: default style set, autotitle setup and language, the RTF language and font tables,
// the hyperlink colour, and the shared attribute palettes and style managers. The application
// installs its delegate once, in its start-up, before any document is opened; the preview
// plug-in has none and never runs code that asks for it. Tests install a delegate of their own
// with a ScopedHook on delegateHook().

#include "model/strings/TQContentModelServices.h"

#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"

#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQEditGlobalDelegate {
public:
    virtual ~TQEditGlobalDelegate() = default;

    // "Learned Spellings.xml" in the support folder's "Learned Spellings" folder.
    virtual QString learnedWordListFilePath() const = 0;
    virtual Ref<TQTextLanguage> defaultLanguage() const = 0;
    // The default global style set.
    virtual Ref<TQStyleSet> getDefaultStyleSet() const = 0;
    virtual Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet& styleSet) const = 0;
    virtual Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t code) const = 0;
    virtual std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage& language) const = 0;
    // Gives the entries of the RTF font table their fonts (the RTF font mapping); false when the
    // user cancelled the font matching.
    virtual bool resolveRTFFontTable(Object& fontTable, bool checkPostscriptNames, bool blockPanel) const = 0;
    // The user's hyperlink colour.
    virtual Ref<const TQColorValue> defaultHyperlinkColor() const = 0;

    // The shared palettes, style managers and the text-language manager; part editors register
    // with them when they gain focus. Null where the program shows none.
    virtual QObject* characterAttributesUI() const { return nullptr; }
    virtual QObject* characterStyleUI() const { return nullptr; }
    virtual QObject* paragraphAttributesUI() const { return nullptr; }
    virtual QObject* paragraphStylesUI() const { return nullptr; }
    virtual QObject* listAttributesUI() const { return nullptr; }
    virtual QObject* listStylesUI() const { return nullptr; }
    virtual QObject* sectionAttributesUI() const { return nullptr; }
    virtual QObject* sectionStylesUI() const { return nullptr; }
    virtual QObject* pageAttributesUI() const { return nullptr; }
    virtual QObject* pageStylesUI() const { return nullptr; }
    virtual QObject* tableUI() const { return nullptr; }
    virtual QObject* textLanguageUI() const { return nullptr; }
};

class TQEditGlobalDelegateManager {
public:
    // The installed delegate. Asking before one is installed is a programming error: it raises
    // kInternalInconsistencyException "TQEditGlobalDelegate not set".
    static TQEditGlobalDelegate& delegate();
    // Installs the delegate (not owned; it lives as long as the application), replacing an earlier
    // one.
    static void setDelegate(TQEditGlobalDelegate* delegate);
    static Hook<TQEditGlobalDelegate*>& delegateHook();
    // The installed delegate's hyperlink colour; none without a delegate or a colour.
    static std::optional<TQRGBColor> hyperlinkColor();
};

}  // namespace kavrit
