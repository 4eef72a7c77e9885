// Find and replace over the parts of small documents.

#include "controller/tests/DocumentModelTestSupport.h"

#include "find/TQAttributedSearch.h"
#include "find/TQRegex.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQNote.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {
namespace {

Ref<const TQRegexGroup> word(const char* w) {
    return TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QString::fromUtf8(w))});
}

class Find : public modeltest::DocumentModel {
public:
    // "one x two x" with a note "x note", an odd header "head x" and an odd footer "foot x".
    void openDocument() {
        pageAttributes = Dictionary::make();
        documentAttributes();
        addOddHooter(true, QStringLiteral("head x"));
        addOddHooter(false, QStringLiteral("foot x"));
        add(QStringLiteral("one x two"));
        note = TQNote::noteWithTextStream(*styledText(QStringLiteral("x note")), footnotes);
        addInline(*note);
        add(QStringLiteral(" x"));
        open();
    }
    bool next(const char* w, bool backwards = false, std::uint16_t options = 0) {
        return documentModel->findNextOccurrenceOfRegex({.regex = word(w), .options = options}, backwards);
    }
    // The current part's kind and the selection's fine range.
    QString where() const {
        const Ref<const TQDocumentTextRange> r = documentModel->currentDocumentTextRange();
        return QStringLiteral("%1:%2,%3").arg(r->documentPart()->type()).arg(r->fineOffset(false)).arg(r->length());
    }
    QString mainText() const {
        QString s = documentModel->textWrapper().getString();
        s.chop(1);
        return s;
    }
    void undo() {
        beat();
        documentModel->undoManager().undo();
    }
};

TEST_F(Find, GoesThroughTheMainTextNotesHeadersAndFooters) {
    openDocument();
    const QStringList forwards{QStringLiteral("1:4,1"), QStringLiteral("1:11,1"), QStringLiteral("4:0,1"),
                               QStringLiteral("2:5,1"), QStringLiteral("3:5,1")};
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(next("x")) << i;
        seen << where();
    }
    EXPECT_EQ(seen, forwards);
    // Backwards from the footer through the header and the note back to the main text.
    QStringList back;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(next("x", true)) << i;
        back << where();
    }
    EXPECT_EQ(back, (QStringList{forwards[3], forwards[2], forwards[1], forwards[0]}));
}

TEST_F(Find, ANewSearchWrapsARepeatedFailedOneStartsAtTheTop) {
    openDocument();
    select(main(10));
    // A new search that finds nothing after the selection wraps at once.
    ASSERT_TRUE(next("two"));
    EXPECT_EQ(where(), QStringLiteral("1:6,3"));
    // Repeated, it fails at the end and stays; repeated again, it starts at the top.
    EXPECT_FALSE(next("two"));
    EXPECT_EQ(where(), QStringLiteral("1:6,3"));
    EXPECT_TRUE(next("two"));
    EXPECT_EQ(where(), QStringLiteral("1:6,3"));
    // From the beginning: every new search starts at the top.
    select(main(10));
    ASSERT_TRUE(next("x", false, kTQMatchFromTheBeginning));
    EXPECT_EQ(where(), QStringLiteral("1:4,1"));
}

TEST_F(Find, FindFromAPositionSelectsNothing) {
    openDocument();
    const Ref<const TQDocumentTextRange> found =
        documentModel->findRegex({.regex = word("x")}, *main(5), false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rootOffset(), 11u);
    EXPECT_EQ(where(), QStringLiteral("1:0,0"));
    EXPECT_FALSE(documentModel->findRegex({.regex = word("x")}, *main(4), true));
}

TEST_F(Find, ReplaceAllIsOneStepAndTrackedWithAnAuthor) {
    for (const bool tracked : {false, true}) {
        SCOPED_TRACE(tracked);
        text = AttributedString();
        openDocument();
        if (tracked) documentModel->setTrackChangesMode(1);
        EXPECT_EQ(documentModel->replaceAllOccurrencesOfRegex({.regex = word("x")}, *word("yy"), nullptr), 5u);
        EXPECT_EQ(mainText(), tracked ? QStringLiteral("one xyy two") + QChar(0xF600) + QStringLiteral(" xyy")
                                      : QStringLiteral("one yy two") + QChar(0xF600) + QStringLiteral(" yy"));
        const ObjectRef insertion = documentModel->textWrapper().attributedString().attributeAtIndex(
            kCharacterInsertionKey, tracked ? 5 : 4);
        EXPECT_EQ(static_cast<bool>(insertion), tracked);
        undo();
        EXPECT_EQ(mainText(), QStringLiteral("one x two") + QChar(0xF600) + QStringLiteral(" x"));
    }
}

}  // namespace
}  // namespace kavrit
