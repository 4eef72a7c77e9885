// The edit command: one text editor over a document's main text, driven by a script.

#include "tools/edit/EditTool.h"

#include "startup/front/ProgramTexts.h"

#include "controller/TQDocumentFind.h"
#include "controller/TQDocumentOutline.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQParagraphEditorImp.h"
#include "editing/TQTextEditor.h"

#include "find/TQAttributedSearch.h"
#include "find/TQRegexXML.h"

#include "interchange/open/TQDocumentOpening.h"

#include "maps/TQDocumentFlow.h"

#include "render/TQRenderedPageContainer.h"

#include "layout/TQPlannedPage.h"

#include "strikes/TQRenderedColumn.h"
#include "strikes/TQStrikeBox.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQChangeAuthor.h"
#include "model/fileformat/TQDocumentDictionary.h"

#include "model/fileformat/TQKavritDocumentWriting.h"

#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQIdleBeatManager.h"
#include "base/TQUndoManager.h"
#include "base/archive/TQColorValue.h"
#include "base/archive/TQPrintInfo.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace kavrit {

namespace {

// Runs a script of editing commands against one document. runKavritEdit reads the options, the
// script and the document, then gives each line that is neither blank nor a comment to one
// Session, which turns it into calls on the document model and its editors. The model calls back
// into EditDocument, which keeps the page plans of the last flow and draws pages from them when a
// location or a click needs one. The lines share one selection, undo history and set of options,
// so their order matters. The first line that fails throws a Failure, whose reason begins with the
// line number; it ends the run with status 1.
struct Failure {
    QString reason;
};

// The text of a line after its command word, with the escapes resolved.
QString unescaped(const QString& s, int line) {
    // One pass over the text, where i stands on the character being read and each escape moves it
    // past its own characters. Unknown escapes are refused and not copied through, so a mistyped
    // one stops the script.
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

// Tries the registered languages first, then offers a language made from the bare tag for matching
// and registration. When that gives nothing either, the made one is used unregistered, so the
// result is not null even for an unknown tag.
Ref<TQTextLanguage> languageWithTag(const QString& tag) {
    if (Ref<TQTextLanguage> known = TQTextLanguage::registeredLanguageWithIdentifier(tag)) return known;
    auto made = makeRef<TQTextLanguage>(tag, tag, 0, tag, std::nullopt);
    if (Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(made)) return registered;
    return made;
}

// The tool's document: the owner of the document model, keeping the last flow's page plans and
// drawing their pages on demand; the main text's containers are the columns' main frames.
class EditDocument final : public TQQuietDocumentModelOwner,
                           public TQPagePlanListener,
                           public TQRenderedPageContainer,
                           public TQStrikeContainerProvider {
public:
    // Session::run sets this to 0 before each line and reads it after the reflow, so it counts the
    // flows of one line and not of the whole run.
    int flows = 0;
    QString authorName;

    // ---- TQKavritDocumentModelOwner
    void documentModelWillFlowText(TQKavritDocumentModel&) override { ++flows; }
    Ref<TQRenderedPage> pageRenderingForPageIndexForDocumentModel(std::uint64_t index,
                                                                  TQKavritDocumentModel&) override {
        return getRenderedPageWithIndex(index);
    }
    TQRenderedPageContainer* renderedPageContainerForDocumentModel(TQKavritDocumentModel&) override { return this; }
    QString defaultAuthorNameForDocumentModel(TQKavritDocumentModel&) override { return authorName; }
    Ref<const TQPrintInfo> printInfoForDocumentModel(TQKavritDocumentModel&) override { return printInfo; }
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange&) override {
        return this;
    }

    // ---- TQPagePlanListener: the pages before the first changed one keep their drawings
    void pagePlansChanged(const TQPlannedPages& pages, TQPagePlanChange change) override {
        // plans_ and rendered_ must keep the same length, since getRenderedPageWithIndex checks an
        // index against the first and then uses it on the second. With five pages and a first
        // changed index of 2, the drawings 0 and 1 stay and 2 to 4 are cleared, to be drawn again
        // when next asked for.
        plans_ = pages;
        rendered_.resize(pages.size());
        for (std::size_t i = std::size_t(change.firstChangedIndex); i < rendered_.size(); ++i) rendered_[i] = nullptr;
    }

    // ---- TQRenderedPageContainer
    Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) override {
        if (index >= plans_.size()) return nullptr;
        // A reference to the slot, so that the page drawn below stays in the cache and later calls
        // return the same object until pagePlansChanged clears it.
        Ref<TQRenderedPage>& page = rendered_[std::size_t(index)];
        if (!page) page = plans_[std::size_t(index)]->makeRenderedPage();
        return page;
    }
    std::uint64_t pageCount() const override { return plans_.size(); }
    TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart& part) override {
        return part.isMainColumn() ? this : nullptr;
    }
    void refresh() override {}
    std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange& location) override {
        // Searches from the first page and draws each page it passes, so a location far into a
        // long document costs the drawing of the pages before it. The first page that has a point
        // for the location wins.
        for (std::uint64_t i = 0; i < plans_.size(); ++i)
            if (getRenderedPageWithIndex(i)->pointForDocumentLocation(nullptr, location)) return i;
        return kNotFound;
    }

    // ---- The main text's containers
    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override {
        // Each frame covers a half-open range: a frame at 0 with length 100 holds offset 99, while
        // 100 belongs to the frame that starts there. An empty frame matches no offset, and an
        // offset in no frame gives null.
        for (const TQStrikeContainer* frame : allContainers())
            if (offset >= frame->logicalOffset() && offset < frame->logicalOffset() + frame->logicalLength())
                return frame;
        return nullptr;
    }
    const TQStrikeContainer*
    strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const override {
        return strikeContainerProviderGetContainerForOffset(offset);
    }
    bool isRelevantContainer(const TQStrikeContainer& container) const override {
        // Compares addresses, so a container counts only while it belongs to a page now in the
        // cache; a frame of a page since redrawn is a different object.
        for (const TQStrikeContainer* frame : allContainers())
            if (frame == &container) return true;
        return false;
    }
    std::vector<const TQStrikeContainer*> allContainers() const override {
        std::vector<const TQStrikeContainer*> frames;
        // Drawing a page fills the cache, which a const method may not do, hence the cast. The
        // cache also keeps each page alive after the local reference goes, so the frame pointers
        // hold only until pagePlansChanged drops the page; do not keep the list across a flow.
        auto* self = const_cast<EditDocument*>(this);
        for (std::uint64_t i = 0; i < plans_.size(); ++i) {
            const Ref<TQRenderedPage> page = self->getRenderedPageWithIndex(i);
            for (std::uint64_t c = 0; c < page->columnCount(); ++c)
                if (const TQRenderedColumn* column = page->columnAtIndex(c); column && column->mainFrame())
                    frames.push_back(column->mainFrame().get());
        }
        return frames;
    }

    // Set by Session before the model gets its owner, because the model asks for it through
    // printInfoForDocumentModel.
    Ref<const TQPrintInfo> printInfo;

private:
    std::vector<Ref<TQPlannedPage>> plans_;
    std::vector<Ref<TQRenderedPage>> rendered_;
};

// The document model of the document, its owner the tool; a flow whenever the text needs one.
class Session {
public:
    // Where `save` writes, whether each flowing line prints its flows, the package's form.
    struct Options {
        // Empty when the document has no place of its own to be saved to; a save line then fails
        // instead of writing.
        QString savePath;
        bool printFlows = false;
        bool folder = false;
        // Where the expression files of find and replace lines are looked for.
        QString scriptFolder;
    };
    // The model starts with a text of nothing but the end-of-text character, and the document's
    // dictionary is loaded into it in the body. The owner and the page listener are attached
    // before the load, so that callbacks made from then on reach owner_.
    Session(TQOpenedDocument& document, Options options)
        : model_(makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                TQInertPartEditorMakers())),
          savePath_(std::move(options.savePath)), printFlows_(options.printFlows), folder_(options.folder),
          scriptFolder_(std::move(options.scriptFolder)) {
        owner_.printInfo =
            Ref<const TQPrintInfo>(document.dictionary->valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey));
        model_->setOwner(&owner_);
        model_->setPagePlanListener(&owner_);
        if (!model_->loadDocumentDictionary(*document.dictionary, nullptr))
            throw Failure{QStringLiteral("0: the document has no text model")};
        // Asks for a flow of the loaded text. The selection is then restored, and if the editor
        // refuses the stored one, the caret goes to offset 0 of the main text, so the first script
        // line has a place to act.
        model_->textNeedsReflow();
        // Reopened where it was saved.
        if (!editor().selectDocumentTextRange(model_->initialSelection().get(), kTQScrollNone))
            editor().selectDocumentTextRange(main(0).get(), kTQScrollNone);
    }
    // The current editor is stopped while the owner is still attached. The pointers are then
    // cleared because the model is reference counted: if it outlives the Session, it must not
    // point to owner_, which is destroyed with it.
    ~Session() {
        if (TQCurrentEditor* current = editor().currentEditor()) current->stopWorking();
        model_->setOwner(nullptr);
        model_->setPagePlanListener(nullptr);
    }

    // The document-wide commands; false for another command.
    bool runDocumentCommand(const QString& command, const QString& rest, const QStringList& words, int number,
                            QString& out) {
        // Commands that match on their argument count as well as their name fall through when the
        // count is wrong, so "find a b c" returns false and run() reports it as an unknown
        // command.
        if (command == u"track") {
            // The position in the list is the mode given to the model: off is 0, on is 1, paused
            // is 2. Another word gives -1 and is refused, so the order of the names must not
            // change.
            static const QStringList modes{QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("paused")};
            const auto mode = std::int32_t(modes.indexOf(rest));
            if (mode < 0) throw Failure{QStringLiteral("%1: track takes on, off or paused").arg(number)};
            model_->trackChanges().setTrackChangesMode(mode);
        } else if (rest.isEmpty() && (command == u"accept-all" || command == u"reject-all")) {
            model_->trackChanges().exitTrackChangesByAcceptingOrRejectingAllRevisions(command == u"accept-all");
        } else if (command == u"bookmark") {
            if (rest.isEmpty()) throw Failure{QStringLiteral("%1: bookmark takes a name").arg(number)};
            if (!model_->canInsertBookmark()) throw Failure{QStringLiteral("%1: no bookmark here").arg(number)};
            model_->insertBookmarkAtSelection();
            // The new bookmark is selected: it takes the name.
            const Ref<const TQDocumentTextRange> inserted = editor().currentDocumentTextRange();
            // The name is given by replacing the bookmark just inserted. Its range is cut to zero
            // length at its start and made an inline bookmark location, which addresses the
            // bookmark and not the text beside it.
            model_->replaceBookmarkAtLocation(
                *inserted->locationBySettingRangeLength(0)->locationByMakingInline(TQInlineLocationType::Bookmark),
                TQBookmark::bookmarkWithTargetID(rest), nullptr);
        } else if (command == u"find-options") {
            // names and bits are read by the same index and must stay in step. The words turn on
            // the matching flags, so "case" means that case is ignored, not that it must match.
            static const QStringList names{QStringLiteral("case"), QStringLiteral("diacritics"),
                                           QStringLiteral("words"), QStringLiteral("from-top")};
            static const std::uint16_t bits[] = {kTQMatchIgnoreCase, kTQMatchIgnoreDiacritics, kTQMatchWholeWords,
                                                 kTQMatchFromTheBeginning};
            // Each line starts from no options and does not add to the line before: "case words"
            // gives the two flags joined, and a later "none" leaves 0. The value then holds for
            // the find and replace-all lines that follow; replace does not use it.
            findOptions_ = 0;
            for (const QString& word : words) {
                const qsizetype index = names.indexOf(word);
                if (index < 0 && word != u"none")
                    throw Failure{
                        QStringLiteral("%1: find-options takes case, diacritics, words, from-top or none").arg(number)};
                if (index >= 0) findOptions_ |= bits[index];
            }
        } else if (command == u"find" && !words.isEmpty() && words.size() <= 2 &&
                   (words.size() == 1 || words[1] == u"back")) {
            // The condition above lets a second word through only if it is "back", so a count of
            // two means a backward search. Finding nothing is printed as output and does not stop
            // the script.
            if (!model_->find().findNextOccurrenceOfRegex(
                    {.regex = expression(words[0], number), .options = findOptions_}, words.size() == 2))
                out += QStringLiteral("%1: not found\n").arg(number);
        } else if (command == u"replace" && words.size() == 1) {
            if (!model_->find().replaceWithRegex(*expression(words[0], number), nullptr))
                out += QStringLiteral("%1: nothing replaced\n").arg(number);
        } else if (command == u"replace-all" &&
                   (words.size() == 2 || (words.size() == 3 && words[2] == u"selection"))) {
            const auto location =
                static_cast<std::uint16_t>(words.size() == 3 ? kTQMatchLocationEverywhere | kTQMatchLocationSelection
                                                             : kTQMatchLocationEverywhere);
            // Both expressions are read and parsed as arguments, before the call is made, so an
            // error in either file stops the script with nothing replaced. A count of 0 is printed
            // like any other.
            const std::uint64_t count = model_->find().replaceAllOccurrencesOfRegex(
                {.regex = expression(words[0], number), .options = findOptions_, .location = location},
                *expression(words[1], number), nullptr);
            out += QStringLiteral("%1: %2 replaced\n").arg(number).arg(count);
        } else if (command == u"insert-toc" && rest.isEmpty()) {
            if (!model_->outline().insertTOC())
                throw Failure{
                    QStringLiteral("%1: insert-toc takes a caret in the main text and listed headings").arg(number)};
        } else if (command == u"outline-move") {
            if (words.size() != 3)
                throw Failure{
                    QStringLiteral("%1: outline-move takes a first heading, a count and a place").arg(number)};
            std::uint64_t values[3];
            for (int i = 0; i < 3; ++i) {
                bool ok = false;
                values[i] = words[i].toULongLong(&ok);
                if (!ok) throw Failure{QStringLiteral("%1: \"%2\" is not a heading index").arg(number).arg(words[i])};
            }
            const std::uint64_t first = values[0], count = values[1], to = values[2];
            const std::uint64_t headings = model_->documentFlow().documentAutotitleMap().elementsCount();
            // Heading indexes count from 0, and the place may equal the number of headings. With
            // five headings, first 3 and count 2 pass, since 5 > 5 is false, while first 3 and
            // count 3 are refused; place 5 passes and 6 does not.
            if (count == 0 || first + count > headings || to > headings)
                throw Failure{QStringLiteral("%1: the document has %2 headings").arg(number).arg(headings)};
            if (!model_->outline().moveMapRange({first, count}, to))
                throw Failure{QStringLiteral("%1: changes were hidden; shown now, the move was not made").arg(number)};
        } else {
            return false;
        }
        return true;
    }

    // Carries out one line, then runs the idle beat and the reflow, so the next line meets a
    // document that has settled. Commands without arguments, such as undo or print, are compared
    // with the whole line, so extra text or a trailing space makes them unknown.
    void run(const QString& line, int number, QString& out) {
        owner_.flows = 0;
        const QString command = line.section(u' ', 0, 0);
        // Keeps every space after the first one, because the text of a type line may begin with
        // spaces or hold several in a row. words drops the empty pieces and serves the commands
        // whose arguments are separate words.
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
            // The language is null when the line gives no tag.
            textEditor(number).typeStringAtSelection(text, language.get());
        } else if (command == u"key") {
            TQTextEditor& editor = textEditor(number);
            if (rest == u"Return")
                editor.insertNewline();
            else if (rest == u"Backspace")
                editor.deleteBackward();
            else if (rest == u"Delete")
                editor.deleteForward();
            else if (rest == u"Tab")
                editor.insertTab();
            else
                throw Failure{QStringLiteral("%1: key takes Return, Backspace, Delete or Tab").arg(number)};
        } else if (command == u"select") {
            if (words.size() != 2) throw Failure{QStringLiteral("%1: select takes two offsets").arg(number)};
            const std::uint64_t a = offset(words[0], number), b = offset(words[1], number);
            // The range is built from the smaller offset and the distance between the two: "select
            // 7 3" gives offset 3 and length 4. The larger is always the one subtracted from,
            // since these are unsigned and a negative difference would wrap.
            editor().selectDocumentTextRange(main(std::min(a, b), a > b ? a - b : b - a).get(), kTQScrollNone);
            mainEditor().setSelectedRange(NSMakeRangeWithOffsets(a, b));
        } else if (command == u"click") {
            if (words.isEmpty() || words.size() > 2)
                throw Failure{QStringLiteral("%1: click takes an offset and a count").arg(number)};
            const std::uint64_t at = offset(words[0], number);
            const int count = clickCount(words.size() == 2 ? words[1] : QString(), number);
            // An earlier click-page may have left the editing in a header or a note; selecting in
            // the main column first brings it back before the click goes to the main editor.
            editor().selectDocumentTextRange(main(at).get(), kTQScrollNone);
            mainEditor().userClickedEdge({at, true}, count, false, 0);
            mainEditor().userReleasedMouseButton();
        } else if (command == u"click-page") {
            clickPage(words, number);
        } else if (command == u"move") {
            move(words, number, out);
        } else if (line == u"save") {
            save(savePath_, number);
        } else if (command == u"compose" || command == u"commit") {
            const QString text = unescaped(rest, number);
            TQTextEditor& editor = textEditor(number);
            // The caret is placed after the marked text, at its full length with nothing selected,
            // and no range to replace is given. A compose line leaves the text marked, which print
            // then shows; a commit line does the same and unmarks it at once.
            editor.setMarkedText(text, {std::uint64_t(text.size()), 0}, {kNotFound, 0}, nullptr);
            if (command == u"commit") editor.unmarkText();
        } else if (line == u"undo") {
            model_->undoManager().undo();
        } else if (line == u"redo") {
            model_->undoManager().redo();
        } else if (command == u"author") {
            if (rest.isEmpty()) throw Failure{QStringLiteral("%1: author takes a name or off").arg(number)};
            // The name must be stored before trackChanges() is told to adjust, since the model
            // gets it by asking the owner. A name also turns tracking on and "off" turns it off,
            // with the same values 1 and 0 as the track command.
            owner_.authorName = rest == u"off" ? QString() : rest;
            model_->trackChanges().setTrackChangesMode(rest == u"off" ? 0 : 1);
            model_->trackChanges().adjustToNewAuthorNameOrColorDefault();
        } else if (command == u"quotes") {
            if (rest != u"on" && rest != u"off")
                throw Failure{QStringLiteral("%1: quotes takes on or off").arg(number)};
            quotes_ = rest == u"on";
            TQTextEditor::setDefaultTypographeQuotesOptions(
                TQTypographerQuotesOptions(u"\u2018"_qs, u"\u2019"_qs, u"\u201C"_qs, u"\u201D"_qs));
            // These two settings belong to the editor class and not to this Session, so they stay
            // in force for other editors in the process and after the Session ends. quotes_ is the
            // Session's own half, which makes type lines convert straight quotes.
            TQTextEditor::setTypographerQuotesEnabled(quotes_);
        } else if (line == u"bold" || line == u"italic" || line == u"underline") {
            // The first letter of the command is the key of the shortcut: b, i or u.
            textEditor(number).performKeyEquivalent({line[0], true});
        } else if (command == u"align") {
            static const QStringList names{QStringLiteral("start"), QStringLiteral("center"), QStringLiteral("end"),
                                           QStringLiteral("justify")};
            // The index is the alignment value: start 0, center 1, end 2, justify 3. The names
            // must keep this order.
            const auto value = std::int32_t(names.indexOf(rest));
            if (value < 0) throw Failure{QStringLiteral("%1: align takes start, center, end or justify").arg(number)};
            attributes<TQParagraphEditorImp>(kTQParagraphAttributesEditorKey, number)
                .setCurrentParagraphAttribute(xml_alignment,
                                              ObjectRef(TQParagraphAlignment::alignmentWithValue(value)));
        } else if (command == u"paragraph-style") {
            const Ref<TQStyle> style = styleNamed(TQStyleKind::Paragraph, rest, number);
            attributes<TQParagraphEditorImp>(kTQParagraphAttributesEditorKey, number)
                .setCurrentParagraphStyle(static_cast<const TQParagraphStyle*>(style.get()), false);
        } else if (command == u"character-style") {
            const Ref<TQStyle> style = styleNamed(TQStyleKind::Character, rest, number);
            attributes<TQCharacterEditorImp>(kTQCharacterAttributesEditorKey, number)
                .setCurrentCharacterStyle(static_cast<const TQCharacterStyle*>(style.get()), false);
        } else if (command == u"list-style") {
            const Ref<TQStyle> style = styleNamed(TQStyleKind::List, rest, number);
            attributes<TQListEditorImp>(kTQListAttributesEditorKey, number)
                .setCurrentListStyle(Ref<const TQListStyle>(static_cast<const TQListStyle*>(style.get())));
        } else if (command == u"list-level") {
            if (rest != u"+1" && rest != u"-1")
                throw Failure{QStringLiteral("%1: list-level takes +1 or -1").arg(number)};
            attributes<TQListEditorImp>(kTQListAttributesEditorKey, number)
                .changeCurrentListLevel(rest == u"+1" ? 1 : -1);
        } else if (line == u"print") {
            print(out);
        } else if (!runDocumentCommand(command, rest, words, number, out)) {
            throw Failure{QStringLiteral("%1: unknown command \"%2\"").arg(number).arg(command)};
        }
        // The line was one event: the run loop's idle beat; the model flowed what it changed.
        TQIdleBeatManager::sharedManager()->idleBeat();
        // Comes after the idle beat, so changes made by idle work are flowed as well, and before
        // flows is read, so this flow is counted for the line.
        model_->reflowIfNeeded();
        if (printFlows_ && owner_.flows > 0) out += QStringLiteral("%1: %2 flows\n").arg(number).arg(owner_.flows);
    }

    // An arrow key: a direction, then a unit (character when none) and "shift" to extend; a move
    // there is no position for prints "LINE: beep".
    void move(const QStringList& words, int number, QString& out) {
        static const QStringList directions{QStringLiteral("right"), QStringLiteral("left"), QStringLiteral("up"),
                                            QStringLiteral("down")};
        static const QStringList units{QStringLiteral("character"), QStringLiteral("word"), QStringLiteral("line"),
                                       QStringLiteral("paragraph"), QStringLiteral("text")};
        const qsizetype direction = words.isEmpty() ? -1 : directions.indexOf(words[0]);
        qsizetype unit = 0;
        bool extend = false;
        // The unit and "shift" may come in either order, and a later unit replaces an earlier one.
        // An unknown word sets unit to -1 and ends the loop, which the check below turns into a
        // failure.
        for (qsizetype i = 1; i < words.size() && direction >= 0; ++i) {
            if (words[i] == u"shift")
                extend = true;
            else if ((unit = units.indexOf(words[i])) < 0)
                break;
        }
        if (direction < 0 || unit < 0)
            throw Failure{QStringLiteral("%1: move takes right|left|up|down, a unit (character|word|line|paragraph|"
                                         "text) and shift")
                              .arg(number)};
        // Directions are numbered from 1 and units from 0. "move left word shift" passes direction
        // 2, unit 1 and extend true; "move right" passes 1, 0 and false.
        if (!editor().movement().moveSelectionEndInDirection(std::int32_t(direction + 1), std::int32_t(unit), extend))
            out += QStringLiteral("%1: beep\n").arg(number);
    }

    // Writes the document as the window's save does: the header or footer being edited first,
    // the package atomically.
    void save(const QString& path, int number) {
        if (path.isEmpty())
            throw Failure{QStringLiteral("%1: save: the document is not a Kavrit document of its own (an import, a "
                                         "template or an older document): give OUT (-o)")
                              .arg(number)};
        editor().flushDocumentPartOverride(false);
        Error error;
        // Archiving and writing share one error: if the package cannot be made, the write is
        // skipped and the message tells of the archiving.
        Ref<FileWrapper> package = model_->archivedFileWrapper(nullptr, &error);
        if (!package || !writeKavritPackage(std::move(package), path, {.folder = folder_}, &error))
            throw Failure{QStringLiteral("%1: %2: %3").arg(number).arg(path, error.text())};
    }

    // The expression of a file (relative to the script's folder).
    Ref<const TQRegexGroup> expression(const QString& name, int number) const {
        Error error;
        // An absolute name is used as it stands, since QDir::filePath leaves it unchanged. The
        // read is limited to the longest expression the parser's constant allows, and a failure to
        // read and a failure to parse are reported in the same form.
        const std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(
            QDir(scriptFolder_).filePath(name), std::int64_t(kTQRegexXMLMaximumLength), &error);
        if (!data) throw Failure{QStringLiteral("%1: %2: %3").arg(number).arg(name, error.text())};
        const Ref<const TQRegexGroup> regex = TQRegexWithXMLData(*data, &error);
        if (!regex) throw Failure{QStringLiteral("%1: %2: %3").arg(number).arg(name, error.text())};
        return regex;
    }

private:
    std::uint16_t findOptions_ = 0;
    // A range in the main column, a caret when no length is given. TQTextLocationRangeMake takes
    // the length first and the location second, the reverse of this function's own parameters.
    static Ref<const TQDocumentTextRange> main(std::uint64_t offset, std::uint64_t length = 0) {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(length, TQTextLocationMakePlain(offset)));
    }
    TQMultipartEditor& editor() const { return model_->editor(); }
    TQTextEditor& mainEditor() const { return editor().mainFlowEditor(); }
    // The current part's text editor.
    TQTextEditor& textEditor(int number) const {
        // There may be no responder, so commands that act on the text where the caret is, be it
        // main text, header or note, go through here and fail with the line number instead of
        // using a null pointer.
        TQTextEditor* current = editor().currentEventResponderEditor();
        if (!current) throw Failure{QStringLiteral("%1: no text is being edited here").arg(number)};
        return *current;
    }
    int clickCount(const QString& word, int number) const {
        // Starts true because an empty word is not parsed at all and means one click.
        bool ok = true;
        const int count = word.isEmpty() ? 1 : word.toInt(&ok);
        if (!ok || count < 1 || count > 4) throw Failure{QStringLiteral("%1: a click count is 1 to 4").arg(number)};
        return count;
    }
    // A click at X, Y points from the page's top left: the main column, a header, a footer or a
    // note under it.
    void clickPage(const QStringList& words, int number) {
        if (words.size() < 3 || words.size() > 4)
            throw Failure{QStringLiteral("%1: click-page takes a page, x, y and a count").arg(number)};
        bool ok = false;
        const std::uint64_t page = words[0].toULongLong(&ok);
        // The script counts pages from 1. Page 0 has to be refused here, as the subtraction below
        // is unsigned and would wrap to a huge index.
        if (!ok || page < 1 || page > owner_.pageCount())
            throw Failure{QStringLiteral("%1: \"%2\" is no page of the document (1 to %3)")
                              .arg(number)
                              .arg(words[0])
                              .arg(owner_.pageCount())};
        bool okX = false, okY = false;
        const double x = words[1].toDouble(&okX), y = words[2].toDouble(&okY);
        if (!okX || !okY) throw Failure{QStringLiteral("%1: click-page takes points x and y").arg(number)};
        const int count = clickCount(words.size() == 4 ? words[3] : QString(), number);
        const Ref<TQRenderedPage> rendered = owner_.getRenderedPageWithIndex(page - 1);
        // The script measures y down from the top, so it is taken from the page height: on a page
        // 792 points high, y = 72 becomes 720.
        const Rect bounds = rendered->pageBounds();
        // The page's coordinates grow upwards.
        const Ref<TQDocumentTextRange> hit =
            rendered->documentLocationIgnoringFloatersAtPoint({x, bounds.size.height - y});
        if (!hit) throw Failure{QStringLiteral("%1: no text lies under %2, %3").arg(number).arg(x).arg(y)};
        if (!editor().selectDocumentTextRange(hit.get(), kTQScrollNone))
            throw Failure{QStringLiteral("%1: the text under %2, %3 cannot be edited").arg(number).arg(x).arg(y)};
        // Selecting the hit has already done the work of a single click, so only a double or
        // higher click is sent to the editor. The editor is looked up after the selection, because
        // the hit may have moved the editing to another part.
        if (count > 1)
            if (TQTextEditor* current = editor().currentEventResponderEditor()) {
                current->userClickedEdge({hit->fineRange().location, true}, count, false, 0);
                current->userReleasedMouseButton();
            }
    }
    void print(QString& out) const {
        // Reads the part being edited, which need not be the main text. With "abc" and the caret
        // at its end the line is "abc | selection 3 0"; a header adds "| in header of page 1"
        // before the selection, and text being composed adds its marked range after it. With no
        // editor the text is empty and the selection is 0 0.
        const Ref<const TQDocumentTextRange> at = editor().currentDocumentTextRange();
        const TQDocumentPart* part = at ? at->documentPart().get() : nullptr;
        TQTextEditor* current = editor().currentEventResponderEditor();
        QString text = current && current->stringModel() ? current->stringModel()->getString() : QString();
        if (!text.isEmpty()) text.chop(1);  // the end-of-text character
        const Range s = current ? current->selectedRange() : Range{0, 0};
        out += shown(text);
        if (part && !part->isMainColumn()) out += QStringLiteral(" | in %1").arg(partName(*part));
        out += QStringLiteral(" | selection %1 %2").arg(s.location).arg(s.length);
        if (current && current->hasMarkedText())
            out += QStringLiteral(" | marked %1 %2")
                       .arg(current->markedRange().location)
                       .arg(current->markedRange().length);
        out += u'\n';
    }
    static QString partName(const TQDocumentPart& part) {
        switch (part.type()) {
        // Page indexes count from 0; one is added so the number matches the one click-page takes.
        case kDP_Header: return QStringLiteral("header of page %1").arg(part.pageIndex() + 1);
        case kDP_Footer: return QStringLiteral("footer of page %1").arg(part.pageIndex() + 1);
        case kDP_Note: return QStringLiteral("note");
        default: return QStringLiteral("part %1").arg(part.type());
        }
    }
    std::uint64_t offset(const QString& word, int number) const {
        bool ok = false;
        const std::uint64_t value = word.toULongLong(&ok);
        const std::uint64_t length = model_->textWrapper().length();
        // The text ends with the end-of-text character, and a caret may stand before it but not
        // after. "abc" has length 4 and takes offsets 0 to 3; the test for an empty text keeps the
        // unsigned subtraction from wrapping.
        const std::uint64_t last = length > 0 ? length - 1 : 0;
        if (!ok || value > last)
            throw Failure{
                QStringLiteral("%1: \"%2\" is no offset of the text (0 to %3)").arg(number).arg(word).arg(last)};
        return value;
    }

    // Asks the editor of the current part, so formatting commands also work in a header or a note.
    // The key and the Editor type must belong together, as they do in the calls in run().
    template <class Editor>
    Editor& attributes(const QString& key, int number) const {
        return *textEditor(number).attributesEditorOfKind<Editor>(key);
    }
    // A document without a style environment or style set fails just like an unknown name, so
    // callers get a style that is not null. They cast it to the class of the kind they asked for,
    // so the kind and the cast must agree.
    Ref<TQStyle> styleNamed(TQStyleKind kind, const QString& name, int number) const {
        const TQStyleSet* styleSet =
            model_->textModel().styleEnvironment() ? model_->textModel().styleEnvironment()->styleSet().get() : nullptr;
        Ref<TQStyle> style = styleSet ? styleSet->matchStyleOfKindWithName(kind, name) : nullptr;
        if (!style)
            throw Failure{QStringLiteral("%1: the document has no style \"%2\" of that kind").arg(number).arg(name)};
        return style;
    }

    // Declared before model_ so that it is destroyed after it: the model holds pointers to it, and
    // when the constructor throws, the destructor that would clear them does not run.
    EditDocument owner_;
    Ref<TQKavritDocumentModel> model_;
    QString savePath_;
    bool printFlows_;
    bool folder_;
    QString scriptFolder_;
    bool quotes_ = false;
};

}  // namespace

// Appends to out and err and returns the exit status: 0 when done, 1 when a file or a script line
// fails, 2 for wrong arguments.
int runKavritEdit(const QStringList& arguments, QString& out, QString& err) {
    QStringList positional;
    QString output;
    bool printFlows = false;
    bool folder = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Taken only when a value follows and no output is set yet. A second -o, or one at the
        // end, falls through to the unknown-option branch. The value may itself begin with a dash,
        // while a positional argument may not.
        if (arguments[i] == u"-o" && i + 1 < arguments.size() && output.isEmpty())
            output = arguments[++i];
        else if (arguments[i] == u"--flows")
            printFlows = true;
        else if (arguments[i] == u"--folder")
            folder = true;
        else if (arguments[i] == u"--help" || arguments[i] == u"-h")
            return out += QString::fromLatin1(kKavritEditUsage), 0;
        else if (arguments[i] == u"--version")
            return out += QStringLiteral("kavrit-edit %1\n").arg(QLatin1String(KAVRIT_VERSION)), 0;
        else if (arguments[i].startsWith(u'-'))
            return err += QStringLiteral("kavrit-edit: unknown option %1\n").arg(arguments[i]) +
                          QString::fromLatin1(kKavritEditUsage),
                   2;
        else
            positional << arguments[i];
    }
    if (positional.size() != 2) return err += QString::fromLatin1(kKavritEditUsage), 2;
    const QString& scriptPath = positional[1];
    Error scriptError;
    const std::optional<QByteArray> script =
        FileWrapper::contentsOfRegularFile(scriptPath, kMaxReadFileSize, &scriptError);
    if (!script) {
        err += QStringLiteral("kavrit-edit: %1\n").arg(scriptError.text());
        return 1;
    }
    // A script that ends in a newline gives one last empty piece, which is skipped as blank but
    // still counted in lines.size().
    const QList<QByteArray> lines = script->split('\n');
    TQOpenedDocument document;
    Error error;
    if (!openKavritDocument(positional[0], {}, &document, &error)) {
        err += QStringLiteral("kavrit-edit: %1\n").arg(error.text());
        return 1;
    }
    // A file the window would open untitled (an import, a template, a legacy document) is never
    // replaced by a package: without OUT it is not saved.
    const bool titled = !document.isTemplate && (document.form == TQKavritDocumentForm::packageFolder ||
                                                 document.form == TQKavritDocumentForm::zippedPackage);
    // Declared outside the try block, so that the output of the lines before a failure is still
    // delivered.
    QString printed;
    try {
        Session session(document, {.savePath = !output.isEmpty() ? output
                                               : titled          ? positional[0]
                                                                 : QString(),
                                   .printFlows = printFlows,
                                   .folder = folder,
                                   .scriptFolder = QFileInfo(scriptPath).absolutePath()});
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Each line on its own, a byte order mark kept as a character as any other.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            QString line = decoder.decode(lines[i]);
            // Allows scripts with CRLF line ends; otherwise the carriage return would become part
            // of a typed text or an argument.
            if (line.endsWith(u'\r')) line.chop(1);
            // Checked before the decoding error, so a comment line need not be valid UTF-8. The
            // trimming serves this test only: the line is passed on untrimmed, and one that begins
            // with a space has an empty command and is refused as unknown.
            if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) continue;
            if (decoder.hasError()) throw Failure{QStringLiteral("%1: the line is not UTF-8").arg(i + 1)};
            session.run(line, int(i + 1), printed);
        }
        // With -o the document is written once more at the end, whatever save lines the script
        // had, and only if no line failed. An error here is reported with the number of the last
        // line.
        if (!output.isEmpty()) session.save(output, int(lines.size()));
    } catch (const Failure& failure) {
        out += printed;
        err += QStringLiteral("kavrit-edit: %1:%2\n").arg(scriptPath, failure.reason);
        return 1;
    }
    out += printed;
    return 0;
}

}  // namespace kavrit
