/*
 * Writes a small style set as envelope data and decodes it again, then feeds the decoder the bare
 * package, a legacy typed stream and data that must fail. A decoding holds either a style set or a
 * failure text, so the tests look at the set first and print the failure when it is missing.
 * Decoding must also leave no style context override behind, since that is static state. The last
 * tests cover how versioned data is picked from a file dictionary and which names a style set file
 * may have.
 */
#include "model/fileformat/TQStyleSetFile.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/tests/LegacyStreams.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

Ref<TQStyleSet> setOfTwoStyles() {
    auto set = makeRef<TQStyleSet>(QStringLiteral("Essay"));
    set->addCharacterStyle(TQCharacterStyle::withCharacterStyleName(QStringLiteral("Emphasis")));
    set->addParagraphStyle(TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body")));
    return set;
}

QByteArray legacyStyleSet() {
    legacystreams::TypedStreamWriter w;
    legacystreams::writeStyleSet(w, 3);
    return w.bytes();
}

TEST(StyleSetFile, TheEnvelopeReadsBackTheSetWithItsOwnStyles) {
    const Ref<TQStyleSet> set = setOfTwoStyles();
    const QByteArray data = TQStyleSetEnvelopeData(*set);
    ASSERT_TRUE(data.startsWith(kTQStyleSetEnvelopeMagic));

    const TQStyleSetDecoding read = TQDecodeStyleSetData(data);
    ASSERT_TRUE(read.styleSet) << read.failure.toStdString();
    EXPECT_EQ(read.styleSet->name(), u"Essay");
    // A plain read keeps the IDs of the set and of its styles but builds new objects: the
    // character style has an equal styleID and a different address.
    EXPECT_EQ(read.styleSet->stylesetID(), set->stylesetID());
    ASSERT_EQ(read.styleSet->characterStyles().size(), 1u);
    EXPECT_EQ(read.styleSet->characterStyles().front()->styleID(), set->characterStyles().front()->styleID());
    EXPECT_NE(read.styleSet->characterStyles().front().get(), set->characterStyles().front().get());
    for (const TQStyleKind kind : kTQAllStyleKinds) EXPECT_FALSE(TQStyle::styleContextOverrideForKind(kind));

    // Duplicating: every style and the set get new IDs.
    const TQStyleSetDecoding copied = TQDecodeStyleSetData(data, {.duplicating = true});
    ASSERT_TRUE(copied.styleSet);
    EXPECT_NE(copied.styleSet->stylesetID(), set->stylesetID());
    EXPECT_NE(copied.styleSet->characterStyles().front()->styleID(), set->characterStyles().front()->styleID());
}

TEST(StyleSetFile, TheZippedPackageAndTheLegacyTypedStreamReadToo) {
    const QByteArray envelope = TQStyleSetEnvelopeData(*setOfTwoStyles());
    // The envelope is the magic, one format byte and then the package, so skipping the magic's
    // size plus 1 leaves the package alone.
    const TQStyleSetDecoding package = TQDecodeStyleSetData(envelope.mid(kTQStyleSetEnvelopeMagic.size() + 1));
    ASSERT_TRUE(package.styleSet) << package.failure.toStdString();
    EXPECT_EQ(package.styleSet->name(), u"Essay");

    const TQStyleSetDecoding legacy = TQDecodeStyleSetData(legacyStyleSet());
    ASSERT_TRUE(legacy.styleSet) << legacy.failure.toStdString();
    // The name and the single paragraph style are what legacystreams::writeStyleSet puts in, so a
    // change to that writer shows up here.
    EXPECT_EQ(legacy.styleSet->name(), u"Old set");
    EXPECT_EQ(legacy.styleSet->paragraphStyles().size(), 1u);
}

// Each answers a failure with its reason, nothing thrown and no override left installed.
TEST(StyleSetFile, DataThatIsNoStyleSetFailsWithAReason) {
    const QByteArray envelope = TQStyleSetEnvelopeData(*setOfTwoStyles());
    const QByteArray legacy = legacyStyleSet();
    legacystreams::TypedStreamWriter string;
    // A typed stream that is well formed but has a string as its root: it fails because of what it
    // holds, not because its bytes are damaged.
    string.string(QStringLiteral("not a set"));
    struct Case {
        const char* what;
        QByteArray data;
    };
    for (const Case& c : {
             Case{"empty", {}},
             Case{"garbage", QByteArrayLiteral("no style set at all")},
             Case{"unknown envelope format", kTQStyleSetEnvelopeMagic + '\x07' + envelope.mid(12)},
             Case{"truncated envelope", envelope.left(envelope.size() / 2)},
             Case{"truncated typed stream", legacy.left(legacy.size() - 9)},
             Case{"typed stream of a string", string.bytes()},
         }) {
        SCOPED_TRACE(c.what);
        const TQStyleSetDecoding read = TQDecodeStyleSetData(c.data);
        EXPECT_FALSE(read.styleSet);
        EXPECT_FALSE(read.failure.isEmpty());
        for (const TQStyleKind kind : kTQAllStyleKinds) EXPECT_FALSE(TQStyle::styleContextOverrideForKind(kind));
    }
}

TEST(StyleSetFile, TheHighestVersionOfOneToFiveIsRead) {
    const auto data = [](const char* bytes) { return ObjectRef(Data::with(QByteArray(bytes))); };
    Dictionary four;
    // Versions 4, 5 and 6 are all present. 6 lies outside the range that is read, so 5 wins over 4
    // and its bytes come back.
    four.setObjectForKey(data("four"), QStringLiteral("StyleSet:4"));
    four.setObjectForKey(data("five"), QStringLiteral("StyleSet:5"));
    four.setObjectForKey(data("six"), QStringLiteral("StyleSet:6"));
    const auto read = TQStyleSetDataOfFileDictionary(four);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, 5u);
    EXPECT_EQ(read->data, "five");

    Dictionary earlier;
    // The earlier key form has ".v" before the number where the later one has a colon;
    // "StyleSet.v2" gives version 2.
    earlier.setObjectForKey(data("two"), QStringLiteral("StyleSet.v2"));
    ASSERT_TRUE(TQStyleSetDataOfFileDictionary(earlier));
    EXPECT_EQ(TQStyleSetDataOfFileDictionary(earlier)->version, 2u);

    Dictionary later;
    later.setObjectForKey(data("six"), QStringLiteral("StyleSet:6"));
    // Version 5 is in range, but its value is a String and not Data, so it does not count, and 6
    // is too high. Nothing is left to return.
    later.setObjectForKey(String::with(QStringLiteral("text")), QStringLiteral("StyleSet:5"));
    EXPECT_FALSE(TQStyleSetDataOfFileDictionary(later)) << "a later version alone, or a value that is no data";
}

TEST(StyleSetFile, NamesThatCannotNameAFile) {
    for (const char* refused : {"", ".hidden", "a/b", "a\\b", "..", "/"})
        EXPECT_FALSE(TQStyleSetFileNameProblem(QString::fromLatin1(refused)).isEmpty()) << refused;
    // A null character would end the C strings of the loop above, so this name is put together
    // from a QChar.
    EXPECT_FALSE(TQStyleSetFileNameProblem(QStringLiteral("a") + QChar(0)).isEmpty());
    // A dot is refused at the start, as in ".hidden", but accepted inside, as in "a.b". fromUtf8
    // is needed here for the umlaut.
    for (const char* taken : {"Novel", "Essay 2", "a.b", "Über"})
        EXPECT_TRUE(TQStyleSetFileNameProblem(QString::fromUtf8(taken)).isEmpty()) << taken;
}

}  // namespace

}  // namespace kavrit
