#pragma once
// The user's interface colours: the background around the document's pages, of the full-screen
// mode and of the template browser, and the colour of hyperlinks. Each type offers a fixed list of
// named choices (solid colours or tiled pattern pictures) and a custom colour; the chosen
// identifier and the custom colour of each type live in the user defaults, read afresh on every
// request. Changes emit colorChanged with the type. Custom colours are stored as "#RRGGBBAA"; anything else reads as grey. Main thread only.
#include "app/services/TQInterfaceImage.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kavrit {

inline const QString kTQKavritDocumentBackgroundColorType = QStringLiteral("TQKavritDocumentBackgroundColorType");
inline const QString kTQKavritFullscreenBackgroundColorType = QStringLiteral("TQKavritFullscreenBackgroundColorType");
inline const QString kTQKavritTemplateBrowserBackgroundColorType =
    QStringLiteral("TQKavritTemplateBrowserBackgroundColorType");
inline const QString kTQKavritHyperlinkColorType = QStringLiteral("TQKavritHyperlinkColorType");

// A colour, or a picture repeated over the plane (a pattern colour).
struct TQInterfaceColor {
    TQContextColor color{};
    TQInterfaceImage pattern{};
    bool isPattern() const { return !pattern.isEmpty(); }
    // Sets the context's fill to the colour, or to the pattern with its cells from the origin.
    void setFill(TQGraphicsContext& context) const;
};

struct TQColorChoice {
    QString identifier;
    QString name;  // localized
    std::optional<TQContextColor> directColor;
    QString imageName;  // of the pattern, when there is no direct colour
};

class TQKavritUIColorManager final : public QObject {
    Q_OBJECT

public:
    // Registers "default" as the choice of every type on first use.
    static TQKavritUIColorManager& sharedManager();

    // Built anew on every call; empty for a type that is none of the four.
    std::vector<TQColorChoice> colorDictionariesForType(const QString& type) const;
    QStringList colorIdentifiersForType(const QString& type) const;
    // "Custom" for the custom colour; "" for an identifier no choice has.
    QString colorNameWithIdentifier(const QString& identifier, const QString& type) const;
    // The custom colour, the choice's colour or pattern; grey when nothing is stored, no choice
    // has the identifier or its picture is missing.
    TQInterfaceColor colorWithIdentifier(const QString& identifier, const QString& type) const;
    QString defaultColorIdentifierForType(const QString& type) const;
    TQInterfaceColor defaultColorForType(const QString& type) const;
    void setDefaultColor(const QString& identifier, const QString& type);
    // Stores the custom colour without choosing it.
    void setCustomColor(const TQContextColor& color, const QString& type);

    // The user-defaults keys of a type.
    static QString defaultColorKey(const QString& type);
    static QString customColorKey(const QString& type);

signals:
    // The choice or the custom colour of the type changed.
    void colorChanged(const QString& type);

private:
    TQKavritUIColorManager();
};

}  // namespace kavrit
