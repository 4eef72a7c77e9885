#pragma once
// The statistics palette: counts of the front document and of its selection (characters, words,
// lines, paragraphs, notes with their characters and words, tables, images, citations, hyperlinks,
// autotitles) in twelve fields of its surface. It asks its front client for them only while it is
// the selected palette of its heap, so nothing is counted while another palette is in front; the
// document caches its counts for a second. Whether blanks, breaks and punctuation count lives in
// the user defaults (all on unless set). The texts are black, grey while the palettes are disabled
// or without a front client. Counts are grouped as the user's locale groups them. Main thread only.
#include "app/palettes/TQTPalette.h"

#include "model/strings/TQSAStatistics.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QLabel;

namespace kavrit {

inline const QString kTQStatisticsDoesIncludeBlanks = QStringLiteral("TQStatisticsDoesIncludeBlanks");
inline const QString kTQStatisticsDoesIncludeBreaks = QStringLiteral("TQStatisticsDoesIncludeBreaks");
inline const QString kTQStatisticsDoesIncludePunctuation = QStringLiteral("TQStatisticsDoesIncludePunctuation");

class TQStatisticsPaletteClient {
public:
    virtual ~TQStatisticsPaletteClient() = default;
    virtual void collectDocumentStatistics(TQGeneralStatistics* statistics, std::uint64_t options) = 0;
};

class TQStatisticsPalette final : public TQTPalette {
public:
    // The fields of the surface, by object name.
    static constexpr std::array<const char*, 12> kFieldNames = {
        "general_characters", "general_words",  "general_lines",   "general_paragraphs",
        "notes_characters",   "notes_words",    "notes_noteCount", "more_tables",
        "more_images",        "more_citations", "more_hyperlinks", "more_autotitles"};

    TQStatisticsPalette();
    ~TQStatisticsPalette() override;
    TQStatisticsPalette(const TQStatisticsPalette&) = delete;
    TQStatisticsPalette& operator=(const TQStatisticsPalette&) = delete;
    static TQStatisticsPalette& sharedPalette();

    // ---- front client (not retained)
    void registerFrontClient(TQStatisticsPaletteClient* client);
    void resignFrontClient(TQStatisticsPaletteClient* client);
    // Refreshes when the client (null included) is the front one.
    void adjustForClient(TQStatisticsPaletteClient* client);
    void adjust() { readStats(); }
    TQStatisticsPaletteClient* frontClient() const { return front_; }

    // ---- options
    bool doesIncludeBlanks() const;
    bool doesIncludeBreaks() const;
    bool doesIncludePunctuation() const;
    void setDoesIncludeBlanks(bool flag) { setOption(kTQStatisticsDoesIncludeBlanks, flag); }
    void setDoesIncludeBreaks(bool flag) { setOption(kTQStatisticsDoesIncludeBreaks, flag); }
    void setDoesIncludePunctuation(bool flag) { setOption(kTQStatisticsDoesIncludePunctuation, flag); }
    std::uint64_t statisticsOptions();

    void setActivated(bool activated);
    bool isActivated() const { return activated_; }

    // ---- the palette
    QString paletteIdentification() const override { return QStringLiteral("statistics"); }
    QString paletteTitle() const override;
    QString paletteShortTitle() const override { return paletteTitle(); }
    QImage paletteIcon(int size) const;
    TQInterfaceImage smallIcon() const override;
    TQInterfaceImage normalIcon() const override;
    // Made on first request; owned by the palette while no heap shows it.
    QWidget* paletteSurface();
    std::vector<QWidget*> paletteSurfaces() override { return {paletteSurface()}; }
    QStringList paletteSurfacesTitles() const override { return {paletteTitle()}; }
    int selectedSurfaceIndex() const override { return 0; }
    void setSelectedSurfaceIndex(int) override {}
    bool paletteLocked() const override { return false; }
    void setPaletteEnabled(bool enabled) override;
    bool paletteEnabled() const { return enabled_; }
    void willBecomeSelectedPalette() override { setActivated(true); }
    void didResignSelectedPalette() override { setActivated(false); }

    // The formatted document count, with the selection count in parentheses when it is not 0.
    static QString countStringWithDocumentCount(std::uint64_t documentCount, std::uint64_t selectionCount);
    // The field of that object name (the surface made if needed); null for another name.
    QLabel* field(const char* name);

private:
    void readStats();
    void setOption(const QString& key, bool flag);

    TQStatisticsPaletteClient* front_ = nullptr;
    QPointer<QWidget> surface_;
    std::array<QLabel*, 12> fields_{};
    bool enabled_ = true;
    bool activated_ = false;
    std::optional<std::uint64_t> cachedOptions_;
};

}  // namespace kavrit
