#pragma once
// Pictures and text boxes of DOCX runs: "w:drawing" (DrawingML: an inline or anchored picture
// with an embedded image, or a "wps" text box), "w:pict" (VML: a "v:shape" with a text box) and
// "mc:AlternateContent" (its "wps" choice read as a drawing; other choices and the fallback
// ignored). Each gives model text of one graphic object character carrying a TQInlineImage or a
// TQTextBox, or nothing.
//
// Contract: DrawingML extents and line widths are EMUs (12,700 to the point, fractions kept),
// crops thousandths of a percent; an anchored object wraps (skip-center), an inline one does not;
// a picture's line ("a:ln") is drawn solid unless it has no fill ("a:noFill").
// A crop that leaves nothing of the image, or an image without a size, is not applied. VML
// lengths are read with their units (pt, in, cm, mm, pc, px; a bare number is points), 100 points
// when missing or not a number. An embedded image the package lacks or that is no image is
// recorded by the import and the picture left out. Threads: as every reader (TQDXIReader.h).

#include "interchange/docx/TQDXIReader.h"

#include "model/content/TQImageData.h"

#include "platform/foundation/Geometry.h"

#include <memory>

namespace kavrit {

class TQDXIDrawingReader final : public TQDXIObjectReader {
public:
    explicit TQDXIDrawingReader(TQDXIBuilderContext& context);
    ~TQDXIDrawingReader() override;
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    // The picture's or text box's model text, null for anything else.
    ObjectRef makeObject() override;

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    void readObject(const Dictionary& tree, bool anchored);

    std::unique_ptr<TQDXIDictionaryReader> tree_;
    Size frameSize_{0, 0};
    Ref<const TQImageData> imageData_;
    Ref<const AttributedString> textBoxContent_;
    std::int32_t wrapAroundType_ = 0;
    double cropLeft_ = 0, cropRight_ = 0, cropTop_ = 0, cropBottom_ = 0;
    std::int32_t strokeType_ = 0;
    double strokeWeight_ = 0;
};

class TQDXIPictReader final : public TQDXIObjectReader {
public:
    explicit TQDXIPictReader(TQDXIBuilderContext& context);
    ~TQDXIPictReader() override;
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    ObjectRef makeObject() override;

    // The declarations of a VML style ("width:144pt;height:72pt"), names and values trimmed.
    static std::map<QString, QString> dictionaryWithStyleString(const QString& style);
    // A CSS length in points; the fallback without a number or for an unknown unit.
    static double parseMeasurementString(const std::optional<QString>& value, double fallback);

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    std::unique_ptr<TQDXIDictionaryReader> shapeReader_;
    Size frameSize_{100, 100};
    Ref<const AttributedString> textBoxContent_;
};

class TQDXIAlternateContentReader final : public TQDXIObjectReader {
public:
    // The run's reader: the "wps" choice's "w:drawing".
    static std::unique_ptr<TQDXIAlternateContentReader> drawingReader(TQDXIBuilderContext& context);
    TQDXIAlternateContentReader(TQDXIBuilderContext& context,
                                std::map<QString, std::unique_ptr<TQDXIObjectReader>> choiceReaders);
    ~TQDXIAlternateContentReader() override;
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    // The results of the choices read, by their "Requires" value.
    ObjectRef makeObject() override;
    // The drawing of the "wps" choice (of a reader made by drawingReader), null without one.
    ObjectRef drawing();

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    std::map<QString, std::unique_ptr<TQDXIObjectReader>> choiceReaders_;
    std::optional<QString> currentChoice_;
    Ref<Dictionary> results_;
};

}  // namespace kavrit
