/*
 * Turns the bytes of a legacy document into a dictionary of its text and descriptive fields. Most
 * model classes are described by short layout strings, one code for each stored item, and
 * readItems() walks such a string to move through the stream while keeping at most one object.
 * KavritFileToDictionary() reads the outer archive, then the text model's archive nested in it,
 * with one registry, one budget and one collector for both. Only then does it join the texts and
 * strip the placeholders. A layout that is one item short or long puts every later read out of
 * step.
 */
#include "plugins/importer/KavritFileToDictionary.h"

#include "plugins/importer/TQImporterLog.h"
#include "plugins/importer/TQKavritDocumentInfo.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <algorithm>
#include <cstdint>

namespace kavrit::importer {

namespace {

// The items of a reduced class, in the order the application wrote them, one code each: "@" an
// object, "i" "I" "S" "c" "f" "d" plain values of those types, "r" a rectangle.
using Coder = const TQTypedStreamUnarchiver&;
using Layout = QByteArray (*)(int version, Coder coder);

struct ReducedClass {
    const char* name;
    // Called for each object as it is decoded, since the layout depends on the version stored in
    // the archive being read.
    Layout layout;
    // The item whose plain text the class collects (an index into its layout), or -1.
    int collected = -1;
};

// objects(3) is "@@@".
QByteArray objects(int count) { return QByteArray(count, '@'); }

// A table grid point and size, as the table coder writes them.
const QByteArray kGrid("iiii");

// The list level attributes, by the version recorded for that class (also the first items of
// the override).
QByteArray listLevelAttributes(std::int32_t v) { return QByteArray("fffii@i") + (v <= 0 ? "i" : ""); }

// Asks for the version that the archive recorded, not one known to this code. Zero takes the
// oldest branch, v <= 0, of the layouts below.
std::int32_t recordedVersion(Coder coder, const char* name) {
    return coder.versionForClassNameOrZero(QString::fromLatin1(name));
}

// The items of the list level attributes, then its own, by the version recorded for the list
// level attributes.
QByteArray listLevelAttributesOverride(Coder coder) {
    // One version governs both parts. At 0 the layout has 8 + 8 = 16 items, from 1 on 7 + 7 = 14.
    const std::int32_t base = recordedVersion(coder, "TQListLevelAttributes");
    return listLevelAttributes(base) + "ccccccc" + (base <= 0 ? "c" : "");
}

// The classes that hand a text to the collector.
const ReducedClass kCollectingClasses[] = {
    {"TQNote", [](int, Coder) -> QByteArray { return objects(2); }, 0},
    {"TQTableCell", [](int, Coder) -> QByteArray { return kGrid + "@i" + objects(7) + "f"; }, 4},
    {"TQExternalCitation",
     [](int v, Coder) -> QByteArray {
         // Each version adds one item to those before it: version 0 is "@", version 3 and later
         // "@ccc".
         return QByteArray("@") + (v >= 1 ? "c" : "") + (v >= 2 ? "c" : "") + (v >= 3 ? "c" : "");
     },
     0},
    {"TQAutonumber", [](int, Coder) -> QByteArray { return "ii@"; }, 2},
};

// Later versions do not simply append: the layouts have 14, 11 and 12 items for versions 0, 1 and
// 2, and 4 from version 3 on, so each needs its own line.
QByteArray characterStyle(std::int32_t v) {
    if (v <= 0) return objects(6) + "fc" + objects(2) + "fiii";
    if (v == 1) return objects(5) + "f@f" + objects(3);
    if (v == 2) return objects(5) + "f@f" + objects(4);
    return objects(4);
}

QByteArray inlineImage(std::int32_t v) {
    if (v <= 0) return "@";
    if (v == 1) return "@ff";
    // 13 items for version 2, 14 for version 3, 15 from version 4 on.
    return QByteArray("@iffffffif@@c") + (v >= 3 ? "c" : "") + (v >= 4 ? "f" : "");
}

QByteArray paragraphStyle(std::int32_t v) {
    // Indexed by version: a style of version 2 has 10 objects.
    static const int counts[] = {4, 5, 10, 11, 24, 25};
    // A version newer than the last known reads nothing.
    return v <= 5 ? objects(counts[std::max(v, 0)]) : QByteArray();
}

// From version 3 on an object is inserted inside each group, not added at the end. That gives 8
// items for version 0, 9 for 1, 14 for 2 and 16 for 3.
QByteArray styleSet(std::int32_t v) {
    QByteArray items = "@@i" + objects(3) + (v >= 3 ? "@" : "") + objects(2);
    if (v >= 1) items += "d";
    if (v >= 2) items += objects(3) + (v >= 3 ? "@" : "") + objects(2);
    return items;
}

// The text is item 0 in every version. What follows does not grow steadily: version 3 and version
// 5 have three objects, but version 4 and those from 6 on have four, so the tests cannot be merged
// into ranges.
QByteArray textModel(std::int32_t v) {
    QByteArray items = objects(2);
    if (v <= 1) return items + "ii";
    if (v == 2) return items;
    if (v == 3 || v == 5) return items + "@";
    return items + objects(2);
}

// The classes whose items are read and thrown away.
const ReducedClass kPassingClasses[] = {
    {"TQAutonumFlow",
     [](int v, Coder) -> QByteArray { return objects(4) + (v >= 2 ? "@" : "") + "c@ii" + (v >= 1 ? "c" : ""); }},
    {"TQAutonumFlowStructure", [](int, Coder) -> QByteArray { return objects(2); }},
    {"TQAutonumFormat", [](int, Coder) -> QByteArray { return objects(2); }},
    {"TQAutonumFormatElement", [](int v, Coder) -> QByteArray { return QByteArray("i@i@") + (v >= 1 ? "@" : ""); }},
    {"TQBackgroundColor", [](int, Coder) -> QByteArray { return "@c"; }},
    {"TQCellBorder", [](int, Coder) -> QByteArray { return "if@"; }},
    {"TQCharacterFont", [](int, Coder) -> QByteArray { return objects(2); }},
    {"TQCharacterStyle", [](int v, Coder) -> QByteArray { return characterStyle(v); }},
    {"TQColumnModel", [](int, Coder) -> QByteArray { return "r"; }},
    {"TQFloat", [](int, Coder) -> QByteArray { return "f"; }},
    {"TQFont", [](int, Coder) -> QByteArray { return "@"; }},
    {"TQImageData", [](int, Coder) -> QByteArray { return objects(3); }},
    {"TQInlineDate", [](int, Coder) -> QByteArray { return "i@"; }},
    {"TQInlineImage", [](int v, Coder) -> QByteArray { return inlineImage(v); }},
    {"TQLineSpacing", [](int, Coder) -> QByteArray { return "if"; }},
    {"TQListLevelAttributes", [](int v, Coder) -> QByteArray { return listLevelAttributes(v); }},
    // The override reads its items by the version recorded for the list level attributes.
    {"TQListLevelAttributesOverride",
     [](int, Coder coder) -> QByteArray { return listLevelAttributesOverride(coder); }},
    {"TQListStyle", [](int, Coder) -> QByteArray { return objects(3); }},
    {"TQKavritDocumentSetup", [](int, Coder) -> QByteArray { return "@"; }},
    {"TQNoteStream", [](int, Coder) -> QByteArray { return objects(4) + "i"; }},
    {"TQNoteStreamContainer", [](int v, Coder) -> QByteArray { return objects(v >= 1 ? 4 : 2); }},
    {"TQNoteStyle", [](int v, Coder) -> QByteArray { return objects(12) + (v >= 1 ? "@" : "") + objects(3); }},
    {"TQNoteSymbolAttributes", [](int, Coder) -> QByteArray { return objects(3); }},
    {"TQOpenTypeFeatures", [](int, Coder) -> QByteArray { return "I"; }},
    {"TQPageModel", [](int v, Coder) -> QByteArray { return QByteArray("rric@") + (v >= 1 ? "@ci" : ""); }},
    {"TQPageStyle", [](int v, Coder) -> QByteArray { return objects(v >= 1 ? 8 : 6); }},
    {"TQParagraphMargins", [](int, Coder) -> QByteArray { return "fff"; }},
    {"TQParagraphStyle", [](int v, Coder) -> QByteArray { return paragraphStyle(v); }},
    {"TQSectionStyle", [](int v, Coder) -> QByteArray { return objects(v >= 1 ? 12 : 11); }},
    {"TQSelection", [](int, Coder) -> QByteArray { return "@IIc"; }},
    {"TQSpreadPartAttributes",
     [](int v, Coder) -> QByteArray { return QByteArray(v >= 3 ? "@" : "") + objects(4) + (v >= 1 ? "@@" : ""); }},
    {"TQStyleSet", [](int v, Coder) -> QByteArray { return styleSet(v); }},
    {"TQTab", [](int v, Coder) -> QByteArray { return QByteArray("@f") + (v >= 1 ? "S" : "") + "@I"; }},
    {"TQTabGroup", [](int, Coder) -> QByteArray { return "@"; }},
    {"TQMutableTabGroup", [](int, Coder) -> QByteArray { return "@"; }},
    {"TQTable", [](int, Coder) -> QByteArray { return "@@ffI"; }},
    {"TQTableGrid", [](int, Coder) -> QByteArray { return "@@fc"; }},
};

// Enumeration values: one "i" each.
const char* const kEnumerationClasses[] = {
    "TQEnum",
    "TQBool",
    "TQCharacterStyleVariation",
    "TQCharacterDirection",
    "TQLineType",
    "TQScript",
    "TQSupersubType",
    "TQLanguage",
    "TQListLevel",
    "TQMeasureUnit",
    "TQNotePosition",
    "TQNoteSymbolType",
    "TQNoteSymbolFormat",
    "TQNoteSeperatorPlacement",
    "TQNoteIndexingType",
    "TQNumericNotationType",
    "TQPageNumberType",
    "TQPageStyleType",
    "TQParagraphDirection",
    "TQTabType",
    "TQTabLeaderType",
    "TQParagraphAlignment",
    "TQKeepLinesType",
    "TQCellVerticalAlignment",
    "TQCellBorderType",
    "TQColumnOrder",
    "TQStrokeType",
};

// What a reduced decoder answers: an empty object of its class.
class TQReducedObject final : public Object {
public:
    explicit TQReducedObject(const char* name) : name_(name) {}
    QString className() const override { return QString::fromLatin1(name_); }

private:
    // Not owned. The names passed in are string literals of the tables above, which last as long
    // as the program.
    const char* name_;
};

// Reads the items of the layout, checking each type; answers the object at `keep`.
ObjectRef readItems(TQTypedStreamUnarchiver& coder, const QByteArray& layout, int keep) {
    ObjectRef kept;
    // Values that nobody wants are still decoded, because each call moves the stream on to the
    // next item.
    for (qsizetype n = 0; n < layout.size(); ++n) {
        switch (layout[n]) {
        case '@': {
            ObjectRef object = coder.decodeObject();
            // With keep at -1 no index matches and the result stays null. It also stays null when
            // keep names an item that is not an object.
            if (n == keep) kept = std::move(object);
            break;
        }
        case 'i': (void)coder.decodeInt(); break;
        case 'I': (void)coder.decodeUnsignedInt(); break;
        case 'S': (void)coder.decodeUnsignedShort(); break;
        case 'c': (void)coder.decodeChar(); break;
        case 'f': (void)coder.decodeFloat(); break;
        case 'd': (void)coder.decodeDouble(); break;
        case 'r': (void)coder.decodeRect(); break;
        // Reached only through a letter in a layout string that has no case here.
        default: coder.failCorrupt(QStringLiteral("reduced layout code %1").arg(QChar::fromLatin1(layout[n])));
        }
    }
    return kept;
}

QByteArray layoutOf(const ReducedClass& c, Coder coder) { return c.layout(recordedVersion(coder, c.name), coder); }

// The plain text of a string or an attributed string; nothing for anything else.
const QString* plainText(const Object* object) {
    // The pointer leads into the object itself, so the caller has to hold the object for as long
    // as it uses the text.
    if (const auto* s = objectCast<const String>(object)) return &s->string();
    if (const auto* a = objectCast<const AttributedString>(object)) return &a->string();
    return nullptr;
}

const TQTypedStreamClassRegistry& passingClasses() {
    // Built on the first call and shared by all later ones, so nothing that belongs to a single
    // call may be registered here; the collecting classes are added to a copy.
    static const TQTypedStreamClassRegistry registry = [] {
        TQTypedStreamClassRegistry r = TQTypedStreamClassRegistry::platformClasses();
        // The decoders keep a reference to their table entry, which works because c refers to an
        // element of a constant table and not to a copy made for the loop.
        for (const ReducedClass& c : kPassingClasses)
            r.registerClass(QString::fromLatin1(c.name), [&c](TQTypedStreamUnarchiver& coder) -> ObjectRef {
                (void)readItems(coder, layoutOf(c, coder), -1);
                return makeRef<TQReducedObject>(c.name);
            });
        // Here the loop variable is itself a copy, gone after each turn, so the decoder captures
        // the pointer by value.
        for (const char* name : kEnumerationClasses)
            r.registerClass(QString::fromLatin1(name), [name](TQTypedStreamUnarchiver& coder) -> ObjectRef {
                (void)coder.decodeInt();
                return makeRef<TQReducedObject>(name);
            });
        r.registerClass(QStringLiteral("TQTextModel"), [](TQTypedStreamUnarchiver& coder) -> ObjectRef {
            // Item 0 is the text; the others are read and dropped.
            const ObjectRef text = readItems(coder, textModel(recordedVersion(coder, "TQTextModel")), 0);
            // An attributed string is taken as it is and a plain one is wrapped. Anything else, or
            // nothing, becomes an empty text, so that a model made here always has a text to ask
            // for.
            if (auto attributed = refCast<const AttributedString>(text)) return TQTextModel::initWithText(attributed);
            const QString* plain = plainText(text.get());
            return TQTextModel::initWithText(makeRef<AttributedString>(plain ? *plain : QString()));
        });
        // Decoded by its own class and not by a layout, because its fields are needed for the
        // result.
        r.registerClass(QStringLiteral("TQKavritDocumentInfo"), [](TQTypedStreamUnarchiver& coder) -> ObjectRef {
            return TQKavritDocumentInfo::initWithCoder(coder);
        });
        return r;
    }();
    return registry;
}

// Placeholders of notes, tables, citations, hyperlinks and autotitles, and the end of text.
bool isRemovedPlaceholder(QChar c) {
    // Apart from 0x0003, a control character, these lie in Unicode's private use area, which has
    // no assigned characters, so ordinary writing is not touched.
    switch (c.unicode()) {
    case 0xF600:
    case 0xF400:
    case 0xF6FE:
    case 0xF702:
    case 0xF6FD:
    case 0x0003: return true;
    default: return false;
    }
}

// However small the file, its inline texts may come to this much.
constexpr qsizetype kMinimumCollectionLimit = qsizetype(1) << 20;

// Never returns, which lets the caller use a pointer right after testing it for null.
[[noreturn]] void failDocument(const QString& why) {
    TQRaise(kInvalidArgumentException, QStringLiteral("legacy document: %1").arg(why));
}

}  // namespace

void InlineTextCollector::resetCollection() {
    collected_ = QString();
    full_ = false;
}

void InlineTextCollector::appendString(const QString& text) {
    if (full_) return;
    const qsizetype separator = collected_.isEmpty() ? 0 : 1;
    // The room left is found by subtraction, so no sum of lengths can overflow. With a limit of 10
    // and 6 characters collected, 3 are free after the space, so a text of 4 is left out. At the
    // limit itself the room is -1 and even an empty text closes the collection.
    if (text.size() > limit_ - collected_.size() - separator) {
        full_ = true;
        return;
    }
    if (separator) collected_.append(QLatin1Char(' '));
    collected_.append(text);
}

TQTypedStreamClassRegistry TQImporterLegacyClasses(InlineTextCollector& collector) {
    // A copy of the shared registry. The decoders added below hold a reference to the collector,
    // so the collector has to outlive every use of the result.
    TQTypedStreamClassRegistry r = passingClasses();
    for (const ReducedClass& c : kCollectingClasses)
        r.registerClass(QString::fromLatin1(c.name), [&c, &collector](TQTypedStreamUnarchiver& coder) -> ObjectRef {
            // Item c.collected is the text. In a table cell the four grid numbers come first, so
            // index 4 is the first object after them. The reference is held here because the next
            // line reads the string inside it.
            const ObjectRef text = readItems(coder, layoutOf(c, coder), c.collected);
            // Runs after all items are read, so objects nested in this one have already added
            // their texts. An item that is no string adds nothing.
            if (const QString* plain = plainText(text.get())) collector.appendString(*plain);
            return makeRef<TQReducedObject>(c.name);
        });
    return r;
}

TQImporterDocumentDictionary KavritFileToDictionary(const QByteArray& data) {
    // The limit counts characters but is taken from the file's size in bytes: a file of 3 MiB
    // allows 3145728, one of 10 KiB the minimum of 1048576. Declared before the registry, whose
    // decoders refer to it.
    InlineTextCollector collector(std::max(data.size(), kMinimumCollectionLimit));
    collector.resetCollection();
    const TQTypedStreamClassRegistry registry = TQImporterLegacyClasses(collector);

    Error error;
    // The text model's archive is read under the budget of the whole document.
    TQTypedStreamReadBudget budget;
    const ObjectRef root = TQTypedStreamUnarchiver::unarchiveObjectWithData(data, registry, budget, &error);
    if (error.isSet()) failDocument(error.text());
    // This pointer, and the data and document information found through it, belong to root, which
    // therefore stays in scope to the end.
    const auto* archive = objectCast<const Dictionary>(root.get());
    if (!archive) failDocument(QStringLiteral("the archive's root is not a dictionary"));
    const auto* textData = archive->valueForKey<Data>(QStringLiteral("textModel"));
    if (!textData) failDocument(QStringLiteral("no \"textModel\" data"));
    // Uses the same registry again, so texts met in this pass are added after those of the first.
    const ObjectRef modelRoot =
        TQTypedStreamUnarchiver::unarchiveNestedObjectWithData(*textData, registry, budget, &error);
    if (error.isSet()) failDocument(QStringLiteral("text model: %1").arg(error.text()));
    const auto* model = objectCast<const TQTextModel>(modelRoot.get());
    if (!model) failDocument(QStringLiteral("\"textModel\" holds no text model"));

    // Joined only now, because the collector is complete only after both archives are read.
    QString text = model->text()->string() + collector.collectedString();
    // Done after joining, so that placeholders inside the collected notes and cells go as well.
    text.removeIf(isRemovedPlaceholder);
    // Reaching the limit is no failure: the document is still returned, with the shortened text,
    // and only the log tells of it.
    if (collector.isFull())
        TQImporterLog(QStringLiteral("KavritFileToDictionary: inline texts past %1 characters left out")
                          .arg(std::max(data.size(), kMinimumCollectionLimit)));

    TQImporterDocumentDictionary result;
    result.strings[MainTextKey] = std::move(text);
    // Unlike the text model, this entry may be missing. The six fields below are then set to empty
    // strings, so that a reader of the result finds every key.
    const auto* info = archive->valueForKey<TQKavritDocumentInfo>(QStringLiteral("documentInfo"));
    result.strings[TitleKey] = info ? info->variableWithIndex(0) : QString();
    result.strings[SubjectKey] = info ? info->variableWithIndex(1) : QString();
    result.strings[AuthorKey] = info ? info->variableWithIndex(2) : QString();
    // Keywords, category and comments may each be unset even when the information is there; they
    // too become empty strings.
    result.strings[KeywordsKey] = info ? info->keywords().value_or(QString()) : QString();
    result.strings[CategoryKey] = info ? info->category().value_or(QString()) : QString();
    result.strings[CommentsKey] = info ? info->comments().value_or(QString()) : QString();
    return result;
}

}  // namespace kavrit::importer
