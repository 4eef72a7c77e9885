// RTF written by LibreOffice Writer and by pandoc (testdata/rtf, made by make-fixtures.sh there).
#include "interchange/rtf/tests/RTFTestSupport.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ctime>

namespace kavrit {

namespace {

using namespace rtftest;

// The path is built from string literals joined at compile time, so KAVRIT_SOURCE_DIR has to be a
// literal. A file that does not open is only recorded as a failure, since the fatal ASSERT macros
// cannot be used in a function that returns a value; the reader then gets whatever readAll()
// returns.
Ref<TQRTFDocumentBuilderImp> readFixture(const char* name) {
    QFile file(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return readRTF(file.readAll().toStdString());
}

// The value of an enumeration attribute, -1 without one.
int enumValue(const ObjectRef& value) {
    // The -1 keeps a missing attribute apart from a stored 0. A test that expects 0, such as the
    // line type of "Plain", therefore fails when the attribute is absent.
    const auto* e = objectCast<const TQEnum>(value.get());
    return e ? e->value() : -1;
}

// Finds a place in the text by the words written there instead of by an offset, so a fixture can
// be regenerated without renumbering the tests. The helpers look up the attributes at the first
// character of the match and resolve them to one comparable value.
class RTFFile : public ::testing::Test {
protected:
    AttributedString::Attributes at(const QString& what) const {
        // indexOf takes the first match and respects case, so the words passed in must not occur
        // earlier in the fixture with another look. Without a match the failure is recorded and
        // the lookup goes on at index 0, because -1 cast to an unsigned index would be enormous.
        const qsizetype offset = builder->text()->string().indexOf(what);
        EXPECT_GE(offset, 0) << what.toStdString();
        return builder->text()->attributesAtIndex(static_cast<std::uint64_t>(std::max<qsizetype>(offset, 0)));
    }
    QString face(const QString& what) const {
        // Resolves the font that applies to the text and reduces its face name to a generic one
        // such as "Bold Italic", so the tests need not know how each family names its faces.
        // Without a font or face the result is an empty string, which matches none of the expected
        // names.
        const Ref<const TQCharacterFont> font = resolveMainFont(*at(what));
        return font && font->face() ? TQCharacterFont::faceNameToGenericFaceName(*font->face()) : QString();
    }
    double size(const QString& what) const {
        // A missing size gives 0, which none of the tests expects, so it shows up as a mismatch.
        const ObjectRef value = resolveCharacterAttribute(*at(what), kCharacterMainSizeKey);
        return value ? objectCast<const Number>(value.get())->doubleValue() : 0;
    }
    // Character and paragraph attributes go through different resolvers. Pass true for paragraph
    // keys such as xml_direction and xml_alignment; the default resolves the key as a character
    // attribute.
    int enumOf(const QString& what, const QString& key, bool paragraph = false) const {
        const ObjectRef value =
            paragraph ? resolveParagraphAttribute(*at(what), key) : resolveCharacterAttribute(*at(what), key);
        return enumValue(value);
    }
    const TQNote* firstNote() const {
        // A note is anchored by a placeholder character in the body text, and the note object is
        // an attribute of that character. Null means there is no placeholder or it carries no
        // note, so the tests assert the pointer before using it. The pointer does not own the
        // note.
        const qsizetype offset = builder->text()->string().indexOf(QChar(TQNoteCharacter));
        if (offset < 0) return nullptr;
        return builder->text()
            ->attributesAtIndex(static_cast<std::uint64_t>(offset))
            ->valueForKey<TQNote>(kInlineNoteKey);
    }

    TestDelegate delegate;
    // Assigned by the first statement of each test. at() and firstNote() read through it, and the
    // other helpers go through at(), so none of them can be called earlier.
    Ref<TQRTFDocumentBuilderImp> builder;
};

// Seconds since the start of 2001 in UTC for a wall-clock time in the zone of the machine running
// the test. 978307200 is the number of seconds from 1970 to 2001, which moves mktime's result to
// the later epoch.
double localTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March 2021 is stored as 121 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving time applies on that date. The
    // 0 left by t{} would claim standard time and could shift a summer date by an hour.
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t)) - 978307200.0;
}

}  // namespace

TEST_F(RTFFile, LibreOfficeWriter) {
    builder = readFixture("libreoffice-sample.rtf");
    EXPECT_EQ(face(QStringLiteral("Plain")), u"Regular");
    EXPECT_EQ(face(QStringLiteral("bold")), u"Bold");
    EXPECT_EQ(face(QStringLiteral("italic")), u"Italic");
    EXPECT_EQ(enumOf(QStringLiteral("underlined"), kCharacterLineTypeKey), 1);
    EXPECT_EQ(enumOf(QStringLiteral("Plain"), kCharacterLineTypeKey), 0);
    const ObjectRef red = resolveCharacterAttribute(*at(QStringLiteral("red")), kCharacterColorKey);
    // The expected red is computed by dividing 192 by 255 (about 0.753) rather than written as a
    // rounded decimal, which might not compare equal.
    EXPECT_TRUE(red && red->isEqual(*TQColorValue::withRGBA(192 / 255.0, 0, 0, 1)));
    EXPECT_EQ(size(QStringLiteral("Plain")), 12);
    EXPECT_EQ(size(QStringLiteral("big")), 14);
    EXPECT_EQ(resolveTextLanguage(*at(QStringLiteral("Plain")))->identifier(), u"en_US");

    // Margins and tabs of the indented paragraph: 1 in start, -0.5 in first line; a centred dotted
    // tab 1.5 in and a plain one 3 in from the indent.
    const auto* margins = objectCast<const TQParagraphMargins>(
        resolveParagraphAttribute(*at(QStringLiteral("Indented")), xml_margins).get());
    ASSERT_TRUE(margins);
    EXPECT_EQ(margins->start(), 72);
    // The first-line indent is measured from the page margin, not from the start margin: 72 points
    // less half an inch (36) is 36.
    EXPECT_EQ(margins->indent(), 36);
    const auto* tabs =
        objectCast<const TQTabGroup>(resolveParagraphAttribute(*at(QStringLiteral("Indented")), xml_tab_stops).get());
    ASSERT_TRUE(tabs && tabs->array().size() >= 2);
    // Tab positions are measured from the margin too, so the start margin is added: 72 + 108 (1.5
    // in) = 180 here, and 72 + 216 (3 in) = 288 for the second tab.
    EXPECT_EQ(tabs->array()[0]->position(), 180);
    EXPECT_EQ(tabs->array()[0]->type()->value(), 5);
    EXPECT_EQ(tabs->array()[0]->leaderType()->value(), 1);
    EXPECT_EQ(tabs->array()[1]->position(), 288);

    const TQNote* note = firstNote();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text()->string().contains(QStringLiteral("The note text.")));

    // Tracked changes: who and when.
    EXPECT_TRUE(builder->trackChangesOn());
    const auto* inserted =
        at(QStringLiteral("added"))->valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->author()->name(), u"Ann Editor");
    // The time has to be read as local time for this to match, because localTime() converts in the
    // machine's own zone. The comparison is exact; both sides are whole seconds.
    EXPECT_EQ(inserted->timeStamp(), localTime(2021, 3, 15, 14, 30));
    const auto* deleted = at(QStringLiteral("gone"))->valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->author()->name(), u"Bob Reviewer");
    EXPECT_EQ(deleted->timeStamp(), localTime(2021, 3, 16, 9, 5));
    // Text that was not inserted must not carry the key at all, which shows that the insertion
    // does not spread to its neighbours.
    EXPECT_FALSE(at(QStringLiteral("Kept"))->containsKey(kCharacterInsertionKey));

    // Right-to-left paragraphs.
    EXPECT_EQ(enumOf(QStringLiteral("هذا نص عربي."), xml_direction, true), 1);
    EXPECT_EQ(enumOf(QStringLiteral("זהו טקסט בעברית."), xml_direction, true), 1);
    EXPECT_EQ(enumOf(QStringLiteral("Plain"), xml_direction, true), 0);
}

TEST_F(RTFFile, Pandoc) {
    builder = readFixture("pandoc-sample.rtf");
    EXPECT_EQ(face(QStringLiteral("Sample")), u"Bold");
    EXPECT_EQ(size(QStringLiteral("Sample")), 18);
    EXPECT_EQ(face(QStringLiteral("Plain")), u"Regular");
    EXPECT_EQ(face(QStringLiteral("bold,")), u"Bold");
    EXPECT_EQ(face(QStringLiteral("italic")), u"Italic");
    EXPECT_EQ(face(QStringLiteral("both")), u"Bold Italic");
    // Only a difference between the two families is checked, so the fixture may use any font for
    // code as long as it is not the body font.
    EXPECT_NE(resolveMainFont(*at(QStringLiteral("code")))->family(),
              resolveMainFont(*at(QStringLiteral("Plain")))->family());
    const auto* below =
        objectCast<const TQFloat>(resolveParagraphAttribute(*at(QStringLiteral("Plain")), xml_space_below).get());
    ASSERT_TRUE(below);
    EXPECT_EQ(below->number(), 9);
    const TQNote* note = firstNote();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text()->string().contains(QStringLiteral("The footnote text.")));
    // The Arabic and Hebrew words describe their own look, bold and italic, so these lines check
    // that the formatting also reaches right-to-left text.
    EXPECT_EQ(face(QStringLiteral("خط عريض")), u"Bold");
    EXPECT_EQ(face(QStringLiteral("נטוי")), u"Italic");
    // Exactly one placeholder means that firstNote() saw the only note and that no stray anchor
    // was left in the body.
    EXPECT_EQ(builder->text()->string().count(QChar(TQNoteCharacter)), 1);
}

// Notes, endnotes, headers and footers, two page setups, an uneven table, a cropped and a scaled
// picture, a text box, fields, a bookmark and a comment, as LibreOffice Writer writes them.
TEST_F(RTFFile, LibreOfficeWriterDocumentParts) {
    builder = readFixture("libreoffice-full.rtf");
    const AttributedString& text = *builder->text();
    const QString& s = text.string();
    std::vector<const TQNote*> notes;
    std::vector<const TQTable*> tables;
    std::vector<const TQInlineImage*> pictures;
    const TQTextBox* box = nullptr;
    // Collects the inline objects in document order. Each one must sit on a single character: an
    // attribute spread over two characters would be pushed twice and break the size checks below.
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        const auto a = text.attributesAtIndex(i);
        if (const auto* n = a->valueForKey<TQNote>(kInlineNoteKey)) notes.push_back(n);
        if (const auto* t = a->valueForKey<TQTable>(kInlineTableKey)) tables.push_back(t);
        if (const auto* p = a->valueForKey<TQInlineImage>(kInlineElementObjectKey)) pictures.push_back(p);
        // Pictures and text boxes share one key, so the type given to valueForKey has to tell them
        // apart, with null for an object of the other type.
        if (const auto* b = a->valueForKey<TQTextBox>(kInlineElementObjectKey)) box = b;
    }
    ASSERT_EQ(notes.size(), 2u);
    // A note's text ends with its own end-of-text character, as the body does, so a comparison of
    // the whole string has to include it.
    EXPECT_EQ(notes[0]->text()->string(), QStringLiteral("The footnote text.") + QChar(TQEndOfTextCharacter));
    EXPECT_EQ(notes[1]->stream(), builder->endnoteStream(false));
    EXPECT_EQ(notes[1]->text()->string(), QStringLiteral("The endnote text.") + QChar(TQEndOfTextCharacter));

    // The uneven table: two rows of one grid, the wide cell first, then last.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->identification(), tables[1]->identification());
    // The first row splits its width after column 2 and the second row after column 1. The grid
    // needs both edges, which makes three columns, and the wide cell in each row spans two of
    // them.
    EXPECT_EQ(tables[0]->grid()->columns().size(), 3u);
    EXPECT_EQ(tables[0]->cells()[0]->gridRect().size.width, 2);
    EXPECT_EQ(tables[1]->cells()[1]->gridRect().size.width, 2);
    EXPECT_EQ(tables[1]->cells()[1]->contents()->string(), QStringLiteral("Wide cell") + QChar(TQEndOfTextCharacter));

    // Writer gives the clipped frame as a shape holding the picture (no crop words) and the
    // other as a \\shppict picture scaled to 200 %.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_NEAR(pictures[0]->frameSize().width, 80, 1);
    EXPECT_FALSE(pictures[1]->isCropped());
    EXPECT_NEAR(pictures[1]->frameSize().width, 240, 1);  // 120 points drawn twice as wide
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text()->string().startsWith(u"Text in a box"));

    EXPECT_TRUE(s.contains(QChar(TQBookmarkCharacter)));
    const qsizetype link = s.indexOf(QChar(TQHyperlinkCharacter));
    // A missing placeholder gives -1, which would become a huge index in the lookup below, so the
    // test has to stop here.
    ASSERT_GE(link, 0);
    EXPECT_EQ(text.attributesAtIndex(link)->valueForKey<TQHyperlink>(kHyperlinkKey)->urlString(),
              u"https://example.com/");
    const qsizetype ref = s.indexOf(QChar(TQReferenceCharacter));
    ASSERT_GE(ref, 0);
    EXPECT_EQ(text.attributesAtIndex(ref)->valueForKey<TQReference>(kInlineReferenceKey)->xRefTargetID(), u"intro");
    const qsizetype commented = s.indexOf(u"commented");
    EXPECT_TRUE(text.attributeAtIndex(kAnnotationsKey, static_cast<std::uint64_t>(commented)));
    EXPECT_TRUE(builder->trackChangesOn());

    // Page ranges: portrait ones with the header holding the page number and count, then a
    // landscape one with its own header.
    const auto first = text.attributesAtIndex(0);
    const auto* header = first->valueForKey<AttributedString>(kOddHeaderTextOverride);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->string().contains(QChar(TQPageNumberCharacter)));
    EXPECT_TRUE(header->string().contains(QChar(TQTotalPagesCharacter)));
    EXPECT_TRUE(first->containsKey(kOddFooterTextOverride));
    EXPECT_GT(first->valueForKey<TQFloat>(kOddHeaderHeightOverride)->floatValue(), 0);
    EXPECT_FALSE(
        first->valueForKey<TQPageMarginsAndOrientation>(kMarginsAndOrientationOverride)->landscapeOrientation());
    // Writer gives the landscape page setup only as the section's paper size (\\pgwsxn, \\pghsxn,
    // words the reader does not know); its margins and header are the section's.
    const auto last = text.attributesAtIndex(static_cast<std::uint64_t>(s.indexOf(u"The second section")));
    // 54 points is three quarters of an inch.
    EXPECT_EQ(last->valueForKey<TQPageMarginsAndOrientation>(kMarginsAndOrientationOverride)->innerMargin(), 54);
    EXPECT_TRUE(last->valueForKey<AttributedString>(kOddHeaderTextOverride)->string().startsWith(u"Landscape header"));
    EXPECT_EQ(s.back(), QChar(TQEndOfTextCharacter));
}

// Right-to-left paragraphs aligned each way, as Writer writes them (\ltrpar, the alignment, then
// \rtlpar), and a table of a right-to-left and a left-to-right cell before a left-to-right
// paragraph. Writer's RTF alignment words are the sides it draws the lines on; the model's are
// logical, so \qr of a right-to-left paragraph is its start.
TEST_F(RTFFile, LibreOfficeWriterRightToLeftParagraphs) {
    builder = readFixture("libreoffice-right-to-left.rtf");
    // Local names for the numbers that the model's alignment attribute holds, so that the tables
    // below can be read.
    enum { Start = 0, Center = 1, End = 2, Justify = 3 };
    // The second Hebrew word names the alignment and makes each search string unique, since the
    // first word is shared. "Right" expects Start, because a right-to-left line starts at the
    // right, and "left" expects End. The fifth and sixth labels say start and end but expect End
    // and Start, so do not take the labels for the expected values. The paragraph after the table
    // checks that right-to-left direction does not carry on past it.
    const struct {
        const char16_t* text;
        int alignment;
        int direction;
    } cases[] = {
        {u"שלום ימין", Start, 1}, {u"שלום שמאל", End, 1},  {u"שלום מרכז", Center, 1},  {u"שלום מיושר", Justify, 1},
        {u"שלום התחלה", End, 1},  {u"שלום סוף", Start, 1}, {u"after table", Start, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(enumOf(text, xml_alignment, true), c.alignment) << text.toStdString();
        EXPECT_EQ(enumOf(text, xml_direction, true), c.direction) << text.toStdString();
    }
    const qsizetype row = builder->text()->string().indexOf(QChar(TQTableCharacter));
    ASSERT_GE(row, 0);
    const auto* table =
        builder->text()->attributesAtIndex(static_cast<std::uint64_t>(row))->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(table && table->cells().size() == 2);
    // Both cells expect Start, but it means the right side in the first cell and the left side in
    // the second; only the direction differs.
    const struct {
        int alignment;
        int direction;
    } cells[] = {{Start, 1}, {Start, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
        const AttributedString& contents = *table->cells()[i]->contents();
        // Checks the first and the last character, so the paragraph attributes must reach the end
        // of the cell's text. Inside this loop the name at hides the fixture's at() helper. The 0
        // is written as std::uint64_t because all elements of the braced list must have one type.
        for (std::uint64_t at : {std::uint64_t{0}, contents.length() - 1}) {
            const auto attributes = contents.attributesAtIndex(at);
            EXPECT_EQ(enumValue(resolveParagraphAttribute(*attributes, xml_alignment)), cells[i].alignment)
                << "cell " << i << " at " << at;
            EXPECT_EQ(enumValue(resolveParagraphAttribute(*attributes, xml_direction)), cells[i].direction)
                << "cell " << i << " at " << at;
        }
    }
}

}  // namespace kavrit
