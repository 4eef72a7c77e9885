// Legacy single-file documents read as a document dictionary.

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/tests/LegacyDocumentStreams.h"

#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextModel.h"

#include "model/styles/TQDocumentSetup.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDocumentInfo.h"

#include "base/archive/TQPrintInfo.h"
#include "base/tests/LogCapture.h"

#include "platform/archives/tests/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace legacystreams;

// Without an error argument the caller expects success, so a null result is a test failure here
// and prints the reader's own error text. With one, the helper checks nothing and the caller
// judges both the result and the error.
Ref<Dictionary> read(const QByteArray& bytes, Error* error = nullptr) {
    Error own;
    Ref<Dictionary> dictionary = documentDictionaryWithOldData(bytes, error ? error : &own);
    if (!error) {
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void. A
        // failed read therefore still returns null, and callers assert on the result before they
        // dereference it.
        EXPECT_TRUE(dictionary) << own.text().toStdString();
    }
    return dictionary;
}

// Gives a plain pointer, not a Ref: the callers keep the dictionary in a local for as long as they
// use the group.
const Dictionary* group(const Dictionary& d, const QString& key) { return d.valueForKey<Dictionary>(key); }

// A null dictionary or a missing number gives -1. No test here expects -1, so an absent entry
// fails its comparison, and a group lookup can be passed straight in without a null check.
std::int64_t numberAt(const Dictionary* d, const QString& key) {
    const auto* n = d ? d->valueForKey<Number>(key) : nullptr;
    return n ? n->intValue() : -1;
}

// Returns the object and not a bool, so that a test can tell three states apart: yes, no and not
// stored. The tests compare the pointer itself with TQBool::yes().
const TQBool* flagAt(const Dictionary* d, const QString& key) { return d ? d->valueForKey<TQBool>(key) : nullptr; }

// Finds an inline element through its placeholder: the position of the first such character in the
// string is where the attribute is looked up. Later placeholders of the same kind are not looked
// at.
template <class T>
const T* inlineAt(const AttributedString& text, const QString& key, char16_t character) {
    // indexOf gives -1 when the character is absent. That must be caught before the cast to an
    // unsigned index, which would turn it into a huge position.
    const qsizetype at = text.string().indexOf(QChar(character));
    return at < 0 ? nullptr : objectCast<const T>(text.attributeAtIndex(key, std::uint64_t(at)).get());
}

// A data entry holding the bytes.
EntryWriter dataEntry(const QString& key, const QByteArray& bytes) {
    // The lambda copies the bytes, so an entry may be stored and written after the argument it was
    // made from is gone.
    return {key, [bytes](TypedStreamWriter& w) { w.data(bytes); }};
}

}  // namespace

// Follows one complete old document through the reader, group by group. Pointers are asserted
// before use and plain values only expected, so one wrong value does not hide the checks after it.
TEST(LegacyDocumentDictionary, AWholeDocumentGivesEveryEntryUnderItsPresentKey) {
    const auto dictionary = read(legacyDocumentStream(standardLegacyDocumentEntries()));
    ASSERT_TRUE(dictionary);

    // The text model with its content, upgraded and converted.
    const Ref<TQTextModel> model = TQTextModelCast(dictionary->objectForKey(kDocumentDictTextModelKey).get());
    ASSERT_TRUE(model);
    const AttributedString& text = model->text();
    EXPECT_TRUE(text.string().startsWith(QStringLiteral("Intro ")));
    EXPECT_EQ(text.string().back(), QChar(TQEndOfTextCharacter));
    const auto* note = inlineAt<TQNote>(text, kInlineNoteKey, TQNoteCharacter);
    ASSERT_TRUE(note);
    // The note's text carries its own end-of-text character, just as the main text does, so its
    // single letter reads back as two characters.
    EXPECT_EQ(note->text()->string(), QStringLiteral("n") + QChar(TQEndOfTextCharacter));
    const auto* table = inlineAt<TQTable>(text, kInlineTableKey, TQTableCharacter);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->cells().size(), 4u);
    const auto* citation = inlineAt<TQExternalCitation>(text, kInlineExternalCitationKey, TQCitationCharacter);
    ASSERT_TRUE(citation);
    EXPECT_EQ(citation->tempCitation()->string(), QStringLiteral("A"));
    // The old citation character became a citation with its end mark.
    EXPECT_EQ(text.length(), 13u);
    EXPECT_TRUE(inlineAt<TQInlineDate>(text, kInlineDateKey, TQDateCharacter));
    const auto* picture = inlineAt<TQInlineImage>(text, kInlineElementObjectKey, TQGraphicObjectCharacter);
    ASSERT_TRUE(picture && picture->imageData());
    ASSERT_TRUE(model->styleSet() && model->autotitleSetup());
    EXPECT_EQ(model->autotitleSetup()->name(), QStringLiteral("Old setup"));

    // Print settings, and the setup with their paper size.
    const auto* printInfo = dictionary->valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey);
    ASSERT_TRUE(printInfo);
    EXPECT_EQ(printInfo->paperSize(), (Size{612, 792}));
    EXPECT_EQ(printInfo->paperName(), QStringLiteral("Letter"));
    // The paper size checked above stays 612 by 792 although the orientation is landscape: size
    // and orientation are separate values, and the size is not turned to match.
    EXPECT_EQ(printInfo->orientation(), TQPrintInfo::Orientation::Landscape);
    const auto* setup = dictionary->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
    ASSERT_TRUE(setup);
    // The setup's size must equal that of the print settings. Without print settings the setup
    // reports a synthesized size instead, as the next test checks.
    EXPECT_EQ(setup->paperSize(), (Size{612, 792}));
    EXPECT_TRUE(setup->backgroundColorOn());

    const auto* info = dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->variableWithIndex(0), QStringLiteral("Old title"));

    // The selection's dictionary form, its end past the text brought back to the last character.
    const Dictionary* selection = group(*dictionary, kDocumentDictNewSelectionKey);
    ASSERT_TRUE(selection);
    EXPECT_EQ(numberAt(selection, QStringLiteral("anchor")), 3);
    // The text has 13 characters, so the last valid index is 12. Writing it as length minus one
    // ties the check to the text and not to that number.
    EXPECT_EQ(numberAt(selection, QStringLiteral("ending")), std::int64_t(text.length()) - 1);
    ASSERT_TRUE(selection->valueForKey<Number>(QStringLiteral("leading-edge")));
    EXPECT_TRUE(selection->valueForKey<Number>(QStringLiteral("leading-edge"))->boolValue());

    // Outline and view groups.
    const Dictionary* outline = group(*dictionary, kDocumentDictOutlineSettingsKey);
    ASSERT_TRUE(outline);
    // The open state is read as a Number, while the flags inside the outline state below are read
    // as TQBool, hence the two helpers.
    EXPECT_EQ(numberAt(outline, kOutlineOpenKey), 1);
    EXPECT_EQ(numberAt(outline, kOutlineViewWidthKey), 180);
    const Dictionary* state = group(*outline, kOutlineStateKey);
    ASSERT_TRUE(state);
    EXPECT_EQ(flagAt(state, kOutlineDisplayTagsSeparatelyKey), TQBool::yes());
    const auto* disclosure = state->valueForKey<Array>(kOutlineDisclosureStatesKey);
    ASSERT_TRUE(disclosure && disclosure->count() == 2);
    EXPECT_EQ(disclosure->objectAtIndex(0).get(), TQBool::yes());
    EXPECT_EQ(disclosure->objectAtIndex(1).get(), TQBool::no());
    const auto* tags = state->valueForKey<Array>(kOutlineTagDictionariesKey);
    ASSERT_TRUE(tags && tags->count() == 1);
    const auto* tag = objectCast<const Dictionary>(tags->objectAtIndex(0).get());
    EXPECT_EQ(numberAt(tag, kOutlineTagLevelKey), 1);
    EXPECT_EQ(numberAt(tag, kOutlineTagIndexKey), 2);
    EXPECT_EQ(flagAt(tag, kOutlineTagTreeOpenKey), TQBool::yes());

    const Dictionary* view = group(*dictionary, kDocumentDictViewOptionsKey);
    ASSERT_TRUE(view);
    ASSERT_TRUE(group(*view, kViewShowOptionsKey));
    // The separate show options are packed back into one bit mask for the comparison. 0x5 means
    // that bits 0 and 2 are set and all others clear, so an option wrongly switched on fails too.
    EXPECT_EQ(getDocumentViewOptions(*group(*view, kViewShowOptionsKey)), 0x5u);
    EXPECT_EQ(flagAt(view, kViewCompactViewModeKey), TQBool::yes());
    ASSERT_TRUE(view->valueForKey<Number>(kViewZoomKey));
    // A zoom with a fraction shows that the value is not cut to a whole number. 125.5 is exact in
    // binary, so comparing for equality is sound.
    EXPECT_EQ(view->valueForKey<Number>(kViewZoomKey)->doubleValue(), 125.5);
    ASSERT_TRUE(view->valueForKey<String>(kViewWindowPositionKey));
    EXPECT_EQ(view->valueForKey<String>(kViewWindowPositionKey)->string(), QStringLiteral("10 20 800 600"));

    EXPECT_EQ(numberAt(group(*dictionary, kDocumentDictMiscSettingsKey), QStringLiteral("auto-title-sheet-rtl")), 1);
    // The word that is no string is left out.
    const auto* words = dictionary->valueForKey<Array>(kDocumentDictIgnoredWordsKey);
    ASSERT_TRUE(words && words->count() == 1);
    EXPECT_EQ(objectCast<const String>(words->objectAtIndex(0).get())->string(), QStringLiteral("kavrit"));
}

TEST(LegacyDocumentDictionary, OnlyTheEntriesPresentAreGiven) {
    // A text model alone: no groups, no selection, the setup left without print settings.
    const auto bare = read(legacyDocumentStream({dataEntry(QStringLiteral("textModel"), richTextModelStream()),
                                                 {QStringLiteral("documentSetup"), writeOldDocumentSetup}}));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->objectForKey(kDocumentDictTextModelKey));
    // The keys must be absent altogether, since an empty group would also count as present. The
    // message names the key, because the failing line is the same for all of them.
    for (const QString& key : {kDocumentDictPrintInfoKey, kDocumentDictNewSelectionKey, kDocumentDictOutlineSettingsKey,
                               kDocumentDictViewOptionsKey, kDocumentDictMiscSettingsKey, kDocumentDictIgnoredWordsKey,
                               kDocumentDictDocumentInfoKey})
        EXPECT_FALSE(bare->objectForKey(key)) << key.toStdString();
    const auto* setup = bare->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->paperSizeWasSynthesized());

    // A selection inside the text stands as stored; an empty word list is left out.
    const auto inside = read(legacyDocumentStream(
        legacyDocumentEntriesWith({dataEntry(QStringLiteral("selection"), selectionStream(5, 2, false)),
                                   {QStringLiteral("ignoredWords"), [](TypedStreamWriter& w) {
                                        w.beginArray(0);
                                        w.endObject();
                                    }}})));
    ASSERT_TRUE(inside);
    const Dictionary* selection = group(*inside, kDocumentDictNewSelectionKey);
    // The anchor lies after the ending, 5 against 2. A backward selection must keep its direction,
    // so the two ends are not sorted.
    EXPECT_EQ(numberAt(selection, QStringLiteral("anchor")), 5);
    EXPECT_EQ(numberAt(selection, QStringLiteral("ending")), 2);
    EXPECT_FALSE(selection->valueForKey<Number>(QStringLiteral("leading-edge"))->boolValue());
    EXPECT_FALSE(inside->objectForKey(kDocumentDictIgnoredWordsKey));
}

// Covers the failures that leave no document at all. Bytes that cannot be read as a typed stream,
// whether the outer one or the nested text model, report the stream's error domain. Streams that
// read well but hold the wrong thing report a legacy structure error.
TEST(LegacyDocumentDictionary, WhatIsNoDocumentFailsWithAnError) {
    TypedStreamWriter array;
    array.beginArray(0);
    array.endObject();
    // A well-formed archive whose root is a string. Used as the text model's data, it gets past
    // the stream reader and fails only on the kind of object found.
    TypedStreamWriter text;
    text.string(QStringLiteral("text"));
    struct Case {
        const char* what;
        QByteArray bytes;
        QString domain;
        std::int64_t code;
    } cases[] = {
        {"no typed stream", QByteArray("<?xml version='1.0'?><archive/>"), TQTypedStreamErrorDomain,
         TQTypedStreamUnarchiver::kNotATypedStream},
        {"root no dictionary", array.bytes(), kTQKavritDocumentArchiveErrorDomain,
         kTQKavritDocumentLegacyStructureError},
        {"no text model", legacyDocumentStream({{QStringLiteral("documentSetup"), writeOldDocumentSetup}}),
         kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentLegacyStructureError},
        {"text model no data",
         legacyDocumentStream({{QStringLiteral("textModel"), [](TypedStreamWriter& w) { w.number(1); }}}),
         kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentLegacyStructureError},
        {"text model archive of a string", legacyDocumentStream({dataEntry(QStringLiteral("textModel"), text.bytes())}),
         kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentLegacyStructureError},
        {"text model archive cut short",
         legacyDocumentStream({dataEntry(QStringLiteral("textModel"), richTextModelStream().chopped(40))}),
         TQTypedStreamErrorDomain, TQTypedStreamUnarchiver::kTruncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh error for each case, so that a domain or code left by the case before cannot
        // satisfy the checks.
        Error error;
        EXPECT_FALSE(read(c.bytes, &error));
        EXPECT_EQ(error.domain(), c.domain);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_FALSE(error.text().isEmpty());
    }
}

// Only the text model is required. A shortened archive there fails the whole read, as the test
// above shows, while the same damage in another entry costs just that entry and leaves a log
// message.
TEST(LegacyDocumentDictionary, BrokenOrWrongEntriesBesideTheTextAreLeftOutAndLogged) {
    // Must be in place before the read, as the messages checked at the end are written during it.
    const LogCapture log;
    const QByteArray selection = selectionStream(1, 2, true);
    const auto dictionary = read(legacyDocumentStream(legacyDocumentEntriesWith({
        // An archive cut short, one of another class, and plain values of the wrong kind.
        dataEntry(QStringLiteral("printInfo"), printInfoStream(612, 792).chopped(5)),
        dataEntry(QStringLiteral("selection"), richTextModelStream()),
        {QStringLiteral("documentSetup"), [](TypedStreamWriter& w) { w.string(QStringLiteral("setup")); }},
        {QStringLiteral("zoomPercent"), [](TypedStreamWriter& w) { w.string(QStringLiteral("125")); }},
        {QStringLiteral("auxViewOpen"), [](TypedStreamWriter& w) { w.string(QStringLiteral("yes")); }},
    })));
    ASSERT_TRUE(dictionary);
    EXPECT_TRUE(dictionary->objectForKey(kDocumentDictTextModelKey));
    EXPECT_FALSE(dictionary->objectForKey(kDocumentDictPrintInfoKey));
    EXPECT_FALSE(dictionary->objectForKey(kDocumentDictNewSelectionKey));
    EXPECT_FALSE(dictionary->objectForKey(kDocumentDictDocumentSetupKey));
    // The zoom and the outline's open state are members of groups, so only their own key goes and
    // the group stays. The string "125" is not converted to a number.
    EXPECT_FALSE(group(*dictionary, kDocumentDictViewOptionsKey)->objectForKey(kViewZoomKey));
    EXPECT_FALSE(group(*dictionary, kDocumentDictOutlineSettingsKey)->objectForKey(kOutlineOpenKey));
    // The rest of the groups is there.
    EXPECT_TRUE(group(*dictionary, kDocumentDictViewOptionsKey)->objectForKey(kViewWindowPositionKey));
    // The messages are joined because their order does not matter. Each must name the entry by its
    // stored key, in quotes, and not by the key of the new dictionary.
    const QString all = log.messages().join(QLatin1Char('\n'));
    for (const char* key : {"printInfo", "selection", "documentSetup", "zoomPercent", "auxViewOpen"})
        EXPECT_TRUE(all.contains(QStringLiteral("\"%1\" left out").arg(QLatin1String(key)))) << key;
}

TEST(LegacyDocumentDictionary, TheNestedArchivesShareTheBudgetOfTheDocument) {
    // A text model whose one attribute value nests arrays as deep as a stream alone may go: read
    // alone it is fine, inside the document's data it is too deep.
    // The arrays start at depth 4: inside the text model, its text and the run's attributes.
    const int nesting = TQTypedStreamUnarchiver::kMaxDepth - 3;
    const QByteArray deepModel = textModelStreamWithText([](TypedStreamWriter& w) {
        writeAttributedString(w, {{QString(QChar(TQEndOfTextCharacter)), 1, [&w] {
                                       w.string(QStringLiteral("deep"));
                                       // Opens nesting - 1 arrays of one element each. The empty
                                       // array after the loop is the innermost and brings the
                                       // count to nesting, which the closing loop must match.
                                       for (int n = 1; n < nesting; ++n) w.beginArray(1);
                                       w.beginArray(0);
                                       for (int n = 0; n < nesting; ++n) w.endObject();
                                   }}});
    });
    Error error;
    // The control: the model alone reaches the limit without passing it. The failure below is then
    // due to the levels the surrounding document adds, not to a malformed model.
    EXPECT_TRUE(TQTextModelCast(
        TQTypedStreamUnarchiver::unarchiveObjectWithData(deepModel, TQContentLegacyClasses(), &error).get()))
        << error.text().toStdString();

    EXPECT_FALSE(read(legacyDocumentStream({dataEntry(QStringLiteral("textModel"), deepModel)}), &error));
    EXPECT_EQ(error.domain(), TQTypedStreamErrorDomain);
    EXPECT_EQ(error.code(), TQTypedStreamUnarchiver::kTooDeep);
    // The message must name the entry, since the error's domain and code alone do not tell which
    // archive was too deep.
    EXPECT_TRUE(error.text().contains(QStringLiteral("\"textModel\""))) << error.text().toStdString();
}

TEST(LegacyDocumentDictionary, OldOutlineStatesTakeTheFlowSpecInEachStoredForm) {
    const LogCapture log;
    // A null spec gives a tree dictionary without the "treeSpec" key, which is how the entry with
    // nothing to convert is made.
    auto tree = [](ObjectRef spec) {
        auto d = Dictionary::make();
        if (spec) d->setObjectForKey(std::move(spec), QStringLiteral("treeSpec"));
        return d;
    };
    // The old state is built directly in memory and handed to the converter, so no stream is
    // involved. The flow spec comes as an array of two numbers, as one packed number and as text
    // with a colon.
    auto old = Dictionary::make();
    old->setObjectForKey(
        Array::make({tree(Array::make({Number::withDouble(2), Number::withDouble(3)})),
                     tree(numberWithAutotitleStreamSpec(TQAutotitleFlowSpecsMake(4, 5))),
                     tree(String::with(QStringLiteral("6:7"))), tree(nullptr), String::with(QStringLiteral("no"))}),
        QStringLiteral("treeDictionaries"));
    old->setObjectForKey(Array::make({Number::withBool(true), String::with(QStringLiteral("?"))}),
                         QStringLiteral("mainMapDisclosureStates"));
    const Ref<Dictionary> state = convertOldOutlineStateDictionary(*old);
    const auto* tags = state->valueForKey<Array>(kOutlineTagDictionariesKey);
    ASSERT_TRUE(tags);
    // Five entries go in and three come out: the tree without a spec and the plain string are
    // dropped. The rest keep their order, so the pairs are 2 and 3, 4 and 5, 6 and 7, as the loop
    // computes them.
    ASSERT_EQ(tags->count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* tag = objectCast<const Dictionary>(tags->objectAtIndex(i).get());
        EXPECT_EQ(numberAt(tag, kOutlineTagLevelKey), std::int64_t(2 + 2 * i));
        EXPECT_EQ(numberAt(tag, kOutlineTagIndexKey), std::int64_t(3 + 2 * i));
        // The old trees stored no open flag, so the key stays absent and is not filled in as no.
        EXPECT_FALSE(flagAt(tag, kOutlineTagTreeOpenKey));
    }
    // Disclosure states keep their places; one that is no boolean reads as closed.
    const auto* disclosure = state->valueForKey<Array>(kOutlineDisclosureStatesKey);
    ASSERT_TRUE(disclosure && disclosure->count() == 2);
    // The second state was the string "?". Dropping it would shift any state after it to the wrong
    // row, so it is replaced by no.
    EXPECT_EQ(disclosure->objectAtIndex(1).get(), TQBool::no());
    EXPECT_FALSE(state->objectForKey(kOutlineDisplayTagsSeparatelyKey));
    EXPECT_FALSE(log.messages().isEmpty());
}

// Checks nothing itself. It hands streams from the same builders the tests use to the fuzz seeds,
// one whole document and one with text alone, so the seeds follow any change to those builders.
TEST(LegacyDocumentDictionary, WritesTheFuzzSeeds) {
    std::vector<std::pair<const char*, QByteArray>> seeds{
        {"legacy-document", legacyDocumentStream(standardLegacyDocumentEntries())},
        {"legacy-document-text-only",
         legacyDocumentStream({dataEntry(
             QStringLiteral("textModel"),
             textModelStream(2, QStringLiteral("a") + QChar(0x000C) + QStringLiteral("b") + QChar(TQEndOfTextCharacter),
                             {true, false}))})},
    };
    // KAVRIT_SOURCE_DIR has to be defined by the build as a string literal, because QStringLiteral
    // accepts nothing else.
    fuzzseeds::writeSeeds(QStringLiteral(KAVRIT_SOURCE_DIR), "typed_stream_reader", seeds);
}

}  // namespace kavrit
