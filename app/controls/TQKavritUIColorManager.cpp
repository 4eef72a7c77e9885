#include "app/controls/TQKavritUIColorManager.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQInterfaceColors.h"

#include "platform/foundation/UserDefaults.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

struct PatternRow {
    const char* identifier;
    const char* name;
    const char* image;
};

// The background choices of the document and the full-screen mode, in their order. "On the wall"
// is its own identifier, blanks and capital included: stored choices depend on it.
constexpr PatternRow kBackgroundPatterns[] = {
    {"default", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Default background"), "Pat_textured"},
    {"light-grey", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Light Grey (old default)"), "Pat_Kavrit_Tradition"},
    {"almost-white", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Almost White"), "Pat_almost_white"},
    {"black-and-snow", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Black and Snow"), "Pat_black_and_snow"},
    {"blue-fibers", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Blue fibers"), "Pat_blue_fibers"},
    {"bluish-canvas", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Bluish Canvas"), "Pat_texturedb"},
    {"cant-concentrate", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Can't Concentrate"), "Pat_cant_concentrate"},
    {"dark-grey-fiber", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Dark Grey fiber"), "Pat_fibers"},
    {"deep-blue", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Deep Blue"), "Pat_deep_blue"},
    {"grey-cloth", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Grey Cloth"), "Pat_cloth"},
    {"grey-crumpled-paper", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Grey Crumpled paper"), "Pat_crumpled"},
    {"grey-fibers", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Grey fibers"), "Pat_light_fibers"},
    {"marble-and-leaves", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Marble and Leaves"), "Pat_marbleleaves"},
    {"notebook", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Notebook"), "Pat_notebook"},
    {"On the wall", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "On the wall"), "Pat_flies"},
    {"parchment", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Parchment"), "Pat_parchment"},
    {"light-purple", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Light purple"), "Pat_Kavrit_purple"},
    {"purplish-texture", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Purplish texture"), "Pat_purplish_text"},
    {"set-in-stone", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Set in Stone"), "Pat_set_in_stone"},
    {"simply-black", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Simply Black"), "Pat_Black"},
    {"quite-white", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Quite White"), "Pat_quite_white"},
    {"white-with-texture", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "White with texture"), "Pat_white_text"},
    {"yellow-texture", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Yellow texture"), "Pat_yellow_text"},
};

const QString kCustom = QStringLiteral("custom");

QString hexOf(const TQContextColor& c) {
    auto byte = [](double v) {
        return QStringLiteral("%1").arg(int(std::lround(std::clamp(v, 0.0, 1.0) * 255)), 2, 16, QLatin1Char('0'));
    };
    return (QStringLiteral("#") + byte(c.red) + byte(c.green) + byte(c.blue) + byte(c.alpha)).toUpper();
}

std::optional<TQContextColor> colorOfHex(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{8}$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    auto byte = [&](int i) { return text.mid(1 + 2 * i, 2).toInt(nullptr, 16) / 255.0; };
    return TQContextColor{byte(0), byte(1), byte(2), byte(3)};
}

}  // namespace

void TQInterfaceColor::setFill(TQGraphicsContext& context) const {
    if (!isPattern()) {
        context.setFillColor(color);
        return;
    }
    const QImage* rep = pattern.bestRepresentation(context.pixelsPerPoint());
    context.setFillPattern({TQGraphicsImage::copyOf(TQPixelsOfImage(*rep)), Rect{{0, 0}, pattern.size()}});
}

TQKavritUIColorManager& TQKavritUIColorManager::sharedManager() {
    static auto* manager = new TQKavritUIColorManager;
    return *manager;
}

TQKavritUIColorManager::TQKavritUIColorManager() {
    Dictionary defaults;
    for (const QString* type : {&kTQKavritDocumentBackgroundColorType, &kTQKavritFullscreenBackgroundColorType,
                                &kTQKavritTemplateBrowserBackgroundColorType, &kTQKavritHyperlinkColorType})
        defaults.setObjectForKey(String::with(QStringLiteral("default")), defaultColorKey(*type));
    UserDefaults::standardUserDefaults().registerDefaults(defaults);
}

QString TQKavritUIColorManager::defaultColorKey(const QString& type) { return type + QStringLiteral("-default-color"); }
QString TQKavritUIColorManager::customColorKey(const QString& type) {
    return type + QStringLiteral("-custom-color-def");
}

std::vector<TQColorChoice> TQKavritUIColorManager::colorDictionariesForType(const QString& type) const {
    std::vector<TQColorChoice> choices;
    if (type == kTQKavritDocumentBackgroundColorType || type == kTQKavritFullscreenBackgroundColorType) {
        for (const PatternRow& row : kBackgroundPatterns)
            choices.push_back({QString::fromLatin1(row.identifier), ControlsTr::tr(row.name), std::nullopt,
                               QString::fromLatin1(row.image)});
    } else if (type == kTQKavritTemplateBrowserBackgroundColorType) {
        choices.push_back({QStringLiteral("default"),
                           ControlsTr::tr("Default background"),
                           TQContextColor{129 / 255.0, 158 / 255.0, 188 / 255.0, 1},
                           {}});
    } else if (type == kTQKavritHyperlinkColorType) {
        choices.push_back({QStringLiteral("default"), ControlsTr::tr("Default"), TQContextColor{0, 0, 1, 1}, {}});
    }
    return choices;
}

QStringList TQKavritUIColorManager::colorIdentifiersForType(const QString& type) const {
    QStringList identifiers;
    for (const TQColorChoice& choice : colorDictionariesForType(type)) identifiers.append(choice.identifier);
    return identifiers;
}

QString TQKavritUIColorManager::colorNameWithIdentifier(const QString& identifier, const QString& type) const {
    if (identifier == kCustom) return ControlsTr::tr("Custom");
    for (const TQColorChoice& choice : colorDictionariesForType(type))
        if (choice.identifier == identifier) return choice.name;
    return QString();
}

TQInterfaceColor TQKavritUIColorManager::colorWithIdentifier(const QString& identifier, const QString& type) const {
    const TQInterfaceColor grey{TQPlatformGrayColor(), {}};
    if (identifier == kCustom) {
        const auto custom = colorOfHex(UserDefaults::standardUserDefaults().stringForKey(customColorKey(type)));
        return custom ? TQInterfaceColor{*custom, {}} : grey;
    }
    for (const TQColorChoice& choice : colorDictionariesForType(type)) {
        if (choice.identifier != identifier) continue;
        if (choice.directColor) return {*choice.directColor, {}};
        const TQInterfaceImage image = TQInterfaceImage::named(choice.imageName);
        return image.isEmpty() ? grey : TQInterfaceColor{{}, image};
    }
    return grey;
}

QString TQKavritUIColorManager::defaultColorIdentifierForType(const QString& type) const {
    return UserDefaults::standardUserDefaults().stringForKey(defaultColorKey(type));
}

TQInterfaceColor TQKavritUIColorManager::defaultColorForType(const QString& type) const {
    return colorWithIdentifier(defaultColorIdentifierForType(type), type);
}

void TQKavritUIColorManager::setDefaultColor(const QString& identifier, const QString& type) {
    UserDefaults::standardUserDefaults().setStringForKey(identifier, defaultColorKey(type));
    emit colorChanged(type);
}

void TQKavritUIColorManager::setCustomColor(const TQContextColor& color, const QString& type) {
    UserDefaults::standardUserDefaults().setStringForKey(hexOf(color), customColorKey(type));
    emit colorChanged(type);
}

}  // namespace kavrit
