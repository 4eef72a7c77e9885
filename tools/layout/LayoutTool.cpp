// The line-setting command of kavrit-layout.

#include "tools/layout/LayoutTool.h"

#include "startup/front/ProgramTexts.h"

#include "startup/KavritStartUp.h"

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/TQParagraphLineLoop.h"
#include "layout/hyphenation/TQHyphenationManager.h"

#include "strikes/TQRenderOptions.h"

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

#include "platform/graphics/TQGraphicsContext.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace kavrit {

namespace {

constexpr double kFontSize = 12;
constexpr double kImageMargin = 10;
// Pixels a point in the image.
constexpr double kImageScale = 2;
// The largest frame the command sets: wider lines would make images no viewer opens.
constexpr double kMostWidth = 10000;

// The command line of "lines" as parse reads it; the initial values hold for options that are not
// given.
struct Options {
    double width = 300;
    // 0 start, 1 centre, 2 end, 3 justified; the number is passed to TQParagraphAlignment as it
    // is.
    std::int32_t alignment = 0;
    QString hyphenate;
    QString font = QStringLiteral("DejaVuSerif");
    QString text;
    QString textFile;
    // Tells an empty text argument, which is valid, from none at all.
    bool haveText = false;
    QString png;
    // What is wrong with the command line, when parse answers false.
    QString problem;
};

int usage(QString& err) {
    err += QString::fromLatin1(kKavritLayoutUsage);
    return 2;
}

// Fills the options from the arguments. False means the usage text is due, with a reason in
// problem just where an option was not understood; a bad value or a second text leaves it empty.
bool parse(const QStringList& a, Options* o) {
    if (a.isEmpty() || a[0] != QLatin1String("lines")) return false;
    for (qsizetype i = 1; i < a.size(); ++i) {
        const QString& arg = a[i];
        // An option that stands last has no value, matches none of the option branches and is
        // refused at the end. The value itself is not examined for dashes: "--font --png" takes
        // "--png" as the font name.
        const bool hasValue = i + 1 < a.size();
        if (arg == QLatin1String("--width") && hasValue) {
            bool ok = false;
            o->width = a[++i].toDouble(&ok);
            // The negated comparison also refuses NaN, for which "greater than 0" is false.
            if (!ok || !(o->width > 0) || o->width > kMostWidth) return false;
        } else if (arg == QLatin1String("--align") && hasValue) {
            const QString v = a[++i];
            if (v == QLatin1String("start"))
                o->alignment = 0;
            else if (v == QLatin1String("centre") || v == QLatin1String("center"))
                o->alignment = 1;
            else if (v == QLatin1String("end"))
                o->alignment = 2;
            else if (v == QLatin1String("justified"))
                o->alignment = 3;
            else
                return false;
        } else if (arg == QLatin1String("--hyphenate") && hasValue) {
            o->hyphenate = a[++i];
        } else if (arg == QLatin1String("--font") && hasValue) {
            o->font = a[++i];
        } else if (arg == QLatin1String("--text-file") && hasValue) {
            o->textFile = a[++i];
        } else if (arg == QLatin1String("--png") && hasValue) {
            o->png = a[++i];
        } else if (!arg.startsWith(QLatin1String("--")) && !o->haveText) {
            o->text = arg;
            o->haveText = true;
        } else {
            if (arg.startsWith(QLatin1String("--")))
                o->problem = QStringLiteral("unknown option %1, or one without its value").arg(arg);
            return false;
        }
    }
    // True when exactly one source is given: a text or a text file. Both or neither make the two
    // sides equal and give false.
    return o->haveText != !o->textFile.isEmpty();
}

// The dictionary name of NAME: a name the manager knows, else the title of the installed
// patterns of that locale.
QString dictionaryName(const QString& name) {
    if (TQHyphenationManager::sharedManager().hyphenationDictionaryWithName(name)) return name;
    // Matches by the file name of the patterns: "de" finds a seed whose source file is hyph_de.dic
    // and answers with that seed's title.
    for (const TQHyphenationSeed& seed : TQHyphenationManager::defaultSeeds())
        if (QFileInfo(seed.sourcePath).completeBaseName() == QStringLiteral("hyph_") + name) return seed.title;
    // Empty stands for not found, and the caller reports it.
    return {};
}

// The first character with a strong direction decides. Digits, spaces and punctuation are passed
// over, so "12 " before a Hebrew word is right to left; a paragraph without strong characters is
// left to right.
bool isRightToLeft(const QString& paragraph) {
    // Goes by code points, so that a character stored as a surrogate pair is looked up whole.
    for (char32_t c : paragraph.toUcs4()) {
        switch (TQUDBGetCharacaterDirection(c)) {
        case kTQBidiL: return false;
        case kTQBidiR:
        case kTQBidiAL:
        case kTQBidiHebrew: return true;
        default: break;
        }
    }
    return false;
}

// The text of a line as it is printed. Left-out characters still count in the line's range, so the
// text shown can be shorter than the length printed beside it.
QString lineText(const QString& model, const TQLineStrike& line) {
    const Range r = line.logicalRange();
    QString s = model.mid(qsizetype(r.location), qsizetype(r.length));
    QString shown;
    for (QChar c : s) {
        if (c == QChar(0x00AD)) continue;
        // Control characters, among them the return that closes a paragraph, would break the
        // one-line output; the range 0xF400 to 0xF8FF is left out as well.
        if (c.unicode() < 0x20 || (c.unicode() >= 0xF400 && c.unicode() < 0xF900)) continue;
        shown += c;
    }
    return shown;
}

}  // namespace

// Shared by the commands for a refused command line. An option is named when it starts with two
// dashes; with an empty or other argument the usage text stands alone. The answer is always 2.
int refuseArguments(const QString& option, const char* usage, QString& err) {
    if (option.startsWith(QLatin1String("--")))
        err += QStringLiteral("kavrit-layout: unknown option %1, or one without its value\n").arg(option);
    err += QString::fromLatin1(usage);
    return 2;
}

int runKavritLayout(const QStringList& arguments, QString& out, QString& err) {
    // Help and version are recognised as the sole argument. "lines --help" goes on to parse and is
    // refused there as an unknown option.
    if (arguments == QStringList{QStringLiteral("--help")} || arguments == QStringList{QStringLiteral("-h")}) {
        out += QString::fromLatin1(kKavritLayoutHelp);
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--version")}) {
        out += QStringLiteral("kavrit-layout %1\n").arg(QLatin1String(KAVRIT_VERSION));
        return 0;
    }
    // These commands read their own arguments; what is left must be "lines", the one command parse
    // accepts.
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("frame")) return runFrameCommand(arguments, out, err);
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("plan")) return runPlanCommand(arguments, out, err);
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("edit")) return runEditCommand(arguments, out, err);
    Options o;
    if (!parse(arguments, &o)) {
        // When the first word is not "lines", parse stops before it sets a reason, so the reason
        // is made here. With no arguments there is none and the usage text is printed alone.
        if (!arguments.isEmpty() && arguments[0] != QLatin1String("lines"))
            o.problem = arguments[0].startsWith(u'-')
                            ? QStringLiteral("unknown option %1").arg(arguments[0])
                            : QStringLiteral("unknown command %1 (lines, frame, plan or edit)").arg(arguments[0]);
        if (!o.problem.isEmpty()) err += QStringLiteral("kavrit-layout: %1\n").arg(o.problem);
        return usage(err);
    }

    QStringList paragraphs;
    if (!o.textFile.isEmpty()) {
        Error error;
        const std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(o.textFile, kMaxReadFileSize, &error);
        if (!data) {
            err += QStringLiteral("kavrit-layout: %1\n").arg(error.text());
            return 1;
        }
        QString all = QString::fromUtf8(*data);
        // The newline that ends a file closes its last line and does not open another: "a\nb\n"
        // gives two paragraphs. An empty file still gives one, empty paragraph.
        if (all.endsWith(QLatin1Char('\n'))) all.chop(1);
        for (QString line : all.split(QLatin1Char('\n'))) {
            // Lines ending in return and newline lose the return as well.
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            paragraphs.push_back(line);
        }
    } else {
        paragraphs = o.text.split(QLatin1Char('\n'));
    }

    TQFontManager& manager = TQFontManager::fontManager();
    QString family, face;
    // The character style below is made from family and face, so the PostScript name must be known
    // and also resolve to both.
    if (!manager.getFontWithPostscriptName(o.font) ||
        !manager.getFontFamilyFaceWithPostscriptName(&family, &face, o.font)) {
        err += QStringLiteral("kavrit-layout: no font %1\n").arg(o.font);
        return 1;
    }
    QString dictionary;
    // The name is looked up before any line is set, so an unknown dictionary fails with nothing
    // printed.
    if (!o.hyphenate.isEmpty()) {
        dictionary = dictionaryName(o.hyphenate);
        if (dictionary.isEmpty()) {
            err += QStringLiteral("kavrit-layout: no hyphenation dictionary %1\n").arg(o.hyphenate);
            return 1;
        }
    }

    Ref<Dictionary> styleAttributes = Dictionary::make();
    styleAttributes->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(o.alignment)), xml_alignment);
    // Hyphenation is switched on together with its dictionary; without a dictionary neither
    // attribute is set.
    if (!dictionary.isEmpty()) {
        styleAttributes->setObjectForKey(ObjectRef(TQBool::yes()), xml_hyphenate);
        styleAttributes->setObjectForKey(String::with(dictionary), xml_hyphenation_dictionary_name);
    }
    const Ref<TQParagraphStyle> style = TQParagraphStyle::make(
        QStringLiteral("kavrit-layout"), QStringLiteral("TQPS-kavrit-layout"), {}, styleAttributes.get());
    const Ref<TQCharacterStyle> characterStyle =
        TQCharacterStyle::withMainFontFamilyFaceSizeColor(family, face, kFontSize, TQColorValue::blackColor());

    // One model text: the paragraphs with their breaks, each with its direction.
    QString model;
    std::vector<Ref<Dictionary>> runs;
    AttributedString text;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        QString paragraph = paragraphs[p];
        // Break characters within a paragraph become spaces; otherwise the model would hold more
        // paragraphs than were given here.
        for (QChar& c : paragraph)
            if (TQUDBCharacterIsParagraphBreak(c.unicode())) c = QLatin1Char(' ');
        // The list is never empty, so the model text always ends with the end-of-text character
        // and the loop over it has something to set.
        paragraph += QChar(p + 1 < paragraphs.size() ? u'\r' : char16_t(TQEndOfTextCharacter));
        Ref<Dictionary> attributes = Dictionary::make();
        attributes->setObjectForKey(characterStyle, kCharacterStyleKey);
        attributes->setObjectForKey(style, xml_paragraph_style);
        attributes->setObjectForKey(
            ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(isRightToLeft(paragraph))), xml_direction);
        text.appendAttributedString(AttributedString(paragraph, attributes));
    }
    // The plain string has the same offsets as the attributed text, so a line's range can be cut
    // from it directly.
    model = text.string();

    TQLineSetter setter;
    setter.setFrameWidth(o.width);
    TQGlyphArrayRef glyphs(GG_Alloc());
    std::vector<Ref<TQLineStrike>> all;
    // Carried from line to line, and from one paragraph into the next, because a line's height
    // takes in the space after the line before it.
    double previousSpaceAfter = 0;
    for (std::uint64_t offset = 0; offset < text.length();) {
        // Each paragraph was appended with one attribute dictionary, so the attributes at its
        // first character hold for the whole of it.
        const TQEffectiveParagraphAttributes attributes(*text.attributesAtIndex(offset), nullptr);
        // The call fills the glyph array for the paragraph at offset and answers where the next
        // one starts: for "ab\ncd" that is 3, after a, b and the return.
        const std::uint64_t next =
            NEW_GetParagraphGlyphsAtOffset(text, offset, attributes.direction() == 1 ? 3 : 0, glyphs.get(), nullptr,
                                           nullptr, nullptr, nullptr, o.width, false);
        const std::vector<Ref<TQLineStrike>> lines = TQSetParagraphLines(
            setter, {.attributes = &attributes, .glyphs = glyphs.get(), .text = model, .paragraphOffset = offset});
        for (const Ref<TQLineStrike>& line : lines) {
            // The list is still empty for the very first line and for no other, as a line is added
            // at the end of its round. The space after is read once the height has been set.
            line->calcAndSetLineHeight(all.empty(), nullptr, previousSpaceAfter, false);
            previousSpaceAfter = line->spaceAfter();
            const Range r = line->logicalRange();
            out += QStringLiteral("%1+%2 flags=0x%3 advance=%4 slop=%5 height=%6 baseline=%7 \"%8\"\n")
                       .arg(r.location)
                       .arg(r.length)
                       .arg(line->layoutLineFlags(), 0, 16)
                       .arg(line->bounds().size.width - line->slop(), 0, 'f', 3)
                       .arg(line->slop(), 0, 'f', 3)
                       .arg(line->lineHeight(), 0, 'f', 3)
                       .arg(line->baseline(), 0, 'f', 3)
                       .arg(lineText(model, *line));
            all.push_back(line);
        }
        // An offset that does not move forward would repeat the same paragraph without end.
        if (next <= offset) break;
        offset = next;
    }

    if (!o.png.isEmpty()) {
        // The drawing waits until the text is set, because the image's height is the sum of the
        // line heights.
        double height = 0;
        for (const Ref<TQLineStrike>& line : all) height += line->lineHeight();
        const double width = o.width + 2 * kImageMargin;
        // A text of 43.2 with both margins is 63.2, rounded up to 64 points, which gives 128
        // pixels.
        const double imageHeight = std::ceil(height + 2 * kImageMargin);
        auto image = TQGraphicsContext::makeImage(int(std::ceil(width * kImageScale)), int(imageHeight * kImageScale),
                                                  kImageScale);
        if (!image) {
            err += QStringLiteral("kavrit-layout: no image of %1 x %2\n").arg(width).arg(imageHeight);
            return 1;
        }
        image->setFillColor({1, 1, 1, 1});
        image->fillRect(MakeRect(0, 0, width, imageHeight));
        // The frame's edges.
        image->setFillColor({0.85, 0.85, 0.95, 1});
        image->fillRect(MakeRect(kImageMargin - 1, 0, 1, imageHeight));
        image->fillRect(MakeRect(kImageMargin + o.width, 0, 1, imageHeight));
        double top = imageHeight - kImageMargin;  // y runs up
        for (const Ref<TQLineStrike>& line : all) {
            // The strike is placed by its lower edge, so its height comes off first: in an image
            // of 64 a first line of 14.4 is placed at 39.6.
            top -= line->lineHeight();
            line->translateTo(kImageMargin, top);
            line->drawStrikeInContext(image.get(), MakeRect(0, 0, width, imageHeight), kTQRenderContent, nullptr);
        }
        // The lines are already in out at this point, so a failed write returns 1 but the text is
        // still printed.
        if (!image->writePNG(o.png)) {
            err += QStringLiteral("kavrit-layout: cannot write %1\n").arg(o.png);
            return 1;
        }
    }
    return 0;
}

// The common main of the layout and index tools: it makes the arguments a list, sets the edit
// delegate, starts the program up, runs the command and prints what it collected.
int runToolWithLayoutEditDelegate(int argc, char** argv, int (*run)(const QStringList&, QString&, QString&)) {
    QStringList arguments;
    // Starts at 1 to leave out the program name. Arguments are read in the local encoding, while
    // the output is written as UTF-8.
    for (int i = 1; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    // Static, so that it lives on after this call; the manager is given its address.
    static TQLayoutEditDelegate delegate;
    TQEditGlobalDelegateManager::setDelegate(&delegate);
    startUp();
    QString out, err;
    const int status = run(arguments, out, err);
    // Both strings are written after the command has ended, whatever its status, so the normal
    // output comes before the messages.
    std::fputs(out.toUtf8().constData(), stdout);
    std::fputs(err.toUtf8().constData(), stderr);
    return status;
}

}  // namespace kavrit
