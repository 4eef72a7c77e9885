// Inline elements of the RTF writer: notes, cross references, bookmarks, autotitles, citations,
// hyperlinks, story points and live locators; tracked changes and comments.

#include "interchange/rtf/TQRTFExporter.h"

#include "interchange/rtf/TQRTFBuilderState.h"
#include "interchange/rtf/TQRTFExporterSupport.h"

#include "maps/TQAutotitleMap.h"
#include "maps/TQReferenceFormatRendering.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/strings/TQEditGlobalDelegate.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSAXRefAdditions.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTable.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include <optional>

namespace kavrit {

namespace {

// Writes {\*\word text} as one complete group. The \* lets a reader that does not know the word
// skip the whole group instead of showing its text. An empty text still gives a group, with only
// the word in it.
void writeDestination(const char* word, const QString& text, TQRTFBuffer& buffer) {
    buffer.openGroup();
    buffer.writeTag("*");
    buffer.writeTag(word);
    buffer.writeUnicodeString(text);
    buffer.closeGroup();
}

// The characters of an element from the run's start, never past the limit.
std::uint64_t extentFrom(Range element, std::uint64_t offset, std::uint64_t limit) {
    // An empty element range, or one that ends at or before the offset, counts as one character.
    // The result must not be 0, which processInline uses for "not an inline element", and the
    // early return also keeps the unsigned subtraction below from wrapping.
    if (element.length == 0 || element.end() <= offset) return 1;
    // Characters before the offset are not counted. For an element over 10 to 18, an offset of 12
    // and a limit of 15, the result is 15 - 12 = 3.
    return std::max<std::uint64_t>(1, std::min(element.end(), limit) - offset);
}

}  // namespace

// The start and end groups follow each other with nothing between them, so the bookmark marks a
// point and not a stretch of text. The name goes through the same conversion as the one in
// processReference; both must stay alike, or the PAGEREF fields point at no bookmark.
void writeBookmarkPoint(const QString& targetID, TQRTFBuffer& buffer) {
    const QString name = stringByConveringToLegalWordBookmarkName(targetID);
    for (const char* word : {"bkmkstart", "bkmkend"}) writeDestination(word, name, buffer);
}

// The placeholder character picks the case, and the attribute under its key confirms it: apart
// from story points, a placeholder without its attribute answers 0 and is left to the caller as an
// ordinary character. The run must not be empty and must start inside the string.
std::uint64_t TQRTFExporter::processInline(const AttributedString& string, Range run, std::uint64_t rangeEnd,
                                           const Dictionary& attributes, TQRTFExporterState& state,
                                           const WriteContext& context, TQRTFBuffer& buffer) {
    const char16_t c = string.string().at(static_cast<qsizetype>(run.location)).unicode();
    const std::uint64_t offset = run.location;
    const std::uint64_t limit = run.end();
    switch (c) {
    case TQTableCharacter:
        // The table gets rangeEnd and not the run's end, because it also consumes the paragraph
        // break after it, which can lie past this run.
        if (attributes.containsKey(kInlineTableKey))
            return writeTableRun(string, run, rangeEnd, state, context, buffer);
        return 0;
    case TQNoteCharacter:
        // processNote uses the note without testing it, so this check is its precondition.
        if (!attributes.valueForKey<TQNote>(kInlineNoteKey)) return 0;
        processNote(string, offset, attributes, context, buffer);
        return 1;
    case TQReferenceCharacter: {
        const auto* reference = attributes.valueForKey<TQReference>(kInlineReferenceKey);
        if (!reference) return 0;
        processReference(*reference, context, attributes, buffer);
        // The characters the reference covers in the string are skipped. What was written comes
        // from the reference's format, not from those characters.
        return extentFrom(getReferenceRangeAtOffset(string, offset), offset, limit);
    }
    case TQBookmarkCharacter: {
        // The raw object is taken because two types can stand under this key: a bookmark itself,
        // or a pair that holds one together with its marker.
        const Object* value = attributes.rawObjectForKey(kInlineBookmarkKey);
        const auto* bookmark = objectCast<const TQBookmark>(value);
        if (const auto* pair = objectCast<const TQBookmarkAndMarkerPair>(value)) bookmark = pair->bookmark().get();
        if (!bookmark) return 0;
        writeBookmarkPoint(bookmark->xRefTargetID(), buffer);
        return 1;
    }
    case TQAutotitleCharacter: {
        const auto* autotitle = attributes.valueForKey<TQAutotitle>(kInlineAutotitleKey);
        if (!autotitle) return 0;
        // Worked out before the map is tested, so that without a map the autotitle's characters
        // are still consumed and do not reach the output as text.
        const std::uint64_t consumed = extentFrom(getAutotitleRangeAtOffset(string, offset), offset, limit);
        if (!context.autotitleMap) return consumed;
        // The bookmark point stands just before the title, where page fields of references to this
        // autotitle find it. It is written even when the map has no string for the title.
        if (!autotitle->xRefTargetID().isEmpty()) writeBookmarkPoint(autotitle->xRefTargetID(), buffer);
        const Ref<const AttributedString> title = context.autotitleMap->getStringForAutotitle(
            *autotitle, attributes, offset, context.variableProvider, nullptr, nullptr, 3);
        if (title) {
            WriteContext inner = embeddedContext(context, false, false);
            inner.insideTable = false;
            writeEmbedded(*expanded(title), inner, buffer);
        }
        return consumed;
    }
    case TQCitationCharacter: {
        const auto* citation = attributes.valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
        if (!citation) return 0;
        if (citation->renderAsFinal()) {
            const Ref<const AttributedString> rendered = citation->renderedString();
            // A rendered text of one character or none writes nothing, and the citation's
            // characters are consumed all the same.
            if (rendered && rendered->length() > 1)
                writeEmbedded(*expanded(rendered), embeddedContext(context, false, false), buffer);
        } else if (citation->tempCitation()) {
            // A citation that is not final appears as its temporary text in braces: the string A1
            // becomes {A1}.
            buffer.writeUnicodeString(u'{' + citation->tempCitation()->string() + u'}');
        }
        return extentFrom(getCitationRangeAtOffset(string, offset), offset, limit);
    }
    case TQHyperlinkCharacter: {
        const auto* link = attributes.valueForKey<TQHyperlink>(kHyperlinkKey);
        if (!link) return 0;
        // The field has the form {\field{\*\fldinst{ HYPERLINK "url"}}{\fldrslt text}}. The
        // instruction group holds the target and the result group what a reader shows. The result
        // group is written even without a display text, so the field keeps both of its parts.
        buffer.openGroup();
        buffer.writeTag("field");
        buffer.openGroup();
        buffer.writeTag("*");
        buffer.writeTag("fldinst");
        buffer.openGroup();
        buffer.writeUnicodeString(QStringLiteral(" HYPERLINK \"") + link->urlString() + u'"');
        buffer.closeGroup();
        buffer.closeGroup();
        buffer.openGroup();
        buffer.writeTag("fldrslt");
        if (link->displayText()) {
            // A copy, because the link's look is laid over the text below and the hyperlink's own
            // text belongs to the model and must stay unchanged.
            auto display = makeRef<AttributedString>(*link->displayText());
            if (link->displayAsLink() && display->length() > 0) {
                const Range all{0, display->length()};
                display->addAttributeValueRange(kCharacterLineTypeKey, ObjectRef(TQLineType::lineTypeWithValue(1)),
                                                all);
                // The colour is optional: without a delegate, or when it gives no colour, the
                // display text keeps its own colours and gets only the line type.
                if (TQEditGlobalDelegate* delegate = TQEditGlobalDelegateManager::delegateHook().get())
                    if (Ref<const TQColorValue> color = delegate->defaultHyperlinkColor())
                        display->addAttributeValueRange(kCharacterColorKey, color, all);
            }
            writeEmbedded(*display, embeddedContext(context, false, false), buffer);
        }
        buffer.closeGroup();
        buffer.closeGroup();
        return extentFrom(getHyperlinkRangeAtOffset(string, offset), offset, limit);
    }
    case TQStoryPointCharacter: {
        const Object* value = attributes.rawObjectForKey(kInlineStoryPointKey);
        const auto* point = objectCast<const TQStoryPoint>(value);
        if (const auto* pair = objectCast<const TQStoryPointAndMarkerPair>(value)) point = pair->storyPoint().get();
        // The name is written only with the option set. Otherwise the story point leaves nothing
        // in the output.
        if (options_.expandStoryPointsInline && point) buffer.writeUnicodeString(point->name());
        // Consumed even when the attribute holds no story point, unlike the other cases, so the
        // placeholder is not handed back to the caller as text.
        return extentFrom(getStoryPointRangeAtOffset(string, offset), offset, limit);
    }
    case TQLiveLocatorCharacter: {
        const auto* locator = attributes.valueForKey<TQLiveLocator>(xml_live_locator);
        if (!locator) return 0;
        buffer.writeUnicodeString(locator->displayText());
        return extentFrom(getLiveLocatorRangeAtOffset(string, offset), offset, limit);
    }
    case TQGraphicObjectCharacter: {
        const auto* object = attributes.valueForKey<TQGraphicObject>(kInlineElementObjectKey);
        if (!object) return 0;
        // The resolver exists only when there is a map, and it lives in this stack frame. The
        // pointer handed on is good for the call below only and must not be kept.
        std::optional<TQInnerTextAutotitleResolver> autotitles;
        if (context.autotitleMap) autotitles.emplace(*context.autotitleMap, offset, 0);
        processInlineGraphicObject(*object, autotitles ? &*autotitles : nullptr, buffer);
        return 1;
    }
    default: return 0;
    }
}

// ---- Notes

void TQRTFExporter::processNote(const AttributedString& string, std::uint64_t offset, const Dictionary& attributes,
                                const WriteContext& context, TQRTFBuffer& buffer) {
    // The caller has checked that the note is there. Its stream, and the stream's style, may be
    // missing: the note is then written as a footnote whose symbol has no suffix.
    const auto* note = attributes.valueForKey<TQNote>(kInlineNoteKey);
    const TQNoteStream* stream = note->stream();
    const Ref<TQNoteStyle> style = stream ? stream->noteStyle() : nullptr;

    auto markAttributes = makeRef<Dictionary>(attributes);
    if (style && style->referenceSymbolAttributes() && style->referenceSymbolAttributes()->characterAttributes())
        markAttributes->addEntriesFromDictionary(*style->referenceSymbolAttributes()->characterAttributes());
    // Without this the nested processString would find the note again at the mark and come back
    // here without end. With the key gone, processInline answers 0 for the mark and it is treated
    // as an ordinary character.
    markAttributes->removeObjectForKey(kInlineNoteKey);
    const AttributedString mark(QString(QChar(TQNoteCharacter)), markAttributes);
    // The note stands in its mark's group, so a reader gives the note the mark's formatting.
    buffer.openGroup();
    // processString is called directly because writeEmbedded would put the mark in a group of its
    // own, and its formatting would end before the footnote group opens.
    processString(mark, Range{0, 1}, nullptr, embeddedContext(context, false, false), buffer);
    (void)string, (void)offset;

    const bool endnote = style && style->notePosition() && style->notePosition()->value() == 2;
    buffer.openGroup();
    buffer.writeTag("footnote");
    // \ftnalt right after \footnote is what makes the note an endnote for a reader.
    if (endnote) buffer.writeTag("ftnalt");
    // Collected for the head, which is written after the body and needs to know which kinds of
    // notes occurred. Only the first stream of each kind is kept; later notes do not replace it.
    if (WrittenNotes* written = context.writtenNotes) {
        (endnote ? written->endnotes : written->footnotes) = true;
        const TQNoteStream*& first = endnote ? written->endnoteStream : written->footnoteStream;
        if (!first) first = stream;
    }

    const Ref<const AttributedString> noteText = note->text() ? expanded(note->text()) : nullptr;
    // The symbol inside the note starts from the formatting of the note text's first character,
    // and the style's symbol attributes are then laid over it. An empty or missing text gives an
    // empty set to start from.
    Ref<Dictionary> prefixAttributes = noteText && noteText->length() > 0
                                           ? runCharacterAttributes(*noteText->attributesAtIndex(0))
                                           : Dictionary::make();
    if (style && style->noteSymbolAttributes() && style->noteSymbolAttributes()->characterAttributes())
        prefixAttributes->addEntriesFromDictionary(*style->noteSymbolAttributes()->characterAttributes());
    QString prefix{QChar(TQNoteCharacter)};
    // Suffix 2 gives the symbol and a space, 1 the symbol and a tab; any other value, or none,
    // gives the symbol alone.
    switch (style && style->noteSymbolSuffix() ? style->noteSymbolSuffix()->value() : 0) {
    case 2: prefix += u' '; break;
    case 1: prefix += u'\t'; break;
    default: break;
    }
    auto text = makeRef<AttributedString>(prefix, prefixAttributes);
    if (noteText) text->appendAttributedString(*noteText);
    // Unlike a mark, a title or a link text, a note has paragraphs of its own, so its context asks
    // for them and keeps the variable provider. A note called from a table cell is not itself
    // table text, hence the cleared flag.
    WriteContext inner = embeddedContext(context, true, true);
    inner.insideTable = false;
    writeEmbedded(*text, inner, buffer);
    buffer.closeGroup();
    buffer.closeGroup();
}

// ---- Cross references

void TQRTFExporter::processReference(const TQReference& reference, const WriteContext& context,
                                     const Dictionary& attributes, TQRTFBuffer& buffer) {
    const TQXReferenceResolver* resolver = context.referenceResolver;
    const auto [targetInfo, referenceInfo] = TQReferenceRecordsInResolver(reference, resolver);
    if (!reference.format()) return;
    WriteContext inner = embeddedContext(context, false, false);
    const QString bookmark = stringByConveringToLegalWordBookmarkName(reference.xRefTargetID());
    // Filled by the first element that needs it and then shared by the rest, so a reference made
    // only of page elements never extracts it.
    Ref<const Dictionary> characters;
    for (const Ref<const TQReferenceFormatElement>& element : reference.format()->elements()) {
        // Page elements are not rendered to a fixed number. Each # in their text becomes a PAGEREF
        // field, and the characters between are written as text.
        if (element->type() == 1) {
            const QString text = TQReferenceFormatPageText(*element, targetInfo.get(), referenceInfo.get());
            const auto madeAttributes = runCharacterAttributes(attributes);
            if (element->characterAttributes())
                madeAttributes->addEntriesFromDictionary(*element->characterAttributes());
            const Ref<const Dictionary> pieceAttributes = madeAttributes;
            qsizetype from = 0;
            // For "p. #" the first pass finds # at 3, writes "p. " and a field, and sets from to
            // 4. The second pass finds no #, has an empty piece and ends the loop. The test is <=
            // so that from may equal the size; an empty text writes nothing.
            while (from <= text.size()) {
                const qsizetype hash = text.indexOf(u'#', from);
                const QString piece = text.mid(from, (hash < 0 ? text.size() : hash) - from);
                if (!piece.isEmpty()) writeEmbeddedRun(piece, pieceAttributes, inner, buffer);
                if (hash < 0) break;
                writeFieldResult("PAGEREF", bookmark, buffer);
                from = hash + 1;
            }
            continue;
        }
        if (!characters) characters = dictionaryByExtractingCharacterAttributes(attributes);
        const Ref<const AttributedString> rendered =
            referenceElementText(element, targetInfo, resolver, context.variableProvider, characters);
        if (!rendered || rendered->length() == 0) continue;
        // A text of one run can use the bytes kept by writeEmbeddedRun. A text of several runs is
        // written anew each time.
        if (rendered->runCount() == 1)
            writeEmbeddedRun(rendered->string(), rendered->attributesAtIndex(0), inner, buffer);
        else
            writeEmbedded(*rendered, inner, buffer);
    }
}

Ref<const AttributedString> TQRTFExporter::referenceElementText(const Ref<const TQReferenceFormatElement>& element,
                                                                const Ref<const TQXRefKimboaInfo>& targetInfo,
                                                                const TQXReferenceResolver* resolver,
                                                                const TQTextVariableProvider* variableProvider,
                                                                const Ref<const Dictionary>& characters) {
    // The count covers the texts under all attribute sets together. The clearing must come before
    // the lookup below, since it destroys the vectors that alike refers to.
    if (referenceTextCount_ >= kReferenceTextsLimit) {
        referenceTexts_.clear();
        referenceTextCount_ = 0;
    }
    // Creates an empty list for attributes not met before. The reference is used again after the
    // rendering, so the rendering must not change referenceTexts_.
    std::vector<ReferenceElementText>& alike = referenceTexts_[characters];
    // Entries are compared by identity, not by content. They hold references to the element and
    // the target, so those addresses cannot pass to other objects while the entry lives. The
    // resolver and the provider are plain pointers and must outlive the export.
    for (const ReferenceElementText& t : alike)
        if (t.element.get() == element.get() && t.target.get() == targetInfo.get() && t.resolver == resolver &&
            t.variableProvider == variableProvider)
            return t.text;
    // Only page-number elements read the reference's own record; they are not made here.
    TQReferenceRenderContext render;
    render.targetInfo = targetInfo.get();
    render.autotitleSetup = resolver ? resolver->autotitleSetup() : nullptr;
    render.variableProvider = variableProvider;
    render.surroundingAttributes = characters.get();
    Ref<const AttributedString> text = TQReferenceFormatElementRenderedString(*element, render);
    // A null text is kept too, so an element that renders to nothing is not rendered again for
    // each alike reference.
    alike.push_back({element, targetInfo, variableProvider, resolver, text});
    ++referenceTextCount_;
    return text;
}

// ---- Tracked changes

std::uint64_t TQRTFExporter::processRevision(const AttributedString& string, Range run, Range limit,
                                             const Dictionary& attributes, TQRTFExporterState& state,
                                             const WriteContext& context, TQRTFBuffer& buffer) {
    // An insertion is looked for first, a deletion only if none was taken. Text that carries both
    // is therefore written in two levels: the first call opens \revised, and the nested run loop
    // comes back with insideInsertion set, takes the deletion and opens \deleted inside it. Inside
    // a deletion the answer is 0, which ends the nesting.
    bool insertion = false;
    const TQCharacterInsertionDeletion* record = nullptr;
    if (!state.insideInsertionOrDeletion())
        if ((record = attributes.valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey))) insertion = true;
    if (!record && !state.insideDeletion)
        record = attributes.valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
    if (!record) return 0;
    Range revision =
        insertion ? rangeOfInsertionAtOffset(string, run.location) : rangeOfDeletionAtOffset(string, run.location);
    // If no usable range is found for the record, the run itself is taken, so the group covers at
    // least the characters that carry the attribute.
    if (revision.length == 0 || revision.end() <= run.location) revision = run;
    std::uint64_t end = std::min(revision.end(), limit.end());
    // A group ends with the first paragraph it ends: a paragraph that began inside a group and
    // ended after it would lose its properties at the closing brace.
    const QString& text = string.string();
    // A break that is the last character needs no cut, hence i + 1 < end. For a revision of "ab",
    // a break and "cd", the break is found at 2 and end becomes 3. The group holds three
    // characters, 3 is returned, and "cd" is left for a further call, which opens its own group.
    for (std::uint64_t i = run.location; i + 1 < end; ++i)
        if (TQUDBCharacterIsParagraphBreak(text.at(static_cast<qsizetype>(i)).unicode())) {
            end = i + 1;
            break;
        }
    revision = Range{run.location, end - run.location};

    // The section and paragraph the group starts are set outside it, where they stay in force.
    if (!context.ignoreSectionAttributes && state.lastCharWasSectionBreak)
        writeSectionBlock(attributes, run.location == 0, state, context, buffer);
    if (!context.ignoreParagraphAttributes && state.lastCharWasParagraphBreak)
        writeParagraphBlock(attributes, state, context, buffer);
    buffer.openGroup();
    buffer.writeTag(insertion ? "revised" : "deleted");
    // Insertions and deletions have separate author and date words, so a deletion nested in an
    // insertion keeps both records apart.
    buffer.writeTag(insertion ? "revauth" : "revauthdel", authorNumber(record->author().get()));
    buffer.writeTag(insertion ? "revdttm" : "revdttmdel",
                    static_cast<std::int32_t>(TQRTFDateTimeFromDate(record->timeStamp())));
    // Copied after the section and paragraph blocks, so the nested call starts from what they put
    // in force. The inside flag is set on the copy alone; set on the caller's state, it would stop
    // later revisions from being recognised.
    TQRTFExporterState inner = state;
    (insertion ? inner.insideInsertion : inner.insideDeletion) = true;
    WriteContext innerContext = context;
    innerContext.progress = nullptr;
    // Comments open at the end of the revision go back to the caller through state.annotations
    // below and are ended there. This lets one comment span several revision groups; the flag and
    // that assignment belong together.
    innerContext.keepAnnotationsOpen = true;
    processString(string, revision, &inner, innerContext, buffer);
    buffer.closeGroup();
    // The group's formatting ends with it; where the text stands does not.
    state.lastCharWasParagraphBreak = inner.lastCharWasParagraphBreak;
    state.lastCharWasSectionBreak = inner.lastCharWasSectionBreak;
    state.lastCharWasPageStyleBreak = inner.lastCharWasPageStyleBreak;
    state.breakEveryParagraph = inner.breakEveryParagraph;
    state.listStatus = inner.listStatus;
    state.annotations = inner.annotations;
    return revision.length;
}

// ---- Comments

void TQRTFExporter::writeAnnotationStart(const Object& object, TQRTFBuffer& buffer) {
    const auto* annotation = objectCast<const TQAnnotation>(&object);
    if (!annotation) return;
    writeDestination("atrfstart", annotation->annotationIDString(), buffer);
}

// The order matters to a reader: the end of the range, the author's short ID and name, the
// comment's mark \chatn, and then the annotation group with its reference, date and text. A
// missing author leaves the two author groups empty.
void TQRTFExporter::writeAnnotationEnd(const Object& object, TQRTFBuffer& buffer) {
    const auto* annotation = objectCast<const TQAnnotation>(&object);
    if (!annotation) return;
    const QString& id = annotation->annotationIDString();
    writeDestination("atrfend", id, buffer);
    const TQChangeAuthor* author = annotation->author().get();
    writeDestination("atnid", author ? QString::number(author->authorID()) : QString(), buffer);
    writeDestination("atnauthor", author ? author->name() : QString(), buffer);
    buffer.writeTag("chatn");
    buffer.openGroup();
    buffer.writeTag("*");
    buffer.writeTag("annotation");
    writeDestination("atnref", id, buffer);
    // The date-time word in 32 bits, as the revision words are: readers take it as a signed number.
    writeDestination(
        "atndate", QString::number(static_cast<std::int32_t>(TQRTFDateTimeFromDate(annotation->timeStamp()))), buffer);
    if (const AttributedString* content = annotation->content().get(); content && content->length() > 0) {
        // The comment's styles are laid over a copy, which leaves the annotation's own content as
        // it is.
        auto text = makeRef<AttributedString>(*content);
        const Range all{0, text->length()};
        text->addAttributeValueRange(kCharacterStyleKey, TQCharacterStyle::annotationCharacterStyle(), all);
        text->addAttributeValueRange(xml_paragraph_style, TQParagraphStyle::annotationParagraphStyle(), all);
        // A new context, not one derived from the caller's: it has no autotitle map, so autotitles
        // in a comment write nothing, and no place to report notes. Annotations are ignored so
        // that no comment group opens within another. Paragraph attributes stay on, because a
        // comment can have several paragraphs.
        WriteContext inner;
        inner.ignoreSectionAttributes = true;
        inner.ignorePageAttributes = true;
        inner.ignoreAnnotations = true;
        writeEmbedded(*text, inner, buffer);
    }
    buffer.closeGroup();
}

// Compares the comments in force before and after a point, where a null set counts as empty. From
// {A, B} to {B, C} it ends A, starts C and leaves B open. Ends are written before starts, so a
// comment that stops here does not take in the start of the next.
void TQRTFExporter::writeAnnotationChange(const Set* from, const Set* to, TQRTFBuffer& buffer) {
    const auto contains = [](const Set* set, const ObjectRef& item) { return set && set->containsObject(*item); };
    if (from)
        for (const ObjectRef& item : from->items())
            if (!contains(to, item)) writeAnnotationEnd(*item, buffer);
    if (to)
        for (const ObjectRef& item : to->items())
            if (!contains(from, item)) writeAnnotationStart(*item, buffer);
}

}  // namespace kavrit
