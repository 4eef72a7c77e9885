/*
 * Plays the application's part towards the palette manager, out of memory. FakeApplication builds
 * and owns the palettes, names their identifications in two default groups and turns an
 * identification back into its object. FakePalette offers blank widgets of one fixed size as
 * surfaces and stores what it is told, so a test can read the calls back from enabled_ and
 * selections. Lookups hand out borrowed pointers, so a FakeApplication has to outlive the heaps
 * that use its palettes.
 */
#pragma once
// Eleven palettes standing in for the application's, with the application's identifications and
// default heaps, for the palette system's tests.
#include "app/palettes/TQTPaletteManager.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace kavrit::palettetest {

class FakePalette final : public TQTPalette {
public:
    // The surfaces start without a parent and are owned by surfaces_. They are QWidgets, so a
    // QApplication must exist before a palette is constructed.
    FakePalette(QString id, QString title, int surfaces = 1) : id_(std::move(id)), title_(std::move(title)) {
        for (int i = 0; i < surfaces; ++i) {
            surfaces_.push_back(std::make_unique<QWidget>());
            surfaces_.back()->resize(235, 358);
        }
    }
    QString paletteIdentification() const override { return id_; }
    QString paletteTitle() const override { return title_; }
    QString paletteShortTitle() const override { return title_; }
    TQInterfaceImage smallIcon() const override { return TQInterfaceImage::named("palette_icon_statistics_24"); }
    TQInterfaceImage normalIcon() const override { return TQInterfaceImage::named("palette_icon_statistics_32"); }
    std::vector<QWidget*> paletteSurfaces() override {
        std::vector<QWidget*> views;
        for (auto& s : surfaces_) views.push_back(s.get());
        return views;
    }
    QStringList paletteSurfacesTitles() const override {
        QStringList titles;
        // Numbered from 0: a palette "List" with two surfaces gives "List 0" and "List 1".
        for (std::size_t i = 0; i < surfaces_.size(); ++i) titles << QStringLiteral("%1 %2").arg(title_).arg(i);
        return titles;
    }
    int selectedSurfaceIndex() const override { return surface_; }
    void setSelectedSurfaceIndex(int index) override { surface_ = index; }
    void setPaletteEnabled(bool enabled) override { enabled_ = enabled; }
    void willBecomeSelectedPalette() override { ++selections; }

    bool enabled_ = true;
    int selections = 0;

private:
    QString id_, title_;
    std::vector<std::unique_ptr<QWidget>> surfaces_;
    int surface_ = 0;
};

class FakeApplication final : public TQTPaletteManagerDelegate {
public:
    FakeApplication() {
        const std::pair<const char*, const char*> table[] = {{"character", "Character"},
                                                             {"paragraph", "Paragraph"},
                                                             {"list", "List"},
                                                             {"section", "Section"},
                                                             {"page", "Page"},
                                                             {"table", "Table"},
                                                             {"autotitle", "Auto-Title"},
                                                             {"bibliography", "Bibliography"},
                                                             {"reference", "Reference"},
                                                             {"marker", "Markers"},
                                                             {"statistics", "Statistics"}};
        for (const auto& [id, title] : table) palettes.push_back(std::make_unique<FakePalette>(id, title));
    }
    // Six and five identifications, together the eleven of the constructor's table. A name changed
    // in one place must change in the other, or paletteWithID() returns null for it.
    std::vector<QStringList> defaultPaletteGroups() const override {
        return {{"character", "paragraph", "list", "section", "page", "table"},
                {"autotitle", "bibliography", "reference", "marker", "statistics"}};
    }
    // Linear search with an exact, case-sensitive comparison; an unknown identification gives
    // null.
    TQTPalette* paletteWithID(const QString& id) const override {
        for (const auto& p : palettes)
            if (p->paletteIdentification() == id) return p.get();
        return nullptr;
    }
    Size topRightFullScreenPadding() const override { return {4, 4}; }
    // The downcast holds because palettes stores nothing but FakePalette objects. A null from the
    // lookup stays null, so a misspelt id shows up as a null pointer in the test.
    FakePalette* palette(const char* id) const { return static_cast<FakePalette*>(paletteWithID(id)); }

    std::vector<std::unique_ptr<FakePalette>> palettes;
};

}  // namespace kavrit::palettetest
