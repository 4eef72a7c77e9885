#pragma once
// The sample indexes of the display attributes previews: a small XML file read into a soup of its
// own, an index and its records under the display attributes being edited, and the page locators
// of the records, ready for TQIndexGenerator.
//
// The file's elements: "index" (attribute "name") once, around everything; "record" ("name", "id";
// records nested in a record are its sub-records); "locator" ("range": a page or "first-last",
// optional "type": a TQIndexMarkType value) and "ref" ("id" of a record defined earlier, or
// "string" for a generic reference) inside a record. Other elements, text and comments are
// ignored. A fault stops the reading with one log line and no data.
//
// The four samples ("sorting_and_grouping", "layout", "locators", "see_and_see_also") are in the
// program's resources. Usage:
//   std::optional<TQIndexPreviewData> data = TQIndexPreviewDataWithData(TQIndexPreviewSampleData(id), attributes);
//   if (data) TQIndexGenerator(data->index, data->locatorsMap, direction).generateIndex();
// Any thread; each reading makes its own soup.

#include "index/TQIndexLocator.h"

#include "base/xml/TQEXMParserDelegate.h"

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace kavrit {

class TQIndex;
class TQIndexRecordContainer;
class TQSoup;

struct TQIndexPreviewData {
    Ref<TQSoup> soup;
    Ref<const TQIndex> index;
    TQIndexLocatorsMap locatorsMap;
};

// The identifiers of the four samples, in the order of the editor's tabs.
const std::vector<QString>& TQIndexPreviewIDs();
// The sample file of the identifier; empty for an unknown one.
QByteArray TQIndexPreviewSampleData(const QString& previewID);
// The data read from the XML with the display attributes given to its index; none on a fault, with
// the log line "... failed to parse preview data xml".
std::optional<TQIndexPreviewData> TQIndexPreviewDataWithData(const QByteArray& xml,
                                                             const Ref<const Dictionary>& displayAttributes);

class TQIndexPreviewDataBuilder final : public TQEXMParserDelegate {
public:
    explicit TQIndexPreviewDataBuilder(Ref<const Dictionary> displayAttributes);
    ~TQIndexPreviewDataBuilder() override;

    // What was read so far; the index is null before the "index" element.
    TQIndexPreviewData indexPreviewData() const;

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    bool startIndex(const Dictionary* attributes);
    bool startRecord(const Dictionary* attributes);
    bool addLocator(const Dictionary* attributes);
    bool addReference(const Dictionary* attributes);
    // The open record, or null inside the index itself.
    const TQIndexRecordContainer* topContainer() const;

    Ref<const Dictionary> displayAttributes_;
    Ref<TQSoup> soup_;
    Ref<const TQIndex> index_;
    std::vector<Ref<const TQIndexRecordContainer>> containerStack_;
    TQIndexLocatorsMap locatorsMap_;
    // The file's record ids to the soup keys of their records.
    QHash<QString, QString> recordIDMap_;
    int locators_ = 0;
};

}  // namespace kavrit
