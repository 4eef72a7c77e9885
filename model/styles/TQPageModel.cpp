/*
 * Rebuilds legacy pages from a typed stream and answers questions about their headers and footers.
 * Decoding gathers the fields and hands them to the constructor, which fills a private attribute
 * dictionary, ensures it holds a page style and then upgrades the header and footer texts. The
 * header and footer getters look in that dictionary first and fall back to the odd or even part of
 * the page style, chosen by type() and the effective page number. convertedAttributesDict() reads
 * the same dictionary and puts the old overrides under the current keys.
 */
#include "model/styles/TQPageModel.h"

#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleModelServices.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/AttributedString.h"

#include <algorithm>

namespace kavrit {

const QString& TQPageModel::hasHeaderOverrideKey() {
    static const QString key = QStringLiteral("hasHeaderOverride");
    return key;
}

const QString& TQPageModel::hasFooterOverrideKey() {
    static const QString key = QStringLiteral("hasFooterOverride");
    return key;
}

const QString& TQPageModel::headerHeightOverrideKey() {
    static const QString key = QStringLiteral("headerHeightOverride");
    return key;
}

const QString& TQPageModel::footerHeightOverrideKey() {
    static const QString key = QStringLiteral("footerHeightOverride");
    return key;
}

const QString& TQPageModel::headerTextOverrideKey() {
    static const QString key = QStringLiteral("headerTextOverride");
    return key;
}

const QString& TQPageModel::footerTextOverrideKey() {
    static const QString key = QStringLiteral("footerTextOverride");
    return key;
}

ObjectRef TQColumnModel::initWithCoder(TQTypedStreamUnarchiver& coder) {
    return makeRef<TQColumnModel>(coder.decodeRect());
}

// The attributes are copied into a new dictionary because the steps below write to it; the
// caller's dictionary stays unchanged. The text upgrade comes last since it reads the copied
// entries. Page index 0 gives effective page number 1, an odd page; countOrigin does not enter
// into it.
TQPageModel::TQPageModel(Rect pageBounds, Rect contentBounds, std::uint64_t pageIndex, bool isRightToLeft,
                         const std::vector<Ref<const TQColumnModel>>& columns, const Dictionary& attributes,
                         bool isStartOfNewCount, std::int64_t countOrigin)
    : pageBounds_(pageBounds), contentBounds_(contentBounds), pageIndex_(pageIndex), isRightToLeft_(isRightToLeft),
      columns_(columns), attributes_(Dictionary::make()), isStartOfNewCount_(isStartOfNewCount),
      countOrigin_(countOrigin), effectivePageNumber_(static_cast<std::int64_t>(pageIndex) + 1) {
    attributes_->addEntriesFromDictionary(attributes);
    // An entry of another type under the page style key counts as missing and is replaced.
    if (!objectCast<const TQPageStyle>(attributes_->objectForKey(kPageStyleKey).get()))
        attributes_->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    compatibilityProcessText();
}

// Values are taken in sequence, without keys, so the order of the reads is the format; a read
// moved or left out would shift the later ones.
ObjectRef TQPageModel::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const Rect pageBounds = coder.decodeRect();
    const Rect contentBounds = coder.decodeRect();
    const std::int32_t index = coder.decodeInt();
    const bool rightToLeft = coder.decodeChar() != 0;
    std::vector<Ref<const TQColumnModel>> columns;
    if (const auto array = coder.decodeObjectOfKind<Array>())
        for (const ObjectRef& o : *array)
            if (auto column = refCast<const TQColumnModel>(o)) columns.push_back(std::move(column));
    Ref<const Dictionary> attributes;
    bool newCount = false;
    std::int32_t origin = 0;
    // A version 0 page ends after its columns. Reading on would take values that belong to
    // whatever follows, so such a page gets empty attributes, no new count and origin 0.
    if (coder.versionForClassNameOrZero(QStringLiteral("TQPageModel")) >= 1) {
        attributes = coder.decodeObjectOfKind<Dictionary>();
        newCount = coder.decodeChar() != 0;
        origin = coder.decodeInt();
    }
    // A negative index becomes 0 before the cast; -1 would otherwise turn into a huge unsigned
    // page index.
    return makeRef<TQPageModel>(pageBounds, contentBounds, static_cast<std::uint64_t>(std::max(index, 0)), rightToLeft,
                                columns, attributes ? *attributes : Dictionary(), newCount, origin);
}

// Replaces the two override texts with what the text coder returns. Without a coder, or when it
// returns null, the stored text stays as it is.
void TQPageModel::compatibilityProcessText() {
    const TQModelTextCoder* texts = TQStyleModelServices::modelTextCoder();
    for (const QString* key : {&headerTextOverrideKey(), &footerTextOverrideKey()}) {
        Ref<const AttributedString> text = refCast<const AttributedString>(attributes_->objectForKey(*key));
        if (!text || !texts) continue;
        if (Ref<const AttributedString> upgraded = texts->compatibilityProcessText(text, 3, 0))
            attributes_->setObjectForKey(upgraded, *key);
    }
}

const TQPageStyle* TQPageModel::pageStyle() const {
    return objectCast<const TQPageStyle>(attributes_->objectForKey(kPageStyleKey).get());
}

// The deprecated override is returned as stored, so a result other than 0 or 1 is possible;
// chosenSpreadPart() uses the even part for type 1 alone.
std::int32_t TQPageModel::type() const {
    if (const auto* t = objectCast<const TQEnum>(attributes_->objectForKey(kPageStyleTypeOverride_deprecated).get()))
        return t->value();
    const TQPageStyle* style = pageStyle();
    return style && style->differentOddAndEven() && style->differentOddAndEven()->value() == 1 ? 1 : 0;
}

// Page index 1 starts with effective number 2: with type 1 it takes the even part, with type 0 the
// odd one. Changing the effective page number can therefore change the header and footer answers.
const TQSpreadPartAttributes* TQPageModel::chosenSpreadPart() const {
    const TQPageStyle* style = pageStyle();
    if (!style) return nullptr;
    return (!isOddPage() && type() == 1 ? style->evenAttributes() : style->oddAttributes()).get();
}

namespace {
// An override may be a TQBool or a Number; a value of another type counts as false.
bool boolOf(const Object* o) {
    if (const auto* b = objectCast<const TQBool>(o)) return b->value() != 0;
    if (const auto* n = objectCast<const Number>(o)) return n->boolValue();
    return false;
}
double numberOf(const Object* o) {
    if (const auto* f = objectCast<const TQFloat>(o)) return f->number();
    if (const auto* n = objectCast<const Number>(o)) return n->doubleValue();
    return 0;
}
}  // namespace

// A stored override decides even when it says no; the page style is asked only when the key is
// absent.
bool TQPageModel::hasHeader() const {
    if (const ObjectRef o = attributes_->objectForKey(hasHeaderOverrideKey())) return boolOf(o.get());
    const TQSpreadPartAttributes* part = chosenSpreadPart();
    return part && boolOf(part->hasHeader());
}

bool TQPageModel::hasFooter() const {
    if (const ObjectRef o = attributes_->objectForKey(hasFooterOverrideKey())) return boolOf(o.get());
    const TQSpreadPartAttributes* part = chosenSpreadPart();
    return part && boolOf(part->hasFooter());
}

double TQPageModel::headerHeight() const {
    if (const ObjectRef o = attributes_->objectForKey(headerHeightOverrideKey())) return numberOf(o.get());
    const TQSpreadPartAttributes* part = chosenSpreadPart();
    return part ? numberOf(part->headerHeight().get()) : 0;
}

double TQPageModel::footerHeight() const {
    if (const ObjectRef o = attributes_->objectForKey(footerHeightOverrideKey())) return numberOf(o.get());
    const TQSpreadPartAttributes* part = chosenSpreadPart();
    return part ? numberOf(part->footerHeight().get()) : 0;
}

Rect TQPageModel::columnRectMinusHeaderAndFooter() const {
    if (columns_.empty()) return Rect{};
    Rect r = columns_.front()->columnRect();
    // The limit is taken from the full height before anything is subtracted, so the footer's limit
    // does not depend on the header. With a height of 600, a header of 20 and a footer of 250, the
    // footer is cut to 200 and 380 remains. The origin and width stay unchanged.
    const double third = r.size.height / 3;
    const double header = hasHeader() ? std::min(headerHeight(), third) : 0;
    const double footer = hasFooter() ? std::min(footerHeight(), third) : 0;
    r.size.height -= header + footer;
    return r;
}

// Builds a new dictionary from the keys named below; other attributes are left behind.
Ref<Dictionary> TQPageModel::convertedAttributesDict() const {
    auto d = Dictionary::make();
    d->setObjectForKey(attributes_->objectForKey(kPageStyleKey), kPageStyleKey);
    if (const auto* t = objectCast<const TQEnum>(attributes_->objectForKey(kPageStyleTypeOverride_deprecated).get()))
        d->setObjectForKey(Ref<const TQBool>(TQBool::boolWithValue(t->value() == 1 ? 1 : 0)),
                           kDifferentOddAndEvenPagesOverride);
    if (ObjectRef n = attributes_->objectForKey(kPageNumberTypeOverride))
        d->setObjectForKey(n, kPageNumberTypeOverride);
    const std::pair<const QString*, std::pair<const QString*, const QString*>> moves[] = {
        {&hasHeaderOverrideKey(), {&kOddHeaderVisibleOverride, &kEvenHeaderVisibleOverride}},
        {&headerHeightOverrideKey(), {&kOddHeaderHeightOverride, &kEvenHeaderHeightOverride}},
        {&headerTextOverrideKey(), {&kOddHeaderTextOverride, &kEvenHeaderTextOverride}},
        {&hasFooterOverrideKey(), {&kOddFooterVisibleOverride, &kEvenFooterVisibleOverride}},
        {&footerHeightOverrideKey(), {&kOddFooterHeightOverride, &kEvenFooterHeightOverride}},
        {&footerTextOverrideKey(), {&kOddFooterTextOverride, &kEvenFooterTextOverride}},
    };
    // The earlier form has one value for both kinds of page, so it goes under the odd and the even
    // key alike.
    for (const auto& [from, to] : moves)
        if (ObjectRef v = attributes_->objectForKey(*from)) {
            d->setObjectForKey(v, *to.first);
            d->setObjectForKey(v, *to.second);
        }
    // Without a new count both restart keys stay absent, and the origin is dropped even when it is
    // not 0.
    if (isStartOfNewCount_) {
        d->setObjectForKey(Ref<const TQBool>(TQBool::yes()), kPageNumberingRestartOn);
        d->setObjectForKey(Number::withInt(countOrigin_), kPageNumberingRestartOrigin);
    }
    return d;
}

}  // namespace kavrit
