// Autotitles, their formats and setups through the document format: styled formats, the legacy
// style children, and autotitles in model text.

#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"

#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQDeepComparison.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace fileformattest;
using Element = TQAutotitleFormatElement;

// Appended to the texts below that stand for complete text, since the ones read back are expected
// to end with this character too.
const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// A root holding one object under "value".
class ValueRoot final : public Object, public TQXMLCoding {
public:
    explicit ValueRoot(ObjectRef value) : value_(std::move(value)) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        // The tag has to be the key under which readValue registers its builder; with another name
        // the child would not be found in the root.
        coder.encodeObjectWithTag(value_.get(), QStringLiteral("value"));
    }

private:
    ObjectRef value_;
};

template <class T>
Ref<const T> readValue(const QByteArray& xml, const Ref<TQXMLObjectBuilding>& builder) {
    // The result is null when no root comes back, so each caller asserts on it before looking
    // inside.
    const auto root = read(xml, {{QStringLiteral("value"), builder}});
    return root ? refCast<const T>(root->objectForKey(QStringLiteral("value"))) : nullptr;
}

class AutotitleArchive : public ::testing::Test {
protected:
    Styles s;
    // A format whose elements and paragraph carry styles.
    Ref<const TQAutotitleFormat> styledFormat() const {
        // The character style and the paragraph style sit in separate dictionaries under different
        // keys: the first goes to single elements, the second to the format as a whole.
        const auto styled = makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, s.character}});
        const auto paragraph = makeRef<Dictionary>(Dictionary{{xml_paragraph_style, s.paragraph}});
        // The order of the four elements matters to the tests. The title stands last, at index 3,
        // where the deep-equality test looks for its style. The number and tab elements in between
        // get no character attributes.
        return TQAutotitleFormat::autotitleFormatWithElements(
            {Element::freeTextElementWithText(QStringLiteral("Chapter "))
                 ->autotitleFormatElementByChangingCharacterAttributes(styled.get()),
             Element::currentLevelNumberElement(), Element::tabElement(),
             Element::titleElement()->autotitleFormatElementByChangingCharacterAttributes(styled.get())},
            paragraph.get());
    }
};

// Flow 0 gets the styled format in both its roles, and a further flow with an unstyled mention
// format is inserted, so the comparison covers formats with and without attributes.
TEST_F(AutotitleArchive, ASetupWithStyledFormatsComesBackDeeplyEqual) {
    TQStyleSet styleSet(QStringLiteral("Set"));
    styleSet.addParagraphStyle(s.paragraph);
    auto setup = makeRef<TQAutotitleSetup>(&styleSet);
    setup->structureFlows()[0]->setRegularFormat(styledFormat());
    setup->structureFlows()[0]->setMentionFormat(styledFormat());
    auto figure = makeRef<TQAutotitleFlow>(QStringLiteral("Figure"), &styleSet, 3);
    figure->setXRefFormat(TQAutotitleFormat::autotitleFormatWithElements({Element::titleElement()}, nullptr));
    // Insertion reports success. If it were refused, the figure flow would be missing from the
    // setup and the comparison below would pass without having covered it.
    ASSERT_TRUE(setup->insertStreamAtSpec(figure, {3, 1}));

    const QByteArray xml = write(ValueRoot(setup)).xml;
    const auto back = readValue<TQAutotitleSetup>(xml, TQAutotitleSetup::xmlBuilder());
    ASSERT_TRUE(back) << xml.toStdString();
    EXPECT_TRUE(back->isDeeplyEqual(*setup, false)) << xml.toStdString();
    // Index 3 is the styled title element of styledFormat. Looking up its style by key names the
    // one attribute that has to survive, apart from the comparison of the whole setup.
    const auto& title = back->structureFlows()[0]->regularFormat()->formatElements()[3];
    EXPECT_TRUE(TQObjectIsDeeplyEqual(title->characterAttributes()->objectForKey(kCharacterStyleKey),
                                      ObjectRef(s.character), false));
}

// A current write supplies the pooled styles and the references to them; the value element is then
// built by hand in the older form, with the styles as direct children instead of inside attributes
// elements. Reading it must give the same attributes.
TEST_F(AutotitleArchive, LegacyStyleChildrenAreRead) {
    // The styles as written, then the format as an older file names them.
    const QByteArray written = write(ValueRoot(styledFormat())).xml;
    // Gives the text of the style element inside the first attributes element of the given kind.
    // With "character" it narrows the XML to the character-attributes element, finds
    // character-style in it, and returns what lies between that tag's closing bracket and the next
    // opening one.
    const auto reference = [&](const char* tag) {
        const QByteArray open = QByteArray("<") + tag + "-attributes>";
        const qsizetype start = written.indexOf(open);
        const QByteArray inner =
            written.mid(start, written.indexOf(QByteArray("</") + tag + "-attributes>", start) - start);
        // The inner search starts the outer one at the style tag, so the bracket that ends the
        // enclosing attributes tag is not taken by mistake. Adding 1 steps past the bracket to the
        // first character of the reference.
        const qsizetype at = inner.indexOf(">", inner.indexOf(QByteArray("<") + tag + "-style")) + 1;
        return inner.mid(at, inner.indexOf("<", at) - at);
    };
    const QByteArray characterStyle = reference("character");
    const QByteArray paragraphStyle = reference("paragraph");
    // An empty reference would still give well-formed legacy XML, and the failure would then show
    // up far from its cause.
    ASSERT_FALSE(characterStyle.isEmpty()) << written.toStdString();
    ASSERT_FALSE(paragraphStyle.isEmpty()) << written.toStdString();
    // 16 is the length of the opening pooled-objects tag with its brackets, so the slice starts
    // right after it and holds the content without the surrounding element.
    const qsizetype pooledStart = written.indexOf("<pooled-objects>") + 16;
    const QByteArray pooled = written.mid(pooledStart, written.indexOf("</pooled-objects>") - pooledStart);
    // The first element has both a style and a variation, the second a style alone. The paragraph
    // style is a sibling of the elements list, not a part of any element.
    const QByteArray legacy = "<value><elements><element><type>title</type><specifier value='0'/><character-style>" +
                              characterStyle +
                              "</character-style><character-style-variation "
                              "value='c'/></element><element><type>curr-level</type><character-style>" +
                              characterStyle + "</character-style></element></elements><paragraph-style>" +
                              paragraphStyle + "</paragraph-style></value>";
    const auto back = readValue<TQAutotitleFormat>(archiveXML(pooled, legacy), TQAutotitleFormat::xmlBuilder());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->formatElements().size(), 2u);
    const auto& title = *back->formatElements()[0]->characterAttributes();
    EXPECT_TRUE(TQObjectIsDeeplyEqual(title.objectForKey(kCharacterStyleKey), ObjectRef(s.character), false));
    EXPECT_TRUE(title.containsKey(kCharacterStyleVariationKey));
    // The whole key list is compared, so a variation leaking over from the first element, or an
    // entry made up for the missing child, would fail here.
    EXPECT_EQ(back->formatElements()[1]->characterAttributes()->allKeys(), std::vector<QString>{kCharacterStyleKey});
    EXPECT_TRUE(TQObjectIsDeeplyEqual(back->paragraphAttributes()->objectForKey(xml_paragraph_style),
                                      ObjectRef(s.paragraph), false));
}

// The last argument of each autotitle, 5 and 2, is the length of its run in the text. That puts
// "a" at index 0, the styled autotitle at 1 to 5, the plain one at 6 and 7, and "b" at 8.
TEST_F(AutotitleArchive, AutotitlesInModelText) {
    const auto heading = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Heading"));
    const auto styledTitle = AttributedString::make(QStringLiteral("Methods") + kEOT,
                                                    makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, heading}}));
    const auto styled =
        TQAutotitle::autotitleWithFlowSpec({1, 0}, *styledTitle, QStringLiteral("methods"), 0, QString(), 5);
    const auto plain = TQAutotitle::autotitleWithFlowSpec(
        {2, 3}, *AttributedString::make(QStringLiteral("Plain") + kEOT), QString(), 0, QString(), 2);
    auto text = AttributedString::make();
    append(*text, QStringLiteral("a"), s.run());
    text->appendAttributedString(*styled->modelString(*s.run()));
    text->appendAttributedString(*plain->modelString(*s.run()));
    append(*text, QStringLiteral("b") + kEOT, s.run());

    const auto back = readText(writeText(*text, 0), 8);
    ASSERT_TRUE(back);
    // The 7 placeholder characters are the two runs of 5 and 2 side by side.
    EXPECT_EQ(back->string(),
              QStringLiteral("a") + QString(7, QChar(TQAutotitleCharacter)) + QStringLiteral("b") + kEOT);
    Range range;
    // Besides the attribute, the call reports the range it covers. The next autotitle follows
    // without a gap, so a length of 5 shows that the two neighbours were kept apart.
    const auto first = refCast<const TQAutotitle>(back->attributeAtIndex(kInlineAutotitleKey, 1, &range));
    ASSERT_TRUE(first);
    EXPECT_EQ(range.length, 5u);
    EXPECT_TRUE(first->isDeeplyEqual(*styled, false));
    // An ordinary read keeps the identifier; the pasted read at the end of this test must not.
    EXPECT_EQ(first->uniqueIdentification(), styled->uniqueIdentification());
    // The run is styled like its title.
    EXPECT_TRUE(TQObjectIsDeeplyEqual(back->attributeAtIndex(kCharacterStyleKey, 1), ObjectRef(heading), false));
    // Index 6 is the first character after the 5 placeholders that start at index 1.
    const auto second = refCast<const TQAutotitle>(back->attributeAtIndex(kInlineAutotitleKey, 6, &range));
    ASSERT_TRUE(second);
    EXPECT_EQ(range.length, 2u);
    EXPECT_EQ(second->attributedTitle()->string(), plain->attributedTitle()->string());
    // A title read without any style (an element without runs) takes the style of the text around it.
    QByteArray xml = writeText(*text, 0);
    // Finds the autotitle by its level of 2, which is the plain one, and goes to just behind its
    // opening tag. Removing everything up to the closing tag leaves an element with its attributes
    // but no content.
    const qsizetype open = xml.indexOf(">", xml.indexOf("<autotitle level='2'")) + 1;
    xml.remove(open, xml.indexOf("</autotitle>", open) - open);
    const auto bare = readText(xml, 8);
    ASSERT_TRUE(bare);
    const auto unstyled = refCast<const TQAutotitle>(bare->attributeAtIndex(kInlineAutotitleKey, 6));
    ASSERT_TRUE(unstyled);
    // The flow index 3 is still there although the content is gone, so it does not depend on the
    // title's text.
    EXPECT_EQ(unstyled->streamSpec().index, 3);
    EXPECT_TRUE(TQObjectIsDeeplyEqual(unstyled->attributedTitle()->attributeAtIndex(kCharacterStyleKey, 0),
                                      ObjectRef(s.character), false));
    // Pasted text: new unique identifiers.
    const auto pasted = readText(writeText(*text, 0), 8, nullptr, true);
    ASSERT_TRUE(pasted);
    const auto copy = refCast<const TQAutotitle>(pasted->attributeAtIndex(kInlineAutotitleKey, 1));
    ASSERT_TRUE(copy);
    // Same XML as in the first read; the difference is the true passed to readText, which replaces
    // the identifier that was kept above.
    EXPECT_NE(copy->uniqueIdentification(), styled->uniqueIdentification());
}

}  // namespace

}  // namespace kavrit
