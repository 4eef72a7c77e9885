// The upgrade of model text of older versions and the conversion of page-model documents.

#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/fileformat/TQPageModelConversion.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/tests/LegacyContentStreams.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageModel.h"
#include "model/styles/TQSectionStyle.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

const QString kEOT = QString(QChar(TQEndOfTextCharacter));

const TQLanguage* oldLanguage(std::int32_t value) {
    return static_cast<const TQLanguage*>(TQEnum::lookupInstance(value, TQLanguage::getInstances()));
}

// The languages the upgrade finds: one for the OpenType tag of the old Arabic, and the default.
struct Languages {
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
    ScopedHook<TQModelTextUpgradeServices> services{
        TQModelTextUpgradeServicesHook(),
        TQModelTextUpgradeServices{
            .fontFamilyAndFace = {},
            .defaultLanguage = [e = english] { return e; },
            .languageForOpenTypeLanguage =
                [a = arabic](std::uint32_t tag) { return tag == a->openTypeLanguage() ? a : Ref<TQTextLanguage>(); }}};
};

const Object* languageAt(const AttributedString& text, std::uint64_t i) {
    return text.attributeAtIndex(kTextLanguageKey, i).get();
}

// "Title" + an autotitle of one placeholder character + end of text.
Ref<AttributedString> textWithShortAutotitle(Ref<const TQAutotitle>* autotitle) {
    *autotitle = TQAutotitle::autotitleWithFlowSpec({0, 0}, AttributedString(QStringLiteral("One") + kEOT));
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
    for (const Case& c : {Case{0, true, true}, Case{1, true, true}, Case{2, true, true}, Case{3, false, true},
                          Case{4, false, true}, Case{5, false, false}}) {
        SCOPED_TRACE(c.version);
        Ref<const TQAutotitle> autotitle;
        const Ref<const AttributedString> text = textWithShortAutotitle(&autotitle);
        const Ref<const AttributedString> upgraded = TQCompatibilityProcessText(text, 0, c.version, nullptr);
        if (!c.language) {
            EXPECT_EQ(upgraded.get(), text.get());
            continue;
        }
        EXPECT_EQ(languageAt(*upgraded, 0), languages.english.get());
        EXPECT_EQ(upgraded->length() == 3 + TQAutotitle::defaultModelStringLength, c.rebuilt);
        const auto* read = objectCast<const TQAutotitle>(upgraded->attributeAtIndex(kInlineAutotitleKey, 2).get());
        ASSERT_TRUE(read);
        // The language reaches into the title too.
        EXPECT_EQ(read->attributedTitle()->attributeAtIndex(kTextLanguageKey, 0).get(), languages.english.get());
        // The given text is never changed.
        EXPECT_EQ(text->length(), 4u);
    }
}

TEST(TextUpgrade, OldFontKeysBecomeOneSharedCharacterStyle) {
    const ScopedHook services(
        TQModelTextUpgradeServicesHook(),
        TQModelTextUpgradeServices{
            .fontFamilyAndFace = [](const QString&) { return std::optional<std::pair<QString, QString>>(); },
            .defaultLanguage = {},
            .languageForOpenTypeLanguage = {}});
    auto text = AttributedString::make(QStringLiteral("abc") + kEOT);
    auto font = makeRef<TQLegacyPlatformFont>(QStringLiteral("NoSuchFont-Bold"), 14);
    for (std::uint64_t i : {0, 2}) {
        text->addAttributeValueRange(QStringLiteral("Font"), font, {i, 1});
        text->addAttributeValueRange(QStringLiteral("Size"), Number::withDouble(14), {i, 1});
    }
    TQConvertFromKavrit11Format(*text);
    const auto* first = objectCast<const TQCharacterStyle>(text->attributeAtIndex(kCharacterStyleKey, 0).get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), QStringLiteral("Helvetica Neue Regular 14"));
    EXPECT_EQ(text->attributeAtIndex(kCharacterStyleKey, 2).get(), first);
    EXPECT_FALSE(text->attributeAtIndex(kCharacterStyleKey, 1));
    EXPECT_FALSE(text->attributeAtIndex(QStringLiteral("Font"), 0));
    EXPECT_FALSE(text->attributeAtIndex(QStringLiteral("Size"), 2));
}

TEST(TextUpgrade, ArchiveMainTextOfVersionZeroGetsKeysSectionDatesAndLanguages) {
    const Languages languages;
    auto text = AttributedString::make(QStringLiteral("a") + QChar(0x06FC) + QStringLiteral("b") + kEOT);
    text->addAttributeValueRange(QStringLiteral("paragraphSpaceBeforeAtTopOverride"), Number::withInt(7), {0, 4});
    text->addAttributeValueRange(QStringLiteral("keptKey"), Number::withInt(1), {0, 4});
    text->addAttributeValueRange(kCharacterLanguageKey_deprecated, ObjectRef(oldLanguage(3)), {0, 1});
    text->addAttributeValueRange(kCharacterLanguageKey_deprecated, ObjectRef(oldLanguage(0)), {1, 1});
    const Ref<const AttributedString> upgraded = TQCompatibilityProcessText(text, 1, 0, nullptr);
    EXPECT_EQ(upgraded->string(), QStringLiteral("a") + QChar(TQDateCharacter) + QStringLiteral("b") + kEOT);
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
    const auto* section = objectCast<const TQSectionStyle>(upgraded->attributeAtIndex(kSectionStyleKey, 0).get());
    ASSERT_TRUE(section);
    EXPECT_EQ(section->name(), QStringLiteral("imported section style"));
    EXPECT_TRUE(upgraded->attributeAtIndex(kColumnOrderKey, 3));

    // Version 7 keeps the old date character and has no new section.
    const Ref<const AttributedString> seven = TQCompatibilityProcessText(text, 1, 7, nullptr);
    EXPECT_EQ(seven->string().at(1).unicode(), 0x06FC);
    EXPECT_FALSE(seven->attributeAtIndex(kSectionStyleKey, 0));
}

TEST(TextUpgrade, WithoutADefaultLanguageRunsWithoutAnOldOneStayWithout) {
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
        legacystreams::writeNote(w, version, QStringLiteral("on ") + QChar(0x06FC), [&] {
            legacystreams::writeNoteStream(w, QStringLiteral("Footnotes"), QStringLiteral("NS-1"), -1);
        });
        Error error;
        const auto note = refCast<const TQNote>(
            TQTypedStreamUnarchiver::unarchiveObjectWithData(w.bytes(), TQContentLegacyClasses(), &error));
        ASSERT_TRUE(note) << error.text().toStdString();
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
    EXPECT_TRUE(note->text()->attributeAtIndex(QStringLiteral("paragraph-style"), 0));
    EXPECT_FALSE(note->text()->attributeAtIndex(QStringLiteral("paragraphStyle"), 0));
}

// ---- Page-model documents ----

Ref<TQPageModel> pageModel(bool hasHeader, bool newCount = false, std::int64_t origin = 0) {
    Dictionary attributes;
    attributes.setObjectForKey(Ref<const TQBool>(TQBool::boolWithValue(hasHeader ? 1 : 0)),
                               TQPageModel::hasHeaderOverrideKey());
    return makeRef<TQPageModel>(Rect{0, 0, 600, 800}, Rect{50, 50, 500, 700}, 0, false,
                                std::vector<Ref<const TQColumnModel>>{makeRef<TQColumnModel>(Rect{50, 50, 500, 700})},
                                attributes, newCount, origin);
}

const Object* headerVisibleAt(const AttributedString& text, std::uint64_t i) {
    return text.attributeAtIndex(kOddHeaderVisibleOverride, i).get();
}

TEST(PageModelConversion, FormFeedsBetweenDifferentPagesBecomePageStyleBreaks) {
    const QString ff{QChar(0x000C)};
    auto text =
        AttributedString::make(QStringLiteral("aa") + ff + QStringLiteral("bb") + ff + QStringLiteral("cc") + kEOT);
    TQConvertPageModelText(*text, {pageModel(true), pageModel(false), pageModel(true)});
    const QString pb{QChar(TQPageStyleBreakCharacter)};
    EXPECT_EQ(text->string(), QStringLiteral("aa") + pb + QStringLiteral("bb") + pb + QStringLiteral("cc") + kEOT);
    EXPECT_EQ(headerVisibleAt(*text, 0), TQBool::yes());
    EXPECT_EQ(headerVisibleAt(*text, 2), TQBool::yes());  // the break belongs to the page before
    EXPECT_EQ(headerVisibleAt(*text, 3), TQBool::no());
    EXPECT_EQ(headerVisibleAt(*text, 6), TQBool::yes());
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
    TQConvertFromPre19FormatWithPageModels(*text, {pageModel(true), pageModel(false)}, {0, 4});
    EXPECT_EQ(text->string(), QStringLiteral("aaaabbbb") + kEOT);
    EXPECT_EQ(headerVisibleAt(*text, 6), TQBool::yes());
    // Offsets past the page models are ignored.
    auto more = AttributedString::make(QStringLiteral("a") + QChar(0x000C) + QStringLiteral("b") + kEOT);
    TQConvertFromPre19FormatWithPageModels(*more, {pageModel(true)}, {0, 2});
    EXPECT_EQ(more->string().at(1).unicode(), 0x000C);
}

TEST(PageModelConversion, WithoutPageStartsTheTextTakesTheFirstPage) {
    const LogCapture log;
    auto text = AttributedString::make(QStringLiteral("one page only") + kEOT);
    TQConvertPageModelText(*text, {pageModel(false), pageModel(true)});
    EXPECT_EQ(headerVisibleAt(*text, 0), TQBool::no());
    EXPECT_EQ(headerVisibleAt(*text, 13), TQBool::no());
    EXPECT_FALSE(log.messages().isEmpty());
}

TEST(PageModelConversion, TheBoxProviderNumbersThePagesAndRecordsTheirStarts) {
    const TQPageModelList pages{pageModel(false), pageModel(false, true, 5), pageModel(false)};
    TQPageModelConversionBoxProvider provider(pages);
    provider.frameProviderStart();
    std::vector<std::int64_t> numbers;
    for (std::uint64_t k = 0; k < 4; ++k) {
        const Rect frame = provider.getNextFrame();
        EXPECT_EQ(frame.size.width, 500);
        // Past the last page model the last one serves again.
        numbers.push_back(pages[std::min<std::size_t>(k, 2)]->effectivePageNumber());
        provider.setFrameStrike(k == 3 ? std::nullopt : std::optional<Range>(Range{k * 10, 10}));
    }
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 5, 6, 7}));
    EXPECT_EQ(provider.offsets(), (std::vector<std::uint64_t>{0, 10, 20, 30}));
    EXPECT_EQ(provider.getPageNumberString(), QStringLiteral("##"));
    EXPECT_EQ(provider.getTotalPageNumberString(), QStringLiteral("##"));
    TQPageModelConversionBoxProvider empty{TQPageModelList{}};
    empty.frameProviderStart();
    EXPECT_EQ(empty.getNextFrame().size.width, 0);
}

}  // namespace
}  // namespace kavrit
