// The upgrade of model text of older versions and the conversion of page-model documents.

#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/fileformat/TQPageModelConversion.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/tests/LegacyContentStreams.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageModel.h"
#include "model/styles/TQSectionStyle.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// Finds the old language by its number. These tests use 3, whose OpenType tag has a registered
// language, and 0, which ends up with the default.
const TQLanguage* oldLanguage(std::int32_t value) {
    return static_cast<const TQLanguage*>(TQEnum::lookupInstance(value, TQLanguage::getInstances()));
}

// The languages the upgrade finds: one for the OpenType tag of the old Arabic, and the default.
struct Languages {
    // Registering can answer with a language other than the one passed in, or with null. The
    // answer is preferred because the tests compare languages by address; the new object serves
    // only when there is none.
    Ref<TQTextLanguage> arabic = [] {
        auto l = makeRef<TQTextLanguage>(QStringLiteral("Arabic (upgrade tests)"), QStringLiteral("upgrade-ar"),
                                         oldLanguage(3)->openTypeLanguage(), QStringLiteral("ar"), std::nullopt);
        Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(l);
        return registered ? registered : l;
    }();
    Ref<TQTextLanguage> english = [] {
        auto l = makeRef<TQTextLanguage>(QStringLiteral("English (upgrade tests)"), QStringLiteral("upgrade-en"),
                                         0x454E4720, QStringLiteral("en"), std::nullopt);
        Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(l);
        return registered ? registered : l;
    }();
    // Declared last because its functions copy the two languages above, and so it is also taken
    // down first. Tags other than the Arabic one get null, which sends the upgrade to the default
    // language. The font function stays empty, as these tests convert no old fonts.
    ScopedHook<TQModelTextUpgradeServices> services{
        TQModelTextUpgradeServicesHook(),
        TQModelTextUpgradeServices{
            .fontFamilyAndFace = {},
            .defaultLanguage = [e = english] { return e; },
            .languageForOpenTypeLanguage =
                [a = arabic](std::uint32_t tag) { return tag == a->openTypeLanguage() ? a : Ref<TQTextLanguage>(); }}};
};

// Returns the bare pointer for comparing identity, or null when the character has no language.
const Object* languageAt(const AttributedString& text, std::uint64_t i) {
    return text.attributeAtIndex(kTextLanguageKey, i).get();
}

// "Title" + an autotitle of one placeholder character + end of text.
Ref<AttributedString> textWithShortAutotitle(Ref<const TQAutotitle>* autotitle) {
    *autotitle = TQAutotitle::autotitleWithFlowSpec({0, 0}, AttributedString(QStringLiteral("One") + kEOT));
    // Four characters: "a", "b", the placeholder at offset 2 and the end of text. The offsets and
    // lengths in the test below count on this.
    auto text = AttributedString::make(QStringLiteral("ab") + QChar(TQAutotitleCharacter) + kEOT);
    text->addAttributeValueRange(kInlineAutotitleKey, *autotitle, {2, 1});
    return text;
}

TEST(TextUpgrade, PackageMainTextStepsByVersion) {
    const Languages languages;
    struct Case {
        std::int64_t version;
        bool rebuilt, language;
    };
    // Two steps with different limits: the autotitle is rebuilt for versions 0 to 2, the language
    // is added for 0 to 4, and from version 5 on nothing is left to do.
    for (const Case& c : {Case{0, true, true}, Case{1, true, true}, Case{2, true, true}, Case{3, false, true},
                          Case{4, false, true}, Case{5, false, false}}) {
        SCOPED_TRACE(c.version);
        Ref<const TQAutotitle> autotitle;
        const Ref<const AttributedString> text = textWithShortAutotitle(&autotitle);
        const Ref<const AttributedString> upgraded = TQCompatibilityProcessText(text, 0, c.version, nullptr);
        if (!c.language) {
            // The same object and not an equal copy: when there is nothing to upgrade the text is
            // handed straight back.
            EXPECT_EQ(upgraded.get(), text.get());
            continue;
        }
        EXPECT_EQ(languageAt(*upgraded, 0), languages.english.get());
        const auto* read = objectCast<const TQAutotitle>(upgraded->attributeAtIndex(kInlineAutotitleKey, 2).get());
        ASSERT_TRUE(read);
        // Without a setup the autotitle takes the shortest run the predictor gives (the oldest
        // files' autonumbers are read as 200 characters long).
        const std::uint64_t predicted = TQAutotitleCalculateStringModelLength(*autotitle->attributedTitle(), nullptr,
                                                                              TQAutotitle::defaultModelStringLength);
        // A guard for the checks below: if the prediction equalled the default length, a rebuilt
        // autotitle could not be told from an untouched one.
        EXPECT_NE(predicted, TQAutotitle::defaultModelStringLength);
        // The 3 stands for "a", "b" and the end of text. Rebuilding turns the single placeholder
        // character into a run of the predicted length; without it the text still has 4
        // characters.
        EXPECT_EQ(upgraded->length() == 3 + predicted, c.rebuilt);
        EXPECT_EQ(read->modelStringLength() == predicted, c.rebuilt);
        // The language reaches into the title too.
        EXPECT_EQ(read->attributedTitle()->attributeAtIndex(kTextLanguageKey, 0).get(), languages.english.get());
        // The given text is never changed.
        EXPECT_EQ(text->length(), 4u);
    }
}

TEST(TextUpgrade, OldFontKeysBecomeOneSharedCharacterStyle) {
    // The font function knows no font, which forces the fallback family and face. The two language
    // functions stay empty, since the conversion called here deals with font keys only.
    const ScopedHook services(
        TQModelTextUpgradeServicesHook(),
        TQModelTextUpgradeServices{
            .fontFamilyAndFace = [](const QString&) { return std::optional<std::pair<QString, QString>>(); },
            .defaultLanguage = {},
            .languageForOpenTypeLanguage = {}});
    auto text = AttributedString::make(QStringLiteral("abc") + kEOT);
    auto font = makeRef<TQLegacyPlatformFont>(QStringLiteral("NoSuchFont-Bold"), 14);
    // Two separate runs with a bare character between them. Had they touched, one style for both
    // would not show that equal fonts are shared.
    for (std::uint64_t i : {0, 2}) {
        text->addAttributeValueRange(QStringLiteral("Font"), font, {i, 1});
        text->addAttributeValueRange(QStringLiteral("Size"), Number::withDouble(14), {i, 1});
    }
    TQConvertFromKavrit11Format(*text);
    const auto* first = objectCast<const TQCharacterStyle>(text->attributeAtIndex(kCharacterStyleKey, 0).get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), QStringLiteral("Helvetica Neue Regular 14"));
    // The same address as at offset 0: equal font and size lead to one style object, not to two
    // equal ones.
    EXPECT_EQ(text->attributeAtIndex(kCharacterStyleKey, 2).get(), first);
    // A character without the old keys is left without a style, and the next checks show that
    // converted characters lose the old keys.
    EXPECT_FALSE(text->attributeAtIndex(kCharacterStyleKey, 1));
    EXPECT_FALSE(text->attributeAtIndex(QStringLiteral("Font"), 0));
    EXPECT_FALSE(text->attributeAtIndex(QStringLiteral("Size"), 2));
}

TEST(TextUpgrade, ArchiveMainTextOfVersionZeroGetsKeysSectionDatesAndLanguages) {
    const Languages languages;
    // Offsets: "a" at 0, the old date character at 1, "b" at 2 and the end of text at 3.
    auto text = AttributedString::make(QStringLiteral("a") + QChar(0x06FC) + QStringLiteral("b") + kEOT);
    text->addAttributeValueRange(QStringLiteral("paragraphSpaceBeforeAtTopOverride"), Number::withInt(7), {0, 4});
    // A key with no new name. It has to come through unchanged and not be dropped along with the
    // renamed ones.
    text->addAttributeValueRange(QStringLiteral("keptKey"), Number::withInt(1), {0, 4});
    text->addAttributeValueRange(kCharacterLanguageKey_deprecated, ObjectRef(oldLanguage(3)), {0, 1});
    // Offset 0 has old language 3 and offset 1 has 0, while offsets 2 and 3 have none, so that
    // each way of choosing a language occurs once.
    text->addAttributeValueRange(kCharacterLanguageKey_deprecated, ObjectRef(oldLanguage(0)), {1, 1});
    const Ref<const AttributedString> upgraded = TQCompatibilityProcessText(text, 1, 0, nullptr);
    // The date character is exchanged one for one, so the attribute offsets checked below are
    // still those of the original text.
    EXPECT_EQ(upgraded->string(), QStringLiteral("a") + QChar(TQDateCharacter) + QStringLiteral("b") + kEOT);
    // Looked up at the last character, which shows that the renamed key covers the whole range {0,
    // 4} and not just its start.
    const auto* spaceTop =
        objectCast<const Number>(upgraded->attributeAtIndex(QStringLiteral("space-above-top"), 3).get());
    ASSERT_TRUE(spaceTop);
    EXPECT_EQ(spaceTop->intValue(), 7);
    EXPECT_FALSE(upgraded->attributeAtIndex(QStringLiteral("paragraphSpaceBeforeAtTopOverride"), 0));
    EXPECT_TRUE(upgraded->attributeAtIndex(QStringLiteral("keptKey"), 0));
    // The old language of a tag a language is registered for takes it; value 0 and none take the
    // default; the old key is gone.
    EXPECT_EQ(languageAt(*upgraded, 0), languages.arabic.get());
    EXPECT_EQ(languageAt(*upgraded, 1), languages.english.get());
    EXPECT_EQ(languageAt(*upgraded, 2), languages.english.get());
    EXPECT_FALSE(upgraded->attributeAtIndex(kCharacterLanguageKey_deprecated, 0));
    // The text had no section style, so the upgrade from version 0 has to make one and give it
    // this name.
    const auto* section = objectCast<const TQSectionStyle>(upgraded->attributeAtIndex(kSectionStyleKey, 0).get());
    ASSERT_TRUE(section);
    EXPECT_EQ(section->name(), QStringLiteral("imported section style"));
    EXPECT_TRUE(upgraded->attributeAtIndex(kColumnOrderKey, 3));

    // Version 7 keeps the old date character and has no new section.
    const Ref<const AttributedString> seven = TQCompatibilityProcessText(text, 1, 7, nullptr);
    // The same input is used a second time, which works because the upgrade answers with a new
    // text and leaves the given one alone.
    EXPECT_EQ(seven->string().at(1).unicode(), 0x06FC);
    EXPECT_FALSE(seven->attributeAtIndex(kSectionStyleKey, 0));
}

TEST(TextUpgrade, WithoutADefaultLanguageRunsWithoutAnOldOneStayWithout) {
    // "a" has the old language 0 and "b" has none. With no default to fall back on both stay
    // without a language, yet the old key still goes.
    auto text = AttributedString::make(QStringLiteral("ab") + kEOT);
    text->addAttributeValueRange(kCharacterLanguageKey_deprecated, ObjectRef(oldLanguage(0)), {0, 1});
    TQConvertCharacterLanguageToTextLanguage(*text, {}, nullptr);
    EXPECT_FALSE(languageAt(*text, 0));
    EXPECT_FALSE(languageAt(*text, 1));
    EXPECT_FALSE(text->attributeAtIndex(kCharacterLanguageKey_deprecated, 0));
}

TEST(TextUpgrade, NoteTextsOfVersionZeroTakeTheNewDateCharacter) {
    // Through the coder bound at start-up, from the typed stream.
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        legacystreams::TypedStreamWriter w;
        // The callback writes the note stream at its place inside the note, since a typed stream
        // is read back in the order in which it was written.
        legacystreams::writeNote(w, version, QStringLiteral("on ") + QChar(0x06FC), [&] {
            legacystreams::writeNoteStream(w, QStringLiteral("Footnotes"), QStringLiteral("NS-1"), -1);
        });
        Error error;
        const auto note = refCast<const TQNote>(
            TQTypedStreamUnarchiver::unarchiveObjectWithData(w.bytes(), TQContentLegacyClasses(), &error));
        ASSERT_TRUE(note) << error.text().toStdString();
        // The date character follows "on " and so stands at offset 3. Version 0 gets the new one;
        // version 1 keeps the old.
        EXPECT_EQ(note->text()->string().at(3).unicode(), version == 0 ? TQDateCharacter : 0x06FC);
    }
}

TEST(TextUpgrade, OldKeysAreConvertedInsideNotesAndCells) {
    auto inner = AttributedString::make(QStringLiteral("n") + kEOT);
    inner->addAttributeValueRange(QStringLiteral("paragraphStyle"), Number::withInt(1), {0, 2});
    const Ref<TQNote> note = TQNote::noteWithTextStream(*inner, nullptr);
    auto text = AttributedString::make(QString(QChar(TQNoteCharacter)) + kEOT);
    text->addAttributeValueRange(kInlineNoteKey, note, {0, 1});
    TQConvertOldInternalKeysToXMLKeys(*text, {.digInNotes = true});
    // The note that was put in shows the new key itself, so this conversion changes note texts in
    // place. TQGroupConsecutiveCitations differs: it puts a new note into the text.
    EXPECT_TRUE(note->text()->attributeAtIndex(QStringLiteral("paragraph-style"), 0));
    EXPECT_FALSE(note->text()->attributeAtIndex(QStringLiteral("paragraphStyle"), 0));
}

// ---- Citations ----

const TQExternalCitation* citationAt(const AttributedString& text, std::uint64_t i) {
    // Null when the character has no citation, so callers that use the result assert on it first.
    return objectCast<const TQExternalCitation>(text.attributeAtIndex(kInlineExternalCitationKey, i).get());
}

QString tempTextAt(const AttributedString& text, std::uint64_t i) {
    // The substitute text makes a missing citation appear as a readable mismatch where a null
    // pointer would end the test run.
    const TQExternalCitation* citation = citationAt(text, i);
    return citation ? citation->tempCitation()->string() : QStringLiteral("(none)");
}

Ref<const TQCharacterStyle> testCharacterStyle() {
    // Static, so each call gives the same object and tests can check by address that a run kept
    // its style.
    static const Ref<const TQCharacterStyle> style = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("Serif"), QStringLiteral("Italic"), 9, TQColorValue::blackColor());
    return style;
}

// "see " + old citations "A", "B", "C" (one character each; only "A" removes itself), a space, "D",
// the end of text; read from a typed stream, then given a character style and a paragraph style
// throughout.
Ref<AttributedString> textWithOldCitations() {
    using legacystreams::oldCitationRun;
    legacystreams::TypedStreamWriter w;
    // Offsets: "see " is 0 to 3, then "A" at 4, "B" at 5, "C" at 6, the space at 7, "D" at 8 and
    // the end of text at 9, ten characters in all. "A" and its neighbours have opposite flags, so
    // a merged citation shows whose it took.
    legacystreams::writeAttributedString(w, {{QStringLiteral("see "), 0},
                                             oldCitationRun(w, QStringLiteral("A"), {true, false, true}),
                                             oldCitationRun(w, QStringLiteral("B"), {false, true, false}),
                                             oldCitationRun(w, QStringLiteral("C"), {false, true, false}),
                                             {QStringLiteral(" "), 0},
                                             oldCitationRun(w, QStringLiteral("D")),
                                             {kEOT, 0}});
    Error error;
    const auto read = refCast<const AttributedString>(
        TQTypedStreamUnarchiver::unarchiveObjectWithData(w.bytes(), TQContentLegacyClasses(), &error));
    EXPECT_TRUE(read) << error.text().toStdString();
    // ASSERT cannot be used in a function that returns a value, so a failed reading is reported by
    // the EXPECT above and the caller still gets a usable text.
    auto text = read ? makeRef<AttributedString>(*read) : AttributedString::make(kEOT);
    text->addAttributeValueRange(kCharacterStyleKey, testCharacterStyle(), {0, text->length()});
    // A paragraph attribute next to a character one. The merged citation's own text may take over
    // the character style but not this.
    text->addAttributeValueRange(xml_paragraph_style, Number::withInt(4), {0, text->length()});
    return text;
}

TEST(TextUpgrade, OldCitationsNextToEachOtherBecomeOne) {
    const Languages languages;
    // Texts of the old archive merge them (main texts, notes, cells); package main texts do not.
    struct Case {
        int kind;
        std::int64_t version;
        bool merged;
    };
    for (const Case& c : {Case{1, 7, true}, Case{1, 0, true}, Case{2, 1, true}, Case{6, 2, true}, Case{0, 1, false},
                          Case{3, 0, false}}) {
        // One number for both values, such as 602 for kind 6 and version 2; it is unique as long
        // as versions stay below 100.
        SCOPED_TRACE(c.kind * 100 + c.version);
        const Ref<const AttributedString> upgraded =
            TQCompatibilityProcessText(textWithOldCitations(), c.kind, c.version, nullptr);
        if (!c.merged) {
            // Not merged, the text keeps its ten characters and "A" is still a citation of its own
            // at offset 4.
            EXPECT_EQ(upgraded->length(), 10u);
            EXPECT_EQ(tempTextAt(*upgraded, 4), QStringLiteral("A"));
            continue;
        }
        // "see " + "A; B; C" and its end mark + " " + "D" and its end mark + end of text.
        ASSERT_EQ(upgraded->length(), 4u + 8 + 1 + 2 + 1);
        // "A; B; C" has 7 characters and the end mark makes 8, so the run is 4 to 11. The space
        // follows at 12, "D" with its mark at 13 and 14, and the end of text at 15.
        EXPECT_EQ(getCitationRangeAtOffset(*upgraded, 4), (Range{4, 8}));
        EXPECT_EQ(upgraded->string().at(12), QLatin1Char(' '));
        EXPECT_EQ(getCitationRangeAtOffset(*upgraded, 13), (Range{13, 2}));
        const TQExternalCitation* merged = citationAt(*upgraded, 4);
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->tempCitation()->string(), QStringLiteral("A; B; C"));
        // The merged citation has no record of its own and is not shown as final; what it carries
        // is the joined temporary text.
        EXPECT_TRUE(merged->xmlRecord().isEmpty());
        EXPECT_FALSE(merged->renderAsFinal());
        // The first citation's flags.
        EXPECT_TRUE(merged->selfRemove());
        EXPECT_FALSE(merged->dontEnclose());
        EXPECT_TRUE(merged->suppressSuperscript());
        // "D" has no neighbour to merge with but is still rewritten from one character into its
        // text and an end mark.
        EXPECT_EQ(tempTextAt(*upgraded, 13), QStringLiteral("D"));
        // The text takes the run's character attributes, not its paragraph ones.
        const AttributedString& temp = *merged->tempCitation();
        // Offset 6 is the "C" of "A; B; C", so the character style reaches to the end of the
        // joined text and not just over its first part.
        EXPECT_EQ(temp.attributeAtIndex(kCharacterStyleKey, 6).get(), testCharacterStyle().get());
        EXPECT_FALSE(temp.attributeAtIndex(xml_paragraph_style, 0));
        // The inline key must not be copied along with the character attributes, or the citation's
        // text would refer to a citation again. The outer text keeps its paragraph attribute, as
        // the next line shows.
        EXPECT_FALSE(temp.attributeAtIndex(kInlineExternalCitationKey, 0));
        EXPECT_TRUE(upgraded->attributeAtIndex(xml_paragraph_style, 5));
    }
}

TEST(TextUpgrade, OldCitationsInANoteFromTheStreamMerge) {
    // Through the coder bound at start-up: the note's text is upgraded as a note text.
    using legacystreams::oldCitationRun;
    legacystreams::TypedStreamWriter w;
    // The note is written by hand at version 1, so the merging seen here does not depend on the
    // note being of version 0.
    w.beginObject({{"TQNote", 1}, {"NSObject", 0}});
    legacystreams::writeAttributedString(
        w, {oldCitationRun(w, QStringLiteral("X")), oldCitationRun(w, QStringLiteral("Y")), {kEOT, 0}});
    legacystreams::writeNoteStream(w, QStringLiteral("Footnotes"), QStringLiteral("NS-1"), -1);
    w.endObject();
    Error error;
    const auto note = refCast<const TQNote>(
        TQTypedStreamUnarchiver::unarchiveObjectWithData(w.bytes(), TQContentLegacyClasses(), &error));
    ASSERT_TRUE(note) << error.text().toStdString();
    // "X; Y" is 4 characters, the end mark and the end of text are one each, which gives 6.
    EXPECT_EQ(note->text()->length(), 6u);
    EXPECT_EQ(tempTextAt(*note->text(), 0), QStringLiteral("X; Y"));
}

// Citations "A", "B", "C" side by side, a space, "D", the end of text, each with a run of its own.
struct PresentCitations {
    // The flags are spread on purpose: "A" is final and not enclosed, "B" removes itself. The
    // grouping test can then tell which flags come from the first citation, which are cleared and
    // that none come from the second.
    Ref<const TQExternalCitation> a = citation(QStringLiteral("A"), {.renderAsFinal = true, .dontEnclose = true});
    Ref<const TQExternalCitation> b = citation(QStringLiteral("B"), {.selfRemove = true});
    Ref<const TQExternalCitation> c = citation(QStringLiteral("C"), {});
    Ref<const TQExternalCitation> d = citation(QStringLiteral("D"), {});

    static Ref<const TQExternalCitation> citation(const QString& temp, TQExternalCitation::Flags flags) {
        auto styled = Dictionary::make();
        styled->setObjectForKey(testCharacterStyle(), kCharacterStyleKey);
        // The final text is the temporary one with "!" added, and there is a record, so a citation
        // that keeps either is easy to tell from a grouped one.
        return makeRef<TQExternalCitation>(AttributedString::make(temp, styled),
                                           AttributedString::make(temp + QStringLiteral("!"), styled),
                                           QStringLiteral("<xml/>"), flags, 0);
    }
    // Builds a new text on each call around the same citation objects. The main text, the note and
    // the cell can therefore be changed separately while sharing their citations.
    Ref<AttributedString> text() const {
        auto attributes = Dictionary::make();
        attributes->setObjectForKey(testCharacterStyle(), kCharacterStyleKey);
        auto t = AttributedString::make();
        for (const auto* citation : {&a, &b, &c}) t->appendAttributedString(*(*citation)->modelString(*attributes));
        t->appendAttributedString(AttributedString(QStringLiteral(" "), attributes));
        t->appendAttributedString(*d->modelString(*attributes));
        t->appendAttributedString(AttributedString(kEOT));
        return t;
    }
};

TEST(TextUpgrade, CitationRunsSideBySideAreGroupedInTextNotesAndCells) {
    const PresentCitations citations;
    auto noteText = citations.text();
    const Ref<TQNote> note = TQNote::noteWithTextStream(*noteText, nullptr);
    const auto cell = makeRef<TQTableCell>(TQGridRectMake(0, 0, 1, 1), citations.text());
    const auto table = makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{cell},
                                        *TQTableGrid::gridWithTotalWidth(50, 1, false), 0, 0, 7);
    auto text = citations.text();
    // The place just before the end of text. The note and table characters go in there, so the end
    // of text stays last.
    const std::uint64_t end = text->length() - 1;
    text->insertAttributedStringAtIndex(AttributedString(QString(QChar(TQNoteCharacter)) + QChar(TQTableCharacter)),
                                        end);
    text->addAttributeValueRange(kInlineNoteKey, note, {end, 1});
    text->addAttributeValueRange(kInlineTableKey, table, {end + 1, 1});

    // The two arguments let the grouping go into notes and tables as well. The answer says whether
    // something was changed.
    ASSERT_TRUE(TQGroupConsecutiveCitations(*text, true, true));
    // "A; B; C" and its end mark, " ", "D" and its end mark, then the note and the table.
    EXPECT_EQ(getCitationRangeAtOffset(*text, 0), (Range{0, 8}));
    // After grouping, the joined run is 0 to 7, the space 8, "D" 9 and 10, the note 11, the table
    // 12 and the end of text 13. The lookups below use these offsets.
    const TQExternalCitation* grouped = citationAt(*text, 0);
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->tempCitation()->string(), QStringLiteral("A; B; C"));
    EXPECT_EQ(grouped->tempCitation()->attributeAtIndex(kCharacterStyleKey, 0).get(), testCharacterStyle().get());
    EXPECT_EQ(grouped->finalCitation()->length(), 0u);
    EXPECT_TRUE(grouped->xmlRecord().isEmpty());
    // "A" was shown as final, but the grouped citation has no final text, so the flag is cleared
    // while dontEnclose is kept from "A".
    EXPECT_FALSE(grouped->renderAsFinal());
    EXPECT_TRUE(grouped->dontEnclose());
    EXPECT_FALSE(grouped->selfRemove());
    // The group goes on under the identification of its first citation.
    EXPECT_EQ(grouped->identification(), citations.a->identification());
    // Not across the space.
    EXPECT_EQ(citationAt(*text, 9), citations.d.get());

    const auto* newNote = objectCast<const TQNote>(text->attributeAtIndex(kInlineNoteKey, 11).get());
    ASSERT_TRUE(newNote);
    // The note is replaced by a new object and not edited. Whoever still holds the old note sees
    // its text unchanged, and the table is treated the same way.
    EXPECT_NE(newNote, note.get());
    EXPECT_EQ(tempTextAt(*newNote->text(), 0), QStringLiteral("A; B; C"));
    const auto* newTable = objectCast<const TQTable>(text->attributeAtIndex(kInlineTableKey, 12).get());
    ASSERT_TRUE(newTable);
    // The new table keeps the identification 7 that the old one was made with.
    EXPECT_EQ(newTable->identification(), 7u);
    EXPECT_EQ(tempTextAt(*newTable->cells()[0]->contents(), 0), QStringLiteral("A; B; C"));
    // The old note and table are left as they were.
    EXPECT_EQ(tempTextAt(*note->text(), 0), QStringLiteral("A"));
    EXPECT_EQ(tempTextAt(*cell->contents(), 0), QStringLiteral("A"));

    // A second pass finds no neighbours left and reports no change, so grouping a text twice does
    // no harm.
    EXPECT_FALSE(TQGroupConsecutiveCitations(*text, true, true));
}

TEST(TextUpgrade, PackageMainTextGroupsCitationsOnlyAtVersionZero) {
    const Languages languages;
    const PresentCitations citations;
    for (std::int64_t version : {0, 1}) {
        SCOPED_TRACE(version);
        const Ref<const AttributedString> upgraded = TQCompatibilityProcessText(citations.text(), 0, version, nullptr);
        // Kind 0 is the package's main text. At version 0 the three become one; at version 1 "A"
        // still stands alone.
        EXPECT_EQ(tempTextAt(*upgraded, 0), version == 0 ? QStringLiteral("A; B; C") : QStringLiteral("A"));
    }
}

TEST(TextUpgrade, ACitationCharacterWithoutACitationEndsTheGrouping) {
    const LogCapture log;
    const PresentCitations citations;
    auto text = citations.text();
    // A placeholder without the inline attribute, put before the real citations, which moves "A"
    // from offset 0 to 1.
    text->insertAttributedStringAtIndex(AttributedString(QString(QChar(TQCitationCharacter))), 0);
    // The pass stops at the bare placeholder, so "A", "B" and "C" behind it stay separate. It
    // reports no change and logs a message instead of failing.
    EXPECT_FALSE(TQGroupConsecutiveCitations(*text, false, false));
    EXPECT_EQ(tempTextAt(*text, 1), QStringLiteral("A"));
    EXPECT_TRUE(log.messages().contains(QStringLiteral("switchCitationsToTempDisplay: found bad digging place")))
        << log.messages().join(QLatin1Char('\n')).toStdString();
}

TEST(TextUpgrade, LanguagesAndKeysReachIntoBothCitationTexts) {
    const Languages languages;
    auto temp = AttributedString::make(QStringLiteral("T"));
    // Only the temporary text has an old language and an old key. The final text has neither, so
    // it shows what happens to a run with nothing to convert.
    temp->addAttributeValueRange(kCharacterLanguageKey_deprecated, ObjectRef(oldLanguage(3)), {0, 1});
    temp->addAttributeValueRange(QStringLiteral("paragraphStyle"), Number::withInt(1), {0, 1});
    const auto citation =
        makeRef<TQExternalCitation>(temp, AttributedString::make(QStringLiteral("F")), QStringLiteral("<xml/>"),
                                    TQExternalCitation::Flags{.suppressSuperscript = true}, 0);
    auto text = citation->modelString(Dictionary());
    text->appendAttributedString(AttributedString(kEOT));

    // The two conversions run one after the other on the same text, so the second has to find and
    // replace the citation that the first one left.
    TQConvertOldInternalKeysToXMLKeys(*text, {.digInCitations = true});
    TQConvertCharacterLanguageToTextLanguage(*text, {.digInCitations = true}, languages.english.get());
    const TQExternalCitation* converted = citationAt(*text, 0);
    ASSERT_TRUE(converted);
    // The old language of the temporary text finds the registered one by its tag, while the final
    // text further down falls back to the default passed in.
    EXPECT_EQ(converted->tempCitation()->attributeAtIndex(kTextLanguageKey, 0).get(), languages.arabic.get());
    EXPECT_TRUE(converted->tempCitation()->attributeAtIndex(QStringLiteral("paragraph-style"), 0));
    EXPECT_FALSE(converted->tempCitation()->attributeAtIndex(kCharacterLanguageKey_deprecated, 0));
    EXPECT_EQ(converted->finalCitation()->attributeAtIndex(kTextLanguageKey, 0).get(), languages.english.get());
    // The citation is rebuilt around the converted texts, and its identification, record and flags
    // have to be carried over to the new object.
    EXPECT_EQ(converted->identification(), citation->identification());
    EXPECT_EQ(converted->xmlRecord(), QStringLiteral("<xml/>"));
    EXPECT_TRUE(converted->suppressSuperscript());
    // "T" and its end mark: the run is still 2 long, because the conversion changes attributes and
    // no characters.
    EXPECT_EQ(getCitationRangeAtOffset(*text, 0), (Range{0, 2}));
    // Without digging the citation stays.
    auto plain = citation->modelString(Dictionary());
    TQConvertCharacterLanguageToTextLanguage(*plain, {}, languages.english.get());
    // The same object as before: without the digging option the citation is not rebuilt at all.
    EXPECT_EQ(citationAt(*plain, 0), citation.get());
}

// ---- Page-model documents ----

Ref<TQPageModel> pageModel(bool hasHeader, bool newCount = false, std::int64_t origin = 0) {
    // The header flag is the only attribute and the rectangles are fixed, so two pages made with
    // the default numbering count as equal exactly when their flags agree.
    Dictionary attributes;
    attributes.setObjectForKey(Ref<const TQBool>(TQBool::boolWithValue(hasHeader ? 1 : 0)),
                               TQPageModel::hasHeaderOverrideKey());
    return makeRef<TQPageModel>(
        Rect{{0, 0}, {600, 800}}, Rect{{50, 50}, {500, 700}}, 0, false,
        std::vector<Ref<const TQColumnModel>>{makeRef<TQColumnModel>(Rect{{50, 50}, {500, 700}})}, attributes, newCount,
        origin);
}

const Object* headerVisibleAt(const AttributedString& text, std::uint64_t i) {
    return text.attributeAtIndex(kOddHeaderVisibleOverride, i).get();
}

// Without the old layout (a program without layout) the page starts come from the form feeds.
TEST(PageModelConversion, FormFeedsBetweenDifferentPagesBecomePageStyleBreaks) {
    // Clears the layout runner for this test, so the conversion has to find the page starts from
    // the form feeds.
    const ScopedHook<TQOldLayoutRunner> standIn(TQOldLayoutRunnerHook());
    const QString ff{QChar(0x000C)};
    // Offsets: "aa" at 0, a form feed at 2, "bb" at 3, a form feed at 5, "cc" at 6 and the end of
    // text at 8.
    auto text =
        AttributedString::make(QStringLiteral("aa") + ff + QStringLiteral("bb") + ff + QStringLiteral("cc") + kEOT);
    // The flag alternates, so both boundaries lie between unequal pages and both form feeds are to
    // be replaced.
    TQConvertPageModelText(*text, {pageModel(true), pageModel(false), pageModel(true)});
    const QString pb{QChar(TQPageStyleBreakCharacter)};
    EXPECT_EQ(text->string(), QStringLiteral("aa") + pb + QStringLiteral("bb") + pb + QStringLiteral("cc") + kEOT);
    EXPECT_EQ(headerVisibleAt(*text, 0), TQBool::yes());
    EXPECT_EQ(headerVisibleAt(*text, 2), TQBool::yes());  // the break belongs to the page before
    EXPECT_EQ(headerVisibleAt(*text, 3), TQBool::no());
    EXPECT_EQ(headerVisibleAt(*text, 6), TQBool::yes());
    // The end of text belongs to the last page and takes its attributes too.
    EXPECT_EQ(headerVisibleAt(*text, 8), TQBool::yes());

    // Equal pages keep their form feed, and the whole text has the first page's attributes.
    auto equal = AttributedString::make(QStringLiteral("aa") + ff + QStringLiteral("bb") + kEOT);
    TQConvertPageModelText(*equal, {pageModel(false), pageModel(false)});
    EXPECT_EQ(equal->string(), QStringLiteral("aa") + ff + QStringLiteral("bb") + kEOT);
    EXPECT_EQ(headerVisibleAt(*equal, 0), TQBool::no());
    EXPECT_EQ(headerVisibleAt(*equal, 5), TQBool::no());
}

TEST(PageModelConversion, APageStartingMidParagraphNeverStartsARange) {
    auto text = AttributedString::make(QStringLiteral("aaaabbbb") + kEOT);
    // The second page starts at offset 4, in the middle of a paragraph. A page range cannot begin
    // there, so the first page's header flag holds for the whole text.
    TQConvertFromPre19FormatWithPageModels(*text, {pageModel(true), pageModel(false)}, {0, 4});
    EXPECT_EQ(text->string(), QStringLiteral("aaaabbbb") + kEOT);
    EXPECT_EQ(headerVisibleAt(*text, 6), TQBool::yes());
    // Offsets past the page models are ignored.
    auto more = AttributedString::make(QStringLiteral("a") + QChar(0x000C) + QStringLiteral("b") + kEOT);
    // Two starts but a single page model: the start at 2 has no page to go with it, and the form
    // feed before it stays.
    TQConvertFromPre19FormatWithPageModels(*more, {pageModel(true)}, {0, 2});
    EXPECT_EQ(more->string().at(1).unicode(), 0x000C);
}

TEST(PageModelConversion, WithoutPageStartsTheTextTakesTheFirstPage) {
    const ScopedHook<TQOldLayoutRunner> standIn(TQOldLayoutRunnerHook());
    const LogCapture log;
    auto text = AttributedString::make(QStringLiteral("one page only") + kEOT);
    // The text has no form feed and there is no layout to ask, so the start of the second page is
    // unknown. Its model is left out, the first one covers everything and a message is logged.
    TQConvertPageModelText(*text, {pageModel(false), pageModel(true)});
    EXPECT_EQ(headerVisibleAt(*text, 0), TQBool::no());
    EXPECT_EQ(headerVisibleAt(*text, 13), TQBool::no());
    EXPECT_FALSE(log.messages().isEmpty());
}

TEST(PageModelConversion, TheBoxProviderNumbersThePagesAndRecordsTheirStarts) {
    // The second page starts a new count at 5, the others continue from the page before them.
    const TQPageModelList pages{pageModel(false), pageModel(false, true, 5), pageModel(false)};
    TQPageModelConversionBoxProvider provider(pages);
    // Called before the first frame is asked for; the frames are then taken one at a time, each
    // followed by its strike.
    provider.frameProviderStart();
    std::vector<std::int64_t> numbers;
    for (std::uint64_t k = 0; k < 4; ++k) {
        const Rect frame = provider.getNextFrame();
        // The width of the column rectangle that pageModel() sets up.
        EXPECT_EQ(frame.size.width, 500);
        // Past the last page model the last one serves again.
        numbers.push_back(pages[std::min<std::size_t>(k, 2)]->effectivePageNumber());
        // The first three frames take ten characters each; the fourth gets no range, as when the
        // text has run out.
        provider.setFrameStrike(k == 3 ? std::nullopt : std::optional<Range>(Range{k * 10, 10}));
    }
    // The first page counts as 1, the second restarts at 5 and the third follows with 6. The
    // fourth frame uses the last page model again, which then has number 7; that is why each
    // number is read right after its frame.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 5, 6, 7}));
    // The three ranges begin at 0, 10 and 20, and the last one ends at 30, where the fourth page
    // would start.
    EXPECT_EQ(provider.offsets(), (std::vector<std::uint64_t>{0, 10, 20, 30}));
    // Both page number strings are a fixed pair of placeholder characters and not the numbers
    // counted above.
    EXPECT_EQ(provider.getPageNumberString(), QStringLiteral("##"));
    EXPECT_EQ(provider.getTotalPageNumberString(), QStringLiteral("##"));
    TQPageModelConversionBoxProvider empty{TQPageModelList{}};
    empty.frameProviderStart();
    // With no page models there is no last one to use again, so the frame comes back with no
    // width.
    EXPECT_EQ(empty.getNextFrame().size.width, 0);
}

}  // namespace
}  // namespace kavrit
