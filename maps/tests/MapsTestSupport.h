#pragma once
// Doubles and builders of the maps' tests: a page and a variable provider as layout gives them,
// setups whose flows show their numbers, and autotitles.

#include "maps/TQAutotitleMap.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/Value.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace kavrit::mapstest {

inline const QString kEOT{QChar(TQEndOfTextCharacter)};

class FakePage final : public TQPageInfoProvider {
public:
    explicit FakePage(QString number) : number_(std::move(number)) {}
    QString getPageNumberString() const override { return number_; }
    QString getTotalPageNumberString() const override { return QStringLiteral("9"); }

private:
    QString number_;
};

class FakeVariables final : public TQTextVariableProvider {
public:
    QDateTime creationDate() const override { return {}; }
    QDateTime openingDate() const override { return {}; }
    QString getVariableStringWithIndex(std::uint64_t index) const override {
        return QStringLiteral("var%1").arg(index);
    }
};

inline Ref<const TQAutotitleFormatElement> freeText(const QString& s) {
    return TQAutotitleFormatElement::freeTextElementWithText(s);
}

inline Ref<const TQAutotitleFormat> format(TQAutotitleFormatElements elements) {
    return TQAutotitleFormat::autotitleFormatWithElements(std::move(elements), nullptr);
}

// The default setup of ten structure flows; level 0 shows "<n>", deeper levels "<parent>.<n>"
// (resetting with their parent), each followed by " " and the title; mentions show "<n>".
inline Ref<TQAutotitleSetup> numberedSetup() {
    auto setup = makeRef<TQAutotitleSetup>(nullptr);
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level) {
        TQAutotitleFormatElements elements;
        if (level > 0) {
            elements.push_back(TQAutotitleFormatElement::previousLevelNumberWithLevel(level - 1));
            elements.push_back(freeText(QStringLiteral(".")));
        }
        elements.push_back(TQAutotitleFormatElement::currentLevelNumberElement());
        elements.push_back(freeText(QStringLiteral(" ")));
        elements.push_back(TQAutotitleFormatElement::titleElement());
        const Ref<TQAutotitleFlow> flow = setup->autotitleFlowForSpec({level, 0});
        flow->setRegularFormat(format(std::move(elements)));
        flow->setMentionFormat(format({TQAutotitleFormatElement::currentLevelNumberElement()}));
    }
    return setup;
}

inline Ref<const TQAutotitle> autotitle(TQAutotitleFlowSpec spec, const QString& title) {
    return TQAutotitle::autotitleWithFlowSpec(spec, AttributedString(title + kEOT));
}

// The plain text of a string, inline-string characters replaced by the text they show.
inline QString shown(const Ref<const AttributedString>& s) {
    if (!s) return QStringLiteral("(null)");
    QString out;
    for (std::uint64_t i = 0; i < s->length(); ++i) {
        const QChar c = s->string().at(static_cast<qsizetype>(i));
        const ObjectRef glyph = c == QChar(0xF700) ? s->attributeAtIndex(kInlineStringGlyphKey, i) : nullptr;
        out += glyph ? static_cast<const String&>(*glyph).string() : QString(c);
    }
    return out;
}

}  // namespace kavrit::mapstest
