/*
 * Runs the XML parser over short inputs and checks the events it hands to its delegate, the answer
 * of parse() and the error code it keeps. A recording delegate turns each callback into one line
 * of text, so a whole run compares as a list of strings. Table tests go through the parse()
 * helpers, which build a new parser for each input and read the code after the run. Tests that
 * look at the parser itself, such as its last offset or its current delegate, build one directly
 * and set the delegate before parsing.
 */
#include "plugins/importer/TQImporterXMLParser.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace kavrit::importer {

namespace {

// Writes every event as one line; `refuse` may answer false (or store a code) for an event.
class Recorder : public TQEXMParserDelegate {
public:
    explicit Recorder(QString tag = {}) : tag_(std::move(tag)) {}

    QStringList events;
    // Left empty, it accepts everything. It gets the line as stored, with the tag in front when
    // there is one.
    std::function<bool(TQImporterXMLParser&, const QString& event)> refuse;
    // Called at the start of each element, before the event is recorded.
    std::function<void(TQImporterXMLParser&, const QString& name)> onStart;

    bool parserDidStartElementAttributes(TQImporterXMLParser& parser, const QString& name,
                                         const TQImporterAttributes* attributes) override {
        QString line = QStringLiteral("start ") + name;
        // A null pointer stands for an element without attributes, which is then recorded as
        // "start a" with no braces.
        if (attributes) {
            QStringList pairs;
            for (const auto& [key, value] : *attributes) pairs.append(key + QLatin1Char('=') + value);
            line += QStringLiteral(" {") + pairs.join(QLatin1Char(',')) + QLatin1Char('}');
        }
        // A change of delegate made here does not take the start event away: this call is already
        // under way, so A still records "start inner" after it has set B.
        if (onStart) onStart(parser, name);
        return record(parser, line);
    }
    bool parserDidEndElement(TQImporterXMLParser& parser, const QString& name) override {
        return record(parser, QStringLiteral("end ") + name);
    }
    bool parserFoundCharacters(TQImporterXMLParser& parser, const QString& text) override {
        return record(parser, QStringLiteral("text ") + text);
    }
    bool parserFoundCDATA(TQImporterXMLParser& parser, const QByteArray& data) override {
        return record(parser, QStringLiteral("cdata ") + QString::fromUtf8(data));
    }
    bool parserFoundComment(TQImporterXMLParser& parser, const QString& text) override {
        return record(parser, QStringLiteral("comment ") + text);
    }
    bool parserFoundProcessingInstructionWithTargetContent(TQImporterXMLParser& parser, const QString& target,
                                                           const QString& content) override {
        return record(parser, QStringLiteral("pi ") + target + QLatin1Char(' ') + content);
    }

private:
    bool record(TQImporterXMLParser& parser, const QString& event) {
        const QString line = tag_.isEmpty() ? event : tag_ + QLatin1Char(':') + event;
        // The line is stored before refuse is asked, so a refused event is still the last one in
        // the list. Swapping the two would break the check on events.last() in the refusal test.
        events.append(line);
        return !refuse || refuse(parser, line);
    }
    QString tag_;
};

struct Outcome {
    bool ok;
    int error;
    QStringList events;
};

Outcome parse(const QByteArray& xml, Recorder& recorder) {
    TQImporterXMLParser parser(xml);
    parser.setDelegate(&recorder);
    const bool ok = parser.parse();
    return {ok, parser.error(), recorder.events};
}

Outcome parse(const QByteArray& xml) {
    Recorder recorder;
    return parse(xml, recorder);
}

}  // namespace

// A repeated attribute keeps the later value, x=2. An entity splits the text around it: x&amp;y
// arrives as three text events, "x", "&" and "y". Empty input succeeds without a single event.
TEST(TQImporterXMLParser, DeliversElementEvents) {
    struct Case {
        const char* xml;
        QStringList events;
    } cases[] = {
        {"", {}},
        {"<a x=\"1\" y='2'>t</a>", {"start a {x=1,y=2}", "text t", "end a"}},
        {"<a/>", {"start a", "end a"}},
        {"<a x='1' x='2'/>", {"start a {x=2}", "end a"}},
        // Tabs and line breaks between elements are no text; a space inside an element is.
        {"<a>\n\t<b/>\r\n</a>", {"start a", "start b", "end b", "end a"}},
        {"<a> <b/></a>", {"start a", "text  ", "start b", "end b", "end a"}},
        {"<a>x&amp;y</a>", {"start a", "text x", "text &", "text y", "end a"}},
        // Input ending inside elements parses, with no end events for them.
        {"<a><b>text", {"start a", "start b", "text text"}},
        // Declarations, comments and CDATA reach the delegate outside the root as well.
        {"<?xml version=\"1.0\"?>\n<a><!--c--><![CDATA[d]]></a>\n<!--after-->",
         {"pi xml version=\"1.0\"", "start a", "comment c", "cdata d", "end a", "comment after"}},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", {"start a", "end a"}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = parse(c.xml);
        EXPECT_TRUE(outcome.ok) << c.xml;
        EXPECT_EQ(outcome.error, 0) << c.xml;
        EXPECT_EQ(outcome.events, c.events) << c.xml;
    }
}

// Stack errors depend on what is open: closing a while b is innermost gives 19, closing with
// nothing open gives 18, and text with nothing open gives 21. The third case fails because of the
// space after the declaration; a line feed in that place passes in DeliversElementEvents.
TEST(TQImporterXMLParser, FailsWithTheFirstCode) {
    struct Case {
        const char* xml;
        int error;
    } cases[] = {
        // The stack's own codes.
        {"hello<a/>", 21},
        {"<a/>x", 21},
        {"<?xml version=\"1.0\"?> <a/>", 21},
        {"<a><b></a>", 19},
        {"</a>", 18},
        {"<a/></a>", 18},
        // The tokenizer's codes.
        {"<a", 5},
        {"<a x>", 6},
        {"<!x>", 7},
        {"<?x", 8},
        {"<!-x>", 9},
        {"<![x", 10},
        {"<1>", 13},
        {"<a x=1>", 14},
        {"<a></a x>", 15},
        {"<a>&bad;</a>", 16},
        {"<!DOCTYPE a [x]y><a/>", 17},
    };
    for (const Case& c : cases) {
        const Outcome outcome = parse(c.xml);
        EXPECT_FALSE(outcome.ok) << c.xml;
        EXPECT_EQ(outcome.error, c.error) << c.xml;
    }
}

TEST(TQImporterXMLParser, RefusalsAndDelegateCodes) {
    // A refusal is "Delegate aborted"; a code the delegate stored first stays.
    struct Case {
        const char* xml;
        const char* refusedEvent;
        int stored;  // 0: answer false only; else store this code
        bool storeAndGoOn;
        int error;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<a/>", "pi xml version=\"1.0\"", 0, false, 22},
        {"<a>t</a>", "start a", 0, false, 22},
        {"<a>t</a>", "text t", 0, false, 22},
        {"<a>t</a>", "end a", 0, false, 22},
        {"<a><!--c--></a>", "comment c", 0, false, 22},
        {"<a>t</a>", "text t", 23, false, 23},
        {"<a>t</a>", "start a", 28, false, 28},
        // A code stored while answering true stops the parse as well.
        {"<a>t</a>", "text t", 25, true, 25},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        // Events before the chosen one get true, so the parser reaches it. With stored 0 no code
        // is set here and the parser supplies 22 itself; with 23 the delegate's code is in place
        // before false is returned, and error() gives 23.
        recorder.refuse = [&](TQImporterXMLParser& parser, const QString& event) {
            if (event != QLatin1String(c.refusedEvent)) return true;
            if (c.stored) parser.setError(c.stored);
            return c.storeAndGoOn;
        };
        const Outcome outcome = parse(c.xml, recorder);
        EXPECT_FALSE(outcome.ok) << c.refusedEvent;
        EXPECT_EQ(outcome.error, c.error) << c.refusedEvent;
        // Also shows that nothing is delivered after the stop: refusing "start a" leaves neither
        // the text nor the end event in the list.
        EXPECT_EQ(outcome.events.last(), QString::fromLatin1(c.refusedEvent));
    }
}

// With no delegate set, the start of a has nobody to accept it and counts as a refusal, hence the
// same 22 as for a delegate that answers false.
TEST(TQImporterXMLParser, WithoutDelegateTheFirstEventAborts) {
    TQImporterXMLParser parser(QByteArray("<a/>"));
    EXPECT_FALSE(parser.parse());
    EXPECT_EQ(parser.error(), 22);
}

TEST(TQImporterXMLParser, LastOffsetIsWhereItStopped) {
    Recorder recorder;
    recorder.refuse = [](TQImporterXMLParser&, const QString& event) { return !event.startsWith(u"text"); };
    TQImporterXMLParser refused(QByteArray("<a>abc</a>"));
    refused.setDelegate(&recorder);
    EXPECT_FALSE(refused.parse());
    // The start tag takes bytes 0 to 2, so 3 is the first byte of the refused text: the offset has
    // not moved past the event that was refused.
    EXPECT_EQ(refused.lastOffset(), 3u);

    Recorder plain;
    TQImporterXMLParser broken(QByteArray("<a><b x=1/></a>"));
    broken.setDelegate(&plain);
    EXPECT_FALSE(broken.parse());
    EXPECT_EQ(broken.error(), 14);
    // Counting from 0, byte 3 opens the b tag, byte 6 is x, byte 7 the equals sign and byte 8 the
    // digit found where a quote has to stand.
    EXPECT_EQ(broken.lastOffset(), 8u);
}

TEST(TQImporterXMLParser, DelegateHandOverNestsAndReturns) {
    // The outer delegate hands "inner" to a second one, which hands "deep" to a third; each
    // element's end goes back to the delegate that saw it start.
    Recorder outer(QStringLiteral("A"));
    Recorder middle(QStringLiteral("B"));
    Recorder inner(QStringLiteral("C"));
    outer.onStart = [&](TQImporterXMLParser& parser, const QString& name) {
        if (name == u"inner") parser.setDelegate(&middle);
    };
    middle.onStart = [&](TQImporterXMLParser& parser, const QString& name) {
        if (name == u"deep") parser.setDelegate(&inner);
    };
    // B gets what lies inside inner, and C what lies inside deep. The end of deep goes back to B,
    // which then gets "3"; the end of inner goes back to A, which then gets "4".
    TQImporterXMLParser parser(QByteArray("<r><inner><x>1</x><deep><y/>2</deep>3</inner>4</r>"));
    parser.setDelegate(&outer);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(outer.events, QStringList({"A:start r", "A:start inner", "A:end inner", "A:text 4", "A:end r"}));
    EXPECT_EQ(middle.events,
              QStringList({"B:start x", "B:text 1", "B:end x", "B:start deep", "B:end deep", "B:text 3"}));
    EXPECT_EQ(inner.events, QStringList({"C:start y", "C:end y", "C:text 2"}));
    // The hand-overs are undone one by one, so the delegate set before the run is in place again
    // after it.
    EXPECT_EQ(parser.delegate(), &outer);
}

TEST(TQImporterXMLParser, ErrorStorage) {
    TQImporterXMLParser parser{QByteArray()};
    // handleError() keeps the first code, so 6 does not replace 5, while setError() and
    // flagError() overwrite what is there.
    EXPECT_FALSE(parser.handleError(5));
    EXPECT_FALSE(parser.handleError(6));
    EXPECT_EQ(parser.error(), 5);
    EXPECT_FALSE(parser.setError(7));
    EXPECT_EQ(parser.error(), 7);
    parser.flagError(8);
    EXPECT_EQ(parser.error(), 8);

    parser.delegateFoundUnknownTag();
    EXPECT_TRUE(parser.foundUnknownTag());
    // parse() starts afresh: neither the stored 8 nor the unknown tag mark from before the call
    // carries over into its result.
    EXPECT_TRUE(parser.parse());
    EXPECT_FALSE(parser.foundUnknownTag());
}

// The texts are compared letter for letter, so a change to one must be made here as well. Codes
// without a text, such as 29 just past the last one or a negative number, come back inside the
// fallback text.
TEST(TQImporterXMLParser, ErrorCodeStrings) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "No error"},
        {10, "Bad_cdata"},
        {16, "Bad ampersand entity"},
        {21, "Chatacters outside tag"},
        {22, "Delegate aborted"},
        {28, "Incompatible format version"},
        {29, "unknown error code: 29"},
        {-1, "unknown error code: -1"},
    };
    for (const Case& c : cases) EXPECT_EQ(TQImporterXMLParser::errorCodeString(c.code), QString::fromLatin1(c.text));
}

}  // namespace kavrit::importer
