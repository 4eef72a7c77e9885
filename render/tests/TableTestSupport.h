/*
 * Builds tables whose geometry a test can work out by hand, in layers: attributes() feeds text(),
 * text() feeds cell() and cell() feeds table(). SetUp has to run first, because it makes the
 * character style that attributes() puts on the text; it skips the test where the font is not
 * installed. A test enters at the layer it needs and passes CellValues to vary padding, alignment,
 * background or borders. The page numbers and the change count come from public fields that a test
 * may change between calls.
 */
#pragma once
// Cell texts in DejaVu Serif (fonts-dejavu-core) with an exact line height, cells and borders,
// and the page and variable doubles of table rendering tests.

#include "render/TQRenderedTable.h"
#include "render/TQTableRendering.h"

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQCellVerticalAlignment.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit::tabletest {

class Page final : public TQPageInfoProvider {
public:
    QString getPageNumberString() const override { return page; }
    QString getTotalPageNumberString() const override { return total; }
    QString page = QStringLiteral("1");
    QString total = QStringLiteral("9");
};

// The dates and the variable strings are empty whatever is asked; a test that needs a change to be
// noticed assigns count.
class Variables final : public TQTextVariableProvider {
public:
    QDateTime creationDate() const override { return {}; }
    QDateTime openingDate() const override { return {}; }
    QString getVariableStringWithIndex(std::uint64_t) const override { return {}; }
    std::uint64_t changeCount() const override { return count; }
    std::uint64_t count = 1;
};

inline Ref<const TQCellBorder> border(std::int32_t type, double width = 1,
                                      Ref<const TQColorValue> color = TQColorValue::blackColor()) {
    return makeRef<TQCellBorder>(type, width, std::move(color));
}

// The defaults give the six borders separate objects of type 0, width 1 and black, so a test names
// just the values it is about.
struct CellValues {
    double padding = 0;
    const TQCellVerticalAlignment* alignment = TQCellVerticalAlignment::top();
    Ref<const TQBackgroundColor> background = TQBackgroundColor::clearColor();
    Ref<const TQCellBorder> top = border(0), bottom = border(0), leading = border(0), trailing = border(0);
    Ref<const TQCellBorder> ascending = border(0), descending = border(0);
};

class TableText : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
            GTEST_SKIP() << "DejaVu Serif is not installed";
        // GTEST_SKIP returns from SetUp, so characterStyle_ stays unset in a skipped test, whose
        // body does not run.
        characterStyle_ = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    }

    Ref<Dictionary> attributes() const {
        Ref<Dictionary> styleAttributes = Dictionary::make();
        // The spacing belongs to the paragraph style, not to the text attributes directly, and it
        // keeps line heights independent of the font's own metrics.
        styleAttributes->setObjectForKey(makeRef<TQLineSpacing>(1, kLineHeight), xml_line_spacing);
        const Ref<TQParagraphStyle> style =
            TQParagraphStyle::make(QStringLiteral("cell"), QStringLiteral("TQPS-cell"), {}, styleAttributes.get());
        Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(characterStyle_, kCharacterStyleKey);
        d->setObjectForKey(style, xml_paragraph_style);
        // The direction is set outright, so cell text stays left to right even in a table built
        // with rtl.
        d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        return d;
    }
    // One paragraph a line, each kLineHeight high; the last ends the text.
    Ref<AttributedString> text(const QStringList& paragraphs) const {
        // {"a", "b"} gives "a" with a carriage return, then "b" with TQEndOfTextCharacter. An
        // empty list gives an empty string without the end character.
        auto t = makeRef<AttributedString>();
        const Ref<Dictionary> a = attributes();
        for (qsizetype i = 0; i < paragraphs.size(); ++i)
            t->appendAttributedString(AttributedString(
                paragraphs[i] + QChar(i + 1 < paragraphs.size() ? u'\r' : char16_t(TQEndOfTextCharacter)), a));
        return t;
    }
    Ref<TQTableCell> cell(TQGridRect rect, const QStringList& paragraphs, const CellValues& v = {}) const {
        return makeRef<TQTableCell>(rect, *text(paragraphs), v.alignment, v.padding, v.background, v.top, v.bottom,
                                    v.leading, v.trailing, v.ascending, v.descending);
    }
    // A band of rows x columns cells, one word each, columns of the width.
    Ref<TQTable> table(std::int64_t rows, std::int64_t columns, double columnWidth, bool rtl, const CellValues& v = {},
                       double leadingSpace = 0) const {
        // Cells are stored row by row and numbered in that order: with 2 rows and 3 columns, row
        // 1, column 2 holds "w5". TQGridRectMake is given the column before the row.
        std::vector<Ref<const TQTableCell>> cells;
        for (std::int64_t r = 0; r < rows; ++r)
            for (std::int64_t c = 0; c < columns; ++c)
                cells.push_back(cell(TQGridRectMake(c, r, 1, 1), {QStringLiteral("w%1").arg(r * columns + c)}, v));
        // rtl and leadingSpace reach only the grid; the cells are the same for both directions.
        const TQTableGrid grid(std::vector<double>(std::size_t(columns), columnWidth),
                               std::vector<double>(std::size_t(rows), TQTableGrid::kNewRowHeight), leadingSpace, rtl);
        return makeRef<TQTable>(std::move(cells), grid, 0, 0, 42);
    }

    static constexpr double kLineHeight = 20;
    Ref<TQCharacterStyle> characterStyle_;
};

}  // namespace kavrit::tabletest
