/*
 * Runs the RTF reading function against a fake reader and checks what it asks for, what it returns
 * and what it leaves alive. The reader, its builders and its parsers write to one shared Calls
 * record, so a single log shows the order of calls across them. The parser turns its bytes into
 * text and stores it in the builder, and the reading function can fetch it there through text().
 * The last test runs with no reader installed.
 */
#include "model/strings/TQRTFReading.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/styles/TQStyleContext.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

// What the reader was asked, in order.
struct Calls {
    QStringList log;
    // Builders and parsers now in existence. Each constructor adds one and each destructor takes
    // one off, so 0 after a read means nobody still holds a reference to either.
    int alive = 0;
};

// Logs each setter and buildStyles as one line. Calls to text() leave no trace in the log.
class FakeBuilder final : public TQRTFIDocumentBuilder {
public:
    explicit FakeBuilder(Calls& calls) : calls_(calls) { ++calls_.alive; }
    ~FakeBuilder() override { --calls_.alive; }
    void setDefaultAuthorNameColor(const QString& name, const TQAuthorColor* color) override {
        calls_.log << QStringLiteral("author %1 %2").arg(name, color ? color->tqxmlValue() : QStringLiteral("none"));
    }
    void setNoteStreamContextForceMatchNoteStreams(const Ref<Object>& context, bool force) override {
        calls_.log << QStringLiteral("notes %1 %2")
                          .arg(context ? context->description() : QStringLiteral("none"),
                               force ? QStringLiteral("forced") : QStringLiteral("free"));
    }
    // The bool goes through arg as a number, so true is logged as 1.
    void setBlockFontMatchingPanel(bool block) override { calls_.log << QStringLiteral("block panel %1").arg(block); }
    void setCheckPostscriptNamesIfKavritRTF(bool check) override {
        calls_.log << QStringLiteral("check names %1").arg(check);
    }
    void setLanguageOverride(const TQTextLanguage* language) override {
        calls_.log << QStringLiteral("language %1").arg(language ? language->identifier() : QStringLiteral("none"));
    }
    void buildStyles(const ObjectRef& context) override {
        calls_.log << QStringLiteral("build styles %1").arg(context ? QStringLiteral("with") : QStringLiteral("none"));
    }
    Ref<const AttributedString> text() const override { return built; }

    // Null until parseRTF finishes; a parse that raises leaves it null.
    Ref<AttributedString> built;

private:
    Calls& calls_;
};

class FakeParser final : public TQRTFParser {
public:
    FakeParser(Calls& calls, QByteArray data, Ref<FakeBuilder> builder)
        : calls_(calls), data_(std::move(data)), builder_(std::move(builder)) {
        ++calls_.alive;
    }
    ~FakeParser() override { --calls_.alive; }
    void parseRTF() override {
        calls_.log << QStringLiteral("parse");
        // Raises after "parse" is logged but before the builder gets any text, so a failed read
        // can be told from one that never started.
        if (data_.startsWith("bad")) TQRaise(kGenericException, QStringLiteral("unreadable RTF"));
        // The end-of-text character is added here, so "hello" becomes six characters.
        builder_->built = text(QString::fromUtf8(data_) + QChar(TQEndOfTextCharacter));
    }

private:
    Calls& calls_;
    QByteArray data_;
    Ref<FakeBuilder> builder_;
};

class FakeReader final : public TQRTFReaderServices {
public:
    explicit FakeReader(Calls& calls) : calls_(calls) {}
    Ref<TQRTFIDocumentBuilder> makeDocumentBuilderWithStyleContext(const Ref<TQStyleContext>&) const override {
        return makeRef<FakeBuilder>(calls_);
    }
    Ref<TQRTFParser>
    makeParserWithRTFDataDocumentBuilderProgressNotifier(const QByteArray& data,
                                                         const Ref<TQRTFIDocumentBuilder>& builder,
                                                         TQOperationProgressNotifier* notifier) const override {
        calls_.log << QStringLiteral("parser %1").arg(notifier ? QStringLiteral("notified") : QStringLiteral("quiet"));
        // The cast relies on the builder having come from this reader: the parser writes to the
        // built field, which the builder interface lacks.
        return makeRef<FakeParser>(calls_, data, refCast<FakeBuilder>(builder));
    }

private:
    Calls& calls_;
};

// Its description shows up in the log as "notes streams forced", which proves that the caller's
// context reached the builder.
class Named final : public Object {
public:
    QString description() const override { return QStringLiteral("streams"); }
};

class RTFReading : public ::testing::Test {
protected:
    Ref<AttributedString> read(const char* data, const TQChangeAuthor* author = nullptr,
                               const TQTextLanguage* language = nullptr) {
        return kavritAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
            QByteArray(data), {}, makeRef<Named>(), author, language);
    }
    Calls calls_;
    FakeReader reader_{calls_};
    // Declared last, so the hook is destroyed before the reader it points to and the record that
    // the reader uses.
    const ScopedHook<const TQRTFReaderServices*> readerHook_{TQRTFReaderServices::servicesHook(), &reader_};
};

TEST_F(RTFReading, DrivesBuilderAndParserAndAnswersACopyOfTheText) {
    const auto language = TQTextLanguage::noneLanguage();
    const auto s = read("hello", nullptr, language.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->string(), QStringLiteral("hello") + QChar(TQEndOfTextCharacter));
    // A null author still sets a name and color, "unknown" and "blue". Styles are built after the
    // parse, and with no context here.
    EXPECT_EQ(calls_.log,
              (QStringList{"author unknown blue", "notes streams forced", "block panel 1", "check names 1",
                           "language " + language->identifier(), "parser quiet", "parse", "build styles none"}));
    // s is still held at this point, so the text outlives the builder that supplied it.
    EXPECT_EQ(calls_.alive, 0);

    // Cleared so that the indexes below count from the start of the second read: 0 is the author
    // line and 4 the language line.
    calls_.log.clear();
    const auto author = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), TQAuthorColor::authorColorWithValue(2), 1, true);
    ASSERT_TRUE(read("x", author.get()));
    EXPECT_EQ(calls_.log.value(0), QStringLiteral("author Ann green"));
    EXPECT_EQ(calls_.log.value(4), QStringLiteral("language none"));
}

// The parser's exception must not escape the reading function. It becomes a null result, the
// styles are not built, and the builder and parser are both released.
TEST_F(RTFReading, UnreadableDataGivesNothingAndReleasesTheReader) {
    EXPECT_FALSE(read("bad data"));
    EXPECT_FALSE(calls_.log.contains(QStringLiteral("build styles none")));
    EXPECT_EQ(calls_.alive, 0);
}

TEST(RTFReadingWithoutReader, GivesNothingAndLogsOnce) {
    LogCapture log;
    const ScopedHook noReader(TQRTFReaderServices::servicesHook());
    // Both reads give null, yet the count of 1 below covers the two together.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(kavritAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
            QByteArray("{\\rtf1 a}"), {}, {}, nullptr, nullptr));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().front().endsWith(QStringLiteral("no RTF reader is installed")));
}

}  // namespace

}  // namespace kavrit
