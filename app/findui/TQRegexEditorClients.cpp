// The expression editor as a client of the character palette, its style set, its enabled state
// and the picture of a whole expression.
#include "app/findui/TQRegexEditor.h"

#include "app/services/TQAttributesUIRegistry.h"
#include "app/services/TQCharacterAttributesUIClient.h"
#include "app/services/TQFocusedMarkingsClient.h"

#include "editing/TQAttributesEditor.h"
#include "editing/TQPasteboard.h"

#include "layout/TQSingleLineStrike.h"

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlyphGeneration.h"

#include "model/styles/TQAppliedCharacterAttributes.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include "platform/graphics/TQCairoGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <QApplication>
#include <QImage>

#include <cmath>

namespace kavrit {

// What the character palette reads and sets: the editor's attributes, any of them unset.
class TQRegexEditor::CharacterClient final : public TQCharacterAttributesUIClient {
public:
    explicit CharacterClient(TQRegexEditor& editor) : editor_(editor) {}

    bool supportsNilCharacterAttributes() const override { return true; }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override {
        return makeRef<const TQAppliedCharacterAttributes>(*editor_.characterAttributes(), true);
    }
    // The palette's unset object is turned into Null, the form in which the dictionary marks an
    // attribute as not set. The change then goes through the style rule, undo and notice like any
    // other.
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) override {
        editor_.setCharacterAttribute(value == TQUnsetAttribute::unset() ? ObjectRef(Null::null()) : value, key);
    }
    void setMainFontFamily(const QString& family) override { setFamily(kCharacterMainFontKey, family); }
    void setSecondaryFontFamily(const QString& family) override { setFamily(kCharacterSecondaryFontKey, family); }
    // Bold, italic and the feature bits are accepted and ignored: these calls leave the editor's
    // attributes as they are.
    void convertCurrentFontFaceToBold(bool) override {}
    void convertCurrentFontFaceToItalic(bool) override {}
    void setOpentypeFeatureBits(std::uint32_t, std::uint32_t) override {}

private:
    // An empty family: any family, the face kept as its generic name.
    void setFamily(const QString& key, const QString& family) {
        const auto* old = editor_.characterAttributes()->valueForKey<TQCharacterFont>(key);
        // Taken before any branch, because the old face is carried over in each of them. Without
        // an old font the face is empty.
        const TQFontName face = old ? old->face() : TQFontName();
        Ref<const TQCharacterFont> font;
        if (family.isEmpty()) {
            // An absent face stays absent, so the new font then names neither a family nor a face.
            font = TQCharacterFont::characterFontWithFamilyFace(
                std::nullopt, face ? TQFontName(TQCharacterFont::faceNameToGenericFaceName(*face)) : TQFontName());
        } else if (old && old->family() && old->face()) {
            // With both names known, the whole old font is available for the conversion to the new
            // family.
            font = TQCharacterFont::convertCharacterFontToFamily(Ref<const TQCharacterFont>(old), family);
        } else {
            // A face without a family may be the generic name left by the empty-family branch, so
            // the font manager has to find the matching face name in the new family. With no face,
            // the font names the family alone.
            const TQFontName newFace =
                face ? TQFontManager::fontManager().convertGenericFaceNameToFaceNameInFamily(*face, family)
                     : TQFontName();
            font = TQCharacterFont::characterFontWithFamilyFace(family, newFace);
        }
        editor_.setCharacterAttribute(font, key);
    }

    // The editor owns this client, so the reference stays valid for as long as the client lives.
    TQRegexEditor& editor_;
};

// What the markings palette reads and sets: the marker searched for, or none (the any-marker
// choice, the marker not part of the search). Markers are not scanned for in an expression.
class TQRegexEditor::MarkingsClient final : public TQFocusedMarkingsClient {
public:
    explicit MarkingsClient(TQRegexEditor& editor) : editor_(editor) {}

    bool supportsAnyTextMarker() override { return true; }
    bool canScanForMarkedText() override { return false; }
    // The list has exactly one element, which is null when no marker is stored. Callers must
    // expect the null element, not an empty list.
    std::vector<const TQMarkerType*> selectedMarkings() override {
        return {objectCast<const TQMarkerType>(editor_.characterAttributes()->rawObjectForKey(kMarkerKey))};
    }
    // A null marker stores Null under the marker key, which takes the marker out of the
    // attributes. The change can be undone and the delegate hears of it.
    void applyMarker(const TQMarkerType* marker) override {
        editor_.setCharacterAttribute(marker ? ObjectRef(marker) : ObjectRef(Null::null()), kMarkerKey);
    }
    void findMarkedTextOfType(const TQMarkerType*, bool) override {}
    bool editingEnabled() override { return true; }

private:
    TQRegexEditor& editor_;
};

TQRegexEditor::TQRegexEditor(QWidget* parent)
    : TQView(parent), regex_(TQRegex::regex()), characterAttributes_(Dictionary::make()),
      undoManager_(makeRef<TQUndoManager>(static_cast<TQUndoManagerOwner*>(this), false)), selection_(this),
      markedText_(this) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    selection_.setCaretLeadingEdge(0, true);
    // Both clients must exist before the clear at the end of the constructor, because
    // adjustAllManagers returns at once while characterClient_ is null.
    characterClient_ = std::make_unique<CharacterClient>(*this);
    markingsClient_ = std::make_unique<MarkingsClient>(*this);
    using C = TQCommandId;
    // Wraps a yes-or-no test as a command validation. The test runs at each validation, so the
    // command follows the editor's current state.
    const auto enabledWhen = [](std::function<bool()> test) {
        return [test] { return TQCommandValidation{.enabled = test()}; };
    };
    // Shared by Copy, Cut, Clear and Delete, which all need a selected range.
    const auto overRange = enabledWhen([this] { return hasSelection(); });
    editCommands_.addCommand(
        C::Undo, [this] { undo(); }, enabledWhen([this] { return canUndo(); }));
    editCommands_.addCommand(
        C::Redo, [this] { redo(); }, enabledWhen([this] { return canRedo(); }));
    editCommands_.addCommand(
        C::Copy, [this] { copy(); }, overRange);
    editCommands_.addCommand(
        C::Cut, [this] { cut(); }, overRange);
    editCommands_.addCommand(
        C::Clear, [this] { deleteSelection(false); }, overRange);
    editCommands_.addCommand(
        C::Delete, [this] { deleteSelection(false); }, overRange);
    // Enabled when the pasteboard offers an expression or plain text. The pasteboard is asked
    // again at each validation, since its content can change outside the editor.
    editCommands_.addCommand(
        C::Paste, [this] { paste(); }, enabledWhen([this] {
            return !pasteboard().availableTypeFromArray({kTQRegexXMLPasteboardType, kTQStringPasteboardType}).isEmpty();
        }));
    editCommands_.addCommand(C::SelectAll, [this] { selectAll(); });
    // Puts the null attributes in place without an undo action, so a new editor does not begin
    // with a change to undo. This path does not set the tool tip, hence the next line.
    clearAllAttributes(false);
    setToolTip(attributesSummary());
}

// The registry was given a plain pointer to the character client, so the client is withdrawn while
// it still exists; members are destroyed only after this body. The selection then loses its
// blinker and its owner, so that it cannot reach back into an editor being torn down.
TQRegexEditor::~TQRegexEditor() {
    resignAllManagers();
    selection_.killBlinker();
    selection_.setOwner(nullptr);
}

TQCharacterAttributesUIClient& TQRegexEditor::characterAttributesClient() const { return *characterClient_; }

TQMarkingsPaletteClient& TQRegexEditor::markingsClient() const { return *markingsClient_; }

// Puts the editor forward as the front character client and tells the markings client that the
// selection changed. Does nothing for an editor that does not support attributes.
void TQRegexEditor::adjustAllManagers() {
    if (!supportsAttributes_ || !characterClient_) return;
    TQAttributesUIRegistry::shared().adjustForClient(TQFrontClientFamily::Character, characterClient_.get());
    if (markingsClient_) markingsClient_->selectionDidChange();
}

// The counterpart of adjustAllManagers: it names the same family and the same client pointer, so
// that the registry can match them.
void TQRegexEditor::resignAllManagers() {
    if (!supportsAttributes_ || !characterClient_) return;
    TQAttributesUIRegistry::shared().resignFrontClient(TQFrontClientFamily::Character, characterClient_.get());
    if (markingsClient_) markingsClient_->giveBack();
}

void TQRegexEditor::setTheStyleSet(const Ref<TQStyleSet>& styleSet, bool notify) {
    // Setting the current style set again stops here. As the field is written before the delegate
    // is told, a delegate that sets the same set from its callback does not start a loop.
    if (styleSet == styleSet_) return;
    styleSet_ = styleSet;
    // The set is stored even when attributes are not supported, but then neither the palettes nor
    // the delegate hear of it.
    if (!supportsAttributes_) return;
    adjustAllManagers();
    if (notify && delegate_) delegate_->regexEditorStyleSetChanged(*this, styleSet_);
}

void TQRegexEditor::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // With NoFocus, neither the Tab key nor a click can give the disabled editor the keyboard.
    setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    // Disabling gives up the palettes, the focus state and any marked text work. Enabling does not
    // take them back here; it restores only the focus policy and repaints.
    if (!enabled) {
        resignAllManagers();
        selection_.setIsFocused(false);
        selection_.setIsWorking(false);
        markedText_.setIsWorking(false);
    }
    update();
}

// Lays the expression out as one line and draws it on a transparent bitmap just large enough for
// it. Returns a null image when no line, bitmap or graphics context can be made, so callers should
// test isNull.
QImage TQRegexEditor::makeRegexImage(const TQRegexGroup& regex) {
    Ref<AttributedString> string = regex.kavritStringRepresentation(false);
    // Read before the end character is added, so it is also that character's index. With 5
    // characters the end character sits at 5 and the whole range is {0, 6}.
    const std::uint64_t textLength = string->length();
    string->replaceCharactersInRangeWithString({textLength, 0}, QString(QChar(TQEndOfTextCharacter)));
    // Keeps the custom inline attribute off the added end character, which is not part of the
    // expression.
    string->removeAttributeRange(kCustomInlineKey, {textLength, 1});
    const Range whole{0, textLength + 1};
    // The style, paragraph style and direction cover the end character too, so the layout finds
    // them over the full length of the string.
    string->addAttributeValueRange(kCharacterStyleKey,
                                   TQCharacterStyle::withMainFontFamilyFaceSizeColor(kTQSystemFontFamilyName,
                                                                                     QStringLiteral("Regular"), 12,
                                                                                     TQColorValue::blackColor()),
                                   whole);
    string->addAttributeValueRange(xml_paragraph_style, TQParagraphStyle::systemParagraphStyle(), whole);
    // The direction is fixed as left to right, whatever text the expression contains.
    string->addAttributeValueRange(xml_direction, ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)),
                                   whole);
    TQGlyphArrayRef glyphs(GG_Alloc());
    NEW_GetParagraphGlyphsAtOffset(*string, 0, 0, glyphs.get(), nullptr, nullptr, nullptr, nullptr, 0, false);
    const Ref<TQLineStrike> line = GG_BuildSingleLineStrike(glyphs.get(), string->string());
    if (!line) return {};
    const Size size = line->bounds().size;
    // Sizes are rounded up so that no partial pixel is cut off, and the height gets 4 extra
    // pixels. Bounds of 40.3 by 13.5 give an image of 41 by 18.
    QImage image(int(std::ceil(size.width)), int(std::ceil(size.height + 4)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A zero width or a failed allocation gives a null image, which must be caught before its
    // pixels are used. The fill above does nothing on such an image.
    if (image.isNull()) return image;
    // Moves the line down by half of the 4 extra pixels, leaving 2 above and 2 below.
    line->translate(0, 2);
    // The context draws straight into the image's own memory, so the image has to outlive it. The
    // row length comes from bytesPerLine, as QImage may pad its rows.
    const TQGraphicsPixelTarget target{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                                       image.bytesPerLine()};
    const std::unique_ptr<TQCairoGraphicsContext> context = TQCairoGraphicsContext::makeImageOnPixels(target, 1);
    if (!context) return {};
    context->setTextMatrix(AffineTransform{});
    // Drawn before the glyphs so that the marks lie behind them. The callback turns a character
    // range into its region on the line, which has already been moved, so marks and glyphs line
    // up.
    drawBackgroundMarks(
        *string,
        [&line](Range range) {
            return line->getSelectionRegion(range, {true, false});
        },
        *context);
    line->drawStrikeInContext(context.get(), line->bounds(), 0x45, nullptr);
    return image;
}

}  // namespace kavrit
