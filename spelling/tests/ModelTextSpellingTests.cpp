/*
 * Runs one spelling check over an attributed text and over the title of an autotitle held in it,
 * then reads back the ranges that carry the spelling attribute. Text and title both name English
 * as their language, and the test is skipped where the en_US dictionary is not installed.
 */
#include "spelling/TQSpellChecker.h"

#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQSpellingMarks.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

std::vector<Range> marks(const AttributedString& s) {
    std::vector<Range> out;
    s.enumerateAttributeInRange(kCharacterSpellingKey, MakeRange(0, s.length()),
                                [&](const ObjectRef& v, Range r, bool&) {
                                    // A null value is a run without a mark, so only marked runs
                                    // are kept.
                                    if (v) out.push_back(r);
                                });
    return out;
}

TEST(ModelTextSpelling, MisspelledWordsOfTheTextAndOfAnAutotitleTitleAreMarked) {
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "hunspell-en-us is not installed";
    TQSpellChecker checker;
    const auto english = makeRef<TQTextLanguage>(QStringLiteral("English"), QStringLiteral("en-spelling-test"), 0,
                                                 QStringLiteral("en_US"), std::nullopt);
    const auto inEnglish = makeRef<Dictionary>(Dictionary{{kTextLanguageKey, ObjectRef(english)}});
    const auto title = AttributedString::make(QStringLiteral("Figure with a wrng title\u0003"), inEnglish);
    const auto autotitle = TQAutotitle::autotitleWithFlowSpec({0, 0}, *title, QString(), 0, QString(), 3);

    auto s = AttributedString::make(QStringLiteral("We don't recieve "), inEnglish);
    s->appendAttributedString(
        *AttributedString::make(QStringLiteral("\uF6FD\uF6FD\uF6FD"),
                                makeRef<Dictionary>(Dictionary{{kTextLanguageKey, ObjectRef(english)},
                                                               {kInlineAutotitleKey, ObjectRef(autotitle)}})));
    s->appendAttributedString(*AttributedString::make(QStringLiteral(" in 2024.\u0003"), inEnglish));

    checkSpellingInRange(*s, MakeRange(0, s->length()), &checker, {.digInInlines = true});
    // "We don't " takes 9 units, so the 7 letters of "recieve" start at 9; "don't" and "2024" stay
    // unmarked.
    EXPECT_EQ(marks(*s), std::vector<Range>{MakeRange(9, 7)});
    // The first piece is 17 units long, so the autotitle starts at index 17. It is read back from
    // the string, which holds whether the check marks that object or puts another in its place.
    const auto checked = refCast<const TQAutotitle>(s->attributeAtIndex(kInlineAutotitleKey, 17));
    ASSERT_TRUE(checked);
    // Counted in the title's own indices: "Figure with a " is 14 units.
    EXPECT_EQ(marks(*checked->attributedTitle()), std::vector<Range>{MakeRange(14, 4)});
}

}  // namespace

}  // namespace kavrit
