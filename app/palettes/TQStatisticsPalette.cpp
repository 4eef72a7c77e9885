/*
 * Shows the counts of one front client in a grid of labels built on demand. Changes of client,
 * option, activation or enabling all end in readStats, which asks the client for fresh numbers and
 * rewrites every label, but only while the palette is activated and its surface exists. The
 * options travel to the client as a bit mask, cached between reads and dropped when an option is
 * set or the activation changes. Labels, field names and counts are matched purely by index, so
 * their orders must stay the same.
 */
#include "app/palettes/TQStatisticsPalette.h"

#include "app/palettes/PalettesTr.h"

#include "app/services/TQInterfaceImage.h"

#include "model/vocabulary/TQEnum.h"
#include "platform/foundation/UserDefaults.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

namespace kavrit {
namespace {

// The registered value of every option is YES.
bool optionForKey(const QString& key) {
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    return !defaults.hasStoredValueForKey(key) || defaults.boolForKey(key);
}

// Uses the default locale: 12345 reads 12,345 in US English.
QString formatted(std::uint64_t count) { return QLocale().toString(static_cast<qulonglong>(count)); }

}  // namespace

TQStatisticsPalette::TQStatisticsPalette() = default;

// A surface with a parent is deleted by that parent, so only a parentless one is deleted here.
TQStatisticsPalette::~TQStatisticsPalette() {
    if (surface_ && !surface_->parentWidget()) delete surface_.data();
}

TQStatisticsPalette& TQStatisticsPalette::sharedPalette() {
    // Allocated once and never deleted, so no destructor touches the widget during static
    // destruction, when the application object may be gone.
    static TQStatisticsPalette* shared = new TQStatisticsPalette;
    return *shared;
}

// Null is accepted and leaves the palette without a front client. The pointer is kept bare and
// called on later reads, so a client has to resign before it is destroyed.
void TQStatisticsPalette::registerFrontClient(TQStatisticsPaletteClient* client) {
    if (client == front_) return;
    front_ = client;
    readStats();
}

void TQStatisticsPalette::resignFrontClient(TQStatisticsPaletteClient* client) {
    // A late resignation is ignored: if B registers before A resigns, B stays in front.
    if (client != front_) return;
    front_ = nullptr;
    readStats();
}

void TQStatisticsPalette::adjustForClient(TQStatisticsPaletteClient* client) {
    if (client == front_) readStats();
}

bool TQStatisticsPalette::doesIncludeBlanks() const { return optionForKey(kTQStatisticsDoesIncludeBlanks); }
bool TQStatisticsPalette::doesIncludeBreaks() const { return optionForKey(kTQStatisticsDoesIncludeBreaks); }
bool TQStatisticsPalette::doesIncludePunctuation() const { return optionForKey(kTQStatisticsDoesIncludePunctuation); }

void TQStatisticsPalette::setOption(const QString& key, bool flag) {
    UserDefaults::standardUserDefaults().setBoolForKey(flag, key);
    // The cached mask must go before readStats, which would otherwise count with the old options.
    cachedOptions_.reset();
    readStats();
}

std::uint64_t TQStatisticsPalette::statisticsOptions() {
    if (!cachedOptions_)
        cachedOptions_ = (doesIncludeBlanks() ? kTQStatisticsCountBlanks : 0) |
                         (doesIncludeBreaks() ? kTQStatisticsCountBreaks : 0) |
                         (doesIncludePunctuation() ? kTQStatisticsCountPunctuation : 0);
    return *cachedOptions_;
}

void TQStatisticsPalette::setActivated(bool activated) {
    if (activated == activated_) return;
    activated_ = activated;
    // Options changed directly in the user defaults are picked up at the next activation, because
    // the mask is rebuilt then. On deactivation readStats returns without counting.
    cachedOptions_.reset();
    readStats();
}

QString TQStatisticsPalette::paletteTitle() const { return PalettesTr::tr("Statistics"); }

QImage TQStatisticsPalette::paletteIcon(int size) const {
    const QImage* picture =
        TQInterfaceImage::named(QStringLiteral("palette_icon_statistics_%1").arg(size)).bestRepresentation(1);
    return picture ? *picture : QImage();
}

TQInterfaceImage TQStatisticsPalette::smallIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_statistics_24"));
}

TQInterfaceImage TQStatisticsPalette::normalIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_statistics_32"));
}

QWidget* TQStatisticsPalette::paletteSurface() {
    // If a parent destroyed the surface, the QPointer is null and the surface is built anew, with
    // fields_ pointing to the new labels.
    if (surface_) return surface_;
    surface_ = new QWidget;
    // The heap's surface area.
    surface_->resize(235, 358);
    auto* grid = new QGridLayout(surface_);
    // One label per entry of kFieldNames, in the same order; the second "Characters:" and "Words:"
    // belong to the notes.
    const char* const labels[] = {
        QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Characters:"), QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Words:"),
        QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Lines:"),      QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Paragraphs:"),
        QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Characters:"), QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Words:"),
        QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Notes:"),      QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Tables:"),
        QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Images:"),     QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Citations:"),
        QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Hyperlinks:"), QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Autotitles:")};
    const char* const groups[] = {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "General"),
                                  QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Notes"),
                                  QT_TRANSLATE_NOOP("kavrit::PalettesTr", "More")};
    int row = 0;
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
        // Indexes 0 to 3 are General, 4 to 6 Notes and 7 to 11 More. The first of each group puts
        // a heading above itself, so index 4 has its heading in row 5 and its field in row 6.
        const std::size_t group = i < 4 ? 0 : i < 7 ? 1 : 2;
        if (i == 0 || i == 4 || i == 7) {
            auto* heading = new QLabel(PalettesTr::tr(groups[group]), surface_);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            grid->addWidget(heading, row++, 0, 1, 2);
        }
        // The row advances only after the field is added, which keeps label and field side by
        // side.
        grid->addWidget(new QLabel(PalettesTr::tr(labels[i]), surface_), row, 0);
        auto* field = new QLabel(QStringLiteral("0"), surface_);
        field->setObjectName(QString::fromLatin1(kFieldNames[i]));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row++, 1);
        fields_[i] = field;
    }
    readStats();
    return surface_;
}

QLabel* TQStatisticsPalette::field(const char* name) {
    // Building the surface first ensures that fields_ holds live labels.
    paletteSurface();
    for (std::size_t i = 0; i < kFieldNames.size(); ++i)
        if (qstrcmp(kFieldNames[i], name) == 0) return fields_[i];
    return nullptr;
}

void TQStatisticsPalette::setPaletteEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    readStats();
}

QString TQStatisticsPalette::countStringWithDocumentCount(std::uint64_t documentCount, std::uint64_t selectionCount) {
    if (selectionCount == 0) return formatted(documentCount);
    // With 1200 and 35 this gives "1,200 (35)" in US English.
    return QStringLiteral("%1 (%2)").arg(formatted(documentCount), formatted(selectionCount));
}

void TQStatisticsPalette::readStats() {
    // The surface check also protects fields_, whose plain pointers are valid only as long as the
    // surface lives.
    if (!activated_ || !surface_) return;
    TQGeneralStatistics s;
    QColor colour = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    if (front_) {
        // The client is asked even while the palette is disabled; that only keeps the text grey.
        front_->collectDocumentStatistics(&s, statisticsOptions());
        if (enabled_) colour = Qt::black;
    }
    // Same order as fields_, one pair each for document and selection. A 0 in second place means
    // that no selection count is shown for that field.
    const std::pair<std::uint64_t, std::uint64_t> counts[] = {
        {s.documentCharacterCount, s.selectionCharacterCount},
        {s.documentWordCount, s.selectionWordCount},
        {s.documentLineCount, 0},
        {s.documentParagraphCount, s.selectionParagraphCount},
        {s.notesCharacterCount, 0},
        {s.notesWordCount, 0},
        {s.noteCount, 0},
        {s.tableCount, 0},
        {s.imageCount, 0},
        {s.citationCount, 0},
        {s.hyperlinkCount, 0},
        {s.autotitlesCount, 0},
    };
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QLabel* field = fields_[i];
        field->setText(countStringWithDocumentCount(counts[i].first, counts[i].second));
        QPalette palette = field->palette();
        palette.setColor(QPalette::WindowText, colour);
        field->setPalette(palette);
    }
}

}  // namespace kavrit
