#pragma once
// Values of a run resolved from its attributes and its styles: the run's override when it has
// one, else the value of the style it names (the character style in the run's variation, the base
// variation 0 when the run names none). Also how many overrides a run holds, its styles with
// whether it deviates from them, and which kind an attribute key is. Nothing here changes its
// argument; every function may be called from any thread.

#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstddef>

namespace kavrit {

// The override under key, else the character style's value in the run's variation; null when
// neither has one (a missing or null character style has none).
ObjectRef resolveCharacterAttribute(const Dictionary& attributes, const QString& key);
// The override under key, else the paragraph ("paragraph-style"), section ("sectionStyleKey") or
// page ("pageStyleKey") style's value.
ObjectRef resolveParagraphAttribute(const Dictionary& attributes, const QString& key);
ObjectRef resolveSectionAttribute(const Dictionary& attributes, const QString& key);
ObjectRef resolvePageAttribute(const Dictionary& attributes, const QString& key);
Ref<const TQCharacterFont> resolveMainFont(const Dictionary& attributes);
Ref<const TQCharacterFont> resolveSecondaryFont(const Dictionary& attributes);
Ref<const TQOpenTypeFeatures> opentypeFeatures(const Dictionary& attributes);
// The run's "language" attribute, else the language of the run's character style in the run's
// variation, else the none language. Never null.
Ref<const TQTextLanguage> resolveTextLanguage(const Dictionary& attributes);

// How many of the character (paragraph) override keys the run holds.
std::size_t countCharacterStyleOverrides(const Dictionary& attributes);
std::size_t countParagraphStyleOverrides(const Dictionary& attributes);
bool hasCharacterStyleOverrides(const Dictionary& attributes);
bool hasParagraphStyleOverrides(const Dictionary& attributes);
bool hasSectionStyleOverrides(const Dictionary& attributes);
bool hasPageStyleOverrides(const Dictionary& attributes);
// False without a list level; else whether a list level override key is held.
bool hasListStyleOverrides(const Dictionary& attributes);

// The style the run names (null when it names none) and whether the run overrides it.
ObjectRef getCharacterStyle(const Dictionary& attributes, bool& hasOverrides);
ObjectRef getParagraphStyle(const Dictionary& attributes, bool& hasOverrides);
ObjectRef getSectionStyle(const Dictionary& attributes, bool& hasOverrides);
ObjectRef getPageStyle(const Dictionary& attributes, bool& hasOverrides);
// Null and false without a list level, whatever list keys the run holds.
ObjectRef getListStyle(const Dictionary& attributes, bool& hasOverrides);

// The key is one of allParagraphAttributeKeys (allCharacterAttributeKeys).
bool isParagraphAttributeKey(const QString& key);
bool isCharacterAttributeKey(const QString& key);

}  // namespace kavrit
