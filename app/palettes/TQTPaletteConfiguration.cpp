/*
 * Turns palette configurations into dictionaries for storage and back, and works out where palette
 * groups go on a screen. The writer and the reader share one set of keys and must change together.
 * The reader gives up on the first value of a wrong kind, but quietly drops heaps and groups that
 * are empty. The layout functions return new values and leave their arguments unchanged: one
 * builds a default group, one fits a configuration to a screen, one checks that each available
 * palette has a place, and one finds the area beside the groups.
 */
#include "app/palettes/TQTPaletteConfiguration.h"

#include "app/palettes/TQTPaletteHeap.h"
#include "app/services/TQScreenAdditions.h"
#include "base/Log.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>

namespace kavrit {
namespace {

// These names are part of the stored format. Renaming one makes the reader reject configurations
// stored before, except for kToggled, whose absence is accepted and would just lose the toggled
// groups.
const QString kMode = QStringLiteral("TQTPConfigurationTabDisplayMode");
const QString kSize = QStringLiteral("TQTPConfigurationTabDisplaySize");
const QString kGroups = QStringLiteral("TQTPConfigurationHeapGroupsArray");
const QString kToggled = QStringLiteral("TQTPConfigurationToggledGroups");
const QString kVisible = QStringLiteral("TQTPalettesConfigurationHeapGroupVisible");
const QString kRect = QStringLiteral("TQTPalettesConfigurationHeapGroupRect");
const QString kHeaps = QStringLiteral("TQTPalettesConfigurationHeapGroupHeapsArray");
const QString kSelected = QStringLiteral("TQTPalettesConfigurationHeapSelectedPaletteID");
const QString kPalettes = QStringLiteral("TQTPalettesConfigurationHeapPalettesArray");

template <class T>
const T* as(const Object* object) {
    // The cast gives null for a null pointer as well as for an object of another class, so callers
    // cover a missing value and a wrong one with a single test.
    return dynamic_cast<const T*>(object);
}

Ref<Array> stringArray(const QStringList& strings) {
    auto array = Array::make();
    for (const QString& s : strings) array->addObject(String::with(s));
    return array;
}

// One item that is not a string fails the whole list. An empty array is valid and gives an empty
// list, not nullopt.
std::optional<QStringList> stringsOf(const Object* object) {
    const auto* array = as<Array>(object);
    if (!array) return std::nullopt;
    QStringList strings;
    for (const ObjectRef& item : *array) {
        const auto* s = as<String>(item.get());
        if (!s) return std::nullopt;
        strings.append(s->string());
    }
    return strings;
}

std::optional<double> number(const QString& text) {
    // std::from_chars does not skip leading spaces, so they are trimmed first, as in the " 20" of
    // "{10, 20}". It also ignores the locale, so the decimal sign is always a point.
    const QByteArray bytes = text.trimmed().toLatin1();
    double value = 0;
    const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // The number must use up the whole text: "12pt" stops early and is refused, as are an empty
    // text and a value out of range.
    if (ec != std::errc() || end != bytes.data() + bytes.size()) return std::nullopt;
    return value;
}

}  // namespace

// Reads the form "{{10, 20}, {235, 358}}", which gives the origin (10, 20) and a size of 235 by
// 358. Spaces around the braces and numbers are allowed. The pattern checks only the braces and
// commas; number() decides whether each piece is a number.
std::optional<Rect> TQRectFromString(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*\{\s*\{([^,{}]+),([^,{}]+)\}\s*,\s*\{([^,{}]+),([^,{}]+)\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        // Capture 0 is the whole match, so the four numbers are captures 1 to 4.
        const std::optional<double> n = number(match.captured(i + 1));
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return MakeRect(v[0], v[1], v[2], v[3]);
}

Ref<Dictionary> TQTPaletteConfigurationDictionary(const TQTPaletteConfiguration& c) {
    auto groups = Array::make();
    for (const TQTPaletteGroupConfiguration& g : c.groups) {
        auto heaps = Array::make();
        for (const TQTPaletteHeapConfiguration& h : g.heaps) {
            auto heap = Dictionary::make();
            heap->setObjectForKey(String::with(h.selectedPaletteID), kSelected);
            heap->setObjectForKey(stringArray(h.paletteIDs), kPalettes);
            heaps->addObject(heap);
        }
        auto group = Dictionary::make();
        group->setObjectForKey(Number::withBool(g.visible), kVisible);
        group->setObjectForKey(String::with(TQStringFromRect(g.rect)), kRect);
        group->setObjectForKey(heaps, kHeaps);
        groups->addObject(group);
    }
    auto d = Dictionary::make();
    d->setObjectForKey(Number::withInt(c.tabDisplayMode), kMode);
    d->setObjectForKey(Number::withInt(c.tabDisplaySize), kSize);
    d->setObjectForKey(groups, kGroups);
    // The key is written only when the list exists. An empty list is written too, so "no list" and
    // "an empty list" stay distinct when read back.
    if (c.toggledGroupIDs) d->setObjectForKey(stringArray(*c.toggledGroupIDs), kToggled);
    return d;
}

// Returns nullopt on failure and puts the reason in error, which may be null. On success error is
// left as it was.
std::optional<TQTPaletteConfiguration> TQTPaletteConfigurationFromDictionary(const Object* object, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<TQTPaletteConfiguration> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto* d = as<Dictionary>(object);
    if (!d) return fail(QStringLiteral("not a dictionary"));
    const auto* mode = as<Number>(d->rawObjectForKey(kMode));
    const auto* size = as<Number>(d->rawObjectForKey(kSize));
    const auto* groups = as<Array>(d->rawObjectForKey(kGroups));
    if (!mode || !mode->isInteger() || !size || !size->isInteger()) return fail(QStringLiteral("tab display values"));
    if (!groups) return fail(QStringLiteral("no groups"));
    TQTPaletteConfiguration c;
    c.tabDisplayMode = TQTPaletteTabDisplayMode(mode->intValue());
    c.tabDisplaySize = TQTPaletteTabDisplaySize(size->intValue());
    // The toggled groups may be missing, but if present they must be a list of strings, or the
    // whole configuration is refused.
    if (const Object* toggled = d->rawObjectForKey(kToggled)) {
        c.toggledGroupIDs = stringsOf(toggled);
        if (!c.toggledGroupIDs) return fail(QStringLiteral("toggled groups"));
    }
    for (const ObjectRef& item : *groups) {
        const auto* g = as<Dictionary>(item.get());
        if (!g) return fail(QStringLiteral("a group"));
        const auto* visible = as<Number>(g->rawObjectForKey(kVisible));
        const auto* rectText = as<String>(g->rawObjectForKey(kRect));
        const auto* heaps = as<Array>(g->rawObjectForKey(kHeaps));
        if (!visible || !rectText || !heaps) return fail(QStringLiteral("a group's values"));
        const std::optional<Rect> rect = TQRectFromString(rectText->string());
        if (!rect) return fail(QStringLiteral("a malformed rectangle \"%1\"").arg(rectText->string()));
        TQTPaletteGroupConfiguration group{.visible = visible->boolValue(), .rect = *rect, .heaps = {}};
        for (const ObjectRef& heapItem : *heaps) {
            const auto* h = as<Dictionary>(heapItem.get());
            if (!h) return fail(QStringLiteral("a heap"));
            const auto* selected = as<String>(h->rawObjectForKey(kSelected));
            const std::optional<QStringList> ids = stringsOf(h->rawObjectForKey(kPalettes));
            if (!selected || !ids) return fail(QStringLiteral("a heap's values"));
            // An empty heap is skipped rather than treated as an error, but only after its values
            // have passed the checks above.
            if (ids->isEmpty()) continue;
            group.heaps.push_back({selected->string(), *ids});
        }
        // A group whose heaps were all skipped goes as well, so the result may have no groups at
        // all. TQTPaletteConfigurationValid then returns false as soon as there is an available
        // palette.
        if (!group.heaps.empty()) c.groups.push_back(std::move(group));
    }
    return c;
}

// Builds one visible group that stacks all the heaps. The selected list is matched to the heaps by
// index, one identification for each heap.
TQTPaletteConfiguration TQTPaletteDefaultConfiguration(const std::vector<QStringList>& heaps,
                                                       const std::optional<QStringList>& selected,
                                                       TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size,
                                                       const TQTPaletteScreen& screen) {
    std::optional<QStringList> selection = selected;
    if (selection && std::size_t(selection->size()) != heaps.size()) {
        TQLogMessage(
            1, QStringLiteral("makeConfigurationFromPaletteGroups: (%1!=%2)").arg(selection->size()).arg(heaps.size()));
        // With a different count the entries cannot be matched to heaps, so the whole list is
        // ignored and each heap selects its first palette.
        selection.reset();
    }
    const Size heap = TQTPaletteHeap::paletteHeapSizeForTabDisplayMode(mode, size);
    // The heaps share one width and their heights add up. Two heaps of 300 by 380 make a group of
    // 300 by 760; in a visible frame ending at x 1440 and y 900 its origin is (1140, 140).
    const Size groupSize{heap.width, heap.height * double(heaps.size())};
    const Rect& v = screen.visibleFrame;
    TQTPaletteGroupConfiguration group{.visible = true,
                                       .rect =
                                           Rect{{v.maxX() - groupSize.width, v.maxY() - groupSize.height}, groupSize},
                                       .heaps = {}};
    for (std::size_t i = 0; i < heaps.size(); ++i) {
        // An empty heap has no first palette, so its selected identification is an empty string.
        const QString first = heaps[i].isEmpty() ? QString() : heaps[i].front();
        group.heaps.push_back({selection ? (*selection)[qsizetype(i)] : first, heaps[i]});
    }
    return {.tabDisplayMode = mode, .tabDisplaySize = size, .groups = {group}, .toggledGroupIDs = std::nullopt};
}

TQTPaletteConfiguration TQTPaletteConvertConfigurationToMainScreen(const TQTPaletteConfiguration& c,
                                                                   const TQTPaletteScreen& screen) {
    const Rect& v = screen.visibleFrame;
    // At a height of 800 or less, all palettes are merged into one heap of one group in their
    // existing order. The first selected identification that is not empty stays selected. The old
    // rectangles, visibility and toggled groups are not carried over; only the two tab display
    // settings are.
    if (v.size.height <= 800) {
        QStringList all;
        QString selected;
        for (const TQTPaletteGroupConfiguration& g : c.groups)
            for (const TQTPaletteHeapConfiguration& h : g.heaps) {
                all.append(h.paletteIDs);
                if (selected.isEmpty()) selected = h.selectedPaletteID;
            }
        // The selection has exactly one entry for the one heap, which the count check in
        // TQTPaletteDefaultConfiguration requires.
        return TQTPaletteDefaultConfiguration({all}, QStringList{selected}, c.tabDisplayMode, c.tabDisplaySize, screen);
    }
    TQTPaletteConfiguration moved = c;
    for (TQTPaletteGroupConfiguration& g : moved.groups) {
        Rect& r = g.rect;
        const bool inside =
            r.minX() >= v.minX() && r.maxX() <= v.maxX() && r.minY() >= v.minY() && r.maxY() <= v.maxY();
        if (inside) continue;
        // The far edges are pulled in first and the origin is corrected last, so the near edges
        // win when a group is larger than the frame. In a frame from x 0 to 1440, a group 300 wide
        // at 1300 moves to 1140; one 1600 wide gets -160 here and then 0 below. Sizes never
        // change.
        r.origin.x = std::min(r.origin.x, v.maxX() - r.size.width);
        r.origin.y = std::min(r.origin.y, v.maxY() - r.size.height);
        r.origin.x = std::max(r.origin.x, v.origin.x);
        r.origin.y = std::max(r.origin.y, v.origin.y);
    }
    return moved;
}

// Checks one direction only: each available palette must be in some heap. Identifications in the
// configuration that are not available do not matter, and an empty list of available ones gives
// true.
bool TQTPaletteConfigurationValid(const TQTPaletteConfiguration& c, const QStringList& availableIDs) {
    for (const QString& id : availableIDs) {
        bool found = false;
        for (const TQTPaletteGroupConfiguration& g : c.groups)
            for (const TQTPaletteHeapConfiguration& h : g.heaps) found = found || h.paletteIDs.contains(id);
        if (!found) return false;
    }
    return true;
}

// Picks a strip of V beside the groups. U is the bounding box of all group frames, so gaps between
// groups count as taken. R states a preferred place: the strip sharing the largest area with it
// wins, and without a usable R the largest strip does.
Rect TQTPaletteVisibleFrameMinusGroups(const Rect& V, const std::vector<Rect>& groupFrames, const Rect& R) {
    if (groupFrames.empty()) return V;
    Rect U = groupFrames.front();
    for (const Rect& f : groupFrames) U = RectUnion(U, f);
    // A strip with no width or height becomes an empty Rect, as happens where U reaches or passes
    // an edge of V.
    auto strip = [](double x, double y, double w, double h) { return w > 0 && h > 0 ? MakeRect(x, y, w, h) : Rect{}; };
    // In order: left of U, right of U, at lower y and at higher y. Each spans V fully in its other
    // direction, so they may overlap at the corners. For V of 1440 by 900 at the origin and U of
    // 300 by 760 at (1140, 140), the left strip is 1140 by 900, the lower one 1440 by 140, and the
    // other two are empty.
    const Rect strips[4] = {
        strip(V.origin.x, V.origin.y, U.origin.x - V.origin.x, V.size.height),
        strip(U.maxX(), V.origin.y, V.maxX() - U.maxX(), V.size.height),
        strip(V.origin.x, V.origin.y, V.size.width, U.origin.y - V.origin.y),
        strip(V.origin.x, U.maxY(), V.size.width, V.maxY() - U.maxY()),
    };
    auto area = [](const Rect& r) { return r.isEmpty() ? 0.0 : r.size.width * r.size.height; };
    if (R.size.width > 0) {
        int best = -1;
        double bestArea = 0;
        for (int i = 0; i < 4; ++i) {
            if (strips[i].size.width <= 0) continue;
            const Rect overlap = RectIntersection(strips[i], R);
            if (overlap.size.width <= 0) continue;
            // The comparison is strict, so on equal areas the earlier strip stays chosen.
            if (area(overlap) > bestArea) {
                bestArea = area(overlap);
                best = i;
            }
        }
        // The whole strip is returned, not just its overlap with R. In the example above, R of 340
        // by 120 at (1100, 0) shares 4800 with the left strip and 40800 with the lower one, so the
        // lower strip is chosen although it is smaller.
        if (best >= 0 && bestArea > 0) return strips[best];
    }
    int best = -1;
    double bestArea = 0;
    for (int i = 0; i < 4; ++i)
        if (area(strips[i]) > bestArea) {
            bestArea = area(strips[i]);
            best = i;
        }
    // No strip is left when U covers V; the whole of V is then returned, groups or not.
    return best >= 0 ? strips[best] : V;
}

}  // namespace kavrit
