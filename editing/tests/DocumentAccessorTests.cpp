// The document accessor over one main text (no layout needed), and the blocker editor.

#include "editing/TQDummyBlockerEditor.h"
#include "editing/TQKavritDocumentAccessor.h"
#include "editing/tests/EmbeddedTextTestSupport.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/vocabulary/TQInlineExtents.h"

#include "platform/foundation/Exception.h"

namespace kavrit {
namespace {

using embedtest::EmbeddedTextDocument;

// The main text of the string model; any other part raises, as the multipart editor does for a
// part it does not know.
class MainTextOnly final : public TQKavritDocumentAccessorDelegate {
public:
    // The header case of the first test depends on this raise: validateLocation must turn it into
    // a plain false. The text is read through string, so finish() has to run before the accessor
    // asks for anything.
    Ref<const AttributedString> attributedStringForDocumentPart(const TQDocumentPart& part) override {
        if (!part.isMainColumn()) TQRaise(kInternalInconsistencyException, QStringLiteral("unknown part"));
        return string->text();
    }
    // Unlike the method above, this one ignores the part and answers the main text's string for
    // whichever part is asked.
    Ref<TQString> textWrapperForDocumentPart(const TQDocumentPart&) override { return string; }
    Ref<const TQChangeAuthor> changeAuthorForDocumentAccessor() override { return author; }
    Ref<TQString> string;
    // Null until a test sets it, and that decides how edits are made: with no author they change
    // the text directly, with one they become tracked changes.
    Ref<const TQChangeAuthor> author;
};

class DocumentAccessor : public EmbeddedTextDocument {
protected:
    // The text so far, ended, as the delegate's string model (with undo).
    void finish() {
        // Call this after the last add() or addInline() and before using the accessor, since
        // delegate.string is null until then. The end-of-text character counts in the string's
        // length, which the range cases below rely on.
        text.appendAttributedString(AttributedString(embedtest::kEOT, attributes()));
        delegate.string = TQString::withTextString(text, &undo, true, false);
    }
    // The location comes first here and the length second, the reverse of TQTextLocationRangeMake.
    // A length of 0 names a place or an inline rather than a run of text.
    Ref<const TQDocumentTextRange> at(TQTextLocation location, std::uint64_t length = 0) const {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(),
                                                                           TQTextLocationRangeMake(length, location));
    }
    // Declared before the accessor, which is given its address: members are built in order and
    // destroyed in reverse, so the delegate exists for the accessor's whole life.
    MainTextOnly delegate;
    TQKavritDocumentAccessor accessor{&delegate};
};

TEST_F(DocumentAccessor, ValidatesRangesCellsAndInlinesWithoutRaising) {
    add(QStringLiteral("abc"));
    const auto cells = std::vector<Ref<AttributedString>>{
        styledText(QStringLiteral("one")), styledText(QStringLiteral("two")), styledText(QStringLiteral("three"))};
    const Ref<TQTable> band = table(cells);
    // "abc" fills offsets 0 to 2, so the table's single character sits at 3 and the hyperlink's
    // run starts at 4.
    const std::uint64_t tableAt = addInline(*band);
    const std::uint64_t linkAt = addInline(*hyperlink(QStringLiteral("link")));
    finish();
    const std::uint64_t length = delegate.string->length();

    // Most cases come in pairs on either side of a limit. A range may end at length - 1, just
    // before the end-of-text character: length - 3 plus 2 passes, length - 2 plus 2 does not. With
    // cells 0 to 2, two cells from cell 1 fit, while two from cell 2 would need a cell 3. Three
    // characters from offset 1 end at 4, inside "three" but past the letters of "one".
    struct Case {
        const char* name;
        Ref<const TQDocumentTextRange> location;
        bool valid;
    } cases[] = {
        {"range ending at the text's end", at(TQTextLocationMakePlain(length - 2), 2), false},
        {"range ending one earlier", at(TQTextLocationMakePlain(length - 3), 2), true},
        {"two cells from the last cell", at(TQTextLocationMakeTableInline(tableAt, 2), 2), false},
        {"two cells from the one before", at(TQTextLocationMakeTableInline(tableAt, 1), 2), true},
        {"a cell past the count", at(TQTextLocationMakeTableCell(tableAt, 3, 0)), false},
        {"inside a cell", at(TQTextLocationMakeTableCell(tableAt, 2, 1), 3), true},
        {"past a cell's text", at(TQTextLocationMakeTableCell(tableAt, 0, 1), 3), false},
        {"a cell of no table", at(TQTextLocationMakeTableCell(0, 0, 0)), false},
        {"inside the hyperlink's text",
         at(TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, 1, TQTextLocationMakePlain(linkAt)), 2),
         true},
        {"a hyperlink where there is none",
         at(TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, 0, TQTextLocationMakePlain(1))), false},
        {"a header, which the delegate refuses",
         TQDocumentTextRange::documentTextRangeWithDocumentPart(
             TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 1, 0)),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(accessor.validateLocation(*c.location), c.valid) << c.name;
    // Some cases name a cell 3 that does not exist; asking about it must not add one to the table.
    EXPECT_EQ(band->cells().size(), 3u) << "the cell list untouched";
}

TEST_F(DocumentAccessor, ReplacesAndDeletesInlinesAnsweringTheChangeOfLength) {
    add(QStringLiteral("See "));
    const Ref<const TQHyperlink> link = hyperlink(QStringLiteral("site"));
    const std::uint64_t linkAt = addInline(*link);
    // The run's length is taken from the rendered string, the measure the accessor's answers are
    // compared with, and not from the four letters of "site".
    const std::uint64_t linkLength = link->renderedString()->length();
    // This author only signs the comment. The delegate's author stays null, so the edits in this
    // test are not tracked.
    const auto author =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Ann"), nullptr, 7, true);
    const auto comment = TQAnnotation::annotationWithAuthorTimeStampContent(
        author, 0, AttributedString(QStringLiteral("remark") + embedtest::kEOT, attributes()));
    // The comment is an attribute on the characters of " words", held in a set, and takes up no
    // character of its own.
    const std::uint64_t commentAt = add(QStringLiteral(" words"), {{kAnnotationsKey, makeRef<Set>(Set{comment})}});
    finish();
    const auto linkLocation =
        at(TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, 0, TQTextLocationMakePlain(linkAt)));

    // The answer is the new length minus the old: "website" has 7 letters and "site" 4, so 3.
    EXPECT_EQ(accessor.replaceInlineAtLocationWithInline(*linkLocation,
                                                         *link->hyperlinkBySettingDisplayText(styled("website"))),
              3);
    const auto replaced =
        objectCast<const TQHyperlink>(delegate.string->text()->attributeAtIndex(kHyperlinkKey, linkAt).get());
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->displayText()->string(), QStringLiteral("website"));
    EXPECT_EQ(getHyperlinkRangeAtOffset(*delegate.string->text(), linkAt).length, linkLength + 3);

    // The link before the comment grew by 3, so a location taken earlier must be moved by the
    // accessor's answer before it is used again.
    const std::uint64_t shiftedComment = commentAt + 3;
    const auto commentLocation =
        at(TQTextLocationMakeByMakingAnnotation(comment->annotationID(), 0, TQTextLocationMakePlain(shiftedComment)));
    const QString before = delegate.string->getString();
    // Replacing or deleting a comment changes attributes only, so the answer is 0 and the
    // characters stay the same.
    EXPECT_EQ(accessor.replaceInlineAtLocationWithInline(
                  *commentLocation, *comment->annotationBySettingContent(
                                        AttributedString(QStringLiteral("new") + embedtest::kEOT, attributes()))),
              0);
    EXPECT_EQ(delegate.string->getString(), before);
    EXPECT_EQ(accessor.deleteInlineAtLocation(*commentLocation), 0);
    EXPECT_FALSE(annotationWithID(*delegate.string->attributesAtIndex(shiftedComment), comment->annotationID()));
    EXPECT_EQ(delegate.string->getString(), before) << "the commented text stays";

    // linkLocation is still good because the link kept its start; only its length changed, to
    // linkLength + 3.
    EXPECT_EQ(accessor.deleteInlineAtLocation(*linkLocation), -std::int64_t(linkLength + 3));
    // With the link gone, the space ending "See " meets the one starting " words", hence two
    // spaces.
    EXPECT_EQ(delegate.string->getString().left(5), QStringLiteral("See  "));
    // The run was removed outright, so what now stands at linkAt carries no deletion mark.
    EXPECT_FALSE(delegate.string->text()->attributeAtIndex(kCharacterDeletionKey, linkAt));
}

TEST_F(DocumentAccessor, AnInlineInACellIsReplacedInTheCellsText) {
    const Ref<const TQHyperlink> link = hyperlink(QStringLiteral("site"));
    // "at " fills offsets 0 to 2 of the cell's text, which puts the link at offset 3. The location
    // below nests accordingly: a hyperlink, at offset 3, in cell 0, of the table at tableAt.
    const std::uint64_t tableAt = addInline(*table({cellText(QStringLiteral("at "), *link, {})}));
    finish();
    const std::uint64_t length = delegate.string->length();
    const auto location = at(TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, 0,
                                                              TQTextLocationMakeTableCell(tableAt, 0, 3)));
    ASSERT_TRUE(accessor.validateLocation(*location));
    EXPECT_EQ(
        accessor.replaceInlineAtLocationWithInline(*location, *link->hyperlinkBySettingDisplayText(styled("website"))),
        3);
    // The 3 answered above counts characters in the cell's text. Offsets in the main text after
    // the table do not move by it.
    EXPECT_EQ(delegate.string->length(), length) << "the part keeps its one table character";
    const auto* cellLink = objectCast<const TQHyperlink>(accessor.inlineAtLocation(*location).get());
    ASSERT_TRUE(cellLink);
    EXPECT_EQ(cellLink->displayText()->string(), QStringLiteral("website"));
}

TEST_F(DocumentAccessor, WhileChangesAreTrackedReplacementsAndDeletionsAreTrackedChanges) {
    add(QStringLiteral("See "));
    const Ref<const TQHyperlink> link = hyperlink(QStringLiteral("site"));
    const std::uint64_t linkAt = addInline(*link);
    const std::uint64_t linkLength = link->renderedString()->length();
    add(QStringLiteral(" now"));
    finish();
    // Setting the author turns tracking on. It happens after the text is built, so the link counts
    // as existing text and not as this author's insertion.
    delegate.author =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Bo"), nullptr, 3, true);
    const auto linkLocation =
        at(TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, 0, TQTextLocationMakePlain(linkAt)));
    const std::uint64_t length = delegate.string->length();

    const auto longer = link->hyperlinkBySettingDisplayText(styled("website"));
    // The answer is the whole length of the new run, not the difference of 3, because the old run
    // keeps its characters.
    EXPECT_EQ(accessor.replaceInlineAtLocationWithInline(*linkLocation, *longer),
              std::int64_t(longer->renderedString()->length()))
        << "the old run stays, marked deleted";
    EXPECT_EQ(delegate.string->length(), length + longer->renderedString()->length());
    EXPECT_TRUE(delegate.string->text()->attributeAtIndex(kCharacterDeletionKey, linkAt));
    // The order is the old run first, marked deleted, then the new one right after it, marked
    // inserted. The location built next relies on this.
    EXPECT_TRUE(delegate.string->text()->attributeAtIndex(kCharacterInsertionKey, linkAt + linkLength));

    const auto inserted = at(TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, 0,
                                                              TQTextLocationMakePlain(linkAt + linkLength)));
    // Deleting does not always leave a marked run: text this same author inserted is taken out, so
    // the answer is negative by its full length.
    EXPECT_EQ(accessor.deleteInlineAtLocation(*inserted), -std::int64_t(longer->renderedString()->length()))
        << "the author's own insertion goes for real";
}

TEST_F(DocumentAccessor, ReadsAFloatingTextBoxThroughTheMainTextsFloatingElements) {
    const auto box = TQTextBox::textBoxWithText(*styledText(QStringLiteral("in a box")), MakeSize(100, 50));
    const auto floating = makeRef<TQFloatingElement>(box, QStringLiteral("FE-9"), 0, Point{});
    // The floating element hangs on the characters "ab" as an attribute, and the main text is
    // where the accessor has to look for it.
    add(QStringLiteral("ab"),
        {{kFloatingElementsKey, TQFloatingElementsContainer::floatingElementsContainerWithElement(floating)}});
    finish();
    // The delegate raises for parts other than the main column, so the accessor must find this one
    // by its identifier among the main text's floating elements.
    const auto part = TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-9"));
    const auto location = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        part, TQTextLocationRangeMake(
                  0, TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, 0, TQTextLocationMakePlain(0))));
    const Ref<const AttributedString> s = accessor.attributedStringAtLocation(*location);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->string().startsWith(QStringLiteral("in a box")));
    // Pointers are compared: the answer is the box itself, not an equal copy.
    EXPECT_EQ(accessor.inlineAtLocation(*location).get(), box.get());
    EXPECT_TRUE(accessor.validateLocation(*location));
    // An identifier that no floating element has makes the location invalid; it does not raise.
    EXPECT_FALSE(accessor.validateLocation(*TQDocumentTextRange::documentTextRangeWithDocumentPart(
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-1")))));
}

TEST_F(DocumentAccessor, CellRangesCountFromTheTablesFirstCharacter) {
    add(QStringLiteral("x"));
    std::vector<Ref<AttributedString>> six;
    for (int i = 0; i < 6; ++i) six.push_back(styledText(QStringLiteral("c%1").arg(i)));
    const Ref<TQTable> first = table(six);
    // A separate table object with the first one's cells, grid and identification. Placed directly
    // after it, it is treated as more of the same table.
    const auto second = makeRef<TQTable>(first->cells(), *first->grid(), 0, 0, first->identification());
    const std::uint64_t tableAt = addInline(*first);
    addInline(*second);
    add(QStringLiteral("\r"));
    finish();

    // "x" is at 0, so the first table character is at 1 and the second at 2. This names two cells
    // starting from cell 1 of the second.
    const auto onSecond = at(TQTextLocationMakeTableInline(tableAt + 1, 1), 2);
    const Ref<const TQDocumentTextRange> absolute = accessor.relativeToAbsoluteTableInlineLocation(*onSecond);
    // The six cells of the first character come before it, so cell 1 becomes 6 + 1 = 7, and the
    // offset moves back to the first character. The length stays 2.
    EXPECT_EQ(absolute->cellIndex(), 7u);
    EXPECT_EQ(absolute->tableOffset(), tableAt);
    EXPECT_EQ(absolute->length(), 2u);
    const auto onFirst = at(TQTextLocationMakeTableInline(tableAt, 1));
    // A location already on the first character needs no change, and the same object comes back.
    EXPECT_EQ(accessor.relativeToAbsoluteTableInlineLocation(*onFirst).get(), onFirst.get()) << "nothing before";
    // Asked from the second character, the range still starts at the first and covers both.
    EXPECT_EQ(accessor.rangeOfTableAtLocation(*onSecond)->fineRange(), (Range{tableAt, 2}));
}

TEST(DummyBlockerEditor, HasCharacterStylesButEditsNothing) {
    TQDummyBlockerEditor blocker;
    EXPECT_TRUE(blocker.isBlocker());
    // Having character styles and being able to edit them are separate answers, and here they
    // differ.
    EXPECT_TRUE(blocker.hasCharacterStyles());
    EXPECT_FALSE(blocker.canEditCharacterStyles());
    EXPECT_FALSE(blocker.editingEnabled());
    EXPECT_EQ(blocker.getCurrentViewScale(), 1.0);
    // The attributes are null here, not an empty dictionary, so a caller has to check before
    // reading them.
    EXPECT_FALSE(blocker.getCurrentCharacterAttributes());
    EXPECT_TRUE(blocker.getSelectedCharacterStyles().styles.empty());
}

}  // namespace
}  // namespace kavrit
