#pragma once
// The front client the character palette and the character style manager get while a modal
// editor runs: it exists, shows nothing and refuses every change (editingEnabled false, isBlocker
// true tell the palettes to disable their controls). The application controller makes one and
// keeps it. Main thread only.

#include "editing/TQAttributesEditor.h"

#include "model/styles/TQAppliedCharacterAttributes.h"
#include "model/styles/TQStyle.h"
#include "model/vocabulary/TQTextLanguage.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQDummyBlockerEditor final : public TQAttributesEditor {
public:
    QString className() const override { return QStringLiteral("TQDummyBlockerEditor"); }
    void statusAdjust(const QString&) override {}
    void registerWithManagers(const QString&) override {}
    void resignWithManagers(const QString&) override {}
    void stringModelChanged(const QString&) override {}
    void selectionChanged(const QString&) override {}
    bool isBlocker() const override { return true; }

    // ---- what the character palette asks
    bool supportsNilCharacterAttributes() const { return false; }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() const { return nullptr; }
    void setCurrentCharacterAttribute(const QString&, const ObjectRef&) {}
    void setMainFontFamily(const QString&) {}
    void setSecondaryFontFamily(const QString&) {}
    void convertCurrentFontFaceToBold(bool) {}
    void convertCurrentFontFaceToItalic(bool) {}
    void setOpentypeFeatureBits(std::uint32_t, std::uint32_t) {}
    double getCurrentViewScale() const { return 1.0; }

    // ---- what the character style manager asks
    TQStyleArray getPrivateCharacterStyles() const { return {}; }
    TQSelectedStyles getSelectedCharacterStyles() const { return {}; }
    QString getSaveCharacterStyleChangesStyleName() const { return {}; }
    void saveCharacterStyleChanges() {}
    Ref<TQStyle> createNewCharacterStyle() { return nullptr; }
    const TQStyleSet* styleSet() const { return nullptr; }
    bool canEditCharacterStyles() const { return false; }
    bool canHaveNullCharacterStyle() const { return false; }
    bool hasCharacterStyles() const { return true; }
    bool nullStyleMeansNoVariation() const { return false; }
    QString nullCharacterStyleName() const { return {}; }
    void setCurrentCharacterStyle(const ObjectRef&, bool) {}
    void setCurrentCharacterStyleVariation(const ObjectRef&) {}
    bool editingEnabled() const { return false; }
    bool canEditTextLanguage() const { return false; }
    void setCurrentTextLanguage(const Ref<TQTextLanguage>&) {}
    Ref<TQTextLanguage> currentTextLanugage() const { return nullptr; }
};

}  // namespace kavrit
