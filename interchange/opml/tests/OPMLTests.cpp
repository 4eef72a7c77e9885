// OPML reading and writing: nesting, notes, failures, the escapes of the output and its round
// trip through xmllint and pandoc.

#include "interchange/opml/TQOPMLExport.h"
#include "interchange/opml/TQOPMLImport.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// The members are initialized in the order they are declared, and each needs those above it: the
// setup uses the style set, and the builder uses both as well as the attributes of the empty text.
// Reordering them would hand over unset references.
struct Fixture {
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("OPML"));
    Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(styleSet.get());
    Ref<const AttributedString> empty = TQStyleModelServices::emptyModelText(styleSet->getDefaultCharacterStyle(true),
                                                                             styleSet->getDefaultParagraphStyle(true));
    // The builder copies this dictionary, so changes it makes to its current attributes do not
    // reach the empty text.
    TQOPMLDocumentBuilder builder{styleSet, setup, *empty->attributesAtIndex(0)};
};

// The text as lines: "H<level> <title>" for a heading, the paragraph's text for the others.
QStringList summary(const AttributedString& text) {
    QStringList lines;
    QString paragraph;
    const QString& s = text.string();
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        const QChar c = s.at(qsizetype(i));
        // One heading stands in the string as a run of autotitle characters. The first yields the
        // line and the loop below skips the rest of the run, otherwise one heading would be listed
        // several times.
        if (c == QChar(TQAutotitleCharacter)) {
            const auto* a = objectCast<const TQAutotitle>(text.attributeAtIndex(kInlineAutotitleKey, i).get());
            QString title = a && a->attributedTitle() ? a->attributedTitle()->string() : QString();
            // The title's own string can carry an end-of-text character, which would spoil the
            // comparison with plain expected text.
            title.remove(QChar(TQEndOfTextCharacter));
            // A heading character without its attribute shows as "H-1 ", so a broken text fails
            // visibly instead of crashing the test.
            paragraph += QStringLiteral("H%1 %2").arg(a ? a->streamSpec().level : -1).arg(title);
            while (i + 1 < text.length() && s.at(qsizetype(i + 1)) == QChar(TQAutotitleCharacter)) ++i;
        } else if (c == u'\r') {
            lines << paragraph;
            paragraph.clear();
        } else if (c != QChar(TQEndOfTextCharacter)) {
            paragraph += c;
        }
    }
    // Catches a last paragraph that has no break after it; an empty remainder adds no line.
    if (!paragraph.isEmpty()) lines << paragraph;
    return lines;
}

struct Imported {
    bool ok = false;
    Error error;
    QStringList lines;
    Ref<AttributedString> text;
};

// Reads one file with a fresh fixture, so that no text is shared between cases. The fixture ends
// with the function, but the returned reference keeps the text alive. The lines are filled in on
// failure as well, from whatever was built up to that point.
Imported import(const QByteArray& opml, TQOPMLBounds bounds = {}) {
    Fixture f;
    TQOPMLParser parser(opml, f.builder, bounds);
    Imported result;
    result.ok = parser.parseOPML();
    result.error = parser.error();
    result.text = f.builder.documentText();
    result.lines = summary(*result.text);
    return result;
}

// Each title is its own depth, so nested(12) shows both numbers side by side: the outline titled
// 10 must come out as "H9 10".
QString nested(int depth) {
    QString s;
    for (int i = 0; i < depth; ++i) s += QStringLiteral("<outline text='%1'>").arg(i);
    for (int i = 0; i < depth; ++i) s += QStringLiteral("</outline>");
    return s;
}

TEST(OPMLImport, OutlinesBecomeHeadingsWithTheirNotes) {
    // Each body is placed inside an "opml" element by the loop below. In the first case "&#10;" is
    // used because an XML parser turns a literal line feed in an attribute into a space;
    // "ends&#10;" must give one paragraph and not an empty second one.
    const struct {
        QString body;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("<body><outline text='A' _note='one&#10;two'><outline text='B'/></outline>"
                        "<outline text='C' _note='ends&#10;'/></body>"),
         {QStringLiteral("H0 A"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("H1 B"),
          QStringLiteral("H0 C"), QStringLiteral("ends")}},
        // Directly inside opml; an empty note adds nothing; text between tags is ignored.
        {QStringLiteral("<outline text='A' _note=''>ignored</outline>"), {QStringLiteral("H0 A")}},
        {nested(12),
         {QStringLiteral("H0 0"), QStringLiteral("H1 1"), QStringLiteral("H2 2"), QStringLiteral("H3 3"),
          QStringLiteral("H4 4"), QStringLiteral("H5 5"), QStringLiteral("H6 6"), QStringLiteral("H7 7"),
          QStringLiteral("H8 8"), QStringLiteral("H9 9"), QStringLiteral("H9 10"), QStringLiteral("H9 11")}},
        {QStringLiteral("<head><title>T</title></head><body/>"), {}},
        // Placeholders and controls of the model are dropped, characters no XML holds replaced.
        {QStringLiteral("<body><outline text='a\uFFFEb\uFFFCc\uF502d' _note='x\uF600y'/></body>"),
         {QStringLiteral("H0 a\uFFFDbcd"), QStringLiteral("xy")}},
    };
    for (const auto& c : cases) {
        const Imported r =
            import((QStringLiteral("<?xml version='1.0'?><opml version='1.0'>") + c.body + QStringLiteral("</opml>"))
                       .toUtf8());
        EXPECT_TRUE(r.ok) << c.body.toStdString() << " " << r.error.text().toStdString();
        EXPECT_EQ(r.lines, c.lines) << c.body.toStdString();
        // Holds for the case without headings too, whose text is nothing but the end character.
        EXPECT_TRUE(r.text->string().endsWith(QChar(TQEndOfTextCharacter)));
    }
    // An outline without a title still makes a heading.
    const Imported untitled = import("<opml><body><outline/></body></opml>");
    ASSERT_TRUE(untitled.ok);
    // Only the count and the level are checked, as the words of the placeholder title are not this
    // test's concern.
    EXPECT_EQ(untitled.lines.size(), 1);
    EXPECT_TRUE(untitled.lines.value(0).startsWith(QStringLiteral("H0 ")));
}

TEST(OPMLImport, MalformedAndForeignFilesFail) {
    // The state never leaves outside, so the outline is not built and its end tag, the first one
    // met, makes the handler return false. That gives the abort code checked below.
    const Imported foreign = import("<html><body><outline text='A'/></body></html>");
    EXPECT_FALSE(foreign.ok);
    EXPECT_EQ(foreign.error.code(), 22);
    // The body closes while the outline is still open, so the XML parser itself rejects the file.
    const Imported broken = import("<opml><body><outline text='A'></body></opml>");
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(broken.error.isSet());
    // Neither input holds an element, so no handler is called and the error must come from
    // parseOPML's own check.
    for (const QByteArray& empty : {QByteArray(), QByteArray("<?xml version='1.0'?>\n")}) {
        const Imported nothing = import(empty);
        EXPECT_FALSE(nothing.ok) << empty.toStdString();
        EXPECT_EQ(nothing.error.domain(), kTQOPMLImportErrorDomain) << empty.toStdString();
    }
}

TEST(OPMLImport, AnOutlinePastTheBoundsIsRefused) {
    // Each outline costs the two units of its title plus the length of the note.
    const auto outlines = [](int count, const QString& note) {
        QString body;
        for (int i = 0; i < count; ++i) body += QStringLiteral("<outline text='ab' _note='%1'/>").arg(note);
        return (QStringLiteral("<opml><body>") + body + QStringLiteral("</body></opml>")).toUtf8();
    };
    // Small bounds keep the inputs short. Both edges are tried: 2 x (2 + 8) = 20 units is still
    // read, while 2 x (2 + 9) = 22 is refused; likewise 3 headings pass and 4 do not.
    const TQOPMLBounds bounds{.outlines = 3, .textUnits = 20};
    const struct {
        QByteArray opml;
        const char* refusal;  // null: read
    } cases[] = {
        {outlines(3, QString()), nullptr},
        {outlines(4, QString()), "more than 3 headings"},
        {outlines(2, QStringLiteral("12345678")), nullptr},  // 20 units of titles and notes
        {outlines(2, QStringLiteral("123456789")), "more than 20 characters"},
    };
    for (const auto& c : cases) {
        const Imported r = import(c.opml, bounds);
        // A null refusal stands for a file that must be read.
        EXPECT_EQ(r.ok, !c.refusal) << c.opml.toStdString();
        if (!c.refusal) continue;
        EXPECT_EQ(r.error.domain(), kTQOPMLImportErrorDomain);
        EXPECT_EQ(r.error.code(), kTQOPMLTooLarge);
        EXPECT_TRUE(r.error.text().contains(QLatin1String(c.refusal))) << r.error.text().toStdString();
    }
}

// A document of headings and body text, made by the reader.
Ref<AttributedString> document(Fixture& f, const std::vector<std::pair<std::int64_t, QString>>& items,
                               const QString& before = QString()) {
    // Placed before any heading, so it belongs to none of them.
    if (!before.isEmpty()) f.builder.insertText(before);
    for (const auto& [level, text] : items) {
        // A negative level marks an item as body text; others are heading levels in flow index 0.
        if (level >= 0)
            f.builder.insertAutotitleWithSpec({level, 0}, text);
        else
            f.builder.insertText(text);
    }
    // Must come last, as it closes the text; the fixture's builder is not to be used for another
    // document afterwards.
    f.builder.endBuilding();
    return f.builder.documentText();
}

// Passes null for the objects that are optional to the exporter, and for the progress, so these
// tests cover the export without them.
QString exported(const AttributedString& text, const TQAutotitleSetup* setup, TQOPMLExportOptions options = {}) {
    TQOPMLExporter exporter(QStringLiteral("Doc"), text, setup, nullptr, nullptr, nullptr, nullptr, options);
    return QString::fromUtf8(exporter.produceOpmlWithProgressIndicator(nullptr));
}

TEST(OPMLExport, HeadingsNestByLevelWithTheirBodyText) {
    const QString head = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<opml version='1.0'><head><title>Doc</title></head>");
    // The items go to the builder directly, past the cleaning the parser does on input, so control
    // characters and lone surrogates really reach the exporter and it is the exporter that must
    // drop them. In the first case "x\ty\rz" gains a closing break from insertText, which is why
    // the note ends with a second line feed. A jump from level 0 to 2 needs one bare outline, and
    // a first heading at level 3 needs three.
    const struct {
        std::vector<std::pair<std::int64_t, QString>> items;
        QString body;
    } cases[] = {
        {{{0, QStringLiteral("A")},
          {1, QStringLiteral("B")},
          {-1, QStringLiteral("x\ty\rz")},
          {1, QStringLiteral("C")},
          {0, QStringLiteral("D")}},
         QStringLiteral("<body><outline text='A'><outline text='B' _note='x y&#x000A;z&#x000A;'/><outline "
                        "text='C'/></outline><outline text='D'/></body>")},
        {{{0, QStringLiteral("A")}, {2, QStringLiteral("it's")}},
         QStringLiteral("<body><outline text='A'><outline><outline text='it&apos;s'/></outline></outline></body>")},
        {{{3, QStringLiteral("deep")}},
         QStringLiteral(
             "<body><outline><outline><outline><outline text='deep'/></outline></outline></outline></body>")},
        // Characters XML 1.0 cannot hold are left out.
        {{{0, QStringLiteral("a\x01") + QChar(0x1F) + u'b'}, {-1, QStringLiteral("n\x02o")}},
         QStringLiteral("<body><outline text='ab' _note='no&#x000A;'/></body>")},
        {{{0, QStringLiteral("a\uFFFEb\uFFFFc") + QChar(0xD800) + u'd' + QChar(0xDC00) + QStringLiteral("\U0001F600")}},
         QStringLiteral("<body><outline text='abcd\U0001F600'/></body>")},
        {{}, QStringLiteral("<body/>")},
    };
    // A new fixture for each case, because the builder only ever appends.
    for (const auto& c : cases) {
        Fixture f;
        // "before" stands in front of the first heading in each case and appears in none of the
        // expected bodies; with no headings at all the body stays empty.
        const Ref<AttributedString> text = document(f, c.items, QStringLiteral("before"));
        EXPECT_EQ(exported(*text, f.setup.get()), head + c.body + QStringLiteral("</opml>")) << c.body.toStdString();
    }
    Fixture f;
    const Ref<AttributedString> text = document(f, {{0, QStringLiteral("A")}, {-1, QStringLiteral("body")}});
    // The document does have body text under its heading, so a missing note can only come from the
    // option.
    EXPECT_FALSE(exported(*text, f.setup.get(), {.exportContent = false}).contains(QStringLiteral("_note")));
}

// Feeds the input to the tool and returns its output followed by its error output, so that a
// failed check can print the tool's own message. A crash is reported as status -1, apart from the
// exit codes.
QString runTool(const QString& program, const QStringList& arguments, const QByteArray& input, int* status) {
    QProcess p;
    p.start(program, arguments);
    p.write(input);
    // Signals the end of input; a tool that reads standard input to its end would otherwise go on
    // waiting.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

TEST(OPML, PandocOutlinesImportAndExportsPassXmllintAndPandoc) {
    // Both tools are looked up first, so a machine without one skips the test instead of failing
    // halfway.
    for (const char* tool : {"pandoc", "xmllint"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " missing";
    int status = 0;
    // The -s option asks for a whole document with its "opml" root; without it pandoc writes only
    // a fragment, which the reader would refuse.
    const QString opml =
        runTool(QStringLiteral("pandoc"),
                {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-t"), QStringLiteral("opml"),
                 QStringLiteral("-s"), QStringLiteral("--metadata"), QStringLiteral("title=T")},
                "# One\n\nFirst body.\n\n## Two\n\nSecond body.\n\n# Three\n", &status);
    ASSERT_EQ(status, 0) << opml.toStdString();
    const Imported imported = import(opml.toUtf8());
    ASSERT_TRUE(imported.ok) << imported.error.text().toStdString();
    // Pandoc puts the text under a heading into the "_note" attribute, so this checks the reader
    // against a file from another writer.
    EXPECT_EQ(imported.lines,
              (QStringList{QStringLiteral("H0 One"), QStringLiteral("First body."), QStringLiteral("H1 Two"),
                           QStringLiteral("Second body."), QStringLiteral("H0 Three")}));

    // The export uses the setup of a new fixture, not the one the text was imported with.
    Fixture f;
    const QByteArray out = exported(*imported.text, f.setup.get()).toUtf8();
    // With --noout the tool prints nothing but complaints, so its output serves as the failure
    // message.
    const QString lint =
        runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")}, out, &status);
    EXPECT_EQ(status, 0) << lint.toStdString();
    const QString back = runTool(
        QStringLiteral("pandoc"),
        {QStringLiteral("-f"), QStringLiteral("opml"), QStringLiteral("-t"), QStringLiteral("markdown")}, out, &status);
    ASSERT_EQ(status, 0) << back.toStdString();
    // Looks for pieces rather than the whole output, so line breaks and spacing chosen by pandoc
    // do not matter. "## Two" shows that the nesting survived the round trip.
    for (const char* expected : {"# One", "First body.", "## Two", "Second body.", "# Three"})
        EXPECT_TRUE(back.contains(QString::fromLatin1(expected))) << expected << " in " << back.toStdString();
}

}  // namespace
}  // namespace kavrit
