#pragma once
// The font manager over fontconfig: the installed families and their member faces, exact look-ups
// by family and face or by PostScript name, substitutes for missing fonts, and the face of a
// family that stands for a generic face name or a pair of traits. Families are listed once and
// kept; every call is guarded by one mutex, so the manager serves any thread.

#include "platform/foundation/Object.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

struct _FcConfig;

namespace kavrit {

// One installed face, as listed under a family name.
struct TQFontFace {
    QString family;          // the family name it was found under
    QString face;            // its style name within that family
    QString postScriptName;  // may be empty
    QString file;
    int index = 0;
    int weight = 80;  // fontconfig weight (80 regular, 200 bold)
    int slant = 0;    // fontconfig slant (0 roman)
    int width = 100;  // fontconfig width (100 normal)

    bool isBold() const;
    bool isItalic() const;
    // kTQCharacterFontItalicTrait | kTQCharacterFontBoldTrait.
    std::uint32_t traits() const;
};

// The platform font object behind a font value.
class TQFontconfigFont final : public Object {
public:
    explicit TQFontconfigFont(TQFontFace face) : face_(std::move(face)) {}
    const TQFontFace& face() const { return face_; }
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString description() const override;

private:
    TQFontFace face_;
};

class TQFontconfigFontManager {
public:
    static TQFontconfigFontManager& shared();

    // The family's faces: normal widths first, then by weight, slant and name; empty for an
    // unknown family. Family names are compared as fontconfig does (case and blanks ignored).
    std::vector<TQFontFace> membersOfFamily(const QString& family);
    bool hasFamily(const QString& family) { return !membersOfFamily(family).empty(); }
    // The member whose face name equals face (case ignored).
    std::optional<TQFontFace> faceOfFamily(const QString& family, const QString& face);
    // The installed font fontconfig picks for a family and face that are not installed.
    std::optional<TQFontFace> substituteForFamilyFace(const QString& family, const QString& face);
    std::optional<TQFontFace> fontWithPostScriptName(const QString& postScriptName);
    // The member that stands for a generic face name ("Regular", "Bold", "Italic", "Bold Italic"):
    // one named so, else the nearest with the generic face's traits, else one whose name maps to it.
    std::optional<TQFontFace> faceOfFamilyForGenericFaceName(const QString& family, const QString& genericFace);
    // The member with the traits nearest to the given weight and width.
    std::optional<TQFontFace> faceOfFamilyWithTraits(const QString& family, bool bold, bool italic, int nearWeight,
                                                     int nearWidth);
    // The member nearest to a regular upright face, else the first member.
    std::optional<TQFontFace> defaultFaceOfFamily(const QString& family);

    // Drops the listed families and reloads the configuration when fonts were installed or removed.
    void purge();

    TQFontconfigFontManager(const TQFontconfigFontManager&) = delete;
    TQFontconfigFontManager& operator=(const TQFontconfigFontManager&) = delete;

private:
    TQFontconfigFontManager();
    ~TQFontconfigFontManager();
    std::vector<TQFontFace> listFamily(const QString& family);

    std::mutex mutex_;
    // The manager's own configuration (the installed fonts), released at exit.
    _FcConfig* config_ = nullptr;
    QHash<QString, std::vector<TQFontFace>> families_;
};

}  // namespace kavrit
