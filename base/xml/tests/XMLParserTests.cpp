/*
 * Checks the event parser: which events it reports, which error code and byte offset it stops
 * with, and how delegates and limits steer it. Recording delegates turn each event into a line of
 * text, so a test can compare a parse with an expected list. The same tables of documents are read
 * whole and through an input that hands out small pieces, and both ways must agree. Later tests
 * change delegates in mid-parse, refuse events, keep attributes beyond their event, and repeat
 * enough names and values to exercise the texts the parser keeps decoded.
 */
#include "base/xml/TQXMLParserImp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kavrit {

namespace {

std::string text(const QString& s) { return s.toStdString(); }

// Records every event as one line of text.
class Recorder : public TQEXMParserDelegate {
public:
    // The attributes are null for an element that has none, so the line is then just the name.
    // Otherwise they appear in the dictionary's own order. Returning true lets the parse go on,
    // here and in the other handlers.
    bool parserDidStartElementAttributes(TQXMLParser&, const QString& name, const Ref<const Dictionary>& a) override {
        std::string line = "start " + text(name);
        if (a) {
            for (const auto& [k, v] : *a) line += " " + text(k) + "=" + text(v->description());
        }
        events.push_back(line);
        return true;
    }
    bool parserDidEndElement(TQXMLParser&, const QString& name) override {
        events.push_back("end " + text(name));
        return true;
    }
    bool parserFoundCharacters(TQXMLParser&, const QString& s) override {
        events.push_back("text " + text(s));
        return true;
    }
    bool parserFoundCDATA(TQXMLParser&, const QByteArray& d) override {
        events.push_back("cdata " + d.toStdString());
        return true;
    }
    bool parserFoundComment(TQXMLParser&, const QString& s) override {
        events.push_back("comment " + text(s));
        return true;
    }
    // The space is added even when the content is empty, so <?pi?> is recorded as "pi pi " with a
    // trailing space.
    bool parserFoundProcessingInstructionWithTargetContent(TQXMLParser&, const QString& t, const QString& c) override {
        events.push_back("pi " + text(t) + " " + text(c));
        return true;
    }
    std::vector<std::string> events;
};

// The outcome of one parse, copied out so that it outlives the parser and its delegate. The code
// is 0 when no error was set.
struct Result {
    bool ok;
    std::vector<std::string> events;
    std::int64_t code;
    std::uint64_t offset;
};

Result parse(const QByteArray& xml, std::size_t maximumDepth = TQXMLParserImp::kDefaultMaximumDepth) {
    // Declared before the parser, so the delegate the parser points to is destroyed after it.
    Recorder recorder;
    TQXMLParserImp parser(xml);
    parser.setMaximumDepth(maximumDepth);
    parser.setDelegate(&recorder);
    const bool ok = parser.parse();
    return {ok, recorder.events, parser.error().isSet() ? parser.error().code() : 0, parser.lastOffset()};
}

// Hands out the bytes a few at a time; fails past `failAt` bytes.
class PieceInput final : public TQXMLInput {
public:
    // With the default failAt of -1 the input never fails.
    PieceInput(QByteArray data, std::int64_t piece, std::int64_t failAt = -1)
        : data_(std::move(data)), piece_(piece), failAt_(failAt) {}
    // Goes back to the first byte but lets the count run on, so a test can see how often the
    // parser started over.
    bool rewind() override {
        done_ = 0;
        ++rewinds;
        return true;
    }
    std::int64_t read(char* to, std::int64_t most) override {
        // The smallest of the space offered, the piece size and the bytes left. With pieces of 4
        // and enough space, 17 bytes come as 4, 4, 4, 4 and 1, and the next call returns 0 for the
        // end.
        const std::int64_t n = std::min({most, piece_, std::int64_t(data_.size()) - done_});
        // Checked before copying, so a read that would cross the limit delivers nothing and leaves
        // the position alone.
        if (failAt_ >= 0 && done_ + n > failAt_) return -1;
        std::copy_n(data_.constData() + done_, n, to);
        done_ += n;
        return n;
    }
    int rewinds = 0;

private:
    QByteArray data_;
    std::int64_t piece_;
    std::int64_t failAt_;
    std::int64_t done_ = 0;
};

// Does the same as parse() with the default depth, except that the parser takes ownership of an
// input and has to fetch the bytes itself.
Result parseInPieces(const QByteArray& xml, std::int64_t piece) {
    Recorder recorder;
    TQXMLParserImp parser(std::make_unique<PieceInput>(xml, piece));
    parser.setDelegate(&recorder);
    const bool ok = parser.parse();
    return {ok, recorder.events, parser.error().isSet() ? parser.error().code() : 0, parser.lastOffset()};
}

using Events = std::vector<std::string>;
// U+FFFD in UTF-8. It stands above the tables because they use it while they are being built, and
// objects in one file are initialised in the order of their definitions.
const std::string kFFFD = "\xEF\xBF\xBD";

}  // namespace

namespace {

const struct EventCase {
    // Documents with NUL bytes are given a length, since a plain literal would end at the first
    // NUL. The first UTF-16 case, for example, is 2 bytes of mark plus nine units of 2 bytes,
    // which makes 20.
    QByteArray xml;
    // Text is split at references and raw line breaks, so x&amp;y gives three text events and a
    // line break is in none of them. Inside an attribute value line breaks stay. If a name is
    // written twice in one tag, the dictionary has the last value, so x='1' x="2" gives x=2. A
    // DOCTYPE gives no event.
    Events events;
} kEventCases[] = {
    {"", {}},
    {"<a>x&amp;y</a>", {"start a", "text x", "text &", "text y", "end a"}},
    {"<a>one\ntwo</a>", {"start a", "text one", "text two", "end a"}},
    {"<a>&#x000A;</a>", {"start a", "text \n", "end a"}},
    {"<a> </a>", {"start a", "text  ", "end a"}},
    {"<a>\n\t\r</a>", {"start a", "end a"}},
    {"<?xml version='1.0' encoding='UTF-8' ?>\n<a/>\n", {"pi xml version='1.0' encoding='UTF-8' ", "start a", "end a"}},
    {"<a/>", {"start a", "end a"}},
    {"<a x='1' x=\"2\"/>", {"start a x=2", "end a"}},
    {"<a x='1'y='2' z = '3' ></a>", {"start a x=1 y=2 z=3", "end a"}},
    {"<a x='&lt;&#65;' y='1\n\t<2>'></a>", {"start a x=<A y=1\n\t<2>", "end a"}},
    {"<a>&#65;&#x41;&lt;&gt;&apos;&quot;</a>",
     {"start a", "text A", "text A", "text <", "text >", "text '", "text \"", "end a"}},
    {"<a>&#x1F600;&#128512;</a>", {"start a", "text \xF0\x9F\x98\x80", "text \xF0\x9F\x98\x80", "end a"}},
    {"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&amp;</a>", {"start a", "text &", "end a"}},
    {"<!DOCTYPE a SYSTEM 'a.dtd'><a/>", {"start a", "end a"}},
    {"<a><!--c - d--><!----></a>", {"start a", "comment c - d", "comment ", "end a"}},
    {"<a x='1'><![CDATA[<b>&amp;]]></a>", {"start a x=1", "cdata <b>&amp;", "end a"}},
    {"<!--outside--><a/><?pi?>", {"comment outside", "start a", "end a", "pi pi "}},
    {"<a:b_c.d-e \xC3\xA9='v'></a:b_c.d-e>", {"start a:b_c.d-e \xC3\xA9=v", "end a:b_c.d-e"}},
    // A byte order mark is no text; UTF-16 after its mark reads as its UTF-8.
    {"\xEF\xBB\xBF<?xml version='1.0'?><a>x</a>", {"pi xml version='1.0'", "start a", "text x", "end a"}},
    // Within the document U+FEFF is text, at the start of a piece too.
    {"<a v='\xEF\xBB\xBF'>&#x1F;\xEF\xBB\xBFx</a>",
     {"start a v=\xEF\xBB\xBF", "text \x1F", "text \xEF\xBB\xBFx", "end a"}},
    {"<a v='&#xFEFF;'>&#65279;x</a>", {"start a v=\xEF\xBB\xBF", "text \xEF\xBB\xBF", "text x", "end a"}},
    {QByteArray("\xFF\xFE<\0a\0>\0\xE9\0\xD0\x05<\0/\0a\0>\0", 20), {"start a", "text \xC3\xA9\xD7\x90", "end a"}},
    {QByteArray("\xFE\xFF\0<\0a\0>\xD8\x3D\xDE\x00\0<\0/\0a\0>", 20), {"start a", "text \xF0\x9F\x98\x80", "end a"}},
    // Never a missing string: bad UTF-8, NUL, &#0; and references to surrogates give U+FFFD.
    {"<a>&#0;&#xD800;&#xDFFF;&#x110000;&#99999999999;</a>",
     {"start a", "text " + kFFFD, "text " + kFFFD, "text " + kFFFD, "text " + kFFFD, "text " + kFFFD, "end a"}},
    {QByteArray("<a v='\xFF'>x\xC0\x80") + QByteArray(1, '\0') + "</a>",
     {"start a v=" + kFFFD, "text x" + kFFFD + kFFFD + kFFFD, "end a"}},
};

}  // namespace

TEST(XMLParser, ReportsEvents) {
    for (const auto& c : kEventCases) {
        const Result r = parse(c.xml);
        EXPECT_TRUE(r.ok) << c.xml.toStdString() << " code " << r.code;
        EXPECT_EQ(r.events, c.events) << c.xml.toStdString();
        // After a successful parse the offset is 0, not the length of the data.
        EXPECT_EQ(r.offset, 0u) << c.xml.toStdString();
    }
}

namespace {

const struct ErrorCase {
    QByteArray xml;
    int code;
    // For a wrong tag or reference the offset is where it begins: 3 for </b> in <a></b>, 6 for
    // &bad; in <a x='&bad;'/>. For data that ends too early it is mostly the length, but an
    // unclosed comment, CDATA section or processing instruction is reported at its start.
    std::uint64_t offset;
} kErrorCases[] = {
    {"<?xml version='1.0'?> <a/>", TQXMLCharactersOutsideTagError, 21},
    {"<a/>b", TQXMLCharactersOutsideTagError, 4},
    {"<a></b>", TQXMLMismatchOpenCloseElementError, 3},
    {"</a>", TQXMLUnbalancedOpenCloseElementError, 0},
    {"<a><b></b>", TQXMLUnexpectedEndOfFileError, 10},  // still open at the end
    {"<a x>", TQXMLMissingEqualSignError, 4},
    {"<a x=1/>", TQXMLAttributeValueMissingQuoteError, 5},
    {"<a x='1></a>", TQXMLUnexpectedEndOfFileError, 12},
    {"<a x='&bad;'/>", TQXMLBadAmpersandEntityError, 6},
    {"<a x='&#1'/>", TQXMLBadAmpersandEntityError, 6},
    {"<a>&#X41;</a>", TQXMLBadAmpersandEntityError, 3},
    {"<a>&#;</a>", TQXMLBadAmpersandEntityError, 3},
    {"<a>&#x;</a>", TQXMLBadAmpersandEntityError, 3},
    // UTF-16 is read as its UTF-8, its offsets those of its own bytes (a pair of units one character).
    {QByteArray("\xFF\xFE<\0a\0>\0<\0/\0b\0>\0", 16), TQXMLMismatchOpenCloseElementError, 8},
    {QByteArray("\xFF\xFE<\0a\0>\0\x3D\xD8\x00\xDE\xE9\0<\0/\0b\0>\0", 22), TQXMLMismatchOpenCloseElementError, 14},
    {"<a>&#12a;</a>", TQXMLBadAmpersandEntityError, 3},
    {"<a>&nbsp;</a>", TQXMLBadAmpersandEntityError, 3},
    {"<a>&#65", TQXMLUnexpectedEndOfFileError, 7},
    {"<a>&a", TQXMLUnexpectedEndOfFileError, 5},
    {"<a", TQXMLUnexpectedEndOfFileError, 2},
    {"<a x='1'", TQXMLUnexpectedEndOfFileError, 8},
    {"<a x", TQXMLUnexpectedEndOfFileError, 4},
    {"<a /", TQXMLUnexpectedEndOfFileError, 4},
    {"<a /x>", TQXMLIllegalCharacterAtNameStartError, 3},
    {"<1/>", TQXMLIllegalCharacterAtNameStartError, 1},
    {"<a></a x>", TQXMLTagNotTerminatedError, 7},
    {"<!x>", TQXMLUnexpectedCharacterAfterGTExclaimError, 1},
    {"<!-x-->", TQXMLBadCommentError, 0},
    {"<a><!-- x --</a>", TQXMLBadCommentError, 3},
    {"<a><![CDAT[x]]></a>", TQXMLBadCDATAError, 3},
    {"<a><![CDATA[x]]</a>", TQXMLBadCDATAError, 3},
    {"<?pi x", TQXMLBadProcessingInstructionError, 0},
    {"<!DOCTYPE a [x]x><a/>", TQXMLBadDoctypeError, 0},
    {"<!DOCTYPE a [x]", TQXMLUnexpectedEndOfFileError, 15},
    {"<!DOCTYPE", TQXMLUnexpectedEndOfFileError, 9},
};

}  // namespace

TEST(XMLParser, ReportsNumberedErrorsWithTheirOffsets) {
    for (const auto& c : kErrorCases) {
        // Just the code and the offset are compared here; the events reported before the error are
        // checked by the test that reads in pieces.
        const Result r = parse(c.xml);
        EXPECT_FALSE(r.ok) << c.xml.toStdString();
        EXPECT_EQ(r.code, c.code) << c.xml.toStdString();
        EXPECT_EQ(r.offset, c.offset) << c.xml.toStdString();
    }
}

TEST(XMLParser, ReadInPiecesGivesTheEventsAndErrorsOfTheWholeData) {
    // Both tables are reused without their expected values, because the parse of the whole data
    // serves as the model.
    std::vector<QByteArray> inputs;
    for (const auto& c : kEventCases) inputs.push_back(c.xml);
    for (const auto& c : kErrorCases) inputs.push_back(c.xml);
    // Tokens longer than the parser's first window, cut anywhere.
    const QByteArray longText(300 * 1024, 'x');
    // The value ends in a > inside its quotes, which must not close the tag wherever the cut
    // falls. Value, text and comment are 300 KB each, so every one of them has to be carried over
    // many reads.
    inputs.push_back("<a v='" + longText + ">'>" + longText + "<!--" + longText + "--></a>");
    // The same long text, but the data ends while the element is open, so the error and its offset
    // must agree as well.
    inputs.push_back("<a>" + longText);
    for (const QByteArray& xml : inputs) {
        const Result whole = parse(xml);
        // Pieces of 1 cut inside every mark, reference and multi-byte character; 5 is odd, so
        // UTF-16 units are cut too.
        for (const std::int64_t piece : {1, 2, 5, 4096}) {
            const Result pieces = parseInPieces(xml, piece);
            // Shortened so that the long inputs do not fill the label.
            const std::string name = xml.left(60).toStdString() + " in pieces of " + std::to_string(piece);
            EXPECT_EQ(pieces.ok, whole.ok) << name;
            EXPECT_EQ(pieces.events, whole.events) << name;
            EXPECT_EQ(pieces.code, whole.code) << name;
            EXPECT_EQ(pieces.offset, whole.offset) << name;
        }
    }
}

TEST(XMLParser, AnInputThatFailsOrRunsLongStopsTheParse) {
    Recorder recorder;
    // Past the first window the parser reads.
    const QByteArray xml = "<a><b/>" + QByteArray(300 * 1024, 'x') + "</a>";
    // The limit is 70 pieces of 4096 bytes, so the failure comes inside the long text, well before
    // the closing tag.
    TQXMLParserImp failing(std::make_unique<PieceInput>(xml, 4096, 280 * 1024));
    failing.setDelegate(&recorder);
    EXPECT_FALSE(failing.parse());
    EXPECT_EQ(failing.error().code(), TQXMLInputFailedError);
    // The text was still unfinished when the input failed, and no part of it is reported.
    EXPECT_EQ(recorder.events, (Events{"start a", "start b", "end b"}));

    // The document has 17 bytes, but PieceInput does not tell its length, so the limit of 10 can
    // only be noticed while reading.
    TQXMLParserImp big(std::make_unique<PieceInput>("<a>0123456789</a>", 4));
    big.setMaximumLength(10);
    EXPECT_FALSE(big.parse());
    EXPECT_EQ(big.error().code(), TQXMLDocumentTooLargeError);

    // Each parse reads the input from its start.
    auto input = std::make_unique<PieceInput>("<a>x</a>", 2);
    // Taken before the move, because the parser owns the input afterwards. The pointer is good for
    // as long as the parser lives.
    PieceInput* counted = input.get();
    TQXMLParserImp twice(std::move(input));
    EXPECT_TRUE(twice.parse());
    EXPECT_TRUE(twice.parse());
    // One rewind for each parse, the first one included.
    EXPECT_EQ(counted->rewinds, 2);
}

TEST(XMLParser, ErrorValueAndTexts) {
    TQXMLParserImp parser("<a><b></a>");
    ASSERT_FALSE(parser.parse());
    const Error& e = parser.error();
    EXPECT_EQ(e.domain(), QStringLiteral("TQXMLParserErrorDomain"));
    // The bare number is used instead of the constant, so renumbering the codes makes this test
    // fail.
    EXPECT_EQ(e.code(), 19);
    EXPECT_EQ(e.text(), QStringLiteral("Mismatch open close element"));
    ASSERT_TRUE(e.userInfo());
    EXPECT_EQ(e.userInfo()->stringForKey(kLocalizedFailureReasonErrorKey),
              QStringLiteral("Mismatch open close element"));
    // Offset 6 is the < of </a>, the tag that does not match the open b.
    EXPECT_EQ(parser.lastOffset(), 6u);

    EXPECT_EQ(TQXMLParserImp::errorCodeString(0), QStringLiteral("No error"));
    EXPECT_EQ(TQXMLParserImp::errorCodeString(16), QStringLiteral("Bad ampersand entity"));
    EXPECT_EQ(TQXMLParserImp::errorCodeString(21), QStringLiteral("Chatacters outside tag"));
    EXPECT_EQ(TQXMLParserImp::errorCodeString(22), QStringLiteral("Delegate aborted"));
    // Numbers outside the known codes still give a text, which contains the number itself.
    EXPECT_EQ(TQXMLParserImp::errorCodeString(-1), QStringLiteral("unknown error code: -1"));
    EXPECT_EQ(TQXMLParserImp::errorCodeString(99), QStringLiteral("unknown error code: 99"));

    TQXMLParserImp good("<a/>");
    EXPECT_TRUE(good.parse());
    EXPECT_FALSE(good.error().isSet());
}

namespace {

// Hands the inside of every "handed" element to its helper.
class Owner : public Recorder {
public:
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& a) override {
        // Recorded before the switch, so the start of the element is in the owner's own list.
        Recorder::parserDidStartElementAttributes(parser, name, a);
        // Takes effect from the next event. Nothing in this class sets the delegate back; the
        // parser does that when the element ends.
        if (name == QStringLiteral("handed")) parser.setDelegate(&helper);
        return true;
    }
    // A member, so it lives as long as the owner whose elements it reads for.
    Recorder helper;
};

// Refuses, or aborts the parser at, the start of an element named "stop".
class Refuser : public Recorder {
public:
    // A null pointer selects refusal by returning false. With a parser given, the handler returns
    // true, so only the call to abort() can stop the parse.
    explicit Refuser(TQXMLParserImp* abortParser) : abortParser_(abortParser) {}
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& a) override {
        // Recorded before the decision, so the refused start still appears in the list.
        Recorder::parserDidStartElementAttributes(parser, name, a);
        if (name != QStringLiteral("stop")) return true;
        if (!abortParser_) return false;
        abortParser_->abort();
        return true;
    }

private:
    TQXMLParserImp* abortParser_;
};

}  // namespace

TEST(XMLParser, HandsTheInsideOfAnElementToAnotherDelegate) {
    Owner owner;
    TQXMLParserImp parser("<r><handed k='v'><c>t</c><d/></handed><after/></r>");
    parser.setDelegate(&owner);
    ASSERT_TRUE(parser.parse());
    // The end of the handed element comes back to the owner, although its inside went to the
    // helper: the owner sees both tags and nothing between them.
    EXPECT_EQ(owner.events, (Events{"start r", "start handed k=v", "end handed", "start after", "end after", "end r"}));
    EXPECT_EQ(owner.helper.events, (Events{"start c", "text t", "end c", "start d", "end d"}));
    EXPECT_EQ(parser.delegate(), &owner);
}

TEST(XMLParser, RefusedEventsAndAbortStopTheParse) {
    for (bool useAbort : {false, true}) {
        TQXMLParserImp parser("<r><a/><stop x='1'/><after/></r>");
        Refuser refuser(useAbort ? &parser : nullptr);
        parser.setDelegate(&refuser);
        EXPECT_FALSE(parser.parse());
        EXPECT_EQ(parser.error().code(), TQXMLDelegateAbortedError);
        // Offset 7 is the < of the stop tag, after the 3 bytes of <r> and the 4 of <a/>. Both ways
        // of stopping point to the tag whose event was being handled.
        EXPECT_EQ(parser.lastOffset(), 7u);
        // The stop element closes itself, yet no end event follows its start, and nothing after it
        // is read.
        EXPECT_EQ(refuser.events, (Events{"start r", "start a", "end a", "start stop x=1"}));
    }
}

TEST(XMLParser, LimitsDepthAndLength) {
    const Result shallow = parse("<a><a><a></a></a></a>", 3);
    EXPECT_TRUE(shallow.ok);
    const Result deep = parse("<a><a><a><a></a></a></a></a>", 3);
    EXPECT_FALSE(deep.ok);
    EXPECT_EQ(deep.code, TQXMLNestingTooDeepError);
    // Three open elements are allowed. The fourth <a> begins after three tags of 3 bytes and is
    // the one refused.
    EXPECT_EQ(deep.offset, 9u);

    QByteArray nested;
    for (int i = 0; i < 100000; ++i) nested += "<a>";
    const Result r = parse(nested);
    EXPECT_EQ(r.code, TQXMLNestingTooDeepError);
    // Each level within the limit gives one start event and the refused one gives none, so the
    // count equals the limit.
    EXPECT_EQ(r.events.size(), TQXMLParserImp::kDefaultMaximumDepth);

    TQXMLParserImp big("<a>0123456789</a>");
    big.setMaximumLength(10);
    EXPECT_FALSE(big.parse());
    EXPECT_EQ(big.error().code(), TQXMLDocumentTooLargeError);
    EXPECT_EQ(TQXMLParserImp::errorCodeString(TQXMLDocumentTooLargeError), QStringLiteral("Document too large"));
}

TEST(XMLSyntaxParser, RunsWithoutADelegate) {
    TQXMLSyntaxParser tokenizer;
    // The tokenizer does not match opening and closing tags, so the surplus </b> passes here,
    // while TQXMLParserImp reports an error for a lone </a>.
    tokenizer.setXMLData("<a x='1'>t&amp;<!--c--><![CDATA[d]]><?p q?></a></b>");
    EXPECT_TRUE(tokenizer.parse());
    // The same tokenizer takes new data after a parse. This tag is cut off, so the offset is the
    // length of the data, 8.
    tokenizer.setXMLData("<a x='1'");
    EXPECT_FALSE(tokenizer.parse());
    EXPECT_EQ(tokenizer.lastOffset(), 8u);
    EXPECT_TRUE(matchString("abc", 3, "ab"));
    // Data shorter than the text looked for is no match, even though all of its characters agree.
    EXPECT_FALSE(matchString("ab", 2, "abc"));
}

// More names and values than the parser keeps decoded, each repeated: every start, attribute and
// end gives its own text, however the texts it keeps are replaced.
TEST(XMLParser, ManyRepeatedNamesAndValuesEachReadAsThemselves) {
    QByteArray xml = "<r>";
    std::vector<std::string> expected{"start r"};
    // The second pass asks for every name and value again after 599 others have been read, when
    // the kept texts may have been replaced. Each element has a name, attribute and value of its
    // own, such as e7, a7 and v7, so a mixed-up text shows at once.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 600; ++i) {
            const std::string n = std::to_string(i);
            xml += QByteArray::fromStdString("<e" + n + " a" + n + "='v" + n + "'/>");
            expected.push_back("start e" + n + " a" + n + "=v" + n);
            expected.push_back("end e" + n);
        }
    }
    xml += "</r>";
    expected.push_back("end r");
    const Result r = parse(xml);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.events, expected);
}

// Values of every length about the longest one the tokenizer keeps decoded, plain or with a
// reference at their start or end, in either quote and each twice, read as themselves; one left
// open fails at the end of the data.
TEST(XMLParser, ValuesAboutTheLongestKeptOneReadAsThemselves) {
    QByteArray xml = "<r>";
    std::vector<std::string> expected{"start r"};
    for (int pass = 0; pass < 2; ++pass) {
        for (const char quote : {'\'', '"'}) {
            for (std::size_t length = 0; length <= 70; ++length) {
                const std::string plain(length, 'v');
                // Each pair is the value as it stands in the XML and as it should be read. At
                // length 2 the second pair writes &amp;vv and expects &vv. The first entry names
                // its type so that the others can be bare braces.
                for (const auto& [written, read] :
                     {std::pair{plain, plain}, {"&amp;" + plain, "&" + plain}, {plain + "&lt;", plain + "<"}}) {
                    xml += QByteArray::fromStdString("<e a=" + std::string(1, quote) + written + quote + "/>");
                    expected.push_back("start e a=" + read);
                    expected.push_back("end e");
                }
            }
        }
    }
    xml += "</r>";
    expected.push_back("end r");
    const Result r = parse(xml);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.events, expected);
    // The value has no closing quote. With 6 bytes before it and 80 in it, the error is expected
    // at offset 86, the end of the data.
    const QByteArray open = "<r a='" + QByteArray(80, 'v');
    const Result failed = parse(open);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.code, TQXMLUnexpectedEndOfFileError);
    EXPECT_EQ(failed.offset, std::uint64_t(open.size()));
}

namespace {

// Records every event and keeps the attributes of the elements whose names it is given.
class Keeper : public Recorder {
public:
    explicit Keeper(std::vector<std::string> kept) : keptNames_(std::move(kept)) {}
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& a) override {
        Recorder::parserDidStartElementAttributes(parser, name, a);
        // The base class has just recorded this element, so events.back() is its line. It is
        // stored with the attributes as a copy of what they held at that moment.
        if (std::find(keptNames_.begin(), keptNames_.end(), text(name)) != keptNames_.end())
            kept.emplace_back(events.back(), a);
        return true;
    }
    // Each reference keeps its dictionary alive after the event, so the parser may not fill the
    // same object again for a later element.
    std::vector<std::pair<std::string, Ref<const Dictionary>>> kept;

private:
    std::vector<std::string> keptNames_;
};

}  // namespace

// Each element has its own attributes, whether the delegate keeps those of the elements before it
// or lets them go; kept attributes stay as they were read, however many elements follow.
TEST(XMLParser, EachElementHasItsOwnAttributesKeptOrNot) {
    QByteArray xml = "<r>";
    std::vector<std::string> expected{"start r"};
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        // Every third element has three attributes and the others one, so a y or z left over from
        // an earlier element would show in the next line. The f and g elements have none and must
        // show none.
        const std::string more = i % 3 == 0 ? " y='" + n + "' z='z'" : "";
        xml += QByteArray::fromStdString("<e x='" + n + "'" + more + "><f/></e><g/>");
        expected.insert(expected.end(), {"start e x=" + n + (i % 3 == 0 ? " y=" + n + " z=z" : ""), "start f", "end f",
                                         "end e", "start g", "end g"});
    }
    xml += "</r>";
    expected.push_back("end r");
    // The first round keeps nothing and the second keeps the attributes of all 40 e elements. The
    // events must be the same both times.
    for (const std::vector<std::string>& keptNames : {std::vector<std::string>{}, {"e"}}) {
        Keeper keeper(keptNames);
        TQXMLParserImp parser(xml);
        parser.setDelegate(&keeper);
        EXPECT_TRUE(parser.parse());
        EXPECT_EQ(keeper.events, expected);
        EXPECT_EQ(keeper.kept.size(), keptNames.empty() ? 0u : 40u);
        for (const auto& [line, attributes] : keeper.kept) {
            // The line is built again from the kept dictionary after the whole parse, so any later
            // change to it would differ from the line recorded at the time.
            std::string now = "start e";
            for (const auto& [k, v] : *attributes) now += " " + text(k) + "=" + text(v->description());
            EXPECT_EQ(now, line);
        }
    }
}

namespace {

// Reads each start's attributes from the list: as written, the value of "a", and the dictionary
// of the elements named "keep" (asked for twice), which it keeps.
class ListReader : public TQEXMParserDelegate {
public:
    // Overrides the handler that takes the list, not the one that takes a dictionary, so a
    // dictionary is made only where this code asks for it.
    bool parserDidStartElementAttributeList(TQXMLParser&, const QString& name,
                                            const TQXMLAttributeList& attributes) override {
        std::string line = text(name) + ":";
        for (const TQXMLAttributeList::Attribute& attribute : attributes)
            line += " " + text(attribute.name) + "=" + text(attribute.value);
        // A null pointer means that the name is absent, which differs from an attribute with an
        // empty value.
        const QString* a = attributes.value(u"a");
        line += a ? " [a=" + text(*a) + "]" : " [no a]";
        // The names asked for differ from those present only in the last character or in length:
        // w:vax beside w:val, w:va as the beginning of both, and w:leadex beside w:leader and
        // w:leaderx. A lookup that compared just a part of the name would return a wrong value.
        if (name == u"n")
            for (const char16_t* wanted :
                 {u"w:val", u"w:vax", u"w:va", u"w:leader", u"w:leadex", u"abcd", u"abce", u"ab"}) {
                const QString* value = attributes.value(QStringView(wanted));
                line += " " + text(QString::fromUtf16(wanted)) + (value ? "=" + text(*value) : " none");
            }
        if (name == u"keep") {
            const Ref<const Dictionary> first = attributes.dictionary();
            // Asking again must give the same object, not a second copy. For an element without
            // attributes both are null.
            EXPECT_EQ(first.get(), attributes.dictionary().get());
            kept.push_back(first);
        }
        lines.push_back(line);
        return true;
    }
    std::vector<std::string> lines;
    std::vector<Ref<const Dictionary>> kept;
};

}  // namespace

// A delegate reading the list sees each element's own attributes as written, the value of a name
// written twice as the dictionary keeps it; the dictionary made on request holds what a
// dictionary-reading delegate gets, and stays as it was read once kept.
TEST(XMLParser, AttributeListsGiveEachElementsOwnAttributes) {
    // The first keep writes a twice: the list shows both 2 and 3 in their places, while looking up
    // a gives 3. More elements follow each keep, so attributes that were overwritten later would
    // be noticed.
    const QByteArray xml = "<r><e a='1' b='x'/><f/><keep a='2' c='a&amp;b' a='3'><e b='y'/></keep><keep/>"
                           "<keep z='0'/><n w:val='1' w:vax='2' w:leader='3' w:leaderx='4' abcd='5' ab='6'/></r>";
    ListReader reader;
    TQXMLParserImp parser(xml);
    parser.setDelegate(&reader);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(reader.lines,
              (std::vector<std::string>{"r: [no a]", "e: a=1 b=x [a=1]", "f: [no a]", "keep: a=2 c=a&b a=3 [a=3]",
                                        "e: b=y [no a]", "keep: [no a]", "keep: z=0 [no a]",
                                        "n: w:val=1 w:vax=2 w:leader=3 w:leaderx=4 abcd=5 ab=6 [no a] w:val=1 w:vax=2 "
                                        "w:va none w:leader=3 w:leadex none abcd=5 abce none ab=6"}));
    // The same document read by a delegate that takes dictionaries, as the model for the
    // dictionaries made on request.
    const Result read = parse(xml);
    ASSERT_EQ(reader.kept.size(), 3u);
    std::vector<std::string> kept;
    for (const Ref<const Dictionary>& attributes : reader.kept) {
        std::string line = "start keep";
        if (attributes)
            for (const auto& [k, v] : *attributes) line += " " + text(k) + "=" + text(v->description());
        kept.push_back(line);
    }
    // The indexes 5, 9 and 11 are the starts of the three keep elements, as each element before
    // them adds a start and an end event.
    EXPECT_EQ(kept, (std::vector<std::string>{read.events[5], read.events[9], read.events[11]}));
    // The second keep has no attributes, and its dictionary is null, not an empty one.
    EXPECT_FALSE(reader.kept[1]);
}

}  // namespace kavrit
