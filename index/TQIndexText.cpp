/*
 * Walks the text by UTF-16 units, gathering what is visible into a line that a paragraph end
 * flushes.
 */
#include "index/TQIndexText.h"

#include "model/content/TQLiveLocator.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

namespace kavrit {

QStringList TQIndexTextLines(const AttributedString& text) {
    QStringList lines;
    QString line;
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.unitAtIndex(i);
        if (c == u'\r' || c == 0x2029) {
            lines << line;
            line.clear();
            continue;
        }
        if (c == TQLiveLocatorCharacter) {
            Range run;
            const ObjectRef value = text.attributeAtIndex(xml_live_locator, i, &run);
            if (const auto* locator = objectCast<const TQLiveLocator>(value.get())) line += locator->displayText();
            // Moves to the run's last unit, which the loop's increment then passes, so a locator
            // spanning several units prints once.
            if (run.length) i = std::max(i, run.end() - 1);
            continue;
        }
        // Placeholders of inline elements and breaks of the private use area show nothing.
        if (c >= 0xE000 && c <= 0xF8FF) continue;
        if (c < 0x20 && c != u'\t') continue;
        line += QChar(c);
    }
    // An unfinished last line is kept if it has text; empty paragraphs before it stay as empty
    // lines.
    if (!line.isEmpty()) lines << line;
    return lines;
}

}  // namespace kavrit
