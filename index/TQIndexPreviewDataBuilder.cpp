/*
 * Turns a small XML description of an index into model objects and a locator map, so that an index
 * can be shown without a laid out document. The parser calls the builder for each element start
 * and end; a stack of open containers, with the index at the bottom, decides where a record,
 * locator or reference belongs. Records, locators and references therefore need an index element
 * before them, and the result is read after parsing ends.
 */
#include "index/TQIndexPreviewDataBuilder.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQIndexRecordCrossReference.h"
#include "model/content/TQSoup.h"

#include "base/Log.h"
#include "base/xml/TQXMLParserImp.h"

#include <QFile>

#include <algorithm>

namespace kavrit {

namespace {

const QString kSource = QStringLiteral("TQIndexPreviewDataBuilder");

// Index names, record names and generic reference texts all pass through here, so each ends with
// the same closing character.
Ref<const AttributedString> modelText(const QString& s) { return AttributedString::make(s + QChar(0x0003)); }

// Returns false so that an element handler can log and reject in one statement; the false travels
// on to the parser as the callback's result.
bool fault(const QString& message) {
    TQLogMessage(1, QStringLiteral("%1 %2").arg(kSource, message));
    return false;
}

// A page number: digits only.
std::optional<std::int64_t> pageNumber(const QString& text) {
    // Surrounding spaces are dropped, so "3 - 5" reads as 3 and 5; an empty part fails the
    // conversion and gives no number.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0) return std::nullopt;
    return value;
}

}  // namespace

const std::vector<QString>& TQIndexPreviewIDs() {
    static const std::vector<QString> ids{QStringLiteral("sorting_and_grouping"), QStringLiteral("layout"),
                                          QStringLiteral("see_and_see_also"), QStringLiteral("locators")};
    return ids;
}

QByteArray TQIndexPreviewSampleData(const QString& previewID) {
    const std::vector<QString>& ids = TQIndexPreviewIDs();
    // The ID becomes part of a resource path, so only listed ones get that far. An unknown ID and
    // a file that can't be opened both give empty data.
    if (std::find(ids.begin(), ids.end(), previewID) == ids.end()) return {};
    QFile file(QStringLiteral(":/kavrit/index_previews/%1.xml").arg(previewID));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

std::optional<TQIndexPreviewData> TQIndexPreviewDataWithData(const QByteArray& xml,
                                                             const Ref<const Dictionary>& displayAttributes) {
    // Declared before the parser, which is given its address, so it is destroyed after it.
    TQIndexPreviewDataBuilder builder(displayAttributes);
    TQXMLParserImp parser(xml);
    parser.setDelegate(&builder);
    const bool parsed = parser.parse();
    TQIndexPreviewData data = builder.indexPreviewData();
    // XML can parse without holding an index element, so success of the parser alone is not
    // enough.
    if (!parsed || !data.index) {
        TQLogMessage(1, QStringLiteral("%1 failed to parse preview data xml").arg(kSource));
        return std::nullopt;
    }
    return data;
}

// Null attributes become an empty dictionary, so startIndex can pass the pointer on without a
// check.
TQIndexPreviewDataBuilder::TQIndexPreviewDataBuilder(Ref<const Dictionary> displayAttributes)
    : displayAttributes_(displayAttributes ? std::move(displayAttributes) : Dictionary::make()),
      soup_(makeRef<TQSoup>()) {}

TQIndexPreviewDataBuilder::~TQIndexPreviewDataBuilder() = default;

// The soup goes along with the index because the index and its records were created in it. Before
// an index element has been accepted the index is null.
TQIndexPreviewData TQIndexPreviewDataBuilder::indexPreviewData() const { return {soup_, index_, locatorsMap_}; }

// The stack keeps the reference; the pointer returned is null until the index element has been
// read.
const TQIndexRecordContainer* TQIndexPreviewDataBuilder::topContainer() const {
    return containerStack_.empty() ? nullptr : containerStack_.back().get();
}

bool TQIndexPreviewDataBuilder::parserDidStartElementAttributes(TQXMLParser&, const QString& name,
                                                                const Ref<const Dictionary>& attributes) {
    if (name == QLatin1String("index")) return startIndex(attributes.get());
    if (name == QLatin1String("record")) return startRecord(attributes.get());
    if (name == QLatin1String("locator")) return addLocator(attributes.get());
    if (name == QLatin1String("ref")) return addReference(attributes.get());
    // Other elements are accepted and ignored, while the elements inside them are still handled.
    return true;
}

bool TQIndexPreviewDataBuilder::parserDidEndElement(TQXMLParser&, const QString& name) {
    // Each accepted record pushed one entry, which its end tag removes. The size check keeps the
    // index itself at the bottom.
    if (name == QLatin1String("record") && containerStack_.size() > 1) containerStack_.pop_back();
    return true;
}

bool TQIndexPreviewDataBuilder::startIndex(const Dictionary* attributes) {
    // The soup, the ID map and the locators belong to one index, so a second one is refused.
    if (index_) return fault(QStringLiteral("more than one index element"));
    if (!attributes || !attributes->containsKey(QStringLiteral("name")))
        return fault(QStringLiteral("missing name attributes for index element"));
    index_ = TQIndex::indexWithSoupNameIndexDisplayAttributes(
        *soup_, modelText(attributes->stringForKey(QStringLiteral("name"))).get(), displayAttributes_.get());
    containerStack_.push_back(index_);
    return true;
}

// All checks come before the record is created, so a rejected element adds nothing to the soup or
// to its parent.
bool TQIndexPreviewDataBuilder::startRecord(const Dictionary* attributes) {
    if (!attributes || !attributes->containsKey(QStringLiteral("name")))
        return fault(QStringLiteral("missing name attributes for reocrd element"));
    if (!attributes->containsKey(QStringLiteral("id")))
        return fault(QStringLiteral("missing record id for record element"));
    const TQIndexRecordContainer* container = topContainer();
    if (!container) return fault(QStringLiteral("record element outside the index element"));
    const Ref<const TQIndexRecord> record = TQIndexRecord::indexRecordWithSoup(*soup_);
    record->setName(modelText(attributes->stringForKey(QStringLiteral("name"))));
    container->addRecord(*record);
    // Entered before the record's children are read, so a reference inside the record can name the
    // record itself or one that encloses it.
    recordIDMap_.insert(attributes->stringForKey(QStringLiteral("id")), record->soupKey());
    containerStack_.push_back(record);
    return true;
}

bool TQIndexPreviewDataBuilder::addLocator(const Dictionary* attributes) {
    if (!attributes || !attributes->containsKey(QStringLiteral("range")))
        return fault(QStringLiteral("missing range attribute in locator element"));
    const TQIndexRecordContainer* container = topContainer();
    if (!container) return fault(QStringLiteral("locator element outside the index element"));
    const QString range = attributes->stringForKey(QStringLiteral("range"));
    const qsizetype dash = range.indexOf(QLatin1Char('-'));
    const std::optional<std::int64_t> first = pageNumber(dash < 0 ? range : range.left(dash));
    // "12-15" gives 12 and 15, and "7" gives 7 twice. The split is at the first dash, so "-5" has
    // an empty first part and "3-5-7" an unreadable second one; both are rejected.
    const std::optional<std::int64_t> last = dash < 0 ? first : pageNumber(range.mid(dash + 1));
    if (!first || !last) return fault(QStringLiteral("unreadable range in locator element: %1").arg(range));
    // The count of pages after the first is unsigned: a range that runs backwards has none.
    if (*last < *first) return fault(QStringLiteral("backward range in locator element: %1").arg(range));
    // Without a type attribute the locator has mark type 0.
    std::int32_t type = 0;
    if (attributes->containsKey(QStringLiteral("type"))) {
        bool ok = false;
        type = attributes->stringForKey(QStringLiteral("type")).toInt(&ok);
        if (!ok || type < 0) return fault(QStringLiteral("unreadable type in locator element"));
    }
    // The page range start and number type keep their default of 0, so all preview locators lie in
    // one page range and one notation.
    TQIndexLocator locator;
    locator.pageNumber = *first;
    // "12-15" stores page 12 and a count of 3; a single page stores 0.
    locator.pageCount = std::uint64_t(*last - *first);
    locator.markType = type;
    // The counter runs over the whole document, so identifiers are distinct across records:
    // preview-1, preview-2 and so on.
    locator.markIdentifier = QStringLiteral("preview-%1").arg(++locators_);
    // The first locator of a container creates its list; appending keeps document order, as the
    // map's type expects.
    locatorsMap_[container->soupKey()].push_back(locator);
    return true;
}

bool TQIndexPreviewDataBuilder::addReference(const Dictionary* attributes) {
    // The cast also refuses a reference placed directly under the index, which is a container but
    // not a record.
    const auto* record = objectCast<const TQIndexRecord>(topContainer());
    if (!record) return fault(QStringLiteral("ref element outside a record"));
    Ref<const TQIndexRecordCrossReference> reference;
    // When both attributes are present, the ID wins and the string is ignored.
    if (attributes && attributes->containsKey(QStringLiteral("id"))) {
        const QString id = attributes->stringForKey(QStringLiteral("id"));
        const auto found = recordIDMap_.constFind(id);
        // IDs are resolved at once, so the target record must start earlier in the XML than the
        // reference to it.
        if (found == recordIDMap_.constEnd()) return fault(QStringLiteral("could not resolve refernce: %1").arg(id));
        reference = TQIndexRecordCrossReference::directReferenceWithRecordID(*found);
    } else if (attributes && attributes->containsKey(QStringLiteral("string"))) {
        reference = TQIndexRecordCrossReference::genericReferenceWithText(
            modelText(attributes->stringForKey(QStringLiteral("string"))));
    } else {
        return fault(QStringLiteral("missing id or generic string in ref element"));
    }
    // The list is copied, extended and set again as a whole, which keeps earlier references in
    // front.
    TQIndexRecordCrossReferenceList references = record->references();
    references.push_back(reference);
    record->setReferences(references);
    return true;
}

}  // namespace kavrit
