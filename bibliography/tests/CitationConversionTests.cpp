// Delimited text made citations in the text and in its notes.

#include "bibliography/TQCitationConversion.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQNote.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// The temporary texts of the citations in the text, in order.
QStringList citations(const AttributedString& text) {
    QStringList found;
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        Range run;
        const ObjectRef value = text.attributeAtIndex(kInlineExternalCitationKey, i, &run);
        if (const auto* c = objectCast<const TQExternalCitation>(value.get())) {
            found << c->tempCitation()->string();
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
        if (text.attributeAtIndex(kInlineExternalCitationKey, i, &run)) {
            s += QStringLiteral("<>");
            i = std::max(i, run.end() - 1);
        } else {
            s += QChar(text.unitAtIndex(i));
        }
    }
    return s;
}

}  // namespace

TEST(CitationConversion, DelimitedTextBecomesCitations) {
    struct Case {
        const char* text;
        const char* opening;
        const char* closing;
        const char* shown;
        QStringList citations;
    };
    const Case cases[] = {
        {"See {Smith 2000} and {Jones 1999}.", "{", "}", "See <> and <>.", {"Smith 2000", "Jones 1999"}},
        {"[Lee] and [Ng]", "[", "]", "<> and <>", {"Lee", "Ng"}},
        // A run that makes no citation stays; the next one right after it is still found.
        {"{}{Smith}", "{", "}", "{}<>", {"Smith"}},
        {"open {only", "{", "}", "open {only", {}},
        {"~Kant~ ~~", "~", "~", "<> ~~", {"Kant"}},
    };
    for (const Case& c : cases) {
        AttributedString text(QString::fromUtf8(c.text) + QChar(TQEndOfTextCharacter));
        const bool changed =
            TQConvertTextToCitations(text, QString::fromLatin1(c.opening), QString::fromLatin1(c.closing), true, true);
        EXPECT_EQ(changed, !c.citations.isEmpty()) << c.text;
        EXPECT_EQ(shown(text), QString::fromUtf8(c.shown) + QChar(TQEndOfTextCharacter)) << c.text;
        EXPECT_EQ(citations(text), c.citations) << c.text;
    }
}

TEST(CitationConversion, NotesAreConvertedWhenAsked) {
    const auto note = TQNote::noteWithTextStream(AttributedString(QStringLiteral("As in {Hume}\u0003")), nullptr);
    for (const bool digInNotes : {false, true}) {
        AttributedString text(QStringLiteral("Text"));
        text.appendAttributedString(*note->modelString(Dictionary()));
        text.appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter))));
        EXPECT_EQ(TQConvertTextToCitations(text, QStringLiteral("{"), QStringLiteral("}"), digInNotes, true),
                  digInNotes);
        const auto* after = objectCast<const TQNote>(text.attributeAtIndex(kInlineNoteKey, 4).get());
        ASSERT_TRUE(after);
        EXPECT_EQ(citations(*after->text()), digInNotes ? QStringList{QStringLiteral("Hume")} : QStringList{});
        EXPECT_EQ(citations(*note->text()), QStringList{}) << "the original note is left alone";
    }
}

}  // namespace kavrit
