#pragma once
// The print settings a document keeps: paper name and size, margins, orientation, centring and
// scaling, held under the platform's dictionary keys. Immutable; changed copies by setting.
//
// XML form (inside the caller's element): one child per setting, named by its key, in the order
// of the keys below: the paper size as an element with "width" and "height", the paper name as
// text, the others as numbers ("value"). Reading takes the children it knows (a missing one keeps
// its default) and skips the rest. The platform's form, a child "data" holding the settings
// dictionary as a typed stream (hexadecimal text), is read first; children of our own form win.

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <QString>

namespace kavrit {

class TQTypedStreamUnarchiver;

inline const QString kTQPrintInfoPaperName = QStringLiteral("NSPaperName");
inline const QString kTQPrintInfoPaperSize = QStringLiteral("NSPaperSize");
inline const QString kTQPrintInfoLeftMargin = QStringLiteral("NSLeftMargin");
inline const QString kTQPrintInfoRightMargin = QStringLiteral("NSRightMargin");
inline const QString kTQPrintInfoTopMargin = QStringLiteral("NSTopMargin");
inline const QString kTQPrintInfoBottomMargin = QStringLiteral("NSBottomMargin");
inline const QString kTQPrintInfoOrientation = QStringLiteral("NSOrientation");
inline const QString kTQPrintInfoHorizontallyCentered = QStringLiteral("NSHorizontallyCentered");
inline const QString kTQPrintInfoVerticallyCentered = QStringLiteral("NSVerticallyCentered");
inline const QString kTQPrintInfoScalingFactor = QStringLiteral("NSScalingFactor");
inline const QString kTQPrintInfoData = QStringLiteral("data");

class TQPrintInfo final : public Object, public TQXMLCoding {
public:
    enum class Orientation { Portrait = 0, Landscape = 1 };

    struct Settings {
        QString paperName = QStringLiteral("A4");
        Size paperSize{595, 842};
        double leftMargin = 72;
        double rightMargin = 72;
        double topMargin = 90;
        double bottomMargin = 90;
        Orientation orientation = Orientation::Portrait;
        bool horizontallyCentered = true;
        bool verticallyCentered = true;
        double scalingFactor = 1;
        bool operator==(const Settings&) const = default;
    };

    // The defaults above.
    static Ref<const TQPrintInfo> defaultPrintInfo();
    static Ref<const TQPrintInfo> withSettings(const Settings& settings);

    const Settings& settings() const { return s_; }
    const QString& paperName() const { return s_.paperName; }
    Size paperSize() const { return s_.paperSize; }
    double leftMargin() const { return s_.leftMargin; }
    double rightMargin() const { return s_.rightMargin; }
    double topMargin() const { return s_.topMargin; }
    double bottomMargin() const { return s_.bottomMargin; }
    Orientation orientation() const { return s_.orientation; }
    bool isHorizontallyCentered() const { return s_.horizontallyCentered; }
    bool isVerticallyCentered() const { return s_.verticallyCentered; }
    double scalingFactor() const { return s_.scalingFactor; }

    // Answers the receiver when nothing changes.
    Ref<const TQPrintInfo> printInfoBySettingPaperSize(Size size) const;
    Ref<const TQPrintInfo> printInfoBySettingOrientation(Orientation orientation) const;

    // TQXMLCoding
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQPrintInfo> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQPrintInfo"); }
    QString description() const override;

    // Takes the settings a dictionary of the platform's keys holds (sizes as TQGeometryValue).
    static void applyPrintInfoDictionary(const Dictionary& dictionary, Settings& settings);
    // The platform's print settings in a typed stream ("NSPrintInfo", TQArchiveLegacyClasses.h):
    // the settings of the first dictionary among its leading object items, the defaults for the
    // rest.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    explicit TQPrintInfo(Settings s) : s_(std::move(s)) {}
    Settings s_;
};

}  // namespace kavrit
