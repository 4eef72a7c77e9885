// The index format fields offscreen: tokens for the elements, typed free text read back, refused
// tokens dropped from text put into a reference field.

#include "app/index/TQIndexFormatEditors.h"

#include "app/testing/TestWindows.h"

#include "editing/TQTextEditor.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::indexformattest {
namespace {

// A null text becomes no text at all, not an empty string, so an element given only a type carries
// none. The text goes through Latin-1, which suits the plain literals used here.
template <class E>
Ref<const E> element(std::int32_t type, const char* text = nullptr) {
    return makeRef<E>(type, nullptr, text ? std::optional<QString>(QString::fromLatin1(text)) : std::nullopt);
}

using Group = TQIndexGroupFormatElement;
using Reference = TQIndexRecordReferenceFormatElement;

// "text" for free text, the type number otherwise.
template <class Format>
QStringList describe(const Format& format) {
    // One entry an element, in order, so a single list comparison checks types, texts and sequence
    // at once. The quotes keep blanks visible: free text "See " gives 'See ' with its trailing
    // space, while a group letter gives 1.
    QStringList out;
    for (const auto& e : format.elements())
        out << (e->type() == 0 ? QStringLiteral("'%1'").arg(e->text().value_or(QString()))
                               : QString::number(e->type()));
    return out;
}

// Goes both ways through the field: a format set as elements becomes text with a token, and the
// text edited by keys becomes elements again.
TEST(IndexFormatEditors, AGroupLetterIsOneHashTokenAndTypedTextReadsBackAsFreeText) {
    TQIndexGroupFormatEditor field;
    field.resize(200, 24);
    field.setFormat(*makeRef<TQIndexGroupFormat>(
        TQIndexGroupFormat::Elements{element<Group>(Group::GroupLetter), element<Group>(Group::EndOfText)}));
    const Ref<AttributedString> text = field.getText();
    // Two elements give two characters: the group letter stands as one inline placeholder, while
    // the end of text is its own character and no token.
    ASSERT_EQ(text->string(), QString(QChar(TQCustomInlineCharacter)) + QChar(TQEndOfTextCharacter));
    // The placeholder says nothing about which element it stands for; that is kept in the token
    // held by the attribute at the same index.
    const auto* token = objectCast<const TQIndexFormatElementToken>(text->attributeAtIndex(kCustomInlineKey, 0).get());
    ASSERT_TRUE(token);
    const auto glypher = refCast<const TQFormatElementRendering>(token->copyGlypher());
    ASSERT_TRUE(glypher);
    EXPECT_EQ(glypher->displayString(), QStringLiteral("#"));
    EXPECT_FALSE(token->shouldEditOnDoubleClick());

    ASSERT_TRUE(windowtest::showAndFocus(&field));
    // Home puts the caret before the token, so the typed text must come out as the first element.
    // With the caret elsewhere the order expected below would differ.
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClicks(&field, QStringLiteral("See "));
    EXPECT_EQ(describe(*field.getFormat()),
              (QStringList{QStringLiteral("'See '"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST(IndexFormatEditors, TheReferenceTokensShowTheirNames) {
    // Type 7 stands for a type without a name: the rendering shows question marks for it and does
    // not fail.
    const std::pair<std::int32_t, const char*> cases[] = {{Reference::ReferenceBody, "Reference Body"},
                                                          {Reference::RecordName, "Record Name"},
                                                          {Reference::SuperName, "Super Record Name"},
                                                          {7, "???"}};
    for (const auto& [type, name] : cases)
        EXPECT_EQ(TQIndexRecordReferenceFormatElementRendering(type).displayString(), QString::fromLatin1(name));
}

TEST(IndexFormatEditors, ARefusedTokenPutIntoAReferenceFieldIsDroppedAndTheTextKept) {
    TQIndexRecordReferenceFormatEditor field;
    field.resize(240, 24);
    // The field of "index-xref-to-main-format": free text, the end and the record name only.
    field.setAllowedTypes([](std::int32_t type, TQIndexRecordReferenceFormatEditor&) {
        // Reference bodies and super names are the refused ones here. The field asks by type
        // number, so the text of an element plays no part.
        return type == Reference::FreeText || type == Reference::EndOfText || type == Reference::RecordName;
    });
    field.setFormat(*makeRef<TQIndexRecordReferenceFormat>(
        TQIndexRecordReferenceFormat::Elements{element<Reference>(Reference::EndOfText)}));
    ASSERT_TRUE(windowtest::showAndFocus(&field));
    TQTextEditor* editor = field.editor().currentEventResponderEditor();
    ASSERT_TRUE(editor);
    TQIndexRecordReferenceFormatEditor source;
    // This second field has no such restriction set, so its text can hold the reference body that
    // the first one refuses.
    source.setFormat(*makeRef<TQIndexRecordReferenceFormat>(TQIndexRecordReferenceFormat::Elements{
        element<Reference>(Reference::FreeText, "see "), element<Reference>(Reference::ReferenceBody),
        element<Reference>(Reference::FreeText, " also"), element<Reference>(Reference::RecordName),
        element<Reference>(Reference::EndOfText)}));
    Ref<AttributedString> pasted = source.getText();
    // The end of text is the last character, at length - 1. Only what stands before it is
    // inserted, since the receiving field has an end already.
    pasted->deleteCharactersInRange({pasted->length() - 1, 1});  // a piece without its end
    // The filter changes the string it is given, so the checks below look at the same object and
    // not at a result.
    field.filterMutableAttributedStringForInsertionInTextEditor(*pasted, *editor);
    // Both spaces around the dropped token stay: "see " and " also" join to nine characters, and
    // the record name's placeholder follows at index 9.
    EXPECT_EQ(pasted->string(), QStringLiteral("see  also") + QChar(TQCustomInlineCharacter));
    // The last placeholder must still carry its own token. Checking the type shows that the right
    // one of the two tokens was kept.
    const auto* kept = objectCast<const TQIndexFormatElementToken>(
        pasted->attributeAtIndex(kCustomInlineKey, pasted->length() - 1).get());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->element()->type(), Reference::RecordName);
}

TEST(IndexFormatEditors, TheInsertMenuHoldsOneItemAnElement) {
    TQIndexGroupFormatEditor field;
    // An empty list must leave a menu without actions; the next call then replaces the content
    // with one action.
    field.setPopupElements({});
    EXPECT_TRUE(field.insertMenu()->actions().isEmpty());
    field.setPopupElements({element<Group>(Group::GroupLetter)});
    ASSERT_EQ(field.insertMenu()->actions().size(), 1);
    field.setFormat(*makeRef<TQIndexGroupFormat>(TQIndexGroupFormat::Elements{element<Group>(Group::EndOfText)}));
    field.resize(200, 24);
    ASSERT_TRUE(windowtest::showAndFocus(&field));
    // Triggering the action does the insertion. The field held only the end of text (2), and the
    // group letter (1) must land before it.
    field.insertMenu()->actions().front()->trigger();
    EXPECT_EQ(describe(*field.getFormat()), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

}  // namespace
}  // namespace kavrit::indexformattest
