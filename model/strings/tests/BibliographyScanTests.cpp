/*
 * Checks how the results of a bibliography scan are written into a document: formatted citations
 * replace the ones in the text, its tables and its notes, and the bibliography goes into a tagged
 * section of its own. Results are lists whose entries are used up in document order, with an index
 * that the caller holds and the scan moves on. Fakes installed through two service hooks stand in
 * for the RTF parser and builder, so the formatted text is plainly readable in the checks. Tests
 * then look at the text, at which objects were kept or copied, at the reported length changes, and
 * at the state after a failure.
 */
#include "model/strings/TQBibliographyScan.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQString.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQUndoManager.h"
#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <utility>

namespace kavrit {

using namespace modelstring_test;

namespace {

// The "RTF" of these tests is the final text itself; "BAD" does not parse.
class FakeCitationBuilder final : public TQResolvedCitationRTFBuilder {
public:
    void setDefaultAuthorNameColor(const QString&, const TQAuthorColor*) override {}
    void setNoteStreamContextForceMatchNoteStreams(const Ref<Object>&, bool) override {}
    void setBlockFontMatchingPanel(bool) override {}
    void setCheckPostscriptNamesIfKavritRTF(bool) override {}
    void setLanguageOverride(const TQTextLanguage*) override {}
    void buildStyles(const ObjectRef&) override {}
    Ref<const AttributedString> text() const override { return AttributedString::make(parsed); }
    // Each option leaves a visible trace: "12" with '[' gives "[12]", and with both flags set
    // "[12]~^". A bracket of 0 adds nothing, and a character other than '[' is used on both sides.
    Ref<AttributedString> buildResultWithBracketCharacterPartialEncloseSuperscript(char bracket, bool partial,
                                                                                   bool superscript) override {
        QString shown = parsed;
        if (bracket) shown = QChar(bracket) + shown + QChar(bracket == '[' ? ']' : bracket);
        if (partial) shown += QStringLiteral("~");
        if (superscript) shown += QStringLiteral("^");
        return AttributedString::make(shown);
    }
    // Filled by FakeParser and read back by this builder; this is how text gets from one fake to
    // the other.
    QString parsed;
};

// Returns nothing itself: it writes the decoded data into the builder that it shares with the
// caller.
class FakeParser final : public TQRTFParser {
public:
    FakeParser(QByteArray data, Ref<FakeCitationBuilder> builder)
        : data_(std::move(data)), builder_(std::move(builder)) {}
    void parseRTF() override {
        // Raised before the builder is touched, so a failed parse leaves its text empty.
        if (data_.contains("BAD")) TQRaise(QStringLiteral("NSGenericException"), QStringLiteral("broken RTF"));
        builder_->parsed = QString::fromUtf8(data_);
    }

private:
    QByteArray data_;
    Ref<FakeCitationBuilder> builder_;
};

class FakeServices final : public TQCitationBuilderServices, public TQRTFReaderServices {
public:
    // A new builder for each request, so text parsed for one citation cannot show up in the next.
    Ref<TQResolvedCitationRTFBuilder> makeResolvedCitationRTFBuilder(const Dictionary&, const ObjectRef&,
                                                                     bool) const override {
        return makeRef<FakeCitationBuilder>();
    }
    // Trimming makes the filter visible: " Doe, 2020 " must arrive in the citation as "Doe, 2020".
    QString stringByFilteringForTempCitation(const QString& text) const override { return text.trimmed(); }
    Ref<TQRTFIDocumentBuilder> makeDocumentBuilderWithStyleContext(const Ref<TQStyleContext>&) const override {
        return makeRef<FakeCitationBuilder>();
    }
    Ref<TQRTFParser> makeParserWithRTFDataDocumentBuilderProgressNotifier(const QByteArray& data,
                                                                          const Ref<TQRTFIDocumentBuilder>& builder,
                                                                          TQOperationProgressNotifier*) const override {
        // The cast is needed because the parser writes to a member that just the fake builder has,
        // so the builder passed in must be one made by these services.
        return makeRef<FakeParser>(data, refCast<FakeCitationBuilder>(builder));
    }
};

// Keeps the reports in order, each with the start and length of the range as reported and the
// change in length.
class LengthClient final : public TQElementLengthChangeNotificationClient {
public:
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override {
        changes.push_back({changed.range().location.rootOffset, changed.range().length, delta});
    }
    struct Change {
        std::uint64_t offset, length;
        std::int64_t delta;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
};

// One placeholder for each rendered character, end mark included, so the run in the text matches
// what the citation claims to take up.
QString citationRun(const TQExternalCitation& citation) {
    return QString(int(citation.renderedString()->length()), QChar(TQCitationCharacter));
}

void appendCitation(AttributedString& s, const Ref<const TQExternalCitation>& citation) {
    append(s, citationRun(*citation), attrs({{kInlineExternalCitationKey, citation}}));
}

const Ref<const String> kBibliographyTag = String::with(TQBibliographySectionTag);

class BibliographyScan : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    FakeServices services;
    // The hooks are given the address of services, which is therefore declared ahead of them and
    // destroyed after them.
    const ScopedHook<const TQCitationBuilderServices*> builders{TQCitationBuilderServices::servicesHook(), &services};
    const ScopedHook<const TQRTFReaderServices*> readers{TQRTFReaderServices::servicesHook(), &services};
    TQUndoManager undo{nullptr, false};

    Ref<TQString> model(const AttributedString& s) { return TQString::withTextString(s, &undo, true, false); }

    // Both lists are expected to have the same number of entries, one for each citation in
    // document order. With '[' as the bracket, a final text of "12" is shown as "[12]".
    static TQBibliographyScanResults results(QStringList temps, QStringList finals) {
        TQBibliographyScanResults r;
        r.tempCitations = std::move(temps);
        r.finalCitations = std::move(finals);
        // Counted from r, because temps has been moved from by now.
        r.xmlRecords = QStringList(r.tempCitations->size(), QStringLiteral("<record/>"));
        r.bracketCharacter = '[';
        r.forceRenderAsFinal = true;
        return r;
    }
    // A caller that does not care about the index gets a fresh one starting at 0, so each such
    // scan begins with the first entry.
    bool scan(TQString& s, const TQBibliographyScanResults& r, TQBibliographyScanOptions options = {},
              std::uint64_t* index = nullptr) {
        std::uint64_t local = 0;
        // Set here for each scan, whatever the caller passed, so no test of this fixture can skip
        // notes or tables by accident.
        options.digInNotes = options.digInTables = true;
        return s.applyBibliographyScan(r, options, index ? index : &local);
    }
};

// "Doe" and its end mark take 2 to 5, " B" takes 6 and 7, and "Roe" with its mark 8 to 11.
TEST_F(BibliographyScan, CitationsTakeTheResultsOnceAndTheClientHearsOfLengthChanges) {
    auto s = text(QStringLiteral("A "));
    appendCitation(*s, makeCitation(text(QStringLiteral("Doe"))));
    append(*s, QStringLiteral(" B"));
    appendCitation(*s, makeCitation(text(QStringLiteral("Roe"))));
    append(*s, kEOT);
    const auto m = model(*s);
    const auto r =
        results({QStringLiteral(" Doe, 2020 "), QStringLiteral("Roe")}, {QStringLiteral("12"), QStringLiteral("2")});
    LengthClient client;
    std::uint64_t index = 0;
    EXPECT_TRUE(scan(*m, r, {.lengthChangeClient = &client}, &index));
    // The index ends one past the last entry used, which lets a further text carry on from there.
    EXPECT_EQ(index, 2u);
    // "[12]" and its mark need 5 placeholders, and "[2]" and its mark need 4. The runs must follow
    // the rendered length, or offsets in the text would no longer fit the citations.
    EXPECT_EQ(m->getString(), QStringLiteral("A ") + QString(5, QChar(TQCitationCharacter)) + QStringLiteral(" B") +
                                  QString(4, QChar(TQCitationCharacter)) + kEOT);
    const auto first =
        refCast<const TQExternalCitation>(m->attributedString().attributeAtIndex(kInlineExternalCitationKey, 2));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tempCitation()->string(), QStringLiteral("Doe, 2020"));
    EXPECT_EQ(first->renderedString()->string(), QStringLiteral("[12]") + QChar(TQSecondAlternateEndOfTextCharacter));
    EXPECT_EQ(first->xmlRecord(), QStringLiteral("<record/>"));
    EXPECT_TRUE(first->renderAsFinal());
    // Each was 4 long (its text and end mark); the first grew by one, the second kept its length.
    EXPECT_EQ(client.changes, (std::vector<LengthClient::Change>{{2, 4, 1}}));

    // Put back to 0 because the scan continues from the index it is given; at 2 it would find no
    // entries. The scan then reports false but still uses up both entries.
    index = 0;
    EXPECT_FALSE(scan(*m, r, {}, &index)) << "the same results change nothing";
    EXPECT_EQ(index, 2u);
}

// Two citations share a list with one entry, so the second has none to take.
TEST_F(BibliographyScan, ProbingChangesNothingAndShortListsKeepTheirCitations) {
    auto s = text(QStringLiteral("A "));
    const auto doe = makeCitation(text(QStringLiteral("Doe")));
    const auto roe = makeCitation(text(QStringLiteral("Roe")));
    appendCitation(*s, doe);
    appendCitation(*s, roe);
    append(*s, kEOT);
    const auto m = model(*s);
    auto shortLists = results({QStringLiteral("x")}, {QStringLiteral("x")});
    shortLists.forceRenderAsFinal = false;
    std::uint64_t index = 0;
    // A probe answers whether a scan would change something. It says yes here and leaves the text
    // equal to the original.
    EXPECT_TRUE(scan(*m, shortLists, {.justProbe = true}, &index));
    EXPECT_TRUE(m->attributedString().isEqualToAttributedString(*s));

    // Started after the probe, so just the messages of the real scans are counted.
    LogCapture log;
    EXPECT_TRUE(scan(*m, shortLists));
    // The last character is the end mark, and the one before it belongs to the second citation
    // however long the first has become. The pointer check shows that the citation was kept, not
    // rebuilt.
    EXPECT_EQ(m->attributedString().attributeAtIndex(kInlineExternalCitationKey, m->length() - 2).get(), roe.get())
        << "the citation without an entry is kept";
    EXPECT_EQ(log.messages().filter(QStringLiteral("applyBibliographyScan")).size(), 1);

    // RTF that does not parse shows "???".
    const auto bad = results({QStringLiteral("x"), QStringLiteral("y")}, {QStringLiteral("x"), QStringLiteral("BAD")});
    EXPECT_TRUE(scan(*m, bad));
    const auto broken = refCast<const TQExternalCitation>(
        m->attributedString().attributeAtIndex(kInlineExternalCitationKey, m->length() - 2));
    EXPECT_EQ(broken->finalCitation()->string(), QStringLiteral("???"));
    EXPECT_EQ(log.messages().filter(QStringLiteral("Error reading citation RTF: broken RTF")).size(), 1);
}

TEST_F(BibliographyScan, RowGroupsAreCopiedOnlyWhenACellChanges) {
    // Already holds what the scan would give it, down to the bracketed "[F]" and the record, so
    // applying the result to it is no change.
    const auto done = makeRef<TQExternalCitation>(text(QStringLiteral("T")), text(QStringLiteral("[F]")),
                                                  QStringLiteral("<record/>"), TQExternalCitation::Flags{true}, 0);
    const auto stale = makeCitation(text(QStringLiteral("old")));
    const auto cellWith = [&](const Ref<const TQExternalCitation>& c) {
        auto contents = text(QStringLiteral("c "));
        appendCitation(*contents, c);
        return makeRef<FakeCell>(contents);
    };
    const auto unchanged = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cellWith(done)});
    // Kept in a variable so the test can look at the original cell after the scan.
    const auto staleCell = cellWith(stale);
    // The identification is shifted by one so that the two tables have different ones.
    const auto changing = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cellWith(done), staleCell},
                                             unchanged->identification() + 1);
    auto s = text(QStringLiteral("a"));
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, unchanged}}));
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, changing}}));
    append(*s, kEOT);
    const auto m = model(*s);
    // Three entries for three citations: one in the first table and two in the second.
    const auto r = results({QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T")},
                           {QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("F")});

    std::uint64_t index = 0;
    EXPECT_TRUE(scan(*m, r, {.justProbe = true}, &index));
    EXPECT_EQ(m->attributedString().attributeAtIndex(kInlineTableKey, 2).get(), changing.get());

    index = 0;
    EXPECT_TRUE(scan(*m, r, {}, &index));
    // Citations that need no change still use up their entry. If they did not, later citations
    // would take the wrong one.
    EXPECT_EQ(index, 3u);
    // The same object as before: no copy is made of a table in which nothing changed. The next one
    // has one stale cell, and that is enough to copy it.
    EXPECT_EQ(m->attributedString().attributeAtIndex(kInlineTableKey, 1).get(), unchanged.get());
    const auto copy = refCast<const TQTable>(m->attributedString().attributeAtIndex(kInlineTableKey, 2));
    ASSERT_NE(copy.get(), changing.get());
    const auto scanned = refCast<const TQExternalCitation>(
        copy->cells()[1]->contents()->attributeAtIndex(kInlineExternalCitationKey, 2));
    EXPECT_EQ(scanned->tempCitation()->string(), QStringLiteral("T"));
    EXPECT_EQ(staleCell->contents()->attributeAtIndex(kInlineExternalCitationKey, 2).get(), stale.get())
        << "the row group undo holds keeps its text";
}

// The note's placeholder is at 1, ahead of the main text's citation at 2, so the note's citation
// takes the first entry and the main one the second.
TEST_F(BibliographyScan, CitationsInNotesAreReached) {
    auto noteText = text(QStringLiteral("n "));
    appendCitation(*noteText, makeCitation(text(QStringLiteral("old"))));
    const auto note = makeRef<FakeNote>(noteText);
    auto s = text(QStringLiteral("a"));
    append(*s, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, note}}));
    appendCitation(*s, makeCitation(text(QStringLiteral("main"))));
    append(*s, kEOT);
    const auto m = model(*s);
    std::uint64_t index = 0;
    EXPECT_TRUE(scan(*m,
                     results({QStringLiteral("N"), QStringLiteral("M")}, {QStringLiteral("1"), QStringLiteral("2")}),
                     {}, &index));
    const auto inNote =
        refCast<const TQExternalCitation>(note->text()->attributeAtIndex(kInlineExternalCitationKey, 2));
    EXPECT_EQ(inNote->tempCitation()->string(), QStringLiteral("N")) << "the note's citation comes first";
    const auto inMain =
        refCast<const TQExternalCitation>(m->attributedString().attributeAtIndex(kInlineExternalCitationKey, 2));
    EXPECT_EQ(inMain->tempCitation()->string(), QStringLiteral("M"));
}

// Runs once with text and once with none, since an empty document must still get its section break
// in front of the bibliography.
TEST_F(BibliographyScan, TheBibliographyGetsItsOwnTaggedSection) {
    for (const QString& body : {QStringLiteral("Body"), QString()}) {
        const auto m = model(*text(body + kEOT));
        // The citation lists are left unset, so this scan concerns the bibliography alone.
        TQBibliographyScanResults r;
        r.bibliographyString = text(QStringLiteral("Refs"));
        EXPECT_TRUE(scan(*m, r)) << body.toStdString();
        EXPECT_EQ(m->getString(), body + QChar(TQSectionBreakCharacter) + QStringLiteral("Refs") + kEOT);
        const Range section = rangeOfSectionWithTag(m->attributedString(), TQBibliographySectionTag);
        // The section starts after the break and includes the end mark. With "Body" the break is
        // at 4 and the section is at 5 with length 5, for "Refs" and its mark.
        EXPECT_EQ(section, MakeRange(body.size() + 1, 5));
        EXPECT_FALSE(m->attributedString().attributeAtIndex(kSectionTagKey, body.size())) << "the break is untagged";

        r.bibliographyString = text(QStringLiteral("New refs"));
        // The tagged section is found again and refilled. Without the tag, a second run would have
        // no way to tell the bibliography from the author's text.
        EXPECT_TRUE(scan(*m, r));
        EXPECT_EQ(m->getString(), body + QChar(TQSectionBreakCharacter) + QStringLiteral("New refs") + kEOT)
            << "a second run replaces only the content";

        // An empty string asks for removal, which is not the same as no string at all. The content
        // and the tag go, while the section break stays.
        r.bibliographyString = text(QString());
        EXPECT_TRUE(scan(*m, r));
        EXPECT_EQ(m->getString(), body + QChar(TQSectionBreakCharacter) + kEOT);
        EXPECT_EQ(rangeOfSectionWithTag(m->attributedString(), TQBibliographySectionTag).location, kNotFound);
        EXPECT_FALSE(scan(*m, r)) << "nothing left to remove";
    }
}

// The tagged section runs from 2 to 6, four letters and its closing break, with an ordinary
// section after it.
TEST_F(BibliographyScan, AnEmptyBibliographyRemovesATaggedSectionInTheMiddle) {
    auto s = text(QStringLiteral("A") + QChar(TQSectionBreakCharacter));
    append(*s, QStringLiteral("Refs") + QChar(TQSectionBreakCharacter), attrs({{kSectionTagKey, kBibliographyTag}}));
    append(*s, QStringLiteral("C") + kEOT);
    const auto m = model(*s);
    LengthClient client;
    TQBibliographyScanResults r;
    r.bibliographyString = text(QString());
    // The client is passed to the probe too. The single entry in its list at the end shows that
    // probing reports nothing.
    EXPECT_TRUE(scan(*m, r, {.lengthChangeClient = &client, .justProbe = true}));
    EXPECT_TRUE(m->attributedString().isEqualToAttributedString(*s));
    EXPECT_TRUE(scan(*m, r, {.lengthChangeClient = &client}));
    EXPECT_EQ(m->getString(),
              QStringLiteral("A") + QChar(TQSectionBreakCharacter) + QChar(TQSectionBreakCharacter) + "C" + kEOT);
    // The break that closed the section is now at 2 and must lose the tag, or the next scan would
    // take it for a bibliography.
    EXPECT_FALSE(m->attributedString().attributeAtIndex(kSectionTagKey, 2));
    // Reported as the whole section of 5 characters shrinking by 4, which leaves the break.
    EXPECT_EQ(client.changes, (std::vector<LengthClient::Change>{{2, 5, -4}}));
}

// The first change fails while the undo manager snapshots the editing state.
class FailingOnceOwner final : public TQUndoManagerOwner {
public:
    // The flag is cleared before raising, so the first snapshot fails and each later one goes
    // through.
    void snapshotEditingState(UndoManager*) override {
        if (std::exchange(fail_, false)) TQRaise(kInternalInconsistencyException, QStringLiteral("snapshot failed"));
    }

private:
    bool fail_ = true;
};

class ChangeCounter final : public TQStringClient {
public:
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++told; }
    int told = 0;
};

// A failed edit must close the modifications that the scan had opened. Otherwise the model would
// go on as if still inside an edit, and its clients would not hear of later ones.
TEST_F(BibliographyScan, AnEditFailingInsideTheScanLeavesLaterEditsReported) {
    auto s = text(QStringLiteral("A "));
    appendCitation(*s, makeCitation(text(QStringLiteral("Doe"))));
    append(*s, kEOT);
    TQBibliographyScanResults bibliography;
    bibliography.bibliographyString = text(QStringLiteral("Refs"));
    // Citations and the bibliography are written by separate steps, so the failure is tried in
    // each.
    const struct {
        const char* name;
        TQBibliographyScanResults results;
    } cases[] = {
        {"a citation", results({QStringLiteral("Doe")}, {QStringLiteral("1")})},
        {"the bibliography", bibliography},
    };
    for (const auto& c : cases) {
        // New for each case, since an owner fails just once. Owner, manager and model are declared
        // in the order in which each needs the one before.
        FailingOnceOwner owner;
        TQUndoManager failing{&owner, false};
        const auto m = TQString::withTextString(*s, &failing, true, false);
        ChangeCounter counter;
        m->registerClient(&counter);
        EXPECT_THROW(scan(*m, c.results), Exception) << c.name;
        // Back to 0 even though the scan was left by an exception.
        EXPECT_EQ(m->modificationNestingLevel(), 0) << c.name;
        m->insertCharactersAtOffset(QStringLiteral("x"), 0);
        // Exactly one report, for the inserted "x"; the failed scan has told the client nothing.
        EXPECT_EQ(counter.told, 1) << c.name;
        // The counter is declared after the model and so destroyed before it; the model must not
        // keep its address.
        m->unregisterClient(&counter);
    }
}

}  // namespace

}  // namespace kavrit
