/*
 * Answers font questions from fontconfig's data: the faces of a family, the face with a given
 * PostScript name, and the installed face nearest to a request. What fontconfig returns is copied
 * into plain TQFontFace values, so nothing handed out points into its memory. The questions about
 * a family's members go through membersOfFamily, which lists a family once, keeps it under a
 * normalised name until purge, and returns a copy that is then searched without the mutex.
 * Substitute and PostScript look-ups hold the mutex themselves and ask fontconfig each time.
 */
#include "shaping/TQFontconfigFontManager.h"

#include "model/styles/TQCharacterFont.h"

#include "platform/foundation/StringFormat.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kavrit {

namespace {

// A unique_ptr calls its deleter only for a non-null pointer, so the three deleters need no null
// check.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

// The characters belong to the pattern, so they are copied before the pattern is destroyed. A
// missing property, or an n past its last value, gives an empty string.
QString stringAt(FcPattern* pattern, const char* object, int n) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Reads the first value only. A fraction is cut towards zero (80.7 gives 80); a missing property
// or one that is no number gives the fallback.
int intOf(FcPattern* pattern, const char* object, int fallback) {
    int value = 0;
    if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch) return value;
    double d = 0;
    if (FcPatternGetDouble(pattern, object, 0, &d) == FcResultMatch) return static_cast<int>(d);
    return fallback;
}

// Case and blanks ignored, as fontconfig compares family names.
QString familyKey(const QString& family) {
    // "DejaVu Sans" and "dejavusans" both give "dejavusans". Only the space character is dropped;
    // hyphens and tabs stay and keep names apart.
    QString key;
    key.reserve(family.size());
    for (QChar c : family)
        if (c != QLatin1Char(' ')) key.append(c.toLower());
    return key;
}

// The face as listed under the family name at index familyIndex (its style at the same index,
// else its first style).
TQFontFace faceFromPattern(FcPattern* pattern, int familyIndex) {
    TQFontFace f;
    f.family = stringAt(pattern, FC_FAMILY, familyIndex);
    f.face = stringAt(pattern, FC_STYLE, familyIndex);
    // With families {A, B} and the single style {Regular}, index 1 has no style of its own and
    // takes "Regular".
    if (f.face.isEmpty()) f.face = stringAt(pattern, FC_STYLE, 0);
    f.postScriptName = stringAt(pattern, FC_POSTSCRIPT_NAME, 0);
    f.file = stringAt(pattern, FC_FILE, 0);
    f.index = intOf(pattern, FC_INDEX, 0);
    f.weight = intOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    f.slant = intOf(pattern, FC_SLANT, FC_SLANT_ROMAN);
    f.width = intOf(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    return f;
}

// The loop ends because fontconfig stops reporting a match once i passes the last family name.
int familyIndexIn(FcPattern* pattern, const QString& key) {
    for (int i = 0;; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, i, &value) != FcResultMatch) return -1;
        if (familyKey(QString::fromUtf8(reinterpret_cast<const char*>(value))) == key) return i;
    }
}

// FcFontList fills in only the properties named here, so whatever faceFromPattern reads must be in
// this list or it would get its fallback. The cast gives the variable argument list a terminator
// of pointer size.
FcObjectSet* listedObjects() {
    return FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                            static_cast<char*>(nullptr));
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Bold and italic must agree exactly; width and weight only rank what is left, a unit of width
// counting as four of weight. For a wish of weight 80 and width 100, a face of weight 50 and width
// 100 scores 30 and beats one of weight 80 and width 87, which scores 52. On a tie the earlier
// face wins. The result points into faces, which must outlive it.
const TQFontFace* nearest(const std::vector<TQFontFace>& faces, bool bold, bool italic, int nearWeight, int nearWidth) {
    const TQFontFace* best = nullptr;
    int bestScore = 0;
    for (const auto& f : faces) {
        if (f.isBold() != bold || f.isItalic() != italic) continue;
        const int score = std::abs(f.width - nearWidth) * 4 + std::abs(f.weight - nearWeight);
        if (!best || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

// Demibold already counts as bold, while medium does not.
bool TQFontFace::isBold() const { return weight >= FC_WEIGHT_DEMIBOLD; }
// Oblique faces count as italic too.
bool TQFontFace::isItalic() const { return slant != FC_SLANT_ROMAN; }
std::uint32_t TQFontFace::traits() const {
    return (isBold() ? kTQCharacterFontBoldTrait : 0) | (isItalic() ? kTQCharacterFontItalicTrait : 0);
}

// Family and face are compared besides file and index because one file can be listed under several
// family names.
bool TQFontconfigFont::isEqual(const Object& other) const {
    if (&other == this) return true;
    auto o = dynamic_cast<const TQFontconfigFont*>(&other);
    return o && o->face_.file == face_.file && o->face_.index == face_.index && o->face_.family == face_.family &&
           o->face_.face == face_.face;
}

// Equal fonts share file and index, so their hashes agree; fonts that differ only in the family
// they were listed under collide, which a hash allows.
std::size_t TQFontconfigFont::hash() const { return qHash(face_.file) ^ static_cast<std::size_t>(face_.index); }

QString TQFontconfigFont::description() const {
    return TQFormat(QStringLiteral("%1 \"%2\" %3 %4 (%5)"), Object::description(), face_.postScriptName, face_.family,
                    face_.face, face_.file);
}

TQFontconfigFontManager& TQFontconfigFontManager::shared() {
    static TQFontconfigFontManager manager;
    return manager;
}

// The configuration is the manager's own, not fontconfig's current one, so each query has to be
// given config_. It is null if loading failed.
TQFontconfigFontManager::TQFontconfigFontManager() : config_(FcInitLoadConfigAndFonts()) {}

TQFontconfigFontManager::~TQFontconfigFontManager() {
    if (config_) FcConfigDestroy(config_);
}

void TQFontconfigFontManager::purge() {
    std::lock_guard lock(mutex_);
    // The lists go even when the configuration is still current; they are made again on demand.
    // Without a configuration, loading is tried again.
    families_.clear();
    if (config_ && FcConfigUptoDate(config_)) return;
    if (config_) FcConfigDestroy(config_);
    config_ = FcInitLoadConfigAndFonts();
}

std::vector<TQFontFace> TQFontconfigFontManager::listFamily(const QString& family) {
    std::vector<TQFontFace> faces;
    const QString key = familyKey(family);
    if (key.isEmpty()) return faces;
    PatternPtr pattern(FcPatternCreate());
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    ObjectSetPtr objects(listedObjects());
    FontSetPtr set(FcFontList(config_, pattern.get(), objects.get()));
    if (!set) return faces;
    for (int i = 0; i < set->nfont; ++i) {
        // A font may carry several family names. The index picks the requested one, so the face is
        // reported under that name and not under the font's first.
        const int familyIndex = familyIndexIn(set->fonts[i], key);
        if (familyIndex < 0) continue;
        faces.push_back(faceFromPattern(set->fonts[i], familyIndex));
    }
    // Width counts by its distance from normal, so 87 and 113 tie. File and index come last to
    // settle which copy of a face is kept below, whatever order fontconfig lists them in.
    std::sort(faces.begin(), faces.end(), [](const TQFontFace& a, const TQFontFace& b) {
        const int wa = std::abs(a.width - FC_WIDTH_NORMAL), wb = std::abs(b.width - FC_WIDTH_NORMAL);
        if (wa != wb) return wa < wb;
        if (a.weight != b.weight) return a.weight < b.weight;
        if (a.slant != b.slant) return a.slant < b.slant;
        if (a.face != b.face) return a.face < b.face;
        if (a.file != b.file) return a.file < b.file;
        return a.index < b.index;
    });
    // One face per name (the same face may be installed in several files).
    std::vector<TQFontFace> unique;
    for (auto& f : faces) {
        bool seen = false;
        for (const auto& u : unique) seen = seen || sameName(u.face, f.face);
        if (!seen) unique.push_back(std::move(f));
    }
    return unique;
}

std::vector<TQFontFace> TQFontconfigFontManager::membersOfFamily(const QString& family) {
    std::lock_guard lock(mutex_);
    const QString key = familyKey(family);
    auto it = families_.find(key);
    // An unknown family is kept as an empty list, so it stays unknown until purge.
    if (it == families_.end()) it = families_.insert(key, listFamily(family));
    return it.value();
}

std::optional<TQFontFace> TQFontconfigFontManager::faceOfFamily(const QString& family, const QString& face) {
    for (const auto& f : membersOfFamily(family))
        if (sameName(f.face, face)) return f;
    return std::nullopt;
}

std::optional<TQFontFace> TQFontconfigFontManager::substituteForFamilyFace(const QString& family, const QString& face) {
    // The mutex is not recursive: calling membersOfFamily from here would deadlock.
    std::lock_guard lock(mutex_);
    PatternPtr pattern(FcPatternCreate());
    const QByteArray familyUtf8 = family.toUtf8();
    const QByteArray faceUtf8 = face.toUtf8();
    if (!familyUtf8.isEmpty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.constData()));
    if (!faceUtf8.isEmpty())
        FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(faceUtf8.constData()));
    // FcFontMatch expects both substitutions first: the configuration's rules, then defaults for
    // what is still unset. It returns the closest font, which may be of quite another family.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config_, pattern.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;
    return faceFromPattern(match.get(), 0);
}

std::optional<TQFontFace> TQFontconfigFontManager::fontWithPostScriptName(const QString& postScriptName) {
    if (postScriptName.isEmpty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    PatternPtr pattern(FcPatternCreate());
    const QByteArray utf8 = postScriptName.toUtf8();
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(utf8.constData()));
    ObjectSetPtr objects(listedObjects());
    FontSetPtr set(FcFontList(config_, pattern.get(), objects.get()));
    // Unlike a match, a list holds only fonts that really have the name. If several files do, the
    // first listed is taken.
    if (!set || set->nfont == 0) return std::nullopt;
    return faceFromPattern(set->fonts[0], 0);
}

std::optional<TQFontFace> TQFontconfigFontManager::faceOfFamilyForGenericFaceName(const QString& family,
                                                                                  const QString& genericFace) {
    const std::vector<TQFontFace> members = membersOfFamily(family);
    // An exact name wins, then traits, then the generic name a face maps to. For "Bold" in a
    // family with faces of weight 180 and 210, the second is taken, being 10 from 200 instead of
    // 20. The last step is reached only when no member has that pair of traits.
    for (const auto& f : members)
        if (sameName(f.face, genericFace)) return f;
    const bool bold = genericFace.contains(QStringLiteral("Bold"));
    const bool italic = genericFace.contains(QStringLiteral("Italic"));
    if (const TQFontFace* f =
            nearest(members, bold, italic, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, FC_WIDTH_NORMAL))
        return *f;
    for (const auto& f : members)
        if (TQCharacterFont::faceNameToGenericFaceName(f.face) == genericFace) return f;
    return std::nullopt;
}

std::optional<TQFontFace> TQFontconfigFontManager::faceOfFamilyWithTraits(const QString& family, bool bold, bool italic,
                                                                          int nearWeight, int nearWidth) {
    const std::vector<TQFontFace> members = membersOfFamily(family);
    if (const TQFontFace* f = nearest(members, bold, italic, nearWeight, nearWidth)) return *f;
    return std::nullopt;
}

std::optional<TQFontFace> TQFontconfigFontManager::defaultFaceOfFamily(const QString& family) {
    const std::vector<TQFontFace> members = membersOfFamily(family);
    if (members.empty()) return std::nullopt;
    // A family without an upright, non-bold face falls back to its first member, the lightest of
    // those nearest to normal width.
    if (const TQFontFace* f = nearest(members, false, false, FC_WEIGHT_REGULAR, FC_WIDTH_NORMAL)) return *f;
    return members.front();
}

}  // namespace kavrit
