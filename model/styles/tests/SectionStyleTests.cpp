/*
 * Exercises section styles from their default values through modification brackets, override
 * dictionaries, copying and applying, to XML encoding and decoding. Setters change a style
 * directly, and the outermost endModification reports whether anything that affects rendering
 * changed since the bracket opened. The XML tests encode a style into an encoder's pool, take the
 * pooled element out and read it back through the style's own builder. A decoded style can be
 * swapped for another one by a context installed through a static override, so a test that
 * installs one must also clear it.
 */
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleContext.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kavrit {

namespace {

TEST(SectionStyle, NewStyleDefaultsAndIdentifiers) {
    const auto s = makeRef<TQSectionStyle>(QStringLiteral("Body"));
    EXPECT_EQ(s->columnCount()->intValue(), 1);
    EXPECT_EQ(s->balanceColumns(), TQBool::yes());
    EXPECT_EQ(s->gutterWidth()->number(), 11.0);
    EXPECT_EQ(s->gutterLineType()->value(), 0);
    EXPECT_TRUE(s->gutterLineColor()->isEqual(*TQColorValue::blackColor()));
    EXPECT_EQ(s->gutterLineWidth()->number(), 1.0);
    EXPECT_EQ(s->gutterLineTopDistance()->number(), 0.0);
    EXPECT_FALSE(s->backgroundColor()->isDrawn());
    EXPECT_EQ(s->spaceAboveColumn()->number(), 0.0);
    EXPECT_FALSE(s->lineNumbering()->attributes());
    EXPECT_TRUE(s->styleID().startsWith(QStringLiteral("TQSS-")));
    // mid(5) drops the five characters of the prefix. The remainder must equal its own lower-case
    // form, so "TQSS-1a" would pass and "TQSS-1A" would fail.
    EXPECT_EQ(s->styleID().mid(5), s->styleID().mid(5).toLower());
    EXPECT_NE(TQSectionStyle::generateUniqueStyleID(), TQSectionStyle::generateUniqueStyleID());
}

TEST(SectionStyle, RenderingChangesInBrackets) {
    const auto s = makeRef<TQSectionStyle>(QStringLiteral("Body"));
    s->startModification();
    s->setColumnCount(Number::withInt(1));
    s->setName(QStringLiteral("Renamed"));
    EXPECT_FALSE(s->endModification()) << "equal column count and a name change are no rendering change";

    s->startModification();
    // The default width is already 11.0, so only the object differs here. The column count above
    // behaves differently: setting 1 over 1 is not reported.
    s->setGutterWidth(TQFloat::floatWithNumber(11.0));
    EXPECT_TRUE(s->endModification()) << "a distinct float of the same width counts";

    s->setColumnCount(Number::withInt(3));  // outside a bracket: cleared by the next start
    s->startModification();
    // Brackets nest, and each start needs its own end. The change below happens at depth two, so
    // the inner end answers false and the outer one delivers the result.
    s->startModification();
    s->setBalanceColumns(TQBool::no());
    EXPECT_FALSE(s->endModification()) << "inner end";
    EXPECT_TRUE(s->endModification());

    LogCapture log;
    // Both starts are already matched, so this end has no open bracket. It must answer false and
    // log the message rather than report the earlier change again.
    EXPECT_FALSE(s->endModification());
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Ilegal modification nesting!")))
        << log.messages().join(QLatin1Char('|')).toStdString();
}

TEST(SectionStyle, OverridesAndRedundantKeys) {
    const auto s = makeRef<TQSectionStyle>(QStringLiteral("Body"));
    Dictionary own;
    // Collects the style's current value under each override key. An override is redundant when it
    // equals what the style already has, so the whole set must come back.
    for (const QString& key : allSectionOverrideKeys()) own.setObjectForKey(s->attributeForKey(key), key);
    EXPECT_EQ(s->collectRedundentOverrideKeys(own), allSectionOverrideKeys());
    EXPECT_TRUE(s->collectRedundentOverrideKeys(Dictionary()).empty());
    // The lookup goes by override key, not by property name, so this name finds nothing.
    EXPECT_FALSE(s->attributeForKey(QStringLiteral("columnCount")));

    Dictionary overrides;
    overrides.setObjectForKey(Number::withInt(2), kColumnCountOverride);
    // A string where a float is expected must be skipped without stopping the rest: the count
    // becomes 2 while the width stays 11.0.
    overrides.setObjectForKey(String::with(QStringLiteral("wrong kind")), kColumnGutterWidthOverride);
    s->startModification();
    s->applySectionOverridesFromDictionaryForceNotification(overrides, false);
    EXPECT_TRUE(s->endModification());
    EXPECT_EQ(s->columnCount()->intValue(), 2);
    EXPECT_EQ(s->gutterWidth()->number(), 11.0);

    s->startModification();
    // An empty dictionary changes no value, so the true result can come only from the force
    // argument.
    s->applySectionOverridesFromDictionaryForceNotification(Dictionary(), true);
    EXPECT_TRUE(s->endModification()) << "forced";
}

TEST(SectionStyle, ApplyAndCopy) {
    const auto a = makeRef<TQSectionStyle>(QStringLiteral("Body"));
    const auto same = a->copyStyle(false);
    EXPECT_NE(same.get(), a.get());
    EXPECT_EQ(same->styleID(), a->styleID());
    // The copy has the same values and the same ID, so applying it reports no change.
    EXPECT_FALSE(a->applyStyle(*same));
    const auto unique = a->copyStyle(true);
    EXPECT_NE(unique->styleID(), a->styleID());
    EXPECT_TRUE(a->hasMatchingNameAndIDToStyle(*same));
    EXPECT_FALSE(a->hasMatchingNameAndIDToStyle(*unique));
    // With true the differing IDs are ignored; with false they alone make the two styles unequal.
    EXPECT_TRUE(a->isDeeplyEqual(*unique, true));
    EXPECT_FALSE(a->isDeeplyEqual(*unique, false));
    // Only the ID differs, yet that counts as a change, and the ID is taken over along with the
    // values.
    EXPECT_TRUE(a->applyStyle(*unique));
    EXPECT_EQ(a->styleID(), unique->styleID());
}

testxml::BufferEncoder sectionEncoder() {
    testxml::BufferEncoder e;
    // Registers how pooled section styles are written. The cast is unchecked, so this callback
    // must receive nothing but section styles.
    e.addPooledType(TQSectionStyle::pooledObjectTag(), TQSectionStyle::pooledObjectPrefix(),
                    [](const Object& o, TQXMLEncoder& coder) {
                        static_cast<const TQSectionStyle&>(o).encodeAsPooledObjectWithTQXMLCoder(coder);
                    });
    return e;
}

TEST(SectionStyle, XMLRoundTripAndMissingElements) {
    const auto s = makeRef<TQSectionStyle>(QStringLiteral("Two columns"));
    s->setColumnCount(Number::withInt(2));
    s->setBackgroundColor(TQBackgroundColor::backgroundColorWithColor(TQColorValue::withRGBA(1, 1, 0)));
    s->setLineNumbering(
        TQLineNumbering::lineNumberingWithAttributes(TQLineNumberingAttributes::defaultLineNumberingAttributes()));
    auto e = sectionEncoder();
    const QByteArray reference = e.encode(*s, QStringLiteral("sectionStyleKey"));
    // The element itself holds just a reference; the style's content is in the pool and is fetched
    // next.
    EXPECT_EQ(reference, QByteArray("<sectionStyleKey>ss-0</sectionStyleKey>"));
    const QByteArray pooled = e.pooledElements(QStringLiteral("section-style")).at(0);
    const auto back = testxml::readAs<TQSectionStyle>(TQSectionStyle::pooledObjectXMLBuilder(), pooled);
    ASSERT_TRUE(back) << pooled.toStdString();
    EXPECT_TRUE(back->isDeeplyEqual(*s, false)) << pooled.toStdString();

    const auto sparse = testxml::readAs<TQSectionStyle>(
        TQSectionStyle::pooledObjectXMLBuilder(),
        "<section-style><name>S</name><unique-id>TQSS-1</unique-id><column-count value='3'/></section-style>");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->columnCount()->intValue(), 3);
    // The XML gave only a name, an ID and a column count. Absent elements must still yield
    // non-null defaults, which the next lines dereference.
    ASSERT_TRUE(sparse->gutterWidth() && sparse->backgroundColor() && sparse->lineNumbering());
    EXPECT_EQ(sparse->gutterWidth()->number(), 11.0);
    EXPECT_FALSE(sparse->lineNumbering()->attributes());
}

// Answers a fixed style for every decoded one, recording what it was handed.
class FixedContext final : public TQStyleContext {
public:
    explicit FixedContext(Ref<TQStyle> answer) : answer_(std::move(answer)) {}
    void setStyleMatchingMethod(TQStyleMatchingMethod) override {}
    // Records the decoded style before answering, so a test can inspect it even though the caller
    // receives another one.
    Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) override {
        seen.push_back(decoded);
        return answer_;
    }
    std::vector<Ref<TQStyle>> seen;

private:
    Ref<TQStyle> answer_;
};

TEST(SectionStyle, DecodingMatchesInInstalledContext) {
    const QByteArray xml = "<section-style><name>S</name><unique-id>TQSS-1</unique-id></section-style>";
    const auto existing = makeRef<TQSectionStyle>(QStringLiteral("S"));
    const auto context = makeRef<FixedContext>(existing);
    // Passes a raw pointer, so the local reference has to keep the context alive until the
    // override is cleared.
    TQSectionStyle::setStyleContextOverride(context.get());
    const auto matched = testxml::readAs<TQSectionStyle>(TQSectionStyle::pooledObjectXMLBuilder(), xml);
    // Cleared before the checks, because a failing ASSERT returns early and would leave the
    // override pointing at a destroyed context.
    TQSectionStyle::setStyleContextOverride(nullptr);
    EXPECT_EQ(matched.get(), existing.get());
    ASSERT_EQ(context->seen.size(), 1u);
    EXPECT_EQ(context->seen[0]->styleID(), QStringLiteral("TQSS-1"));

    // Without a context the decoded style itself is answered.
    const auto plain = testxml::readAs<TQSectionStyle>(TQSectionStyle::pooledObjectXMLBuilder(), xml);
    ASSERT_TRUE(plain);
    EXPECT_NE(plain.get(), existing.get());
    EXPECT_EQ(plain->styleKind(), TQStyleKind::Section);
}

// The two documents differ in column count, background and line numbering, so state leaking
// between concurrent decodes would show up as an unequal style.
TEST(SectionStyle, TwoThreadsDecodeDifferentStylesAtOnce) {
    const auto one = makeRef<TQSectionStyle>(QStringLiteral("One column"));
    one->setColumnCount(Number::withInt(1));
    const auto three = makeRef<TQSectionStyle>(QStringLiteral("Three columns"));
    three->setColumnCount(Number::withInt(3));
    three->setBackgroundColor(TQBackgroundColor::backgroundColorWithColor(TQColorValue::withRGBA(0, 0.5, 1)));
    three->setLineNumbering(
        TQLineNumbering::lineNumberingWithAttributes(TQLineNumberingAttributes::defaultLineNumberingAttributes()));
    const Ref<TQSectionStyle> styles[] = {one, three};
    QByteArray documents[2];
    // Encoding finishes on this thread first, which leaves decoding as the only concurrent work.
    for (int i = 0; i < 2; ++i) {
        auto e = sectionEncoder();
        e.encode(*styles[i], QStringLiteral("sectionStyleKey"));
        documents[i] = e.pooledElements(QStringLiteral("section-style")).at(0);
    }
    constexpr int kIterations = 300;
    std::atomic<int> wrong[2] = {0, 0};
    auto decodeRepeatedly = [&](int which) {
        for (int i = 0; i < kIterations; ++i) {
            const auto back =
                testxml::readAs<TQSectionStyle>(TQSectionStyle::pooledObjectXMLBuilder(), documents[which]);
            // A failed decode counts as wrong too, and the null test must come first to guard the
            // dereference.
            if (!back || !back->isDeeplyEqual(*styles[which], false)) ++wrong[which];
        }
    };
    // The lambda captures locals by reference, so both threads must be joined before the counters
    // are read and the test returns.
    std::thread a(decodeRepeatedly, 0), b(decodeRepeatedly, 1);
    a.join();
    b.join();
    EXPECT_EQ(wrong[0].load(), 0);
    EXPECT_EQ(wrong[1].load(), 0);
}
}  // namespace

}  // namespace kavrit
