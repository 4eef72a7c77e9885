/*
 * Turns the start and end events of an XML parse into a growing model text. parseOPML runs the
 * parse with the object itself as delegate; the start handler passes outlines to openOutline,
 * which cleans the attributes, counts them against the bounds and only then calls the builder.
 * state_ and level_ carry the nesting from one event to the next, and the builder's current
 * attributes carry the style from a heading to the text after it, so the order of inserts decides
 * how text is styled. A handler that returns false stops the parse, and parseOPML then settles
 * which error is reported.
 */
#include "interchange/opml/TQOPMLImport.h"

#include "base/xml/TQXMLParserImp.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

namespace kavrit {

namespace {

// Keeps a missing attribute (nullopt) apart from an empty one, because a heading without a title
// is built differently from one whose title is empty.
std::optional<QString> attributeString(const Ref<const Dictionary>& attributes, const QString& name) {
    if (!attributes) return std::nullopt;
    if (const auto* s = attributes->valueForKey<String>(name)) return s->string();
    return std::nullopt;
}

// Text from the file as model text: the model's own placeholder characters and the controls are
// dropped (they would stand for what is not there); a character no XML holds (U+FFFE, U+FFFF, a
// lone surrogate) becomes U+FFFD, so every form the document is written in can hold it.
QString outsideText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Tested first so that a valid surrogate pair is copied whole; a surrogate that reaches
        // the later branches is therefore a lone one. U+1F600 arrives as two units and both are
        // kept.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out.append(text.at(i)).append(text.at(i + 1));
            // Steps over the low half, which would otherwise be met again as a lone surrogate and
            // replaced.
            ++i;
        } else if (TQIsModelPlaceholderCharacter(c) || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')) {
            continue;
        } else if (c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c)) {
            out.append(QChar(0xFFFD));
        } else {
            out.append(QChar(c));
        }
    }
    return out;
}

// A title made up only of dropped characters comes back empty, not null, so it still counts as
// given.
std::optional<QString> outsideAttribute(const Ref<const Dictionary>& attributes, const QString& name) {
    std::optional<QString> value = attributeString(attributes, name);
    if (value) *value = outsideText(*value);
    return value;
}

}  // namespace

// ---- builder --------------------------------------------------------------------------------

TQOPMLDocumentBuilder::TQOPMLDocumentBuilder(Ref<const TQStyleSet> styleSet, Ref<const TQAutotitleSetup> autotitleSetup,
                                             const Dictionary& initialAttributes)
    : documentText_(makeRef<AttributedString>()), currentAttributes_(makeRef<Dictionary>(initialAttributes)),
      styleSet_(std::move(styleSet)), autotitleSetup_(std::move(autotitleSetup)) {}

// The closing character takes the current attributes, which after a last heading are those of the
// text that would follow it. Called once per text, since each call appends another end character.
void TQOPMLDocumentBuilder::endBuilding() {
    documentText_->appendAttributedString(
        AttributedString(QString(QChar(TQEndOfTextCharacter)), Ref<const Dictionary>(currentAttributes_)));
}

// Works in three steps whose order matters: the format's paragraph attributes go into
// currentAttributes_, the heading is built and appended with them, and only then is the paragraph
// style switched for what follows. Without a setup, flow or format the heading is written with the
// attributes already current.
void TQOPMLDocumentBuilder::insertAutotitleWithSpec(TQAutotitleFlowSpec spec, const std::optional<QString>& title) {
    const Ref<const TQAutotitleFlow> flow = autotitleSetup_ ? autotitleSetup_->autotitleFlowForSpec(spec) : nullptr;
    const TQAutotitleFormat* format = flow ? flow->regularFormat().get() : nullptr;
    const Dictionary* paragraphAttributes = format ? format->paragraphAttributes().get() : nullptr;
    // Merged over the current entries rather than replacing them, so a key the format does not set
    // keeps its value from earlier text.
    if (paragraphAttributes && !paragraphAttributes->entries().empty())
        currentAttributes_->addEntriesFromDictionary(*paragraphAttributes);

    const Ref<AttributedString> attributedTitle =
        TQAutotitle::compileAttributedTitleWithOptionalInitialString(title, format, *currentAttributes_);
    const std::uint64_t length = TQAutotitleCalculateStringModelLength(*attributedTitle, format, 1);
    const Ref<const TQAutotitle> autotitle =
        TQAutotitle::autotitleWithFlowSpec(spec, *attributedTitle, QString(), 0, QString(), length);
    documentText_->appendAttributedString(
        *autotitle->modelStringWithPrefix(*currentAttributes_, nullptr, 0, 0, true, nullptr));

    // The text after the heading: the format's next paragraph style, when the set has it.
    if (!paragraphAttributes || !styleSet_) return;
    const auto* style = objectCast<const TQParagraphStyle>(paragraphAttributes->rawObjectForKey(xml_paragraph_style));
    if (!style) return;
    // The next style's name may be stored plain or wrapped in a TQOptional; both are brought to
    // the same form before the cast to String.
    ObjectRef held = style->attributeForKey(xml_x_next_style_name);
    if (const auto* optional = objectCast<const TQOptional>(held.get())) held = optional->object();
    const auto* name = objectCast<const String>(held.get());
    if (!name || name->string().isEmpty()) return;
    // When the set has no style of that name, the attributes stay the heading's.
    if (Ref<TQStyle> next = styleSet_->matchParagraphStyleWithName(name->string())) {
        // Overrides are cleared before the new style is set, so that paragraph settings left from
        // the heading do not carry on into the body text.
        removeParagraphOverrides(*currentAttributes_);
        currentAttributes_->setObjectForKey(next, xml_paragraph_style);
    }
}

void TQOPMLDocumentBuilder::insertText(const QString& text) {
    // Also guards the back() call below, which needs at least one character.
    if (text.isEmpty()) return;
    QString paragraph = text;
    // "one\rtwo" becomes "one\rtwo\r", two whole paragraphs, while "ends\r" is left alone and
    // gains no empty paragraph.
    if (!TQUDBCharacterIsParagraphBreak(paragraph.back().unicode())) paragraph.append(QChar(u'\r'));
    documentText_->appendAttributedString(AttributedString(paragraph, Ref<const Dictionary>(currentAttributes_)));
}

// A file of exactly the limit, 67,108,864 bytes, still fits; one byte more gives the error.
Error TQOPMLFileSizeError(std::int64_t bytes) {
    if (bytes <= kTQOPMLMostFileBytes) return {};
    return Error(kTQOPMLImportErrorDomain, kTQOPMLTooLarge,
                 QStringLiteral("an outline file of more than %L1 bytes is more than a document can hold")
                     .arg(kTQOPMLMostFileBytes));
}

// ---- parser ---------------------------------------------------------------------------------

TQOPMLParser::TQOPMLParser(QByteArray opmlData, TQOPMLDocumentBuilder& builder, TQOPMLBounds bounds)
    : opmlData_(std::move(opmlData)), builder_(&builder), bounds_(bounds) {}

// Resets the parser's own state but not the builder's text: startBuilding does nothing, so a
// builder that has already been filled would be appended to. The handlers below run inside
// parser.parse().
bool TQOPMLParser::parseOPML() {
    error_ = Error();
    TQXMLParserImp parser(opmlData_);
    parser.setDelegate(this);
    state_ = State::outside;
    level_ = 0;
    builder_->startBuilding();
    sawOPML_ = false;
    outlines_ = textUnits_ = 0;
    tooLarge_.reset();
    bool ok = parser.parse();
    error_ = parser.error();
    // Comes before the other checks because passing a bound stops the parse from a handler, which
    // leaves only a general abort error in the XML parser; the stored text says what was too
    // large.
    if (tooLarge_) {
        error_ = Error(kTQOPMLImportErrorDomain, kTQOPMLTooLarge, *tooLarge_);
        // Reached by input without any element. A foreign root does not get here, because its
        // first end tag already aborts the parse and ok is false.
        ok = false;
    } else if (ok && !sawOPML_) {
        error_ =
            Error(kTQOPMLImportErrorDomain, kTQOPMLNoOPMLElement, QStringLiteral("the file holds no opml element"));
        ok = false;
    }
    // Runs after a failure too, so the partial text also ends with the end-of-text character.
    builder_->endBuilding();
    return ok;
}

bool TQOPMLParser::openOutline(const Ref<const Dictionary>& attributes, std::int64_t level) {
    const std::optional<QString> title = outsideAttribute(attributes, QStringLiteral("text"));
    std::optional<QString> note = outsideAttribute(attributes, QStringLiteral("_note"));
    // Counts UTF-16 units after cleaning: dropped characters cost nothing, a replacement counts as
    // one, and a missing attribute as zero.
    textUnits_ += (title ? title->size() : 0) + (note ? note->size() : 0);
    // The bounds themselves are allowed: with a bound of 3 the third outline is built and the
    // fourth refused. When both bounds are passed at once, the heading count is the one reported.
    if (++outlines_ > bounds_.outlines)
        tooLarge_ = QStringLiteral("the outline has more than %L1 headings, more than a document can hold")
                        .arg(bounds_.outlines);
    else if (textUnits_ > bounds_.textUnits)
        tooLarge_ = QStringLiteral("the outline holds more than %L1 characters of text, more than a document can hold")
                        .arg(bounds_.textUnits);
    if (tooLarge_) return false;
    // Only the level given to the heading is capped; level_ goes on counting the real depth so
    // that the end tags still match. At depth 11 the heading gets level 9.
    builder_->insertAutotitleWithSpec(TQAutotitleFlowSpec{std::min(level, kTQOPMLMostLevel), 0}, title);
    if (note && !note->isEmpty()) builder_->insertText(note->replace(QChar(u'\n'), QChar(u'\r')));
    return true;
}

bool TQOPMLParser::parserDidStartElementAttributes(TQXMLParser&, const QString& name,
                                                   const Ref<const Dictionary>& attributes) {
    const bool outline = name == u"outline";
    switch (state_) {
    case State::outside:
        // Other elements leave the state at outside and are let through here; the first end tag
        // met in that state then aborts the parse.
        if (name == u"opml") {
            state_ = State::inOPML;
            sawOPML_ = true;
        }
        break;
    case State::inOPML:
        if (name == u"body") {
            state_ = State::inBody;
            break;
        }
        // Lets an outline directly under "opml" be handled like one in a body. Other elements,
        // such as "head", pass through without effect.
        [[fallthrough]];
    case State::inBody:
        if (outline) {
            state_ = State::inOutline;
            level_ = 0;
            return openOutline(attributes, 0);
        }
        break;
    case State::inOutline:
        // Raised before the call, so the child gets its own depth: B inside A is opened with level
        // 1 while A had 0.
        if (outline) return openOutline(attributes, ++level_);
        break;
    }
    return true;
}

bool TQOPMLParser::parserDidEndElement(TQXMLParser&, const QString& name) {
    switch (state_) {
    // Reached when an element ends outside "opml", which means the root was something else.
    case State::outside: return false;
    case State::inOPML:
        if (name == u"opml") state_ = State::outside;
        break;
    case State::inBody:
        if (name == u"body") state_ = State::inOPML;
        break;
    case State::inOutline:
        if (name == u"outline") {
            // level_ is the depth of the innermost open outline, so at 0 the outermost one is
            // closing. An outline directly under "opml" also leaves inBody behind; the "opml" end
            // tag then changes nothing and the parse still succeeds.
            if (level_ > 0)
                --level_;
            else
                state_ = State::inBody;
        }
        break;
    }
    return true;
}

}  // namespace kavrit
