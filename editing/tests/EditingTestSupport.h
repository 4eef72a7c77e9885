#pragma once
// A text editor over one string model with real styles: a style set with "Body" and "Heading"
// (whose next style is "Body"), the recording owner, an undo manager whose idle beat the tests
// run by hand, and a blink timer that ticks only when told.

#include "editing/TQRecordingTextEditorOwner.h"
#include "editing/TQTextEditor.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "model/vocabulary/tests/PrivateDefaults.h"

#include "base/TQIdleBeatManager.h"
#include "base/TQUndoManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavrit::editing_test {

// Blink timers that tick when the test says so.
struct ManualBlinkTimers {
    struct Timer final : TQCaretBlinkTimer {
        Timer(ManualBlinkTimers& owner, std::function<void()> tick) : owner(owner), tick(std::move(tick)) {
            owner.live = this;
        }
        ~Timer() override {
            if (owner.live == this) owner.live = nullptr;
        }
        ManualBlinkTimers& owner;
        std::function<void()> tick;
    };
    void fire() const {
        if (live) live->tick();
    }
    Timer* live = nullptr;
    std::chrono::milliseconds interval{};
    const ScopedHook<TQCaretBlinkTimerFactory> installed{
        TQCaretBlinkTimerFactoryHook(), [this](std::chrono::milliseconds i, std::function<void()> tick) {
            interval = i;
            return std::unique_ptr<TQCaretBlinkTimer>(std::make_unique<Timer>(*this, std::move(tick)));
        }};
};

class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() {
        body = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
        heading = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Heading"));
        heading->setAttributeForKey(TQOptional::optionalWithObjectOrNil(makeRef<String>(QStringLiteral("Body"))),
                                    xml_x_next_style_name);
        characters = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Text"));
        styleSet->addParagraphStyle(body);
        styleSet->addParagraphStyle(heading);
        styleSet->addCharacterStyle(characters);
        owner.setUndoManager(&undo);
        owner.setEditor(&editor);
        setText(QStringLiteral("The quick brown fox"));
    }

    // The text with one paragraph style for its paragraphs, ended by the end-of-text character.
    void setText(const QString& plain, const Ref<TQParagraphStyle>& style = nullptr) {
        const auto attributes = makeRef<Dictionary>(
            Dictionary{{kCharacterStyleKey, characters}, {xml_paragraph_style, style ? style : body}});
        string = TQString::withTextString(
            AttributedString(plain + QChar(TQEndOfTextCharacter), Ref<const Dictionary>(attributes)), &undo, false,
            false);
        editor.setStringModelProvider(string.get(), {.allowNormalInlines = true, .allowParagraphs = true});
        editor.adaptToNewString();
        editor.startWorking();
    }
    // The text without the end-of-text character.
    QString plain() const {
        QString t = string->getString();
        t.chop(1);
        return t;
    }
    void beat() { TQIdleBeatManager::sharedManager()->idleBeat(); }
    void click(std::uint64_t offset, std::int64_t count = 1) {
        editor.userClickedEdge({offset, true}, count, false, 0);
        editor.userReleasedMouseButton();
    }
    void type(const QString& s) { editor.typeStringAtSelection(s, nullptr); }
    const Object* paragraphStyleAt(std::uint64_t offset) const {
        return string->attributesAtIndex(offset)->rawObjectForKey(xml_paragraph_style);
    }

    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Test"));
    // Shared, as a document's is: reading an archive in it retains it.
    Ref<TQDocumentStyleEnvironment> environment = makeRef<TQDocumentStyleEnvironment>(styleSet);
    Ref<TQParagraphStyle> body, heading;
    Ref<TQCharacterStyle> characters;
    TQRecordingTextEditorOwner owner{environment.get(), nullptr};
    TQUndoManager undo{&owner, false};
    TQTextEditor editor{&owner};
    Ref<TQString> string;
};

}  // namespace kavrit::editing_test
