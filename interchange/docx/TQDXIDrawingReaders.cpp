/*
 * Turns the drawing elements of a word-processing document into attributed strings that hold an
 * inline image or a text box. Each reader clears its results and becomes the parser's delegate in
 * attachToParser, hands child elements to nested dictionary readers, and gathers what they built
 * when the child element ends. Its makeObject is therefore meaningful only after parsing of the
 * element is over, and gives null when nothing usable was found. The nested readers are kept
 * between elements, while the results are reset at each attach. The alternate-content reader wraps
 * the drawing reader and picks it by the choice's Requires attribute.
 */
#include "interchange/docx/TQDXIDrawingReaders.h"

#include "interchange/docx/TQDXITextReaders.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include "base/xml/TQXMLParserImp.h"

#include <cmath>

namespace kavrit {

namespace {

// An inch has 914400 EMUs and 72 points, so a point is 12700. An extent of 1270000 becomes 100
// points.
constexpr double kEMUsPerPoint = 12700.0;

using Subreaders = TQDXIDictionaryReader::Subreaders;

std::unique_ptr<TQDXIObjectReader> retainer(TQDXIBuilderContext& context) {
    return std::make_unique<TQDXIAttributesRetainerReader>(context);
}

// "a:ln": its attributes, and "a:noFill" when the line is not drawn.
std::unique_ptr<TQDXIObjectReader> lineReader(TQDXIBuilderContext& context) {
    Subreaders subreaders;
    subreaders.emplace(QStringLiteral("a:noFill"), std::make_unique<TQDXIAttributesRetainerReader>(context));
    auto reader = std::make_unique<TQDXIDictionaryReader>(context, std::move(subreaders));
    // The line's own attributes land in the same dictionary as its child entries, so readObject
    // can test "a:noFill" and read "w" from one place.
    reader->setRetainAttributes(true);
    return reader;
}

std::unique_ptr<TQDXIObjectReader> dictionary(TQDXIBuilderContext& context, Subreaders subreaders) {
    return std::make_unique<TQDXIDictionaryReader>(context, std::move(subreaders));
}

// The readers are held by move-only unique_ptr, which a braced initializer list could not move out
// of. The fold emplaces the pairs one after another instead.
template <class... Rest>
Subreaders entries(Rest&&... rest) {
    Subreaders subreaders;
    (subreaders.emplace(std::forward<Rest>(rest)), ...);
    return subreaders;
}

// The dictionary at the path of element names, or null.
const Dictionary* at(const Dictionary& tree, std::initializer_list<const char*> path) {
    const Dictionary* node = &tree;
    // A missing step ends the walk with null, and an empty path gives the tree itself. The result
    // points into the tree and must not outlive it.
    for (const char* name : path) {
        node = node->valueForKey<Dictionary>(QString::fromLatin1(name));
        if (!node) return nullptr;
    }
    return node;
}

// Null attributes read as 0, so callers can pass the result of at() unchecked. A drawing without
// "wp:extent" gets a zero size this way.
double number(const Dictionary* attributes, const char* name) {
    return attributes ? TQDXIAttributeNumber(Ref<const Dictionary>(attributes), QString::fromLatin1(name)) : 0.0;
}

// Shared by pictures and text boxes: size, stroke, line width and wrapping come from the document,
// and the rest is fixed here.
TQGraphicFrameValues frameValues(Size size, std::int32_t strokeType, double lineWidth, std::int32_t wrapAround) {
    TQGraphicFrameValues frame;
    frame.frameSize = size;
    frame.frameStrokeType = TQStrokeType::strokeTypeWithValue(strokeType);
    frame.frameLineWidth = lineWidth;
    frame.frameCornerRadius = 0;
    frame.frameLineColor = TQColorValue::blackColor();
    frame.fillType = TQFillType::fillTypeWithValue(0);
    frame.fillColor = TQColorValue::withWhiteAlpha(1);
    frame.adjustLineToFit = true;
    frame.verticalPosition = 0;
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(wrapAround);
    frame.wrapAroundExtraSpace = 1.0;
    frame.alpha = 1.0;
    return frame;
}

Ref<AttributedString> textBoxString(const AttributedString& content, TQGraphicFrameValues frame) {
    const auto box = makeRef<TQTextBox>(content, 2.0, std::move(frame), 0);
    return box->modelString(Dictionary());
}

}  // namespace

// ---- TQDXIDrawingReader

TQDXIDrawingReader::TQDXIDrawingReader(TQDXIBuilderContext& context) : TQDXIObjectReader(context) {}

TQDXIDrawingReader::~TQDXIDrawingReader() = default;

// The same reader serves one drawing after another, so each field must be cleared. Crop and stroke
// are written only when their elements exist, and old values would otherwise carry over to the
// next drawing. The reader tree is left alone because it can be reused.
void TQDXIDrawingReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) {
    frameSize_ = Size{0, 0};
    imageData_ = nullptr;
    textBoxContent_ = nullptr;
    wrapAroundType_ = 0;
    cropLeft_ = cropRight_ = cropTop_ = cropBottom_ = 0;
    strokeType_ = 0;
    strokeWeight_ = 0;
    parser.setDelegate(this);
}

bool TQDXIDrawingReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                            const TQXMLAttributeList& attributes) {
    // Anything but the two container elements is handed to the dummy reader, so its content never
    // reaches the fields.
    if (!TQDXIIsName(name, u"wp:inline") && !TQDXIIsName(name, u"wp:anchor")) {
        TQDXIDummyReader::shared().attachToParser(parser);
        return true;
    }
    // The tree is built at the first inline or anchored element and then reused. Constructing a
    // drawing reader thus creates no text reader; only a drawing that is really met does. The
    // nesting of the dictionaries repeats the element paths that readObject looks up, so a path
    // changed in one must be changed in the other.
    if (!tree_) {
        TQDXIBuilderContext& c = context_;
        auto picture = dictionary(
            c, entries(std::pair{QStringLiteral("pic:blipFill"),
                                 dictionary(c, entries(std::pair{QStringLiteral("a:blip"), retainer(c)},
                                                       std::pair{QStringLiteral("a:srcRect"), retainer(c)}))},
                       std::pair{QStringLiteral("pic:spPr"),
                                 dictionary(c, entries(std::pair{QStringLiteral("a:ln"), lineReader(c)}))}));
        auto shape =
            dictionary(c, entries(std::pair{QStringLiteral("wps:txbx"),
                                            dictionary(c, entries(std::pair{QStringLiteral("w:txbxContent"),
                                                                            std::unique_ptr<TQDXIObjectReader>(
                                                                                TQDXIStringReader::stringReader(c))}))},
                                  std::pair{QStringLiteral("wps:spPr"),
                                            dictionary(c, entries(std::pair{QStringLiteral("a:ln"), lineReader(c)}))}));
        auto graphicData = dictionary(c, entries(std::pair{QStringLiteral("pic:pic"), std::move(picture)},
                                                 std::pair{QStringLiteral("wps:wsp"), std::move(shape)}));
        tree_ = std::make_unique<TQDXIDictionaryReader>(
            c, entries(std::pair{QStringLiteral("wp:extent"), retainer(c)},
                       std::pair{QStringLiteral("a:graphic"),
                                 dictionary(
                                     c, entries(std::pair{QStringLiteral("a:graphicData"), std::move(graphicData)}))}));
    }
    tree_->attachToParser(parser, attributes);
    return true;
}

bool TQDXIDrawingReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if ((TQDXIIsName(name, u"wp:inline") || TQDXIIsName(name, u"wp:anchor")) && tree_) {
        // The reference keeps the dictionary alive while readObject follows plain pointers into
        // it.
        const ObjectRef result = tree_->makeObject();
        if (const auto* tree = objectCast<const Dictionary>(result.get()))
            readObject(*tree, TQDXIIsName(name, u"wp:anchor"));
    }
    return true;
}

void TQDXIDrawingReader::readObject(const Dictionary& tree, bool anchored) {
    const Dictionary* extent = at(tree, {"wp:extent"});
    frameSize_ = Size{number(extent, "cx") / kEMUsPerPoint, number(extent, "cy") / kEMUsPerPoint};
    wrapAroundType_ = anchored ? 5 : 0;
    const Dictionary* picture = at(tree, {"a:graphic", "a:graphicData", "pic:pic"});
    const Dictionary* blip = picture ? at(*picture, {"pic:blipFill", "a:blip"}) : nullptr;
    const auto* embed = blip ? blip->valueForKey<String>(QStringLiteral("r:embed")) : nullptr;
    // An embedded picture takes precedence: once "r:embed" is present the text box is not looked
    // for, even if no image data is found for the identifier.
    if (embed) {
        imageData_ = context_.imageDataWithID(embed->string());
        if (imageData_)
            if (const Dictionary* crop = at(*picture, {"pic:blipFill", "a:srcRect"})) {
                // The rectangle is given in thousandths of a percent, and the crop fields hold
                // percent: "25000" becomes 25.
                cropLeft_ = number(crop, "l") / 1000.0;
                cropRight_ = number(crop, "r") / 1000.0;
                cropTop_ = number(crop, "t") / 1000.0;
                cropBottom_ = number(crop, "b") / 1000.0;
            }
    } else if (const Dictionary* box = at(tree, {"a:graphic", "a:graphicData", "wps:wsp", "wps:txbx"})) {
        textBoxContent_ = refCast<const AttributedString>(box->objectForKey(QStringLiteral("w:txbxContent")));
    }
    // The picture's outline, or the text box's.
    const Dictionary* line = picture           ? at(*picture, {"pic:spPr", "a:ln"})
                             : textBoxContent_ ? at(tree, {"a:graphic", "a:graphicData", "wps:wsp", "wps:spPr", "a:ln"})
                                               : nullptr;
    // A line without fill is not drawn.
    if (line && !line->containsKey(QStringLiteral("a:noFill"))) {
        // Without a drawn line both stroke fields keep the zeros set by attachToParser. A width of
        // 12700 gives a weight of 1 point.
        strokeType_ = 1;
        strokeWeight_ = number(line, "w") / kEMUsPerPoint;
    }
}

// The image is tried before the text box, and a drawing with neither gives null.
ObjectRef TQDXIDrawingReader::makeObject() {
    if (imageData_) {
        TQInlineImageValues picture;
        picture.imageData = imageData_;
        picture.fittingType = TQImageFittingType::scale();
        picture.constrainProportions = true;
        picture.imageTitle = imageData_->originalFileName();
        // These are the fractions of width and height that stay visible. Crops of 25 left and 25
        // right give fx = 0.5. A negative crop reaches beyond the image, so -10 on the left alone
        // gives 1.1.
        const double fx = (100 - cropLeft_ - cropRight_) / 100, fy = (100 - cropTop_ - cropBottom_) / 100;
        const bool cropped = cropLeft_ != 0 || cropRight_ != 0 || cropTop_ != 0 || cropBottom_ != 0;
        // Only a crop needs the natural size (a PNG's from its header, without its pixels).
        const Size natural = cropped ? imageData_->declaredImageSize() : Size{};
        // A crop that leaves nothing, or an image without a size, shows the whole image.
        if (cropped && fx > 0 && fy > 0 && natural.width > 0 && natural.height > 0) {
            // The scale makes the visible part fill the frame. With a natural width of 400, fx =
            // 0.5 and a frame 100 wide, sx = 100 / 200 = 0.5.
            const double sx = frameSize_.width / (natural.width * fx), sy = frameSize_.height / (natural.height * fy);
            picture.fittingType = TQImageFittingType::crop();
            picture.scaling = Size{sx, sy};
            // The offset shifts the scaled image so that the cropped edge falls outside the frame.
            // In the same example a left crop of 25 gives -0.25 * 400 * 0.5 = -50. The vertical
            // part uses the bottom crop, not the top one, so it is measured from the lower edge.
            picture.offsetFromOrigin =
                Point{-(cropLeft_ / 100) * natural.width * sx, -(cropBottom_ / 100) * natural.height * sy};
        }
        const auto image = makeRef<TQInlineImage>(
            std::move(picture), frameValues(frameSize_, strokeType_, strokeWeight_, wrapAroundType_), 0);
        return image->modelString(Dictionary());
    }
    if (textBoxContent_)
        return textBoxString(*textBoxContent_, frameValues(frameSize_, strokeType_, strokeWeight_, wrapAroundType_));
    return nullptr;
}

// ---- TQDXIPictReader

TQDXIPictReader::TQDXIPictReader(TQDXIBuilderContext& context) : TQDXIObjectReader(context) {}

TQDXIPictReader::~TQDXIPictReader() = default;

void TQDXIPictReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) {
    textBoxContent_ = nullptr;
    // The same 100 by 100 serves as the fallback when a shape's style lacks a width or height.
    frameSize_ = Size{100, 100};
    parser.setDelegate(this);
}

// "width:120pt; height:1in" gives width = "120pt" and height = "1in". Pieces that do not split
// into exactly two parts are dropped, such as the empty one after a closing semicolon or a value
// that itself contains a colon. A repeated name keeps its last value, and names keep their case.
std::map<QString, QString> TQDXIPictReader::dictionaryWithStyleString(const QString& style) {
    std::map<QString, QString> declarations;
    for (const QString& piece : style.split(u';')) {
        const QStringList parts = piece.split(u':');
        if (parts.size() == 2) declarations[parts[0].trimmed()] = parts[1].trimmed();
    }
    return declarations;
}

// Returns points: "1.5in" gives 108 and "2.54cm" gives 72. The fallback covers a missing value,
// text without a leading number such as "auto", and unknown units such as "50%".
double TQDXIPictReader::parseMeasurementString(const std::optional<QString>& value, double fallback) {
    if (!value) return fallback;
    const QString text = value->trimmed();
    qsizetype end = 0;
    // The number ends at the first character that cannot belong to it, and a sign counts only in
    // front. Exponents are not taken: "1e3" splits into 1 and the unit "e3", which ends in the
    // fallback.
    while (end < text.size() &&
           (text[end].isDigit() || text[end] == u'.' || (end == 0 && (text[0] == u'-' || text[0] == u'+'))))
        ++end;
    bool ok = false;
    const double number = text.left(end).toDouble(&ok);
    // The scan also lets through runs that are not numbers, such as "1.2.3" or a lone sign, and
    // the conversion rejects them here.
    if (!ok || !std::isfinite(number)) return fallback;
    const QString unit = text.mid(end).trimmed().toLower();
    // A bare number counts as points. A pixel is 1/96 inch, hence 72 / 96 = 0.75.
    static const std::pair<const char16_t*, double> units[] = {
        {u"", 1}, {u"pt", 1}, {u"in", 72}, {u"cm", 72 / 2.54}, {u"mm", 72 / 25.4}, {u"pc", 12}, {u"px", 0.75}};
    for (const auto& [name, factor] : units)
        if (unit == QStringView(name)) return number * factor;
    return fallback;
}

bool TQDXIPictReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                         const TQXMLAttributeList& attributes) {
    // Returning without a new delegate keeps this reader in charge, so a shape nested inside a
    // group still arrives here.
    if (!TQDXIIsName(name, u"v:shape")) return true;  // groups and other elements are passed over
    if (!shapeReader_) {
        TQDXIBuilderContext& c = context_;
        shapeReader_ = std::make_unique<TQDXIDictionaryReader>(
            c, entries(std::pair{QStringLiteral("v:textbox"),
                                 dictionary(c, entries(std::pair{QStringLiteral("w:txbxContent"),
                                                                 std::unique_ptr<TQDXIObjectReader>(
                                                                     TQDXIStringReader::stringReader(c))}))}));
        // The shape's size is in its "style" attribute, which has to be retained to be found
        // beside "v:textbox" when the element ends.
        shapeReader_->setRetainAttributes(true);
    }
    shapeReader_->attachToParser(parser, attributes);
    return true;
}

bool TQDXIPictReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (!TQDXIIsName(name, u"v:shape") || !shapeReader_) return true;
    const ObjectRef result = shapeReader_->makeObject();
    const auto* shape = objectCast<const Dictionary>(result.get());
    if (!shape) return true;
    const auto* style = shape->valueForKey<String>(QStringLiteral("style"));
    const std::map<QString, QString> declarations = dictionaryWithStyleString(style ? style->string() : QString());
    // An absent declaration becomes nullopt, which parseMeasurementString answers with its
    // fallback.
    const auto declaration = [&](const char* key) -> std::optional<QString> {
        const auto found = declarations.find(QString::fromLatin1(key));
        return found == declarations.end() ? std::nullopt : std::optional<QString>(found->second);
    };
    frameSize_ =
        Size{parseMeasurementString(declaration("width"), 100), parseMeasurementString(declaration("height"), 100)};
    if (const auto* box = shape->valueForKey<Dictionary>(QStringLiteral("v:textbox")))
        textBoxContent_ = refCast<const AttributedString>(box->objectForKey(QStringLiteral("w:txbxContent")));
    return true;
}

ObjectRef TQDXIPictReader::makeObject() {
    // Only text boxes are produced here; a shape without text content gives null.
    if (!textBoxContent_) return nullptr;
    return textBoxString(*textBoxContent_, frameValues(frameSize_, 0, 1.0, 0));
}

// ---- TQDXIAlternateContentReader

std::unique_ptr<TQDXIAlternateContentReader> TQDXIAlternateContentReader::drawingReader(TQDXIBuilderContext& context) {
    // The key is the Requires value that selects the reader. The same key later files the result,
    // and drawing() looks it up.
    std::map<QString, std::unique_ptr<TQDXIObjectReader>> choices;
    choices.emplace(QStringLiteral("wps"),
                    dictionary(context, entries(std::pair{QStringLiteral("w:drawing"),
                                                          std::unique_ptr<TQDXIObjectReader>(
                                                              std::make_unique<TQDXIDrawingReader>(context))})));
    return std::make_unique<TQDXIAlternateContentReader>(context, std::move(choices));
}

TQDXIAlternateContentReader::TQDXIAlternateContentReader(
    TQDXIBuilderContext& context, std::map<QString, std::unique_ptr<TQDXIObjectReader>> choiceReaders)
    : TQDXIObjectReader(context), choiceReaders_(std::move(choiceReaders)) {}

TQDXIAlternateContentReader::~TQDXIAlternateContentReader() = default;

void TQDXIAlternateContentReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) {
    results_ = nullptr;
    currentChoice_.reset();
    parser.setDelegate(this);
}

bool TQDXIAlternateContentReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                                     const TQXMLAttributeList& attributes) {
    // The attribute is matched as a whole string, so a value that lists "wps" together with
    // another name selects no reader.
    const std::optional<QString> required = TQDXIAttribute(attributes, QStringLiteral("Requires"));
    const auto found = required ? choiceReaders_.find(*required) : choiceReaders_.end();
    if (TQDXIIsName(name, u"mc:Choice") && found != choiceReaders_.end()) {
        // The end callback receives only the element name, so the chosen key is remembered until
        // then.
        currentChoice_ = *required;
        found->second->attachToParser(parser, attributes);
    } else {
        // The fallback and the choices of other kinds give nothing.
        TQDXIDummyReader::shared().attachToParser(parser);
    }
    return true;
}

bool TQDXIAlternateContentReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (!TQDXIIsName(name, u"mc:Choice") || !currentChoice_) return true;
    // A choice that built nothing leaves no entry, and results_ stays null until the first real
    // result.
    if (ObjectRef result = choiceReaders_.at(*currentChoice_)->makeObject()) {
        if (!results_) results_ = Dictionary::make();
        results_->setObjectForKey(std::move(result), *currentChoice_);
    }
    // Clearing the key makes the end of a later, unselected choice return early instead of
    // collecting the previous reader's object again.
    currentChoice_.reset();
    return true;
}

// The caller gets its own dictionary, so entries added to results_ afterwards do not show up in
// it.
ObjectRef TQDXIAlternateContentReader::makeObject() { return results_ ? makeRef<Dictionary>(*results_) : nullptr; }

// Unwraps two levels: the result filed under "wps" is itself a dictionary whose "w:drawing" entry
// is what the drawing reader made. Call it before the next attachToParser, which drops the
// results.
ObjectRef TQDXIAlternateContentReader::drawing() {
    if (!results_) return nullptr;
    const auto* choice = results_->valueForKey<Dictionary>(QStringLiteral("wps"));
    return choice ? choice->objectForKey(QStringLiteral("w:drawing")) : nullptr;
}

}  // namespace kavrit
