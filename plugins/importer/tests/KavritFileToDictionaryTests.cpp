/*
 * Builds legacy documents in memory as typed streams, converts them with KavritFileToDictionary
 * and compares the strings that come out. A document has two layers: a root dictionary and, as
 * data under "textModel", a nested archive with the attributed text; the texts of inline objects
 * are collected while the layers are decoded. One helper turns a refusal into a string, so
 * accepted and refused input go through the same comparison. Others expand short layouts into
 * stream items, so that a class can be tried whole and with one item missing. Document information
 * is also decoded by itself, without a document around it.
 */
#include "plugins/importer/KavritFileToDictionary.h"

#include "plugins/importer/TQImporterLog.h"
#include "plugins/importer/TQKavritDocumentInfo.h"
#include "plugins/importer/tests/ImporterTestSupport.h"

#include "platform/foundation/Exception.h"

#include "platform/archives/tests/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <thread>

namespace kavrit::importer {

namespace {

using namespace importertest;

// Five private use characters that mark where an inline object sits in the text, and the end mark
// U+0003. The conversion drops all six from the main text, so "A paragraph." + kNote + kEnd gives
// "A paragraph." before the note's own text is added.
const QString kNote(QChar(0xF600));
const QString kTable(QChar(0xF400));
const QString kCitation(QChar(0xF6FE));
const QString kAutotitle(QChar(0xF6FD));
const QString kHyperlink(QChar(0xF702));
const QString kEnd(QChar(0x0003));

// The main text of the document, or the reason it was refused.
QString mainTextOf(const QByteArray& document) {
    // Only Exception becomes text. Anything else that is thrown escapes to the calling test, and
    // on a bare std::thread it would end the whole program.
    try {
        return KavritFileToDictionary(document).strings.at(MainTextKey);
    } catch (const Exception& e) {
        return QStringLiteral("<refused: %1>").arg(e.reason());
    }
}

// Looks only at the start of the string, so a fixture whose own text began with "<refused" would
// count as refused.
bool refused(const QByteArray& document) { return mainTextOf(document).startsWith(QStringLiteral("<refused")); }

}  // namespace

// The expected string is the text without its placeholders, then the inline texts in the order
// they were decoded, with one space between them and nothing before the first. With two notes,
// "Text" + " more" + "\n" comes first and "One Two" follows, giving "Text more\nOne Two". A
// hyperlink placeholder is dropped and adds no text.
TEST(KavritFileToDictionary, JoinsTheTextAndTheInlineTextsWithoutPlaceholders) {
    const QString bookmark(QChar(0xF6FB));
    const QString reference(QChar(0xF6FA));
    struct Case {
        const char* name;
        std::vector<TextRun> text;
        QString main;
        std::vector<Entry> others = {};
    } cases[] = {
        {"a footnote follows directly", {{"A paragraph."}, {kNote, note("Note")}, {kEnd}}, "A paragraph.Note"},
        {"two notes, one space apart",
         {{"Text"}, {kNote, note("One")}, {" more"}, {kNote, note("Two")}, {"\n" + kEnd}},
         "Text more\nOne Two"},
        {"a table of two cells",
         {{"Before"}, {kTable, table({tableCell({{"A"}}), tableCell({{"B"}})})}, {"After"}},
         "BeforeAfterA B"},
        {"citations, autotitles and hyperlinks",
         {{kAutotitle, autotitle("1.")}, {"Title"}, {kCitation, citation("[Doe 2001]")}, {kHyperlink}, {kEnd}},
         "Title1. [Doe 2001]"},
        // Other placeholders are text of the document.
        {"bookmarks and references stay",
         {{"See" + bookmark + " p." + reference}},
         "See" + bookmark + " p." + reference},
        // A decoder collects after reading its own items: the note inside the cell comes first.
        {"nested texts before their holder",
         {{kTable, table({tableCell({{"Cell"}, {kNote, note("Inner")}})})}},
         "Inner Cell"},
        // The root dictionary's objects come before the text model's.
        {"the root before the text", {{"Body"}, {kNote, note("Late")}}, "BodyEarly Late", {{"styles", note("Early")}}},
        {"an empty text", {}, ""},
    };
    // The empty second argument leaves "documentInfo" out of the root dictionary, and c.others are
    // written there ahead of the text model.
    for (const Case& c : cases)
        EXPECT_EQ(mainTextOf(legacyDocument(textModelArchive(c.text), {}, c.others)), c.main) << c.name;
}

namespace {

// Items in the notation "2@ f c grid": an optional count, then "@" (nil), "T" (the attributed text
// "Kept"), "P" (the string "Kept"), "C" (a colour, a platform class the importer passes over),
// "i", "I", "S", "c", "f", "d", "rect" or "grid" (four "i"). One token an item.
QStringList itemsOf(const char* layout) {
    // "2@ f c grid" becomes the five items "@", "@", "f", "c", "grid". Counts are expanded here so
    // that removing the last list element takes away exactly one item: "7@" cut by one leaves six
    // nils, not none.
    QStringList items;
    for (const QString& token : QString::fromLatin1(layout).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        qsizetype digits = 0;
        while (digits < token.size() && token[digits].isDigit()) ++digits;
        // A token without leading digits stands for one item.
        const int count = digits ? token.left(digits).toInt() : 1;
        for (int n = 0; n < count; ++n) items.append(token.mid(digits));
    }
    return items;
}

// Writes the items one after another into the object that is open. The callers depend on the types
// and their order; the only value they look for in the result is "Kept". "grid" is one list
// element but four integers, so cutting it from a list removes all four. A token that matches no
// line writes nothing.
void writeItems(TypedStreamWriter& w, const QStringList& items) {
    for (const QString& item : items) {
        if (item == "@") w.nil();
        if (item == "T") writeModelText(w, {{"Kept"}});
        if (item == "P") w.string(QStringLiteral("Kept"));
        if (item == "C") w.rgbColor(1, 0.5f, 0);
        if (item == "i") w.i(-7);
        if (item == "I") w.I(7);
        if (item == "S") w.S(700);
        if (item == "c") w.c(1);
        if (item == "f") w.f(1.5f);
        if (item == "d") w.d(0.25);
        if (item == "rect") w.rect(1, 2, 3.5f, 4);
        if (item == "grid")
            for (int n = 0; n < 4; ++n) w.i(n);
    }
}

// One row of the class table: a class name, the version recorded for it in the stream, and the
// items its decoder has to read at that version, in the notation of itemsOf.
struct ClassCase {
    const char* name;
    std::int32_t version;
    const char* items;
    // True when the object's "Kept" must turn up among the inline texts: the result is then
    // "BodyKept After" instead of "BodyAfter".
    bool collects = false;
    // The class it is a kind of, with the version the stream records for that one.
    const char* superclass = nullptr;
    // The layout can depend on this as well as on the class's own version.
    // TQListLevelAttributesOverride 1 takes "3f i i @ i i 7c c" over version 0 of its superclass,
    // but "3f i i @ i 7c" over version 1.
    std::int32_t superVersion = 0;
};

// A document whose text model holds, as its second item, a list of the object and a note.
QByteArray documentWithObject(const ClassCase& c, const QStringList& items) {
    // The lambdas refer to the parameters and to this local by reference. That holds because
    // textModelArchive runs them before it returns, and only finished bytes leave the function.
    const Writes object = [&](TypedStreamWriter& w) {
        if (c.superclass)
            w.beginObject({{c.name, c.version}, {c.superclass, c.superVersion}, {"NSObject", 0}});
        else
            w.beginObject({{c.name, c.version}, {"NSObject", 0}});
        writeItems(w, items);
        w.endObject();
    };
    // The main text has no placeholder for these objects. Their texts are still expected in the
    // result, because collecting happens when an object is decoded and not when a placeholder is
    // met.
    return legacyDocument(textModelArchive({{"Body"}}, [&](TypedStreamWriter& w) {
        // The count has to match the two objects written below. The note comes last so that
        // "After" in the result shows that reading went on correctly past the object under test.
        w.beginArray(2);
        object(w);
        note("After")(w);
        w.endObject();
    }));
}

}  // namespace

// Each layout is checked from both sides. Accepting the whole list shows that the decoder needs no
// more than these items; refusing the list without its last item shows that it does not stop
// earlier. The second half is needed because items left unread at the end of an object are passed
// over, so a decoder that read too little would still give the right text.
TEST(KavritFileToDictionary, ReadsEveryClassAndVersionAndRefusesAnItemShort) {
    // Newer versions are not simply longer ones: TQCharacterStyle 0 reads fourteen items, version
    // 3 only four nils. A row therefore belongs to one version exactly, and needs at least one
    // item, since the loop below removes the last.
    std::vector<ClassCase> cases = {
        {"TQNote", 1, "T @", true},
        {"TQTableCell", 1, "grid T i 7@ f", true},
        {"TQExternalCitation", 0, "P", true},
        {"TQExternalCitation", 1, "P c", true},
        {"TQExternalCitation", 2, "P c c", true},
        {"TQExternalCitation", 3, "P c c c", true},
        {"TQAutonumber", 0, "i i P", true},
        {"TQAutonumFlow", 0, "4@ c @ i i"},
        {"TQAutonumFlow", 1, "4@ c @ i i c"},
        {"TQAutonumFlow", 2, "4@ @ c @ i i c"},
        {"TQAutonumFlowStructure", 0, "2@"},
        {"TQAutonumFormat", 0, "2@"},
        {"TQAutonumFormatElement", 0, "i @ i @"},
        {"TQAutonumFormatElement", 1, "i @ i @ @"},
        {"TQBackgroundColor", 0, "C c"},
        {"TQCellBorder", 0, "i f C"},
        {"TQCharacterFont", 0, "2@"},
        {"TQCharacterStyle", 0, "6@ f c 2@ f i i i"},
        {"TQCharacterStyle", 1, "5@ f @ f 3@"},
        {"TQCharacterStyle", 2, "5@ f @ f 4@"},
        {"TQCharacterStyle", 3, "4@"},
        {"TQCharacterStyle", 7, "4@"},
        {"TQColumnModel", 0, "rect"},
        {"TQFloat", 0, "f"},
        {"TQFont", 0, "@"},
        {"TQImageData", 0, "3@"},
        {"TQInlineDate", 0, "i @"},
        {"TQInlineImage", 0, "@"},
        {"TQInlineImage", 1, "@ f f"},
        {"TQInlineImage", 2, "@ i 6f i f @ @ c"},
        {"TQInlineImage", 3, "@ i 6f i f @ @ c c"},
        {"TQInlineImage", 4, "@ i 6f i f @ @ c c f"},
        {"TQLineSpacing", 0, "i f"},
        {"TQListLevelAttributes", 0, "3f i i @ i i"},
        {"TQListLevelAttributes", 1, "3f i i @ i"},
        {"TQListLevelAttributesOverride", 1, "3f i i @ i i 7c c", false, "TQListLevelAttributes", 0},
        {"TQListLevelAttributesOverride", 1, "3f i i @ i 7c", false, "TQListLevelAttributes", 1},
        {"TQListStyle", 0, "3@"},
        {"TQKavritDocumentSetup", 0, "@"},
        {"TQNoteStream", 0, "4@ i"},
        {"TQNoteStreamContainer", 0, "2@"},
        {"TQNoteStreamContainer", 1, "4@"},
        {"TQNoteStyle", 0, "15@"},
        {"TQNoteStyle", 1, "16@"},
        {"TQNoteSymbolAttributes", 0, "3@"},
        {"TQOpenTypeFeatures", 0, "I"},
        {"TQPageModel", 0, "rect rect i c @"},
        {"TQPageModel", 1, "rect rect i c @ @ c i"},
        {"TQPageStyle", 0, "6@"},
        {"TQPageStyle", 1, "8@"},
        {"TQParagraphMargins", 0, "3f"},
        {"TQParagraphStyle", 0, "4@"},
        {"TQParagraphStyle", 1, "5@"},
        {"TQParagraphStyle", 2, "10@"},
        {"TQParagraphStyle", 3, "11@"},
        {"TQParagraphStyle", 4, "24@"},
        {"TQParagraphStyle", 5, "25@"},
        {"TQSectionStyle", 0, "11@"},
        {"TQSectionStyle", 1, "12@"},
        {"TQSelection", 0, "@ I I c"},
        {"TQSpreadPartAttributes", 0, "4@"},
        {"TQSpreadPartAttributes", 2, "6@"},
        {"TQSpreadPartAttributes", 3, "7@"},
        {"TQStyleSet", 0, "2@ i 3@ 2@"},
        {"TQStyleSet", 1, "2@ i 3@ 2@ d"},
        {"TQStyleSet", 2, "2@ i 3@ 2@ d 3@ 2@"},
        {"TQStyleSet", 3, "2@ i 3@ @ 2@ d 3@ @ 2@"},
        {"TQTab", 0, "@ f @ I"},
        {"TQTab", 1, "@ f S @ I"},
        {"TQTabGroup", 0, "@"},
        {"TQMutableTabGroup", 0, "@"},
        {"TQTable", 0, "2@ f f I"},
        {"TQTableGrid", 0, "2@ f c"},
    };
    // These classes all store a single integer and are recorded as a kind of TQEnum version 0, so
    // they share one row shape. The names are string literals, which keeps the pointers in the
    // rows valid after this loop.
    for (const char* name : {"TQBool",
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
                             "TQStrokeType"})
        cases.push_back({name, 0, "i", false, "TQEnum", 0});
    // TQEnum also appears as a class of its own, directly under NSObject.
    cases.push_back({"TQEnum", 0, "i"});

    for (const ClassCase& c : cases) {
        const QString trace = QStringLiteral("%1 %2").arg(QLatin1String(c.name)).arg(c.version);
        const QStringList items = itemsOf(c.items);
        EXPECT_EQ(mainTextOf(documentWithObject(c, items)), c.collects ? "BodyKept After" : "BodyAfter")
            << trace.toStdString();
        // With the last item gone, the end of the object arrives where the decoder still expects a
        // value, and the whole document has to be refused, not just this object. A row such as "i"
        // leaves an object with no items at all.
        EXPECT_TRUE(refused(documentWithObject(c, items.mid(0, items.size() - 1)))) << trace.toStdString();
    }

    // A paragraph style of a version newer than the last known reads nothing: its items are passed
    // over and the objects after it are read.
    EXPECT_EQ(mainTextOf(documentWithObject({"TQParagraphStyle", 6, ""}, itemsOf("30@ i T"))), "BodyAfter");
}

// Here the archive is written by hand, because textModelArchive is fixed to version 6. The
// attributed text and the second object come first in all versions; what follows them differs, for
// instance two integers in version 1, nothing in version 2 and one nil in version 3.
TEST(KavritFileToDictionary, ReadsTheTextModelOfEveryVersion) {
    struct Case {
        std::int32_t version;
        const char* items;  // after the text and the second object
    } cases[] = {{0, "i i"}, {1, "i i"}, {2, ""}, {3, "@"}, {4, "2@"}, {5, "@"}, {6, "2@"}, {7, "2@"}};
    for (const Case& c : cases) {
        const QStringList items = itemsOf(c.items);
        for (const bool whole : {true, false}) {
            // Version 2 has no trailing item to remove, so it has no shortened form to refuse.
            if (!whole && items.isEmpty()) continue;
            TypedStreamWriter w;
            w.beginObject({{"TQTextModel", c.version}, {"NSObject", 0}});
            writeModelText(w, {{"Body"}, {kNote, note("N")}});
            w.nil();
            // The shortened list drops only the last trailing item: version 4 is left with one nil
            // of its two, version 3 with none.
            writeItems(w, whole ? items : items.mid(0, items.size() - 1));
            w.endObject();
            if (whole)
                EXPECT_EQ(mainTextOf(legacyDocument(w.bytes())), QStringLiteral("BodyN")) << c.version;
            else
                EXPECT_TRUE(refused(legacyDocument(w.bytes()))) << c.version;
        }
    }
}

// Checks the six information strings of a converted document. With no information at all they are
// present but empty; version 1 is passed on as stored, while version 0 has its gaps filled with
// placeholders such as "<subject>".
TEST(KavritFileToDictionary, DocumentInformation) {
    const std::vector<QString> variables = {"Title", "Subject", "Author"};
    struct Case {
        const char* name;
        Writes info;
        QStringList expected;  // title, subject, author, keywords, category, comments
    } cases[] = {
        {"none", {}, {"", "", "", "", "", ""}},
        {"version 1",
         documentInfo(variables, "k1, k2", "Remarks", "Novel"),
         {"Title", "Subject", "Author", "k1, k2", "Novel", "Remarks"}},
        // Version 1 is taken as stored: no placeholders, the older keys not moved; a missing
        // text is empty.
        {"version 1 as stored",
         documentInfo(1, {{"diTitle", string("Old title")}, {"diComments", string("c")}}),
         {"", "", "", "", "", "c"}},
        {"fewer than three variables", documentInfo({"Only title"}, "k"), {"Only title", "", "", "k", "", ""}},
        // Version 0 gets placeholders for what is missing; an empty text stays.
        {"version 0 without keywords",
         documentInfo(
             0, {{"diDocumentVariables", strings(variables)}, {"diCategory", string("")}, {"diComments", string("c")}}),
         {"Title", "Subject", "Author", "<keywords>", "", "c"}},
        {"version 0 with the older title",
         documentInfo(0, {{"diTitle", string("Old title")}, {"diAuthor", string("Old author")}}),
         {"Old title", "<subject>", "Old author", "<keywords>", "<category>", "<comments>"}},
        {"version 0 without a dictionary",
         [](TypedStreamWriter& w) {
             // Version 0 stores no template image, so the dictionary is the first item. A nil
             // there means that nothing was stored, and all six values become placeholders.
             w.beginObject({{"TQKavritDocumentInfo", 0}, {"NSObject", 0}});
             w.nil();
             w.endObject();
         },
         {"<title>", "<subject>", "<author>", "<keywords>", "<category>", "<comments>"}},
    };
    for (const Case& c : cases) {
        const QByteArray document = legacyDocument(textModelArchive({{"Text"}}), c.info);
        // Declared outside the assertion because the assignment sits inside the macro's own block,
        // and the values are read after it.
        TQImporterDocumentDictionary result;
        ASSERT_NO_THROW(result = KavritFileToDictionary(document)) << c.name;
        QStringList values;
        // The keys follow the order of the expected lists: title, subject, author, keywords,
        // category, comments.
        for (const QString& key : {TitleKey, SubjectKey, AuthorKey, KeywordsKey, CategoryKey, CommentsKey}) {
            // A key has to be there even when its text is empty, and the check stops the test
            // before the optional is dereferenced.
            ASSERT_TRUE(result.stringForKey(key)) << c.name << " " << key.toStdString();
            values.append(*result.stringForKey(key));
        }
        EXPECT_EQ(values, c.expected) << c.name;
        EXPECT_EQ(*result.stringForKey(MainTextKey), "Text") << c.name;
    }
}

// Decodes the information object as the root of its own stream, which gives access to parts the
// converted dictionary does not show: all twenty variables, the template image and description,
// and the change counter.
TEST(TQKavritDocumentInfo, FixDictionaryAndVariables) {
    InlineTextCollector collector(100);
    const auto decode = [&](const Writes& info) {
        TypedStreamWriter w;
        info(w);
        Error error;
        const ObjectRef root =
            TQTypedStreamUnarchiver::unarchiveObjectWithData(w.bytes(), TQImporterLegacyClasses(collector), &error);
        // EXPECT rather than ASSERT, since a failed ASSERT returns without a value and this lambda
        // has to return the object. The callers stop on a null result themselves.
        EXPECT_FALSE(error.isSet()) << error.text().toStdString();
        return refCast<const TQKavritDocumentInfo>(root);
    };

    // The older title goes into the twenty defaults and is removed.
    const auto fixed = decode(documentInfo(0, {{"diTitle", string("Old title")}}));
    ASSERT_TRUE(fixed);
    // Indexes start at 0 and the placeholder names at 1, so index 3 holds "<variable#4>". Only
    // index 0 differs from the defaults after the older title has been moved in.
    std::vector<QString> expected = TQKavritDocumentInfo::defaultDocumentVariableValues();
    ASSERT_EQ(expected.size(), 20u);
    EXPECT_EQ(expected[3], "<variable#4>");
    EXPECT_EQ(expected[19], "<variable#20>");
    expected[0] = "Old title";
    EXPECT_EQ(fixed->variablesArray(), expected);
    EXPECT_FALSE(fixed->dictionary().containsKey(kDITitle));
    // An empty optional equals no string, so this shows that version 0 was given a description.
    // The version 1 object below, stored without one, returns nullopt.
    EXPECT_EQ(fixed->templateDescription(), QString());

    // A version 1 object with three variables, an image and nothing else, to show that missing
    // entries stay missing.
    const auto stored = decode(documentInfo(1, {{"diDocumentVariables", strings({"T", "S", "A"})}},
                                            [](TypedStreamWriter& w) { w.data("PNG bytes"); }));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->templateImage(), QByteArray("PNG bytes"));
    EXPECT_EQ(stored->keywords(), std::nullopt);
    EXPECT_EQ(stored->templateDescription(), std::nullopt);

    // Capturing starts before the index checks, and the messages are compared once at the end, so
    // a message from a valid index would also fail the test.
    TQImporterLogCapture log;
    EXPECT_EQ(stored->variableWithIndex(2), "A");
    // Index 19 is within the twenty variables although only three are stored, so it gives an empty
    // text without a message. Index 20 gives the same text but is logged.
    EXPECT_EQ(stored->variableWithIndex(19), "");
    EXPECT_EQ(stored->variableWithIndex(20), "");
    TQKavritDocumentInfo info;
    EXPECT_EQ(info.keywords(), "<keywords>");
    // Three setters follow but the counter rises by two: index 19 and the comments count as
    // changes, while index 20 is refused, logged and leaves the counter alone.
    const std::uint64_t before = info.changeCount();
    info.setVariableWithIndex("Nineteenth", 19);
    info.setVariableWithIndex("Twentieth", 20);
    info.setComments("c");
    EXPECT_EQ(info.variableWithIndex(19), "Nineteenth");
    EXPECT_EQ(info.changeCount(), before + 2);
    info.clearTemplateInfo();
    EXPECT_EQ(info.templateDescription(), QString());
    EXPECT_EQ(log.messages(), QStringList({"TQKavritDocumentInfo:variableWithIndex:ilegal variable index",
                                           "TQKavritDocumentInfo:setVariable:withIndex:ilegal variable index"}));
}

// Each case breaks a different layer, from bytes that are no stream at all to a wrong item type
// deep in the text model. The reason has to tell the layers apart: junk under "textModel" is
// reported as "text model: Not a typed stream", plain text at the root without that prefix.
TEST(KavritFileToDictionary, RefusesWhatIsNotALegacyDocument) {
    const auto stream = [](const Writes& root) {
        TypedStreamWriter w;
        root(w);
        return w.bytes();
    };
    const QByteArray novel = legacyNovel();
    struct Case {
        const char* name;
        QByteArray document;
        const char* reason;
    } cases[] = {
        {"plain text", "plain text", "Not a typed stream"},
        {"truncated", novel.left(novel.size() - 3), "Typed stream ends early"},
        {"a string at the root", stream(string("text")), "root is not a dictionary"},
        {"no text model", stream([](TypedStreamWriter& w) {
             writeDictionary(w, {{"documentInfo", documentInfo({})}});
         }),
         "no \"textModel\""},
        {"a text model that is a string", stream([](TypedStreamWriter& w) {
             writeDictionary(w, {{"textModel", string("text")}});
         }),
         "no \"textModel\""},
        {"a text model that is no archive", legacyDocument("junk"), "text model: Not a typed stream"},
        {"a text model archive of a string", legacyDocument(stream(string("text"))), "holds no text model"},
        {"an item of another type",
         legacyDocument(textModelArchive({{"Body"}},
                                         [](TypedStreamWriter& w) {
                                             // TQFloat reads one float. An integer in its place
                                             // keeps the item count right, so only the type check
                                             // can refuse it.
                                             w.beginObject({{"TQFloat", 0}, {"NSObject", 0}});
                                             w.i(1);
                                             w.endObject();
                                         })),
         "type mismatch"},
    };
    for (const Case& c : cases) {
        const QString text = mainTextOf(c.document);
        // The common prefix is checked apart from the reason, which is searched for anywhere in
        // the text and without regard to case.
        EXPECT_TRUE(text.startsWith("<refused: legacy document: ")) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << c.name << ": " << text.toStdString();
    }
}

TEST(KavritFileToDictionary, BackReferencesCannotMultiplyTheInlineTexts) {
    // Three thousand citations share one text of a thousand characters: three million characters
    // from a file of a few kilobytes.
    const QByteArray model = textModelArchive({{"Body"}}, [](TypedStreamWriter& w) {
        w.beginArray(3000);
        // The number of the shared string in the stream, -1 until it has been written. The first
        // citation writes the string in full and keeps the number beginObject returns; the other
        // 2999 only refer to it.
        int shared = -1;
        for (int n = 0; n < 3000; ++n) {
            w.beginObject({{"TQExternalCitation", 0}, {"NSObject", 0}});
            if (shared < 0) {
                shared = w.beginObject({{"NSString", 1}, {"NSObject", 0}});
                w.plusBytes(QByteArray(1000, 'x'));
                w.endObject();
            } else {
                w.objectReference(shared);
            }
            w.endObject();
        }
        w.endObject();
    });
    const QByteArray document = legacyDocument(model);
    // Confirms what the test rests on: the 3000 citations really share one string. Written out
    // each time, the texts alone would take three million bytes.
    ASSERT_LT(document.size(), 64 * 1024);
    TQImporterLogCapture log;
    const QString text = mainTextOf(document);
    EXPECT_TRUE(text.startsWith("Bodyxxx"));
    // The limit of 1048576 characters applies to the inline texts alone; the 4 is the length of
    // "Body". The lower bound of 524288 shows that the texts are kept up to near the limit rather
    // than all discarded once it is passed.
    EXPECT_LE(text.size(), 4 + (1 << 20));
    EXPECT_GT(text.size(), 1 << 19);
    // A single message is expected, although well over a thousand citations fall past the limit.
    EXPECT_EQ(log.messages(), QStringList{"KavritFileToDictionary: inline texts past 1048576 characters left out"});
}

// Each thread converts its own document, and each document has its own word in the text and in its
// twenty notes. If collected texts were shared between calls, a foreign word or a wrong number of
// words would show in the result.
TEST(KavritFileToDictionary, CallsAtOnceKeepTheirOwnTexts) {
    constexpr int kThreads = 8;
    std::vector<QByteArray> documents;
    std::vector<QString> expected;
    for (int t = 0; t < kThreads; ++t) {
        const QString word = QStringLiteral("word%1").arg(t);
        std::vector<TextRun> text{{"Text " + word}};
        for (int n = 0; n < 20; ++n) text.push_back({kNote, note(word)});
        documents.push_back(legacyDocument(textModelArchive(text)));
        QStringList notes;
        for (int n = 0; n < 20; ++n) notes.append(word);
        // The first note follows the main text directly, so document 3 starts "Text word3word3
        // word3".
        expected.push_back("Text " + word + notes.join(' '));
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Repeated so that the calls overlap, 400 conversions in all. Mismatches are counted
            // in an atomic and checked after the joins; a refusal comes back as text and counts as
            // a mismatch too.
            for (int n = 0; n < 50; ++n)
                if (mainTextOf(documents[t]) != expected[t]) ++wrong;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The three documents cover a footnote with full information, a note inside a table cell with
// version 0 information, and citation and autotitle without any information.
TEST(KavritFileToDictionary, TruncatedDocumentsFailWholeAndSeedTheFuzzer) {
    const std::vector<std::pair<const char*, QByteArray>> seeds = {
        {"novel", legacyNovel()},
        {"table", legacyDocument(textModelArchive({{kTable, table({tableCell({{"A"}, {kNote, note("N")}})})}}),
                                 documentInfo(0, {{"diTitle", string("T")}}))},
        {"inline", legacyDocument(textModelArchive({{kCitation, citation("C")}, {kAutotitle, autotitle("1")}}))},
    };
    for (const auto& [name, bytes] : seeds) {
        EXPECT_FALSE(refused(bytes)) << name;
        // Cuts at every fifth length from the empty document up to just below the full size. None
        // may give a partial result; the check above shows that the uncut document is accepted.
        for (qsizetype n = 0; n < bytes.size(); n += 5) EXPECT_TRUE(refused(bytes.left(n))) << name << " " << n;
    }
    // QStringLiteral needs a literal, so the build has to define KAVRIT_SOURCE_DIR as a quoted
    // string.
    fuzzseeds::writeSeeds(QStringLiteral(KAVRIT_SOURCE_DIR), "importer_legacy", seeds);
}

}  // namespace kavrit::importer
