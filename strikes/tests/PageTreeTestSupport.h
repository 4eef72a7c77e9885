#pragma once
// Hand-built page trees: frames of lines standing in for layout's line strikes (a grey bar each,
// with a number when given), note frames and floating elements standing in for theirs, line
// number renderings as filled bars, a delegate that notes the document parts it is told about,
// and line-numbering settings made from a few values.

#include "StrikeBoxTestSupport.h"

#include "strikes/TQRenderedPage.h"

#include "model/content/TQImageData.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/styles/TQNoteEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QBuffer>
#include <QImage>

#include <string>
#include <vector>

namespace kavrit::pagetreetest {

using strikeboxtest::frameOf;

// A number drawn as a bar of its width, 8 high, standing on its baseline.
class NumberDouble final : public TQLineNumberRenderingBase {
public:
    NumberDouble(std::uint64_t number, double width, Point position)
        : number_(number), width_(width), position_(position) {}
    std::uint64_t number() const { return number_; }
    Size size() const override { return {width_, 8}; }
    Ref<TQLineNumberRenderingBase> copyRendering() const override {
        return makeRef<NumberDouble>(number_, width_, position_);
    }
    Point position() const override { return position_; }
    void setHorizontalPosition(double x) override { position_.x = x; }
    void drawInContext(TQGraphicsContext* context) const override {
        context->setFillColor({1, 0, 0, 1});
        context->fillRect(MakeRect(position_.x, position_.y, width_, 8));
    }

private:
    std::uint64_t number_;
    double width_;
    Point position_;
};

// A laid-out line of a width and height, its baseline 4 up, drawn as a grey bar, with a number
// of 6 points a digit when it has one.
class LineDouble final : public TQStrike {
public:
    LineDouble(Range range, double width, double height, std::uint64_t number = kTQNoLineNumber)
        : TQStrike(range), size_{width, height}, number_(number) {
        setAdvance(size_);
    }
    void calculateMeasures() override { setAdvance(size_); }
    void drawStrikeInContext(TQGraphicsContext* context, const Rect&, std::uint32_t,
                             TQRenderingDelegate*) const override {
        context->setFillColor({0.5, 0.5, 0.5, 1});
        context->fillRect(MakeRect(origin().x, origin().y + 2, size_.width, size_.height - 4));
    }
    TQCharacterEdge hitTestStrike(Point point, bool) const override {
        const double x = point.x - origin().x;
        return {logicalOffset() + std::uint64_t(std::clamp(x / 10, 0.0, double(logicalLength()))), true};
    }
    void renderLineNumbersWithAttributes(const TQLineNumberingAttributes&, TQLineNumberRenderings& renderings,
                                         Point translation) const override {
        if (number_ == kTQNoLineNumber) return;
        const double digits = double(QString::number(number_).size());
        renderings.push_back(makeRef<NumberDouble>(number_, 6 * digits, Point{0, translation.y + origin().y + 4}));
    }

private:
    Size size_;
    std::uint64_t number_;
};

// A frame of lines of the given numbers (kTQNoLineNumber for none), each 10 characters, 100 wide,
// 20 high.
inline Ref<TQVerticalStrikeCluster> numberedFrame(std::vector<std::uint64_t> numbers, double width = 100) {
    std::vector<Ref<TQStrike>> lines;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        lines.push_back(makeRef<LineDouble>(MakeRange(10 * i, 10), width, 20, numbers[i]));
    return frameOf(std::move(lines));
}

inline Ref<TQStrikeBox> box(double width, double height, Ref<TQStrike> strikes = {}) {
    return makeRef<TQMainColumnStrikeBox>(MakeRect(0, 0, width, height), std::move(strikes), TQWrappableInlines{}, 0);
}

inline Ref<TQHooterColumn> hooter(double width, double height, Ref<TQStrike> strikes = {}) {
    return makeRef<TQHooterColumn>(MakeRect(0, 0, width, height), std::move(strikes), TQWrappableInlines{}, 0);
}

// A note of a stream at a note position (0 footnote, 1 bottom note, 2 endnote).
inline Ref<const TQNote> noteAt(std::int32_t position) {
    const Dictionary d({{kNotePositionOverride, ObjectRef(TQNotePosition::notePositionWithValue(position))}});
    auto stream = makeRef<TQNoteStream>(QStringLiteral("s"), QStringLiteral("s"), &d, QString(), 1);
    return makeRef<TQNote>(*AttributedString::make(QStringLiteral("n")), stream);
}

// A note frame: its symbol is the rectangle given (column coordinates).
class NoteFrame final : public TQStrikeBox {
public:
    NoteFrame(double width, double height, Ref<const TQNote> note, bool first = true, Rect symbol = {},
              Ref<TQStrike> strikes = {})
        : TQStrikeBox(MakeRect(0, 0, width, height), std::move(strikes), {}, 0), note_(std::move(note)), first_(first),
          symbol_(symbol) {}
    Ref<const TQNote> note() const override { return note_; }
    bool isFirstFrame() const override { return first_; }
    bool clickIsInsideSymbol(Point p) const override { return symbol_.containsPoint(p); }
    mutable int pdfSetUps = 0;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext*, Point) const override { ++pdfSetUps; }

private:
    Ref<const TQNote> note_;
    bool first_;
    Rect symbol_;
};

// A floating element; a text box when given a container. Its drawing fills its frame in blue.
class Floater final : public TQFloatingElementRendering {
public:
    Floater(QString id, Rect frame, const TQStrikeContainer* textBox = nullptr)
        : id_(std::move(id)), frame_(frame), textBox_(textBox) {}
    TQFloatingElementRenderingContainer* container = nullptr;
    mutable int pdfSetUps = 0;
    const QString& identification() const override { return id_; }
    Rect frame() const override { return frame_; }
    void setFloaterContainer(TQFloatingElementRenderingContainer* c) override { container = c; }
    const TQStrikeContainer* textBoxRendering() const override { return textBox_; }
    void renderInRect(const Rect&, TQGraphicsContext* context, std::uint32_t, TQRenderingDelegate*) const override {
        context->setFillColor({0, 0, 1, 1});
        context->fillRect(frame_);
    }
    void addViewFeatureZones(TQViewFeatureZoneList&, Point, TQRenderingDelegate*) const override {}
    // Marks the context with a destination of its identification.
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point) const override {
        ++pdfSetUps;
        if (context) context->addDestination(id_, frame_.origin);
    }
    void clearSpellingMarksRendering() const override {}

private:
    QString id_;
    Rect frame_;
    const TQStrikeContainer* textBox_;
};

// Notes "will <part>" and "did <part>" (the part's type name, a floating element's ID after it).
class PartDelegate final : public TQRenderingDelegate {
public:
    std::vector<std::string> events;
    std::uint32_t viewOptions = 0;
    TQRGBColor screen{0.2, 0.4, 0.6};
    std::uint32_t documentViewOptions() const override { return viewOptions; }
    TQRGBColor screenBackgroundColor() const override { return screen; }
    void willRenderDocumentPart(const TQDocumentPart* part) override { events.push_back("will " + name(part)); }
    void didRenderDocumentPart(const TQDocumentPart* part) override { events.push_back("did " + name(part)); }

private:
    static std::string name(const TQDocumentPart* part) {
        std::string n = NSStringFromDocumentPartType(part->type()).toStdString();
        if (part->type() == kDP_FloatingElement) n += " " + part->uniqueID().toStdString();
        return n;
    }
};

// A background image of the pixels at 72 dots per inch (points = pixels), stored as PNG data.
inline Ref<const TQPageBackgroundImage> backgroundImage(QImage pixels, std::int32_t positioning, double alpha = 1) {
    pixels.setDotsPerMeterX(2835);
    pixels.setDotsPerMeterY(2835);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    auto data = makeRef<TQImageData>(Data::with(png), QStringLiteral("png"));
    return makeRef<TQPageBackgroundImage>(
        QStringLiteral("paper"), ObjectRef(data),
        TQBackgroundImagePositioning::backgroundImagePositioningWithValue(positioning), alpha);
}

inline QImage filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The settings of a numbering; values of the enumerations.
struct Numbering {
    std::int32_t restart = 2;
    std::int64_t every = 1;
    std::int64_t increment = 1;
    std::int32_t channel = 0;
    std::int32_t what = 0;
    bool first = false;
    bool last = false;
    bool onlyNumbered = false;
    bool ignoreEmpty = false;
    std::int32_t position = 0;
    double distance = 12;
    std::int32_t alignment = 0;
    std::int32_t separator = -1;  // no line type
    double weight = 1;
    double separatorDistance = 6;
};

inline Ref<const TQLineNumberingAttributes> numbering(const Numbering& n) {
    TQLineNumberingAttributes::Fields f = TQLineNumberingAttributes::defaultFields();
    auto b = [](bool v) { return v ? TQBool::yes() : TQBool::no(); };
    f.restartMode = TQLineNumberingRestartMode::lineNumberingRestartModeWithValue(n.restart);
    f.displayEvery = Number::withInt(n.every);
    f.increment = Number::withInt(n.increment);
    f.numberingChannel = TQLineNumberingChannel::lineNumberingChannelWithValue(n.channel);
    f.numberWhat = TQLineNumberingWhat::lineNumberingWhatWithValue(n.what);
    f.alwaysDisplayFirst = b(n.first);
    f.alwaysDisplayLast = b(n.last);
    f.onlyCountNumbered = b(n.onlyNumbered);
    f.ignoreEmptyLines = b(n.ignoreEmpty);
    f.numberingPosition = TQLineNumberingPosition::lineNumberingPositionWithValue(n.position);
    f.numberingDistanceFromLine = TQFloat::floatWithNumber(n.distance);
    f.numberingAlignment = TQLineNumberingAlignment::lineNumberingAlignmentWithValue(n.alignment);
    f.seperatorLineType = n.separator < 0 ? nullptr : TQStrokeType::strokeTypeWithValue(n.separator);
    f.seperatorWeight = TQFloat::floatWithNumber(n.weight);
    f.seperatorDistanceFromLine = TQFloat::floatWithNumber(n.separatorDistance);
    return makeRef<TQLineNumberingAttributes>(f);
}

}  // namespace kavrit::pagetreetest
