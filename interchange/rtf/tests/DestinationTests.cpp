// Destinations, tables, sections, page ranges, headers and footers.
#include "interchange/rtf/tests/RTFTestSupport.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQImageData.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QBuffer>
#include <QImage>

#include <map>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace rtftest;

// The outer group stays open here, so the tests close it with a final brace after their own
// content. Font 0 is both the only and the default font.
const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}";

// RTF carries picture data as hexadecimal digits, two for a byte.
std::string hex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }

// A PNG whose size in points is width by height (72 dots to the inch).
std::string pngOfPoints(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // 72 dots per inch divided by 0.0254 metres per inch is 2834.6, rounded to 2835 because the
    // image stores whole dots per metre. One pixel then counts as one point.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return hex(bytes);
}

// Looks up the attribute at the first occurrence of the placeholder, so further elements of the
// same kind are not seen. Returns nullptr when the text has no such character. The result belongs
// to the builder's text and must not be used after the builder is gone.
template <class T>
const T* elementAt(const TQRTFDocumentBuilderImp& builder, char16_t placeholder, const QString& key) {
    const qsizetype at = builder.text()->string().indexOf(QChar(placeholder));
    if (at < 0) return nullptr;
    return builder.text()->attributesAtIndex(static_cast<std::uint64_t>(at))->valueForKey<T>(key);
}

const TQInlineImage* pictureOf(const std::string& rtf) {
    // Holds the builder after the function returns, since the picture is reached through it. The
    // next call replaces it, so a picture must be examined before another one is read.
    static Ref<TQRTFDocumentBuilderImp> keep;
    keep = readRTF(kHead + rtf + "}", false);
    return elementAt<TQInlineImage>(*keep, TQGraphicObjectCharacter, kInlineElementObjectKey);
}

class RTFDestinations : public ::testing::Test {
protected:
    // GoogleTest creates a new fixture object for each test, so no test sees a delegate that
    // another one has used.
    TestDelegate delegate;
};

}  // namespace

// ---- Notes

TEST_F(RTFDestinations, NotesTakeTheirPrefixAndGoToTheirStreams) {
    // Three forms of note: a mark with its own formatting, no mark at all, and \ftnalt, which
    // makes the note an endnote. The third has a real tab character after its mark, not the \tab
    // control word.
    const auto builder = readRTF(kHead + "a{\\footnote{\\super\\chftn} Word}b{\\footnote No mark}"
                                         "c{\\footnote\\ftnalt{\\chftn}\tEnd}}",
                                 false);
    const AttributedString& text = *builder->text();
    std::vector<const TQNote*> notes;
    // Walks single characters, not attribute runs, so a count of three also shows that a note is
    // attached to exactly one character.
    for (std::uint64_t i = 0; i < text.length(); ++i)
        if (const auto* note = text.attributesAtIndex(i)->valueForKey<TQNote>(kInlineNoteKey)) notes.push_back(note);
    ASSERT_EQ(notes.size(), 3u);
    const QString eot = QString(QChar(TQEndOfTextCharacter));
    // The mark is removed together with what separates it from the text, a space in the first note
    // and a tab in the third. The note without a mark keeps its text whole.
    EXPECT_EQ(notes[0]->text()->string(), QStringLiteral("Word") + eot);
    EXPECT_EQ(notes[1]->text()->string(), QStringLiteral("No mark") + eot);
    EXPECT_EQ(notes[2]->text()->string(), QStringLiteral("End") + eot);
    // Three notes but two streams: both footnotes share one and the endnote has the other.
    ASSERT_EQ(builder->noteStreams().size(), 2u);
    EXPECT_EQ(notes[0]->stream(), builder->footnoteStream(false));
    EXPECT_EQ(notes[2]->stream(), builder->endnoteStream(false));
    // The first footnote's mark gives the stream its symbol attributes (superscript here).
    const ObjectRef symbol = builder->footnoteStream(false)->attributes()->objectForKey(kNoteSymbolAttributesOverride);
    EXPECT_TRUE(symbol);
}

// ---- Fields

TEST_F(RTFDestinations, FieldsByTheirFirstWord) {
    const QString ref = QString(QChar(TQReferenceCharacter));
    // A recognised field is replaced by its placeholder and its stored result is dropped: NUMPAGES
    // with the result 9 leaves no 9 in the text. Where the instruction is unknown or cannot be
    // used, as with DATE, PAGEREF without a bookmark or SYMBOL 0, the result text stays. SYMBOL
    // 183 becomes the bullet U+2022 in the Symbol font; in another font it becomes 0xF000 + 183,
    // which is 0xF0B7.
    const struct {
        const char* instruction;
        const char* result;
        QString text;
    } cases[] = {
        {"NUMPAGES", "9", QString(QChar(TQTotalPagesCharacter))},
        {" PAGE \\\\* MERGEFORMAT", "9", QString(QChar(TQPageNumberCharacter))},
        {"SECTIONPAGES", "4", QStringLiteral("4")},
        {"PAGEREF intro \\\\h", "3", ref},
        {"PAGEREF", "3", QStringLiteral("3")},
        // A hyperlink's model string: one placeholder for its text, one for its end.
        {"HYPERLINK \"http://example.com/PAGE\"", "x", QString(2, QChar(TQHyperlinkCharacter))},
        {"HYPERLINK \"mailto:a@b.c\"", "m", QString(2, QChar(TQHyperlinkCharacter))},
        {"HYPERLINK \"javascript:alert(1)\"", "j", QStringLiteral("j")},
        {"HYPERLINK \"\"", "e", QStringLiteral("e")},
        {"HYPERLINK \"http://example.com\"", "", QString()},
        {"SYMBOL 183 \\\\f \"Symbol\" \\\\s 12", "", QString(QChar(0x2022))},
        {"SYMBOL 183 \\\\f \"DejaVu Sans\" \\\\s 12", "", QString(QChar(0xF0B7))},
        {"SYMBOL 0 \\\\f \"Symbol\" \\\\s 12", "s", QStringLiteral("s")},
        {"DATE", "today", QStringLiteral("today")},
    };
    // Four backslashes in a case are two in the RTF, where they stand for one literal backslash,
    // so the field sees switches such as \h.
    for (const auto& c : cases) {
        const auto builder =
            readRTF(kHead + "{\\field{\\*\\fldinst " + c.instruction + "}{\\fldrslt " + c.result + "}}}", false);
        EXPECT_EQ(builder->text()->string(), c.text + QChar(TQEndOfTextCharacter)) << c.instruction;
    }
    // The loop above compares text only; from here on the objects behind the placeholders are
    // checked. The link's attribute already stands on the first character.
    const auto link = readRTF(kHead + "{\\field{\\*\\fldinst HYPERLINK \"https://e.org\"}{\\fldrslt go}}}", false);
    const auto* hyperlink = link->text()->attributesAtIndex(0)->valueForKey<TQHyperlink>(kHyperlinkKey);
    ASSERT_TRUE(hyperlink);
    EXPECT_EQ(hyperlink->urlString(), u"https://e.org");
    const auto page = readRTF(kHead + "{\\field{\\*\\fldinst PAGEREF intro}{\\fldrslt 3}}}", false);
    const auto* reference = elementAt<TQReference>(*page, TQReferenceCharacter, kInlineReferenceKey);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->xRefTargetID(), u"intro");
    // This field has no result group, so the character and its font can come only from the
    // instruction.
    const auto symbol = readRTF(kHead + "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"DejaVu Sans\" \\\\s 12}}}", false);
    const auto* font = symbol->text()->attributesAtIndex(0)->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family(), u"DejaVu Sans");
}

// ---- Pictures and shapes

TEST_F(RTFDestinations, PicturesFitTheDefaultPageOrAreCropped) {
    // Without scale or crop words a picture is fitted into 432 by 648 points, the RTF default page
    // less its default margins: 12240 - 2 * 1800 twips and 15840 - 2 * 1440 twips, at 20 twips to
    // the point. The ratio is kept, so 864 by 300 is halved to 432 by 150, and 300 by 1296 to 150
    // by 648. Cropping comes before scaling: 400 less 10 points, times 50 %, gives 195. Crops of
    // 8000 and 100 twips add up to 405 of 400 points, so neither is applied.
    const struct {
        int w, h;
        const char* words;
        double frameW, frameH;
    } cases[] = {
        {400, 300, "", 400, 300},
        {864, 300, "", 432, 150},
        {300, 1296, "", 150, 648},
        {400, 300, "\\picscalex50\\picscaley200", 200, 600},
        {400, 300, "\\picscalex0", 400, 300},   // a scale of 0 is not applied
        {400, 300, "\\piccropl200", 390, 300},  // 10 points narrower
        {400, 300, "\\piccropl200\\picscalex50", 195, 300},
        {400, 300, "\\piccropl8000\\piccropr100", 400, 300},  // crops of 100 % or more are skipped
    };
    for (const auto& c : cases) {
        // The space after the words ends the last control word. Without it the leading digits of
        // the picture data would be read as that word's number.
        const TQInlineImage* picture =
            pictureOf(std::string("{\\*\\shppict{\\pict\\pngblip") + c.words + " " + pngOfPoints(c.w, c.h) + "}}");
        ASSERT_TRUE(picture) << c.words;
        EXPECT_NEAR(picture->frameSize().width, c.frameW, 0.01) << c.w << "x" << c.h << c.words;
        EXPECT_NEAR(picture->frameSize().height, c.frameH, 0.01) << c.w << "x" << c.h << c.words;
    }
    const TQInlineImage* cropped =
        pictureOf("{\\*\\shppict{\\pict\\pngblip\\piccropl200 " + pngOfPoints(40, 30) + "}}");
    ASSERT_TRUE(cropped && cropped->isCropped());
    // The picture lies 200 twips, or 10 points, to the left of the frame's origin, so the cropped
    // strip falls outside the visible frame.
    EXPECT_NEAR(cropped->offsetFromOrigin().x, -10, 0.01);
    // PICT is kept as it is and shown as the missing picture in its own frame (here 20 by 10).
    const TQInlineImage* pict = pictureOf("{\\*\\shppict{\\pict\\macpict 0000 0000 0000 000a 0014 1101}}");
    ASSERT_TRUE(pict);
    EXPECT_EQ(pict->imageData()->fileExtension(), u"pict");
    EXPECT_EQ(pict->frameSize().width, 20);
    EXPECT_EQ(pict->frameSize().height, 10);
    // Unsupported kinds and undecodable data place nothing.
    EXPECT_FALSE(pictureOf("{\\*\\shppict{\\pict\\wmetafile8 0102}}"));
    EXPECT_FALSE(pictureOf("{\\*\\shppict{\\pict\\pngblip 0102}}"));
}

TEST_F(RTFDestinations, APictureStandingInTextIsPlacedOnce) {
    const std::string png = pngOfPoints(4, 4);
    // The letters a and b pin both ends, so a picture that is lost or placed twice changes the
    // string between them. Two equal pictures side by side must give two characters, so equal data
    // is no reason to drop one. In the DATE case the picture is part of a field result that is
    // kept.
    const struct {
        std::string rtf;
        QString text;
    } cases[] = {
        {"a{\\pict\\pngblip " + png + "}b", QStringLiteral("a\uFFFCb")},
        {"a{\\pict\\pngblip " + png + "}{\\pict\\pngblip " + png + "}b", QStringLiteral("a\uFFFC\uFFFCb")},
        {"a{\\field{\\*\\fldinst DATE}{\\fldrslt{\\pict\\pngblip " + png + "}}}b", QStringLiteral("a\uFFFCb")},
        // Within \shppict it waits for that group; its \nonshppict twin is skipped.
        {"a{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\pngblip " + png + "}}b",
         QStringLiteral("a\uFFFCb")},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.rtf + "}", false);
        // A copy, since the end-of-text character is taken out before the comparison.
        QString text = builder->text()->string();
        text.remove(QChar(TQEndOfTextCharacter));
        // Only the first 60 characters of the source are printed, because the picture data would
        // flood the message.
        EXPECT_TRUE(text.contains(c.text)) << c.rtf.substr(0, 60) << " gave " << text.toStdString();
        EXPECT_TRUE(elementAt<TQInlineImage>(*builder, TQGraphicObjectCharacter, kInlineElementObjectKey));
    }
}

TEST_F(RTFDestinations, ShapesBecomeTextBoxesOrFramedPictures) {
    // The size comes from the shape's edges in twips, while the line comes from name and value
    // pairs in \sp groups, which use other units.
    const auto builder = readRTF(kHead + "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2880\\shpbottom1440"
                                         "{\\sp{\\sn fLine}{\\sv 1}}{\\sp{\\sn lineWidth}{\\sv 12700}}"
                                         "{\\sp{\\sn lineColor}{\\sv 255}}{\\shptxt Inside\\par}}}}",
                                 false);
    const auto* box = elementAt<TQTextBox>(*builder, TQGraphicObjectCharacter, kInlineElementObjectKey);
    ASSERT_TRUE(box);
    // 2880 twips / 20 = 144 points wide, and 1440 / 20 = 72 points high.
    EXPECT_EQ(box->frameSize().width, 144);
    EXPECT_EQ(box->frameSize().height, 72);
    EXPECT_EQ(box->frameStrokeType()->value(), 1);
    // Line widths of shapes are in EMU, 12700 to the point.
    EXPECT_EQ(box->frameLineWidth(), 1.0);
    // The colour number has red in its lowest byte, so 255 is pure red and not blue.
    EXPECT_EQ(box->frameLineColor()->rgba().Red, 1.0);
    EXPECT_EQ(box->frameLineColor()->rgba().Blue, 0.0);
    // The \par that closes the shape's text adds no empty paragraph to the box.
    EXPECT_EQ(box->text()->string(), QStringLiteral("Inside") + QChar(TQEndOfTextCharacter));
    // A shape with neither text nor picture places nothing, even though it asks for a line; the
    // letters around it close up.
    const auto empty = readRTF(kHead + "a{\\shp{\\*\\shpinst{\\sp{\\sn fLine}{\\sv 1}}}}b}", false);
    EXPECT_EQ(empty->text()->string(), QStringLiteral("ab") + QChar(TQEndOfTextCharacter));
    // The picture sits in the value of the pib property. The shape then becomes an inline image
    // instead of a text box, and \shpwr2 with \shpwrk1 gives the wrap value 1.
    const auto picture = readRTF(kHead + "{\\shp{\\*\\shpinst\\shpwr2\\shpwrk1{\\sp{\\sn pib}{\\sv{\\pict\\pngblip " +
                                     pngOfPoints(10, 10) + "}}}}}}",
                                 false);
    const auto* image = elementAt<TQInlineImage>(*picture, TQGraphicObjectCharacter, kInlineElementObjectKey);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->wrapAroundType()->value(), 1);
}

// ---- Bookmarks and annotations

TEST_F(RTFDestinations, BookmarksAndAnnotations) {
    // A name made only of white space counts as no name, so no bookmark character enters the text.
    const auto blank = readRTF(kHead + "a{\\*\\bkmkstart  \t}b}", false);
    EXPECT_EQ(blank->text()->string(), QStringLiteral("ab") + QChar(TQEndOfTextCharacter));
    // The blank after the name is trimmed; kept, it would make the target differ from the one a
    // PAGEREF names.
    const auto named = readRTF(kHead + "a{\\*\\bkmkstart intro }b}", false);
    const auto* bookmark = elementAt<TQBookmark>(*named, TQBookmarkCharacter, kInlineBookmarkKey);
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(bookmark->xRefTargetID(), u"intro");

    const auto applied = readRTF(kHead + "x{\\*\\atrfstart 1}said{\\*\\atrfend 1}{\\*\\atnauthor Ann}\\chatn"
                                         "{\\*\\annotation{\\*\\atndate 1234567}A remark}y}",
                                 false);
    // The text starts "xsaid", so index 2 lies inside the marked range, which covers 1 to 4, and
    // index 0 lies before it.
    const ObjectRef set = applied->text()->attributeAtIndex(kAnnotationsKey, 2);
    EXPECT_TRUE(set);
    EXPECT_FALSE(applied->text()->attributeAtIndex(kAnnotationsKey, 0));
    EXPECT_TRUE(applied->trackChangesOn());
    // Start and end marks with nothing between them make an empty range. The comment then covers
    // no character, not even the x before it, but track changes is still switched on.
    const auto empty = readRTF(kHead + "x{\\*\\atrfstart 1}{\\*\\atrfend 1}{\\*\\annotation A remark}y}", false);
    EXPECT_FALSE(empty->text()->attributeAtIndex(kAnnotationsKey, 0));
    EXPECT_TRUE(empty->trackChangesOn());
}

// A list text places its number before its paragraph's text; one with no number places nothing.
TEST_F(RTFDestinations, ListTexts) {
    // The number is kept with the tab after it, but a list text that holds just a tab or blanks is
    // dropped completely. When \listtext and \pntext both give the number, as in the last case, it
    // must appear once. \'b7 in \pntext becomes U+00B7, and the same code in the \pntxtb group is
    // not shown. A \par in the source is a carriage return in the text.
    const struct {
        const char* rtf;
        QString text;
    } cases[] = {
        {"{\\listtext\\pard\\plain 1.\\tab}\\ls1 Item\\par", QStringLiteral("1.\tItem\r")},
        {"{\\listtext\\pard\\plain \\tab}\\ls1 Heading\\par", QStringLiteral("Heading\r")},
        {"{\\listtext\\pard\\plain  }Plain\\par", QStringLiteral("Plain\r")},
        // The older paragraph numbering's text, beside its numbering that is not read.
        {"{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 Bullet\\par",
         QStringLiteral("\u00B7\tBullet\r")},
        {"{\\listtext 2.\\tab}{\\pntext 2.\\tab}\\ls1 Once\\par", QStringLiteral("2.\tOnce\r")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readRTF(kHead + c.rtf + "}", false)->text()->string(), c.text + QChar(TQEndOfTextCharacter)) << c.rtf;
}

// Comments at a point, as LibreOffice writes them: no range marks, so each covers the character
// before its mark; the one with a range keeps it.
TEST_F(RTFDestinations, CommentsAtPointsAreKept) {
    const auto builder =
        readRTF(kHead + "One {\\*\\atrfstart 0}range{\\*\\atrfend 0}{\\*\\atnid }{\\*\\atnauthor Ann}\\chatn"
                        "{\\*\\annotation{\\*\\atnref 0}{\\*\\atndate 663976862}On a range.}"
                        " point{\\*\\atnid }{\\*\\atnauthor Bob}\\chatn{\\*\\annotation{\\*\\atndate 1200849477}Here.}"
                        " \\u1488?{\\*\\atnauthor Cy}\\chatn{\\*\\annotation There.}}",
                false);
    const AttributedString& text = *builder->text();
    std::map<std::uint64_t, std::pair<QString, Range>> comments;  // by identifier: author and range
    // Rebuilds the ranges from single characters. The first character that carries a comment
    // starts its range with length 1, and later ones stretch it to i + 1 - location. For "range"
    // in "One range" it starts at 4 and, at i = 8, reaches length 9 - 4 = 5.
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        const auto* set = objectCast<const Set>(text.attributeAtIndex(kAnnotationsKey, i).get());
        // A character without comments has no set, so the loop runs over an empty one instead.
        for (const ObjectRef& item : set ? *set : Set()) {
            const auto* annotation = objectCast<const TQAnnotation>(item.get());
            auto& [author, range] = comments[annotation->annotationID()];
            author = annotation->author()->name();
            range = range.length ? Range{range.location, i + 1 - range.location} : Range{i, 1};
        }
    }
    const QString& s = text.string();
    // Regrouped by author, because the input fixes the authors and not the identifiers. This needs
    // the three authors to differ, or one entry would overwrite another.
    std::map<QString, Range> byAuthor;
    for (const auto& [id, comment] : comments) byAuthor[comment.first] = comment.second;
    // Bob's comment covers the last letter of "point", 4 after its start. U+05D0 is 1488 in
    // hexadecimal.
    EXPECT_EQ(byAuthor, (std::map<QString, Range>{
                            {QStringLiteral("Ann"), Range{4, 5}},
                            {QStringLiteral("Bob"), Range{std::uint64_t(s.indexOf(u"point") + 4), 1}},
                            {QStringLiteral("Cy"), Range{std::uint64_t(s.indexOf(QChar(0x05D0))), 1}},
                        }));
}

// ---- Tables

TEST_F(RTFDestinations, TableRowsShareOneGrid) {
    const auto two = readRTF(kHead + "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
                                     "\\trowd\\cellx3000\\cellx4000\\intbl c\\cell d\\cell\\row}",
                             false);
    const QString& text = two->text()->string();
    // A table row is one character in the text, so two rows are two characters in sequence, each
    // with its own table object.
    ASSERT_EQ(text.left(2), QString(2, QChar(TQTableCharacter)));
    const auto* first = two->text()->attributesAtIndex(0)->valueForKey<TQTable>(kInlineTableKey);
    const auto* second = two->text()->attributesAtIndex(1)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(first && second);
    // The shared identification ties the two row objects together as one table.
    EXPECT_EQ(first->identification(), second->identification());
    // The cell edges are 100 and 200 points in the first row and 150 and 200 in the second.
    // Together they cut the width at 100, 150 and 200, which gives columns of 100, 50 and 50.
    EXPECT_EQ(first->grid()->columns(), (std::vector<double>{100, 50, 50}));
    // Reduces a row to pairs of starting column and number of columns spanned.
    const auto spans = [](const TQTable& t) {
        std::vector<std::pair<std::int64_t, std::int64_t>> s;
        for (const auto& cell : t.cells()) s.emplace_back(cell->gridRect().origin.x, cell->gridRect().size.width);
        return s;
    };
    // In the first row, b runs from 100 to 200 points and so spans the last two columns. In the
    // second, c runs from 0 to 150 and spans the first two, leaving one for d.
    EXPECT_EQ(spans(*first), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(spans(*second), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 2}, {2, 1}}));

    // A row with fewer cells than the grid gets an empty cell over the remaining columns.
    const auto ragged = readRTF(kHead + "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
                                        "\\trowd\\cellx2000\\intbl c\\cell\\row}",
                                false);
    const auto* short_ = ragged->text()->attributesAtIndex(1)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(short_);
    EXPECT_EQ(spans(*short_), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}, {1, 1}}));

    // A cell narrower than 4 points is widened to 4.
    const auto narrow = readRTF(kHead + "\\trowd\\cellx2000\\cellx2020\\intbl a\\cell b\\cell\\row}", false);
    const auto* t = narrow->text()->attributesAtIndex(0)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(t);
    // The second cell is 2020 - 2000 = 20 twips wide, which is 1 point and so below the minimum.
    // The first column keeps its 100 points.
    EXPECT_EQ(t->grid()->columns(), (std::vector<double>{100, 4}));

    // A right-to-left row: a right-to-left grid, its right border the leading line.
    const auto rtl = readRTF(kHead + "\\trowd\\rtlrow\\clbrdrr\\brdrw40\\cellx2000\\intbl a\\cell\\row}", false);
    const auto* r = rtl->text()->attributesAtIndex(0)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->grid()->isRTL());
    // 40 twips are 2 points. The other side was given no border and has the width 1.
    EXPECT_EQ(r->cells()[0]->leadingLine()->width(), 2.0);
    EXPECT_EQ(r->cells()[0]->trailingLine()->width(), 1.0);
}

// ---- Sections and page ranges

TEST_F(RTFDestinations, SectionsAndPageRanges) {
    // The \sect ends the first section, and \sectd resets the section formatting before the second
    // one is turned to landscape.
    const auto two = readRTF(kHead + "one\\sect\\sectd\\lndscpsxn two}", false);
    const AttributedString& text = *two->text();
    EXPECT_EQ(text.string(), QStringLiteral("one") + QChar(TQPageStyleBreakCharacter) + QStringLiteral("two") +
                                 QChar(TQEndOfTextCharacter));
    Range first;
    // The call also writes the range over which the attribute holds, which shows where the first
    // section's page settings end.
    ASSERT_TRUE(text.attributeAtIndex(kMarginsAndOrientationOverride, 0, &first));
    EXPECT_EQ(first.location, 0u);
    EXPECT_EQ(first.length, 4u);  // the section and its break
    // Index 5 is inside "two", which takes 4 to 6 after the break at 3.
    EXPECT_TRUE(text.attributeAtIndex(kSectionStyleKey, 5));
    // \sbknone: the break stays a section break.
    const auto none = readRTF(kHead + "one\\sect\\sectd\\sbknone two}", false);
    EXPECT_EQ(none->text()->string().at(3), QChar(TQSectionBreakCharacter));

    const auto columns = readRTF(kHead + "\\cols2\\colsx360\\linebetcol a}", false);
    const auto a = columns->text()->attributesAtIndex(0);
    EXPECT_EQ(a->intForKey(kColumnCountOverride), 2);
    // The gap of 360 twips is 18 points.
    EXPECT_EQ(a->valueForKey<TQFloat>(kColumnGutterWidthOverride)->floatValue(), 18.0);
    EXPECT_EQ(a->valueForKey<TQStrokeType>(kColumnGutterLineTypeOverride)->value(), 1);
    // A section without column words must carry no column overrides at all, rather than overrides
    // that hold default values.
    const auto one = readRTF(kHead + "a}", false)->text()->attributesAtIndex(0);
    EXPECT_FALSE(one->containsKey(kColumnCountOverride) || one->containsKey(kColumnGutterWidthOverride) ||
                 one->containsKey(kColumnGutterLineTypeOverride));
}

TEST_F(RTFDestinations, HeadersAndFootersOfPageRanges) {
    // With \facingp, \headerr is the odd header and \headerl the even one. Without it no even
    // header is set: \header supplies the text even when \headerr came first, and \headerr is used
    // when it stands alone.
    const struct {
        const char* words;
        bool odd, even;
        const char* oddText;
    } cases[] = {
        {"\\facingp{\\headerr Right\\par}", true, false, "Right"},
        {"\\facingp{\\headerl Left\\par}", false, true, nullptr},
        {"{\\headerr Right\\par}{\\header Main\\par}", true, false, "Main"},
        {"{\\headerr Right\\par}", true, false, "Right"},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.words + "text}", false);
        const auto attributes = builder->text()->attributesAtIndex(0);
        EXPECT_EQ(attributes->containsKey(kOddHeaderTextOverride), c.odd) << c.words;
        EXPECT_EQ(attributes->containsKey(kEvenHeaderTextOverride), c.even) << c.words;
        // The case with only a left header has no odd text, so its entry is null and there is
        // nothing to compare.
        if (c.oddText)
            EXPECT_EQ(attributes->valueForKey<AttributedString>(kOddHeaderTextOverride)->string(),
                      QString::fromUtf8(c.oddText) + QChar(TQEndOfTextCharacter))
                << c.words;
        // An odd header has to come with a height, which is measured from its text.
        if (c.odd) EXPECT_GT(attributes->valueForKey<TQFloat>(kOddHeaderHeightOverride)->floatValue(), 0) << c.words;
    }
    // Landscape measures against the paper height less the side margins.
    const std::string words(60, 'w');
    std::string header;
    // The twelve words are used twice below, so the header is long enough to wrap and its height
    // can depend on the width available.
    for (int i = 0; i < 12; ++i) header += "word" + std::to_string(i) + " ";
    for (const bool landscape : {false, true}) {
        // Both passes give the same paper size and margins; only \lndscpsxn differs, and the paper
        // words are not swapped for landscape.
        const auto builder = readRTF(kHead + "\\paperw12240\\paperh15840\\margl1440\\margr1440" +
                                         (landscape ? "\\lndscpsxn" : "") + "{\\header " + header + header + "\\par}x}",
                                     false);
        const auto attributes = builder->text()->attributesAtIndex(0);
        const auto* text = attributes->valueForKey<AttributedString>(kOddHeaderTextOverride);
        ASSERT_TRUE(text);
        // 15840 twips are 792 points and 12240 are 612. Less two margins of 1440 twips, 72 points
        // each, that leaves 648 points for landscape and 468 for portrait.
        const double width = (landscape ? 792.0 : 612.0) - 144.0;
        // The expected height is computed from the text that was read, with the same function, so
        // this checks which width was used and does not depend on the metrics of the installed
        // fonts.
        EXPECT_DOUBLE_EQ(attributes->valueForKey<TQFloat>(kOddHeaderHeightOverride)->floatValue(),
                         TQRTFDocumentBuilderImp::calculateHooterHeight(makeRef<AttributedString>(*text), width))
            << landscape;
        const auto* margins = attributes->valueForKey<TQPageMarginsAndOrientation>(kMarginsAndOrientationOverride);
        ASSERT_TRUE(margins);
        EXPECT_EQ(margins->landscapeOrientation(), landscape);
        // 1440 twips / 20 = 72 points, the same in both orientations.
        EXPECT_EQ(margins->innerMargin(), 72);
    }
}

}  // namespace kavrit
