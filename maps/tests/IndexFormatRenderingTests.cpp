/*
 * Builds index group and record reference formats from typed elements, renders them to attributed
 * strings, and reads editor strings back into formats. An element without content of its own shows
 * as a placeholder character, which a letter, record name or reference body takes the place of
 * when there is one. The helpers make those placeholders readable and use plain words as colours,
 * so a test can see which element a character got its attributes from.
 */
#include "maps/TQIndexFormatRendering.h"
#include "maps/tests/MapsTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace mapstest;

namespace {

using G = TQIndexGroupFormatElement;
using R = TQIndexRecordReferenceFormatElement;

// The value is the bare word wrapped in a String, not a colour object. It serves as a label that
// can be followed from an element to the characters rendered from it.
Ref<const Dictionary> colour(const char* name) {
    return makeRef<Dictionary>(Dictionary{{kCharacterColorKey, String::with(name)}});
}

// A character without the attribute gives a null QString, so a missing colour fails the comparison
// instead of dereferencing null.
QString colourAt(const AttributedString& s, std::uint64_t i) {
    const ObjectRef value = s.attributeAtIndex(kCharacterColorKey, i);
    return value ? value->description() : QString();
}

// Null text becomes nullopt, which keeps an element without text distinct from one whose text is
// empty.
Ref<const R> ref(std::int32_t type, const char* text = nullptr, const Ref<const Dictionary>& attributes = nullptr) {
    return R::formatElementWithType(type, attributes.get(),
                                    text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt);
}

Ref<const TQIndexRecordReferenceFormat> refFormat(TQIndexRecordReferenceElements elements) {
    return TQIndexRecordReferenceFormat::formatWithElements(std::move(elements));
}

// Both replacements are one character for one, so positions in the result match those in the
// attributed string.
QString tokens(const AttributedString& s) {
    QString out = s.string();
    out.replace(QChar(TQCustomInlineCharacter), QLatin1Char('@'));
    out.replace(QChar(TQEndOfTextCharacter), QLatin1Char('$'));
    return out;
}

}  // namespace

TEST(IndexGroupFormat, RendersAndRoundTrips) {
    const TQIndexGroupFormat f({makeRef<G>(G::FreeText, colour("red").get(), QStringLiteral("— ")),
                                makeRef<G>(G::GroupLetter, colour("blue").get(), std::nullopt),
                                makeRef<G>(G::EndOfText, colour("green").get(), std::nullopt)});
    const Ref<AttributedString> heading = TQIndexGroupFormatRenderedString(f, QStringLiteral("K"));
    EXPECT_EQ(heading->string(), QStringLiteral("— K") + kEOT);
    // The free text takes positions 0 and 1, the letter 2 and the end of text 3, so the three
    // lookups each land in a different element's run.
    EXPECT_EQ(colourAt(*heading, 0), String::with("red")->description());
    EXPECT_EQ(colourAt(*heading, 2), String::with("blue")->description());
    EXPECT_EQ(colourAt(*heading, 3), String::with("green")->description());

    const Ref<AttributedString> editor = TQIndexGroupFormatEditorString(f);
    EXPECT_EQ(tokens(*editor), QStringLiteral("— @$"));
    const Ref<const TQIndexGroupFormat> back = TQIndexGroupFormatWithEditorString(*editor);
    EXPECT_TRUE(back->isDeeplyEqual(f, false)) << back->description().toStdString();

    // A lone terminator must parse to one element, with no empty free text in front of it.
    const Ref<const TQIndexGroupFormat> endOnly = TQIndexGroupFormatWithEditorString(AttributedString(kEOT));
    ASSERT_EQ(endOnly->elements().size(), 1u);
    EXPECT_EQ(endOnly->elements()[0]->type(), G::EndOfText);
}

TEST(IndexRecordReferenceFormat, EditorStringsAndBodies) {
    const auto body =
        refFormat({ref(R::FreeText, "see "), ref(R::ReferenceBody, nullptr, colour("red")), ref(R::EndOfText)});
    EXPECT_EQ(tokens(*TQIndexRecordReferenceFormatEditorString(*body)), QStringLiteral("see @$"));
    // The editor string keeps the terminator; this rendering drops it, although the format has an
    // element for it.
    EXPECT_EQ(tokens(*TQIndexRecordReferenceFormatRenderedString(*body, false)), QStringLiteral("see @"));
    EXPECT_TRUE(TQIndexRecordReferenceFormatWithEditorString(*TQIndexRecordReferenceFormatEditorString(*body))
                    ->isDeeplyEqual(*body, false));
    const TQIndexRecordReferenceElements end =
        TQIndexRecordReferenceFormatElementsWithAttributedString(AttributedString(kEOT));
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]->type(), R::EndOfText);

    // A body of one character leaves the format: the body shows as its token.
    EXPECT_EQ(TQIndexRecordReferenceFormatByReplacingElementOfType(body, R::ReferenceBody, AttributedString("x")).get(),
              body.get());
    // The terminator alone has length one, so it falls under the same rule and the token stays.
    EXPECT_EQ(tokens(*TQIndexRecordReferenceRenderedStringWithReferenceBody(body, AttributedString(kEOT))),
              QStringLiteral("see @"));

    // A run's own values win; keys it lacks come from the body element.
    auto text = makeRef<AttributedString>(QStringLiteral("Ab"), colour("blue"));
    text->appendAttributedString(AttributedString(QStringLiteral("c") + kEOT,
                                                  makeRef<Dictionary>(Dictionary{{kMarkerKey, Number::withInt(2)}})));
    const Ref<AttributedString> rendered = TQIndexRecordReferenceRenderedStringWithReferenceBody(body, *text);
    // "see " fills positions 0 to 3, so "A" is at 4 and "c" at 6. The "c" run has a marker but no
    // colour: it keeps the marker and takes red from the body element. The terminator of the
    // inserted text is dropped.
    EXPECT_EQ(rendered->string(), QStringLiteral("see Abc"));
    EXPECT_EQ(colourAt(*rendered, 4), String::with("blue")->description());
    EXPECT_EQ(colourAt(*rendered, 6), String::with("red")->description());
    EXPECT_TRUE(rendered->attributeAtIndex(kMarkerKey, 6));
}

TEST(IndexRecordReferenceFormat, RecordHierarchies) {
    const auto name = [](const char* s) { return makeRef<AttributedString>(QString::fromUtf8(s) + kEOT); };
    // One super-name element stands for the whole chain above the leaf: three names give
    // "top:mid:leaf", with the format's own ":" repeated between them. Each name arrives with its
    // own terminator, yet the result has a single one at the end.
    const auto path = refFormat({ref(R::SuperName), ref(R::FreeText, ":"), ref(R::RecordName), ref(R::EndOfText)});
    EXPECT_EQ(TQIndexRecordReferenceRenderedStringWithRecordHierarchy(path, {name("top"), name("mid"), name("leaf")})
                  ->string(),
              QStringLiteral("top:mid:leaf") + kEOT);
    EXPECT_EQ(TQIndexRecordReferenceRenderedStringWithRecordHierarchy(path, {name("up"), name("down")})->string(),
              QStringLiteral("up:down") + kEOT);
    EXPECT_EQ(tokens(*TQIndexRecordReferenceRenderedStringWithRecordHierarchy(path, {name("only")})),
              QStringLiteral("@:only$"))
        << "a top-level record leaves the super record name as its token";
    // With no records at all, both names stay as tokens and the free text and terminator still
    // appear.
    EXPECT_EQ(tokens(*TQIndexRecordReferenceRenderedStringWithRecordHierarchy(path, {})), QStringLiteral("@:@$"));
    // A format without a super-name element renders a top-level record with no token left over.
    const auto main = refFormat({ref(R::RecordName), ref(R::EndOfText)});
    EXPECT_EQ(TQIndexRecordReferenceRenderedStringWithRecordHierarchy(main, {name("Main")})->string(),
              QStringLiteral("Main") + kEOT);
}

}  // namespace kavrit
