#pragma once
// An expression editor in a scroll area, shown and focused, with a pasteboard of its own, a beep
// counter and a delegate that records what it is told.

#include "app/findui/TQRegexEditor.h"

#include "app/testing/TestBeeps.h"
#include "app/testing/TestWindows.h"

#include "editing/TQPasteboard.h"

#include "find/TQRegex.h"
#include "find/TQRegexXML.h"

#include "base/TQIdleBeatManager.h"

#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Failures show strings as text.
inline void PrintTo(const QString& string, std::ostream* out) { *out << '"' << string.toStdString() << '"'; }

namespace kavrit::findtest {

struct RecordingDelegate : TQRegexEditorDelegate {
    int changes = 0;
    std::vector<std::int64_t> filteredOffsets;
    // Set: the filter answers with it (null refuses).
    std::optional<Ref<const TQRegexGroup>> filterAnswer;
    void regexEditorRegexChanged(TQRegexEditor&, const Ref<const TQRegexGroup>&) override { ++changes; }
    std::optional<Ref<const TQRegexGroup>>
    regexEditorFilterPastedRegex(TQRegexEditor&, const Ref<const TQRegexGroup>& group, std::int64_t offset) override {
        filteredOffsets.push_back(offset);
        if (filterAnswer) return *filterAnswer;
        return group;
    }
};

class RegexEditorTest : public testing::Test {
protected:
    void SetUp() override {
        scroll = std::make_unique<QScrollArea>();
        scroll->resize(300, 60);
        scroll->setWidgetResizable(false);
        editor = new TQRegexEditor;
        scroll->setWidget(editor);
        editor->adjustFrame();
        editor->setDelegate(&delegate);
        editor->setPasteboard(&pasteboard);
        ASSERT_TRUE(windowtest::showAndFocus(editor));
    }
    void TearDown() override {
        if (scroll) editor->setDelegate(nullptr);
    }

    // The idle beat: the open undo group closes.
    static void beat() { TQIdleBeatManager::sharedManager()->idleBeat(); }
    void load(TQRegex::Elements elements) {
        editor->setRegex(TQRegexGroup::groupWithElements(std::move(elements)));
        editor->clearUndoStack();
    }
    QString xml() const { return QString::fromUtf8(TQRegexXMLData(*editor->regex())); }
    std::uint64_t end() const { return editor->length() - 1; }

    std::unique_ptr<QScrollArea> scroll;
    TQRegexEditor* editor = nullptr;
    TQMemoryPasteboard pasteboard;
    RecordingDelegate delegate;
    windowtest::TestBeeps beeps;
};

// The widget point in the middle of the character at the offset.
inline QPoint pointOfCharacter(TQRegexEditor& editor, std::uint64_t offset) {
    const Rect box = editor.strike()->getSelectionRectsForRange({offset, 1}, {true, true}).front();
    const Point origin = editor.strike()->getOrigin();
    return editor.convertPointToWidget({box.midX() + origin.x, box.midY() + origin.y}).toPoint();
}

// The XML form of the expression of these elements.
inline QString xmlOf(TQRegex::Elements elements) {
    return QString::fromUtf8(TQRegexXMLData(*TQRegexGroup::groupWithElements(std::move(elements))));
}

inline Ref<const TQRegex> literal(const QString& text) { return TQRegexLiteral::literalWithString(text); }

}  // namespace kavrit::findtest
