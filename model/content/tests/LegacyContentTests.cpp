// The typed-stream forms of the content model, on streams made by the tests' writer.

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/content/tests/LegacyContentStreams.h"

#include "model/styles/tests/PlainTextCoder.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"

#include "base/archive/TQColorValue.h"

#include <QDir>
#include <QFile>

#include "platform/archives/tests/FuzzSeeds.h"
#include "platform/archives/tests/TypedStreamDecoding.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace legacystreams;

// Builds typed streams in memory with the stream writers, decodes them with the content model's
// legacy classes and checks the model objects that result. Tests of a single object write it
// through inEndedArray and read it with decodeBeforeEnd. Tests that need several objects, or the
// Error, write the outer array or object themselves and call decode. A stream must be complete,
// with every begun object ended, before its bytes are taken. The two tests that inspect upgraded
// texts open a PlainTextCoderScope before decoding and read its record afterwards. The last test
// also decodes cut streams and hands the whole ones on as fuzz seeds.
ObjectRef decode(const QByteArray& bytes, Error* error = nullptr) {
    return TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, TQContentLegacyClasses(), error);
}

// T is the model class expected back, which need not match the class name in the stream: a written
// TQAutonumFlow is read as a TQAutotitleFlow. Meant for streams made with inEndedArray.
template <class T>
auto decodeBeforeEnd(const QByteArray& bytes) {
    return typedstreamtest::decodeBeforeEnd<T>(bytes, TQContentLegacyClasses());
}

// The stored type 2 is kept, while the stored percent-style format is dropped for the model's own
// long date pattern.
TEST(LegacyInlineDate, OldFormatsBecomeTheLocalesPatterns) {
    TypedStreamWriter w;
    inEndedArray(w, [&] { writeInlineDate(w, 2, QStringLiteral("%A, %B %e, %Y")); });
    const auto date = decodeBeforeEnd<TQInlineDate>(w.bytes());
    ASSERT_TRUE(date);
    EXPECT_EQ(date->dateType(), 2);
    // Compared with the model's own pattern, not a literal, so that the expectation follows the
    // same source as the reader.
    EXPECT_EQ(date->formatString(), TQInlineDate::formatStringForLongDate());
}

// writeExternalCitation stores only as many flags as the version number, up to three. Version 2
// thus stores self-remove and don't-enclose, and suppress-superscript has to come back false.
TEST(LegacyCitations, EachVersionReadsItsFlags) {
    struct Case {
        int version;
        bool selfRemove, dontEnclose, suppressSuperscript;
    };
    for (const Case& c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, false},
                          Case{3, true, true, true}}) {
        SCOPED_TRACE(c.version);
        TypedStreamWriter w;
        inEndedArray(w, [&] {
            // All three flags are passed as true, so a false after decoding can only mean that the
            // version did not store that flag.
            writeExternalCitation(w, c.version, QStringLiteral("{Smith, 2001 #12}"), {true, true, true});
        });
        const auto citation = decodeBeforeEnd<TQExternalCitation>(w.bytes());
        ASSERT_TRUE(citation);
        EXPECT_EQ(citation->tempCitation()->string(), QStringLiteral("{Smith, 2001 #12}"));
        // The old form holds nothing but the text and the flags, so the final citation, the record
        // and the render state must come back empty or off.
        EXPECT_EQ(citation->finalCitation()->length(), 0u);
        EXPECT_TRUE(citation->xmlRecord().isEmpty());
        EXPECT_FALSE(citation->renderAsFinal());
        EXPECT_EQ(citation->selfRemove(), c.selfRemove);
        EXPECT_EQ(citation->dontEnclose(), c.dontEnclose);
        EXPECT_EQ(citation->suppressSuperscript(), c.suppressSuperscript);
    }
}

// Both citations are written with the same empty text and the same flags, so nothing in the stream
// can tell them apart.
TEST(LegacyCitations, AnEmptyTextReadsAsQuestionMarksAndEachCitationIsNew) {
    TypedStreamWriter w;
    // The count given here must equal the number of objects written before the matching endObject.
    w.beginArray(2);
    writeExternalCitation(w, 3, QString());
    writeExternalCitation(w, 3, QString());
    w.endObject();
    Error error;
    const auto array = refCast<const Array>(decode(w.bytes(), &error));
    ASSERT_TRUE(array) << error.text().toStdString();
    const auto first = refCast<const TQExternalCitation>(array->objectAtIndex(0));
    const auto second = refCast<const TQExternalCitation>(array->objectAtIndex(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->tempCitation()->string(), QStringLiteral("???"));
    // The rendered string is one character longer than the three question marks.
    EXPECT_EQ(first->renderedString()->length(), 4u);
    // The stream stores no identifier, so each one has to be made while reading; equal ones would
    // confuse two separate citations.
    EXPECT_NE(first->identification(), second->identification());
}

TEST(LegacyTable, TwoByTwoRowGroupWithItsGridAndCells) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        // Opened anew for each version and before decoding, so the record checked below holds this
        // table's four texts and not those of the earlier pass.
        const styletest::PlainTextCoderScope texts;
        TypedStreamWriter w;
        inEndedArray(w, [&] { writeTable(w, version); });
        const auto table = decodeBeforeEnd<TQTable>(w.bytes());
        ASSERT_TRUE(table);
        EXPECT_EQ(table->identification(), 77u);
        EXPECT_EQ(table->leadingBleed(), 0.5);
        // The stream holds floats and the model doubles. Exact comparison works because 0.5, 100
        // and 50 have exact binary forms.
        EXPECT_EQ(table->grid()->columns(), (std::vector<double>{100, 50}));
        EXPECT_EQ(table->grid()->leadingSpace(), 10);
        EXPECT_FALSE(table->grid()->isRTL());
        ASSERT_EQ(table->cells().size(), 4u);
        const auto& first = table->cells()[0];
        // writeTableCell appends the character 0x0003 to the text, and the reader must keep it.
        EXPECT_EQ(first->contents()->string(), QStringLiteral("a\x03"));
        // Every cell is written with the alignment value 2.
        EXPECT_EQ(first->verticalAlignment(), TQCellVerticalAlignment::bottom());
        EXPECT_EQ(first->cellPadding(), 3);
        ASSERT_TRUE(first->topLine());
        // Before version 2 the background was a colour and white meant none.
        ASSERT_TRUE(first->backgroundColor());
        // The first cell is written with red 1, which makes white (1, 1, 1). Version 1 turns that
        // into a background object that is not drawn; version 2 stores a drawn flag of 1 of its
        // own, so there white stays drawn.
        EXPECT_EQ(first->backgroundColor()->isDrawn(), version == 2);
        // The second cell has red 0.5, so its colour is not white and is drawn in both versions.
        EXPECT_TRUE(table->cells()[1]->backgroundColor()->isDrawn());
        EXPECT_EQ(table->cells()[1]->gridRect().origin.x, 1);
        // Each cell's text went through the upgrade as a cell text of its version.
        ASSERT_EQ(texts.coder.processed.size(), 4u);
        // The second number of the pair is the cell's class version, so it follows the loop.
        EXPECT_EQ(texts.coder.processed[0], (std::pair<int, std::int64_t>{6, version}));
    }
}

// Both cells cover (0, 0, 1, 1) in a grid of two columns and one row, so one place is taken twice
// and (1, 0) is left open. The table is written by hand because writeTable places its four cells
// correctly.
TEST(LegacyTable, CellsThatAreNoRowGroupFailTheStream) {
    TypedStreamWriter w;
    w.beginObject({{"TQTable", 0}, {"NSObject", 0}});
    w.beginArray(2);
    writeTableCell(w, 2, 0, 0, QStringLiteral("a"));
    writeTableCell(w, 2, 0, 0, QStringLiteral("b"));  // the same grid cell twice
    w.endObject();
    writeTableGrid(w, {100, 50}, {20}, 0, false);
    w.f(0);
    w.f(0);
    w.I(1);
    w.endObject();
    Error error;
    // A bad table must fail the whole decode with the typed stream's own error domain, not give
    // back a partly filled object.
    EXPECT_FALSE(decode(w.bytes(), &error));
    EXPECT_EQ(error.domain(), TQTypedStreamErrorDomain);
}

// Version 1 stores the platform image and two factors, 0.5 and 2, but no frame size. The reader
// derives it: 100 x 0.5 = 50 wide and 100 x 2 = 200 high.
TEST(LegacyPicture, VersionOneScalesThePlatformImagesSizeIntoTheFrame) {
    TypedStreamWriter w;
    inEndedArray(w, [&] { writeInlineImage(w, 1, pngOfSize(100, 100)); });
    const auto picture = decodeBeforeEnd<TQInlineImage>(w.bytes());
    ASSERT_TRUE(picture);
    // The PNG stores 2835 dots per metre, which is 72.009 per inch and not exactly 72, so the
    // sizes are compared with a tolerance.
    EXPECT_NEAR(picture->frameSize().width, 50, 0.01);
    EXPECT_NEAR(picture->frameSize().height, 200, 0.02);
    // The factors are already used up in the frame size. Keeping them here as well would scale the
    // picture twice.
    EXPECT_EQ(picture->scaling().width, 1);
    EXPECT_EQ(picture->scaling().height, 1);
    EXPECT_EQ(picture->imageData()->fileExtension(), TQPNGExtension);
    // Version 1 stores none of the values from here on, so these are what the reader fills in.
    EXPECT_EQ(picture->fittingType(), TQImageFittingType::scale());
    EXPECT_EQ(picture->fillType()->value(), 1);
    EXPECT_FALSE(picture->constrainProportions());
    EXPECT_TRUE(picture->adjustLineToFit());
    EXPECT_TRUE(picture->xRefTargetID().isNull());
}

// The versions share one layout that grows at its end: version 3 adds a flag and version 4 a float
// after it. Each pass checks that the added values are read when present and filled in when not.
TEST(LegacyPicture, LaterVersionsReadThePicturesValues) {
    const QByteArray png = pngOfSize(4, 4);
    for (int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        TypedStreamWriter w;
        inEndedArray(w, [&] { writeInlineImage(w, version, png); });
        const auto picture = decodeBeforeEnd<TQInlineImage>(w.bytes());
        ASSERT_TRUE(picture);
        // The picture's bytes must come through unchanged, not encoded again.
        EXPECT_EQ(picture->imageData()->originalData()->bytes(), png);
        EXPECT_EQ(picture->fittingType(), TQImageFittingType::crop());
        // The six floats are written as frame size (80, 40), scaling (2, 3) and offset (-4, -5).
        // Checking one of each pair shows that the order is kept.
        EXPECT_EQ(picture->frameSize().width, 80);
        EXPECT_EQ(picture->scaling().height, 3);
        EXPECT_EQ(picture->offsetFromOrigin().y, -5);
        EXPECT_EQ(picture->frameStrokeType()->value(), 1);
        EXPECT_EQ(picture->frameLineWidth(), 2.5);
        EXPECT_TRUE(picture->constrainProportions());
        // Version 2 has no such flag and reads as true; versions 3 and 4 store 0, which reads as
        // false.
        EXPECT_EQ(picture->adjustLineToFit(), version == 2);
        // Only version 4 stores the -3; earlier versions read as 0.
        EXPECT_EQ(picture->verticalPosition(), version == 4 ? -3 : 0);
        EXPECT_EQ(picture->wrapAroundType()->value(), 0);
    }
}

TEST(LegacyPicture, PlatformImagesGiveOnlyTheirImageBytes) {
    // Image data without data takes the platform image's bytes; an image without bytes is the
    // missing picture.
    const QByteArray png = pngOfSize(3, 2);
    for (bool withBytes : {true, false}) {
        SCOPED_TRACE(withBytes);
        TypedStreamWriter w;
        inEndedArray(w, [&] {
            // Written by hand with a null and a nil before the platform image, so the reader has
            // no other source for the bytes.
            w.beginObject({{"TQImageData", 0}, {"NSObject", 0}});
            writeNull(w);
            w.nil();
            writePlatformImage(w, withBytes ? png : QByteArray());
            w.endObject();
        });
        const auto data = decodeBeforeEnd<TQImageData>(w.bytes());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->isMissing(), !withBytes);
        // Nothing in this stream names a type, so the extension has to come from the bytes
        // themselves.
        EXPECT_EQ(data->fileExtension(), withBytes ? TQPNGExtension : missing_image_extension);
        if (withBytes) {
            EXPECT_NEAR(data->imageSize().width, 3, 0.01);
        }
    }
    EXPECT_EQ(TQImageExtensionForBytes(QByteArray("%PDF-1.4")), TQPDFExtension);
    // The length 4 is needed because the signature contains a zero byte; without it the array
    // would end after "MM".
    EXPECT_EQ(TQImageExtensionForBytes(QByteArray("MM\0*", 4)), TQTIFFExtension);
    // Bytes of a kind the function does not report give an empty extension, not a guess.
    EXPECT_TRUE(TQImageExtensionForBytes(QByteArray("GIF89a")).isEmpty());
}

TEST(LegacyNotes, NotesShareTheirStreamAndTheirTextsAreUpgraded) {
    const styletest::PlainTextCoderScope texts;
    TypedStreamWriter w;
    w.beginArray(2);
    // Filled in by the first note's callback, which writeNote runs at once, so the number is known
    // when the second note refers to it.
    int streamNumber = -1;
    writeNote(w, 0, QStringLiteral("first"), [&] {
        // The stream is written out here and not with writeNoteStream because that function does
        // not return the object's number.
        streamNumber = w.beginObject({{"TQNoteStream", 0}, {"NSObject", 0}});
        w.string(QStringLiteral("Footnotes"));
        w.string(QStringLiteral("NS-1"));
        w.beginDictionary(0);
        w.endObject();
        w.string(QStringLiteral("N"));
        w.i(5);
        w.endObject();
    });
    // A reference can only name an object already in the stream, so this note has to come second.
    writeNote(w, 0, QStringLiteral("second"), [&] { w.objectReference(streamNumber); });
    w.endObject();
    Error error;
    const auto array = refCast<const Array>(decode(w.bytes(), &error));
    ASSERT_TRUE(array) << error.text().toStdString();
    const auto first = refCast<const TQNote>(array->objectAtIndex(0));
    const auto second = refCast<const TQNote>(array->objectAtIndex(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text()->string(), QStringLiteral("first\x03"));
    ASSERT_TRUE(first->stream());
    // Compares the references, not the contents: two equal copies of the stream would not do.
    EXPECT_EQ(first->stream(), second->stream());
    EXPECT_EQ(first->stream()->startingIndex(), 5);
    // One entry for each note's text, in order, with the notes' class version 0 as the second
    // number.
    EXPECT_EQ(texts.coder.processed, (std::vector<std::pair<int, std::int64_t>>{{2, 0}, {2, 0}}));
}

TEST(LegacyNotes, TheTabFlagBecomesTheSymbolSuffix) {
    struct Case {
        int tab;
        int suffix;  // -1: none
    };
    // A flag of 1 gives suffix 1 and 0 gives suffix 0. With -1 the dictionary is written empty,
    // and no suffix may be made up.
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{-1, -1}}) {
        SCOPED_TRACE(c.tab);
        TypedStreamWriter w;
        inEndedArray(w, [&] { writeNoteStream(w, QStringLiteral("Endnotes"), QStringLiteral("NS-2"), c.tab); });
        const auto stream = decodeBeforeEnd<TQNoteStream>(w.bytes());
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->identification(), QStringLiteral("NS-2"));
        EXPECT_EQ(stream->shortcut(), QStringLiteral("N"));
        // The old key must be replaced, not kept beside the new one.
        EXPECT_FALSE(stream->attributes()->containsKey(kNoteSymbolTabOverride_deprecated));
        const auto* suffix = stream->attributes()->valueForKey<TQNoteSymbolSuffix>(kNoteSymbolSuffixOverride);
        // A missing suffix is turned into -1 so that one comparison covers all three cases.
        EXPECT_EQ(suffix ? suffix->value() : -1, c.suffix);
    }
}

// Version 0 stores neither flag, and both read as no. Version 1 stores yes and then no, so only
// the on-screen flag differs between the passes.
TEST(LegacyNotes, VersionZeroContainersDoNotMarkNotes) {
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        TypedStreamWriter w;
        inEndedArray(w, [&] { writeNoteStreamContainer(w, version); });
        const auto container = decodeBeforeEnd<TQNoteStreamContainer>(w.bytes());
        ASSERT_TRUE(container);
        ASSERT_EQ(container->streams().size(), 1u);
        EXPECT_EQ(container->streams()[0]->name(), QStringLiteral("Footnotes"));
        EXPECT_EQ(container->heightLimit()->number(), 80);
        EXPECT_EQ(container->markNotesOnScreen(), version == 1 ? TQBool::yes() : TQBool::no());
        EXPECT_EQ(container->markNotesOnPrint(), TQBool::no());
        EXPECT_EQ(container->undoManager(), nullptr);
    }
}

// Version 1 adds a flag at the end and version 2 a second format in the middle, before the
// numbering values. A reader that missed that format would get every later value wrong.
TEST(LegacyAutonumbers, FlowsReadWhatTheirVersionStored) {
    for (int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        TypedStreamWriter w;
        inEndedArray(w, [&] { writeAutonumFlow(w, version); });
        const auto flow = decodeBeforeEnd<TQAutotitleFlow>(w.bytes());
        ASSERT_TRUE(flow);
        EXPECT_EQ(flow->name(), QStringLiteral("Chapter"));
        EXPECT_EQ(flow->shouldIncludeInTOC(), version >= 1);
        EXPECT_EQ(flow->hasSeparateOutlineFormat(), version >= 2);
        // No version written here stores a mention or cross-reference format, so neither may be
        // reported as separate.
        EXPECT_FALSE(flow->hasSeparateMentionFormat());
        EXPECT_FALSE(flow->hasSeparateXRefFormat());
        EXPECT_EQ(flow->firstIndex(), 3);
        EXPECT_EQ(flow->indexIncrementation(), 2);
        EXPECT_EQ(flow->numberingNotation(), TQNumericNotationType::numericNotationTypeWithValue(1));
        EXPECT_EQ(flow->insertionPrefixType()->value(), 1);
        EXPECT_TRUE(flow->listSeparatelyInTOC());
        EXPECT_TRUE(flow->resetNumberingForParentLevel());
        // The stream holds no 36; the reader supplies it.
        EXPECT_EQ(flow->continuationParagraphIndent(), 36);
        ASSERT_EQ(flow->regularFormat()->formatElements().size(), 1u);
        EXPECT_EQ(flow->regularFormat()->formatElements()[0]->text(), QStringLiteral("Chapter "));
        // The format is written with a null after its elements, so it has no paragraph attributes.
        EXPECT_FALSE(flow->regularFormat()->hasParagraphAttributes());
    }
}

TEST(LegacyAutonumbers, ElementsHaveCharacterAttributesOnlyWithAStoredStyle) {
    for (int version : {0, 1}) {
        for (bool withStyle : {false, true}) {
            // Puts both loop values into one number: 11 is version 1 with a style, 10 the same
            // version without.
            SCOPED_TRACE(version * 10 + withStyle);
            TypedStreamWriter w;
            inEndedArray(w, [&] { writeAutonumFormatElement(w, version, withStyle); });
            const auto element = decodeBeforeEnd<TQAutotitleFormatElement>(w.bytes());
            ASSERT_TRUE(element);
            EXPECT_EQ(element->type(), 1);
            EXPECT_EQ(element->hasCharacterAttributes(), withStyle);
            // The style is written as a plain string, so its presence alone decides that there are
            // attributes. Without it, the variation that version 1 stores does not create any.
            if (withStyle) {
                const auto* variation =
                    element->characterAttributes()->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
                ASSERT_TRUE(variation);
                // Version 1 stores the variation 1 and version 0 stores none, which reads as 0, so
                // the expected value equals the version.
                EXPECT_EQ(variation->value(), version);
            }
        }
    }
}

TEST(LegacyAutonumbers, AnAutonumberIsAnAutotitleOfTwoHundredCharactersWithAFreshIdentifier) {
    TypedStreamWriter w;
    w.beginArray(3);
    // The two autonumbers are written exactly alike, so any difference between their identifiers
    // must come from the reader.
    writeAutonumber(w, 1, 2, QStringLiteral("Intro"));
    writeAutonumber(w, 1, 2, QStringLiteral("Intro"));
    w.beginObject({{"TQAutonumFlowStructure", 0}, {"NSObject", 0}});
    // The outer array holds the levels and the inner one the flows of a level: here one level with
    // one flow.
    w.beginArray(1);
    w.beginArray(1);
    writeAutonumFlow(w, 1);
    w.endObject();
    w.endObject();
    w.string(QStringLiteral("Old setup"));
    w.endObject();
    w.endObject();
    Error error;
    const auto array = refCast<const Array>(decode(w.bytes(), &error));
    ASSERT_TRUE(array) << error.text().toStdString();
    const auto first = refCast<const TQAutotitle>(array->objectAtIndex(0));
    const auto second = refCast<const TQAutotitle>(array->objectAtIndex(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->streamSpec().level, 1);
    EXPECT_EQ(first->streamSpec().index, 2);
    EXPECT_EQ(first->attributedTitle()->string(), QStringLiteral("Intro\x03"));
    // The length is fixed at 200 whatever the title; "Intro" with its end character has only six.
    EXPECT_EQ(first->modelStringLength(), 200u);
    EXPECT_EQ(first->modelString(Dictionary())->length(), 200u);
    EXPECT_FALSE(first->uniqueIdentification().isEmpty());
    EXPECT_NE(first->uniqueIdentification(), second->uniqueIdentification());
    EXPECT_NE(first->identification(), second->identification());
    EXPECT_TRUE(first->xRefTargetID().isNull());

    const auto setup = refCast<const TQAutotitleSetup>(array->objectAtIndex(2));
    ASSERT_TRUE(setup);
    // The stream holds one level, but the setup must come back with ten, the stored flow staying
    // at the first.
    ASSERT_EQ(setup->levels().size(), 10u);
    EXPECT_EQ(setup->levels()[0][0]->name(), QStringLiteral("Chapter"));
    EXPECT_FALSE(setup->autoIndent());
}

TEST(LegacyContentStreams, TruncatedStreamsFailWholeAndSeedTheFuzzer) {
    std::vector<std::pair<const char*, QByteArray>> seeds;
    // Gives each seed a writer of its own, so that no stream carries on the object numbering or
    // class records of another.
    auto add = [&](const char* name, const std::function<void(TypedStreamWriter&)>& write) {
        TypedStreamWriter w;
        write(w);
        seeds.emplace_back(name, w.bytes());
    };
    add("content-table", [](TypedStreamWriter& w) { writeTable(w, 1); });
    add("content-picture-1", [](TypedStreamWriter& w) { writeInlineImage(w, 1, pngOfSize(2, 2)); });
    add("content-picture-4", [](TypedStreamWriter& w) { writeInlineImage(w, 4, pngOfSize(2, 2)); });
    add("content-notes", [](TypedStreamWriter& w) { writeNoteStreamContainer(w, 1); });
    add("content-flow", [](TypedStreamWriter& w) { writeAutonumFlow(w, 2); });
    add("content-date", [](TypedStreamWriter& w) { writeInlineDate(w, 1, QStringLiteral("%e")); });
    add("content-citations", [](TypedStreamWriter& w) {
        // The citation runs keep a reference to w and write through it only when
        // writeAttributedString reaches them, so they must be used while this same writer is
        // alive.
        writeAttributedString(w, {{QStringLiteral("see "), 0},
                                  oldCitationRun(w, QStringLiteral("A")),
                                  oldCitationRun(w, QStringLiteral("B")),
                                  {QString(QChar(0x0003)), 0}});
    });
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name);
        Error error;
        // The whole stream must decode first; otherwise the failures below would prove nothing
        // about the cutting. A failure here also ends the test before any seed is written.
        ASSERT_TRUE(decode(bytes, &error)) << error.text().toStdString();
        // Tries the lengths 0, 7, 14 and so on, all shorter than the stream, so the empty input is
        // covered too. The step of 7 limits the number of decodes while still cutting at varied
        // places within items.
        for (qsizetype n = 0; n < bytes.size(); n += 7) EXPECT_FALSE(decode(bytes.left(n))) << n;
    }
    fuzzseeds::writeSeeds(QStringLiteral(KAVRIT_SOURCE_DIR), "typed_stream_reader", seeds);
}

}  // namespace
}  // namespace kavrit
