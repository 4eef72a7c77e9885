// Delimited text made citations in the text and in its notes.

#include "bibliography/TQCitationConversion.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQNote.h"

#include "model/strings/TQDocumentPart.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// The temporary texts of the citations in the text, in order.
QStringList citations(const AttributedString& text) {
    // Walks the text unit by unit and asks which run each unit's citation value covers, so a
    // citation several units long is listed once. Values under the key that are not a
    // TQExternalCitation are passed over.
    QStringList found;
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        Range run;
        const ObjectRef value = text.attributeAtIndex(kInlineExternalCitationKey, i, &run);
        if (const auto* c = objectCast<const TQExternalCitation>(value.get())) {
            found << c->tempCitation()->string();
            // The loop's own ++i then lands on the first unit after the run: a run over units 2 to
            // 7 has end 8, i becomes 7 and goes on at 8. std::max keeps i from moving back, which
            // would repeat the loop forever.
            i = std::max(i, run.end() - 1);
        }
    }
    return found;
}

// The text with each citation's run as "<>".
QString shown(const AttributedString& text) {
    QString s;
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        Range run;
        // Any value under the key counts here, without a cast to the citation type, so the marks
        // show where runs are rather than what they hold.
        if (text.attributeAtIndex(kInlineExternalCitationKey, i, &run)) {
            s += QStringLiteral("<>");
            i = std::max(i, run.end() - 1);
        } else {
            s += QChar(text.unitAtIndex(i));
        }
    }
    return s;
}

// A citation's model string; shown by its final text when a final text is given.
Ref<AttributedString> citation(const char* temp, const char* final = nullptr) {
    // The setter below returns another citation instead of changing this one, which is why c is
    // assigned again before its model string is made.
    Ref<const TQExternalCitation> c =
        TQExternalCitation::citationWithTempCitation(AttributedString(QString::fromUtf8(temp)));
    if (final) c = c->citationBySettingNewFinalCitationRenderAsFinal(AttributedString(QString::fromUtf8(final)), true);
    return c->modelString(Dictionary());
}

// Shown texts of the citations in the text, in order: "T:" temporary, "F:" final.
QStringList displays(const AttributedString& text) {
    QStringList found;
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        Range run;
        const ObjectRef value = text.attributeAtIndex(kInlineExternalCitationKey, i, &run);
        if (const auto* c = objectCast<const TQExternalCitation>(value.get())) {
            // A temporary display that still holds a non-empty final text is marked "(final
            // kept)". A test that expects plain "T:Smith 2000" therefore also checks that the
            // final text was dropped.
            found << (c->renderAsFinal() ? QStringLiteral("F:") + c->finalCitation()->string()
                                         : QStringLiteral("T:") + c->tempCitation()->string() +
                                               (c->finalCitation() && c->finalCitation()->length() > 0
                                                    ? QStringLiteral(" (final kept)")
                                                    : QString()));
            i = std::max(i, run.end() - 1);
        }
    }
    return found;
}

// Joins the pieces and closes them with one end-of-text character, so the same helper serves for a
// document's text and for a note's.
Ref<AttributedString> textOf(std::initializer_list<Ref<AttributedString>> pieces) {
    auto text = makeRef<AttributedString>();
    for (const Ref<AttributedString>& piece : pieces) text->appendAttributedString(*piece);
    text->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter))));
    return text;
}

Ref<AttributedString> plain(const char* s) { return makeRef<AttributedString>(QString::fromUtf8(s)); }

}  // namespace

TEST(CitationConversion, DelimitedTextBecomesCitations) {
    struct Case {
        const char* text;
        const char* opening;
        const char* closing;
        const char* shown;
        QStringList citations;
    };
    // In the last row one character both opens and closes: "~Kant~" is converted, while "~~"
    // encloses nothing and stays as typed. In the "{only" row the closing mark never comes, so the
    // text is unchanged and no citation is expected.
    const Case cases[] = {
        {"See {Smith 2000} and {Jones 1999}.", "{", "}", "See <> and <>.", {"Smith 2000", "Jones 1999"}},
        {"[Lee] and [Ng]", "[", "]", "<> and <>", {"Lee", "Ng"}},
        // A run that makes no citation stays; the next one right after it is still found.
        {"{}{Smith}", "{", "}", "{}<>", {"Smith"}},
        {"open {only", "{", "}", "open {only", {}},
        {"~Kant~ ~~", "~", "~", "<> ~~", {"Kant"}},
    };
    for (const Case& c : cases) {
        // The end-of-text character is added to the input and to the expected text alike, so a
        // conversion that swallowed or moved it would fail.
        AttributedString text(QString::fromUtf8(c.text) + QChar(TQEndOfTextCharacter));
        const bool changed =
            TQConvertTextToCitations(text, QString::fromLatin1(c.opening), QString::fromLatin1(c.closing), true, true);
        // The return value has to tell whether anything was converted: true for the rows that list
        // citations, false for the row with an empty list.
        EXPECT_EQ(changed, !c.citations.isEmpty()) << c.text;
        EXPECT_EQ(shown(text), QString::fromUtf8(c.shown) + QChar(TQEndOfTextCharacter)) << c.text;
        EXPECT_EQ(citations(text), c.citations) << c.text;
    }
}

TEST(CitationConversion, NotesAreConvertedWhenAsked) {
    // One note serves both passes of the loop. That works because the conversion puts a new note
    // into the text instead of changing this one, which the last check of the loop confirms.
    const auto note = TQNote::noteWithTextStream(AttributedString(QStringLiteral("As in {Hume}\u0003")), nullptr);
    for (const bool digInNotes : {false, true}) {
        AttributedString text(QStringLiteral("Text"));
        text.appendAttributedString(*note->modelString(Dictionary()));
        text.appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter))));
        // "Text" holds no delimiters, so the note is the one place where something can change, and
        // the result must equal digInNotes.
        EXPECT_EQ(TQConvertTextToCitations(text, QStringLiteral("{"), QStringLiteral("}"), digInNotes, true),
                  digInNotes);
        // "Text" fills units 0 to 3, so the note's run starts at 4. The note is read from the text
        // again, since a conversion replaces it there.
        const auto* after = objectCast<const TQNote>(text.attributeAtIndex(kInlineNoteKey, 4).get());
        ASSERT_TRUE(after);
        EXPECT_EQ(citations(*after->text()), digInNotes ? QStringList{QStringLiteral("Hume")} : QStringList{});
        EXPECT_EQ(citations(*note->text()), QStringList{}) << "the original note is left alone";
    }
}

TEST(CitationConversion, ResolvedCitationsShowTheirTemporaryTextAgain) {
    const auto note = TQNote::noteWithTextStream(*textOf({plain("As in "), citation("Hume", "(Hume, 1748)")}), nullptr);
    for (const bool digInNotes : {false, true}) {
        // Smith and the note's Hume show final texts, Jones has none. Smith alone is enough to
        // make the first switch report a change, whether or not notes are entered.
        const Ref<AttributedString> text = textOf({citation("Smith 2000", "(Smith, 2000)"), plain(" and "),
                                                   citation("Jones"), plain("."), note->modelString(Dictionary())});
        EXPECT_TRUE(TQSwitchCitationsToTempDisplay(*text, digInNotes, true));
        // Looked up after the switch, because a citation that shows another text can have another
        // length and shift the note.
        const std::uint64_t noteAt = text->string().indexOf(QChar(TQNoteCharacter));
        EXPECT_EQ(displays(*text), (QStringList{QStringLiteral("T:Smith 2000"), QStringLiteral("T:Jones")}));
        const auto* after = objectCast<const TQNote>(text->attributeAtIndex(kInlineNoteKey, noteAt).get());
        ASSERT_TRUE(after);
        EXPECT_EQ(displays(*after->text()),
                  QStringList{digInNotes ? QStringLiteral("T:Hume") : QStringLiteral("F:(Hume, 1748)")});
        // Only the note's citation, when it was left, remains to be reverted.
        EXPECT_EQ(TQSwitchCitationsToTempDisplay(*text, true, true), !digInNotes);
        // By now both passes have reverted the note too, so a further call finds nothing to do and
        // must say so.
        EXPECT_FALSE(TQSwitchCitationsToTempDisplay(*text, true, true));
    }
}

TEST(CitationConversion, NextCitationInReadingOrderEntersNotes) {
    const auto note = TQNote::noteWithTextStream(*textOf({plain("n "), citation("Hume")}), nullptr);
    const Ref<AttributedString> text = textOf({plain("a "), citation("Smith"), plain(" b"),
                                               note->modelString(Dictionary()), plain(" c "), citation("Jones")});
    // The text before Smith is "a ", so this is 2. The search for Jones below starts at the note
    // so that it passes over Smith's mark.
    const std::uint64_t smith = text->string().indexOf(QChar(TQCitationCharacter));
    const std::uint64_t noteAt = text->string().indexOf(QChar(TQNoteCharacter));
    const std::uint64_t jones = text->string().indexOf(QChar(TQCitationCharacter), qsizetype(noteAt));
    const auto main = TQDocumentPart::mainColumnPart();

    // Written by each search and also handed back in as the part to start from, which is how the
    // third search begins inside the note.
    Ref<const TQDocumentPart> part;
    // From inside Smith's run: its start.
    TQTextLocation found = TQFindNextCitation(*text, TQTextLocationMakePlain(smith + 2), main.get(), &part);
    // A start in the middle of a run goes back to the run's beginning; the citation is not
    // skipped.
    EXPECT_EQ(found.rootOffset, smith);
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->isMainColumn());
    // After Smith: Hume in the note, with the note's part.
    found = TQFindNextCitation(*text, TQTextLocationMakePlain(smith + citation("Smith")->length()), main.get(), &part);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->type(), kDP_Note);
    // The offset counts in the note's own text, not in the main text: after "n " it is 2.
    EXPECT_EQ(found.rootOffset, std::uint64_t(note->text()->string().indexOf(QChar(TQCitationCharacter))));
    // From the note, after Hume: on after the note to Jones.
    found = TQFindNextCitation(*text, TQTextLocationMakePlain(note->text()->length() - 1), part.get(), &part);
    // The start was the note's last unit, its end-of-text character, which lies after Hume. The
    // search then has to leave the note and go on in the main text behind it.
    EXPECT_EQ(found.rootOffset, jones);
    // After Jones nothing; no wrap.
    found = TQFindNextCitation(*text, TQTextLocationMakePlain(jones + citation("Jones")->length()), main.get(), &part);
    EXPECT_TRUE(TQTextLocationNotFound(found));
    // A failed search also clears the part, so a part left from an earlier call cannot be taken
    // for a result.
    EXPECT_FALSE(part);
    // Another part starts at the top.
    found = TQFindNextCitation(*text, TQTextLocationMakePlain(jones), nullptr, &part);
    // With no part given the offset is ignored: although it points at Jones, the search begins at
    // the top and finds Smith.
    EXPECT_EQ(found.rootOffset, smith);
}

}  // namespace kavrit
