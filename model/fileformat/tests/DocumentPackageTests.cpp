// The document package: a whole document dictionary through the folder, zipped and gzip forms,
// the style set it is matched against, the saved selection and the adjustments of reading.

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQModelTrackChangesStringAdditions.h"
#include "model/strings/TQSASelectionSentinel.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/content/TQTextModel.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/content/tests/GraphicsTestSupport.h"

#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQStyleList.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQDeepComparison.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQPrintInfo.h"
#include "base/tests/LogCapture.h"
#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/TQNSDataZip.h"
#include "base/zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include "platform/foundation/Hook.h"

#include <QColor>
#include <QImage>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace kavrit {

namespace {

using namespace fileformattest;

// Texts in these tests end with it, those inside cells, notes, comments and text boxes too, so a
// nested text is compared with it included.
const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// The pointer is not owned: the reference from the lookup is a temporary, so the dictionary has to
// stay alive for as long as the pointer is used.
const TQTextModel* textModelOf(const Dictionary& d) {
    return TQTextModelCast(d.objectForKey(kDocumentDictTextModelKey).get()).get();
}

// The model with another text and the same parts.
Ref<TQTextModel> withText(const TQTextModel& model, const AttributedString& text) {
    // The note stream container is passed on with the rest, so notes carried over in the new text
    // still belong to streams the model lists.
    return makeRef<TQTextModel>(text, model.noteStreamContainer(), model.autotitleSetup(), model.styleSet(),
                                model.bibliographySetup(), model.soup(), model.documentIndexes(), model.story(),
                                model.encodedVersion());
}

// Style sets by ID, recording what is asked.
class Resolver final : public TQStyleSetResolver {
public:
    // An unknown ID is recorded too and answered with null; that is how a test tells "asked and
    // not found" from "not asked".
    Ref<TQStyleSet> styleSetWithID(const QString& styleSetID) const override {
        asked.push_back(styleSetID);
        const auto it = sets.find(styleSetID);
        return it == sets.end() ? nullptr : it->second;
    }
    // Not recorded, so `asked` speaks of lookups by ID alone.
    Ref<TQStyleSet> defaultStyleSet() const override { return defaultSet; }
    std::map<QString, Ref<TQStyleSet>> sets;
    Ref<TQStyleSet> defaultSet = makeRef<TQStyleSet>(QStringLiteral("Factory"));
    // Mutable because the lookup that fills it is const. It grows over the resolver's whole life;
    // a test that wants the requests of one reading clears it first.
    mutable std::vector<QString> asked;
};

// Empty bytes when the package has no "main.xml", so a wrong package shows up as a failed
// comparison in the test and not as a null access.
QByteArray mainXML(const FileWrapper& package) {
    const Ref<FileWrapper> main = package.fileWrapperNamed(QStringLiteral("main.xml"));
    return main ? main->regularFileContents() : QByteArray();
}

// Every regular file of a folder by path.
void collectFiles(const FileWrapper& folder, const QString& prefix, std::map<QString, QByteArray>& out) {
    // Paths are built from the folder names on the way down: a file "x" in "Images" is listed as
    // "Images/x". Entries are added to what `out` already holds, so a caller that compares two
    // packages starts with an empty map for each.
    for (const auto& [name, child] : folder.fileWrappers()) {
        if (child->isDirectory())
            collectFiles(*child, prefix + name + u'/', out);
        else if (child->isRegularFile())
            out[prefix + name] = child->regularFileContents();
    }
}

// Builds one document that uses every kind of style and most kinds of content, then wraps it in a
// full dictionary. The members are initialised in the order they stand in, and later ones use
// earlier ones: the note style needs the styles in `s`, the set and the note streams need the note
// style, and the floating box needs para(). Moving a member up can therefore use another before it
// exists.
class DocumentPackage : public ::testing::Test {
protected:
    Styles s;
    // Made apart from the styles in `s` because it refers to two of them, and both the style set
    // and the note streams need this same object.
    Ref<TQNoteStyle> noteStyle =
        TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(QStringLiteral("Notes"), s.character, s.paragraph);
    // One style of each of the seven kinds.
    Ref<TQStyleSet> styleSet = [this] {
        auto set = makeRef<TQStyleSet>(QStringLiteral("Set"));
        set->addStyle(s.character);
        set->addStyle(s.paragraph);
        set->addStyle(s.list);
        set->addStyle(s.section);
        set->addStyle(noteStyle);
        // The index style is made with the set it belongs to, so the set has to exist before its
        // styles are complete.
        set->addStyle(makeRef<TQIndexStyle>(QStringLiteral("Index"), *set));
        set->addStyle(s.page);
        return set;
    }();
    // Footnotes and endnotes share the note style but get an identification each, which keeps the
    // two streams apart.
    Ref<TQNoteStream> stream(const char* name) const {
        const Dictionary attributes{{kNoteStyleKey, noteStyle}};
        return makeRef<TQNoteStream>(QString::fromUtf8(name), TQNoteStream::uniqueIdentification(), &attributes,
                                     QStringLiteral("F"), 1);
    }
    Ref<TQNoteStream> footnotes = stream("Footnote");
    Ref<TQNoteStream> endnotes = stream("Endnote");
    // One author object for the comment, the deletion and the author list in dictionary(), so the
    // saved list names the author the text refers to.
    Ref<const TQChangeAuthor> ann =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Ann"), nullptr, 1, true);
    // Null until model() runs and replaced by each further call, so comparisons with it hold for
    // the latest model.
    Ref<const TQTable> table;
    // "Intro " takes indexes 0 to 5, so the table's placeholder stands at 6. A change to that
    // opening text has to change this number as well.
    const std::uint64_t tableOffset = 6;

    // Page range, section and paragraph attributes; the page range holds a floating text box.
    Ref<const TQFloatingElementsContainer> floating = [this] {
        // 120.25, 72.5 and 100.125 are sums of powers of two and so exact in binary; the first
        // test can compare the origin with plain equality after it has been through text.
        auto box = TQTextBox::textBoxWithText(*AttributedString::make(QStringLiteral("boxed") + kEOT, para()),
                                              MakeSize(120.25f, 40));
        return TQFloatingElementsContainer::floatingElementsContainerWithElement(makeRef<TQFloatingElement>(
            box, TQFloatingElement::generateUniqueElementID(), 0, MakePoint(72.5f, 100.125f)));
    }();
    // The attributes as the reader makes them: with the base variation.
    Ref<Dictionary> para() const {
        // The deep comparisons need this: without the variation here, the text read back would
        // carry an entry that the text it is compared with lacks.
        return s.paragraphRun(
            {{kCharacterStyleVariationKey, ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0))}});
    }
    Ref<Dictionary> run(std::initializer_list<Dictionary::Entry> more = {}) const {
        // `more` goes in first, the paragraph attributes and the floating container after it.
        // Since model() uses run() for all of its main text, the floating elements cover the page
        // range without a gap, and index 0 is enough to find them.
        auto d = s.documentRun(more);
        d->addEntriesFromDictionary(*para());
        d->setObjectForKey(floating, kFloatingElementsKey);
        return d;
    }

    // "Intro " + table (cell 0 "first cell", cell 1 "second") + a footnote + "commented" under a
    // comment + "gone" hidden deleted (packed) + an endnote + ".", then a list paragraph "item "
    // and a picture.
    Ref<TQTextModel> model() {
        // The pieces are appended strictly in reading order, and the tests rely on where they
        // land: the table at 6, and the packed deletion and the picture found by their placeholder
        // characters.
        auto text = AttributedString::make(QStringLiteral("Intro "), run());
        std::vector<Ref<const TQTableCell>> cells{
            makeRef<TQTableCell>(TQGridRectMake(0, 0, 1, 1),
                                 AttributedString::make(QStringLiteral("first cell") + kEOT, para())),
            makeRef<TQTableCell>(TQGridRectMake(1, 0, 1, 1),
                                 AttributedString::make(QStringLiteral("second") + kEOT, para()))};
        // One row 20.3 high with two columns, 60.5 and 80.1 wide. 80.1 and 20.3 have no exact
        // binary form, so comparing them after reading checks that the written decimals lead back
        // to the same float. 4242 is the identification looked for later.
        table = makeRef<TQTable>(cells, TQTableGrid({60.5f, 80.1f}, {20.3f}, 0, false), 0, 0, 4242);
        text->appendAttributedString(*table->modelString(*run()));
        text->appendAttributedString(
            *TQNote::noteWithTextStream(*AttributedString::make(QStringLiteral("foot") + kEOT, para()), footnotes)
                 ->modelString(*run()));
        // A comment's text is stored without styles.
        auto unstyled = para();
        // Both style keys are taken out so that the comment's text, which comes back without them,
        // can still equal this one.
        unstyled->removeObjectForKey(kCharacterStyleKey);
        unstyled->removeObjectForKey(xml_paragraph_style);
        const auto comment = makeRef<TQAnnotation>(
            ann, 12.25, AttributedString::make(QStringLiteral("remark") + kEOT, unstyled).get(), 7);
        append(*text, QStringLiteral("commented"), run({{kAnnotationsKey, makeRef<Set>(Set{comment})}}));
        // Noted before the append, so that Range{gone, 4} covers exactly the four letters of
        // "gone". Another word would need another length.
        const std::uint64_t gone = text->length();
        const auto deletion =
            makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, false, ann, 99.5, true, nullptr, nullptr);
        append(*text, QStringLiteral("gone"), run({{kCharacterDeletionKey, deletion}}));
        // Packing moves the four letters into the contents of the deletion and leaves one
        // placeholder, 0xF40E, in the main text. It is done at once, while the range still ends
        // the text; what follows is then appended after the placeholder.
        packInsertionDeletionAtRangeKeyPossibleBreakCharacters(*text, Range{gone, 4}, kCharacterDeletionKey, 7);
        text->appendAttributedString(
            *TQNote::noteWithTextStream(*AttributedString::make(QStringLiteral("end") + kEOT, para()), endnotes)
                 ->modelString(*run()));
        // The carriage return ends this paragraph, so the list attributes of the next piece start
        // with a paragraph of their own.
        append(*text, QStringLiteral(".\r"), run());
        // A list paragraph with a picture (its data goes to "Images").
        const Ref<Dictionary> item =
            run({{kListStyleKey, s.list}, {kListLevel, ObjectRef(TQListLevel::listLevelWithValue(1))}});
        append(*text, QStringLiteral("item "), item);
        QImage pixels(8, 6, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; filling them gives the picture the same content on
        // every run. Alpha 128 makes it half transparent, so the alpha channel is part of what is
        // stored.
        pixels.fill(QColor(200, 40, 40, 128));
        text->appendAttributedString(
            *TQInlineImage::scalingInlineImage(
                 TQImageData::withImage(graphicstest::pixelsOf(pixels), QStringLiteral("Dot")), MakeSize(16, 12), 0)
                 ->modelString(*item));
        // The end-of-text character belongs to the last paragraph and so carries the list
        // attributes as well.
        append(*text, kEOT, item);
        // These have to be the very streams the two notes above were made with; the reading is
        // later checked for two streams.
        const auto streams =
            makeRef<TQNoteStreamContainer>(TQNoteStreamList{footnotes, endnotes}, TQFloat::floatWithNumber(60),
                                           TQBool::yes(), TQBool::no(), nullptr, nullptr);
        // The arguments follow the order seen in withText: after the style set come no
        // bibliography setup, no soup, no indexes, no story, and 0 as the encoded version.
        return makeRef<TQTextModel>(*text, streams, makeRef<TQAutotitleSetup>(styleSet.get()), styleSet, nullptr,
                                    nullptr, TQIndexList{}, nullptr, 0);
    }
    // A model of one end-of-text character.
    Ref<TQTextModel> blankModel() const {
        // Without notes, table or pictures, main.xml is the whole content of the package, which
        // suits tests that damage or enlarge that file.
        return makeRef<TQTextModel>(*AttributedString::make(kEOT, s.documentRun()), nullptr,
                                    makeRef<TQAutotitleSetup>(styleSet.get()), styleSet, nullptr, nullptr,
                                    TQIndexList{}, nullptr, 0);
    }

    // The document of the text model archived as a package folder and read back (its style set
    // resolved); null, with the failure added, when either fails.
    Ref<Dictionary> writtenAndReadBack(const Ref<TQTextModel>& textModel) const {
        Error error;
        const Ref<FileWrapper> folder =
            TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary(textModel), &error);
        if (!folder) {
            ADD_FAILURE() << error.text().toStdString();
            return nullptr;
        }
        // The resolver lives for this call alone; it is handed over as a plain pointer, and the
        // dictionary returned is what the caller keeps.
        Resolver resolver;
        resolver.sets[styleSet->stylesetID()] = styleSet;
        Ref<Dictionary> back =
            documentDictionaryFromPackageFileWrapper(folder, {.styleSetResolver = &resolver}, &error);
        if (!back) ADD_FAILURE() << error.text().toStdString();
        return back;
    }
    // The whole dictionary around a text model.
    Ref<Dictionary> dictionary(const Ref<TQTextModel>& textModel) const {
        // Each call builds a new dictionary from the same values. A test may therefore change one
        // before saving, or build a second one as the expected result, without the two affecting
        // each other.
        auto d = Dictionary::make();
        d->setObjectForKey(textModel, kDocumentDictTextModelKey);
        d->setObjectForKey(TQKavritDocumentSetup::defaultDocumentSetup(), kDocumentDictDocumentSetupKey);
        d->setObjectForKey(TQPrintInfo::defaultPrintInfo(), kDocumentDictPrintInfoKey);
        d->setObjectForKey(box(QStringLiteral("apa")), kDocumentDictBibliographyFormatIdentifierKey);
        d->setObjectForKey(ObjectRef(TQBool::yes()), kDocumentDictLiveBibliographyOnKey);
        auto view = Dictionary::make();
        view->setObjectForKey(dictionaryWithDocumentViewOptions(0x1 | kTQDocumentViewReferenceFrame),
                              kViewShowOptionsKey);
        view->setObjectForKey(dictionaryWithWindowViewOptions(kTQWindowViewRuler), kViewNormalViewOptionsKey);
        // 125.5 is exact in float and in double, so widening it here and writing it as text leave
        // nothing to round.
        view->setObjectForKey(Number::withDouble(125.5f), kViewZoomKey);
        view->setObjectForKey(ObjectRef(TQZoomMode::zoomModeWithValue(1)), kViewZoomModeKey);
        view->setObjectForKey(box(QStringLiteral("{{10, 20}, {600, 800}}")), kViewWindowPositionKey);
        d->setObjectForKey(view, kDocumentDictViewOptionsKey);
        auto misc = Dictionary::make();
        misc->setObjectForKey(Number::withInt(1), QStringLiteral("pdf-export-outline"));
        d->setObjectForKey(misc, kDocumentDictMiscSettingsKey);
        auto track = Dictionary::make();
        // The mode is kept as a string and turned back into a number by trackChangesModeValue; 2
        // goes in here and 2 is expected after reading.
        track->setObjectForKey(box(stringWithTrackChangesMode(2)), kTrackChangesModeKey);
        track->setObjectForKey(makeRef<Array>(Array{ann}), kTrackChangesAuthorsKey);
        track->setObjectForKey(ObjectRef(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1)),
                               kTrackChangesDisplayModeKey);
        d->setObjectForKey(track, kDocumentDictTrackChangesKey);
        d->setObjectForKey(makeRef<Array>(Array{box(QStringLiteral("Kavrit"))}), kDocumentDictIgnoredWordsKey);
        return d;
    }
};

}  // namespace

// One document is saved with its selection marked, then read from a folder, an unzipped archive
// and a folder with gzipped XML. Each reading is compared with the unmarked model and saved again,
// which must give the first save's bytes. A last reading leaves the picture's file out.
TEST_F(DocumentPackage, AWholeDocumentComesBackFromEveryPackageForm) {
    const Ref<TQTextModel> original = model();
    // The selection: "cell" of the first cell, marked in a copy of the text the save archives.
    const TQTextLocationRange selection = TQTextLocationRangeMake(4, TQTextLocationMakeTableCell(tableOffset, 0, 6));
    // "first " is six characters, so offset 6 in cell 0 with length 4 selects "cell". The marks go
    // into a copy: were they put into the live cell, the model the readings are compared with
    // would hold them too.
    const Ref<AttributedString> marked =
        attributedStringByInsertingSelectionSentinels(original->text(), selection, nullptr);
    const Ref<TQTextModel> saved = withText(*original, *marked);
    EXPECT_EQ(table->cells()[0]->contents()->string(), QStringLiteral("first cell") + kEOT) << "live cell untouched";

    Error error;
    const Ref<FileWrapper> folder =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary(saved), &error);
    ASSERT_TRUE(folder) << error.text().toStdString();
    const QByteArray xml = mainXML(*folder);
    // This attribute is what the reader takes the ID from when it asks the resolver for a set.
    EXPECT_TRUE(xml.contains(("style-set-id='" + styleSet->stylesetID() + "'").toUtf8()))
        << xml.left(300).toStdString();
    EXPECT_TRUE(xml.contains("<selection-anchor/>")) << "the sentinels are stored as tags";
    for (const char* element :
         {"<table>", "<image>", "<note ", "<annotation-start-marker", "<floating-elements>", "<text-box>",
          "deletion='cid-0'", "<page-style ", "<index-style ", "<note-style ", "<list-style "})
        EXPECT_TRUE(xml.contains(element)) << element;
    EXPECT_FALSE(xml.contains("### error")) << "every placeholder written as its element";

    // The baseline for the rewrites at the end of the loop, collected before anything is read.
    std::map<QString, QByteArray> files;
    collectFiles(*folder, QString(), files);
    EXPECT_EQ(files.size(), 2u) << "main.xml and the picture";
    // The folder goes through real zip bytes here: zipping gives a regular file, and its contents
    // alone are turned back into a package.
    const Ref<FileWrapper> zipped = fileWrapperByZipping(*folder);
    const Ref<const FileWrapper> unzipped =
        TQXMLUnarchiver::fileWrapperWithFileWrapperData(zipped->regularFileContents());
    ASSERT_TRUE(unzipped);
    // "main.xml.gz" (a member as "gzip -n" writes it: no name, time 0) in place of "main.xml",
    // beside the pictures.
    const auto gzOnly = FileWrapper::directoryWithFileWrappers({});
    gzOnly->addRegularFileWithContents(*gzip_compress(xml), QStringLiteral("main.xml.gz"));
    // The picture's file stays under the same folder name beside the gzipped XML; without it the
    // picture would read as missing, as in the last part of the test.
    gzOnly->addFileWrapper(folder->fileWrapperNamed(QStringLiteral("Images")));

    Resolver resolver;
    resolver.sets[styleSet->stylesetID()] = styleSet;
    for (const Ref<const FileWrapper>& package :
         {Ref<const FileWrapper>(folder), unzipped, Ref<const FileWrapper>(gzOnly)}) {
        Ref<TQDocumentStyleEnvironment> environment;
        // Starts at a value other than the expected 0, so a reader that leaves it unset fails the
        // check.
        std::int64_t delta = 99;
        const Ref<Dictionary> back = documentDictionaryFromPackageFileWrapper(
            package, {.styleEnvironment = &environment, .formatVersionDelta = &delta, .styleSetResolver = &resolver},
            &error);
        ASSERT_TRUE(back) << error.text().toStdString();
        EXPECT_EQ(delta, 0);
        ASSERT_TRUE(environment);
        // Compares the objects themselves: the environment must hold the resolver's set and not an
        // equal one built from the file.
        EXPECT_EQ(environment->styleSet().get(), styleSet.get());
        const TQTextModel* read = textModelOf(*back);
        ASSERT_TRUE(read);
        // The whole content as it was, the sentinels taken out.
        EXPECT_EQ(read->text().string(), original->text().string());
        // Compared with the unmarked model, not with the one saved, so a sentinel left behind in a
        // cell would also show.
        EXPECT_TRUE(read->isDeeplyEqual(*original, false));

        // The parts one by one, so a difference is named.
        const auto* readTable =
            objectCast<const TQTable>(read->text().attributeAtIndex(kInlineTableKey, tableOffset).get());
        ASSERT_TRUE(readTable);
        EXPECT_EQ(readTable->identification(), 4242u);
        EXPECT_EQ(readTable->grid()->columns(), table->grid()->columns()) << "widths exact in single precision";
        EXPECT_EQ(readTable->grid()->rows(), table->grid()->rows());
        // The index comes from the string of the unmarked model; it fits the text read because the
        // two strings were found equal above.
        const auto* packed = objectCast<const TQCharacterInsertionDeletion>(
            read->text()
                .attributeAtIndex(kCharacterDeletionKey, original->text().string().indexOf(QChar(0xF40E)))
                .get());
        ASSERT_TRUE(packed);
        EXPECT_TRUE(packed->isHidden());
        ASSERT_TRUE(packed->contents());
        EXPECT_EQ(packed->contents()->string(), QStringLiteral("gone"));
        const auto* readFloating =
            objectCast<const TQFloatingElementsContainer>(read->text().attributeAtIndex(kFloatingElementsKey, 0).get());
        ASSERT_TRUE(readFloating && readFloating->count() == 1);
        EXPECT_EQ(readFloating->allElements()[0]->origin(), floating->allElements()[0]->origin());
        ASSERT_TRUE(read->noteStreamContainer());
        EXPECT_EQ(read->noteStreamContainer()->streams().size(), 2u);
        for (TQStyleKind kind : kTQAllStyleKinds)
            EXPECT_EQ(read->styleSet()->stylesOfKind(kind).size(), styleSet->stylesOfKind(kind).size());

        // Part and range are not entries of the dictionary that was saved; they come from the
        // sentinels in the text.
        const auto* part = back->valueForKey<TQDocumentPart>(kDocumentDictSelectionDocumentPartKey);
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->isMainColumn());
        const auto range = documentSelectionRangeFromData(back->valueForKey<Data>(kDocumentDictSelectionRangeKey));
        ASSERT_TRUE(range);
        EXPECT_TRUE(TQTextLocationRangesEqual(*range, selection));
        // The location resolves to the whole text it lies in, hence the full cell and not just the
        // selected "cell".
        EXPECT_EQ(stringAtTextLocation(read->text(), range->location), QStringLiteral("first cell") + kEOT);

        // Every other entry as written.
        const Ref<Dictionary> expected = dictionary(saved);
        for (const QString& key :
             {kDocumentDictBibliographyFormatIdentifierKey, kDocumentDictViewOptionsKey, kDocumentDictMiscSettingsKey,
              kDocumentDictIgnoredWordsKey, kDocumentDictPrintInfoKey})
            EXPECT_TRUE(TQObjectsOrNilsEqual(back->objectForKey(key).get(), expected->objectForKey(key).get()))
                << key.toStdString();
        // A comparison of pointers: the reader has to give the shared yes object and not merely a
        // true value.
        EXPECT_EQ(back->objectForKey(kDocumentDictLiveBibliographyOnKey).get(), TQBool::yes());
        const auto* track = back->valueForKey<Dictionary>(kDocumentDictTrackChangesKey);
        ASSERT_TRUE(track);
        EXPECT_EQ(trackChangesModeValue(track->stringForKey(kTrackChangesModeKey)), 2);
        EXPECT_TRUE(track->objectForKey(kTrackChangesAuthorsKey)
                        ->isEqual(*expected->valueForKey<Dictionary>(kDocumentDictTrackChangesKey)
                                       ->objectForKey(kTrackChangesAuthorsKey)));

        // Saved again (the selection marked as before): the same bytes.
        const Ref<Dictionary> again = makeRef<Dictionary>(*back);
        // The range and part just read are used, not the test's own selection. Identical bytes
        // below thus also show that the selection survived; without the marks the anchor tags
        // would be absent and the bytes would differ.
        const Ref<AttributedString> remarked =
            attributedStringByInsertingSelectionSentinels(read->text(), *range, part);
        again->setObjectForKey(withText(*read, *remarked), kDocumentDictTextModelKey);
        const Ref<FileWrapper> rewritten =
            TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*again, &error);
        ASSERT_TRUE(rewritten) << error.text().toStdString();
        std::map<QString, QByteArray> after;
        collectFiles(*rewritten, QString(), after);
        EXPECT_EQ(mainXML(*rewritten), xml);
        // The maps are compared by path and content, which takes in the picture's file besides
        // main.xml.
        EXPECT_TRUE(after == files);
    }

    // "main.xml.gz" alone: everything but the picture's data, which reads as missing.
    const auto gzAlone = FileWrapper::directoryWithFileWrappers({});
    gzAlone->addRegularFileWithContents(*gzip_compress(xml), QStringLiteral("main.xml.gz"));
    const Ref<Dictionary> alone =
        documentDictionaryFromPackageFileWrapper(gzAlone, {.styleSetResolver = &resolver}, &error);
    ASSERT_TRUE(alone) << error.text().toStdString();
    const TQTextModel* read = textModelOf(*alone);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text().string(), original->text().string());
    // Taken from the saved model's string, which the line before found equal to the one read.
    const std::uint64_t pictureAt = original->text().string().indexOf(QChar(TQGraphicObjectCharacter));
    const auto* picture =
        objectCast<const TQInlineImage>(read->text().attributeAtIndex(kInlineElementObjectKey, pictureAt).get());
    ASSERT_TRUE(picture && picture->imageData());
    EXPECT_TRUE(picture->imageData()->isMissing());
    // The selection lies in the XML, so it is there although the picture's data is not.
    EXPECT_TRUE(documentSelectionRangeFromData(alone->valueForKey<Data>(kDocumentDictSelectionRangeKey)));
}

namespace {

// The package's "main.xml" with the archive element's style set ID replaced (removed for null).
Ref<FileWrapper> withStyleSetID(const FileWrapper& package, const char* id) {
    // The attribute has to be present and in single quotes, as the archiver writes it; the test
    // above checks for that form.
    QByteArray xml = mainXML(package);
    const qsizetype at = xml.indexOf(" style-set-id='");
    // " style-set-id='" is 15 characters long, so the search for the closing quote starts at the
    // value; from `at` it would stop at the opening quote. With the value AB the closing quote is
    // at + 17, and end + 1 - at removes 18 characters, the leading space included.
    const qsizetype end = xml.indexOf('\'', at + 15);
    xml.remove(at, end + 1 - at);
    if (id) xml.insert(at, QByteArray(" style-set-id='") + id + "'");
    // The new package holds the XML alone, without "Images"; the test that uses it looks at styles
    // and not at pictures.
    const auto folder = FileWrapper::directoryWithFileWrappers({});
    folder->addRegularFileWithContents(xml, QStringLiteral("main.xml"));
    return folder;
}

}  // namespace

// Saves one document and reads it with a known, an absent and an unknown style set ID, checking
// whether the resolver is asked and which set the environment ends up with.
TEST_F(DocumentPackage, TheStyleSetComesFromTheIDOrFromTheTextModel) {
    Error error;
    const Ref<FileWrapper> written =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary(model()), &error);
    ASSERT_TRUE(written) << error.text().toStdString();
    Resolver resolver;
    resolver.sets[styleSet->stylesetID()] = styleSet;

    struct Case {
        const char* id;  // null: no "style-set-id"
        std::int32_t method;
        bool resolverAsked;
        std::int32_t installedWith;
    };
    // Kept in a variable because the cases hold plain pointers into it; a temporary would be gone
    // before the loop reads them.
    const QByteArray known = styleSet->stylesetID().toUtf8();
    // Without an ID the resolver is not asked at all. "no-such-set" is asked for and answered with
    // null, after which the text model's own set is used. The known ID is read with two methods,
    // which lead to different installed ones.
    for (const Case& c : {Case{known.constData(), 1, true, 0}, Case{known.constData(), 3, true, 1},
                          Case{nullptr, 2, false, 1}, Case{"no-such-set", 1, true, 0}}) {
        // The resolver is shared by the cases, and requests of the one before would otherwise
        // count for this one.
        resolver.asked.clear();
        Ref<TQDocumentStyleEnvironment> environment;
        const Ref<Dictionary> back = TQKavritDocumentXMLUnarchiver::unarchivedRootObjectWithFileWrapper(
            withStyleSetID(*written, c.id), c.method, nullptr, &environment, &resolver, &error);
        ASSERT_TRUE(back) << error.text().toStdString();
        ASSERT_TRUE(environment);
        EXPECT_EQ(!resolver.asked.empty(), c.resolverAsked) << (c.id ? c.id : "none");
        // An environment made by a reader was installed with the method the reader chose.
        EXPECT_EQ(environment->matchingMethod(), c.installedWith) << (c.id ? c.id : "none");
        // Afterwards always the text model's set (the same object when the resolver gave it).
        const TQTextModel* read = textModelOf(*back);
        ASSERT_TRUE(read && read->styleSet());
        // Holds for the absent and the unknown ID too, since the set that comes with the text
        // model has the same ID as the one saved.
        EXPECT_EQ(environment->styleSet()->stylesetID(), styleSet->stylesetID());
        if (c.id && c.resolverAsked && QByteArray(c.id) == known)
            EXPECT_EQ(environment->styleSet().get(), styleSet.get());
        else
            EXPECT_EQ(environment->styleSet().get(), read->styleSet().get());
        // Private styles: none of the set's own.
        for (TQStyleKind kind : kTQAllStyleKinds)
            for (const auto& style : environment->registeredPrivateStylesOfKind(kind))
                EXPECT_FALSE(TQStyleArrayContainsStyle(environment->styleSet()->stylesOfKind(kind), *style));
    }
}

// The tables and cells are made separately, so identical pointers after reading can come only from
// sharing done by the reader.
TEST_F(DocumentPackage, RowGroupsOfEqualGridsAndCellsOfEqualParagraphsShareOneWhenRead) {
    const Ref<TQTextModel> textModel = model();
    // Five characters, so the three tables that follow stand at 5, 6 and 7, the indexes read
    // further down.
    auto text = AttributedString::make(QStringLiteral("Rows "), run());
    // Two rows of one height, then a taller one.
    for (const float height : {20.0f, 20.0f, 31.5f}) {
        const std::vector<Ref<const TQTableCell>> cells{makeRef<TQTableCell>(
            TQGridRectMake(0, 0, 1, 1), AttributedString::make(QStringLiteral("c") + kEOT, para()))};
        // Each row is a table of its own with its own grid object; the identification 77 is common
        // to all three.
        text->appendAttributedString(
            *makeRef<TQTable>(cells, TQTableGrid({60.5f}, {height}, 0, false), 0, 0, 77)->modelString(*run()));
    }
    text->appendAttributedString(*AttributedString::make(QStringLiteral("\r") + kEOT, run()));
    const Ref<TQTextModel> saved = withText(*textModel, *text);
    const Ref<Dictionary> back = writtenAndReadBack(saved);
    ASSERT_TRUE(back);
    const TQTextModel* read = textModelOf(*back);
    ASSERT_TRUE(read);
    std::vector<const TQTable*> tables;
    for (std::uint64_t i = 5; i < 8; ++i)
        tables.push_back(objectCast<const TQTable>(read->text().attributeAtIndex(kInlineTableKey, i).get()));
    ASSERT_TRUE(tables[0] && tables[1] && tables[2]);
    // Compares pointers, not values. The rows of 20 must share one grid, and the row of 31.5 must
    // keep another, since sharing there would change its height.
    EXPECT_EQ(tables[0]->grid().get(), tables[1]->grid().get());
    EXPECT_NE(tables[1]->grid().get(), tables[2]->grid().get());
    EXPECT_EQ(tables[2]->grid()->rows(), (std::vector<double>{31.5}));
    // The cells' equal paragraphs, each read in a text of its own, share one dictionary.
    const auto cellAttributes = [](const TQTable* table) {
        return table->cells().at(0)->contents()->attributesAtIndex(0).get();
    };
    EXPECT_EQ(cellAttributes(tables[0]), cellAttributes(tables[1]));
    EXPECT_EQ(cellAttributes(tables[0]), cellAttributes(tables[2]));
    // Sharing must not alter content: the result still equals the model saved, in which nothing
    // was shared.
    EXPECT_TRUE(read->isDeeplyEqual(*saved, false));
}

// Page ranges of equal attributes, only the first with floating elements: each reads back with
// its own, though the second's attributes are made again from the first's.
TEST_F(DocumentPackage, FloatingElementsStayWithTheirPageRange) {
    // "one" and the page break take indexes 0 to 3, so the second page range starts at 4; the
    // checks below use these positions.
    auto text = AttributedString::make(QStringLiteral("one") + QChar(TQPageStyleBreakCharacter), run());
    // The same attributes as run() gives, except the floating elements. That entry is the sole
    // difference between the two page ranges.
    auto plain = s.documentRun();
    plain->addEntriesFromDictionary(*para());
    text->appendAttributedString(*AttributedString::make(QStringLiteral("two") + kEOT, plain));
    const Ref<TQTextModel> saved = withText(*model(), *text);
    const Ref<Dictionary> back = writtenAndReadBack(saved);
    ASSERT_TRUE(back);
    const TQTextModel* read = textModelOf(*back);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->text().attributeAtIndex(kFloatingElementsKey, 0));
    EXPECT_FALSE(read->text().attributeAtIndex(kFloatingElementsKey, 4));
    EXPECT_TRUE(read->isDeeplyEqual(*saved, false));

    // A file that gives them after the page range's text: they hold over all of it still.
    Error error;
    const Ref<FileWrapper> folder =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary(saved), &error);
    ASSERT_TRUE(folder) << error.text().toStdString();
    QByteArray xml = mainXML(*folder);
    const qsizetype start = xml.indexOf("<floating-elements>");
    // sizeof counts the terminating zero, so 1 is taken off; `end` is then the first byte after
    // the closing tag, and end - start is the length of the whole element.
    const qsizetype end = xml.indexOf("</floating-elements>") + qsizetype(sizeof("</floating-elements>") - 1);
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    const QByteArray floatingXML = xml.mid(start, end - start);
    xml.remove(start, end - start);
    // Searched after the removal, since the earlier offsets no longer fit. The first closing tag
    // found ends the first page range, the one the elements belong to.
    xml.insert(xml.indexOf("</page-range>"), floatingXML);
    const auto late = FileWrapper::directoryWithFileWrappers({});
    late->addRegularFileWithContents(xml, QStringLiteral("main.xml"));
    Resolver resolver;
    resolver.sets[styleSet->stylesetID()] = styleSet;
    const Ref<Dictionary> lateBack =
        documentDictionaryFromPackageFileWrapper(late, {.styleSetResolver = &resolver}, &error);
    ASSERT_TRUE(lateBack) << error.text().toStdString();
    const TQTextModel* lateRead = textModelOf(*lateBack);
    ASSERT_TRUE(lateRead);
    // Every character of the first page range is checked, because its text had been read before
    // the elements turned up.
    for (std::uint64_t i = 0; i < 4; ++i) EXPECT_TRUE(lateRead->text().attributeAtIndex(kFloatingElementsKey, i)) << i;
    EXPECT_FALSE(lateRead->text().attributeAtIndex(kFloatingElementsKey, 4));
}

// The hyperlink and note characters stand in a run that has no object for either, so the archiver
// finds two placeholders it cannot write as elements.
TEST_F(DocumentPackage, PlaceholdersWithoutObjectsFailTheSave) {
    const Ref<TQTextModel> textModel = model();
    auto broken = makeRef<AttributedString>(QString(QChar(TQHyperlinkCharacter)) + QChar(TQNoteCharacter), run());
    broken->appendAttributedString(textModel->text());
    const auto d = dictionary(withText(*textModel, *broken));
    Error error;
    EXPECT_FALSE(TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*d, &error));
    EXPECT_EQ(error.domain(), kTQKavritDocumentArchiveErrorDomain);
    EXPECT_EQ(error.code(), kTQKavritDocumentInvalidPlaceholdersError);
    // The spaces around the count keep it from matching inside a longer number such as 12.
    EXPECT_TRUE(error.text().contains(QStringLiteral(" 2 "))) << error.text().toStdString();
}

TEST_F(DocumentPackage, ReadingAdjustsPaperSizesLanguageAndZoom) {
    // A template: one end-of-text character whose style gives no language.
    const auto blank = blankModel();
    const auto d = dictionary(blank);
    // The print settings get a paper size of their own before the save; both readings below are
    // compared with the setup's size, not with this one.
    d->setObjectForKey(TQPrintInfo::defaultPrintInfo()->printInfoBySettingPaperSize(MakeSize(612, 792)),
                       kDocumentDictPrintInfoKey);
    Error error;
    const Ref<FileWrapper> written = TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*d, &error);
    ASSERT_TRUE(written);
    const auto language = makeRef<TQTextLanguage>(QStringLiteral("Dutch (package tests)"), QStringLiteral("pkg-nl"),
                                                  0x4E4C4420, QStringLiteral("nl"), std::nullopt);
    struct Case {
        std::int64_t zoom;
        std::int32_t mode, shownZoom;
    };
    // A default of 150 gives mode 0 at 150 percent, while 2 and 1 come back as the modes with
    // those numbers, shown at 100 percent.
    for (const Case& c : {Case{150, 0, 150}, Case{2, 2, 100}, Case{1, 1, 100}}) {
        // The same package is read once for each case, so reading must not leave traces in it.
        const Ref<Dictionary> back =
            documentDictionaryFromPackageFileWrapper(written,
                                                     {.applyDefaults = true,
                                                      .defaultLanguage = language.get(),
                                                      .defaultNominalZoomPercent = c.zoom,
                                                      .defaultSpreadMode = TQSpreadMode::spreadModeWithValue(1)},
                                                     &error);
        ASSERT_TRUE(back) << error.text().toStdString();
        const auto* view = back->valueForKey<Dictionary>(kDocumentDictViewOptionsKey);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->objectForKey(kViewZoomModeKey).get(), TQZoomMode::zoomModeWithValue(c.mode));
        EXPECT_EQ(view->valueForKey<Number>(kViewZoomKey)->doubleValue(), c.shownZoom);
        EXPECT_EQ(view->objectForKey(kViewSpreadModeKey).get(), TQSpreadMode::spreadModeWithValue(1));
        EXPECT_TRUE(view->objectForKey(kViewWindowPositionKey)) << "the other view options stay";
        const TQTextModel* read = textModelOf(*back);
        ASSERT_TRUE(read);
        // The very object passed as the default must be in the text; it can get there because
        // neither the text nor its style names a language.
        EXPECT_EQ(read->text().attributeAtIndex(kTextLanguageKey, 0).get(), language.get());
        // The shared print settings with the setup's paper size.
        const auto* print = back->valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey);
        const auto* setup = back->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
        EXPECT_EQ(print->paperSize(), setup->paperSize());
        // Shows that the paper size is replaced without touching the margins.
        EXPECT_EQ(print->leftMargin(), TQPrintInfo::defaultPrintInfo()->leftMargin());
    }
    // Without defaults the print settings take the setup's paper size (the setup's was not made up).
    const Ref<Dictionary> plain = documentDictionaryFromPackageFileWrapper(written, {}, &error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey)->paperSize(),
              plain->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey)->paperSize());
    EXPECT_FALSE(plain->objectForKey(kDocumentDictSelectionRangeKey)) << "no sentinels, no selection";
}

TEST_F(DocumentPackage, LanguagesOfEveryOpenTypeTagComeBack) {
    // Tag 0 and a tag with a control byte: no characters XML carries.
    const std::uint32_t tags[] = {0, 0x41420142};
    // The bytes of 0x41420142 are 41, 42, 01 and 42. XML 1.0 forbids U+0000 and U+0001 even as
    // character references, so neither tag can be stored as its four characters.
    auto text = AttributedString::make();
    std::vector<Ref<TQTextLanguage>> languages;
    for (const std::uint32_t tag : tags) {
        // The two languages have the same name, so the generated identifier is what distinguishes
        // them after reading.
        languages.push_back(makeRef<TQTextLanguage>(QStringLiteral("Tagged (package tests)"),
                                                    TQTextLanguage::generateUniqueIdentifier(), tag,
                                                    QStringLiteral("en"), std::nullopt));
        // One letter for each language, so the language of tag i is found at index i.
        append(*text, QStringLiteral("w"), s.documentRun({{kTextLanguageKey, languages.back()}}));
    }
    append(*text, kEOT, s.documentRun());
    const Ref<Dictionary> back = writtenAndReadBack(withText(*blankModel(), *text));
    ASSERT_TRUE(back);
    const TQTextModel* read = textModelOf(*back);
    ASSERT_TRUE(read);
    for (std::size_t i = 0; i < std::size(tags); ++i) {
        const auto* language =
            objectCast<const TQTextLanguage>(read->text().attributeAtIndex(kTextLanguageKey, i).get());
        ASSERT_TRUE(language) << i;
        EXPECT_EQ(language->identifier(), languages[i]->identifier());
        EXPECT_EQ(language->openTypeLanguage(), tags[i]) << i;
    }
}

TEST_F(DocumentPackage, BrokenPackagesGiveTheReadersError) {
    // Holds neither "main.xml" nor "main.xml.gz", so there is nothing to read.
    const auto empty = FileWrapper::directoryWithFileWrappers({});
    Error error;
    std::int64_t delta = 5;
    EXPECT_FALSE(documentDictionaryFromPackageFileWrapper(empty, {.formatVersionDelta = &delta}, &error));
    EXPECT_TRUE(error.isSet());
    const auto garbage = FileWrapper::directoryWithFileWrappers({});
    // Starts like an archive but ends with both elements still open, which makes it a parse
    // failure and not an absent file.
    garbage->addRegularFileWithContents(QByteArray("<archive writer-version='20'><root>"), QStringLiteral("main.xml"));
    EXPECT_FALSE(documentDictionaryFromPackageFileWrapper(garbage, {}, &error));
    EXPECT_TRUE(error.isSet());
}

namespace {

// A zlib stream (gzip member when gzip) of the pieces, each `repeat` times, made without holding
// what it expands to.
QByteArray deflatedPieces(const std::vector<std::pair<QByteArray, std::int64_t>>& pieces, bool gzip) {
    z_stream zs{};
    // zlib takes the container format from the window bits: MAX_WBITS gives a zlib header, and 16
    // added to it a gzip header.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    char buf[1 << 16];
    const auto pump = [&](const QByteArray& in, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        zs.avail_in = uInt(in.size());
        int ret = Z_OK;
        // A full output buffer means deflate may have more to give, so the loop goes on until some
        // room is left. When finishing it goes on to Z_STREAM_END, without which the trailer could
        // be cut off.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buf);
            zs.avail_out = sizeof buf;
            ret = deflate(&zs, flush);
            out.append(buf, qsizetype(sizeof buf - zs.avail_out));
        } while (zs.avail_out == 0 || (flush == Z_FINISH && ret != Z_STREAM_END));
    };
    // The same bytes are fed again for each repeat, so memory holds one piece and the compressed
    // output, however large the expansion.
    for (const auto& [piece, repeat] : pieces)
        for (std::int64_t i = 0; i < repeat; ++i) pump(piece, Z_NO_FLUSH);
    // Finishing is a step of its own with empty input, because deflate takes no further data once
    // it has begun.
    pump(QByteArray(), Z_FINISH);
    deflateEnd(&zs);
    return out;
}

// A PNG of width by height pixels of one colour (8-bit RGBA): small however large it decodes.
QByteArray solidPNG(std::uint32_t width, std::uint32_t height) {
    // A chunk is the length, the type, the data and a CRC-32. The length counts the data alone,
    // while the checksum covers type and data, which is why the two are joined in `body` first.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray c;
        for (int i = 3; i >= 0; --i) c += char((std::uint32_t(data.size()) >> (8 * i)) & 0xFF);
        const QByteArray body = QByteArray(type, 4) + data;
        const std::uint32_t crc =
            std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
        c += body;
        for (int i = 3; i >= 0; --i) c += char((crc >> (8 * i)) & 0xFF);
        return c;
    };
    // Numbers are written with the highest byte first, as PNG requires: 7905 is 0x1EE1 and becomes
    // 00 00 1E E1.
    QByteArray header;
    for (std::uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i) header += char((v >> (8 * i)) & 0xFF);
    // The length 5 is given because the literal contains zero bytes, at which a plain C string
    // would end.
    header += QByteArray("\x08\x06\x00\x00\x00", 5);
    // A row is one filter byte and four bytes for each pixel. For a width of 7905 that is 31621
    // bytes, and 7905 such rows make 249,964,005 bytes before compression.
    QByteArray row(1 + 4 * qsizetype(width), char(0x80));
    row[0] = 0;  // no filter
    // Image data in a PNG is a zlib stream, hence false for gzip. The single row is repeated
    // `height` times by deflatedPieces and so not held as a whole picture.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", deflatedPieces({{row, height}}, false)) + chunk("IEND", {});
}

// Reads one number from the Linux status file. `field` includes the colon: from "VmRSS:  5120 kB"
// the rest is trimmed and its first word, 5120, returned. -1 means the file could not be opened or
// has no such line.
std::int64_t statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Runs the body in a child process; answers its text and how far its resident memory rose above
// where it began (bytes), or nothing when the child could not tell.
std::optional<std::pair<QByteArray, std::int64_t>> inChildMeasured(const std::function<QByteArray()>& body) {
    // The child sends its result through this pipe, since nothing it does to its memory reaches
    // the parent after the fork.
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    // The child leaves by _exit, so exit handlers and buffers inherited from the test program do
    // not run or flush twice. A failed fork also ends in an empty answer: with no writer left, the
    // parent's read ends at once.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Writing 5 here makes Linux set the peak, VmHWM, back to the present resident size. It
        // has to happen before the body runs, and the file is closed first because QFile buffers
        // the write.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        const std::int64_t start = statusKiB("VmRSS:");
        const QByteArray answer = body();
        const std::int64_t peak = statusKiB("VmHWM:");
        // The message is the rise in bytes, a space, then the answer: 2048 KiB and "read" give
        // "2097152 read". When a measurement failed it is "-", which has no space and is how the
        // parent recognises it.
        const QByteArray out = reset && start >= 0 && peak >= 0
                                   ? QByteArray::number((peak - start) * 1024) + ' ' + answer
                                   : QByteArray("-");
        (void)!::write(fds[1], out.constData(), std::size_t(out.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[512];
    // Reads to the end of the stream, which comes once the child has exited, since the parent
    // closed its own writing end beforehand. Interrupted reads are retried. Reading precedes
    // waitpid so that a child blocked on a full pipe cannot hold both up.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        got.append(buf, n);
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    // Split at the first space only, as the answer itself may contain more.
    const qsizetype space = got.indexOf(' ');
    if (space < 0) return std::nullopt;
    return std::make_pair(got.mid(space + 1), got.left(space).toLongLong());
}

// 300 MB, and the shadow AddressSanitizer keeps of what is touched (one byte in eight) when it runs.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::int64_t kPeakLimit = 300'000'000 + 300'000'000 / 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// 337,500,000 bytes. The check is nested because a preprocessor without __has_feature could not
// parse its use in the same condition as the defined() test.
constexpr std::int64_t kPeakLimit = 300'000'000 + 300'000'000 / 8;
#else
constexpr std::int64_t kPeakLimit = 300'000'000;
#endif
#else
constexpr std::int64_t kPeakLimit = 300'000'000;
#endif

}  // namespace

// A blank document gets an enormous title, so the refusal and the memory used can be put down to
// that one element.
TEST_F(DocumentPackage, AHugeTitleInASmallGzipIsRefusedWithinTheBudget) {
    Error error;
    const Ref<FileWrapper> written =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary(blankModel()), &error);
    ASSERT_TRUE(written) << error.text().toStdString();
    const QByteArray xml = mainXML(*written);
    // The last closing tag is the root's, so the title is inserted after everything else the
    // archive holds.
    const qsizetype end = xml.lastIndexOf("</archive>");
    ASSERT_GT(end, 0);
    // 250 MiB of text in a gzip of about 255 KB.
    const QByteArray gz = deflatedPieces(
        {{xml.left(end) + "<title>", 1}, {QByteArray(1 << 16, 'a'), 4000}, {"</title>" + xml.mid(end), 1}}, true);
    ASSERT_LT(gz.size(), 300 * 1024);
    const auto package = FileWrapper::directoryWithFileWrappers({});
    package->addRegularFileWithContents(gz, QStringLiteral("main.xml.gz"));
    // The child can hand back bytes but no objects, so a failure is returned as its code, a space
    // and its text; the check below looks for that order.
    const auto answer = inChildMeasured([&] {
        Error e;
        const Ref<Dictionary> d = documentDictionaryFromPackageFileWrapper(package, {}, &e);
        return d ? QByteArray("read") : QByteArray::number(e.code()) + ' ' + e.text().toUtf8();
    });
    ASSERT_TRUE(answer) << "the child could not measure its memory";
    EXPECT_TRUE(answer->first.startsWith(QByteArray::number(FileWrapper::kFileReadTooLargeError) + " Could not read"))
        << answer->first.constData();
    // 4000 pieces of 65,536 bytes make 262,144,000 characters; held as UTF-16 they alone would
    // take 524,288,000 bytes, well past the limit. Staying below it shows the reader stopped
    // early.
    EXPECT_LT(answer->second, kPeakLimit);
}

namespace {

// The file at the path read as a zipped package, as the opener reads one.
bool openZippedPackage(const QString& path, TQOpenedDocument* opened, Error* error) {
    // When the file cannot be read the opener is not called, so `error` keeps what the read
    // reported.
    const Ref<FileWrapper> wrapper = FileWrapper::readFromPath(path, error);
    return wrapper && openKavritPackage(wrapper, TQKavritDocumentForm::zippedPackage, {}, opened, error);
}

}  // namespace

TEST_F(DocumentPackage, AZippedPackageIsOpenedWithinTheDocumentsBudget) {
    // Five entries of 200 MiB in a small zip: each under the entry limit, all under the archive's.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("five.kavrit"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Together the entries expand to 1,048,576,000 bytes, more than three times the memory limit
    // checked below. The file is closed before the child starts, so the child finds it complete on
    // disk.
    file.write(ziptest::zipOfZeroEntries(5, std::int64_t(200) << 20, 1));
    file.close();
    const auto answer = inChildMeasured([&] {
        TQOpenedDocument opened;
        Error e;
        return openZippedPackage(path, &opened, &e) ? QByteArray("opened") : e.text().toUtf8();
    });
    ASSERT_TRUE(answer) << "the child could not measure its memory";
    EXPECT_TRUE(answer->first.contains("not a readable zipped package")) << answer->first.constData();
    EXPECT_LT(answer->second, kPeakLimit);
}

TEST_F(DocumentPackage, AZippedPackageWhoseMainXMLIsDamagedIsRefusedClearly) {
    Error error;
    const Ref<FileWrapper> written =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary(blankModel()), &error);
    ASSERT_TRUE(written) << error.text().toStdString();
    const QByteArray intact = ziptest::makeZip({{"main.xml", mainXML(*written)}});
    // The two signatures mark the local header and the central directory entry. Both repeat the
    // size and checksum of the file, so some of the damage below has to be done in two places.
    const qsizetype local = intact.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = intact.indexOf(QByteArray("PK\x01\x02", 4));
    // A local header has 30 bytes, then the name, 8 for "main.xml", then an extra field whose
    // length is stored low byte first at 28 and 29. With no extra field the data starts at local +
    // 38. The casts keep a byte above 127 from turning negative where char is signed.
    const qsizetype data = local + 30 + 8 + (std::uint8_t(intact[local + 28]) | std::uint8_t(intact[local + 29]) << 8);
    // The first case changes nothing and must open, which shows that the refusals come from the
    // damage and not from the way the zip was made. For the others `says` is the part of the
    // message that tells one kind of failure from another.
    const struct {
        const char* damage;
        std::function<void(QByteArray&)> apply;
        const char* says;
    } cases[] = {
        {"none", [](QByteArray&) {}, nullptr},
        {"bad deflate data", [&](QByteArray& z) { z.replace(data, 16, QByteArray(16, '\xFF')); },
         "is damaged (error = 11)"},
        {"cut short", [&](QByteArray& z) { ziptest::setFirstUncompressedSize(z, 1u << 20); },
         "is damaged (error = 11)"},
        {"wrong CRC-32",
         [&](QByteArray& z) {
             // The checksum is changed in the local header and in the central entry alike, so the
             // two agree with each other and only the data contradicts them. XOR with a value
             // other than zero is sure to change the byte.
             for (const qsizetype at : {local + 14, central + 16}) z[at] = char(z[at] ^ 0x5A);
         },
         "is damaged (error = 7)"},
        {"over the entry limit",
         [&](QByteArray& z) { ziptest::setFirstUncompressedSize(z, std::uint32_t(kMaxReadFileSize + 1)); },
         "not a readable zipped package"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // Each case starts from the intact bytes; the offsets worked out above fit this copy
        // because it has the same layout.
        QByteArray zip = intact;
        c.apply(zip);
        const QString path = dir.filePath(QStringLiteral("damaged.kavrit"));
        ASSERT_TRUE(ziptest::writeBytes(path, zip));
        TQOpenedDocument opened;
        Error e;
        const bool ok = openZippedPackage(path, &opened, &e);
        if (!c.says) {
            EXPECT_TRUE(ok) << e.text().toStdString();
            EXPECT_EQ(opened.form, TQKavritDocumentForm::zippedPackage);
            continue;
        }
        EXPECT_FALSE(ok) << c.damage;
        EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << c.damage << ": " << e.text().toStdString();
    }
}

TEST_F(DocumentPackage, PicturesDecodeWithinTheDocumentsBudget) {
    // Four pictures of a few hundred kilobytes that decode to 250 MB each.
    const QByteArray png = solidPNG(7905, 7905);
    // Small enough that no limit on file size comes into play; the cost appears only on decoding,
    // at 4 bytes for each of 62,489,025 pixels, or 249,956,100 bytes.
    ASSERT_LT(png.size(), 1 << 20);
    auto text = AttributedString::make(QString(), s.documentRun());
    for (int i = 0; i < 4; ++i)
        text->appendAttributedString(
            *TQInlineImage::scalingInlineImage(makeRef<TQImageData>(Data::with(png), QStringLiteral("png")),
                                               MakeSize(16, 12), 0)
                 ->modelString(*s.documentRun()));
    append(*text, kEOT, s.documentRun());
    const auto textModel = makeRef<TQTextModel>(*text, nullptr, makeRef<TQAutotitleSetup>(styleSet.get()), styleSet,
                                                nullptr, nullptr, TQIndexList{}, nullptr, 0);
    Error error;
    const Ref<FileWrapper> written =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary(textModel), &error);
    ASSERT_TRUE(written) << error.text().toStdString();
    const auto answer = inChildMeasured([&] {
        // Set up inside the child, because that is the process in which the messages are logged.
        LogCapture log;
        Error e;
        const Ref<Dictionary> d = documentDictionaryFromPackageFileWrapper(written, {}, &e);
        const TQTextModel* read = d ? textModelOf(*d) : nullptr;
        if (!read) return QByteArray("not read: ") + e.text().toUtf8();
        int shown = 0, missing = 0;
        const QString string = read->text().string();
        // Steps from one picture placeholder to the next; the increment moves past the one just
        // handled, without which the search would find it again.
        for (qsizetype at = 0; (at = string.indexOf(QChar(TQGraphicObjectCharacter), at)) >= 0; ++at) {
            const auto* picture =
                objectCast<const TQInlineImage>(read->text().attributeAtIndex(kInlineElementObjectKey, at).get());
            if (!picture || !picture->imageData()) return QByteArray("no picture");
            (picture->imageData()->image()->isMissingImage() ? missing : shown) += 1;
        }
        // One message is expected for each picture that was refused, so the count is compared with
        // `missing` and not with a set number.
        const bool logged =
            log.messages().filter(QStringLiteral("passes what the document may still decode")).size() == missing;
        return QByteArray::number(shown) + " shown, " + QByteArray::number(missing) + " missing" +
               (logged ? "" : ", not logged");
    });
    ASSERT_TRUE(answer) << "the child could not measure its memory";
    // One picture of 249,956,100 bytes fits under the limit of 300,000,000, but two would need
    // 499,912,200, so the first is shown and the other three read as missing. A failed log count
    // would add ", not logged" and break the equality too.
    EXPECT_EQ(answer->first.toStdString(), "1 shown, 3 missing");
    EXPECT_LT(answer->second, kPeakLimit);
}

}  // namespace kavrit
