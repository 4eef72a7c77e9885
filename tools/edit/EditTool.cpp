// The edit command: one text editor over a document's main text, driven by a script.

#include "tools/edit/EditTool.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQParagraphEditorImp.h"
#include "editing/TQRecordingTextEditorOwner.h"
#include "editing/TQTextEditor.h"

#include "document/TQTextFlowRunner.h"

#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/fileformat/TQKavritDocumentWriting.h"

#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQIdleBeatManager.h"
#include "base/TQUndoManager.h"
#include "base/archive/TQColorValue.h"

#include "platform/foundation/FileWrapper.h"

#include <QFile>

#include <optional>

namespace kavrit {

namespace {

const char* const kUsage =
    "usage: kavrit-edit DOCUMENT SCRIPT [-o OUT [--folder]]\n"
    "Edits the main text of DOCUMENT through one text editor, replaying the lines of SCRIPT:\n"
    "  type [--lang TAG] TEXT | key Return|Backspace|Delete|Tab | select A B | click OFFSET [COUNT]\n"
    "  compose TEXT | commit TEXT | undo | redo | author NAME|off | quotes on|off | print\n"
    "  bold | italic | underline | align start|center|end|justify | list-level +1|-1\n"
    "  paragraph-style NAME | character-style NAME | list-style NAME\n"
    "TEXT may hold \\n, \\t, \\\\ and \\uXXXX. With -o the edited document is written to OUT as a\n"
    "document package (one zipped file, a folder with --folder; only when every line ran).\n";

struct Failure {
    QString reason;
};

// The text of a line after its command word, with the escapes resolved.
QString unescaped(const QString& s, int line) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) throw Failure{QStringLiteral("%1: a lone \\ ends the text").arg(line)};
        const QChar c = s[i];
        if (c == u'n') {
            out += QChar(0x000A);
        } else if (c == u't') {
            out += QChar(0x0009);
        } else if (c == u'\\') {
            out += u'\\';
        } else if (c == u'u') {
            bool ok = false;
            const uint code = s.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok || i + 4 >= s.size())
                throw Failure{QStringLiteral("%1: \\u takes four hexadecimal digits").arg(line)};
            out += QChar(char16_t(code));
            i += 4;
        } else {
            throw Failure{QStringLiteral("%1: unknown escape \\%2").arg(line).arg(c)};
        }
    }
    return out;
}

// Shown text: controls, private-use placeholders and backslashes as escapes.
QString shown(QStringView text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u < 0x20 || u == 0x7F || u == u'\\' || (u >= 0xE000 && u <= 0xF8FF))
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

Ref<TQTextLanguage> languageWithTag(const QString& tag) {
    if (Ref<TQTextLanguage> known = TQTextLanguage::registeredLanguageWithIdentifier(tag)) return known;
    auto made = makeRef<TQTextLanguage>(tag, tag, 0, tag, std::nullopt);
    if (Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(made)) return registered;
    return made;
}

// One editor over the main text, the tool its owner, the flow after every line.
class Session {
public:
    Session(TQOpenedDocument& document)
        : model_(TQEditableTextModel::withTextModel(*document.textModel)),
          owner_(model_->styleEnvironment().get(), model_->autotitleSetup().get()), undo_(&owner_, false),
          runner_(*model_, document.paperSize, &undo_), editor_(&owner_) {
        owner_.setUndoManager(&undo_);
        owner_.setEditor(&editor_);
        editor_.setStringModelProvider(&model_->textWrapper(), {.allowNormalInlines = true,
                                                                .allowCustomInlines = true,
                                                                .allowParagraphs = true,
                                                                .pageAndSectionAttributes = true,
                                                                .allowEditingAutotitleTitles = true});
        editor_.startWorking();
        runner_.flowText();
    }
    ~Session() { editor_.stopWorking(); }

    void run(const QString& line, int number, QString& out) {
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
        if (command == u"type") {
            QString text = rest;
            Ref<TQTextLanguage> language;
            if (text.startsWith(u"--lang ")) {
                const QString tag = text.section(u' ', 1, 1);
                if (tag.isEmpty()) throw Failure{QStringLiteral("%1: --lang takes a tag").arg(number)};
                language = languageWithTag(tag);
                text = text.section(u' ', 2);
            }
            text = unescaped(text, number);
            if (text.isEmpty()) throw Failure{QStringLiteral("%1: type takes a text").arg(number)};
            if (quotes_) {
                // The view's key conversion of straight quotes.
                text.replace(u'"', QChar(TQTypographerDoubleQuoteCharacter));
                text.replace(u'\'', QChar(TQTypographerSingleQuoteCharacter));
            }
            editor_.typeStringAtSelection(text, language.get());
        } else if (command == u"key") {
            if (rest == u"Return")
                editor_.insertNewline();
            else if (rest == u"Backspace")
                editor_.deleteBackward();
            else if (rest == u"Delete")
                editor_.deleteForward();
            else if (rest == u"Tab")
                editor_.insertTab();
            else
                throw Failure{QStringLiteral("%1: key takes Return, Backspace, Delete or Tab").arg(number)};
        } else if (command == u"select") {
            if (words.size() != 2) throw Failure{QStringLiteral("%1: select takes two offsets").arg(number)};
            const std::uint64_t a = offset(words[0], number), b = offset(words[1], number);
            editor_.setSelectedRange(NSMakeRangeWithOffsets(a, b));
        } else if (command == u"click") {
            if (words.isEmpty() || words.size() > 2)
                throw Failure{QStringLiteral("%1: click takes an offset and a count").arg(number)};
            const std::uint64_t at = offset(words[0], number);
            bool ok = true;
            const int count = words.size() == 2 ? words[1].toInt(&ok) : 1;
            if (!ok || count < 1 || count > 4) throw Failure{QStringLiteral("%1: a click count is 1 to 4").arg(number)};
            editor_.userClickedEdge({at, true}, count, false, 0);
            editor_.userReleasedMouseButton();
        } else if (command == u"compose" || command == u"commit") {
            const QString text = unescaped(rest, number);
            editor_.setMarkedText(text, {std::uint64_t(text.size()), 0}, {kNotFound, 0}, nullptr);
            if (command == u"commit") editor_.unmarkText();
        } else if (line == u"undo") {
            undo_.undo();
        } else if (line == u"redo") {
            undo_.redo();
        } else if (command == u"author") {
            if (rest.isEmpty()) throw Failure{QStringLiteral("%1: author takes a name or off").arg(number)};
            owner_.setChangeAuthor(rest == u"off" ? nullptr : makeRef<TQChangeAuthor>(rest, nullptr, ++authors_, true));
        } else if (command == u"quotes") {
            if (rest != u"on" && rest != u"off")
                throw Failure{QStringLiteral("%1: quotes takes on or off").arg(number)};
            quotes_ = rest == u"on";
            TQTextEditor::setDefaultTypographeQuotesOptions(
                TQTypographerQuotesOptions(u"\u2018"_qs, u"\u2019"_qs, u"\u201C"_qs, u"\u201D"_qs));
            TQTextEditor::setTypographerQuotesEnabled(quotes_);
        } else if (line == u"bold" || line == u"italic" || line == u"underline") {
            editor_.performKeyEquivalent({line[0], true});
        } else if (command == u"align") {
            static const QStringList names{QStringLiteral("start"), QStringLiteral("center"), QStringLiteral("end"),
                                           QStringLiteral("justify")};
            const auto value = std::int32_t(names.indexOf(rest));
            if (value < 0) throw Failure{QStringLiteral("%1: align takes start, center, end or justify").arg(number)};
            editor<TQParagraphEditorImp>(kTQParagraphAttributesEditorKey)
                .setCurrentParagraphAttribute(xml_alignment,
                                              ObjectRef(TQParagraphAlignment::alignmentWithValue(value)));
        } else if (command == u"paragraph-style") {
            const Ref<TQStyle> style = styleNamed(TQStyleKind::Paragraph, rest, number);
            editor<TQParagraphEditorImp>(kTQParagraphAttributesEditorKey)
                .setCurrentParagraphStyle(static_cast<const TQParagraphStyle*>(style.get()), false);
        } else if (command == u"character-style") {
            const Ref<TQStyle> style = styleNamed(TQStyleKind::Character, rest, number);
            editor<TQCharacterEditorImp>(kTQCharacterAttributesEditorKey)
                .setCurrentCharacterStyle(static_cast<const TQCharacterStyle*>(style.get()), false);
        } else if (command == u"list-style") {
            const Ref<TQStyle> style = styleNamed(TQStyleKind::List, rest, number);
            editor<TQListEditorImp>(kTQListAttributesEditorKey)
                .setCurrentListStyle(Ref<const TQListStyle>(static_cast<const TQListStyle*>(style.get())));
        } else if (command == u"list-level") {
            if (rest != u"+1" && rest != u"-1")
                throw Failure{QStringLiteral("%1: list-level takes +1 or -1").arg(number)};
            editor<TQListEditorImp>(kTQListAttributesEditorKey).changeCurrentListLevel(rest == u"+1" ? 1 : -1);
        } else if (line == u"print") {
            QString text = model_->textWrapper().getString();
            if (!text.isEmpty()) text.chop(1);  // the end-of-text character
            const Range s = editor_.selectedRange();
            out += QStringLiteral("%1 | selection %2 %3").arg(shown(text)).arg(s.location).arg(s.length);
            if (editor_.hasMarkedText())
                out += QStringLiteral(" | marked %1 %2")
                           .arg(editor_.markedRange().location)
                           .arg(editor_.markedRange().length);
            out += u'\n';
        } else {
            throw Failure{QStringLiteral("%1: unknown command \"%2\"").arg(number).arg(command)};
        }
        // The line was one event: the run loop's idle beat, then the flow over its damage.
        TQIdleBeatManager::sharedManager()->idleBeat();
        runner_.flowText();
    }

    const AttributedString& text() const { return model_->text(); }

private:
    std::uint64_t offset(const QString& word, int number) const {
        bool ok = false;
        const std::uint64_t value = word.toULongLong(&ok);
        const std::uint64_t last = editor_.textLength() > 0 ? editor_.textLength() - 1 : 0;
        if (!ok || value > last)
            throw Failure{
                QStringLiteral("%1: \"%2\" is no offset of the text (0 to %3)").arg(number).arg(word).arg(last)};
        return value;
    }

    template <class Editor>
    Editor& editor(const QString& key) const {
        return *editor_.attributesEditorOfKind<Editor>(key);
    }
    Ref<TQStyle> styleNamed(TQStyleKind kind, const QString& name, int number) const {
        const TQStyleSet* styleSet =
            model_->styleEnvironment() ? model_->styleEnvironment()->styleSet().get() : nullptr;
        Ref<TQStyle> style = styleSet ? styleSet->matchStyleOfKindWithName(kind, name) : nullptr;
        if (!style)
            throw Failure{QStringLiteral("%1: the document has no style \"%2\" of that kind").arg(number).arg(name)};
        return style;
    }

    Ref<TQEditableTextModel> model_;
    TQRecordingTextEditorOwner owner_;
    TQUndoManager undo_;
    TQTextFlowRunner runner_;
    TQTextEditor editor_;
    bool quotes_ = false;
    std::uint64_t authors_ = 0;
};

}  // namespace

int runKavritEdit(const QStringList& arguments, QString& out, QString& err) {
    QStringList positional;
    QString output;
    bool folder = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"-o" && i + 1 < arguments.size() && output.isEmpty())
            output = arguments[++i];
        else if (arguments[i] == u"--folder")
            folder = true;
        else if (arguments[i] == u"--help")
            return out += QString::fromLatin1(kUsage), 0;
        else if (arguments[i] == u"--version")
            return out += QStringLiteral("kavrit-edit %1\n").arg(QLatin1String(KAVRIT_VERSION)), 0;
        else if (arguments[i].startsWith(u'-'))
            return err +=
                   QStringLiteral("kavrit-edit: unknown option %1\n").arg(arguments[i]) + QString::fromLatin1(kUsage),
                   2;
        else
            positional << arguments[i];
    }
    if (positional.size() != 2) return err += QString::fromLatin1(kUsage), 2;
    const QString& scriptPath = positional[1];
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        err += QStringLiteral("kavrit-edit: %1: %2\n").arg(scriptPath, script.errorString());
        return 1;
    }
    const QStringList lines = QString::fromUtf8(script.readAll()).split(u'\n');
    TQOpenedDocument document;
    Error error;
    if (!openKavritDocument(positional[0], &document, &error)) {
        err += QStringLiteral("kavrit-edit: %1\n").arg(error.text());
        return 1;
    }
    QString printed;
    try {
        Session session(document);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(u'\r')) line.chop(1);
            if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) continue;
            session.run(line, int(i + 1), printed);
        }
        if (!output.isEmpty()) {
            document.textModel->text().setAttributedString(session.text());
            if (!writeKavritDocument(*document.dictionary, output, {.folder = folder}, &error)) {
                out += printed;
                err += QStringLiteral("kavrit-edit: %1: %2\n").arg(output, error.text());
                return 1;
            }
        }
    } catch (const Failure& failure) {
        out += printed;
        err += QStringLiteral("kavrit-edit: %1:%2\n").arg(scriptPath, failure.reason);
        return 1;
    }
    out += printed;
    return 0;
}

}  // namespace kavrit
