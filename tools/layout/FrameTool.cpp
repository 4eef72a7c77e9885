// The frame command of kavrit-layout: a text laid into one frame by the single-frame engine.

#include "tools/layout/LayoutTool.h"

#include "startup/front/ProgramTexts.h"

#include "interchange/open/TQDocumentOpening.h"

#include "layout/TQLineChunk.h"
#include "layout/TQLineProvider.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "strikes/TQRenderOptions.h"

#include "shaping/TQFontManager.h"

#include "model/content/TQTextModel.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The width bound applies to the --width value and, with the margins added, to the image.
constexpr double kMostWidth = 10000;
constexpr double kImageMargin = 10;
constexpr double kImageScale = 2;
// The tallest image the command draws.
constexpr double kMostImageHeight = 20000;

// A null result means failure with the reason already on err, so the caller just returns 1.
Ref<AttributedString> readDocumentText(const QString& path, QString& err) {
    TQOpenedDocument opened;
    Error error;
    if (!openKavritDocument(path, {}, &opened, &error)) {
        err += QStringLiteral("kavrit-layout: %1\n").arg(error.text());
        return {};
    }
    return makeRef<AttributedString>(opened.textModel->text());
}

// Builds a model text from the argument: one character style, one paragraph style and
// left-to-right direction for the whole of it. Null, with the reason on err, when the font is not
// there.
Ref<AttributedString> plainText(const QString& text, QString& err) {
    QString family, face;
    if (!TQFontManager::fontManager().getFontFamilyFaceWithPostscriptName(&family, &face,
                                                                          QStringLiteral("DejaVuSerif"))) {
        err += QStringLiteral("kavrit-layout: no font DejaVuSerif\n");
        return {};
    }
    const Ref<TQParagraphStyle> style =
        TQParagraphStyle::make(QStringLiteral("kavrit-layout"), QStringLiteral("TQPS-kavrit-layout"), {}, nullptr);
    const Ref<TQCharacterStyle> characterStyle =
        TQCharacterStyle::withMainFontFamilyFaceSizeColor(family, face, 12, TQColorValue::blackColor());
    Ref<Dictionary> attributes = Dictionary::make();
    attributes->setObjectForKey(characterStyle, kCharacterStyleKey);
    attributes->setObjectForKey(style, xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
    QString model;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        QString paragraph = paragraphs[p];
        // A paragraph break character inside a line would start another paragraph in the model, so
        // it becomes a space.
        for (QChar& c : paragraph)
            if (TQUDBCharacterIsParagraphBreak(c.unicode())) c = QLatin1Char(' ');
        // Paragraphs are closed by a carriage return and the last by the end-of-text character.
        // "a\nb" becomes a, return, b, end of text; a trailing newline leaves an empty last
        // paragraph.
        model += paragraph + QChar(p + 1 < paragraphs.size() ? u'\r' : char16_t(TQEndOfTextCharacter));
    }
    return makeRef<AttributedString>(model, attributes);
}

}  // namespace

// The description of the frame, its lines and its chunks goes to out before any drawing, so a
// failure to make the image returns 1 with that text already in out.
int runFrameCommand(const QStringList& a, QString& out, QString& err) {
    // A negative width stands for none that can be used: -1 until one is given, -2 after a refused
    // value. Both end in the usage text.
    double width = -1;
    QString source, png;
    QString refused;
    for (qsizetype i = 1; i < a.size(); ++i) {
        const bool hasValue = i + 1 < a.size();
        if (a[i] == QLatin1String("--width") && hasValue) {
            bool ok = false;
            width = a[++i].toDouble(&ok);
            // Zero is accepted here, while the lines command wants a width above 0.
            if (!ok || width < 0 || width > kMostWidth) width = -2;
        } else if (a[i] == QLatin1String("--png") && hasValue) {
            png = a[++i];
        } else if (!a[i].startsWith(QLatin1String("--")) && source.isNull()) {
            source = a[i];
        } else {
            width = -2;
            // The first argument refused is kept, as it is the one the message names.
            if (refused.isNull()) refused = a[i];
        }
    }
    if (width < 0 || source.isNull()) return refuseArguments(refused, kKavritLayoutFrameUsage, err);
    // An existing path is opened as a document; anything else is itself the text to set. A
    // mistyped path is therefore laid out as text, not reported.
    const Ref<AttributedString> text =
        QFileInfo::exists(source) ? readDocumentText(source, err) : plainText(source, err);
    if (!text) return 1;

    TQLineProviderImp provider({.text = text});
    // The engine is given the provider's address, so the provider is declared first and outlives
    // it.
    TQSingleFrameLayoutEngine engine(width, &provider, nullptr);
    engine.runLayout(nullptr);
    out += QStringLiteral("frame width=%1 height=%2 advance=%3 lines=%4\n")
               .arg(width)
               .arg(engine.frameHeight(), 0, 'f', 3)
               .arg(engine.verticalAdvance(), 0, 'f', 3)
               .arg(engine.lines().size());
    // The top printed for a line is the sum of the heights before it: heights of 14 and 16 put the
    // third line at 30.
    double top = 0;
    double widest = 0;
    for (const Ref<TQLineStrike>& line : engine.lines()) {
        const Range r = line->logicalRange();
        out += QStringLiteral("line %1+%2 flags=0x%3 top=%4 height=%5\n")
                   .arg(r.location)
                   .arg(r.length)
                   .arg(line->layoutLineFlags(), 0, 16)
                   .arg(top, 0, 'f', 3)
                   .arg(line->lineHeight(), 0, 'f', 3);
        top += line->lineHeight();
        // Slop is taken off the line's width before comparing. The widest line matters just for an
        // image in single-line mode.
        widest = std::max(widest, line->bounds().size.width - line->slop());
    }
    for (const TQLineChunkRef& chunk : engine.buildLineChunks())
        out += QStringLiteral("chunk %1+%2 lines=%3 height=%4%5\n")
                   .arg(chunk->logicalOffset())
                   .arg(chunk->logicalLength())
                   .arg(chunk->chunkLineCount())
                   .arg(chunk->chunkHeight(), 0, 'f', 3)
                   .arg(chunk->hasInlines() ? QStringLiteral(" inlines") : QString());

    if (png.isEmpty()) return 0;
    // In single-line mode the given width does not bound the line, so the drawn frame is as wide
    // as the widest line, rounded up to a whole point.
    const double frameWidth = engine.singleLineMode() ? std::ceil(widest) : width;
    const double imageWidth = frameWidth + 2 * kImageMargin;
    // Rounding up to whole points makes the pixel height whole too: a frame of 30.4 with both
    // margins is 50.4, becomes 51 and gives 102 pixels.
    const double imageHeight = std::ceil(engine.frameHeight() + 2 * kImageMargin);
    // Tested before the sizes are converted to int and the image is made. The widest image is
    // 10000 plus two margins, 10020 points.
    if (imageHeight > kMostImageHeight || imageWidth > kMostWidth + 2 * kImageMargin) {
        err +=
            QStringLiteral("kavrit-layout: a frame of %1 x %2 is too large to draw\n").arg(imageWidth).arg(imageHeight);
        return 1;
    }
    auto image = TQGraphicsContext::makeImage(int(std::ceil(imageWidth * kImageScale)), int(imageHeight * kImageScale),
                                              kImageScale);
    if (!image) {
        err += QStringLiteral("kavrit-layout: no image of %1 x %2\n").arg(imageWidth).arg(imageHeight);
        return 1;
    }
    // The background is painted first, over the whole image; what follows is drawn on top of it.
    image->setFillColor({1, 1, 1, 1});
    image->fillRect(MakeRect(0, 0, imageWidth, imageHeight));
    image->setFillColor({0.85, 0.85, 0.95, 1});
    // The edges are one point wide and lie just outside the frame: for a width of 300 they cover 9
    // to 10 and 310 to 311.
    image->fillRect(MakeRect(kImageMargin - 1, 0, 1, imageHeight));
    image->fillRect(MakeRect(kImageMargin + frameWidth, 0, 1, imageHeight));
    // Wrappable elements as outlines: their renderings come with the render tree.
    if (const TQWrappableInlinesContainer* inlines = engine.wrappingInlines()) {
        image->setFillColor({0.9, 0.8, 0.6, 1});
        for (const auto& element : inlines->inlines()) {
            const Rect f = element->flippedFrame();
            // The element's y is counted down from the frame's top and the image's runs up, so the
            // rectangle is placed by its lower edge. In an image 120 high, an element at y 20 with
            // height 30 starts at 120 - 10 - 20 - 30 = 60.
            image->fillRect(MakeRect(kImageMargin + f.origin.x, imageHeight - kImageMargin - f.origin.y - f.size.height,
                                     f.size.width, f.size.height));
        }
    }
    double y = imageHeight - kImageMargin;  // y runs up
    for (const Ref<TQLineStrike>& line : engine.lines()) {
        // The height comes off before the line is placed, because y is the line's lower edge. With
        // an image of 120 and a first line of 15, that line is placed at 95.
        y -= line->lineHeight();
        line->translateTo(kImageMargin, y);
        line->drawStrikeInContext(image.get(), MakeRect(0, 0, imageWidth, imageHeight), kTQRenderContent, nullptr);
    }
    if (!image->writePNG(png)) {
        err += QStringLiteral("kavrit-layout: cannot write %1\n").arg(png);
        return 1;
    }
    return 0;
}

}  // namespace kavrit
