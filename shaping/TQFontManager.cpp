/*
 * Answers questions about fonts by family, face, PostScript name, script or single character, on
 * top of the platform's font manager. Families are held as dictionaries made when first asked for;
 * the sorted list, the name caches and the family dictionaries are views of that same data, and a
 * rebuild empties them together. Public methods take the mutex and pass the work to methods ending
 * in Locked, which expect it to be held and call one another freely. Substitutes for fonts that
 * are not installed are added to the list beside the installed families, and observers are told of
 * a new family after the mutex is released. Character and script fallback has its own caches,
 * keyed by PostScript name.
 */
#include "shaping/TQFontManager.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/fonts/TQPlatformFontManager.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCollator>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kavrit {

namespace {

const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");
const QString kDummyFont = QStringLiteral("dummy-font");

// Localized comparison without case; one collator per thread.
int compareNames(const QString& a, const QString& b) {
    // The lambda runs once per thread, so the case setting is in place before the first comparison
    // and a sort does not pay for a new collator at each step.
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

// The order of the family list: localized without case, then by code units.
bool familyListsBefore(const QString& a, const QString& b) {
    // Names the collator holds equal fall through to code units, so two different names never tie
    // and the order does not depend on the input's. For "arial" and "Arial" the collator gives 0,
    // and "Arial" comes first because A (0x41) is below a (0x61).
    const int c = compareNames(a, b);
    return c != 0 ? c < 0 : a < b;
}

QString stringOf(const Dictionary& d, const QString& key) { return d.stringForKey(key); }

// Anything but the exact string YES reads as not substituted.
bool isSubstitutedEntry(const Dictionary& d) { return d.stringForKey(kTQFontIsSubstitutedKey) == kYes; }

// The members in their stored order; a family without a member array gives an empty vector, and
// entries that are not dictionaries are passed over.
std::vector<Ref<const Dictionary>> membersOf(const Dictionary& family) {
    std::vector<Ref<const Dictionary>> members;
    if (const Array* array = family.valueForKey<Array>(kTQFontFamilyMembersKey))
        for (const ObjectRef& m : *array)
            if (auto d = refCast<const Dictionary>(m)) members.push_back(d);
    return members;
}

// The face names of the dictionaries made, one value each: most families repeat a few ("Regular",
// "Bold", "Italic"). Only under the manager's lock, as every dictionary is made.
const ObjectRef& faceNameValue(const QString& faceName) {
    // The returned reference points into this hash, and inserting another name may move its
    // values, so a caller must copy the value before asking for the next name.
    static QHash<QString, ObjectRef> values;
    ObjectRef& value = values[faceName];
    if (!value) value = String::with(faceName);
    return value;
}

// isDefault marks the family's default member. Under the manager's lock.
Ref<const Dictionary> faceDictionary(const QString& postscriptName, const QString& faceName, bool substituted,
                                     bool isDefault = false) {
    // Values are immutable: every face shares the two flags and its face name's value.
    static const ObjectRef yes = String::with(kYes), no = String::with(kNo);
    // The default flag is written for the default member alone; other faces lack the key
    // altogether, so readers must treat its absence as false.
    if (isDefault)
        return makeRef<Dictionary>(
            std::initializer_list<Dictionary::Entry>{{kTQFontPostscriptNameKey, String::with(postscriptName)},
                                                     {kTQFontFaceNameKey, faceNameValue(faceName)},
                                                     {kTQFontIsSubstitutedKey, substituted ? yes : no},
                                                     {kTQFontIsDefaultKey, Number::withBool(true)}});
    return makeRef<Dictionary>(
        std::initializer_list<Dictionary::Entry>{{kTQFontPostscriptNameKey, String::with(postscriptName)},
                                                 {kTQFontFaceNameKey, faceNameValue(faceName)},
                                                 {kTQFontIsSubstitutedKey, substituted ? yes : no}});
}

Ref<const Array> arrayOf(const std::vector<Ref<const Dictionary>>& members) {
    std::vector<ObjectRef> items(members.begin(), members.end());
    return Array::make(std::move(items));
}

// The generic faces' traits and the weight they stand nearest to.
struct GenericTraits {
    std::uint32_t traits = 0;
    int weight = kTQPlatformRegularWeight;
};
GenericTraits genericTraits(const QString& genericFace) {
    if (genericFace == QLatin1String("Bold")) return {kTQPlatformBoldTrait, kTQPlatformBoldWeight};
    if (genericFace == QLatin1String("Italic")) return {kTQPlatformItalicTrait, kTQPlatformRegularWeight};
    if (genericFace == QLatin1String("Bold Italic"))
        return {kTQPlatformBoldTrait | kTQPlatformItalicTrait, kTQPlatformBoldWeight};
    // Any other name, "Regular" included, gives the struct's defaults: no traits and the regular
    // weight.
    return {};
}

// Passed as the traitsOf callback when a default member is chosen; a name the platform has no face
// for gives default-made traits instead of failing.
TQFontMemberTraits platformTraits(const QString& postscriptName) {
    auto face = TQPlatformFontManager::sharedManager().platformFontWithName(postscriptName);
    if (!face) return {};
    return {face->symbolicTraits(), face->weight};
}

}  // namespace

// ---- TQSubstituteFontCache ----------------------------------------------------------------------

Ref<TQFont> TQSubstituteFontCache::lookupSubstituteForFont(const QString& postscriptName, int script) const {
    // The range is checked before the cast to size_t, where a negative script would turn into a
    // huge index.
    if (script < 0 || script >= kScriptSlots) return nullptr;
    // A find, not operator[], so that looking up a font adds no row of empty slots for it.
    auto it = fontCaches_.find(postscriptName);
    return it == fontCaches_.end() ? nullptr : it.value()[std::size_t(script)].font;
}

// Tells an answer of "no substitute" from a question not yet asked: a slot can be filled and hold
// a null font, which the lookup alone cannot show. Callers ask this first and then trust the
// lookup, null or not.
bool TQSubstituteFontCache::hasSubstituteForFont(const QString& postscriptName, int script) const {
    if (script < 0 || script >= kScriptSlots) return false;
    auto it = fontCaches_.find(postscriptName);
    return it != fontCaches_.end() && it.value()[std::size_t(script)].filled;
}

void TQSubstituteFontCache::cacheFontAsSubstituteForFontAndScript(const Ref<TQFont>& font,
                                                                  const QString& postscriptName, int script) {
    if (script < 0 || script >= kScriptSlots) return;
    // The row for a new PostScript name is made here with its other slots unfilled. A null font is
    // stored as well, so a search that failed is not repeated.
    fontCaches_[postscriptName][std::size_t(script)] = {true, font};
}

// The script number is the index: 1 gives 0x05D0, 5 gives 0x0627. Slot 0 and numbers out of range
// give 0, which callers take as "no letter to test a font with".
char32_t TQSubstituteRepresentativeLetter(int script) {
    // Hebrew alef, a, alpha, Cyrillic a, Arabic alef, the ideograph one, alaph, haa, Ethiopic ha,
    // an, ko kai, Lao ko, Coptic alfa.
    static constexpr std::array<char32_t, TQSubstituteFontCache::kScriptSlots> letters = {
        0, 0x05D0, U'a', 0x03B1, 0x0430, 0x0627, 0x4E00, 0x0710, 0x0780, 0x1200, 0x10D0, 0x0E01, 0x0E81, 0x2C80,
    };
    return script >= 0 && script < TQSubstituteFontCache::kScriptSlots ? letters[std::size_t(script)] : 0;
}

// ---- Default member -----------------------------------------------------------------------------

Ref<const Dictionary>
TQDetermineDefaultFamilyMember(const std::vector<Ref<const Dictionary>>& members,
                               const std::function<TQFontMemberTraits(const QString&)>& traitsOf) {
    if (members.empty()) return nullptr;
    if (members.size() == 1) return members.front();
    // Walks from the back, so of several faces named "regular" in any case the last one wins. This
    // test comes before the traits are read, which spares most families the platform lookups
    // below.
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (stringOf(**it, kTQFontFaceNameKey).compare(QLatin1String("regular"), Qt::CaseInsensitive) == 0) return *it;
    std::vector<TQFontMemberTraits> traits;
    traits.reserve(members.size());
    for (const auto& m : members) traits.push_back(traitsOf(stringOf(*m, kTQFontPostscriptNameKey)));
    // Families list their lighter faces first: the member without traits nearest to the regular weight.
    std::ptrdiff_t best = -1;
    // Only members with no symbolic traits at all compete here. The strict comparison keeps the
    // earlier member on a tie: distances of 3, 1 and 1 from the regular weight choose the second
    // member.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (traits[i].symbolicTraits != 0) continue;
        if (best < 0 || std::abs(traits[i].weight - kTQPlatformRegularWeight) <
                            std::abs(traits[std::size_t(best)].weight - kTQPlatformRegularWeight))
            best = std::ptrdiff_t(i);
    }
    if (best >= 0) return members[std::size_t(best)];
    // Reached when each member has some trait: the first that is neither bold nor italic will do,
    // whatever other traits it carries. If all are bold or italic, the family's first member is
    // taken.
    for (std::size_t i = 0; i < members.size(); ++i)
        if ((traits[i].symbolicTraits & (kTQPlatformBoldTrait | kTQPlatformItalicTrait)) == 0) return members[i];
    return members.front();
}

// ---- TQFontManager ------------------------------------------------------------------------------

TQFontManager& TQFontManager::fontManager() {
    // Function statics are destroyed in the reverse order of their making, so calling the platform
    // manager first lets a static instance there outlive this one. This manager's methods also
    // count on it being ready.
    TQPlatformFontManager::sharedManager();
    static TQFontManager manager;
    return manager;
}

// Runs the Locked method without the mutex, as no other thread can reach the object while it is
// being constructed.
TQFontManager::TQFontManager() { buildSystemFontListLocked(); }

// Answers a copy, so the caller can walk it without the mutex while a substitute is being added to
// the member list.
std::vector<Ref<const Dictionary>> TQFontManager::systemFontList() {
    std::lock_guard lock(mutex_);
    listLocked();
    return systemFontList_;
}

// The caller shares an immutable snapshot. When the families change, the manager drops its own
// pointer and makes a new vector, so one already handed out keeps its contents.
std::shared_ptr<const std::vector<TQFontListFamily>> TQFontManager::systemFontListFamilies() {
    std::lock_guard lock(mutex_);
    return listFamiliesLocked();
}

const std::shared_ptr<const std::vector<TQFontListFamily>>& TQFontManager::listFamiliesLocked() {
    if (listFamilies_) return listFamilies_;
    auto families = std::make_shared<std::vector<TQFontListFamily>>();
    // Two sources give the same families. Once the dictionaries are listed they are read,
    // substitutes among them; before that there can be no substitutes, since adding one makes the
    // whole list first, so names alone are enough and no dictionary is made.
    if (listed_) {
        families->reserve(systemFontList_.size());
        for (const auto& d : systemFontList_)
            families->push_back({stringOf(*d, kTQFontFamilyNameKey), isSubstitutedEntry(*d)});
    } else {
        // The families listLocked would list: those with members.
        const std::vector<QString>& sorted = sortedFamiliesLocked();
        families->reserve(sorted.size());
        // A cached dictionary proves that the family has members, so the platform is asked only
        // about families not yet handed out.
        for (const QString& family : sorted)
            if (familyToFamilyDictCache_.contains(family) ||
                !TQPlatformFontManager::sharedManager().availableMembersOfFontFamily(family).empty())
                families->push_back({family, false});
    }
    listFamilies_ = std::move(families);
    return listFamilies_;
}

void TQFontManager::buildSystemFontList() {
    std::lock_guard lock(mutex_);
    buildSystemFontListLocked();
}

// Forgets the list and every cache; families are listed (and their dictionaries made) when first
// asked for.
void TQFontManager::buildSystemFontListLocked() {
    // Substitutes live in the list and the caches emptied here, so a rebuild forgets those as
    // well. fonts_ is kept: a PostScript name asked for before still gives the same shared font
    // object afterwards.
    systemFontList_.clear();
    listed_ = false;
    sortedFamilies_.reset();
    listFamilies_.reset();
    postscriptNameToFamilyFaceNameCache_.clear();
    unlistedPostscriptNames_.clear();
    docxFontCache_.clear();
    familyToFamilyDictCache_.clear();
    systemFamilyStandIn_ = QString();
    characterSubstituteAnswers_.clear();
}

// The platform's families in the list's order (localized order without case), those beginning
// with "." left out.
const std::vector<QString>& TQFontManager::sortedFamiliesLocked() {
    // An optional, not an empty vector, marks "not made yet", so a platform without families is
    // not asked again on each call.
    if (sortedFamilies_) return *sortedFamilies_;
    std::vector<QString> families = TQPlatformFontManager::sharedManager().availableFontFamilies();
    std::erase_if(families, [](const QString& family) { return family.startsWith(QLatin1Char('.')); });
    std::sort(families.begin(), families.end(), familyListsBefore);
    sortedFamilies_ = std::move(families);
    return *sortedFamilies_;
}

// The dictionary of an installed family, made once and kept; null for a family without members.
Ref<const Dictionary> TQFontManager::installedFamilyDictionaryLocked(const QString& family) {
    if (auto it = familyToFamilyDictCache_.find(family); it != familyToFamilyDictCache_.end()) return it.value();
    const std::vector<TQPlatformFontMember> listed =
        TQPlatformFontManager::sharedManager().availableMembersOfFontFamily(family);
    std::vector<Ref<const Dictionary>> members;
    members.reserve(listed.size());
    for (const TQPlatformFontMember& m : listed) members.push_back(faceDictionary(m.postscriptName, m.faceName, false));
    // Returned before the cache is written, so a family without members is not remembered and the
    // platform is asked again next time.
    if (members.empty()) return nullptr;
    Ref<const Dictionary> chosen = determineDefaultFamilyMember(members);
    // The default is known only after all members are made, and dictionaries are not edited once
    // made, so the chosen one is replaced by a copy with the default flag. chosen then follows the
    // copy, which leaves the member array and the default-face key holding one and the same
    // object. members[i] and listed[i] match because both were filled in one pass.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i] != chosen) continue;
        members[i] = faceDictionary(listed[i].postscriptName, listed[i].faceName, false, true);
        chosen = members[i];
    }
    static const ObjectRef no = String::with(kNo);
    Ref<const Dictionary> d =
        makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{{kTQFontFamilyNameKey, String::with(family)},
                                                                     {kTQFontDefaultFaceDictionaryKey, chosen},
                                                                     {kTQFontIsSubstitutedKey, no},
                                                                     {kTQFontFamilyMembersKey, arrayOf(members)}});
    familyToFamilyDictCache_.insert(family, d);
    return d;
}

// The whole list, made of the families' dictionaries (those handed out already among them).
void TQFontManager::listLocked() {
    if (listed_) return;
    listed_ = true;
    // Cached dictionaries go into the list as they are, not as copies: getFamilyIndex finds a
    // family by comparing the references of list and cache.
    for (const QString& family : sortedFamiliesLocked()) {
        if (Ref<const Dictionary> d = installedFamilyDictionaryLocked(family))
            systemFontList_.push_back(d);
        else
            TQLog_imp(1, QStringLiteral("Font family %1 has no members"), family);
    }
}

Ref<const Dictionary> TQFontManager::determineDefaultFamilyMember(const std::vector<Ref<const Dictionary>>& members) {
    return TQDetermineDefaultFamilyMember(members, platformTraits);
}

Ref<TQFont> TQFontManager::getFontWithPostscriptName(const QString& postscriptName) {
    std::lock_guard lock(mutex_);
    return fontWithPostscriptNameLocked(postscriptName);
}

Ref<TQFont> TQFontManager::fontWithPostscriptNameLocked(const QString& postscriptName) {
    // Refused before the cache is consulted, so neither name can ever enter fonts_.
    if (postscriptName.isEmpty() || postscriptName == QLatin1String("LastResort")) return nullptr;
    if (auto it = fonts_.find(postscriptName); it != fonts_.end()) return it.value();
    Ref<TQFont> font = TQFont::fontWithPostscriptName(postscriptName);
    // A name that gives no font is not remembered, so it is looked up afresh each time and may
    // succeed later.
    if (font) fonts_.insert(postscriptName, font);
    return font;
}

namespace {

// The font of an installed name, else of fontconfig's match for it.
template <class Lookup>
Ref<TQFont> installedOrMatched(const QString& name, Lookup lookup) {
    // lookup is the caller's way to fontWithPostscriptNameLocked, so the mutex must be held and
    // both attempts share the font cache. The matched font goes through the same lookup, by its
    // own PostScript name, and the result can still be null.
    if (Ref<TQFont> font = lookup(name)) return font;
    if (auto matched = TQPlatformFontManager::sharedManager().fontMatchingFamily(name))
        return lookup(matched->postscriptName);
    return nullptr;
}

}  // namespace

Ref<TQFont> TQFontManager::getDefaultFont() {
    std::lock_guard lock(mutex_);
    return defaultFontLocked();
}

Ref<TQFont> TQFontManager::defaultFontLocked() {
    auto lookup = [this](const QString& name) { return fontWithPostscriptNameLocked(name); };
    // Fontconfig's match for Helvetica already serves where Helvetica is not installed; the second
    // family is tried only when that match gives no font either. The answer can be null, so
    // callers must check it.
    if (Ref<TQFont> font = installedOrMatched(QStringLiteral("Helvetica"), lookup)) return font;
    TQLog_imp(1, QStringLiteral("TQFontManager:getDefaultFont failed to find helvetica"));
    return installedOrMatched(QStringLiteral("LucidaGrande"), lookup);
}

// Makes the pair that stands for "any family" and "any face". The names asked for are Null
// objects, and the members are the generic faces under a dummy PostScript name, so these
// dictionaries describe a choice and never lead to a font.
void TQFontManager::anyDictionariesLocked() {
    if (anyFamilyDictionary_) return;
    std::vector<Ref<const Dictionary>> members;
    for (const QString& generic : TQCharacterFont::namesOfGenericFaces())
        members.push_back(faceDictionary(kDummyFont, generic, false));
    auto family = Dictionary::make();
    family->setObjectForKey(Null::null(), kTQFontFamilyNameKey);
    family->setObjectForKey(arrayOf(members), kTQFontFamilyMembersKey);
    anyFamilyDictionary_ = family;
    auto face = Dictionary::make();
    face->setObjectForKey(Null::null(), kTQFontFaceNameKey);
    face->setObjectForKey(String::with(kNo), kTQFontIsSubstitutedKey);
    face->setObjectForKey(String::with(kDummyFont), kTQFontPostscriptNameKey);
    anyFaceDictionary_ = face;
}

Ref<const Dictionary> TQFontManager::anyFamilyDictionary() {
    std::lock_guard lock(mutex_);
    anyDictionariesLocked();
    return anyFamilyDictionary_;
}

Ref<const Dictionary> TQFontManager::anyFaceDictionary() {
    std::lock_guard lock(mutex_);
    anyDictionariesLocked();
    return anyFaceDictionary_;
}

// The cache holds every family handed out and every substitute's family; before the whole list is
// made, an installed family's dictionary is made when first asked for.
Ref<const Dictionary> TQFontManager::familyDictionaryLocked(const QString& family) {
    auto it = familyToFamilyDictCache_.find(family);
    if (it != familyToFamilyDictCache_.end()) return it.value();
    // Once the whole list is made, a miss in the cache is final. Installed families with a leading
    // dot are refused before that point too, so the answer does not change with whether the list
    // has been made.
    if (listed_ || family.startsWith(QLatin1Char('.'))) return nullptr;
    return installedFamilyDictionaryLocked(family);
}

// The listed family, else for the system font's family the one fontconfig matches for it.
Ref<const Dictionary> TQFontManager::resolvedFamilyDictionaryLocked(const QString& family) {
    if (auto d = familyDictionaryLocked(family)) return d;
    if (family != kTQSystemFontFamilyName) return nullptr;
    if (systemFamilyStandIn_.isNull()) {
        auto matched = TQPlatformFontManager::sharedManager().fontMatchingFamily(family);
        systemFamilyStandIn_ = matched ? matched->family : QStringLiteral("");
    }
    return familyDictionaryLocked(systemFamilyStandIn_);
}

Ref<const Dictionary> TQFontManager::getFamilyDictionary(const QString& family) {
    std::lock_guard lock(mutex_);
    return familyDictionaryLocked(family);
}

std::int64_t TQFontManager::getFamilyIndex(const QString& family) {
    std::lock_guard lock(mutex_);
    // An index has meaning only in the complete list, so it is made first. The position holds
    // until a substitute family is inserted or the list is rebuilt.
    listLocked();
    const Ref<const Dictionary> d = familyDictionaryLocked(family);
    if (!d) return kNotFound;
    for (std::size_t i = 0; i < systemFontList_.size(); ++i)
        if (systemFontList_[i] == d) return std::int64_t(i);
    return kNotFound;
}

// A missing family or face means "any". A font comes back only when both are named and the face is
// found; the dictionaries tell the other cases apart, so a null font beside two dictionaries is a
// valid answer for a mixed choice.
Ref<TQFont> TQFontManager::fontWithFamilyFaceLocked(const TQFontName& family, const TQFontName& face,
                                                    Ref<const Dictionary>* familyDictionary,
                                                    Ref<const Dictionary>* faceDictionary) {
    Ref<const Dictionary> familyDict, faceDict;
    Ref<TQFont> font;
    if (!family) {
        anyDictionariesLocked();
        familyDict = anyFamilyDictionary_;
        if (!face) {
            faceDict = anyFaceDictionary_;
        } else {
            // Without a family only the generic face names are known. A face that is none of them
            // clears the family as well, so the caller gets two null dictionaries and not half an
            // answer.
            for (const auto& m : membersOf(*familyDict))
                if (stringOf(*m, kTQFontFaceNameKey) == *face) faceDict = m;
            if (!faceDict) familyDict = nullptr;
        }
    } else if ((familyDict = resolvedFamilyDictionaryLocked(*family))) {
        if (!face) {
            anyDictionariesLocked();
            faceDict = anyFaceDictionary_;
        } else {
            const std::vector<Ref<const Dictionary>> members = membersOf(*familyDict);
            for (const auto& m : members)
                if (stringOf(*m, kTQFontFaceNameKey) == *face) faceDict = m;
            // The system font's stand-in family has faces of other names.
            if (!faceDict && stringOf(*familyDict, kTQFontFamilyNameKey) != *family) {
                const TQFontName converted =
                    convertGenericFaceLocked(TQCharacterFont::faceNameToGenericFaceName(*face), *familyDict);
                for (const auto& m : members)
                    if (converted && stringOf(*m, kTQFontFaceNameKey) == *converted) faceDict = m;
            }
            if (faceDict) {
                font = fontWithPostscriptNameLocked(stringOf(*faceDict, kTQFontPostscriptNameKey));
                // The face is listed but gave no font. Another family's font is answered in its
                // place, while the face dictionary still describes the face that was asked for.
                if (!font)
                    font = installedOrMatched(QStringLiteral("LucidaGrande"), [this](const QString& name) {
                        return fontWithPostscriptNameLocked(name);
                    });
            } else {
                familyDict = nullptr;
            }
        }
    }
    // Written on failure too, with null, so a caller never reads what its variables held before
    // the call.
    if (familyDictionary) *familyDictionary = familyDict;
    if (faceDictionary) *faceDictionary = faceDict;
    return font;
}

Ref<TQFont> TQFontManager::getFontWithFamilyFace(const TQFontName& family, const TQFontName& face,
                                                 Ref<const Dictionary>* familyDictionary,
                                                 Ref<const Dictionary>* faceDictionary) {
    std::lock_guard lock(mutex_);
    return fontWithFamilyFaceLocked(family, face, familyDictionary, faceDictionary);
}

Ref<TQFont> TQFontManager::getFontWithFamilyFace(const TQFontName& family, const TQFontName& face,
                                                 bool* isSubstituted) {
    // Takes no lock here because the overload it calls does. A face that is not found counts as
    // not substituted.
    Ref<const Dictionary> faceDict;
    Ref<TQFont> font = getFontWithFamilyFace(family, face, nullptr, &faceDict);
    if (isSubstituted) *isSubstituted = faceDict && isSubstitutedEntry(*faceDict);
    return font;
}

Ref<TQFont> TQFontManager::getFontWithFamilyFace(const TQFontName& family, const TQFontName& face) {
    return getFontWithFamilyFace(family, face, nullptr, nullptr);
}

QString TQFontManager::getPostscriptNameWithFamilyFace(const QString& family, const QString& face) {
    std::lock_guard lock(mutex_);
    if (auto d = familyDictionaryLocked(family))
        for (const auto& m : membersOf(*d))
            if (stringOf(*m, kTQFontFaceNameKey) == face) return stringOf(*m, kTQFontPostscriptNameKey);
    return {};
}

bool TQFontManager::familyFaceWithPostscriptNameLocked(QString* family, QString* face, const QString& postscriptName) {
    auto it = postscriptNameToFamilyFaceNameCache_.find(postscriptName);
    if (it == postscriptNameToFamilyFaceNameCache_.end()) {
        // Names that were searched for in vain are remembered, as the search below may walk the
        // whole list. addSubstituteLocked clears this set, because a new substitute can bring a
        // name that was missing before.
        if (unlistedPostscriptNames_.contains(postscriptName)) return false;
        // Before the whole list is made there are no substitutes: the first family in the list's
        // order with a member of the name (the least of the families the platform finds holding
        // one, so that a start asking one name neither lists nor sorts the families).
        if (!listed_) {
            std::optional<std::pair<QString, QString>> first;
            for (TQFamilyFaceName& held : TQPlatformFontManager::sharedManager().familiesWithMember(postscriptName)) {
                if (held.family.startsWith(QLatin1Char('.'))) continue;
                // Keeps the least family in list order in one pass, without sorting: of "Beta" and
                // "alpha" the second is kept, since case does not count. The comparison reads
                // held.family before it is moved from.
                if (!first || familyListsBefore(held.family, first->first))
                    first.emplace(std::move(held.family), std::move(held.face));
            }
            if (first) it = postscriptNameToFamilyFaceNameCache_.insert(postscriptName, *first);
        }
        // A substitute's face carries the name of an installed font: installed families first.
        for (bool substituted : {false, true}) {
            if (!listed_ || it != postscriptNameToFamilyFaceNameCache_.end()) break;
            for (const auto& d : systemFontList_) {
                for (const auto& m : membersOf(*d)) {
                    if (isSubstitutedEntry(*m) != substituted) continue;
                    if (stringOf(*m, kTQFontPostscriptNameKey) != postscriptName) continue;
                    it = postscriptNameToFamilyFaceNameCache_.insert(
                        postscriptName, {stringOf(*d, kTQFontFamilyNameKey), stringOf(*m, kTQFontFaceNameKey)});
                    break;
                }
                if (it != postscriptNameToFamilyFaceNameCache_.end()) break;
            }
            if (it != postscriptNameToFamilyFaceNameCache_.end()) break;
        }
        if (it == postscriptNameToFamilyFaceNameCache_.end()) {
            unlistedPostscriptNames_.insert(postscriptName);
            return false;
        }
    }
    // Either pointer may be null when the caller needs only the other name. On a false return
    // neither is written, so callers can go on to another kind of match with the same variables.
    if (family) *family = it.value().first;
    if (face) *face = it.value().second;
    return true;
}

bool TQFontManager::getFontFamilyFaceWithPostscriptName(QString* family, QString* face, const QString& postscriptName) {
    std::lock_guard lock(mutex_);
    return familyFaceWithPostscriptNameLocked(family, face, postscriptName);
}

// Turns a generic face into the name of a real member. Only a family without members gives no
// name, so a caller with a usable family can count on an answer.
TQFontName TQFontManager::convertGenericFaceLocked(const QString& genericFace, const Dictionary& familyDictionary) {
    const std::vector<Ref<const Dictionary>> members = membersOf(familyDictionary);
    if (members.empty()) return std::nullopt;
    // Of the members whose face names stand for the generic face, the one nearest to its traits
    // and weight (families list their lighter faces first).
    const GenericTraits wanted = genericTraits(genericFace);
    const Dictionary* best = nullptr;
    std::tuple<int, int, int> bestScore;
    for (const auto& m : members) {
        const QString name = stringOf(*m, kTQFontFaceNameKey);
        if (TQCharacterFont::faceNameToGenericFaceName(name) != genericFace) continue;
        const auto face =
            TQPlatformFontManager::sharedManager().platformFontWithName(stringOf(*m, kTQFontPostscriptNameKey));
        const std::uint32_t traits = face ? face->traits() : wanted.traits;
        // Tuples compare from left to right: wrong traits outweigh any distance in weight, and
        // weight outweighs the width's distance from 100. A score of (0, 3, 0) therefore beats (1,
        // 0, 0), and (0, 0, 25) beats (0, 3, 0).
        const std::tuple<int, int, int> score{traits != wanted.traits ? 1 : 0,
                                              face ? std::abs(face->weight - wanted.weight) : 0,
                                              face ? std::abs(face->width - 100) : 0};
        // The strict comparison leaves an equal score with the earlier member.
        if (!best || score < bestScore) {
            best = m.get();
            bestScore = score;
        }
    }
    if (best) return stringOf(*best, kTQFontFaceNameKey);
    // No member's name stands for the generic face, so the family's first face is answered.
    return stringOf(*members.front(), kTQFontFaceNameKey);
}

TQFontName TQFontManager::convertGenericFaceNameToFaceNameInFamily(const QString& genericFace, const QString& family) {
    std::lock_guard lock(mutex_);
    auto d = familyDictionaryLocked(family);
    if (!d) {
        TQLog_imp(1, QStringLiteral("%1 Family: \"%2\" not found"),
                  QStringLiteral("-[TQFontManager convertGenericFaceName:toFaceNameInFamily:]"), family);
        return std::nullopt;
    }
    return convertGenericFaceLocked(genericFace, *d);
}

TQFontName TQFontManager::defaultFaceNameOfFamily(const QString& family) {
    std::lock_guard lock(mutex_);
    auto d = familyDictionaryLocked(family);
    if (!d) return std::nullopt;
    // A family made up for a substitute has no default-face entry; its first member serves then.
    if (const Dictionary* def = d->valueForKey<Dictionary>(kTQFontDefaultFaceDictionaryKey))
        return stringOf(*def, kTQFontFaceNameKey);
    const auto members = membersOf(*d);
    if (members.empty()) return std::nullopt;
    return stringOf(*members.front(), kTQFontFaceNameKey);
}

Ref<TQFont> TQFontManager::matchedFontLocked(const QString& family, const QString& face) {
    const QString generic = TQCharacterFont::faceNameToGenericFaceName(face);
    // The generic name is searched for both words, so "Bold Italic" sets both bits, while
    // "Regular" asks fontconfig with no traits.
    std::uint32_t traits = 0;
    if (generic.contains(QLatin1String("Bold"))) traits |= kTQPlatformBoldTrait;
    if (generic.contains(QLatin1String("Italic"))) traits |= kTQPlatformItalicTrait;
    const auto matched = TQPlatformFontManager::sharedManager().fontMatchingFamily(family, traits);
    return matched ? fontWithPostscriptNameLocked(matched->postscriptName) : nullptr;
}

Ref<TQFont> TQFontManager::getMatchedFontForFamilyFace(const QString& family, const QString& face) {
    std::lock_guard lock(mutex_);
    return matchedFontLocked(family, face);
}

// Tries three sources in turn: fontconfig's match for the family with the face's traits, the
// system family in the nearest face, and the default font. Whatever is found is listed under the
// name asked for, so later lookups of that family and face succeed. Null only when all three fail.
Ref<TQFont> TQFontManager::makeSubstituteForFamilyFace(const QString& family, const QString& face) {
    Ref<TQFont> font;
    bool added = false;
    {
        std::lock_guard lock(mutex_);
        const QString generic = TQCharacterFont::faceNameToGenericFaceName(face);
        font = matchedFontLocked(family, face);
        if (!font)
            if (auto system = resolvedFamilyDictionaryLocked(kTQSystemFontFamilyName))
                if (const TQFontName systemFace = convertGenericFaceLocked(generic, *system))
                    font =
                        fontWithFamilyFaceLocked(stringOf(*system, kTQFontFamilyNameKey), systemFace, nullptr, nullptr);
        if (!font) font = defaultFontLocked();
        if (font) added = addSubstituteLocked(family, face, font);
    }
    // Posted after the block has released the mutex: an observer that calls back into the manager
    // would otherwise wait on a lock its own thread holds.
    if (added) NotificationCenter::defaultCenter().postNotificationName(TQFontManagerAddedSubstitutedFontFamily, this);
    return font;
}

void TQFontManager::addSubstitutedFontToSystemFontList(const QString& family, const QString& face,
                                                       const Ref<TQFont>& font) {
    bool added = false;
    {
        std::lock_guard lock(mutex_);
        added = addSubstituteLocked(family, face, font);
    }
    if (added) NotificationCenter::defaultCenter().postNotificationName(TQFontManagerAddedSubstitutedFontFamily, this);
}

// Answers whether a new family was listed, not whether a face was added. A face added to a family
// already listed gives false, and so no notification, as the list of families has not changed.
bool TQFontManager::addSubstituteLocked(const QString& family, const QString& face, const Ref<TQFont>& font) {
    if (!font) return false;
    // The list must be complete before anything is put into it: listLocked appends the installed
    // families and would otherwise place them behind the substitute.
    listLocked();
    Ref<const Dictionary> familyDict = familyDictionaryLocked(family);
    std::vector<Ref<const Dictionary>> members;
    if (familyDict) {
        members = membersOf(*familyDict);
        // A face the family already has, installed or substituted, is left alone, so repeated
        // calls add nothing.
        for (const auto& m : members)
            if (stringOf(*m, kTQFontFaceNameKey) == face) return false;
    }
    const Ref<const Dictionary> faceDict = faceDictionary(font->postscriptName(), face, true);
    // Goes before the first face whose name sorts after the new one. Adding "Italic" to "Bold",
    // "Regular" passes "Bold", stops at "Regular" and gives "Bold", "Italic", "Regular". Without a
    // later name it goes to the end.
    auto at = std::find_if(members.begin(), members.end(),
                           [&](const auto& m) { return compareNames(stringOf(*m, kTQFontFaceNameKey), face) > 0; });
    members.insert(at, faceDict);
    // Changes a copy, so dictionaries handed out earlier stay as their holders know them. The copy
    // also brings along the installed family's default face and its flag.
    auto updated = familyDict ? makeRef<Dictionary>(*familyDict) : Dictionary::make();
    // Only a family made here is marked as substituted. An installed family that gains a face
    // keeps its own flag, and the face alone carries the mark.
    if (!familyDict) {
        updated->setObjectForKey(String::with(family), kTQFontFamilyNameKey);
        updated->setObjectForKey(String::with(kYes), kTQFontIsSubstitutedKey);
    }
    updated->setObjectForKey(arrayOf(members), kTQFontFamilyMembersKey);
    if (familyDict) {
        std::replace(systemFontList_.begin(), systemFontList_.end(), familyDict, Ref<const Dictionary>(updated));
    } else {
        auto place = std::find_if(systemFontList_.begin(), systemFontList_.end(), [&](const auto& d) {
            return compareNames(stringOf(*d, kTQFontFamilyNameKey), family) > 0;
        });
        systemFontList_.insert(place, updated);
    }
    // The same object goes into the list and the cache; getFamilyIndex would not find the family
    // if the two differed.
    familyToFamilyDictCache_.insert(family, updated);
    // A face added to a known family changes neither names nor flags in the family list, so that
    // snapshot can stay.
    if (!familyDict) listFamilies_.reset();
    // Both caches may hold "not found" for names the new face or family now answers, so they are
    // emptied.
    unlistedPostscriptNames_.clear();
    docxFontCache_.clear();
    return !familyDict;
}

bool TQFontManager::matchMSStyleLocked(const QString& name, QString* family, QString* face) {
    // The list's families by name: only the family matched has its dictionary made.
    const std::shared_ptr<const std::vector<TQFontListFamily>> families = listFamiliesLocked();
    const QString* bestName = nullptr;
    // The longest family name that begins the text wins. With "Arial" and "Arial Narrow" listed,
    // "Arial Narrow Bold" takes the second; mid(12) leaves " Bold", trimmed to "Bold". The test is
    // case-sensitive.
    for (const TQFontListFamily& listed : *families)
        if ((!bestName || listed.name.size() > bestName->size()) && name.startsWith(listed.name))
            bestName = &listed.name;
    const Ref<const Dictionary> best = bestName ? familyDictionaryLocked(*bestName) : nullptr;
    if (!best) return false;
    const qsizetype bestLength = bestName->size();
    QString rest = name.mid(bestLength).trimmed();
    if (rest.isEmpty()) rest = QStringLiteral("Regular");
    const std::vector<Ref<const Dictionary>> members = membersOf(*best);
    QString faceName;
    // Starts below zero so that a match of any length counts, and a value still negative after the
    // loop means that no face matched.
    qsizetype faceLength = -1;
    for (const auto& m : members) {
        const QString candidate = stringOf(*m, kTQFontFaceNameKey);
        // The longest face name wins here too: for "Bold Italic" the candidate "Bold" gives way to
        // "Bold Italic" in whichever order they are listed.
        if (candidate.size() > faceLength && rest.startsWith(candidate)) {
            faceName = candidate;
            faceLength = candidate.size();
        }
    }
    // Without a face of that name, the family's default face (its lightest may come first).
    if (faceLength < 0 && !members.empty())
        faceName = stringOf(*determineDefaultFamilyMember(members), kTQFontFaceNameKey);
    if (family) *family = stringOf(*best, kTQFontFamilyNameKey);
    if (face) *face = faceName;
    // True means that the family was matched; the face may be the default one and not the one the
    // name spelled out.
    return true;
}

bool TQFontManager::matchMSStyleFontName(const QString& name, QString* family, QString* face) {
    std::lock_guard lock(mutex_);
    return matchMSStyleLocked(name, family, face);
}

bool TQFontManager::getFontFamilyFaceWithRTFFontName(QString* family, QString* face, const QString& rtfFontName,
                                                     int rtfFontType, bool tryPostscriptName) {
    {
        // The mutex covers the two lookups alone, since the fallback below reads nothing of the
        // manager. The exact PostScript name goes first because the style match is looser and
        // needs only a family name at the start.
        std::lock_guard lock(mutex_);
        if (tryPostscriptName && familyFaceWithPostscriptNameLocked(family, face, rtfFontName)) return true;
        if (matchMSStyleLocked(rtfFontName, family, face)) return true;
    }
    QString fallbackFamily, fallbackFace = QStringLiteral("Regular");
    // Neither lookup knew the name, so the font type chooses a family by convention, without
    // checking that it is installed.
    switch (rtfFontType) {
    case 0:
    case 2:
    case 7: fallbackFamily = QStringLiteral("Helvetica Neue"); break;
    case 1: fallbackFamily = QStringLiteral("Times New Roman"); break;
    case 3: fallbackFamily = QStringLiteral("Courier New"); break;
    case 4: fallbackFamily = QStringLiteral("Zapfino"); break;
    case 6: fallbackFamily = QStringLiteral("Symbol"); break;
    case 5:
        fallbackFamily = QStringLiteral("Apple Chancery");
        fallbackFace = QStringLiteral("Chancery");
        break;
    // An unknown type leaves the caller's family and face as they were.
    default: return false;
    }
    if (family) *family = fallbackFamily;
    if (face) *face = fallbackFace;
    // False although both names may now be set: it tells the caller that they are a fallback by
    // type and not a match for the font name.
    return false;
}

Ref<const TQCharacterFont> TQFontManager::getCharacterFontWithDOCXFontName(const QString& name) {
    std::lock_guard lock(mutex_);
    // A null value found here is an answer too: the name was tried before and matched nothing.
    if (const auto it = docxFontCache_.constFind(name); it != docxFontCache_.cend()) return it.value();
    QString family, face;
    // The style match runs only when the PostScript lookup fails, and that lookup writes neither
    // string in that case.
    const bool found =
        familyFaceWithPostscriptNameLocked(&family, &face, name) || matchMSStyleLocked(name, &family, &face);
    Ref<const TQCharacterFont> font = found ? TQCharacterFont::characterFontWithFamilyFace(family, face) : nullptr;
    docxFontCache_.insert(name, font);
    return font;
}

namespace {

// 0xFFFF is the code for a character the font cannot show. A null font counts as having no glyph,
// so callers can pass a lookup's result directly.
bool hasGlyph(const Ref<TQFont>& font, char32_t character) { return font && font->getGlyphID(character) != 0xFFFF; }

}  // namespace

// Characters such as the comma are shared among scripts, so their own script cannot point to a
// font and the surrounding text has to.
bool TQIsCommonOrInheritedCharacter(char32_t character) {
    const QChar::Script script = QChar::script(character);
    return script == QChar::Script_Common || script == QChar::Script_Inherited;
}

Ref<TQFont> TQFontManager::substituteFontForScript(const TQFont& font, int script) {
    std::lock_guard lock(mutex_);
    return scriptSubstituteLocked(font.postscriptName(), script);
}

bool TQFontManager::hasSubstituteForScript(const TQFont& font, int script) {
    std::lock_guard lock(mutex_);
    return substituteFontCache_.hasSubstituteForFont(font.postscriptName(), script);
}

// One font serves a whole script: it is found by the script's representative letter and kept per
// PostScript name, so that a run is not split among several fallback fonts.
Ref<TQFont> TQFontManager::scriptSubstituteLocked(const QString& postscriptName, int script) {
    if (substituteFontCache_.hasSubstituteForFont(postscriptName, script))
        return substituteFontCache_.lookupSubstituteForFont(postscriptName, script);
    const char32_t letter = TQSubstituteRepresentativeLetter(script);
    // Nothing is cached on this path, so hasSubstituteForScript stays false for a script without a
    // letter.
    if (letter == 0) return nullptr;
    Ref<TQFont> found;
    const QString proposed =
        TQPlatformFontManager::sharedManager().substituteFontToFontWithName(postscriptName, letter, script);
    // The platform's proposal is accepted only if the loaded font has a glyph for the letter.
    if (!proposed.isNull())
        if (Ref<TQFont> f = fontWithPostscriptNameLocked(proposed); hasGlyph(f, letter)) found = f;
    // Stored even when nothing was found, which limits the platform search to one for each font
    // and script.
    substituteFontCache_.cacheFontAsSubstituteForFontAndScript(found, postscriptName, script);
    return found;
}

// Tries the widest answer first: the context script's font, then that of the character's own
// script, and last a font for this one character. A script's font is passed over if it lacks the
// character, so any font returned has a glyph for it.
Ref<TQFont> TQFontManager::substituteFontToFontWithCharacter(const TQFont& font, char32_t character,
                                                             int contextScript) {
    const int script = int(TQUDBGetCharacterScript(character));
    const QString& name = font.postscriptName();
    std::lock_guard lock(mutex_);
    // Keeps shared characters in the font of the text around them: a comma with script 0 and
    // contextScript 1 first tries the font found for Hebrew alef.
    if (script == 0 && contextScript != 0 && TQIsCommonOrInheritedCharacter(character))
        if (Ref<TQFont> f = scriptSubstituteLocked(name, contextScript); hasGlyph(f, character)) return f;
    // For script 0 this gives null, as that slot has no letter, and the search goes on to the
    // single character.
    if (Ref<TQFont> f = scriptSubstituteLocked(name, script); hasGlyph(f, character)) return f;
    // The context script is not part of the key because the search below does not use it; the
    // character's own script follows from the character.
    const std::pair<QString, char32_t> key{name, character};
    if (const auto answered = characterSubstituteAnswers_.constFind(key);
        answered != characterSubstituteAnswers_.cend())
        return answered.value();
    // Stays null if the proposal cannot be loaded or lacks the character, and that null is
    // remembered like any other answer.
    Ref<TQFont> candidate;
    const QString proposed =
        TQPlatformFontManager::sharedManager().substituteFontToFontWithName(name, character, script);
    if (!proposed.isNull())
        if (Ref<TQFont> f = fontWithPostscriptNameLocked(proposed); hasGlyph(f, character)) candidate = f;
    // Emptied as a whole at the limit and before the insert, so the cache cannot grow past it; the
    // cost is that earlier answers have to be searched for again.
    if (characterSubstituteAnswers_.size() >= kTQMostCharacterSubstituteAnswers) characterSubstituteAnswers_.clear();
    characterSubstituteAnswers_.insert(key, candidate);
    return candidate;
}

}  // namespace kavrit
