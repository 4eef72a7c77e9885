#pragma once
// What the RTF reader's tests share: a font mapping over a private support folder and defaults;
// a global edit delegate with a few RTF language codes and a style set, resolving font tables
// through that mapping, installed for the life of the object; reading a text through the
// tokenizer and the builder.

#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFFontManager.h"
#include "interchange/rtf/TQRTFParser.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQStyleSet.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/UserDefaults.h"

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace kavrit::rtftest {

// A font manager of its own folder and defaults, removed with the object.
struct PrivateFontMapping {
    QTemporaryDir dir;
    TQApplicationSupportResourceManager support{dir.filePath(QStringLiteral("support"))};
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults"))};
    TQRTFFontManager manager{support, defaults};
};

class TestDelegate final : public TQEditGlobalDelegate {
public:
    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override { return TQTextLanguage::noneLanguage(); }
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet& set) const override {
        return makeRef<TQAutotitleSetup>(&set);
    }
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t code) const override {
        switch (code) {
        case 1033: return language(QStringLiteral("en_US"), 0x454E4720);
        case 1025: return language(QStringLiteral("ar"), 0x41524120);
        case 1037: return language(QStringLiteral("he"), 0x49575220);
        default: return nullptr;
        }
    }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 1024; }
    bool resolveRTFFontTable(Object& table, bool checkPostscriptNames, bool blockPanel) const override {
        auto* fonts = objectCast<TQRTIFFontTable>(&table);
        return !fonts || mapping.manager.resolveFontTable(*fonts, checkPostscriptNames, blockPanel);
    }
    Ref<const TQColorValue> defaultHyperlinkColor() const override { return TQColorValue::blackColor(); }

    static Ref<TQTextLanguage> language(const QString& identifier, std::uint32_t tag) {
        if (Ref<TQTextLanguage> known = TQTextLanguage::registeredLanguageWithIdentifier(identifier)) return known;
        auto made = makeRef<TQTextLanguage>(identifier, identifier, tag, identifier, std::nullopt);
        const Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(made);
        return registered ? registered : made;
    }

    mutable PrivateFontMapping mapping;
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Test"));
    ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), this};
};

// A builder that has read the text (styles built when asked).
inline Ref<TQRTFDocumentBuilderImp> readRTF(const std::string& rtf, bool buildStyles = true) {
    auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    TQRTFParserImp(QByteArray::fromStdString(rtf), *builder, nullptr, nullptr).parseRTF();
    if (buildStyles) builder->buildStyles(nullptr);
    return builder;
}

// The reason of the invalid-RTF exception reading the text raises, or "(no failure)".
inline QString readFailure(const std::string& rtf) {
    try {
        readRTF(rtf);
    } catch (const Exception& e) {
        return e.name() == kTQRTFInvalidException ? e.reason() : e.name() + u':' + e.reason();
    }
    return QStringLiteral("(no failure)");
}

// The builder after reading a text that leaves groups open (the state inside them current).
inline Ref<TQRTFDocumentBuilderImp> readOpenRTF(const std::string& rtf) {
    auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    try {
        TQRTFParserImp(QByteArray::fromStdString(rtf), *builder, nullptr, nullptr).parseRTF();
    } catch (const Exception&) {}
    return builder;
}

}  // namespace kavrit::rtftest
