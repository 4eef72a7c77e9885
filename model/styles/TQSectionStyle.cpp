/*
 * Holds a section's column settings as eleven attribute values and moves them between fields,
 * override dictionaries and pooled XML elements. All three constructors end in the one that fills
 * null fields from defaultAttributes(), and the reading methods depend on that. Later changes,
 * whether direct, from overrides or from another style, go through the setters, which compare
 * before they mark a rendering change. XML uses the element tags below, while dictionaries use the
 * section override keys. A new attribute therefore has to be added to both paths, to the
 * comparison and to applyStyle().
 */
#include "model/styles/TQSectionStyle.h"

#include "model/styles/TQFieldSetters.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {

// The element tags are shared by the encoder, withTQXMLCoder() and pooledObjectXMLBuilder(). They
// belong to the file format: if a tag changes, the element in existing files is no longer found
// and its attribute falls back to the default.
const QString kName = QStringLiteral("name");
const QString kUniqueID = QStringLiteral("unique-id");
const QString kColumnCount = QStringLiteral("column-count");
const QString kBalanceColumns = QStringLiteral("balance-columns");
const QString kGutterWidth = QStringLiteral("gutter-width");
const QString kGutterLineType = QStringLiteral("gutter-line-type");
const QString kGutterLineColor = QStringLiteral("gutter-line-color");
const QString kGutterLineWidth = QStringLiteral("gutter-line-width");
const QString kGutterLineTop = QStringLiteral("gutter-line-top");
const QString kGutterLineBottom = QStringLiteral("gutter-line-bottom");
const QString kBackgroundColor = QStringLiteral("background-color");
// An XML tag; kSpaceAboveColumns, with a final s, is the override key for the same attribute.
const QString kSpaceAboveColumn = QStringLiteral("space-above-column");
// kLineNumbering, without the suffix, is the override key for this attribute.
const QString kLineNumberingTag = QStringLiteral("line-numbering");

// Tests the pointer, not the value behind it: a balanceColumns of TQBool::no() is not null and
// stays, while a missing one becomes yes. Both arguments must have the same type, since T is
// deduced from each.
template <class T>
void fill(T& field, const T& fallback) {
    if (!field) field = fallback;
}

// For the attributes held in a Ref. The bare pointers balanceColumns and gutterLineType do not fit
// this signature and are compared by address instead.
template <class T>
bool sameOrEqual(const Ref<const T>& a, const Ref<const T>& b) {
    return TQObjectsOrNilsEqual(a, b);
}

}  // namespace

// Each field needs a value here, because the constructor has no other source for a missing one. A
// field left null would stay null and reach code that dereferences it, such as description() and
// isEqualToSectionStyle().
TQSectionStyle::Attributes TQSectionStyle::defaultAttributes() {
    Attributes d;
    d.columnCount = Number::withInt(1);
    d.balanceColumns = TQBool::yes();
    d.gutterWidth = TQFloat::floatWithNumber(11.0);
    d.gutterLineType = TQStrokeType::strokeTypeWithValue(0);
    d.gutterLineColor = TQColorValue::blackColor();
    d.gutterLineWidth = TQFloat::floatWithNumber(1.0);
    d.gutterLineTopDistance = TQFloat::zero();
    d.gutterLineBottomDistance = TQFloat::zero();
    d.backgroundColor = TQBackgroundColor::clearColor();
    d.spaceAboveColumn = TQFloat::zero();
    d.lineNumbering = TQLineNumbering::noLineNumbering();
    return d;
}

// The other two constructors and withTQXMLCoder() all pass through here, so this is the one place
// that establishes the rule that no attribute is null.
TQSectionStyle::TQSectionStyle(QString name, QString styleID, Attributes attributes)
    : TQStyle(name, styleID), a_(std::move(attributes)) {
    // Attributes missing from a file take the defaults, so layout always finds a value.
    const Attributes d = defaultAttributes();
    // Each field is filled on its own. Attributes that hold only a column count of 3 keep the 3
    // and get a gutter width of 11, a line width of 1 and the other defaults.
    fill(a_.columnCount, d.columnCount);
    fill(a_.balanceColumns, d.balanceColumns);
    fill(a_.gutterWidth, d.gutterWidth);
    fill(a_.gutterLineType, d.gutterLineType);
    fill(a_.gutterLineColor, d.gutterLineColor);
    fill(a_.gutterLineWidth, d.gutterLineWidth);
    fill(a_.gutterLineTopDistance, d.gutterLineTopDistance);
    fill(a_.gutterLineBottomDistance, d.gutterLineBottomDistance);
    fill(a_.backgroundColor, d.backgroundColor);
    fill(a_.spaceAboveColumn, d.spaceAboveColumn);
    fill(a_.lineNumbering, d.lineNumbering);
}

TQSectionStyle::TQSectionStyle(QString name)
    : TQSectionStyle(std::move(name), generateUniqueStyleID(), defaultAttributes()) {}

// The copy shares the attribute objects with the other style. That does not tie the two together,
// because the objects are const and a setter replaces the reference in one style only. Without
// uniqueID both styles carry the same identifier.
TQSectionStyle::TQSectionStyle(const TQSectionStyle& other, bool uniqueID)
    : TQSectionStyle(other.name_, uniqueID ? generateUniqueStyleID() : other.styleID_, other.a_) {}

// The style is made on the first call, so its name keeps the language in force then. The object
// handed out can be modified, and an edit shows up for every other holder; use copyStyle() to get
// a separate one to change.
Ref<TQSectionStyle> TQSectionStyle::defaultSectionStyle() {
    static const Ref<TQSectionStyle> shared = makeRef<TQSectionStyle>(TQEnumLocalizedString("Default Section Style"));
    return shared;
}

// Compares content, so setting a separate Number that holds 2 on a style that already has 2
// columns marks nothing.
void TQSectionStyle::setColumnCount(Ref<const Number> v) {
    if (setFieldIfChanged(a_.columnCount, std::move(v), TQFieldEquality::Content)) markRenderingChanged();
}
// The field is a bare pointer and takes no reference, so the TQBool has to outlive the style.
// Identity is also how the comparison methods treat this field.
void TQSectionStyle::setBalanceColumns(const TQBool* v) {
    if (setFieldIfChanged(a_.balanceColumns, v, TQFieldEquality::Identity)) markRenderingChanged();
}
// Compares identity: with a width of 11, a different TQFloat object that also holds 11 is stored
// and marks a rendering change. The gutter line's width and its top and bottom distances behave
// the same way.
void TQSectionStyle::setGutterWidth(Ref<const TQFloat> v) {
    if (setFieldIfChanged(a_.gutterWidth, std::move(v), TQFieldEquality::Identity)) markRenderingChanged();
}
void TQSectionStyle::setGutterLineType(const TQStrokeType* v) {
    if (setFieldIfChanged(a_.gutterLineType, v, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQSectionStyle::setGutterLineColor(Ref<const TQColorValue> v) {
    if (setFieldIfChanged(a_.gutterLineColor, std::move(v), TQFieldEquality::Content)) markRenderingChanged();
}
void TQSectionStyle::setGutterLineWidth(Ref<const TQFloat> v) {
    if (setFieldIfChanged(a_.gutterLineWidth, std::move(v), TQFieldEquality::Identity)) markRenderingChanged();
}
void TQSectionStyle::setGutterLineTopDistance(Ref<const TQFloat> v) {
    if (setFieldIfChanged(a_.gutterLineTopDistance, std::move(v), TQFieldEquality::Identity)) markRenderingChanged();
}
void TQSectionStyle::setGutterLineBottomDistance(Ref<const TQFloat> v) {
    if (setFieldIfChanged(a_.gutterLineBottomDistance, std::move(v), TQFieldEquality::Identity)) markRenderingChanged();
}
void TQSectionStyle::setBackgroundColor(Ref<const TQBackgroundColor> v) {
    if (setFieldIfChanged(a_.backgroundColor, std::move(v), TQFieldEquality::Content)) markRenderingChanged();
}
// Unlike the gutter measures this one compares content, so replacing a 0 with a separate TQFloat
// of 0 marks nothing.
void TQSectionStyle::setSpaceAboveColumn(Ref<const TQFloat> v) {
    if (setFieldIfChanged(a_.spaceAboveColumn, std::move(v), TQFieldEquality::Content)) markRenderingChanged();
}
void TQSectionStyle::setLineNumbering(Ref<const TQLineNumbering> v) {
    if (setFieldIfChanged(a_.lineNumbering, std::move(v), TQFieldEquality::Content)) markRenderingChanged();
}

// Looks up by override key, not by XML tag. The null for an unknown key lets
// collectRedundentOverrideKeys() pass over it. The result refers to the attribute object itself,
// not to a copy.
ObjectRef TQSectionStyle::attributeForKey(const QString& key) const {
    if (key == kColumnCountOverride) return a_.columnCount;
    // The two bare-pointer attributes are wrapped in an ObjectRef by hand; the Ref fields convert
    // on return.
    if (key == kBalanceColumnOverride) return ObjectRef(a_.balanceColumns);
    if (key == kColumnGutterWidthOverride) return a_.gutterWidth;
    if (key == kColumnGutterLineTypeOverride) return ObjectRef(a_.gutterLineType);
    if (key == kColumnGutterLineColorOverride) return a_.gutterLineColor;
    if (key == kColumnGutterLineWidthOverride) return a_.gutterLineWidth;
    if (key == kColumnGutterLineTopDistanceOverride) return a_.gutterLineTopDistance;
    if (key == kColumnGutterLineBottomDistanceOverride) return a_.gutterLineBottomDistance;
    if (key == kColumnBackColorOverride) return a_.backgroundColor;
    if (key == kSpaceAboveColumns) return a_.spaceAboveColumn;
    if (key == kLineNumbering) return a_.lineNumbering;
    return nullptr;
}

// The counterpart of attributeForKey(), with the same eleven keys; a key added to one belongs in
// the other. It goes through the setters rather than writing a_, so each setter's own test decides
// whether rendering changed.
void TQSectionStyle::applyOverrideForKey(const ObjectRef& value, const QString& key) {
    // A value of the wrong kind casts to null, which the setters ignore.
    if (key == kColumnCountOverride)
        setColumnCount(refCast<const Number>(value));
    else if (key == kBalanceColumnOverride)
        setBalanceColumns(dynamic_cast<const TQBool*>(value.get()));
    else if (key == kColumnGutterWidthOverride)
        setGutterWidth(refCast<const TQFloat>(value));
    else if (key == kColumnGutterLineTypeOverride)
        setGutterLineType(dynamic_cast<const TQStrokeType*>(value.get()));
    else if (key == kColumnGutterLineColorOverride)
        setGutterLineColor(refCast<const TQColorValue>(value));
    else if (key == kColumnGutterLineWidthOverride)
        setGutterLineWidth(refCast<const TQFloat>(value));
    else if (key == kColumnGutterLineTopDistanceOverride)
        setGutterLineTopDistance(refCast<const TQFloat>(value));
    else if (key == kColumnGutterLineBottomDistanceOverride)
        setGutterLineBottomDistance(refCast<const TQFloat>(value));
    else if (key == kColumnBackColorOverride)
        setBackgroundColor(refCast<const TQBackgroundColor>(value));
    else if (key == kSpaceAboveColumns)
        setSpaceAboveColumn(refCast<const TQFloat>(value));
    else if (key == kLineNumbering)
        setLineNumbering(refCast<const TQLineNumbering>(value));
}

// Walks the list of section keys rather than the dictionary, so overrides are applied in a fixed
// order and entries for other kinds of style are passed over. An attribute without an entry keeps
// its value.
void TQSectionStyle::applySectionOverridesFromDictionaryForceNotification(const Dictionary& overrides, bool force) {
    for (const QString& key : allSectionOverrideKeys())
        if (ObjectRef value = overrides.objectForKey(key)) applyOverrideForKey(value, key);
    // With force set, a change is marked even when no setter saw one, for instance when the
    // dictionary is empty or repeats the style's column count.
    if (force) markRenderingChanged();
}

// Finds overrides that would have no effect on this style. With one column and a gutter of 11,
// overrides of one column and a gutter of 20 yield only the column count key. The dictionary
// itself is left as it is.
std::vector<QString> TQSectionStyle::collectRedundentOverrideKeys(const Dictionary& overrides) const {
    std::vector<QString> keys;
    for (const QString& key : allSectionOverrideKeys()) {
        const ObjectRef value = overrides.objectForKey(key);
        const ObjectRef own = attributeForKey(key);
        if (!value || !own) continue;
        // The background goes through isEqualToBackgroundColor(), the same test that
        // isEqualToSectionStyle() uses. The kind is checked first because the static_cast is
        // undefined for any other class; a value of another kind simply counts as not equal.
        const bool equal =
            key == kColumnBackColorOverride
                ? value->isKindOf<TQBackgroundColor>() &&
                      static_cast<const TQBackgroundColor&>(*value).isEqualToBackgroundColor(*a_.backgroundColor)
                : value->isEqual(*own);
        if (equal) keys.push_back(key);
    }
    return keys;
}

// The cheap tests come first: the same object, then name and identifier unless the comparison
// leaves them out. The attributes are always compared.
bool TQSectionStyle::isEqualToSectionStyle(const TQSectionStyle& other, const TQStyleComparison& comparison) const {
    if (this == &other) return true;
    if (!comparison.ignoreName && name_ != other.name_) return false;
    if (!comparison.ignoreID && styleID_ != other.styleID_) return false;
    const Attributes& b = other.a_;
    // Measures are compared by content here, although the gutter setters compare identity, so two
    // styles can be equal while copying a width from one to the other still marks a change. Line
    // numbering is compared deeply and receives ignoreID, so that identifiers inside it can be
    // left out too.
    return sameOrEqual(a_.columnCount, b.columnCount) && a_.balanceColumns == b.balanceColumns &&
           sameOrEqual(a_.gutterWidth, b.gutterWidth) && a_.gutterLineType == b.gutterLineType &&
           sameOrEqual(a_.gutterLineColor, b.gutterLineColor) && sameOrEqual(a_.gutterLineWidth, b.gutterLineWidth) &&
           sameOrEqual(a_.gutterLineTopDistance, b.gutterLineTopDistance) &&
           sameOrEqual(a_.gutterLineBottomDistance, b.gutterLineBottomDistance) &&
           a_.backgroundColor->isEqualToBackgroundColor(*b.backgroundColor) &&
           sameOrEqual(a_.spaceAboveColumn, b.spaceAboveColumn) &&
           a_.lineNumbering->isDeeplyEqual(*b.lineNumbering, comparison.ignoreID);
}

bool TQSectionStyle::isEqualToSectionStyle(const TQSectionStyle& other, bool ignoreName, bool ignoreID) const {
    return isEqualToSectionStyle(other, {.ignoreName = ignoreName, .ignoreID = ignoreID});
}

// The cast gives null for a style of another kind, which ends the test before anything is
// dereferenced.
bool TQSectionStyle::isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const {
    const auto* o = dynamic_cast<const TQSectionStyle*>(&other);
    return o && isEqualToSectionStyle(*o, {.ignoreName = ignoreName, .ignoreID = ignoreID});
}

// Sets only ignoreID; whether names count is left to the default in TQStyleComparison.
bool TQSectionStyle::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    const auto* o = dynamic_cast<const TQSectionStyle*>(&other);
    return o && isEqualToSectionStyle(*o, {.ignoreID = ignoreStyleIDs});
}

// Makes this style match the other, including name and identifier. True says that the two compared
// unequal beforehand, not that rendering changed: a difference in the name alone also gives true.
bool TQSectionStyle::applyStyle(const TQStyle& style) {
    const auto* o = dynamic_cast<const TQSectionStyle*>(&style);
    if (!o || isEqualToSectionStyle(*o, TQStyleComparison{})) return false;
    const TQSectionStyle& other = *o;
    // The copy holds its own references, so the Ref values stay alive while the setters run,
    // whatever happens to the other style meanwhile.
    const Attributes b = other.a_;
    setName(other.name_);
    setStyleID(other.styleID_);
    // Assigning a_ as a whole would skip the setters, and with them the marking of a rendering
    // change.
    setColumnCount(b.columnCount);
    setBalanceColumns(b.balanceColumns);
    setGutterWidth(b.gutterWidth);
    setGutterLineType(b.gutterLineType);
    setGutterLineColor(b.gutterLineColor);
    setGutterLineWidth(b.gutterLineWidth);
    setGutterLineTopDistance(b.gutterLineTopDistance);
    setGutterLineBottomDistance(b.gutterLineBottomDistance);
    setBackgroundColor(b.backgroundColor);
    setSpaceAboveColumn(b.spaceAboveColumn);
    setLineNumbering(b.lineNumbering);
    return true;
}

// Formats each piece separately, so a name that itself contains %1 is not filled in with the
// identifier. Reads the column count without a null check, relying on the constructor.
QString TQSectionStyle::description() const {
    return Object::description() + TQFormat(QStringLiteral("name: %1, "), name_) +
           TQFormat(QStringLiteral("id: %1, "), styleID_) +
           TQFormat(QStringLiteral("column count: %1"), a_.columnCount->description());
}

// Hands over all eleven attributes, including those that equal the defaults, so styles in a file
// do not depend on what defaultAttributes() returns when they are read.
void TQSectionStyle::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(name_, kName);
    coder.encodeStringWithTag(styleID_, kUniqueID);
    coder.encodeObjectWithTag(a_.columnCount.get(), kColumnCount);
    coder.encodeObjectWithTag(a_.balanceColumns, kBalanceColumns);
    coder.encodeObjectWithTag(a_.gutterWidth.get(), kGutterWidth);
    coder.encodeObjectWithTag(a_.gutterLineType, kGutterLineType);
    coder.encodeObjectWithTag(a_.gutterLineColor.get(), kGutterLineColor);
    coder.encodeObjectWithTag(a_.gutterLineWidth.get(), kGutterLineWidth);
    coder.encodeObjectWithTag(a_.gutterLineTopDistance.get(), kGutterLineTop);
    coder.encodeObjectWithTag(a_.gutterLineBottomDistance.get(), kGutterLineBottom);
    coder.encodeObjectWithTag(a_.backgroundColor.get(), kBackgroundColor);
    coder.encodeObjectWithTag(a_.spaceAboveColumn.get(), kSpaceAboveColumn);
    coder.encodeObjectWithTag(a_.lineNumbering.get(), kLineNumberingTag);
}

// Collects what the decoder has, leaves null for whatever is missing or of the wrong kind, and
// lets the constructor fill the gaps.
Ref<TQSectionStyle> TQSectionStyle::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    // A missing element, or one that is not a String, gives an empty QString.
    auto string = [&](const QString& key) {
        const ObjectRef o = coder.decodeObjectForKey(key);
        const auto* s = objectCast<const String>(o.get());
        return s ? s->string() : QString();
    };
    Attributes a;
    Ref<const Number> count = refCast<const Number>(coder.decodeObjectForKey(kColumnCount));
    // The number builder can yield other kinds of number, so only a true integer is kept. A
    // boolean or a fraction such as 2.5 leaves the field null and the style gets one column.
    if (count && count->isInteger() && count->kind() != Number::Kind::Bool) a.columnCount = count;
    a.balanceColumns = dynamic_cast<const TQBool*>(coder.decodeObjectForKey(kBalanceColumns).get());
    a.gutterWidth = refCast<const TQFloat>(coder.decodeObjectForKey(kGutterWidth));
    a.gutterLineType = dynamic_cast<const TQStrokeType*>(coder.decodeObjectForKey(kGutterLineType).get());
    a.gutterLineColor = refCast<const TQColorValue>(coder.decodeObjectForKey(kGutterLineColor));
    a.gutterLineWidth = refCast<const TQFloat>(coder.decodeObjectForKey(kGutterLineWidth));
    a.gutterLineTopDistance = refCast<const TQFloat>(coder.decodeObjectForKey(kGutterLineTop));
    a.gutterLineBottomDistance = refCast<const TQFloat>(coder.decodeObjectForKey(kGutterLineBottom));
    a.backgroundColor = refCast<const TQBackgroundColor>(coder.decodeObjectForKey(kBackgroundColor));
    a.spaceAboveColumn = refCast<const TQFloat>(coder.decodeObjectForKey(kSpaceAboveColumn));
    a.lineNumbering = refCast<const TQLineNumbering>(coder.decodeObjectForKey(kLineNumberingTag));
    return matchInContextAs(makeRef<TQSectionStyle>(string(kName), string(kUniqueID), std::move(a)));
}

// Serves the places that refer to a style; the builder below serves the pooled element with the
// full contents.
Ref<TQXMLObjectBuilding> TQSectionStyle::xmlBuilder() { return styleReferenceXMLBuilder(); }

Ref<TQXMLObjectBuilding> TQSectionStyle::pooledObjectXMLBuilder() {
    // The lambda runs once, on the first call, and later calls share its result.
    static const Ref<TQXMLObjectBuilding> shared = [] {
        const Ref<TQXMLObjectBuilding> tqfloat = TQFloat::xmlBuilder();
        // The tags and value types must agree with what withTQXMLCoder() asks for, since a value
        // of another type fails the cast there and is replaced by the default.
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQSectionStyle>({
            {kName, TQXMLNSStringBuilder::builder()},
            {kUniqueID, TQXMLNSStringBuilder::builder()},
            {kColumnCount, TQXMLNSNumberBuilder::builder()},
            {kBalanceColumns, TQBool::xmlBuilder()},
            {kGutterWidth, tqfloat},
            {kGutterLineType, TQStrokeType::xmlBuilder()},
            {kGutterLineColor, TQColorValue::xmlBuilder()},
            {kGutterLineWidth, tqfloat},
            {kGutterLineTop, tqfloat},
            {kGutterLineBottom, tqfloat},
            {kBackgroundColor, TQBackgroundColor::xmlBuilder()},
            {kSpaceAboveColumn, tqfloat},
            {kLineNumberingTag, TQLineNumbering::xmlBuilder()},
        }));
    }();
    return shared;
}

}  // namespace kavrit
