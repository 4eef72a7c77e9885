// Tables, pictures and shapes of the RTF writer.

#include "interchange/rtf/TQRTFExporter.h"

#include "interchange/rtf/TQRTFExporterSupport.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/strings/TQSAXRefAdditions.h"

#include "model/content/TQGraphicObject.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/graphics/TQPNGCoding.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kavrit {

namespace {

// Produces one name and value pair nested as {\sp{\sn name}{\sv value}}; fLine with 0 becomes
// {\sp{\sn fLine}{\sv 0}}. It has to run while a shpinst group is open, because the pair means
// something only inside the shape's instructions.
void writeShapeProperty(const char* name, const QString& value, TQRTFBuffer& buffer) {
    buffer.openGroup();
    buffer.writeTag("sp");
    buffer.openGroup();
    buffer.writeTag("sn");
    buffer.appendString(name);
    buffer.closeGroup();
    buffer.openGroup();
    buffer.writeTag("sv");
    buffer.writeUnicodeString(value);
    buffer.closeGroup();
    buffer.closeGroup();
}

// Type 0 lets text run through the shape, 1 to 4 wrap text around it with shpwrk naming the side
// or sides that take text, and 5 to 7 keep text above and below only. The last three look alike
// here; processInlineGraphicObject tells them apart by alignment. Any other value, such as the -1
// passed for an object with no wrap attribute, writes nothing.
void writeWrapAroundType(std::int32_t type, TQRTFBuffer& buffer) {
    switch (type) {
    case 0: buffer.writeTag("shpwr", 3); break;
    case 1:
        buffer.writeTag("shpwr", 2);
        buffer.writeTag("shpwrk", 1);
        break;
    case 2:
        buffer.writeTag("shpwr", 2);
        buffer.writeTag("shpwrk", 2);
        break;
    case 3:
        buffer.writeTag("shpwr", 2);
        buffer.writeTag("shpwrk", 0);
        break;
    case 4:
        buffer.writeTag("shpwr", 2);
        buffer.writeTag("shpwrk", 3);
        break;
    case 5:
    case 6:
    case 7: buffer.writeTag("shpwr", 1); break;
    default: break;
    }
}

}  // namespace

// Shape properties measure lengths in EMU, 12700 to the point, while the rest of the writer uses
// twips. A width of 0.5 points gives 6350. Negative and non-finite input gives 0, so no such value
// reaches the cast to an unsigned type.
std::uint64_t TQRTFPointsToEMU(double points) {
    if (!std::isfinite(points) || points <= 0) return 0;
    return static_cast<std::uint64_t>(std::llround(points * 12700));
}

// Packs the colour with red in the lowest byte, the reverse of the usual RRGGBB order. Red 1,
// green 0.5, blue 0 gives 255 + 128 * 256 = 33023. Alpha is dropped, and a null colour comes out
// as 0, which is black.
std::uint64_t TQRTFColorToShapeColor(const TQColorValue* color) {
    if (!color) return 0;
    const TQRGBAColor c = color->rgba();
    // Clamping comes before scaling so that a component outside 0 to 1 cannot carry into its
    // neighbour's byte.
    const auto byte = [](double v) { return static_cast<std::uint64_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(c.Red) + byte(c.Green) * 256 + byte(c.Blue) * 65536;
}

// ---- Tables

std::uint64_t TQRTFExporter::writeTableRun(const AttributedString& string, Range run, std::uint64_t rangeEnd,
                                           TQRTFExporterState& state, const WriteContext& context,
                                           TQRTFBuffer& buffer) {
    const QString& text = string.string();
    // This may be null. The loop's first pass looks up the same offset, so its !table test ends
    // the loop before first is read.
    const auto* first = string.attributesAtIndex(run.location)->valueForKey<TQTable>(kInlineTableKey);
    std::vector<Ref<const TQTable>> tables;
    std::uint64_t offset = run.location;
    // Gathers neighbouring placeholder characters whose tables share one identification, so that
    // they are written as one table in a single group. The first other character, or a table with
    // another identification, ends the collection.
    for (const std::uint64_t end = run.end(); offset < end; ++offset) {
        if (text.at(static_cast<qsizetype>(offset)) != QChar(u'\uF400')) break;
        const auto* table = string.attributesAtIndex(offset)->valueForKey<TQTable>(kInlineTableKey);
        if (!table || table->identification() != first->identification()) break;
        tables.emplace_back(table);
    }
    buffer.openGroup();
    // The tables were collected from consecutive characters, so run.location + i is the text
    // offset of table i. writeTable needs that offset to find the autotitles of its cells.
    for (std::size_t i = 0; i < tables.size(); ++i) writeTable(*tables[i], run.location + i, context, buffer);
    buffer.closeGroup();
    // A reader ends a table with a paragraph break of its own; the text's break after the rows is
    // that one. The rows leave no paragraph formatting in force.
    state.lastCharWasParagraphBreak = true;
    state.paragraphWritten = false;
    // The limit is rangeEnd and not the run's end, because the paragraph break may lie in the next
    // attribute run. It is counted as consumed, so the caller does not write it a second time.
    if (offset < rangeEnd && text.at(static_cast<qsizetype>(offset)) == u'\r') ++offset;
    // The result is the number of characters used: two tables and the break after them give 3. It
    // is at least 1 even when no table was collected, so a caller stepping by it moves forward.
    return std::max<std::uint64_t>(1, offset - run.location);
}

// Goes through the grid row by row. A cell spanning columns is met once per row; a cell spanning
// rows is met again in each of its rows, but its text is written only the first time. A table
// without a grid writes nothing.
void TQRTFExporter::writeTable(const TQTable& table, std::uint64_t offset, const WriteContext& context,
                               TQRTFBuffer& buffer) {
    const TQTableGrid* grid = table.grid().get();
    if (!grid) return;
    const TQGridSize size = grid->gridSize();
    const bool rtl = grid->isRTL();
    std::vector<const TQTableCell*> written;
    // Built from defaults and not copied from context, so a setting reaches cell text only if it
    // is passed on here. The autotitle map is left out because it differs for each cell and is set
    // in the loop below.
    WriteContext cellContext;
    cellContext.variableProvider = context.variableProvider;
    cellContext.referenceResolver = context.referenceResolver;
    cellContext.writtenNotes = context.writtenNotes;
    cellContext.insideTable = true;
    cellContext.ignoreSectionAttributes = true;
    cellContext.ignorePageAttributes = true;
    cellContext.ignoreAnnotations = context.ignoreAnnotations;

    for (std::int64_t r = 0; r < size.height; ++r) {
        // One pass over the columns yields both the row definition and the cell text, but the
        // whole definition must precede the text. Each therefore collects in its own buffer until
        // the row is complete.
        TQRTFBuffer definition(options_.outputEncoding);
        TQRTFBuffer cells(options_.outputEncoding);
        definition.writeTag("trowd");
        definition.writeTag(rtl ? "rtlrow" : "ltrrow");
        definition.writeTag("trleft", twips(grid->leadingSpace()));
        // The running right edge in twips stays unrounded and is cut only when written, so errors
        // do not add up. With no leading space, three columns of 200.6 twips end at 200, 401 and
        // 601, not at 200, 400 and 600.
        double x = grid->leadingSpace() * 20;
        for (std::int64_t c = 0; c < size.width;) {
            const Ref<const TQTableCell> cell = table.getCellAtGridPoint(TQGridPoint{c, r});
            // A grid point without a cell adds neither a cellx nor a cell mark, which keeps the
            // two counts equal within the row.
            if (!cell) {
                ++c;
                continue;
            }
            // The model's sides are leading and trailing, RTF's are left and right, so a
            // right-to-left table swaps them. The diagonals are mirrored in the same way, while
            // top and bottom stay as they are.
            const struct {
                const TQCellBorder* border;
                const char* ltr;
                const char* rtl;
            } borders[] = {
                {cell->topLine().get(), "clbrdrt", "clbrdrt"},
                {cell->bottomLine().get(), "clbrdrb", "clbrdrb"},
                {cell->leadingLine().get(), "clbrdrl", "clbrdrr"},
                {cell->trailingLine().get(), "clbrdrr", "clbrdrl"},
                {cell->ascendingDiagonal().get(), "cldgll", "cldglu"},
                {cell->descendingDiagonal().get(), "cldglu", "cldgll"},
            };
            for (const auto& side : borders) {
                // Type 0 counts as no border, like null. Every other type is written as a hairline
                // style, so only colour and width set borders apart in the output. These words
                // must come before the cell's cellx, which closes its definition.
                if (!side.border || side.border->type() == 0) continue;
                definition.writeTag(rtl ? side.rtl : side.ltr);
                definition.writeTag("brdrhair");
                if (side.border->color()) definition.writeTag("brdrcf", getColorNumber(*side.border->color()));
                definition.writeTag("brdrw", twips(side.border->width()));
            }
            const TQGridRect rect = cell->gridRect();
            // A cell over rows is its first row's, merged into by the rows under it.
            if (rect.size.height > 1) definition.writeTag(rect.origin.y == r ? "clvmgf" : "clvmrg");
            x += grid->rectFromGridRect(rect).size.width * 20;
            definition.writeTag("cellx", clampToInt32(std::trunc(x)));
            if (std::find(written.begin(), written.end(), cell.get()) == written.end()) {
                written.push_back(cell.get());
                if (const Ref<AttributedString> contents = cell->contents()) {
                    const Ref<const AttributedString> body = expanded(Ref<const AttributedString>(contents));
                    // The cell's autotitles at their places in the cell, its index the story, as
                    // layout asks.
                    std::optional<TQInnerTextAutotitleResolver> autotitles;
                    // The optional lives outside this block because inCell keeps only a pointer to
                    // the resolver, which has to last until processString returns.
                    if (context.autotitleMap) {
                        const auto& all = table.cells();
                        const auto at =
                            std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.get() == cell.get(); });
                        autotitles.emplace(*context.autotitleMap, offset, std::uint64_t(at - all.begin()));
                    }
                    WriteContext inCell = cellContext;
                    inCell.autotitleMap = autotitles ? &*autotitles : nullptr;
                    processString(*body, Range{0, body->length()}, nullptr, inCell, cells);
                }
            }
            // Written even when the text was skipped, since each cellx in the definition needs its
            // cell mark. The lower rows of a vertical merge thus get empty cells.
            cells.writeTag("cell");
            // Steps over all columns the cell covers: one at column 1 with width 3 is followed by
            // column 4. The minimum of 1 keeps the loop from standing still on a zero width.
            c += std::max<std::int64_t>(1, rect.size.width);
        }
        // The definition goes out twice, before the cells and again in the group that ends with
        // row, so a reader finds it at either end.
        buffer.writeRTFBuffer(definition);
        buffer.writeTag("intbl");
        buffer.openGroup();
        buffer.writeRTFBuffer(cells);
        buffer.closeGroup();
        buffer.openGroup();
        buffer.writeRTFBuffer(definition);
        buffer.writeTag("row");
        buffer.closeGroup();
        // Clears intbl and other paragraph formatting, so text after the last row does not count
        // as part of the table.
        buffer.writeTag("pard");
    }
}

// ---- Shapes

void TQRTFExporter::writeShapeProperties(const TQGraphicObject& object, TQRTFBuffer& buffer) {
    if (!object.frameStrokeType() || object.frameStrokeType()->value() == 0) {
        writeShapeProperty("fLine", QStringLiteral("0"), buffer);
    } else {
        writeShapeProperty("fLine", QStringLiteral("1"), buffer);
        writeShapeProperty("lineWidth", QString::number(TQRTFPointsToEMU(object.frameLineWidth())), buffer);
        writeShapeProperty("lineColor", QString::number(TQRTFColorToShapeColor(object.frameLineColor().get())), buffer);
    }
    // Any fill type other than 0 is written as a plain fill in fillColor; a missing colour becomes
    // black through TQRTFColorToShapeColor.
    if (object.fillType() && object.fillType()->value() != 0) {
        writeShapeProperty("fFilled", QStringLiteral("1"), buffer);
        writeShapeProperty("fillColor", QString::number(TQRTFColorToShapeColor(object.fillColor().get())), buffer);
    } else {
        writeShapeProperty("fFilled", QStringLiteral("0"), buffer);
    }
}

// Runs inside the open shpinst group, after the properties. Images become a picture shape and text
// boxes a text shape; an object of another kind adds nothing, not even a shapeType.
void TQRTFExporter::writeShapeContent(const TQGraphicObject& object, TQAutotitleResolver* autotitles,
                                      TQRTFBuffer& buffer) {
    if (const auto* image = dynamic_cast<const TQInlineImage*>(&object)) {
        writeShapeProperty("shapeType", QStringLiteral("75"), buffer);
        // The value of pib is a nested picture group and not text, so the property is spelled out
        // by hand here instead of going through writeShapeProperty.
        buffer.openGroup();
        buffer.writeTag("sp");
        buffer.openGroup();
        buffer.writeTag("sn");
        buffer.appendString("pib");
        buffer.closeGroup();
        buffer.openGroup();
        buffer.writeTag("sv");
        writePicture(*image, buffer);
        buffer.closeGroup();
        buffer.closeGroup();
    } else if (const auto* box = dynamic_cast<const TQTextBox*>(&object)) {
        writeShapeProperty("shapeType", QStringLiteral("202"), buffer);
        buffer.openGroup();
        buffer.writeTag("shptxt");
        if (const Ref<const AttributedString> text = box->text()) {
            WriteContext inner;
            inner.ignoreSectionAttributes = true;
            inner.ignorePageAttributes = true;
            inner.ignoreAnnotations = true;
            inner.autotitleMap = autotitles;
            processString(*text, Range{0, text->length()}, nullptr, inner, buffer);
        }
        buffer.closeGroup();
    }
}

// The shape's rectangle starts at 0,0 and carries only its size: 72 by 36 points gives a right
// edge of 1440 and a bottom of 720. The two ignore words tell the reader to take the position from
// the posrel and pos properties instead.
void TQRTFExporter::processInlineGraphicObject(const TQGraphicObject& object, TQAutotitleResolver* autotitles,
                                               TQRTFBuffer& buffer) {
    const Size frame = object.frameSize();
    buffer.openGroup();
    buffer.writeTag("shp");
    buffer.openGroup();
    buffer.writeTag("*");
    buffer.writeTag("shpinst");
    buffer.writeTag("shpleft", 0);
    buffer.writeTag("shpright", twips(frame.width));
    buffer.writeTag("shptop", 0);
    buffer.writeTag("shpbottom", twips(frame.height));
    for (const char* word : {"shpbxcolumn", "shpbypara", "shpbxignore", "shpbyignore"}) buffer.writeTag(word);
    // With no wrap attribute, -1 matches no case in either switch, so neither a wrap word nor a
    // posh is written.
    const std::int32_t wrap = object.wrapAroundType() ? object.wrapAroundType()->value() : -1;
    writeWrapAroundType(wrap, buffer);
    writeShapeProperties(object, buffer);
    writeShapeProperty("posrelv", QStringLiteral("3"), buffer);
    writeShapeProperty("posv", QStringLiteral("1"), buffer);
    writeShapeProperty("posrelh", QStringLiteral("2"), buffer);
    // Alignment follows from the wrap side: text only on the left (1) puts the shape at the right,
    // text only on the right (2) puts it at the left, and text on both sides centres it. For 5, 6
    // and 7 this is the only difference in the output: centre, left and right.
    switch (wrap) {
    case 3:
    case 4:
    case 5: writeShapeProperty("posh", QStringLiteral("2"), buffer); break;
    case 1:
    case 7: writeShapeProperty("posh", QStringLiteral("3"), buffer); break;
    case 2:
    case 6: writeShapeProperty("posh", QStringLiteral("1"), buffer); break;
    default: break;
    }
    writeShapeContent(object, autotitles, buffer);
    buffer.closeGroup();
    buffer.closeGroup();
}

// Places the shape by page coordinates. The frame measures y upwards from the page's bottom and
// RTF measures downwards from the top, so both edges are turned over with the page height. On a
// 792 point page, a frame at y 100 with height 50 has its top at 642 points (12840 twips) and its
// bottom at 692 (13840).
void TQRTFExporter::processFloatingElement(const TQFloatingElement& element, std::uint64_t offset,
                                           TQAutotitleResolver* autotitles, TQRTFBuffer& buffer) {
    const TQGraphicObject* object = element.graphicObject().get();
    if (!object) return;
    const Rect frame = element.frame();
    // The page height of the range the element stands in, turned for landscape ranges.
    const Size paper = documentSetup_->paperSize();
    double pageHeight = paper.height;
    // An empty document has no attributes to ask for, and length() - 1 would wrap around to a huge
    // unsigned number. The minimum below lets an element standing at the very end of the text use
    // the last character's page attributes.
    if (documentString_->length() > 0) {
        const std::uint64_t at = std::min(offset, documentString_->length() - 1);
        const auto page = TQEffectivePageAttributesConcrete::effectivePageAttributesWithDictionary(
            *documentString_->attributesAtIndex(at));
        if (page->marginsAndOrientation() && page->marginsAndOrientation()->landscapeOrientation())
            pageHeight = paper.width;
    }
    buffer.openGroup();
    buffer.writeTag("shp");
    buffer.openGroup();
    buffer.writeTag("*");
    buffer.writeTag("shpinst");
    buffer.writeTag("shpleft", twips(frame.origin.x));
    buffer.writeTag("shpright", twips(frame.origin.x + frame.size.width));
    buffer.writeTag("shptop", twips(pageHeight - (frame.origin.y + frame.size.height)));
    buffer.writeTag("shpbottom", twips(pageHeight - frame.origin.y));
    buffer.writeTag("shpbxpage");
    buffer.writeTag("shpbypage");
    writeWrapAroundType(element.wrapAroundType(), buffer);
    writeShapeProperties(*object, buffer);
    writeShapeContent(*object, autotitles, buffer);
    buffer.closeGroup();
    buffer.closeGroup();
}

// ---- Pictures

void TQRTFExporter::writePicture(const TQInlineImage& image, TQRTFBuffer& buffer) {
    // Written before the data is checked, so cross-references to the image keep their target even
    // when no picture follows.
    if (!image.xRefTargetID().isEmpty()) writeBookmarkPoint(image.xRefTargetID(), buffer);
    const TQImageData* data = image.imageData().get();
    if (!data || data->isMissing()) return;
    const QString extension = data->fileExtension().toLower();
    QByteArray bytes;
    const char* kind = "pngblip";
    // JPEG and PNG data are embedded as stored. PICT and PDF are rasterised at the resolution set
    // in the options, and any other format is decoded and encoded again as PNG; both go out under
    // the pngblip default.
    if (extension == u"jpg" || extension == u"jpeg") {
        bytes = data->originalData()->bytes();
        kind = "jpegblip";
    } else if (extension == u"png") {
        bytes = data->originalData()->bytes();
    } else if (extension == u"pict" || extension == u"pdf") {
        bytes = data->convertToBitmapWithResolution(static_cast<double>(options_.rasterImageResolution));
    } else if (const Ref<const TQImage> picture = data->image(); picture && !picture->pixels().isNull()) {
        bytes = TQEncodePNG(picture->pixels());
    }
    // Conversion may yield nothing, and leaving before the group opens avoids a picture without
    // data.
    if (bytes.isEmpty()) return;

    const Size natural = image.imageSize();
    const Size frame = image.frameSize();
    buffer.openGroup();
    buffer.writeTag("pict");
    // An uncropped picture is sized by whole percentages of its natural size, cut down: a frame of
    // 100 over a natural width of 300 gives 33. A natural size of 0 writes no scale, which also
    // avoids dividing by it.
    if (!image.isCropped()) {
        if (natural.width > 0)
            buffer.writeTag("picscalex", clampToInt32(std::trunc(frame.width / natural.width * 100)));
        if (natural.height > 0)
            buffer.writeTag("picscaley", clampToInt32(std::trunc(frame.height / natural.height * 100)));
        if (image.verticalPosition() != 0)
            buffer.writeTag("up", clampToInt32(std::llround(2 * image.verticalPosition())));
    } else {
        // Crops are measured on the unscaled image, so offset and frame are first divided by the
        // scale. For a 200 by 100 image at scale 0.5, with a 60 by 40 frame and offset -10,-5, cl
        // is 20, cb 10, fw 120 and fh 80. The crops are then 20 left, 60 right, 10 top and 10
        // bottom, in points. A scale of 0 is taken as 1.
        const Size scaling = image.scaling();
        const Point origin = image.offsetFromOrigin();
        const double sx = scaling.width != 0 ? scaling.width : 1;
        const double sy = scaling.height != 0 ? scaling.height : 1;
        const double cl = -origin.x / sx, cb = -origin.y / sy;
        const double fw = frame.width / sx, fh = frame.height / sy;
        buffer.writeTag("picscalex", clampToInt32(std::trunc(sx * 100)));
        buffer.writeTag("picscaley", clampToInt32(std::trunc(sy * 100)));
        buffer.writeTag("picwgoal", twips(natural.width));
        buffer.writeTag("pichgoal", twips(natural.height));
        buffer.writeTag("piccropl", twips(cl));
        buffer.writeTag("piccropr", twips(natural.width - (fw + cl)));
        // The offset counts from the bottom, so the bottom crop is cb itself and the top crop is
        // what remains above the visible part.
        buffer.writeTag("piccropt", twips(natural.height - (fh + cb)));
        buffer.writeTag("piccropb", twips(cb));
    }
    // The format word and all sizes have to precede the hex digits, which fill the rest of the
    // group.
    buffer.writeTag(kind);
    buffer.writeHexData(bytes);
    buffer.closeGroup();
}

}  // namespace kavrit
