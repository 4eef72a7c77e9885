/*
 * Checks that the text reader rebuilds an attributed string from archive XML, mostly by a round
 * trip: a test builds a text, writes it, reads the XML back and compares characters and
 * attributes. Where the writer would not produce the input wanted, a test edits the written XML or
 * puts handwritten markup beside pooled objects cut from a written archive, so that references
 * such as cs-0 still resolve. Test doubles for content kinds and tracked changes have to be
 * registered before the text is written or read.
 */
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQMarkerType.h"

#include "model/styles/TQListLevel.h"

#include "model/strings/TQModelTrackChangesStringAdditions.h"

#include "model/content/TQAttributesChange.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQIndexEnums.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTextBox.h"

#include "base/tests/LogCapture.h"
#include "base/xml/TQXMLDummyTagBuilder.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace fileformattest;

QString eot() { return QString(QChar(TQEndOfTextCharacter)); }
QString ch(char16_t c) { return QString(QChar(c)); }

// A document text of two page ranges, the first with two sections.
Ref<AttributedString> documentText(const Styles& s) {
    // The breaks are characters of the text themselves: the section break is at 3, the return at
    // 7, the page-style break at 13 and the end of text at 18. A reader has to restore 19
    // characters, four of them from the structure of the XML.
    auto text = AttributedString::make();
    append(*text, QStringLiteral("one") + ch(TQSectionBreakCharacter), s.documentRun());
    append(*text, QStringLiteral("two\rthree") + ch(TQPageStyleBreakCharacter), s.documentRun());
    append(*text, QStringLiteral("four") + eot(), s.documentRun());
    return text;
}

TEST(ModelTextReader, DocumentTextRoundTrip) {
    const Styles s;
    const auto text = documentText(s);
    // The reader's 11 is the writer's 3 plus 8, the bit that makes a text end in U+0003. The other
    // round trips of this kind pair 2 with 10 in the same way.
    const QByteArray xml = writeText(*text, 3);
    const auto back = readText(xml, 11);
    ASSERT_TRUE(back) << xml.toStdString();
    // The last page range ends in the end of text; the earlier one in its page-style break.
    EXPECT_EQ(back->string(), text->string());
    EXPECT_TRUE(TQObjectIsDeeplyEqual(back, text, true)) << back->description().toStdString();
}

// Inline elements of a list paragraph, of sections and of two page ranges: each run read carries
// the attributes of every element around it, as the text was written.
TEST(ModelTextReader, InlinesInListsSectionsAndPageRangesRoundTrip) {
    const Styles s;
    const ContentKindsScope kinds;
    // The run attributes as the reader makes them: with the base variation.
    const Ref<Dictionary> run = s.run(
        {{kCharacterStyleVariationKey, ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0))}});
    // The note takes one character, so the text runs: a, note, b, return, c, section break, d,
    // note, page-style break, e, end of text. The first note lies inside the list, the second in
    // the second section.
    auto text = AttributedString::make();
    append(*text, QStringLiteral("a"), run);
    const auto first = makeRef<NoteDouble>(AttributedString::make(QStringLiteral("one") + eot(), s.paragraphRun()));
    text->appendAttributedString(*first->modelString(*run));
    append(*text, QStringLiteral("b\r"), run);
    // Taken before the rest is appended: the list covers a, the note, b and the return, index 0 to
    // 3, so listEnd is 4.
    const std::uint64_t listEnd = text->length();
    append(*text, QStringLiteral("c") + ch(TQSectionBreakCharacter), run);
    append(*text, QStringLiteral("d"), run);
    const auto second = makeRef<NoteDouble>(AttributedString::make(QStringLiteral("two") + eot(), s.paragraphRun()));
    text->appendAttributedString(*second->modelString(*run));
    append(*text, ch(TQPageStyleBreakCharacter) + QStringLiteral("e") + eot(), run);
    // The document attributes are laid over the finished text, so that the note characters, which
    // came in with run attributes, carry them too. The list attributes then go on the first
    // listEnd characters alone.
    text->addAttributesRange(*s.documentRun(), Range{0, text->length()});
    text->addAttributesRange(
        Dictionary{{kListStyleKey, s.list}, {kListLevel, ObjectRef(TQListLevel::listLevelWithValue(1))}},
        Range{0, listEnd});

    const QByteArray xml = writeText(*text, 3);
    ASSERT_TRUE(xml.contains("<list ") && xml.contains("<note") && xml.contains("<section ")) << xml.toStdString();
    const auto back = readText(xml, 11);
    ASSERT_TRUE(back) << xml.toStdString();
    // The strings have to match before the loop below, which walks the length of the written text
    // and uses the same index in the text read.
    ASSERT_EQ(back->string(), text->string());
    // Comparing attributes index by index would not notice a run split in two with equal
    // attributes on both sides; the count of runs does.
    EXPECT_EQ(back->runCount(), text->runCount());
    // Styles and notes are read as new objects: each run has the same keys and deeply equal values.
    const auto keys = [](const Ref<const Dictionary>& attributes) {
        // Sorted so that the comparison does not depend on the order in which a dictionary lists
        // its keys.
        std::vector<QString> all = attributes->allKeys();
        std::sort(all.begin(), all.end());
        return all;
    };
    for (std::uint64_t i = 0; i < text->length(); ++i) {
        const Ref<const Dictionary> read = back->attributesAtIndex(i), written = text->attributesAtIndex(i);
        // The key lists are compared apart from the values: a failure here means an attribute was
        // lost or added, while a failure of the deep comparison alone means that a value changed.
        EXPECT_EQ(keys(read), keys(written)) << i << ": " << read->description().toStdString();
        EXPECT_TRUE(TQObjectIsDeeplyEqual(read, written, true)) << i;
    }
}

TEST(ModelTextReader, TerminatorsAndTheEndOfText) {
    const Styles s;
    const TQKavritXMLContentKinds::Scope scope;
    // Makes image an element the reader knows but gets no object from. The last case needs that:
    // unlike an unknown element, whose runs are still read, it takes the run inside it along.
    TQKavritXMLContentKinds::registerInlineElement(QStringLiteral("image"),
                                                   {TQXMLNullBuilder::builder(), nullptr, nullptr});
    struct Case {
        const char* name;
        const char* root;
        std::uint32_t flags;
        QString expected;
    };
    // With bit 8 a text ends in U+0003, in place of a last return or appended where there is none;
    // the cases with flags 0 and 2 get no such end. In the page-break case the first paragraph
    // reads as a, b and the column break, with no character for the page break, and the empty
    // second paragraph adds just its return.
    const Case cases[] = {
        {"paragraphs end with U+0003",
         "<p style='ps-0'><c style='cs-0'>a</c></p><p style='ps-0'><c style='cs-0'>b</c></p>", 10,
         QStringLiteral("a\rb") + eot()},
        {"runs alone get U+0003 appended", "<c style='cs-0'>a</c>", 8, QStringLiteral("a") + eot()},
        {"an empty text is only U+0003", "", 8, eot()},
        {"a page break then a column break: the last tag wins",
         "<p style='ps-0'><c style='cs-0'>a<page-break/>b<column-break/></c></p><p style='ps-0'><c style='cs-0'/></p>",
         2, QStringLiteral("ab") + ch(TQColumnBreakCharacter) + QStringLiteral("\r")},
        {"document variables 1-20, other indexes passed over",
         "<c style='cs-0'><document-variable index='11'/><document-variable index='21'/></c>", 0, ch(0xF7F5)},
        {"unknown elements are passed over, their runs still read", "<x><c style='cs-0'>a</c></x>", 0,
         QStringLiteral("a")},
        {"an element whose builder makes nothing is passed over whole",
         "<c style='cs-0'>a<image><c style='cs-0'>lost</c></image>b</c>", 0, QStringLiteral("ab")},
    };
    // One paragraph written with flag 2 brings a paragraph style and a character style into the
    // pool, which the cases refer to as ps-0 and cs-0.
    const QByteArray pooled =
        write(TextsRoot({{QStringLiteral("text"), AttributedString::make(QStringLiteral("x\r"), s.paragraphRun()), 2}}))
            .xml;
    // The styles' pooled objects of an archive written with them.
    const QByteArray objects =
        pooled.mid(pooled.indexOf("<pooled-objects>") + 16,
                   pooled.indexOf("</pooled-objects>") - pooled.indexOf("<pooled-objects>") - 16);
    for (const Case& c : cases) {
        const auto back = readText(archiveXML(objects, QByteArray("<text>") + c.root + "</text>"), c.flags);
        // A null result ends the whole test, remaining cases included, because the next check
        // dereferences it. The name tells which case it was.
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->string(), c.expected) << c.name;
    }
}

TEST(ModelTextReader, RunAttributesAndTerminators) {
    const Styles s;
    // Marker and variation are compared by address below, so the checks rely on the lookup by
    // value giving the same object for the same number.
    const ObjectRef marker = TQMarkerType::markerTypeWithValue(3);
    AttributedString text;
    append(text, QStringLiteral("a"), s.paragraphRun());
    // The marker covers b at 1 and the return at 2. The return is not written as run text, so at
    // index 2 the reader has to supply both the character and the marker of the run before it.
    append(text, QStringLiteral("b\r"), s.paragraphRun({{kMarkerKey, marker}}));
    append(text, QStringLiteral("c") + eot(), s.paragraphRun());
    const auto back = readText(writeText(text, 2), 10);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->attributeAtIndex(kMarkerKey, 2).get(), marker.get())
        << "a paragraph whose last run carried a marker ends in a terminator carrying it";
    EXPECT_EQ(back->attributeAtIndex(kCharacterStyleVariationKey, 0).get(),
              TQCharacterStyleVariation::characterStyleVariationWithValue(0))
        << "without flag 16 a missing variation reads as the base one";
    // Flag 16 is given on both sides. The writer leaves the variation out because none is stored,
    // and the reader then leaves the key absent instead of filling in variation 0.
    const auto asStored = readText(writeText(text, 2 | 16), 10 | 16);
    ASSERT_TRUE(asStored);
    EXPECT_FALSE(asStored->attributeAtIndex(kCharacterStyleVariationKey, 0));
}

TEST(ModelTextReader, ListLevelsOnlyInsideLists) {
    const Styles s;
    // Both paragraphs ask for level 2 and differ in the list element around the first. The text
    // reads as "in", a return and "out", so index 0 lies in the list and index 3 is the o of
    // "out".
    const char* root = "<list style='ls-0'><p style='ps-0' list-level='2'><c style='cs-0'>in</c></p></list>"
                       "<p style='ps-0' list-level='2'><c style='cs-0'>out</c></p>";
    AttributedString text;
    // Written for the sake of its pool, which needs a list style for ls-0 to resolve. The level
    // here is 1, so a level 2 in the result can come from the markup alone.
    append(text, QStringLiteral("x\r"),
           s.paragraphRun({{kListStyleKey, s.list}, {kListLevel, ObjectRef(TQListLevel::listLevelWithValue(1))}}));
    const QByteArray full = writeText(text, 2);
    // The opening tag of pooled-objects is 16 characters long with its brackets. The cut starts
    // right behind it, and its length is the distance between the two tags less those 16.
    const QByteArray objects = full.mid(full.indexOf("<pooled-objects>") + 16,
                                        full.indexOf("</pooled-objects>") - full.indexOf("<pooled-objects>") - 16);
    const auto back = readText(archiveXML(objects, QByteArray("<text>") + root + "</text>"), 10);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->attributeAtIndex(kListLevel, 0).get(), TQListLevel::listLevelWithValue(2));
    EXPECT_TRUE(back->attributeAtIndex(kListStyleKey, 0));
    EXPECT_FALSE(back->attributeAtIndex(kListLevel, 3)) << "a list paragraph read outside a list gets no level";
}

TEST(ModelTextReader, Annotations) {
    const Styles s;
    const ContentKindsScope kinds;
    const auto note = makeAnnotation(9, AttributedString::make(QStringLiteral("remark\r"), s.paragraphRun()));
    const ObjectRef annotations = makeRef<Set>(Set{note});
    AttributedString text;
    append(text, QStringLiteral("a"), s.run());
    // The comment lies on b and c, index 1 with length 2. The XML holds it as a start and an end
    // marker, which the reader has to join into one range again.
    append(text, QStringLiteral("bc"), s.run({{kAnnotationsKey, annotations}}));
    append(text, QStringLiteral("d"), s.run());
    const QByteArray xml = writeText(text, 0);
    const auto back = readText(xml, 0);
    ASSERT_TRUE(back) << xml.toStdString();
    Range range;
    const auto* set = objectCast<const Set>(back->attributeAtIndex(kAnnotationsKey, 1, &range).get());
    // Stops the test unless there is exactly one item, since the first item is taken without a
    // further check below.
    ASSERT_TRUE(set && set->count() == 1);
    EXPECT_EQ(range, (Range{1, 2}));
    const auto* read = objectCast<const TQAnnotation>(set->items()[0].get());
    ASSERT_TRUE(read);
    EXPECT_NE(read->annotationID(), 0u) << "a comment read gets an identifier of its own";
    // 14 is 2, 4 and 8 together: paragraphs, no style references expected, and U+0003 at the end.
    // So the closing return of the remark comes back as U+0003.
    EXPECT_EQ(read->content()->string(), QStringLiteral("remark") + eot()) << "its content read with flags 14";
    EXPECT_FALSE(back->attributeAtIndex(kAnnotationsKey, 3));

    // A start without an end is not applied; an end without a start does nothing.
    QByteArray open = xml;
    // The one annotation of this archive is named an-0. Without its end marker the start stays
    // open, and the read must still succeed, with nothing on b.
    open.replace("<annotation-end-marker annotation='an-0'/>", "");
    const auto unapplied = readText(open, 0);
    ASSERT_TRUE(unapplied);
    EXPECT_FALSE(unapplied->attributeAtIndex(kAnnotationsKey, 1));
}

TEST(ModelTextReader, ReferencesThatStopTheRead) {
    const Styles s;
    AttributedString text;
    append(text, QStringLiteral("a\r"), s.paragraphRun());
    // The replacements below match these bytes literally, quotes and attribute order included. If
    // the writer's form changes, they match nothing and the read of the unedited XML succeeds,
    // which fails the test.
    const QByteArray xml = writeText(text, 2);
    struct Case {
        const char* name;
        QByteArray from;
        QByteArray to;
        std::int64_t code;  // -1: the parser's delegate-aborted error
    };
    // The three failures differ: the first gives no reference, the second names an object the pool
    // does not hold, and the third finds an object, but one of the wrong type. The second reports
    // the unarchiver's own error code.
    const Case cases[] = {
        {"a missing character style", "<c style='cs-0'>", "<c>", -1},
        {"a reference to nothing", "<c style='cs-0'>", "<c style='cs-7'>", TQXMLUnarchiver::kPooledObjectNotFound},
        {"a paragraph style where a character style belongs", "<c style='cs-0'>", "<c style='ps-0'>", -1},
    };
    for (const Case& c : cases) {
        // A new copy and a new Error for each case keep one case's edit and failure out of the
        // next.
        QByteArray changed = xml;
        changed.replace(c.from, c.to);
        Error error;
        EXPECT_FALSE(readText(changed, 10, &error)) << c.name;
        if (c.code >= 0) {
            EXPECT_EQ(error.code(), c.code) << c.name;
        } else {
            EXPECT_TRUE(error.isSet()) << c.name;
        }
    }
    QByteArray unstyled = xml;
    // The flags come to 14. Both style references are gone, and a missing character style is what
    // stopped the read in the first case above, where bit 4 was not set.
    unstyled.replace("<c style='cs-0'>", "<c>").replace("<p style='ps-0' dir='ltr'>", "<p>");
    EXPECT_TRUE(readText(unstyled, 10 | 4)) << "no style references are expected with flag 4";
}

TEST(ModelTextReader, CharacterDataAndSelectionSentinels) {
    const Styles s;
    LogCapture log;
    const QByteArray note = QString(QChar(TQNoteCharacter)).toUtf8();
    const QByteArray anchor = QString(QChar(TQSelectionAnchorCharacter)).toUtf8();
    AttributedString text;
    append(text, QStringLiteral("x"), s.run());
    QByteArray xml = writeText(text, 0);
    // The run now holds a, a bare note character, b, a bare anchor and a selection-end tag. The
    // note character has no note element behind it and is replaced by the error text, while the
    // anchor is kept as it came.
    xml.replace("<c style='cs-0'>x</c>", "<c style='cs-0'>a" + note + "b" + anchor + "<selection-end/></c>");
    const auto back = readText(xml, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->string(), QStringLiteral("a[### error - illegal character ###]b") + ch(TQSelectionAnchorCharacter) +
                                  ch(TQSelectionEndCharacter));
    EXPECT_TRUE(log.messages().join('\n').contains("encontered illegal character"));
    // The last character came from the tag, the one before it from character data. In the string
    // both are ordinary sentinel characters; the attribute is what tells them apart.
    const std::uint64_t end = back->length() - 1;
    EXPECT_FALSE(back->attributeAtIndex(kSelectionSentinelKey, end - 1)) << "character data stays a character";
    EXPECT_TRUE(back->attributeAtIndex(kSelectionSentinelKey, end)) << "a tag makes a marked sentinel";

    // Written again, only the marked one becomes a tag.
    const QByteArray again = writeText(*back, 0);
    // Counts the common start of the selection tags, so a tag wrongly written for the anchor would
    // be counted too.
    EXPECT_EQ(again.count("<selection-"), 1);
}

TEST(ModelTextReader, NotesTablesAndCustomInlines) {
    const Styles s;
    const ContentKindsScope kinds;
    AttributedString text;
    // The objects take one character each: a is at 0, the note at 1, the table at 2 and the custom
    // inline at 3. The checks below use these indexes.
    append(text, QStringLiteral("a"), s.run());
    const auto note = makeRef<NoteDouble>(AttributedString::make(QStringLiteral("inside\r"), s.paragraphRun()));
    text.appendAttributedString(*note->modelString(*s.run()));
    append(text, ch(TQTableCharacter), s.run({{kInlineTableKey, table(44, {1, 2})}}));
    append(text, ch(TQCustomInlineCharacter),
           s.run({{kCustomInlineKey, makeRef<CustomInlineDouble>(QStringLiteral("w"))}}));
    const QByteArray xml = writeText(text, 0);

    const auto back = readText(xml, 0);
    ASSERT_TRUE(back) << xml.toStdString();
    EXPECT_EQ(back->string(),
              QStringLiteral("a") + ch(TQNoteCharacter) + ch(TQTableCharacter) + ch(TQCustomInlineCharacter));
    const auto* readNote = objectCast<const NoteDouble>(back->attributeAtIndex(kInlineNoteKey, 1).get());
    ASSERT_TRUE(readNote);
    // 42 is 2, 8 and 32 together: the note's text is read as paragraphs, ends in U+0003 in place
    // of its return, and drops any note nested in it.
    EXPECT_EQ(readNote->text()->string(), QStringLiteral("inside") + eot()) << "note text read with flags 42";
    const auto* readTable = objectCast<const TableDouble>(back->attributeAtIndex(kInlineTableKey, 2).get());
    ASSERT_TRUE(readTable);
    EXPECT_EQ(readTable->rows().identification, 44);
    EXPECT_EQ(readTable->rows().cells.size(), 2u);
    const auto* custom = objectCast<const CustomInlineDouble>(back->attributeAtIndex(kCustomInlineKey, 3).get());
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->word(), QStringLiteral("w"));

    const auto dropped = readText(xml, 32);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->string().count(QChar(TQNoteCharacter)), 0) << "flag 32 drops notes";

    // The last argument reads the same XML as pasted content. Notes are kept here, unlike in the
    // read with flag 32, so the table is at index 2 again.
    const auto pasted = readText(xml, 0, nullptr, true);
    ASSERT_TRUE(pasted);
    const auto* pastedTable = objectCast<const TableDouble>(pasted->attributeAtIndex(kInlineTableKey, 2).get());
    ASSERT_TRUE(pastedTable);
    EXPECT_NE(pastedTable->rows().identification, 44) << "pasted tables get new identifications";

    // Only registered names are read; a name that is not an XML name is never registered.
    QByteArray unknown = xml;
    // The edit gives the element a name that no kind is registered for, so it is passed over as
    // unknown and leaves no character in the text.
    unknown.replace("test-inline", "other-inline");
    const auto withoutCustom = readText(unknown, 0);
    ASSERT_TRUE(withoutCustom);
    EXPECT_FALSE(withoutCustom->string().contains(QChar(TQCustomInlineCharacter)));
    // Started after the reads, so that the count below covers just the two refusals, one message
    // each. "gadget" would do as an XML name and is refused all the same.
    LogCapture log;
    EXPECT_FALSE(TQKavritXMLContentKinds::registerCustomInline(
        QStringLiteral("not a name"), {CustomInlineDouble::xmlBuilder(), [](const Object&) { return true; }}));
    EXPECT_FALSE(TQKavritXMLContentKinds::registerInlineElement(QStringLiteral("gadget"),
                                                                {CustomInlineDouble::xmlBuilder(), nullptr, nullptr}));
    EXPECT_EQ(log.messages().size(), 2);
}

// Hidden records are packed into one U+F40E; expanding gives the text back as it is.
class TrackedChangesDouble final : public TQKavritXMLTrackedChanges {
public:
    struct Pack {
        Range range;
        QString key;
        std::uint32_t breaks;
    };
    // A record of another class fails the cast and counts as not hidden, so the reader leaves it
    // unpacked.
    bool isHidden(const Object& record) const override {
        const auto* r = objectCast<const RecordDouble>(&record);
        return r && r->hidden();
    }
    Ref<const AttributedString> stringByExpandingAllInsertionsDeletions(const AttributedString& text) const override {
        expanded.push_back(text.string());
        return makeRef<AttributedString>(text);
    }
    // Shortens the text by the length of the range less one: packing three characters moves those
    // behind them down by two. The range is noted first, in the positions it had before that.
    void packInsertionDeletionAtRange(AttributedString& text, Range range, const QString& key,
                                      std::uint32_t breaks) const override {
        packs.push_back({range, key, breaks});
        text.replaceCharactersInRangeWithString(range, QString(QChar(0xF40E)));
    }
    // Mutable because the overridden methods are const, while the test needs to see what the
    // writer and the reader asked for.
    mutable QStringList expanded;
    mutable std::vector<Pack> packs;
};

TEST(ModelTextReader, HiddenChangesArePacked) {
    const Styles s;
    const ContentKindsScope kinds;
    const TQKavritXMLContentKinds::Scope scope;
    // The test keeps its own share to look at the recorded calls afterwards. The double is
    // registered before the text is written, since the writer asks it to expand the text.
    const auto tracked = std::make_shared<TrackedChangesDouble>();
    TQKavritXMLContentKinds::registerTrackedChanges(tracked);
    AttributedString text;
    append(text, QStringLiteral("a"), s.documentRun());
    // The deletion covers b, the return and c, index 1 to 3. The XML spreads it over two
    // paragraphs, and the reader has to hand it on as a single range.
    append(text, QStringLiteral("b\rc"), s.documentRun({{kCharacterDeletionKey, makeRef<RecordDouble>(1, true)}}));
    append(text, QStringLiteral("d") + eot(), s.documentRun({{kCharacterInsertionKey, makeRef<RecordDouble>(2)}}));
    const QByteArray xml = writeText(text, 3);
    EXPECT_TRUE(tracked->expanded.contains(text.string())) << "the writer writes the expanded text";
    const auto back = readText(xml, 11);
    ASSERT_TRUE(back) << xml.toStdString();
    // Six characters went in and four come back, as three became one. So d is at 2 and the end of
    // text at 3, the length - 2 and length - 1 of the last checks.
    EXPECT_EQ(back->string(), QStringLiteral("a") + ch(0xF40E) + QStringLiteral("d") + eot());
    ASSERT_EQ(tracked->packs.size(), 1u) << "records that are not hidden stay as they are";
    EXPECT_EQ(tracked->packs[0].range, (Range{1, 3})) << "the deletion across the paragraph break";
    EXPECT_EQ(tracked->packs[0].key, kCharacterDeletionKey);
    EXPECT_EQ(tracked->packs[0].breaks, 7u);
    EXPECT_FALSE(back->attributeAtIndex(kCharacterInsertionKey, back->length() - 1))
        << "the end of text carries no record";
    EXPECT_TRUE(back->attributeAtIndex(kCharacterInsertionKey, back->length() - 2));
}

}  // namespace

// Without any registration: the content model's inline kinds and change records as the program
// reads them.
TEST(ModelTextReader, EveryContentKindIsKnownFromTheStart) {
    const Styles s;
    const auto author =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Bo"), nullptr, 2, true);
    const auto varied = [&](std::initializer_list<Dictionary::Entry> more = {}) {
        auto d = s.paragraphRun(more);
        // A read without flag 16 fills in variation 0. If it were not set here, the text read
        // would have a key that this one lacks, and the deep comparison would fail.
        d->setObjectForKey(ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0)),
                           kCharacterStyleVariationKey);
        return d;
    };
    AttributedString text;
    append(text, QStringLiteral("a"), varied());
    const auto mark = makeRef<TQIndexMark>(QStringLiteral("R-1"), std::nullopt, nullptr, nullptr, 0,
                                           QStringLiteral("see "), std::nullopt);
    text.appendAttributedString(*mark->modelString(*varied()));
    const auto point =
        makeRef<TQStoryPoint>(QStringLiteral("Dawn"), TQStoryPoint::Identifications{{QStringLiteral("C1")}},
                              std::nullopt, 3.5, 2, nullptr, nullptr, 0);
    text.appendAttributedString(*point->modelString(*varied()));
    const auto box = TQTextBox::textBoxWithText(*AttributedString::make(QStringLiteral("in box") + eot(), varied()),
                                                MakeSize(50.5f, 20));
    text.appendAttributedString(*box->modelString(*varied()));
    const auto changed = TQCharacterAttributesChange::withOriginalFullAttributes(author, 7.25, *varied());
    append(text, QStringLiteral("b"), varied({{kCharacterAttributesChange, changed}}));
    const auto inserted = makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, false, author, 8.5);
    append(text, QStringLiteral("c"), varied({{kCharacterInsertionKey, inserted}}));
    const auto hidden =
        makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, true, author, 9, true, nullptr, nullptr);
    // Packing turns the four characters of "gone" into one at the same place, so this index is
    // good for the packed text and for the text read back.
    const std::uint64_t packedAt = text.length();
    append(text, QStringLiteral("gone"), varied({{kCharacterDeletionKey, hidden}}));
    // Packed before writing, so the writer meets the single character and has to bring the deleted
    // words out again. The search for "gone" as run text in the XML checks that.
    packInsertionDeletionAtRangeKeyPossibleBreakCharacters(text, Range{packedAt, 4}, kCharacterDeletionKey, 1);
    append(text, eot(), varied());

    const Written written = write(TextsRoot({{QStringLiteral("text"), makeRef<AttributedString>(text), 2}}));
    EXPECT_EQ(written.invalidPlaceholders, 0u) << written.xml.toStdString();
    for (const char* element : {"<index-mark ", "<story-point ", "<text-box>", "attributes-change='cac-0'",
                                "insertion='cid-", "deletion='cid-", ">gone<"})
        EXPECT_TRUE(written.xml.contains(element)) << element;
    const auto back = readText(written.xml, 10);
    ASSERT_TRUE(back) << written.xml.toStdString();
    EXPECT_EQ(back->string(), text.string()) << "the hidden deletion packed again";
    // Style identifiers take part in this comparison, so a style with the same properties but
    // another identifier would count as a difference.
    EXPECT_TRUE(TQAttributedStringDeepComparator::deeplyCompare(*back, text, {.ignoreStyleIDs = false}));
    const auto* packed =
        objectCast<const TQCharacterInsertionDeletion>(back->attributeAtIndex(kCharacterDeletionKey, packedAt).get());
    ASSERT_TRUE(packed && packed->contents());
    EXPECT_EQ(packed->contents()->string(), QStringLiteral("gone"));
}

// An inline element inserted or deleted while changes were tracked: its run is written with the
// change, and read back with it.
TEST(ModelTextReader, InlineElementsKeepTheirTrackedChanges) {
    const Styles s;
    const auto author =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Bo"), nullptr, 2, true);
    const auto varied = s.paragraphRun(
        {{kCharacterStyleVariationKey, ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0))}});
    const auto mark =
        makeRef<TQIndexMark>(QStringLiteral("R-1"), std::nullopt, nullptr, nullptr, 0, std::nullopt, std::nullopt);
    const auto box =
        TQTextBox::textBoxWithText(*AttributedString::make(QStringLiteral("in box") + eot(), varied), MakeSize(50, 20));
    struct Case {
        // A reference and not a copy: the mark and the box are declared before the cases and have
        // to outlive them.
        const TQInlineElement& element;
        QString key;
        TQCharacterInsertionDeletionType kind;
    };
    const Case cases[] = {{*mark, kCharacterInsertionKey, TQCharacterInsertion},
                          {*box, kCharacterDeletionKey, TQCharacterDeletion}};
    for (const Case& c : cases) {
        AttributedString text;
        append(text, QStringLiteral("a"), varied);
        const std::uint64_t at = text.length();
        text.appendAttributedString(*c.element.modelString(*varied));
        // Added after the element is in the text, so that the change joins the element's own
        // attributes. at is 1, behind the a, and the a at index at - 1 must come back without a
        // record.
        text.addAttributeValueRange(c.key, makeRef<TQCharacterInsertionDeletion>(c.kind, false, author, 8.5),
                                    Range{at, 1});
        append(text, eot(), varied);
        const Written written = write(TextsRoot({{QStringLiteral("text"), makeRef<AttributedString>(text), 2}}));
        const auto back = readText(written.xml, 10);
        ASSERT_TRUE(back) << written.xml.toStdString();
        EXPECT_TRUE(back->attributeAtIndex(c.key, at)) << c.key.toStdString() << ": " << written.xml.toStdString();
        EXPECT_FALSE(back->attributeAtIndex(c.key, at - 1)) << c.key.toStdString();
        EXPECT_TRUE(TQAttributedStringDeepComparator::deeplyCompare(*back, text, {.ignoreStyleIDs = false}))
            << c.key.toStdString();
    }
}

}  // namespace kavrit
