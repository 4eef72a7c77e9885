#pragma once
// The numbers of a package's autotitles, as the document shows them. The main file holds each
// autotitle's title but not its number: that comes from the autotitle setup, which the file writes
// after the text. The reader collects the setup's flows (main format, notation, first number,
// increment, restart) from the element events under "auto-title-setup"; the extractor notes where
// each autotitle of the document text stands in the main text, and at the end each is replaced
// by its flow's main format rendered with its number and its title. Page numbers, which need a
// layout, are left out.

#include "plugins/importer/TQImporterXMLParser.h"

#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kavrit::importer {

struct TQImporterAutotitleFlow {
    struct Element {
        QString type;  // "free-text", "tab", "curr-level", "prev-level", "title", "page-number", ...
        QString text;
        std::int64_t specifier = 0;  // the level of "prev-level", the variable of "document-variable"
    };
    std::vector<Element> mainFormat;
    QString numberType = QStringLiteral("arabic");
    std::int64_t firstNumber = 0;
    std::int64_t increment = 0;
    bool restartsWithParentLevel = true;
};

// One autotitle of the document text: its flow (level, index) and where its title stands in the
// main text.
struct TQImporterAutotitlePlace {
    std::int64_t level = 0;
    std::int64_t index = 0;
    qsizetype start = 0;
    qsizetype end = 0;
};

// Reads the setup's flows from the events inside "auto-title-setup" (that element's own start and
// end included).
class TQImporterAutotitleSetupReader {
public:
    void start(const QString& name, const TQImporterAttributes* attributes);
    void end(const QString& name);
    void characters(const QString& text);
    // The flows by (level, index).
    const std::map<std::pair<std::int64_t, std::int64_t>, TQImporterAutotitleFlow>& flows() const { return flows_; }

private:
    std::vector<QString> path_;  // the open elements below "auto-title-setup"
    std::int64_t level_ = -1;
    std::int64_t flowIndex_ = -1;
    std::map<std::pair<std::int64_t, std::int64_t>, TQImporterAutotitleFlow> flows_;
};

// The number in the notation of that name, as the document draws it.
QString TQImporterNumberText(const QString& numberType, std::int64_t number);

// The main text with each placed autotitle (in text order) replaced by its flow's main format;
// one without a flow keeps its text. variables are the document's, for variable elements.
QString
TQImporterNumberedAutotitles(const QString& mainText, const std::vector<TQImporterAutotitlePlace>& places,
                             const std::map<std::pair<std::int64_t, std::int64_t>, TQImporterAutotitleFlow>& flows,
                             const std::vector<QString>& variables);

}  // namespace kavrit::importer
