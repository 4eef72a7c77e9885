#pragma once
// Test doubles for model-string tests: styles and a style set that record related-style requests,
// style services with a null font, the content objects not written yet (notes,
// citations), and real tables, cells, text boxes, pictures and floating elements that count what is
// asked of them; hyperlinks and autotitles are real ones.

#include "model/strings/TQAttributeStyleServices.h"
#include "model/strings/TQContentModelServices.h"

#include "model/content/TQInlineImage.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace kavrit {

namespace modelstring_test {

// The end-of-text character every model text ends with.
inline const QString kEOT{QChar(TQEndOfTextCharacter)};

// Stands in for a style set: the styles added to it, in order. Handed to the functions under test
// as an opaque TQStyleSet pointer that only the doubles below turn back into a recorder.
struct StyleRecorder {
    std::vector<const Object*> added;
    TQStyleSet* asStyleSet() { return reinterpret_cast<TQStyleSet*>(this); }
    static StyleRecorder* from(TQStyleSet* set) { return reinterpret_cast<StyleRecorder*>(set); }
};

inline void record(const Object* what, TQStyleSet* set) {
    if (set) StyleRecorder::from(set)->added.push_back(what);
}

class FakeStyle : public Object, public TQStyleHolding {
public:
    explicit FakeStyle(QString name) : name_(std::move(name)) {}
    void addRelatedStylesToStyleSet(TQStyleSet& set) const override { record(this, &set); }
    QString description() const override { return name_; }
    const QString& name() const { return name_; }

private:
    QString name_;
};

class FakeCharacterStyle final : public FakeStyle {
public:
    using FakeStyle::FakeStyle;
};

inline Ref<const FakeStyle> style(const char* name) { return makeRef<FakeStyle>(QString::fromUtf8(name)); }

// A style set as the style model will answer it: defaults with fallback.
struct FakeStyleSet {
    Ref<const FakeStyle> character = makeRef<FakeCharacterStyle>(QStringLiteral("cs"));
    Ref<const FakeStyle> paragraph = style("ps");
    Ref<const FakeStyle> section = style("ss");
    Ref<const FakeStyle> page = style("pgs");
    int asked = 0;
    Ref<const FakeStyle> getDefaultCharacterStyle(bool) { return ++asked, character; }
    Ref<const FakeStyle> getDefaultParagraphStyle(bool) { return ++asked, paragraph; }
    Ref<const FakeStyle> getDefaultSectionStyle(bool) { return ++asked, section; }
    Ref<const FakeStyle> getDefaultPageStyle(bool) { return ++asked, page; }
};

class FakeFont final : public Object {
public:
    explicit FakeFont(bool null) : null_(null) {}
    bool isNullFont() const { return null_; }

private:
    bool null_;
};

class FakeStyleServices final : public TQAttributeStyleServices {
public:
    ObjectRef nullFont() const override { return makeRef<FakeFont>(true); }
    bool isNullFont(const Object& value) const override {
        const auto* font = dynamic_cast<const FakeFont*>(&value);
        return font && font->isNullFont();
    }
    bool isCharacterStyle(const Object& value) const override { return value.isKindOf<FakeCharacterStyle>(); }
};

// Installs the fake style services for one test.
class StyleServicesScope {
private:
    FakeStyleServices services_;
    const ScopedHook<const TQAttributeStyleServices*> hook_{TQAttributeStyleServices::servicesHook(), &services_};
};

// ---- Content objects

// A real cell holding the given string itself, counting the cache drops asked of it.
class FakeCell final : public TQTableCell {
public:
    explicit FakeCell(Ref<AttributedString> contents, TQGridRect gridRect = TQGridRectMake(0, 0, 1, 1))
        : TQTableCell(gridRect, std::move(contents)) {}
    void clearCache() const override {
        if (counting) ++cacheClears;
        TQTableCell::clearCache();
    }
    void removeSpellingMarkRenderingFromCache() const override { ++markRenderingDrops; }
    mutable int cacheClears = 0;
    mutable int markRenderingDrops = 0;
    // Off while a table lays its cells out.
    mutable bool counting = true;
};

// A real row group of the cells, recording the cache drops asked of it. Cells that do not make a
// row group as they stand are laid out in one row, in order; no cells stand for one empty cell.
class FakeTable final : public TQTable {
public:
    // Identification 0 takes one no other fake table has.
    explicit FakeTable(std::vector<Ref<const TQTableCell>> cells, std::uint64_t identification = 0)
        : FakeTable(laidOut(std::move(cells)), identification) {}
    void clearCache(bool flag) const override {
        clears.push_back(flag);
        TQTable::clearCache(flag);
    }
    void addRelatedStylesToStyleSet(TQStyleSet& set) const override { record(this, &set); }
    mutable std::vector<bool> clears;

private:
    struct Layout {
        std::vector<Ref<const TQTableCell>> cells;
        Ref<const TQTableGrid> grid;
    };
    FakeTable(Layout layout, std::uint64_t identification)
        : TQTable(std::move(layout.cells), *layout.grid, 0, 0, identification ? identification : nextIdentification()) {
    }
    static Ref<const TQTableGrid> gridFor(const std::vector<Ref<const TQTableCell>>& cells) {
        std::int64_t columns = 0, rows = 0;
        for (const auto& cell : cells) {
            columns = std::max(columns, TQGridRectMaxX(cell->gridRect()));
            rows = std::max(rows, TQGridRectMaxY(cell->gridRect()));
        }
        return makeRef<TQTableGrid>(std::vector<double>(static_cast<std::size_t>(columns), 10.0),
                                    std::vector<double>(static_cast<std::size_t>(rows), 20.0), 0, false);
    }
    static Layout laidOut(std::vector<Ref<const TQTableCell>> cells) {
        if (cells.empty())
            cells.push_back(makeRef<TQTableCell>(TQGridRectMake(0, 0, 1, 1), text(QString(QChar(0xF41D)))));
        Ref<const TQTableGrid> grid = gridFor(cells);
        if (TQTable::rowGroupFault(cells, *grid).isEmpty()) return {std::move(cells), grid};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto& cell = const_cast<TQTableCell&>(*cells[i]);
            auto* fake = dynamic_cast<FakeCell*>(&cell);
            if (fake) fake->counting = false;
            cell.setGridRect(TQGridRectMake(static_cast<std::int64_t>(i), 0, 1, 1));
            if (fake) fake->counting = true;
        }
        grid = gridFor(cells);
        return {std::move(cells), grid};
    }
    static Ref<AttributedString> text(const QString& s) { return AttributedString::make(s); }
    static std::uint64_t nextIdentification() {
        static std::atomic<std::uint64_t> next{1u << 20};
        return next++;
    }
};

// A note without a stream that keeps the text it is given (not a copy) and counts cache flushes.
class FakeNote final : public TQNote {
public:
    explicit FakeNote(Ref<AttributedString> text) : TQNote(AdoptText{}, std::move(text), nullptr) {}
    void flushCaches() const override { ++flushes; }
    void addRelatedStylesToStyleSet(TQStyleSet& set) const override { record(this, &set); }
    mutable int flushes = 0;
};

// A comment without an author, with the identifier given.
inline Ref<const TQAnnotation> makeAnnotation(std::uint64_t id, const Ref<const AttributedString>& content) {
    return makeRef<TQAnnotation>(nullptr, 0.0, content.get(), id);
}

// An autotitle whose run is as long as its title without the end-of-text character.
inline Ref<const TQAutotitle> makeAutotitle(const Ref<const AttributedString>& title,
                                            TQAutotitleFlowSpec spec = {0, 0}) {
    return TQAutotitle::autotitleWithFlowSpec(spec, *title, QString(), 0, QString(), title->length() - 1);
}

// A citation showing the text (its temporary text): rendered with U+F41B after it, U+F41A alone
// for an empty text.
inline Ref<const TQExternalCitation> makeCitation(const Ref<const AttributedString>& shown) {
    return TQExternalCitation::citationWithTempCitation(*shown);
}

// A real text box holding the given string itself.
class FakeTextBox final : public TQTextBox {
public:
    explicit FakeTextBox(Ref<AttributedString> text)
        : TQTextBox(std::move(text), 2.0,
                    TQTextBox::textBoxWithText(AttributedString(), MakeSize(50, 20))->frameValues(), 0) {}
};

// A picture without image data: not a text box, though found under the same key.
class FakeImage final : public TQInlineImage {
public:
    FakeImage() : TQInlineImage(TQInlineImageValues{}, TQGraphicFrameValues{}, 0) {}
};

// A real container of no element counting the duplicates made from it.
class FakeFloatingElements final : public TQFloatingElementsContainer {
public:
    explicit FakeFloatingElements(int generation = 0) : generation(generation) {}
    Ref<const TQFloatingElementsContainer> duplicate() const override {
        return makeRef<FakeFloatingElements>(generation + 1);
    }
    const int generation;
};

// A hyperlink showing the text (without attributes).
inline Ref<const TQHyperlink> makeHyperlink(const QString& displayText) {
    return TQHyperlink::hyperlinkWithDisplayText(*AttributedString::make(displayText),
                                                 QStringLiteral("https://example.org/"));
}

// ---- Building strings

inline Ref<AttributedString> text(const QString& s, Ref<const Dictionary> attributes = {}) {
    return attributes ? AttributedString::make(s, attributes) : AttributedString::make(s);
}

inline Ref<const Dictionary> attrs(std::initializer_list<Dictionary::Entry> entries) {
    return makeRef<Dictionary>(entries);
}

// Appends text with the attributes given.
inline void append(AttributedString& s, const QString& part, Ref<const Dictionary> attributes = {}) {
    s.appendAttributedString(*text(part, attributes ? attributes : AttributedString::emptyAttributes()));
}

inline void initializeCharacterDatabase() { TQUDB_Initialize(); }

}  // namespace modelstring_test

}  // namespace kavrit
