// The text model root of single-file documents, by the version of its archived class.

#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQTextModel.h"
#include "model/content/tests/LegacyTextModelStreams.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/styles/tests/PlainTextCoder.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kavrit {
namespace {

using namespace legacystreams;

// The archived string carries the end-of-text character itself, because the writer adds none. The
// decoded text is compared with this whole value, so the last character has to survive too.
const QString kText = QStringLiteral("Old text") + QChar(TQEndOfTextCharacter);

// Turns a count into alternating header flags that start with true: 2 gives {true, false}. A count
// of 0 still writes an empty array up to version 4, and above version 4 the flags are not written
// at all. The qualified call is needed because the plain name would find this function instead of
// the writer in the header.
QByteArray textModelStream(int version, int pageModels, std::int32_t direction = 1) {
    std::vector<bool> headers;
    for (int i = 0; i < pageModels; ++i) headers.push_back(i % 2 == 0);
    return legacystreams::textModelStream(version, kText, headers, direction);
}

// A decoding error is recorded as a failure but does not stop the test, so callers assert the
// result before they use it.
Ref<TQTextModel> decodeModel(const QByteArray& bytes) {
    Error error;
    const ObjectRef o = TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, TQContentLegacyClasses(), &error);
    EXPECT_FALSE(error.isSet()) << error.text().toStdString();
    return TQTextModelCast(o.get());
}

}  // namespace

TEST(LegacyTextModel, EachVersionReadsItsOwnItems) {
    struct Case {
        int version;
        int pageModels;
        bool notes, setup, styleSet, toConvert;
    } cases[] = {
        {0, 2, false, false, false, true}, {1, 1, false, false, false, true}, {2, 2, false, false, false, true},
        {3, 1, true, false, false, true},  {4, 2, true, true, false, true},   {4, 0, true, true, false, false},
        {5, 0, true, true, false, false},  {6, 0, true, true, true, false},
    };
    // The last column is true where page models were really read. Both version 4 rows differ in
    // this alone: two page models ask for conversion, an empty array does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.pageModels << " page models");
        // Opened before the decoding, because the entries looked up in texts.coder below are
        // gathered while the archive is read.
        const styletest::PlainTextCoderScope texts;
        const auto model = decodeModel(textModelStream(c.version, c.pageModels));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->text().string(), kText);
        EXPECT_EQ(bool(model->noteStreamContainer()), c.notes);
        EXPECT_EQ(bool(model->autotitleSetup()), c.setup);
        EXPECT_EQ(bool(model->styleSet()), c.styleSet);
        EXPECT_EQ(model->needToConvertFrom19(), c.toConvert);
        EXPECT_EQ(model->oldPageModels().size(), c.toConvert ? std::size_t(c.pageModels) : 0u);
        if (c.setup) {
            EXPECT_EQ(model->autotitleSetup()->name(), QStringLiteral("Old setup"));
        }
        // Always a new soup with a story, no bibliography setup, no indexes, the present version.
        ASSERT_TRUE(model->soup() && model->story());
        EXPECT_EQ(model->story()->soupID(), model->soup()->soupID());
        EXPECT_FALSE(model->bibliographySetup());
        EXPECT_TRUE(model->documentIndexes().empty());
        EXPECT_EQ(model->encodedVersion(), 7u);
        // The main text is upgraded as read from the archive, from the class version.
        const auto& processed = texts.coder.processed;
        // Searched anywhere in the list, so entries for other texts in the archive may stand
        // before or after it.
        EXPECT_NE(std::find(processed.begin(), processed.end(), std::pair<int, std::int64_t>{1, c.version}),
                  processed.end());
    }
}

TEST(LegacyTextModel, TheOldestVersionsGiveTheWholeTextOneParagraphStyleAndDirection) {
    // Direction and version differ in both pairs, so a decoder that mixed the two up would fail
    // here.
    for (const auto& [version, direction] : {std::pair{0, 1}, std::pair{1, 0}}) {
        SCOPED_TRACE(version);
        const styletest::PlainTextCoderScope texts;
        const auto model = decodeModel(textModelStream(version, 1, direction));
        ASSERT_TRUE(model);
        const AttributedString& text = model->text();
        Range range;
        // The range comes back as the extent of the attribute. Here it must be (0, 9): eight
        // letters and spaces plus the end-of-text character.
        const ObjectRef style = text.attributeAtIndex(xml_paragraph_style, 0, &range);
        EXPECT_EQ(style.get(), TQStyleModelServices::defaultParagraphStyle().get());
        EXPECT_EQ(range, MakeRange(0, text.length()));
        EXPECT_EQ(text.attributeAtIndex(xml_direction, 0, &range).get(),
                  TQParagraphDirection::paragraphDirectionWithValue(direction));
        EXPECT_EQ(range, MakeRange(0, text.length()));
    }
    // Later versions keep their text's own paragraphs.
    const styletest::PlainTextCoderScope texts;
    // Version 2 is the first without the two integers, and the text was written without
    // attributes, so both lookups come back null.
    const auto later = decodeModel(textModelStream(2, 1));
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->text().attributeAtIndex(xml_paragraph_style, 0));
    EXPECT_FALSE(later->text().attributeAtIndex(xml_direction, 0));
}

}  // namespace kavrit
