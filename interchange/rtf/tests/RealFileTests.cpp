// RTF written by LibreOffice Writer and by pandoc (testdata/rtf, made by make-fixtures.sh there).
#include "interchange/rtf/tests/RTFTestSupport.h"

#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQNote.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ctime>

namespace kavrit {

namespace {

using namespace rtftest;

Ref<TQRTFDocumentBuilderImp> readFixture(const char* name) {
    QFile file(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return readRTF(file.readAll().toStdString());
}

class RTFFile : public ::testing::Test {
protected:
    AttributedString::Attributes at(const QString& what) const {
        const qsizetype offset = builder->text()->string().indexOf(what);
        EXPECT_GE(offset, 0) << what.toStdString();
        return builder->text()->attributesAtIndex(static_cast<std::uint64_t>(std::max<qsizetype>(offset, 0)));
    }
    QString face(const QString& what) const {
        const Ref<const TQCharacterFont> font = resolveMainFont(*at(what));
        return font && font->face() ? TQCharacterFont::faceNameToGenericFaceName(*font->face()) : QString();
    }
    double size(const QString& what) const {
        const ObjectRef value = resolveCharacterAttribute(*at(what), kCharacterMainSizeKey);
        return value ? objectCast<const Number>(value.get())->doubleValue() : 0;
    }
    int enumOf(const QString& what, const QString& key, bool paragraph = false) const {
        const ObjectRef value =
            paragraph ? resolveParagraphAttribute(*at(what), key) : resolveCharacterAttribute(*at(what), key);
        const auto* e = dynamic_cast<const TQEnum*>(value.get());
        return e ? e->value() : -1;
    }
    const TQNote* firstNote() const {
        const qsizetype offset = builder->text()->string().indexOf(QChar(TQNoteCharacter));
        if (offset < 0) return nullptr;
        return builder->text()
            ->attributesAtIndex(static_cast<std::uint64_t>(offset))
            ->valueForKey<TQNote>(kInlineNoteKey);
    }

    TestDelegate delegate;
    Ref<TQRTFDocumentBuilderImp> builder;
};

double localTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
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
    EXPECT_EQ(margins->indent(), 36);
    const auto* tabs =
        objectCast<const TQTabGroup>(resolveParagraphAttribute(*at(QStringLiteral("Indented")), xml_tab_stops).get());
    ASSERT_TRUE(tabs && tabs->array().size() >= 2);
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
    EXPECT_EQ(inserted->timeStamp(), localTime(2021, 3, 15, 14, 30));
    const auto* deleted = at(QStringLiteral("gone"))->valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->author()->name(), u"Bob Reviewer");
    EXPECT_EQ(deleted->timeStamp(), localTime(2021, 3, 16, 9, 5));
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
    EXPECT_NE(resolveMainFont(*at(QStringLiteral("code")))->family(),
              resolveMainFont(*at(QStringLiteral("Plain")))->family());
    const auto* below =
        objectCast<const TQFloat>(resolveParagraphAttribute(*at(QStringLiteral("Plain")), xml_space_below).get());
    ASSERT_TRUE(below);
    EXPECT_EQ(below->number(), 9);
    const TQNote* note = firstNote();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text()->string().contains(QStringLiteral("The footnote text.")));
    EXPECT_EQ(face(QStringLiteral("خط عريض")), u"Bold");
    EXPECT_EQ(face(QStringLiteral("נטוי")), u"Italic");
    EXPECT_EQ(builder->text()->string().count(QChar(TQNoteCharacter)), 1);
}

}  // namespace kavrit
