/*
 * Exercises citations of an external reference manager, which pair a temporary and a final text
 * with an XML record and display flags. The first part works in memory: the placeholder run a
 * citation puts into text, the record ids read from its XML, merging, changed copies, drop
 * positions and styles. The second part writes citations to a package, edits the package in places
 * and reads it back. Semicolons split the temporary text into groups, and comparing the group
 * count with the number of record ids decides whether a citation is verified. The identification
 * ties changed copies to their original, but plays no part in equality and is not archived.
 */
#include "model/content/TQExternalCitation.h"
#include "model/content/TQImageData.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/tests/PlainTextCoder.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/tests/PooledArchivers.h"
#include "base/tests/LogCapture.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/FileWrapper.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using Flags = TQExternalCitation::Flags;

// The attributes given cover the whole string, and without any the text counts as unstyled.
Ref<AttributedString> text(const QString& s, std::initializer_list<Dictionary::Entry> attributes = {}) {
    return AttributedString::make(s, makeRef<Dictionary>(Dictionary(attributes)));
}

// A record of the reference manager listing the records with these numbers (an empty number: a
// record without "rec-number").
QString record(std::initializer_list<const char*> numbers) {
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<xml>\n <records>\n");
    for (const char* number : numbers) {
        xml += QStringLiteral("  <record><database>lib</database>");
        // An empty number leaves out the element altogether, so the record still counts as one
        // record but yields no id.
        if (*number) xml += QStringLiteral("<rec-number>%1</rec-number>").arg(QLatin1String(number));
        xml += QStringLiteral("<titles><title>T%1</title></titles></record>\n").arg(QLatin1String(number));
    }
    return xml + QStringLiteral(" </records>\n</xml>\n");
}

// With the defaults there is no record, no flag is set and the final text is empty, so the
// temporary text is the one shown.
Ref<const TQExternalCitation> citation(const QString& temp, const QString& xmlRecord = QString(), Flags flags = {},
                                       const QString& finalText = QString()) {
    return makeRef<TQExternalCitation>(text(temp), text(finalText), xmlRecord, flags, 0);
}

bool logged(const LogCapture& log, const char* what) {
    // Any part of the joined messages will do, so callers pass only a telling fragment.
    return log.messages().join(u'\n').contains(QString::fromUtf8(what));
}

}  // namespace

// The extra character makes an empty citation still take up one position in the text: 14
// characters shown give a run of 15, 17 give 18 and none gives 1.
TEST(ExternalCitation, RunsAreOnePlaceholderPerCharacterShownPlusOne) {
    const auto style = String::with(QStringLiteral("cite style"));
    const auto insertion = String::with(QStringLiteral("insertion"));
    const auto comments = Set::make();
    const auto marker = ObjectRef(TQMarkerType::markerTypeWithValue(2));
    // Mixes the attributes a run should take over with one it must not: the hyperlink belongs to
    // another inline and has to be missing from the result.
    const Dictionary surrounding{{kCharacterStyleKey, String::with(QStringLiteral("body"))},
                                 {kCharacterInsertionKey, insertion},
                                 {kAnnotationsKey, comments},
                                 {kMarkerKey, marker},
                                 {kHyperlinkKey, String::with(QStringLiteral("another inline"))}};
    const auto shown = makeRef<TQExternalCitation>(
        text(QStringLiteral("{Smith, 2001 #12}"), {{kCharacterStyleKey, style}}), nullptr, QString(), Flags{}, 0);
    const auto fourteen = citation(QStringLiteral("Smith 2001 #12"));
    // The temporary text is not empty here, so a run of length 1 shows that an empty final text is
    // not replaced by it.
    const auto emptyFinal = citation(QStringLiteral("{Smith}"), QString(), {.renderAsFinal = true});
    struct Case {
        const char* what;
        Ref<const TQExternalCitation> citation;
        std::uint64_t length;
        // Character attributes (the marker among them) are the shown text's, the surrounding ones
        // for an empty text.
        const Object* characterStyle;
        const Object* marker;
    } cases[] = {
        {"fourteen characters of temporary text", fourteen, 15, nullptr, nullptr},
        {"the text's own style", shown, 18, style.get(), nullptr},
        {"an empty final text shown", emptyFinal, 1, surrounding.rawObjectForKey(kCharacterStyleKey), marker.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<AttributedString> run = c.citation->modelString(surrounding);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->string(), QString(static_cast<qsizetype>(c.length), QChar(TQCitationCharacter)));
        // Reads the last position, the one that stands for no shown character, so the attributes
        // are proved to reach the end of the run.
        const auto attributes = run->attributesAtIndex(c.length - 1);
        EXPECT_EQ(attributes->rawObjectForKey(kInlineExternalCitationKey), c.citation.get());
        EXPECT_EQ(attributes->rawObjectForKey(kCharacterStyleKey), c.characterStyle);
        // Tracked and commented like its neighbours, never another inline's object.
        EXPECT_EQ(attributes->rawObjectForKey(kCharacterInsertionKey), insertion.get());
        EXPECT_EQ(attributes->rawObjectForKey(kAnnotationsKey), comments.get());
        EXPECT_EQ(attributes->rawObjectForKey(kMarkerKey), c.marker);
        EXPECT_FALSE(attributes->containsKey(kHyperlinkKey));
        Range whole;
        run->attributesAtIndex(0, &whole);
        // The first attribute run must span the whole string. If the attributes varied along it,
        // one citation would fall apart into several ranges.
        EXPECT_EQ(whole, MakeRange(0, c.length));
    }
    // The rendered string ends in one private use character more than the text shown, and a
    // different one stands alone when that text is empty. It is as long as the model run: 14
    // characters and the mark make 15.
    EXPECT_EQ(fourteen->renderedString()->string(), QStringLiteral("Smith 2001 #12\uF41B"));
    EXPECT_EQ(emptyFinal->renderedString()->string(), QStringLiteral("\uF41A"));
    EXPECT_EQ(citation(QString())->renderedString()->string(), QStringLiteral("\uF41A"));
}

// A citation is verified when the ids found match its groups in number. Ids 12 and 7 verify two
// groups but not three, and an entry without a number adds no id, so two groups with only id 12
// are not verified.
TEST(ExternalCitation, RecordIDsAndVerification) {
    struct Case {
        const char* what;
        QString temp;
        QString record;
        const char* ids;
        bool verified;
        const char* log;  // "" when nothing is logged
    } cases[] = {
        {"two records for two groups", "{Smith, 2001 #12};{Jones, 1999 #7}", record({"12", "7"}), "12;7", true, ""},
        {"two records for three groups", "{A #12};{B #7};{C #9}", record({"12", "7"}), "12;7", false, ""},
        {"one record, one group", "{A #4}", record({"4"}), "4", true, ""},
        {"no record", "{A #4}", QString(), "", false, ""},
        {"a record listing no records", "{A #4}", record({}), "", false, ""},
        {"a record without its number", "{A};{B}", record({"12", ""}), "12", false, ""},
        {"a record that does not parse", "{A #4}", QStringLiteral("<xml><records><record>"), "", false,
         "citation record not read"},
        // The own reader knows no entities beyond the predefined ones: a declared one breaks it.
        {"a record declaring an entity", "{A #4}",
         QStringLiteral("<!DOCTYPE xml [<!ENTITY n \"4\">]><xml><records><record><rec-number>&n;</rec-number>"
                        "</record></records></xml>"),
         "", false, "citation record not read"},
        {"a record nested too deep", "{A #4}",
         QStringLiteral("<xml><records><record><rec-number>4</rec-number>") + QStringLiteral("<a>").repeated(70) +
             QStringLiteral("</a>").repeated(70) + QStringLiteral("</record></records></xml>"),
         "", false, "citation record not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row keeps the messages of one unreadable record from satisfying
        // or failing the next row.
        LogCapture log;
        const auto cited = citation(c.temp, c.record);
        // An unreadable record gives no ids at all, even when a number comes before the trouble:
        // in the row with 70 nested elements the 4 is already closed by then, yet the result is
        // empty.
        EXPECT_EQ(cited->recordIDs(), QString::fromUtf8(c.ids));
        EXPECT_EQ(TQExternalCitation::extractRecordIDsFromXMLRecord(c.record), QString::fromUtf8(c.ids));
        EXPECT_EQ(cited->isVerified(), c.verified);
        if (*c.log)
            EXPECT_TRUE(logged(log, c.log));
        else
            EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(u'\n').toStdString();
    }
    // Groups are counted by separators, not by content. An empty text is one group, and the last
    // semicolon of "a;b;" opens a third, empty one.
    EXPECT_EQ(citation(QString())->groupCount(), 1u);
    EXPECT_EQ(citation(QStringLiteral("a;b;"))->groupCount(), 3u);
}

// The index counts groups, and may equal their number to append. With two groups, index 0 puts the
// new one in front, 1 between them and 2 at the end, and the record ids must follow the same
// order.
TEST(ExternalCitation, InsertingACitationMergesGroupsAndRecords) {
    // The receiver has a final text and is shown as final, so the test can see both being given up
    // by the merge.
    const auto receiver =
        makeRef<TQExternalCitation>(text(QStringLiteral("{A #12};{B #7}")), text(QStringLiteral("[1, 2]")),
                                    record({"12", "7"}), Flags{.renderAsFinal = true, .dontEnclose = true}, 0);
    const auto other = citation(QStringLiteral("{C #3}"), record({"3"}));
    struct Case {
        std::uint64_t index;
        const char* temp;
        const char* ids;
    } cases[] = {{0, "{C #3};{A #12};{B #7}", "3;12;7"},
                 {1, "{A #12};{C #3};{B #7}", "12;3;7"},
                 {2, "{A #12};{B #7};{C #3}", "12;7;3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto merged = receiver->citationByInsertingCitationAtIndex(*other, c.index);
        EXPECT_EQ(merged->tempCitation()->string(), QString::fromUtf8(c.temp));
        EXPECT_EQ(merged->recordIDs(), QString::fromUtf8(c.ids));
        EXPECT_TRUE(merged->isVerified());
        // The final text was made for the old set of groups. The merged citation starts without
        // one and shows its temporary text again, while the enclosing flag and the identification
        // stay the receiver's.
        EXPECT_TRUE(merged->finalCitation()->string().isEmpty());
        EXPECT_FALSE(merged->renderAsFinal());
        EXPECT_TRUE(merged->dontEnclose());
        EXPECT_EQ(merged->identification(), receiver->identification());
    }

    LogCapture log;
    // An index past the end leaves everything alone: the very same object comes back, not an equal
    // copy.
    EXPECT_EQ(receiver->citationByInsertingCitationAtIndex(*other, 3).get(), receiver.get());
    EXPECT_TRUE(logged(log, "citationByInsertingCitation index out of bounds"));

    // Without two verified records the merge has none.
    const auto unverified = citation(QStringLiteral("{C #3};{D}"), record({"3"}));
    const auto noRecord = receiver->citationByInsertingCitationAtIndex(*unverified, 0);
    // The temporary texts are joined all the same, with both groups of the inserted citation kept
    // together. Only the record is given up.
    EXPECT_EQ(noRecord->tempCitation()->string(), QStringLiteral("{C #3};{D};{A #12};{B #7}"));
    EXPECT_TRUE(noRecord->xmlRecord().isEmpty());
    // Verified by its ids, but with more records than groups: a mismatch.
    const auto extra = citation(QStringLiteral("{C #3}"), record({"3", ""}));
    // The entry without a number adds no id, so one id still matches one group. Merged, though,
    // there would be four record entries for three groups.
    ASSERT_TRUE(extra->isVerified());
    // A second capture ties the expected message to this merge rather than to the earlier ones.
    LogCapture mismatch;
    EXPECT_TRUE(receiver->citationByInsertingCitationAtIndex(*extra, 0)->xmlRecord().isEmpty());
    EXPECT_TRUE(logged(mismatch, "mismatch between xml record count and temp citation record count"));
}

// Each way of deriving a citation returns a copy with the original's identification. The table
// states for each what happens to the two texts, the record and the choice of text shown.
TEST(ExternalCitation, ChangedCopiesKeepTheIdentification) {
    const auto style = String::with(QStringLiteral("style"));
    const auto original = makeRef<TQExternalCitation>(text(QStringLiteral("{A #12}"), {{kCharacterStyleKey, style}}),
                                                      text(QStringLiteral("[1]")), record({"12"}),
                                                      Flags{.selfRemove = true, .suppressSuperscript = true}, 0);
    // Imitates an edit of the displayed text: new characters without attributes, closed by the
    // same mark that a rendered string ends in. Whether they land in the temporary or the final
    // text depends on which one the citation shows.
    const auto shownAgain = [](const TQExternalCitation& c, const QString& shown) {
        return c.citationBySettingNewRenderedString(text(shown + QChar(0xF41B)));
    };
    struct Case {
        const char* what;
        Ref<const TQExternalCitation> copy;
        const char* temp;
        const char* finalText;
        // Tells whether the copy's record equals the original's. It is lost when an empty one is
        // set and when an edit changes the characters of the temporary text.
        bool keepsRecord;
        bool renderAsFinal;
    } cases[] = {
        {"new texts", original->citationBySettingTempCitationFinalCitation(text(QStringLiteral("t")), nullptr), "t", "",
         true, false},
        {"shown as final", original->citationBySettingRenderAsFinal(true), "{A #12}", "[1]", true, true},
        {"reverted", original->citationBySettingRenderAsFinal(true)->citationByRevertingToTemp(), "{A #12}", "", true,
         false},
        {"new temporary text and record",
         original->citationBySettingNewTempCitationXmlRecordRenderAsFinal(text(QStringLiteral("n")), QString(), true),
         "n", "[1]", false, true},
        {"new final text", original->citationBySettingNewFinalCitationRenderAsFinal(*text(QStringLiteral("[2]")), true),
         "{A #12}", "[2]", true, true},
        {"no record", original->citationBySettingNewXMLRecord(QString()), "{A #12}", "[1]", false, false},
        // Other characters name other records; other attributes do not.
        {"the temporary text's characters edited", shownAgain(*original, QStringLiteral("{A #13}")), "{A #13}", "[1]",
         false, false},
        {"the temporary text's attributes changed", shownAgain(*original, QStringLiteral("{A #12}")), "{A #12}", "[1]",
         true, false},
        {"the final text edited", shownAgain(*original->citationBySettingRenderAsFinal(true), QStringLiteral("[9]")),
         "{A #12}", "[9]", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.copy->identification(), original->identification());
        EXPECT_EQ(c.copy->tempCitation()->string(), QString::fromUtf8(c.temp));
        // A final text given as null, as in the first row, must read back as an empty string and
        // not as a null pointer.
        EXPECT_EQ(c.copy->finalCitation()->string(), QString::fromUtf8(c.finalText));
        EXPECT_EQ(c.copy->xmlRecord() == original->xmlRecord(), c.keepsRecord);
        EXPECT_EQ(c.copy->renderAsFinal(), c.renderAsFinal);
        // The original has two of these three flags set and one clear, so a copy that dropped
        // flags or set them all would be noticed.
        EXPECT_TRUE(c.copy->selfRemove() && c.copy->suppressSuperscript() && !c.copy->dontEnclose());
    }
    // Attributes of the shown text come from the rendered string.
    const auto restyled = shownAgain(*original, QStringLiteral("{A #12}"));
    // The characters are unchanged, but the style of the original is gone because the string
    // handed in carried none.
    EXPECT_FALSE(restyled->tempCitation()->attributeAtIndex(kCharacterStyleKey, 0));
    // Equal contents do not share an identification; each newly built citation gets its own.
    EXPECT_NE(citation(QStringLiteral("x"))->identification(), citation(QStringLiteral("x"))->identification());
}

// A drop may land only between groups or at the end of the text, so offsets 0, 2 and 5 are the
// possible results. Offset 4 is two away from the second group's start but one away from the end,
// and goes to the end.
TEST(ExternalCitation, DropPositionsSnapToGroupBoundaries) {
    // Groups start at 0 and 2; the text is 5 long.
    const auto c = citation(QStringLiteral("a;bcd"));
    struct Case {
        std::uint64_t offset;
        std::uint64_t component;
        // The component may be one past the last group. It is 2 for this text of two groups and
        // means the end of the text.
        std::uint64_t edgeOffset;
        // A drop at the start of a group gives a leading edge, one at the end of the text a
        // trailing edge.
        bool leading;
    } cases[] = {{0, 0, 0, true},  {1, 0, 0, true},  // a tie goes to the earlier group
                 {2, 1, 2, true},  {3, 1, 2, true},  // the end is not strictly nearer
                 {4, 2, 5, false}, {5, 2, 5, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        EXPECT_EQ(c->closestComponentIndexForOffset(k.offset), k.component);
        const TQCharacterEdge edge = c->quantizeDropLocationCharacterEdge(TQCharacterEdgeMake(k.offset, true));
        EXPECT_TRUE(TQCharacterEdgesEqual(edge, TQCharacterEdgeMake(k.edgeOffset, k.leading)));
    }
    EXPECT_EQ(c->characterOffsetForComponantIndex(0), 0u);
    EXPECT_EQ(c->characterOffsetForComponantIndex(1), 2u);
    // The index after the last group gives the text's length, and larger ones such as 7 are held
    // to the same value.
    EXPECT_EQ(c->characterOffsetForComponantIndex(2), 5u);
    EXPECT_EQ(c->characterOffsetForComponantIndex(7), 5u);
    // In an empty text the start and the end are both 0, and the end wins: a leading edge goes in
    // and a trailing one comes out.
    EXPECT_TRUE(
        TQCharacterEdgesEqual(citation(QString())->quantizeDropLocationCharacterEdge(TQCharacterEdgeMake(0, true)),
                              TQCharacterEdgeMake(0, false)));
}

TEST(ExternalCitation, UnstyledTextsTakeTheCharacterAttributesOfTheirRun) {
    // The paragraph style is there to be left out, since only character attributes may pass from
    // the run to the citation's text.
    const auto run = Dictionary{{kCharacterStyleKey, String::with(QStringLiteral("body"))},
                                {xml_paragraph_style, String::with(QStringLiteral("para"))}};
    const auto plain = citation(QStringLiteral("{A}"));
    const auto adapted = plain->adaptToSurroundingAttributesIfNeeded(run);
    // Adapting makes a new object with the old identification, so it still counts as the same
    // citation.
    EXPECT_NE(adapted.get(), plain.get());
    EXPECT_EQ(adapted->identification(), plain->identification());
    EXPECT_EQ(adapted->tempCitation()->string(), QStringLiteral("{A}"));
    // Index 2 is the last character of "{A}", so the attributes must have reached the end of the
    // text.
    const auto attributes = adapted->tempCitation()->attributesAtIndex(2);
    EXPECT_EQ(attributes->rawObjectForKey(kCharacterStyleKey), run.rawObjectForKey(kCharacterStyleKey));
    EXPECT_FALSE(attributes->containsKey(xml_paragraph_style));
    // Texts with a style, and empty ones, stay.
    EXPECT_EQ(adapted->adaptToSurroundingAttributesIfNeeded(Dictionary()).get(), adapted.get());
    const auto empty = citation(QString());
    EXPECT_EQ(empty->adaptToSurroundingAttributesIfNeeded(run).get(), empty.get());
}

TEST(ExternalCitation, DeepEqualityGoesByContentNotIdentity) {
    const auto a = citation(QStringLiteral("{A #1}"), record({"1"}), {.dontEnclose = true}, QStringLiteral("[1]"));
    // The citation compared is built separately and so has another identification, which equality
    // must ignore.
    EXPECT_TRUE(a->isDeeplyEqual(
        *citation(QStringLiteral("{A #1}"), record({"1"}), {.dontEnclose = true}, QStringLiteral("[1]")), false));
    // Each entry differs from the first citation in one thing: the temporary text, the record, the
    // enclosing flag, then the final text.
    const Ref<const TQExternalCitation> different[] = {
        citation(QStringLiteral("{A #2}"), record({"1"}), {.dontEnclose = true}, QStringLiteral("[1]")),
        citation(QStringLiteral("{A #1}"), record({"2"}), {.dontEnclose = true}, QStringLiteral("[1]")),
        citation(QStringLiteral("{A #1}"), record({"1"}), {}, QStringLiteral("[1]")),
        citation(QStringLiteral("{A #1}"), record({"1"}), {.dontEnclose = true}, QStringLiteral("[2]")),
    };
    for (const auto& d : different) EXPECT_FALSE(a->isDeeplyEqual(*d, false)) << d->description().toStdString();
}

TEST(ExternalCitation, TheStylesOfBothTextsAreCollected) {
    const Ref<TQCharacterStyle> temp = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Temp"));
    const Ref<TQCharacterStyle> finalStyle = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Final"));
    // No flag is set, so only the temporary text is shown. The style of the hidden final text must
    // be collected nonetheless.
    const auto cited = makeRef<TQExternalCitation>(text(QStringLiteral("{A}"), {{kCharacterStyleKey, temp}}),
                                                   text(QStringLiteral("[1]"), {{kCharacterStyleKey, finalStyle}}),
                                                   QString(), Flags{}, 0);
    TQStyleSet set(QStringLiteral("Set"));
    cited->addRelatedStylesToStyleSet(set);
    EXPECT_TRUE(set.containsCharacterStyle(*temp));
    EXPECT_TRUE(set.containsCharacterStyle(*finalStyle));
}

// ---- Archiving

namespace {

// Pools no object types. The prefix gives the stored records their file names, and the tests look
// for "Reference-0.xml" by that name.
class Archiver final : public archivetest::PooledArchiver<> {
public:
    Archiver() { addBinaryTypePrefix(TQXMLCitationsFolder, QStringLiteral("Reference")); }
};

class Unarchiver final : public archivetest::PooledUnarchiver<> {
protected:
    // The images folder is registered next to the citations folder so that a record file placed
    // there belongs to a folder the reader knows. The last test needs this to show that such a
    // file is still not taken for a record.
    void registerBuildersAndFolders() override {
        registerBinaryFolder(TQXMLImagesFolder);
        registerBinaryFolder(TQXMLCitationsFolder);
    }
};

// Carries the round trip in steps, from a root dictionary to a package, to its main XML and back,
// so that a test can change the package in between.
class CitationArchive : public ::testing::Test {
protected:
    static Ref<FileWrapper> archive(const Dictionary& root) {
        return TQXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(root);
    }
    // The package must contain a main.xml, as the wrapper found is dereferenced without a check.
    static QByteArray mainXML(const FileWrapper& package) {
        return package.fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents();
    }
    static void replaceMainXML(FileWrapper& package, const QByteArray& xml) {
        package.removeFileWrapper(package.fileWrapperNamed(QStringLiteral("main.xml")).get());
        package.addRegularFileWithContents(xml, QStringLiteral("main.xml"));
    }
    static Ref<const Dictionary> unarchive(const Ref<const FileWrapper>& package,
                                           std::initializer_list<const char*> keys) {
        TQXMLBuilderMap builders;
        // Each key given is read as a citation, so the keys have to match those of the dictionary
        // that was archived.
        for (const char* key : keys) builders.insert(QString::fromUtf8(key), TQExternalCitation::xmlBuilder());
        Error error;
        const ObjectRef root = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                Unarchiver>(package, TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders)), nullptr,
                            nullptr, false, &error);
        // Reading must succeed without an error even for the damaged elements some tests pass in.
        // Damage is expected to show in the citation, not as a failed read.
        EXPECT_FALSE(error.isSet()) << error.description().toStdString();
        return refCast<const Dictionary>(root);
    }
    static Ref<const TQExternalCitation> citationOf(const Ref<const Dictionary>& root, const char* key) {
        // A null root gives a null citation, which the caller's assertion then reports.
        return root ? refCast<const TQExternalCitation>(root->objectForKey(QString::fromUtf8(key))) : nullptr;
    }

    // Lives as long as the test object, so the same coder serves the styled texts both when they
    // are written and when they are read.
    styletest::PlainTextCoderScope coder_;
};

}  // namespace

TEST_F(CitationArchive, ComesBackDeeplyEqualWithItsRecordInThePackage) {
    const auto written =
        citation(QStringLiteral("{A #12};{B #7}"), record({"12", "7"}),
                 {.renderAsFinal = true, .selfRemove = true, .suppressSuperscript = true}, QStringLiteral("[1, 2]"));
    // The same object is stored under two keys, which lets the test see whether the copies read
    // back share an identity.
    const auto package = archive(Dictionary{{QStringLiteral("a"), written}, {QStringLiteral("b"), written}});
    const QByteArray xml = mainXML(*package);
    // A flag that is not set is written out as 'no' rather than left away. The next test relies on
    // that, as it finds the attribute by its 'no' form.
    EXPECT_TRUE(xml.contains("render-as-final='yes'") && xml.contains("exclude-from-final='yes'") &&
                xml.contains("dont-enclose-final='no'") && xml.contains("suppress-superscript='yes'"))
        << xml.toStdString();
    const auto folder = package->fileWrapperNamed(TQXMLCitationsFolder);
    ASSERT_TRUE(folder);
    // Stored records are numbered from 0 behind the prefix.
    const auto file = folder->fileWrapperNamed(QStringLiteral("Reference-0.xml"));
    ASSERT_TRUE(file);
    EXPECT_EQ(QString::fromUtf8(file->regularFileContents()), written->xmlRecord());

    const auto root = unarchive(package, {"a", "b"});
    const auto a = citationOf(root, "a");
    const auto b = citationOf(root, "b");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isDeeplyEqual(*written, false));
    // The ids come from the record, so this shows that the record was found again in the package
    // and parsed.
    EXPECT_EQ(a->recordIDs(), QStringLiteral("12;7"));
    // Identities are the program run's own: each citation read takes a new one.
    EXPECT_NE(a->identification(), b->identification());
    EXPECT_NE(a->identification(), written->identification());

    // Without a record nothing is stored.
    EXPECT_FALSE(archive(Dictionary{{QStringLiteral("a"), citation(QStringLiteral("x"))}})
                     ->fileWrapperNamed(TQXMLCitationsFolder));
}

TEST_F(CitationArchive, ReadingOlderAndBrokenElements) {
    const auto package = archive(Dictionary{{QStringLiteral("a"), citation(QStringLiteral("{A #1}"), record({"1"}))}});
    const QByteArray xml = mainXML(*package);
    struct Case {
        const char* what;
        QByteArray from, to;
        const char* temp;
        bool renderAsFinal;
        bool hasRecord;
    } cases[] = {
        {"flags in any case", "render-as-final='no'", "render-as-final='YES'", "{A #1}", true, true},
        {"no flags", "render-as-final='no'", "", "{A #1}", false, true},
        {"the element's own text", "<temp-citation>{A #1}</temp-citation>", "{Old #5}", "{Old #5}", false, true},
        {"neither", "<temp-citation>{A #1}</temp-citation>", "", "???", false, true},
        {"a record that is not stored", "Reference-0", "Reference-9", "{A #1}", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // If the piece to replace were not there, the replacement would do nothing and the row
        // would read an unedited package.
        ASSERT_TRUE(xml.contains(c.from)) << xml.toStdString();
        // The main XML is replaced inside the package itself, so each row needs a new one. It
        // holds the same citation, which keeps its record file in line with the XML text edited
        // here.
        auto edited = archive(Dictionary{{QStringLiteral("a"), citation(QStringLiteral("{A #1}"), record({"1"}))}});
        replaceMainXML(*edited, QByteArray(xml).replace(c.from, c.to));
        const auto read = citationOf(unarchive(edited, {"a"}), "a");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->tempCitation()->string(), QString::fromUtf8(c.temp));
        EXPECT_EQ(read->renderAsFinal(), c.renderAsFinal);
        // A reference to a file that does not exist costs only the record; the citation is still
        // read with its text.
        EXPECT_EQ(!read->xmlRecord().isEmpty(), c.hasRecord);
    }
}

TEST_F(CitationArchive, RecordsAreReadOnlyFromTheirFolder) {
    // The same file name in the images folder is no record.
    auto package = archive(Dictionary{{QStringLiteral("a"), citation(QStringLiteral("{A #1}"), record({"1"}))}});
    const auto references = package->fileWrapperNamed(TQXMLCitationsFolder);
    ASSERT_TRUE(references);
    // Moves the record file to the images folder under its old name and removes the citations
    // folder, so the name in the XML can only be found in the wrong place.
    auto images = FileWrapper::directoryWithFileWrappers();
    images->addRegularFileWithContents(
        references->fileWrapperNamed(QStringLiteral("Reference-0.xml"))->regularFileContents(),
        QStringLiteral("Reference-0.xml"));
    // The package files the folder under its preferred name, so this has to be set before the
    // folder is added.
    images->setPreferredFilename(TQXMLImagesFolder);
    package->removeFileWrapper(references.get());
    package->addFileWrapper(images);
    const auto read = citationOf(unarchive(package, {"a"}), "a");
    ASSERT_TRUE(read);
    // A match by file name alone would fill the record here. The text comes from the main XML and
    // is not affected.
    EXPECT_TRUE(read->xmlRecord().isEmpty());
    EXPECT_EQ(read->tempCitation()->string(), QStringLiteral("{A #1}"));
}

}  // namespace kavrit
