// kavrit-factory-setups OUT: writes the factory autotitle setups, the ones a user's empty
// "Autotitle Setups" folder receives on the first run, into OUT/Autotitle Setups (the build puts
// them beside the program and installs them under share/kavrit), and the default setup new
// documents receive into OUT/Default Autotitle Setup, and the factory reference formats into
// OUT/Reference Formats.

#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQXrefFormatManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"

#include "startup/KavritStartUp.h"

#include <QCoreApplication>

#include <cstdio>

namespace kavrit {
namespace {

using E = TQAutotitleFormatElement;

// The elements are taken by value and moved on, so a caller can pass a braced list or give up a
// vector it no longer needs.
Ref<const TQAutotitleFormat> formatOf(TQAutotitleFormatElements elements) {
    return TQAutotitleFormat::autotitleFormatWithElements(std::move(elements), nullptr);
}

// The numbers of the levels down to the level, joined by dots ("2.1.3").
TQAutotitleFormatElements dottedNumber(std::int64_t level) {
    // Levels count from zero. Level 2 gives the numbers of levels 0 and 1, each followed by a dot,
    // and then its own number: five elements. Level 0 skips the loop and gives its number alone.
    TQAutotitleFormatElements elements;
    for (std::int64_t above = 0; above < level; ++above) {
        elements.push_back(E::previousLevelNumberWithLevel(above));
        elements.push_back(E::freeTextElementWithText(QStringLiteral(".")));
    }
    elements.push_back(E::currentLevelNumberElement());
    return elements;
}

// Changes the first flow of the level in place, so the setup must already have a flow at {level,
// 0}. The regular format is the one that includes the title in this program's setups; the mention
// format leaves it out.
void name(TQAutotitleSetup& setup, std::int64_t level, const QString& flowName, TQAutotitleFormatElements regular,
          TQAutotitleFormatElements mention) {
    const Ref<TQAutotitleFlow> flow = setup.autotitleFlowForSpec({level, 0});
    flow->setName(flowName);
    flow->setRegularFormat(formatOf(std::move(regular)));
    flow->setMentionFormat(formatOf(std::move(mention)));
}

// Level 0 reads like "Chapter 2: Title" and is mentioned by its number alone, while levels 1 and 2
// read like "2.1 Title" and "2.1.3 Title". Deeper levels are left as the setup's constructor makes
// them.
Ref<TQAutotitleSetup> chaptersAndSections() {
    auto setup = makeRef<TQAutotitleSetup>(nullptr);
    name(*setup, 0, QStringLiteral("Chapter"),
         {E::freeTextElementWithText(QStringLiteral("Chapter ")), E::currentLevelNumberElement(),
          E::freeTextElementWithText(QStringLiteral(": ")), E::titleElement()},
         {E::currentLevelNumberElement()});
    for (std::int64_t level = 1; level < 3; ++level) {
        TQAutotitleFormatElements regular = dottedNumber(level);
        regular.push_back(E::freeTextElementWithText(QStringLiteral(" ")));
        regular.push_back(E::titleElement());
        // regular is copied into the call, and the mention format gets a newly built number
        // without the space and title that were appended to regular.
        name(*setup, level, level == 1 ? QStringLiteral("Section") : QStringLiteral("Subsection"), regular,
             dottedNumber(level));
    }
    return setup;
}

// Fills every level up to kTQAutotitleLevelCount. The names count from one, so level 0 is "Level
// 1", and a tab instead of a space separates the number from the title.
Ref<TQAutotitleSetup> outlineNumbering() {
    auto setup = makeRef<TQAutotitleSetup>(nullptr);
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level) {
        TQAutotitleFormatElements regular = dottedNumber(level);
        regular.push_back(E::tabElement());
        regular.push_back(E::titleElement());
        name(*setup, level, QStringLiteral("Level %1").arg(level + 1), regular, dottedNumber(level));
    }
    return setup;
}

// Starts from a new chapters setup, so the changes here do not reach the one that is saved under
// its own name.
Ref<TQAutotitleSetup> figuresAndTables() {
    auto setup = chaptersAndSections();
    for (const QString& caption : {QStringLiteral("Figure"), QStringLiteral("Table")}) {
        auto flow = makeRef<TQAutotitleFlow>(caption, nullptr, 0);
        flow->setRegularFormat(formatOf({E::freeTextElementWithText(caption + u' '), E::currentLevelNumberElement(),
                                         E::freeTextElementWithText(QStringLiteral(": ")), E::titleElement()}));
        flow->setMentionFormat(formatOf({E::freeTextElementWithText(caption + u' '), E::currentLevelNumberElement()}));
        // The position is the current number of flows in level 0, so each new flow goes to the
        // end. The size is read again on each pass: if the level starts with one flow, Figure goes
        // to position 1 and Table to position 2. The chapter flow stays first, where name() looks
        // for it.
        setup->insertStreamAtSpec(flow, {0, std::int64_t(setup->levels()[0].size())});
    }
    return setup;
}

// Passes no value for the optional second argument, so these formats are described by their
// elements alone.
Ref<const TQReferenceFormat> referenceFormat(TQReferenceFormatElements elements) {
    return TQReferenceFormat::referenceFormatWithElements(std::move(elements), std::nullopt);
}

// "#" alone first: the registered default name "Page#".
std::vector<std::pair<QString, Ref<const TQReferenceFormat>>> referenceFormats() {
    using R = TQReferenceFormatElement;
    // Holds one text for each relation between the reference and its target page. Only the default
    // text contains "#"; the other four are complete as they stand. The dictionary is used by the
    // "Relative page" entry alone.
    auto relative = makeRef<Dictionary>();
    relative->setObjectForKey(String::with(QStringLiteral("page #")), kTQReferenceFormatDefaultKey);
    relative->setObjectForKey(String::with(QStringLiteral("above")), kTQReferenceFormatAboveSamePageKey);
    relative->setObjectForKey(String::with(QStringLiteral("below")), kTQReferenceFormatBelowSamePageKey);
    relative->setObjectForKey(String::with(QStringLiteral("on the next page")), kTQReferenceFormatNextPageKey);
    relative->setObjectForKey(String::with(QStringLiteral("on the previous page")), kTQReferenceFormatPreviousPageKey);
    return {
        {QStringLiteral("Page#"), referenceFormat({R::pageNumberElement()})},
        {QStringLiteral("Page"),
         referenceFormat({R::freeTextElementWithText(QStringLiteral("page ")), R::pageNumberElement()})},
        {QStringLiteral("Auto-title"), referenceFormat({R::autotitleFormatElement()})},
        {QStringLiteral("Auto-title and page"),
         referenceFormat({R::autotitleFormatElement(), R::freeTextElementWithText(QStringLiteral(" on page ")),
                          R::pageNumberElement()})},
        {QStringLiteral("Relative page"),
         referenceFormat({makeRef<R>(TQReferenceFormatElementType::PageNumber, relative, nullptr)})},
        {QStringLiteral("Note"),
         referenceFormat({R::freeTextElementWithText(QStringLiteral("note ")), R::noteSymbolElement()})},
        {QStringLiteral("Image title"), referenceFormat({R::imageTitleElement()})},
    };
}

// Returns 0 when everything is written and 1 at the first failure, with the item's name on the
// standard error stream. Files saved before the failure stay in place, so a status of 1 can leave
// a partly filled folder.
int run(const QString& out) {
    const TQApplicationSupportResourceManager support(out);
    const TQAutotitleSetupList store(support);
    // All three setups are built before the first is saved. The names are the ones the setups are
    // stored under.
    const std::pair<const char*, Ref<TQAutotitleSetup>> setups[] = {
        {"Chapters and Sections", chaptersAndSections()},
        {"Outline Numbering", outlineNumbering()},
        {"Figures and Tables", figuresAndTables()},
    };
    // saveSetup gives back a text only on failure, so an empty optional means that the setup was
    // saved.
    for (const auto& [setupName, setup] : setups)
        if (const std::optional<QString> failure = store.saveSetup(*setup, QString::fromLatin1(setupName))) {
            std::fprintf(stderr, "kavrit-factory-setups: %s: %s\n", setupName, qPrintable(*failure));
            return 1;
        }
    // New documents' setup: chapters and sections.
    if (const std::optional<QString> failure = store.saveAsFactoryDefault(*chaptersAndSections())) {
        std::fprintf(stderr, "kavrit-factory-setups: the default setup: %s\n", qPrintable(*failure));
        return 1;
    }
    const TQXrefFormatManager formats(support);
    // The vector returned by referenceFormats lives until the loop ends, so binding its pairs by
    // reference is valid.
    for (const auto& [formatName, format] : referenceFormats())
        if (const std::optional<QString> failure = formats.saveReferenceFormat(*format, formatName)) {
            std::fprintf(stderr, "kavrit-factory-setups: reference format %s: %s\n", qPrintable(formatName),
                         qPrintable(*failure));
            return 1;
        }
    return 0;
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // A wrong argument count returns 2, which a build script can tell from the 1 of a failed
    // write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavrit-factory-setups OUT\n");
        return 2;
    }
    // Start-up comes before run because run builds and saves model objects straight away.
    kavrit::startUp();
    return kavrit::run(QString::fromLocal8Bit(argv[1]));
}
