// Legacy single-file documents: a typed stream of a dictionary under the older keys, made a
// document dictionary.

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQLegacySelection.h"

#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQTextModel.h"

#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleLegacyClasses.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDocumentInfo.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"
#include "base/archive/TQArchiveLegacyClasses.h"
#include "base/archive/TQPrintInfo.h"

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/Value.h"

#include <algorithm>
#include <optional>

namespace kavrit {

// ---- The archived selection

Ref<Dictionary> TQLegacySelection::dictionaryRepresentation() const {
    // All three entries are written even when they are zero or false, so a reader of the new
    // dictionary does not have to tell a missing offset from one at the start of the text.
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(Number::withUInt(anchor_), kLegacySelectionAnchorKey);
    dictionary->setObjectForKey(Number::withUInt(end_), kLegacySelectionEndingKey);
    dictionary->setObjectForKey(Number::withBool(leadingEdge_), kLegacySelectionLeadingEdgeKey);
    return dictionary;
}

// Positions are held to the last character, not to the length itself. For a text of 10 characters,
// anchor 12 and end 4 become 9 and 4. The zero test keeps the unsigned subtraction from wrapping,
// so in an empty text both ends become 0.
Ref<const TQLegacySelection> TQLegacySelection::selectionClampedToTextLength(std::uint64_t length) const {
    const std::uint64_t last = length > 0 ? length - 1 : 0;
    // A selection that already fits is returned as this same object with its edge flag intact.
    // Once either end has to move, the result is a new selection whose leading edge is set,
    // whatever the flag was before.
    if (anchor_ <= last && end_ <= last) return Ref<const TQLegacySelection>(this);
    return makeRef<TQLegacySelection>(std::min(anchor_, last), std::min(end_, last), true);
}

// The stream has no keys here, so the reads must stay in archived order: one object, two unsigned
// integers, one char. The object is decoded and dropped because the reader has to move past it to
// reach the numbers.
ObjectRef TQLegacySelection::initWithCoder(TQTypedStreamUnarchiver& coder) {
    (void)coder.decodeObject();
    // The stream holds 32-bit offsets; the selection keeps them as 64-bit values, so widening them
    // loses nothing.
    const std::uint32_t anchor = coder.decodeUnsignedInt();
    const std::uint32_t end = coder.decodeUnsignedInt();
    const bool leadingEdge = coder.decodeChar() != 0;
    return makeRef<TQLegacySelection>(anchor, end, leadingEdge);
}

// The class test has to come first, since the static cast below is valid only for an object of
// this class.
bool TQLegacySelection::isEqual(const Object& other) const {
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQLegacySelection&>(other);
    return anchor_ == o.anchor_ && end_ == o.end_ && leadingEdge_ == o.leadingEdge_;
}

// The hash uses the same three fields as isEqual, so equal selections hash alike. Without the
// factor 31, a selection with equal ends, such as 5-5, would cancel to zero in the XOR wherever it
// stood in the text.
std::size_t TQLegacySelection::hash() const {
    return std::hash<std::uint64_t>()(anchor_) ^ (std::hash<std::uint64_t>()(end_) * 31u) ^ (leadingEdge_ ? 1u : 0u);
}

QString TQLegacySelection::description() const {
    return QStringLiteral("TQLegacySelection %1-%2 %3")
        .arg(anchor_)
        .arg(end_)
        .arg(leadingEdge_ ? QStringLiteral("leading") : QStringLiteral("trailing"));
}

// The registry is built on the first call and shared from then on. It starts as a copy of the
// general archive classes, then maps the archived name TQSelection to the reader above; the C++
// class has another name, so the string must stay as the files spell it.
const TQTypedStreamClassRegistry& TQLegacySelectionClasses() {
    static const TQTypedStreamClassRegistry registry = [] {
        TQTypedStreamClassRegistry r = TQArchiveLegacyClasses();
        r.registerClass(QStringLiteral("TQSelection"), TQLegacySelection::initWithCoder);
        return r;
    }();
    return registry;
}

namespace {

// These strings are the lookup keys of the old top-level dictionary. Changing one makes its entry
// read as missing, which for most entries passes without a log line.
const QString kOldTextModelKey = QStringLiteral("textModel");
const QString kOldPrintInfoKey = QStringLiteral("printInfo");
const QString kOldDocumentSetupKey = QStringLiteral("documentSetup");
const QString kOldDocumentInfoKey = QStringLiteral("documentInfo");
const QString kOldSelectionKey = QStringLiteral("selection");
const QString kOldOutlineViewStateKey = QStringLiteral("outlineViewState");
const QString kOldAuxViewOpenKey = QStringLiteral("auxViewOpen");
const QString kOldAuxViewWidthKey = QStringLiteral("auxViewWidth");
const QString kOldDocumentViewOptionsKey = QStringLiteral("DefaultDocumentViewOptions");
const QString kOldDocumentViewModeKey = QStringLiteral("documentViewMode");
const QString kOldZoomPercentKey = QStringLiteral("zoomPercent");
const QString kOldDocumentWindowFrameKey = QStringLiteral("documentWindowFrame");
const QString kOldAutonumberingSheetRTLKey = QStringLiteral("autonumberingSheetRTL");
const QString kOldIgnoredWordsKey = QStringLiteral("ignoredWords");
// From here on the keys belong to the outline view state and, for the spec and the open state, to
// the tree dictionaries inside it, not to the top level.
const QString kOldDisclosureStatesKey = QStringLiteral("mainMapDisclosureStates");
const QString kOldTreeDictionariesKey = QStringLiteral("treeDictionaries");
const QString kOldTreeSpecKey = QStringLiteral("treeSpec");
const QString kOldTreeOpenStateKey = QStringLiteral("treeOpenState");
const QString kOldDisplayTagsSeparatelyKey = QStringLiteral("kDisplayTagsSeparately");

// Problems reported here do not stop the reading: the entry is dropped and the rest of the
// document still opens. Failures that must stop it go through the Error argument instead.
void logLeftOut(const QString& key, const QString& why) {
    TQLog_imp(1, "documentDictionaryWithOldData: \"%1\" left out: %2", key, why);
}

ObjectRef tqBool(bool value) { return ObjectRef(value ? TQBool::yes() : TQBool::no()); }

// A flow spec as the platform's structure value (level and index, read as two numbers), the
// packed number or the text form.
std::optional<TQAutotitleFlowSpec> flowSpecValue(const Object* value) {
    // Level comes first and index second, so an array of 2 and 5 gives level 2, index 5. An array
    // of another length, or with an item that is no number, gives no spec.
    if (const auto* array = objectCast<const Array>(value)) {
        if (array->count() != 2) return std::nullopt;
        const auto* level = objectCast<const Number>(array->objectAtIndex(0).get());
        const auto* index = objectCast<const Number>(array->objectAtIndex(1).get());
        if (!level || !index) return std::nullopt;
        return TQAutotitleFlowSpecsMake(level->intValue(), index->intValue());
    }
    if (const auto* number = objectCast<const Number>(value)) return autotitleFlowSpecValue(*number);
    if (const auto* text = objectCast<const String>(value)) return TQAutotitleFlowSpecFromString(text->string());
    return std::nullopt;
}

// The value under the key when it is of type T; a value of another kind is logged and answers null.
template <class T>
const T* entryOfKind(const Dictionary& old, const QString& key) {
    // A missing key is normal and stays silent. The returned pointer owns nothing: the local
    // reference ends with this call, so callers count on the dictionary to hold the object while
    // they use it.
    const ObjectRef value = old.objectForKey(key);
    if (!value) return nullptr;
    if (const auto* typed = objectCast<const T>(value.get())) return typed;
    logLeftOut(key, QStringLiteral("a %1 where another kind belongs").arg(value->className()));
    return nullptr;
}

// The optional keeps a missing flag apart from a false one, so callers can leave the new entry out
// instead of writing a false that the old document did not have.
std::optional<bool> boolEntry(const Dictionary& old, const QString& key) {
    const ObjectRef value = old.objectForKey(key);
    if (!value) return std::nullopt;
    const std::optional<bool> flag = documentBoolValue(value.get());
    if (!flag) logLeftOut(key, QStringLiteral("a %1 where a boolean belongs").arg(value->className()));
    return flag;
}

// An entry that is an archive of its own, read under the document's budget; null (logged) when
// it is missing, unreadable or of another kind than T.
template <class T>
Ref<const T> nestedArchive(const Dictionary& old, const QString& key, const TQTypedStreamClassRegistry& registry,
                           TQTypedStreamReadBudget& budget, Error* error) {
    // A missing entry and one that is not Data both come back null and get the same error below;
    // entryOfKind has by then logged the wrong kind.
    const Data* data = entryOfKind<Data>(old, key);
    if (!data) {
        if (error)
            *error = Error(kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentLegacyStructureError,
                           QStringLiteral("The document holds no \"%1\" archive").arg(key));
        return {};
    }
    // The budget is passed by reference through the outer archive and the nested ones, so their
    // reading counts against one allowance for the document instead of starting afresh with each
    // archive.
    Error readError;
    const ObjectRef root = TQTypedStreamUnarchiver::unarchiveNestedObjectWithData(*data, registry, budget, &readError);
    if (readError.isSet()) {
        // The domain and code of the reader's error are kept, so callers can still tell failures
        // apart; the key is put before the text to show which nested archive failed.
        if (error)
            *error =
                Error(readError.domain(), readError.code(), QStringLiteral("\"%1\": %2").arg(key, readError.text()));
        return {};
    }
    // The archive may decode without an error and still hold the wrong class, or nothing at all.
    // The cast then gives null, and the message names the class that was found.
    Ref<const T> typed = refCast<const T>(root);
    if (!typed && error)
        *error = Error(kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentLegacyStructureError,
                       QStringLiteral("The \"%1\" archive holds %2")
                           .arg(key, root ? root->className() : QStringLiteral("nothing")));
    return typed;
}

template <class T>
Ref<const T> optionalNestedArchive(const Dictionary& old, const QString& key,
                                   const TQTypedStreamClassRegistry& registry, TQTypedStreamReadBudget& budget) {
    // Testing for the key first keeps an absent optional archive out of the log. Past this point a
    // failure becomes a log line and the caller gets null, so a damaged print setting or selection
    // does not cost the user the document.
    if (!old.objectForKey(key)) return {};
    Error error;
    Ref<const T> typed = nestedArchive<T>(old, key, registry, budget, &error);
    if (!typed && error.isSet()) logLeftOut(key, error.text());
    return typed;
}

// An empty group is not stored, so when the key is present at least one setting was carried over.
void setGroupWhenAny(Dictionary& dictionary, const Ref<Dictionary>& group, const QString& key) {
    if (group->count() > 0) dictionary.setObjectForKey(group, key);
}

}  // namespace

// ---- Outline state

Ref<Dictionary> convertOldOutlineStateDictionary(const Dictionary& oldState) {
    // The new state gets a key just where the old one had a usable entry, so the result can be
    // empty. The old dictionary is left unchanged.
    auto state = Dictionary::make();
    if (const auto* old = entryOfKind<Array>(oldState, kOldDisclosureStatesKey)) {
        // Positional: a state of another kind reads as closed.
        auto states = Array::make();
        for (const ObjectRef& value : *old) {
            const std::optional<bool> open = documentBoolValue(value.get());
            if (!open)
                logLeftOut(kOldDisclosureStatesKey, QStringLiteral("a state that is no boolean reads as closed"));
            // An unreadable state is written as closed instead of being skipped, because skipping
            // would shift the later ones. Open, unreadable, open becomes yes, no, yes.
            states->addObject(tqBool(open.value_or(false)));
        }
        // The list is stored even when it is empty, so an old empty list stays distinct from one
        // that was absent.
        state->setObjectForKey(states, kOutlineDisclosureStatesKey);
    }
    if (const auto* old = entryOfKind<Array>(oldState, kOldTreeDictionariesKey)) {
        auto tags = Array::make();
        for (const ObjectRef& value : *old) {
            const auto* tree = objectCast<const Dictionary>(value.get());
            // An entry that is no dictionary gives no spec either, so the test below covers both
            // cases, and the tree pointer is known to be set when the open state is read from it.
            const std::optional<TQAutotitleFlowSpec> spec =
                tree ? flowSpecValue(tree->objectForKey(kOldTreeSpecKey).get()) : std::nullopt;
            // These entries carry their own level and index, so one can be dropped without
            // changing the meaning of its neighbours.
            if (!spec) {
                logLeftOut(kOldTreeDictionariesKey, QStringLiteral("an entry without a flow spec"));
                continue;
            }
            auto tag = Dictionary::make();
            tag->setObjectForKey(Number::withInt(spec->level), kOutlineTagLevelKey);
            tag->setObjectForKey(Number::withInt(spec->index), kOutlineTagIndexKey);
            if (const std::optional<bool> open = boolEntry(*tree, kOldTreeOpenStateKey))
                tag->setObjectForKey(tqBool(*open), kOutlineTagTreeOpenKey);
            tags->addObject(tag);
        }
        state->setObjectForKey(tags, kOutlineTagDictionariesKey);
    }
    if (const std::optional<bool> separately = boolEntry(oldState, kOldDisplayTagsSeparatelyKey))
        state->setObjectForKey(tqBool(*separately), kOutlineDisplayTagsSeparatelyKey);
    return state;
}

// ---- The document

Ref<Dictionary> documentDictionaryWithOldData(const QByteArray& data, Error* error) {
    // The result is null in two cases: the outer archive does not yield a dictionary, or the text
    // model cannot be read. Trouble with other entries is logged and the entry left out.
    if (error) *error = Error();
    TQTypedStreamReadBudget budget;
    Error readError;
    // The outer archive is read with the style classes, which is why the setup and the document
    // info arrive as ready objects. The text model, print settings and selection are Data entries,
    // each decoded later with a registry of its own.
    const ObjectRef root =
        TQTypedStreamUnarchiver::unarchiveObjectWithData(data, TQStyleLegacyClasses(), budget, &readError);
    if (readError.isSet()) {
        TQSetError(error, readError);
        return {};
    }
    // This pointer, and those later taken from its entries, borrow from the root object, which
    // therefore has to live until the function returns.
    const auto* old = objectCast<const Dictionary>(root.get());
    if (!old) {
        TQSetError(error, Error(kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentLegacyStructureError,
                                QStringLiteral("The document's archive holds %1, not a dictionary")
                                    .arg(root ? root->className() : QStringLiteral("nothing"))));
        return {};
    }

    // The caller's error is passed straight in, so the message naming the text model's key is
    // already set when the null return follows.
    const Ref<const TQTextModel> readModel =
        nestedArchive<TQTextModel>(*old, kOldTextModelKey, TQContentLegacyClasses(), budget, error);
    if (!readModel) return {};
    // Read for this document alone; it converts itself below.
    const Ref<TQTextModel> textModel = TQTextModelCast(readModel.get());
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(textModel, kDocumentDictTextModelKey);

    const Ref<const TQPrintInfo> printInfo =
        optionalNestedArchive<TQPrintInfo>(*old, kOldPrintInfoKey, TQArchiveLegacyClasses(), budget);
    if (printInfo) dictionary->setObjectForKey(printInfo, kDocumentDictPrintInfoKey);

    if (const auto* setup = entryOfKind<TQKavritDocumentSetup>(*old, kOldDocumentSetupKey)) {
        // Older setups kept no paper size of their own; the print settings held it. The older
        // keys stay for the conversion of margins.
        if (printInfo) {
            // The setup that was read is const, so the paper size goes into a new one. The new
            // setup is emptied first, so that nothing it starts with mixes with the old entries;
            // the size is set last, so that the copied entries cannot overwrite it.
            const auto own = makeRef<TQKavritDocumentSetup>();
            own->dictionary()->removeAllObjects();
            own->dictionary()->addEntriesFromDictionary(*setup->dictionary());
            own->setPaperSize(printInfo->paperSize());
            dictionary->setObjectForKey(own, kDocumentDictDocumentSetupKey);
        } else {
            // Without print settings there is no size to bring in, and the setup goes over as it
            // was read.
            dictionary->setObjectForKey(ObjectRef(setup), kDocumentDictDocumentSetupKey);
        }
    }
    // The pointer is kept for the text conversion further down, and it may be null there.
    const auto* documentInfo = entryOfKind<TQKavritDocumentInfo>(*old, kOldDocumentInfoKey);
    if (documentInfo) dictionary->setObjectForKey(ObjectRef(documentInfo), kDocumentDictDocumentInfoKey);

    // The selection is read here but stored at the very end, since its limits depend on the
    // converted text.
    const Ref<const TQLegacySelection> selection =
        optionalNestedArchive<TQLegacySelection>(*old, kOldSelectionKey, TQLegacySelectionClasses(), budget);

    auto outline = Dictionary::make();
    if (const auto* state = entryOfKind<Dictionary>(*old, kOldOutlineViewStateKey))
        outline->setObjectForKey(convertOldOutlineStateDictionary(*state), kOutlineStateKey);
    if (const std::optional<bool> open = boolEntry(*old, kOldAuxViewOpenKey))
        outline->setObjectForKey(Number::withBool(*open), kOutlineOpenKey);
    if (const auto* width = entryOfKind<Number>(*old, kOldAuxViewWidthKey))
        outline->setObjectForKey(Number::withInt(width->intValue()), kOutlineViewWidthKey);
    setGroupWhenAny(*dictionary, outline, kDocumentDictOutlineSettingsKey);

    auto view = Dictionary::make();
    // The old options are one packed number, cut to 32 bits and expanded into a dictionary of show
    // options.
    if (const auto* options = entryOfKind<Number>(*old, kOldDocumentViewOptionsKey))
        view->setObjectForKey(dictionaryWithDocumentViewOptions(static_cast<std::uint32_t>(options->unsignedValue())),
                              kViewShowOptionsKey);
    // Mode 1 becomes compact view; another number, such as 0 or 2, gives an explicit no. A missing
    // mode writes no entry.
    if (const auto* mode = entryOfKind<Number>(*old, kOldDocumentViewModeKey))
        view->setObjectForKey(tqBool(mode->intValue() == 1), kViewCompactViewModeKey);
    if (const auto* zoom = entryOfKind<Number>(*old, kOldZoomPercentKey))
        view->setObjectForKey(Number::withDouble(zoom->doubleValue()), kViewZoomKey);
    if (const auto* frame = entryOfKind<String>(*old, kOldDocumentWindowFrameKey))
        view->setObjectForKey(ObjectRef(frame), kViewWindowPositionKey);
    setGroupWhenAny(*dictionary, view, kDocumentDictViewOptionsKey);

    auto misc = Dictionary::make();
    if (const auto* rtl = entryOfKind<Number>(*old, kOldAutonumberingSheetRTLKey))
        misc->setObjectForKey(ObjectRef(rtl), QStringLiteral("auto-title-sheet-rtl"));
    setGroupWhenAny(*dictionary, misc, kDocumentDictMiscSettingsKey);

    // Words that are not strings are dropped and the rest keep their order. With five entries of
    // which two are no strings, three are kept and the log reports 2. If none remain, the key is
    // left out.
    if (const auto* words = entryOfKind<Array>(*old, kOldIgnoredWordsKey)) {
        auto strings = Array::make();
        for (const ObjectRef& word : *words)
            if (objectCast<const String>(word.get())) strings->addObject(word);
        if (strings->count() != words->count())
            logLeftOut(kOldIgnoredWordsKey,
                       QStringLiteral("%1 words that are no strings").arg(words->count() - strings->count()));
        if (!strings->isEmpty()) dictionary->setObjectForKey(strings, kDocumentDictIgnoredWordsKey);
    }

    // This has to follow the reading of the document info, which it takes as input, and come
    // before the clamping below, which measures the text after conversion.
    textModel->convertFromOldFormatIfNeededWithDocumentInfo(documentInfo);

    // The selection of the text as converted, never past its end.
    if (selection)
        dictionary->setObjectForKey(
            selection->selectionClampedToTextLength(textModel->text().length())->dictionaryRepresentation(),
            kDocumentDictNewSelectionKey);
    return dictionary;
}

}  // namespace kavrit
