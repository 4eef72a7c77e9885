// fuzz-libs: startup model_styles base_archive base_xml foundation
// Reads arbitrary bytes as a single-file object archive holding paragraph styles, a tab group and
// margins. A read answers a root exactly when it reports no error; what was read writes back, and
// after one rewrite a further rewrite reads back deeply equal.

#include "startup/KavritStartUp.h"

#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQTabGroup.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/archive/tests/PooledArchivers.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLParserImp.h"

#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kavrit {

namespace {

using FuzzArchiver = archivetest::PooledArchiver<archivetest::Pooled<TQParagraphStyle, 20>>;

using FuzzUnarchiver = archivetest::PooledUnarchiver<archivetest::Pooled<TQParagraphStyle, 20>>;

// The names serve both as builder keys and for the lookups after reading. If the two sides
// differed, the lookups would find nothing and the checks would be skipped without a failure.
const QString kStyles = QStringLiteral("styles");
const QString kTabs = QStringLiteral("tab-stops");
const QString kMargins = QStringLiteral("margins");
const QString kValue = QStringLiteral("v");

Ref<TQXMLObjectBuilding> rootBuilder() {
    return TQXMLDictionaryBuilder::builderWithElementBuilders({
        {kStyles, TQXMLNSArrayBuilder::builderWithElementBuilder(TQParagraphStyle::xmlBuilder())},
        {kTabs, TQTabGroup::xmlBuilder()},
        {kMargins, TQParagraphMargins::xmlBuilder()},
    });
}

// Writes the value under "v" and reads it back with the builder.
ObjectRef rewritten(const ObjectRef& value, const Ref<TQXMLObjectBuilding>& builder) {
    // The value is wrapped in a dictionary with a single key, so any kind of object can be
    // rewritten by passing its own builder.
    const Ref<FileWrapper> single =
        TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<FuzzArchiver>(Dictionary{{kValue, value}});
    const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<FuzzUnarchiver>(
        single, TQXMLDictionaryBuilder::builderWithElementBuilders({{kValue, builder}}), nullptr);
    const auto* d = objectCast<const Dictionary>(root.get());
    // An archive just written must read back as a dictionary. A value lost inside it is returned
    // as null, and checkRewrites turns that into an abort.
    if (!d) std::abort();
    return d->objectForKey(kValue);
}

// A null value passes, since an input need not hold every element. The comparison is between the
// first and second rewrite; the first rewrite is not compared with the value read from the input,
// only required to exist.
void checkRewrites(const ObjectRef& value, const Ref<TQXMLObjectBuilding>& builder) {
    if (!value) return;
    const ObjectRef once = rewritten(value, builder);
    if (!once) std::abort();
    const ObjectRef twice = rewritten(once, builder);
    if (!twice || !twice->isDeeplyEqual(*once, false)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    // Decimal tabs without a character read the user default; keep it away from the real one.
    static QTemporaryDir folder;
    // The folder is static because QTemporaryDir deletes its directory when destroyed, and the
    // defaults file must stay usable for every later input.
    UserDefaults::setStandardDefaultsFile(folder.filePath(QStringLiteral("defaults")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto unarchiver = TQXMLUnarchiver::makeWithFileWrapper<FuzzUnarchiver>(FileWrapper::regularFileWithContents(bytes));
    // The depth limit and the root builder must both be set before unarchiveRootObject, which does
    // the reading.
    unarchiver->parser()->setMaximumDepth(200);
    unarchiver->setRootBuilder(rootBuilder());
    const ObjectRef root = unarchiver->unarchiveRootObject();
    // The two sides are equal when there is a root together with an error, or neither of them;
    // both cases abort.
    if (bool(root) == unarchiver->error().isSet()) std::abort();
    const auto* d = objectCast<const Dictionary>(root.get());
    // A failed read ends here too, as its null root casts to null.
    if (!d) return 0;
    if (const auto* styles = objectCast<const Array>(d->rawObjectForKey(kStyles)))
        for (const ObjectRef& style : *styles) {
            const auto* paragraphStyle = objectCast<const TQParagraphStyle>(style.get());
            // Array elements that are missing or of another type are passed over, not treated as
            // failures.
            if (!paragraphStyle) continue;
            (void)paragraphStyle->summery();
            checkRewrites(style, TQParagraphStyle::xmlBuilder());
        }
    if (const auto* tabs = objectCast<const TQTabGroup>(d->rawObjectForKey(kTabs))) {
        (void)tabs->stringDescription();
        // Both calls below write into the same two limits; the values are dropped, as the calls
        // only have to run on whatever positions the input gave.
        double start = 0, end = 0;
        for (const auto& tab : tabs->array()) {
            (void)tabs->getTabMovementRangeStartLimitEndLimit(tab->identification(), &start, &end);
            (void)tabs->canPlaceNewTabAtPositionStartLimitEndLimit(tab->position(), &start, &end);
        }
        // The edits are made on a separate mutable group, while the rewrite check afterwards takes
        // the group held by the dictionary.
        TQMutableTabGroup mutableTabs(*tabs);
        mutableTabs.enforceComboTabsExclusiveness();
        mutableTabs.addTab(TQTab(TQTabType::regularTab(), 10, u'.', nullptr, 0));
        checkRewrites(d->objectForKey(kTabs), TQTabGroup::xmlBuilder());
    }
    // No cast is needed for margins: checkRewrites returns at once when the input had none.
    checkRewrites(d->objectForKey(kMargins), TQParagraphMargins::xmlBuilder());
    return 0;
}

}  // namespace kavrit
