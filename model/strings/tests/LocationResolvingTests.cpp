/*
 * Resolves locations that point into nested text, such as a character in a table cell or in the
 * title of an inline, against one string that holds an example of each kind. The fixture builds
 * that string afresh for every test and keeps references to the objects in it, so results can be
 * compared by identity. The first tests cover locations that resolve and those just past an end;
 * the last walks through unusable ones and checks that each gives an empty answer and logs exactly
 * one message. Exceptions are expected only when a table is asked for a cell directly.
 */
#include "model/strings/TQTextLocationResolving.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include "model/vocabulary/tests/TextLocationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

using namespace modelstring_test;

namespace {

using T = TQInlineLocationType;

const QString kEOTText = QString(QChar(TQEndOfTextCharacter));

using textlocationtest::inCell;
using textlocationtest::inlineAt;

// Adds the end-of-text character, so the length is one more than the text passed in and the last
// valid offset equals the number of visible characters.
Ref<AttributedString> modelText(const char* s) { return AttributedString::make(QString::fromUtf8(s) + kEOTText); }

// The top string:
//   0 'a', 1 'b'            plain text
//   2 table                 cell 0 "x", cell 1 "p" + a hyperlink placeholder
//   3 autotitle             title "Fig 1"
//   4, 5 citation           shown text "(A)"
//   6 'n'                   annotations 7 and 9, marker 1
//   7 graphic object        a text box "box"
//   8 graphic object        an image
//   9 note
//  10 end of text
class LocationResolving : public ::testing::Test {
protected:
    // Member initialisers have already run when this is called, so the inline objects exist and
    // only the nested pieces and the top string are left to put together, from the inside out.
    void SetUp() override {
        cell1 = makeRef<FakeCell>(modelText("p"));
        // Inserted at 1, between "p" and the end of text. The cell then has "p" at 0, the link at
        // 1 and the end of text at 2.
        cell1->contents()->insertAttributedStringAtIndex(
            *AttributedString::make(QString(QChar(TQHyperlinkCharacter)), attrs({{kHyperlinkKey, cellLink}})), 1);
        table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(modelText("x")), cell1});
        // Both annotations share one set on one character, so a location has to give an identifier
        // to say which of them it means.
        annotations->addObject(annotation7);
        annotations->addObject(annotation9);

        top = AttributedString::make(QStringLiteral("ab"));
        append(*top, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
        append(*top, QString(QChar(TQAutotitleCharacter)), attrs({{kInlineAutotitleKey, autotitle}}));
        // Two placeholders for one citation, so that a location on the second of them can be tried
        // as well.
        append(*top, QString(2, QChar(TQCitationCharacter)), attrs({{kInlineExternalCitationKey, citation}}));
        append(*top, QStringLiteral("n"),
               attrs({{kAnnotationsKey, annotations}, {kMarkerKey, ObjectRef(TQMarkerType::markerTypeWithValue(1))}}));
        append(*top, QString(QChar(TQGraphicObjectCharacter)), attrs({{kInlineElementObjectKey, textBox}}));
        append(*top, QString(QChar(TQGraphicObjectCharacter)),
               attrs({{kInlineElementObjectKey, makeRef<FakeImage>()}}));
        append(*top, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, note}}));
        append(*top, kEOTText);
    }

    Ref<const TQHyperlink> cellLink = makeHyperlink(QStringLiteral("go"));
    // Not const, because SetUp still adds the link to its contents.
    Ref<FakeCell> cell1;
    Ref<const FakeTable> table;
    Ref<const TQAutotitle> autotitle = makeAutotitle(modelText("Fig 1"));
    // The text has a style of its own, which tells it apart from the placeholder when attributes
    // are read deep or shallow. It is given without an end-of-text character.
    Ref<const TQExternalCitation> citation = makeCitation(
        AttributedString::make(QStringLiteral("(A)"), attrs({{kCharacterStyleKey, box("citation style")}})));
    Ref<const TQAnnotation> annotation7 = makeAnnotation(7, modelText("seven"));
    Ref<const TQAnnotation> annotation9 = makeAnnotation(9, modelText("nine"));
    Ref<Set> annotations = Set::make();
    Ref<const FakeTextBox> textBox = makeRef<FakeTextBox>(modelText("box"));
    Ref<const FakeNote> note = makeRef<FakeNote>(modelText("note"));
    Ref<AttributedString> top;
};

TEST_F(LocationResolving, Validity) {
    struct Case {
        const char* name;
        TQTextLocation location;
        bool valid;
    };
    // Limits come in pairs. The top string has 11 characters, so 10 is valid and 11 is not; the
    // second cell has 3, so 2 is valid and 3 is not; the autotitle has 6, so 5 is valid and 6 is
    // not. The end of text is a valid place in each of them. For the annotation, 5 is the offset
    // in "seven" and 7 the identifier.
    const Case cases[] = {
        {"first character", TQTextLocationMakePlain(0), true},
        {"end of text", TQTextLocationMakePlain(10), true},
        {"at the length", TQTextLocationMakePlain(11), false},
        {"not found", TQTextLocationMakePlain(kNotFound), false},
        {"in a cell", inCell(TQTextLocationMakePlain(0), 2, 1, 2), true},
        {"past a cell's text", inCell(TQTextLocationMakePlain(0), 2, 1, 3), false},
        {"cell index at the count", inCell(TQTextLocationMakePlain(0), 2, 2, 0), false},
        {"cell of no table", inCell(TQTextLocationMakePlain(0), 1, 0, 0), false},
        {"in the autotitle", inlineAt(3, T::Autotitle, 5), true},
        {"past the autotitle", inlineAt(3, T::Autotitle, 6), false},
        {"hyperlink in a cell", inCell(inlineAt(0, T::Hyperlink, 2), 2, 1, 1), true},
        {"annotation", inlineAt(6, T::Annotation, 5, 7), true},
        {"text box", inlineAt(7, T::TextBox, 3), true},
    };
    for (const Case& c : cases) EXPECT_EQ(validTextLocation(*top, c.location), c.valid) << c.name;
}

TEST_F(LocationResolving, LocationsWithoutTextAreInvalidAndLogged) {
    LogCapture log;
    // This location names a cell but no character in it, so there is no text to check an offset
    // against.
    EXPECT_FALSE(validTextLocation(*top, TQTextLocationMakeTableInline(2, 1)));
    // Character 8 is a graphic object, but an image and not a text box.
    EXPECT_FALSE(validTextLocation(*top, inlineAt(8, T::TextBox, 0)));
    // One message for each of the two calls.
    EXPECT_EQ(log.messages(), QStringList(2, QStringLiteral("attributedStringAtTextLocation return nil!")));
}

TEST_F(LocationResolving, TablesAndCells) {
    // Reads from the inside out: table at 2 of the top string, cell 1, offset 1 in that cell,
    // which is the link's placeholder.
    const TQTextLocation inCell1 = inCell(TQTextLocationMakePlain(0), 2, 1, 1);
    EXPECT_EQ(tableAtTextLocation(*top, inCell1).get(), table.get());
    // A location that names the cell without an offset in it is enough to find the table and the
    // cell.
    EXPECT_EQ(tableAtTextLocation(*top, TQTextLocationMakeTableInline(2, 0)).get(), table.get());
    EXPECT_EQ(tableCellAtTextLocation(*top, inCell1).get(), cell1.get());
    EXPECT_EQ(tableCellAtTextLocation(*top, TQTextLocationMakeTableInline(2, 1)).get(), cell1.get());
    EXPECT_EQ(characterAtTextLocation(*top, inCell1), TQHyperlinkCharacter);
    EXPECT_EQ(attributesAtTextLocation(*top, inCell1)->rawObjectForKey(kHyperlinkKey), cellLink.get());
    // For a location in a cell the enclosing string is the cell's own contents object, while a
    // plain location gives back the string passed in.
    EXPECT_EQ(attributedStringEnclosingTextLocation(top, inCell1).get(), cell1->contents().get());
    EXPECT_EQ(attributedStringEnclosingTextLocation(top, TQTextLocationMakePlain(4)).get(), top.get());

    // An inline inside a cell resolves against the cell's contents.
    const TQTextLocation linkInCell = inCell(inlineAt(0, T::Hyperlink, 1), 2, 1, 1);
    EXPECT_EQ(hyperlinkAtTextLocation(*top, linkInCell).get(), cellLink.get());
    EXPECT_EQ(inlineAtTextLocation(*top, linkInCell).get(), cellLink.get());
    EXPECT_EQ(stringAtTextLocation(*top, linkInCell), QStringLiteral("go\xF41B"));
}

// Asked directly, the table throws instead of logging: an inconsistency for a location that is not
// in a table, and a range exception for cell 5 of 2.
TEST_F(LocationResolving, CellAtTextLocationOfTheTable) {
    EXPECT_EQ(table->cellAtTextLocation(TQTextLocationMakeTableInline(2, 1)).get(), cell1.get());
    const std::pair<TQTextLocation, QString> misuse[] = {
        {TQTextLocationMakePlain(2), kInternalInconsistencyException},
        {inCell(TQTextLocationMakePlain(0), 2, 5, 0), kRangeException},
    };
    for (const auto& [location, name] : misuse) {
        try {
            table->cellAtTextLocation(location);
            // Reached only if the call returns, which would otherwise let the test pass without
            // checking anything.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), name);
            if (name == kInternalInconsistencyException) {
                EXPECT_EQ(e.reason(),
                          QStringLiteral("tqindex_t TQTextLocationGetCellIndex(TQTextLocation): not a table location"));
            }
        }
    }
}

TEST_F(LocationResolving, InlineObjectsAndTheirTexts) {
    const TQTextLocation title = inlineAt(3, T::Autotitle, 1);
    EXPECT_EQ(autotitleAtTextLocation(*top, title).get(), autotitle.get());
    EXPECT_EQ(attributedStringAtTextLocation(top, title).get(), autotitle->attributedTitle().get());

    // Offset 5 is the second placeholder of the citation and must lead to the same object as the
    // first.
    const TQTextLocation cite = inlineAt(5, T::Citation, 1);
    EXPECT_EQ(citationAtTextLocation(*top, cite).get(), citation.get());
    // The string has U+F41B at its end although the citation's text was given without it.
    EXPECT_EQ(stringAtTextLocation(*top, cite), QStringLiteral("(A)\xF41B"));
    // Deep attributes come from the citation's text, shallow ones from its placeholder.
    EXPECT_EQ(attributesAtTextLocationDeep(*top, cite, true)->stringForKey(kCharacterStyleKey),
              QStringLiteral("citation style"));
    EXPECT_EQ(attributesAtTextLocationDeep(*top, cite, false)->rawObjectForKey(kInlineExternalCitationKey),
              citation.get());

    const TQTextLocation box = inlineAt(7, T::TextBox, 0);
    EXPECT_EQ(textBoxAtTextLocation(*top, box).get(), textBox.get());
    EXPECT_EQ(stringAtTextLocation(*top, box), QStringLiteral("box") + kEOTText);
    // The location asks for a text box and the object is an image, so the result is null.
    EXPECT_FALSE(textBoxAtTextLocation(*top, inlineAt(8, T::TextBox, 0)));

    // A note is found from a plain location on its placeholder, without an inline part.
    EXPECT_EQ(noteAtTextLocation(*top, TQTextLocationMakePlain(9)).get(), note.get());
    // The character is the placeholder in the host string, not the "i" at offset 1 of the title.
    EXPECT_EQ(characterAtTextLocation(*top, title), TQAutotitleCharacter);

    // Three characters from offset 1 of "Fig 1" are "ig" and the space.
    const auto substring = attributedSubstringFromTextLocationRange(*top, TQTextLocationRangeMake(3, title));
    ASSERT_TRUE(substring);
    EXPECT_EQ(substring->string(), QStringLiteral("ig "));
}

TEST_F(LocationResolving, AnnotationsByIdentifierWithTheirMarker) {
    const TQMarkerType* marker = nullptr;
    // The marker sits on the character beside the set of annotations and is returned through the
    // pointer.
    const ObjectRef found = inlineAtTextLocationMarker(*top, inlineAt(6, T::Annotation, 0, 9), &marker);
    EXPECT_EQ(found.get(), annotation9.get());
    EXPECT_EQ(marker, TQMarkerType::markerTypeWithValue(1));
    EXPECT_EQ(attributedStringAtTextLocation(top, inlineAt(6, T::Annotation, 0, 7)).get(),
              annotation7->content().get());
    // Character 6 has annotations, but none with the identifier 8.
    EXPECT_FALSE(inlineAtTextLocation(*top, inlineAt(6, T::Annotation, 0, 8)));
    // A plain location names no inline; the marker pointer is still filled.
    marker = TQMarkerType::markerTypeWithValue(2);
    EXPECT_FALSE(inlineAtTextLocationMarker(*top, TQTextLocationMakePlain(0), &marker));
    EXPECT_EQ(marker, nullptr);
}

TEST_F(LocationResolving, BadLocationsLogOnceAndAnswerNothing) {
    const TQTextLocation plain = TQTextLocationMakePlain(1);
    // Far beyond the 11 characters of the top string.
    const TQTextLocation past = TQTextLocationMakePlain(40);
    const TQTextLocation noTable = inCell(TQTextLocationMakePlain(0), 1, 0, 0);
    // The table is there but has cells 0 and 1 only, so this fails one step later than noTable.
    const TQTextLocation noCell = inCell(TQTextLocationMakePlain(0), 2, 2, 0);
    const TQTextLocation tableLocation = TQTextLocationMakeTableInline(2, 1);
    const auto method = [](const char* name) {
        return QStringLiteral("-[NSAttributedString(TQTextLocation) %1]").arg(QString::fromUtf8(name));
    };
    // Expected when the location is of the wrong kind for the question, such as a plain one where
    // a cell is asked for.
    const auto badType = [&](const char* name, TQTextLocation l) {
        return method(name) + QStringLiteral(": bad location type (%1)").arg(TQTextLocationDescription(l));
    };
    // Expected when the kind is right but an offset or index in it lies outside the text or the
    // table.
    const auto badLocation = [&](const char* name, TQTextLocation l) {
        return method(name) + QStringLiteral(": bad text location (%1)").arg(TQTextLocationDescription(l));
    };
    struct Case {
        const char* name;
        // A function rather than a value, so that the call is made inside the loop, after log
        // capture has begun.
        std::function<bool()> answersNothing;
        QString message;
    };
    // The answer for nothing depends on the return type: a null reference, a null string, or the
    // character 0. The substring case starts at 1 and asks for 9 characters of a title that has 6,
    // so its start is valid and its end is not.
    const Case cases[] = {
        {"table of a plain location", [&] { return !tableAtTextLocation(*top, plain); },
         badType("tableAtTextLocation:", plain)},
        {"cell of a plain location", [&] { return !tableCellAtTextLocation(*top, plain); },
         badType("tableCellAtTextLocation:", plain)},
        {"autotitle of a citation location",
         [&] { return !autotitleAtTextLocation(*top, inlineAt(4, T::Citation, 0)); },
         badType("autotitleAtTextLocation:", inlineAt(4, T::Citation, 0))},
        {"hyperlink of a plain location", [&] { return !hyperlinkAtTextLocation(*top, plain); },
         badType("hyperlinkAtTextLocation:", plain)},
        {"citation of a plain location", [&] { return !citationAtTextLocation(*top, plain); },
         badType("citationAtTextLocation:", plain)},
        {"text box of a plain location", [&] { return !textBoxAtTextLocation(*top, plain); },
         badType("textBoxAtTextLocation:", plain)},
        {"string of a table location", [&] { return !attributedStringAtTextLocation(top, tableLocation); },
         QStringLiteral("attributedStringAtTextLocation return nil!")},
        {"string of an unknown annotation",
         [&] { return stringAtTextLocation(*top, inlineAt(6, T::Annotation, 0, 8)).isNull(); },
         QStringLiteral("attributedStringAtTextLocation return nil!")},
        {"attributes past the end", [&] { return !attributesAtTextLocation(*top, past); },
         badLocation("attributesAtTextLocation:deep:", past)},
        {"character past the end", [&] { return characterAtTextLocation(*top, past) == 0; },
         badLocation("characterAtTextLocation:", past)},
        {"table past the end", [&] { return !tableAtTextLocation(*top, inCell(past, 40, 0, 0)); },
         badLocation("tableAtTextLocation:", inCell(past, 40, 0, 0))},
        {"cell index past the cells", [&] { return !tableCellAtTextLocation(*top, noCell); },
         badLocation("tableCellAtTextLocation:", noCell)},
        {"character in a cell of no table", [&] { return characterAtTextLocation(*top, noTable) == 0; },
         QStringLiteral("attributesAtTextLocation:bad text location")},
        {"attributes in a missing cell", [&] { return !attributesAtTextLocation(*top, noCell); },
         QStringLiteral("attributesAtTextLocation:bad text location")},
        {"enclosing string of a missing cell", [&] { return !attributedStringEnclosingTextLocation(top, noCell); },
         QStringLiteral("attributedStringEnclosingTextLocation:bad text location")},
        {"substring past the inline's text",
         [&] {
             return !attributedSubstringFromTextLocationRange(*top,
                                                              TQTextLocationRangeMake(9, inlineAt(3, T::Autotitle, 1)));
         },
         badLocation("attributedSubstringFromTextLocationRange:", inlineAt(3, T::Autotitle, 1))},
        {"deep attributes at the inline's length",
         [&] { return !attributesAtTextLocationDeep(*top, inlineAt(3, T::Autotitle, 6), true); },
         badLocation("attributesAtTextLocation:deep:", inlineAt(3, T::Autotitle, 6))},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps messages from adding up, and comparing the whole list
        // also catches a second message for the same failure.
        LogCapture log;
        EXPECT_TRUE(c.answersNothing()) << c.name;
        EXPECT_EQ(log.messages(), QStringList{c.message}) << c.name;
    }
}

}  // namespace

}  // namespace kavrit
