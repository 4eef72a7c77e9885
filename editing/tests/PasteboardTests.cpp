// The pasteboard wrapper over memory, and the text editor's copy, cut and paste: the types a copy
// writes, the order a paste reads them in, smart spaces, tracked text, flattening, and text from
// other programs (RTF, CRLF plain text; HTML as the editing platform reads it).

#include "editing/TQEditingPlatform.h"
#include "editing/TQPasteboardObjects.h"

#include "editing/tests/EditingTestSupport.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/vocabulary/TQInlineExtents.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQTagSet.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSectionStyle.h"

#include "model/vocabulary/TQEnum.h"

#include "base/TQValueTypes.h"

#include "platform/graphics/TQPNGCoding.h"
#include "platform/graphics/TQPixelImage.h"

#include <QMimeData>
#include <QUrl>

#include <optional>

namespace kavrit::editing_test {
namespace {

// An editing platform that reads any HTML as the RTF of the word "html".
struct HTMLAsAWord final : TQEditingPlatform {
    TQPasteboard& clipboard() const override { return general; }
    // The argument is ignored and the answer is fixed, so finding "html" in a pasted string shows
    // that the text came through the platform and not from the plain text item.
    QByteArray rtfDataWithPastedHTML(const QString&) const override { return "{\\rtf1\\ansi html}"; }
    std::unique_ptr<TQKeyboardLayout> serverKeyboardLayout() const override { return nullptr; }
    // Mutable because clipboard() is const but hands out a writable pasteboard; the tests also
    // fill it directly through a const platform.
    mutable TQMemoryPasteboard general;
};

// Gives -1 when the attribute is missing or is no TQEnum. A check that the result is not 1
// therefore also passes for a paragraph without any direction.
int directionAt(const TQString& s, std::uint64_t offset) {
    const auto* e = dynamic_cast<const TQEnum*>(s.attributesAtIndex(offset)->rawObjectForKey(xml_direction));
    return e ? e->value() : -1;
}

// Looks for "Bold" inside the generic face name, so a combined face containing that word counts as
// well. A missing font, or a font without a face, counts as not bold.
bool isBoldAt(const TQString& s, std::uint64_t offset) {
    const auto* font = s.attributesAtIndex(offset)->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    return font && TQCharacterFont::faceNameToGenericFaceName(font->face().value_or(QString())).contains(u"Bold");
}

class Pasteboard : public EditorFixture {
protected:
    // The editor's string with the selection's text pasted over a caret at offset.
    void pasteAt(std::uint64_t offset, TQPasteboard& from) {
        // The empty range makes the paste a pure insertion that replaces nothing. A failed
        // assertion here leaves only this helper, and the calling test runs on.
        editor.setSelectedRange({offset, 0});
        ASSERT_TRUE(editor.pasteFromPasteboard(from, false));
    }
    // Passed to the editor explicitly, and separate from the clipboard that a bound platform
    // supplies.
    TQMemoryPasteboard memory;
};

TEST(PasteboardWrapper, CollectedItemsReplaceTheContentsAndALaterItemOfATypeWins) {
    TQMemoryPasteboard pasteboard;
    // Gives the pasteboard earlier contents, so the test can see that collecting leaves them
    // readable and that endAdd replaces them.
    pasteboard.setStringForType(QStringLiteral("old"), kTQStringPasteboardType);
    pasteboard.startAdd();
    pasteboard.addString(QStringLiteral("first"), kTQStringPasteboardType);
    pasteboard.addData("{\\rtf1 x}", kTQRTFPasteboardType);
    // The second string takes the place of the first under the same type, which is why three
    // additions end as two items.
    pasteboard.addString(QStringLiteral("second"), kTQStringPasteboardType);
    EXPECT_EQ(pasteboard.plainString(), u"old") << "nothing is written before endAdd";
    pasteboard.endAdd();
    EXPECT_EQ(pasteboard.items().size(), 2u);
    EXPECT_EQ(pasteboard.plainString(), u"second");
    // HTML is asked for first but is not held, so the answer falls to the next type in the
    // requested list.
    EXPECT_EQ(pasteboard.availableTypeFromArray({kTQHTMLPasteboardType, kTQRTFPasteboardType}), kTQRTFPasteboardType);
    pasteboard.clear();
    EXPECT_TRUE(pasteboard.isEmpty());
}

// Another program's data holds a picture for pasting when it has an image type or names a picture
// file; other files name nothing the paste reads.
TEST(PasteboardWrapper, AnotherProgramsDataHoldsAPictureOfAnImageTypeOrAPictureFile) {
    // The rows separate the two ways to qualify. An image MIME type is enough by itself; a URL
    // must be a local file with a picture extension, where upper case counts too, while a web
    // address does not qualify even when it ends in .png.
    const struct {
        const char* name;
        QList<QUrl> urls;
        const char* mime;
        bool image;
    } cases[] = {
        {"nothing", {}, nullptr, false},
        {"a PNG", {}, "image/png", true},
        {"a picture file", {QUrl::fromLocalFile(QStringLiteral("/tmp/photo.JPG"))}, nullptr, true},
        {"a text file", {QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))}, nullptr, false},
        {"a picture on the web", {QUrl(QStringLiteral("https://example.org/a.png"))}, nullptr, false},
    };
    for (const auto& c : cases) {
        QMimeData data;
        if (!c.urls.isEmpty()) data.setUrls(c.urls);
        // The bytes are no real PNG, so the answer has to come from the MIME type and not from
        // decoding the data.
        if (c.mime) data.setData(QString::fromLatin1(c.mime), "png");
        EXPECT_EQ(TQMimeDataPasteboard(&data).hasImage(), c.image) << c.name;
    }
}

TEST_F(Pasteboard, CopyWritesModelTextRTFPlainTextAndAfterAWordSelectionTheSmartMarker) {
    setText(QStringLiteral("alpha beta gamma"));
    // The second argument makes this a double click. Offset 7 lies inside "beta", which spans 6 to
    // 9, and selecting by word is what makes the copy add the smart marker.
    click(7, 2);  // "beta"
    editor.copyToPasteboard(memory);
    for (const QString& type : {kTQKavritAttributedStringPasteboardType, kTQRTFPasteboardType, kTQStringPasteboardType,
                                kTQSmartPastePasteboardType})
        EXPECT_TRUE(memory.hasType(type)) << type.toStdString();
    EXPECT_EQ(memory.plainString(), u"beta");
    EXPECT_TRUE(memory.dataForType(kTQRTFPasteboardType).startsWith("{\\rtf1"));

    // Between two words the pasted word gets a space on each side.
    pasteAt(5, memory);
    // The caret at 5 stood between "alpha" and the space after it. One space is added in front of
    // the pasted word, and the existing one serves behind it.
    EXPECT_EQ(plain(), u"alpha beta beta gamma");

    // This covers exactly the word "alpha", but as a set range. The marker therefore depends on
    // how the selection was made and not on whether its ends fall on word boundaries.
    editor.setSelectedRange({0, 5});
    editor.copyToPasteboard(memory);
    EXPECT_FALSE(memory.hasType(kTQSmartPastePasteboardType)) << "a dragged range is no word selection";
    // The pasteboard still holds "alpha" from the copy above, so the empty result shows that
    // copying a caret clears old contents instead of leaving them.
    editor.setSelectedRange({3, 0});
    editor.copyToPasteboard(memory);
    EXPECT_TRUE(memory.isEmpty()) << "a caret copies nothing";
}

TEST_F(Pasteboard, TrackedTextCopiesAsAcceptedAndDeletedTextAloneCopiesNothing) {
    owner.setChangeAuthor(makeRef<TQChangeAuthor>(QStringLiteral("Ruth"), nullptr, 1, true));
    setText(QStringLiteral("one two three"));
    editor.setSelectedRange({4, 3});
    editor.deleteBackward();
    ASSERT_EQ(plain(), u"one two three") << "shown as a deletion";
    // The range {4, 3} now covers nothing but characters tracked as deleted. Taken as accepted
    // they leave no text, so no type is written at all.
    editor.setSelectedRange({4, 3});
    editor.copyToPasteboard(memory);
    EXPECT_TRUE(memory.isEmpty());

    editor.setSelectedRange({0, 13});
    editor.copyToPasteboard(memory);
    // Of 13 characters the 3 deleted ones drop out. The spaces on both sides of "two" were not
    // deleted, so both remain and the copy has a double space.
    EXPECT_EQ(memory.plainString(), u"one  three");
}

TEST_F(Pasteboard, PasteTakesTheFirstUsableTypeAndBeepsWithoutOne) {
    // Static so that the lambda can reach it without a capture, which lets it serve as a plain
    // function for the hook.
    static int beeps = 0;
    const ScopedHook<TQSystemBeepFunction> beep(TQSystemBeepHook(), [] { ++beeps; });
    const HTMLAsAWord htmlAsAWord;
    const struct {
        const char* name;
        // Where a row has several items they are added with the plain text first, so the expected
        // winner comes from the editor's order of preference and not from the order of the items.
        std::vector<std::pair<QString, QByteArray>> items;
        bool readsHTML;  // through the platform above, else through none
        const char* pasted;
    } cases[] = {
        {"RTF before HTML and text",
         {{kTQStringPasteboardType, "text"},
          {kTQHTMLPasteboardType, "<p>html</p>"},
          {kTQRTFPasteboardType, "{\\rtf1\\ansi rtf}"}},
         true,
         "rtf"},
        {"HTML before text", {{kTQStringPasteboardType, "text"}, {kTQHTMLPasteboardType, "<p>html</p>"}}, true, "html"},
        {"HTML no platform reads gives way to text",
         {{kTQStringPasteboardType, "text"}, {kTQHTMLPasteboardType, "<p>html</p>"}},
         false,
         "text"},
        {"text", {{kTQStringPasteboardType, "text"}}, false, "text"},
    };
    for (const auto& c : cases) {
        // Binds the platform for one row at most. The optional is destroyed at the end of each
        // pass, so a row that does not read HTML runs without it.
        std::optional<ScopedHook<const TQEditingPlatform*>> platform;
        if (c.readsHTML) platform.emplace(TQEditingPlatformHook(), &htmlAsAWord);
        setText(QString());
        memory.startAdd();
        for (const auto& [type, data] : c.items) memory.addData(data, type);
        memory.endAdd();
        EXPECT_TRUE(editor.pasteFromPasteboard(memory, false)) << c.name;
        EXPECT_EQ(plain(), QString::fromLatin1(c.pasted)) << c.name;
    }
    // This replaces everything on the pasteboard; had the "text" of the last row survived, the
    // paste would have succeeded.
    memory.setDataForType("x", kTQKavritImageDataPasteboardType);
    EXPECT_FALSE(editor.pasteFromPasteboard(memory, false));
    // One beep in total also shows that none of the rows above beeped, including the one that fell
    // back from HTML to text.
    EXPECT_EQ(beeps, 1);
}

TEST_F(Pasteboard, TextFromOtherProgramsKeepsDirectionEmphasisAndParagraphs) {
    const QString hebrew = QStringLiteral("שלום");
    const struct {
        const char* name;
        QString type;
        QByteArray data;
        QString text;
        // The RTF text has four Hebrew letters and a paragraph end at offsets 0 to 4, so "bold"
        // begins at 5.
        std::uint64_t rtlOffset, boldOffset;  // kNotFound: not checked
    } cases[] = {
        {"RTF", kTQRTFPasteboardType,
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\pard\\rtlpar\\f0 \\u1513?\\u1500?\\u1493?\\u1501?"
         "\\par\\pard\\ltrpar {\\b bold} text\\par}",
         hebrew + QStringLiteral("\rbold text\r"), 0, 5},
        {"CRLF text", kTQStringPasteboardType, "one\r\ntwo\r\n", QStringLiteral("one\rtwo\r"), kNotFound, kNotFound},
    };
    for (const auto& c : cases) {
        setText(QString());
        memory.setDataForType(c.data, c.type);
        EXPECT_TRUE(editor.pasteFromPasteboard(memory, false)) << c.name;
        EXPECT_EQ(plain(), c.text) << c.name;
        if (c.rtlOffset != kNotFound) {
            EXPECT_EQ(directionAt(*string, c.rtlOffset), 1) << c.name;
            // The bold offset doubles as the sample of the left-to-right paragraph, so a row that
            // sets rtlOffset must set boldOffset as well.
            EXPECT_NE(directionAt(*string, c.boldOffset), 1) << c.name;
        }
        if (c.boldOffset != kNotFound) {
            EXPECT_TRUE(isBoldAt(*string, c.boldOffset)) << c.name;
            // Five further on is offset 10, the "t" of "text", past the bold word at 5 to 8 and
            // the space at 9. Emphasis must end with its RTF group.
            EXPECT_FALSE(isBoldAt(*string, c.boldOffset + 5)) << c.name;
        }
    }
}

TEST_F(Pasteboard, CutTakesTheTextAndPastingPlainTextIntoAFieldJoinsParagraphs) {
    setText(QStringLiteral("one\rtwo"));
    // All seven characters, the paragraph end included, so that the copied text has two paragraphs
    // to join.
    editor.setSelectedRange({0, 7});
    editor.cutToPasteboard(memory);
    EXPECT_EQ(plain(), QString());
    EXPECT_EQ(memory.plainString(), u"one\rtwo");
    // Keeps the cut and the paste apart for undo. The single undo below takes back the paste alone
    // and leaves the empty string, not the text from before the cut.
    beat();

    // With paragraphs not allowed, the carriage return in the pasted text becomes a space.
    editor.setStringModelProvider(string.get(), {.allowParagraphs = false});
    EXPECT_TRUE(editor.pastePlainTextFromPasteboard(memory, false));
    EXPECT_EQ(plain(), u"one two");
    undo.undo();
    EXPECT_EQ(plain(), QString()) << "a paste undoes in one step";
}

TEST_F(Pasteboard, ATaggedSectionCutAtTheEndIsPastedWithItsBreak) {
    setText(QStringLiteral("one") + QChar(TQSectionBreakCharacter) + QStringLiteral("two"));
    // A document's text: a page style and section styles throughout.
    auto page = makeRef<TQPageStyle>(QStringLiteral("Page"), ObjectRef(body), ObjectRef(characters));
    styleSet->addPageStyle(page);
    // The attributes go straight into the string's storage, before the provider below is set with
    // page and section attributes turned on.
    AttributedString& text = string->skankyGetMutableAttributedString();
    text.addAttributesRange(
        Dictionary{{kPageStyleKey, page}, {kSectionStyleKey, TQSectionStyle::defaultSectionStyle()}},
        {0, text.length()});
    text.addAttributeValueRange(kSectionTagKey, TQTag::tagWithValue("t"), {4, 4});
    editor.setStringModelProvider(
        string.get(), {.allowNormalInlines = true, .allowParagraphs = true, .pageAndSectionAttributes = true});
    // Offsets 4 to 6 are "two", and the break at 3 stays outside the selection. The cut therefore
    // leaves "one" with its break.
    editor.setSelectedRange({4, 3});
    editor.cutToPasteboard(memory);
    EXPECT_EQ(plain(), QStringLiteral("one") + QChar(TQSectionBreakCharacter));
    pasteAt(0, memory);
    // The break after "two" was not among the cut characters. Pasting at the start has to supply
    // it, or the pasted section would run into "one".
    EXPECT_TRUE(plain().startsWith(QStringLiteral("two") + QChar(TQSectionBreakCharacter))) << plain().toStdString();
}

TEST_F(Pasteboard, MenuCommandsAreEnabledByTheSelectionAndWhatTheStringAllows) {
    using Command = TQTextEditor::PasteboardCommand;
    const HTMLAsAWord platform;
    // Declared after the platform so that it is destroyed first, and the hook does not point at a
    // destroyed platform.
    const ScopedHook<const TQEditingPlatform*> bound(TQEditingPlatformHook(), &platform);
    editor.makeAttributeEditors();
    // Copied text on the clipboard: every paste command has something to read.
    editor.setSelectedRange({1, 2});
    editor.copyToPasteboard(platform.general);
    // A caret turns off copy and cut, which need characters. Pasting paragraph attributes stays
    // on, since a caret still stands in a paragraph that can take them.
    editor.setSelectedRange({1, 0});
    EXPECT_FALSE(editor.validatePasteboardCommand(Command::copy));
    EXPECT_FALSE(editor.validatePasteboardCommand(Command::cut));
    EXPECT_TRUE(editor.validatePasteboardCommand(Command::pasteParagraphAttributes));
    editor.setSelectedRange({1, 2});
    EXPECT_TRUE(editor.validatePasteboardCommand(Command::copy));
    EXPECT_TRUE(editor.validatePasteboardCommand(Command::lookupInDictionary));
    EXPECT_TRUE(editor.validatePasteboardCommand(Command::copyCharacterAttributes));
    // List attributes belong to paragraphs, so their paste goes off with them. Plain text can
    // still go into such a string, as its paragraphs are joined.
    editor.setStringModelProvider(string.get(), {.allowParagraphs = false});
    EXPECT_FALSE(editor.validatePasteboardCommand(Command::pasteListAttributes));
    EXPECT_TRUE(editor.validatePasteboardCommand(Command::pastePlainText));
}

TEST_F(Pasteboard, PasteCommandsAreEnabledOnlyByWhatTheClipboardHoldsThatTheyRead) {
    using Command = TQTextEditor::PasteboardCommand;
    const HTMLAsAWord platform;
    const ScopedHook<const TQEditingPlatform*> bound(TQEditingPlatformHook(), &platform);
    editor.makeAttributeEditors();
    // The paste commands a row enables.
    enum Enabled : unsigned { none = 0, paste = 1, plainText = 2, characterAttributes = 4, paragraphAttributes = 8 };
    // Payloads such as "xml" and "png" are not valid data of their types, so a command is enabled
    // by the types present and not by reading the contents. The RTF row leaves plain text pasting
    // off because no string item is there.
    const struct {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> items;
        unsigned enabled;
    } cases[] = {
        {"nothing", {}, none},
        {"a type no editor reads", {{QStringLiteral("application/x-other"), "x"}}, none},
        {"the smart-paste marker alone", {{kTQSmartPastePasteboardType, ""}}, none},
        {"plain text", {{kTQStringPasteboardType, "text"}}, paste | plainText},
        {"RTF", {{kTQRTFPasteboardType, "{\\rtf1 x}"}}, paste},
        {"HTML, read through the platform", {{kTQHTMLPasteboardType, "<p>x</p>"}}, paste},
        {"a picture", {{QStringLiteral("image/png"), "png"}}, paste},
        {"the program's model text",
         {{kTQKavritAttributedStringPasteboardType, "xml"}},
         paste | characterAttributes | paragraphAttributes},
        {"character attributes", {{kTQKavritCharacterAttributesPasteboardType, "xml"}}, paste | characterAttributes},
        {"paragraph attributes", {{kTQKavritParagraphAttributesPasteboardType, "xml"}}, paste | paragraphAttributes},
        {"a citation", {{kTQKavritCitationPasteboardType, "xml"}}, paste},
        {"a text box", {{kTQKavritTextBoxPasteboardType, "xml"}}, paste},
    };
    for (const auto& c : cases) {
        // The commands take no pasteboard argument, so the rows go through the bound platform's
        // clipboard. Collecting also drops the previous row, and the row without items ends with
        // an empty clipboard.
        platform.general.startAdd();
        for (const auto& [type, data] : c.items) platform.general.addData(data, type);
        platform.general.endAdd();
        // The mask test is compared with 0 to give a bool; the masked value itself could be 2, 4
        // or 8 and would not equal true.
        EXPECT_EQ(editor.validatePasteboardCommand(Command::paste), (c.enabled & paste) != 0) << c.name;
        EXPECT_EQ(editor.validatePasteboardCommand(Command::pastePlainText), (c.enabled & plainText) != 0) << c.name;
        EXPECT_EQ(editor.validatePasteboardCommand(Command::pasteCharacterAttributes),
                  (c.enabled & characterAttributes) != 0)
            << c.name;
        EXPECT_EQ(editor.validatePasteboardCommand(Command::pasteParagraphAttributes),
                  (c.enabled & paragraphAttributes) != 0)
            << c.name;
    }

    // What the string may not hold, and HTML where no platform reads it, enable nothing.
    memory.setDataForType("png", QStringLiteral("image/png"));
    // The picture is accepted under the fixture's own options. The same data is refused after the
    // next line, so the change comes from the provider's options alone.
    EXPECT_TRUE(editor.canPasteFromPasteboard(memory));
    editor.setStringModelProvider(string.get(), {.allowParagraphs = true});
    EXPECT_FALSE(editor.canPasteFromPasteboard(memory)) << "no inlines here";
    memory.setDataForType("xml", kTQKavritCitationPasteboardType);
    EXPECT_FALSE(editor.canPasteFromPasteboard(memory)) << "no citations here";
    memory.setStringForType(QStringLiteral("<p>x</p>"), kTQHTMLPasteboardType);
    EXPECT_TRUE(editor.canPasteFromPasteboard(memory)) << "read through the platform bound above";
    {
        // The inner hook hides the platform only within these braces. The pasteboard still holds
        // the HTML accepted just above, so the missing platform alone causes the refusal.
        const ScopedHook<const TQEditingPlatform*> unbound(TQEditingPlatformHook(), nullptr);
        EXPECT_FALSE(editor.canPasteFromPasteboard(memory));
    }
}

TEST_F(Pasteboard, PicturesAndTheProgramsImagesBecomeInlineImagesWhereInlinesAreAllowed) {
    TQPixelImage pixels(8, 4);
    pixels.fill(0xffff0000);
    const QByteArray png = TQEncodePNG(pixels);
    // The frame is 40 wide while the picture has only 8 pixels across, so a pasted width of 40 can
    // come only from the archived object and not from the image data.
    const Ref<TQInlineImage> archived =
        TQInlineImage::scalingInlineImage(makeRef<TQImageData>(Data::with(png), QStringLiteral("png")), {40, 20}, 0);
    const struct {
        const char* name;
        QString type;
        QByteArray data;
        // For the foreign picture the expected width is asked of TQImageData, because the frame is
        // measured in points and need not equal the pixel count.
        double width;
    } cases[] = {
        {"a picture of another program at its size in points", QStringLiteral("image/png"), png,
         TQImageData(Data::with(png), QStringLiteral("png")).imageSize().width},
        {"the program's own image", kTQKavritImagePasteboardType, TQPasteboardArchiveOfObject(*archived, "image"), 40},
    };
    for (const auto& c : cases) {
        // The second row begins after the first has set a provider without inlines, yet expects an
        // image. Setting the text therefore has to come first here, as it brings back options that
        // allow inlines.
        setText(QStringLiteral("ab"));
        memory.startAdd();
        memory.addData(c.data, c.type);
        // The plain text beside the picture must lose where inlines are allowed, and is the
        // fallback in the second half of the pass.
        memory.addString(QStringLiteral("alt"), kTQStringPasteboardType);
        memory.endAdd();
        pasteAt(1, memory);
        ASSERT_EQ(string->getCharacterAtIndex(1), TQGraphicObjectCharacter) << c.name;
        // The object character is only a placeholder in the text; the image itself hangs on it as
        // an attribute.
        const auto* image = string->attributesAtIndex(1)->valueForKey<TQInlineImage>(kInlineElementObjectKey);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->frameSize().width, c.width) << c.name;

        setText(QStringLiteral("ab"));
        // Must follow setText, which would otherwise undo the restriction. The same pasteboard
        // then yields "alt" between "a" and "b".
        editor.setStringModelProvider(string.get(), {.allowParagraphs = true});
        pasteAt(1, memory);
        EXPECT_EQ(plain(), u"aaltb") << c.name << ": no inlines here, the text instead";
    }
}

TEST_F(Pasteboard, NotesPastedWhereNormalInlinesAreNotAllowedBecomeText) {
    // The pieces borrow the attributes of the fixture's own first character, so the built text
    // carries the same styles as text in the editor. They must be taken before setText empties the
    // string.
    auto text =
        makeRef<AttributedString>(QStringLiteral("see "), AttributedString::Attributes(string->attributesAtIndex(0)));
    auto noteText = makeRef<AttributedString>(QStringLiteral("the note") + QChar(TQEndOfTextCharacter),
                                              AttributedString::Attributes(string->attributesAtIndex(0)));
    auto mark = makeRef<AttributedString>(QString(QChar(TQNoteCharacter)),
                                          AttributedString::Attributes(string->attributesAtIndex(0)));
    // A note is one character in the main text with the note object as its attribute. Its own
    // text, closed by an end-of-text character, lives in that object.
    mark->addAttributeValueRange(kInlineNoteKey, TQNote::noteWithTextStream(*noteText, nullptr), {0, 1});
    text->appendAttributedString(*mark);
    setText(QString());
    // Inserted while inlines are still allowed, so that the copy holds a real note. The
    // restriction comes only before the paste.
    editor.insertAttributedCharactersAtSelection(*text, false, {}, false);
    editor.selectAll();
    editor.copyToPasteboard(memory);

    setText(QString());
    editor.setStringModelProvider(string.get(), {.allowNormalInlines = false, .allowParagraphs = true});
    EXPECT_TRUE(editor.pasteFromPasteboard(memory, false));
    EXPECT_FALSE(plain().contains(QChar(TQNoteCharacter)));
    // The note's text stands where its mark was, directly after "see ". Only the start is
    // compared, which leaves open what follows the note's text.
    EXPECT_TRUE(plain().startsWith(u"see the note")) << plain().toStdString();
}

TEST_F(Pasteboard, ACopiedCitationTravelsAloneAndJoinsTheCitationItIsPastedAfter) {
    setText(QStringLiteral("see "));
    editor.setSelectedRange({4, 0});
    editor.insertExternalCitationAtSelection(*TQExternalCitation::citationWithTempCitation(AttributedString(
                                                 QStringLiteral("Smith"), string->attributesAtIndex(0))),
                                             false);
    // The citation was inserted at offset 4, after "see ". Its length is looked up instead of
    // assumed, and the whole run must be selected for the copy to count as a citation.
    const Range run = getCitationRangeAtOffset(string->attributedString(), 4);
    editor.setSelectedRange(run);
    ASSERT_TRUE(editor.selectionIsCitation());
    editor.copyToPasteboard(memory);
    EXPECT_EQ(memory.plainString(), u"{Smith}");
    // Without the model text type the paste cannot treat this as ordinary text, and reads the
    // citation itself.
    EXPECT_FALSE(memory.hasType(kTQKavritAttributedStringPasteboardType));
    // The caret stands directly behind the citation, with nothing between. That makes the two
    // citations merge into one.
    pasteAt(MaxRange(run), memory);
    const auto* joined = string->attributesAtIndex(4)->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
    ASSERT_TRUE(joined);
    // Offset 4 still starts the run, and its object now holds both entries, separated by a
    // semicolon: "Smith" and "Smith" give "Smith;Smith".
    EXPECT_EQ(joined->tempCitation()->string(), u"Smith;Smith");
}

TEST_F(Pasteboard, CharacterAttributesPasteFromCopiedTextsFirstCharacter) {
    setText(QStringLiteral("bold plain"));
    editor.makeAttributeEditors();
    editor.setSelectedRange({0, 4});
    ASSERT_TRUE(editor.performKeyEquivalent({QLatin1Char('b'), true}));
    ASSERT_TRUE(isBoldAt(*string, 0));
    // Neither this copy nor the converted paste below names a pasteboard, so the two have to meet
    // on the editor's default one.
    editor.copy();
    editor.setSelectedRange({5, 5});
    EXPECT_TRUE(editor.kavritPasteConverted(TQPasteboardConversion::CharacterAttributes));
    // Offset 7 is the "a" of "plain", well inside the target range {5, 5}, so the bold did not
    // just reach the first character.
    EXPECT_TRUE(isBoldAt(*string, 7));
    EXPECT_EQ(plain(), u"bold plain") << "only the attributes";
}

TEST_F(Pasteboard, TypedCitationTextBecomesACitationBetweenItsPrefixAndSuffix) {
    // The prefix and suffix stand before the first and after the second end-of-text character.
    memory.setStringForType(QStringLiteral("see \u0003{Smith, 2001}\u0003 p. 4"),
                            kTQKavritExternalCitationPasteboardType);
    setText(QString());
    EXPECT_TRUE(editor.pasteFromPasteboard(memory, false));
    const QString t = plain();
    ASSERT_TRUE(t.startsWith(u"see ") && t.endsWith(u" p. 4")) << t.toStdString();
    // "see " takes offsets 0 to 3, so the citation starts at 4. Its braces only mark it in the
    // typed text and are missing from the stored citation.
    const auto* citation = string->attributesAtIndex(4)->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
    ASSERT_TRUE(citation);
    EXPECT_EQ(citation->tempCitation()->string(), u"Smith, 2001");
}

}  // namespace
}  // namespace kavrit::editing_test
