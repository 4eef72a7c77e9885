/*
 * Turns an opened document into RTF bytes and puts them in a file. Two helpers first gather what
 * the exporter takes besides the text: the change authors from the document dictionary, and the
 * floating elements paired with text offsets. The text is flowed before the export, because the
 * exporter is handed the flow's variable provider and cross-reference map; the flow therefore has
 * to live until produceRTF has returned.
 */
#include "tools/convert/ConvertToRTF.h"

#include "tools/convert/ConvertPackage.h"

#include "interchange/rtf/TQRTFExporter.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPageMap.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentOpening.h"

#include "model/content/TQFloatingElement.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/FreedHeap.h"

namespace kavrit {

namespace {

// Keeps the authors in list order and leaves out items of another type. A dictionary without the
// track-changes entry, or an entry without an authors list, gives an empty vector.
std::vector<Ref<const TQChangeAuthor>> changeAuthors(const Dictionary& dictionary) {
    std::vector<Ref<const TQChangeAuthor>> authors;
    const auto* track = dictionary.valueForKey<Dictionary>(kDocumentDictTrackChangesKey);
    const auto* list = track ? track->valueForKey<Array>(kTrackChangesAuthorsKey) : nullptr;
    if (!list) return authors;
    for (const ObjectRef& item : list->items())
        if (const auto* author = objectCast<const TQChangeAuthor>(item.get())) authors.emplace_back(author);
    return authors;
}

// Every page range's floating elements, at the range's start.
std::vector<TQRTFFloaterMapEntry> floaterMap(const AttributedString& text) {
    std::vector<TQRTFFloaterMapEntry> map;
    const QString& s = text.string();
    for (std::uint64_t offset = 0; offset < text.length();) {
        // Only the attributes at the first character of a page range are asked for its container.
        if (const auto* container =
                text.attributesAtIndex(offset)->valueForKey<TQFloatingElementsContainer>(kFloatingElementsKey))
            for (const auto& page : container->pageContainers())
                for (const Ref<const TQFloatingElement>& element : page->elements()) map.push_back({element, offset});
        // The next range starts just past the page style break: with breaks at 4 and 9 in a text
        // of 12, the offsets visited are 0, 5 and 10. A break as the last character ends the loop,
        // since the offset then equals the length.
        const qsizetype next = s.indexOf(QChar(TQPageStyleBreakCharacter), static_cast<qsizetype>(offset));
        if (next < 0) break;
        offset = static_cast<std::uint64_t>(next) + 1;
    }
    return map;
}

}  // namespace

int convertDocumentToRTF(const TQOpenedDocument& document, const QString& outputPath, QString& err) {
    const TQTextModel& model = *document.textModel;
    TQPageMap pageMap;
    pageMap.setPaperSize(document.paperSize, false);
    TQDocumentFlow flow(model, pageMap);
    flow.flowUntilSettled();
    // The export reads the cross-reference map, never the pages.
    flow.releasePlannedPages();
    // What reading and laying out let go is spread over small blocks that the large buffers of
    // writing do not reuse.
    releaseFreedHeapPages();

    auto setup = TQKavritDocumentSetup::defaultDocumentSetup();
    setup->setPaperSize(document.paperSize);
    TQRTFExporterOptions options;
    options.outputEncoding = TQEncodingNumber::RomanWindows;
    options.exportLanguages = true;
    const Ref<const AttributedString> text(&model.text());
    TQRTFExporter exporter(text, model.autotitleSetup(), changeAuthors(*document.dictionary),
                           model.noteStreamContainer(), setup, floaterMap(*text), options);
    const QByteArray rtf = exporter.produceRTF(flow.variableProvider(), flow.xrefMap().get(), nullptr);

    Error failure;
    // The RTF is complete in memory before the output is touched. The reason gets a line end here,
    // which exportDocument trims off again.
    if (!AtomicFileWriter::writeWhole(outputPath, rtf, &failure)) {
        err += failure.text() + u'\n';
        return 1;
    }
    return 0;
}

}  // namespace kavrit
