/*
 * Keeps three process-wide import settings in file-local atomics behind static accessors, and
 * builds the Open dialog's name filters. The settings are tied to no particular import: a stored
 * value is what each later reader gets until another is stored. The filters are put together from
 * the opener's extension table on each call, so they need no setup.
 */
#include "app/window/TQDocumentImports.h"

#include "app/window/WindowTr.h"

#include "interchange/open/TQDocumentOpening.h"

#include <atomic>
#include <map>

namespace kavrit {

namespace {

std::atomic<bool> rtfBlock{false};
std::atomic<std::int32_t> rtfEncoding{kTQNoImportEncoding};
std::atomic<std::int32_t> plainTextEncoding{kTQNoImportEncoding};

}  // namespace

bool TQDocumentImportSettings::rtfOpeningBlock() { return rtfBlock; }
void TQDocumentImportSettings::setRTFOpeningBlock(bool block) { rtfBlock = block; }
std::int32_t TQDocumentImportSettings::tempRTFEncoding() { return rtfEncoding; }
void TQDocumentImportSettings::setTempRTFEncoding(std::int32_t encoding) { rtfEncoding = encoding; }
std::int32_t TQDocumentImportSettings::tempPlainTextEncoding() { return plainTextEncoding; }
void TQDocumentImportSettings::setTempPlainTextEncoding(std::int32_t encoding) { plainTextEncoding = encoding; }

namespace {

// A kind without a case here gets an empty name, so a new kind needs its own line or its filter
// shows patterns alone.
QString kindName(TQOpenableFileKind kind) {
    switch (kind) {
    case TQOpenableFileKind::document: return WindowTr::tr("Kavrit documents");
    case TQOpenableFileKind::documentTemplate: return WindowTr::tr("Kavrit templates");
    case TQOpenableFileKind::rtf: return WindowTr::tr("RTF documents");
    case TQOpenableFileKind::word: return WindowTr::tr("Word documents");
    case TQOpenableFileKind::opml: return WindowTr::tr("OPML outlines");
    case TQOpenableFileKind::html: return WindowTr::tr("HTML pages");
    case TQOpenableFileKind::plainText: return WindowTr::tr("Text files");
    }
    return {};
}

// Qt's file dialogs take the patterns from the parentheses, separated by spaces, as in "HTML pages
// (*.htm *.html)".
QString filter(const QString& name, const QStringList& patterns) {
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(u' '));
}

}  // namespace

QStringList TQOpenDialogNameFilters() {
    QStringList all;
    // The map sorts by enum value, which sets the order of the per-kind filters whatever order the
    // extensions come in. A kind without extensions gets no filter.
    std::map<TQOpenableFileKind, QStringList> byKind;
    for (const TQOpenableExtension& openable : TQOpenableExtensions()) {
        const QString pattern = QStringLiteral("*.") + QLatin1String(openable.extension);
        all << pattern;
        byKind[openable.kind] << pattern;
    }
    QStringList filters{filter(WindowTr::tr("All readable files"), all)};
    for (const auto& [kind, patterns] : byKind) filters << filter(kindName(kind), patterns);
    filters << filter(WindowTr::tr("All files"), {QStringLiteral("*")});
    return filters;
}

}  // namespace kavrit
