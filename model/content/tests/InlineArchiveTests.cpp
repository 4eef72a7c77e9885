/*
 * Sends inline elements through the XML archive and back, and checks what survives. The fixture's
 * roundTrip writes a dictionary, hands the bytes to an optional edit and reads the result, while
 * only wraps that for a single element stored under the name of its kind. Edits stand in for older
 * or damaged documents: they replace exact snippets of the written XML, so the element a test
 * builds and the snippet it searches for have to agree. The text of the latest round trip stays in
 * the xml member, where the tests inspect it afterwards.
 */
#include "model/content/tests/ContentTestSupport.h"
#include "model/styles/tests/PlainTextCoder.h"

#include "model/vocabulary/TQDeepComparison.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace kavrit {

namespace {

using namespace contenttest;

int occurrences(const QByteArray& xml, const char* what) { return static_cast<int>(xml.count(what)); }

Ref<const TQTagSet> tags(std::initializer_list<const char*> values) {
    TQTagArray array;
    for (const char* value : values) array.push_back(TQTag::tagWithValue(QString::fromUtf8(value)));
    return TQTagSet::tagSetWithTags(std::move(array));
}

// Reading asks for its root entries by name, so the names are taken from the dictionary that was
// written and nothing it held is left out.
std::vector<QString> keysOf(const Dictionary& root) {
    std::vector<QString> keys;
    for (const auto& [key, value] : root) keys.push_back(key);
    return keys;
}

// Both helpers overwrite xml, so a test that makes a second round trip has to look at the first
// text before that.
class InlineArchive : public ::testing::Test {
protected:
    // Writes the root, lets the test change the XML, and reads it back.
    Ref<const Dictionary> roundTrip(const Dictionary& root, const std::function<void(QByteArray&)>& edit = {}) {
        // The edit works on the member itself, so a test that looks at xml afterwards sees the
        // edited text, not the one first written.
        xml = archive(root);
        if (edit) edit(xml);
        Error error;
        const auto read = unarchive(xml, keysOf(root), &error);
        // A fatal gtest assertion returns without a value and so can't stand in a function that
        // returns one. Failure is therefore recorded here without stopping, and callers check the
        // result with ASSERT_TRUE before using it.
        EXPECT_FALSE(error.isSet()) << error.description().toStdString() << "\n" << xml.toStdString();
        return read;
    }
    template <class T>
    Ref<const T> only(const Ref<const Object>& element, const std::function<void(QByteArray&)>& edit = {}) {
        const auto read = roundTrip(Dictionary{{QString::fromUtf8(kindOf<T>()), element}}, edit);
        // A failed read gives nullptr here instead of a lookup in a missing dictionary.
        return read ? refCast<const T>(read->objectForKey(QString::fromUtf8(kindOf<T>()))) : nullptr;
    }
    template <class T>
    static const char* kindOf() {
        // A type not listed falls through to "bookmark", so a further kind needs a line of its own
        // here.
        if constexpr (std::is_same_v<T, TQReference>) return "reference";
        if constexpr (std::is_same_v<T, TQHyperlink>) return "hyperlink";
        if constexpr (std::is_same_v<T, TQInlineDate>) return "date";
        if constexpr (std::is_same_v<T, TQLiveLocator>) return "live-locator";
        return "bookmark";
    }

    // A member, so it is in place before the body of a test starts and stays there through each
    // write and read of that test.
    styletest::PlainTextCoderScope coder_;
    QByteArray xml;
};

TEST_F(InlineArchive, TheSimpleInlinesComeBackDeeplyEqualWithSharedValuesWrittenOnce) {
    // One format object goes to both references below. Were each given its own, the count of
    // written formats and the pointer comparison further down would say nothing about sharing.
    const auto format = TQReferenceFormat::referenceFormatWithElements(
        {TQReferenceFormatElement::freeTextElementWithText(QStringLiteral("see page ")),
         TQReferenceFormatElement::pageNumberElement()},
        QStringLiteral("Page"));
    // The keys turn up as element names in the XML, which is how the patterns below find
    // bookmark.plain. The address contains an ampersand, which XML must escape, so the comparison
    // covers that as well.
    const Dictionary root{
        {QStringLiteral("bookmark"),
         makeRef<TQBookmark>(QStringLiteral("intro"),
                             TQMetadataComment::metadataCommentWithContent(QStringLiteral("look here")),
                             tags({"draft", "intro"}), 0)},
        {QStringLiteral("bookmark.plain"), TQBookmark::bookmarkWithTargetID(QStringLiteral("plain"))},
        {QStringLiteral("reference.a"),
         makeRef<TQReference>(QStringLiteral("intro"), format, TQReference::generateReferenceUniqueID(), 7)},
        {QStringLiteral("reference.b"),
         makeRef<TQReference>(QStringLiteral("plain"), format, TQReference::generateReferenceUniqueID(), 3)},
        {QStringLiteral("hyperlink"),
         TQHyperlink::hyperlinkWithDisplayText(*AttributedString::make(QStringLiteral("the site")),
                                               QStringLiteral("https://a.example/?q=1&r=2"))},
        {QStringLiteral("date"),
         makeRef<TQInlineDate>(TQInlineDateType::DocumentOpeningDate, QStringLiteral("EEEE d MMMM"))},
        {QStringLiteral("live-locator"), makeRef<TQLiveLocator>(QStringLiteral("p. 4"), QStringLiteral("intro"))},
    };
    const auto read = roundTrip(root);
    ASSERT_TRUE(read);
    for (const auto& [key, written] : root) {
        SCOPED_TRACE(key.toStdString());
        const ObjectRef back = read->objectForKey(key);
        ASSERT_TRUE(back);
        // A different object has to come back, otherwise the deep comparison would be comparing
        // the element with itself.
        EXPECT_NE(back.get(), written.get());
        EXPECT_TRUE(TQObjectIsDeeplyEqual(back, written, false));
    }
    // The space after each name keeps longer element names that begin the same way out of the
    // count. Two references share the one format, and a single bookmark has tags and a comment,
    // hence 1 each time.
    EXPECT_EQ(occurrences(xml, "<reference-format "), 1);
    EXPECT_EQ(occurrences(xml, "<tag-set "), 1);
    EXPECT_EQ(occurrences(xml, "<metadata-comment "), 1);
    // The references share the format they were written with.
    EXPECT_EQ(refCast<const TQReference>(read->objectForKey(QStringLiteral("reference.a")))->format().get(),
              refCast<const TQReference>(read->objectForKey(QStringLiteral("reference.b")))->format().get());
    // An empty comment and an empty tag set are not written, and read as empty ones.
    EXPECT_TRUE(QString::fromUtf8(xml).contains(
        QRegularExpression(QStringLiteral("<bookmark\\.plain [^>]*target-id='plain'[^>]*>"))));
    // The [^>]* can't run past the end of the tag, so a comment or tags attribute on the other
    // bookmark doesn't count as a match.
    EXPECT_FALSE(
        QString::fromUtf8(xml).contains(QRegularExpression(QStringLiteral("<bookmark\\.plain [^>]*(comment|tags)="))));
    const auto plain = refCast<const TQBookmark>(read->objectForKey(QStringLiteral("bookmark.plain")));
    ASSERT_TRUE(plain && plain->comment() && plain->tags());
    EXPECT_TRUE(plain->comment()->isEmpty());
    EXPECT_TRUE(plain->tags()->isEmpty());
}

// Values from 0 to 65536 are taken as they stand. Anything else gives 50, with a log message if
// the attribute was there but unusable and silently if it was missing.
TEST_F(InlineArchive, ModelStringLengthIsFiftyWhenMissingAndBoundedWhenRead) {
    struct Case {
        const char* what;
        const char* replacement;  // of "model-string-length='7'"
        std::uint64_t length;
        // Whether a message naming the attribute is expected.
        bool logged;
    };
    // 65536 and 65537 sit on either side of the bound. 18446744073709551615 is the largest value
    // std::uint64_t can hold, so the width of the type alone wouldn't turn it away; the bound has
    // to.
    const Case cases[] = {
        {"as written", "model-string-length='7'", 7, false},
        {"missing", "", 50, false},
        {"zero", "model-string-length='0'", 0, false},
        {"the largest", "model-string-length='65536'", 65536, false},
        {"huge", "model-string-length='18446744073709551615'", 50, true},
        {"beyond the largest", "model-string-length='65537'", 50, true},
        {"negative", "model-string-length='-4'", 50, true},
        {"not a number", "model-string-length='many'", 50, true},
    };
    // The length must stay 7 to match the snippet replaced below. With another number the
    // replacement would find nothing and each case would read the unedited value.
    const auto reference = makeRef<TQReference>(QStringLiteral("t"), nullptr, QStringLiteral("xr-1"), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that a message from an earlier one can't satisfy this
        // one.
        LogCapture log;
        const auto read = only<TQReference>(
            reference, [&](QByteArray& xml) { xml.replace("model-string-length='7'", c.replacement); });
        ASSERT_TRUE(read);
        EXPECT_EQ(read->modelStringLength(), c.length);
        EXPECT_EQ(log.messages().join(u'\n').contains(QStringLiteral("model-string-length")), c.logged);
        // A bad length costs only the length: the identifier written beside it is still read.
        EXPECT_EQ(read->uniqueID(), QStringLiteral("xr-1"));
    }
}

// Upper or lower case makes no difference to "yes", but other words, "true" among them, and an
// empty value mean no.
TEST_F(InlineArchive, HyperlinksAreLinksOnlyForYes) {
    const auto link = TQHyperlink::hyperlinkWithDisplayText(*AttributedString::make(QStringLiteral("x")),
                                                            QStringLiteral("https://a.example/"));
    for (const auto& [value, isLink] :
         {std::pair{"YES", true}, std::pair{"no", false}, std::pair{"true", false}, std::pair{"", false}}) {
        // C++17 doesn't let a lambda capture a structured binding, so the value is copied into an
        // ordinary variable first.
        const char* const word = value;
        const auto read = only<TQHyperlink>(link, [&](QByteArray& xml) {
            xml.replace("display-as-link='yes'", QByteArray("display-as-link='") + word + "'");
        });
        ASSERT_TRUE(read);
        EXPECT_EQ(read->displayAsLink(), isLink) << value;
        // The identification isn't carried through the archive; the link that is read has one of
        // its own.
        EXPECT_NE(read->identification(), link->identification());
    }
}

// A pattern in the old percent notation is replaced while reading, so the element never shows it
// and the next write stores the new one.
TEST_F(InlineArchive, DatesConvertOldFormatsWhenRead) {
    const auto date = makeRef<TQInlineDate>(TQInlineDateType::DocumentCreationDate, QStringLiteral("y"));
    // Both the pattern and the type are changed in the text, so the 2 expected below can come only
    // from the XML; the date was built with type 1.
    const auto read = only<TQInlineDate>(date, [](QByteArray& xml) {
        xml.replace("format-string='y'", "format-string='%A, %B %e, %Y'");
        xml.replace("document-creation-date", "document-opening-date");
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dateType(), 2);
    EXPECT_EQ(read->formatString(), TQInlineDate::formatStringForLongDate());
    // Written back with the converted pattern.
    const auto again = only<TQInlineDate>(read);
    // The second round trip has replaced xml, so this searches what was written from the converted
    // date and not the edited text with the percent signs.
    EXPECT_TRUE(xml.contains(TQInlineDate::formatStringForLongDate().toUtf8()));
    EXPECT_TRUE(again->isDeeplyEqual(*read, false));

    const auto unknown =
        only<TQInlineDate>(date, [](QByteArray& xml) { xml.replace("document-creation-date", "later"); });
    // A type name that isn't known reads as 0, the type called "none", and the date itself is
    // still read.
    EXPECT_EQ(unknown->dateType(), 0);
}

TEST_F(InlineArchive, AnEmptyLiveLocatorHasNoRun) {
    // Takes the display text out of the XML and leaves the target, so the two can be seen to be
    // read independently.
    const auto read = only<TQLiveLocator>(makeRef<TQLiveLocator>(QStringLiteral("p. 9"), QStringLiteral("t")),
                                          [](QByteArray& xml) { xml.replace("p. 9", ""); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->displayText(), QString());
    EXPECT_EQ(read->targetIdentifier(), QStringLiteral("t"));
    // The result is a string of length 0, not a null one.
    EXPECT_EQ(read->modelString(*AttributedString::emptyAttributes())->length(), 0u);
}

TEST_F(InlineArchive, FormatElementsWithoutContentsAndFormatsWithoutNames) {
    // std::nullopt stands for a format without a name. It has to stay distinct from an empty name,
    // so no name attribute is written and none appears after reading.
    const auto format = TQReferenceFormat::referenceFormatWithElements(
        {TQReferenceFormatElement::noteSymbolElement(), TQReferenceFormatElement::pageNumberElement()}, std::nullopt);
    const auto reference = makeRef<TQReference>(QStringLiteral("t"), format, QStringLiteral("xr-1"), 1);
    // QByteArray::replace takes out each occurrence, so whichever of the two elements was written
    // with the "#" text loses it.
    const auto read = only<TQReference>(
        reference, [](QByteArray& xml) { xml.replace("<contents><default>#</default></contents>", ""); });
    ASSERT_TRUE(read && read->format());
    EXPECT_FALSE(xml.contains(" name="));
    EXPECT_FALSE(read->format()->formatName().has_value());
    ASSERT_EQ(read->format()->elements().size(), 2u);
    EXPECT_FALSE(read->format()->elements()[0]->contents());
    EXPECT_EQ(read->format()->elements()[1]->type(), 1);
    EXPECT_FALSE(read->format()->elements()[1]->contents()) << "no texts at all, not \"#\"";
}

}  // namespace

}  // namespace kavrit
