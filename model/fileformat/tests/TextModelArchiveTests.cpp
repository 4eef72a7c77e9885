// The text model root through the document format: a whole document's content in and out, the
// version it was read from, the parts repaired when missing and the text upgrade it asks for.

#include "model/fileformat/FileFormatHooks.h"
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQTextModel.h"
#include "model/content/tests/LegacyTextModelStreams.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQFloat.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <mutex>

namespace kavrit {

namespace {

using namespace fileformattest;

// Closes the texts built here; the note text, the index names and the main text each get their
// own.
const QString kEOT = QString(QChar(TQEndOfTextCharacter));
// Shared by both directions: ModelRoot writes the model under this tag and readModel registers the
// builder and looks up the result with it. The two must agree or nothing is found.
const QString kRootTag = QStringLiteral("text-model");

// The archiver wants a root object that encodes its children by tag. This one has a single child,
// the model, and holds a reference so that the model lives as long as the root does.
class ModelRoot final : public Object, public TQXMLCoding {
public:
    explicit ModelRoot(Ref<const TQTextModel> model) : model_(std::move(model)) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override { coder.encodeObjectWithTag(model_.get(), kRootTag); }

private:
    Ref<const TQTextModel> model_;
};

// Writes the model into a file wrapper whose XML part is main.xml. The temporary root lives until
// the call returns, which is as long as the archiver is given it.
Ref<FileWrapper> package(const Ref<const TQTextModel>& model) {
    return TQXMLArchiver::archivedFileWrapperWithRootObject<TQKavritXMLArchiver>(ModelRoot(model));
}

// Expects a package made by package(), so main.xml must exist; the wrapper is used without a null
// check.
QByteArray mainXML(const FileWrapper& package) {
    return package.fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents();
}

// The unarchiver answers a dictionary of the root's children by tag, and the model is taken out
// under kRootTag. The result is null when unarchiving gives no dictionary or the entry is no text
// model, so callers assert on it before use.
Ref<TQTextModel> readModel(const Ref<const FileWrapper>& package, Error* error = nullptr) {
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            TQKavritXMLUnarchiver>(
            package, TQXMLDictionaryBuilder::builderWithElementBuilders({{kRootTag, TQTextModel::xmlBuilder()}}),
            nullptr, nullptr, false, error);
    const auto d = refCast<const Dictionary>(root);
    return d ? TQTextModelCast(d->rawObjectForKey(kRootTag)) : nullptr;
}

// Reads XML that a test has edited by hand, as one regular file and not a package. No error is
// passed out, so callers print the XML itself on failure.
Ref<TQTextModel> readModel(const QByteArray& xml) { return readModel(FileWrapper::regularFileWithContents(xml)); }

// The XML with the element of the tag (first occurrence, open to close, or the empty form) removed.
QByteArray withoutElement(QByteArray xml, const QByteArray& tag) {
    // Looks for the bare opening tag, so an element with attributes is not found. An empty result
    // means that the tag was missing or not closed. Since an empty input gives an empty output, a
    // chain of calls can be checked once at its end.
    const qsizetype start = xml.indexOf("<" + tag + ">");
    if (start < 0) {
        const QByteArray empty = "<" + tag + "/>";
        const qsizetype at = xml.indexOf(empty);
        return at < 0 ? QByteArray() : xml.remove(at, empty.size());
    }
    const QByteArray close = "</" + tag + ">";
    const qsizetype end = xml.indexOf(close, start);
    // Removes from the opening tag through the closing one. In "a<b>x</b>c" start is 1 and end is
    // 5, the closing tag has 4 characters, so 5 + 4 - 1 = 8 are removed and "ac" remains.
    return end < 0 ? QByteArray() : xml.remove(start, end + close.size() - start);
}

// Records each upgrade the root asks for and passes it on to the format's own coder.
class RecordingCoder final : public TQModelTextCoder {
public:
    // The setup is kept as a bare pointer and serves for comparing identity only. The model that
    // owns it must still be alive when the test looks at the call.
    struct Call {
        int kind;
        std::int64_t version;
        const Object* setup;
    };
    void encodeString(const AttributedString& text, TQXMLEncoder& coder, std::uint32_t flags) const override {
        TQKavritModelTextCoder().encodeString(text, coder, flags);
    }
    Ref<TQXMLObjectBuilding> decoderWithFlags(std::uint32_t flags) const override {
        return TQKavritModelTextCoder().decoderWithFlags(flags);
    }
    // The hook holds a const coder, so this method is const and the record behind it is mutable.
    Ref<const AttributedString> compatibilityProcessText(Ref<const AttributedString> text, int kind,
                                                         std::int64_t version, const Object* setup) const override {
        {
            // The lock ends with this inner block, before the call is passed on. Held longer, it
            // would deadlock if an upgrade came back through this coder, because std::mutex is not
            // recursive.
            const std::lock_guard lock(mutex_);
            calls_.push_back({kind, version, setup});
        }
        return TQKavritModelTextCoder().compatibilityProcessText(std::move(text), kind, version, setup);
    }
    // The main-text upgrades (kind 0).
    std::vector<Call> mainTextCalls() const {
        // Copies under the lock, so the caller can go through the result without it. Other kinds
        // are filtered out, which lets a test count main texts even when the document has notes as
        // well.
        const std::lock_guard lock(mutex_);
        std::vector<Call> out;
        for (const Call& c : calls_)
            if (c.kind == 0) out.push_back(c);
        return out;
    }

private:
    mutable std::mutex mutex_;
    mutable std::vector<Call> calls_;
};

class TextModelArchive : public ::testing::Test {
protected:
    // A model holding every part: a text of two pages' worth with a note and a citation, the note
    // streams, an autotitle setup, a style set, a bibliography setup, and a soup with a story and
    // two indexes, the first with a record holding a sub-record.
    Ref<TQTextModel> wholeModel() {
        auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
        styleSet->addStyle(s.character);
        styleSet->addStyle(s.paragraph);
        styleSet->addStyle(s.section);
        styleSet->addStyle(s.page);
        styleSet->addStyle(noteStyle);

        // The note style is in the style set and is also named by the stream's attributes, so the
        // archive has to bring one style back in two places.
        const Dictionary streamAttributes{{kNoteStyleKey, noteStyle}};
        const auto footnotes = makeRef<TQNoteStream>(QStringLiteral("Footnote"), TQNoteStream::uniqueIdentification(),
                                                     &streamAttributes, QStringLiteral("F"), 1);
        const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{footnotes}, TQFloat::floatWithNumber(60),
                                                              TQBool::yes(), TQBool::no(), nullptr, nullptr);

        // The record number 12 stands both in the citation text and in the record's XML; after
        // reading, recordIDs() is expected to give "12".
        const auto cited = makeRef<TQExternalCitation>(
            AttributedString::make(QStringLiteral("{Smith, 2001 #12}"),
                                   makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, s.character}})),
            nullptr, QStringLiteral("<xml><records><record><rec-number>12</rec-number></record></records></xml>"),
            TQExternalCitation::Flags{}, 0);
        const auto note = TQNote::noteWithTextStream(
            *AttributedString::make(QStringLiteral("a note") + kEOT, s.paragraphRun()), footnotes);

        // The text is put together in pieces. modelString gives the run that stands for the note
        // or the citation, with the document's run attributes passed in so that styles continue
        // across it.
        auto text = AttributedString::make(QStringLiteral("First page"), s.documentRun());
        text->appendAttributedString(*note->modelString(*s.documentRun()));
        append(*text, QStringLiteral(" cites "), s.documentRun());
        text->appendAttributedString(*cited->modelString(*s.documentRun()));
        append(*text, QStringLiteral(".\rSecond paragraph") + kEOT, s.documentRun());

        // The story, the character, the indexes and the records are all created in this one soup,
        // and the same soup goes to the model. The archive refers to the story and the indexes by
        // soup key, so they must be found there.
        auto soup = makeRef<TQSoup>();
        const auto story = TQStory::storyWithSoup(*soup);
        story->setShowStoryPointDetails(true);
        story->addCharacter(*TQStoryCharacter::storyCharacterWithSoup(*soup));
        const auto first = TQIndex::indexWithSoupNameIndexDisplayAttributes(
            *soup, AttributedString::make(QStringLiteral("Names") + kEOT).get(), nullptr);
        const auto second = TQIndex::indexWithSoupNameIndexDisplayAttributes(
            *soup, AttributedString::make(QStringLiteral("Places") + kEOT).get(), nullptr);
        const auto record = TQIndexRecord::indexRecordWithSoup(*soup);
        record->setSortString(QStringLiteral("Smith"));
        const auto subRecord = TQIndexRecord::indexRecordWithSoup(*soup);
        subRecord->setSortString(QStringLiteral("Smith, John"));
        // The nesting gives the reader a second level to restore: "Names" holds "Smith", which
        // holds "Smith, John". The record of the second index stays without a sort string.
        record->addRecord(*subRecord);
        first->addRecord(*record);
        second->addRecord(*TQIndexRecord::indexRecordWithSoup(*soup));

        return makeRef<TQTextModel>(*text, container, makeRef<TQAutotitleSetup>(styleSet.get()), styleSet,
                                    makeRef<TQBibliographySetup>(s.paragraph, s.character, nullptr, true, nullptr),
                                    soup, TQIndexList{first, second}, story, 0);
    }
    // A model of a plain text and nothing else.
    Ref<TQTextModel> plainModel() {
        // Everything optional is passed as null or empty. The model makes its own soup and story
        // in that case, which MissingPartsAreRepairedOrLeftOut checks.
        return makeRef<TQTextModel>(AttributedString(QStringLiteral("Plain") + kEOT, s.documentRun()), nullptr, nullptr,
                                    nullptr, nullptr, nullptr, TQIndexList{}, nullptr, 0);
    }

    // Must stay before noteStyle: members are initialized in the order of declaration, and the
    // note style is made from the character and paragraph styles in here.
    Styles s;
    Ref<TQNoteStyle> noteStyle =
        TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(QStringLiteral("Notes"), s.character, s.paragraph);
};

}  // namespace

TEST_F(TextModelArchive, AWholeModelComesBackDeeplyEqual) {
    const auto model = wholeModel();
    EXPECT_EQ(model->encodedVersion(), 7u);
    const auto written = package(model);
    const QByteArray xml = mainXML(*written);
    EXPECT_TRUE(xml.contains("<text-model version='7'><document-text>")) << xml.toStdString();
    // "<style-set" and "<bibliography-setup" have no closing bracket, so they match with or
    // without attributes.
    for (const char* tag : {"<note-streams>", "<auto-title-setup>", "<soup>", "<style-set", "<bibliography-setup>",
                            "<document-indexes>", "<story>"})
        EXPECT_TRUE(xml.contains(tag)) << tag;

    Error error;
    const auto back = readModel(written, &error);
    ASSERT_TRUE(back) << error.description().toStdString() << xml.toStdString();
    // Styles read back are other objects (the note style compares its own by identity).
    EXPECT_TRUE(back->isDeeplyEqual(*model, true));
    EXPECT_EQ(back->encodedVersion(), 7u);

    // What the root does not compare: the soup with the story, the indexes' records.
    EXPECT_TRUE(back->soup()->isDeeplyEqual(*model->soup(), false));
    // The key is compared with the written model, but the soup ID with the soup just read: the
    // story has to belong to the new soup and not merely look like the old one.
    EXPECT_EQ(back->story()->soupKey(), model->story()->soupKey());
    EXPECT_EQ(back->story()->soupID(), back->soup()->soupID());
    EXPECT_TRUE(back->story()->showStoryPointDetails());
    ASSERT_EQ(back->documentIndexes().size(), 2u);
    const TQIndexRecordList records = back->documentIndexes()[0]->records();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0]->records().size(), 1u);
    EXPECT_EQ(records[0]->records()[0]->sortString(), QStringLiteral("Smith, John"));
    EXPECT_EQ(back->documentIndexes()[1]->records().size(), 1u);

    // The note's stream is the container's, the citation kept its record.
    Range range;
    // Notes and citations are found by their placeholder character in the string; the object
    // itself is the value of the inline attribute at that offset.
    const std::uint64_t noteAt = back->text().string().indexOf(QChar(TQNoteCharacter));
    const auto* note = objectCast<const TQNote>(back->text().attributeAtIndex(kInlineNoteKey, noteAt).get());
    ASSERT_TRUE(note && back->noteStreamContainer());
    // Compares addresses, not contents. A note with a stream of its own would pass a deep
    // comparison and yet miss later changes made to the container's stream.
    EXPECT_EQ(note->noteStream(), static_cast<const Object*>(back->noteStreamContainer()->streams()[0].get()));
    const std::uint64_t citationAt = back->text().string().indexOf(QChar(TQCitationCharacter));
    const auto citation = refCast<const TQExternalCitation>(
        back->text().attributeAtIndex(kInlineExternalCitationKey, citationAt, &range));
    ASSERT_TRUE(citation);
    EXPECT_EQ(citation->recordIDs(), QStringLiteral("12"));

    // Changed in one part, it is not.
    const auto changed = readModel(written);
    // "Third" is as long as the "First" it replaces, so lengths and runs stay the same and only
    // the characters can make the difference. It is done on a second reading, which leaves back
    // untouched for the check below.
    changed->text().replaceCharactersInRangeWithString(MakeRange(0, 5), QStringLiteral("Third"));
    EXPECT_FALSE(changed->isDeeplyEqual(*model, true));
    // The limit was written as 60. This changes back itself, so it has to come after the checks
    // that need it equal to the model.
    back->noteStreamContainer()->setHeightLimitWithUndo(TQFloat::floatWithNumber(61));
    EXPECT_FALSE(back->isDeeplyEqual(*model, true));
}

TEST_F(TextModelArchive, TextWithoutStylesIsWrittenInTheBuiltInOnes) {
    // A document made from nothing: its runs name no page, section, paragraph or character style
    // (or the built-in character style, which has no identifier).
    const Ref<Dictionary> runs[] = {Dictionary::make(),
                                    s.documentRun({{kCharacterStyleKey, TQCharacterStyle::defaultCharacterStyle()}})};
    // One run has no attributes at all, the other is a full run with the built-in character style
    // in place of its own. Both must be written and read without an error.
    for (const Ref<Dictionary>& run : runs) {
        const auto model = makeRef<TQTextModel>(AttributedString(QStringLiteral("Typed") + kEOT, run), nullptr, nullptr,
                                                nullptr, nullptr, nullptr, TQIndexList{}, nullptr, 0);
        Error error;
        const auto back = readModel(package(model), &error);
        ASSERT_TRUE(back) << error.description().toStdString();
        EXPECT_EQ(back->text().string(), QStringLiteral("Typed") + kEOT);
        // The empty run named neither a page nor a section style, so finding both here shows that
        // they were filled in on the way through the archive.
        EXPECT_TRUE(back->text().attributeAtIndex(kPageStyleKey, 0));
        EXPECT_TRUE(back->text().attributeAtIndex(kSectionStyleKey, 0));
    }
}

TEST_F(TextModelArchive, TheVersionReadIsKeptAndSevenIsWritten) {
    const QByteArray xml = mainXML(*package(plainModel()));
    QByteArray five = xml;
    five.replace("<text-model version='7'>", "<text-model version='5'>");
    // QByteArray::replace does nothing when the text is not found. Without this check a change in
    // how the version is written would leave five as a plain version 7 document.
    ASSERT_NE(five, xml);
    const auto read = readModel(five);
    ASSERT_TRUE(read) << five.toStdString();
    EXPECT_EQ(read->encodedVersion(), 5u);
    EXPECT_TRUE(mainXML(*package(read)).contains("<text-model version='7'>"));

    // A missing version reads as 0 and is stored as 7; the main text is upgraded from what was read,
    // with the model's autotitle setup.
    const RecordingCoder coder;
    // Installed only now, so the read of version 5 above is not recorded. The coder is declared
    // before the hook and therefore destroyed after it, which keeps the hook from pointing at a
    // dead object.
    const ScopedHook<const TQModelTextCoder*> installed(TQStyleModelServices::modelTextCoderHook(), &coder);
    // The whole model is needed because the plain one is made without an autotitle setup, and the
    // setup passed to the upgrade is part of what is checked.
    QByteArray none = mainXML(*package(wholeModel()));
    none.replace("<text-model version='7'>", "<text-model>");
    const auto unversioned = readModel(none);
    ASSERT_TRUE(unversioned) << none.toStdString();
    EXPECT_EQ(unversioned->encodedVersion(), 7u);
    ASSERT_TRUE(readModel(five));
    const std::vector<RecordingCoder::Call> calls = coder.mainTextCalls();
    // One main-text upgrade per reading, in order: first the document without a version, then
    // version 5. Writing the whole model in between adds none.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].version, 0);
    // The very setup of the model that was read, so it has to be available before the main text is
    // upgraded.
    EXPECT_EQ(calls[0].setup, unversioned->autotitleSetup().get());
    EXPECT_TRUE(calls[0].setup);
    EXPECT_EQ(calls[1].version, 5);
}

TEST_F(TextModelArchive, MissingPartsAreRepairedOrLeftOut) {
    const auto plain = plainModel();
    // Made without them, a plain model has a soup, a story and no indexes; no style set or
    // bibliography setup is written.
    ASSERT_TRUE(plain->soup() && plain->story());
    EXPECT_EQ(plain->story()->soupID(), plain->soup()->soupID());
    const QByteArray xml = mainXML(*package(plain));
    EXPECT_FALSE(xml.contains("<style-set")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("<bibliography-setup")) << xml.toStdString();

    // Without "soup" and "story": a new soup holding a new story, both written again.
    const QByteArray bare = withoutElement(withoutElement(xml, "soup"), "story");
    // Empty if either element was missing from the XML, in which case the rest of the test would
    // prove nothing.
    ASSERT_FALSE(bare.isEmpty()) << xml.toStdString();
    ASSERT_FALSE(bare.contains("<story>"));
    const auto repaired = readModel(bare);
    ASSERT_TRUE(repaired) << bare.toStdString();
    ASSERT_TRUE(repaired->soup() && repaired->story());
    EXPECT_EQ(repaired->story()->soupID(), repaired->soup()->soupID());
    // The new story must be filed in the new soup under its own key. Otherwise the next writing
    // would put out a key that cannot be looked up again.
    EXPECT_TRUE(repaired->soup()->storageObjectForKey(repaired->story()->soupKey()));
    EXPECT_TRUE(repaired->documentIndexes().empty());
    const QByteArray again = mainXML(*package(repaired));
    EXPECT_TRUE(again.contains("<soup>") && again.contains("<story>")) << again.toStdString();

    // Keys the soup does not hold: that index is left out, the other read; a story key that does
    // not resolve gives a new story. The document is read.
    const auto whole = wholeModel();
    QByteArray stray = mainXML(*package(whole));
    const QByteArray firstKey = whole->documentIndexes()[0]->soupKey().toUtf8();
    const QByteArray storyKey = whole->story()->soupKey().toUtf8();
    // The replacements below depend on the key being written in exactly this form, so that is made
    // sure of first.
    ASSERT_TRUE(stray.contains("<element>" + firstKey + "</element>"));
    stray.replace("<element>" + firstKey + "</element>", "<element>no-such-key</element>");
    // The story element now carries the key of the first index. That names an object of the wrong
    // kind, which has to be treated like a key that is not there.
    stray.replace("<story>" + storyKey + "</story>", "<story>" + firstKey + "</story>");
    const auto partial = readModel(stray);
    ASSERT_TRUE(partial) << stray.toStdString();
    ASSERT_EQ(partial->documentIndexes().size(), 1u);
    // The index that remains is the second of the original, not the first under some other key.
    EXPECT_EQ(partial->documentIndexes()[0]->soupKey(), whole->documentIndexes()[1]->soupKey());
    ASSERT_TRUE(partial->story());
    // The replacement story has a key of its own, neither the one that was lost nor the stray one
    // borrowed from the index.
    EXPECT_NE(partial->story()->soupKey(), storyKey);
    EXPECT_NE(partial->story()->soupKey(), whole->documentIndexes()[0]->soupKey());

    // Without a text there is no model.
    EXPECT_FALSE(readModel(withoutElement(xml, "document-text")));
}

// ---- Documents of the single-file form

namespace {

// The application's defaults: a style set and an autotitle setup of its own.
class DefaultsDelegate final : public TQEditGlobalDelegate {
public:
    // Public so that tests can compare by address what the model took. It must be declared before
    // setup, which is made from it. The methods not concerned with these two give empty answers.
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Defaults"));
    Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(styleSet.get());

    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override { return nullptr; }
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet&) const override { return setup; }
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t) const override { return nullptr; }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 0; }
    bool resolveRTFFontTable(Object&, bool, bool) const override { return false; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override { return nullptr; }
};

const QString kFF = QString(QChar(0x000C));

// Makes a model from a typed stream of the given version. The flags say, page by page, whether a
// header is shown. The form feed is at offset 8 and the second page starts at 9. An object of
// another type gives null.
Ref<TQTextModel> decodeLegacy(int version, const std::vector<bool>& pageHeaders) {
    const QByteArray bytes = legacystreams::textModelStream(
        version, QStringLiteral("Page one") + kFF + QStringLiteral("Page two") + kEOT, pageHeaders);
    return TQTextModelCast(TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, TQContentLegacyClasses()).get());
}

}  // namespace

TEST(TextModelConversion, APageModelDocumentTakesTheDefaultsAndItsPageRangesOnce) {
    DefaultsDelegate delegate;
    const ScopedHook<TQEditGlobalDelegate*> installed(TQEditGlobalDelegateManager::delegateHook(), &delegate);
    // The first page has a header and the second has not. Since the pages differ, the form feed
    // between them has to become a page style break.
    const auto model = decodeLegacy(2, {true, false});
    ASSERT_TRUE(model && model->needToConvertFrom19());
    model->convertFromOldFormatIfNeededWithDocumentInfo(nullptr);
    EXPECT_EQ(model->styleSet(), delegate.styleSet);
    EXPECT_EQ(model->autotitleSetup(), delegate.setup);
    // The conversion clears the flag and drops the old page models, and that state is what makes
    // the second call below harmless.
    EXPECT_FALSE(model->needToConvertFrom19());
    EXPECT_TRUE(model->oldPageModels().empty());
    const QString converted =
        QStringLiteral("Page one") + QChar(TQPageStyleBreakCharacter) + QStringLiteral("Page two") + kEOT;
    // The break takes the place of the form feed one for one, so offsets do not move: 0 lies in
    // the first page and 10 is the second character of "Page two".
    EXPECT_EQ(model->text().string(), converted);
    EXPECT_EQ(model->text().attributeAtIndex(kOddHeaderVisibleOverride, 0).get(), TQBool::yes());
    EXPECT_EQ(model->text().attributeAtIndex(kOddHeaderVisibleOverride, 10).get(), TQBool::no());

    // Once only: a second call changes nothing.
    const auto before = makeRef<AttributedString>(model->text());
    model->convertFromOldFormatIfNeededWithDocumentInfo(nullptr);
    // Compared with a copy, because text() refers to the live text and would otherwise be compared
    // with itself. Pages and sections are included because the conversion wrote page attributes.
    EXPECT_TRUE(TQAttributedStringDeepComparator::deeplyCompare(model->text(), *before, {.doPagesAndSections = true}));

    // Converted, it is written with the style set and the setup it took.
    const QByteArray xml = mainXML(*package(model));
    EXPECT_TRUE(xml.contains("<style-set>") && xml.contains("<auto-title-setup>")) << xml.toStdString();
}

TEST(TextModelConversion, WhatTheDocumentHoldsIsKeptAndWithoutADelegateNothingIsFilledIn) {
    {
        // The inner block takes the delegate away again before the second half, which needs none
        // to be installed.
        DefaultsDelegate delegate;
        const ScopedHook<TQEditGlobalDelegate*> installed(TQEditGlobalDelegateManager::delegateHook(), &delegate);
        const auto own = decodeLegacy(6, {});
        ASSERT_TRUE(own && own->styleSet() && own->autotitleSetup());
        const Ref<TQStyleSet> styleSet = own->styleSet();
        const Ref<TQAutotitleSetup> setup = own->autotitleSetup();
        own->convertFromOldFormatIfNeededWithDocumentInfo(nullptr);
        // A delegate with defaults is installed and still the document's own objects stay:
        // defaults fill gaps and do not replace.
        EXPECT_EQ(own->styleSet(), styleSet);
        EXPECT_EQ(own->autotitleSetup(), setup);
        // No page flags were given, so there are no old pages to convert and the form feed stays
        // in the text.
        EXPECT_EQ(own->text().string(), QStringLiteral("Page one") + kFF + QStringLiteral("Page two") + kEOT);
    }
    // A hook made without a value leaves no delegate installed for the rest of the test.
    const ScopedHook<TQEditGlobalDelegate*> none(TQEditGlobalDelegateManager::delegateHook());
    const LogCapture log;
    // This version brings its own autotitle setup but no style set. With no delegate to ask, the
    // style set stays missing and a message is logged.
    const auto model = decodeLegacy(4, {false, true});
    ASSERT_TRUE(model && model->autotitleSetup());
    model->convertFromOldFormatIfNeededWithDocumentInfo(nullptr);
    EXPECT_FALSE(model->styleSet());
    EXPECT_FALSE(log.messages().isEmpty());
    // The pages are converted all the same.
    EXPECT_FALSE(model->needToConvertFrom19());
    // Offset 8 is the character after "Page one", where the form feed was.
    EXPECT_EQ(model->text().string().at(8).unicode(), TQPageStyleBreakCharacter);
}

}  // namespace kavrit
