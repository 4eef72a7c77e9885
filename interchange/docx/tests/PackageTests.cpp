// The package: relationship look-ups, target paths, the import's failures and what falls back.
#include "interchange/docx/tests/DOCXTestSupport.h"

#include "base/xml/TQXMLParserImp.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace docxtest;

// Small packages are zipped in memory and followed from a relationship's target string up to a
// finished import. The early tests ask TQDXIPackageAccessor directly; the later ones run
// TQDXIImporter, where a problem either stops runImport and stays in error(), or joins
// recordedErrors() while the text is still delivered. Packages for the importer pass through
// withRelationships, which fills in a relationship part only when the test gave none, so a case
// about relationships has to supply its own. The tests share nothing but constants and can run in
// any order.
const QByteArray kParagraph = "<w:p><w:r><w:t>Text</w:t></w:r></w:p>";

// A relative target starts at the folder of its source: from "word/document.xml" that is "word",
// so "../customXml/item1.xml" drops "word" and gives "customXml/item1.xml". A leading slash starts
// at the package root instead, and an empty source stands for the root as well. Percent escapes
// are decoded, so "a%20b.xml" names a part with a space.
TEST(DOCXPackage, TargetsResolveAgainstTheSourceFolder) {
    struct Case {
        const char* source;
        const char* target;
        // No value means that the target names no part: it climbs above the root, as
        // "../../outside.xml" does from "word", or it leaves no part name at all, as ".." does.
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"word/document.xml", "media/image1.png", QStringLiteral("word/media/image1.png")},
        {"word/document.xml", "../customXml/item1.xml", QStringLiteral("customXml/item1.xml")},
        {"word/document.xml", "/word/styles.xml", QStringLiteral("word/styles.xml")},
        {"", "word/document.xml", QStringLiteral("word/document.xml")},
        {"word/document.xml", "./a%20b.xml", QStringLiteral("word/a b.xml")},
        {"word/document.xml", "../../outside.xml", std::nullopt},
        {"word/document.xml", "/../x.xml", std::nullopt},
        {"word/document.xml", "..", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQDXIPackageAccessor::resolveTarget(QString::fromLatin1(c.source), QString::fromLatin1(c.target)),
                  c.expected)
            << c.source << " + " << c.target;
}

// Look-ups go by identifier when one is given and by type otherwise. They need only the
// relationship part that belongs to the source path: the package here holds neither
// "word/document.xml" nor "word/styles.xml", yet the styles row still gets its path. Finding a
// target therefore says nothing about whether the part exists.
TEST(DOCXPackage, RelationshipsAreFoundByIdentifierOrType) {
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rA\" Type=\"t/one\" Target=\"first.xml\"/>"
        "<Relationship Id=\"rB\" Type=\"t/one\" Target=\"second.xml\"/>"
        "<Relationship Id=\"rL\" Type=\"t/link\" Target=\"https://example.org/a?b=1\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rJ\" Type=\"t/link\" Target=\"javascript:alert(1)\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rF\" Type=\"t/link\" Target=\"file:///etc/passwd\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rM\" Type=\"t/link\" Target=\"MAILTO:someone@example.org\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rO\" Type=\"t/out\" Target=\"../../../etc/passwd\"/>"
        "<Relationship Id=\"rX\" Type=\"t/incomplete\"/>"
        "<Relationship Id=\"rS\" Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "</Relationships>";
    // Zipped without withRelationships, so the relationships above are the only ones in the
    // package.
    TQDXIPackageAccessor package(zipParts({{QStringLiteral("word/_rels/document.xml.rels"), rels},
                                           {QStringLiteral("word/first.xml"), "1"},
                                           {QStringLiteral("word/second.xml"), "2"}}),
                                 nullptr);
    // Two kinds of row have no path. With errorCode -1 the relationship is absent or has no
    // target, which is an ordinary answer; with a code the relationship was found but its target
    // was refused.
    struct Case {
        const char* type;
        const char* identifier;
        std::optional<QString> path;
        bool external;
        std::int64_t errorCode;  // of the package accessor's domain, -1 for none
    };
    const Case cases[] = {
        {"", "rA", QStringLiteral("word/first.xml"), false, -1},
        {"t/one", "", QStringLiteral("word/second.xml"), false, -1},  // the last of a type
        {"", "rL", QStringLiteral("https://example.org/a?b=1"), true, -1},
        {"", "rMissing", std::nullopt, false, -1},
        {"t/incomplete", "", std::nullopt, false, -1},
        {"", "rO", std::nullopt, false, kTQDXITargetOutsidePackage},
        // A type of the strict vocabulary is found as the transitional one.
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles", "",
         QStringLiteral("word/styles.xml"), false, -1},
    };
    for (const Case& c : cases) {
        // A new error for each row, so that a code left by one row can't satisfy the next.
        Error error;
        const auto target =
            package.targetForRelationship(QStringLiteral("word/document.xml"), QString::fromLatin1(c.type),
                                          QString::fromLatin1(c.identifier), &error);
        SCOPED_TRACE(std::string(c.type) + c.identifier);
        EXPECT_EQ(target ? std::optional<QString>(target->path) : std::nullopt, c.path);
        // Without a target there is nothing to compare, so the external value of rows without a
        // path has no effect.
        if (target) EXPECT_EQ(target->external, c.external);
        EXPECT_EQ(error.isSet() ? error.code() : -1, c.errorCode);
    }
    // One error serves the three calls below on purpose; their order matters to the last check.
    Error error;
    EXPECT_EQ(package.partDataForRelationship(QStringLiteral("word/document.xml"), {}, QStringLiteral("rA"), &error),
              QByteArray("1"));
    // An external target is never read as a part.
    EXPECT_FALSE(
        package.partDataForRelationship(QStringLiteral("word/document.xml"), {}, QStringLiteral("rL"), &error));
    EXPECT_EQ(error.code(), kTQDXITargetOutsidePackage);
    // A part without a relationship part has no relationships, and no error.
    EXPECT_FALSE(package.targetForRelationship(QStringLiteral("word/other.xml"), {}, QStringLiteral("rA"), &error));
    // The error still held the code of the refused external target, so this also requires the
    // look-up to clear it when it merely finds nothing.
    EXPECT_FALSE(error.isSet());
}

// A target that may not become a link is still returned with its address, so that the caller can
// keep it as text; only the linkable flag differs. The upper-case "MAILTO:" row requires the
// scheme to be matched without regard to case.
TEST(DOCXPackage, HyperlinkTargetsAreTextAndOnlyWebAndMailAddressesLink) {
    const QByteArray rels = relationships({{"rL", "t/link", "https://example.org/"},
                                           {"rJ", "t/link", "javascript:alert(1)"},
                                           {"rF", "t/link", "file:///etc/passwd"},
                                           {"rM", "t/link", "MAILTO:someone@example.org"}});
    QByteArray external = rels;
    // relationships() writes no TargetMode, so it is added here. The replaced characters end each
    // Relationship element and occur nowhere else in the XML, which leaves the root element as it
    // was.
    external.replace("\"/>", "\" TargetMode=\"External\"/>");
    Imported imported = import({{QStringLiteral("word/document.xml"), body(kParagraph)},
                                {QStringLiteral("word/_rels/document.xml.rels"), external}});
    ASSERT_TRUE(imported.ok);
    const std::pair<const char*, bool> cases[] = {{"rL", true}, {"rJ", false}, {"rF", false}, {"rM", true}};
    for (const auto& [identifier, linkable] : cases) {
        const auto target = imported.importer->hyperlinkTargetWithID(QString::fromLatin1(identifier));
        // Stops the test on a missing target, because the lines below dereference it.
        ASSERT_TRUE(target) << identifier;
        EXPECT_EQ(target->linkable, linkable) << identifier;
        EXPECT_FALSE(target->address.isEmpty());
    }
    EXPECT_FALSE(imported.importer->hyperlinkTargetWithID(QStringLiteral("rMissing")));
    // The last error is the one to look at: this package has no styles part, so the import itself
    // may have recorded errors before the look-up adds its own.
    EXPECT_EQ(imported.importer->recordedErrors().back().code(),
              static_cast<std::int64_t>(TQDXIImporterError::CantFindHyperlink));
}

// Trouble in reaching or parsing the main part ends the import, while trouble in styles, settings,
// notes or numbering is recorded and the text still comes out. Since withRelationships relates
// only the parts that are present, leaving a part out of a case also leaves out its relationship.
TEST(DOCXPackage, FailuresOfTheImportAndWhatFallsBack) {
    const QByteArray document = body(kParagraph);
    // The reference asks for note 2, the identifier that the footnotes part of the settings case
    // defines; the case without a notes part uses the same body.
    const QByteArray footnoteReference = body("<w:p><w:r><w:t>A</w:t></w:r><w:r><w:footnoteReference w:id=\"2\"/>"
                                              "</w:r></w:p>");
    struct Case {
        const char* name;
        Parts parts;
        bool ok;
        QString domain;  // of the import's error when it fails, of a recorded error when it succeeds
        // A negative code leaves the code of a failed import unchecked, so that only its domain
        // counts. Successful cases need the real code, as it is compared exactly.
        std::int64_t code;
    };
    // Empty parts select plain bytes instead of a zip. The second case gives an empty
    // "_rels/.rels", because withRelationships would otherwise add a working one.
    const Case cases[] = {
        {"not a package", {}, false, kTQZipAccessorErrorDomain, 1},
        {"no package relationships",
         {{QStringLiteral("_rels/.rels"), "<Relationships/>"}, {QStringLiteral("word/document.xml"), document}},
         false,
         kTQDXIImporterErrorDomain,
         1},
        {"main part missing",
         {{QStringLiteral("_rels/.rels"),
           relationships({{"rId1", kTQDXIOfficeDocumentType.toUtf8(), "word/gone.xml"}})},
          {QStringLiteral("word/document.xml"), document}},
         false,
         kTQDXIPackageAccessorErrorDomain,
         kTQDXIRelationshipTargetNotFound},
        {"main part outside the package",
         {{QStringLiteral("_rels/.rels"),
           relationships({{"rId1", kTQDXIOfficeDocumentType.toUtf8(), "../document.xml"}})},
          {QStringLiteral("word/document.xml"), document}},
         false,
         kTQDXIPackageAccessorErrorDomain,
         kTQDXITargetOutsidePackage},
        {"main part by an absolute target",
         {{QStringLiteral("_rels/.rels"),
           relationships({{"rId1", kTQDXIOfficeDocumentType.toUtf8(), "/word/document.xml"}})},
          {QStringLiteral("word/document.xml"), document}},
         true,
         kTQDXIImporterErrorDomain,
         static_cast<std::int64_t>(TQDXIImporterError::CantReadStyles)},
        {"main part not well-formed",
         {{QStringLiteral("word/document.xml"), "<w:document><w:body></w:document>"}},
         false,
         TQXMLParserErrorDomain,
         -1},
        {"settings not well-formed",
         {{QStringLiteral("word/document.xml"), footnoteReference},
          {QStringLiteral("word/styles.xml"), wordPart("styles", "")},
          {QStringLiteral("word/footnotes.xml"),
           wordPart("footnotes", "<w:footnote w:id=\"2\"><w:p><w:r><w:t>N</w:t></w:r></w:p></w:footnote>")},
          {QStringLiteral("word/settings.xml"), "<w:settings"}},
         true,
         kTQDXIImporterErrorDomain,
         static_cast<std::int64_t>(TQDXIImporterError::CantParseSettings)},
        {"notes part missing",
         {{QStringLiteral("word/document.xml"), footnoteReference},
          {QStringLiteral("word/styles.xml"), wordPart("styles", "")}},
         true,
         kTQDXIImporterErrorDomain,
         static_cast<std::int64_t>(TQDXIImporterError::CantReadNotes)},
        {"styles not well-formed",
         {{QStringLiteral("word/document.xml"), body("<w:p><w:pPr><w:pStyle w:val=\"X\"/></w:pPr></w:p>")},
          {QStringLiteral("word/styles.xml"), "<w:styles><w:style>"}},
         true,
         kTQDXIImporterErrorDomain,
         static_cast<std::int64_t>(TQDXIImporterError::CantParseStyles)},
        {"numbering missing",
         {{QStringLiteral("word/document.xml"),
           body("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr></w:pPr></w:p>")},
          {QStringLiteral("word/styles.xml"), wordPart("styles", "")}},
         true,
         kTQDXIImporterErrorDomain,
         static_cast<std::int64_t>(TQDXIImporterError::CantReadNumbering)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto importer = std::make_unique<TQDXIImporter>(c.parts.empty() ? QByteArray("plain text, not a zip file")
                                                                        : zipParts(withRelationships(c.parts)),
                                                        TQDXIImporter::Setup{});
        const bool ok = importer->runImport();
        // An assertion, since the rest of the loop reads either error() or the document text
        // depending on this result.
        ASSERT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_EQ(importer->error().domain(), c.domain);
            if (c.code >= 0) EXPECT_EQ(importer->error().code(), c.code);
            EXPECT_FALSE(importer->error().text().isEmpty());
            continue;
        }
        // The import went on: the text is there and ends with the end-of-text character.
        EXPECT_TRUE(importer->documentString()->string().endsWith(QChar(TQEndOfTextCharacter)));
        bool recorded = false;
        // Domain and code must match in the same error, at any position, because a case may record
        // other errors too.
        for (const Error& e : importer->recordedErrors()) recorded |= e.domain() == c.domain && e.code() == c.code;
        EXPECT_TRUE(recorded);
    }
}

// Fixed texts belong to the importer's codes, and a code without a text gives an empty string. For
// a parse failure the cause follows in parentheses.
TEST(DOCXPackage, ErrorTextsCarryTheCause) {
    EXPECT_EQ(TQDXIImporter::errorStringFromErrorCode(1), QStringLiteral("Can't find officeDocument part in package"));
    EXPECT_EQ(TQDXIImporter::errorStringFromErrorCode(8), QStringLiteral("Can't parse settings part"));
    EXPECT_EQ(TQDXIImporter::errorStringFromErrorCode(9), QStringLiteral("Can't read settings part"));
    EXPECT_EQ(TQDXIImporter::errorStringFromErrorCode(16), QString());
    Imported imported = importBody(kParagraph, {{QStringLiteral("word/styles.xml"), "<w:styles"}});
    ASSERT_TRUE(imported.ok);
    const Error& parse = imported.importer->recordedErrors().front();
    // Only the start is compared; the wording inside the parentheses is left open.
    EXPECT_TRUE(parse.text().startsWith(QStringLiteral("Can't parse styles part (")));
}

// The budget counts inflated bytes, not the size of the zip, which is far smaller for such
// repetitive text.
TEST(DOCXPackage, PartsAreInflatedWithinTheDocumentBudget) {
    // A body of about 1.25 MB against a budget of 1 MB: refused before it is inflated whole.
    QByteArray paragraphs;
    // 5 << 18 is 1,310,720 bytes, above the budget of 1 << 20, or 1,048,576. Shrinking the body
    // below that would make the first import succeed.
    while (paragraphs.size() < (5 << 18))
        paragraphs += "<w:p><w:r><w:t>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa</w:t></w:r></w:p>";
    TQDXIImporter importer(zipParts(withRelationships({{QStringLiteral("word/document.xml"), body(paragraphs)}})),
                           {.decodeBudget = makeRef<DecodeBudget>(1 << 20)});
    EXPECT_FALSE(importer.runImport());
    EXPECT_TRUE(importer.error().isSet());
    // The same body under 64 MB must import, which shows that the budget and not the document
    // caused the refusal. Each importer gets a budget of its own, so nothing spent by the first
    // counts here.
    TQDXIImporter roomy(zipParts(withRelationships({{QStringLiteral("word/document.xml"), body(paragraphs)}})),
                        {.decodeBudget = makeRef<DecodeBudget>(64 << 20)});
    EXPECT_TRUE(roomy.runImport());
}

// Covers an empty "w:body" and a document with none at all. Both give exactly one character, with
// no paragraph terminator before it.
TEST(DOCXPackage, ABodyWithoutParagraphsIsOneEndOfText) {
    for (const QByteArray& document : {body(""), wordPart("document", "")}) {
        Imported imported = import({{QStringLiteral("word/document.xml"), document}});
        ASSERT_TRUE(imported.ok);
        EXPECT_EQ(imported.text().string(), QString(QChar(TQEndOfTextCharacter)));
    }
}

}  // namespace

}  // namespace kavrit
