/*
 * Connects one document to the shared autotitle and cross-reference palettes. Palette requests
 * arrive at the two client classes, which pass them to the document's command objects, while
 * queries are answered from the document model. The clients are created on first use and owned by
 * the document's review commands, and the palettes know them by pointer, so a client resigns
 * before it dies. The free functions at the end register, resign and refresh them; those taking a
 * document do nothing until it is whole. The autotitle client also remembers the setup last shown,
 * which decides between a full and a small refresh.
 */
#include "app/window/TQDocumentPaletteClients.h"

#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/window/TQDocumentAutotitleCommands.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQKavritDocument.h"

#include "controller/TQDocumentOutline.h"

#include "document/TQAutotitleSetupChange.h"
#include "document/TQEditableTextModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQAutotitle.h"
#include "model/strings/TQAutotitleLevels.h"
#include "model/strings/TQString.h"

#include "base/TQObjectMap.h"

#include "platform/foundation/Value.h"

#include <algorithm>

namespace kavrit {

// ---- The autotitle palette's client

TQDocumentAutotitlePaletteClient::~TQDocumentAutotitlePaletteClient() {
    // The palette is shared and outlives the client, so it must not keep a pointer to it. The
    // client may have resigned already through TQResignPaletteFrontClients.
    TQAutotitlePalette::sharedPalette().resignFrontClient(this);
}

const TQAutotitleSetup* TQDocumentAutotitlePaletteClient::autotitleSetup() {
    return document_.documentModel().autotitleSetup();
}

// Compares the document's setup with the stored one of the same name. A setup whose name is not in
// the list counts as modified; a document without a setup does not.
bool TQDocumentAutotitlePaletteClient::setupIsModified() {
    const TQAutotitleSetup* setup = autotitleSetup();
    if (!setup) return false;
    // Read against a copy of the styles, as the setup sheet does: reading leaves the document as it is.
    const Ref<TQStyleEnvironment> styles = document_.documentModel().textModel().styleEnvironment()->copy();
    const Ref<TQAutotitleSetup> stored = TQAutotitleSetupList::sharedList().setupWithName(setup->name(), styles.get());
    // Style IDs are left out because the stored setup was read against the copied environment,
    // where its styles need not carry the document's IDs.
    return !stored || !setup->isDeeplyEqual(*stored, /*ignoreStyleIDs=*/true);
}

bool TQDocumentAutotitlePaletteClient::canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) {
    return document_.editingEnabled() && document_.commands().review().autotitles().canInsertAutotitleWithSpec(spec);
}

bool TQDocumentAutotitlePaletteClient::canApplySetups() { return document_.editingEnabled(); }

void TQDocumentAutotitlePaletteClient::editAutotitleFlows() {
    document_.commands().review().autotitles().editAutotitleFlows();
}

// Needs a current setup, a stored one of that name and an editable document; if one is missing it
// beeps and changes nothing.
void TQDocumentAutotitlePaletteClient::applySetupWithName(const QString& name) {
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<TQAutotitleSetup> current = model.textModel().autotitleSetup();
    const Ref<TQStyleEnvironment> styles = model.textModel().styleEnvironment()->copy();
    const Ref<TQAutotitleSetup> stored = TQAutotitleSetupList::sharedList().setupWithName(name, styles.get());
    if (!current || !stored || !document_.editingEnabled()) return TQSystemBeep();
    // Tells the change which new flow takes over from which old one. The flow at level 2, index 0
    // of the current setup maps to the flow at level 2, index 0 of the stored one, whatever either
    // is called.
    auto map = makeRef<TQObjectMap>();
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level)
        for (std::int64_t index = 0; index < kTQAutotitleFlowsPerLevel; ++index) {
            const Ref<TQAutotitleFlow> from = current->autotitleFlowForSpec({level, index});
            const Ref<TQAutotitleFlow> to = stored->autotitleFlowForSpec({level, index});
            // A place filled in only one of the two setups gets no entry in the map.
            if (from && to) map->addSourceAndMap(from, to);
        }
    document_.commands().review().autotitles().applyAutotitleSetup(stored, *map);
}

void TQDocumentAutotitlePaletteClient::insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>& flow) {
    document_.commands().review().autotitles().insertAutomaticNumber(flow);
}

void TQDocumentAutotitlePaletteClient::applyAutotitleLevelManipulation(TQAutotitleLevelChange change) {
    if (!document_.editingEnabled()) return TQSystemBeep();
    document_.commands().review().applyAutotitleLevelManipulation(std::int32_t(change));
}

std::uint32_t TQDocumentAutotitlePaletteClient::autoindentStatus() {
    return document_.commands().review().autoindentStatus();
}

// Collects the flows used in the selected main text, each once and in order of first use. Without
// a usable selection it asks the outline.
std::vector<TQAutotitleFlowSpec> TQDocumentAutotitlePaletteClient::selectedAutotitleFlows() {
    TQKavritDocumentModel& model = document_.documentModel();
    const Range selection = model.editor().currentMainDocumentRange();
    const TQString& text = model.textWrapper();
    std::vector<TQAutotitleFlowSpec> specs;
    // Excludes a missing selection, a caret, and a start at or past the end of the text; the last
    // also keeps the subtraction below from wrapping around.
    if (selection.location != kNotFound && selection.length > 0 && selection.location < text.length()) {
        // With 100 characters of text, a selection of 20 from 90 is cut to 10.
        const Range clamped{selection.location, std::min(selection.length, text.length() - selection.location)};
        const Ref<AttributedString> selected = text.attributedString().attributedSubstringFromRange(clamped);
        if (const auto used = selected ? collectUsedAutotitles(*selected) : nullptr)
            for (std::uint64_t i = 0; i < used->count(); ++i)
                if (const TQAutotitle* autotitle = used->objectAtIndex(i)) {
                    const TQAutotitleFlowSpec spec = autotitle->streamSpec();
                    // A linear search is enough here, as the list holds distinct flows and not
                    // every autotitle found.
                    if (std::none_of(specs.begin(), specs.end(), [spec](TQAutotitleFlowSpec s) {
                            return s.level == spec.level && s.index == spec.index;
                        }))
                        specs.push_back(spec);
                }
    }
    // The outline also answers when text is selected but holds no autotitle.
    return specs.empty() ? model.outline().selectedAutotitleFlows() : specs;
}

void TQDocumentAutotitlePaletteClient::applyContinuationOverridesOnSetup() {
    if (!document_.editingEnabled()) return TQSystemBeep();
    document_.commands().review().applyContinuationOverridesOnSetup();
}

// Uses the same command as applyAutotitleLevelManipulation, with the "set" change and the wanted
// level as its second argument.
void TQDocumentAutotitlePaletteClient::applyIndentLevel(std::int64_t level) {
    if (!document_.editingEnabled()) return TQSystemBeep();
    document_.commands().review().applyAutotitleLevelManipulation(kTQAutotitleLevelSet, std::int32_t(level));
}

// ---- The cross-reference palette's client: the document's own commands

TQDocumentReferencePaletteClient::~TQDocumentReferencePaletteClient() {
    TQCrossReferencePalette::sharedPalette().resignFrontClient(this);
}

// Asks the command's own validation, so the palette and the Insert Reference command agree on when
// it is available.
bool TQDocumentReferencePaletteClient::canInsertCrossReferences() {
    return document_.commands().validateCommand(TQCommandId::InsertReference).enabled;
}

void TQDocumentReferencePaletteClient::insertBookmark() {
    document_.commands().performCommand(TQCommandId::InsertBookmark);
}

void TQDocumentReferencePaletteClient::insertReference() {
    document_.commands().performCommand(TQCommandId::InsertReference);
}

void TQDocumentReferencePaletteClient::findNextReference(TQReferenceFindKind kind) {
    // The kind travels as the command's sender, a number made from the enum value.
    document_.commands().performCommandWithSender(TQCommandId::FindNextReference, {Number::withInt(kind), {}});
}

void TQDocumentReferencePaletteClient::findPreviousReference(TQReferenceFindKind kind) {
    document_.commands().performCommandWithSender(TQCommandId::FindPreviousReference, {Number::withInt(kind), {}});
}

// ---- Registration

TQDocumentAutotitlePaletteClient& TQDocumentReviewCommands::autotitlePaletteClient() {
    // Created once and then kept, so the address given to the palette stays the same for as long
    // as the review commands own the client.
    if (!autotitlePaletteClient_)
        autotitlePaletteClient_ = std::make_unique<TQDocumentAutotitlePaletteClient>(document_);
    return *autotitlePaletteClient_;
}

TQDocumentReferencePaletteClient& TQDocumentReviewCommands::referencePaletteClient() {
    if (!referencePaletteClient_)
        referencePaletteClient_ = std::make_unique<TQDocumentReferencePaletteClient>(document_);
    return *referencePaletteClient_;
}

void TQRegisterPaletteFrontClients(TQKavritDocument& document) {
    // A document still being read has no commands, hence no clients.
    if (!document.isWhole()) return;
    TQDocumentAutotitlePaletteClient& autotitles = document.commands().review().autotitlePaletteClient();
    // Recorded before registering, so the next TQAdjustPalettesForDocument does a full refresh
    // only if the setup has changed since.
    autotitles.shownSetup = autotitles.autotitleSetup();
    TQAutotitlePalette::sharedPalette().registerFrontClient(&autotitles);
    TQCrossReferencePalette::sharedPalette().registerFrontClient(
        &document.commands().review().referencePaletteClient());
}

// The accessors create a client that does not exist yet, so this also works for a document that
// was never registered.
void TQResignPaletteFrontClients(TQKavritDocument& document) {
    if (!document.isWhole()) return;
    TQAutotitlePalette::sharedPalette().resignFrontClient(&document.commands().review().autotitlePaletteClient());
    TQCrossReferencePalette::sharedPalette().resignFrontClient(&document.commands().review().referencePaletteClient());
}

void TQAdjustPalettesForDocument(TQKavritDocument& document) {
    if (!document.isWhole()) return;
    TQDocumentAutotitlePaletteClient& autotitles = document.commands().review().autotitlePaletteClient();
    TQAutotitlePalette& palette = TQAutotitlePalette::sharedPalette();
    // The autotitle palette is refreshed only while this document's client is in front. The
    // cross-reference palette is called every time and is handed the client.
    if (palette.frontClient() == &autotitles) {
        const TQAutotitleSetup* setup = autotitles.autotitleSetup();
        // Stores the new setup and compares it with the old one in a single step. Only the
        // pointers are compared and shownSetup is never read through, so an old setup that is gone
        // does no harm; a setup edited in place gets the small refresh.
        if (std::exchange(autotitles.shownSetup, setup) != setup)
            palette.adjustForClient(&autotitles);
        else
            palette.smallAdjustForClient(&autotitles);
    }
    TQCrossReferencePalette::sharedPalette().adjustForClient(&document.commands().review().referencePaletteClient());
}

// Registers null instead of resigning a given client, so no document has to be known here.
void TQBlockDocumentPalettes() {
    TQAutotitlePalette::sharedPalette().registerFrontClient(nullptr);
    TQCrossReferencePalette::sharedPalette().registerFrontClient(nullptr);
    TQMarkingsPalette::sharedPalette().registerFrontClient(nullptr);
}

void TQPerformAutoindentCommand(TQCommandId command) {
    TQAutotitlePalette::sharedPalette().performAutoindentCommand(command);
}

void TQConnectAutoindentMenuConfigurer(QObject& receiver, std::function<void(bool on)> configure) {
    // The receiver is the connection's context object, so Qt drops the connection when it is
    // destroyed.
    QObject::connect(&TQAutotitlePalette::sharedPalette(), &TQAutotitlePalette::autoindentMenuWanted, &receiver,
                     std::move(configure));
}

}  // namespace kavrit
