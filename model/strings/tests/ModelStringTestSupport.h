#pragma once
// Test doubles for model-string tests: styles and a style set that record related-style requests,
// style services with a null font, and the content objects not written yet (tables, cells, notes,
// annotations, citations, text boxes, floating elements); hyperlinks and autotitles are real ones.

#include "model/strings/TQAttributeStyleServices.h"
#include "model/strings/TQContentModelServices.h"

#include "base/unicode/TQUDB.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

namespace kavrit {

namespace modelstring_test {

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

class FakeCell final : public TQTableCell {
public:
    explicit FakeCell(Ref<AttributedString> contents, TQGridRect gridRect = TQGridRectMake(0, 0, 1, 1))
        : contents_(std::move(contents)), gridRect_(gridRect) {}
    Ref<AttributedString> contents() const override { return contents_; }
    TQGridRect gridRect() const override { return gridRect_; }
    Ref<AttributedString> willChangeContents() const override { return clearCache(), contents_; }
    Ref<AttributedString> tableCellSkankyGetMutableAttributedString() const override { return contents_; }
    void clearCache() const override { ++cacheClears; }
    void removeSpellingMarkRenderingFromCache() const override { ++markRenderingDrops; }
    mutable int cacheClears = 0;
    mutable int markRenderingDrops = 0;

private:
    Ref<AttributedString> contents_;
    TQGridRect gridRect_;
};

class FakeTable final : public TQTable {
public:
    // Identification 0 takes one no other fake table has.
    explicit FakeTable(std::vector<Ref<const TQTableCell>> cells, std::uint64_t identification = 0)
        : cells_(std::move(cells)), identification_(identification ? identification : nextIdentification()) {}
    std::uint64_t identification() const override { return identification_; }
    const std::vector<Ref<const TQTableCell>>& cells() const override { return cells_; }
    void clearCache(bool flag) const override { clears.push_back(flag); }
    void addRelatedStylesToStyleSet(TQStyleSet& set) const override { record(this, &set); }
    mutable std::vector<bool> clears;

private:
    static std::uint64_t nextIdentification() {
        static std::atomic<std::uint64_t> next{1u << 20};
        return next++;
    }
    std::vector<Ref<const TQTableCell>> cells_;
    std::uint64_t identification_;
};

class FakeNote final : public TQNote {
public:
    explicit FakeNote(Ref<AttributedString> text) : text_(std::move(text)) {}
    Ref<AttributedString> text() const override { return text_; }
    Ref<AttributedString> skankyGetMutableAttributedString() const override { return text_; }
    void flushCaches() const override { ++flushes; }
    void addRelatedStylesToStyleSet(TQStyleSet& set) const override { record(this, &set); }
    mutable int flushes = 0;

private:
    Ref<AttributedString> text_;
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

class FakeCitation final : public TQExternalCitation {
public:
    explicit FakeCitation(Ref<const AttributedString> rendered) : rendered_(std::move(rendered)) {}
    Ref<const AttributedString> renderedString() const override { return rendered_; }
    Ref<const TQExternalCitation>
    citationBySettingNewRenderedString(const Ref<const AttributedString>& s) const override {
        return makeRef<FakeCitation>(s);
    }
    void addRelatedStylesToStyleSet(TQStyleSet& set) const override { record(this, &set); }

private:
    Ref<const AttributedString> rendered_;
};

class FakeTextBox final : public TQTextBox {
public:
    explicit FakeTextBox(Ref<AttributedString> text) : text_(std::move(text)) {}
    Ref<const AttributedString> text() const override { return text_; }
    Ref<AttributedString> mutableTextString() const override { return text_; }

private:
    Ref<AttributedString> text_;
};

// Not a text box, though found under the same key.
class FakeImage final : public Object {};

class FakeFloatingElements final : public TQFloatingElementsContainer {
public:
    explicit FakeFloatingElements(int generation = 0) : generation(generation) {}
    Ref<const TQFloatingElementsContainer> duplicate() const override {
        return makeRef<FakeFloatingElements>(generation + 1);
    }
    std::vector<Ref<const TQFloatingElement>> allTextBoxes() const override { return {}; }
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
