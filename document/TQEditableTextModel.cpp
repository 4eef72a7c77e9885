/*
 * Keeps a document's text and its setups editable, with undo and with a record of what must be
 * laid out again. Text edits go through textWrapper_, which works on the base model's own text and
 * reports each change back as damage, gathered in textDemage_. Modification scopes nest around the
 * edits, and when the outermost one closes the controller is asked for a reflow; the layout then
 * fetches the damage. The setters for styles, autotitles, notes and indexes register their own
 * inverse with the old value before they store the new one. Switching the style set writes the
 * whole model to an archive and reads it back under the new set.
 */
#include "document/TQEditableTextModel.h"

#include "model/fileformat/TQKavritXMLArchiver.h"

#include "model/strings/TQAnnotationSearch.h"
#include "model/strings/TQEditGlobalDelegate.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQSpellingMarks.h"
#include "model/strings/TQXRefMap.h"

#include "model/content/TQGraphicObject.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQStory.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQPageStyle.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"
#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/unicode/TQUDB.h"
#include "base/xml/TQXMLNSArrayBuilder.h"

#include "platform/foundation/ScopeGuard.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <map>
#include <utility>

namespace kavrit {

namespace {

Ref<TQStyleSet> delegateStyleSet() { return TQEditGlobalDelegateManager::delegate().getDefaultStyleSet(); }

Ref<TQAutotitleSetup> delegateAutotitleSetup(const TQStyleSet* styleSet) {
    // Without a style set there is nothing to ask the delegate for, so the setup is built from
    // null; with one, a delegate that has no default gives a setup built from the style set alone.
    if (!styleSet) return makeRef<TQAutotitleSetup>(nullptr);
    const Ref<const TQAutotitleSetup> setup =
        TQEditGlobalDelegateManager::delegate().getDefaultAutotitleSetup(*styleSet);
    // The document edits its setup in place: it keeps its own copy of the shared default.
    return setup ? makeRef<TQAutotitleSetup>(setup->levels(), setup->name(), setup->autoIndent())
                 : makeRef<TQAutotitleSetup>(styleSet);
}

// Null stands for a fresh environment around the delegate's default style set, so a model starts
// out with an environment whatever its caller passes.
Ref<TQDocumentStyleEnvironment> environmentOrDefault(Ref<TQDocumentStyleEnvironment> environment) {
    if (environment) return environment;
    return makeRef<TQDocumentStyleEnvironment>(delegateStyleSet());
}

// The model written with the model archiver as the one element of an array and read back at once
// with the model unarchiver under the installed style context, the last object read being the text
// model. Null (logged) when the archive cannot be written or read.
Ref<TQTextModel> recodedTextModel(const TQTextModel& model) {
    try {
        // The model goes in as one element of an array because the reader below uses an array
        // builder around the text model's builder. The cast is needed since the array's references
        // are to non-const objects.
        const Ref<FileWrapper> written = TQXMLArchiver::archivedFileWrapperWithRootObject<TQKavritXMLArchiver>(
            *Array::make({ObjectRef(const_cast<TQTextModel*>(&model))}));
        Error error;
        const ObjectRef read = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                TQKavritXMLUnarchiver>(written,
                                       TQXMLNSArrayBuilder::builderWithElementBuilder(TQTextModel::xmlBuilder()),
                                       nullptr, nullptr, false, &error);
        const auto* array = dynamic_cast<const Array*>(read.get());
        // A root that is no array, an empty array and a last object of another type all end as
        // null here and are logged with the reader's error text.
        Ref<TQTextModel> decoded =
            array && !array->isEmpty() ? TQTextModelCast(array->objectAtIndex(array->count() - 1).get()) : nullptr;
        if (!decoded)
            TQLog_imp(1, QStringLiteral("setStyleSet: the archive round trip gave no text model: %1"), error.text());
        return decoded;
    } catch (const std::exception& e) {
        // An exception becomes a null result, so the caller has one failure case to handle and can
        // give up before it has changed the model.
        TQLog_imp(1, QStringLiteral("setStyleSet: the archive round trip failed: %1"), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// Units whose runs carry objects the lines keep: inline elements, breaks and fields (private use),
// graphic objects.
bool holdsInlineObject(char16_t unit) { return (unit >= 0xE000 && unit <= 0xF8FF) || unit == 0xFFFC; }

// Paragraph breaks and units holding objects, one bit each.
bool endsParagraphOrHoldsObject(char16_t unit) {
    // The table is filled once, on the first call, and takes 65536 bits (8 KB). After that each
    // unit of a long text costs one bit test in place of a paragraph-break lookup and two range
    // checks.
    static const std::bitset<0x10000> units = [] {
        std::bitset<0x10000> bits;
        for (std::uint32_t u = 0; u < 0x10000; ++u)
            if (TQUDBCharacterIsParagraphBreak(u) || holdsInlineObject(char16_t(u))) bits.set(u);
        return bits;
    }();
    return units.test(unit);
}

// Deep equality of run attributes with style identifiers ignored, a run naming the base variation
// of its character style reading as one naming none. Runs share their dictionaries and values:
// each pair of either is compared once (the texts hold them while the comparer lives).
class RunAttributesComparer {
public:
    // The result is filed under the ordered pair, so (a, b) and (b, a) would be two entries; the
    // caller keeps to old first, new second. The false put in by try_emplace is a placeholder,
    // overwritten at once when the pair is new. Map iterators stay valid on insertion, so "at" can
    // be written after the comparison.
    bool equal(const Dictionary& a, const Dictionary& b) {
        if (&a == &b) return true;
        const auto [at, made] = dictionaries_.try_emplace({&a, &b}, false);
        if (made) at->second = compare(a, b);
        return at->second;
    }

private:
    // The variation is recognised by address against the shared object for value 0, not by
    // comparing contents.
    static bool baseVariation(const Dictionary::Entry& e) {
        return e.first == kCharacterStyleVariationKey &&
               e.second.get() == TQCharacterStyleVariation::characterStyleVariationWithValue(0);
    }
    // Entries that read as absent are left out of the count: a dictionary of five entries, one of
    // them the base variation, counts as four.
    static std::size_t counted(const Dictionary& d) {
        return d.count() - std::size_t(std::count_if(d.begin(), d.end(), baseVariation));
    }
    bool compare(const Dictionary& a, const Dictionary& b) {
        // Equal counts make the one-way walk below sufficient: if each counted entry of a has its
        // equal in b, b has no room for an extra one. A run with a font and the base variation
        // matches a run with just the font, as both count 1.
        if (counted(a) != counted(b)) return false;
        for (const Dictionary::Entry& e : a) {
            if (baseVariation(e)) continue;
            const Object* other = b.rawObjectForKey(e.first);
            if (!other) return false;
            if (other == e.second.get()) continue;
            // Different objects under the same key can still be equal in content, so they are
            // compared deeply, and the answer is kept for the other runs that share the same two
            // values.
            const auto [at, made] = values_.try_emplace({e.second.get(), other}, false);
            if (made) at->second = e.second->isDeeplyEqual(*other, true);
            if (!at->second) return false;
        }
        return true;
    }

    std::map<std::pair<const Dictionary*, const Dictionary*>, bool> dictionaries_;
    std::map<std::pair<const Object*, const Object*>, bool> values_;
};

// The paragraphs (break included) where now, the text was read back under another style set,
// lays out differently from was: see setStyleSetMatchingMethod. Null when the characters differ.
std::optional<std::vector<Range>> restyledParagraphs(const AttributedString& was, const AttributedString& now) {
    // The ranges are offsets that must hold in both texts, so a different length or a single
    // different character ends the comparison with null, and the caller falls back to damage over
    // the whole text.
    const std::uint64_t length = was.length();
    if (now.length() != length) return std::nullopt;
    // The scratch strings stand before the views because a view may point into its scratch, which
    // must then live as long as the view does.
    QString wasScratch;
    QString nowScratch;
    const QStringView wasText = was.viewOfRange(Range{0, length}, wasScratch);
    const QStringView nowText = now.viewOfRange(Range{0, length}, nowScratch);
    if (wasText != nowText) return std::nullopt;
    RunAttributesComparer runs;
    std::vector<Range> paragraphs;
    // Each pass handles one paragraph. The inner loop moves end past its break, or to the end of
    // the text when the last paragraph has none, so start moves on by at least one unit.
    for (std::uint64_t start = 0; start < length;) {
        std::uint64_t end = start;
        bool differs = false;
        while (end < length) {
            const char16_t unit = wasText[qsizetype(end++)].unicode();
            if (!endsParagraphOrHoldsObject(unit)) continue;
            // A paragraph with an inline object counts as different without a look at its
            // attributes, since its objects were read back as new ones and lines of the old text
            // would still hold the old ones.
            differs = differs || holdsInlineObject(unit);
            if (TQUDBCharacterIsParagraphBreak(unit)) break;
        }
        // The walk steps to the nearer end of the two runs, as the texts may be split differently.
        // With an old run 0 to 5 and a new one 0 to 3, the next comparison is at 3 and pairs the
        // old run with the next new one. The first difference ends the walk.
        for (std::uint64_t at = start; !differs && at < end;) {
            Range wasRun;
            Range nowRun;
            const AttributedString::Attributes a = was.attributesAtIndex(at, &wasRun);
            const AttributedString::Attributes b = now.attributesAtIndex(at, &nowRun);
            differs = !runs.equal(*a, *b);
            at = std::min(MaxRange(wasRun), MaxRange(nowRun));
        }
        if (differs) {
            // The range starts one unit early to take in the break before the paragraph, and joins
            // the previous range when they touch. Paragraphs 10-20 and 20-30 give {9, 11}, then
            // {9, 21}. If 10-20 and 21-30 differ with a one-unit paragraph between them, from is
            // 20 and they still join; with 10-20 and 30-40, from is 29 and they stay apart.
            const std::uint64_t from = start > 0 ? start - 1 : 0;
            if (!paragraphs.empty() && MaxRange(paragraphs.back()) >= from)
                paragraphs.back().length = end - paragraphs.back().location;
            else
                paragraphs.push_back(Range{from, end - from});
        }
        start = end;
    }
    // An empty list says that no paragraph differs, which is another answer than null, where the
    // texts could not be compared.
    return paragraphs;
}

Ref<AttributedString> emptyModelString(TQStyleSet& styleSet, const TQParagraphDirection* direction,
                                       const TQTextLanguage* language) {
    return kavritAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        QString(), styleSet, direction, language, true, true);
}

}  // namespace

Ref<TQNoteStreamContainer> TQEditableTextModel::defaultStreamContainer(TQUndoManager* undoManager,
                                                                       TQStyleSet* styleSet) {
    Ref<TQNoteStream> stream;
    if (styleSet) {
        stream = TQNoteStream::noteStreamWithNameStyleSet(QStringLiteral("Footnote"), *styleSet);
    } else {
        // Without a style set the stream is built by hand with a newly made identification and no
        // style, so that a model without styles still has a stream for its notes.
        stream = makeRef<TQNoteStream>(QStringLiteral("Footnote"), TQNoteStream::uniqueIdentification(), nullptr,
                                       QString(), 1);
    }
    stream->setShortcut(QStringLiteral("N"));
    return makeRef<TQNoteStreamContainer>(TQNoteStreamList{stream}, TQFloat::floatWithNumber(100), TQBool::no(),
                                          TQBool::no(), nullptr, undoManager);
}

namespace {

std::atomic<std::uint64_t> editableTextModelsMade{0};

}  // namespace

// The count goes up with each construction and is not lowered by destruction, so it tells how many
// models were made, not how many are alive. Relaxed order is enough because no other data is
// published through it.
std::uint64_t TQEditableTextModel::madeCount() { return editableTextModelsMade.load(std::memory_order_relaxed); }

TQEditableTextModel::TQEditableTextModel(const AttributedString& text, Ref<TQNoteStreamContainer> noteStreamContainer,
                                         Ref<TQAutotitleSetup> autotitleSetup,
                                         Ref<TQDocumentStyleEnvironment> styleEnvironment,
                                         Ref<const TQBibliographySetup> bibliographySetup, Ref<TQSoup> soup,
                                         TQIndexList documentIndexes, Ref<const TQStory> story,
                                         std::uint64_t encodedVersion)
    : TQTextModel(text, std::move(noteStreamContainer), std::move(autotitleSetup), nullptr,
                  std::move(bibliographySetup), std::move(soup), std::move(documentIndexes), std::move(story),
                  encodedVersion),
      styleEnvironment_(environmentOrDefault(std::move(styleEnvironment))),
      life_(std::make_shared<TQEditableTextModel*>(this)) {
    editableTextModelsMade.fetch_add(1, std::memory_order_relaxed);
    // The style set is taken from the environment first, as each default below is built from it.
    // Just the parts that came in null are filled, and the note container is given its owner after
    // it is certain to exist. There is no undo manager yet; setControllerUndoManager brings it
    // later.
    const Ref<TQStyleSet> set = styleSet();
    if (!this->bibliographySetup()) setBibliographySetupRaw(TQBibliographySetup::setupWithStyleSet(set.get()));
    if (!this->noteStreamContainer()) setNoteStreamContainerRaw(defaultStreamContainer(nullptr, set.get()));
    this->noteStreamContainer()->setOwnerUndoManager(this, nullptr);
    if (!this->autotitleSetup()) setAutotitleSetup(delegateAutotitleSetup(set.get()));

    // The wrapper edits the model text itself.
    textWrapper_ = makeRef<TQString>(Ref<AttributedString>(&TQTextModel::text()), nullptr, true, false);
    textWrapper_->registerClient(this);

    // A new model has never been laid out, so its damage starts as the whole text, whatever the
    // setup above may have recorded.
    textDemage_.clear();
    textDemage_.changeInRange(Range{0, textWrapper_->length()});
}

// The style set gets an environment of its own here. A model without one passes null, which the
// constructor replaces by the default environment. The old page models have no constructor
// parameter and are set afterwards.
Ref<TQEditableTextModel> TQEditableTextModel::withTextModel(const TQTextModel& model) {
    auto editable = makeRef<TQEditableTextModel>(
        model.text(), model.noteStreamContainer(), model.autotitleSetup(),
        model.styleSet() ? makeRef<TQDocumentStyleEnvironment>(model.styleSet()) : nullptr, model.bibliographySetup(),
        model.soup(), model.documentIndexes(), model.story(), model.encodedVersion());
    editable->setOldPageModels(model.oldPageModels());
    return editable;
}

TQEditableTextModel::~TQEditableTextModel() {
    if (textWrapper_) textWrapper_->unregisterClient(this);
    // The container may have been given to another owner in the meantime, so it is released just
    // when this model still owns it. Its undo manager is passed back in and stays as it was.
    if (noteStreamContainer() && noteStreamContainer()->owner() == this)
        noteStreamContainer()->setOwnerUndoManager(nullptr, noteStreamContainer()->undoManager());
}

// The action holds the old value by copy and calls the same setter again when it is undone. That
// call registers in turn, which is what makes redo work. Without an undo manager nothing is
// registered and the change simply happens.
template <class Action>
void TQEditableTextModel::registerUndo(Action action) {
    if (!undoManager_) return;
    UndoManager* manager = undoManager_->willChange();
    // The undo stack can outlive the model. The weak token expires with the model's life_, and an
    // action run after that does nothing instead of reaching a destroyed object.
    const std::weak_ptr<TQEditableTextModel*> life = life_;
    manager->registerUndoWithTarget(this, [life, action = std::move(action)] {
        if (const std::shared_ptr<TQEditableTextModel*> alive = life.lock()) action(**alive);
    });
}

// The string, the note container and the soup register undo steps themselves, so all of them must
// get the same manager as the model; otherwise one user action would be split over several undo
// histories.
void TQEditableTextModel::setControllerUndoManager(TQTextModelController* controller, TQUndoManager* undoManager) {
    controller_ = controller;
    undoManager_ = undoManager;
    textWrapper_->setUndoManager(undoManager);
    noteStreamContainer()->setOwnerUndoManager(this, undoManager);
    soup()->setUndoManager(undoManager);
}

// This is the plain replacement: null is ignored, no undo step is registered and the controller is
// not told. setStyleEnvironmentWithUndo does both.
void TQEditableTextModel::setStyleEnvironment(Ref<TQDocumentStyleEnvironment> environment) {
    if (environment) styleEnvironment_ = std::move(environment);
}

Ref<TQStyleSet> TQEditableTextModel::styleSet() const {
    return styleEnvironment_ ? styleEnvironment_->styleSet() : nullptr;
}

// ---- Modification and damage

void TQEditableTextModel::startModification() { ++modificationNestingLevel_; }

void TQEditableTextModel::endModification() {
    if (modificationNestingLevel_ < 1) {
        // An unmatched end would leave the level below zero and no flow would be asked for again.
        TQLog_imp(1, QStringLiteral("Ilegal modification nesting"));
        modificationNestingLevel_ = 0;
        return;
    }
    // Just the outermost end asks for the reflow: with two scopes open, the first end takes the
    // level from 2 to 1 and stays silent, the second reaches 0 and calls the controller once.
    if (--modificationNestingLevel_ == 0 && controller_) controller_->textNeedsReflow();
}

void TQEditableTextModel::tqStringClientStringChangedDemage(TQString&, TQTextModelDemage demage) {
    refreshRenderingInRange(demage);
}

void TQEditableTextModel::refreshRenderingInRange(TQTextModelDemage demage) {
    // The scope makes damage reported outside an edit ask for a reflow by itself, while damage
    // reported during one is just added up until the outer scope closes.
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    textDemage_.addDemage(demage);
}

TQTextModelDemage TQEditableTextModel::getDemageAndClear() {
    // This caller gets one damage value and no paragraph list, so a list still waiting is widened
    // to the whole text. A layout that wants the shorter list must call takeRestyledParagraphs
    // first.
    if (restyledParagraphs_) {
        restyledParagraphs_.reset();
        textDemage_.changeInRange(Range{0, textWrapper_->length()});
    }
    const TQTextModelDemage demage = textDemage_.getDemage();
    textDemage_.clear();
    return demage;
}

std::optional<std::vector<Range>> TQEditableTextModel::takeRestyledParagraphs() {
    // The list is handed out just while nothing else is damaged, as its offsets and its
    // completeness hold for the text right after the style switch. With other damage it stays in
    // place and getDemageAndClear turns it into full damage. The exchange empties it, so a second
    // call gives null.
    if (!textDemage_.isClear()) return std::nullopt;
    return std::exchange(restyledParagraphs_, std::nullopt);
}

void TQEditableTextModel::stylesChangedRendering() {
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    if (styleEnvironment_) styleEnvironment_->stylesChangedRendering();
    textWrapper_->removeRedundantOverridesAndClearRenderingCaches();
}

void TQEditableTextModel::reflowAllText() {
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    // An empty range at 0 is recorded, not the length of the text as in flowAllText; the closing
    // scope is what asks for the reflow.
    textDemage_.changeInRange(Range{0, 0});
}

void TQEditableTextModel::flowAllText(bool clearCaches) {
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    if (clearCaches) {
        // The caches go before the damage is told, so that nothing reacting to the damage picks up
        // an old cached value. The outer scope keeps the string's report from causing a reflow
        // request of its own.
        clearCachesInAttributes(textWrapper_->attributedString());
        // The string opens its own modification and tells its damage as it closes.
        textWrapper_->demageRenderingAtRange(Range{0, textWrapper_->length()});
    } else {
        textDemage_.changeInRange(Range{0, textWrapper_->length()});
    }
}

// Just the caches held by the notes are dropped. No damage is recorded and no modification is
// opened, so this alone does not lead to a new layout.
void TQEditableTextModel::clearNotesCache() {
    const Ref<TQNewNoteEnumerator> notes =
        TQNewNoteEnumerator::noteEmumeratorWithString(Ref<const AttributedString>(&TQTextModel::text()));
    while (const Ref<const TQNote> note = notes->nextNote()) note->flushCaches();
}

// ---- Style set

bool TQEditableTextModel::canForceStyleSet() const {
    // A length of 1 is what an untouched text has. Any other length, 0 included, refuses the
    // forced style set.
    if (textWrapper_->length() != 1) return false;
    // Every text model keeps its story in the soup; an empty story is no content.
    const Ref<const TQStory>& own = story();
    if (own && (!own->characters().empty() || !own->locations().empty())) return false;
    // Any stored object other than the model's own story counts as content; in a model without a
    // story a single stored object is enough to refuse.
    for (const Ref<TQSoupStorageObject>& storage : soup()->allStorage())
        if (!own || storage->soupKey() != own->soupKey()) return false;
    return true;
}

// The environment object itself is exchanged and the undo step retains the old one, with the style
// set it holds. setStyleSetWithUndo keeps the environment and changes the set inside it.
void TQEditableTextModel::setStyleEnvironmentWithUndo(Ref<TQDocumentStyleEnvironment> environment) {
    Ref<TQDocumentStyleEnvironment> old = styleEnvironment_;
    registerUndo([old](TQEditableTextModel& m) { m.setStyleEnvironmentWithUndo(old); });
    styleEnvironment_ = std::move(environment);
    if (controller_) controller_->styleSetChanged();
}

void TQEditableTextModel::setStyleSetWithUndo(Ref<TQStyleSet> set) {
    Ref<TQStyleSet> old = styleSet();
    registerUndo([old](TQEditableTextModel& m) { m.setStyleSetWithUndo(old); });
    // The set changes inside the shared environment object, so every holder of that environment
    // sees the new set at once.
    styleEnvironment_->setStyleSet(std::move(set));
    if (controller_) controller_->styleSetChanged();
}

// Methods 0 to 2 keep the text and match its styles to the new set through an archive round trip;
// 3 throws the content away and starts with an empty text in the new set. A null set changes
// nothing.
void TQEditableTextModel::setStyleSetMatchingMethod(Ref<TQStyleSet> set, int matchingMethod) {
    if (!set) return;
    const bool same = set.get() == styleSet().get();
    if (matchingMethod == 3) {
        if (same) return;
        const TQModificationScope<TQEditableTextModel> bracket(*this);
        // The set comes first because the empty text and the defaults belong to it, and the
        // container below reads it back through styleSet(). Each of the four steps registers its
        // own undo.
        setStyleSetWithUndo(set);
        Ref<const TQTextLanguage> language;
        if (const auto character = refCast<const TQCharacterStyle>(set->getDefaultCharacterStyle(true)))
            language = character->textLanguageInVariation(0);
        // A default character style without a language, or with the explicit "none", leaves the
        // choice to the delegate's default language.
        if (!language || language->isNone()) language = TQEditGlobalDelegateManager::delegate().defaultLanguage();
        textWrapper_->setStringWithUndo(
            *emptyModelString(*set, TQKavritDocumentSetup::defaultDocumentSetup()->bindingDirection(), language.get()));
        setAutotitleSetupWithUndo(delegateAutotitleSetup(set.get()));
        setNoteStreamContainerWithUndo(defaultStreamContainer(nullptr, styleSet().get()));
        return;
    }
    TQStyleMatchingMethod method = 2;
    // The result is 2 * matchingMethod + 2, plus 1 when the set is another one: method 1 gives 4
    // for the same set and 5 for a different one. A value outside 0 to 3 keeps 2 in both cases.
    switch (matchingMethod) {
    case 0: method = same ? 2 : 3; break;
    case 1: method = same ? 4 : 5; break;
    case 2: method = same ? 6 : 7; break;
    default: break;
    }
    auto environment = makeRef<TQDocumentStyleEnvironment>(set);
    Ref<TQTextModel> decoded;
    {
        // The context is taken down however decoding ends.
        environment->installAsContext(method);
        const ScopeExit uninstall([&environment] { environment->uninstallAsContext(); });
        decoded = recodedTextModel(*this);
    }
    // Up to here the model is untouched and no undo step exists, so a failed round trip leaves the
    // document and its history as they were.
    if (!decoded) return;
    std::optional<std::vector<Range>> restyled;
    // The comparison must come before the text is replaced, while the old runs are still there.
    // With damage already waiting it is skipped, since using the list means clearing textDemage_,
    // and the earlier damage would be lost with it.
    if (!hasDemage()) restyled = restyledParagraphs(textWrapper_->attributedString(), decoded->text());
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    setStyleEnvironmentWithUndo(environment);
    textWrapper_->setStringWithUndo(decoded->text());
    if (decoded->autotitleSetup()) setAutotitleSetupWithUndo(decoded->autotitleSetup());
    if (decoded->noteStreamContainer()) setNoteStreamContainerWithUndo(decoded->noteStreamContainer());
    setBibliographySetup(decoded->bibliographySetup());
    // The decoded soup is applied to the existing soup object, which stays the one connected to
    // the undo manager; the setups above are replaced as objects.
    if (decoded->soup()) soup()->applySoup(*decoded->soup());
    if (restyled) {
        // The switch's whole-text changes stand for the restyled paragraphs.
        textDemage_.clear();
        // The scope is still open here, so the list is in place before the controller is asked for
        // a reflow. An empty list counts too: it says that no paragraph needs a new layout.
        restyledParagraphs_ = std::move(restyled);
    }
}

// ---- Autotitles, notes, bibliography, indexes

void TQEditableTextModel::setAutotitleSetupChangesLengthChangeClient(
    Ref<TQAutotitleSetup> setup, const TQAutotitleSetupChange* changes,
    TQModularElementLengthChangeNotificationClient* client) {
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    if (!changes) {
        // Without a description of the changes the autotitles in the text are left alone, and just
        // their cached renderings are dropped and laid out again.
        flowAllText(true);
    } else {
        const Ref<TQDocumentTextRange> reference = client ? client->getLengthChangeReferencePointRange() : nullptr;
        // The changes are made on a copy and set as one string, so the text has a single undo step
        // however many autotitles were rebuilt, removed or renumbered.
        auto copy = makeRef<AttributedString>(textWrapper_->attributedString());
        TQXRefTargetInfos targets;
        applyAutotitleChanges(*copy, changes, {.digInPages = true}, reference.get(), &targets);
        textWrapper_->setStringWithUndo(*copy);
        // The reference range followed the length changes made in the copy; it is given back to
        // the client once the text it now fits has been set.
        if (client) client->setLengthChangeReferencePointRange(reference);
        // The new setup is passed along because the model still holds the old one until the last
        // line, and the cross-references must be measured with the new numbering.
        if (!targets.empty()) textWrapper_->updateXRefLengthsForTargets(targets, setup.get(), client);
    }
    setAutotitleSetupWithUndo(std::move(setup));
}

void TQEditableTextModel::setAutotitleSetupWithUndo(Ref<TQAutotitleSetup> setup) {
    Ref<TQAutotitleSetup> old = autotitleSetup();
    registerUndo([old](TQEditableTextModel& m) { m.setAutotitleSetupWithUndo(old); });
    setAutotitleSetup(std::move(setup));
    {
        // The inner scope closes before the controller hears of the new numbering, so with no
        // outer modification open the reflow request comes first. The whole text is damaged as any
        // autotitle may read differently.
        const TQModificationScope<TQEditableTextModel> bracket(*this);
        textDemage_.changeInRange(Range{0, textWrapper_->length()});
    }
    if (controller_) controller_->numberingSchemeChanged();
}

void TQEditableTextModel::setNoteStreamContainerWithUndo(Ref<TQNoteStreamContainer> container) {
    // Null is refused so that the model keeps a container, which other methods use without a
    // check.
    if (!container) return;
    Ref<TQNoteStreamContainer> old = noteStreamContainer();
    registerUndo([old](TQEditableTextModel& m) { m.setNoteStreamContainerWithUndo(old); });
    // The old container is released before the new one is taken, and just if it is still owned
    // here. Passing the current container again also works: it is let go and then owned anew. On
    // undo the old one comes back through this same path.
    if (old && old->owner() == this) old->setOwnerUndoManager(nullptr, old->undoManager());
    setNoteStreamContainerRaw(container);
    container->setOwnerUndoManager(this, undoManager_);
    if (controller_) controller_->noteStreamContainerChanged();
}

// Only the value and its undo step are handled here: no damage is recorded and the controller is
// not told, unlike in the autotitle and note setters.
void TQEditableTextModel::setBibliographySetup(Ref<const TQBibliographySetup> setup) {
    Ref<const TQBibliographySetup> old = bibliographySetup();
    registerUndo([old](TQEditableTextModel& m) { m.setBibliographySetup(old); });
    setBibliographySetupRaw(std::move(setup));
}

// The undo step holds the complete old list, so adding and deleting an index need no undo code of
// their own; they change a copy and hand it over.
void TQEditableTextModel::setDocumentIndexesWithUndo(TQIndexList indexes) {
    TQIndexList old = documentIndexes();
    registerUndo([old](TQEditableTextModel& m) { m.setDocumentIndexesWithUndo(old); });
    setDocumentIndexesRaw(std::move(indexes));
    if (controller_) controller_->documentIndexesChanged();
}

void TQEditableTextModel::applyStreamChangesFromSession(const TQStreamChangeSession& session) {
    // A session may change many places; the scope joins them into one reflow request at the end.
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    TQApplyStreamChangesFromSession(session);
}

// Streams are compared by address, so an equal stream of another container does not match. The
// search ends at the first hit, and an empty list gives false.
bool TQEditableTextModel::hasNotesOfStreams(const std::vector<const TQNoteStream*>& streams) const {
    const Ref<TQNewNoteEnumerator> notes =
        TQNewNoteEnumerator::noteEmumeratorWithString(Ref<const AttributedString>(&TQTextModel::text()));
    while (const Ref<const TQNote> note = notes->nextNote())
        if (std::find(streams.begin(), streams.end(), note->stream()) != streams.end()) return true;
    return false;
}

void TQEditableTextModel::addDocumentIndex(Ref<const TQIndex> index) {
    if (!index) return;
    TQIndexList indexes = documentIndexes();
    indexes.push_back(std::move(index));
    setDocumentIndexesWithUndo(std::move(indexes));
}

void TQEditableTextModel::deleteDocumentIndexAtIndex(std::uint64_t index) {
    TQIndexList indexes = documentIndexes();
    // An index past the end is ignored without an undo step.
    if (index >= indexes.size()) return;
    indexes.erase(indexes.begin() + static_cast<std::ptrdiff_t>(index));
    setDocumentIndexesWithUndo(std::move(indexes));
}

void TQEditableTextModel::deleteDocumentIndex(const TQIndex* index) {
    const TQIndexList& indexes = documentIndexes();
    const auto found =
        std::find_if(indexes.begin(), indexes.end(), [index](const Ref<const TQIndex>& i) { return i.get() == index; });
    if (found == indexes.end()) {
        TQLog_imp(1, QStringLiteral("can't find document index %1 in text model"),
                  index ? index->description() : QStringLiteral("(null)"));
        return;
    }
    // The position is worked out while the list is still the one found was taken from; the
    // deletion then replaces that list.
    deleteDocumentIndexAtIndex(static_cast<std::uint64_t>(found - indexes.begin()));
}

bool TQEditableTextModel::hasAnnotations() const { return probeForAnnotations(TQTextModel::text()); }

// ---- Floating elements

Ref<const TQFloatingElementsContainer>
TQEditableTextModel::getfloatingElementContainerForPageRangeStart(std::uint64_t start) const {
    // A start at or past the end has no attributes to read and gives null, which callers treat as
    // a page range without floating elements.
    if (start >= textWrapper_->length()) return nullptr;
    return refCast<const TQFloatingElementsContainer>(
        textWrapper_->attributedString().attributeAtIndex(kFloatingElementsKey, start));
}

void TQEditableTextModel::setFloatingElementContainerPageRangeStart(Ref<const TQFloatingElementsContainer> container,
                                                                    std::uint64_t start) {
    // The container is an attribute of the text, so the empty range at start is widened to the
    // whole page style range; otherwise the attribute would cover just a part of the pages it
    // belongs to.
    const Range range = textWrapper_->extendRangeToPageStyleRangeBounderies(Range{start, 0});
    const TQModificationScope<TQString> bracket(*textWrapper_);
    if (container)
        textWrapper_->applyPageAttribute(kFloatingElementsKey, container, range, nullptr);
    else
        textWrapper_->removePageAttribute(kFloatingElementsKey, range);
}

namespace {

// The picture a floating element's graphic object is, when it is a cross-reference target.
const TQInlineImage* xrefTargetOf(const TQFloatingElement* element) {
    if (!element || !element->graphicObject()) return nullptr;
    return dynamic_cast<const TQInlineImage*>(element->graphicObject()->xrefTarget());
}

void updateTargetLengths(TQString& text, const TQInlineImage& target, const TQAutotitleSetup* setup,
                         TQElementLengthChangeNotificationClient* client) {
    // With no cross-reference services installed, or no record for this target, the references
    // keep the lengths they have.
    const TQXRefServices* services = TQXRefServices::installed();
    if (!services) return;
    Ref<const TQXRefKimboaInfo> info = services->kimboaInfoWithXRefTarget(target);
    if (!info) return;
    text.updateXRefLengthsForTargets(TQXRefTargetInfos{{target.xRefTargetID(), std::move(info)}}, setup, client);
}

}  // namespace

void TQEditableTextModel::addFloatingElement(Ref<const TQFloatingElement> element, std::uint64_t start,
                                             TQElementLengthChangeNotificationClient* client) {
    if (!element) return;
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    const Ref<const TQFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(start);
    setFloatingElementContainerPageRangeStart(
        container ? container->floatingElementsContainerByAppendingElement(element)
                  : TQFloatingElementsContainer::floatingElementsContainerWithElement(element),
        start);
    // Text length depends on the target just when references can name it and have a title to show,
    // so a target lacking either its ID or its title needs no update.
    if (const TQInlineImage* target = xrefTargetOf(element.get()))
        if (!target->xRefTargetID().isEmpty() && !target->xrefTitle().isEmpty())
            updateTargetLengths(*textWrapper_, *target, autotitleSetup().get(), client);
}

void TQEditableTextModel::replaceFloatingElement(const TQFloatingElement& element, std::uint64_t start,
                                                 Ref<const TQFloatingElement> newElement,
                                                 TQElementLengthChangeNotificationClient* client) {
    if (!newElement) return;
    const Ref<const TQFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(start);
    if (!container) return;
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    setFloatingElementContainerPageRangeStart(container->floatingElementsContainerByReplacingElement(newElement),
                                              start);
    // The element passed in serves for its old target; the exchange above needed just the new
    // element. Unless both are cross-reference targets, no reference is touched.
    const TQInlineImage* oldTarget = xrefTargetOf(&element);
    const TQInlineImage* newTarget = xrefTargetOf(newElement.get());
    if (!oldTarget || !newTarget) return;
    const QString& oldID = oldTarget->xRefTargetID();
    const QString& newID = newTarget->xRefTargetID();
    // The references get the new ID before their lengths are updated, because the update looks
    // them up by that ID.
    if (!oldID.isEmpty() && oldID != newID) textWrapper_->changeXRefTargetIDsFrom(oldID, newID);
    // A longer title, say from 5 to 8 characters, updates the reference lengths; one going from 8
    // to 5 does not, unless the old target had no ID.
    if (!newID.isEmpty() && (newTarget->xrefTitle().size() > oldTarget->xrefTitle().size() || oldID.isEmpty()))
        updateTargetLengths(*textWrapper_, *newTarget, autotitleSetup().get(), client);
}

void TQEditableTextModel::deleteFloatingElement(const TQFloatingElement& element, std::uint64_t start) {
    const Ref<const TQFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(start);
    if (!container) return;
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    const Ref<const TQFloatingElementsContainer> rest =
        container->floatingElementsContainerByRemovingElementWithIdentification(element.identification());
    // When the last element goes, null is passed and the attribute is removed, so no empty
    // container is left in the text.
    setFloatingElementContainerPageRangeStart(rest && !rest->isEmpty() ? rest : nullptr, start);
}

Ref<const TQFloatingElement> TQEditableTextModel::floatingElementWithIDPageRangeStart(const QString& identification,
                                                                                      std::uint64_t start) const {
    // The override wins over the stored element with the same identification, for whatever page
    // range is asked about.
    if (floatingElementOverride_ && floatingElementOverride_->identification() == identification)
        return floatingElementOverride_;
    const Ref<const TQFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(start);
    return container ? container->floatingElementWithIdentification(identification) : nullptr;
}

void TQEditableTextModel::setFloatingElementOverride(Ref<const TQFloatingElement> element, std::uint64_t start) {
    floatingElementOverride_ = std::move(element);
    // Both originals go back to 0 first, so clearing the override leaves no old position behind,
    // and an override without a stored element of its identification keeps index 0.
    floatingElementOriginalPageRangeStart_ = 0;
    floatingElementOriginalIndexInPageRange_ = 0;
    if (floatingElementOverride_) {
        floatingElementOriginalPageRangeStart_ = start;
        const Ref<const TQFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(start);
        if (const Ref<const TQFloatingElement> stored =
                container ? container->floatingElementWithIdentification(floatingElementOverride_->identification())
                          : nullptr)
            floatingElementOriginalIndexInPageRange_ = stored->indexInPageRange();
    }
    // Nothing is damaged here; the scope opens and closes just to have the controller asked for a
    // reflow, as the text itself does not change with an override.
    const TQModificationScope<TQEditableTextModel> bracket(*this);
}

Ref<const TQFloatingElement>
TQEditableTextModel::getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(
    std::uint64_t* overridenIndexInPageRange, std::uint64_t* overridenPageRangeStart) const {
    // Either pointer may be null when the caller does not need the value. Without an override both
    // values are 0 and the result is null.
    if (overridenIndexInPageRange) *overridenIndexInPageRange = floatingElementOriginalIndexInPageRange_;
    if (overridenPageRangeStart) *overridenPageRangeStart = floatingElementOriginalPageRangeStart_;
    return floatingElementOverride_;
}

// This is the index of the override itself, where the element stands now, while
// floatingElementOriginalIndexInPageRange_ is that of the stored one. A 0 may also mean that there
// is no override.
std::uint64_t TQEditableTextModel::pageIndexForOverrideFloatingElement() const {
    return floatingElementOverride_ ? floatingElementOverride_->indexInPageRange() : 0;
}

// ---- Spelling and conversion

void TQEditableTextModel::checkSpellingInEntireDocument(TQSpellCheckerService* spellChecker) {
    const TQModificationScope<TQEditableTextModel> bracket(*this);
    const std::uint64_t length = textWrapper_->length();
    // The last unit is left out: a text of length 10 is checked over {0, 9}, and the test for 0
    // keeps the unsigned length from wrapping around.
    checkSpellingInRange(
        textWrapper_->skankyGetMutableAttributedString(), Range{0, length > 0 ? length - 1 : 0}, spellChecker,
        {.digInNotes = true, .digInTables = true, .digInInlines = true, .digInFloatingTextBoxes = true});
    // The marks are written straight into the attributed string, past the wrapper that would
    // report them, so the damage is recorded here by hand.
    textDemage_.changeInRange(Range{0, textWrapper_->length()});
}

void TQEditableTextModel::removeSpellingMarks() {
    removeSpellingAttributes(
        textWrapper_->skankyGetMutableAttributedString(),
        {.digInNotes = true, .digInTables = true, .digInInlines = true, .digInFloatingTextBoxes = true});
}

void TQEditableTextModel::convertTo29PageModelMarginsPrintingOrientation(const TQPageMarginsAndOrientation& margins,
                                                                         std::int32_t printingOrientation) {
    Ref<const TQPageMarginsAndOrientation> value(&margins);
    // Just the value 1 turns the margins to landscape; with any other value they are stored as
    // given.
    if (printingOrientation == 1) value = margins.marginsAndOrierntationBySettingLandscapeOrientation(true);
    AttributedString& text = textWrapper_->skankyGetMutableAttributedString();
    // The margins go over the whole text as one attribute, set directly on the string and so
    // without an undo step of this method. An empty text has no unit to carry them.
    if (value && text.length() > 0)
        text.addAttributeValueRange(kMarginsAndOrientationOverride, value, Range{0, text.length()});
}

// ---- Note-stream container owner

void TQEditableTextModel::noteStreamContainerChanged(TQNoteStreamContainer&) {
    if (controller_) controller_->noteStreamContainerChanged();
}

// A changed stream can affect any of its notes and their marks, wherever they stand, so the caches
// of the whole text are dropped; for a single changed note the string is told which one it was.
void TQEditableTextModel::noteStreamContainerStreamChanged(TQNoteStreamContainer&, TQNoteStream&) { flowAllText(true); }

void TQEditableTextModel::noteStreamContainerNoteChanged(TQNoteStreamContainer&, const TQNote& note) {
    textWrapper_->noteChanged(&note);
}

}  // namespace kavrit
