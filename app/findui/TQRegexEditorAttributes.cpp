// The expression editor's character attributes: the style rule, undo and notice, and the summary
// shown as the tool tip.
#include "app/findui/FindUITr.h"
#include "app/findui/TQRegexEditor.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQStyle.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQStringDescribing.h"
#include "model/vocabulary/TQTextLanguage.h"

#include <QPointer>
#include <QStringList>

namespace kavrit {

namespace {

// Holds the editor's character attributes in one dictionary, where an unset attribute is stored as
// Null or the null font, and turns that dictionary into the tool tip text. A single change enters
// through setCharacterAttribute: a non-null style or variation replaces the whole dictionary,
// while other values are written under their own key. Both ways register the undo from the old
// state before they write, and end in attributesChanged, which tells the delegate, rebuilds the
// tool tip and refreshes the palettes. The summary reads values through the same null test as the
// style rule, so both agree on what is unset.
bool isNullValue(const Object* value) {
    if (!value || isNull(value)) return true;
    if (const auto* font = objectCast<const TQCharacterFont>(value)) return font->isNullFont();
    return false;
}

// The replacement keeps the kind of the old value: a font gives way to the null font, anything
// else to Null. isNullValue accepts both forms.
ObjectRef nullValueFor(const Object* value) {
    if (objectCast<const TQCharacterFont>(value)) return TQCharacterFont::nullFont();
    return Null::null();
}

// dynamic_cast on a null pointer gives null, so a null value falls through to the second line and
// yields an empty string.
QString describe(const Object* value) {
    if (const auto* describing = dynamic_cast<const TQStringDescribing*>(value)) return describing->stringDescription();
    return value ? value->description() : QString();
}

// A value that is not a Number reads as 0, so its entry is still listed, for example as "Size:
// 0.000".
double floatValue(const Object* value) {
    if (const auto* number = objectCast<const Number>(value)) return number->doubleValue();
    return 0;
}

// The font part of the main and secondary font entries.
QString fontPart(const TQCharacterFont* font) {
    if (!font || font->isNullFont()) return {};
    // The two-argument form of arg fills both places in one pass, so a "%2" inside a family name
    // is not replaced. The result begins with a colon because it follows the lead words directly,
    // as in "Main Font: Times Bold".
    if (font->family() && font->face()) return QStringLiteral(": %1 %2").arg(*font->family(), *font->face());
    if (font->family()) return FindUITr::tr(" Family: %1").arg(*font->family());
    return FindUITr::tr(" Face: %1").arg(*font->face());
}

QString weightPart(const Object* value) {
    const auto* weight = objectCast<const TQAbsorelativeFloat>(value);
    if (!weight) return {};
    // Must come before the general absolute case, which would print "0.05 pt". The comparison is
    // exact: 0.051 is not a hairline, although it also prints as "0.05 pt".
    if (weight->isAbsolute() && weight->value() == 0.05) return FindUITr::tr(" Weight: Hairline");
    if (weight->isAbsolute()) return FindUITr::tr(" Weight: %1 pt").arg(weight->value(), 0, 'f', 2);
    // A relative weight is printed as stored, without scaling: 50 gives "50.00%".
    return FindUITr::tr(" Weight: %1%").arg(weight->value(), 0, 'f', 2);
}

// An entry of leading words and parts, "," before every part after the first.
class CompoundEntry {
public:
    explicit CompoundEntry(QString lead) : text_(std::move(lead)) {}
    // Each part brings its own leading space or colon, and add puts in only the comma. "Main
    // Font", ": Times Bold" and " Size: 12.000" give "Main Font: Times Bold, Size: 12.000";
    // without the font part the result is "Main Font Size: 12.000". An empty part is skipped and
    // leaves no stray comma.
    void add(const QString& part) {
        if (part.isEmpty()) return;
        if (hasPart_) text_ += QLatin1Char(',');
        text_ += part;
        hasPart_ = true;
    }
    const QString& text() const { return text_; }

private:
    QString text_;
    bool hasPart_ = false;
};

}  // namespace

// Asks for non-null values, not for entries: unsetting an attribute stores Null under its key, so
// a dictionary with entries can still have no formatting.
bool TQRegexEditor::hasFormatting() const { return hasNonNullCharacterAttributes(*characterAttributes_); }

// Setting a style or variation nulls the other attributes but keeps its partner key. With size 12
// and style A stored, setting variation V leaves style A and V, and the size becomes Null.
// Unsetting a style takes the plain path and touches nothing else.
void TQRegexEditor::setCharacterAttribute(const ObjectRef& value, const QString& key) {
    const bool styleKey = key == kCharacterStyleKey || key == kCharacterStyleVariationKey;
    if (styleKey && !isNullValue(value.get())) {
        // Works on a copy, because the loop walks the live dictionary and setCharacterAttributes
        // empties that dictionary before it reads its argument.
        Ref<Dictionary> changed = makeRef<Dictionary>(*characterAttributes_);
        for (const auto& [other, old] : characterAttributes_->entries())
            if (other != key && other != kCharacterStyleKey && other != kCharacterStyleVariationKey &&
                !isNullValue(old.get()))
                changed->setObjectForKey(nullValueFor(old.get()), other);
        changed->setObjectForKey(value, key);
        // Replacing everything in one call registers one undo action, which brings back the old
        // style together with the attributes it cleared.
        setCharacterAttributes(*changed, true);
        return;
    }
    setAttributeWithoutStyleRule(value, key);
}

// Undo comes back to this method and not to setCharacterAttribute, since putting an old style back
// through the style rule would null the attributes that stood beside it. Each run registers the
// opposite change in turn.
void TQRegexEditor::setAttributeWithoutStyleRule(const ObjectRef& value, const QString& key) {
    TQNSUndoManager* undo = undoManager_->willChange();
    const ObjectRef old = characterAttributes_->objectForKey(key);
    // QPointer becomes null when the editor is destroyed, so an undo action that outlives the
    // editor does nothing.
    const QPointer<TQRegexEditor> self(this);
    undo->registerUndoWithTarget(this, [self, old, key] {
        if (!self) return;
        // A key that was absent comes back as Null and is not removed; readers treat both as
        // unset.
        if (old)
            self->setAttributeWithoutStyleRule(old, key);
        else
            self->setAttributeWithoutStyleRule(Null::null(), key);
    });
    // An empty reference is stored as Null, so the entry holds an object either way.
    characterAttributes_->setObjectForKey(value ? value : ObjectRef(Null::null()), key);
    attributesChanged(true);
}

// The argument must not be the live dictionary itself, as that is emptied before the new entries
// are added.
void TQRegexEditor::setCharacterAttributes(const Dictionary& attributes, bool notify) {
    TQNSUndoManager* undo = undoManager_->willChange();
    // A separate copy is needed because the live dictionary is changed in place.
    const Ref<Dictionary> old = makeRef<Dictionary>(*characterAttributes_);
    const QPointer<TQRegexEditor> self(this);
    // The notify flag travels with the undo action, so undoing a silent change is silent too.
    undo->registerUndoWithTarget(this, [self, old, notify] {
        if (self) self->setCharacterAttributes(*old, notify);
    });
    characterAttributes_->removeAllObjects();
    characterAttributes_->addEntriesFromDictionary(attributes);
    attributesChanged(notify);
}

void TQRegexEditor::clearAllAttributes(bool undoable) {
    const Ref<Dictionary> none = nullCharacterAttributesDictionary(true);
    if (undoable) {
        // The delegate is not told of the clear, but the tool tip and the palettes are still
        // updated.
        setCharacterAttributes(*none, false);
        return;
    }
    // This path registers no undo, tells no delegate and leaves the tool tip alone, so the caller
    // has to set the tool tip.
    characterAttributes_->removeAllObjects();
    characterAttributes_->addEntriesFromDictionary(*none);
    adjustAllManagers();
}

void TQRegexEditor::clearFormatting() {
    // Without the test, clearing an editor that has no formatting would still register an undo
    // action.
    if (hasFormatting()) clearAllAttributes(true);
}

// Call this after the dictionary has been written, since both the flag for the delegate and the
// summary are read from it.
void TQRegexEditor::attributesChanged(bool notify) {
    if (notify && delegate_) delegate_->regexEditorAttributesChanged(*this, hasFormatting());
    setToolTip(attributesSummary());
    adjustAllManagers();
}

QString TQRegexEditor::attributesSummary() const {
    if (!hasFormatting()) return FindUITr::tr("no formatting");
    const Dictionary& a = *characterAttributes_;
    // Turns every form of null into nullptr, so the code below needs only a pointer test. The
    // pointers are plain ones into the dictionary and carry no ownership.
    const auto value = [&a](const QString& key) -> const Object* {
        const Object* v = a.rawObjectForKey(key);
        return isNullValue(v) ? nullptr : v;
    };
    QStringList entries;

    const auto* style = objectCast<const TQStyle>(value(kCharacterStyleKey));
    const auto* variation = objectCast<const TQCharacterStyleVariation>(value(kCharacterStyleVariationKey));
    if (style && variation)
        entries << FindUITr::tr("Character Style: \"%1\", Variation: %2")
                       .arg(style->styleName(), variation->variationName());
    else if (style)
        entries << FindUITr::tr("Character Style: \"%1\"").arg(style->styleName());
    else if (variation)
        entries << FindUITr::tr("Character Style Variation: \"%1\"").arg(variation->variationName());
    if (const auto* language = objectCast<const TQTextLanguage>(value(kTextLanguageKey)))
        entries << FindUITr::tr("Language: \"%1\"").arg(language->name());
    if (const auto* marker = objectCast<const TQMarkerType>(value(kMarkerKey)))
        entries << FindUITr::tr("Marker: \"%1\"").arg(marker->defaultMarkerName());

    const auto* mainFont = objectCast<const TQCharacterFont>(value(kCharacterMainFontKey));
    // A size alone is enough for an entry. The null font has already become nullptr here, and
    // fontPart then returns an empty part.
    if (const Object* size = value(kCharacterMainSizeKey); mainFont || size) {
        CompoundEntry entry(FindUITr::tr("Main Font"));
        entry.add(fontPart(mainFont));
        if (size) entry.add(FindUITr::tr(" Size: %1").arg(floatValue(size), 0, 'f', 3));
        entries << entry.text();
    }
    const auto* secondaryFont = objectCast<const TQCharacterFont>(value(kCharacterSecondaryFontKey));
    const Object* script = value(kCharacterSecondaryFontScriptKey);
    const Object* scale = value(kCharacterSecondaryFontScaleKey);
    if (secondaryFont || script || scale) {
        CompoundEntry entry(FindUITr::tr("Secondary Font"));
        entry.add(fontPart(secondaryFont));
        // The scale is printed as stored, as a percentage: 85 gives " Size: 85.0 %".
        if (scale) entry.add(FindUITr::tr(" Size: %1 %").arg(floatValue(scale), 0, 'f', 1));
        if (script) entry.add(FindUITr::tr(" Script: %1").arg(describe(script)));
        entries << entry.text();
    }
    if (const Object* direction = value(kCharacterDirectionKey))
        entries << FindUITr::tr("Character Direction: %1").arg(describe(direction));

    // The texts arrive as variables, which the translation tools cannot collect from a tr call.
    // QT_TRANSLATE_NOOP marks them at the call sites, and its context must match the one
    // FindUITr::tr looks them up in.
    const auto pair = [&](const QString& typeKey, const QString& colorKey, const char* both, const char* typeOnly,
                          const char* colorOnly) {
        const Object* type = value(typeKey);
        const Object* color = value(colorKey);
        if (type && color)
            entries << FindUITr::tr(both).arg(describe(type), describe(color));
        else if (type)
            entries << FindUITr::tr(typeOnly).arg(describe(type));
        else if (color)
            entries << FindUITr::tr(colorOnly).arg(describe(color));
    };
    pair(kCharacterFillTypeKey, kCharacterColorKey, QT_TRANSLATE_NOOP("kavrit::FindUITr", "Fill type: %1, Colour: %2"),
         QT_TRANSLATE_NOOP("kavrit::FindUITr", "Fill type: %1"),
         QT_TRANSLATE_NOOP("kavrit::FindUITr", "Fill colour: %1"));

    // Any one of the three values produces the entry. A weight that is not a TQAbsorelativeFloat
    // adds no part, so on its own it leaves just "Stroke".
    if (const Object* type = value(kCharacterStrokeTypeKey), *color = value(kCharacterStrokeColorKey),
        *weight = value(kCharacterStrokeWeightKey);
        type || color || weight) {
        CompoundEntry entry(FindUITr::tr("Stroke"));
        if (type) entry.add(FindUITr::tr(" Type: %1").arg(describe(type)));
        if (color) entry.add(FindUITr::tr(" Colour: %1").arg(describe(color)));
        if (weight) entry.add(weightPart(weight));
        entries << entry.text();
    }
    // With all four set the entry reads like "Line Type: A, Stroke: B, Colour: C, Weight: 0.50
    // pt".
    if (const Object* type = value(kCharacterLineTypeKey), *stroke = value(kCharacterLineStrokeTypeKey),
        *color = value(kCharacterLineStrokeColorKey), *weight = value(kCharacterLineStrokeWeightKey);
        type || stroke || color || weight) {
        CompoundEntry entry(FindUITr::tr("Line"));
        if (type) entry.add(FindUITr::tr(" Type: %1").arg(describe(type)));
        if (stroke) entry.add(FindUITr::tr(" Stroke: %1").arg(describe(stroke)));
        if (color) entry.add(FindUITr::tr(" Colour: %1").arg(describe(color)));
        if (weight) entry.add(weightPart(weight));
        entries << entry.text();
    }
    pair(kCharacterBackgroundTypeKey, kCharacterBackgroundColorKey,
         QT_TRANSLATE_NOOP("kavrit::FindUITr", "Background type: %1, Colour: %2"),
         QT_TRANSLATE_NOOP("kavrit::FindUITr", "Background type: %1"),
         QT_TRANSLATE_NOOP("kavrit::FindUITr", "Background colour: %1"));
    if (const Object* position = value(kCharacterSupersubKey))
        entries << FindUITr::tr("Position: %1").arg(describe(position));
    // Printed without decimals, so the value is rounded: 2.6 shows as "3 pt".
    if (const Object* shift = value(kCharacterBaselineShiftKey))
        entries << FindUITr::tr("Baseline Shift: %1 pt").arg(floatValue(shift), 0, 'f', 0);
    // The cast cuts the fraction off toward zero, unlike the rounding above: 12.9 shows as 12 and
    // -12.9 as -12.
    if (const Object* tracking = value(kCharacterTrackingKey))
        entries << FindUITr::tr("Tracking: %1").arg(qint64(floatValue(tracking)));
    if (const Object* caseType = value(kCharacterCaseTypeKey))
        entries << FindUITr::tr("Case: %1").arg(describe(caseType));
    return entries.join(QLatin1Char('\n'));
}

}  // namespace kavrit
