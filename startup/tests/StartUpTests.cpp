// What the start-up the test main ran has bound, and how tests shadow it.

#include "startup/KavritStartUp.h"

#include "shaping/TQConcreteCharacterFont.h"
#include "spelling/TQSpellChecker.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQStyleSetResolver.h"
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/content/TQTextModel.h"

#include "model/strings/TQSASelectionSentinel.h"

#include "model/strings/TQSpellCheckerService.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQLineNumberingAttributes.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <link.h>

#include <string>
#include <vector>

namespace kavrit {

// Calls no start-up itself: it looks at what the test main left behind. The probes go from the
// platform's objects through the styles and fonts to the spelling.
TEST(StartUp, BindsTheHooksOfEveryLinkedLibrary) {
    // Start-up finishes after its last bind, so a start-up that stopped half-way fails here first.
    EXPECT_TRUE(StartUp::isFinished());
    EXPECT_TRUE(Object::deepEqualityFallbackHook());
    EXPECT_TRUE(TQStyleSet::defaultIndexStyleFactoryHook());
    // The font is asked for through the style model's class but has to be shaping's concrete one.
    // A null font fails as well, since dynamic_cast of null is null.
    EXPECT_TRUE(dynamic_cast<const TQCharacterFontConcrete*>(
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Book")).get()));
    EXPECT_TRUE(dynamic_cast<TQSpellChecker*>(TQSpellCheckerService::sharedSpellChecker()));
}

// The shared default styles are the built-in ones, made after the font kind was bound, and what
// is built from them carries them.
TEST(StartUp, BindsTheSharedDefaultStyles) {
    // Held for the whole test, because the checks below compare addresses: a second style with
    // equal contents would not do, it has to be the same shared object.
    const Ref<TQCharacterStyle> character = TQCharacterStyle::defaultCharacterStyle();
    const Ref<TQParagraphStyle> paragraph = TQParagraphStyle::defaultParagraphStyle();
    const Ref<TQCharacterStyle> lineNumbers = TQCharacterStyle::defaultLineNumberingCharactareStyle();
    EXPECT_EQ(TQStyleModelServices::defaultCharacterStyle().get(), character.get());
    EXPECT_EQ(TQStyleModelServices::defaultParagraphStyle().get(), paragraph.get());
    EXPECT_EQ(TQStyleModelServices::defaultLineNumberingCharacterStyle().get(), lineNumbers.get());
    // The cast gives null for a font of another class, as it would be for a style made before the
    // concrete font class was bound.
    EXPECT_TRUE(dynamic_cast<const TQCharacterFontConcrete*>(character->mainFontInVariation(0).get()));
    EXPECT_TRUE(dynamic_cast<const TQCharacterFontConcrete*>(lineNumbers->mainFontInVariation(0).get()));

    // Line numbers are drawn with the default line-numbering style.
    const auto numbering = TQLineNumberingAttributes::defaultLineNumberingAttributes();
    // Compares the object stored under the key by address, so a copy of the line-numbering style
    // would fail.
    EXPECT_EQ(numbering->resolvedCharacterAttributes()->rawObjectForKey(kCharacterStyleKey), lineNumbers.get());

    // Header and footer texts carry the default character and paragraph styles, also those of the
    // shared default page style.
    const auto carriesTheDefaults = [&](const char* what, const Ref<const AttributedString>& text) {
        // Being inside the lambda, a failed ASSERT leaves only the lambda: the null text is not
        // read, and the test goes on with the next one. The label tells the calls apart, as they
        // all fail on the same lines.
        ASSERT_TRUE(text) << what;
        EXPECT_EQ(text->attributeAtIndex(kCharacterStyleKey, 0).get(), character.get()) << what;
        EXPECT_EQ(text->attributeAtIndex(xml_paragraph_style, 0).get(), paragraph.get()) << what;
    };
    // A part made just now, to show that new parts get the defaults too and not only those of the
    // shared page style.
    const auto part = makeRef<TQSpreadPartAttributes>();
    carriesTheDefaults("header", part->headerText());
    carriesTheDefaults("footer", part->footerText());
    const Ref<TQPageStyle> page = TQPageStyle::defaultPageStyle();
    // Asking twice has to give one object, which shows that the style is shared and not made anew
    // for each caller.
    EXPECT_EQ(page.get(), TQPageStyle::defaultPageStyle().get());
    for (const auto& spreadPart : {page->oddAttributes(), page->evenAttributes(), page->firstAttributes()}) {
        carriesTheDefaults("page header", spreadPart->headerText());
        carriesTheDefaults("page footer", spreadPart->footerText());
    }
}

// The document package reads and writes the text model root through the services start-up binds.
TEST(StartUp, ADocumentPackageCarriesTheTextModelAndItsSelection) {
    const fileformattest::Styles styles;
    const auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
    for (const Ref<TQStyle>& style :
         std::initializer_list<Ref<TQStyle>>{styles.character, styles.paragraph, styles.section, styles.page})
        styleSet->addStyle(style);
    const Ref<Dictionary> run = styles.documentRun();
    // Twelve UTF-16 units: "Hello world" takes 0 to 10 and the end-of-text character stands at 11.
    const auto text =
        AttributedString::make(QStringLiteral("Hello world") + QChar(char16_t(TQEndOfTextCharacter)), run);
    // Made for its soup and story alone, which the model that is saved takes over below.
    const auto model =
        makeRef<TQTextModel>(*text, nullptr, nullptr, styleSet, nullptr, nullptr, TQIndexList{}, nullptr, 0);
    // The length comes first, then the location: 5 units from 6 are "world", ending just before
    // the end-of-text character.
    const TQTextLocationRange selection = TQTextLocationRangeMake(5, TQTextLocationMakePlain(6));
    // The selection travels as sentinels inside the saved text; the dictionary gets no entry for
    // it. The text without sentinels is kept for the comparison after reading.
    const auto saved =
        makeRef<TQTextModel>(*attributedStringByInsertingSelectionSentinels(*text, selection, nullptr), nullptr,
                             nullptr, styleSet, nullptr, model->soup(), TQIndexList{}, model->story(), 0);
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(saved, kDocumentDictTextModelKey);
    Error error;
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary, &error);
    ASSERT_TRUE(package) << error.text().toStdString();

    // Knows one style set and answers for its ID alone. With no default to fall back on, the set
    // can only be found through the ID read from the package.
    struct Resolver final : TQStyleSetResolver {
        Ref<TQStyleSet> set;
        Ref<TQStyleSet> styleSetWithID(const QString& id) const override {
            return id == set->stylesetID() ? set : nullptr;
        }
        Ref<TQStyleSet> defaultStyleSet() const override { return nullptr; }
    } resolver;
    // Has to be set before the package is read, since styleSetWithID reads the set's ID without
    // testing for null.
    resolver.set = styleSet;
    Ref<TQDocumentStyleEnvironment> environment;
    const Ref<Dictionary> back = documentDictionaryFromPackageFileWrapper(
        package, {.styleEnvironment = &environment, .styleSetResolver = &resolver}, &error);
    ASSERT_TRUE(back) << error.text().toStdString();
    const Ref<TQTextModel> read = TQTextModelCast(back->rawObjectForKey(kDocumentDictTextModelKey));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text().string(), text->string()) << "sentinels taken out";
    ASSERT_TRUE(environment);
    // Compared by address: the environment must hold the very object the resolver gave, not a set
    // rebuilt from the package.
    EXPECT_EQ(environment->styleSet().get(), styleSet.get()) << "the set named by the package";
    ASSERT_TRUE(read->styleSet());
    EXPECT_EQ(read->styleSet()->stylesetID(), styleSet->stylesetID());
    const auto range =
        documentSelectionRangeFromData(objectCast<const Data>(back->rawObjectForKey(kDocumentDictSelectionRangeKey)));
    ASSERT_TRUE(range);
    // The same 5 and 6 as were put in, now recovered from the sentinels' places in the text.
    EXPECT_EQ(range->length, 5u);
    EXPECT_EQ(range->location.rootOffset, 6u);
}

// The addresses are taken before the second call and compared after it, so a replaced binding
// shows even when the new object behaves alike.
TEST(StartUp, RunningAgainBindsNothing) {
    const TQCharacterFontClass* fonts = TQCharacterFont::concreteSubclass();
    TQSpellCheckerService* checker = TQSpellCheckerService::sharedSpellChecker();
    startUp();
    EXPECT_EQ(TQCharacterFont::concreteSubclass(), fonts);
    EXPECT_EQ(TQSpellCheckerService::sharedSpellChecker(), checker);
}

TEST(StartUp, AScopedOverrideShadowsTheBindingAndRestoresIt) {
    TQSpellCheckerService* const bound = TQSpellCheckerService::sharedSpellChecker();
    ASSERT_TRUE(bound);
    {
        const ScopedHook absent(TQSpellCheckerService::sharedSpellCheckerHook());
        EXPECT_FALSE(TQSpellCheckerService::sharedSpellChecker());
        // Declared between the two overrides on purpose: locals are destroyed in reverse order, so
        // the inner override ends first and the hook no longer points at this checker when it
        // goes.
        TQSpellChecker standIn(QStringList{});
        const ScopedHook other(TQSpellCheckerService::sharedSpellCheckerHook(), &standIn);
        EXPECT_EQ(TQSpellCheckerService::sharedSpellChecker(), &standIn);
    }
    EXPECT_EQ(TQSpellCheckerService::sharedSpellChecker(), bound);
}

// Poppler comes with the PDF picture plug-in, when the first PDF picture is decoded, Qt's image
// readers with the image coding plug-in, when the first picture that is not PNG is coded, and
// Hunspell with the spelling plug-in, when a dictionary is first opened (none is here): no library
// the start-up links brings them.
TEST(StartUp, LoadsNoPluginLibrary) {
    std::vector<std::string> loaded;
    // The callback is a C function pointer, which only a lambda without captures converts to; the
    // vector therefore comes in through the void pointer.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* names) {
            // The main program is usually listed with an empty name. Null is replaced because a
            // std::string cannot be made from it.
            static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name ? info->dlpi_name : "");
            return 0;
        },
        &loaded);
    // The program itself is one entry, so more than one shows that shared libraries were listed
    // and the loop below has something to check.
    EXPECT_GT(loaded.size(), 1u);
    for (const std::string& name : loaded)
        for (const char* plugin :
             {"libpoppler", "libKavritPDFPictures", "libhunspell", "libKavritHunspell", "libKavritImageCoding"})
            EXPECT_EQ(name.find(plugin), std::string::npos) << name;
}

#ifndef NDEBUG
// The statements run in a child process, so the parent's bindings stay as they are. In the
// "threadsafe" style the child is the test program run again, start-up included; each pattern is
// matched against the child's error output.
TEST(StartUpDeathTest, TheSettersBindOnlyDuringStartUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TQSpellCheckerService::setSharedSpellChecker(nullptr),
                 "hook TQSpellCheckerService::sharedSpellChecker bound after start-up finished");
    EXPECT_DEATH(TQCharacterFont::setConcreteSubclass(nullptr),
                 "hook TQCharacterFont::concreteSubclass bound after start-up finished");
}
#endif

}  // namespace kavrit
